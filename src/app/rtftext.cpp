/*
 * Turns RTF bytes into paragraphs of formatted runs in a single pass. Reader::read() walks the
 * bytes, keeps the current formatting in a GroupState, saves a copy on a stack at an inner opening
 * brace and restores it at the closing one. Control words change that state or yield characters;
 * visible text goes through character() into m_paragraph, which endParagraph() moves into
 * m_document. A Reader serves for one read, since the result is moved out of it.
 */
#include "rtftext.h"

#include <QSet>

#include "core/db/win1250.h"

namespace olvex {

namespace {

// What a group carries and passes to the groups inside it.
struct GroupState {
    // Inherited by the groups inside; once set, nothing clears it but the closing brace, which
    // brings back the outer group's state.
    bool skip = false;  // a destination whose text is not shown
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0;
    int uc = 1;  // characters that stand in for each \uN
    TRtfAlign align = TRtfAlign::Left;
};

// Destinations that hold no text of the document.
const QSet<QByteArray>& skippedDestinations()
{
    // Names match exactly, case included. fldrslt is not among them, so a field's result is kept
    // as text while its instruction is dropped.
    static const QSet<QByteArray> names = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr",
        "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "fldinst",
        "xe", "tc", "txe", "rxe", "themedata", "colorschememapping", "datastore", "latentstyles",
        "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "mmathPr", "pgdsctbl",
        "filetbl", "revtbl", "bkmkstart", "bkmkend", "userprops", "docvar", "nonshppict", "shppict",
        "template", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "private"};
    return names;
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}

    std::optional<TRtfDocument> read()
    {
        if (!m_bytes.startsWith("{\\rtf"))
            return std::nullopt;
        std::vector<GroupState> stack;
        GroupState state;
        bool started = false;
        while (m_pos < m_bytes.size()) {
            const char c = m_bytes[m_pos++];
            switch (c) {
            case '{':
                // The document's own brace is not pushed, so an empty stack at a closing brace
                // means that the document ends there; in {\rtf1 a{\b b}} the stack holds one state
                // while b is read.
                if (started)
                    stack.push_back(state);
                started = true;
                m_pendingSkip = 0;
                break;
            case '}':
                m_pendingSkip = 0;
                if (stack.empty()) {
                    m_pos = m_bytes.size();  // the document's own group is closed
                    break;
                }
                state = stack.back();
                stack.pop_back();
                break;
            case '\\':
                control(state);
                break;
            case '\r':
            case '\n':
                break;  // line ends of the file are not text
            default:
                character(state, db::Win1250::decode(&c, 1).at(0), true);
                break;
            }
        }
        // Text after the last \par, or of a file cut off before its closing brace, still becomes a
        // paragraph.
        endParagraph(state, false);
        return std::move(m_document);
    }

private:
    void control(GroupState& state)
    {
        if (m_pos >= m_bytes.size())
            return;
        const char c = m_bytes[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            symbol(state, c);
            return;
        }
        QByteArray word;
        while (m_pos < m_bytes.size() && isLetter(m_bytes[m_pos]) && word.size() < 32)
            word += m_bytes[m_pos++];
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (m_pos < m_bytes.size() && m_bytes[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_bytes.size() && isDigit(m_bytes[m_pos])) {
            hasParam = true;
            // Once the value has nine digits, further ones are consumed but not counted:
            // 12345678901 gives 123456789. The value thus fits an int, and the surplus digits do
            // not turn up as text.
            if (param < 100000000)
                param = param * 10 + (m_bytes[m_pos] - '0');
            ++m_pos;
        }
        if (negative)
            param = -param;
        if (m_pos < m_bytes.size() && m_bytes[m_pos] == ' ')
            ++m_pos;  // the delimiter belongs to the control word
        controlWord(state, word, hasParam, static_cast<int>(param));
    }

    void symbol(GroupState& state, char c)
    {
        switch (c) {
        case '\'': {
            if (m_pos + 2 > m_bytes.size()) {
                m_pos = m_bytes.size();  // cut off at the end of the file
                return;
            }
            bool ok = false;
            const int code = m_bytes.mid(m_pos, 2).toInt(&ok, 16);
            m_pos += 2;
            if (!ok)
                return;
            const char byte = static_cast<char>(code);
            character(state, db::Win1250::decode(&byte, 1).at(0), true);
            return;
        }
        case '\\':
        case '{':
        case '}':
            character(state, QChar::fromLatin1(c), true);
            return;
        case '~':
            character(state, QChar(0x00A0), true);
            return;
        case '_':
            character(state, QChar(0x2011), true);
            return;
        case '-':
            return;  // an optional hyphen
        case '*':
            state.skip = true;  // a destination this reader need not know
            return;
        case '\r':
        case '\n':
            endParagraph(state, true);
            return;
        case '\t':
            character(state, QLatin1Char('\t'), false);
            return;
        default:
            return;
        }
    }

    void controlWord(GroupState& state, const QByteArray& word, bool hasParam, int param)
    {
        if (skippedDestinations().contains(word)) {
            state.skip = true;
            return;
        }
        const bool on = !hasParam || param != 0;
        if (word == "par" || word == "sect" || word == "page") {
            endParagraph(state, true);
        } else if (word == "line") {
            character(state, QLatin1Char('\n'), false);
        } else if (word == "tab") {
            character(state, QLatin1Char('\t'), false);
        } else if (word == "u" && hasParam) {
            // N is written as a signed 16-bit number, so code units above 32767 come negative:
            // -3913 + 65536 = 61623, that is U+F0B7.
            const int code = param < 0 ? param + 65536 : param;
            character(state, QChar(static_cast<char16_t>(code & 0xFFFF)), false);
            m_pendingSkip = state.uc;
        } else if (word == "uc" && hasParam) {
            state.uc = qMax(0, param);
        } else if (word == "bin" && hasParam) {
            // Jumping over the data keeps braces and backslashes in it from being taken for
            // markup; a length past the end of the input stops at the end.
            m_pos = qMin(m_bytes.size(), m_pos + qMax(0, param));  // binary data, never text
        } else if (word == "b") {
            state.bold = on;
        } else if (word == "i") {
            state.italic = on;
        } else if (word == "ul") {
            state.underline = on;
        } else if (word == "ulnone") {
            state.underline = false;
        } else if (word == "fs" && hasParam) {
            state.halfPoints = qMax(0, param);
        } else if (word == "plain") {
            state.bold = state.italic = state.underline = false;
            state.halfPoints = 0;
        } else if (word == "pard") {
            state.align = TRtfAlign::Left;
        } else if (word == "ql") {
            state.align = TRtfAlign::Left;
        } else if (word == "qc") {
            state.align = TRtfAlign::Center;
        } else if (word == "qr") {
            state.align = TRtfAlign::Right;
        } else if (word == "qj") {
            state.align = TRtfAlign::Justify;
        } else if (word == "emdash") {
            character(state, QChar(0x2014), false);
        } else if (word == "endash") {
            character(state, QChar(0x2013), false);
        } else if (word == "bullet") {
            character(state, QChar(0x2022), false);
        } else if (word == "lquote") {
            character(state, QChar(0x2018), false);
        } else if (word == "rquote") {
            character(state, QChar(0x2019), false);
        } else if (word == "ldblquote") {
            character(state, QChar(0x201C), false);
        } else if (word == "rdblquote") {
            character(state, QChar(0x201D), false);
        }
        // Every other control word changes nothing this reader keeps.
    }

    // A character of the text; one that may stand in for a preceding \uN is dropped then.
    void character(const GroupState& state, QChar ch, bool replaceable)
    {
        if (replaceable && m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (state.skip)
            return;
        // Taken at each character, so the paragraph keeps the alignment of its last one: {\qc
        // Title}\par is centred although the state is back to left when \par comes.
        m_paragraph.align = state.align;
        TRtfRun look;
        look.bold = state.bold;
        look.italic = state.italic;
        look.underline = state.underline;
        look.halfPoints = state.halfPoints;
        // A run is opened when the look differs from the last run's; a{\b0 b} in plain text
        // therefore stays one run, ab.
        if (m_paragraph.runs.empty() || !m_paragraph.runs.back().sameLook(look))
            m_paragraph.runs.push_back(look);
        m_paragraph.runs.back().text += ch;
    }

    // Ends the paragraph being read. At the end of the document an empty one is dropped.
    void endParagraph(const GroupState& state, bool explicitEnd)
    {
        // A \par inside a skipped destination must not split the text around it. The final call
        // passes false and still saves what was read before.
        if (state.skip && explicitEnd)
            return;
        if (!explicitEnd && m_paragraph.runs.empty())
            return;
        // An empty paragraph has had no character to set its alignment, so the current state
        // supplies it; a\par\par b gives a, an empty paragraph and b.
        if (m_paragraph.runs.empty())
            m_paragraph.align = state.align;
        m_document.paragraphs.push_back(std::move(m_paragraph));
        // The move takes the runs but would leave the old alignment behind.
        m_paragraph = TRtfParagraph();
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    int m_pendingSkip = 0;
    TRtfDocument m_document;
    TRtfParagraph m_paragraph;
};

}  // namespace

QString TRtfParagraph::text() const
{
    QString text;
    for (const TRtfRun& run : runs)
        text += run.text;
    return text;
}

// Line breaks inside a paragraph are the same \n as the joins, so the lines cannot be mapped back
// to paragraphs.
QString TRtfDocument::plainText() const
{
    QStringList lines;
    for (const TRtfParagraph& paragraph : paragraphs)
        lines << paragraph.text();
    return lines.join(QLatin1Char('\n'));
}

std::optional<TRtfDocument> ReadRtf(const QByteArray& bytes)
{
    return Reader(bytes).read();
}

QString RtfToPlainText(const QByteArray& bytes)
{
    const std::optional<TRtfDocument> document = ReadRtf(bytes);
    return document ? document->plainText() : QString();
}

}  // namespace olvex
