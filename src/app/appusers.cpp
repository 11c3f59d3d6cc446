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

const QString kKey = QStringLiteral("AU_ID");

// Runs a handler of a window action; a failure is shown as the general error display does.
template <typename Body>
void guarded(Body body)
{
    try {
        body();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
}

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
    qryAU->addCalcField(QStringLiteral("clc_active"), FieldType::String, QStringLiteral("Aktywny"), 1);
    qryAU->addCalcField(QStringLiteral("clc_administrator"), FieldType::String, QStringLiteral("Administrator"), 1);
    qryAU->addCalcField(QStringLiteral("clc_f_jest_pw"), FieldType::String, QStringLiteral("Ust. hasło"), 1);

    qryAU->afterInsert = [this](Dataset& d) { qryAUAfterInsert(d); };
    qryAU->calcFields = [this](Dataset& d) { qryAUCalcFields(d); };
    qryAU->beforePost = [this](Dataset& d) { qryAUBeforePost(d); };
    SetEntityNames(qryAU, QStringLiteral("Użytkownika aplikacji"), QStringLiteral("Użytkownik aplikacji"));
}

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
    const bool hasPassword = !IsEmptyPassword(dataset.text(QStringLiteral("AU_PW")));
    dataset.setValue(QStringLiteral("CLC_F_JEST_PW"), hasPassword ? QStringLiteral("+") : QStringLiteral("-"));
}

void TdmfAppUsers::qryAUBeforePost(Dataset& dataset)
{
    // The login dialog compares the login without blanks at both ends; so is it stored.
    const QString login = dataset.text(QStringLiteral("AU_LOGIN"));
    if (login != login.trimmed())
        dataset.setValue(QStringLiteral("AU_LOGIN"), login.trimmed());
}

// ---------------------------------------------------------------------------------------
// TAppUsers

TAppUsers::TAppUsers(QWidget* parent) : QWidget(parent), m_dm(new TdmfAppUsers(this))
{
    setObjectName(QStringLiteral("TAppUsers"));
    setWindowTitle(QStringLiteral("Użytkownicy aplikacji"));

    tlbrMain = new QToolBar(this);
    tlbrMain->setObjectName(QStringLiteral("tlbrMain"));
    tlbrMain->setIconSize(QSize(24, 24));
    grdMain = new DbGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    mnuUzytkownicy = new QMenu(QStringLiteral("&Użytkownicy"), this);
    mnuUzytkownicy->setObjectName(QStringLiteral("mnuUzytkownicy"));

    QStyle* s = style();
    using namespace ListCommands;
    QAction* first = AddWindowAction(this, First);
    QAction* prior = AddWindowAction(this, Prior);
    QAction* next = AddWindowAction(this, Next);
    QAction* last = AddWindowAction(this, Last);
    QAction* search = makeAction(AddWindowAction(this, Search), &TAppUsers::actSearchExecute);
    QAction* add = makeAction(AddWindowAction(this, Add, QStringLiteral("actAUDodaj")), &TAppUsers::actAUDodajExecute);
    QAction* change =
        makeAction(AddWindowAction(this, Change, QStringLiteral("actAUPopraw")), &TAppUsers::actAUPoprawExecute);
    QAction* remove = makeAction(AddWindowAction(this, Delete), &TAppUsers::actAUUsunExecute);
    QAction* post = AddWindowAction(this, QStringLiteral("DataSetPost1"), QStringLiteral("&Zapisz"),
                                    QStringLiteral("Zapisz"), QStringLiteral("Ctrl+Z"));
    QAction* cancel = AddWindowAction(this, QStringLiteral("DataSetCancel1"), QStringLiteral("&Anuluj"),
                                      QStringLiteral("Anuluj"));
    QAction* refreshMenu = AddWindowAction(this, QStringLiteral("DataSetRefresh2"), QStringLiteral("&Odśwież"),
                                           QStringLiteral("Odśwież"));
    QAction* refresh = AddWindowAction(this, Refresh);
    QAction* view = makeAction(AddWindowAction(this, QStringLiteral("actViewUser"), QStringLiteral("Da&ne pojazdu"),
                                               QStringLiteral("Przeglądaj dane użytkownika"), QStringLiteral("Ctrl+V")),
                               &TAppUsers::actViewUserExecute);
    QAction* grants = makeAction(AddWindowAction(this, QStringLiteral("actUprawn"),
                                                 QStringLiteral("Uprawnienia użytkownika"),
                                                 QStringLiteral("Uprawnienia użytkownika")),
                                 &TAppUsers::actUprawnExecute);

    Dataset* qry = m_dm->qryAU;
    connect(first, &QAction::triggered, this, [qry] { guarded([qry] { qry->first(); }); });
    connect(prior, &QAction::triggered, this, [qry] { guarded([qry] { qry->prior(); }); });
    connect(next, &QAction::triggered, this, [qry] { guarded([qry] { qry->next(); }); });
    connect(last, &QAction::triggered, this, [qry] { guarded([qry] { qry->last(); }); });
    connect(post, &QAction::triggered, this, [qry] { guarded([qry] { PostIfEditing(qry); }); });
    connect(refresh, &QAction::triggered, this, [qry] { guarded([qry] { RefreshAndRelocate(qry, kKey); }); });
    // Shown in the menu, never active.
    cancel->setEnabled(false);
    refreshMenu->setEnabled(false);

    post->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    view->setIcon(s->standardIcon(QStyle::SP_FileDialogInfoView));
    grants->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));

    for (QAction* a : {first, prior, next, last})
        mnuUzytkownicy->addAction(a);
    mnuUzytkownicy->addSeparator();
    mnuUzytkownicy->addAction(search);
    mnuUzytkownicy->addSeparator();
    for (QAction* a : {add, change, post, cancel, refreshMenu})
        mnuUzytkownicy->addAction(a);
    mnuUzytkownicy->addSeparator();
    mnuUzytkownicy->addAction(grants);
    AddExportCommand(this, grdMain, mnuUzytkownicy);

    for (QAction* a : {first, prior, next, last})
        tlbrMain->addAction(a);
    tlbrMain->addSeparator();
    tlbrMain->addAction(search);
    tlbrMain->addSeparator();
    for (QAction* a : {add, change, remove, post})
        tlbrMain->addAction(a);
    tlbrMain->addSeparator();
    tlbrMain->addAction(refresh);
    tlbrMain->addAction(view);
    tlbrMain->addAction(grants);
    // The tool bar only shows the actions; they are reached through the menu and the keys.
    tlbrMain->setEnabled(false);

    grdMain->setRowSelect(true);
    grdMain->setDataset(qry, {
                                 {QStringLiteral("AU_LOGIN"), {}, 110},
                                 {QStringLiteral("AU_FIRST_NAME"), {}, 110},
                                 {QStringLiteral("AU_LAST_NAME"), {}, 160},
                                 {QStringLiteral("AU_BUSINESS_ROLE"), QStringLiteral("Funkcja"), 160},
                                 {QStringLiteral("CLC_ACTIVE"), {}, 70},
                                 {QStringLiteral("CLC_ADMINISTRATOR"), {}, 90},
                                 {QStringLiteral("CLC_F_JEST_PW"), {}, 75},
                                 {QStringLiteral("AU_NOTE"), {}, 220},
                                 {QStringLiteral("AU_ID"), {}, 60},
                             });
    connect(grdMain, &DbGrid::titleClicked, this, &TAppUsers::titleClicked);
    connect(grdMain, &QAbstractItemView::doubleClicked, this, [this] { actAUPoprawExecute(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tlbrMain);
    layout->addWidget(grdMain, 1);

    for (auto signal : {&Dataset::opened, &Dataset::closed})
        connect(qry, signal, this, &TAppUsers::updateActions);
    connect(qry, &Dataset::currentChanged, this, &TAppUsers::updateActions);
    connect(qry, &Dataset::stateChanged, this, &TAppUsers::updateActions);

    qry->open();
    GridCenterTitles(grdMain);
    GridCenterColumns(grdMain, {QStringLiteral("CLC_ACTIVE"), QStringLiteral("CLC_ADMINISTRATOR"),
                                QStringLiteral("CLC_F_JEST_PW"), QStringLiteral("AU_ID")});
    updateActions();
    resize(900, 420);
}

QAction* TAppUsers::makeAction(QAction* act, void (TAppUsers::*handler)())
{
    connect(act, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return act;
}

QAction* TAppUsers::Action(const QString& name) const
{
    return FindWindowAction(this, name);
}

void TAppUsers::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // First show: ordered by the first column, which is also the searched one.
    SearchColumn = GridSortAndSearchBy(grdMain, 0);
    grdMain->setFocus();
}

void TAppUsers::titleClicked(int column)
{
    // The grid sorts by itself; the clicked column becomes the searched one either way.
    SearchColumn = SearchDataOfColumn(grdMain, column);
}

void TAppUsers::updateActions()
{
    Dataset* qry = m_dm->qryAU;
    const bool open = qry->isActive();
    const bool rows = open && !qry->isEmpty();
    const bool editing = qry->isEditing();
    auto enable = [this](const char* name, bool on) {
        if (QAction* act = Action(QString::fromLatin1(name)))
            act->setEnabled(on);
    };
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
    enable("DataSetPost1", editing);
    enable("DataSetRefresh1", open && !editing);
}

void TAppUsers::actAUDodajExecute()
{
    Dataset* qry = m_dm->qryAU;
    qry->append();
    TAppUser dialog(qry, TAppUserMode::Insert, this);
    ExecModal(dialog);
}

void TAppUsers::actAUPoprawExecute()
{
    Dataset* qry = m_dm->qryAU;
    if (!qry->isActive() || qry->isEmpty())
        return;
    qry->edit();
    TAppUser dialog(qry, TAppUserMode::Edit, this);
    ExecModal(dialog);
}

void TAppUsers::actViewUserExecute()
{
    Dataset* qry = m_dm->qryAU;
    if (!qry->isActive() || qry->isEmpty())
        return;
    TAppUser dialog(qry, TAppUserMode::View, this);
    ExecModal(dialog);
}

void TAppUsers::actAUUsunExecute()
{
    Dataset* qry = m_dm->qryAU;
    if (!qry->isActive() || qry->isEmpty())
        return;
    DeleteWithConfirm(qry);
}

void TAppUsers::actUprawnExecute()
{
    Dataset* qry = m_dm->qryAU;
    if (!qry->isActive() || qry->isEmpty() || qry->isEditing())
        return;
    TUprawnUzytkow window(qry->intValue(kKey), qry->text(QStringLiteral("AU_FIRST_NAME")),
                          qry->text(QStringLiteral("AU_LAST_NAME")), this);
    ExecModal(window);
}

void TAppUsers::actSearchExecute()
{
    ShowSearchDialog(this, m_dm->qryAU, SearchColumn);
}

// ---------------------------------------------------------------------------------------
// TAppUser

TAppUser::TAppUser(Dataset* qryAU, TAppUserMode mode, QWidget* parent) : QDialog(parent), m_qry(qryAU), m_mode(mode)
{
    setObjectName(QStringLiteral("TAppUser"));
    setWindowTitle(QStringLiteral("Przegląd danych użytkownika aplikacji"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    edtLogin = new DbLineEdit(qryAU, QStringLiteral("AU_LOGIN"), this);
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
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

    connect(btnChangePasswd, &QPushButton::clicked, this, [this] { guarded([this] { btnChangePasswdClick(); }); });
    connect(btnSave, &QPushButton::clicked, this, &TAppUser::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(qryAU, &Dataset::fieldValueChanged, this, &TAppUser::updatePasswordWarning);
    connect(qryAU, &Dataset::rowChanged, this, &TAppUser::updatePasswordWarning);
    connect(qryAU, &Dataset::currentChanged, this, &TAppUser::updatePasswordWarning);
}

void TAppUser::showEvent(QShowEvent* event)
{
    updatePasswordWarning();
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
    lblNoPassword->setVisible(m_qry->isActive() && m_qry->text(QStringLiteral("CLC_F_JEST_PW")) == QLatin1String("-"));
}

void TAppUser::btnChangePasswdClick()
{
    const TNewPassword answer = AskNewPassword(m_qry->text(QStringLiteral("AU_LOGIN")));
    if (!answer.Confirmed)
        return;
    EnsureEdit(m_qry);
    // Stored with the row when it is saved.
    m_qry->setValue(QStringLiteral("AU_PW"), HashPassword(answer.Password.trimmed()));
    updatePasswordWarning();
}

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
        guarded([this] { RefreshAndRelocate(m_qry, kKey); });
    }
    QDialog::done(QDialog::Accepted);
}

void TAppUser::done(int result)
{
    if (result != QDialog::Accepted && m_qry->isEditing()) {
        guarded([this] {
            m_qry->cancel();
            RefreshAndRelocate(m_qry, kKey);
        });
    }
    QDialog::done(result);
}

void RegisterAppUsersForms()
{
    RegisterChildForm(QStringLiteral("TAppUsers"), [](const QVariant&) { return new TAppUsers; });
}

}  // namespace olvex
