// The parish cemetery of a large parish, offscreen:
//   GravesOpen       from creating the graves list until its first rows are painted (every
//                    grave with its cemetery, kind, holder, the day paid until and those there)
//   GravesFilter/F   the list read again through one filter (expired fees, a holder's surname,
//                    a buried person's surname)
//   PlanDraw         the plan window of the cemetery from its creation until it is painted
//   PlanSearch       a buried person found and shown on the plan
//   ExpiringPdf      the graves whose fee ends this year into a PDF file
// Database: $OLVEX_BENCH_CEMETERY_DB or /tmp/olvex-bench-cemetery.fdb, made on the first run:
// the demo parish's places, persons, deaths and cemetery at scale 100.
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QTemporaryDir>

#include "cemetery/cemeteryforms.h"
#include "cemetery/dmgroby.h"
#include "cemetery/groby.h"
#include "cemetery/plancmentarza.h"
#include "core/dataset/dataset.h"
#include "democemetery.h"
#include "demoparish.h"
#include "demopeople.h"
#include "demoplaces.h"
#include "demoregisters.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;
std::unique_ptr<QTemporaryDir> g_out;

std::unique_ptr<db::Connection> openCemeteryParish()
{
    db::ConnectionParams p;
    p.database = qEnvironmentVariable("OLVEX_BENCH_CEMETERY_DB", QStringLiteral("/tmp/olvex-bench-cemetery.fdb"));
    p.user = QStringLiteral("SYSDBA");
    if (!QFile::exists(p.database)) {
        dbtools::createDatabase({p, QString()});
        db::Connection c;
        c.open(p);
        c.inOneTransaction([&] {
            dbtools::fillDemoPlaces(c);
            dbtools::fillDemoPeople(c, 100);
            dbtools::fillDemoDeaths(c, 100);
            dbtools::fillDemoCemetery(c, 100);
        });
    }
    auto connection = std::make_unique<db::Connection>();
    connection->open(p);
    SetMainConnection(connection.get());
    return connection;
}

void GravesOpen(benchmark::State& state)
{
    TimeWindowOpen<TGroby>(state, QSize(1200, 700));
}

void GravesFilter(benchmark::State& state, int which)
{
    TGroby window;
    window.resize(1200, 700);
    ShowAndPaint(window);
    for (auto _ : state) {
        window.Wyczysc();
        if (which == 0)
            window.cbxOplata->setCurrentIndex(window.cbxOplata->findData(static_cast<int>(TGraveFilter::Fee::Expired)));
        else if (which == 1)
            window.edtDysponent->setText(QStringLiteral("Now"));
        else
            window.edtPochowany->setText(QStringLiteral("Kow"));
        QElapsedTimer timer;
        timer.start();
        window.Filtruj();
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = window.DataSet()->rowCount();
    }
}

void PlanDraw(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TPlanCmentarza window;
        window.resize(1200, 700);
        ShowAndPaint(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["graves"] = window.GraveCount();
        // With OLVEX_SCREENSHOT_DIR set, the plan is kept there to be looked at.
        if (const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR"); !folder.isEmpty())
            window.grab().save(folder + QStringLiteral("/TPlanCmentarza-demo.png"));
    }
}

void PlanSearch(benchmark::State& state)
{
    TPlanCmentarza window;
    window.resize(1200, 700);
    ShowAndPaint(window);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        window.Szukaj(QStringLiteral("Wiś"));
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void ExpiringPdf(benchmark::State& state)
{
    std::unique_ptr<TbcPrintDlg> window(CreatePrintForm(QStringLiteral("TprtGrobyDoPrzedluzenia")));
    window->SetYear(QDate::currentDate().year());
    window->FillYearList();
    TimePdf(state, *window, g_out->filePath(QStringLiteral("do_przedluzenia.pdf")), "rows");
}

}  // namespace

BENCHMARK(GravesOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK_CAPTURE(GravesFilter, ExpiredFee, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK_CAPTURE(GravesFilter, Holder, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK_CAPTURE(GravesFilter, Buried, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(PlanDraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(PlanSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(ExpiringPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(
        argc, argv,
        [] {
            g_connection = openCemeteryParish();
            RegisterCemeteryForms();
            g_out = std::make_unique<QTemporaryDir>();
        },
        [] {
            g_out.reset();
            g_connection.reset();
        });
}
