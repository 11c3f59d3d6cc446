#pragma once
#include <QDate>
#include <QDialog>
#include <QVariant>
#include <functional>
#include <memory>

#include "forms/typedboxes.h"
#include "report/layout.h"
#include "report/parishheading.h"
#include "report/render.h"
#include "report/reporttemplate.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;

namespace olvex {

class Dataset;

// The base of every print window: the report's query, its template and the variables the
// template asks for. Never shown by itself.
class TbcPrint : public QDialog {
    Q_OBJECT
public:
    explicit TbcPrint(QWidget* parent = nullptr);
    ~TbcPrint() override;

    Dataset* qryMain;                // the report's rows: a read-only query on cnMain
    report::ReportTemplate frxMain;  // its fields are "frxdbMain" in the texts
    report::ParishHeading Parish;    // read once, when the window is created

    // Loads the template (a resource of the subsystem that owns the report).
    void LoadTemplate(const QString& fileName);

    // Fills the named parameters of the query before it is opened. Base: nothing.
    virtual void SetParameters(Dataset& query);
    // Closes the query, sets its parameters and opens it.
    virtual void PrepareData();
    // The value of a report variable: true when the name (compared exactly) is answered.
    virtual bool frxMainGetValue(const QString& name, QVariant& value);

    // Prepares the report anew and shows it in the preview window; with no rows, the
    // no-data message instead. The query is closed afterwards.
    void Preview();
    // The same through the print dialog (printer, copies, pages).
    void PrintReport();

    enum class TExportResult { Saved, NoData, Failed, Refused };
    // The PDF file the preview would save, without windows; NoData after the no-data message.
    // Written in this print's own kind of PDF (DefaultPdfFormat).
    TExportResult ExportPdf(const QString& fileName, QString* error = nullptr);
    // Ordinary PDF; a print kept in archives (a certificate) writes PDF/A-1b.
    virtual report::PdfFormat DefaultPdfFormat() const { return report::PdfFormat::Standard; }

    // The pages prepared over the open query.
    std::shared_ptr<report::PreparedReport> PrepareReport();
    // What the print is journaled as when it goes to paper or a file: the table the query
    // reads, the window and its caption; a print window adds its parameters.
    virtual report::PrintRecord PrintRecord() const;

    static const QString NoDataMessage;

    // The persons the prepared rows name, for the consent asked before printing: by default
    // the values of the query's person keys (O_ID and every *_O_ID field) over all rows.
    virtual QList<int> NamedPersons();
protected:
    // A print or a PDF file (never the preview) goes out through here: the base hands the
    // prepared pages to output. A print that records every copy it gives (a certificate in
    // its book) prepares its pages again inside its record. False when output failed.
    using TOutput = std::function<bool(const report::PreparedReport&)>;
    virtual bool Produce(const std::shared_ptr<report::PreparedReport>& prepared, const TOutput& output);
    // Whether the preview may print and save by itself (false: only this window's buttons).
    virtual bool PreviewMayOutput() const { return true; }

private:
    bool m_refused = false;  // the last print was refused by the consent check
    // PrepareData, then use() when there are rows or the no-data message; the query is
    // closed in any case. False when there were no rows.
    bool WithData(const std::function<void()>& use);
};

// Asked before a print, preview or export with rows is made (with the persons the rows
// name); false: nothing is printed. Installed by the subsystem that knows the persons.
using TPrintConsent = std::function<bool(TbcPrint& print, const QList<int>& persons)>;
void SetPrintConsent(TPrintConsent consent);

// How a print window asks for its parameters.
enum class TPrintParams {
    None,       // the caller hands everything over
    Year,       // a year of the register, "rok"
    DateRange,  // a range of dates, "data0" and "data1"
    Key,        // a record key handed over by the caller
    KeyYear,    // a record key and a year handed over (an accounting book in a year)
    Day         // a day chosen on the descendant's calendar (SetDay)
};

enum class TDefaultRange { CurrentYear, CurrentMonth };

// The dialog every print window is: its parameters above and three buttons below.
class TbcPrintDlg : public TbcPrint {
    Q_OBJECT
public:
    explicit TbcPrintDlg(QWidget* parent = nullptr);

    QWidget* pnlParams;
    QFormLayout* loParams;
    QWidget* pnlButtons;
    QPushButton* btnShowPreview;
    QPushButton* btnDrukuj;
    QPushButton* btnZamknij;
    // Year style
    QLabel* lblRocznik = nullptr;
    QComboBox* cbxRocznik = nullptr;
    // Date-range style
    QLabel* lblData0 = nullptr;
    DateBox* dtpkrData0 = nullptr;
    QLabel* lblData1 = nullptr;
    DateBox* dtpkrData1 = nullptr;

    // The descendant chooses its style in its constructor.
    // Year: the drop-down list of the years of table.yearColumn, labelled.
    void UseYearStyle(const QString& label, const QString& yearColumn, const QString& table);
    // Date range: "<dateWord> od:" and "do:", starting with the current year or month.
    void UseDateRangeStyle(const QString& dateWord, TDefaultRange range = TDefaultRange::CurrentYear);
    // Key: the caller's key goes into the parameter named so.
    void UseKeyStyle(const QString& paramName);
    // Key and year: the descendant reads them (Key(), GivenYear()) into its parameters.
    void UseKeyYearStyle() { m_style = TPrintParams::KeyYear; }
    // Day: the descendant shows the day handed over by SetDay on its own calendar.
    void UseDayStyle() { m_style = TPrintParams::Day; }
    TPrintParams ParamStyle() const { return m_style; }

    // What the caller hands over before showing the window.
    void SetYear(int year);  // the year to preselect (that of the list's current entry)
    void SetDateRange(const QDate& first, const QDate& last);
    void SetKey(const QVariant& key);
    virtual void SetDay(const QDate& day);  // Day style; base: nothing
    QVariant Key() const { return m_key; }
    int GivenYear() const { return m_callerYear; }  // the year handed over by SetYear
    // A further value the command line hands over by name (--cel: "cel"): false when this
    // print takes no such value, or refuses this one (then *refusal says why, in Polish).
    virtual bool SetOption(const QString& name, const QString& value, QString* refusal = nullptr);

    // Year style: fills the list from the register and selects the caller's year if listed
    // (runs when the window is shown).
    void FillYearList();
    int SelectedYear() const;  // 0 when nothing is chosen
    QDate Data0() const;
    QDate Data1() const;

    void SetParameters(Dataset& query) override;
    bool frxMainGetValue(const QString& name, QVariant& value) override;
    report::PrintRecord PrintRecord() const override;

    // Preview and print are possible only with a year chosen (year style).
    void UpdateButtons();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TPrintParams m_style = TPrintParams::None;
    QString m_yearColumn, m_yearTable;
    int m_callerYear = 0;
    QString m_keyParam;
    QVariant m_key;
};

// Print windows by class name, so that the windows offering a print and the command line
// create them alike.
using TPrintFormFactory = std::function<TbcPrintDlg*()>;
void RegisterPrintForm(const QString& className, TPrintFormFactory factory);
// A new window (object name = class name; the caller owns it), or null for an unknown name.
TbcPrintDlg* CreatePrintForm(const QString& className);
QStringList PrintFormNames();
// Creates the window, lets the caller hand over its values, shows it modally and frees it.
// False for an unknown name.
bool ShowPrintForm(const QString& className, const std::function<void(TbcPrintDlg&)>& handOver = {});

}  // namespace olvex
