#include "people/peoplewindows.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "core/text/persontext.h"
#include "dict/dictwindows.h"
#include "dict/dmdict.h"
#include "dict/places.h"
#include "forms/childforms.h"
#include "forms/dbcheckbox.h"
#include "forms/dbcomboedit.h"
#include "forms/dbdateedit.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/dbradiogroup.h"
#include "core/msg/messages.h"
#include "forms/desktop.h"
#include "forms/modal.h"
#include "printing/printdlg.h"
#include "people/dmosoby.h"
#include "people/duplicateswindows.h"
#include "people/organisations.h"
#include "people/personcertificates.h"
#include "people/prtosoba.h"
#include "people/prtdaneosoby.h"
#include "people/privacy.h"
#include "people/privacywindows.h"

namespace olvex {

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

QToolButton* smallButton(const QString& text, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

// A dictionary dataset with active entries only, in order-number order, for a drop-down.
Dataset* activeDictionary(const QString& name, const QString& orderField)
{
    Dataset* ds = DictModule().Query(name);
    if (ds && !ds->isActive())
        OpenActiveOnly(ds, orderField);
    return ds;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Lists

TOsoby::TOsoby(QWidget* parent) : TbcDictT2(parent)
{
    setObjectName(QStringLiteral("TOsoby"));
    dmfOsoby = new TdmfOsoby(this);
    SetCaption(QStringLiteral("Osoby"));
    SetMenuCaption(QStringLiteral("&Osoby"));
    KeyField = QStringLiteral("O_ID");
    ActiveFilter = afUntouched;
    CenteredFields = QStringList{QStringLiteral("CLC_ZYJE"), QStringLiteral("CLC_PARAFIANIN")};
    SetActiveToggleAllowed(false);
    SetColumns({{QStringLiteral("O_NAZWISKO"), u("Nazwisko"), 120},
                {QStringLiteral("O_IMIE1"), u("Imię"), 90},
                {QStringLiteral("O_NAZWISKO_RODOWE"), u("Nazwisko rodowe"), 110},
                {QStringLiteral("O_DATA_UR"), u("Data ur."), 80},
                {QStringLiteral("O_MIEJSCE_UR"), u("Miejsce ur."), 100},
                {QStringLiteral("CLC_A_MIEJSCOWOSC"), u("Miejscowość"), 110},
                {QStringLiteral("CLC_A_ULICA"), u("Ulica"), 110},
                {QStringLiteral("WOJ_NAZWA"), u("Województwo"), 100},
                {QStringLiteral("O_PESEL"), u("PESEL"), 100},
                {QStringLiteral("WYZ_NAZWA"), u("Wyznanie"), 100},
                {QStringLiteral("CLC_PARAFIANIN"), u("Parafianin"), 70},
                {QStringLiteral("CLC_ZYJE"), u("Żyje"), 40},
                {QStringLiteral("CLC_A_TEL"), u("Telefon"), 90},
                {QStringLiteral("CLC_A_TEL_KOM"), u("Tel. kom."), 90},
                {QStringLiteral("CLC_A_EMAIL"), u("E-mail"), 130},
                {QStringLiteral("CLC_OGRANICZENIE"), u("Ograniczenie"), 90},
                {QStringLiteral("O_ID"), u("Nr sys."), 60}});
    SetDataSet(dmfOsoby->qryOsoby);
    RelocateAfterDialog = true;
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TOsoba(dmfOsoby, owner); };
    actWydrukOsoby = MakeAction(QStringLiteral("actWydrukOsoby"), u("&Wydruk informacji o osobie"),
                                u("Wydruk informacji o osobie"), QString(), [this] {
                                    Dataset* ds = DataSet();
                                    if (!ds || !ds->isActive() || ds->isEmpty())
                                        return;
                                    const QVariant id = ds->value(QStringLiteral("O_ID"));
                                    const bool contacts = dmfOsoby->ContactsWithoutConsent;
                                    ShowPrintForm(QStringLiteral("TprtOsoba"), [id, contacts](TbcPrintDlg& print) {
                                        print.SetKey(id);
                                        if (auto* card = qobject_cast<TprtOsoba*>(&print))
                                            card->ContactsWithoutConsent = contacts;
                                    });
                                });
    AddOwnAction(actWydrukOsoby, true, true);
    actDaneOsoby = MakeAction(QStringLiteral("actDaneOsoby"), u("&Dane osoby (RODO)…"),
                              u("Informacja o danych osobowych: co parafia przechowuje o osobie"), QString(), [this] {
                                  Dataset* ds = DataSet();
                                  if (!ds || !ds->isActive() || ds->isEmpty())
                                      return;
                                  const QVariant id = ds->value(QStringLiteral("O_ID"));
                                  ShowPrintForm(QStringLiteral("TprtDaneOsoby"),
                                                [id](TbcPrintDlg& print) { print.SetKey(id); });
                              });
    AddOwnAction(actDaneOsoby, false, true);
    actUsunDaneOsoby = MakeAction(QStringLiteral("actUsunDaneOsoby"), u("&Usuń dane osoby…"),
                                  u("Usunięcie danych osoby na jej wniosek (albo ograniczenie przetwarzania)"), QString(),
                                  [this] { UsunDaneOsoby(); });
    AddOwnAction(actUsunDaneOsoby, false, true);
    // Contact data of persons who did not consent stay hidden until the user asks for them.
    actKontaktyBezZgody = MakeAction(QStringLiteral("actKontaktyBezZgody"), u("Pokaż dane &kontaktowe bez zgody"),
                                     u("Pokazuje w liście, eksporcie i wydruku telefon i e-mail także osób bez zgody "
                                       "na przechowywanie danych kontaktowych"),
                                     QString(), [this] {
                                         dmfOsoby->ContactsWithoutConsent = actKontaktyBezZgody->isChecked();
                                         grdMain->viewport()->update();
                                     });
    actKontaktyBezZgody->setCheckable(true);
    AddOwnAction(actKontaktyBezZgody, false, true);
    resize(900, 460);
}

void TOsoby::UsunDaneOsoby()
{
    Dataset* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->isEditing())
        return;
    const int id = ds->value(QStringLiteral("O_ID")).toInt();
    RunGuarded([&] {
        const auto done = EraseOnRequest(id);
        if (done == privacy::ErasurePlan::Kind::Delete)
            ds->refresh();
        else if (done)
            ds->refreshRecord(QStringLiteral("O_ID"));
    });
}

TRodziny::TRodziny(QWidget* parent, bool activeOnly) : TbcDictT2(parent)
{
    setObjectName(QStringLiteral("TRodziny"));
    dmfOsoby = new TdmfOsoby(this, activeOnly);
    SetCaption(QStringLiteral("Rodziny"));
    SetMenuCaption(QStringLiteral("&Rodziny"));
    KeyField = QStringLiteral("R_ID");
    ActiveFilter = afUntouched;
    CenteredFields = QStringList{QStringLiteral("CLC_F_ARCHIWUM")};
    SetActiveToggleAllowed(false);
    actUstawAktywny->setVisible(false);
    SetColumns({{QStringLiteral("R_NAZWISKO"), u("Nazwisko"), 140},
                {QStringLiteral("MPRF_NAZWA"), u("Miejscowość"), 120},
                {QStringLiteral("UMP_NAZWA"), u("Ulica"), 120},
                {QStringLiteral("R_A_NR_DOMU"), u("Nr domu"), 60},
                {QStringLiteral("R_A_NR_LOKALU"), u("Nr lokalu"), 60},
                {QStringLiteral("CLC_F_ARCHIWUM"), u("W parafii"), 60, !activeOnly},
                {QStringLiteral("R_ID"), u("Nr sys."), 60}});
    SetDataSet(dmfOsoby->qryRodziny);
    RelocateAfterDialog = true;
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TRodzina(dmfOsoby, owner); };
    resize(640, 420);
}

TbcPicker* CreateOsobyLW(QWidget* owner)
{
    auto* list = new TOsoby;
    auto* picker = new TbcPicker(list, owner);
    picker->setObjectName(QStringLiteral("TOsobyLW"));
    picker->SetActiveToggle(TActiveToggle::Disabled);
    return picker;
}

TbcPicker* CreateRodzinyLW(QWidget* owner)
{
    auto* list = new TRodziny(nullptr, true);
    auto* picker = new TbcPicker(list, owner);
    picker->setObjectName(QStringLiteral("TRodzinyLW"));
    picker->btnWybierz->setToolTip(QStringLiteral("Wybierz"));
    picker->SetActiveToggle(TActiveToggle::Hidden);
    return picker;
}

// ---------------------------------------------------------------------------------------
// Person dialog

namespace {

// A link whose first copy is the chosen record's key: the key field and the one shown field.
TRecordLink* recordLink(Dataset* own, const TLinkKind& kind, const QString& linkField,
                        std::vector<TPickerCopy> copies, const std::vector<std::pair<QString, int>>& shown,
                        const QString& hint, QWidget* parent)
{
    auto* link = new TRecordLink(kind, linkField, std::move(copies), parent);
    link->Bind(own);
    link->ShowFields(shown);
    if (!hint.isEmpty())
        link->btnPick->setToolTip(hint);
    return link;
}

// A parish chosen through the parish picker: its key, locality and dedication.
TRecordLink* parishLink(Dataset* own, const char* keyField, const char* localityField, const char* dedicationField,
                        const QString& hint, QWidget* parent)
{
    const QString locality = QString::fromLatin1(localityField);
    const QString dedication = QString::fromLatin1(dedicationField);
    return recordLink(own, LinkKinds::Parish, QString::fromLatin1(keyField),
                      {{QStringLiteral("P_MIEJSCOWOSC"), locality}, {QStringLiteral("P_WEZWANIE"), dedication}},
                      {{locality, 2}, {dedication, 3}}, hint, parent);
}

// "Kod poczt.:" of an address: the code is typed, or chosen with the post office from
// the dictionary of post offices by the button beside it (no key is stored).
TRecordLink* postalCodePicker(Dataset* own, const QString& addressPrefix, QWidget* parent)
{
    const QString code = addressPrefix + QStringLiteral("KOD_POCZTOWY");
    auto* p = recordLink(own, LinkKinds::PostOffice, QString(),
                         {{QStringLiteral("upt_miejscowosc"), addressPrefix + QStringLiteral("POCZTA")},
                          {QStringLiteral("upt_kod"), code}},
                         {{code, 1}}, QString::fromUtf8("Wybierz kod pocztowy ze słownika urzędów pocztowych"),
                         parent);
    p->AllowTyping();
    return p;
}

// The contact rows of an address, in this order: "Poczta:", "Kod poczt.:" (typed or
// chosen), "Telefon:", "Tel. kom.:" and "Email:" with the button that writes to it.
struct ContactRows {
    DbLineEdit* poczta;
    TRecordLink* kod;
    DbLineEdit* telefon;
    DbLineEdit* telKom;
    DbLineEdit* email;
    QToolButton* mail;
};

// Made where the dialog's tab order wants them, laid out by addContactRows.
ContactRows makeContactRows(Dataset* own, const QString& addressPrefix, const QString& mailHint, QWidget* parent)
{
    auto line = [&](const char* column) { return new DbLineEdit(own, addressPrefix + QLatin1String(column), parent); };
    ContactRows rows{line("POCZTA"), postalCodePicker(own, addressPrefix, parent), line("TEL"), line("TEL_KOM"),
                     line("EMAIL"), smallButton(QStringLiteral("@"), mailHint, parent)};
    QObject::connect(rows.mail, &QToolButton::clicked, parent, [email = rows.email] { SendMail(email->text()); });
    return rows;
}

// The person and the family dialog name the contact fields alike.
template <typename Dialog>
void keepContactRows(Dialog& dialog, const ContactRows& rows)
{
    dialog.edtPoczta = rows.poczta;
    dialog.pckPoczta = rows.kod;
    dialog.edtKodPocztowy = rows.kod->Edit(0);
    dialog.edtTelefon = rows.telefon;
    dialog.edtTelKom = rows.telKom;
    dialog.edtEmail = rows.email;
    dialog.btnEmail = rows.mail;
}

void addContactRows(QFormLayout* form, const ContactRows& rows)
{
    form->addRow(u("Poczta:"), rows.poczta);
    form->addRow(u("Kod poczt.:"), rows.kod);
    form->addRow(u("Telefon:"), rows.telefon);
    form->addRow(u("Tel. kom.:"), rows.telKom);
    auto* mail = new QHBoxLayout;
    mail->addWidget(rows.email);
    mail->addWidget(rows.mail);
    form->addRow(u("Email:"), mail);
}

}  // namespace

DbLookupCombo* TOsoba::lookup(const QString& field, const QString& dictQuery, const QString& orderField)
{
    auto* c = new DbLookupCombo(this);
    Dataset* list = activeDictionary(dictQuery, orderField);
    if (list) {
        const QString prefix = orderField.left(orderField.indexOf(QLatin1Char('_')));
        QString textField = prefix + QStringLiteral("_nazwa");
        if (!list->hasField(textField))
            textField = prefix + QStringLiteral("_okreslenie");
        c->setLookup(list, prefix + QStringLiteral("_id"), textField);
    }
    c->setDataField(m_module->qryOsoby, field);
    return c;
}

TOsoba::TOsoba(TdmfOsoby* module, QWidget* owner) : TbcDictItem(owner), m_module(module)
{
    setObjectName(QStringLiteral("TOsoba"));
    setWindowTitle(QStringLiteral("Osoba"));
    Dataset* ds = module->qryOsoby;
    SetDataSet(ds);
    btnZapisz->setToolTip(u("Zapisz i zamknij formularz"));
    btnAnuluj->setToolTip(u("Zamknij formularz bez zapisu zmian"));
    btnDrukuj = new QPushButton(u("&Drukuj"), pnlBottom);
    btnDrukuj->setObjectName(QStringLiteral("btnDrukuj"));
    btnDrukuj->setToolTip(u("Drukuj informacje o osobie"));
    m_bottomLayout->insertWidget(0, btnDrukuj);
    connect(btnDrukuj, &QPushButton::clicked, this, [this] { btnDrukujClick(); });
    btnSwiadectwa = new QPushButton(u("Ś&wiadectwa..."), pnlBottom);
    btnSwiadectwa->setObjectName(QStringLiteral("btnSwiadectwa"));
    btnSwiadectwa->setToolTip(u("Wpisy osoby w księgach parafii i świadectwa z nich"));
    m_bottomLayout->insertWidget(1, btnSwiadectwa);
    connect(btnSwiadectwa, &QPushButton::clicked, this, [this] {
        Dataset* ds = DataSet();
        const QVariant id = ds ? ds->value(QStringLiteral("O_ID")) : QVariant();
        if (id.isNull())
            return;
        TSwiadectwaOsoby entries(id, this);
        ExecModal(entries);
    });

    auto line = [&](const char* field) { return new DbLineEdit(ds, QString::fromLatin1(field), this); };
    auto date = [&](const char* field) { return new DbDateEdit(ds, QString::fromLatin1(field), this); };
    auto check = [&](const char* text, const char* field) {
        return new DbCheckBox(u(text), ds, QString::fromLatin1(field), this);
    };

    pgcMain = new QTabWidget(pnlClient);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    lblOgraniczenie = new QLabel(pnlClient);
    lblOgraniczenie->setObjectName(QStringLiteral("lblOgraniczenie"));
    lblOgraniczenie->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    lblOgraniczenie->setVisible(false);
    auto* outer = new QVBoxLayout(pnlClient);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(lblOgraniczenie);
    outer->addWidget(pgcMain);

    // Basic data
    auto* pgPodst = new QWidget;
    auto* f1 = new QFormLayout(pgPodst);
    edtNazwisko = line("O_NAZWISKO");
    edtNazwisko->setObjectName(QStringLiteral("edtNazwisko"));
    edtNazwisko->installEventFilter(this);
    edtImie1 = line("O_IMIE1");
    edtImie2 = line("O_IMIE2");
    edtImie3 = line("O_IMIE3");
    edtNazwiskoRodowe = line("O_NAZWISKO_RODOWE");
    edtDataUr = date("O_DATA_UR");
    edtMiejsceUr = line("O_MIEJSCE_UR");
    edtPesel = line("O_PESEL");
    cbxObywatelstwo = lookup(QStringLiteral("O_OBW_ID"), QStringLiteral("qryObywatelstwa"), QStringLiteral("obw_lp"));
    cbxObywatelstwo->setObjectName(QStringLiteral("cbxObywatelstwo"));
    chkParafianin = check("Parafianin", "O_W_PARAFII");
    chkZyje = check("Żyje", "O_ZYJE");
    f1->addRow(u("Nazwisko:"), edtNazwisko);
    f1->addRow(u("Imię pierwsze:"), edtImie1);
    f1->addRow(u("Imię drugie:"), edtImie2);
    f1->addRow(u("Imię trzecie:"), edtImie3);
    f1->addRow(u("Nazwisko rodowe:"), edtNazwiskoRodowe);
    f1->addRow(u("Data urodzenia:"), edtDataUr);
    f1->addRow(u("Miejsce urodzenia:"), edtMiejsceUr);
    f1->addRow(u("PESEL:"), edtPesel);
    f1->addRow(u("Obywatelstwo:"), cbxObywatelstwo);
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkParafianin);
    flags->addWidget(chkZyje);
    f1->addRow(QString(), flags);
    auto* grpDok = new QGroupBox(u("Dokument tożsamości"));
    auto* fd = new QFormLayout(grpDok);
    cbxDokTozsamosci = lookup(QStringLiteral("O_DOKTOZ_TDT_ID"), QStringLiteral("qryTypyDokTozsam"),
                              QStringLiteral("tdt_lp"));
    edtDokNr = line("O_DOKTOZ_NR");
    edtDokMiejsce = line("O_DOKTOZ_MIEJSCE");
    edtDokData = date("O_DOKTOZ_DATA");
    fd->addRow(u("Rodzaj:"), cbxDokTozsamosci);
    fd->addRow(u("Numer:"), edtDokNr);
    fd->addRow(u("Miejsce wydania:"), edtDokMiejsce);
    fd->addRow(u("Data wydania:"), edtDokData);
    f1->addRow(grpDok);
    pgcMain->addTab(pgPodst, u("Dane podstawowe"));

    // Address
    auto* pgAdres = new QWidget;
    auto* f2 = new QFormLayout(pgAdres);
    cbxMiejscowosc = new DbComboEdit(ds, QStringLiteral("O_A_MIEJSCOWOSC"), this);
    cbxMiejscowosc->setObjectName(QStringLiteral("cbxMiejscowosc"));
    cbxMiejscowosc->setToolTip(u("Miejscowość zamieszkania osoby"));
    connect(cbxMiejscowosc, &DbComboEdit::popupAboutToShow, this, [this] {
        cbxMiejscowosc->setItems(LocalityNames());
    });
    cbxUlica = new DbComboEdit(ds, QStringLiteral("O_A_ULICA"), this);
    cbxUlica->setObjectName(QStringLiteral("cbxUlica"));
    connect(cbxUlica, &DbComboEdit::popupAboutToShow, this, [this, ds] {
        const QVariant locality = ds->value(QStringLiteral("O_A_MPRF_ID"));
        cbxUlica->setItems(locality.isNull() ? QStringList() : FillStreetNames(locality));
    });
    edtNrDomu = line("O_A_NR_DOMU");
    edtNrLokalu = line("O_A_NR_LOKALU");
    cbxPanstwo = lookup(QStringLiteral("O_A_PNSTW_ID"), QStringLiteral("qryPanstwa"), QStringLiteral("pnstw_lp"));
    cbxWojewodztwo = lookup(QStringLiteral("O_A_WOJ_ID"), QStringLiteral("qryWojewodztwa"), QStringLiteral("woj_lp"));
    const ContactRows contact = makeContactRows(
        ds, QStringLiteral("O_A_"), u("Uruchom klienta poczty elektronicznej, aby napisać korespndencję"), this);
    keepContactRows(*this, contact);
    edtTytul = line("O_TYTUL");
    f2->addRow(u("Miejscowość:"), cbxMiejscowosc);
    f2->addRow(u("Ulica:"), cbxUlica);
    auto* nr = new QHBoxLayout;
    nr->addWidget(edtNrDomu);
    nr->addWidget(new QLabel(u("Nr lok.:")));
    nr->addWidget(edtNrLokalu);
    f2->addRow(u("Nr domu:"), nr);
    f2->addRow(u("Państwo:"), cbxPanstwo);
    f2->addRow(u("Województwo:"), cbxWojewodztwo);
    addContactRows(f2, contact);
    // Contact data are kept only with the person's consent, noted with its date.
    chkZgodaKontakt = check("Zgoda na przechowywanie danych kontaktowych", "O_ZGODA_KONTAKT");
    dtpZgodaKontakt = date("O_ZGODA_KONTAKT_DATA");
    auto* zgoda = new QHBoxLayout;
    zgoda->addWidget(chkZgodaKontakt);
    zgoda->addWidget(new QLabel(u("z dnia:")));
    zgoda->addWidget(dtpZgodaKontakt);
    f2->addRow(zgoda);
    f2->addRow(u("Tytuł:"), edtTytul);
    pgcMain->addTab(pgAdres, u("Adres"));

    // Characteristics
    auto* pgChar = new QWidget;
    auto* f3 = new QFormLayout(pgChar);
    cbxWyznanie = lookup(QStringLiteral("O_WYZ_ID"), QStringLiteral("qryWyznania"), QStringLiteral("wyz_lp"));
    cbxStanCywilny = lookup(QStringLiteral("O_STC_ID"), QStringLiteral("qryStanyCywilne"), QStringLiteral("stc_lp"));
    cbxZaangazowanie =
        lookup(QStringLiteral("O_ZWP_ID"), QStringLiteral("qryZaangazowania"), QStringLiteral("zwp_lp"));
    cbxPraktykowanie =
        lookup(QStringLiteral("O_PRK_ID"), QStringLiteral("qryPraktykowania"), QStringLiteral("prk_lp"));
    cbxZawod = lookup(QStringLiteral("O_ZAW_ID"), QStringLiteral("qryZawody"), QStringLiteral("zaw_lp"));
    cbxWyksztalcenie =
        lookup(QStringLiteral("O_WYK_ID"), QStringLiteral("qryWyksztalcenia"), QStringLiteral("wyk_lp"));
    cbxStatus = lookup(QStringLiteral("O_STO_ID"), QStringLiteral("qryStatusyOsob"), QStringLiteral("sto_lp"));
    cbxRola = lookup(QStringLiteral("O_ROWR_ID"), QStringLiteral("qryRoleOsobWRodz"), QStringLiteral("rowr_lp"));
    pckMiejscePracy = recordLink(ds, LinkKinds::WorkPlace, QStringLiteral("O_MPR_ID"),
                                 {{QStringLiteral("mpr_nazwa"), QStringLiteral("MPR_NAZWA")}},
                                 {{QStringLiteral("MPR_NAZWA"), 1}}, {}, this);
    pckAktParafia = parishLink(ds, "O_AKT_P_ID", "AKT_P_MIEJSCOWOSC", "AKT_P_WEZWANIE", u("Wybierz parafię"), this);
    pckPrzybylParafia =
        parishLink(ds, "O_PRZYBYL_P_ID", "PRZYBYL_P_MIEJSCOWOSC", "PRZYBYL_P_WEZWANIE", u("Wybierz parafię"), this);
    rgrPlec = new DbRadioGroup(u("Płeć"), ds, QStringLiteral("O_PLEC"), this);
    rgrPlec->addItem(u("&Kobieta"), QStringLiteral("K"));
    rgrPlec->addItem(u("&Mężczyzna"), QStringLiteral("M"));
    f3->addRow(u("Wyznanie:"), cbxWyznanie);
    f3->addRow(u("Stan cywilny:"), cbxStanCywilny);
    f3->addRow(u("Zaangażowanie:"), cbxZaangazowanie);
    f3->addRow(u("Praktykowanie:"), cbxPraktykowanie);
    f3->addRow(u("Zawód:"), cbxZawod);
    f3->addRow(u("Wykształcenie:"), cbxWyksztalcenie);
    f3->addRow(u("Status osoby:"), cbxStatus);
    f3->addRow(u("Rola w rodzinie:"), cbxRola);
    f3->addRow(u("Miejsce pracy:"), pckMiejscePracy);
    f3->addRow(u("Jest w parafii:"), pckAktParafia);
    f3->addRow(u("Przybył z parafii:"), pckPrzybylParafia);
    f3->addRow(rgrPlec);
    auto* grpRodzina = new QGroupBox(u("Rodzina"));
    auto* fr = new QFormLayout(grpRodzina);
    pckRodzina = recordLink(ds, LinkKinds::Family, QStringLiteral("O_R_ID"),
                            {{QStringLiteral("r_nazwisko"), QStringLiteral("R_NAZWISKO")},
                             {QStringLiteral("mprf_nazwa"), QStringLiteral("RODZINA_MPRF_NAZWA")},
                             {QStringLiteral("ump_nazwa"), QStringLiteral("RODZINA_UMP_NAZWA")},
                             {QStringLiteral("r_a_nr_domu"), QStringLiteral("R_A_NR_DOMU")},
                             {QStringLiteral("r_a_nr_lokalu"), QStringLiteral("R_A_NR_LOKALU")}},
                            {{QStringLiteral("R_NAZWISKO"), 1}}, u("Wybierz rodzinę osoby"), this);
    pckRodzina->setObjectName(QStringLiteral("pckRodzina"));
    pckRodzina->btnClear->setToolTip(u("Usuń dane rodziny z kartoteki osoby"));
    auto ro = [&](const char* field) {
        auto* e = line(field);
        e->setReadOnly(true);
        return e;
    };
    fr->addRow(u("Nazwisko:"), pckRodzina);
    fr->addRow(u("Miejscowość:"), ro("RODZINA_MPRF_NAZWA"));
    fr->addRow(u("Ulica:"), ro("RODZINA_UMP_NAZWA"));
    fr->addRow(u("Nr domu:"), ro("R_A_NR_DOMU"));
    fr->addRow(u("Nr lok.:"), ro("R_A_NR_LOKALU"));
    f3->addRow(grpRodzina);
    pgcMain->addTab(pgChar, u("Charakterystyka"));

    // Events
    pgcWydarzenia = new QTabWidget;
    auto* pgNar = new QWidget;
    auto* fn = new QFormLayout(pgNar);
    fn->addRow(u("Data urodzenia:"), date("O_DATA_UR"));
    fn->addRow(u("Miejsce urodzenia:"), line("O_MIEJSCE_UR"));
    fn->addRow(u("Nr aktu urodzenia:"), line("O_AKTURO_NR"));
    fn->addRow(u("Data aktu urodzenia:"), date("O_AKTURO_DATA"));
    auto uscPicker = [&](const char* key, const char* name) {
        const QString shown = QString::fromLatin1(name);
        return recordLink(ds, LinkKinds::RegistryOffice, QString::fromLatin1(key),
                          {{QStringLiteral("usc_nazwa"), shown}}, {{shown, 1}},
                          u("Wybierz miejscowość Urzędu Stanu Cywilnego"), this);
    };
    fn->addRow(u("USC:"), uscPicker("O_AKTURO_USC_ID", "USC_NAZWA"));
    pgcWydarzenia->addTab(pgNar, u("Narodziny"));
    auto* pgChrz = new QWidget;
    auto* fc = new QFormLayout(pgChrz);
    fc->addRow(QString(), check("Ochrzczony(a)", "O_CHRZEST_JEST"));
    fc->addRow(u("Data chrztu:"), date("O_CHRZEST_DATA"));
    fc->addRow(u("Nr aktu:"), line("O_CHRZEST_NR"));
    fc->addRow(u("Parafia:"), parishLink(ds, "O_CHRZEST_P_ID", "CHR_P_MIEJSCOWOSC", "CHR_P_WEZWANIE", u("Wybierz parafię"), this));
    pgcWydarzenia->addTab(pgChrz, u("Chrzest"));
    auto* pg1k = new QWidget;
    auto* fk = new QFormLayout(pg1k);
    fk->addRow(QString(), check("Przyjął/przyjęła", "O_1K_JEST"));
    fk->addRow(u("Data przyjęcia:"), date("O_1K_DATA"));
    fk->addRow(u("Nr pozycji:"), line("O_1K_NR"));
    fk->addRow(u("Parafia:"), parishLink(ds, "O_1K_P_ID", "O1K_P_MIEJSCOWOSC", "O1K_P_WEZWANIE", u("Wybierz parafię"), this));
    pgcWydarzenia->addTab(pg1k, u("Pierwsza Komunia"));
    auto* pgSlub = new QWidget;
    auto* fs = new QFormLayout(pgSlub);
    fs->addRow(u("Rodzaj:"),
               lookup(QStringLiteral("O_SLUB_RSL_ID"), QStringLiteral("qryRodzajeSlubow"), QStringLiteral("rsl_lp")));
    auto* slubData = new DbDateEdit(ds, QStringLiteral("O_SLUB_DATA"), this);
    slubData->setCtrlEEmpties(false);
    fs->addRow(u("Data ślubu:"), slubData);
    fs->addRow(u("Parafia:"),
               parishLink(ds, "O_SLUB_P_ID", "SLUB_P_MIEJSCOWOSC", "SLUB_P_WEZWANIE", u("Wybierz parafię, w której małżonkowie wzięli ślub"), this));
    fs->addRow(u("USC:"), uscPicker("O_SLUB_USC_ID", "SLUB_USC_NAZWA"));
    pgcWydarzenia->addTab(pgSlub, u("Ślub"));
    auto* pgZgon = new QWidget;
    auto* fz = new QFormLayout(pgZgon);
    fz->addRow(QString(), check("Żyje", "O_ZYJE"));
    fz->addRow(u("Data zgonu:"), date("O_ZM_DATA"));
    fz->addRow(u("Nr pozycji:"), line("O_ZM_NR"));
    fz->addRow(u("Przyczyna zgonu:"), lookup(QStringLiteral("O_ZM_PZGN_ID"), QStringLiteral("qryPrzyczynyZgonow"),
                                             QStringLiteral("pzgn_lp")));
    fz->addRow(u("Data aktu zgonu:"), date("O_ZM_AKTZGUSC_DATA"));
    fz->addRow(u("Nr aktu zgonu:"), line("O_ZM_AKTZGUSC_NR"));
    fz->addRow(u("USC:"), uscPicker("O_ZM_AKTZGUSC_USC_ID", "ZGON_USC_NAZWA"));
    fz->addRow(u("Miejsce spoczynku zmarłego:"),
               recordLink(ds, LinkKinds::RestingPlace, QStringLiteral("O_ZM_MPZ_ID"),
                          {{QStringLiteral("mpz_okreslenie"), QStringLiteral("MPZ_OKRESLENIE")}},
                          {{QStringLiteral("MPZ_OKRESLENIE"), 1}}, {}, this));
    pgcWydarzenia->addTab(pgZgon, u("Zgon"));
    pgcMain->addTab(pgcWydarzenia, u("Wydarzenia"));

    // Parents
    auto* pgRodz = new QWidget;
    auto* vr = new QVBoxLayout(pgRodz);
    auto religionCombo = [&](const char* field) {
        auto* c = new DbComboEdit(ds, QString::fromLatin1(field), this);
        connect(c, &DbComboEdit::popupAboutToShow, this, [c] {
            c->setItems(FillActiveNames(QStringLiteral("wyznania"), QStringLiteral("wyz_nazwa"), QStringLiteral("wyz_lp"),
                                        QStringLiteral("wyz_f_aktualny")));
        });
        return c;
    };
    auto* grpOjciec = new QGroupBox(u("Ojciec"));
    auto* fo = new QFormLayout(grpOjciec);
    fo->addRow(u("Imię:"), line("O_OJCIEC_IMIE"));
    fo->addRow(u("Nazwisko:"), line("O_OJCIEC_NAZWISKO"));
    fo->addRow(u("Data urodzenia:"), date("O_OJCIEC_DATA_UR"));
    fo->addRow(u("Miejsce urodzenia:"), line("O_OJCIEC_MIEJSCE_UR"));
    fo->addRow(u("Wyznanie:"), religionCombo("O_OJCIEC_WYZNANIE"));
    fo->addRow(QString(), check("Żyje", "O_OJCIEC_ZYJE"));
    auto* grpMatka = new QGroupBox(u("Matka"));
    auto* fm = new QFormLayout(grpMatka);
    fm->addRow(u("Imię:"), line("O_MATKA_IMIE1"));
    fm->addRow(u("Nazwisko:"), line("O_MATKA_NAZWISKO"));
    fm->addRow(u("Nazwisko rodowe:"), line("O_MATKA_NAZW_ROD"));
    auto* matkaDataUr = new DbDateEdit(ds, QStringLiteral("O_MATKA_DATA_UR"), this);
    matkaDataUr->setCtrlEEmpties(false);
    fm->addRow(u("Data urodzenia:"), matkaDataUr);
    fm->addRow(u("Miejsce urodzenia:"), line("O_MATKA_MIEJSCE_UR"));
    fm->addRow(u("Wyznanie:"), religionCombo("O_MATKA_WYZNANIE"));
    fm->addRow(QString(), check("Żyje", "O_MATKA_ZYJE"));
    auto* grpSlub = new QGroupBox(u("Ślub"));
    auto* fps = new QFormLayout(grpSlub);
    fps->addRow(u("USC:"), uscPicker("O_RODZICE_SLUB_USC_ID", "RODZSLUB_USC_NAZWA"));
    fps->addRow(u("Data:"), date("O_RODZICE_SLUB_DATA"));
    fps->addRow(u("Rodzaj:"), lookup(QStringLiteral("O_RODZICE_RSL_ID"), QStringLiteral("qryRodzajeSlubow"),
                                     QStringLiteral("rsl_lp")));
    fps->addRow(u("Parafia:"),
                parishLink(ds, "O_RODZICE_SLUB_P_ID", "RODZSLUB_P_MIEJSCOWOSC", "RODZSLUB_P_WEZWANIE", u("Wybierz parafię, w której rodzice wzięli ślub"), this));
    auto* parents = new QHBoxLayout;
    parents->addWidget(grpOjciec);
    parents->addWidget(grpMatka);
    vr->addLayout(parents);
    vr->addWidget(grpSlub);
    pgcMain->addTab(pgRodz, u("Rodzice"));

    // Note
    memUwagi = new DbMemo(ds, QStringLiteral("O_UWAGI"), this);
    pgcMain->addTab(memUwagi, u("Notatka"));

    // The margin notes of the person's baptism entries, read when the card is shown.
    qryAdnotacje = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qryAdnotacje->setObjectName(QStringLiteral("qryAdnotacjeOsoby"));
    qryAdnotacje->setSql(TdmfOsoby::PersonNotesSelect());
    grdAdnotacje = new DbGrid(this);
    grdAdnotacje->setObjectName(QStringLiteral("grdAdnotacje"));
    grdAdnotacje->setRowSelect(true);
    grdAdnotacje->setDataset(qryAdnotacje, {{QStringLiteral("ADN_DATA"), u("Data"), 80},
                                            {QStringLiteral("RAD_NAZWA"), u("Rodzaj"), 120},
                                            {QStringLiteral("ADN_TRESC"), u("Treść"), 300},
                                            {QStringLiteral("ADN_AKT"), u("Akt chrztu"), 70},
                                            {QStringLiteral("ADN_STAN"), u("Uwagi"), 80}});
    pgcMain->addTab(grdAdnotacje, u("Adnotacje"));

    resize(620, 600);
}

void TOsoba::done(int result)
{
    m_module->ExistingPersonChosen = 0;
    TbcDictItem::done(result);
    if (const int existing = m_module->ExistingPersonChosen) {
        TbcDictItem::done(QDialog::Rejected);
        m_module->qryOsoby->locate(QStringLiteral("O_ID"), existing);
    }
}

void TOsoba::showEvent(QShowEvent* event)
{
    Dataset* ds = DataSet();
    const QVariant restricted = ds ? ds->value(QStringLiteral("O_OGR_DATA")) : QVariant();
    lblOgraniczenie->setVisible(!restricted.isNull());
    lblOgraniczenie->setText(u("Dane objęte ograniczeniem przetwarzania od %1 (art. 14 dekretu)")
                                 .arg(restricted.toDate().toString(QStringLiteral("dd.MM.yyyy"))));
    pgcMain->setCurrentIndex(0);
    pgcWydarzenia->setCurrentIndex(0);
    if (qryAdnotacje->connection() && DataSet()) {
        CloseIfActive(qryAdnotacje);
        qryAdnotacje->setParam(QStringLiteral("id"), DataSet()->isNull(QStringLiteral("O_ID")) ? QVariant(0)
                                                                                               : DataSet()->value(QStringLiteral("O_ID")));
        qryAdnotacje->setParam(QStringLiteral("poufne"), SensitiveNotesParam());
        qryAdnotacje->open();
    }
    TbcDictItem::showEvent(event);
}

bool TOsoba::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtNazwisko && event->type() == QEvent::FocusOut) {
        edtNazwisko->fieldLink().commit();  // the surname typed is in the record first
        edtNazwiskoExit();
    }
    return TbcDictItem::eventFilter(watched, event);
}

void TOsoba::edtNazwiskoExit()
{
    Dataset* ds = DataSet();
    if (!ds || !ds->isEditing())
        return;
    if (!ds->text(QStringLiteral("O_NAZWISKO")).isEmpty() && ds->text(QStringLiteral("O_NAZWISKO_RODOWE")).isEmpty())
        ds->setValue(QStringLiteral("O_NAZWISKO_RODOWE"), ds->value(QStringLiteral("O_NAZWISKO")));
}

void TOsoba::btnDrukujClick()
{
    Dataset* ds = DataSet();
    const QVariant id = ds ? ds->value(QStringLiteral("O_ID")) : QVariant();
    ShowPrintForm(QStringLiteral("TprtOsoba"), [id](TbcPrintDlg& print) { print.SetKey(id); });
}


// ---------------------------------------------------------------------------------------
// Family dialog

TRodzina::TRodzina(TdmfOsoby* module, QWidget* owner) : TbcDictItem(owner), m_module(module)
{
    setObjectName(QStringLiteral("TRodzina"));
    setWindowTitle(QStringLiteral("Rodzina"));
    Dataset* ds = module->qryRodziny;
    SetDataSet(ds);
    auto line = [&](const char* field) { return new DbLineEdit(ds, QString::fromLatin1(field), this); };
    auto combo = [&](const char* field, const char* query, const char* order, const char* key, const char* text) {
        auto* c = new DbLookupCombo(this);
        if (Dataset* list = activeDictionary(QString::fromLatin1(query), QString::fromLatin1(order)))
            c->setLookup(list, QString::fromLatin1(key), QString::fromLatin1(text));
        c->setDataField(ds, QString::fromLatin1(field));
        return c;
    };
    auto* f = new QFormLayout(pnlClient);
    edtNazwisko = line("R_NAZWISKO");
    edtNazwisko->setObjectName(QStringLiteral("edtNazwisko"));
    edtNazwisko->setToolTip(u("Nazwisko jakie noszą członkowie rodziny (mianownik, liczba pojedyncza, rodzaj męski)"));
    chkWParafii = new DbCheckBox(u("W parafii"), ds, QStringLiteral("R_F_ARCHIWUM"), this);
    chkWParafii->setObjectName(QStringLiteral("chkWParafii"));
    chkWParafii->setValues(0, 1);
    chkWParafii->setToolTip(u("Czy rodzina należy do naszej parafii"));
    chkKoleda = new DbCheckBox(u("Przyjmuje kolędę"), ds, QStringLiteral("R_KOLEDA"), this);
    cbxStatus = combo("R_STR_ID", "qryStatusyRodzin", "str_lp", "str_id", "str_nazwa");
    cbxStopa = combo("R_SZR_ID", "qryStopyZycioweRodzin", "szr_lp", "szr_id", "szr_nazwa");
    cbxMiejscowosc = combo("R_A_MPRF_ID", "qryMiejscParaf", "mprf_lp", "mprf_id", "mprf_nazwa");
    cbxMiejscowosc->setObjectName(QStringLiteral("cbxMiejscowosc"));
    // The streets of the locality chosen in the drop-down.
    m_streets = new Dataset(ds->connection(), this);
    m_streets->setSql(QStringLiteral("SELECT ump_id, ump_nazwa, ump_lp FROM ulice_miejscow_paraf "
                                     "WHERE ump_mprf_id = :mprf_id AND ump_f_aktualny = 1"));
    m_streets->setSortedFields(QStringLiteral("UMP_LP"));
    cbxUlica = new DbLookupCombo(this);
    cbxUlica->setObjectName(QStringLiteral("cbxUlica"));
    cbxUlica->setLookup(m_streets, QStringLiteral("UMP_ID"), QStringLiteral("UMP_NAZWA"));
    cbxUlica->setDataField(ds, QStringLiteral("R_A_UMP_ID"));
    edtNrDomu = line("R_A_NR_DOMU");
    edtNrLokalu = line("R_A_NR_LOKALU");
    const ContactRows contact =
        makeContactRows(ds, QStringLiteral("R_A_"),
                        u("Uruchom klienta poczty elektronicznej, aby napisać korespndencję do rodziny "), this);
    keepContactRows(*this, contact);
    cbxWojewodztwo = combo("R_A_WOJ_ID", "qryWojewodztwa", "woj_lp", "woj_id", "woj_nazwa");
    pckUsc = recordLink(ds, LinkKinds::RegistryOffice, QStringLiteral("R_SLUB_USC_ID"),
                        {{QStringLiteral("usc_nazwa"), QStringLiteral("USC_NAZWA")}}, {{QStringLiteral("USC_NAZWA"), 1}},
                        u("Wybierz miejscowość Urzędu Stanu Cywilnego"), this);
    pckUsc->btnClear->setToolTip(u("Usuń dane USC "));
    edtDataSlubu = new DbDateEdit(ds, QStringLiteral("R_SLUB_DATA"), this);
    edtDataSlubu->setObjectName(QStringLiteral("edtDataSlubu"));
    cbxRodzajSlubu = combo("R_SLUB_RSL_ID", "qryRodzajeSlubow", "rsl_lp", "rsl_id", "rsl_nazwa");
    pckParafia = parishLink(ds, "R_SLUB_P_ID", "P_MIEJSCOWOSC", "P_WEZWANIE", u("Wybierz parafię, w której małżonkowie wzięli ślub"), this);
    pckParafia->btnClear->setToolTip(u("Usuń dane parafii ślubu"));
    memUwagi = new DbMemo(ds, QStringLiteral("R_UWAGI"), this);

    f->addRow(u("Nazwisko:"), edtNazwisko);
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkWParafii);
    flags->addWidget(chkKoleda);
    f->addRow(QString(), flags);
    f->addRow(u("Status:"), cbxStatus);
    f->addRow(u("Stopa życiowa:"), cbxStopa);
    f->addRow(u("Miejscowość:"), cbxMiejscowosc);
    f->addRow(u("Ulica:"), cbxUlica);
    auto* nr = new QHBoxLayout;
    nr->addWidget(edtNrDomu);
    nr->addWidget(new QLabel(QStringLiteral("/")));
    nr->addWidget(edtNrLokalu);
    f->addRow(u("Nr domu:"), nr);
    addContactRows(f, contact);
    f->addRow(u("Woj.:"), cbxWojewodztwo);
    auto* grpSlub = new QGroupBox(u("Ślub"));
    auto* fs = new QFormLayout(grpSlub);
    fs->addRow(u("USC:"), pckUsc);
    fs->addRow(u("Data:"), edtDataSlubu);
    fs->addRow(u("Rodzaj:"), cbxRodzajSlubu);
    fs->addRow(u("Parafia:"), pckParafia);
    f->addRow(grpSlub);
    f->addRow(u("Notatka:"), memUwagi);

    // "Ustaw wartość pustą" on the drop-downs that may stay empty.
    for (DbLookupCombo* c : {cbxStatus, cbxStopa, cbxUlica, cbxWojewodztwo, cbxRodzajSlubu}) {
        c->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* clear = new QAction(u("Ustaw wartość pustą"), c);
        connect(clear, &QAction::triggered, this, [ds, c] {
            try {
                EnsureEdit(ds);
                ds->setValue(c->dataField(), QVariant());
            } catch (const std::exception& failure) {
                ShowFailure(failure);
            }
        });
        c->addAction(clear);
    }

    auto reloadStreets = [this, ds] {
        const QVariant locality = ds->isActive() && !ds->isEmpty() ? ds->value(QStringLiteral("R_A_MPRF_ID")) : QVariant();
        if (m_streets->isActive() && m_streets->param(QStringLiteral("mprf_id")) == locality)
            return;
        m_streets->close();
        m_streets->setParam(QStringLiteral("mprf_id"), locality);
        m_streets->open();
    };
    connect(ds, &Dataset::rowChanged, this, [this, reloadStreets] {
        reloadStreets();
        UpdateControls();
    });
    connect(ds, &Dataset::currentChanged, this, [this, reloadStreets] {
        reloadStreets();
        UpdateControls();
    });
    reloadStreets();
    UpdateControls();
    resize(520, 640);
}

void TRodzina::UpdateControls()
{
    Dataset* ds = DataSet();
    edtDataSlubu->setEnabled(ds && ds->isActive() && !ds->isEmpty() && !ds->isNull(QStringLiteral("R_SLUB_RSL_ID")));
}

void TRodzina::showEvent(QShowEvent* event)
{
    TbcDictItem::showEvent(event);
    if (DataSet() && DataSet()->state() == DatasetState::Insert)
        edtNazwisko->setFocus();
}

// ---------------------------------------------------------------------------------------

void RegisterPeopleForms()
{
    RegisterChildForm(QStringLiteral("TOsoby"), [](const QVariant&) -> QWidget* { return new TOsoby; });
    RegisterChildForm(QStringLiteral("TRodziny"), [](const QVariant&) -> QWidget* { return new TRodziny; });
    RegisterModalForm(QStringLiteral("TOsobyLW"), [](QWidget* owner, const QVariant& startId) {
        return RunPicker(CreateOsobyLW(owner), startId.toInt());
    });
    RegisterPrintForm(QStringLiteral("TprtOsoba"), [] { return new TprtOsoba; });
    RegisterPrintForm(QStringLiteral("TprtDaneOsoby"), [] { return new TprtDaneOsoby; });
    RegisterModalForm(QStringLiteral("TRodzinyLW"), [](QWidget* owner, const QVariant& startId) {
        return RunPicker(CreateRodzinyLW(owner), startId.toInt());
    });
    RegisterOrganisationForms();
    RegisterDuplicateForms();
    RegisterPrivacyForms();
}

}  // namespace olvex
