/*
 * Builds the data module of the death register around one dataset over zgony. The constructor
 * joins the deceased, the resting place, the priest and the registry office, sets the update table
 * and applies kRegister. No insert or save handler is assigned here, so new entries follow the
 * shared register rules alone. One calculated field then puts the names of the deceased together.
 */
#include "registers/dmzgony.h"

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "core/records/registerdecl.h"
#include "core/text/persontext.h"

namespace olvex {

namespace {

// Columns of zgony itself. ZGN_KAP_ID and ZGN_AKTUSC_USC_ID are listed although kRegister has no
// row for them, so they take part in the update without a caption declared there.
const QStringList kColumns{
    QStringLiteral("ZGN_ID"),         QStringLiteral("ZGN_ROK"),           QStringLiteral("ZGN_LP"),
    QStringLiteral("ZGN_O_ID"),       QStringLiteral("ZGN_DT"),            QStringLiteral("ZGN_MIEJSCE"),
    QStringLiteral("ZGN_POGRZEB_DT"), QStringLiteral("ZGN_POGRZEB_MPZ_ID"), QStringLiteral("ZGN_KAP_ID"),
    QStringLiteral("ZGN_AKTUSC_NR"),  QStringLiteral("ZGN_AKTUSC_DT"),     QStringLiteral("ZGN_AKTUSC_USC_ID"),
    QStringLiteral("ZGN_UWAGI")};

// Numbered per year by the date of death; no dictionary defaults.
const TRegisterDecl kRegister{
    {"g_zgony", "zgony", "ZGN_ID", "ZGN_ROK", "ZGN_LP", "ZGN_DT"},
    {
        {"ZGN_ID", "Nr sys.", true},
        {"ZGN_ROK", "Rok", true},
        {"ZGN_LP", "Nr ", true},
        {"ZGN_O_ID", "Zmarły", true},
        {"ZGN_DT", "Data zgonu", false},
        {"ZGN_MIEJSCE", "Miejsce zgonu"},
        {"ZGN_POGRZEB_DT", "Data pogrzebu", false, "yyyy-mm-dd hh:nn"},
        {"ZGN_POGRZEB_MPZ_ID", "Miejsce spoczynku"},
        {"ZGN_AKTUSC_NR", "Nr aktu zgonu"},
        {"ZGN_AKTUSC_DT", "Data aktu zgnu", false},
        {"ZGN_UWAGI", "Notatka"},
        {"O_NAZWISKO", "Nazwisko"},
        {"O_IMIE1", "Imię"},
        {"O_IMIE2", "Drugie imię"},
        {"MPZ_OKRESLENIE", "Miejsce spoczynku"},
        {"USC_NAZWA", "USC"},
    },
    {},
    "Pozycji Księgi Zmarłych",
    "Pozycja Księgi Zmarłych",
};

}  // namespace

// Both texts are copied from kRegister when the program starts, so it must remain defined before
// them.
const QString TdmfKZmarlych::NominativeName = QString::fromUtf8(kRegister.nominativeName);
const QString TdmfKZmarlych::GenitiveName = QString::fromUtf8(kRegister.genitiveName);

TdmfKZmarlych::TdmfKZmarlych(QObject* owner) : QObject(owner)
{
    qryZgony = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qryZgony->setObjectName(QStringLiteral("qryZgony"));
    // Each entry has one person, so osoby is joined once and its columns keep their own names. The
    // outer joins keep an entry whose burial place, priest or registry office has not been filled
    // in yet.
    qryZgony->setSql(QStringList{
        QStringLiteral("SELECT zgony.*, o_nazwisko, o_imie1, o_imie2, mpz_okreslenie, kap_nazwa, usc_nazwa"),
        QStringLiteral("FROM zgony"),
        QStringLiteral("  LEFT OUTER JOIN osoby ON zgn_o_id = o_id"),
        QStringLiteral("  LEFT OUTER JOIN miejsca_spocz_zm ON zgn_pogrzeb_mpz_id = mpz_id"),
        QStringLiteral("  LEFT OUTER JOIN kaplani_parafii ON zgn_kap_id = kap_id"),
        QStringLiteral("  LEFT OUTER JOIN usc ON zgn_aktusc_usc_id = usc_id")});
    qryZgony->setUpdateTable(QStringLiteral("zgony"), kColumns, QStringLiteral("ZGN_ID"));
    // Comes after the SQL and the update table, in the same order as in the other registers.
    // kRegister sets the format of the burial date with the time of day, not just the day.
    InstallRegister(qryZgony, kRegister);
    qryZgony->addCalcField(QStringLiteral("clc_zmarly"), FieldType::String, QStringLiteral("Zmarły"), 66,
                           [](const Dataset& q) -> QVariant {
                               // Reads the joined person's columns, so the text follows the record
                               // in osoby; nothing of the name is stored in zgony.
                               return text::SurnameNamesText(q.text(QStringLiteral("O_NAZWISKO")),
                                                             q.text(QStringLiteral("O_IMIE1")),
                                                             q.text(QStringLiteral("O_IMIE2")));
                           });
}

}  // namespace olvex
