/*
 * Turns rows of the dictionary catalogue into list windows, pickers and their registrations.
 * CreateDictList picks a window class by the row's kind; the plain kinds, and the special windows
 * built here, pass through configureOwn to ConfigureDictList, which applies the row's captions,
 * fields, columns and dataset. CreateDictPicker wraps such a list in a modal chooser and then
 * adjusts it from its spec. RegisterDictForms hands both kinds of factory to the form registries,
 * so nothing is built until a form is requested. The streets dialog shares the localities dataset
 * as its master, and the room dialog edits the room list's own dataset.
 */
#include "dictwindows.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/records/records.h"
#include "dict/dmdict.h"
#include "dict/equipment.h"
#include "dict/parishes.h"
#include "forms/childforms.h"
#include "forms/dbcheckbox.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/dbmemo.h"
#include "forms/modal.h"

namespace olvex {

namespace {

// For window names fixed in the code, whose row has to exist: a missing one is a programming
// error, caught by the assertion in debug builds. Names that come from outside go through
// FindDictEntry and a null check instead.
const TDictEntry& entryOf(const char* window)
{
    const TDictEntry* entry = FindDictEntry(QString::fromLatin1(window));
    Q_ASSERT(entry);
    return *entry;
}

// The key a list window keeps of a catalogue row, with its dataset of its own.
void configureOwn(TbcDictList& list, const TDictEntry& entry, Dataset* master = nullptr)
{
    ConfigureDictList(list, entry, DictModule().NewQuery(entry, &list, master));
}

}  // namespace

// The caller supplies the dataset, so a list can be set up over any query whose fields match the
// row.
void ConfigureDictList(TbcDictList& list, const TDictEntry& entry, Dataset* dataset)
{
    list.setObjectName(entry.window);
    list.SetCaption(entry.caption);
    list.SetMenuCaption(entry.windowMenuCaption());
    list.KeyField = entry.keyField();
    list.ActiveFlagField = entry.flagField();
    // Only lists derived from TbcDictT1 have a mark field; for others the cast gives null and the
    // row's markField is not used.
    if (auto* inGrid = qobject_cast<TbcDictT1*>(&list))
        inGrid->ActiveMarkField = entry.markField;
    list.SetColumns(entry.gridColumns());
    list.SetDataSet(dataset);
    // Wide enough for its columns, within reason.
    int width = 40;
    // The 40 pixels are added to the column widths. Columns totalling 500 give 540; a total of 300
    // gives 340, raised to 420; a total of 1000 gives 1040, cut to 900.
    for (const GridColumn& column : entry.gridColumns())
        width += column.width;
    list.resize(qBound(420, width, 900), 380);
}

// The master dataset reaches only the InGrid, Streets and Types kinds; the other classes take just
// a parent. Returns null for Elsewhere, so callers must check the result when the kind is not
// known beforehand.
TbcDictList* CreateDictList(const TDictEntry& entry, QWidget* parent, Dataset* master)
{
    switch (entry.kind) {
    case TDictWindowKind::InGrid:
    case TDictWindowKind::Streets: {
        auto* list = new TbcDictT1(parent);
        configureOwn(*list, entry, master);
        return list;
    }
    case TDictWindowKind::Localities:
        return new TMiejscowosciParafii(parent);
    case TDictWindowKind::Groups:
        return new TGrpTpWps(parent);
    case TDictWindowKind::Types:
        return new TTpWps(master, parent);
    case TDictWindowKind::Rooms:
        return new TLokaleKtch(parent);
    case TDictWindowKind::Parishes:
        return new TParafie(parent);
    case TDictWindowKind::Elsewhere:
        return nullptr;
    }
    return nullptr;
}

// Null means either an unknown name or a row whose window belongs to another subsystem.
TbcDictList* CreateDictWindow(const QString& window, QWidget* parent)
{
    const TDictEntry* entry = FindDictEntry(window);
    return entry ? CreateDictList(*entry, parent) : nullptr;
}

TbcPicker* CreateDictPicker(const QString& name, QWidget* owner)
{
    const TDictPickerSpec* spec = FindDictPicker(name);
    if (!spec)
        return nullptr;
    TbcDictList* list = nullptr;
    // This window normally lists the types of one master group. The picker has no master, so it is
    // put together by hand and bypasses ConfigureDictList.
    if (spec->window.compare(QStringLiteral("TTpWps"), Qt::CaseInsensitive) == 0) {
        // Types of every group, as the inventory chooses them: active types of active groups.
        auto* types = new TbcDictT1;
        // A separate dataset with the SQL and connection of the module's query, so that opening or
        // scrolling the picker does not move the module's own one.
        auto* ds = new Dataset(DictModule().qryTpWpsRO->connection(), types);
        ds->setObjectName(QStringLiteral("qryTpWpsRO"));
        ds->setSql(DictModule().qryTpWpsRO->sql());
        const TDictEntry& entry = entryOf("TTpWps");
        types->SetCaption(QStringLiteral("Typy wyposażenia"));
        types->SetMenuCaption(QStringLiteral("&Typy wyposażenia"));
        types->KeyField = entry.keyField();
        types->SetColumns({{.field = QStringLiteral("TPW_NAZWA"), .title = QStringLiteral("Typ"), .width = 260},
                           {.field = QStringLiteral("TPW_KOD"), .title = QStringLiteral("Kod typu"), .width = 160},
                           {.field = QStringLiteral("GTW_NAZWA"), .title = QStringLiteral("Grupa"), .width = 160},
                           {.field = QStringLiteral("TPW_ID"), .title = QStringLiteral("Nr sys."), .width = 60},
                           {.field = QStringLiteral("GTW_ID"), .title = QStringLiteral("Nr sys. grupy"), .width = 90}});
        types->SetDataSet(ds);
        types->resize(760, 400);
        list = types;
    } else {
        const TDictEntry* entry = FindDictEntry(spec->window);
        if (!entry)
            return nullptr;
        list = CreateDictList(*entry);
        if (!list)
            return nullptr;
    }
    auto* picker = new TbcPicker(list, owner);
    picker->setObjectName(spec->picker);
    list->ActiveFilter = spec->activeFilter;
    // Any value other than 0 or 1 counts as hidden, not just 2.
    picker->SetActiveToggle(spec->activeToggle == 0   ? TActiveToggle::Kept
                            : spec->activeToggle == 1 ? TActiveToggle::Disabled
                                                      : TActiveToggle::Hidden);
    // Lists not derived from TbcDictT1 ignore readOnlyGrid.
    if (auto* inGrid = qobject_cast<TbcDictT1*>(list); inGrid && spec->readOnlyGrid)
        inGrid->SetGridReadOnly(true);
    if (spec->hideEditActions)
        list->HideEditActions();
    if (spec->noPopup)
        list->grdMain->setContextMenuPolicy(Qt::NoContextMenu);
    if (!spec->firstColumnTitle.isEmpty()) {
        DatasetModel* model = list->grdMain->gridModel();
        if (model->columnCount() > 0) {
            // The column is copied, retitled and put back, which keeps its field, width and
            // format. This has to follow the setting of the columns, or there would be no column 0
            // to change.
            GridColumn first = model->column(0);
            first.title = spec->firstColumnTitle;
            model->setColumn(0, first);
        }
    }
    if (!spec->chooseHint.isEmpty())
        picker->btnWybierz->setToolTip(spec->chooseHint);
    picker->CloseOnAnyDoubleClick = spec->closeOnAnyDoubleClick;
    return picker;
}

void RegisterDictForms()
{
    for (const TDictEntry& entry : DictCatalogue()) {
        // Rows without a menu item are opened from another window and can still be created by
        // name; for Elsewhere the factory could only return null.
        if (entry.menuItem.isEmpty() || entry.kind == TDictWindowKind::Elsewhere)
            continue;
        // The factory keeps a pointer into the catalogue, so the catalogue must stay alive and
        // unchanged after registration.
        const TDictEntry* e = &entry;
        RegisterChildForm(entry.window, [e](const QVariant&) -> QWidget* { return CreateDictList(*e); });
    }
    for (const TDictPickerSpec& spec : DictPickers()) {
        const QString name = spec.picker;
        // The name is captured by value, and each run builds a new picker. A start id that is not
        // a number becomes 0.
        RegisterModalForm(name, [name](QWidget* owner, const QVariant& startId) {
            return RunPicker(CreateDictPicker(name, owner), startId.toInt());
        });
    }
}

// ---------------------------------------------------------------------------------------
// Localities and their streets

TMiejscowosciParafii::TMiejscowosciParafii(QWidget* parent) : TbcDictT1(parent)
{
    // Must come first: the connections below need the dataset that this call sets.
    configureOwn(*this, entryOf("TMiejscowosciParafii"));
    actUlice = MakeAction(QStringLiteral("actUlice"), QStringLiteral("Ulice"),
                          QStringLiteral("Edycja listy ulic miejscowości"), {}, [this] { actUliceExecute(); });
    actUlice->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    AddOwnAction(actUlice, true, true);
    // Streets can be opened only for a settled current locality: the action is off while a row is
    // being edited or inserted, and when the list is closed or empty.
    auto update = [this] {
        Dataset* ds = DataSet();
        actUlice->setEnabled(ds && ds->state() == DatasetState::Browse && !ds->isEmpty());
    };
    connect(DataSet(), &Dataset::stateChanged, actUlice, update);
    connect(DataSet(), &Dataset::opened, actUlice, update);
    connect(DataSet(), &Dataset::closed, actUlice, update);
    connect(DataSet(), &Dataset::currentChanged, actUlice, update);
    // Sets the initial state, as the signals report only later changes.
    update();
}

void TMiejscowosciParafii::actUliceExecute()
{
    Dataset* ds = DataSet();
    if (!ds || ds->state() != DatasetState::Browse || ds->isEmpty())
        return;
    // The dialog lives on the stack for the modal run and takes this list's dataset as master, so
    // its streets follow the current locality.
    TUliceMiejscowParafii streets(ds, this);
    ExecModal(streets);
}

TUliceMiejscowParafii::TUliceMiejscowParafii(Dataset* localities, QWidget* owner)
    : TbcDictDialog(CreateDictList(entryOf("TUliceMiejscowParafii"), nullptr, localities), owner)
{
    btnZamknij = AddButton(QStringLiteral("btnZamknij"), QStringLiteral("&Zakmnij"), {}, QDialog::Accepted);
}

// ---------------------------------------------------------------------------------------
// Catechesis rooms

TLokaleKtch::TLokaleKtch(QWidget* parent) : TbcDictT2(parent)
{
    configureOwn(*this, entryOf("TLokaleKtch"));
    CenteredFields = QStringList{QStringLiteral("clc_f_aktualny")};
    // DataSet() is read when the dialog is opened, not here, so the dialog works on whatever
    // dataset and current row the list has then.
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TLokaleKtchPoz(DataSet(), owner); };
}

TLokaleKtchPoz::TLokaleKtchPoz(Dataset* rooms, QWidget* owner) : TbcDictItem(owner)
{
    setObjectName(QStringLiteral("TLokaleKtchPoz"));
    setWindowTitle(QStringLiteral("Lokal katechetyczny"));
    SetDataSet(rooms);
    edtNazwa = new DbLineEdit(rooms, QStringLiteral("LKTCH_NAZWA"), pnlClient);
    edtNazwa->setObjectName(QStringLiteral("edtNazwa"));
    memOpis = new DbMemo(rooms, QStringLiteral("LKTCH_OPIS"), pnlClient);
    memOpis->setObjectName(QStringLiteral("memOpis"));
    chkAktualny = new DbCheckBox(QStringLiteral("Aktualny"), rooms, QStringLiteral("LKTCH_F_AKTUALNY"), pnlClient);
    chkAktualny->setObjectName(QStringLiteral("chkAktualny"));
    auto* form = new QFormLayout(pnlClient);
    form->addRow(QStringLiteral("Nazwa:"), edtNazwa);
    form->addRow(QStringLiteral("Opis:"), memOpis);
    // The empty label keeps the check box in line with the fields above.
    form->addRow(QString(), chkAktualny);
    resize(460, 300);
}

}  // namespace olvex
