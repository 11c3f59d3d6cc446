/*
 * Builds the data module of the confirmation register: one dataset that reads each entry joined
 * with its persons and the baptism parish, with bierzmowania as its update table. The constructor
 * sets the query, then the update table, then the shared rules declared in kRegister. Its own
 * insert handler and the calculated names go on top of that, so the order of these calls matters.
 */
#include "registers/dmbierzmowania.h"

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "core/records/registerdecl.h"
#include "registers/personnames.h"

namespace olvex {

namespace {

// Holds columns of bierzmowania itself; joined aliases of the query, such as b_o_nazwisko, do not
// belong here. The first literal must end in a space: without it the split would give
// BIE_SZAFARZBIE_SWIADEK_O_ID as one name.
const QStringList kColumns =
    QStringLiteral("BIE_ID BIE_ROK BIE_LP BIE_DT_WPISU BIE_DT BIE_MIEJSCE BIE_O_ID BIE_IMIE BIE_SZAFARZ "
                   "BIE_SWIADEK_O_ID BIE_UWAGI")
        .split(QLatin1Char(' '));

// Numbered per year by the date of the entry, not of the confirmation; the minister is
// typed, so there is no dictionary default.
const TRegisterDecl kRegister{
    {"g_bierzmowania", "bierzmowania", "BIE_ID", "BIE_ROK", "BIE_LP", "BIE_DT_WPISU"},
    {
        {"BIE_ID", "Nr sys.", true},
        {"BIE_ROK", "Rok", true},
        {"BIE_LP", "Nr", true},
        {"BIE_DT_WPISU", "Data wpisu", true},
        {"BIE_DT", "Data bierzmowania", true},
        {"BIE_MIEJSCE", "Miejsce bierzmowania"},
        {"BIE_O_ID", "Bierzmowany", true},
        {"BIE_IMIE", "Imię z bierzmowania", true},
        {"BIE_SZAFARZ", "Szafarz"},
        {"BIE_SWIADEK_O_ID", "Świadek"},
        {"B_O_DATA_UR", "Data ur.", false},
        {"B_O_CHRZEST_DATA", "Data chrztu", false},
    },
    {},
    "pozycji Księgi Berzmowanych",
    "pozycja Księgi Bierzmowanych",
};

}  // namespace

// kRegister must stay defined above these two: statics of one source file are initialised in the
// order of their definition.
const QString TdmfKBierzmowanych::NominativeName = QString::fromUtf8(kRegister.nominativeName);
const QString TdmfKBierzmowanych::GenitiveName = QString::fromUtf8(kRegister.genitiveName);

TdmfKBierzmowanych::TdmfKBierzmowanych(QObject* owner) : QObject(owner)
{
    qryBie = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qryBie->setObjectName(QStringLiteral("qryBie"));
    // The outer joins keep an entry in the result when it has no witness or its person has no
    // baptism parish. osoby is joined twice, so its columns need the b_ and s_ aliases to stay
    // apart.
    qryBie->setSql(QStringList{
        QStringLiteral("SELECT bierzmowania.*,"),
        QStringLiteral("  b.o_nazwisko AS b_o_nazwisko, b.o_imie1 AS b_o_imie1, b.o_imie2 AS b_o_imie2,"),
        QStringLiteral("  b.o_data_ur AS b_o_data_ur, b.o_miejsce_ur AS b_o_miejsce_ur,"),
        QStringLiteral("  b.o_chrzest_nr AS b_o_chrzest_nr, b.o_chrzest_data AS b_o_chrzest_data,"),
        QStringLiteral("  b.o_chrzest_p_id AS b_o_chrzest_p_id,"),
        QStringLiteral("  pch.p_miejscowosc AS pch_p_miejscowosc, pch.p_wezwanie AS pch_p_wezwanie,"),
        QStringLiteral("  s.o_nazwisko AS s_o_nazwisko, s.o_imie1 AS s_o_imie1, s.o_imie2 AS s_o_imie2"),
        QStringLiteral("FROM bierzmowania"),
        QStringLiteral("  LEFT OUTER JOIN osoby b ON bie_o_id = b.o_id"),
        QStringLiteral("  LEFT OUTER JOIN parafie pch ON b.o_chrzest_p_id = pch.p_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby s ON bie_swiadek_o_id = s.o_id")});
    qryBie->setUpdateTable(QStringLiteral("bierzmowania"), kColumns, QStringLiteral("BIE_ID"));
    InstallRegister(qryBie, kRegister);
    // The date of the confirmation is to be entered: a new entry has none.
    qryBie->afterInsert = [](Dataset& q) {
        // Assigning afterInsert replaces the handler already on the dataset, so the numbering has
        // to be called from here.
        NewRegisterEntry(q, kRegister);
        q.setValue(QStringLiteral("BIE_DT"), QVariant());
    };
    // The prefixes B_ and S_ match the b_o_ and s_o_ aliases of the query; change them together.
    AddPersonNamesField(qryBie, "CLC_BIERZMOWANY", "Bierzmowany", 68, "B_", false);
    AddPersonNamesField(qryBie, "CLC_BIERZMOWANY_I", "Bierzmowany", 68, "B_", true);
    AddPersonNamesField(qryBie, "CLC_SWIADEK", "Świadek", 68, "S_", false);
    AddPersonNamesField(qryBie, "CLC_SWIADEK_I", "Świadek", 68, "S_", true);
}

}  // namespace olvex
