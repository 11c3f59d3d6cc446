#pragma once
#include <QString>

#include "report/layout.h"

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace olvex::report {

// Paints one prepared page with the painter's origin at the paper's top-left corner;
// pixelsPerMm is the device's resolution (times the zoom of a preview).
void PaintPage(QPainter& painter, const PreparedReport& report, int page, double pixelsPerMm);

// Paints pages first..last (0-based, inclusive; -1 = to the end) onto a paged device, each
// on a sheet of its paper size, starting with the device's current page.
bool RenderPages(QPagedPaintDevice& device, const PreparedReport& report, int first = 0, int last = -1);

// The kind of PDF file: ordinary, or PDF/A-1b for archives (fonts embedded, with its
// metadata and colour profile), the form archives keep.
enum class PdfFormat { Standard, ArchivalA1b };

// Writes the whole report as a PDF file through files::OutputFile (refused over a database, a
// folder or a file that is not a PDF; private; whole or not at all); false with the Polish
// message when it cannot be written.
bool ExportPdf(const PreparedReport& report, const QString& fileName, QString* error = nullptr,
               PdfFormat format = PdfFormat::Standard);

// Prints on a printer as its print dialog left it: page range and copies.
void PrintOn(QPrinter& printer, const PreparedReport& report);

}  // namespace olvex::report
