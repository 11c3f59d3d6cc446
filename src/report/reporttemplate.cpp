/*
 * Turns a report template written in XML into a model of pages, bands, rows and objects, and stops
 * with a TemplateError at the first mistake. The stages of parse depend on their order: fragments
 * are gathered, includes are expanded into a plain tree, variables are collected from that tree,
 * and then the pages are built, so the builders meet no include or slot. Each text is compiled
 * into parts on the way. Last, the variables in use are checked against the declared ones. The
 * common fragments are loaded once and copied for each parse.
 */
#include "reporttemplate.h"

#include <QFile>
#include <QPageSize>
#include <QRegularExpression>
#include <QSet>
#include <map>
#include <mutex>

namespace olvex::report {

namespace {

const QString kCommonFragments = QStringLiteral(":/report/common.xml");
constexpr int kMaxIncludeDepth = 16;

// Puts the node's position in front of the message. Being [[noreturn]], it can end a function that
// otherwise has to return a value.
[[noreturn]] void fail(const XmlNode& node, const QString& what)
{
    throw TemplateError(QStringLiteral("%1: %2").arg(node.where(), what));
}

QByteArray readFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

// ---------------------------------------------------------------------------------------
// Fragments

struct Fragment {
    XmlNode node;  // <fragment> with its <param> children removed
    // Holds only the parameters that have a default; an include must supply the others.
    std::map<QString, QString> defaults;
    // The declared names, with or without a default. An include attribute that is not among them
    // is refused.
    QSet<QString> params;
};

using FragmentMap = std::map<QString, Fragment>;

// Looks at the direct children of the root and passes over everything but fragments. A fragment
// replaces an earlier one of the same name, so the order in which parse calls this decides which
// definition wins.
void collectFragments(const XmlNode& root, FragmentMap& into)
{
    for (const XmlNode& child : root.children) {
        if (child.name != QLatin1String("fragment"))
            continue;
        const QString name = child.attr(QStringLiteral("name"));
        if (name.isEmpty())
            fail(child, QStringLiteral("a fragment needs a name"));
        Fragment fragment;
        fragment.node = child;
        fragment.node.children.clear();
        for (const XmlNode& part : child.children) {
            if (part.name == QLatin1String("param")) {
                const QString param = part.attr(QStringLiteral("name"));
                if (param.isEmpty())
                    fail(part, QStringLiteral("a parameter needs a name"));
                fragment.params.insert(param);
                // The presence of the attribute decides, not its value, so an empty default still
                // makes the parameter optional.
                if (part.has(QStringLiteral("default")))
                    fragment.defaults[param] = part.attr(QStringLiteral("default"));
            } else {
                fragment.node.children.push_back(part);
            }
        }
        into[name] = std::move(fragment);
    }
}

// call_once lets several threads ask at the same time while one of them loads the file. If reading
// or parsing throws, the flag stays unset and the next call tries again. A missing file leaves the
// map empty and is no error.
const FragmentMap& commonFragments()
{
    static FragmentMap fragments;
    static std::once_flag once;
    std::call_once(once, [] {
        if (QFile::exists(kCommonFragments))
            collectFragments(ParseXml(readFile(kCommonFragments), kCommonFragments), fragments);
    });
    return fragments;
}

// What the nodes being expanded can refer to. At the top level args and slot are null. Inside a
// fragment they point to locals of the expandNode call that handles the include, so a context must
// not outlive that call.
struct ExpandContext {
    const FragmentMap* fragments = nullptr;
    const std::map<QString, QString>* args = nullptr;  // inside a fragment
    const std::vector<XmlNode>* slot = nullptr;        // what the include brought
    int depth = 0;
};

// Replaces each {name} in a single pass, without scanning the inserted values again: with W = 10,
// "w {W} mm" becomes "w 10 mm". Outside a fragment the text comes back unchanged, braces included.
// Inside one, braces that do not enclose an identifier stay as they are, but a name without a
// value is an error.
QString substitute(const QString& text, const ExpandContext& ctx, const XmlNode& at)
{
    if (!ctx.args || !text.contains(u'{'))
        return text;
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    QString out;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const auto found = ctx.args->find(m.captured(1));
        if (found == ctx.args->end())
            fail(at, QStringLiteral("no value for {%1}").arg(m.captured(1)));
        out += text.mid(last, m.capturedStart() - last);
        out += found->second;
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

bool isObject(const XmlNode& node)
{
    return node.name == QLatin1String("text") || node.name == QLatin1String("line") || node.name == QLatin1String("rect");
}

double number(const XmlNode& node, const QString& attribute, double fallback);

// Moves objects by rewriting their coordinate attributes, before any rectangle is built from them.
// Other elements, such as bands and rows, have no position of their own, so the move goes down to
// the objects within them. An absent coordinate counts as 0 and is written out.
void shift(std::vector<XmlNode>& nodes, double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (XmlNode& node : nodes) {
        if (isObject(node)) {
            if (dx != 0) {
                node.setAttr(QStringLiteral("x"), QString::number(number(node, QStringLiteral("x"), 0) + dx));
                // x2 is an absolute edge and has to move along: x 10 and x2 50 with a dx of 5
                // become 15 and 55, still 40 wide. Left behind, it would change the width.
                if (node.has(QStringLiteral("x2")))
                    node.setAttr(QStringLiteral("x2"), QString::number(number(node, QStringLiteral("x2"), 0) + dx));
            }
            if (dy != 0)
                node.setAttr(QStringLiteral("y"), QString::number(number(node, QStringLiteral("y"), 0) + dy));
        } else {
            shift(node.children, dx, dy);
        }
    }
}

void expandInto(const std::vector<XmlNode>& in, const ExpandContext& ctx, std::vector<XmlNode>& out);

// Appends whatever one source node expands to: the node itself with its children expanded, the
// body of a fragment, or the content of a slot. One node can therefore yield none or many. The
// copy starts without children and is refilled from source.
void expandNode(const XmlNode& source, const ExpandContext& ctx, std::vector<XmlNode>& out)
{
    XmlNode node = source;
    node.children.clear();
    if (node.isText()) {
        node.text = substitute(node.text, ctx, node);
        out.push_back(std::move(node));
        return;
    }
    // Done before the include is handled, so a fragment can pass its own parameters on to another
    // one, or even choose that fragment by a parameter.
    for (auto& [key, value] : node.attributes)
        value = substitute(value, ctx, node);

    if (node.name == QLatin1String("include")) {
        const QString name = node.attr(QStringLiteral("fragment"));
        const auto found = ctx.fragments->find(name);
        if (found == ctx.fragments->end())
            fail(node, QStringLiteral("unknown fragment \"%1\"").arg(name));
        // The template itself is at depth 0, so 16 nested includes are accepted and the next one
        // fails. Without the limit a fragment that includes itself would recurse until the stack
        // ran out.
        if (ctx.depth >= kMaxIncludeDepth)
            fail(node, QStringLiteral("fragments include each other without end"));
        const Fragment& fragment = found->second;
        // Defaults go in first so that the attributes of the include overwrite them. The names
        // fragment, dx and dy belong to the include itself and are not passed on as arguments.
        std::map<QString, QString> args = fragment.defaults;
        for (const auto& [key, value] : node.attributes) {
            if (key == QLatin1String("fragment") || key == QLatin1String("dx") || key == QLatin1String("dy"))
                continue;
            if (!fragment.params.contains(key))
                fail(node, QStringLiteral("fragment \"%1\" has no parameter \"%2\"").arg(name, key));
            args[key] = value;
        }
        for (const QString& param : fragment.params)
            if (!args.count(param))
                fail(node, QStringLiteral("fragment \"%1\" needs \"%2\"").arg(name, param));
        std::vector<XmlNode> slot;
        // Expanded in the caller's context, not the fragment's: placeholders and slots written
        // between the include's tags belong to the place where the include stands.
        expandInto(source.children, ctx, slot);
        ExpandContext inner{ctx.fragments, &args, &slot, ctx.depth + 1};
        std::vector<XmlNode> body;
        expandInto(fragment.node.children, inner, body);
        // Applied after the slots are filled, so it moves their content too and the offsets add
        // up: an object at x 2, in a slot with dx 5, included with dx 10, ends at 17.
        shift(body, number(node, QStringLiteral("dx"), 0), number(node, QStringLiteral("dy"), 0));
        for (XmlNode& n : body)
            out.push_back(std::move(n));
        return;
    }
    if (node.name == QLatin1String("slot")) {
        if (!ctx.slot)
            fail(node, QStringLiteral("a slot belongs in a fragment"));
        // Copied because a fragment may have several slots, each with its own offset. The content
        // is already expanded and is not substituted again with the fragment's arguments.
        std::vector<XmlNode> content = *ctx.slot;
        shift(content, number(node, QStringLiteral("dx"), 0), number(node, QStringLiteral("dy"), 0));
        for (XmlNode& n : content)
            out.push_back(std::move(n));
        return;
    }
    expandInto(source.children, ctx, node.children);
    out.push_back(std::move(node));
}

void expandInto(const std::vector<XmlNode>& in, const ExpandContext& ctx, std::vector<XmlNode>& out)
{
    for (const XmlNode& node : in)
        expandNode(node, ctx, out);
}

// ---------------------------------------------------------------------------------------
// Building the model

double number(const XmlNode& node, const QString& attribute, double fallback)
{
    if (!node.has(attribute))
        return fallback;
    bool ok = false;
    const double value = node.attr(attribute).trimmed().toDouble(&ok);
    if (!ok)
        fail(node, QStringLiteral("\"%1\" is not a number: \"%2\"").arg(attribute, node.attr(attribute)));
    return value;
}

// Case and surrounding blanks do not matter. A value outside the six accepted words is an error
// and does not silently count as false.
bool flag(const XmlNode& node, const QString& attribute, bool fallback)
{
    if (!node.has(attribute))
        return fallback;
    const QString v = node.attr(attribute).trimmed().toLower();
    if (v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes"))
        return true;
    if (v == QLatin1String("false") || v == QLatin1String("0") || v == QLatin1String("no"))
        return false;
    fail(node, QStringLiteral("\"%1\" is true or false, not \"%2\"").arg(attribute, node.attr(attribute)));
}

// Makes a misspelt attribute an error where it would otherwise be ignored. An attribute newly read
// by a builder must also be added to that builder's list, or templates using it are refused.
void allowOnly(const XmlNode& node, std::initializer_list<const char*> allowed)
{
    for (const auto& [key, value] : node.attributes) {
        bool ok = false;
        for (const char* a : allowed)
            ok = ok || key == QLatin1String(a);
        if (!ok)
            fail(node, QStringLiteral("<%1> has no attribute \"%2\"").arg(node.name, key));
    }
}

// Blank character data between elements, and variable declarations (collected apart).
bool isBlank(const XmlNode& node)
{
    return (node.isText() && node.text.trimmed().isEmpty()) || node.name == QLatin1String("variable");
}

// Character data of a text object: source line breaks and indentation count as one blank,
// <br/> breaks the line.
QString textContent(const XmlNode& node)
{
    // U+2028 marks a br element while the source line breaks are folded, because a real line feed
    // would be folded along with them. "Ala", a source break with indentation, "ma", a br and
    // "kota" give "Ala ma", a line feed and "kota".
    QString raw;
    for (const XmlNode& child : node.children) {
        if (child.isText())
            raw += child.text;
        else if (child.name == QLatin1String("br"))
            raw += QChar(0x2028);
        else
            fail(child, QStringLiteral("<text> holds only text and <br/>"));
    }
    static const QRegularExpression sourceBreak(QStringLiteral("\\s*\\n\\s*"));
    raw.replace(sourceBreak, QStringLiteral(" "));
    raw = raw.trimmed();
    raw.replace(QChar(0x2028), u'\n');
    return raw;
}

// The width is given by w or, through x2, by an absolute right edge: x 10 and x2 50 give 40. An x2
// to the left of x comes out negative and is refused. Zero is allowed, since a line has no extent
// in one direction.
QRectF objectRect(const XmlNode& node, double defaultHeight)
{
    const double x = number(node, QStringLiteral("x"), 0);
    const double y = number(node, QStringLiteral("y"), 0);
    double w = number(node, QStringLiteral("w"), 0);
    if (node.has(QStringLiteral("x2"))) {
        if (node.has(QStringLiteral("w")))
            fail(node, QStringLiteral("give either w or x2"));
        w = number(node, QStringLiteral("x2"), 0) - x;
    }
    const double h = number(node, QStringLiteral("h"), defaultHeight);
    if (w < 0 || h < 0)
        fail(node, QStringLiteral("negative size"));
    return {x, y, w, h};
}

// Words are separated by blanks or commas and add up, so "left, top" sets both flags. "none" adds
// nothing, and it does not cancel sides named beside it.
int frameSides(const XmlNode& node)
{
    int sides = FrameNone;
    const QStringList words = node.attr(QStringLiteral("frame")).toLower().split(QRegularExpression(QStringLiteral("[\\s,]+")),
                                                                               Qt::SkipEmptyParts);
    for (const QString& w : words) {
        if (w == QLatin1String("all"))
            sides |= FrameAll;
        else if (w == QLatin1String("none"))
            ;
        else if (w == QLatin1String("left"))
            sides |= FrameLeft;
        else if (w == QLatin1String("top"))
            sides |= FrameTop;
        else if (w == QLatin1String("right"))
            sides |= FrameRight;
        else if (w == QLatin1String("bottom"))
            sides |= FrameBottom;
        else
            fail(node, QStringLiteral("unknown frame side \"%1\"").arg(w));
    }
    return sides;
}

TemplateObject buildObject(const XmlNode& node, const FontSpec& baseFont)
{
    TemplateObject o;
    if (node.name == QLatin1String("text")) {
        allowOnly(node, {"x", "y", "w", "x2", "h", "font", "size", "bold", "italic", "underline", "align", "valign",
                         "wrap", "format", "indent", "frame", "framewidth", "name", "upper"});
        o.kind = TemplateObject::Kind::Text;
        o.rect = objectRect(node, 5);
        o.font = baseFont;
        o.font.family = node.attr(QStringLiteral("font"), baseFont.family);
        o.font.size = number(node, QStringLiteral("size"), baseFont.size);
        o.font.bold = flag(node, QStringLiteral("bold"), false);
        o.font.italic = flag(node, QStringLiteral("italic"), false);
        o.font.underline = flag(node, QStringLiteral("underline"), false);
        if (o.font.size <= 0)
            fail(node, QStringLiteral("a font size must be positive"));
        const QString align = node.attr(QStringLiteral("align"), QStringLiteral("left")).toLower();
        if (align == QLatin1String("left"))
            o.halign = HAlign::Left;
        else if (align == QLatin1String("center"))
            o.halign = HAlign::Center;
        else if (align == QLatin1String("right"))
            o.halign = HAlign::Right;
        else if (align == QLatin1String("justify"))
            o.halign = HAlign::Justify;
        else
            fail(node, QStringLiteral("unknown alignment \"%1\"").arg(align));
        const QString valign = node.attr(QStringLiteral("valign"), QStringLiteral("top")).toLower();
        if (valign == QLatin1String("top"))
            o.valign = VAlign::Top;
        else if (valign == QLatin1String("center"))
            o.valign = VAlign::Center;
        else if (valign == QLatin1String("bottom"))
            o.valign = VAlign::Bottom;
        else
            fail(node, QStringLiteral("unknown vertical alignment \"%1\"").arg(valign));
        o.wordWrap = flag(node, QStringLiteral("wrap"), true);
        o.format = node.attr(QStringLiteral("format"));
        o.upper = flag(node, QStringLiteral("upper"), false);
        o.indent = number(node, QStringLiteral("indent"), 0);
        o.frame = frameSides(node);
        o.frameWidth = number(node, QStringLiteral("framewidth"), 0.75);
        // CompileText knows the string but not where it stands, so its error is caught and thrown
        // again with the node's position.
        try {
            o.parts = CompileText(textContent(node));
        } catch (const TemplateError& e) {
            fail(node, e.message());
        }
    } else if (node.name == QLatin1String("line")) {
        allowOnly(node, {"x", "y", "w", "x2", "h", "width", "name"});
        o.kind = TemplateObject::Kind::Line;
        o.rect = objectRect(node, 0);
        o.lineWidth = number(node, QStringLiteral("width"), 0.75);
        // Refuses a slanting line: at least one of the two extents has to be 0.
        if (o.rect.width() != 0 && o.rect.height() != 0)
            fail(node, QStringLiteral("a line is either across (h=\"0\") or down (w=\"0\")"));
    } else if (node.name == QLatin1String("rect")) {
        allowOnly(node, {"x", "y", "w", "x2", "h", "width", "name"});
        o.kind = TemplateObject::Kind::Rect;
        o.rect = objectRect(node, 5);
        o.lineWidth = number(node, QStringLiteral("width"), 0.75);
    } else {
        fail(node, QStringLiteral("unknown object <%1>").arg(node.name));
    }
    return o;
}

// Finds the lowest edge, so that a row without a height of its own just holds its objects: one at
// y 2 with h 5 and one at y 4 with h 10 give 14. Without objects the result is 0.
double autoHeight(const std::vector<TemplateObject>& objects)
{
    double bottom = 0;
    for (const TemplateObject& o : objects)
        bottom = std::max(bottom, o.rect.bottom());
    return bottom;
}

// if="Name" or if="!Name" of a band or row.
PrintCondition condition(const XmlNode& node)
{
    // Without the attribute the condition keeps its defaults. Blanks after the exclamation mark
    // are accepted, but a mark with no name behind it is an error. Whether the variable is
    // declared is checked at the end of parse.
    PrintCondition c;
    if (!node.has(QStringLiteral("if")))
        return c;
    QString name = node.attr(QStringLiteral("if")).trimmed();
    if (name.startsWith(QLatin1Char('!'))) {
        c.negated = true;
        name = name.mid(1).trimmed();
    }
    if (name.isEmpty())
        fail(node, QStringLiteral("if=\"...\" names a variable"));
    c.variable = name;
    return c;
}

// The node is a row or, for a band written without rows, the band itself, whose height, stretch
// and if then describe its single row. The objects are built first because the automatic height is
// measured from them.
TemplateRow buildRow(const XmlNode& node, const std::vector<const XmlNode*>& objects, const FontSpec& font)
{
    TemplateRow row;
    for (const XmlNode* o : objects)
        row.objects.push_back(buildObject(*o, font));
    row.height = node.has(QStringLiteral("height")) ? number(node, QStringLiteral("height"), 0) : autoHeight(row.objects);
    row.stretch = flag(node, QStringLiteral("stretch"), false);
    row.split = flag(node, QStringLiteral("split"), false);
    row.condition = condition(node);
    return row;
}

// Brings both ways of writing a band to one form, a list of rows: each row element becomes a
// TemplateRow, while objects placed directly in the band share a single one. Mixing the two is
// refused, since loose objects would belong to no row.
TemplateBand buildBand(const XmlNode& node, const FontSpec& font)
{
    allowOnly(node, {"kind", "height", "stretch", "gap", "name", "key", "keeptogether", "if"});
    static const std::pair<const char*, BandKind> kinds[] = {
        {"pageheader", BandKind::PageHeader}, {"header", BandKind::Header},
        {"title", BandKind::Title},           {"groupheader", BandKind::GroupHeader},
        {"data", BandKind::Data},             {"groupfooter", BandKind::GroupFooter},
        {"summary", BandKind::Summary},       {"pagefooter", BandKind::PageFooter}};
    TemplateBand band;
    const QString kind = node.attr(QStringLiteral("kind")).toLower();
    bool known = false;
    for (const auto& [name, value] : kinds)
        if (kind == QLatin1String(name)) {
            band.kind = value;
            known = true;
        }
    if (!known)
        fail(node, QStringLiteral("unknown band kind \"%1\"").arg(kind));
    band.gap = number(node, QStringLiteral("gap"), 0);
    band.condition = condition(node);
    if (band.kind == BandKind::GroupHeader) {
        // Put in upper case like the field names from CompileText, so that the key and the texts
        // name the same field in the same way.
        band.groupKey = node.attr(QStringLiteral("key")).trimmed().toUpper();
        if (band.groupKey.isEmpty())
            fail(node, QStringLiteral("a group header names its key field (key=\"...\")"));
        band.keepTogether = flag(node, QStringLiteral("keeptogether"), false);
    } else if (node.has(QStringLiteral("key")) || node.has(QStringLiteral("keeptogether"))) {
        fail(node, QStringLiteral("only a group header has a key"));
    }

    // These point into the node's children, which stay unchanged until the row has been built from
    // them.
    std::vector<const XmlNode*> loose;
    bool hasRows = false;
    for (const XmlNode& child : node.children) {
        if (isBlank(child))
            continue;
        if (child.name == QLatin1String("row")) {
            hasRows = true;
            allowOnly(child, {"height", "stretch", "split", "if"});
            std::vector<const XmlNode*> objects;
            for (const XmlNode& o : child.children)
                if (!isBlank(o))
                    objects.push_back(&o);
            band.rows.push_back(buildRow(child, objects, font));
        } else if (isObject(child)) {
            loose.push_back(&child);
        } else {
            fail(child, QStringLiteral("a band holds rows or objects, not <%1>").arg(child.isText() ? QStringLiteral("text data") : child.name));
        }
    }
    if (hasRows && !loose.empty())
        fail(node, QStringLiteral("a band holds either rows or objects"));
    if (hasRows && node.has(QStringLiteral("height")))
        fail(node, QStringLiteral("a band of rows takes its height from them"));
    // A band without objects gets a row too, with the height it states or 0. The band's if then
    // stands on both the band and this row.
    if (!hasRows)
        band.rows.push_back(buildRow(node, loose, font));
    return band;
}

// Takes a known name in any case, or width and height in millimetres such as "100 x 150".
// Landscape swaps the sides of either, so that size becomes 150 by 100, and a custom size already
// wider than high would be turned upright.
QSizeF paperSize(const XmlNode& node)
{
    const QString size = node.attr(QStringLiteral("size"), QStringLiteral("A4")).trimmed();
    QSizeF paper;
    static const QRegularExpression custom(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*x\\s*(\\d+(?:\\.\\d+)?)$"));
    if (const auto m = custom.match(size); m.hasMatch()) {
        paper = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    } else {
        static const std::pair<const char*, QPageSize::PageSizeId> named[] = {
            {"A3", QPageSize::A3}, {"A4", QPageSize::A4}, {"A5", QPageSize::A5}, {"B5", QPageSize::B5},
            {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}};
        bool found = false;
        for (const auto& [name, id] : named)
            if (size.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                paper = QPageSize::size(id, QPageSize::Millimeter);
                found = true;
            }
        if (!found)
            fail(node, QStringLiteral("unknown paper size \"%1\"").arg(size));
    }
    const QString orientation = node.attr(QStringLiteral("orientation"), QStringLiteral("portrait")).toLower();
    if (orientation == QLatin1String("landscape"))
        paper.transpose();
    else if (orientation != QLatin1String("portrait"))
        fail(node, QStringLiteral("unknown orientation \"%1\"").arg(orientation));
    return paper;
}

// Values are separated by blanks or commas, so "20, 10 10 10" is four of them, with 20 on the
// left. A single number applies to all sides, and the default is 10.
QMarginsF margins(const XmlNode& node)
{
    const QStringList v = node.attr(QStringLiteral("margins"), QStringLiteral("10")).split(QRegularExpression(QStringLiteral("[\\s,]+")),
                                                                                        Qt::SkipEmptyParts);
    QList<double> m;
    for (const QString& s : v) {
        bool ok = false;
        m << s.toDouble(&ok);
        if (!ok)
            fail(node, QStringLiteral("margins are numbers: \"%1\"").arg(node.attr(QStringLiteral("margins"))));
    }
    if (m.size() == 1)
        return {m[0], m[0], m[0], m[0]};
    if (m.size() == 4)
        return {m[0], m[1], m[2], m[3]};  // left top right bottom
    fail(node, QStringLiteral("margins are one number or four (left top right bottom)"));
}

TemplatePage buildPage(const XmlNode& node, const FontSpec& font)
{
    allowOnly(node, {"size", "orientation", "margins", "name"});
    TemplatePage page;
    page.paper = paperSize(node);
    page.margins = margins(node);
    for (const XmlNode& child : node.children) {
        if (isBlank(child))
            continue;
        if (child.name != QLatin1String("band"))
            fail(child, QStringLiteral("a page holds bands, not <%1>").arg(child.isText() ? QStringLiteral("text data") : child.name));
        page.bands.push_back(buildBand(child, font));
        // groupHeader() returns the first group header of the page. If the band just added is a
        // group header but not that one, it is the second.
        if (page.bands.back().kind == BandKind::GroupHeader && page.groupHeader() != &page.bands.back())
            fail(child, QStringLiteral("a page has one group level"));
    }
    if (page.printable().width() <= 0 || page.printable().height() <= 0)
        fail(node, QStringLiteral("the margins leave no room on the page"));
    return page;
}

// Searches the whole tree, so a variable can be declared next to the band or inside the fragment
// that uses it. A repeated name is dropped and the first group is kept, which lets a fragment that
// is included twice bring its declarations along.
void collectVariables(const XmlNode& node, std::vector<TemplateVariable>& into)
{
    for (const XmlNode& child : node.children) {
        if (child.name == QLatin1String("variable")) {
            allowOnly(child, {"name", "group"});
            const QString name = child.attr(QStringLiteral("name"));
            if (name.isEmpty())
                fail(child, QStringLiteral("a variable needs a name"));
            bool known = false;
            for (const TemplateVariable& v : into)
                known = known || v.name == name;
            if (!known)
                into.push_back({name, child.attr(QStringLiteral("group"))});
        } else if (!child.isText()) {
            collectVariables(child, into);
        }
    }
}

}  // namespace

// -----------------------------------------------------------------------------------------

bool TemplateObject::hasPageNumbers() const
{
    // Both kinds depend on where the pages break and not on the data.
    for (const TextPart& p : parts)
        if (p.kind == TextPart::Kind::Page || p.kind == TextPart::Kind::TotalPages)
            return true;
    return false;
}

// Adds up the heights the template gives. Conditions and stretching are not taken into account
// here.
double TemplateBand::height() const
{
    double h = 0;
    for (const TemplateRow& r : rows)
        h += r.height;
    return h;
}

// Null when the page has no group. The pointer leads into bands and becomes invalid when that
// vector grows.
const TemplateBand* TemplatePage::groupHeader() const
{
    for (const TemplateBand& b : bands)
        if (b.kind == BandKind::GroupHeader)
            return &b;
    return nullptr;
}

bool TemplatePage::hasData() const
{
    for (const TemplateBand& b : bands)
        if (b.kind == BandKind::Data)
            return true;
    return false;
}

// Gathers group keys, fields and the fields inside sums, each once and in order of first use. The
// names are already in upper case, so a plain comparison finds duplicates. Other parts are passed
// over because their text, if they have one, is a literal or the name of a variable.
QStringList ReportTemplate::fieldNames() const
{
    QStringList names;
    for (const TemplatePage& page : pages)
        for (const TemplateBand& band : page.bands) {
            if (!band.groupKey.isEmpty() && !names.contains(band.groupKey))
                names << band.groupKey;
            for (const TemplateRow& row : band.rows)
                for (const TemplateObject& o : row.objects)
                    for (const TextPart& p : o.parts)
                        if ((p.kind == TextPart::Kind::Field || p.kind == TextPart::Kind::Sum) &&
                            !names.contains(p.text))
                            names << p.text;
        }
    return names;
}

// Splits a text at its bracketed expressions: "Page [PAGE#] of [TOTALPAGES#]" gives the literal
// "Page ", the page number, the literal " of " and the total. Empty literals are left out, so an
// empty text has no parts. There is no escape for an opening bracket: it starts an expression that
// runs to the next closing one, and without that the text is refused.
std::vector<TextPart> CompileText(const QString& text)
{
    std::vector<TextPart> parts;
    auto literal = [&parts](const QString& s) {
        if (s.isEmpty())
            return;
        if (!parts.empty() && parts.back().kind == TextPart::Kind::Literal)
            parts.back().text += s;
        else
            parts.push_back({TextPart::Kind::Literal, s});
    };
    // Anchored at both ends, so an expression is one field and nothing else. The name cannot
    // contain a quote, nor a closing bracket, which would already have ended the expression.
    static const QRegularExpression field(QStringLiteral("^frxdbMain\\.\"([^\"]+)\"$"));
    static const QRegularExpression sum(QStringLiteral("^SUM\\(\\s*frxdbMain\\.\"([^\"]+)\"\\s*\\)$"));
    // The range U+0100 to U+017F adds letters such as ł to the ASCII ones.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_\\x{0100}-\\x{017F}][A-Za-z0-9_\\x{0100}-\\x{017F}]*$"));
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        if (open < 0) {
            literal(text.mid(pos));
            break;
        }
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0)
            throw TemplateError(QStringLiteral("\"[\" without \"]\" in \"%1\"").arg(text));
        literal(text.mid(pos, open - pos));
        const QString expr = text.mid(open + 1, close - open - 1).trimmed();
        // The fixed words come before the identifier pattern, which would also match Date and
        // Time; a variable with either name cannot be reached. Fixed words and variables are
        // case-sensitive, while field names are stored in upper case however they were written.
        if (const auto m = field.match(expr); m.hasMatch())
            parts.push_back({TextPart::Kind::Field, m.captured(1).toUpper()});
        else if (const auto m = sum.match(expr); m.hasMatch())
            parts.push_back({TextPart::Kind::Sum, m.captured(1).toUpper()});
        else if (expr == QLatin1String("Line#"))
            parts.push_back({TextPart::Kind::LineNo, {}});
        else if (expr == QLatin1String("PAGE#"))
            parts.push_back({TextPart::Kind::Page, {}});
        else if (expr == QLatin1String("TOTALPAGES#"))
            parts.push_back({TextPart::Kind::TotalPages, {}});
        else if (expr == QLatin1String("Date"))
            parts.push_back({TextPart::Kind::Date, {}});
        else if (expr == QLatin1String("Time"))
            parts.push_back({TextPart::Kind::Time, {}});
        else if (identifier.match(expr).hasMatch())
            parts.push_back({TextPart::Kind::Variable, expr});
        else
            throw TemplateError(QStringLiteral("unknown expression [%1]").arg(expr));
        pos = close + 1;
    }
    return parts;
}

ReportTemplate ReportTemplate::load(const QString& fileName)
{
    return parse(readFile(fileName), fileName);
}

ReportTemplate ReportTemplate::parse(const QByteArray& xml, const QString& sourceName)
{
    const XmlNode root = ParseXml(xml, sourceName);
    if (root.name != QLatin1String("report"))
        fail(root, QStringLiteral("a template begins with <report>, not <%1>").arg(root.name));
    allowOnly(root, {"name", "font", "size"});

    // A copy, so that this template's fragments do not get into the shared map. Common fragments
    // go in first, then the imports in their order, then the template's own, which can therefore
    // replace any of the others.
    FragmentMap fragments = commonFragments();
    for (const XmlNode& child : root.children)
        if (child.name == QLatin1String("import")) {
            allowOnly(child, {"src"});
            const QString src = child.attr(QStringLiteral("src"));
            // The path is opened as written and is not resolved against the template's location.
            // Only fragments are taken from the file, so an import inside it has no effect.
            collectFragments(ParseXml(readFile(src), src), fragments);
        }
    collectFragments(root, fragments);

    // Fragment definitions are left out before the expansion. Expanded here, outside any include,
    // a slot in one of them would be an error.
    std::vector<XmlNode> top;
    for (const XmlNode& child : root.children)
        if (child.name != QLatin1String("fragment") && child.name != QLatin1String("import"))
            top.push_back(child);
    std::vector<XmlNode> expanded;
    expandInto(top, ExpandContext{&fragments, nullptr, nullptr, 0}, expanded);

    ReportTemplate result;
    result.source = sourceName;
    result.name = root.attr(QStringLiteral("name"));
    // The report's font, used by each text that names no family or size of its own. What the root
    // leaves out stays at the FontSpec defaults.
    FontSpec font;
    font.family = root.attr(QStringLiteral("font"), font.family);
    font.size = number(root, QStringLiteral("size"), font.size);

    // collectVariables reads the children of a node, so the expanded nodes are hung under a copy
    // of the root. As the tree is already expanded, a fragment's variables count only if the
    // template includes it.
    XmlNode whole = root;
    whole.children = expanded;
    collectVariables(whole, result.variables);
    for (const XmlNode& child : expanded) {
        if (isBlank(child))
            continue;
        if (child.name != QLatin1String("page"))
            fail(child, QStringLiteral("a report holds pages, not <%1>").arg(child.isText() ? QStringLiteral("text data") : child.name));
        result.pages.push_back(buildPage(child, font));
    }
    if (result.pages.empty())
        fail(root, QStringLiteral("the report has no page"));

    // Every variable a text asks for is declared, so that a misspelt name shows here.
    QSet<QString> declared;
    for (const TemplateVariable& v : result.variables)
        declared.insert(v.name);
    // Names are compared exactly, case included. The model being walked keeps no XML nodes, so the
    // message names the source but no position. Conditions of bands and rows are checked as well
    // as texts.
    auto check = [&](const QString& name) {
        if (!declared.contains(name))
            throw TemplateError(QStringLiteral("%1: the variable [%2] is not declared").arg(sourceName, name));
    };
    for (const TemplatePage& page : result.pages)
        for (const TemplateBand& band : page.bands) {
            if (!band.condition.always())
                check(band.condition.variable);
            for (const TemplateRow& row : band.rows) {
                if (!row.condition.always())
                    check(row.condition.variable);
                for (const TemplateObject& o : row.objects)
                    for (const TextPart& p : o.parts)
                        if (p.kind == TextPart::Kind::Variable)
                            check(p.text);
            }
        }
    return result;
}

}  // namespace olvex::report
