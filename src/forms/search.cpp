/*
 * Provides the grid helpers the list windows share for titles, alignment and sorting, and a dialog
 * that moves a dataset's cursor while a phrase is typed. SearchDataOfColumn turns a grid column
 * into the title and field that the dialog works with. Each change of the text runs phraseChanged,
 * which locates the row at once, so closing the dialog has nothing left to apply and its result
 * does not matter.
 */
#include "search.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/dataset/datasetmodel.h"
#include "forms/dbgrid.h"
#include "forms/modal.h"

namespace olvex {

TrSearchData SearchDataOfColumn(const DbGrid* grid, int column)
{
    // An empty result has no field name, and phraseChanged then searches nothing.
    if (!grid || column < 0 || column >= grid->gridModel()->columnCount())
        return {};
    return {grid->gridModel()->columnTitle(column), grid->gridModel()->fieldName(column)};
}

void GridCenterTitles(DbGrid* grid)
{
    if (grid)
        grid->gridModel()->setTitleAlignment(Qt::AlignCenter);
}

void GridCenterColumns(DbGrid* grid, const QStringList& fieldNames)
{
    if (!grid || fieldNames.isEmpty())
        return;
    DatasetModel* model = grid->gridModel();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!fieldNames.contains(model->fieldName(c), Qt::CaseInsensitive))
            continue;
        // The whole column description is copied and written back with a new alignment, so its
        // other settings survive.
        GridColumn spec = model->column(c);
        spec.alignment = Qt::AlignCenter;
        model->setColumn(c, spec);
    }
}

void GridMarkSortColumn(DbGrid* grid, int column)
{
    if (grid)
        grid->markSortColumn(column);
}

bool GridSortByColumn(DbGrid* grid, int column)
{
    return grid && grid->sortByColumn(column);
}

TrSearchData GridSortAndSearchBy(DbGrid* grid, int column)
{
    GridSortByColumn(grid, column);
    // The search data is returned even when the sort was refused, for example during an edit.
    return SearchDataOfColumn(grid, column);
}

TSearchDLG::TSearchDLG(QWidget* owner, Dataset* dataset, const TrSearchData& column)
    : QDialog(owner), m_dataset(dataset), m_column(column)
{
    setObjectName(QStringLiteral("TSearchDLG"));
    setWindowTitle(QStringLiteral("Wyszykiwanie ..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Fraza:"), this);
    edtFraza = new QLineEdit(this);
    edtFraza->setObjectName(QStringLiteral("edtFraza"));
    edtFraza->setToolTip(QStringLiteral("Wpisz szukaną frazę"));
    edtFraza->setMinimumWidth(260);
    Label1->setBuddy(edtFraza);
    btnClear = new QToolButton(this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setToolTip(QStringLiteral("Wyczyść pole poszukiwanej frazy"));
    btnClear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    // Clicking the button leaves the keyboard focus in the phrase box.
    btnClear->setFocusPolicy(Qt::NoFocus);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setToolTip(QStringLiteral("Zakończ szukanie podanej frazy"));
    // Keeps the button from becoming the dialog's default by itself; eventFilter handles Enter in
    // the phrase box.
    btnOK->setAutoDefault(false);

    auto* phraseRow = new QHBoxLayout;
    phraseRow->addWidget(edtFraza, 1);
    phraseRow->addWidget(btnClear);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(phraseRow);
    layout->addSpacing(6);
    layout->addLayout(bottom);
    // The dialog is held at its layout's size hint, so the minimum width set in showEvent is what
    // widens it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(edtFraza, &QLineEdit::textChanged, this, &TSearchDLG::phraseChanged);
    connect(btnClear, &QToolButton::clicked, this, [this] {
        // Clearing emits textChanged, so phraseChanged also runs for the empty phrase.
        edtFraza->clear();
        edtFraza->setFocus();
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    edtFraza->installEventFilter(this);
}

void TSearchDLG::showEvent(QShowEvent* event)
{
    setWindowTitle(QStringLiteral("Wyszukiwanie po kolumnie ") + m_column.Caption);
    Label1->setText(m_column.Caption + QStringLiteral(":"));
    // Wide enough for its whole title beside the title bar's buttons.
    const int titleWidth = fontMetrics().horizontalAdvance(windowTitle()) + 120;
    // The button and both side margins already take part of the width. With a title of 200 pixels,
    // a button of 24 and margins of 9, 320 - 24 - 18 gives 278; a title of 100 gives 178, and 260
    // is used instead.
    edtFraza->setMinimumWidth(std::max(260, titleWidth - btnClear->sizeHint().width() - 2 * layout()->contentsMargins().left()));
    QDialog::showEvent(event);
    edtFraza->setFocus();
}

bool TSearchDLG::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtFraza && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Esc accepts as well, instead of the rejection QDialog would make of it. Returning true
        // stops the key here, so that neither the box nor the dialog handles it a second time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSearchDLG::phraseChanged(const QString& phrase)
{
    // The dataset pointer turns null if the dataset is destroyed while the dialog is open.
    if (!m_dataset || !m_dataset->isActive() || m_column.FieldName.isEmpty())
        return;
    // A row being edited is not left by a search.
    if (m_dataset->isEditing())
        return;
    // This runs as a slot, and an exception must not pass through Qt's signal and event code, so a
    // failure is shown here.
    try {
        m_dataset->locate(m_column.FieldName, phrase, LocateOptions{true, true});
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
}

void ShowSearchDialog(QWidget* owner, Dataset* dataset, const TrSearchData& column)
{
    TSearchDLG dialog(owner, dataset, column);
    // Run through ExecModal rather than exec, so that an installed modal handler can take the
    // dialog over.
    ExecModal(dialog);
}

}  // namespace olvex
