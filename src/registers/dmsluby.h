#pragma once
#include <QObject>
#include <QStringList>

namespace olvex {

class Dataset;

// The marriage register's data: the editable query over sluby with the names of the
// spouses and witnesses, the priest and the church joined for display. A new entry is
// given its key, today's date, that year, the next number of the year, the three document
// flags cleared and the default priest and church.
class TdmfKZaslubionych : public QObject {
    Q_OBJECT
public:
    explicit TdmfKZaslubionych(QObject* owner = nullptr);

    Dataset* qrySluby;

    static const QString NominativeName;  // "Pozycja Księgi Zaślubionych"
    static const QString GenitiveName;    // "Pozycji Księgi Zaślubionych"
};

}  // namespace olvex
