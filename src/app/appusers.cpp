/*
 * Lists the application's users and lets them be added, changed, viewed and given rights.
 * TdmfAppUsers owns the one query, qryAU, which the list and the dialog share: the list puts the
 * row into insert or edit state, then runs TAppUser, whose controls work on that current row. Save
 * posts the row; leaving the dialog in another way cancels it. The query's handlers supply the
 * defaults of a new user, the "+" and "-" marks and the trimmed login, so these hold wherever the
 * row is changed.
 */
#include "appusers.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/appuser.h"
#include "app/login.h"
#include "app/uprawn.h"
#include "core/dataset/datasetmodel.h"
#include "core/records/records.h"
#include "core/text/hashstring.h"
#include "forms/dbcheckbox.h"
#include "forms/dbgrid.h"
#include "forms/exportcsv.h"
#include "forms/listactions.h"
#include "forms/dblineedit.h"
#include "forms/dbmemo.h"
#include "forms/modal.h"
#include "forms/recorddialogs.h"

namespace olvex {

namespace {

// The key by which the list and the dialog find the current row again after a refresh.
const QString kKey = QStringLiteral("AU_ID");

}  // namespace

// ---------------------------------------------------------------------------------------
// TdmfAppUsers

TdmfAppUsers::TdmfAppUsers(QObject* parent) : QObject(parent), qryAU(new Dataset(&cnMain(), this))
{
    setObjectName(QStringLiteral("TdmfAppUsers"));
    qryAU->setObjectName(QStringLiteral("qryAU"));
    qryAU->setSql(QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM app_users")});
    // usqlAU: found by the old key and the values as read, so that two administrators
    // editing one user do not undo each other's changes.
    qryAU->setUpdateTable(QStringLiteral("app_users"),
                          {QStringLiteral("AU_ID"), QStringLiteral("AU_LOGIN"), QStringLiteral("AU_PW"),
                           QStringLiteral("AU_FIRST_NAME"), QStringLiteral("AU_LAST_NAME"), QStringLiteral("AU_ACTIVE"),
                           QStringLiteral("AU_ADMINISTRATOR"), QStringLiteral("AU_NOTE"),
                           QStringLiteral("AU_BUSINESS_ROLE")},
                          QStringLiteral("AU_ID"));

    // Captions and required flags by field. The password is not required, so a user can be saved
    // without one.
    const struct {
        const char* field;
        const char16_t* caption;
        bool required;
    } captions[] = {
        {"AU_ID", u"Nr sys.", true},
        {"AU_LOGIN", u"Kod użytkownika", true},
        {"AU_PW", u"Hasło", false},
        {"AU_FIRST_NAME", u"Imię", false},
        {"AU_LAST_NAME", u"Nazwisko", true},
        {"AU_ACTIVE", u"Aktywny", true},
        {"AU_ADMINISTRATOR", u"Administrator", true},
        {"AU_NOTE", u"Uwagi", false},
        {"AU_BUSINESS_ROLE", u"Funkcja", false},
    };
    for (const auto& c : captions) {
        FieldDef& def = qryAU->fieldDef(QString::fromLatin1(c.field));
        def.caption = QString::fromUtf16(c.caption);
        def.required = c.required;
    }
    // Declared without a function of their own; qryAUCalcFields fills all three for each row.
    qryAU->addCalcField(QStringLiteral("clc_active"), FieldType::String, QStringLiteral("Aktywny"), 1);
    qryAU->addCalcField(QStringLiteral("clc_administrator"), FieldType::String, QStringLiteral("Administrator"), 1);
    qryAU->addCalcField(QStringLiteral("clc_f_jest_pw"), FieldType::String, QStringLiteral("Ust. hasło"), 1);

    qryAU->afterInsert = [this](Dataset& d) { qryAUAfterInsert(d); };
    qryAU->calcFields = [this](Dataset& d) { qryAUCalcFields(d); };
    qryAU->beforePost = [this](Dataset& d) { qryAUBeforePost(d); };
    SetEntityNames(qryAU, QStringLiteral("Użytkownika aplikacji"), QStringLiteral("Użytkownik aplikacji"));
}

// Runs as soon as a row is appended, before the dialog opens. The key is drawn here and not on
// saving, so a new user who is then cancelled has used up a number. The password starts as the
// hash of the empty text, which IsEmptyPassword recognises, so the new row is marked "-" until a
// password is set.
void TdmfAppUsers::qryAUAfterInsert(Dataset& dataset)
{
    dataset.setValue(QStringLiteral("AU_ID"), GenId(QStringLiteral("g_app_users"), 1, cnMain()));
    dataset.setValue(QStringLiteral("AU_ACTIVE"), 1);
    dataset.setValue(QStringLiteral("AU_ADMINISTRATOR"), 0);
    dataset.setValue(QStringLiteral("AU_PW"), HashString(QString()));
}

void TdmfAppUsers::qryAUCalcFields(Dataset& dataset)
{
    dataset.setValue(QStringLiteral("CLC_ACTIVE"), PlusMinus(dataset.value(QStringLiteral("AU_ACTIVE"))));
    dataset.setValue(QStringLiteral("CLC_ADMINISTRATOR"), PlusMinus(dataset.value(QStringLiteral("AU_ADMINISTRATOR"))));
    // Both a blank field and the hash of the empty text count as no password, so the mark can't be
    // had from a null test alone.
    const bool hasPassword = !IsEmptyPassword(dataset.text(QStringLiteral("AU_PW")));
    dataset.setValue(QStringLiteral("CLC_F_JEST_PW"), hasPassword ? QStringLiteral("+") : QStringLiteral("-"));
}

void TdmfAppUsers::qryAUBeforePost(Dataset& dataset)
{
    // The login dialog compares the login without blanks at both ends; so is it stored.
    const QString login = dataset.text(QStringLiteral("AU_LOGIN"));
    // The field is written only when trimming changes it: " JAN " becomes "JAN", while "JAN" is
    // left untouched.
    if (login != login.trimmed())
        dataset.setValue(QStringLiteral("AU_LOGIN"), login.trimmed());
}

// ---------------------------------------------------------------------------------------
// TAppUsers

TAppUsers::TAppUsers(QWidget* parent)
    : TbcListWindow(TListKind::Edit, QStringLiteral("&Użytkownicy"), parent), m_dm(new TdmfAppUsers(this))
{
    setObjectName(QStringLiteral("TAppUsers"));
    setWindowTitle(QStringLiteral("Użytkownicy aplikacji"));
    mnuUzytkownicy = m_windowMenu;
    mnuUzytkownicy->setObjectName(QStringLiteral("mnuUzytkownicy"));
    RefreshKeyField = kKey;

    QStyle* s = style();
    // UpdateActions asks for these actions by the names given here; a name changed in one place
    // must be changed in the other.
    actDodaj->setObjectName(QStringLiteral("actAUDodaj"));
    actPopraw->setObjectName(QStringLiteral("actAUPopraw"));
    // The base window's add and change actions are pointed at this window's own handlers, which
    // open TAppUser.
    actDodajExecute = [this] { actAUDodajExecute(); };
    actPoprawExecute = [this] { actAUPoprawExecute(); };
    // The double click changes the user even where "&Popraw" would be refused.
    grdMainDblClick = [this] { actAUPoprawExecute(); };
    // Saves a row that is still being edited and does nothing otherwise.
    QAction* post = MakeAction(ListCommands::Post, [this] { PostIfEditing(DataSet()); });
    // Shown in the menu, never active.
    QAction* cancel = AddWindowAction(this, QStringLiteral("DataSetCancel1"), QStringLiteral("&Anuluj"),
                                      QStringLiteral("Anuluj"));
    QAction* refreshMenu = AddWindowAction(this, QStringLiteral("DataSetRefresh2"), QStringLiteral("&Odśwież"),
                                           QStringLiteral("Odśwież"));
    // UpdateActions below switches DataSetRefresh1 of the tool bar, not this menu entry
    // DataSetRefresh2, and it does not name the cancel entry either.
    cancel->setEnabled(false);
    refreshMenu->setEnabled(false);
    QAction* view = MakeAction(QStringLiteral("actViewUser"), QStringLiteral("Da&ne pojazdu"),
                               QStringLiteral("Przeglądaj dane użytkownika"), QStringLiteral("Ctrl+V"),
                               [this] { actViewUserExecute(); });
    QAction* grants = MakeAction(QStringLiteral("actUprawn"), QStringLiteral("Uprawnienia użytkownika"),
                                 QStringLiteral("Uprawnienia użytkownika"), {}, [this] { actUprawnExecute(); });
    view->setIcon(s->standardIcon(QStyle::SP_FileDialogInfoView));
    grants->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));

    Lay(mnuUzytkownicy, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, nullptr,
                         actDodaj, actPopraw, post, cancel, refreshMenu, nullptr, grants});
    AddExportCommand(this, grdMain, mnuUzytkownicy);
    Lay(tlbrMain, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, nullptr, actDodaj,
                   actPopraw, actAUUsun, post, nullptr, DataSetRefresh1, view, grants});
    // The tool bar only shows the actions; they are reached through the menu and the keys.
    tlbrMain->setEnabled(false);

    grdMain->setRowSelect(true);
    // The login has to stay first, because FormShow sorts and searches by column 0. The stored
    // hash is not among the columns; CLC_F_JEST_PW tells only whether a password is set.
    SetColumns({
        {.field = QStringLiteral("AU_LOGIN"), .width = 110},
        {.field = QStringLiteral("AU_FIRST_NAME"), .width = 110},
        {.field = QStringLiteral("AU_LAST_NAME"), .width = 160},
        {.field = QStringLiteral("AU_BUSINESS_ROLE"), .title = QStringLiteral("Funkcja"), .width = 160},
        {.field = QStringLiteral("CLC_ACTIVE"), .width = 70},
        {.field = QStringLiteral("CLC_ADMINISTRATOR"), .width = 90},
        {.field = QStringLiteral("CLC_F_JEST_PW"), .width = 75},
        {.field = QStringLiteral("AU_NOTE"), .width = 220},
        {.field = QStringLiteral("AU_ID"), .width = 60},
    });
    SetDataSet(m_dm->qryAU);
    m_dm->qryAU->open();
    GridCenterTitles(grdMain);
    GridCenterColumns(grdMain, {QStringLiteral("CLC_ACTIVE"), QStringLiteral("CLC_ADMINISTRATOR"),
                                QStringLiteral("CLC_F_JEST_PW"), QStringLiteral("AU_ID")});
    // Called once the query is open, so that the actions start out matching the rows that were
    // read.
    UpdateActions();
    resize(900, 420);
}

void TAppUsers::FormShow()
{
    // Ordered by the first column, which is also the searched one.
    SearchColumn = GridSortAndSearchBy(grdMain, 0);
}

void TAppUsers::UpdateActions()
{
    // The base class goes first, so that the states set below have the last word.
    TbcListWindow::UpdateActions();
    // Without a dataset there is no state to judge by, and the actions stay as the base class left
    // them.
    Dataset* qry = DataSet();
    if (!qry)
        return;
    const bool open = qry->isActive();
    const bool rows = open && !qry->isEmpty();
    const bool editing = qry->isEditing();
    // A name that is not found is passed over without a message, so a misspelt one shows only as
    // an action that never changes its state here.
    auto enable = [this](const char* name, bool on) {
        if (QAction* act = Action(QString::fromLatin1(name)))
            act->setEnabled(on);
    };
    // The moves depend on the position alone and stay available while a row is being edited,
    // unlike the commands below.
    enable("DataSetFirst1", rows && !qry->bof());
    enable("DataSetPrior1", rows && !qry->bof());
    enable("DataSetNext1", rows && !qry->eof());
    enable("DataSetLast1", rows && !qry->eof());
    enable("actSearch", rows && !editing);
    enable("actAUDodaj", open && !editing);
    enable("actAUPopraw", rows && !editing);
    enable("actAUUsun", rows && !editing);
    enable("actViewUser", rows && !editing);
    enable("actUprawn", rows && !editing);
    // The reverse of the commands above: with rows listed and nothing in editing, add, change and
    // view are on and this is off; once a row is being edited they change places.
    enable("DataSetPost1", editing);
    enable("DataSetRefresh1", open && !editing);
}

void TAppUsers::actAUDodajExecute()
{
    Dataset* qry = m_dm->qryAU;
    // Appended before the dialog is built, so its controls find the key and the defaults already
    // in the row. If the dialog is left without saving, TAppUser::done takes the row away again.
    qry->append();
    TAppUser dialog(qry, TAppUserMode::Insert, this);
    ExecModal(dialog);
}

void TAppUsers::actAUPoprawExecute()
{
    Dataset* qry = m_dm->qryAU;
    // Tested here as well as in UpdateActions, because the double click on the grid calls this
    // method directly, past the action's state.
    if (!qry->isActive() || qry->isEmpty())
        return;
    // The row is put into editing before the dialog opens; TAppUser then ends that state by
    // posting or cancelling.
    qry->edit();
    TAppUser dialog(qry, TAppUserMode::Edit, this);
    ExecModal(dialog);
}

void TAppUsers::actViewUserExecute()
{
    Dataset* qry = m_dm->qryAU;
    if (!qry->isActive() || qry->isEmpty())
        return;
    // No edit() here: the row is only shown, so closing the dialog normally finds nothing to
    // cancel.
    TAppUser dialog(qry, TAppUserMode::View, this);
    ExecModal(dialog);
}

void TAppUsers::actUprawnExecute()
{
    Dataset* qry = m_dm->qryAU;
    // Also refused while a row is being edited: a user just appended already has a key in AU_ID
    // but no row in the table yet, and rights are given by that key.
    if (!qry->isActive() || qry->isEmpty() || qry->isEditing())
        return;
    TUprawnUzytkow window(qry->intValue(kKey), qry->text(QStringLiteral("AU_FIRST_NAME")),
                          qry->text(QStringLiteral("AU_LAST_NAME")), this);
    ExecModal(window);
}

// ---------------------------------------------------------------------------------------
// TAppUser

TAppUser::TAppUser(Dataset* qryAU, TAppUserMode mode, QWidget* parent) : QDialog(parent), m_qry(qryAU), m_mode(mode)
{
    setObjectName(QStringLiteral("TAppUser"));
    setWindowTitle(QStringLiteral("Przegląd danych użytkownika aplikacji"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The controls are bound to the fields of the current row, so what is typed goes into the
    // dataset itself. There is no separate copy to collect on saving, and cancelling the dataset
    // is what undoes the changes.
    edtLogin = new DbLineEdit(qryAU, QStringLiteral("AU_LOGIN"), this);
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    // Case is settled here, "jan" being entered as "JAN"; qryAUBeforePost only trims blanks and
    // leaves the letters as they are.
    edtLogin->setUpperCase(true);
    edtFirstName = new DbLineEdit(qryAU, QStringLiteral("AU_FIRST_NAME"), this);
    edtFirstName->setObjectName(QStringLiteral("edtFirstName"));
    edtLastName = new DbLineEdit(qryAU, QStringLiteral("AU_LAST_NAME"), this);
    edtLastName->setObjectName(QStringLiteral("edtLastName"));
    edtBusinessRole = new DbLineEdit(qryAU, QStringLiteral("AU_BUSINESS_ROLE"), this);
    edtBusinessRole->setObjectName(QStringLiteral("edtBusinessRole"));
    edtBusinessRole->setToolTip(QStringLiteral("Funkcja użytkownika w organizacji"));
    memNote = new DbMemo(qryAU, QStringLiteral("AU_NOTE"), this);
    memNote->setObjectName(QStringLiteral("memNote"));
    memNote->setFixedHeight(70);
    chkActive = new DbCheckBox(QStringLiteral("Aktywny"), qryAU, QStringLiteral("AU_ACTIVE"), this);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    chkAdministrator = new DbCheckBox(QStringLiteral("Administrator"), qryAU, QStringLiteral("AU_ADMINISTRATOR"), this);
    chkAdministrator->setObjectName(QStringLiteral("chkAdministrator"));

    btnChangePasswd = new QPushButton(QStringLiteral("Zmień hasło"), this);
    btnChangePasswd->setObjectName(QStringLiteral("btnChangePasswd"));
    btnChangePasswd->setToolTip(QStringLiteral("Zmień hasło dostępu do aplikacji"));
    // Push buttons in a QDialog are automatic defaults unless told otherwise, and Enter in a field
    // would press one. All three buttons turn this off, so Enter neither saves nor cancels.
    btnChangePasswd->setAutoDefault(false);
    lblNoPassword = new QLabel(QStringLiteral("Hasło nie zostało ustawione!"), this);
    lblNoPassword->setObjectName(QStringLiteral("lblNoPassword"));
    QPalette warning = lblNoPassword->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x10, 0x10));
    lblNoPassword->setPalette(warning);
    QFont bold = lblNoPassword->font();
    bold.setBold(true);
    lblNoPassword->setFont(bold);

    btnSave = new QPushButton(QStringLiteral("&Zapisz"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setToolTip(QStringLiteral("Zapisz zmiany i wyjdź"));
    btnSave->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setToolTip(QStringLiteral("Zamknij formularz bez zapisu zmian danych "));
    btnCancel->setAutoDefault(false);

    auto* fields = new QGridLayout;
    const std::pair<const char16_t*, QWidget*> rows[] = {
        {u"Kod:", edtLogin},          {u"Imię:", edtFirstName}, {u"Nazwisko:", edtLastName},
        {u"Funkcja:", edtBusinessRole}, {u"Notatka:", memNote},
    };
    // Counts on past the loop: the five captioned controls take rows 0 to 4, the check boxes row 5
    // and the password line row 6.
    int row = 0;
    for (const auto& [caption, control] : rows) {
        auto* label = new QLabel(QString::fromUtf16(caption), this);
        label->setBuddy(control);
        fields->addWidget(label, row, 0, control == memNote ? Qt::AlignTop : Qt::AlignVCenter);
        fields->addWidget(control, row, 1);
        ++row;
    }
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkActive);
    flags->addWidget(chkAdministrator);
    flags->addStretch(1);
    fields->addLayout(flags, row++, 1);
    auto* password = new QHBoxLayout;
    password->addWidget(btnChangePasswd);
    password->addWidget(lblNoPassword);
    password->addStretch(1);
    fields->addLayout(password, row++, 1);
    fields->setColumnMinimumWidth(1, 320);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(btnChangePasswd, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnChangePasswdClick(); }); });
    // Not wrapped in RunGuarded like the password button, because btnSaveClick must know of a
    // failure itself in order to keep the dialog open.
    connect(btnSave, &QPushButton::clicked, this, &TAppUser::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The warning follows the dataset, whether a value changes, the row is recalculated or another
    // row becomes current. The dialog is the receiver, so the connections end with it although the
    // dataset lives on.
    connect(qryAU, &Dataset::fieldValueChanged, this, &TAppUser::updatePasswordWarning);
    connect(qryAU, &Dataset::rowChanged, this, &TAppUser::updatePasswordWarning);
    connect(qryAU, &Dataset::currentChanged, this, &TAppUser::updatePasswordWarning);
}

void TAppUser::showEvent(QShowEvent* event)
{
    // Set before the first display, since the signals report only later changes.
    updatePasswordWarning();
    // Viewing leaves one button, which still calls reject; only its caption changes from
    // cancelling to closing.
    if (m_mode == TAppUserMode::View) {
        btnSave->hide();
        btnChangePasswd->hide();
        btnCancel->setText(QStringLiteral("Zamknij"));
        SetReadOnlyLook(edtLogin);
        SetReadOnlyLook(edtFirstName);
        SetReadOnlyLook(edtLastName);
        SetReadOnlyLook(edtBusinessRole);
        SetReadOnlyLook(memNote);
        chkActive->setReadOnly(true);
        chkAdministrator->setReadOnly(true);
    }
    QDialog::showEvent(event);
    if (m_mode != TAppUserMode::View)
        edtLogin->setFocus();
}

void TAppUser::updatePasswordWarning()
{
    // Reads the calculated mark and not the hash, so the dialog and the list agree on what counts
    // as no password. An inactive query shows no warning.
    lblNoPassword->setVisible(m_qry->isActive() && m_qry->text(QStringLiteral("CLC_F_JEST_PW")) == QLatin1String("-"));
}

void TAppUser::btnChangePasswdClick()
{
    const TNewPassword answer = AskNewPassword(m_qry->text(QStringLiteral("AU_LOGIN")));
    if (!answer.Confirmed)
        return;
    // The row must be in editing before a value can be set.
    EnsureEdit(m_qry);
    // Stored with the row when it is saved.
    m_qry->setValue(QStringLiteral("AU_PW"), HashPassword(answer.Password.trimmed()));
    updatePasswordWarning();
}

// Closes the dialog only when there is nothing left to save. A failed post, whether told by false
// or by an exception, returns early with the typed values still in place, so the user can correct
// them and save again. A row that is not being edited is simply closed.
void TAppUser::btnSaveClick()
{
    if (m_qry->isEditing()) {
        try {
            if (!m_qry->post())
                return;  // the failure was told; the row stays in editing
        } catch (const std::exception& failure) {
            ShowFailure(failure);
            return;
        }
        // The list is read again and the saved user found by key, as the new values may have moved
        // the row. This is guarded separately because the row is already saved by now, and trouble
        // in rereading is no reason to try saving again.
        RunGuarded([this] { RefreshAndRelocate(m_qry, kKey); });
    }
    // The base version is called directly: the cancelling in this class's done is meant for the
    // other ways out.
    QDialog::done(QDialog::Accepted);
}

// Cancel, Esc and the window's close button all arrive here through QDialog::reject, so this is
// the one place where unsaved changes are dropped. Without it the shared query would stay in
// editing after the dialog is gone, and the list would keep its commands switched off.
void TAppUser::done(int result)
{
    if (result != QDialog::Accepted && m_qry->isEditing()) {
        RunGuarded([this] {
            // Cancelled first, so that the reread starts from a row no longer in editing.
            m_qry->cancel();
            RefreshAndRelocate(m_qry, kKey);
        });
    }
    // Stands outside the guarded block, as the dialog has to close with the result it was given.
    QDialog::done(result);
}

void RegisterAppUsersForms()
{
    // Each request builds a new window with its own TdmfAppUsers and query; the argument passed in
    // is not used.
    RegisterChildForm(QStringLiteral("TAppUsers"), [](const QVariant&) { return new TAppUsers; });
}

}  // namespace olvex
