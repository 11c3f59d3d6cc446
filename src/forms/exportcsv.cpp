/*
 * Writes the rows and columns a grid shows to a CSV file or an OpenDocument spreadsheet, and runs
 * the window command that does so. The command asks the installed consent when the list names
 * persons, then asks for a file, journals the export if there is a main connection, and picks the
 * format by the file's suffix. Both writers have the dataset read its remaining rows, take the
 * visible columns in their shown order, skip hidden rows and commit the output file at the end.
 * Refusals of that file become ExportError, which the command shows to the user.
 */
#include "forms/exportcsv.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>
#include <QXmlStreamWriter>
#include <zip.h>
#include <optional>

#include "core/dataset/dataset.h"
#include "core/files/outputfile.h"
#include "core/msg/messages.h"
#include "core/records/journal.h"
#include "core/records/records.h"
#include "core/text/decimal.h"
#include "forms/dbgrid.h"
#include "forms/rowhistory.h"
#include "forms/listactions.h"
#include "forms/modal.h"

namespace olvex {

namespace {

// A text a spreadsheet would take for a formula ("=...", "@...", "+x", "-x" that is not a
// number) gets an apostrophe in front, so that opening the file runs nothing.
// An export writes every row of the list: rows still arriving are read first.
void readEveryRow(const QTableView& grid)
{
    // Must run before the writers ask for the row count. A grid over another kind of model is left
    // as it is.
    if (const auto* model = qobject_cast<const DatasetModel*>(grid.model()); model && model->dataset())
        model->dataset()->readRest();
}

bool looksLikeFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first == QLatin1Char('=') || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
        return true;
    // A lone sign is no formula. Otherwise the rest is read as a number, without blanks and with a
    // point for the comma: "-1 200,50" gives 1200.50 and stays as it is, while "-A1" does not
    // parse and counts as a formula.
    if ((first == QLatin1Char('+') || first == QLatin1Char('-')) && text.size() > 1) {
        QString number = text.mid(1);
        number.remove(QChar(0x00A0)).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        number.toDouble(&ok);
        return !ok;
    }
    return false;
}

// A text a spreadsheet would read as a number or a date and so change: a PESEL or an act
// number with its leading zero, a postal code, "12/3". A plain short number stays a number.
bool looksLikeIdentifier(const QString& text)
{
    // One to eleven digits without a leading zero count as a plain number. So "125" is left alone,
    // while "007", "00-950", "12/3", a twelve-digit number and even a lone "0" are identifiers.
    static const QRegularExpression digits(QStringLiteral("^\\d[\\d\\-/.:]*$"));
    static const QRegularExpression plainNumber(QStringLiteral("^[1-9]\\d{0,10}$"));
    return digits.match(text).hasMatch() && !plainNumber.match(text).hasMatch();
}

// A field of the CSV file. A text that must reach the spreadsheet as it is (a formula's
// look, an identifier) goes as the formula ="text", which LibreOffice Calc, Excel and the
// other common spreadsheets evaluate to that very text: nothing runs, nothing shows an
// apostrophe, no leading zero is lost.
void appendField(QString& line, const QString& text, bool textCell)
{
    QString field = text;
    // Inner quotes are doubled here for the formula and once more below for the CSV field: the
    // text 007 becomes ="007" and is written as "=""007""". The identifier test applies to text
    // cells only, so a date field is not wrapped for its hyphens.
    if (looksLikeFormula(text) || (textCell && looksLikeIdentifier(text)))
        field = QStringLiteral("=\"") + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    // A blank at either end forces quotes, so that a reader which trims bare fields keeps it.
    bool quote = !field.isEmpty() && (field.front() == QLatin1Char(' ') || field.back() == QLatin1Char(' '));
    for (const QChar c : field) {
        const char16_t u = c.unicode();
        if (u == u';' || u == u'"' || u == u'\n' || u == u'\r') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        line += field;
        return;
    }
    line += QLatin1Char('"');
    for (const QChar c : field) {
        if (c == QLatin1Char('"'))
            line += QLatin1Char('"');
        line += c;
    }
    line += QLatin1Char('"');
}

// The grid's visible columns, in the order shown.
QList<int> shownColumns(const QTableView& grid)
{
    const QAbstractItemModel* model = grid.model();
    const QHeaderView* header = grid.horizontalHeader();
    QList<int> columns;
    // The loop runs over visual positions, so moved columns come out in the order on screen, while
    // the returned numbers are the model's own. Without a model the list stays empty, and the
    // writers then ask it for no title or cell.
    for (int visual = 0; model && visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical) && !grid.isColumnHidden(logical))
            columns << logical;
    }
    return columns;
}

// One cell of the OpenDocument table: its value with its type (a text stays a text, leading
// zeros and all), and the text shown in the grid.
void writeOdsCell(QXmlStreamWriter& xml, const QVariant& value, const QString& shown)
{
    // Attributes have to come before the text:p child, since the XML writer accepts them only
    // right after a start element. A null value or an empty shown text gets no type, but the cell
    // is still written to hold its place in the row.
    xml.writeStartElement(QStringLiteral("table:table-cell"));
    const int type = value.typeId();
    if (!value.isNull() && !shown.isEmpty()) {
        if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
            type == QMetaType::LongLong || type == QMetaType::Short) {
            xml.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("float"));
            // Seventeen significant digits are enough for a double to be read back unchanged; a
            // small whole number comes out plain, 5 as "5".
            xml.writeAttribute(QStringLiteral("office:value"), QString::number(value.toDouble(), 'g', 17));
        } else if (value.metaType() == QMetaType::fromType<Decimal>()) {
            // An amount as its exact digits ("1234.50").
            xml.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("float"));
            xml.writeAttribute(QStringLiteral("office:value"), value.value<Decimal>().toPlainText());
        } else if (type == QMetaType::QDate) {
            xml.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("date"));
            xml.writeAttribute(QStringLiteral("office:date-value"), value.toDate().toString(Qt::ISODate));
        } else if (type == QMetaType::QDateTime) {
            xml.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("date"));
            xml.writeAttribute(QStringLiteral("office:date-value"),
                               value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        } else {
            // Types not listed above, booleans included, are stored as the text the grid shows.
            xml.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("string"));
        }
    }
    if (!shown.isEmpty())
        xml.writeTextElement(QStringLiteral("text:p"), shown);
    xml.writeEndElement();
}

QByteArray odsContent(const QTableView& grid, const QList<int>& columns, const QString& sheet, int* rowsWritten)
{
    const QAbstractItemModel* model = grid.model();
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("office:document-content"));
    xml.writeAttribute(QStringLiteral("xmlns:office"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"));
    xml.writeAttribute(QStringLiteral("xmlns:table"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0"));
    xml.writeAttribute(QStringLiteral("xmlns:text"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0"));
    xml.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.2"));
    xml.writeStartElement(QStringLiteral("office:body"));
    xml.writeStartElement(QStringLiteral("office:spreadsheet"));
    xml.writeStartElement(QStringLiteral("table:table"));
    xml.writeAttribute(QStringLiteral("table:name"), sheet);
    xml.writeStartElement(QStringLiteral("table:table-row"));
    for (const int column : columns) {
        const QString title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        writeOdsCell(xml, title, title);
    }
    xml.writeEndElement();
    // Counts the data rows written, without the title row and hidden rows.
    int rows = 0;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (grid.isRowHidden(row))
            continue;
        xml.writeStartElement(QStringLiteral("table:table-row"));
        for (const int column : columns) {
            const QModelIndex index = model->index(row, column);
            // The edit role gives the typed value to calculate with, the display role the grid's
            // text: a double shown as "1 234,50" is stored as 1234.5 with that text beside it.
            writeOdsCell(xml, model->data(index, Qt::EditRole), model->data(index, Qt::DisplayRole).toString());
        }
        xml.writeEndElement();
        ++rows;
    }
    xml.writeEndDocument();
    *rowsWritten = rows;
    return content;
}

// The files of an OpenDocument package in one zip archive, "mimetype" first and stored,
// made in memory by libzip.
QByteArray zipPackage(const QList<std::pair<QString, QByteArray>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    // zip_open_from_source takes the buffer over only when it succeeds, so after a failure it is
    // still freed here.
    if (!archive) {
        if (buffer)
            zip_source_free(buffer);
        throw ExportError(QStringLiteral("Nie można utworzyć arkusza: %1").arg(QString::fromUtf8(zip_error_strerror(&error))));
    }
    // Takes a second reference to the buffer. Closing or discarding the archive gives up the
    // archive's own, and without this one the finished bytes would be gone before they are read
    // below. The later zip_source_free(buffer) calls release it.
    zip_source_keep(buffer);
    for (const auto& [name, data] : entries) {
        // The final 0 leaves the memory with the caller. libzip reads it at zip_close, so entries
        // has to stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        const zip_int64_t at = source ? zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (at < 0) {
            // A source that was not added still belongs to this function; an added one belongs to
            // the archive.
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            zip_source_free(buffer);
            throw ExportError(QStringLiteral("Nie można utworzyć arkusza (%1).").arg(name));
        }
        // Stored without compression, the type can be read near the start of the file without
        // unpacking.
        if (name == QLatin1String("mimetype"))
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(at), ZIP_CM_STORE, 0);
    }
    // The package is produced only here. A failed close leaves the archive open, so it is
    // discarded before the buffer is released.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        throw ExportError(QStringLiteral("Nie można utworzyć arkusza."));
    }
    QByteArray bytes;
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        bytes.resize(static_cast<qsizetype>(zip_source_tell(buffer)));
        zip_source_seek(buffer, 0, SEEK_SET);
        zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(bytes.size()));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

}  // namespace

int ExportGridToOds(const QTableView& grid, const QString& file, const QString& sheet)
{
    readEveryRow(grid);
    std::optional<files::OutputFile> out;
    try {
        out.emplace(file, files::FileKind::Spreadsheet);
    } catch (const files::FileRefused& e) {
        throw ExportError(e.message());
    }
    int rows = 0;
    const QByteArray content = odsContent(grid, shownColumns(grid), sheet.isEmpty() ? QStringLiteral("Lista") : sheet, &rows);
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";
    // The order of this list is the order in the archive, so mimetype has to stay first. An
    // ExportError thrown while packing leaves before the commit.
    const QByteArray package = zipPackage({{QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.spreadsheet")},
                                           {QStringLiteral("META-INF/manifest.xml"), manifest},
                                           {QStringLiteral("content.xml"), content}});
    out->device().write(package);
    try {
        out->commit();
    } catch (const files::FileRefused& e) {
        throw ExportError(e.message());
    }
    return rows;
}

int ExportGridToCsv(const QTableView& grid, const QString& file)
{
    readEveryRow(grid);
    const QAbstractItemModel* model = grid.model();
    const QList<int> columns = shownColumns(grid);
    std::optional<files::OutputFile> partial;
    try {
        partial.emplace(file, files::FileKind::Csv);
    } catch (const files::FileRefused& e) {
        throw ExportError(e.message());
    }
    QFile& out = partial->device();
    out.write("\xEF\xBB\xBF");  // the byte-order mark tells the spreadsheet it is UTF-8
    QString line;  // lines gathered and written in pieces of about a megabyte
    line.reserve(1 << 20);
    // Text is flushed only at the end of a row, once more than 524288 characters have gathered, so
    // the conversion to UTF-8 does not cut a surrogate pair in two.
    auto endLine = [&] {
        line += QLatin1String("\r\n");
        if (line.size() > (1 << 19)) {
            out.write(line.toUtf8());
            line.clear();
        }
    };
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i)
            line += QLatin1Char(';');
        // Titles are passed as non-text cells: one that looks like a formula is still wrapped, one
        // that looks like an identifier is not.
        appendField(line, model->headerData(columns[i], Qt::Horizontal, Qt::DisplayRole).toString(), false);
    }
    endLine();
    const int rows = model ? model->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        if (grid.isRowHidden(row))
            continue;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i)
                line += QLatin1Char(';');
            const QModelIndex index = model->index(row, columns[i]);
            // The shown text is written, but the type of the edit-role value decides whether the
            // identifier test applies.
            appendField(line, model->data(index, Qt::DisplayRole).toString(),
                        model->data(index, Qt::EditRole).typeId() == QMetaType::QString);
        }
        endLine();
    }
    out.write(line.toUtf8());
    try {
        partial->commit();
    } catch (const files::FileRefused& e) {
        throw ExportError(e.message());
    }
    return rows;
}

namespace {
// One consent for the whole program, made on the first call, so that it can be set during start-up
// whatever the order of static objects.
TExportConsent& exportConsent()
{
    static TExportConsent consent;
    return consent;
}
}  // namespace

void SetExportConsent(TExportConsent consent)
{
    exportConsent() = std::move(consent);
}

// Persons are recognised by field name alone: O_ID, or a name ending in _O_ID, in any letter case.
// Keys come back without repeats in the order first met, so rows with 7, 3, 7 give 7, 3. Null keys
// are skipped; a closed dataset or one without such fields gives an empty list.
QList<int> PersonsNamedBy(const Dataset& dataset)
{
    QList<int> persons;
    QList<int> fields;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const QString name = dataset.field(i).name.toUpper();
        if (name == QLatin1String("O_ID") || name.endsWith(QLatin1String("_O_ID")))
            fields << i;
    }
    if (fields.isEmpty() || !dataset.isActive())
        return persons;
    QSet<int> seen;
    for (int row = 0; row < dataset.rowCount(); ++row)
        for (const int f : fields) {
            const QVariant key = dataset.valueAt(row, f);
            if (!key.isNull() && !seen.contains(key.toInt())) {
                seen.insert(key.toInt());
                persons << key.toInt();
            }
        }
    return persons;
}

// The order matters: consent, file dialog, journal, writing. A refused consent or a cancelled
// dialog returns before anything is journaled or written.
void RunExportCommand(QWidget* window, const QTableView& grid)
{
    // A list naming a restricted person leaves only with the answer the consent gives.
    if (const auto* dataGrid = qobject_cast<const DbGrid*>(&grid); dataGrid && dataGrid->dataset() && exportConsent()) {
        const QList<int> persons = PersonsNamedBy(*dataGrid->dataset());
        if (!persons.isEmpty() && !exportConsent()(window->windowTitle(), persons))
            return;
    }
    QString name = window->windowTitle().trimmed();
    // Characters that file names may not hold on Windows, path separators among them. "Osoby: A/B"
    // becomes "Osoby- A-B"; the same name is later given to the sheet.
    for (const QChar bad : QStringLiteral("/\\:*?\"<>|"))
        name.replace(bad, QLatin1Char('-'));
    if (name.isEmpty())
        name = QStringLiteral("lista");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(window, QStringLiteral("Eksport do pliku"));
    dialog.setObjectName(QStringLiteral("dlgEksport"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString csvFilter = QStringLiteral("Pliki CSV dla arkusza kalkulacyjnego (*.csv)");
    const QString odsFilter = QStringLiteral("Arkusz OpenDocument (*.ods)");
    dialog.setNameFilters({csvFilter, odsFilter, QStringLiteral("Wszystkie pliki (*)")});
    // The default suffix is added only to a name typed without one. Any filter other than the
    // OpenDocument one gives csv.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, odsFilter](const QString& filter) {
        dialog.setDefaultSuffix(filter == odsFilter ? QStringLiteral("ods") : QStringLiteral("csv"));
    });
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.selectFile(name + QStringLiteral(".csv"));
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();
    try {
        // Personal data leaving the program is journaled first: no list leaves unrecorded.
        const auto* dataGrid = qobject_cast<const DbGrid*>(&grid);
        // The journal entry goes under the edited table, or under the window's object name when
        // EditedTable gives none.
        const QString table = dataGrid ? EditedTable(dataGrid->dataset()) : QString();
        if (HasMainConnection())
            JournalRead(JournalOperation::Export, table.isEmpty() ? window->objectName() : table, {},
                        {{QStringLiteral("lista"), window->windowTitle()},
                         {QStringLiteral("plik"), QDir::toNativeSeparators(file)},
                         {QStringLiteral("wierszy"), QString::number(grid.model() ? grid.model()->rowCount() : 0)}});
        // The suffix decides, not the chosen filter: lista.ODS is written as a spreadsheet,
        // lista.txt as CSV.
        const bool spreadsheet = QFileInfo(file).suffix().compare(QLatin1String("ods"), Qt::CaseInsensitive) == 0;
        const int rows = spreadsheet ? ExportGridToOds(grid, file, name)
                                     : ExportGridToCsv(grid, file);
        ShowInfo(QStringLiteral("Zapisano wierszy: %1 do pliku:\n%2").arg(rows).arg(QDir::toNativeSeparators(file)));
    } catch (const ExportError& e) {
        ShowError(e.message());
    }
}

QAction* AddExportCommand(QWidget* window, QTableView* grid, QMenu* menu)
{
    QAction* act = AddWindowAction(window, ListCommands::Export);
    // The guarded pointer turns null if the grid is deleted before the window, and the command
    // then does nothing.
    QPointer<QTableView> target(grid);
    QObject::connect(act, &QAction::triggered, window, [window, target] {
        if (!target)
            return;
        // Exceptions must not pass through Qt's event loop, so a failure RunExportCommand does not
        // handle itself ends here as a message.
        try {
            RunExportCommand(window, *target);
        } catch (const std::exception& failure) {
            ShowFailure(failure);
        }
    });
    if (menu) {
        menu->addSeparator();
        menu->addAction(act);
    }
    return act;
}

}  // namespace olvex
