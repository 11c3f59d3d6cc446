/*
 * Recomputes a running SHA-256 chain over the change journal and compares it with the stored
 * seals. The seals are loaded in order of time, and one Chain reads the journal forward from seal
 * to seal, so its count and hash are cumulative and must match at each stop. The first mismatch
 * ends the check with a problem text and no new seal. Otherwise, if asked to, the same chain reads
 * on to a moment that no other running transaction predates, and its state there becomes the next
 * seal.
 */
#include "journalcheck.h"

#include <QCryptographicHash>
#include <vector>

namespace olvex::dbtools {

namespace {

// This format goes into the row hashes, so changing it would make existing seals fail.
const QString kTime = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

struct Seal {
    // Exclusive: a row written exactly at this moment belongs to the next seal.
    QDateTime until;
    qint64 count = 0;
    QString hash;
};

// The chain over the journal's rows: seal after seal, the rows written up to its moment in
// the order of their keys.
class Chain {
public:
    explicit Chain(db::Connection& connection) : m_connection(connection) {}

    // Takes in the rows written from the last moment taken in up to until, in the order of
    // their keys (read in pages along the key's index).
    void readUntil(const QDateTime& until)
    {
        // Keys restart at 0 for each window, because a row of a later window may have a lower key
        // than one already taken in.
        qint64 lastId = 0;
        for (;;) {
            const QList<QVariantList> rows = m_connection.selectRows(
                // Values that fit come as text in the row (a blob is read on its own); longer
                // ones as blobs.
                QStringLiteral("SELECT dz_id, dz_czas, dz_uzytkownik, dz_stanowisko, dz_tabela, dz_klucz, dz_operacja, "
                               "IIF(OCTET_LENGTH(dz_wartosci) <= 8000, CAST(dz_wartosci AS VARCHAR(8000)), NULL), "
                               "IIF(OCTET_LENGTH(dz_wartosci) > 8000, dz_wartosci, NULL) FROM dziennik_zmian "
                               "WHERE dz_czas >= :since AND dz_czas < :until AND dz_id > :id ORDER BY dz_id ROWS 5000"),
                {{QStringLiteral("since"), m_since}, {QStringLiteral("until"), until}, {QStringLiteral("id"), lastId}});
            for (const QVariantList& row : rows) {
                QCryptographicHash hash(QCryptographicHash::Sha256);
                hash.addData(m_hash.toLatin1());
                for (int i = 0; i < 8; ++i) {
                    // The separator keeps column borders in the hash: without it, "ab" and "c"
                    // would hash like "a" and "bc".
                    hash.addData("\x1f");
                    // The eighth value comes from whichever of the last two selected columns is
                    // filled, the short text or the blob.
                    const QVariant& cell = i == 7 && row.at(7).isNull() ? row.at(8) : row.at(i);
                    if (!cell.isNull())
                        hash.addData((i == 1 ? cell.toDateTime().toString(kTime) : cell.toString()).toUtf8());
                }
                m_hash = QString::fromLatin1(hash.result().toHex());
                lastId = row.at(0).toLongLong();
                ++m_count;
            }
            // A short page is the last one; a journal window of exactly 5000 rows costs one more
            // query, which comes back empty.
            if (rows.size() < 5000)
                break;
        }
        m_since = until;
    }
    qint64 count() const { return m_count; }
    const QString& hash() const { return m_hash; }

private:
    db::Connection& m_connection;
    QString m_hash;
    qint64 m_count = 0;
    QDateTime m_since{QDate(1900, 1, 1), QTime(0, 0)};  // before every row
};

}  // namespace

JournalCheck CheckJournal(db::Connection& connection, bool seal)
{
    JournalCheck check;
    std::vector<Seal> seals;
    for (const QVariantList& row : connection.selectRows(QStringLiteral(
             "SELECT dp_do_czasu, dp_liczba, dp_skrot FROM dziennik_pieczecie ORDER BY dp_do_czasu, dp_id")))
        seals.push_back({row.at(0).toDateTime(), row.at(1).toLongLong(), row.at(2).toString().trimmed()});
    Chain chain(connection);
    for (const Seal& sealed : seals) {
        chain.readUntil(sealed.until);
        // The hash alone would reveal a difference, but the count lets the message tell missing or
        // added rows from altered ones.
        if (chain.count() != sealed.count || chain.hash() != sealed.hash) {
            check.rows = chain.count();
            check.problem = QStringLiteral("Dziennik zmian nie zgadza się z pieczęcią z %1: wtedy było w nim %2 wpisów, "
                                           "teraz jest ich %3%4. Wpisy dziennika zostały usunięte lub zmienione "
                                           "z pominięciem programu.")
                                .arg(sealed.until.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
                                .arg(sealed.count)
                                .arg(chain.count())
                                .arg(chain.count() == sealed.count ? QStringLiteral(" (o innej treści)") : QString());
            return check;
        }
        ++check.seals;
        check.hash = sealed.hash;
        check.sealedUntil = sealed.until;
    }
    check.rows = chain.count();
    if (!seal)
        return check;
    // Up to the start of the oldest transaction still running: its rows are not visible yet.
    const QList<QVariantList> now = connection.selectRows(QStringLiteral(
        "SELECT CURRENT_TIMESTAMP, (SELECT MIN(mon$timestamp) FROM mon$transactions "
        "WHERE mon$transaction_id <> CURRENT_TRANSACTION AND mon$state = 1) FROM rdb$database"));
    QDateTime until = now.at(0).at(0).toDateTime();
    // With the clock at 12:00 and another transaction running since 11:40, rows are sealed up to
    // 11:40 only.
    if (!now.at(0).at(1).isNull())
        until = std::min(until, now.at(0).at(1).toDateTime());
    // The new limit must lie after the last seal, as the chain has already read up to there and
    // cannot go back.
    if (check.sealedUntil.isValid() && until <= check.sealedUntil)
        return check;
    const qint64 before = chain.count();
    chain.readUntil(until);
    // No new rows means no new seal, except that the very first seal is written even for an empty
    // journal.
    if (chain.count() == before && !seals.empty())
        return check;
    connection.execute(QStringLiteral("INSERT INTO dziennik_pieczecie (dp_id, dp_czas, dp_do_czasu, dp_liczba, dp_skrot) "
                                      "VALUES (GEN_ID(g_dziennik_pieczecie, 1), CURRENT_TIMESTAMP, :until, :n, :h)"),
                       {{QStringLiteral("until"), until}, {QStringLiteral("n"), chain.count()},
                        {QStringLiteral("h"), chain.hash()}});
    check.newlySealed = chain.count() - before;
    check.rows = chain.count();
    check.hash = chain.hash();
    check.sealedUntil = until;
    ++check.seals;
    return check;
}

}  // namespace olvex::dbtools
