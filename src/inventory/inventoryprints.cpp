/*
 * Builds the three prints of the inventory book, one for each register, on a single dialog class.
 * Each factory gives TprtKsInw a caption, the register's select, an order, a template and a
 * function that adds calculated text columns. The constructor prepares the query and leaves both
 * output buttons off; each showing by the program then loads the data, counts the rows and turns
 * the buttons on if there are some. RegisterInventoryPrints ties the factories to the names by
 * which the list windows open them.
 */
#include "inventory/inventoryprints.h"

#include <QDateTime>
#include <QPushButton>
#include <QShowEvent>

#include "core/dataset/dataset.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "core/text/formats.h"
#include "core/text/money.h"
#include "inventory/dminwentarz.h"

namespace olvex {

namespace {

QString text(const Dataset& d, const char* field)
{
    return d.text(QString::fromLatin1(field));
}

void calc(Dataset* q, const char* name, CalcRule rule)
{
    // The rule outlives this call, so the rules built below hold their field names by value as a
    // QString.
    q->addCalcField(QString::fromLatin1(name), FieldType::String, {}, 64, std::move(rule));
}

void takNie(Dataset* q, const char* name, const char* flag)
{
    calc(q, name, [field = QString::fromLatin1(flag)](const Dataset& d) -> QVariant { return TakNie(d.value(field)); });
}

void dateOrDash(Dataset* q, const char* name, const char* date)
{
    calc(q, name, [field = QString::fromLatin1(date)](const Dataset& d) -> QVariant {
        // A null date goes on as an invalid QDateTime, with the dash as the text to use instead.
        // Other values keep only their day: 2020-05-04 13:20 becomes 2020-05-04 at midnight.
        const QVariant v = d.value(field);
        return DateOrText(QStringLiteral("-"), v.isNull() ? QDateTime() : QDateTime(v.toDate(), QTime(0, 0)));
    });
}

void amountOrBlank(Dataset* q, const char* name, const char* amount)
{
    calc(q, name, [field = QString::fromLatin1(amount)](const Dataset& d) -> QVariant {
        return AmountOrBlank(d.value(field));
    });
}

TbcPrintDlg* wyposazenie()
{
    return new TprtKsInw(QStringLiteral("Wydruk Księgi Inwentarzowej - WYPOSAŻENIE"), TdmfInwentarz::Wps,
                         QStringLiteral("wps_rok, wps_lp"), QStringLiteral(":/inventory/reports/ks_inw_wyposazenie.xml"),
                         [](Dataset* q) {
                             takNie(q, "CLC_ZABYTEK", "WPS_F_ZABYTEK");
                             takNie(q, "CLC_ZLIKWIDOWANY", "WPS_F_ZLIKWIDOWANY");
                             dateOrDash(q, "CLC_DT_PRODUKCJI", "WPS_DT_PRODUKCJI");
                             dateOrDash(q, "CLC_DT_NABYCIA", "WPS_DT_NABYCIA");
                             dateOrDash(q, "CLC_DT_EKSPLOAT", "WPS_DT_EKSPLOAT");
                         });
}

TbcPrintDlg* obiektyBudowlane()
{
    return new TprtKsInw(QStringLiteral("Wydruk Księgi Inwentarzowej - OBIEKTY BUDOWLANE"), TdmfInwentarz::ObBud,
                         QStringLiteral("bud_rok, bud_lp"), QStringLiteral(":/inventory/reports/ks_inw_ob_bud.xml"),
                         [](Dataset* q) {
                             takNie(q, "CLC_ZABYTEK", "BUD_F_ZABYTEK");
                             // Fields are found by name, so the spelling BUD_WATOSC_POCZ has to
                             // stay the same here, in the list and in the entry window.
                             amountOrBlank(q, "CLC_WARTOSC_POCZ", "BUD_WATOSC_POCZ");
                             amountOrBlank(q, "CLC_WARTOSC_AKT", "BUD_WARTOSC_AKT");
                         });
}

TbcPrintDlg* grunty()
{
    return new TprtKsInw(QStringLiteral("Wydruk Księgi Inwentarzowej - GRUNTY"), TdmfInwentarz::Grunty,
                         QStringLiteral("gru_rok, gru_lp"), QStringLiteral(":/inventory/reports/ks_inw_grunty.xml"),
                         [](Dataset* q) {
                             amountOrBlank(q, "CLC_WARTOSC_POCZ", "GRU_WARTOSC_POCZ");
                             amountOrBlank(q, "CLC_WARTOSC_AKT", "GRU_WARTOSC_AKT");
                             calc(q, "CLC_POWIERZCHNIA", [](const Dataset& d) -> QVariant {
                                 return AreaText(d.value(QStringLiteral("GRU_POWIERZCHNIA")), text(d, "JMP_SKROT"));
                             });
                         });
}

}  // namespace

QString AmountOrBlank(const QVariant& amount)
{
    // Null is tested before the conversion to grosze. Zero gives the same empty text as a missing
    // amount.
    if (amount.isNull() || ToGrosze(amount) == 0)
        return {};
    return MoneyText(amount);
}

QString AreaText(const QVariant& area, const QString& unit)
{
    if (area.isNull())
        return {};
    // The outer trim drops the blank left over when there is no unit: 12.5 with " ha " gives
    // "12,50 ha", with an empty unit "12,50". Unlike a zero amount, a zero area is printed.
    return (formatNumberValue(area, QStringLiteral("0.00")) + u' ' + unit.trimmed()).trimmed();
}

TprtKsInw::TprtKsInw(const QString& caption, const TInventoryRegister& reg, const QString& order,
                     const QString& templateFile, const std::function<void(Dataset*)>& calculated)
{
    setWindowTitle(caption);
    // The select comes without an order; the line break keeps its last word apart from ORDER BY.
    qryMain->setSql(QString::fromUtf8(reg.select) + QStringLiteral("\nORDER BY ") + order);
    calculated(qryMain);
    LoadTemplate(templateFile);
    btnShowPreview->setEnabled(false);
    btnDrukuj->setEnabled(false);
}

void TprtKsInw::CountRows()
{
    bool any = false;
    // The flag is set only after the data has been prepared, so a failure before that leaves both
    // buttons off.
    RunGuarded([this, &any] {
        PrepareData();
        any = qryMain->rowCount() > 0;
    });
    qryMain->close();
    btnShowPreview->setEnabled(any);
    btnDrukuj->setEnabled(any);
}

void TprtKsInw::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, such as restoring a minimised window, and do
    // not count again.
    if (!event->spontaneous())
        CountRows();
    TbcPrintDlg::showEvent(event);
}

void RegisterInventoryPrints()
{
    // These names must equal the printWindow values in InventoryBooks.
    RegisterPrintForm(QStringLiteral("TprtKsInwWyposazenie"), wyposazenie);
    RegisterPrintForm(QStringLiteral("TprtKsInwObBud"), obiektyBudowlane);
    RegisterPrintForm(QStringLiteral("TprtKsInwGrunty"), grunty);
}

}  // namespace olvex
