// The program's notice while a database server does not answer: shown over the windows
// after the limit, "Przerwij" gives the call up; the program's own end gives it up too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>

#include "app/sessionwait.h"
#include "app/termination.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/serverwait.h"
#include "support/firebirdserver.h"
#include "support/qtenvironment.h"

using namespace olvex;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

class ServerWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OLVEX_SKIP_WITHOUT_FIREBIRD_SERVER();
        server = std::make_unique<test::FirebirdServer>();
        path = QDir(server->dataFolder()).filePath(QStringLiteral("czekanie.fdb"));
        connection.create(server->params(path));
        connection.execute(QStringLiteral("CREATE TABLE ksiegi (k_id INTEGER NOT NULL PRIMARY KEY)"));
        connection.execute(QStringLiteral("INSERT INTO ksiegi VALUES (1)"));
        InstallServerWaitNotice();
    }
    void TearDown() override
    {
        // A program's end (ProgramTermination) told the application to exit; a run of the
        // main loop takes that back, so that the next test's loops run (in any order).
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        RemoveServerWaitNotice();
        if (server)
            server->resume();
        connection.close();
    }

    // Calls onShown once the notice is on the screen (polled from the notice's own loop).
    void whenShown(std::function<void(ServerWaitDialog&)> onShown)
    {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, onShown] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<ServerWaitDialog*>(w); dialog && dialog->isVisible()) {
                    shownAt = Clock::now();
                    // Deletion is put off because this lambda, with its captured onShown, belongs
                    // to the timer's connection and is still running. Stopping the timer keeps a
                    // later tick from calling onShown a second time while the callback runs an
                    // event loop.
                    poll->deleteLater();
                    poll->stop();
                    onShown(*dialog);
                    return;
                }
        });
        poll->start(10);
    }

    static long long ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

    std::unique_ptr<test::FirebirdServer> server;
    QString path;
    db::Connection connection;
    Clock::time_point shownAt{}, gaveUpAt{};
};

TEST_F(ServerWaitTest, TheNoticeShowsAndPrzerwijEndsTheCall)
{
    QString caption, waiting, detail;
    whenShown([&](ServerWaitDialog& dialog) {
        caption = dialog.findChild<QPushButton*>(QStringLiteral("btnGiveUp"))->text();
        waiting = dialog.findChild<QLabel*>(QStringLiteral("lblWaiting"))->text();
        detail = dialog.findChild<QLabel*>(QStringLiteral("lblDetail"))->text();
        if (const QByteArray folder = qgetenv("OLVEX_SCREENSHOTS"); !folder.isEmpty())
            dialog.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/serverwait.png"));
        // The press comes 200 ms later, from the notice's loop, after this callback has returned.
        // With the dialog as context the shot is dropped if the dialog goes first.
        QTimer::singleShot(200, &dialog, [this, &dialog] {
            gaveUpAt = Clock::now();
            dialog.findChild<QPushButton*>(QStringLiteral("btnGiveUp"))->click();
        });
    });
    server->pause();
    const auto started = Clock::now();
    try {
        connection.selectValue(QStringLiteral("SELECT COUNT(*) FROM ksiegi"));
        ADD_FAILURE() << "answered by a stopped server";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), db::ServerWait::GaveUpMessage());
    }
    const auto failed = Clock::now();
    // A zero time point means that whenShown never found the dialog; the captions below would then
    // be empty and the figures meaningless, so the test stops here.
    ASSERT_NE(shownAt, Clock::time_point{}) << "no notice";
    EXPECT_EQ(caption, QStringLiteral("Przerwij"));
    EXPECT_EQ(waiting, QStringLiteral("Czekam na serwer bazy danych…"));
    EXPECT_TRUE(detail.startsWith(QStringLiteral("Serwer nie odpowiada od 2 s."))) << detail.toStdString();
    std::cout << "[ figure ] time until the notice is shown: " << ms(shownAt - started) << " ms\n"
              << "[ figure ] time from Przerwij to the message: " << ms(failed - gaveUpAt) << " ms\n";
    EXPECT_LT(failed - gaveUpAt, 5s) << "the given-up call went on waiting";
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<ServerWaitDialog*>(w) && w->isVisible()) << "the notice stayed";

    // The same connection is used again without reopening it: giving a call up must not cost the
    // session.
    server->resume();
    EXPECT_EQ(connection.selectValue(QStringLiteral("SELECT COUNT(*) FROM ksiegi")).toInt(), 1);
}

// SIGTERM (a logout) while the program waits for the server: the call is given up first and
// the program's close goes on from there instead of hanging.
TEST_F(ServerWaitTest, TheProgramsEndGivesTheWaitUp)
{
    ProgramTermination termination;
    bool finished = false;
    QObject::connect(&termination, &ProgramTermination::finished, [&] { finished = true; });
    // Request is called directly, from inside the notice's loop, so the request arrives while the
    // query is still blocked.
    whenShown([&](ServerWaitDialog&) { termination.Request(SIGTERM); });
    server->pause();
    EXPECT_THROW(connection.selectValue(QStringLiteral("SELECT COUNT(*) FROM ksiegi")), db::DbError);
    EXPECT_FALSE(db::ServerWait::Busy());
    const auto deadline = Clock::now() + 5s;
    // The close may go on after the query has thrown, so events are pumped in slices of up to 50
    // ms until finished arrives or 5 s pass.
    while (!finished && Clock::now() < deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(finished);
}

// Once the end was asked for (SIGTERM) and the windows are closed, what the program still
// does on its way out (the session's close, a save of a window that was closing) is given
// up as soon as its notice would show, instead of waiting for a stopped server.
TEST_F(ServerWaitTest, ACallAfterTheEndWasAskedForIsGivenUpAtOnce)
{
    ProgramTermination termination;
    bool finished = false;
    QObject::connect(&termination, &ProgramTermination::finished, [&] { finished = true; });
    termination.Request(SIGTERM);
    const auto deadline = Clock::now() + 5s;
    while (!finished && Clock::now() < deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(finished);
    server->pause();
    // Before this was so, the notice waited for the server; the timer keeps a failure short.
    QTimer::singleShot(20s, qApp, [] { db::ServerWait::GiveUp(); });
    const auto started = Clock::now();
    EXPECT_THROW(connection.execute(QStringLiteral("INSERT INTO ksiegi VALUES (2)")), db::DbError);
    EXPECT_LT(Clock::now() - started, 5s);
    server->resume();
    db::Connection check;
    check.open(server->params(path));
    EXPECT_EQ(check.selectValue(QStringLiteral("SELECT COUNT(*) FROM ksiegi")).toInt(), 1) << "nothing half-saved";
}

}  // namespace
