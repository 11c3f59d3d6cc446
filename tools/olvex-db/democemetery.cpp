#include "democemetery.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <map>
#include <vector>

#include "core/db/connection.h"
#include "sqlbatch.h"

namespace olvex::dbtools {

namespace {

struct Dice {
    quint32 state;
    int roll(int n) { return int((state = state * 1664525u + 1013904223u) >> 8) % qMax(1, n); }
};

const char* const kOldSurnames[] = {"Nowak", "Kowalski", "Wiśniewski", "Dudek", "Mazur", "Krawczyk", "Wójcik",
                                    "Kaczmarek", "Zając", "Król", "Pawlak", "Michalski", "Sikora", "Baran"};
const char* const kOldNames[] = {"Jan", "Józef", "Stanisław", "Maria", "Anna", "Katarzyna", "Franciszek", "Helena",
                                 "Władysław", "Zofia", "Antoni", "Jadwiga"};

// Kinds of the starter dictionary: 1 single, 2 double, 3 family, 4 urn, 5 tomb.
struct Kind {
    int id, places;
};
Kind kindFor(int roll100)
{
    if (roll100 < 40)
        return {1, 1};
    if (roll100 < 78)
        return {2, 2};
    if (roll100 < 90)
        return {3, 4};
    if (roll100 < 96)
        return {4, 2};
    return {5, 6};
}

// A quarter: six rows of eight graves.
constexpr int kNumbers = 8;
constexpr int kPerQuarter = 6 * kNumbers;

class Cemetery {
public:
    Cemetery(db::Connection& c, int cemeteryId)
        : m_c(c),
          m_cemetery(cemeteryId),
          m_graves(c, QStringLiteral("groby"),
                   QStringLiteral("grb_id grb_mpz_id grb_kwatera grb_rzad grb_numer grb_rgb_id grb_miejsc grb_stan "
                                  "grb_dysp_o_id")
                       .split(u' ')),
          m_fees(c, QStringLiteral("oplaty_za_groby"),
                 QStringLiteral("ozg_id ozg_grb_id ozg_od ozg_do ozg_kwota ozg_dt_wplaty ozg_rok ozg_nr ozg_wplacajacy_o_id")
                     .split(u' ')),
          m_burials(c, QStringLiteral("pochowani"),
                    QStringLiteral("pch_id pch_grb_id pch_zgn_id pch_nazwisko pch_imiona pch_dt_ur pch_dt_zgonu "
                                   "pch_dt_pochowania")
                        .split(u' '))
    {
        m_graveId = lastId("g_groby");
        m_feeId = lastId("g_oplaty_za_groby");
        m_burialId = lastId("g_pochowani");
    }

    struct Grave {
        int id, places, used;
        QVariant holder;
    };

    // The next place: quarter A, B, … of ten rows of twelve.
    Grave& newGrave(Kind kind, int state, const QVariant& holder)
    {
        ++m_place;
        const int quarter = m_place / kPerQuarter, row = m_place % kPerQuarter / kNumbers + 1,
                  number = m_place % kNumbers + 1;
        QString name = QString(QChar(u'A' + quarter % 26));
        if (quarter >= 26)
            name += QString::number(quarter / 26);
        m_graves.add({++m_graveId, m_cemetery, name, row, number, kind.id, kind.places, state, holder});
        m_all.push_back({m_graveId, kind.places, 0, holder});
        return m_all.back();
    }

    // Fees of twenty years from the first day on; each period after the first is renewed
    // with the chance given (in percent), the last one may have expired.
    void fees(const Grave& g, QDate from, int renewChance, Dice& dice)
    {
        const QDate today = QDate::currentDate();
        for (bool first = true; first || (from <= today && dice.roll(100) < renewChance); first = false) {
            const QDate paid = first ? from : from.addDays(-dice.roll(60));
            const QDate last = from.addYears(20).addDays(-1);
            const int year = paid.year();
            m_feeRows.push_back({++m_feeId, g.id, from, last, QStringLiteral("%1.00").arg(200 + 50 * dice.roll(13)), paid,
                                 year, ++m_receipts[year], g.holder});
            from = last.addDays(1);
        }
    }

    // Fees of twenty years each whose last one ends on lastDay, back to the burial.
    void feesEnding(const Grave& g, const QDate& lastDay, const QDate& buried, Dice& dice)
    {
        std::vector<QDate> starts;
        for (QDate from = lastDay.addDays(1).addYears(-20); starts.empty() || from >= buried.addYears(-1);
             from = from.addYears(-20))
            starts.insert(starts.begin(), from);
        for (const QDate& from : starts) {
            const QDate paid = from.addDays(-dice.roll(60));
            m_feeRows.push_back({++m_feeId, g.id, from, from.addYears(20).addDays(-1),
                                 QStringLiteral("%1.00").arg(200 + 50 * dice.roll(13)), paid, paid.year(),
                                 ++m_receipts[paid.year()], g.holder});
        }
    }

    void bury(Grave& g, const QVariant& death, const QString& surname, const QString& names, const QVariant& born,
              const QDate& died, const QDate& buried)
    {
        ++g.used;
        m_burialRows.push_back({++m_burialId, g.id, death, surname.isEmpty() ? QVariant() : QVariant(surname),
                                names.isEmpty() ? QVariant() : QVariant(names), born, died, buried});
    }

    void finish()
    {
        // The graves first: a batch is sent when full, and a fee or burial needs its grave.
        m_graves.flush();
        for (const QVariantList& row : m_feeRows)
            m_fees.add(row);
        m_fees.flush();
        for (const QVariantList& row : m_burialRows)
            m_burials.add(row);
        m_burials.flush();
        m_c.execute(QStringLiteral("SET GENERATOR g_groby TO %1").arg(m_graveId));
        m_c.execute(QStringLiteral("SET GENERATOR g_oplaty_za_groby TO %1").arg(m_feeId));
        m_c.execute(QStringLiteral("SET GENERATOR g_pochowani TO %1").arg(m_burialId));
    }

    std::vector<Grave> m_all;  // stable indexes: reserved up front

private:
    int lastId(const char* generator)
    {
        return m_c.selectValue(QStringLiteral("SELECT GEN_ID(%1, 0) FROM rdb$database").arg(QLatin1String(generator)))
            .toInt();
    }

    db::Connection& m_c;
    int m_cemetery;
    SqlBatch m_graves, m_fees, m_burials;
    std::vector<QVariantList> m_feeRows, m_burialRows;
    int m_graveId = 0, m_feeId = 0, m_burialId = 0, m_place = -1;
    std::map<int, int> m_receipts;
};

}  // namespace

void fillDemoCemetery(db::Connection& c, int scale)
{
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM groby")).toInt() > 0)
        return;
    const QVariant cemetery = c.selectValue(
        QStringLiteral("SELECT MIN(mpz_id) FROM miejsca_spocz_zm WHERE mpz_okreslenie = 'Cmentarz parafialny'"));
    if (cemetery.isNull())
        return;
    // The deaths buried there, in the order of their funerals, with a living relative of the
    // same family or surname to hold the grave.
    const QList<QVariantList> deaths = c.selectRows(QStringLiteral(
        "SELECT z.zgn_id, z.zgn_dt, z.zgn_pogrzeb_dt, o.o_nazwisko, o.o_data_ur,"
        " (SELECT MIN(k.o_id) FROM osoby k WHERE k.o_zyje = 1 AND k.o_id <> o.o_id"
        "   AND (k.o_r_id = o.o_r_id OR k.o_nazwisko = o.o_nazwisko))"
        " FROM zgony z JOIN osoby o ON z.zgn_o_id = o.o_id WHERE z.zgn_pogrzeb_mpz_id = :mpz"
        " ORDER BY z.zgn_pogrzeb_dt, z.zgn_id"),
        {{QStringLiteral("mpz"), cemetery}});
    // Older graves are held by a living adult of the parish.
    QVariantList adults;
    for (const QVariantList& r : c.selectRows(QStringLiteral("SELECT o_id FROM osoby WHERE o_zyje = 1 AND o_data_ur < :born"
                                                             " ORDER BY o_id"),
                                              {{QStringLiteral("born"), QDate::currentDate().addYears(-30)}}))
        adults << r.value(0);
    Dice dice{20270102u};
    auto anyAdult = [&]() { return adults.isEmpty() ? QVariant() : adults[dice.roll(int(adults.size()))]; };
    Cemetery yard(c, cemetery.toInt());
    const size_t expected = size_t(deaths.size()) + size_t(20 * scale) + 64;
    yard.m_all.reserve(expected * 2);
    const QDate today = QDate::currentDate();

    // Older graves first (the front quarters): burials from before the register, typed.
    const int older = 30 * scale + 20;
    const QDate yearEnd(today.year(), 12, 31);
    for (int i = 0; i < older; ++i) {
        const int roll = dice.roll(100);
        const QDate buried = QDate(1955, 1, 1).addDays(dice.roll(45 * 365));
        // The fee ends on a day of this year still to come, ended in the last years (some
        // such graves are to be closed, a few closed), or was renewed beyond this year.
        QDate lastDay;
        int state = 2;
        if (roll < 10) {
            lastDay = today.addDays(dice.roll(int(today.daysTo(yearEnd)) + 1));
        } else if (roll < 30) {
            lastDay = today.addDays(-1 - dice.roll(6 * 365));
            state = roll < 18 ? 3 : roll < 22 ? 4 : 2;
        } else {
            lastDay = QDate(today.year() + 1, 1, 1).addDays(dice.roll(19 * 365));
        }
        Cemetery::Grave& g = yard.newGrave(kindFor(dice.roll(100)), state, state == 4 ? QVariant() : anyAdult());
        const QString surname = QString::fromUtf8(kOldSurnames[dice.roll(std::size(kOldSurnames))]);
        yard.bury(g, QVariant(), surname, QString::fromUtf8(kOldNames[dice.roll(std::size(kOldNames))]),
                  QDate(1880, 1, 1).addDays(dice.roll(60 * 365)), buried.addDays(-3), buried);
        yard.feesEnding(g, lastDay, buried, dice);
    }

    // The register's deaths: a relative's grave with a free place when there is one.
    QHash<QString, size_t> familyGrave;
    for (const QVariantList& d : deaths) {
        const QString surname = d[3].toString();
        const QDate died = d[1].toDate();
        const QDate buried = d[2].toDateTime().date().isValid() ? d[2].toDateTime().date() : died;
        auto at = familyGrave.find(surname);
        if (at != familyGrave.end() && yard.m_all[*at].used < yard.m_all[*at].places && dice.roll(100) < 60) {
            yard.bury(yard.m_all[*at], d[0], {}, {}, QVariant(), died, buried);
            continue;
        }
        Cemetery::Grave& g = yard.newGrave(kindFor(dice.roll(100)), 2, d[5].isNull() ? anyAdult() : d[5]);
        yard.bury(g, d[0], {}, {}, QVariant(), died, buried);
        yard.fees(g, buried, 80, dice);
        familyGrave.insert(surname, yard.m_all.size() - 1);
    }

    // Free places and places reserved beside a spouse, some paid for in advance.
    const int rest = 2 * scale + 8;
    for (int i = 0; i < rest; ++i) {
        const bool reserved = dice.roll(3) == 0;
        Cemetery::Grave& g = yard.newGrave(kindFor(dice.roll(100)), reserved ? 1 : 0, reserved ? anyAdult() : QVariant());
        if (reserved)
            yard.fees(g, today.addDays(-dice.roll(15 * 365)), 0, dice);
    }
    yard.finish();
}

}  // namespace olvex::dbtools
