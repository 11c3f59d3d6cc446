/*
 * Hangs a calendar popup and a trailing arrow button on a line edit, and limits what can be typed
 * there. The button only runs the caller's open callback, which picks the day and comes back
 * through show(). A day picked in the calendar closes the popup, returns the focus to the field
 * and only then reaches the chosen callback. The button, the popup and the calendar all live as
 * long as the field.
 */
#include "calendardropdown.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace olvex {

CalendarDropDown::CalendarDropDown(QLineEdit* field, const std::function<void()>& open,
                                   const std::function<void(const QDate&)>& chosen)
    : QObject(field),
      m_field(field),
      m_button(field->addAction(field->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition)),
      m_popup(new QFrame(field, Qt::Popup)),
      m_calendar(new QCalendarWidget(m_popup))
{
    // The forms a date is typed in: 15.03.1990, 15.3.1990, 1990-03-15, 15031990.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"([0-9./\- ]{0,12})")), field));
    field->setMaxLength(12);
    m_popup->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_calendar);
    m_calendar->setGridVisible(true);
    const auto choose = [this, chosen](const QDate& day) {
        m_popup->hide();
        m_field->setFocus();
        chosen(day);
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, choose);
    connect(m_calendar, &QCalendarWidget::activated, this, choose);
    connect(m_button, &QAction::triggered, this, open);
}

void CalendarDropDown::show(const QDate& selected)
{
    m_calendar->setSelectedDate(selected.isValid() ? selected : QDate::currentDate());
    m_popup->adjustSize();
    // Qt::Popup makes the frame a window of its own, so its place is given in screen coordinates.
    m_popup->move(m_field->mapToGlobal(m_field->rect().bottomLeft()));
    m_popup->show();
    m_calendar->setFocus();
}

void CalendarDropDown::hide()
{
    m_popup->hide();
}

void CalendarDropDown::setAvailable(bool available)
{
    m_button->setVisible(available);
    // A calendar left open would still offer days to a field that no longer takes them.
    if (!available)
        m_popup->hide();
}

bool CalendarDropDown::OpensOn(const QKeyEvent& event)
{
    // Alt is tested as one bit, so Alt+Down counts with other modifiers held too.
    return event.key() == Qt::Key_F4 || ((event.modifiers() & Qt::AltModifier) && event.key() == Qt::Key_Down);
}

}  // namespace olvex
