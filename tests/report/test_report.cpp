// The report engine and the print windows over a real register table: prints are saved as
// PDF (through the preview's own action, the print dialog or the command line) and read
// back with pdftotext.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <unistd.h>

#include "../dataset/fixture.h"
#include "core/dataset/dataset.h"
#include "report/textmetrics.h"
#include "core/text/decimal.h"
#include "core/text/hashstring.h"
#include "printing/printdlg.h"
#include "forms/testing/modalscript.h"
#include "forms/testing/recordingpresenter.h"
#include "pdftext.h"
#include "report/layout.h"
#include "report/parishheading.h"
#include "printing/preview.h"
#include "report/render.h"
#include "support/programs.h"
#include "testprints.h"
#include "support/qtenvironment.h"

using namespace olvex;
using namespace olvex::test;

namespace {

// The text of every page of a prepared report, a line each.
QString AllText(const report::PreparedReport& prepared)
{
    // Each page's text is closed with a line break, the last one too. Tests can therefore look for
    // "Akt 2024/1\n" and be sure of a whole line: the break keeps 2024/1 from matching 2024/10,
    // even for the last line of a page.
    QString all;
    for (int p = 0; p < prepared.pageCount(); ++p)
        all += prepared.pageText(p) + u'\n';
    return all;
}

// The first page showing text, or -1.
int PageOf(const report::PreparedReport& prepared, const QString& text)
{
    // The match is a plain substring and the lowest page wins, so a text that is also the start of
    // others, such as linia1 in linia10, gives the earliest page of them all. A text found nowhere
    // gives -1, which no expected page number equals.
    for (int p = 0; p < prepared.pageCount(); ++p)
        if (prepared.pageText(p).contains(text))
            return p;
    // Pages count from 0 here, while the printed "Strona 1 z 1" counts from 1.
    return -1;
}

// One row of t_akty as the tests write it. It is filled by position, {id, rok, lp, nazwisko,
// imiona, data, dt, kwota, uwagi}, so a change in the order of the fields silently shifts the
// values in the calls that list them. Only what add() binds reaches the table.
struct Act {
    int id;
    // The year is stored as given and is not derived from data. A test that selects by year
    // depends on this field, one that selects by a date range on data or dt.
    int rok;
    int lp;
    QString nazwisko;
    QString imiona;
    // An invalid date, written {} in the calls, is stored as NULL. The same holds for dt below.
    QDate data;
    QDateTime dt;
    // In zloty with a fraction, so 12345.5 is printed as 12 345,50. Zero is stored as 0, not as
    // NULL.
    double kwota = 0;
    // An empty text is stored as NULL, so the tests do not tell an empty note from a missing one.
    QString uwagi;
};

// The usual path of a test: add() or addYear() writes rows, form() makes a print window, the
// window gets its range, year or key, and then it either exports a PDF directly or opens a dialog
// that a step queued in modal answers. The result is read back with ReadPdf. The database is
// shared by the whole suite; the folder, the recorded messages and the dialog script are new for
// each test.
class ReportTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the table is created a single time and
    // SetUp only has to empty it. The prints must be registered before form() can make one by its
    // name.
    static void SetUpTestSuite()
    {
        db = std::make_unique<DatasetDb>();
        db->connection().execute(QString::fromLatin1(kActsTable));
        RegisterTestPrints();
        report::SetParishHeadingProvider(TestParishHeading);
    }
    // The provider is global to the process. It is taken away again so that tests of another suite
    // run afterwards, such as ReportTemplateTest, do not print the test parish's heading.
    static void TearDownTestSuite()
    {
        report::SetParishHeadingProvider({});
        // The database is closed here and not when static objects are destroyed at the end of the
        // program, where the order against other static objects is hard to control.
        db.reset();
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test's body, so no test goes on to
        // write files into a folder that was not created.
        ASSERT_TRUE(dir.isValid());
        // The rows of the test before are still in the shared table. Without this, totals such as
        // "Razem aktów chrztu: 3" would depend on which tests ran earlier.
        db->connection().execute(QStringLiteral("DELETE FROM t_akty"));
    }

    // With OLVEX_REPORT_OUTPUT set, the PDF files of each test are kept there to be looked at.
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the temporary folder and
        // its files are still there to be copied. An unset variable and an empty one both mean
        // that nothing is kept.
        const QString keep = qEnvironmentVariable("OLVEX_REPORT_OUTPUT");
        if (keep.isEmpty())
            return;
        QDir().mkpath(keep);
        // The test's name goes in front of the file name because tests share names: dlugi.pdf is
        // written by two of them, and without the prefix the later copy would replace the earlier
        // one.
        const QString test = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // QDir::Files leaves out folders, so the folder that one test names folder.pdf is not
        // taken for a document.
        for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            const QString target = QDir(keep).filePath(test + u'-' + name);
            // QFile::copy does not overwrite, it fails when the target exists. The copy of an
            // earlier run is removed first, otherwise the old file would stay and be taken for the
            // new one.
            QFile::remove(target);
            QFile::copy(dir.filePath(name), target);
        }
    }

    static void add(const Act& a)
    {
        // The values are bound by name, so letters, blanks and quotes in them need no escaping. An
        // invalid QDate or QDateTime and an empty note are turned into a null QVariant here, which
        // the database stores as NULL.
        db->connection().execute(
            QStringLiteral("INSERT INTO t_akty (a_id, a_rok, a_lp, a_nazwisko, a_imiona, a_data, a_dt, a_kwota, a_uwagi) "
                           "VALUES (:a_id, :a_rok, :a_lp, :a_nazwisko, :a_imiona, :a_data, :a_dt, :a_kwota, :a_uwagi)"),
            {{QStringLiteral("a_id"), a.id},
             {QStringLiteral("a_rok"), a.rok},
             {QStringLiteral("a_lp"), a.lp},
             {QStringLiteral("a_nazwisko"), a.nazwisko},
             {QStringLiteral("a_imiona"), a.imiona},
             {QStringLiteral("a_data"), a.data.isValid() ? QVariant(a.data) : QVariant()},
             {QStringLiteral("a_dt"), a.dt.isValid() ? QVariant(a.dt) : QVariant()},
             {QStringLiteral("a_kwota"), a.kwota},
             {QStringLiteral("a_uwagi"), a.uwagi.isEmpty() ? QVariant() : QVariant(a.uwagi)}});
    }

    // n acts of one year, numbered from 1, one a day from 2 January.
    static void addYear(int rok, int n, int firstId = 1)
    {
        // The day wraps after 360 acts so that every date stays within the year: the 360th act
        // falls on 27 December, or 26 December in a leap year, and the 361st on 2 January again.
        // Numbers and ids go on rising, the amounts are 10, 20, 30 and so on. With n = 0 nothing
        // is added, which the stretched row test uses.
        for (int i = 0; i < n; ++i)
            add({firstId + i, rok, i + 1, QStringLiteral("Nowak"), QStringLiteral("Jan"), QDate(rok, 1, 2).addDays(i % 360),
                 QDateTime(QDate(rok, 1, 2).addDays(i % 360), QTime(10, 0)), 10.0 * (i + 1), QString()});
    }

    // Makes a registered print by its name and hands it over typed as T. T may also be a base
    // class of the window made, as when TprtTestWykazWpisu is asked for as TprtTestWykaz.
    template <typename T>
    static std::unique_ptr<T> form(const QString& name)
    {
        TbcPrintDlg* made = CreatePrintForm(name);
        auto* typed = dynamic_cast<T*>(made);
        // When the window is not a T, nobody else holds it, so it is deleted here and the result
        // is an empty pointer. The tests use the result without asking, so a wrong name stops the
        // test at once.
        if (!typed)
            delete made;
        return std::unique_ptr<T>(typed);
    }

    // The next preview is saved through its "save as PDF" action into file; the pages it
    // shows are kept in *shown.
    void savePreviewAs(const QString& file, std::shared_ptr<const report::PreparedReport>* shown = nullptr)
    {
        // Must be called before the click that opens the preview: the click blocks until the
        // dialog ends, and the step queued here is what answers it. The step runs after this
        // function has returned, so file and shown are captured by value; the variable that shown
        // points to must live until the click is over.
        modal.then([this, file, shown](QDialog& dialog) {
            // A cast to a reference throws std::bad_cast if another dialog comes up than the
            // preview, so the step cannot act on the wrong window.
            auto& preview = dynamic_cast<report::TReportPreview&>(dialog);
            if (shown)
                *shown = std::make_shared<report::PreparedReport>(preview.report());
            // The save action opens the file chooser as a second modal dialog inside the first.
            // Its answer has to be queued before trigger() is called below, since trigger()
            // returns only after the chooser has ended.
            modal.then([file](QDialog& chooser) {
                auto& files = dynamic_cast<QFileDialog&>(chooser);
                files.selectFile(file);
                return int(QDialog::Accepted);
            });
            preview.actSavePdf->trigger();
            // Closes the preview. The file has been written by then, because trigger() has already
            // come back from saving.
            return int(QDialog::Rejected);
        });
    }

    // Builds a path in the test's own folder and creates nothing.
    QString file(const QString& name) const { return dir.filePath(name); }

    // One database for all tests of the suite; what a test leaves in t_akty is deleted by the next
    // SetUp.
    static std::unique_ptr<DatasetDb> db;
    QTemporaryDir dir;
    RecordedMessages messages;
    // The queued answers to modal dialogs. seen() lists the dialogs that came up, in order, so a
    // test can also show that none did.
    ModalScript modal;
};

// A static data member that is not inline needs this one definition outside the class.
std::unique_ptr<DatasetDb> ReportTest::db;

// ---------------------------------------------------------------------------------------

TEST_F(ReportTest, EveryBandKindPrintsInItsPlace)
{
    // The rows sit on the edges of the range 1 January to 31 December 2024: act 3 falls on its
    // last day and must be printed, act 4 on the day before its first and must not. The amounts
    // 12345.5 and 0 are there for the thousands separator and for a printed zero, the names for
    // the Polish letters.
    add({1, 2024, 1, QStringLiteral("Żółkiewska"), QStringLiteral("Łucja Gęślą"), QDate(2024, 3, 5), {}, 12345.5, QStringLiteral("bliźnięta")});
    add({2, 2024, 2, QStringLiteral("Śliwiński"), QStringLiteral("Jędrzej"), QDate(2024, 4, 1), {}, 0, QString()});
    add({3, 2024, 3, QStringLiteral("Ćwik"), QStringLiteral("Źdźisław"), QDate(2024, 12, 31), {}, 7, QString()});
    add({4, 2023, 9, QStringLiteral("Poza Zakresem"), QStringLiteral("Adam"), QDate(2023, 12, 31), {}, 1, QString()});
    auto wykaz = form<TprtTestWykaz>(QStringLiteral("TprtTestWykaz"));
    wykaz->SetDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    savePreviewAs(file(QStringLiteral("wykaz.pdf")));
    // The click returns after both dialogs have been answered by the queued steps, so the PDF is
    // complete from here on.
    wykaz->btnShowPreview->click();

    // Exactly these two dialogs, the chooser after the preview. An extra question, for instance
    // about overwriting, would show up in this list.
    EXPECT_EQ(modal.seen(), (QStringList{QStringLiteral("TReportPreview"), QStringLiteral("dlgSavePdf")}));
    EXPECT_TRUE(messages.empty());
    const PdfText pdf = ReadPdf(file(QStringLiteral("wykaz.pdf")));
    // Stops the test before pages[0] is read from an empty list, which is what ReadPdf returns
    // when pdftotext fails; its error text is then shown.
    ASSERT_EQ(pdf.pageCount(), 1) << pdf.error.toStdString();
    QString missing;
    // Each text is searched for from the end of the one before it, so the list checks the order of
    // the bands from top to bottom and not just their presence. It works across a row too, because
    // pdftotext's layout mode keeps the cells of a row on one line.
    EXPECT_TRUE(InOrder(pdf.pages[0], {
                                          QStringLiteral("Wykaz próbny parafii Najświętszego Serca Pana Jezusa"),  // page header
                                          QStringLiteral("Parafia rzymskokatolicka"),                               // list header
                                          QStringLiteral("pw. Najświętszego Serca Pana Jezusa"),
                                          QStringLiteral("ul. Źródlana 5, 33-300 Nowy Sącz"),
                                          QStringLiteral("WCIĄG Z KSIĘGI TESTOWEJ"),  // title block
                                          QStringLiteral("ZA OKRES OD 01.01.2024 DO 31.12.2024"),
                                          QStringLiteral("Rok/nr aktu"),
                                          QStringLiteral("Nazwisko i imiona"),
                                          QStringLiteral("Uwagi"),
                                          QStringLiteral("2024/1"),  // rows, in number order
                                          QStringLiteral("Żółkiewska Łucja Gęślą"),
                                          QStringLiteral("2024-03-05"),
                                          QStringLiteral("bliźnięta"),
                                          QStringLiteral("2024/2"),
                                          QStringLiteral("Śliwiński Jędrzej"),
                                          QStringLiteral("2024/3"),
                                          QStringLiteral("Ćwik Źdźisław"),
                                          QStringLiteral("2024-12-31"),
                                          QStringLiteral("Razem aktów chrztu: 3"),  // summary
                                          QStringLiteral("Data wydruku: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                                          QStringLiteral("System: Olvex"),  // page footer
                                          QStringLiteral("Strona 1 z 1"),
                                      },
                        &missing))
        << missing.toStdString() << "\n"
        << pdf.pages[0].toStdString();
    // Amounts with two decimals and the thousands separated.
    EXPECT_TRUE(pdf.pages[0].contains(QRegularExpression(QStringLiteral("12[\\s\\x{00A0}]345,50")))) << pdf.pages[0].toStdString();
    // Of the three amounts printed, 12 345,50, 0,00 and 7,00, only the zero gives this text, so it
    // shows that a zero is printed and not left blank.
    EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("0,00")));
    EXPECT_FALSE(pdf.all().contains(QStringLiteral("Poza Zakresem")));
    EXPECT_FALSE(wykaz->qryMain->isActive()) << "the query is closed after the preview";
}

// A PDF is written beside and renamed when whole: an older PDF is replaced, the new file is
// private to the owner and the group; a folder or another kind of file is refused.
TEST_F(ReportTest, PdfReplacesOnlyAPdfAndIsPrivate)
{
    addYear(2024, 3);
    auto wykaz = form<TprtTestWykaz>(QStringLiteral("TprtTestWykaz"));
    wykaz->SetDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    const QString pdf = file(QStringLiteral("stary.pdf"));
    {
        // The older file begins with the %PDF- mark by which a PDF is known, though it has nothing
        // valid after it. That is enough for it to be replaced. The inner block closes the file
        // before the export writes to the same path.
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("%PDF-1.4\nstary\n");
    }
    ASSERT_EQ(wykaz->ExportPdf(pdf), TbcPrint::TExportResult::Saved);
    EXPECT_TRUE(ReadPdf(pdf).all().contains(QStringLiteral("Wykaz próbny parafii")));
    // Three bits must be off: reading and writing for others and writing for the group. Reading by
    // the group may be on.
    EXPECT_EQ(QFileInfo(pdf).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::WriteGroup), 0);
    // The file being written carries the ending .part until it is renamed. If it were still here,
    // the rename would not have taken place.
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".part")));

    // A file with content that is not a PDF. It is read again at the end of the test, because a
    // refusal that came after the file had been emptied would still report Failed.
    const QString csv = file(QStringLiteral("lista.csv"));
    {
        QFile other(csv);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("Nazwisko;Imię\r\n");
    }
    // A folder whose name ends in .pdf, so the name alone does not let a path through.
    QDir().mkpath(file(QStringLiteral("folder.pdf")));
    // Three different grounds for refusal: a file of another kind, a folder, and a name with
    // another ending where nothing exists yet. The last one must not be created either, which is
    // checked at the end.
    for (const QString& path : {csv, file(QStringLiteral("folder.pdf")), file(QStringLiteral("kopia.fdb"))}) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        EXPECT_EQ(wykaz->ExportPdf(path, &error), TbcPrint::TExportResult::Failed);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Nie można zapisać pliku"))) << error.toStdString();
    }
    QFile kept(csv);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Compared byte for byte, including the line end.
    EXPECT_EQ(kept.readAll(), QByteArray("Nazwisko;Imię\r\n"));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("kopia.fdb"))));
}

TEST_F(ReportTest, EveryPageHasItsHeaderAndFooterAndTheRowsRunOn)
{
    // Eighty one-line rows need more than one page, which the next assertion requires. On a single
    // page the first and the last page would be the same and the checks below would prove little.
    addYear(2024, 80);
    auto wykaz = form<TprtTestWykaz>(QStringLiteral("TprtTestWykaz"));
    wykaz->SetDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_EQ(wykaz->ExportPdf(file(QStringLiteral("dlugi.pdf"))), TbcPrint::TExportResult::Saved);

    const PdfText pdf = ReadPdf(file(QStringLiteral("dlugi.pdf")));
    const int n = pdf.pageCount();
    ASSERT_GE(n, 2) << pdf.error.toStdString();
    for (int p = 0; p < n; ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(pdf.pages[p].contains(QStringLiteral("Wykaz próbny parafii")));
        EXPECT_TRUE(pdf.pages[p].contains(QStringLiteral("Strona %1 z %2").arg(p + 1).arg(n)));
        EXPECT_TRUE(pdf.pages[p].contains(QStringLiteral("System: Olvex")));
        // The comparison with p == 0 works both ways: the list header must be on the first page
        // and must be missing from all the others. The next two checks are built alike, the
        // summary with the last page.
        EXPECT_EQ(pdf.pages[p].contains(QStringLiteral("Parafia rzymskokatolicka")), p == 0) << "the list header is printed once";
        EXPECT_EQ(pdf.pages[p].contains(QStringLiteral("WCIĄG Z KSIĘGI TESTOWEJ")), p == 0) << "the title block is printed once";
        EXPECT_EQ(pdf.pages[p].contains(QStringLiteral("Razem aktów chrztu:")), p == n - 1) << "the summary follows the last row";
    }
    // The blank after the number closes it: without it 2024/1 would also be found in 2024/10, and
    // a lost row could go unnoticed. The search runs over all pages joined together, so it also
    // shows that no row is lost or repeated out of order at a page break.
    QStringList rows;
    for (int lp = 1; lp <= 80; ++lp)
        rows << QStringLiteral("2024/%1 ").arg(lp);
    QString missing;
    EXPECT_TRUE(InOrder(pdf.all(), rows, &missing)) << missing.toStdString();
    EXPECT_TRUE(pdf.pages[n - 1].contains(QStringLiteral("Razem aktów chrztu: 80")));
}

// A stretched row is never cut by a page break, unless it is taller than a page.
TEST_F(ReportTest, StretchedRowsMoveWholeToTheNextPage)
{
    // Each case puts rowsBefore short rows, one long row and one more short row into the table.
    // fitsOnAPage chooses which rule applies: the row stays whole, or it is cut because no page
    // could hold it.
    struct Case {
        const char* name;
        int rowsBefore;  // one-line rows ahead of the long one
        int words;       // words in the long row's notes column
        bool fitsOnAPage;
    };
    // The first case fills the page so far that the long row does not fit below; the second gives
    // the same row a whole page; the third makes it longer than a page after a few short rows.
    const Case cases[] = {
        {"a long row at the foot of a full page", 38, 90, true},
        {"a long row on a fresh page", 0, 90, true},
        {"a row taller than a page", 5, 700, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp empties the table once for each test, not for each case, so the loop has to do it
        // itself.
        db->connection().execute(QStringLiteral("DELETE FROM t_akty"));
        addYear(2024, c.rowsBefore);
        QStringList words;
        // The numbers are padded to three digits, ś001 to ś700, so no word is the beginning of
        // another and each search finds just its own word.
        for (int w = 1; w <= c.words; ++w)
            words << QStringLiteral("ś%1").arg(w, 3, 10, QLatin1Char('0'));
        // Number 500 and 1 June put this row behind the short ones by number and by date: those
        // end with number 38 on 8 February. The ids from 1000 keep away from the ones addYear
        // gives out.
        add({1000, 2024, 500, QStringLiteral("Długi"), QStringLiteral("Wpis"), QDate(2024, 6, 1), {}, 0, words.join(u' ')});
        add({1001, 2024, 501, QStringLiteral("Następny"), QStringLiteral("Wpis"), QDate(2024, 6, 2), {}, 0, QString()});
        auto wykaz = form<TprtTestWykaz>(QStringLiteral("TprtTestWykaz"));
        wykaz->SetDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
        ASSERT_EQ(wykaz->ExportPdf(file(QStringLiteral("dlugi.pdf"))), TbcPrint::TExportResult::Saved);
        const PdfText pdf = ReadPdf(file(QStringLiteral("dlugi.pdf")));

        QString missing;
        EXPECT_TRUE(InOrder(pdf.all(), words, &missing)) << "every word, in order: " << missing.toStdString();
        // The pages of the first and the last word are the pages where the long row begins and
        // ends.
        const int first = pdf.pageOf(words.first());
        const int last = pdf.pageOf(words.last());
        EXPECT_EQ(pdf.pageOf(QStringLiteral("2024/500")), first) << "the row's cells start together";
        if (c.fitsOnAPage) {
            EXPECT_EQ(first, last) << "the row is on one page";
            // With no rows before it the long row has no page to move on from, so the comparison
            // is left out.
            if (c.rowsBefore > 0) {
                // The last short row stands on the page that was too full, and the long one must
                // be on the very next page.
                EXPECT_EQ(first, pdf.pageOf(QStringLiteral("2024/%1 ").arg(c.rowsBefore)) + 1)
                    << "it moved on from the page it did not fit";
            }
        } else {
            EXPECT_GT(last, first) << "the row is cut between its lines";
            // A row that fits on no page gains nothing from moving, so it begins on the page of
            // the last short row, the fifth one here.
            EXPECT_EQ(first, pdf.pageOf(QStringLiteral("2024/%1 ").arg(c.rowsBefore))) << "and starts where it comes";
        }
        // The row after the long one may share its last page or begin another, but it must not
        // come earlier.
        EXPECT_GE(pdf.pageOf(QStringLiteral("2024/501")), last);
    }
}

TEST_F(ReportTest, YearbookHasTitlePageAndWholeBlocks)
{
    // Acts 4, 8 and 12 get the long note, so tall blocks stand between low ones and the page
    // breaks do not fall at regular distances.
    for (int i = 1; i <= 12; ++i)
        add({i, 2024, i, QStringLiteral("Żółtowski"), QStringLiteral("Jan %1").arg(i), QDate(2024, 2, i), {}, 0,
             i % 4 == 0 ? QStringLiteral("Uwaga dłuższa, która zajmie kilka wierszy w swojej komórce i rozciągnie cały wiersz "
                                         "bloku razem z sąsiednimi komórkami.")
                        : QString()});
    // The same register holds an act of another year, which the yearbook of 2024 must leave out.
    add({13, 2023, 1, QStringLiteral("Inny"), QStringLiteral("Rok"), QDate(2023, 2, 1), {}, 0, QString()});
    auto rocznik = form<TprtTestRocznik>(QStringLiteral("TprtTestRocznik"));
    rocznik->SetYear(2024);
    rocznik->FillYearList();
    ASSERT_EQ(rocznik->ExportPdf(file(QStringLiteral("rocznik.pdf"))), TbcPrint::TExportResult::Saved);

    const PdfText pdf = ReadPdf(file(QStringLiteral("rocznik.pdf")));
    const int n = pdf.pageCount();
    // The title page and at least two pages of acts, so at least one break falls between blocks.
    ASSERT_GE(n, 3) << pdf.error.toStdString();
    QString missing;
    EXPECT_TRUE(InOrder(pdf.pages[0], {QStringLiteral("Parafia rzymskokatolicka"), QStringLiteral("pw. Najświętszego Serca Pana Jezusa"),
                                       QStringLiteral("KSIĘGA TESTOWA"), QStringLiteral("ROCZNIK 2024"), QStringLiteral("Akty próbne"),
                                       QStringLiteral("Strona 1 z %1").arg(n)},
                        &missing))
        << missing.toStdString();
    EXPECT_FALSE(pdf.pages[0].contains(QStringLiteral("Imię i nazwisko"))) << "the acts start on the next page";
    QStringList acts;
    // The surname after the number closes it, so "Jan 1 Żółtowski" is not found in the line of act
    // 11 or 12.
    for (int i = 1; i <= 12; ++i)
        acts << QStringLiteral("Jan %1 Żółtowski").arg(i);
    EXPECT_TRUE(InOrder(pdf.all(), acts, &missing)) << missing.toStdString();
    EXPECT_FALSE(pdf.all().contains(QStringLiteral("Inny")));
    EXPECT_TRUE(pdf.pages[n - 1].contains(QStringLiteral("Razem aktów: 12")));
    int blocks = 0;
    // Starts at the second page because the title page has no blocks. A block begins with "Imię i
    // nazwisko" and carries the priest's name further down, so a block cut between the two would
    // leave a page with different counts of them.
    for (int p = 1; p < n; ++p) {
        SCOPED_TRACE(p + 1);
        const int heads = static_cast<int>(pdf.pages[p].count(QStringLiteral("Imię i nazwisko")));
        EXPECT_EQ(heads, pdf.pages[p].count(QStringLiteral("ks. Józef Ślązak"))) << "a block is not split";
        EXPECT_TRUE(pdf.pages[p].contains(QStringLiteral("Strona %1 z %2").arg(p + 1).arg(n)));
        blocks += heads;
    }
    // The sum over the pages guards against counts that agree because both are zero.
    EXPECT_EQ(blocks, 12);
}

TEST_F(ReportTest, NoRowsGiveTheMessageAndNoPreview)
{
    // Two acts, on 2 and 3 January 2023. The register is not empty, so the message must come from
    // the parameters and not from an empty table.
    addYear(2023, 2);
    struct Case {
        const char* name;
        QString form;
        // Gives the window its parameters the way a caller would. It takes the base class, since
        // the cases mix windows of different types.
        std::function<void(TbcPrintDlg&)> handOver;
    };
    // The second case covers the whole of 2023 the wrong way round: BETWEEN with a lower bound
    // above the upper one matches no row, so it ends in the same message as a range without acts.
    const Case cases[] = {
        {"a range without acts", QStringLiteral("TprtTestWykaz"),
         [](TbcPrintDlg& f) { f.SetDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31)); }},
        {"a range ending before it starts", QStringLiteral("TprtTestWykaz"),
         [](TbcPrintDlg& f) { f.SetDateRange(QDate(2023, 12, 31), QDate(2023, 1, 1)); }},
        {"a key of no record", QStringLiteral("TprtTestKarta"), [](TbcPrintDlg& f) { f.SetKey(999); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TbcPrintDlg> window(CreatePrintForm(c.form));
        c.handOver(*window);
        // Preview and print must refuse alike, so each case goes through both buttons of the same
        // window. The second click also shows that the first has left the window usable.
        for (QPushButton* button : {window->btnShowPreview, window->btnDrukuj}) {
            // Without clearing, the count would grow from button to button, and "exactly one
            // message" could not be checked.
            messages.clear();
            button->click();
            ASSERT_EQ(messages.count(), 1) << button->objectName().toStdString();
            EXPECT_EQ(messages.last().text, QStringLiteral("Nie znaleziono danych dla zadanych parametrów wydruku."));
            EXPECT_EQ(messages.last().title, QStringLiteral("Komunikat"));
            // The query was opened to find out that it has no rows, so it has to be closed on this
            // way out as well.
            EXPECT_FALSE(window->qryMain->isActive());
        }
    }
    EXPECT_TRUE(modal.seen().isEmpty()) << "neither preview nor print dialog: " << modal.seen().join(u',').toStdString();
}

TEST_F(ReportTest, PreviewingTwiceShowsWhatWasSavedInBetween)
{
    add({1, 2024, 1, QStringLiteral("Pierwszy"), QStringLiteral("Adam"), QDate(2024, 5, 1), {}, 0, QString()});
    auto wykaz = form<TprtTestWykaz>(QStringLiteral("TprtTestWykaz"));
    wykaz->SetDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));

    std::shared_ptr<const report::PreparedReport> first, second;
    // The first preview is queued, shown and closed before the rows change. One window then prints
    // twice, so a result kept from the first query would show in the second PDF.
    savePreviewAs(file(QStringLiteral("1.pdf")), &first);
    wykaz->btnShowPreview->click();
    add({2, 2024, 2, QStringLiteral("Drugi"), QStringLiteral("Bartłomiej"), QDate(2024, 5, 2), {}, 0, QString()});
    // A changed row and a new one: the second preview must pick up both.
    db->connection().execute(QStringLiteral("UPDATE t_akty SET a_nazwisko = 'Poprawiony' WHERE a_id = 1"));
    savePreviewAs(file(QStringLiteral("2.pdf")), &second);
    wykaz->btnShowPreview->click();

    // The pointers are set inside the queued steps, so this shows that both previews came up, and
    // it guards the reads below.
    ASSERT_TRUE(first && second);
    // Read after the update, and still with the old name: the copy kept from the first preview
    // does not change with the table.
    EXPECT_TRUE(first->pageText(0).contains(QStringLiteral("Pierwszy Adam")));
    EXPECT_TRUE(first->pageText(0).contains(QStringLiteral("Razem aktów chrztu: 1")));
    const PdfText again = ReadPdf(file(QStringLiteral("2.pdf")));
    ASSERT_EQ(again.pageCount(), 1);
    EXPECT_FALSE(again.pages[0].contains(QStringLiteral("Pierwszy")));
    EXPECT_TRUE(InOrder(again.pages[0], {QStringLiteral("Poprawiony Adam"), QStringLiteral("Drugi Bartłomiej"),
                                         QStringLiteral("Razem aktów chrztu: 2")}));
}

TEST_F(ReportTest, OneDayRangeHoldsTheWholeDay)
{
    const QDate day(2024, 6, 15);
    // The rows lie on both sides of midnight at each end of the day: 23:59:59 the day before,
    // 00:00, 12:30 and 23:59:59 on the day, and 00:00 the day after. Three of the five belong to
    // 15 June.
    add({1, 2024, 1, QStringLiteral("Dzień Przed"), QString(), day.addDays(-1), QDateTime(day.addDays(-1), QTime(23, 59, 59)), 0, {}});
    add({2, 2024, 2, QStringLiteral("Północ"), QString(), day, QDateTime(day, QTime(0, 0)), 0, {}});
    add({3, 2024, 3, QStringLiteral("Południe"), QString(), day, QDateTime(day, QTime(12, 30)), 0, {}});
    add({4, 2024, 4, QStringLiteral("Przed Północą"), QString(), day, QDateTime(day, QTime(23, 59, 59)), 0, {}});
    add({5, 2024, 5, QStringLiteral("Dzień Po"), QString(), day.addDays(1), QDateTime(day.addDays(1), QTime(0, 0)), 0, {}});
    // A date column and a time-stamp column, both selected with BETWEEN :data0 AND :data1.
    for (const QString& name : {QStringLiteral("TprtTestWykaz"), QStringLiteral("TprtTestWykazWpisu")}) {
        SCOPED_TRACE(name.toStdString());
        auto wykaz = form<TprtTestWykaz>(name);
        wykaz->SetDateRange(day, day);
        std::shared_ptr<const report::PreparedReport> shown;
        savePreviewAs(file(QStringLiteral("dzien.pdf")), &shown);
        wykaz->btnShowPreview->click();
        // Stays empty if no preview came up, for instance because the range gave no rows.
        ASSERT_TRUE(shown);
        const QString text = shown->pageText(0);
        EXPECT_TRUE(InOrder(text, {QStringLiteral("Północ"), QStringLiteral("Południe"), QStringLiteral("Przed Północą"),
                                   QStringLiteral("Razem aktów chrztu: 3")}))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Dzień Przed")));
        EXPECT_FALSE(text.contains(QStringLiteral("Dzień Po")));
        // The heading shows the day as it was entered on both sides, whatever bound the query
        // needs for it.
        EXPECT_TRUE(text.contains(QStringLiteral("ZA OKRES OD 15.06.2024 DO 15.06.2024")));
    }
}

TEST_F(ReportTest, YearListOffersTheRegistersYears)
{
    // listed and chosen are what the window must show for the acts of the given years when its
    // caller hands over callerYear.
    struct Case {
        const char* name;
        QList<int> years;  // of the acts in the register
        int callerYear;
        QStringList listed;
        QString chosen;
    };
    // The year 2008 occurs twice and is offered once, and the newest year comes first. In the
    // second case 2008 has no acts, so it is neither listed nor replaced by a neighbouring year.
    const Case cases[] = {
        {"the caller's year is chosen", {2006, 2008, 2008, 2010}, 2008, {"2010", "2008", "2006"}, "2008"},
        {"a year without acts chooses nothing", {2006, 2010}, 2008, {"2010", "2006"}, ""},
        {"an empty register offers nothing", {}, 2008, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->connection().execute(QStringLiteral("DELETE FROM t_akty"));
        int id = 0;
        // The values in braces are evaluated from left to right, so the id is raised first and lp
        // gets the new value: act 1 has number 1.
        for (int year : c.years)
            add({++id, year, id, QStringLiteral("X"), QString(), QDate(year, 1, 1), {}, 0, {}});
        auto rocznik = form<TprtTestRocznik>(QStringLiteral("TprtTestRocznik"));
        rocznik->SetYear(c.callerYear);
        QStringList listed;
        QString chosen;
        bool enabled = false;
        // The box is read while the window is open. The step uses local variables by reference,
        // which works because ExecModal below returns only after the step has run.
        modal.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            for (int i = 0; i < rocznik->cbxRocznik->count(); ++i)
                listed << rocznik->cbxRocznik->itemText(i);
            chosen = rocznik->cbxRocznik->currentText();
            enabled = rocznik->btnShowPreview->isEnabled();
            EXPECT_EQ(rocznik->btnDrukuj->isEnabled(), enabled);
            return int(QDialog::Rejected);
        });
        ExecModal(*rocznik);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(chosen, c.chosen);
        // An empty choice must leave both buttons off; the step above has already checked that the
        // two agree.
        EXPECT_EQ(enabled, !c.chosen.isEmpty()) << "preview and print need a year";
        EXPECT_EQ(rocznik->lblRocznik->text(), QStringLiteral("Rocznik Księgi Testowej:"));
        EXPECT_TRUE(rocznik->cbxRocznik->font().bold());
        EXPECT_EQ(rocznik->cbxRocznik->toolTip(), QStringLiteral("Kliknij aby wybrać rocznik"));
        EXPECT_EQ(rocznik->width(), 450);
        // Applies to the second case alone, where years are listed but none is chosen. In the
        // first case the buttons are on already, in the third there is nothing to choose.
        if (!c.listed.isEmpty() && c.chosen.isEmpty()) {
            // Choosing from the drop-down list enables the buttons when it closes.
            rocznik->cbxRocznik->setCurrentIndex(0);
            // Closing the list is the event that counts for the window, so it is called by hand
            // after the index has been set.
            rocznik->cbxRocznik->hidePopup();
            EXPECT_TRUE(rocznik->btnShowPreview->isEnabled());
            EXPECT_TRUE(rocznik->btnDrukuj->isEnabled());
        }
    }
}

TEST_F(ReportTest, DateRangeStartsWithTheCurrentYearOrMonth)
{
    // Taken once, so the expected ranges of both cases are worked out from the same day.
    const QDate today = QDate::currentDate();
    struct Case {
        QString form;
        QString label0;
        QDate data0, data1;
    };
    // The first window starts with the whole current year, the second with the current month. Its
    // last day comes from daysInMonth(), so in February 2024 the range would end on the 29th.
    const Case cases[] = {
        {QStringLiteral("TprtTestWykaz"), QStringLiteral("Data chrztu od:"), QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)},
        {QStringLiteral("TprtTestWykazWpisu"), QStringLiteral("Data wpisu do księgi od:"),
         QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), today.daysInMonth())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        auto wykaz = form<TprtTestWykaz>(c.form);
        EXPECT_EQ(wykaz->lblData0->text(), c.label0);
        EXPECT_EQ(wykaz->lblData1->text(), QStringLiteral("do:"));
        // The window has been given no range, so what the boxes show is its own default.
        EXPECT_EQ(wykaz->dtpkrData0->date(), c.data0);
        EXPECT_EQ(wykaz->dtpkrData1->date(), c.data1);
        EXPECT_TRUE(wykaz->btnShowPreview->isEnabled());
    }
}

// The date range of a print window: a day that does not exist is refused by the box's label,
// left or ended with Enter, and a print started while it is still typed is not made.
TEST_F(ReportTest, DateRangeRefusesADayThatDoesNotExistByItsLabel)
{
    auto wykaz = form<TprtTestWykaz>(QStringLiteral("TprtTestWykaz"));
    wykaz->show();
    // Leaving a box is noticed through focus events, and Qt sends those within an active window.
    // The window is therefore shown and made active first, and the test stops if that does not
    // succeed.
    QApplication::setActiveWindow(wykaz.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(wykaz.get()));
    wykaz->SetDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    // This hides the fixture's member of the same name for the rest of the test: the counts and
    // texts below come from this object.
    RecordingPresenter messages;
    // February 2027 has 28 days. The text is complete and well formed, so it can be refused only
    // because there is no such day.
    const QString typed = QStringLiteral("2027-02-30");
    // Replaces the whole content of a box as a user would: select all, delete, type. Setting the
    // focus also makes the box left behind finish its own input, which the test uses further down.
    auto typeInto = [&](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    };
    typeInto(wykaz->dtpkrData0, typed);
    // Moving on to the second box is what triggers the check of the first.
    wykaz->dtpkrData1->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Pole „Data chrztu od”: nie ma takiego dnia jak „2027-02-30”. Wpisz istniejącą datę, np. 15.03.1990."));
    EXPECT_EQ(wykaz->dtpkrData0->text(), typed);
    // After the refusal the typed text is still there, selected as a whole and with the focus back
    // in the box, so that typing replaces it at once.
    EXPECT_EQ(wykaz->dtpkrData0->selectedText(), typed);
    EXPECT_TRUE(wykaz->dtpkrData0->hasFocus());
    // The text shown and the value held differ at this point: the box shows 30 February while the
    // range still begins on the last valid day.
    EXPECT_EQ(wykaz->Data0(), QDate(2024, 1, 1));

    // Another way of writing a date, day first and the month with one digit. It is accepted when
    // typeInto moves the focus to the second box, and is then read as 15 March 2024.
    typeInto(wykaz->dtpkrData0, QStringLiteral("15.3.2024"));
    typeInto(wykaz->dtpkrData1, typed);
    EXPECT_EQ(wykaz->Data0(), QDate(2024, 3, 15));
    messages.clear();
    // Enter checks the box without leaving it, so this is a second way to the same refusal.
    QTest::keyClick(wykaz->dtpkrData1, Qt::Key_Return);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Pole „do”: nie ma takiego dnia jak „2027-02-30”. Wpisz istniejącą datę, np. 15.03.1990."));
    EXPECT_EQ(wykaz->dtpkrData1->text(), typed);
    // The end of the range is still the one set at the start of the test.
    EXPECT_EQ(wykaz->Data1(), QDate(2024, 12, 31));
    // The preview asked for while the day is still wrong is not made.
    messages.clear();
    // click() does not move the focus, so the box is not left and its check is not triggered that
    // way. The request to print has to look at the typed text itself, and it gives one message and
    // no dialog.
    wykaz->btnShowPreview->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(modal.unexpected(), 0);
    EXPECT_EQ(modal.seen().size(), 0);
    EXPECT_EQ(wykaz->dtpkrData1->text(), typed);
}

TEST_F(ReportTest, WindowHasItsThreeButtons)
{
    auto karta = form<TprtTestKarta>(QStringLiteral("TprtTestKarta"));
    // The captions and hints are compared to the letter. The & marks the access key, and two of
    // the hints end in a blank that belongs to the text.
    struct Expected {
        QPushButton* button;
        const char* caption;
        const char* hint;
    };
    for (const Expected& e : {Expected{karta->btnShowPreview, "&Przeglądaj wydruk", "Podgląd wyduku"},
                              Expected{karta->btnDrukuj, "&Drukuj", "Drukuj "},
                              Expected{karta->btnZamknij, "&Zamknij", "Zamknij formularz "}}) {
        EXPECT_EQ(e.button->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(e.button->toolTip(), QString::fromUtf8(e.hint));
    }
    // The positions are compared while the window is shown, because the layout settles them only
    // then. The order from left to right is preview, print, close.
    modal.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        EXPECT_LT(karta->btnShowPreview->x(), karta->btnDrukuj->x());
        EXPECT_LT(karta->btnDrukuj->x(), karta->btnZamknij->x());
        EXPECT_GT(karta->btnShowPreview->y(), 0);
        EXPECT_EQ(karta->width(), 450);
        karta->btnZamknij->click();
        // The result set by the click on the close button is passed on, so the comparison with
        // Rejected below tests the button and not this step.
        return dialog.result();
    });
    EXPECT_EQ(ExecModal(*karta), int(QDialog::Rejected));
    EXPECT_EQ(modal.unexpected(), 0);
}

TEST_F(ReportTest, HandedOverKeyPrintsItsRecord)
{
    // Two records that differ in id, number and name but share the date. The card must print the
    // one whose id was handed over and nothing of its neighbour.
    add({41, 2024, 1, QStringLiteral("Kluczowa"), QStringLiteral("Bożena"), QDate(2024, 1, 1), {}, 0, {}});
    add({42, 2024, 2, QStringLiteral("Obok"), QStringLiteral("Ewa"), QDate(2024, 1, 1), {}, 0, {}});
    auto karta = form<TprtTestKarta>(QStringLiteral("TprtTestKarta"));
    karta->SetKey(41);
    ASSERT_EQ(karta->ExportPdf(file(QStringLiteral("karta.pdf"))), TbcPrint::TExportResult::Saved);
    const PdfText pdf = ReadPdf(file(QStringLiteral("karta.pdf")));
    EXPECT_TRUE(InOrder(pdf.all(), {QStringLiteral("KARTA AKTU"), QStringLiteral("Nazwisko:"), QStringLiteral("Kluczowa Bożena")}));
    EXPECT_FALSE(pdf.all().contains(QStringLiteral("Obok")));
}

TEST_F(ReportTest, PrintDialogPrintsTheChosenPages)
{
    // Enough acts for at least three pages, so that pages 2 and 3 can be chosen.
    addYear(2024, 120);
    auto wykaz = form<TprtTestWykaz>(QStringLiteral("TprtTestWykaz"));
    wykaz->SetDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    const QString printed = file(QStringLiteral("drukarka.pdf"));
    int offered = 0;
    // Stands in for the user at the print dialog: the output is sent to a PDF file instead of a
    // printer, and a range of pages is chosen. Accepting the dialog then starts the printing with
    // this printer.
    modal.then([&](QDialog& dialog) {
        auto& print = dynamic_cast<QPrintDialog&>(dialog);
        // The highest page the dialog offers is the number of pages of the whole report, and
        // serves as such in the checks below.
        offered = print.maxPage();
        QPrinter* printer = print.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printed);
        // The range type has to go with the two numbers: setFromTo gives the pages, counted from 1
        // with both ends included, and PageRange says that they are the ones wanted.
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 3);
        return int(QDialog::Accepted);
    });
    wykaz->btnDrukuj->click();

    EXPECT_EQ(modal.seen(), QStringList{QStringLiteral("dlgPrint")});
    const PdfText pdf = ReadPdf(printed);
    ASSERT_EQ(pdf.pageCount(), 2) << pdf.error.toStdString();
    EXPECT_GE(offered, 3);
    // A page printed alone keeps its number and the total of the whole report. It is not
    // renumbered as page 1 of 2.
    EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("Strona 2 z %1").arg(offered)));
    EXPECT_TRUE(pdf.pages[1].contains(QStringLiteral("Strona 3 z %1").arg(offered)));
}

TEST_F(ReportTest, PreviewPaintsPagesAsTheyComeIntoView)
{
    // A long report, so that most of its pages are out of view when the preview opens.
    addYear(2024, 300);
    auto wykaz = form<TprtTestWykaz>(QStringLiteral("TprtTestWykaz"));
    wykaz->SetDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    // Filled inside the step and compared after the preview has closed. lastShown starts at -1,
    // which no page has.
    int pages = 0, paintedAtFirst = 0, lastShown = -1;
    bool found = false;
    modal.then([&](QDialog& dialog) {
        auto& preview = dynamic_cast<report::TReportPreview&>(dialog);
        ModalScript::show(preview);
        pages = preview.report().pageCount();
        // Painting happens in the event loop after the window is shown, so the test waits for the
        // first page instead of reading the counter straight away.
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.view()->pagesPainted() > 0; }));
        // Read before any zooming or paging, which would bring further pages into view and raise
        // the counter.
        paintedAtFirst = preview.view()->pagesPainted();
        EXPECT_EQ(preview.view()->zoom(), 1.0) << "the preview starts at 100 %";
        EXPECT_EQ(preview.lblPages->text().trimmed(), QStringLiteral("z %1").arg(pages));
        EXPECT_FALSE(preview.actPrior->isEnabled());
        // At a quarter of the size several pages are in view; the last one is still the current.
        preview.actZoomOut->trigger();
        // Three steps down lead from 100 % to 25 %.
        preview.actZoomOut->trigger();
        preview.actZoomOut->trigger();
        EXPECT_EQ(preview.cbxZoom->currentText(), QStringLiteral("25%"));
        preview.actLast->trigger();
        EXPECT_FALSE(preview.actNext->isEnabled());
        lastShown = preview.view()->currentPage();
        // The spin box counts pages from 1 and currentPage() from 0, so on the last page they show
        // pages and pages - 1.
        EXPECT_EQ(preview.spnPage->value(), pages);
        // Back to the start, so the search has to travel to row 200 instead of finding it near the
        // page already shown.
        preview.actFirst->trigger();
        found = preview.FindText(QStringLiteral("2024/200"));
        // Finding the text is not enough: the view must also have moved to a page that contains
        // it.
        EXPECT_TRUE(preview.report().pageText(preview.view()->currentPage()).contains(QStringLiteral("2024/200")));
        return int(QDialog::Rejected);
    });
    wykaz->btnShowPreview->click();
    // With more than five pages, the next check that fewer were painted at first than there are
    // says something.
    ASSERT_GT(pages, 5);
    EXPECT_LT(paintedAtFirst, pages) << "the first page shows before the others are painted";
    EXPECT_EQ(lastShown, pages - 1);
    EXPECT_TRUE(found);
}

// The command line writes the file the preview saves, for the logged-in user only.
TEST_F(ReportTest, PrintCommandWritesThePreviewsPdf)
{
    add({1, 2024, 1, QStringLiteral("Wiśniewska"), QStringLiteral("Małgorzata"), QDate(2024, 3, 1), {}, 99.9, {}});
    add({2, 2024, 2, QStringLiteral("Kąkol"), QStringLiteral("Żaneta"), QDate(2024, 3, 2), {}, 0, {}});
    // The password is stored as HashString gives it, so the program must come to the same value
    // from what it reads on its input. JAN is active, and PIOTR below is not but has a valid
    // password, so that his refusal can come from his status alone.
    db->connection().execute(QStringLiteral("INSERT INTO app_users (au_id, au_login, au_pw, au_last_name, au_active, au_administrator) "
                                            "VALUES (:id, :login, :pw, 'Testowy', :active, 0)"),
                             {{QStringLiteral("id"), 50},
                              {QStringLiteral("login"), QStringLiteral("JAN")},
                              {QStringLiteral("pw"), HashString(QStringLiteral("ąę tajne"))},
                              {QStringLiteral("active"), 1}});
    db->connection().execute(QStringLiteral("INSERT INTO app_users (au_id, au_login, au_pw, au_last_name, au_active, au_administrator) "
                                            "VALUES (51, 'PIOTR', :pw, 'Nieaktywny', 0, 0)"),
                             {{QStringLiteral("pw"), HashString(QStringLiteral("x"))}});

    // The program and its configuration in a folder of their own.
    const QString program = file(QStringLiteral("olvex"));
    // The program is copied so that it finds the olvex.ini written next to it. It runs as a
    // process of its own, and so shares neither this test's connection nor its registered prints.
    ASSERT_TRUE(QFile::copy(QDir(buildDir()).filePath(QStringLiteral("tests/olvex_print_cli")), program));
    QFile ini(file(QStringLiteral("olvex.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[database]\nembedded=YES\nuser=SYSDBA\ndatabase=" + db->path().toLocal8Bit() + "\n[documents]\ndocuments=/tmp\n");
    // Closing writes out what QFile still holds in its buffer; the program reads the file from
    // disk.
    ini.close();

    // Runs the copied program with the password on its standard input and gives back the exit code
    // and both outputs.
    auto run = [&](const QStringList& args, const QByteArray& input) {
        QProcess process;
        // Runs in the child between fork and exec. It marks every descriptor from 3 up to be
        // closed at exec, so the program does not inherit open files of this process, such as
        // those of the database. They are marked and not closed at once because QProcess needs one
        // of its own until then to report a failed start.
        process.setChildProcessModifier([] { ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without a display and without a chosen Qt platform the program has to manage on its own,
        // as it would when started from a terminal or a timer.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(env);
        process.start(program, args);
        process.write(input);
        // Ends the input, so a program that goes on reading meets the end instead of waiting until
        // the time runs out.
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60'000));
        // A program that crashed has no exit code of its own and is given -1, which matches none
        // of the expected values 0, 1 and 2.
        return ProgramRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    };
    const QStringList range{QStringLiteral("--data0"), QStringLiteral("2024-03-01"), QStringLiteral("--data1"), QStringLiteral("2024-03-31")};
    // Builds the arguments for the list print. The parameters come last, so a case can leave some
    // out, change them or add one the print does not take.
    auto args = [&](const QString& pdf, const QString& user, const QStringList& params) {
        return QStringList{QStringLiteral("--print"), QStringLiteral("TprtTestWykaz"), QStringLiteral("--pdf"), pdf,
                           QStringLiteral("--user"), user} +
               params;
    };

    // The status tells two kinds of refusal apart: 2 for arguments the command does not accept, 1
    // for a failed login or a print that cannot be made. message is a part of what goes to
    // standard error; an empty one is contained in any output, so the case that succeeds checks
    // nothing there.
    struct Case {
        const char* name;
        QStringList args;
        QByteArray password;
        int status;
        QString message;  // on standard error
        bool written;
    };
    const QString pdf = file(QStringLiteral("cli.pdf"));
    // The values are checked as a whole: a date with a quote, a blank or a time after it is
    // refused, and so is a key with more than a number. The last case logs in as jan with blanks
    // around the password and still matches JAN. It has to stay last, because the PDF it leaves is
    // compared with the preview's at the end of the test.
    const Case cases[] = {
        {"unknown user", args(pdf, QStringLiteral("NIKT"), range), "ąę tajne\n", 1, QStringLiteral("Błędna nazwa użytkownika lub hasło."), false},
        {"wrong password", args(pdf, QStringLiteral("JAN"), range), "tajne\n", 1, QStringLiteral("Błędna nazwa użytkownika lub hasło."), false},
        {"inactive user", args(pdf, QStringLiteral("PIOTR"), range), "x\n", 1, QStringLiteral("Użytkownik PIOTR ma status \"nieaktywny\"."), false},
        {"no rows", args(pdf, QStringLiteral("JAN"), {QStringLiteral("--data0"), QStringLiteral("2020-01-01"), QStringLiteral("--data1"), QStringLiteral("2020-12-31")}),
         "ąę tajne\n", 1, QStringLiteral("Nie znaleziono danych dla zadanych parametrów wydruku."), false},
        {"a parameter of another style", args(pdf, QStringLiteral("JAN"), {QStringLiteral("--rok"), QStringLiteral("2024")}), "ąę tajne\n", 2,
         QStringLiteral("--data0"), false},
        {"a date with text after it", args(pdf, QStringLiteral("JAN"), {QStringLiteral("--data0"), QStringLiteral("2024-03-01' OR '1'='1"), QStringLiteral("--data1"), QStringLiteral("2024-03-31")}),
         "ąę tajne\n", 2, QStringLiteral("--data0: niepoprawna data \"2024-03-01' OR '1'='1\""), false},
        {"a date with a blank after it", args(pdf, QStringLiteral("JAN"), {QStringLiteral("--data0"), QStringLiteral("2024-03-01"), QStringLiteral("--data1"), QStringLiteral("2024-03-31 ")}),
         "ąę tajne\n", 2, QStringLiteral("--data1: niepoprawna data"), false},
        {"a date with a time", args(pdf, QStringLiteral("JAN"), {QStringLiteral("--data0"), QStringLiteral("2024-03-01T10:00"), QStringLiteral("--data1"), QStringLiteral("2024-03-31")}),
         "ąę tajne\n", 2, QStringLiteral("--data0: niepoprawna data"), false},
        {"a year beyond the calendar", {QStringLiteral("--print"), QStringLiteral("TprtTestRocznik"), QStringLiteral("--pdf"), pdf, QStringLiteral("--user"), QStringLiteral("JAN"), QStringLiteral("--rok"), QStringLiteral("10000")},
         "ąę tajne\n", 2, QStringLiteral("--rok: niepoprawny rok \"10000\" (od 1 do 9999)"), false},
        {"a year before the era", {QStringLiteral("--print"), QStringLiteral("TprtTestRocznik"), QStringLiteral("--pdf"), pdf, QStringLiteral("--user"), QStringLiteral("JAN"), QStringLiteral("--rok"), QStringLiteral("-50")},
         "ąę tajne\n", 2, QStringLiteral("--rok: niepoprawny rok \"-50\" (od 1 do 9999)"), false},
        {"unknown print", {QStringLiteral("--print"), QStringLiteral("TprtNieMa"), QStringLiteral("--pdf"), pdf, QStringLiteral("--user"), QStringLiteral("JAN")},
         "ąę tajne\n", 2, QStringLiteral("TprtNieMa"), false},
        {"a key that is no number",
         {QStringLiteral("--print"), QStringLiteral("TprtTestKarta"), QStringLiteral("--pdf"), pdf, QStringLiteral("--user"),
          QStringLiteral("JAN"), QStringLiteral("--id"), QStringLiteral("1 OR 1=1")},
         "ąę tajne\n", 2, QStringLiteral("--id: niepoprawny klucz \"1 OR 1=1\""), false},
        {"a day for a print without a calendar", args(pdf, QStringLiteral("JAN"), range + QStringList{QStringLiteral("--dzien"), QStringLiteral("2024-03-01")}),
         "ąę tajne\n", 2, QStringLiteral("Wydruk TprtTestWykaz nie przyjmuje argumentu --dzien"), false},
        {"a priest for a print that names none", args(pdf, QStringLiteral("JAN"), range + QStringList{QStringLiteral("--kaplan"), QStringLiteral("1")}),
         "ąę tajne\n", 2, QStringLiteral("Wydruk TprtTestWykaz nie przyjmuje argumentu --kaplan"), false},
        {"login in small letters, password with blanks", args(pdf, QStringLiteral("jan"), range), "  ąę tajne \n", 0, QString(), true},
    };
    // The program opens the database file itself: this process lets go of it meanwhile.
    db->connection().close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what an earlier case may have left, so the file's existence after the run says
        // what this run did.
        QFile::remove(pdf);
        const ProgramRun result = run(c.args, c.password);
        EXPECT_EQ(result.exitCode, c.status) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_EQ(QFile::exists(pdf), c.written);
    }
    // --help lists every parameter a print takes, without logging in.
    const ProgramRun help = run({QStringLiteral("--print"), QStringLiteral("--help")}, {});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    // These are the parameters of all kinds of prints together, not just of the print used above.
    for (const char* parameter : {"--rok", "--data0", "--data1", "--id", "--ksiega", "--dzien", "--jeden-dzien", "--cel", "--kaplan", "--format"})
        EXPECT_TRUE(help.out.contains(QLatin1String(parameter))) << parameter;
    // The open database, a text file and a folder are never written over.
    const QString text = file(QStringLiteral("notatka.txt"));
    {
        // The block closes the note, and so writes it out, before the program is pointed at it.
        QFile note(text);
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("notatka proboszcza\n");
    }
    // A fingerprint of a file's content. What cannot be opened as a file, such as a folder, gives
    // an empty value both before and after.
    const auto sha1 = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
    };
    // message is the particular reason, expected on top of the general sentence that the file
    // cannot be written.
    struct Refused {
        const char* name;
        QString path;
        QString message;
    };
    const Refused refused[] = {
        {"the database", db->path(), QStringLiteral("bazy danych")},
        {"a text file", text, QStringLiteral("nie jest plikiem PDF")},
        {"a folder", QFileInfo(db->path()).absolutePath(), QStringLiteral("to jest folder")},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        // The program's own attachment changes the database's header page: compared are the
        // other files, the database is opened again below.
        const bool database = c.path == db->path();
        // Taken before the run, so that even a partly overwritten file would be noticed.
        const QByteArray before = database ? QByteArray() : sha1(c.path);
        // User, password and range are the ones that worked above, so the path is the one thing
        // left to refuse.
        const ProgramRun result = run(args(c.path, QStringLiteral("JAN"), range), "ąę tajne\n");
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("Nie można zapisać pliku"))) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        if (!database) {
            EXPECT_EQ(sha1(c.path), before);
        }
        // A refusal must come before anything is written, so not even the temporary file beside
        // the target may be left.
        EXPECT_FALSE(QFile::exists(c.path + QStringLiteral(".part")));
    }

    // The connection was closed while the program used the file. It has to be open again before
    // the print window below runs its query.
    db->connection().open(db->params());

    // The same file as the preview's "save as PDF" (the time of printing aside).
    auto wykaz = form<TprtTestWykaz>(QStringLiteral("TprtTestWykaz"));
    wykaz->SetDateRange(QDate(2024, 3, 1), QDate(2024, 3, 31));
    savePreviewAs(file(QStringLiteral("podglad.pdf")));
    wykaz->btnShowPreview->click();
    // Removes the text from "Data wydruku: " up to the end of its line, as the two files are not
    // made at the same moment. The text is taken by value because remove() changes it.
    auto withoutTime = [](QString text) {
        return text.remove(QRegularExpression(QStringLiteral("Data wydruku: [^\\n]*")));
    };
    // Left by the last of the cases above, the one that printed.
    const PdfText fromCommand = ReadPdf(pdf);
    const PdfText fromPreview = ReadPdf(file(QStringLiteral("podglad.pdf")));
    ASSERT_EQ(fromCommand.pageCount(), 1);
    EXPECT_EQ(withoutTime(fromCommand.all()).toStdString(), withoutTime(fromPreview.all()).toStdString());
    EXPECT_TRUE(InOrder(fromCommand.all(), {QStringLiteral("Wiśniewska Małgorzata"), QStringLiteral("Kąkol Żaneta"),
                                            QStringLiteral("Razem aktów chrztu: 2")}));
}

// Rows grouped by a field: the heading before the first row of each group, the footer after
// its last; with keep-together a group that does not fit on the rest of a page moves whole
// to the next one, and one taller than a page starts where it comes and runs on.
TEST_F(ReportTest, GroupsPrintTheirHeadingAndKeepTogether)
{
    // The argument %1 switches keep-together. Every band is 10 mm high, so the page of each band
    // can be worked out by counting.
    const char* xml = R"(<report><page>
        <band kind="groupheader" key="A_DATA" keeptogether="%1" height="10">
          <text x="20" w="150" h="10" format="yyyy-mm-dd">Dzień [frxdbMain."A_DATA"]</text></band>
        <band kind="data" height="10"><text x="30" w="100" h="10">Akt [frxdbMain."A_ROK"]/[frxdbMain."A_LP"]</text></band>
        <band kind="groupfooter" height="10">
          <text x="20" w="150" h="10" format="yyyy-mm-dd">Koniec [frxdbMain."A_DATA"]</text></band>
        <band kind="summary" height="10"><text x="20" w="150" h="10">Razem: [Line#]</text></band>
      </page></report>)";
    // Each case is a first day of firstDay rows and a second of secondDay rows. A day takes two
    // bands more than it has rows, its heading and its footer.
    struct Case {
        const char* name;
        bool keepTogether;
        int firstDay, secondDay;  // rows of the two days
        int secondHeadingPage, secondEndPage;  // 0-based pages of the second day's heading and footer
    };
    // A page holds 27 bands of 10 mm.
    const Case cases[] = {
        {"both days on one page", true, 3, 4, 0, 0},
        {"the second day moves whole to the next page", true, 20, 8, 1, 1},
        {"without keep-together the day is cut", false, 20, 8, 0, 1},
        {"a day taller than a page starts where it comes", true, 3, 40, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->connection().execute(QStringLiteral("DELETE FROM t_akty"));
        int id = 0;
        // Entered out of order: the query orders them by day and number.
        for (int i = c.secondDay; i >= 1; --i, ++id)
            add({100 + id, 2024, 100 + i, QStringLiteral("B"), QStringLiteral("B"), QDate(2024, 5, 2), {}, 0, {}});
        for (int i = c.firstDay; i >= 1; --i, ++id)
            add({100 + id, 2024, i, QStringLiteral("A"), QStringLiteral("A"), QDate(2024, 5, 1), {}, 0, {}});
        // The groups are made from rows as they come, so the query has to bring those of one day
        // together.
        Dataset rows(&db->connection());
        rows.setSql(QStringLiteral("SELECT * FROM t_akty ORDER BY a_data, a_lp"));
        rows.open();
        const report::ReportTemplate t = report::ReportTemplate::parse(
            QString::fromUtf8(xml).arg(c.keepTogether ? QStringLiteral("true") : QStringLiteral("false")).toUtf8(),
            QStringLiteral("t.xml"));
        // The dataset feeds the data band. No function for variables is given, since the template
        // uses none.
        const report::PreparedReport prepared = report::PrepareReport(t, {&rows, {}});
        auto pageOf = [&](const QString& text) { return PageOf(prepared, text); };
        QString all = AllText(prepared);
        QStringList order{QStringLiteral("Dzień 2024-05-01")};
        // The line break after the number keeps "Akt 2024/1" from being found in "Akt 2024/10", so
        // every row is looked for by itself.
        for (int i = 1; i <= c.firstDay; ++i)
            order << QStringLiteral("Akt 2024/%1\n").arg(i);
        order << QStringLiteral("Koniec 2024-05-01") << QStringLiteral("Dzień 2024-05-02");
        for (int i = 1; i <= c.secondDay; ++i)
            order << QStringLiteral("Akt 2024/%1\n").arg(100 + i);
        // The summary shows [Line#], which after the last row stands at the number of rows of both
        // days.
        order << QStringLiteral("Koniec 2024-05-02") << QStringLiteral("Razem: %1").arg(c.firstDay + c.secondDay);
        QString missing;
        EXPECT_TRUE(InOrder(all, order, &missing)) << missing.toStdString() << "\n" << all.toStdString();
        // A group that is cut or moved does not get a second heading on the new page.
        EXPECT_EQ(all.count(QStringLiteral("Dzień ")), 2) << "one heading a day";
        EXPECT_EQ(pageOf(QStringLiteral("Dzień 2024-05-02")), c.secondHeadingPage);
        EXPECT_EQ(pageOf(QStringLiteral("Koniec 2024-05-02")), c.secondEndPage);
    }
}

// [SUM(...)] adds a field over the rows printed: a running total in the data band, the
// whole sum in the summary, exact to the cent however many amounts it adds.
TEST_F(ReportTest, SumAddsTheRowsPrinted)
{
    // The second expression has blanks inside the brackets and the field in small letters, and
    // must mean the same field as the first.
    const char* xml = R"(<report><page>
        <band kind="data" height="10"><text x="20" w="150" h="10" format=",0.00">Do tej pory [SUM(frxdbMain."A_KWOTA")]</text></band>
        <band kind="summary" height="10"><text x="20" w="150" h="10" format=",0.00">Suma ofiar: [SUM( frxdbMain."a_kwota" )]</text></band>
      </page></report>)";
    const report::ReportTemplate t = report::ReportTemplate::parse(xml, QStringLiteral("t.xml"));
    struct Case {
        const char* name;
        std::vector<QVariant> amounts;
        // The rows are made by a recursive query. Firebird allows a recursion 1024 levels, and
        // 1000 stays below that.
        int times;  // each amount is printed so many times
        const char* sum;
        const char* firstRunning;  // the running total after the first row; "" without rows
        bool exact = false;        // read as NUMERIC(18,2), not as the table's double
    };
    // 0.10 has no exact binary form, so adding it a thousand times as a double drifts away from
    // 100. In the last case the amount is 9007199254740993.93, beyond 2 to the 53rd, where a
    // double no longer holds every whole number; adding 0.01 must still give ,94.
    const Case cases[] = {
        {"three offerings", {100.0, 50.50, 20.0}, 1, "170,50", "100,00"},
        {"a thousand amounts of ten groszy", {0.10}, 1000, "100,00", "0,10"},
        {"an empty amount counts as nothing", {QVariant(), 12.25}, 1, "12,25", "0,00"},
        {"thousands separated", {1234567.5, 0.5}, 1, "1 234 568,00", "1 234 567,50"},
        {"no rows", {}, 1, "0,00", ""},
        // Amounts of NUMERIC(18,2) past a double's 15 digits add to the last grosz.
        {"amounts past a double's digits", {QVariant::fromValue(Decimal(900719925474099393, 2)), 0.01}, 1,
         "9 007 199 254 740 993,94", "9 007 199 254 740 993,93", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->connection().execute(QStringLiteral("DELETE FROM t_akty"));
        int id = 0;
        // The recursion counts i from 0 to times - 1, so the ids and numbers run from id + 1 to id
        // + times and continue those of the amount before. An empty amount goes in as NULL, a
        // Decimal as its own digits, anything else with two decimals.
        for (const QVariant& amount : c.amounts) {
            // The rows of one amount in one statement: a thousand round trips take long.
            db->connection().execute(
                QStringLiteral("INSERT INTO t_akty (a_id, a_rok, a_lp, %4) WITH RECURSIVE n (i) AS ("
                               "SELECT 0 FROM rdb$database UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                               "SELECT %2 + i, 2024, %2 + i, %3 FROM n")
                    .arg(c.times)
                    .arg(id + 1)
                    .arg(amount.isNull()                              ? QStringLiteral("NULL")
                         : amount.metaType() == QMetaType::fromType<Decimal>() ? amount.toString()
                                                                              : QString::number(amount.toDouble(), 'f', 2))
                    .arg(c.exact ? QStringLiteral("a_uwagi") : QStringLiteral("a_kwota")));
            // Moves past the ids just used, so the next amount continues after them.
            id += c.times;
        }
        Dataset rows(&db->connection());
        // The exact amounts were written as text into a_uwagi, since the amount column is a double
        // and would round them. They are cast to NUMERIC(18,2) and named a_kwota, so the same
        // template can sum them.
        rows.setSql(c.exact ? QStringLiteral("SELECT a_lp, CAST(a_uwagi AS NUMERIC(18,2)) AS a_kwota FROM t_akty ORDER BY a_lp")
                            : QStringLiteral("SELECT * FROM t_akty ORDER BY a_lp"));
        rows.open();
        const report::PreparedReport prepared = report::PrepareReport(t, {&rows, {}});
        QString all = AllText(prepared);
        // The thousands are separated by a no-break space. It is replaced by a plain one so that
        // the expected values can be written normally.
        all.replace(QChar(0x00A0), u' ');
        // The line break after the sum makes it end there, so further digits would not pass.
        // Without rows the summary is still printed, with 0,00.
        EXPECT_TRUE(all.contains(QStringLiteral("Suma ofiar: %1\n").arg(QString::fromUtf8(c.sum)))) << all.right(200).toStdString();
        // Without rows there is no data band and so no running total to look for.
        if (*c.firstRunning) {
            EXPECT_TRUE(all.startsWith(QStringLiteral("Do tej pory %1\n").arg(QString::fromUtf8(c.firstRunning))))
                << all.left(200).toStdString();
        }
    }
}

// A band or row with if="Name" is printed only while the variable holds (not none, empty,
// 0 or false), "!Name" in the other case; what is left out takes no room.
TEST(ReportTemplateTest, ConditionalBandsAndRowsPrintOnlyWhenTheirVariableHolds)
{
    // The middle row is printed when the variable holds, the second band when it does not, so
    // exactly one of the two appears in each case.
    const char* xml = R"(<report><variable name="Zamkniety"/>
      <page>
        <band kind="summary">
          <row height="6"><text x="0" w="60" h="6">Saldo</text></row>
          <row height="6" if="Zamkniety"><text x="0" w="60" h="6">Bilans zamknięcia</text></row>
          <row height="6"><text x="0" w="60" h="6">Koniec</text></row>
        </band>
        <band kind="summary" if="!Zamkniety" height="6"><text x="0" w="60" h="6">Rok otwarty</text></band>
      </page></report>)";
    const report::ReportTemplate t = report::ReportTemplate::parse(xml, QStringLiteral("t.xml"));
    // answered is false when the function for variables does not know the name at all, which
    // differs from answering with a null value. Both must count as not holding.
    struct Case {
        const char* name;
        QVariant value;
        bool answered;
        bool closed;  // the conditional row printed, the negated band not
    };
    const Case cases[] = {
        {"one", 1, true, true},
        {"true", true, true, true},
        {"a text", QStringLiteral("tak"), true, true},
        {"zero", 0, true, false},
        {"zero as text", QStringLiteral("0"), true, false},
        {"false", false, true, false},
        {"empty text", QString(), true, false},
        {"null", QVariant(), true, false},
        {"not answered", QVariant(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No dataset is given: the template has summary bands alone, and they are printed without
        // rows.
        report::ReportData data;
        // Returns whether the variable is known and puts its value into the second argument. It is
        // called while the report is prepared, and c is still the current case then.
        data.variables = [&](const QString& name, QVariant& value) {
            if (!c.answered || name != QStringLiteral("Zamkniety"))
                return false;
            value = c.value;
            return true;
        };
        const report::PreparedReport prepared = report::PrepareReport(t, data);
        ASSERT_EQ(prepared.pageCount(), 1);
        const QString text = prepared.pageText(0);
        EXPECT_EQ(text.contains(QStringLiteral("Bilans zamknięcia")), c.closed) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Rok otwarty")), !c.closed) << text.toStdString();
        // "Koniec" stands right under the rows printed.
        double saldo = -1, koniec = -1;
        // value(0) gives an empty text for an item without lines, so a rule or a frame is passed
        // over without a check of its own.
        for (const report::PreparedItem& item : prepared.pages[0].items) {
            if (item.lines.value(0) == QStringLiteral("Saldo"))
                saldo = item.rect.top();
            if (item.lines.value(0) == QStringLiteral("Koniec"))
                koniec = item.rect.top();
        }
        // Each row is 6 mm high. "Koniec" is therefore 12 mm below "Saldo" with the conditional
        // row between them and 6 mm without it; a gap left for the missing row would give 12 in
        // both cases.
        EXPECT_DOUBLE_EQ(koniec - saldo, c.closed ? 12.0 : 6.0);
    }
    // A condition naming an undeclared variable is refused when the template is read.
    EXPECT_THROW(report::ReportTemplate::parse(
                     "<report><page><band kind=\"summary\" if=\"Zamknienty\" height=\"5\"/></page></report>",
                     QStringLiteral("t.xml")),
                 report::TemplateError);
}

// Every text cell of a growing row holds its whole text, whether it reaches the row's foot
// or stands above it (a slip with the intention under its date), alone or beside another.
TEST(ReportTemplateTest, EveryTextCellOfAGrowingRowHoldsItsWholeText)
{
    // The rows differ in where the growing text stands: filling the row, below another cell, high
    // in a row taller than itself, or centred with room under it. In each of them the text needs
    // more height than the template gives it.
    const struct {
        const char* name;
        const char* row;
    } cases[] = {
        {"reaching the foot", R"(<row height="6" stretch="true"><text x="0" w="60" h="6">[Tekst]</text></row>)"},
        {"above the foot", R"(<row height="29" stretch="true"><text x="0" w="30" y="5" h="6">Dzień</text>)"
                           R"(<text x="0" w="120" y="19" h="6">[Tekst]</text></row>)"},
        {"high in a tall row", R"(<row height="12" stretch="true"><text x="0" w="40" h="5">[Tekst]</text>)"
                               R"(<text x="45" w="40" h="12">Obok</text></row>)"},
        {"centred above the foot", R"(<row height="20" stretch="true">)"
                                   R"(<text x="0" w="50" y="2" h="6" valign="center">[Tekst]</text></row>)"},
    };
    QStringList words;
    // Sixty words of several letters need more than three lines in every one of the columns, which
    // is checked below.
    for (int w = 1; w <= 60; ++w)
        words << QStringLiteral("słowo%1").arg(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString xml = QStringLiteral(R"(<report><variable name="Tekst"/><page><band kind="summary">%1</band>)"
                                           R"(</page></report>)")
                                .arg(QString::fromUtf8(c.row));
        const report::ReportTemplate t = report::ReportTemplate::parse(xml.toUtf8(), QStringLiteral("t.xml"));
        report::ReportData data;
        data.variables = [&](const QString& name, QVariant& value) {
            if (name != QStringLiteral("Tekst"))
                return false;
            value = words.join(u' ');
            return true;
        };
        const report::PreparedReport prepared = report::PrepareReport(t, data);
        ASSERT_GE(prepared.pageCount(), 1);
        // Points into prepared, which lives until the end of the loop's turn.
        const report::PreparedItem* text = nullptr;
        // The blank after słowo1 keeps a later line that begins with słowo10 from being taken for
        // the first.
        for (const report::PreparedItem& item : prepared.pages[0].items)
            if (item.lines.value(0).startsWith(QStringLiteral("słowo1 ")))
                text = &item;
        ASSERT_NE(text, nullptr);
        EXPECT_GT(text->lines.size(), 3);
        // The last word must close the last line, so no text was dropped at the end.
        EXPECT_TRUE(text->lines.last().endsWith(QStringLiteral("słowo60")));
        // The height the lines take in the font actually used. The cell's rectangle must be at
        // least that, with a small allowance for rounding.
        const double needed = text->lines.size() * report::Face(prepared.fonts.at(text->font)).lineHeight;
        EXPECT_GE(text->rect.height() + 1e-6, needed) << "every line within the cell";
    }
}

// A word wider than its column goes on in pieces: after its hyphen where one fits (a double
// surname), else where the column ends; a word that fits is never cut.
TEST(ReportTemplateTest, AWordWiderThanItsColumnPartsAfterItsHyphen)
{
    // The width is measured with the font and not given in millimetres, so the cases keep their
    // meaning with any font: the column holds "Wiśniewska-" and three letters more, but not the
    // whole double surname.
    const report::FontFace& face = report::Face(report::FontSpec{});
    const double column = report::TextWidth(face, QStringLiteral("Wiśniewska-Kow"));
    const struct {
        const char* name;
        QString text;
        QStringList lines;
    } cases[] = {
        {"a double surname", QStringLiteral("Wiśniewska-Kowalczyk"), {QStringLiteral("Wiśniewska-"), QStringLiteral("Kowalczyk")}},
        {"after names", QStringLiteral("Anna Wiśniewska-Kowalczyk"),
         {QStringLiteral("Anna"), QStringLiteral("Wiśniewska-"), QStringLiteral("Kowalczyk")}},
        {"no hyphen: where the column ends", QStringLiteral("Wiśniewskakowalczyk"), {}},
        {"fits", QStringLiteral("Wiśniewska"), {QStringLiteral("Wiśniewska")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The small addition keeps a text of exactly the column's width from being broken by a
        // rounding error.
        const report::WrappedText wrapped = report::WrapText(c.text, face, column + 0.01, true);
        // Where a word without a hyphen parts depends on the widths of its letters. The test
        // therefore asks for two pieces that together give the word again, with no letter lost and
        // no hyphen added.
        if (c.lines.isEmpty()) {
            EXPECT_EQ(wrapped.lines.size(), 2);
            EXPECT_EQ(wrapped.lines.join(QString()), c.text);
        } else {
            // Joined with a bar so that a failure shows both divisions in one line.
            EXPECT_EQ(wrapped.lines.join(u'|'), c.lines.join(u'|'));
        }
    }
}

// What stands below a growing text in its row (a date under a title, a rule under a topic)
// moves down by as much as the text grows, the row keeping its room below; a column beside
// the text stays where it is.
TEST(ReportTemplateTest, WhatStandsBelowAGrowingTextMovesDown)
{
    // textTop, belowTop and rowHeight repeat the numbers in the row's XML and have to be changed
    // along with it; the row's top is worked back from them.
    const struct {
        const char* name;
        const char* row;
        double textTop, belowTop;  // where the template puts the text and what stands below, mm within the row
        double rowHeight;
        bool moves;
    } cases[] = {
        {"a date under a title", R"(<row height="23" stretch="true"><text x="0" y="7" w="60" h="8">[Tekst]</text>)"
                                 R"(<text x="0" y="17" w="60" h="6">Pod</text></row>)",
         7, 17, 23, true},
        {"a rule under a topic", R"(<row height="5.5" stretch="true"><text x="10" w="60" h="5">[Tekst]</text>)"
                                 R"(<line x="0" y="5.2" w="80" width="0.25"/></row>)",
         0, 5.2, 5.5, true},
        {"a column beside", R"(<row height="10" stretch="true"><text x="0" y="0" w="60" h="5">[Tekst]</text>)"
                            R"(<text x="60" y="5" w="30" h="5">Pod</text></row>)",
         0, 5, 10, false},
    };
    // Thirty words do not fit on one line of 60 mm, so the text grows in every case.
    QStringList words;
    for (int w = 1; w <= 30; ++w)
        words << QStringLiteral("słowo%1").arg(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second band prints "Dalej" right under the growing row and so shows where that row
        // ends.
        const QString xml = QStringLiteral(R"(<report><variable name="Tekst"/><page><band kind="summary">%1</band>)"
                                           R"(<band kind="summary"><row height="5"><text x="0" w="60" h="5">Dalej</text></row></band>)"
                                           R"(</page></report>)")
                                .arg(QString::fromUtf8(c.row));
        const report::ReportTemplate t = report::ReportTemplate::parse(xml.toUtf8(), QStringLiteral("t.xml"));
        report::ReportData data;
        data.variables = [&](const QString& name, QVariant& value) {
            if (name != QStringLiteral("Tekst"))
                return false;
            value = words.join(u' ');
            return true;
        };
        const report::PreparedReport prepared = report::PrepareReport(t, data);
        ASSERT_EQ(prepared.pageCount(), 1);
        const report::PreparedItem *text = nullptr, *below = nullptr, *next = nullptr;
        // Each item is known by its content. In the second case what stands below is a rule
        // without text, so it is recognised by its kind.
        for (const report::PreparedItem& item : prepared.pages[0].items) {
            if (item.lines.value(0).startsWith(QStringLiteral("słowo1 ")))
                text = &item;
            else if (item.lines.value(0) == QStringLiteral("Pod") || item.kind == report::PreparedItem::Kind::Line)
                below = &item;
            else if (item.lines.value(0) == QStringLiteral("Dalej"))
                next = &item;
        }
        ASSERT_TRUE(text && below && next);
        ASSERT_GT(text->lines.size(), 1);
        // The end of the last line is worked out from the number of lines, because the cell's
        // rectangle may reach further down than its text.
        const double textBottom = text->rect.top() + text->lines.size() * report::Face(prepared.fonts.at(text->font)).lineHeight;
        const double rowTop = text->rect.top() - c.textTop;
        // How far the lower item has moved from its place in the template. For the rule under a
        // topic that place is the row's top + 5.2 mm.
        const double grown = below->rect.top() - (rowTop + c.belowTop);
        if (c.moves) {
            EXPECT_GE(below->rect.top() + 1e-6, textBottom) << "below the text's last line";
            // The row grows by the same amount as the lower item moved. For the rule, "Dalej"
            // stands 5.5 mm + grown below the row's top, so the 0.3 mm under the rule are kept.
            EXPECT_NEAR(next->rect.top() - rowTop, c.rowHeight + grown, 1e-6) << "the row keeps its room below";
        } else {
            // The other column begins at x = 60, just where the text ends, so they do not overlap
            // and the growth does not concern it.
            EXPECT_NEAR(grown, 0, 1e-6) << "beside the text, not below it";
        }
    }
}

// The last row of a page keeps clear of the page footer's rule, whether the rows are whole
// rows in frames or a text flowing on over pages.
TEST_F(ReportTest, TheLastRowOfAPageKeepsClearOfTheFooterRule)
{
    // The data band has a framed row of fixed height and a row that may be split, so one template
    // covers both ways a page can fill up. The footer begins with the rule, at y = 0.
    static const char* const kXml = R"(<report name="Lista">
      <page>
        <band kind="data">
          <row height="6"><text x="20" w="150" h="6" frame="all">[frxdbMain."A_NAZWISKO"]</text></row>
          <row height="5" stretch="true" split="true"><text x="20" w="150" h="5">[frxdbMain."A_UWAGI"]</text></row>
        </band>
        <band kind="pagefooter" height="8">
          <line x="20" y="0" w="150" width="0.5"/>
          <text x="20" y="3" w="70" h="4.5" size="8">Stopka</text>
        </band>
      </page>
    </report>)";
    const report::ReportTemplate tpl = report::ReportTemplate::parse(kXml, QStringLiteral("lista.xml"));
    // The first case breaks pages between many framed rows, the second within one long text.
    const struct {
        const char* name;
        int rows;
        int words;  // of the last row's text
    } cases[] = {{"rows in frames", 120, 0}, {"a text flowing on", 3, 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->connection().execute(QStringLiteral("DELETE FROM t_akty"));
        QStringList words;
        for (int w = 1; w <= c.words; ++w)
            words << QStringLiteral("słowo%1").arg(w);
        // Only the last row gets the long text. With no words the joined text is empty and add()
        // stores NULL.
        for (int i = 0; i < c.rows; ++i)
            add({i + 1, 2024, i + 1, QStringLiteral("Wiersz %1").arg(i + 1), {}, {}, {}, 0,
                 i + 1 == c.rows ? words.join(u' ') : QString()});
        Dataset rows(&db->connection());
        rows.setSql(QStringLiteral("SELECT a_nazwisko, a_uwagi FROM t_akty ORDER BY a_id"));
        rows.open();
        const report::PreparedReport prepared = report::PrepareReport(tpl, {&rows, {}});
        ASSERT_GT(prepared.pageCount(), 1);
        for (int p = 0; p < prepared.pageCount(); ++p) {
            SCOPED_TRACE(p);
            // Collects the position of the rule and the lower edge of the lowest text above it.
            // The footer's own text lies under the rule and is left out by its content.
            double rule = 0, lowest = 0;
            for (const report::PreparedItem& item : prepared.pages[p].items)
                if (item.kind == report::PreparedItem::Kind::Line)
                    rule = std::max(rule, item.rect.top());
            for (const report::PreparedItem& item : prepared.pages[p].items)
                if (item.kind == report::PreparedItem::Kind::Text && item.lines.value(0) != QStringLiteral("Stopka"))
                    lowest = std::max(lowest, item.rect.bottom());
            // Shows that the page has a rule at all; without one, rule would stay 0.
            EXPECT_GT(rule, 0);
            // At least 1 mm must be left between the two, as merely not overlapping would let a
            // frame touch the rule.
            EXPECT_LE(lowest, rule - 1.0) << "the lowest row ends " << rule - lowest << " mm above the rule";
        }
    }
}

// A heading row goes with the start of the row after it: a note nearly a page long moves to
// the next page with its heading, whether the rest of the band (a further heading and a text
// flowing on) would fit with them on a page or not.
TEST_F(ReportTest, AHeadingIsNeverLeftAloneAtTheFootOfAPage)
{
    // The first row takes 200 mm, so the heading "Notatka" would still fit under it but the note
    // would not. The last two rows are the rest of the band that must not influence this.
    static const char* const kXml = R"(<report name="Karta">
      <page>
        <band kind="data">
          <row height="200"><text x="20" w="150" h="6">Początek</text></row>
          <row height="7"><text x="20" w="150" h="6" bold="true">Notatka</text></row>
          <row height="5" stretch="true"><text x="20" w="150" h="5">[frxdbMain."A_UWAGI"]</text></row>
          <row height="9"><text x="20" y="2" w="150" h="6" bold="true">Adnotacje</text></row>
          <row height="5" stretch="true" split="true"><text x="20" w="150" h="5">[frxdbMain."A_IMIONA"]</text></row>
        </band>
      </page>
    </report>)";
    const report::ReportTemplate tpl = report::ReportTemplate::parse(kXml, QStringLiteral("karta.xml"));
    const double lineHeight = report::Face(report::FontSpec{}).lineHeight;
    // A page takes at least 270 and less than 280 mm, as the test of the groups counts 27 bands of
    // 10 mm. The heading of 7 mm fits with either note, 157 or 269 mm. With the 14 mm of the rows
    // that follow it comes to 171 mm, which fits, or 283, which does not.
    const struct {
        const char* name;
        double noteHeight;  // mm
    } cases[] = {{"the note with the rest fits on a page", 150}, {"the note with the rest is taller than a page", 262}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->connection().execute(QStringLiteral("DELETE FROM t_akty"));
        QStringList lines;
        // Adds lines as long as they stay under noteHeight. Each ends in a line break of its own,
        // so their number does not depend on how wide the column is.
        for (int l = 1; l * lineHeight < c.noteHeight; ++l)
            lines << QStringLiteral("linia%1").arg(l);
        // The note goes into a_uwagi and the text that flows on into a_imiona, the two fields the
        // template reads.
        add({1, 2024, 1, QStringLiteral("Karta"), QStringLiteral("adnotacja"), {}, {}, 0, lines.join(u'\n')});
        Dataset rows(&db->connection());
        rows.setSql(QStringLiteral("SELECT a_imiona, a_uwagi FROM t_akty"));
        rows.open();
        const report::PreparedReport prepared = report::PrepareReport(tpl, {&rows, {}});
        EXPECT_EQ(PageOf(prepared, QStringLiteral("Początek")), 0);
        EXPECT_EQ(PageOf(prepared, QStringLiteral("Notatka")), 1) << "no room for the note under it on the first page";
        EXPECT_EQ(PageOf(prepared, QStringLiteral("linia1")), 1) << "the heading with its note";
        // The text after the note may stand on the same page or a later one, but not before it.
        EXPECT_GE(PageOf(prepared, QStringLiteral("adnotacja")), 1);
    }
}

// A template that cannot work says where and why when it is read.
// A row marked split flows on: it starts where it comes and is cut between its lines at
// the foot of the page, and the heading rows of its band go with its first line. Each
// event: a heading of 8 mm, a description of at least 5 mm and a rule of 3 mm.
TEST_F(ReportTest, FlowingRowsStartWhereTheyComeAndRunOn)
{
    // An event with an empty description takes 8 + 5 + 3 = 16 mm, which is what the numbers of
    // events in the cases build on.
    static const char* const kXml = R"(<report name="Kronika">
      <page>
        <band kind="data">
          <row height="8"><text x="20" y="0" w="150" h="8" size="14" bold="true" upper="true">[frxdbMain."A_NAZWISKO"]</text></row>
          <row height="5" stretch="true" split="true"><text x="20" y="0" w="150" h="5" align="justify">[frxdbMain."A_UWAGI"]</text></row>
          <row height="3"><line x="20" y="1" w="40"/></row>
        </band>
      </page>
    </report>)";
    const report::ReportTemplate tpl = report::ReportTemplate::parse(kXml, QStringLiteral("kronika.xml"));
    struct Case {
        const char* name;
        int eventsBefore;  // events with an empty description ahead of the long one
        int words;
        int headingPage;   // where the long event's heading is printed
        int minLastPage;   // the page of its last word at least
    };
    // Fifteen events take 240 mm and leave about 30, enough for the heading and some lines.
    // Seventeen take 272 mm and leave less than 8, not enough for a heading and one line, 13 mm
    // together. 1300 words do not fit on one page.
    const Case cases[] = {
        {"room for the heading and some lines: it starts at the foot", 15, 300, 0, 1},
        {"no room for the heading and one line: both move on", 17, 40, 1, 1},
        {"a description longer than a page", 0, 1300, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->connection().execute(QStringLiteral("DELETE FROM t_akty"));
        // The ids rise from 1, and 500 and 501 are used below, so ordering by id puts the long
        // event after the short ones and before the last.
        for (int i = 0; i < c.eventsBefore; ++i)
            add({i + 1, 2024, i + 1, QStringLiteral("Krótkie %1").arg(i + 1), {}, {}, {}, 0, {}});
        // Padded to four digits because there are up to 1300 words; no word is then the beginning
        // of another.
        QStringList words;
        for (int w = 1; w <= c.words; ++w)
            words << QStringLiteral("ż%1").arg(w, 4, 10, QLatin1Char('0'));
        add({500, 2024, 500, QStringLiteral("Długie wydarzenie"), {}, {}, {}, 0, words.join(u' ')});
        add({501, 2024, 501, QStringLiteral("Następne"), {}, {}, {}, 0, QStringLiteral("koniec")});
        Dataset rows(&db->connection());
        rows.setSql(QStringLiteral("SELECT a_nazwisko, a_uwagi FROM t_akty ORDER BY a_id"));
        rows.open();
        const report::PreparedReport prepared = report::PrepareReport(tpl, {&rows, {}});
        auto pageOf = [&](const QString& text) { return PageOf(prepared, text); };
        QString all = AllText(prepared);
        QString missing;
        EXPECT_TRUE(InOrder(all, words, &missing)) << "every word, in order: " << missing.toStdString();
        // The name is stored in mixed case and looked for in capitals, so this also tests the
        // row's upper attribute with Polish letters.
        EXPECT_EQ(pageOf(QStringLiteral("DŁUGIE WYDARZENIE")), c.headingPage) << "the heading in capitals";
        // Together with the check before it: a heading left alone on the page before its text
        // would give two different pages.
        EXPECT_EQ(pageOf(words.first()), c.headingPage) << "the first line goes with the heading";
        EXPECT_GE(pageOf(words.last()), c.minLastPage);
        // The search starts with the last word of the description, so the next heading has to come
        // after it.
        EXPECT_TRUE(InOrder(all, {words.last(), QStringLiteral("NASTĘPNE"), QStringLiteral("koniec")}))
            << "the next event starts below the description";
        // Shows that the page was as full as the case needs: the last short event is still on the
        // first page.
        if (c.eventsBefore > 0) {
            EXPECT_EQ(pageOf(QStringLiteral("KRÓTKIE %1").arg(c.eventsBefore)), 0);
        }
    }
}

TEST(ReportTemplateTest, BrokenTemplatesAreRefusedWithTheReason)
{
    // reason is a part of the message the template's author gets to see, so a template refused on
    // another ground does not pass.
    struct Case {
        const char* name;
        const char* xml;
        const char* reason;
    };
    // Each template has one thing wrong and is otherwise as short as possible, so the message can
    // be traced to it. The first expects the file name and the line, t.xml:1.
    const Case cases[] = {
        {"not XML", "<report><page>", "t.xml:1"},
        {"unknown fragment", "<report><page><include fragment=\"nie-ma\"/></page></report>", "unknown fragment \"nie-ma\""},
        {"misspelt parameter", "<report><page><include fragment=\"summary\" lable=\"x\"/></page></report>", "has no parameter \"lable\""},
        {"missing parameter", "<report><page><include fragment=\"summary\"/></page></report>", "needs \"label\""},
        {"undeclared variable", "<report><page><band kind=\"data\"><text>[Wezwnie]</text></band></page></report>",
         "[Wezwnie] is not declared"},
        {"unknown band", "<report><page><band kind=\"detail\"/></page></report>", "unknown band kind \"detail\""},
        {"unknown attribute", "<report><page><band kind=\"data\"><text colour=\"red\">x</text></band></page></report>",
         "no attribute \"colour\""},
        {"unknown expression", "<report><page><band kind=\"data\"><text>[1 + 2]</text></band></page></report>",
         "unknown expression [1 + 2]"},
        {"no page", "<report/>", "no page"},
        {"sum of a variable", "<report><page><band kind=\"summary\"><text>[SUM(Rok)]</text></band></page></report>",
         "unknown expression [SUM(Rok)]"},
        {"group without a key", "<report><page><band kind=\"groupheader\"/></page></report>", "names its key field"},
        {"key on a data band", "<report><page><band kind=\"data\" key=\"A\"/></page></report>",
         "only a group header has a key"},
        {"two group levels",
         "<report><page><band kind=\"groupheader\" key=\"A\"/><band kind=\"groupheader\" key=\"B\"/></page></report>",
         "one group level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written out instead of EXPECT_THROW because the message is looked at as well. An
        // exception of another type is not caught here and fails the test.
        try {
            report::ReportTemplate::parse(c.xml, QStringLiteral("t.xml"));
            ADD_FAILURE() << "accepted";
        } catch (const report::TemplateError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
        }
    }
}

// A failure while the report is prepared goes to the error display; the window stays.
TEST_F(ReportTest, FailuresGoToTheErrorDisplay)
{
    // The act with id 1 exists, so the first case gets a row and does not end in the message about
    // missing data.
    addYear(2024, 1);
    struct Case {
        const char* name;
        // Changes one part of the window after it has been made and given its key, so everything
        // else works as usual. told is the name that must appear in the error.
        std::function<void(TbcPrintDlg&)> spoil;
        QString told;
    };
    const Case cases[] = {
        {"a field the query lacks",
         [](TbcPrintDlg& f) {
             // The template itself can be read, since the fields of a query are known only once it
             // is open. The missing field is therefore found while the report is being prepared.
             f.frxMain = report::ReportTemplate::parse(
                 "<report><page><band kind=\"data\"><text>[frxdbMain.\"A_BRAK\"]</text></band></page></report>",
                 QStringLiteral("brak.xml"));
         },
         QStringLiteral("A_BRAK")},
        {"a query the database refuses",
         [](TbcPrintDlg& f) { f.qryMain->setSql(QStringLiteral("SELECT * FROM t_nie_ma WHERE a_id = :id")); },
         QStringLiteral("T_NIE_MA")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        auto karta = form<TprtTestKarta>(QStringLiteral("TprtTestKarta"));
        karta->SetKey(1);
        c.spoil(*karta);
        karta->btnShowPreview->click();
        // One message for one failure, so it is not reported a second time on the way up.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().title, QStringLiteral("Błąd"));
        // Compared without regard to case, because the database writes unquoted names in capitals
        // while the query has t_nie_ma.
        EXPECT_TRUE(messages.last().text.contains(c.told, Qt::CaseInsensitive)) << messages.last().text.toStdString();
        // The first case fails with the query already open, the second while it is being opened.
        // Neither may leave it open.
        EXPECT_FALSE(karta->qryMain->isActive());
    }
    // No preview came up in any of the cases, not even an empty one.
    EXPECT_TRUE(modal.seen().isEmpty());
}

}  // namespace
