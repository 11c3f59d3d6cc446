/*
 * Sets up one dataset over intencje and hangs the register's rules on it as hooks. The constructor
 * gives it the SQL, the looked-up names and the list of columns to write, then lets
 * InstallRegister apply kRegister, and after that wraps or adds the hooks for new rows, changed
 * fields and posting. Calculated fields come last and turn the raw columns into the texts and
 * times shown. The static helpers hold no state, so prints can use the same joins and the same
 * choice of celebrant without this object.
 */
#include "intentions/dmintencje.h"

#include <QDateTime>

#include "core/dataset/dataset.h"
#include "core/dataset/lookuptable.h"
#include "core/records/records.h"
#include "core/records/registerdecl.h"
#include "core/text/persontext.h"

namespace olvex {

namespace {

// The columns of intencje itself, handed to setUpdateTable below. The orderer's names and the
// looked-up priest and church names are left out because they belong to other tables and must not
// be written with an intention.
const QStringList kColumns{
    QStringLiteral("INT_ID"),          QStringLiteral("INT_ROK"),
    QStringLiteral("INT_LP"),          QStringLiteral("INT_DT"),
    QStringLiteral("INT_DT_ODPRAWIENIA"), QStringLiteral("INT_TRESC"),
    QStringLiteral("INT_ZAM_O_ID"),    QStringLiteral("INT_OFIARA"),
    QStringLiteral("INT_ODPR_PLAN_KAP_ID"), QStringLiteral("INT_ODPR_FAKT_KAP_ID"),
    QStringLiteral("INT_ODPR_GOSCINNIE"), QStringLiteral("INT_NOTATKA"),
    QStringLiteral("INT_KP_ID"),       QStringLiteral("INT_F_ZBIOROWA"),
    QStringLiteral("INT_F_PRO_POPULO"), QStringLiteral("INT_SER_ID"),
    QStringLiteral("INT_SER_NR"),      QStringLiteral("INT_PRZEK_KOMU"),
    QStringLiteral("INT_PRZEK_DT"),    QStringLiteral("INT_PRZEK_F_POTW")};

// Numbered per year by the day the intention is entered; the planned priest of a new one
// is the first active priest of the parish.
const TRegisterDecl kRegister{
    {"g_intencje", "intencje", "INT_ID", "INT_ROK", "INT_LP", "INT_DT"},
    {
        {"INT_ID", "Nr sys.", true},
        {"INT_ROK", "Rok", true},
        {"INT_LP", "Nr ", true},
        {"INT_DT", "Data ", true},
        {"INT_DT_ODPRAWIENIA", "Data nab.", true, "yyyy-mm-dd"},
        {"INT_TRESC", "Treść", true},
        {"INT_ZAM_O_ID", "Zamówił", true},
        {"INT_OFIARA", "Ofiara", false, ",0.00"},
        {"INT_ODPR_PLAN_KAP_ID", "Odpraw planowo"},
        {"INT_ODPR_FAKT_KAP_ID", "Odprawił"},
        {"INT_ODPR_GOSCINNIE", "Odprawiał"},
        {"INT_NOTATKA", "Notatka"},
        {"INT_KP_ID", "Kościół"},
        {"INT_F_ZBIOROWA", "Zbiorowa"},
        {"INT_F_PRO_POPULO", "Za parafian"},
        {"INT_SER_ID", "Seria"},
        {"INT_SER_NR", "Nr w serii"},
        {"INT_PRZEK_KOMU", "Przekazana komu"},
        {"INT_PRZEK_DT", "Data przekazania", false},
        {"INT_PRZEK_F_POTW", "Potwierdzona"},
        {"KP_NAZWA", "Kościół"},
        {"O_NAZWISKO", "Nazwisko"},
        {"O_IMIE1", "Imię pierwsze"},
        {"O_IMIE2", "Imię drugie"},
        {"P_KAP_NAZWA", "Odpraw planowo"},
        {"F_KAP_NAZWA", "Odprawił"},
    },
    {{"INT_ODPR_PLAN_KAP_ID", "kaplani_parafii", "kap"}, {"INT_KP_ID", "koscioly_parafii", "kp"}},
    "Intencji",
    "Intencja",
};

// These names serve both as keys of the change handlers and as the fields those handlers read and
// clear, so one spelling has to hold in all places.
const QString kMass = QStringLiteral("INT_DT_ODPRAWIENIA");
const QString kParishCelebrant = QStringLiteral("INT_ODPR_FAKT_KAP_ID");
const QString kVisitor = QStringLiteral("INT_ODPR_GOSCINNIE");

QString s(const Dataset& q, const char* field)
{
    return q.text(QString::fromLatin1(field));
}

}  // namespace

// Both texts are built from kRegister, which stands higher in this file and is therefore
// initialized first. Moving them above it would read it before it is filled.
const QString TdmfKIntencji::NominativeName = QString::fromUtf8(kRegister.nominativeName);
const QString TdmfKIntencji::GenitiveName = QString::fromUtf8(kRegister.genitiveName);

// kaplani_parafii is joined twice, so its columns must be named through p (planned) or f (actual).
// The outer joins keep an intention that has no orderer, priest or church.
const QStringList& TdmfKIntencji::FromClause()
{
    static const QStringList from{
        QStringLiteral("FROM intencje"),
        QStringLiteral("  LEFT OUTER JOIN osoby ON int_zam_o_id = o_id"),
        QStringLiteral("  LEFT OUTER JOIN kaplani_parafii p ON int_odpr_plan_kap_id = p.kap_id"),
        QStringLiteral("  LEFT OUTER JOIN kaplani_parafii f ON int_odpr_fakt_kap_id = f.kap_id"),
        QStringLiteral("  LEFT OUTER JOIN koscioly_parafii k ON int_kp_id = k.kp_id")};
    return from;
}

// A name made only of spaces counts as missing, so two spaces for the parish priest and a filled
// visitor give the visitor. The chosen name is returned untrimmed, and the parish priest wins if
// both are filled.
QString TdmfKIntencji::Celebrant(const QString& parishPriest, const QString& visitor)
{
    if (!parishPriest.trimmed().isEmpty())
        return parishPriest;
    if (!visitor.trimmed().isEmpty())
        return visitor;
    return {};
}

TdmfKIntencji::TdmfKIntencji(QObject* owner) : QObject(owner)
{
    // cnMain() is asked for only when there is a main connection; otherwise the dataset gets a
    // null one and is still set up in full. This object is its parent and deletes it.
    qryIntencje = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    Dataset* q = qryIntencje;
    q->setObjectName(QStringLiteral("qryIntencje"));
    // The priests' and churches' names come from copies of their small tables kept by the
    // list: joined to each of 200,000 intentions they took the database about as long as
    // reading the intentions and their orderers.
    q->setSql(QStringList{QStringLiteral("SELECT intencje.*, o_nazwisko, o_imie1, o_imie2"),
                          QStringLiteral("FROM intencje"),
                          QStringLiteral("  LEFT OUTER JOIN osoby ON int_zam_o_id = o_id")});
    // The planned and the actual priest share this one lookup, so both names come from the same
    // copy of the table. The shared pointer keeps it alive as long as either field uses it.
    const auto priests = std::make_shared<LookupTable>(QStringLiteral("kaplani_parafii"), QStringLiteral("KAP_ID"),
                                                       QStringList{QStringLiteral("KAP_NAZWA")});
    q->addLookupField(QStringLiteral("P_KAP_NAZWA"), QStringLiteral("INT_ODPR_PLAN_KAP_ID"), priests,
                      QStringLiteral("KAP_NAZWA"));
    q->addLookupField(QStringLiteral("F_KAP_NAZWA"), QStringLiteral("INT_ODPR_FAKT_KAP_ID"), priests,
                      QStringLiteral("KAP_NAZWA"));
    q->addLookupField(QStringLiteral("KP_NAZWA"), QStringLiteral("INT_KP_ID"),
                      std::make_shared<LookupTable>(QStringLiteral("koscioly_parafii"), QStringLiteral("KP_ID"),
                                                    QStringList{QStringLiteral("KP_NAZWA")}),
                      QStringLiteral("KP_NAZWA"));
    q->setUpdateTable(QStringLiteral("intencje"), kColumns, QStringLiteral("INT_ID"));
    // This must come before the hooks below. They capture the handlers found at that moment and
    // run them first, so installing the register later could replace them.
    InstallRegister(q, kRegister);
    q->fieldDef(QStringLiteral("INT_OFIARA")).editFormat = QStringLiteral("0.00");

    // qryIntencjeAfterInsert: the register's steps, then the Mass on the day of entry at
    // 00:00 (the user gives the day and hour).
    q->afterInsert = [previous = q->afterInsert](Dataset& d) {
        // The register's step goes first because the next line reads INT_DT. It is called without
        // a test, so afterInsert has to be set by the time this hook wraps it.
        previous(d);
        // Only the day is taken from INT_DT: an intention entered on the 15th at 10:40 gets a Mass
        // on the 15th at 00:00.
        d.setValue(kMass, QDateTime(d.value(QStringLiteral("INT_DT")).toDate(), QTime(0, 0)));
        // The flags start as 0, so a new row holds a plain "no" in them instead of null.
        for (const char* flag : {"INT_F_ZBIOROWA", "INT_F_PRO_POPULO", "INT_PRZEK_F_POTW"})
            d.setValue(QString::fromLatin1(flag), 0);
    };
    // At most one celebrant: a parish priest chosen drops the visitor typed and the other
    // way round; emptying one leaves the other.
    q->fieldChanged[kParishCelebrant] = [](Dataset& d) {
        // The test for null matters when the field is being emptied: clearing the priest must not
        // wipe the visitor. It also ends the exchange if clearing one field sets off the other's
        // handler.
        if (!d.isNull(kParishCelebrant))
            d.setValue(kVisitor, QVariant());
    };
    q->fieldChanged[kVisitor] = [](Dataset& d) {
        // The text is tested here, not null, so a visitor's box left with an empty string keeps
        // the parish priest.
        if (!d.text(kVisitor).isEmpty())
            d.setValue(kParishCelebrant, QVariant());  // its name goes with it: "Odprawił" shows the visitor
    };

    // A passing on names to whom: a date or an acknowledgement without it is refused, as a
    // required field is.
    q->beforePost = [previous = q->beforePost](Dataset& d) {
        // Unlike afterInsert above, an earlier beforePost may be absent, hence the test.
        if (previous)
            previous(d);
        // The recipient is trimmed, so spaces do not name anyone: spaces with a date are refused,
        // while an empty recipient with no date and the flag at 0 passes. The exception leaves the
        // hook, and its message is the one for a required field, built from the recipient's own
        // definition.
        if (d.text(QStringLiteral("INT_PRZEK_KOMU")).trimmed().isEmpty() &&
            (!d.isNull(QStringLiteral("INT_PRZEK_DT")) || d.intValue(QStringLiteral("INT_PRZEK_F_POTW")) == 1))
            throw DatasetError(RequiredFieldMessage(d.fieldDef(QStringLiteral("INT_PRZEK_KOMU"))));
    };

    // Each name is calculated on its own: a sort or search by one calculates nothing else.
    q->addCalcField(QStringLiteral("CLC_ZAMAWIAJACY"), FieldType::String, QStringLiteral("Zamówił"), 70,
                    [](const Dataset& d) -> QVariant {
                        return text::SurnameNamesText(s(d, "O_NAZWISKO"), s(d, "O_IMIE1"), s(d, "O_IMIE2"));
                    });
    // The same orderer as above with the first names before the surname, and without a caption.
    q->addCalcField(QStringLiteral("CLC_ZAM1"), FieldType::String, {}, 70, [](const Dataset& d) -> QVariant {
        return text::NamesSurnameText(s(d, "O_NAZWISKO"), s(d, "O_IMIE1"), s(d, "O_IMIE2"));
    });
    q->addCalcField(QStringLiteral("CLC_ODPRAWIL"), FieldType::String, QStringLiteral("Odprawił"), 56,
                    [](const Dataset& d) -> QVariant {
                        // Only the priest who said the Mass and the visitor are looked at. The
                        // planned priest is not a substitute, so the text stays empty until one of
                        // the two is given.
                        return Celebrant(s(d, "F_KAP_NAZWA"), s(d, "INT_ODPR_GOSCINNIE"));
                    });
    // Both fields below return the whole date-time and differ only in display format, one showing
    // the hour and the other the weekday. Their value therefore still carries the full moment of
    // the Mass.
    const auto mass = [](const Dataset& d) -> QVariant { return d.value(kMass); };
    q->addCalcField(QStringLiteral("CLC_DATA_ODPR_T"), FieldType::DateTime, QStringLiteral("Czas nab."), 0, mass);
    q->fieldDef(QStringLiteral("CLC_DATA_ODPR_T")).displayFormat = QStringLiteral("hh:mm");
    q->addCalcField(QStringLiteral("CLC_DATA_ODPR_D"), FieldType::DateTime, QStringLiteral("Dzień nab."), 0, mass);
    q->fieldDef(QStringLiteral("CLC_DATA_ODPR_D")).displayFormat = QStringLiteral("dddd");
    q->addCalcField(QStringLiteral("CLC_SERIA"), FieldType::String, QStringLiteral("Seria"), 20,
                    [](const Dataset& d) -> QVariant { return SeriesText(d.value(QStringLiteral("INT_SER_NR")), d.value(QStringLiteral("INT_SER_ID"))); });
}

void TdmfKIntencji::LimitToOneIntention(const QVariant& id)
{
    // The condition is added only once, so the method can be called again to move to another
    // intention by changing the parameter alone. The leading line break keeps WHERE apart from the
    // last join.
    if (!qryIntencje->sql().contains(QStringLiteral(":int_id")))
        qryIntencje->setSql(qryIntencje->sql() + QStringLiteral("\nWHERE intencje.int_id = :int_id"));
    // A null id is sent as -1. Nothing is opened here, so the caller opens the query after this
    // call.
    qryIntencje->setParam(QStringLiteral("int_id"), id.isNull() ? QVariant(-1) : id);
}

// Only the series decides whether there is a text. A null number with series 12 reads as 0 and
// gives "nr 0 serii 12".
QString TdmfKIntencji::SeriesText(const QVariant& number, const QVariant& series)
{
    if (series.isNull())
        return {};
    return QStringLiteral("nr %1 serii %2").arg(number.toInt()).arg(series.toInt());
}

}  // namespace olvex
