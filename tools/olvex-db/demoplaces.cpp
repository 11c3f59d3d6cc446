/*
 * Seeds the tables of parishes, localities, streets, registry offices and post offices from
 * constant arrays. Each entry goes the same way: count the rows that have its natural key, skip it
 * when one is found, otherwise bind its fields and insert it with a key from the table's
 * generator. A locality is settled before its streets, because each street row stores the
 * locality's key. A row that is found is not updated, so a changed constant reaches only databases
 * that lack that row.
 */
#include "demoplaces.h"

#include <QStringList>
#include <QVariantMap>

#include "core/db/connection.h"

namespace olvex::dbtools {

namespace {

// The literal must end in a zero, because fromUtf16 without a length reads up to it. The arrays
// can therefore hold bare pointers, and a QString is built only when a value is bound.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

struct Parish {
    const char16_t* wezwanie;
    const char16_t* miejscowosc;
    const char16_t* dekanat;
    const char16_t* diecezja;
    const char16_t* adres;
    const char16_t* proboszcz;
    // Bound as an integer flag. Only the first entry has 1; keep it that way when adding parishes.
    int nasza;
    // The Gniezno entry has 0, so the demo data also holds a parish that is not current.
    int aktualny;
};

// The demo parish first: it is the one marked as ours.
const Parish kParishes[] = {
    {u"św. Jana Chrzciciela", u"Lipnica Dolna", u"Lipnicki", u"tarnowska", u"ul. Kościelna 12, 33-180 Lipnica Dolna",
     u"ks. Stanisław Kowalczyk", 1, 1},
    {u"Matki Bożej Częstochowskiej", u"Lipnica Górna", u"Lipnicki", u"tarnowska", u"Lipnica Górna 45, 33-181 Lipnica Górna",
     u"ks. Marek Wójcik", 0, 1},
    {u"św. Małgorzaty", u"Nowy Targ", u"Nowy Targ", u"krakowska", u"ul. Kościelna 1, 34-400 Nowy Targ",
     u"ks. Józef Mazur", 0, 1},
    {u"Najświętszego Serca Pana Jezusa", u"Tarnów", u"Tarnów Północ", u"tarnowska", u"ul. Krakowska 5, 33-100 Tarnów",
     u"ks. Andrzej Nowicki", 0, 1},
    {u"Wniebowzięcia Najświętszej Maryi Panny", u"Kraków", u"Kraków-Śródmieście", u"krakowska",
     u"ul. Mariacka 5, 31-042 Kraków", u"ks. Tadeusz Zieliński", 0, 1},
    {u"św. Wojciecha", u"Gniezno", u"Gniezno", u"gnieźnieńska", u"ul. Wzgórze Lecha 2, 62-200 Gniezno",
     u"ks. Piotr Kamiński", 0, 0},
};

struct Locality {
    const char16_t* name;
    int lp;
    // An initializer_list does not own its elements. It works here because the entries are
    // initialised in place, so the arrays behind the lists live as long as kLocalities. An empty
    // list gives a locality without streets, as Wola Lipnicka.
    std::initializer_list<const char16_t*> streets;
};

const Locality kLocalities[] = {
    {u"Lipnica Dolna", 10, {u"Kościelna", u"Szkolna", u"Ogrodowa", u"Polna", u"Łąkowa", u"Źródlana"}},
    {u"Zagórze", 20, {u"Leśna", u"Sadowa", u"Świerkowa"}},
    {u"Wola Lipnicka", 30, {}},
};

// Registry offices go by their locality: the prints read "z USC" and the name.
struct Usc {
    const char16_t* nazwa;
    const char16_t* adres;
    const char16_t* telefon;
    const char16_t* powiat;
    const char16_t* wojewodztwo;
};

// The order matters: in an empty table the first entry gets the lowest key, and the baptism and
// death registers take MIN(usc_id) as the office of their civil acts, so those acts then point to
// Lipnica Dolna.
const Usc kOffices[] = {
    {u"Lipnica Dolna", u"ul. Rynek 1, 33-180 Lipnica Dolna", u"14 651 20 10", u"tarnowski",
     u"małopolskie"},
    {u"Tarnów", u"ul. Nowa 4, 33-100 Tarnów", u"14 688 27 00", u"Tarnów", u"małopolskie"},
    {u"Kraków", u"ul. Lubelska 27, 30-003 Kraków", u"12 616 55 00", u"Kraków",
     u"małopolskie"},
};

// Town and postal code together identify a post office, so one town may have several entries with
// different codes.
struct PostOffice {
    const char16_t* miejscowosc;
    const char16_t* kod;
    const char16_t* ulica;
    const char16_t* powiat;
    const char16_t* wojewodztwo;
};

const PostOffice kPostOffices[] = {
    {u"Lipnica Dolna", u"33-180", u"ul. Rynek 3", u"tarnowski", u"małopolskie"},
    {u"Lipnica Górna", u"33-181", u"Lipnica Górna 60", u"tarnowski", u"małopolskie"},
    {u"Tarnów", u"33-100", u"ul. Krakowska 11", u"Tarnów", u"małopolskie"},
};

}  // namespace

void fillDemoPlaces(db::Connection& connection)
{
    // Each row is added only when no row of that name is there; only then it takes a key
    // from the generator.
    auto missing = [&connection](const QString& sql, const QVariantMap& params) {
        // The SQL passed in must be a COUNT, since the answer is only compared with 0.
        return connection.selectValue(sql, params).toInt() == 0;
    };
    for (const Parish& p : kParishes) {
        const QVariantMap names{{QStringLiteral("w"), s(p.wezwanie)}, {QStringLiteral("m"), s(p.miejscowosc)}};
        if (!missing(QStringLiteral("SELECT COUNT(*) FROM parafie WHERE p_wezwanie = :w AND p_miejscowosc = :m"), names))
            continue;
        // Starting from the key that was looked up guarantees that the inserted row is the one the
        // next run will find.
        QVariantMap row = names;
        row.insert({{QStringLiteral("d"), s(p.dekanat)},
                    {QStringLiteral("di"), s(p.diecezja)},
                    {QStringLiteral("a"), s(p.adres)},
                    {QStringLiteral("pr"), s(p.proboszcz)},
                    {QStringLiteral("n"), p.nasza},
                    {QStringLiteral("ak"), p.aktualny}});
        connection.execute(QStringLiteral("INSERT INTO parafie (p_id, p_wezwanie, p_miejscowosc, p_dekanat, p_diecezja,"
                                          " p_adres, p_proboszcz, p_f_nasza, p_f_aktualny)"
                                          " VALUES (GEN_ID(g_parafie, 1), :w, :m, :d, :di, :a, :pr, :n, :ak)"),
                           row);
    }
    for (const Locality& l : kLocalities) {
        const QVariantMap name{{QStringLiteral("n"), s(l.name)}};
        if (missing(QStringLiteral("SELECT COUNT(*) FROM miejscowosci_parafii WHERE mprf_nazwa = :n"), name))
            connection.execute(QStringLiteral("INSERT INTO miejscowosci_parafii (mprf_id, mprf_nazwa, mprf_lp,"
                                              " mprf_f_aktualny) VALUES (GEN_ID(g_miejscowosci_parafii, 1), :n, :lp, 1)"),
                               {{QStringLiteral("n"), s(l.name)}, {QStringLiteral("lp"), l.lp}});
        // The key is read back by name because the locality may have been there before this run,
        // with a key not known here. MIN settles on one row if several share the name.
        const QVariant locality =
            connection.selectValue(QStringLiteral("SELECT MIN(mprf_id) FROM miejscowosci_parafii WHERE mprf_nazwa = :n"), name);
        int lp = 0;
        for (const char16_t* street : l.streets) {
            // The number advances before the check, so a street already present still uses up its
            // place: if Kościelna exists and Szkolna does not, Szkolna gets 20, not 10.
            lp += 10;
            const QVariantMap key{{QStringLiteral("u"), s(street)}, {QStringLiteral("l"), locality}};
            // The search is limited to this locality, so two localities may each have a street of
            // the same name.
            if (!missing(QStringLiteral("SELECT COUNT(*) FROM ulice_miejscow_paraf WHERE ump_mprf_id = :l AND ump_nazwa = :u"),
                         key))
                continue;
            QVariantMap row = key;
            row.insert(QStringLiteral("lp"), lp);
            connection.execute(QStringLiteral("INSERT INTO ulice_miejscow_paraf (ump_id, ump_nazwa, ump_mprf_id, ump_lp,"
                                              " ump_f_aktualny) VALUES (GEN_ID(g_ulice_miejscow_paraf, 1), :u, :l, :lp, 1)"),
                               row);
        }
    }
    for (const Usc& u : kOffices) {
        if (!missing(QStringLiteral("SELECT COUNT(*) FROM usc WHERE usc_nazwa = :n"), {{QStringLiteral("n"), s(u.nazwa)}}))
            continue;
        connection.execute(QStringLiteral("INSERT INTO usc (usc_id, usc_nazwa, usc_adres, usc_telefon, usc_fax, usc_powiat,"
                                          " usc_wojewodztwo, usc_f_aktualny) VALUES (GEN_ID(g_usc, 1), :n, :a, :t, NULL,"
                                          " :p, :w, 1)"),
                           {{QStringLiteral("n"), s(u.nazwa)},
                            {QStringLiteral("a"), s(u.adres)},
                            {QStringLiteral("t"), s(u.telefon)},
                            {QStringLiteral("p"), s(u.powiat)},
                            {QStringLiteral("w"), s(u.wojewodztwo)}});
    }
    for (const PostOffice& o : kPostOffices) {
        const QVariantMap key{{QStringLiteral("m"), s(o.miejscowosc)}, {QStringLiteral("k"), s(o.kod)}};
        if (!missing(QStringLiteral("SELECT COUNT(*) FROM urzedy_pocztowe WHERE upt_miejscowosc = :m AND upt_kod = :k"),
                     key))
            continue;
        QVariantMap row = key;
        row.insert({{QStringLiteral("u"), s(o.ulica)}, {QStringLiteral("p"), s(o.powiat)}, {QStringLiteral("w"), s(o.wojewodztwo)}});
        connection.execute(QStringLiteral("INSERT INTO urzedy_pocztowe (upt_id, upt_miejscowosc, upt_kod, upt_ulica,"
                                          " upt_powiat, upt_wojewodztwo, upt_f_aktualny)"
                                          " VALUES (GEN_ID(g_urzedy_pocztowe, 1), :m, :k, :u, :p, :w, 1)"),
                           row);
    }
}

}  // namespace olvex::dbtools
