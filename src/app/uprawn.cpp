/*
 * Shows which functions of the catalogue one user may use and switches them one at a time. A
 * single query gives every function with a flag of 1 or 0, a calculated field turns the flag into
 * a mark for the grid, and the toggle adds or deletes the matching row of ap_uf and then reads the
 * list again. The dialog owns the data module and embeds a list window whose toolbar, menu and
 * double click all lead to that one toggle. Open has to run before the toggle, since it sets the
 * user for whom rows are written.
 */
#include "uprawn.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/appuser.h"
#include "core/dataset/datasetmodel.h"
#include "core/db/connection.h"
#include "core/records/records.h"
#include "forms/dbgrid.h"
#include "forms/listactions.h"
#include "forms/listwindow.h"

namespace olvex {

namespace {

// Identifies a function in the result: the toggle uses it to find its row again after a refresh,
// and the list window gets it as its refresh key.
const QString kFunctionKey = QStringLiteral("UF_ID");

// First name and surname, each without blanks at both ends, with one blank between.
QString firstNameSurname(const QString& firstName, const QString& lastName)
{
    // The middle blank is added even when a part is empty, so two empty names give a single blank.
    return firstName.trimmed() + QLatin1Char(' ') + lastName.trimmed();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TdmfUprawn

TdmfUprawn::TdmfUprawn(QObject* parent) : QObject(parent), qryUprawn(new Dataset(&cnMain(), this))
{
    setObjectName(QStringLiteral("TdmfUprawn"));
    qryUprawn->setObjectName(QStringLiteral("qryUprawn"));
    // The first half lists the granted functions with flag 1, the second the rest with flag 0.
    // With functions 1, 2 and 3 and only 2 granted, the rows are 2 with 1, then 1 and 3 with 0.
    // NOT IN keeps the halves apart, and UNION merges repeated grants of one function, so a
    // function is not listed twice. Both halves use the same parameter name. There is no ORDER BY;
    // the list window sorts when it is shown.
    qryUprawn->setSql(QStringList{
        QStringLiteral("SELECT apuf_uf_id  uf_id, uf_nr, uf_nazwa, 1 uzytkow_ma_uprawn"),
        QStringLiteral("FROM ap_uf "),
        QStringLiteral("INNER JOIN upr_fun ON uf_id = apuf_uf_id "),
        QStringLiteral("WHERE apuf_au_id = :apuf_au_id"),
        QStringLiteral("UNION"),
        QStringLiteral("SELECT uf_id, uf_nr, uf_nazwa, 0 uzytkow_ma_uprawn"),
        QStringLiteral("FROM upr_fun "),
        QStringLiteral("WHERE uf_id NOT IN ("),
        QStringLiteral("   SELECT apuf_uf_id"),
        QStringLiteral("   FROM ap_uf "),
        QStringLiteral("   WHERE apuf_au_id = :apuf_au_id"),
        QStringLiteral(")"),
    });
    qryUprawn->fieldDef(QStringLiteral("UF_NAZWA")).caption = QStringLiteral("Nazwa");
    qryUprawn->fieldDef(QStringLiteral("UF_NR")).caption = QStringLiteral("Nr upr.");
    // One character wide, so whatever PlusMinus returns for the flag has to fit in that.
    qryUprawn->addCalcField(QStringLiteral("clc_ma_uprawn"), FieldType::String, QStringLiteral("Włączone"), 1);
    // Capturing this is sound because the dataset is a child of this module and goes with it.
    qryUprawn->calcFields = [this](Dataset& d) { qryUprawnCalcFields(d); };
}

void TdmfUprawn::qryUprawnCalcFields(Dataset& dataset)
{
    // Derived from the flag at each calculation, so the mark follows the flag after a refresh and
    // is not stored anywhere.
    dataset.setValue(QStringLiteral("CLC_MA_UPRAWN"), PlusMinus(dataset.value(QStringLiteral("UZYTKOW_MA_UPRAWN"))));
}

void TdmfUprawn::Open(int userId)
{
    // Kept because the toggle writes its rows for this user, not only the query reads by it.
    m_userId = userId;
    // Closing first lets the module be opened again for another user; the new parameter is set
    // before the query runs.
    CloseIfActive(qryUprawn);
    qryUprawn->setParam(QStringLiteral("apuf_au_id"), userId);
    qryUprawn->open();
}

void TdmfUprawn::actOnOffUprawn()
{
    // Without a current row there is no function to grant or take back.
    if (!qryUprawn->isActive() || qryUprawn->isEmpty())
        return;
    // The function and the bookmark are taken before anything is written, because the refresh
    // below replaces the rows they come from.
    const QVariant function = qryUprawn->value(kFunctionKey);
    const Dataset::Bookmark mark = qryUprawn->bookmark();
    // The flag as last read decides the direction: 1 deletes the grant, anything else inserts one.
    if (qryUprawn->intValue(QStringLiteral("UZYTKOW_MA_UPRAWN")) == 1) {
        // Deletes by user and function rather than by apuf_id, which the query does not select;
        // repeated grants of the same function go together.
        cnMain().execute(QStringList{QStringLiteral("DELETE FROM ap_uf"),
                                     QStringLiteral("WHERE apuf_au_id = :apuf_au_id"),
                                     QStringLiteral("AND apuf_uf_id = :apuf_uf_id ")}
                             .join(QLatin1Char('\n')),
                         {{QStringLiteral("apuf_au_id"), m_userId}, {QStringLiteral("apuf_uf_id"), function}});
    } else {
        // The new row's key comes from the generator g_ap_uf, since the INSERT supplies apuf_id
        // itself.
        const int key = GenId(QStringLiteral("g_ap_uf"), 1, cnMain());
        cnMain().execute(QStringList{QStringLiteral("INSERT INTO ap_uf"), QStringLiteral("(apuf_id"),
                                     QStringLiteral(", apuf_au_id"), QStringLiteral(", apuf_uf_id"),
                                     QStringLiteral(", apuf_uc"), QStringLiteral(", apuf_dc)"), QStringLiteral("VALUES"),
                                     QStringLiteral("( :apuf_id"), QStringLiteral(", :apuf_au_id"),
                                     QStringLiteral(", :apuf_uf_id"), QStringLiteral(", :apuf_uc"),
                                     QStringLiteral(", :apuf_dc)")}
                             .join(QLatin1Char('\n')),
                         {{QStringLiteral("apuf_id"), key},
                          {QStringLiteral("apuf_au_id"), m_userId},
                          {QStringLiteral("apuf_uf_id"), function},
                          {QStringLiteral("apuf_uc"), CurrentLogin()},
                          {QStringLiteral("apuf_dc"), QDateTime::currentDateTime()}});
    }
    // The flag is a constant of the query's two halves, so only reading again moves the function
    // to the other half and changes its mark.
    qryUprawn->refresh();
    // The row of the function came back with the other flag; the bookmark finds it when the
    // row kept its place, the key otherwise.
    if (!qryUprawn->gotoBookmark(mark) || qryUprawn->value(kFunctionKey) != function)
        qryUprawn->locate(kFunctionKey, function);
}

// ---------------------------------------------------------------------------------------
// TUprawnUzytkow

namespace {

// The list of the functions: browsing, "&Odśwież", "&Szukaj" and the toggle while there is a row.
class TUprawnList : public TbcListWindow {
public:
    explicit TUprawnList(QWidget* parent) : TbcListWindow(TListKind::Browse, QString(), parent) {}
    // Null until the dialog has made the action, so UpdateActions checks it before use.
    QAction* toggle = nullptr;

    void UpdateActions() override
    {
        // The inherited rules run first, so that the states set below for search and toggle are
        // the ones that remain.
        TbcListWindow::UpdateActions();
        const bool rows = DataSet() && DataSet()->isActive() && !DataSet()->isEmpty();
        actSearch->setEnabled(rows);
        if (toggle)
            toggle->setEnabled(rows);
    }

protected:
    // Ordered by the function's number, the third column.
    void FormShow() override { SearchColumn = GridSortAndSearchBy(grdMain, 2); }
};

}  // namespace

// Builds the actions first, then opens the data, and only then gives the list its columns and
// dataset.
TUprawnUzytkow::TUprawnUzytkow(int userId, const QString& firstName, const QString& lastName, QWidget* parent)
    : QDialog(parent), m_dm(new TdmfUprawn(this))
{
    setObjectName(QStringLiteral("TUprawnUzytkow"));
    setWindowTitle(QStringLiteral("Uprawnienia użytkownika ") + firstNameSurname(firstName, lastName));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* list = new TUprawnList(this);
    m_list = list;
    // These members point at widgets of the embedded list, which the dialog only exposes under its
    // own names.
    tlbrMain = list->tlbrMain;
    tlbrMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    grdMain = list->grdMain;
    pmGrid = list->pmnGrid;
    list->RefreshKeyField = kFunctionKey;
    list->DataSetRefresh1->setText(QStringLiteral("&Odśwież"));
    list->toggle = list->MakeAction(QStringLiteral("actOnOffUprawn"), QStringLiteral("Włącz/wyłącz uprawnienie"), {},
                                    QStringLiteral("Ctrl+W"), [this] { m_dm->actOnOffUprawn(); });
    list->toggle->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    // Made without a handler of its own; the connection below closes the dialog with the accepted
    // result.
    QAction* close = list->MakeAction(QStringLiteral("actZamknij"), QStringLiteral("&Zamknij"), {}, {}, {});
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(close, &QAction::triggered, this, &QDialog::accept);

    TbcListWindow::Lay(tlbrMain, {list->DataSetFirst1, list->DataSetPrior1, list->DataSetNext1, list->DataSetLast1,
                                  nullptr, list->DataSetRefresh1, list->actSearch, nullptr, list->toggle, nullptr,
                                  close});
    // The menu shares the toolbar's action object, so enabling or disabling it acts on both.
    pmGrid->addAction(list->toggle);
    // The record navigation shows only its pictures.
    for (QAction* a : {list->DataSetFirst1, list->DataSetPrior1, list->DataSetNext1, list->DataSetLast1})
        if (auto* button = qobject_cast<QToolButton*>(tlbrMain->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    grdMain->setRowSelect(true);
    // Goes through the same action as the menu and toolbar; on an empty list actOnOffUprawn
    // returns at once.
    list->grdMainDblClick = [toggle = list->toggle] { toggle->trigger(); };

    m_dm->Open(userId);
    // The order matters: FormShow sorts by column index 2, counted from zero, which is UF_NR here.
    // Moving a column would change the initial sort.
    list->SetColumns({
        {.field = QStringLiteral("CLC_MA_UPRAWN"), .title = QStringLiteral("Włączone"), .width = 70},
        {.field = QStringLiteral("UF_NAZWA"), .title = QStringLiteral("Nazwa"), .width = 340},
        {.field = QStringLiteral("UF_NR"), .title = QStringLiteral("Nr upr."), .width = 70},
    });
    list->SetDataSet(m_dm->qryUprawn);
    GridCenterTitles(grdMain);
    GridCenterColumns(grdMain, {QStringLiteral("CLC_MA_UPRAWN"), QStringLiteral("UF_NR")});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    resize(640, 400);
}

QAction* TUprawnUzytkow::Action(const QString& name) const
{
    // The list made the actions, so names such as actOnOffUprawn and actZamknij are looked up
    // there.
    return m_list->Action(name);
}

}  // namespace olvex
