// Document templates: the catalogue rebuilt from real folder trees (the import cases as a
// table), the search with "%" and "_" typed as themselves, and opening a template through
// the desktop seam.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/appfixture.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/folderchooser.h"
#include "forms/testing/recordingdesktop.h"
#include "support/heldtransaction.h"
#include "support/screenshot.h"
#include "templates/templateimport.h"
#include "templates/wzorydok.h"
#include "templates/wzorywindows.h"

namespace olvex::test {
namespace {

class TemplatesTest : public AppTest {
protected:
    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
        RegisterTemplateForms();
    }
    void SetUp() override
    {
        AppTest::SetUp();
        // The root must exist before the documents folder is made in it, as the two calls that
        // follow build on it.
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(documents());
        SetTemplateFolder(documents());
        // The chooser reads chosen when it is called, not when it is installed, so import() can
        // set it just before the click. It also captures this, so it must not stay installed
        // longer than the fixture lives.
        m_previous = SetFolderChooser([this](QWidget*, const QString&, const QString& start) {
            EXPECT_EQ(start, documents()) << "the chooser starts in the documents folder";
            return chosen;
        });
        // Categories left in the database would show up in catalogue(), so every test begins
        // without them.
        connection().execute(QStringLiteral("DELETE FROM kategorie_wzorow_dok"));
        // The search settings are shared through a reference and outlive a window, so one test's
        // phrase or limit would otherwise reach the next.
        SearchSettings() = {};
    }
    void TearDown() override
    {
        // Puts back the earlier chooser while the fixture still exists; the installed one points
        // to this object.
        SetFolderChooser(m_previous);
        AppTest::TearDown();
    }

public:
    // Used by the cases' tree makers.
    QString documents() const { return root.filePath(QStringLiteral("Wzory")); }
    // A file under the documents folder, with its folders.
    void file(const QString& relative) const
    {
        const QString path = QDir(documents()).filePath(relative);
        // QFile makes no folders, so the whole chain down to the file is made first; for
        // "Listy/2020/stare/b.b.odt" that is three levels.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // A fatal check in a helper ends the helper alone; the test that called it goes on with
        // the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("wzór");
    }
    // The catalogue as "category: name=path" lines in category and name order.
    static QStringList catalogue()
    {
        QStringList lines;
        // The LEFT JOIN keeps a category without documents, which comes out as "name: =". Within a
        // category the rows follow the path, not the name: "Listy/2020/stare/b.b.odt" comes before
        // "Listy/a.odt", so b.b is listed ahead of a.
        for (const QVariantList& row : connection().selectRows(
                 QStringLiteral("SELECT kwd_nazwa, wdok_nazwa, wdok_sciezka FROM kategorie_wzorow_dok "
                                "LEFT JOIN wzory_dokumentow ON wdok_kwd_id = kwd_id ORDER BY kwd_nazwa, wdok_sciezka")))
            lines << row[0].toString() + QStringLiteral(": ") + row[1].toString() + u'=' + row[2].toString();
        return lines;
    }
    // Runs "&Dodaj kategorie" in the administrator's window with the folder chosen (empty:
    // the documents folder itself).
    // The question before the catalogue is replaced gets the answer given (Yes by default).
    void import(const QString& folder, bool replace = true)
    {
        chosen = folder.isEmpty() ? documents() : folder;
        TZarzadzanieWzorDok window;
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        // The answer has to be ready before the click, because the question is asked while click()
        // is still running. It is dropped afterwards so that one not used up cannot answer a later
        // question.
        presenter.answer(replace);
        window.btnDodajKategorie->click();
        presenter.dropAnswers();
        SaveScreenshot(window, QStringLiteral("TZarzadzanieWzorDok"));
    }
    // The error boxes shown (not the question).
    QStringList errors() const
    {
        QStringList texts;
        // Questions carry YesNo buttons and are passed over. The requests pile up until
        // presenter.clear(), so a test that counts errors clears them before the action it looks
        // at.
        for (const MessageRequest& r : presenter.requests())
            if (r.buttons == MessageButtons::Ok)
                texts << r.text;
        return texts;
    }

    // Also holds folders beside "Wzory", such as "Inne", which lie outside the documents folder
    // but still go with the fixture.
    QTemporaryDir root;
    // What the installed chooser returns; import() sets it on each call.
    QString chosen;
    FolderChooser m_previous;
    RecordingPresenter presenter;
};

// Every case starts from a catalogue of one document, "Stare", then swaps the tree on disk and
// imports again. A refusal is thus told from an import that quietly wrote nothing or emptied the
// tables.
TEST_F(TemplatesTest, ImportCases)
{
    // Three nested folders of 100 letters give a relative path of 6 + 100 + 1 + 100 + 1 + 100 + 6
    // = 314 characters, over the limit of 255, while each single folder name stays short enough
    // for a file system.
    const QString longFolder = QString(100, u'd');
    struct Case {
        const char* name;
        std::function<void(TemplatesTest&)> tree;  // made before the import, after the first catalogue
        QString folder;                            // relative to the documents folder; absolute when it starts with "/"
        QStringList expected;                      // the catalogue afterwards; empty: the first one stays
        const char* message;                       // the error shown, part of it; empty: none
    };
    const Case cases[] = {
        {"nested folders, a loose file skipped",
         [](TemplatesTest& t) {
             t.file(QStringLiteral("Listy/a.odt"));
             // The category is the first folder level however deep the file lies, and only the
             // last suffix is cut from the name, so "b.b.odt" becomes "b.b".
             t.file(QStringLiteral("Listy/2020/stare/b.b.odt"));
             t.file(QStringLiteral("Zaświadczenia/c.pdf"));
             // Lies directly in the documents folder, so there is no folder to name its category
             // and it is expected nowhere in the catalogue.
             t.file(QStringLiteral("luzny.odt"));
         },
         QString(),
         {QStringLiteral("Listy: b.b=Listy/2020/stare/b.b.odt"), QStringLiteral("Listy: a=Listy/a.odt"),
          QStringLiteral("Zaświadczenia: c=Zaświadczenia/c.pdf")},
         ""},
        {"a folder of the documents folder: paths keep its name",
         [](TemplatesTest& t) { t.file(QStringLiteral("Grupa/Pisma/x.doc")); }, QStringLiteral("Grupa"),
         {QStringLiteral("Pisma: x=Grupa/Pisma/x.doc")}, ""},
        {"a folder outside the documents folder is refused",
         [](TemplatesTest& t) {
             // "Inne" is a sibling of "Wzory" under the same root. It has a category folder and a
             // file, so its place is the reason for the refusal, not a lack of documents.
             QDir().mkpath(t.root.filePath(QStringLiteral("Inne/Kat")));
             QFile f(t.root.filePath(QStringLiteral("Inne/Kat/y.odt")));
             (void)f.open(QIODevice::WriteOnly);
         },
         QStringLiteral("/Inne"), {}, "poza folderem dokumentów"},
        {"a name code page 1250 cannot hold",
         [](TemplatesTest& t) {
             // This file could be imported by itself; the case shows that one bad name refuses the
             // whole import, not just its own row.
             t.file(QStringLiteral("Listy/a.odt"));
             // The "ś" is in code page 1250 and the smiling face is not. The message has to name
             // the file by its path relative to the documents folder.
             t.file(QStringLiteral("Listy/uśmiech ☺.odt"));
         },
         QString(), {}, "Listy/uśmiech ☺.odt"},
        {"a path longer than 255 characters",
         [&](TemplatesTest& t) {
             t.file(QStringLiteral("Listy/a.odt"));
             t.file(QStringLiteral("Listy/") + longFolder + u'/' + longFolder + u'/' + longFolder + QStringLiteral("/z.odt"));
         },
         QString(), {}, "dłuższe niż 255"},
        {"a symbolic-link loop ends",
         [](TemplatesTest& t) {
             t.file(QStringLiteral("Listy/a.odt"));
             // The link inside "Listy" points back to "Listy", so following it without a guard
             // would give petla/a.odt, petla/petla/a.odt and so on. The document is expected once,
             // under its real path.
             QFile::link(QDir(t.documents()).filePath(QStringLiteral("Listy")),
                         QDir(t.documents()).filePath(QStringLiteral("Listy/petla")));
         },
         QString(), {QStringLiteral("Listy: a=Listy/a.odt")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so both trees are removed or the files of one case would be
        // imported in the next.
        QDir(documents()).removeRecursively();
        QDir(root.filePath(QStringLiteral("Inne"))).removeRecursively();
        // The catalogue before: one category that a refused import must leave.
        file(QStringLiteral("Stare/s.odt"));
        import(QString());
        // Fatal, because without this starting catalogue the checks after the second import would
        // mean nothing.
        ASSERT_EQ(catalogue(), QStringList{QStringLiteral("Stare: s=Stare/s.odt")});
        // With the folder gone from disk, a "Stare" row seen after the second import can only be
        // the old one, kept.
        QDir(QDir(documents()).filePath(QStringLiteral("Stare"))).removeRecursively();
        c.tree(*this);
        // Forgets the boxes of the first import, so errors() speaks of the second one only.
        presenter.clear();
        import(c.folder.isEmpty()          ? QString()
               : c.folder.startsWith(u'/') ? root.path() + c.folder
                                           : QDir(documents()).filePath(c.folder));
        // The message decides which way a case is checked; for a refused import the expected list
        // is not looked at.
        if (*c.message) {
            // Fatal, since last() on an empty list is not allowed.
            ASSERT_EQ(errors().size(), 1);
            EXPECT_TRUE(errors().last().contains(QString::fromUtf8(c.message))) << errors().last().toStdString();
            EXPECT_EQ(catalogue(), QStringList{QStringLiteral("Stare: s=Stare/s.odt")}) << "the old catalogue stays";
        } else {
            EXPECT_TRUE(errors().empty());
            EXPECT_EQ(catalogue(), c.expected);
        }
    }
}

// The backup folder (by default "kopie" in the documents folder) is never a category, and
// the catalogue is replaced only when the user says so.
TEST_F(TemplatesTest, TheBackupFolderIsLeftOutAndTheReplacementIsAskedFor)
{
    SetBackupFolderOfTemplates(QDir(documents()).filePath(QStringLiteral("kopie")));
    file(QStringLiteral("Listy/a.odt"));
    // The folder gets a file so that it would qualify as a category like "Listy" if it were not
    // left out.
    file(QStringLiteral("kopie/olvex-2027-01-02.fbk"));
    import(QString());
    EXPECT_EQ(catalogue(), QStringList{QStringLiteral("Listy: a=Listy/a.odt")});
    // The count covers every kind of box, so this also shows that no error came. The question is
    // asked even though SetUp has emptied the catalogue.
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().buttons, MessageButtons::YesNo);
    EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("zastąpione"))) << presenter.last().text.toStdString();

    // "No": the catalogue stays as it was.
    file(QStringLiteral("Pisma/b.odt"));
    import(QString(), false);
    // "Pisma/b.odt" is on disk by now; its absence here shows that the refused replacement wrote
    // nothing.
    EXPECT_EQ(catalogue(), QStringList{QStringLiteral("Listy: a=Listy/a.odt")});
    SetBackupFolderOfTemplates(QString());
}

// A failure while the new catalogue is written (another workstation holds an old
// category) leaves the old catalogue whole and no half of the new one.
TEST_F(TemplatesTest, FailedImportLeavesTheOldCatalogue)
{
    file(QStringLiteral("Stare/s.odt"));
    import(QString());
    // The new tree shares nothing with the old one, so a mixed catalogue would be seen at once.
    QDir(QDir(documents()).filePath(QStringLiteral("Stare"))).removeRecursively();
    file(QStringLiteral("Nowe/n.odt"));
    {
        HeldTransaction other(connection());
        // The uncommitted change keeps the old category's row locked against the import, which has
        // to replace it. The name "Stare!" would show in the last check if this transaction were
        // ever committed.
        other.execute(QStringLiteral("UPDATE kategorie_wzorow_dok SET kwd_nazwa = 'Stare!'"));
        other.rollbackAfter(std::chrono::seconds(20));
        presenter.clear();
        import(QString());
        EXPECT_EQ(errors().size(), 1) << "the failure is shown";
    }
    // Read after the other transaction's scope has ended, so what is compared is the settled state
    // of the tables.
    EXPECT_EQ(catalogue(), QStringList{QStringLiteral("Stare: s=Stare/s.odt")});
}

// Renaming asks in the dialog and keeps the file's path; deleting asks first, and "No"
// changes nothing; deleting all categories takes their documents with them.
TEST_F(TemplatesTest, AdministratorRenamesAndDeletes)
{
    file(QStringLiteral("Listy/a.odt"));
    file(QStringLiteral("Listy/b.odt"));
    file(QStringLiteral("Pisma/c.odt"));
    import(QString());
    // No row is selected by the test: it relies on the window opening on the first category,
    // "Listy", and its first document, "a".
    TZarzadzanieWzorDok window;
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    ModalScript script;
    // The steps are set before the click because the dialog is modal: the click does not return
    // until the dialog has been answered.
    script.then([](QDialog& dialog) {
        ModalScript::show(dialog);
        // A cast to a reference throws when another dialog opens, so the script cannot go on with
        // the wrong one.
        auto& rename = dynamic_cast<TPoprawNazweWzorDok&>(dialog);
        EXPECT_EQ(rename.windowTitle(), QStringLiteral("Popraw wzór dokumentu"));
        // Selects the old name so that the typed text replaces it instead of being added to it.
        rename.edtNazwa->selectAll();
        QTest::keyClicks(rename.edtNazwa, QStringLiteral("Pismo A"));
        rename.btnZapisz->click();
        return dialog.result();
    });
    window.btnPoprawDokument->click();
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(catalogue().contains(QStringLiteral("Listy: Pismo A=Listy/a.odt"))) << catalogue().join(u'|').toStdString();

    presenter.answer(false);
    window.btnUsunDokument->click();
    EXPECT_EQ(presenter.last().text, QStringLiteral("Czy napewno usunąć dokument z bazy danych?"));
    EXPECT_EQ(catalogue().size(), 3) << "No keeps the document";
    presenter.answer(true);
    // "Listy" goes with both of its documents, which takes the catalogue from three lines to the
    // single one of "Pisma".
    window.btnUsunKategorie->click();
    EXPECT_EQ(presenter.last().text, QStringLiteral("Czy napewno usunąć wskazaną kategorię?"));
    EXPECT_EQ(catalogue(), QStringList{QStringLiteral("Pisma: c=Pisma/c.odt")});
    presenter.answer(true);
    window.btnUsunKategorieWszystkie->click();
    EXPECT_EQ(presenter.last().text, QStringLiteral("Czy napewno usunąć wszystkie dane z bazy danych?"));
    EXPECT_TRUE(catalogue().isEmpty());
    // catalogue() starts from the categories and would not show documents left without one, so
    // their table is counted directly.
    EXPECT_EQ(connection().selectValue(QStringLiteral("SELECT COUNT(*) FROM wzory_dokumentow")).toInt(), 0);
}

// Each case runs in a new window over the same six documents and checks the rows found and their
// order, the message, the open button and, for refused input, where the focus lands.
TEST_F(TemplatesTest, SearchCases)
{
    // The names are picked so that a wildcard taken literally and one left active give different
    // results: "%" as a wildcard would find all six, and "_o_" would also match the "Pod" of
    // "Podanie o ślub".
    const QStringList names{QStringLiteral("100% zgody"), QStringLiteral("Podanie_o_chrzest"),
                            QStringLiteral("Podanie o ślub"), QStringLiteral("Zaświadczenie o chrzcie"),
                            QStringLiteral("Zgoda 100 procent"), QStringLiteral("a\\b")};
    for (const QString& name : names)
        file(QStringLiteral("Kat/") + name + QStringLiteral(".odt"));
    import(QString());
    struct Case {
        const char* name;
        const char* phrase;
        bool inside;
        // Kept as text because it is typed into the field as it stands, including the empty and
        // the non-numeric cases.
        const char* maximum;
        QStringList found;
        const char* message;
        const char* refusedField = "";  // where the focus goes back
    };
    const Case cases[] = {
        {"inside", "chrz", true, "25", {QStringLiteral("Podanie_o_chrzest"), QStringLiteral("Zaświadczenie o chrzcie")}, ""},
        {"at the start only", "Pod", false, "25", {QStringLiteral("Podanie o ślub"), QStringLiteral("Podanie_o_chrzest")}, ""},
        {"percent as itself", "%", true, "25", {QStringLiteral("100% zgody")}, ""},
        {"underscore as itself", "_o_", true, "25", {QStringLiteral("Podanie_o_chrzest")}, ""},
        {"backslash as itself", "\\", true, "25", {QStringLiteral("a\\b")}, ""},
        {"at most the maximum", "Pod", false, "1", {QStringLiteral("Podanie o ślub")}, ""},
        {"empty maximum means 25", "Pod", false, "", {QStringLiteral("Podanie o ślub"), QStringLiteral("Podanie_o_chrzest")}, ""},
        {"nothing found", "xyz", true, "25", {}, "Nie znaleziono danych ..."},
        {"empty phrase", "  ", true, "25", {}, "Pole \"Szukana fraza\" nie może być puste.", "cbxFraza"},
        {"maximum not a number", "Pod", true, "abc", {}, "dodatnią liczbę całkowitą", "edtMaks"},
        {"maximum zero", "Pod", true, "0", {}, "dodatnią liczbę całkowitą", "edtMaks"},
        {"maximum negative", "Pod", true, "-3", {}, "dodatnią liczbę całkowitą", "edtMaks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.clear();
        TZnajdzWzorDok search;
        // A new window takes over the settings of the one before, so each case sets all three
        // inputs itself.
        search.cbxFraza->setEditText(QString::fromUtf8(c.phrase));
        search.chkWewnatrz->setChecked(c.inside);
        search.edtMaks->setText(QString::fromLatin1(c.maximum));
        // Focus can be checked only in an active window, so just the refused cases show theirs.
        // The focus is first moved to the button; otherwise the field might have had it all along.
        if (*c.refusedField) {
            search.show();
            QApplication::setActiveWindow(&search);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&search));
            search.btnSzukaj->setFocus();
        }
        search.btnSzukaj->click();
        if (*c.refusedField) {
            QWidget* focus = QApplication::focusWidget();
            // An editable combo box gives the focus to its inner line edit, which has no object
            // name; going up to the first named parent reaches "cbxFraza".
            while (focus && focus->objectName().isEmpty())  // the drop-down's own line edit
                focus = focus->parentWidget();
            EXPECT_EQ(focus ? focus->objectName() : QString(), QLatin1String(c.refusedField));
        }
        if (QLatin1String(c.name) == QLatin1String("inside")) {
            search.show();
            SaveScreenshot(search, QStringLiteral("TZnajdzWzorDok"));
        }
        QStringList found;
        Dataset* results = search.dmfZnajdz->qrySzuk;
        // A refused search leaves the dataset closed; the test of isActive() then skips the loop
        // and found stays empty, as those cases expect.
        for (int r = 0; results->isActive() && r < results->rowCount(); ++r)
            found << results->valueAt(r, results->fieldIndex(QStringLiteral("WDOK_NAZWA"))).toString();
        EXPECT_EQ(found, c.found);
        // The button must be usable exactly when there is a row to open.
        EXPECT_EQ(search.btnOtworz->isEnabled(), !c.found.isEmpty());
        if (*c.message) {
            ASSERT_EQ(presenter.count(), 1);
            EXPECT_TRUE(presenter.last().text.contains(QString::fromUtf8(c.message))) << presenter.last().text.toStdString();
        } else {
            EXPECT_TRUE(presenter.empty());
        }
        EXPECT_TRUE(search.lblStatus->text().isEmpty());
        search.reject();
    }
    // A letter the catalogue cannot hold is refused as it is typed, the phrase before it kept.
    {
        TZnajdzWzorDok search;
        presenter.clear();
        search.cbxFraza->setEditText(QStringLiteral("Pod"));
        // insert() changes the text through the line edit, after "Pod". All three letters are
        // refused together, and the message names the first of them.
        search.cbxFraza->lineEdit()->insert(QStringLiteral("Жук"));
        QApplication::processEvents();  // the message comes once the change is handled
        EXPECT_EQ(search.cbxFraza->currentText(), QStringLiteral("Pod"));
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("„Ж” (U+0416)"))) << presenter.last().text.toStdString();
    }
    // The case with a maximum of 1 is followed by accepted searches with 25, so 25 is the last
    // good value before "abc", "0" and "-3" are tried.
    EXPECT_EQ(SearchSettings().limit, 25) << "a bad maximum is not kept";
    EXPECT_TRUE(SearchSettings().history.contains(QStringLiteral("chrz")));
    EXPECT_FALSE(SearchSettings().history.contains(QStringLiteral(""))) << "an empty phrase is not remembered";
}

// The first window is closed and destroyed before the second is made, so the values can only have
// come through the shared settings.
TEST_F(TemplatesTest, SearchWindowKeepsItsSettingsForTheNextOpening)
{
    {
        TZnajdzWzorDok search;
        search.chkWewnatrz->setChecked(false);
        search.edtMaks->setText(QStringLiteral("7"));
        search.cbxFraza->setEditText(QStringLiteral("Pod"));
        // The catalogue is empty here, so the search finds nothing; its settings must be kept all
        // the same.
        search.btnSzukaj->click();
        search.reject();
    }
    TZnajdzWzorDok again;
    EXPECT_FALSE(again.chkWewnatrz->isChecked());
    EXPECT_EQ(again.edtMaks->text(), QStringLiteral("7"));
    EXPECT_EQ(again.cbxFraza->currentText(), QStringLiteral("Pod"));
}

TEST_F(TemplatesTest, OpeningATemplateGoesToTheDesktop)
{
    file(QStringLiteral("Listy/a.odt"));
    file(QStringLiteral("Listy/b.odt"));
    import(QString());
    presenter.clear();
    // Removed after the import, so the catalogue still lists a document whose file is gone.
    QFile::remove(QDir(documents()).filePath(QStringLiteral("Listy/b.odt")));
    // Must exist before the button is pressed, so that the opening is recorded.
    RecordingDesktop desktop;
    TWzoryDokumentow window;
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    Dataset* documentsList = window.dmfWzorDok->qryDok;
    ASSERT_EQ(documentsList->rowCount(), 2);
    SaveScreenshot(window, QStringLiteral("TWzoryDokumentow"));
    window.btnOtworz->click();
    ASSERT_EQ(desktop.opened().size(), 1);
    // The catalogue stores "Listy/a.odt" relative to the documents folder; the full path shows
    // that the window joins the two.
    EXPECT_EQ(desktop.opened().first().toLocalFile(), QDir(documents()).filePath(QStringLiteral("Listy/a.odt")));
    EXPECT_TRUE(presenter.empty());
    // Moves from "a" to "b", the document whose file was removed.
    documentsList->last();
    window.btnOtworz->click();
    EXPECT_EQ(desktop.opened().size(), 1) << "a missing file is not opened";
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Plik w podanej ścieżce nie istnieje.\n Plik: ") +
                                         QDir(documents()).filePath(QStringLiteral("Listy/b.odt")) + u'.');
}

}  // namespace
}  // namespace olvex::test
