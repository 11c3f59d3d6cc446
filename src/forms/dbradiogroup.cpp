/*
 * Maps a field's value to one checked radio button and back. A button's id in m_group is also its
 * index in m_values, and displayValue, onClicked and the layout all rely on that match. Clicks
 * write to the link at once, while displayValue only changes which button is checked.
 */
#include "dbradiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace olvex {

DbRadioGroup::DbRadioGroup(QWidget* parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    connect(m_group, &QButtonGroup::idClicked, this, &DbRadioGroup::onClicked);
    m_link.refresh();
}

DbRadioGroup::DbRadioGroup(const QString& title, Dataset* dataset, const QString& field, QWidget* parent)
    : DbRadioGroup(parent)
{
    setTitle(title);
    setDataField(dataset, field);
}

QRadioButton* DbRadioGroup::addItem(const QString& text, const QVariant& value)
{
    auto* radio = new QRadioButton(text, this);
    // count() is still the old size here, so the id is the index that the value gets on the next
    // line.
    m_group->addButton(radio, count());
    m_values.push_back(value);
    relayout();
    // The field may already hold the value of the new button.
    m_link.refresh();
    return radio;
}

QRadioButton* DbRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

int DbRadioGroup::checkedIndex() const
{
    return m_group->checkedId();
}

void DbRadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    relayout();
}

void DbRadioGroup::relayout()
{
    // Rounds up: 5 buttons in 2 columns give 3 rows, so button 3 lands in row 0 of column 1.
    const int rows = (count() + m_columns - 1) / m_columns;
    for (int i = 0; i < count(); ++i) {
        m_layout->removeWidget(button(i));
        m_layout->addWidget(button(i), i % qMax(1, rows), i / qMax(1, rows));
    }
}

void DbRadioGroup::displayValue()
{
    const QVariant value = m_link.value();
    for (int i = 0; i < count(); ++i) {
        if (!value.isNull() && m_values[static_cast<size_t>(i)] == value) {
            button(i)->setChecked(true);
            return;
        }
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the moment.
    if (QAbstractButton* checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

void DbRadioGroup::applyReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (QAbstractButton* radio : m_group->buttons()) {
        // Blocks mouse and keyboard without disabling the buttons, which would grey them.
        radio->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
        radio->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    }
}

// idClicked comes from clicks, not from setChecked, so displaying a value never writes it back.
void DbRadioGroup::onClicked(int index)
{
    if (index >= 0 && index < count())
        m_link.write(m_values[static_cast<size_t>(index)]);
}

}  // namespace olvex
