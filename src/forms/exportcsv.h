#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

class QAction;
class QMenu;
class QTableView;
class QWidget;

namespace olvex {

class Dataset;

// A file the export could not write; the message says why, in Polish.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Writes the rows of a grid as they are shown (its visible columns in their current order,
// the rows in the current order, the texts of the cells) to a CSV file a Polish spreadsheet
// opens as it is: UTF-8 with a byte-order mark, ";" between the fields, the column titles
// in the first line, CR LF at the end of lines. The file is replaced only when it is
// written whole. Returns the number of rows written.
int ExportGridToCsv(const QTableView& grid, const QString& file);

// The same rows as an OpenDocument spreadsheet (.ods), one sheet of the given name: a cell
// keeps its type (a text such as a PESEL or a postal code stays a text, leading zeros and
// all; numbers and dates are numbers and dates) and shows the grid's text. Written through
// files::OutputFile as the CSV is.
int ExportGridToOds(const QTableView& grid, const QString& file, const QString& sheet = {});

// The persons the rows of a dataset name: the values of its person keys (O_ID and every
// *_O_ID field) over all rows, each once.
QList<int> PersonsNamedBy(const Dataset& dataset);

// Asked before a list whose rows name persons is exported (what: the list's title, persons:
// PersonsNamedBy its dataset); false: nothing is written. Installed by the subsystem that
// knows the persons.
using TExportConsent = std::function<bool(const QString& what, const QList<int>& persons)>;
void SetExportConsent(TExportConsent consent);

// "Eksport do pliku…" of the list windows: the consent above (when the rows name persons), the file chooser (proposing the window's title as
// the name), the export, and a message with what was written or why not.
void RunExportCommand(QWidget* window, const QTableView& grid);

// Gives a list window its "Eksport do pliku…" (the standard command actEksport) over its
// grid, at the end of its window menu.
QAction* AddExportCommand(QWidget* window, QTableView* grid, QMenu* menu);

}  // namespace olvex
