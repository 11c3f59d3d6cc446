#pragma once
#include <QDate>
#include <QString>
#include <vector>

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// A baptism of the demo parish: a child of a demo family, with its number in the year.
struct DemoBaptism {
    int year = 0;
    int number = 0;
    QDate date;
    int child = 0;
    int father = 0;
    int mother = 0;
    int godfather = 0;
    int godmother = 0;
    QString birthActNumber;
    QDate birthActDate;
};

// Families and persons of a demo parish of about 1,000 × scale persons in its localities:
// couples with their children, older households, a few archived families. The children
// born in the last twenty years are baptised in the parish, 5 to 15 × scale a year, fewer
// in later years (at scale 100: 20,000 baptisms, 500 in the current year); they are
// returned for the register. Nothing is added, and nothing returned, when the card index
// has persons already or the parish has no locality.
std::vector<DemoBaptism> fillDemoPeople(db::Connection& connection, int scale);

}  // namespace olvex::dbtools
