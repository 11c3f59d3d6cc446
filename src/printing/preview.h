#pragma once
#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <list>
#include <memory>

#include "report/layout.h"
#include "report/render.h"

class QAction;
class QPrinter;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolBar;

namespace olvex::report {

// The pages of a prepared report one under the other. A page is painted only when it comes
// into view (and kept while it stays near), so the first page shows at once however long
// the report is.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(std::shared_ptr<const PreparedReport> report, QWidget* parent = nullptr);

    double zoom() const { return m_zoom; }  // 1.0 = the paper's real size
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();

    int currentPage() const;
    void showPage(int page);
    // How many times a page was painted (each page counts once per zoom).
    int pagesPainted() const { return m_painted; }

signals:
    void currentPageChanged(int page);
    void zoomChanged(double zoom);
    void pagePainted(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerMm() const;
    int pageInView() const;
    void setCurrent(int page);
    QSize pageSize(int page) const;
    void updateGeometry();
    const QImage& pageImage(int page);

    std::shared_ptr<const PreparedReport> m_report;
    double m_zoom = 1.0;
    std::vector<int> m_tops;  // content y of each page
    int m_contentWidth = 0;
    int m_current = -1;
    bool m_jumping = false;
    int m_painted = 0;
    std::list<std::pair<int, QImage>> m_cache;  // most recently used first
};

// Asks where to save a PDF (the dialog "dlgSavePdf", "Dokument PDF (*.pdf)", the name offered
// with ".pdf" added); empty when the user cancelled.
QString ChoosePdfFile(QWidget* owner, const QString& title, const QString& offeredName);

// The preview window of a prepared report: page navigation, zoom (starting at 100 %),
// searching, printing through the print dialog and saving as a PDF file.
class TReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TReportPreview(std::shared_ptr<const PreparedReport> report, QWidget* parent = nullptr);

    const PreparedReport& report() const { return *m_report; }
    PageView* view() const { return m_view; }

    void Print();
    void SaveAsPdf(PdfFormat format = PdfFormat::Standard);
    bool FindText(const QString& text);  // from the page after the current one, round

    QToolBar* tlbrMain;
    QAction* actPrint;
    QAction* actSavePdf;
    QAction* actSavePdfA;  // PDF/A-1b, for archives
    QAction* actFirst;
    QAction* actPrior;
    QAction* actNext;
    QAction* actLast;
    QAction* actZoomOut;
    QAction* actZoomIn;
    QAction* actFind;
    QAction* actClose;
    QSpinBox* spnPage;
    QLabel* lblPages;
    QComboBox* cbxZoom;
    QLineEdit* edtFind;

private:
    void pageChanged(int page);
    void zoomChosen(int index);
    void showZoom(double zoom);

    std::shared_ptr<const PreparedReport> m_report;
    PageView* m_view;
};

// Asks for printer, copies and pages in the print dialog (through the modal seam) and
// prints; false when the dialog was cancelled.
bool PrintWithDialog(const PreparedReport& report, QWidget* parent);
// The print dialog alone, for the report's pages: false when it was cancelled.
bool AskPrinter(QPrinter& printer, const PreparedReport& report, QWidget* parent);

}  // namespace olvex::report
