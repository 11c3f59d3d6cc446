#pragma once
#include <QDate>
#include <QObject>
#include <QTime>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QValidator>
#include <QVariant>

#include "core/dataset/dataset.h"

class QLineEdit;
class QKeyEvent;
class QWidget;

namespace olvex {

class DataAware;

// The tie between one data-aware control and one field of a dataset. It re-displays the
// control whenever the field's value may have changed (another row, re-read or re-sorted,
// the row changed elsewhere or its changes dropped) and keeps the control read-only while
// the field cannot be changed.
//
// What the user types is held by the control until the edit ends (the control is left,
// Enter, the dataset saves or leaves the row), and only then written into the record, so
// that the field's change rules run once per finished edit. The first change starts an
// edit of the record, so that saving and cancelling are offered at once. Controls whose
// every change is a finished choice (check box, radio group, look-up combo) write at once.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(DataAware& control, QObject* parent = nullptr);

    void bind(Dataset* dataset, const QString& field);
    Dataset* dataset() const { return m_dataset; }
    const QString& fieldName() const { return m_field; }
    int fieldIndex() const;                 // -1 when unbound or the field is absent
    const FieldDef* fieldDef() const;       // null likewise

    // The field's value in the current row (the edit buffer while editing); null when the
    // dataset is closed or has no current row.
    QVariant value() const;
    // Whether the user may change the field now (the dataset may still have to start editing).
    bool canModify() const;
    // Writes a value the user gave, at once. On any failure the error is shown, the control
    // shows the record's value again and false is returned.
    bool write(const QVariant& value);
    bool isWriting() const { return m_writing; }

    // The user has changed what the control shows: the record starts editing and the change
    // is held until commit(). False, and the record's value shown again, when the field
    // cannot be changed now.
    bool beginEdit();
    bool isEditPending() const { return m_pending; }
    // Ends a held edit: writes the control's value (DataAware::editedValue) when it differs
    // from the field's. False when the control refused its text (it has said why); the
    // text stays in the control and the edit stays held.
    bool commit();
    // Drops a held edit and shows the record's value.
    void revert();
    // The name the user knows the field by: the control's label in its window ("Data
    // chrztu"), else the field's caption. Also handed to the dataset for its messages.
    QString shownName() const;
    // Tells the user why the typed text is refused, naming the field, then puts the focus
    // back into the control with the text selected (the text itself stays).
    void refuseTyped(const QString& why);

    // Shows the record's value and the read-only state in the control.
    void refresh();
    // Ctrl+E empties the field (unless the control is read-only) and shows it again; true when
    // the key was that one and is used up.
    bool emptyOnCtrlE(QKeyEvent* event, bool readOnly);

    // Set by the control's owner: the user never changes the field through the control.
    void setForcedReadOnly(bool readOnly);
    bool isForcedReadOnly() const { return m_forcedReadOnly; }
    bool isReadOnly() const { return !canModify(); }

private:
    void connectDataset();

    DataAware& m_control;
    QPointer<Dataset> m_dataset;
    QString m_field;
    bool m_writing = false;
    bool m_pending = false;
    bool m_committing = false;
    bool m_forcedReadOnly = false;
    std::vector<QMetaObject::Connection> m_connections;
};

// The part that every data-aware control shares: binding to a field, the read-only state,
// and the two things each control does its own way (showing the value, being read-only).
class DataAware {
public:
    virtual ~DataAware() = default;

    void setDataField(Dataset* dataset, const QString& field) { m_link.bind(dataset, field); }
    Dataset* dataset() const { return m_link.dataset(); }
    QString dataField() const { return m_link.fieldName(); }
    FieldLink& fieldLink() { return m_link; }

    // Read-only whatever the dataset allows (a field shown for information).
    void setReadOnly(bool readOnly) { m_link.setForcedReadOnly(readOnly); }
    // Effective: forced, or the dataset or the field cannot be changed.
    bool isReadOnly() const { return m_link.isReadOnly(); }

protected:
    DataAware() : m_link(*this) {}
    // Shows m_link.value() in the control.
    virtual void displayValue() = 0;
    virtual void applyReadOnly(bool readOnly) = 0;
    // The value of what the user typed, when the edit ends. False when the text is not a
    // value of the field; the control has then told the user why.
    virtual bool editedValue(QVariant* value)
    {
        *value = m_link.value();
        return true;
    }
    // True while the control itself changes what it shows (its change signals then are
    // not the user's).
    bool isDisplaying() const { return m_displaying; }

    FieldLink m_link;

private:
    friend class FieldLink;
    bool m_displaying = false;
};

// Text of a value for editing (dates yyyy-MM-dd, numbers in the Polish form without
// thousands separators: "1234,5").
QString FieldEditText(const FieldDef& field, const QVariant& value);
// Value of a typed text for a field: empty text is null; a number field takes the Polish
// form ("1 234,50", also with no-break spaces) or the plain one ("1234.5"), no more
// decimals than the field shows (money: two) and only finite values in the field's range.
// False when the text is not (yet) a value of the field; *why then says so in Polish.
bool FieldValueFromText(const FieldDef& field, const QString& text, QVariant* value, QString* why = nullptr);
// How a typed date reads (TypedDate):
enum class TypedDateKind { Empty, Date, Impossible, NotADate };
// A date as a Polish user types it: 15.03.1990, 15.3.1990, 1990-03-15 or the digits alone
// 15031990 (day, month, year). Impossible: the shape of a date, but no such day (2027-02-30).
TypedDateKind TypedDate(const QString& text, QDate* date);
// Likewise an hour: 9:30, 09:30 or 0930; Impossible: 25:99.
TypedDateKind TypedTime(const QString& text, QTime* time);
// The refusals of those, naming the field: "Pole „Data chrztu”: …".
QString DateRefusal(const QString& fieldName, const QString& typed, TypedDateKind kind);
QString TimeRefusal(const QString& fieldName, const QString& typed, TypedDateKind kind);

// The label that names a control in its window (":" and "&" dropped): a label whose buddy
// it is, its label in a form layout, or the label just left of it in a grid. Empty: none.
// pastOtherFields: walk left in the grid past other controls (a link's buttons stand
// beside the field that shows the linked record, right of that field's label).
QString ControlLabel(const QWidget* control, bool pastOtherFields = false);

// The size a line edit needs to show the given text whole (its margins, frame and buttons
// as the edit itself counts them for its own hint).
QSize LineEditSizeFor(const QLineEdit& edit, const QString& longest);

// Decimals a number field keeps: those of its display format (",0.00": 2), 0 for whole
// numbers, -1 when not limited.
int FieldDecimals(const FieldDef& field);

// Ends the edit of a text control the way every one of them does: leaving the control
// (for another control of the window) or Enter commits the held edit, and Ctrl+Z is left to the window's save command instead of undoing the typing. The watcher
// is a child of the editor.
// enterEnds: false for a memo, where Enter starts a new line.
void WatchEditEnd(QWidget* editor, FieldLink& link, bool enterEnds = true);

// Tells the user (once the current event is over) that a typed or pasted character does
// not fit in code page 1250 and was not taken.
void ReportUnencodable(const QString& character);
QString UnencodableMessage(const QString& character);

// The text of a one-line field from a text of several lines (pasted or dropped): the lines
// joined by one space, breaks before the first line and after the last dropped, tabs taken
// as breaks. position, when given, is a cursor in text moved to the same place in the result.
QString OneLineText(const QString& text, int* position = nullptr);

// Refuses a change of a line edit's text that code page 1250 cannot hold (typed, pasted
// or dropped): the text stays as it was and the user is told which character it was. Lines
// pasted into the one line are joined (OneLineText) where the user sees them, never stored
// as breaks a list or a print cannot show.
class Win1250Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

}  // namespace olvex
