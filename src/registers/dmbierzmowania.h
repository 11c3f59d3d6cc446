#pragma once
#include <QObject>
#include <QStringList>

namespace olvex {

class Dataset;

// The confirmation register's data: the editable query over bierzmowania with the confirmed
// person ("b") and the parish of the baptism ("pch"), shown for checking, and the witness
// ("s"). A new entry is given its key, today as the entry date, that year and its next
// number, and an empty confirmation date that must be entered before it is saved.
class TdmfKBierzmowanych : public QObject {
    Q_OBJECT
public:
    explicit TdmfKBierzmowanych(QObject* owner = nullptr);

    Dataset* qryBie;

    static const QString NominativeName;  // "pozycja Księgi Bierzmowanych"
    static const QString GenitiveName;    // "pozycji Księgi Berzmowanych"
};

}  // namespace olvex
