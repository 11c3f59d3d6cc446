#include "registers/dmchrzty.h"

#include <QDate>

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "core/text/persontext.h"

namespace olvex {

const QString TdmfKOchrzczonych::NominativeName = QStringLiteral("Pozycja Księgi Ochrzczonych");
const QString TdmfKOchrzczonych::GenitiveName = QStringLiteral("Pozycji Księgi Ochrzczonych");

namespace {

const QStringList kColumns{
    QStringLiteral("CH_ID"),          QStringLiteral("CH_ROK"),         QStringLiteral("CH_LP"),
    QStringLiteral("CH_O_ID"),        QStringLiteral("CH_DATA"),        QStringLiteral("CH_MCH_ID"),
    QStringLiteral("CH_KAP_ID"),      QStringLiteral("CH_OJCIEC_O_ID"), QStringLiteral("CH_MATKA_O_ID"),
    QStringLiteral("CH_OCH_O_ID"),    QStringLiteral("CH_MCH_O_ID"),    QStringLiteral("CH_AKTURO_NR"),
    QStringLiteral("CH_AKTURO_DT"),   QStringLiteral("CH_AKTURO_USC_ID"), QStringLiteral("CH_UWAGI")};

// A date with no time: the dataset hands dates back as QDate.
QVariant today()
{
    return QDate::currentDate();
}

QVariant keyOrNull(int key)
{
    return key ? QVariant(key) : QVariant();
}

}  // namespace

const QStringList& TdmfKOchrzczonych::FromClause()
{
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
    qryChrzty = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qryChrzty->setObjectName(QStringLiteral("qryChrzty"));
    qryChrzty->setSql(QStringList{
        QStringLiteral("SELECT chrzty.*,"),
        QStringLiteral("  os.o_nazwisko AS os_o_nazwisko, os.o_imie1 AS os_o_imie1, os.o_imie2 AS os_o_imie2,"),
        QStringLiteral("  mch_okreslenie, kap_nazwa,"),
        QStringLiteral("  ojciec.o_nazwisko AS ojciec_o_nazwisko, ojciec.o_imie1 AS ojciec_o_imie1,"),
        QStringLiteral("  matka.o_nazwisko AS matka_o_nazwisko, matka.o_imie1 AS matka_o_imie1,"),
        QStringLiteral("  och.o_nazwisko AS och_o_nazwisko, och.o_imie1 AS och_o_imie1,"),
        QStringLiteral("  mch.o_nazwisko AS mch_o_nazwisko, mch.o_imie1 AS mch_o_imie1,"),
        QStringLiteral("  usc_nazwa")} + FromClause());
    qryChrzty->setUpdateTable(QStringLiteral("chrzty"), kColumns, QStringLiteral("CH_ID"));

    struct Label {
        const char16_t* field;
        const char16_t* caption;
        bool required;
    };
    const Label labels[] = {
        {u"CH_ID", u"Nr sys.", true},
        {u"CH_ROK", u"Rok", true},
        {u"CH_LP", u"Nr ", true},
        {u"CH_O_ID", u"Ochrzczony", true},
        {u"CH_DATA", u"Data chrztu", false},
        {u"CH_MCH_ID", u"Miejsce chrztu", false},
        {u"CH_KAP_ID", u"Szafarz chrztu", false},
        {u"CH_OJCIEC_O_ID", u"Ojciec", false},
        {u"CH_MATKA_O_ID", u"Matka", false},
        {u"CH_OCH_O_ID", u"Ojciec chrzestny", false},
        {u"CH_MCH_O_ID", u"Matka chrzestna", false},
        {u"CH_AKTURO_NR", u"Nr aktu ur.", false},
        {u"CH_AKTURO_DT", u"Data aktu ur.", false},
        {u"CH_AKTURO_USC_ID", u"USC", false},
        {u"CH_UWAGI", u"Notatka", false},
        {u"OS_O_NAZWISKO", u"Nazwisko", false},
        {u"OS_O_IMIE1", u"Imię pierwsze", false},
        {u"OS_O_IMIE2", u"Imię drugie", false},
        {u"MCH_OKRESLENIE", u"Miejsce chrztu", false},
        {u"KAP_NAZWA", u"Szafarz chrztu", false},
    };
    for (const Label& l : labels) {
        FieldDef& def = qryChrzty->fieldDef(QString::fromUtf16(l.field));
        def.caption = QString::fromUtf16(l.caption);
        def.required = l.required;
    }
    qryChrzty->fieldDef(QStringLiteral("CH_DATA")).displayFormat = QStringLiteral("yyyy-mm-dd");
    qryChrzty->fieldDef(QStringLiteral("CH_AKTURO_DT")).displayFormat = QStringLiteral("yyyy-mm-dd");
    qryChrzty->addCalcField(QStringLiteral("clc_ojciec"), FieldType::String, QStringLiteral("Ojciec"), 40);
    qryChrzty->addCalcField(QStringLiteral("clc_matka"), FieldType::String, QStringLiteral("Matka"), 40);
    qryChrzty->addCalcField(QStringLiteral("clc_ojciec_chrzestny"), FieldType::String,
                            QStringLiteral("Ojciec chrzestny"), 40);
    qryChrzty->addCalcField(QStringLiteral("clc_matka_chrzestna"), FieldType::String,
                            QStringLiteral("Matka chrzestna"), 40);

    qryChrzty->afterInsert = [this](Dataset&) { qryChrztyAfterInsert(); };
    qryChrzty->calcFields = [this](Dataset&) { qryChrztyCalcFields(); };
    qryChrzty->fieldChanged[QStringLiteral("CH_ROK")] = [this](Dataset&) { qryChrztyCH_ROKChange(); };
    SetEntityNames(qryChrzty, GenitiveName, NominativeName);
}

void TdmfKOchrzczonych::qryChrztyAfterInsert()
{
    Dataset& q = *qryChrzty;
    q.setValue(QStringLiteral("CH_ID"), NewId(QStringLiteral("g_chrzty")));
    const QDate date = today().toDate();
    q.setValue(QStringLiteral("CH_DATA"), date);
    // Storing the year numbers the entry (qryChrztyCH_ROKChange).
    q.setValue(QStringLiteral("CH_ROK"), date.year());
    q.setValue(QStringLiteral("CH_LP"), NextNumberInYear(QStringLiteral("ch_lp"), QStringLiteral("ch_rok"),
                                                        date.year(), QStringLiteral("chrzty")));
    // No active minister or place: the entry starts without one (a key 0 would name a row
    // that does not exist).
    q.setValue(QStringLiteral("CH_KAP_ID"),
               keyOrNull(DefaultEntryId(QStringLiteral("kap_id"), QStringLiteral("kap_lp"),
                                        QStringLiteral("kap_f_aktualny"), QStringLiteral("kaplani_parafii"))));
    q.setValue(QStringLiteral("CH_MCH_ID"),
               keyOrNull(DefaultEntryId(QStringLiteral("mch_id"), QStringLiteral("mch_lp"),
                                        QStringLiteral("mch_f_aktualny"), QStringLiteral("miejsca_chrztu"))));
}

void TdmfKOchrzczonych::qryChrztyCalcFields()
{
    Dataset& q = *qryChrzty;
    auto name = [&q](const char* prefix) {
        return text::FirstNameSurname(q.text(QString::fromLatin1(prefix) + QStringLiteral("_O_IMIE1")),
                                      q.text(QString::fromLatin1(prefix) + QStringLiteral("_O_NAZWISKO")));
    };
    q.setValue(QStringLiteral("clc_ojciec"), name("OJCIEC"));
    q.setValue(QStringLiteral("clc_matka"), name("MATKA"));
    q.setValue(QStringLiteral("clc_ojciec_chrzestny"), name("OCH"));
    q.setValue(QStringLiteral("clc_matka_chrzestna"), name("MCH"));
}

void TdmfKOchrzczonych::qryChrztyCH_ROKChange()
{
    Dataset& q = *qryChrzty;
    if (!q.isEditing())
        return;
    q.setValue(QStringLiteral("CH_LP"), NextNumberInYear(QStringLiteral("ch_lp"), QStringLiteral("ch_rok"),
                                                        q.intValue(QStringLiteral("CH_ROK")),
                                                        QStringLiteral("chrzty")));
}

}  // namespace olvex
