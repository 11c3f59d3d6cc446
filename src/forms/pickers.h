#pragma once
#include <QDialog>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "forms/dictforms.h"
#include "forms/recordlink.h"

class QHBoxLayout;
class QPushButton;

namespace olvex {

// A list window shown as a modal dialog instead of a child window (the pickers, the
// streets of a locality, the equipment types of a group): the list fills the dialog, its
// window menu is the dialog's menu bar, and a bottom panel holds the dialog's buttons.
// The dialog closes only when the list allows it (an in-grid list first saves its pending
// row).
class TbcDictDialog : public QDialog {
    Q_OBJECT
public:
    // Takes the list over; it is destroyed with the dialog.
    explicit TbcDictDialog(TbcDictList* list, QWidget* owner = nullptr);

    TbcDictList* List() const { return m_list; }
    Dataset* DataSet() const { return m_list->DataSet(); }

    QWidget* pnlBottom;
    // A button at the right of the bottom panel that closes the dialog with the result.
    QPushButton* AddButton(const QString& name, const QString& caption, const QString& hint, int result);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    QHBoxLayout* m_bottomLayout;

private:
    TbcDictList* m_list;
};

// How a picker offers "Ustaw aktywny".
enum class TActiveToggle { Kept, Disabled, Hidden };

// A picker: a list from which an entry form chooses one record. "&Wybierz" (and a double
// click on a browsing row) closes it with Accepted; "&Zrezygnuj" and the close box with
// Rejected. The chosen record is the current record of the list's dataset.
class TbcPicker : public TbcDictDialog {
    Q_OBJECT
public:
    explicit TbcPicker(TbcDictList* list, QWidget* owner = nullptr);

    QPushButton* btnWybierz;
    QPushButton* btnZrezygnuj;

    // The record to open the list on (a TbcDictT2 list only; 0: none).
    void SetStartId(int id);
    void SetActiveToggle(TActiveToggle toggle);
    // A double click closes the picker even while the row is being edited.
    bool CloseOnAnyDoubleClick = false;

    // Every field of the current record by upper-case name; empty when there is none.
    QVariantMap Chosen() const;

protected:
    // Enter on a row of the grid chooses it, as a double click does.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Runs a picker modally (the picker protocol): opens it on startId when given; returns the
// chosen record's fields, or null when the picker was cancelled or nothing was chosen. The
// picker is destroyed in every case.
QVariant RunPicker(TbcPicker* picker, int startId = 0);

}  // namespace olvex
