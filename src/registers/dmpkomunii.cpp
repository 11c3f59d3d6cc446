/*
 * Builds the data module of the First Communion register and keeps the user's own parish beside
 * its dataset. The constructor sets up the query and the register rules, replaces the insert
 * handler, adds a check before saving and then the calculated texts. DataModuleCreate runs last
 * and reads the parish, which both the certificate text and CertificateApplies compare with the
 * child's baptism parish.
 */
#include "registers/dmpkomunii.h"

#include "core/dataset/dataset.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "core/records/registerdecl.h"
#include "core/text/persontext.h"
#include "registers/personnames.h"

namespace olvex {

namespace {

// Columns of pierwsze_komunie only. The space that ends the first literal separates PKM_DT from
// PKM_KAP_ID; without it the split would merge the two.
const QStringList kColumns =
    QStringLiteral("PKM_ID PKM_ROK PKM_LP PKM_DT_WPISU PKM_F_METRYKA_CHR PKM_F_PRZYGOTOWANY PKM_F_PRZYJAL PKM_DT "
                   "PKM_KAP_ID PKM_O_ID PKM_SZK_ID PKM_KLASA PKM_NOTATKA")
        .split(QLatin1Char(' '));

// Numbered per year by the date of the entry; the priest and the school of a new entry are
// the first active ones (none when none is active).
const TRegisterDecl kRegister{
    {"g_pierwsze_komunie", "pierwsze_komunie", "PKM_ID", "PKM_ROK", "PKM_LP", "PKM_DT_WPISU"},
    {
        {"PKM_ID", "Nr sys.", true},
        {"PKM_ROK", "Rok", true},
        {"PKM_LP", "Nr", true},
        {"PKM_DT_WPISU", "Data wpisu", true},
        {"PKM_F_METRYKA_CHR", "Metryka chrztu", true},
        {"PKM_F_PRZYGOTOWANY", "Przygotowany", true},
        {"PKM_F_PRZYJAL", "Przyjął", true},
        {"PKM_DT", "Data I K.", false},
        {"PKM_KAP_ID", "Szafarz"},
        {"PKM_O_ID", "Dziecko", true},
        {"PKM_SZK_ID", "Szkoła"},
        {"PKM_KLASA", "Klasa"},
        {"PKM_NOTATKA", "Notatka"},
        {"KAP_NAZWA", "Szafarz"},
        {"SZK_NAZWA", "Szkoła"},
        {"O_W_PARAFII", "Parafianin"},
    },
    {{"PKM_KAP_ID", "kaplani_parafii", "kap"}, {"PKM_SZK_ID", "szkoly", "szk"}},
    "Pozycji Księgi Pierwszych Komunii",
    "Pozycja Księgi Pierwszych Komunii",
};

}  // namespace

const QString TdmfKPKomunii::NominativeName = QString::fromUtf8(kRegister.nominativeName);
const QString TdmfKPKomunii::GenitiveName = QString::fromUtf8(kRegister.genitiveName);
// Shown by the beforePost handler; it says that the child is marked as having received the First
// Communion but no date was given.
const QString TdmfKPKomunii::NoDateMessage =
    QStringLiteral("Zaznaczono, że dziecko przyjęło I Komunię św. a nie podano daty przyjęcia.");

TdmfKPKomunii::TdmfKPKomunii(QObject* owner) : QObject(owner)
{
    qryKPK = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qryKPK->setObjectName(QStringLiteral("qryKPK"));
    // osoby is joined once, so its columns are selected without an alias; that is why the name
    // fields below use an empty prefix. The parish is reached through the child, so it stays null
    // when the child or the child's baptism parish is missing.
    qryKPK->setSql(QStringList{
        QStringLiteral("SELECT pierwsze_komunie.*, kap_nazwa,"),
        QStringLiteral("  o_nazwisko, o_imie1, o_imie2, o_data_ur, o_miejsce_ur, o_chrzest_nr, o_chrzest_data,"),
        QStringLiteral("  o_chrzest_p_id, o_w_parafii,"),
        QStringLiteral("  pch.p_miejscowosc AS pch_p_miejscowosc, pch.p_wezwanie AS pch_p_wezwanie, szk_nazwa"),
        QStringLiteral("FROM pierwsze_komunie"),
        QStringLiteral("  LEFT OUTER JOIN kaplani_parafii ON pkm_kap_id = kap_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby ON pkm_o_id = o_id"),
        QStringLiteral("  LEFT OUTER JOIN parafie pch ON o_chrzest_p_id = pch.p_id"),
        QStringLiteral("  LEFT OUTER JOIN szkoly ON pkm_szk_id = szk_id")});
    qryKPK->setUpdateTable(QStringLiteral("pierwsze_komunie"), kColumns, QStringLiteral("PKM_ID"));
    InstallRegister(qryKPK, kRegister);
    qryKPK->afterInsert = [](Dataset& q) {
        NewRegisterEntry(q, kRegister);
        // kRegister marks the three flags as required, so a new entry starts them at 0 and not at
        // null.
        for (const char* flag : {"PKM_F_METRYKA_CHR", "PKM_F_PRZYGOTOWANY", "PKM_F_PRZYJAL"})
            q.setValue(QString::fromLatin1(flag), 0);
    };
    // Received without a date: told, and nothing saved; the entry stays in edit.
    qryKPK->beforePost = [](Dataset& q) {
        // With PKM_F_PRZYJAL 1 and no PKM_DT the save is stopped. With the flag 0 it goes on,
        // whether a date is given or not.
        if (q.intValue(QStringLiteral("PKM_F_PRZYJAL")) == 1 && q.isNull(QStringLiteral("PKM_DT"))) {
            ShowError(NoDateMessage);
            // The throw is what stops the save; the message has already been shown, so the
            // exception carries no text.
            throw AbortOperation();
        }
    };
    AddPersonNamesField(qryKPK, "CLC_KOMUNISTA", "Dziecko", 68, "", false);
    AddPersonNamesField(qryKPK, "CLC_KOMUNISTA_I", "Dziecko", 68, "", true);
    qryKPK->addCalcField(QStringLiteral("CLC_F_METRYKA"), FieldType::String, QStringLiteral("Metryka chrztu"), 16,
                         [this](const Dataset& q) -> QVariant {
                             // Parafia is read through this at each calculation, so the value
                             // loaded at the end of the constructor is the one used. An Id of 0 is
                             // passed as a null key, so that an unrecorded parish is not taken for
                             // a parish numbered 0.
                             return text::CertificateDeliveredText(
                                 Parafia.Id ? QVariant(Parafia.Id) : QVariant(), q.value(QStringLiteral("O_CHRZEST_P_ID")),
                                 q.intValue(QStringLiteral("PKM_F_METRYKA_CHR")) == 1);
                         });
    struct Flag {
        const char* field;
        const char* caption;
        // The field that holds the flag. Two of them are stored in the entry, while O_W_PARAFII
        // comes from the joined person.
        const char* source;
    };
    for (const Flag& f : {Flag{"CLC_F_PRZYG", "Przygotowane", "PKM_F_PRZYGOTOWANY"},
                          Flag{"CLC_F_PRZYJAL", "Przyjęło I K.", "PKM_F_PRZYJAL"},
                          Flag{"CLC_F_PARAFIANIN", "Parafianin", "O_W_PARAFII"}}) {
        const QString source = QString::fromLatin1(f.source);
        // source is captured by value, because the loop variable is gone when the field is
        // calculated.
        qryKPK->addCalcField(QString::fromLatin1(f.field), FieldType::String, QString::fromUtf8(f.caption), 1,
                             [source](const Dataset& q) -> QVariant { return PlusMinus(q.value(source)); });
    }
    DataModuleCreate();
}

void TdmfKPKomunii::DataModuleCreate()
{
    // Without a main connection there is nothing to read from, and Parafia keeps its initial
    // value.
    if (HasMainConnection())
        Parafia = OurParish();
}

bool TdmfKPKomunii::CertificateApplies(const QVariant& baptismParishKey) const
{
    // An unknown parish on either side counts as a different one. With Parafia.Id 5, a key of 5
    // gives false, while 7 or null gives true; with Id 0 the result is true for every key.
    return Parafia.Id == 0 || baptismParishKey.isNull() || baptismParishKey.toInt() != Parafia.Id;
}

}  // namespace olvex
