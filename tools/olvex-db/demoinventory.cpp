/*
 * Fills the inventory book and the book of offerings, two separate jobs that each stop at once
 * when their main table has rows. The inventory goes in order: land, buildings, equipment types if
 * the dictionary is empty, then the items, which take their types from the dictionary as it stands
 * by then. Values are derived from the running id by remainders with differing factors, so a run
 * on the same day over the same data gives the same rows. After each table its generator is set to
 * the last id used.
 */
#include "demoinventory.h"

#include <QDate>
#include <QHash>
#include <QVariant>

#include "core/db/connection.h"
#include "core/text/persontext.h"
#include "sqlbatch.h"

namespace olvex::dbtools {

namespace {

// Gives money and areas as text with two decimals and a point, whatever the locale: 42.5 becomes
// "42.50". Passing text keeps binary rounding noise out of the stored value.
QString amount(double value)
{
    return QString::number(value, 'f', 2);
}

// Returns the first column of a query, in the order of its rows. The result is empty when the
// query finds nothing, so callers test it before taking a remainder by its size.
QVariantList column(db::Connection& c, const QString& sql)
{
    QVariantList values;
    for (const QVariantList& row : c.selectRows(sql))
        values << row.value(0);
    return values;
}

struct Type {
    int group;  // of the starter groups: 1 furniture, 2 liturgical, 3 vestments, 4 office, 5 sound
    const char* name;
    const char* code;
};
// The position in this table plus one becomes tpw_id when the types are written, so reordering the
// entries changes the ids in a new demo.
const Type kTypes[] = {
    {1, "Krzesło", "KRZ"},           {1, "Ława kościelna", "ŁAW"},       {1, "Stół", "STÓŁ"},
    {1, "Szafa", "SZAFA"},            {1, "Biurko", "BIURKO"},            {1, "Klęcznik", "KLĘCZ"},
    {2, "Kielich", "KIEL"},           {2, "Monstrancja", "MONSTR"},       {2, "Lichtarz", "LICHT"},
    {2, "Kadzielnica", "KADZ"},       {2, "Krzyż procesyjny", "KRZYŻ"},   {2, "Feretron", "FERET"},
    {3, "Ornat", "ORNAT"},            {3, "Kapa", "KAPA"},                {3, "Alba", "ALBA"},
    {3, "Stuła", "STUŁA"},            {4, "Komputer", "KOMP"},            {4, "Drukarka", "DRUK"},
    {4, "Kserokopiarka", "KSERO"},    {4, "Telefon", "TEL"},              {5, "Mikrofon", "MIKR"},
    {5, "Wzmacniacz", "WZM"},         {5, "Kolumna głośnikowa", "KOL"},   {5, "Mikser audio", "MIKSER"},
};
const char* const kPlaces[] = {"zakrystia", "kościół, nawa główna", "kancelaria parafialna", "plebania",
                               "dom parafialny, sala", "kaplica cmentarna", "magazyn", "chór"};
const char* const kModels[] = {"", "Classic", "Premium", "T-200", "Lux", "", "Standard", "Pro"};

}  // namespace

void fillDemoInventory(db::Connection& c, int scale)
{
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM wyposazenie")).toInt() > 0)
        return;
    const QDate today = QDate::currentDate();
    const int first = today.year() - 19;

    // Land: the church plot, the cemetery, the parsonage garden and fields let out.
    struct Plot {
        const char* name;
        int kind, unit, tenure;
        double area, value;
        const char* number;
    };
    // A value of 0 means that no value is known; both value columns are then NULL. The order of
    // the numbers follows the fields of Plot: kind, unit, tenure, area, value.
    const Plot plots[] = {
        {"Działka kościelna", 6, 2, 1, 42.5, 350000, "112/3"},    {"Cmentarz parafialny", 7, 3, 1, 1.85, 0, "208"},
        {"Ogród plebanii", 4, 2, 1, 18.2, 90000, "112/4"},       {"Pole za cmentarzem", 1, 3, 3, 3.4, 68000, "310/1"},
        {"Łąka nad rzeką", 2, 3, 1, 2.15, 21500, "311"},        {"Las parafialny", 5, 3, 1, 6.7, 134000, "402/2"},
        {"Parking przykościelny", 6, 1, 2, 1250, 0, "112/5"},    {"Nieużytek przy drodze", 8, 2, 4, 7.5, 3000, "515"},
    };
    SqlBatch land(c, QStringLiteral("grunty"),
                  QStringLiteral("gru_id gru_rok gru_lp gru_dt_wpisu gru_rgr_id gru_powierzchnia gru_jmp_id gru_nazwa "
                                 "gru_miejscowosc gru_nr_dzialki gru_nr_ks_wieczystej gru_sad_rejestrowy "
                                 "gru_wartosc_pocz gru_wartosc_akt gru_fwn_id")
                      .split(QLatin1Char(' ')));
    int id = 0;
    for (const Plot& p : plots) {
        ++id;
        // The opening value is 60 % of the present one, so 350000 gives 210000.00. A value of 0
        // stays exactly 0, which the test below relies on.
        const double initial = p.value * 0.6;
        // The id doubles as the number in the year and as the day of February, so the list may
        // hold at most 28 plots before the date becomes invalid.
        land.add({id, first, id, QDate(first, 2, id), p.kind, amount(p.area), p.unit, QString::fromUtf8(p.name),
                  QStringLiteral("Zwierzyniec"), QString::fromUtf8(p.number), QStringLiteral("ZA1Z/000%1234/5").arg(id),
                  QStringLiteral("Sąd Rejonowy w Zamościu"), initial ? QVariant(amount(initial)) : QVariant(),
                  p.value ? QVariant(amount(p.value)) : QVariant(), p.tenure});
    }
    land.flush();
    c.execute(QStringLiteral("SET GENERATOR g_grunty TO %1").arg(id));

    struct Building {
        const char* name;
        int function, opened, state;
        double value;
        bool monument;
    };
    const Building buildings[] = {
        {"Kościół pw. św. Jana Nepomucena", 1, 1742, 2, 4500000, true},
        {"Kaplica cmentarna", 2, 1886, 3, 350000, true},
        {"Plebania", 3, 1912, 2, 900000, false},
        {"Dom parafialny", 4, 1998, 1, 1200000, false},
        {"Dzwonnica", 5, 1760, 5, 280000, true},
        {"Budynek gospodarczy", 6, 1975, 4, 60000, false},
        {"Garaż", 7, 2004, 2, 45000, false},
    };
    SqlBatch built(c, QStringLiteral("obiekty_budowlane"),
                   QStringLiteral("bud_id bud_rok bud_lp bud_dt_wpisu bud_nazwa bud_miejscowosc bud_fob_id "
                                  "bud_rok_oddania bud_fwn_id bud_wartosc_akt bud_watosc_pocz bud_f_zabytek bud_stn_id")
                       .split(QLatin1Char(' ')));
    // The same counter serves each table in turn and has to start again for the buildings.
    id = 0;
    for (const Building& b : buildings) {
        ++id;
        // As with the land, the id is also the day of the month, here March. The opening value is
        // 80 % of the present one: 4500000 gives 3600000.00.
        built.add({id, first, id, QDate(first, 3, id), QString::fromUtf8(b.name), QStringLiteral("Zwierzyniec"),
                   b.function, b.opened, 1, amount(b.value), amount(b.value * 0.8), b.monument ? 1 : 0, b.state});
    }
    built.flush();
    c.execute(QStringLiteral("SET GENERATOR g_obiekty_budowlane TO %1").arg(id));

    // Equipment types (when the dictionary has none) and the items.
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM typy_wyposazenia")).toInt() == 0) {
        SqlBatch types(c, QStringLiteral("typy_wyposazenia"),
                       QStringLiteral("tpw_id tpw_nazwa tpw_kod tpw_gtw_id tpw_f_aktualny").split(QLatin1Char(' ')));
        int t = 0;
        for (const Type& type : kTypes) {
            ++t;
            types.add({t, QString::fromUtf8(type.name), QString::fromUtf8(type.code), type.group, 1});
        }
        types.flush();
        c.execute(QStringLiteral("SET GENERATOR g_typy_wyposazenia TO %1").arg(t));
    }
    struct Known {
        int id;
        QString code;
    };
    // Read back even when the types were written just above, so that the items use real ids and
    // codes whether the dictionary came from here or was there before.
    std::vector<Known> known;
    for (const QVariantList& row : c.selectRows(QStringLiteral("SELECT tpw_id, tpw_kod FROM typy_wyposazenia ORDER BY tpw_id")))
        known.push_back({row[0].toInt(), row[1].toString()});
    if (known.empty())
        return;
    const QVariantList states = column(c, QStringLiteral("SELECT stn_id FROM stany_obiektu ORDER BY stn_lp"));
    SqlBatch items(c, QStringLiteral("wyposazenie"),
                   QStringLiteral("wps_id wps_rok wps_lp wps_dt_wpisu wps_tpw_id wps_nazwa_wlasna wps_model "
                                  "wps_nr_seryjny wps_oznaczenie wps_liczebnosc_zest wps_wartosc_pocz wps_wartosc_akt "
                                  "wps_lokalizacja wps_dt_produkcji wps_nr_dok_nab wps_dt_nabycia wps_dt_eksploat "
                                  "wps_stn_id wps_f_zabytek wps_f_zlikwidowany wps_przycz_likw")
                       .split(QLatin1Char(' ')));
    const int count = 5 * scale;
    QHash<int, int> numbers;
    for (id = 1; id <= count; ++id) {
        // Spreads the items evenly over twenty years without passing the current one. With 500
        // items, ids 1 to 25 fall in the first year and id 26 in the second, as 25 * 20 / 500 = 1.
        // Because ids rise with the years, the numbers in each year rise with them too.
        const int year = first + (id - 1) * 20 / count;
        const int number = ++numbers[year];
        // An offset of at most 359 days keeps the date inside its year, so it agrees with wps_rok
        // and with the year in the mark.
        const QDate entered = QDate(year, 1, 1).addDays((id * 37) % 360);
        // With the 24 starter types, a step of 7 reaches all of them, as 7 and 24 share no factor:
        // ids 1, 2, 3, 4 take places 7, 14, 21, 4.
        const Known& type = known[static_cast<size_t>((id * 7) % static_cast<int>(known.size()))];
        // One id in nine is a set of 2 to 11 pieces: id 9 gives 11, id 18 gives 10.
        const int pieces = id % 9 == 0 ? 2 + id % 10 : 1;
        const double initial = 50.0 * (1 + (id * 13) % 80);
        // Only items of the first ten years can be disposed of. Such an item keeps its opening
        // value but has a present value of 0 and a reason; the others keep 50 to 90 % of the
        // opening value.
        const bool disposed = year < first + 10 && id % 17 == 0;
        // Bought up to 39 days before the entry and made one to three years before that, so the
        // dates of an item stay in a plausible order.
        const QDate bought = entered.addDays(-(id % 40));
        items.add({id, year, number, entered, type.id, id % 5 == 0 ? QVariant(QStringLiteral("Egzemplarz %1").arg(id)) : QVariant(),
                   QString::fromUtf8(kModels[id % std::size(kModels)]), QStringLiteral("SN-%1").arg(100000 + id * 7),
                   text::InventoryMark(year, number, pieces, type.code), pieces, amount(initial),
                   amount(disposed ? 0 : initial * (0.5 + (id % 5) / 10.0)),
                   QString::fromUtf8(kPlaces[id % std::size(kPlaces)]), bought.addYears(-1 - id % 3),
                   QStringLiteral("FV/%1/%2").arg(year).arg(number), bought, entered,
                   states.isEmpty() ? QVariant() : states[id % states.size()], id % 31 == 0 ? 1 : 0, disposed ? 1 : 0,
                   disposed ? QVariant(QStringLiteral("zużycie")) : QVariant()});
    }
    items.flush();
    c.execute(QStringLiteral("SET GENERATOR g_wyposazenie TO %1").arg(count));
}

// Spreads the offerings evenly over each year and gives an offering at most one giver: a family, a
// person or an organisation. Without a current purpose nothing is written, since each row needs
// one.
void fillDemoOfferings(db::Connection& c, int scale)
{
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM ofiary")).toInt() > 0)
        return;
    const QVariantList purposes =
        column(c, QStringLiteral("SELECT cof_id FROM cele_ofiar WHERE cof_f_aktualny = 1 ORDER BY cof_lp"));
    if (purposes.isEmpty())
        return;
    const QVariantList families = column(c, QStringLiteral("SELECT FIRST 3000 r_id FROM rodziny ORDER BY r_id"));
    const QVariantList persons = column(c, QStringLiteral("SELECT FIRST 3000 o_id FROM osoby ORDER BY o_id"));
    const QVariantList organisations = column(c, QStringLiteral("SELECT org_id FROM organizacje ORDER BY org_id"));
    const int amounts[] = {20, 50, 50, 100, 100, 100, 150, 200, 300, 500, 1000};
    SqlBatch rows(c, QStringLiteral("ofiary"),
                  QStringLiteral("ofr_id ofr_dt ofr_cof_id ofr_r_id ofr_o_id ofr_org_id ofr_wartosc ofr_uwagi")
                      .split(QLatin1Char(' ')));
    const QDate today = QDate::currentDate();
    const int perYear = 20 * scale;
    int id = 0;
    for (int year = today.year() - 19; year <= today.year(); ++year) {
        // The current year ends today: its offerings are packed into the days gone by, so none is
        // dated in the future.
        const int days = year == today.year() ? today.dayOfYear() : QDate(year, 1, 1).daysInYear();
        for (int i = 0; i < perYear; ++i) {
            ++id;
            // Widened to 64 bits before multiplying. Since i stays below perYear, the offset stays
            // below days.
            const QDate day = QDate(year, 1, 1).addDays(static_cast<qint64>(i) * days / perYear);
            // Half by families, a third by persons, a few by organisations, the rest anonymous.
            QVariant family, person, organisation;
            // The remainders 0 to 9 go to families, 10 to 15 to persons and 16 to an organisation;
            // 17 to 19 stay anonymous. An empty list passes its share on to the next test: without
            // families, remainder 4 falls to a person.
            const int who = id % 20;
            if (who < 10 && !families.isEmpty())
                family = families[(id * 31) % families.size()];
            else if (who < 16 && !persons.isEmpty())
                person = persons[(id * 17) % persons.size()];
            else if (who < 17 && !organisations.isEmpty())
                organisation = organisations[id % organisations.size()];
            // One offering in seven has an odd half: id 7 takes 200 and becomes "200.50".
            const double value = amounts[id % std::size(amounts)] + (id % 7 == 0 ? 0.5 : 0);
            rows.add({id, day, purposes[id % purposes.size()], family, person, organisation, amount(value),
                      id % 50 == 0 ? QVariant(QStringLiteral("Ofiara złożona w kancelarii")) : QVariant()});
        }
    }
    rows.flush();
    c.execute(QStringLiteral("SET GENERATOR g_ofiary TO %1").arg(id));
}

}  // namespace olvex::dbtools
