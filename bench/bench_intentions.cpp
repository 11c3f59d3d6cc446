// The book of intentions of a large parish: 200,000 intentions over twenty years (olvex-db
// demo at scale 100), as the user meets it, offscreen:
//   IntentionsOpen        from creating the list window until its first rows are painted
//                         (every intention with its orderer and two priests, ordered by year
//                         and number)
//   IntentionsTitleClick/T a click on the title T (every column of the list) after another
//                         column was the sort column
//   SaveAndReturn         "&Popraw" on an intention, a note typed and "&Zapisz" (1) or
//                         "&Anuluj" (0): from the button until the list is back on the row
//   WeekPdf               the week print ("od niedzieli do niedzieli") of a week in the
//                         middle of the book into a PDF file: query, layout and painting
//   MonthListPdf          the full list of intentions of that week's month into a PDF file
//   MonthShortListPdf     the short list of the same month
//   CalendarMonth         the Mass calendar ("Kalendarz Mszy") turned to that month: its
//                         hours and bookings read and every day painted (counter: bookings)
//   CalendarWeek          the same for the week
//   GregorianSeriesSave   thirty Gregorian Masses from 1 February next year planned against
//                         the book and saved in one transaction (cancelled again outside the
//                         timing)
//   GregorianSeriesPlanBooked  the same planned (not saved) from the Wednesday in the middle
//                         of the book, where every hour is booked: thirty conflicts named
// Database: $OLVEX_BENCH_INTENTIONS_DB or /tmp/olvex-bench-intentions.fdb (made on first
// run, which takes a few minutes).
#include <QCalendarWidget>
#include <QTemporaryDir>

#include "core/dataset/dataset.h"
#include "demoparish.h"
#include "intentions/intentionprints.h"
#include "intentions/intentionseries.h"
#include "intentions/kalendarzmszy.h"
#include "intentions/kintencji.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;
std::unique_ptr<QTemporaryDir> g_out;
std::unique_ptr<TKIntencji> g_register;
QDate g_day;  // a Wednesday in the middle of the book

const std::vector<QString> kTitles{
    QStringLiteral("Rok"),        QStringLiteral("Nr "),           QStringLiteral("Data nab."),
    QStringLiteral("Czas nab."),  QString::fromUtf8("Dzień nab."), QString::fromUtf8("Zamówił"),
    QStringLiteral("Odprawi planowo"), QString::fromUtf8("Odprawił"), QStringLiteral("Ofiara"),
    QStringLiteral("Nr sys.")};

TKIntencji& intentions()
{
    if (!g_register) {
        g_register = std::make_unique<TKIntencji>();
        g_register->resize(1200, 700);
        ShowAndPaint(*g_register);
    }
    return *g_register;
}

void IntentionsOpen(benchmark::State& state)
{
    TimeWindowOpen<TKIntencji>(state, QSize(1200, 700));
}

void SaveAndReturn(benchmark::State& state)
{
    TKIntencji window;
    window.resize(1200, 700);
    ShowAndPaint(window);
    TimeSaveAndReturn(state, window, window.actPopraw, window.DataSet(), QStringLiteral("INT_NOTATKA"));
}

void Pdf(benchmark::State& state, TbcPrintDlg& window, const QString& name)
{
    TimePdf(state, window, g_out->filePath(name), "intentions");
}

void WeekPdf(benchmark::State& state)
{
    TprtOdNdDoNd window;
    window.calData->setSelectedDate(g_day);
    Pdf(state, window, QStringLiteral("tydzien.pdf"));
}

void MonthListPdf(benchmark::State& state)
{
    TprtListaIntencji window;
    window.SetDateRange(QDate(g_day.year(), g_day.month(), 1),
                        QDate(g_day.year(), g_day.month(), g_day.daysInMonth()));
    Pdf(state, window, QStringLiteral("lista.pdf"));
}

void MonthShortListPdf(benchmark::State& state)
{
    TprtListaIntencjiSkr window;
    window.SetDateRange(QDate(g_day.year(), g_day.month(), 1),
                        QDate(g_day.year(), g_day.month(), g_day.daysInMonth()));
    Pdf(state, window, QStringLiteral("skrocona.pdf"));
}

// The calendar is made once; each iteration turns it to the period and paints it.
void TimeCalendar(benchmark::State& state, TKalendarzMszy::TView view)
{
    TKalendarzMszy calendar;
    calendar.resize(1400, 900);
    ShowAndPaint(calendar);
    int bookings = 0;
    for (auto _ : state) {
        calendar.ShowPeriod(TKalendarzMszy::TView::Week, g_day.addYears(-1));  // elsewhere first
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        calendar.ShowPeriod(view, g_day);
        calendar.repaint();
        for (QWidget* cell : calendar.findChildren<TMassDayCell*>())
            cell->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        bookings = static_cast<int>(LoadBookings(calendar.First(), calendar.Last()).size());
    }
    state.counters["bookings"] = bookings;
}

void CalendarMonth(benchmark::State& state)
{
    TimeCalendar(state, TKalendarzMszy::TView::Month);
}

void CalendarWeek(benchmark::State& state)
{
    TimeCalendar(state, TKalendarzMszy::TView::Week);
}

void GregorianSeriesSave(benchmark::State& state)
{
    const QVariant person = cnMain().selectValue(QStringLiteral("SELECT MIN(o_id) FROM osoby"));
    const QVariantMap values{{QStringLiteral("INT_DT"), g_day},
                             {QStringLiteral("INT_TRESC"), QStringLiteral("Za śp. Stanisława (Msze gregoriańskie)")},
                             {QStringLiteral("INT_ZAM_O_ID"), person},
                             {QStringLiteral("INT_OFIARA"), 1500.0}};
    // Booked ahead as the office books them: next year, where the book has no intentions yet
    // (the demo book has a dozen at every Mass hour of its years).
    TSeriesRequest request;
    request.from = QDate(QDate::currentDate().year() + 1, 2, 1);
    request.hour = QTime(18, 0);
    int moved = 0, conflicts = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const std::vector<TPlannedMass> plan = PlanRequest(request);
        moved = conflicts = 0;
        for (const TPlannedMass& p : plan) {
            conflicts += p.ok() ? 0 : 1;
            moved += p.moved ? 1 : 0;
        }
        if (conflicts) {
            state.SkipWithError("the series has days without a free hour");
            break;
        }
        const int series = SaveSeries(request, plan, values);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        CancelSeries(series);
    }
    state.counters["moved"] = moved;
}

// Planning alone in the middle of the book, where every hour is taken: each day's conflict
// found and named (what the series window shows before anything is saved).
void GregorianSeriesPlanBooked(benchmark::State& state)
{
    TSeriesRequest request;
    request.from = g_day;
    request.hour = QTime(18, 0);
    int conflicts = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const std::vector<TPlannedMass> plan = PlanRequest(request);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        conflicts = 0;
        for (const TPlannedMass& p : plan)
            conflicts += p.ok() ? 0 : 1;
    }
    state.counters["conflicts"] = conflicts;
}

}  // namespace

BENCHMARK(GregorianSeriesPlanBooked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CalendarMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CalendarWeek)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GregorianSeriesSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(IntentionsOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SaveAndReturn)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WeekPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(MonthListPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(MonthShortListPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv)
{
    RegisterPerColumn(
        "IntentionsTitleClick", kTitles,
        [](benchmark::State& state, const QString& title) { TimeClickOn(state, intentions().grdMain, title); }, 5);
    return RunWindowBenchmarks(
        argc, argv,
        [] {
            g_connection =
                OpenDemoParish("OLVEX_BENCH_INTENTIONS_DB", QStringLiteral("/tmp/olvex-bench-intentions.fdb"));
            const QDate middle = QDate::currentDate().addYears(-10);
            g_day = middle.addDays(Qt::Wednesday - middle.dayOfWeek());
            g_out = std::make_unique<QTemporaryDir>();
        },
        [] {
            g_out.reset();
            g_connection.reset();
        },
        [] { g_register.reset(); });
}
