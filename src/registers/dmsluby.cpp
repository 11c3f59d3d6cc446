/*
 * Builds the data module of the marriage register around one dataset over sluby. The constructor
 * sets the query, the update table and the register rules, then wraps the insert handler that is
 * on the dataset by then, so that numbering and defaults are kept. Last it walks a local table of
 * rules and adds one calculated field for each: names for the spouses and witnesses, and a short
 * mark for the three document flags.
 */
#include "registers/dmsluby.h"

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "core/records/registerdecl.h"
#include "core/text/persontext.h"

namespace olvex {

namespace {

// The stored columns of sluby. A column added to the table must be listed here as well to be part
// of the update; names from the joined tables do not belong here.
const QStringList kColumns{
    QStringLiteral("SLB_ID"),           QStringLiteral("SLB_ROK"),           QStringLiteral("SLB_LP"),
    QStringLiteral("SLB_DATA"),         QStringLiteral("SLB_MAZ_O_ID"),      QStringLiteral("SLB_ZONA_O_ID"),
    QStringLiteral("SLB_SWIADEK1_O_ID"), QStringLiteral("SLB_SWIADEK2_O_ID"), QStringLiteral("SLB_KAP_ID"),
    QStringLiteral("SLB_LIC_WYSTAW"),   QStringLiteral("SLB_LIC_DT"),        QStringLiteral("SLB_PROT_WYSTAW"),
    QStringLiteral("SLB_PROT_NR"),      QStringLiteral("SLB_NOTEM_WYSTAW"),  QStringLiteral("SLB_NOTEM_DT"),
    QStringLiteral("SLB_KP_ID"),        QStringLiteral("SLB_DELEG_NR"),      QStringLiteral("SLB_UWAGI")};

// Numbered per year by the marriage date; the priest and the church of a new entry are the
// first active ones of their dictionaries. The spouses' links and surnames carry no label:
// the required-field message names the field itself.
const TRegisterDecl kRegister{
    {"g_sluby", "sluby", "SLB_ID", "SLB_ROK", "SLB_LP", "SLB_DATA"},
    {
        {"SLB_ID", "Nr sys.", true},
        {"SLB_ROK", "Rok", true},
        {"SLB_LP", "Nr", true},
        {"SLB_DATA", "Data", true},
        {"SLB_MAZ_O_ID", "", true},
        {"SLB_ZONA_O_ID", "", true},
        {"MAZ_O_NAZWISKO", "", true},
        {"ZONA_O_NAZWISKO", "", true},
        {"SLB_LIC_DT", "", false},
        {"SLB_NOTEM_DT", "", false},
        {"KAP_NAZWA", "Pobłogosławił"},
        {"KP_NAZWA", "Kościół"},
    },
    {{"SLB_KAP_ID", "kaplani_parafii", "kap"}, {"SLB_KP_ID", "koscioly_parafii", "kp"}},
    "Pozycji Księgi Zaślubionych",
    "Pozycja Księgi Zaślubionych",
    {{"SLB_MAZ_O_ID", 'M', "Mąż"}, {"SLB_ZONA_O_ID", 'K', "Żona"}},
};

// Lets the name rules below pass plain field names; fromLatin1 is enough because those names are
// ASCII.
QString t(const Dataset& q, const char* field)
{
    return q.text(QString::fromLatin1(field));
}

}  // namespace

// Taken from the last two texts of kRegister, where the genitive form comes before the nominative
// one.
const QString TdmfKZaslubionych::NominativeName = QString::fromUtf8(kRegister.nominativeName);
const QString TdmfKZaslubionych::GenitiveName = QString::fromUtf8(kRegister.genitiveName);

TdmfKZaslubionych::TdmfKZaslubionych(QObject* owner) : QObject(owner)
{
    qrySluby = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qrySluby->setObjectName(QStringLiteral("qrySluby"));
    // osoby is joined four times, under maz, zona, sw1 and sw2, and each name column carries its
    // alias. The spouses are read with their second names, the witnesses without, which decides
    // the text rule each can use below. Outer joins keep a marriage that lacks a witness, priest
    // or church.
    qrySluby->setSql(QStringList{
        QStringLiteral("SELECT sluby.*,"),
        QStringLiteral("  maz.o_nazwisko AS maz_o_nazwisko, maz.o_imie1 AS maz_o_imie1, maz.o_imie2 AS maz_o_imie2,"),
        QStringLiteral("  zona.o_nazwisko AS zona_o_nazwisko, zona.o_imie1 AS zona_o_imie1,"),
        QStringLiteral("  zona.o_imie2 AS zona_o_imie2,"),
        QStringLiteral("  sw1.o_nazwisko AS sw1_o_nazwisko, sw1.o_imie1 AS sw1_o_imie1,"),
        QStringLiteral("  sw2.o_nazwisko AS sw2_o_nazwisko, sw2.o_imie1 AS sw2_o_imie1,"),
        QStringLiteral("  kap_nazwa, kp_nazwa"),
        QStringLiteral("FROM sluby"),
        QStringLiteral("  LEFT OUTER JOIN osoby maz ON slb_maz_o_id = maz.o_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby zona ON slb_zona_o_id = zona.o_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby sw1 ON slb_swiadek1_o_id = sw1.o_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby sw2 ON slb_swiadek2_o_id = sw2.o_id"),
        QStringLiteral("  LEFT OUTER JOIN kaplani_parafii ON slb_kap_id = kap_id"),
        QStringLiteral("  LEFT OUTER JOIN koscioly_parafii ON slb_kp_id = kp_id")});
    qrySluby->setUpdateTable(QStringLiteral("sluby"), kColumns, QStringLiteral("SLB_ID"));
    InstallRegister(qrySluby, kRegister);
    // The three document flags of a new entry start cleared.
    auto numbered = qrySluby->afterInsert;
    // The earlier handler is copied before the assignment and captured by value; calling
    // qrySluby->afterInsert from inside would call this handler again without end. The copy must
    // not be empty, since calling an empty std::function throws, so InstallRegister has to come
    // first.
    qrySluby->afterInsert = [numbered](Dataset& q) {
        numbered(q);
        // Set after the numbering handler has run, so these zeros are the last word on the flags
        // of a new entry.
        for (const char* flag : {"SLB_LIC_WYSTAW", "SLB_PROT_WYSTAW", "SLB_NOTEM_WYSTAW"})
            q.setValue(QString::fromLatin1(flag), 0);
    };
    using Rule = std::function<QString(const Dataset&)>;
    struct Calculated {
        const char* field;
        const char* caption;
        // The size handed to addCalcField: 66 for a surname with two names, 50 for a surname with
        // one, 1 for a flag mark.
        int size;
        // Works out the text from the current record alone, so the order of the rows in the table
        // has no effect on the values.
        Rule rule;
    };
    // Each rule reads fields of the query by name, so renaming an alias in the select list means
    // changing it here too. A new calculated field needs only a new row.
    const Calculated calculated[] = {
        {"clc_maz", "Mąż", 66,
         [](const Dataset& q) { return text::SurnameNamesText(t(q, "MAZ_O_NAZWISKO"), t(q, "MAZ_O_IMIE1"), t(q, "MAZ_O_IMIE2")); }},
        {"clc_zona", "Żona", 66,
         [](const Dataset& q) {
             return text::SurnameNamesText(t(q, "ZONA_O_NAZWISKO"), t(q, "ZONA_O_IMIE1"), t(q, "ZONA_O_IMIE2"));
         }},
        {"clc_swiadek1", "Świadek pierwszy", 50,
         [](const Dataset& q) { return text::SurnameFirstNameText(t(q, "SW1_O_NAZWISKO"), t(q, "SW1_O_IMIE1")); }},
        {"clc_swiadek2", "Świadek drugi", 50,
         [](const Dataset& q) { return text::SurnameFirstNameText(t(q, "SW2_O_NAZWISKO"), t(q, "SW2_O_IMIE1")); }},
        {"clc_lic_wystaw", "Lic.", 1,
         [](const Dataset& q) { return PlusMinus(q.value(QStringLiteral("SLB_LIC_WYSTAW"))); }},
        {"clc_prot_wystaw", "Prot.", 1,
         [](const Dataset& q) { return PlusMinus(q.value(QStringLiteral("SLB_PROT_WYSTAW"))); }},
        {"clc_notem_wystaw", "No temare ", 1,
         [](const Dataset& q) { return PlusMinus(q.value(QStringLiteral("SLB_NOTEM_WYSTAW"))); }},
    };
    // Each is calculated on its own: a sort by one of them calculates nothing else.
    for (const Calculated& c : calculated) {
        // Copied out of the table because calculated is a local array that ends with the
        // constructor, while the field's lambda lives on in the dataset.
        Rule rule = c.rule;
        // The outer lambda turns the QString of the rule into the QVariant that a calculated field
        // returns.
        qrySluby->addCalcField(QString::fromLatin1(c.field), FieldType::String, QString::fromUtf8(c.caption), c.size,
                               [rule](const Dataset& q) -> QVariant { return rule(q); });
    }
}

}  // namespace olvex
