/*
 * Builds the windows of the template catalogue: a base with the categories above and their
 * documents below, one window for opening and searching, one that also changes the catalogue, and
 * the dialogs for renaming and searching. The base creates the grids, menus and button column, and
 * the derived windows fill them with actions. Data is read when a window is first shown, not when
 * it is built. An import and a deletion of categories end in Reread, which loads both grids again,
 * while changes to a document refresh the documents alone.
 */
#include "templates/wzorywindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/childforms.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/fieldlink.h"
#include "forms/folderchooser.h"
#include "forms/modal.h"
#include "templates/templateimport.h"
#include "templates/wzorydok.h"

namespace olvex {

namespace {

// Runs a handler guarded; what fails goes to the general error display.
void guarded(const std::function<void()>& handler)
{
    // Qt does not support exceptions leaving a slot, so the handlers that read or change data are
    // run through here.
    RunGuarded(handler);
}

}  // namespace

TbcWzorDok::TbcWzorDok(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Wzory dokumentów"));
    // A child of the window, as are the grids and menus, so Qt deletes them together.
    dmfWzorDok = new TdmfWzorDok(this);
    grdKat = new DbGrid(this);
    grdKat->setObjectName(QStringLiteral("grdKat"));
    grdKat->setDataset(dmfWzorDok->qryKat, {{.field = QStringLiteral("KWD_NAZWA"), .width = 360},
                                            {.field = QStringLiteral("KWD_ID"), .width = 60}});
    grdKat->setRowSelect(true);
    grdDok = new DbGrid(this);
    grdDok->setObjectName(QStringLiteral("grdDok"));
    grdDok->setDataset(dmfWzorDok->qryDok, {{.field = QStringLiteral("WDOK_NAZWA"), .width = 360},
                                            {.field = QStringLiteral("WDOK_ID"), .width = 60}});
    grdDok->setRowSelect(true);
    for (DbGrid* grid : {grdKat, grdDok})
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
    pmnKat = new QMenu(this);
    pmnDok = new QMenu(this);
    // A scrolling view gives the point in the coordinates of its viewport, so it is mapped from
    // there; mapped from the grid, the menu would be off by the header and the frame.
    connect(grdKat, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmnKat->popup(grdKat->viewport()->mapToGlobal(at)); });
    connect(grdDok, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmnDok->popup(grdDok->viewport()->mapToGlobal(at)); });

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(grdKat);
    splitter->addWidget(grdDok);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlButtons"));
    m_buttons = new QVBoxLayout(panel);
    // The stretch has to stay the last item, as AddButton counts on it; it pushes the buttons to
    // the top.
    m_buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(panel);
    resize(760, 520);
}

QPushButton* TbcWzorDok::AddButton(const char* name, const QString& caption, const QString& hint,
                                   std::function<void()> handler)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    // The handler is moved into the slot, which keeps it for as long as the connection lasts.
    connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] { guarded(handler); });
    // Count less one is the place of the stretch. With two buttons already there the count is 3,
    // and the new one goes in at 2, below them and above the stretch.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

QAction* TbcWzorDok::AddMenuItem(QMenu* menu, const QString& caption, std::function<void()> handler)
{
    QAction* action = menu->addAction(caption);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { guarded(handler); });
    return action;
}

void TbcWzorDok::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown many times, after being hidden for instance. Reading again would put
    // both grids back on their first rows, so it is done once. The flag is set before the reading,
    // so a failed first reading is not repeated by the next show.
    if (m_opened)
        return;
    m_opened = true;
    guarded([this] { Reread(); });
}

void TbcWzorDok::Reread()
{
    Dataset* categories = dmfWzorDok->qryKat;
    Dataset* documents = dmfWzorDok->qryDok;
    // The documents are closed while the categories are reloaded and put on the first row; opened
    // after that, they are read for that row.
    documents->close();
    // The first call finds the categories closed and opens them; later ones refresh.
    categories->isActive() ? categories->refresh() : categories->open();
    categories->first();
    documents->open();
    documents->first();
    grdKat->setFocus();
}

void TbcWzorDok::OpenCurrentDocument()
{
    Dataset* documents = dmfWzorDok->qryDok;
    // The button, the menu and a double click can all come here while there is no document to
    // open.
    if (!documents->isActive() || documents->isEmpty())
        return;
    OpenDocument(documents->text(QStringLiteral("WDOK_SCIEZKA")), this);
}

void TbcWzorDok::FindDocuments()
{
    // The dialog lives on the stack, so it is gone once ExecModal returns; what it should remember
    // is kept in SearchSettings().
    TZnajdzWzorDok search(this);
    ExecModal(search);
}

// ---------------------------------------------------------------------------------------

TWzoryDokumentow::TWzoryDokumentow(QWidget* parent) : TbcWzorDok(parent)
{
    // This window changes nothing in the catalogue: it offers opening and searching, and the menu
    // of the categories gets no items.
    btnOtworz = AddButton("btnOtworz", QStringLiteral("&Otwórz dokument"), {}, [this] { OpenCurrentDocument(); });
    btnZnajdz = AddButton("btnZnajdz", QStringLiteral("&Znajdź dokumenty"), {}, [this] { FindDocuments(); });
    connect(grdDok, &QAbstractItemView::doubleClicked, this, [this] { guarded([this] { OpenCurrentDocument(); }); });
    AddMenuItem(pmnDok, QStringLiteral("&Otwórz dokument"), [this] { OpenCurrentDocument(); });
    AddMenuItem(pmnDok, QStringLiteral("&Znajdz"), [this] { FindDocuments(); });
}

// ---------------------------------------------------------------------------------------

TZarzadzanieWzorDok::TZarzadzanieWzorDok(QWidget* parent) : TbcWzorDok(parent)
{
    // Replaces the title set by the base constructor, which has already run.
    setWindowTitle(QStringLiteral("Zarządzanie wzorami dokumentów"));
    btnDodajKategorie = AddButton("btnDodajKategorie", QStringLiteral("&Dodaj kategorie"),
                                  QStringLiteral("Dodaj kategorie na postawie wskazanej ściezki do folderu na dysku"),
                                  [this] { ImportCategories(); });
    btnPoprawKategorie =
        AddButton("btnPoprawKategorie", QStringLiteral("&Popraw kategorię"), {}, [this] { RenameCategory(); });
    btnUsunKategorie = AddButton("btnUsunKategorie", QStringLiteral("&Usuń kategorię"), {}, [this] { DeleteCategory(); });
    btnOtworz = AddButton("btnOtworz", QStringLiteral("&Otwórz dokument"), {}, [this] { OpenCurrentDocument(); });
    btnPoprawDokument =
        AddButton("btnPoprawDokument", QStringLiteral("P&opraw dokument"), {}, [this] { RenameDocument(); });
    btnUsunDokument = AddButton("btnUsunDokument", QStringLiteral("U&suń dokument"), {}, [this] { DeleteDocument(); });
    btnUsunKategorieWszystkie =
        AddButton("btnUsunKategorieWszystkie", QStringLiteral("Usuń kategorie"),
                  QStringLiteral("Usuń wszystkie kategorie wraz z dokuemntami"), [this] { DeleteAllCategories(); });
    btnZnajdz = AddButton("btnZnajdz", QStringLiteral("&Znajdź"), {}, [this] { FindDocuments(); });
    // A double click means different things in the two grids: it renames a category but opens a
    // document.
    connect(grdKat, &QAbstractItemView::doubleClicked, this, [this] { guarded([this] { RenameCategory(); }); });
    connect(grdDok, &QAbstractItemView::doubleClicked, this, [this] { guarded([this] { OpenCurrentDocument(); }); });
    AddMenuItem(pmnKat, QStringLiteral("&Popraw"), [this] { RenameCategory(); });
    AddMenuItem(pmnKat, QStringLiteral("&Usuń"), [this] { DeleteCategory(); });
    AddMenuItem(pmnDok, QStringLiteral("&Otwórz"), [this] { OpenCurrentDocument(); });
    AddMenuItem(pmnDok, QStringLiteral("&Popraw"), [this] { RenameDocument(); });
    AddMenuItem(pmnDok, QStringLiteral("&Usuń"), [this] { DeleteDocument(); });
    AddMenuItem(pmnDok, QStringLiteral("&Znajdź "), [this] { FindDocuments(); });
}

void TZarzadzanieWzorDok::ImportCategories()
{
    // The chooser starts in the template folder, since ScanTemplateFolder refuses a folder outside
    // it.
    const QString folder =
        ChooseFolder(this, QStringLiteral("Wybierz folder z kategoriami wzorów dokumentów"), TemplateFolder());
    if (folder.isEmpty())
        return;
    // Everything is read and checked before the catalogue is touched.
    TTemplateScan scan;
    // Only the import's own refusals are caught here, to show their text; any other exception goes
    // on to guarded.
    try {
        scan = ScanTemplateFolder(TemplateFolder(), folder, {BackupFolderOfTemplates()});
    } catch (const TemplateImportError& e) {
        ShowError(e.message());
        return;
    }
    // Names that cannot be stored were left out of the scan, so writing it would silently lose
    // those files. The import is refused whole instead.
    if (!scan.isStorable()) {
        ShowError(scan.problemMessage());
        return;
    }
    // The catalogue is replaced whole: the user's own categories and names go with it.
    if (!AskYesNo(QStringLiteral("Wszystkie kategorie i wzory dokumentów zostaną zastąpione zawartością wybranego "
                                 "folderu (%1 kategorii, %2 wzorów). Czy kontynuować?")
                      .arg(scan.categories.size())
                      .arg(scan.documentCount())))
        return;
    setUpdatesEnabled(false);
    // The destructor turns drawing on again however the method ends, so an exception from the
    // writing cannot leave the window frozen.
    struct Redraw {
        QWidget* w;
        ~Redraw() { w->setUpdatesEnabled(true); }
    } redraw{this};
    // If this throws, Reread is skipped and the grids go on showing the old catalogue, which the
    // transaction has kept.
    WriteTemplateCatalogue(*dmfWzorDok->qryKat->connection(), scan);
    Reread();
}

namespace {

void renameRow(Dataset* dataset, const QString& caption, const QString& field, QWidget* owner)
{
    if (!dataset->isActive() || dataset->isEmpty())
        return;
    // The row is put into edit before the dialog is built, as the dialog's field works on this
    // dataset and not on a copy of the name.
    dataset->edit();
    TPoprawNazweWzorDok dialog(caption, dataset, field, owner);
    ExecModal(dialog);  // "&Zapisz" saves; any other way out drops the change
}

}  // namespace

void TZarzadzanieWzorDok::RenameCategory()
{
    renameRow(dmfWzorDok->qryKat, QStringLiteral("Popraw kategorię"), QStringLiteral("KWD_NAZWA"), this);
}

void TZarzadzanieWzorDok::RenameDocument()
{
    Dataset* documents = dmfWzorDok->qryDok;
    // Tested here as well as in renameRow, because the key is read before renameRow is called.
    if (!documents->isActive() || documents->isEmpty())
        return;
    // The documents are ordered by name, so a new name may move the row. The key is kept to find
    // the same document after the refresh, which also runs when the dialog was cancelled.
    const QVariant key = documents->value(QStringLiteral("WDOK_ID"));
    renameRow(documents, QStringLiteral("Popraw wzór dokumentu"), QStringLiteral("WDOK_NAZWA"), this);
    documents->refresh();
    documents->locate(QStringLiteral("WDOK_ID"), key);
}

void TZarzadzanieWzorDok::DeleteCategory()
{
    Dataset* categories = dmfWzorDok->qryKat;
    if (!categories->isActive() || categories->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("Czy napewno usunąć wskazaną kategorię?")))
        return;
    categories->remove();
    // The deleted category's documents go with it, so both grids are read again; the first
    // category becomes the current one.
    Reread();
}

void TZarzadzanieWzorDok::DeleteDocument()
{
    Dataset* documents = dmfWzorDok->qryDok;
    if (!documents->isActive() || documents->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("Czy napewno usunąć dokument z bazy danych?")))
        return;
    documents->remove();
    // Only the documents are read again, so the current category stays where it was.
    documents->refresh();
}

void TZarzadzanieWzorDok::DeleteAllCategories()
{
    // Only the rows of the catalogue are deleted; the template files on the disk stay.
    if (!AskYesNo(QStringLiteral("Czy napewno usunąć wszystkie dane z bazy danych?")))
        return;
    // The documents go with their categories.
    dmfWzorDok->qryKat->connection()->execute(QStringLiteral("DELETE FROM kategorie_wzorow_dok"));
    // The deletion went straight to the connection, past the datasets, so their rows are stale
    // until this reading.
    Reread();
}

// ---------------------------------------------------------------------------------------

TPoprawNazweWzorDok::TPoprawNazweWzorDok(const QString& caption, Dataset* dataset, const QString& field, QWidget* owner)
    : TbcDbDialogT1(owner)
{
    // One class serves both renamings, and the field decides the name: "KWD_NAZWA" gives
    // TPoprawKatWzorDok, "WDOK_NAZWA" gives TPoprawWzorDok.
    setObjectName(field.startsWith(QLatin1String("KWD")) ? QStringLiteral("TPoprawKatWzorDok")
                                                         : QStringLiteral("TPoprawWzorDok"));
    setWindowTitle(caption);
    // The base dialog gets the same dataset as the edit field below, the one renameRow has put
    // into edit.
    SetDataSet(dataset);
    btnAnuluj->setText(QStringLiteral("Z&rezygnuj"));
    edtNazwa = new DbLineEdit(dataset, field, pnlClient);
    edtNazwa->setObjectName(QStringLiteral("edtNazwa"));
    auto* form = new QFormLayout(pnlClient);
    form->addRow(QStringLiteral("Nazwa:"), edtNazwa);
    resize(460, 110);
}

// ---------------------------------------------------------------------------------------

TZnajdzWzorDok::TZnajdzWzorDok(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TZnajdzWzorDok"));
    setWindowTitle(QStringLiteral("Znajdź wzór dokumentu ..."));
    dmfZnajdz = new TdmfZnajdzWzorDok(this);
    const TSearchSettings& settings = SearchSettings();
    cbxFraza = new QComboBox(this);
    cbxFraza->setObjectName(QStringLiteral("cbxFraza"));
    cbxFraza->setEditable(true);
    // The combo box must not add typed text by itself: btnSzukajClick adds a phrase once, to the
    // list and to the history together.
    cbxFraza->setInsertPolicy(QComboBox::NoInsert);
    // What the catalogue cannot hold is refused as it is typed, as in every data field.
    cbxFraza->setValidator(new Win1250Validator(cbxFraza));
    cbxFraza->addItems(settings.history);
    // Set after addItems, because filling an empty combo box selects its first item, here the
    // oldest phrase. The last one in the history is shown instead.
    cbxFraza->setEditText(settings.history.isEmpty() ? QString() : settings.history.last());
    // Takes any text; limit() checks it when a search starts, and done() when the dialog closes.
    edtMaks = new QLineEdit(QString::number(settings.limit), this);
    edtMaks->setObjectName(QStringLiteral("edtMaks"));
    chkWewnatrz = new QCheckBox(QStringLiteral("Szukaj frazy wewnątrz nazwy"), this);
    chkWewnatrz->setObjectName(QStringLiteral("chkWewnatrz"));
    chkWewnatrz->setChecked(settings.inside);
    btnSzukaj = new QPushButton(QStringLiteral("&Szukaj"), this);
    btnSzukaj->setObjectName(QStringLiteral("btnSzukaj"));
    // As the default button it lets Enter in the fields start the search.
    btnSzukaj->setDefault(true);
    grdWyniki = new DbGrid(this);
    grdWyniki->setObjectName(QStringLiteral("grdWyniki"));
    // Only the name is shown; the path stays in the dataset, where btnOtworzClick reads it.
    grdWyniki->setDataset(dmfZnajdz->qrySzuk, {{.field = QStringLiteral("WDOK_NAZWA"), .width = 420}});
    grdWyniki->setRowSelect(true);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnOtworz = new QPushButton(QStringLiteral("&Otwórz dokument"), this);
    btnOtworz->setObjectName(QStringLiteral("btnOtworz"));
    // Nothing has been found yet; btnSzukajClick enables it when a search brings rows.
    btnOtworz->setEnabled(false);
    btnWybierz = new QPushButton(QStringLiteral("&Wybierz"), this);
    btnWybierz->setObjectName(QStringLiteral("btnWybierz"));
    btnWybierz->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Szukana fraza:"), cbxFraza);
    form->addRow(QStringLiteral("Maksymalna liczba pozycji:"), edtMaks);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(chkWewnatrz);
    searchRow->addStretch(1);
    searchRow->addWidget(btnSzukaj);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblStatus, 1);
    buttons->addWidget(btnWybierz);
    buttons->addWidget(btnOtworz);
    buttons->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(searchRow);
    layout->addWidget(grdWyniki, 1);
    layout->addLayout(buttons);

    connect(btnSzukaj, &QPushButton::clicked, this, [this] { guarded([this] { btnSzukajClick(); }); });
    connect(btnOtworz, &QPushButton::clicked, this, [this] { guarded([this] { btnOtworzClick(); }); });
    // reject() ends in done(), so closing by this button keeps the settings as well.
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdWyniki, &QAbstractItemView::doubleClicked, this, [this] {
        if (!dmfZnajdz->qrySzuk->isEmpty())
            guarded([this] { btnOtworzClick(); });
    });
    resize(560, 440);
    // Comes after resize, as rect() must already have the final size for the dialog to be centred
    // over the owner's window.
    if (owner)
        move(owner->window()->frameGeometry().center() - rect().center());
}

int TZnajdzWzorDok::limit()
{
    // An empty field is filled with 25, so the user sees the maximum that is used.
    if (edtMaks->text().trimmed().isEmpty())
        edtMaks->setText(QStringLiteral("25"));
    bool ok = false;
    const int value = edtMaks->text().trimmed().toInt(&ok);
    // Text such as "12a" and a number too large for an int fail in toInt; zero and negative
    // numbers are refused by the second test.
    if (!ok || value <= 0) {
        ShowError(QStringLiteral("Pole \"Maksymalna liczba pozycji\" musi zawierać dodatnią liczbę całkowitą."));
        edtMaks->setFocus(Qt::OtherFocusReason);
        edtMaks->selectAll();
        // Zero can stand for a refusal, since no accepted value is zero. The user has had the
        // message by then, so the caller just stops.
        return 0;
    }
    return value;
}

void TZnajdzWzorDok::btnSzukajClick()
{
    // The maximum is checked before the phrase, so when both are wrong only the message about the
    // maximum appears.
    const int maximum = limit();
    if (maximum == 0)
        return;
    const QString phrase = cbxFraza->currentText().trimmed();
    if (phrase.isEmpty()) {
        ShowError(QStringLiteral("Pole \"Szukana fraza\" nie może być puste."));
        cbxFraza->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A reference to the settings of the run, so the phrase outlives this dialog.
    QStringList& history = SearchSettings().history;
    // The comparison minds the case, so "Umowa" and "umowa" are two entries. A phrase searched
    // again keeps its old place in the history.
    if (!history.contains(phrase)) {
        history << phrase;
        cbxFraza->addItem(phrase);
    }
    lblStatus->setText(QStringLiteral("Trwa wyszukiwanie ..."));
    // Empties the label at the end of the method, also when the search throws.
    struct Clear {
        QLabel* label;
        ~Clear() { label->clear(); }
    } clear{lblStatus};
    // Disabled before the query runs: if the search fails, the button does not stay enabled from
    // the results before.
    btnOtworz->setEnabled(false);
    dmfZnajdz->SearchTemplates(phrase, chkWewnatrz->isChecked(), maximum);
    btnOtworz->setEnabled(!dmfZnajdz->qrySzuk->isEmpty());
    if (dmfZnajdz->qrySzuk->isEmpty())
        ShowInfo(QStringLiteral("Nie znaleziono danych ..."));
}

void TZnajdzWzorDok::btnOtworzClick()
{
    Dataset* results = dmfZnajdz->qrySzuk;
    // Before the first search the query has not been opened, so there is no row to read.
    if (!results->isActive() || results->isEmpty())
        return;
    lblStatus->setText(QStringLiteral("Trwa otwieranie dokumentu ..."));
    struct Clear {
        QLabel* label;
        ~Clear() { label->clear(); }
    } clear{lblStatus};
    const QString path = results->text(QStringLiteral("WDOK_SCIEZKA"));
    // OpenDocument silently does nothing for an empty path, so the user is told here.
    if (path.trimmed().isEmpty()) {
        ShowError(QStringLiteral("Nie udało otworzyć dokumentu, ponieważ ścieżka do niego jest pusta."));
        return;
    }
    OpenDocument(path, this);
}

void TZnajdzWzorDok::done(int result)
{
    // The settings stay for the next opening; a maximum that is not a positive whole number
    // keeps the one before.
    TSearchSettings& settings = SearchSettings();
    settings.inside = chkWewnatrz->isChecked();
    bool ok = false;
    // Read directly and not through limit(), which would show an error box while the dialog is
    // closing. An empty field gives ok = false and so keeps the old maximum.
    const int value = edtMaks->text().trimmed().toInt(&ok);
    if (ok && value > 0)
        settings.limit = value;
    // The base closes the dialog, so it comes last, when the fields have been read.
    QDialog::done(result);
}

void RegisterTemplateForms()
{
    // The windows are created without a parent, so whoever asks for one by name has to take it
    // over. The parameter is ignored.
    RegisterChildForm(QStringLiteral("TWzoryDokumentow"), [](const QVariant&) -> QWidget* { return new TWzoryDokumentow; });
    RegisterChildForm(QStringLiteral("TZarzadzanieWzorDok"),
                      [](const QVariant&) -> QWidget* { return new TZarzadzanieWzorDok; });
    // This one runs the dialog to its end before returning; the search hands nothing back, so the
    // result is an empty QVariant.
    RegisterModalForm(QStringLiteral("TZnajdzWzorDok"), [](QWidget* owner, const QVariant&) -> QVariant {
        TZnajdzWzorDok search(owner);
        ExecModal(search);
        return {};
    });
}

}  // namespace olvex
