#pragma once
#include <QString>

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// The parish chronicle of a demo parish: a handful of events a year over the last twenty
// years (feasts, visits, works on the church), some with descriptions of several
// paragraphs. Nothing is added when the chronicle has events already.
void fillDemoChronicle(db::Connection& connection);

// The routes of the pastoral visit: every active street of the parish's localities on one
// route, a few streets to a route, and a locality without streets as a stretch of its own.
// Nothing is added when there are routes already.
void fillDemoRoutes(db::Connection& connection);

// A small tree of document templates in the folder (a few categories of OpenDocument
// text and PDF files), made only when the folder holds no subfolder yet, and the catalogue
// read from it when the catalogue is empty. Answers what was done, for the tool's output.
QString fillDemoTemplates(db::Connection& connection, const QString& folder);

}  // namespace olvex::dbtools
