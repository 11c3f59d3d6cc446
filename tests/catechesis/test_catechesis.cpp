// Catechesis on a fresh database: attendance rates and mean grades with their rounding,
// the attendance list filled once (also while another workstation holds a row), lesson
// times across midnight and the clock changes (the suite runs in Polish time), the group
// pickers and windows driven offscreen, the premarital register's checks, and the prints
// read back from PDF.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeZone>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "catechesis/catechesisforms.h"
#include "catechesis/catechesisprints.h"
#include "catechesis/dmktch.h"
#include "catechesis/grupaktch.h"
#include "catechesis/katechezypslub.h"
#include "core/db/connection.h"
#include "core/text/formats.h"
#include "forms/dbcheckbox.h"
#include "forms/dbcomboedit.h"
#include "forms/dbdateedit.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/recordlink.h"
#include "forms/dblookupcombo.h"
#include "printing/printdlg.h"
#include "registers/printfit.h"
#include "registers/registerfixture.h"
#include "report/pdftext.h"
#include "support/heldtransaction.h"

namespace olvex::test {

namespace {

// The lesson times are checked in Polish time (the spring clock change), whoever runs the
// program and however: set before anything reads the time zone.
const bool kPolishTime = [] {
    // The last argument replaces a TZ already present in the environment, and tzset makes the C
    // library take it up. The constant exists for its initialiser, which runs before main and so
    // before the tests.
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
    return true;
}();

// Types text as key presses carrying it (Polish letters included).
void typeText(QWidget* control, const QString& text)
{
    // Sends one UTF-16 unit per event, which covers the Polish letters as each is a single unit.
    // The key code is left unknown because the controls take the letter from the event's text.
    for (qsizetype i = 0; i < text.size(); ++i)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, text.mid(i, 1), Qt::NoModifier);
}

// With OLVEX_SCREENSHOT_DIR set, a window is saved there as NAME.png, to be looked at.
void saveShot(QWidget& window, const QString& name)
{
    // With the variable unset or empty nothing is written, so an ordinary run leaves no pictures
    // behind.
    const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Gives the current row's field as a grid would show it, not as it is stored: an attendance flag
// of 1 reads "+" and a rate of 50.0 reads "50,0".
QString shown(Dataset& d, const char* field)
{
    return d.displayText(d.currentRow(), d.fieldIndex(QString::fromLatin1(field)));
}

}  // namespace

// Fixture for the catechesis tests. Its helpers insert rows straight into the tables, past the
// defaults and checks of the program's datasets, and return the new key for the next helper: a
// group, then its participants and lessons, then attendance joining a lesson to a participant,
// then grades hanging on attendance. A window or module opened earlier does not see such rows
// until it is refreshed.
class CatechesisTest : public RegisterTest {
protected:
    // This static method hides the one of the base class, so the base has to be called explicitly.
    // Registration lets the tests create the windows, pickers and prints by name.
    static void SetUpTestSuite()
    {
        RegisterTest::SetUpTestSuite();
        RegisterCatechesisForms();
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        // The tables run from the referencing to the referenced: grades before attendance,
        // attendance before lessons and participants, those before groups and rooms. Deleting in
        // this order leaves no row pointing at a missing one.
        emptyTables({"oceny_uczestn_lekcji", "uczestnictwa_os_lek", "lekcje", "uczestnictwa_osob_gk",
                     "grupy_katechetyczne", "katechezy_pslub", "lokale_katechetyczne", "kaplani_parafii"});
        // Made after the emptying, since rooms are emptied too. addLesson puts this key into each
        // lesson, so a test that empties the rooms again must not call addLesson afterwards.
        room = addRoom(QStringLiteral("Sala nr 1"), 10);
    }

    // The lp value sets the order of the rooms. A new lesson proposes the active room with the
    // lowest one, whatever the order of insertion.
    static int addRoom(const QString& name, int lp, bool active = true)
    {
        return addGeneratedRow(QStringLiteral("lokale_katechetyczne"), QStringLiteral("lktch"),
                      {{QStringLiteral("lktch_nazwa"), name},
                       {QStringLiteral("lktch_lp"), lp},
                       {QStringLiteral("lktch_f_aktualny"), active ? 1 : 0}});
    }
    static int addGroup(int kind, const QString& name, const QDate& founded = QDate(2025, 9, 1))
    {
        return addGeneratedRow(QStringLiteral("grupy_katechetyczne"), QStringLiteral("gk"),
                      {{QStringLiteral("gk_rktch_id"), kind},
                       {QStringLiteral("gk_nazwa"), name},
                       {QStringLiteral("gk_prowadzacy"), QStringLiteral("ks. Jan Nowak")},
                       {QStringLiteral("gk_dt_zal"), founded},
                       {QStringLiteral("gk_f_aktywna"), 1}});
    }
    // Rate and grade default to an invalid QVariant, which is stored as NULL: a participant not
    // yet assessed, as opposed to one with a rate of 0.
    static int addParticipant(int group, int person, const QVariant& rate = {}, const QVariant& grade = {})
    {
        return addGeneratedRow(QStringLiteral("uczestnictwa_osob_gk"), QStringLiteral("uogk"),
                      {{QStringLiteral("uogk_gk_id"), group},
                       {QStringLiteral("uogk_o_id"), person},
                       {QStringLiteral("uogk_frekwencja_proc"), rate},
                       {QStringLiteral("uogk_own_id"), grade}});
    }
    // The default end is the marker "same", meaning the start plus 2700 seconds, or 45 minutes. A
    // marker is needed because an invalid QVariant already has a meaning here: a lesson stored
    // without an end.
    int addLesson(int group, const QDateTime& start, bool held, const QString& topic = QStringLiteral("Sakramenty"),
                  const QVariant& end = QVariant(QStringLiteral("same")))
    {
        return addGeneratedRow(QStringLiteral("lekcje"), QStringLiteral("lek"),
                      {{QStringLiteral("lek_gk_id"), group},
                       {QStringLiteral("lek_temat"), topic},
                       {QStringLiteral("lek_nauczyciel"), QStringLiteral("ks. Jan Nowak")},
                       {QStringLiteral("lek_lktch_id"), room},
                       {QStringLiteral("lek_dt_rozp"), start},
                       {QStringLiteral("lek_dt_zak"), end.toString() == QLatin1String("same") ? QVariant(start.addSecs(2700)) : end},
                       {QStringLiteral("lek_f_przeprowadzono"), held ? 1 : 0}});
    }
    // Inserts the row that the attendance window would otherwise make by itself, so a test can
    // have a participant marked present or absent without opening that window.
    static int addAttendance(int lesson, int participant, bool present)
    {
        return addGeneratedRow(QStringLiteral("uczestnictwa_os_lek"), QStringLiteral("uol"),
                      {{QStringLiteral("uol_lek_id"), lesson},
                       {QStringLiteral("uol_uogk_id"), participant},
                       {QStringLiteral("uol_f_obecny"), present ? 1 : 0}});
    }
    // The grade is the key of a dictionary row, and it hangs on an attendance row, not directly on
    // the participant. Key 4, for example, is shown as "dobry" with the value 4,0.
    static int addGrade(int attendance, int grade)
    {
        return addGeneratedRow(QStringLiteral("oceny_uczestn_lekcji"), QStringLiteral("oul"),
                      {{QStringLiteral("oul_uol_id"), attendance}, {QStringLiteral("oul_own_id"), grade}});
    }
    // Counts in the table itself, so the result can be set against what an open dataset shows.
    static int attendanceRows(int lesson)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM uczestnictwa_os_lek WHERE uol_lek_id = :l"),
                     {{QStringLiteral("l"), lesson}})
            .toInt();
    }
    // A group window as the main menu opens it, showing the group.
    static std::unique_ptr<TbcGrupaKtch> openGroup(int group, const TKtchKindSpec& spec = FirstCommunionGroups())
    {
        // The window comes up on the participants tab. A key of 0 matches no group and gives an
        // empty window.
        auto window = std::make_unique<TbcGrupaKtch>(spec, group);
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        return window;
    }
    // The assertion returns from this helper only; after a failed search the test itself carries
    // on with a failure recorded. The lesson must have been in the table when the window loaded
    // its lessons.
    static void moveToLesson(TbcGrupaKtch& window, int lesson)
    {
        ASSERT_TRUE(window.dmfGrKtch1->qryLekcje->locate(QStringLiteral("LEK_ID"), lesson));
    }

    // Key of the active room made in SetUp for the current test.
    int room = 0;
};

// ---------------------------------------------------------------------------------------
// Rates and means

TEST(CatechesisRounding, RatesAndMeansRoundHalfToEven)
{
    struct Rate {
        const char* name;
        int attended, held;
        double rate;
        const char* printed;
    };
    // The sixteenths are exact ties in binary as well: 1/16 is 6.25 %, halfway between 6.2 and
    // 6.3, and goes to the even 2; 3/16 is 18.75 %, halfway between 18.7 and 18.8, and goes to the
    // even 8. Two of three, 66.666…, is no tie and rounds up in the usual way.
    for (const Rate& c : {Rate{"one of sixteen: 6.25 to even", 1, 16, 6.2, "6,2"},
                          Rate{"three of sixteen: 18.75 to even", 3, 16, 18.8, "18,8"},
                          Rate{"two of three", 2, 3, 66.7, "66,7"},
                          Rate{"all", 1, 1, 100.0, "100,0"},
                          Rate{"none attended", 0, 3, 0.0, "0,0"}}) {
        SCOPED_TRACE(c.name);
        const std::optional<double> rate = AttendanceRate(c.attended, c.held);
        ASSERT_TRUE(rate.has_value());
        // A tolerance is needed because values such as 6.2 have no exact binary form.
        EXPECT_NEAR(*rate, c.rate, 1e-9);
        // The printed text has a decimal comma and must show the already rounded rate without
        // moving it again.
        EXPECT_EQ(formatNumber(*rate, QStringLiteral("0.0")), QString::fromLatin1(c.printed));
    }
    // No lesson held: no rate at all (never a NaN to store).
    EXPECT_FALSE(AttendanceRate(0, 0).has_value());
    // The number of held lessons alone decides: even with attendances counted there is nothing to
    // divide by.
    EXPECT_FALSE(AttendanceRate(2, 0).has_value());

    struct Mean {
        const char* name;
        double mean;
        const char* shown;
    };
    // The same rule at two decimals. 3.875 lies halfway between 3.87 and 3.88 and goes up to the
    // 8; 4.125 lies between 4.12 and 4.13 and goes down to the 2. Both are exact in binary, so
    // they are real ties. 13/3 is 4.333… and simply loses its tail.
    for (const Mean& c : {Mean{"3.875 up to the even 8", 3.875, "3,88"}, Mean{"4.125 down to the even 2", 4.125, "4,12"},
                          Mean{"5, 4 and 4", 13.0 / 3, "4,33"}, Mean{"no grades", 0.0, "0,00"}}) {
        SCOPED_TRACE(c.name);
        // Rounding and formatting are separate steps: RoundHalfEven settles the value in steps of
        // 0.01, then MeanGradeText writes it with two decimals, zero included.
        EXPECT_EQ(MeanGradeText(RoundHalfEven(c.mean, 0.01)), QString::fromLatin1(c.shown));
    }
}

// Held lessons only count, both above and below the line; a lesson not held counts in
// neither even when the participant is marked present at it.
TEST_F(CatechesisTest, TheRateCountsHeldLessonsOnly)
{
    const int group = addGroup(kKindFirstCommunion, QStringLiteral("Klasa 3a"));
    const int who = addParticipant(group, addPerson(QStringLiteral("Kowal"), QStringLiteral("Anna")));
    const QDateTime day(QDate(2026, 3, 2), QTime(16, 0));
    // Three held lessons, two of them attended: 2/3 gives 66.7. Counting the fourth, unheld lesson
    // on both sides would give 3/4, or 75.0; counting it among the attendances only would give
    // 100.0.
    addAttendance(addLesson(group, day, true), who, true);
    addAttendance(addLesson(group, day.addDays(7), true), who, true);
    addAttendance(addLesson(group, day.addDays(14), true), who, false);
    addAttendance(addLesson(group, day.addDays(21), false), who, true);
    // The module is used without OpenGroup, since LiczFrekwencje gets the group and the
    // participant as arguments.
    TdmfGrKtch1 module;
    const std::optional<double> rate = module.LiczFrekwencje(group, who);
    ASSERT_TRUE(rate.has_value());
    EXPECT_NEAR(*rate, 66.7, 1e-9);

    // Another group's held lesson is not this group's.
    const int other = addGroup(kKindFirstCommunion, QStringLiteral("Klasa 3b"));
    // Were this lesson counted, the rate would fall to 2 of 4, or 50.0.
    addLesson(other, day, true);
    EXPECT_NEAR(*module.LiczFrekwencje(group, who), 66.7, 1e-9);
}

// The participant dialog's buttons: the rate goes into the row being edited (and is saved
// with it); with no held lesson the rate typed before stays and the user is told why; the
// mean counts every grade, held lesson or not, and shows 0,00 without grades.
TEST_F(CatechesisTest, TheParticipantDialogWorksOutRateAndMean)
{
    const int group = addGroup(kKindFirstCommunion, QStringLiteral("Klasa 3a"));
    // Anna starts with a stored rate of 50.0, so a button that wiped it or wrote 0 would be
    // noticed.
    const int anna = addParticipant(group, addPerson(QStringLiteral("Kowal"), QStringLiteral("Anna")), 50.0);
    const int ewa = addParticipant(group, addPerson(QStringLiteral("Wrona"), QStringLiteral("Ewa")));
    auto window = openGroup(group);
    Dataset* p = window->dmfGrKtch1->qryUczest;

    // No lesson held yet.
    ASSERT_TRUE(p->locate(QStringLiteral("UOGK_ID"), anna));
    {
        ModalScript script;
        // The step is queued before the action is triggered, because the action opens a modal
        // dialog and does not return until the step has run and given the dialog its result.
        script.then([&](QDialog& dialog) {
            auto& d = dynamic_cast<TUczestnikKtch&>(dialog);
            ModalScript::show(dialog);
            // With no held lesson AttendanceRate has no value, so the field must keep its 50.0 and
            // not turn into NULL or 0.
            d.btnFrekwencja->click();
            EXPECT_EQ(p->value(QStringLiteral("UOGK_FREKWENCJA_PROC")).toDouble(), 50.0);
            EXPECT_FALSE(p->value(QStringLiteral("UOGK_FREKWENCJA_PROC")).isNull());
            d.btnSrednia->click();
            EXPECT_TRUE(d.edtSrednia->isVisible());
            EXPECT_EQ(d.edtSrednia->text(), QStringLiteral("0,00"));
            // Rejected leaves the stored participant as it was for the second half of the test.
            return QDialog::Rejected;
        });
        window->tabUczestnicy->actPopraw->trigger();
        EXPECT_EQ(script.pending(), 0);
    }
    // One message for two clicks: only the rate button complains, while a mean without grades is
    // answered with 0,00.
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("przeprowadzonej lekcji")));

    // Anna was present at one of the two held lessons, so her rate is 1/2, or 50.0; her presence
    // at the third, unheld one does not count. Her grades 5, 4 and 4 all count, although one
    // belongs to a lesson she missed and one to the unheld lesson: 13/3 is shown as 4,33.
    const QDateTime day(QDate(2026, 3, 2), QTime(16, 0));
    const int l1 = addLesson(group, day, true), l2 = addLesson(group, day.addDays(7), true),
              l3 = addLesson(group, day.addDays(14), false);
    addGrade(addAttendance(l1, anna, true), 5);
    addGrade(addAttendance(l2, anna, false), 4);
    addGrade(addAttendance(l3, anna, true), 4);
    // Ewa's attendance is there to be left out of Anna's figures.
    addAttendance(l1, ewa, true);
    // The rows were inserted behind the window's back, so the dataset is reloaded, and Anna is
    // looked up again because the refresh need not leave her current.
    window->tabUczestnicy->DataSetRefresh1->trigger();
    ASSERT_TRUE(p->locate(QStringLiteral("UOGK_ID"), anna));
    {
        ModalScript script;
        script.then([&](QDialog& dialog) {
            auto& d = dynamic_cast<TUczestnikKtch&>(dialog);
            ModalScript::show(dialog);
            EXPECT_FALSE(d.edtSrednia->isVisible()) << "hidden until first asked for";
            d.btnFrekwencja->click();
            d.btnSrednia->click();
            EXPECT_EQ(d.edtSrednia->text(), QStringLiteral("4,33"));
            saveShot(dialog, QStringLiteral("TUczestnikKtch"));
            // Saving posts the edited row with the new rate and closes the dialog; the result
            // returned below is the one this click has set.
            d.btnZapisz->click();
            return dialog.result();
        });
        window->tabUczestnicy->actPopraw->trigger();
    }
    EXPECT_NEAR(value(QStringLiteral("SELECT uogk_frekwencja_proc FROM uczestnictwa_osob_gk WHERE uogk_id = :id"),
                      {{QStringLiteral("id"), anna}})
                    .toDouble(),
                50.0, 1e-9);  // one of two held lessons
    EXPECT_EQ(shown(*p, "UOGK_FREKWENCJA_PROC"), QStringLiteral("50,0"));
    saveShot(*window, QStringLiteral("TGrupaKtchIK-Uczestnicy"));
    window->pgcMain->setCurrentWidget(window->tabLekcje);
    // The lessons were added after the window had loaded its empty list, so the count of 3 depends
    // on this refresh.
    window->tabLekcje->DataSetRefresh1->trigger();
    EXPECT_EQ(window->dmfGrKtch1->qryLekcje->rowCount(), 3);
    saveShot(*window, QStringLiteral("TGrupaKtchIK-Lekcje"));
    ModalScript script;
    script.then([](QDialog& dialog) {
        ModalScript::show(dialog);
        saveShot(dialog, QStringLiteral("TLekcja"));
        return QDialog::Rejected;
    });
    window->tabLekcje->actPopraw->trigger();
}

// ---------------------------------------------------------------------------------------
// The attendance list

// Five participants, no list yet: opening the window makes five absent rows; opening it
// again makes none; a participant enrolled later gets a row at the next opening only.
TEST_F(CatechesisTest, TheAttendanceListIsFilledOnce)
{
    const int group = addGroup(kKindFirstCommunion, QStringLiteral("Klasa 3a"));
    for (const char* name : {"Anna", "Beata", "Celina", "Dorota", "Ewa"})
        addParticipant(group, addPerson(QStringLiteral("Kowal"), QString::fromLatin1(name)));
    const int lesson = addLesson(group, QDateTime(QDate(2026, 3, 2), QTime(16, 0)), true);
    auto window = openGroup(group);
    moveToLesson(*window, lesson);
    // One opening of the attendance window, from the double click on the lesson to its close
    // button. Inside, the list must have as many rows as the table holds for the lesson, and each
    // must read "-", since nobody has been marked present.
    const auto open = [&] {
        ModalScript script;
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            auto& list = dynamic_cast<TListaObecnosci&>(dialog);
            EXPECT_EQ(list.lstObecnosci->DataSet()->rowCount(), attendanceRows(lesson));
            for (int row = 0; row < list.lstObecnosci->DataSet()->rowCount(); ++row)
                EXPECT_EQ(list.lstObecnosci->DataSet()->displayText(
                              row, list.lstObecnosci->DataSet()->fieldIndex(QStringLiteral("CLC_F_OBECNY"))),
                          QStringLiteral("-"));
            list.btnZamknij->click();
            return dialog.result();
        });
        // The grid's double click handler is called directly. It returns only after the dialog has
        // closed, so rows can be counted right after open().
        window->tabLekcje->grdMainDblClick();
        // Exactly one dialog came up, and it was the attendance list.
        EXPECT_EQ(script.seen(), QStringList{QStringLiteral("TListaObecnosci")});
    };
    open();
    EXPECT_EQ(attendanceRows(lesson), 5);
    open();
    EXPECT_EQ(attendanceRows(lesson), 5);
    // The sixth participant joins while the group window is open. The row count stays at 5 until
    // the list is opened again, then becomes 6, with the five older rows untouched.
    addParticipant(group, addPerson(QStringLiteral("Nowak"), QStringLiteral("Fryderyka")));
    EXPECT_EQ(attendanceRows(lesson), 5) << "not before the window opens";
    open();
    EXPECT_EQ(attendanceRows(lesson), 6);
}

// Two workstations open the same lesson at once: a row the other one is making (its
// transaction still open) is skipped, not doubled and not an error; the rest are made.
// Once the other has saved, nothing more is made; had it given up, the next opening makes
// the row.
TEST_F(CatechesisTest, TheFillSkipsRowsAnotherWorkstationMakes)
{
    const int group = addGroup(kKindFirstCommunion, QStringLiteral("Klasa 3a"));
    const int first = addParticipant(group, addPerson(QStringLiteral("Kowal"), QStringLiteral("Anna")));
    addParticipant(group, addPerson(QStringLiteral("Kowal"), QStringLiteral("Beata")));
    addParticipant(group, addPerson(QStringLiteral("Kowal"), QStringLiteral("Celina")));
    const int lesson = addLesson(group, QDateTime(QDate(2026, 3, 2), QTime(16, 0)), true);

    // A second connection to the same database plays the other workstation. Its uncommitted rows
    // are invisible to the first connection but still block the unique key.
    db::Connection other;
    other.open(database->params());
    for (const bool commits : {true, false}) {
        SCOPED_TRACE(commits ? "the other saves" : "the other gives up");
        // Each round starts without attendance rows and with a new module, so the second does not
        // lean on what the first has made.
        connection().execute(QStringLiteral("DELETE FROM uczestnictwa_os_lek"));
        TdmfGrKtch1 module;
        module.OpenGroup(group);
        ASSERT_TRUE(module.qryLekcje->locate(QStringLiteral("LEK_ID"), lesson));
        {
            // The held row is for the first of the three participants and the same lesson, the
            // very pair the fill wants to insert.
            HeldTransaction held(other);
            held.execute(QStringLiteral("INSERT INTO uczestnictwa_os_lek (uol_id, uol_lek_id, uol_uogk_id, "
                                        "uol_f_obecny) VALUES (999999, %1, %2, 1)")
                             .arg(lesson)
                             .arg(first));
            // Bounds how long the row can stay held, should the fill wait for it instead of
            // skipping it.
            held.rollbackAfter(std::chrono::seconds(20));
            EXPECT_NO_THROW(module.OpenAttendance());
            // Three participants less the one whose row is still uncommitted elsewhere.
            EXPECT_EQ(module.qryLstObec->rowCount(), 2);
            // In the other round nothing is committed, and the held insert is given up at the end
            // of the block.
            if (commits)
                held.commit();
        }
        // Both rounds must end with three rows by different ways: after a commit, the other's row
        // and the two made before, with nothing added; after a rollback, those two and one made
        // now for the skipped participant.
        module.OpenAttendance();
        EXPECT_EQ(attendanceRows(lesson), 3);
        // A total of three could also hide a doubled row, so the contested participant is counted
        // separately.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM uczestnictwa_os_lek WHERE uol_uogk_id = :p"),
                        {{QStringLiteral("p"), first}})
                      .toInt(),
                  1);
        EXPECT_EQ(module.qryLstObec->rowCount(), 3);
        module.qryLstObec->close();
    }
    other.close();
    // The unique key itself: a second row for the same participant and lesson is refused.
    EXPECT_THROW(addAttendance(lesson, first, false), db::DbError);
}

// "Obecny" (and Ctrl+O, and a double click) flips the current row; it is saved on leaving
// the row or closing the window. A grade added to a row is shown with its word and value.
TEST_F(CatechesisTest, TheAttendanceWindowMarksPresenceAndGrades)
{
    const int group = addGroup(kKindFirstCommunion, QStringLiteral("Klasa 3a"));
    const int anna = addParticipant(group, addPerson(QStringLiteral("Kowal"), QStringLiteral("Anna")));
    addParticipant(group, addPerson(QStringLiteral("Wrona"), QStringLiteral("Ewa")));
    const int lesson = addLesson(group, QDateTime(QDate(2026, 3, 2), QTime(16, 0)), true);
    auto window = openGroup(group);
    moveToLesson(*window, lesson);
    ModalScript script;
    // Two steps for two nested dialogs. The first drives the attendance window; when it asks for a
    // new grade, the grade dialog opens on top and the second step runs before the first goes on.
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& list = dynamic_cast<TListaObecnosci&>(dialog);
        Dataset* a = list.lstObecnosci->DataSet();
        // The list is sorted by surname, so Kowal comes before Wrona and Anna's row is the current
        // one from the start.
        EXPECT_EQ(shown(*a, "CLC_UCZESTNIK_I"), QStringLiteral("Kowal Anna"));
        // The shortcut is sent to the grid as a key press, so the grid is given the focus as it
        // would have under a user's hands.
        list.lstObecnosci->grdMain->setFocus();
        QTest::keyClick(list.lstObecnosci->grdMain, Qt::Key_O, Qt::ControlModifier);
        // The fill made the row absent, so one press turns "-" into "+".
        EXPECT_EQ(shown(*a, "CLC_F_OBECNY"), QStringLiteral("+"));
        list.lstOceny->actDodaj->trigger();  // saves the row first, then the grade dialog
        EXPECT_EQ(shown(*list.lstOceny->DataSet(), "OWN_OCENA_SLO"), QStringLiteral("dobry"));
        EXPECT_EQ(shown(*list.lstOceny->DataSet(), "OWN_OCENA_LICZ"), QStringLiteral("4,0"));
        // Leaving a row is what saves it: the cursor moves to Ewa, the double click marks her
        // present, and going back to Anna saves Ewa's change.
        a->next();
        list.lstObecnosci->DoDblClick();
        a->prior();
        saveShot(dialog, QStringLiteral("TListaObecnosci"));
        list.btnZamknij->click();
        return dialog.result();
    });
    script.then([&](QDialog& dialog) {
        auto& grade = dynamic_cast<TOcena&>(dialog);
        ModalScript::show(dialog);
        auto* combo = grade.Field<DbLookupCombo>("cbxOcena");
        combo->setCurrentIndex(combo->findText(QStringLiteral("dobry")));
        // Setting the index in code does not emit activated, which a combo box sends only for a
        // choice made by the user, so it is sent by hand for the dialog to take the grade over.
        emit combo->activated(combo->currentIndex());
        // The numeric value follows from the word that was chosen; it is not typed.
        EXPECT_EQ(grade.Field<QLineEdit>("edtOcenaLicz")->text(), QStringLiteral("4,0"));
        saveShot(dialog, QStringLiteral("TOcena"));
        grade.btnZapisz->click();
        return dialog.result();
    });
    window->actListaObecnosci->trigger();
    EXPECT_EQ(script.pending(), 0);
    // The sum of the flags is the number of participants present: Anna by the key, Ewa by the
    // double click.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(uol_f_obecny) FROM uczestnictwa_os_lek WHERE uol_lek_id = :l"),
                    {{QStringLiteral("l"), lesson}})
                  .toInt(),
              2);
    // The grade must hang on Anna's attendance row, the one current when it was added.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM oceny_uczestn_lekcji JOIN uczestnictwa_os_lek ON "
                                   "oul_uol_id = uol_id WHERE uol_uogk_id = :p"),
                    {{QStringLiteral("p"), anna}})
                  .toInt(),
              1);
}

// ---------------------------------------------------------------------------------------
// Lessons

// The suite runs in Polish time (see its CMake file), so the clock changes are real here.
TEST_F(CatechesisTest, LessonsLastFortyFiveMinutesAcrossMidnightAndClockChanges)
{
    // In a zone without these clock changes the night cases would prove nothing, so the test stops
    // here if the zone is not the expected one.
    ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Warsaw"));
    struct Case {
        const char* name;
        QDateTime start, end;
    };
    // The end is 45 minutes of elapsed time after the start, not 45 added to the clock reading. In
    // spring, 01:30 plus 30 minutes reaches 02:00, which is read as 03:00, and the other 15 give
    // 03:15. In autumn 02:15 comes twice, and the lesson ends at the first. The afternoon case
    // shares the spring date but lies after the change, so plain addition holds.
    for (const Case& c : {
             Case{"before midnight", QDateTime(QDate(2026, 12, 14), QTime(23, 30)),
                  QDateTime(QDate(2026, 12, 15), QTime(0, 15))},
             // 02:00 to 03:00 does not exist that night: 45 minutes from 01:30 end at 03:15.
             Case{"clocks go forward", QDateTime(QDate(2027, 3, 28), QTime(1, 30)),
                  QDateTime(QDate(2027, 3, 28), QTime(3, 15))},
             Case{"clocks go back", QDateTime(QDate(2027, 10, 31), QTime(1, 30)),
                  QDateTime(QDate(2027, 10, 31), QTime(2, 15))},
             Case{"an afternoon", QDateTime(QDate(2027, 3, 28), QTime(10, 0)),
                  QDateTime(QDate(2027, 3, 28), QTime(10, 45))},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LessonEnd(c.start), c.end);
        // An end earlier than its start would be refused on saving, so the proposed one must not
        // be.
        EXPECT_GE(LessonEnd(c.start), c.start);
    }
    // Seconds and milliseconds are cut off, so a proposed start falls on a whole minute.
    const QDateTime now = LessonStartNow();
    EXPECT_EQ(now.time().second(), 0);
    EXPECT_EQ(now.time().msec(), 0);
}

// A new lesson: now (to the minute), 45 minutes, not held, the group's leader, the first
// active room. A start moved to 23:30 ends 00:15 the next day, moved back to 10:00 it ends
// 10:45 of its own day; an end before the start is refused with the message and the lesson
// stays in edit; an end equal to the start is saved.
TEST_F(CatechesisTest, ANewLessonTakesItsDefaultsAndItsTimesAreChecked)
{
    // Takes away the room from SetUp as well, which has the same position, 10, as the chapel and
    // would make the first room ambiguous.
    emptyTables({"lokale_katechetyczne"});
    // The later position is inserted first, so picking the oldest row would give the wrong room.
    // The inactive room has the lowest position of all, 5, and must be passed over; that leaves
    // the chapel at 10.
    const int second = addRoom(QStringLiteral("Salka"), 20);
    const int first = addRoom(QStringLiteral("Kaplica"), 10);
    addRoom(QStringLiteral("Stara sala"), 5, false);
    const int group = addGroup(kKindConfirmation, QStringLiteral("Bierzmowanie 2026"));
    TdmfGrKtch1 module;
    module.OpenGroup(group);
    Dataset& l = *module.qryLekcje;
    // The defaults are filled in by the append itself and can be read before anything is saved.
    l.append();
    EXPECT_EQ(l.intValue(QStringLiteral("LEK_LKTCH_ID")), first);
    EXPECT_NE(second, first);
    // Comes from the group's own leader, which addGroup sets.
    EXPECT_EQ(l.text(QStringLiteral("LEK_NAUCZYCIEL")), QStringLiteral("ks. Jan Nowak"));
    EXPECT_EQ(l.intValue(QStringLiteral("LEK_F_PRZEPROWADZONO")), 0);
    const QDateTime start = l.value(QStringLiteral("LEK_DT_ROZP")).toDateTime();
    EXPECT_EQ(start.time().second(), 0);
    EXPECT_EQ(l.value(QStringLiteral("LEK_DT_ZAK")).toDateTime(), start.addSecs(2700));

    l.setValue(QStringLiteral("LEK_TEMAT"), QStringLiteral("Dary Ducha Świętego"));
    // Setting the start recomputes the end at once: 23:30 plus 45 minutes is 00:15 on the 15th.
    l.setValue(QStringLiteral("LEK_DT_ROZP"), QDateTime(QDate(2026, 12, 14), QTime(23, 30)));
    EXPECT_EQ(l.value(QStringLiteral("LEK_DT_ZAK")).toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(0, 15)));
    // Moving the start back must bring the date of the end back too. Changing only its time would
    // leave 10:45 on the 15th.
    l.setValue(QStringLiteral("LEK_DT_ROZP"), QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    EXPECT_EQ(l.value(QStringLiteral("LEK_DT_ZAK")).toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(10, 45)));

    // The start stays at 10:00 on the 14th in all cases; only the end varies.
    struct End {
        const char* name;
        QVariant end;
        bool saved;
    };
    // The order matters: a refused post leaves the same lesson in edit for the next case, while
    // the accepted one ends the editing and so comes last. An empty end gets the same message as
    // one that is too early.
    for (const End& c : {End{"before the start", QDateTime(QDate(2026, 12, 14), QTime(9, 0)), false},
                         End{"empty", QVariant(), false},
                         End{"equal to the start", QDateTime(QDate(2026, 12, 14), QTime(10, 0)), true}}) {
        SCOPED_TRACE(c.name);
        // The count of one below is meant for this case alone.
        presenter.clear();
        l.setValue(QStringLiteral("LEK_DT_ZAK"), c.end);
        EXPECT_EQ(l.post(), c.saved);
        if (c.saved) {
            EXPECT_TRUE(presenter.empty());
        } else {
            ASSERT_EQ(presenter.count(), 1);
            EXPECT_EQ(presenter.last().title, QStringLiteral("Błąd"));
            EXPECT_EQ(presenter.last().text,
                      QStringLiteral("Moment rozpoczęcia lekcji nie może następować po momencie jej zakończenia."));
            EXPECT_TRUE(l.isEditing());
            // The text typed earlier must survive the refusal.
            EXPECT_EQ(l.text(QStringLiteral("LEK_TEMAT")), QStringLiteral("Dary Ducha Świętego"));
        }
    }
}

// With no active room the new lesson's room is empty (NULL, not 0), and saving asks for it
// by name instead of breaking the foreign key.
TEST_F(CatechesisTest, NoActiveRoomLeavesTheRoomEmpty)
{
    emptyTables({"lokale_katechetyczne"});
    // The only room is inactive, so there is none to propose.
    addRoom(QStringLiteral("Stara sala"), 5, false);
    const int group = addGroup(kKindConfirmation, QStringLiteral("Bierzmowanie 2026"));
    TdmfGrKtch1 module;
    module.OpenGroup(group);
    Dataset& l = *module.qryLekcje;
    l.append();
    // A 0 here would point at a room that does not exist and fail on the foreign key; NULL is
    // caught earlier as a required field left empty.
    EXPECT_TRUE(l.isNull(QStringLiteral("LEK_LKTCH_ID")));
    l.setValue(QStringLiteral("LEK_TEMAT"), QStringLiteral("Wstęp"));
    // The topic is filled in first, so the room is the field left to complain about.
    EXPECT_EQ(postRefusal(l), QStringLiteral("Pole „Sala katechetyczna” musi być wypełnione."));
    EXPECT_TRUE(l.isEditing());
    // Drops the unsaved lesson that the refusal left in edit.
    l.cancel();
}

// ---------------------------------------------------------------------------------------
// Pickers and windows

// Each kind's picker lists its own groups only, newest first; choosing on an empty list
// answers 0 (the main window then opens an empty group window); cancelling answers nothing.
TEST_F(CatechesisTest, EachPickerListsItsOwnKind)
{
    // A group of the other kind, which must not appear among the two first communion groups.
    addGroup(kKindConfirmation, QStringLiteral("Bierzmowanie"));
    const int older = addGroup(kKindFirstCommunion, QStringLiteral("Komunia A"), QDate(2024, 9, 1));
    // Inserted last but expected first, as the list goes by the founding date downwards.
    const int newer = addGroup(kKindFirstCommunion, QStringLiteral("Komunia B"), QDate(2025, 9, 1));
    {
        TbcGkLW picker(FirstCommunionGroups());
        ModalScript::show(picker);
        Dataset* d = picker.GroupList()->DataSet();
        ASSERT_EQ(d->rowCount(), 2);
        EXPECT_EQ(d->intValue(QStringLiteral("GK_ID")), newer);
        // ChosenId follows the current row, so moving to the last one selects the older group.
        d->last();
        EXPECT_EQ(picker.ChosenId(), older);
        EXPECT_EQ(shown(*d, "CLC_F_AKTYWNA"), QStringLiteral("+"));
        // The year shown is taken from the founding date, 1 September 2024.
        EXPECT_EQ(shown(*d, "CLC_ROK_ZAL"), QStringLiteral("2024"));
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Grupy katechetyczne - PRZYGOTOWANIE DO PIERWSZEJ KOMUNII"));
        saveShot(picker, QStringLiteral("TGkIkLW"));
    }
    ModalScript script;
    // The steps are used up in the order the dialogs open: this one presses the choose button in
    // the first picker, the next one cancels the second.
    script.then([](QDialog& dialog) {
        ModalScript::show(dialog);
        dynamic_cast<TbcGkLW&>(dialog).btnWybierz->click();
        return dialog.result();
    });
    script.thenClose(QDialog::Rejected);
    // Emptied before the pickers run, so the choose button is pressed with no row to choose.
    emptyTables({"grupy_katechetyczne"});
    // The two answers differ: 0 is a choice made on an empty list, an invalid QVariant is a
    // cancelled dialog. A caller that turned both into a number could not tell them apart.
    EXPECT_EQ(RunModalForm(QStringLiteral("TGkBieLW"), nullptr), QVariant(0));
    EXPECT_TRUE(RunModalForm(QStringLiteral("TGkIkLW"), nullptr).isNull());
    // Continues with that 0: the window opens on no group, shows no participants and still starts
    // on the first tab.
    auto empty = openGroup(0, ConfirmationGroups());
    EXPECT_EQ(empty->dmfGrKtch1->qryUczest->rowCount(), 0);
    EXPECT_EQ(empty->pgcMain->currentWidget(), empty->tabUczestnicy);
}

// A new group from the picker: the picker's kind, today, active; a required name is asked
// for by name and the dialog stays open with what was typed.
TEST_F(CatechesisTest, TheGroupDialogAddsAGroupOfThePickersKind)
{
    TbcGkLW picker(ConfirmationGroups());
    ModalScript::show(picker);
    ModalScript script;
    // The leader is set while the name is left out, so the first save is refused for the name
    // only. The dialog must stay open and keep the leader, which is checked in the saved row.
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& d = dynamic_cast<TbcGkPoz&>(dialog);
        d.cbxProwadzacy->setCurrentText(QStringLiteral("ks. Piotr Łęcki"));
        saveShot(dialog, QStringLiteral("TbcGkPoz"));
        d.btnZapisz->click();  // no name
        EXPECT_TRUE(d.isVisible());
        auto* name = d.Field<QLineEdit>("edtNazwa");
        name->setFocus();
        typeText(name, QStringLiteral("Grupa św. Józefa"));
        d.btnZapisz->click();
        return dialog.result();
    });
    picker.GroupList()->actDodaj->trigger();
    EXPECT_EQ(script.pending(), 0);
    ASSERT_GE(presenter.count(), 1);
    // The first message recorded is the refusal, and it names the empty field.
    EXPECT_TRUE(presenter.requests().front().text.contains(QStringLiteral("Nazwa")));
    // There is no condition on the group because the table was emptied in SetUp and this dialog
    // has saved the only row.
    const QVariantList saved = row(QStringLiteral("SELECT gk_rktch_id, gk_nazwa, gk_prowadzacy, gk_dt_zal, "
                                                  "gk_f_aktywna FROM grupy_katechetyczne"));
    // Guards the indexing below, which would read past the end if no row had come back.
    ASSERT_EQ(saved.size(), 5);
    EXPECT_EQ(saved[0].toInt(), kKindConfirmation);
    EXPECT_EQ(saved[1].toString(), QStringLiteral("Grupa św. Józefa"));
    EXPECT_EQ(saved[2].toString(), QStringLiteral("ks. Piotr Łęcki"));
    EXPECT_EQ(saved[3].toDate(), QDate::currentDate());
    EXPECT_EQ(saved[4].toInt(), 1);
    // After the save the picker stands on the new group, so it can be chosen straight away.
    EXPECT_EQ(picker.ChosenId(), picker.GroupList()->DataSet()->intValue(QStringLiteral("GK_ID")));
}

// Two group windows at once, each over its own group; the keys shared by the two tabs act
// on the tab shown: Ctrl+D on the lessons adds a lesson (not a participant), on the
// participants it runs the person picker and enrols the person chosen.
TEST_F(CatechesisTest, GroupWindowsAreIndependentAndKeysActOnTheTabShown)
{
    const int a = addGroup(kKindFirstCommunion, QStringLiteral("Klasa 3a"));
    const int b = addGroup(kKindFirstCommunion, QStringLiteral("Klasa 3b"));
    const int person = addPerson(QStringLiteral("Łoś"), QStringLiteral("Jan"),
                                 {{QStringLiteral("o_data_ur"), QDate(2017, 5, 4)},
                                  {QStringLiteral("o_miejsce_ur"), QStringLiteral("Kraków")}});
    // Only the second group has a participant, which tells the two windows' datasets apart.
    addParticipant(b, addPerson(QStringLiteral("Kowal"), QStringLiteral("Ewa")));
    auto first = openGroup(a);
    auto second = openGroup(b);
    EXPECT_EQ(first->findChild<QLineEdit*>(QStringLiteral("edtNazwa"))->text(), QStringLiteral("Klasa 3a"));
    EXPECT_EQ(second->findChild<QLineEdit*>(QStringLiteral("edtNazwa"))->text(), QStringLiteral("Klasa 3b"));
    EXPECT_EQ(first->dmfGrKtch1->qryUczest->rowCount(), 0);
    EXPECT_EQ(second->dmfGrKtch1->qryUczest->rowCount(), 1);

    // Two windows with the same shortcuts are open, so the first is activated, and the events are
    // processed for the tab change to take effect before a key is sent.
    first->activateWindow();
    first->pgcMain->setCurrentWidget(first->tabLekcje);
    QApplication::processEvents();
    {
        ModalScript script;
        // The lesson dialog is only to be seen opening; rejecting it leaves no lesson behind.
        script.thenClose(QDialog::Rejected);
        QTest::keyClick(first->tabLekcje->grdMain, Qt::Key_D, Qt::ControlModifier);
        // Had the key reached the participants tab, the name seen here would not be the lesson
        // dialog's.
        EXPECT_EQ(script.seen(), QStringList{QStringLiteral("TLekcja")});
    }
    first->pgcMain->setCurrentWidget(first->tabUczestnicy);
    QApplication::processEvents();
    // Sets the answer of the person picker in advance; the picker returns this person when the key
    // press asks for one.
    chosenPerson() = personRecord(person);
    QTest::keyClick(first->tabUczestnicy->grdMain, Qt::Key_D, Qt::ControlModifier);
    Dataset* p = first->dmfGrKtch1->qryUczest;
    EXPECT_TRUE(presenter.empty()) << (presenter.empty() ? std::string() : presenter.last().text.toStdString());
    ASSERT_EQ(p->rowCount(), 1);
    // The participant is saved as soon as the person is chosen. A dataset still in insert would
    // mean an unfinished row.
    EXPECT_EQ(p->state(), DatasetState::Browse);
    EXPECT_EQ(shown(*p, "CLC_UCZESTNIK_I"), QStringLiteral("Łoś Jan"));
    // The birthplace belongs to the person and is there right after enrolling, without a refresh
    // by hand.
    EXPECT_EQ(shown(*p, "O_MIEJSCE_UR"), QStringLiteral("Kraków"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM uczestnictwa_osob_gk WHERE uogk_gk_id = :g"),
                    {{QStringLiteral("g"), a}})
                  .toInt(),
              1);
    EXPECT_EQ(second->dmfGrKtch1->qryUczest->rowCount(), 1) << "the other window is not refreshed";

    // The picker cancelled: nothing is enrolled and nothing stays in insert.
    chosenPerson().clear();
    first->tabUczestnicy->actDodaj->trigger();
    EXPECT_EQ(p->rowCount(), 1);
    EXPECT_EQ(p->state(), DatasetState::Browse);
}

// ---------------------------------------------------------------------------------------
// Premarital catechesis

TEST_F(CatechesisTest, PremaritalEntriesNeedOnePersonAndAnEndWhenCompleted)
{
    const int woman = addPerson(QStringLiteral("Łoś"), QStringLiteral("Maria"));
    TdmfKtchPS module;
    Dataset& k = *module.qryKtch;
    k.open();
    // One entry is appended here and carried through all the checks below, so each starts from the
    // fields the previous one has left.
    k.append();
    EXPECT_EQ(k.value(QStringLiteral("KTPS_DT_POCZATKU")).toDate(), QDate::currentDate());
    EXPECT_EQ(k.intValue(QStringLiteral("KTPS_F_UKONCZONO")), 0);

    // A case changes the entry and then tries to save it; an empty message means that the save
    // must succeed.
    struct Check {
        const char* name;
        std::function<void()> change;
        const char* message;  // empty: saved
    };
    const Check checks[] = {
        {"neither person (nor a leader: the persons are asked for first)", [] {},
         "Katecheza musi mieć co najmniej jednego słuchacza."},
        {"a person but no leader",
         [&] {
             // With a person set, the missing leader is the next thing asked for. Then the leader
             // is filled in and the person removed, so the save after this change is refused for
             // the listener, this time with a leader present.
             k.setValue(QStringLiteral("KTPS_ONA_O_ID"), woman);
             EXPECT_EQ(postRefusal(k), QStringLiteral("Pole „Prowadzący” musi być wypełnione."));
             k.setValue(QStringLiteral("KTPS_PROWADZACY"), QStringLiteral("ks. Jan Nowak"));
             k.setValue(QStringLiteral("KTPS_ONA_O_ID"), QVariant());
         },
         "Katecheza musi mieć co najmniej jednego słuchacza."},
        {"completed: the end is today",
         [&] {
             // Ticking the entry as completed fills in today as its end. The end is then emptied
             // again to reach the refusal for a completed entry without one.
             k.setValue(QStringLiteral("KTPS_ONA_O_ID"), woman);
             k.setValue(QStringLiteral("KTPS_F_UKONCZONO"), 1);
             EXPECT_EQ(k.value(QStringLiteral("KTPS_DT_KONCA")).toDate(), QDate::currentDate());
             k.setValue(QStringLiteral("KTPS_DT_KONCA"), QVariant());
         },
         "Jeśli zaznaczono katechezę jako ukończoną, to należy podać datę jej zakończenia."},
        {"only the woman, completed with an end",
         [&] { k.setValue(QStringLiteral("KTPS_DT_KONCA"), QDate(2026, 6, 1)); }, ""},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.name);
        presenter.clear();
        c.change();
        const bool saved = k.post();
        // The first character tells the cases apart: a terminator at once means an empty message,
        // hence a save.
        EXPECT_EQ(saved, !*c.message);
        if (*c.message) {
            ASSERT_EQ(presenter.count(), 1);
            EXPECT_EQ(presenter.last().title, QStringLiteral("Błąd"));
            EXPECT_EQ(presenter.last().text, QString::fromUtf8(c.message));
            // The entry must stay in edit, or the next case would have nothing to change.
            EXPECT_TRUE(k.isEditing());
        }
    }
    // Three refusals and one save leave exactly one row.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM katechezy_pslub")).toInt(), 1);
}

// The entry window as the user fills it: the woman chosen through the picker, "Zakończono"
// ticked (the end becomes today), the leader typed; the list shows the entry numbered after
// the year's last, "+" under "Ukończono".
TEST_F(CatechesisTest, ThePremaritalEntryWindowSavesAnEntry)
{
    const int woman = addPerson(QStringLiteral("Łoś"), QStringLiteral("Maria"),
                                {{QStringLiteral("o_nazwisko_rodowe"), QStringLiteral("Wrona")}});
    // Entries are numbered within a year, and the new one gets today's date, so the earlier entry
    // has to lie in the current year to affect its number.
    const int year = QDate::currentDate().year();
    // The year's last number is 7 and there are no entries 1 to 6, so the expected 8 comes from
    // the highest number, not from the count of rows.
    addGeneratedRow(QStringLiteral("katechezy_pslub"), QStringLiteral("ktps"),
           {{QStringLiteral("ktps_rok"), year},
            {QStringLiteral("ktps_lp"), 7},
            {QStringLiteral("ktps_dt"), QDate(year, 1, 2)},
            {QStringLiteral("ktps_ony_o_id"), addPerson(QStringLiteral("Kruk"), QStringLiteral("Adam"))},
            {QStringLiteral("ktps_prowadzacy"), QStringLiteral("ks. Jan Nowak")},
            {QStringLiteral("ktps_f_ukonczono"), 0}});
    auto list = openList<TKatechezyPSlub>();
    ModalScript script;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& entry = dynamic_cast<TKatechezyPSlubPos&>(dialog);
        // Set before the click, because the pick button takes its answer from here.
        chosenPerson() = personRecord(woman);
        entry.Field<TRecordLink>("btnUczestniczka")->btnPick->click();
        // The entry window writes the first name first; the list further down shows the same
        // person surname first.
        EXPECT_EQ(entry.Field<QLineEdit>("edtUczestniczka")->text(), QStringLiteral("Maria Łoś"));
        EXPECT_EQ(entry.Field<QLineEdit>("edtRodoweA")->text(), QStringLiteral("Wrona"));
        entry.Field<DbCheckBox>("chkUkonczono")->click();
        EXPECT_EQ(entry.DataSet()->value(QStringLiteral("KTPS_DT_KONCA")).toDate(), QDate::currentDate());
        auto* leader = entry.Field<DbComboEdit>("cbxProwadzacy");
        leader->setFocus();
        // Typed into the combo box's own line edit, as a leader who need not be on its list.
        typeText(leader->lineEdit(), QStringLiteral("ks. Paweł Żak"));
        saveShot(dialog, QStringLiteral("TKatechezyPSlubPos"));
        entry.btnZapisz->click();
        return dialog.result();
    });
    list->actDodaj->trigger();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    Dataset& d = *list->DataSet();
    // The highest number of the year, 7, plus one.
    EXPECT_EQ(d.intValue(QStringLiteral("KTPS_LP")), 8);
    EXPECT_EQ(shown(d, "CLC_UCZESTNICZKA_I"), QStringLiteral("Łoś Maria"));
    EXPECT_EQ(shown(d, "CLC_F_UKONCZONO"), QStringLiteral("+"));
    EXPECT_EQ(d.text(QStringLiteral("KTPS_PROWADZACY")), QStringLiteral("ks. Paweł Żak"));
    saveShot(*list, QStringLiteral("TKatechezyPSlub"));
}

// ---------------------------------------------------------------------------------------
// Prints

// The participants in Polish order ("Łoś" after "Lis", before "Mazur"; equal surnames by
// first, then second name), the rate as "66,7 %" and an empty one as a bare "%"; every text
// inside its cell; a group without participants or lessons gives the no-data message.
TEST_F(CatechesisTest, GroupPrintsListInPolishOrder)
{
    const int group = addGroup(kKindFirstCommunion, QStringLiteral("Klasa 3a"));
    // The people are inserted out of order, so the order on paper has to come from the print. The
    // three named Kowal go by first name, Adam before Ewa, and the two called Ewa by second name,
    // Anna before Maria.
    addParticipant(group, addPerson(QStringLiteral("Mazur"), QStringLiteral("Adam")), 100.0, 5);
    addParticipant(group, addPerson(QStringLiteral("Łoś"), QStringLiteral("Jan")), 66.7, 4);
    // No rate and no grade: this is the line that prints a bare "%".
    addParticipant(group, addPerson(QStringLiteral("Lis"), QStringLiteral("Piotr")));
    addParticipant(group, addPerson(QStringLiteral("Kowal"), QStringLiteral("Ewa"), {{QStringLiteral("o_imie2"), QStringLiteral("Maria")}}));
    addParticipant(group, addPerson(QStringLiteral("Kowal"), QStringLiteral("Ewa"), {{QStringLiteral("o_imie2"), QStringLiteral("Anna")}}));
    addParticipant(group, addPerson(QStringLiteral("Kowal"), QStringLiteral("Adam")));
    // The later lesson is inserted first and has no end time, so the list has to sort by date and
    // cope with an empty end. The other one gets the usual 45 minutes, from 16:00 to 16:45.
    addLesson(group, QDateTime(QDate(2026, 3, 9), QTime(16, 0)), true, QStringLiteral("Drugi temat"), QVariant());
    addLesson(group, QDateTime(QDate(2026, 3, 2), QTime(16, 0)), false, QStringLiteral("Pierwszy temat"));
    const TIdName named{group, QStringLiteral("Klasa 3a")};
    // The prints are created by name as general print dialogs, and the group can only be handed
    // over through the catechesis type.
    const auto handOver = [&](TbcPrintDlg& print) {
        dynamic_cast<TprtGrpKtch&>(print).SetGroup(named, QStringLiteral("ks. Jan Nowak"));
    };
    for (const TGrpKtchPrintSpec& spec : GroupPrints())
        ExpectEveryTextFits(spec.name, handOver, 10);

    // The texts need not be adjacent in the PDF, but each has to come after the one before it.
    struct Expected {
        const char* print;
        QStringList inOrder;
    };
    // The group is of the first communion kind, yet the second print carries the confirmation
    // heading: the heading belongs to the print, and the people listed come from the group handed
    // over.
    for (const Expected& c : {
             Expected{"TprtGrpKtchIkOcenyFrekw",
                      {QStringLiteral("LISTA CZŁONKÓW GRUPY KATECHETYCZNEJ"),
                       QStringLiteral("PRZYGOTOWANIE DO PIERWSZEJ KOMUNII ŚWIĘTEJ"), QStringLiteral("OCENY I FREKWENCJE"),
                       QStringLiteral("Klasa 3a"), QStringLiteral("ks. Jan Nowak"), QStringLiteral("Kowal Adam"),
                       QStringLiteral("Kowal Ewa Anna"), QStringLiteral("Kowal Ewa Maria"), QStringLiteral("Lis Piotr"),
                       QStringLiteral("Łoś Jan"), QStringLiteral("dobry"), QStringLiteral("66,7"), QStringLiteral("%"),
                       QStringLiteral("Mazur Adam"), QStringLiteral("100,0"), QStringLiteral("Razem pozycji: 6")}},
             Expected{"TprtGrpKtchBieListaUczestnikow",
                      {QStringLiteral("PRZYGOTOWANIE DO BIERZMOWANIA"), QStringLiteral("Lis Piotr"),
                       QStringLiteral("Łoś Jan"), QStringLiteral("Mazur Adam")}},
             Expected{"TprtGrpKtchIkLstLekcji",
                      {QStringLiteral("LISTA LEKCJI GRUPY KATECHETYCZNEJ"), QStringLiteral("2026-03-02"),
                       QStringLiteral("16:00"), QStringLiteral("16:45"), QStringLiteral("Pierwszy temat"),
                       QStringLiteral("2026-03-09"), QStringLiteral("Drugi temat"), QStringLiteral("Razem lekcji: 2")}},
         }) {
        SCOPED_TRACE(c.print);
        std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QString::fromLatin1(c.print)));
        handOver(*print);
        const QString file = pdfFile(c.print) + QStringLiteral(".pdf");
        ASSERT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
        const PdfText pdf = ReadPdf(file);
        // Receives the text that was not found, for the failure message.
        QString missing;
        EXPECT_TRUE(InOrder(pdf.all(), c.inOrder, &missing)) << missing.toStdString() << "\n" << pdf.all().toStdString();
    }

    // Given only the group's key (olvex --print … --id): its name and leader from the database.
    for (const TGrpKtchPrintSpec& spec : GroupPrints()) {
        SCOPED_TRACE(spec.name);
        std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QString::fromLatin1(spec.name)));
        // Tells that the print can be run from a single key, which is what SetKey supplies in
        // place of the name and leader.
        EXPECT_EQ(print->ParamStyle(), TPrintParams::Key);
        print->SetKey(group);
        // The suffix keeps these files apart from those exported above.
        const QString file = pdfFile(spec.name) + QStringLiteral("_klucz.pdf");
        ASSERT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
        EXPECT_TRUE(ReadPdf(file).all().contains(QStringLiteral("Klasa 3a")));
    }

    const int empty = addGroup(kKindFirstCommunion, QStringLiteral("Pusta"));
    for (const TGrpKtchPrintSpec& spec : GroupPrints()) {
        SCOPED_TRACE(spec.name);
        // Each print has to report the missing data itself, so the messages start from none.
        presenter.clear();
        std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QString::fromLatin1(spec.name)));
        dynamic_cast<TprtGrpKtch&>(*print).SetGroup({empty, QStringLiteral("Pusta")}, {});
        // The result is separate from a failed export: nothing went wrong, there is just nothing
        // to print.
        EXPECT_EQ(print->ExportPdf(pdfFile("empty.pdf")), TbcPrint::TExportResult::NoData);
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().text, TbcPrint::NoDataMessage);
    }
}

// The premarital list of January 2010 holds the entries started on either boundary day and
// none outside; a couple with one person missing prints that line empty.
TEST_F(CatechesisTest, ThePremaritalListCoversItsPeriod)
{
    // The address parts are stored separately and appear as one line, "Kraków, ul. Długa 5".
    const int man = addPerson(QStringLiteral("Łoś"), QStringLiteral("Jan"),
                              {{QStringLiteral("o_a_miejscowosc"), QStringLiteral("Kraków")},
                               {QStringLiteral("o_a_ulica"), QStringLiteral("Długa")},
                               {QStringLiteral("o_a_nr_domu"), QStringLiteral("5")}});
    const int woman = addPerson(QStringLiteral("Lis"), QStringLiteral("Anna"));
    // Both dates of an entry get the same day, and the year is fixed at 2010 even for the one
    // started in December 2009, so the printed numbers run from 2010/1 to 2010/4.
    const auto add = [](int number, const QDate& start, const QVariant& him, const QVariant& her) {
        addGeneratedRow(QStringLiteral("katechezy_pslub"), QStringLiteral("ktps"),
               {{QStringLiteral("ktps_rok"), 2010},
                {QStringLiteral("ktps_lp"), number},
                {QStringLiteral("ktps_dt"), start},
                {QStringLiteral("ktps_ony_o_id"), him},
                {QStringLiteral("ktps_ona_o_id"), her},
                {QStringLiteral("ktps_prowadzacy"), QStringLiteral("ks. Jan Nowak")},
                {QStringLiteral("ktps_dt_poczatku"), start},
                {QStringLiteral("ktps_f_ukonczono"), 0}});
    };
    // The four starts sit on either side of both limits: the day before, the first day, the last
    // day, the day after. Numbers 2 and 3 belong to the list.
    add(1, QDate(2009, 12, 31), man, woman);
    add(2, QDate(2010, 1, 1), man, woman);
    // The man is missing here, while the woman is the same as in entry 2. Her name must therefore
    // appear a second time, after "2010/3".
    add(3, QDate(2010, 1, 31), QVariant(), woman);
    add(4, QDate(2010, 2, 1), man, QVariant());
    // Both limits belong to the period.
    const auto period = [](TbcPrintDlg& print) { print.SetDateRange(QDate(2010, 1, 1), QDate(2010, 1, 31)); };
    ExpectEveryTextFits("TprtWydLstKatechezPSlub", period, 10, 2);
    std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtWydLstKatechezPSlub")));
    period(*print);
    const QString file = pdfFile("katechezy_pslub.pdf");
    ASSERT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
    const QString text = ReadPdf(file).all();
    QString missing;
    EXPECT_TRUE(InOrder(text,
                        {QStringLiteral("KATECHEZY PRZEDŚLUBNE"), QStringLiteral("2010/2"), QStringLiteral("Łoś Jan"),
                         QStringLiteral("Kraków, ul. Długa 5"), QStringLiteral("Lis Anna"), QStringLiteral("2010/3"),
                         QStringLiteral("Lis Anna"), QStringLiteral("Razem pozycji: 2")},
                        &missing))
        << missing.toStdString() << "\n"
        << text.toStdString();
    // Searching for the bare number is enough because no entry has a number of two digits;
    // "2010/1" would also match "2010/10".
    EXPECT_FALSE(text.contains(QStringLiteral("2010/1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("2010/4"))) << text.toStdString();
}

}  // namespace olvex::test
