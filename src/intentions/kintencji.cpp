/*
 * Sets up the list window of the intentions register and the entry window for a single intention,
 * and hands one intention over to a series. The list gives its columns, sort fields, module and
 * query to the base class, and its add and edit actions open a fresh entry window each time. The
 * entry window describes its controls in a table bound to fields by name and later fetches them by
 * name for sizes and tab order, so the table has to come first. OpenSeries passes the current row
 * to the series window and, once that is accepted, drops the row and closes the entry window.
 */
#include "intentions/kintencji.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "dict/lookuplists.h"
#include "forms/dbdateedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "core/msg/messages.h"
#include "forms/modal.h"
#include "intentions/dmintencje.h"
#include "intentions/seriaintencji.h"
#include "printing/printdlg.h"

namespace olvex {

TKIntencji::TKIntencji(QWidget* parent) : TbcKsiega(parent)
{
    SetCaption(QStringLiteral("Księga Intencji"));
    SetMenuCaption(QStringLiteral("&Księga Intencji"));
    // Has to exist before SetRegister below, which takes both the module and its qryIntencje.
    dmfKIntencji = new TdmfKIntencji(this);
    SetColumns({{.field = QStringLiteral("INT_ROK"), .width = 40},
                {.field = QStringLiteral("INT_LP"), .width = 40},
                {.field = QStringLiteral("INT_DT_ODPRAWIENIA"), .width = 80},  // a whole date in this font
                {.field = QStringLiteral("CLC_DATA_ODPR_T"), .width = 53},
                {.field = QStringLiteral("CLC_DATA_ODPR_D"), .width = 65},
                {.field = QStringLiteral("CLC_ZAMAWIAJACY"), .width = 130},
                {.field = QStringLiteral("P_KAP_NAZWA"), .title = QStringLiteral("Odprawi planowo"), .width = 130},
                {.field = QStringLiteral("CLC_ODPRAWIL"), .width = 130},
                {.field = QStringLiteral("INT_OFIARA")},
                {.field = QStringLiteral("INT_ID"), .width = 46}});
    // The orderer is ordered by the stored names (surname, first names), the hour and the
    // weekday by the Mass's day and hour: a list of 200,000 composes nothing to sort.
    SetSortFields(QStringLiteral("CLC_ZAMAWIAJACY"),
                  {QStringLiteral("O_NAZWISKO"), QStringLiteral("O_IMIE1"), QStringLiteral("O_IMIE2")});
    // Both columns sort by the whole date and time, so sorting on the hour gives the order of the
    // Masses: 18:00 on 4 June comes before 07:00 on 5 June.
    SetSortFields(QStringLiteral("CLC_DATA_ODPR_T"), {QStringLiteral("INT_DT_ODPRAWIENIA")});
    SetSortFields(QStringLiteral("CLC_DATA_ODPR_D"), {QStringLiteral("INT_DT_ODPRAWIENIA")});
    SetRegister(dmfKIntencji, dmfKIntencji->qryIntencje);
    // A new window for each call, so nothing such as SavedSeries is carried over from the previous
    // intention.
    actDodajExecute = [this] { OpenEntryForInsert(new TKIntencjiPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKIntencjiPoz); };
    // The inner lambda keeps its own QString of the window name, because the action fires long
    // after this helper has gone out of scope. Captions go through fromUtf8 for their Polish
    // letters; action and window names are plain ASCII.
    const auto print = [this](const char* action, const char* caption, const char* window) {
        return AddPrintAction(QString::fromLatin1(action), QString::fromUtf8(caption),
                              [name = QString::fromLatin1(window)] { ShowPrintForm(name); });
    };
    actPrtKarteczkiInformacyjne =
        print("actPrtKarteczkiInformacyjne", "&Karteczki informacyjne", "TprtKarteczkiInfo");
    actPrtListaIntencji = print("actPrtListaIntencji", "&Lista intencji", "TprtListaIntencji");
    actPrtOdNiedzDoNiedz = print("actPrtOdNiedzDoNiedz", "Od &niedzieli do niedzieli", "TprtOdNdDoNd");
    actPrtSkrLstIntencji = print("actPrtSkrLstIntencji", "&Skrócona lista intencji", "TprtListaIntencjiSkr");
    // Beyond the four: the month's account per celebrant, and the receipt of the current
    // intention for the person who ordered it.
    actPrtRozliczenie = print("actPrtRozliczenie", "&Rozliczenie intencji", "TprtRozliczenieIntencji");
    actPrtPokwitowanie = AddPrintAction(QStringLiteral("actPrtPokwitowanie"), QStringLiteral("&Pokwitowanie intencji"), [this] {
        // Read when the action is triggered, not when it is created, so the receipt is for the row
        // that is current at that moment.
        const QVariant key = DataSet() && !DataSet()->isEmpty() ? DataSet()->value(QStringLiteral("INT_ID")) : QVariant();
        // A null key covers a missing data set, an empty list and a row that has no INT_ID yet; in
        // each case no print window opens.
        if (key.isNull())
            return;
        // The key is captured by value, so the print window gets this intention even if the
        // current row changes before the callback runs.
        ShowPrintForm(QStringLiteral("TprtPokwitowanieIntencji"), [key](TbcPrintDlg& w) { w.SetKey(key); });
    });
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
        {.name = "edtRok", .caption = "Rok:", .field = "INT_ROK", .kind = K::Spin, .hint = "Rok zapisu w księdze",
         .span = 2},
        {.name = "edtLp", .caption = "Nr:", .field = "INT_LP", .kind = K::Edit,
         .hint = "Nr kolejny zapisu w księdze w ramach roku", .column = 4, .displayOnly = true},
        {.name = "edtData", .caption = "Data wpisu:", .field = "INT_DT", .kind = K::Date,
         .hint = "Data wpisu do księgi ", .column = 6},
        {.name = "edtDataOdpr", .caption = "Data i czas nabożeństa:", .field = "INT_DT_ODPRAWIENIA", .kind = K::Date,
         .hint = "Data odprawienia nabożeństwa w intencji", .row = 1},
        {.name = "edtCzasOdpr", .caption = "", .field = "INT_DT_ODPRAWIENIA", .kind = K::Time,
         .hint = "Godzina i minuta, w której będzie odprawiane nabożeństwo", .row = 1, .column = 2},
        {.name = "edtTresc", .caption = "Treść intencji:", .field = "INT_TRESC", .kind = K::Memo,
         .hint = "Treść intencji", .row = 2, .span = 8},
        {.name = "cbxPlanKap", .caption = "Odprawi wg planu:", .field = "INT_ODPR_PLAN_KAP_ID", .kind = K::Lookup,
         .hint = "Ksiądz, który wg planu odprawi nabożeństwo w intecji", .row = 1, .column = 4,
         .lookup = &Lists::KaplaniParafii},
        {.name = "cbxFaktKap", .caption = "Odprawił faktycznie:", .field = "INT_ODPR_FAKT_KAP_ID", .kind = K::Lookup,
         .hint = "Ksiądz, który faktycznie odprawił nabożeństwo w intecji", .row = 1, .column = 6,
         .lookup = &Lists::KaplaniParafii},
        {.name = "edtGoscinnie", .caption = "Odprawił gościnnie:", .field = "INT_ODPR_GOSCINNIE", .kind = K::Edit,
         .hint = "Ksiądz nie będący w Parafii, który odprawił nabożeństwo w intencji", .row = 1, .column = 8},
        {.name = "edtZamawiajacy", .caption = "Zamówił:", .field = "CLC_ZAM1", .kind = K::Edit,
         .hint = "Osoba, która zamówiła nabożeństwo w intencji", .row = 3, .span = 3, .displayOnly = true},
        {.name = "edtOfiara", .caption = "Ofiara:", .field = "INT_OFIARA", .kind = K::Number, .hint = "Ofiara ",
         .row = 3, .column = 6},
        {.name = "cbxKosciol", .caption = "Kościół:", .field = "INT_KP_ID", .kind = K::Lookup,
         .hint = "Kościół, w którym będzie odprawiane nabożeństwo", .row = 4, .span = 3,
         .lookup = &Lists::KosciolyParafii},
        {.name = "chkZbiorowa", .caption = "Zbiorowa", .field = "INT_F_ZBIOROWA", .kind = K::Check,
         .hint = "Intencja zbiorowa: kilka intencji w jednej Mszy, za wiedzą zamawiających", .row = 4, .column = 4},
        {.name = "chkProPopulo", .caption = "Za parafian", .field = "INT_F_PRO_POPULO", .kind = K::Check,
         .hint = "Msza za parafian (pro populo), w niedziele i święta nakazane", .row = 4, .column = 6},
        {.name = "edtSeria", .caption = "Seria:", .field = "CLC_SERIA", .kind = K::Edit,
         .hint = "Intencja jednej z serii (Msze gregoriańskie, co tydzień...)", .row = 4, .column = 8,
         .displayOnly = true},
        {.name = "edtPrzekKomu", .caption = "Przekazana komu:", .field = "INT_PRZEK_KOMU", .kind = K::Edit,
         .hint = "Kapłan lub parafia, którym przekazano intencję do odprawienia", .row = 5, .span = 3},
        {.name = "edtPrzekDt", .caption = "Data przekazania:", .field = "INT_PRZEK_DT", .kind = K::Date,
         .hint = "Data przekazania intencji", .row = 5, .column = 6},
        {.name = "chkPrzekPotw", .caption = "Potwierdzona", .field = "INT_PRZEK_F_POTW", .kind = K::Check,
         .hint = "Przyjęcie przekazanej intencji zostało potwierdzone", .row = 5, .column = 8},
        {.name = "edtNotatka", .caption = "Notatka:", .field = "INT_NOTATKA", .kind = K::Memo, .hint = "Notatka",
         .row = 6, .span = 8},
    });
    // Created by hand because it has no field to bind. It takes row 3, column 8, which the field
    // table leaves empty.
    btnSeria = new QPushButton(QStringLiteral("Seria…"), pnlClient);
    btnSeria->setObjectName(QStringLiteral("btnSeria"));
    btnSeria->setToolTip(QStringLiteral("Seria Mszy w tej intencji (gregoriańska, co tydzień, w pierwsze piątki lub "
                                        "soboty) albo przesunięcie lub odwołanie serii, do której należy"));
    FieldGrid()->addWidget(btnSeria, 3, 8);
    connect(btnSeria, &QPushButton::clicked, this, [this] { OpenSeries(); });
    // The orderer's box is display-only, so the person is set through this link. INT_ZAM_O_ID is
    // the field OpenSeries insists on for a new series, and the three copied names are those the
    // list sorts its orderer column by.
    AddLinks({{.name = "btnZamawiajacy", .kind = &LinkKinds::Person, .linkField = "INT_ZAM_O_ID",
               .copies = {{QStringLiteral("O_NAZWISKO"), QStringLiteral("O_NAZWISKO")},
                          {QStringLiteral("O_IMIE1"), QStringLiteral("O_IMIE1")},
                          {QStringLiteral("O_IMIE2"), QStringLiteral("O_IMIE2")}},
               .row = 3, .column = 4}});
    // The unit stands directly right of the offering in column 6; the cell is free because the
    // series button in column 8 has no caption.
    FieldGrid()->addWidget(new QLabel(QStringLiteral("zł"), pnlClient), 3, 7, Qt::AlignLeft | Qt::AlignVCenter);
    Field<DbDateEdit>("edtDataOdpr")->calendar()->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    // Width of the widest expected text in the control's own font plus a fixed 40 pixels, as a
    // maximum, so that the hour stays narrow beside its day instead of growing with the window.
    Field<QWidget>("edtCzasOdpr")->setMaximumWidth(Field<QWidget>("edtCzasOdpr")->fontMetrics().horizontalAdvance(
                                                         QStringLiteral("00:00")) + 40);
    // A minimum here, unlike the hour: the column may grow, but a whole date must stay readable.
    Field<QWidget>("edtDataOdpr")->setMinimumWidth(
        Field<QWidget>("edtDataOdpr")->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 44);
    Field<QWidget>("edtTresc")->setMinimumHeight(90);
    // Keyboard order: the book's numbering, the Mass, its text, the priests, the orderer,
    // the offering and the note.
    const char* order[] = {"edtRok",     "edtLp",       "edtData",      "edtDataOdpr",    "edtCzasOdpr",
                           "edtTresc",   "cbxPlanKap",  "cbxFaktKap",   "edtGoscinnie",   "btnZamawiajacy",
                           "edtOfiara",  "btnSeria",    "cbxKosciol",   "chkZbiorowa",    "chkProPopulo",
                           "edtPrzekKomu", "edtPrzekDt", "chkPrzekPotw", "edtNotatka"};
    QWidget* previous = nullptr;
    // Qt needs the pairs from front to back, each starting where the last one ended. A name with
    // no widget is skipped and previous is kept, so the chain closes over the gap: without edtLp,
    // edtRok would lead straight to edtData.
    for (const char* name : order) {
        QWidget* next = Field<QWidget>(name);
        if (previous && next)
            setTabOrder(previous, next);
        previous = next ? next : previous;
    }
    // Only the columns that hold the main controls share spare width, equally; the columns between
    // them, with captions, the hour and the unit, keep their natural size.
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(4, 2);
    FieldGrid()->setColumnStretch(6, 2);
    FieldGrid()->setColumnStretch(8, 2);
    resize(1100, 420);
}


// Collects what the intentions of a series have in common. The day and hour of the Mass and the
// book's year and number are left out, since they belong to a single intention. DataSet() is used
// unchecked, so the caller must have tested it, as OpenSeries does.
QVariantMap TKIntencjiPoz::SeriesValues() const
{
    QVariantMap values;
    for (const char* field : {"INT_DT", "INT_TRESC", "INT_ZAM_O_ID", "INT_OFIARA", "INT_ODPR_PLAN_KAP_ID", "INT_NOTATKA",
                              "INT_KP_ID", "INT_F_ZBIOROWA"})
        values.insert(QString::fromLatin1(field), DataSet()->value(QString::fromLatin1(field)));
    return values;
}

void TKIntencjiPoz::OpenSeries()
{
    Dataset* d = DataSet();
    if (!d)
        return;
    // Tested before the state of the row: an intention that already belongs to a series leads to
    // that series, whether it is being edited or only viewed.
    const QVariant series = d->value(QStringLiteral("INT_SER_ID"));
    // The window also gets this one as its parent, but the unique_ptr deletes it on return, after
    // its results have been read; a deleted QObject removes itself from its parent, so it is not
    // deleted twice.
    std::unique_ptr<TSeriaIntencji> window;
    if (!series.isNull()) {
        window = std::make_unique<TSeriaIntencji>(StoredSeries(series.toInt()), SeriesValues(), series, this);
    } else if (d->state() == DatasetState::Insert) {
        // A series is all of one intention: what a single one needs, it needs first.
        for (const char* field : {"INT_TRESC", "INT_ZAM_O_ID"})
            if (d->text(QString::fromLatin1(field)).trimmed().isEmpty()) {
                // Stops at the first empty field, the text before the orderer, and opens no series
                // window. The value is trimmed, so spaces alone count as empty.
                ShowError(RequiredFieldMessage(d->fieldDef(QString::fromLatin1(field))));
                return;
            }
        const QDateTime mass = d->value(QStringLiteral("INT_DT_ODPRAWIENIA")).toDateTime();
        TSeriesRequest initial;
        // Without a valid day for the Mass the series is proposed from today.
        initial.from = mass.date().isValid() ? mass.date() : QDate::currentDate();
        initial.hour = mass.time();
        if (initial.hour == QTime(0, 0)) {  // no hour given yet: the last weekday Mass (the evening one)
            // Stands only if no hour is kept for weekdays in general. With weekday hours 07:00 and
            // 18:30 the loop ends with 18:30; a Sunday hour of 19:00 or one tied to a single
            // weekday is passed over.
            initial.hour = QTime(18, 0);
            QTime latest;
            for (const TMassHour& h : LoadMassHours())
                if (h.days == static_cast<int>(TMassDays::Weekdays) && (!latest.isValid() || h.hour > latest))
                    latest = h.hour;
            if (latest.isValid())
                initial.hour = latest;
        }
        initial.church = d->value(QStringLiteral("INT_KP_ID"));
        // The null series id marks a new series; the branch for a stored one passes its real id in
        // the same place.
        window = std::make_unique<TSeriaIntencji>(initial, SeriesValues(), QVariant(), this);
    } else {
        // Reached by a stored intention outside any series: it cannot be turned into one from
        // here, and the entry window stays open.
        ShowInfo(QStringLiteral("Serię zakłada się z nowej intencji: dodaj intencję i wybierz „Seria…”."));
        return;
    }
    // Without an accepted series the function leaves the row and the entry window as they were, so
    // the single intention can still be completed.
    if (ExecModal(*window) != QDialog::Accepted || window->Series().isNull())
        return;
    // The series is saved (or moved, or cancelled) as a whole: this entry window's own row
    // is dropped and the list shows the series' first intention.
    const std::vector<int> saved = window->Cancelled() ? std::vector<int>{} : SeriesIntentions(window->Series().toInt());
    // The pending row goes first, so the refresh does not meet a half-entered record; the refresh
    // in turn has to precede locate, which can only find the new intentions once they are loaded.
    CancelIfEditing(d);
    d->refresh();
    // Empty after a cancelled series, when there is no intention to move to; the list then stays
    // where the refresh left it.
    if (!saved.empty())
        d->locate(QStringLiteral("INT_ID"), saved.front());
    // Set before closing, so that the code that opened the window can tell a saved series from a
    // plain cancel: both end in reject, but only the first leaves a non-null SavedSeries.
    SavedSeries = window->Series();
    reject();
}

}  // namespace olvex
