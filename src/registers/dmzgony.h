#pragma once
#include <QObject>
#include <QStringList>

namespace olvex {

class Dataset;

// The death register's data: the editable query over zgony with the deceased's names, the
// resting place, the minister and the death-certificate office joined for display. A new
// entry is given its key, today as the date of death, that year and the next number of
// the year; the minister and the resting place start empty.
class TdmfKZmarlych : public QObject {
    Q_OBJECT
public:
    explicit TdmfKZmarlych(QObject* owner = nullptr);

    Dataset* qryZgony;

    static const QString NominativeName;  // "Pozycja Księgi Zmarłych"
    static const QString GenitiveName;    // "Pozycji Księgi Zmarłych"
};

}  // namespace olvex
