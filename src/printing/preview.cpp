/*
 * Shows a prepared report on screen and sends it to a printer or a PDF file. The page view turns
 * paper sizes into pixel positions, paints the pages that come into view through a small image
 * cache, and reports page and zoom changes by signals. The preview window drives the view from its
 * toolbar and follows those signals to update the page number, buttons and zoom list, blocking the
 * widgets' own signals meanwhile so that no change runs in a circle. Both share one read-only
 * report through a shared pointer. The functions at the end ask for a file or a printer and also
 * serve callers without a preview.
 */
#include "preview.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/msg/messages.h"
#include "forms/modal.h"
#include "forms/numberspinbox.h"
#include "report/render.h"

namespace olvex::report {

namespace {

constexpr int kPageGap = 12;   // pixels between pages and around them
// A ninth image pushes out the one unused for longest, which bounds the memory taken at high zoom.
constexpr size_t kCachedPages = 8;
// Must stay in ascending order: zooming in takes the first larger step from the front, zooming out
// the first smaller one from the back.
const double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

}  // namespace

// ---------------------------------------------------------------------------------------

PageView::PageView(std::shared_ptr<const PreparedReport> report, QWidget* parent)
    : QAbstractScrollArea(parent), m_report(std::move(report))
{
    setObjectName(QStringLiteral("pvPages"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    updateGeometry();
}

// Logical pixels for one millimetre of paper. At 96 dpi and zoom 1.0 this is 96 / 25.4 = 3.78, so
// a sheet 210 mm wide takes 794 pixels.
double PageView::pixelsPerMm() const
{
    return logicalDpiX() / 25.4 * m_zoom;
}

// The page index is not checked here, so callers pass one between 0 and the page count less one.
// Layout, painting and the cache all use this rounding, which keeps an image as large as the place
// reserved for it.
QSize PageView::pageSize(int page) const
{
    const QSizeF paper = m_report->pages[static_cast<size_t>(page)].paper;
    return QSize(qRound(paper.width() * pixelsPerMm()), qRound(paper.height() * pixelsPerMm()));
}

// Lays the pages out again and sets the scroll ranges; it must run after a change of zoom or of
// viewport size. Two pages 1123 pixels high get the tops 12 and 1147 and end at 2282, so a
// viewport 800 high can scroll from 0 to 1482. Content smaller than the viewport gives the range 0
// to 0. It hides QWidget's function of the same name.
void PageView::updateGeometry()
{
    m_tops.clear();
    int y = kPageGap;
    m_contentWidth = 0;
    for (int p = 0; p < m_report->pageCount(); ++p) {
        m_tops.push_back(y);
        const QSize size = pageSize(p);
        y += size.height() + kPageGap;
        m_contentWidth = std::max(m_contentWidth, size.width() + 2 * kPageGap);
    }
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, y - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, m_contentWidth - viewport()->width()));
    viewport()->update();
}

void PageView::setZoom(double zoom)
{
    // Fitting into a very small window can ask for zero or less, which becomes 0.1 here. It also
    // keeps both values away from zero, where qFuzzyCompare is of no use.
    zoom = std::clamp(zoom, 0.1, 8.0);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // Read before the layout changes: a shrinking scroll range can move the scroll bar and with it
    // the current page. showPage below brings this page back.
    const int page = currentPage();
    m_zoom = zoom;
    // The images were painted at the old scale and cannot be reused.
    m_cache.clear();
    updateGeometry();
    showPage(page);
    emit zoomChanged(m_zoom);
}

// Fits the width of the first page; wider pages further on may still need scrolling. Room for the
// vertical scroll bar is taken off even if it is already outside the viewport. With a viewport of
// 900, a bar of 17 and paper of 793.7 pixels the zoom is (900 - 24 - 17) / 793.7 = 1.08.
void PageView::fitWidth()
{
    if (m_report->pageCount() == 0)
        return;
    const double paper = m_report->pages.front().paper.width() * logicalDpiX() / 25.4;
    setZoom((viewport()->width() - 2 * kPageGap - verticalScrollBar()->sizeHint().width()) / paper);
}

void PageView::fitPage()
{
    if (m_report->pageCount() == 0)
        return;
    const QSizeF paper = m_report->pages.front().paper * (logicalDpiX() / 25.4);
    // The smaller ratio wins so that both sides fit. In a 900 by 800 viewport an A4 page gives 876
    // / 793.7 = 1.10 and 776 / 1122.5 = 0.69, so 0.69 is used.
    setZoom(std::min((viewport()->width() - 2 * kPageGap) / paper.width(),
                     (viewport()->height() - 2 * kPageGap) / paper.height()));
}

int PageView::pageInView() const
{
    if (m_tops.empty())
        return -1;
    // The page under the upper third of the view.
    const int probe = verticalScrollBar()->value() + viewport()->height() / 3;
    // Finds the first page that starts below the probe; the page before it is the one wanted. With
    // tops 12 and 1147, a scroll value of 900 and a height of 800 the probe is 1166 and the result
    // is page 1. A probe above the first top gives page 0.
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), probe);
    return std::max(0, static_cast<int>(after - m_tops.begin()) - 1);
}

// Until a page has been set, the scroll position decides. After that the stored page counts, which
// can differ from the position near the end of the report.
int PageView::currentPage() const
{
    return m_current < 0 ? pageInView() : m_current;
}

// The signal goes out on a real change and not on a repeat, so listeners that call back into the
// view come to rest.
void PageView::setCurrent(int page)
{
    if (page == m_current)
        return;
    m_current = page;
    emit currentPageChanged(page);
}

// A page outside the report is ignored, so the buttons for the prior and next page can pass the
// current page plus or minus one unchecked.
void PageView::showPage(int page)
{
    if (page < 0 || page >= static_cast<int>(m_tops.size()))
        return;
    // The page asked for is the current one, also where the view cannot bring it to the top.
    m_jumping = true;
    // Leaves the gap visible above the page. The scroll bar limits the value to its range and
    // calls scrollContentsBy at once, which would choose the page by position if m_jumping were
    // not set.
    verticalScrollBar()->setValue(m_tops[static_cast<size_t>(page)] - kPageGap);
    m_jumping = false;
    viewport()->update();
    setCurrent(page);
}

// Returns the page's image, painting it if it is not in the cache. The reference points into the
// list: it stays good while other pages are added, but ends when this page is pushed out or the
// zoom changes, so draw with it at once.
const QImage& PageView::pageImage(int page)
{
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        if (it->first == page) {
            // Moves the list node to the front without copying the image, which keeps the list in
            // order of use.
            m_cache.splice(m_cache.begin(), m_cache, it);
            return m_cache.front().second;
        }
    const QSize size = pageSize(page);
    const qreal ratio = devicePixelRatioF();
    // The image is made in device pixels and then told its ratio, so painting goes on in logical
    // units and stays sharp. A page of 794 by 1123 at ratio 2 gets 1588 by 2246 pixels.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is moved into the cache; an image must
        // not be moved while a painter is active on it.
        QPainter painter(&image);
        PaintPage(painter, *m_report, page, pixelsPerMm());
    }
    m_cache.emplace_front(page, std::move(image));
    if (m_cache.size() > kCachedPages)
        m_cache.pop_back();
    ++m_painted;
    emit pagePainted(page);
    return m_cache.front().second;
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // Centres content narrower than the viewport: 818 in 1000 leaves 91 on the left. Wider content
    // starts at 0 and is shifted by the horizontal scroll bar.
    const int left = std::max(0, (viewport()->width() - m_contentWidth) / 2) - horizontalScrollBar()->value();
    for (int p = 0; p < static_cast<int>(m_tops.size()); ++p) {
        const int y = m_tops[static_cast<size_t>(p)];
        const QSize size = pageSize(p);
        if (y + size.height() < top)
            continue;
        // The tops ascend, so no later page can be visible either.
        if (y > bottom)
            break;
        // A page narrower than the widest one is centred within the content width.
        const QRect target(left + (m_contentWidth - size.width()) / 2, y - top, size.width(), size.height());
        // The shadow is drawn first, 3 pixels down and to the right; the page then covers all but
        // its edge.
        painter.fillRect(target.translated(3, 3), QColor(0, 0, 0, 90));
        painter.drawImage(target.topLeft(), pageImage(p));
    }
}

// The scroll ranges depend on the viewport size. The zoom is left alone, so a fitted page is not
// fitted again.
void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateGeometry();
}

// Repaints the viewport instead of shifting its pixels. Scrolling by the user also moves the
// current page, while a jump by showPage names its page itself.
void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (!m_jumping)
        setCurrent(pageInView());
}

// ---------------------------------------------------------------------------------------

TReportPreview::TReportPreview(std::shared_ptr<const PreparedReport> report, QWidget* parent)
    : QDialog(parent), m_report(std::move(report))
{
    setObjectName(QStringLiteral("TReportPreview"));
    // Reads the member, as the parameter of the constructor has been moved from and is empty by
    // now.
    setWindowTitle(m_report->name.isEmpty() ? QStringLiteral("Podgląd wydruku")
                                            : QStringLiteral("Podgląd wydruku - %1").arg(m_report->name));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);

    m_view = new PageView(m_report, this);
    tlbrMain = new QToolBar(this);
    tlbrMain->setObjectName(QStringLiteral("tlbrMain"));
    tlbrMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Makes an action with a standard icon; the tooltip is the caption without its mnemonic mark.
    // An empty key sequence means no shortcut.
    auto action = [this](const char* name, const QString& caption, QStyle::StandardPixmap icon, const QKeySequence& key) {
        auto* a = new QAction(style()->standardIcon(icon), caption, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setToolTip(QString(caption).remove(u'&'));
        return a;
    };
    actPrint = action("actPrint", QStringLiteral("&Drukuj"), QStyle::SP_FileIcon, QKeySequence::Print);
    actSavePdf = action("actSavePdf", QStringLiteral("Zapisz jako &PDF"), QStyle::SP_DialogSaveButton, QKeySequence::Save);
    actSavePdfA = action("actSavePdfA", QStringLiteral("Zapisz jako PDF/&A"), QStyle::SP_DriveFDIcon, {});
    actFirst = action("actFirst", QStringLiteral("Pierwsza strona"), QStyle::SP_MediaSkipBackward, Qt::CTRL | Qt::Key_Home);
    actPrior = action("actPrior", QStringLiteral("Poprzednia strona"), QStyle::SP_MediaSeekBackward, Qt::Key_PageUp);
    actNext = action("actNext", QStringLiteral("Następna strona"), QStyle::SP_MediaSeekForward, Qt::Key_PageDown);
    actLast = action("actLast", QStringLiteral("Ostatnia strona"), QStyle::SP_MediaSkipForward, Qt::CTRL | Qt::Key_End);
    actZoomOut = new QAction(QStringLiteral("−"), this);
    actZoomOut->setObjectName(QStringLiteral("actZoomOut"));
    actZoomOut->setShortcut(QKeySequence::ZoomOut);
    actZoomOut->setToolTip(QStringLiteral("Pomniejsz"));
    actZoomIn = new QAction(QStringLiteral("+"), this);
    actZoomIn->setObjectName(QStringLiteral("actZoomIn"));
    actZoomIn->setShortcut(QKeySequence::ZoomIn);
    actZoomIn->setToolTip(QStringLiteral("Powiększ"));
    actFind = action("actFind", QStringLiteral("Znajdź"), QStyle::SP_FileDialogContentsView, QKeySequence::FindNext);
    actClose = action("actClose", QStringLiteral("&Zamknij"), QStyle::SP_DialogCloseButton, QKeySequence());

    spnPage = new NumberSpinBox(this);
    spnPage->setObjectName(QStringLiteral("spnPage"));
    // Keeps the range valid for a report without pages, where the label still shows 0.
    spnPage->setRange(1, std::max(1, m_report->pageCount()));
    spnPage->setToolTip(QStringLiteral("Numer strony"));
    lblPages = new QLabel(QStringLiteral(" z %1 ").arg(m_report->pageCount()), this);
    lblPages->setObjectName(QStringLiteral("lblPages"));
    cbxZoom = new QComboBox(this);
    cbxZoom->setObjectName(QStringLiteral("cbxZoom"));
    for (double z : kZoomSteps)
        cbxZoom->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    // Negative data mark the two fitting choices; zoomChosen tells them from real zoom factors by
    // these exact values.
    cbxZoom->addItem(QStringLiteral("Szerokość strony"), -1.0);
    cbxZoom->addItem(QStringLiteral("Cała strona"), -2.0);
    cbxZoom->setToolTip(QStringLiteral("Powiększenie"));
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setPlaceholderText(QStringLiteral("Znajdź tekst"));
    edtFind->setClearButtonEnabled(true);
    edtFind->setMaximumWidth(180);

    tlbrMain->addAction(actPrint);
    tlbrMain->addAction(actSavePdf);
    tlbrMain->addAction(actSavePdfA);
    tlbrMain->addSeparator();
    tlbrMain->addAction(actFirst);
    tlbrMain->addAction(actPrior);
    tlbrMain->addWidget(spnPage);
    tlbrMain->addWidget(lblPages);
    tlbrMain->addAction(actNext);
    tlbrMain->addAction(actLast);
    tlbrMain->addSeparator();
    tlbrMain->addAction(actZoomOut);
    tlbrMain->addWidget(cbxZoom);
    tlbrMain->addAction(actZoomIn);
    tlbrMain->addSeparator();
    tlbrMain->addWidget(edtFind);
    tlbrMain->addAction(actFind);
    tlbrMain->addSeparator();
    tlbrMain->addAction(actClose);
    // The page buttons show only their pictures.
    for (QAction* a : {actFirst, actPrior, actNext, actLast, actFind})
        if (auto* button = qobject_cast<QToolButton*>(tlbrMain->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction* a : {actZoomOut, actZoomIn})
        if (auto* button = qobject_cast<QToolButton*>(tlbrMain->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tlbrMain);
    layout->addWidget(m_view, 1);

    connect(actPrint, &QAction::triggered, this, &TReportPreview::Print);
    connect(actSavePdf, &QAction::triggered, this, [this] { SaveAsPdf(); });
    connect(actSavePdfA, &QAction::triggered, this, [this] { SaveAsPdf(PdfFormat::ArchivalA1b); });
    connect(actFirst, &QAction::triggered, this, [this] { m_view->showPage(0); });
    connect(actPrior, &QAction::triggered, this, [this] { m_view->showPage(m_view->currentPage() - 1); });
    connect(actNext, &QAction::triggered, this, [this] { m_view->showPage(m_view->currentPage() + 1); });
    connect(actLast, &QAction::triggered, this, [this] { m_view->showPage(m_report->pageCount() - 1); });
    // Goes to the next larger step, so a fitted 1.08 becomes 1.25. The margin of 0.001 keeps
    // rounding from choosing the present step again; at the largest step nothing happens.
    connect(actZoomIn, &QAction::triggered, this, [this] {
        for (double z : kZoomSteps)
            if (z > m_view->zoom() + 0.001) {
                m_view->setZoom(z);
                return;
            }
    });
    // The same search from the large end: 1.08 becomes 1.0, and at the smallest step nothing
    // happens.
    connect(actZoomOut, &QAction::triggered, this, [this] {
        for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
            if (*it < m_view->zoom() - 0.001) {
                m_view->setZoom(*it);
                return;
            }
    });
    connect(actFind, &QAction::triggered, this, [this] { FindText(edtFind->text()); });
    connect(edtFind, &QLineEdit::returnPressed, this, [this] { FindText(edtFind->text()); });
    connect(actClose, &QAction::triggered, this, &QDialog::reject);
    // The box counts from 1, the view from 0. Without the test, a page already current would be
    // scrolled back to its top.
    connect(spnPage, &QSpinBox::valueChanged, this, [this](int page) {
        if (page - 1 != m_view->currentPage())
            m_view->showPage(page - 1);
    });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // showZoom cannot set off a new zoom.
    connect(cbxZoom, &QComboBox::activated, this, &TReportPreview::zoomChosen);
    connect(m_view, &PageView::currentPageChanged, this, &TReportPreview::pageChanged);
    connect(m_view, &PageView::zoomChanged, this, &TReportPreview::showZoom);

    // The view has reported nothing to this window yet, so the zoom list and page buttons get
    // their first state by hand.
    showZoom(m_view->zoom());
    pageChanged(0);
    // Room for a whole page width at 100 %, within the screen.
    QSize size(qRound(210 * logicalDpiX() / 25.4) + 80, 900);
    // Keeps the window within nine tenths of the free screen area, in each direction separately.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size);
}

void TReportPreview::pageChanged(int page)
{
    // Without the blocker the new value would go back to the view as a request to show the page.
    const QSignalBlocker block(spnPage);
    spnPage->setValue(page + 1);
    actFirst->setEnabled(page > 0);
    actPrior->setEnabled(page > 0);
    // In an empty report the last index is -1, so page 0 switches off all four buttons.
    actNext->setEnabled(page < m_report->pageCount() - 1);
    actLast->setEnabled(page < m_report->pageCount() - 1);
}

void TReportPreview::zoomChosen(int index)
{
    const double zoom = cbxZoom->itemData(index).toDouble();
    if (zoom == -1.0)
        m_view->fitWidth();
    else if (zoom == -2.0)
        m_view->fitPage();
    else
        m_view->setZoom(zoom);
}

void TReportPreview::showZoom(double zoom)
{
    const QSignalBlocker block(cbxZoom);
    // Finds the item whose stored factor equals the zoom, as after a step or a choice from the
    // list; a fitted zoom usually matches none.
    const int index = cbxZoom->findData(zoom);
    if (index >= 0)
        cbxZoom->setCurrentIndex(index);
    else {
        cbxZoom->setEditable(true);
        cbxZoom->setEditText(QStringLiteral("%1%").arg(qRound(zoom * 100)));
        cbxZoom->setEditable(false);
    }
}

void TReportPreview::Print()
{
    PrintWithDialog(*m_report, this);
}

// Qt's own dialog is used instead of the system's. The default suffix completes a name typed
// without an extension. The file is not written here, so the caller must test for an empty result.
QString ChoosePdfFile(QWidget* owner, const QString& title, const QString& offeredName)
{
    QFileDialog dialog(owner, title);
    dialog.setObjectName(QStringLiteral("dlgSavePdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Dokument PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(offeredName + QStringLiteral(".pdf"));
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// Cancelling ends quietly, while a failed export shows the text that ExportPdf left in error. A
// report without a name is offered as "wydruk".
void TReportPreview::SaveAsPdf(PdfFormat format)
{
    const QString fileName =
        ChoosePdfFile(this,
                      format == PdfFormat::ArchivalA1b ? QStringLiteral("Zapisz wydruk jako PDF/A")
                                                       : QStringLiteral("Zapisz wydruk jako PDF"),
                      m_report->name.isEmpty() ? QStringLiteral("wydruk") : m_report->name);
    if (fileName.isEmpty())
        return;
    QString error;
    if (!ExportPdf(*m_report, fileName, &error, format))
        ShowError(error);
}

// Compares page by page without regard to case and shows the first page that contains the text,
// without marking the place.
bool TReportPreview::FindText(const QString& text)
{
    if (text.isEmpty() || m_report->pageCount() == 0)
        return false;
    const int count = m_report->pageCount();
    const int start = m_view->currentPage();
    for (int step = 1; step <= count; ++step) {
        // Wraps round at the end: from page 3 of 5, counted from 0, the order is 4, 0, 1, 2, 3.
        // The current page comes last, so a text found nowhere else is still found there.
        const int page = (start + step) % count;
        if (m_report->pageText(page).contains(text, Qt::CaseInsensitive)) {
            m_view->showPage(page);
            return true;
        }
    }
    ShowInfo(QStringLiteral("Nie znaleziono tekstu \"%1\".").arg(text));
    return false;
}

// High resolution sets the printer's own resolution instead of the screen's. Nothing is sent to
// the printer when the dialog is cancelled.
bool PrintWithDialog(const PreparedReport& report, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!AskPrinter(printer, report, parent))
        return false;
    PrintOn(printer, report);
    return true;
}

// The dialog writes the user's choices into the caller's printer, so the same object must then be
// used for printing. The page range starts as the whole report, and at least 1 to 1 for an empty
// one.
bool AskPrinter(QPrinter& printer, const PreparedReport& report, QWidget* parent)
{
    printer.setDocName(report.name);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setMinMax(1, std::max(1, report.pageCount()));
    dialog.setFromTo(1, std::max(1, report.pageCount()));
    // This call replaces the whole set of options, so one that is not listed, such as printing a
    // selection, is off.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    return ExecModal(dialog) == QDialog::Accepted;
}

}  // namespace olvex::report
