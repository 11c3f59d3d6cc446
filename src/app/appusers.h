#pragma once
#include <QDialog>
#include <QObject>
#include <QWidget>

#include "forms/listwindow.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;

namespace olvex {

class Dataset;
class DbCheckBox;
class DbGrid;
class DbLineEdit;
class DbMemo;

// The users of the program: app_users, editable, with the "+"/"-" columns of the list.
class TdmfAppUsers : public QObject {
    Q_OBJECT
public:
    explicit TdmfAppUsers(QObject* parent = nullptr);

    Dataset* qryAU;

    void qryAUAfterInsert(Dataset& dataset);
    void qryAUCalcFields(Dataset& dataset);
    void qryAUBeforePost(Dataset& dataset);
};

// The list of users (a child window of the main window), for administrators.
class TAppUsers : public TbcListWindow {
    Q_OBJECT
public:
    explicit TAppUsers(QWidget* parent = nullptr);

    TdmfAppUsers* Module() const { return m_dm; }

    QMenu* mnuUzytkownicy;  // the window menu

    void actAUDodajExecute();
    void actAUPoprawExecute();
    void actViewUserExecute();
    void actUprawnExecute();

    void UpdateActions() override;

protected:
    void FormShow() override;

private:
    TdmfAppUsers* m_dm;
};

// One user: shown for a new row, for a change of the current row, or only to be read.
enum class TAppUserMode { Insert, Edit, View };

class TAppUser : public QDialog {
    Q_OBJECT
public:
    TAppUser(Dataset* qryAU, TAppUserMode mode, QWidget* parent = nullptr);

    DbLineEdit* edtLogin;
    DbLineEdit* edtFirstName;
    DbLineEdit* edtLastName;
    DbLineEdit* edtBusinessRole;
    DbMemo* memNote;
    DbCheckBox* chkActive;
    DbCheckBox* chkAdministrator;
    QPushButton* btnChangePasswd;
    QLabel* lblNoPassword;
    QPushButton* btnSave;
    QPushButton* btnCancel;

    void done(int result) override;
    void btnChangePasswdClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnSaveClick();
    void updatePasswordWarning();

    Dataset* m_qry;
    TAppUserMode m_mode;
};

// Registers the windows of user administration for the main menu.
void RegisterAppUsersForms();

}  // namespace olvex
