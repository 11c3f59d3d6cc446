// The program ended by a signal (a desktop logout, a shutdown, Ctrl+C) with its windows
// open: it closes as the user would close it, and nothing half-entered reaches the database.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

#include "../dict/dictfixture.h"
#include "app/config.h"
#include "app/session.h"
#include "app/splash.h"
#include "app/termination.h"
#include "forms/childforms.h"
#include "forms/dblineedit.h"
#include "people/peoplewindows.h"

namespace olvex::test {
namespace {

class TerminationTest : public DictTest {
protected:
    static void SetUpTestSuite()
    {
        DictTest::SetUpTestSuite();
        RegisterPeopleForms();
    }
};

// A message of the start (here: the database cannot be opened) is not covered by the
// splash window, which stays on top of everything.
TEST(StartTest, SplashGoesBeforeAMessageOfTheStart)
{
    QTemporaryDir dir;
    SetProgramPathForTesting(dir.filePath(QStringLiteral("olvex")));
    {
        QFile ini(dir.filePath(QStringLiteral("olvex.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[database]\nembedded=YES\ndatabase=${APP_DIR}nie-ma-takiej.fdb\n[documents]\ndocuments=/tmp\n");
    }
    TSplashScreen splash;
    int shownUnderSplash = 0;
    const MessagePresenter recording = SetMessagePresenter([&](const MessageRequest&) {
        shownUnderSplash += splash.isVisible() ? 1 : 0;
        return true;
    });
    HideSplashBeforeMessages(&splash);
    splash.show();
    TdmfDB session;
    EXPECT_FALSE(session.DataModuleCreate());
    SetMessagePresenter(recording);
    SetProgramPathForTesting(QString());
    EXPECT_EQ(shownUnderSplash, 0);
    EXPECT_FALSE(splash.isVisible());
}

// The persons list open and the person dialog holding typed values when SIGTERM comes.
TEST_F(TerminationTest, TermCancelsTheTypedEntryAndClosesTheWindows)
{
    auto main = loggedInMain(QStringLiteral("ADMIN"), QString());
    ASSERT_TRUE(main->isLoggedIn());
    ProgramTermination termination;
    termination.SetMainWindow(main.get());
    bool finished = false;
    QObject::connect(&termination, &ProgramTermination::finished, [&] { finished = true; });

    auto* list = qobject_cast<TOsoby*>(OpenChildForm(QStringLiteral("TOsoby"), TWindowState::Normal, main.get()));
    ASSERT_NE(list, nullptr);
    const int persons = value(QStringLiteral("SELECT COUNT(*) FROM osoby")).toInt();

    QElapsedTimer sinceSignal;
    qint64 dialogGone = -1;
    modal.then([&](QDialog& dialog) {
        auto& osoba = dynamic_cast<TOsoba&>(dialog);
        ModalScript::show(dialog);
        osoba.edtNazwisko->setFocus();
        typeText(osoba.edtNazwisko, QStringLiteral("Połowiczny"));
        osoba.edtImie1->setFocus();
        typeText(osoba.edtImie1, QStringLiteral("Jan"));
        // The dialog waits for its user as exec() does: in a loop of its own.
        QEventLoop waiting;
        QObject::connect(&dialog, &QDialog::finished, &waiting, &QEventLoop::quit);
        QTimer::singleShot(5000, &waiting, &QEventLoop::quit);
        sinceSignal.start();
        ::kill(::getpid(), SIGTERM);
        waiting.exec();
        dialogGone = dialog.isVisible() ? -1 : sinceSignal.elapsed();
        return dialog.result();
    });
    list->actDodaj->trigger();
    EXPECT_GE(dialogGone, 0);
    EXPECT_LT(dialogGone, 3000) << "the dialog stayed open";
    QTRY_VERIFY_WITH_TIMEOUT(finished, 5000);
    std::cout << "[ figure ] SIGTERM to all windows closed: " << sinceSignal.elapsed() << " ms\n";
    EXPECT_EQ(termination.SignalNumber(), SIGTERM);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM osoby")).toInt(), persons) << "a half-entered person was saved";
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM osoby WHERE o_nazwisko = 'Połowiczny'")).toInt(), 0);
}

// SIGTERM while a long step holds the window thread (a query or a print of a minute): the
// loop does not read the signal until the step is over, yet the process still ends within
// its limit, counted from the signal. The last resort's action is the test's here.
TEST(LastResortTest, ALongStepAfterTheSignalDoesNotKeepTheProgramPastItsLimit)
{
    using namespace std::chrono_literals;
    std::atomic<int> ended{0};
    const ProgramTermination::LastResort previous =
        ProgramTermination::SetLastResort([&ended](int signalNumber) { ended = signalNumber; }, 300ms);
    {
        ProgramTermination termination;
        ::kill(::getpid(), SIGTERM);
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(ended, 0) << "ended before its limit";
        std::this_thread::sleep_for(900ms);  // the step: no event is processed
        EXPECT_EQ(ended, SIGTERM) << "the signal waited for the window thread";
        EXPECT_FALSE(termination.Requested());
    }
    // Without a signal nothing ends.
    ended = 0;
    {
        ProgramTermination termination;
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(ended, 0);
    }
    ProgramTermination::SetLastResort(previous, std::chrono::seconds(ProgramTermination::kEndWithinSeconds));
}

}  // namespace
}  // namespace olvex::test
