/*
 * Builds the two windows of the intentions register: the list, with its columns, sorting and print
 * actions, and the form for a single entry. The list creates the data module and hands its query
 * to the base class, and its add and edit actions each open a new entry form. Print windows are
 * opened by class name, so their types are not needed here. The form is laid out from tables of
 * fields and links, after which single controls are fetched by name and adjusted; the priest lists
 * are attached later, when a dataset is bound.
 */
#include "intentions/kintencji.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "dict/dmdict.h"
#include "forms/dbdateedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "intentions/dmintencje.h"
#include "printing/printdlg.h"

namespace olvex {

TKIntencji::TKIntencji(QWidget* parent) : TbcKsiega(parent)
{
    SetCaption(QStringLiteral("Księga Intencji"));
    SetMenuCaption(QStringLiteral("&Księga Intencji"));
    dmfKIntencji = new TdmfKIntencji(this);
    // Only P_KAP_NAZWA is given a title here. The other columns leave it out, as their fields
    // already have captions in the register declaration or in addCalcField.
    SetColumns({{QStringLiteral("INT_ROK"), {}, 40},
                {QStringLiteral("INT_LP"), {}, 40},
                {QStringLiteral("INT_DT_ODPRAWIENIA"), {}, 80},  // a whole date in this font
                {QStringLiteral("CLC_DATA_ODPR_T"), {}, 53},
                {QStringLiteral("CLC_DATA_ODPR_D"), {}, 65},
                {QStringLiteral("CLC_ZAMAWIAJACY"), {}, 130},
                {QStringLiteral("P_KAP_NAZWA"), QStringLiteral("Odprawi planowo"), 130},
                {QStringLiteral("CLC_ODPRAWIL"), {}, 130},
                {QStringLiteral("INT_OFIARA")},
                {QStringLiteral("INT_ID"), {}, 46}});
    // The orderer is ordered by the stored names (surname, first names), the hour and the
    // weekday by the Mass's day and hour: a list of 200,000 composes nothing to sort.
    SetSortFields(QStringLiteral("CLC_ZAMAWIAJACY"),
                  {QStringLiteral("O_NAZWISKO"), QStringLiteral("O_IMIE1"), QStringLiteral("O_IMIE2")});
    // Sorting by the hour or by the weekday therefore gives calendar order: Sunday 18:00 comes
    // before 07:00 on the Monday after it, and Sundays are not grouped together.
    SetSortFields(QStringLiteral("CLC_DATA_ODPR_T"), {QStringLiteral("INT_DT_ODPRAWIENIA")});
    SetSortFields(QStringLiteral("CLC_DATA_ODPR_D"), {QStringLiteral("INT_DT_ODPRAWIENIA")});
    SetRegister(dmfKIntencji, dmfKIntencji->qryIntencje);
    YearField = QStringLiteral("int_rok");
    NumberField = QStringLiteral("int_lp");
    KeyField = QStringLiteral("int_id");
    // Each run makes a new form without a parent and hands it to the base class; this window keeps
    // no pointer to it.
    actDodajExecute = [this] { OpenEntryForInsert(new TKIntencjiPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKIntencjiPoz); };
    // The window's name is captured as a QString of its own, so the action holds what it needs
    // when it is triggered after this constructor has ended. It has to be a name given to
    // RegisterPrintForm. Captions go through fromUtf8 because they can hold Polish letters.
    const auto print = [this](const char* action, const char* caption, const char* window) {
        return AddPrintAction(QString::fromLatin1(action), QString::fromUtf8(caption),
                              [name = QString::fromLatin1(window)] { ShowPrintForm(name); });
    };
    actPrtKarteczkiInformacyjne =
        print("actPrtKarteczkiInformacyjne", "&Karteczki informacyjne", "TprtKarteczkiInfo");
    actPrtListaIntencji = print("actPrtListaIntencji", "&Lista intencji", "TprtListaIntencji");
    actPrtOdNiedzDoNiedz = print("actPrtOdNiedzDoNiedz", "Od &niedzieli do niedzieli", "TprtOdNdDoNd");
    actPrtSkrLstIntencji = print("actPrtSkrLstIntencji", "&Skrócona lista intencji", "TprtListaIntencjiSkr");
    resize(900, 480);
}

// ---------------------------------------------------------------------------------------

TKIntencjiPoz::TKIntencjiPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKIntencjiPoz"));
    setWindowTitle(QStringLiteral("Pozycja Księgi Intencji"));
    using K = TFieldKind;
    // Columns of the grid: a label before each control; the Mass's hour stands right of its
    // day without a label of its own.
    AddFields({
        {"edtRok", "Rok:", "INT_ROK", K::Spin, "Rok zapisu w księdze", 0, 1, 2},
        {"edtLp", "Nr:", "INT_LP", K::Edit, "Nr kolejny zapisu w księdze w ramach roku", 0, 4, 1, true},
        {"edtData", "Data wpisu:", "INT_DT", K::Date, "Data wpisu do księgi ", 0, 6},
        {"edtDataOdpr", "Data i czas nabożeństa:", "INT_DT_ODPRAWIENIA", K::Date,
         "Data odprawienia nabożeństwa w intencji", 1, 1},
        {"edtCzasOdpr", "", "INT_DT_ODPRAWIENIA", K::Time,
         "Godzina i minuta, w której będzie odprawiane nabożeństwo", 1, 2},
        {"edtTresc", "Treść intencji:", "INT_TRESC", K::Memo, "Treść intencji", 2, 1, 8},
        {"cbxPlanKap", "Odprawi wg planu:", "INT_ODPR_PLAN_KAP_ID", K::Lookup,
         "Ksiądz, który wg planu odprawi nabożeństwo w intecji", 1, 4},
        {"cbxFaktKap", "Odprawił faktycznie:", "INT_ODPR_FAKT_KAP_ID", K::Lookup,
         "Ksiądz, który faktycznie odprawił nabożeństwo w intecji", 1, 6},
        {"edtGoscinnie", "Odprawił gościnnie:", "INT_ODPR_GOSCINNIE", K::Edit,
         "Ksiądz nie będący w Parafii, który odprawił nabożeństwo w intencji", 1, 8},
        {"edtZamawiajacy", "Zamówił:", "CLC_ZAM1", K::Edit, "Osoba, która zamówiła nabożeństwo w intencji", 3, 1, 3,
         true},
        {"edtOfiara", "Ofiara:", "INT_OFIARA", K::Number, "Ofiara ", 3, 6},
        {"edtNotatka", "Notatka:", "INT_NOTATKA", K::Memo, "Notatka", 4, 1, 8},
    });
    // The pairs carry the chosen person's names into the joined fields that CLC_ZAM1 is built
    // from; the id alone would leave the old name in edtZamawiajacy. That edit spans columns 1 to
    // 3 of row 3, so the button stands in column 4.
    AddLinks({{"btnZamawiajacy", &LinkKinds::Person, "INT_ZAM_O_ID",
               {{QStringLiteral("O_NAZWISKO"), QStringLiteral("O_NAZWISKO")},
                {QStringLiteral("O_IMIE1"), QStringLiteral("O_IMIE1")},
                {QStringLiteral("O_IMIE2"), QStringLiteral("O_IMIE2")}},
               3, 4}});
    // The offering's edit is in row 3, column 6, so its currency goes into column 7; if the field
    // moves, this label has to move with it.
    FieldGrid()->addWidget(new QLabel(QStringLiteral("zł"), pnlClient), 3, 7, Qt::AlignLeft | Qt::AlignVCenter);
    Field<DbDateEdit>("edtDataOdpr")->calendar()->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    // Measured in the control's own font, so the hour stays narrow beside its day with larger
    // fonts too.
    Field<QWidget>("edtCzasOdpr")->setMaximumWidth(Field<QWidget>("edtCzasOdpr")->fontMetrics().horizontalAdvance(
                                                         QStringLiteral("00:00")) + 40);
    // A lower limit here, not an upper one: the day may grow with its column but keeps room for a
    // whole date.
    Field<QWidget>("edtDataOdpr")->setMinimumWidth(
        Field<QWidget>("edtDataOdpr")->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 44);
    Field<QWidget>("edtTresc")->setMinimumHeight(90);
    // Keyboard order: the book's numbering, the Mass, its text, the priests, the orderer,
    // the offering and the note.
    const char* order[] = {"edtRok",     "edtLp",       "edtData",      "edtDataOdpr",    "edtCzasOdpr",
                           "edtTresc",   "cbxPlanKap",  "cbxFaktKap",   "edtGoscinnie",   "btnZamawiajacy",
                           "edtOfiara",  "edtNotatka"};
    QWidget* previous = nullptr;
    // setTabOrder links two controls at a time, so each one is tied to the last one found. A name
    // that is not found is passed over without breaking the chain: without edtLp, edtRok would
    // lead to edtData. The orderer is reached through btnZamawiajacy, as edtZamawiajacy is not in
    // the list.
    for (const char* name : order) {
        QWidget* next = Field<QWidget>(name);
        if (previous && next)
            setTabOrder(previous, next);
        previous = next ? next : previous;
    }
    // Equal factors let columns 1, 4, 6 and 8, which hold controls, widen alike as the window
    // grows.
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(4, 2);
    FieldGrid()->setColumnStretch(6, 2);
    FieldGrid()->setColumnStretch(8, 2);
    resize(1100, 420);
}

void TKIntencjiPoz::BindToDataSet(QObject* module, Dataset* dataset)
{
    TbcKsiegaPozycja::BindToDataSet(module, dataset);
    // Both priest lists show the active priests of the parish, in their order.
    Dataset* kaplani = DictModule().Query(QStringLiteral("qryKaplaniParafii"));
    // One dataset from the dictionary module serves both combos, so it is opened once, before
    // either is attached. They store KAP_ID in the intention and show KAP_NAZWA.
    OpenActiveOnly(kaplani, QStringLiteral("kap_lp"));
    for (const char* combo : {"cbxPlanKap", "cbxFaktKap"})
        Field<DbLookupCombo>(combo)->setLookup(kaplani, QStringLiteral("KAP_ID"), QStringLiteral("KAP_NAZWA"));
}

}  // namespace olvex
