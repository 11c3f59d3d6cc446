/*
 * Makes the inventory's list windows, prints and donor forms available by name.
 */
#include "inventory/inventoryforms.h"

#include "forms/childforms.h"
#include "inventory/inventoryprints.h"
#include "inventory/kinwentarz.h"
#include "inventory/ofiary.h"

namespace olvex {

void RegisterInventoryForms()
{
    // The factories keep references to the books, which stay valid because InventoryBooks returns
    // a static vector.
    for (const TInventoryBook& book : InventoryBooks())
        RegisterChildForm(QString::fromLatin1(book.window),
                          [&book](const QVariant&) -> QWidget* { return new TKInwentarz(book); });
    RegisterInventoryPrints();
    RegisterDonorForms();
}

}  // namespace olvex
