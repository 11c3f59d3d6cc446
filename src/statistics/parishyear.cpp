#include "statistics/parishyear.h"

#include <stdexcept>

#include "core/db/connection.h"
#include "core/text/formats.h"

namespace olvex {

using namespace Qt::StringLiterals;

namespace {

// "date is on or after the n-th birthday of someone born on birth" (a birthday on 29
// February falls on 28 February in other years).
QString reached(const char* date, const char* birth, int years)
{
    return QStringLiteral("%1 >= DATEADD(%2 YEAR TO %3)").arg(QLatin1String(date)).arg(years).arg(QLatin1String(birth));
}
QString before(const char* date, const char* birth, int years)
{
    return QStringLiteral("%1 < DATEADD(%2 YEAR TO %3)").arg(QLatin1String(date)).arg(years).arg(QLatin1String(birth));
}
QString sumIf(const QString& condition)
{
    return QStringLiteral("SUM(IIF(%1, 1, 0))").arg(condition);
}

// A figure of a source: the column of its value and, when it can lack data, of the count of
// entries that lacked it.
struct TFigureSpec {
    const char* key;
    const char* label;
    const char* counts;
    int valueColumn;
    int lackingColumn = -1;
    TStatKind kind = TStatKind::Count;
};

// One select over a register for one year (parameters d0, d1: its first and last day;
// rok: the year), one row of columns, and the figures read from it.
struct TStatSource {
    const char* section;
    QString sql;
    std::vector<TFigureSpec> figures;
    // 0: the select is run for each year. Otherwise it is run once with the previous
    // year's parameters too (p0, p1, prok) and gives that many columns for the year, then
    // the same for the previous year.
    int yearColumns = 0;
};

// The year of an entry: by the date of the sacrament; an entry without it, by the year of
// its number in the book.
QString inYear(const char* date, const char* bookYear)
{
    return QStringLiteral("((%1 BETWEEN :d0 AND :d1) OR (%1 IS NULL AND %2 = :rok))")
        .arg(QLatin1String(date), QLatin1String(bookYear));
}

// Alive on the day: not dead by then; a person marked dead without a date of death is
// counted as lacking (it cannot be told whether the person was alive).
const char* kAliveOn = "(o.o_zm_data IS NULL OR o.o_zm_data > :d1) AND (o.o_zyje IS DISTINCT FROM 0 OR o.o_zm_data IS NOT NULL)"
                       " AND (o.o_data_ur IS NULL OR o.o_data_ur <= :d1)";
const char* kDeadUndated = "o.o_zyje = 0 AND o.o_zm_data IS NULL";

const std::vector<TStatSource>& Sources()
{
    static const std::vector<TStatSource> sources = [] {
        std::vector<TStatSource> s;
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

        s.push_back({"Pierwsze Komunie",
                     QStringList{QStringLiteral("SELECT COUNT(*) FROM pierwsze_komunie"),
                                 QStringLiteral("WHERE pkm_f_przyjal = 1 AND ") + inYear("pkm_dt", "pkm_rok")}
                         .join(u'\n'),
                     {{"pierwsze_komunie", "Pierwsze Komunie",
                       "Wpisy Księgi Pierwszych Komunii oznaczone „przyjął” z datą Komunii w roku (bez daty: według roku "
                       "wpisu).",
                       0}}});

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
        const QString catholicZ = QStringLiteral("(%1)").arg(CatholicReligionCondition(QStringLiteral("wz")));
        const QString otherM = QStringLiteral("(wm.wyz_id IS NOT NULL AND NOT %1)").arg(catholicM);
        const QString otherZ = QStringLiteral("(wz.wyz_id IS NOT NULL AND NOT %1)").arg(catholicZ);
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

        s.push_back({"Zgony",
                     QStringLiteral("SELECT COUNT(*) FROM zgony WHERE CAST(zgn_pogrzeb_dt AS DATE) BETWEEN :d0 AND :d1"),
                     {{"pogrzeby", "Pogrzeby", "Wpisy Księgi Zmarłych z datą pogrzebu w roku.", 0}}});

        s.push_back({"Zapowiedzi",
                     QStringLiteral("SELECT COUNT(*) FROM zapowiedzi WHERE zap_dt_zap1 BETWEEN :d0 AND :d1"),
                     {{"zapowiedzi", "Zapowiedzi", "Wpisy Księgi Zapowiedzi z datą pierwszej zapowiedzi w roku.", 0}}});

        // A group counts in every year it was active in, with each of its participants.
        const QString activeGroup = QStringLiteral("g.gk_dt_zal <= :d1 AND (g.gk_dt_rozw IS NULL OR g.gk_dt_rozw >= :d0)");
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
        // One pass over the card index for both years' ends (:d1 and :p1), grouped by
        // family (the key as a value, so that the rows are sorted rather than walked along
        // the family index); the families moved to the archive (few) are taken away after.
        {
            QStringList inner{QStringLiteral("o.o_r_id + 0 AS f"), sumIf(QString::fromLatin1(kDeadUndated)) + QStringLiteral(" AS u")};
            QStringList outer;
            for (const char* end : {"d1", "p1"}) {
                const QString e = QString::fromLatin1(end);
                const QString alive = QString::fromLatin1(kAliveOn).replace(QLatin1String(":d1"), QLatin1Char(':') + e);
                inner << sumIf(alive) + QStringLiteral(" AS n_") + e
                      << sumIf(alive + QStringLiteral(" AND o.o_plec = 'M'")) + QStringLiteral(" AS m_") + e
                      << sumIf(alive + QStringLiteral(" AND o.o_plec = 'K'")) + QStringLiteral(" AS k_") + e;
                outer << QStringLiteral("SUM(n_%1), SUM(u), SUM(m_%1), SUM(k_%1), SUM(n_%1 - m_%1 - k_%1)").arg(e)
                      << QStringLiteral("SUM(IIF(f IS NOT NULL AND n_%1 > 0, 1, 0)) - (SELECT COUNT(*) FROM rodziny r WHERE "
                                        "r.r_f_archiwum <> 0 AND EXISTS (SELECT 1 FROM osoby o WHERE o.o_r_id = r.r_id "
                                        "AND o.o_w_parafii = 1 AND %2))")
                               .arg(e, alive);
            }
            s.push_back({"Parafia na koniec roku",
                         QStringLiteral("SELECT %1\nFROM (SELECT %2\n  FROM osoby o WHERE o.o_w_parafii = 1 GROUP BY 1)")
                             .arg(outer.join(QStringLiteral(",\n  ")), inner.join(QStringLiteral(",\n    "))),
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
                         6});
        }
        return s;
    }();
    return sources;
}

QVariantMap yearParams(int year)
{
    return {{QStringLiteral("d0"), QDate(year, 1, 1)},
            {QStringLiteral("d1"), QDate(year, 12, 31)},
            {QStringLiteral("rok"), year}};
}

}  // namespace

const TStatFigure& TParishYear::figure(const QString& key) const
{
    for (const TStatFigure& f : figures)
        if (f.key == key)
            return f;
    throw std::out_of_range("no figure " + key.toStdString());
}

const QStringList& CatholicReligionNames()
{
    static const QStringList names{QStringLiteral("rzymskokatolickie"), QStringLiteral("greckokatolickie"),
                                   QString::fromUtf8("ormiańskokatolickie")};
    return names;
}

QString CatholicReligionCondition(const QString& alias)
{
    QStringList quoted;
    for (const QString& name : CatholicReligionNames())
        quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
    return QStringLiteral("LOWER(TRIM(%1.wyz_nazwa)) IN (%2)").arg(alias, quoted.join(QStringLiteral(", ")));
}

TParishYear ComputeParishYear(db::Connection& connection, int year)
{
    TParishYear result;
    result.year = year;
    for (const TStatSource& source : Sources()) {
        QVariantList now, before;
        if (source.yearColumns > 0) {
            QVariantMap params = yearParams(year);
            params.insert(QStringLiteral("p0"), QDate(year - 1, 1, 1));
            params.insert(QStringLiteral("p1"), QDate(year - 1, 12, 31));
            params.insert(QStringLiteral("prok"), year - 1);
            now = connection.selectRows(source.sql, params).value(0);
            before = now.mid(source.yearColumns);
        } else {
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

int DefaultStatisticsYear(const QDate& today)
{
    return today.year() - 1;
}

QString FigureText(qint64 value, TStatKind kind, bool signedChange)
{
    QString text = kind == TStatKind::Money ? formatNumber(static_cast<double>(value) / 100.0, QStringLiteral(",0.00"))
                                            : formatNumber(static_cast<double>(value), QStringLiteral(",0"));
    // The thousands separator of the Polish form is a no-break space; prints and exports
    // show an ordinary one.
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    if (signedChange && value > 0)
        text.prepend(QLatin1Char('+'));
    return text;
}

}  // namespace olvex
