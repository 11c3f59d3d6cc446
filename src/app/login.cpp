/*
 * Asks who is using the program, checks the answer against the stored users, and lets a password
 * be replaced. LoginUser reuses one TLogin dialog for its tries, makes the loaded record the
 * current user, and names that user to the database journal after a success. AskNewPassword runs
 * TChangePasswd, whose done() refuses entries that differ or cannot be encoded, and
 * ChangeOwnPassword stores the hash of the result. Login and storing must treat text alike: both
 * trim the password at its ends and keep to code page 1250, otherwise a stored password could not
 * be matched later.
 */
#include "login.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/appuser.h"
#include "app/firstlogin.h"
#include "core/db/dberror.h"
#include "core/db/win1250.h"
#include "core/records/journal.h"
#include "core/records/records.h"
#include "core/msg/messages.h"
#include "forms/childforms.h"
#include "forms/modal.h"
#include "forms/recorddialogs.h"

namespace olvex {

namespace {

// Shared by the unknown login and the wrong password, so the two refusals read the same.
const QString kWrongLogin = QStringLiteral("Błędna nazwa użytkownika lub hasło.");

// Qt reports the main key and the one on the numeric keypad as different codes.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Keeps an edit's whole text in capitals, whether typed, pasted or set.
void keepUpperCase(QLineEdit* edit)
{
    // The setText below emits textChanged again. The nested call finds the text already in
    // capitals and returns, which ends the recursion.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // Position and selection are read before setText, which moves the cursor to the end and
        // drops the selection. Without restoring them, typing in the middle of a login would throw
        // the cursor to its end after a small letter.
        const int position = edit->cursorPosition();
        const bool allSelected = edit->hasSelectedText() && edit->selectedText() == text;
        edit->setText(upper);
        if (allSelected)
            edit->selectAll();
        else
            edit->setCursorPosition(position);
    });
}

// TMain registers itself as this widget in its constructor and withdraws in its destructor, so the
// dialogs here belong to the main window while it exists.
QWidget* dialogOwner()
{
    return MainFormWidget();
}

}  // namespace

TLogin::TLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TLogin"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Użytkownik:"), this);
    edtUser = new QLineEdit(this);
    edtUser->setObjectName(QStringLiteral("edtUser"));
    edtUser->setToolTip(QStringLiteral("Nazwa użytkownika aplikacji"));
    // The limit also cuts text set by the program: a proposed system user name of 20 letters
    // appears as its first 16.
    edtUser->setMaxLength(16);
    Label1->setBuddy(edtUser);
    // Connected before LoginUser fills the field, so the proposed name is put into capitals as
    // well.
    keepUpperCase(edtUser);

    Label2 = new QLabel(QStringLiteral("Hasło:"), this);
    edtPasswd = new QLineEdit(this);
    edtPasswd->setObjectName(QStringLiteral("edtPasswd"));
    edtPasswd->setToolTip(QStringLiteral("Hasło użytkownika aplikacji"));
    edtPasswd->setEchoMode(QLineEdit::Password);
    Label2->setBuddy(edtPasswd);

    btnOK = new QPushButton(QStringLiteral("&Zaloguj"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("&Anuluj"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(edtUser, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(edtPasswd, 1, 1);
    fields->setColumnMinimumWidth(1, 200);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // Ties the dialog to the size its layout asks for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A filter sees the keys before the fields and before QDialog, which has its own meaning for
    // Enter (default button) and Esc (reject).
    edtUser->installEventFilter(this);
    edtPasswd->installEventFilter(this);
}

bool TLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Consuming the key matters: passed on, Enter would reach QDialog and press the default
        // button while the password is still to be typed.
        if (watched == edtUser && isEnter(key)) {
            edtPasswd->setFocus();
            return true;
        }
        // Goes through the button's click, so the keys take the same path as the mouse. Returning
        // true keeps Esc from also rejecting the dialog.
        if (watched == edtPasswd && (isEnter(key) || key == Qt::Key_Escape)) {
            btnOK->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TChangePasswd::TChangePasswd(const QString& login, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TChangePasswd"));
    setWindowTitle(QStringLiteral("Wprowadź hasło użytkownika"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    edtLogin = new QLineEdit(login, this);
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    SetReadOnlyLook(edtLogin);
    edtLogin->setFocusPolicy(Qt::ClickFocus);  // not in the Tab order

    edtPw1 = new QLineEdit(this);
    edtPw1->setObjectName(QStringLiteral("edtPw1"));
    edtPw1->setEchoMode(QLineEdit::Password);
    edtPw2 = new QLineEdit(this);
    edtPw2->setObjectName(QStringLiteral("edtPw2"));
    edtPw2->setEchoMode(QLineEdit::Password);

    btnSaveAndClose = new QPushButton(QStringLiteral("&Zapisz"), this);
    btnSaveAndClose->setObjectName(QStringLiteral("btnSaveAndClose"));
    btnSaveAndClose->setToolTip(QStringLiteral("Zapisz zmiany i wyjdź"));
    btnSaveAndClose->setDefault(true);
    btnCancelAndClose = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnCancelAndClose->setObjectName(QStringLiteral("btnCancelAndClose"));
    connect(btnSaveAndClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelAndClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    // Runs parallel to edits below: the same index gives a caption and its field, and also their
    // row in the grid.
    const QString labels[] = {QStringLiteral("Użytkownik:"), QStringLiteral("Nowe hasło:"),
                              QStringLiteral("Powtórnie nowe hasło:")};
    QLineEdit* edits[] = {edtLogin, edtPw1, edtPw2};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(labels[i], this);
        label->setBuddy(edits[i]);
        fields->addWidget(label, i, 0);
        fields->addWidget(edits[i], i, 1);
    }
    fields->setColumnMinimumWidth(1, 200);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSaveAndClose);
    buttons->addWidget(btnCancelAndClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TChangePasswd::showEvent(QShowEvent* event)
{
    // The focus is set at showing, so typing starts in the first password field and not in the
    // read-only login.
    QDialog::showEvent(event);
    edtPw1->setFocus();
}

// QDialog::accept and reject both end here, so the checks cover the button as well as Enter.
// Returning without the base call leaves the dialog open with its entries; a cancelled dialog
// skips both checks.
void TChangePasswd::done(int result)
{
    // Compared without the blanks at the ends, since that is how the password is later used: "abc"
    // and "abc " agree.
    if (result == QDialog::Accepted && edtPw1->text().trimmed() != edtPw2->text().trimmed()) {
        ShowError(QStringLiteral("Hasło wprowadzone powtórnie jest inne niż wprowadzone za pierwszym razem."));
        return;
    }
    // The hash is taken over the code page 1250 bytes: a character outside it would have
    // no bytes of its own, and every such password would become one and the same.
    if (const QString password = edtPw1->text(); result == QDialog::Accepted && !db::Win1250::canEncode(password)) {
        // The message names the first character that cannot be encoded, so the user knows which
        // one to replace.
        ShowError(QStringLiteral("Hasło zawiera znak %1, którego nie ma w stronie kodowej 1250. "
                                 "Wybierz hasło z innych znaków.")
                      .arg(db::Win1250::describeCharacter(password, db::Win1250::firstUnencodable(password))));
        edtPw1->setFocus();
        return;
    }
    QDialog::done(result);
}

namespace {

// An older database's SHA-1 of a password that has just let its user in is replaced by the
// salted hash. A database not yet upgraded has the narrow column: the hash stays until a
// login after the upgrade.
void replaceOldHash(const QString& login, const QString& password)
{
    // The password has already been accepted when this runs, so a database error here must not
    // turn the login into a failure. The old hash then goes on working.
    try {
        SetUserPasswordHash(login, HashPassword(password));
    } catch (const db::DbError&) {
    }
}

}  // namespace

// A try is checked in a fixed order: a record must exist (Id other than 0), it must be active, and
// the password must match in the new or the old form. A refusal shows its message and uses up one
// try; cancelling ends the loop at once.
bool LoginUser(const QString& caption, int attempts)
{
    // One dialog serves all tries; its fields are set anew at the start of each.
    TLogin dialog(dialogOwner());
    if (NoUsersYet())
        ShowFirstLoginInfo(TFirstLoginPlace::BesideLogin);
    dialog.setWindowTitle(caption);
    QString proposal = OsUserName();

    bool loggedIn = false;
    // At least one try is made: with attempts 0 or negative, qMax gives 1.
    for (int attempt = 0; attempt < qMax(1, attempts) && !loggedIn; ++attempt) {
        dialog.edtUser->setText(proposal);
        dialog.edtUser->selectAll();
        dialog.edtUser->setFocus();
        dialog.edtPasswd->clear();
        if (ExecModal(dialog) != QDialog::Accepted)
            break;
        // Trimmed as the stored password is, so a stray blank at either end does not spoil a
        // login.
        const QString login = dialog.edtUser->text().trimmed();
        const QString password = dialog.edtPasswd->text().trimmed();
        dialog.edtPasswd->clear();
        // After a refusal the next try proposes the login just typed instead of the system user's
        // name.
        proposal = login;
        // No stored login or password holds a character outside the code page.
        const TrAppUser user = db::Win1250::canEncode(login) ? LoadAppUser(login) : TrAppUser{};
        SetCurrentUser(user);
        if (user.Id == 0)
            ShowErrorTitled(kWrongLogin, caption);
        else if (!user.Active)
            ShowErrorTitled(QStringLiteral("Użytkownik %1 ma status \"nieaktywny\".").arg(login), caption);
        else if (const PasswordMatch match = db::Win1250::canEncode(password) ? PasswordMatches(password, user.PwHash)
                                                                                 : PasswordMatch::No;
                 match != PasswordMatch::No) {
            // A hash of an older database is replaced by the salted one at this login.
            if (match == PasswordMatch::YesInOldForm)
                replaceOldHash(user.Login, password);
            // Ends the loop through its condition, whatever number of tries is left.
            loggedIn = true;
        }
        else
            ShowErrorTitled(kWrongLogin, caption);
    }
    // From now on the database journals this session's changes under the login.
    if (loggedIn)
        SetJournalIdentity(cnMain(), CurrentLogin());
    return loggedIn;
}

TNewPassword AskNewPassword(const QString& login)
{
    TChangePasswd dialog(login, dialogOwner());
    TNewPassword answer;
    // Confirmed tells a cancelled dialog from a confirmed empty password; both leave Password
    // empty. The entry is handed over untrimmed, so a caller that stores it has to trim it.
    answer.Confirmed = ExecModal(dialog) == QDialog::Accepted;
    if (answer.Confirmed)
        answer.Password = dialog.edtPw1->text();
    return answer;
}

void ChangeOwnPassword()
{
    const QString login = CurrentLogin();
    const TNewPassword answer = AskNewPassword(login);
    if (!answer.Confirmed)
        return;
    // The trimming must match LoginUser, which trims what is typed: a hash taken over " abc" would
    // not match the "abc" compared at login. A std::exception thrown here leaves before the
    // success message and is shown by TMain::runEntry when the call came from the menu.
    SetUserPasswordHash(login, HashPassword(answer.Password.trimmed()));
    ShowInfo(QStringLiteral("Hasło użytkownika %1 zostało zmieniono").arg(login));
}

}  // namespace olvex
