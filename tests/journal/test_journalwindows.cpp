// The change journal's windows on a real database: the journal with its labels, a row's
// history from a list, putting a deleted row back, and the exports that are journaled.
#include <gtest/gtest.h>
#include <QApplication>

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "app/appfixture.h"
#include "core/dataset/dataset.h"
#include "core/records/currentuser.h"
#include "core/records/journal.h"
#include "dict/dictwindows.h"
#include "dict/dmdict.h"
#include "forms/childforms.h"
#include "forms/dbgrid.h"
#include "forms/listwindow.h"
#include "forms/recorddialogs.h"
#include "forms/rowhistory.h"
#include "journal/dziennikzmian.h"
#include "journal/journalnames.h"
#include "journal/restore.h"
#include "people/prtosoba.h"
#include "support/screenshot.h"

// Prints a QString as quoted text when a check fails. It stands in the global namespace because
// GoogleTest looks PrintTo up by the argument's type, and QString lives there; inside olvex::test
// it would not be found.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace olvex::test {
namespace {

// The database and the dictionary module live for the whole suite, so rows left by one test are
// seen by the next. The tests therefore use ids of their own (700, 800, 900), filter the journal,
// or read only rows newer than lastId() taken before the action.
class JournalWindows : public AppTest {
protected:
    static void SetUpTestSuite()
    {
        // The base fixture comes first, since the insert below already needs its connection.
        AppTest::SetUpTestSuite();
        RegisterJournalForms();
        RegisterDictForms();
        dictionaries = new TdmfDict;
        // The locality every family of addFamily() points at through r_a_mprf_id. It is inserted
        // once per suite; inside addFamily() the second call would repeat the key 900.
        connection().execute(QStringLiteral("INSERT INTO miejscowosci_parafii (mprf_id, mprf_nazwa, mprf_lp, "
                                            "mprf_f_aktualny) VALUES (900, 'Dębowa', 1, 1)"));
    }
    static void TearDownTestSuite()
    {
        // Taken down in the reverse order of the set-up: the module goes while the base fixture
        // still stands.
        delete dictionaries;
        dictionaries = nullptr;
        AppTest::TearDownTestSuite();
    }
    // Runs before each test, so a test that switches the user (the clerk of the history test, the
    // login as EWA) does not pass that user on to the next one.
    void SetUp() override
    {
        AppTest::SetUp();
        TrAppUser admin;
        admin.Id = 1;
        admin.Login = QStringLiteral("ADMIN");
        admin.Active = admin.Administrator = true;
        SetCurrentUser(admin);
        // The name for the journal is set on the connection, apart from the current user. It
        // differs from the login ADMIN on purpose of the checks: a row that says OLA got its name
        // from here and not from CurrentUser().
        SetJournalIdentity(connection(), QStringLiteral("OLA"));
    }

    // The highest journal id so far. MAX over an empty table is NULL, which COALESCE turns into 0,
    // so "dz_id > lastId()" also works before the first entry.
    static qint64 lastId()
    {
        return connection().selectValue(QStringLiteral("SELECT COALESCE(MAX(dz_id), 0) FROM dziennik_zmian")).toLongLong();
    }
    // The rows of a journal window's change panel: label | old | new.
    static QStringList changeRows(const TDziennikZmian& window)
    {
        QStringList rows;
        // item() gives null for a cell that was never set, so the panel has to fill all three
        // columns of each row, with an empty text where there is no old or new value. A deletion
        // then reads "label|Kościelny|".
        for (int row = 0; row < window.tblZmiana->rowCount(); ++row)
            rows << QStringLiteral("%1|%2|%3").arg(window.tblZmiana->item(row, 0)->text(),
                                                   window.tblZmiana->item(row, 1)->text(),
                                                   window.tblZmiana->item(row, 2)->text());
        return rows;
    }
    // The values of one column from the top row to the bottom one, read by row number and not
    // through the current row. Comparing the list therefore checks the order of the journal as
    // well as its contents.
    static QStringList gridColumn(const TDziennikZmian& window, const QString& field)
    {
        QStringList values;
        Dataset* q = window.DataSet();
        for (int row = 0; row < q->rowCount(); ++row)
            values << q->valueAt(row, q->fieldIndex(field)).toString();
        return values;
    }
    // Written with plain SQL, past the program's datasets. TheFiltersNarrowTheJournal still counts
    // such an insert among the journal's rows, so the journaling has to happen in the database
    // itself.
    static int addFamily(int id)
    {
        connection().execute(QStringLiteral("INSERT INTO rodziny (r_id, r_nazwisko, r_f_archiwum, r_a_mprf_id, r_a_nr_domu) "
                                            "VALUES (:id, 'Wiśniewski', 0, 900, '12a')"),
                             {{QStringLiteral("id"), id}});
        return id;
    }
    // The family has to be added first: o_r_id points at it, and the restore test depends on that
    // link.
    static void addPerson(int id, int family)
    {
        connection().execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_nazwisko, o_imie1, o_data_ur, o_r_id) "
                                            "VALUES (:id, 1, 'Wiśniewska', 'Zofia', '1990-03-15', :r)"),
                             {{QStringLiteral("id"), id}, {QStringLiteral("r"), family}});
    }
    // The newest deletion of one row, as a row restored and deleted again has several. dz_klucz
    // holds the key as text, so the number is bound as a string. Without a deletion MAX gives NULL
    // and the result is 0.
    static qint64 deletionOf(const QString& table, int key)
    {
        return connection()
            .selectValue(QStringLiteral("SELECT MAX(dz_id) FROM dziennik_zmian WHERE dz_tabela = :t AND dz_klucz = :k "
                                        "AND dz_operacja = 'usunięcie'"),
                         {{QStringLiteral("t"), table}, {QStringLiteral("k"), QString::number(key)}})
            .toLongLong();
    }

    // One module for all tests of the suite; its datasets may be open already when a test starts,
    // hence OpenIfClosed() in the tests.
    static inline TdmfDict* dictionaries = nullptr;
};

// A dictionary entry added, two of its columns changed and deleted through the program's
// dataset: one journal row each, under the login, shown by the columns' labels.
TEST_F(JournalWindows, AnInsertAnUpdateOfTwoColumnsAndADeleteShowByTheirLabels)
{
    Dataset* q = dictionaries->Query(QStringLiteral("qryZawody"));
    ASSERT_TRUE(q);
    OpenIfClosed(q);
    const qint64 before = lastId();
    q->append();
    q->setValue(QStringLiteral("ZAW_NAZWA"), QStringLiteral("Organista"));
    q->setValue(QStringLiteral("ZAW_LP"), 7);
    q->post();
    // Read between the post and the remove: after the removal the dataset no longer stands on this
    // row, and the journal is filtered by this key below.
    const QVariant key = q->value(QStringLiteral("ZAW_ID"));
    q->edit();
    q->setValue(QStringLiteral("ZAW_NAZWA"), QStringLiteral("Kościelny"));
    q->setValue(QStringLiteral("ZAW_F_AKTUALNY"), 0);
    q->post();
    q->remove();

    TDziennikZmian window;
    window.show();
    // Chosen by the entry's data, which is the table's name in the database; the text of the entry
    // is its label, "Zawody".
    window.cbxTabela->setCurrentIndex(window.cbxTabela->findData(QStringLiteral("zawody")));
    window.edtKlucz->setText(key.toString());
    // Setting the fields alone changes nothing in these tests; the button applies the filter.
    window.btnFiltruj->click();
    // The journal window shows the newest entry first, so the three steps appear in reverse. The
    // change of two columns posted at once makes one row, not two.
    ASSERT_EQ(gridColumn(window, QStringLiteral("DZ_OPERACJA")),
              QStringList({QStringLiteral("usunięcie"), QStringLiteral("zmiana"), QStringLiteral("dodanie")}));
    EXPECT_EQ(gridColumn(window, QStringLiteral("DZ_UZYTKOWNIK")), QStringList(3, QStringLiteral("OLA")));
    EXPECT_EQ(gridColumn(window, QStringLiteral("clc_tabela")), QStringList(3, QStringLiteral("Zawody")));
    EXPECT_GT(lastId(), before);
    // Moves the current row to the change, and the panel read by changeRows() follows it.
    window.DataSet()->locate(QStringLiteral("DZ_OPERACJA"), QStringLiteral("zmiana"));
    const QString name = ColumnLabel(QStringLiteral("zawody"), QStringLiteral("zaw_nazwa"));
    // Makes sure a real label exists. If ColumnLabel() gave back the column's own name, the
    // comparisons below would hold without any label being shown.
    EXPECT_NE(name, QStringLiteral("zaw_nazwa"));
    // One line for each changed column. ZAW_F_AKTUALNY was never set on insert, so "tak" is the
    // value the entry was given by default, and the 0 set later reads "nie".
    EXPECT_EQ(changeRows(window), QStringList({name + QStringLiteral("|Organista|Kościelny"),
                                               ColumnLabel(QStringLiteral("zawody"), QStringLiteral("zaw_f_aktualny")) +
                                                   QStringLiteral("|tak|nie")}));
    EXPECT_TRUE(window.lblZmiana->text().contains(QStringLiteral("zmiana: Zawody")));
    // Restoring is offered for a deletion only: disabled on the change, enabled once the deletion
    // is the current row.
    EXPECT_FALSE(window.actPrzywroc->isEnabled());
    window.DataSet()->locate(QStringLiteral("DZ_OPERACJA"), QStringLiteral("usunięcie"));
    EXPECT_TRUE(window.actPrzywroc->isEnabled());
    SaveScreenshot(window, QStringLiteral("dziennik-zmian"));
    // A deletion shows the last values as old ones and nothing as new. The name is "Kościelny" and
    // no longer "Organista", because the change came before the removal.
    EXPECT_TRUE(changeRows(window).contains(name + QStringLiteral("|Kościelny|"))) << changeRows(window).join(QLatin1Char('\n')).toStdString();
}

TEST_F(JournalWindows, TheFiltersNarrowTheJournal)
{
    // Together with the update below this makes two journal rows for the family. The telephone
    // stands only in the second, so the search for "600 100" finds one.
    addFamily(700);
    connection().execute(QStringLiteral("UPDATE rodziny SET r_a_tel = '600 100 200' WHERE r_id = 700"));
    TDziennikZmian window;
    window.show();
    struct Case {
        const char* what;
        // Sets the filters of the case; it runs after everything has been reset, so it names only
        // what differs.
        std::function<void()> set;
        int rows;  // of family 700
    };
    // Counts by the table's name alone, whatever the key, so the filter of the case has to keep
    // the rows of other families out.
    const auto family700 = [&] {
        int rows = 0;
        for (const QString& table : gridColumn(window, QStringLiteral("DZ_TABELA")))
            rows += table == QLatin1String("rodziny");
        return rows;
    };
    const QDate today = QDate::currentDate();
    for (const Case& c : {Case{"table and key", [&] {
                                   window.cbxTabela->setCurrentIndex(window.cbxTabela->findText(QStringLiteral("Rodziny")));
                                   window.edtKlucz->setText(QStringLiteral("700"));
                               }, 2},
                          Case{"a text of the values", [&] { window.edtTekst->setText(QStringLiteral("600 100")); }, 1},
                          Case{"a user nobody is", [&] {
                                   // A combo box that is not editable selects by text only what is
                                   // in its list, so the name is added before it is chosen.
                                   window.cbxUzytkownik->addItem(QStringLiteral("EWA"));
                                   window.cbxUzytkownik->setCurrentText(QStringLiteral("EWA"));
                               }, 0},
                          Case{"yesterday only", [&] {
                                   // Both ends are yesterday, while the family's rows were written
                                   // today, so none may be left.
                                   window.edtOd->setDate(today.addDays(-1));
                                   window.edtDo->setDate(today.addDays(-1));
                               }, 0}}) {
        SCOPED_TRACE(c.what);
        // Each filter goes back to its neutral value first. Otherwise the key 700 of the first
        // case would still narrow the cases after it.
        window.cbxTabela->setCurrentIndex(0);
        window.cbxUzytkownik->setCurrentIndex(0);
        window.edtKlucz->clear();
        window.edtTekst->clear();
        window.edtOd->setDate(today);
        window.edtDo->setDate(today);
        c.set();
        window.btnFiltruj->click();
        EXPECT_EQ(family700(), c.rows);
    }
    // A range the wrong way round is refused, not read as empty.
    window.edtOd->setDate(today);
    // From today to yesterday: the end lies before the beginning.
    window.edtDo->setDate(today.addDays(-1));
    window.btnFiltruj->click();
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("„Od”")));

    // A letter the journal cannot hold is refused as it is typed, the text before it kept.
    for (QLineEdit* edit : {window.edtKlucz, window.edtTekst}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        messages.clear();
        edit->setText(QStringLiteral("Now"));
        // setText() leaves the cursor at the end, so the three letters are inserted together after
        // "Now". None of them may stay.
        edit->insert(QStringLiteral("Жук"));
        QApplication::processEvents();  // the message comes once the change is handled
        EXPECT_EQ(edit->text(), QStringLiteral("Now"));
        // One message for the whole insertion, naming the first letter refused, not one for each
        // of the three.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("„Ж” (U+0416)"))) << messages.last().text.toStdString();
    }
}

// A deleted person comes back with its key and values, itself journaled; one whose family
// is gone is refused until the family is back.
TEST_F(JournalWindows, ADeletedPersonIsRestoredOnlyWhileItsFamilyExists)
{
    addFamily(800);
    addPerson(801, 800);
    // The person goes before the family, so bringing them back has to run the other way: family
    // first, then person.
    connection().execute(QStringLiteral("DELETE FROM osoby WHERE o_id = 801"));
    connection().execute(QStringLiteral("DELETE FROM rodziny WHERE r_id = 800"));

    TDziennikZmian window;
    window.show();
    window.cbxTabela->setCurrentIndex(window.cbxTabela->findData(QStringLiteral("osoby")));
    window.btnFiltruj->click();
    // Other deletions may be listed too; the restore works on the current row, so the right one is
    // looked up by its journal id.
    ASSERT_TRUE(window.DataSet()->locate(QStringLiteral("DZ_ID"), deletionOf(QStringLiteral("osoby"), 801)));
    window.resize(1300, 700);
    SaveScreenshot(window, QStringLiteral("dziennik-zmian-usunieta-osoba"));
    // The answer is queued beforehand, because the question is asked inside trigger() and has to
    // find it ready.
    messages.answer(true);
    window.actPrzywroc->trigger();
    ASSERT_FALSE(messages.empty());
    // The refusal names the row that is missing, by table and key, and the next check shows that
    // no person was written.
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Rodziny, klucz 800"))) << messages.last().text.toStdString();
    EXPECT_TRUE(connection().selectValue(QStringLiteral("SELECT o_id FROM osoby WHERE o_id = 801")).isNull());

    // Restored by a direct call, not through the window. The window is left standing on the
    // person's deletion, so the same action can be tried again below.
    RestoreDeletedRow(deletionOf(QStringLiteral("rodziny"), 800));
    messages.clear();
    messages.answer(true);
    window.actPrzywroc->trigger();
    EXPECT_EQ(messages.last().text, QStringLiteral("Przywrócono wpis (Osoby, klucz 801)."));
    // The date is compared as a QDate and the family as a number, so the values must come back in
    // their own types and not merely as the journal's text.
    EXPECT_EQ(connection().selectRows(QStringLiteral("SELECT o_nazwisko, o_imie1, o_data_ur, o_r_id FROM osoby WHERE o_id = 801")),
              QList<QVariantList>({{QStringLiteral("Wiśniewska"), QStringLiteral("Zofia"), QDate(1990, 3, 15), 800}}));
    // The highest dz_id for this person is the entry made by the restore.
    EXPECT_EQ(connection().selectValue(QStringLiteral("SELECT dz_uzytkownik FROM dziennik_zmian WHERE dz_tabela = 'osoby' "
                                                      "AND dz_klucz = '801' ORDER BY dz_id DESC ROWS 1")),
              QVariant(QStringLiteral("OLA")));
    // Once back, its key is taken: a second restore is refused.
    messages.clear();
    messages.answer(true);
    window.actPrzywroc->trigger();
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("jest już wpis o kluczu 801"))) << messages.last().text.toStdString();
}

// "Historia zmian" of a list shows the journal of its current row, oldest first.
TEST_F(JournalWindows, TheHistoryOfAnEntryListsItsChangesInOrder)
{
    auto* list = qobject_cast<TbcListWindow*>(CreateFormByClassName(QStringLiteral("TZawody")));
    ASSERT_TRUE(list);
    // The list is owned from here on, so it is deleted at the end of the test, also when a later
    // ASSERT leaves early.
    std::unique_ptr<QWidget> owner(list);
    list->show();
    Dataset* q = list->DataSet();
    q->append();
    q->setValue(QStringLiteral("ZAW_NAZWA"), QStringLiteral("Kantor"));
    q->post();
    // Two posts make two journal rows; with the insert the history has three.
    for (const char* name : {"Kantor I", "Kantor II"}) {
        q->edit();
        q->setValue(QStringLiteral("ZAW_NAZWA"), QString::fromUtf8(name));
        q->post();
    }
    // The table's name and the key as text, the form in which dz_tabela and dz_klucz hold them, so
    // the identity can be used to look the row up in the journal.
    const TRowIdentity row = RowIdentity(q);
    EXPECT_EQ(row.table, QStringLiteral("zawody"));
    EXPECT_EQ(row.key, q->value(QStringLiteral("ZAW_ID")).toString());
    ASSERT_TRUE(list->actHistoriaZmian->isEnabled());
    EXPECT_TRUE(list->ChildMenu()->actions().contains(list->actHistoriaZmian));
    EXPECT_TRUE(list->pmnGrid->actions().contains(list->actHistoriaZmian));
    QStringList shown;
    // Queued before the action: trigger() opens the dialog and comes back only when the script has
    // ended it. What is to be compared afterwards is copied into "shown", since the history is
    // read while its dialog is open.
    modal.then([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("THistoriaZmian"));
        ModalScript::show(dialog);
        auto* history = dialog.findChild<TDziennikZmian*>();
        // EXPECT and a null test instead of ASSERT, because ASSERT returns without a value and
        // cannot be used in a lambda that returns an int.
        EXPECT_TRUE(history && history->IsHistory());
        if (history) {
            shown = gridColumn(*history, QStringLiteral("DZ_OPERACJA"));
            // A history runs oldest first, so its last row is the newest change, "Kantor I" to
            // "Kantor II".
            history->DataSet()->last();
            SaveScreenshot(dialog, QStringLiteral("historia-zmian"));
            shown << changeRows(*history);
        }
        return int(QDialog::Rejected);
    });
    list->actHistoriaZmian->trigger();
    // Exactly one dialog was opened; without it the script above would never have run.
    EXPECT_EQ(modal.seen(), QStringList{QStringLiteral("THistoriaZmian")});
    const QString name = ColumnLabel(QStringLiteral("zawody"), QStringLiteral("zaw_nazwa"));
    EXPECT_EQ(shown, QStringList({QStringLiteral("dodanie"), QStringLiteral("zmiana"), QStringLiteral("zmiana"),
                                  name + QStringLiteral("|Kantor I|Kantor II")}));

    // Not for a user who is no administrator.
    TrAppUser clerk = CurrentUser();
    clerk.Administrator = false;
    SetCurrentUser(clerk);
    // The state of the action is worked out here, so it has to be called after the user has
    // changed.
    list->UpdateActions();
    EXPECT_FALSE(list->actHistoriaZmian->isEnabled());
}

// An entry window offers the history of the entry it edits, not of a new one.
TEST_F(JournalWindows, AnEntryWindowShowsTheHistoryOfItsEntry)
{
    Dataset* q = dictionaries->Query(QStringLiteral("qryZawody"));
    OpenIfClosed(q);
    q->append();
    q->setValue(QStringLiteral("ZAW_NAZWA"), QStringLiteral("Zakrystian"));
    q->post();
    for (const bool adding : {false, true}) {
        SCOPED_TRACE(adding ? "a new entry" : "an entry being changed");
        // The dataset is put into its state before the window is bound to it: that state is the
        // only thing that differs between the two rounds.
        adding ? q->append() : q->edit();
        TbcDictItem entry;
        entry.BindToDataSet(dictionaries, q);
        entry.show();
        // isVisible() is true only inside a window that is shown, so this check has to come after
        // show().
        EXPECT_EQ(entry.btnHistoriaZmian->isVisible(), !adding);
        if (!adding) {
            modal.then([](QDialog& dialog) {
                EXPECT_EQ(dialog.objectName(), QStringLiteral("THistoriaZmian"));
                return int(QDialog::Rejected);
            });
            entry.btnHistoriaZmian->click();
            // Nothing is left in the queue, so the click did open the history.
            EXPECT_EQ(modal.pending(), 0);
        }
        // Closing the window and cancelling the dataset leave no edit open, so the next round can
        // begin with append().
        entry.reject();
        q->cancel();
    }
}

TEST_F(JournalWindows, AnExportOfAListIsJournaledWithItsFile)
{
    TDziennikZmian window;
    window.show();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dziennik.csv"));
    modal.then([&](QDialog& dialog) {
        // A cast to a reference throws when another kind of dialog comes up, so the test cannot go
        // on with the wrong one.
        auto& chooser = dynamic_cast<QFileDialog&>(dialog);
        chooser.selectFile(file);
        return int(QDialog::Accepted);
    });
    // Taken just before the export, so the query below sees only what the export itself wrote.
    const qint64 before = lastId();
    window.actEksport->trigger();
    ASSERT_TRUE(QFileInfo::exists(file));
    const QList<QVariantList> rows = connection().selectRows(
        QStringLiteral("SELECT dz_operacja, dz_tabela, dz_uzytkownik, dz_wartosci FROM dziennik_zmian WHERE dz_id > :id"),
        {{QStringLiteral("id"), before}});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].at(0), QVariant(QStringLiteral("eksport")));
    // The journal window exports its own list, so the table named is the journal's.
    EXPECT_EQ(rows[0].at(1), QVariant(QStringLiteral("dziennik_zmian")));
    EXPECT_EQ(rows[0].at(2), QVariant(QStringLiteral("OLA")));
    EXPECT_TRUE(rows[0].at(3).toString().contains(file)) << rows[0].at(3).toString().toStdString();
}

// After the login the database journals the session's changes under the login, also once
// the connection attached again.
TEST_F(JournalWindows, TheLoginReachesTheDatabase)
{
    addUser(QStringLiteral("EWA"), QStringLiteral("Ewa"), QStringLiteral("Nowak"), QStringLiteral("tajne"));
    modal.then(typeLogin(QStringLiteral("EWA"), QStringLiteral("tajne")));
    // The login replaces the name OLA given by SetUp(), so EWA in the journal can only come from
    // here.
    ASSERT_TRUE(LoginUser(QStringLiteral("Logowanie"), 1));
    // Changes a user's note and returns the name on the newest journal row. GEN_ID with a step of
    // 0 reads the generator without moving it.
    const auto changedBy = [] {
        connection().execute(QStringLiteral("UPDATE app_users SET au_note = 'zmiana' || GEN_ID(g_app_users, 0) WHERE au_id = 1"));
        return connection().selectValue(QStringLiteral("SELECT dz_uzytkownik FROM dziennik_zmian ORDER BY dz_id DESC ROWS 1"));
    };
    EXPECT_EQ(changedBy(), QVariant(QStringLiteral("EWA")));
    connection().markLost();  // as after the server was away
    // The first statement after the loss runs on a new attachment, which knows nothing of the
    // login until the name is given to it again.
    connection().execute(QStringLiteral("UPDATE app_users SET au_note = 'po powrocie' WHERE au_id = 1"));
    EXPECT_EQ(connection().selectValue(QStringLiteral("SELECT dz_uzytkownik FROM dziennik_zmian ORDER BY dz_id DESC ROWS 1")),
              QVariant(QStringLiteral("EWA")));
    // The suite shares its database, so the user added here must not stay for other tests.
    removeUsersButAdmin();
}

// A person card saved as PDF is journaled as a print of that person, with the file.
TEST_F(JournalWindows, APrintOfAPersonIsJournaledWithWhatAndWhere)
{
    // A family's id; the locality 900 of the suite is a row of another table.
    addFamily(900);
    addPerson(901, 900);
    TprtOsoba print;
    print.SetKey(901);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("osoba.pdf"));
    const qint64 before = lastId();
    ASSERT_EQ(print.ExportPdf(file), TbcPrint::TExportResult::Saved);
    const QList<QVariantList> rows = connection().selectRows(
        QStringLiteral("SELECT dz_operacja, dz_tabela, dz_klucz, dz_uzytkownik, dz_wartosci FROM dziennik_zmian "
                       "WHERE dz_id > :id"),
        {{QStringLiteral("id"), before}});
    // One print makes one row, although the card shows data of the person and the family.
    ASSERT_EQ(rows.size(), 1);
    // The first four columns are compared as they are; the fifth is one text that holds several
    // values and is taken apart below.
    EXPECT_EQ(rows[0].mid(0, 4), QVariantList({QStringLiteral("wydruk"), QStringLiteral("osoby"), QStringLiteral("901"),
                                               QStringLiteral("OLA")}));
    // The operation is passed along because it tells the parser how to read the text. For a print
    // the values are taken from newValue.
    const std::vector<TJournalValue> values = ParseJournalValues(rows[0].at(4).toString(), JournalOperation::Print);
    QStringList lines;
    // Makes lines such as "wydruk=TprtOsoba", so each value is checked together with the column it
    // stands under.
    for (const TJournalValue& value : values)
        lines << value.column + QLatin1Char('=') + value.newValue.toString();
    EXPECT_TRUE(lines.contains(QStringLiteral("wydruk=TprtOsoba"))) << lines.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("plik=") + file)) << lines.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace olvex::test
