#pragma once
#include <QDialog>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "forms/dictforms.h"
#include "forms/recordlink.h"

class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace olvex {

class DbLineEdit;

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
};

// Runs a picker modally (the picker protocol): opens it on startId when given; returns the
// chosen record's fields, or null when the picker was cancelled or nothing was chosen. The
// picker is destroyed in every case.
QVariant RunPicker(TbcPicker* picker, int startId = 0);

// The picker button of an entry form with its clear button beside it, and a read-only
// field that shows what was chosen. The picker button runs the picker protocol: the
// picker opens on the record whose key the caller's record holds (StartIdField), and on
// a choice the Copies are written into the caller's record (which starts editing if it
// was browsing). The clear button empties the same fields of the caller's record.
class TPickerEdit : public QWidget {
    Q_OBJECT
public:
    explicit TPickerEdit(QWidget* parent = nullptr);

    // The caller's record and the field shown in the edit.
    void SetTarget(Dataset* own, const QString& displayField);
    Dataset* Target() const { return m_own; }

    std::function<TbcPicker*()> MakePicker;
    QString StartIdField;
    std::vector<TPickerCopy> Copies;

    DbLineEdit* edtText;
    QToolButton* btnPick;
    QToolButton* btnClear;

    // The shown field may also be typed into (the picker only helps to fill it); the clear
    // button goes, since the text itself can be erased.
    void AllowTyping();

    // True when a record was chosen and copied.
    bool Pick();
    void Clear();

signals:
    void picked();
    void cleared();

private:
    QPointer<Dataset> m_own;
};

}  // namespace olvex
