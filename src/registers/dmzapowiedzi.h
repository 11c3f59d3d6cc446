#pragma once
#include <QDate>
#include <QObject>
#include <QStringList>
#include <array>
#include <functional>

namespace olvex {

class Dataset;

// The dates a new banns entry proposes: the three announcements on the Sunday that ends the
// week of the given day (that day itself when it is a Sunday) and the next two Sundays, and
// the wedding on the Sunday after them.
std::array<QDate, 4> ProposedBannsDates(const QDate& day);

// The banns register's data: the editable query over zapowiedzi with the groom ("y") and the
// bride ("a"), their parishes ("py", "pa") and civil statuses ("scy", "sca") as kept in the
// entry, and the office of the civil permission. A new entry is given its key, today as the
// entry date, that year and its next number, the proposed announcement and wedding dates and
// "not announced"; a year other than the stored one takes its next number.
class TdmfKZapowiedzi : public QObject {
    Q_OBJECT
public:
    explicit TdmfKZapowiedzi(QObject* owner = nullptr);

    Dataset* qryZap;
    // The day a new entry is made.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    static const QString NominativeName;  // "pozycja Księgi Zapowiedzi"
    static const QString GenitiveName;    // "pozycji Księgi Zapowiedzi"

    // The FROM clause of the register and its prints.
    static const QStringList& FromClause();
};

}  // namespace olvex
