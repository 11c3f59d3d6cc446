// The inventory book and the book of offerings of a large parish, offscreen:
//   DonorsOpen       from creating the offerings list until its first rows are painted
//                    (about 40,000 offerings over twenty years, each with its donor's names)
//   DonorsTitleClick/T a click on the title T of the offerings list after another column
//                    was the sort column
//   EquipmentOpen    the same for the equipment register (about 500 items)
//   CardsPdf/NAME    a whole register's card print into a PDF file: query, layout, painting
//   OfferingsMonthPdf the offerings list of one month into a PDF file
// Database: $OLVEX_BENCH_INVENTORY_DB or /tmp/olvex-bench-inventory.fdb, made on the first
// run: the demo parish's places and a few thousand persons and families, the inventory and
// the offerings at scale 100.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "core/dataset/dataset.h"
#include "demoinventory.h"
#include "demoparish.h"
#include "demopeople.h"
#include "demoplaces.h"
#include "inventory/inventoryprints.h"
#include "inventory/kinwentarz.h"
#include "inventory/inventoryforms.h"
#include "inventory/ofiary.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;
std::unique_ptr<QTemporaryDir> g_out;
std::unique_ptr<TKOfiarodawcow> g_donors;

const std::vector<QString> kDonorTitles{QStringLiteral("Data ofiary"), QStringLiteral("Ofiarodawca"),
                                        QString::fromUtf8("Miejscowość"), QStringLiteral("Cel ofiary"),
                                        QString::fromUtf8("Wartość"), QStringLiteral("Nr sys.")};

TKOfiarodawcow& donors()
{
    if (!g_donors) {
        g_donors = std::make_unique<TKOfiarodawcow>();
        g_donors->resize(1200, 700);
        ShowAndPaint(*g_donors);
    }
    return *g_donors;
}

std::unique_ptr<db::Connection> openInventoryParish()
{
    db::ConnectionParams p;
    p.database = qEnvironmentVariable("OLVEX_BENCH_INVENTORY_DB", QStringLiteral("/tmp/olvex-bench-inventory.fdb"));
    p.user = QStringLiteral("SYSDBA");
    if (!QFile::exists(p.database)) {
        dbtools::createDatabase({p, QString()});
        db::Connection c;
        c.open(p);
        c.inOneTransaction([&] {
            dbtools::fillDemoPlaces(c);
            dbtools::fillDemoPeople(c, 5);
            dbtools::fillDemoInventory(c, 100);
            dbtools::fillDemoOfferings(c, 100);
        });
    }
    auto connection = std::make_unique<db::Connection>();
    connection->open(p);
    SetMainConnection(connection.get());
    return connection;
}

const TInventoryBook& book(const char* window)
{
    for (const TInventoryBook& b : InventoryBooks())
        if (qstrcmp(b.window, window) == 0)
            return b;
    std::abort();
}

void DonorsOpen(benchmark::State& state)
{
    TimeWindowOpen<TKOfiarodawcow>(state, QSize(1200, 700));
}

void EquipmentOpen(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TKInwentarz window(book("TKWyposazenie"));
        window.resize(1200, 700);
        ShowAndPaint(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = window.DataSet()->rowCount();
    }
}

void Pdf(benchmark::State& state, TbcPrintDlg& window, const QString& name)
{
    TimePdf(state, window, g_out->filePath(name), "rows");
}

void CardsPdf(benchmark::State& state, const char* print)
{
    std::unique_ptr<TbcPrintDlg> window(CreatePrintForm(QString::fromLatin1(print)));
    Pdf(state, *window, QString::fromLatin1(print) + QStringLiteral(".pdf"));
}

void OfferingsMonthPdf(benchmark::State& state)
{
    TprtListaOfiar window;
    const QDate day = QDate::currentDate().addYears(-10);
    window.SetDateRange(QDate(day.year(), day.month(), 1), QDate(day.year(), day.month(), day.daysInMonth()));
    Pdf(state, window, QStringLiteral("ofiary.pdf"));
}

}  // namespace

BENCHMARK(DonorsOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(EquipmentOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK_CAPTURE(CardsPdf, Wyposazenie, "TprtKsInwWyposazenie")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK_CAPTURE(CardsPdf, ObBud, "TprtKsInwObBud")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK_CAPTURE(CardsPdf, Grunty, "TprtKsInwGrunty")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(OfferingsMonthPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

int main(int argc, char** argv)
{
    RegisterPerColumn(
        "DonorsTitleClick", kDonorTitles,
        [](benchmark::State& state, const QString& title) { TimeClickOn(state, donors().grdMain, title); }, 5);
    return RunWindowBenchmarks(
        argc, argv,
        [] {
            g_connection = openInventoryParish();
            RegisterInventoryForms();
            g_out = std::make_unique<QTemporaryDir>();
        },
        [] {
            g_out.reset();
            g_connection.reset();
        },
        [] { g_donors.reset(); });
}
