// Duplicates of the card index on the demo parish at scale 100 (100,000 persons):
//   FindDuplicates   reading the persons and finding the likely pairs (the window's search,
//                    without the list); pairs: how many were found
//   MergePair        a merge of two persons of the parish, one named by register entries
// Database: $OLVEX_BENCH_PEOPLE_DB or /tmp/olvex-bench-people.fdb (shared with bench_people,
// upgraded to this program's schema when older).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/records/records.h"
#include "demoparish.h"
#include "people/duplicates.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

db::Connection& parish()
{
    static std::unique_ptr<db::Connection> connection = OpenDemoParish("OLVEX_BENCH_PEOPLE_DB", QStringLiteral("/tmp/olvex-bench-people.fdb"));
    return *connection;
}

void FindDuplicates(benchmark::State& state)
{
    db::Connection& c = parish();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const auto found = duplicates::FindCandidates(duplicates::ReadPersons(c), duplicates::ReadRejectedPairs(c));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["pairs"] = double(found.size());
    }
}
BENCHMARK(FindDuplicates)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void MergePair(benchmark::State& state)
{
    db::Connection& c = parish();
    for (auto _ : state) {
        // A mother named by baptism entries, merged into a new record of her.
        const int merged = c.selectValue(QStringLiteral(
                                "SELECT FIRST 1 ch.ch_matka_o_id FROM chrzty ch WHERE ch.ch_matka_o_id IS NOT NULL AND "
                                "NOT EXISTS (SELECT 1 FROM przychody_rozchody p WHERE p.plr_o_id = ch.ch_matka_o_id) "
                                "ORDER BY ch.ch_id DESC"))
                               .toInt();
        const int survivor = NewId(QStringLiteral("g_osoby"));
        c.execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_nazwisko) VALUES (:id, 0, 'Scalona')"),
                  {{QStringLiteral("id"), survivor}});
        QElapsedTimer timer;
        timer.start();
        duplicates::MergePersons(c, survivor, merged);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(MergePair)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
