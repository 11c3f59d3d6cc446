#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace olvex {

// The login dialog. The login is held in capitals; Enter in it moves to the password;
// Enter and also Esc in the password confirm as "&Zaloguj" does; Esc elsewhere and
// "&Anuluj" cancel.
class TLogin : public QDialog {
    Q_OBJECT
public:
    explicit TLogin(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* edtUser;
    QLabel* Label2;
    QLineEdit* edtPasswd;
    QPushButton* btnOK;
    QPushButton* Button1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Sets a password: the login (read only), the new password twice. "&Zapisz" closes only
// when both entries agree (blanks at both ends ignored); an empty password is allowed.
class TChangePasswd : public QDialog {
    Q_OBJECT
public:
    explicit TChangePasswd(const QString& login, QWidget* parent = nullptr);

    QLineEdit* edtLogin;
    QLineEdit* edtPw1;
    QLineEdit* edtPw2;
    QPushButton* btnSaveAndClose;
    QPushButton* btnCancelAndClose;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};

// Runs the login: at most `attempts` tries (at least one) until a user logs in or the
// dialog is cancelled. While only the built-in account exists the first-login information
// is shown beside the main window. Returns true when a user logged in; CurrentUser() then
// holds him.
bool LoginUser(const QString& caption, int attempts);

struct TNewPassword {
    bool Confirmed = false;
    QString Password;  // the first entry as typed
};
// Asks for a new password for the login.
TNewPassword AskNewPassword(const QString& login);

// The logged-in user sets his own password (stored without blanks at both ends).
void ChangeOwnPassword();

}  // namespace olvex
