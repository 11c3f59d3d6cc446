/*
 * Keeps the register of pre-marriage catechesis: a data module over katechezy_pslub, a list window
 * and an entry window. The module joins each entry to two person records, lays the shared register
 * rules over the query, then adds its own defaults, checks and calculated names. The list window
 * creates that module and hands its dataset to the register base class; its add and change
 * commands open the entry window. The entry window edits by field name, so the names in the query,
 * the declaration, the list columns and the form must agree. Choosing a person there fills the
 * same joined name fields from which the calculated names are built.
 */
#include "catechesis/katechezypslub.h"

#include <QGridLayout>

#include "core/dataset/dataset.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "core/records/registerdecl.h"
#include "core/text/persontext.h"
#include "dict/lookuplists.h"
#include "forms/dbcomboedit.h"
#include "printing/printdlg.h"

namespace olvex {

namespace {

// The table's own columns, handed to setUpdateTable with the key KTPS_ID. The joined Y_O_ and A_O_
// names stay out because they belong to osoby, not to katechezy_pslub; a column added to the table
// and edited here has to be added to this list as well.
const QStringList kColumns{QStringLiteral("KTPS_ID"),          QStringLiteral("KTPS_ROK"),
                           QStringLiteral("KTPS_LP"),          QStringLiteral("KTPS_DT"),
                           QStringLiteral("KTPS_ONY_O_ID"),    QStringLiteral("KTPS_ONA_O_ID"),
                           QStringLiteral("KTPS_PROWADZACY"),  QStringLiteral("KTPS_DT_POCZATKU"),
                           QStringLiteral("KTPS_DT_KONCA"),    QStringLiteral("KTPS_F_UKONCZONO"),
                           QStringLiteral("KTPS_UWAGI")};

// The first row ties the register to its table, key, year, number and entry date. The two maiden
// names at the end of the field list come from the join rather than from the table; they stand
// here for their captions, and the list window gives their columns no title of its own.
const TRegisterDecl kRegister{
    {"g_katechezy_pslub", "katechezy_pslub", "KTPS_ID", "KTPS_ROK", "KTPS_LP", "KTPS_DT"},
    {
        {"KTPS_ID", "Nr sys.", true},
        {"KTPS_ROK", "Rok", true},
        {"KTPS_LP", "Nr", true},
        {"KTPS_DT", "Data wpisu", true},
        {"KTPS_ONY_O_ID", "Uczestnik"},
        {"KTPS_ONA_O_ID", "Uczestniczka"},
        {"KTPS_PROWADZACY", "Prowadzący"},  // required: checked after the entry's own checks
        {"KTPS_DT_POCZATKU", "Data rozpoczęcia nauk", false},
        {"KTPS_DT_KONCA", "Data zakończenia nauk", false},
        {"KTPS_F_UKONCZONO", "Zakończono"},
        {"KTPS_UWAGI", "Notatka"},
        {"Y_O_NAZWISKO_RODOWE", "Nazwisko rodowe uczestnika"},
        {"A_O_NAZWISKO_RODOWE", "Nazwisko rodowe uczestniczki"},
    },
    {},
    "Katechezy Przedślubnej",
    "Katecheza Przedślubna",
};

QString s(const Dataset& d, const QString& field)
{
    return d.text(field);
}

// The person chosen as the man ("Y") or the woman ("A"): the key and the names shown.
std::vector<TPickerCopy> party(const char* prefix)
{
    // The prefix has to match the column aliases in the query: "Y" with "_O_" and "IMIE1" gives
    // Y_O_IMIE1.
    const QString p = QString::fromLatin1(prefix) + QStringLiteral("_O_");
    // Each pair runs from a person's field to the entry's joined field, so for "A" O_NAZWISKO goes
    // to A_O_NAZWISKO. Maiden name included, these are the four fields the query takes from osoby
    // for one party; the key travels separately, through linkField of the link.
    return {{QStringLiteral("O_NAZWISKO"), p + QStringLiteral("NAZWISKO")},
            {QStringLiteral("O_IMIE1"), p + QStringLiteral("IMIE1")},
            {QStringLiteral("O_IMIE2"), p + QStringLiteral("IMIE2")},
            {QStringLiteral("O_NAZWISKO_RODOWE"), p + QStringLiteral("NAZWISKO_RODOWE")}};
}

// Adds two calculated fields for one party: the plain name gives first names before the surname
// and serves the entry window, the one ending in _I puts the surname first and serves the list.
// Both read the joined fields at the time of calculation, so they follow whatever the person
// picker copied there.
void addNames(Dataset* q, const char* prefix, const char* name, const char* caption)
{
    const QString p = QString::fromLatin1(prefix) + QStringLiteral("_O_");
    const QString n = QString::fromLatin1(name);
    // The prefix is captured by value because the function stays with the dataset after addNames
    // has returned.
    q->addCalcField(n, FieldType::String, QString::fromUtf8(caption), 68, [p](const Dataset& d) -> QVariant {
        return text::NamesSurnameText(s(d, p + QStringLiteral("NAZWISKO")), s(d, p + QStringLiteral("IMIE1")),
                                      s(d, p + QStringLiteral("IMIE2")));
    });
    q->addCalcField(n + QStringLiteral("_I"), FieldType::String, QString::fromUtf8(caption), 68,
                    [p](const Dataset& d) -> QVariant {
                        return text::SurnameNamesText(s(d, p + QStringLiteral("NAZWISKO")),
                                                      s(d, p + QStringLiteral("IMIE1")),
                                                      s(d, p + QStringLiteral("IMIE2")));
                    });
}

}  // namespace

TdmfKtchPS::TdmfKtchPS(QObject* owner) : QObject(owner)
{
    // With no main connection the dataset is given a null one and cnMain() is not called, so the
    // module can still be constructed.
    qryKtch = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    Dataset* q = qryKtch;
    q->setObjectName(QStringLiteral("qryKtch"));
    // Left joins, because an entry may have just one participant: with KTPS_ONY_O_ID null the row
    // still appears, its Y_O_ names being null. An inner join would drop such entries from the
    // list. The aliases keep the two copies of the same osoby columns apart.
    q->setSql(QStringList{
        QStringLiteral("SELECT k.*,"),
        QStringLiteral("  y.o_nazwisko AS y_o_nazwisko, y.o_imie1 AS y_o_imie1, y.o_imie2 AS y_o_imie2,"),
        QStringLiteral("  y.o_nazwisko_rodowe AS y_o_nazwisko_rodowe,"),
        QStringLiteral("  a.o_nazwisko AS a_o_nazwisko, a.o_imie1 AS a_o_imie1, a.o_imie2 AS a_o_imie2,"),
        QStringLiteral("  a.o_nazwisko_rodowe AS a_o_nazwisko_rodowe"),
        QStringLiteral("FROM katechezy_pslub k"),
        QStringLiteral("  LEFT JOIN osoby y ON ktps_ony_o_id = y.o_id"),
        QStringLiteral("  LEFT JOIN osoby a ON ktps_ona_o_id = a.o_id")});
    q->setUpdateTable(QStringLiteral("katechezy_pslub"), kColumns, QStringLiteral("KTPS_ID"));
    // Has to come before the afterInsert assignment below, which takes over the handler found at
    // that moment and calls it without testing whether there is one.
    InstallRegister(q, kRegister);
    // After the register's steps: the instruction starts on the day of entry, not completed.
    q->afterInsert = [previous = q->afterInsert](Dataset& d) {
        // Runs first because the start date is copied from KTPS_DT, which has to be filled by
        // then. An entry dated 12 March thus starts with 12 March as the first day of instruction.
        previous(d);
        d.setValue(QStringLiteral("KTPS_DT_POCZATKU"), d.value(QStringLiteral("KTPS_DT")));
        d.setValue(QStringLiteral("KTPS_DT_KONCA"), QVariant());
        // Setting 0 cannot bring in an end date, since the change handler below acts on 1 alone.
        d.setValue(QStringLiteral("KTPS_F_UKONCZONO"), 0);
    };
    // Marked completed without an end: it ends today. Unmarking changes nothing else.
    q->fieldChanged[QStringLiteral("KTPS_F_UKONCZONO")] = [](Dataset& d) {
        // An end date already given is kept: ticked on 9 May with 5 May entered, it stays 5 May;
        // with the date empty it becomes 9 May.
        if (d.intValue(QStringLiteral("KTPS_F_UKONCZONO")) == 1 && d.isNull(QStringLiteral("KTPS_DT_KONCA")))
            d.setValue(QStringLiteral("KTPS_DT_KONCA"), QDate::currentDate());
    };
    // The checks run in a fixed order and the first failure stops the save, so the user sees one
    // message at a time. A leader made up of spaces counts as missing, because the text is trimmed
    // before the test.
    q->beforePost = [](Dataset& d) {
        // One linked person is enough, either one. The test looks at the keys, not at the names
        // shown.
        if (d.isNull(QStringLiteral("KTPS_ONY_O_ID")) && d.isNull(QStringLiteral("KTPS_ONA_O_ID"))) {
            ShowError(QStringLiteral("Katecheza musi mieć co najmniej jednego słuchacza."));
            // The message has already been shown, so the exception just stops the save; the
            // missing leader, in contrast, is reported through the text carried by DatasetError.
            throw AbortOperation();
        }
        // Still needed although ticking the box fills the date: the user can clear the end date
        // afterwards while the box stays ticked.
        if (d.intValue(QStringLiteral("KTPS_F_UKONCZONO")) == 1 && d.isNull(QStringLiteral("KTPS_DT_KONCA"))) {
            ShowError(QStringLiteral(
                "Jeśli zaznaczono katechezę jako ukończoną, to należy podać datę jej zakończenia."));
            throw AbortOperation();
        }
        // The leader is asked for only after the two checks above, as every required field.
        if (d.text(QStringLiteral("KTPS_PROWADZACY")).trimmed().isEmpty())
            throw DatasetError(RequiredFieldMessage(d.fieldDef(QStringLiteral("KTPS_PROWADZACY"))));
    };
    addNames(q, "Y", "CLC_UCZESTNIK", "Uczestnik");
    addNames(q, "A", "CLC_UCZESTNICZKA", "Uczestniczka");
    // A one-character text form of the flag for the list; the entry window's check box works on
    // KTPS_F_UKONCZONO itself.
    q->addCalcField(QStringLiteral("CLC_F_UKONCZONO"), FieldType::String, QStringLiteral("Ukończono"), 1,
                    [](const Dataset& d) -> QVariant { return PlusMinus(d.value(QStringLiteral("KTPS_F_UKONCZONO"))); });
}

// ---------------------------------------------------------------------------------------

TKatechezyPSlub::TKatechezyPSlub(QWidget* parent) : TbcKsiega(parent)
{
    SetCaption(QStringLiteral("Katechezy Przedślubne"));
    SetMenuCaption(QStringLiteral("&Katechezy przedślubne"));
    // Owned by the window, so each window has a module and dataset of its own, released with it.
    dmfKtchPS = new TdmfKtchPS(this);
    SetColumns({{.field = QStringLiteral("KTPS_ROK"), .width = 45},
                {.field = QStringLiteral("KTPS_LP"), .width = 40},
                {.field = QStringLiteral("CLC_UCZESTNIK_I"), .title = QStringLiteral("Uczestnik"), .width = 160},
                {.field = QStringLiteral("Y_O_NAZWISKO_RODOWE"), .width = 110},
                {.field = QStringLiteral("CLC_UCZESTNICZKA_I"), .title = QStringLiteral("Uczestniczka"), .width = 160},
                {.field = QStringLiteral("A_O_NAZWISKO_RODOWE"), .width = 110},
                {.field = QStringLiteral("KTPS_PROWADZACY"), .width = 130},
                {.field = QStringLiteral("KTPS_DT_POCZATKU"), .title = QStringLiteral("Data rozp."), .width = 80},
                {.field = QStringLiteral("KTPS_DT_KONCA"), .title = QStringLiteral("Data zak."), .width = 80},
                {.field = QStringLiteral("CLC_F_UKONCZONO"), .title = QStringLiteral("Ukończono"), .width = 70},
                {.field = QStringLiteral("KTPS_ID"), .width = 55}});
    // The shown name is calculated in the program and is no column of the query, so sorting by it
    // is mapped to the joined columns: surname, then first and second name, the same order in
    // which the text reads.
    SetSortFields(QStringLiteral("CLC_UCZESTNIK_I"),
                  {QStringLiteral("Y_O_NAZWISKO"), QStringLiteral("Y_O_IMIE1"), QStringLiteral("Y_O_IMIE2")});
    SetSortFields(QStringLiteral("CLC_UCZESTNICZKA_I"),
                  {QStringLiteral("A_O_NAZWISKO"), QStringLiteral("A_O_IMIE1"), QStringLiteral("A_O_IMIE2")});
    SetRegister(dmfKtchPS, dmfKtchPS->qryKtch);
    AddCenteredField(QStringLiteral("clc_f_ukonczono"));
    // A new entry window is made for every call; adding and changing differ just in how the base
    // class opens it.
    actDodajExecute = [this] { OpenEntryForInsert(new TKatechezyPSlubPos); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKatechezyPSlubPos); };
    actPrtLista = AddPrintAction(QStringLiteral("actPrtLista"), QStringLiteral("&Lista katechez przedślubnych"),
                                 [] { ShowPrintForm(QStringLiteral("TprtWydLstKatechezPSlub")); });
    resize(1000, 480);
}

// ---------------------------------------------------------------------------------------

TKatechezyPSlubPos::TKatechezyPSlubPos(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKatechezyPSlubPos"));
    setWindowTitle(QStringLiteral("Katecheza przedślubna"));
    using K = TFieldKind;
    // The participants' names and maiden names are display only, since they are calculated or
    // joined; they change through the link buttons added below. The name fields span three
    // columns, which leaves column 4 of rows 1 and 2 for those buttons.
    AddFields({
        {.name = "edtLp", .caption = "Nr:", .field = "KTPS_LP", .kind = K::Edit,
         .hint = "Nr kolejny zapisu w ramach roku", .displayOnly = true},
        {.name = "edtRok", .caption = "Rok:", .field = "KTPS_ROK", .kind = K::Spin, .hint = "Rok zapisu", .column = 3},
        {.name = "edtData", .caption = "Data wpisu:", .field = "KTPS_DT", .kind = K::Date, .hint = "Data wpisu",
         .column = 6},
        {.name = "edtUczestnik", .caption = "Uczestnik:", .field = "CLC_UCZESTNIK", .kind = K::Edit, .row = 1,
         .span = 3, .displayOnly = true},
        {.name = "edtRodoweY", .caption = "Nazwsko rodowe:", .field = "Y_O_NAZWISKO_RODOWE", .kind = K::Edit, .row = 1,
         .column = 6, .displayOnly = true},
        {.name = "edtUczestniczka", .caption = "Uczestniczka:", .field = "CLC_UCZESTNICZKA", .kind = K::Edit, .row = 2,
         .span = 3, .displayOnly = true},
        {.name = "edtRodoweA", .caption = "Nazwsko rodowe:", .field = "A_O_NAZWISKO_RODOWE", .kind = K::Edit, .row = 2,
         .column = 6, .displayOnly = true},
        {.name = "edtDataPocz", .caption = "Data rozpoczęcia:", .field = "KTPS_DT_POCZATKU", .kind = K::Date,
         .hint = "Data rozpoczęcia nauk", .row = 3},
        {.name = "edtDataKonca", .caption = "Data zakończenia:", .field = "KTPS_DT_KONCA", .kind = K::Date,
         .hint = "Data zakończenia nauk", .row = 3, .column = 3},
        {.name = "chkUkonczono", .caption = "Zakończono", .field = "KTPS_F_UKONCZONO", .kind = K::Check,
         .hint = "Nauki zakończono", .row = 3, .column = 6},
        {.name = "cbxProwadzacy", .caption = "Prowadzący:", .field = "KTPS_PROWADZACY", .kind = K::Combo,
         .hint = "Prowadzący katechezę", .row = 4, .span = 3, .names = Lists::PriestNames},
        {.name = "edtNotatka", .caption = "Notatka:", .field = "KTPS_UWAGI", .kind = K::Memo, .row = 5, .span = 6},
    });
    // The picker and clear buttons right of each name, before its maiden name.
    AddLinks({{.name = "btnUczestnik", .kind = &LinkKinds::Person, .linkField = "KTPS_ONY_O_ID", .copies = party("Y"),
               .row = 1, .column = 4},
              {.name = "btnUczestniczka", .kind = &LinkKinds::Person, .linkField = "KTPS_ONA_O_ID",
               .copies = party("A"), .row = 2, .column = 4}});
    // Equal factors, so these three columns share the spare width evenly when the window grows.
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(3, 2);
    FieldGrid()->setColumnStretch(6, 2);
    resize(860, 360);
}


}  // namespace olvex
