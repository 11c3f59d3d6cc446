/*
 * Runs the main window: an area for child windows over a painted picture, a menu bar built from
 * the MainMenuEntries table, and the login. The constructor builds one action per table entry; a
 * triggered action goes through runEntry, which opens a window or passes the name to runBuiltin,
 * and shows failures. UpdateActions recomputes what is enabled, while focus, selection and child
 * activation signals refresh the edit actions, window actions and merged child menu in between.
 * The first activation starts a delayed login, after which the window is either closed or filled
 * in and maximized.
 */
#include "mainwindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRadialGradient>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

#include "app/adminmode.h"
#include "app/appuser.h"
#include "app/firstlogin.h"
#include "app/help.h"
#include "app/login.h"
#include "app/mainmenu.h"
#include "app/session.h"
#include "core/dataset/datasetmodel.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/childforms.h"

namespace olvex {

namespace {

const QString kCaption = QStringLiteral("Olvex KV");
const QString kAdminSuffix = QStringLiteral(" (TRYB ADMINISTRATORA)");
const QString kNotLoggedIn = QStringLiteral("Użytkownik: nie zalogowany");
const QString kLoginCaption = QStringLiteral("Logowanie do aplikacji");
// Passed to LoginUser; after the third refusal the main window closes.
constexpr int kLoginAttempts = 3;
constexpr int kLoginDelayMs = 150;
constexpr QSize kClientSize(824, 456);

// These two captions are keys into m_menus and must equal the table's text, the "&" included. With
// another text topMenu returns null: the child menu would go to the end of the bar and the window
// list would not be filled.
const QString kEditMenu = QStringLiteral("&Edycja");
const QString kWindowMenu = QStringLiteral("&Okno");

// The order counts: updateEditActions pairs these names by index with its array of conditions.
const QStringList kEditActions = {QStringLiteral("EditCut1"), QStringLiteral("EditCopy1"),
                                  QStringLiteral("EditPaste1"), QStringLiteral("EditSelectAll1")};
// Enabled and disabled together, according to whether there is a child window.
const QStringList kWindowActions = {QStringLiteral("WindowMinimizeAll1"), QStringLiteral("WindowClose1"),
                                    QStringLiteral("WindowCascade1"), QStringLiteral("WindowTileHorizontal1"),
                                    QStringLiteral("WindowTileVertical1"), QStringLiteral("WindowArrange1")};

// The edit field that has the focus: a line edit (also inside a combo box or a spin box)
// or a text editor; null for anything else.
QWidget* focusedEditor()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus))
        return focus;
    // Null for a combo box that is not editable, which then counts as no editor.
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->lineEdit();
    // The spin box's own accessor for its line edit is protected, so the inner field is found as a
    // child.
    if (qobject_cast<QAbstractSpinBox*>(focus))
        return focus->findChild<QLineEdit*>();
    // A text editor's viewport can hold the focus proxy.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus->parentWidget()))
        return plain;
    if (auto* rich = qobject_cast<QTextEdit*>(focus->parentWidget()))
        return rich;
    return nullptr;
}

// The defaults describe no editor at all, and so turn off the four edit actions.
struct EditorAbilities {
    bool present = false;
    bool selection = false;
    bool writable = false;
};

EditorAbilities abilitiesOf(QWidget* editor)
{
    EditorAbilities abilities;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // A selection in a field that hides its text does not count, so Cut and Copy stay disabled
        // in a password field.
        abilities = {true, line->hasSelectedText() && line->echoMode() == QLineEdit::Normal, !line->isReadOnly()};
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        abilities = {true, plain->textCursor().hasSelection(), !plain->isReadOnly()};
    } else if (auto* rich = qobject_cast<QTextEdit*>(editor)) {
        abilities = {true, rich->textCursor().hasSelection(), !rich->isReadOnly()};
    }
    return abilities;
}

// Calls the one function that fits the editor's class, or none for null. The classes have no
// common base offering cut, copy and paste, so the caller passes one function for each of the
// three.
template <typename Line, typename Plain, typename Rich>
void onEditor(QWidget* editor, Line line, Plain plain, Rich rich)
{
    if (auto* l = qobject_cast<QLineEdit*>(editor))
        line(l);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(editor))
        plain(p);
    else if (auto* r = qobject_cast<QTextEdit*>(editor))
        rich(r);
}

// A church seen from the front: a nave with a gable, a tower with a spire and a cross.
QPainterPath churchOutline(const QRectF& box)
{
    const qreal w = box.width();
    const qreal h = box.height();
    // Turns fractions of the box into pixels, with y growing downwards. In a box 600 wide whose
    // left edge is at 100, x = 0.08 gives 148.
    auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * w, box.top() + y * h); };
    QPainterPath path;
    // Nave with its gable roof.
    path.moveTo(at(0.08, 1.0));
    path.lineTo(at(0.08, 0.62));
    path.lineTo(at(0.30, 0.44));
    path.lineTo(at(0.52, 0.62));
    path.lineTo(at(0.52, 1.0));
    path.closeSubpath();
    // Tower, spire and cross.
    path.addRect(QRectF(at(0.56, 0.40), at(0.76, 1.0)));
    // The spire's base runs from 0.54 to 0.78 over a tower from 0.56 to 0.76, so it overhangs by
    // 0.02 on both sides.
    path.moveTo(at(0.54, 0.40));
    path.lineTo(at(0.66, 0.14));
    path.lineTo(at(0.78, 0.40));
    path.closeSubpath();
    path.addRect(QRectF(at(0.655, 0.02), at(0.665, 0.14)));
    path.addRect(QRectF(at(0.635, 0.05), at(0.685, 0.065)));
    // Side chapel.
    path.addRect(QRectF(at(0.80, 0.72), at(0.94, 1.0)));
    path.moveTo(at(0.78, 0.72));
    path.lineTo(at(0.87, 0.62));
    path.lineTo(at(0.96, 0.72));
    path.closeSubpath();
    // The two bars of the cross overlap. Under the default odd-even rule their common part would
    // be a hole.
    path.setFillRule(Qt::WindingFill);
    return path;
}

// The openings are cut out of the outline by the caller, so both functions must get the same box.
QPainterPath churchOpenings(const QRectF& box)
{
    const qreal w = box.width();
    const qreal h = box.height();
    auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * w, box.top() + y * h); };
    QPainterPath path;
    // Arched door of the nave and of the tower, the rose window, the belfry openings.
    auto arch = [&](qreal left, qreal top, qreal right, qreal bottom) {
        // The rectangle must be at least half as high as it is wide in pixels, because the round
        // top takes half the width. In a box of 600 x 420 the nave door is 60 wide and 92.4 high:
        // 30 for the arc and 62.4 for the straight sides.
        const QRectF r(at(left, top), at(right, bottom));
        QPainterPath a;
        a.moveTo(r.bottomLeft());
        a.lineTo(r.left(), r.top() + r.width() / 2);
        // Starts at the left (180 degrees) and sweeps clockwise over the top to the right, where
        // the next line goes down.
        a.arcTo(QRectF(r.left(), r.top(), r.width(), r.width()), 180, -180);
        a.lineTo(r.bottomRight());
        a.closeSubpath();
        path.addPath(a);
    };
    arch(0.25, 0.78, 0.35, 1.0);
    arch(0.62, 0.80, 0.70, 1.0);
    arch(0.63, 0.48, 0.69, 0.60);
    // A window in the side chapel.
    arch(0.85, 0.80, 0.89, 0.92);
    const QPointF rose = at(0.30, 0.64);
    // Both radii are taken from the width, which keeps the window round whatever the proportions
    // of the box.
    path.addEllipse(rose, w * 0.04, w * 0.04);
    return path;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The picture behind the child windows

TKvInfoArea::TKvInfoArea(QWidget* parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("imgKvInfo"));
}

QImage TKvInfoArea::Picture(const QSize& size)
{
    // An empty size becomes one pixel, because a painter cannot work on a null image.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    const qreal w = image.width();
    const qreal h = image.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(0xf7, 0xf2, 0xe7));
    sky.setColorAt(0.65, QColor(0xec, 0xe3, 0xd0));
    sky.setColorAt(1.0, QColor(0xd8, 0xcb, 0xb0));
    p.fillRect(image.rect(), sky);
    QRadialGradient glow(QPointF(w * 0.5, h * 0.42), qMax(w, h) * 0.55);
    glow.setColorAt(0.0, QColor(255, 255, 255, 150));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);

    // The product's name and line.
    QFont title(QStringLiteral("Liberation Serif"));
    title.setStyleHint(QFont::Serif);
    // The smaller of the two limits wins, so the name fits a wide as well as a tall area. At 900 x
    // 700 both give 100 pixels; in a very small area the size stops at 12.
    title.setPixelSize(qMax(12, int(qMin(w / 9, h / 7))));
    title.setWeight(QFont::DemiBold);
    title.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(title);
    // The layout goes on from this box downwards. At 900 x 700 it covers 70 to 200.
    const QRectF titleBox(0, h * 0.10, w, title.pixelSize() * 1.3);
    p.setPen(QColor(0x5a, 0x46, 0x2e, 215));
    p.drawText(titleBox, Qt::AlignHCenter | Qt::AlignVCenter, kCaption);

    QFont line(QStringLiteral("Liberation Sans"));
    line.setStyleHint(QFont::SansSerif);
    line.setPixelSize(qMax(9, title.pixelSize() / 4));
    line.setLetterSpacing(QFont::PercentageSpacing, 118);
    p.setFont(line);
    // Follows the title at a distance of 0.4 of its own size: with a title of 100 the line has 25
    // pixels and its box covers 210 to 250.
    const QRectF lineBox(0, titleBox.bottom() + line.pixelSize() * 0.4, w, line.pixelSize() * 1.6);
    p.setPen(QColor(0x6e, 0x5b, 0x42, 200));
    p.drawText(lineBox, Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("SYSTEM OBSŁUGI BIURA PARAFIALNEGO"));

    // A thin rule with a small cross between the name and the line.
    const qreal ruleY = titleBox.bottom() + line.pixelSize() * 0.15;
    // The rule is drawn in two halves that stop 10 pixels short of the middle, leaving room for
    // the cross. At a width of 900 they cover 306 to 440 and 460 to 594.
    const qreal half = w * 0.16;
    p.setPen(QPen(QColor(0xa8, 0x8c, 0x5c, 160), qMax<qreal>(1.0, qMin(w, h) / 600)));
    p.drawLine(QPointF(w / 2 - half, ruleY), QPointF(w / 2 - 10, ruleY));
    p.drawLine(QPointF(w / 2 + 10, ruleY), QPointF(w / 2 + half, ruleY));
    p.drawLine(QPointF(w / 2, ruleY - 6), QPointF(w / 2, ruleY + 6));
    p.drawLine(QPointF(w / 2 - 4, ruleY - 2), QPointF(w / 2 + 4, ruleY - 2));

    // The church stands on the lower part, centred, faint.
    // It fills the room below the name, never reaching into it.
    const qreal room = h * 0.96 - (lineBox.bottom() + h * 0.06);
    // The scale is limited by 80 percent of the width and by the free height. At 900 x 700 the
    // room is 672 - 292 = 380, which allows about 905 against 1200 by width, so the church is 380
    // high. In a tiny area the room can be negative; the lower bound of 1 keeps the box valid.
    const qreal unit = qMax<qreal>(1.0, qMin(w * 0.8 / 0.60, room / 0.42));
    const QRectF church(w / 2 - unit * 0.30, h * 0.96 - unit * 0.42, unit * 0.60, unit * 0.42);
    // With the openings taken out of the path, the fill leaves them clear and the second pass
    // draws their edges too.
    QPainterPath building = churchOutline(church).subtracted(churchOpenings(church));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8b, 0x76, 0x57, 46));
    p.drawPath(building);
    p.setPen(QPen(QColor(0x8b, 0x76, 0x57, 90), qMax<qreal>(1.0, unit / 500)));
    // The brush is off for the outline; a second translucent fill would darken the building.
    p.setBrush(Qt::NoBrush);
    p.drawPath(building);
    // Ground line.
    p.setPen(QPen(QColor(0x8b, 0x76, 0x57, 70), qMax<qreal>(1.0, unit / 400)));
    p.drawLine(QPointF(w * 0.12, h * 0.96), QPointF(w * 0.88, h * 0.96));

    // Ended explicitly, so that no painter is active on the image when it is handed over.
    p.end();
    return image;
}

void TKvInfoArea::resizeEvent(QResizeEvent* event)
{
    // Drops the cached picture. The next paint makes a new one, so several resizes without a paint
    // in between cost one drawing at most.
    m_picture = QImage();
    QMdiArea::resizeEvent(event);
}

void TKvInfoArea::paintEvent(QPaintEvent* event)
{
    const QSize size = viewport()->size();
    // A dropped picture has size 0 x 0 and so differs from the viewport. Comparing sizes also
    // catches a viewport that changed by itself, as when a scroll bar appears.
    if (m_picture.size() != size)
        m_picture = Picture(size);
    QPainter painter(viewport());
    // Picture and viewport have the same size, so one rectangle serves as source and target. The
    // base class need not paint first, as the picture is opaque.
    painter.drawImage(event->rect(), m_picture, event->rect());
}

// ---------------------------------------------------------------------------------------
// The main window

TMain::TMain(QWidget* parent) : QMainWindow(parent), m_mdi(new TKvInfoArea(this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("TMain"));
    // Done early, because dialogs take their owner from this registration and the F1 help looks
    // for the active child window through it.
    SetMainFormWidget(this);
    InstallHelpKey();

    // Must be known before buildMenus, which decides the visibility of the administrator items
    // from it.
    m_adminMode = ReadAdminMode();
    setWindowTitle(m_adminMode ? kCaption + kAdminSuffix : kCaption);

    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);

    statusBar()->setObjectName(QStringLiteral("stbMain"));
    m_status->setObjectName(QStringLiteral("stbMainPanel"));
    m_status->setText(kNotLoggedIn);
    statusBar()->addWidget(m_status, 1);

    menuBar()->setObjectName(QStringLiteral("mmMain"));
    // Comes before UpdateActions, which expects an action for each entry of the table and does not
    // test for null.
    buildMenus();

    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TMain::onSubWindowActivated);
    // The connection is kept because the destructor has to cut it by hand. The watched editor is
    // changed first, then the actions are set for it.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        watchFocusedEditor(now);
        updateEditActions();
    });
    UpdateActions();

    // 824 x 456 of client area (status bar included), centred on the desktop.
    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred in the area left free by task bars; the rectangle is the window without its
        // frame.
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

TMain::~TMain()
{
    // Hiding the widgets while they are destroyed moves the focus; nothing of this window
    // may follow it any more.
    disconnect(m_focusConnection);
    // Qt would cut these connections by itself in ~QObject, but by then the members of this class
    // are gone and the slots would work on destroyed data.
    disconnect(m_mdi, nullptr, this, nullptr);
    for (const auto& connection : m_editorConnections)
        disconnect(connection);
    // Withdraws the registration unless another window has taken it over, so that later dialogs do
    // not get a destroyed owner.
    if (MainFormWidget() == this)
        SetMainFormWidget(nullptr);
}

// Null for a name that the table does not hold.
QAction* TMain::action(const QString& name) const
{
    const auto found = m_actions.find(name);
    return found == m_actions.end() ? nullptr : found->second;
}

// A top-level menu's path is its caption, so the map of paths serves here too.
QMenu* TMain::topMenu(const QString& caption) const
{
    const auto found = m_menus.find(caption);
    return found == m_menus.end() ? nullptr : found->second;
}

// Creates a menu on first use, with the menus above it. For "A|B|C" it asks itself for "A|B",
// which asks for "A"; "A" has no separator and goes into the menu bar, then B and C are added
// below. Later entries with the same path find the menu in the map.
QMenu* TMain::menuFor(const QString& path)
{
    if (const auto found = m_menus.find(path); found != m_menus.end())
        return found->second;
    const qsizetype split = path.lastIndexOf(QLatin1Char('|'));
    QMenu* menu = nullptr;
    if (split < 0) {
        menu = menuBar()->addMenu(path);
        m_topMenus.push_back(menu);
        // The state is recomputed just before the menu opens. Submenus need no connection of their
        // own, as they are reached through a top-level menu.
        connect(menu, &QMenu::aboutToShow, this, &TMain::UpdateActions);
    } else {
        menu = menuFor(path.left(split))->addMenu(path.mid(split + 1));
    }
    m_menus[path] = menu;
    return menu;
}

void TMain::buildMenus()
{
    const std::vector<TMenuEntry>& entries = MainMenuEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const TMenuEntry& entry = entries[i];
        auto* act = new QAction(entry.caption, this);
        act->setObjectName(entry.action);
        if (!entry.shortcut.isEmpty())
            act->setShortcut(QKeySequence(entry.shortcut, QKeySequence::PortableText));
        act->setVisible(!entry.hidden && (!entry.adminModeOnly || m_adminMode));
        // Holds the index, not the entry, and looks it up when triggered, so the table must keep
        // its order during the run.
        connect(act, &QAction::triggered, this, [this, i] { runEntry(MainMenuEntries()[i]); });
        m_actions[entry.action] = act;
        // An action without a menu is attached to the window itself, otherwise its shortcut would
        // not work.
        if (entry.path.isEmpty())
            addAction(act);
        else
            menuFor(entry.path)->addAction(act);
    }
    // Looked up after the loop, when the menus exist; null when the table has no such menu.
    m_windowMenu = topMenu(kWindowMenu);
    if (m_windowMenu)
        connect(m_windowMenu, &QMenu::aboutToShow, this, &TMain::fillWindowList);
}

void TMain::UpdateActions()
{
    // An entry is enabled when the windows it needs are registered. The administrator flag is not
    // looked at here; runEntry answers it with a message.
    for (const TMenuEntry& entry : MainMenuEntries()) {
        QAction* act = action(entry.action);
        bool enabled = true;
        switch (entry.command) {
        case TMenuCommand::OpenChild:
            enabled = IsChildFormRegistered(entry.target);
            break;
        case TMenuCommand::OpenModal:
            enabled = IsModalFormRegistered(entry.target);
            break;
        case TMenuCommand::PickThenOpen:
            enabled = IsModalFormRegistered(entry.picker) && IsChildFormRegistered(entry.target);
            break;
        // Enabled for the moment; the two calls after the loop set the window and edit actions by
        // their real state, so they must stay behind it.
        case TMenuCommand::Builtin:
            break;
        }
        if (entry.adminModeOnly && !m_adminMode)
            enabled = false;
        act->setEnabled(enabled);
    }
    updateWindowActions();
    updateEditActions();
}

void TMain::runEntry(const TMenuEntry& entry)
{
    // The catch below turns a failed command into a message, and the actions are recomputed
    // afterwards in either case.
    try {
        if (entry.adminModeOnly && !m_adminMode)
            return;
        // Asked at the time of the choice, since the current user is not known until the login.
        if (entry.administratorOnly && !IsAdministrator()) {
            ShowInfo(QStringLiteral("Opcja jest dostępna tylko dla administratora aplikacji."));
            return;
        }
        switch (entry.command) {
        case TMenuCommand::OpenChild:
            if (IsChildFormRegistered(entry.target))
                OpenChildForm(entry.target, entry.state, this, 1);
            break;
        case TMenuCommand::OpenModal: {
            QVariant argument;
            if (entry.action == QLatin1String("actAboutBox")) {
                // The schema version for the about box; empty when it cannot be read.
                QString version;
                // Caught here and not by the outer handler, which would show an error and leave
                // the about box unopened.
                try {
                    version = QString::number(GetDbVersion(cnMain()));
                } catch (const std::exception&) {
                }
                argument = version;
            }
            RunModalForm(entry.target, this, argument);
            break;
        }
        case TMenuCommand::PickThenOpen: {
            // Tested before the picker runs, so that the user does not choose something for a
            // window that cannot open.
            if (!IsChildFormRegistered(entry.target))
                break;
            const QVariant chosen = RunModalForm(entry.picker, this);
            // A null value means that nothing was chosen, and no window opens.
            if (!chosen.isNull())
                OpenChildForm(entry.target, entry.state, this, kUnlimitedChildren, chosen);
            break;
        }
        case TMenuCommand::Builtin:
            runBuiltin(entry.action);
            break;
        }
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
    UpdateActions();
}

// Selects by the action's object name, which must match the table; an unknown name does nothing.
void TMain::runBuiltin(const QString& name)
{
    if (name == QLatin1String("FileExit1")) {
        close();
    } else if (name == QLatin1String("EditCut1")) {
        onEditor(focusedEditor(), [](QLineEdit* e) { e->cut(); }, [](QPlainTextEdit* e) { e->cut(); },
                 [](QTextEdit* e) { e->cut(); });
    } else if (name == QLatin1String("EditCopy1")) {
        onEditor(focusedEditor(), [](QLineEdit* e) { e->copy(); }, [](QPlainTextEdit* e) { e->copy(); },
                 [](QTextEdit* e) { e->copy(); });
    } else if (name == QLatin1String("EditPaste1")) {
        onEditor(focusedEditor(), [](QLineEdit* e) { e->paste(); }, [](QPlainTextEdit* e) { e->paste(); },
                 [](QTextEdit* e) { e->paste(); });
    } else if (name == QLatin1String("EditSelectAll1")) {
        onEditor(focusedEditor(), [](QLineEdit* e) { e->selectAll(); }, [](QPlainTextEdit* e) { e->selectAll(); },
                 [](QTextEdit* e) { e->selectAll(); });
    } else if (name == QLatin1String("actChangePassword")) {
        ChangeOwnPassword();
    } else if (name == QLatin1String("WindowMinimizeAll1")) {
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            sub->showMinimized();
    } else if (name == QLatin1String("WindowClose1")) {
        // The current window is used, not the active one, which the area does not report while
        // another window is in front.
        if (QMdiSubWindow* sub = m_mdi->currentSubWindow())
            sub->close();
    } else if (name == QLatin1String("WindowCascade1")) {
        m_mdi->cascadeSubWindows();
    } else if (name == QLatin1String("WindowTileHorizontal1")) {
        tileSubWindows(false);
    } else if (name == QLatin1String("WindowTileVertical1")) {
        tileSubWindows(true);
    } else if (name == QLatin1String("WindowArrange1")) {
        arrangeMinimized();
    } else if (name == QLatin1String("actPierwszeLogowanie")) {
        ShowFirstLoginInfo(TFirstLoginPlace::FromMenu);
    } else if (name == QLatin1String("actTest")) {
        ShowFirstLoginInfo(TFirstLoginPlace::Test);
    }
    // actUprawnienia: a hidden item without a function.
}

// ---------------------------------------------------------------------------------------
// Child windows, their menus and the window actions

void TMain::onSubWindowActivated(QMdiSubWindow* window)
{
    // While a dialog is in front the area reports no active window; the current one still
    // is the user's window, and its menu stays.
    QMdiSubWindow* current = window ? window : m_mdi->currentSubWindow();
    // A window that has already left the list, for instance while closing, counts as none, so its
    // menu is not kept in the bar.
    if (current && !m_mdi->subWindowList().contains(current))
        current = nullptr;
    QMenu* menu = nullptr;
    // Child windows offer a menu by implementing TChildMenuOwner; for others the cast gives null
    // and the merged menu is taken away.
    if (current)
        if (auto* owner = dynamic_cast<TChildMenuOwner*>(current->widget()))
            menu = owner->ChildMenu();
    mergeChildMenu(menu);
    updateWindowActions();
}

void TMain::mergeChildMenu(QMenu* menu)
{
    // Covers null after null as well; the bar is left alone when nothing changes.
    if (m_merged == menu)
        return;
    // The old menu goes before the position is sought, otherwise it could itself be the menu found
    // after "&Edycja".
    if (m_merged)
        menuBar()->removeAction(m_merged->menuAction());
    m_merged = menu;
    if (!menu)
        return;
    // After "&Edycja": before the menu that follows it.
    const QList<QAction*> bar = menuBar()->actions();
    // Stays null when "&Edycja" is missing or is the last menu; insertAction then appends at the
    // end.
    QAction* before = nullptr;
    if (QMenu* edit = topMenu(kEditMenu)) {
        const qsizetype at = bar.indexOf(edit->menuAction());
        if (at >= 0 && at + 1 < bar.size())
            before = bar[at + 1];
    }
    menuBar()->insertAction(before, menu->menuAction());
}

void TMain::updateWindowActions()
{
    const bool any = !m_mdi->subWindowList().isEmpty();
    for (const QString& name : kWindowActions)
        if (QAction* act = action(name))
            act->setEnabled(any);
}

void TMain::fillWindowList()
{
    // The list is built anew at each opening of the menu, so the items of the last time, the
    // separator among them, are removed first.
    for (QAction* old : m_windowListActions) {
        m_windowMenu->removeAction(old);
        old->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowListActions << m_windowMenu->addSeparator();
    QMdiSubWindow* current = m_mdi->currentSubWindow();
    int number = 0;
    for (QMdiSubWindow* sub : windows) {
        ++number;
        // Falls back to the title of the widget inside when the frame has none.
        const QString title = sub->windowTitle().isEmpty() ? sub->widget()->windowTitle() : sub->windowTitle();
        QAction* item = m_windowMenu->addAction(
            number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title) : QStringLiteral("%1 %2").arg(number).arg(title));
        item->setCheckable(true);
        item->setChecked(sub == current);
        // The window can be destroyed between the filling of the list and the choice; the guarded
        // pointer then becomes null and the item does nothing.
        QPointer<QMdiSubWindow> target(sub);
        connect(item, &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            m_mdi->setActiveSubWindow(target);
        });
        m_windowListActions << item;
    }
}

void TMain::tileSubWindows(bool sideBySide)
{
    QList<QMdiSubWindow*> windows;
    // Minimized windows keep their place and get no cell.
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (!sub->isMinimized())
            windows << sub;
    if (windows.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = windows[i];
        // Restored first, as a maximized window would not keep the geometry of its cell.
        if (sub->isMaximized())
            sub->showNormal();
        QRect cell;
        if (sideBySide) {
            // Both edges are computed from the full width, so rounding leaves no gap at the end. A
            // width of 100 for three windows gives edges 0, 33, 66, 100 and widths 33, 33, 34. The
            // count is not zero, as an empty list has returned above.
            const int x = area.left() + area.width() * i / count;
            cell = QRect(x, area.top(), area.left() + area.width() * (i + 1) / count - x, area.height());
        } else {
            const int y = area.top() + area.height() * i / count;
            cell = QRect(area.left(), y, area.width(), area.top() + area.height() * (i + 1) / count - y);
        }
        sub->setGeometry(cell);
    }
}

void TMain::arrangeMinimized()
{
    const QRect area = m_mdi->viewport()->rect();
    int x = area.left();
    // Lines the minimized windows up from the left in one row, in the order of the area's list.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        // QRect::bottom() is the last row inside, hence the 1. In an area 400 high, a window of 30
        // goes to 399 - 30 + 1 = 370 and ends at row 399.
        sub->move(x, area.bottom() - size.height() + 1);
        x += size.width();
    }
}

// ---------------------------------------------------------------------------------------
// The edit actions follow the focused edit field and its selection

void TMain::watchFocusedEditor(QWidget*)
{
    // The widget passed by the signal is not used: for a combo box or spin box the field to watch
    // is the one inside it.
    QWidget* editor = focusedEditor();
    if (editor == m_watchedEditor)
        return;
    // The old field is let go first, otherwise its selection changes would go on triggering
    // updates.
    for (const auto& connection : m_editorConnections)
        disconnect(connection);
    m_editorConnections.clear();
    m_watchedEditor = editor;
    auto update = [this] { updateEditActions(); };
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        m_editorConnections.push_back(connect(line, &QLineEdit::selectionChanged, this, update));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        m_editorConnections.push_back(connect(plain, &QPlainTextEdit::selectionChanged, this, update));
    } else if (auto* rich = qobject_cast<QTextEdit*>(editor)) {
        m_editorConnections.push_back(connect(rich, &QTextEdit::selectionChanged, this, update));
    }
}

void TMain::updateEditActions()
{
    const EditorAbilities can = abilitiesOf(focusedEditor());
    // In the order of kEditActions: cut, copy, paste, select all. A read-only field with a
    // selection gives false, true, false, true. The content of the clipboard is not considered.
    const bool enabled[] = {can.selection && can.writable, can.selection, can.present && can.writable, can.present};
    for (int i = 0; i < kEditActions.size(); ++i)
        if (QAction* act = action(kEditActions[i]))
            act->setEnabled(enabled[i]);
}

// ---------------------------------------------------------------------------------------
// Login at the first activation

bool TMain::event(QEvent* event)
{
    // Activation recurs whenever the user comes back to the window; the flag lets the first one
    // alone start the login.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        // Pending paints run first; then the login.
        QTimer::singleShot(kLoginDelayMs, this, &TMain::FirstActivation);
    }
    return QMainWindow::event(event);
}

void TMain::FirstActivation()
{
    // The login runs dialogs with an event loop of their own, during which this method could be
    // called again.
    if (m_loginStarted)
        return;
    m_loginStarted = true;
    // Also set here, so that a direct call leaves no login to be started by a later activation.
    m_activated = true;
    bool success = false;
    try {
        success = LoginUser(kLoginCaption, kLoginAttempts);
    } catch (const std::exception& failure) {
        // Nobody is let in when the users cannot be read.
        ShowFailure(failure);
        success = false;
    }
    // Runs after the login and can still refuse: a false result is treated like a failed login.
    // When no function is set the step is left out.
    if (success && EnsureCurrentSchema)
        success = EnsureCurrentSchema(*this);
    if (!success) {
        // The window is closed before the signal, so receivers find it already asked to close.
        close();
        emit loginFailed();
        return;
    }
    m_loggedIn = true;
    const TrAppUser user = CurrentUser();
    m_status->setText(QStringLiteral("Użytkownik: ") + user.FirstName.trimmed() + QLatin1Char(' ') +
                      user.LastName.trimmed());
    showMaximized();
    // The information window was placed beside the small main window; now it moves to 10 pixels
    // from the left edge of its screen and keeps its height on it.
    if (TFirstLoginInfo* info = FirstLoginInfoWindow()) {
        const QScreen* screen = info->screen() ? info->screen() : QGuiApplication::primaryScreen();
        const int left = screen ? screen->availableGeometry().left() : 0;
        info->move(left + 10, info->y());
    }
    // Lets the maximized window be laid out and painted before the next step, which may show
    // something over it.
    QCoreApplication::processEvents();
    if (EnsureOurParish)
        EnsureOurParish(*this);
    // The user is known now, so the actions are recomputed before the signal announces the login.
    UpdateActions();
    emit loggedIn();
}

void TMain::closeEvent(QCloseEvent* event)
{
    // Each child is asked to close and may refuse. Those that agreed are gone even when the main
    // window then stays open.
    m_mdi->closeAllSubWindows();
    if (!m_mdi->subWindowList().isEmpty()) {
        // A child window refused to close (its own question was answered No).
        event->ignore();
        return;
    }
    // It is not a child window of the area, so closeAllSubWindows does not reach it.
    if (TFirstLoginInfo* info = FirstLoginInfoWindow())
        info->close();
    QMainWindow::closeEvent(event);
}

}  // namespace olvex
