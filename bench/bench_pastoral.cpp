// The confirmation, banns and First Communion registers of the demo parish at scale 100
// (about 20,000 First Communions, 20,000 confirmations and 6,000 banns over twenty years),
// as the user meets them, offscreen:
//   <Register>Open        from creating the list window until its first rows are painted
//   <Register>EntryOpen   from "&Popraw" until the entry window is shown and painted
//   <Register>SaveAndReturn  "&Popraw", the note changed and "&Zapisz" (1) or "&Anuluj" (0):
//                         from the button until the list is back on the entry, repainted
//   NoticeBoardPdf        the notice board of the current month into a PDF file
//   ConfirmationYearbookPdf, CommunionListPdf, BannsShortListPdf  the latest year (or the
//                         current month) of the other prints into PDF
// Database: $OLVEX_BENCH_PASTORAL_DB or /tmp/olvex-bench-pastoral.fdb (made on first run).
#include <QTemporaryDir>

#include "core/dataset/dataset.h"
#include "demoparish.h"
#include "registers/kbierzmowanych.h"
#include "registers/kpkomunii.h"
#include "registers/kzapowiedzi.h"
#include "registers/pastoralprints.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;
std::unique_ptr<QTemporaryDir> g_out;

template <typename List>
void Open(benchmark::State& state)
{
    TimeWindowOpen<List>(state, QSize(1200, 700));
}

template <typename List>
void EntryOpen(benchmark::State& state)
{
    List list;
    list.resize(1200, 700);
    ShowAndPaint(list);
    list.DataSet()->moveTo(list.DataSet()->rowCount() / 2);
    QElapsedTimer timer;
    const ModalHandler previous = SetModalHandler([&](QDialog& dialog) {
        ShowAndPaint(dialog);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        dialog.done(QDialog::Rejected);
        return dialog.result();
    });
    for (auto _ : state) {
        timer.start();
        list.actPopraw->trigger();
        QApplication::processEvents();
    }
    SetModalHandler(previous);
}

template <typename List>
void SaveAndReturn(benchmark::State& state, const char* noteField)
{
    List list;
    list.resize(1200, 700);
    ShowAndPaint(list);
    TimeSaveAndReturn(state, list, list.actPopraw, list.DataSet(), QString::fromLatin1(noteField));
}

void ToPdf(benchmark::State& state, TbcPrintDlg& window, const char* file)
{
    TimePdf(state, window, g_out->filePath(QString::fromLatin1(file)));
}

void NoticeBoardPdf(benchmark::State& state)
{
    TprtZapoGablota window;  // the current month
    ToPdf(state, window, "gablota.pdf");
    const QDate today = QDate::currentDate();
    state.counters["couples"] =
        g_connection
            ->selectValue(QStringLiteral("SELECT COUNT(*) FROM zapowiedzi WHERE zap_f_ogloszono = 0 AND zap_dt BETWEEN "
                                         ":a AND :b"),
                          {{QStringLiteral("a"), QDate(today.year(), today.month(), 1)},
                           {QStringLiteral("b"), QDate(today.year(), today.month(), today.daysInMonth())}})
            .toInt();
}

int LatestYear(const char* column, const char* table)
{
    return g_connection->selectValue(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(column), QLatin1String(table)))
        .toInt();
}

void ConfirmationYearbookPdf(benchmark::State& state)
{
    TprtRocznikKsBie window;
    window.SetYear(LatestYear("bie_rok", "bierzmowania"));
    window.FillYearList();
    ToPdf(state, window, "rocznik_bie.pdf");
}

void CommunionListPdf(benchmark::State& state)
{
    TprtRocznikPKom window(TPKomList::Przystepujacy);
    window.SetYear(LatestYear("pkm_rok", "pierwsze_komunie"));
    window.FillYearList();
    ToPdf(state, window, "lista_pkom.pdf");
}

void BannsShortListPdf(benchmark::State& state)
{
    TprtSkrWykazAktowZapo window;
    window.SetDateRange(QDate(QDate::currentDate().year(), 1, 1), QDate(QDate::currentDate().year(), 12, 31));
    ToPdf(state, window, "wykaz_zapo.pdf");
}

void ConfirmationsSaveAndReturn(benchmark::State& state)
{
    SaveAndReturn<TKBierzmowanych>(state, "BIE_UWAGI");
}
void BannsSaveAndReturn(benchmark::State& state)
{
    SaveAndReturn<TKZapowiedzi>(state, "ZAP_UWAGI");
}
void CommunionsSaveAndReturn(benchmark::State& state)
{
    SaveAndReturn<TKPKomunii>(state, "PKM_NOTATKA");
}

}  // namespace

BENCHMARK(Open<TKBierzmowanych>)->Name("ConfirmationsOpen")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Open<TKZapowiedzi>)->Name("BannsOpen")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Open<TKPKomunii>)->Name("CommunionsOpen")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EntryOpen<TKBierzmowanych>)->Name("ConfirmationsEntryOpen")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EntryOpen<TKZapowiedzi>)->Name("BannsEntryOpen")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EntryOpen<TKPKomunii>)->Name("CommunionsEntryOpen")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ConfirmationsSaveAndReturn)
    ->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BannsSaveAndReturn)
    ->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CommunionsSaveAndReturn)
    ->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(NoticeBoardPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(ConfirmationYearbookPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(CommunionListPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BannsShortListPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(
        argc, argv,
        [] {
            g_connection = OpenDemoParish("OLVEX_BENCH_PASTORAL_DB", QStringLiteral("/tmp/olvex-bench-pastoral.fdb"));
            g_out = std::make_unique<QTemporaryDir>();
        },
        [] {
            g_out.reset();
            g_connection.reset();
        });
}
