#include "dblookupcombo.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include "core/dataset/datasetmodel.h"

namespace olvex {

DbLookupCombo::DbLookupCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, &DbLookupCombo::onActivated);
    m_link.refresh();
}

void DbLookupCombo::setLookup(Dataset* list, const QString& keyField, const QString& textField)
{
    m_list = list;
    m_keyField = keyField;
    m_textField = textField;
    auto* model = new DatasetModel(list, {GridColumn{textField}}, this);
    setModel(model);  // the previous list model, a child of this box, goes with it
    setModelColumn(0);
    // The box keeps its own idea of the current row when the list changes; the shown
    // entry is always the one of the stored key.
    auto follow = [this] { m_link.refresh(); };
    connect(model, &QAbstractItemModel::modelReset, this, follow);
    connect(model, &QAbstractItemModel::rowsInserted, this, follow);
    connect(model, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(model, &QAbstractItemModel::dataChanged, this, follow);
    m_link.refresh();
}

QVariant DbLookupCombo::keyAt(int index) const
{
    if (!m_list || !m_list->isActive() || index < 0 || index >= m_list->rowCount())
        return {};
    const int keyIndex = m_list->fieldIndex(m_keyField);
    return keyIndex >= 0 ? m_list->valueAt(index, keyIndex) : QVariant();
}

void DbLookupCombo::showPopup()
{
    if (!m_readOnly)
        QComboBox::showPopup();
}

void DbLookupCombo::keyPressEvent(QKeyEvent* event)
{
    if (m_link.emptyOnCtrlE(event, m_readOnly))
        return;
    if (m_readOnly) {
        // Moving the focus on still works; nothing else changes the choice.
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
            QComboBox::keyPressEvent(event);
        else
            event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DbLookupCombo::wheelEvent(QWheelEvent* event)
{
    if (m_readOnly)
        event->ignore();
    else
        QComboBox::wheelEvent(event);
}

void DbLookupCombo::displayValue()
{
    const QVariant key = m_link.value();
    int row = -1;
    if (!key.isNull() && m_list && m_list->isActive() && m_list->hasField(m_keyField))
        row = m_list->find(m_keyField, key);
    if (row >= count())
        row = -1;
    if (currentIndex() != row)
        setCurrentIndex(row);
}

void DbLookupCombo::applyReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void DbLookupCombo::onActivated(int index)
{
    const QVariant key = keyAt(index);
    if (key.isNull())
        m_link.refresh();
    else
        m_link.write(key);
}

}  // namespace olvex
