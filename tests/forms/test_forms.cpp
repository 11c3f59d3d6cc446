// Data-aware controls, the grid and the message boxes, on a real database and real
// (offscreen) windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "core/dataset/dataset.h"
#include "core/dataset/datasetmodel.h"
#include "core/db/connection.h"
#include "core/text/decimal.h"
#include "core/text/formats.h"
#include "dbcreate.h"
#include "forms/dbcheckbox.h"
#include "forms/dbcomboedit.h"
#include "forms/dbdateedit.h"
#include "forms/dbdatetimeedit.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/dbnumedit.h"
#include "forms/recorddialogs.h"
#include "forms/testing/modalscript.h"
#include "forms/dbradiogroup.h"
#include "forms/dbspinedit.h"
#include "forms/messagebox.h"
#include "forms/childforms.h"
#include "forms/recordlink.h"
#include "forms/testing/recordingpresenter.h"
#include "forms/typedboxes.h"
#include "support/qtenvironment.h"

using namespace olvex;

namespace {


// Persons with a note, a birth date, a flag, a sex, a profession from a dictionary and a
// locality; the profession dictionary has an inactive entry (3).
const char* const kSchema[] = {
    "CREATE TABLE t_zawody (zaw_id INTEGER NOT NULL PRIMARY KEY, zaw_nazwa VARCHAR(30), zaw_lp INTEGER,"
    " zaw_f_aktualny SMALLINT NOT NULL)",
    "CREATE TABLE t_osoby (os_id INTEGER NOT NULL PRIMARY KEY, os_nazwisko VARCHAR(20) NOT NULL,"
    " os_login VARCHAR(16), os_uwagi BLOB SUB_TYPE 1, os_dt_ur DATE, os_zyje SMALLINT, os_plec CHAR(1),"
    " os_zaw_id INTEGER, os_miejscowosc VARCHAR(30), os_kwota NUMERIC(18,2), os_rok SMALLINT,"
    " os_chwila TIMESTAMP)",
    "CREATE TABLE t_ofiary (of_id INTEGER NOT NULL PRIMARY KEY, of_o_id INTEGER, o_nazwisko VARCHAR(20),"
    " of_r_id INTEGER, r_nazwisko VARCHAR(20))",
};

// These statements run before each test and begin with the deletes, so whatever an earlier test
// posted is gone. The ids run from 1 to 4 and the people dataset sorts by id, so row i holds
// person i + 1; several tests count on that when they look a row up in the database. Person 2 has
// the inactive profession 3, person 3 has mostly nulls, and person 4 has profession key 0 and the
// sex 'X', which no radio button stands for.
const char* const kRows[] = {
    "DELETE FROM t_osoby",
    "DELETE FROM t_zawody",
    "INSERT INTO t_zawody VALUES (1, 'Rolnik', 20, 1)",
    "INSERT INTO t_zawody VALUES (2, 'Nauczyciel', 10, 1)",
    "INSERT INTO t_zawody VALUES (3, 'Kowal', 30, 0)",
    "INSERT INTO t_osoby VALUES (1, 'Nowak', NULL, 'Pierwsza linia' || ASCII_CHAR(10) || 'druga', '1970-05-12', 1,"
    " 'M', 2, 'Kraków', 50000.50, 1990, '2024-05-01 10:30:00')",
    "INSERT INTO t_osoby VALUES (2, 'Kowalska', 'AKOWAL', NULL, NULL, 0, 'K', 3, NULL, NULL, NULL, NULL)",
    "INSERT INTO t_osoby VALUES (3, 'Żak', NULL, 'Ż', '2001-01-31', NULL, NULL, NULL, 'Łódź', NULL, NULL, NULL)",
    "INSERT INTO t_osoby VALUES (4, 'Adamczyk', NULL, NULL, NULL, 1, 'X', 0, NULL, NULL, NULL, NULL)",
};

// One database and one connection serve the whole suite, while the datasets and the window are
// made anew for each test. The members are destroyed in reverse order of declaration, so the
// window goes first, with the controls it owns, while the two datasets those controls are bound to
// still exist. Keep the window declared last.
class FormsTest : public ::testing::Test {
protected:
    // Google Test runs this once per fixture class. GridTest inherits it, so its suite gets a
    // database of its own, made after the one of FormsTest has been torn down, although both use
    // the same static members.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        db::ConnectionParams params;
        params.database = s_dir->filePath(QStringLiteral("forms.fdb"));
        params.user = QStringLiteral("SYSDBA");
        // The file has to exist before the connection can open it, so the database is created from
        // the same parameters first. The tables follow over the opened connection.
        dbtools::createDatabase({params, QString()});
        s_connection = std::make_unique<db::Connection>();
        s_connection->open(params);
        for (const char* ddl : kSchema)
            s_connection->execute(QString::fromUtf8(ddl));
    }
    static void TearDownTestSuite()
    {
        // The connection is dropped before the folder, because removing the temporary folder
        // deletes the database file and that file must no longer be held open by then.
        s_connection.reset();
        s_dir.reset();
    }

    void SetUp() override
    {
        // The rows are put back before any dataset opens, so that the datasets read the fresh rows
        // and not what the previous test left. The table t_ofiary is not among them; the test that
        // uses it empties it itself.
        for (const char* sql : kRows)
            s_connection->execute(QString::fromUtf8(sql));
        people = makePeople(true);
        people->open();
        professions = std::make_unique<Dataset>(s_connection.get());
        professions->setSql(QStringLiteral("SELECT zaw_id, zaw_nazwa, zaw_lp FROM t_zawody WHERE zaw_f_aktualny = 1"));
        // The order number, not the key or the name, decides the order of the list: Nauczyciel has
        // 10 and Rolnik 20, so Nauczyciel comes first although its key, 2, is the higher one. The
        // look-up tests rely on this to tell a stored key from a list position.
        professions->setSortedFields(QStringLiteral("ZAW_LP"));
        professions->open();
        window.resize(640, 480);
        // The layout installs itself on the window and is owned by it. The helper add() puts
        // controls into this layout, so it has to exist before the first control is added.
        new QVBoxLayout(&window);
    }

    // Builds the persons dataset but leaves it closed, so that a test can still set it up before
    // opening it. Without the insert, update and delete statements the dataset has no way to
    // write, and the tests expect such a dataset to count as read-only: controls on it refuse
    // typing and a model on it refuses editing.
    std::unique_ptr<Dataset> makePeople(bool editable)
    {
        auto ds = std::make_unique<Dataset>(s_connection.get());
        ds->setSql(QStringLiteral("SELECT os_id, os_nazwisko, os_login, os_uwagi, os_dt_ur, os_zyje, os_plec,"
                                  " os_zaw_id, os_miejscowosc, os_kwota, os_rok, os_chwila FROM t_osoby"));
        if (editable) {
            ds->setInsertSql(QStringLiteral(
                "INSERT INTO t_osoby (os_id, os_nazwisko, os_login, os_uwagi, os_dt_ur, os_zyje, os_plec, os_zaw_id,"
                " os_miejscowosc, os_kwota, os_rok, os_chwila) VALUES (:os_id, :os_nazwisko, :os_login, :os_uwagi,"
                " :os_dt_ur, :os_zyje, :os_plec, :os_zaw_id, :os_miejscowosc, :os_kwota, :os_rok, :os_chwila)"));
            // The row to change is found by :OLD_os_id, a parameter apart from the :os_name ones
            // that carry the new values. The id itself is not in the SET list, so a changed id
            // would not be written by this statement.
            ds->setModifySql(QStringLiteral(
                "UPDATE t_osoby SET os_nazwisko = :os_nazwisko, os_login = :os_login, os_uwagi = :os_uwagi,"
                " os_dt_ur = :os_dt_ur, os_zyje = :os_zyje, os_plec = :os_plec, os_zaw_id = :os_zaw_id,"
                " os_miejscowosc = :os_miejscowosc, os_kwota = :os_kwota, os_rok = :os_rok, os_chwila = :os_chwila"
                " WHERE os_id = :OLD_os_id"));
            ds->setDeleteSql(QStringLiteral("DELETE FROM t_osoby WHERE os_id = :OLD_os_id"));
        }
        // The caption is what the messages and the grid titles are expected to name the field by,
        // as in "Pole „Nazwisko” musi być wypełnione.". Together with the required flag on the
        // next line it drives the tests in which an emptied surname cannot be saved.
        ds->fieldDef(QStringLiteral("OS_NAZWISKO")).caption = QStringLiteral("Nazwisko");
        ds->fieldDef(QStringLiteral("OS_NAZWISKO")).required = true;
        // With this format 50000.50 is shown as "50 000,50", the thousands set apart by a no-break
        // space. It concerns the showing only; the value in the record keeps its two decimals.
        ds->fieldDef(QStringLiteral("OS_KWOTA")).displayFormat = QStringLiteral(",0.00");  // money
        // Sorting by id ties the row numbers to the rows of kRows: moveTo(0) is Nowak, moveTo(1)
        // Kowalska, moveTo(2) Żak and moveTo(3) Adamczyk. The tests use these numbers throughout.
        ds->setSortedFields(QStringLiteral("OS_ID"));
        return ds;
    }

    // The stored value of a column of one person, as the database has it now.
    static QVariant stored(const QString& column, int id)
    {
        // Asks the database through the connection and not through the dataset, so an edit that is
        // still only in the record does not show here. That is how the tests tell a written field
        // from a saved one. The column name is pasted into the SQL as text, since a parameter can
        // stand only for a value.
        return s_connection->selectValue(QStringLiteral("SELECT %1 FROM t_osoby WHERE os_id = %2").arg(column).arg(id));
    }

    // Adding a control to the layout makes the window its parent, so the window deletes it at the
    // end of the test and the caller need not. The same pointer comes back with its own type, so a
    // control can be created, added and kept in one expression.
    template <typename Control> Control* add(Control* control)
    {
        window.layout()->addWidget(control);
        return control;
    }

    // Many tests depend on what happens when a field gains or loses the focus, and Qt delivers
    // those events only within an active window. So this waits until the window really is active
    // before any focus is set. It is void because ASSERT_TRUE leaves the function by a plain
    // return.
    void showWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::unique_ptr<db::Connection> s_connection;

    std::unique_ptr<Dataset> people;
    std::unique_ptr<Dataset> professions;
    QWidget window;
};

// Types a text key by key, Polish letters too (a character beyond the basic plane, an
// emoji, is one key with both halves of its pair).
void typeText(QWidget* control, const QString& text)
{
    // A character outside the basic plane takes two units of a QString. For "a😀", three units
    // long, the loop sends "a", then both halves in one key event, and skips the second half by
    // raising i once more. Sent apart, the halves would reach the control as two broken
    // characters.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        // The key code is left unknown and the text alone carries the character, so letters that
        // have no Qt key constant of their own are sent the same way as the rest.
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, text.mid(i, pair ? 2 : 1), Qt::NoModifier);
        i += pair ? 1 : 0;
    }
}

// Selects the whole text and types over it (an empty text: deletes it).
void replaceText(QWidget* control, const QString& text)
{
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty text would send no key at all and leave the old text merely selected, so the
    // emptying needs a key of its own.
    if (text.isEmpty())
        QTest::keyClick(control, Qt::Key_Backspace);
    else
        typeText(control, text);
}

// A click on the box or circle of a check box or radio button.
void clickButton(QWidget* button)
{
    // The click goes near the left edge, where the box or circle is drawn, and at half the height.
    // The layout may stretch the widget far beyond its caption, and a click in the middle could
    // then fall on empty space and change nothing.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// ---- line edit ----------------------------------------------------------------------------

TEST_F(FormsTest, TypingIntoLineEditEditsTheRecordAndPostStoresIt)
{
    struct Case {
        const char* field;
        bool upperCase;
        QString typed;
        QVariant expected;  // in the record and, after the save, in the database
    };
    // The cases go through upper-casing, cutting and emptying. The login column holds 16
    // characters, so of the 21 letters typed only "abcdefghijklmnop" stays. The emptied locality
    // is expected as a null value, not as an empty text, both in the record and in the database.
    const Case cases[] = {
        {"OS_NAZWISKO", false, QStringLiteral("Wiśniewska"), QStringLiteral("Wiśniewska")},
        {"OS_LOGIN", true, QStringLiteral("jkow"), QStringLiteral("JKOW")},
        // the edit holds no more than the column does
        {"OS_LOGIN", false, QStringLiteral("abcdefghijklmnopqrstu"), QStringLiteral("abcdefghijklmnop")},
        // an emptied text is no value at all
        {"OS_MIEJSCOWOSC", false, QString(), QVariant()},
    };
    // Each case makes its own control and deletes it at the end. The login field comes up twice
    // with different upper-case settings, and a control left from an earlier case would still be
    // bound to the same field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto* edit = add(new DbLineEdit(people.get(), QString::fromLatin1(c.field)));
        edit->setUpperCase(c.upperCase);
        people->first();
        ASSERT_EQ(people->state(), DatasetState::Browse);

        // The first key alone has to bring the dataset from Browse to Edit; the test never calls
        // edit() itself. The text reaches the record only with the Return that follows, which is
        // why the value is checked after that key.
        replaceText(edit, c.typed);
        EXPECT_EQ(people->state(), DatasetState::Edit);
        QTest::keyClick(edit, Qt::Key_Return);  // the edit ends
        EXPECT_EQ(people->value(QString::fromLatin1(c.field)), c.expected);
        // A null value converts to an empty text, so this one comparison also covers the case of
        // the emptied field.
        EXPECT_EQ(edit->text(), c.expected.toString());

        ASSERT_TRUE(people->post());
        EXPECT_EQ(stored(QString::fromLatin1(c.field), 1), c.expected);
        delete edit;
    }
}

TEST_F(FormsTest, ALongTextShowsItsBeginningInANarrowEdit)
{
    // A QLineEdit given a text puts its cursor at the end, and a narrow one then scrolls so that
    // the end is what shows. The cursor at position 0 is the sign that the beginning is in view.
    // The name set here has 38 characters, more than the 20 the column takes, but it is cancelled
    // and so never sent to the database.
    auto* edit = add(new DbLineEdit(people.get(), QStringLiteral("OS_NAZWISKO")));
    edit->setReadOnly(true);
    edit->setFixedWidth(60);
    people->first();
    people->edit();
    people->setValue(QStringLiteral("os_nazwisko"), QStringLiteral("Urząd Stanu Cywilnego w Lipnicy Dolnej"));
    EXPECT_EQ(edit->cursorPosition(), 0);
    people->cancel();
}

TEST_F(FormsTest, ControlsFollowTheCursor)
{
    auto* surname = add(new DbLineEdit(people.get(), QStringLiteral("os_nazwisko")));
    auto* note = add(new DbMemo(people.get(), QStringLiteral("os_uwagi")));
    auto* born = add(new DbDateEdit(people.get(), QStringLiteral("os_dt_ur")));
    auto* alive = add(new DbCheckBox(QStringLiteral("Żyje"), people.get(), QStringLiteral("os_zyje")));
    auto* profession = add(new DbLookupCombo);
    // The list is set up from one dataset and the field from another: professions supplies the
    // keys and names to choose from, people holds the key chosen. The combo shows the name whose
    // key equals the field's value.
    profession->setLookup(professions.get(), QStringLiteral("zaw_id"), QStringLiteral("zaw_nazwa"));
    profession->setDataField(people.get(), QStringLiteral("os_zaw_id"));
    auto* sex = add(new DbRadioGroup(QStringLiteral("Płeć"), people.get(), QStringLiteral("os_plec")));
    // The order of adding gives the button numbers used below: "K" is 0 and "M" is 1. The stored
    // value, not the number, is what goes into the record.
    sex->addItem(QStringLiteral("&Kobieta"), QStringLiteral("K"));
    sex->addItem(QStringLiteral("&Mężczyzna"), QStringLiteral("M"));
    auto* locality = add(new DbComboEdit(people.get(), QStringLiteral("os_miejscowosc")));
    showWindow();

    struct Row {
        QString surname, note, born;
        bool alive;
        QString profession;  // inactive (3), 0 and null keys show nothing
        int sex;             // -1: a value no button stands for, or null
        QString locality;
    };
    // The expected texts follow from kRows. Nowak's key 2 is Nauczyciel; Kowalska's 3 is left out
    // of the list by the query, Żak's is null and Adamczyk's is 0, so these three show nothing.
    // Żak's null flag shows as unchecked, just like Kowalska's 0, and Adamczyk's 'X' matches no
    // button.
    const Row rows[] = {
        {QStringLiteral("Nowak"), QStringLiteral("Pierwsza linia\ndruga"), QStringLiteral("12.05.1970"), true,
         QStringLiteral("Nauczyciel"), 1, QStringLiteral("Kraków")},
        {QStringLiteral("Kowalska"), QString(), QString(), false, QString(), 0, QString()},
        {QStringLiteral("Żak"), QStringLiteral("Ż"), QStringLiteral("31.01.2001"), false, QString(), -1,
         QStringLiteral("Łódź")},
        {QStringLiteral("Adamczyk"), QString(), QString(), true, QString(), -1, QString()},
    };
    // Forwards, then backwards, so that every control also has to empty itself.
    for (int i : {0, 1, 2, 3, 2, 1, 0}) {
        SCOPED_TRACE(i);
        people->moveTo(i);
        const Row& r = rows[i];
        EXPECT_EQ(surname->text(), r.surname);
        EXPECT_EQ(note->toPlainText(), r.note);
        EXPECT_EQ(born->text(), r.born);
        EXPECT_EQ(alive->isChecked(), r.alive);
        EXPECT_EQ(profession->currentText(), r.profession);
        EXPECT_EQ(sex->checkedIndex(), r.sex);
        EXPECT_EQ(locality->currentText(), r.locality);
    }
    // Displaying never writes: the keys the list does not hold are still there, untouched.
    EXPECT_EQ(people->state(), DatasetState::Browse);
    // Kowalska's combo showed nothing all the while, so this is the row where a control that wrote
    // back what it shows would have lost the key 3.
    people->moveTo(1);
    EXPECT_EQ(people->value(QStringLiteral("os_zaw_id")).toInt(), 3);

    // A change made elsewhere (a handler, another control) shows at once.
    people->edit();
    // The value is set on the dataset and not typed, so the edit can learn of it only from the
    // dataset. Cancelling has to reach the edit the same way and bring the old surname back.
    people->setValue(QStringLiteral("os_nazwisko"), QStringLiteral("Kowalska-Nowak"));
    EXPECT_EQ(surname->text(), QStringLiteral("Kowalska-Nowak"));
    people->cancel();
    EXPECT_EQ(surname->text(), QStringLiteral("Kowalska"));

    // Closed: empty and read-only; opened again: the first row.
    people->close();
    EXPECT_EQ(surname->text(), QString());
    EXPECT_TRUE(surname->isReadOnly());
    // Reopening puts the cursor on the first row, so the edit shows Nowak although Kowalska was
    // current before the close. The control stays bound through the close and becomes editable
    // again without being set up anew.
    people->open();
    EXPECT_EQ(surname->text(), QStringLiteral("Nowak"));
    EXPECT_FALSE(surname->isReadOnly());
}

TEST_F(FormsTest, ReadOnlyDatasetOrFieldCannotBeTypedInto)
{
    // Two separate reasons for being read-only are tried: the first edit is bound to a dataset
    // without write statements, the second to a writable dataset but switched off itself. Either
    // one has to be enough to keep the text and to keep the dataset in Browse.
    auto list = makePeople(false);
    list->open();
    auto* onList = add(new DbLineEdit(list.get(), QStringLiteral("os_nazwisko")));
    auto* forced = add(new DbLineEdit(people.get(), QStringLiteral("os_nazwisko")));
    forced->setReadOnly(true);
    auto* flag = add(new DbCheckBox(QStringLiteral("Żyje"), list.get(), QStringLiteral("os_zyje")));

    for (DbLineEdit* edit : {onList, forced}) {
        EXPECT_TRUE(edit->isReadOnly());
        typeText(edit, QStringLiteral("xyz"));
        EXPECT_EQ(edit->text(), QStringLiteral("Nowak"));
    }
    // Space is the key that toggles a check box. The first row's flag is 1, so the box has to stay
    // checked; a box that toggled and merely failed to store it would be caught here.
    QTest::keyClick(flag, Qt::Key_Space);
    EXPECT_TRUE(flag->isChecked());
    EXPECT_EQ(list->state(), DatasetState::Browse);
    EXPECT_EQ(people->state(), DatasetState::Browse);
}

// A field that cannot be typed into does not look white like one that can.
TEST_F(FormsTest, AReadOnlyFieldLooksReadOnly)
{
    auto list = makePeople(false);
    list->open();
    auto* onList = add(new DbLineEdit(list.get(), QStringLiteral("os_nazwisko")));
    auto* editable = add(new DbLineEdit(people.get(), QStringLiteral("os_nazwisko")));
    auto* date = add(new DbDateEdit(list.get(), QStringLiteral("os_dt_ur")));
    showWindow();
    // The reference colour is taken from an editable field on the same window and not written as a
    // fixed colour, so the test holds under any style or palette.
    const QColor white = editable->palette().color(QPalette::Base);
    for (QWidget* shown : std::initializer_list<QWidget*>{onList, date}) {
        EXPECT_NE(shown->palette().color(QPalette::Base), white);
        // The field is to take the window's own background, so it looks like part of the form and
        // not like a box to fill in.
        EXPECT_EQ(shown->palette().color(QPalette::Base), shown->palette().color(QPalette::Window));
    }
    // Made editable again, it looks editable again.
    onList->setDataField(people.get(), QStringLiteral("os_nazwisko"));
    // Binding the edit to the writable dataset has to lift the read-only look along with the
    // read-only state. The colour therefore has to be worked out again at each binding and not
    // just once at creation.
    EXPECT_EQ(onList->palette().color(QPalette::Base), white);
}

// ---- date edit ----------------------------------------------------------------------------

TEST_F(FormsTest, DateEditTypingClearingAndCalendar)
{
    auto* born = add(new DbDateEdit(people.get(), QStringLiteral("os_dt_ur")));
    auto* other = add(new DbLineEdit(people.get(), QStringLiteral("os_login")));
    showWindow();

    // Each case carries its action as a function, since the same outcome, a value in the record
    // and a text in the edit, is reached in quite different ways: by a shortcut, by typing and
    // leaving, by typing and Enter, and through the calendar.
    struct Case {
        const char* name;
        std::function<void()> act;
        QVariant expected;
        QString shown;
    };
    const Case cases[] = {
        {"Ctrl+E empties", [&] { QTest::keyClick(born, Qt::Key_E, Qt::ControlModifier); }, QVariant(), QString()},
        {"emptied text empties",
         [&] {
             replaceText(born, QString());
             other->setFocus();
         },
         QVariant(), QString()},
        {"a whole date is written",
         [&] {
             replaceText(born, QStringLiteral("2021-03-04"));
             QTest::keyClick(born, Qt::Key_Return);
         },
         QDate(2021, 3, 4), QStringLiteral("04.03.2021")},
        {"a day chosen in the calendar",
         [&] {
             // The calendar is opened first and the day is only selected in it; the choice is made
             // by Return. The key goes to the table inside the calendar widget, because that inner
             // view is what handles the keys there.
             born->showCalendar();
             born->calendar()->setSelectedDate(QDate(1999, 12, 24));
             QTest::keyClick(born->calendar()->findChild<QTableView*>(), Qt::Key_Return);
         },
         QDate(1999, 12, 24), QStringLiteral("24.12.1999")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancelling drops what the previous case left in the record, so each case starts again
        // from 1970-05-12. Without it the case that empties the text would find the field empty
        // already and prove nothing.
        people->cancel();
        people->first();
        born->setFocus();
        c.act();
        EXPECT_EQ(people->value(QStringLiteral("os_dt_ur")), c.expected);
        EXPECT_EQ(born->text(), c.shown);
    }
    // A null date is saved as null.
    QTest::keyClick(born, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(people->post());
    EXPECT_TRUE(stored(QStringLiteral("os_dt_ur"), 1).isNull());
}

// ---- look-up combo ------------------------------------------------------------------------

TEST_F(FormsTest, LookupComboKeepsUnknownKeysStoresChosenKeyAndClears)
{
    auto* profession = add(new DbLookupCombo);
    profession->setLookup(professions.get(), QStringLiteral("zaw_id"), QStringLiteral("zaw_nazwa"));
    profession->setDataField(people.get(), QStringLiteral("os_zaw_id"));
    showWindow();

    // The active entries in order-number order.
    ASSERT_EQ(profession->count(), 2);
    // The texts are checked by position because the keys run the other way: position 0 has key 2
    // and position 1 has key 1. A combo that stored the position would give different numbers in
    // the steps below.
    EXPECT_EQ(profession->itemText(0), QStringLiteral("Nauczyciel"));
    EXPECT_EQ(profession->itemText(1), QStringLiteral("Rolnik"));

    // Kowalska's profession is inactive: nothing shown, the key stays and is saved as it was.
    people->moveTo(1);
    EXPECT_EQ(profession->currentText(), QString());
    people->edit();
    // Another field is set so that the record is really saved while the combo shows nothing. The
    // database must still hold 3 afterwards; a combo that wrote its empty choice into the record
    // on saving would turn it to null.
    people->setValue(QStringLiteral("os_nazwisko"), QStringLiteral("Kowalska"));
    ASSERT_TRUE(people->post());
    EXPECT_EQ(stored(QStringLiteral("os_zaw_id"), 2).toInt(), 3);

    // Choosing an entry stores its key.
    profession->setFocus();
    // With nothing chosen yet, the first Down lands on the first entry, Nauczyciel, and stores its
    // key 2; the next goes to Rolnik and stores 1. Both are in the record at once, without leaving
    // the combo, unlike typed text.
    QTest::keyClick(profession, Qt::Key_Down);
    EXPECT_EQ(people->state(), DatasetState::Edit);
    EXPECT_EQ(people->value(QStringLiteral("os_zaw_id")).toInt(), 2);
    EXPECT_EQ(profession->currentText(), QStringLiteral("Nauczyciel"));
    QTest::keyClick(profession, Qt::Key_Down);
    EXPECT_EQ(people->value(QStringLiteral("os_zaw_id")).toInt(), 1);

    // Ctrl+E empties the field.
    QTest::keyClick(profession, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(people->value(QStringLiteral("os_zaw_id")).isNull());
    EXPECT_EQ(profession->currentText(), QString());
    ASSERT_TRUE(people->post());
    EXPECT_TRUE(stored(QStringLiteral("os_zaw_id"), 2).isNull());

    // The list re-read with another entry active again shows a stored key that was hidden.
    s_connection->execute(QStringLiteral("UPDATE t_zawody SET zaw_f_aktualny = 1 WHERE zaw_id = 3"));
    people->moveTo(0);
    people->edit();
    people->setValue(QStringLiteral("os_zaw_id"), 3);
    // The entry is active in the database by now, but the professions dataset still holds the two
    // rows it read at the start, so the combo cannot name key 3 yet. Only refresh() runs the query
    // again, and then the combo has to look its current key up anew without anyone moving the
    // cursor.
    EXPECT_EQ(profession->currentText(), QString());
    professions->refresh();
    EXPECT_EQ(profession->currentText(), QStringLiteral("Kowal"));
}

// ---- check box, radio group, free-text combo ----------------------------------------------

TEST_F(FormsTest, CheckBoxStoresOneAndZero)
{
    auto* alive = add(new DbCheckBox(QStringLiteral("Żyje"), people.get(), QStringLiteral("os_zyje")));
    showWindow();
    struct Case {
        int row;
        QVariant before;  // as read
        QVariant after;   // after one click
    };
    // A null flag is neither 0 nor 1; it converts to 0 and so shows as unchecked, and the first
    // click makes it 1. The stored value is looked up under row + 1, because the ids start at 1
    // and the rows at 0.
    const Case cases[] = {{0, 1, 0}, {1, 0, 1}, {2, QVariant(), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        people->moveTo(c.row);
        EXPECT_EQ(alive->isChecked(), c.before.toInt() == 1);
        clickButton(alive);
        EXPECT_EQ(people->value(QStringLiteral("os_zyje")), c.after);
        EXPECT_EQ(alive->isChecked(), c.after.toInt() == 1);
        ASSERT_TRUE(people->post());
        EXPECT_EQ(stored(QStringLiteral("os_zyje"), c.row + 1).toInt(), c.after.toInt());
    }
}

TEST_F(FormsTest, RadioGroupStoresTheValueOfTheChosenButton)
{
    auto* sex = add(new DbRadioGroup(QStringLiteral("Płeć"), people.get(), QStringLiteral("os_plec")));
    sex->addItem(QStringLiteral("&Kobieta"), QStringLiteral("K"));
    sex->addItem(QStringLiteral("&Mężczyzna"), QStringLiteral("M"));
    sex->setColumns(2);
    showWindow();

    // Żak's sex is null, so no button is checked at first. This shows that the group can start
    // from no choice and that the first click already stores a value.
    people->moveTo(2);  // no sex recorded
    EXPECT_EQ(sex->checkedIndex(), -1);
    // The first click stores "K" and the second "M" in the same unsaved record, so the second
    // choice has to replace the first. Only the last one is in the database after the post.
    clickButton(sex->button(0));
    EXPECT_EQ(people->value(QStringLiteral("os_plec")).toString(), QStringLiteral("K"));
    clickButton(sex->button(1));
    EXPECT_EQ(people->value(QStringLiteral("os_plec")).toString(), QStringLiteral("M"));
    ASSERT_TRUE(people->post());
    EXPECT_EQ(stored(QStringLiteral("os_plec"), 3).toString(), QStringLiteral("M"));
}

TEST_F(FormsTest, ComboEditTakesTypedTextAndChoices)
{
    auto* locality = add(new DbComboEdit(people.get(), QStringLiteral("os_miejscowosc")));
    int filled = 0;
    // The list is filled by the form just before it drops down, not when the combo is made. The
    // counter makes sure one opening asks for the entries once.
    QObject::connect(locality, &DbComboEdit::popupAboutToShow, locality, [&] {
        ++filled;
        locality->setItems({QStringLiteral("Kraków"), QStringLiteral("Wieliczka")});
    });
    showWindow();

    people->moveTo(2);
    // The new list holds only Kraków and Wieliczka, while the record says Łódź. Replacing the
    // entries must neither choose one of them nor take the text away, and must not count as an
    // edit, so the dataset has to be in Browse still.
    locality->showPopup();  // fills the list anew; the text shown stays
    locality->hidePopup();
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(locality->currentText(), QStringLiteral("Łódź"));
    EXPECT_EQ(people->state(), DatasetState::Browse);

    replaceText(locality->lineEdit(), QStringLiteral("Zabierzów"));
    QTest::keyClick(locality->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(people->value(QStringLiteral("os_miejscowosc")).toString(), QStringLiteral("Zabierzów"));
    // Position 1 is Wieliczka. The choice has to go into the record at once and replace the typed
    // Zabierzów, which was already written by the Return before it.
    locality->setCurrentIndex(1);  // as a choice from the list does
    EXPECT_EQ(people->value(QStringLiteral("os_miejscowosc")).toString(), QStringLiteral("Wieliczka"));
    ASSERT_TRUE(people->post());
    EXPECT_EQ(stored(QStringLiteral("os_miejscowosc"), 3).toString(), QStringLiteral("Wieliczka"));
}

TEST_F(FormsTest, MemoKeepsItsLinesAndIsSavedWithTheRecord)
{
    auto* note = add(new DbMemo(people.get(), QStringLiteral("os_uwagi")));
    showWindow();
    people->moveTo(3);
    note->setFocus();
    typeText(note, QStringLiteral("Wpis"));
    // In the memo Return starts a new line and does not end the edit, unlike in a line edit. The
    // text is therefore still waiting in the control when post() is called, and the save has to
    // fetch it from there.
    QTest::keyClick(note, Qt::Key_Return);
    typeText(note, QStringLiteral("żółć"));
    EXPECT_EQ(people->state(), DatasetState::Edit);
    ASSERT_TRUE(people->post());
    EXPECT_EQ(stored(QStringLiteral("os_uwagi"), 4).toString(), QStringLiteral("Wpis\nżółć"));
}

// ---- when an edit is written --------------------------------------------------------------

// The surname's change rule, as a data module sets one: it records every value it saw.
struct RuleLog {
    QStringList seen;
    // The handler is stored under the field's name in capitals and takes the place of one set
    // earlier for the same field. It keeps a pointer to this log, so the log must live as long as
    // changes can still be reported, or the handlers must be cleared before it goes.
    void attach(Dataset& ds, const QString& field)
    {
        ds.fieldChanged[field.toUpper()] = [this, field](Dataset& d) { seen << d.text(field); };
    }
};

TEST_F(FormsTest, TypingIsWrittenOnceWhenTheEditEnds)
{
    auto* surname = add(new DbLineEdit(people.get(), QStringLiteral("os_nazwisko")));
    auto* other = add(new DbLineEdit(people.get(), QStringLiteral("os_login")));
    QAction save(QStringLiteral("&Zapisz"), &window);
    // Ctrl+Z is undo in a plain line edit, which would take the key before the window's action
    // sees it. The case below that saves by this shortcut therefore shows that the edit lets the
    // key pass and that the save takes along the text not yet written.
    save.setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    save.setShortcutContext(Qt::WindowShortcut);
    QObject::connect(&save, &QAction::triggered, [&] { people->post(); });
    window.addAction(&save);
    showWindow();
    RuleLog rule;
    rule.attach(*people, QStringLiteral("os_nazwisko"));

    // A case states three places separately: the text in the current record, the values the change
    // rule saw, and what the database holds for person 1. They differ when the edit is ended but
    // not saved, and when the cursor has moved to another person.
    struct Case {
        const char* name;
        std::function<void()> type;  // with the focus in the surname
        std::function<void()> end;
        QString inRecord;            // after the end
        QStringList ruleSaw;
        QVariant stored;             // of person 1 after the end
        DatasetState state;
    };
    // Leaving the row is the case where the places differ most: moveTo(1) writes "Nowina" into the
    // record, runs the rule and saves person 1, after which the current record is Kowalska's. In
    // the last case the text goes from "Nowak" to "Nowa" and back, so the dataset is in Edit but
    // the rule must not run, as the field did not change.
    const Case cases[] = {
        {"the focus moves on", [&] { replaceText(surname, QStringLiteral("Nowakowska")); },
         [&] { other->setFocus(); }, QStringLiteral("Nowakowska"), {QStringLiteral("Nowakowska")},
         QStringLiteral("Nowak"), DatasetState::Edit},
        {"Enter", [&] { replaceText(surname, QStringLiteral("Nowacka")); },
         [&] { QTest::keyClick(surname, Qt::Key_Return); }, QStringLiteral("Nowacka"), {QStringLiteral("Nowacka")},
         QStringLiteral("Nowak"), DatasetState::Edit},
        {"Ctrl+Z saves with the focus still in the edit", [&] { replaceText(surname, QStringLiteral("Nowicka")); },
         [&] { QTest::keyClick(surname, Qt::Key_Z, Qt::ControlModifier); }, QStringLiteral("Nowicka"),
         {QStringLiteral("Nowicka")}, QStringLiteral("Nowicka"), DatasetState::Browse},
        {"the dataset leaves the row", [&] { replaceText(surname, QStringLiteral("Nowina")); },
         [&] { people->moveTo(1); }, QStringLiteral("Kowalska"), {QStringLiteral("Nowina")},
         QStringLiteral("Nowina"), DatasetState::Browse},
        {"cancelling drops it", [&] { replaceText(surname, QStringLiteral("Nowosad")); },
         [&] { people->cancel(); }, QStringLiteral("Nowak"), {}, QStringLiteral("Nowak"), DatasetState::Browse},
        {"the same text typed again changes nothing",
         [&] {
             QTest::keyClick(surname, Qt::Key_End);
             QTest::keyClick(surname, Qt::Key_Backspace);
             typeText(surname, QStringLiteral("k"));
         },
         [&] { other->setFocus(); }, QStringLiteral("Nowak"), {}, QStringLiteral("Nowak"), DatasetState::Edit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: cancel ends whatever edit is open, the update puts back the surname
        // earlier cases saved, refresh reads it in, and first() returns from the row another case
        // moved to. Only then is the log cleared, so it holds nothing but this case's changes.
        people->cancel();
        s_connection->execute(QStringLiteral("UPDATE t_osoby SET os_nazwisko = 'Nowak' WHERE os_id = 1"));
        people->refresh();
        people->first();
        rule.seen.clear();
        surname->setFocus();
        c.type();
        // While typing, the record starts editing but holds the field as it was.
        EXPECT_EQ(people->state(), DatasetState::Edit);
        // The text is in the control and not yet in the record. If each key were written, the
        // change rule would run for every half-typed surname, and the empty log on the next line
        // would fail.
        EXPECT_EQ(people->text(QStringLiteral("os_nazwisko")), QStringLiteral("Nowak"));
        EXPECT_TRUE(rule.seen.isEmpty());
        c.end();
        EXPECT_EQ(people->text(QStringLiteral("os_nazwisko")), c.inRecord);
        EXPECT_EQ(rule.seen, c.ruleSaw);
        EXPECT_EQ(stored(QStringLiteral("os_nazwisko"), 1), c.stored);
        EXPECT_EQ(people->state(), c.state);
        EXPECT_EQ(surname->text(), c.inRecord);
    }
    people->cancel();
}

// An amount as the dataset and the database hold it: money("1000.50").
QVariant money(const char* plain)
{
    // The scale is set to 2 because that is how a NUMERIC(18,2) column comes back, so "5000" is
    // compared as 5000.00. The parsed result is used without a check, so the argument has to be a
    // plain number with at most two decimals that count.
    return QVariant::fromValue(Decimal::fromPlainText(QLatin1String(plain))->withScale(2).value());
}

TEST_F(FormsTest, EveryTextControlWritesWhenLeft)
{
    // The surname is not tested here; it is the place the focus goes to when it leaves the tried
    // control, which is what ends each edit.
    auto* surname = add(new DbLineEdit(people.get(), QStringLiteral("os_nazwisko")));
    auto* locality = add(new DbComboEdit(people.get(), QStringLiteral("os_miejscowosc")));
    auto* note = add(new DbMemo(people.get(), QStringLiteral("os_uwagi")));
    auto* amount = add(new DbNumEdit(people.get(), QStringLiteral("os_kwota")));
    auto* year = add(new DbSpinEdit(people.get(), QStringLiteral("os_rok")));
    auto* born = add(new DbDateEdit(people.get(), QStringLiteral("os_dt_ur")));
    showWindow();
    struct Case {
        const char* field;
        QWidget* control;
        QString typed;
        QVariant expected;
    };
    // For the combo the keys go to its inner line edit, as they do when a user types; the other
    // controls take them directly. The expected values have the field's own type and not the typed
    // text: a decimal, a whole number and a date.
    const Case cases[] = {
        {"os_miejscowosc", locality->lineEdit(), QStringLiteral("Wadowice"), QStringLiteral("Wadowice")},
        {"os_uwagi", note, QStringLiteral("raz, dwa"), QStringLiteral("raz, dwa")},
        {"os_kwota", amount, QStringLiteral("5000"), money("5000.00")},
        {"os_rok", year, QStringLiteral("2025"), 2025},
        {"os_dt_ur", born, QStringLiteral("2020-02-29"), QDate(2020, 2, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        RuleLog rule;
        rule.attach(*people, QString::fromLatin1(c.field));
        people->cancel();
        people->first();
        c.control->setFocus();
        QTest::keyClick(c.control, Qt::Key_A, Qt::ControlModifier);
        typeText(c.control, c.typed);
        EXPECT_NE(people->value(QString::fromLatin1(c.field)), c.expected) << "not while typing";
        surname->setFocus();
        EXPECT_EQ(people->value(QString::fromLatin1(c.field)), c.expected);
        EXPECT_EQ(rule.seen.size(), 1) << "the change rule runs once";
        // The handler refers to this turn's log, which ends with the loop body, so it has to be
        // removed here before the next turn cancels and reads the record.
        people->fieldChanged.clear();
    }
    // Each turn begins by cancelling the one before it, so only the last case, the date, is still
    // in the record when it is saved. That is why just the date is looked up in the database.
    ASSERT_TRUE(people->post());
    EXPECT_EQ(stored(QStringLiteral("os_dt_ur"), 1).toDate(), QDate(2020, 2, 29));
}

// ---- characters outside the code page -----------------------------------------------------

TEST_F(FormsTest, TextTheCodePageCannotHoldIsRefusedAsItIsTypedOrPasted)
{
    auto* surname = add(new DbLineEdit(people.get(), QStringLiteral("os_nazwisko")));
    auto* locality = add(new DbComboEdit(people.get(), QStringLiteral("os_miejscowosc")));
    auto* note = add(new DbMemo(people.get(), QStringLiteral("os_uwagi")));
    showWindow();
    RecordingPresenter messages;
    struct Control {
        const char* name;
        QWidget* widget;
        std::function<QString()> text;
    };
    const Control controls[] = {
        {"line edit", surname, [&] { return surname->text(); }},
        {"free-text drop-down", locality->lineEdit(), [&] { return locality->currentText(); }},
        {"memo", note, [&] { return note->toPlainText(); }},
    };
    struct Input {
        const char* name;
        QString text;
        QString named;  // the character the message names
        QString code;
    };
    // Each input names the character the message has to quote and its code. The emoji has to be
    // reported as one code, U+1F600, and not as the two halves it is stored in. The last one has
    // good letters before the bad one, which makes typing and pasting end differently.
    const Input inputs[] = {
        {"Cyrillic", QStringLiteral("Жук"), QStringLiteral("Ж"), QStringLiteral("U+0416")},
        {"Chinese", QStringLiteral("中"), QStringLiteral("中"), QStringLiteral("U+4E2D")},
        {"an emoji", QStringLiteral("😀"), QStringLiteral("😀"), QStringLiteral("U+1F600")},
        {"a smiley after good letters", QStringLiteral("ok☺"), QStringLiteral("☺"), QStringLiteral("U+263A")},
    };
    for (const Control& control : controls) {
        for (const bool paste : {false, true}) {
            for (const Input& input : inputs) {
                SCOPED_TRACE(std::string(control.name) + (paste ? ", pasted: " : ", typed: ") + input.name);
                people->cancel();
                people->first();
                messages.clear();
                control.widget->setFocus();
                QTest::keyClick(control.widget, Qt::Key_A, Qt::ControlModifier);
                // Polish letters go in first, so that there is accepted text to keep. They also
                // show that the refusal concerns characters the code page lacks and not every
                // letter beyond plain Latin.
                typeText(control.widget, QStringLiteral("Łąka "));
                if (paste) {
                    QApplication::clipboard()->setText(input.text);
                    QTest::keyClick(control.widget, Qt::Key_V, Qt::ControlModifier);
                } else {
                    typeText(control.widget, input.text);
                }
                QApplication::processEvents();  // the message comes once the key is handled
                // A typed text stops at the first character refused; a paste is refused whole.
                const QString kept = QStringLiteral("Łąka ") +
                                     (paste ? QString() : input.text.left(input.text.indexOf(input.named)));
                // For "ok☺" typed, the letters before the smiley stay and the edit holds "Łąka
                // ok"; pasted, nothing of it goes in and "Łąka " remains. For "Жук" both ways
                // leave "Łąka ", since its first letter is already refused.
                EXPECT_EQ(control.text(), kept);
                // More than one message is allowed, because the keys after the first refused one
                // are sent as well: all three letters of "Жук" are outside the code page. Only the
                // first message is examined, and it must name the first bad character.
                ASSERT_GE(messages.count(), 1);
                const MessageRequest first = messages.requests()[0];
                EXPECT_TRUE(first.text.contains(QStringLiteral("„") + input.named + QStringLiteral("”")))
                    << first.text.toStdString();
                EXPECT_TRUE(first.text.contains(input.code)) << first.text.toStdString();
                EXPECT_EQ(first.title, QStringLiteral("Błąd"));
                // Everything else typed stays, and the row stays in edit.
                EXPECT_EQ(people->state(), DatasetState::Edit);
                // The save has to succeed right after the refusal. What is left in the control can
                // be stored, so a refused character must not leave the field marked as faulty.
                ASSERT_TRUE(people->post());
                people->edit();
            }
        }
    }
    people->cancel();
}

// A paste longer than the field is not cut: it stays whole in the edit, the end of the edit
// says how long it is and how long it may be, and the save is refused until it is shortened.
TEST_F(FormsTest, PasteLongerThanTheFieldIsKeptAndRefused)
{
    auto* surname = add(new DbLineEdit(people.get(), QStringLiteral("os_nazwisko")));
    auto* locality = add(new DbComboEdit(people.get(), QStringLiteral("os_miejscowosc")));
    auto* other = add(new DbLineEdit(people.get(), QStringLiteral("os_login")));
    showWindow();
    RecordingPresenter messages;
    struct Control {
        const char* name;
        QWidget* widget;
        QString field;
        int size;
        std::function<QString()> text;
    };
    // The sizes are those of the two columns, VARCHAR(20) and VARCHAR(30), and come back in the
    // message as the most the field takes.
    const Control controls[] = {
        {"line edit", surname, QStringLiteral("os_nazwisko"), 20, [&] { return surname->text(); }},
        {"free-text drop-down", locality->lineEdit(), QStringLiteral("os_miejscowosc"), 30,
         [&] { return locality->currentText(); }},
    };
    const QString pasted = QString(10'000, u'x');
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        people->cancel();
        people->first();
        const QVariant before = people->value(c.field);
        messages.clear();
        c.widget->setFocus();
        QTest::keyClick(c.widget, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(pasted);
        // Typing beyond the size just stops, as the earlier line edit test shows with the login; a
        // paste is treated differently. Cutting 10000 characters to 20 could go unnoticed, so the
        // control has to take the whole text although it cannot be stored.
        QTest::keyClick(c.widget, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.text(), pasted) << "nothing is cut";
        other->setFocus();
        ASSERT_GE(messages.count(), 1);
        // The message is looked for after the focus has moved, and it has to give both numbers,
        // for the surname "długość: 10000, najwięcej: 20". The record keeps its former value while
        // the control still holds the long text.
        EXPECT_TRUE(messages.requests()[0].text.contains(QStringLiteral("jest za długi (długość: 10000, najwięcej: %1)").arg(c.size)))
            << messages.requests()[0].text.toStdString();
        EXPECT_EQ(people->value(c.field), before);
        EXPECT_EQ(c.text(), pasted);
        messages.clear();
        // The save has to look at the text waiting in the control and not only at the record,
        // where the old, valid value still stands. A save that checked the record alone would
        // succeed and lose the pasted text silently.
        EXPECT_FALSE(people->post());
        EXPECT_EQ(people->state(), DatasetState::Edit);
        EXPECT_EQ(c.text(), pasted);
    }
    people->cancel();
}

// ---- numbers ------------------------------------------------------------------------------

TEST_F(FormsTest, NumberEditTakesPolishAndPlainNumbersAndRefusesTheRest)
{
    auto* amount = add(new DbNumEdit(people.get(), QStringLiteral("os_kwota")));
    auto* year = add(new DbNumEdit(people.get(), QStringLiteral("os_rok")));
    auto* other = add(new DbLineEdit(people.get(), QStringLiteral("os_nazwisko")));
    showWindow();
    RecordingPresenter messages;
    // The program shows thousands with a no-break space, so a number copied from the screen
    // carries it. It is built by code here because in the source it could not be told from a plain
    // space.
    const QString nbsp(QChar(0x00A0));
    struct Case {
        const char* name;
        DbNumEdit* edit;
        QString typed;
        QVariant stored;  // null QVariant with refused set: the field keeps its value
        bool refused;
    };
    const QVariant none;
    // The amounts end at the limits of NUMERIC(18,2), sixteen digits before the comma. Doubles
    // near 90071992547409.93 lie 1/64 apart, so one would hold 90071992547409.9375 and give back
    // ,94; the case passes only with exact decimals. "2,500" is taken because its last zeros add
    // nothing, "12,345" is refused because it needs a third decimal. The year 40000 exceeds a
    // SMALLINT, which ends at 32767.
    const Case cases[] = {
        {"whole number", amount, QStringLiteral("5000"), money("5000"), false},
        {"thousands with a space", amount, QStringLiteral("1 000"), money("1000"), false},
        {"thousands with a no-break space", amount, QStringLiteral("1") + nbsp + QStringLiteral("000"), money("1000"), false},
        {"Polish form", amount, QStringLiteral("12 345 678,5"), money("12345678.50"), false},
        {"grosze", amount, QStringLiteral("1 000,50"), money("1000.50"), false},
        {"one grosz", amount, QStringLiteral("0,01"), money("0.01"), false},
        {"plain form", amount, QStringLiteral("1234.56"), money("1234.56"), false},
        {"negative", amount, QStringLiteral("-0,5"), money("-0.50"), false},
        {"negative whole", amount, QStringLiteral("-5"), money("-5.00"), false},
        {"trailing zeros do not count as decimals", amount, QStringLiteral("2,500"), money("2.50"), false},
        {"emptied", amount, QString(), none, false},
        {"three decimals of money", amount, QStringLiteral("12,345"), none, true},
        {"nan", amount, QStringLiteral("nan"), none, true},
        {"inf", amount, QStringLiteral("inf"), none, true},
        {"exponent", amount, QStringLiteral("1e5"), none, true},
        {"too large to be finite", amount, QString(400, u'9'), none, true},
        // The whole NUMERIC(18,2) range, exactly: beyond a double's 15 digits too.
        {"amount a double would change in its last grosz", amount, QStringLiteral("90071992547409,93"),
         money("90071992547409.93"), false},
        {"largest amount", amount, QStringLiteral("9 999 999 999 999 999,99"), money("9999999999999999.99"), false},
        {"smallest amount", amount, QStringLiteral("-9999999999999999,99"), money("-9999999999999999.99"), false},
        {"one grosz past the largest", amount, QStringLiteral("10 000 000 000 000 000"), none, true},
        {"amount beyond the column", amount, QStringLiteral("99999999999999999999"), none, true},
        {"leading zeros do not count", amount, QStringLiteral("-000 000 000 000 001,25"), money("-1.25"), false},
        {"two decimal separators", amount, QStringLiteral("1.000,50"), none, true},
        {"thousands grouped wrongly", amount, QStringLiteral("12 34"), none, true},
        {"letters", amount, QStringLiteral("dużo"), none, true},
        {"a sign alone", amount, QStringLiteral("-"), none, true},
        {"year", year, QStringLiteral("2024"), 2024, false},
        {"year with decimals", year, QStringLiteral("2024,5"), none, true},
        {"year beyond a small integer", year, QStringLiteral("40000"), none, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        people->cancel();
        people->first();
        const QString field = c.edit == amount ? QStringLiteral("os_kwota") : QStringLiteral("os_rok");
        const QVariant before = people->value(field);
        messages.clear();
        c.edit->setFocus();
        replaceText(c.edit, c.typed);
        QTest::keyClick(c.edit, Qt::Key_Return);
        // Typing starts the edit whether or not the text turns out to be a number, so the state is
        // the same for taken and refused cases. The two branches below differ in what the record
        // holds and whether it can be saved.
        EXPECT_EQ(people->state(), DatasetState::Edit);
        if (c.refused) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().title, QStringLiteral("Błąd"));
            EXPECT_TRUE(messages.last().text.contains(c.typed.trimmed())) << messages.last().text.toStdString();
            // The record keeps the value from before, not null and not a part of what was typed.
            // The control and the record thus disagree on purpose until the text is corrected or
            // the edit cancelled.
            EXPECT_EQ(people->value(field), before);
            EXPECT_EQ(c.edit->text(), c.typed) << "the text stays to be corrected";
            // The save is refused too, and the row stays in edit with the text.
            messages.clear();
            // The refused text is checked once more by the save, which has to fail with one
            // message of its own. The messages were cleared just before, so the count does not
            // include the one from leaving the field.
            EXPECT_FALSE(people->post());
            EXPECT_EQ(messages.count(), 1);
            EXPECT_EQ(people->state(), DatasetState::Edit);
            EXPECT_EQ(c.edit->text(), c.typed);
        } else {
            EXPECT_EQ(messages.count(), 0) << (messages.count() ? messages.last().text.toStdString() : "");
            EXPECT_EQ(people->value(field), c.stored);
            // A taken amount is saved and read back from the database, which shows that the last
            // grosz survives the whole way and not just the step into the record.
            ASSERT_TRUE(people->post());
            EXPECT_EQ(stored(field, 1), c.stored);
        }
    }
    people->cancel();

    // The shown "50 000,50" edited by one digit stores the edited number.
    s_connection->execute(QStringLiteral("UPDATE t_osoby SET os_kwota = 50000.50 WHERE os_id = 1"));
    people->refresh();
    people->first();
    other->setFocus();
    // Without the focus the amount is shown in the field's format with grouped thousands; with the
    // focus, two lines below, the grouping goes and "50000,50" is left to edit. So End, Backspace
    // and "5" change just the last digit and give 50000,55, which is grouped again on leaving.
    EXPECT_EQ(amount->text(), QStringLiteral("50") + nbsp + QStringLiteral("000,50"));
    amount->setFocus();
    EXPECT_EQ(amount->text(), QStringLiteral("50000,50"));
    QTest::keyClick(amount, Qt::Key_End);
    QTest::keyClick(amount, Qt::Key_Backspace);
    typeText(amount, QStringLiteral("5"));
    other->setFocus();
    EXPECT_EQ(people->value(QStringLiteral("os_kwota")), money("50000.55"));
    EXPECT_EQ(amount->text(), QStringLiteral("50") + nbsp + QStringLiteral("000,55"));
    people->cancel();

    // A tiny negative amount is not a value of a field kept to the grosz: refused, never
    // rounded; where one is shown rounded, it shows nothing negative.
    people->edit();
    // The amount -0.001 cannot be held with two decimals, and rounding it would store 0 for
    // something that was not 0. So the dataset has to throw here. The next two checks concern
    // showing only: a value that rounds to zero must not appear as "-0,00".
    EXPECT_THROW(people->setValue(QStringLiteral("os_kwota"), -0.001), DatasetError);
    EXPECT_EQ(formatDecimal(Decimal(-1, 3), QStringLiteral(",0.00")), QStringLiteral("0,00"));
    people->setValue(QStringLiteral("os_kwota"), QStringLiteral("-0,00"));
    EXPECT_EQ(amount->text(), QStringLiteral("0,00"));
    people->cancel();
}

// ---- spin edit ----------------------------------------------------------------------------

TEST_F(FormsTest, SpinEditStepsAndWritesWhenTheEditEnds)
{
    auto* year = add(new DbSpinEdit(people.get(), QStringLiteral("os_rok")));
    // The limits are well away from the years used here, so none of the steps below meets them.
    // Being outside a field's range is the subject of the next test.
    year->setLimits(1800, 2200);
    auto* other = add(new DbLineEdit(people.get(), QStringLiteral("os_nazwisko")));
    showWindow();
    RuleLog rule;
    rule.attach(*people, QStringLiteral("os_rok"));

    people->first();
    EXPECT_EQ(year->text(), QStringLiteral("1990"));
    people->moveTo(1);
    // A plain spin box has no way to show "no number", so a null year could easily appear as its
    // lowest value, here 1800. The empty text is what keeps a missing year from looking like a
    // recorded one.
    EXPECT_EQ(year->text(), QString()) << "no year";
    people->first();

    year->setFocus();
    QTest::keyClick(year, Qt::Key_Up);
    QTest::keyClick(year, Qt::Key_Up);
    EXPECT_EQ(people->state(), DatasetState::Edit);
    // Two steps up bring the box to 1992 while the record still says 1990. Leaving the box writes
    // once, so the rule sees "1992" and not 1991 on the way.
    EXPECT_EQ(people->intValue(QStringLiteral("os_rok")), 1990) << "not while stepping";
    other->setFocus();
    EXPECT_EQ(people->intValue(QStringLiteral("os_rok")), 1992);
    EXPECT_EQ(rule.seen, QStringList{QStringLiteral("1992")});

    year->setFocus();
    QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
    typeText(year, QStringLiteral("2025"));
    QTest::keyClick(year, Qt::Key_Return);
    EXPECT_EQ(people->intValue(QStringLiteral("os_rok")), 2025);
    ASSERT_TRUE(people->post());
    EXPECT_EQ(stored(QStringLiteral("os_rok"), 1).toInt(), 2025);

    // Unlike typing and stepping, Ctrl+E takes effect at once: the field is null without Enter and
    // without leaving the box. The save after it has to store the null and not the 2025 of a
    // moment ago.
    QTest::keyClick(year, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(people->isNull(QStringLiteral("os_rok")));
    EXPECT_EQ(year->text(), QString());
    ASSERT_TRUE(people->post());
    EXPECT_TRUE(stored(QStringLiteral("os_rok"), 1).isNull());
}

// A year outside what the registers' dates hold (a field limited to 1..9999), typed into a
// spin edit, a number edit or a line edit, is refused in Polish naming the field by its
// label; the text stays and the save is refused until it is mended.
TEST_F(FormsTest, AYearOutsideItsFieldsRangeIsRefusedNamingTheField)
{
    // The limits belong to the field and not to a control, so the same check has to hold for all
    // three controls and for a value set by the program. The dataset is made anew for every test,
    // so other tests are not touched by them.
    people->fieldDef(QStringLiteral("os_rok")).minimum = kFirstYear;
    people->fieldDef(QStringLiteral("os_rok")).maximum = kLastYear;
    auto* label = new QLabel(QStringLiteral("&Rok:"));
    add(label);
    auto* spin = add(new DbSpinEdit(people.get(), QStringLiteral("os_rok")));
    // Only the spin edit is the label's buddy, yet the number edit and the line edit on the same
    // field are expected to name it "Rok" too. The name in the message is the label's text without
    // the "&" and the colon.
    label->setBuddy(spin);
    auto* number = add(new DbNumEdit(people.get(), QStringLiteral("os_rok")));
    auto* line = add(new DbLineEdit(people.get(), QStringLiteral("os_rok")));
    auto* other = add(new DbLineEdit(people.get(), QStringLiteral("os_nazwisko")));
    showWindow();
    RecordingPresenter messages;
    struct Case {
        QWidget* edit;
        const char* typed;
        QVariant stored;  // null: refused
    };
    // An empty value marks a refused year. The cases sit at the edges of 1 to 9999: both ends are
    // taken, while 0, -50 and 10000 are refused. The taken years are not saved, so each case
    // starts from the 1990 of kRows after the cancel.
    const Case cases[] = {
        {spin, "10000", {}}, {spin, "-50", {}}, {spin, "9999", 9999}, {spin, "1", 1},
        {number, "10000", {}}, {number, "-50", {}}, {number, "0", {}}, {number, "2024", 2024},
        {line, "10000", {}}, {line, "-50", {}}, {line, "9999", 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit->metaObject()->className()) + " " + c.typed);
        people->cancel();
        people->first();
        messages.clear();
        c.edit->setFocus();
        QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
        typeText(c.edit, QString::fromLatin1(c.typed));
        other->setFocus();
        if (c.stored.isNull()) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Pole „Rok”: liczba %1 jest poza zakresem tego pola. "
                                                                        "Wpisz liczbę od 1 do 9999.")
                                                            .arg(QLatin1String(c.typed))))
                << messages.last().text.toStdString();
            // The number edit and the line edit are line edits themselves; the spin edit only
            // contains one. So the text is read from the control where the cast succeeds and
            // otherwise from the line edit found inside it.
            const QLineEdit* text = qobject_cast<QLineEdit*>(c.edit) ? qobject_cast<QLineEdit*>(c.edit)
                                                                     : c.edit->findChild<QLineEdit*>();
            EXPECT_EQ(text->text(), QLatin1String(c.typed)) << "the text stays to be mended";
            EXPECT_EQ(people->intValue(QStringLiteral("os_rok")), 1990);
            messages.clear();
            EXPECT_FALSE(people->post());
            EXPECT_EQ(people->state(), DatasetState::Edit);
        } else {
            EXPECT_EQ(messages.count(), 0) << (messages.count() ? messages.last().text.toStdString() : "");
            EXPECT_EQ(people->value(QStringLiteral("os_rok")), c.stored);
        }
    }
    people->cancel();
    // Given by the program (a data module's filter, a picker): refused the same way.
    people->edit();
    // The whole message is compared, so the exception is caught by hand instead of by
    // EXPECT_THROW, and ADD_FAILURE catches the case that nothing is thrown. The text names the
    // field by its label here too, although no control took part.
    try {
        people->setValue(QStringLiteral("os_rok"), 10000);
        ADD_FAILURE() << "taken";
    } catch (const DatasetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Pole „Rok”: liczba 10000 jest poza zakresem tego pola. Wpisz liczbę od 1 do 9999."));
    }
    people->cancel();
}

// A date is taken in every form a Polish user types it; anything else, and a day that does
// not exist, is refused with a message naming the field by its label, the text and the
// focus stay, and the record cannot be saved until it is mended.
TEST_F(FormsTest, DateEditTakesThePolishFormsAndRefusesTheRest)
{
    auto* label = new QLabel(QStringLiteral("Data &urodzenia:"));
    add(label);
    auto* born = add(new DbDateEdit(people.get(), QStringLiteral("os_dt_ur")));
    label->setBuddy(born);
    auto* other = add(new DbLineEdit(people.get(), QStringLiteral("os_login")));
    showWindow();
    RecordingPresenter messages;
    struct Case {
        const char* typed;
        QDate taken;          // invalid: refused
        const char* refusal;  // the message
    };
    // Two kinds of refusal are told apart. "31043000" has the right form, day, month and year in
    // eight digits, but April has 30 days, so there is no such day. "1503" is too short,
    // "15.03-1990" mixes two separators and "15..1990" lacks its month, so these are no dates at
    // all.
    const Case cases[] = {
        {"15.03.1990", QDate(1990, 3, 15), ""},
        {"15.3.1990", QDate(1990, 3, 15), ""},
        {"5.3.1990", QDate(1990, 3, 5), ""},
        {"1990-03-15", QDate(1990, 3, 15), ""},
        {"1990-3-5", QDate(1990, 3, 5), ""},
        {"15031990", QDate(1990, 3, 15), ""},
        {" 15.03.1990 ", QDate(1990, 3, 15), ""},
        {"29.02.2024", QDate(2024, 2, 29), ""},
        {"2027-02-30", QDate(),
         "Pole „Data urodzenia”: nie ma takiego dnia jak „2027-02-30”. Wpisz istniejącą datę, np. 15.03.1990."},
        {"29.02.2023", QDate(),
         "Pole „Data urodzenia”: nie ma takiego dnia jak „29.02.2023”. Wpisz istniejącą datę, np. 15.03.1990."},
        {"31043000", QDate(),
         "Pole „Data urodzenia”: nie ma takiego dnia jak „31043000”. Wpisz istniejącą datę, np. 15.03.1990."},
        {"1503", QDate(),
         "Pole „Data urodzenia”: „1503” nie jest datą. Wpisz datę jako 15.03.1990, 15.3.1990, 1990-03-15 lub 15031990."},
        {"15.03-1990", QDate(),
         "Pole „Data urodzenia”: „15.03-1990” nie jest datą. Wpisz datę jako 15.03.1990, 15.3.1990, 1990-03-15 lub "
         "15031990."},
        {"15..1990", QDate(),
         "Pole „Data urodzenia”: „15..1990” nie jest datą. Wpisz datę jako 15.03.1990, 15.3.1990, 1990-03-15 lub "
         "15031990."},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(c.typed);
        people->cancel();
        people->first();
        messages.clear();
        born->setFocus();
        // Typed key by key, as the user does: nothing typed is dropped by the edit.
        born->selectAll();
        QTest::keyClick(born, Qt::Key_Delete);
        QTest::keyClicks(born, typed);
        // The text is compared before the edit ends. A field with an input mask would drop or move
        // keys that do not fit its pattern; here the user has to see exactly what was typed, wrong
        // characters and spaces included.
        EXPECT_EQ(born->text(), typed);
        other->setFocus(Qt::MouseFocusReason);
        if (c.taken.isValid()) {
            EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
            EXPECT_EQ(people->value(QStringLiteral("os_dt_ur")), QVariant(c.taken));
            // Whatever form was typed, the field shows the day in one form afterwards: "5.3.1990"
            // turns into "05.03.1990". The value in the record is a date in either case, so only
            // the showing changes.
            EXPECT_EQ(born->text(), c.taken.toString(QStringLiteral("dd.MM.yyyy"))) << "shown as the lists show it";
            continue;
        }
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.refusal));
        EXPECT_EQ(born->text(), typed);
        // The focus was already given to the other field, so the control has to take it back. With
        // the whole text selected, the next key replaces the refused date and no deleting is
        // needed.
        EXPECT_EQ(QApplication::focusWidget(), born) << "the focus is back in the refused field";
        EXPECT_EQ(born->selectedText(), typed);
        EXPECT_EQ(people->value(QStringLiteral("os_dt_ur")), QVariant(QDate(1970, 5, 12)));
        // The save is refused while the text is not mended.
        messages.clear();
        // The record itself holds the valid 1970-05-12 all the while, so this save fails only
        // because of the text waiting in the control. One new message tells the user why.
        EXPECT_FALSE(people->post());
        EXPECT_TRUE(people->isEditing());
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(born->text(), typed);
    }
}

// A date or hour box outside a record (a print's date range, a series' hour) takes what a
// Polish user types and refuses the rest by its label when the edit ends, the text kept and
// selected, the focus back and the last good value still held.
// A day typed into a date edit comes back as the field's list shows it: the short form, or the
// year-first form of a field that the list shows so.
TEST_F(FormsTest, DateEditShowsTheDayAsTheFieldsListDoes)
{
    auto* born = add(new DbDateEdit(people.get(), QStringLiteral("os_dt_ur")));
    auto* other = add(new DbLineEdit(people.get(), QStringLiteral("os_login")));
    showWindow();
    // Only the date part of a format counts: "yyyy-mm-dd hh:nn" gives the day year first and
    // without an hour. "dddd" does not give a day, month and year to type, so the field falls back
    // to the usual 15.03.1990, as it does with no format.
    const struct {
        const char* displayFormat;
        const char* shown;
    } cases[] = {{"", "15.03.1990"}, {"yyyy-mm-dd", "1990-03-15"}, {"yyyy-mm-dd hh:nn", "1990-03-15"}, {"dddd", "15.03.1990"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.displayFormat);
        people->cancel();
        people->first();
        people->fieldDef(QStringLiteral("os_dt_ur")).displayFormat = QString::fromLatin1(c.displayFormat);
        born->setFocus();
        born->selectAll();
        QTest::keyClick(born, Qt::Key_Delete);
        QTest::keyClicks(born, QStringLiteral("15.03.1990"));
        other->setFocus(Qt::MouseFocusReason);
        // The value is the same in all four cases, which shows that the format decides how the day
        // is shown and not how the typed text is understood: 15.03.1990 is accepted in a field
        // that shows the year first as well.
        EXPECT_EQ(people->value(QStringLiteral("os_dt_ur")), QVariant(QDate(1990, 3, 15)));
        EXPECT_EQ(born->text(), QString::fromLatin1(c.shown));
    }
    people->cancel();
    people->fieldDef(QStringLiteral("os_dt_ur")).displayFormat.clear();
}

TEST_F(FormsTest, UnboundDateAndHourBoxesTakeTheTypedFormsAndRefuseTheRest)
{
    auto* dayLabel = new QLabel(QStringLiteral("Data &od:"));
    add(dayLabel);
    // These boxes are bound to no dataset. They hold a value of their own, given here at the
    // start, and report a new one by a signal, so the test looks at the value and the signals
    // where the other tests look at the record.
    auto* day = add(new DateBox(QDate(2024, 1, 1)));
    dayLabel->setBuddy(day);
    auto* hourLabel = new QLabel(QStringLiteral("&Godzina:"));
    add(hourLabel);
    auto* hour = add(new TimeBox(QTime(7, 0)));
    hourLabel->setBuddy(hour);
    auto* other = add(new DbLineEdit(people.get(), QStringLiteral("os_login")));
    showWindow();
    RecordingPresenter messages;
    QList<QDate> daysSignalled;
    QList<QTime> hoursSignalled;
    QObject::connect(day, &DateBox::dateChanged, [&](const QDate& d) { daysSignalled << d; });
    QObject::connect(hour, &TimeBox::timeChanged, [&](const QTime& t) { hoursSignalled << t; });
    const QString notADate = QStringLiteral("Pole „Data od”: „%1” nie jest datą. Wpisz datę jako 15.03.1990, 15.3.1990, "
                                            "1990-03-15 lub 15031990.");
    const QString noSuchDay = QStringLiteral("Pole „Data od”: nie ma takiego dnia jak „%1”. Wpisz istniejącą datę, np. 15.03.1990.");
    const QString notAnHour = QStringLiteral("Pole „Godzina”: „%1” nie jest godziną. Wpisz godzinę jako 9:30 lub 09:30.");
    const QString noSuchHour = QStringLiteral("Pole „Godzina”: nie ma takiej godziny jak „%1”. Wpisz godzinę od 0:00 do 23:59.");
    struct Case {
        bool isHour;
        const char* typed;
        bool byEnter;     // else by leaving for another control
        QVariant taken;   // null: refused
        QString refusal;  // %1: the typed text
        const char* shown;
    };
    // Hours may be short: "9" is 09:00 and "0930" is 09:30. "25:99" and "24:00" have the form of
    // an hour but name none, while "9::30" is not an hour at all. An empty date is refused here,
    // whereas a date field of a record takes it as null.
    const Case cases[] = {
        {false, "15.03.1990", false, QDate(1990, 3, 15), {}, "15.03.1990"},
        {false, "15.3.1990", true, QDate(1990, 3, 15), {}, "15.03.1990"},
        {false, "1990-03-15", false, QDate(1990, 3, 15), {}, "15.03.1990"},
        {false, "15031990", true, QDate(1990, 3, 15), {}, "15.03.1990"},
        {false, "29.02.2024", false, QDate(2024, 2, 29), {}, "29.02.2024"},
        {false, "2027-02-30", false, {}, noSuchDay, ""},
        {false, "31.04.2024", true, {}, noSuchDay, ""},
        {false, "1503", false, {}, notADate, ""},
        {false, "", true, {}, notADate, ""},
        {true, "9:30", false, QTime(9, 30), {}, "09:30"},
        {true, "0930", true, QTime(9, 30), {}, "09:30"},
        {true, "18:00", false, QTime(18, 0), {}, "18:00"},
        {true, "25:99", false, {}, noSuchHour, ""},
        {true, "24:00", true, {}, noSuchHour, ""},
        {true, "9", true, QTime(9, 0), {}, "09:00"},
        {true, "9::30", false, {}, notAnHour, ""},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(std::string(c.isHour ? "hour " : "day ") + c.typed + (c.byEnter ? " Enter" : " leaving"));
        // The two boxes have different types, so one branch is cast to their common base to give
        // the conditional a single type. The rest of the loop then works the same for a day and an
        // hour.
        TypedValueBox* box = c.isHour ? static_cast<TypedValueBox*>(hour) : day;
        // Both boxes are set back before the lists are cleared, because setting a value may itself
        // signal a change. In the other order such a signal would be counted as this case's.
        day->setDate(QDate(2024, 1, 1));
        hour->setTime(QTime(7, 0));
        daysSignalled.clear();
        hoursSignalled.clear();
        messages.clear();
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, typed);
        EXPECT_EQ(box->text(), typed) << "nothing typed is dropped";
        if (c.byEnter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            other->setFocus(Qt::MouseFocusReason);
        if (!c.taken.isNull()) {
            EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
            EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
            if (c.isHour) {
                EXPECT_EQ(hour->time(), c.taken.toTime());
                // The list must hold exactly one entry, so a box that signalled on each key, or
                // both on Enter and on being redrawn, would fail here.
                EXPECT_EQ(hoursSignalled, QList<QTime>{c.taken.toTime()});
            } else {
                EXPECT_EQ(day->date(), c.taken.toDate());
                EXPECT_EQ(daysSignalled, QList<QDate>{c.taken.toDate()});
            }
            continue;
        }
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, c.refusal.arg(typed));
        EXPECT_EQ(box->text(), typed);
        EXPECT_EQ(QApplication::focusWidget(), box) << "the focus is back in the refused box";
        EXPECT_EQ(box->selectedText(), typed);
        // Both boxes are checked in each refused case, whichever one was typed into. The refused
        // box keeps its last good value behind the wrong text, and no signal tells the program of
        // a change that did not happen.
        EXPECT_EQ(day->date(), QDate(2024, 1, 1)) << "the last good value stays";
        EXPECT_EQ(hour->time(), QTime(7, 0));
        EXPECT_TRUE(daysSignalled.isEmpty());
        EXPECT_TRUE(hoursSignalled.isEmpty());
    }
    // A day picked from the calendar is the box's date.
    day->setDate(QDate(2024, 1, 1));
    day->showCalendar();
    // The signal is sent directly, in place of a mouse click on the day in the open calendar. The
    // box has to take the date and show it in its usual form without Enter or a change of focus.
    emit day->calendar()->clicked(QDate(2024, 5, 3));
    EXPECT_EQ(day->date(), QDate(2024, 5, 3));
    EXPECT_EQ(day->text(), QStringLiteral("03.05.2024"));
}

// ---- day and hour on one time stamp -------------------------------------------------------

TEST_F(FormsTest, DayAndHourOfOneTimeStamp)
{
    auto* stamp = add(new DbDateTimeEdit(people.get(), QStringLiteral("os_chwila")));
    auto* other = add(new DbLineEdit(people.get(), QStringLiteral("os_nazwisko")));
    showWindow();
    RecordingPresenter messages;
    const QDateTime tenThirty(QDate(2024, 5, 1), QTime(10, 30));
    // The case loop sets the focus to the day box before each action, so an action on the hour has
    // to move it first. The typed hour is not ended here; that happens when the focus goes on.
    auto typeHour = [&](const QString& hour) {
        stamp->edtTime->setFocus();
        replaceText(stamp->edtTime, hour);
    };
    struct Case {
        const char* name;
        QVariant before;
        std::function<void()> act;
        QVariant after;
        QString day, hour;  // shown
        int messages;
    };
    // One field holds both parts, so changing one has to carry the other over: a new day with
    // 10:30 stays at 10:30. A day alone is stored as midnight, but an hour alone stores nothing,
    // as there is no day to attach it to. It waits in its box, and once a day follows, 09:00 and
    // 2024-06-02 are stored together.
    const Case cases[] = {
        {"another day keeps the hour", tenThirty,
         [&] { replaceText(stamp->edtDate, QStringLiteral("2024-06-02")); }, QDateTime(QDate(2024, 6, 2), QTime(10, 30)),
         QStringLiteral("02.06.2024"), QStringLiteral("10:30"), 0},
        {"another hour keeps the day", tenThirty, [&] { typeHour(QStringLiteral("08:15")); },
         QDateTime(QDate(2024, 5, 1), QTime(8, 15)), QStringLiteral("01.05.2024"), QStringLiteral("08:15"), 0},
        {"a day with no hour is midnight", QVariant(),
         [&] { replaceText(stamp->edtDate, QStringLiteral("2024-06-02")); }, QDateTime(QDate(2024, 6, 2), QTime(0, 0)),
         QStringLiteral("02.06.2024"), QStringLiteral("00:00"), 0},
        // The hour is held, shown but not stored, until a day is given.
        {"an hour with no day stores nothing", QVariant(),
         [&] { typeHour(QStringLiteral("09:00")); }, QVariant(), QString(), QStringLiteral("09:00"), 0},
        {"an hour then a day take both", QVariant(),
         [&] {
             typeHour(QStringLiteral("09:00"));
             stamp->edtDate->setFocus();
             replaceText(stamp->edtDate, QStringLiteral("2024-06-02"));
         },
         QDateTime(QDate(2024, 6, 2), QTime(9, 0)), QStringLiteral("02.06.2024"), QStringLiteral("09:00"), 0},
        {"an hour alone is on the hour", tenThirty, [&] { typeHour(QStringLiteral("9")); },
         QDateTime(QDate(2024, 5, 1), QTime(9, 0)), QStringLiteral("01.05.2024"), QStringLiteral("09:00"), 0},
        {"an hour typed without its colon", tenThirty, [&] { typeHour(QStringLiteral("0915")); },
         QDateTime(QDate(2024, 5, 1), QTime(9, 15)), QStringLiteral("01.05.2024"), QStringLiteral("09:15"), 0},
        {"Ctrl+E in the hour empties both", tenThirty,
         [&] {
             stamp->edtTime->setFocus();
             QTest::keyClick(stamp->edtTime, Qt::Key_E, Qt::ControlModifier);
         },
         QVariant(), QString(), QString(), 0},
        {"Ctrl+E in the day empties both", tenThirty,
         [&] { QTest::keyClick(stamp->edtDate, Qt::Key_E, Qt::ControlModifier); }, QVariant(), QString(), QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        people->cancel();
        people->first();
        people->edit();
        // The starting value is set in the record being edited and not in the database, so a case
        // can begin from null without a save. Null as a start is what makes the cases with only a
        // day or only an hour possible.
        people->setValue(QStringLiteral("os_chwila"), c.before);
        messages.clear();
        stamp->edtDate->setFocus();
        c.act();
        other->setFocus();
        EXPECT_EQ(people->value(QStringLiteral("os_chwila")), c.after);
        EXPECT_EQ(stamp->edtDate->text(), c.day);
        EXPECT_EQ(stamp->edtTime->text(), c.hour);
        EXPECT_EQ(messages.count(), c.messages);
        // Each case is saved, the null ones too, so that the next begins from a closed edit and
        // the stored time stamp is compared to the minute with what the record held.
        ASSERT_TRUE(people->post());
        EXPECT_EQ(stored(QStringLiteral("os_chwila"), 1), c.after);
    }
}

// An hour that is not one is refused like a date: named by the field's label, the text and
// the focus kept, the save refused.
TEST_F(FormsTest, AnHourThatIsNotOneIsRefusedNamingTheField)
{
    auto* grid = new QGridLayout;
    static_cast<QVBoxLayout*>(window.layout())->addLayout(grid);
    auto* stamp = new DbDateTimeEdit(people.get(), QStringLiteral("os_chwila"), &window);
    // The label has no buddy here; it only stands in the cell to the left of the control. The
    // message still has to say "Godzina lekcji", so the name has to be found from the place in the
    // grid layout.
    grid->addWidget(new QLabel(QStringLiteral("Godzina lekcji:"), &window), 0, 0);
    grid->addWidget(stamp, 0, 1);
    auto* other = add(new DbLineEdit(people.get(), QStringLiteral("os_nazwisko")));
    showWindow();
    RecordingPresenter messages;
    const QDateTime tenThirty(QDate(2024, 5, 1), QTime(10, 30));
    // Leaving out the colon is allowed, but the digits must be clear: "9:5" has one digit for the
    // minutes and "123" could be split in two ways, so both are refused as no hour. "25:99" and
    // "24:00" are written properly but lie outside the day.
    const struct {
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"25:99", "Pole „Godzina lekcji”: nie ma takiej godziny jak „25:99”. Wpisz godzinę od 0:00 do 23:59."},
        {"24:00", "Pole „Godzina lekcji”: nie ma takiej godziny jak „24:00”. Wpisz godzinę od 0:00 do 23:59."},
        {"9:5", "Pole „Godzina lekcji”: „9:5” nie jest godziną. Wpisz godzinę jako 9:30 lub 09:30."},
        {"123", "Pole „Godzina lekcji”: „123” nie jest godziną. Wpisz godzinę jako 9:30 lub 09:30."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        people->cancel();
        people->first();
        people->edit();
        people->setValue(QStringLiteral("os_chwila"), tenThirty);
        messages.clear();
        stamp->edtTime->setFocus();
        stamp->edtTime->selectAll();
        QTest::keyClicks(stamp->edtTime, QString::fromLatin1(c.typed));
        other->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.refusal));
        EXPECT_EQ(stamp->edtTime->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(QApplication::focusWidget(), stamp->edtTime);
        // The time stamp stays whole with its old hour. The wrong hour must neither clear the
        // field nor turn it into midnight, and the failed save on the next line keeps it from
        // being passed over.
        EXPECT_EQ(people->value(QStringLiteral("os_chwila")), QVariant(tenThirty));
        EXPECT_FALSE(people->post());
        EXPECT_TRUE(people->isEditing());
    }
}

// ---- record links -------------------------------------------------------------------------

// A donor is a person or a family: choosing one kind drops the other, a cancelled choice
// changes nothing, each picker opens on the entry's record of its own kind.
TEST_F(FormsTest, LinkOfSeveralKindsNamesOneRecordAtMost)
{
    // This table is not among those put back before each test, so the test empties it and adds its
    // one row itself. The row starts with no person and no family.
    s_connection->execute(QStringLiteral("DELETE FROM t_ofiary"));
    s_connection->execute(QStringLiteral("INSERT INTO t_ofiary (of_id) VALUES (1)"));
    Dataset gift(s_connection.get());
    gift.setSql(QStringLiteral("SELECT * FROM t_ofiary"));
    gift.setModifySql(QStringLiteral("UPDATE t_ofiary SET of_o_id = :of_o_id, o_nazwisko = :o_nazwisko,"
                                     " of_r_id = :of_r_id, r_nazwisko = :r_nazwisko WHERE of_id = :OLD_of_id"));
    gift.open();

    QVariant answer;
    std::vector<std::pair<QString, int>> opened;  // picker, start key
    for (const char* picker : {"TOsobyLW", "TRodzinyLW"})
        RegisterModalForm(QString::fromLatin1(picker), [&, picker](QWidget*, const QVariant& start) {
            opened.emplace_back(QString::fromLatin1(picker), start.toInt());
            return answer;
        });
    // Each kind names its key field, the texts copied along with it and its menu caption. The
    // pairs link a field of the gift with a field of the picker's answer, so that the name is
    // stored beside the key.
    TRecordLink donor({{&LinkKinds::Person, QStringLiteral("OF_O_ID"),
                        {{QStringLiteral("o_nazwisko"), QStringLiteral("O_NAZWISKO")}}, QStringLiteral("&Osoba")},
                       {&LinkKinds::Family, QStringLiteral("OF_R_ID"),
                        {{QStringLiteral("r_nazwisko"), QStringLiteral("R_NAZWISKO")}}, QStringLiteral("&Rodzina")}},
                      QStringLiteral("Wybierz ofiarodawcę"), QStringLiteral("Usuń ofiarodawcę"));
    donor.Bind(&gift);
    ASSERT_NE(donor.pmnKinds, nullptr);
    ASSERT_EQ(donor.pmnKinds->actions().size(), 2);
    // The menu entries follow the order in which the kinds were given, so entry 1 and Pick(1) both
    // mean the family. The test uses the two ways in turn.
    EXPECT_EQ(donor.pmnKinds->actions().at(1)->text(), QStringLiteral("&Rodzina"));

    auto linked = [&] {
        QStringList values;
        for (const char* field : {"OF_O_ID", "O_NAZWISKO", "OF_R_ID", "R_NAZWISKO"})
            values << gift.text(QString::fromLatin1(field));
        return values;
    };
    answer = QVariantMap{{QStringLiteral("O_ID"), 7}, {QStringLiteral("O_NAZWISKO"), QStringLiteral("Nowak")}};
    EXPECT_TRUE(donor.Pick(0));
    EXPECT_EQ(linked(), (QStringList{"7", "Nowak", "", ""}));

    answer = QVariant();
    donor.pmnKinds->actions().at(1)->trigger();
    EXPECT_EQ(linked(), (QStringList{"7", "Nowak", "", ""})) << "a cancelled choice changes nothing";

    answer = QVariantMap{{QStringLiteral("R_ID"), 3}, {QStringLiteral("R_NAZWISKO"), QStringLiteral("Kowalscy")}};
    EXPECT_TRUE(donor.Pick(1));
    // Choosing a family has to clear both the person's key and the copied name. If only the key
    // went, the gift would still show Nowak beside Kowalscy.
    EXPECT_EQ(linked(), (QStringList{"", "", "3", "Kowalscy"}));
    EXPECT_TRUE(donor.Pick(1));
    EXPECT_TRUE(donor.Pick(0));
    using Opened = std::vector<std::pair<QString, int>>;
    // The start keys follow from the state at each opening. The person and the cancelled family
    // start from 0, as neither was set; the first accepted family too. The second family opens on
    // 3, chosen just before. The last person picker gets 0 again, because choosing the family had
    // dropped key 7.
    EXPECT_EQ(opened, (Opened{{"TOsobyLW", 0}, {"TRodzinyLW", 0}, {"TRodzinyLW", 0}, {"TRodzinyLW", 3}, {"TOsobyLW", 0}}));

    donor.btnClear->click();
    EXPECT_EQ(linked(), (QStringList{"", "", "", ""}));
    ASSERT_TRUE(gift.post());
    // The registered functions refer to local variables of this test, so they have to be taken out
    // before the test returns. Left in, a later opening of these windows would reach variables
    // that no longer exist.
    for (const char* picker : {"TOsobyLW", "TRodzinyLW"})
        UnregisterForm(QString::fromLatin1(picker));
}

// ---- model --------------------------------------------------------------------------------

TEST_F(FormsTest, ModelShowsRowsAndTitlesAndEditsInPlace)
{
    // The second column is given no title, so it has to take the field's caption; the other two
    // carry titles of their own, which come before any caption.
    DatasetModel model(people.get(), {GridColumn{QStringLiteral("os_id"), QStringLiteral("Nr")},
                                      GridColumn{QStringLiteral("os_nazwisko")},
                                      GridColumn{QStringLiteral("os_dt_ur"), QStringLiteral("Urodzony")}});
    model.setEditable(true);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nazwisko"));  // the caption
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("Żak"));
    // The alignment value also holds the vertical part, so only the horizontal bits are compared.
    // Numbers such as the id are to stand at the right.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignRight));

    // A change on another row moves the cursor there and starts editing it.
    ASSERT_TRUE(model.setData(model.index(2, 1), QStringLiteral("Żakowa")));
    EXPECT_EQ(people->currentRow(), 2);
    EXPECT_EQ(people->state(), DatasetState::Edit);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("Żakowa"));
    // ...and the next change on yet another row saves it first.
    ASSERT_TRUE(model.setData(model.index(0, 2), QDate(1971, 6, 1)));
    // Nothing in the test saves Żakowa by hand. The name is in the database only because the
    // change on row 0 made the cursor leave row 2, which posts the open edit first.
    EXPECT_EQ(stored(QStringLiteral("os_nazwisko"), 3).toString(), QStringLiteral("Żakowa"));
    EXPECT_EQ(people->currentRow(), 0);
    ASSERT_TRUE(people->post());
    EXPECT_EQ(stored(QStringLiteral("os_dt_ur"), 1).toDate(), QDate(1971, 6, 1));

    // Setting what a cell already holds does not start an edit.
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("Kowalska")));
    EXPECT_EQ(people->state(), DatasetState::Browse);

    // A save that fails leaves the cursor on the row being edited.
    RecordingPresenter messages;
    // The cell takes the empty surname, since the rule for required fields is checked on saving
    // and not on setting. The next call has to save this row before it may move, fails, and so
    // must return false and leave row 0 as it was.
    ASSERT_TRUE(model.setData(model.index(3, 1), QString()));
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("Nowak")));
    EXPECT_EQ(people->currentRow(), 3);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Pole „Nazwisko” musi być wypełnione."));
    people->cancel();

    // Rows appear and go with the dataset's own inserts and deletes.
    people->append();
    // The new record counts as a row before it is saved, and cancelling takes it away again. A
    // closed dataset has to leave the model with no rows at all, not with the last ones shown.
    EXPECT_EQ(model.rowCount(), 5);
    people->cancel();
    EXPECT_EQ(model.rowCount(), 4);
    people->close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(FormsTest, ModelOfReadOnlyColumnsAndDatasetsRefusesEditing)
{
    auto list = makePeople(false);
    list->open();
    // Three obstacles are tried one at a time: a dataset that cannot write, a column marked
    // read-only by the last value of its description, and a model on which editing was never
    // switched on. The key column's neighbour has to stay editable, so the mark concerns one
    // column and not the whole model.
    DatasetModel readOnlyList(list.get(), {GridColumn{QStringLiteral("os_nazwisko")}});
    readOnlyList.setEditable(true);
    DatasetModel keyColumn(people.get(), {GridColumn{QStringLiteral("os_id"), {}, 0, true, {}, {}, true},
                                          GridColumn{QStringLiteral("os_nazwisko")}});
    keyColumn.setEditable(true);
    DatasetModel notEditable(people.get(), {GridColumn{QStringLiteral("os_nazwisko")}});

    EXPECT_FALSE(readOnlyList.flags(readOnlyList.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(readOnlyList.setData(readOnlyList.index(0, 0), QStringLiteral("X")));
    EXPECT_FALSE(keyColumn.flags(keyColumn.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(keyColumn.flags(keyColumn.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(notEditable.setData(notEditable.index(0, 0), QStringLiteral("X")));
    EXPECT_EQ(people->state(), DatasetState::Browse);
}

// ---- grid ---------------------------------------------------------------------------------

class GridTest : public FormsTest {
protected:
    // The base set-up comes first, since the grid needs the opened dataset and the layout made
    // there. The window is shown once the controls are in place, and the grid then gets the focus,
    // as most grid tests send keys to it straight away.
    void SetUp() override
    {
        FormsTest::SetUp();
        grid = add(new DbGrid);
        // After the title comes the width; the final false on the login column marks it as not
        // shown. The hidden column still counts in the model, so column numbers do not shift.
        grid->setDataset(people.get(), {GridColumn{QStringLiteral("os_id"), QStringLiteral("Nr"), 40},
                                        GridColumn{QStringLiteral("os_nazwisko"), {}, 150},
                                        GridColumn{QStringLiteral("os_login"), QStringLiteral("Login"), 80, false}});
        other = add(new DbLineEdit(people.get(), QStringLiteral("os_miejscowosc")));
        showWindow();
        grid->setFocus();
    }

    // The rectangle of a cell is given in the coordinates of the viewport, so the click has to go
    // to the viewport and not to the grid, whose own area also includes the titles. A row outside
    // the visible part would not be hit.
    void clickCell(int row, int column)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    DbGrid* grid = nullptr;
    DbLineEdit* other = nullptr;
};

// A column narrower than its title or a date is widened to show them whole (no "…").
TEST_F(GridTest, AColumnShowsItsWholeTitleAndWholeDates)
{
    auto* narrow = add(new DbGrid);
    narrow->setDataset(people.get(), {GridColumn{QStringLiteral("os_dt_ur"), QStringLiteral("Data pogrzebu"), 20},
                                      GridColumn{QStringLiteral("os_nazwisko"), QStringLiteral("Wyznanie"), 10},
                                      GridColumn{QStringLiteral("os_id"), QStringLiteral("Nr"), 90}});
    // Titles and cells may use different fonts, so each is measured with its own metrics. The
    // first column has to be wide enough for both its title and a date, whichever turns out
    // longer; the third was given 90 and must not be shrunk or widened.
    const QFontMetrics metrics = narrow->horizontalHeader()->fontMetrics();
    EXPECT_GE(narrow->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("Data pogrzebu")));
    EXPECT_GE(narrow->columnWidth(0), narrow->fontMetrics().horizontalAdvance(QStringLiteral("1970-05-12")));
    EXPECT_GE(narrow->columnWidth(1), metrics.horizontalAdvance(QStringLiteral("Wyznanie")));
    EXPECT_EQ(narrow->columnWidth(2), 90) << "a wide enough column keeps its width";
}

TEST_F(GridTest, GridAndCursorFollowEachOther)
{
    EXPECT_EQ(grid->columnWidth(1), 150);
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // The link is tried in both directions: first the dataset moves and the grid follows, then a
    // click and a key move the grid and the dataset follows. Either direction alone would leave
    // the other end on a stale row.
    people->moveTo(3);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    clickCell(1, 1);
    EXPECT_EQ(people->currentRow(), 1);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(people->currentRow(), 2);

    // Re-sorted rows keep the cursor on its record, and the grid on the cursor.
    people->setSortedFields(QStringLiteral("OS_NAZWISKO"));
    // Before the sorting the cursor stood on Żak at row 2; by surname Żak comes last, at row 3. So
    // the record has to stay and the row number change, and the grid must take the new number from
    // the dataset.
    EXPECT_EQ(people->value(QStringLiteral("os_nazwisko")).toString(), QStringLiteral("Żak"));
    EXPECT_EQ(grid->currentIndex().row(), people->currentRow());

    // Whole-row selection.
    grid->setRowSelect(true);
    clickCell(0, 0);
    EXPECT_TRUE(grid->selectionModel()->isSelected(grid->model()->index(0, 0)));
    EXPECT_TRUE(grid->selectionModel()->isSelected(grid->model()->index(0, 1)));
    EXPECT_EQ(people->currentRow(), 0);
}

TEST_F(GridTest, InPlaceEditingWritesWhileTypingAndSavesOnLeavingTheRow)
{
    grid->setEditable(true);
    clickCell(1, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    // The grid makes its cell editor itself and gives no access to it here, so the editor is
    // picked up as the widget that has the focus after F2. The check that it is not the grid shows
    // that an editor really opened.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClick(editor, Qt::Key_End);
    typeText(editor, QStringLiteral("-Nowak"));
    // In the record at once, so that a save from the tool bar takes the cell's text.
    EXPECT_EQ(people->state(), DatasetState::Edit);
    // This differs from the single controls, which write when the edit ends: the cell's text is in
    // the record after each key while the editor is still open.
    EXPECT_EQ(people->value(QStringLiteral("os_nazwisko")).toString(), QStringLiteral("Kowalska-Nowak"));

    QTest::keyClick(editor, Qt::Key_Enter);
    // Enter only closes the editor; the record is still being edited. The click on another row is
    // what makes the dataset save, so the new surname is in the database without any call to
    // post().
    clickCell(3, 1);
    EXPECT_EQ(people->currentRow(), 3);
    EXPECT_EQ(people->state(), DatasetState::Browse);
    EXPECT_EQ(stored(QStringLiteral("os_nazwisko"), 2).toString(), QStringLiteral("Kowalska-Nowak"));

    // Esc drops the changes of the row.
    QTest::keyClick(grid, Qt::Key_F2);
    editor = QApplication::focusWidget();
    typeText(editor, QStringLiteral("x"));
    EXPECT_EQ(people->state(), DatasetState::Edit);
    // One Esc has to close the editor and cancel the record as well. If it closed the editor
    // alone, the "x" written while typing would stay in the record and be saved on leaving the
    // row.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(people->state(), DatasetState::Browse);
    EXPECT_EQ(people->value(QStringLiteral("os_nazwisko")).toString(), QStringLiteral("Adamczyk"));

    // A read-only grid edits nothing.
    grid->setEditable(false);
    typeText(grid, QStringLiteral("abc"));
    EXPECT_EQ(people->state(), DatasetState::Browse);
}

TEST_F(GridTest, RowThatCannotBeSavedKeepsTheCursorAndTheGrid)
{
    grid->setEditable(true);
    RecordingPresenter messages;
    clickCell(2, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);  // the required surname emptied
    QTest::keyClick(editor, Qt::Key_Enter);
    // Ending the cell does not save, so the empty surname is not refused yet. The refusal is due
    // only when the click below tries to leave the row.
    ASSERT_EQ(people->state(), DatasetState::Edit);

    clickCell(0, 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Pole „Nazwisko” musi być wypełnione."));
    EXPECT_EQ(people->state(), DatasetState::Edit);
    // The click had already chosen row 0 in the grid, so the grid has to be led back to row 2
    // after the failed save. Otherwise the user would see one row marked while edits went into
    // another.
    EXPECT_EQ(people->currentRow(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(stored(QStringLiteral("os_nazwisko"), 3).toString(), QStringLiteral("Żak"));
}

TEST_F(GridTest, NewRowWithNothingTypedIsDroppedWhenTheGridLosesFocus)
{
    grid->setEditable(true);
    people->append();
    EXPECT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(grid->currentIndex().row(), 4);
    // The appended row has had nothing entered, so leaving the grid cancels it instead of trying
    // to save it. A save would fail on the empty surname and hold the user in a row perhaps never
    // wanted.
    other->setFocus();
    EXPECT_EQ(people->state(), DatasetState::Browse);
    EXPECT_EQ(grid->model()->rowCount(), 4);

    // With something typed the row stays.
    grid->setFocus();
    people->append();
    // Now the row holds values, so the same change of focus must neither drop nor save it. It
    // stays in Insert, and person 5 is not sent to the database.
    people->setValue(QStringLiteral("os_id"), 5);
    people->setValue(QStringLiteral("os_nazwisko"), QStringLiteral("Nowy"));
    other->setFocus();
    EXPECT_EQ(people->state(), DatasetState::Insert);
}

TEST_F(GridTest, CtrlDeleteAsksTheGridsOwnQuestion)
{
    grid->setEditable(true);
    RecordingPresenter messages;
    struct Case {
        bool answer;
        int rowsAfter;
    };
    // The answer No runs first and must leave all four rows, so the case with Yes can start from
    // the same data and end with three. The count is taken from the database too, so a row that
    // vanished only from the grid would not pass.
    for (const Case c : {Case{false, 4}, Case{true, 3}}) {
        people->moveTo(1);
        messages.answer(c.answer);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Delete record?"));
        EXPECT_EQ(messages.last().buttons, MessageButtons::YesNo);
        EXPECT_EQ(people->rowCount(), c.rowsAfter);
        EXPECT_EQ(s_connection->selectValue(QStringLiteral("SELECT COUNT(*) FROM t_osoby")).toInt(), c.rowsAfter);
        messages.clear();
    }
}

TEST_F(GridTest, TitleClicksSortAndMarkTheSortColumn)
{
    std::vector<int> clicked;
    QObject::connect(grid, &DbGrid::titleClicked, grid, [&](int column) { clicked.push_back(column); });
    auto firstSurname = [&] { return grid->model()->index(0, 1).data().toString(); };
    // The click is aimed at the middle of the title. The edges of a section serve for dragging its
    // width, and a press there would resize the column and not sort.
    auto clickTitle = [&](int column) {
        QHeaderView* titles = grid->horizontalHeader();
        const int x = titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2;
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(x, titles->height() / 2));
    };

    struct Step {
        int column;
        QString firstSurname;
    };
    const Step steps[] = {
        {1, QStringLiteral("Adamczyk")},  // a new sort column, ascending
        {1, QStringLiteral("Żak")},       // the sort column again: the other way
        {0, QStringLiteral("Adamczyk")},  // another column keeps the direction: descending ids
        {0, QStringLiteral("Nowak")},
    };
    // The steps build on one another: surname ascending gives Adamczyk, the same title again turns
    // to descending and gives Żak. The id title keeps descending, so id 4, Adamczyk, is first, and
    // one more click turns it back to ascending with Nowak.
    for (const Step& s : steps) {
        clickTitle(s.column);
        EXPECT_EQ(firstSurname(), s.firstSurname);
        EXPECT_EQ(grid->sortColumn(), s.column);
    }
    EXPECT_EQ(clicked, (std::vector<int>{1, 1, 0, 0}));

    // The marking: underlined title and the highlight-text colour for the sort column only.
    QAbstractItemModel* model = grid->model();
    // The marking is read from the model's roles and not from the screen, so the model has to
    // supply it for both the titles and the cells. The last sort was by column 0; column 1, sorted
    // before it, must have lost its mark.
    EXPECT_TRUE(model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().underline());
    EXPECT_FALSE(model->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().underline());
    EXPECT_EQ(model->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QApplication::palette().color(QPalette::HighlightedText));
    EXPECT_EQ(model->index(2, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
              QApplication::palette().color(QPalette::ToolTipBase));

    // While a row is edited a click sorts nothing and marks nothing, but is still reported.
    people->edit();
    // Sorting while a row is in edit would move rows under the open edit. The click is still
    // signalled, so a form can react to it, but neither the sort column nor the order may change.
    clickTitle(1);
    EXPECT_EQ(grid->sortColumn(), 0);
    EXPECT_EQ(firstSurname(), QStringLiteral("Nowak"));
    EXPECT_EQ(clicked.back(), 1);
}

// ---- messages -----------------------------------------------------------------------------

TEST(Messages, RecordingPresenterRecordsAndAnswersFromItsQueue)
{
    RecordingPresenter messages;
    // One answer is queued for two questions: the first takes it and gets Yes, the second finds
    // the queue empty and gets No. That second one is what unanswered() counts below; the
    // information is recorded but expects no answer.
    messages.answer(true);
    EXPECT_TRUE(AskYesNo(QStringLiteral("Usunąć bieżący zapis?")));
    EXPECT_FALSE(AskYesNo(QStringLiteral("Jeszcze raz?")));  // nothing queued: No
    ShowInfo(QStringLiteral("Gotowe."));
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.requests()[0].title, QStringLiteral("Decyzja"));
    EXPECT_EQ(messages.requests()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.unanswered(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Komunikat"));
}

TEST(Messages, MessageBoxesShowTitleIconAndButtons)
{
    // The boxes are given no parent by the caller, so they have to find the active window
    // themselves. An owner is shown and activated here to give them one, and its address is
    // checked in each case.
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    struct Case {
        const char* name;
        std::function<bool()> call;
        QString title;
        QMessageBox::Icon icon;
        QStringList buttons;
        QString press;
        bool result;
    };
    const Case cases[] = {
        {"question, Yes", [] { return AskYesNo(QStringLiteral("Usunąć bieżący zapis?")); }, QStringLiteral("Decyzja"),
         QMessageBox::Warning, {QStringLiteral("&Tak"), QStringLiteral("&Nie")}, QStringLiteral("&Tak"), true},
        {"question, No", [] { return AskYesNo(QStringLiteral("Usunąć bieżący zapis?")); }, QStringLiteral("Decyzja"),
         QMessageBox::Warning, {QStringLiteral("&Tak"), QStringLiteral("&Nie")}, QStringLiteral("&Nie"), false},
        {"error",
         [] {
             ShowError(QStringLiteral("Coś poszło nie tak"));
             return true;
         },
         QStringLiteral("Błąd"), QMessageBox::Critical, {QStringLiteral("OK")}, QStringLiteral("OK"), true},
        {"titled error",
         [] {
             ShowErrorTitled(QStringLiteral("Osoba o takim kluczu już istnieje."),
                             QStringLiteral("Błąd zapisu do bazy danych"));
             return true;
         },
         QStringLiteral("Błąd zapisu do bazy danych"), QMessageBox::Critical, {QStringLiteral("OK")},
         QStringLiteral("OK"), true},
        {"information",
         [] {
             ShowInfo(QStringLiteral("Zapisano."));
             return true;
         },
         QStringLiteral("Komunikat"), QMessageBox::Information, {QStringLiteral("OK")}, QStringLiteral("OK"), true},
    };
    // The real message box replaces the presenter in use for the length of this test. The previous
    // one is kept and put back at the end, as the setting is global and later tests would
    // otherwise open boxes that nobody answers.
    const MessagePresenter previous = SetMessagePresenter(ShowMessageBox);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::setActiveWindow(&owner);
        QString title;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget* parent = nullptr;
        // Answers the box as soon as it is shown (it runs its own event loop).
        QTimer answerer;
        // The call under test does not return until the box is closed, so the closing has to come
        // from a timer that the box's own event loop keeps serving. A tick that finds no visible
        // box just waits for the next; the first that finds one stops the timer, so the box is
        // read and answered once.
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            QMessageBox* box = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* candidate = qobject_cast<QMessageBox*>(top); candidate && candidate->isVisible())
                    box = candidate;
            if (!box)
                return;
            answerer.stop();
            title = box->windowTitle();
            icon = box->icon();
            parent = box->parentWidget();
            // If the expected button is missing, the box is still closed by reject(). The test
            // then fails on the list of buttons instead of waiting for ever in the box.
            QAbstractButton* press = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
                if (button->text() == c.press)
                    press = button;
            }
            if (press)
                press->click();
            else
                box->reject();
        });
        answerer.start(10);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(icon, c.icon);
        // Which button stands first depends on the platform's style, so both lists are sorted and
        // only their contents compared.
        buttons.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(buttons, expected);
        EXPECT_EQ(parent, &owner);
    }
    SetMessagePresenter(previous);
}

// Every dialog opens with the focus in its first field that takes typing (not on its
// buttons, which are made first), so that what the user types at once is not lost.
TEST_F(FormsTest, ADialogOpensWithTheFocusInItsFirstEditableField)
{
    class Entry : public TbcDbDialogT1 {
    public:
        Entry()
        {
            // The first field is for showing only, so the focus has to pass it over and land on
            // the surname. The numbers after the format give the place in the form: the surname
            // comes before the login in the same row, and the date is one row lower.
            AddFields({
                {"edtNr", "Nr:", "os_id", TFieldKind::Edit, "", 0, 1, 1, true},  // shown only
                {"edtNazwisko", "Nazwisko:", "os_nazwisko", TFieldKind::Edit, "", 1, 1},
                {"edtLogin", "Login:", "os_login", TFieldKind::Edit, "", 1, 3},
                {"edtUr", "Data urodzenia:", "os_dt_ur", TFieldKind::Date, "", 2, 1},
            });
        }
    };
    const struct {
        const char* name;
        const char* chosenByTheWindow;  // empty: none
        const char* focused;
    } cases[] = {
        {"the first editable field, top left", "", "edtNazwisko"},
        {"a field the window chose itself", "edtUr", "edtUr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Entry entry;
        entry.BindToDataSet(nullptr, people.get());
        // The focus is set before the dialog is shown, as a window's own constructor or set-up
        // might do. The opening must respect that choice and not move the focus to the first
        // field.
        if (*c.chosenByTheWindow)
            entry.findChild<QWidget*>(QString::fromLatin1(c.chosenByTheWindow))->setFocus();
        QString focused;
        ModalScript script;
        // ExecModal blocks until the dialog closes, so the checks inside it are handed over
        // beforehand as a script. The name of the focused field is noted before the key is typed,
        // and the script's return value ends the dialog without saving.
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            if (QWidget* widget = QApplication::focusWidget())
                QTest::keyClick(widget, Qt::Key_X);
            return int(QDialog::Rejected);
        });
        ExecModal(entry);
        EXPECT_EQ(focused, QString::fromLatin1(c.focused));
    }
}

// The box for a refused amount opens as a click leaves the field, while the user is already
// typing in the next one: the box does not take those keys as its answer (the space would
// press "OK"), they reach the field they were typed for, and afterwards the focus is back in
// the refused field with its text selected.
TEST_F(FormsTest, ARefusalBoxKeepsWhatIsTypedMeanwhileAndReturnsToTheRefusedField)
{
    auto* grid = new QGridLayout;
    static_cast<QVBoxLayout*>(window.layout())->addLayout(grid);
    auto* amount = new DbNumEdit(people.get(), QStringLiteral("os_kwota"), &window);
    auto* place = new DbLineEdit(people.get(), QStringLiteral("os_miejscowosc"), &window);
    grid->addWidget(new QLabel(QStringLiteral("Kwota:"), &window), 0, 0);
    grid->addWidget(amount, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Opis:"), &window), 1, 0);
    grid->addWidget(place, 1, 1);
    showWindow();
    people->edit();
    // The place is emptied so that its text at the end consists of just the keys sent to the box.
    // With the Kraków of the first row still there the two could not be told apart as clearly.
    people->setValue(QStringLiteral("os_miejscowosc"), QVariant());
    const MessagePresenter previous = SetMessagePresenter(ShowMessageBox);
    amount->setFocus();
    replaceText(amount, QStringLiteral("12,3zł"));
    QString boxText;
    bool openAfterTyping = false;
    QTimer answerer;
    // This plays the user who goes on typing while the box is up. It runs inside the box's event
    // loop, started by the setFocus() below, and stops its timer first because the keys it sends
    // may let further ticks through.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        answerer.stop();
        boxText = box->text();
        QWidget* inBox = box->focusWidget() ? box->focusWidget() : box;
        for (const QChar c : QStringLiteral("Zakup świec")) {
            // The space is sent with its real key code, as that is what presses a focused button;
            // typed as bare text like the letters it would not put the box to the test.
            if (c == u' ')
                QTest::keyClick(inBox, Qt::Key_Space, Qt::NoModifier, ' ');  // the key that presses a button
            else
                typeText(inBox, QString(c));
        }
        // Noted before the Return, which is meant to close the box. The space comes in the middle
        // of the text, so the letters after it would also have been lost had it pressed "OK".
        openAfterTyping = box->isVisible();
        QTest::keyClick(inBox, Qt::Key_Return);
    });
    answerer.start(10);
    // Taking the focus from the amount opens the box, so this call returns only after the timer
    // has closed it. Everything below therefore sees the state after the refusal, and the timer
    // has to be started before this line.
    place->setFocus(Qt::MouseFocusReason);  // the click into the next field
    SetMessagePresenter(previous);
    EXPECT_TRUE(openAfterTyping) << "the space did not answer the box";
    EXPECT_TRUE(boxText.startsWith(QStringLiteral("Pole „Kwota”: „12,3zł” nie jest liczbą."))) << boxText.toStdString();
    EXPECT_EQ(place->text(), QStringLiteral("Zakup świec")) << place->text().toStdString();
    // The window's own focus widget is asked, which stays known even if the window is not the
    // active one right after the box has closed.
    EXPECT_EQ(window.focusWidget(), amount);
    EXPECT_EQ(amount->text(), QStringLiteral("12,3zł"));
    EXPECT_EQ(amount->selectedText(), QStringLiteral("12,3zł"));
    // The redirected keys have to count as an edit of the place that is not yet written. If they
    // had merely been put on show, the next save would leave the text out.
    EXPECT_TRUE(place->fieldLink().isEditPending()) << "held for the record like anything typed";
}

}  // namespace
