#pragma once
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <functional>
#include <map>

class QLabel;
#include <QMenu>
class QMdiSubWindow;

namespace olvex {

struct TMenuEntry;

// The area of the child windows, with the program's picture painted behind them,
// stretched over the whole area.
class TKvInfoArea : public QMdiArea {
    Q_OBJECT
public:
    explicit TKvInfoArea(QWidget* parent = nullptr);
    // The picture at a given size (the caption of the window, the product's line).
    static QImage Picture(const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_picture;
};

// The main window: a multi-document frame carrying the program's whole menu. Its first
// activation runs the login; a failed or cancelled login ends the program.
class TMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TMain(QWidget* parent = nullptr);
    ~TMain() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    QLabel* statusPanel() const { return m_status; }
    bool isLoggedIn() const { return m_loggedIn; }

    // The action of a menu entry by its name (FileExit1, actOsoby...), null when unknown.
    QAction* action(const QString& name) const;
    // A top-level menu by caption ("&Plik"), null when unknown.
    QMenu* topMenu(const QString& caption) const;
    // The child window menu shown in the menu bar now, null when none.
    QMenu* mergedMenu() const { return m_merged; }

    // Enables the actions whose windows are registered and that the state allows.
    void UpdateActions();

    // The body of the first activation (the login and what follows it). Runs once.
    void FirstActivation();

    // After the first login: the step that makes sure the user's own parish is recorded.
    // Set by the part that owns the parish window; nothing happens while it is empty.
    std::function<void(TMain&)> EnsureOurParish;
    // Right after the login: false when the database cannot be used as it is (the program ends).
    std::function<bool(TMain&)> EnsureCurrentSchema;

signals:
    // The login failed or was cancelled; the window has been closed.
    void loginFailed();
    void loggedIn();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QMenu* menuFor(const QString& path);
    void runEntry(const TMenuEntry& entry);
    void runBuiltin(const QString& action);
    void onSubWindowActivated(QMdiSubWindow* window);
    void mergeChildMenu(QMenu* menu);
    void updateWindowActions();
    void updateEditActions();
    void watchFocusedEditor(QWidget* now);
    void fillWindowList();
    void tileSubWindows(bool sideBySide);
    void arrangeMinimized();

    TKvInfoArea* m_mdi;
    QLabel* m_status;
    bool m_loggedIn = false;
    bool m_activated = false;
    bool m_loginStarted = false;
    bool m_adminMode = false;
    std::map<QString, QAction*> m_actions;
    std::map<QString, QMenu*> m_menus;  // by path
    std::vector<QMenu*> m_topMenus;
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowListActions;
    QPointer<QMenu> m_merged;
    QPointer<QWidget> m_watchedEditor;
    std::vector<QMetaObject::Connection> m_editorConnections;
    QMetaObject::Connection m_focusConnection;
};

}  // namespace olvex
