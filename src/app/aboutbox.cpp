/*
 * Builds the program's information box and registers it, together with the help command, under the
 * names by which the menu opens them. The constructor creates the controls and lays them out in a
 * window of fixed size. Each showing centres the box over the owner's window, and a click on the
 * link goes through lblUrlClick to the browser.
 */
#include "aboutbox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/help.h"
#include "app/versioninfo.h"
#include "forms/childforms.h"
#include "forms/desktop.h"
#include "forms/modal.h"

namespace olvex {

TAboutBox::TAboutBox(const QString& dbVersion, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("O programie"));
    // Replaces the default set of hints, so the title bar has a close button but none to minimise
    // or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    pnlMain = new QFrame(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setFrameShape(QFrame::Panel);
    pnlMain->setFrameShadow(QFrame::Sunken);

    lblProductName = new QLabel(QStringLiteral("OLVEX"), pnlMain);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    QFont big = lblProductName->font();
    // Relative to the inherited font: 9 points become 17.
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    lblProductName->setFont(big);
    lblProductName->setStyleSheet(QStringLiteral("color: teal;"));

    lblVersion = new QLabel(QStringLiteral("wer.") + FileVersionInfo.FileVersion, pnlMain);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblDbVersion = new QLabel(QStringLiteral("wer. bazy danych: ") + dbVersion, pnlMain);
    lblDbVersion->setObjectName(QStringLiteral("lblDbVersion"));
    lblDbVersion->setVisible(!dbVersion.isEmpty());

    memInfo = new QTextEdit(pnlMain);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    memInfo->setPlainText(QStringLiteral("OLVEX\nSystem Obsługi Biura Parafialnego"));
    // Alignment belongs to the paragraphs, so the cursor must select the whole document to centre
    // both lines. This has to follow setPlainText, which replaces the content.
    QTextCursor all(memInfo->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    QPalette tip = memInfo->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    memInfo->setPalette(tip);
    // The height is fixed and the scroll bar is off, so a longer text would be cut without a sign
    // of it.
    memInfo->setFixedHeight(56);
    memInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    lblProducer = new QLabel(QStringLiteral("Olvex Software, wydanie dla parafii rzymskokatolickich"), pnlMain);
    lblProducer->setObjectName(QStringLiteral("lblProducer"));
    lblUrl = new QLabel(pnlMain);
    lblUrl->setObjectName(QStringLiteral("lblUrl"));
    const QString url = ProducerUrl();
    // Escaped because the label reads this as HTML, where a bare & or a quotation mark in the
    // address would be taken as markup.
    lblUrl->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), url.toHtmlEscaped()));
    lblUrl->setTextFormat(Qt::RichText);
    lblUrl->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With true, the label would open the address itself and not emit linkActivated, so
    // lblUrlClick would not run.
    lblUrl->setOpenExternalLinks(false);
    lblUrl->setCursor(Qt::PointingHandCursor);
    lblUrl->setToolTip(QStringLiteral("Kliknij link, aby przeglądać stronę domową producenta"));
    connect(lblUrl, &QLabel::linkActivated, this, [this] { lblUrlClick(); });

    auto* panel = new QVBoxLayout(pnlMain);
    panel->setContentsMargins(14, 10, 14, 12);
    panel->setSpacing(4);
    panel->addWidget(lblProductName);
    panel->addWidget(lblVersion);
    panel->addWidget(lblDbVersion);
    panel->addSpacing(6);
    panel->addWidget(memInfo);
    panel->addSpacing(6);
    panel->addWidget(lblProducer);
    panel->addWidget(lblUrl);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(pnlMain);
    layout->addLayout(buttons);
    // Ties the window to the size its content asks for, so it takes no room for a hidden database
    // version line.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(360);
}

void TAboutBox::lblUrlClick()
{
    // Without a browser nothing opens; the box has nothing to add.
    (void)BrowseURL(ProducerUrl());
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // Centred here and not in the constructor, because the layout has settled the size by now.
    // window() finds the top-level window even when the owner is a control inside it, and move()
    // counts from the frame's corner as frameGeometry does.
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        QRect mine = frameGeometry();
        mine.moveCenter(frame.center());
        move(mine.topLeft());
    }
}

void RegisterHelpForms()
{
    // The caller's argument is the schema version; a null one becomes an empty text, which hides
    // that line. ExecModal returns when the box is closed, so a local object is enough.
    RegisterModalForm(QStringLiteral("TAboutBox"), [](QWidget* owner, const QVariant& dbVersion) {
        TAboutBox box(dbVersion.toString(), owner);
        ExecModal(box);
        return QVariant();
    });
    RegisterModalForm(QStringLiteral("ShowHelp"), [](QWidget*, const QVariant&) {
        ShowHelp();
        return QVariant();
    });
}

}  // namespace olvex
