// The intentions register on a fresh database: the defaults and the celebrant rules of the
// data module, the list's calculated columns, the entry window driven offscreen (the day
// and hour of the Mass, the offering in the Polish form, the person picker answered by the
// test), the required fields, and two workstations taking one number.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <functional>
#include <memory>

#include "registers/registerfixture.h"
#include "support/screenshot.h"
#include "core/db/connection.h"
#include "core/dataset/dataset.h"
#include "dict/dmdict.h"
#include "forms/childforms.h"
#include "forms/dbdateedit.h"
#include "forms/dbdatetimeedit.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/dbnumedit.h"
#include "forms/dbspinedit.h"
#include "printing/printdlg.h"
#include "report/pdftext.h"
#include "intentions/dmintencje.h"
#include "intentions/intentionforms.h"
#include "intentions/intentionprints.h"
#include "intentions/kintencji.h"
#include "intentions/intentionseries.h"
#include "intentions/seriaintencji.h"
#include "intentions/kalendarzmszy.h"
#include "intentions/stipends.h"
#include "intentions/godzinymszy.h"
#include "forms/dbradiogroup.h"
#include <QRadioButton>
#include <QListWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>

namespace olvex::test {

namespace {

// Amounts are shown with this no-break space between the thousands, so an expected text is joined
// from pieces, "1" + kNbsp + "234,50" for 1234.5. An ordinary space in the expected text would
// look the same in a failure message and still compare unequal.
const QString kNbsp = QString(QChar(0x00A0));

// Types text as key presses carrying it (Polish letters included).
void typeText(QWidget* control, const QString& text)
{
    // One press per QChar, so each control sees the text arrive as from a keyboard, with its
    // validation and change signals run after every character. The key code is Key_unknown because
    // the control takes the character from the event's text. Polish letters are one QChar each and
    // so arrive whole.
    for (qsizetype i = 0; i < text.size(); ++i)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, text.mid(i, 1), Qt::NoModifier);
}

}  // namespace

// Ground for the tests below. The helpers write rows by SQL and not through the data module, so
// its defaults and celebrant rules do not run on the prepared rows, and a test can set up states
// the module itself would change. Tests that need those rules open a TdmfKIntencji or the forms.
class IntentionsTest : public RegisterTest {
protected:
    static void SetUpTestSuite()
    {
        // A static SetUpTestSuite hides the base one instead of overriding it, so the base set-up
        // has to be called by hand. The derived fixtures below declare none of their own and
        // therefore inherit this one, which registers the forms for their suites too.
        RegisterTest::SetUpTestSuite();
        RegisterIntentionForms();
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        // Tests expect absolute numbers and counts, such as number 3 for the next intention or no
        // rows after a refused save, so rows of an earlier test must be gone. intencje is named
        // first because its rows carry the keys of series, priests and churches.
        emptyTables({"intencje", "serie_intencji", "kaplani_parafii", "koscioly_parafii"});
        // Starter rows are those with gm_id up to 7. An hour added by the test of "Godziny Mszy"
        // has a higher key and is removed here; left in place it would put another free line on
        // the Fridays of the calendar tests and make the list longer than the seven rows expected.
        connection().execute(QStringLiteral("DELETE FROM godziny_mszy WHERE gm_id > 7"));  // the starter hours stay
    }

    // Returns the new key, which tests compare with the celebrant columns. lp is the order in
    // which priests are proposed: with 20 inserted first and 10 second, the one with 10 is the
    // default. The flag is stored as 1 or 0.
    static int addPriest(const QString& name, int lp, bool active = true)
    {
        const int id = NewId(QStringLiteral("g_kaplani_parafii"));
        connection().execute(QStringLiteral("INSERT INTO kaplani_parafii (kap_id, kap_nazwa, kap_lp, kap_f_aktualny) "
                                            "VALUES (:id, :name, :lp, :active)"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("name"), name},
                              {QStringLiteral("lp"), lp},
                              {QStringLiteral("active"), active ? 1 : 0}});
        return id;
    }
    using RegisterTest::addPerson;
    // An overload declared here hides those of the base, which is why the using declaration stands
    // above it. The second name goes in as an extra column, and the braced list makes the call
    // below pick the base overload and not this one again.
    static int addPerson(const QString& surname, const QString& firstName, const QString& secondName)
    {
        return addPerson(surname, firstName, {{QStringLiteral("o_imie2"), secondName}});
    }
    // The caller chooses year and number, and the pair must be new: a second row with the same
    // pair is refused by the database. The entry date int_dt is set to the Mass's own day. An
    // offering, priest or visitor left out is an invalid QVariant and is stored as null. The text
    // carries the number, as in "Za śp. Jana (intencja 2/2026)", so that tests can find the
    // intention again in a list, a calendar line or a PDF.
    static int addIntention(int year, int number, const QDateTime& mass, int orderer, const QVariant& offering = {},
                            const QVariant& parishPriest = {}, const QVariant& visitor = {})
    {
        const int id = NewId(QStringLiteral("g_intencje"));
        connection().execute(
            QStringLiteral("INSERT INTO intencje (int_id, int_rok, int_lp, int_dt, int_dt_odprawienia, int_tresc, "
                           "int_zam_o_id, int_ofiara, int_odpr_fakt_kap_id, int_odpr_goscinnie) VALUES (:id, :rok, "
                           ":lp, :dt, :mass, :tresc, :o, :ofiara, :fakt, :gosc)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("rok"), year},
             {QStringLiteral("lp"), number},
             {QStringLiteral("dt"), mass.date()},
             {QStringLiteral("mass"), mass},
             {QStringLiteral("tresc"), QStringLiteral("Za śp. Jana (intencja %1/%2)").arg(number).arg(year)},
             {QStringLiteral("o"), orderer},
             {QStringLiteral("ofiara"), offering},
             {QStringLiteral("fakt"), parishPriest},
             {QStringLiteral("gosc"), visitor}});
        return id;
    }
    static TKIntencjiPoz& entryOf(QDialog& dialog)
    {
        auto* entry = qobject_cast<TKIntencjiPoz*>(&dialog);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a reference. The streamed object name tells which window opened
        // instead of the entry window.
        EXPECT_NE(entry, nullptr) << dialog.objectName().toStdString();
        return *entry;
    }
    // What the list shows in a column of the current row.
    static QString shown(TKIntencji& list, const char* field)
    {
        // Reads displayText() and not the stored value, so the tests compare what a user sees,
        // with separators, decimals and Polish weekday names. It looks at the dataset's current
        // row, so a caller interested in another row calls moveTo() first.
        Dataset* d = list.DataSet();
        return d->displayText(d->currentRow(), d->fieldIndex(QString::fromLatin1(field)));
    }
};

// A new intention is entered today and said today at 00:00, numbered after this year's
// last, planned for the first active priest (none when no priest is active: an empty
// key, not 0) and with no celebrant.
TEST_F(IntentionsTest, ANewIntentionTakesItsDefaults)
{
    struct Case {
        const char* name;
        std::function<QVariant()> priests;  // adds the priests, returns the one expected
    };
    const Case cases[] = {
        {"the first active priest by order",
         [] {
             // The inactive priest has the lowest order and is inserted first, and the one with
             // order 20 is inserted before the one with order 10. Neither the order alone, nor the
             // smallest key, nor the last active row by order would give the right answer by
             // accident.
             addPriest(QStringLiteral("ks. Nieaktywny"), 1, false);
             addPriest(QStringLiteral("ks. Drugi"), 20);
             return QVariant(addPriest(QStringLiteral("ks. Pierwszy"), 10));
         }},
        {"no active priest", [] {
             addPriest(QStringLiteral("ks. Emeryt"), 10, false);
             return QVariant();
         }},
    };
    // The year comes from the clock because the defaults under test do too. Numbers 1 and 2 are
    // taken in this same year, which makes 3 the number expected of the new record.
    const int year = QDate::currentDate().year();
    const int person = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    addIntention(year, 1, QDateTime(QDate(year, 1, 1), QTime(7, 0)), person);
    addIntention(year, 2, QDateTime(QDate(year, 1, 1), QTime(9, 0)), person);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The priests of the case before have to go, or its active priest would be proposed in the
        // case that expects nobody. The two intentions stay, so both cases expect the number 3.
        connection().execute(QStringLiteral("DELETE FROM kaplani_parafii"));
        const QVariant planned = c.priests();
        TdmfKIntencji module;
        Dataset& q = *module.qryIntencje;
        q.open();
        q.append();
        // The key is already there after append(), before anything is saved.
        EXPECT_GT(q.intValue(QStringLiteral("INT_ID")), 0);
        EXPECT_EQ(q.value(QStringLiteral("INT_DT")).toDate(), QDate::currentDate());
        EXPECT_EQ(q.intValue(QStringLiteral("INT_ROK")), year);
        EXPECT_EQ(q.intValue(QStringLiteral("INT_LP")), 3);
        EXPECT_EQ(q.value(QStringLiteral("INT_DT_ODPRAWIENIA")).toDateTime(),
                  QDateTime(QDate::currentDate(), QTime(0, 0)));
        EXPECT_EQ(q.value(QStringLiteral("INT_ODPR_PLAN_KAP_ID")), planned);
        EXPECT_TRUE(q.isNull(QStringLiteral("INT_ODPR_FAKT_KAP_ID")));
        EXPECT_TRUE(q.isNull(QStringLiteral("INT_ODPR_GOSCINNIE")));
        // Nothing was posted, so the appended record is dropped here. Were it saved, the next case
        // would be numbered 4 and not 3.
        q.cancel();
    }
}

// Of the two celebrants at most one is set: each given drops the other, each emptied
// leaves the other; "Odprawił" shows whichever is set.
TEST_F(IntentionsTest, OneCelebrantAtATime)
{
    const int priest = addPriest(QStringLiteral("ks. Jan Wikary"), 10);
    const int person = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    struct Case {
        const char* name;
        // An empty QVariant means that the celebrant is not set. The Before pair is put in the
        // row, given goes into the named field, and the After pair is what the open record must
        // then hold.
        QVariant parishBefore, visitorBefore;
        const char* field;
        QVariant given;
        QVariant parishAfter, visitorAfter;
    };
    const QVariant visitor = QStringLiteral("o. Paweł z Tyńca");
    // The first two rows give a celebrant while the other is set, and the other must be emptied.
    // The last two write an empty value next to a celebrant that is set: a rule that cleared the
    // other field on every write, and not just when a value is given, would pass the first two and
    // fail these.
    const Case cases[] = {
        {"a parish priest drops the visitor", {}, visitor, "INT_ODPR_FAKT_KAP_ID", priest, priest, {}},
        {"a visitor drops the parish priest", priest, {}, "INT_ODPR_GOSCINNIE", visitor, {}, visitor},
        {"emptying the parish priest keeps the visitor", {}, visitor, "INT_ODPR_FAKT_KAP_ID", {}, {}, visitor},
        {"emptying the visitor keeps the parish priest", priest, {}, "INT_ODPR_GOSCINNIE", {}, priest, {}},
    };
    const int id = addIntention(2020, 1, QDateTime(QDate(2020, 3, 1), QTime(8, 0)), person);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting state goes straight into the table, where the module's rule does not
        // interfere. Both columns are written, so nothing of the case before survives in the one
        // row the cases share.
        connection().execute(QStringLiteral("UPDATE intencje SET int_odpr_fakt_kap_id = :f, int_odpr_goscinnie = :g "
                                            "WHERE int_id = :id"),
                             {{QStringLiteral("f"), c.parishBefore},
                              {QStringLiteral("g"), c.visitorBefore},
                              {QStringLiteral("id"), id}});
        TdmfKIntencji module;
        Dataset& q = *module.qryIntencje;
        q.open();
        q.edit();
        q.setValue(QString::fromLatin1(c.field), c.given);
        // Compared before post(): the other celebrant has to disappear as soon as the field is
        // set, so that a form open on the record shows it at once, and not just when the record is
        // saved.
        EXPECT_EQ(q.value(QStringLiteral("INT_ODPR_FAKT_KAP_ID")), c.parishAfter);
        EXPECT_EQ(q.value(QStringLiteral("INT_ODPR_GOSCINNIE")), c.visitorAfter);
        ASSERT_TRUE(q.post());
        q.refresh();
        // A parish priest is stored as a key and shown by his name, a visitor is stored as the
        // text itself. The expected name is therefore looked up by hand for the one and taken as
        // it is for the other. It is read after post() and refresh(), from the stored row.
        const QString expected = c.parishAfter.isNull() ? c.visitorAfter.toString() : QStringLiteral("ks. Jan Wikary");
        EXPECT_EQ(q.text(QStringLiteral("CLC_ODPRAWIL")), expected);
    }
}

// The list's calculated columns: the weekday and hour of the Mass, the orderer surname
// first, whoever said the Mass, the offering with a thousands separator and two decimals.
TEST_F(IntentionsTest, TheListShowsTheMassDayHourOrdererAndOffering)
{
    const int priest = addPriest(QStringLiteral("ks. Adam Proboszcz"), 10);
    const int person = addPerson(QStringLiteral("Kowalska"), QStringLiteral("Maria"), QStringLiteral("Anna"));
    // The three rows divide the cases among them: the first has a parish priest and an offering,
    // the second a visitor and no offering, the third neither priest nor visitor.
    addIntention(2009, 1, QDateTime(QDate(2009, 12, 9), QTime(18, 30)), person, 1234.5, priest);
    addIntention(2009, 2, QDateTime(QDate(2009, 12, 13), QTime(7, 0)), person, QVariant(),
                 QVariant(), QStringLiteral("o. Gość"));
    // Zero is an offering that was entered, unlike the null of the row before: this one must show
    // "0,00" and the other an empty cell.
    addIntention(2009, 3, QDateTime(QDate(2009, 12, 14), QTime(7, 0)), person, 0.0);
    auto list = openList<TKIntencji>();
    struct Case {
        const char* name;
        int row;
        const char* field;
        QString shown;
    };
    // The row is the position in the opened list, which is ordered by year and number, so row 0 is
    // intention 1 of 2009. 9 December 2009 was a Wednesday and 13 December a Sunday.
    const Case cases[] = {
        {"the date", 0, "INT_DT_ODPRAWIENIA", QStringLiteral("2009-12-09")},
        {"the hour", 0, "CLC_DATA_ODPR_T", QStringLiteral("18:30")},
        {"the weekday", 0, "CLC_DATA_ODPR_D", QStringLiteral("środa")},
        {"the orderer", 0, "CLC_ZAMAWIAJACY", QStringLiteral("Kowalska Maria Anna")},
        {"a parish celebrant", 0, "CLC_ODPRAWIL", QStringLiteral("ks. Adam Proboszcz")},
        {"the offering", 0, "INT_OFIARA", QStringLiteral("1") + kNbsp + QStringLiteral("234,50")},
        {"a Sunday", 1, "CLC_DATA_ODPR_D", QStringLiteral("niedziela")},
        {"a visiting celebrant", 1, "CLC_ODPRAWIL", QStringLiteral("o. Gość")},
        {"no offering", 1, "INT_OFIARA", QString()},
        {"no celebrant", 2, "CLC_ODPRAWIL", QString()},
        {"a zero offering", 2, "INT_OFIARA", QStringLiteral("0,00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // shown() reads the current row, so the dataset has to stand on the case's row first.
        list->DataSet()->moveTo(c.row);
        EXPECT_EQ(shown(*list, c.field), c.shown);
    }
}

// A title click on "Zamówił" orders by surname and first names; on "Czas nab."
// by the Mass's day and hour.
TEST_F(IntentionsTest, TitleClicksOrderByOrdererAndMass)
{
    const int z = addPerson(QStringLiteral("Zięba"), QStringLiteral("Adam"));
    const int a1 = addPerson(QStringLiteral("Adamska"), QStringLiteral("Zofia"));
    const int a2 = addPerson(QStringLiteral("Adamska"), QStringLiteral("Anna"));
    // The rows are chosen so that half a sort key is not enough. By the hour alone the order would
    // be 1,3,2, and by the day alone 2 and 3 would be tied. By surname alone the two Adamskas
    // would be tied as well.
    addIntention(2010, 1, QDateTime(QDate(2010, 5, 2), QTime(7, 0)), z);
    addIntention(2010, 2, QDateTime(QDate(2010, 5, 1), QTime(18, 0)), a1);
    addIntention(2010, 3, QDateTime(QDate(2010, 5, 1), QTime(8, 0)), a2);
    auto list = openList<TKIntencji>();
    Dataset* d = list->DataSet();
    // The numbers of the rows in the dataset's present order, joined into one text so that a wrong
    // order is readable in the failure message.
    auto numbers = [d] {
        QStringList out;
        for (int r = 0; r < d->rowCount(); ++r)
            out << d->valueAt(r, d->fieldIndex(QStringLiteral("INT_LP"))).toString();
        return out.join(u',');
    };
    EXPECT_EQ(numbers(), QStringLiteral("1,2,3"));
    struct Click {
        int column;
        const char* order;
    };
    // Column 5 is the orderer: Adamska Anna (3), Adamska Zofia (2), Zięba (1). Column 3 is the
    // Mass: 1 May 8:00 (3), 1 May 18:00 (2), 2 May 7:00 (1). The second click on column 3 turns
    // its order round. The clicks build on one another, so their sequence matters.
    const Click clicks[] = {{5, "3,2,1"}, {3, "3,2,1"}, {3, "1,2,3"}};
    QHeaderView* header = list->grdMain->horizontalHeader();
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.column);
        // Mouse events of a header are handled by its viewport, and the position is in the
        // viewport's coordinates: five pixels into the section and half way down.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c.column) + 5, header->height() / 2));
        EXPECT_EQ(numbers(), QString::fromLatin1(c.order));
    }
}

// A long book shows its first rows in the register's order while the rest arrive (here ten
// rows a slice); a title click meanwhile reads the rest first and sorts all of them, and the
// celebrant's name comes from the priests' table.
TEST_F(IntentionsTest, TheListShowsItsFirstRowsInOrderAndATitleClickSortsThemAll)
{
    // The three hundred rows below are spread by remainders. An odd number goes to 2010 and an
    // even one to 2011, so 2010 holds 1, 3 ... 299 and 2011 holds 2, 4 ... 300. A number divisible
    // by three is ordered by Adamska, which makes 100 of them, and the other 200 by Zięba.
    const int priest = addPriest(QStringLiteral("ks. Jan Nowak"), 10);
    const int a = addPerson(QStringLiteral("Adamska"), QStringLiteral("Anna"));
    const int z = addPerson(QStringLiteral("Zięba"), QStringLiteral("Adam"));
    // Entered out of order: the book's order is the year and number.
    for (int n = 300; n >= 1; --n)
        addIntention(2011 - n % 2, n, QDateTime(QDate(2011, 1, 1).addDays(n), QTime(7, 0)), n % 3 ? z : a, {}, priest);
    // The limit belongs to the class and not to one list, so it has to be set before the list
    // opens its dataset, and it is set to 0 again at the end of the test so that lists opened by
    // later tests of the same run do not read in slices of ten.
    Dataset::SetSliceRowLimit(10);
    auto list = openList<TKIntencji>();
    Dataset* d = list->DataSet();
    // Collects the shown text of the rows that have arrived so far; called again after the title
    // click it covers the whole book.
    const auto column = [d](const char* field) {
        QStringList out;
        for (int r = 0; r < d->rowCount(); ++r)
            out << d->displayText(r, d->fieldIndex(QString::fromLatin1(field)));
        return out;
    };
    // What arrived so far is the beginning of the book: the odd numbers, of 2010, in order.
    ASSERT_GE(d->rowCount(), 10);
    const QStringList first = column("INT_LP");
    // Row r of the year 2010 shows the number 2r + 1: row 0 is 1 and row 149 is 299. From row 150
    // on the even numbers of 2011 begin and the formula no longer holds, hence the cap, since how
    // many rows have arrived by now is not fixed.
    for (int r = 0; r < std::min<int>(first.size(), 150); ++r)
        ASSERT_EQ(first[r], QString::number(2 * r + 1)) << r;
    EXPECT_EQ(shown(*list, "CLC_ODPRAWIL"), QStringLiteral("ks. Jan Nowak"));

    QHeaderView* header = list->grdMain->horizontalHeader();
    // The column is found by its field and not by a fixed position. A field missing from the grid
    // gives a negative number, which the next line stops before it is used as a section.
    const int orderer = list->grdMain->gridModel()->columnOfField(QStringLiteral("CLC_ZAMAWIAJACY"));
    ASSERT_GE(orderer, 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(orderer) + 5, header->height() / 2));
    // Checked straight after the click, with no turn of the event loop between: the click itself
    // has to read the remaining rows before it sorts, or the sorted part and rows still arriving
    // would be mixed.
    EXPECT_FALSE(d->isReading());
    ASSERT_EQ(d->rowCount(), 300);
    const QStringList orderers = column("CLC_ZAMAWIAJACY");
    // 300 / 3 = 100 rows must carry the same orderer as the first one. A sort over a part of the
    // book would give fewer, and a slice read twice would give more.
    EXPECT_EQ(orderers.count(orderers.front()), 100);  // every third intention is Anna Adamska's
    EXPECT_TRUE(orderers.front().startsWith(QStringLiteral("Adamska")));
    EXPECT_TRUE(orderers.back().startsWith(QStringLiteral("Zięba")));
    // Gives a slice that might still be waiting in the event queue the chance to run. The counts
    // after it must stay at 300 in the dataset and in the grid's model, so no row is added again
    // behind the sorted ones.
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    EXPECT_EQ(d->rowCount(), 300);
    EXPECT_EQ(list->grdMain->model()->rowCount(), 300);
    Dataset::SetSliceRowLimit(0);
}

// Every day and hour field of the entry window shows its longest text whole at the
// window's font ("00:00" was cut to "0:00").
TEST_F(IntentionsTest, TheEntryWindowsDateAndTimeFieldsShowTheirWholeText)
{
    auto list = openList<TKIntencji>();
    // Handlers given to then() are run in turn, one for each modal window that opens while an
    // action is triggered, and the window's outcome is what the handler returns. pending() counts
    // the handlers still waiting, so the check for 0 after the trigger catches a window that did
    // not open.
    ModalScript script;
    script.then([&](QDialog& dialog) {
        // The window has to be on screen for the measuring below: isVisible() of a calendar button
        // is false as long as its window is hidden, and the button's width would then not be taken
        // off.
        ModalScript::show(dialog);
        // At the smallest size the window lets itself be made.
        dialog.resize(dialog.minimumSizeHint());
        // The layout follows the new size when its events are handled; without this turn the old
        // geometry would be measured.
        QApplication::processEvents();
        test::SaveScreenshot(dialog, QStringLiteral("wpis_intencji"));
        // The date and time edits are line edits, so they are gathered as such and sorted out by
        // the two casts. Other line edits of the window are passed over.
        const auto fields = dialog.findChildren<QLineEdit*>();
        int measured = 0;
        for (QLineEdit* field : fields) {
            const bool time = qobject_cast<DbTimeEdit*>(field);
            if (!time && !qobject_cast<DbDateEdit*>(field))
                continue;
            ++measured;
            const QString longest = time ? QStringLiteral("00:00") : QStringLiteral("0000-00-00");
            field->setText(longest);
            field->setCursorPosition(0);
            QStyleOptionFrame frame;
            frame.initFrom(field);
            // initFrom() fills in the general part of the option and leaves the line width alone.
            // It is set by hand, to 0 for a field without a frame, because the style takes the
            // frame off the contents rectangle according to it.
            frame.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field) : 0;
            QRect text = field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field)
                             .marginsRemoved(field->textMargins());
            // The button lies inside the field and covers part of the text area, so the area ends
            // one pixel before it. With a button starting at x = 80 the text may reach 79 at most.
            for (const QToolButton* button : field->findChildren<QToolButton*>())  // the calendar's
                if (button->isVisible())
                    text.setRight(std::min(text.right(), button->geometry().left() - 1));
            // The line edit keeps two pixels each side of its text and one for the cursor.
            EXPECT_GE(text.width() - 4 - 1, field->fontMetrics().horizontalAdvance(longest))
                << field->objectName().toStdString() << " " << field->width();
        }
        // Guards against a loop that measured nothing: with no date or time field recognised, the
        // test would otherwise pass without a single comparison.
        EXPECT_GE(measured, 3);
        return int(QDialog::Rejected);
    });
    list->actDodaj->trigger();
    EXPECT_EQ(script.pending(), 0);
}

// The entry window as a user fills it: the Mass's day and hour typed apart keep each
// other, the offering typed in the Polish form, the orderer chosen; the list then shows
// the saved intention as its current row.
TEST_F(IntentionsTest, TheEntryWindowSavesWhatTheUserGave)
{
    addPriest(QStringLiteral("ks. Adam Proboszcz"), 10);
    const int person = addPerson(QStringLiteral("Wójcik"), QStringLiteral("Ewa"));
    // The answer the person picker will give when the entry window asks for the orderer. It has to
    // be in place before the pick button is clicked in the script.
    chosenPerson() = personRecord(person);
    auto list = openList<TKIntencji>();
    ModalScript script;
    QString dayAfterHour, hourAfterDay, ordererShown, offeringShown;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        TKIntencjiPoz& entry = entryOf(dialog);
        auto* day = entry.Field<DbDateEdit>("edtDataOdpr");
        auto* hour = entry.Field<DbTimeEdit>("edtCzasOdpr");
        auto* text = entry.Field<DbMemo>("edtTresc");
        auto* offering = entry.Field<DbNumEdit>("edtOfiara");
        hour->setFocus();
        // Selects the proposed hour so that the typed text replaces it and is not added to it. The
        // day field gets the same treatment below.
        QTest::keyClick(hour, Qt::Key_A, Qt::ControlModifier);
        typeText(hour, QStringLiteral("18:00"));
        day->setFocus();
        // Read after the focus has left the hour and before the day is touched, so it shows
        // whether the typed hour survives being committed.
        dayAfterHour = hour->text();
        QTest::keyClick(day, Qt::Key_A, Qt::ControlModifier);
        typeText(day, QStringLiteral("2009-12-13"));
        text->setFocus();
        // The two edits share one stored moment, INT_DT_ODPRAWIENIA. A new day must therefore keep
        // the 18:00 typed before it, and not put the Mass back to 00:00.
        hourAfterDay = hour->text() + QLatin1Char(' ') + day->text();
        typeText(text, QStringLiteral("Za śp. Józefa i Mariannę"));
        offering->setFocus();
        // Typed with an ordinary space and a decimal comma. Once the focus leaves, the field shows
        // the no-break space form, and the stored number is 1234.5.
        typeText(offering, QStringLiteral("1 234,50"));
        text->setFocus();
        offeringShown = offering->text();
        // The pick button asks the person picker, which answers with chosenPerson(). The entry
        // window then shows the first name first, "Ewa Wójcik", while the list shows the surname
        // first, "Wójcik Ewa"; both forms are checked.
        entry.Field<TRecordLink>("btnZamawiajacy")->btnPick->click();
        ordererShown = entry.Field<DbLineEdit>("edtZamawiajacy")->text();
        entry.btnZapisz->click();
        return dialog.result();
    });
    list->actDodaj->trigger();
    EXPECT_EQ(script.pending(), 0);
    // The streamed part runs only when the check fails, so last() is not asked of a presenter that
    // holds no message.
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    EXPECT_EQ(dayAfterHour, QStringLiteral("18:00"));
    EXPECT_EQ(hourAfterDay, QStringLiteral("18:00 2009-12-13"));
    EXPECT_EQ(offeringShown, QStringLiteral("1") + kNbsp + QStringLiteral("234,50"));
    EXPECT_EQ(ordererShown, QStringLiteral("Ewa Wójcik"));
    Dataset* d = list->DataSet();
    // The key is taken from the list's current row, so the queries below also prove that the list
    // moved to the saved intention: on another row they would find other values.
    const int id = d->intValue(QStringLiteral("INT_ID"));
    const QVariantMap key{{QStringLiteral("id"), id}};
    EXPECT_EQ(value(QStringLiteral("SELECT int_dt_odprawienia FROM intencje WHERE int_id = :id"), key).toDateTime(),
              QDateTime(QDate(2009, 12, 13), QTime(18, 0)));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT int_ofiara FROM intencje WHERE int_id = :id"), key).toDouble(), 1234.5);
    EXPECT_EQ(value(QStringLiteral("SELECT int_zam_o_id FROM intencje WHERE int_id = :id"), key).toInt(), person);
    EXPECT_EQ(shown(*list, "CLC_DATA_ODPR_D"), QStringLiteral("niedziela"));
    EXPECT_EQ(shown(*list, "CLC_ZAMAWIAJACY"), QStringLiteral("Wójcik Ewa"));
}

// Saving without the text, the orderer or the Mass's day names the missing field and
// keeps the window open with what was typed; an offering that is not a number is refused
// at the field and nothing is lost.
TEST_F(IntentionsTest, ASaveWithoutARequiredFieldKeepsTheWindowOpen)
{
    const int person = addPerson(QStringLiteral("Wójcik"), QStringLiteral("Ewa"));
    struct Case {
        const char* name;
        // The flags say what the script fills in, except emptyDay, which says what it removes: a
        // new intention already has today as its Mass day, so the day can be missing only when it
        // is emptied.
        bool text, orderer, emptyDay;
        QString message;
        bool passedToNobody = false;
    };
    const Case cases[] = {
        {"no text", false, true, false, QStringLiteral("Pole „Treść intencji” musi być wypełnione.")},
        {"no orderer", true, false, false, QStringLiteral("Pole „Zamówił” musi być wypełnione.")},
        {"no Mass day", true, true, true, QStringLiteral("Pole „Data i czas nabożeństa” musi być wypełnione.")},
        {"passed on, but to nobody", true, true, false,
         QStringLiteral("Pole „Przekazana komu” musi być wypełnione."), true},
    };
    auto list = openList<TKIntencji>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages gather in the presenter, and each case expects exactly one of its own.
        presenter.clear();
        // An empty record is the picker's answer when no person was chosen, which leaves the
        // orderer empty although the button is clicked in every case.
        chosenPerson() = c.orderer ? personRecord(person) : QVariantMap();
        ModalScript script;
        bool stayedOpen = false;
        QString noteKept;
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            TKIntencjiPoz& entry = entryOf(dialog);
            if (c.text) {
                entry.Field<DbMemo>("edtTresc")->setFocus();
                typeText(entry.Field<DbMemo>("edtTresc"), QStringLiteral("O zdrowie"));
            }
            if (c.emptyDay) {
                entry.Field<DbDateEdit>("edtDataOdpr")->setFocus();
                // Ctrl+E empties the date edit.
                QTest::keyClick(entry.Field<DbDateEdit>("edtDataOdpr"), Qt::Key_E, Qt::ControlModifier);
            }
            // A date of passing on without the name of the one who received the intention makes it
            // half passed on. It is written to the dataset directly because this case is about the
            // check on saving and not about typing.
            if (c.passedToNobody)
                entry.DataSet()->setValue(QStringLiteral("INT_PRZEK_DT"), QDate(2026, 6, 1));
            entry.Field<DbMemo>("edtNotatka")->setFocus();
            // The note has no part in the check. It is there to show afterwards that a refused
            // save loses nothing of what was typed.
            typeText(entry.Field<DbMemo>("edtNotatka"), QStringLiteral("pilne"));
            entry.Field<TRecordLink>("btnZamawiajacy")->btnPick->click();
            entry.btnZapisz->click();
            // Whether the window stayed open and what it holds are read before the Cancel click
            // below, which closes it. Without that click the window would stay modal and the
            // trigger would not return.
            stayedOpen = dialog.isVisible();
            noteKept = entry.DataSet()->text(QStringLiteral("INT_NOTATKA"));
            entry.btnAnuluj->click();
            return dialog.result();
        });
        list->actDodaj->trigger();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(noteKept, QStringLiteral("pilne"));
        // The one message is the refusal. The Cancel click is covered by the count too: it adds no
        // message of its own.
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().text, c.message) << presenter.last().text.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM intencje")).toInt(), 0);
    }
}

// Two workstations start an intention of one year at once and take the same number: the
// second to save is told the intention already exists and keeps its record in edit.
TEST_F(IntentionsTest, ASecondWorkstationTakingTheSameNumberIsRefused)
{
    const int person = addPerson(QStringLiteral("Kamińska"), QStringLiteral("Maria"));
    addIntention(2012, 1, QDateTime(QDate(2012, 1, 1), QTime(8, 0)), person);
    // The other workstation is a second connection to the same database. It is declared before the
    // modules and so outlives them, because locals are destroyed in reverse order and the dataset
    // of one of them works through it.
    db::Connection other;
    other.open(database->params());
    TdmfKIntencji first;
    TdmfKIntencji second;
    second.qryIntencje->setConnection(&other);
    // Each dataset numbers its record on append() and again when the year is set: in 2012 the
    // number 1 is taken, so both get 2. Neither has posted yet, so neither can know of the other's
    // 2.
    for (TdmfKIntencji* m : {&first, &second}) {
        Dataset& q = *m->qryIntencje;
        q.open();
        q.append();
        q.setValue(QStringLiteral("INT_ROK"), 2012);
        q.setValue(QStringLiteral("INT_TRESC"), QStringLiteral("O zdrowie"));
        q.setValue(QStringLiteral("INT_ZAM_O_ID"), person);
    }
    ASSERT_EQ(first.qryIntencje->intValue(QStringLiteral("INT_LP")), 2);
    ASSERT_EQ(second.qryIntencje->intValue(QStringLiteral("INT_LP")), 2);
    // The module named second is the first to save and keeps the number. The post of the other
    // then meets the unique year and number in the table and is refused with a readable message in
    // place of the database's own.
    ASSERT_TRUE(second.qryIntencje->post());
    EXPECT_FALSE(first.qryIntencje->post());
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().title, QStringLiteral("Błąd zapisu do bazy danych"));
    EXPECT_EQ(presenter.last().text, QStringLiteral("Intencja o takim kluczu już istnieje."));
    EXPECT_TRUE(first.qryIntencje->isEditing());
    EXPECT_EQ(first.qryIntencje->text(QStringLiteral("INT_TRESC")), QStringLiteral("O zdrowie"));
    // The refused record is still in edit at this point and is dropped on purpose.
    first.qryIntencje->cancel();
}

// The entry window with OLVEX_SCREENSHOT_DIR set is saved there as a picture; the labels
// stand left of their fields in the rows of the form.
TEST_F(IntentionsTest, TheEntryWindowLaysOutItsRows)
{
    addPriest(QStringLiteral("ks. Adam Proboszcz"), 10);
    const int person = addPerson(QStringLiteral("Wójcik"), QStringLiteral("Ewa"));
    addIntention(2019, 1, QDateTime(QDate(2019, 5, 1), QTime(18, 0)), person, 50.0);
    auto list = openList<TKIntencji>();
    ModalScript script;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        QApplication::processEvents();
        // The rows from top to bottom, each given by the exact text of its label and the object
        // name of its control. A renamed label or control is reported as missing, and the order of
        // the entries is itself part of what is checked.
        const char* rows[][2] = {{"Rok:", "edtRok"},
                                 {"Data i czas nabożeństa:", "edtDataOdpr"},
                                 {"Treść intencji:", "edtTresc"},
                                 {"Zamówił:", "edtZamawiajacy"},
                                 {"Notatka:", "edtNotatka"}};
        // Height of the centre of the row above. It starts at -1 so that the first row passes
        // wherever it stands.
        int previous = -1;
        for (const auto& r : rows) {
            SCOPED_TRACE(r[0]);
            QWidget* control = dialog.findChild<QWidget*>(QString::fromLatin1(r[1]));
            QLabel* label = nullptr;
            // The labels have no names to look for, so they are found by their text. With two
            // labels of the same text, the last one found would be measured.
            for (QLabel* l : dialog.findChildren<QLabel*>())
                if (l->text() == QString::fromUtf8(r[0]))
                    label = l;
            if (!control || !label) {
                // ASSERT cannot be used in a lambda that returns an int, so the failure is
                // recorded and the row skipped before the null pointer is used.
                ADD_FAILURE() << "missing";
                continue;
            }
            // The controls can lie in nested parents, each with coordinates of its own, so the
            // centres are brought to the dialog's coordinates before they are compared.
            const QPoint c = control->mapTo(&dialog, control->rect().center());
            const QPoint l = label->mapTo(&dialog, label->rect().center());
            EXPECT_LT(l.x(), c.x());
            EXPECT_GT(c.y(), previous);
            previous = c.y();
        }
        auto* hour = dialog.findChild<QWidget*>(QStringLiteral("edtCzasOdpr"));
        auto* day = dialog.findChild<QWidget*>(QStringLiteral("edtDataOdpr"));
        // Day and hour share one row: their centres may differ by up to four pixels, and the hour
        // begins no further left than the day field's right edge.
        EXPECT_NEAR(hour->mapTo(&dialog, hour->rect().center()).y(), day->mapTo(&dialog, day->rect().center()).y(), 4);
        EXPECT_GT(hour->mapTo(&dialog, QPoint(0, 0)).x(), day->mapTo(&dialog, QPoint(day->width(), 0)).x() - 1);
        const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            dialog.grab().save(QDir(folder).filePath(QStringLiteral("TKIntencjiPoz.png")));
        return int(QDialog::Rejected);
    });
    // Opens the window on the existing intention, the list's current row, and not on a new one.
    list->actPopraw->trigger();
    EXPECT_EQ(script.pending(), 0);
    const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        list->grab().save(QDir(folder).filePath(QStringLiteral("TKIntencji.png")));
}

// ---- prints -------------------------------------------------------------------------------

// The week print's range: Sunday to Sunday around the chosen day, a Sunday starting its own
// week, across a month's and a year's end; with one day ticked, the day alone.
TEST(IntentionPrintRangeTest, SundayToSundayAroundTheChosenDay)
{
    struct Case {
        const char* name;
        QDate day;
        bool oneDay;
        QDate first, last;
    };
    // The range goes back to the Sunday on or before the day and ends seven days later, so it
    // covers eight days. Wednesday 9 December gives 6 to 13 December. The Sunday of 13 December
    // thus closes the range of Saturday 12 December and also opens its own, and is printed in
    // both.
    const Case cases[] = {
        {"a Wednesday", QDate(2009, 12, 9), false, QDate(2009, 12, 6), QDate(2009, 12, 13)},
        {"a Sunday starts its week", QDate(2009, 12, 13), false, QDate(2009, 12, 13), QDate(2009, 12, 20)},
        {"a Monday", QDate(2009, 12, 7), false, QDate(2009, 12, 6), QDate(2009, 12, 13)},
        {"a Saturday", QDate(2009, 12, 12), false, QDate(2009, 12, 6), QDate(2009, 12, 13)},
        {"across a month's end", QDate(2009, 11, 30), false, QDate(2009, 11, 29), QDate(2009, 12, 6)},
        {"across a year's end", QDate(2009, 12, 27), false, QDate(2009, 12, 27), QDate(2010, 1, 3)},
        {"one day", QDate(2009, 12, 9), true, QDate(2009, 12, 9), QDate(2009, 12, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [first, last] = WeekPrintRange(c.day, c.oneDay);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}

// The slips start with Monday to Sunday of this week, also when today is a Sunday.
TEST(IntentionPrintRangeTest, TheSlipsStartWithThisWeek)
{
    // A Monday, a Wednesday and the Sunday of one week. Here Sunday 13 December closes the week
    // that began on the 7th, unlike in WeekPrintRange(), where the same day opens a new one.
    for (const QDate today : {QDate(2009, 12, 7), QDate(2009, 12, 9), QDate(2009, 12, 13)}) {
        SCOPED_TRACE(today.toString(Qt::ISODate).toStdString());
        const auto [monday, sunday] = SlipsWeek(today);
        EXPECT_EQ(monday, QDate(2009, 12, 7));
        EXPECT_EQ(sunday, QDate(2009, 12, 13));
    }
}

// Adds what the print tests need: a print window made by its name, its output read back as text,
// and a small week of intentions with rows just outside both ends. Tests work on the text of the
// finished PDF, so they check the query, the layout and the formatting together.
class IntentionPrintsTest : public IntentionsTest {
protected:
    // Prints to PDF and reads it back; an empty text when there was nothing to print.
    PdfText print(TbcPrintDlg& window, const QString& name)
    {
        const QString file = QDir(database->folder()).filePath(name + QStringLiteral(".pdf"));
        // An older file of the same name must not be read back as the result of this export.
        QFile::remove(file);
        const TbcPrint::TExportResult result = window.ExportPdf(file);
        if (result != TbcPrint::TExportResult::Saved)
            return {};
        const QString keep = qEnvironmentVariable("OLVEX_REPORT_OUTPUT");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            // QFile::copy() does not overwrite, so an older copy in the kept folder has to be
            // removed first or it would stay there in place of the new one.
            QFile::remove(QDir(keep).filePath(name + QStringLiteral(".pdf")));
            QFile::copy(file, QDir(keep).filePath(name + QStringLiteral(".pdf")));
        }
        return ReadPdf(file);
    }
    template <typename T>
    static std::unique_ptr<T> window(const char* name)
    {
        TbcPrintDlg* made = CreatePrintForm(QString::fromLatin1(name));
        // The factory returns the base type, and the cast checks that the name leads to the
        // expected window. The caller owns what comes back: a window of the wrong type is deleted
        // here and a null pointer returned, which the tests stop at with ASSERT_NE. If the factory
        // returned null, the delete does nothing.
        auto* typed = dynamic_cast<T*>(made);
        EXPECT_NE(typed, nullptr) << name;
        if (!typed)
            delete made;
        return std::unique_ptr<T>(typed);
    }
    // Intentions around the week of 6-13 December 2009, entered out of order; the text of
    // each names its day and hour.
    void addWeek()
    {
        const int kowalska = addPerson(QStringLiteral("Kowalska"), QStringLiteral("Maria"), QStringLiteral("Anna"));
        const int nowak = addPerson(QStringLiteral("Nowak"), QStringLiteral("Jan"));
        const int priest = addPriest(QStringLiteral("ks. Adam Proboszcz"), 10);
        struct Row {
            QDateTime mass;
            int orderer;
            QVariant offering, parishPriest, visitor;
        };
        // Four of the six fall in the range of 6 to 13 December. The last two stand just outside
        // it, one minute before its first day and at the first minute after its last, so a range
        // compared by the wrong boundary shows up. The numbers follow this order, so number 1 is
        // the 18:00 Mass and number 2 the 7:00 Mass of the same day, and printing by number would
        // be noticed.
        const Row rows[] = {
            {QDateTime(QDate(2009, 12, 9), QTime(18, 0)), kowalska, 1234.5, priest, {}},
            {QDateTime(QDate(2009, 12, 9), QTime(7, 0)), nowak, 50.0, {}, QStringLiteral("o. Gość z Tyńca")},
            {QDateTime(QDate(2009, 12, 6), QTime(7, 0)), nowak, {}, {}, {}},
            {QDateTime(QDate(2009, 12, 13), QTime(18, 0)), kowalska, 20.0, {}, {}},
            {QDateTime(QDate(2009, 12, 14), QTime(0, 0)), nowak, {}, {}, {}},
            {QDateTime(QDate(2009, 12, 5), QTime(23, 59)), nowak, {}, {}, {}},
        };
        int n = 0;
        for (const Row& r : rows) {
            const int id = addIntention(2009, ++n, r.mass, r.orderer, r.offering, r.parishPriest, r.visitor);
            // The text made by addIntention() names the number. Here it is replaced by the moment
            // of the Mass, such as "Intencja 2009-12-09 18:00", which tells the tests directly
            // which rows were printed.
            connection().execute(QStringLiteral("UPDATE intencje SET int_tresc = :t WHERE int_id = :id"),
                                 {{QStringLiteral("t"), QStringLiteral("Intencja %1").arg(r.mass.toString(QStringLiteral("yyyy-MM-dd HH:mm")))},
                                  {QStringLiteral("id"), id}});
        }
    }
};

// Clicking a day in the week print's calendar shows its range in the two edits and every
// day of it, and nothing else, in bold; the one-day tick narrows it to the day and back.
TEST_F(IntentionPrintsTest, TheCalendarShowsTheChosenRange)
{
    auto w = window<TprtOdNdDoNd>("TprtOdNdDoNd");
    ASSERT_NE(w, nullptr);
    const auto [thisSunday, nextSunday] = WeekPrintRange(QDate::currentDate(), false);
    EXPECT_EQ(w->First(), thisSunday) << "the window opens on this week";
    EXPECT_EQ(w->Last(), nextSunday);
    // The days in bold, read from the calendar's own formats. The map is sorted by date, so the
    // first and last entries are the earliest and the latest bold day.
    auto bold = [&w] {
        QList<QDate> days;
        const QMap<QDate, QTextCharFormat> formats = w->calData->dateTextFormat();
        for (auto it = formats.begin(); it != formats.end(); ++it)
            if (it.value().fontWeight() == QFont::Bold)
                days << it.key();
        return days;
    };
    struct Case {
        const char* name;
        QDate day;
        bool oneDay;
        QString first, last;
        int boldDays;
    };
    // The cases run one after another on one window. The last keeps the day of the one before and
    // clears the tick: setting a date that is already selected makes the calendar signal nothing,
    // so there the range has to follow from the tick alone. A week is eight bold days because both
    // Sundays belong to it.
    const Case cases[] = {
        {"across a month's end", QDate(2009, 12, 2), false, QStringLiteral("29 listopada 2009"),
         QStringLiteral("6 grudnia 2009"), 8},
        {"one day", QDate(2009, 12, 9), true, QStringLiteral("9 grudnia 2009"), QStringLiteral("9 grudnia 2009"), 1},
        {"the tick cleared", QDate(2009, 12, 9), false, QStringLiteral("6 grudnia 2009"),
         QStringLiteral("13 grudnia 2009"), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clicked only when the state differs, since a click turns the tick over.
        if (w->chkJedenDzien->isChecked() != c.oneDay)
            w->chkJedenDzien->click();
        w->calData->setSelectedDate(c.day);
        EXPECT_EQ(w->edtData0->text(), c.first);
        EXPECT_EQ(w->edtData1->text(), c.last);
        const QList<QDate> days = bold();
        // The number of bold days together with the first and last one settles the range, and it
        // also shows that the days of the previous choice went back to plain.
        ASSERT_EQ(days.size(), c.boldDays);
        EXPECT_EQ(days.first(), w->First());
        EXPECT_EQ(days.last(), w->Last());
    }
    const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        w->show();
        (void)QTest::qWaitForWindowExposed(w.get());
        w->grab().save(QDir(folder).filePath(QStringLiteral("TprtOdNdDoNd.png")));
    }
}

// The week's intentions under one heading a day, in hour order: 18:00 on the last Sunday
// printed, 00:00 of the Monday after and the Saturday before left out; the count at the end.
TEST_F(IntentionPrintsTest, TheWeekPrintsEachDayUnderItsHeading)
{
    addWeek();
    auto w = window<TprtOdNdDoNd>("TprtOdNdDoNd");
    ASSERT_NE(w, nullptr);
    w->calData->setSelectedDate(QDate(2009, 12, 9));
    const PdfText pdf = print(*w, QStringLiteral("tydzien"));
    ASSERT_EQ(pdf.pageCount(), 1) << pdf.error.toStdString();
    const QString text = pdf.all();
    QString missing;
    // The title writes the day without a leading zero, "6 grudnia 2009", the day headings with
    // one, "06 grudnia 2009". InOrder() wants each text after the one before it, which is how the
    // 7:00 Mass is shown to come before the 18:00 one; the first text not found comes back in
    // missing.
    EXPECT_TRUE(InOrder(text, {QStringLiteral("Parafia rzymskokatolicka"), QStringLiteral("Intecje mszalne"),
                               QStringLiteral("w okresie od 6 grudnia 2009 do 13 grudnia 2009"),
                               QStringLiteral("niedziela"), QStringLiteral("06 grudnia 2009"), QStringLiteral("07:00"),
                               QStringLiteral("Intencja 2009-12-06 07:00"), QStringLiteral("Zamówił:"),
                               QStringLiteral("Jan Nowak"), QStringLiteral("środa"), QStringLiteral("09 grudnia 2009"),
                               QStringLiteral("Intencja 2009-12-09 07:00"), QStringLiteral("Jan Nowak"),
                               QStringLiteral("Intencja 2009-12-09 18:00"), QStringLiteral("Maria Anna Kowalska"),
                               QStringLiteral("13 grudnia 2009"), QStringLiteral("Intencja 2009-12-13 18:00"),
                               QStringLiteral("Razem intencji: 4"), QStringLiteral("Strona 1 z 1")},
                        &missing))
        << missing.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("09 grudnia 2009")), 1) << "one heading for the two of Wednesday";
    EXPECT_FALSE(text.contains(QStringLiteral("2009-12-14"))) << "the Monday after";
    EXPECT_FALSE(text.contains(QStringLiteral("2009-12-05"))) << "the Saturday before";

    // A range with no Mass: the no-data message, no file.
    presenter.clear();
    // 3 February 2010 gives the range from 31 January to 7 February, in which addWeek() has
    // nothing.
    w->calData->setSelectedDate(QDate(2010, 2, 3));
    // ExportPdf() is called directly because print() turns an unsaved result into an empty text,
    // and here the reason, NoData, is the point.
    EXPECT_EQ(w->ExportPdf(QDir(database->folder()).filePath(QStringLiteral("pusty.pdf"))),
              TbcPrint::TExportResult::NoData);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Nie znaleziono danych dla zadanych parametrów wydruku."));
}

// By its name, as olvex --print TprtOdNdDoNd --dzien 2009-12-09 [--jeden-dzien tak] makes it:
// the day handed over chooses the week or the day alone; another answer than tak or nie is
// refused in Polish.
TEST_F(IntentionPrintsTest, TheWeekPrintTakesItsDayByName)
{
    addWeek();
    struct Case {
        const char* name;
        const char* oneDay;  // null: not given
        QString range;
        QStringList printed, absent;
    };
    // The answer is not given at all, given in lower case and given in capitals, so the default
    // and the disregard for case are covered too. The single day must leave out the two Sundays
    // that the week prints.
    const Case cases[] = {
        {"the week around the day", nullptr, QStringLiteral("w okresie od 6 grudnia 2009 do 13 grudnia 2009"),
         {QStringLiteral("Intencja 2009-12-06 07:00"), QStringLiteral("Intencja 2009-12-13 18:00")}, {}},
        {"the day alone", "tak", QStringLiteral("9 grudnia 2009"),
         {QStringLiteral("Intencja 2009-12-09 07:00"), QStringLiteral("Intencja 2009-12-09 18:00")},
         {QStringLiteral("Intencja 2009-12-06 07:00"), QStringLiteral("Intencja 2009-12-13 18:00")}},
        {"the week asked for in so many words", "NIE", QStringLiteral("w okresie od 6 grudnia 2009 do 13 grudnia 2009"),
         {QStringLiteral("Intencja 2009-12-06 07:00")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held by the base type on purpose: a caller that knows just the name has no more than
        // this interface, with ParamStyle() telling it that a day is to be handed over.
        const std::unique_ptr<TbcPrintDlg> byName(CreatePrintForm(QStringLiteral("TprtOdNdDoNd")));
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName->ParamStyle(), TPrintParams::Day);
        byName->SetDay(QDate(2009, 12, 9));
        if (c.oneDay) {
            EXPECT_TRUE(byName->SetOption(QStringLiteral("jeden-dzien"), QLatin1String(c.oneDay)));
        }
        const PdfText pdf = print(*byName, QStringLiteral("tydzien_z_wiersza_polecen"));
        ASSERT_EQ(pdf.pageCount(), 1) << pdf.error.toStdString();
        const QString text = pdf.all();
        EXPECT_TRUE(text.contains(c.range)) << text.toStdString();
        for (const QString& t : c.printed)
            EXPECT_TRUE(text.contains(t)) << t.toStdString();
        for (const QString& t : c.absent)
            EXPECT_FALSE(text.contains(t)) << t.toStdString();
    }
    const std::unique_ptr<TbcPrintDlg> byName(CreatePrintForm(QStringLiteral("TprtOdNdDoNd")));
    // Filled by SetOption() when it returns false. An option the window does not have, such as
    // "cel", is refused the same way as a wrong answer to one it has.
    QString refusal;
    EXPECT_FALSE(byName->SetOption(QStringLiteral("jeden-dzien"), QStringLiteral("może"), &refusal));
    EXPECT_EQ(refusal, QStringLiteral("--jeden-dzien: niepoprawna wartość \"może\" (tak albo nie)"));
    EXPECT_FALSE(byName->SetOption(QStringLiteral("cel"), QStringLiteral("x"), &refusal)) << "takes no purpose";
}

// A day with more intentions than a page holds still prints whole, running on over pages
// after its heading.
TEST_F(IntentionPrintsTest, ADayTallerThanAPageRunsOn)
{
    const int person = addPerson(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    // One Mass earlier in the week, so the long day does not begin at the very top of the page.
    addIntention(2009, 1, QDateTime(QDate(2009, 12, 6), QTime(7, 0)), person);
    // One Mass a minute from 6:00 to 6:39, numbered 2 to 41. Their order by time equals that of
    // their numbers, so the texts "(intencja 2/2009)" to "(intencja 41/2009)" must follow one
    // another across the page breaks.
    for (int i = 0; i < 40; ++i)
        addIntention(2009, 2 + i, QDateTime(QDate(2009, 12, 9), QTime(6, 0).addSecs(60 * i)), person);
    auto w = window<TprtOdNdDoNd>("TprtOdNdDoNd");
    ASSERT_NE(w, nullptr);
    w->calData->setSelectedDate(QDate(2009, 12, 9));
    const PdfText pdf = print(*w, QStringLiteral("dlugi_dzien"));
    ASSERT_GE(pdf.pageCount(), 2) << pdf.error.toStdString();
    QStringList order;
    for (int i = 0; i < 40; ++i)
        order << QStringLiteral("(intencja %1/2009)").arg(2 + i);
    QString missing;
    EXPECT_TRUE(InOrder(pdf.all(), order, &missing)) << missing.toStdString();
    // Pages count from 0. A day that does not fit must start on the first page below the Sunday,
    // and not be moved whole to a page of its own.
    EXPECT_EQ(pdf.pageOf(QStringLiteral("09 grudnia 2009")), 0) << "the day starts where it comes";
    EXPECT_TRUE(pdf.all().contains(QStringLiteral("Razem intencji: 41")));
}

// The full and the short list of a range: the day, hour, celebrant or weekday and orderer,
// the offering with its thousands, the text under each, the count at the end.
TEST_F(IntentionPrintsTest, TheTwoListsPrintTheRange)
{
    addWeek();
    struct Case {
        const char* window;
        QStringList inOrder;
    };
    // The offering of 1234.5 is looked for here as "234,50", without its thousands, because the
    // separator may come back from the PDF as either kind of space. The pattern further down
    // checks the whole amount.
    const Case cases[] = {
        {"TprtListaIntencji",
         {QStringLiteral("LISTA INTENCJI"), QStringLiteral("ZA OKRES OD 06.12.2009 DO 13.12.2009"), QStringLiteral("Lp."),
          QStringLiteral("Odprawiał"), QStringLiteral("Ofiara"), QStringLiteral("06.12.2009"),
          QStringLiteral("Intencja 2009-12-06 07:00"), QStringLiteral("Zamówił: Jan Nowak"), QStringLiteral("07:00"),
          QStringLiteral("o. Gość z Tyńca"), QStringLiteral("50,00"), QStringLiteral("18:00"),
          QStringLiteral("ks. Adam Proboszcz"), QStringLiteral("234,50"), QStringLiteral("Intencja 2009-12-09 18:00"),
          QStringLiteral("Zamówił: Maria Anna Kowalska"), QStringLiteral("13.12.2009"),
          QStringLiteral("Razem intencji: 4")}},
        {"TprtListaIntencjiSkr",
         {QStringLiteral("WYCIĄG Z KSIĘGI INTENCJI"), QStringLiteral("ZA OKRES OD 06.12.2009 DO 13.12.2009"),
          QStringLiteral("Dzień"), QStringLiteral("Zamówił"), QStringLiteral("niedziela"), QStringLiteral("Jan Nowak"),
          QStringLiteral("Intencja 2009-12-06 07:00"), QStringLiteral("środa"), QStringLiteral("07:00"),
          QStringLiteral("50,00"), QStringLiteral("środa"), QStringLiteral("18:00"),
          QStringLiteral("Maria Anna Kowalska"), QStringLiteral("234,50"), QStringLiteral("Razem intencji: 4")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Both windows are taken by their common base, since the range, the label and the export
        // are all the test uses of them.
        auto w = window<TbcPrintDlg>(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->lblData0->text(), QStringLiteral("Data nabożeństwa od:"));
        const QDate today = QDate::currentDate();
        // Read before SetDateRange() below replaces it: the window opens on the first day of the
        // current month.
        EXPECT_EQ(w->Data0(), QDate(today.year(), today.month(), 1)) << "this month";
        w->SetDateRange(QDate(2009, 12, 6), QDate(2009, 12, 13));
        const PdfText pdf = print(*w, QString::fromLatin1(c.window));
        ASSERT_EQ(pdf.pageCount(), 1) << pdf.error.toStdString();
        QString missing;
        EXPECT_TRUE(InOrder(pdf.all(), c.inOrder, &missing)) << missing.toStdString() << "\n" << pdf.all().toStdString();
        EXPECT_TRUE(pdf.all().contains(QRegularExpression(QStringLiteral("1[\\s\\x{00A0}]234,50"))));
        EXPECT_FALSE(pdf.all().contains(QStringLiteral("2009-12-14")));
    }
}

// The slips: day, hour and date of each Mass over its text, no heading, no footer.
TEST_F(IntentionPrintsTest, TheSlipsPrintEachIntention)
{
    addWeek();
    auto w = window<TbcPrintDlg>("TprtKarteczkiInfo");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Data0(), SlipsWeek(QDate::currentDate()).first);
    // The range begins on Monday here, so the Mass of Sunday 6 December, which the other prints of
    // the same data include, must be missing.
    w->SetDateRange(QDate(2009, 12, 7), QDate(2009, 12, 13));
    const PdfText pdf = print(*w, QStringLiteral("karteczki"));
    ASSERT_EQ(pdf.pageCount(), 1) << pdf.error.toStdString();
    QString missing;
    EXPECT_TRUE(InOrder(pdf.all(), {QStringLiteral("środa"), QStringLiteral("07:00"), QStringLiteral("09 grudnia 2009"),
                                    QStringLiteral("Intencja 2009-12-09 07:00"), QStringLiteral("środa"),
                                    QStringLiteral("18:00"), QStringLiteral("Intencja 2009-12-09 18:00"),
                                    QStringLiteral("niedziela"), QStringLiteral("13 grudnia 2009")},
                        &missing))
        << missing.toStdString() << "\n" << pdf.all().toStdString();
    EXPECT_FALSE(pdf.all().contains(QStringLiteral("Parafia")));
    EXPECT_FALSE(pdf.all().contains(QStringLiteral("Strona")));
    EXPECT_FALSE(pdf.all().contains(QStringLiteral("2009-12-06")));
}

}  // namespace olvex::test

namespace olvex::test {

// Series of Masses on the real register: planned against the bookings of the database,
// saved in one transaction as numbered intentions of the series, moved and cancelled as one.
class IntentionSeriesTest : public IntentionsTest {
protected:
    static int count(const QString& sql, const QVariantMap& params = {})
    {
        return value(sql, params).toInt();
    }
};

// Thirty Gregorian Masses from 20 May 2026 at 18:00: 25 May's 18:00 is booked, so that day
// takes its 7:00; while 2 June has both hours booked the window shows the conflict and
// nothing is saved; with 7:00 freed the series is saved as thirty intentions numbered
// after the year's last, across the month's change, each knowing its series and place.
TEST_F(IntentionSeriesTest, AGregorianSeriesIsPlannedAroundBookingsAndSavedAsOne)
{
    const int person = addPerson(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    // The bookings the plan has to work around. 25 May has its 18:00 taken and 7:00 left, 2 June
    // has both taken, and the 18:00 of 3 June is booked by an intention that the next statement
    // passes on to another priest, which makes the hour free again.
    addIntention(2026, 1, QDateTime(QDate(2026, 5, 25), QTime(18, 0)), person);
    addIntention(2026, 2, QDateTime(QDate(2026, 6, 2), QTime(18, 0)), person);
    const int early = addIntention(2026, 3, QDateTime(QDate(2026, 6, 2), QTime(7, 0)), person);
    addIntention(2026, 4, QDateTime(QDate(2026, 6, 3), QTime(18, 0)), person);
    connection().execute(QStringLiteral("UPDATE intencje SET int_przek_komu = 'ks. Jan z Tyńca' WHERE int_lp = 4"));
    // Kind and count are left at the request's defaults, which give the thirty days in a row
    // expected below.
    TSeriesRequest request;
    request.from = QDate(2026, 5, 20);
    request.hour = QTime(18, 0);
    // What the intentions of the series have in common: entry date, text, orderer and offering.
    // The check of the saved rows finds the same orderer, offering and date in all thirty.
    const QVariantMap values{{QStringLiteral("INT_DT"), QDate(2026, 5, 10)},
                             {QStringLiteral("INT_TRESC"), QStringLiteral("Za śp. Stanisława (gregorianka)")},
                             {QStringLiteral("INT_ZAM_O_ID"), person},
                             {QStringLiteral("INT_OFIARA"), 1500.0}};

    TSeriaIntencji window(request, values);
    // Row r of the plan is the day r days after 20 May: row 5 is 25 May, row 13 is 2 June and row
    // 14 is 3 June. Column 2 holds the hour and column 3 the remark that names the booking in the
    // way.
    EXPECT_EQ(window.grdPlan->rowCount(), 30);
    EXPECT_FALSE(window.btnZapisz->isEnabled()) << "2 June has no free hour";
    EXPECT_TRUE(window.lblStan->text().startsWith(QStringLiteral("Dni bez wolnej godziny: 1.")))
        << window.lblStan->text().toStdString();
    EXPECT_EQ(window.grdPlan->item(13, 3)->text(), QStringLiteral("brak wolnej godziny: Za śp. Jana (intencja 2/2026)"));
    EXPECT_EQ(window.grdPlan->item(14, 2)->text(), QStringLiteral("18:00")) << "a passed-on intention takes no Mass";
    presenter.clear();
    const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        window.grab().save(QDir(folder).filePath(QStringLiteral("TSeriaIntencji.png")));
        window.hide();
    }
    // A click on a disabled button does nothing, so the count stays at the four prepared
    // intentions.
    window.btnZapisz->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM intencje")), 4) << "nothing saved";
    // The saving function refuses a plan with a conflict by itself and does not depend on the
    // button having been disabled.
    EXPECT_THROW(SaveSeries(window.Request(), window.Plan(), values), std::invalid_argument);

    // The hour is freed behind the window's back, by SQL. The open plan knows nothing of it until
    // Replan() reads the bookings again.
    connection().execute(QStringLiteral("DELETE FROM intencje WHERE int_id = :id"), {{QStringLiteral("id"), early}});
    window.Replan();
    ASSERT_TRUE(window.btnZapisz->isEnabled()) << window.lblStan->text().toStdString();
    EXPECT_EQ(window.grdPlan->item(5, 2)->text(), QStringLiteral("07:00"));
    EXPECT_EQ(window.grdPlan->item(13, 2)->text(), QStringLiteral("07:00"));
    window.btnZapisz->click();
    ASSERT_EQ(window.result(), QDialog::Accepted) << (presenter.empty() ? "" : presenter.last().text.toStdString());
    const int series = window.Series().toInt();
    // Ordered by the place in the series, so row i must be the i-th day and carry the place i + 1.
    const auto rows = connection().selectRows(
        QStringLiteral("SELECT int_ser_nr, int_rok, int_lp, int_dt_odprawienia, int_ofiara, int_zam_o_id, int_dt "
                       "FROM intencje WHERE int_ser_id = :s ORDER BY int_ser_nr"),
        {{QStringLiteral("s"), series}});
    ASSERT_EQ(rows.size(), 30);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const QDate day = QDate(2026, 5, 20).addDays(i);
        // 25 May and 2 June moved to their free 7:00, the other days keep the hour asked for.
        const QTime hour = day == QDate(2026, 5, 25) || day == QDate(2026, 6, 2) ? QTime(7, 0) : QTime(18, 0);
        EXPECT_EQ(rows[i][0].toInt(), i + 1);
        EXPECT_EQ(rows[i][1].toInt(), 2026);
        // The numbers run from 5 to 34. The year's last is 4, and the 3 freed by the deletion
        // above is not filled in again.
        EXPECT_EQ(rows[i][2].toInt(), 5 + i) << "after the year's last";
        EXPECT_EQ(rows[i][3].toDateTime(), QDateTime(day, hour));
        EXPECT_DOUBLE_EQ(rows[i][4].toDouble(), 1500.0);
        EXPECT_EQ(rows[i][5].toInt(), person);
        EXPECT_EQ(rows[i][6].toDate(), QDate(2026, 5, 10));
    }
    EXPECT_EQ(StoredSeries(series).from, QDate(2026, 5, 20));
    EXPECT_EQ(StoredSeries(series).count, 30);
}

// A series the database refuses (here: an intention without its orderer, after the series'
// own row was written) leaves nothing behind, neither the series nor a part of it.
TEST_F(IntentionSeriesTest, ASeriesRefusedByTheDatabaseLeavesNothing)
{
    TSeriesRequest request;
    // 1 January 2026 is a Thursday, so the first Friday falls on the next day, and the ninth on 4
    // September.
    request.kind = TSeriesKind::FirstFriday;
    request.from = QDate(2026, 1, 1);
    request.count = 9;
    request.hour = QTime(18, 0);
    const auto plan = PlanRequest(request);
    // ASSERT, because plan[8] below would be read past the end of a shorter plan.
    ASSERT_EQ(plan.size(), 9u);
    EXPECT_EQ(plan[0].mass, QDateTime(QDate(2026, 1, 2), QTime(18, 0)));
    EXPECT_EQ(plan[8].mass, QDateTime(QDate(2026, 9, 4), QTime(18, 0)));
    const QVariantMap values{{QStringLiteral("INT_DT"), QDate(2026, 1, 1)},
                             {QStringLiteral("INT_TRESC"), QStringLiteral("O łaski")},
                             {QStringLiteral("INT_ZAM_O_ID"), QVariant()}};  // no orderer: refused
    // The plan itself is good, so the refusal comes from the table, after writing has begun. What
    // is checked is the empty tables afterwards and not the kind of exception.
    EXPECT_ANY_THROW(SaveSeries(request, plan, values));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM intencje")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM serie_intencji")), 0);
}

// From the entry window of a new intention "Seria…" plans a weekly series; saved, the entry
// window closes and the list stands on its first intention. Opened on one of them, the
// series moves to another first day as one, and is then cancelled as one (asked first).
TEST_F(IntentionSeriesTest, TheEntryWindowMakesMovesAndCancelsASeries)
{
    const int person = addPerson(QStringLiteral("Wójcik"), QStringLiteral("Ewa"));
    // Takes 18:00 on the third Monday of the series planned below, and is the one intention that
    // must survive when the series is cancelled.
    const int other = addIntention(2026, 1, QDateTime(QDate(2026, 6, 15), QTime(18, 0)), person);
    auto list = openList<TKIntencji>();
    ModalScript script;
    script.then([&](QDialog& dialog) {
        TKIntencjiPoz& entry = entryOf(dialog);
        Dataset* d = entry.DataSet();
        d->setValue(QStringLiteral("INT_DT_ODPRAWIENIA"), QDateTime(QDate(2026, 6, 1), QTime(18, 0)));
        d->setValue(QStringLiteral("INT_TRESC"), QStringLiteral("O zdrowie dla Ewy"));
        d->setValue(QStringLiteral("INT_ZAM_O_ID"), person);
        d->setValue(QStringLiteral("INT_OFIARA"), 50.0);
        // The series window opens inside this click, as a second modal window over the first. The
        // next handler therefore runs to its end before the click returns, and by then a saved
        // series has closed the entry window, so its own result is handed on.
        entry.btnSeria->click();
        return dialog.result();
    });
    script.then([&](QDialog& dialog) {
        auto* series = qobject_cast<TSeriaIntencji*>(&dialog);
        EXPECT_NE(series, nullptr) << dialog.objectName().toStdString();
        if (!series)
            return int(QDialog::Rejected);
        // The kind is found by its value and not by its position in the box.
        series->cbxRodzaj->setCurrentIndex(series->cbxRodzaj->findData(int(TSeriesKind::Weekly)));
        series->spnIle->setValue(4);
        // The days are 1, 8, 15 and 22 June 2026, all Mondays. Row 2 is 15 June, where the
        // prepared booking sends the Mass to 7:00.
        EXPECT_EQ(series->cbxDzienTyg->currentData().toInt(), Qt::Monday) << "the weekday of the first day";
        EXPECT_EQ(series->grdPlan->rowCount(), 4);
        EXPECT_EQ(series->grdPlan->item(2, 2)->text(), QStringLiteral("07:00")) << "15 June's 18:00 is booked";
        series->btnZapisz->click();
        return series->result();
    });
    list->actDodaj->trigger();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    // MAX() passes over the intentions that belong to no series and is null when there is none,
    // which the next line stops at.
    const QVariant series = value(QStringLiteral("SELECT MAX(int_ser_id) FROM intencje"));
    ASSERT_FALSE(series.isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM intencje WHERE int_ser_id = :s"), {{QStringLiteral("s"), series}}), 4);
    // The four of the series and the one prepared before. The entry window held a fifth record for
    // the same order, and it must not have been stored as well.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM intencje")), 5) << "the entry's own row was not saved too";
    EXPECT_EQ(list->DataSet()->value(QStringLiteral("INT_SER_NR")).toInt(), 1);
    EXPECT_EQ(shown(*list, "CLC_SERIA"), QStringLiteral("nr 1 serii %1").arg(series.toInt()));

    // Moved a week on: 22 June ... 13 July, all at 18:00 (15 June's booking is left behind).
    script.then([&](QDialog& dialog) {
        // On an intention that belongs to a series the same button opens the series for moving or
        // cancelling, with its kind locked and the save button renamed.
        entryOf(dialog).btnSeria->click();
        return dialog.result();
    });
    script.then([&](QDialog& dialog) {
        auto* window = qobject_cast<TSeriaIntencji*>(&dialog);
        EXPECT_FALSE(window->cbxRodzaj->isEnabled());
        EXPECT_EQ(window->btnZapisz->text(), QStringLiteral("&Przesuń serię"));
        // The new days are 22 and 29 June, 6 and 13 July. The old series still has its last Mass
        // on 22 June at 18:00, exactly where the new first one goes: the expected 18:00 shows that
        // the series' own Masses do not count as bookings against it.
        window->dtpOd->setDate(QDate(2026, 6, 22));
        window->btnZapisz->click();
        return window->result();
    });
    list->actPopraw->trigger();
    EXPECT_EQ(script.pending(), 0);
    QStringList masses;
    for (const QVariantList& r : connection().selectRows(
             QStringLiteral("SELECT int_dt_odprawienia FROM intencje WHERE int_ser_id = :s ORDER BY int_ser_nr"),
             {{QStringLiteral("s"), series}}))
        masses << r[0].toDateTime().toString(QStringLiteral("dd.MM HH:mm"));
    // The third Mass, which had been pushed to 7:00 on 15 June, is back at 18:00: the hours are
    // planned afresh from the request and not carried along with the days.
    EXPECT_EQ(masses.join(QLatin1Char(' ')), QStringLiteral("22.06 18:00 29.06 18:00 06.07 18:00 13.07 18:00"));

    // Cancelled as one, after the question; the other intention stays.
    presenter.answer(true);
    script.then([&](QDialog& dialog) {
        entryOf(dialog).btnSeria->click();
        return dialog.result();
    });
    script.then([&](QDialog& dialog) {
        auto* window = qobject_cast<TSeriaIntencji*>(&dialog);
        // Cancelling asks first. The answer was laid ready before the windows opened, because the
        // question comes up inside this click.
        window->btnOdwolaj->click();
        return window->result();
    });
    list->actPopraw->trigger();
    EXPECT_EQ(script.pending(), 0);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(QStringLiteral("Odwołać całą serię (intencji: 4)?")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM intencje WHERE int_ser_id IS NOT NULL")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM serie_intencji")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM intencje WHERE int_id = :id"), {{QStringLiteral("id"), other}}), 1);
}

}  // namespace olvex::test

namespace olvex::test {

// The Mass calendar over the starter hours of a new database (weekdays 7:00 and 18:00,
// Sundays and holy days 7:00, 9:00, 10:30, 12:00, 18:00).
class MassCalendarTest : public IntentionsTest {
protected:
    // Puts the lines of a day into plain text so that a whole cell can be compared at once. An
    // intention sharing a collective Mass comes indented and without an hour, the others as "18:00
    // wolna" or the hour and the text.
    static QStringList linesOf(const TMassDayCell& cell)
    {
        QStringList lines;
        for (const TCalendarLine& l : cell.Lines())
            lines << (l.kind == TCalendarLine::Kind::Member ? QStringLiteral("  ") + l.text
                                                             : l.hour.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + l.text);
        return lines;
    }
    static void setFlag(int id, const char* column)
    {
        // The column name is put into the statement itself, since a parameter can stand for a
        // value but not for a name. It is therefore given as a literal by the tests.
        connection().execute(QStringLiteral("UPDATE intencje SET %1 = 1 WHERE int_id = :id").arg(QLatin1String(column)),
                             {{QStringLiteral("id"), id}});
    }
};

// The week of Corpus Christi 2026: the holy day and the Sunday have the Sunday hours and
// are marked, the weekdays theirs; bookings sit at their hours, a collective Mass shows how
// many share it; of the two days of obligation the one without a Mass for the people is
// listed; a click on a free hour starts an intention there, a click on a booked one opens it.
TEST_F(MassCalendarTest, AWeekShowsFreeAndBookedHoursAndOpensTheRegister)
{
    const int person = addPerson(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    chosenPerson() = personRecord(person);
    // The keys of the four intentions said here are kept for the flags and the clicks below. The
    // fifth is passed on by the UPDATE that follows it, so 2 June must still show its 7:00 as
    // free.
    const int monday = addIntention(2026, 1, QDateTime(QDate(2026, 6, 1), QTime(18, 0)), person);
    const int a = addIntention(2026, 2, QDateTime(QDate(2026, 6, 6), QTime(18, 0)), person);
    const int b = addIntention(2026, 3, QDateTime(QDate(2026, 6, 6), QTime(18, 0)), person);
    const int populo = addIntention(2026, 4, QDateTime(QDate(2026, 6, 7), QTime(10, 30)), person);
    addIntention(2026, 5, QDateTime(QDate(2026, 6, 2), QTime(7, 0)), person);
    connection().execute(QStringLiteral("UPDATE intencje SET int_przek_komu = 'ks. Jan z Tyńca' WHERE int_lp = 5"));
    setFlag(a, "int_f_zbiorowa");
    setFlag(b, "int_f_zbiorowa");
    setFlag(populo, "int_f_pro_populo");

    TKalendarzMszy calendar;
    calendar.ShowPeriod(TKalendarzMszy::TView::Week, QDate(2026, 6, 4));
    calendar.show();
    // The mouse clicks below go to positions inside the cells, which need a window that is shown
    // and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    EXPECT_EQ(calendar.First(), QDate(2026, 6, 1));
    EXPECT_EQ(calendar.Last(), QDate(2026, 6, 7));
    EXPECT_EQ(calendar.lblOkres->text(), QStringLiteral("1 czerwca 2026 – 7 czerwca 2026"));
    struct Case {
        QDate day;
        const char* heading;
        QStringList lines;
    };
    const QString text = QStringLiteral("Za śp. Jana (intencja %1/2026)");
    const Case cases[] = {
        {QDate(2026, 6, 1), "1 poniedziałek", {QStringLiteral("07:00 wolna"), QStringLiteral("18:00 ") + text.arg(1)}},
        {QDate(2026, 6, 2), "2 wtorek", {QStringLiteral("07:00 wolna"), QStringLiteral("18:00 wolna")}},
        {QDate(2026, 6, 4), "4 czwartek  Boże Ciało",
         {QStringLiteral("07:00 wolna"), QStringLiteral("09:00 wolna"), QStringLiteral("10:30 wolna"),
          QStringLiteral("12:00 wolna"), QStringLiteral("18:00 wolna")}},
        {QDate(2026, 6, 6), "6 sobota",
         {QStringLiteral("07:00 wolna"), QStringLiteral("18:00 zbiorowa (2)"), QStringLiteral("  ") + text.arg(2),
          QStringLiteral("  ") + text.arg(3)}},
        {QDate(2026, 6, 7), "7 niedziela",
         {QStringLiteral("07:00 wolna"), QStringLiteral("09:00 wolna"),
          QStringLiteral("10:30 [za parafian] ") + text.arg(4), QStringLiteral("12:00 wolna"),
          QStringLiteral("18:00 wolna")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        TMassDayCell* cell = calendar.Cell(c.day);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->Heading(), QString::fromUtf8(c.heading));
        EXPECT_EQ(linesOf(*cell), c.lines);
    }
    EXPECT_TRUE(calendar.Cell(QDate(2026, 6, 4))->MissingProPopulo());
    EXPECT_FALSE(calendar.Cell(QDate(2026, 6, 7))->MissingProPopulo());
    EXPECT_EQ(calendar.MissingProPopulo(), QStringList{QStringLiteral("04.06.2026, czwartek – Boże Ciało")});

    // A click on Corpus Christi's free 12:00: a new intention at that day and hour, saved.
    ModalScript script;
    QDateTime proposed;
    // The handler must be in place before the click, because the entry window opens inside it. The
    // orderer comes from the answer given to the picker at the top of the test.
    script.then([&](QDialog& dialog) {
        TKIntencjiPoz& entry = entryOf(dialog);
        proposed = entry.DataSet()->value(QStringLiteral("INT_DT_ODPRAWIENIA")).toDateTime();
        entry.DataSet()->setValue(QStringLiteral("INT_TRESC"), QStringLiteral("O błogosławieństwo dla rodziny"));
        entry.Field<TRecordLink>("btnZamawiajacy")->btnPick->click();
        entry.btnZapisz->click();
        return dialog.result();
    });
    TMassDayCell* feast = calendar.Cell(QDate(2026, 6, 4));
    QTest::mouseClick(feast, Qt::LeftButton, {}, feast->LineRect(3).center());
    EXPECT_EQ(script.pending(), 0);
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    EXPECT_EQ(proposed, QDateTime(QDate(2026, 6, 4), QTime(12, 0)));
    // The cell is asked for again, and not read through feast, so the check holds whether the
    // calendar refills its cells or makes new ones.
    EXPECT_EQ(linesOf(*calendar.Cell(QDate(2026, 6, 4)))[3], QStringLiteral("12:00 O błogosławieństwo dla rodziny"))
        << "the calendar shows the new booking";

    // A click on Monday's booked 18:00 opens that intention.
    QVariant opened;
    script.then([&](QDialog& dialog) {
        opened = entryOf(dialog).DataSet()->value(QStringLiteral("INT_ID"));
        return int(QDialog::Rejected);
    });
    TMassDayCell* first = calendar.Cell(QDate(2026, 6, 1));
    QTest::mouseClick(first, Qt::LeftButton, {}, first->LineRect(1).center());
    EXPECT_EQ(opened.toInt(), monday);

    // A click on the collective Mass joins a new collective intention to it.
    QVariant collective;
    QDateTime joined;
    script.then([&](QDialog& dialog) {
        collective = entryOf(dialog).DataSet()->value(QStringLiteral("INT_F_ZBIOROWA"));
        joined = entryOf(dialog).DataSet()->value(QStringLiteral("INT_DT_ODPRAWIENIA")).toDateTime();
        return int(QDialog::Rejected);
    });
    calendar.LineClicked(QDate(2026, 6, 6), 1);
    EXPECT_EQ(collective.toInt(), 1);
    EXPECT_EQ(joined, QDateTime(QDate(2026, 6, 6), QTime(18, 0)));
    EXPECT_EQ(script.pending(), 0);

    const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        calendar.resize(1400, 700);
        calendar.grab().save(QDir(folder).filePath(QStringLiteral("TKalendarzMszy-tydzien.png")));
        calendar.ShowPeriod(TKalendarzMszy::TView::Month, QDate(2026, 6, 4));
        calendar.resize(1400, 900);
        calendar.grab().save(QDir(folder).filePath(QStringLiteral("TKalendarzMszy-miesiac.png")));
    }
}

// June 2026 as a month: Monday 1 June to Sunday 5 July; every Sunday and Corpus Christi has
// its Mass for the people but 14 June, which alone is listed; the July days shown around the
// month are not checked.
TEST_F(MassCalendarTest, TheProPopuloCheckListsTheSundayWithoutIt)
{
    const int person = addPerson(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    int n = 0;
    // Corpus Christi and the Sundays of June without the 14th. Each gets the flag of a Mass for
    // the people.
    for (const QDate day : {QDate(2026, 6, 4), QDate(2026, 6, 7), QDate(2026, 6, 21), QDate(2026, 6, 28)})
        setFlag(addIntention(2026, ++n, QDateTime(day, QTime(9, 0)), person), "int_f_pro_populo");
    // A Mass for the people passed on to another priest is not said here.
    const int passed = addIntention(2026, ++n, QDateTime(QDate(2026, 6, 14), QTime(9, 0)), person);
    // The 14th has such a Mass on paper, but it is passed on below, so the day must still be
    // listed as without one.
    setFlag(passed, "int_f_pro_populo");
    connection().execute(QStringLiteral("UPDATE intencje SET int_przek_komu = 'ks. Jan z Tyńca' WHERE int_id = :id"),
                         {{QStringLiteral("id"), passed}});
    TKalendarzMszy calendar;
    calendar.ShowPeriod(TKalendarzMszy::TView::Month, QDate(2026, 6, 15));
    EXPECT_EQ(calendar.First(), QDate(2026, 6, 1));
    EXPECT_EQ(calendar.Last(), QDate(2026, 7, 5));
    EXPECT_EQ(calendar.lblOkres->text(), QStringLiteral("czerwiec 2026"));
    EXPECT_EQ(calendar.MissingProPopulo(), QStringList{QStringLiteral("14.06.2026, niedziela")});
    EXPECT_TRUE(calendar.Cell(QDate(2026, 6, 14))->MissingProPopulo());
    // 5 July is a Sunday without such a Mass and is visible in the grid, but it belongs to the
    // next month, so its cell is not marked.
    EXPECT_FALSE(calendar.Cell(QDate(2026, 7, 5))->MissingProPopulo()) << "outside the month";
    calendar.actNastepny->trigger();
    EXPECT_EQ(calendar.lblOkres->text(), QStringLiteral("lipiec 2026"));
    // 1 July 2026 is a Wednesday, so the grid of July begins with Monday 29 June.
    EXPECT_EQ(calendar.First(), QDate(2026, 6, 29));

    // The check over any period, from the calendar's menu: June and the first days of July.
    ModalScript script;
    QStringList listed;
    QString result, reversed;
    // Begins at -1 so that the final check for 0 can tell an emptied list from a handler that did
    // not get that far.
    int reversedListed = -1;
    script.then([&](QDialog& dialog) {
        auto* check = qobject_cast<TSprawdzProPopulo*>(&dialog);
        EXPECT_NE(check, nullptr) << dialog.objectName().toStdString();
        if (!check)
            return int(QDialog::Rejected);
        EXPECT_EQ(check->dtpOd->date(), QDate(QDate::currentDate().year(), 1, 1)) << "this year";
        check->dtpOd->setDate(QDate(2026, 6, 1));
        check->dtpDo->setDate(QDate(2026, 7, 5));
        // Nothing is clicked after the dates are set: the window has to run the check again on
        // every change of either date, and the list is read at once.
        for (int i = 0; i < check->lstDni->count(); ++i)
            listed << check->lstDni->item(i)->text();
        result = check->lblWynik->text();
        // An end typed before the beginning (a year of two digits read as 1990) is said to be
        // one, never reported as every Sunday kept.
        check->dtpDo->setDate(QDate(1990, 3, 15));
        reversed = check->lblWynik->text();
        reversedListed = check->lstDni->count();
        return int(QDialog::Accepted);
    });
    calendar.actProPopulo->trigger();
    EXPECT_EQ(script.pending(), 0);
    // The period asked for here includes 5 July, so that Sunday is now listed, although the
    // calendar's own June check left it out.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("14.06.2026, niedziela"), QStringLiteral("05.07.2026, niedziela")}));
    EXPECT_EQ(result, QStringLiteral("Niedziele i święta bez Mszy za parafian: 2"));
    EXPECT_EQ(reversed, QStringLiteral("Data w polu „Od” jest późniejsza niż w polu „do”: popraw okres."));
    EXPECT_EQ(reversedListed, 0);
}

}  // namespace olvex::test

namespace olvex::test {

// Offerings per celebrant and day, the month's account and the receipt, on the database.
class StipendsTest : public IntentionPrintsTest {
protected:
    // The church is written without the main church flag, so the tests can tell churches apart by
    // their order lp alone.
    static int addChurch(const QString& name, int lp)
    {
        const int id = NewId(QStringLiteral("g_koscioly_parafii"));
        connection().execute(QStringLiteral("INSERT INTO koscioly_parafii (kp_id, kp_nazwa, kp_f_glowny, kp_lp, "
                                            "kp_f_aktualny) VALUES (:id, :n, 0, :lp, 1)"),
                             {{QStringLiteral("id"), id}, {QStringLiteral("n"), name}, {QStringLiteral("lp"), lp}});
        return id;
    }
    // An intention as the office books it: its Mass, church, offering and priests.
    int book(const QDateTime& mass, const QVariant& church, const QVariant& offering, const QVariant& planned,
             const QVariant& said = {}, const QVariant& visitor = {})
    {
        // Numbers run on with each call and the year is that of the Mass. said and visitor go in
        // with the row, and church and planned priest are added by the update below, since
        // addIntention() does not take them.
        const int id = addIntention(mass.date().year(), ++m_number, mass, orderer(), offering, said, visitor);
        connection().execute(QStringLiteral("UPDATE intencje SET int_kp_id = :kp, int_odpr_plan_kap_id = :plan "
                                            "WHERE int_id = :id"),
                             {{QStringLiteral("kp"), church}, {QStringLiteral("plan"), planned}, {QStringLiteral("id"), id}});
        return id;
    }
    int orderer()
    {
        // The orderer is of no interest to these tests, so one person is made at the first need
        // and shared by the intentions that follow.
        if (!m_orderer)
            m_orderer = addPerson(QStringLiteral("Nowak"), QStringLiteral("Jan"));
        return m_orderer;
    }
    // Runs the query behind the account as a subquery and returns the kind of each intention in
    // the range by its key. Asking the SQL directly shows how a single offering was classed, where
    // the printed account would show just the sums.
    static QMap<int, int> stipends(const QDate& first, const QDate& last)
    {
        QMap<int, int> kinds;
        for (const QVariantList& r : connection().selectRows(
                 QStringLiteral("SELECT int_id, int_rozliczenie FROM (%1) x").arg(StipendRowsSql()),
                 {{QStringLiteral("data0"), first}, {QStringLiteral("data1"), last}}))
            kinds.insert(r[0].toInt(), r[1].toInt());
        return kinds;
    }

    // Both start again at 0 for each test, because the framework makes a new fixture object every
    // time, which suits the emptied tables. An m_orderer of 0 means that no person has been made
    // yet.
    int m_number = 0;
    int m_orderer = 0;
};

// Per celebrant and day the first intention with an offering is his own and the others are
// bination (his second Mass) or trination (his third and later), in whichever church he said
// them; a Mass without an offering (for the people) counts as a Mass, not an offering; the
// priest who said the Mass counts, not the one planned; a visiting priest is a celebrant
// of his own; a second offering of one collective Mass is passed on; an intention passed to
// another priest leaves the count.
TEST_F(StipendsTest, BinationIsCountedPerCelebrantAndDayAcrossChurches)
{
    const int a = addPriest(QStringLiteral("ks. Adam"), 10);
    const int b = addPriest(QStringLiteral("ks. Bogdan"), 20);
    const int parish = addChurch(QStringLiteral("Kościół św. Anny"), 10);
    const int chapel = addChurch(QStringLiteral("Kaplica w Lesie"), 20);
    const QDate sunday(2026, 6, 7);
    const auto at = [](const QDate& d, int h, int m = 0) { return QDateTime(d, QTime(h, m)); };
    struct Case {
        const char* name;
        int id;
        TStipend expected;
    };
    // The list books the intentions as it is built, from top to bottom, so the numbers follow its
    // order. The kinds must follow the time of the Mass instead: A has 9:00, 10:00, 11:00 and
    // 18:00 on the Sunday, which gives own, bination, trination and trination again.
    const Case cases[] = {
        {"B's first Mass, for the people, no offering", book(at(sunday, 7, 30), parish, {}, b, b), TStipend::None},
        {"A's first offering: his own", book(at(sunday, 9), parish, 50.0, a, a), TStipend::Own},
        {"A's second Mass, in the chapel", book(at(sunday, 10), chapel, 30.0, a, a), TStipend::Bination},
        {"A's third Mass, in the chapel", book(at(sunday, 11), chapel, 100.0, a, a), TStipend::Trination},
        {"B's first offering at his second Mass", book(at(sunday, 10, 30), parish, 40.0, b, b), TStipend::Own},
        {"B's third Mass has no offering", book(at(sunday, 12), chapel, {}, b, b), TStipend::None},
        {"planned for B, said by A: A's fourth", book(at(sunday, 18), parish, 5.0, b, a), TStipend::Trination},
        {"not said yet: the priest planned counts", book(at(sunday.addDays(1), 7), parish, 20.0, a), TStipend::Own},
        {"a visitor is a celebrant of his own", book(at(sunday.addDays(1), 18), parish, 60.0, a, {}, QStringLiteral("o. Paweł")),
         TStipend::Own},
        {"a collective Mass: the first offering", book(at(sunday.addDays(2), 18), parish, 10.0, a, a), TStipend::Own},
        {"a collective Mass: the second offering", book(at(sunday.addDays(2), 18), parish, 15.0, a, a), TStipend::SameMass},
        {"passed on", book(at(sunday.addDays(3), 7), parish, 70.0, a), TStipend::PassedOn},
        {"A's own on the day of the passed one", book(at(sunday.addDays(3), 18), parish, 25.0, a, a), TStipend::Own},
    };
    // Taken by its position: index 11 is the case named "passed on". A case added before it moves
    // the position, and this index has to move with it.
    connection().execute(QStringLiteral("UPDATE intencje SET int_przek_komu = 'ks. Jan, parafia w Tyńcu', "
                                        "int_przek_dt = '2026-06-01' WHERE int_id = :id"),
                         {{QStringLiteral("id"), cases[11].id}});
    const QMap<int, int> kinds = stipends(QDate(2026, 6, 1), QDate(2026, 6, 30));
    // Checked before the loop because value() gives 0 for a key that is not in the map, which
    // would look like a kind and not like a missing row.
    ASSERT_EQ(kinds.size(), 13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kinds.value(c.id), static_cast<int>(c.expected));
    }

    // The calendar marks the offerings to be passed on.
    TKalendarzMszy calendar;
    calendar.ShowPeriod(TKalendarzMszy::TView::Week, sunday);
    QStringList marked;
    // Lines with a bracket are those carrying a mark. What follows the first bracket is kept, so
    // "10:00" and "binacja] · Kaplica w Lesie" are joined to the entries expected below.
    for (const TCalendarLine& l : calendar.Cell(sunday)->Lines())
        if (l.text.contains(QLatin1Char('[')))
            marked << l.hour.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + l.text.section(QLatin1Char('['), 1);
    EXPECT_EQ(marked, (QStringList{QStringLiteral("10:00 binacja] · Kaplica w Lesie"),
                                   QStringLiteral("11:00 trynacja] · Kaplica w Lesie"),
                                   QStringLiteral("18:00 trynacja] · Kościół św. Anny")}));

    // The account of June read back from its PDF.
    auto w = window<TprtRozliczenieIntencji>("TprtRozliczenieIntencji");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ParamStyle(), TPrintParams::DateRange) << "olvex --print takes --data0 and --data1";
    EXPECT_EQ(w->Data0(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    w->SetDateRange(QDate(2026, 6, 1), QDate(2026, 6, 30));
    const PdfText pdf = print(*w, QStringLiteral("rozliczenie"));
    ASSERT_EQ(pdf.pageCount(), 1) << pdf.error.toStdString();
    // The cells of a table row come back with uneven spacing. With each run of white space made
    // one space, a row of the account can be compared as one text.
    const QString text = pdf.all().simplified();
    // Celebrant, Masses, with an offering, own, binations, to pass on, passed, passed sum.
    QString missing;
    // For ks. Adam: own 50 + 20 + 10 + 25 = 105; to pass on 30 + 100 + 5 + 15 = 150, four
    // offerings; passed on 70. Seven Masses carry eight offerings because the collective Mass is
    // one Mass with two. In the last row 105 + 40 + 60 = 205.
    EXPECT_TRUE(InOrder(text, {QStringLiteral("ROZLICZENIE INTENCJI MSZALNYCH"),
                               QStringLiteral("ZA OKRES OD 01.06.2026 DO 30.06.2026"),
                               QStringLiteral("ks. Adam 7 8 105,00 4 150,00 1 70,00"),
                               QStringLiteral("ks. Bogdan 3 1 40,00 0 0,00 0 0,00"),
                               QStringLiteral("o. Paweł 1 1 60,00 0 0,00 0 0,00"),
                               QStringLiteral("Razem: 11 10 205,00 4 150,00 1 70,00")},
                        &missing))
        << missing.toStdString() << "\n" << text.toStdString();
}

// The starter hours name no church: they are the parish church's (the first by order), as
// is an intention saved without one; a click on such a free hour proposes that church.
TEST_F(StipendsTest, HoursWithoutAChurchAreTheParishChurchs)
{
    // The chapel is made first and gets the smaller key but the higher order, so the parish church
    // can be found by its order and not by its key.
    const int chapel = addChurch(QStringLiteral("Kaplica"), 20);
    const int parish = addChurch(QStringLiteral("Kościół św. Anny"), 10);
    // Three bookings: without a church, in the parish church and in the chapel. The first must
    // come out under the parish church and take the 7:00 that names no church either, or the day
    // would show that hour once as booked and once as free.
    book(QDateTime(QDate(2026, 6, 2), QTime(7, 0)), {}, {}, {});
    book(QDateTime(QDate(2026, 6, 2), QTime(18, 0)), parish, {}, {});
    book(QDateTime(QDate(2026, 6, 2), QTime(19, 0)), chapel, {}, {});
    TKalendarzMszy calendar;
    calendar.ShowPeriod(TKalendarzMszy::TView::Week, QDate(2026, 6, 2));
    QStringList lines;
    for (const TCalendarLine& l : calendar.Cell(QDate(2026, 6, 2))->Lines())
        lines << l.hour.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + l.church.toString() + QLatin1Char(' ') +
                     (l.kind == TCalendarLine::Kind::Free ? QStringLiteral("wolna") : QStringLiteral("zajęta"));
    const QString p = QString::number(parish), c = QString::number(chapel);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("07:00 %1 zajęta").arg(p), QStringLiteral("18:00 %1 zajęta").arg(p),
                                  QStringLiteral("19:00 %1 zajęta").arg(c)}));
    ModalScript script;
    QVariant proposed;
    script.then([&](QDialog& dialog) {
        proposed = entryOf(dialog).DataSet()->value(QStringLiteral("INT_KP_ID"));
        return int(QDialog::Rejected);
    });
    calendar.LineClicked(QDate(2026, 6, 3), 0);
    EXPECT_EQ(proposed.toInt(), parish);
    EXPECT_EQ(script.pending(), 0);
}

// A thousand offerings of 0,10 zł: the account adds them up exactly, by the database.
TEST_F(StipendsTest, TheAccountAddsAThousandOfferingsExactly)
{
    const int priest = addPriest(QStringLiteral("ks. Tomasz"), 10);
    const int person = orderer();
    // Forty a day over 25 days: one own offering a day, 39 to be passed on; and a thousand
    // more passed to other priests.
    connection().executeRaw(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN "
        "WHILE (i < 2000) DO BEGIN "
        "INSERT INTO intencje (int_id, int_rok, int_lp, int_dt, int_dt_odprawienia, int_tresc, int_zam_o_id, int_ofiara, "
        "int_odpr_fakt_kap_id, int_przek_komu) VALUES (GEN_ID(g_intencje, 1), 2026, :i + 1, '2026-06-01', "
        "DATEADD(MOD(:i, 1000) MINUTE TO DATEADD(MOD(:i, 1000) / 40 DAY TO TIMESTAMP '2026-06-01 06:00')), 'Intencja', %1, 0.10, "
        "%2, IIF(:i >= 1000, 'ks. Jan z Tyńca', NULL)); i = i + 1; END END").arg(person).arg(priest));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM intencje")).toInt(), 2000);
    auto w = window<TprtRozliczenieIntencji>("TprtRozliczenieIntencji");
    ASSERT_NE(w, nullptr);
    w->SetDateRange(QDate(2026, 6, 1), QDate(2026, 6, 30));
    const PdfText pdf = print(*w, QStringLiteral("rozliczenie_1000"));
    ASSERT_EQ(pdf.pageCount(), 1) << pdf.error.toStdString();
    const QString text = pdf.all().simplified().replace(kNbsp, QStringLiteral(" "));
    // 25 days with one own offering give 25 × 0,10 = 2,50, the other 975 give 97,50, and the
    // thousand passed on give 100,00. The counts are accepted with or without a space between
    // their thousands.
    EXPECT_TRUE(text.contains(QStringLiteral("ks. Tomasz 1 000 1 000 2,50 975 97,50 1 000 100,00")) ||
                text.contains(QStringLiteral("ks. Tomasz 1000 1000 2,50 975 97,50 1000 100,00")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Razem:"))) << text.toStdString();
}

// The receipt of one intention, its key handed over as by the list or by olvex --print --id:
// the parish heading, number, text, day and hour, church, orderer, the offering in the
// Polish form when it is to be printed, and the place for the signature.
TEST_F(StipendsTest, TheReceiptNamesTheIntentionAndItsOffering)
{
    const int church = addChurch(QStringLiteral("Kościół św. Anny"), 10);
    const int id = book(QDateTime(QDate(2026, 6, 7), QTime(18, 0)), church, 1000.5, {});
    // book() sets the entry date to the day of the Mass. It is moved to 20 May so that the date of
    // acceptance and the date of the Mass cannot be taken for each other on the receipt.
    connection().execute(QStringLiteral("UPDATE intencje SET int_tresc = 'Za śp. Józefa w 1. rocznicę śmierci', "
                                        "int_dt = '2026-05-20' WHERE int_id = :id"),
                         {{QStringLiteral("id"), id}});
    auto w = window<TprtPokwitowanieIntencji>("TprtPokwitowanieIntencji");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ParamStyle(), TPrintParams::Key);
    // The receipt is for one intention and is chosen by its key alone, where the other prints take
    // a day or a range.
    w->SetKey(id);
    const PdfText pdf = print(*w, QStringLiteral("pokwitowanie"));
    ASSERT_EQ(pdf.pageCount(), 1) << pdf.error.toStdString();
    const QString text = pdf.all().simplified().replace(kNbsp, QStringLiteral(" "));
    QString missing;
    EXPECT_TRUE(InOrder(text, {QStringLiteral("Parafia rzymskokatolicka"), QStringLiteral("POKWITOWANIE"),
                               QStringLiteral("przyjęcia intencji mszalnej nr 1/2026"),
                               QStringLiteral("Za śp. Józefa w 1. rocznicę śmierci"),
                               QStringLiteral("niedziela, 7 czerwca 2026, godz. 18:00"), QStringLiteral("Kościół św. Anny"),
                               QStringLiteral("Jan Nowak"), QStringLiteral("Ofiara: 1 000,50 zł"),
                               QStringLiteral("Data przyjęcia: 20.05.2026"), QStringLiteral("podpis przyjmującego")},
                        &missing))
        << missing.toStdString() << "\n" << text.toStdString();

    // The same window prints a second time with the tick cleared. The heading is looked for as
    // well, because an empty PDF would also lack the offering.
    w->chkDrukujOfiare->setChecked(false);
    const PdfText without = print(*w, QStringLiteral("pokwitowanie_bez_ofiary"));
    EXPECT_FALSE(without.all().contains(QStringLiteral("Ofiara"))) << without.all().toStdString();
    EXPECT_TRUE(without.all().contains(QStringLiteral("POKWITOWANIE")));
}

}  // namespace olvex::test

namespace olvex::test {

// Three collective intentions of one Mass print under one hour in the week print and in both
// lists; a single intention at the same hour in another church keeps its own.
TEST_F(IntentionPrintsTest, ACollectiveMassPrintsUnderOneHour)
{
    const int person = addPerson(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    const int chapel = NewId(QStringLiteral("g_koscioly_parafii"));
    connection().execute(QStringLiteral("INSERT INTO koscioly_parafii (kp_id, kp_nazwa, kp_f_glowny, kp_lp, kp_f_aktualny) "
                                        "VALUES (:id, 'Kaplica', 0, 10, 1)"),
                         {{QStringLiteral("id"), chapel}});
    // The first three share day, hour and the collective flag and name no church. The fourth, made
    // after the loop, has the same moment but a church and no flag.
    for (int n = 1; n <= 3; ++n) {
        const int id = addIntention(2026, n, QDateTime(QDate(2026, 6, 6), QTime(18, 0)), person);
        connection().execute(QStringLiteral("UPDATE intencje SET int_f_zbiorowa = 1 WHERE int_id = :id"),
                             {{QStringLiteral("id"), id}});
    }
    const int single = addIntention(2026, 4, QDateTime(QDate(2026, 6, 6), QTime(18, 0)), person);
    connection().execute(QStringLiteral("UPDATE intencje SET int_kp_id = :kp WHERE int_id = :id"),
                         {{QStringLiteral("kp"), chapel}, {QStringLiteral("id"), single}});
    auto week = window<TprtOdNdDoNd>("TprtOdNdDoNd");
    ASSERT_NE(week, nullptr);
    week->chkJedenDzien->click();
    week->calData->setSelectedDate(QDate(2026, 6, 6));
    const PdfText weekPdf = print(*week, QStringLiteral("zbiorowa_tydzien"));
    // Two hours are expected for four intentions: one over the three collective ones and one for
    // the single. The texts name numbers and not hours, so they add nothing to the count.
    EXPECT_EQ(weekPdf.all().count(QStringLiteral("18:00")), 2) << weekPdf.all().toStdString();
    QString missing;
    EXPECT_TRUE(InOrder(weekPdf.all(), {QStringLiteral("18:00"), QStringLiteral("(intencja 1/2026)"),
                                        QStringLiteral("(intencja 2/2026)"), QStringLiteral("(intencja 3/2026)"),
                                        QStringLiteral("18:00"), QStringLiteral("(intencja 4/2026)"),
                                        QStringLiteral("Razem intencji: 4")},
                        &missing))
        << missing.toStdString() << "\n" << weekPdf.all().toStdString();
    for (const char* name : {"TprtListaIntencji", "TprtListaIntencjiSkr"}) {
        SCOPED_TRACE(name);
        auto list = window<TbcPrintDlg>(name);
        ASSERT_NE(list, nullptr);
        // The same day at both ends gives a range of that one day.
        list->SetDateRange(QDate(2026, 6, 6), QDate(2026, 6, 6));
        const PdfText pdf = print(*list, QString::fromLatin1(name) + QStringLiteral("_zbiorowa"));
        EXPECT_EQ(pdf.all().count(QStringLiteral("18:00")), 2) << pdf.all().toStdString();
        EXPECT_TRUE(pdf.all().contains(QStringLiteral("Razem intencji: 4")));
    }
}

}  // namespace olvex::test

namespace olvex::test {

// "Godziny Mszy": the starter hours listed by their days; an hour added for Fridays from a
// day on is kept by the calendar from that day.
TEST_F(MassCalendarTest, TheParishKeepsItsOwnHours)
{
    auto hours = openList<TGodzinyMszy>();
    Dataset* d = hours->DataSet();
    // Two rows for weekdays and five for Sundays and holy days, the weekdays first, so row 0 is
    // the weekday 7:00 and row 6 the last of the Sunday hours.
    ASSERT_EQ(d->rowCount(), 7);
    EXPECT_EQ(d->displayText(0, d->fieldIndex(QStringLiteral("CLC_DNI"))), QStringLiteral("dni powszednie"));
    EXPECT_EQ(d->displayText(0, d->fieldIndex(QStringLiteral("GM_GODZINA"))), QStringLiteral("07:00"));
    EXPECT_EQ(d->displayText(6, d->fieldIndex(QStringLiteral("CLC_DNI"))), QStringLiteral("niedziele i święta"));
    ModalScript script;
    QString refusedHour;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto* item = qobject_cast<TGodzinaMszy*>(&dialog);
        EXPECT_NE(item, nullptr) << dialog.objectName().toStdString();
        if (!item)
            return int(QDialog::Rejected);
        // The button's number is the day stored in gm_dzien, as the query below confirms with 5.
        item->grpDzien->button(5)->click();  // piątek
        auto* hour = item->Field<DbLineEdit>("edtGodzina");
        hour->setFocus();
        typeText(hour, QStringLiteral("25:70"));
        // Moving on is what makes the hour field check its text. The refusal gives a message and
        // leaves "25:70" in place to be corrected, so the text is selected with Ctrl+A before the
        // right hour is typed.
        item->Field<DbDateEdit>("edtOd")->setFocus();
        refusedHour = hour->text();
        hour->setFocus();
        QTest::keyClick(hour, Qt::Key_A, Qt::ControlModifier);
        typeText(hour, QStringLiteral("19:30"));
        auto* from = item->Field<DbDateEdit>("edtOd");
        from->setFocus();
        QTest::keyClick(from, Qt::Key_A, Qt::ControlModifier);
        typeText(from, QStringLiteral("2026-06-10"));
        // Takes the focus out of the date field so that the typed date is committed before the
        // picture and the save.
        hour->setFocus();
        const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            dialog.grab().save(QDir(folder).filePath(QStringLiteral("TGodzinaMszy.png")));
        item->btnZapisz->click();
        return dialog.result();
    });
    hours->actDodaj->trigger();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(refusedHour, QStringLiteral("25:70")) << "what was typed stays";
    // The refused 25:70 accounts for the one message, so the save itself went through without
    // another.
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("„25:70” nie jest godziną. Wpisz godzinę jako gg:mm.")))
        << presenter.last().text.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM godziny_mszy WHERE gm_dzien = 5 AND gm_godzina = '19:30' "
                                   "AND gm_od = '2026-06-10'")).toInt(), 1);
    TKalendarzMszy calendar;
    // The new hour holds from 10 June. Friday 5 June comes before that and keeps its two hours;
    // the next week's Friday, 12 June, shows 19:30 as a third.
    calendar.ShowPeriod(TKalendarzMszy::TView::Week, QDate(2026, 6, 5));
    EXPECT_EQ(linesOf(*calendar.Cell(QDate(2026, 6, 5))), (QStringList{QStringLiteral("07:00 wolna"), QStringLiteral("18:00 wolna")}));
    calendar.actNastepny->trigger();
    EXPECT_EQ(linesOf(*calendar.Cell(QDate(2026, 6, 12))),
              (QStringList{QStringLiteral("07:00 wolna"), QStringLiteral("18:00 wolna"), QStringLiteral("19:30 wolna")}));
}

}  // namespace olvex::test
