// The review of the card index on the demo parish at scale 100 (OLVEX_BENCH_SCALE), each
// measured 5 times (min and median reported; target: within 1 s):
//   ReviewUnchanged   persons outside the parish named by no entry and unchanged for the
//                     settings' years, reviewed 6 years on (every demo person is then
//                     unchanged, the heaviest case); persons: how many were listed
//   ReviewContacts    persons with contact data but no consent, today
//   ReviewWindowOpen  the window "Przegląd kartoteki osób" from its creation until its
//                     rows are painted (today: the view of unchanged persons)
//   ReviewWindowContacts  the click on "Dane kontaktowe bez zgody" until its rows are painted
// Database: $OLVEX_BENCH_PRIVACY_DB or /tmp/olvex-bench-privacy.fdb (made when missing,
// upgraded to this program's schema when older).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>

#include "core/records/records.h"
#include "demoparish.h"
#include "people/privacy.h"
#include "people/privacywindows.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

db::Connection& parish()
{
    static std::unique_ptr<db::Connection> connection = OpenDemoParish("OLVEX_BENCH_PRIVACY_DB", QStringLiteral("/tmp/olvex-bench-privacy.fdb"));
    return *connection;
}

double Min(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

void TimeReview(benchmark::State& state, privacy::ReviewList list, int yearsOn)
{
    db::Connection& c = parish();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QList<int> persons = privacy::ReviewPersons(c, list, QDate::currentDate().addYears(yearsOn));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["persons"] = double(persons.size());
        state.counters["all"] = c.selectValue(QStringLiteral("SELECT COUNT(*) FROM osoby")).toDouble();
    }
}

void ReviewUnchanged(benchmark::State& state)
{
    TimeReview(state, privacy::ReviewList::Unchanged, 6);
}
BENCHMARK(ReviewUnchanged)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ComputeStatistics("min", Min);

void ReviewContacts(benchmark::State& state)
{
    TimeReview(state, privacy::ReviewList::ContactsWithoutConsent, 0);
}
BENCHMARK(ReviewContacts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ComputeStatistics("min", Min);

void ReviewWindowOpen(benchmark::State& state)
{
    parish();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TPrzegladKartotekiOsob window;
        window.resize(1000, 600);
        ShowAndPaint(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = window.DataSet()->rowCount();
    }
}
BENCHMARK(ReviewWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ComputeStatistics("min", Min);

// The click on "Dane kontaktowe bez zgody" in the open window until the rows are painted.
void ReviewWindowContacts(benchmark::State& state)
{
    parish();
    TPrzegladKartotekiOsob window;
    window.resize(1000, 600);
    ShowAndPaint(window);
    for (auto _ : state) {
        window.actBezZmian->trigger();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        window.actKontaktyBezZgody->trigger();
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = window.DataSet()->rowCount();
    }
}
BENCHMARK(ReviewWindowContacts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ComputeStatistics("min", Min);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
