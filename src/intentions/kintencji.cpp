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
    dmfKIntencji = new TdmfKIntencji(this);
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
    SetSortFields(QStringLiteral("CLC_DATA_ODPR_T"), {QStringLiteral("INT_DT_ODPRAWIENIA")});
    SetSortFields(QStringLiteral("CLC_DATA_ODPR_D"), {QStringLiteral("INT_DT_ODPRAWIENIA")});
    SetRegister(dmfKIntencji, dmfKIntencji->qryIntencje);
    actDodajExecute = [this] { OpenEntryForInsert(new TKIntencjiPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKIntencjiPoz); };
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
        const QVariant key = DataSet() && !DataSet()->isEmpty() ? DataSet()->value(QStringLiteral("INT_ID")) : QVariant();
        if (key.isNull())
            return;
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
        {"edtRok", "Rok:", "INT_ROK", K::Spin, "Rok zapisu w księdze", 0, 1, 2},
        {"edtLp", "Nr:", "INT_LP", K::Edit, "Nr kolejny zapisu w księdze w ramach roku", 0, 4, 1, true},
        {"edtData", "Data wpisu:", "INT_DT", K::Date, "Data wpisu do księgi ", 0, 6},
        {"edtDataOdpr", "Data i czas nabożeństa:", "INT_DT_ODPRAWIENIA", K::Date,
         "Data odprawienia nabożeństwa w intencji", 1, 1},
        {"edtCzasOdpr", "", "INT_DT_ODPRAWIENIA", K::Time,
         "Godzina i minuta, w której będzie odprawiane nabożeństwo", 1, 2},
        {"edtTresc", "Treść intencji:", "INT_TRESC", K::Memo, "Treść intencji", 2, 1, 8},
        {"cbxPlanKap", "Odprawi wg planu:", "INT_ODPR_PLAN_KAP_ID", K::Lookup,
         "Ksiądz, który wg planu odprawi nabożeństwo w intecji", 1, 4, 1, false, &Lists::KaplaniParafii},
        {"cbxFaktKap", "Odprawił faktycznie:", "INT_ODPR_FAKT_KAP_ID", K::Lookup,
         "Ksiądz, który faktycznie odprawił nabożeństwo w intecji", 1, 6, 1, false, &Lists::KaplaniParafii},
        {"edtGoscinnie", "Odprawił gościnnie:", "INT_ODPR_GOSCINNIE", K::Edit,
         "Ksiądz nie będący w Parafii, który odprawił nabożeństwo w intencji", 1, 8},
        {"edtZamawiajacy", "Zamówił:", "CLC_ZAM1", K::Edit, "Osoba, która zamówiła nabożeństwo w intencji", 3, 1, 3,
         true},
        {"edtOfiara", "Ofiara:", "INT_OFIARA", K::Number, "Ofiara ", 3, 6},
        {"cbxKosciol", "Kościół:", "INT_KP_ID", K::Lookup, "Kościół, w którym będzie odprawiane nabożeństwo", 4, 1, 3, false, &Lists::KosciolyParafii},
        {"chkZbiorowa", "Zbiorowa", "INT_F_ZBIOROWA", K::Check,
         "Intencja zbiorowa: kilka intencji w jednej Mszy, za wiedzą zamawiających", 4, 4},
        {"chkProPopulo", "Za parafian", "INT_F_PRO_POPULO", K::Check,
         "Msza za parafian (pro populo), w niedziele i święta nakazane", 4, 6},
        {"edtSeria", "Seria:", "CLC_SERIA", K::Edit, "Intencja jednej z serii (Msze gregoriańskie, co tydzień...)", 4, 8,
         1, true},
        {"edtPrzekKomu", "Przekazana komu:", "INT_PRZEK_KOMU", K::Edit,
         "Kapłan lub parafia, którym przekazano intencję do odprawienia", 5, 1, 3},
        {"edtPrzekDt", "Data przekazania:", "INT_PRZEK_DT", K::Date, "Data przekazania intencji", 5, 6},
        {"chkPrzekPotw", "Potwierdzona", "INT_PRZEK_F_POTW", K::Check,
         "Przyjęcie przekazanej intencji zostało potwierdzone", 5, 8},
        {"edtNotatka", "Notatka:", "INT_NOTATKA", K::Memo, "Notatka", 6, 1, 8},
    });
    btnSeria = new QPushButton(QStringLiteral("Seria…"), pnlClient);
    btnSeria->setObjectName(QStringLiteral("btnSeria"));
    btnSeria->setToolTip(QStringLiteral("Seria Mszy w tej intencji (gregoriańska, co tydzień, w pierwsze piątki lub "
                                        "soboty) albo przesunięcie lub odwołanie serii, do której należy"));
    FieldGrid()->addWidget(btnSeria, 3, 8);
    connect(btnSeria, &QPushButton::clicked, this, [this] { OpenSeries(); });
    AddLinks({{"btnZamawiajacy", &LinkKinds::Person, "INT_ZAM_O_ID",
               {{QStringLiteral("O_NAZWISKO"), QStringLiteral("O_NAZWISKO")},
                {QStringLiteral("O_IMIE1"), QStringLiteral("O_IMIE1")},
                {QStringLiteral("O_IMIE2"), QStringLiteral("O_IMIE2")}},
               3, 4}});
    FieldGrid()->addWidget(new QLabel(QStringLiteral("zł"), pnlClient), 3, 7, Qt::AlignLeft | Qt::AlignVCenter);
    Field<DbDateEdit>("edtDataOdpr")->calendar()->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    Field<QWidget>("edtCzasOdpr")->setMaximumWidth(Field<QWidget>("edtCzasOdpr")->fontMetrics().horizontalAdvance(
                                                         QStringLiteral("00:00")) + 40);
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
    for (const char* name : order) {
        QWidget* next = Field<QWidget>(name);
        if (previous && next)
            setTabOrder(previous, next);
        previous = next ? next : previous;
    }
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(4, 2);
    FieldGrid()->setColumnStretch(6, 2);
    FieldGrid()->setColumnStretch(8, 2);
    resize(1100, 420);
}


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
    const QVariant series = d->value(QStringLiteral("INT_SER_ID"));
    std::unique_ptr<TSeriaIntencji> window;
    if (!series.isNull()) {
        window = std::make_unique<TSeriaIntencji>(StoredSeries(series.toInt()), SeriesValues(), series, this);
    } else if (d->state() == DatasetState::Insert) {
        // A series is all of one intention: what a single one needs, it needs first.
        for (const char* field : {"INT_TRESC", "INT_ZAM_O_ID"})
            if (d->text(QString::fromLatin1(field)).trimmed().isEmpty()) {
                ShowError(RequiredFieldMessage(d->fieldDef(QString::fromLatin1(field))));
                return;
            }
        const QDateTime mass = d->value(QStringLiteral("INT_DT_ODPRAWIENIA")).toDateTime();
        TSeriesRequest initial;
        initial.from = mass.date().isValid() ? mass.date() : QDate::currentDate();
        initial.hour = mass.time();
        if (initial.hour == QTime(0, 0)) {  // no hour given yet: the last weekday Mass (the evening one)
            initial.hour = QTime(18, 0);
            QTime latest;
            for (const TMassHour& h : LoadMassHours())
                if (h.days == static_cast<int>(TMassDays::Weekdays) && (!latest.isValid() || h.hour > latest))
                    latest = h.hour;
            if (latest.isValid())
                initial.hour = latest;
        }
        initial.church = d->value(QStringLiteral("INT_KP_ID"));
        window = std::make_unique<TSeriaIntencji>(initial, SeriesValues(), QVariant(), this);
    } else {
        ShowInfo(QStringLiteral("Serię zakłada się z nowej intencji: dodaj intencję i wybierz \"Seria…\"."));
        return;
    }
    if (ExecModal(*window) != QDialog::Accepted || window->Series().isNull())
        return;
    // The series is saved (or moved, or cancelled) as a whole: this entry window's own row
    // is dropped and the list shows the series' first intention.
    const std::vector<int> saved = window->Cancelled() ? std::vector<int>{} : SeriesIntentions(window->Series().toInt());
    CancelIfEditing(d);
    d->refresh();
    if (!saved.empty())
        d->locate(QStringLiteral("INT_ID"), saved.front());
    SavedSeries = window->Series();
    reject();
}

}  // namespace olvex
