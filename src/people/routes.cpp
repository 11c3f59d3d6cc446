/*
 * Keeps the routes and their stretches, and prints them. The routes window owns a data module with
 * two linked datasets; the stretches list and the dialog for one stretch borrow that module, so
 * they work on the stretches of the route that is current in it. A change of locality has two
 * effects: the module clears a street that belongs elsewhere, and the dialog reloads its street
 * list. The two prints run queries of their own, and the routes window hands a route to one of
 * them by key. The last function registers the window and both prints by name.
 */
#include "people/routes.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/childforms.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/dbspinedit.h"
#include "forms/modal.h"
#include "forms/pickers.h"
#include "forms/printmenu.h"

namespace olvex {

namespace {

// These two must stay above kStretchColumns, which copies them: constants of one source file are
// initialised in the order they are defined. The same names also serve as the key of the change
// handler and as the data fields of the combos.
const QString kLocality = QStringLiteral("OTK_MPRF_ID");
const QString kStreet = QStringLiteral("OTK_UMP_ID");

// The stretches with the names of their locality, street and kind of numbering.
const QStringList kStretchColumns{QStringLiteral("OTK_ID"), QStringLiteral("OTK_TRK_ID"), kLocality, kStreet,
                                  QStringLiteral("OTK_RNL_ID"), QStringLiteral("OTK_ZAKRES_NR")};
// The outer joins keep a stretch in the list when it has no street. The text ends with a line
// break so that a WHERE clause can be appended directly.
const QString kStretchSelect = QStringLiteral(
    "SELECT otk_id, otk_trk_id, otk_mprf_id, otk_ump_id, otk_rnl_id, otk_zakres_nr,\n"
    "  mprf_nazwa, ump_nazwa, rnl_nazwa\n"
    "FROM odcinki_tras_koled\n"
    "  LEFT OUTER JOIN miejscowosci_parafii ON otk_mprf_id = mprf_id\n"
    "  LEFT OUTER JOIN ulice_miejscow_paraf ON otk_ump_id = ump_id\n"
    "  LEFT OUTER JOIN rodzaje_numeracji_lo ON otk_rnl_id = rnl_id\n");

void caption(Dataset* ds, const char* field, const char* text, bool required = false)
{
    // Both properties are written on each call, so leaving out the last argument also resets
    // required to false. The text is read as UTF-8 because the captions hold Polish letters.
    FieldDef& def = ds->fieldDef(QString::fromLatin1(field));
    def.caption = QString::fromUtf8(text);
    def.required = required;
}

// A drop-down list of the active entries of a small table, in order-number order.
Dataset* activeList(QObject* owner, db::Connection* connection, const QString& sql)
{
    // The filter and the order come wholly from the SQL passed in. The list is returned closed, so
    // the caller can set a parameter first and open it under RunGuarded; the owner deletes it.
    auto* list = new Dataset(connection, owner);
    list->setSql(sql);
    return list;
}

// Enables an action while the dataset is browsing a row.
void enableWhileBrowsing(QAction* action, Dataset* ds)
{
    // Browsing alone is not enough: an empty dataset has no row to act on, so both conditions are
    // checked.
    auto update = [action, ds] { action->setEnabled(ds->state() == DatasetState::Browse && !ds->isEmpty()); };
    for (auto signal : {&Dataset::opened, &Dataset::closed})
        QObject::connect(ds, signal, action, update);
    // The action is the context object of the connections, so they end with it and the captured
    // pointer is not used after its deletion.
    QObject::connect(ds, &Dataset::stateChanged, action, update);
    QObject::connect(ds, &Dataset::currentChanged, action, update);
    // No signal may come before the first change, so the starting state is set here.
    update();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TdmfTrasyKol

TdmfTrasyKol::TdmfTrasyKol(QObject* owner) : QObject(owner)
{
    // Without a main connection the datasets are built on a null one, and cnMain() is not called.
    db::Connection* connection = HasMainConnection() ? &cnMain() : nullptr;
    qryTrasy = new Dataset(connection, this);
    qryTrasy->setObjectName(QStringLiteral("qryTrasy"));
    qryTrasy->setSql(QStringLiteral("SELECT trk_id, trk_nazwa, trk_notes, trk_lp\nFROM trasy_koledowe"));
    qryTrasy->setUpdateTable(QStringLiteral("trasy_koledowe"),
                             {QStringLiteral("TRK_ID"), QStringLiteral("TRK_NAZWA"), QStringLiteral("TRK_NOTES"),
                              QStringLiteral("TRK_LP")},
                             QStringLiteral("TRK_ID"));
    caption(qryTrasy, "TRK_ID", "Nr sys.", true);
    caption(qryTrasy, "TRK_NAZWA", "Nazwa", true);
    caption(qryTrasy, "TRK_NOTES", "Notatki");
    caption(qryTrasy, "TRK_LP", "Lp.");
    qryTrasy->afterInsert = [this](Dataset& ds) { qryTrasyAfterInsert(ds); };
    SetEntityNames(qryTrasy, QStringLiteral("Trasy kolędowej"), QStringLiteral("Trasa kolędowa"));

    qryOdcinki = new Dataset(connection, this);
    qryOdcinki->setObjectName(QStringLiteral("qryOdcinki"));
    qryOdcinki->setSql(kStretchSelect + QStringLiteral("WHERE otk_trk_id = :trk_id"));
    // Only the stretch table's own columns are listed for saving. The names of the locality,
    // street and numbering come from joined tables and must stay out of this list.
    qryOdcinki->setUpdateTable(QStringLiteral("odcinki_tras_koled"), kStretchColumns, QStringLiteral("OTK_ID"));
    // The TRK_ID of the current route feeds :trk_id, and OTK_TRK_ID is the field that ties a
    // stretch to it. With route 4 current, the query reads the stretches where otk_trk_id = 4.
    qryOdcinki->setMaster(qryTrasy, QStringLiteral("TRK_ID"), QStringLiteral("trk_id"), QStringLiteral("OTK_TRK_ID"));
    caption(qryOdcinki, "OTK_ID", "Nr sys.", true);
    caption(qryOdcinki, "OTK_TRK_ID", "Trasa", true);
    caption(qryOdcinki, "OTK_MPRF_ID", "Miejscowość", true);
    caption(qryOdcinki, "OTK_UMP_ID", "Ulica");
    caption(qryOdcinki, "OTK_RNL_ID", "Rodz. numer.", true);
    caption(qryOdcinki, "OTK_ZAKRES_NR", "Zakres numerów");
    caption(qryOdcinki, "MPRF_NAZWA", "Miejscowość");
    caption(qryOdcinki, "UMP_NAZWA", "Ulica");
    caption(qryOdcinki, "RNL_NAZWA", "Rodz. numer.");
    qryOdcinki->afterInsert = [this](Dataset& ds) { qryOdcinkiAfterInsert(ds); };
    // The rule hangs on the field of the dataset and not on the combo, so it does not depend on
    // which control makes the change.
    qryOdcinki->fieldChanged[kLocality] = [this](Dataset& ds) { LocalityChanged(ds); };
}

void TdmfTrasyKol::qryTrasyAfterInsert(Dataset& ds)
{
    // The key is assigned when the row is inserted, not when it is saved, so the required TRK_ID
    // is already filled by then.
    ds.setValue(QStringLiteral("TRK_ID"), NewId(QStringLiteral("g_trasy_koledowe")));
    ds.setValue(QStringLiteral("TRK_LP"), NextLp(QStringLiteral("trk_lp"), QStringLiteral("trasy_koledowe")));
}

void TdmfTrasyKol::qryOdcinkiAfterInsert(Dataset& ds)
{
    ds.setValue(QStringLiteral("OTK_ID"), NewId(QStringLiteral("g_odcinki_tras_koled")));
    // The new stretch joins the route that is current in qryTrasy, so the routes dataset must
    // stand on the right row before a stretch is added.
    ds.setValue(QStringLiteral("OTK_TRK_ID"), qryTrasy->value(QStringLiteral("TRK_ID")));
    // No active kind of numbering: the field stays empty and the save asks for it (a 0
    // would be refused by the database with a less helpful message).
    const int kind = DefaultEntryId(QStringLiteral("rnl_id"), QStringLiteral("rnl_lp"), QStringLiteral("rnl_f_aktualny"),
                                    QStringLiteral("rodzaje_numeracji_lo"));
    ds.setValue(QStringLiteral("OTK_RNL_ID"), kind == 0 ? QVariant() : QVariant(kind));
    ds.setValue(QStringLiteral("OTK_ZAKRES_NR"), QStringLiteral("wszystkie numery"));
}

void TdmfTrasyKol::LocalityChanged(Dataset& ds)
{
    // With no street chosen there is nothing to contradict the new locality, and the database is
    // not asked.
    const QVariant street = ds.value(kStreet);
    if (street.isNull())
        return;
    const QVariant locality = ds.value(kLocality);
    // The street's own locality is looked up and compared with the new one. If street 7 lies in
    // locality 3, a change to 5 clears the street, while setting 3 again keeps it.
    const QVariant streetLocality = ds.connection()->selectValue(
        QStringLiteral("SELECT ump_mprf_id FROM ulice_miejscow_paraf WHERE ump_id = :id"), {{QStringLiteral("id"), street}});
    // An emptied locality clears the street too, and so does a street for which no locality is
    // found.
    if (locality.isNull() || streetLocality.isNull() || streetLocality.toInt() != locality.toInt()) {
        ds.setValue(kStreet, QVariant());
        // The joined name is a separate field of the row. Left alone, it would still show the old
        // street beside an empty OTK_UMP_ID.
        ds.setValue(QStringLiteral("UMP_NAZWA"), QVariant());
    }
}

// ---------------------------------------------------------------------------------------
// TTrasyKoledowe

TTrasyKoledowe::TTrasyKoledowe(QWidget* parent) : TbcDictT1(parent)
{
    setObjectName(QStringLiteral("TTrasyKoledowe"));
    SetCaption(QStringLiteral("Trasy kolędowe"));
    SetMenuCaption(QStringLiteral("&Trasy kolędowe"));
    // The window is the module's parent, so the datasets live as long as the window and are shared
    // with the stretch dialogs opened from it.
    dmfTrasyKol = new TdmfTrasyKol(this);
    Dataset* ds = dmfTrasyKol->qryTrasy;
    KeyField = QStringLiteral("trk_id");
    // The routes query selects no active flag, so there is nothing to filter by; for the same
    // reason the toggle is switched off and its action hidden below.
    ActiveFilter = afUntouched;
    SetColumns({{.field = QStringLiteral("TRK_NAZWA"), .width = 220}, {.field = QStringLiteral("TRK_LP"), .width = 50},
                {.field = QStringLiteral("TRK_ID"), .width = 60}});
    SetDataSet(ds);
    SetGridReadOnly(true);
    SetActiveToggleAllowed(false);
    actUstawAktywny->setVisible(false);

    QWidget* panel = AddDetailsPanel();
    edtNazwa = new DbLineEdit(ds, QStringLiteral("TRK_NAZWA"), panel);
    edtNazwa->setObjectName(QStringLiteral("edtNazwa"));
    edtNazwa->setToolTip(QStringLiteral("Nazwa trasy kolędowej"));
    edtLp = new DbSpinEdit(ds, QStringLiteral("TRK_LP"), panel);
    edtLp->setObjectName(QStringLiteral("edtLp"));
    edtLp->setToolTip(QStringLiteral("Liczba porządkowa trasy"));
    edtLp->setLimits(0, 999999);
    memOpis = new DbMemo(ds, QStringLiteral("TRK_NOTES"), panel);
    memOpis->setObjectName(QStringLiteral("memOpis"));
    memOpis->setToolTip(QStringLiteral("Opis trasy"));
    auto* form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Nazwa:"), edtNazwa);
    form->addRow(QStringLiteral("Lp.:"), edtLp);
    form->addRow(QStringLiteral("Opis:"), memOpis);

    actOdinkiTrasKoled = MakeAction(QStringLiteral("actOdinkiTrasKoled"), QStringLiteral("&Odcinki tras kolędowych"),
                                    QStringLiteral("Odcinki tras kolędowych"), {}, [this] { actOdinkiTrasKoledExecute(); });
    actOdinkiTrasKoled->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    AddOwnAction(actOdinkiTrasKoled, true, true);
    enableWhileBrowsing(actOdinkiTrasKoled, ds);

    actWydTrasy = MakeAction(QStringLiteral("actWydTrasy"), QStringLiteral("Wydruk &trasy "), {}, {}, [this] {
        // The key is read when the action is triggered, so it belongs to the row current at that
        // moment. An empty list hands over a null key, and the print window then falls back to its
        // first route, if there is one.
        const QVariant route = DataSet()->isEmpty() ? QVariant() : DataSet()->value(QStringLiteral("TRK_ID"));
        ShowPrintForm(QStringLiteral("TprtWydrukTrasyKol"), [route](TbcPrintDlg& print) { print.SetKey(route); });
    });
    actWydrListyTras = MakeAction(QStringLiteral("actWydrListyTras"), QStringLiteral("Wydruk &listy tras"), {}, {},
                                  [] { ShowPrintForm(QStringLiteral("TprtWydrukListyTras")); });
    AddPrintMenu(*this, QStringLiteral("Wydruki tras kolędowych"), {actWydTrasy, actWydrListyTras});

    EditInPanel(edtNazwa);
    resize(720, 400);
}

void TTrasyKoledowe::actOdinkiTrasKoledExecute()
{
    Dataset* ds = DataSet();
    // The same condition as in enableWhileBrowsing, checked again at the moment of the call. A
    // route still being inserted has no saved row yet for its stretches to refer to.
    if (!ds || ds->state() != DatasetState::Browse || ds->isEmpty())
        return;
    RunStretchesOfRoute(dmfTrasyKol, this);
}

// ---------------------------------------------------------------------------------------
// Stretches

TOdcinkiTrKol::TOdcinkiTrKol(TdmfTrasyKol* module, QWidget* parent) : TbcDictT2(parent), m_module(module)
{
    setObjectName(QStringLiteral("TOdcinkiTrKol"));
    SetCaption(QStringLiteral("Odcinki trasy kolędowej"));
    SetMenuCaption(QStringLiteral("&Odcinki trasy kolędowej"));
    KeyField = QStringLiteral("otk_id");
    ActiveFilter = afUntouched;
    SetColumns({{.field = QStringLiteral("MPRF_NAZWA"), .width = 160},
                {.field = QStringLiteral("UMP_NAZWA"), .width = 160},
                {.field = QStringLiteral("RNL_NAZWA"), .width = 90},
                {.field = QStringLiteral("OTK_ZAKRES_NR"), .width = 200},
                {.field = QStringLiteral("OTK_ID"), .width = 60}});
    // This is the module's own dataset, not a copy: the list follows the route current in
    // qryTrasy, and the edit dialog below works on the same current row.
    SetDataSet(module->qryOdcinki);
    SetActiveToggleAllowed(false);
    actUstawAktywny->setVisible(false);
    RelocateAfterDialog = true;
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TOdcinekTrasyKol(m_module, owner); };
    resize(720, 380);
}

void RunStretchesOfRoute(TdmfTrasyKol* module, QWidget* owner)
{
    // The dialog lives on the stack for the length of the modal run. The module is only borrowed,
    // so it must outlive this call.
    TbcDictDialog dialog(new TOdcinkiTrKol(module), owner);
    dialog.setWindowTitle(QStringLiteral("Odcinki trasy kolędowej"));
    dialog.AddButton(QStringLiteral("btnZamknij"), QStringLiteral("&Zamknij"), {}, QDialog::Accepted);
    ExecModal(dialog);
}

TOdcinekTrasyKol::TOdcinekTrasyKol(TdmfTrasyKol* module, QWidget* owner) : TbcDictItem(owner), m_module(module)
{
    setObjectName(QStringLiteral("TOdcinekTrasyKol"));
    Dataset* ds = module->qryOdcinki;
    SetDataSet(ds);
    db::Connection* connection = ds->connection();
    // This list and the two below offer active entries only, ordered by their order numbers.
    Dataset* localities = activeList(this, connection,
                                     QStringLiteral("SELECT mprf_id, mprf_nazwa FROM miejscowosci_parafii\n"
                                                    "WHERE mprf_f_aktualny = 1 ORDER BY mprf_lp"));
    Dataset* kinds = activeList(this, connection,
                                QStringLiteral("SELECT rnl_id, rnl_nazwa FROM rodzaje_numeracji_lo\n"
                                               "WHERE rnl_f_aktualny = 1 ORDER BY rnl_lp"));
    m_streets = activeList(this, connection,
                           QStringLiteral("SELECT ump_id, ump_nazwa FROM ulice_miejscow_paraf\n"
                                          "WHERE ump_mprf_id = :mprf_id AND ump_f_aktualny = 1 ORDER BY ump_lp"));
    // The street list is not opened here, because its :mprf_id is not known yet; reloadStreets
    // sets it and opens the list.
    RunGuarded([localities, kinds] {
        localities->open();
        kinds->open();
    });
    // The captures are by reference, so this helper may be used only inside the constructor. Each
    // combo shows the text column of its list and is bound to the id field of the stretch.
    auto lookup = [&](const char* name, Dataset* list, const char* key, const char* text, const QString& field) {
        auto* combo = new DbLookupCombo(pnlClient);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setLookup(list, QString::fromLatin1(key), QString::fromLatin1(text));
        combo->setDataField(ds, field);
        return combo;
    };
    cbxMiejscowosc = lookup("cbxMiejscowosc", localities, "MPRF_ID", "MPRF_NAZWA", kLocality);
    cbxUlica = lookup("cbxUlica", m_streets, "UMP_ID", "UMP_NAZWA", kStreet);
    cbxRodzNum = lookup("cbxRodzNum", kinds, "RNL_ID", "RNL_NAZWA", QStringLiteral("OTK_RNL_ID"));
    edtZakres = new DbLineEdit(ds, QStringLiteral("OTK_ZAKRES_NR"), pnlClient);
    edtZakres->setObjectName(QStringLiteral("edtZakres"));
    edtZakres->setToolTip(QStringLiteral("Zakres numerów domów lub lokali"));
    auto* form = new QFormLayout(pnlClient);
    form->addRow(QStringLiteral("Miejcowść:"), cbxMiejscowosc);
    form->addRow(QStringLiteral("Ulica:"), cbxUlica);
    form->addRow(QStringLiteral("Rodzaj numeracji:"), cbxRodzNum);
    form->addRow(QStringLiteral("Zakres numerów:"), edtZakres);

    // The street list follows the locality chosen.
    connect(ds, &Dataset::rowChanged, this, [this] { reloadStreets(); });
    // Moving to another row can bring another locality without an edit. The dialog is the context
    // object, which matters because the dataset belongs to the module and outlives the dialog.
    connect(ds, &Dataset::currentChanged, this, [this] { reloadStreets(); });
    // The row is already current when the dialog is built, so the first load cannot wait for a
    // signal.
    reloadStreets();
    resize(480, 200);
}

void TOdcinekTrasyKol::reloadStreets()
{
    Dataset* ds = DataSet();
    // With no row the locality is null. An SQL comparison with null matches nothing, so the street
    // list is then empty, as it is for a stretch whose locality is not chosen yet.
    const QVariant locality = ds && ds->isActive() && !ds->isEmpty() ? ds->value(kLocality) : QVariant();
    // A row change may concern another field, such as the range of numbers; the list is then kept
    // and not read again. With streets of locality 3 loaded, only a value other than 3 gets past
    // this test. A list left closed by a failed opening is tried again on the next call.
    if (m_streets->isActive() && m_streets->param(QStringLiteral("mprf_id")) == locality)
        return;
    RunGuarded([this, locality] {
        // The old rows are dropped before the parameter changes, so the list cannot show streets
        // of one locality under the parameter of another.
        m_streets->close();
        m_streets->setParam(QStringLiteral("mprf_id"), locality);
        m_streets->open();
    });
}

void TOdcinekTrasyKol::showEvent(QShowEvent* event)
{
    TbcDictItem::showEvent(event);
    // The route name is read at each showing, from the route current at that time.
    setWindowTitle(QStringLiteral("Odcinek trasy kolędowej ") + m_module->qryTrasy->text(QStringLiteral("TRK_NAZWA")));
}

// ---------------------------------------------------------------------------------------
// Prints

TprtWydrukTrasyKol::TprtWydrukTrasyKol()
{
    setWindowTitle(QStringLiteral("Wydruk trasy kolędowej"));
    cbxTrasa = new QComboBox(pnlParams);
    cbxTrasa->setObjectName(QStringLiteral("cbxTrasa"));
    cbxTrasa->setToolTip(QStringLiteral("Wybierz trasę kolędową, która będzie wydrukowana"));
    cbxTrasa->setMinimumWidth(240);
    loParams->addRow(QStringLiteral("Trasa kolędowa:"), cbxTrasa);
    // Connected before the list is first filled, so changes of index made while filling also reach
    // the buttons.
    connect(cbxTrasa, &QComboBox::currentIndexChanged, this, [this] { updateButtons(); });
    // One row per stretch, with the route's name repeated in each. The inner join means that a
    // route without stretches gives no rows, while the outer joins keep a stretch that has no
    // street.
    qryMain->setSql(QStringList{
        QStringLiteral("SELECT trk_id, trk_nazwa, otk_id, mprf_nazwa, ump_nazwa, rnl_nazwa, otk_zakres_nr"),
        QStringLiteral("FROM trasy_koledowe"), QStringLiteral("  JOIN odcinki_tras_koled ON otk_trk_id = trk_id"),
        QStringLiteral("  LEFT OUTER JOIN miejscowosci_parafii ON otk_mprf_id = mprf_id"),
        QStringLiteral("  LEFT OUTER JOIN ulice_miejscow_paraf ON otk_ump_id = ump_id"),
        QStringLiteral("  LEFT OUTER JOIN rodzaje_numeracji_lo ON otk_rnl_id = rnl_id"),
        QStringLiteral("WHERE trk_id = :id"), QStringLiteral("ORDER BY otk_id")});
    LoadTemplate(QStringLiteral(":/people/reports/trasa_koledowa.xml"));
    // The routes window hands its route over; the command line gives the route's key.
    UseKeyStyle(QStringLiteral("id"));
    // The combo is still empty here, so both buttons start disabled; FillRoutes enables them once
    // a route is selected.
    updateButtons();
}

void TprtWydrukTrasyKol::FillRoutes()
{
    cbxTrasa->clear();
    // Routes with the same name are ordered by key, so their order is the same at each filling.
    // The key travels as the item's data and the name is only shown.
    const QList<QVariantList> rows = qryMain->connection()->selectRows(
        QStringLiteral("SELECT trk_id, trk_nazwa FROM trasy_koledowe ORDER BY trk_nazwa ASCENDING, trk_id"));
    for (const QVariantList& row : rows)
        cbxTrasa->addItem(row.value(1).toString(), row.value(0));
    const int chosen = cbxTrasa->findData(Key());
    // If the list holds keys 4, 9 and 2 and the key handed over is 9, index 1 is chosen. A key
    // that is not in the list gives the first route, and an empty table gives -1.
    cbxTrasa->setCurrentIndex(chosen >= 0 ? chosen : (cbxTrasa->count() > 0 ? 0 : -1));
    // setCurrentIndex sends no signal when the index stays the same, so the buttons are updated
    // explicitly.
    updateButtons();
}

void TprtWydrukTrasyKol::SetParameters(Dataset& query)
{
    // The route chosen in the window, or (never shown: the command line) the one handed over.
    query.setParam(QStringLiteral("id"), cbxTrasa->currentIndex() >= 0 ? cbxTrasa->currentData() : Key());
}

void TprtWydrukTrasyKol::showEvent(QShowEvent* event)
{
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Filling the list again then would replace the user's choice with the route first
    // handed over.
    if (!event->spontaneous())
        RunGuarded([this] { FillRoutes(); });
    TbcPrintDlg::showEvent(event);
}

void TprtWydrukTrasyKol::updateButtons()
{
    // Index -1 means that no route is selected, so there is nothing to preview or print.
    const bool chosen = cbxTrasa->currentIndex() >= 0;
    btnShowPreview->setEnabled(chosen);
    btnDrukuj->setEnabled(chosen);
}

TprtWydrukListyTras::TprtWydrukListyTras()
{
    setWindowTitle(QStringLiteral("Wydruk listy tras"));
    auto* group = new QGroupBox(QStringLiteral("Porządek na wydruku"), pnlParams);
    group->setObjectName(QStringLiteral("rgrPorzadek"));
    group->setToolTip(QStringLiteral("Wybierz porządek, wg którego będą prezentowane trasy kolędowe na wydruku"));
    rbtLp = new QRadioButton(QStringLiteral("wg &liczby porządkowej"), group);
    rbtLp->setObjectName(QStringLiteral("rbtLp"));
    rbtAlfabetyczny = new QRadioButton(QStringLiteral("&alfabetyczny"), group);
    rbtAlfabetyczny->setObjectName(QStringLiteral("rbtAlfabetyczny"));
    // One order is checked from the start, so PrepareData has a defined choice even if the window
    // is never shown. Both buttons have the group as parent, which makes them exclude each other.
    rbtLp->setChecked(true);
    auto* column = new QVBoxLayout(group);
    column->addWidget(rbtLp);
    column->addWidget(rbtAlfabetyczny);
    loParams->addRow(group);
    LoadTemplate(QStringLiteral(":/people/reports/lista_tras.xml"));
}

void TprtWydrukListyTras::PrepareData()
{
    // Routes of one order number (or one name) keep the order of their keys.
    qryMain->close();
    // The order is part of the SQL text and cannot be a parameter, so the query is rebuilt for
    // each run from the button checked at that time. The base method comes last, when the text is
    // final.
    qryMain->setSql(QStringList{QStringLiteral("SELECT"), QStringLiteral("  trk_nazwa"), QStringLiteral(", trk_lp"),
                                QStringLiteral(", trk_notes"), QStringLiteral("FROM trasy_koledowe"),
                                rbtAlfabetyczny->isChecked() ? QStringLiteral("ORDER BY trk_nazwa, trk_id")
                                                             : QStringLiteral("ORDER BY trk_lp, trk_id")});
    TbcPrintDlg::PrepareData();
}

void RegisterRouteForms()
{
    // The names of the prints must match those passed to ShowPrintForm in the routes window. The
    // stretches list is not registered, since its constructor needs a module from the caller.
    RegisterChildForm(QStringLiteral("TTrasyKoledowe"), [](const QVariant&) -> QWidget* { return new TTrasyKoledowe; });
    RegisterPrintForm(QStringLiteral("TprtWydrukTrasyKol"), [] { return new TprtWydrukTrasyKol; });
    RegisterPrintForm(QStringLiteral("TprtWydrukListyTras"), [] { return new TprtWydrukListyTras; });
}

}  // namespace olvex
