/*
 * Builds the printed card of one person. The constructor sets the query for one key, adds the
 * calculated fields and loads the template last. Flag marks and margin notes are then filled row
 * by row in calcFields, while each contact field carries its own function that applies the consent
 * rule.
 */
#include "people/prtosoba.h"

#include "core/dataset/dataset.h"
#include "people/dmosoby.h"

namespace olvex {

TprtOsoba::TprtOsoba()
{
    setWindowTitle(QStringLiteral("Wydruk informacji o osobie"));
    UseKeyStyle(QStringLiteral("id"));
    // The extra column needs the extra join; LEFT keeps a person without an identity document type
    // on the card.
    qryMain->setSql(TdmfOsoby::PersonSelect(QStringLiteral("o.o_id = :id"), QStringLiteral(", tdt.tdt_nazwa"),
                                            QStringLiteral("  LEFT JOIN typy_dok_tozsamosci tdt ON tdt.tdt_id = "
                                                           "o.o_doktoz_tdt_id")));
    // A flag prints as "X" when it is 1, as nothing otherwise.
    static const char* const flags[][2] = {
        {"CLC_X_PARAFIANIN", "O_W_PARAFII"}, {"CLC_X_ZYJE", "O_ZYJE"},
        {"CLC_X_CHRZEST", "O_CHRZEST_JEST"}, {"CLC_X_1K", "O_1K_JEST"},
        {"CLC_X_OJCIEC_ZYJE", "O_OJCIEC_ZYJE"}, {"CLC_X_MATKA_ZYJE", "O_MATKA_ZYJE"},
    };
    for (const auto& f : flags)
        qryMain->addCalcField(QString::fromLatin1(f[0]), FieldType::String, {}, 1);
    // the margin notes of the person's baptism entries, a line each, as the user may see them
    qryMain->addCalcField(QStringLiteral("CLC_ADNOTACJE"), FieldType::String, {}, 8000);
    const char* const contacts[][2] = {{"CLC_A_TEL", "O_A_TEL"}, {"CLC_A_TEL_KOM", "O_A_TEL_KOM"}, {"CLC_A_EMAIL", "O_A_EMAIL"}};
    for (const auto& c : contacts) {
        // The name is copied because the function outlives the loop. Capturing this lets
        // ContactsWithoutConsent be set after construction, as it is read only when the field is
        // calculated.
        const QString field = QString::fromLatin1(c[1]);
        qryMain->addCalcField(QString::fromLatin1(c[0]), FieldType::String, {}, 128,
                              [this, field](const Dataset& ds) { return TdmfOsoby::ContactShown(ds, field, ContactsWithoutConsent); });
    }
    qryMain->calcFields = [](Dataset& ds) {
        ds.setValue(QStringLiteral("CLC_ADNOTACJE"), TdmfOsoby::PersonNotesText(ds.value(QStringLiteral("O_ID"))));
        // flags is static, so it needs no capture and outlives the constructor.
        for (const auto& f : flags)
            ds.setValue(QString::fromLatin1(f[0]), ds.intValue(QString::fromLatin1(f[1])) == 1 ? QStringLiteral("X")
                                                                                              : QString());
    };
    LoadTemplate(QStringLiteral(":/people/reports/osoba.xml"));
}

}  // namespace olvex
