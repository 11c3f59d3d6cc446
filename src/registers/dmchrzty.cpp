/*
 * Builds the data module of the baptism register around one dataset over chrzty. The select list
 * is written in the constructor, while the joins come from FromClause, so that other queries can
 * use the same aliases. The constructor sets the SQL, the update table and the register rules in
 * that order, then adds a calculated name for each parent and godparent. Those names are worked
 * out from joined columns, so they depend on the aliases in both halves of the query.
 */
#include "registers/dmchrzty.h"

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "core/records/registerdecl.h"
#include "core/text/persontext.h"

namespace olvex {

namespace {

// The stored columns of chrzty, handed to setUpdateTable. Names that come from the joins, such as
// OS_O_NAZWISKO or KAP_NAZWA, have captions in kRegister but must stay out of this list, because
// they belong to other tables.
const QStringList kColumns{
    QStringLiteral("CH_ID"),          QStringLiteral("CH_ROK"),         QStringLiteral("CH_LP"),
    QStringLiteral("CH_O_ID"),        QStringLiteral("CH_DATA"),        QStringLiteral("CH_MCH_ID"),
    QStringLiteral("CH_KAP_ID"),      QStringLiteral("CH_OJCIEC_O_ID"), QStringLiteral("CH_MATKA_O_ID"),
    QStringLiteral("CH_OCH_O_ID"),    QStringLiteral("CH_MCH_O_ID"),    QStringLiteral("CH_AKTURO_NR"),
    QStringLiteral("CH_AKTURO_DT"),   QStringLiteral("CH_AKTURO_USC_ID"), QStringLiteral("CH_UWAGI")};

// Numbered per year by the baptism date; the minister and the place of a new entry are the
// first active ones of their dictionaries.
const TRegisterDecl kRegister{
    {"g_chrzty", "chrzty", "CH_ID", "CH_ROK", "CH_LP", "CH_DATA"},
    {
        {"CH_ID", "Nr sys.", true},
        {"CH_ROK", "Rok", true},
        {"CH_LP", "Nr ", true},
        {"CH_O_ID", "Ochrzczony", true},
        {"CH_DATA", "Data chrztu", false, "yyyy-mm-dd"},
        {"CH_MCH_ID", "Miejsce chrztu"},
        {"CH_KAP_ID", "Szafarz chrztu"},
        {"CH_OJCIEC_O_ID", "Ojciec"},
        {"CH_MATKA_O_ID", "Matka"},
        {"CH_OCH_O_ID", "Ojciec chrzestny"},
        {"CH_MCH_O_ID", "Matka chrzestna"},
        {"CH_AKTURO_NR", "Nr aktu ur."},
        {"CH_AKTURO_DT", "Data aktu ur.", false},
        {"CH_AKTURO_USC_ID", "USC"},
        {"CH_UWAGI", "Notatka"},
        {"OS_O_NAZWISKO", "Nazwisko"},
        {"OS_O_IMIE1", "Imię pierwsze"},
        {"OS_O_IMIE2", "Imię drugie"},
        {"MCH_OKRESLENIE", "Miejsce chrztu"},
        {"KAP_NAZWA", "Szafarz chrztu"},
        {"ADN_ILE", "Adn."},
    },
    {{"CH_KAP_ID", "kaplani_parafii", "kap"}, {"CH_MCH_ID", "miejsca_chrztu", "mch"}},
    "Pozycji Księgi Ochrzczonych",
    "Pozycja Księgi Ochrzczonych",
    {{"CH_OJCIEC_O_ID", 'M', "Ojciec"},
     {"CH_MATKA_O_ID", 'K', "Matka"},
     {"CH_OCH_O_ID", 'M', "Ojciec chrzestny"},
     {"CH_MCH_O_ID", 'K', "Matka chrzestna"}},
};

// The names of the parents and godparents: field, caption, prefix of the joined person.
struct Calculated {
    const char* field;
    const char* caption;
    // Joined with _O_IMIE1 and _O_NAZWISKO to form the two source fields, so it must equal the
    // table alias used in the query: OCH gives OCH_O_IMIE1 and OCH_O_NAZWISKO.
    const char* person;
};
// A new row here also needs its join in FromClause and its two name columns in the select list of
// the constructor.
const Calculated kCalculated[] = {
    {"clc_ojciec", "Ojciec", "OJCIEC"},
    {"clc_matka", "Matka", "MATKA"},
    {"clc_ojciec_chrzestny", "Ojciec chrzestny", "OCH"},
    {"clc_matka_chrzestna", "Matka chrzestna", "MCH"},
};

}  // namespace

const QString TdmfKOchrzczonych::NominativeName = QString::fromUtf8(kRegister.nominativeName);
const QString TdmfKOchrzczonych::GenitiveName = QString::fromUtf8(kRegister.genitiveName);

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for callers. The list holds whole lines from FROM onwards, without a WHERE or ORDER BY, and can
// be appended to a select list as it is.
const QStringList& TdmfKOchrzczonych::FromClause()
{
    // osoby is joined five times, so its columns are ambiguous without an alias. Note that mch is
    // the alias of the godmother, while mch_id and mch_okreslenie are columns of miejsca_chrztu.
    // The outer joins keep an entry whose parents, godparents, place or minister are not filled
    // in.
    static const QStringList from{
        QStringLiteral("FROM chrzty"),
        QStringLiteral("  LEFT OUTER JOIN osoby os ON ch_o_id = os.o_id"),
        QStringLiteral("  LEFT OUTER JOIN miejsca_chrztu ON ch_mch_id = mch_id"),
        QStringLiteral("  LEFT OUTER JOIN kaplani_parafii ON ch_kap_id = kap_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby ojciec ON ch_ojciec_o_id = ojciec.o_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby matka ON ch_matka_o_id = matka.o_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby och ON ch_och_o_id = och.o_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby mch ON ch_mch_o_id = mch.o_id"),
        QStringLiteral("  LEFT OUTER JOIN usc ON ch_akturo_usc_id = usc_id")};
    return from;
}

TdmfKOchrzczonych::TdmfKOchrzczonych(QObject* owner) : QObject(owner)
{
    // The module passes itself as the owner and has no destructor of its own. Without a main
    // connection the dataset is created with a null one, and cnMain is not called.
    qryChrzty = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qryChrzty->setObjectName(QStringLiteral("qryChrzty"));
    // The last select item must have no trailing comma, since the FROM line follows it directly.
    // Only the baptised person's second name is fetched; the parents and godparents are shown by
    // first name and surname.
    qryChrzty->setSql(QStringList{
        QStringLiteral("SELECT chrzty.*,"),
        QStringLiteral("  os.o_nazwisko AS os_o_nazwisko, os.o_imie1 AS os_o_imie1, os.o_imie2 AS os_o_imie2,"),
        QStringLiteral("  mch_okreslenie, kap_nazwa,"),
        QStringLiteral("  ojciec.o_nazwisko AS ojciec_o_nazwisko, ojciec.o_imie1 AS ojciec_o_imie1,"),
        QStringLiteral("  matka.o_nazwisko AS matka_o_nazwisko, matka.o_imie1 AS matka_o_imie1,"),
        QStringLiteral("  och.o_nazwisko AS och_o_nazwisko, och.o_imie1 AS och_o_imie1,"),
        QStringLiteral("  mch.o_nazwisko AS mch_o_nazwisko, mch.o_imie1 AS mch_o_imie1,"),
        QStringLiteral("  usc_nazwa,"),
        // the number of the entry's margin notes, empty when it has none
        QStringLiteral("  (SELECT NULLIF(COUNT(*), 0) FROM adnotacje WHERE adn_ch_id = chrzty.ch_id) AS adn_ile")} +
                      FromClause());
    qryChrzty->setUpdateTable(QStringLiteral("chrzty"), kColumns, QStringLiteral("CH_ID"));
    InstallRegister(qryChrzty, kRegister);
    // Each name is calculated on its own: a sort by one of them calculates nothing else.
    for (const Calculated& c : kCalculated) {
        // The two field names are built once per row of kCalculated and not again for each record.
        // For the father they are OJCIEC_O_IMIE1 and OJCIEC_O_NAZWISKO.
        const QString first = QString::fromLatin1(c.person) + QStringLiteral("_O_IMIE1");
        const QString surname = QString::fromLatin1(c.person) + QStringLiteral("_O_NAZWISKO");
        // The lambda captures both names by value because it is called long after this loop's
        // locals are gone. Captions go through fromUtf8, as they may hold Polish letters; the
        // field names are plain ASCII.
        qryChrzty->addCalcField(QString::fromLatin1(c.field), FieldType::String, QString::fromUtf8(c.caption), 40,
                                [first, surname](const Dataset& q) -> QVariant {
                                    return text::FirstNameSurname(q.text(first), q.text(surname));
                                });
    }
}

}  // namespace olvex
