#pragma once
#include <QColor>
#include <QDate>
#include <QHash>
#include <QWidget>
#include <functional>

#include "forms/childforms.h"

class QComboBox;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsView;
class QLineEdit;
class QMenu;
class QPushButton;

namespace olvex {

// The colour of a grave on the plan: free green, reserved blue, occupied grey while paid,
// orange when the fee ends this year, red when it has expired, to be closed violet, closed
// dark grey.
QColor PlanColour(const QVariant& state, const QVariant& paidUntil, const QDate& day);

// "Plan cmentarza": the quarters of a cemetery drawn side by side, each a grid of its graves
// (column: the place on the plan or the number; row: the place on the plan or the row),
// coloured by state and fee. A click opens the grave; the search finds a buried person by
// the beginning of the surname and shows the grave, selected, in the middle of the view.
class TPlanCmentarza : public QWidget, public TChildMenuOwner {
    Q_OBJECT
public:
    explicit TPlanCmentarza(QWidget* parent = nullptr);
    QMenu* ChildMenu() const override { return m_menu; }

    QComboBox* cbxCmentarz;
    QLineEdit* edtSzukaj;
    QPushButton* btnSzukaj;
    QGraphicsView* gvPlan;
    QGraphicsScene* scnPlan;

    // Draws the chosen cemetery anew (the first one with graves until one is chosen).
    void Rysuj();
    // Selects and shows the grave of the first buried person found; false (told) when none.
    bool Szukaj(const QString& surname);
    QGraphicsRectItem* GraveItem(int graveId) const { return m_items.value(graveId); }
    int GraveCount() const { return static_cast<int>(m_items.size()); }
    // What a click on a grave does; by default the grave window, then the plan drawn anew.
    std::function<void(int graveId)> GraveClicked;
    void ClickGrave(int graveId);

    static constexpr int kCellWidth = 26;
    static constexpr int kCellHeight = 18;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillCemeteries();
    QMenu* m_menu;
    QHash<int, QGraphicsRectItem*> m_items;
    bool m_shown = false;
};

}  // namespace olvex
