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

namespace olvex {

namespace {

const QString kFunctionKey = QStringLiteral("UF_ID");

template <typename Body>
void guarded(Body body)
{
    try {
        body();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
}

// First name and surname, each without blanks at both ends, with one blank between.
QString firstNameSurname(const QString& firstName, const QString& lastName)
{
    return firstName.trimmed() + QLatin1Char(' ') + lastName.trimmed();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TdmfUprawn

TdmfUprawn::TdmfUprawn(QObject* parent) : QObject(parent), qryUprawn(new Dataset(&cnMain(), this))
{
    setObjectName(QStringLiteral("TdmfUprawn"));
    qryUprawn->setObjectName(QStringLiteral("qryUprawn"));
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
    qryUprawn->addCalcField(QStringLiteral("clc_ma_uprawn"), FieldType::String, QStringLiteral("Włączone"), 1);
    qryUprawn->calcFields = [this](Dataset& d) { qryUprawnCalcFields(d); };
}

void TdmfUprawn::qryUprawnCalcFields(Dataset& dataset)
{
    dataset.setValue(QStringLiteral("CLC_MA_UPRAWN"), PlusMinus(dataset.value(QStringLiteral("UZYTKOW_MA_UPRAWN"))));
}

void TdmfUprawn::Open(int userId)
{
    m_userId = userId;
    CloseIfActive(qryUprawn);
    qryUprawn->setParam(QStringLiteral("apuf_au_id"), userId);
    qryUprawn->open();
}

void TdmfUprawn::actOnOffUprawn()
{
    if (!qryUprawn->isActive() || qryUprawn->isEmpty())
        return;
    const QVariant function = qryUprawn->value(kFunctionKey);
    const Dataset::Bookmark mark = qryUprawn->bookmark();
    if (qryUprawn->intValue(QStringLiteral("UZYTKOW_MA_UPRAWN")) == 1) {
        cnMain().execute(QStringList{QStringLiteral("DELETE FROM ap_uf"),
                                     QStringLiteral("WHERE apuf_au_id = :apuf_au_id"),
                                     QStringLiteral("AND apuf_uf_id = :apuf_uf_id ")}
                             .join(QLatin1Char('\n')),
                         {{QStringLiteral("apuf_au_id"), m_userId}, {QStringLiteral("apuf_uf_id"), function}});
    } else {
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
    qryUprawn->refresh();
    // The row of the function came back with the other flag; the bookmark finds it when the
    // row kept its place, the key otherwise.
    if (!qryUprawn->gotoBookmark(mark) || qryUprawn->value(kFunctionKey) != function)
        qryUprawn->locate(kFunctionKey, function);
}

// ---------------------------------------------------------------------------------------
// TUprawnUzytkow

TUprawnUzytkow::TUprawnUzytkow(int userId, const QString& firstName, const QString& lastName, QWidget* parent)
    : QDialog(parent), m_dm(new TdmfUprawn(this))
{
    setObjectName(QStringLiteral("TUprawnUzytkow"));
    setWindowTitle(QStringLiteral("Uprawnienia użytkownika ") + firstNameSurname(firstName, lastName));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    tlbrMain = new QToolBar(this);
    tlbrMain->setObjectName(QStringLiteral("tlbrMain"));
    tlbrMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    grdMain = new DbGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));

    Dataset* qry = m_dm->qryUprawn;
    QStyle* s = style();
    QAction* first = makeAction(QStringLiteral("DataSetFirst1"), QStringLiteral("Pierwszy"), {});
    QAction* prior = makeAction(QStringLiteral("DataSetPrior1"), QStringLiteral("Poprzedni"), {});
    QAction* next = makeAction(QStringLiteral("DataSetNext1"), QStringLiteral("Napstępny"), {});
    QAction* last = makeAction(QStringLiteral("DataSetLast1"), QStringLiteral("Ostatni"), {});
    QAction* refresh = makeAction(QStringLiteral("DataSetRefresh1"), QStringLiteral("&Odśwież"), QStringLiteral("Ctrl+O"));
    QAction* search = makeAction(QStringLiteral("actSearch"), QStringLiteral("&Szukaj"), QStringLiteral("Ctrl+S"));
    QAction* toggle = makeAction(QStringLiteral("actOnOffUprawn"), QStringLiteral("Włącz/wyłącz uprawnienie"),
                                 QStringLiteral("Ctrl+W"));
    QAction* close = makeAction(QStringLiteral("actZamknij"), QStringLiteral("&Zamknij"), {});

    first->setIcon(s->standardIcon(QStyle::SP_MediaSkipBackward));
    prior->setIcon(s->standardIcon(QStyle::SP_MediaSeekBackward));
    next->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
    last->setIcon(s->standardIcon(QStyle::SP_MediaSkipForward));
    refresh->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    search->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    toggle->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
    close->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));

    connect(first, &QAction::triggered, this, [qry] { guarded([qry] { qry->first(); }); });
    connect(prior, &QAction::triggered, this, [qry] { guarded([qry] { qry->prior(); }); });
    connect(next, &QAction::triggered, this, [qry] { guarded([qry] { qry->next(); }); });
    connect(last, &QAction::triggered, this, [qry] { guarded([qry] { qry->last(); }); });
    connect(refresh, &QAction::triggered, this, [qry] { guarded([qry] { RefreshAndRelocate(qry, kFunctionKey); }); });
    connect(search, &QAction::triggered, this, [this] { ShowSearchDialog(this, m_dm->qryUprawn, SearchColumn); });
    connect(toggle, &QAction::triggered, this, [this] { guarded([this] { m_dm->actOnOffUprawn(); }); });
    connect(close, &QAction::triggered, this, &QDialog::accept);

    for (QAction* a : {first, prior, next, last})
        tlbrMain->addAction(a);
    tlbrMain->addSeparator();
    tlbrMain->addAction(refresh);
    tlbrMain->addAction(search);
    tlbrMain->addSeparator();
    tlbrMain->addAction(toggle);
    tlbrMain->addSeparator();
    tlbrMain->addAction(close);
    pmGrid->addAction(toggle);
    // The record navigation shows only its pictures.
    for (QAction* a : {first, prior, next, last})
        if (auto* button = qobject_cast<QToolButton*>(tlbrMain->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);

    grdMain->setRowSelect(true);
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmGrid->popup(grdMain->viewport()->mapToGlobal(at)); });
    connect(grdMain, &QAbstractItemView::doubleClicked, toggle, &QAction::trigger);
    connect(grdMain, &DbGrid::titleClicked, this,
            [this](int column) { SearchColumn = SearchDataOfColumn(grdMain, column); });

    m_dm->Open(userId);
    grdMain->setDataset(qry, {
                                 {QStringLiteral("CLC_MA_UPRAWN"), QStringLiteral("Włączone"), 70},
                                 {QStringLiteral("UF_NAZWA"), QStringLiteral("Nazwa"), 340},
                                 {QStringLiteral("UF_NR"), QStringLiteral("Nr upr."), 70},
                             });
    GridCenterTitles(grdMain);
    GridCenterColumns(grdMain, {QStringLiteral("CLC_MA_UPRAWN"), QStringLiteral("UF_NR")});
    connect(qry, &Dataset::currentChanged, this, &TUprawnUzytkow::updateActions);
    connect(qry, &Dataset::opened, this, &TUprawnUzytkow::updateActions);
    updateActions();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tlbrMain);
    layout->addWidget(grdMain, 1);
    resize(640, 400);
}

QAction* TUprawnUzytkow::makeAction(const QString& name, const QString& caption, const QString& shortcut)
{
    // A dialog: its keys work anywhere in it.
    return AddWindowAction(this, name, caption, {}, shortcut, Qt::WindowShortcut);
}

QAction* TUprawnUzytkow::Action(const QString& name) const
{
    return FindWindowAction(this, name);
}

void TUprawnUzytkow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // First show: ordered by the function's number, the third column.
    SearchColumn = GridSortAndSearchBy(grdMain, 2);
    grdMain->setFocus();
}

void TUprawnUzytkow::updateActions()
{
    Dataset* qry = m_dm->qryUprawn;
    const bool rows = qry->isActive() && !qry->isEmpty();
    auto enable = [this](const char* name, bool on) {
        if (QAction* act = Action(QString::fromLatin1(name)))
            act->setEnabled(on);
    };
    enable("DataSetFirst1", rows && !qry->bof());
    enable("DataSetPrior1", rows && !qry->bof());
    enable("DataSetNext1", rows && !qry->eof());
    enable("DataSetLast1", rows && !qry->eof());
    enable("actSearch", rows);
    enable("actOnOffUprawn", rows);
}

}  // namespace olvex
