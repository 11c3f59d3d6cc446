// The baptism certificate of the demo parish at scale 100, as the secretary gives it,
// offscreen:
//   CertificateFromEntryWindow  "Świadectwo chrztu..." in the entry window of a baptism with
//                               margin notes, the certificate saved as PDF/A: from the button
//                               until the file is written and the certificate is in the book
//   CertificatePdf              the certificate window's PDF alone (number taken, entered)
// Database: $OLVEX_BENCH_CERT_DB or /tmp/olvex-bench-cert.fdb (made on first run).
#include <QElapsedTimer>
#include <QPushButton>

#include "core/dataset/dataset.h"
#include "demoparish.h"
#include "registers/certificateprints.h"
#include "registers/dmchrzty.h"
#include "registers/kochrzczonych.h"
#include "registers/registerforms.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;

QVariant baptismWithNotes()
{
    return g_connection->selectValue(QStringLiteral(
        "SELECT FIRST 1 adn_ch_id FROM adnotacje GROUP BY adn_ch_id ORDER BY COUNT(*) DESC, adn_ch_id"));
}

void CertificateFromEntryWindow(benchmark::State& state)
{
    const QVariant baptism = baptismWithNotes();
    TdmfKOchrzczonych module;
    module.qryChrzty->open();
    if (baptism.isNull() || !module.qryChrzty->locate(QStringLiteral("CH_ID"), baptism)) {
        state.SkipWithError("no baptism with notes");
        return;
    }
    TKOchrzczonychPoz entry;
    entry.BindToDataSet(&module, module.qryChrzty);
    ShowAndPaint(entry);
    const QString file = QStringLiteral("/tmp/olvex-bench-certificate.pdf");
    bool written = true;
    const ModalHandler previous = SetModalHandler([&](QDialog& dialog) {
        if (auto* print = dynamic_cast<TbcPrint*>(&dialog))
            written = written && print->ExportPdf(file) == TbcPrint::TExportResult::Saved;
        return int(QDialog::Rejected);
    });
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        entry.btnSwiadectwo->click();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    SetModalHandler(previous);
    if (!written)
        state.SkipWithError("not written");
    state.counters["notes"] =
        g_connection->selectValue(QStringLiteral("SELECT COUNT(*) FROM adnotacje WHERE adn_ch_id = :ch"),
                                  {{QStringLiteral("ch"), baptism}})
            .toInt();
}

void CertificatePdf(benchmark::State& state)
{
    TprtSwiadectwoChrztu print;
    print.SetKey(baptismWithNotes());
    TimePdf(state, print, QStringLiteral("/tmp/olvex-bench-certificate.pdf"));
}

}  // namespace

BENCHMARK(CertificateFromEntryWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(CertificatePdf)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(
        argc, argv,
        [] {
            g_connection = OpenDemoParish("OLVEX_BENCH_CERT_DB", QStringLiteral("/tmp/olvex-bench-cert.fdb"));
            RegisterRegisterForms();
        },
        [] {
            SetMainConnection(nullptr);
            g_connection.reset();
        });
}
