/*
 * Builds the start-up window and keeps it out of the way of messages. The constructor stacks a
 * picture painted at run time over a white panel with three lines of text and centres the window
 * on the primary screen. HideSplashBeforeMessages() wraps the current message presenter in one
 * that hides the splash first and then passes the request on.
 */
#include "splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "core/msg/messages.h"

namespace olvex {

namespace {

// The picture across the top: a quiet sky over a church silhouette, drawn rather than shipped.
QPixmap splashPicture()
{
    // A new pixmap has undefined content; the gradient covers all of it before the shapes are
    // drawn.
    QPixmap picture(494, 300);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(0x1f, 0x5f, 0x6b));
    sky.setColorAt(1, QColor(0xd9, 0xe8, 0xe4));
    p.fillRect(picture.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x24, 0x3b, 0x40));
    QPainterPath church;
    church.addRect(150, 190, 200, 110);             // nave
    church.addRect(215, 110, 70, 80);               // tower
    church.moveTo(210, 110);
    church.lineTo(250, 45);
    church.lineTo(290, 110);                        // spire
    church.closeSubpath();
    church.moveTo(140, 190);
    church.lineTo(250, 150);
    church.lineTo(360, 190);
    church.closeSubpath();
    p.drawPath(church);
    p.setBrush(QColor(0xf4, 0xd0, 0x6f));
    p.drawRect(247, 18, 6, 30);                     // cross
    p.drawRect(238, 26, 24, 6);
    p.drawEllipse(QPointF(250, 140), 12, 12);       // rose window
    return picture;
}

}  // namespace

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TSplashScreen"));
    // 300 for the picture and 67 for the text panel.
    setFixedSize(494, 367);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("imgSplash"));
    image->setFixedSize(494, 300);
    image->setPixmap(splashPicture());
    layout->addWidget(image);

    auto* panel = new QWidget(this);
    // A child widget does not paint its background by itself; without this the white palette would
    // have no effect.
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto* texts = new QVBoxLayout(panel);
    texts->setContentsMargins(4, 2, 4, 2);
    texts->setSpacing(0);
    const auto addLine = [&](const QString& text, const QString& style) {
        auto* label = new QLabel(text, panel);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(style);
        texts->addWidget(label);
    };
    addLine(QStringLiteral("OLVEX KV"), QStringLiteral("color: teal; font-weight: bold; font-size: 16pt;"));
    addLine(QStringLiteral("System Obsługi Biura Parafialnego"), QStringLiteral("color: black;"));
    addLine(QStringLiteral("Olvex Software, wydanie dla parafii rzymskokatolickich"), QStringLiteral("color: gray;"));
    layout->addWidget(panel);

    // On a free area of 1920 x 1040 at the origin the corner goes to (959 - 246, 519 - 183) =
    // (713, 336).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void HideSplashBeforeMessages(TSplashScreen* splash)
{
    // The former presenter is known once SetMessagePresenter() returns, but the lambda must exist
    // before; the shared holder lets it be filled in afterwards.
    auto shown = std::make_shared<MessagePresenter>();
    *shown = SetMessagePresenter([splash = QPointer<TSplashScreen>(splash), shown](const MessageRequest& request) {
        // Null once the splash is destroyed, so the wrapper can stay installed after it.
        if (splash)
            splash->hide();
        return (*shown)(request);
    });
}

}  // namespace olvex
