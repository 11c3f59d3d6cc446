#include "catalogue.h"

#include <algorithm>

namespace olvex {

namespace {

using K = TDictWindowKind;

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The entry's text column.
TDictColumn Name(const char16_t* name, int size, bool optional = false, const char16_t* title = u"Nazwa")
{
    return {.name = s(name), .type = FieldType::String, .size = size, .required = !optional, .title = s(title)};
}

TDictColumn Text(const char16_t* name, int size, const char16_t* title, bool required = false)
{
    return {.name = s(name), .type = FieldType::String, .size = size, .required = required, .title = s(title)};
}

// A description: edited in a details panel or an item dialog, not in the grid.
TDictColumn Memo(const char16_t* name, const char16_t* title)
{
    return {.name = s(name), .type = FieldType::Memo, .title = s(title), .visible = false};
}

TDictColumn Flag(const char16_t* name, const char16_t* title, bool visible)
{
    return {.name = s(name), .type = FieldType::SmallInt, .required = true, .title = s(title), .visible = visible};
}

TDictColumn Key(const char16_t* name, const char16_t* title, bool visible)
{
    return {.name = s(name), .type = FieldType::Integer, .required = true, .title = s(title), .visible = visible};
}

TDictColumn Calc(const char16_t* name, TDictCalc calc, const char16_t* source, const char16_t* title, int size)
{
    return {.name = s(name), .type = FieldType::String, .size = size, .title = s(title), .calc = calc,
            .source = s(source)};
}

const char16_t* const kAktualny = u"Aktualny";
const char16_t* const kAktualna = u"Aktualna";
const char16_t* const kAktualne = u"Aktualne";

// A dictionary of one text column, an order number and the active flag.
TDictEntry Plain(const char16_t* window, const char16_t* group, const char16_t* menuItem, const char16_t* caption,
                 const char16_t* table, const char16_t* prefix, const char16_t* dataset, TDictColumn name,
                 const char16_t* activeWord, const char16_t* genitive, const char16_t* nominative)
{
    TDictEntry e;
    e.window = s(window);
    e.group = s(group);
    e.menuItem = s(menuItem);
    e.caption = s(caption);
    e.table = s(table);
    e.prefix = s(prefix);
    e.dataset = s(dataset);
    e.name = std::move(name);
    e.activeWord = s(activeWord);
    e.genitive = s(genitive);
    e.nominative = s(nominative);
    return e;
}

template <typename Change>
TDictEntry With(TDictEntry entry, Change change)
{
    change(entry);
    return entry;
}

std::vector<TDictEntry> MakeCatalogue()
{
    using namespace Qt::StringLiterals;
    std::vector<TDictEntry> c;
    // Człowiek
    c.push_back(Plain(u"TPraktykowania", u"Człowiek", u"P&raktykowania", u"Praktykowania", u"praktykowania", u"prk",
                      u"qryPraktykowania", Name(u"okreslenie", 24), kAktualne, u"Praktykowania", u"Praktykowanie"));
    c.push_back(Plain(u"TPrzyczynyZgonow", u"Człowiek", u"Przyczyny z&gonów", u"Przyczyny zgonów", u"przyczyny_zgonu",
                      u"pzgn", u"qryPrzyczynyZgonow", Name(u"okreslenie", 32), kAktualna, u"Przyczyny zgonu",
                      u"Przyczyna zgonu"));
    c.push_back(Plain(u"TRodzajeSlubow", u"Człowiek", u"&Rodzaje ślubów", u"Rodzaje ślubów", u"rodzaje_slubow", u"rsl",
                      u"qryRodzajeSlubow", Name(u"nazwa", 40), kAktualny, u"Rodzaju ślubu", u"Rodzaj ślubu"));
    c.push_back(Plain(u"TRoleOsobyWRodz", u"Człowiek", u"Role osób w rodzinie", u"Role osób w rodzinie",
                      u"role_osob_w_rodzinie", u"rowr", u"qryRoleOsobWRodz", Name(u"nazwa", 16, true), kAktualna,
                      u"Roli osoby w rodzinie", u"Rola osoby w rodzinie"));
    c.push_back(Plain(u"TStanyCywilne", u"Człowiek", u"&Stany cywilne", u"Stany cywilne", u"stany_cywilne", u"stc",
                      u"qryStanyCywilne", Name(u"nazwa", 32), kAktualny, u"Stanu cywilnego", u"Stan cywilny"));
    c.push_back(Plain(u"TStatusyOsob", u"Człowiek", u"&Statusy osób", u"Statusy osób", u"statusy_osob", u"sto",
                      u"qryStatusyOsob", Name(u"nazwa", 24), kAktualny, u"Statusu osoby", u"Status osoby"));
    c.push_back(Plain(u"TStatusyRodzin", u"Człowiek", u"Statusy rodzin", u"Statusy rodzin", u"statusy_rodzin", u"str",
                      u"qryStatusyRodzin", Name(u"nazwa", 16), kAktualny, u"Statusu rodziny", u"Status rodziny"));
    c.push_back(Plain(u"TStopyZycioweRodzin", u"Człowiek", u"Stopy życiowe rodzin", u"Stopy życiowe rodzin",
                      u"stopy_zyciowe_rodzin", u"szr", u"qryStopyZycioweRodzin", Name(u"nazwa", 24), kAktualna,
                      u"Stopy życiowej rodziny", u"Stopy życiowej rodziny"));
    c.push_back(Plain(u"TTypyDokTozsam", u"Człowiek", u"&Typy dok. tożsamości", u"Typy dokumentów tożsamści",
                      u"typy_dok_tozsamosci", u"tdt", u"qryTypyDokTozsam", Name(u"nazwa", 16), kAktualny,
                      u"Typu dokumentu tożsamości", u"Typ dokumentu tożsamości"));
    c.push_back(Plain(u"TWyksztalcenia", u"Człowiek", u"Wy&kształcenia", u"Wykształcenia", u"wyksztalcenia", u"wyk",
                      u"qryWyksztalcenia", Name(u"okreslenie", 24), kAktualne, u"Wykształcenia", u"Wykształcenie"));
    c.push_back(Plain(u"TWyznania", u"Człowiek", u"&Wyznania", u"Wyznania", u"wyznania", u"wyz", u"qryWyznania",
                      Name(u"nazwa", 24), kAktualne, u"Wyznania", u"Wyznanie"));
    c.push_back(Plain(u"TZaangazowania", u"Człowiek", u"Z&aangażowania", u"Zaangażowania", u"zaangazowania", u"zwp",
                      u"qryZaangazowania", Name(u"okreslenie", 24), kAktualne, u"Zaangażowania", u"Zaangażowanie"));
    c.push_back(With(Plain(u"TZawody", u"Człowiek", u"&Zawody", u"Zawdy", u"zawody", u"zaw", u"qryZawody",
                           Name(u"nazwa", 16), kAktualny, u"Zawodu", u"Zawód"),
                     [](TDictEntry& e) { e.menuCaption = u"&Zawody"_s; }));
    // Instytucja
    c.push_back(Plain(u"TObywatelstwa", u"Instytucja", u"&Obywatelstwa", u"Obywatelstwa", u"obywatelstwa", u"obw",
                      u"qryObywatelstwa", Name(u"nazwa", 16), kAktualne, u"Obywatelstwa", u"Obywatelstwo"));
    c.push_back(With(Plain(u"TPanstwa", u"Instytucja", u"&Państwa", u"Państwa", u"panstwa", u"pnstw", u"qryPanstwa",
                           Name(u"nazwa", 64), kAktualne, u"Państwa", u"Państwo"),
                     [](TDictEntry& e) { e.markField = u"clc_pnstw_f_aktualny"_s; }));
    c.push_back(Plain(u"TSzkoly", u"Instytucja", u"&Szkoły", u"Szkoły", u"szkoly", u"szk", u"qrySzkoly",
                      Name(u"nazwa", 128), kAktualna, u"Szkoły", u"Szkoła"));
    c.push_back(With(Plain(u"TUrzedyPocztowe", u"Instytucja", u"Urzędy pocztowe", u"Urzędy pocztowe",
                           u"urzedy_pocztowe", u"upt", u"qryUrzedyPocztowe", TDictColumn{}, kAktualny,
                           u"Urzedu pocztowego", u"Urząd pocztowy"),
                     [](TDictEntry& e) {
                         e.others = {Text(u"miejscowosc", 64, u"Miejscowość", true), Text(u"kod", 8, u"Kod"),
                                     Text(u"ulica", 128, u"Ulica"), Text(u"powiat", 64, u"Powiat"),
                                     Text(u"wojewodztwo", 24, u"Województwo")};
                         e.hasLp = false;
                     }));
    c.push_back(With(Plain(u"TUrzedySC", u"Instytucja", u"&Urzędy Stanu Cywilnego", u"Urzędy Stanu Cywilnego", u"usc",
                           u"usc", u"qryUSC", Name(u"nazwa", 64, true), kAktualny, u"USC", u"USC"),
                     [](TDictEntry& e) {
                         e.menuCaption = u"&USC"_s;
                         e.others = {Text(u"adres", 128, u"Adres"), Text(u"telefon", 16, u"Telefon"),
                                     Text(u"fax", 16, u"Fax"), Text(u"powiat", 64, u"Powiat"),
                                     Text(u"wojewodztwo", 64, u"Województwo")};
                         e.hasLp = false;
                     }));
    c.push_back(Plain(u"TWojewodztwa", u"Instytucja", u"Województwa", u"Województwa", u"wojewodztwa", u"woj",
                      u"qryWojewodztwa", Name(u"nazwa", 24), kAktualne, u"Województwa", u"Województwo"));
    // Inwentarz
    c.push_back(Plain(u"TFormyWladGru", u"Inwentarz", u"&Formy władania gruntami", u"Formy władania gruntami",
                      u"formy_wladania_nieru", u"fwn", u"qryFormyWladGru", Name(u"nazwa", 24), kAktualna,
                      u"Formy władania gruntami", u"Forma władania gruntami"));
    c.push_back(With(Plain(u"TFnObBud", u"Inwentarz", u"Funkcje &obiektu budowlanego", u"Funkcje obiektu budowlanego",
                           u"funkcja_obiektu_bud", u"fob", u"qryFnObBud", Name(u"nazwa", 24), kAktualna,
                           u"Funkcji obiektu budowlanego", u"Funkcja obiektu budowlanego"),
                     [](TDictEntry& e) { e.menuCaption = u"&Funkcje ob. budowlanego"_s; }));
    c.push_back(With(Plain(u"TGrpTpWps", u"Inwentarz", u"Grupy &typów wyposażenia", u"Grupy typów wyposażenia",
                           u"grupy_typow_wyp", u"gtw", u"qryGrpTpWps", Name(u"nazwa", 24), kAktualna,
                           u"Grupy typów wyposażenia", u"Grupy typów wyposażenia"),
                     [](TDictEntry& e) {
                         e.others = {Memo(u"opis", u"Opis")};
                         e.lpVisible = false;
                         e.kind = K::Groups;
                     }));
    c.push_back(With(Plain(u"TTpWps", u"Inwentarz", u"", u"Typy wyposażenia grupy ", u"typy_wyposazenia", u"tpw",
                           u"gryTpWps", Name(u"nazwa", 128), kAktualny, u"Typu wyposażenia", u"Typ wyposażenia"),
                     [](TDictEntry& e) {
                         e.others = {Text(u"kod", 24, u"Kod", true), Memo(u"opis", u"Opis"),
                                     Key(u"gtw_id", u"Grupa", false)};
                         e.hasLp = false;
                         e.kind = K::Types;
                         e.masterWindow = u"TGrpTpWps"_s;
                         e.linkColumn = u"gtw_id"_s;
                     }));
    c.push_back(With(Plain(u"TJednMiaPow", u"Inwentarz", u"&Jednostki miary powierzchni", u"Jednostki miary powierzchni",
                           u"jednostki_pow", u"jmp", u"qryJednMiaPow", Name(u"nazwa", 24, true), kAktualna,
                           u"Jednostki miary powierzchni", u"Jednostka miary powierzchni"),
                     [](TDictEntry& e) { e.others = {Text(u"skrot", 8, u"Skrót")}; }));
    c.push_back(Plain(u"TRodzajeGruntow", u"Inwentarz", u"Rodzaje gr&untów", u"Rodzaje gruntów", u"rodzaje_gruntow",
                      u"rgr", u"qryRodzajeGruntow", Name(u"nazwa", 48), kAktualny, u"Rodzaju gruntu", u"Rodzaj gruntu"));
    c.push_back(With(Plain(u"TStanyObiektow", u"Inwentarz", u"Stany &obiektów", u"Stany obiektów", u"stany_obiektu",
                           u"stn", u"qryStanyObiektow", Name(u"okreslenie", 24), kAktualny, u"Stnu obiektu",
                           u"Stan obiektu"),
                     [](TDictEntry& e) { e.menuCaption = u"&Stany obiektow"_s; }));
    c.push_back(Plain(u"TCeleOfiar", u"Inwentarz", u"&Cele ofiar", u"Cele ofiar", u"cele_ofiar", u"cof", u"qryCeleOfiar",
                      Name(u"okreslenie", 32), kAktualny, u"Celu ofiary", u"Cel ofiary"));
    // Katecheza
    c.push_back(With(Plain(u"TLokaleKtch", u"Katecheza", u"&Lokale katechetyczne", u"Lokale katechetyczne",
                           u"lokale_katechetyczne", u"lktch", u"qryLokaleKtch", Name(u"nazwa", 32), kAktualny,
                           u"Lokalu", u"Lokal"),
                     [](TDictEntry& e) {
                         e.others = {Memo(u"opis", u"Opis"), Calc(u"CLC_OPIS", TDictCalc::Head255, u"opis", u"Opis", 255)};
                         e.kind = K::Rooms;
                     }));
    c.push_back(With(Plain(u"TOcenyWynNaucz", u"Katecheza", u"&Oceny", u"Oceny wyników nauczania",
                           u"oceny_wyn_nauczania", u"own", u"qryOcenyWynNaucz", Name(u"ocena_slo", 16, false, u"Ocena słownie"),
                           kAktualna, u"Oceny", u"Ocena"),
                     [](TDictEntry& e) {
                         e.others = {{.name = u"ocena_licz"_s, .type = FieldType::Float, .required = true,
                                      .title = u"Ocena licz."_s, .displayFormat = u"0.0"_s}};
                     }));
    c.push_back(Plain(u"TRodzKatechez", u"Katecheza", u"&Rodzaje katechez", u"Rodzaje katechez", u"rodzaje_katechez",
                      u"rktch", u"qryRodzKatechez", Name(u"nazwa", 128), kAktualny, u"Rodzaju katechezy",
                      u"Rodzaj katechezy"));
    // KPiR
    c.push_back(With(Plain(u"TKsiegiPiR", u"KPiR", u"&Księgi Przychodów i Rozchodów", u"Księgi Przychodów i Rozchodów",
                           u"ksiegi_kpir", u"kpir", u"qryKsiegiPiR", Name(u"nazwa", 64), kAktualna,
                           u"Księgi Przychodów i Rozchodów", u"Księga Przychodów i Rozchodów"),
                     [](TDictEntry& e) {
                         e.others = {Memo(u"opis", u"Opis")};
                         e.hasLp = false;
                         e.kind = K::Elsewhere;
                     }));
    c.push_back(Plain(u"TOgRodzPrzych", u"KPiR", u"&Ogólne rodzaje przychodów", u"Ogólne rodzaje przychodów",
                      u"ogol_rodz_przychodow", u"orp", u"qryOgRodzPrzych", Name(u"nazwa", 40), kAktualny,
                      u"Ogólnego rodzaje przychodów", u"Ogólny rodzaje przychodów"));
    c.push_back(Plain(u"TOgRodzRozch", u"KPiR", u"O&gólne rodzaje rozchdów", u"Ogólne rodzaje rozchodów",
                      u"ogol_rodz_rozchodow", u"orr", u"qryOgRodzRozch", Name(u"nazwa", 40), kAktualny,
                      u"Ogólnego rodzaje rozchodów", u"Ogólny rodzaje rozchodu"));
    c.push_back(Plain(u"TSzRodzPrzych", u"KPiR", u"&Szczegółowe rodzaje przychodów", u"Szczegółowe rodzaje przychodów",
                      u"szczeg_rodz_przychod", u"srp", u"qrySzRodzPrzych", Name(u"nazwa", 64), kAktualny,
                      u"Szczegółowego rodzaju przychodów", u"Szczegółowego rodzaju przychodów"));
    c.push_back(Plain(u"TSzRodzRozch", u"KPiR", u"S&zczegółowe rodzaje  rozchodów", u"Szczegółowe rodzaje rozchodów",
                      u"szczeg_rodz_rozchod", u"srr", u"qrySzRodzRozch", Name(u"nazwa", 64), kAktualny,
                      u"Szczegółowego rodzaju rozchodów", u"Szczegółowy rodzaj rozchodów"));
    // Parafia
    c.push_back(Plain(u"TKaplaniParafii", u"Parafia", u"&Kapłani Parafii", u"Kapłani Parafii", u"kaplani_parafii",
                      u"kap", u"qryKaplaniParafii", Name(u"nazwa", 56, false, u"Nazwisko i imię"), kAktualny,
                      u"Kapłana Parafii", u"Kapłan Parafii"));
    c.push_back(With(Plain(u"TKosciolyParafii", u"Parafia", u"K&ościoły Parafii", u"Kościoły Parafii",
                           u"koscioly_parafii", u"kp", u"qryKosciolyParafii", Name(u"nazwa", 64), kAktualny,
                           u"Kościoła", u"Kościół"),
                     [](TDictEntry& e) {
                         e.others = {Flag(u"f_glowny", u"Główny", false)};
                         e.defaults = {{u"f_glowny"_s, 0}};
                     }));
    c.push_back(With(Plain(u"TMiejscowosciParafii", u"Parafia", u"M&iejscowości Parafii", u"Miejscowości parafii",
                           u"miejscowosci_parafii", u"mprf", u"qryMiejscParaf", Name(u"nazwa", 64), kAktualna,
                           u"Miejscowości prafii", u"Miejscowości parafii"),
                     [](TDictEntry& e) { e.kind = K::Localities; }));
    c.push_back(With(Plain(u"TUliceMiejscowParafii", u"Parafia", u"", u"Ulice ", u"ulice_miejscow_paraf", u"ump",
                           u"qryUliceMcParaf", Name(u"nazwa", 64), kAktualna, u"Ulicy", u"Ulica"),
                     [](TDictEntry& e) {
                         e.menuCaption = u"&Ulice miejsc. parafii"_s;
                         e.others = {Key(u"mprf_id", u"Miejscowość", false)};
                         e.kind = K::Streets;
                         e.masterWindow = u"TMiejscowosciParafii"_s;
                         e.linkColumn = u"mprf_id"_s;
                     }));
    c.push_back(Plain(u"TMiejscaPracy", u"Parafia", u"Miejsca &pracy", u"Miejsca pracy", u"miejsca_pracy", u"mpr",
                      u"qryMiejscaPracy", Name(u"nazwa", 128), kAktualne, u"Miejsca pracy", u"Miejsce pracy"));
    c.push_back(Plain(u"TMiejscaChrztu", u"Parafia", u"Miejsca &chrztu", u"Miejsca chrztu", u"miejsca_chrztu", u"mch",
                      u"qryMiejscaChrztu", Name(u"okreslenie", 64, true), kAktualne, u"Miejsca chrztu",
                      u"Miejsce chrztu"));
    c.push_back(With(Plain(u"TMiejscaSpoczynkuZmarlych", u"Parafia", u"Miejsca spozczynku &zmarłych",
                           u"Miejsca spoczynku zmarłych", u"miejsca_spocz_zm", u"mpz", u"qryMiejscaSpoczZm",
                           Name(u"okreslenie", 128), kAktualne, u"Miejsca spoczynku zmarłych",
                           u"Miejsce spoczynku zmarłych"),
                     [](TDictEntry& e) { e.menuCaption = u"&Miejsca spocz. zmarłych"_s; }));
    c.push_back(Plain(u"TRodzajeGrobow", u"Parafia", u"Rodzaje &grobów", u"Rodzaje grobów", u"rodzaje_grobow", u"rgb",
                      u"qryRodzajeGrobow", Name(u"nazwa", 32), kAktualny, u"Rodzaju grobu", u"Rodzaj grobu"));
    c.push_back(With(Plain(u"TParafie", u"Parafia", u"Parafie", u"Parafie", u"parafie", u"p", u"qryParafie",
                           Name(u"wezwanie", 80, false, u"Wezwanie"), kAktualna, u"Parafii", u"Parafia"),
                     [](TDictEntry& e) {
                         e.menuCaption = u"&Parafie"_s;
                         e.others = {Text(u"miejscowosc", 64, u"Miejscowość", true), Text(u"dekanat", 64, u"Dekanat"),
                                     Text(u"diecezja", 64, u"Diecezja"), Text(u"adres", 128, u"Adres"),
                                     Text(u"proboszcz", 40, u"Proboszcz"), Flag(u"f_nasza", u"Nasza", false),
                                     Calc(u"clc_f_nasza", TDictCalc::PlusMinus, u"f_nasza", u"Nasza", 1)};
                         e.hasLp = false;
                         e.defaults = {{u"f_nasza"_s, 0}};
                         e.kind = K::Parishes;
                         e.leadColumn = u"miejscowosc"_s;
                         // Narrower than their sizes, so that the list fits a window.
                         e.name.width = 230;
                         for (TDictColumn& column : e.others) {
                             if (column.name == u"miejscowosc"_s || column.name == u"proboszcz"_s)
                                 column.width = 150;
                             else if (column.name == u"dekanat"_s || column.name == u"diecezja"_s)
                                 column.width = 120;
                             else if (column.name == u"adres"_s)
                                 column.width = 230;
                             else if (column.calc == TDictCalc::PlusMinus)
                                 column.width = 60;
                         }
                     }));
    // Kinds of margin notes; a sensitive kind is shown only with the permission "Adnotacje poufne".
    c.push_back(With(Plain(u"TRodzajeAdnotacji", u"Parafia", u"Rodzaje &adnotacji", u"Rodzaje adnotacji",
                           u"rodzaje_adnotacji", u"rad", u"qryRodzajeAdnotacji", Name(u"nazwa", 64), kAktualny,
                           u"Rodzaju adnotacji", u"Rodzaj adnotacji"),
                     [](TDictEntry& e) {
                         e.others = {Flag(u"f_poufny", u"Poufna (0/1)", true)};
                         e.defaults = {{u"f_poufny"_s, 0}};
                     }));
    c.push_back(With(Plain(u"TRodzNumLok", u"Parafia", u"&Rodzaje numeracji lokali", u"Rodzaje numeracji lokali",
                           u"rodzaje_numeracji_lo", u"rnl", u"qryRodzNumLok", Name(u"nazwa", 16), kAktualny,
                           u"Rodzaju numeracji lokali", u"Rodzaj numeracji lokali"),
                     [](TDictEntry& e) { e.menuCaption = u"&Słownik"_s; }));
    return c;
}

int WidthOf(const TDictColumn& column)
{
    if (column.width > 0)
        return column.width;
    switch (column.type) {
    case FieldType::String:
        return std::clamp(column.size * 8 + 16, 60, 320);
    case FieldType::Float:
        return 80;
    default:
        return 60;
    }
}

}  // namespace

std::vector<TDictColumn> TDictEntry::storedColumns() const
{
    std::vector<TDictColumn> columns;
    columns.push_back(Key(u"id", u"Nr sys.", true));
    if (!name.name.isEmpty())
        columns.push_back(name);
    for (const TDictColumn& other : others)
        if (other.calc == TDictCalc::None)
            columns.push_back(other);
    if (hasLp)
        columns.push_back({.name = QStringLiteral("lp"), .type = FieldType::Integer, .title = QStringLiteral("Lp.")});
    columns.push_back({.name = QStringLiteral("f_aktualny"), .type = FieldType::SmallInt, .required = true,
                       .title = activeWord});
    return columns;
}

std::vector<GridColumn> TDictEntry::gridColumns() const
{
    std::vector<GridColumn> grid;
    auto add = [&grid](const QString& field, const TDictColumn& column) {
        GridColumn g;
        g.field = field.toUpper();
        g.title = column.title;
        g.width = WidthOf(column);
        grid.push_back(g);
    };
    auto isLead = [this](const TDictColumn& other) {
        return !leadColumn.isEmpty() && other.calc == TDictCalc::None && other.name == leadColumn;
    };
    for (const TDictColumn& other : others)
        if (isLead(other))
            add(column(other.name), other);
    if (!name.name.isEmpty())
        add(nameField(), name);
    for (const TDictColumn& other : others)
        if (other.visible && !isLead(other))
            add(other.calc == TDictCalc::None ? column(other.name) : other.name, other);
    if (hasLp && lpVisible)
        add(lpField(), {.type = FieldType::Integer, .title = QStringLiteral("Lp.")});
    add(markField, {.type = FieldType::String, .title = activeWord, .width = 70});
    add(keyField(), {.type = FieldType::Integer, .title = QStringLiteral("Nr sys.")});
    return grid;
}

const std::vector<TDictEntry>& DictCatalogue()
{
    static const std::vector<TDictEntry> catalogue = MakeCatalogue();
    return catalogue;
}

const TDictEntry* FindDictEntry(const QString& windowOrDataset)
{
    for (const TDictEntry& entry : DictCatalogue())
        if (entry.window.compare(windowOrDataset, Qt::CaseInsensitive) == 0 ||
            entry.dataset.compare(windowOrDataset, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

const std::vector<TDictPickerSpec>& DictPickers()
{
    using namespace Qt::StringLiterals;
    static const std::vector<TDictPickerSpec> pickers = {
        {.picker = u"TUrzedyScLW"_s, .window = u"TUrzedySC"_s, .activeToggle = 1},
        {.picker = u"TUrzedyPocztoweLW"_s, .window = u"TUrzedyPocztowe"_s, .activeToggle = 2, .readOnlyGrid = true,
         .hideEditActions = true, .noPopup = true, .firstColumnTitle = u"Poczta"_s,
         .chooseHint = u"Wybierz urząd pocztowy"_s, .closeOnAnyDoubleClick = true},
        {.picker = u"TMiejscaSpoczynkuZmarlychLW"_s, .window = u"TMiejscaSpoczynkuZmarlych"_s, .activeToggle = 1},
        {.picker = u"TMiejscaPracyLW"_s, .window = u"TMiejscaPracy"_s, .activeToggle = 2},
        // The parishes as the parishes window lists them: every parish, "Ustaw aktywny" kept.
        {.picker = u"TParafieLW"_s, .window = u"TParafie"_s, .activeFilter = 3},
        {.picker = u"TTpWpsLW"_s, .window = u"TTpWps"_s, .activeFilter = 0, .activeToggle = 1, .readOnlyGrid = true,
         .hideEditActions = true},
    };
    return pickers;
}

const TDictPickerSpec* FindDictPicker(const QString& picker)
{
    for (const TDictPickerSpec& spec : DictPickers())
        if (spec.picker.compare(picker, Qt::CaseInsensitive) == 0)
            return &spec;
    return nullptr;
}

}  // namespace olvex
