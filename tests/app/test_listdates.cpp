// Dates in the lists: every date column of every child window shows a day in the Polish short
// form (15.03.1990), except the columns whose own form is the register's year-first one.
#include <QDateTime>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <set>

#include "app/startup.h"
#include "appfixture.h"
#include "core/text/formats.h"
#include "dict/dmdict.h"
#include "forms/childforms.h"
#include "forms/dbgrid.h"

using namespace olvex;
using namespace olvex::test;

namespace {

using ListDatesTest = WorkspaceTest;

// What a window opened after a picker is handed: an accounting book in a year, a group.
QVariant ArgumentFor(const QString& window)
{
    if (window.compare(QStringLiteral("TKPiR1"), Qt::CaseInsensitive) == 0)
        return QVariantMap{{QStringLiteral("BOZ_ID"), 0}, {QStringLiteral("BOZ_ROK_ID"), 1990}};
    return 0;
}

TEST_F(ListDatesTest, EveryDateColumnShowsTheDayInThePolishShortForm)
{
    // The columns that keep the year-first form of their register: the baptism date, the
    // funeral, every date of the banns, the day of the Mass and the lessons of a group.
    const std::set<QString> yearFirst = {
        QStringLiteral("CH_DATA"),     QStringLiteral("ZGN_POGRZEB_DT"), QStringLiteral("ZAP_DT"),
        QStringLiteral("ZAP_DT_ZAP1"), QStringLiteral("ZAP_DT_ZAP2"),    QStringLiteral("ZAP_DT_ZAP3"),
        QStringLiteral("ZAP_DT_SLUBU"), QStringLiteral("INT_DT_ODPRAWIENIA"), QStringLiteral("LEK_DT_ROZP"),
        QStringLiteral("LEK_DT_ZAK"),
    };
    const QDateTime day(QDate(1990, 3, 15), QTime(0, 0));
    int dateColumns = 0;
    std::set<QString> windowsWithDates;
    for (const QString& name : RegisteredFormNames()) {
        if (!IsChildFormRegistered(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        QWidget* content = OpenChildForm(name, TWindowState::Normal, &area, 1, ArgumentFor(name));
        if (!content)
            continue;
        for (DbGrid* grid : content->findChildren<DbGrid*>()) {
            const DatasetModel* model = grid->gridModel();
            const Dataset* dataset = model->dataset();
            if (!dataset)
                continue;
            for (int column = 0; column < model->columnCount(); ++column) {
                const int field = model->fieldIndex(column);
                if (field < 0 || grid->isColumnHidden(column) || !model->column(column).visible)
                    continue;
                const FieldDef& def = dataset->field(field);
                if (def.type != FieldType::Date && def.type != FieldType::DateTime)
                    continue;
                // A column showing only the hour or the weekday of a date shows no day.
                if (!def.displayFormat.isEmpty() && !def.displayFormat.contains(u'y', Qt::CaseInsensitive))
                    continue;
                ++dateColumns;
                windowsWithDates.insert(name);
                const bool keepsYearFirst = yearFirst.count(def.name.toUpper()) > 0;
                const QString shown = formatFieldValue(def.type == FieldType::Date ? QVariant(day.date()) : QVariant(day), def);
                EXPECT_TRUE(shown.startsWith(keepsYearFirst ? QStringLiteral("1990-03-15") : QStringLiteral("15.03.1990")))
                    << grid->objectName().toStdString() << " " << def.name.toStdString() << " shows "
                    << shown.toStdString();
            }
        }
        for (QMdiSubWindow* window : area.subWindowList())
            delete window;
    }
    // The windows whose lists were looked at: the registers and the big lists are among them.
    for (const char* window : {"TOsoby", "TKOchrzczonych", "TKZaslubionych", "TKZmarlych", "TKBierzmowanych",
                               "TKPKomunii", "TKZapowiedzi", "TKIntencji", "TKOfiarodawcow", "TGroby",
                               "TKatechezyPSlub", "TKPiR1"})
        EXPECT_EQ(windowsWithDates.count(QString::fromLatin1(window)), 1u) << window << " shows no date column";
    EXPECT_GT(dateColumns, 20);
}

}  // namespace
