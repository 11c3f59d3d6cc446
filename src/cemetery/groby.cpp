/*
 * Builds the cemetery's windows: the filtered list of graves, the window of one grave with its
 * fees and burials on two tabs, small dialogs for a fee, a burial and the settings, and a dialog
 * that puts a death register entry into a grave. They share the datasets of a TdmfGroby: a filter
 * is turned into a TGraveFilter, ApplyFilter reads the graves, and the grave window edits the
 * current row of that same dataset. A window is bound first, then the dataset is put into insert
 * or edit state, then the window is run. Fees and burials hang on a grave's id, so the grave is
 * saved before either is opened.
 */
#include "cemetery/groby.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "core/text/formats.h"
#include "core/text/persontext.h"
#include "dict/lookuplists.h"
#include "forms/dbgrid.h"
#include "forms/dblookupcombo.h"
#include "forms/dbradiogroup.h"
#include "forms/modal.h"
#include "forms/recordlink.h"
#include "printing/printdlg.h"

namespace olvex {

namespace {

// The captions hold Polish letters, so the bytes are read as UTF-8. The Latin-1 conversion used
// for object names would turn each of those letters into two wrong characters.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Pairs a person's surname and two first names with the fields of the same ending under a prefix:
// "DYSP_" pairs O_NAZWISKO with DYSP_NAZWISKO, "DYSP2_" with DYSP2_NAZWISKO. With "O_" both names
// of a pair are the same. The prefix must be the one the edited dataset uses for that person, as
// nothing here checks that the field exists.
std::vector<TPickerCopy> personCopies(const char* prefix)
{
    const QString p = QString::fromLatin1(prefix);
    return {{QStringLiteral("O_NAZWISKO"), p + QStringLiteral("NAZWISKO")},
            {QStringLiteral("O_IMIE1"), p + QStringLiteral("IMIE1")},
            {QStringLiteral("O_IMIE2"), p + QStringLiteral("IMIE2")}};
}

// The links are given the address of these kinds, so they stand at namespace scope and outlive the
// windows. Both holders of a grave share kHolder and differ only in the link field and the prefix
// of the copied names.
const TLinkKind kHolder{"TOsobyLW", "O_ID", "Wybierz dysponenta grobu", "Usuń dysponenta grobu"};
const TLinkKind kPayer{"TOsobyLW", "O_ID", "Wybierz osobę wpłacającą", "Usuń osobę wpłacającą"};

// Makes a text filter owned by its parent. The clear button only empties the text; the list is
// read again on Enter or by the filter action, not while typing.
QLineEdit* filterEdit(QWidget* parent, const char* name, const QString& hint)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setToolTip(hint);
    edit->setClearButtonEnabled(true);
    return edit;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The graves list

TGroby::TGroby(QWidget* parent) : TbcKsiega(parent)
{
    setObjectName(QStringLiteral("TGroby"));
    SetCaption(u("Groby"));
    SetMenuCaption(u("&Groby"));
    // The window is the module's QObject parent, so the module and its filter belong to this one
    // list and go with it.
    dmfGroby = new TdmfGroby(this);
    SetColumns({{.field = QStringLiteral("MPZ_OKRESLENIE"), .width = 150},
                {.field = QStringLiteral("GRB_KWATERA"), .width = 60},
                {.field = QStringLiteral("GRB_RZAD"), .width = 45},
                {.field = QStringLiteral("GRB_NUMER"), .width = 50},
                {.field = QStringLiteral("RGB_NAZWA"), .width = 90},
                {.field = QStringLiteral("CLC_STAN"), .width = 95},
                {.field = QStringLiteral("GRB_MIEJSC"), .width = 50},
                {.field = QStringLiteral("GRB_POCHOWANYCH"), .width = 96},
                {.field = QStringLiteral("CLC_DYSPONENT"), .width = 180},
                {.field = QStringLiteral("GRB_OPLACONY_DO"), .width = 85},
                {.field = QStringLiteral("GRB_ID"), .width = 64}});
    SetRegister(dmfGroby, dmfGroby->qryGroby);
    // A grave's place orders by cemetery, quarter, row and number together.
    SetSortFields(QStringLiteral("MPZ_OKRESLENIE"),
                  {QStringLiteral("MPZ_OKRESLENIE"), QStringLiteral("GRB_KWATERA"), QStringLiteral("GRB_RZAD"),
                   QStringLiteral("GRB_NUMER")});
    SetSortFields(QStringLiteral("GRB_KWATERA"),
                  {QStringLiteral("GRB_KWATERA"), QStringLiteral("GRB_RZAD"), QStringLiteral("GRB_NUMER")});
    // Ordering by the row alone would leave the graves within a row in no fixed order, so the
    // number follows. Cemetery and quarter take no part here: row 2 of quarter A stands together
    // with row 2 of quarter B.
    SetSortFields(QStringLiteral("GRB_RZAD"), {QStringLiteral("GRB_RZAD"), QStringLiteral("GRB_NUMER")});
    actDodajExecute = [this] { OpenEntryForInsert(new TGrob); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TGrob); };

    // The filters, above the list.
    auto* pnlFiltr = new QWidget(this);
    pnlFiltr->setObjectName(QStringLiteral("pnlFiltr"));
    auto* row = new QHBoxLayout(pnlFiltr);
    row->setContentsMargins(6, 4, 6, 4);
    cbxCmentarz = new QComboBox(pnlFiltr);
    cbxCmentarz->setObjectName(QStringLiteral("cbxCmentarz"));
    cbxCmentarz->setToolTip(u("Cmentarz"));
    edtKwatera = filterEdit(pnlFiltr, "edtKwatera", u("Kwatera (dokładnie)"));
    edtKwatera->setMaximumWidth(70);
    cbxStan = new QComboBox(pnlFiltr);
    cbxStan->setObjectName(QStringLiteral("cbxStan"));
    cbxStan->setToolTip(u("Stan grobu"));
    // The item's data, not its index, is the state: index 0 carries -1, which narrows nothing, and
    // index 1 carries sgWolny = 0. Code that reads the combo must therefore use currentData.
    cbxStan->addItem(u("(każdy)"), -1);
    // Relies on the states running from 0 to kStanyGrobow - 1 without a gap. A state added to the
    // enum needs the constant raised and a text in StanGrobuText, or it can't be chosen here.
    for (int s = 0; s < kStanyGrobow; ++s)
        cbxStan->addItem(StanGrobuText(s), s);
    cbxOplata = new QComboBox(pnlFiltr);
    cbxOplata->setObjectName(QStringLiteral("cbxOplata"));
    cbxOplata->setToolTip(u("Opłata za grób"));
    // The enum travels as an int in the item's data, and FilterOfControls casts it back to
    // TGraveFilter::Fee.
    cbxOplata->addItem(u("(każda)"), static_cast<int>(TGraveFilter::Fee::Any));
    cbxOplata->addItem(u("wygasła"), static_cast<int>(TGraveFilter::Fee::Expired));
    cbxOplata->addItem(u("wygasa w tym roku"), static_cast<int>(TGraveFilter::Fee::ExpiringThisYear));
    edtDysponent = filterEdit(pnlFiltr, "edtDysponent", u("Początek nazwiska dysponenta"));
    edtPochowany = filterEdit(pnlFiltr, "edtPochowany", u("Początek nazwiska pochowanego"));
    const std::pair<const char*, QWidget*> fields[] = {{"Cmentarz:", cbxCmentarz}, {"Kwatera:", edtKwatera},
                                                       {"Stan:", cbxStan},         {"Opłata:", cbxOplata},
                                                       {"Dysponent:", edtDysponent}, {"Pochowany:", edtPochowany}};
    for (const auto& [caption, control] : fields) {
        auto* label = new QLabel(u(caption), pnlFiltr);
        label->setBuddy(control);
        row->addWidget(label);
        row->addWidget(control, control == cbxCmentarz ? 2 : 1);
    }
    // The button, the menu item, Enter in a text filter and a choice in a combo all trigger this
    // one action, so each way of filtering runs the same Filtruj.
    actFiltruj = MakeAction(QStringLiteral("actFiltruj"), u("&Filtruj"), u("Pokaż groby spełniające warunki filtru"),
                            QStringLiteral("Ctrl+L"), [this] { Filtruj(); });
    actWyczysc = MakeAction(QStringLiteral("actWyczysc"), u("Wy&czyść filtr"), u("Pokaż wszystkie groby"), {},
                            [this] { Wyczysc(); });
    auto* btnFiltruj = new QPushButton(actFiltruj->text(), pnlFiltr);
    btnFiltruj->setObjectName(QStringLiteral("btnFiltruj"));
    connect(btnFiltruj, &QPushButton::clicked, actFiltruj, &QAction::trigger);
    auto* btnWyczysc = new QPushButton(actWyczysc->text(), pnlFiltr);
    btnWyczysc->setObjectName(QStringLiteral("btnWyczysc"));
    connect(btnWyczysc, &QPushButton::clicked, actWyczysc, &QAction::trigger);
    row->addWidget(btnFiltruj);
    row->addWidget(btnWyczysc);
    for (QLineEdit* edit : {edtKwatera, edtDysponent, edtPochowany})
        connect(edit, &QLineEdit::returnPressed, actFiltruj, &QAction::trigger);
    // activated comes only from the user's own choice, unlike currentIndexChanged. So Wyczysc can
    // reset three combos and FormShow can refill one without the graves being read at each step.
    for (QComboBox* combo : {cbxCmentarz, cbxStan, cbxOplata})
        connect(combo, &QComboBox::activated, actFiltruj, &QAction::trigger);
    m_layout->insertWidget(1, pnlFiltr);
    mnuKsiega->addSeparator();
    mnuKsiega->addAction(actFiltruj);
    mnuKsiega->addAction(actWyczysc);
    actUstawienia = MakeAction(QStringLiteral("actUstawienia"), u("&Ustawienia cmentarza..."),
                               u("Lata, na które wnosi się opłatę, i proponowana kwota"), {}, [this] {
                                   // The settings are one row edited in place. With no row there
                                   // is nothing to edit and the dialog isn't shown.
                                   Dataset* settings = dmfGroby->qryUstawienia;
                                   OpenIfClosed(settings);
                                   if (settings->isEmpty())
                                       return;
                                   TUstawieniaCmentarza dialog(this);
                                   dialog.BindToDataSet(dmfGroby, settings);
                                   settings->edit();
                                   ExecModal(dialog);
                                   // However the dialog was closed, a row still in edit state is
                                   // given up here, so the dataset isn't left editing for the next
                                   // opening.
                                   CancelIfEditing(settings);
                               });
    mnuKsiega->addSeparator();
    mnuKsiega->addAction(actUstawienia);

    actKartaGrobu = AddPrintAction(QStringLiteral("actKartaGrobu"), u("&Karta grobu"), [this] {
        Dataset* d = DataSet();
        if (!d || !d->isActive() || d->isEmpty())
            return;
        // The key is taken now and captured by value, so the print form gets this grave's id even
        // if the list moves to another row later.
        const QVariant key = d->value(QStringLiteral("GRB_ID"));
        ShowPrintForm(QStringLiteral("TprtKartaGrobu"), [key](TbcPrintDlg& w) { w.SetKey(key); });
    });
    actKsiegaCmentarna = AddPrintAction(QStringLiteral("actKsiegaCmentarna"), u("Księga &cmentarna"),
                                        [] { ShowPrintForm(QStringLiteral("TprtKsiegaCmentarna")); });
    actGrobyDoPrzedluzenia =
        AddPrintAction(QStringLiteral("actGrobyDoPrzedluzenia"), u("Groby do &przedłużenia opłaty"), [] {
            // The year comes from the module's Today, not from the system clock, so a day fixed by
            // SetToday governs this print too.
            ShowPrintForm(QStringLiteral("TprtGrobyDoPrzedluzenia"),
                          [](TbcPrintDlg& w) { w.SetYear(TdmfGroby::Today().year()); });
        });
    resize(1100, 520);
}

// Refills the cemetery combo whenever the form is shown, then lets the base do its part. A
// cemetery no longer active stays in the list while it has graves, since they could not be
// narrowed to otherwise.
void TGroby::FormShow()
{
    // The cemeteries: those with graves and the active resting places.
    cbxCmentarz->clear();
    // The first item put into an empty combo becomes the current one, so the choice falls back to
    // all cemeteries, with 0 as the id that narrows nothing. Without the clear above, the items
    // would double at the next showing.
    cbxCmentarz->addItem(u("(wszystkie)"), 0);
    for (const QVariantList& r :
         cnMain().selectRows(QStringLiteral("SELECT mpz_id, mpz_okreslenie FROM miejsca_spocz_zm WHERE mpz_f_aktualny = 1"
                                            " OR EXISTS (SELECT 1 FROM groby WHERE grb_mpz_id = mpz_id) ORDER BY mpz_lp, mpz_okreslenie")))
        cbxCmentarz->addItem(r.value(1).toString(), r.value(0));
    TbcKsiega::FormShow();
}

// Turns the controls into a filter. Spaces around the texts are dropped, so a field holding only
// spaces narrows nothing. graveId and freePlace have no control here and keep their defaults.
TGraveFilter TGroby::FilterOfControls() const
{
    TGraveFilter f;
    f.cemeteryId = cbxCmentarz->currentData().toInt();
    f.quarter = edtKwatera->text().trimmed();
    f.state = cbxStan->currentData().toInt();
    f.fee = static_cast<TGraveFilter::Fee>(cbxOplata->currentData().toInt());
    f.holder = edtDysponent->text().trimmed();
    f.buried = edtPochowany->text().trimmed();
    return f;
}

void TGroby::Filtruj()
{
    Dataset* d = DataSet();
    // A row being edited is posted before the query is read again with the new conditions.
    PostIfEditing(d);
    // The current grave is remembered by its id, as its position may differ after the reading. If
    // grave 17 was current, the list returns to 17 when the filter lets it through and goes to the
    // first row when it doesn't. With a closed or empty list the key stays null and the position
    // is left as the reading set it.
    const QVariant key = d->isActive() && !d->isEmpty() ? d->value(QStringLiteral("GRB_ID")) : QVariant();
    dmfGroby->ApplyFilter(FilterOfControls());
    if (!key.isNull() && !d->locate(QStringLiteral("GRB_ID"), key))
        d->first();
    UpdateActions();
}

void TGroby::Wyczysc()
{
    // In each combo index 0 is the item that narrows nothing, and the cleared texts are empty, so
    // the single Filtruj at the end reads the graves without conditions.
    cbxCmentarz->setCurrentIndex(0);
    edtKwatera->clear();
    cbxStan->setCurrentIndex(0);
    cbxOplata->setCurrentIndex(0);
    edtDysponent->clear();
    edtPochowany->clear();
    Filtruj();
}

// ---------------------------------------------------------------------------------------
// The grave window

TGrobTab::TGrobTab(const QString& menuCaption, QWidget* parent) : TbcListWindow(TListKind::Edit, menuCaption, parent)
{
    grdMain->setRowSelect(true);
    Lay(tlbrMain, {actDodaj, actPopraw, actAUUsun, nullptr, DataSetRefresh1});
    Lay(pmnGrid, {actDodaj, actPopraw, actAUUsun, nullptr, DataSetRefresh1});
}

TGrob::TGrob(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TGrob"));
    setWindowTitle(u("Grób"));
    using K = TFieldKind;
    // The displayOnly fields hold joined names, the count of the buried and the day paid until.
    // They are not typed here: the names follow from the holder links below, and the other two
    // from the rows on the tabs.
    AddFields({
        {.name = "cbxCmentarz", .caption = "Cmentarz:", .field = "GRB_MPZ_ID", .kind = K::Lookup,
         .hint = "Cmentarz, na którym jest grób", .span = 3, .lookup = &Lists::MiejscaSpoczynku},
        {.name = "edtKwatera", .caption = "Kwatera:", .field = "GRB_KWATERA", .kind = K::Edit,
         .hint = "Kwatera cmentarza", .row = 1},
        {.name = "edtRzad", .caption = "Rząd:", .field = "GRB_RZAD", .kind = K::Edit, .hint = "Rząd w kwaterze",
         .row = 1, .column = 3},
        {.name = "edtNumer", .caption = "Numer:", .field = "GRB_NUMER", .kind = K::Edit,
         .hint = "Numer grobu w rzędzie", .row = 1, .column = 5},
        {.name = "cbxRodzaj", .caption = "Rodzaj:", .field = "GRB_RGB_ID", .kind = K::Lookup, .hint = "Rodzaj grobu",
         .row = 2, .lookup = &Lists::RodzajeGrobow},
        {.name = "edtMiejsc", .caption = "Miejsc:", .field = "GRB_MIEJSC", .kind = K::Edit,
         .hint = "Liczba miejsc w grobie", .row = 2, .column = 3},
        {.name = "edtPochowanych", .caption = "Pochowanych:", .field = "GRB_POCHOWANYCH", .kind = K::Edit,
         .hint = "Liczba pochowanych (bez ekshumowanych)", .row = 2, .column = 5, .displayOnly = true},
        {.name = "edtDysponent", .caption = "Dysponent:", .field = "CLC_DYSPONENT", .kind = K::Edit,
         .hint = "Dysponent grobu", .row = 3, .span = 3, .displayOnly = true},
        {.name = "edtDysponent2", .caption = "Drugi dysponent:", .field = "CLC_DYSPONENT2", .kind = K::Edit,
         .hint = "Drugi dysponent grobu", .row = 4, .span = 3, .displayOnly = true},
        {.name = "edtOplaconyDo", .caption = "Opłacony do:", .field = "GRB_OPLACONY_DO", .kind = K::Edit,
         .hint = "Ostatni dzień opłaconego okresu", .row = 3, .column = 7, .displayOnly = true},
        {.name = "edtPlanX", .caption = "Kolumna na planie:", .field = "GRB_PLAN_X", .kind = K::Edit,
         .hint = "Kolumna na planie kwatery (bez niej: numer)", .row = 5},
        {.name = "edtPlanY", .caption = "Wiersz na planie:", .field = "GRB_PLAN_Y", .kind = K::Edit,
         .hint = "Wiersz na planie kwatery (bez niego: rząd)", .row = 5, .column = 3},
        {.name = "edtUwagi", .caption = "Notatka:", .field = "GRB_UWAGI", .kind = K::Memo, .hint = "Notatka", .row = 6,
         .span = 7},
    });
    // linkField is the grave's column for the chosen person's id, and copies lists the name fields
    // that go with it. The two links must keep their own prefixes, or the second holder's name
    // would land in the first holder's fields.
    AddLinks({{.name = "btnDysponent", .kind = &kHolder, .linkField = "GRB_DYSP_O_ID", .copies = personCopies("DYSP_"),
               .row = 3, .column = 4},
              {.name = "btnDysponent2", .kind = &kHolder, .linkField = "GRB_DYSP2_O_ID",
               .copies = personCopies("DYSP2_"), .row = 4, .column = 4}});
    lnkDysponent = Field<TRecordLink>("btnDysponent");
    lnkDysponent2 = Field<TRecordLink>("btnDysponent2");
    rgrStan = new DbRadioGroup(pnlClient);
    rgrStan->setObjectName(QStringLiteral("rgrStan"));
    rgrStan->setTitle(u("Stan"));
    for (int s = 0; s < kStanyGrobow; ++s)
        rgrStan->addItem(StanGrobuText(s), s);
    // Grid column 8, spanning rows 0 to 5, puts the states to the right of the fields, whose last
    // column is 7.
    FieldGrid()->addWidget(rgrStan, 0, 8, 6, 1, Qt::AlignTop);
    Field<QWidget>("edtUwagi")->setMaximumHeight(60);
    auto* paid = Field<QWidget>("edtOplaconyDo");
    // The width is measured from a sample date in the control's own font, with 16 pixels to spare
    // for the frame and margins, so that a full date isn't cut off when the column is narrow.
    paid->setMinimumWidth(paid->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 16);

    // The fees and the burials.
    pgcSzczegoly = new QTabWidget(pnlClient);
    pgcSzczegoly->setObjectName(QStringLiteral("pgcSzczegoly"));
    tabOplaty = new TGrobTab(u("&Opłaty"), pgcSzczegoly);
    tabOplaty->setObjectName(QStringLiteral("tabOplaty"));
    tabOplaty->SetColumns({{.field = QStringLiteral("OZG_OD"), .width = 85},
                           {.field = QStringLiteral("OZG_DO"), .width = 85},
                           {.field = QStringLiteral("OZG_KWOTA"), .width = 90},
                           {.field = QStringLiteral("OZG_DT_WPLATY"), .width = 85},
                           {.field = QStringLiteral("OZG_NR"), .title = u("Nr"), .width = 40},
                           {.field = QStringLiteral("OZG_ROK"), .width = 45},
                           {.field = QStringLiteral("CLC_WPLACAJACY"), .width = 180},
                           {.field = QStringLiteral("OZG_UWAGI"), .width = 160}});
    tabOplaty->RefreshKeyField = QStringLiteral("OZG_ID");
    // Adding and editing go through the grave window rather than straight to the tab's dataset,
    // because the grave itself has to be saved first; see runDetail.
    tabOplaty->actDodajExecute = [this] { DodajOplate(); };
    tabOplaty->actPoprawExecute = [this] { PoprawOplate(); };
    actPokwitowanie = tabOplaty->MakeAction(QStringLiteral("actPokwitowanie"), u("Po&kwitowanie"),
                                            u("Pokwitowanie wniesionej opłaty"), {}, [this] {
                                                // The module is asked for at the click, not when the
                                                // action is made: in the constructor nothing is
                                                // bound yet and module() gives null.
                                                Dataset* f = module() ? module()->qryOplaty : nullptr;
                                                if (!f || !f->isActive() || f->isEmpty())
                                                    return;
                                                const QVariant key = f->value(QStringLiteral("OZG_ID"));
                                                ShowPrintForm(QStringLiteral("TprtPokwitowanieOplaty"),
                                                              [key](TbcPrintDlg& w) { w.SetKey(key); });
                                            });
    // The receipt is laid on the toolbar here and not in TGrobTab, because the burials tab is
    // built from the same class and has no receipt.
    TbcListWindow::Lay(tabOplaty->tlbrMain, {nullptr, actPokwitowanie});
    pgcSzczegoly->addTab(tabOplaty, u("Opłaty"));
    tabPochowani = new TGrobTab(u("&Pochowani"), pgcSzczegoly);
    tabPochowani->setObjectName(QStringLiteral("tabPochowani"));
    tabPochowani->SetColumns({{.field = QStringLiteral("CLC_POCHOWANY"), .width = 200},
                              {.field = QStringLiteral("PCH_DT_ZGONU"), .width = 85},
                              {.field = QStringLiteral("PCH_DT_POCHOWANIA"), .width = 95},
                              {.field = QStringLiteral("PCH_DT_EKSHUMACJI"), .width = 95},
                              {.field = QStringLiteral("PCH_PRZENIESIONY_DO"), .width = 150},
                              {.field = QStringLiteral("ZGN_ROK"), .title = u("Rok w księdze"), .width = 80},
                              {.field = QStringLiteral("ZGN_LP"), .title = u("Nr w księdze"), .width = 80}});
    tabPochowani->RefreshKeyField = QStringLiteral("PCH_ID");
    tabPochowani->actDodajExecute = [this] { DodajPochowanego(); };
    tabPochowani->actPoprawExecute = [this] { PoprawPochowanego(); };
    pgcSzczegoly->addTab(tabPochowani, u("Pochowani"));
    pgcSzczegoly->setMinimumHeight(220);
    // Row 7 is the first one below the note in row 6. Spanning columns 0 to 8, the tabs run under
    // the fields and the states alike, and the stretch on this row gives them the window's spare
    // height.
    FieldGrid()->addWidget(pgcSzczegoly, 7, 0, 1, 9);
    FieldGrid()->setRowStretch(7, 1);
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(3, 1);
    FieldGrid()->setColumnStretch(7, 1);
    // On Windows this hint gives a dialog a thin border that can't be dragged. It is taken off so
    // that the user can enlarge the window and see more of the two lists.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    resize(980, 640);
}

// Gives the bound module as a TdmfGroby, or null when none is bound or it is of another class.
TdmfGroby* TGrob::module() const
{
    return qobject_cast<TdmfGroby*>(Module());
}

void TGrob::BindToDataSet(QObject* module, Dataset* dataset)
{
    TbcKsiegaPozycja::BindToDataSet(module, dataset);  // the holders' links too
    rgrStan->setDataField(dataset, QStringLiteral("GRB_STAN"));
    // The parameter hides the method of the same name, hence this->. The base call comes first
    // because module() reads the module the base was given. Another kind of module leaves the two
    // tabs without a dataset.
    if (TdmfGroby* m = this->module()) {
        tabOplaty->SetDataSet(m->qryOplaty);
        tabPochowani->SetDataSet(m->qryPochowani);
    }
}

// The window system sends spontaneous show events, for example when a minimised window is
// restored. These are left out, so the lists are read when the program shows the window and keep
// their current row afterwards.
void TGrob::showEvent(QShowEvent* event)
{
    // The lists of the grave shown (a new one: empty until it is saved).
    if (!event->spontaneous())
        RunGuarded([this] {
            Dataset* d = DataSet();
            // The state decides, so callers must call append or edit before they show the window.
            // In insert state the id 0 empties both lists; otherwise the fees and burials of the
            // grave shown before would stand under the new one.
            if (TdmfGroby* m = module(); m && d)
                m->OpenDetails(d->state() == DatasetState::Insert ? 0 : d->intValue(QStringLiteral("GRB_ID")));
        });
    TbcKsiegaPozycja::showEvent(event);
}

// Saves the grave if it is being edited and makes sure the detail lists are its own. True means
// that a fee or burial may now be opened; on false the caller must stop.
bool TGrob::GraveSaved()
{
    Dataset* d = DataSet();
    TdmfGroby* m = module();
    if (!d || !m)
        return false;
    if (d->isEditing() && !d->post())
        return false;
    // Asked again after the post: a row still in edit state counts as not saved, even if the post
    // didn't report a failure.
    if (d->isEditing())
        return false;
    // Read after the post, since a new grave can't be relied on to have its id before it is
    // stored.
    const int id = d->intValue(QStringLiteral("GRB_ID"));
    // A new grave was shown with the lists opened for 0. Once it is saved, say as 42, they are
    // opened for 42. For a grave whose lists are already open nothing is read, which keeps the row
    // the user picked for editing.
    if (m->DetailGraveId() != id)
        m->OpenDetails(id);
    return id != 0;
}

// Runs a fee or burial dialog from start to end: saves the grave, adds or edits a row of the
// detail, then refreshes that list and the grave. The dialog is passed in newly made and is
// deleted here on every path; key names the detail's id field.
void TGrob::runDetail(TbcRecordDialog* dialog, Dataset* detail, bool insert, const QString& key)
{
    // Ownership is taken before the first return. Otherwise a dialog that is never run would stay
    // alive as a child of the grave window until that window closed.
    std::unique_ptr<TbcRecordDialog> owned(dialog);
    if (!GraveSaved())
        return;
    // Asked only after GraveSaved, which may have just opened the lists for another id. Editing
    // needs an existing row, adding doesn't.
    if (!insert && detail->isEmpty())
        return;
    dialog->BindToDataSet(module(), detail);
    if (insert)
        detail->append();
    else
        detail->edit();
    ExecModal(*dialog);
    // A dialog left without saving gives up its row, so an appended fee or burial doesn't linger
    // in the list half entered.
    CancelIfEditing(detail);
    // The dialog goes before the rows are read again, so none of its bound controls has to follow
    // the refresh.
    owned.reset();
    RefreshAndRelocate(detail, key);
    // The fees and burials change what the grave shows (paid until, those lying there).
    Dataset* d = DataSet();
    // A grave in edit state isn't read again, so values being typed aren't replaced by the stored
    // ones.
    if (d && !d->isEditing())
        d->refreshRecord(QStringLiteral("GRB_ID"));
}

void TGrob::DodajOplate()
{
    runDetail(new TOplataZaGrob(this), module()->qryOplaty, true, QStringLiteral("OZG_ID"));
}

void TGrob::PoprawOplate()
{
    runDetail(new TOplataZaGrob(this), module()->qryOplaty, false, QStringLiteral("OZG_ID"));
}

void TGrob::DodajPochowanego()
{
    runDetail(new TPochowany(this), module()->qryPochowani, true, QStringLiteral("PCH_ID"));
}

void TGrob::PoprawPochowanego()
{
    runDetail(new TPochowany(this), module()->qryPochowani, false, QStringLiteral("PCH_ID"));
}

// ---------------------------------------------------------------------------------------
// The fee and burial dialogs

TOplataZaGrob::TOplataZaGrob(QWidget* owner) : TbcDbDialogT1(owner)
{
    setObjectName(QStringLiteral("TOplataZaGrob"));
    setWindowTitle(u("Opłata za grób"));
    SetButtonHints();
    using K = TFieldKind;
    // The receipt's number and year are shown but not typed, and the payer's name comes from the
    // link below. The period is two inclusive days: both the first and the last are paid for.
    AddFields({
        {.name = "edtOd", .caption = "Opłacony od:", .field = "OZG_OD", .kind = K::Date,
         .hint = "Pierwszy dzień opłaconego okresu"},
        {.name = "edtDo", .caption = "Opłacony do:", .field = "OZG_DO", .kind = K::Date,
         .hint = "Ostatni dzień opłaconego okresu", .column = 3},
        {.name = "edtKwota", .caption = "Kwota:", .field = "OZG_KWOTA", .kind = K::Number, .hint = "Kwota opłaty",
         .row = 1},
        {.name = "edtDtWplaty", .caption = "Data wpłaty:", .field = "OZG_DT_WPLATY", .kind = K::Date,
         .hint = "Dzień wniesienia opłaty", .row = 2},
        {.name = "edtNr", .caption = "Nr pokwitowania:", .field = "OZG_NR", .kind = K::Edit,
         .hint = "Numer pokwitowania w roku wpłaty", .row = 2, .column = 3, .displayOnly = true},
        {.name = "edtRok", .caption = "Rok:", .field = "OZG_ROK", .kind = K::Edit, .hint = "Rok wpłaty", .row = 2,
         .column = 5, .displayOnly = true},
        {.name = "edtWplacajacy", .caption = "Wpłacający:", .field = "CLC_WPLACAJACY", .kind = K::Edit,
         .hint = "Osoba wnosząca opłatę", .row = 3, .span = 3, .displayOnly = true},
        {.name = "edtUwagi", .caption = "Notatka:", .field = "OZG_UWAGI", .kind = K::Edit, .hint = "Notatka", .row = 4,
         .span = 5},
    });
    AddLinks({{.name = "btnWplacajacy", .kind = &kPayer, .linkField = "OZG_WPLACAJACY_O_ID",
               .copies = personCopies("O_"), .row = 3, .column = 4}});
    lnkWplacajacy = Field<TRecordLink>("btnWplacajacy");
    // Row 1 holds the amount alone and leaves column 2 free, so the currency stands just after it.
    FieldGrid()->addWidget(new QLabel(u("zł"), pnlClient), 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    FieldGrid()->setColumnStretch(1, 1);
    FieldGrid()->setColumnStretch(3, 1);
    resize(620, 240);
}

TPochowany::TPochowany(QWidget* owner) : TbcDbDialogT1(owner)
{
    setObjectName(QStringLiteral("TPochowany"));
    setWindowTitle(u("Pochowany"));
    SetButtonHints();
    using K = TFieldKind;
    // The entry from the register is only shown here; its link, PCH_ZGN_ID, is set by
    // TGrobZgonu::Pochowaj. Surname and first names are for those who aren't in the register. An
    // exhumation date matters beyond the record: whoever has one no longer counts among those
    // lying in the grave, which frees a place.
    AddFields({
        {.name = "edtZKsiegi", .caption = "Z Księgi Zmarłych:", .field = "CLC_POCHOWANY", .kind = K::Edit,
         .hint = "Zmarły wpisany do Księgi Zmarłych", .span = 3, .displayOnly = true},
        {.name = "edtNazwisko", .caption = "Nazwisko:", .field = "PCH_NAZWISKO", .kind = K::Edit,
         .hint = "Nazwisko pochowanego (spoza Księgi Zmarłych)", .row = 1},
        {.name = "edtImiona", .caption = "Imiona:", .field = "PCH_IMIONA", .kind = K::Edit,
         .hint = "Imiona pochowanego", .row = 1, .column = 3},
        {.name = "edtDtUr", .caption = "Data urodzenia:", .field = "PCH_DT_UR", .kind = K::Date,
         .hint = "Data urodzenia", .row = 2},
        {.name = "edtDtZgonu", .caption = "Data zgonu:", .field = "PCH_DT_ZGONU", .kind = K::Date, .hint = "Data zgonu",
         .row = 2, .column = 3},
        {.name = "edtDtPochowania", .caption = "Data pochowania:", .field = "PCH_DT_POCHOWANIA", .kind = K::Date,
         .hint = "Data pochowania", .row = 3},
        {.name = "edtDtEkshumacji", .caption = "Data ekshumacji:", .field = "PCH_DT_EKSHUMACJI", .kind = K::Date,
         .hint = "Data ekshumacji", .row = 4},
        {.name = "edtDtPrzeniesienia", .caption = "Data przeniesienia:", .field = "PCH_DT_PRZENIESIENIA",
         .kind = K::Date, .hint = "Data przeniesienia szczątków", .row = 4, .column = 3},
        {.name = "edtPrzeniesionyDo", .caption = "Przeniesiony do:", .field = "PCH_PRZENIESIONY_DO", .kind = K::Edit,
         .hint = "Dokąd przeniesiono szczątki", .row = 5, .span = 3},
        {.name = "edtUwagi", .caption = "Notatka:", .field = "PCH_UWAGI", .kind = K::Edit, .hint = "Notatka", .row = 6,
         .span = 3},
    });
    FieldGrid()->setColumnStretch(1, 1);
    FieldGrid()->setColumnStretch(3, 1);
    resize(620, 280);
}

TUstawieniaCmentarza::TUstawieniaCmentarza(QWidget* owner) : TbcDbDialogT1(owner)
{
    setObjectName(QStringLiteral("TUstawieniaCmentarza"));
    setWindowTitle(u("Ustawienia cmentarza"));
    SetButtonHints();
    using K = TFieldKind;
    // Both values serve new fees. A period ends the given years after its first day, less one day:
    // with 20 years, a fee from 2019-05-01 runs to 2039-04-30.
    AddFields({
        {.name = "edtLata", .caption = "Lata opłaty:", .field = "UCM_LAT_OPLATY", .kind = K::Edit,
         .hint = "Na ile lat wnosi się opłatę za grób"},
        {.name = "edtKwota", .caption = "Kwota opłaty:", .field = "UCM_KWOTA_OPLATY", .kind = K::Number,
         .hint = "Kwota proponowana przy nowej opłacie", .row = 1},
    });
    FieldGrid()->addWidget(new QLabel(u("zł"), pnlClient), 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    resize(360, 140);
}

// ---------------------------------------------------------------------------------------
// From the death register

TGrobZgonu::TGrobZgonu(int deathId, QWidget* owner) : QDialog(owner), m_deathId(deathId)
{
    setObjectName(QStringLiteral("TGrobZgonu"));
    setWindowTitle(u("Grób zmarłego"));
    // The dialog has a module of its own, so its filter and order don't disturb a graves list that
    // may be open at the same time.
    dmfGroby = new TdmfGroby(this);
    // The outer joins keep the death's row even when the person or the cemetery is missing.
    // value(0) gives an empty list when no row is found, and value(n) of that an invalid variant,
    // so the header then shows empty texts instead of reading out of range.
    const QVariantList death = cnMain()
                                   .selectRows(QStringLiteral("SELECT o_nazwisko, o_imie1, o_imie2, zgn_dt, zgn_pogrzeb_mpz_id,"
                                                              " mpz_okreslenie FROM zgony"
                                                              " LEFT OUTER JOIN osoby ON zgn_o_id = o_id"
                                                              " LEFT OUTER JOIN miejsca_spocz_zm ON zgn_pogrzeb_mpz_id = mpz_id"
                                                              " WHERE zgn_id = :id"),
                                               {{QStringLiteral("id"), deathId}})
                                   .value(0);
    // An id of 0 would narrow nothing and list the graves of all cemeteries. Run turns away a
    // death without a cemetery before it makes this window.
    m_cemeteryId = death.value(4).toInt();
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(u("Zmarły: %1, data zgonu: %2\nCmentarz: %3")
                                  .arg(text::SurnameNamesText(death.value(0).toString(), death.value(1).toString(),
                                                              death.value(2).toString()),
                                       shortDateText(death.value(3).toDate()),
                                       death.value(5).toString()),
                              this);
    header->setObjectName(QStringLiteral("lblZmarly"));
    layout->addWidget(header);
    lstGroby = new TbcListWindow(TListKind::Browse, u("&Groby"), this);
    lstGroby->setObjectName(QStringLiteral("lstGroby"));
    lstGroby->SetColumns({{.field = QStringLiteral("GRB_KWATERA"), .width = 60},
                          {.field = QStringLiteral("GRB_RZAD"), .width = 45},
                          {.field = QStringLiteral("GRB_NUMER"), .width = 50},
                          {.field = QStringLiteral("RGB_NAZWA"), .width = 90},
                          {.field = QStringLiteral("CLC_STAN"), .width = 95},
                          {.field = QStringLiteral("GRB_MIEJSC"), .width = 50},
                          {.field = QStringLiteral("GRB_POCHOWANYCH"), .width = 96},
                          {.field = QStringLiteral("CLC_DYSPONENT"), .width = 180}});
    lstGroby->grdMain->setRowSelect(true);
    TbcListWindow::Lay(lstGroby->tlbrMain, {lstGroby->actSearch, nullptr, lstGroby->DataSetRefresh1});
    chkWolneMiejsce = new QCheckBox(u("&Tylko groby z wolnym miejscem"), this);
    chkWolneMiejsce->setObjectName(QStringLiteral("chkWolneMiejsce"));
    // Ticked before the signal is connected, so this doesn't read the graves; the first reading
    // comes below, once the order is set.
    chkWolneMiejsce->setChecked(true);
    layout->addWidget(chkWolneMiejsce);
    connect(chkWolneMiejsce, &QCheckBox::toggled, this, [this] { RunGuarded([this] { Odswiez(); }); });
    dmfGroby->qryGroby->setSortedFields(QStringLiteral("GRB_KWATERA; GRB_RZAD; GRB_NUMER"));
    // Must follow the making of the check box, since Odswiez reads it.
    RunGuarded([this] { Odswiez(); });
    lstGroby->SetDataSet(dmfGroby->qryGroby);
    // The button is made further down. The lambda reads the member at the double click, by which
    // time it is set.
    lstGroby->grdMainDblClick = [this] { btnPochowaj->click(); };
    layout->addWidget(lstGroby, 1);
    auto* buttons = new QHBoxLayout;
    btnNowyGrob = new QPushButton(u("&Nowy grób..."), this);
    btnNowyGrob->setObjectName(QStringLiteral("btnNowyGrob"));
    btnNowyGrob->setToolTip(u("Utwórz nowy grób na tym cmentarzu"));
    btnPochowaj = new QPushButton(u("&Pochowaj w wybranym grobie"), this);
    btnPochowaj->setObjectName(QStringLiteral("btnPochowaj"));
    btnZamknij = new QPushButton(u("&Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    buttons->addWidget(btnNowyGrob);
    buttons->addStretch(1);
    buttons->addWidget(btnPochowaj);
    buttons->addWidget(btnZamknij);
    layout->addLayout(buttons);
    connect(btnNowyGrob, &QPushButton::clicked, this, [this] { RunGuarded([this] { NowyGrob(); }); });
    connect(btnPochowaj, &QPushButton::clicked, this, [this] {
        RunGuarded([this] {
            // The window closes only when the burial was stored. After a refusal it stays open,
            // and the user can pick another grave.
            if (Pochowaj())
                accept();
        });
    });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 460);
}

// Reads the graves of the death's cemetery, with or without the full ones. Each call builds a
// fresh filter, so nothing is left over from the one before.
void TGrobZgonu::Odswiez()
{
    TGraveFilter filter;
    filter.cemeteryId = m_cemeteryId;
    filter.freePlace = chkWolneMiejsce->isChecked();
    dmfGroby->ApplyFilter(filter);
}

// The grave is added through the dataset that the list below shows. The append comes before the
// window is run, because its show event looks at the state to open empty fee and burial lists.
void TGrobZgonu::NowyGrob()
{
    Dataset* g = dmfGroby->qryGroby;
    TGrob entry(this);
    entry.BindToDataSet(dmfGroby, g);
    g->append();
    ExecModal(entry);
    CancelIfEditing(g);
}

// Puts the deceased into the grave selected in the list. True means the burial is stored and
// m_buriedIn is set; on false nothing is left pending in the burials.
bool TGrobZgonu::Pochowaj()
{
    Dataset* g = dmfGroby->qryGroby;
    if (!g->isActive() || g->isEmpty()) {
        ShowInfo(u("Wybierz grób albo utwórz nowy."));
        return false;
    }
    const int grave = g->intValue(QStringLiteral("GRB_ID"));
    const QVariantList death = cnMain()
                                   .selectRows(QStringLiteral("SELECT zgn_dt, zgn_pogrzeb_dt FROM zgony WHERE zgn_id = :id"),
                                               {{QStringLiteral("id"), m_deathId}})
                                   .value(0);
    // qryPochowani holds the burials of the grave given here, so this must come before the append.
    // No grave id is set on the new row below.
    dmfGroby->OpenDetails(grave);
    Dataset* p = dmfGroby->qryPochowani;
    p->append();
    // This ties the burial to the register entry. Run later finds the grave by it and opens that
    // grave instead of offering the choice again.
    p->setValue(QStringLiteral("PCH_ZGN_ID"), m_deathId);
    p->setValue(QStringLiteral("PCH_DT_ZGONU"), death.value(0));
    // The register's value is read as a date with a time, and only the day goes into the burial: a
    // funeral at 11:00 leaves just its date. With no funeral date the field isn't touched.
    const QDateTime funeral = death.value(1).toDateTime();
    if (funeral.isValid())
        p->setValue(QStringLiteral("PCH_DT_POCHOWANIA"), funeral.date());
    // A refused post leaves the row in insert state. It is given up here, so that a second try
    // starts with a new row.
    if (!p->post()) {
        CancelIfEditing(p);
        return false;
    }
    m_buriedIn = grave;
    return true;
}

// Gives the id of the grave the deceased lies in, or a null variant. There are three ways through:
// already buried, so that grave's window is opened; no cemetery in the entry, so only a message;
// otherwise the choice of a grave.
QVariant TGrobZgonu::Run(QWidget* owner, int deathId)
{
    // MIN makes one answer of what may be several burials, or null when there is none: with
    // burials in graves 12 and 30 it gives 12.
    const QVariant buried = cnMain().selectValue(
        QStringLiteral("SELECT MIN(pch_grb_id) FROM pochowani WHERE pch_zgn_id = :id"), {{QStringLiteral("id"), deathId}});
    if (!buried.isNull()) {
        OpenGraveWindow(buried.toInt(), owner);
        return buried;
    }
    const QVariant cemetery = cnMain().selectValue(QStringLiteral("SELECT zgn_pogrzeb_mpz_id FROM zgony WHERE zgn_id = :id"),
                                                   {{QStringLiteral("id"), deathId}});
    if (cemetery.isNull()) {
        ShowInfo(u("Pozycja Księgi Zmarłych nie ma miejsca spoczynku: wybierz je najpierw."));
        return {};
    }
    TGrobZgonu window(deathId, owner);
    ExecModal(window);
    // BuriedIn stays 0 when the window was closed without a burial. It is turned into a null
    // variant, so the caller can't take 0 for a grave's id.
    return window.BuriedIn() ? QVariant(window.BuriedIn()) : QVariant();
}

// Opens one grave for editing, apart from any list, and returns when its window is closed.
void OpenGraveWindow(int graveId, QWidget* owner)
{
    // Declared before the window, so it is destroyed after it: the window's controls are bound to
    // the module's datasets and must not outlive them.
    TdmfGroby module;
    TGraveFilter filter;
    filter.graveId = graveId;
    module.ApplyFilter(filter);
    Dataset* g = module.qryGroby;
    // No grave has this id, perhaps because it was deleted in the meantime; there is no row to
    // edit, so no window is shown.
    if (g->isEmpty())
        return;
    TGrob entry(owner);
    entry.BindToDataSet(&module, g);
    g->edit();
    ExecModal(entry);
    CancelIfEditing(g);
}

}  // namespace olvex
