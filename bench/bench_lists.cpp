// The big lists of a parish as the user opens them, offscreen, each against the raw client
// fetch of the same rows in the same run:
//   ListOpen/<list>   from creating the window until its grid first paints rows (the time
//                     reported, and first_ms), until every row has arrived (whole_ms), and
//                     the client interface fetching the select the list sent, nothing
//                     converted or kept (raw_ms); read_ms: from the window's show() (which
//                     opens the list) until the list says every row arrived (readFinished:
//                     each row fetched, kept by the dataset and announced to the grid), so
//                     with the show, the first paint and whatever else the window does
//                     meanwhile; read_per_raw = read_ms / raw_ms of the same opening;
//                     raw_unordered_ms: the client interface fetching the list's select
//                     without the ORDER BY a read in slices gave it (what reading every row
//                     and sorting it here would start from)
//   StatementDuringRead/<list>  a small select of the window's thread on the same connection,
//                     every 5 ms while the rows arrive: the median and longest it took.
// Lists: the persons window, the person picker, the baptisms, intentions and offerings
// registers. Five repetitions of one opening each (OLVEX_BENCH_REPETITIONS: more); the min
// and median are reported.
// Database: $OLVEX_BENCH_LISTS_DB or /tmp/olvex-bench-people.fdb (the demo parish, made on
// first run at the scale OLVEX_BENCH_SCALE gives).
#include <firebird/Interface.h>

#include <QDialog>
#include <QTimer>
#include <algorithm>

#include "demoparish.h"
#include "forms/pickers.h"
#include "intentions/kintencji.h"
#include "inventory/ofiary.h"
#include "people/peoplewindows.h"
#include "registers/kochrzczonych.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;

// Seconds the client interface takes to fetch every row of sql; rows counted into *rows.
double RawFetchSeconds(const QString& sql, long* rows)
{
    using namespace Firebird;
    const QByteArray text = sql.toLatin1();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    QElapsedTimer timer;
    timer.start();
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_nowait};
    IAttachment* attachment = g_connection->attachment();
    ITransaction* transaction = attachment->startTransaction(&status, sizeof tpb, tpb);
    IStatement* statement =
        attachment->prepare(&status, transaction, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = statement->getOutputMetadata(&status);
    std::vector<unsigned char> buffer(meta->getMessageLength(&status));
    IResultSet* cursor = statement->openCursor(&status, transaction, nullptr, nullptr, meta, 0);
    *rows = 0;
    while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK)
        ++*rows;
    cursor->close(&status);
    meta->release();
    statement->free(&status);
    transaction->commit(&status);
    status.dispose();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Notes when the watched viewport first starts painting rows.
class FirstRowsPaint : public QObject {
public:
    FirstRowsPaint(QAbstractItemView* view, const QElapsedTimer& clock) : m_view(view), m_clock(clock)
    {
        view->viewport()->installEventFilter(this);
    }
    qint64 at = -1;  // nanoseconds on the clock

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (at < 0 && event->type() == QEvent::Paint && m_view->model() && m_view->model()->rowCount() > 0)
            at = m_clock.nsecsElapsed();
        return false;
    }

private:
    QAbstractItemView* m_view;
    const QElapsedTimer& m_clock;
};

struct ListKind {
    const char* name;
    // The window and its list (the same widget for a list window; the picker hosts one).
    std::function<std::pair<std::unique_ptr<QWidget>, TbcListWindow*>()> make;
};

const std::vector<ListKind>& Lists()
{
    static const std::vector<ListKind> lists{
        {"persons",
         [] {
             auto w = std::make_unique<TOsoby>();
             TbcListWindow* list = w.get();
             return std::pair<std::unique_ptr<QWidget>, TbcListWindow*>(std::move(w), list);
         }},
        {"person_picker",
         [] {
             std::unique_ptr<TbcPicker> picker(CreateOsobyLW());
             TbcListWindow* list = picker->List();
             return std::pair<std::unique_ptr<QWidget>, TbcListWindow*>(std::move(picker), list);
         }},
        {"baptisms",
         [] {
             auto w = std::make_unique<TKOchrzczonych>();
             TbcListWindow* list = w.get();
             return std::pair<std::unique_ptr<QWidget>, TbcListWindow*>(std::move(w), list);
         }},
        {"intentions",
         [] {
             auto w = std::make_unique<TKIntencji>();
             TbcListWindow* list = w.get();
             return std::pair<std::unique_ptr<QWidget>, TbcListWindow*>(std::move(w), list);
         }},
        {"offerings",
         [] {
             auto w = std::make_unique<TKOfiarodawcow>();
             TbcListWindow* list = w.get();
             return std::pair<std::unique_ptr<QWidget>, TbcListWindow*>(std::move(w), list);
         }},
    };
    return lists;
}

void ListOpen(benchmark::State& state, const ListKind& kind)
{
    for (auto _ : state) {
        // Each opening reads the rows (the persons list and picker would share them).
        Dataset::KeepSharedRows(false);
        QElapsedTimer clock;
        clock.start();
        auto [window, list] = kind.make();
        FirstRowsPaint paint(list->grdMain, clock);
        Dataset* dataset = list->DataSet();
        qint64 wholeAt = -1;
        QObject::connect(dataset, &Dataset::readFinished, [&] { wholeAt = clock.nsecsElapsed(); });
        window->resize(1200, 700);
        const qint64 shownAt = clock.nsecsElapsed();  // the list reads its rows when shown
        window->show();
        // The window's event loop as the program runs it: asleep until something happens
        // (spinning here would take a core from the fetch).
        while ((paint.at < 0 || dataset->isReading()) && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (wholeAt < 0)  // every row was read at the opening
            wholeAt = paint.at;
        const int rows = dataset->rowCount();
        const QString sql = dataset->sentSql();
        const QString unordered = dataset->sql();
        window.reset();
        QApplication::processEvents();
        long rawRows = 0;
        const double raw = RawFetchSeconds(sql, &rawRows);
        state.SetIterationTime(double(paint.at) / 1e9);
        state.counters["first_ms"] = double(paint.at) / 1e6;
        state.counters["whole_ms"] = double(wholeAt) / 1e6;
        state.counters["raw_ms"] = raw * 1e3;
        long unorderedRows = 0;
        state.counters["raw_unordered_ms"] = RawFetchSeconds(unordered, &unorderedRows) * 1e3;
        state.counters["read_ms"] = double(wholeAt - shownAt) / 1e6;
        state.counters["read_per_raw"] = double(wholeAt - shownAt) / 1e9 / raw;
        state.counters["rows"] = rows;
        state.counters["raw_rows"] = double(rawRows);
    }
}

// While a list's rows arrive, the window's thread runs a small select of its own on the same
// connection every 5 ms (a dictionary read, a count): how long each takes, waiting behind
// the list's fetch. stmt_med_ms and stmt_max_ms: the median and the longest of one opening.
void StatementDuringRead(benchmark::State& state, const ListKind& kind)
{
    for (auto _ : state) {
        Dataset::KeepSharedRows(false);
        auto [window, list] = kind.make();
        Dataset* dataset = list->DataSet();
        std::vector<double> waits;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (!dataset->isReading())
                return;
            QElapsedTimer took;
            took.start();
            g_connection->selectValue(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
            waits.push_back(double(took.nsecsElapsed()) / 1e6);
        });
        probe.start(5);
        QElapsedTimer clock;
        clock.start();
        window->resize(1200, 700);
        window->show();
        // A list read whole at its opening (sorted here) has nothing to wait behind.
        while (dataset->isReading() && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        probe.stop();
        window.reset();
        QApplication::processEvents();
        std::sort(waits.begin(), waits.end());
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["statements"] = double(waits.size());
        state.counters["stmt_med_ms"] = waits.empty() ? 0 : waits[waits.size() / 2];
        state.counters["stmt_max_ms"] = waits.empty() ? 0 : waits.back();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    for (const ListKind& kind : Lists())
        benchmark::RegisterBenchmark((std::string("ListOpen/") + kind.name).c_str(),
                                     [&kind](benchmark::State& state) { ListOpen(state, kind); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(std::max(qEnvironmentVariableIntValue("OLVEX_BENCH_REPETITIONS"), 5))
            ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
            ->ReportAggregatesOnly(true);
    for (const ListKind& kind : Lists())
        benchmark::RegisterBenchmark((std::string("StatementDuringRead/") + kind.name).c_str(),
                                     [&kind](benchmark::State& state) { StatementDuringRead(state, kind); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
            ->ReportAggregatesOnly(true);
    return RunWindowBenchmarks(
        argc, argv,
        [] { g_connection = OpenDemoParish("OLVEX_BENCH_LISTS_DB", QStringLiteral("/tmp/olvex-bench-people.fdb")); },
        [] { g_connection.reset(); });
}
