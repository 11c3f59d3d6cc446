/*
 * Counts a parish's yearly figures from its registers, for one year and the year before it.
 * ComputeParishYear walks the table built by Sources: a source is either a select run once per
 * year with yearParams, or a function returning both years' columns from one pass. Its specs say
 * which columns become figures, so the order of columns in a select and the positions in its specs
 * must be changed together. Entries lacking a needed date, sex or religion are summed in a column
 * of their own. FigureText later turns the stored whole numbers into text.
 */
#include "statistics/parishyear.h"

#include <QSet>
#include <stdexcept>

#include "core/db/connection.h"
#include "core/db/statement.h"
#include "core/text/decimal.h"
#include "core/text/formats.h"

namespace olvex {

using namespace Qt::StringLiterals;

namespace {

// "date is on or after the n-th birthday of someone born on birth" (a birthday on 29
// February falls on 28 February in other years).
QString reached(const char* date, const char* birth, int years)
{
    // With 7 years this gives "ch.ch_data >= DATEADD(7 YEAR TO o.o_data_ur)". The arguments are
    // pasted in as SQL text, so they must be column names written in the code. If either date is
    // NULL the comparison is NULL, neither true nor false.
    return QStringLiteral("%1 >= DATEADD(%2 YEAR TO %3)").arg(QLatin1String(date)).arg(years).arg(QLatin1String(birth));
}
// The exact opposite of reached for the same n, so reached(1) AND before(7) makes a band without
// gap or overlap: someone born on 10 May 2016 is in it from 10 May 2017 to 9 May 2023.
QString before(const char* date, const char* birth, int years)
{
    return QStringLiteral("%1 < DATEADD(%2 YEAR TO %3)").arg(QLatin1String(date)).arg(years).arg(QLatin1String(birth));
}
// Counts the rows where the condition holds. A NULL condition takes the 0 branch, so an entry with
// a missing date falls in no age band and shows up only in the column that counts missing data.
// Over no rows at all SUM gives NULL, which ComputeParishYear reads as 0.
QString sumIf(const QString& condition)
{
    return QStringLiteral("SUM(IIF(%1, 1, 0))").arg(condition);
}

// A figure of a source: the column of its value and, when it can lack data, of the count of
// entries that lacked it.
struct TFigureSpec {
    // Plain ASCII, as it is read as Latin-1, while label and counts hold Polish letters and are
    // read as UTF-8. TParishYear::figure finds a figure by this key, so it must be unique across
    // all sources.
    const char* key;
    const char* label;
    const char* counts;
    // Position in the result row, from 0. It follows the order of the select's columns, or of the
    // counts that countParishioners returns.
    int valueColumn;
    // Position of the count of entries lacking the data; -1 means the figure cannot lack any.
    // Several figures may share one column, as the age bands of the baptisms all share column 1.
    int lackingColumn = -1;
    TStatKind kind = TStatKind::Count;
};

// Columns counted by the program for a year and the year before it at once: first the
// year's, then as many of the previous year's.
using TBothYearsCount = QVariantList (*)(db::Connection& connection, int year);

// One select over a register for one year (parameters d0, d1: its first and last day;
// rok: the year), one row of columns, and the figures read from it; or, with count set,
// the columns counted by the program (yearColumns of them for each year).
struct TStatSource {
    const char* section;
    // Left empty when count is set, as ComputeParishYear then never runs it.
    QString sql;
    std::vector<TFigureSpec> figures;
    // Tells where the previous year's columns begin in the list from count: with 6, positions 0 to
    // 5 are the year's and 6 to 11 the previous year's. Not used for a select.
    int yearColumns = 0;
    TBothYearsCount count = nullptr;
};

// The year of an entry: by the date of the sacrament; an entry without it, by the year of
// its number in the book.
QString inYear(const char* date, const char* bookYear)
{
    // The book year is looked at only when the date is NULL, so an entry dated 2023 but numbered
    // in the 2022 book counts once, in 2023. The outer brackets let the text be joined to other
    // conditions with AND.
    return QStringLiteral("((%1 BETWEEN :d0 AND :d1) OR (%1 IS NULL AND %2 = :rok))")
        .arg(QLatin1String(date), QLatin1String(bookYear));
}

// Per year's end: living, dead without a date, men, women, without sex, families.
constexpr int kParishionerColumns = 6;

// The parishioners at the ends of year and year - 1: a narrow select of the persons marked
// as parishioners, counted here (one pass; faster than the same sums by the server over the
// wide rows of the card index).
QVariantList countParishioners(db::Connection& connection, int year)
{
    // Families in the archive are left out of the family count, but their members still count as
    // parishioners. A NULL flag does not satisfy <> 0, so such a family is treated as not
    // archived.
    QSet<int> archived;
    for (const QVariantList& row : connection.selectRows(QStringLiteral("SELECT r_id FROM rodziny WHERE r_f_archiwum <> 0")))
        archived.insert(row.value(0).toInt());
    // Index 0 is the asked year and index 1 the year before, here and in counts and families. The
    // result list keeps that order, which ComputeParishYear relies on.
    const QDate ends[2] = {QDate(year, 12, 31), QDate(year - 1, 12, 31)};
    qint64 counts[2][kParishionerColumns] = {};
    // Sets, because a family with several living members must count once. They are kept per year,
    // as a family may have had its last living member die between the two dates.
    QSet<int> families[2];
    // The callback reads these columns by position, so their order here and the indexes 0 to 4
    // below must agree.
    db::Statement select(connection, QStringLiteral("SELECT o_r_id, o_plec, o_data_ur, o_zm_data, o_zyje FROM osoby WHERE o_w_parafii = 1"));
    select.fetch([&](const unsigned char* row) {
        const QVariant family = select.value(row, 0), sex = select.value(row, 1), born = select.value(row, 2),
                       died = select.value(row, 3), living = select.value(row, 4);
        // Dead by the flag but with no date of death: nothing tells in which year the person died,
        // so both years count them as lacking data. AliveAt is false for them, which keeps them
        // out of the living.
        const bool undated = died.isNull() && !living.isNull() && living.toInt() == 0;
        const QString s = sex.toString();
        for (int y = 0; y < 2; ++y) {
            if (undated)
                ++counts[y][1];
            if (!AliveAt(ends[y], born, died, living))
                continue;
            ++counts[y][0];
            // Column 2 is men, 3 women, 4 an empty or other sex. The three always add up to column
            // 0, the living.
            ++counts[y][s == QLatin1String("M") ? 2 : s == QLatin1String("K") ? 3 : 4];
            if (!family.isNull() && !archived.contains(family.toInt()))
                families[y].insert(family.toInt());
        }
    });
    QVariantList columns;
    for (int y = 0; y < 2; ++y) {
        // Filled after the fetch, when the sets are complete. The two years' six counts are then
        // laid end to end, twelve values in all.
        counts[y][5] = families[y].size();
        for (qint64 c : counts[y])
            columns << c;
    }
    return columns;
}

const std::vector<TStatSource>& Sources()
{
    // Built on the first call and kept for the life of the program. The texts hold named
    // parameters and no year, so the same table serves any year.
    static const std::vector<TStatSource> sources = [] {
        std::vector<TStatSource> s;
        // The test for NULL is needed beside NOT IN, since NULL NOT IN (...) is itself NULL and
        // would leave persons without a sex uncounted.
        const QString sexLacking = QStringLiteral("o.o_plec IS NULL OR o.o_plec NOT IN ('M', 'K')");

        // Baptisms by the age of the baptised on the day of the baptism.
        s.push_back({"Chrzty",
                     QStringList{QStringLiteral("SELECT COUNT(*),"),
                                 sumIf(QStringLiteral("o.o_data_ur IS NULL OR ch.ch_data IS NULL")) + u","_s,
                                 sumIf(before("ch.ch_data", "o.o_data_ur", 1)) + u","_s,
                                 sumIf(reached("ch.ch_data", "o.o_data_ur", 1) + u" AND "_s +
                                       before("ch.ch_data", "o.o_data_ur", 7)) + u","_s,
                                 sumIf(reached("ch.ch_data", "o.o_data_ur", 7) + u" AND "_s +
                                       before("ch.ch_data", "o.o_data_ur", 18)) + u","_s,
                                 sumIf(reached("ch.ch_data", "o.o_data_ur", 18)) + u","_s,
                                 sumIf(QStringLiteral("o.o_plec = 'M'")) + u","_s,
                                 sumIf(QStringLiteral("o.o_plec = 'K'")) + u","_s,
                                 sumIf(sexLacking),
                                 QStringLiteral("FROM chrzty ch JOIN osoby o ON o.o_id = ch.ch_o_id"),
                                 QStringLiteral("WHERE ") + inYear("ch.ch_data", "ch.ch_rok")}
                         .join(u'\n'),
                     {{"chrzty", "Chrzty ogółem",
                       "Wpisy Księgi Ochrzczonych z datą chrztu w roku (wpis bez daty chrztu: według roku wpisu).", 0},
                      {"chrzty_do_1_roku", "— do 1 roku", "Ochrzczeni przed pierwszymi urodzinami.", 2, 1},
                      {"chrzty_1_7_lat", "— od 1 do 7 lat",
                       "Ochrzczeni od dnia pierwszych do dnia przed siódmymi urodzinami.", 3, 1},
                      {"chrzty_7_18_lat", "— od 7 do 18 lat",
                       "Ochrzczeni od dnia siódmych do dnia przed osiemnastymi urodzinami.", 4, 1},
                      {"chrzty_dorosli", "— dorośli (18 lat i więcej)", "Ochrzczeni od dnia osiemnastych urodzin.", 5, 1},
                      {"chrzty_chlopcy", "— mężczyźni", "Ochrzczeni z płcią „M” w kartotece osób.", 6, 8},
                      {"chrzty_dziewczeta", "— kobiety", "Ochrzczone z płcią „K” w kartotece osób.", 7, 8}}});

        // One column and no count of missing data, because the figure has no bands. Entries not
        // marked as received are left out of the total itself.
        s.push_back({"Pierwsze Komunie",
                     QStringList{QStringLiteral("SELECT COUNT(*) FROM pierwsze_komunie"),
                                 QStringLiteral("WHERE pkm_f_przyjal = 1 AND ") + inYear("pkm_dt", "pkm_rok")}
                         .join(u'\n'),
                     {{"pierwsze_komunie", "Pierwsze Komunie",
                       "Wpisy Księgi Pierwszych Komunii oznaczone „przyjął” z datą Komunii w roku (bez daty: według roku "
                       "wpisu).",
                       0}}});

        // Unlike the baptisms there is no fallback to the book year: an entry without a date of
        // confirmation is in no year. Every row selected therefore has that date, and only the
        // date of birth can be missing for the bands.
        s.push_back({"Bierzmowania",
                     QStringList{QStringLiteral("SELECT COUNT(*),"), sumIf(QStringLiteral("o.o_data_ur IS NULL")) + u","_s,
                                 sumIf(before("b.bie_dt", "o.o_data_ur", 18)) + u","_s,
                                 sumIf(reached("b.bie_dt", "o.o_data_ur", 18)),
                                 QStringLiteral("FROM bierzmowania b JOIN osoby o ON o.o_id = b.bie_o_id"),
                                 QStringLiteral("WHERE b.bie_dt BETWEEN :d0 AND :d1")}
                         .join(u'\n'),
                     {{"bierzmowania", "Bierzmowania ogółem", "Wpisy Księgi Bierzmowanych z datą bierzmowania w roku.", 0},
                      {"bierzmowania_mlodziez", "— młodzież (do 18 lat)", "Bierzmowani przed osiemnastymi urodzinami.", 2, 1},
                      {"bierzmowania_dorosli", "— dorośli", "Bierzmowani od dnia osiemnastych urodzin.", 3, 1}}});

        // Marriages by the religion of the spouses (the persons' "Wyznanie"); a spouse
        // recorded as not baptised makes a marriage with a spouse not baptised.
        const QString catholicM = QStringLiteral("(%1)").arg(CatholicReligionCondition(QStringLiteral("wm")));
        // The aliases wm and wz must match the two joins to wyznania in the select below, for the
        // husband and the wife.
        const QString catholicZ = QStringLiteral("(%1)").arg(CatholicReligionCondition(QStringLiteral("wz")));
        // A religion that is known and is not a Catholic one. A spouse without a religion is
        // neither Catholic nor other, and puts the marriage in column 1, the lacking data.
        const QString otherM = QStringLiteral("(wm.wyz_id IS NOT NULL AND NOT %1)").arg(catholicM);
        const QString otherZ = QStringLiteral("(wz.wyz_id IS NOT NULL AND NOT %1)").arg(catholicZ);
        // The joins to wyznania are LEFT so that a marriage of spouses without a religion stays in
        // the total. IS DISTINCT FROM 0 treats an empty baptism mark as baptised: a Catholic wife
        // and a husband of another religion with no mark make a mixed marriage, and with the mark
        // 0 a marriage with a spouse not baptised.
        s.push_back(
            {"Śluby",
             QStringList{QStringLiteral("SELECT COUNT(*),"),
                         sumIf(QStringLiteral("wm.wyz_id IS NULL OR wz.wyz_id IS NULL")) + u","_s,
                         sumIf(catholicM + u" AND "_s + catholicZ) + u","_s,
                         sumIf(QStringLiteral("(%1 AND %2 AND m.o_chrzest_jest IS DISTINCT FROM 0) OR "
                                              "(%3 AND %4 AND z.o_chrzest_jest IS DISTINCT FROM 0)")
                                   .arg(catholicZ, otherM, catholicM, otherZ)) +
                             u","_s,
                         sumIf(QStringLiteral("(%1 AND m.o_chrzest_jest = 0) OR (%2 AND z.o_chrzest_jest = 0)")
                                   .arg(catholicZ, catholicM)),
                         QStringLiteral("FROM sluby s JOIN osoby m ON m.o_id = s.slb_maz_o_id "
                                        "JOIN osoby z ON z.o_id = s.slb_zona_o_id"),
                         QStringLiteral("LEFT JOIN wyznania wm ON wm.wyz_id = m.o_wyz_id "
                                        "LEFT JOIN wyznania wz ON wz.wyz_id = z.o_wyz_id"),
                         QStringLiteral("WHERE s.slb_data BETWEEN :d0 AND :d1")}
                 .join(u'\n'),
             {{"sluby", "Śluby ogółem", "Wpisy Księgi Zaślubionych z datą ślubu w roku.", 0},
              {"sluby_katolickie", "— oboje katolicy", "Oboje małżonkowie wyznania katolickiego.", 2, 1},
              {"sluby_mieszane", "— mieszane",
               "Jeden z małżonków katolik, drugi innego wyznania (nie oznaczony jako nieochrzczony).", 3, 1},
              {"sluby_nieochrzczony", "— ze stroną nieochrzczoną",
               "Jeden z małżonków katolik, drugi oznaczony w kartotece jako nieochrzczony.", 4, 1}}});

        // Bands by the age at death, each from one birthday to the day before the next limit: a
        // death on the 60th birthday is in 60–80. The funerals that follow use the same columns
        // but pick the year by the funeral, cast to DATE so that an hour on 31 December does not
        // put it past :d1.
        s.push_back({"Zgony",
                     QStringList{QStringLiteral("SELECT COUNT(*),"),
                                 sumIf(QStringLiteral("o.o_data_ur IS NULL OR z.zgn_dt IS NULL")) + u","_s,
                                 sumIf(before("z.zgn_dt", "o.o_data_ur", 18)) + u","_s,
                                 sumIf(reached("z.zgn_dt", "o.o_data_ur", 18) + u" AND "_s +
                                       before("z.zgn_dt", "o.o_data_ur", 60)) + u","_s,
                                 sumIf(reached("z.zgn_dt", "o.o_data_ur", 60) + u" AND "_s +
                                       before("z.zgn_dt", "o.o_data_ur", 80)) + u","_s,
                                 sumIf(reached("z.zgn_dt", "o.o_data_ur", 80)),
                                 QStringLiteral("FROM zgony z JOIN osoby o ON o.o_id = z.zgn_o_id"),
                                 QStringLiteral("WHERE ") + inYear("z.zgn_dt", "z.zgn_rok")}
                         .join(u'\n'),
                     {{"zgony", "Zgony ogółem",
                       "Wpisy Księgi Zmarłych z datą zgonu w roku (wpis bez daty zgonu: według roku wpisu).", 0},
                      {"zgony_do_18_lat", "— do 18 lat", "Zmarli przed osiemnastymi urodzinami.", 2, 1},
                      {"zgony_18_60_lat", "— od 18 do 60 lat", "Zmarli od osiemnastych do dnia przed sześćdziesiątymi urodzinami.", 3, 1},
                      {"zgony_60_80_lat", "— od 60 do 80 lat", "Zmarli od sześćdziesiątych do dnia przed osiemdziesiątymi urodzinami.", 4, 1},
                      {"zgony_od_80_lat", "— 80 lat i więcej", "Zmarli od dnia osiemdziesiątych urodzin.", 5, 1}}});

        // Funerals by the day of the funeral, banded by the age at death.
        s.push_back({"Zgony",
                     QStringList{QStringLiteral("SELECT COUNT(*),"),
                                 sumIf(QStringLiteral("o.o_data_ur IS NULL OR z.zgn_dt IS NULL")) + u","_s,
                                 sumIf(before("z.zgn_dt", "o.o_data_ur", 18)) + u","_s,
                                 sumIf(reached("z.zgn_dt", "o.o_data_ur", 18) + u" AND "_s + before("z.zgn_dt", "o.o_data_ur", 60)) + u","_s,
                                 sumIf(reached("z.zgn_dt", "o.o_data_ur", 60) + u" AND "_s + before("z.zgn_dt", "o.o_data_ur", 80)) + u","_s,
                                 sumIf(reached("z.zgn_dt", "o.o_data_ur", 80)),
                                 QStringLiteral("FROM zgony z JOIN osoby o ON o.o_id = z.zgn_o_id"),
                                 QStringLiteral("WHERE CAST(z.zgn_pogrzeb_dt AS DATE) BETWEEN :d0 AND :d1")}
                         .join(u'\n'),
                     {{"pogrzeby", "Pogrzeby", "Wpisy Księgi Zmarłych z datą pogrzebu w roku.", 0},
                      {"pogrzeby_do_18_lat", "— zmarłych do 18 lat", "Pogrzeby zmarłych przed osiemnastymi urodzinami.", 2, 1},
                      {"pogrzeby_18_60_lat", "— zmarłych od 18 do 60 lat", "Pogrzeby zmarłych od osiemnastych do dnia przed sześćdziesiątymi urodzinami.", 3, 1},
                      {"pogrzeby_60_80_lat", "— zmarłych od 60 do 80 lat", "Pogrzeby zmarłych od sześćdziesiątych do dnia przed osiemdziesiątymi urodzinami.", 4, 1},
                      {"pogrzeby_od_80_lat", "— zmarłych w wieku 80 lat i więcej", "Pogrzeby zmarłych od dnia osiemdziesiątych urodzin.", 5, 1}}});

        s.push_back({"Zapowiedzi",
                     QStringLiteral("SELECT COUNT(*) FROM zapowiedzi WHERE zap_dt_zap1 BETWEEN :d0 AND :d1"),
                     {{"zapowiedzi", "Zapowiedzi", "Wpisy Księgi Zapowiedzi z datą pierwszej zapowiedzi w roku.", 0}}});

        // A group counts in every year it was active in, with each of its participants.
        const QString activeGroup = QStringLiteral("g.gk_dt_zal <= :d1 AND (g.gk_dt_rozw IS NULL OR g.gk_dt_rozw >= :d0)");
        // Six separate subqueries over rdb$database, the server's table of one row, so that
        // unrelated counts come back as one row. A group founded in September 2021 and dissolved
        // in June 2023 counts in 2021, 2022 and 2023. DISTINCT counts a person enrolled in two
        // such groups once.
        s.push_back({"Katecheza",
                     QStringList{QStringLiteral("SELECT"),
                                 QStringLiteral("(SELECT COUNT(*) FROM grupy_katechetyczne g WHERE g.gk_rktch_id = 101 AND %1),")
                                     .arg(activeGroup),
                                 QStringLiteral("(SELECT COUNT(DISTINCT u.uogk_o_id) FROM grupy_katechetyczne g JOIN "
                                                "uczestnictwa_osob_gk u ON u.uogk_gk_id = g.gk_id WHERE g.gk_rktch_id = 101 AND %1),")
                                     .arg(activeGroup),
                                 QStringLiteral("(SELECT COUNT(*) FROM grupy_katechetyczne g WHERE g.gk_rktch_id = 100 AND %1),")
                                     .arg(activeGroup),
                                 QStringLiteral("(SELECT COUNT(DISTINCT u.uogk_o_id) FROM grupy_katechetyczne g JOIN "
                                                "uczestnictwa_osob_gk u ON u.uogk_gk_id = g.gk_id WHERE g.gk_rktch_id = 100 AND %1),")
                                     .arg(activeGroup),
                                 QStringLiteral("(SELECT COUNT(*) FROM katechezy_pslub WHERE COALESCE(ktps_dt_poczatku, ktps_dt) "
                                                "BETWEEN :d0 AND :d1),"),
                                 QStringLiteral("(SELECT COUNT(*) FROM katechezy_pslub WHERE ktps_f_ukonczono = 1 AND "
                                                "COALESCE(ktps_dt_poczatku, ktps_dt) BETWEEN :d0 AND :d1)"),
                                 QStringLiteral("FROM rdb$database")}
                         .join(u'\n'),
                     {{"grupy_ik", "Grupy przygotowania do I Komunii",
                       "Grupy założone do końca roku i nie rozwiązane przed jego początkiem.", 0},
                      {"uczestnicy_ik", "— ich uczestnicy", "Osoby zapisane do tych grup (każda raz).", 1},
                      {"grupy_bierzmowanie", "Grupy przygotowania do bierzmowania",
                       "Grupy założone do końca roku i nie rozwiązane przed jego początkiem.", 2},
                      {"uczestnicy_bierzmowanie", "— ich uczestnicy", "Osoby zapisane do tych grup (każda raz).", 3},
                      {"katechezy_przedslubne", "Katechezy przedślubne",
                       "Wpisy katechezy przedślubnej rozpoczęte w roku (bez daty początku: według daty wpisu).", 4},
                      {"katechezy_przedslubne_ukonczone", "— ukończone", "Z nich oznaczone jako ukończone.", 5}}});

        // The sum is multiplied by 100 and returned as whole grosze, so 1234.50 comes back as
        // 123450, the unit TStatKind::Money expects. COALESCE makes a year without offerings 0.
        // The -1 in the spec of the offerings is there to reach the kind that follows it.
        s.push_back({"Intencje i ofiary",
                     QStringList{QStringLiteral("SELECT"),
                                 QStringLiteral("(SELECT COUNT(*) FROM intencje WHERE int_dt BETWEEN :d0 AND :d1),"),
                                 QStringLiteral("(SELECT CAST(COALESCE(SUM(ofr_wartosc), 0) * 100 AS BIGINT) FROM ofiary "
                                                "WHERE ofr_dt BETWEEN :d0 AND :d1)"),
                                 QStringLiteral("FROM rdb$database")}
                         .join(u'\n'),
                     {{"intencje", "Intencje przyjęte", "Wpisy Księgi Intencji z datą przyjęcia w roku.", 0},
                      {"ofiary", "Ofiary (suma, zł)", "Suma ofiar Księgi Ofiarodawców z datą w roku.", 1, -1,
                       TStatKind::Money}}});

        // The card index keeps the parishioner flag and families as they are now; the state at
        // the year's end is read through the dates of birth and death.
        // The card index keeps the parishioner flag and families as they are now; the state
        // at each year's end is read from the dates of birth and death, in one pass over
        // the parishioners for both years (countParishioners).
        s.push_back({"Parafia na koniec roku",
                     QString(),
                     {{"parafianie", "Parafianie żyjący",
                       "Osoby oznaczone „w parafii”, urodzone do końca roku i nie zmarłe do jego końca (osoba oznaczona "
                       "jako zmarła bez daty zgonu: brak danych).",
                       0, 1},
                      {"parafianie_mezczyzni", "— mężczyźni", "Z nich z płcią „M”.", 2, 4},
                      {"parafianie_kobiety", "— kobiety", "Z nich z płcią „K”.", 3, 4},
                      {"rodziny", "Rodziny",
                       "Rodziny nie przeniesione do archiwum, w których na koniec roku żyła co najmniej jedna osoba "
                       "oznaczona „w parafii”.",
                       5}},
                     kParishionerColumns, countParishioners});
        return s;
    }();
    return sources;
}

QVariantMap yearParams(int year)
{
    // One map serves all the selects, though those that pick entries by date alone do not mention
    // rok. Both days belong to the year, as BETWEEN includes its ends.
    return {{QStringLiteral("d0"), QDate(year, 1, 1)},
            {QStringLiteral("d1"), QDate(year, 12, 31)},
            {QStringLiteral("rok"), year}};
}

}  // namespace

const TStatFigure& TParishYear::figure(const QString& key) const
{
    // A plain search in the order of the figures; the first match wins. The reference points into
    // this object's vector, so it must not outlive the object or a change of the vector.
    for (const TStatFigure& f : figures)
        if (f.key == key)
            return f;
    throw std::out_of_range("no figure " + key.toStdString());
}

const QStringList& CatholicReligionNames()
{
    // Written in lower case, because CatholicReligionCondition lowers the column before comparing;
    // a name with a capital letter would never match. They go into the SQL between apostrophes
    // without escaping, so a name must not contain one.
    static const QStringList names{QStringLiteral("rzymskokatolickie"), QStringLiteral("greckokatolickie"),
                                   QString::fromUtf8("ormiańskokatolickie")};
    return names;
}

QString CatholicReligionCondition(const QString& alias)
{
    QStringList quoted;
    for (const QString& name : CatholicReligionNames())
        quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
    // For the alias wm this gives LOWER(TRIM(wm.wyz_nazwa)) IN ('rzymskokatolickie', ...), so
    // capitals and outer spaces in the dictionary do not matter. The alias is pasted in as it is
    // and must name a wyznania row in the caller's select.
    return QStringLiteral("LOWER(TRIM(%1.wyz_nazwa)) IN (%2)").arg(alias, quoted.join(QStringLiteral(", ")));
}

TParishYear ComputeParishYear(db::Connection& connection, int year)
{
    TParishYear result;
    result.year = year;
    // The figures come out in the order of the sources and, within a source, of its specs. The
    // funerals carry the section "Zgony" too and follow the deaths directly, so the section stays
    // together.
    for (const TStatSource& source : Sources()) {
        QVariantList now, before;
        if (source.count) {
            now = source.count(connection, year);
            // For parishioners now keeps all twelve values, but its specs read only positions 0 to
            // 5; mid(6) moves the previous year's six to the same positions. Both branches can
            // then be read by the same specs.
            before = now.mid(source.yearColumns);
        } else {
            // A select that returned no row gives an empty list here, and reading any column of it
            // below gives 0 instead of failing.
            now = connection.selectRows(source.sql, yearParams(year)).value(0);
            before = connection.selectRows(source.sql, yearParams(year - 1)).value(0);
        }
        for (const TFigureSpec& spec : source.figures) {
            TStatFigure f;
            f.key = QString::fromLatin1(spec.key);
            f.section = QString::fromUtf8(source.section);
            f.label = QString::fromUtf8(spec.label);
            f.counts = QString::fromUtf8(spec.counts);
            f.kind = spec.kind;
            f.value = now.value(spec.valueColumn).toLongLong();
            f.previous = before.value(spec.valueColumn).toLongLong();
            // Kept apart from lacking, so that a figure that could lack data but lacks none this
            // year can be told from one that never can.
            f.canLack = spec.lackingColumn >= 0;
            if (f.canLack) {
                f.lacking = now.value(spec.lackingColumn).toLongLong();
                f.previousLacking = before.value(spec.lackingColumn).toLongLong();
            }
            result.figures.push_back(std::move(f));
        }
    }
    return result;
}

bool AliveAt(const QDate& day, const QVariant& born, const QVariant& died, const QVariant& living)
{
    // A date of death outweighs the living flag: a person who died on 5 January 2024 was alive on
    // 31 December 2023, though marked dead today. The comparison is strict, so someone who died on
    // the day itself is not alive at its end.
    if (!died.isNull())
        return died.toDate() > day && (born.isNull() || born.toDate() <= day);
    // An empty flag is taken as living; only an explicit 0 marks the person dead.
    const bool markedDead = !living.isNull() && living.toInt() == 0;
    return !markedDead && (born.isNull() || born.toDate() <= day);
}

int DefaultStatisticsYear(const QDate& today)
{
    // On 31 December 2024 this is still 2023, since the current year counts as complete only once
    // it is over.
    return today.year() - 1;
}

QString FigureText(qint64 value, TStatKind kind, bool signedChange)
{
    // Money arrives in grosze, so 123450 becomes "1 234,50", while a count of 1234 becomes "1
    // 234".
    QString text = kind == TStatKind::Money ? formatDecimal(Decimal::fromGrosze(value), QStringLiteral(",0.00"))
                                            : formatNumber(static_cast<double>(value), QStringLiteral(",0"));
    // The thousands separator of the Polish form is a no-break space; prints and exports
    // show an ordinary one.
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    // A negative change already has its minus from the formatting, and a change of zero stays a
    // bare "0".
    if (signedChange && value > 0)
        text.prepend(QLatin1Char('+'));
    return text;
}

}  // namespace olvex
