// The persons window on a parish of 100,000 persons (olvex-db demo at scale 100), as the
// user meets it, offscreen:
//   PersonsWindowOpen     from creating the window until its first rows are painted
//   TitleClickBySurname   a mouse click on the "Nazwisko" title after another column was
//                         the sort column: the re-sort and the repaint
//   SearchKeystroke       one key typed into the incremental search over the surnames:
//                         the locate and the repaint (phrases of one to four letters)
//   FamiliesWindowOpen    the families window (about 29,000 families) until painted
// Database: $OLVEX_BENCH_PEOPLE_DB or /tmp/olvex-bench-people.fdb (made on first run,
// which takes a minute or two).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "core/db/connection.h"
#include "core/records/records.h"
#include "dbcreate.h"
#include "demodata.h"
#include "dict/dmdict.h"
#include "forms/dbgrid.h"
#include "forms/search.h"
#include "people/peoplewindows.h"

using namespace olvex;

namespace {

constexpr int kScale = 100;

db::ConnectionParams params()
{
    db::ConnectionParams p;
    p.database = qEnvironmentVariable("OLVEX_BENCH_PEOPLE_DB", QStringLiteral("/tmp/olvex-bench-people.fdb"));
    p.user = QStringLiteral("SYSDBA");
    return p;
}

std::unique_ptr<db::Connection> g_connection;

void openDatabase()
{
    const db::ConnectionParams p = params();
    if (!QFile::exists(p.database)) {
        dbtools::createDatabase({p, QString()});
        db::Connection c;
        c.open(p);
        dbtools::fillDemoData(c, kScale);
    }
    g_connection = std::make_unique<db::Connection>();
    g_connection->open(p);
    SetMainConnection(g_connection.get());
}

// Shows the window and lets it paint.
void showAndPaint(QWidget& window)
{
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QApplication::processEvents();
}

int columnOf(DbGrid* grid, const QString& title)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

void clickTitle(DbGrid* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    QApplication::processEvents();
}

void PersonsWindowOpen(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TOsoby window;
        window.resize(1200, 700);
        showAndPaint(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = window.DataSet()->rowCount();
    }
}

void FamiliesWindowOpen(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TRodziny window;
        window.resize(1000, 700);
        showAndPaint(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = window.DataSet()->rowCount();
    }
}

void TitleClickBySurname(benchmark::State& state)
{
    TOsoby window;
    window.resize(1200, 700);
    showAndPaint(window);
    DbGrid* grid = window.grdMain;
    const int surname = columnOf(grid, QStringLiteral("Nazwisko"));
    const int firstName = columnOf(grid, QString::fromUtf8("Imię"));
    for (auto _ : state) {
        clickTitle(grid, firstName);
        QElapsedTimer timer;
        timer.start();
        clickTitle(grid, surname);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void SearchKeystroke(benchmark::State& state)
{
    TOsoby window;
    window.resize(1200, 700);
    showAndPaint(window);
    TSearchDLG search(&window, window.DataSet(), window.SearchColumn);
    showAndPaint(search);
    const QString phrase = QString::fromUtf8("Wiśn");
    int typed = 0;
    for (auto _ : state) {
        if (typed == phrase.size()) {
            search.edtFraza->clear();
            QApplication::processEvents();
            typed = 0;
        }
        const QChar ch = phrase[typed++];
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(search.edtFraza, &press);
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

}  // namespace

BENCHMARK(PersonsWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FamiliesWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(TitleClickBySurname)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    openDatabase();
    TdmfDict dictionaries;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_connection.reset();
    return 0;
}
