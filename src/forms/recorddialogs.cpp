/*
 * Builds entry forms from tables of boxes, fields and links, ties them to one dataset and saves or
 * drops the row when the form closes. Boxes are declared first, since fields and links find their
 * place by box name; BindToDataSet comes after the fields, because it walks those declared so far.
 * The same record of declared fields later serves the view-only look, the filling of combos and
 * the search for a refused field. Closing goes through done(), which posts on Accepted and keeps
 * the form open when the post fails; otherwise a pending edit is cancelled.
 */
#include "recorddialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QToolButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QEvent>
#include <QVBoxLayout>
#include <functional>

#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/dbcheckbox.h"
#include "forms/dbcomboedit.h"
#include "forms/dbdateedit.h"
#include "forms/dbdatetimeedit.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/dbnumedit.h"
#include "forms/dbradiogroup.h"
#include "forms/dbspinedit.h"
#include "forms/rowhistory.h"

namespace olvex {

void SetReadOnlyLook(QWidget* control)
{
    control->setProperty("olvexOwnLook", true);  // not the plain read-only look of FieldLink
    // A data-aware control is switched through its own interface, other widgets through a Qt
    // property named readOnly. A widget with neither changes its colours but stays as editable as
    // it was.
    if (auto* aware = dynamic_cast<DataAware*>(control))
        aware->setReadOnly(true);
    else if (control->metaObject()->indexOfProperty("readOnly") >= 0)
        control->setProperty("readOnly", true);
    // Starts from the control's present palette and replaces two roles, so the remaining colours
    // stay as they were.
    QPalette look = control->palette();
    look.setColor(QPalette::Base, look.color(QPalette::ToolTipBase));
    look.setColor(QPalette::Text, look.color(QPalette::ToolTipText));
    control->setPalette(look);
    control->setAutoFillBackground(true);
}

namespace {

// Runs a step each time the watched widget is shown.
class TShowWatch : public QObject {
public:
    // The parent owns the watch, but watching begins only when the caller installs it as an event
    // filter on a widget.
    TShowWatch(QObject* parent, std::function<void()> shown) : QObject(parent), m_shown(std::move(shown)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_shown();
        // The step runs before the widget handles its own Show event, and the event is passed on,
        // so showing goes ahead as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_shown;
};

}  // namespace

// Leaves pnlClient empty and without a layout: the declarations fill it later. No dataset is known
// yet, so what depends on one waits for the show.
TbcRecordDialog::TbcRecordDialog(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    btnZapisz = new QPushButton(QStringLiteral("&Zapisz"), pnlBottom);
    btnZapisz->setObjectName(QStringLiteral("btnZapisz"));
    // With auto-default off on the three buttons, Enter pressed in a field does not save, cancel
    // or open the history by itself.
    btnZapisz->setAutoDefault(false);
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), pnlBottom);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    btnAnuluj->setAutoDefault(false);
    btnHistoriaZmian = new QPushButton(QString::fromUtf8(kRowHistoryCaption), pnlBottom);
    btnHistoriaZmian->setObjectName(QStringLiteral("btnHistoriaZmian"));
    btnHistoriaZmian->setToolTip(QString::fromUtf8(kRowHistoryHint));
    btnHistoriaZmian->setAutoDefault(false);
    btnHistoriaZmian->hide();
    m_bottomLayout = new QHBoxLayout(pnlBottom);
    m_bottomLayout->setContentsMargins(8, 6, 8, 8);
    m_bottomLayout->addWidget(btnHistoriaZmian);
    m_bottomLayout->addStretch(1);
    m_bottomLayout->addWidget(btnZapisz);
    m_bottomLayout->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlClient, 1);
    layout->addWidget(pnlBottom);
    connect(btnZapisz, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    // The dataset is looked up at the click, not captured here, so a dialog bound after its
    // construction shows the history of the right row.
    connect(btnHistoriaZmian, &QPushButton::clicked, this, [this] { RunGuarded([this] { ShowRowHistory(this, m_dataset); }); });
    // Whether the entry has a history to show is known when the window shows (a new entry has none).
    // The texts of the Combo fields are read then too.
    auto* whenShown = new TShowWatch(this, [this] {
        btnHistoriaZmian->setVisible(CanShowRowHistory(m_dataset));
        for (const Declared& f : m_fields)
            if (f.names)
                FillNames(f);
    });
    // The filter is the dialog's child and watches the dialog itself, so both end together.
    installEventFilter(whenShown);
}

// Covers a dialog destroyed without passing through done(): an edit still pending is cancelled. An
// exception leaving a destructor would end the program, so a failure stops here.
TbcRecordDialog::~TbcRecordDialog()
{
    try {
        CancelIfEditing(m_dataset);
    } catch (const std::exception&) {
        // Nothing is left to tell the user about a dialog that is gone.
    }
}

void TbcRecordDialog::SetButtonHints()
{
    btnZapisz->setToolTip(QStringLiteral("Zapisz zmiany i zamknij formularz"));
    btnAnuluj->setToolTip(QStringLiteral("Zamknij formularz bez zapisu zmian"));
}

// Reaches the fields and links declared so far, so it belongs after AddFields and AddLinks; what
// is added later stays editable. The remaining button still rejects, so closing the form posts
// nothing.
void TbcRecordDialog::SetViewOnly()
{
    btnZapisz->hide();
    btnAnuluj->setText(QStringLiteral("Zamknij"));
    btnAnuluj->setToolTip(QStringLiteral("Zamknij formularz"));
    for (const Declared& f : m_fields)
        SetReadOnlyLook(f.widget);
    for (TRecordLink* link : m_links)
        link->setEnabled(false);
}

// Fields have to be declared before this call, as AddFields does not bind what it makes. Links may
// come later: AddLinks binds them itself once a dataset is set. The context is stored first
// because BindLookup searches it for the module's own lists.
void TbcRecordDialog::BindToDataSet(QObject* context, Dataset* dataset)
{
    m_context = context;
    m_dataset = dataset;
    // A lookup gets its list before its field is bound, so the combo already has entries to match
    // when the field's value arrives.
    for (const Declared& f : m_fields) {
        if (f.lookup)
            BindLookup(f);
        if (f.control)
            f.control->setDataField(dataset, f.field);
        else if (auto* pair = qobject_cast<DbDateTimeEdit*>(f.widget))
            pair->setDataField(dataset, f.field);
    }
    for (TRecordLink* link : m_links)
        link->Bind(dataset);
}

// Call it only for a field that has a lookup. When the list can't be found, the combo is left
// without one and the form still opens. The order text may be empty but not null, since its first
// character is read.
void TbcRecordDialog::BindLookup(const Declared& f)
{
    const TLookupList& l = *f.lookup;
    const QString query = QString::fromLatin1(l.query);
    Dataset* list = nullptr;
    if (l.source) {
        // A shared dictionary: opened once, by whichever window needs it first.
        list = l.source(query);
        if (!list)
            return;
        if (l.activeOnly)
            OpenActiveOnly(list, QString::fromLatin1(l.order));
        else
            OpenIfClosed(list);
    } else {
        // The module's own list, read again for this window.
        list = m_context ? m_context->findChild<Dataset*>(query) : nullptr;
        if (!list)
            return;
        // Closed first even if another window has read it, so that open() fetches the rows anew
        // and with the active filter already in place.
        CloseIfActive(list);
        if (l.activeOnly)
            SetActiveFilter(list, 1);
        list->open();
        if (*l.order)
            list->setSortedFields(QString::fromLatin1(l.order));
    }
    static_cast<DbLookupCombo*>(f.widget)->setLookup(list, QString::fromLatin1(l.key), QString::fromLatin1(l.text));
}

// Runs at each show and again before the combo's list drops down, because the texts may depend on
// what the row holds by then. The guard keeps a failed read from escaping into Qt's event
// handling.
void TbcRecordDialog::FillNames(const Declared& f)
{
    RunGuarded([this, &f] { static_cast<DbComboEdit*>(f.widget)->setItems(f.names(m_dataset)); });
}

// Made at the first request, so a form that never asks for it can give pnlClient a layout of its
// own.
QGridLayout* TbcRecordDialog::FieldGrid()
{
    if (!m_grid)
        m_grid = new QGridLayout(pnlClient);
    return m_grid;
}

// A null or empty name means the client panel itself. Names are compared exactly, and of two boxes
// with the same name the one declared first is found.
QWidget* TbcRecordDialog::BoxWidget(const char* name) const
{
    if (!name || !*name)
        return pnlClient;
    const QString wanted = QString::fromLatin1(name);
    for (const auto& [boxName, box] : m_boxes)
        if (boxName == wanted)
            return box;
    Q_ASSERT_X(false, "TbcRecordDialog", "a box is declared before what stands in it");
    return pnlClient;
}

// A tab control has no grid of its own, so naming it here gives null: a field has to name one of
// its tabs instead.
QGridLayout* TbcRecordDialog::BoxGrid(const char* name)
{
    QWidget* box = BoxWidget(name);
    return box == pnlClient ? FieldGrid() : qobject_cast<QGridLayout*>(box->layout());
}

QTabWidget* TbcRecordDialog::Tabs(const char* name) const
{
    return qobject_cast<QTabWidget*>(BoxWidget(name));
}

// Each box is registered as soon as it is made, so later entries of the same list can stand in it:
// a tab control "a", then a tab "b" in "a", then a group in "b". Out of order, the inner box would
// not find its holder.
void TbcRecordDialog::AddBoxes(std::initializer_list<TEntryBox> boxes)
{
    for (const TEntryBox& b : boxes) {
        const QString caption = QString::fromUtf8(b.caption);
        QWidget* box = nullptr;
        if (b.kind == TBoxKind::Tab) {
            QTabWidget* tabs = Tabs(b.in);
            Q_ASSERT_X(tabs, "TbcRecordDialog", "a tab stands in a declared tab control");
            box = new QWidget(tabs);
            // The fields stand at the top of a tab however tall the window.
            (new QGridLayout(box))->setAlignment(Qt::AlignTop);
            // A tab is placed by its order in the list; its row, column and spans are not used.
            tabs->addTab(box, caption);
        } else {
            QWidget* owner = BoxWidget(b.in);
            if (b.kind == TBoxKind::Tabs) {
                box = new QTabWidget(owner);
            } else {
                box = new QGroupBox(caption, owner);
                new QGridLayout(box);
            }
            // Here the holder has to be the client panel, a group or a tab, since the box is
            // placed by row and column in the holder's grid.
            BoxGrid(b.in)->addWidget(box, b.row, b.column, b.rowSpan, b.columnSpan);
        }
        box->setObjectName(QString::fromLatin1(b.name));
        m_boxes.emplace_back(box->objectName(), box);
    }
}

namespace {

// Returns one object through both of its bases. The two pointers may differ in address, so the
// conversion is done here, where the full type is known, and both are kept.
template <typename Control>
std::pair<QWidget*, DataAware*> make(QWidget* parent)
{
    auto* control = new Control(parent);
    return {control, control};
}

}  // namespace

// When a grid is passed, it takes the place of the box named by each field, and the widgets are
// created on the client panel; that grid is expected to lie inside it.
void TbcRecordDialog::AddFields(std::initializer_list<TEntryField> fields, QGridLayout* into)
{
    for (const TEntryField& f : fields) {
        QGridLayout* grid = into ? into : BoxGrid(f.box);
        QWidget* parent = into ? pnlClient : BoxWidget(f.box);
        std::pair<QWidget*, DataAware*> made;
        switch (f.kind) {
        case TFieldKind::Edit: made = make<DbLineEdit>(parent); break;
        case TFieldKind::Spin: made = make<DbSpinEdit>(parent); break;
        case TFieldKind::Date: made = make<DbDateEdit>(parent); break;
        case TFieldKind::Lookup: made = make<DbLookupCombo>(parent); break;
        case TFieldKind::Combo: made = make<DbComboEdit>(parent); break;
        case TFieldKind::Memo: made = make<DbMemo>(parent); break;
        case TFieldKind::Check: made = make<DbCheckBox>(parent); break;
        case TFieldKind::DateTime: made = {new DbDateTimeEdit(parent), nullptr}; break;  // binds its pair
        case TFieldKind::Number: made = make<DbNumEdit>(parent); break;
        case TFieldKind::Time: made = make<DbTimeEdit>(parent); break;
        case TFieldKind::Radio: made = make<DbRadioGroup>(parent); break;
        }
        auto [widget, control] = made;
        widget->setObjectName(QString::fromLatin1(f.name));
        const QString caption = QString::fromUtf8(f.caption);
        if (f.hint && *f.hint)
            widget->setToolTip(QString::fromUtf8(f.hint));
        if (f.displayOnly)
            SetReadOnlyLook(widget);
        if (f.kind == TFieldKind::Date && !f.ctrlEEmpties)
            static_cast<DbDateEdit*>(widget)->setCtrlEEmpties(false);
        // A check box and a radio group show the caption themselves; other kinds get a label one
        // column to the left, so a captioned field needs column 1 or higher.
        if (f.kind == TFieldKind::Check) {
            static_cast<DbCheckBox*>(widget)->setText(caption);
        } else if (f.kind == TFieldKind::Radio) {
            auto* radio = static_cast<DbRadioGroup*>(widget);
            radio->setTitle(caption);
            for (const TChoice& choice : f.choices)
                radio->addItem(QString::fromUtf8(choice.caption), QString::fromUtf8(choice.value));
        } else if (!caption.isEmpty()) {
            grid->addWidget(new QLabel(caption, parent), f.row, f.column - 1, Qt::AlignRight | Qt::AlignVCenter);
        }
        // With column 1, span 2 and a button, the label stands in column 0, the control in columns
        // 1 and 2, and the button in column 3, which the table must leave free.
        grid->addWidget(widget, f.row, f.column, 1, f.span);
        if (f.button.name && *f.button.name) {
            auto* button = new QToolButton(parent);
            button->setObjectName(QString::fromLatin1(f.button.name));
            button->setText(QString::fromUtf8(f.button.text));
            button->setToolTip(QString::fromUtf8(f.button.hint));
            // Copied out, because the table entry may be gone by the time the button is clicked.
            // The click passes the text shown at that moment, or an empty string if the widget has
            // no text property.
            const auto run = f.button.run;
            connect(button, &QToolButton::clicked, this,
                    [widget, run] { (void)run(widget->property("text").toString()); });
            grid->addWidget(button, f.row, f.column + f.span);
        }
        f.keep(widget);
        Q_ASSERT(!f.lookup || f.kind == TFieldKind::Lookup);
        Q_ASSERT(!f.names || f.kind == TFieldKind::Combo);
        m_fields.push_back({widget, control, QString::fromLatin1(f.field), f.lookup, f.names});
        if (f.names) {
            // The index is captured instead of a reference: a later push_back may move the
            // entries, while positions stay valid because fields are only appended.
            const size_t index = m_fields.size() - 1;
            connect(static_cast<DbComboEdit*>(widget), &DbComboEdit::popupAboutToShow, this,
                    [this, index] { FillNames(m_fields[index]); });
        }
    }
}

// Hints and captions are tested by their first character, so an entry without one gives an empty
// string, not null. A captioned link needs column 1 or higher, as its label goes one column to the
// left.
void TbcRecordDialog::AddLinks(const std::vector<TEntryLink>& links, QGridLayout* into)
{
    for (const TEntryLink& l : links) {
        QGridLayout* grid = into ? into : BoxGrid(l.box);
        QWidget* parent = into ? pnlClient : BoxWidget(l.box);
        auto* link = new TRecordLink(*l.kind, QString::fromLatin1(l.linkField), l.copies, parent);
        link->setObjectName(QString::fromLatin1(l.name));
        if (!l.shown.empty())
            link->ShowFields(l.shown);
        if (*l.pickHint)
            link->btnPick->setToolTip(QString::fromUtf8(l.pickHint));
        if (*l.clearHint)
            link->btnClear->setToolTip(QString::fromUtf8(l.clearHint));
        if (l.typed)
            link->AllowTyping();
        if (*l.caption)
            grid->addWidget(new QLabel(QString::fromUtf8(l.caption), parent), l.row, l.column - 1,
                            Qt::AlignRight | Qt::AlignVCenter);
        if (l.shown.empty())  // the two buttons stay together beside the name, however wide their column
            grid->addWidget(link, l.row, l.column, 1, l.span, Qt::AlignLeft | Qt::AlignVCenter);
        else  // the link shows the record in its own edits, as wide as the column
            grid->addWidget(link, l.row, l.column, 1, l.span);
        // Links added after BindToDataSet would miss its loop, so they are bound here; earlier
        // ones wait for it.
        if (m_dataset)
            link->Bind(m_dataset);
        m_links.push_back(link);
        l.keep(link);
    }
}

// An accepted form is posted before it closes; with no dataset, or none in editing, there is
// nothing to post and it closes at once. A return without QDialog::done() leaves the form open and
// its edit pending.
void TbcRecordDialog::done(int result)
{
    Dataset* ds = m_dataset;
    if (result == QDialog::Accepted && ds && ds->isEditing()) {
        // A save that fails keeps the dialog open with what was typed; the dataset's own
        // handler has told the user, or the failure is shown here.
        try {
            // A post that returns true but leaves the row in editing counts as not saved.
            if (!ds->post() || ds->isEditing())
                return;
        } catch (const AbortOperation&) {
            // Closes nothing and shows nothing here. The specific handlers stand before the
            // general one, which would otherwise take over errors that need their own treatment.
            return;
        } catch (const FieldRefusedError& refused) {
            ShowFailure(refused);
            // The message comes first, so that the focus ends in the refused field once the box is
            // closed.
            FocusField(refused.field());
            return;
        } catch (const std::exception& failure) {
            ShowFailure(failure);
            return;
        }
    }
    // After a successful post no edit is left; on a cancel this drops what was typed. A failure is
    // shown but does not hold the form open, so the user can always leave it.
    try {
        CancelIfEditing(ds);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
    QDialog::done(result);
}

// Links are asked first, because the field they fill is changed through their pick button. Field
// names are compared without regard to case and disabled controls are passed over; with no match
// the focus stays where it was.
void TbcRecordDialog::FocusField(const QString& field)
{
    for (TRecordLink* link : m_links)
        if (link->StoresInto(field)) {
            link->btnPick->setFocus(Qt::OtherFocusReason);
            return;
        }
    for (const Declared& declared : m_fields)
        if (declared.field.compare(field, Qt::CaseInsensitive) == 0 && declared.widget->isEnabled()) {
            declared.widget->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// Sets its name and title but, unlike TbcDbDialogT1, leaves the save and cancel buttons without
// hints.
TbcDictItem::TbcDictItem(QWidget* owner) : TbcRecordDialog(owner)
{
    setObjectName(QStringLiteral("TbcDictItem"));
    setWindowTitle(QStringLiteral("Pozycja słownika"));
}

TbcDbDialogT1::TbcDbDialogT1(QWidget* owner) : TbcRecordDialog(owner)
{
    setObjectName(QStringLiteral("TbcDbDialogT1"));
    setWindowTitle(QStringLiteral("Zapis ..."));
    SetButtonHints();
}

}  // namespace olvex
