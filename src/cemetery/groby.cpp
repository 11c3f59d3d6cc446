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

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

std::vector<TPickerCopy> personCopies(const char* prefix)
{
    const QString p = QString::fromLatin1(prefix);
    return {{QStringLiteral("O_NAZWISKO"), p + QStringLiteral("NAZWISKO")},
            {QStringLiteral("O_IMIE1"), p + QStringLiteral("IMIE1")},
            {QStringLiteral("O_IMIE2"), p + QStringLiteral("IMIE2")}};
}

const TLinkKind kHolder{"TOsobyLW", "O_ID", "Wybierz dysponenta grobu", "Usuń dysponenta grobu"};
const TLinkKind kPayer{"TOsobyLW", "O_ID", "Wybierz osobę wpłacającą", "Usuń osobę wpłacającą"};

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
    dmfGroby = new TdmfGroby(this);
    SetColumns({{QStringLiteral("MPZ_OKRESLENIE"), {}, 150},
                {QStringLiteral("GRB_KWATERA"), {}, 60},
                {QStringLiteral("GRB_RZAD"), {}, 45},
                {QStringLiteral("GRB_NUMER"), {}, 50},
                {QStringLiteral("RGB_NAZWA"), {}, 90},
                {QStringLiteral("CLC_STAN"), {}, 95},
                {QStringLiteral("GRB_MIEJSC"), {}, 50},
                {QStringLiteral("GRB_POCHOWANYCH"), {}, 96},
                {QStringLiteral("CLC_DYSPONENT"), {}, 180},
                {QStringLiteral("GRB_OPLACONY_DO"), {}, 85},
                {QStringLiteral("GRB_ID"), {}, 64}});
    SetRegister(dmfGroby, dmfGroby->qryGroby);
    // A grave's place orders by cemetery, quarter, row and number together.
    SetSortFields(QStringLiteral("MPZ_OKRESLENIE"),
                  {QStringLiteral("MPZ_OKRESLENIE"), QStringLiteral("GRB_KWATERA"), QStringLiteral("GRB_RZAD"),
                   QStringLiteral("GRB_NUMER")});
    SetSortFields(QStringLiteral("GRB_KWATERA"),
                  {QStringLiteral("GRB_KWATERA"), QStringLiteral("GRB_RZAD"), QStringLiteral("GRB_NUMER")});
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
    cbxStan->addItem(u("(każdy)"), -1);
    for (int s = 0; s < kStanyGrobow; ++s)
        cbxStan->addItem(StanGrobuText(s), s);
    cbxOplata = new QComboBox(pnlFiltr);
    cbxOplata->setObjectName(QStringLiteral("cbxOplata"));
    cbxOplata->setToolTip(u("Opłata za grób"));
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
    for (QComboBox* combo : {cbxCmentarz, cbxStan, cbxOplata})
        connect(combo, &QComboBox::activated, actFiltruj, &QAction::trigger);
    m_layout->insertWidget(1, pnlFiltr);
    mnuKsiega->addSeparator();
    mnuKsiega->addAction(actFiltruj);
    mnuKsiega->addAction(actWyczysc);
    actUstawienia = MakeAction(QStringLiteral("actUstawienia"), u("&Ustawienia cmentarza..."),
                               u("Lata, na które wnosi się opłatę, i proponowana kwota"), {}, [this] {
                                   Dataset* settings = dmfGroby->qryUstawienia;
                                   OpenIfClosed(settings);
                                   if (settings->isEmpty())
                                       return;
                                   TUstawieniaCmentarza dialog(this);
                                   dialog.BindToDataSet(dmfGroby, settings);
                                   settings->edit();
                                   ExecModal(dialog);
                                   CancelIfEditing(settings);
                               });
    mnuKsiega->addSeparator();
    mnuKsiega->addAction(actUstawienia);

    actKartaGrobu = AddPrintAction(QStringLiteral("actKartaGrobu"), u("&Karta grobu"), [this] {
        Dataset* d = DataSet();
        if (!d || !d->isActive() || d->isEmpty())
            return;
        const QVariant key = d->value(QStringLiteral("GRB_ID"));
        ShowPrintForm(QStringLiteral("TprtKartaGrobu"), [key](TbcPrintDlg& w) { w.SetKey(key); });
    });
    actKsiegaCmentarna = AddPrintAction(QStringLiteral("actKsiegaCmentarna"), u("Księga &cmentarna"),
                                        [] { ShowPrintForm(QStringLiteral("TprtKsiegaCmentarna")); });
    actGrobyDoPrzedluzenia =
        AddPrintAction(QStringLiteral("actGrobyDoPrzedluzenia"), u("Groby do &przedłużenia opłaty"), [] {
            ShowPrintForm(QStringLiteral("TprtGrobyDoPrzedluzenia"),
                          [](TbcPrintDlg& w) { w.SetYear(TdmfGroby::Today().year()); });
        });
    resize(1100, 520);
}

void TGroby::FormShow()
{
    // The cemeteries: those with graves and the active resting places.
    cbxCmentarz->clear();
    cbxCmentarz->addItem(u("(wszystkie)"), 0);
    for (const QVariantList& r :
         cnMain().selectRows(QStringLiteral("SELECT mpz_id, mpz_okreslenie FROM miejsca_spocz_zm WHERE mpz_f_aktualny = 1"
                                            " OR EXISTS (SELECT 1 FROM groby WHERE grb_mpz_id = mpz_id) ORDER BY mpz_lp, mpz_okreslenie")))
        cbxCmentarz->addItem(r.value(1).toString(), r.value(0));
    TbcKsiega::FormShow();
}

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
    PostIfEditing(d);
    const QVariant key = d->isActive() && !d->isEmpty() ? d->value(QStringLiteral("GRB_ID")) : QVariant();
    dmfGroby->ApplyFilter(FilterOfControls());
    if (!key.isNull() && !d->locate(QStringLiteral("GRB_ID"), key))
        d->first();
    UpdateActions();
}

void TGroby::Wyczysc()
{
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
    AddFields({
        {"cbxCmentarz", "Cmentarz:", "GRB_MPZ_ID", K::Lookup, "Cmentarz, na którym jest grób", 0, 1, 3, false, &Lists::MiejscaSpoczynku},
        {"edtKwatera", "Kwatera:", "GRB_KWATERA", K::Edit, "Kwatera cmentarza", 1, 1},
        {"edtRzad", "Rząd:", "GRB_RZAD", K::Edit, "Rząd w kwaterze", 1, 3},
        {"edtNumer", "Numer:", "GRB_NUMER", K::Edit, "Numer grobu w rzędzie", 1, 5},
        {"cbxRodzaj", "Rodzaj:", "GRB_RGB_ID", K::Lookup, "Rodzaj grobu", 2, 1, 1, false, &Lists::RodzajeGrobow},
        {"edtMiejsc", "Miejsc:", "GRB_MIEJSC", K::Edit, "Liczba miejsc w grobie", 2, 3},
        {"edtPochowanych", "Pochowanych:", "GRB_POCHOWANYCH", K::Edit, "Liczba pochowanych (bez ekshumowanych)", 2, 5, 1,
         true},
        {"edtDysponent", "Dysponent:", "CLC_DYSPONENT", K::Edit, "Dysponent grobu", 3, 1, 3, true},
        {"edtDysponent2", "Drugi dysponent:", "CLC_DYSPONENT2", K::Edit, "Drugi dysponent grobu", 4, 1, 3, true},
        {"edtOplaconyDo", "Opłacony do:", "GRB_OPLACONY_DO", K::Edit, "Ostatni dzień opłaconego okresu", 3, 7, 1, true},
        {"edtPlanX", "Kolumna na planie:", "GRB_PLAN_X", K::Edit, "Kolumna na planie kwatery (bez niej: numer)", 5, 1},
        {"edtPlanY", "Wiersz na planie:", "GRB_PLAN_Y", K::Edit, "Wiersz na planie kwatery (bez niego: rząd)", 5, 3},
        {"edtUwagi", "Notatka:", "GRB_UWAGI", K::Memo, "Notatka", 6, 1, 7},
    });
    AddLinks({{"btnDysponent", &kHolder, "GRB_DYSP_O_ID", personCopies("DYSP_"), 3, 4},
              {"btnDysponent2", &kHolder, "GRB_DYSP2_O_ID", personCopies("DYSP2_"), 4, 4}});
    lnkDysponent = Field<TRecordLink>("btnDysponent");
    lnkDysponent2 = Field<TRecordLink>("btnDysponent2");
    rgrStan = new DbRadioGroup(pnlClient);
    rgrStan->setObjectName(QStringLiteral("rgrStan"));
    rgrStan->setTitle(u("Stan"));
    for (int s = 0; s < kStanyGrobow; ++s)
        rgrStan->addItem(StanGrobuText(s), s);
    FieldGrid()->addWidget(rgrStan, 0, 8, 6, 1, Qt::AlignTop);
    Field<QWidget>("edtUwagi")->setMaximumHeight(60);
    auto* paid = Field<QWidget>("edtOplaconyDo");
    paid->setMinimumWidth(paid->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 16);

    // The fees and the burials.
    pgcSzczegoly = new QTabWidget(pnlClient);
    pgcSzczegoly->setObjectName(QStringLiteral("pgcSzczegoly"));
    tabOplaty = new TGrobTab(u("&Opłaty"), pgcSzczegoly);
    tabOplaty->setObjectName(QStringLiteral("tabOplaty"));
    tabOplaty->SetColumns({{QStringLiteral("OZG_OD"), {}, 85},
                           {QStringLiteral("OZG_DO"), {}, 85},
                           {QStringLiteral("OZG_KWOTA"), {}, 90},
                           {QStringLiteral("OZG_DT_WPLATY"), {}, 85},
                           {QStringLiteral("OZG_NR"), u("Nr"), 40},
                           {QStringLiteral("OZG_ROK"), {}, 45},
                           {QStringLiteral("CLC_WPLACAJACY"), {}, 180},
                           {QStringLiteral("OZG_UWAGI"), {}, 160}});
    tabOplaty->RefreshKeyField = QStringLiteral("OZG_ID");
    tabOplaty->actDodajExecute = [this] { DodajOplate(); };
    tabOplaty->actPoprawExecute = [this] { PoprawOplate(); };
    actPokwitowanie = tabOplaty->MakeAction(QStringLiteral("actPokwitowanie"), u("Po&kwitowanie"),
                                            u("Pokwitowanie wniesionej opłaty"), {}, [this] {
                                                Dataset* f = module() ? module()->qryOplaty : nullptr;
                                                if (!f || !f->isActive() || f->isEmpty())
                                                    return;
                                                const QVariant key = f->value(QStringLiteral("OZG_ID"));
                                                ShowPrintForm(QStringLiteral("TprtPokwitowanieOplaty"),
                                                              [key](TbcPrintDlg& w) { w.SetKey(key); });
                                            });
    TbcListWindow::Lay(tabOplaty->tlbrMain, {nullptr, actPokwitowanie});
    pgcSzczegoly->addTab(tabOplaty, u("Opłaty"));
    tabPochowani = new TGrobTab(u("&Pochowani"), pgcSzczegoly);
    tabPochowani->setObjectName(QStringLiteral("tabPochowani"));
    tabPochowani->SetColumns({{QStringLiteral("CLC_POCHOWANY"), {}, 200},
                              {QStringLiteral("PCH_DT_ZGONU"), {}, 85},
                              {QStringLiteral("PCH_DT_POCHOWANIA"), {}, 95},
                              {QStringLiteral("PCH_DT_EKSHUMACJI"), {}, 95},
                              {QStringLiteral("PCH_PRZENIESIONY_DO"), {}, 150},
                              {QStringLiteral("ZGN_ROK"), u("Rok w księdze"), 80},
                              {QStringLiteral("ZGN_LP"), u("Nr w księdze"), 80}});
    tabPochowani->RefreshKeyField = QStringLiteral("PCH_ID");
    tabPochowani->actDodajExecute = [this] { DodajPochowanego(); };
    tabPochowani->actPoprawExecute = [this] { PoprawPochowanego(); };
    pgcSzczegoly->addTab(tabPochowani, u("Pochowani"));
    pgcSzczegoly->setMinimumHeight(220);
    FieldGrid()->addWidget(pgcSzczegoly, 7, 0, 1, 9);
    FieldGrid()->setRowStretch(7, 1);
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(3, 1);
    FieldGrid()->setColumnStretch(7, 1);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    resize(980, 640);
}

TdmfGroby* TGrob::module() const
{
    return qobject_cast<TdmfGroby*>(Module());
}

void TGrob::BindToDataSet(QObject* module, Dataset* dataset)
{
    TbcKsiegaPozycja::BindToDataSet(module, dataset);  // the holders' links too
    rgrStan->setDataField(dataset, QStringLiteral("GRB_STAN"));
    if (TdmfGroby* m = this->module()) {
        tabOplaty->SetDataSet(m->qryOplaty);
        tabPochowani->SetDataSet(m->qryPochowani);
    }
}

void TGrob::showEvent(QShowEvent* event)
{
    // The lists of the grave shown (a new one: empty until it is saved).
    if (!event->spontaneous())
        RunGuarded([this] {
            Dataset* d = DataSet();
            if (TdmfGroby* m = module(); m && d)
                m->OpenDetails(d->state() == DatasetState::Insert ? 0 : d->intValue(QStringLiteral("GRB_ID")));
        });
    TbcKsiegaPozycja::showEvent(event);
}

bool TGrob::GraveSaved()
{
    Dataset* d = DataSet();
    TdmfGroby* m = module();
    if (!d || !m)
        return false;
    if (d->isEditing() && !d->post())
        return false;
    if (d->isEditing())
        return false;
    const int id = d->intValue(QStringLiteral("GRB_ID"));
    if (m->DetailGraveId() != id)
        m->OpenDetails(id);
    return id != 0;
}

void TGrob::runDetail(TbcRecordDialog* dialog, Dataset* detail, bool insert, const QString& key)
{
    std::unique_ptr<TbcRecordDialog> owned(dialog);
    if (!GraveSaved())
        return;
    if (!insert && detail->isEmpty())
        return;
    dialog->BindToDataSet(module(), detail);
    if (insert)
        detail->append();
    else
        detail->edit();
    ExecModal(*dialog);
    CancelIfEditing(detail);
    owned.reset();
    RefreshAndRelocate(detail, key);
    // The fees and burials change what the grave shows (paid until, those lying there).
    Dataset* d = DataSet();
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
    AddFields({
        {"edtOd", "Opłacony od:", "OZG_OD", K::Date, "Pierwszy dzień opłaconego okresu", 0, 1},
        {"edtDo", "Opłacony do:", "OZG_DO", K::Date, "Ostatni dzień opłaconego okresu", 0, 3},
        {"edtKwota", "Kwota:", "OZG_KWOTA", K::Number, "Kwota opłaty", 1, 1},
        {"edtDtWplaty", "Data wpłaty:", "OZG_DT_WPLATY", K::Date, "Dzień wniesienia opłaty", 2, 1},
        {"edtNr", "Nr pokwitowania:", "OZG_NR", K::Edit, "Numer pokwitowania w roku wpłaty", 2, 3, 1, true},
        {"edtRok", "Rok:", "OZG_ROK", K::Edit, "Rok wpłaty", 2, 5, 1, true},
        {"edtWplacajacy", "Wpłacający:", "CLC_WPLACAJACY", K::Edit, "Osoba wnosząca opłatę", 3, 1, 3, true},
        {"edtUwagi", "Notatka:", "OZG_UWAGI", K::Edit, "Notatka", 4, 1, 5},
    });
    AddLinks({{"btnWplacajacy", &kPayer, "OZG_WPLACAJACY_O_ID", personCopies("O_"), 3, 4}});
    lnkWplacajacy = Field<TRecordLink>("btnWplacajacy");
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
    AddFields({
        {"edtZKsiegi", "Z Księgi Zmarłych:", "CLC_POCHOWANY", K::Edit, "Zmarły wpisany do Księgi Zmarłych", 0, 1, 3, true},
        {"edtNazwisko", "Nazwisko:", "PCH_NAZWISKO", K::Edit, "Nazwisko pochowanego (spoza Księgi Zmarłych)", 1, 1},
        {"edtImiona", "Imiona:", "PCH_IMIONA", K::Edit, "Imiona pochowanego", 1, 3},
        {"edtDtUr", "Data urodzenia:", "PCH_DT_UR", K::Date, "Data urodzenia", 2, 1},
        {"edtDtZgonu", "Data zgonu:", "PCH_DT_ZGONU", K::Date, "Data zgonu", 2, 3},
        {"edtDtPochowania", "Data pochowania:", "PCH_DT_POCHOWANIA", K::Date, "Data pochowania", 3, 1},
        {"edtDtEkshumacji", "Data ekshumacji:", "PCH_DT_EKSHUMACJI", K::Date, "Data ekshumacji", 4, 1},
        {"edtDtPrzeniesienia", "Data przeniesienia:", "PCH_DT_PRZENIESIENIA", K::Date, "Data przeniesienia szczątków", 4, 3},
        {"edtPrzeniesionyDo", "Przeniesiony do:", "PCH_PRZENIESIONY_DO", K::Edit, "Dokąd przeniesiono szczątki", 5, 1, 3},
        {"edtUwagi", "Notatka:", "PCH_UWAGI", K::Edit, "Notatka", 6, 1, 3},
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
    AddFields({
        {"edtLata", "Lata opłaty:", "UCM_LAT_OPLATY", K::Edit, "Na ile lat wnosi się opłatę za grób", 0, 1},
        {"edtKwota", "Kwota opłaty:", "UCM_KWOTA_OPLATY", K::Number, "Kwota proponowana przy nowej opłacie", 1, 1},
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
    dmfGroby = new TdmfGroby(this);
    const QVariantList death = cnMain()
                                   .selectRows(QStringLiteral("SELECT o_nazwisko, o_imie1, o_imie2, zgn_dt, zgn_pogrzeb_mpz_id,"
                                                              " mpz_okreslenie FROM zgony"
                                                              " LEFT OUTER JOIN osoby ON zgn_o_id = o_id"
                                                              " LEFT OUTER JOIN miejsca_spocz_zm ON zgn_pogrzeb_mpz_id = mpz_id"
                                                              " WHERE zgn_id = :id"),
                                               {{QStringLiteral("id"), deathId}})
                                   .value(0);
    m_cemeteryId = death.value(4).toInt();
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(u("Zmarły: %1, data zgonu: %2\nCmentarz: %3")
                                  .arg(text::SurnameNamesText(death.value(0).toString(), death.value(1).toString(),
                                                              death.value(2).toString()),
                                       death.value(3).toDate().toString(QStringLiteral("yyyy-MM-dd")),
                                       death.value(5).toString()),
                              this);
    header->setObjectName(QStringLiteral("lblZmarly"));
    layout->addWidget(header);
    lstGroby = new TbcListWindow(TListKind::Browse, u("&Groby"), this);
    lstGroby->setObjectName(QStringLiteral("lstGroby"));
    lstGroby->SetColumns({{QStringLiteral("GRB_KWATERA"), {}, 60},
                          {QStringLiteral("GRB_RZAD"), {}, 45},
                          {QStringLiteral("GRB_NUMER"), {}, 50},
                          {QStringLiteral("RGB_NAZWA"), {}, 90},
                          {QStringLiteral("CLC_STAN"), {}, 95},
                          {QStringLiteral("GRB_MIEJSC"), {}, 50},
                          {QStringLiteral("GRB_POCHOWANYCH"), {}, 96},
                          {QStringLiteral("CLC_DYSPONENT"), {}, 180}});
    lstGroby->grdMain->setRowSelect(true);
    TbcListWindow::Lay(lstGroby->tlbrMain, {lstGroby->actSearch, nullptr, lstGroby->DataSetRefresh1});
    chkWolneMiejsce = new QCheckBox(u("&Tylko groby z wolnym miejscem"), this);
    chkWolneMiejsce->setObjectName(QStringLiteral("chkWolneMiejsce"));
    chkWolneMiejsce->setChecked(true);
    layout->addWidget(chkWolneMiejsce);
    connect(chkWolneMiejsce, &QCheckBox::toggled, this, [this] { RunGuarded([this] { Odswiez(); }); });
    dmfGroby->qryGroby->setSortedFields(QStringLiteral("GRB_KWATERA; GRB_RZAD; GRB_NUMER"));
    RunGuarded([this] { Odswiez(); });
    lstGroby->SetDataSet(dmfGroby->qryGroby);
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
            if (Pochowaj())
                accept();
        });
    });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 460);
}

void TGrobZgonu::Odswiez()
{
    TGraveFilter filter;
    filter.cemeteryId = m_cemeteryId;
    filter.freePlace = chkWolneMiejsce->isChecked();
    dmfGroby->ApplyFilter(filter);
}

void TGrobZgonu::NowyGrob()
{
    Dataset* g = dmfGroby->qryGroby;
    TGrob entry(this);
    entry.BindToDataSet(dmfGroby, g);
    g->append();
    ExecModal(entry);
    CancelIfEditing(g);
}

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
    dmfGroby->OpenDetails(grave);
    Dataset* p = dmfGroby->qryPochowani;
    p->append();
    p->setValue(QStringLiteral("PCH_ZGN_ID"), m_deathId);
    p->setValue(QStringLiteral("PCH_DT_ZGONU"), death.value(0));
    const QDateTime funeral = death.value(1).toDateTime();
    if (funeral.isValid())
        p->setValue(QStringLiteral("PCH_DT_POCHOWANIA"), funeral.date());
    if (!p->post()) {
        CancelIfEditing(p);
        return false;
    }
    m_buriedIn = grave;
    return true;
}

QVariant TGrobZgonu::Run(QWidget* owner, int deathId)
{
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
    return window.BuriedIn() ? QVariant(window.BuriedIn()) : QVariant();
}

void OpenGraveWindow(int graveId, QWidget* owner)
{
    TdmfGroby module;
    TGraveFilter filter;
    filter.graveId = graveId;
    module.ApplyFilter(filter);
    Dataset* g = module.qryGroby;
    if (g->isEmpty())
        return;
    TGrob entry(owner);
    entry.BindToDataSet(&module, g);
    g->edit();
    ExecModal(entry);
    CancelIfEditing(g);
}

}  // namespace olvex
