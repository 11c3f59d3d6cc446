// The persons window on a parish of 100,000 persons (olvex-db demo at scale 100), as the
// user meets it, offscreen:
//   PersonsWindowOpen       from creating the window until its first rows are painted
//                           (rss_MB: the memory the process holds with it open)
//   FamiliesWindowOpen      the families window (about 29,000 families) until painted
//   PersonsTitleClick/T     a mouse click on the title T after another column was the sort
//                           column: the re-sort and the repaint (every column of the list:
//                           stored text, dates, numbers, looked-up names, calculated ones)
//   PersonsSearch/T         one key typed into the incremental search over the column T
//                           (made the sort column first): the locate and the repaint
//   FamiliesTitleClick/T, FamiliesSearch/T   the same in the families window
//   PersonsRead/every     a dataset reading every column of every person (what the list read
//                         before it read only what it shows)
//   PersonsRead/shown     the same dataset reading what the list reads
//   PersonsRawFetch       the client interface fetching the rows the list reads into its
//                         buffer, nothing converted or kept: the floor for the two above and
//                         for PersonsWindowOpen, measured in the same run
//   PersonPickerOpening     the person picker (TOsobyLW) from its creation until its rows are
//                           painted, destroyed after each opening as after a pick; first_ms
//                           is the first opening of the run
//   PersonDialogRounds      ten rounds of "&Popraw" on the persons window: the person dialog
//                           opened and closed, the list read again; the memory after the first
//                           and after the tenth round
//   SaveEntryAndReturn      "&Popraw" on a person, a note typed and "&Zapisz" (1) or "&Anuluj"
//                           (0): from the button until the list is back on the person, repainted
// Database: $OLVEX_BENCH_PEOPLE_DB or /tmp/olvex-bench-people.fdb (made on first run,
// which takes a minute or two).
#include <firebird/Interface.h>

#include <QAction>
#include <QDialog>

#include "demoparish.h"
#include "forms/modal.h"
#include "forms/pickers.h"
#include "people/dmosoby.h"
#include "people/peoplewindows.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;
std::unique_ptr<TOsoby> g_persons;
std::unique_ptr<TRodziny> g_families;

const std::vector<QString> kPersonTitles{
    QStringLiteral("Nazwisko"),    QString::fromUtf8("Imię"),        QStringLiteral("Nazwisko rodowe"),
    QStringLiteral("Data ur."),    QStringLiteral("Miejsce ur."),    QString::fromUtf8("Miejscowość"),
    QStringLiteral("Ulica"),       QString::fromUtf8("Województwo"), QStringLiteral("PESEL"),
    QStringLiteral("Wyznanie"),    QStringLiteral("Parafianin"),     QString::fromUtf8("Żyje"),
    QStringLiteral("Nr sys.")};
const std::vector<QString> kFamilyTitles{QStringLiteral("Nazwisko"), QString::fromUtf8("Miejscowość"),
                                         QStringLiteral("Ulica"),    QStringLiteral("Nr domu"),
                                         QStringLiteral("W parafii"), QStringLiteral("Nr sys.")};

TOsoby& persons()
{
    if (!g_persons) {
        g_persons = std::make_unique<TOsoby>();
        g_persons->resize(1200, 700);
        ShowAndPaint(*g_persons);
    }
    return *g_persons;
}

TRodziny& families()
{
    if (!g_families) {
        g_families = std::make_unique<TRodziny>();
        g_families->resize(1000, 700);
        ShowAndPaint(*g_families);
    }
    return *g_families;
}

// The rows the session shares are dropped first: each opening reads the persons.
void ForgetSharedRows()
{
    Dataset::KeepSharedRows(false);
    Dataset::KeepSharedRows(true);
}

void PersonsWindowOpen(benchmark::State& state)
{
    for (auto _ : state) {
        ForgetSharedRows();
        QElapsedTimer timer;
        timer.start();
        TOsoby window;
        window.resize(1200, 700);
        ShowAndPaint(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = window.DataSet()->rowCount();
        state.counters["rss_MB"] = ResidentMb();
    }
}

void FamiliesWindowOpen(benchmark::State& state)
{
    TimeWindowOpen<TRodziny>(state, QSize(1000, 700));
}

void SaveEntryAndReturn(benchmark::State& state)
{
    TOsoby window;
    window.resize(1200, 700);
    ShowAndPaint(window);
    TimeSaveAndReturn(state, window, window.actPopraw, window.DataSet(), QStringLiteral("O_UWAGI"));
}

void PersonsRead(benchmark::State& state)
{
    const QString sql = state.range(0) ? TdmfOsoby::PersonListSelect() : QStringLiteral("SELECT o.* FROM osoby o");
    for (auto _ : state) {
        Dataset d(g_connection.get());
        d.setSql(sql);
        d.open();
        state.counters["rows"] = d.rowCount();
        state.counters["fields"] = d.fieldCount();
    }
}

void PersonsRawFetch(benchmark::State& state)
{
    using namespace Firebird;
    const QByteArray sql = TdmfOsoby::PersonListSelect().toLatin1();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    for (auto _ : state) {
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_nowait};
        IAttachment* attachment = g_connection->attachment();
        ITransaction* transaction = attachment->startTransaction(&status, sizeof tpb, tpb);
        IStatement* statement =
            attachment->prepare(&status, transaction, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = statement->getOutputMetadata(&status);
        std::vector<unsigned char> buffer(meta->getMessageLength(&status));
        IResultSet* cursor = statement->openCursor(&status, transaction, nullptr, nullptr, meta, 0);
        long rows = 0;
        while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK)
            ++rows;
        cursor->close(&status);
        meta->release();
        statement->free(&status);
        transaction->commit(&status);
        state.counters["rows"] = double(rows);
    }
    status.dispose();
}

void PersonPickerOpening(benchmark::State& state)
{
    bool first = true;
    ForgetSharedRows();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<TbcPicker> picker(CreateOsobyLW());
        picker->resize(1000, 600);
        ShowAndPaint(*picker);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        if (first)
            state.counters["first_ms"] = seconds * 1e3;
        first = false;
        state.counters["rows"] = picker->DataSet()->rowCount();
        picker.reset();
        QApplication::processEvents();
    }
}

void PersonDialogRounds(benchmark::State& state)
{
    TOsoby window;
    window.resize(1200, 700);
    ShowAndPaint(window);
    const ModalHandler previous = SetModalHandler([](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        return int(QDialog::Rejected);
    });
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double first = 0;
        for (int round = 1; round <= 10; ++round) {
            window.actPopraw->trigger();
            QApplication::processEvents();
            if (round == 1)
                first = ResidentMb();
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9 / 10);
        const double tenth = ResidentMb();
        state.counters["rss_first_MB"] = first;
        state.counters["rss_tenth_MB"] = tenth;
        state.counters["rss_ratio"] = tenth / first;
    }
    SetModalHandler(previous);
}

}  // namespace

BENCHMARK(PersonsWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FamiliesWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SaveEntryAndReturn)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PersonsRead)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(PersonsRawFetch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(PersonPickerOpening)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(PersonDialogRounds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    RegisterPerColumn(
        "PersonsTitleClick", kPersonTitles,
        [](benchmark::State& state, const QString& title) { TimeClickOn(state, persons().grdMain, title); }, 5);
    RegisterPerColumn(
        "PersonsSearch", kPersonTitles,
        [](benchmark::State& state, const QString& title) {
            TimeSearchKeystrokes(state, &persons(), persons().grdMain, title);
        },
        12);
    RegisterPerColumn(
        "FamiliesTitleClick", kFamilyTitles,
        [](benchmark::State& state, const QString& title) { TimeClickOn(state, families().grdMain, title); }, 5);
    RegisterPerColumn(
        "FamiliesSearch", kFamilyTitles,
        [](benchmark::State& state, const QString& title) {
            TimeSearchKeystrokes(state, &families(), families().grdMain, title);
        },
        12);
    return RunWindowBenchmarks(
        argc, argv,
        [] {
            g_connection = OpenDemoParish("OLVEX_BENCH_PEOPLE_DB", QStringLiteral("/tmp/olvex-bench-people.fdb"));
            Dataset::KeepSharedRows(true);  // as the program's session does
        },
        [] { g_connection.reset(); },
        [] {
            g_persons.reset();
            g_families.reset();
        });
}
