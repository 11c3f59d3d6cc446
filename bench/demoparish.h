#pragma once
// What the benchmarks of the program's windows share: the large demo parish (olvex-db demo
// at scale 100, made on the first run and kept), an offscreen application, and the timed
// steps a user takes in a list window.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/records/records.h"
#include "core/schemaversion.h"
#include "dbcreate.h"
#include "dbupgrade.h"
#include "demodata.h"
#include "dict/dmdict.h"
#include "forms/dbgrid.h"
#include "forms/modal.h"
#include "forms/search.h"
#include "printing/printdlg.h"

namespace olvex::bench {

// The demo parish in the file the environment variable names, else in defaultPath; made
// when missing (a minute or two) at the scale OLVEX_BENCH_SCALE gives (100 unless set).
// A database kept from an older program is brought to this schema first. It becomes the main
// connection.
inline std::unique_ptr<db::Connection> OpenDemoParish(const char* environmentVariable, const QString& defaultPath)
{
    db::ConnectionParams p;
    p.database = qEnvironmentVariable(environmentVariable, defaultPath);
    p.user = QStringLiteral("SYSDBA");
    if (!QFile::exists(p.database)) {
        dbtools::createDatabase({p, QString()});
        db::Connection c;
        c.open(p);
        const int scale = qEnvironmentVariableIntValue("OLVEX_BENCH_SCALE");
        dbtools::fillDemoData(c, scale > 0 ? scale : 100);
    }
    {
        db::Connection c;
        c.open(p);
        if (dbtools::SchemaVersionOf(c) < kSchemaVersion)
            dbtools::ApplyUpgradeSteps(c);
    }
    auto connection = std::make_unique<db::Connection>();
    connection->open(p);
    SetMainConnection(connection.get());
    return connection;
}

// Shows the window and lets it paint.
inline void ShowAndPaint(QWidget& window)
{
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QApplication::processEvents();
}

// From creating a list window until its first rows are painted.
template <typename Window>
void TimeWindowOpen(benchmark::State& state, QSize size)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Window window;
        window.resize(size);
        ShowAndPaint(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = window.DataSet()->rowCount();
    }
}

// The grid column under the title; -1 when there is none.
inline int ColumnOf(DbGrid* grid, const QString& title)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// A mouse click on a column title, and the repaint.
inline void ClickTitle(DbGrid* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    QApplication::processEvents();
}

// A click on the title "to" after the title "from" made another column the sort column:
// the re-sort and the repaint.
inline void TimeTitleClick(benchmark::State& state, DbGrid* grid, const QString& from, const QString& to)
{
    const int before = ColumnOf(grid, from);
    const int column = ColumnOf(grid, to);
    if (before < 0 || column < 0) {
        state.SkipWithError("a column title is missing");
        return;
    }
    for (auto _ : state) {
        ClickTitle(grid, before);
        QElapsedTimer timer;
        timer.start();
        ClickTitle(grid, column);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// "&Popraw" on the middle row of a list, then in the entry window a field changed and
// "&Zapisz" (state.range(0) == 1) or "&Anuluj" (0): timed from the button until the list
// has returned to the row and repainted.
inline void TimeSaveAndReturn(benchmark::State& state, QWidget& list, QAction* change, Dataset* dataset,
                              const QString& field)
{
    const bool save = state.range(0) == 1;
    dataset->moveTo(dataset->rowCount() / 2);
    int edits = 0;
    QElapsedTimer timer;
    const ModalHandler previous = SetModalHandler([&](QDialog& dialog) {
        if (save)
            dataset->setValue(field, QStringLiteral("bench %1").arg(++edits));
        timer.start();
        dialog.done(save ? QDialog::Accepted : QDialog::Rejected);
        return dialog.result();
    });
    const QVariant key = dataset->value(0);
    for (auto _ : state) {
        change->trigger();
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    SetModalHandler(previous);
    if (dataset->value(0) != key)
        state.SkipWithError("the list did not return to the row");
    state.counters["rows"] = dataset->rowCount();
    (void)list;
}

// The memory the process holds (resident set), in megabytes.
// Times a print window writing its whole print into file; rowsCounter, when given, names a
// counter of the rows its main query reads.
inline void TimePdf(benchmark::State& state, TbcPrintDlg& window, const QString& file,
                    const char* rowsCounter = nullptr)
{
    for (auto _ : state)
        if (window.ExportPdf(file) != TbcPrint::TExportResult::Saved)
            state.SkipWithError("not written");
    if (rowsCounter) {
        window.PrepareData();
        state.counters[rowsCounter] = window.qryMain->rowCount();
        window.qryMain->close();
    }
}

inline double ResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> kb;
            break;
        }
        status.ignore(1 << 20, '\n');
    }
    return double(kb) / 1024.0;
}

// The titles of a grid's visible columns.
inline std::vector<QString> ColumnTitles(DbGrid* grid)
{
    std::vector<QString> titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            titles.push_back(grid->model()->headerData(c, Qt::Horizontal).toString());
    return titles;
}

// A click on the title after the first column (or the second, when the title is the
// first) was the sort column.
inline void TimeClickOn(benchmark::State& state, DbGrid* grid, const QString& title)
{
    const std::vector<QString> titles = ColumnTitles(grid);
    TimeTitleClick(state, grid, titles.front() == title ? titles.at(1) : titles.front(), title);
}

// Keystrokes of the incremental search in a column that a title click made the sort and
// search column, as the user searches: the phrase is the beginning (up to four letters) of
// a value about three quarters down the sorted list, typed a letter at a time, again and
// again; the search dialog's field is emptied (untimed) between the rounds.
inline void TimeSearchKeystrokes(benchmark::State& state, QWidget* owner, DbGrid* grid, const QString& title)
{
    const int column = ColumnOf(grid, title);
    if (column < 0) {
        state.SkipWithError("a column title is missing");
        return;
    }
    if (grid->sortColumn() != column)
        ClickTitle(grid, column);
    Dataset* dataset = grid->dataset();
    const int field = grid->gridModel()->fieldIndex(column);
    QString phrase;
    for (int row = dataset->rowCount() * 3 / 4; row < dataset->rowCount() && phrase.isEmpty(); ++row)
        phrase = dataset->displayText(row, field).left(4);
    if (phrase.isEmpty()) {
        state.SkipWithError("no value to search for");
        return;
    }
    TSearchDLG search(owner, dataset, SearchDataOfColumn(grid, column));
    ShowAndPaint(search);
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
    state.SetLabel(phrase.toStdString());
}

// Registers one benchmark per visible column of a list: "<name>/<title>".
template <typename Body>
void RegisterPerColumn(const std::string& name, const std::vector<QString>& titles, Body body, int iterations)
{
    for (const QString& title : titles)
        benchmark::RegisterBenchmark((name + "/" + title.toStdString()).c_str(),
                                     [body, title](benchmark::State& state) { body(state, title); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations);
}

// Runs the registered benchmarks in an offscreen application with the dictionaries loaded.
// closeWindows: destroys the windows the benchmarks kept, while the dictionaries still live.
inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& setUp,
                               const std::function<void()>& tearDown, const std::function<void()>& closeWindows = {})
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUp();
    {
        TdmfDict dictionaries;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        if (closeWindows)
            closeWindows();
        benchmark::Shutdown();
    }
    tearDown();
    return 0;
}

}  // namespace olvex::bench
