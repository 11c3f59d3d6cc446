/*
 * Hosts a list window as the body of a modal dialog and, in a picker, turns the list's current
 * record into the caller's answer. The list is prepared when the dialog is shown, so whatever
 * shapes its first read (the active filter, the start record) is set before that. Buttons, double
 * click and Enter end in the virtual done(), where the list can still refuse to close. RunPicker
 * reads the chosen row after the modal run, while the picker and its dataset binding still exist.
 */
#include "pickers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/dbgrid.h"
#include "forms/modal.h"

namespace olvex {

// ---------------------------------------------------------------------------------------
// TbcDictDialog

TbcDictDialog::TbcDictDialog(TbcDictList* list, QWidget* owner) : QDialog(owner), m_list(list)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setObjectName(list->objectName());
    setWindowTitle(list->windowTitle());
    // Reparenting drops the list's own window flags, so it becomes a plain child that the layout
    // can place, and it ties the list's life to the dialog.
    list->setParent(this);
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("mmDialog"));
    menuBar->addMenu(list->ChildMenu());
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    m_bottomLayout = new QHBoxLayout(pnlBottom);
    m_bottomLayout->setContentsMargins(8, 6, 8, 8);
    m_bottomLayout->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(list, 1);
    layout->addWidget(pnlBottom);
    // Each side is raised separately to the minimum: a list of 400 x 500 gives a dialog of 520 x
    // 500.
    resize(list->size().expandedTo(QSize(520, 360)));
}

QPushButton* TbcDictDialog::AddButton(const QString& name, const QString& caption, const QString& hint, int result)
{
    auto* button = new QPushButton(caption, pnlBottom);
    button->setObjectName(name);
    button->setToolTip(hint);
    // Buttons in a QDialog are auto-default at first; left so, Enter pressed in the grid could
    // click one of them.
    button->setAutoDefault(false);
    m_bottomLayout->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

// Prepare() does nothing when its steps have already run, so showing the dialog again does not
// repeat the first read.
void TbcDictDialog::showEvent(QShowEvent* event)
{
    // The caption may have been set by the list after the dialog was made.
    setWindowTitle(m_list->windowTitle());
    QDialog::showEvent(event);
    m_list->Prepare();
}

// Holds for cancelling too: when the list says no, neither the result is set nor the dialog
// hidden, and the modal run goes on.
void TbcDictDialog::done(int result)
{
    if (!m_list->CanClose())
        return;
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------
// TbcPicker

TbcPicker::TbcPicker(TbcDictList* list, QWidget* owner) : TbcDictDialog(list, owner)
{
    btnWybierz = AddButton(QStringLiteral("btnWybierz"), QStringLiteral("&Wybierz"), QStringLiteral("Wybierz element"),
                           QDialog::Accepted);
    btnZrezygnuj = AddButton(QStringLiteral("btnZrezygnuj"), QStringLiteral("&Zrezygnuj"),
                             QStringLiteral("Zrezygnuj z wyboru"), QDialog::Rejected);
    list->ActiveFilter = afActive;
    // Takes the place of the list's default double click, which would open the record for
    // changing. Without a current record nothing is chosen.
    list->grdMainDblClick = [this] {
        Dataset* ds = DataSet();
        if (!ds || !ds->isActive() || ds->isEmpty())
            return;
        if (CloseOnAnyDoubleClick || ds->state() == DatasetState::Browse)
            done(QDialog::Accepted);
    };
    list->grdMain->installEventFilter(this);
}

bool TbcPicker::eventFilter(QObject* watched, QEvent* event)
{
    DbGrid* grid = List()->grdMain;
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        Dataset* ds = DataSet();
        // (A cell being edited gets its keys itself: they never reach the grid.)
        if (enter && key->modifiers() == Qt::NoModifier && ds && ds->isActive() && !ds->isEmpty() &&
            ds->state() == DatasetState::Browse) {
            done(QDialog::Accepted);
            // The key counts as handled even if done() was refused, so the grid does not act on it
            // as well.
            return true;
        }
    }
    return TbcDictDialog::eventFilter(watched, event);
}

// Has to come before the dialog is shown to affect the opening position; a list of another kind
// ignores the id.
void TbcPicker::SetStartId(int id)
{
    if (auto* t2 = qobject_cast<TbcDictT2*>(List()))
        t2->StartId = id;
}

// Kept gives shown and allowed, Disabled shown but not allowed, Hidden neither.
void TbcPicker::SetActiveToggle(TActiveToggle toggle)
{
    List()->actUstawAktywny->setVisible(toggle != TActiveToggle::Hidden);
    List()->SetActiveToggleAllowed(toggle == TActiveToggle::Kept);
}

// Copies the values out, so the map stays usable after the picker and its list are destroyed.
QVariantMap TbcPicker::Chosen() const
{
    QVariantMap row;
    Dataset* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return row;
    for (int f = 0; f < ds->fieldCount(); ++f)
        row.insert(ds->field(f).name, ds->value(f));
    return row;
}

// Takes ownership at once, so each way out, an exception included, destroys the picker; it must
// therefore come from new. Accepting on an empty list gives an empty map, which is returned as
// null just like a cancel.
QVariant RunPicker(TbcPicker* picker, int startId)
{
    std::unique_ptr<TbcPicker> owned(picker);
    if (startId != 0)
        picker->SetStartId(startId);
    if (ExecModal(*picker) != QDialog::Accepted)
        return {};
    const QVariantMap chosen = picker->Chosen();
    return chosen.isEmpty() ? QVariant() : QVariant(chosen);
}

}  // namespace olvex
