#pragma once
#include <QDialog>
#include <QVariant>
#include <QVariantMap>
#include <vector>

#include "forms/typedboxes.h"
#include "intentions/intentionseries.h"

class QComboBox;

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace olvex {

// "Seria intencji": a series of Masses for one intention (thirty Gregorian Masses, every
// week, every first Friday or Saturday) planned against what is booked, each day's Mass
// shown with its hour or its conflict before anything is saved, and saved as one. Opened
// on an intention of a series, the same window moves the series (another first day or
// hour) or cancels it, as one.
class TSeriaIntencji : public QDialog {
    Q_OBJECT
public:
    // A new series of the intention's values (text, orderer, offering...), or the series
    // `existing` when it is not null.
    TSeriaIntencji(const TSeriesRequest& initial, const QVariantMap& values, const QVariant& existing = QVariant(),
                   QWidget* parent = nullptr);

    QComboBox* cbxRodzaj;
    DateBox* dtpOd;
    TimeBox* tmeGodzina;
    QComboBox* cbxDzienTyg;
    QSpinBox* spnIle;
    QTableWidget* grdPlan;
    QLabel* lblStan;
    QPushButton* btnZapisz;   // "&Zapisz serię" or "&Przesuń serię"
    QPushButton* btnOdwolaj;  // "&Odwołaj serię", for a stored series
    QPushButton* btnAnuluj;

    TSeriesRequest Request() const;
    const std::vector<TPlannedMass>& Plan() const { return m_plan; }
    // Plans the series again from what the window shows.
    void Replan();
    // The series saved, moved or cancelled; null when the window was left.
    QVariant Series() const { return m_series; }
    bool Cancelled() const { return m_cancelled; }

private:
    void Save();
    void CancelAll();

    QVariantMap m_values;
    QVariant m_existing;
    QVariant m_series;
    bool m_cancelled = false;
    std::vector<TPlannedMass> m_plan;
};

}  // namespace olvex
