/*
 * Fills the accounting tables with twenty years of invented entries, up to the current year.
 * Organisations, books and years come first, because the entries use their ids. Then, year by
 * year, an opening balance is written for each book, the entries are added in a batch, and their
 * sum gives the closing balance, which opens the next year. Ids are counted in memory and the
 * generators are moved up afterwards. Amounts are whole grosze until they are written.
 */
#include "demoaccounting.h"

#include <QDate>
#include <QVariant>
#include <map>
#include <vector>

#include "core/db/connection.h"
#include "sqlbatch.h"

namespace olvex::dbtools {

namespace {

struct Organisation {
    const char* skrot;
    const char* nazwa;
    const char* miejscowosc;
};
const Organisation kOrganisations[] = {
    {"PGE", "PGE Obrót S.A.", "Kraków"},
    {"Caritas", "Caritas Archidiecezji Krakowskiej", "Kraków"},
    {"Kuria", "Kuria Metropolitalna w Krakowie", "Kraków"},
    {"Wodociągi", "Gminne Przedsiębiorstwo Wodociągowe", "Zawoja"},
    {"Dekarz Kos", "Zakład Dekarski Jan Kos", "Maków Podhalański"},
    {"Organmistrz", "Pracownia Organmistrzowska Stanisław Wilk", "Sucha Beskidzka"},
    {"Księgarnia", "Księgarnia Archidiecezjalna", "Kraków"},
    {"Bank", "Bank Spółdzielczy w Suchej Beskidzkiej", "Sucha Beskidzka"},
};

// Picked by remainder of the array's size, so texts can be added or removed without touching the
// code below.
const char* const kIncomes[] = {"Taca niedzielna", "Ofiary na kwiaty", "Ofiara kolędowa", "Ofiara za chrzest",
                                "Ofiara za ślub", "Dotacja na remont", "Zbiórka na misje", "Ofiary za intencje"};
const char* const kExpenses[] = {"Energia elektryczna", "Woda i ścieki", "Wynagrodzenie organisty", "Remont dachu",
                                 "Ogrzewanie", "Materiały liturgiczne", "Świece i kwiaty", "Ubezpieczenie budynków"};

// An amount in grosze as the exact decimal literal the NUMERIC column takes.
QString amount(qint64 grosze)
{
    // The sign is taken off first, because integer division would lose it: -5 gives 0 and 5,
    // written as "-0.05". The padding to two digits turns 1523400 into "15234.00".
    const char* sign = grosze < 0 ? "-" : "";
    const qint64 a = grosze < 0 ? -grosze : grosze;
    return QStringLiteral("%1%2.%3").arg(QLatin1String(sign)).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

void fillDemoAccounting(db::Connection& c, int scale)
{
    // A single existing entry stops the filling, so a second run adds nothing and books already in
    // use are left alone.
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM przychody_rozchody")).toInt() > 0)
        return;
    auto keys = [&](const char* sql) {
        std::vector<int> ids;
        for (const QVariantList& row : c.selectRows(QString::fromLatin1(sql)))
            ids.push_back(row[0].toInt());
        return ids;
    };
    const std::vector<int> orp = keys("SELECT orp_id FROM ogol_rodz_przychodow WHERE orp_f_aktualny = 1");
    const std::vector<int> orr = keys("SELECT orr_id FROM ogol_rodz_rozchodow WHERE orr_f_aktualny = 1");
    const std::vector<int> srp = keys("SELECT srp_id FROM szczeg_rodz_przychod WHERE srp_f_aktualny = 1");
    const std::vector<int> srr = keys("SELECT srr_id FROM szczeg_rodz_rozchod WHERE srr_f_aktualny = 1");
    // Entries need a general kind of income or expense. The two detailed lists may be empty; those
    // columns then stay null.
    if (orp.empty() || orr.empty())
        return;
    const std::vector<int> persons = keys("SELECT FIRST 2000 o_id FROM osoby ORDER BY o_id");

    // Organisations
    int orgId = c.selectValue(QStringLiteral("SELECT GEN_ID(g_organizacje, 0) FROM rdb$database")).toInt();
    std::vector<int> organisations;
    {
        const QVariant poland = c.selectValue(
            QStringLiteral("SELECT FIRST 1 pnstw_id FROM panstwa WHERE pnstw_f_aktualny = 1 ORDER BY pnstw_lp"));
        SqlBatch rows(c, QStringLiteral("organizacje"),
                      QStringLiteral("org_id org_skrot org_nazwa org_a_miejscowosc org_pnstw_id org_f_aktualny")
                          .split(QLatin1Char(' ')));
        for (const Organisation& o : kOrganisations) {
            organisations.push_back(++orgId);
            rows.add({orgId, QString::fromUtf8(o.skrot), QString::fromUtf8(o.nazwa), QString::fromUtf8(o.miejscowosc),
                      poland, 1});
        }
        rows.flush();
        // The ids above were counted from the generator's value without advancing it. Without this
        // step the next id drawn from it would repeat one of them.
        c.execute(QStringLiteral("SET GENERATOR g_organizacje TO %1").arg(orgId));
    }

    // Books and years
    const QString books[] = {QStringLiteral("Księga główna parafii"), QStringLiteral("Fundusz remontowy")};
    // COALESCE turns the NULL of an empty table into 0, so the first book then gets id 1.
    int bookId = c.selectValue(QStringLiteral("SELECT COALESCE(MAX(kpir_id), 0) FROM ksiegi_kpir")).toInt();
    std::vector<int> bookIds;
    for (const QString& name : books) {
        bookIds.push_back(++bookId);
        c.execute(QStringLiteral("INSERT INTO ksiegi_kpir (kpir_id, kpir_nazwa, kpir_f_aktualny) VALUES (:id, :n, 1)"),
                  {{QStringLiteral("id"), bookId}, {QStringLiteral("n"), name}});
    }
    c.execute(QStringLiteral("SET GENERATOR g_ksiegi_kpir TO %1").arg(bookId));
    const int thisYear = QDate::currentDate().year();
    // Both ends count: in 2026 the years run from 2007 to 2026, twenty in all.
    const int firstYear = thisYear - 19;
    for (int year = firstYear; year <= thisYear; ++year)
        c.execute(QStringLiteral("UPDATE OR INSERT INTO lata_sprawozdawcze (rok_id, rok_f_zamkniety) VALUES (:r, 0) "
                                 "MATCHING (rok_id)"),
                  {{QStringLiteral("r"), year}});

    // Entries, numbered per year across both books; the balances follow them.
    const int perYear = 60 * scale;
    int entryId = c.selectValue(QStringLiteral("SELECT GEN_ID(g_przychody_rozchody, 0) FROM rdb$database")).toInt();
    int bozId = c.selectValue(QStringLiteral("SELECT GEN_ID(g_bilanse_otw_zam_ksiag, 0) FROM rdb$database")).toInt();
    std::map<int, qint64> opening;  // per book: the opening balance of the year being filled
    opening[bookIds[0]] = 1523400;
    opening[bookIds[1]] = 250000;
    // One row of bilanse_otw_zam_ksiag, by its id, with the closing balance in grosze that it gets
    // at the end.
    struct BookYear {
        int id;
        qint64 closing;
    };
    std::vector<BookYear> toClose;
    // A fixed seed repeats the same sequence of draws on each run. Adding, removing or moving a
    // call of next() changes all values drawn after it.
    unsigned seed = 20261215;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Drops the low eight bits, which repeat quickly in this kind of generator, and keeps 24,
        // so results run from 0 to 16777215.
        return (seed >> 8) & 0xffffff;
    };
    for (int year = firstYear; year <= thisYear; ++year) {
        std::map<int, int> ids;
        for (int book : bookIds) {
            ids[book] = ++bozId;
            c.execute(QStringLiteral("INSERT INTO bilanse_otw_zam_ksiag (boz_id, boz_kpir_id, boz_rok_id, boz_bo, "
                                     "boz_bz, boz_f_rok_zamkniety) VALUES (:id, :k, :r, CAST(:bo AS NUMERIC(18,2)), "
                                     "NULL, 0)"),
                      {{QStringLiteral("id"), bozId},
                       {QStringLiteral("k"), book},
                       {QStringLiteral("r"), year},
                       {QStringLiteral("bo"), amount(opening[book])}});
        }
        std::map<int, qint64> turnover;
        SqlBatch rows(c, QStringLiteral("przychody_rozchody"),
                      QStringLiteral("plr_id plr_kpir_id plr_rok_id plr_lp plr_dt plr_dt_og plr_tresc plr_nr_dowodu "
                                     "plr_org_id plr_o_id plr_p_orp_id plr_p_srp_id plr_p_kwota plr_r_orr_id "
                                     "plr_r_srr_id plr_r_kwota")
                          .split(QLatin1Char(' ')));
        const QDate first(year, 1, 1);
        // The current year is filled only up to today, with the same number of entries packed into
        // fewer days.
        const int days = year == thisYear ? std::max(1, QDate::currentDate().dayOfYear()) : first.daysInYear();
        for (int i = 0; i < perYear; ++i) {
            ++entryId;
            // Five entries in six belong to the main book.
            const int book = (i % 6 == 5) ? bookIds[1] : bookIds[0];
            // Spreads the entries evenly and in date order. With 60 entries in 365 days the last
            // one, i = 59, falls 358 days after 1 January, on 25 December.
            const QDate operation = first.addDays(static_cast<qint64>(i) * days / perYear);
            // Entered up to three days after the operation, but not past 31 December, so the date
            // stays in the year the entry is booked in.
            const QDate entered = operation.addDays(std::min<qint64>(next() % 4, operation.daysTo(QDate(year, 12, 31))));
            const bool isIncome = next() % 100 < 58;
            // Incomes run from 10.00 to 1509.99 and expenses from 20.00 to 1219.99.
            const qint64 grosze = isIncome ? 1000 + next() % 150000 : 2000 + next() % 120000;
            QVariant org, person;
            // An entry has an organisation or a person, not both. With both lists filled, about a
            // quarter get each and half get neither.
            if (next() % 4 == 0 && !organisations.empty())
                org = organisations[next() % organisations.size()];
            else if (next() % 3 == 0 && !persons.empty())
                person = persons[next() % persons.size()];
            const QString text = QString::fromUtf8(isIncome ? kIncomes[next() % std::size(kIncomes)]
                                                            : kExpenses[next() % std::size(kExpenses)]);
            const QVariant document = next() % 3 == 0 ? QVariant() : QVariant(QStringLiteral("D/%1/%2").arg(i + 1).arg(year));
            // An empty list gives null and uses up no draw. The calls stand in braced lists, which
            // are evaluated left to right, so the order of draws is fixed.
            auto pick = [&](const std::vector<int>& from) { return from.empty() ? QVariant() : QVariant(from[next() % from.size()]); };
            if (isIncome)
                rows.add({entryId, book, year, i + 1, entered, operation, text, document, org, person, pick(orp), pick(srp),
                          amount(grosze), QVariant(), QVariant(), QVariant()});
            else
                rows.add({entryId, book, year, i + 1, entered, operation, text, document, org, person, QVariant(),
                          QVariant(), QVariant(), pick(orr), pick(srr), amount(grosze)});
            turnover[book] += isIncome ? grosze : -grosze;
        }
        rows.flush();
        for (int book : bookIds) {
            // A book without entries has no turnover yet; the map then supplies 0 and the balance
            // carries over unchanged.
            const qint64 closing = opening[book] + turnover[book];
            // The last two years stay open: in 2026 the years 2007 to 2024 are closed, 2025 and
            // 2026 are not.
            if (year <= thisYear - 2)
                toClose.push_back({ids[book], closing});
            opening[book] = closing;
        }
    }
    // Moved only after the last year, when entryId and bozId hold the highest ids used.
    c.execute(QStringLiteral("SET GENERATOR g_przychody_rozchody TO %1").arg(entryId));
    c.execute(QStringLiteral("SET GENERATOR g_bilanse_otw_zam_ksiag TO %1").arg(bozId));
    // The early years closed, with the closing balance their entries give.
    for (const BookYear& y : toClose)
        c.execute(QStringLiteral("UPDATE bilanse_otw_zam_ksiag SET boz_bz = CAST(:bz AS NUMERIC(18,2)), "
                                 "boz_f_rok_zamkniety = 1 WHERE boz_id = :id"),
                  {{QStringLiteral("bz"), amount(y.closing)}, {QStringLiteral("id"), y.id}});
}

}  // namespace olvex::dbtools
