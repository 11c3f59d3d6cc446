/*
 * Describes the program's dictionaries as data: the menu texts, table, prefix, dataset and columns
 * behind a dictionary window. MakeCatalogue builds the entries with small column helpers,
 * DictCatalogue keeps them, and FindDictEntry looks one up by window or dataset name. From an
 * entry, storedColumns derives the columns of the table, and gridColumns the order, titles and
 * widths of the grid. DictPickers lists the picker windows, which refer to an entry by its window
 * name. Both lists are built at first use and then stay constant, so the pointers that the lookups
 * hand out remain valid.
 */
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
    // The parameter says optional while the member says required, hence the inversion: a name must
    // be filled in unless the entry passes true. Designated initialisers have to name the members
    // in the order in which TDictColumn declares them, here and in the other helpers; a member
    // left out takes its default.
    return {.name = s(name), .type = FieldType::String, .size = size, .required = !optional, .title = s(title)};
}

TDictColumn Text(const char16_t* name, int size, const char16_t* title, bool required = false)
{
    // The last argument has the opposite sense to Name's: true makes the column required, and
    // without it the column may stay empty.
    return {.name = s(name), .type = FieldType::String, .size = size, .required = required, .title = s(title)};
}

// A description: edited in a details panel or an item dialog, not in the grid.
TDictColumn Memo(const char16_t* name, const char16_t* title)
{
    return {.name = s(name), .type = FieldType::Memo, .title = s(title), .visible = false};
}

TDictColumn Flag(const char16_t* name, const char16_t* title, bool visible)
{
    // Required, so each entry that uses a flag also gives it a 0 in its defaults; a new flag needs
    // both.
    return {.name = s(name), .type = FieldType::SmallInt, .required = true, .title = s(title), .visible = visible};
}

TDictColumn Key(const char16_t* name, const char16_t* title, bool visible)
{
    // Serves for an entry's own id and for a column that points to a row of another dictionary,
    // gtw_id or mprf_id. Those two pass false for visible and so stay out of the grid.
    return {.name = s(name), .type = FieldType::Integer, .required = true, .title = s(title), .visible = visible};
}

TDictColumn Calc(const char16_t* name, TDictCalc calc, const char16_t* source, const char16_t* title, int size)
{
    // A column of the grid alone: its calc value makes storedColumns skip it, and source names the
    // stored column it is made from. TLokaleKtch and TParafie pair it with a hidden column, so the
    // grid shows CLC_OPIS in place of opis and clc_f_nasza in place of f_nasza.
    return {.name = s(name), .type = FieldType::String, .size = size, .title = s(title), .calc = calc,
            .source = s(source)};
}

// The adjective agrees with the gender of the entry's nominative: Aktualny for Kapłan, Aktualna
// for Szkoła, Aktualne for Państwo. An entry keeps it as activeWord, which becomes the title of
// f_aktualny among the stored columns and of the mark column in the grid.
const char16_t* const kAktualny = u"Aktualny";
const char16_t* const kAktualna = u"Aktualna";
const char16_t* const kAktualne = u"Aktualne";

// A row and the changes a plain assignment cannot make (columns computed from others).
template <typename Change>
TDictEntry With(TDictEntry entry, Change change)
{
    change(entry);
    return entry;
}

// Window and dataset names have to be unique across the whole list, because FindDictEntry returns
// the first entry on which either one matches. A member that a row does not name takes the default
// of TDictEntry, so a changed default reaches all the rows that leave it out. In the menu texts an
// ampersand stands before the letter that becomes the keyboard shortcut: "P&raktykowania" answers
// to r.
std::vector<TDictEntry> MakeCatalogue()
{
    using namespace Qt::StringLiterals;
    std::vector<TDictEntry> c;
    // Człowiek
    c.push_back({.window = u"TPraktykowania"_s, .group = u"Człowiek"_s, .menuItem = u"P&raktykowania"_s,
                 .caption = u"Praktykowania"_s, .table = u"praktykowania"_s, .prefix = u"prk"_s,
                 .dataset = u"qryPraktykowania"_s, .name = Name(u"okreslenie", 24), .activeWord = s(kAktualne),
                 .genitive = u"Praktykowania"_s, .nominative = u"Praktykowanie"_s});
    // The text column is called okreslenie in some dictionaries and nazwa in others, so Name takes
    // it as an argument. The size also sets the width in the grid: 32 gives 32 * 8 + 16 = 272.
    c.push_back({.window = u"TPrzyczynyZgonow"_s, .group = u"Człowiek"_s, .menuItem = u"Przyczyny z&gonów"_s,
                 .caption = u"Przyczyny zgonów"_s, .table = u"przyczyny_zgonu"_s, .prefix = u"pzgn"_s,
                 .dataset = u"qryPrzyczynyZgonow"_s, .name = Name(u"okreslenie", 32), .activeWord = s(kAktualna),
                 .genitive = u"Przyczyny zgonu"_s, .nominative = u"Przyczyna zgonu"_s});
    c.push_back({.window = u"TRodzajeSlubow"_s, .group = u"Człowiek"_s, .menuItem = u"&Rodzaje ślubów"_s,
                 .caption = u"Rodzaje ślubów"_s, .table = u"rodzaje_slubow"_s, .prefix = u"rsl"_s,
                 .dataset = u"qryRodzajeSlubow"_s, .name = Name(u"nazwa", 40), .activeWord = s(kAktualny),
                 .genitive = u"Rodzaju ślubu"_s, .nominative = u"Rodzaj ślubu"_s});
    // The true makes the name optional, so the column is not marked as required here, nor in
    // TUrzedySC, TJednMiaPow and TMiejscaChrztu.
    c.push_back({.window = u"TRoleOsobyWRodz"_s, .group = u"Człowiek"_s, .menuItem = u"Role osób w rodzinie"_s,
                 .caption = u"Role osób w rodzinie"_s, .table = u"role_osob_w_rodzinie"_s, .prefix = u"rowr"_s,
                 .dataset = u"qryRoleOsobWRodz"_s, .name = Name(u"nazwa", 16, true), .activeWord = s(kAktualna),
                 .genitive = u"Roli osoby w rodzinie"_s, .nominative = u"Rola osoby w rodzinie"_s});
    c.push_back({.window = u"TStanyCywilne"_s, .group = u"Człowiek"_s, .menuItem = u"&Stany cywilne"_s,
                 .caption = u"Stany cywilne"_s, .table = u"stany_cywilne"_s, .prefix = u"stc"_s,
                 .dataset = u"qryStanyCywilne"_s, .name = Name(u"nazwa", 32), .activeWord = s(kAktualny),
                 .genitive = u"Stanu cywilnego"_s, .nominative = u"Stan cywilny"_s});
    c.push_back({.window = u"TStatusyOsob"_s, .group = u"Człowiek"_s, .menuItem = u"&Statusy osób"_s,
                 .caption = u"Statusy osób"_s, .table = u"statusy_osob"_s, .prefix = u"sto"_s,
                 .dataset = u"qryStatusyOsob"_s, .name = Name(u"nazwa", 24), .activeWord = s(kAktualny),
                 .genitive = u"Statusu osoby"_s, .nominative = u"Status osoby"_s});
    c.push_back({.window = u"TStatusyRodzin"_s, .group = u"Człowiek"_s, .menuItem = u"Statusy rodzin"_s,
                 .caption = u"Statusy rodzin"_s, .table = u"statusy_rodzin"_s, .prefix = u"str"_s,
                 .dataset = u"qryStatusyRodzin"_s, .name = Name(u"nazwa", 16), .activeWord = s(kAktualny),
                 .genitive = u"Statusu rodziny"_s, .nominative = u"Status rodziny"_s});
    c.push_back({.window = u"TStopyZycioweRodzin"_s, .group = u"Człowiek"_s, .menuItem = u"Stopy życiowe rodzin"_s,
                 .caption = u"Stopy życiowe rodzin"_s, .table = u"stopy_zyciowe_rodzin"_s, .prefix = u"szr"_s,
                 .dataset = u"qryStopyZycioweRodzin"_s, .name = Name(u"nazwa", 24), .activeWord = s(kAktualna),
                 .genitive = u"Stopy życiowej rodziny"_s, .nominative = u"Stopy życiowej rodziny"_s});
    c.push_back({.window = u"TTypyDokTozsam"_s, .group = u"Człowiek"_s, .menuItem = u"&Typy dok. tożsamości"_s,
                 .caption = u"Typy dokumentów tożsamści"_s, .table = u"typy_dok_tozsamosci"_s, .prefix = u"tdt"_s,
                 .dataset = u"qryTypyDokTozsam"_s, .name = Name(u"nazwa", 16), .activeWord = s(kAktualny),
                 .genitive = u"Typu dokumentu tożsamości"_s, .nominative = u"Typ dokumentu tożsamości"_s});
    c.push_back({.window = u"TWyksztalcenia"_s, .group = u"Człowiek"_s, .menuItem = u"Wy&kształcenia"_s,
                 .caption = u"Wykształcenia"_s, .table = u"wyksztalcenia"_s, .prefix = u"wyk"_s,
                 .dataset = u"qryWyksztalcenia"_s, .name = Name(u"okreslenie", 24), .activeWord = s(kAktualne),
                 .genitive = u"Wykształcenia"_s, .nominative = u"Wykształcenie"_s});
    c.push_back({.window = u"TWyznania"_s, .group = u"Człowiek"_s, .menuItem = u"&Wyznania"_s, .caption = u"Wyznania"_s,
                 .table = u"wyznania"_s, .prefix = u"wyz"_s, .dataset = u"qryWyznania"_s, .name = Name(u"nazwa", 24),
                 .activeWord = s(kAktualne), .genitive = u"Wyznania"_s, .nominative = u"Wyznanie"_s});
    c.push_back({.window = u"TZaangazowania"_s, .group = u"Człowiek"_s, .menuItem = u"Z&aangażowania"_s,
                 .caption = u"Zaangażowania"_s, .table = u"zaangazowania"_s, .prefix = u"zwp"_s,
                 .dataset = u"qryZaangazowania"_s, .name = Name(u"okreslenie", 24), .activeWord = s(kAktualne),
                 .genitive = u"Zaangażowania"_s, .nominative = u"Zaangażowanie"_s});
    c.push_back({.window = u"TZawody"_s, .group = u"Człowiek"_s, .menuItem = u"&Zawody"_s, .caption = u"Zawdy"_s,
                 .menuCaption = u"&Zawody"_s, .table = u"zawody"_s, .prefix = u"zaw"_s, .dataset = u"qryZawody"_s,
                 .name = Name(u"nazwa", 16), .activeWord = s(kAktualny), .genitive = u"Zawodu"_s,
                 .nominative = u"Zawód"_s});
    // Instytucja
    c.push_back({.window = u"TObywatelstwa"_s, .group = u"Instytucja"_s, .menuItem = u"&Obywatelstwa"_s,
                 .caption = u"Obywatelstwa"_s, .table = u"obywatelstwa"_s, .prefix = u"obw"_s,
                 .dataset = u"qryObywatelstwa"_s, .name = Name(u"nazwa", 16), .activeWord = s(kAktualne),
                 .genitive = u"Obywatelstwa"_s, .nominative = u"Obywatelstwo"_s});
    // The one entry that sets markField itself. gridColumns takes that name as it is, apart from
    // the upper case, so the mark column reads CLC_PNSTW_F_AKTUALNY.
    c.push_back({.window = u"TPanstwa"_s, .group = u"Instytucja"_s, .menuItem = u"&Państwa"_s, .caption = u"Państwa"_s,
                 .table = u"panstwa"_s, .prefix = u"pnstw"_s, .dataset = u"qryPanstwa"_s, .name = Name(u"nazwa", 64),
                 .activeWord = s(kAktualne), .genitive = u"Państwa"_s, .nominative = u"Państwo"_s,
                 .markField = u"clc_pnstw_f_aktualny"_s});
    c.push_back({.window = u"TSzkoly"_s, .group = u"Instytucja"_s, .menuItem = u"&Szkoły"_s, .caption = u"Szkoły"_s,
                 .table = u"szkoly"_s, .prefix = u"szk"_s, .dataset = u"qrySzkoly"_s, .name = Name(u"nazwa", 128),
                 .activeWord = s(kAktualna), .genitive = u"Szkoły"_s, .nominative = u"Szkoła"_s});
    // A post office has no name column: the default TDictColumn has an empty name, and on that
    // sign both storedColumns and gridColumns leave it out. The required place takes over, and the
    // grid starts with Miejscowość, followed by Kod, Ulica, Powiat and Województwo. With hasLp
    // false there is no lp either, which leaves seven stored columns: id, these five and
    // f_aktualny.
    c.push_back({.window = u"TUrzedyPocztowe"_s, .group = u"Instytucja"_s, .menuItem = u"Urzędy pocztowe"_s,
                 .caption = u"Urzędy pocztowe"_s, .table = u"urzedy_pocztowe"_s, .prefix = u"upt"_s,
                 .dataset = u"qryUrzedyPocztowe"_s, .name = TDictColumn{},
                 .others = {Text(u"miejscowosc", 64, u"Miejscowość", true), Text(u"kod", 8, u"Kod"),
                            Text(u"ulica", 128, u"Ulica"), Text(u"powiat", 64, u"Powiat"),
                            Text(u"wojewodztwo", 24, u"Województwo")},
                 .hasLp = false, .activeWord = s(kAktualny), .genitive = u"Urzedu pocztowego"_s,
                 .nominative = u"Urząd pocztowy"_s});
    c.push_back({.window = u"TUrzedySC"_s, .group = u"Instytucja"_s, .menuItem = u"&Urzędy Stanu Cywilnego"_s,
                 .caption = u"Urzędy Stanu Cywilnego"_s, .menuCaption = u"&USC"_s, .table = u"usc"_s,
                 .prefix = u"usc"_s, .dataset = u"qryUSC"_s, .name = Name(u"nazwa", 64, true),
                 .others = {Text(u"adres", 128, u"Adres"), Text(u"telefon", 16, u"Telefon"), Text(u"fax", 16, u"Fax"),
                            Text(u"powiat", 64, u"Powiat"), Text(u"wojewodztwo", 64, u"Województwo")},
                 .hasLp = false, .activeWord = s(kAktualny), .genitive = u"USC"_s, .nominative = u"USC"_s});
    c.push_back({.window = u"TWojewodztwa"_s, .group = u"Instytucja"_s, .menuItem = u"Województwa"_s,
                 .caption = u"Województwa"_s, .table = u"wojewodztwa"_s, .prefix = u"woj"_s,
                 .dataset = u"qryWojewodztwa"_s, .name = Name(u"nazwa", 24), .activeWord = s(kAktualne),
                 .genitive = u"Województwa"_s, .nominative = u"Województwo"_s});
    // Inwentarz
    c.push_back({.window = u"TFormyWladGru"_s, .group = u"Inwentarz"_s, .menuItem = u"&Formy władania gruntami"_s,
                 .caption = u"Formy władania gruntami"_s, .table = u"formy_wladania_nieru"_s, .prefix = u"fwn"_s,
                 .dataset = u"qryFormyWladGru"_s, .name = Name(u"nazwa", 24), .activeWord = s(kAktualna),
                 .genitive = u"Formy władania gruntami"_s, .nominative = u"Forma władania gruntami"_s});
    c.push_back({.window = u"TFnObBud"_s, .group = u"Inwentarz"_s, .menuItem = u"Funkcje &obiektu budowlanego"_s,
                 .caption = u"Funkcje obiektu budowlanego"_s, .menuCaption = u"&Funkcje ob. budowlanego"_s,
                 .table = u"funkcja_obiektu_bud"_s, .prefix = u"fob"_s, .dataset = u"qryFnObBud"_s,
                 .name = Name(u"nazwa", 24), .activeWord = s(kAktualna), .genitive = u"Funkcji obiektu budowlanego"_s,
                 .nominative = u"Funkcja obiektu budowlanego"_s});
    // The upper half of a pair: TTpWps names this window as its master. lpVisible only hides the
    // number in the grid, as storedColumns looks at hasLp alone. The description is a Memo and
    // stays out of the grid too, which comes down to the name, the mark and the system number.
    c.push_back({.window = u"TGrpTpWps"_s, .group = u"Inwentarz"_s, .menuItem = u"Grupy &typów wyposażenia"_s,
                 .caption = u"Grupy typów wyposażenia"_s, .table = u"grupy_typow_wyp"_s, .prefix = u"gtw"_s,
                 .dataset = u"qryGrpTpWps"_s, .name = Name(u"nazwa", 24), .others = {Memo(u"opis", u"Opis")},
                 .lpVisible = false, .activeWord = s(kAktualna), .genitive = u"Grupy typów wyposażenia"_s,
                 .nominative = u"Grupy typów wyposażenia"_s, .kind = K::Groups});
    // Types belong to a group. masterWindow repeats the window name of the group's entry, and
    // linkColumn names the column that holds the group's key, with that entry's prefix gtw in it.
    // Both are plain strings that the compiler cannot check, so a renamed window or prefix has to
    // be changed here as well. The link column must also stand among the others, or storedColumns
    // would not list it.
    c.push_back({.window = u"TTpWps"_s, .group = u"Inwentarz"_s, .caption = u"Typy wyposażenia grupy "_s,
                 .table = u"typy_wyposazenia"_s, .prefix = u"tpw"_s, .dataset = u"gryTpWps"_s,
                 .name = Name(u"nazwa", 128),
                 .others = {Text(u"kod", 24, u"Kod", true), Memo(u"opis", u"Opis"), Key(u"gtw_id", u"Grupa", false)},
                 .hasLp = false, .activeWord = s(kAktualny), .genitive = u"Typu wyposażenia"_s,
                 .nominative = u"Typ wyposażenia"_s, .kind = K::Types, .masterWindow = u"TGrpTpWps"_s,
                 .linkColumn = u"gtw_id"_s});
    c.push_back({.window = u"TJednMiaPow"_s, .group = u"Inwentarz"_s, .menuItem = u"&Jednostki miary powierzchni"_s,
                 .caption = u"Jednostki miary powierzchni"_s, .table = u"jednostki_pow"_s, .prefix = u"jmp"_s,
                 .dataset = u"qryJednMiaPow"_s, .name = Name(u"nazwa", 24, true),
                 .others = {Text(u"skrot", 8, u"Skrót")}, .activeWord = s(kAktualna),
                 .genitive = u"Jednostki miary powierzchni"_s, .nominative = u"Jednostka miary powierzchni"_s});
    c.push_back({.window = u"TRodzajeGruntow"_s, .group = u"Inwentarz"_s, .menuItem = u"Rodzaje gr&untów"_s,
                 .caption = u"Rodzaje gruntów"_s, .table = u"rodzaje_gruntow"_s, .prefix = u"rgr"_s,
                 .dataset = u"qryRodzajeGruntow"_s, .name = Name(u"nazwa", 48), .activeWord = s(kAktualny),
                 .genitive = u"Rodzaju gruntu"_s, .nominative = u"Rodzaj gruntu"_s});
    c.push_back({.window = u"TStanyObiektow"_s, .group = u"Inwentarz"_s, .menuItem = u"Stany &obiektów"_s,
                 .caption = u"Stany obiektów"_s, .menuCaption = u"&Stany obiektow"_s, .table = u"stany_obiektu"_s,
                 .prefix = u"stn"_s, .dataset = u"qryStanyObiektow"_s, .name = Name(u"okreslenie", 24),
                 .activeWord = s(kAktualny), .genitive = u"Stnu obiektu"_s, .nominative = u"Stan obiektu"_s});
    c.push_back({.window = u"TCeleOfiar"_s, .group = u"Inwentarz"_s, .menuItem = u"&Cele ofiar"_s,
                 .caption = u"Cele ofiar"_s, .table = u"cele_ofiar"_s, .prefix = u"cof"_s, .dataset = u"qryCeleOfiar"_s,
                 .name = Name(u"okreslenie", 32), .activeWord = s(kAktualny), .genitive = u"Celu ofiary"_s,
                 .nominative = u"Cel ofiary"_s});
    // Katecheza
    c.push_back({.window = u"TLokaleKtch"_s, .group = u"Katecheza"_s, .menuItem = u"&Lokale katechetyczne"_s,
                 .caption = u"Lokale katechetyczne"_s, .table = u"lokale_katechetyczne"_s, .prefix = u"lktch"_s,
                 .dataset = u"qryLokaleKtch"_s, .name = Name(u"nazwa", 32),
                 .others = {Memo(u"opis", u"Opis"), Calc(u"CLC_OPIS", TDictCalc::Head255, u"opis", u"Opis", 255)},
                 .activeWord = s(kAktualny), .genitive = u"Lokalu"_s, .nominative = u"Lokal"_s, .kind = K::Rooms});
    // The numeric grade is written out member by member because no helper makes a Float column.
    // Its format "0.0" asks for one decimal, the way formatNumber turns 4.5 into "4,5", and
    // WidthOf gives it the fixed 80. The name column has a title of its own here, which replaces
    // the default "Nazwa".
    c.push_back({.window = u"TOcenyWynNaucz"_s, .group = u"Katecheza"_s, .menuItem = u"&Oceny"_s,
                 .caption = u"Oceny wyników nauczania"_s, .table = u"oceny_wyn_nauczania"_s, .prefix = u"own"_s,
                 .dataset = u"qryOcenyWynNaucz"_s, .name = Name(u"ocena_slo", 16, false, u"Ocena słownie"),
                 .others = {{.name = u"ocena_licz"_s, .type = FieldType::Float, .required = true,
                             .title = u"Ocena licz."_s, .displayFormat = u"0.0"_s}},
                 .activeWord = s(kAktualna), .genitive = u"Oceny"_s, .nominative = u"Ocena"_s});
    c.push_back({.window = u"TRodzKatechez"_s, .group = u"Katecheza"_s, .menuItem = u"&Rodzaje katechez"_s,
                 .caption = u"Rodzaje katechez"_s, .table = u"rodzaje_katechez"_s, .prefix = u"rktch"_s,
                 .dataset = u"qryRodzKatechez"_s, .name = Name(u"nazwa", 128), .activeWord = s(kAktualny),
                 .genitive = u"Rodzaju katechezy"_s, .nominative = u"Rodzaj katechezy"_s});
    // KPiR
    c.push_back({.window = u"TKsiegiPiR"_s, .group = u"KPiR"_s, .menuItem = u"&Księgi Przychodów i Rozchodów"_s,
                 .caption = u"Księgi Przychodów i Rozchodów"_s, .table = u"ksiegi_kpir"_s, .prefix = u"kpir"_s,
                 .dataset = u"qryKsiegiPiR"_s, .name = Name(u"nazwa", 64), .others = {Memo(u"opis", u"Opis")},
                 .hasLp = false, .activeWord = s(kAktualna), .genitive = u"Księgi Przychodów i Rozchodów"_s,
                 .nominative = u"Księga Przychodów i Rozchodów"_s, .kind = K::Elsewhere});
    c.push_back({.window = u"TOgRodzPrzych"_s, .group = u"KPiR"_s, .menuItem = u"&Ogólne rodzaje przychodów"_s,
                 .caption = u"Ogólne rodzaje przychodów"_s, .table = u"ogol_rodz_przychodow"_s, .prefix = u"orp"_s,
                 .dataset = u"qryOgRodzPrzych"_s, .name = Name(u"nazwa", 40), .activeWord = s(kAktualny),
                 .genitive = u"Ogólnego rodzaje przychodów"_s, .nominative = u"Ogólny rodzaje przychodów"_s});
    c.push_back({.window = u"TOgRodzRozch"_s, .group = u"KPiR"_s, .menuItem = u"O&gólne rodzaje rozchdów"_s,
                 .caption = u"Ogólne rodzaje rozchodów"_s, .table = u"ogol_rodz_rozchodow"_s, .prefix = u"orr"_s,
                 .dataset = u"qryOgRodzRozch"_s, .name = Name(u"nazwa", 40), .activeWord = s(kAktualny),
                 .genitive = u"Ogólnego rodzaje rozchodów"_s, .nominative = u"Ogólny rodzaje rozchodu"_s});
    c.push_back({.window = u"TSzRodzPrzych"_s, .group = u"KPiR"_s, .menuItem = u"&Szczegółowe rodzaje przychodów"_s,
                 .caption = u"Szczegółowe rodzaje przychodów"_s, .table = u"szczeg_rodz_przychod"_s, .prefix = u"srp"_s,
                 .dataset = u"qrySzRodzPrzych"_s, .name = Name(u"nazwa", 64), .activeWord = s(kAktualny),
                 .genitive = u"Szczegółowego rodzaju przychodów"_s,
                 .nominative = u"Szczegółowego rodzaju przychodów"_s});
    c.push_back({.window = u"TSzRodzRozch"_s, .group = u"KPiR"_s, .menuItem = u"S&zczegółowe rodzaje  rozchodów"_s,
                 .caption = u"Szczegółowe rodzaje rozchodów"_s, .table = u"szczeg_rodz_rozchod"_s, .prefix = u"srr"_s,
                 .dataset = u"qrySzRodzRozch"_s, .name = Name(u"nazwa", 64), .activeWord = s(kAktualny),
                 .genitive = u"Szczegółowego rodzaju rozchodów"_s, .nominative = u"Szczegółowy rodzaj rozchodów"_s});
    // Parafia
    c.push_back({.window = u"TKaplaniParafii"_s, .group = u"Parafia"_s, .menuItem = u"&Kapłani Parafii"_s,
                 .caption = u"Kapłani Parafii"_s, .table = u"kaplani_parafii"_s, .prefix = u"kap"_s,
                 .dataset = u"qryKaplaniParafii"_s, .name = Name(u"nazwa", 56, false, u"Nazwisko i imię"),
                 .activeWord = s(kAktualny), .genitive = u"Kapłana Parafii"_s, .nominative = u"Kapłan Parafii"_s});
    // f_glowny is stored and required but hidden in the grid, and unlike f_nasza of the parishes
    // it has no calculated column that would show it.
    c.push_back({.window = u"TKosciolyParafii"_s, .group = u"Parafia"_s, .menuItem = u"K&ościoły Parafii"_s,
                 .caption = u"Kościoły Parafii"_s, .table = u"koscioly_parafii"_s, .prefix = u"kp"_s,
                 .dataset = u"qryKosciolyParafii"_s, .name = Name(u"nazwa", 64),
                 .others = {Flag(u"f_glowny", u"Główny", false)}, .activeWord = s(kAktualny), .genitive = u"Kościoła"_s,
                 .nominative = u"Kościół"_s, .defaults = {{u"f_glowny"_s, 0}}});
    c.push_back({.window = u"TMiejscowosciParafii"_s, .group = u"Parafia"_s, .menuItem = u"M&iejscowości Parafii"_s,
                 .caption = u"Miejscowości parafii"_s, .table = u"miejscowosci_parafii"_s, .prefix = u"mprf"_s,
                 .dataset = u"qryMiejscParaf"_s, .name = Name(u"nazwa", 64), .activeWord = s(kAktualna),
                 .genitive = u"Miejscowości prafii"_s, .nominative = u"Miejscowości parafii"_s, .kind = K::Localities});
    // Streets are tied to a locality in the same way as types to a group: mprf_id carries the
    // prefix of the entry above, is marked as required, and is hidden, so the key does not show in
    // the grid.
    c.push_back({.window = u"TUliceMiejscowParafii"_s, .group = u"Parafia"_s, .caption = u"Ulice "_s,
                 .menuCaption = u"&Ulice miejsc. parafii"_s, .table = u"ulice_miejscow_paraf"_s, .prefix = u"ump"_s,
                 .dataset = u"qryUliceMcParaf"_s, .name = Name(u"nazwa", 64),
                 .others = {Key(u"mprf_id", u"Miejscowość", false)}, .activeWord = s(kAktualna), .genitive = u"Ulicy"_s,
                 .nominative = u"Ulica"_s, .kind = K::Streets, .masterWindow = u"TMiejscowosciParafii"_s,
                 .linkColumn = u"mprf_id"_s});
    c.push_back({.window = u"TMiejscaPracy"_s, .group = u"Parafia"_s, .menuItem = u"Miejsca &pracy"_s,
                 .caption = u"Miejsca pracy"_s, .table = u"miejsca_pracy"_s, .prefix = u"mpr"_s,
                 .dataset = u"qryMiejscaPracy"_s, .name = Name(u"nazwa", 128), .activeWord = s(kAktualne),
                 .genitive = u"Miejsca pracy"_s, .nominative = u"Miejsce pracy"_s});
    c.push_back({.window = u"TMiejscaChrztu"_s, .group = u"Parafia"_s, .menuItem = u"Miejsca &chrztu"_s,
                 .caption = u"Miejsca chrztu"_s, .table = u"miejsca_chrztu"_s, .prefix = u"mch"_s,
                 .dataset = u"qryMiejscaChrztu"_s, .name = Name(u"okreslenie", 64, true), .activeWord = s(kAktualne),
                 .genitive = u"Miejsca chrztu"_s, .nominative = u"Miejsce chrztu"_s});
    c.push_back({.window = u"TMiejscaSpoczynkuZmarlych"_s, .group = u"Parafia"_s,
                 .menuItem = u"Miejsca spozczynku &zmarłych"_s, .caption = u"Miejsca spoczynku zmarłych"_s,
                 .menuCaption = u"&Miejsca spocz. zmarłych"_s, .table = u"miejsca_spocz_zm"_s, .prefix = u"mpz"_s,
                 .dataset = u"qryMiejscaSpoczZm"_s, .name = Name(u"okreslenie", 128), .activeWord = s(kAktualne),
                 .genitive = u"Miejsca spoczynku zmarłych"_s, .nominative = u"Miejsce spoczynku zmarłych"_s});
    c.push_back({.window = u"TRodzajeGrobow"_s, .group = u"Parafia"_s, .menuItem = u"Rodzaje &grobów"_s,
                 .caption = u"Rodzaje grobów"_s, .table = u"rodzaje_grobow"_s, .prefix = u"rgb"_s,
                 .dataset = u"qryRodzajeGrobow"_s, .name = Name(u"nazwa", 32), .activeWord = s(kAktualny),
                 .genitive = u"Rodzaju grobu"_s, .nominative = u"Rodzaj grobu"_s});
    // Built through With because the column widths are set by a loop over others, which an
    // initialiser cannot hold. The part inside the braces has to keep the declared order of the
    // members; the assignments in the lambda are free of it.
    c.push_back(With(TDictEntry{.window = u"TParafie"_s, .group = u"Parafia"_s, .menuItem = u"Parafie"_s,
                                .caption = u"Parafie"_s, .table = u"parafie"_s, .prefix = u"p"_s,
                                .dataset = u"qryParafie"_s, .name = Name(u"wezwanie", 80, false, u"Wezwanie"),
                                .activeWord = s(kAktualna), .genitive = u"Parafii"_s, .nominative = u"Parafia"_s},
                     [](TDictEntry& e) {
                         e.menuCaption = u"&Parafie"_s;
                         e.others = {Text(u"miejscowosc", 64, u"Miejscowość", true), Text(u"dekanat", 64, u"Dekanat"),
                                     Text(u"diecezja", 64, u"Diecezja"), Text(u"adres", 128, u"Adres"),
                                     Text(u"proboszcz", 40, u"Proboszcz"), Flag(u"f_nasza", u"Nasza", false),
                                     Calc(u"clc_f_nasza", TDictCalc::PlusMinus, u"f_nasza", u"Nasza", 1)};
                         e.hasLp = false;
                         e.defaults = {{u"f_nasza"_s, 0}};
                         e.kind = K::Parishes;
                         // Has to equal the name of a stored column in others, written as it is
                         // there. gridColumns then puts Miejscowość before Wezwanie; a name that
                         // matches nothing would leave the usual order without any message.
                         // storedColumns does not look at it and keeps the name in front.
                         e.leadColumn = u"miejscowosc"_s;
                         // Narrower than their sizes, so that the list fits a window.
                         e.name.width = 230;
                         // By their sizes the grid's columns would take 2110 in all, as six of
                         // them would reach the limit of 320. With these widths it is 150 + 230 +
                         // 120 + 120 + 230 + 150 + 60, then 70 for the mark and 60 for the system
                         // number, 1190 together. f_nasza is hidden and needs no width.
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
    c.push_back({.window = u"TRodzajeAdnotacji"_s, .group = u"Parafia"_s, .menuItem = u"Rodzaje &adnotacji"_s,
                 .caption = u"Rodzaje adnotacji"_s, .table = u"rodzaje_adnotacji"_s, .prefix = u"rad"_s,
                 .dataset = u"qryRodzajeAdnotacji"_s, .name = Name(u"nazwa", 64),
                 .others = {Flag(u"f_poufny", u"Poufna (0/1)", true)}, .activeWord = s(kAktualny),
                 .genitive = u"Rodzaju adnotacji"_s, .nominative = u"Rodzaj adnotacji"_s,
                 .defaults = {{u"f_poufny"_s, 0}}});
    c.push_back({.window = u"TRodzNumLok"_s, .group = u"Parafia"_s, .menuItem = u"&Rodzaje numeracji lokali"_s,
                 .caption = u"Rodzaje numeracji lokali"_s, .menuCaption = u"&Słownik"_s,
                 .table = u"rodzaje_numeracji_lo"_s, .prefix = u"rnl"_s, .dataset = u"qryRodzNumLok"_s,
                 .name = Name(u"nazwa", 16), .activeWord = s(kAktualny), .genitive = u"Rodzaju numeracji lokali"_s,
                 .nominative = u"Rodzaj numeracji lokali"_s});
    return c;
}

int WidthOf(const TDictColumn& column)
{
    if (column.width > 0)
        return column.width;
    switch (column.type) {
    case FieldType::String:
        // Eight for a character and 16 more, kept within limits: a size of 16 gives 144, a size of
        // 1 would give 24 and is raised to 60, a size of 64 would give 528 and is cut to 320. From
        // a size of 38 on the width no longer grows.
        return std::clamp(column.size * 8 + 16, 60, 320);
    case FieldType::Float:
        return 80;
    default:
        return 60;
    }
}

}  // namespace

// Lists what the table holds, in the order id, name, others, lp and f_aktualny. Hidden columns are
// included, since visible concerns the grid alone; calculated ones are not, because they have no
// stored value of their own. For TTpWps the result is id, nazwa, kod, opis, gtw_id and f_aktualny.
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

// Builds the grid from left to right: the lead column if there is one, the name, the other visible
// columns, lp, the mark and, last, the system number. The order of the add calls is the order of
// the grid, so a new column belongs at the place where it should appear. For TTpWps the result is
// Nazwa, Kod, Aktualny and Nr sys., as opis and gtw_id are hidden.
std::vector<GridColumn> TDictEntry::gridColumns() const
{
    std::vector<GridColumn> grid;
    auto add = [&grid](const QString& field, const TDictColumn& column) {
        GridColumn g;
        // The catalogue writes field names in either case; here they get one form, such as
        // CLC_F_NASZA for clc_f_nasza.
        g.field = field.toUpper();
        g.title = column.title;
        g.width = WidthOf(column);
        grid.push_back(g);
    };
    auto isLead = [this](const TDictColumn& other) {
        // An empty leadColumn matches nothing. Calculated columns are ruled out, because the loop
        // for the lead passes the name through column(), which the later loop spares them.
        return !leadColumn.isEmpty() && other.calc == TDictCalc::None && other.name == leadColumn;
    };
    for (const TDictColumn& other : others)
        if (isLead(other))
            add(column(other.name), other);
    if (!name.name.isEmpty())
        add(nameField(), name);
    // Skipping the lead keeps it from appearing twice. A stored column's name goes through
    // column(), while a calculated one carries its full field name already, as clc_f_nasza and
    // CLC_OPIS do.
    for (const TDictColumn& other : others)
        if (other.visible && !isLead(other))
            add(other.calc == TDictCalc::None ? column(other.name) : other.name, other);
    // Both have to be true: lpVisible alone cannot show a column that hasLp has left out of the
    // stored ones.
    if (hasLp && lpVisible)
        add(lpField(), {.type = FieldType::Integer, .title = QStringLiteral("Lp.")});
    // The field is the entry's markField, under the same title as the stored f_aktualny. The type
    // given to add serves only WidthOf, and the explicit 70 settles the width before the type is
    // looked at.
    add(markField, {.type = FieldType::String, .title = activeWord, .width = 70});
    add(keyField(), {.type = FieldType::Integer, .title = QStringLiteral("Nr sys.")});
    return grid;
}

// Built at the first call, and only once even if several threads call together, as the language
// promises for a local static. Nothing changes the vector afterwards, so its entries keep their
// addresses.
const std::vector<TDictEntry>& DictCatalogue()
{
    static const std::vector<TDictEntry> catalogue = MakeCatalogue();
    return catalogue;
}

const TDictEntry* FindDictEntry(const QString& windowOrDataset)
{
    // DictCatalogue returns a reference, so the address of entry points into the lasting list and
    // not into a copy. Either name will do, without regard to case: "qrywyznania" and "TWyznania"
    // lead to the same entry. An unknown name ends in null, which the caller has to test for.
    for (const TDictEntry& entry : DictCatalogue())
        if (entry.window.compare(windowOrDataset, Qt::CaseInsensitive) == 0 ||
            entry.dataset.compare(windowOrDataset, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

// Each picker is tied by window to a catalogue entry; the text has to match one, or FindDictEntry
// would return null for it. Rows leave out what they do not set, so the defaults of
// TDictPickerSpec count here: activeFilter is given only for TParafieLW and TTpWpsLW.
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

// Searches by the picker's own name only, without regard to case; the name of the dictionary
// window finds nothing here. Null means an unknown picker.
const TDictPickerSpec* FindDictPicker(const QString& picker)
{
    for (const TDictPickerSpec& spec : DictPickers())
        if (spec.picker.compare(picker, Qt::CaseInsensitive) == 0)
            return &spec;
    return nullptr;
}

}  // namespace olvex
