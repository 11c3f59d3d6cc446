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
    return QString::fromUtf8(text);
}

GridColumn col(const char* field, int width, const char* title = "")
{
    return {QString::fromLatin1(field), u(title), width};
}

void unit(TbcRecordDialog& entry, const char* text, int row, int column)
{
    entry.FieldGrid()->addWidget(new QLabel(u(text), entry.pnlClient), row, column, Qt::AlignLeft | Qt::AlignVCenter);
}

// The register's year: a spin edit of years.
void yearLimits(TbcRecordDialog& entry)
{
    entry.Field<DbSpinEdit>("edtRok")->setLimits(1000, 9999);
}

}  // namespace

const std::vector<TInventoryBook>& InventoryBooks()
{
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

TKInwentarz::TKInwentarz(const TInventoryBook& book, QWidget* parent) : TbcKsiega(parent)
{
    setObjectName(QString::fromLatin1(book.window));
    SetCaption(u(book.caption));
    SetMenuCaption(u(book.menuCaption));
    dmfInwentarz = new TdmfInwentarz(this);
    SetColumns(book.columns);
    SetRegister(dmfInwentarz, dmfInwentarz->*book.query);
    for (const char* field : book.centered)
        AddCenteredField(QString::fromLatin1(field));
    actDodajExecute = [this, make = book.entry] { OpenEntryForInsert(make()); };
    actPoprawExecute = [this, make = book.entry] { OpenEntryForEdit(make()); };
    actPrint = AddPrintAction(QString::fromLatin1(book.printAction), u(book.printCaption),
                              [name = QString::fromLatin1(book.printWindow)] { ShowPrintForm(name); });
    resize(900, 480);
}

// ---------------------------------------------------------------------------------------

TKWyposazeniePoz::TKWyposazeniePoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKWyposazeniePoz"));
    setWindowTitle(u("Pozycja księgi inwentarzowej - WYPOSAŻENIE"));
    using K = TFieldKind;
    // Four columns of label and control; the fourth, sixth... hold the buttons and units.
    AddFields({
        {"edtData", "Data wpisu:", "WPS_DT_WPISU", K::Date, "Data wpisu do księgi", 0, 1},
        {"edtRok", "Rok:", "WPS_ROK", K::Spin, "Rok zapisu w księdze", 0, 3},
        {"edtLp", "Nr:", "WPS_LP", K::Edit, "Nr kolejny zapisu w księdze w ramach roku", 0, 6, 1, true},
        {"edtTyp", "Typ wyposażenia:", "TPW_NAZWA", K::Edit, "Typ wyposażenia", 1, 1, 3, true},
        {"edtGrupa", "Grupa:", "GTW_NAZWA", K::Edit, "Grupa typu wyposażenia", 1, 6, 1, true},
        {"edtModel", "Model:", "WPS_MODEL", K::Edit, "Model", 2, 1},
        {"edtOznaczenie", "Oznaczenie:", "WPS_OZNACZENIE", K::Edit, "Oznaczenie egzemplarza wyposażenia", 2, 3, 1,
         true},
        {"edtNazwaWlasna", "Nazwa własna:", "WPS_NAZWA_WLASNA", K::Edit, "Nazwa własna egzemplarza", 2, 6},
        {"edtNrSeryjny", "Numer seryjny:", "WPS_NR_SERYJNY", K::Edit, "Numer seryjny nadany przez producenta", 3, 1},
        {"edtLiczebnosc", "Liczebność zestawu:", "WPS_LICZEBNOSC_ZEST", K::Edit, "Liczba sztuk w zestawie", 3, 3},
        {"edtLokalizacja", "Lokalizacja:", "WPS_LOKALIZACJA", K::Edit, "Miejsce, w którym znajduje się egzemplarz",
         3, 6},
        {"edtDtEksploat", "Data ekspl.:", "WPS_DT_EKSPLOAT", K::Date, "Data oddania do eksploatacji", 4, 1},
        {"edtWartoscPocz", "Wartość początkowa:", "WPS_WARTOSC_POCZ", K::Number, "Wartość początkowa", 4, 3},
        {"edtWartoscAkt", "Wartość aktualna:", "WPS_WARTOSC_AKT", K::Number, "Wartość aktualna", 4, 6},
        {"edtDtNabycia", "Data nabycia.:", "WPS_DT_NABYCIA", K::Date, "Data nabycia", 5, 1},
        {"edtNrDokNab", "Nr dok. nabycia.:", "WPS_NR_DOK_NAB", K::Edit, "Numer dokumentu nabycia", 5, 3},
        {"edtDtProdukcji", "Data produkcji:", "WPS_DT_PRODUKCJI", K::Date, "Data produkcji", 5, 6},
        {"cbxStan", "Stan obiektu:", "WPS_STN_ID", K::Lookup, "Stan obiektu", 6, 1, 1, false, &Lists::StanyObiektow},
        {"chkZlikwidowany", "Zlikwidowany", "WPS_F_ZLIKWIDOWANY", K::Check, "Egzemplarz zlikwidowany", 6, 3},
        {"edtPrzyczLikw", "Przyczyna likwidacji:", "WPS_PRZYCZ_LIKW", K::Edit, "Przyczyna likwidacji", 6, 6},
        {"chkZabytek", "Zabytek", "WPS_F_ZABYTEK", K::Check, "Egzemplarz jest zabytkiem", 7, 1},
        {"edtOpis", "Opis:", "WPS_OPIS", K::Memo, "Opis", 8, 1, 7},
        {"edtNotatka", "Notatka:", "WPS_UWAGI", K::Memo, "Notatka", 9, 1, 7},
    });
    // The type's code comes with the type (the data module reads it): clearing the type
    // leaves the code, and so the marking.
    AddLinks({{"btnTyp", &LinkKinds::EquipmentType, "WPS_TPW_ID",
               {{QStringLiteral("TPW_NAZWA"), QStringLiteral("TPW_NAZWA")},
                {QStringLiteral("GTW_NAZWA"), QStringLiteral("GTW_NAZWA")}},
               1, 4}});
    btnOznaczenie = new QToolButton(pnlClient);
    btnOznaczenie->setObjectName(QStringLiteral("btnOznaczenie"));
    btnOznaczenie->setText(QStringLiteral("..."));
    btnOznaczenie->setToolTip(u("Utwórz oznaczenie ponownie"));
    FieldGrid()->addWidget(btnOznaczenie, 2, 4, Qt::AlignLeft | Qt::AlignVCenter);
    connect(btnOznaczenie, &QToolButton::clicked, this, [this] {
        RunGuarded([this] {
            if (Dataset* d = DataSet()) {
                EnsureEdit(d);
                TdmfInwentarz::BuildMarking(*d);
            }
        });
    });
    unit(*this, "szt.", 3, 4);
    unit(*this, "zł:", 4, 4);
    unit(*this, "zł:", 4, 7);
    yearLimits(*this);
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(3, 2);
    FieldGrid()->setColumnStretch(6, 2);
    Field<QWidget>("edtOpis")->setMinimumHeight(60);
    resize(960, 480);
}

// ---------------------------------------------------------------------------------------

TKObiektBudPoz::TKObiektBudPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKObiektBudPoz"));
    setWindowTitle(u("Pozycja księgi inwentarzowej - OBIEKTY BUDOWLANE"));
    using K = TFieldKind;
    AddFields({
        {"edtNazwa", "Nazwa:", "BUD_NAZWA", K::Edit, "Nazwa obiektu budowlanego", 0, 1, 4},
        {"edtLp", "Nr:", "BUD_LP", K::Edit, "Nr kolejny zapisu w księdze w ramach roku", 0, 6, 1, true},
        {"edtRok", "Rok:", "BUD_ROK", K::Spin, "Rok zapisu w księdze", 1, 6},
        {"edtData", "Data wpisu:", "BUD_DT_WPISU", K::Date, "Data wpisu do księgi", 2, 6},
        {"cbxFormaWladania", "Forma władania:", "BUD_FWN_ID", K::Lookup, "Forma władania", 1, 1, 1, false, &Lists::FormyWladania},
        {"cbxFunkcja", "Funkcja:", "BUD_FOB_ID", K::Lookup, "Funkcja obiektu budowlanego", 2, 1, 1, false, &Lists::FunkcjeObiektow},
        {"edtWartoscAkt", "Wartość aktualna:", "BUD_WARTOSC_AKT", K::Number, "Wartość aktualna", 3, 1},
        {"edtWartoscPocz", "Wartość początkowa:", "BUD_WATOSC_POCZ", K::Number, "Wartość początkowa", 4, 1},
        {"cbxStan", "Stan obiektu:", "BUD_STN_ID", K::Lookup, "Stan obiektu", 3, 4, 1, false, &Lists::StanyObiektow},
        {"edtRokOddania", "Rok otw.:", "BUD_ROK_ODDANIA", K::Edit, "Rok oddania do użytku", 4, 4},
        {"chkZabytek", "Zabytek", "BUD_F_ZABYTEK", K::Check, "Obiekt jest zabytkiem", 3, 6},
        {"cbxMiejscowosc", "Miejscowość:", "BUD_MIEJSCOWOSC", K::Combo, "Miejscowość", 5, 1, 4, false, nullptr, Lists::LocalityNames},
        {"edtOpis", "Opis:", "BUD_OPIS", K::Memo, "Opis", 6, 1, 6},
        {"edtNotatka", "Notatka:", "BUD_UWAGI", K::Memo, "Notatka", 7, 1, 6},
    });
    unit(*this, "zł", 3, 2);
    unit(*this, "zł", 4, 2);
    yearLimits(*this);
    // The narrow right-hand column still shows a whole date.
    auto* date = Field<QWidget>("edtData");
    date->setMinimumWidth(date->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 44);
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(4, 2);
    FieldGrid()->setColumnStretch(6, 1);
    resize(820, 440);
}

// ---------------------------------------------------------------------------------------

TKGruntyPoz::TKGruntyPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKGruntyPoz"));
    setWindowTitle(u("Pozycja księgi inwentarzowej - GRUNTY"));
    using K = TFieldKind;
    AddFields({
        {"edtData", "Data wpisu:", "GRU_DT_WPISU", K::Date, "Data wpisu do księgi", 0, 1},
        {"edtRok", "Rok:", "GRU_ROK", K::Spin, "Rok zapisu w księdze", 0, 3},
        {"edtLp", "Nr:", "GRU_LP", K::Edit, "Nr kolejny zapisu w księdze w ramach roku", 0, 6, 1, true},
        {"edtNazwa", "Nazwa:", "GRU_NAZWA", K::Edit, "Nazwa działki", 1, 1, 3},
        {"cbxRodzaj", "Rodzaj gruntu:", "GRU_RGR_ID", K::Lookup, "Rodzaj gruntu", 2, 1, 3, false, &Lists::RodzajeGruntow},
        {"cbxFormaWladania", "Forma władania:", "GRU_FWN_ID", K::Lookup, "Forma władania", 2, 6, 1, false, &Lists::FormyWladania},
        {"edtPowierzchnia", "Powierzchnia:", "GRU_POWIERZCHNIA", K::Number, "Powierzchnia", 3, 1},
        {"cbxJm", "J.m.:", "GRU_JMP_ID", K::Lookup, "Jednostka miary powierzchni", 3, 3, 1, false, &Lists::JednostkiPowierzchni},
        {"edtWartoscPocz", "Wartość początkowa:", "GRU_WARTOSC_POCZ", K::Number, "Wartość początkowa", 4, 1},
        {"edtWartoscAkt", "Wartość aktualna:", "GRU_WARTOSC_AKT", K::Number, "Wartość aktualna", 4, 6},
        {"cbxMiejscowosc", "Miejscowość:", "GRU_MIEJSCOWOSC", K::Combo, "Miejscowość", 5, 1, 3, false, nullptr, Lists::LocalityNames},
        {"edtNrDzialki", "Nr działki:", "GRU_NR_DZIALKI", K::Edit, "Numer działki", 5, 6},
        {"edtNrKsWieczystej", "Nr księgi wieczystej:", "GRU_NR_KS_WIECZYSTEJ", K::Edit, "Numer księgi wieczystej", 6,
         1, 3},
        {"edtSadRejestrowy", "Sąd rejestrowy:", "GRU_SAD_REJESTROWY", K::Edit, "Sąd prowadzący księgę wieczystą", 6,
         6},
        {"edtOpis", "Opis:", "GRU_OPIS", K::Memo, "Opis", 7, 1, 7},
        {"edtNotatka", "Notatka:", "GRU_UWAGI", K::Memo, "Notatka", 8, 1, 7},
    });
    unit(*this, "zł:", 4, 2);
    unit(*this, "zł:", 4, 7);
    yearLimits(*this);
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(3, 1);
    FieldGrid()->setColumnStretch(6, 2);
    resize(860, 460);
}

}  // namespace olvex
