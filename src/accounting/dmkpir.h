#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>

#include "core/dataset/dataset.h"

namespace olvex {

namespace db {
class Connection;
}

// An identifier and a name: the book handed to the entries window.
struct TIdName {
    int Id = 0;
    QString Name;
};

// One book in one reporting year with its balances, as the entries window gets it.
struct TrRokSpr {
    int Rok = 0;
    qint64 BO = 0;  // grosze
    qint64 BZ = 0;  // grosze
    bool Zamkniety = false;
    TIdName Ksiega;
};

// The turnover of a book in a year, in grosze.
struct TObroty {
    qint64 Przychody = 0;
    qint64 Rozchody = 0;
    qint64 Saldo = 0;  // income - expenses (plus the opening balance for LiczBilansZamkniecia)
};

// The data of the accounting book: the books in their years (qryBilanse, every row) and
// the entries of one book in one year (qryPiR, by Ksiega and Rok). Each window that needs
// it makes its own instance.
class TdmfKPiR : public QObject {
    Q_OBJECT
public:
    explicit TdmfKPiR(QObject* parent = nullptr, db::Connection* connection = nullptr);

    Dataset* qryBilanse;
    Dataset* qryPiR;

    // The book and year of qryPiR, and the kind of the entry dialog last opened (1 income,
    // 2 expense).
    int Ksiega = 0;
    int Rok = 0;
    int RodzajPozycji = 1;
    void OpenEntries();

    static const QStringList& BalanceColumns();
    static const QStringList& EntryColumns();
    // The select of the entries of :kpir_id in :rok_id with the names of what they refer
    // to (the entries window and the detailed print).
    static QString EntriesSelect();

    TObroty LiczObroty(int rok, int ksiega) const;
    // The stored opening and closing balance (0 for a missing row or an empty value).
    std::pair<qint64, qint64> CzytajBilans(int rok, int ksiega) const;
    // The latest year before rok in which the book has a row; 0 when none.
    int PoprzedniRok(int rok, int ksiega) const;
    // LiczObroty with the balance increased by the stored opening balance.
    TObroty LiczBilansZamkniecia(int rok, int ksiega) const;

    // A book-year's row of qryBilanse as the entries window gets it.
    TrRokSpr RokSpr() const;

    void qryBilanseAfterInsert(Dataset& ds);
    void qryPiRAfterInsert(Dataset& ds);
    // The checks of an entry before it is written, in their order; a failure is shown and
    // the save abandoned.
    void qryPiRBeforePost(Dataset& ds);

private:
    db::Connection* m_connection;
};

}  // namespace olvex
