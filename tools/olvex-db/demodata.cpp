#include "demodata.h"

#include "core/db/connection.h"
#include "democertificates.h"
#include "demochronicle.h"
#include "demoduplicates.h"
#include "demopastoral.h"
#include "demoaccounting.h"
#include "democatechesis.h"
#include "democemetery.h"
#include "demointentions.h"
#include "demoinventory.h"
#include "demomarginnotes.h"
#include "demopeople.h"
#include "demoplaces.h"
#include "demoregisters.h"
#include "demostatistics.h"
#include "demoprivacy.h"

namespace olvex::dbtools {

bool fillDemoData(db::Connection& connection, int scale)
{
    // The demo parish comes whole or not at all: a run broken off (killed, the disk full)
    // leaves nothing behind, so that the next run starts afresh and the rows never stand
    // without their generators.
    if (connection.selectValue(QStringLiteral("SELECT COUNT(*) FROM osoby")).toInt() > 0)
        return false;
    connection.inOneTransaction([&] {
        // A second user, so that the first-start state is over and the login can be tried.
        connection.execute(QStringLiteral(
            "UPDATE OR INSERT INTO app_users (au_id, au_login, au_pw, au_first_name, au_last_name, au_active, "
            "au_administrator, au_note, au_business_role) VALUES (2, 'SEKRETARKA', :pw, 'Anna', 'Nowak', 1, 0, "
            "NULL, 'Sekretarka biura parafialnego') MATCHING (au_id)"),
            {{QStringLiteral("pw"), QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709")}});
        connection.execute(QStringLiteral("SET GENERATOR g_app_users TO 2"));
        fillDemoPlaces(connection);
        fillDemoBaptisms(connection, fillDemoPeople(connection, scale));
        fillDemoPastoralRegisters(connection);
        fillDemoMarriages(connection);
        fillDemoMarginNotes(connection, scale);
        fillDemoDeaths(connection, scale);
        fillDemoCemetery(connection, scale);
        fillDemoIntentions(connection, scale);
        fillDemoChronicle(connection);
        fillDemoRoutes(connection);
        // The accounting brings the organisations that some offerings name.
        fillDemoAccounting(connection, scale);
        fillDemoInventory(connection, scale);
        fillDemoOfferings(connection, scale);
        fillDemoCatechesis(connection, scale);
        fillDemoSundayCounts(connection);
        fillDemoCertificates(connection);
        fillDemoDataRequests(connection);
        // Last, so that every list above is made of the parish's own persons.
        fillDemoDuplicates(connection);
    });
    return true;
}

}  // namespace olvex::dbtools
