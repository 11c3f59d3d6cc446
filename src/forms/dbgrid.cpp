#include "dbgrid.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>

#include "core/msg/messages.h"
#include "forms/fieldlink.h"

namespace olvex {

namespace {

// The grid's model: the dataset model plus the look of the sort column marking.
class MarkedModel : public DatasetModel {
public:
    using DatasetModel::DatasetModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::BackgroundRole && sortColumn() >= 0 && index.isValid()) {
            const QPalette palette = QApplication::palette();
            return index.column() == sortColumn() ? palette.brush(QPalette::HighlightedText)
                                                  : palette.brush(QPalette::ToolTipBase);
        }
        return DatasetModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // With nothing marked sortColumn() is -1, and a section of -1 would match it without the
        // last test.
        if (role == Qt::FontRole && orientation == Qt::Horizontal && section == sortColumn() && section >= 0) {
            QFont font = QApplication::font("QHeaderView");
            font.setUnderline(true);
            return font;
        }
        return DatasetModel::headerData(section, orientation, role);
    }
};

// In-place editor: a line edit that writes into the record as the user types (so that a
// save from a tool bar takes what is in the cell). It is not limited to the field's size: a
// longer paste stays whole in the cell, and leaving the cell or saving names the column
// and the limit until it is shortened.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(DatasetModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setValidator(new Win1250Validator(editor));
        Q_UNUSED(index);
        connect(editor, &QLineEdit::textEdited, this, [this, editor] {
            emit const_cast<CellDelegate*>(this)->commitData(editor);
        });
        watchSaves(editor);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        const FieldDef* def = fieldOf(index);
        const QVariant value = index.data(Qt::EditRole);
        const QString text = def ? FieldEditText(*def, value) : value.toString();
        if (line->text() == text)
            return;
        // While the user types, the record takes each keystroke: a text that already
        // means the record's value ("12," for 12) stays as typed, or the comma would go.
        QVariant typed;
        if (def && line->hasFocus() && FieldValueFromText(*def, line->text(), &typed) &&
            typed.isNull() == value.isNull() && (typed.isNull() || typed == value))
            return;
        line->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        QVariant value = text;
        const FieldDef* def = fieldOf(index);
        if (def && !FieldValueFromText(*def, text, &value))
            return;  // not (yet) a value of the field: told when the cell is left or saved
        model->setData(index, value, Qt::EditRole);
    }

protected:
    // Leaving a cell whose text is not a value of its field (letters in a number) is
    // refused with a message naming the field; the text and the focus stay in the cell.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* editor = qobject_cast<QLineEdit*>(watched);
        if (editor && leavesCell(event) && refuses(editor))
            return true;
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    static bool leavesCell(QEvent* event)
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter ||
                   key == Qt::Key_Up || key == Qt::Key_Down;
        }
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        }
        return false;
    }

    // Whether the editor's text is refused (the user told, the focus back in the cell).
    bool refuses(QLineEdit* editor) const
    {
        const QModelIndex index = editorIndex(editor);
        const FieldDef* def = index.isValid() ? fieldOf(index) : nullptr;
        QVariant value;
        QString why;
        if (!def || FieldValueFromText(*def, editor->text(), &value, &why))
            return false;
        ShowError(why);
        editor->setFocus(Qt::OtherFocusReason);
        editor->selectAll();
        return true;
    }

    QModelIndex editorIndex(QWidget* editor) const
    {
        auto* view = qobject_cast<QAbstractItemView*>(editor->parentWidget() ? editor->parentWidget()->parentWidget()
                                                                             : nullptr);
        return view ? view->indexAt(editor->geometry().center()) : QModelIndex();
    }

public:
    // A save while a cell holds a text that is not a value of its field is refused.
    void watchSaves(QLineEdit* editor) const
    {
        Dataset* dataset = m_model->dataset();
        if (!dataset)
            return;
        const QPointer<QLineEdit> open(editor);
        const auto connection = connect(dataset, &Dataset::updatingRecord, editor, [this, open](bool* refused) {
            if (open && open->isVisible() && refuses(open))
                *refused = true;
        });
        Q_UNUSED(connection);
    }

private:
    // Null when the column has no field or no dataset is set, so callers test the result.
    const FieldDef* fieldOf(const QModelIndex& index) const
    {
        const int field = m_model->fieldIndex(index.column());
        return field >= 0 && m_model->dataset() ? &m_model->dataset()->field(field) : nullptr;
    }

    DatasetModel* m_model;
};

}  // namespace

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), m_model(new MarkedModel(this))
{
    setModel(m_model);
    setItemDelegate(new CellDelegate(m_model, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setWordWrap(false);

    QHeaderView* titles = horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    connect(titles, &QHeaderView::sectionClicked, this, &DbGrid::onTitleClicked);

    // Row titles only show the cursor; rows are of one height so that long lists stay quick.
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("WW")));
    rows->setDefaultAlignment(Qt::AlignCenter);

    // The selection stays visible when the grid loses the focus.
    QPalette look = palette();
    look.setColor(QPalette::Inactive, QPalette::Highlight, look.color(QPalette::Active, QPalette::Highlight));
    look.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  look.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(look);

    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DbGrid::captureColumnLayout);
    // setModel has already connected the view's own reset, and Qt calls slots in the order of
    // connection, so the layout is applied after the view has rebuilt itself. The sync comes last
    // because it picks a column by the hidden flags.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnLayout();
        syncFromDataset();
    });
    // Watches the whole application, because the old and the new widget are both needed to tell
    // leaving the grid from stepping into one of its cell editors.
    connect(qApp, &QApplication::focusChanged, this, &DbGrid::onFocusChanged);
}

void DbGrid::setDataset(Dataset* dataset, std::vector<GridColumn> columns)
{
    for (const auto& connection : m_datasetConnections)
        disconnect(connection);
    m_datasetConnections.clear();
    m_dataset = dataset;
    // A change begun by the former dataset can no longer be counted down, as its handlers are
    // gone.
    m_structuralChange = 0;
    m_capturedWidths.clear();
    m_capturedHidden.clear();
    m_model->setColumns(std::move(columns));

    // The model follows the dataset's row changes in its own handlers; the grid's handlers
    // around them keep the view's own adjustment of its current row from moving the cursor.
    if (dataset) {
        auto before = [this] { ++m_structuralChange; };
        for (auto signal : {&Dataset::rowInserted, &Dataset::rowRemoved})
            m_datasetConnections.push_back(connect(dataset, signal, this, before));
        m_datasetConnections.push_back(connect(dataset, &Dataset::opened, this, before));
        m_datasetConnections.push_back(connect(dataset, &Dataset::closed, this, before));
    }
    // This call must stay between the two groups of handlers. On rowInserted the first raises the
    // counter from 0 to 1, the model then adds the row and the view may shift its current index,
    // which currentChanged ignores, and the last lowers the counter to 0 and syncs.
    m_model->setDataset(dataset);
    if (dataset) {
        auto after = [this] {
            // Held at 0 or above: from -1 the next change would raise the counter just to 0 and
            // run unguarded.
            m_structuralChange = qMax(0, m_structuralChange - 1);
            syncFromDataset();
        };
        for (auto signal : {&Dataset::rowInserted, &Dataset::rowRemoved})
            m_datasetConnections.push_back(connect(dataset, signal, this, after));
        m_datasetConnections.push_back(connect(dataset, &Dataset::opened, this, after));
        m_datasetConnections.push_back(connect(dataset, &Dataset::closed, this, after));
        m_datasetConnections.push_back(connect(dataset, &Dataset::currentChanged, this, &DbGrid::syncFromDataset));
    }
    applyColumnLayout();
    syncFromDataset();
}

void DbGrid::setColumns(std::vector<GridColumn> columns)
{
    m_capturedWidths.clear();
    m_capturedHidden.clear();
    m_model->setColumns(std::move(columns));
}

void DbGrid::setRowSelect(bool rows)
{
    setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    syncFromDataset();
}

void DbGrid::setEditable(bool editable)
{
    m_model->setEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                             : QAbstractItemView::NoEditTriggers);
}

void DbGrid::markSortColumn(int column)
{
    m_model->setSortColumn(column);
}

bool DbGrid::sortByColumn(int column)
{
    if (!m_dataset || (m_dataset->state() != DatasetState::Browse && m_dataset->isActive()) || column < 0 ||
        column >= m_model->columnCount())
        return false;
    const auto& keys = m_dataset->sort();
    const bool descending = !keys.empty() && keys.front().descending;
    markSortColumn(column);
    m_dataset->setSort({SortKey{m_model->fieldName(column), descending}});
    return true;
}

// The dataset's first sort key, compared without case, decides whether the direction flips, not
// the marked column. From A ascending, a click on B gives B ascending and a second click B
// descending.
bool DbGrid::titleClick(int column)
{
    if (!m_dataset || m_dataset->state() != DatasetState::Browse || column < 0 || column >= m_model->columnCount())
        return false;
    const QString field = m_model->fieldName(column);
    const auto& keys = m_dataset->sort();
    bool descending = !keys.empty() && keys.front().descending;
    if (!keys.empty() && keys.front().field.compare(field, Qt::CaseInsensitive) == 0)
        descending = !descending;
    markSortColumn(column);
    m_dataset->setSort({SortKey{field, descending}});
    return true;
}

void DbGrid::onTitleClicked(int column)
{
    if (m_sortOnTitleClick)
        titleClick(column);
    // Sent after the sort, so a receiver finds the new order, and also when titleClick did
    // nothing.
    emit titleClicked(column);
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || m_structuralChange > 0 || !current.isValid() || !m_dataset || !m_dataset->isActive())
        return;
    // Going to another cell of the same row leaves the row's edit open.
    if (current.row() == m_dataset->currentRow())
        return;
    // The view already stands on the new row; if the old one could not be left, the sync takes the
    // view back to it.
    if (!moveDatasetTo(current.row()))
        syncFromDataset();
}

bool DbGrid::moveDatasetTo(int row)
{
    // Leaving a row being edited saves it, or drops it when nothing was changed in it.
    try {
        m_dataset->moveTo(row);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
    // The state tells whether the row was left: after a failed save that leaves the dataset
    // editing, the result is false.
    return !m_dataset->isEditing();
}

// Moves the view to the dataset's row, keeping the column unless it is hidden or there is no
// current cell. During a row change the model may not match the dataset yet, so nothing is done;
// the handler that ends the change calls this again.
void DbGrid::syncFromDataset()
{
    if (!m_dataset || !m_dataset->isActive() || m_structuralChange > 0)
        return;
    const int row = m_dataset->currentRow();
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() == row)
        return;
    const int column = current.isValid() && !isColumnHidden(current.column()) ? current.column() : firstVisibleColumn();
    if (column < 0)
        return;
    // currentChanged runs inside setCurrentIndex, so the flag has to be up before that call.
    m_syncing = true;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (rowSelect())
        flags |= QItemSelectionModel::Rows;
    const QModelIndex target = m_model->index(row, column);
    selectionModel()->setCurrentIndex(target, flags);
    scrollTo(target);
    m_syncing = false;
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    // With a cell editor open, Esc goes to the delegate and reaches the row through closeEditor.
    // Here it covers a row being edited with no editor open.
    if (m_dataset && m_dataset->isActive() && state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Escape && m_dataset->isEditing()) {
            try {
                m_dataset->cancel();
            } catch (const std::exception& failure) {
                ShowFailure(failure);
            }
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier) && isEditable()) {
            // Accepted before the question, so the key goes no further whatever the answer is.
            event->accept();
            try {
                if (m_dataset->state() == DatasetState::Insert)
                    m_dataset->cancel();  // a row not yet saved goes without a question
                else if (!m_dataset->isEmpty() && AskYesNo(QStringLiteral("Delete record?")))
                    m_dataset->remove();
            } catch (const std::exception& failure) {
                ShowFailure(failure);
            }
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The editor is closed first, because the cancel below can take away the row it stands on.
    QTableView::closeEditor(editor, hint);
    // Esc in a cell drops the changes of the row (they were written while typing).
    if (hint == QAbstractItemDelegate::RevertModelCache && m_dataset && m_dataset->isEditing()) {
        try {
            m_dataset->cancel();
        } catch (const std::exception& failure) {
            ShowFailure(failure);
        }
    }
}

void DbGrid::onFocusChanged(QWidget* old, QWidget* now)
{
    // One of the two is null when the focus goes to or comes from another program; a new row then
    // stays.
    if (!old || !now || !m_dataset || !isEditable())
        return;
    // A cell editor is a descendant of the grid, so it counts as inside.
    const bool wasInside = old == this || isAncestorOf(old);
    const bool isInside = now == this || isAncestorOf(now);
    if (wasInside && !isInside && m_dataset->state() == DatasetState::Insert && !m_dataset->isModified()) {
        try {
            m_dataset->cancel();
        } catch (const std::exception& failure) {
            ShowFailure(failure);
        }
    }
}

void DbGrid::captureColumnLayout()
{
    // A re-read or a re-sort resets the view; widths the user dragged are kept.
    const int columns = horizontalHeader()->count();
    // With no columns the last capture stays, so it outlives a reset that passes through an empty
    // model.
    if (columns == 0)
        return;
    m_capturedWidths.resize(static_cast<size_t>(columns));
    m_capturedHidden.resize(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        m_capturedWidths[static_cast<size_t>(c)] = columnWidth(c);
        m_capturedHidden[static_cast<size_t>(c)] = isColumnHidden(c);
    }
}

void DbGrid::applyColumnLayout()
{
    const int columns = m_model->columnCount();
    const bool captured = static_cast<int>(m_capturedWidths.size()) == columns;
    for (int c = 0; c < columns; ++c) {
        const GridColumn& spec = m_model->column(c);
        if (captured) {
            setColumnWidth(c, m_capturedWidths[static_cast<size_t>(c)]);
            setColumnHidden(c, m_capturedHidden[static_cast<size_t>(c)]);
        } else {
            if (spec.width > 0)
                setColumnWidth(c, std::max(spec.width, leastWidth(c)));
            setColumnHidden(c, !spec.visible);
        }
    }
}

int DbGrid::leastWidth(int column) const
{
    // The whole title, and a whole date or stamp, never cut to "…".
    int least = horizontalHeader()->sectionSizeHint(column);
    const int field = m_model->fieldIndex(column);
    if (m_dataset && field >= 0) {
        const FieldType type = m_dataset->field(field).type;
        const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
        if (type == FieldType::Date)
            least = std::max(least, fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + margins);
        else if (type == FieldType::DateTime)
            least = std::max(least, fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + margins);
    }
    return least;
}

int DbGrid::firstVisibleColumn() const
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c))
            return c;
    // No column to stand on; syncFromDataset then leaves the view as it is.
    return -1;
}

}  // namespace olvex
