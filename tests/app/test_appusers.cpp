// User administration: the user list with its dialog, the permissions window, and the
// search dialog with the grid's title clicks, on a real database and real windows.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/appusers.h"
#include "app/uprawn.h"
#include "appfixture.h"
#include "core/dataset/dataset.h"
#include "forms/dbcheckbox.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/search.h"

using namespace olvex;
using namespace olvex::test;

namespace {

// Fixture in which each test starts with the list open, no users but ADMIN, and ADMIN as the
// current user. Tests drive the window through its actions and then compare three views of the
// result: the dataset `qry`, the grid's texts, and the row read back from the database.
class AppUsersTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        removeUsersButAdmin();
        // Leftover users are removed and the current user is set before the window exists, so its
        // list opens on the prepared rows. The permission test later expects this login as the one
        // who granted.
        SetCurrentUser(LoadAppUser(QStringLiteral("ADMIN")));
        window = std::make_unique<TAppUsers>();
        window->show();
        // Borrowed from the window's module, so it must not be used once `window` is reset.
        qry = window->Module()->qryAU;
    }
    void TearDown() override
    {
        // The window goes before the base class cleans up, as it still works on the fixture's
        // database.
        window.reset();
        AppTest::TearDown();
    }

    // The list's row of a login, as the grid shows it: column title -> text.
    QMap<QString, QString> listedRow(const QString& login)
    {
        // Stays empty when no row has the login, so callers can tell a missing row by isEmpty().
        QMap<QString, QString> row;
        DatasetModel* model = window->grdMain->gridModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            // Relies on the login being the grid's first column; moving that column would make
            // each lookup come back empty.
            if (model->index(r, 0).data().toString() != login)
                continue;
            for (int c = 0; c < model->columnCount(); ++c)
                row[model->columnTitle(c)] = model->index(r, c).data().toString();
        }
        return row;
    }

    std::unique_ptr<TAppUsers> window;
    Dataset* qry = nullptr;
};

// Types a new user into the user dialog and saves.
ModalScript::Step typeNewUser(const QString& login, const QString& lastName, bool* warned = nullptr)
{
    // Captured by value, because the step runs after this function has returned. `warned` is
    // copied as a pointer, so the caller's variable must live until the dialog has run.
    return [=](QDialog& dialog) {
        // A cast to a reference throws if some other dialog has opened, so a wrong window can't
        // pass unnoticed.
        auto& d = dynamic_cast<TAppUser&>(dialog);
        ModalScript::show(dialog);
        // Read after the dialog is shown, since a child of a hidden window never counts as
        // visible, and before the save closes it.
        if (warned)
            *warned = d.lblNoPassword->isVisible();
        // Sent as key presses, so the field's own handling of typed letters takes part: "nowak"
        // ends up stored as NOWAK.
        QTest::keyClicks(d.edtLogin, login);
        QTest::keyClicks(d.edtLastName, lastName);
        d.btnSave->click();
        return dialog.result();
    };
}

TEST_F(AppUsersTest, ANewUserIsActiveNoAdministratorAndHasNoPassword)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Użytkownicy aplikacji"));
    bool warned = false;
    // The step is queued before the action is triggered, because trigger() returns only when the
    // dialog has been dealt with.
    modal.then(typeNewUser(QStringLiteral("nowak"), QStringLiteral("Nowak"), &warned));
    window->Action(QStringLiteral("actAUDodaj"))->trigger();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    EXPECT_TRUE(warned) << "\"Hasło nie zostało ustawione!\" for a new user";

    const QMap<QString, QString> row = listedRow(QStringLiteral("NOWAK"));
    ASSERT_FALSE(row.isEmpty()) << "typed letters become capitals";
    EXPECT_EQ(row[QStringLiteral("Aktywny")], QStringLiteral("+"));
    EXPECT_EQ(row[QStringLiteral("Administrator")], QStringLiteral("-"));
    EXPECT_EQ(row[QStringLiteral("Ust. hasło")], QStringLiteral("-"));
    EXPECT_EQ(row[QStringLiteral("Nazwisko")], QStringLiteral("Nowak"));
    EXPECT_EQ(qry->text(QStringLiteral("AU_LOGIN")), QStringLiteral("NOWAK")) << "the list returns to the new user";
    const TrAppUser stored = LoadAppUser(QStringLiteral("NOWAK"));
    EXPECT_GT(stored.Id, 1);
    EXPECT_TRUE(stored.Active);
    EXPECT_FALSE(stored.Administrator);
    // A user without a password holds the hash of an empty string, not an empty column. The
    // comparison works because that hash comes out the same each time.
    EXPECT_EQ(stored.PwHash, HashString(QString()));
}

TEST_F(AppUsersTest, ADuplicateLoginIsRefusedAndTheRowStaysInEditing)
{
    // Both variables start with values the test rejects, so a step that never ran fails the checks
    // below.
    bool stayedOpen = false;
    DatasetState state = DatasetState::Inactive;
    modal.then([&](QDialog& dialog) {
        auto& d = dynamic_cast<TAppUser&>(dialog);
        ModalScript::show(dialog);
        // Typed in small letters, it becomes ADMIN and so collides with the existing login.
        QTest::keyClicks(d.edtLogin, QStringLiteral("admin"));
        QTest::keyClicks(d.edtLastName, QStringLiteral("Drugi"));
        d.btnSave->click();
        // Visibility and state are noted here, between the refused save and the cancel, because
        // the cancel changes both.
        stayedOpen = d.isVisible();
        state = qry->state();
        d.btnCancel->click();
        return dialog.result();
    });
    const int before = qry->rowCount();
    window->Action(QStringLiteral("actAUDodaj"))->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(state, DatasetState::Insert);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Użytkownik aplikacji o takim kluczu już istnieje."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Błąd zapisu do bazy danych"));
    EXPECT_EQ(qry->state(), DatasetState::Browse) << "cancelled when the dialog closed";
    EXPECT_EQ(qry->rowCount(), before);
}

TEST_F(AppUsersTest, ThePasswordIsSetWithTheRowAndGoesWithACancel)
{
    addUser(QStringLiteral("KOS"), QStringLiteral("Adam"), QStringLiteral("Kos"), QString());
    // addUser writes to the database without going through this dataset, so the new row has to be
    // fetched before locate can find it.
    qry->refresh();
    ASSERT_TRUE(qry->locate(QStringLiteral("AU_LOGIN"), QStringLiteral("KOS")));

    // Builds the step for the user dialog. The inner lambda copies `save` and the pointer, so it
    // stays valid after changePassword returns, while the bool it points to belongs to the loop
    // below.
    auto changePassword = [](bool save, bool* warnedAfter) {
        return [=](QDialog& dialog) {
            auto& d = dynamic_cast<TAppUser&>(dialog);
            ModalScript::show(dialog);
            EXPECT_TRUE(d.lblNoPassword->isVisible());
            // The password dialog runs inside the user dialog: the next step answers it.
            d.btnChangePasswd->click();
            *warnedAfter = d.lblNoPassword->isVisible();
            (save ? d.btnSave : d.btnCancel)->click();
            return dialog.result();
        };
    };
    auto typePassword = [](const QString& password) {
        return [=](QDialog& dialog) {
            auto& d = dynamic_cast<TChangePasswd&>(dialog);
            // The password dialog must have been given the login of the row being edited.
            EXPECT_EQ(d.edtLogin->text(), QStringLiteral("KOS"));
            d.edtPw1->setText(password);
            d.edtPw2->setText(password);
            d.btnSaveAndClose->click();
            return dialog.result();
        };
    };

    const struct {
        const char* name;
        QString password;
        bool save;
        // Empty means that no fixed hash can be expected, and the password is then checked with
        // PasswordMatches.
        QString storedHash;
        // The warning as it stands after the password dialog but before saving or cancelling. In
        // the cancelled case it is therefore already gone, although the database still has no
        // password.
        bool warnedAfter;
        QString listed;
    } cases[] = {
        {"cancelled after setting", QStringLiteral("tajne"), false, HashString(QString()), false, QStringLiteral("-")},
        {"an empty password", QStringLiteral("   "), true, HashString(QString()), true, QStringLiteral("-")},
        {"saved", QStringLiteral(" tajne "), true, QString(), false, QStringLiteral("+")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected value, so a step that doesn't run can't pass.
        bool warnedAfter = !c.warnedAfter;
        // Order matters: the first step answers the user dialog, and its click on the password
        // button opens the second dialog, which takes the second step while the first is still
        // running.
        modal.then(changePassword(c.save, &warnedAfter));
        modal.then(typePassword(c.password));
        window->Action(QStringLiteral("actAUPopraw"))->trigger();
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(warnedAfter, c.warnedAfter);
        // Read from the database, not the dataset. The password "   " trims to nothing and leaves
        // the empty hash, while " tajne " must match as "tajne".
        const QString hash = LoadAppUser(QStringLiteral("KOS")).PwHash;
        if (c.storedHash.isEmpty())  // the password itself: a salted hash of it
            EXPECT_EQ(PasswordMatches(c.password.trimmed(), hash), PasswordMatch::Yes) << hash.toStdString();
        else
            EXPECT_EQ(hash, c.storedHash);
        EXPECT_EQ(listedRow(QStringLiteral("KOS"))[QStringLiteral("Ust. hasło")], c.listed);
        EXPECT_FALSE(qry->isEditing());
        // Ends the loop before the reset below, so a case added after "saved" would not run.
        if (QString(c.name) == QLatin1String("saved"))
            break;
        // Back to no password for the next case.
        connection().execute(QStringLiteral("UPDATE app_users SET au_pw = :pw WHERE au_login = 'KOS'"),
                             {{"pw", HashString(QString())}});
        // The UPDATE went past the dataset. Without the refresh and the locate the next case could
        // edit stale values or another row.
        qry->refresh();
        ASSERT_TRUE(qry->locate(QStringLiteral("AU_LOGIN"), QStringLiteral("KOS")));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(AppUsersTest, ViewingShowsTheUserReadOnly)
{
    modal.then([&](QDialog& dialog) {
        auto& d = dynamic_cast<TAppUser&>(dialog);
        ModalScript::show(dialog);
        EXPECT_FALSE(d.btnSave->isVisible());
        EXPECT_FALSE(d.btnChangePasswd->isVisible());
        EXPECT_EQ(d.btnCancel->text(), QStringLiteral("Zamknij"));
        EXPECT_TRUE(d.edtLogin->isReadOnly());
        EXPECT_EQ(d.edtLogin->text(), QStringLiteral("ADMIN"));
        EXPECT_TRUE(d.chkActive->isReadOnly());
        // These keys must have no effect; the last name read back at the end proves it.
        QTest::keyClicks(d.edtLastName, QStringLiteral("zmiana"));
        d.btnCancel->click();
        return dialog.result();
    });
    ASSERT_TRUE(qry->locate(QStringLiteral("AU_LOGIN"), QStringLiteral("ADMIN")));
    window->Action(QStringLiteral("actViewUser"))->trigger();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(qry->state(), DatasetState::Browse);
    EXPECT_EQ(LoadAppUser(QStringLiteral("ADMIN")).LastName, QStringLiteral("Administrator"));
}

TEST_F(AppUsersTest, TogglingAPermissionRecordsWhoAndWhen)
{
    // The trailing space in "Adam " is deliberate: the window title must still read "Adam Kos"
    // with a single space.
    const int userId = addUser(QStringLiteral("KOS"), QStringLiteral("Adam "), QStringLiteral("Kos"), QString());
    qry->refresh();
    ASSERT_TRUE(qry->locate(QStringLiteral("AU_LOGIN"), QStringLiteral("KOS")));
    // Reads the grants straight from the table, so the checks don't depend on the window's
    // dataset. Columns by index: 0 key, 1 function, 2 who granted, 3 when.
    auto grants = [&] {
        return connection().selectRows(
            QStringLiteral("SELECT apuf_id, apuf_uf_id, apuf_uc, apuf_dc FROM ap_uf WHERE apuf_au_id = :id"),
            {{"id", userId}});
    };

    modal.then([&](QDialog& dialog) {
        auto& w = dynamic_cast<TUprawnUzytkow&>(dialog);
        ModalScript::show(dialog);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Uprawnienia użytkownika Adam Kos"));
        Dataset* rights = w.Module()->qryUprawn;
        EXPECT_EQ(rights->sort().front().field, QStringLiteral("UF_NR")) << "ordered by the third column";
        // An ASSERT can't be used here, because it returns without a value and this lambda must
        // return an int; hence the recorded failure and the explicit result.
        if (!rights->locate(QStringLiteral("UF_NR"), 30)) {
            ADD_FAILURE() << "no function number 30";
            return int(QDialog::Rejected);
        }
        const QVariant function = rights->value(QStringLiteral("UF_ID"));
        EXPECT_EQ(rights->text(QStringLiteral("CLC_MA_UPRAWN")), QStringLiteral("-"));

        // One second of slack, in case the stored time is less precise than the clock: a grant at
        // 12:00:05.700 kept as 12:00:05 still passes.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        w.Action(QStringLiteral("actOnOffUprawn"))->trigger();
        EXPECT_EQ(rights->value(QStringLiteral("UF_ID")), function) << "the cursor stays on the function";
        EXPECT_EQ(rights->text(QStringLiteral("CLC_MA_UPRAWN")), QStringLiteral("+"));
        auto rows = grants();
        EXPECT_EQ(rows.size(), 1);
        // value(0) gives an empty default when there is no row, so a failed count above doesn't
        // lead to a crash here.
        const int firstKey = rows.value(0).value(0).toInt();
        EXPECT_EQ(rows.value(0).value(1), function);
        EXPECT_EQ(rows.value(0).value(2).toString(), QStringLiteral("ADMIN"));
        EXPECT_GE(rows.value(0).value(3).toDateTime(), before);

        w.Action(QStringLiteral("actOnOffUprawn"))->trigger();
        EXPECT_EQ(rights->value(QStringLiteral("UF_ID")), function);
        EXPECT_EQ(rights->text(QStringLiteral("CLC_MA_UPRAWN")), QStringLiteral("-"));
        // Taking the permission away deletes the row instead of marking it.
        EXPECT_TRUE(grants().isEmpty());

        // Granted again: a new row with a new key.
        QTest::keyClick(w.grdMain, Qt::Key_W, Qt::ControlModifier);
        rows = grants();
        EXPECT_EQ(rows.size(), 1);
        // Ctrl+W in the grid toggles like the action. The higher key shows that a row was inserted
        // anew, not the old one restored.
        EXPECT_GT(rows.value(0).value(0).toInt(), firstKey);
        w.Action(QStringLiteral("actZamknij"))->trigger();
        return dialog.result();
    });
    window->Action(QStringLiteral("actUprawn"))->trigger();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(AppUsersTest, SearchFindsThePhraseInTheSortColumnWhateverTheLetterCase)
{
    // Logins are built from the surname: "kowalczyk" gives KOWALCZYX and "KOWAL" gives KOWALX, so
    // all four differ. The mixed letter case is what the sorting and searching below are tested
    // on.
    for (const char* surname : {"Kowalski", "KOWAL", "Nowak", "kowalczyk"})
        addUser(QString::fromUtf8(surname).toUpper().left(8) + QStringLiteral("X"), QString(), QString::fromUtf8(surname), QString());
    qry->refresh();
    DbGrid* grid = window->grdMain;
    const int surnameColumn = grid->gridModel()->columnOfField(QStringLiteral("AU_LAST_NAME"));
    ASSERT_GE(surnameColumn, 0);

    // Runs one search and returns the surname under the cursor afterwards. It expects the surname
    // to be the searched column, so the title must have been clicked first.
    auto search = [&](const QString& phrase) {
        modal.then([&, phrase](QDialog& dialog) {
            auto& d = dynamic_cast<TSearchDLG&>(dialog);
            ModalScript::show(dialog);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Wyszukiwanie po kolumnie Nazwisko"));
            EXPECT_EQ(d.Label1->text(), QStringLiteral("Nazwisko:"));
            QTest::keyClicks(d.edtFraza, phrase);
            QTest::keyClick(d.edtFraza, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible()) << "Enter closes the dialog";
            return dialog.result();
        });
        window->Action(QStringLiteral("actSearch"))->trigger();
        return qry->text(QStringLiteral("AU_LAST_NAME"));
    };

    // A click on the title sorts by the column and makes it the searched one.
    emit grid->horizontalHeader()->sectionClicked(surnameColumn);
    EXPECT_EQ(window->SearchColumn.FieldName, QStringLiteral("AU_LAST_NAME"));
    EXPECT_EQ(qry->sort().front().descending, false);
    // Ascending without regard to case, the matches stand as KOWAL, kowalczyk, Kowalski, so "kow"
    // stops at KOWAL.
    EXPECT_EQ(search(QStringLiteral("kow")), QStringLiteral("KOWAL"));
    EXPECT_EQ(search(QStringLiteral("KOWALS")), QStringLiteral("Kowalski"));
    EXPECT_EQ(search(QStringLiteral("kowalc")), QStringLiteral("kowalczyk"));
    // Nothing matches: the cursor stays.
    EXPECT_EQ(search(QStringLiteral("zz")), QStringLiteral("kowalczyk"));

    // The second click on the title reverses the order; the search then finds another first.
    emit grid->horizontalHeader()->sectionClicked(surnameColumn);
    EXPECT_EQ(qry->sort().front().descending, true);
    // Descending, the matches stand as Kowalski, kowalczyk, KOWAL. The cursor was on kowalczyk,
    // which also matches, so the search doesn't simply start from the current row.
    EXPECT_EQ(search(QStringLiteral("kow")), QStringLiteral("Kowalski"));
    emit grid->horizontalHeader()->sectionClicked(surnameColumn);
    EXPECT_EQ(qry->sort().front().descending, false);
    EXPECT_EQ(grid->sortColumn(), surnameColumn);

    // Another column keeps the direction; a click while a row is edited only changes the
    // searched column.
    emit grid->horizontalHeader()->sectionClicked(surnameColumn);
    // The click just before made the order descending again, so a direction carried over to the
    // login column can be told from a fresh ascending sort.
    const int loginColumn = grid->gridModel()->columnOfField(QStringLiteral("AU_LOGIN"));
    emit grid->horizontalHeader()->sectionClicked(loginColumn);
    EXPECT_EQ(qry->sort().front().field, QStringLiteral("AU_LOGIN"));
    EXPECT_EQ(qry->sort().front().descending, true);
    qry->edit();
    emit grid->horizontalHeader()->sectionClicked(surnameColumn);
    // With the row in editing the sort stays on the login while the searched column moves to the
    // surname, so the two can differ.
    EXPECT_EQ(qry->sort().front().field, QStringLiteral("AU_LOGIN"));
    EXPECT_EQ(window->SearchColumn.FieldName, QStringLiteral("AU_LAST_NAME"));
    // Leaves editing, so the window is not torn down with an unfinished change.
    qry->cancel();
}

}  // namespace
