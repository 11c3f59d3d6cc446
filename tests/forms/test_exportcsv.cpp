// The CSV export of a grid: what is shown, in the order shown, in a form a Polish
// spreadsheet opens as it is.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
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
    const Case cases[] = {
        {"Kowalski", "Kowalski"},
        {"ul. Długa; m. 3", "\"ul. Długa; m. 3\""},
        {"ks. \"Janek\"", "\"ks. \"\"Janek\"\"\""},
        {"dwie\nlinie", "\"dwie\nlinie\""},
        {" wcięty", "\" wcięty\""},
        {"-", "-"},
        {"-1 234,50", "-1 234,50"},
        // a formula's look: the text itself through the formula ="...", never an apostrophe
        {"=SUMA(A1:A2)", "\"=\"\"=SUMA(A1:A2)\"\"\""},
        {"@cmd", "\"=\"\"@cmd\"\"\""},
        {"+48 601 ab", "\"=\"\"+48 601 ab\"\"\""},
        {"=\"a\"", "\"=\"\"=\"\"\"\"a\"\"\"\"\"\"\""},
        // identifiers a spreadsheet would read as numbers or dates
        {"02280163501", "\"=\"\"02280163501\"\"\""},
        {"02-280", "\"=\"\"02-280\"\"\""},
        {"012/2024", "\"=\"\"012/2024\"\"\""},
        {"123456789012", "\"=\"\"123456789012\"\"\""},
        {"12", "12"},
        {"", ""},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        Grid grid({QString::fromUtf8(c.cell)});
        grid.view.setColumnHidden(0, true);
        grid.view.setColumnHidden(2, true);
        const QString file = dir.filePath(QStringLiteral("c.csv"));
        ExportGridToCsv(grid.view, file);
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

// What a spreadsheet makes of the files: LibreOffice Calc itself (headless) opens the CSV and
// the OpenDocument export and its cells, written out again, are the grid's texts, leading
// zeros and all, with no formula run and no apostrophe shown.
TEST(ExportCsv, LibreOfficeReadsTheCellsAsTheyAreShown)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
    const QStringList cells = {QStringLiteral("02280163501"), QStringLiteral("02-280"), QStringLiteral("012/2024"),
                               QStringLiteral("=1+1"),        QStringLiteral("@cmd"),   QStringLiteral("Żółć; \"cudzysłów\""),
                               QStringLiteral("12")};
    Grid grid(cells);
    grid.view.setColumnHidden(0, true);
    grid.view.setColumnHidden(2, true);
    QTemporaryDir dir;
    ASSERT_EQ(ExportGridToCsv(grid.view, dir.filePath(QStringLiteral("lista.csv"))), int(cells.size()));
    ASSERT_EQ(ExportGridToOds(grid.view, dir.filePath(QStringLiteral("lista.ods")), QStringLiteral("Lista")), int(cells.size()));
    for (const QString& name : {QStringLiteral("lista.csv"), QStringLiteral("lista.ods")}) {
        SCOPED_TRACE(name.toStdString());
        const QString out = dir.filePath(QStringLiteral("z-calc"));
        QDir(out).removeRecursively();
        QProcess calc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());  // a profile of its own
        calc.setProcessEnvironment(env);
        QStringList args = {QStringLiteral("--headless")};
        if (name.endsWith(QLatin1String(".csv")))
            args << QStringLiteral("--infilter=CSV:59,34,76,1");  // as the import dialog proposes: ";", UTF-8
        args << QStringLiteral("--convert-to") << QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1")
             << QStringLiteral("--outdir") << out << dir.filePath(name);
        calc.start(soffice, args);
        ASSERT_TRUE(calc.waitForFinished(120'000));
        const QString written = QString::fromUtf8(readAll(QDir(out).filePath(QStringLiteral("lista.csv")))).remove(QChar(0xFEFF));
        QStringList lines = written.split(QStringLiteral("\n"), Qt::SkipEmptyParts);
        for (QString& line : lines) {  // Calc writes a text cell quoted
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.size() >= 2 && line.startsWith(u'"') && line.endsWith(u'"'))
                line = line.mid(1, line.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        }
        ASSERT_EQ(lines.size(), cells.size() + 1) << written.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Nazwisko"));
        for (qsizetype i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(lines[i + 1], cells[i]);
        }
    }
}

}  // namespace
