// Catechesis on the demo parish at scale 100 (100,000 persons), offscreen, as the user
// meets it:
//   GroupWindowOpen         a group window of 40 participants and 60 lessons from its
//                           creation until its participants are painted; then the lessons tab
//                           shown and painted (tab_ms)
//   AttendanceWindowOpen    the attendance window of a lesson of that group, from "Lista
//                           obecności" until its rows are painted, the list filled first (the
//                           fill makes 40 rows: they are deleted again between rounds)
//   AttendanceWindowReopen  the same on a lesson whose list is complete (nothing to fill)
//   AddParticipant          "&Dodaj" on the participants: the person picker (TOsobyLW) over
//                           the 100,000 persons created and painted, a person chosen, the
//                           participant saved and the list repainted; first_ms is the first
//                           round (the persons read), the others take the session's rows
// Database: $OLVEX_BENCH_CATECHESIS_DB or /tmp/olvex-bench-catechesis.fdb (made on first
// run, which takes a few minutes).
#include <QTabWidget>

#include "catechesis/dmktch.h"
#include "catechesis/grupaktch.h"
#include "demoparish.h"
#include "forms/childforms.h"
#include "forms/modal.h"
#include "forms/pickers.h"
#include "people/peoplewindows.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;
int g_group = 0;
int g_lesson = 0;      // the lesson whose list the fill makes each round
int g_fullLesson = 0;  // a lesson whose list is complete

// The rounds' times: their minimum and median go into the counters (the mean is the Time).
class Rounds {
public:
    explicit Rounds(benchmark::State& state) : m_state(state) {}
    ~Rounds()
    {
        if (m_ms.empty())
            return;
        std::sort(m_ms.begin(), m_ms.end());
        m_state.counters["min_ms"] = m_ms.front();
        m_state.counters["median_ms"] = m_ms[m_ms.size() / 2];
    }
    void add(double seconds)
    {
        m_state.SetIterationTime(seconds);
        m_ms.push_back(seconds * 1e3);
    }

private:
    benchmark::State& m_state;
    std::vector<double> m_ms;
};

int value(const QString& sql)
{
    return g_connection->selectValue(sql).toInt();
}

// A group of 40 children and 60 lessons, made once and kept in the database.
void MakeGroup()
{
    db::Connection& c = *g_connection;
    g_group = value(QStringLiteral("SELECT gk_id FROM grupy_katechetyczne WHERE gk_nazwa = 'Pomiar 40 x 60'"));
    if (g_group == 0) {
        g_group = NewId(QStringLiteral("g_grupy_katechetyczne"));
        c.execute(QStringLiteral("INSERT INTO grupy_katechetyczne (gk_id, gk_rktch_id, gk_nazwa, gk_prowadzacy, "
                                 "gk_dt_zal, gk_f_aktywna) VALUES (%1, 101, 'Pomiar 40 x 60', 'ks. Jan Nowak', "
                                 "DATE '2025-09-01', 1)")
                      .arg(g_group));
        const QList<QVariantList> children =
            c.selectRows(QStringLiteral("SELECT FIRST 40 o_id FROM osoby ORDER BY o_id DESCENDING"));
        for (const QVariantList& child : children)
            c.execute(QStringLiteral("INSERT INTO uczestnictwa_osob_gk (uogk_id, uogk_gk_id, uogk_o_id) VALUES "
                                     "(GEN_ID(g_uczestnictwa_osob_gk, 1), %1, %2)")
                          .arg(g_group)
                          .arg(child[0].toInt()));
        for (int i = 0; i < 60; ++i)
            c.execute(QStringLiteral("INSERT INTO lekcje (lek_id, lek_temat, lek_gk_id, lek_nauczyciel, lek_lktch_id, "
                                     "lek_dt_rozp, lek_dt_zak, lek_f_przeprowadzono) SELECT GEN_ID(g_lekcje, 1), "
                                     "'Temat lekcji %1', %2, 'ks. Jan Nowak', MIN(lktch_id), "
                                     "DATEADD(%1 * 7 DAY TO TIMESTAMP '2025-10-07 16:00'), "
                                     "DATEADD(%1 * 7 DAY TO TIMESTAMP '2025-10-07 16:45'), 1 "
                                     "FROM lokale_katechetyczne")
                          .arg(i)
                          .arg(g_group));
    }
    const QList<QVariantList> lessons = c.selectRows(
        QStringLiteral("SELECT lek_id FROM lekcje WHERE lek_gk_id = %1 ORDER BY lek_dt_rozp").arg(g_group));
    g_fullLesson = lessons.value(0).value(0).toInt();
    g_lesson = lessons.value(1).value(0).toInt();
}

void Clear(int lesson)
{
    g_connection->execute(QStringLiteral("DELETE FROM uczestnictwa_os_lek WHERE uol_lek_id = %1").arg(lesson));
}

std::unique_ptr<TbcGrupaKtch> OpenGroup()
{
    auto window = std::make_unique<TbcGrupaKtch>(FirstCommunionGroups(), g_group);
    window->resize(1200, 750);
    ShowAndPaint(*window);
    return window;
}

void GroupWindowOpen(benchmark::State& state)
{
    Rounds rounds(state);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<TbcGrupaKtch> window = OpenGroup();
        rounds.add(double(timer.nsecsElapsed()) / 1e9);
        timer.restart();
        window->pgcMain->setCurrentWidget(window->tabLekcje);
        QApplication::processEvents();
        state.counters["tab_ms"] = double(timer.nsecsElapsed()) / 1e6;
        state.counters["participants"] = window->dmfGrKtch1->qryUczest->rowCount();
        state.counters["lessons"] = window->dmfGrKtch1->qryLekcje->rowCount();
    }
}

void TimeAttendance(benchmark::State& state, int lesson, bool clear)
{
    std::unique_ptr<TbcGrupaKtch> window = OpenGroup();
    window->pgcMain->setCurrentWidget(window->tabLekcje);
    window->dmfGrKtch1->qryLekcje->locate(QStringLiteral("LEK_ID"), lesson);
    if (!clear)
        window->dmfGrKtch1->MakeMissingAttendance();  // the list complete before timing
    Rounds rounds(state);
    for (auto _ : state) {
        if (clear)
            Clear(lesson);
        QElapsedTimer timer;
        double seconds = 0;
        int rows = 0;
        const ModalHandler previous = SetModalHandler([&](QDialog& dialog) {
            ShowAndPaint(dialog);
            seconds = double(timer.nsecsElapsed()) / 1e9;
            rows = dynamic_cast<TListaObecnosci&>(dialog).lstObecnosci->DataSet()->rowCount();
            return QDialog::Accepted;
        });
        timer.start();
        window->actListaObecnosci->trigger();
        SetModalHandler(previous);
        rounds.add(seconds);
        state.counters["rows"] = rows;
    }
}

void AttendanceWindowOpen(benchmark::State& state)
{
    TimeAttendance(state, g_lesson, true);
}

void AttendanceWindowReopen(benchmark::State& state)
{
    TimeAttendance(state, g_fullLesson, false);
}

void AddParticipant(benchmark::State& state)
{
    std::unique_ptr<TbcGrupaKtch> window = OpenGroup();
    bool first = true;
    int added = 0;
    Rounds rounds(state);
    for (auto _ : state) {
        // The picker opens on its first row; the row before the last is chosen.
        const ModalHandler previous = SetModalHandler([&](QDialog& dialog) {
            ShowAndPaint(dialog);
            auto& picker = dynamic_cast<TbcPicker&>(dialog);
            picker.DataSet()->moveTo(picker.DataSet()->rowCount() - 2 - added);
            return QDialog::Accepted;
        });
        QElapsedTimer timer;
        timer.start();
        window->tabUczestnicy->actDodaj->trigger();
        QApplication::processEvents();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        SetModalHandler(previous);
        ++added;
        rounds.add(seconds);
        if (first)
            state.counters["first_ms"] = seconds * 1e3;
        first = false;
        state.counters["participants"] = window->dmfGrKtch1->qryUczest->rowCount();
    }
    // The group keeps its 40.
    g_connection->execute(
        QStringLiteral("DELETE FROM uczestnictwa_osob_gk WHERE uogk_gk_id = %1 AND uogk_id > (SELECT MIN(uogk_id) + 39 "
                       "FROM uczestnictwa_osob_gk WHERE uogk_gk_id = %1)")
            .arg(g_group));
}

}  // namespace

BENCHMARK(GroupWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(AttendanceWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(AttendanceWindowReopen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(AddParticipant)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(
        argc, argv,
        [] {
            g_connection =
                OpenDemoParish("OLVEX_BENCH_CATECHESIS_DB", QStringLiteral("/tmp/olvex-bench-catechesis.fdb"));
            Dataset::KeepSharedRows(true);  // as the program's session does
            RegisterPeopleForms();           // the person picker by its name
            MakeGroup();
        },
        [] {
            SetMainConnection(nullptr);
            g_connection.reset();
        });
}
