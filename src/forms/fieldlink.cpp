#include "fieldlink.h"

#include <climits>

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include "core/dataset/datasetmodel.h"

namespace olvex {

FieldLink::FieldLink(DataAware& control, QObject* parent) : QObject(parent), m_control(control) {}

void FieldLink::bind(Dataset* dataset, const QString& field)
{
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_dataset = dataset;
    m_field = field;
    connectDataset();
    refresh();
}

void FieldLink::connectDataset()
{
    if (!m_dataset)
        return;
    Dataset* ds = m_dataset;
    auto follow = [this] {
        if (!m_writing)
            refresh();
    };
    m_connections = {
        connect(ds, &Dataset::opened, this, follow),
        connect(ds, &Dataset::closed, this, follow),
        connect(ds, &Dataset::currentChanged, this, follow),
        connect(ds, &Dataset::rowChanged, this,
                [this, follow](int row) {
                    if (m_dataset && row == m_dataset->currentRow())
                        follow();
                }),
        connect(ds, &Dataset::fieldValueChanged, this,
                [this, follow](int field) {
                    if (field == fieldIndex())
                        follow();
                }),
        connect(ds, &QObject::destroyed, this, [this] { refresh(); }),
    };
}

int FieldLink::fieldIndex() const
{
    return m_dataset && !m_field.isEmpty() ? m_dataset->fieldIndex(m_field) : -1;
}

const FieldDef* FieldLink::fieldDef() const
{
    const int index = fieldIndex();
    return index >= 0 ? &m_dataset->field(index) : nullptr;
}

QVariant FieldLink::value() const
{
    const int index = fieldIndex();
    if (index < 0 || !m_dataset->isActive() || (m_dataset->currentRow() < 0 && !m_dataset->isEditing()))
        return {};
    return m_dataset->value(index);
}

bool FieldLink::canModify() const
{
    if (m_forcedReadOnly || !m_dataset || !m_dataset->isActive() || m_dataset->isReadOnly())
        return false;
    const FieldDef* def = fieldDef();
    return def && !def->readOnly && !def->calculated;
}

bool FieldLink::write(const QVariant& value)
{
    if (!canModify()) {
        refresh();
        return false;
    }
    Dataset& ds = *m_dataset;
    bool written = false;
    m_writing = true;
    try {
        if (!ds.isEditing())
            ds.edit();  // in an empty dataset: a new row
        if (ds.isEditing()) {
            ds.setValue(fieldIndex(), value);
            written = true;
        }
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
    m_writing = false;
    if (!written)
        refresh();
    return written;
}

void FieldLink::refresh()
{
    m_control.m_displaying = true;
    m_control.applyReadOnly(!canModify());
    m_control.displayValue();
    m_control.m_displaying = false;
}

void FieldLink::setForcedReadOnly(bool readOnly)
{
    m_forcedReadOnly = readOnly;
    refresh();
}

namespace {

bool isInteger(FieldType type)
{
    return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::BigInt;
}

}  // namespace

QString FieldEditText(const FieldDef& field, const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (field.type) {
    case FieldType::Date:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::DateTime: {
        const QDateTime stamp = value.toDateTime();
        return stamp.time() == QTime(0, 0) ? stamp.date().toString(QStringLiteral("yyyy-MM-dd"))
                                           : stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    case FieldType::Float:
        return QLocale().toString(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

bool FieldValueFromText(const FieldDef& field, const QString& text, QVariant* value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() && field.type != FieldType::String && field.type != FieldType::Memo) {
        *value = QVariant();
        return true;
    }
    bool ok = true;
    if (isInteger(field.type)) {
        const qlonglong number = trimmed.toLongLong(&ok);
        if (ok)
            *value = field.type == FieldType::BigInt ? QVariant(number) : QVariant(static_cast<int>(number));
        return ok && (field.type == FieldType::BigInt || (number >= INT_MIN && number <= INT_MAX));
    }
    switch (field.type) {
    case FieldType::Float: {
        QString normal = trimmed;
        normal.replace(QLatin1Char(','), QLatin1Char('.'));
        const double number = normal.toDouble(&ok);
        if (ok)
            *value = number;
        return ok;
    }
    case FieldType::Date: {
        const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            *value = date;
        return date.isValid() && trimmed.size() == 10;
    }
    case FieldType::DateTime: {
        QDateTime stamp = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!stamp.isValid())
            stamp = QDateTime(QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (stamp.isValid())
            *value = stamp;
        return stamp.isValid();
    }
    default:
        *value = text;
        return true;
    }
}

}  // namespace olvex
