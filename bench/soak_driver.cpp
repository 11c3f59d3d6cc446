// The soak run's user: the real program (start-up as olvex does it, the login, the main
// window and its child windows) driven by random but valid actions through its widgets for a
// given time, while scripts/soak pauses, kills and restarts the server or ends this process
// with SIGTERM. Every save the program reported as done is appended to a journal at once, so
// that the database can be checked against it afterwards (soak_driver --verify).
//
//   soak_driver --journal FILE --log FILE --pdf-folder DIR --seconds N --seed S --run ID
//   soak_driver --verify --journal FILE --database PATH|host/port:PATH [--password P]
//
// The program's configuration (olvex.ini) is read beside this program, as olvex reads its own.
#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <unistd.h>

#include "app/application.h"
#include "app/backupwindows.h"
#include "app/config.h"
#include "app/desktop.h"
#include "app/login.h"
#include "app/mainwindow.h"
#include "app/ourparish.h"
#include "app/schemaupgrade.h"
#include "app/session.h"
#include "app/sessionwait.h"
#include "app/startup.h"
#include "app/termination.h"
#include "app/versioninfo.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "dict/dmdict.h"
#include "forms/dblineedit.h"
#include "forms/dbmemo.h"
#include "forms/dbgrid.h"
#include "forms/listwindow.h"
#include "forms/modal.h"
#include "forms/pickers.h"
#include "forms/recordlink.h"
#include "forms/recorddialogs.h"
#include "forms/search.h"
#include "printing/printdlg.h"
#include "printing/preview.h"
#include "templates/wzorydok.h"

using namespace olvex;

namespace {

// The windows the soak opens: the menu's own actions of the main lists.
const char* const kWindowActions[] = {
    "actOsoby",        "actRodziny",     "actOrg",          "actKOchrzczonych", "actKZaslubinych",
    "actKZmarlych",    "actKBierzmowanych", "actKPKomunii", "actKZapowiedzi",   "actKIntencji",
    "actKOfiarodawcow", "actGroby",      "actGrunty",       "actWyposazenie",   "actZawody",
    "actParafie",      "actWyznania",    "actKaplaniParafii", "actKronika",     "actUSC",
};

// What an entry dialog is to do with the record it shows.
enum class EntryMode { None, Add, Change, Cancel };

// Types text as a keyboard does, Polish letters included (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget* widget, const QString& text)
{
    // Events go straight to the widget with sendEvent, so each character has been handled by the
    // time the call returns, and the widget needs no keyboard focus to receive it. Key_unknown is
    // enough because text widgets insert the event's text rather than its key code.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// What the soak types into a text field: "sk", the run, a dot, the save's number, "ż"
// (sk1A.37ż): at most 10 characters, and a Polish letter that code page 1250 must keep.
bool IsToken(const QString& text)
{
    // Letter case is ignored, so a field that turns its input into capitals still counts: both
    // "sk1A.37ż" and "SK1A.37Ż" match. The run ID must be made of hexadecimal digits, since a run
    // named "X7" would give tokens that this pattern rejects. The anchors refuse a token with
    // other text around it.
    static const QRegularExpression token(QStringLiteral("^sk[0-9A-F]+\\.[0-9]+ż$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return token.match(text).hasMatch();
}

// Time of day in UTC, without the date, put at the start of each log line.
QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("HH:mm:ss.zzz"));
}

// Drives the main window from a timer: tick picks one weighted action, the action triggers the
// program's own QAction, and dialogs or messages that come up during it are answered by handle and
// answer. State passes between the two sides through members such as m_mode, m_phrase and
// m_pdfWritten, which an action sets or clears before it triggers anything.
class Soak : public QObject {
public:
    // Must run before the first activation of the main window, because it installs the modal
    // handler that fills in the login. The action timer is only connected here; start sets it
    // going once the login is over.
    Soak(TMain& main, ProgramTermination& termination, const QCommandLineParser& args)
        : m_main(main),
          m_termination(termination),
          m_rng(args.value(QStringLiteral("seed")).toUInt()),
          m_run(args.value(QStringLiteral("run"))),
          m_pdfFolder(args.value(QStringLiteral("pdf-folder"))),
          m_journal(args.value(QStringLiteral("journal"))),
          m_logFile(args.value(QStringLiteral("log")))
    {
        // Append mode keeps the entries of earlier runs when this program is started again with
        // the same files.
        m_journal.open(QIODevice::Append | QIODevice::Text);
        m_logFile.open(QIODevice::Append | QIODevice::Text);
        QDir().mkpath(m_pdfFolder);
        // The deadline is wall-clock time in milliseconds: 60 seconds become the current time plus
        // 60,000. It counts from construction, so the time taken by the login is part of it.
        m_deadline = QDateTime::currentMSecsSinceEpoch() + 1000LL * args.value(QStringLiteral("seconds")).toLongLong();

        // From here on this presenter takes the place of the one Drive installed for start-up, so
        // messages are both logged and answered by the soak.
        SetMessagePresenter([this](const MessageRequest& request) { return answer(request); });
        SetModalHandler([this](QDialog& dialog) { return handle(dialog); });
        connect(&m_timer, &QTimer::timeout, this, &Soak::tick);
        // A user who waited long enough for a server that does not answer gives up (about
        // every other time): the call fails with its message and the program goes on.
        connect(&m_waitWatch, &QTimer::timeout, this, [this] {
            ServerWaitDialog* shown = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<ServerWaitDialog*>(w); d && d->isVisible())
                    shown = d;
            // With no notice on screen the count goes back to zero, so the next wait is measured
            // from its own beginning and draws its own limit.
            if (!shown) {
                m_waitSeen = 0;
                return;
            }
            // The limit is drawn once, on the first sighting of a notice: either 5 to 14 seconds,
            // or 1,000,000 seconds (over eleven days), which in practice means waiting until the
            // server answers.
            if (++m_waitSeen == 1)
                m_waitGiveUpAfter = m_rng.bounded(2) ? 5 + m_rng.bounded(10) : 1000000;
            // The test is for equality, so one count gives up only once even if the notice is
            // still visible at the next second.
            if (m_waitSeen == m_waitGiveUpAfter) {
                log(QStringLiteral("action"), QStringLiteral("giveup after %1 s of the server notice").arg(m_waitSeen));
                shown->reject();
            }
        });
        // One tick a second makes m_waitSeen a count of seconds. The watch starts here and not in
        // start, so it also covers a server that stops answering during the login. It works while
        // an action is waiting because it does not look at m_busy.
        m_waitWatch.start(1000);
    }

    // Called after a successful login. The 150 ms interval is the shortest gap between actions;
    // ticks that fall inside a running action are dropped by tick.
    void start()
    {
        log(QStringLiteral("start"), QStringLiteral("run %1, pid %2").arg(m_run).arg(::getpid()));
        m_timer.start(150);
    }

    // The login at the first activation: ADMIN with an empty password, as the demo has it.
    int login(TLogin& dialog)
    {
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
        // Selecting the text first makes the typed name replace whatever the field already shows.
        dialog.edtUser->selectAll();
        QTest::keyClicks(dialog.edtUser, QStringLiteral("ADMIN"));
        QTest::keyClick(dialog.edtUser, Qt::Key_Return);
        QTest::keyClick(dialog.edtPasswd, Qt::Key_Return);
        // The key events are handled synchronously, so the result of the login attempt is read
        // right after the last Return.
        return dialog.result();
    }

private:
    // One row of the table in tick: the word used in the log, its share of the draw, and the
    // member function to run. That function returns false when the action could not be carried out
    // in the present state, and then no action line is written.
    struct Action {
        const char* kind;
        int weight;
        bool (Soak::*run)();
    };

    // One step of the soak. It does nothing while another action is still running, while a
    // termination is under way or while something modal or a popup is open; after the deadline it
    // closes the program; otherwise it draws and runs one action.
    void tick()
    {
        // Actions run nested event loops (dialogs, waits for a window to appear), and the timer
        // keeps firing inside them. Without m_busy a second action would start in the middle of
        // the first and overwrite m_detail, m_mode and the other shared members.
        if (m_busy || m_termination.Requested())
            return;
        // A real user cannot click behind a window that waits (the server notice, a box).
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        if (QDateTime::currentMSecsSinceEpoch() > m_deadline) {
            // The timer is stopped before the close, so that no further tick calls close again
            // while the window asks its questions or shuts down.
            m_timer.stop();
            log(QStringLiteral("end"), QStringLiteral("time is up; closing the program"));
            m_main.close();
            return;
        }
        static const Action actions[] = {
            {"open", 14, &Soak::open},     {"close", 5, &Soak::closeWindow}, {"sort", 10, &Soak::sort},
            {"search", 10, &Soak::search}, {"move", 8, &Soak::move},         {"add", 10, &Soak::add},
            {"change", 16, &Soak::change}, {"cancel", 8, &Soak::cancel},     {"delete", 5, &Soak::remove},
            {"print", 6, &Soak::print},    {"refresh", 4, &Soak::refresh},
        };
        // The total is summed from the table (96 with these weights), so a weight can be changed
        // or a row added without adjusting anything else.
        int total = 0;
        for (const Action& a : actions)
            total += a.weight;
        // Weighted draw: each row takes its weight off the pick until the pick falls inside a row.
        // A pick of 40 becomes 26 after open, 21 after close, 11 after sort and 1 after search,
        // which is below the 8 of move, so move runs.
        int pick = m_rng.bounded(total);
        const Action* chosen = &actions[0];
        for (const Action& a : actions) {
            if (pick < a.weight) {
                chosen = &a;
                break;
            }
            pick -= a.weight;
        }
        m_busy = true;
        // Reset for each action; answer counts errors and warnings into it, and fillEntry uses the
        // difference across its save click.
        m_errorsSinceAction = 0;
        const QString kind = QString::fromLatin1(chosen->kind);
        bool done = false;
        // An exception must not leave this slot, since Qt does not support exceptions passing
        // through its event loop. Catching it here also lets the lines below release m_busy,
        // without which no later tick would do anything.
        try {
            done = (this->*(chosen->run))();
        } catch (const std::exception& e) {
            log(QStringLiteral("exception"), kind + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
        }
        if (done)
            log(QStringLiteral("action"), kind + QStringLiteral(" ") + m_detail);
        // Cleared even when the action was not carried out, so that a detail set before a failure
        // does not end up in the log line of the next action.
        m_detail.clear();
        m_busy = false;
    }

    // --- the list in front -------------------------------------------------------------

    TbcListWindow* activeList() const
    {
        // A child window may be the list itself or may hold one somewhere inside. In the second
        // case the first list found among its descendants is taken; a window without a list gives
        // null, and the calling actions then return false.
        QMdiSubWindow* sub = m_main.mdiArea()->activeSubWindow();
        if (!sub || !sub->widget())
            return nullptr;
        if (auto* list = qobject_cast<TbcListWindow*>(sub->widget()))
            return list;
        return sub->widget()->findChild<TbcListWindow*>();
    }

    // Accepts a null action as not enabled, so callers can pass the result of a lookup directly.
    static bool enabled(QAction* action) { return action && action->isEnabled() && action->isVisible(); }

    // Name for the log: that of the list or, when it has none, of its nearest named ancestor; "?"
    // when the whole chain is unnamed.
    QString listName(TbcListWindow* list) const
    {
        QWidget* w = list;
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        return w ? w->objectName() : QStringLiteral("?");
    }

    // --- the actions ---------------------------------------------------------------------

    bool open()
    {
        // Opens a list window. With windows already open, about one time in three it only switches
        // to one of them, and with five open it closes the active one instead, which keeps the
        // number of windows bounded over a long run. The closing is still logged under "open",
        // with the name of the closed window.
        const QList<QMdiSubWindow*> open = m_main.mdiArea()->subWindowList();
        // Now and then back to a window already open, as a user switches between lists.
        if (!open.isEmpty() && m_rng.bounded(3) == 0) {
            QMdiSubWindow* sub = open[m_rng.bounded(int(open.size()))];
            m_main.mdiArea()->setActiveSubWindow(sub);
            m_detail = QStringLiteral("switch ") + (sub->widget() ? sub->widget()->objectName() : QString());
            return true;
        }
        if (open.size() >= 5)
            return closeWindow();
        const char* name = kWindowActions[m_rng.bounded(int(std::size(kWindowActions)))];
        QAction* action = m_main.action(QString::fromLatin1(name));
        if (!enabled(action))
            return false;
        m_detail = QString::fromLatin1(name);
        action->trigger();
        // Lets the window just opened handle its pending events before the next action looks for
        // the active list.
        QApplication::processEvents();
        return true;
    }

    bool closeWindow()
    {
        QMdiSubWindow* sub = m_main.mdiArea()->activeSubWindow();
        if (!sub)
            return false;
        // The name is read before the close, as the window may no longer exist after it.
        m_detail = sub->widget() ? sub->widget()->objectName() : QString();
        sub->close();
        QApplication::processEvents();
        return true;
    }

    bool sort()
    {
        TbcListWindow* list = activeList();
        if (!list || !list->grdMain->isVisible())
            return false;
        QHeaderView* header = list->grdMain->horizontalHeader();
        // Only columns whose left edge lies inside the viewport are candidates, as a user cannot
        // click a header that is scrolled out of view.
        QList<int> visible;
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i) && header->sectionViewportPosition(i) >= 0 &&
                header->sectionViewportPosition(i) < header->viewport()->width())
                visible << i;
        if (visible.isEmpty())
            return false;
        const int section = visible[m_rng.bounded(int(visible.size()))];
        // The click goes to the middle of the section, away from the borders where a press would
        // start a resize. A section starting at 100 and 80 wide is clicked at 140.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        m_detail = listName(list) + QStringLiteral(" column ") + QString::number(section);
        return true;
    }

    bool search()
    {
        TbcListWindow* list = activeList();
        if (!list || !enabled(list->actSearch))
            return false;
        static const char* const phrases[] = {"K", "Ko", "Now", "Ma", "Wi", "Sz", "Ż", "Ł", "A", "skz"};
        // Must be chosen before the trigger: the search dialog comes back through handle, which
        // types m_phrase into it.
        m_phrase = QString::fromUtf8(phrases[m_rng.bounded(int(std::size(phrases)))]);
        m_detail = listName(list) + QStringLiteral(" \"") + m_phrase + QLatin1Char('"');
        list->actSearch->trigger();
        return true;
    }

    bool move()
    {
        TbcListWindow* list = activeList();
        if (!list || !list->grdMain->model() || list->grdMain->model()->rowCount() == 0)
            return false;
        const int rows = list->grdMain->model()->rowCount();
        const int row = m_rng.bounded(rows);
        // A real key press moves the current row by one line or one page, so the grid's own
        // keyboard handling is exercised; about one time in three a jump to a random row follows.
        QTest::keyClick(list->grdMain, m_rng.bounded(2) ? Qt::Key_Down : Qt::Key_PageDown);
        if (m_rng.bounded(3) == 0)
            list->grdMain->setCurrentIndex(list->grdMain->model()->index(row, 0));
        m_detail = listName(list) + QStringLiteral(" row ") + QString::number(row);
        return true;
    }

    bool refresh()
    {
        TbcListWindow* list = activeList();
        if (!list || !enabled(list->DataSetRefresh1))
            return false;
        m_detail = listName(list);
        list->DataSetRefresh1->trigger();
        return true;
    }

    // Common part of add, change and cancel. It leaves the mode in m_mode, triggers the list's
    // command and lets handle pass the entry dialog that appears to fillEntry. Returning true
    // means that the command was triggered, not that anything was saved; the outcome is in
    // m_detail.
    bool runEntry(EntryMode mode)
    {
        TbcListWindow* list = activeList();
        if (!list)
            return false;
        // Cancel starts from the change command or, about every other time, from the add command,
        // so both a new and an existing record get abandoned.
        QAction* command = mode == EntryMode::Add ? list->actDodaj : list->actPopraw;
        if (mode == EntryMode::Cancel && m_rng.bounded(2))
            command = list->actDodaj;
        if (!enabled(command))
            return false;
        m_mode = mode;
        // Handle sets this when an entry dialog appears. If it is still false after the trigger,
        // the list either opened no dialog or went into editing within its grid.
        m_entryRan = false;
        m_detail = listName(list);
        command->trigger();
        // A list that edits in its grid (no dialog): the row is left with Escape.
        Dataset* d = list->DataSet();
        if (!m_entryRan && d && d->isEditing()) {
            QTest::keyClick(list->grdMain, Qt::Key_Escape);
            // Escape may only close the cell's editor and leave the dataset in edit state. The
            // explicit cancel makes sure the row is not left half edited for the next action,
            // which could otherwise save it.
            if (d->isEditing())
                d->cancel();
            m_detail += QStringLiteral(" in-grid, cancelled");
        }
        // Handle clears the mode when it uses it; this covers a command that showed no entry
        // dialog, so that a later dialog is not mistaken for the entry.
        m_mode = EntryMode::None;
        return true;
    }
    bool add() { return runEntry(EntryMode::Add); }
    bool change() { return runEntry(EntryMode::Change); }
    bool cancel() { return runEntry(EntryMode::Cancel); }

    // Deletes a row through the list's own command. Whether the confirmation is accepted is up to
    // answer, which says yes about eight times in ten, so the outcome is judged from the dataset
    // afterwards.
    bool remove()
    {
        TbcListWindow* list = activeList();
        if (!list || !enabled(list->actAUUsun))
            return false;
        Dataset* d = list->DataSet();
        // A closed, empty or currently edited dataset is left alone: there is no settled current
        // row whose key could be noted.
        if (!d || !d->isActive() || d->isEmpty() || d->isEditing())
            return false;
        // A row the soak itself saved, when the list shows one; else the current row.
        const int tokenRow = rowWithToken(*d);
        if (tokenRow >= 0)
            list->grdMain->setCurrentIndex(list->grdMain->model()->index(tokenRow, 0));
        // The key has to be read before the delete, because afterwards the current row is a
        // different record.
        const auto key = keyOf(*d);
        const int before = d->rowCount();
        m_detail = listName(list);
        list->actAUUsun->trigger();
        // Journalled only when the key can no longer be found and there are fewer rows than
        // before. A refused delete or an answer of "Nie" leaves the record in place and writes
        // nothing, so the check still expects its saves to be there.
        if (key && d->isActive() && d->find(key->column, key->value) < 0 && d->rowCount() < before) {
            journal(QStringLiteral("delete\t%1\t%2\t%3").arg(key->table, key->column, key->value.toString()));
            m_detail += QStringLiteral(" deleted %1=%2").arg(key->column, key->value.toString());
        }
        return true;
    }

    // Triggers one random print command of the list. The dialogs that follow (print form, preview,
    // file name) all come through handle, which stores the chosen file in m_pdfWritten; an empty
    // value afterwards means the chain never reached the file dialog, and that is no finding.
    bool print()
    {
        TbcListWindow* list = activeList();
        if (!list)
            return false;
        // The drop-down of the print button, and the prints of the window's menu.
        QList<QAction*> prints;
        // Separators and entries that only open a submenu are left out, since triggering them
        // prints nothing.
        auto usable = [](QAction* a) { return !a->isSeparator() && a->isEnabled() && a->isVisible() && !a->menu(); };
        for (QMenu* menu : list->findChildren<QMenu*>())
            if (menu->objectName().startsWith(QStringLiteral("pmnPrint")))
                for (QAction* a : menu->actions())
                    if (usable(a))
                        prints << a;
        if (QMenu* menu = list->ChildMenu())
            for (QAction* a : menu->actions())
                if (usable(a) && (a->objectName().startsWith(QStringLiteral("actWyd")) ||
                                  a->objectName().startsWith(QStringLiteral("actPrt")) ||
                                  a->objectName().startsWith(QStringLiteral("actDruk"))) && !prints.contains(a))
                    prints << a;
        if (prints.isEmpty())
            return false;
        QAction* chosen = prints[m_rng.bounded(int(prints.size()))];
        m_detail = listName(list) + QStringLiteral(" ") + chosen->objectName();
        // Cleared first, so that the file of an earlier print is not taken for the result of this
        // one.
        m_pdfWritten.clear();
        chosen->trigger();
        if (!m_pdfWritten.isEmpty()) {
            const QFileInfo pdf(m_pdfWritten);
            m_detail += QStringLiteral(" -> %1 (%2 bytes)").arg(pdf.fileName()).arg(pdf.exists() ? pdf.size() : -1);
            // Both cases count: a path that was handed out but never written, and a file that was
            // created and left with no content. The size is logged as -1 when the file does not
            // exist.
            if (!pdf.exists() || pdf.size() == 0)
                log(QStringLiteral("finding"), QStringLiteral("a PDF reported as written is missing or empty: ") +
                                                   m_pdfWritten);
        }
        return true;
    }

    // --- modal dialogs -------------------------------------------------------------------

    int handle(QDialog& dialog)
    {
        // The object name tells the PDF file dialog from other file dialogs; the class name is
        // only a fallback that keeps the log readable.
        const QString name = dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                           : dialog.objectName();
        if (auto* login_ = qobject_cast<TLogin*>(&dialog))
            return login(*login_);
        if (auto* search = qobject_cast<TSearchDLG*>(&dialog)) {
            dialog.show();
            typeText(search->edtFraza, m_phrase);
            QTest::keyClick(search->edtFraza, Qt::Key_Return);
            return dialog.result();
        }
        // Only an entry the soak asked for is filled in. A record dialog that appears while m_mode
        // is None goes on to the later branches and is rejected at the end unless one of them
        // fits.
        if (auto* entry = qobject_cast<TbcRecordDialog*>(&dialog); entry && m_mode != EntryMode::None) {
            m_entryRan = true;
            const EntryMode mode = m_mode;
            m_mode = EntryMode::None;  // a dialog opened from this one is not the entry
            return fillEntry(*entry, mode);
        }
        if (auto* picker = qobject_cast<TbcPicker*>(&dialog)) {
            dialog.show();
            (void)QTest::qWaitForWindowExposed(&dialog);
            Dataset* d = picker->DataSet();
            DbGrid* grid = picker->List() ? picker->List()->grdMain : nullptr;
            // An empty list leaves nothing to choose, and about one time in ten the user gives up
            // although there are rows.
            if (!d || !grid || !grid->model() || grid->model()->rowCount() == 0 || m_rng.bounded(10) == 0) {
                picker->btnZrezygnuj->click();
                return QDialog::Rejected;
            }
            // The row has to be current before the button is clicked, because the picker takes its
            // choice from the list.
            grid->setCurrentIndex(grid->model()->index(m_rng.bounded(grid->model()->rowCount()), 0));
            picker->btnWybierz->click();
            return dialog.result();
        }
        if (auto* form = qobject_cast<TbcPrintDlg*>(&dialog)) {
            dialog.show();
            (void)QTest::qWaitForWindowExposed(&dialog);
            // The print form is only a way to the preview: it is rejected once the click returns,
            // so nothing is sent to a printer from here.
            if (form->btnShowPreview && form->btnShowPreview->isEnabled())
                form->btnShowPreview->click();
            return QDialog::Rejected;
        }
        if (auto* preview = qobject_cast<report::TReportPreview*>(&dialog)) {
            if (preview->actSavePdf->isVisible() && preview->actSavePdf->isEnabled())
                preview->actSavePdf->trigger();
            return QDialog::Rejected;
        }
        if (auto* files = qobject_cast<QFileDialog*>(&dialog); files && name == QStringLiteral("dlgSavePdf")) {
            // The counter gives each PDF of a run its own name, for example "wydruk-1A-3.pdf" for
            // the third one of run 1A, so that print can check exactly this file.
            m_pdfWritten = QDir(m_pdfFolder).filePath(QStringLiteral("wydruk-%1-%2.pdf").arg(m_run).arg(++m_pdfCount));
            // The dialog is never shown: the file is selected in it and Accepted is returned,
            // after which the caller reads the selection as usual.
            files->selectFile(m_pdfWritten);
            return QDialog::Accepted;
        }
        // Pickers, the printer's dialog, the parish's data...: closed as a user who changed
        // their mind would.
        log(QStringLiteral("dialog"), QStringLiteral("closed %1").arg(name));
        return QDialog::Rejected;
    }

    // Types into the entry's one-line text fields and saves (or cancels). What was saved is
    // journalled with the record's key once the window has closed with the save done.
    int fillEntry(TbcRecordDialog& dialog, EntryMode mode)
    {
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
        Dataset* d = dialog.DataSet();
        // The links a new entry needs (the child, the deceased...): chosen in their pickers
        // first, since a choice copies into the entry's own fields (a post office).
        int picked = 0;
        if (mode == EntryMode::Add || m_rng.bounded(4) == 0) {
            for (TRecordLink* link : dialog.findChildren<TRecordLink*>()) {
                if (!link->isVisible() || !link->btnPick->isVisible() || !link->btnPick->isEnabled())
                    continue;
                // On a new entry a link whose first text field is already filled is kept; the loop
                // is there to fill empty links. In the other modes, when links are visited at all,
                // filled ones are chosen anew.
                const QList<DbLineEdit*> shown = link->findChildren<DbLineEdit*>();
                if (mode == EntryMode::Add && !shown.isEmpty() && !shown.first()->text().isEmpty())
                    continue;
                if (link->Pick(0))
                    ++picked;
                // A pick runs a nested dialog, during which the entry itself can be closed. Its
                // fields must not be touched after that.
                if (!dialog.isVisible())
                    return QDialog::Rejected;
            }
        }
        QList<QWidget*> fields;
        const QString dialogName = QString::fromLatin1(dialog.metaObject()->className());
        // The first time a dialog class is seen, its text fields are logged with column name, size
        // and state, which explains later why a field was or was not typed into. A field without a
        // definition appears as "-" with size -1.
        if (!m_described.contains(dialogName)) {
            m_described << dialogName;
            QStringList seen;
            for (DbLineEdit* edit : dialog.findChildren<DbLineEdit*>()) {
                const FieldDef* def = edit->fieldLink().fieldDef();
                seen << QStringLiteral("%1:%2/%3%4%5").arg(edit->objectName(), def ? def->name : QStringLiteral("-"))
                            .arg(def ? def->size : -1)
                            .arg(edit->isVisible() ? QString() : QStringLiteral(" hidden"),
                                 edit->isReadOnly() ? QStringLiteral(" ro") : QString());
            }
            log(QStringLiteral("fields"), dialogName + QStringLiteral(": ") + seen.join(QStringLiteral(", ")));
        }
        for (DbLineEdit* edit : dialog.findChildren<DbLineEdit*>()) {
            const FieldDef* def = edit->fieldLink().fieldDef();
            // A token can take ten characters, so shorter columns would cut it or refuse it and
            // the comparison after the save would be meaningless. Hidden, disabled and read-only
            // fields are left out because a user could not type there.
            if (!def || def->type != FieldType::String || def->size < 10 || !edit->isVisible() || !edit->isEnabled() ||
                edit->isReadOnly())
                continue;
            const QString field = def->name;
            // Fields with a form of their own (identity numbers, codes, addresses of mail).
            if (field.contains(QStringLiteral("PESEL")) || field.contains(QStringLiteral("KOD")) ||
                field.contains(QStringLiteral("MAIL")) || field.contains(QStringLiteral("NIP")) ||
                field.contains(QStringLiteral("TEL")) || field.contains(QStringLiteral("WWW")) ||
                field.contains(QStringLiteral("REGON")) || field.contains(QStringLiteral("KONTO")))
                continue;
            fields << edit;
        }
        for (DbMemo* memo : dialog.findChildren<DbMemo*>()) {
            const FieldDef* def = memo->fieldLink().fieldDef();
            if (def && def->isText() && (def->size == 0 || def->size >= 10) && memo->isVisible() && memo->isEnabled() &&
                !memo->isReadOnly())
                fields << memo;
        }
        QList<QWidget*> typed;
        // A new entry gets a token in each empty field, while text that is already there
        // (defaults, copies from a picker) is kept. The other modes overwrite one random field,
        // empty or not.
        if (mode == EntryMode::Add) {
            for (QWidget* edit : fields)
                if (textOf(edit).isEmpty())
                    typed << edit;
        } else if (!fields.isEmpty()) {
            typed << fields[m_rng.bounded(int(fields.size()))];
        }
        std::vector<std::pair<QString, QString>> values;  // field, token
        for (QWidget* edit : typed) {
            const FieldDef* def = dataAware(edit)->fieldLink().fieldDef();
            // The number goes up for each typed field, cancelled entries included, so no token is
            // used twice within a run and a value found in the database points to exactly one
            // typing.
            const QString token = QStringLiteral("sk%1.%2ż").arg(m_run).arg(++m_sequence);
            // Focus goes to the field before typing, as with a real user; moving it on also makes
            // the previous field lose focus. The selection below makes the token replace the old
            // text instead of being added to it.
            edit->setFocus();
            if (auto* line = qobject_cast<QLineEdit*>(edit))
                line->selectAll();
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
                memo->selectAll();
            typeText(edit, token);
            values.emplace_back(def->name, token);
        }
        m_detail += QStringLiteral(" %1 field(s), %2 link(s)").arg(values.size()).arg(picked);
        // An entry with nothing typed is cancelled as well, since its save would leave nothing to
        // check.
        if (mode == EntryMode::Cancel || values.empty()) {
            dialog.btnAnuluj->click();
            m_detail += QStringLiteral(" cancelled");
            return QDialog::Rejected;
        }
        const int errorsBefore = m_errorsSinceAction;
        QTest::mouseClick(dialog.btnZapisz, Qt::LeftButton);
        // Both conditions are needed for a save to count: the dialog was accepted and it has
        // really closed. Anything else is treated as a refusal, and nothing is journalled.
        if (dialog.result() == QDialog::Accepted && !dialog.isVisible()) {
            // Every editable text field of the record, typed or not: a picker's copies
            // replace what an earlier save of the soak put there.
            for (QWidget* edit : fields) {
                const QString field = dataAware(edit)->fieldLink().fieldDef()->name;
                // Fields that were not typed into join with the value the record holds now, so
                // they cannot cause a finding below. Without them the check would go on expecting
                // an older token in a field that this save has replaced.
                if (std::none_of(values.begin(), values.end(), [&](const auto& v) { return v.first == field; }))
                    values.emplace_back(field, d->value(field).toString());
            }
            for (const auto& [field, token] : values) {
                // The key is looked up after the save, when a new record has been given one. If
                // none can be found the first three columns are written empty, and Verify counts
                // the save as not checkable.
                const auto key = keyOfField(*d, field);
                // What the record holds now is what the program says it saved.
                const QString saved = d->value(field).toString();
                if (saved != token)
                    log(QStringLiteral("finding"),
                        QStringLiteral("%1: typed \"%2\", the saved record holds \"%3\"").arg(field, token, saved));
                // All five texts go into a single arg call, which replaces the markers in one
                // pass, so a saved value that itself contains "%1" is written as it stands. The
                // order is table, key column, key value, field, saved value, and Verify reads the
                // columns by these positions.
                journal(QStringLiteral("save\t%1\t%2\t%3\t%4\t%5")
                            .arg(key ? key->table : QString(), key ? key->column : QString(),
                                 key ? key->value.toString() : QString(), field, saved));
            }
            m_detail += QStringLiteral(" saved");
            return QDialog::Accepted;
        }
        m_detail += QStringLiteral(" refused (%1 message(s)), cancelled").arg(m_errorsSinceAction - errorsBefore);
        // After a refusal the dialog is usually still open with its edits. The cancel button gives
        // them up, so the dataset is not left in edit state for the next action.
        if (dialog.isVisible())
            dialog.btnAnuluj->click();
        return QDialog::Rejected;
    }

    // The widgets are kept as QWidget pointers, so each concrete class is tried in turn to get at
    // its field link. The list in fillEntry holds only these two kinds, which is why its callers
    // use the result without a null test.
    static DataAware* dataAware(QWidget* edit)
    {
        if (auto* line = qobject_cast<DbLineEdit*>(edit))
            return line;
        return qobject_cast<DbMemo*>(edit);
    }
    static QString textOf(QWidget* edit)
    {
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            return line->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
            return memo->toPlainText();
        return {};
    }

    // --- keys of records -----------------------------------------------------------------

    struct Key {
        QString table, column;
        QVariant value;
    };

    // The base table holding a column of this name (the prefixes make names unique), and
    // its one-column primary key; cached per name.
    std::optional<std::pair<QString, QString>> tableOf(const QString& column)
    {
        // Failures are cached as well: a name found in no table or in several is remembered as
        // empty, and the system tables are not queried again for it.
        const auto found = m_tables.find(column);
        if (found != m_tables.end())
            return found->second;
        std::optional<std::pair<QString, QString>> result;
        // TRIM is needed because Firebird pads the names in its system tables with blanks. Views,
        // system tables and tables whose name starts with DZ_ are left out, so they do not make a
        // column name ambiguous.
        const QList<QVariantList> rows = cnMain().selectRows(
            QStringLiteral("SELECT TRIM(rf.rdb$relation_name) FROM rdb$relation_fields rf "
                           "JOIN rdb$relations r ON r.rdb$relation_name = rf.rdb$relation_name "
                           "WHERE rf.rdb$field_name = :col AND r.rdb$view_blr IS NULL AND "
                           "COALESCE(r.rdb$system_flag, 0) = 0 AND rf.rdb$relation_name NOT STARTING WITH 'DZ_'"),
            {{QStringLiteral("col"), column}});
        // Exactly one table must match; with two it would be unclear which of them holds the saved
        // value. In the same way a primary key of two or more columns gives no result, since the
        // journal has room for one key column.
        if (rows.size() == 1) {
            const QString table = rows[0][0].toString();
            const QList<QVariantList> pk = cnMain().selectRows(
                QStringLiteral("SELECT TRIM(s.rdb$field_name) FROM rdb$relation_constraints c "
                               "JOIN rdb$index_segments s ON s.rdb$index_name = c.rdb$index_name "
                               "WHERE c.rdb$relation_name = :t AND c.rdb$constraint_type = 'PRIMARY KEY'"),
                {{QStringLiteral("t"), table}});
            if (pk.size() == 1)
                result = std::make_pair(table, pk[0][0].toString());
        }
        m_tables[column] = result;
        return result;
    }

    // Besides a known table, the dataset must carry that table's key column with a value. A joined
    // column whose own key was not selected, or is null in this row, gives no key.
    std::optional<Key> keyOfField(const Dataset& d, const QString& field)
    {
        const auto table = tableOf(field);
        if (!table || !d.hasField(table->second) || d.value(table->second).isNull())
            return std::nullopt;
        return Key{table->first, table->second, d.value(table->second)};
    }

    // The table and key a delete of the current row removes, as the dataset's delete
    // statement names them ("DELETE FROM t WHERE t.k = :OLD_k"); else those of its first
    // text field's table.
    std::optional<Key> keyOf(const Dataset& d)
    {
        // For "DELETE FROM t WHERE t.k = :OLD_k" the groups are t, k and k: the table, its column,
        // and the dataset field that supplies the value. The alias and the OLD_ prefix are both
        // optional.
        static const QRegularExpression deletes(
            QStringLiteral("DELETE\\s+FROM\\s+(\\w+)\\s+WHERE\\s+(?:\\w+\\.)?(\\w+)\\s*=\\s*:(?:OLD_)?(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = deletes.match(d.deleteSql());
        if (m.hasMatch()) {
            const QString field = m.captured(3).toUpper();
            // When the statement names a field that is absent or null, the search ends here
            // instead of falling back, because a key taken from some other table would put a
            // delete of the wrong record into the journal.
            if (!d.hasField(field) || d.value(field).isNull())
                return std::nullopt;
            return Key{m.captured(1).toUpper(), m.captured(2).toUpper(), d.value(field)};
        }
        // Without a usable delete statement the fields are tried in order and the first text field
        // that leads to a key decides. Calculated fields are passed over, as they belong to no
        // table.
        for (int i = 0; i < d.fieldCount(); ++i) {
            const FieldDef& f = d.field(i);
            if (f.calculated || f.type != FieldType::String)
                continue;
            if (auto key = keyOfField(d, f.name))
                return key;
        }
        return std::nullopt;
    }

    // A row holding a token of the soak, looked for from a random row on in at most 20,000
    // cells (a list of 10,000 persons has a million).
    int rowWithToken(const Dataset& d)
    {
        if (d.rowCount() == 0)
            return -1;
        // The text columns are collected once, so that the row loop does not test each column's
        // type again.
        QList<int> text;
        for (int f = 0; f < d.fieldCount(); ++f)
            if (d.field(f).type == FieldType::String && !d.field(f).calculated)
                text << f;
        if (text.isEmpty())
            return -1;
        // The limit is in cells, so more text columns mean fewer rows: with 40 of them, 500 rows
        // are looked at. At least one row is, and never more than the dataset has.
        const int rows = std::min(d.rowCount(), std::max(1, 20000 / int(text.size())));
        const int start = m_rng.bounded(d.rowCount());
        for (int i = 0; i < rows; ++i) {
            // The search wraps round at the end: in 10,000 rows with a start at 9,800 and 500 to
            // look at, it covers 9,800 to 9,999 and then 0 to 299.
            const int row = (start + i) % d.rowCount();
            for (int f : text) {
                const QVariant value = d.valueAt(row, f);
                // The cheap prefix test comes first and spares most cells the regular expression.
                if (value.typeId() == QMetaType::QString && value.toString().startsWith(QLatin1String("sk")) &&
                    IsToken(value.toString()))
                    return row;
            }
        }
        return -1;
    }

    // --- messages ------------------------------------------------------------------------

    bool answer(const MessageRequest& request)
    {
        const bool question = request.buttons == MessageButtons::YesNo;
        if (request.icon == MessageIcon::Error || request.icon == MessageIcon::Warning)
            ++m_errorsSinceAction;
        const bool yes = !question || m_rng.bounded(10) < 8;
        // Line breaks in the text become " | " so that each message stays on one line of the log.
        log(question ? QStringLiteral("question") : QStringLiteral("message"),
            QStringLiteral("%1: %2%3").arg(request.title, QString(request.text).replace(QLatin1Char('\n'), QLatin1String(" | ")),
                                            question ? (yes ? QStringLiteral(" -> Tak") : QStringLiteral(" -> Nie"))
                                                     : QString()));
        return yes;
    }

    void journal(const QString& line)
    {
        const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
        m_journal.write(bytes);
        // The flush hands the line to the operating system at once, so it survives even if this
        // process is ended the next moment. An entry still in the buffer would be lost, and the
        // check would not know about that save.
        m_journal.flush();
        log(QStringLiteral("journal"), line);
    }

    void log(const QString& kind, const QString& text)
    {
        m_logFile.write((nowText() + QLatin1Char('\t') + kind + QLatin1Char('\t') + text + QLatin1Char('\n')).toUtf8());
        m_logFile.flush();
    }

    TMain& m_main;
    ProgramTermination& m_termination;
    // Seeded from the command line, so the same seed gives the same sequence of random numbers;
    // what happens still depends on timing and on the state of the database.
    QRandomGenerator m_rng;
    QString m_run;
    QString m_pdfFolder;
    QFile m_journal;
    QFile m_logFile;
    QTimer m_timer;
    QTimer m_waitWatch;
    int m_waitSeen = 0;
    // Compared with m_waitSeen; set when a notice is first seen and valid only until it
    // disappears.
    int m_waitGiveUpAfter = 0;
    qint64 m_deadline = 0;
    qint64 m_sequence = 0;
    bool m_busy = false;
    // Tells handle what to do with the next entry dialog; it is used up by the first one.
    EntryMode m_mode = EntryMode::None;
    bool m_entryRan = false;
    int m_errorsSinceAction = 0;
    QString m_phrase;
    // Text for the action's log line, built up by the action and by fillEntry together; tick
    // writes and clears it.
    QString m_detail;
    QString m_pdfWritten;
    int m_pdfCount = 0;
    std::map<QString, std::optional<std::pair<QString, QString>>> m_tables;
    QStringList m_described;
};

// --- the check afterwards ------------------------------------------------------------------

// Every save the journal holds is in the database, unless a later delete of the journal
// removed its record, or a later save (one the program did not get to report) replaced it
// with a newer token of the soak. Prints the figures; exit status 1 when a save is missing.
int Verify(const QCommandLineParser& args)
{
    QFile file(args.value(QStringLiteral("journal")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream(stderr) << "cannot read the journal\n";
        return 2;
    }
    // The state the check expects for one field of one record.
    struct Last {
        QString token;
        bool deleted = false;
    };
    std::map<QString, Last> last;  // table|column|key|field
    std::map<QString, bool> deletedKeys;
    std::vector<std::pair<QString, QString>> keyless;  // field, token
    int saves = 0, deletes = 0;
    while (!file.atEnd()) {
        // The line break is cut off before the split. Value returns an empty string for a column
        // that is not there, so an empty line matches neither kind and is skipped.
        const QStringList f = QString::fromUtf8(file.readLine()).chopped(1).split(QLatin1Char('\t'));
        if (f.value(0) == QStringLiteral("save") && f.size() >= 6) {
            ++saves;
            const QString key = f[1] + QLatin1Char('|') + f[2] + QLatin1Char('|') + f[3];
            if (f[1].isEmpty()) {
                keyless.emplace_back(f[4], f[5]);
                continue;
            }
            // A later save of the same field overwrites the earlier one, so only the newest value
            // is looked for in the database.
            last[key + QLatin1Char('|') + f[4]] = {f[5], false};
            // A save after a delete brings the key back to life. The journal is read in the order
            // it was written, so the last entry for a key decides.
            deletedKeys[key] = false;
        } else if (f.value(0) == QStringLiteral("delete") && f.size() >= 4) {
            ++deletes;
            deletedKeys[f[1] + QLatin1Char('|') + f[2] + QLatin1Char('|') + f[3]] = true;
        }
    }
    db::ConnectionParams params;
    const QString target = args.value(QStringLiteral("database"));
    const int colon = target.indexOf(QLatin1Char(':'));
    // A host is assumed only when the colon is not among the first two characters, so a Windows
    // path such as "C:\data" stays a path, as does anything starting with a slash.
    // "srv/3051:/db/x" gives host srv, port 3051 and database /db/x; without a port, the port is
    // 0.
    if (colon > 1 && !target.startsWith(QLatin1Char('/'))) {
        const QString server = target.left(colon);
        params.host = server.section(QLatin1Char('/'), 0, 0);
        params.port = server.section(QLatin1Char('/'), 1, 1).toInt();
        params.database = target.mid(colon + 1);
    } else {
        params.database = target;
    }
    params.user = QStringLiteral("SYSDBA");
    params.password = args.value(QStringLiteral("password"));
    db::Connection connection;
    connection.open(params);
    int present = 0, missing = 0, replaced = 0, gone = 0;
    QTextStream out(stdout);
    for (const auto& [where, state] : last) {
        const QStringList p = where.split(QLatin1Char('|'));
        // A deleted record is only counted, without a query, since its absence is what is
        // expected.
        if (deletedKeys[p[0] + QLatin1Char('|') + p[1] + QLatin1Char('|') + p[2]]) {
            ++gone;
            continue;
        }
        // Table and column names cannot be passed as parameters in SQL, so they are put into the
        // text; the key value is passed as a parameter. The parts come in the order table, key
        // column, key, field.
        const QList<QVariantList> rows = connection.selectRows(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :key").arg(p[3], p[0], p[1]), {{QStringLiteral("key"), p[2]}});
        const QString found = rows.isEmpty() ? QString() : rows[0][0].toString();
        // Case is ignored here as it is in IsToken. A row that exists with some other text which
        // is not a token counts as missing, just like a row that is not there.
        if (!rows.isEmpty() && found.compare(state.token, Qt::CaseInsensitive) == 0) {
            ++present;
        } else if (!rows.isEmpty() && IsToken(found)) {
            ++replaced;  // a later save of the soak that it did not get to journal
        } else {
            ++missing;
            out << "MISSING " << where << " expected \"" << state.token << "\" found "
                << (rows.isEmpty() ? QStringLiteral("no row") : QLatin1Char('"') + found + QLatin1Char('"')) << "\n";
        }
    }
    int keylessPresent = 0;
    for (const auto& [field, token] : keyless) {
        Q_UNUSED(field);
        Q_UNUSED(token);
        ++keylessPresent;  // no key to look up by: not checked
    }
    // Each entry of last falls into exactly one group, so present, replaced, deleted and missing
    // add up to the number shown as checked.
    out << "journal saves: " << saves << ", deletes: " << deletes << ", records checked: " << last.size()
        << ", present: " << present << ", replaced by a later unjournalled save: " << replaced
        << ", deleted later: " << gone << ", saves without a key (not checked): " << keylessPresent
        << ", MISSING: " << missing << "\n";
    connection.close();
    return missing == 0 ? 0 : 1;
}

// The program as start-up runs it (RunOlvex), with the soak in the place of the user.
int Drive(int argc, char** argv, const QCommandLineParser& args)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    InstallDesktopLook();
    ProgramTermination termination;
    // Called before the session opens its first connection.
    db::LeaveSignalsToTheProgram();
    const QString documents = ReadDocumentsFolder();
    // A text returned here is an error message; the run stops with status 1.
    if (!documents.isEmpty()) {
        QTextStream(stderr) << documents << "\n";
        return 1;
    }
    SetTemplateFolder(DocumentsFolder());
    SetBackupFolderOfTemplates(ReadBackupSettings().Folder);
    QApplication::setApplicationDisplayName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("System Obsługi Biura Parafialnego"));
    Soak* soak = nullptr;
    TMain* mainPointer = nullptr;
    // The session's own messages (a server that does not answer at start-up) go to the log.
    std::unique_ptr<QFile> early(new QFile(args.value(QStringLiteral("log"))));
    early->open(QIODevice::Append | QIODevice::Text);
    // The lambda uses early by reference, so the file has to stay open until Soak installs its own
    // presenter. It returns false, which answers any question during start-up with no.
    SetMessagePresenter([&early](const MessageRequest& r) {
        early->write((nowText() + QStringLiteral("\tmessage\t") + r.title + QStringLiteral(": ") + r.text + QLatin1Char('\n')).toUtf8());
        early->flush();
        return false;
    });
    // Declared before the main window, the dictionaries and the backup, so it is destroyed after
    // them; they work on its connection until their end.
    TdmfDB session;
    if (!session.DataModuleCreate())
        return 3;  // no database now (the server is down): the script starts again later
    // A SIGTERM during start-up is a normal end of a run, so the status is 0.
    if (termination.Requested())
        return 0;
    RegisterSessionForms();
    TMain mainWindow;
    mainPointer = &mainWindow;
    mainWindow.EnsureOurParish = [](TMain& main) { EnsureOurParish(&main); };
    mainWindow.EnsureCurrentSchema = [](TMain& main) { return EnsureCurrentSchema(&main); };
    TdmfDict dictionaries(&session.cnMain);
    // The connection is queued because the login runs before exec: a direct quit at that moment
    // would find no main event loop to end.
    QObject::connect(&mainWindow, &TMain::loginFailed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // Has to exist before FirstActivation, because the login dialog that call shows is answered by
    // the soak's modal handler.
    soak = new Soak(mainWindow, termination, args);
    termination.SetMainWindow(&mainWindow);
    // The day's backup runs behind the work from the login on, as in the program.
    TDailyBackup dailyBackup(mainWindow);
    mainWindow.resize(1280, 1000);
    mainWindow.show();
    mainWindow.activateWindow();
    (void)QTest::qWaitForWindowExposed(&mainWindow);
    mainWindow.FirstActivation();
    // Status 4 means that no login came about although nobody asked the program to end; after a
    // SIGTERM the run goes on to its normal exit instead.
    if (!mainWindow.isLoggedIn() && !termination.Requested())
        return 4;
    soak->start();
    // If the termination was requested during the login the event loop is not entered at all, and
    // the status is 0.
    const int result = termination.Requested() ? 0 : QApplication::exec();
    // The soak refers to the main window and the termination object, so it goes first, while both
    // still exist.
    delete soak;
    Q_UNUSED(mainPointer);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    PrepareDesktopEnvironment();
    ReadVersionInfo();
    InstallParishHeading();
    RegisterSubsystemForms();
    int status = 0;
    {
        // The inner block ends the application object, and with it whatever Verify or Drive
        // opened, before the database client is shut down below.
        OlvexApplication app(argc, argv);
        QCommandLineParser args;
        for (const char* name : {"journal", "log", "pdf-folder", "seconds", "seed", "run", "database", "password"})
            args.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
        args.addOption(QCommandLineOption(QStringLiteral("verify")));
        // Process ends the program with an error message on an unknown option or a missing value.
        // An option that was not given reads as an empty string later, so none of them is enforced
        // here.
        args.process(app);
        status = args.isSet(QStringLiteral("verify")) ? Verify(args) : Drive(argc, argv, args);
    }
    db::ShutdownClient();
    return status;
}
