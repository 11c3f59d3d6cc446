#include "dbdateedit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateTime>
#include <QFrame>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace olvex {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

}  // namespace

DbDateEdit::DbDateEdit(QWidget* parent)
    : QLineEdit(parent),
      m_dropDown(addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition)),
      m_popup(new QFrame(this, Qt::Popup)),
      m_calendar(new QCalendarWidget(m_popup))
{
    // Digits and the separators of the forms a date is typed in (15.03.1990, 1990-03-15,
    // 15031990); whether it is a date is told when the edit ends, the text kept.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"([0-9./\- ]{0,12})")), this));
    setMaxLength(12);
    m_popup->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_calendar);
    m_calendar->setGridVisible(true);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DbDateEdit::chooseDate);
    connect(m_calendar, &QCalendarWidget::activated, this, &DbDateEdit::chooseDate);
    connect(m_dropDown, &QAction::triggered, this, &DbDateEdit::showCalendar);
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.beginEdit(); });
    WatchEditEnd(this, m_link);
    m_link.refresh();
}

DbDateEdit::DbDateEdit(Dataset* dataset, const QString& field, QWidget* parent) : DbDateEdit(parent)
{
    setDataField(dataset, field);
}

QSize DbDateEdit::minimumSizeHint() const
{
    return LineEditSizeFor(*this, QStringLiteral("0000-00-00"));
}

QDate DbDateEdit::date() const
{
    QDate typed;
    TypedDate(text(), &typed);
    return typed;
}

void DbDateEdit::showCalendar()
{
    if (isReadOnly())
        return;
    const QDate shown = date().isValid() ? date() : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(rect().bottomLeft()));
    m_popup->show();
    m_calendar->setFocus();
}

void DbDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (m_ctrlEEmpties && m_link.emptyOnCtrlE(event, isReadOnly()))
        return;
    if (event->key() == Qt::Key_F4 || (alt && event->key() == Qt::Key_Down)) {
        showCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DbDateEdit::displayValue()
{
    const QVariant value = m_link.value();
    const QDate shownDate = value.isNull() ? QDate() : value.toDate();
    const QString shown = shownDate.isValid() ? shownDate.toString(kDateFormat) : QString();
    if (text() != shown)
        setText(shown);
}

void DbDateEdit::applyReadOnly(bool readOnly)
{
    QLineEdit::setReadOnly(readOnly);
    m_dropDown->setVisible(!readOnly);
    if (readOnly)
        m_popup->hide();
}

bool DbDateEdit::editedValue(QVariant* value)
{
    QDate typed;
    const TypedDateKind kind = TypedDate(text(), &typed);
    if (kind == TypedDateKind::Empty) {
        *value = QVariant();
        return true;
    }
    if (kind == TypedDateKind::Date) {
        *value = stampOf(typed);
        return true;
    }
    m_link.refuseTyped(DateRefusal(m_link.shownName(), text().trimmed(), kind));
    return false;
}

void DbDateEdit::chooseDate(const QDate& chosen)
{
    m_popup->hide();
    setFocus();
    if (chosen.isValid() && !isReadOnly()) {
        writeDate(chosen);
        m_link.refresh();
    }
}

QVariant DbDateEdit::stampOf(const QDate& date) const
{
    const FieldDef* def = m_link.fieldDef();
    if (!def || def->type != FieldType::DateTime)
        return date;
    // Over a time stamp the day changes and the hour stays; a new day starts at 00:00.
    const QVariant current = m_link.value();
    const QTime time = current.isNull() ? QTime(0, 0) : current.toDateTime().time();
    return QDateTime(date, time);
}

void DbDateEdit::writeDate(const QDate& date)
{
    m_link.write(stampOf(date));
}

}  // namespace olvex
