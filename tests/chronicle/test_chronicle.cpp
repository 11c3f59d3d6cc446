// The parish chronicle: a new event's defaults and the refused saves, the list and the
// item dialog driven as a user would, and the two prints read back from PDF.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "app/appfixture.h"
#include "app/ourparish.h"
#include "chronicle/chronicleprints.h"
#include "chronicle/kronika.h"
#include "forms/dbgrid.h"
#include "forms/dbdateedit.h"
#include "forms/dblineedit.h"
#include "report/pdftext.h"
#include "support/screenshot.h"

namespace olvex::test {
namespace {

// Every test starts from empty event and parish tables, which SetUp clears through the connection
// the suite shares. Rows then arrive by direct SQL (addEvent, setOurParish) or through the data
// module and the dialogs. Results are read back with count(), from the widgets, or from the text
// of an exported PDF. A modal dialog is answered by a step queued in a ModalScript, and the step
// must be queued before the action that opens the dialog is triggered. A list that is already open
// needs a refresh to show rows inserted by SQL.
class ChronicleTest : public AppTest {
protected:
    // GoogleTest calls the static found in the most derived fixture, so the base's suite set-up
    // runs only because it is called here.
    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
        RegisterChronicleForms();
        InstallParishHeading();
    }
    void SetUp() override
    {
        AppTest::SetUp();
        // Rows left by an earlier test would upset the totals from count() and the case that needs
        // an empty chronicle.
        connection().execute(QStringLiteral("DELETE FROM wydarzenia_parafii"));
        connection().execute(QStringLiteral("DELETE FROM parafie"));
    }

    // Writes straight to the table, past the dataset and its required-field checks, and returns
    // the new id so that a test can print or delete exactly that row.
    static int addEvent(const QString& title, const QDate& day, const QString& description = {})
    {
        const int id = NewId(QStringLiteral("g_wydarzenia_parafii"));
        // An empty description is bound as an invalid QVariant, so it goes in as no value and not
        // as an empty string.
        connection().execute(QStringLiteral("INSERT INTO wydarzenia_parafii (wp_id, wp_tytul, wp_dt, wp_opis) "
                                            "VALUES (:id, :t, :d, :o)"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("t"), title},
                              {QStringLiteral("d"), day},
                              {QStringLiteral("o"), description.isEmpty() ? QVariant() : QVariant(description)}});
        return id;
    }
    // Adds a parish without removing an earlier one, so the table must be empty before the call;
    // SetUp or the test itself sees to that.
    static void setOurParish(const QString& dedication, const QString& locality)
    {
        connection().execute(QStringLiteral("INSERT INTO parafie (p_id, p_wezwanie, p_miejscowosc, p_adres, "
                                            "p_f_nasza, p_f_aktualny) VALUES (:id, :w, :m, 'ul. Kościelna 1', 1, 1)"),
                             {{QStringLiteral("id"), NewId(QStringLiteral("g_parafie"))},
                              {QStringLiteral("w"), dedication},
                              {QStringLiteral("m"), locality}});
    }
    // The condition is pasted into the SQL as it stands, so it has to be a complete expression
    // with its literals quoted. Without one, the whole table is counted.
    static int count(const QString& where = {})
    {
        return connection()
            .selectValue(QStringLiteral("SELECT COUNT(*) FROM wydarzenia_parafii") +
                         (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }
    // The print saved as PDF and read back; empty after the no-data message.
    static PdfText print(TbcPrintDlg& window, const char* name)
    {
        const QString file = QDir(database->folder()).filePath(QString::fromLatin1(name));
        // The chronicle test exports twice under one name; removing the file first keeps the
        // earlier case's PDF from being read as the new one.
        QFile::remove(file);
        // Any result but Saved gives a default PdfText, so callers assert the page count before
        // they index into pages.
        if (window.ExportPdf(file) != TbcPrint::TExportResult::Saved)
            return {};
        const QString keep = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
        if (!keep.isEmpty()) {
            // QFile::copy does not overwrite, so without this a copy kept from an earlier run
            // would stay.
            QFile::remove(QDir(keep).filePath(QString::fromLatin1(name)));
            QFile::copy(file, QDir(keep).filePath(QString::fromLatin1(name)));
        }
        return ReadPdf(file);
    }
    // An empty result means post() went through. Only DatasetError is turned into text; another
    // exception reaches the test.
    static QString saveRefusal(Dataset& q)
    {
        try {
            q.post();
        } catch (const DatasetError& e) {
            return e.message();
        }
        return {};
    }

    // GoogleTest builds a new fixture object for each test, so messages do not carry over between
    // tests, but cases looped within one test have to clear them.
    RecordingPresenter presenter;
};

TEST_F(ChronicleTest, NewEventIsDatedTodayAndNeedsTitleAndDate)
{
    TdmfKronika module;
    module.qryWP->open();
    // Outside the dialog the refusal names the title field "Wydarzenie"; the dialog test below
    // expects "Tytuł" for the same column.
    struct Case {
        const char* name;
        const char* title;
        bool clearDate;
        const char* refusal;
    } cases[] = {
        {"no title", "", false, "Pole „Wydarzenie” musi być wypełnione."},
        {"no date", "Odpust", true, "Pole „Data” musi być wypełnione."},
        {"title and date", "Odpust", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset& q = *module.qryWP;
        q.append();
        EXPECT_EQ(q.value(QStringLiteral("WP_DT")).toDate(), QDate::currentDate());
        EXPECT_TRUE(q.text(QStringLiteral("WP_TYTUL")).isEmpty());
        // The id is already there after append(), before anything is posted.
        EXPECT_GT(q.intValue(QStringLiteral("WP_ID")), 0);
        // An empty title leaves the field untouched, so the first case tests a title never
        // entered.
        if (*c.title)
            q.setValue(QStringLiteral("WP_TYTUL"), QString::fromUtf8(c.title));
        if (c.clearDate)
            q.setValue(QStringLiteral("WP_DT"), QVariant());
        // Qt treats a null and an empty QString as equal, so "" in the table matches a save that
        // went through.
        EXPECT_EQ(saveRefusal(q), QString::fromUtf8(c.refusal));
        EXPECT_EQ(q.isEditing(), *c.refusal != 0) << "a refused event stays in edit";
        // Drops the refused row, so the next append() starts afresh and only the third case adds
        // to the count.
        if (q.isEditing())
            q.cancel();
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(ChronicleTest, EventIsTypedIntoTheDialogAndSaved)
{
    TKronika window;
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    ModalScript script;
    // The step runs while trigger() below is still busy with the dialog, so the checks after
    // trigger() see the finished save.
    script.then([](QDialog& dialog) {
        ModalScript::show(dialog);
        // A cast to a reference throws std::bad_cast if some other dialog has opened.
        auto& item = dynamic_cast<TKronikaPoz&>(dialog);
        EXPECT_EQ(item.windowTitle(), QStringLiteral("Wydarzenie"));
        item.edtTytul->setFocus();
        QTest::keyClicks(item.edtTytul, QStringLiteral("Poswiecenie dzwonu"));
        SaveScreenshot(item, QStringLiteral("TKronikaPoz"));
        item.btnZapisz->click();
        return dialog.result();
    });
    window.actDodaj->trigger();
    EXPECT_EQ(script.unexpected(), 0);
    // The date is not typed in, so this also shows that the default date was saved with the title.
    EXPECT_EQ(count(QStringLiteral("wp_tytul = 'Poswiecenie dzwonu' AND wp_dt = CURRENT_DATE")), 1);
    EXPECT_EQ(window.DataSet()->text(QStringLiteral("WP_TYTUL")), QStringLiteral("Poswiecenie dzwonu"));
}

// The title as the dialog shows it: "Tytuł", its caption over it, names it in a refusal; a
// pasted title longer than the column is kept whole to be shortened, never cut.
TEST_F(ChronicleTest, TheDialogKeepsAPastedTitleAndNamesItByItsCaption)
{
    TKronika window;
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    // The length in the message counts characters: 100 times "ą" is reported as 100, though it
    // takes 200 bytes in UTF-8.
    const struct {
        const char* name;
        QString pasted;
        QString refusal;
    } cases[] = {
        {"no title", {}, QStringLiteral("Pole „Tytuł” musi być wypełnione.")},
        {"a title longer than the column", QString(100, u'ą'),
         QStringLiteral("Tekst w polu „Tytuł” jest za długi (długość: 100, najwięcej: 64).")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The step reads the first recorded request, which would otherwise still be the previous
        // case's message.
        presenter.clear();
        QString refusal, kept;
        bool focused = false;
        ModalScript script;
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            auto& item = dynamic_cast<TKronikaPoz&>(dialog);
            item.edtTytul->setFocus();
            QApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(item.edtTytul, Qt::Key_V, Qt::ControlModifier);
            // Focus is moved off the title on purpose: only then does finding it there after the
            // click show that the refusal brought it back.
            item.edtData->setFocus();
            item.btnZapisz->click();
            refusal = presenter.empty() ? QString() : presenter.requests().front().text;
            kept = item.edtTytul->text();
            focused = item.edtTytul->hasFocus();
            // Leaves the dialog without saving, which is why the table is still empty at the end.
            return int(QDialog::Rejected);
        });
        window.actDodaj->trigger();
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(kept, c.pasted) << "nothing is cut";
        EXPECT_TRUE(focused);
    }
    EXPECT_EQ(count(), 0);
}

// With no event, the print windows open with preview and print disabled.
TEST_F(ChronicleTest, PrintButtonsAreDisabledOnAnEmptyChronicle)
{
    TKronika window;
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    EXPECT_EQ(window.tlbtnPrint->toolTip(), QStringLiteral("Wydruki z Kroniki Parafialnej"));
    EXPECT_EQ(window.tlbtnPrint->menu()->actions(),
              (QList<QAction*>{window.actWydWybranegoWydarz, window.actWydCalejKroniki}));
    // The print drop-down shows a printer, not the floppy disk of "&Zapisz".
    EXPECT_NE(window.tlbtnPrint->icon().pixmap(24).toImage(),
              window.style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(24).toImage());
    // A null icon would also differ from the floppy disk, so the comparison above would pass
    // without any icon.
    EXPECT_FALSE(window.tlbtnPrint->icon().isNull());
    // The empty case has to come first, because the event added in the second pass stays in the
    // table.
    for (bool withEvent : {false, true}) {
        SCOPED_TRACE(withEvent ? "one event" : "empty");
        if (withEvent) {
            addEvent(QStringLiteral("Odpust"), QDate(2020, 8, 15));
            // The event was inserted by SQL behind the open window, so the list has to read the
            // table again.
            window.DataSetRefresh1->trigger();
        }
        for (QAction* action : {window.actWydWybranegoWydarz, window.actWydCalejKroniki}) {
            ModalScript script;
            script.then([&](QDialog& dialog) {
                ModalScript::show(dialog);
                auto& print = dynamic_cast<TbcPrintDlg&>(dialog);
                EXPECT_EQ(print.btnShowPreview->isEnabled(), withEvent) << dialog.objectName().toStdString();
                EXPECT_EQ(print.btnDrukuj->isEnabled(), withEvent);
                return int(QDialog::Rejected);
            });
            action->trigger();
            EXPECT_EQ(script.unexpected(), 0);
        }
    }
}

// The book lists the events by date whatever the order of the list, names the parish in
// capitals on its title page, and lets a long description flow on across pages.
TEST_F(ChronicleTest, WholeChronicleIsInDateOrderAndFlowsOn)
{
    // Numbers are padded to four digits, "słowo0001" to "słowo1200"; unpadded, "słowo1" would also
    // be found inside "słowo10".
    QStringList words;
    for (int w = 1; w <= 1200; ++w)
        words << QStringLiteral("słowo%1").arg(w, 4, 10, QLatin1Char('0'));
    // Insertion order, title order and date order all differ. By title descending the list reads
    // Zbiórka, Bierzmowanie, Apel; the book must read Apel (2019), Zbiórka (2021), Bierzmowanie
    // (2022).
    addEvent(QStringLiteral("Zbiórka na dzwon"), QDate(2021, 3, 1), words.join(u' '));
    addEvent(QStringLiteral("Apel jasnogórski"), QDate(2019, 5, 3), QStringLiteral("Krótki opis."));
    addEvent(QStringLiteral("Bierzmowanie"), QDate(2022, 6, 12), QStringLiteral("Ostatnie."));
    struct Case {
        const char* name;
        bool ourParish;
        QStringList titlePage;
    } cases[] = {
        {"with the user's parish", true,
         {QStringLiteral("KRONIKA"), QStringLiteral("PARAFII RZYMSKOKATOLICKIEJ"), QStringLiteral("pod wezwaniem"),
          QStringLiteral("ŚW. KLEMENSA"), QStringLiteral("w miejscowości"), QStringLiteral("ŻABNICA")}},
        {"without", false, {QStringLiteral("KRONIKA"), QStringLiteral("pod wezwaniem"), QStringLiteral("w miejscowości")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection().execute(QStringLiteral("DELETE FROM parafie"));
        if (c.ourParish)
            setOurParish(QStringLiteral("św. Klemensa"), QStringLiteral("Żabnica"));
        // The list ordered by title, descending.
        TKronika window;
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        window.DataSet()->setSort({{QStringLiteral("WP_TYTUL"), true}});
        SaveScreenshot(window, QStringLiteral("TKronika"));
        TprtCalaKronika book;
        const PdfText pdf = print(book, "kronika.pdf");
        // Stops the test before pages[0] and pages[1] are indexed if the export gave nothing.
        ASSERT_GE(pdf.pageCount(), 3);
        EXPECT_TRUE(InOrder(pdf.pages[0], c.titlePage)) << pdf.pages[0].toStdString();
        EXPECT_FALSE(pdf.pages[0].contains(QStringLiteral("Apel"))) << "the title page stands alone";
        // The search is case-sensitive, so "KLEMENSA" on the title page does not match.
        EXPECT_EQ(pdf.pages[0].contains(QStringLiteral("Klemensa")), false) << "capitals only";
        EXPECT_FALSE(pdf.pages[0].contains(QStringLiteral("Strona"))) << "the title page carries no footer";
        QString missing;
        EXPECT_TRUE(InOrder(pdf.all(), {QStringLiteral("Apel jasnogórski"), QStringLiteral("03 maja 2019"),
                                        QStringLiteral("Krótki opis."), QStringLiteral("Zbiórka na dzwon"),
                                        QStringLiteral("01 marca 2021")},
                            &missing))
            << missing.toStdString();
        EXPECT_TRUE(InOrder(pdf.all(), words, &missing)) << "every word, in order: " << missing.toStdString();
        // The long event's title shares a page with the end of the event before it, so no page
        // break comes between them.
        EXPECT_EQ(pdf.pageOf(QStringLiteral("Zbiórka na dzwon")), pdf.pageOf(QStringLiteral("Krótki opis.")))
            << "the long description starts where it comes";
        EXPECT_GT(pdf.pageOf(words.last()), pdf.pageOf(words.first()));
        EXPECT_TRUE(InOrder(pdf.all(), {words.last(), QStringLiteral("Bierzmowanie"), QStringLiteral("Ostatnie.")}));
        EXPECT_TRUE(pdf.pages[1].contains(QStringLiteral("Wydruk z Kroniki Parafialnej")));
        // The title page counts in the numbering although it shows no number: the page after it is
        // 2, and the total includes it.
        EXPECT_TRUE(pdf.pages[1].contains(QStringLiteral("Strona 2 z %1").arg(pdf.pageCount())));
    }
}

TEST_F(ChronicleTest, ChosenEventPrintsThatEventOnly)
{
    setOurParish(QStringLiteral("św. Klemensa"), QStringLiteral("Żabnica"));
    const int odpust = addEvent(QStringLiteral("Odpust parafialny"), QDate(2020, 8, 15), QStringLiteral("Suma odpustowa."));
    addEvent(QStringLiteral("Wizytacja"), QDate(2020, 9, 1), QStringLiteral("Ksiądz biskup."));
    TprtWybWydKroniki one;
    // The key picks the event to print, so it is set before the export.
    one.SetKey(odpust);
    const PdfText pdf = print(one, "wydarzenie.pdf");
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_TRUE(InOrder(pdf.all(), {QStringLiteral("Parafia rzymskokatolicka"), QStringLiteral("pw. św. Klemensa"),
                                    QStringLiteral("Odpust parafialny"), QStringLiteral("15 sierpnia 2020"),
                                    QStringLiteral("Suma odpustowa.")}))
        << pdf.all().toStdString();
    EXPECT_FALSE(pdf.all().contains(QStringLiteral("Wizytacja")));

    // Deleted by another workstation since: the no-data message.
    connection().execute(QStringLiteral("DELETE FROM wydarzenia_parafii WHERE wp_id = :id"), {{QStringLiteral("id"), odpust}});
    // The same print object is exported a second time, so it must look the event up again and not
    // reuse the rows of its first export.
    EXPECT_EQ(one.ExportPdf(QDir(database->folder()).filePath(QStringLiteral("brak.pdf"))),
              TbcPrint::TExportResult::NoData);
}

}  // namespace
}  // namespace olvex::test
