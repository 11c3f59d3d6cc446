#pragma once
#include <QDate>
#include <utility>

#include "printing/printdlg.h"

class QCalendarWidget;
class QCheckBox;
class QLineEdit;

namespace olvex {

// The days the week print covers for a day chosen on its calendar: that day alone, or
// Sunday to Sunday (eight days, both Sundays included) around it; a Sunday starts its own.
std::pair<QDate, QDate> WeekPrintRange(const QDate& day, bool oneDay);

// The week the slips start with: Monday to Sunday of the week holding today.
std::pair<QDate, QDate> SlipsWeek(const QDate& today);

// "Wydruk intencji "od niedzieli do niedzieli"": the intentions of a week (or of one day)
// under a heading for each day, to be read out in church.
class TprtOdNdDoNd : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtOdNdDoNd();

    QCalendarWidget* calData;
    QCheckBox* chkJedenDzien;
    QLineEdit* edtData0;
    QLineEdit* edtData1;

    // Works out the range from the calendar's selected day and the check box, shows it in
    // the two edits and in bold in the calendar.
    void ChooseRange();
    QDate First() const { return m_first; }
    QDate Last() const { return m_last; }

    // The command line's day (--dzien) and "jednodniowy" (--jeden-dzien tak|nie).
    void SetDay(const QDate& day) override;
    bool SetOption(const QString& name, const QString& value, QString* refusal = nullptr) override;
    void SetParameters(Dataset& query) override;
    report::PrintRecord PrintRecord() const override;
    bool frxMainGetValue(const QString& name, QVariant& value) override;

private:
    QDate m_first, m_last;
};

// The full and the short list of the intentions of a range of Mass days.
class TprtListaIntencji : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtListaIntencji();
    void SetParameters(Dataset& query) override;

protected:
    // The query and calculated fields both lists share, and the template of the one shown.
    TprtListaIntencji(const QString& caption, const QString& templateFile);
};

class TprtListaIntencjiSkr : public TprtListaIntencji {
    Q_OBJECT
public:
    TprtListaIntencjiSkr();
};

// "Wydruk karteczek informacyjnych intencji": a slip for each intention of the range
// (initially this week, Monday to Sunday) with its day, hour, date and text.
class TprtKarteczkiInfo : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtKarteczkiInfo();
    void SetParameters(Dataset& query) override;
};

// "Rozliczenie intencji": the account of a period (initially this month) per celebrant, for
// the curia: Masses, intentions with an offering, own offerings, bination offerings to be
// passed on, intentions passed to others, and the sums.
class TprtRozliczenieIntencji : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtRozliczenieIntencji();
    void SetParameters(Dataset& query) override;
};

// "Pokwitowanie intencji": the receipt of one intention (its key handed over, "int_id")
// for the person who ordered it; the offering is printed when "Drukuj ofiarę" is ticked.
class TprtPokwitowanieIntencji : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtPokwitowanieIntencji();
    QCheckBox* chkDrukujOfiare;
};

}  // namespace olvex
