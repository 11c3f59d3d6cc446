// The marriage and death registers of the demo parish at scale 100, beside the baptism
// register in the same run, as the user meets them, offscreen:
//   <Register>Open           from creating the list window until its first rows are painted
//                            (Baptisms, Marriages, Deaths)
//   <Register>SaveAndReturn  "&Popraw", the note changed and "&Zapisz" (1) or "&Anuluj" (0):
//                            from the button until the list is back on the entry, repainted
//   MarriageYearbookPdf, DeathYearbookPdf  a yearbook of 1,000 acts into PDF (the year 1900,
//                            filled once with copies of acts of the demo)
//   MarriageShortListPdf, DeathExtractPdf   the short list and extract of the latest year into PDF
// Database: $OLVEX_BENCH_MD_DB or /tmp/olvex-bench-md.fdb (made on first run). With
// OLVEX_SCREENSHOT_DIR set, the list and entry windows are saved there as pictures.
#include <QDir>
#include <QTemporaryDir>

#include "core/dataset/dataset.h"
#include "demoparish.h"
#include "registers/kochrzczonych.h"
#include "registers/kzaslubionych.h"
#include "registers/kzmarlych.h"
#include "registers/marriagedeathprints.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;
std::unique_ptr<QTemporaryDir> g_out;
constexpr int kYearbookYear = 1900;

void Grab(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

template <typename List>
void Open(benchmark::State& state)
{
    TimeWindowOpen<List>(state, QSize(1200, 700));
}

template <typename List>
void SaveAndReturn(benchmark::State& state, const char* noteField)
{
    List list;
    list.resize(1200, 700);
    ShowAndPaint(list);
    Grab(list, QString::fromLatin1(list.metaObject()->className()).section(QStringLiteral("::"), -1));
    if (state.range(0) == 1) {
        // The entry window as the user sees it, once.
        const ModalHandler previous = SetModalHandler([&](QDialog& dialog) {
            ShowAndPaint(dialog);
            Grab(dialog, dialog.objectName());
            dialog.done(QDialog::Rejected);
            return dialog.result();
        });
        list.actPopraw->trigger();
        QApplication::processEvents();
        SetModalHandler(previous);
    }
    TimeSaveAndReturn(state, list, list.actPopraw, list.DataSet(), QString::fromLatin1(noteField));
}

void MarriagesSaveAndReturn(benchmark::State& state)
{
    SaveAndReturn<TKZaslubionych>(state, "SLB_UWAGI");
}
void DeathsSaveAndReturn(benchmark::State& state)
{
    SaveAndReturn<TKZmarlych>(state, "ZGN_UWAGI");
}

void ToPdf(benchmark::State& state, TbcPrintDlg& window, const char* file)
{
    TimePdf(state, window, g_out->filePath(QString::fromLatin1(file)));
}

void MarriageYearbookPdf(benchmark::State& state)
{
    TprtRocznikKsZasl window;
    window.SetYear(kYearbookYear);
    window.FillYearList();
    ToPdf(state, window, "rocznik_zasl.pdf");
}

void DeathYearbookPdf(benchmark::State& state)
{
    TprtRocznikKsZm window;
    window.SetYear(kYearbookYear);
    window.FillYearList();
    ToPdf(state, window, "rocznik_zm.pdf");
}

// The whole of the latest year of the register's demo acts.
void LatestYear(TbcPrintDlg& window, const char* column, const char* table)
{
    const int year = g_connection->selectValue(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 > %3")
                                                   .arg(QLatin1String(column), QLatin1String(table))
                                                   .arg(kYearbookYear))
                         .toInt();
    window.SetDateRange(QDate(year, 1, 1), QDate(year, 12, 31));
}

void MarriageShortListPdf(benchmark::State& state)
{
    TprtSkrWykazAktSlubu window;
    LatestYear(window, "slb_rok", "sluby");
    ToPdf(state, window, "wykaz_slubow.pdf");
}

void DeathExtractPdf(benchmark::State& state)
{
    TprtWyciagZKsZm window;
    LatestYear(window, "zgn_rok", "zgony");
    ToPdf(state, window, "wyciag_zgonow.pdf");
}

// The year of the 1,000-act yearbooks: copies of the first thousand acts of each register.
void FillYearbookYear(db::Connection& c)
{
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM sluby WHERE slb_rok = %1").arg(kYearbookYear)).toInt() == 0)
        c.execute(QStringLiteral(
            "INSERT INTO sluby (slb_id, slb_rok, slb_lp, slb_data, slb_maz_o_id, slb_zona_o_id, slb_swiadek1_o_id, "
            "slb_swiadek2_o_id, slb_kap_id, slb_lic_wystaw, slb_prot_wystaw, slb_prot_nr, slb_notem_wystaw, slb_kp_id) "
            "SELECT GEN_ID(g_sluby, 1), %1, n, slb_data, slb_maz_o_id, slb_zona_o_id, slb_swiadek1_o_id, "
            "slb_swiadek2_o_id, slb_kap_id, slb_lic_wystaw, slb_prot_wystaw, slb_prot_nr, slb_notem_wystaw, slb_kp_id "
            "FROM (SELECT FIRST 1000 s.*, ROW_NUMBER() OVER (ORDER BY slb_id) AS n FROM sluby s ORDER BY slb_id)")
                      .arg(kYearbookYear));
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM zgony WHERE zgn_rok = %1").arg(kYearbookYear)).toInt() == 0)
        c.execute(QStringLiteral(
            "INSERT INTO zgony (zgn_id, zgn_rok, zgn_lp, zgn_o_id, zgn_dt, zgn_miejsce, zgn_pogrzeb_dt, "
            "zgn_pogrzeb_mpz_id, zgn_kap_id, zgn_aktusc_nr, zgn_aktusc_dt, zgn_aktusc_usc_id) "
            "SELECT GEN_ID(g_zgony, 1), %1, n, zgn_o_id, zgn_dt, zgn_miejsce, zgn_pogrzeb_dt, zgn_pogrzeb_mpz_id, zgn_kap_id, "
            "zgn_aktusc_nr, zgn_aktusc_dt, zgn_aktusc_usc_id "
            "FROM (SELECT FIRST 1000 z.*, ROW_NUMBER() OVER (ORDER BY zgn_id) AS n FROM zgony z ORDER BY zgn_id)")
                      .arg(kYearbookYear));
}

}  // namespace

BENCHMARK(Open<TKOchrzczonych>)->Name("BaptismsOpen")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Open<TKZaslubionych>)->Name("MarriagesOpen")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Open<TKZmarlych>)->Name("DeathsOpen")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MarriagesSaveAndReturn)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DeathsSaveAndReturn)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MarriageYearbookPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(DeathYearbookPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(MarriageShortListPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(DeathExtractPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(
        argc, argv,
        [] {
            g_connection = OpenDemoParish("OLVEX_BENCH_MD_DB", QStringLiteral("/tmp/olvex-bench-md.fdb"));
            FillYearbookYear(*g_connection);
            g_out = std::make_unique<QTemporaryDir>();
        },
        [] {
            g_out.reset();
            g_connection.reset();
        });
}
