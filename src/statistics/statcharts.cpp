/*
 * Draws three statistical charts (sacraments by year, the age pyramid of parishioners, attendance
 * rates of the counting days) and lets the user view, save and print them. SacramentsByYear and
 * AgePyramid read the data, and the Make functions turn plain data into a chart without touching
 * the database. TWykresyStatystyki::Refresh joins the two for the entry chosen in the combo box
 * and puts the chart into m_view. Saving and printing render that view, so they show what was last
 * drawn and do not read the data again.
 */
#include "statistics/statcharts.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/db/connection.h"
#include "core/db/statement.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/listactions.h"
#include "forms/modal.h"
#include "statistics/parishyear.h"
#include "statistics/sundaycount.h"

namespace olvex {

namespace {

struct TSacramentSource {
    const char* name;
    // Must return two columns, the year and the number of entries. The year may be NULL;
    // SacramentsByYear drops such a row.
    const char* sql;
};

// Each register's entries by the year of the sacrament.
const TSacramentSource kSacraments[] = {
    {"Chrzty", "SELECT COALESCE(EXTRACT(YEAR FROM ch_data), ch_rok), COUNT(*) FROM chrzty GROUP BY 1"},
    {"Pierwsze Komunie",
     "SELECT COALESCE(EXTRACT(YEAR FROM pkm_dt), pkm_rok), COUNT(*) FROM pierwsze_komunie WHERE pkm_f_przyjal = 1 GROUP BY 1"},
    {"Bierzmowania", "SELECT EXTRACT(YEAR FROM bie_dt), COUNT(*) FROM bierzmowania GROUP BY 1"},
    {"Śluby", "SELECT EXTRACT(YEAR FROM slb_data), COUNT(*) FROM sluby GROUP BY 1"},
    {"Pogrzeby", "SELECT EXTRACT(YEAR FROM zgn_pogrzeb_dt), COUNT(*) FROM zgony WHERE zgn_pogrzeb_dt IS NOT NULL GROUP BY 1"},
};

// The band number is the age divided by this, and is also the position in the vector from
// AgePyramid. The oldest band starts at 18 * 5.
constexpr int kBandYears = 5;
constexpr int kLastBand = 18;  // 90 and more

QString bandLabel(int band)
{
    // Band 0 gives "0–4", band 17 "85–89" and band 18 "90+".
    if (band >= kLastBand)
        return QStringLiteral("%1+").arg(band * kBandYears);
    return QStringLiteral("%1–%2").arg(band * kBandYears).arg(band * kBandYears + kBandYears - 1);
}

// 1, 2 or 5 times a power of ten, at least the given step.
qint64 niceStep(double rough)
{
    // Starting at 1 keeps the step a whole number of persons: a rough step of 0.33 gives 1. After
    // the loop power is the largest power of ten not above the rough step, if that is at least 1.
    qint64 power = 1;
    while (power * 10 <= rough)
        power *= 10;
    // For 45.7 the power is 10; 10 and 20 are too small, so the step is 50.
    for (const qint64 m : {1, 2, 5, 10})
        if (double(m * power) >= rough)
            return m * power;
    return 10 * power;
}

QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    // Without animation the chart has its final shape at once, so a view rendered right after
    // Refresh does not catch it half drawn.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// Files the program writes are readable by their owner and group only.
void restrictToOwnerAndGroup(const QString& file)
{
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

void paintChart(QChartView& view, QPainter& painter, const QRect& target)
{
    // Scales the whole viewport to fit the target without distortion, leaving the rest of the
    // target unpainted: a view of 800 × 600 on 1200 × 800 is drawn about 1067 × 800.
    view.render(&painter, target, view.viewport()->rect(), Qt::KeepAspectRatio);
}

}  // namespace

std::vector<TYearSeries> SacramentsByYear(db::Connection& connection)
{
    std::vector<TYearSeries> all;
    for (const TSacramentSource& source : kSacraments) {
        TYearSeries series{QString::fromUtf8(source.name), {}};
        // A year without entries gets no point rather than a zero, so the line runs straight
        // between its neighbours. A register with no entries still gives a series, with no points.
        for (const QVariantList& row : connection.selectRows(QString::fromLatin1(source.sql)))
            if (!row.value(0).isNull())
                series.points << QPointF(row.value(0).toInt(), row.value(1).toDouble());
        // The selects have no ORDER BY, and the line joins points in the order given, so unsorted
        // years would make it run back and forth.
        std::sort(series.points.begin(), series.points.end(),
                  [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
        all.push_back(std::move(series));
    }
    return all;
}

std::vector<TAgeBand> AgePyramid(db::Connection& connection, const QDate& day)
{
    std::vector<TAgeBand> bands;
    // One band for each position up to kLastBand, made before counting, so that empty ages still
    // have their row in the pyramid.
    for (int b = 0; b <= kLastBand; ++b)
        bands.push_back({bandLabel(b), 0, 0});
    // A narrow select of the parishioners, their ages counted here (faster than grouping
    // the wide rows of the card index by the server).
    db::Statement select(connection, QStringLiteral("SELECT o_plec, o_data_ur, o_zm_data, o_zyje FROM osoby "
                                                    "WHERE o_w_parafii = 1 AND o_data_ur <= :d AND o_plec IN ('M', 'K')"));
    select.setParam(QStringLiteral("d"), day);
    select.fetch([&](const unsigned char* row) {
        const QVariant born = select.value(row, 1);
        // The select has already dropped those born after the day and those without a date of
        // birth or sex; this drops those dead by then.
        if (!AliveAt(day, born, select.value(row, 2), select.value(row, 3)))
            return;
        // Month and day are compared as one number: for a birth on 15 June 2000 and the day 1
        // March 2024, 615 > 301, so the age is 24 - 1 = 23, band 4. Someone born on 29 February
        // grows older on 1 March in common years.
        const QDate birth = born.toDate();
        // Whole years: the years between, less one while the birthday is still to come.
        const int age = day.year() - birth.year() - ((birth.month() * 100 + birth.day() > day.month() * 100 + day.day()) ? 1 : 0);
        // An age of 97 gives 19, which the clamp brings down to 18, the open band; without it the
        // index would run past the vector.
        const size_t band = size_t(std::clamp(age / kBandYears, 0, kLastBand));
        (select.value(row, 0).toString() == QLatin1String("M") ? bands[band].men : bands[band].women) += 1;
    });
    return bands;
}

QChart* MakeSacramentsChart(const std::vector<TYearSeries>& series)
{
    QChart* chart = newChart(QStringLiteral("Sakramenty w kolejnych latach"));
    double firstYear = 0, lastYear = 0, most = 0;
    bool any = false;
    for (const TYearSeries& s : series) {
        auto* line = new QLineSeries(chart);
        line->setName(s.name);
        line->append(s.points);
        // A line through a single point draws nothing, so a register with one year shows the point
        // itself.
        line->setPointsVisible(s.points.size() < 2);
        chart->addSeries(line);
        for (const QPointF& p : s.points) {
            // The first point found sets both ends; starting from 0 would stretch the axis back to
            // the year 0.
            firstYear = any ? std::min(firstYear, p.x()) : p.x();
            lastYear = any ? std::max(lastYear, p.x()) : p.x();
            most = std::max(most, p.y());
            any = true;
        }
    }
    auto* years = new QValueAxis(chart);
    years->setLabelFormat(QStringLiteral("%d"));
    years->setTitleText(QStringLiteral("Rok"));
    // At least one year wide, so that data of a single year, or none, does not give an axis of
    // zero length.
    years->setRange(firstYear, std::max(lastYear, firstYear + 1));
    years->setTickType(QValueAxis::TicksDynamic);
    years->setTickAnchor(firstYear);
    // Ticks start at the first year and go by whole years, about ten in all: for 1950 to 2024 the
    // span of 74 gives a step of 8. A fractional step would repeat or misplace years, as the
    // labels show whole numbers.
    years->setTickInterval(std::max(1.0, std::ceil((lastYear - firstYear) / 10.0)));
    auto* counts = new QValueAxis(chart);
    counts->setLabelFormat(QStringLiteral("%d"));
    counts->setTitleText(QStringLiteral("Liczba"));
    counts->setRange(0, std::max(1.0, most * 1.1));
    // The axes must belong to the chart before a series can be attached to them, and the series
    // must have been added already. The other two charts keep the same order.
    chart->addAxis(years, Qt::AlignBottom);
    chart->addAxis(counts, Qt::AlignLeft);
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(years);
        s->attachAxis(counts);
    }
    return chart;
}

QChart* MakeAgePyramidChart(const std::vector<TAgeBand>& bands, const QDate& day)
{
    QChart* chart = newChart(QStringLiteral("Żyjący parafianie według wieku i płci (%1)").arg(day.toString(QStringLiteral("dd.MM.yyyy"))));
    auto* men = new QBarSet(QStringLiteral("Mężczyźni"));
    auto* women = new QBarSet(QStringLiteral("Kobiety"));
    QStringList labels;
    qint64 most = 0;
    for (const TAgeBand& b : bands) {
        // The men to the left of the axis, the women to the right.
        *men << -static_cast<double>(b.men);
        *women << static_cast<double>(b.women);
        labels << b.label;
        // The longest bar on either side, so that both sides get the same scale and can be
        // compared by eye.
        most = std::max({most, b.men, b.women});
    }
    // Stacked, so that men and women of one age share a row; the negative and the positive values
    // grow away from zero in opposite directions.
    auto* series = new QHorizontalStackedBarSeries(chart);
    series->append(men);
    series->append(women);
    series->setBarWidth(0.9);
    chart->addSeries(series);
    auto* ages = new QBarCategoryAxis(chart);
    ages->append(labels);
    ages->setTitleText(QStringLiteral("Wiek"));
    // The counts on both sides without a sign: labels of a category axis at whole steps
    // (those on the left marked apart by a no-break space, as the labels must differ).
    auto* counts = new QCategoryAxis(chart);
    // For a longest bar of 137 the rough step is 45.7 and the step 50. The lower limit of 1 keeps
    // the step above zero when there are no parishioners.
    const qint64 step = niceStep(std::max<qint64>(1, most) / 3.0);
    // Whole division plus one more step, so the axis always goes beyond the longest bar: 137 with
    // the step 50 gives 150, and 100 also gives 150.
    const qint64 reach = (std::max<qint64>(1, most) / step + 1) * step;
    counts->setRange(-double(reach), double(reach));
    counts->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Goes from left to right because a category axis takes its labels only at rising values. As
    // reach is a multiple of step, one label falls exactly on zero.
    for (qint64 v = -reach; v <= reach; v += step)
        counts->append(QString::number(std::abs(v)) + (v < 0 ? QStringLiteral("\u00A0") : QString()), double(v));
    counts->setTitleText(QStringLiteral("Liczba osób (mężczyźni w lewo, kobiety w prawo)"));
    chart->addAxis(ages, Qt::AlignLeft);
    chart->addAxis(counts, Qt::AlignBottom);
    series->attachAxis(ages);
    series->attachAxis(counts);
    return chart;
}

QChart* MakeRatesChart(const std::vector<TCountingDay>& days)
{
    QChart* chart = newChart(QStringLiteral("Dominicantes i communicantes w dniach liczenia wiernych"));
    auto* dominicantes = new QLineSeries(chart);
    dominicantes->setName(QStringLiteral("dominicantes (%)"));
    auto* communicantes = new QLineSeries(chart);
    communicantes->setName(QStringLiteral("communicantes (%)"));
    qint64 first = 0, last = 0;
    double most = 0;
    for (const TCountingDay& d : days) {
        const auto dom = d.dominicantes(), com = d.communicantes();
        if (!dom || !com)
            continue;  // a day without the number obliged has no rates
        // Noon puts the point in the middle of its day on the time axis, which runs in
        // milliseconds.
        const qint64 x = QDateTime(d.date, QTime(12, 0)).toMSecsSinceEpoch();
        // The rates come in tenths of a percent, so 425 is drawn as 42.5.
        dominicantes->append(double(x), double(*dom) / 10.0);
        communicantes->append(double(x), double(*com) / 10.0);
        // Zero stands for no day found yet. It is tested again below, where a chart without any
        // rates is centred on today.
        first = first == 0 ? x : std::min(first, x);
        last = std::max(last, x);
        most = std::max(most, double(*dom) / 10.0);
    }
    for (QLineSeries* s : {dominicantes, communicantes}) {
        s->setPointsVisible(true);
        chart->addSeries(s);
    }
    auto* dates = new QDateTimeAxis(chart);
    dates->setFormat(QStringLiteral("dd.MM.yyyy"));
    dates->setTitleText(QStringLiteral("Dzień liczenia"));
    const qint64 week = 7LL * 24 * 3600 * 1000;
    if (first == 0)
        first = last = QDateTime(QDate::currentDate(), QTime(12, 0)).toMSecsSinceEpoch();
    // A week on both sides keeps the outer points off the frame, and gives the axis a width when
    // there is only one counting day.
    dates->setRange(QDateTime::fromMSecsSinceEpoch(first - week), QDateTime::fromMSecsSinceEpoch(last + week));
    auto* percent = new QValueAxis(chart);
    // A fifth above the highest dominicantes, but never under 10 or over 100: 42.5 gives 51. The
    // nice numbers are applied after it, since they round the range set here.
    percent->setRange(0, std::max(10.0, std::min(100.0, most * 1.2)));
    percent->applyNiceNumbers();
    percent->setLabelFormat(QStringLiteral("%.0f%%"));
    chart->addAxis(dates, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    for (QLineSeries* s : {dominicantes, communicantes}) {
        s->attachAxis(dates);
        s->attachAxis(percent);
    }
    return chart;
}

TWykresyStatystyki::TWykresyStatystyki(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wykresy"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Wykres:"), this);
    cbxWykres = new QComboBox(this);
    cbxWykres->setObjectName(QStringLiteral("cbxWykres"));
    // The position of each entry is compared with the values of Chart in Choose and Refresh, so
    // the order here must follow that enum.
    cbxWykres->addItems({QStringLiteral("Sakramenty w kolejnych latach"), QStringLiteral("Piramida wieku parafian"),
                         QStringLiteral("Dominicantes i communicantes")});
    label->setBuddy(cbxWykres);
    actZapiszWykres = AddWindowAction(this, QStringLiteral("actZapiszWykres"), QStringLiteral("&Zapisz wykres…"),
                                      QStringLiteral("Zapisz wykres do pliku PNG albo PDF"));
    actDrukujWykres = AddWindowAction(this, QStringLiteral("actDrukujWykres"), QStringLiteral("Drukuj &wykres…"),
                                      QStringLiteral("Drukuj wykres"));
    top->addWidget(label);
    top->addWidget(cbxWykres, 1);
    for (QAction* a : {actZapiszWykres, actDrukujWykres}) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(a);
        top->addWidget(button);
    }
    layout->addLayout(top);
    m_view = new QChartView(this);
    m_view->setObjectName(QStringLiteral("chartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(m_view, 1);
    // Connected after the entries are added, as adding the first one changes the current index and
    // would already start a query. The constructor therefore draws no chart; the first comes with
    // Choose or Refresh.
    connect(cbxWykres, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { Refresh(); }); });
    connect(actZapiszWykres, &QAction::triggered, this, [this] { RunGuarded([this] { saveCommand(); }); });
    connect(actDrukujWykres, &QAction::triggered, this, [this] { RunGuarded([this] { printCommand(); }); });
}

void TWykresyStatystyki::Choose(Chart chart)
{
    // Setting the index that is already current sends no signal, so the chart has to be redrawn
    // directly; otherwise the signal does it, and calling Refresh as well would read the data
    // twice.
    if (cbxWykres->currentIndex() == chart)
        Refresh();
    else
        cbxWykres->setCurrentIndex(chart);
}

void TWykresyStatystyki::Refresh()
{
    QChart* chart = nullptr;
    switch (cbxWykres->currentIndex()) {
    case Sacraments:
        chart = MakeSacramentsChart(SacramentsByYear(cnMain()));
        break;
    case AgePyramidChart:
        chart = MakeAgePyramidChart(AgePyramid(cnMain(), QDate::currentDate()), QDate::currentDate());
        break;
    default:
        chart = MakeRatesChart(CountingDays(cnMain()));
        break;
    }
    // Reached only when the new chart is complete, so an error while reading the data leaves the
    // present chart in place.
    QChart* old = m_view->chart();
    m_view->setChart(chart);  // the view owns the new chart; the old one is ours to delete
    delete old;
}

void TWykresyStatystyki::SaveChart(const QString& file)
{
    // Writes to a temporary file that takes the target's name at commit. An exception before that
    // leaves an existing file of this name as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Nie można zapisać pliku %1: %2")
                                     .arg(QDir::toNativeSeparators(file), out.errorString())
                                     .toStdString());
    // The ending of the name decides the format; anything other than .pdf is written as PNG.
    if (file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(&out);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        // Set before the painter starts, because the pixel size of the page, used for the target
        // below, depends on it.
        pdf.setResolution(150);
        pdf.setTitle(cbxWykres->currentText());
        // The painter is destroyed before the writer, and both before the commit, so the PDF is
        // finished when the file takes its name. Moving the commit into this block would cut it
        // short.
        QPainter painter(&pdf);
        paintChart(*m_view, painter, QRect(QPoint(0, 0), QSize(pdf.width(), pdf.height())));
    } else {
        // Twice the screen's size, so that the picture is sharp when printed.
        const QSize size = m_view->viewport()->size() * 2;
        // The minimum applies to width and height separately: a view of 500 × 450 doubles to 1000
        // × 900 and becomes 1200 × 900.
        QImage image(size.expandedTo(QSize(1200, 800)), QImage::Format_ARGB32);
        // A new image has undefined contents, and the strips left by keeping the proportions are
        // not painted over.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintChart(*m_view, painter, image.rect());
        painter.end();
        // The format is named because the image is written to a device, which has no file ending
        // to tell it from.
        if (!image.save(&out, "PNG"))
            throw std::runtime_error(QStringLiteral("Nie można zapisać obrazu do pliku %1").arg(QDir::toNativeSeparators(file)).toStdString());
    }
    if (!out.commit())
        throw std::runtime_error(QStringLiteral("Nie można zapisać pliku %1: %2")
                                     .arg(QDir::toNativeSeparators(file), out.errorString())
                                     .toStdString());
    // Only after the commit does the target name refer to the new file.
    restrictToOwnerAndGroup(file);
}

void TWykresyStatystyki::saveCommand()
{
    QFileDialog dialog(this, QStringLiteral("Zapisz wykres"));
    dialog.setObjectName(QStringLiteral("dlgZapiszWykres"));
    // Set before the other properties, since Qt wants this option chosen before the dialog is set
    // up further.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Obraz PNG (*.png)"), QStringLiteral("Dokument PDF (*.pdf)")});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.selectFile(cbxWykres->currentText() + QStringLiteral(".png"));
    // A name typed without an ending gets the one of the chosen filter. SaveChart goes by the
    // ending alone, so without this a choice of PDF could produce a PNG.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.contains(QLatin1String("pdf")) ? QStringLiteral("pdf") : QStringLiteral("png"));
    });
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();
    SaveChart(file);
    ShowInfo(QStringLiteral("Zapisano wykres do pliku:\n%1").arg(QDir::toNativeSeparators(file)));
}

void TWykresyStatystyki::printCommand()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(cbxWykres->currentText());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgDrukujWykres"));
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    // Begun only after the dialog is accepted, so a cancelled print starts no job and the chosen
    // printer and paper are already in force.
    QPainter painter(&printer);
    // The printable area is given from the corner of the sheet, but the painter's origin is the
    // corner of that area. Moving it to 0,0 keeps the margins from being added twice and the chart
    // from running off the page.
    paintChart(*m_view, painter, printer.pageLayout().paintRectPixels(printer.resolution()).translated(
                                     -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
}

}  // namespace olvex
