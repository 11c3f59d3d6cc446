/*
 * Describes drop-down lists as constants, each joining a dictionary query with the columns for its
 * key, shown text and order. Defining them opens nothing: a list holds the address of
 * DictionaryList and the query's name, and the dataset is found only when that function is called,
 * through the dictionary module. The functions at the end serve fields that take text instead, and
 * return names without keys.
 */
#pragma once
#include <QStringList>

#include "forms/recorddialogs.h"

namespace olvex {

class Dataset;

// The dictionaries' query of that name (the source of the dictionaries' lookup lists).
Dataset* DictionaryList(const QString& query);

// The drop-down lists that entry windows offer from the dictionaries: named in a field
// table (.lookup = &Lists::KaplaniParafii), bound by the record dialog with the window.
// Active entries only, in order-number order.
namespace Lists {

// Being constexpr, it lets the lists be set up at compile time, so a field table in another source
// file can take a list's address during its own static initialization without depending on order.
constexpr TLookupList list(const char* query, const char* key, const char* text, const char* order)
{
    // The source is stored as a function and not called here; a call at this point would need the
    // dictionary module before the program has started. Designated initializers must follow the
    // order in which TLookupList declares its members.
    return {.source = DictionaryList, .query = query, .key = key, .text = text, .order = order};
}

// The query must be a name the catalogue knows. The compiler cannot check it, and a misspelt one
// shows up only at run time, as a null dataset from DictionaryList.
inline constexpr TLookupList KaplaniParafii = list("qryKaplaniParafii", "KAP_ID", "KAP_NAZWA", "kap_lp");
inline constexpr TLookupList KosciolyParafii = list("qryKosciolyParafii", "KP_ID", "KP_NAZWA", "kp_lp");
inline constexpr TLookupList MiejscaChrztu = list("qryMiejscaChrztu", "MCH_ID", "MCH_OKRESLENIE", "mch_lp");
inline constexpr TLookupList MiejscaSpoczynku = list("qryMiejscaSpoczZm", "MPZ_ID", "MPZ_OKRESLENIE", "mpz_lp");
inline constexpr TLookupList RodzajeGrobow = list("qryRodzajeGrobow", "RGB_ID", "RGB_NAZWA", "rgb_lp");
inline constexpr TLookupList Szkoly = list("qrySzkoly", "SZK_ID", "SZK_NAZWA", "szk_lp");
inline constexpr TLookupList LokaleKatechetyczne = list("qryLokaleKtch", "LKTCH_ID", "LKTCH_NAZWA", "lktch_lp");
// The text column does not follow one pattern: here it is OWN_OCENA_SLO, elsewhere it ends in
// _NAZWA, _OKRESLENIE or _SKROT, so take it from the table's real columns when adding a list.
inline constexpr TLookupList OcenyWynikowNauczania =
    list("qryOcenyWynNaucz", "OWN_ID", "OWN_OCENA_SLO", "own_lp");
inline constexpr TLookupList CeleOfiar = list("qryCeleOfiar", "COF_ID", "COF_OKRESLENIE", "cof_lp");
inline constexpr TLookupList StanyObiektow = list("qryStanyObiektow", "STN_ID", "STN_OKRESLENIE", "stn_lp");
inline constexpr TLookupList FormyWladania = list("qryFormyWladGru", "FWN_ID", "FWN_NAZWA", "fwn_lp");
inline constexpr TLookupList FunkcjeObiektow = list("qryFnObBud", "FOB_ID", "FOB_NAZWA", "fob_lp");
inline constexpr TLookupList RodzajeGruntow = list("qryRodzajeGruntow", "RGR_ID", "RGR_NAZWA", "rgr_lp");
inline constexpr TLookupList JednostkiPowierzchni = list("qryJednMiaPow", "JMP_ID", "JMP_SKROT", "jmp_lp");
inline constexpr TLookupList OgolneRodzajePrzychodow = list("qryOgRodzPrzych", "ORP_ID", "ORP_NAZWA", "orp_lp");
inline constexpr TLookupList OgolneRodzajeRozchodow = list("qryOgRodzRozch", "ORR_ID", "ORR_NAZWA", "orr_lp");
inline constexpr TLookupList SzczegRodzajePrzychodow = list("qrySzRodzPrzych", "SRP_ID", "SRP_NAZWA", "srp_lp");
inline constexpr TLookupList SzczegRodzajeRozchodow = list("qrySzRodzRozch", "SRR_ID", "SRR_NAZWA", "srr_lp");
// A person's and a family's dictionaries.
inline constexpr TLookupList Obywatelstwa = list("qryObywatelstwa", "OBW_ID", "OBW_NAZWA", "obw_lp");
inline constexpr TLookupList TypyDokTozsamosci = list("qryTypyDokTozsam", "TDT_ID", "TDT_NAZWA", "tdt_lp");
inline constexpr TLookupList Panstwa = list("qryPanstwa", "PNSTW_ID", "PNSTW_NAZWA", "pnstw_lp");
inline constexpr TLookupList Wojewodztwa = list("qryWojewodztwa", "WOJ_ID", "WOJ_NAZWA", "woj_lp");
inline constexpr TLookupList Wyznania = list("qryWyznania", "WYZ_ID", "WYZ_NAZWA", "wyz_lp");
inline constexpr TLookupList StanyCywilne = list("qryStanyCywilne", "STC_ID", "STC_NAZWA", "stc_lp");
inline constexpr TLookupList Zaangazowania = list("qryZaangazowania", "ZWP_ID", "ZWP_OKRESLENIE", "zwp_lp");
inline constexpr TLookupList Praktykowania = list("qryPraktykowania", "PRK_ID", "PRK_OKRESLENIE", "prk_lp");
inline constexpr TLookupList Zawody = list("qryZawody", "ZAW_ID", "ZAW_NAZWA", "zaw_lp");
inline constexpr TLookupList Wyksztalcenia = list("qryWyksztalcenia", "WYK_ID", "WYK_OKRESLENIE", "wyk_lp");
inline constexpr TLookupList StatusyOsob = list("qryStatusyOsob", "STO_ID", "STO_NAZWA", "sto_lp");
inline constexpr TLookupList RoleWRodzinie = list("qryRoleOsobWRodz", "ROWR_ID", "ROWR_NAZWA", "rowr_lp");
inline constexpr TLookupList RodzajeSlubow = list("qryRodzajeSlubow", "RSL_ID", "RSL_NAZWA", "rsl_lp");
inline constexpr TLookupList PrzyczynyZgonow = list("qryPrzyczynyZgonow", "PZGN_ID", "PZGN_OKRESLENIE", "pzgn_lp");
inline constexpr TLookupList StatusyRodzin = list("qryStatusyRodzin", "STR_ID", "STR_NAZWA", "str_lp");
inline constexpr TLookupList StopyZyciowe = list("qryStopyZycioweRodzin", "SZR_ID", "SZR_NAZWA", "szr_lp");
// Offers localities by key, MPRF_ID, whereas LocalityNames below gives only their names.
inline constexpr TLookupList MiejscowosciParafii = list("qryMiejscParaf", "MPRF_ID", "MPRF_NAZWA", "mprf_lp");

// Free-text drop-downs (Combo fields): the parish's active localities, and the active
// priests' names (any other name may be typed).
QStringList LocalityNames(Dataset* record);
// Reads the same kind of names as KaplaniParafii shows, but as bare text, so a choice made from it
// carries no KAP_ID.
QStringList PriestNames(Dataset* record);
// The active religions' names (a parent's religion).
QStringList ReligionNames(Dataset* record);

}  // namespace Lists

}  // namespace olvex
