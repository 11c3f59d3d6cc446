// The CSV export of a grid: what is shown, in the order shown, in a form a Polish
// spreadsheet opens as it is.
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "forms/exportcsv.h"
#include "support/qtenvironment.h"

// Google Test looks this up by argument-dependent lookup, so it has to stand in the global
// namespace beside QString; moved into the unnamed namespace below it would no longer be found for
// a failed comparison.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace olvex;

// A file that cannot be opened reads as empty, so a missing export fails the comparison in the
// test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A grid of three columns over the given cells of one column ("Nazwisko").
struct Grid {
    // The model is declared before the view, so the view is destroyed first and does not outlive
    // the model it shows.
    QStandardItemModel model{0, 3};
    QTableView view;
    explicit Grid(const QStringList& names)
    {
        model.setHorizontalHeaderLabels({QStringLiteral("Lp."), QStringLiteral("Nazwisko"), QStringLiteral("Uwagi")});
        int n = 0;
        for (const QString& name : names)
            model.appendRow({new QStandardItem(QString::number(++n)), new QStandardItem(name), new QStandardItem(QString())});
        // The columns exist in the view from here on, so the tests can hide and move them after
        // construction.
        view.setModel(&model);
    }
};

TEST(ExportCsv, WritesVisibleColumnsInTheirShownOrderWithBomAndSemicolons)
{
    Grid grid({QStringLiteral("Żółkiewski"), QStringLiteral("Ślęzak")});
    grid.view.setColumnHidden(2, true);
    grid.view.horizontalHeader()->moveSection(1, 0);  // the user dragged "Nazwisko" to the front
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lista.csv"));
    // The count is of data rows: two names give 2, although the file has three lines with the
    // titles.
    EXPECT_EQ(ExportGridToCsv(grid.view, file), 2);
    EXPECT_EQ(readAll(file), QByteArray("\xEF\xBB\xBF") + QStringLiteral("Nazwisko;Lp.\r\nŻółkiewski;1\r\nŚlęzak;2\r\n").toUtf8());
}

TEST(ExportCsv, CellsAreQuotedOrGuardedWhereASpreadsheetWouldMisreadThem)
{
    struct Case {
        const char* cell;
        const char* written;
    };
    // A leading minus alone is no reason for a guard: "-" and the number "-1 234,50" pass
    // unchanged, while "+48 601 ab" starts with a sign but is no number and gets an apostrophe.
    const Case cases[] = {
        {"Kowalski", "Kowalski"},
        {"ul. Długa; m. 3", "\"ul. Długa; m. 3\""},
        {"ks. \"Janek\"", "\"ks. \"\"Janek\"\"\""},
        {"dwie\nlinie", "\"dwie\nlinie\""},
        {" wcięty", "\" wcięty\""},
        {"-", "-"},
        {"-1 234,50", "-1 234,50"},
        {"=SUMA(A1:A2)", "'=SUMA(A1:A2)"},
        {"@cmd", "'@cmd"},
        {"+48 601 ab", "'+48 601 ab"},
        {"", ""},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        Grid grid({QString::fromUtf8(c.cell)});
        grid.view.setColumnHidden(0, true);
        grid.view.setColumnHidden(2, true);
        const QString file = dir.filePath(QStringLiteral("c.csv"));
        ExportGridToCsv(grid.view, file);
        // The first three bytes are the byte order mark, which the test above already checks.
        EXPECT_EQ(QString::fromUtf8(readAll(file).mid(3)), QStringLiteral("Nazwisko\r\n") + QString::fromUtf8(c.written) + QStringLiteral("\r\n"))
            << c.cell;
    }
}

TEST(ExportCsv, AFileThatCannotBeWrittenSaysSo)
{
    Grid grid({QStringLiteral("Nowak")});
    QTemporaryDir dir;
    try {
        // The folders in this path do not exist inside the fresh temporary directory, so the file
        // cannot be opened there.
        ExportGridToCsv(grid.view, dir.filePath(QStringLiteral("brak/folderu/lista.csv")));
        ADD_FAILURE() << "written";
    } catch (const ExportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nie można zapisać pliku"))) << e.message().toStdString();
    }
}

}  // namespace
