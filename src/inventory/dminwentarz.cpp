/*
 * Sets up the datasets of three inventory registers: land, buildings and equipment. For each one a
 * TInventoryRegister gives the table, the select and the two value fields, and a TRegisterDecl the
 * captions; makeQuery joins them into a Dataset and the constructor adds what is particular to the
 * register. From then on handlers hung on the datasets do the work: defaults on insert, a current
 * value taken from the initial one, and for equipment a marking rebuilt when one of its parts
 * changes. Some handlers wrap one set earlier, so the order of the set-up matters.
 */
#include "inventory/dminwentarz.h"

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "core/records/registerdecl.h"
#include "core/text/persontext.h"

namespace olvex {

namespace {

// The literals hold Polish letters in UTF-8, which fromLatin1 would garble.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

QStringList upper(std::initializer_list<const char*> columns)
{
    QStringList names;
    for (const char* c : columns)
        names << QString::fromLatin1(c).toUpper();
    return names;
}

// Amounts: shown with thousands separated, typed with two decimals.
void money(Dataset* q, std::initializer_list<const char*> fields)
{
    for (const char* field : fields) {
        FieldDef& def = q->fieldDef(QString::fromLatin1(field));
        def.displayFormat = QStringLiteral(",0.00");
        def.editFormat = QStringLiteral("0.00");
    }
}

// Field names must match the columns of Grunty's select. The last three come from its joined
// dictionaries, so they are absent from the column list the constructor passes on for updates.
const TRegisterDecl kGrunty{
    {"g_grunty", "grunty", "GRU_ID", "GRU_ROK", "GRU_LP", "GRU_DT_WPISU"},
    {
        {"GRU_ID", "Nr sys.", true},
        {"GRU_ROK", "Rok", true},
        {"GRU_LP", "Nr", true},
        {"GRU_DT_WPISU", "Data wpisu", true},
        {"GRU_RGR_ID", "Rodzaj gruntu", true},
        {"GRU_POWIERZCHNIA", "Powierzchnia", true, "0.00"},
        {"GRU_JMP_ID", "J.m.", true},
        {"GRU_NAZWA", "Nazwa"},
        {"GRU_MIEJSCOWOSC", "Miejscowść"},
        {"GRU_NR_DZIALKI", "Nr działki"},
        {"GRU_NR_KS_WIECZYSTEJ", "Nr w ks. wiecz."},
        {"GRU_SAD_REJESTROWY", "Sąd rejestrowy"},
        {"GRU_WARTOSC_POCZ", "Wartość pocz."},
        {"GRU_WARTOSC_AKT", "Wartść akt."},
        {"GRU_FWN_ID", "Forma władania", true},
        {"GRU_OPIS", "Opis"},
        {"GRU_UWAGI", "Notatka"},
        {"RGR_NAZWA", "Rodzaj gruntu"},
        {"JMP_SKROT", "J.m."},
        {"FWN_NAZWA", "Forma władania"},
    },
    {},
    "Gruntu",
    "Grunt",
};

// The initial value is spelled BUD_WATOSC_POCZ here, in ObBud and in the constructor's column
// list. The name can change only in all of them together, or the field loses its caption, its
// amount format or its rule.
const TRegisterDecl kObBud{
    {"g_obiekty_budowlane", "obiekty_budowlane", "BUD_ID", "BUD_ROK", "BUD_LP", "BUD_DT_WPISU"},
    {
        {"BUD_ID", "Nr sys.", true},
        {"BUD_ROK", "Rok"},
        {"BUD_LP", "Nr", true},
        {"BUD_DT_WPISU", "Data wpisu", true},
        {"BUD_NAZWA", "Nazwa obiektu budowlanego", true},
        {"BUD_MIEJSCOWOSC", "Miejscowość"},
        {"BUD_FOB_ID", "Funkcja", true},
        {"BUD_ROK_ODDANIA", "Rok otw."},
        {"BUD_FWN_ID", "Forma władania", true},
        {"BUD_WARTOSC_AKT", "Wartość akt."},
        {"BUD_WATOSC_POCZ", "Wartość pocz."},
        {"BUD_F_ZABYTEK", "Zabytek", true},
        {"BUD_OPIS", "Opis"},
        {"BUD_UWAGI", "Notatka"},
        {"BUD_STN_ID", "Stan"},
        {"FOB_NAZWA", "Funkcja"},
        {"FWN_NAZWA", "Forma władania"},
        {"STN_OKRESLENIE", "Stan"},
    },
    {},
    "Obiektu budowlanego",
    "Obiekt budowlany",
};

const TRegisterDecl kWps{
    {"g_wyposazenie", "wyposazenie", "WPS_ID", "WPS_ROK", "WPS_LP", "WPS_DT_WPISU"},
    {
        {"WPS_ID", "Nr sys.", true},
        {"WPS_ROK", "Rok", true},
        {"WPS_LP", "Nr", true},
        {"WPS_DT_WPISU", "Data", true},
        {"WPS_TPW_ID", "Typ", true},
        {"WPS_NAZWA_WLASNA", "Nazwa"},
        {"WPS_MODEL", "Model"},
        {"WPS_NR_SERYJNY", "Nr seryjny"},
        {"WPS_OZNACZENIE", "Oznaczenie", true},
        {"WPS_LICZEBNOSC_ZEST", "Liczebność zest.", true, "0"},
        {"WPS_WARTOSC_POCZ", "Wartość pocz."},
        {"WPS_WARTOSC_AKT", "Wartość akt."},
        {"WPS_LOKALIZACJA", "Lokalizacja"},
        {"WPS_DT_PRODUKCJI", "Data prod.", false},
        {"WPS_NR_DOK_NAB", "Nr dok. nab."},
        {"WPS_DT_NABYCIA", "Data nab.", false},
        {"WPS_DT_EKSPLOAT", "Data ekpl.", false},
        {"WPS_STN_ID", "Stan"},
        {"WPS_F_ZABYTEK", "Zabytek", true},
        {"WPS_F_ZLIKWIDOWANY", "Zlikwidowany", true},
        {"WPS_PRZYCZ_LIKW", "Przyczyna likw."},
        {"WPS_OPIS", "Opis"},
        {"WPS_UWAGI", "Notatka"},
        {"TPW_NAZWA", "Typ wyposażenia"},
        {"GTW_NAZWA", "Grupa"},
        {"STN_OKRESLENIE", "Stan"},
    },
    {},
    "Egzemplarza wyposażenia",
    "Egzemplarz wyposażenia",
};

Dataset* makeQuery(QObject* owner, const char* name, const TInventoryRegister& reg, const TRegisterDecl& decl,
                   const QStringList& columns, const QString& key)
{
    // Without a main connection the dataset is still built, with a null one, and cnMain() is not
    // called. The owner becomes the QObject parent and so deletes the dataset.
    auto* q = new Dataset(HasMainConnection() ? &cnMain() : nullptr, owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setSql(QString::fromUtf8(reg.select));
    q->setUpdateTable(QString::fromLatin1(reg.table), columns, key);
    InstallRegister(q, decl);
    FollowInitialValue(q, QString::fromLatin1(reg.initialValue), QString::fromLatin1(reg.currentValue));
    money(q, {reg.initialValue, reg.currentValue});
    return q;
}

const QString kWpsRok = QStringLiteral("WPS_ROK");
const QString kTypeId = QStringLiteral("WPS_TPW_ID");
const QString kTypeCode = QStringLiteral("TPW_KOD");

}  // namespace

// The outer joins keep an entry whose dictionary id is null or unmatched, with a null name beside
// it; inner joins would drop it from the register.
const TInventoryRegister TdmfInwentarz::Grunty{
    "grunty",
    "SELECT grunty.*, rgr_nazwa, jmp_skrot, fwn_nazwa\n"
    "FROM grunty\n"
    "  LEFT OUTER JOIN rodzaje_gruntow ON gru_rgr_id = rgr_id\n"
    "  LEFT OUTER JOIN jednostki_pow ON gru_jmp_id = jmp_id\n"
    "  LEFT OUTER JOIN formy_wladania_nieru ON gru_fwn_id = fwn_id",
    "GRU_WARTOSC_POCZ",
    "GRU_WARTOSC_AKT",
};

const TInventoryRegister TdmfInwentarz::ObBud{
    "obiekty_budowlane",
    "SELECT obiekty_budowlane.*, fob_nazwa, fwn_nazwa, stn_okreslenie\n"
    "FROM obiekty_budowlane\n"
    "  LEFT OUTER JOIN funkcja_obiektu_bud ON bud_fob_id = fob_id\n"
    "  LEFT OUTER JOIN formy_wladania_nieru ON bud_fwn_id = fwn_id\n"
    "  LEFT OUTER JOIN stany_obiektu ON bud_stn_id = stn_id",
    "BUD_WATOSC_POCZ",
    "BUD_WARTOSC_AKT",
};

// The group is reached through the type, so its join has to follow that of typy_wyposazenia, and
// an item without a type has neither group nor code. tpw_kod is selected for BuildMarking.
const TInventoryRegister TdmfInwentarz::Wps{
    "wyposazenie",
    "SELECT wyposazenie.*, tpw_nazwa, tpw_kod, gtw_nazwa, stn_okreslenie\n"
    "FROM wyposazenie\n"
    "  LEFT OUTER JOIN typy_wyposazenia ON wps_tpw_id = tpw_id\n"
    "  LEFT OUTER JOIN grupy_typow_wyp ON tpw_gtw_id = gtw_id\n"
    "  LEFT OUTER JOIN stany_obiektu ON wps_stn_id = stn_id",
    "WPS_WARTOSC_POCZ",
    "WPS_WARTOSC_AKT",
};

void AddPlusMinus(Dataset* q, const QString& name, const QString& caption, const QString& flagField)
{
    q->addCalcField(name, FieldType::String, caption, 1,
                    [flagField](const Dataset& d) -> QVariant { return PlusMinus(d.value(flagField)); });
}

// Fills the current value only while it is empty: 1200 typed as the initial value becomes the
// current one too, and a later correction of the initial value to 1500 leaves the 1200. Clearing
// the initial value changes nothing. The handler replaces any set earlier for that field.
void FollowInitialValue(Dataset* q, const QString& initialField, const QString& currentField)
{
    // The control writes the value once the typing is finished, so the rule sees the whole
    // amount typed, never its first digit.
    q->fieldChanged[initialField] = [initialField, currentField](Dataset& d) {
        if (d.isNull(currentField) && !d.isNull(initialField))
            d.setValue(currentField, d.value(initialField));
    };
}

// Builds the marking whole from the record each time, so it can be called after any change and as
// often as needed. A null year, number or count goes in as 0.
void TdmfInwentarz::BuildMarking(Dataset& d)
{
    if (!d.isEditing())
        return;
    d.setValue(QStringLiteral("WPS_OZNACZENIE"),
               text::InventoryMark(d.value(kWpsRok).toInt(), d.value(QStringLiteral("WPS_LP")).toInt(),
                                   d.value(QStringLiteral("WPS_LICZEBNOSC_ZEST")).toInt(), d.text(kTypeCode)));
}

TdmfInwentarz::TdmfInwentarz(QObject* owner) : QObject(owner)
{
    qryGrunty = makeQuery(this, "qryGrunty", Grunty, kGrunty,
                          upper({"gru_id", "gru_rok", "gru_lp", "gru_dt_wpisu", "gru_rgr_id", "gru_powierzchnia",
                                 "gru_jmp_id", "gru_nazwa", "gru_miejscowosc", "gru_nr_dzialki",
                                 "gru_nr_ks_wieczystej", "gru_sad_rejestrowy", "gru_wartosc_pocz", "gru_wartosc_akt",
                                 "gru_fwn_id", "gru_opis", "gru_uwagi"}),
                          QStringLiteral("GRU_ID"));
    // The area is not one of the two amounts makeQuery hands to money(), so its edit format is set
    // separately.
    qryGrunty->fieldDef(QStringLiteral("GRU_POWIERZCHNIA")).editFormat = QStringLiteral("0.00");

    qryObBud = makeQuery(this, "qryObBud", ObBud, kObBud,
                         upper({"bud_id", "bud_rok", "bud_lp", "bud_dt_wpisu", "bud_nazwa", "bud_miejscowosc",
                                "bud_fob_id", "bud_rok_oddania", "bud_fwn_id", "bud_wartosc_akt", "bud_watosc_pocz",
                                "bud_f_zabytek", "bud_opis", "bud_uwagi", "bud_stn_id"}),
                         QStringLiteral("BUD_ID"));
    // The handler already there is copied into the lambda and run first; a plain assignment would
    // lose it. It is called without a test, so makeQuery must have left one on the dataset.
    qryObBud->afterInsert = [previous = qryObBud->afterInsert](Dataset& d) {
        previous(d);
        d.setValue(QStringLiteral("BUD_F_ZABYTEK"), 0);
    };
    AddPlusMinus(qryObBud, QStringLiteral("CLC_F_ZABYTEK"), u("Zabytek"), QStringLiteral("BUD_F_ZABYTEK"));

    // TPW_KOD is not in this list: it belongs to typy_wyposazenia, and on this record it only
    // serves the marking.
    qryWps = makeQuery(this, "qryWps", Wps, kWps,
                       upper({"wps_id", "wps_rok", "wps_lp", "wps_dt_wpisu", "wps_tpw_id", "wps_nazwa_wlasna",
                              "wps_model", "wps_nr_seryjny", "wps_oznaczenie", "wps_liczebnosc_zest",
                              "wps_wartosc_pocz", "wps_wartosc_akt", "wps_lokalizacja", "wps_dt_produkcji",
                              "wps_nr_dok_nab", "wps_dt_nabycia", "wps_dt_eksploat", "wps_stn_id", "wps_f_zabytek",
                              "wps_f_zlikwidowany", "wps_przycz_likw", "wps_opis", "wps_uwagi"}),
                       QStringLiteral("WPS_ID"));
    Dataset* w = qryWps;
    // The marking is built last because it reads the count, set to 1 just before.
    w->afterInsert = [previous = w->afterInsert](Dataset& d) {
        previous(d);
        d.setValue(QStringLiteral("WPS_F_ZABYTEK"), 0);
        d.setValue(QStringLiteral("WPS_F_ZLIKWIDOWANY"), 0);
        d.setValue(QStringLiteral("WPS_LICZEBNOSC_ZEST"), 1);
        BuildMarking(d);  // with no type yet: ".09.15"
    };
    // The marking follows the register year (an entry moved to another year takes that
    // year's next number and is marked with both), the number, the count and the type code.
    const std::function<void(Dataset&)> renumber = w->fieldChanged[kWpsRok];
    // The earlier handler runs first, so that the marking takes the number it assigns; the other
    // way round this call would still use the old number. renumber is a copy taken before the
    // assignment, and it is tested because calling an empty std::function throws.
    w->fieldChanged[kWpsRok] = [renumber](Dataset& d) {
        if (renumber)
            renumber(d);
        BuildMarking(d);
    };
    for (const char* field : {"WPS_LP", "WPS_LICZEBNOSC_ZEST", "TPW_KOD"})
        w->fieldChanged[QString::fromLatin1(field)] = [](Dataset& d) { BuildMarking(d); };
    // A type chosen brings its code; a type cleared leaves the code, and so the marking.
    w->fieldChanged[kTypeId] = [](Dataset& d) {
        if (d.isNull(kTypeId))
            return;
        // The code on the record still belongs to the type it had before, so the new one is read
        // from the dictionary. Setting TPW_KOD then runs the handler hung on it above, which
        // rebuilds the marking; that is why BuildMarking is not called here.
        d.setValue(kTypeCode, cnMain().selectValue(QStringLiteral("SELECT tpw_kod FROM typy_wyposazenia WHERE tpw_id = :id"),
                                                   {{QStringLiteral("id"), d.value(kTypeId)}}));
    };
    // A set has at least one piece: a smaller count is refused before anything is written.
    w->beforePost = [](Dataset& d) {
        // An empty count reads as 0 and is refused like 0 or -2, while 1 passes. The user sees the
        // message first, then the exception breaks off the post.
        if (d.value(QStringLiteral("WPS_LICZEBNOSC_ZEST")).toInt() < 1) {
            ShowError(u("Liczebność zestawu musi być większa od zera."));
            throw AbortOperation();
        }
    };
    // These columns are calculated and so stand in no update list; what is saved is the value of
    // the flag fields themselves.
    AddPlusMinus(w, QStringLiteral("CLC_F_ZABYTEK"), u("Zabytek"), QStringLiteral("WPS_F_ZABYTEK"));
    AddPlusMinus(w, QStringLiteral("CLC_F_ZLIKWIDOWANY"), u("Zlikwidowany"), QStringLiteral("WPS_F_ZLIKWIDOWANY"));
}

}  // namespace olvex
