/*
 * Holds the print windows of the intentions, each joining a query, its calculated fields and a
 * report template. A constructor picks the kind of parameters, gives qryMain its SQL, adds the
 * fields the report shows and then loads the template. SetParameters later copies the chosen first
 * and last day into the query, except in the receipt, which is chosen by key. The helpers at the
 * top are shared, so the orderer, the hour and the range work alike in the prints that use them.
 */
#include "intentions/intentionprints.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSet>
#include <QTextCharFormat>
#include <memory>

#include "core/dataset/dataset.h"
#include "core/text/persontext.h"
#include "forms/recorddialogs.h"
#include "core/text/money.h"
#include "intentions/dmintencje.h"
#include "intentions/stipends.h"

namespace olvex {

namespace {

const QString kMass = QStringLiteral("INT_DT_ODPRAWIENIA");

// The prints choose intentions by the day of their Mass: the condition matches the index
// on that expression, so a week is looked up, not read out of the whole book.
const QString kDayInRange = QStringLiteral("WHERE CAST( int_dt_odprawienia AS DATE ) BETWEEN :data0 AND :data1");

QString s(const Dataset& d, const char* field)
{
    return d.text(QString::fromLatin1(field));
}

// The orderer's names, first names first.
void addOrderer(Dataset* q)
{
    // The query must select o_nazwisko, o_imie1 and o_imie2, since the field is worked out from
    // them for each row.
    q->addCalcField(QStringLiteral("CLC_ZAMOWIL"), FieldType::String, {}, 70, [](const Dataset& d) -> QVariant {
        return text::NamesSurnameText(s(d, "O_NAZWISKO"), s(d, "O_IMIE1"), s(d, "O_IMIE2"));
    });
}

// The Mass's date-time shown in a format of its own (its hour, its weekday).
void addMassAs(Dataset* q, const QString& field, const QString& format)
{
    // The value stays a date-time and only the display format differs, so one Mass column can be
    // shown several times under different field names.
    q->addCalcField(field, FieldType::DateTime, {}, 0, [](const Dataset& d) -> QVariant { return d.value(kMass); });
    q->fieldDef(field).displayFormat = format;
}

// The hour of the Mass ("hh:mm"). The intentions of one collective Mass print under one
// hour: the first of them shows it, the others that follow it at that day, hour and church
// leave it empty.
void addHourOfMass(Dataset* q)
{
    // The set is filled when the query opens and read when a row is calculated. Both lambdas hold
    // it, so it lives as long as either of them.
    auto followers = std::make_shared<QSet<int>>();  // intentions under an hour printed above
    q->afterOpen = [previous = q->afterOpen, followers](Dataset& d) {
        if (previous)
            previous(d);
        // The query can be opened again for other days, and ids left from the last opening would
        // hide hours that should print.
        followers->clear();
        const int mass = d.fieldIndex(kMass);
        const int collective = d.fieldIndex(QStringLiteral("INT_F_ZBIOROWA"));
        const int church = d.fieldIndex(QStringLiteral("INT_KP_ID"));
        const int id = d.fieldIndex(QStringLiteral("INT_ID"));
        // Each row is compared only with the one before it, so the query must be ordered by Mass,
        // church and the collective flag to bring such rows together. With three collective
        // intentions at 18:00 in one church, the second and third ids go into the set and only the
        // first shows 18:00. Row 0 has no predecessor and so always shows its hour.
        for (int row = 1; row < d.rowCount(); ++row)
            if (d.valueAt(row, collective).toInt() == 1 && d.valueAt(row - 1, collective).toInt() == 1 &&
                d.valueAt(row, mass) == d.valueAt(row - 1, mass) && d.valueAt(row, church) == d.valueAt(row - 1, church))
                followers->insert(d.valueAt(row, id).toInt());
    };
    // This is a text field, unlike the date-times of addMassAs, because a follower has to print as
    // empty while its Mass still has an hour.
    q->addCalcField(QStringLiteral("CLC_DATA_ODPR_T"), FieldType::String, {}, 5, [followers](const Dataset& d) -> QVariant {
        if (followers->contains(d.value(QStringLiteral("INT_ID")).toInt()))
            return QString();
        return d.value(kMass).toDateTime().toString(QStringLiteral("HH:mm"));
    });
}

// Both days belong to the range, as BETWEEN includes its ends; for a single day the same date goes
// into both.
void setDays(Dataset& query, const QDate& first, const QDate& last)
{
    query.setParam(QStringLiteral("data0"), first);
    query.setParam(QStringLiteral("data1"), last);
}

// The Polish locale is named outright, so the month reads like "13 marca" whatever the system's
// language.
QString longDate(const QDate& day)
{
    static const QLocale polish(QLocale::Polish, QLocale::Poland);
    return polish.toString(day, QStringLiteral("d MMMM yyyy"));
}

}  // namespace

std::pair<QDate, QDate> WeekPrintRange(const QDate& day, bool oneDay)
{
    if (oneDay)
        return {day, day};
    // Monday is 1, Sunday 7: a Sunday starts its own week, any other day the last Sunday.
    const QDate sunday = day.dayOfWeek() == Qt::Sunday ? day : day.addDays(-day.dayOfWeek());
    // The range has eight days, with a Sunday at both ends. Wednesday the 13th is day 3, so it
    // goes back to Sunday the 10th and runs to Sunday the 17th.
    return {sunday, sunday.addDays(7)};
}

std::pair<QDate, QDate> SlipsWeek(const QDate& today)
{
    // Wednesday the 13th gives 1 - 3 = -2, so Monday the 11th, and the week ends on Sunday the
    // 17th. That Sunday itself gives 1 - 7 = -6 and the same Monday: here a Sunday closes its
    // week, while in WeekPrintRange it opens one.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    return {monday, monday.addDays(6)};
}

// ---------------------------------------------------------------------------------------

TprtOdNdDoNd::TprtOdNdDoNd()
{
    setWindowTitle(QStringLiteral("Wydruk intencji \"od niedzieli do niedzieli\""));
    UseDayStyle();
    auto* intro = new QLabel(QStringLiteral("Wybierz datę, aby wskazać zakres \"od niedzieli do niedzieli\":"), pnlParams);
    calData = new QCalendarWidget(pnlParams);
    calData->setObjectName(QStringLiteral("calData"));
    calData->setToolTip(QStringLiteral("Kliknij jedną z dat, aby wskazać zakres \"od niedzieli do niedzieli\"."));
    calData->setGridVisible(true);
    calData->setLocale(QLocale(QLocale::Polish, QLocale::Poland));  // month and day names in Polish
    calData->setFirstDayOfWeek(Qt::Monday);
    // Today is selected before the signals are connected, so ChooseRange does not run while the
    // two date boxes are still missing.
    calData->setSelectedDate(QDate::currentDate());
    chkJedenDzien = new QCheckBox(QStringLiteral("Intencje tylko na jeden dzień"), pnlParams);
    chkJedenDzien->setObjectName(QStringLiteral("chkJedenDzien"));
    chkJedenDzien->setToolTip(QStringLiteral("Drukuj intencje tylko dla wybranego dnia"));
    // The boxes only show the range that ChooseRange works out. With click focus the Tab key
    // passes them by, yet their text can still be clicked into.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(pnlParams);
        e->setObjectName(QLatin1String(name));
        SetReadOnlyLook(e);
        e->setFocusPolicy(Qt::ClickFocus);
        return e;
    };
    edtData0 = edit("edtData0");
    edtData1 = edit("edtData1");
    auto* range = new QWidget(pnlParams);
    auto* rangeLayout = new QHBoxLayout(range);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    rangeLayout->addWidget(edtData0, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("-"), range));
    rangeLayout->addWidget(edtData1, 1);
    loParams->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    loParams->addRow(intro);
    loParams->addRow(calData);
    loParams->addRow(chkJedenDzien);
    loParams->addRow(new QLabel(QStringLiteral("Wybrany zakres dat:"), pnlParams));
    loParams->addRow(range);
    // A click on the day already selected changes no selection, and a move by keyboard makes no
    // click, so both signals are needed. When both arrive the range is just worked out twice with
    // the same result.
    connect(calData, &QCalendarWidget::clicked, this, [this] { ChooseRange(); });
    connect(calData, &QCalendarWidget::selectionChanged, this, [this] { ChooseRange(); });
    // The clicked signal comes from the user only, not from setChecked, so code that sets the box
    // has to call ChooseRange itself, as SetOption does.
    connect(chkJedenDzien, &QCheckBox::clicked, this, [this] { ChooseRange(); });

    // One query ordered by the Mass: the report prints a heading over each day's
    // intentions (a group on the day), kept together on one page.
    qryMain->setSql(QStringList{
        QStringLiteral("SELECT int_id, CAST( int_dt_odprawienia AS DATE ) int_data_odprawienia, int_dt_odprawienia,"),
        QStringLiteral("  int_tresc, o_nazwisko, o_imie1, o_imie2, int_f_zbiorowa, int_kp_id"),
        QStringLiteral("FROM intencje"),
        QStringLiteral("  LEFT OUTER JOIN osoby ON int_zam_o_id = o_id"),
        kDayInRange,
        QStringLiteral("ORDER BY int_dt_odprawienia, int_kp_id, int_f_zbiorowa, int_id")});
    addOrderer(qryMain);
    // This relies on the query above for its order and for int_f_zbiorowa, int_kp_id and int_id,
    // which are selected for this purpose.
    addHourOfMass(qryMain);
    LoadTemplate(QStringLiteral(":/intentions/reports/od_niedzieli_do_niedzieli.xml"));
    // Fills the range and both boxes for today, so the window has valid days even if the user
    // touches nothing.
    ChooseRange();
}

// The one place where m_first and m_last are set. The query's parameters, the report's values and
// the print record all read these two, so any change of day or of the check box has to pass
// through here.
void TprtOdNdDoNd::ChooseRange()
{
    const auto [first, last] = WeekPrintRange(calData->selectedDate(), chkJedenDzien->isChecked());
    m_first = first;
    m_last = last;
    edtData0->setText(longDate(first));
    edtData1->setText(longDate(last));
    // A null date clears the format of all days, which removes the bold left by the previous
    // range.
    calData->setDateTextFormat(QDate(), QTextCharFormat());  // nothing else in bold
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The last day is included: eight days turn bold for a week, one for a single day.
    for (QDate day = first; day <= last; day = day.addDays(1))
        calData->setDateTextFormat(day, bold);
}

void TprtOdNdDoNd::SetDay(const QDate& day)
{
    calData->setSelectedDate(day);
    // Called directly because selecting the day that is already selected sends no signal.
    ChooseRange();
}

// False has two meanings: an unknown name leaves the refusal untouched, while a wrong value writes
// a message into it if the caller passed one. The answer is trimmed and lowercased, so " TAK " is
// accepted, and the message quotes the value as it was given.
bool TprtOdNdDoNd::SetOption(const QString& name, const QString& value, QString* refusal)
{
    if (name != QLatin1String("jeden-dzien"))
        return false;
    const QString answer = value.trimmed().toLower();
    if (answer != QLatin1String("tak") && answer != QLatin1String("nie")) {
        if (refusal)
            *refusal = QStringLiteral("--jeden-dzien: niepoprawna wartość \"%1\" (tak albo nie)").arg(value);
        return false;
    }
    chkJedenDzien->setChecked(answer == QLatin1String("tak"));
    ChooseRange();
    return true;
}

report::PrintRecord TprtOdNdDoNd::PrintRecord() const
{
    // The base window's record is kept and the two days are added to it, so a stored print tells
    // which range it covered.
    report::PrintRecord record = TbcPrintDlg::PrintRecord();
    record.items.emplace_back(QStringLiteral("od"), m_first.toString(QStringLiteral("dd.MM.yyyy")));
    record.items.emplace_back(QStringLiteral("do"), m_last.toString(QStringLiteral("dd.MM.yyyy")));
    return record;
}

void TprtOdNdDoNd::SetParameters(Dataset& query)
{
    setDays(query, m_first, m_last);
}

bool TprtOdNdDoNd::frxMainGetValue(const QString& name, QVariant& value)
{
    // The report asks for these by name and gets dates, not text, so the template decides their
    // form. Other names go to the base window, whose answer is returned as it is.
    if (name == QLatin1String("Data0"))
        value = m_first;
    else if (name == QLatin1String("Data1"))
        value = m_last;
    else
        return TbcPrintDlg::frxMainGetValue(name, value);
    return true;
}

// ---------------------------------------------------------------------------------------

TprtListaIntencji::TprtListaIntencji()
    : TprtListaIntencji(QStringLiteral("Wydruk listy intencji"), QStringLiteral(":/intentions/reports/lista_intencji.xml"))
{
}

// The full and the short list share this constructor and differ only in caption and template, so a
// column or field changed here changes for both.
TprtListaIntencji::TprtListaIntencji(const QString& caption, const QString& templateFile)
{
    setWindowTitle(caption);
    UseDateRangeStyle(QStringLiteral("Data nabożeństwa"), TDefaultRange::CurrentMonth);
    // Both priests' names are called kap_nazwa in their table, so each is renamed here. The field
    // below reads F_KAP_NAZWA, and the aliases p and f come from FromClause.
    qryMain->setSql(QStringList{
        QStringLiteral("SELECT int_id, int_dt_odprawienia, int_tresc, o_nazwisko, o_imie1, o_imie2, int_ofiara,"),
        QStringLiteral("  p.kap_nazwa AS p_kap_nazwa, f.kap_nazwa AS f_kap_nazwa, int_odpr_goscinnie, int_f_zbiorowa, int_kp_id")}
                    + TdmfKIntencji::FromClause()
                    + QStringList{kDayInRange, QStringLiteral("ORDER BY int_dt_odprawienia, int_kp_id, int_f_zbiorowa, int_id")});
    qryMain->addCalcField(QStringLiteral("CLC_ODPRAWIL"), FieldType::String, {}, 56, [](const Dataset& d) -> QVariant {
        return TdmfKIntencji::Celebrant(s(d, "F_KAP_NAZWA"), s(d, "INT_ODPR_GOSCINNIE"));
    });
    addOrderer(qryMain);
    addHourOfMass(qryMain);
    addMassAs(qryMain, QStringLiteral("CLC_DATA_ODPR_D"), QStringLiteral("dddd"));
    // The template is loaded after the query and its calculated fields are in place, as in the
    // other prints here.
    LoadTemplate(templateFile);
}

void TprtListaIntencji::SetParameters(Dataset& query)
{
    setDays(query, Data0(), Data1());
}

TprtListaIntencjiSkr::TprtListaIntencjiSkr()
    : TprtListaIntencji(QStringLiteral("Wydruk skróconej listy intencji"),
                        QStringLiteral(":/intentions/reports/lista_intencji_skr.xml"))
{
}

// ---------------------------------------------------------------------------------------

TprtKarteczkiInfo::TprtKarteczkiInfo()
{
    setWindowTitle(QStringLiteral("Wydruk karteczek informacyjnych intencji"));
    UseDateRangeStyle(QStringLiteral("Data nabożeństwa"));
    const auto [monday, sunday] = SlipsWeek(QDate::currentDate());
    // Replaces the range the style starts with by the current week from Monday to Sunday. The user
    // can still change it, since SetParameters reads the range anew.
    SetDateRange(monday, sunday);
    qryMain->setSql(QStringList{QStringLiteral("SELECT int_dt_odprawienia, int_tresc"),
                                QStringLiteral("FROM intencje"), kDayInRange,
                                QStringLiteral("ORDER BY int_dt_odprawienia")});
    // One Mass column is shown twice on a slip, as the weekday and as the hour. The plain hour is
    // enough here, without the grouping of collective Masses.
    addMassAs(qryMain, QStringLiteral("CLC_DAY"), QStringLiteral("dddd"));
    addMassAs(qryMain, QStringLiteral("CLC_TIME"), QStringLiteral("hh:mm"));
    LoadTemplate(QStringLiteral(":/intentions/reports/karteczki_info.xml"));
}

void TprtKarteczkiInfo::SetParameters(Dataset& query)
{
    setDays(query, Data0(), Data1());
}

// ---------------------------------------------------------------------------------------

TprtRozliczenieIntencji::TprtRozliczenieIntencji()
{
    setWindowTitle(QStringLiteral("Wydruk rozliczenia intencji"));
    UseDateRangeStyle(QStringLiteral("Data nabożeństwa"), TDefaultRange::CurrentMonth);
    // The SQL is built elsewhere but must take the parameters data0 and data1, because
    // SetParameters fills those two.
    qryMain->setSql(StipendAccountSql());
    LoadTemplate(QStringLiteral(":/intentions/reports/rozliczenie_intencji.xml"));
}

void TprtRozliczenieIntencji::SetParameters(Dataset& query)
{
    setDays(query, Data0(), Data1());
}

TprtPokwitowanieIntencji::TprtPokwitowanieIntencji()
{
    setWindowTitle(QStringLiteral("Wydruk pokwitowania intencji"));
    // The receipt is for one intention, chosen by key and not by days. The name given here must
    // match the :int_id parameter in the WHERE clause below, and this class sets no parameters of
    // its own.
    UseKeyStyle(QStringLiteral("int_id"));
    chkDrukujOfiare = new QCheckBox(QStringLiteral("Drukuj ofiarę"), pnlParams);
    chkDrukujOfiare->setObjectName(QStringLiteral("chkDrukujOfiare"));
    chkDrukujOfiare->setToolTip(QStringLiteral("Wydrukuj na pokwitowaniu kwotę ofiary"));
    chkDrukujOfiare->setChecked(true);
    loParams->addRow(chkDrukujOfiare);
    qryMain->setSql(QStringList{QStringLiteral("SELECT int_id, int_rok, int_lp, int_dt, int_dt_odprawienia, int_tresc, "
                                               "int_ofiara, o_nazwisko, o_imie1, o_imie2, k.kp_nazwa")} +
                    TdmfKIntencji::FromClause() + QStringList{QStringLiteral("WHERE int_id = :int_id")});
    addOrderer(qryMain);
    // The whole day is made into text in Polish, such as "środa, 13 marca 2024", so the template
    // needs no date format or language of its own.
    qryMain->addCalcField(QStringLiteral("CLC_DZIEN"), FieldType::String, {}, 60, [](const Dataset& d) -> QVariant {
        static const QLocale polish(QLocale::Polish, QLocale::Poland);
        return polish.toString(d.value(kMass).toDate(), QStringLiteral("dddd, d MMMM yyyy"));
    });
    addMassAs(qryMain, QStringLiteral("CLC_GODZINA"), QStringLiteral("hh:mm"));
    qryMain->addCalcField(QStringLiteral("CLC_KOSCIOL"), FieldType::String, {}, 64, [](const Dataset& d) -> QVariant {
        // The name is empty when the intention has no church set, and the receipt then names the
        // parish church, as the list of Mass hours does.
        const QString church = s(d, "KP_NAZWA");
        return church.isEmpty() ? QStringLiteral("kościół parafialny") : church;
    });
    qryMain->addCalcField(QStringLiteral("CLC_DATA_WPISU"), FieldType::String, {}, 10, [](const Dataset& d) -> QVariant {
        return d.value(QStringLiteral("INT_DT")).toDate().toString(QStringLiteral("dd.MM.yyyy"));
    });
    // Computed in whole grosze and shown in the Polish form; nothing when the parish does
    // not print offerings or none was given.
    qryMain->addCalcField(QStringLiteral("CLC_OFIARA"), FieldType::String, {}, 40, [this](const Dataset& d) -> QVariant {
        // The check box is read when the field is calculated, not when the window is built, so the
        // user's last choice counts. The lambda keeps a pointer to this window, which must outlive
        // the use of the query.
        if (!chkDrukujOfiare->isChecked() || d.isNull(QStringLiteral("INT_OFIARA")))
            return QString();
        // The label and currency are part of the value, so an empty result leaves no stray
        // "Ofiara:" on the receipt. An offering of 50.00 is turned into 5000 grosze before
        // MoneyText writes it.
        return QStringLiteral("Ofiara: ") + MoneyText(ToGrosze(d.value(QStringLiteral("INT_OFIARA")))) +
               QStringLiteral(" zł");
    });
    LoadTemplate(QStringLiteral(":/intentions/reports/pokwitowanie_intencji.xml"));
}

}  // namespace olvex
