// The intentions register on a fresh database: the defaults and the celebrant rules of the
// data module, the list's calculated columns, the entry window driven offscreen (the day
// and hour of the Mass, the offering in the Polish form, the person picker answered by the
// test), the required fields, and two workstations taking one number.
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
#include <QToolButton>
#include <functional>
#include <memory>

#include "registers/registerfixture.h"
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

namespace olvex::test {

namespace {

const QString kNbsp = QString(QChar(0x00A0));

// Types text as key presses carrying it (Polish letters included).
void typeText(QWidget* control, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, text.mid(i, 1), Qt::NoModifier);
}

}  // namespace

class IntentionsTest : public RegisterTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterTest::SetUpTestSuite();
        RegisterIntentionForms();
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        emptyTables({"intencje", "kaplani_parafii"});
    }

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
    static int addPerson(const QString& surname, const QString& firstName, const QString& secondName)
    {
        return addPerson(surname, firstName, {{QStringLiteral("o_imie2"), secondName}});
    }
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
        EXPECT_NE(entry, nullptr) << dialog.objectName().toStdString();
        return *entry;
    }
    // What the list shows in a column of the current row.
    static QString shown(TKIntencji& list, const char* field)
    {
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
             addPriest(QStringLiteral("ks. Nieaktywny"), 1, false);
             addPriest(QStringLiteral("ks. Drugi"), 20);
             return QVariant(addPriest(QStringLiteral("ks. Pierwszy"), 10));
         }},
        {"no active priest", [] {
             addPriest(QStringLiteral("ks. Emeryt"), 10, false);
             return QVariant();
         }},
    };
    const int year = QDate::currentDate().year();
    const int person = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    addIntention(year, 1, QDateTime(QDate(year, 1, 1), QTime(7, 0)), person);
    addIntention(year, 2, QDateTime(QDate(year, 1, 1), QTime(9, 0)), person);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection().execute(QStringLiteral("DELETE FROM kaplani_parafii"));
        const QVariant planned = c.priests();
        TdmfKIntencji module;
        Dataset& q = *module.qryIntencje;
        q.open();
        q.append();
        EXPECT_GT(q.intValue(QStringLiteral("INT_ID")), 0);
        EXPECT_EQ(q.value(QStringLiteral("INT_DT")).toDate(), QDate::currentDate());
        EXPECT_EQ(q.intValue(QStringLiteral("INT_ROK")), year);
        EXPECT_EQ(q.intValue(QStringLiteral("INT_LP")), 3);
        EXPECT_EQ(q.value(QStringLiteral("INT_DT_ODPRAWIENIA")).toDateTime(),
                  QDateTime(QDate::currentDate(), QTime(0, 0)));
        EXPECT_EQ(q.value(QStringLiteral("INT_ODPR_PLAN_KAP_ID")), planned);
        EXPECT_TRUE(q.isNull(QStringLiteral("INT_ODPR_FAKT_KAP_ID")));
        EXPECT_TRUE(q.isNull(QStringLiteral("INT_ODPR_GOSCINNIE")));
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
        QVariant parishBefore, visitorBefore;
        const char* field;
        QVariant given;
        QVariant parishAfter, visitorAfter;
    };
    const QVariant visitor = QStringLiteral("o. Paweł z Tyńca");
    const Case cases[] = {
        {"a parish priest drops the visitor", {}, visitor, "INT_ODPR_FAKT_KAP_ID", priest, priest, {}},
        {"a visitor drops the parish priest", priest, {}, "INT_ODPR_GOSCINNIE", visitor, {}, visitor},
        {"emptying the parish priest keeps the visitor", {}, visitor, "INT_ODPR_FAKT_KAP_ID", {}, {}, visitor},
        {"emptying the visitor keeps the parish priest", priest, {}, "INT_ODPR_GOSCINNIE", {}, priest, {}},
    };
    const int id = addIntention(2020, 1, QDateTime(QDate(2020, 3, 1), QTime(8, 0)), person);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
        EXPECT_EQ(q.value(QStringLiteral("INT_ODPR_FAKT_KAP_ID")), c.parishAfter);
        EXPECT_EQ(q.value(QStringLiteral("INT_ODPR_GOSCINNIE")), c.visitorAfter);
        ASSERT_TRUE(q.post());
        q.refresh();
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
    addIntention(2009, 1, QDateTime(QDate(2009, 12, 9), QTime(18, 30)), person, 1234.5, priest);
    addIntention(2009, 2, QDateTime(QDate(2009, 12, 13), QTime(7, 0)), person, QVariant(),
                 QVariant(), QStringLiteral("o. Gość"));
    addIntention(2009, 3, QDateTime(QDate(2009, 12, 14), QTime(7, 0)), person, 0.0);
    auto list = openList<TKIntencji>();
    struct Case {
        const char* name;
        int row;
        const char* field;
        QString shown;
    };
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
    addIntention(2010, 1, QDateTime(QDate(2010, 5, 2), QTime(7, 0)), z);
    addIntention(2010, 2, QDateTime(QDate(2010, 5, 1), QTime(18, 0)), a1);
    addIntention(2010, 3, QDateTime(QDate(2010, 5, 1), QTime(8, 0)), a2);
    auto list = openList<TKIntencji>();
    Dataset* d = list->DataSet();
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
    const Click clicks[] = {{5, "3,2,1"}, {3, "3,2,1"}, {3, "1,2,3"}};
    QHeaderView* header = list->grdMain->horizontalHeader();
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.column);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c.column) + 5, header->height() / 2));
        EXPECT_EQ(numbers(), QString::fromLatin1(c.order));
    }
}

// The entry window as a user fills it: the Mass's day and hour typed apart keep each
// other, the offering typed in the Polish form, the orderer chosen; the list then shows
// the saved intention as its current row.
TEST_F(IntentionsTest, TheEntryWindowSavesWhatTheUserGave)
{
    addPriest(QStringLiteral("ks. Adam Proboszcz"), 10);
    const int person = addPerson(QStringLiteral("Wójcik"), QStringLiteral("Ewa"));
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
        QTest::keyClick(hour, Qt::Key_A, Qt::ControlModifier);
        typeText(hour, QStringLiteral("18:00"));
        day->setFocus();
        dayAfterHour = hour->text();
        QTest::keyClick(day, Qt::Key_A, Qt::ControlModifier);
        typeText(day, QStringLiteral("2009-12-13"));
        text->setFocus();
        hourAfterDay = hour->text() + QLatin1Char(' ') + day->text();
        typeText(text, QStringLiteral("Za śp. Józefa i Mariannę"));
        offering->setFocus();
        typeText(offering, QStringLiteral("1 234,50"));
        text->setFocus();
        offeringShown = offering->text();
        entry.Field<TRecordLink>("btnZamawiajacy")->btnPick->click();
        ordererShown = entry.Field<DbLineEdit>("edtZamawiajacy")->text();
        entry.btnZapisz->click();
        return dialog.result();
    });
    list->actDodaj->trigger();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    EXPECT_EQ(dayAfterHour, QStringLiteral("18:00"));
    EXPECT_EQ(hourAfterDay, QStringLiteral("18:00 2009-12-13"));
    EXPECT_EQ(offeringShown, QStringLiteral("1") + kNbsp + QStringLiteral("234,50"));
    EXPECT_EQ(ordererShown, QStringLiteral("Ewa Wójcik"));
    Dataset* d = list->DataSet();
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
        bool text, orderer, emptyDay;
        QString message;
    };
    const Case cases[] = {
        {"no text", false, true, false, QStringLiteral("Pole „Treść intencji” musi być wypełnione.")},
        {"no orderer", true, false, false, QStringLiteral("Pole „Zamówił” musi być wypełnione.")},
        {"no Mass day", true, true, true, QStringLiteral("Pole „Data i czas nabożeństa” musi być wypełnione.")},
    };
    auto list = openList<TKIntencji>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.clear();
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
                QTest::keyClick(entry.Field<DbDateEdit>("edtDataOdpr"), Qt::Key_E, Qt::ControlModifier);
            }
            entry.Field<DbMemo>("edtNotatka")->setFocus();
            typeText(entry.Field<DbMemo>("edtNotatka"), QStringLiteral("pilne"));
            entry.Field<TRecordLink>("btnZamawiajacy")->btnPick->click();
            entry.btnZapisz->click();
            stayedOpen = dialog.isVisible();
            noteKept = entry.DataSet()->text(QStringLiteral("INT_NOTATKA"));
            entry.btnAnuluj->click();
            return dialog.result();
        });
        list->actDodaj->trigger();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(noteKept, QStringLiteral("pilne"));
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
    db::Connection other;
    other.open(database->params());
    TdmfKIntencji first;
    TdmfKIntencji second;
    second.qryIntencje->setConnection(&other);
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
    ASSERT_TRUE(second.qryIntencje->post());
    EXPECT_FALSE(first.qryIntencje->post());
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().title, QStringLiteral("Błąd zapisu do bazy danych"));
    EXPECT_EQ(presenter.last().text, QStringLiteral("Intencja o takim kluczu już istnieje."));
    EXPECT_TRUE(first.qryIntencje->isEditing());
    EXPECT_EQ(first.qryIntencje->text(QStringLiteral("INT_TRESC")), QStringLiteral("O zdrowie"));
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
        const char* rows[][2] = {{"Rok:", "edtRok"},
                                 {"Data i czas nabożeństa:", "edtDataOdpr"},
                                 {"Treść intencji:", "edtTresc"},
                                 {"Zamówił:", "edtZamawiajacy"},
                                 {"Notatka:", "edtNotatka"}};
        int previous = -1;
        for (const auto& r : rows) {
            SCOPED_TRACE(r[0]);
            QWidget* control = dialog.findChild<QWidget*>(QString::fromLatin1(r[1]));
            QLabel* label = nullptr;
            for (QLabel* l : dialog.findChildren<QLabel*>())
                if (l->text() == QString::fromUtf8(r[0]))
                    label = l;
            if (!control || !label) {
                ADD_FAILURE() << "missing";
                continue;
            }
            const QPoint c = control->mapTo(&dialog, control->rect().center());
            const QPoint l = label->mapTo(&dialog, label->rect().center());
            EXPECT_LT(l.x(), c.x());
            EXPECT_GT(c.y(), previous);
            previous = c.y();
        }
        auto* hour = dialog.findChild<QWidget*>(QStringLiteral("edtCzasOdpr"));
        auto* day = dialog.findChild<QWidget*>(QStringLiteral("edtDataOdpr"));
        EXPECT_NEAR(hour->mapTo(&dialog, hour->rect().center()).y(), day->mapTo(&dialog, day->rect().center()).y(), 4);
        EXPECT_GT(hour->mapTo(&dialog, QPoint(0, 0)).x(), day->mapTo(&dialog, QPoint(day->width(), 0)).x() - 1);
        const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            dialog.grab().save(QDir(folder).filePath(QStringLiteral("TKIntencjiPoz.png")));
        return int(QDialog::Rejected);
    });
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
    for (const QDate today : {QDate(2009, 12, 7), QDate(2009, 12, 9), QDate(2009, 12, 13)}) {
        SCOPED_TRACE(today.toString(Qt::ISODate).toStdString());
        const auto [monday, sunday] = SlipsWeek(today);
        EXPECT_EQ(monday, QDate(2009, 12, 7));
        EXPECT_EQ(sunday, QDate(2009, 12, 13));
    }
}

class IntentionPrintsTest : public IntentionsTest {
protected:
    // Prints to PDF and reads it back; an empty text when there was nothing to print.
    PdfText print(TbcPrintDlg& window, const QString& name)
    {
        const QString file = QDir(database->folder()).filePath(name + QStringLiteral(".pdf"));
        QFile::remove(file);
        const TbcPrint::TExportResult result = window.ExportPdf(file);
        if (result != TbcPrint::TExportResult::Saved)
            return {};
        const QString keep = qEnvironmentVariable("OLVEX_REPORT_OUTPUT");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::remove(QDir(keep).filePath(name + QStringLiteral(".pdf")));
            QFile::copy(file, QDir(keep).filePath(name + QStringLiteral(".pdf")));
        }
        return ReadPdf(file);
    }
    template <typename T>
    static std::unique_ptr<T> window(const char* name)
    {
        TbcPrintDlg* made = CreatePrintForm(QString::fromLatin1(name));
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
    const Case cases[] = {
        {"across a month's end", QDate(2009, 12, 2), false, QStringLiteral("29 listopada 2009"),
         QStringLiteral("6 grudnia 2009"), 8},
        {"one day", QDate(2009, 12, 9), true, QStringLiteral("9 grudnia 2009"), QStringLiteral("9 grudnia 2009"), 1},
        {"the tick cleared", QDate(2009, 12, 9), false, QStringLiteral("6 grudnia 2009"),
         QStringLiteral("13 grudnia 2009"), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (w->chkJedenDzien->isChecked() != c.oneDay)
            w->chkJedenDzien->click();
        w->calData->setSelectedDate(c.day);
        EXPECT_EQ(w->edtData0->text(), c.first);
        EXPECT_EQ(w->edtData1->text(), c.last);
        const QList<QDate> days = bold();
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
    w->calData->setSelectedDate(QDate(2010, 2, 3));
    EXPECT_EQ(w->ExportPdf(QDir(database->folder()).filePath(QStringLiteral("pusty.pdf"))),
              TbcPrint::TExportResult::NoData);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Nie znaleziono danych dla zadanych parametrów wydruku."));
}

// A day with more intentions than a page holds still prints whole, running on over pages
// after its heading.
TEST_F(IntentionPrintsTest, ADayTallerThanAPageRunsOn)
{
    const int person = addPerson(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    addIntention(2009, 1, QDateTime(QDate(2009, 12, 6), QTime(7, 0)), person);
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
        auto w = window<TbcPrintDlg>(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->lblData0->text(), QStringLiteral("Data nabożeństwa od:"));
        const QDate today = QDate::currentDate();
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
