/*
 * Presents a dataset to Qt views as a table, keeping only column definitions, a row count and the
 * marked row, while cell values are fetched from the dataset when data() is called. Dataset
 * signals drive it: opening and closing rebuild everything through resetFromDataset(), and row
 * signals adjust m_rowCount between the matching begin and end calls, or fall back to a reset when
 * the numbers do not fit. m_fieldIndex runs parallel to m_shown, so resolveFields() has to follow
 * a change of the fields shown. Edits go the other way, from setData() into the dataset.
 */
#include "datasetmodel.h"

#include <QCoreApplication>

#include "core/db/dberror.h"
#include "core/msg/messages.h"

namespace olvex {

namespace {

// Used for the default alignment: cellAlignment() puts these types on the right and the others on
// the left.
bool isNumeric(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Float:
    case FieldType::Decimal:
        return true;
    default:
        return false;
    }
}

// A typed value equals the stored one: null and empty text are the same "nothing".
bool sameValue(const QVariant& stored, const QVariant& typed)
{
    // Zero does not count as empty, so typing 0 into a null field is a change, while leaving an
    // empty text there is not.
    const bool storedEmpty = stored.isNull() || (stored.typeId() == QMetaType::QString && stored.toString().isEmpty());
    const bool typedEmpty = typed.isNull() || (typed.typeId() == QMetaType::QString && typed.toString().isEmpty());
    if (storedEmpty || typedEmpty)
        return storedEmpty == typedEmpty;
    // An editor may hand back text for a number: a stored 12 and a typed "12" match at least as
    // text.
    return stored == typed || stored.toString() == typed.toString();
}

}  // namespace

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

DatasetModel::DatasetModel(Dataset* dataset, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
{
    // Emptiness has to be read before the move, which may leave the argument empty.
    m_autoColumns = columns.empty();
    m_shown = std::move(columns);
    setDataset(dataset);
}

// The old connections go first, so a replaced dataset can no longer change the row count. Null is
// allowed and leaves the model without rows.
void DatasetModel::setDataset(Dataset* dataset)
{
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_dataset = dataset;
    connectDataset();
    resetFromDataset();
}

void DatasetModel::connectDataset()
{
    if (!m_dataset)
        return;
    Dataset* ds = m_dataset;
    // Kept in a list so that setDataset() can drop exactly these connections.
    m_connections = {
        connect(ds, &Dataset::opened, this, &DatasetModel::resetFromDataset),
        connect(ds, &Dataset::closed, this, &DatasetModel::resetFromDataset),
        connect(ds, &Dataset::rowInserted, this, &DatasetModel::onRowInserted),
        connect(ds, &Dataset::rowsArrived, this, &DatasetModel::onRowsArrived),
        connect(ds, &Dataset::rowRemoved, this, &DatasetModel::onRowRemoved),
        connect(ds, &Dataset::rowChanged, this, &DatasetModel::onRowChanged),
        connect(ds, &Dataset::currentChanged, this, &DatasetModel::onCurrentChanged),
        connect(ds, &Dataset::stateChanged, this, &DatasetModel::onStateChanged),
        connect(ds, &QObject::destroyed, this, [this] {
            // Touches only the model's own counters, because the dataset is already being
            // destroyed. The column definitions stay for a later setDataset().
            beginResetModel();
            m_rowCount = 0;
            m_markedRow = -1;
            endResetModel();
        }),
    };
}

void DatasetModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_autoColumns = columns.empty();
    m_shown = std::move(columns);
    // The sort mark survives if its number still fits: with three new columns a mark on 2 stays
    // and one on 3 is dropped.
    if (m_sortColumn >= static_cast<int>(m_shown.size()))
        m_sortColumn = -1;
    // Done inside the reset, so that views asking anew at its end find an index for each column.
    resolveFields();
    endResetModel();
}

void DatasetModel::setColumn(int column, const GridColumn& shown)
{
    if (column < 0 || column >= columnCount())
        return;
    m_autoColumns = false;  // from now on the columns are the caller's
    m_shown[static_cast<size_t>(column)] = shown;
    // The new definition may name another field, so the index is looked up again before the views
    // are told to repaint.
    resolveFields();
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (m_rowCount > 0)
        emit dataChanged(index(0, column), index(m_rowCount - 1, column));
}

void DatasetModel::setTitleAlignment(Qt::Alignment alignment)
{
    for (auto& column : m_shown)
        column.titleAlignment = alignment;
    if (!m_shown.empty())
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// If several columns show the same field, the leftmost one is returned.
int DatasetModel::columnOfField(const QString& field) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (m_shown[static_cast<size_t>(c)].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString DatasetModel::fieldName(int column) const
{
    return column >= 0 && column < columnCount() ? m_shown[static_cast<size_t>(column)].field : QString();
}

int DatasetModel::fieldIndex(int column) const
{
    // The bounds come from m_shown although m_fieldIndex is read, which holds only while
    // resolveFields() keeps both the same length.
    return column >= 0 && column < columnCount() ? m_fieldIndex[static_cast<size_t>(column)] : -1;
}

QString DatasetModel::columnTitle(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    const GridColumn& shown = m_shown[static_cast<size_t>(column)];
    if (!shown.title.isEmpty())
        return shown.title;
    // Looked up now, also before the first open: the caption the field was declared with.
    return m_dataset ? m_dataset->fieldCaption(shown.field) : shown.field;
}

void DatasetModel::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    // The empty role list means that anything about the cells may have changed, which makes views
    // look at them again once flags() answers differently.
    if (m_rowCount > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1), {});
}

// The model, the dataset, the column and the field must all allow it. Both flags() and setData()
// ask here, so what a view offers and what is accepted follow one rule.
bool DatasetModel::isColumnEditable(int column) const
{
    if (!m_editable || !m_dataset || m_dataset->isReadOnly())
        return false;
    const int field = fieldIndex(column);
    if (field < 0 || m_shown[static_cast<size_t>(column)].readOnly)
        return false;
    const FieldDef& def = m_dataset->field(field);
    return !def.readOnly && !def.calculated;
}

void DatasetModel::setSortColumn(int column)
{
    // A number outside the table means no mark: with 4 columns, 4 becomes -1.
    if (column < -1 || column >= columnCount())
        column = -1;
    if (column == m_sortColumn)
        return;
    m_sortColumn = column;
    if (columnCount() > 0) {
        // The old and the new column both change their look, so the whole range is announced
        // instead of two separate columns.
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (m_rowCount > 0)
            emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
    }
    emit sortColumnChanged(column);
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataset || !m_dataset->isActive())
        return {};
    const int row = index.row();
    const int field = fieldIndex(index.column());
    // Checked against the dataset's own count, since m_rowCount is just the number last announced
    // to the views.
    if (field < 0 || row >= m_dataset->rowCount())
        return {};
    try {
        switch (role) {
        case Qt::DisplayRole:
            return m_dataset->displayText(row, field);
        case Qt::EditRole: {
            // Cells of the row being edited come from value(), the call setData() compares
            // against; other rows are read by number.
            const bool editedRow = m_dataset->isEditing() && row == m_dataset->currentRow();
            const QVariant value = editedRow ? m_dataset->value(field) : m_dataset->valueAt(row, field);
            // The editor gets an empty text for null. If it comes back untouched, sameValue()
            // treats the two as equal and no edit starts.
            return value.isNull() ? QVariant(QString()) : value;
        }
        default:
            break;
        }
    } catch (const std::exception& failure) {
        // Painting never raises: a view asks for cells from its paint event.
        tellReadFailure(failure);
        return {};
    }
    switch (role) {
    case Qt::TextAlignmentRole:
        return static_cast<int>(cellAlignment(index.column()));
    default:
        return {};
    }
}

// Returns true for a value that was set or is unchanged, false for a refusal or a failure. It
// emits no dataChanged itself: that comes from onRowChanged() when the dataset reports the row.
bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !isColumnEditable(index.column()) || !m_dataset ||
        !m_dataset->isActive())
        return false;
    Dataset& ds = *m_dataset;
    const int field = fieldIndex(index.column());
    try {
        // The cursor moves even if the value then proves unchanged, because value() and setValue()
        // take no row and work on the current one.
        if (index.row() != ds.currentRow()) {
            ds.moveTo(index.row());
            if (ds.isEditing())
                return false;  // the row being edited could not be saved
        }
        if (!ds.isEditing()) {
            // Opening an editor and leaving it unchanged does not start an edit.
            if (sameValue(ds.value(field), value))
                return true;
            ds.edit();
            if (!ds.isEditing())
                return false;  // refused by the dataset's before-edit check
        }
        // In an edit that was already running the value arrives here without the comparison above.
        ds.setValue(field, value);
        return true;
    } catch (const std::exception& failure) {
        ShowFailure(failure);
        return false;
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        if (role == Qt::DisplayRole)
            return columnTitle(section);
        if (role == Qt::TextAlignmentRole) {
            const Qt::Alignment alignment = m_shown[static_cast<size_t>(section)].titleAlignment;
            // An invalid variant leaves the choice to the view.
            return alignment ? QVariant(static_cast<int>(alignment)) : QVariant();
        }
        return {};
    }
    // The row titles show where the cursor is, and whether its row is being changed.
    if (role != Qt::DisplayRole)
        return {};
    if (!m_dataset || section != m_markedRow)
        return QString();
    // The state is read at each call, so onStateChanged() only needs to have the title repainted.
    switch (m_dataset->state()) {
    case DatasetState::Edit:
        return QStringLiteral("I");
    case DatasetState::Insert:
        return QStringLiteral("*");
    default:
        return QStringLiteral("\u25B6");
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (isColumnEditable(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// data() may fail for many cells in one repaint, so after the first message the flag silences the
// rest until resetFromDataset() clears it.
void DatasetModel::tellReadFailure(const std::exception& failure) const
{
    if (m_readFailureTold)
        return;
    m_readFailureTold = true;
    QString message = QString::fromUtf8(failure.what());
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&failure))
        message = dbError->message();
    else if (const auto* datasetError = dynamic_cast<const DatasetError*>(&failure))
        message = datasetError->message();
    if (!QCoreApplication::instance()) {
        ShowError(message);
        return;
    }
    // Queued, so the box opens from the event loop and not inside the paint event. The text is
    // captured by value because the exception is gone by then, and with the model as context the
    // call is dropped if the model is destroyed first.
    QMetaObject::invokeMethod(
        const_cast<DatasetModel*>(this), [message] { ShowError(message); }, Qt::QueuedConnection);
}

void DatasetModel::resetFromDataset()
{
    m_readFailureTold = false;
    beginResetModel();
    // Automatic columns are rebuilt from the open dataset and vanish while it is closed; columns
    // set by the caller stay.
    if (m_autoColumns) {
        m_shown.clear();
        if (m_dataset && m_dataset->isActive())
            for (int f = 0; f < m_dataset->fieldCount(); ++f)
                m_shown.push_back(GridColumn{m_dataset->field(f).name});
        if (m_sortColumn >= static_cast<int>(m_shown.size()))
            m_sortColumn = -1;
    }
    // Needed for the caller's columns too, whose fields may sit at other positions after a new
    // open.
    resolveFields();
    const bool active = m_dataset && m_dataset->isActive();
    m_rowCount = active ? m_dataset->rowCount() : 0;
    m_markedRow = active ? m_dataset->currentRow() : -1;
    endResetModel();
}

void DatasetModel::resolveFields()
{
    // Entries left at -1 make data() return nothing and isColumnEditable() return false.
    m_fieldIndex.assign(m_shown.size(), -1);
    if (!m_dataset)
        return;
    for (size_t c = 0; c < m_shown.size(); ++c)
        m_fieldIndex[c] = m_dataset->fieldIndex(m_shown[c].field);
}

void DatasetModel::onRowInserted(int row)
{
    // A row equal to m_rowCount is an append. Beyond that the count no longer matches the dataset,
    // and a reset takes it over anew.
    if (row < 0 || row > m_rowCount)
        return resetFromDataset();
    beginInsertRows({}, row, row);
    ++m_rowCount;
    endInsertRows();
    // The old number may now name a shifted row, so it is forgotten and the dataset is asked where
    // the cursor is.
    m_markedRow = -1;
    markRow(m_dataset ? m_dataset->currentRow() : -1);
}

void DatasetModel::onRowsArrived(int first, int last)
{
    // A block has to start exactly where the known rows end: with 100 rows, 100 to 149 is taken
    // and makes 150, while 120 to 149 leads to a reset.
    if (first != m_rowCount || last < first)
        return resetFromDataset();
    beginInsertRows({}, first, last);
    m_rowCount = last + 1;
    endInsertRows();
}

void DatasetModel::onRowRemoved(int row)
{
    if (row < 0 || row >= m_rowCount)
        return resetFromDataset();
    beginRemoveRows({}, row, row);
    --m_rowCount;
    endRemoveRows();
    // As after an insert, the rows behind the removed one have changed their numbers.
    m_markedRow = -1;
    markRow(m_dataset ? m_dataset->currentRow() : -1);
}

void DatasetModel::onRowChanged(int row)
{
    if (row >= 0 && row < m_rowCount && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DatasetModel::onCurrentChanged(int row)
{
    markRow(row);
}

void DatasetModel::onStateChanged()
{
    if (m_markedRow >= 0 && m_markedRow < m_rowCount)
        emit headerDataChanged(Qt::Vertical, m_markedRow, m_markedRow);
}

void DatasetModel::markRow(int row)
{
    const int previous = m_markedRow;
    // Set before the signals, since a view may call headerData() while handling them. If row
    // equals previous, the first signal alone refreshes it.
    m_markedRow = row;
    if (previous >= 0 && previous < m_rowCount)
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (row >= 0 && row < m_rowCount && row != previous)
        emit headerDataChanged(Qt::Vertical, row, row);
}

Qt::Alignment DatasetModel::cellAlignment(int column) const
{
    const Qt::Alignment alignment = m_shown[static_cast<size_t>(column)].alignment;
    // A horizontal part in the column's setting wins, with vertical centring added if it names
    // none. Without a horizontal part the field type decides.
    if (alignment & Qt::AlignHorizontal_Mask)
        return alignment | ((alignment & Qt::AlignVertical_Mask) ? Qt::Alignment() : Qt::AlignVCenter);
    const int field = fieldIndex(column);
    const bool numeric = m_dataset && field >= 0 && isNumeric(m_dataset->field(field).type);
    return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace olvex
