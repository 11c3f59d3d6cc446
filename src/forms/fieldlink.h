#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "core/dataset/dataset.h"

class QWidget;

namespace olvex {

class DataAware;

// The tie between one data-aware control and one field of a dataset. It re-displays the
// control whenever the field's value may have changed (another row, re-read or re-sorted,
// the row changed elsewhere or its changes dropped), keeps the control read-only while the field cannot be
// changed, and writes what the user types into the record, first starting an edit when
// the dataset is browsing.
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
    // Writes a value the user gave. On any failure the error is shown, the control shows
    // the record's value again and false is returned.
    bool write(const QVariant& value);
    bool isWriting() const { return m_writing; }

    // Shows the record's value and the read-only state in the control.
    void refresh();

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
    // True while the control itself changes what it shows (its change signals then are
    // not the user's).
    bool isDisplaying() const { return m_displaying; }

    FieldLink m_link;

private:
    friend class FieldLink;
    bool m_displaying = false;
};

// Text of a value for editing (dates yyyy-MM-dd, numbers in the user's notation).
QString FieldEditText(const FieldDef& field, const QVariant& value);
// Value of a typed text for a field: empty text is null; a number field takes an integer
// or a decimal (comma or point). False when the text is not (yet) a value of the field.
bool FieldValueFromText(const FieldDef& field, const QString& text, QVariant* value);

}  // namespace olvex
