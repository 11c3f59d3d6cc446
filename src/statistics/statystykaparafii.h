#pragma once
#include <QWidget>

#include "forms/childforms.h"
#include "statistics/parishyear.h"

class QAction;
class QLabel;
class QMenu;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTextBrowser;

namespace olvex {

class TWykresyStatystyki;

// "Statystyka roczna": the parish in numbers for a chosen year (at first the last
// complete one), beside the previous year's with the change and the entries that lacked
// the data; its print, the export of the figures to CSV, the charts tab and the help of
// what each figure counts.
class TStatystykaParafii : public QWidget, public TChildMenuOwner {
    Q_OBJECT
public:
    explicit TStatystykaParafii(QWidget* parent = nullptr);

    QMenu* ChildMenu() const override { return m_menu; }

    // Counts the figures of the year and shows them.
    void ShowYear(int year);
    int Year() const;
    const TParishYear& Figures() const { return m_figures; }

    QSpinBox* spnRok;
    QTabWidget* tabs;
    QTableView* grdFigures;
    TWykresyStatystyki* wykresy;
    QTextBrowser* txtPomoc;
    QAction* actPrzelicz;
    QAction* actDrukuj;
    QAction* actEksport;
    QAction* actPomoc;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillGrid();
    void fillHelp();

    QMenu* m_menu;
    QStandardItemModel* m_model;
    TParishYear m_figures;
    bool m_shown = false;
};

}  // namespace olvex
