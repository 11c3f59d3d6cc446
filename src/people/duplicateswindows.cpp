/*
 * Lets the user find persons entered twice, merge two records into one and undo a merge; matching
 * and merging are left to the functions of the duplicates namespace. A search stores its pairs in
 * kandydaci_duplikatow, and the list of pairs reads them back from there, joined with the persons.
 * The selected pair opens a modal dialog that loads both rows of osoby, takes a choice per field
 * and hands MergePersons a map of columns and values; once it is accepted, the search runs again.
 * The list of merges reads scalenia_osob and passes the selected key to UndoMerge.
 */
#include "people/duplicateswindows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDate>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/childforms.h"
#include "forms/dbgrid.h"
#include "forms/modal.h"
#include "people/duplicates.h"

namespace olvex {

namespace {

// The literals carry Polish letters as UTF-8, so texts with such letters must pass through here to
// reach the screen intact.
QString u(const char* text) { return QString::fromUtf8(text); }

// The fields shown side by side when two persons are merged, with their labels. The other
// columns keep the survivor's value, or take the other person's where the survivor has none.
struct ComparedField {
    // Also the key into the dialog's row maps, whose lookup is case-sensitive. A name spelled
    // differently from the database's finds nothing for either person, and its row shows two blank
    // cells that cannot be chosen.
    const char* column;
    const char* label;
    bool flag = false;  // 1 shown as "tak", 0 as "nie"
};
// The order is that of the rows in the dialog's table. fill() and Scal() each walk this array and
// count rows along with it, and nothing else ties a row to its column, so the table must not be
// sorted.
constexpr ComparedField kComparedFields[] = {
    {"O_NAZWISKO", "Nazwisko"},
    {"O_IMIE1", "Imię pierwsze"},
    {"O_IMIE2", "Imię drugie"},
    {"O_IMIE3", "Imię trzecie"},
    {"O_NAZWISKO_RODOWE", "Nazwisko rodowe"},
    {"O_PLEC", "Płeć"},
    {"O_DATA_UR", "Data urodzenia"},
    {"O_MIEJSCE_UR", "Miejsce urodzenia"},
    {"O_PESEL", "PESEL"},
    {"O_ZYJE", "Żyje", true},
    {"O_W_PARAFII", "Parafianin", true},
    {"O_R_ID", "Rodzina (nr sys.)"},
    {"O_OJCIEC_IMIE", "Imię ojca"},
    {"O_OJCIEC_NAZWISKO", "Nazwisko ojca"},
    {"O_MATKA_IMIE1", "Imię matki"},
    {"O_MATKA_NAZWISKO", "Nazwisko matki"},
    {"O_MATKA_NAZW_ROD", "Nazwisko rodowe matki"},
    {"O_CHRZEST_DATA", "Data chrztu"},
    {"O_SLUB_DATA", "Data ślubu"},
    {"O_ZM_DATA", "Data zgonu"},
    {"O_UWAGI", "Uwagi"},
};

// Gives the text of a cell, and by that text fill() also decides whether two values differ: NULL
// and an empty string both come out empty and so count as equal. With flag set, 1 gives "tak" and
// other numbers "nie"; without it 1 stays "1".
QString shown(const QVariant& value, bool flag = false)
{
    if (value.isNull())
        return {};
    if (flag)
        return value.toInt() == 1 ? QStringLiteral("tak") : QStringLiteral("nie");
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TDuplikatyOsob

TDuplikatyOsob::TDuplikatyOsob(QWidget* parent) : TbcListWindow(TListKind::Browse, u("&Duplikaty osób"), parent)
{
    setObjectName(QStringLiteral("TDuplikatyOsob"));
    SetCaption(u("Duplikaty osób"));
    qryPary = new Dataset(&cnMain(), this);
    // Joining text with NULL gives NULL in SQL, so COALESCE keeps the surname of a person without
    // a first name, and TRIM drops the space left behind it. The inner joins leave out a stored
    // pair when one of its persons is no longer in osoby. The keys at the end of the sort keep
    // pairs of equal score in a fixed order.
    qryPary->setSql(QStringLiteral(
        "SELECT k.kdp_o_id1, k.kdp_o_id2, k.kdp_wynik, k.kdp_powody, "
        "TRIM(a.o_nazwisko || ' ' || COALESCE(a.o_imie1, '')) AS clc_osoba1, a.o_data_ur AS clc_data_ur1, "
        "a.o_pesel AS clc_pesel1, "
        "TRIM(b.o_nazwisko || ' ' || COALESCE(b.o_imie1, '')) AS clc_osoba2, b.o_data_ur AS clc_data_ur2, "
        "b.o_pesel AS clc_pesel2 "
        "FROM kandydaci_duplikatow k JOIN osoby a ON a.o_id = k.kdp_o_id1 JOIN osoby b ON b.o_id = k.kdp_o_id2 "
        "ORDER BY k.kdp_wynik DESC, k.kdp_o_id1, k.kdp_o_id2"));
    SetColumns({{.field = QStringLiteral("KDP_WYNIK"), .title = u("Pewność"), .width = 60},
                {.field = QStringLiteral("CLC_OSOBA1"), .title = u("Osoba"), .width = 150},
                {.field = QStringLiteral("CLC_DATA_UR1"), .title = u("Data ur."), .width = 80},
                {.field = QStringLiteral("CLC_PESEL1"), .title = u("PESEL"), .width = 95},
                {.field = QStringLiteral("KDP_O_ID1"), .title = u("Nr sys."), .width = 60},
                {.field = QStringLiteral("CLC_OSOBA2"), .title = u("Druga osoba"), .width = 150},
                {.field = QStringLiteral("CLC_DATA_UR2"), .title = u("Data ur."), .width = 80},
                {.field = QStringLiteral("CLC_PESEL2"), .title = u("PESEL"), .width = 95},
                {.field = QStringLiteral("KDP_O_ID2"), .title = u("Nr sys."), .width = 60},
                {.field = QStringLiteral("KDP_POWODY"), .title = u("Powody"), .width = 420}});
    actSzukajDuplikatow = MakeAction(QStringLiteral("actSzukajDuplikatow"), u("Szukaj &duplikatów"),
                                     u("Przeszukuje kartotekę osób od nowa"), QStringLiteral("F5"), [this] { Search(); });
    actScal = MakeAction(QStringLiteral("actScal"), u("&Porównaj i scal…"), u("Porównuje dwie osoby i scala je w jedną"),
                         QStringLiteral("Ctrl+Return"), [this] {
                             TScalanieOsob dialog(qryPary->value(QStringLiteral("KDP_O_ID1")).toInt(),
                                                  qryPary->value(QStringLiteral("KDP_O_ID2")).toInt(), this);
                             // A merge deletes one person and may change the other, so stored
                             // pairs naming either are out of date and the list is built anew. A
                             // cancelled dialog changes nothing and needs no search.
                             if (ExecModal(dialog) == QDialog::Accepted)
                                 Search();
                         });
    actRozneOsoby = MakeAction(QStringLiteral("actRozneOsoby"), u("To &różne osoby"),
                               u("Para nie będzie już proponowana"), QString(), [this] {
                                   const int a = qryPary->value(QStringLiteral("KDP_O_ID1")).toInt();
                                   const int b = qryPary->value(QStringLiteral("KDP_O_ID2")).toInt();
                                   // The mark keeps the pair out of later searches, which pass the
                                   // rejected pairs to FindCandidates. The stored list does not
                                   // know of it, so the row is deleted separately below, which
                                   // spares a full search.
                                   duplicates::MarkDifferent(cnMain(), a, b);
                                   cnMain().execute(QStringLiteral("DELETE FROM kandydaci_duplikatow WHERE kdp_o_id1 = "
                                                                   ":a AND kdp_o_id2 = :b"),
                                                    {{QStringLiteral("a"), a}, {QStringLiteral("b"), b}});
                                   qryPary->refresh();
                               });
    actScalenia = MakeAction(QStringLiteral("actScalenia"), u("S&calenia…"), u("Scalenia osób i ich cofanie"), QString(),
                             [] { OpenChildForm(QStringLiteral("TScaleniaOsob"), TWindowState::Normal, MainFormWidget()); });
    Lay(tlbrMain, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, nullptr,
                   actSzukajDuplikatow, actScal, actRozneOsoby, nullptr, actScalenia});
    Lay(m_windowMenu, {actSzukajDuplikatow, actScal, actRozneOsoby, nullptr, actScalenia});
    pmnGrid->addAction(actScal);
    pmnGrid->addAction(actRozneOsoby);
    grdMainDblClick = [this] { actScal->trigger(); };
    SetDataSet(qryPary);
    resize(1100, 480);
    // Comes last because it opens the dataset and then sets the state of the actions, so the
    // query, the actions and the grid's link to the dataset must exist by now.
    Search();
}

// Rebuilds the stored list of pairs from the present persons and shows it. It runs when the window
// opens, on F5 and after a merge.
void TDuplikatyOsob::Search()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        db::Connection& c = cnMain();
        // The pairs are worked out before the old list is touched, so an error while reading or
        // comparing leaves the stored list as it was.
        const std::vector<duplicates::Candidate> found =
            duplicates::FindCandidates(duplicates::ReadPersons(c), duplicates::ReadRejectedPairs(c));
        // Deleting and refilling belong together: one transaction keeps a failed insert from
        // leaving the list empty or half filled.
        c.inOneTransaction([&] {
            c.execute(QStringLiteral("DELETE FROM kandydaci_duplikatow"));
            for (const duplicates::Candidate& k : found)
                c.execute(QStringLiteral("INSERT INTO kandydaci_duplikatow (kdp_o_id1, kdp_o_id2, kdp_wynik, kdp_powody) "
                                         "VALUES (:a, :b, :w, :p)"),
                          {{QStringLiteral("a"), k.first},
                           {QStringLiteral("b"), k.second},
                           {QStringLiteral("w"), k.score},
                           {QStringLiteral("p"), k.reasons.join(QStringLiteral("; ")).left(400)}});
        });
        // On the first call, from the constructor, the query is not open yet; later calls only
        // have to read it again.
        if (qryPary->isActive())
            qryPary->refresh();
        else
            qryPary->open();
    } catch (...) {
        // Override cursors are stacked in Qt, so each one set needs one restore. Without this
        // branch an error would leave the wait cursor on for the whole application; the error
        // itself goes on to the caller.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    UpdateActions();
}

void TDuplikatyOsob::UpdateActions()
{
    TbcListWindow::UpdateActions();
    // Merging and marking both read their keys from the current row, so they are offered only
    // while there is one.
    const bool rows = qryPary && qryPary->isActive() && !qryPary->isEmpty();
    if (actScal)
        actScal->setEnabled(rows);
    if (actRozneOsoby)
        actRozneOsoby->setEnabled(rows);
}

// ---------------------------------------------------------------------------------------
// TScaleniaOsob

TScaleniaOsob::TScaleniaOsob(QWidget* parent) : TbcListWindow(TListKind::Browse, u("S&calenia osób"), parent)
{
    setObjectName(QStringLiteral("TScaleniaOsob"));
    SetCaption(u("Scalenia osób"));
    qryScalenia = new Dataset(&cnMain(), this);
    // The left join keeps a merge in the list even when its survivor has since gone from osoby;
    // the name is then blank and only the number remains. Merges already undone are listed too,
    // with the time in SCO_COFNIETE. The newest come first.
    qryScalenia->setSql(QStringLiteral(
        "SELECT s.sco_id, s.sco_czas, s.sco_kto, s.sco_o_id, s.sco_scalona_o_id, s.sco_cofniete, "
        "TRIM(o.o_nazwisko || ' ' || COALESCE(o.o_imie1, '')) AS clc_pozostala "
        "FROM scalenia_osob s LEFT JOIN osoby o ON o.o_id = s.sco_o_id ORDER BY s.sco_czas DESC, s.sco_id DESC"));
    SetColumns({{.field = QStringLiteral("SCO_CZAS"), .title = u("Kiedy"), .width = 130},
                {.field = QStringLiteral("SCO_KTO"), .title = u("Kto"), .width = 90},
                {.field = QStringLiteral("CLC_POZOSTALA"), .title = u("Pozostała osoba"), .width = 170},
                {.field = QStringLiteral("SCO_O_ID"), .title = u("Nr sys."), .width = 60},
                {.field = QStringLiteral("SCO_SCALONA_O_ID"), .title = u("Nr scalonej osoby"), .width = 110},
                {.field = QStringLiteral("SCO_COFNIETE"), .title = u("Cofnięte"), .width = 130}});
    actCofnijScalenie = MakeAction(QStringLiteral("actCofnijScalenie"), u("&Cofnij scalenie"),
                                   u("Przywraca scaloną osobę i jej wpisy"), QString(), [this] {
                                       const int id = qryScalenia->value(QStringLiteral("SCO_ID")).toInt();
                                       if (!AskYesNo(u("Cofnąć scalenie? Osoba nr %1 wróci do kartoteki razem ze "
                                                       "swoimi wpisami.")
                                                         .arg(qryScalenia->value(QStringLiteral("SCO_SCALONA_O_ID")).toInt())))
                                           return;
                                       // A refusal is an expected outcome: the message is in the
                                       // user's words, nothing has changed, and the list needs no
                                       // refresh. Other errors are not caught here.
                                       try {
                                           duplicates::UndoMerge(cnMain(), id);
                                       } catch (const duplicates::MergeRefused& e) {
                                           ShowError(e.message());
                                           return;
                                       }
                                       qryScalenia->refresh();
                                       ShowInfo(u("Scalenie zostało cofnięte."));
                                   });
    Lay(tlbrMain, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, DataSetRefresh1, actSearch,
                   nullptr, actCofnijScalenie});
    Lay(m_windowMenu, {actCofnijScalenie});
    pmnGrid->addAction(actCofnijScalenie);
    SetDataSet(qryScalenia);
    qryScalenia->open();
    resize(760, 380);
}

void TScaleniaOsob::UpdateActions()
{
    TbcListWindow::UpdateActions();
    // SCO_COFNIETE is NULL until the merge is undone, so the action is off for a merge that was
    // undone already, which UndoMerge would refuse.
    if (actCofnijScalenie)
        actCofnijScalenie->setEnabled(qryScalenia && qryScalenia->isActive() && !qryScalenia->isEmpty() &&
                                      qryScalenia->value(QStringLiteral("SCO_COFNIETE")).isNull());
}

// ---------------------------------------------------------------------------------------
// TScalanieOsob

TScalanieOsob::TScalanieOsob(int first, int second, QWidget* parent)
    : QDialog(parent), m_first(first), m_second(second)
{
    setObjectName(QStringLiteral("TScalanieOsob"));
    setWindowTitle(u("Scalanie osób"));
    const QList<QVariantList> rows = cnMain().selectRows(
        QStringLiteral("SELECT * FROM osoby WHERE o_id IN (:a, :b)"), {{QStringLiteral("a"), first}, {QStringLiteral("b"), second}});
    // The rows come without column names, so these are read from the system table in field order,
    // the order in which SELECT * returns them. TRIM removes the padding of the fixed-length
    // system names; with it left on, lookups such as "O_ID" would miss.
    const QStringList columns = [] {
        QStringList names;
        for (const QVariantList& r : cnMain().selectRows(
                 QStringLiteral("SELECT TRIM(rdb$field_name) FROM rdb$relation_fields WHERE rdb$relation_name = "
                                "'OSOBY' ORDER BY rdb$field_position")))
            names << r[0].toString();
        return names;
    }();
    for (const QVariantList& r : rows) {
        QVariantMap row;
        // Values and names are paired by position, and the shorter of the two lists sets the end.
        for (qsizetype i = 0; i < columns.size() && i < r.size(); ++i)
            row.insert(columns[i], r[i]);
        (row.value(QStringLiteral("O_ID")).toInt() == first ? m_firstRow : m_secondRow) = row;
    }

    auto* layout = new QVBoxLayout(this);
    auto* who = new QHBoxLayout;
    who->addWidget(new QLabel(u("Zostaje:"), this));
    rbtZostajePierwsza = new QRadioButton(u("osoba nr %1").arg(first), this);
    rbtZostajeDruga = new QRadioButton(u("osoba nr %1").arg(second), this);
    // Checked before the signal is connected further down, so that fill() does not run while the
    // table does not exist yet.
    rbtZostajePierwsza->setChecked(true);
    who->addWidget(rbtZostajePierwsza);
    who->addWidget(rbtZostajeDruga);
    who->addStretch();
    layout->addLayout(who);
    grdPola = new QTableWidget(this);
    grdPola->setColumnCount(3);
    grdPola->setHorizontalHeaderLabels({u("Pole"), u("Osoba nr %1").arg(first), u("Osoba nr %1").arg(second)});
    grdPola->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdPola->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdPola);
    auto* hint = new QLabel(u("Zaznacz wartość, która ma pozostać. Pozostałe dane osoby, która zostaje, są "
                                   "zachowane, a jej puste pola uzupełniają dane drugiej osoby. Wszystkie wpisy "
                                   "w księgach i kartotekach drugiej osoby przejdą na osobę, która zostaje."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* merge = buttons->addButton(u("&Scal"), QDialogButtonBox::AcceptRole);
    merge->setObjectName(QStringLiteral("btnScal"));
    buttons->addButton(u("&Anuluj"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Scal())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The two buttons exclude each other, so every switch toggles the first one, and one
    // connection is enough. A switch rebuilds the table, which discards the choices clicked so
    // far.
    connect(rbtZostajePierwsza, &QRadioButton::toggled, this, [this] { fill(); });
    fill();
    resize(720, 560);
}

// Survivor() and Merged() read the same button, so they always name the two opposite persons of
// the pair.
int TScalanieOsob::Survivor() const { return rbtZostajePierwsza->isChecked() ? m_first : m_second; }
int TScalanieOsob::Merged() const { return rbtZostajePierwsza->isChecked() ? m_second : m_first; }

// One row per compared field; the cell of the value that stays is selected: the survivor's,
// or the other's where the survivor's is empty.
void TScalanieOsob::fill()
{
    grdPola->clearContents();
    grdPola->setRowCount(static_cast<int>(std::size(kComparedFields)));
    const bool firstStays = rbtZostajePierwsza->isChecked();
    int row = 0;
    for (const ComparedField& f : kComparedFields) {
        const QString column = QString::fromLatin1(f.column);
        const QVariant a = m_firstRow.value(column), b = m_secondRow.value(column);
        auto* label = new QTableWidgetItem(u(f.label));
        label->setFlags(Qt::ItemIsEnabled);
        grdPola->setItem(row, 0, label);
        grdPola->setItem(row, 1, new QTableWidgetItem(shown(a, f.flag)));
        grdPola->setItem(row, 2, new QTableWidgetItem(shown(b, f.flag)));
        const QVariant& stays = firstStays ? a : b;
        // Gives the table column, 1 or 2, of the value that stays. If the first person stays but
        // has no PESEL, the result is 2, the second person's cell; if the first has one, it is 1.
        const int chosen = (stays.isNull() || shown(stays).isEmpty()) ? (firstStays ? 2 : 1) : (firstStays ? 1 : 2);
        // Where both texts are the same there is nothing to choose: the cells cannot be selected,
        // are not bold and carry no mark, and Scal() then finds neither one chosen.
        const bool differ = shown(a) != shown(b);
        for (int col = 1; col <= 2; ++col) {
            QTableWidgetItem* cell = grdPola->item(row, col);
            cell->setFlags(differ ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
            if (differ) {
                QFont font = cell->font();
                font.setBold(col == chosen);
                cell->setFont(font);
                // This mark is what Scal() reads; the bold font only shows it to the user, so the
                // two must be changed together.
                cell->setData(Qt::UserRole, col == chosen);
            }
        }
        ++row;
    }
    // fill() runs again at each change of survivor, and without this every run would add one more
    // handler for the same click.
    disconnect(grdPola, &QTableWidget::cellClicked, this, nullptr);
    connect(grdPola, &QTableWidget::cellClicked, this, [this](int r, int col) {
        // Clicks on the label column and on rows with equal values are ignored.
        if (col < 1 || !(grdPola->item(r, col)->flags() & Qt::ItemIsSelectable))
            return;
        for (int c = 1; c <= 2; ++c) {
            QTableWidgetItem* cell = grdPola->item(r, c);
            QFont font = cell->font();
            font.setBold(c == col);
            cell->setFont(font);
            cell->setData(Qt::UserRole, c == col);
        }
    });
}

// Turns the marks in the table into the map for MergePersons, asks, and merges. False, after a
// "no" or a refusal, keeps the dialog open with its choices, since only true leads to accept().
bool TScalanieOsob::Scal()
{
    const bool firstStays = Survivor() == m_first;
    const QVariantMap& stays = firstStays ? m_firstRow : m_secondRow;
    const QVariantMap& goes = firstStays ? m_secondRow : m_firstRow;
    QVariantMap chosen;
    // The survivor's empty columns take the other's values; the compared fields as chosen.
    for (auto it = goes.cbegin(); it != goes.cend(); ++it)
        if (it.key() != QLatin1String("O_ID") && stays.value(it.key()).isNull() && !it.value().isNull())
            chosen.insert(it.key(), it.value());
    int row = 0;
    for (const ComparedField& f : kComparedFields) {
        const QString column = QString::fromLatin1(f.column);
        const int survivorColumn = firstStays ? 1 : 2;
        QTableWidgetItem* survivorCell = grdPola->item(row, survivorColumn);
        // 3 minus the survivor's column gives the other one: 1 becomes 2 and 2 becomes 1.
        QTableWidgetItem* otherCell = grdPola->item(row, 3 - survivorColumn);
        if (otherCell && otherCell->data(Qt::UserRole).toBool())
            chosen.insert(column, goes.value(column));
        else if (survivorCell && survivorCell->data(Qt::UserRole).toBool())
            chosen.remove(column);
        ++row;
    }
    // The number %2 stands twice in the text, and the second arg() fills both places with the
    // survivor's number.
    if (!AskYesNo(u("Osoba nr %1 zostanie scalona z osobą nr %2 i usunięta z kartoteki; jej wpisy przejdą na osobę "
                    "nr %2. Kontynuować?")
                      .arg(Merged())
                      .arg(Survivor())))
        return false;
    try {
        duplicates::MergePersons(cnMain(), Survivor(), Merged(), chosen);
    } catch (const duplicates::MergeRefused& e) {
        ShowError(e.message());
        return false;
    }
    ShowInfo(u("Osoby zostały scalone: pozostała osoba nr %1.").arg(Survivor()));
    return true;
}

void RegisterDuplicateForms()
{
    // The name must match the one given to OpenChildForm, as the action actScalenia does for
    // TScaleniaOsob. Each call makes a new window, and the argument is not used.
    RegisterChildForm(QStringLiteral("TDuplikatyOsob"), [](const QVariant&) -> QWidget* { return new TDuplikatyOsob; });
    RegisterChildForm(QStringLiteral("TScaleniaOsob"), [](const QVariant&) -> QWidget* { return new TScaleniaOsob; });
}

}  // namespace olvex
