/*
 * Gives the three registers of the inventory book one shared list window class and an entry window
 * each. InventoryBooks holds what differs between the lists: names, query, columns, entry window
 * factory and print. TKInwentarz takes one of these descriptions, makes its own data module, hands
 * module and query to TbcKsiega, and ties adding, editing and printing to the factory and the
 * print's name. The entry windows declare their fields by column name in one AddFields call, then
 * set limits, units and widths, which need the controls to exist already.
 */
#include "inventory/kinwentarz.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include "core/dataset/dataset.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "dict/lookuplists.h"
#include "forms/dbcomboedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbspinedit.h"
#include "inventory/dminwentarz.h"
#include "printing/printdlg.h"

namespace olvex {

namespace {

QString u(const char* text)
{
    // The literals hold Polish letters in UTF-8, which fromLatin1 would turn into wrong
    // characters; that conversion is kept for plain ASCII names.
    return QString::fromUtf8(text);
}

GridColumn col(const char* field, int width, const char* title = "")
{
    // The field name is ASCII, while the title may hold Polish letters and so goes through u. Just
    // two columns give a title of their own: "Zlikw." and "Nazwa obiektu".
    return {QString::fromLatin1(field), u(title), width};
}

void unit(TbcRecordDialog& entry, const char* text, int row, int column)
{
    // The caller picks a cell that the declared fields leave free, the one right after the
    // control: the count stands in row 3, column 3, so its "szt." goes to row 3, column 4. The
    // label is a child of pnlClient and is deleted with it.
    entry.FieldGrid()->addWidget(new QLabel(u(text), entry.pnlClient), row, column, Qt::AlignLeft | Qt::AlignVCenter);
}

// The register's year: a spin edit of years.
void yearLimits(TbcRecordDialog& entry)
{
    // Keeps the year at four digits. Call it after AddFields, which makes the control; each entry
    // window has to name its year field edtRok and declare it as K::Spin, because it is fetched
    // here by that name and as a DbSpinEdit.
    entry.Field<DbSpinEdit>("edtRok")->setLimits(1000, 9999);
}

}  // namespace

// The descriptions are filled by position, so their values must follow the order of the members in
// TInventoryBook, and a member added in the middle shifts those after it. The query is a pointer
// to a member, not to a dataset: it says which of the three queries to take, and each list window
// applies it to its own module.
const std::vector<TInventoryBook>& InventoryBooks()
{
    // Built on the first call and kept until the program ends, so references to the books stay
    // valid.
    static const std::vector<TInventoryBook> books{
        {"TKWyposazenie", "Księga Inwentarzowa - Wyposażenie", "&Wyposażenie", &TdmfInwentarz::qryWps,
         {col("WPS_ROK", 40), col("WPS_LP", 40), col("WPS_DT_WPISU", 80), col("TPW_NAZWA", 150), col("GTW_NAZWA", 110),
          col("WPS_MODEL", 110), col("WPS_OZNACZENIE", 110), col("WPS_NAZWA_WLASNA", 120),
          col("WPS_LOKALIZACJA", 130), col("WPS_DT_EKSPLOAT", 80), col("STN_OKRESLENIE", 90), col("WPS_DT_NABYCIA", 80),
          col("WPS_DT_PRODUKCJI", 80), col("WPS_NR_DOK_NAB", 90), col("WPS_LICZEBNOSC_ZEST", 90),
          col("WPS_WARTOSC_AKT", 90), col("WPS_WARTOSC_POCZ", 90), col("CLC_F_ZLIKWIDOWANY", 50, "Zlikw."),
          col("CLC_F_ZABYTEK", 55), col("WPS_ID", 50)},
         {"CLC_F_ZLIKWIDOWANY", "CLC_F_ZABYTEK"},
         [] { return new TKWyposazeniePoz; },
         "actPrtKsInwWyposazenie", "Księga Inwentarzowa - Wyposażenie", "TprtKsInwWyposazenie"},
        {"TKObiektBud", "Księga Inwentarzowa - Obiekty Budowlane", "Obiekty &budowlane", &TdmfInwentarz::qryObBud,
         {col("BUD_ROK", 40), col("BUD_LP", 40), col("BUD_DT_WPISU", 80), col("FOB_NAZWA", 120),
          col("FWN_NAZWA", 120), col("BUD_NAZWA", 200, "Nazwa obiektu"), col("BUD_MIEJSCOWOSC", 120),
          col("BUD_ROK_ODDANIA", 60), col("STN_OKRESLENIE", 90), col("CLC_F_ZABYTEK", 55),
          col("BUD_WARTOSC_AKT", 100), col("BUD_WATOSC_POCZ", 100), col("BUD_ID", 50)},
         {"CLC_F_ZABYTEK"},
         [] { return new TKObiektBudPoz; },
         "actPrtKsInwObBud", "Księga Inwentarzowa - Obiekty Budowlane", "TprtKsInwObBud"},
        {"TKGrunty", "Księga Inwentarzowa - Grunty", "&Grunty", &TdmfInwentarz::qryGrunty,
         {col("GRU_ROK", 40), col("GRU_LP", 40), col("GRU_DT_WPISU", 80), col("RGR_NAZWA", 140), col("FWN_NAZWA", 120),
          col("GRU_NAZWA", 140), col("GRU_MIEJSCOWOSC", 120), col("GRU_POWIERZCHNIA", 90), col("JMP_SKROT", 40),
          col("GRU_WARTOSC_AKT", 100), col("GRU_WARTOSC_POCZ", 100), col("GRU_ID", 50)},
         {},
         [] { return new TKGruntyPoz; },
         "actPrtKsInwGrunty", "Księga Inwentarzowa - &Grunty", "TprtKsInwGrunty"},
    };
    return books;
}

// Turns one description into a working list window. The module has to exist before SetRegister,
// which needs both the module and the dataset picked from it. Nothing here depends on which
// register it is; a difference between registers belongs in InventoryBooks.
TKInwentarz::TKInwentarz(const TInventoryBook& book, QWidget* parent) : TbcKsiega(parent)
{
    // One class serves three windows, so the class name cannot tell them apart; the object name
    // does, for example TKObiektBud.
    setObjectName(QString::fromLatin1(book.window));
    SetCaption(u(book.caption));
    SetMenuCaption(u(book.menuCaption));
    // The window owns its module, so the datasets of two open list windows are separate and go
    // away with their windows.
    dmfInwentarz = new TdmfInwentarz(this);
    SetColumns(book.columns);
    // Applies the member pointer to this window's module: for TKGrunty it yields
    // dmfInwentarz->qryGrunty.
    SetRegister(dmfInwentarz, dmfInwentarz->*book.query);
    // The centred columns are the calculated flags. The land register has none, so its list is
    // empty and the loop does nothing.
    for (const char* field : book.centered)
        AddCenteredField(QString::fromLatin1(field));
    // The factory is copied into the action, which therefore does not refer to book later. Each
    // run calls it anew and so opens a fresh entry window.
    actDodajExecute = [this, make = book.entry] { OpenEntryForInsert(make()); };
    actPoprawExecute = [this, make = book.entry] { OpenEntryForEdit(make()); };
    // The print is held by name only and looked up when the action runs, so the name must be
    // registered by then; RegisterInventoryPrints does that. The name is copied, and the action
    // uses nothing of this window.
    actPrint = AddPrintAction(QString::fromLatin1(book.printAction), u(book.printCaption),
                              [name = QString::fromLatin1(book.printWindow)] { ShowPrintForm(name); });
    resize(900, 480);
}

// ---------------------------------------------------------------------------------------

TKWyposazeniePoz::TKWyposazeniePoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    // Number, type, group and marking are display only. The number comes from the register's
    // numbering, type and group are copied by the picker behind btnTyp, and the marking is built
    // from the row, so none of them is typed by hand.
    setObjectName(QStringLiteral("TKWyposazeniePoz"));
    setWindowTitle(u("Pozycja księgi inwentarzowej - WYPOSAŻENIE"));
    using K = TFieldKind;
    // Four columns of label and control; the fourth, sixth... hold the buttons and units.
    AddFields({
        {.name = "edtData", .caption = "Data wpisu:", .field = "WPS_DT_WPISU", .kind = K::Date,
         .hint = "Data wpisu do księgi"},
        {.name = "edtRok", .caption = "Rok:", .field = "WPS_ROK", .kind = K::Spin, .hint = "Rok zapisu w księdze",
         .column = 3},
        {.name = "edtLp", .caption = "Nr:", .field = "WPS_LP", .kind = K::Edit,
         .hint = "Nr kolejny zapisu w księdze w ramach roku", .column = 6, .displayOnly = true},
        {.name = "edtTyp", .caption = "Typ wyposażenia:", .field = "TPW_NAZWA", .kind = K::Edit,
         .hint = "Typ wyposażenia", .row = 1, .span = 3, .displayOnly = true},
        {.name = "edtGrupa", .caption = "Grupa:", .field = "GTW_NAZWA", .kind = K::Edit,
         .hint = "Grupa typu wyposażenia", .row = 1, .column = 6, .displayOnly = true},
        {.name = "edtModel", .caption = "Model:", .field = "WPS_MODEL", .kind = K::Edit, .hint = "Model", .row = 2},
        {.name = "edtOznaczenie", .caption = "Oznaczenie:", .field = "WPS_OZNACZENIE", .kind = K::Edit,
         .hint = "Oznaczenie egzemplarza wyposażenia", .row = 2, .column = 3, .displayOnly = true},
        {.name = "edtNazwaWlasna", .caption = "Nazwa własna:", .field = "WPS_NAZWA_WLASNA", .kind = K::Edit,
         .hint = "Nazwa własna egzemplarza", .row = 2, .column = 6},
        {.name = "edtNrSeryjny", .caption = "Numer seryjny:", .field = "WPS_NR_SERYJNY", .kind = K::Edit,
         .hint = "Numer seryjny nadany przez producenta", .row = 3},
        {.name = "edtLiczebnosc", .caption = "Liczebność zestawu:", .field = "WPS_LICZEBNOSC_ZEST", .kind = K::Edit,
         .hint = "Liczba sztuk w zestawie", .row = 3, .column = 3},
        {.name = "edtLokalizacja", .caption = "Lokalizacja:", .field = "WPS_LOKALIZACJA", .kind = K::Edit,
         .hint = "Miejsce, w którym znajduje się egzemplarz", .row = 3, .column = 6},
        {.name = "edtDtEksploat", .caption = "Data ekspl.:", .field = "WPS_DT_EKSPLOAT", .kind = K::Date,
         .hint = "Data oddania do eksploatacji", .row = 4},
        {.name = "edtWartoscPocz", .caption = "Wartość początkowa:", .field = "WPS_WARTOSC_POCZ", .kind = K::Number,
         .hint = "Wartość początkowa", .row = 4, .column = 3},
        {.name = "edtWartoscAkt", .caption = "Wartość aktualna:", .field = "WPS_WARTOSC_AKT", .kind = K::Number,
         .hint = "Wartość aktualna", .row = 4, .column = 6},
        {.name = "edtDtNabycia", .caption = "Data nabycia.:", .field = "WPS_DT_NABYCIA", .kind = K::Date,
         .hint = "Data nabycia", .row = 5},
        {.name = "edtNrDokNab", .caption = "Nr dok. nabycia.:", .field = "WPS_NR_DOK_NAB", .kind = K::Edit,
         .hint = "Numer dokumentu nabycia", .row = 5, .column = 3},
        {.name = "edtDtProdukcji", .caption = "Data produkcji:", .field = "WPS_DT_PRODUKCJI", .kind = K::Date,
         .hint = "Data produkcji", .row = 5, .column = 6},
        {.name = "cbxStan", .caption = "Stan obiektu:", .field = "WPS_STN_ID", .kind = K::Lookup,
         .hint = "Stan obiektu", .row = 6, .lookup = &Lists::StanyObiektow},
        {.name = "chkZlikwidowany", .caption = "Zlikwidowany", .field = "WPS_F_ZLIKWIDOWANY", .kind = K::Check,
         .hint = "Egzemplarz zlikwidowany", .row = 6, .column = 3},
        {.name = "edtPrzyczLikw", .caption = "Przyczyna likwidacji:", .field = "WPS_PRZYCZ_LIKW", .kind = K::Edit,
         .hint = "Przyczyna likwidacji", .row = 6, .column = 6},
        {.name = "chkZabytek", .caption = "Zabytek", .field = "WPS_F_ZABYTEK", .kind = K::Check,
         .hint = "Egzemplarz jest zabytkiem", .row = 7},
        {.name = "edtOpis", .caption = "Opis:", .field = "WPS_OPIS", .kind = K::Memo, .hint = "Opis", .row = 8,
         .span = 7},
        {.name = "edtNotatka", .caption = "Notatka:", .field = "WPS_UWAGI", .kind = K::Memo, .hint = "Notatka",
         .row = 9, .span = 7},
    });
    // The type's code comes with the type (the data module reads it): clearing the type
    // leaves the code, and so the marking.
    AddLinks({{.name = "btnTyp", .kind = &LinkKinds::EquipmentType, .linkField = "WPS_TPW_ID",
               .copies = {{QStringLiteral("TPW_NAZWA"), QStringLiteral("TPW_NAZWA")},
                          {QStringLiteral("GTW_NAZWA"), QStringLiteral("GTW_NAZWA")}},
               .row = 1, .column = 4}});
    // Stands in row 2, column 4, right after the marking in column 3, in line with the type's
    // button one row above. The panel owns it.
    btnOznaczenie = new QToolButton(pnlClient);
    btnOznaczenie->setObjectName(QStringLiteral("btnOznaczenie"));
    btnOznaczenie->setText(QStringLiteral("..."));
    btnOznaczenie->setToolTip(u("Utwórz oznaczenie ponownie"));
    FieldGrid()->addWidget(btnOznaczenie, 2, 4, Qt::AlignLeft | Qt::AlignVCenter);
    connect(btnOznaczenie, &QToolButton::clicked, this, [this] {
        RunGuarded([this] {
            // The dataset is asked for at the click, not in the constructor, because the window is
            // built before it is bound to a row. Without a dataset the click does nothing.
            if (Dataset* d = DataSet()) {
                // The row must be in edit mode before BuildMarking changes it. The handler does
                // not post the row, so the new marking is saved or dropped together with the other
                // changes.
                EnsureEdit(d);
                TdmfInwentarz::BuildMarking(*d);
            }
        });
    });
    // The units follow their controls: the count and the initial value stand in column 3 with the
    // unit in column 4, the current value in column 6 with the unit in column 7.
    unit(*this, "szt.", 3, 4);
    unit(*this, "zł:", 4, 4);
    unit(*this, "zł:", 4, 7);
    yearLimits(*this);
    // The three control columns share spare width equally: 300 extra pixels give 100 to each.
    // Labels, buttons and units have no stretch factor and keep their size.
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(3, 2);
    FieldGrid()->setColumnStretch(6, 2);
    // Keeps several lines of the description visible when the window is made low; the note has no
    // such minimum.
    Field<QWidget>("edtOpis")->setMinimumHeight(60);
    resize(960, 480);
}

// ---------------------------------------------------------------------------------------

TKObiektBudPoz::TKObiektBudPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKObiektBudPoz"));
    setWindowTitle(u("Pozycja księgi inwentarzowej - OBIEKTY BUDOWLANE"));
    using K = TFieldKind;
    // The left side describes the building, while number, year and entry date are stacked in
    // column 6. Lookup fields are bound to a key column such as BUD_FWN_ID and get their choices
    // from a list. The locality is different: its combo is bound to the text column
    // BUD_MIEJSCOWOSC and is offered names, so no key is kept for it.
    AddFields({
        {.name = "edtNazwa", .caption = "Nazwa:", .field = "BUD_NAZWA", .kind = K::Edit,
         .hint = "Nazwa obiektu budowlanego", .span = 4},
        {.name = "edtLp", .caption = "Nr:", .field = "BUD_LP", .kind = K::Edit,
         .hint = "Nr kolejny zapisu w księdze w ramach roku", .column = 6, .displayOnly = true},
        {.name = "edtRok", .caption = "Rok:", .field = "BUD_ROK", .kind = K::Spin, .hint = "Rok zapisu w księdze",
         .row = 1, .column = 6},
        {.name = "edtData", .caption = "Data wpisu:", .field = "BUD_DT_WPISU", .kind = K::Date,
         .hint = "Data wpisu do księgi", .row = 2, .column = 6},
        {.name = "cbxFormaWladania", .caption = "Forma władania:", .field = "BUD_FWN_ID", .kind = K::Lookup,
         .hint = "Forma władania", .row = 1, .lookup = &Lists::FormyWladania},
        {.name = "cbxFunkcja", .caption = "Funkcja:", .field = "BUD_FOB_ID", .kind = K::Lookup,
         .hint = "Funkcja obiektu budowlanego", .row = 2, .lookup = &Lists::FunkcjeObiektow},
        {.name = "edtWartoscAkt", .caption = "Wartość aktualna:", .field = "BUD_WARTOSC_AKT", .kind = K::Number,
         .hint = "Wartość aktualna", .row = 3},
        {.name = "edtWartoscPocz", .caption = "Wartość początkowa:", .field = "BUD_WATOSC_POCZ", .kind = K::Number,
         .hint = "Wartość początkowa", .row = 4},
        {.name = "cbxStan", .caption = "Stan obiektu:", .field = "BUD_STN_ID", .kind = K::Lookup,
         .hint = "Stan obiektu", .row = 3, .column = 4, .lookup = &Lists::StanyObiektow},
        {.name = "edtRokOddania", .caption = "Rok otw.:", .field = "BUD_ROK_ODDANIA", .kind = K::Edit,
         .hint = "Rok oddania do użytku", .row = 4, .column = 4},
        {.name = "chkZabytek", .caption = "Zabytek", .field = "BUD_F_ZABYTEK", .kind = K::Check,
         .hint = "Obiekt jest zabytkiem", .row = 3, .column = 6},
        {.name = "cbxMiejscowosc", .caption = "Miejscowość:", .field = "BUD_MIEJSCOWOSC", .kind = K::Combo,
         .hint = "Miejscowość", .row = 5, .span = 4, .names = Lists::LocalityNames},
        {.name = "edtOpis", .caption = "Opis:", .field = "BUD_OPIS", .kind = K::Memo, .hint = "Opis", .row = 6,
         .span = 6},
        {.name = "edtNotatka", .caption = "Notatka:", .field = "BUD_UWAGI", .kind = K::Memo, .hint = "Notatka",
         .row = 7, .span = 6},
    });
    // Both values stand on the left, so their units take column 2, before the labels of the
    // condition and the opening year.
    unit(*this, "zł", 3, 2);
    unit(*this, "zł", 4, 2);
    // Limits the register year alone; the opening year in edtRokOddania is a plain edit and is not
    // touched.
    yearLimits(*this);
    // The narrow right-hand column still shows a whole date.
    auto* date = Field<QWidget>("edtData");
    // Measured in the field's own font, so the minimum follows the font size. If the ten
    // characters take 70 pixels, the field gets at least 70 + 44 = 114.
    date->setMinimumWidth(date->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 44);
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(4, 2);
    // Half the factor of the other two: of 100 spare pixels, columns 1 and 4 get 40 each and this
    // one 20. That is why the date above needs its own minimum width.
    FieldGrid()->setColumnStretch(6, 1);
    resize(820, 440);
}

// ---------------------------------------------------------------------------------------

TKGruntyPoz::TKGruntyPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKGruntyPoz"));
    setWindowTitle(u("Pozycja księgi inwentarzowej - GRUNTY"));
    using K = TFieldKind;
    // The area has no fixed unit label, because its unit is part of the entry: cbxJm stores the
    // key in GRU_JMP_ID, and the list and the print show the joined JMP_SKROT. Land has no
    // monument flag and no state, unlike the other two registers.
    AddFields({
        {.name = "edtData", .caption = "Data wpisu:", .field = "GRU_DT_WPISU", .kind = K::Date,
         .hint = "Data wpisu do księgi"},
        {.name = "edtRok", .caption = "Rok:", .field = "GRU_ROK", .kind = K::Spin, .hint = "Rok zapisu w księdze",
         .column = 3},
        {.name = "edtLp", .caption = "Nr:", .field = "GRU_LP", .kind = K::Edit,
         .hint = "Nr kolejny zapisu w księdze w ramach roku", .column = 6, .displayOnly = true},
        {.name = "edtNazwa", .caption = "Nazwa:", .field = "GRU_NAZWA", .kind = K::Edit, .hint = "Nazwa działki",
         .row = 1, .span = 3},
        {.name = "cbxRodzaj", .caption = "Rodzaj gruntu:", .field = "GRU_RGR_ID", .kind = K::Lookup,
         .hint = "Rodzaj gruntu", .row = 2, .span = 3, .lookup = &Lists::RodzajeGruntow},
        {.name = "cbxFormaWladania", .caption = "Forma władania:", .field = "GRU_FWN_ID", .kind = K::Lookup,
         .hint = "Forma władania", .row = 2, .column = 6, .lookup = &Lists::FormyWladania},
        {.name = "edtPowierzchnia", .caption = "Powierzchnia:", .field = "GRU_POWIERZCHNIA", .kind = K::Number,
         .hint = "Powierzchnia", .row = 3},
        {.name = "cbxJm", .caption = "J.m.:", .field = "GRU_JMP_ID", .kind = K::Lookup,
         .hint = "Jednostka miary powierzchni", .row = 3, .column = 3, .lookup = &Lists::JednostkiPowierzchni},
        {.name = "edtWartoscPocz", .caption = "Wartość początkowa:", .field = "GRU_WARTOSC_POCZ", .kind = K::Number,
         .hint = "Wartość początkowa", .row = 4},
        {.name = "edtWartoscAkt", .caption = "Wartość aktualna:", .field = "GRU_WARTOSC_AKT", .kind = K::Number,
         .hint = "Wartość aktualna", .row = 4, .column = 6},
        {.name = "cbxMiejscowosc", .caption = "Miejscowość:", .field = "GRU_MIEJSCOWOSC", .kind = K::Combo,
         .hint = "Miejscowość", .row = 5, .span = 3, .names = Lists::LocalityNames},
        {.name = "edtNrDzialki", .caption = "Nr działki:", .field = "GRU_NR_DZIALKI", .kind = K::Edit,
         .hint = "Numer działki", .row = 5, .column = 6},
        {.name = "edtNrKsWieczystej", .caption = "Nr księgi wieczystej:", .field = "GRU_NR_KS_WIECZYSTEJ",
         .kind = K::Edit, .hint = "Numer księgi wieczystej", .row = 6, .span = 3},
        {.name = "edtSadRejestrowy", .caption = "Sąd rejestrowy:", .field = "GRU_SAD_REJESTROWY", .kind = K::Edit,
         .hint = "Sąd prowadzący księgę wieczystą", .row = 6, .column = 6},
        {.name = "edtOpis", .caption = "Opis:", .field = "GRU_OPIS", .kind = K::Memo, .hint = "Opis", .row = 7,
         .span = 7},
        {.name = "edtNotatka", .caption = "Notatka:", .field = "GRU_UWAGI", .kind = K::Memo, .hint = "Notatka",
         .row = 8, .span = 7},
    });
    // The initial value's unit goes to column 2 and the current value's to column 7, each right
    // after its control.
    unit(*this, "zł:", 4, 2);
    unit(*this, "zł:", 4, 7);
    yearLimits(*this);
    FieldGrid()->setColumnStretch(1, 2);
    // Column 3 holds the short year and unit controls, so it grows half as fast as columns 1 and
    // 6: 100 spare pixels are split 40, 20 and 40. The wider fields, such as the name, span across
    // it.
    FieldGrid()->setColumnStretch(3, 1);
    FieldGrid()->setColumnStretch(6, 2);
    resize(860, 460);
}

}  // namespace olvex
