/*
 * Runs the parameter windows of the prints, from choosing a year, period or key to preview, paper
 * or PDF. Every output goes through WithData, which accepts typed values, opens the query with its
 * parameters, stops when there are no rows or consent is refused, and closes the query afterwards.
 * The report is prepared while the query is open, from the loaded template, the rows and named
 * values. A descendant chooses one parameter style when it is built, and callers hand over values
 * before the window is shown. A registry creates the windows by class name.
 */
#include "printdlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/exportcsv.h"
#include "forms/modal.h"
#include "forms/rowhistory.h"
#include "printing/preview.h"
#include "report/render.h"

namespace olvex {

const QString TbcPrint::NoDataMessage = QStringLiteral("Nie znaleziono danych dla zadanych parametrów wydruku.");

namespace {

// The year list: it reports when its drop-down closes, as the buttons follow its text then.
class YearComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May stay empty; hidePopup tests it before the call.
    std::function<void()> popupClosed;

    // The base class closes the list first, so the callback sees the combo box in its final state.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (popupClosed)
            popupClosed();
    }
};

// The map is built at the first call, so it exists whichever registration comes first. It keeps
// its names sorted.
QMap<QString, TPrintFormFactory>& printForms()
{
    static QMap<QString, TPrintFormFactory> forms;
    return forms;
}

}  // namespace

// ---------------------------------------------------------------------------------------

TbcPrint::TbcPrint(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Print ... (not for a show)"));
    // Without a main connection the query starts with none; PrepareData supplies it later, so the
    // window can be made before the database is open.
    qryMain = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qryMain->setObjectName(QStringLiteral("qryMain"));
    // The heading is read once here, so a change made while the window exists does not reach its
    // prints.
    Parish = report::CurrentParishHeading();
}

TbcPrint::~TbcPrint() = default;

// Replaces the template that PrepareReport uses, so it must be called before the first output.
void TbcPrint::LoadTemplate(const QString& fileName)
{
    frxMain = report::ReportTemplate::load(fileName);
}

// A print without parameters needs nothing here. PrepareData calls this while the query is closed,
// just before opening it.
void TbcPrint::SetParameters(Dataset&) {}

// Opens the query afresh for each output, so changed parameters and rows are taken up. An override
// must leave qryMain open, because WithData counts its rows next.
void TbcPrint::PrepareData()
{
    if (qryMain->isActive())
        qryMain->close();
    if (!qryMain->connection())
        qryMain->setConnection(&cnMain());
    SetParameters(*qryMain);
    qryMain->open();
    // The rows are read whole at open: their number is known at once.
    qryMain->last();
    // Puts the query back on its first row after the run to the end.
    qryMain->first();
}

// Gives the parish values to the report. For an unknown name it returns false and leaves value
// untouched, so a descendant can ask here first and then try its own names.
bool TbcPrint::frxMainGetValue(const QString& name, QVariant& value)
{
    if (name == QLatin1String("Wezwanie"))
        value = Parish.Wezwanie;
    else if (name == QLatin1String("Adres"))
        value = Parish.Adres;
    else if (name == QLatin1String("Miejscowosc"))
        value = Parish.Miejscowosc;
    else
        return false;
    return true;
}

// Needs qryMain open and the template loaded, which is why it is called inside WithData. Names
// that the report asks for go to frxMainGetValue, and the record of what was printed travels with
// the pages.
std::shared_ptr<report::PreparedReport> TbcPrint::PrepareReport()
{
    report::ReportData data;
    data.dataset = qryMain;
    data.variables = [this](const QString& name, QVariant& value) { return frxMainGetValue(name, value); };
    auto prepared = std::make_shared<report::PreparedReport>(report::PrepareReport(frxMain, data));
    prepared->printRecord = PrintRecord();
    return prepared;
}

report::PrintRecord TbcPrint::PrintRecord() const
{
    report::PrintRecord record;
    record.table = EditedTable(qryMain);
    // A window without an object name is recorded by its class name without the namespace:
    // "olvex::TprtWydrukTrasyKol" becomes "TprtWydrukTrasyKol".
    const QString window = objectName().isEmpty()
                               ? QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1)
                               : objectName();
    record.items = {{QStringLiteral("wydruk"), window}, {QStringLiteral("tytuł"), windowTitle()}};
    return record;
}

// Adds the chosen parameters to the base record, so that it tells which key, year or period was
// printed. It follows the same styles as SetParameters; a new style needs a case in both.
report::PrintRecord TbcPrintDlg::PrintRecord() const
{
    report::PrintRecord record = TbcPrint::PrintRecord();
    switch (m_style) {
    case TPrintParams::Key:
        record.key = m_key.toString();
        break;
    case TPrintParams::Year:
        record.items.emplace_back(QStringLiteral("rok"), QString::number(SelectedYear()));
        break;
    case TPrintParams::DateRange:
        record.items.emplace_back(QStringLiteral("od"), Data0().toString(QStringLiteral("dd.MM.yyyy")));
        record.items.emplace_back(QStringLiteral("do"), Data1().toString(QStringLiteral("dd.MM.yyyy")));
        break;
    case TPrintParams::KeyYear:  // the descendant's
    case TPrintParams::Day:
    case TPrintParams::None:
        break;
    }
    return record;
}

namespace {
// One consent function serves all print windows. While it is empty, nobody is asked.
TPrintConsent& printConsent()
{
    static TPrintConsent consent;
    return consent;
}
}  // namespace

void SetPrintConsent(TPrintConsent consent)
{
    printConsent() = std::move(consent);
}

// Reads the persons from the rows of qryMain, so it needs the query open, as it is when WithData
// calls it.
QList<int> TbcPrint::NamedPersons()
{
    return PersonsNamedBy(*qryMain);
}

// Returns true once use has run, whatever use achieved. False means a typed value was not
// accepted, there were no rows, or consent was refused; m_refused marks the last case.
bool TbcPrint::WithData(const std::function<void()>& use)
{
    // Cleared on each run so that an earlier refusal is not reported again.
    m_refused = false;
    // A date still being typed (the print started by its shortcut) is read first, or refused.
    for (TypedValueBox* box : findChildren<TypedValueBox*>())
        if (box->isVisibleTo(this) && !box->acceptTyped())
            return false;
    // Closes the query on every way out, exceptions included. It stands before PrepareData so that
    // a failure while opening is covered too.
    struct Closer {
        Dataset* query;
        ~Closer()
        {
            if (query->isActive())
                query->close();
        }
    } closer{qryMain};
    PrepareData();
    if (qryMain->rowCount() == 0) {
        ShowInfo(NoDataMessage);
        return false;
    }
    // Asked after the rows are known, since it needs the persons in them, and before use, so that
    // a refusal leaves nothing shown or printed.
    if (printConsent() && !printConsent()(*this, NamedPersons())) {
        m_refused = true;
        return false;
    }
    use();
    return true;
}

void TbcPrint::Preview()
{
    WithData([this] {
        report::TReportPreview preview(PrepareReport(), this);
        // Decides whether the preview may also print and save. Hiding an action switches off its
        // shortcut as well as its button.
        if (!PreviewMayOutput()) {
            preview.actPrint->setVisible(false);
            preview.actSavePdf->setVisible(false);
            preview.actSavePdfA->setVisible(false);
        }
        // The preview lives inside this call, so the query stays open until the window is closed.
        ExecModal(preview);
    });
}

void TbcPrint::PrintReport()
{
    WithData([this] {
        const std::shared_ptr<report::PreparedReport> prepared = PrepareReport();
        QPrinter printer(QPrinter::HighResolution);
        // Cancelling here leaves before Produce, so a cancelled print never reaches that step.
        if (!report::AskPrinter(printer, *prepared, this))
            return;
        // The output function holds the local printer by reference, so Produce must call it before
        // returning and must not keep it.
        Produce(prepared, [&printer](const report::PreparedReport& pages) {
            report::PrintOn(printer, pages);
            return true;
        });
    });
}

// The single point that paper and PDF output from this window pass through. It hands the pages
// straight to the output and returns its result.
bool TbcPrint::Produce(const std::shared_ptr<report::PreparedReport>& prepared, const TOutput& output)
{
    return output(*prepared);
}

// Writes to a given file without asking for a name. Refused consent gives Refused, and any other
// stop in WithData gives NoData, including a typed value that was not accepted. Failed means there
// were rows but the output returned false.
TbcPrint::TExportResult TbcPrint::ExportPdf(const QString& fileName, QString* error)
{
    bool written = false;
    const bool rows = WithData([&] {
        written = Produce(PrepareReport(), [&](const report::PreparedReport& pages) {
            return report::ExportPdf(pages, fileName, error, DefaultPdfFormat());
        });
    });
    if (!rows)
        return m_refused ? TExportResult::Refused : TExportResult::NoData;
    return written ? TExportResult::Saved : TExportResult::Failed;
}

// ---------------------------------------------------------------------------------------

TbcPrintDlg::TbcPrintDlg(QWidget* parent) : TbcPrint(parent)
{
    setWindowTitle(QStringLiteral("Parametry wydruku ..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    pnlParams = new QWidget(this);
    pnlParams->setObjectName(QStringLiteral("pnlParams"));
    loParams = new QFormLayout(pnlParams);
    loParams->setContentsMargins(16, 16, 16, 12);
    loParams->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    loParams->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, pnlButtons);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        // In a dialog, buttons are auto-default unless told otherwise, and Enter in a parameter
        // field would press one of them.
        b->setAutoDefault(false);
        return b;
    };
    btnShowPreview = button("btnShowPreview", QStringLiteral("&Przeglądaj wydruk"), QStringLiteral("Podgląd wyduku"));
    btnDrukuj = button("btnDrukuj", QStringLiteral("&Drukuj"), QStringLiteral("Drukuj "));
    btnZamknij = button("btnZamknij", QStringLiteral("&Zamknij"), QStringLiteral("Zamknij formularz "));
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addWidget(btnShowPreview);
    buttons->addWidget(btnDrukuj);
    buttons->addStretch(1);
    buttons->addWidget(btnZamknij);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlParams, 1);
    layout->addWidget(pnlButtons);

    connect(btnShowPreview, &QPushButton::clicked, this, [this] { RunGuarded([this] { Preview(); }); });
    connect(btnDrukuj, &QPushButton::clicked, this, [this] { RunGuarded([this] { PrintReport(); }); });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);

    // Fixes the width alone; the height waits for showEvent, when the descendant has added its
    // rows.
    setFixedWidth(450);
}

// Adds the year row, so a form calls it once. The list stays empty until the window is shown, and
// the buttons stay disabled until a year is chosen. Column and table are kept for the query in
// FillYearList.
void TbcPrintDlg::UseYearStyle(const QString& label, const QString& yearColumn, const QString& table)
{
    m_style = TPrintParams::Year;
    m_yearColumn = yearColumn;
    m_yearTable = table;
    auto* combo = new YearComboBox(pnlParams);
    combo->popupClosed = [this] { UpdateButtons(); };
    cbxRocznik = combo;
    cbxRocznik->setObjectName(QStringLiteral("cbxRocznik"));
    cbxRocznik->setToolTip(QStringLiteral("Kliknij aby wybrać rocznik"));
    QFont bold = cbxRocznik->font();
    bold.setBold(true);
    cbxRocznik->setFont(bold);
    cbxRocznik->setMinimumWidth(120);
    lblRocznik = new QLabel(label, pnlParams);
    lblRocznik->setObjectName(QStringLiteral("lblRocznik"));
    lblRocznik->setBuddy(cbxRocznik);
    loParams->addRow(lblRocznik, cbxRocznik);
    connect(cbxRocznik, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
    UpdateButtons();
}

// Adds the two date rows and fills them with the current month or the whole current year. In
// February of a leap year the month runs from the 1st to the 29th. A later SetDateRange replaces
// these dates.
void TbcPrintDlg::UseDateRangeStyle(const QString& dateWord, TDefaultRange range)
{
    m_style = TPrintParams::DateRange;
    auto dateEdit = [this](const char* name) {
        auto* edit = new DateBox(pnlParams);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(120);
        return edit;
    };
    dtpkrData0 = dateEdit("dtpkrData0");
    dtpkrData1 = dateEdit("dtpkrData1");
    lblData0 = new QLabel(dateWord + QStringLiteral(" od:"), pnlParams);
    lblData0->setObjectName(QStringLiteral("lblData0"));
    lblData0->setBuddy(dtpkrData0);
    lblData1 = new QLabel(QStringLiteral("do:"), pnlParams);
    lblData1->setObjectName(QStringLiteral("lblData1"));
    lblData1->setBuddy(dtpkrData1);
    loParams->addRow(lblData0, dtpkrData0);
    loParams->addRow(lblData1, dtpkrData1);
    const QDate today = QDate::currentDate();
    if (range == TDefaultRange::CurrentMonth)
        SetDateRange(QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), today.daysInMonth()));
    else
        SetDateRange(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
}

// Adds no field: the value comes from SetKey and goes to the query under this parameter name.
void TbcPrintDlg::UseKeyStyle(const QString& paramName)
{
    m_style = TPrintParams::Key;
    m_keyParam = paramName;
}

// Only remembered here. FillYearList selects it when the window is shown, so it must be set before
// that.
void TbcPrintDlg::SetYear(int year)
{
    m_callerYear = year;
}

// A form without date fields ignores the call.
void TbcPrintDlg::SetDateRange(const QDate& first, const QDate& last)
{
    if (dtpkrData0)
        dtpkrData0->setDate(first);
    if (dtpkrData1)
        dtpkrData1->setDate(last);
}

// No option is known here, so false tells the caller that the option was not taken and the error
// text stays as it was.
bool TbcPrintDlg::SetOption(const QString&, const QString&, QString*)
{
    return false;
}

void TbcPrintDlg::SetDay(const QDate&)
{
}

void TbcPrintDlg::SetKey(const QVariant& key)
{
    m_key = key;
}

void TbcPrintDlg::FillYearList()
{
    if (!cbxRocznik)
        return;
    cbxRocznik->clear();
    // Names of columns and tables cannot be bound as parameters, so they are put into the text.
    // The newest year comes first.
    const QString sql = QStringList{QStringLiteral("SELECT DISTINCT %1").arg(m_yearColumn),
                                    QStringLiteral("FROM %1").arg(m_yearTable),
                                    QStringLiteral("ORDER BY %1 DESCENDING").arg(m_yearColumn)}
                            .join(QLatin1Char('\n'));
    for (const QVariantList& row : cnMain().selectRows(sql))
        if (!row.value(0).isNull())
            cbxRocznik->addItem(row.value(0).toString());
    // With the years 2024, 2023 and 2022 and the caller's year 2023, item 1 is selected. A year
    // missing from the list gives -1, which clears the choice that adding the first item made.
    cbxRocznik->setCurrentIndex(cbxRocznik->findText(QString::number(m_callerYear)));
    // Needed because setCurrentIndex sends no signal when the index stays the same.
    UpdateButtons();
}

// Gives 0 when there is no year list, no choice, or a text that is not a number.
int TbcPrintDlg::SelectedYear() const
{
    return cbxRocznik ? cbxRocznik->currentText().trimmed().toInt() : 0;
}

// An invalid date is returned when the form has no date fields.
QDate TbcPrintDlg::Data0() const
{
    return dtpkrData0 ? dtpkrData0->date() : QDate();
}

QDate TbcPrintDlg::Data1() const
{
    return dtpkrData1 ? dtpkrData1->date() : QDate();
}

// Fills the parameters of the chosen style; the SQL of a print must use the names "rok" or "data0"
// and "data1", or the name given to UseKeyStyle. A descendant with its own fields overrides this.
void TbcPrintDlg::SetParameters(Dataset& query)
{
    switch (m_style) {
    case TPrintParams::Year:
        query.setParam(QStringLiteral("rok"), SelectedYear());
        break;
    case TPrintParams::DateRange:
        // The last day counts whole, to its last moment.
        query.setParam(QStringLiteral("data0"), QDateTime(Data0(), QTime(0, 0)));
        query.setParam(QStringLiteral("data1"), QDateTime(Data1(), QTime(23, 59, 59, 999)));
        break;
    case TPrintParams::Key:
        query.setParam(m_keyParam, m_key);
        break;
    case TPrintParams::KeyYear:  // the descendant's
    case TPrintParams::Day:
    case TPrintParams::None:
        break;
    }
}

// The parish names are tried first and so win over a name added here. The year and dates answer
// only in their own style, where their fields exist.
bool TbcPrintDlg::frxMainGetValue(const QString& name, QVariant& value)
{
    if (TbcPrint::frxMainGetValue(name, value))
        return true;
    if (m_style == TPrintParams::Year && name == QLatin1String("Rok")) {
        value = cbxRocznik->currentText();
        return true;
    }
    if (m_style == TPrintParams::DateRange && name == QLatin1String("Data0")) {
        value = Data0();
        return true;
    }
    if (m_style == TPrintParams::DateRange && name == QLatin1String("Data1")) {
        value = Data1();
        return true;
    }
    return false;
}

// Only the year style can disable the buttons, when the text is empty or nothing but spaces. The
// other styles leave them enabled.
void TbcPrintDlg::UpdateButtons()
{
    bool enabled = true;
    if (m_style == TPrintParams::Year)
        enabled = !cbxRocznik->currentText().remove(u' ').isEmpty();
    btnShowPreview->setEnabled(enabled);
    btnDrukuj->setEnabled(enabled);
}

void TbcPrintDlg::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, as when a minimised window returns. Skipping
    // them keeps the chosen year and the place where the user moved the window.
    if (!event->spontaneous()) {
        if (m_style == TPrintParams::Year)
            RunGuarded([this] { FillYearList(); });
        // Measured now, when all rows have been added to the form.
        setFixedHeight(sizeHint().height());
        // At the centre of the owner, or of the screen when there is none.
        const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                                          : (screen() ? screen()->availableGeometry() : QRect());
        // Moves the window's middle onto the middle of the area. An owner at 100, 100 sized 1000
        // by 700 has its centre at 599, 449; a window of 450 by 200 then goes to 375, 350.
        if (area.isValid())
            move(area.center() - rect().center());
    }
    TbcPrint::showEvent(event);
}

// ---------------------------------------------------------------------------------------

void RegisterPrintForm(const QString& className, TPrintFormFactory factory)
{
    // A second registration under the same name replaces the first.
    printForms().insert(className, std::move(factory));
}

// Returns null for an unknown name, and also when the factory gives none. The caller owns the
// window, as ShowPrintForm does through its unique_ptr.
TbcPrintDlg* CreatePrintForm(const QString& className)
{
    const auto found = printForms().constFind(className);
    if (found == printForms().constEnd())
        return nullptr;
    TbcPrintDlg* form = (*found)();
    // A name set by the form itself is kept. Otherwise the registered name is used, and the print
    // record takes it from there.
    if (form && form->objectName().isEmpty())
        form->setObjectName(className);
    return form;
}

// The names come sorted, not in order of registration.
QStringList PrintFormNames()
{
    return printForms().keys();
}

// Returns false when no window could be made. True means that it was shown, even if the user
// closed it without printing.
bool ShowPrintForm(const QString& className, const std::function<void(TbcPrintDlg&)>& handOver)
{
    std::unique_ptr<TbcPrintDlg> form(CreatePrintForm(className));
    if (!form)
        return false;
    // Runs before the window is shown, so that a year handed over is known when the year list is
    // filled.
    if (handOver)
        handOver(*form);
    ExecModal(*form);
    return true;
}

}  // namespace olvex
