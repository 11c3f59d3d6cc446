// The login at the main window's first activation, the password dialog and the password
// hash rules, on a real database and real windows.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "app/firstlogin.h"
#include "appfixture.h"

using namespace olvex;
using namespace olvex::test;

namespace {

// Each test queues a script for every dialog it expects, then starts the login or the password
// change, which runs those scripts while its dialogs are open. The outcome is read from the return
// value, the collected messages, the current user and the stored hash in app_users. One test lets
// a main window start the login by its activation; the others call LoginUser or ChangeOwnPassword
// directly or check the hash functions alone. Users added inside a test are deleted at its end,
// because the tests share one database.
const QString kCaption = QStringLiteral("Logowanie do aplikacji");
// The same text is expected for an unknown login and for a wrong password, so the message does not
// tell which of the two was wrong.
const QString kWrong = QStringLiteral("Błędna nazwa użytkownika lub hasło.");

class LoginTest : public AppTest {
protected:
    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
        // The blanks inside the names are deliberate: the status panel has to show "Jan Kowalski"
        // with a single blank between them.
        addUser(QStringLiteral("JAN"), QStringLiteral("Jan "), QStringLiteral(" Kowalski"), QStringLiteral("tajne"));
        // The inactive user's cases type the right password, so only the status can be the reason
        // for the refusal.
        addUser(QStringLiteral("ZENON"), QStringLiteral("Zenon"), QStringLiteral("Nowak"), QStringLiteral("x"),
                /*active=*/false);
    }
};

struct Attempt {
    QString login;
    QString password;
    // Esc depends on the field: in the password field it confirms the dialog, in the login field
    // it cancels.
    int leaveKey = Qt::Key_Return;
};

// The attempts, plus one if cancelAfter is set, give the number of dialogs the case must bring up.
// "cancelled after a wrong password" has one attempt and a cancellation, so two scripts are
// queued.
struct LoginCase {
    const char* name;
    std::vector<Attempt> attempts;
    bool cancelAfter;  // the next dialog is cancelled (Esc in the login field)
    bool succeeds;
    QStringList messages;  // texts of the error boxes, in order
};

// Every case gets a main window of its own, since the login belongs to the first activation. Three
// failures end the login: those cases queue three scripts, and a fourth dialog would find none.
TEST_F(LoginTest, FirstActivationRunsTheLoginAndShowsTheUser)
{
    const QString inactive = QStringLiteral("Użytkownik ZENON ma status \"nieaktywny\".");
    const std::vector<LoginCase> cases = {
        {"lower-case login", {{"jan", "tajne"}}, false, true, {}},
        {"blanks around the password", {{"jan", "  tajne "}}, false, true, {}},
        {"Esc in the password confirms", {{"jan", "tajne", Qt::Key_Escape}}, false, true, {}},
        {"two wrong, then right", {{"jan", "zle"}, {"jan", "TAJNE"}, {"jan", "tajne"}}, false, true, {kWrong, kWrong}},
        {"three wrong", {{"jan", "1"}, {"nikt", "tajne"}, {"jan", ""}}, false, false, {kWrong, kWrong, kWrong}},
        {"inactive user", {{"zenon", "x"}, {"zenon", "x"}, {"zenon", "x"}}, false, false, {inactive, inactive, inactive}},
        {"cancelled at once", {}, true, false, {}},
        {"cancelled after a wrong password", {{"jan", "zle"}}, true, false, {kWrong}},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // The current user is global, so the one left by the case before is cleared first.
        SetCurrentUser({});
        // The scripts are queued in the order of the attempts and before show(), because after
        // that the login starts without a further call.
        for (const Attempt& a : c.attempts)
            modal.then(typeLogin(a.login, a.password, a.leaveKey));
        if (c.cancelAfter)
            modal.then([](QDialog& dialog) {
                ModalScript::show(dialog);
                QTest::keyClick(dynamic_cast<TLogin&>(dialog).edtUser, Qt::Key_Escape);
                return dialog.result();
            });

        TMain main;
        // Connected before the window is shown, so the signal cannot be missed.
        QSignalSpy failed(&main, &TMain::loginFailed);
        EXPECT_EQ(main.statusPanel()->text(), QStringLiteral("Użytkownik: nie zalogowany"));
        main.show();
        // The login comes by itself once the window is active.
        QTRY_VERIFY_WITH_TIMEOUT(main.isLoggedIn() || failed.count() > 0, 10000);

        // A script left over would mean that the login gave up too early; an unexpected dialog,
        // that it asked too often.
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(modal.unexpected(), 0);
        EXPECT_EQ(main.isLoggedIn(), c.succeeds);
        // The signal reports the login as a whole, not each attempt: three wrong passwords give
        // three messages but one signal.
        EXPECT_EQ(failed.count(), c.succeeds ? 0 : 1);
        QStringList shown;
        for (const MessageRequest& m : messages.requests()) {
            shown << m.text;
            EXPECT_EQ(m.title, kCaption);
            EXPECT_EQ(m.icon, MessageIcon::Error);
        }
        // Comparing whole lists checks number, order and wording in one step.
        EXPECT_EQ(shown, c.messages);
        if (c.succeeds) {
            EXPECT_EQ(CurrentLogin(), QStringLiteral("JAN"));
            EXPECT_EQ(main.statusPanel()->text(), QStringLiteral("Użytkownik: Jan Kowalski"));
            EXPECT_TRUE(main.isVisible());
        } else {
            EXPECT_FALSE(main.isVisible()) << "a failed login closes the main window";
        }
    }
}

TEST_F(LoginTest, TheOperatingSystemUserIsProposedInCapitals)
{
    QString proposed;
    modal.then([&](QDialog& dialog) {
        proposed = dynamic_cast<TLogin&>(dialog).edtUser->text();
        // The proposal is fully selected, so typing replaces it.
        EXPECT_EQ(dynamic_cast<TLogin&>(dialog).edtUser->selectedText(), proposed);
        // Rejecting the first dialog ends the login although three attempts are allowed, so one
        // script is enough.
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(LoginUser(kCaption, 3));
    // Without this check, two empty strings would pass the comparison below.
    EXPECT_FALSE(OsUserName().isEmpty());
    EXPECT_EQ(proposed, OsUserName().toUpper());
}

TEST_F(LoginTest, AFailedAttemptIsProposedAgain)
{
    QStringList proposals;
    auto attempt = [&](const QString& login) {
        // The login is copied into the script, which runs only after attempt() has returned;
        // proposals is captured by reference because the test reads it afterwards.
        return [&, login](QDialog& dialog) {
            auto& d = dynamic_cast<TLogin&>(dialog);
            // Read before the script overwrites the field, so this is what the dialog itself
            // proposed.
            proposals << d.edtUser->text();
            EXPECT_TRUE(d.edtPasswd->text().isEmpty());
            d.edtUser->setText(login);
            d.edtPasswd->setText(QStringLiteral("zle"));
            d.btnOK->click();
            return dialog.result();
        };
    };
    modal.then(attempt(QStringLiteral("jan  ")));
    modal.then(attempt(QStringLiteral("KTOS")));
    EXPECT_FALSE(LoginUser(kCaption, 2));
    ASSERT_EQ(proposals.size(), 2);
    // "jan  " was typed in the first dialog, so the proposal comes back trimmed and in capitals.
    // proposals[0] is not checked here, as no attempt came before it.
    EXPECT_EQ(proposals[1], QStringLiteral("JAN"));
    EXPECT_EQ(CurrentUser().Id, 0) << "an unknown login leaves the empty user";
}

TEST_F(LoginTest, AStoredEmptyTextIsNotAnEmptyPassword)
{
    // Only the hash of the empty password lets in with an empty password.
    const int blank = addUser(QStringLiteral("PUSTY"), {}, QStringLiteral("Pusty"), {});
    // The empty text is written straight into the table, since addUser stores a hash that does let
    // an empty password in, as NOWY shows below. IsEmptyPassword counts a blank value as empty,
    // but the login must not.
    connection().execute(QStringLiteral("UPDATE app_users SET au_pw = '' WHERE au_id = :id"), {{"id", blank}});
    addUser(QStringLiteral("NOWY"), {}, QStringLiteral("Nowy"), {});
    modal.then(typeLogin(QStringLiteral("pusty"), {}));
    EXPECT_FALSE(LoginUser(kCaption, 1));
    modal.then(typeLogin(QStringLiteral("nowy"), {}));
    EXPECT_TRUE(LoginUser(kCaption, 1));
    // The fixture has no TearDown of its own, so the test removes its users itself and leaves only
    // those of the suite.
    connection().execute(QStringLiteral("DELETE FROM app_users WHERE au_login IN ('PUSTY', 'NOWY')"));
}

// Blanks around the stored value are ignored, but its letter case is not: the lower-case digest is
// not recognised. The hash of a single blank is not the hash of an empty password either.
TEST_F(LoginTest, EmptyPasswordRecognition)
{
    const struct {
        QString stored;
        bool empty;
    } cases[] = {
        {QString(), true},
        {QStringLiteral("   "), true},
        {HashString(QString()), true},
        {QStringLiteral("  ") + HashString(QString()) + QStringLiteral(" "), true},
        {HashString(QString()).toLower(), false},
        {HashString(QStringLiteral(" ")), false},
        {HashString(QStringLiteral("tajne")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEmptyPassword(c.stored), c.empty) << c.stored.toStdString();
    // Blanks typed around a password are dropped by the dialog, not by the hash functions, so here
    // " a " and "a" are different passwords.
    EXPECT_EQ(PasswordMatches(QStringLiteral(" a "), HashPassword(QStringLiteral(" a "))), PasswordMatch::Yes);
    EXPECT_EQ(PasswordMatches(QStringLiteral("a"), HashPassword(QStringLiteral(" a "))), PasswordMatch::No)
        << "no trimming in the hash";
    // What HashPassword makes of an empty password must be recognised as well, not only the
    // HashString digest.
    EXPECT_TRUE(IsEmptyPassword(HashPassword(QString())));
}

TEST_F(LoginTest, ChangingTheOwnPasswordAsksUntilBothEntriesAgree)
{
    const int id = addUser(QStringLiteral("OLA"), QStringLiteral("Ola"), QStringLiteral("Lis"), QStringLiteral("stare"));
    // ChangeOwnPassword works on the current user, so OLA has to be set without a login.
    SetCurrentUser(LoadAppUser(QStringLiteral("OLA")));
    modal.then([&](QDialog& dialog) {
        auto& d = dynamic_cast<TChangePasswd&>(dialog);
        ModalScript::show(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wprowadź hasło użytkownika"));
        EXPECT_EQ(d.edtLogin->text(), QStringLiteral("OLA"));
        EXPECT_TRUE(d.edtLogin->isReadOnly());
        EXPECT_EQ(d.focusWidget(), d.edtPw1);
        // The entries are compared without outer blanks: " nowe " differs from "inne", but agrees
        // with "nowe" on the second try, and "nowe" is what gets stored.
        QTest::keyClicks(d.edtPw1, QStringLiteral(" nowe "));
        QTest::keyClicks(d.edtPw2, QStringLiteral("inne"));
        d.btnSaveAndClose->click();
        EXPECT_TRUE(d.isVisible()) << "different entries keep the dialog open";
        d.edtPw2->setText(QStringLiteral("nowe"));
        d.btnSaveAndClose->click();
        return dialog.result();
    });
    ChangeOwnPassword();
    // One message for the differing entries and one for the change that followed.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.requests()[0].text,
              QStringLiteral("Hasło wprowadzone powtórnie jest inne niż wprowadzone za pierwszym razem."));
    EXPECT_EQ(messages.requests()[0].title, QStringLiteral("Błąd"));
    EXPECT_EQ(messages.requests()[1].text, QStringLiteral("Hasło użytkownika OLA zostało zmieniono"));
    EXPECT_EQ(messages.requests()[1].title, QStringLiteral("Komunikat"));
    EXPECT_EQ(PasswordMatches(QStringLiteral("nowe"), LoadAppUser(QStringLiteral("OLA")).PwHash), PasswordMatch::Yes);
    // Only the database has the new hash at this point, so code that needs it has to load the user
    // again.
    EXPECT_EQ(CurrentUser().PwHash, HashString(QStringLiteral("stare"))) << "the user in memory stays as loaded";

    // Cancelled: nothing changes and nothing is said.
    messages.clear();
    modal.thenClose(QDialog::Rejected);
    ChangeOwnPassword();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(PasswordMatches(QStringLiteral("nowe"), LoadAppUser(QStringLiteral("OLA")).PwHash), PasswordMatch::Yes);
    connection().execute(QStringLiteral("DELETE FROM app_users WHERE au_id = :id"), {{"id", id}});
}

// New passwords are salted Argon2id strings: two users with one password have different
// hashes, and a hash says nothing a table of SHA-1 digests could look up. An older
// database's SHA-1 lets its user in once and is replaced there; a wrong password changes
// nothing.
TEST_F(LoginTest, AnOldPasswordHashIsReplacedAtTheNextLogin)
{
    const QString first = HashPassword(QStringLiteral("tajne"));
    const QString second = HashPassword(QStringLiteral("tajne"));
    EXPECT_TRUE(first.startsWith(QStringLiteral("$argon2id$"))) << first.toStdString();
    EXPECT_NE(first, second) << "each hash has a salt of its own";
    EXPECT_FALSE(first.contains(HashString(QStringLiteral("tajne"))));
    EXPECT_LE(first.size(), 128) << "the column holds it";

    const int id = addUser(QStringLiteral("STARY"), {}, QStringLiteral("Stary"), QStringLiteral("tajne"));
    // Queries the table at each call, so it shows what a login has just changed.
    const auto stored = [&] {
        return connection().selectValue(QStringLiteral("SELECT au_pw FROM app_users WHERE au_id = :id"), {{"id", id}}).toString();
    };
    // The test needs an old digest to start from, and this is the form that addUser stores.
    ASSERT_EQ(stored(), HashString(QStringLiteral("tajne")));
    modal.then(typeLogin(QStringLiteral("stary"), QStringLiteral("zle")));
    EXPECT_FALSE(LoginUser(kCaption, 1));
    EXPECT_EQ(stored(), HashString(QStringLiteral("tajne"))) << "a wrong password changes nothing";
    modal.then(typeLogin(QStringLiteral("stary"), QStringLiteral("tajne")));
    EXPECT_TRUE(LoginUser(kCaption, 1));
    const QString replaced = stored();
    EXPECT_TRUE(replaced.startsWith(QStringLiteral("$argon2id$"))) << replaced.toStdString();
    EXPECT_EQ(PasswordMatches(QStringLiteral("tajne"), replaced), PasswordMatch::Yes);
    modal.then(typeLogin(QStringLiteral("stary"), QStringLiteral("tajne")));
    EXPECT_TRUE(LoginUser(kCaption, 1)) << "the new hash lets in";
    // Hashing the same password again would give another salt and so another string; equality
    // therefore shows that the second login did not write a new hash.
    EXPECT_EQ(stored(), replaced) << "replaced once";
    connection().execute(QStringLiteral("DELETE FROM app_users WHERE au_id = :id"), {{"id", id}});
}

// A password hash is taken over code page 1250 bytes. Characters outside the code page once
// all became "?", so any six of them logged in as a user whose password was six of them.
TEST_F(LoginTest, CharactersOutsideTheCodePageNeverMatchAPassword)
{
    // Six question marks, because that is what six characters outside the code page turn into when
    // the conversion silently replaces them.
    const int id = addUser(QStringLiteral("IWAN"), {}, QStringLiteral("Iwanow"), QStringLiteral("??????"));
    // The first case proves that the account works. The last keeps the right password and moves
    // the foreign characters into the login, so that field is checked on its own.
    const struct {
        const char* name;
        QString login;
        QString password;
        bool succeeds;
    } cases[] = {
        {"the stored password itself", QStringLiteral("iwan"), QStringLiteral("??????"), true},
        {"Cyrillic", QStringLiteral("iwan"), QStringLiteral("ЖЖЖЖЖЖ"), false},
        {"Chinese", QStringLiteral("iwan"), QStringLiteral("王王王王王王"), false},
        {"smileys", QStringLiteral("iwan"), QStringLiteral("☺☺☺☺☺☺"), false},
        {"a login outside the code page", QStringLiteral("ИВАН"), QStringLiteral("??????"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        modal.then([&](QDialog& dialog) {  // pasted: the test keyboard types only ASCII
            auto& d = dynamic_cast<TLogin&>(dialog);
            ModalScript::show(dialog);
            d.edtUser->setText(c.login);
            d.edtPasswd->setText(c.password);
            d.btnOK->click();
            return dialog.result();
        });
        EXPECT_EQ(LoginUser(kCaption, 1), c.succeeds);
        EXPECT_EQ(messages.count(), c.succeeds ? 0 : 1);
        // Guards the access to the first message; a wrong count has already been reported above.
        if (!c.succeeds && messages.count() == 1) {
            EXPECT_EQ(messages.requests()[0].text, kWrong);
        }
    }
    connection().execute(QStringLiteral("DELETE FROM app_users WHERE au_id = :id"), {{"id", id}});
}

TEST_F(LoginTest, ANewPasswordOutsideTheCodePageIsRefused)
{
    const int id = addUser(QStringLiteral("EWA"), {}, QStringLiteral("Ewa"), QStringLiteral("stare"));
    SetCurrentUser(LoadAppUser(QStringLiteral("EWA")));
    // The emoji takes two UTF-16 units in a QString. Expecting U+1F600 makes sure that the pair is
    // named as one character and not by its first half. In "hasło😀" the "ł" belongs to code page
    // 1250, so the emoji is the character to name.
    const struct {
        const char* name;
        QString password;
        QString character;  // named by the refusal; empty: the password is taken
    } cases[] = {
        {"Cyrillic", QStringLiteral("пароль"), QStringLiteral("„п” (U+043F)")},
        {"smileys", QStringLiteral("☺☺☺☺☺☺"), QStringLiteral("„☺” (U+263A)")},
        {"emoji after letters", QStringLiteral("hasło😀"), QStringLiteral("„😀” (U+1F600)")},
        {"Polish letters, quotes, euro and section sign", QStringLiteral("Żółć„”–€§"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Read anew for each case, to be compared after a refusal with what is stored then.
        const QString before = LoadAppUser(QStringLiteral("EWA")).PwHash;
        bool stayedOpen = false;
        modal.then([&](QDialog& dialog) {
            auto& d = dynamic_cast<TChangePasswd&>(dialog);
            ModalScript::show(dialog);
            d.edtPw1->setText(c.password);
            d.edtPw2->setText(c.password);
            d.btnSaveAndClose->click();
            // Remembered for the checks after the call. A refusal leaves the dialog open, so the
            // script then has to cancel it itself.
            stayedOpen = d.isVisible();
            if (stayedOpen)
                d.btnCancelAndClose->click();
            return dialog.result();
        });
        ChangeOwnPassword();
        // Both outcomes say something, a refusal or a confirmation, and the branches below read
        // the first message only after a refusal.
        ASSERT_GE(messages.count(), 1);
        if (c.character.isEmpty()) {
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(PasswordMatches(c.password, LoadAppUser(QStringLiteral("EWA")).PwHash), PasswordMatch::Yes);
        } else {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.requests()[0].title, QStringLiteral("Błąd"));
            EXPECT_TRUE(messages.requests()[0].text.contains(c.character)) << messages.requests()[0].text.toStdString();
            EXPECT_EQ(LoadAppUser(QStringLiteral("EWA")).PwHash, before) << "the old password stays";
        }
    }
    connection().execute(QStringLiteral("DELETE FROM app_users WHERE au_id = :id"), {{"id", id}});
}

// A database with only the built-in account shows the first-login window beside the login.
class FreshInstallationTest : public AppTest {};

TEST_F(FreshInstallationTest, FirstLoginInformationUntilASecondUserExists)
{
    TMain main;
    main.show();
    // Starts a login whose script only looks for the window and then cancels. The result of
    // LoginUser is ignored because it is a rejection each time.
    auto loginSeesInfo = [&] {
        bool seen = false;
        modal.then([&](QDialog&) {
            seen = FirstLoginInfoWindow() != nullptr && FirstLoginInfoWindow()->isVisible();
            return int(QDialog::Rejected);
        });
        LoginUser(kCaption, 1);
        return seen;
    };
    EXPECT_TRUE(NoUsersYet());
    EXPECT_TRUE(loginSeesInfo());
    // The window stays open after the cancelled login, so the next login finds it already there.
    ASSERT_NE(FirstLoginInfoWindow(), nullptr);
    EXPECT_EQ(FirstLoginInfoWindow()->windowTitle(), QStringLiteral("Informacje o pierwszym logowaniu się do aplikacji"));
    EXPECT_TRUE(loginSeesInfo()) << "shown again on the next login, once";
    FirstLoginInfoWindow()->close();
    // Waits until the window is really gone. Otherwise the check with a second user could see the
    // old window instead of finding that none was opened.
    QTRY_VERIFY(FirstLoginInfoWindow() == nullptr);

    const int id = addUser(QStringLiteral("DRUGI"), {}, QStringLiteral("Drugi"), {});
    EXPECT_FALSE(NoUsersYet());
    EXPECT_FALSE(loginSeesInfo());
    // Leaves the database with the built-in account alone again, the state in which NoUsersYet()
    // is true.
    connection().execute(QStringLiteral("DELETE FROM app_users WHERE au_id = :id"), {{"id", id}});
}

}  // namespace
