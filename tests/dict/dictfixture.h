#pragma once
// The dictionary tests: the program's fixture (an offscreen Qt application, a fresh
// database per suite, message boxes and modal dialogs answered by the test) with the
// dictionary module on that database and the dictionary windows registered.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "app/appfixture.h"
#include "core/db/connection.h"
#include "dict/dictwindows.h"
#include "dict/dmdict.h"
#include "forms/dbgrid.h"

namespace olvex::test {

class DictTest : public AppTest {
protected:
    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
        module = new TdmfDict;
        RegisterDictForms();
    }
    static void TearDownTestSuite()
    {
        delete module;
        module = nullptr;
        AppTest::TearDownTestSuite();
    }

    // A dictionary window, shown on its own.
    static std::unique_ptr<TbcDictList> openWindow(const QString& window)
    {
        std::unique_ptr<TbcDictList> list(CreateDictWindow(window));
        EXPECT_NE(list, nullptr) << window.toStdString();
        if (list) {
            list->show();
            (void)QTest::qWaitForWindowExposed(list.get());
        }
        return list;
    }

    static QVariant value(const QString& sql, const QVariantMap& params = {})
    {
        return connection().selectValue(sql, params);
    }
    static int count(const QString& table, const QString& where = {})
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                     (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }

    // Types a text as a user does, Polish letters included (sent as the text of key
    // events, as an input method does).
    static void typeText(QWidget* widget, const QString& text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() < 128) {
                QTest::keyClick(widget, ch.toLatin1());
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }

    // Types a value into a cell of the grid as a user does: the cell's editor, the text,
    // Enter.
    static void typeCell(DbGrid* grid, int row, int column, const QString& text)
    {
        const QModelIndex index = grid->model()->index(row, column);
        grid->setFocus();
        grid->setCurrentIndex(index);
        grid->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no editor in the cell";
        editor->selectAll();
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the value and closes the editor once the key press is done.
        QApplication::processEvents();
    }

    // The grid column that shows a field.
    static int columnOf(TbcDictList& list, const QString& field)
    {
        return list.grdMain->gridModel()->columnOfField(field);
    }

    static inline TdmfDict* module = nullptr;
};

}  // namespace olvex::test
