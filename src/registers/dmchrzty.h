#pragma once
#include <QObject>
#include <QStringList>

namespace olvex {

class Dataset;

// The baptism register's data: the editable query over chrzty with the names of the
// persons, the place, the minister and the birth-certificate office joined for display.
// A new entry is given its key, today's date, that year, the next number of the year and
// the default minister and place; a year other than the stored one takes its next number.
class TdmfKOchrzczonych : public QObject {
    Q_OBJECT
public:
    explicit TdmfKOchrzczonych(QObject* owner = nullptr);

    Dataset* qryChrzty;


    static const QString NominativeName;  // "Pozycja Księgi Ochrzczonych"
    static const QString GenitiveName;    // "Pozycji Księgi Ochrzczonych"

    // The FROM clause of the register and its yearbook: the entry with the baptised
    // ("os"), the place, the minister, the parents ("ojciec", "matka"), the godparents
    // ("och", "mch") and the birth-certificate office.
    static const QStringList& FromClause();
};

}  // namespace olvex
