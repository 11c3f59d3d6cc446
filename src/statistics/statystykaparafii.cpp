/*
 * Shows one year's parish figures in a grid, with tabs for charts and for explanations of what
 * each figure counts. The year box holds the chosen year: a change of it, F5 and the first showing
 * of the window all end in ShowYear, which counts the figures into m_figures and then rebuilds the
 * grid and the explanations from them. The charts keep to themselves and are read when their tab
 * is opened.
 */
#include "statistics/statystykaparafii.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/exportcsv.h"
#include "forms/listactions.h"
#include "forms/numberspinbox.h"
#include "printing/printdlg.h"
#include "statistics/statcharts.h"

namespace olvex {

namespace {

// The places must match the header labels in fillGrid, which are given in this order. ColumnCount
// has to stay last, since it sizes the model and each row.
enum Column { ColSection, ColLabel, ColYear, ColPrevious, ColChange, ColLacking, ColumnCount };

QString lackingText(qint64 lacking)
{
    return QStringLiteral("brak danych: %1").arg(FigureText(lacking, TStatKind::Count));
}

}  // namespace

TStatystykaParafii::TStatystykaParafii(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Statystyka roczna parafii"));
    resize(860, 640);
    m_menu = new QMenu(QStringLiteral("&Statystyka"), this);

    actPrzelicz = AddWindowAction(this, QStringLiteral("actPrzelicz"), QStringLiteral("&Przelicz"),
                                  QStringLiteral("Policz liczby roku od nowa z ksiąg"), QStringLiteral("F5"));
    actDrukuj = AddWindowAction(this, QStringLiteral("actDrukuj"), QStringLiteral("&Drukuj…"),
                                QStringLiteral("Wydruk statystyki roku"), QStringLiteral("Ctrl+P"));
    actPomoc = AddWindowAction(this, QStringLiteral("actPomoc"), QStringLiteral("&Objaśnienia"),
                               QStringLiteral("Które wpisy liczy każda pozycja"), QStringLiteral("F1"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* lblRok = new QLabel(QStringLiteral("&Rok:"), this);
    spnRok = new NumberSpinBox(this);
    spnRok->setObjectName(QStringLiteral("spnRok"));
    // The range comes before the value: a spin box starts with 0 to 99 and would cut a year down
    // to 99. The signal is connected further down, so setting the value here counts nothing yet.
    spnRok->setRange(1900, 2200);
    spnRok->setValue(DefaultStatisticsYear(QDate::currentDate()));
    lblRok->setBuddy(spnRok);
    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    top->addWidget(lblRok);
    top->addWidget(spnRok);
    top->addWidget(toolbar, 1);
    layout->addLayout(top);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    grdFigures = new QTableView(tabs);
    grdFigures->setObjectName(QStringLiteral("grdFigures"));
    m_model = new QStandardItemModel(0, ColumnCount, grdFigures);
    grdFigures->setModel(m_model);
    grdFigures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFigures->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFigures->verticalHeader()->hide();
    grdFigures->horizontalHeader()->setStretchLastSection(true);
    tabs->addTab(grdFigures, QStringLiteral("Liczby"));
    wykresy = new TWykresyStatystyki(tabs);
    tabs->addTab(wykresy, QStringLiteral("Wykresy"));
    txtPomoc = new QTextBrowser(tabs);
    txtPomoc->setObjectName(QStringLiteral("txtPomoc"));
    tabs->addTab(txtPomoc, QStringLiteral("Objaśnienia"));
    layout->addWidget(tabs, 1);

    // The export needs the grid, and the menu below needs the actions of the charts, so the
    // commands are handed out only after the tabs exist.
    actEksport = AddExportCommand(this, grdFigures, nullptr);
    toolbar->addActions({actPrzelicz, actDrukuj, actEksport, actPomoc});
    m_menu->addActions({actPrzelicz, actDrukuj, actEksport});
    m_menu->addSeparator();
    m_menu->addActions(wykresy->Actions());
    m_menu->addSeparator();
    m_menu->addAction(actPomoc);

    connect(spnRok, &QSpinBox::valueChanged, this, [this](int year) { RunGuarded([this, year] { ShowYear(year); }); });
    connect(actPrzelicz, &QAction::triggered, this, [this] { RunGuarded([this] { ShowYear(Year()); }); });
    // The print gets only the year and counts its own figures, so it doesn't depend on what the
    // grid holds.
    connect(actDrukuj, &QAction::triggered, this, [this] {
        RunGuarded([this] { ShowPrintForm(QStringLiteral("TprtStatystykaRoczna"), [this](TbcPrintDlg& p) { p.SetYear(Year()); }); });
    });
    connect(actPomoc, &QAction::triggered, this, [this] { tabs->setCurrentWidget(txtPomoc); });
    // Connected after the tabs were added, because adding the first one already changes the
    // current tab. ShowYear doesn't redraw the charts.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int) {
        if (tabs->currentWidget() == wykresy)
            RunGuarded([this] { wykresy->Refresh(); });
    });
}

int TStatystykaParafii::Year() const
{
    return spnRok->value();
}

void TStatystykaParafii::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    // Set before the count, so a failed one isn't repeated each time the window is shown again; F5
    // remains for that.
    m_shown = true;
    RunGuarded([this] { ShowYear(Year()); });
}

void TStatystykaParafii::ShowYear(int year)
{
    // From another year this only moves the box, whose signal calls ShowYear again with the two
    // equal, so the figures are counted once. A year outside the range is clamped: 1899 shows
    // 1900, or does nothing if the box already stands at 1900.
    if (spnRok->value() != year) {
        spnRok->setValue(year);  // shows it through the change of the year
        return;
    }
    m_figures = ComputeParishYear(cnMain(), year);
    // The title names the year: the export proposes it as the file's name.
    setWindowTitle(QStringLiteral("Statystyka roczna parafii za rok %1").arg(year));
    fillGrid();
    fillHelp();
}

void TStatystykaParafii::fillGrid()
{
    // Removes the old rows, and the model deletes their items; otherwise a recount would add its
    // rows below them.
    m_model->setRowCount(0);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Dział"), QStringLiteral("Pozycja"),
                                        QStringLiteral("Rok %1").arg(m_figures.year),
                                        QStringLiteral("Rok %1").arg(m_figures.year - 1), QStringLiteral("Zmiana"),
                                        QStringLiteral("Brak danych")});
    for (const TStatFigure& f : m_figures.figures) {
        QList<QStandardItem*> row;
        for (int c = 0; c < ColumnCount; ++c)
            row << new QStandardItem;
        row[ColSection]->setText(f.section);
        row[ColLabel]->setText(f.label);
        row[ColYear]->setText(FigureText(f.value, f.kind));
        row[ColPrevious]->setText(FigureText(f.previous, f.kind));
        row[ColChange]->setText(FigureText(f.change(), f.kind, true));
        // A figure that some entries could not give says how many, for either year.
        QStringList lacking;
        if (f.canLack && f.lacking > 0)
            lacking << lackingText(f.lacking);
        // With 2 entries lacking in 2023 and the year 2024 shown, this adds "w roku 2023: 2",
        // after a semicolon if 2024 lacks some too and alone if not.
        if (f.canLack && f.previousLacking > 0)
            lacking << QStringLiteral("w roku %1: %2").arg(m_figures.year - 1).arg(f.previousLacking);
        row[ColLacking]->setText(lacking.join(QStringLiteral("; ")));
        for (int c : {ColYear, ColPrevious, ColChange})
            row[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QStandardItem* item : row)
            item->setToolTip(f.counts);
        // The model takes over the items, so nothing here deletes them.
        m_model->appendRow(row);
    }
    grdFigures->setColumnWidth(ColSection, 150);
    grdFigures->setColumnWidth(ColLabel, 240);
    for (int c : {ColYear, ColPrevious, ColChange})
        grdFigures->setColumnWidth(c, 90);
}

// Builds the page from the same figures as the grid, so each description matches a row and its
// tooltip.
void TStatystykaParafii::fillHelp()
{
    QString html = QStringLiteral("<h3>Co liczy każda pozycja</h3>"
                                  "<p>Każda liczba jest liczona z ksiąg według daty sakramentu (lub zdarzenia, które "
                                  "pozycja nazywa) w wybranym roku; obok ta sama liczba roku poprzedniego i zmiana. "
                                  "Wiek to ukończone lata w dniu sakramentu: przedział zmienia się w dniu urodzin. "
                                  "Wpis, w którym brakuje danych potrzebnych pozycji (daty urodzenia, płci, wyznania), "
                                  "nie trafia do żadnego przedziału: kolumna „Brak danych” mówi, ile takich wpisów było.</p>"
                                  "<p>Katolicy to osoby wyznania: %1.</p>")
                       .arg(CatholicReligionNames().join(QStringLiteral(", ")));
    QString section;
    for (const TStatFigure& f : m_figures.figures) {
        // A change of section closes the open list and starts a new heading. Figures of one
        // section must therefore follow one another: the order A, B, A would give the heading A
        // twice.
        if (f.section != section) {
            if (!section.isEmpty())
                html += QStringLiteral("</ul>");
            section = f.section;
            html += QStringLiteral("<h4>%1</h4><ul>").arg(section.toHtmlEscaped());
        }
        // Escaping keeps signs such as < and & in the texts from being read as markup. Both texts
        // go into one arg call, so a "%2" inside a label isn't replaced.
        html += QStringLiteral("<li><b>%1</b> — %2</li>").arg(f.label.toHtmlEscaped(), f.counts.toHtmlEscaped());
    }
    // The loop closes a list only when the next section begins, so the last one is closed here;
    // without figures none was opened.
    if (!section.isEmpty())
        html += QStringLiteral("</ul>");
    txtPomoc->setHtml(html);
}

}  // namespace olvex
