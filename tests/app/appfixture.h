#pragma once
// What the tests of the program's own windows share: a Qt application on the offscreen
// platform, one fresh database per suite as the program's connection, the message boxes
// and modal dialogs answered by the test, and a few users.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <memory>

#include "app/appuser.h"
#include "app/login.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/records/records.h"
#include "core/text/hashstring.h"
#include "dict/dmdict.h"
#include "forms/testing/modalscript.h"
#include "forms/testing/recordingpresenter.h"
#include "support/tempdatabase.h"
#include "support/qtenvironment.h"

namespace olvex::test {


class AppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = std::make_unique<TempDatabase>();
        SetMainConnection(&database->connection());
    }
    static void TearDownTestSuite()
    {
        SetMainConnection(nullptr);
        database.reset();
    }
    void SetUp() override { SetCurrentUser({}); }
    void TearDown() override { SetCurrentUser({}); }

    static db::Connection& connection() { return database->connection(); }

    // Adds a user (login as given) and returns its key.
    static int addUser(const QString& login, const QString& firstName, const QString& lastName,
                       const QString& password, bool active = true, bool administrator = false)
    {
        const int id = NewId(QStringLiteral("g_app_users"));
        connection().execute(
            QStringLiteral("INSERT INTO app_users (au_id, au_login, au_pw, au_first_name, au_last_name, au_active, "
                           "au_administrator) VALUES (:id, :login, :pw, :first, :last, :active, :admin)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("login"), login},
             {QStringLiteral("pw"), HashString(password)},
             {QStringLiteral("first"), firstName},
             {QStringLiteral("last"), lastName},
             {QStringLiteral("active"), active ? 1 : 0},
             {QStringLiteral("admin"), administrator ? 1 : 0}});
        return id;
    }
    static void removeUsersButAdmin()
    {
        connection().execute(QStringLiteral("DELETE FROM app_users WHERE au_id <> 1"));
    }

    // A login step: types the login and the password as a user would and leaves the
    // password field with the given key.
    static ModalScript::Step typeLogin(const QString& login, const QString& password, int leaveKey = Qt::Key_Return)
    {
        return [=](QDialog& dialog) {
            auto& login_ = dynamic_cast<TLogin&>(dialog);
            ModalScript::show(dialog);
            login_.edtUser->selectAll();
            QTest::keyClicks(login_.edtUser, login);
            QTest::keyClick(login_.edtUser, Qt::Key_Return);
            EXPECT_EQ(dialog.focusWidget(), login_.edtPasswd) << "Enter in the login moves to the password";
            QTest::keyClicks(login_.edtPasswd, password);
            QTest::keyClick(login_.edtPasswd, static_cast<Qt::Key>(leaveKey));
            return dialog.result();
        };
    }

    // A main window logged in as the given user (through the login dialog).
    std::unique_ptr<TMain> loggedInMain(const QString& login, const QString& password)
    {
        modal.then(typeLogin(login, password));
        auto main = std::make_unique<TMain>();
        main->show();
        main->FirstActivation();
        EXPECT_TRUE(main->isLoggedIn());
        return main;
    }

    static inline std::unique_ptr<TempDatabase> database;
    RecordingPresenter messages;
    ModalScript modal;
};

// Every window and print of the program registered.
class AllFormsTest : public AppTest {
protected:
    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
        RegisterSubsystemForms();
        RegisterSessionForms();
    }
};

// The workspace as the administrator sees it: every window registered, the administrator
// the current user, the area of child windows shown, the dictionaries open.
class WorkspaceTest : public AllFormsTest {
protected:
    void SetUp() override
    {
        AllFormsTest::SetUp();
        SetCurrentUser(adminUser());
        area.resize(1200, 760);
        area.show();
        (void)QTest::qWaitForWindowExposed(&area);
    }
    static TrAppUser adminUser()
    {
        TrAppUser admin;
        admin.Id = 1;
        admin.Login = QStringLiteral("ADMIN");
        admin.Active = true;
        admin.Administrator = true;
        return admin;
    }

    TdmfDict dictionaries{&connection()};
    QMdiArea area;
};

}  // namespace olvex::test
