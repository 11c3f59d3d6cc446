/*
 * Sets up the print dialogs of the parish chronicle, each with its own query over one shared
 * column list and its own report template. The whole chronicle is loaded when the program shows
 * its dialog, since the buttons depend on the rows found; the single event is judged by its key
 * alone.
 */
#include "chronicle/chronicleprints.h"

#include <QPushButton>
#include <QShowEvent>

#include "core/dataset/dataset.h"
#include "core/msg/messages.h"

namespace olvex {

namespace {

const QString kColumns = QStringLiteral("SELECT wp_dt, wp_tytul, wp_opis\nFROM wydarzenia_parafii\n");

void enableButtons(TbcPrintDlg& print, bool enabled)
{
    print.btnShowPreview->setEnabled(enabled);
    print.btnDrukuj->setEnabled(enabled);
}

}  // namespace

TprtCalaKronika::TprtCalaKronika()
{
    setWindowTitle(QStringLiteral("Wydruk Kroniki Parafialnej"));
    // Events of one day in the order they were entered.
    qryMain->setSql(kColumns + QStringLiteral("ORDER BY wp_dt ASCENDING, wp_id"));
    LoadTemplate(QStringLiteral(":/chronicle/reports/cala_kronika.xml"));
}

void TprtCalaKronika::showEvent(QShowEvent* event)
{
    TbcPrintDlg::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window returns; the
    // data is not loaded again.
    if (event->spontaneous())
        return;
    // Both buttons stay off until PrepareData has returned, so a load that throws leaves them
    // disabled.
    enableButtons(*this, false);
    RunGuarded([this] {
        PrepareData();
        enableButtons(*this, qryMain->rowCount() > 0);
    });
}

TprtWybWydKroniki::TprtWybWydKroniki()
{
    setWindowTitle(QStringLiteral("Wydruk wybranego wydarzenia z Kroniki Parafialnej"));
    UseKeyStyle(QStringLiteral("id"));
    qryMain->setSql(kColumns + QStringLiteral("WHERE wp_id = :id"));
    LoadTemplate(QStringLiteral(":/chronicle/reports/wybrane_wydarzenie.xml"));
}

void TprtWybWydKroniki::showEvent(QShowEvent* event)
{
    TbcPrintDlg::showEvent(event);
    if (!event->spontaneous())
        enableButtons(*this, Key().toInt() != 0);
}

}  // namespace olvex
