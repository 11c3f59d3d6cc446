// What olvex and Sekretor set up around Qt: Qt's own texts in Polish whatever the locale,
// the program's icon on every window, and no warning about a missing runtime folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QToolButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "app/desktop.h"

namespace {

// Filled from before the application exists until the end of the run and not cleared between
// tests, so the last test also sees what was reported during start-up.
QStringList g_warnings;

// Keeps everything above debug level, information messages included. Once installed it replaces
// Qt's own output, so these texts reach the console only through a failed check.
void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg)
        g_warnings << text;
}

// As the programs start: no runtime folder in the environment (su, cron, xvfb-run).
class DesktopApplication : public ::testing::Environment {
public:
    // The order counts. The variable is removed and the handler installed first, so that
    // PrepareDesktopEnvironment meets the bare environment and later warnings are caught; the look
    // comes last because translators need an existing application.
    void SetUp() override
    {
        qunsetenv("XDG_RUNTIME_DIR");
        qInstallMessageHandler(KeepWarnings);
        olvex::PrepareDesktopEnvironment();
        // QApplication keeps a reference to argc and the argv pointer for its whole life, so they
        // must outlast this function.
        static int argc = 1;
        static char name[] = "test_desktop";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
        olvex::InstallDesktopLook();
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};
// Runs before main, which registers the environment ahead of the tests. gtest takes ownership and
// deletes the object; the variable exists only to make the call happen.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new DesktopApplication);

TEST(DesktopLook, QtsOwnTextsArePolish)
{
    struct Case {
        const char* context;
        const char* source;
        const char* polish;
    };
    const Case cases[] = {
        {"QFileDialog", "Look in:", "Szukaj w:"},
        {"QFileDialog", "File &name:", "Nazwa &pliku:"},
        {"QPlatformTheme", "Cancel", "Anuluj"},
        {"QPlatformTheme", "Save", "Zachowaj"},
        {"QPrintDialog", "Print", "Drukowanie"},
        {"QWidgetTextControl", "&Copy", "S&kopiuj"},
    };
    // translate gives back the source text when no translator knows it, so a catalogue that was
    // not loaded shows up as English.
    for (const Case& c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.polish))
            << c.context << " / " << c.source;
}

// With no locale set (LANG=C), a date's drop-down calendar names its months and days in Polish.
TEST(DesktopLook, CalendarsNameMonthsAndDaysInPolish)
{
    QCalendarWidget calendar;
    calendar.setCurrentPage(2027, 3);
    const auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    // Lower case on both sides, so the check does not depend on how the button capitalises the
    // month.
    EXPECT_EQ(month->text().toLower(), QStringLiteral("marzec"));
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("pon."));
}

TEST(DesktopLook, StandardButtonsAndTheFileChooserSpeakPolish)
{
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Zachowaj"));

    QFileDialog chooser(nullptr, QStringLiteral("Wybierz plik"));
    // The dialog made of Qt's own widgets is needed, since a native one offers no child labels to
    // search.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (const QLabel* label : chooser.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Szukaj w:"))) << labels.join(" | ").toStdString();

    QLineEdit edit;
    // The caller owns the menu that createStandardContextMenu returns.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions())
        items << action->text();
    // filter looks for a part of the text, so a mnemonic sign before the word or a shortcut after
    // it does no harm.
    EXPECT_TRUE(items.filter(QStringLiteral("Wklej")).size() == 1) << items.join(" | ").toStdString();
}

TEST(DesktopLook, EveryWindowCarriesTheProgramsIcon)
{
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_EQ(QApplication::windowIcon().availableSizes().size(), 5);
    QWidget window;
    // Equal keys mean that the window, which sets no icon of its own, shares the application's.
    EXPECT_EQ(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

TEST(DesktopLook, NoStartWarnsOfAMissingRuntimeFolder)
{
    // This call is what makes Qt look at the runtime folder and complain, so it has to come before
    // the check of g_warnings.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    EXPECT_FALSE(folder.isEmpty());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, ::getuid());
    // The mask drops the file type bits; the folder must be open to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(g_warnings.filter(QStringLiteral("XDG_RUNTIME_DIR")).isEmpty()) << g_warnings.join("\n").toStdString();
}

}  // namespace
