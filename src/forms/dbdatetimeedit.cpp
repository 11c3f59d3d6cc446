#include "dbdatetimeedit.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "core/msg/messages.h"

namespace olvex {

namespace {

const QString kTimeFormat = QStringLiteral("HH:mm");

}  // namespace

DbTimeEdit::DbTimeEdit(QWidget* parent) : QLineEdit(parent)
{
    // Digits and a colon in the shape of HH:mm, also while half typed.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(\d{0,2}(:\d{0,2})?)")), this));
    setMaxLength(5);
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.beginEdit(); });
    WatchEditEnd(this, m_link);
    m_link.refresh();
}

DbTimeEdit::DbTimeEdit(Dataset* dataset, const QString& field, QWidget* parent) : DbTimeEdit(parent)
{
    setDataField(dataset, field);
}

QTime DbTimeEdit::time() const
{
    const QString typed = text().trimmed();
    return typed.size() == 5 ? QTime::fromString(typed, kTimeFormat) : QTime();
}

void DbTimeEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_link.emptyOnCtrlE(event, isReadOnly()))
        return;
    QLineEdit::keyPressEvent(event);
}

void DbTimeEdit::displayValue()
{
    const QVariant value = m_link.value();
    const QString shown = value.isNull() ? QString() : value.toDateTime().time().toString(kTimeFormat);
    if (text() != shown)
        setText(shown);
}

void DbTimeEdit::applyReadOnly(bool readOnly)
{
    QLineEdit::setReadOnly(readOnly);
}

bool DbTimeEdit::editedValue(QVariant* value)
{
    const QVariant current = m_link.value();
    *value = current;  // unless a whole hour was typed over a day, nothing changes
    const QTime typed = time();
    if (text().trimmed().isEmpty()) {
        // An emptied hour is midnight of the same day.
        if (!current.isNull())
            *value = QDateTime(current.toDateTime().date(), QTime(0, 0));
    } else if (typed.isValid()) {
        if (current.isNull())
            ShowError(QStringLiteral("Godzina bez dnia nie zostanie zapisana. Najpierw wpisz datę."));
        else
            *value = QDateTime(current.toDateTime().date(), typed);
    }
    return true;
}

DbDateTimeEdit::DbDateTimeEdit(QWidget* parent)
    : QWidget(parent), edtDate(new DbDateEdit(this)), edtTime(new DbTimeEdit(this))
{
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtTime->setObjectName(QStringLiteral("edtTime"));
    edtTime->setMaximumWidth(edtTime->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 16);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(edtDate, 1);
    layout->addWidget(edtTime);
    setFocusProxy(edtDate);
}

DbDateTimeEdit::DbDateTimeEdit(Dataset* dataset, const QString& field, QWidget* parent) : DbDateTimeEdit(parent)
{
    setDataField(dataset, field);
}

void DbDateTimeEdit::setDataField(Dataset* dataset, const QString& field)
{
    edtDate->setDataField(dataset, field);
    edtTime->setDataField(dataset, field);
}

void DbDateTimeEdit::setReadOnly(bool readOnly)
{
    edtDate->setReadOnly(readOnly);
    edtTime->setReadOnly(readOnly);
}

}  // namespace olvex
