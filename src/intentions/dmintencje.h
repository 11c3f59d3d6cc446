#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

namespace olvex {

class Dataset;

// The intentions register's data: the editable query over intencje with the orderer's
// names and the names of the planned and the actual priest joined for display. A new
// intention is entered today, numbered within this year, said today at 00:00 by the first
// active priest; of the two celebrants (a parish priest, a visiting one) at most one is set.
class TdmfKIntencji : public QObject {
    Q_OBJECT
public:
    explicit TdmfKIntencji(QObject* owner = nullptr);

    Dataset* qryIntencje;
    // The query reads one intention (parameter "int_id") instead of the whole book: for the
    // windows that open a single intention (the Mass calendar).
    void LimitToOneIntention(const QVariant& id);

    static const QString NominativeName;  // "Intencja"
    static const QString GenitiveName;    // "Intencji"

    // The FROM clause of the register and its lists: the intention with its orderer, the
    // planned priest ("p"), the priest who said the Mass ("f") and the church ("k").
    static const QStringList& FromClause();
    // The name of whoever said the Mass: the parish priest if one is set, else the visitor.
    static QString Celebrant(const QString& parishPriest, const QString& visitor);
    // "nr 3 serii 12" for an intention of a series, empty otherwise.
    static QString SeriesText(const QVariant& number, const QVariant& series);
};

}  // namespace olvex
