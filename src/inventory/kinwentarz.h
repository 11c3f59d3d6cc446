#pragma once
#include <functional>
#include <vector>

#include "forms/register.h"

namespace olvex {

class TdmfInwentarz;

// What tells one register of the inventory book from the others in its list window.
struct TInventoryBook {
    const char* window;       // "TKWyposazenie"
    const char* caption;      // "Księga Inwentarzowa - Wyposażenie"
    const char* menuCaption;  // "&Wyposażenie"
    Dataset* TdmfInwentarz::*query;  // its year, number and key: those of its register
    std::vector<GridColumn> columns;
    std::vector<const char*> centered;
    std::function<TbcKsiegaPozycja*()> entry;
    const char* printAction;   // "actPrtKsInwWyposazenie"
    const char* printCaption;  // "Księga Inwentarzowa - Wyposażenie"
    const char* printWindow;   // "TprtKsInwWyposazenie"
};

// The three registers by window name: TKWyposazenie, TKObiektBud, TKGrunty.
const std::vector<TInventoryBook>& InventoryBooks();

// The list window of one register of the inventory book, with its own data module.
class TKInwentarz : public TbcKsiega {
    Q_OBJECT
public:
    explicit TKInwentarz(const TInventoryBook& book, QWidget* parent = nullptr);
    TdmfInwentarz* dmfInwentarz;
    QAction* actPrint;
};

// "Pozycja księgi inwentarzowej - WYPOSAŻENIE": an item with its type chosen from the types
// picker and its marking, which the button beside it builds again.
class TKWyposazeniePoz : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKWyposazeniePoz(QWidget* owner = nullptr);
    QToolButton* btnOznaczenie;
};

// "Pozycja księgi inwentarzowej - OBIEKTY BUDOWLANE".
class TKObiektBudPoz : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKObiektBudPoz(QWidget* owner = nullptr);
};

// "Pozycja księgi inwentarzowej - GRUNTY".
class TKGruntyPoz : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKGruntyPoz(QWidget* owner = nullptr);
};

}  // namespace olvex
