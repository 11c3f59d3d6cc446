/*
 * Lets a user add notes to a baptism entry, correct them and see where they came from. The panel
 * holds the list: SetBaptism stores the entry's key, Reload runs the select for it, and the
 * buttons open the modal dialog. The dialog fills its choices from the database when it is built,
 * writes only on the way through done, and keeps the new note's key. After an accepted dialog the
 * panel reads the list again and moves to that key. A free function at the end warns of persons
 * left without a note or notice.
 */
#include "registers/marginnotewindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <memory>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "core/db/dberror.h"
#include "forms/dbgrid.h"
#include "forms/fieldlink.h"
#include "forms/modal.h"
#include "registers/dmbierzmowania.h"
#include "registers/dmsluby.h"
#include "registers/kbierzmowanych.h"
#include "registers/kzaslubionych.h"
#include "registers/marginnotes.h"

namespace olvex {

namespace {

// The sizes of the place's and the notice's remarks columns.
constexpr int kMiejsceSize = 128;
constexpr int kUwagiSize = 512;

// A date as every date field takes it (15.03.1990, 15.3.1990, 1990-03-15, 15031990); empty
// is no date unless required. False, the user told by the field's label, when it is none.
bool typedDate(QLineEdit* edit, const QString& label, bool required, QDate* date)
{
    // Trimmed first, so a field holding only spaces reaches TypedDate as an empty string.
    const QString typed = edit->text().trimmed();
    TypedDateKind kind = TypedDate(typed, date);
    if (kind == TypedDateKind::Date || (kind == TypedDateKind::Empty && !required))
        return true;
    // An empty required field is reported as NotADate, since Empty means a refusal only here. For
    // an optional field the empty case has already returned true above.
    ShowError(DateRefusal(label, typed, kind == TypedDateKind::Empty ? TypedDateKind::NotADate : kind));
    // The whole text is selected, so the next key typed replaces the refused date.
    edit->setFocus();
    edit->selectAll();
    return false;
}

// A one-line text as the data edits take it: never cut as it is typed or pasted (a longer
// one is refused on saving, naming the field), pasted lines joined, only the code page's
// characters.
QLineEdit* textEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The edit is the validator's parent and deletes it, so the caller has only the edit to place
    // in a layout.
    edit->setValidator(new Win1250Validator(edit));
    return edit;
}

// The length check that stands in for a maximum length on the edit. The limit itself is allowed:
// with size 128, a text of 128 characters passes and one of 129 is refused, the message giving
// both numbers and the label. The text is counted as typed, with outer spaces, because save passes
// it on untrimmed.
bool fitsField(QLineEdit* edit, const QString& label, int size)
{
    if (edit->text().size() <= size)
        return true;
    ShowError(db::ValueRefused::text(db::ValueRefused::Reason::TooLong, QString::number(edit->text().size()),
                                     QString::number(size), label));
    edit->setFocus();
    return false;
}

// A refused field: the message names the field by its label; the text and the
// focus stay.
bool refuse(QWidget* field, const QString& message)
{
    // The result is false in every case, so that save can report, move the focus and give up in
    // one return statement.
    ShowError(message);
    field->setFocus();
    return false;
}

// The corrected notes of the list struck through.
class StruckThroughCorrected : public QStyledItemDelegate {
public:
    // The dataset is only borrowed. In the panel both the dataset and the grid that owns this
    // delegate are children of the panel, so the pointer must not be kept beyond it.
    StruckThroughCorrected(Dataset* notes, QObject* parent) : QStyledItemDelegate(parent), m_notes(notes) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class goes first because it fills the option, the font included, from the
        // model; a strike-out set before it could be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        // The field is looked up by name on each call, and a negative index, when the dataset has
        // no such field, leaves the row drawn plainly. The value is read for the row being
        // painted, not for the current one, and the grid's row number is taken as the dataset's.
        // That holds only while both keep the same order.
        const int field = m_notes->fieldIndex(QStringLiteral("ADN_SPROSTOWANA"));
        if (field >= 0 && m_notes->valueAt(index.row(), field).toInt() == 1)
            option->font.setStrikeOut(true);
    }

private:
    Dataset* m_notes;
};

}  // namespace

// A new note is a dialog with 0 as the corrected note's key. The private constructor and save both
// read 0 as "not a correction", so a real key must be passed for the other mode.
TAdnotacjaDlg::TAdnotacjaDlg(int baptism, bool fromNotice, QWidget* parent)
    : TAdnotacjaDlg(baptism, 0, fromNotice, parent)
{}

// Looks up the baptism entry through the note itself, so the caller needs to know only the note's
// key. The dialog is created with new and returned to the caller, which should hold it in a smart
// pointer if it must go before the parent does.
TAdnotacjaDlg* TAdnotacjaDlg::Correction(int note, QWidget* parent)
{
    const int baptism = cnMain()
                            .selectValue(QStringLiteral("SELECT adn_ch_id FROM adnotacje WHERE adn_id = :id"),
                                         {{QStringLiteral("id"), note}})
                            .toInt();
    return new TAdnotacjaDlg(baptism, note, false, parent);
}

// Builds both forms of the dialog. Each widget is created in either mode, so the public pointers
// are valid for callers and save; the mode decides which ones enter the form and which are hidden
// or disabled.
TAdnotacjaDlg::TAdnotacjaDlg(int baptism, int corrected, bool fromNotice, QWidget* parent)
    : QDialog(parent), m_baptism(baptism), m_corrected(corrected)
{
    setObjectName(QStringLiteral("TAdnotacjaDlg"));
    setWindowTitle(corrected ? QStringLiteral("Sprostowanie adnotacji") : QStringLiteral("Adnotacja"));
    auto* form = new QFormLayout;
    lblProstowana = new QLabel(this);
    lblProstowana->setWordWrap(true);
    lblProstowana->setObjectName(QStringLiteral("lblProstowana"));
    cbxRodzaj = new QComboBox(this);
    cbxRodzaj->setObjectName(QStringLiteral("cbxRodzaj"));
    edtData = new QLineEdit(this);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setPlaceholderText(QStringLiteral("dd.mm.rrrr"));
    cbxParafia = new QComboBox(this);
    cbxParafia->setObjectName(QStringLiteral("cbxParafia"));
    edtMiejsce = textEdit(this, "edtMiejsce");
    memTresc = new QPlainTextEdit(this);
    memTresc->setObjectName(QStringLiteral("memTresc"));
    memTresc->setToolTip(QStringLiteral("Treść adnotacji, tak jak ma się znaleźć na świadectwie"));
    chkZawiadomienie = new QCheckBox(QStringLiteral("Z otrzymanego &zawiadomienia"), this);
    chkZawiadomienie->setObjectName(QStringLiteral("chkZawiadomienie"));
    edtOtrzymano = new QLineEdit(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), this);
    edtOtrzymano->setObjectName(QStringLiteral("edtOtrzymano"));
    edtUwagi = textEdit(this, "edtUwagi");

    if (corrected) {
        // The first row, or an empty list if the note is no longer there; value() then yields null
        // variants and the label shows empty texts instead of reading past the end.
        const QVariantList old = cnMain()
                                     .selectRows(QStringLiteral("SELECT r.rad_nazwa, a.adn_tresc, r.rad_f_poufny FROM "
                                                                "adnotacje a "
                                                                "JOIN rodzaje_adnotacji r ON r.rad_id = a.adn_rad_id "
                                                                "WHERE a.adn_id = :id"),
                                                 {{QStringLiteral("id"), corrected}})
                                     .value(0);
        // This query reads the note directly and not through MarginNotesSelect, so the hiding of a
        // sensitive text has to be decided here again.
        const bool hidden = old.value(2).toInt() == 1 && !MaySeeSensitiveNotes();
        lblProstowana->setText(
            QStringLiteral("%1: %2").arg(old.value(0).toString(), hidden ? HiddenNoteText() : old.value(1).toString()));
        // For a hidden note the kind's name is dropped as well, because the name alone would tell
        // what the note is about.
        if (hidden)
            lblProstowana->setText(QStringLiteral("Adnotacja poufna: ") + HiddenNoteText());
        form->addRow(QStringLiteral("Prostowana:"), lblProstowana);
        // The one entry becomes the current one, so the check for a chosen kind in save passes
        // although the box is disabled.
        cbxRodzaj->addItem(QStringLiteral("Sprostowanie"), kRadSprostowanie);
        cbxRodzaj->setEnabled(false);
    } else {
        // The label is a child of the dialog but not in its layout in this mode. Without hide it
        // would be drawn in the top left corner over the form.
        lblProstowana->hide();
        // The correcting kind is left out of the choice: a correction must name the note it
        // corrects, and that is done only through Correction. Kinds no longer current are left out
        // too, so old notes may have a kind that is not offered here.
        for (const QVariantList& kind :
             cnMain().selectRows(QStringLiteral("SELECT rad_id, rad_nazwa FROM rodzaje_adnotacji "
                                                "WHERE rad_f_aktualny = 1 AND rad_id <> :spr "
                                                "ORDER BY rad_lp, rad_nazwa"),
                                 {{QStringLiteral("spr"), kRadSprostowanie}}))
            cbxRodzaj->addItem(kind.value(1).toString(), kind.value(0));
    }
    // The blank first row carries a null variant, which is saved as "no parish"; the place is then
    // given in the text field below.
    cbxParafia->addItem(QString(), QVariant());
    for (const QVariantList& parish :
         cnMain().selectRows(QStringLiteral("SELECT p_id, p_wezwanie || ' (' || p_miejscowosc || "
                                            "')' FROM parafie WHERE p_f_aktualny = 1 "
                                            "ORDER BY p_miejscowosc, p_wezwanie")))
        cbxParafia->addItem(parish.value(1).toString(), parish.value(0));

    form->addRow(QStringLiteral("&Rodzaj:"), cbxRodzaj);
    form->addRow(QStringLiteral("&Data zdarzenia:"), edtData);
    form->addRow(QStringLiteral("&Parafia:"), cbxParafia);
    form->addRow(QStringLiteral("&Miejsce:"), edtMiejsce);
    form->addRow(QStringLiteral("&Treść adnotacji:"), memTresc);
    // The notice's fields enter the form only for a new note. For a correction they stay outside
    // the layout and must be hidden, while parish and place remain visible but disabled, as
    // CorrectMarginNote takes neither.
    if (!corrected) {
        form->addRow(QString(), chkZawiadomienie);
        form->addRow(QStringLiteral("Data &otrzymania:"), edtOtrzymano);
        form->addRow(QStringLiteral("&Uwagi do zawiadomienia:"), edtUwagi);
    } else {
        chkZawiadomienie->hide();
        edtOtrzymano->hide();
        edtUwagi->hide();
        cbxParafia->setEnabled(false);
        edtMiejsce->setEnabled(false);
    }
    // Ticked before the signal is connected, so the slot does not run for it. The direct call
    // after the connection sets the fields' first state, also when the box stays unticked and no
    // signal would come.
    chkZawiadomienie->setChecked(fromNotice);
    connect(chkZawiadomienie, &QCheckBox::toggled, this, [this] { updateNoticeFields(); });
    updateNoticeFields();

    auto* buttons = new QDialogButtonBox(this);
    btnZapisz = buttons->addButton(QStringLiteral("&Zapisz"), QDialogButtonBox::AcceptRole);
    btnZapisz->setObjectName(QStringLiteral("btnZapisz"));
    btnAnuluj = buttons->addButton(QStringLiteral("&Anuluj"), QDialogButtonBox::RejectRole);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    // Saving is not connected here: accept calls done with Accepted, and the override of done
    // saves.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(560, 380);
}

// Disabling keeps what was typed, so unticking and ticking the box again loses nothing. With the
// box unticked save does not read these two fields at all.
void TAdnotacjaDlg::updateNoticeFields()
{
    edtOtrzymano->setEnabled(chkZawiadomienie->isChecked());
    edtUwagi->setEnabled(chkZawiadomienie->isChecked());
}

// Both accept and reject end here. Returning without the base call leaves the dialog open and its
// modal loop running, so Accepted reaches the caller only after a successful save and SavedNote is
// then set. Cancelling skips the save.
void TAdnotacjaDlg::done(int result)
{
    if (result == QDialog::Accepted && !save())
        return;
    QDialog::done(result);
}

// Checks the fields first and writes only when all of them pass, stopping at the first refusal so
// that the user gets one message at a time. Returns true only after the database routine has
// returned the new key.
bool TAdnotacjaDlg::save()
{
    QDate date;
    if (!typedDate(edtData, QStringLiteral("Data zdarzenia"), false, &date))
        return false;
    if (!m_corrected && !fitsField(edtMiejsce, QStringLiteral("Miejsce"), kMiejsceSize))
        return false;
    // The trimmed text is what gets checked, counted and stored: 1024 characters pass, 1025 are
    // refused, and a text of blanks and line breaks counts as empty.
    const QString text = memTresc->toPlainText().trimmed();
    if (text.isEmpty())
        return refuse(memTresc, QStringLiteral("Pole „Treść adnotacji” jest wymagane."));
    if (text.size() > 1024)
        return refuse(memTresc, QStringLiteral("Pole „Treść adnotacji” może mieć "
                                               "najwyżej 1024 znaki (wpisano %1).")
                                    .arg(text.size()));
    // The index is -1 when the query for the kinds gave no rows.
    if (cbxRodzaj->currentIndex() < 0)
        return refuse(cbxRodzaj, QStringLiteral("Pole „Rodzaj” jest wymagane."));
    // A correction is never registered as a notice, whatever the hidden box holds.
    const bool fromNotice = !m_corrected && chkZawiadomienie->isChecked();
    QDate received;
    // The date of receipt is required here, unlike the date of the event. The order of the tests
    // also decides which field gets the first message.
    if (fromNotice && (!typedDate(edtOtrzymano, QStringLiteral("Data otrzymania"), true, &received) ||
                       !fitsField(edtUwagi, QStringLiteral("Uwagi do zawiadomienia"), kUwagiSize)))
        return false;
    try {
        if (m_corrected) {
            m_saved = CorrectMarginNote(cnMain(), m_corrected, text, date);
        } else if (fromNotice) {
            // The values are matched to TReceivedNotice by position, so a member added or moved
            // there has to be followed here. Of the two keys returned the note's is kept, because
            // the panel looks it up in ADN_ID.
            m_saved =
                ReceiveNotice(cnMain(), {m_baptism, cbxRodzaj->currentData().toInt(), date, cbxParafia->currentData(),
                                         edtMiejsce->text(), text, received, edtUwagi->text()})
                    .note;
        } else {
            // Also filled by position, from TTypedNote: entry, kind, date, parish, place, text.
            m_saved = AddMarginNote(cnMain(), {m_baptism, cbxRodzaj->currentData().toInt(), date,
                                               cbxParafia->currentData(), edtMiejsce->text(), text});
        }
    } catch (const db::ValueRefused& refused) {
        // The statement names its parameter; the user knows the field by its label.
        const std::pair<const char*, std::pair<const char*, QWidget*>> fields[] = {
            {"tresc", {"Treść adnotacji", memTresc}},
            {"miejsce", {"Miejsce", edtMiejsce}},
            {"uwagi", {"Uwagi do zawiadomienia", edtUwagi}}};
        // Parameter names are compared without regard to case. A match puts the field's label in
        // the message and the focus on its widget; a parameter outside the table, such as the
        // kind, falls through to the general message.
        for (const auto& [parameter, field] : fields)
            if (refused.parameter().compare(QLatin1String(parameter), Qt::CaseInsensitive) == 0)
                return refuse(field.second, refused.forField(QString::fromUtf8(field.first)).message());
        ShowFailure(refused);
        return false;
    } catch (const std::exception& failure) {
        ShowFailure(failure);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------

TAdnotacjePanel::TAdnotacjePanel(QWidget* parent) : QGroupBox(QStringLiteral("Adnotacje"), parent)
{
    setObjectName(QStringLiteral("grpAdnotacje"));
    // The select takes :ch and :poufne, which Reload sets, so the dataset stays closed until the
    // first Reload.
    m_notes = new Dataset(&cnMain(), this);
    m_notes->setObjectName(QStringLiteral("qryAdnotacje"));
    m_notes->setSql(MarginNotesSelect());
    grdAdnotacje = new DbGrid(this);
    grdAdnotacje->setObjectName(QStringLiteral("grdAdnotacje"));
    grdAdnotacje->setRowSelect(true);
    // Sorting by a title would part a correction from the note it follows, and the delegate relies
    // on the grid and the dataset having the same row order.
    grdAdnotacje->setSortOnTitleClick(false);
    grdAdnotacje->setDataset(m_notes, {{.field = QStringLiteral("ADN_DATA"), .title = QStringLiteral("Data"),
                                        .width = 80},
                                       {.field = QStringLiteral("RAD_NAZWA"), .title = QStringLiteral("Rodzaj"),
                                        .width = 150},
                                       {.field = QStringLiteral("ADN_TRESC"), .title = QStringLiteral("Treść"),
                                        .width = 420},
                                       {.field = QStringLiteral("ADN_MIEJSCE_TEKST"),
                                        .title = QStringLiteral("Miejsce"), .width = 160},
                                       {.field = QStringLiteral("ADN_ZRODLO_TEKST"), .title = QStringLiteral("Źródło"),
                                        .width = 130}});
    grdAdnotacje->setItemDelegate(new StruckThroughCorrected(m_notes, grdAdnotacje));
    grdAdnotacje->setMinimumHeight(110);
    // The panel's own handlers go through RunGuarded because the queries they start, for instance
    // in the dialog's constructor, lie outside the try block in save.
    connect(grdAdnotacje, &QAbstractItemView::doubleClicked, this, [this] { RunGuarded([this] { OpenSource(); }); });

    btnDodaj = new QPushButton(QStringLiteral("Dodaj &adnotację"), this);
    btnDodaj->setObjectName(QStringLiteral("btnDodajAdnotacje"));
    btnDodaj->setToolTip(QStringLiteral("Dopisz adnotację do aktu chrztu"));
    btnZZawiadomienia = new QPushButton(QStringLiteral("Z &zawiadomienia..."), this);
    btnZZawiadomienia->setObjectName(QStringLiteral("btnZZawiadomienia"));
    btnZZawiadomienia->setToolTip(QStringLiteral("Wpisz adnotację z otrzymanego zawiadomienia innej parafii"));
    btnSprostuj = new QPushButton(QStringLiteral("S&prostuj"), this);
    btnSprostuj->setObjectName(QStringLiteral("btnSprostuj"));
    btnSprostuj->setToolTip(QStringLiteral("Dopisz adnotację prostującą wybraną adnotację"));
    lblNowa = new QLabel(QStringLiteral("Adnotacje można dopisać po zapisaniu pozycji."), this);
    lblNowa->setObjectName(QStringLiteral("lblNowa"));
    connect(btnDodaj, &QPushButton::clicked, this, [this] { RunGuarded([this] { add(false); }); });
    connect(btnZZawiadomienia, &QPushButton::clicked, this, [this] { RunGuarded([this] { add(true); }); });
    connect(btnSprostuj, &QPushButton::clicked, this, [this] { RunGuarded([this] { correct(); }); });
    // Each move to another row runs updateButtons, and with it a count query when an entry is set.
    connect(m_notes, &Dataset::currentChanged, this, [this] { updateButtons(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDodaj);
    buttons->addWidget(btnZZawiadomienia);
    buttons->addWidget(btnSprostuj);
    buttons->addWidget(lblNowa);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdAdnotacje);
    layout->addLayout(buttons);
    updateButtons();
}

// Null becomes 0, which updateButtons takes as "no entry yet".
void TAdnotacjePanel::SetBaptism(const QVariant& baptism)
{
    m_baptism = baptism.isNull() ? 0 : baptism.toInt();
    Reload();
}

// Closes the list before changing its parameters, then opens it with the new ones. The right to
// see sensitive notes is asked for on each reload, so the list follows the user's present rights.
void TAdnotacjePanel::Reload()
{
    CloseIfActive(m_notes);
    m_notes->setParam(QStringLiteral("ch"), m_baptism);
    m_notes->setParam(QStringLiteral("poufne"), MaySeeSensitiveNotes() ? 1 : 0);
    // A new entry has no notes yet: the list opens empty.
    m_notes->open();
    updateButtons();
}

void TAdnotacjePanel::updateButtons()
{
    // A key above 0 is not enough, as an entry can have its key before its row is stored; the
    // count asks whether the row exists. With key 0 the test stops before the query, so the call
    // in the constructor runs none.
    const bool saved =
        m_baptism > 0 && cnMain().selectValue(QStringLiteral("SELECT COUNT(*) FROM chrzty WHERE ch_id = :id"),
                                              {{QStringLiteral("id"), m_baptism}})
                                 .toInt() > 0;
    btnDodaj->setEnabled(saved);
    btnZZawiadomienia->setEnabled(saved);
    // Correcting also needs a current note to refer to.
    btnSprostuj->setEnabled(saved && m_notes->isActive() && !m_notes->isEmpty());
    lblNowa->setVisible(!saved);
}

// Reload loses the current row, so the list is moved to the new note by its key afterwards. After
// a cancelled dialog the list is left as it was.
void TAdnotacjePanel::add(bool fromNotice)
{
    TAdnotacjaDlg dialog(m_baptism, fromNotice, this);
    if (ExecModal(dialog) == QDialog::Accepted) {
        Reload();
        m_notes->locate(QStringLiteral("ADN_ID"), dialog.SavedNote());
    }
}

void TAdnotacjePanel::correct()
{
    if (m_notes->isEmpty())
        return;
    // The pointer deletes the dialog when the method ends; with the parent alone as its owner it
    // would stay until the panel is destroyed.
    std::unique_ptr<TAdnotacjaDlg> dialog(TAdnotacjaDlg::Correction(m_notes->intValue(QStringLiteral("ADN_ID")), this));
    if (ExecModal(*dialog) == QDialog::Accepted) {
        Reload();
        m_notes->locate(QStringLiteral("ADN_ID"), dialog->SavedNote());
    }
}

// Chooses by the note's keys: a marriage first, then a confirmation, otherwise the note in full as
// a message. The check at the top is needed because this method is public and can be called with
// no list open.
void TAdnotacjePanel::OpenSource()
{
    if (!m_notes->isActive() || m_notes->isEmpty())
        return;
    const QVariant marriage = m_notes->value(QStringLiteral("ADN_SLB_ID"));
    const QVariant confirmation = m_notes->value(QStringLiteral("ADN_BIE_ID"));
    // The source entry as its own register shows it, without changing it.
    const auto showEntry = [this](QObject* module, Dataset* query, TbcKsiegaPozycja* entry, const char* key,
                                  const QVariant& id) {
        // Locals are destroyed in reverse order, so the window goes before the module that holds
        // its query. Both are also freed on the early return.
        std::unique_ptr<QObject> owner(module);
        std::unique_ptr<TbcKsiegaPozycja> window(entry);
        query->open();
        // An entry that the register's query does not return opens no window.
        if (!query->locate(QString::fromLatin1(key), id))
            return;
        // The query is already open and on the right row when the window gets it. The window is
        // made read-only before it is shown.
        window->BindToDataSet(module, query);
        window->MakeReadOnly();
        ExecModal(*window);
    };
    if (!marriage.isNull()) {
        auto* module = new TdmfKZaslubionych;
        showEntry(module, module->qrySluby, new TKZaslubionychPoz(this), "SLB_ID", marriage);
    } else if (!confirmation.isNull()) {
        auto* module = new TdmfKBierzmowanych;
        showEntry(module, module->qryBie, new TKBierzmowanychPoz(this), "BIE_ID", confirmation);
    } else {
        // ADN_TRESC comes from the list, so a text that the select replaced for this user is shown
        // replaced here as well.
        QString text = QStringLiteral("%1\n\n%2")
                           .arg(m_notes->text(QStringLiteral("RAD_NAZWA")), m_notes->text(QStringLiteral("ADN_TRESC")));
        // The left join keeps the notice's row when no parish is recorded; that part of the
        // sentence is then left out, and so are missing remarks.
        if (!m_notes->isNull(QStringLiteral("ADN_ZWD_ID"))) {
            const QVariantList notice =
                cnMain()
                    .selectRows(QStringLiteral("SELECT z.zwd_dt_otrzymania, p.p_wezwanie || ' (' || "
                                               "p.p_miejscowosc || ')', z.zwd_uwagi FROM zawiadomienia "
                                               "z "
                                               "LEFT JOIN parafie p ON p.p_id = z.zwd_p_id WHERE "
                                               "z.zwd_id = :id"),
                                {{QStringLiteral("id"), m_notes->value(QStringLiteral("ADN_ZWD_ID"))}})
                    .value(0);
            // The three values go into one arg call, which replaces the places in a single pass.
            // With chained calls a "%2" inside a parish name or remark would be taken for a place
            // to fill.
            text += QStringLiteral("\n\nZ zawiadomienia otrzymanego %1%2%3")
                        .arg(notice.value(0).toDate().toString(QStringLiteral("dd.MM.yyyy")),
                             notice.value(1).isNull() ? QString()
                                                      : QStringLiteral(" od parafii pw. ") + notice.value(1).toString(),
                             notice.value(2).isNull() ? QString()
                                                      : QStringLiteral(" (") + notice.value(2).toString() + u')');
        }
        text +=
            QStringLiteral("\n\nWpisał(a): %1, %2")
                .arg(
                    m_notes->text(QStringLiteral("ADN_UC")),
                    m_notes->value(QStringLiteral("ADN_DC")).toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        ShowInfo(text);
    }
}

// Must run after the entry is stored, since the persons are read back from the database by its
// key. Without a key or a main connection there is nothing to ask, and it returns silently.
void WarnOfMissingNotices(const QString& sourceColumn, const QVariant& entry)
{
    if (entry.isNull() || !HasMainConnection())
        return;
    for (const QString& person : PersonsWithoutParishOfBaptism(cnMain(), sourceColumn, entry.toInt()))
        ShowInfo(UnknownParishOfBaptismMessage(person));
}

}  // namespace olvex
