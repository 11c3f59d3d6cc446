// The parish in numbers on the demo parish at scale 100 (100,000 persons), offscreen:
//   YearStatistics      the figures of a year and of the year before, counted from the
//                       registers (ComputeParishYear), without a window
//   StatisticsWindow    the statistics window from its creation until its figures are
//                       painted
//   ChartsTab           the "Wykresy" tab shown with each of its three charts read from the
//                       database and painted (sacraments over the years, the age pyramid of
//                       the living parishioners, the Sunday rates); the counters give each
//                       chart's share
// Database: $OLVEX_BENCH_STATISTICS_DB or /tmp/olvex-bench-statistics.fdb (made on first
// run, which takes a few minutes).
#include <QChartView>
#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>

#include "demoparish.h"
#include "statistics/parishyear.h"
#include "statistics/statcharts.h"
#include "statistics/statystykaparafii.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;
int g_year = 0;

void YearStatistics(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const TParishYear year = ComputeParishYear(*g_connection, g_year);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["figures"] = double(year.figures.size());
        state.counters["baptisms"] = double(year.figure(QStringLiteral("chrzty")).value);
        state.counters["parishioners"] = double(year.figure(QStringLiteral("parafianie")).value);
    }
}

void StatisticsWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TStatystykaParafii window;
        window.resize(980, 720);
        window.spnRok->setValue(g_year);
        ShowAndPaint(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void ChartsTab(benchmark::State& state)
{
    TStatystykaParafii window;
    window.resize(980, 720);
    window.spnRok->setValue(g_year);
    ShowAndPaint(window);
    double share[3] = {0, 0, 0};
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        window.tabs->setCurrentWidget(window.wykresy);
        for (int chart = 0; chart < 3; ++chart) {
            QElapsedTimer one;
            one.start();
            window.wykresy->Choose(static_cast<TWykresyStatystyki::Chart>(chart));
            window.wykresy->View()->repaint();
            QApplication::processEvents();
            share[chart] += double(one.nsecsElapsed()) / 1e6;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        window.tabs->setCurrentIndex(0);
        QApplication::processEvents();
    }
    const double n = double(state.iterations());
    state.counters["sacraments_ms"] = share[0] / n;
    state.counters["pyramid_ms"] = share[1] / n;
    state.counters["rates_ms"] = share[2] / n;
}

}  // namespace

BENCHMARK(YearStatistics)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(StatisticsWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(ChartsTab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(
        argc, argv,
        [] {
            g_connection = OpenDemoParish("OLVEX_BENCH_STATISTICS_DB", QStringLiteral("/tmp/olvex-bench-statistics.fdb"));
            // The last complete year of the demo's registers.
            g_year = DefaultStatisticsYear(QDate::currentDate());
        },
        [] {
            SetMainConnection(nullptr);
            g_connection.reset();
        });
}
