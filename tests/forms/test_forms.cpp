// Data-aware controls, the grid and the message boxes, on a real database and real
// (offscreen) windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "core/dataset/dataset.h"
#include "core/dataset/datasetmodel.h"
#include "core/db/connection.h"
#include "dbcreate.h"
#include "forms/dbcheckbox.h"
#include "forms/dbcomboedit.h"
#include "forms/dbdateedit.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/dbradiogroup.h"
#include "forms/messagebox.h"
#include "forms/testing/recordingpresenter.h"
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
    " os_zaw_id INTEGER, os_miejscowosc VARCHAR(30))",
};

const char* const kRows[] = {
    "DELETE FROM t_osoby",
    "DELETE FROM t_zawody",
    "INSERT INTO t_zawody VALUES (1, 'Rolnik', 20, 1)",
    "INSERT INTO t_zawody VALUES (2, 'Nauczyciel', 10, 1)",
    "INSERT INTO t_zawody VALUES (3, 'Kowal', 30, 0)",
    "INSERT INTO t_osoby VALUES (1, 'Nowak', NULL, 'Pierwsza linia' || ASCII_CHAR(10) || 'druga', '1970-05-12', 1,"
    " 'M', 2, 'Kraków')",
    "INSERT INTO t_osoby VALUES (2, 'Kowalska', 'AKOWAL', NULL, NULL, 0, 'K', 3, NULL)",
    "INSERT INTO t_osoby VALUES (3, 'Żak', NULL, 'Ż', '2001-01-31', NULL, NULL, NULL, 'Łódź')",
    "INSERT INTO t_osoby VALUES (4, 'Adamczyk', NULL, NULL, NULL, 1, 'X', 0, NULL)",
};

class FormsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        db::ConnectionParams params;
        params.database = s_dir->filePath(QStringLiteral("forms.fdb"));
        params.user = QStringLiteral("SYSDBA");
        dbtools::createDatabase({params, QString()});
        s_connection = std::make_unique<db::Connection>();
        s_connection->open(params);
        for (const char* ddl : kSchema)
            s_connection->execute(QString::fromUtf8(ddl));
    }
    static void TearDownTestSuite()
    {
        s_connection.reset();
        s_dir.reset();
    }

    void SetUp() override
    {
        for (const char* sql : kRows)
            s_connection->execute(QString::fromUtf8(sql));
        people = makePeople(true);
        people->open();
        professions = std::make_unique<Dataset>(s_connection.get());
        professions->setSql(QStringLiteral("SELECT zaw_id, zaw_nazwa, zaw_lp FROM t_zawody WHERE zaw_f_aktualny = 1"));
        professions->setSortedFields(QStringLiteral("ZAW_LP"));
        professions->open();
        window.resize(640, 480);
        new QVBoxLayout(&window);
    }

    std::unique_ptr<Dataset> makePeople(bool editable)
    {
        auto ds = std::make_unique<Dataset>(s_connection.get());
        ds->setSql(QStringLiteral("SELECT os_id, os_nazwisko, os_login, os_uwagi, os_dt_ur, os_zyje, os_plec,"
                                  " os_zaw_id, os_miejscowosc FROM t_osoby"));
        if (editable) {
            ds->setInsertSql(QStringLiteral(
                "INSERT INTO t_osoby (os_id, os_nazwisko, os_login, os_uwagi, os_dt_ur, os_zyje, os_plec, os_zaw_id,"
                " os_miejscowosc) VALUES (:os_id, :os_nazwisko, :os_login, :os_uwagi, :os_dt_ur, :os_zyje, :os_plec,"
                " :os_zaw_id, :os_miejscowosc)"));
            ds->setModifySql(QStringLiteral(
                "UPDATE t_osoby SET os_nazwisko = :os_nazwisko, os_login = :os_login, os_uwagi = :os_uwagi,"
                " os_dt_ur = :os_dt_ur, os_zyje = :os_zyje, os_plec = :os_plec, os_zaw_id = :os_zaw_id,"
                " os_miejscowosc = :os_miejscowosc WHERE os_id = :OLD_os_id"));
            ds->setDeleteSql(QStringLiteral("DELETE FROM t_osoby WHERE os_id = :OLD_os_id"));
        }
        ds->fieldDef(QStringLiteral("OS_NAZWISKO")).caption = QStringLiteral("Nazwisko");
        ds->fieldDef(QStringLiteral("OS_NAZWISKO")).required = true;
        ds->setSortedFields(QStringLiteral("OS_ID"));
        return ds;
    }

    // The stored value of a column of one person, as the database has it now.
    static QVariant stored(const QString& column, int id)
    {
        return s_connection->selectValue(QStringLiteral("SELECT %1 FROM t_osoby WHERE os_id = %2").arg(column).arg(id));
    }

    template <typename Control> Control* add(Control* control)
    {
        window.layout()->addWidget(control);
        return control;
    }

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

// Types a text key by key, Polish letters too.
void typeText(QWidget* control, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Selects the whole text and types over it (an empty text: deletes it).
void replaceText(QWidget* control, const QString& text)
{
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(control, Qt::Key_Backspace);
    else
        typeText(control, text);
}

// A click on the box or circle of a check box or radio button.
void clickButton(QWidget* button)
{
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
    const Case cases[] = {
        {"OS_NAZWISKO", false, QStringLiteral("Wiśniewska"), QStringLiteral("Wiśniewska")},
        {"OS_LOGIN", true, QStringLiteral("jkow"), QStringLiteral("JKOW")},
        // the edit holds no more than the column does
        {"OS_LOGIN", false, QStringLiteral("abcdefghijklmnopqrstu"), QStringLiteral("abcdefghijklmnop")},
        // an emptied text is no value at all
        {"OS_MIEJSCOWOSC", false, QString(), QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto* edit = add(new DbLineEdit(people.get(), QString::fromLatin1(c.field)));
        edit->setUpperCase(c.upperCase);
        people->first();
        ASSERT_EQ(people->state(), DatasetState::Browse);

        replaceText(edit, c.typed);
        EXPECT_EQ(people->state(), DatasetState::Edit);
        EXPECT_EQ(people->value(QString::fromLatin1(c.field)), c.expected);
        EXPECT_EQ(edit->text(), c.expected.toString());

        ASSERT_TRUE(people->post());
        EXPECT_EQ(stored(QString::fromLatin1(c.field), 1), c.expected);
        delete edit;
    }
}

TEST_F(FormsTest, ALongTextShowsItsBeginningInANarrowEdit)
{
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
    profession->setLookup(professions.get(), QStringLiteral("zaw_id"), QStringLiteral("zaw_nazwa"));
    profession->setDataField(people.get(), QStringLiteral("os_zaw_id"));
    auto* sex = add(new DbRadioGroup(QStringLiteral("Płeć"), people.get(), QStringLiteral("os_plec")));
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
    const Row rows[] = {
        {QStringLiteral("Nowak"), QStringLiteral("Pierwsza linia\ndruga"), QStringLiteral("1970-05-12"), true,
         QStringLiteral("Nauczyciel"), 1, QStringLiteral("Kraków")},
        {QStringLiteral("Kowalska"), QString(), QString(), false, QString(), 0, QString()},
        {QStringLiteral("Żak"), QStringLiteral("Ż"), QStringLiteral("2001-01-31"), false, QString(), -1,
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
    people->moveTo(1);
    EXPECT_EQ(people->value(QStringLiteral("os_zaw_id")).toInt(), 3);

    // A change made elsewhere (a handler, another control) shows at once.
    people->edit();
    people->setValue(QStringLiteral("os_nazwisko"), QStringLiteral("Kowalska-Nowak"));
    EXPECT_EQ(surname->text(), QStringLiteral("Kowalska-Nowak"));
    people->cancel();
    EXPECT_EQ(surname->text(), QStringLiteral("Kowalska"));

    // Closed: empty and read-only; opened again: the first row.
    people->close();
    EXPECT_EQ(surname->text(), QString());
    EXPECT_TRUE(surname->isReadOnly());
    people->open();
    EXPECT_EQ(surname->text(), QStringLiteral("Nowak"));
    EXPECT_FALSE(surname->isReadOnly());
}

TEST_F(FormsTest, ReadOnlyDatasetOrFieldCannotBeTypedInto)
{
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
    QTest::keyClick(flag, Qt::Key_Space);
    EXPECT_TRUE(flag->isChecked());
    EXPECT_EQ(list->state(), DatasetState::Browse);
    EXPECT_EQ(people->state(), DatasetState::Browse);
}

// ---- date edit ----------------------------------------------------------------------------

TEST_F(FormsTest, DateEditTypingClearingAndCalendar)
{
    auto* born = add(new DbDateEdit(people.get(), QStringLiteral("os_dt_ur")));
    auto* other = add(new DbLineEdit(people.get(), QStringLiteral("os_login")));
    showWindow();

    struct Case {
        const char* name;
        std::function<void()> act;
        QVariant expected;
        QString shown;
    };
    const Case cases[] = {
        {"Ctrl+E empties", [&] { QTest::keyClick(born, Qt::Key_E, Qt::ControlModifier); }, QVariant(), QString()},
        {"emptied text empties", [&] { replaceText(born, QString()); }, QVariant(), QString()},
        {"a whole date is written", [&] { replaceText(born, QStringLiteral("2021-03-04")); }, QDate(2021, 3, 4),
         QStringLiteral("2021-03-04")},
        {"a half-typed date is dropped on leaving",
         [&] {
             replaceText(born, QStringLiteral("2021-1"));
             other->setFocus();
         },
         QDate(1970, 5, 12), QStringLiteral("1970-05-12")},
        {"not a day of the calendar",
         [&] {
             replaceText(born, QStringLiteral("2021-02-30"));
             other->setFocus();
         },
         QDate(1970, 5, 12), QStringLiteral("1970-05-12")},
        {"a day chosen in the calendar",
         [&] {
             born->showCalendar();
             born->calendar()->setSelectedDate(QDate(1999, 12, 24));
             QTest::keyClick(born->calendar()->findChild<QTableView*>(), Qt::Key_Return);
         },
         QDate(1999, 12, 24), QStringLiteral("1999-12-24")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
    EXPECT_EQ(profession->itemText(0), QStringLiteral("Nauczyciel"));
    EXPECT_EQ(profession->itemText(1), QStringLiteral("Rolnik"));

    // Kowalska's profession is inactive: nothing shown, the key stays and is saved as it was.
    people->moveTo(1);
    EXPECT_EQ(profession->currentText(), QString());
    people->edit();
    people->setValue(QStringLiteral("os_nazwisko"), QStringLiteral("Kowalska"));
    ASSERT_TRUE(people->post());
    EXPECT_EQ(stored(QStringLiteral("os_zaw_id"), 2).toInt(), 3);

    // Choosing an entry stores its key.
    profession->setFocus();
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

    people->moveTo(2);  // no sex recorded
    EXPECT_EQ(sex->checkedIndex(), -1);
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
    QObject::connect(locality, &DbComboEdit::popupAboutToShow, locality, [&] {
        ++filled;
        locality->setItems({QStringLiteral("Kraków"), QStringLiteral("Wieliczka")});
    });
    showWindow();

    people->moveTo(2);
    locality->showPopup();  // fills the list anew; the text shown stays
    locality->hidePopup();
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(locality->currentText(), QStringLiteral("Łódź"));
    EXPECT_EQ(people->state(), DatasetState::Browse);

    replaceText(locality->lineEdit(), QStringLiteral("Zabierzów"));
    EXPECT_EQ(people->value(QStringLiteral("os_miejscowosc")).toString(), QStringLiteral("Zabierzów"));
    locality->setCurrentIndex(1);  // as a choice from the list does
    EXPECT_EQ(people->value(QStringLiteral("os_miejscowosc")).toString(), QStringLiteral("Wieliczka"));
    ASSERT_TRUE(people->post());
    EXPECT_EQ(stored(QStringLiteral("os_miejscowosc"), 3).toString(), QStringLiteral("Wieliczka"));
}

TEST_F(FormsTest, MemoWritesAsTheUserTypes)
{
    auto* note = add(new DbMemo(people.get(), QStringLiteral("os_uwagi")));
    showWindow();
    people->moveTo(3);
    note->setFocus();
    typeText(note, QStringLiteral("Wpis"));
    QTest::keyClick(note, Qt::Key_Return);
    typeText(note, QStringLiteral("żółć"));
    EXPECT_EQ(people->state(), DatasetState::Edit);
    ASSERT_TRUE(people->post());
    EXPECT_EQ(stored(QStringLiteral("os_uwagi"), 4).toString(), QStringLiteral("Wpis\nżółć"));
}

// ---- model --------------------------------------------------------------------------------

TEST_F(FormsTest, ModelShowsRowsAndTitlesAndEditsInPlace)
{
    DatasetModel model(people.get(), {GridColumn{QStringLiteral("os_id"), QStringLiteral("Nr")},
                                      GridColumn{QStringLiteral("os_nazwisko")},
                                      GridColumn{QStringLiteral("os_dt_ur"), QStringLiteral("Urodzony")}});
    model.setEditable(true);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nazwisko"));  // the caption
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("Żak"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignRight));

    // A change on another row moves the cursor there and starts editing it.
    ASSERT_TRUE(model.setData(model.index(2, 1), QStringLiteral("Żakowa")));
    EXPECT_EQ(people->currentRow(), 2);
    EXPECT_EQ(people->state(), DatasetState::Edit);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("Żakowa"));
    // ...and the next change on yet another row saves it first.
    ASSERT_TRUE(model.setData(model.index(0, 2), QDate(1971, 6, 1)));
    EXPECT_EQ(stored(QStringLiteral("os_nazwisko"), 3).toString(), QStringLiteral("Żakowa"));
    EXPECT_EQ(people->currentRow(), 0);
    ASSERT_TRUE(people->post());
    EXPECT_EQ(stored(QStringLiteral("os_dt_ur"), 1).toDate(), QDate(1971, 6, 1));

    // Setting what a cell already holds does not start an edit.
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("Kowalska")));
    EXPECT_EQ(people->state(), DatasetState::Browse);

    // A save that fails leaves the cursor on the row being edited.
    RecordingPresenter messages;
    ASSERT_TRUE(model.setData(model.index(3, 1), QString()));
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("Nowak")));
    EXPECT_EQ(people->currentRow(), 3);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Field Nazwisko is required, but not supplied."));
    people->cancel();

    // Rows appear and go with the dataset's own inserts and deletes.
    people->append();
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
    void SetUp() override
    {
        FormsTest::SetUp();
        grid = add(new DbGrid);
        grid->setDataset(people.get(), {GridColumn{QStringLiteral("os_id"), QStringLiteral("Nr"), 40},
                                        GridColumn{QStringLiteral("os_nazwisko"), {}, 150},
                                        GridColumn{QStringLiteral("os_login"), QStringLiteral("Login"), 80, false}});
        other = add(new DbLineEdit(people.get(), QStringLiteral("os_miejscowosc")));
        showWindow();
        grid->setFocus();
    }

    void clickCell(int row, int column)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    DbGrid* grid = nullptr;
    DbLineEdit* other = nullptr;
};

TEST_F(GridTest, GridAndCursorFollowEachOther)
{
    EXPECT_EQ(grid->columnWidth(1), 150);
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_EQ(grid->currentIndex().row(), 0);

    people->moveTo(3);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    clickCell(1, 1);
    EXPECT_EQ(people->currentRow(), 1);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(people->currentRow(), 2);

    // Re-sorted rows keep the cursor on its record, and the grid on the cursor.
    people->setSortedFields(QStringLiteral("OS_NAZWISKO"));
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
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClick(editor, Qt::Key_End);
    typeText(editor, QStringLiteral("-Nowak"));
    // In the record at once, so that a save from the tool bar takes the cell's text.
    EXPECT_EQ(people->state(), DatasetState::Edit);
    EXPECT_EQ(people->value(QStringLiteral("os_nazwisko")).toString(), QStringLiteral("Kowalska-Nowak"));

    QTest::keyClick(editor, Qt::Key_Enter);
    clickCell(3, 1);
    EXPECT_EQ(people->currentRow(), 3);
    EXPECT_EQ(people->state(), DatasetState::Browse);
    EXPECT_EQ(stored(QStringLiteral("os_nazwisko"), 2).toString(), QStringLiteral("Kowalska-Nowak"));

    // Esc drops the changes of the row.
    QTest::keyClick(grid, Qt::Key_F2);
    editor = QApplication::focusWidget();
    typeText(editor, QStringLiteral("x"));
    EXPECT_EQ(people->state(), DatasetState::Edit);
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
    ASSERT_EQ(people->state(), DatasetState::Edit);

    clickCell(0, 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Field Nazwisko is required, but not supplied."));
    EXPECT_EQ(people->state(), DatasetState::Edit);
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
    other->setFocus();
    EXPECT_EQ(people->state(), DatasetState::Browse);
    EXPECT_EQ(grid->model()->rowCount(), 4);

    // With something typed the row stays.
    grid->setFocus();
    people->append();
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
    for (const Step& s : steps) {
        clickTitle(s.column);
        EXPECT_EQ(firstSurname(), s.firstSurname);
        EXPECT_EQ(grid->sortColumn(), s.column);
    }
    EXPECT_EQ(clicked, (std::vector<int>{1, 1, 0, 0}));

    // The marking: underlined title and the highlight-text colour for the sort column only.
    QAbstractItemModel* model = grid->model();
    EXPECT_TRUE(model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().underline());
    EXPECT_FALSE(model->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().underline());
    EXPECT_EQ(model->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QApplication::palette().color(QPalette::HighlightedText));
    EXPECT_EQ(model->index(2, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
              QApplication::palette().color(QPalette::ToolTipBase));

    // While a row is edited a click sorts nothing and marks nothing, but is still reported.
    people->edit();
    clickTitle(1);
    EXPECT_EQ(grid->sortColumn(), 0);
    EXPECT_EQ(firstSurname(), QStringLiteral("Nowak"));
    EXPECT_EQ(clicked.back(), 1);
}

// ---- messages -----------------------------------------------------------------------------

TEST(Messages, RecordingPresenterRecordsAndAnswersFromItsQueue)
{
    RecordingPresenter messages;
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
        buttons.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(buttons, expected);
        EXPECT_EQ(parent, &owner);
    }
    SetMessagePresenter(previous);
}

}  // namespace
