#pragma once
#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <vector>

class QAction;
class QChart;
class QChartView;
class QComboBox;

namespace olvex {

namespace db {
class Connection;
}
struct TCountingDay;

// The pictures of the parish in numbers, drawn by Qt Charts.

// A line of a chart: its points (x: a year).
struct TYearSeries {
    QString name;
    QList<QPointF> points;
};
// The yearly counts of each sacrament over all the years in the registers (by the date of
// the sacrament; an entry without it by the year of its number).
std::vector<TYearSeries> SacramentsByYear(db::Connection& connection);

// The living parishioners on a day by five-year age band and sex (the last band open);
// those without a birth date or sex are left out.
struct TAgeBand {
    QString label;  // "0–4", ..., "90+"
    qint64 men = 0, women = 0;
};
std::vector<TAgeBand> AgePyramid(db::Connection& connection, const QDate& day);

// The charts, each a new object the caller owns.
QChart* MakeSacramentsChart(const std::vector<TYearSeries>& series);
QChart* MakeAgePyramidChart(const std::vector<TAgeBand>& bands, const QDate& day);
QChart* MakeRatesChart(const std::vector<TCountingDay>& days);

// The "Wykresy" tab: one chart at a time, chosen from the list, read from the database
// when the tab is shown or the chart changes; it can be saved as PNG or PDF and printed.
class TWykresyStatystyki : public QWidget {
    Q_OBJECT
public:
    enum Chart { Sacraments, AgePyramidChart, Rates };
    explicit TWykresyStatystyki(QWidget* parent = nullptr);

    // Reads the chosen chart's data again and draws it.
    void Refresh();
    void Choose(Chart chart);
    QChartView* View() const { return m_view; }
    QList<QAction*> Actions() const { return {actZapiszWykres, actDrukujWykres}; }

    // Writes the chart shown to a PNG or PDF file (by its extension; whole or not at all).
    void SaveChart(const QString& file);

    QComboBox* cbxWykres;
    QAction* actZapiszWykres;
    QAction* actDrukujWykres;

private:
    void saveCommand();
    void printCommand();

    QChartView* m_view;
};

}  // namespace olvex
