// The dictionary windows on a real database and real (offscreen) windows: order numbers,
// the active flag, deleting and saving failures, sorting and searching, pickers with their
// clear button, the item and record dialogs, and the closing rule of the in-grid lists.
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QPushButton>
#include <QToolButton>

#include "core/records/records.h"
#include "dict/equipment.h"
#include "dictfixture.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/search.h"

using namespace olvex;
using namespace olvex::test;

namespace {

// Drives the dictionary windows the way a user does, with triggered actions, typed cells and mouse
// clicks, then compares the result in the dataset, in the widgets and in the tables read back by
// SQL. Modal dialogs block the call that opens them, so a test first queues an answer with
// modal.then and then triggers the action; the answer runs inside that call and its return value
// ends the dialog. Message boxes are collected in messages, where a test sets the reply to a
// question beforehand. The fixture adds a table that points to dictionaries and two helpers for
// titles and columns.
class DictWindowTest : public DictTest {
protected:
    // Being static, this hides the base function instead of overriding it, so the base must be
    // called by hand, and first, because the CREATE TABLE needs the open connection. The reference
    // from o_zaw_id to zawody is what lets the database refuse to delete a profession in use;
    // o_usc_id has no such reference.
    static void SetUpTestSuite()
    {
        DictTest::SetUpTestSuite();
        // Records of another subsystem that point to dictionaries.
        connection().executeRaw(QStringLiteral(
            "CREATE TABLE t_osoby (o_id INTEGER NOT NULL PRIMARY KEY, o_nazwisko VARCHAR(32),"
            " o_zaw_id INTEGER REFERENCES zawody (zaw_id), o_usc_id INTEGER, o_usc_nazwa VARCHAR(64),"
            " o_usc_adres VARCHAR(128))"));
    }

    // Sends a real click to the middle of a column title. A section's position is counted in the
    // header's viewport, so the click goes to the viewport and not to the header: a title starting
    // at 120 and 80 wide is clicked at 120 + 80 / 2 = 160. The column has to be scrolled into
    // view, or the point falls outside.
    static void clickTitle(DbGrid* grid, int column)
    {
        QHeaderView* titles = grid->horizontalHeader();
        const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
    }

    // Collects one field over the rows in the order the dataset holds them, as displayed text, so
    // calculated marks such as "+" and "-" can be compared too. Rows are addressed by number, with
    // no call here that moves the current row. An empty dataset gives an empty list.
    static QStringList column(Dataset* ds, const QString& field)
    {
        QStringList values;
        const int f = ds->fieldIndex(field);
        for (int row = 0; row < ds->rowCount(); ++row)
            values << ds->displayText(row, f);
        return values;
    }
};

// Needs an empty table, because the expected numbers are absolute: 10 for the first entry, 20 for
// the second, and 65 after the highest is changed to 55.
TEST_F(DictWindowTest, NewEntriesTakeTheHighestOrderNumberPlusTen)
{
    ASSERT_EQ(count(QStringLiteral("kaplani_parafii")), 0);
    auto window = openWindow(QStringLiteral("TKaplaniParafii"));
    Dataset* ds = window->DataSet();
    const int name = columnOf(*window, QStringLiteral("KAP_NAZWA"));
    const int lp = columnOf(*window, QStringLiteral("KAP_LP"));
    ASSERT_EQ(name, 0) << "the name is the first column";

    // The passes depend on each other: the second expects 20 because the first was saved with 10.
    // The order number and the active flag are checked before the save, so they must already be in
    // the inserted row and not be filled in by the post.
    for (const auto& [who, expected] : {std::pair{u"ks. Jan Nowak", 10}, std::pair{u"ks. Piotr Wiśniewski", 20}}) {
        window->actDodaj->trigger();
        ASSERT_EQ(ds->state(), DatasetState::Insert);
        typeCell(window->grdMain, ds->currentRow(), name, QString::fromUtf16(who));
        EXPECT_EQ(ds->text(QStringLiteral("KAP_NAZWA")), QString::fromUtf16(who));
        EXPECT_EQ(ds->intValue(QStringLiteral("KAP_LP")), expected);
        EXPECT_EQ(ds->intValue(QStringLiteral("KAP_F_AKTUALNY")), 1);
        window->DataSetPost1->trigger();
        EXPECT_EQ(ds->state(), DatasetState::Browse);
    }
    // The user renumbers the highest entry by hand.
    ASSERT_TRUE(ds->locate(QStringLiteral("KAP_LP"), 20));
    // The number is changed through the cell and saved before the next insert. Reading MAX(kap_lp)
    // back by SQL shows that 55 reached the table and not just the dataset.
    typeCell(window->grdMain, ds->currentRow(), lp, QStringLiteral("55"));
    window->DataSetPost1->trigger();
    EXPECT_EQ(value(QStringLiteral("SELECT MAX(kap_lp) FROM kaplani_parafii")).toInt(), 55);
    window->actDodaj->trigger();
    // 55 + 10 = 65: the new number follows the highest stored value, not the count of rows (which
    // would give 30) and not the next round ten.
    EXPECT_EQ(ds->intValue(QStringLiteral("KAP_LP")), 65);
    // Cancelling the insert must leave no trace, so the count below stays at the two saved
    // entries.
    window->DataSetCancel1->trigger();
    EXPECT_EQ(count(QStringLiteral("kaplani_parafii")), 2);
    EXPECT_TRUE(messages.empty());
}

// What is typed into a number cell and is not a number is refused as the cell is left or
// the row saved, naming the column; the text stays in the cell and nothing is saved.
TEST_F(DictWindowTest, LettersInTheOrderNumberCellAreRefusedNotDropped)
{
    auto window = openWindow(QStringLiteral("TKaplaniParafii"));
    Dataset* ds = window->DataSet();
    const int name = columnOf(*window, QStringLiteral("KAP_NAZWA"));
    const int lp = columnOf(*window, QStringLiteral("KAP_LP"));
    // The count is compared with its own earlier value, so the test doesn't depend on what the
    // table already holds.
    const int before = count(QStringLiteral("kaplani_parafii"));
    // The first two texts are no numbers at all. The third is one, with a decimal comma, but the
    // column takes whole numbers, so it gets a different refusal.
    const struct {
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"abc", "Pole „Lp.”: „abc” nie jest liczbą. Wpisz liczbę, np. 1 234,50 lub 1234.5."},
        {"1x", "Pole „Lp.”: „1x” nie jest liczbą. Wpisz liczbę, np. 1 234,50 lub 1234.5."},
        {"12,5", "Pole „Lp.”: Liczba „12,5” ma za dużo miejsc po przecinku. Wpisz liczbę całkowitą."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        messages.clear();
        window->actDodaj->trigger();
        // With the name filled in, the order number is the cell left to object to, and exactly one
        // message is expected.
        typeCell(window->grdMain, ds->currentRow(), name, QStringLiteral("ks. Jan"));
        const QModelIndex index = window->grdMain->model()->index(ds->currentRow(), lp);
        window->grdMain->setCurrentIndex(index);
        // The cell editor is opened directly and its pointer kept, because the test must show
        // after Return that the same widget still has the focus and the text. If the focus is not
        // in a line edit the cast gives null and the assertion stops the test before the pointer
        // is used.
        window->grdMain->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        typeText(editor, typed);
        EXPECT_EQ(editor->text(), typed);
        // Return tries to commit the cell; the pending events are then delivered, so that the
        // message and the focus are looked at after the grid has finished reacting.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.refusal));
        EXPECT_EQ(QApplication::focusWidget(), editor) << "the cell stays in edit";
        EXPECT_EQ(editor->text(), typed);
        // The save is refused too while the cell holds the text.
        messages.clear();
        window->DataSetPost1->trigger();
        EXPECT_EQ(ds->state(), DatasetState::Insert);
        EXPECT_EQ(messages.count(), 1);
        // Drops the refused text together with the inserted row. The next pass starts with a new
        // insert and expects a single message, so nothing may be left in edit.
        window->DataSetCancel1->trigger();
    }
    EXPECT_EQ(count(QStringLiteral("kaplani_parafii")), before);
}

// A paste longer than its column stays whole in the cell: leaving the cell or saving names
// the column and the limit, the cell stays in edit and nothing is saved until the text is
// shortened; a paste that fits is taken as it is.
TEST_F(DictWindowTest, APasteLongerThanItsColumnIsKeptWholeAndRefused)
{
    auto window = openWindow(QStringLiteral("TKaplaniParafii"));
    Dataset* ds = window->DataSet();
    const int name = columnOf(*window, QStringLiteral("KAP_NAZWA"));
    const int before = count(QStringLiteral("kaplani_parafii"));
    // 57 and 56 stand on both sides of the column's limit of 56 characters; 10000 shows that even
    // a very long paste is kept whole.
    const struct {
        int length;
        bool refused;
    } cases[] = {{10000, true}, {57, true}, {56, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // Builds exactly c.length characters: for 57 it is 56 times "ż" plus "!". The letter takes
        // two bytes in UTF-8, so the accepted text of 56 characters is 111 bytes long, and a limit
        // counted in bytes would wrongly refuse it. The final "!" would be the first thing lost if
        // the text were cut.
        const QString pasted = QString(c.length - 1, u'ż') + u'!';
        messages.clear();
        window->actDodaj->trigger();
        const QModelIndex index = window->grdMain->model()->index(ds->currentRow(), name);
        window->grdMain->setFocus();
        window->grdMain->setCurrentIndex(index);
        window->grdMain->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // The text goes through the clipboard and Ctrl+V, because a length limit set on a line
        // edit cuts pasted text, while setText would not follow the user's path. Selecting
        // everything first makes the paste replace the old content.
        QApplication::clipboard()->setText(pasted);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->text(), pasted) << "nothing is cut";
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        if (!c.refused) {
            // For the text that fits, Return alone carries it to the dataset; the post after it
            // writes it to the table.
            EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
            EXPECT_EQ(ds->text(QStringLiteral("KAP_NAZWA")), pasted);
            window->DataSetPost1->trigger();
            EXPECT_EQ(ds->state(), DatasetState::Browse);
            // The row is found by its last character, so the query answers nothing if the end was
            // cut off. The two longer pastes ended with "!" too, but they were cancelled and never
            // reached the table.
            EXPECT_EQ(value(QStringLiteral("SELECT kap_nazwa FROM kaplani_parafii WHERE kap_nazwa LIKE '%!'")).toString(),
                      pasted);
            continue;
        }
        ASSERT_EQ(messages.count(), 1);
        // The message gives the length of the whole text as pasted, for example 10000 or 57, next
        // to the limit of 56.
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Tekst w polu „Nazwisko i imię” jest za długi (długość: %1, najwięcej: 56).").arg(c.length));
        EXPECT_EQ(QApplication::focusWidget(), editor) << "the cell stays in edit";
        EXPECT_EQ(editor->text(), pasted);
        // The save is refused while the cell holds the long text, and the row stays in edit.
        messages.clear();
        window->DataSetPost1->trigger();
        EXPECT_EQ(ds->state(), DatasetState::Insert);
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(editor->text(), pasted);
        window->DataSetCancel1->trigger();
    }
    // Of the three pastes one is saved, the one with 56 characters.
    EXPECT_EQ(count(QStringLiteral("kaplani_parafii")), before + 1);
}

// Order numbers of streets start again in each locality. The test saves two localities, gives one
// a street with a high number, adds two streets to the other through the dialog and expects 10 and
// 20 there.
TEST_F(DictWindowTest, StreetsAreNumberedWithinTheirLocality)
{
    auto window = openWindow(QStringLiteral("TMiejscowosciParafii"));
    auto* localities = qobject_cast<TMiejscowosciParafii*>(window.get());
    ASSERT_NE(localities, nullptr);
    Dataset* ds = localities->DataSet();
    for (const char16_t* place : {u"Zawada", u"Wola"}) {
        localities->actDodaj->trigger();
        ds->setValue(QStringLiteral("MPRF_NAZWA"), QString::fromUtf16(place));
        localities->DataSetPost1->trigger();
    }
    const int zawada = value(QStringLiteral("SELECT mprf_id FROM miejscowosci_parafii WHERE mprf_nazwa = 'Zawada'")).toInt();
    // The street of Zawada with number 200 is the trap: if the highest number were looked up over
    // the whole table, the first street of Wola would get 210 and not 10.
    connection().execute(QStringLiteral("INSERT INTO ulice_miejscow_paraf VALUES (GEN_ID(g_ulice_miejscow_paraf, 1),"
                                        " 'Polna', :m, 200, 1)"),
                         {{QStringLiteral("m"), zawada}});

    // "Ulice" is there only while the localities are browsing.
    ASSERT_TRUE(ds->locate(QStringLiteral("MPRF_NAZWA"), QStringLiteral("Wola")));
    EXPECT_TRUE(localities->actUlice->isEnabled());
    localities->actPopraw->trigger();
    EXPECT_FALSE(localities->actUlice->isEnabled());
    localities->DataSetCancel1->trigger();
    EXPECT_TRUE(localities->actUlice->isEnabled());

    // Queued before the trigger, because actUlice->trigger() returns only after the dialog has
    // ended. The cast to a reference throws if some other dialog opens, so the script can't go on
    // with the wrong one.
    modal.then([](QDialog& dialog) {
        auto& streets = dynamic_cast<TUliceMiejscowParafii&>(dialog);
        ModalScript::show(dialog);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("TUliceMiejscowParafii"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ulice "));
        TbcDictList* list = streets.List();
        // Nothing in the loop saves: the second "Dodaj" comes while the first street is still an
        // unsaved insert. Both streets are expected in the table afterwards, so starting a new row
        // has to save the one before it.
        for (const char16_t* street : {u"Kościelna", u"Szkolna"}) {
            list->actDodaj->trigger();
            list->DataSet()->setValue(QStringLiteral("UMP_NAZWA"), QString::fromUtf16(street));
        }
        // The second street is still being typed when "&Zakmnij" is pressed: it is saved.
        streets.btnZamknij->click();
        return dialog.result();
    });
    localities->actUlice->trigger();
    // Zero answers left in the queue means that the dialog did open and the script ran.
    EXPECT_EQ(modal.pending(), 0);
    // The cancelled edit left the current row on Wola, so its key can be read from the dataset
    // here.
    const int wola = ds->intValue(QStringLiteral("MPRF_ID"));
    EXPECT_EQ(connection().selectRows(QStringLiteral("SELECT ump_nazwa, ump_lp FROM ulice_miejscow_paraf"
                                                     " WHERE ump_mprf_id = :m ORDER BY ump_lp"),
                                      {{QStringLiteral("m"), wola}}),
              (QList<QVariantList>{{QStringLiteral("Kościelna"), 10}, {QStringLiteral("Szkolna"), 20}}));
}

// The streets are written by SQL, without an order number, and must still be listed by the dialog,
// also after a reload.
TEST_F(DictWindowTest, StreetsOfALocalityShowTheStreetsTheDatabaseHolds)
{
    connection().execute(QStringLiteral("INSERT INTO miejscowosci_parafii (mprf_id, mprf_nazwa, mprf_lp, mprf_f_aktualny)"
                                        " VALUES (GEN_ID(g_miejscowosci_parafii, 1), 'Lipnica Dolna', 500, 1)"));
    const int lipnica =
        value(QStringLiteral("SELECT mprf_id FROM miejscowosci_parafii WHERE mprf_nazwa = 'Lipnica Dolna'")).toInt();
    // The NULL stands in the place of the order number. Two rows without a number have no fixed
    // order between them, which is why the shown names are sorted before they are compared.
    for (const char* street : {"Polna", "Ogrodowa"})
        connection().execute(QStringLiteral("INSERT INTO ulice_miejscow_paraf VALUES (GEN_ID(g_ulice_miejscow_paraf, 1),"
                                            " :s, :m, NULL, 1)"),
                             {{QStringLiteral("s"), QString::fromLatin1(street)}, {QStringLiteral("m"), lipnica}});
    auto window = openWindow(QStringLiteral("TMiejscowosciParafii"));
    auto* localities = qobject_cast<TMiejscowosciParafii*>(window.get());
    ASSERT_NE(localities, nullptr);
    ASSERT_TRUE(localities->DataSet()->locate(QStringLiteral("MPRF_NAZWA"), QStringLiteral("Lipnica Dolna")));
    QStringList shown;
    // The lambda fills shown by reference. This holds because it runs inside the trigger below,
    // while the local variable still exists. Two rows are expected after Refresh as well, so the
    // reload must keep to the same locality.
    modal.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        Dataset* streets = dynamic_cast<TbcDictDialog&>(dialog).DataSet();
        shown = column(streets, QStringLiteral("UMP_NAZWA"));
        dynamic_cast<TbcDictDialog&>(dialog).List()->DataSetRefresh1->trigger();
        EXPECT_EQ(column(streets, QStringLiteral("UMP_NAZWA")).size(), 2) << "after Refresh";
        return int(QDialog::Accepted);
    });
    localities->actUlice->trigger();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Ogrodowa"), QStringLiteral("Polna")}));
}

// Follows one profession through three presses of "Ustaw aktywny". Pressing it only changes the
// row in edit; the table gets the new flag with the save.
TEST_F(DictWindowTest, SetActiveFlipsTheFlagAndWaitsForSaveOrCancel)
{
    auto window = openWindow(QStringLiteral("TZawody"));
    Dataset* ds = window->DataSet();
    const QString where = QStringLiteral("zaw_nazwa = 'kierowca'");
    // The cases build on each other and need the entry to be active at the start: 1 is flipped to
    // 0 and cancelled, so 1 stays; flipped again and saved it is 0; flipped once more and saved it
    // is 1.
    const struct {
        const char* then;  // what follows "Ustaw aktywny"
        int stored;        // the flag in the database afterwards
    } cases[] = {{"DataSetCancel1", 1}, {"DataSetPost1", 0}, {"DataSetPost1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        ASSERT_TRUE(ds->locate(QStringLiteral("ZAW_NAZWA"), QStringLiteral("kierowca")));
        const int before = ds->intValue(QStringLiteral("ZAW_F_AKTUALNY"));
        window->actUstawAktywny->trigger();
        EXPECT_EQ(ds->state(), DatasetState::Edit) << "the row stays in edit";
        // 1 - before is the other value of a 0/1 flag. The mark column follows at once, "-" when
        // the flag was 1, while the table read by SQL still has the old value.
        EXPECT_EQ(ds->intValue(QStringLiteral("ZAW_F_AKTUALNY")), 1 - before);
        EXPECT_EQ(ds->text(QStringLiteral("CLC_F_AKTUALNY")), before ? QStringLiteral("-") : QStringLiteral("+"));
        EXPECT_EQ(value(QStringLiteral("SELECT zaw_f_aktualny FROM zawody WHERE ") + where).toInt(), before);
        window->Action(QString::fromLatin1(c.then))->trigger();
        EXPECT_EQ(ds->state(), DatasetState::Browse);
        EXPECT_EQ(value(QStringLiteral("SELECT zaw_f_aktualny FROM zawody WHERE ") + where).toInt(), c.stored);
        EXPECT_EQ(ds->intValue(QStringLiteral("ZAW_F_AKTUALNY")), c.stored);
    }
}

// Covers the whole life of a link from a record to a dictionary entry: refused, chosen by mouse,
// chosen by keyboard, saved and cleared. The table of offices must hold just the two rows inserted
// here, because their lists are compared whole.
TEST_F(DictWindowTest, APickerListsActiveEntriesOnlyAndItsClearButtonEmptiesTheChoice)
{
    connection().execute(QStringLiteral("INSERT INTO usc (usc_id, usc_nazwa, usc_adres, usc_f_aktualny) VALUES"
                                        " (GEN_ID(g_usc, 1), 'USC Kraków-Nowa Huta', 'os. Zgody 2', 1)"));
    connection().execute(QStringLiteral("INSERT INTO usc (usc_id, usc_nazwa, usc_adres, usc_f_aktualny) VALUES"
                                        " (GEN_ID(g_usc, 1), 'USC Zamknięty', 'ul. Stara 1', 0)"));
    connection().execute(QStringLiteral("INSERT INTO t_osoby (o_id, o_nazwisko) VALUES (1, 'Nowak')"));
    // Identifies the office by its flag, which is unique because the other office is inserted as
    // inactive.
    const int huta = value(QStringLiteral("SELECT usc_id FROM usc WHERE usc_f_aktualny = 1")).toInt();

    // The offices' own window lists both, the closed one with "-"; it stays open meanwhile.
    auto offices = openWindow(QStringLiteral("TUrzedySC"));
    EXPECT_EQ(column(offices->DataSet(), QStringLiteral("USC_NAZWA")),
              (QStringList{"USC Kraków-Nowa Huta", "USC Zamknięty"}));
    EXPECT_EQ(column(offices->DataSet(), QStringLiteral("CLC_F_AKTUALNY")), (QStringList{"+", "-"}));

    Dataset person(&connection());
    person.setSql(QStringLiteral("SELECT * FROM t_osoby"));
    person.setModifySql(QStringLiteral("UPDATE t_osoby SET o_usc_id = :O_USC_ID, o_usc_nazwa = :O_USC_NAZWA,"
                                       " o_usc_adres = :O_USC_ADRES WHERE o_id = :OLD_O_ID"));
    person.open();
    // The link stores the key in O_USC_ID and copies the office's name and address into the
    // person's own columns. Choosing the active office therefore also fills O_USC_ADRES with "os.
    // Zgody 2", and clearing has three fields to empty.
    TRecordLink usc(LinkKinds::RegistryOffice, QStringLiteral("O_USC_ID"),
                    {{QStringLiteral("usc_nazwa"), QStringLiteral("O_USC_NAZWA")},
                     {QStringLiteral("usc_adres"), QStringLiteral("O_USC_ADRES")}});
    usc.Bind(&person);
    usc.ShowFields({{QStringLiteral("O_USC_NAZWA"), 1}});

    // "&Zrezygnuj" changes nothing; a double click on a row in edit does not choose it;
    // a double click on a browsing row does.
    modal.then([](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& picker = dynamic_cast<TbcPicker&>(dialog);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("TUrzedyScLW"));
        EXPECT_FALSE(picker.List()->actUstawAktywny->isEnabled());
        EXPECT_EQ(column(picker.DataSet(), QStringLiteral("USC_NAZWA")), QStringList{"USC Kraków-Nowa Huta"});
        picker.btnZrezygnuj->click();
        return dialog.result();
    });
    // A refused choice must not even put the person in edit, so both the empty key and the Browse
    // state are checked.
    EXPECT_FALSE(usc.Pick());
    EXPECT_TRUE(person.isNull(QStringLiteral("O_USC_ID")));
    EXPECT_EQ(person.state(), DatasetState::Browse);

    modal.then([](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& picker = dynamic_cast<TbcPicker&>(dialog);
        DbGrid* grid = picker.List()->grdMain;
        // The cell's rectangle is in viewport coordinates, so the double clicks are sent to the
        // viewport. Row 0 exists because the picker lists the one active office.
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        picker.List()->actPopraw->trigger();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(dialog.isVisible()) << "a row in edit is not chosen by a double click";
        // The same click is repeated after the edit is cancelled. The state of the row is the one
        // thing that differs between the two clicks, so it must be what decides whether the dialog
        // closes.
        picker.List()->DataSetCancel1->trigger();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    EXPECT_TRUE(usc.Pick());
    EXPECT_EQ(person.intValue(QStringLiteral("O_USC_ID")), huta);
    EXPECT_EQ(person.text(QStringLiteral("O_USC_ADRES")), QStringLiteral("os. Zgody 2"));

    // Enter on the row chooses it as well, unless the row is in edit.
    modal.then([](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& picker = dynamic_cast<TbcPicker&>(dialog);
        DbGrid* grid = picker.List()->grdMain;
        grid->setFocus();
        picker.List()->actPopraw->trigger();
        picker.List()->DataSetCancel1->trigger();
        // Here the row enters edit through the dataset itself and not through the "Popraw" action,
        // and the focus is set back on the grid, so Return is handled by the grid and not by a
        // cell editor.
        picker.DataSet()->edit();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "a row in edit is not chosen by Enter";
        picker.List()->DataSetCancel1->trigger();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    EXPECT_TRUE(usc.Pick());
    EXPECT_EQ(person.intValue(QStringLiteral("O_USC_ID")), huta);
    EXPECT_EQ(usc.Edit(0)->text(), QStringLiteral("USC Kraków-Nowa Huta"));
    // Saving brings the person back to Browse. Without it the Edit state expected after the clear
    // button would prove nothing, as the choice itself would have left the record in edit.
    person.post();

    // Opened again, the picker starts on nothing in particular (an in-grid list has no
    // StartId) and the registered modal form answers the chosen record's fields.
    modal.then([](QDialog& dialog) {
        ModalScript::show(dialog);
        dynamic_cast<TbcPicker&>(dialog).btnWybierz->click();
        return dialog.result();
    });
    // The answer is a map from field names to the values of the chosen record. The button is
    // pressed on the row where the picker starts, and with one active office listed that row is
    // the expected one.
    const QVariant chosen = RunModalForm(QStringLiteral("TUrzedyScLW"), nullptr);
    EXPECT_EQ(chosen.toMap().value(QStringLiteral("USC_ID")).toInt(), huta);

    // Clearing opens the record for editing on its own and empties the key together with the
    // copied name and address. It doesn't save: the person stays in Edit until the cancel below
    // drops the change.
    usc.btnClear->click();
    EXPECT_EQ(person.state(), DatasetState::Edit);
    for (const char* field : {"O_USC_ID", "O_USC_NAZWA", "O_USC_ADRES"})
        EXPECT_TRUE(person.isNull(QString::fromLatin1(field))) << field;
    EXPECT_TRUE(usc.Edit(0)->text().isEmpty());
    person.cancel();
    EXPECT_EQ(modal.unexpected(), 0);
}

// The same command is run three times: answered with no, answered with yes on a profession in use,
// and answered with yes on one that nothing refers to.
TEST_F(DictWindowTest, AProfessionStillInUseCannotBeDeleted)
{
    const int farmer = value(QStringLiteral("SELECT zaw_id FROM zawody WHERE zaw_nazwa = 'rolnik'")).toInt();
    // This row is the obstacle: its o_zaw_id refers to the profession, so the database refuses the
    // DELETE.
    connection().execute(QStringLiteral("INSERT INTO t_osoby (o_id, o_nazwisko, o_zaw_id) VALUES (2, 'Kos', :z)"),
                         {{QStringLiteral("z"), farmer}});
    auto window = openWindow(QStringLiteral("TZawody"));
    Dataset* ds = window->DataSet();
    ASSERT_TRUE(ds->locate(QStringLiteral("ZAW_ID"), farmer));

    // The reply has to be set before the trigger, because the question is asked and answered
    // inside it. After a "no" the question is the sole message.
    messages.answer(false);
    window->actAUUsun->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Decyzja"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Usunąć bieżący zapis?"));

    messages.clear();
    messages.answer(true);
    window->actAUUsun->trigger();
    // Two messages are expected, the question and then the error, and last() is the error. After
    // it the row is still in the table and still the current one in the list.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().title, QStringLiteral("Błąd usuwania zapisu"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Nie można usunąć Zawodu ponieważ jest w użyciu"));
    EXPECT_EQ(count(QStringLiteral("zawody"), QStringLiteral("zaw_id = %1").arg(farmer)), 1);
    EXPECT_EQ(ds->state(), DatasetState::Browse);
    EXPECT_EQ(ds->intValue(QStringLiteral("ZAW_ID")), farmer);

    // One nobody uses goes.
    ASSERT_TRUE(ds->locate(QStringLiteral("ZAW_NAZWA"), QStringLiteral("bezrobotny")));
    messages.clear();
    messages.answer(true);
    window->actAUUsun->trigger();
    // One message means that the question was asked and no error followed.
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(count(QStringLiteral("zawody"), QStringLiteral("zaw_nazwa = 'bezrobotny'")), 0);
}

// Makes the save fail in the database and not in the form, and checks that the typed entry
// survives the failure and can still be saved or cancelled.
TEST_F(DictWindowTest, ADuplicateKeyOnSaveKeepsTheRowInEdit)
{
    // Another workstation took the key the generator gives next.
    const int next = value(QStringLiteral("SELECT GEN_ID(g_panstwa, 0) + 1 FROM RDB$DATABASE")).toInt();
    connection().execute(QStringLiteral("INSERT INTO panstwa VALUES (:id, 'Hiszpania', 500, 1)"),
                         {{QStringLiteral("id"), next}});
    auto window = openWindow(QStringLiteral("TPanstwa"));
    Dataset* ds = window->DataSet();
    window->actDodaj->trigger();
    // The key is already there right after the insert starts, before the save, which is what makes
    // the collision certain.
    EXPECT_EQ(ds->intValue(QStringLiteral("PNSTW_ID")), next);
    typeCell(window->grdMain, ds->currentRow(), 0, QStringLiteral("Portugalia"));
    window->DataSetPost1->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Błąd zapisu do bazy danych"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Państwo o takim kluczu już istnieje."));
    EXPECT_EQ(ds->state(), DatasetState::Insert);
    EXPECT_EQ(ds->text(QStringLiteral("PNSTW_NAZWA")), QStringLiteral("Portugalia"));
    EXPECT_TRUE(window->DataSetPost1->isEnabled());
    // The countries' mark column has its own name.
    EXPECT_EQ(ds->text(QStringLiteral("CLC_PNSTW_F_AKTUALNY")), QStringLiteral("+"));
    window->DataSetCancel1->trigger();
    EXPECT_EQ(count(QStringLiteral("panstwa"), QStringLiteral("pnstw_nazwa = 'Portugalia'")), 0);
}

// Follows two things that mostly move together: the column the list is sorted by and the column
// the search looks in. They part when a title is clicked during an edit.
TEST_F(DictWindowTest, TitleClicksSortAndChooseTheSearchedColumn)
{
    auto window = openWindow(QStringLiteral("TStanyCywilne"));
    Dataset* ds = window->DataSet();
    DbGrid* grid = window->grdMain;
    const int lp = columnOf(*window, QStringLiteral("STC_LP"));
    // At show: by the first column, ascending, marked and searched.
    EXPECT_EQ(grid->sortColumn(), 0);
    EXPECT_EQ(window->SearchColumn.FieldName, QStringLiteral("STC_NAZWA"));
    EXPECT_EQ(window->SearchColumn.Caption, QStringLiteral("Nazwa"));
    const QStringList ascending = column(ds, QStringLiteral("STC_NAZWA"));
    EXPECT_EQ(ascending.first(), QStringLiteral("kawaler"));
    EXPECT_EQ(ascending.last(), QStringLiteral("żonaty"));

    // Each click starts from the state the one before it left. The window opens with the name
    // ascending; clicking the name turns it to descending, the order number takes over descending,
    // its second click makes it ascending, and the name then keeps ascending. The list therefore
    // ends in the order it had at the start, which is compared after the loop.
    const struct {
        int column;
        const char* sortField;
        bool descending;
    } clicks[] = {
        {0, "STC_NAZWA", true},   // the sort column again: the other way
        {lp, "STC_LP", true},     // another column: the direction stays
        {lp, "STC_LP", false},
        {0, "STC_NAZWA", false},
    };
    for (const auto& c : clicks) {
        clickTitle(grid, c.column);
        // Exactly one sort field is expected, so a newly clicked column replaces the old one and
        // is not added to it. The check also guards the calls to front() below.
        ASSERT_EQ(ds->sort().size(), 1u);
        EXPECT_EQ(ds->sort().front().field, QString::fromLatin1(c.sortField));
        EXPECT_EQ(ds->sort().front().descending, c.descending);
        EXPECT_EQ(grid->sortColumn(), c.column);
        EXPECT_EQ(window->SearchColumn.FieldName, QString::fromLatin1(c.sortField));
    }
    EXPECT_EQ(column(ds, QStringLiteral("STC_NAZWA")), ascending);

    // While a row is being edited a click sorts nothing but still picks the searched column.
    window->actPopraw->trigger();
    // After this click the list is still sorted and marked by column 0, while the search already
    // belongs to "Lp.".
    clickTitle(grid, lp);
    EXPECT_EQ(ds->sort().front().field, QStringLiteral("STC_NAZWA"));
    EXPECT_EQ(grid->sortColumn(), 0);
    EXPECT_EQ(window->SearchColumn.FieldName, QStringLiteral("STC_LP"));
    EXPECT_EQ(window->SearchColumn.Caption, QStringLiteral("Lp."));
    window->DataSetCancel1->trigger();
}

// The phrase "kow" fits two of the four names, one written in capitals. Which of them is found
// shows that the search goes through the rows in their displayed order.
TEST_F(DictWindowTest, TheSearchFindsThePhraseWhateverItsLetterCase)
{
    for (const char* name : {"Nowak Adam", "Kowalski Jan", "KOWAL Piotr", "Adamczyk Józef"})
        connection().execute(QStringLiteral("INSERT INTO miejsca_pracy VALUES (GEN_ID(g_miejsca_pracy, 1), :n, 10, 1)"),
                             {{QStringLiteral("n"), QString::fromUtf8(name)}});
    auto window = openWindow(QStringLiteral("TMiejscaPracy"));
    Dataset* ds = window->DataSet();
    // Ascending, the list runs Adamczyk, KOWAL, Kowalski, Nowak, so the first match from the top
    // is "KOWAL Piotr". Descending it runs the other way and "Kowalski Jan" comes first.
    const struct {
        bool descending;
        const char* found;
    } cases[] = {{false, "KOWAL Piotr"}, {true, "Kowalski Jan"}};
    for (const auto& c : cases) {
        // The window opens ascending, so the first pass clicks nothing and the second turns the
        // order with one click. Going to the first row afterwards gives both searches the same
        // kind of start.
        if (ds->sort().front().descending != c.descending)
            clickTitle(window->grdMain, 0);
        ds->first();
        modal.then([](QDialog& dialog) {
            auto& search = dynamic_cast<TSearchDLG&>(dialog);
            ModalScript::show(dialog);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wyszukiwanie po kolumnie Nazwa"));
            // Wide enough for its whole title.
            EXPECT_GT(dialog.width(), dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()));
            typeText(search.edtFraza, QStringLiteral("kow"));
            QTest::keyClick(search.edtFraza, Qt::Key_Return);
            return dialog.result();
        });
        window->actSearch->trigger();
        EXPECT_EQ(ds->text(QStringLiteral("MPR_NAZWA")), QString::fromLatin1(c.found));
    }
    EXPECT_EQ(modal.unexpected(), 0);
}

// Closing the window tries to save the row being typed, and the window stays open if that fails.
TEST_F(DictWindowTest, AnInGridListWithAnUnsavableRowStaysOpen)
{
    auto window = openWindow(QStringLiteral("TWyksztalcenia"));
    Dataset* ds = window->DataSet();
    window->actDodaj->trigger();
    ASSERT_EQ(ds->state(), DatasetState::Insert);
    // Typed only an order number: the name is required.
    typeCell(window->grdMain, ds->currentRow(), columnOf(*window, QStringLiteral("WYK_LP")), QStringLiteral("5"));
    // close() returns false when the window refuses to close. The row must still be an insert
    // then, so that the user can complete it.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Pole „Nazwa” musi być wypełnione."));
    EXPECT_EQ(ds->state(), DatasetState::Insert);

    typeCell(window->grdMain, ds->currentRow(), 0, QStringLiteral("doktorat"));
    EXPECT_TRUE(window->close()) << "closing saves the row being typed";
    // The query asks for the name and for the number 5 together: what was typed before the refused
    // close must still be in the row when it is finally saved.
    EXPECT_EQ(count(QStringLiteral("wyksztalcenia"), QStringLiteral("wyk_okreslenie = 'doktorat' AND wyk_lp = 5")), 1);
}

// This list edits its records in a separate dialog, so each insert ends inside the action, saved
// or cancelled, and the list is back in Browse when the trigger returns.
TEST_F(DictWindowTest, TheItemDialogSavesOrDropsTheRecord)
{
    auto window = openWindow(QStringLiteral("TLokaleKtch"));
    auto* rooms = dynamic_cast<TbcDictT2*>(window.get());
    ASSERT_NE(rooms, nullptr);
    Dataset* ds = rooms->DataSet();
    // Makes a dialog script for one case. The inner lambda copies its values because it runs
    // later, after this outer call has returned; the button name is a bare pointer, which is fine
    // for the string literals passed here.
    auto typeAndPress = [](const QString& name, const char* button, bool staysOpen) {
        return [=](QDialog& dialog) {
            auto& item = dynamic_cast<TLokaleKtchPoz&>(dialog);
            ModalScript::show(dialog);
            typeText(item.edtNazwa, name);
            typeText(item.memOpis, QStringLiteral("Sala na parterze"));
            dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
            EXPECT_EQ(dialog.isVisible(), staysOpen);
            // A refused save leaves the dialog open, and the insert waiting for it could not
            // return. The script cancels it, so every case ends with a closed dialog.
            if (staysOpen)
                item.btnAnuluj->click();
            return dialog.result();
        };
    };
    // The last number is the total in the table, not the increase: the first case saves one room,
    // the second is cancelled and the third is refused, so it stays 1. The table must be empty at
    // the start.
    const struct {
        const char* name;
        const char* button;
        bool staysOpen;
        int rooms;
    } cases[] = {
        {"Salka św. Józefa", "btnZapisz", false, 1},
        {"Salka druga", "btnAnuluj", false, 1},
        {"", "btnZapisz", true, 1},  // the name is required: the dialog stays, then is cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modal.then(typeAndPress(QString::fromUtf8(c.name), c.button, c.staysOpen));
        rooms->actDodaj->trigger();
        EXPECT_EQ(ds->state(), DatasetState::Browse);
        EXPECT_EQ(count(QStringLiteral("lokale_katechetyczne")), c.rooms);
    }
    // After the cancelled and the refused insert the current row is again the saved room, and its
    // description shows the text typed into the memo.
    EXPECT_EQ(ds->text(QStringLiteral("CLC_OPIS")), QStringLiteral("Sala na parterze"));
    EXPECT_EQ(messages.count(), 1) << "the refused save told why";

    // A list opened on a room it holds starts there; on one it lacks, at the first row.
    const int room = value(QStringLiteral("SELECT lktch_id FROM lokale_katechetyczne")).toInt();
    connection().execute(QStringLiteral("INSERT INTO lokale_katechetyczne VALUES (GEN_ID(g_lokale_katechetyczne, 1),"
                                        " 'Aula', NULL, 5, 1)"));
    for (int start : {room, 9999}) {
        TLokaleKtch list;
        // The starting key must be set before show(). "Aula" comes before "Salka św. Józefa" by
        // name, so the known room is at row 1; the key 9999 is not in the table and leaves the
        // list at row 0.
        list.StartId = start;
        list.show();
        EXPECT_EQ(list.DataSet()->currentRow(), start == room ? 1 : 0);
    }
    // "Ustaw aktywny" in this list saves at once.
    rooms->DataSetRefresh1->trigger();
    ASSERT_TRUE(ds->locate(QStringLiteral("LKTCH_ID"), room));
    rooms->actUstawAktywny->trigger();
    EXPECT_EQ(ds->state(), DatasetState::Browse);
    EXPECT_EQ(value(QStringLiteral("SELECT lktch_f_aktualny FROM lokale_katechetyczne WHERE lktch_id = %1").arg(room))
                  .toInt(),
              0);
    EXPECT_EQ(modal.unexpected(), 0);
}

// A record dialog of a window's own dataset, as the catechesis dialogs are built.
class TCeleOfiarDlg : public TbcDbDialogT1 {
public:
    DbLineEdit* edtOkreslenie;
    TCeleOfiarDlg() { edtOkreslenie = new DbLineEdit(pnlClient); }
    // The field can't be bound in the constructor, because the dataset is first known here. The
    // base class is bound before the dialog adds its own field.
    void BindToDataSet(QObject* context, Dataset* dataset) override
    {
        TbcDbDialogT1::BindToDataSet(context, dataset);
        edtOkreslenie->setDataField(dataset, QStringLiteral("COF_OKRESLENIE"));
    }
};

// The same dialog on the same record, first for reading and then for editing. In both cases the
// text can be typed; what differs is the button that ends the dialog and so the fate of the
// change.
TEST_F(DictWindowTest, ARecordDialogShownOnlyToBeReadDropsWhatWasTyped)
{
    QObject context;
    Dataset* ds = module->NewQuery(*FindDictEntry(QStringLiteral("TCeleOfiar")), &context);
    ds->open();
    ASSERT_TRUE(ds->locate(QStringLiteral("COF_OKRESLENIE"), QStringLiteral("misje")));
    // The order of the cases matters, because the row is located once, before the loop. The
    // reading pass must leave "misje" as it was, so no row has the new name; the second pass
    // renames it and one row has.
    const struct {
        bool viewOnly;
        int expected;  // rows named "misje zagraniczne" afterwards
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases) {
        // The record is put in edit before the dialog opens, and the dialog ends the edit in both
        // cases: the dataset is expected in Browse after it closes.
        ds->edit();
        TCeleOfiarDlg dialog;
        dialog.BindToDataSet(&context, ds);
        if (c.viewOnly)
            dialog.SetViewOnly();
        EXPECT_EQ(dialog.Context(), &context);
        modal.then([&](QDialog&) {
            ModalScript::show(dialog);
            EXPECT_EQ(dialog.btnZapisz->isVisible(), !c.viewOnly);
            EXPECT_EQ(dialog.btnAnuluj->text(), c.viewOnly ? QStringLiteral("Zamknij") : QStringLiteral("&Anuluj"));
            dialog.edtOkreslenie->selectAll();
            typeText(dialog.edtOkreslenie, QStringLiteral("misje zagraniczne"));
            (c.viewOnly ? dialog.btnAnuluj : dialog.btnZapisz)->click();
            return dialog.result();
        });
        ExecModal(dialog);
        EXPECT_EQ(ds->state(), DatasetState::Browse);
        EXPECT_EQ(count(QStringLiteral("cele_ofiar"), QStringLiteral("cof_okreslenie = 'misje zagraniczne'")),
                  c.expected);
    }
}

// Compares three views of one dictionary: its own window with all entries, the drop-down with the
// active ones, and a record that still holds an inactive choice.
TEST_F(DictWindowTest, DropDownsOfferActiveEntriesInOrderAndKeepAnInactiveChoice)
{
    // Number 5 moves "prawosławne" to the head of the drop-down, ahead of "rzymskokatolickie",
    // which shows that the list follows the order number.
    connection().execute(QStringLiteral("UPDATE wyznania SET wyz_lp = 5 WHERE wyz_nazwa = 'prawosławne'"));
    connection().execute(QStringLiteral("UPDATE wyznania SET wyz_f_aktualny = 0 WHERE wyz_nazwa = 'inne'"));
    const int other = value(QStringLiteral("SELECT wyz_id FROM wyznania WHERE wyz_nazwa = 'inne'")).toInt();
    // The dictionary's own window, listing every entry, is open meanwhile.
    auto window = openWindow(QStringLiteral("TWyznania"));
    ASSERT_EQ(window->DataSet()->rowCount(), count(QStringLiteral("wyznania")));

    Dataset* religions = module->Query(QStringLiteral("qryWyznania"));
    OpenActiveOnly(religions, QStringLiteral("WYZ_LP"));
    connection().execute(QStringLiteral("INSERT INTO t_osoby (o_id, o_nazwisko, o_zaw_id) VALUES (3, 'Lis', NULL)"));
    Dataset person(&connection());
    // The person table has no column for a religion, so the value comes in as a parameter. The
    // CAST gives the database its type, which it could not tell from a bare parameter in the
    // select list.
    person.setSql(QStringLiteral("SELECT o_id, o_nazwisko, CAST(:w AS INTEGER) AS o_wyz_id FROM t_osoby WHERE o_id = 3"));
    person.setParam(QStringLiteral("w"), other);
    person.open();
    DbLookupCombo combo;
    combo.setLookup(religions, QStringLiteral("WYZ_ID"), QStringLiteral("WYZ_NAZWA"));
    combo.setDataField(&person, QStringLiteral("O_WYZ_ID"));
    QStringList offered;
    for (int i = 0; i < combo.count(); ++i)
        offered << combo.itemText(i);
    EXPECT_EQ(offered.mid(0, 3), (QStringList{"prawosławne", "rzymskokatolickie", "greckokatolickie"}));
    EXPECT_FALSE(offered.contains(QStringLiteral("inne")));
    // Equal sizes also mean that the drop-down adds no blank item of its own to the active
    // entries.
    EXPECT_EQ(offered.size(), count(QStringLiteral("wyznania"), QStringLiteral("wyz_f_aktualny = 1")));
    // The combo finds no item for the inactive key and shows an empty text. It must not write that
    // emptiness back, or just opening an old record would erase its choice.
    EXPECT_EQ(person.intValue(QStringLiteral("O_WYZ_ID")), other) << "the inactive choice is kept";
    EXPECT_TRUE(combo.currentText().isEmpty());

    // A change saved in the window reaches the open drop-down list.
    ASSERT_TRUE(window->DataSet()->locate(QStringLiteral("WYZ_ID"), other));
    window->actUstawAktywny->trigger();
    window->DataSetPost1->trigger();
    // "inne" was inactive, so the flip and the save make it active. find() gives -1 for a missing
    // row, so the entry must have come into the open query without a reload requested here.
    EXPECT_NE(religions->find(QStringLiteral("WYZ_ID"), other), -1);
    CloseIfActive(religions);
}

// Turns a menu or tool bar into a list of texts, so that the content, the order and the grouping
// are compared at once. Separators become "|" and hidden actions are left out: "&Dodaj", a
// separator and a hidden action give "&Dodaj", "|".
QStringList captions(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* a : actions)
        if (a->isVisible())
            texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return texts;
}

TEST_F(DictWindowTest, MenusToolBarAndKeysOfTheLists)
{
    // The standard commands, then the export and the history of a row that every list offers.
    const QStringList menu{"Pierwszy", "Poprzedni", "Napstępny", "Ostatni", "|", "&Szukaj", "|",
                           "&Dodaj", "&Popraw", "&Zapisz", "&Anuluj", "&Refresh", "|", "Eksport do pliku…",
                           "|", "Historia zmian"};
    const QStringList toolBar{"Pierwszy", "Poprzedni", "Napstępny", "Ostatni", "|", "&Szukaj", "|", "&Dodaj",
                              "&Popraw", "Ustaw aktywny", "&Usuń", "&Refresh"};
    const QStringList popup{"&Popraw", "Ustaw aktywny", "|", "&Usuń", "|", "Historia zmian"};
    auto inGrid = openWindow(QStringLiteral("TRodzajeGruntow"));
    auto rooms = openWindow(QStringLiteral("TLokaleKtch"));
    EXPECT_EQ(captions(inGrid->mnuSlownik->actions()), menu);
    EXPECT_EQ(captions(rooms->mnuSlownik->actions()), menu);
    // The list edited in its grid has two more buttons, for saving and cancelling. The list with
    // an item dialog lacks them on the tool bar, because its dialog does both.
    EXPECT_EQ(captions(inGrid->tlbrMain->actions()), (toolBar + QStringList{"|", "&Zapisz", "&Anuluj"}));
    EXPECT_EQ(captions(rooms->tlbrMain->actions()), toolBar);
    EXPECT_EQ(captions(inGrid->pmnGrid->actions()), popup);
    EXPECT_EQ(inGrid->mnuSlownik->title(), QStringLiteral("&Rodzaje gruntów"));
    // The list with an item dialog shows saving and cancelling in its menu, never enabled.
    rooms->actDodaj->trigger();  // no item dialog answers: the insert is cancelled again
    EXPECT_FALSE(rooms->DataSetPost1->isEnabled());
    EXPECT_FALSE(rooms->DataSetCancel1->isEnabled());
    // The second window goes away before the keys are tried, so the in-grid list alone is there to
    // take them.
    rooms.reset();

    // The keys work while the focus is in the window.
    Dataset* ds = inGrid->DataSet();
    inGrid->activateWindow();
    // Qt gives an action's shortcut by default only to the active window, so keys sent earlier
    // could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(inGrid.get()));
    inGrid->grdMain->setFocus();
    // One continuous run, where each key starts in the state left by the one before. Ctrl+D begins
    // an insert and Ctrl+Alt+C cancels it; Ctrl+P opens the row, Ctrl+Alt+A flips the flag inside
    // that edit and Ctrl+Z ends it. The last pair flips the flag again from Browse, so it ends
    // with the value it had.
    const struct {
        QKeyCombination key;
        DatasetState state;
    } keys[] = {
        {Qt::CTRL | Qt::Key_D, DatasetState::Insert},
        {Qt::CTRL | Qt::ALT | Qt::Key_C, DatasetState::Browse},
        {Qt::CTRL | Qt::Key_P, DatasetState::Edit},
        {Qt::CTRL | Qt::ALT | Qt::Key_A, DatasetState::Edit},
        {Qt::CTRL | Qt::Key_Z, DatasetState::Browse},
        {Qt::CTRL | Qt::ALT | Qt::Key_A, DatasetState::Edit},
        {Qt::CTRL | Qt::Key_Z, DatasetState::Browse},
    };
    const int flag = ds->intValue(QStringLiteral("RGR_F_AKTUALNY"));
    for (const auto& k : keys) {
        QTest::keyClick(inGrid->grdMain, k.key.key(), k.key.keyboardModifiers());
        EXPECT_EQ(ds->state(), k.state) << QKeySequence(k.key).toString().toStdString();
    }
    EXPECT_EQ(ds->intValue(QStringLiteral("RGR_F_AKTUALNY")), flag) << "set inactive and back";
    // unexpected() counts dialogs that opened with no answer queued. One is right here, because
    // the insert into the rooms was triggered without a script.
    EXPECT_EQ(modal.unexpected(), 1) << "the rooms' item dialog";
}

// Goes through the table of picker specifications, so a newly added picker is tested without a
// change here, as long as its options are among those told apart below.
TEST_F(DictWindowTest, EveryPickerChoosesAnEntry)
{
    connection().execute(QStringLiteral("INSERT INTO urzedy_pocztowe VALUES (GEN_ID(g_urzedy_pocztowe, 1), 'Wadowice',"
                                        " '34-100', 'ul. Lwowska 1', 'wadowicki', 'małopolskie', 1)"));
    connection().execute(QStringLiteral("INSERT INTO urzedy_pocztowe VALUES (GEN_ID(g_urzedy_pocztowe, 1), 'Andrychów',"
                                        " '34-120', NULL, 'wadowicki', 'małopolskie', 0)"));
    connection().execute(QStringLiteral("INSERT INTO miejsca_spocz_zm VALUES (GEN_ID(g_miejsca_spocz_zm, 1),"
                                        " 'Cmentarz parafialny', 10, 1)"));
    connection().execute(QStringLiteral("INSERT INTO parafie VALUES (GEN_ID(g_parafie, 1), 'św. Wojciecha', 'Gniezno',"
                                        " NULL, NULL, NULL, NULL, 0, 0)"));
    connection().execute(QStringLiteral("INSERT INTO typy_wyposazenia VALUES (GEN_ID(g_typy_wyposazenia, 1),"
                                        " 'krzesło', 'KRZESłO', NULL, 1, 1)"));
    connection().execute(QStringLiteral("INSERT INTO typy_wyposazenia VALUES (GEN_ID(g_typy_wyposazenia, 1),"
                                        " 'ławka', 'łAWKA', NULL, 1, 0)"));
    for (const TDictPickerSpec& spec : DictPickers()) {
        SCOPED_TRACE(spec.picker.toStdString());
        // Set inside the dialog and read after it has closed, to know whether there was something
        // to choose.
        bool hadRows = false;
        modal.then([&](QDialog& dialog) {
            auto& picker = dynamic_cast<TbcPicker&>(dialog);
            ModalScript::show(dialog);
            EXPECT_EQ(dialog.objectName(), spec.picker);
            TbcDictList* list = picker.List();
            Dataset* ds = list->DataSet();
            hadRows = ds->rowCount() > 0;
            // Only entries in use (the types' own query keeps to them); the parish picker
            // lists every parish, as the parishes window does.
            const TDictEntry* entry = FindDictEntry(spec.window);
            // 1 means that each listed row must have the active flag set, and 3 that the list is
            // as long as the whole table. The remaining kind is checked by one example: "ławka"
            // was inserted as inactive and must be missing.
            if (spec.activeFilter == 1) {
                const int flag = ds->fieldIndex(entry->flagField());
                for (int row = 0; row < ds->rowCount(); ++row)
                    EXPECT_EQ(ds->valueAt(row, flag).toInt(), 1);
            } else if (spec.activeFilter == 3) {
                EXPECT_EQ(ds->rowCount(), count(entry->table));
            } else {
                EXPECT_EQ(ds->find(QStringLiteral("TPW_NAZWA"), QStringLiteral("ławka")), -1);
            }
            // activeToggle 0 leaves "Ustaw aktywny" usable, 1 shows it disabled and 2 hides it.
            // hideEditActions hides it whatever activeToggle says, together with "Dodaj".
            EXPECT_EQ(list->actUstawAktywny->isVisible(), spec.activeToggle != 2 && !spec.hideEditActions);
            EXPECT_EQ(list->actUstawAktywny->isEnabled(), spec.activeToggle == 0);
            EXPECT_EQ(list->actDodaj->isVisible(), !spec.hideEditActions);
            if (!spec.firstColumnTitle.isEmpty()) {
                EXPECT_EQ(list->grdMain->gridModel()->columnTitle(0), spec.firstColumnTitle);
            }
            picker.btnWybierz->click();
            return dialog.result();
        });
        const QVariant chosen = RunModalForm(spec.picker, nullptr);
        // A picker without rows still opens and closes by the same button, but its answer is null;
        // with rows the answer must be a record.
        EXPECT_EQ(chosen.isNull(), !hadRows);
    }
    EXPECT_EQ(modal.unexpected(), 0);
}

// A code is made from the type's name by upper-casing, joining the words with dots and cutting the
// result.
TEST_F(DictWindowTest, TheDefaultCodeOfAnEquipmentType)
{
    // Letters a to z become capitals while Polish letters stay as typed, so "łóżko" gives "łóżKO".
    // A run of spaces, commas and semicolons becomes one dot and is dropped at the ends. Between
    // double or single quotes these characters are kept. The result is cut to 24 characters, even
    // inside quotes: "KRóLO" ends at the 24th character. An empty name gives an empty code.
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"łóżko szpitalne", "łóżKO.SZPITALNE"},
        {"szafa, biurowa", "SZAFA.BIUROWA"},
        {"abcdefghijklmnopqrstuvwxyzabcd", "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {" stół;;  ,krzesło ", "STół.KRZESłO"},
        {"krzyż \"INRI\", drewniany", "KRZYż.\"INRI\".DREWNIANY"},
        {"obraz \"Matka Boża, Królowa\" olejny", "OBRAZ.\"MATKA BOżA, KRóLO"},
        {"figura 'św. Józef' 2", "FIGURA.'śW. JóZEF'.2"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultTypeCode(QString::fromUtf8(c.name)), QString::fromUtf8(c.code)) << c.name;
}

}  // namespace
