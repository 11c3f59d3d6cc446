// A yearbook-like report of 1,000 acts, each a framed block of six rows with stretching
// texts, three blocks to a page (about 330 pages). Measures:
//   ExportPdf          the whole print into a PDF file: query, layout, painting
//   Layout             the layout pass alone, over the open query
//   PaintPdf           painting the prepared pages into a PDF file
//   PreviewFirstPage   from the open query to the preview window showing its first page
// Runs offscreen on a fresh embedded database.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/records/records.h"
#include "printing/printdlg.h"
#include "report/layout.h"
#include "printing/preview.h"
#include "report/render.h"
#include "support/tempdatabase.h"

using namespace olvex;

namespace {

// fill() writes this number into its SQL block in place of %1, so the size of every measured print
// is changed here alone.
constexpr int kActs = 1000;

// Each act takes six rows whose heights add up to 33 before any of them stretches, with a gap of 4
// set on the band. The title rows keep their height; the value rows may grow with their text. Of
// the fields in brackets, CLC_OCHRZCZONY is computed in TprtBench and the others are columns of
// b_akty, so a column renamed in fill() has to be renamed here too.
const char* const kTemplate = R"(<report name="Rocznik wydajności">
  <include fragment="yearbook-title-page" register="KSIĘGA OCHRZCZONYCH"/>
  <page>
    <include fragment="list-header"/>
    <band kind="data" gap="4">
      <row height="5">
        <text x="20" x2="65" frame="all" align="center" bold="true">Imię i nazwisko</text>
        <text x="65" x2="80" frame="all" align="center" bold="true">Nr aktu</text>
        <text x="80" x2="120" frame="all" align="center" bold="true">Data i miejsce urodzenia</text>
        <text x="120" x2="170" frame="all" align="center" bold="true">Nr aktu urodzenia USC</text>
      </row>
      <row height="5" stretch="true">
        <text x="20" x2="65" frame="all" align="center">[frxdbMain."CLC_OCHRZCZONY"]</text>
        <text x="65" x2="80" frame="all" align="center">[frxdbMain."B_LP"]</text>
        <text x="80" x2="120" frame="all">[frxdbMain."B_DATA"], [frxdbMain."B_MIEJSCE"]</text>
        <text x="120" x2="170" frame="all">[frxdbMain."B_USC"]</text>
      </row>
      <row height="5">
        <text x="20" x2="80" frame="all" align="center" bold="true">Rodzice</text>
        <text x="80" x2="140" frame="all" align="center" bold="true">Chrzestni</text>
        <text x="140" x2="170" frame="all" align="center" bold="true">Ślub rodziców</text>
      </row>
      <row height="5" stretch="true">
        <text x="20" x2="50" frame="all">[frxdbMain."B_OJCIEC"]</text>
        <text x="50" x2="80" frame="all">[frxdbMain."B_MATKA"]</text>
        <text x="80" x2="110" frame="all">[frxdbMain."B_CHRZESTNY"]</text>
        <text x="110" x2="140" frame="all">[frxdbMain."B_CHRZESTNA"]</text>
        <text x="140" x2="170" frame="all" align="center">[frxdbMain."B_DATA"]</text>
      </row>
      <row height="5">
        <text x="20" x2="80" frame="all" align="center" bold="true">Szafarz</text>
        <text x="80" x2="170" frame="all" align="center" bold="true">Wpisy</text>
      </row>
      <row height="8" stretch="true">
        <text x="20" x2="80" frame="all" align="center">[frxdbMain."B_SZAFARZ"]</text>
        <text x="80" x2="170" frame="all" align="justify">[frxdbMain."B_UWAGI"]</text>
      </row>
    </band>
    <include fragment="summary" label="Razem aktów:"/>
    <include fragment="page-footer"/>
  </page>
</report>)";

// A print window reduced to what a report needs: a year, a query over b_akty with one computed
// field, and the parsed template. Every benchmark makes its own, so no open query or prepared
// report passes from one to the next.
class TprtBench : public TbcPrintDlg {
public:
    TprtBench()
    {
        UseYearStyle(QStringLiteral("Rocznik:"), QStringLiteral("b_rok"), QStringLiteral("b_akty"));
        // fill() puts 2024 into b_rok of every act and the query filters on :rok, so another year
        // here would leave the report without acts.
        SetYear(2024);
        qryMain->setSql(QStringLiteral("SELECT * FROM b_akty WHERE b_rok = :rok ORDER BY b_rok, b_lp"));
        qryMain->addCalcField(QStringLiteral("CLC_OCHRZCZONY"), FieldType::String);
        // Joins the given names and the surname, which the table keeps apart: act 4 prints as
        // "Józef Maria Żółkiewski".
        qryMain->calcFields = [](Dataset& d) {
            d.setValue(QStringLiteral("CLC_OCHRZCZONY"), d.text(QStringLiteral("B_IMIONA")) + u' ' + d.text(QStringLiteral("B_NAZWISKO")));
        };
        frxMain = report::ReportTemplate::parse(kTemplate, QStringLiteral("bench.xml"));
    }
};

// Both are made in main() after the application and released there before it ends; the benchmarks
// only borrow them.
std::unique_ptr<test::TempDatabase> g_db;
std::unique_ptr<QTemporaryDir> g_out;

void fill()
{
    db::Connection& c = g_db->connection();
    c.execute(QStringLiteral(
        "CREATE TABLE b_akty (b_id INTEGER NOT NULL PRIMARY KEY, b_rok INTEGER, b_lp INTEGER, b_nazwisko VARCHAR(40),"
        " b_imiona VARCHAR(40), b_data DATE, b_miejsce VARCHAR(60), b_usc VARCHAR(80), b_ojciec VARCHAR(200),"
        " b_matka VARCHAR(200), b_chrzestny VARCHAR(80), b_chrzestna VARCHAR(80), b_szafarz VARCHAR(60), b_uwagi VARCHAR(1000))"));
    // The loop runs inside the database, as one statement instead of a thousand. The colons mark
    // the block's own variable i, not parameters to bind. The surname goes by MOD(i, 4): act 1 is
    // Łukasiewicz, 2 Śliwa, 3 falls to the default Nowak, 4 Żółkiewski. The date adds at most 359
    // days to 1 January, so it stays within 2024: act 1 gets 2 January and act 360 gets 1 January
    // again.
    c.executeRaw(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
        "INSERT INTO b_akty VALUES (:i, 2024, :i, DECODE(MOD(:i, 4), 0, 'Żółkiewski', 1, 'Łukasiewicz', 2, 'Śliwa', 'Nowak'),"
        " 'Józef Maria', DATEADD(MOD(:i, 360) DAY TO DATE '2024-01-01'), 'Świętochłowice, powiat chorzowski',"
        " 'Akt urodzenia nr ' || :i || '/2024 z USC w Świętochłowicach',"
        " 'Ojciec: Grzegorz Łukasiewicz, s. Stanisława, ur. 12.03.1990', 'Matka: Bożena z d. Kowalczyk, c. Jana, ur. 02.07.1992',"
        " 'Ojciec: Paweł Wiśniewski', 'Matka: Małgorzata Żak', 'ks. Józef Ślązak, proboszcz',"
        " 'Wpis o bierzmowaniu w parafii św. Jadwigi w Chorzowie, ślub zawarty w parafii Wniebowzięcia NMP; "
        "adnotacje z ksiąg parafialnych przepisane ręcznie przez kancelarię w dniu sporządzenia odpisu, "
        "z uwagą o zmianie nazwiska i o dostarczonym świadectwie.'); i = i + 1; END END")
                      .arg(kActs));
}

void ExportPdf(benchmark::State& state)
{
    // The window and its list of years are ready before the loop, so the time covers the export
    // alone, which runs the query itself.
    TprtBench window;
    window.FillYearList();
    const QString file = g_out->filePath(QStringLiteral("rocznik.pdf"));
    for (auto _ : state)
        if (window.ExportPdf(file) != TbcPrint::TExportResult::Saved)
            state.SkipWithError("not written");
}

// The query open, as it is while a report is prepared.
struct OpenQuery {
    TprtBench window;
    OpenQuery()
    {
        window.FillYearList();
        // Opening the query here, while the object is constructed, keeps it out of the time of
        // each benchmark that holds an OpenQuery.
        window.PrepareData();
    }
};

void Layout(benchmark::State& state)
{
    // Each pass lays the report out afresh over the same open query and keeps nothing but the page
    // count.
    OpenQuery open;
    int pages = 0;
    for (auto _ : state)
        pages = open.window.PrepareReport()->pageCount();
    state.counters["pages"] = pages;
}

void PaintPdf(benchmark::State& state)
{
    OpenQuery open;
    // Laid out once, before the loop, so that only the painting is timed.
    const auto prepared = open.window.PrepareReport();
    const QString file = g_out->filePath(QStringLiteral("malowanie.pdf"));
    for (auto _ : state)
        report::ExportPdf(*prepared, file);
    state.counters["pages"] = prepared->pageCount();
}

void PreviewFirstPage(benchmark::State& state)
{
    OpenQuery open;
    int painted = 0, pages = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        // The clock starts before the layout, so the time is the user's whole wait, less the
        // query.
        timer.start();
        const std::shared_ptr<const report::PreparedReport> prepared = open.window.PrepareReport();
        report::TReportPreview preview(prepared);
        preview.show();
        // show() only asks for painting, which happens when events are processed; the loop
        // therefore runs them until the view counts a painted page.
        while (preview.view()->pagesPainted() == 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        // The library expects seconds: 250,000,000 ns become 0.25. The time is taken before the
        // preview is destroyed at the end of the pass, so closing it is not counted.
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        painted = preview.view()->pagesPainted();
        pages = prepared->pageCount();
    }
    state.counters["pages"] = pages;
    // Set beside "pages", this shows how much of the report had been painted when the clock
    // stopped.
    state.counters["painted"] = painted;
}

}  // namespace

// One pass per run, and three runs: each repetition calls the function again and so builds its
// window anew.
BENCHMARK(ExportPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(Layout)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(PaintPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
// Without UseManualTime the times given to SetIterationTime would be ignored, and destroying the
// preview would count as well.
BENCHMARK(PreviewFirstPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

int main(int argc, char** argv)
{
    // Qt chooses its platform when the application object is constructed, so this has to come
    // first; a platform already set by the user is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_db = std::make_unique<test::TempDatabase>();
    g_out = std::make_unique<QTemporaryDir>();
    // The connection has to be in place before a benchmark builds its window.
    SetMainConnection(&g_db->connection());
    fill();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The main connection belongs to g_db, so it is withdrawn before g_db is destroyed.
    SetMainConnection(nullptr);
    g_out.reset();
    g_db.reset();
    return 0;
}
