// Every print whose rows grow with their text holds a long text whole: on a demo parish one
// row of each is given a text longer than its cell's line, the print is made by its name as
// the command line makes it, and every word of the text is read back from the PDF in order.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <memory>

#include "app/startup.h"
#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "demodata.h"
#include "printing/printdlg.h"
#include "report/pdftext.h"
#include "report/textmetrics.h"
#include "support/qtenvironment.h"
#include "support/tempdatabase.h"

// Lets gtest show a QString as readable text in a failed comparison. It stands in the global
// namespace because QString does, and that is where gtest's lookup by argument type finds it.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace olvex::test {

namespace {

// One database serves the whole suite, and what a case changes in it stays there for the cases
// after it.
class GrowingRowsTest : public ::testing::Test {
protected:
    // The demo data comes first, then the connection the prints work on, then the registration
    // without which CreatePrintForm would know none of the names.
    static void SetUpTestSuite()
    {
        database = std::make_unique<TempDatabase>();
        dbtools::fillDemoData(database->connection(), 1);
        SetMainConnection(&database->connection());
        RegisterSubsystemForms();
    }
    // The main connection is cleared before the database that owns it is destroyed, so no pointer
    // to a dead connection remains.
    static void TearDownTestSuite()
    {
        SetMainConnection(nullptr);
        database.reset();
    }
    static db::Connection& connection() { return database->connection(); }
    static QVariant value(const QString& sql) { return connection().selectValue(sql); }

    // A pointer, so that the database can be closed in TearDownTestSuite and not only when static
    // objects are destroyed.
    static inline std::unique_ptr<TempDatabase> database;
};

// Where the lines of the prepared text starting with the word stand: its cell's width and
// the height its lines take; empty when no text starts so.
struct Found {
    // Pages count from 0, so -1 stands for a text that was not found.
    int page = -1;
    QRectF box;
};
// Takes the first match in page order and looks only at the first line of each item, so a word in
// the middle of a text does not count.
Found findText(const report::PreparedReport& prepared, const QString& firstWord)
{
    for (int p = 0; p < prepared.pageCount(); ++p)
        for (const report::PreparedItem& item : prepared.pages[p].items)
            if (item.kind == report::PreparedItem::Kind::Text && item.lines.value(0).startsWith(firstWord)) {
                // Measured from the lines and not from the item's rectangle, because a cell may be
                // taller than the text it holds. Three lines of 4 mm give 12 mm.
                const double height = item.lines.size() * report::Face(prepared.fonts.at(item.font)).lineHeight;
                // The lines start below the top edge of the cell by the text padding, so the box
                // is moved down by the same amount.
                return {p, QRectF(item.rect.left(), item.rect.top() + report::kTextPadY, item.rect.width(), height)};
            }
    return {};
}

// What crowds the text's lines: another text or a rule drawn across them.
QStringList crowding(const report::PreparedReport& prepared, int page, const QRectF& box, const QString& firstWord)
{
    constexpr double kTouch = 0.2;  // mm: cells side by side share their edges
    // Shrinking the box on all sides keeps mere contact from counting: lines from 100 to 112 mm
    // are tested as 100.2 to 111.8, so a neighbour that ends at 100 does not intersect.
    const QRectF inner = box.adjusted(kTouch, kTouch, -kTouch, -kTouch);
    QStringList found;
    for (const report::PreparedItem& item : prepared.pages[page].items) {
        // Leaves out the text itself, recognised by its first word. The whole rectangle serves as
        // a quick first test before the narrower one on the drawn lines.
        if (item.kind == report::PreparedItem::Kind::Text && !item.lines.isEmpty() &&
            !item.lines.value(0).startsWith(firstWord) && item.rect.intersects(inner)) {
            // Only what it draws counts: its lines, not the rest of its cell.
            const double height = item.lines.size() * report::Face(prepared.fonts.at(item.font)).lineHeight + report::kTextPadY;
            // The lower of the two heights is used, so neither empty space in the cell nor lines
            // beyond its lower edge are counted.
            if (QRectF(item.rect.left(), item.rect.top(), item.rect.width(), std::min(height, item.rect.height())).intersects(inner))
                found << item.lines.join(u' ');
        }
        // A height below 0.2 mm picks out horizontal rules; upright ones between columns are
        // passed over. The rule has to lie strictly inside the shrunken box, so one that closes
        // the row at its edge is allowed.
        if (item.kind == report::PreparedItem::Kind::Line && item.rect.height() < kTouch &&
            item.rect.top() > inner.top() && item.rect.top() < inner.bottom() && item.rect.right() > inner.left() &&
            item.rect.left() < inner.right())
            found << QStringLiteral("a rule at %1 mm").arg(item.rect.top());
    }
    return found;
}

// The words of a text, each to be found after the one before it; a double surname may part
// after its hyphen.
QStringList words(const QString& text)
{
    // The second alternative matches the empty place after a hyphen and so keeps the hyphen with
    // the first part: "Wiśniewska-Kowalczyk Maksymilianna" gives "Wiśniewska-", "Kowalczyk" and
    // "Maksymilianna".
    return text.split(QRegularExpression(QStringLiteral("\\s+|(?<=-)")), Qt::SkipEmptyParts);
}

// Each case changes one row in the database, exports the print and looks for the words in the PDF,
// then lays the same print out again to check positions. Nothing is put back between the cases, so
// their order is part of the test.
TEST_F(GrowingRowsTest, EveryGrowingRowHoldsItsLongTextWhole)
{
    // Closes with words that mark its end, so a text cut in its last line is noticed as well as
    // one cut earlier.
    const QString intention = QStringLiteral(
        "Za śp. Annę i Józefa Kowalskich w rocznicę śmierci, za zmarłych z rodzin Nowaków i Wiśniewskich oraz "
        "o zdrowie i błogosławieństwo Boże dla całej rodziny zamawiającej, ostatnie słowo intencji");
    const QString topic = QStringLiteral(
        "Sakrament pokuty i pojednania: rachunek sumienia, żal za grzechy, mocne postanowienie poprawy, ostatnie słowo");
    const QString title = QStringLiteral("Poświęcenie odnowionego ołtarza i organów w kościele parafialnym");
    // A participant of each group kind, the first of its group's list.
    const auto longNames = [](int kind) {
        // The EXISTS part passes over groups without participants, for which there would be no row
        // to lengthen. If no group fits, toInt gives 0 and the UPDATE below then matches nobody.
        const int group = value(QStringLiteral("SELECT FIRST 1 gk_id FROM grupy_katechetyczne g WHERE gk_rktch_id = %1 "
                                               "AND EXISTS (SELECT 1 FROM uczestnictwa_osob_gk WHERE uogk_gk_id = g.gk_id) "
                                               "ORDER BY gk_id")
                                    .arg(kind))
                              .toInt();
        const int person = value(QStringLiteral("SELECT FIRST 1 uogk_o_id FROM uczestnictwa_osob_gk WHERE uogk_gk_id = %1 "
                                                "ORDER BY uogk_id")
                                     .arg(group))
                               .toInt();
        connection().execute(QStringLiteral("UPDATE osoby SET o_nazwisko = 'Wiśniewska-Kowalczyk', "
                                            "o_imie1 = 'Maksymilianna', o_imie2 = 'Bartłomiejówna' WHERE o_id = %1")
                                 .arg(person));
        // The caller needs the group, not the person, as the key of the print.
        return group;
    };
    // The person of the first entry of a register given long names; its date for the range.
    const auto longNamed = [](const QString& table, const QString& person, const QString& date) {
        // Table and column names cannot be bound as parameters, so they are put in with arg; they
        // come from literals in this test. The earliest entry with both columns filled is taken,
        // and value(0) gives an empty list when there is none.
        const QVariantList entry =
            connection()
                .selectRows(QStringLiteral("SELECT FIRST 1 %2, %3 FROM %1 WHERE %2 IS NOT NULL AND %3 IS NOT NULL ORDER BY %3")
                                .arg(table, person, date))
                .value(0);
        connection().execute(QStringLiteral("UPDATE osoby SET o_nazwisko = 'Wiśniewska-Kowalczyk', "
                                            "o_imie1 = 'Maksymilianna', o_imie2 = 'Bartłomiejówna' WHERE o_id = :id"),
                             {{QStringLiteral("id"), entry.value(0)}});
        // Returned so that the caller can narrow the print to the very entry that was changed.
        return entry.value(1).toDate();
    };
    const QString names = QStringLiteral("Wiśniewska-Kowalczyk Maksymilianna Bartłomiejówna");
    const QString namesFirst = QStringLiteral("Maksymilianna Bartłomiejówna Wiśniewska-Kowalczyk");  // the yearbooks'
    QStringList noteLines;
    // The number gives each line a first word of its own, so the failure message names the line
    // where the text broke off, for example "Notatka37".
    for (int l = 1; l <= 62; ++l)
        noteLines << QStringLiteral("Notatka%1 o rodzinie i jej sprawach").arg(l);
    const QString note = noteLines.join(u'\n');
    struct Case {
        const char* print;
        QString text;
        // Gives one row the text and the print its parameters.
        std::function<void(TbcPrintDlg&)> prepare;
    };
    // The lambdas run in the loop below, not while the table is built, so each change is made just
    // before its own print. They capture local variables by reference and must not outlive this
    // function.
    const Case cases[] = {
        {"TprtKarteczkiInfo", intention,
         [&](TbcPrintDlg& print) {
             const QVariantList row = connection()
                                          .selectRows(QStringLiteral("SELECT FIRST 1 int_id, int_dt_odprawienia FROM intencje "
                                                                     "ORDER BY int_dt_odprawienia, int_id"))
                                          .value(0);
             connection().execute(QStringLiteral("UPDATE intencje SET int_tresc = :t WHERE int_id = :id"),
                                  {{QStringLiteral("t"), intention}, {QStringLiteral("id"), row.value(0)}});
             // One day serves as both ends of the range: it still includes the changed row and
             // leaves out the other days.
             const QDate day = row.value(1).toDateTime().date();
             print.SetDateRange(day, day);
         }},
        {"TprtGrpKtchIkOcenyFrekw", QStringLiteral("Wiśniewska-Kowalczyk Maksymilianna Bartłomiejówna"),
         [&](TbcPrintDlg& print) { print.SetKey(longNames(101)); }},
        {"TprtGrpKtchBieOcenyFrekw", QStringLiteral("Wiśniewska-Kowalczyk Maksymilianna Bartłomiejówna"),
         [&](TbcPrintDlg& print) { print.SetKey(longNames(100)); }},
        {"TprtGrpKtchIkListaUczestnikow",
         QStringLiteral("Wiśniewska-Kowalczyk Maksymilianna Bartłomiejówna"),
         [&](TbcPrintDlg& print) { print.SetKey(longNames(101)); }},
        {"TprtWybWydKroniki", title,
         [&](TbcPrintDlg& print) {
             const QVariant event = value(QStringLiteral("SELECT FIRST 1 wp_id FROM wydarzenia_parafii ORDER BY wp_id"));
             connection().execute(QStringLiteral("UPDATE wydarzenia_parafii SET wp_tytul = :t WHERE wp_id = :id"),
                                  {{QStringLiteral("t"), title}, {QStringLiteral("id"), event}});
             print.SetKey(event);
         }},
        {"TprtSkrWykazAktChrztow", names,
         [&](TbcPrintDlg& print) {
             const QDate day = longNamed(QStringLiteral("chrzty"), QStringLiteral("ch_o_id"), QStringLiteral("ch_data"));
             print.SetDateRange(day, day);
         }},
        {"TprtWyciagZKsZm", names,
         [&](TbcPrintDlg& print) {
             const QDate day = longNamed(QStringLiteral("zgony"), QStringLiteral("zgn_o_id"), QStringLiteral("zgn_dt"));
             print.SetDateRange(day, day);
         }},
        {"TprtRocznikKsOch", namesFirst,
         [&](TbcPrintDlg& print) {
             // Here only the year of the entry matters, so the date is reduced to it.
             print.SetYear(longNamed(QStringLiteral("chrzty"), QStringLiteral("ch_o_id"), QStringLiteral("ch_data")).year());
             print.FillYearList();
         }},
        {"TprtRocznikKsZm", namesFirst,
         [&](TbcPrintDlg& print) {
             print.SetYear(longNamed(QStringLiteral("zgony"), QStringLiteral("zgn_o_id"), QStringLiteral("zgn_dt")).year());
             print.FillYearList();
         }},
        {"TprtOsoba", note,
         [&](TbcPrintDlg& print) {
             // The person is taken from chrzty, so the one whose o_uwagi is filled also has an
             // entry there.
             const QVariant person = value(QStringLiteral("SELECT FIRST 1 ch_o_id FROM chrzty WHERE ch_o_id IS NOT NULL ORDER BY ch_id"));
             connection().execute(QStringLiteral("UPDATE osoby SET o_uwagi = :t WHERE o_id = :id"),
                                  {{QStringLiteral("t"), note}, {QStringLiteral("id"), person}});
             print.SetKey(person);
         }},
        {"TprtGrpKtchIkLstLekcji", topic,
         [&](TbcPrintDlg& print) {
             // Both ids are read at once: the first finds the row to change, the second is its
             // group.
             const QVariantList lesson =
                 connection()
                     .selectRows(QStringLiteral("SELECT FIRST 1 lek_id, lek_gk_id FROM lekcje JOIN grupy_katechetyczne "
                                                "ON gk_id = lek_gk_id WHERE gk_rktch_id = 101 ORDER BY lek_dt_rozp, lek_id"))
                     .value(0);
             connection().execute(QStringLiteral("UPDATE lekcje SET lek_temat = :t WHERE lek_id = :id"),
                                  {{QStringLiteral("t"), topic}, {QStringLiteral("id"), lesson.value(0)}});
             // The print is keyed by the group, so lek_gk_id goes in and not the id of the changed
             // row.
             print.SetKey(lesson.value(1));
         }},
        {"TprtGrpKtchBieLstLekcji", topic,
         [&](TbcPrintDlg& print) {
             const QVariantList lesson =
                 connection()
                     .selectRows(QStringLiteral("SELECT FIRST 1 lek_id, lek_gk_id FROM lekcje JOIN grupy_katechetyczne "
                                                "ON gk_id = lek_gk_id WHERE gk_rktch_id = 100 ORDER BY lek_dt_rozp, lek_id"))
                     .value(0);
             connection().execute(QStringLiteral("UPDATE lekcje SET lek_temat = :t WHERE lek_id = :id"),
                                  {{QStringLiteral("t"), topic}, {QStringLiteral("id"), lesson.value(0)}});
             print.SetKey(lesson.value(1));
         }},
    };
    const QString folder = database->folder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.print);
        const std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QString::fromLatin1(c.print)));
        ASSERT_NE(print, nullptr);
        // Has to come before the export, which reads the changed row and the parameters set here.
        c.prepare(*print);
        const QString file = QDir(folder).filePath(QString::fromLatin1(c.print) + QStringLiteral(".pdf"));
        // A file left under this name could otherwise be read below in place of the new one.
        QFile::remove(file);
        QString error;
        ASSERT_EQ(print->ExportPdf(file, &error), TbcPrint::TExportResult::Saved) << error.toStdString();
        const QString keep = qEnvironmentVariable("OLVEX_REPORT_OUTPUT");
        // Copies are kept only when the variable names a folder. QFile::copy does not overwrite,
        // so an older copy is removed first.
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::remove(QDir(keep).filePath(QFileInfo(file).fileName()));
            QFile::copy(file, QDir(keep).filePath(QFileInfo(file).fileName()));
        }
        const PdfText pdf = ReadPdf(file);
        // Stops here with the reader's error if no page came back, before the search for words
        // could report a misleading first word.
        ASSERT_GT(pdf.pageCount(), 0) << pdf.error.toStdString();
        QString missing;
        // On failure InOrder leaves the first word it could not find in missing, which tells where
        // the text was cut.
        EXPECT_TRUE(InOrder(pdf.all(), words(c.text), &missing))
            << "cut before \"" << missing.toStdString() << "\"\n" << pdf.all().toStdString();
        // Nothing drawn over its lines on the page as laid out.
        print->PrepareData();
        // The PDF gives back words, while the places of cells and rules are known from the
        // prepared report. It is therefore built once more from the same print, after PrepareData
        // has run.
        const std::shared_ptr<report::PreparedReport> prepared = print->PrepareReport();
        // For a double surname this is only the part up to the hyphen, "Wiśniewska-", so the cell
        // is found whether or not its first line breaks there.
        const QString first = words(c.text).first();
        const Found found = findText(*prepared, first);
        // Fatal because crowding uses the page as an index, and -1 would reach outside the list.
        ASSERT_GE(found.page, 0);
        // Comparing with an empty list, and not just testing for emptiness, makes a failure print
        // the texts and rules that are in the way.
        EXPECT_EQ(crowding(*prepared, found.page, found.box, first), QStringList());
        // A heading over the text stands on the page where the text starts.
        if (c.text == note) {
            // The shorter word also matches the note's own "Notatka1", so the result is whichever
            // comes first in the report. A heading on page 0 with the note starting on page 1
            // fails the comparison.
            const Found heading = findText(*prepared, QStringLiteral("Notatka"));
            EXPECT_EQ(heading.page, found.page) << "the heading \"Notatka\" left alone";
        }
    }
}

}  // namespace

}  // namespace olvex::test
