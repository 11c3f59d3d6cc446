#include "forms/exportcsv.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>
#include <optional>

#include "core/files/outputfile.h"
#include "core/msg/messages.h"
#include "forms/listactions.h"
#include "forms/modal.h"

namespace olvex {

namespace {

// A text a spreadsheet would take for a formula ("=...", "@...", "+x", "-x" that is not a
// number) gets an apostrophe in front, so that opening the file runs nothing.
bool looksLikeFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first == QLatin1Char('=') || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
        return true;
    if ((first == QLatin1Char('+') || first == QLatin1Char('-')) && text.size() > 1) {
        QString number = text.mid(1);
        number.remove(QChar(0x00A0)).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        number.toDouble(&ok);
        return !ok;
    }
    return false;
}

void appendField(QString& line, const QString& text)
{
    const bool guard = looksLikeFormula(text);
    bool quote = !text.isEmpty() && (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' '));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u';' || u == u'"' || u == u'\n' || u == u'\r') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        if (guard)
            line += QLatin1Char('\'');
        line += text;
        return;
    }
    line += QLatin1Char('"');
    if (guard)
        line += QLatin1Char('\'');
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            line += QLatin1Char('"');
        line += c;
    }
    line += QLatin1Char('"');
}

}  // namespace

int ExportGridToCsv(const QTableView& grid, const QString& file)
{
    const QAbstractItemModel* model = grid.model();
    const QHeaderView* header = grid.horizontalHeader();
    QList<int> columns;  // visible, in the order shown
    for (int visual = 0; model && visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical) && !grid.isColumnHidden(logical))
            columns << logical;
    }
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
        appendField(line, model->headerData(columns[i], Qt::Horizontal, Qt::DisplayRole).toString());
    }
    endLine();
    const int rows = model ? model->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        if (grid.isRowHidden(row))
            continue;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i)
                line += QLatin1Char(';');
            appendField(line, model->data(model->index(row, columns[i]), Qt::DisplayRole).toString());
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

void RunExportCommand(QWidget* window, const QTableView& grid)
{
    QString name = window->windowTitle().trimmed();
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
    dialog.setNameFilters({QStringLiteral("Pliki CSV dla arkusza kalkulacyjnego (*.csv)"), QStringLiteral("Wszystkie pliki (*)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.selectFile(name + QStringLiteral(".csv"));
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();
    try {
        const int rows = ExportGridToCsv(grid, file);
        ShowInfo(QStringLiteral("Zapisano wierszy: %1 do pliku:\n%2").arg(rows).arg(QDir::toNativeSeparators(file)));
    } catch (const ExportError& e) {
        ShowError(e.message());
    }
}

QAction* AddExportCommand(QWidget* window, QTableView* grid, QMenu* menu)
{
    QAction* act = AddWindowAction(window, ListCommands::Export);
    QPointer<QTableView> target(grid);
    QObject::connect(act, &QAction::triggered, window, [window, target] {
        if (!target)
            return;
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
