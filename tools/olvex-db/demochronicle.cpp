/*
 * Fills three independent parts of the demo: the chronicle, the routes of the pastoral visit and
 * the document templates. The two database fills stop if their table has rows, count keys on from
 * the generators and set the generators at the end. The templates are first written to disk, as
 * OpenDocument and PDF files put together byte by byte here, and then scanned from the folder into
 * the catalogue. Those two steps have separate conditions, so either can run without the other.
 */
#include "demochronicle.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariant>
#include <zlib.h>

#include "core/db/connection.h"
#include "sqlbatch.h"
#include "templates/templateimport.h"

namespace olvex::dbtools {

namespace {

// The day must exist in every year, as it is combined with each year of the chronicle. A null
// description asks for a long account built from kParagraph.
struct Event {
    int month, day;
    const char* title;
    const char* description;
};

const char* const kParagraph =
    "Uroczystość zgromadziła licznych parafian i gości z sąsiednich parafii. Po Mszy Świętej odbyła się procesja "
    "wokół kościoła, a następnie spotkanie przy plebanii, przygotowane przez członków Akcji Katolickiej i Koła "
    "Gospodyń. Proboszcz podziękował wszystkim, którzy przyczynili się do przygotowania święta, zwłaszcza "
    "ministrantom, scholi i strażakom, którzy czuwali nad porządkiem.";

// Listed in calendar order, so that within the chronicle the keys rise with the dates.
const Event kEvents[] = {
    {1, 6, "Kolęda w parafii", "Duszpasterze odwiedzili rodziny parafii według tras kolędowych."},
    {3, 19, "Rekolekcje wielkopostne", nullptr},
    {5, 3, "Uroczystość Najświętszej Maryi Panny Królowej Polski", "Msza Święta w intencji Ojczyzny."},
    {6, 8, "Pierwsza Komunia Święta", "Do Pierwszej Komunii Świętej przystąpiły dzieci z klas trzecich."},
    {8, 15, "Odpust parafialny", nullptr},
    {10, 7, "Wizytacja kanoniczna", nullptr},
    {11, 11, "Poświęcenie tablicy pamiątkowej", "Tablica upamiętnia parafian poległych w obronie Ojczyzny."},
    {12, 24, "Pasterka", "Kościół wypełniony wiernymi; po Pasterce kolędowanie przy żłóbku."},
};

// A ZIP archive of stored (uncompressed) entries: enough for an OpenDocument file, whose
// first entry, the media type, must be stored.
QByteArray storedZip(const std::vector<std::pair<QByteArray, QByteArray>>& entries)
{
    // The archive is built in two strands: out receives the entries themselves, while directory
    // collects the matching central records that have to follow them.
    QByteArray out, directory;
    // ZIP numbers are little-endian whatever the machine, so the bytes are written one by one, low
    // byte first.
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& b, quint32 v) {
        u16(b, quint16(v & 0xffff));
        u16(b, quint16(v >> 16));
    };
    for (const auto& [name, data] : entries) {
        // The checksum is taken over the uncompressed data, which for a stored entry is also what
        // lies in the archive.
        const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
        // Must be read before the local header is appended, since the central record points to the
        // header's first byte.
        const quint32 offset = quint32(out.size());
        // Written low byte first, this signature comes out as the bytes 50 4B 03 04, the familiar
        // "PK" start of a ZIP file.
        u32(out, 0x04034b50);
        // Version needed, flags, method, time and date. Method 0 means stored, and the constant
        // date, 1 January 1980 in DOS form (month 1 × 32 + day 1 = 0x21), keeps the output the
        // same for the same input.
        u16(out, 10), u16(out, 0), u16(out, 0), u16(out, 0), u16(out, 0x21);
        // The compressed and uncompressed sizes are equal because nothing is compressed.
        u32(out, crc), u32(out, quint32(data.size())), u32(out, quint32(data.size()));
        // The extra field has length 0, as OpenDocument requires for the media type entry.
        u16(out, quint16(name.size())), u16(out, 0);
        out += name + data;
        // The central record repeats the values of the local header; the two must agree, or
        // readers may reject the entry.
        u32(directory, 0x02014b50);
        u16(directory, 20), u16(directory, 10), u16(directory, 0), u16(directory, 0), u16(directory, 0),
            u16(directory, 0x21);
        u32(directory, crc), u32(directory, quint32(data.size())), u32(directory, quint32(data.size()));
        u16(directory, quint16(name.size())), u16(directory, 0), u16(directory, 0), u16(directory, 0),
            u16(directory, 0);
        // External attributes, then the position of the local header noted above.
        u32(directory, 0), u32(directory, offset);
        directory += name;
    }
    // Taken before the directory is appended, because the closing record gives the place where the
    // directory begins.
    const quint32 start = quint32(out.size());
    out += directory;
    u32(out, 0x06054b50);
    // The entry count is given twice, for this disk and for the whole archive. Its 16 bits limit
    // this form to 65535 entries.
    u16(out, 0), u16(out, 0), u16(out, quint16(entries.size())), u16(out, quint16(entries.size()));
    u32(out, quint32(directory.size())), u32(out, start), u16(out, 0);
    return out;
}

// The title becomes a heading and the body one paragraph. Both are escaped, since a bare & or <
// would make the XML malformed.
QByteArray odtText(const QString& title, const QString& body)
{
    // Names the document itself and content.xml; the media type entry and the manifest are not
    // listed in it.
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:text><text:h text:outline-level=\"1\">" +
        title.toHtmlEscaped().toUtf8() + "</text:h><text:p>" + body.toHtmlEscaped().toUtf8() +
        "</text:p></office:text></office:body></office:document-content>\n";
    // The order matters: after a 30-byte header and the 8 letters of its name, the media type
    // stands at byte 38, where programs look for it to recognise the format.
    return storedZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                      {"META-INF/manifest.xml", manifest},
                      {"content.xml", content}});
}

// A one-page PDF with a line of text (the standard Helvetica, so plain letters only).
QByteArray pdfText(const QByteArray& line)
{
    // The line goes into a PDF string as it is, so it must not contain a backslash or unbalanced
    // parentheses.
    const QByteArray stream = "BT /F1 14 Tf 72 760 Td (" + line + ") Tj ET";
    // An object's number is its position here plus one, and references such as "4 0 R" rely on
    // that. Inserting or moving an object means renumbering them.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The cross-reference table needs the byte position at which each object starts, so it is
        // noted before the object is appended.
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // Entry 0 is the head of the list of free objects, which makes 6 entries for 5 objects. Each
    // entry must be exactly 20 bytes long, hence the space before the line end.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // Readers start from the end of the file: startxref leads to the table, and the trailer's root
    // to object 1, the catalogue.
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    // The result is not looked at, because a folder that could not be made shows up as a failed
    // open below.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

}  // namespace

void fillDemoChronicle(db::Connection& c)
{
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM wydarzenia_parafii")).toInt() > 0)
        return;
    const int thisYear = QDate::currentDate().year();
    int id = c.selectValue(QStringLiteral("SELECT GEN_ID(g_wydarzenia_parafii, 0) FROM rdb$database")).toInt();
    SqlBatch rows(c, QStringLiteral("wydarzenia_parafii"),
                  {QStringLiteral("wp_id"), QStringLiteral("wp_tytul"), QStringLiteral("wp_dt"), QStringLiteral("wp_opis")});
    int n = 0;
    // Stops at last year, so no event can lie in the future.
    for (int year = thisYear - 20; year < thisYear; ++year)
        for (const Event& e : kEvents) {
            // Leaves each event out one year in three: 2022 has none from March, June and
            // December, 2023 none from May, August and November.
            if ((year + e.month) % 3 == 0)  // not every event every year
                continue;
            QString description = e.description ? QString::fromUtf8(e.description) : QString();
            if (!e.description) {
                // A long account: a few paragraphs, now and then more than a page.
                QStringList paragraphs;
                // Gives 2 to 6 paragraphs, or up to 26 when n is a multiple of 7. For 15 August
                // 2022, 2037 % 5 = 2 makes 4 paragraphs, or 14 in the long form.
                for (int p = 0; p < 2 + (year + e.day) % 5 * ((n % 7 == 0) ? 6 : 1); ++p)
                    paragraphs << QString::fromUtf8(kParagraph);
                description = paragraphs.join(QStringLiteral("\n\n"));
            }
            rows.add({++id, QString::fromUtf8(e.title), QDate(year, e.month, e.day), description});
            ++n;
        }
    rows.flush();
    // The keys were counted here, so the generator has to be moved past them before anything else
    // adds an event.
    c.execute(QStringLiteral("SET GENERATOR g_wydarzenia_parafii TO %1").arg(id));
}

void fillDemoRoutes(db::Connection& c)
{
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM trasy_koledowe")).toInt() > 0)
        return;
    const QVariant kind = c.selectValue(QStringLiteral(
        "SELECT FIRST 1 rnl_id FROM rodzaje_numeracji_lo WHERE rnl_f_aktualny = 1 ORDER BY rnl_lp"));
    // Every stretch has to name a kind of numbering, so without an active one no routes are made.
    if (kind.isNull())
        return;
    constexpr int kStreetsPerRoute = 4;
    // route numbers the routes of this run from 1 for the notes and the order, while stretch and
    // routeKey continue the stored keys.
    int route = 0, stretch = c.selectValue(QStringLiteral("SELECT GEN_ID(g_odcinki_tras_koled, 0) FROM rdb$database")).toInt();
    int routeKey = c.selectValue(QStringLiteral("SELECT GEN_ID(g_trasy_koledowe, 0) FROM rdb$database")).toInt();
    for (const QVariantList& locality : c.selectRows(QStringLiteral(
             "SELECT mprf_id, mprf_nazwa FROM miejscowosci_parafii WHERE mprf_f_aktualny = 1 ORDER BY mprf_lp"))) {
        const QList<QVariantList> streets = c.selectRows(
            QStringLiteral("SELECT ump_id FROM ulice_miejscow_paraf WHERE ump_mprf_id = :m AND ump_f_aktualny = 1 "
                           "ORDER BY ump_lp"),
            {{QStringLiteral("m"), locality[0]}});
        // Rounds up, with at least one route: no streets or 4 give 1, 5 give 2, 9 give 3.
        const int routes = std::max<int>(1, int((streets.size() + kStreetsPerRoute - 1) / kStreetsPerRoute));
        for (int r = 0; r < routes; ++r) {
            ++route;
            ++routeKey;
            // Written before its stretches, which refer to it. The name counts within the locality
            // and the note across the parish: after a locality with three routes, the next one's
            // first route is named 1 but noted as number 4.
            c.execute(QStringLiteral("INSERT INTO trasy_koledowe (trk_id, trk_nazwa, trk_notes, trk_lp) "
                                     "VALUES (:id, :n, :o, :lp)"),
                      {{QStringLiteral("id"), routeKey},
                       {QStringLiteral("n"), QStringLiteral("%1 %2").arg(locality[1].toString()).arg(r + 1)},
                       {QStringLiteral("o"), QStringLiteral("Trasa nr %1 w miejscowości %2.").arg(route).arg(locality[1].toString())},
                       {QStringLiteral("lp"), route * 10}});
            // Captures by reference, so it uses the current route's key and moves the shared
            // stretch counter on.
            auto addStretch = [&](const QVariant& street, const QString& range) {
                c.execute(QStringLiteral("INSERT INTO odcinki_tras_koled (otk_id, otk_trk_id, otk_mprf_id, otk_ump_id, "
                                         "otk_rnl_id, otk_zakres_nr) VALUES (:id, :r, :m, :u, :k, :z)"),
                          {{QStringLiteral("id"), ++stretch},
                           {QStringLiteral("r"), routeKey},
                           {QStringLiteral("m"), locality[0]},
                           {QStringLiteral("u"), street},
                           {QStringLiteral("k"), kind},
                           {QStringLiteral("z"), range}});
            };
            // The street stays null here, and the loop below then has nothing to go through.
            if (streets.isEmpty())
                addStretch(QVariant(), QStringLiteral("wszystkie numery"));
            // Route r takes streets 4r to 4r + 3, and the last one what remains: with 9 streets,
            // the third route has only index 8. Indexes 2, 5, 8 and so on get a limited range of
            // house numbers.
            for (int s = r * kStreetsPerRoute; s < streets.size() && s < (r + 1) * kStreetsPerRoute; ++s)
                addStretch(streets[s][0], s % 3 == 2 ? QStringLiteral("1–40") : QStringLiteral("wszystkie numery"));
        }
    }
    c.execute(QStringLiteral("SET GENERATOR g_trasy_koledowe TO %1").arg(routeKey));
    c.execute(QStringLiteral("SET GENERATOR g_odcinki_tras_koled TO %1").arg(stretch));
}

QString fillDemoTemplates(db::Connection& c, const QString& folder)
{
    const QDir dir(folder);
    QString done;
    // Only subfolders count; loose files in the folder do not prevent the samples from being made.
    if (dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) {
        struct Template {
            const char* path;
            const char* title;
        };
        // The PDF titles are written without Polish letters because pdfText passes the bytes on
        // unchanged to a standard font.
        const Template templates[] = {
            {"Chrzest/Zgłoszenie chrztu.odt", "Zgłoszenie chrztu dziecka"},
            {"Chrzest/Zaświadczenie dla chrzestnego.odt", "Zaświadczenie dla rodzica chrzestnego"},
            {"Chrzest/Formularze/Zgoda na chrzest poza parafią.odt", "Zgoda na chrzest poza parafią"},
            {"Małżeństwo/Protokół przedślubny.odt", "Protokół rozmowy kanoniczno-duszpasterskiej"},
            {"Małżeństwo/Licencja.pdf", "Licencja na zawarcie malzenstwa"},
            {"Małżeństwo/Zapowiedzi.odt", "Prośba o wygłoszenie zapowiedzi"},
            {"Pogrzeb/Zgłoszenie pogrzebu.odt", "Zgłoszenie pogrzebu"},
            {"Pogrzeb/Karta zgonu.pdf", "Karta zgonu - wzor"},
            {"Korespondencja/Pismo do kurii.odt", "Pismo do Kurii"},
            {"Korespondencja/Podziękowanie.odt", "Podziękowanie"},
            {"Korespondencja/Ogłoszenia/Ogłoszenia parafialne.pdf", "Ogloszenia parafialne"},
        };
        for (const Template& t : templates) {
            const QString path = dir.filePath(QString::fromUtf8(t.path));
            // The extension chooses the writer, so a new template must end in lower-case ".pdf" to
            // become a PDF.
            const QByteArray data = path.endsWith(QLatin1String(".pdf"))
                                        ? pdfText(t.title)
                                        : odtText(QString::fromUtf8(t.title), QStringLiteral("Treść wzoru dokumentu."));
            // The first file that fails ends the whole call, before the catalogue is touched.
            if (!writeFile(path, data))
                throw std::runtime_error(QStringLiteral("Nie można zapisać pliku %1").arg(path).toStdString());
        }
        done = QStringLiteral("Utworzono przykładowe wzory dokumentów: %1\n").arg(folder);
    }
    // Does not depend on the step above, so a folder that already had its own templates is
    // catalogued too.
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM kategorie_wzorow_dok")).toInt() == 0) {
        const TTemplateScan scan = ScanTemplateFolder(folder, folder);
        // Checked before anything is written, so a folder that cannot be stored leaves the
        // catalogue empty.
        if (!scan.isStorable())
            throw std::runtime_error(scan.problemMessage().toStdString());
        WriteTemplateCatalogue(c, scan);
        done += QStringLiteral("Wczytano katalog wzorów dokumentów: %1 dokumentów\n").arg(scan.documentCount());
    }
    // Holds one line for each step carried out, and is empty when neither was needed.
    return done;
}

}  // namespace olvex::dbtools
