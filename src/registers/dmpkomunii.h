#pragma once
#include <QObject>
#include <QVariant>

#include "dict/places.h"

namespace olvex {

class Dataset;

// The First Communion register's data: the editable query over pierwsze_komunie with the
// child, the baptism parish ("pch"), the priest and the school. A new entry is given its
// key, today as the entry date, that year and its next number, the first active priest
// and school, and all three flags clear; a year other than the stored one takes its next
// number, as in the other registers. A save of a child marked as having received the First
// Communion without its date is refused with a message.
class TdmfKPKomunii : public QObject {
    Q_OBJECT
public:
    explicit TdmfKPKomunii(QObject* owner = nullptr);

    Dataset* qryKPK;
    // The user's own parish, read when the module is created (Id 0: none recorded).
    TrParafia Parafia;

    // Whether the baptism certificate concerns the child: not when the child was baptised
    // in the user's own parish (both known and equal).
    bool CertificateApplies(const QVariant& baptismParishKey) const;

    static const QString NominativeName;  // "Pozycja Księgi Pierwszych Komunii"
    static const QString GenitiveName;    // "Pozycji Księgi Pierwszych Komunii"
    static const QString NoDateMessage;

private:
    void DataModuleCreate();
};

}  // namespace olvex
