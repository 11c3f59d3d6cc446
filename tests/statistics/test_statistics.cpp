// The parish in numbers: the yearly figures of a demo parish against direct counts of its
// registers; the age bands at the birthdays that bound them; the marriage kinds from the
// spouses' religion; missing data reported as lacking; an empty year.
#include <QAbstractItemModel>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHorizontalStackedBarSeries>
#include <QLineEdit>
#include <QLineSeries>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <memory>

#include "core/db/connection.h"
#include "demodata.h"
#include "forms/dbdateedit.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/exportcsv.h"
#include "forms/testing/modalscript.h"
#include "forms/testing/recordingpresenter.h"
#include "registers/registerfixture.h"
#include "report/pdftext.h"
#include "support/screenshot.h"
#include "statistics/liczeniewiernych.h"
#include "statistics/parishyear.h"
#include "statistics/statcharts.h"
#include "statistics/statisticsforms.h"
#include "statistics/statisticsprints.h"
#include "statistics/statystykaparafii.h"
#include "statistics/sundaycount.h"

// googletest finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace, where QString lives. Inside olvex::test it would not be found, and failures would
// print a QString in a form that is hard to read.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace olvex::test {

namespace {

// ---------------------------------------------------------------------------------------
// A demo parish: every figure of its busiest year equals a count written straight over
// the registers, and the bands add up to the whole.

class DemoParishYear : public ::testing::Test {
protected:
    // Runs once for the whole suite: the database is filled and its figures computed a single
    // time, and the tests then share them. A test that changed the database would therefore
    // disturb those that run after it.
    static void SetUpTestSuite()
    {
        demo = std::make_unique<TempDatabase>();
        dbtools::fillDemoData(demo->connection(), 1);
        // Picks the year with the most dated baptisms; on equal counts the second sort key takes
        // the later year. With no dated baptism at all the result converts to 0, which the first
        // test rejects.
        year = demo->connection()
                   .selectValue(QStringLiteral("SELECT FIRST 1 EXTRACT(YEAR FROM ch_data) FROM chrzty WHERE ch_data IS "
                                               "NOT NULL GROUP BY 1 ORDER BY COUNT(*) DESC, 1 DESC"))
                   .toInt();
        stats = std::make_unique<TParishYear>(ComputeParishYear(demo->connection(), year));
    }
    // The pointers are static, so without this they would keep the database until the program
    // exits.
    static void TearDownTestSuite()
    {
        stats.reset();
        demo.reset();
    }
    // The year is bound as :rok, so one statement serves both the chosen year and the one before
    // it.
    static qint64 count(const QString& sql, int forYear)
    {
        return demo->connection().selectValue(sql, {{QStringLiteral("rok"), forYear}}).toLongLong();
    }

    // Inline static members need no definition outside the class. They are empty, and the year is
    // 0, until the suite has been set up.
    static inline std::unique_ptr<TempDatabase> demo;
    static inline std::unique_ptr<TParishYear> stats;
    static inline int year = 0;
};

TEST_F(DemoParishYear, FiguresEqualDirectCountsOfTheRegisters)
{
    // Stops here if no year was found; otherwise the comparisons below could all pass as zero
    // against zero.
    ASSERT_GT(year, 1900);
    // The statements are written apart from the computing code, so that a mistake there is not
    // repeated here. Where a register has both a date and a year column, the date's year wins and
    // the column stands in when the date is missing. Funerals are counted in the deaths register
    // by the funeral's own date. Offerings are multiplied by 100 because money figures are whole
    // hundredths. In the parishioners' condition AND binds before OR: a person counts if alive
    // with no date of death, or if that date falls after the year.
    struct Case {
        const char* key;
        const char* sql;  // :rok is the year
    } cases[] = {
        {"chrzty", "SELECT COUNT(*) FROM chrzty WHERE COALESCE(EXTRACT(YEAR FROM ch_data), ch_rok) = :rok"},
        {"chrzty_chlopcy",
         "SELECT COUNT(*) FROM chrzty JOIN osoby ON o_id = ch_o_id WHERE o_plec = 'M' AND "
         "COALESCE(EXTRACT(YEAR FROM ch_data), ch_rok) = :rok"},
        {"pierwsze_komunie",
         "SELECT COUNT(*) FROM pierwsze_komunie WHERE pkm_f_przyjal = 1 AND COALESCE(EXTRACT(YEAR FROM pkm_dt), pkm_rok) = :rok"},
        {"bierzmowania", "SELECT COUNT(*) FROM bierzmowania WHERE EXTRACT(YEAR FROM bie_dt) = :rok"},
        {"sluby", "SELECT COUNT(*) FROM sluby WHERE EXTRACT(YEAR FROM slb_data) = :rok"},
        {"zgony", "SELECT COUNT(*) FROM zgony WHERE COALESCE(EXTRACT(YEAR FROM zgn_dt), zgn_rok) = :rok"},
        {"pogrzeby", "SELECT COUNT(*) FROM zgony WHERE EXTRACT(YEAR FROM zgn_pogrzeb_dt) = :rok"},
        {"zapowiedzi", "SELECT COUNT(*) FROM zapowiedzi WHERE EXTRACT(YEAR FROM zap_dt_zap1) = :rok"},
        {"intencje", "SELECT COUNT(*) FROM intencje WHERE EXTRACT(YEAR FROM int_dt) = :rok"},
        {"ofiary", "SELECT CAST(COALESCE(SUM(ofr_wartosc), 0) * 100 AS BIGINT) FROM ofiary WHERE EXTRACT(YEAR FROM ofr_dt) = :rok"},
        {"katechezy_przedslubne",
         "SELECT COUNT(*) FROM katechezy_pslub WHERE EXTRACT(YEAR FROM COALESCE(ktps_dt_poczatku, ktps_dt)) = :rok"},
        {"grupy_ik",
         "SELECT COUNT(*) FROM grupy_katechetyczne WHERE gk_rktch_id = 101 AND EXTRACT(YEAR FROM gk_dt_zal) <= :rok "
         "AND (gk_dt_rozw IS NULL OR EXTRACT(YEAR FROM gk_dt_rozw) >= :rok)"},
        {"parafianie",
         "SELECT COUNT(*) FROM osoby WHERE o_w_parafii = 1 AND (o_data_ur IS NULL OR EXTRACT(YEAR FROM o_data_ur) <= :rok) "
         "AND (o_zm_data IS NULL AND COALESCE(o_zyje, 1) <> 0 OR EXTRACT(YEAR FROM o_zm_data) > :rok)"},
    };
    // The same statement runs for the year and for the year before, so both columns of the figure
    // are checked as well as the difference between them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const TStatFigure& f = stats->figure(QString::fromLatin1(c.key));
        EXPECT_EQ(f.value, count(QString::fromLatin1(c.sql), year));
        EXPECT_EQ(f.previous, count(QString::fromLatin1(c.sql), year - 1));
        EXPECT_EQ(f.change(), f.value - f.previous);
    }
    // The demo parish is not empty in its busiest year.
    EXPECT_GT(stats->figure(QStringLiteral("chrzty")).value, 0);
    EXPECT_GT(stats->figure(QStringLiteral("parafianie")).value, 0);
}

TEST_F(DemoParishYear, BandsAndLackingAddUpToTheWhole)
{
    // The parts of a group must not overlap and must miss nothing but the entries reported as
    // lacking. The baptisms appear twice because they are divided once by age and once by sex.
    struct Group {
        const char* whole;
        std::vector<const char*> parts;
    } groups[] = {
        {"chrzty", {"chrzty_do_1_roku", "chrzty_1_7_lat", "chrzty_7_18_lat", "chrzty_dorosli"}},
        {"chrzty", {"chrzty_chlopcy", "chrzty_dziewczeta"}},
        {"bierzmowania", {"bierzmowania_mlodziez", "bierzmowania_dorosli"}},
        {"zgony", {"zgony_do_18_lat", "zgony_18_60_lat", "zgony_60_80_lat", "zgony_od_80_lat"}},
        {"pogrzeby", {"pogrzeby_do_18_lat", "pogrzeby_18_60_lat", "pogrzeby_60_80_lat", "pogrzeby_od_80_lat"}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.whole);
        qint64 sum = 0;
        for (const char* part : g.parts)
            sum += stats->figure(QString::fromLatin1(part)).value;
        // The lacking count is taken from one part only, because each part of a group repeats the
        // same number and adding them all would count an entry several times. With two baptisms,
        // one in a band and one without a birth date, this gives 1 + 1 = 2.
        EXPECT_EQ(sum + stats->figure(QString::fromLatin1(g.parts.front())).lacking,
                  stats->figure(QString::fromLatin1(g.whole)).value);
    }
}

// The window over the demo parish shows the core's figures, and its charts draw the
// parish's years and people.
TEST_F(DemoParishYear, WindowAndChartsShowTheDemoParish)
{
    // The window is given no connection of its own and works on the main one. The inner block
    // destroys the window before the main connection is taken away again.
    SetMainConnection(&demo->connection());
    {
        TStatystykaParafii window;
        window.resize(980, 720);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        // Changing the year in the box is enough to fill the grid anew; no button is pressed.
        window.spnRok->setValue(year);
        QAbstractItemModel* m = window.grdFigures->model();
        // Fatal, because the row number is used below as an index into the computed figures. The
        // grid has one row for each figure, in the same order.
        ASSERT_EQ(m->rowCount(), static_cast<int>(stats->figures.size()));
        for (int r = 0; r < m->rowCount(); ++r) {
            const TStatFigure& f = stats->figures[static_cast<size_t>(r)];
            // Columns 2 and 3 are the year and the year before; the section and the label come
            // first.
            EXPECT_EQ(m->index(r, 2).data().toString(), FigureText(f.value, f.kind)) << f.key.toStdString();
            EXPECT_EQ(m->index(r, 3).data().toString(), FigureText(f.previous, f.kind)) << f.key.toStdString();
        }
        SaveScreenshot(window, QStringLiteral("TStatystykaParafii"));
        window.tabs->setCurrentWidget(window.wykresy);
        QChart* sacraments = window.wykresy->View()->chart();
        // The count is checked before the first series is taken, and the static_cast relies on
        // that series being a line.
        ASSERT_EQ(sacraments->series().size(), 5);
        EXPECT_GT(static_cast<QLineSeries*>(sacraments->series()[0])->count(), 5) << "baptisms over the demo's years";
        SaveScreenshot(window, QStringLiteral("TStatystykaParafii-wykres-sakramenty"));
        window.wykresy->Choose(TWykresyStatystyki::AgePyramidChart);
        // The pyramid is a single stacked series holding two bar sets, one for each sex, so it is
        // the sets that are counted here and not the series. Each set has 19 bars, one for each
        // age band.
        auto* pyramid = static_cast<QHorizontalStackedBarSeries*>(window.wykresy->View()->chart()->series()[0]);
        ASSERT_EQ(pyramid->barSets().size(), 2);
        EXPECT_EQ(pyramid->barSets()[0]->count(), 19);
        SaveScreenshot(window, QStringLiteral("TStatystykaParafii-wykres-piramida"));
        window.wykresy->Choose(TWykresyStatystyki::Rates);
        QChart* rates = window.wykresy->View()->chart();
        ASSERT_EQ(rates->series().size(), 2);
        // The rates line should have one point for each counting day. The check that there are
        // such days comes first, since an empty line would also equal an empty list.
        const auto days = static_cast<qsizetype>(CountingDays(demo->connection()).size());
        EXPECT_GT(days, 0);
        EXPECT_EQ(static_cast<QLineSeries*>(rates->series()[0])->count(), days);
        SaveScreenshot(window, QStringLiteral("TStatystykaParafii-wykres-wskazniki"));
        window.tabs->setCurrentWidget(window.txtPomoc);
        SaveScreenshot(window, QStringLiteral("TStatystykaParafii-objasnienia"));
    }
    // Later tests must not find a main connection that points to this suite's database once it is
    // gone.
    SetMainConnection(nullptr);
}

// ---------------------------------------------------------------------------------------
// The rules on a small parish made by each test.

class ParishYearRules : public RegisterTest {
protected:
    // The base set-up comes first, as the tables are emptied in the database it prepares. The
    // three registers are listed before the persons their rows point to.
    void SetUp() override
    {
        RegisterTest::SetUp();
        emptyTables({"chrzty", "sluby", "zgony", "osoby"});
    }
    // Adds a person and the baptism entry for that person, and returns the entry's key. A null
    // birth date or sex leaves that field unrecorded, which is how the tests make lacking data;
    // the sex is female unless given.
    static int baptism(const QVariant& born, const QDate& baptised, const QVariant& sex = QStringLiteral("K"))
    {
        const int child = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"),
                                    {{QStringLiteral("o_data_ur"), born}, {QStringLiteral("o_plec"), sex}});
        const int year = baptised.year();
        // Entries are numbered from 1 within each year, so the next number is the year's highest
        // plus one, and COALESCE supplies the 0 for a year without entries.
        const int number = value(QStringLiteral("SELECT COALESCE(MAX(ch_lp), 0) + 1 FROM chrzty WHERE ch_rok = :r"),
                                 {{QStringLiteral("r"), year}})
                               .toInt();
        return addGeneratedRow(QStringLiteral("chrzty"), QStringLiteral("ch"),
                               {{QStringLiteral("ch_rok"), year},
                                {QStringLiteral("ch_lp"), number},
                                {QStringLiteral("ch_o_id"), child},
                                {QStringLiteral("ch_data"), baptised}});
    }
    // Adds both spouses and their marriage, always on 15 June 2024. A null religion means it is
    // unknown; her baptism is left unrecorded unless given, and 0 records her as not baptised.
    static int marriage(const QVariant& hisReligion, const QVariant& herReligion, const QVariant& herBaptism = {})
    {
        const int man = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"), {{QStringLiteral("o_wyz_id"), hisReligion}});
        const int woman = addPerson(QStringLiteral("Lis"), QStringLiteral("Ewa"),
                                    {{QStringLiteral("o_wyz_id"), herReligion}, {QStringLiteral("o_chrzest_jest"), herBaptism}});
        // No condition on the year is needed because this helper writes only 2024.
        const int number = value(QStringLiteral("SELECT COALESCE(MAX(slb_lp), 0) + 1 FROM sluby")).toInt();
        return addGeneratedRow(QStringLiteral("sluby"), QStringLiteral("slb"),
                               {{QStringLiteral("slb_rok"), 2024},
                                {QStringLiteral("slb_lp"), number},
                                {QStringLiteral("slb_data"), QDate(2024, 6, 15)},
                                {QStringLiteral("slb_maz_o_id"), man},
                                {QStringLiteral("slb_zona_o_id"), woman}});
    }
    // Looks the key up by name, so the tests do not depend on how the religions are numbered. The
    // name is read as UTF-8 because some contain Polish letters.
    static int religion(const char* name)
    {
        return value(QStringLiteral("SELECT wyz_id FROM wyznania WHERE wyz_nazwa = :n"), {{QStringLiteral("n"), QString::fromUtf8(name)}})
            .toInt();
    }
};

TEST_F(ParishYearRules, AgeBandsChangeOnTheBirthday)
{
    // The child is always born on 15 March 2023, so the limits of 1, 7 and 18 years fall on 15
    // March of 2024, 2030 and 2041. Each limit is tried on the day before and on the day itself;
    // subtracting calendar years alone would put both days in the same band.
    struct Case {
        QDate baptised;
        const char* band;
    } cases[] = {
        {QDate(2024, 3, 14), "chrzty_do_1_roku"},  // the day before the first birthday
        {QDate(2024, 3, 15), "chrzty_1_7_lat"},    // the first birthday
        {QDate(2030, 3, 14), "chrzty_1_7_lat"},    // the day before the seventh
        {QDate(2030, 3, 15), "chrzty_7_18_lat"},   // the seventh birthday
        {QDate(2041, 3, 14), "chrzty_7_18_lat"},
        {QDate(2041, 3, 15), "chrzty_dorosli"},  // the eighteenth
    };
    const QStringList bands{QStringLiteral("chrzty_do_1_roku"), QStringLiteral("chrzty_1_7_lat"),
                            QStringLiteral("chrzty_7_18_lat"), QStringLiteral("chrzty_dorosli")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baptised.toString(Qt::ISODate).toStdString());
        // Each round starts from empty tables. Two neighbouring cases fall in the same year, and
        // the first child would otherwise be counted again in the second.
        emptyTables({"chrzty", "osoby"});
        baptism(QDate(2023, 3, 15), c.baptised);
        const TParishYear stats = ComputeParishYear(connection(), c.baptised.year());
        EXPECT_EQ(stats.figure(QStringLiteral("chrzty")).value, 1);
        // All four bands are read, so a child counted in two of them, or in the wrong one, is
        // noticed.
        for (const QString& band : bands) {
            EXPECT_EQ(stats.figure(band).value, band == QLatin1String(c.band) ? 1 : 0) << band.toStdString();
            EXPECT_EQ(stats.figure(band).lacking, 0);
        }
    }
}

TEST_F(ParishYearRules, MissingBirthDateIsReportedAsLackingNotAsAnyBand)
{
    // This child is baptised at one year and three weeks, which puts it in the band from 1 to 7.
    // The next one has neither a birth date nor a sex, so it belongs to the total but to no band.
    baptism(QDate(2023, 1, 10), QDate(2024, 2, 1));
    baptism(QVariant(), QDate(2024, 5, 1), QVariant());
    const TParishYear stats = ComputeParishYear(connection(), 2024);
    EXPECT_EQ(stats.figure(QStringLiteral("chrzty")).value, 2);
    EXPECT_EQ(stats.figure(QStringLiteral("chrzty_1_7_lat")).value, 1);
    EXPECT_EQ(stats.figure(QStringLiteral("chrzty_do_1_roku")).value, 0);
    // The missing date is reported beside each band, because that baptism could have belonged to
    // any of them.
    for (const char* key : {"chrzty_do_1_roku", "chrzty_1_7_lat", "chrzty_7_18_lat", "chrzty_dorosli"})
        EXPECT_EQ(stats.figure(QString::fromLatin1(key)).lacking, 1) << key;
    // The sex too: one girl, one without it.
    EXPECT_EQ(stats.figure(QStringLiteral("chrzty_dziewczeta")).value, 1);
    EXPECT_EQ(stats.figure(QStringLiteral("chrzty_chlopcy")).value, 0);
    EXPECT_EQ(stats.figure(QStringLiteral("chrzty_chlopcy")).lacking, 1);
    // An entry without the date of its baptism counts in the year of its number.
    const int undated = baptism(QDate(2020, 1, 1), QDate(2024, 7, 1));
    // With the date cleared, the year can come only from ch_rok, which the helper had set to 2024.
    connection().execute(QStringLiteral("UPDATE chrzty SET ch_data = NULL WHERE ch_id = :id"), {{QStringLiteral("id"), undated}});
    const TParishYear again = ComputeParishYear(connection(), 2024);
    EXPECT_EQ(again.figure(QStringLiteral("chrzty")).value, 3);
    // The age at baptism needs both dates. The new entry has a birth date but no baptism date, so
    // it lacks an age just as the second child does: three baptisms, one in a band and two
    // lacking.
    EXPECT_EQ(again.figure(QStringLiteral("chrzty_dorosli")).lacking, 2);
}

TEST_F(ParishYearRules, MarriageKindsFollowTheSpousesReligion)
{
    // The expected tally of the five marriages below is one Catholic, two mixed, one with an
    // unbaptised spouse and one that cannot be placed: 1 + 2 + 1 + 1 = 5.
    const int catholic = religion("rzymskokatolickie");
    const int greek = religion("greckokatolickie");
    const int lutheran = religion("ewangelicko-augsburskie");
    const int none = religion("bezwyznaniowe");
    marriage(catholic, greek);          // both Catholic (two rites)
    marriage(catholic, lutheran);       // mixed
    marriage(lutheran, catholic);       // mixed, the other way round
    marriage(catholic, none, 0);        // a spouse recorded as not baptised
    marriage(catholic, QVariant());     // her religion unknown
    const TParishYear stats = ComputeParishYear(connection(), 2024);
    EXPECT_EQ(stats.figure(QStringLiteral("sluby")).value, 5);
    EXPECT_EQ(stats.figure(QStringLiteral("sluby_katolickie")).value, 1);
    EXPECT_EQ(stats.figure(QStringLiteral("sluby_mieszane")).value, 2);
    EXPECT_EQ(stats.figure(QStringLiteral("sluby_nieochrzczony")).value, 1);
    // The marriage with an unknown religion is not guessed into a kind; it stays in the total and
    // is shown as lacking.
    EXPECT_EQ(stats.figure(QStringLiteral("sluby_mieszane")).lacking, 1);
}

TEST_F(ParishYearRules, AnEmptyYearIsZeroWithNothingLackingAndThePreviousYearBeside)
{
    // Both baptisms fall in the year before the one computed, so they may appear only in its
    // "previous" column.
    baptism(QDate(2022, 5, 1), QDate(2023, 6, 1));
    baptism(QDate(2022, 5, 1), QDate(2023, 7, 1));
    const TParishYear stats = ComputeParishYear(connection(), 2024);
    // Figures on the state of the parish at the year's end count persons and not the year's
    // entries, so they are the one section that need not be zero.
    for (const TStatFigure& f : stats.figures) {
        if (f.section == QStringLiteral("Parafia na koniec roku"))
            continue;  // the two babies are alive at the end of the year
        EXPECT_EQ(f.value, 0) << f.key.toStdString();
        EXPECT_EQ(f.lacking, 0) << f.key.toStdString();
    }
    const TStatFigure& baptisms = stats.figure(QStringLiteral("chrzty"));
    EXPECT_EQ(baptisms.previous, 2);
    EXPECT_EQ(baptisms.change(), -2);
    // The third argument asks for a plus sign on a rise, as in "+3" below; a fall carries its
    // minus anyway.
    EXPECT_EQ(FigureText(baptisms.change(), TStatKind::Count, true), QStringLiteral("-2"));
    // Money is passed in hundredths: 123450 is 1234 whole units and 50 hundredths, shown with a
    // decimal comma and the thousands set apart.
    EXPECT_EQ(FigureText(123450, TStatKind::Money), QStringLiteral("1 234,50"));
    EXPECT_EQ(FigureText(3, TStatKind::Count, true), QStringLiteral("+3"));
}

TEST_F(ParishYearRules, ADeathCountsInItsYearAndItsFuneralInTheFuneralsYear)
{
    // Born on 31 December 1944 and dead on 30 December 2024, he is 79 at death. The funeral on 2
    // January 2025 falls after what would have been his eightieth birthday, which separates age at
    // death from age at the funeral.
    const int person = addPerson(QStringLiteral("Zając"), QStringLiteral("Jan"),
                                 {{QStringLiteral("o_data_ur"), QDate(1944, 12, 31)}, {QStringLiteral("o_zyje"), 0},
                                  {QStringLiteral("o_zm_data"), QDate(2024, 12, 30)}});
    addGeneratedRow(QStringLiteral("zgony"), QStringLiteral("zgn"),
                    {{QStringLiteral("zgn_rok"), 2024}, {QStringLiteral("zgn_lp"), 1}, {QStringLiteral("zgn_o_id"), person},
                     {QStringLiteral("zgn_dt"), QDate(2024, 12, 30)},
                     {QStringLiteral("zgn_pogrzeb_dt"), QDateTime(QDate(2025, 1, 2), QTime(11, 0))}});
    const TParishYear y2024 = ComputeParishYear(connection(), 2024);
    const TParishYear y2025 = ComputeParishYear(connection(), 2025);
    EXPECT_EQ(y2024.figure(QStringLiteral("zgony")).value, 1);
    EXPECT_EQ(y2024.figure(QStringLiteral("zgony_60_80_lat")).value, 1);  // a day before the eightieth birthday
    EXPECT_EQ(y2024.figure(QStringLiteral("pogrzeby")).value, 0);
    EXPECT_EQ(y2025.figure(QStringLiteral("pogrzeby")).value, 1);
    // The funeral is placed by the age at death, 79, and not by the 80 years that had passed by
    // its own date.
    EXPECT_EQ(y2025.figure(QStringLiteral("pogrzeby_60_80_lat")).value, 1);
    // Seen from 2025, the death belongs to the year before, although the funeral is counted in
    // 2025 itself.
    EXPECT_EQ(y2025.figure(QStringLiteral("zgony")).previous, 1);
}

TEST_F(ParishYearRules, ParishionersAtTheYearsEndByTheirDates)
{
    // Each person differs from the others only in the fields given, so each line below tries one
    // rule.
    const auto person = [](const QVariantMap& more) { return addPerson(QStringLiteral("Wiśniewski"), QStringLiteral("Piotr"), more); };
    person({{QStringLiteral("o_data_ur"), QDate(1950, 1, 1)}, {QStringLiteral("o_plec"), QStringLiteral("M")}});
    person({{QStringLiteral("o_data_ur"), QDate(2025, 1, 1)}});  // born after the year
    person({{QStringLiteral("o_zyje"), 0}, {QStringLiteral("o_zm_data"), QDate(2024, 12, 31)}});  // died on its last day
    person({{QStringLiteral("o_zyje"), 0}, {QStringLiteral("o_zm_data"), QDate(2025, 1, 1)}});    // alive at its end
    person({{QStringLiteral("o_zyje"), 0}});  // dead, no date: lacking
    person({{QStringLiteral("o_w_parafii"), 0}});
    const TParishYear stats = ComputeParishYear(connection(), 2024);
    const TStatFigure& parishioners = stats.figure(QStringLiteral("parafianie"));
    // The two counted are the man born in 1950 and the one who died on 1 January 2025. Death on 31
    // December already takes a person out of the year's end, and the dead person without a date is
    // reported as lacking, since nobody can tell whether the death came before or after.
    EXPECT_EQ(parishioners.value, 2);
    EXPECT_EQ(parishioners.lacking, 1);
    EXPECT_EQ(stats.figure(QStringLiteral("parafianie_mezczyzni")).value, 1);
    EXPECT_EQ(stats.figure(QStringLiteral("parafianie_kobiety")).lacking, 1);
}

// ---------------------------------------------------------------------------------------
// The window, its export and print, and the charts.

class StatisticsWindow : public ParishYearRules {
protected:
    // A static function of this name hides the one in the base class, and googletest calls only
    // this one, so the base set-up is called by hand. The forms are then registered, which lets
    // the tests create them by class name.
    static void SetUpTestSuite()
    {
        ParishYearRules::SetUpTestSuite();
        RegisterStatisticsForms();
    }
    // The grid's cell of the figure's row and the column of that title.
    static QString cell(QTableView& grid, const QString& label, const QString& title)
    {
        // Finds the column by its heading and the row by the label in column 1, taking the first
        // row that matches. A missing row or column comes back as a marker text, so a failed
        // comparison tells which of them was not found.
        QAbstractItemModel* m = grid.model();
        int column = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == title)
                column = c;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString() == label)
                return column < 0 ? QStringLiteral("<no column>") : m->index(r, column).data().toString();
        return QStringLiteral("<no row>");
    }
};

TEST_F(StatisticsWindow, WindowsAndPrintsAreRegisteredByName)
{
    // The windows are created from their names alone. The caller owns the result, hence the
    // unique_ptr, and the object name must equal the class name it was asked for by.
    for (const char* name : {"TStatystykaParafii", "TLiczenieWiernych"}) {
        std::unique_ptr<QWidget> window(CreateFormByClassName(QString::fromLatin1(name)));
        EXPECT_EQ(window->objectName(), QString::fromLatin1(name));
    }
    for (const char* name : {"TprtStatystykaRoczna", "TprtLiczenieWiernych"})
        EXPECT_TRUE(PrintFormNames().contains(QString::fromLatin1(name))) << name;
}

TEST_F(StatisticsWindow, ShowsTheYearBesideThePreviousWithWhatLacked)
{
    // Two baptisms in 2024 and one in 2023 give 2, 1 and a change of +1. The first child is under
    // a year old; the second has no birth date and so must appear in the column of missing data.
    baptism(QDate(2024, 1, 5), QDate(2024, 3, 1));
    baptism(QVariant(), QDate(2024, 4, 1));
    baptism(QDate(2022, 1, 5), QDate(2023, 3, 1));
    TStatystykaParafii window;
    // Read before the box is touched, so it checks the year the window opens with.
    EXPECT_EQ(window.Year(), DefaultStatisticsYear(QDate::currentDate()));
    window.resize(900, 600);
    window.show();
    window.spnRok->setValue(2024);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Statystyka roczna parafii za rok 2024"));
    EXPECT_EQ(cell(*window.grdFigures, QStringLiteral("Chrzty ogółem"), QStringLiteral("Rok 2024")), QStringLiteral("2"));
    EXPECT_EQ(cell(*window.grdFigures, QStringLiteral("Chrzty ogółem"), QStringLiteral("Rok 2023")), QStringLiteral("1"));
    EXPECT_EQ(cell(*window.grdFigures, QStringLiteral("Chrzty ogółem"), QStringLiteral("Zmiana")), QStringLiteral("+1"));
    EXPECT_EQ(cell(*window.grdFigures, QStringLiteral("— do 1 roku"), QStringLiteral("Rok 2024")), QStringLiteral("1"));
    EXPECT_EQ(cell(*window.grdFigures, QStringLiteral("— do 1 roku"), QStringLiteral("Brak danych")),
              QStringLiteral("brak danych: 1"));
    // The help says what each figure counts.
    EXPECT_TRUE(window.txtPomoc->toPlainText().contains(QStringLiteral("Ochrzczeni przed pierwszymi urodzinami.")));
    window.actPomoc->trigger();
    EXPECT_EQ(window.tabs->currentWidget(), window.txtPomoc);

    // The export writes the figures as the grid shows them.
    const QString csv = pdfFile("statystyka.csv");
    // The returned number counts the figures' rows and leaves out the line of headings, which the
    // file has as well.
    EXPECT_EQ(ExportGridToCsv(*window.grdFigures, csv), static_cast<int>(window.Figures().figures.size()));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Dział;Pozycja;Rok 2024;Rok 2023;Zmiana;Brak danych")));
    // The line ends with an empty field: nothing is lacking for the total, because an entry
    // without a birth date still counts as a baptism.
    EXPECT_TRUE(text.contains(QStringLiteral("Chrzty;Chrzty ogółem;2;1;+1;")));
}

TEST_F(StatisticsWindow, AYearOutsideTheBoxIsKeptAndRefusedByTheLabel)
{
    TStatystykaParafii window;
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.spnRok->setValue(2024);
    // Gathers the messages the window gives, so that their number and wording can be checked
    // without a person at the screen.
    RecordingPresenter messages;
    // Each kind of input is ended with Enter or by moving to the grid, since either can finish the
    // edit. 1800 is below the range and 10000 above it. 22000 begins with the permitted 2200, so a
    // box that cut off the last digit would accept it.
    struct Case {
        const char* typed;
        bool byEnter;  // else by leaving for the grid
        int shown;     // 0: refused
    };
    const Case cases[] = {
        {"10000", false, 0}, {"10000", true, 0}, {"1800", false, 0}, {"22000", true, 0}, {"2023", false, 2023}, {"2022", true, 2022},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.byEnter ? " Enter" : " leaving"));
        const int before = window.Year();
        messages.clear();
        window.spnRok->setFocus();
        // Selects the old year first, so that the typed digits replace it and are not added to it.
        QTest::keyClick(window.spnRok, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window.spnRok, QString::fromLatin1(c.typed));
        if (c.byEnter)
            QTest::keyClick(window.spnRok, Qt::Key_Return);
        else
            window.grdFigures->setFocus();
        if (c.shown == 0) {
            // Exactly one message: bringing the focus back to the box must not cause the same
            // refusal to be shown again.
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QStringLiteral("Pole „Rok”: liczba %1 jest poza zakresem tego pola. "
                                                           "Wpisz liczbę od 1900 do 2200.")
                                                .arg(QLatin1String(c.typed)));
            // The inner line edit is read because the box's value could not show a number outside
            // its range.
            EXPECT_EQ(window.spnRok->findChild<QLineEdit*>()->text(), QLatin1String(c.typed)) << "kept to be mended";
            EXPECT_TRUE(window.spnRok->hasFocus());
            // A refused year leaves the window's figures on the year they had before.
            EXPECT_EQ(window.Year(), before);
        } else {
            EXPECT_EQ(messages.count(), 0);
            EXPECT_EQ(window.Year(), c.shown);
            EXPECT_EQ(window.windowTitle(), QStringLiteral("Statystyka roczna parafii za rok %1").arg(c.shown));
        }
    }
}

TEST_F(StatisticsWindow, PrintHasTheTitleSectionsAndFigures)
{
    baptism(QDate(2024, 1, 5), QDate(2024, 3, 1));
    // The religions are given here by key; the line looked for at the end of the test expects this
    // couple to count as mixed.
    marriage(1, 4);
    std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtStatystykaRoczna")));
    ASSERT_TRUE(print);
    // The year is set before the list of years is filled, and the check below makes sure that
    // filling the list does not move the choice.
    print->SetYear(2024);
    print->FillYearList();
    ASSERT_EQ(print->SelectedYear(), 2024);
    const QString pdf = pdfFile("statystyka.pdf");
    ASSERT_EQ(print->ExportPdf(pdf), TbcPrint::TExportResult::Saved);
    const PdfText read = ReadPdf(pdf);
    // Fatal, because the text searches below would otherwise fail one after another for a file
    // that could not be read.
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    const QString all = read.all();
    EXPECT_TRUE(all.contains(QStringLiteral("STATYSTYKA PARAFII ZA ROK 2024")));
    for (const char* text : {"Chrzty", "Śluby", "Parafia na koniec roku", "Ofiary (suma, zł)", "0,00"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
    // Text taken from a PDF has no fixed spacing between columns, so any run of blanks is
    // accepted. The three numbers are the year, the year before and the change.
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("— mieszane\\s+1\\s+0\\s+\\+1"))));
}

TEST_F(StatisticsWindow, ChartsRenderWithTheirSeries)
{
    baptism(QDate(2023, 1, 5), QDate(2023, 3, 1));
    baptism(QDate(2024, 1, 5), QDate(2024, 3, 1));
    baptism(QDate(1950, 1, 5), QDate(1950, 3, 1), QStringLiteral("M"));
    // The rates chart is made from an empty list of days and must still have its two lines. The
    // pyramid is drawn for a fixed date, so the ages do not depend on the day the test runs.
    struct Case {
        QChart* chart;
        int series;
    } cases[] = {
        {MakeSacramentsChart(SacramentsByYear(connection())), 5},
        {MakeAgePyramidChart(AgePyramid(connection(), QDate(2025, 1, 1)), QDate(2025, 1, 1)), 1},
        {MakeRatesChart({}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart->title().toStdString());
        EXPECT_EQ(c.chart->series().size(), c.series);
        // The view takes ownership of the chart, so each chart is freed at the end of its round.
        QChartView view(c.chart);
        view.resize(640, 480);
        const QImage image = view.grab().toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(640, 480));
        // Something was drawn: not one colour all over.
        bool varied = false;
        // Looks at every seventh pixel in both directions and stops at the first that differs from
        // the top left corner, which is enough to tell a drawing from a blank area.
        for (int y = 0; y < image.height() && !varied; y += 7)
            for (int x = 0; x < image.width() && !varied; x += 7)
                varied = image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_TRUE(varied);
    }
    // The pyramid's two sets: the men to the left (negative), the women to the right.
    const std::vector<TAgeBand> bands = AgePyramid(connection(), QDate(2025, 1, 1));
    // The girls born in January 2023 and January 2024 are one year old and not yet one on 1
    // January 2025, so both fall in the first band.
    EXPECT_EQ(bands[0].women, 2);  // the two girls, 0–4
    EXPECT_EQ(bands.back().men, 0);
    // With five years to a band, 74 / 5 gives index 14, the ages from 70 to 74. Four days later he
    // would be 75 and in the next one.
    EXPECT_EQ(bands[14].men, 1);  // born 5 January 1950: still 74 on 1 January 2025
}

TEST_F(StatisticsWindow, ChartsTabDrawsTheChosenChartAndSavesIt)
{
    baptism(QDate(2024, 1, 5), QDate(2024, 3, 1));
    TStatystykaParafii window;
    window.resize(900, 600);
    window.show();
    // The charts are on a tab of their own, and the sacraments chart with its five lines is there
    // before anything has been chosen.
    window.tabs->setCurrentWidget(window.wykresy);
    ASSERT_TRUE(window.wykresy->View()->chart());
    EXPECT_EQ(window.wykresy->View()->chart()->series().size(), 5);
    window.wykresy->Choose(TWykresyStatystyki::AgePyramidChart);
    EXPECT_EQ(window.wykresy->View()->chart()->series().size(), 1);
    for (const char* name : {"wykres.png", "wykres.pdf"}) {
        const QString file = pdfFile(name);
        // The kind of file follows from the name's ending, which is why the loop saves the same
        // chart under two names.
        window.wykresy->SaveChart(file);
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray head = saved.read(8);
        // Tells the formats by their opening bytes. The hexadecimal escape ends at the P, which is
        // not a hexadecimal digit.
        EXPECT_TRUE(head.startsWith(QString::fromLatin1(name).endsWith(QLatin1String("pdf")) ? "%PDF" : "\x89PNG")) << name;
        // The saved file must not be readable by other users of the computer.
        EXPECT_FALSE(saved.permissions() & QFileDevice::ReadOther) << name;
    }
    // Printed: the print dialog's printer writes the chart.
    const QString printed = pdfFile("wykres-wydruk.pdf");
    ModalScript script;
    // The answer has to be prepared before the action is triggered, because the action does not
    // return until the dialog is closed. The printer is switched to a PDF file so that no device
    // is needed; a dialog of another type would make the cast throw.
    script.then([&](QDialog& dialog) {
        auto& print = dynamic_cast<QPrintDialog&>(dialog);
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(printed);
        return int(QDialog::Accepted);
    });
    window.wykresy->actDrukujWykres->trigger();
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_GT(QFileInfo(printed).size(), 1000);
    // The word belongs to the age pyramid chosen above, so finding it shows that the current chart
    // was printed and not the one the tab opened with.
    EXPECT_TRUE(ReadPdf(printed).all().contains(QStringLiteral("Kobiety")));
}

// ---------------------------------------------------------------------------------------
// The Sunday count.

TEST(SundayRates, RoundToTheNearestTenthWithTiesToTheEvenOne)
{
    // A rate is held in tenths of a percent, and only an exact half goes to the even neighbour:
    // 1/16 is 62.5 tenths and becomes 62, while 3/16 is 187.5 and becomes 188. Ordinary values go
    // to the nearest tenth, as 2/3 does with 66.7.
    struct Case {
        qint64 part, whole;
        const char* shown;
    } cases[] = {
        {1, 16, "6,2%"},     // 6.25: the tie goes down to the even 6.2
        {3, 16, "18,8%"},    // 18.75: up to the even 18.8
        {5, 16, "31,2%"},    // 31.25
        {7, 16, "43,8%"},    // 43.75
        {1, 8, "12,5%"},     // exact
        {2, 3, "66,7%"},     // 66.666…
        {1, 3, "33,3%"},
        {0, 40, "0,0%"},
        {450, 450, "100,0%"},
        {3, 0, "—"},  // nobody obliged: no rate
    };
    for (const Case& c : cases)
        EXPECT_EQ(RateText(RateTenths(c.part, c.whole)), QString::fromUtf8(c.shown)) << c.part << "/" << c.whole;
}

class SundayCount : public StatisticsWindow {
protected:
    // The Masses are emptied before the counting days and the churches they refer to. One main,
    // current church is then added, which the Mass dialog is expected to offer by itself.
    void SetUp() override
    {
        StatisticsWindow::SetUp();
        emptyTables({"msze_liczenia_wiernych", "liczenia_wiernych", "koscioly_parafii"});
        church = addRow(QStringLiteral("koscioly_parafii"), QStringLiteral("kp"),
                        {{QStringLiteral("kp_nazwa"), QStringLiteral("Kościół parafialny")},
                         {QStringLiteral("kp_f_glowny"), 1},
                         {QStringLiteral("kp_f_aktualny"), 1},
                         {QStringLiteral("kp_lp"), 1}});
    }
    // Selecting everything first makes the typed text replace the old content. QTest::keyClicks is
    // enough here because these tests type only ASCII.
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Key of the church added for the test, for the rows written straight to the database.
    int church = 0;
    RecordingPresenter presenter;
};

TEST_F(SundayCount, DayAndMassesAreTypedWithTheirChecksAndGiveTheRates)
{
    // Parishioners for the hint: two Catholic adults, a Catholic child of six, one of
    // another religion, one without a birth date.
    const int catholic = religion("rzymskokatolickie");
    // Only the first two count as obliged on 5 October 2025. The girl is too young, Adam is of
    // another religion, and Iza's age is unknown, so she is mentioned in the hint and not added to
    // it.
    addPerson(QStringLiteral("Nowak"), QStringLiteral("Jan"), {{QStringLiteral("o_wyz_id"), catholic}, {QStringLiteral("o_data_ur"), QDate(1970, 1, 1)}});
    addPerson(QStringLiteral("Nowak"), QStringLiteral("Ewa"), {{QStringLiteral("o_wyz_id"), catholic}, {QStringLiteral("o_data_ur"), QDate(1972, 1, 1)}});
    addPerson(QStringLiteral("Nowak"), QStringLiteral("Ola"), {{QStringLiteral("o_wyz_id"), catholic}, {QStringLiteral("o_data_ur"), QDate(2019, 10, 6)}});
    addPerson(QStringLiteral("Lis"), QStringLiteral("Adam"), {{QStringLiteral("o_wyz_id"), religion("prawosławne")}, {QStringLiteral("o_data_ur"), QDate(1980, 1, 1)}});
    addPerson(QStringLiteral("Lis"), QStringLiteral("Iza"), {{QStringLiteral("o_wyz_id"), catholic}});
    const TObligedHint hint = ObligedHint(connection(), QDate(2025, 10, 5));
    EXPECT_EQ(hint.obliged, 2);
    EXPECT_EQ(hint.withoutBirthDate, 1);
    EXPECT_TRUE(hint.text().contains(QStringLiteral("bez daty urodzenia: 1")));

    TLiczenieWiernych window;
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    ModalScript script;
    const auto shot = [](QWidget& w, const char* name) { SaveScreenshot(w, QString::fromLatin1(name)); };
    // A Monday is refused and stays typed; the Sunday with the hint put in is saved.
    script.then([&](QDialog& dialog) {
        // The steps run while the dialog is open inside the window's action, so the script is
        // queued before that action is triggered.
        ModalScript::show(dialog);
        auto& day = dynamic_cast<TLiczenieWiernychDzien&>(dialog);
        auto* date = day.Field<DbDateEdit>("edtDzien");
        typeInto(date, QStringLiteral("2025-10-06"));
        day.btnZapisz->click();
        EXPECT_TRUE(day.isVisible()) << "a refused day stays in the dialog";
        EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("nie jest niedzielą")));
        // The refused date is shown in the display format although it was typed as year, month and
        // day; it is kept so the user can correct it.
        EXPECT_EQ(date->text(), QStringLiteral("06.10.2025"));
        typeInto(date, QStringLiteral("2025-10-05"));
        // The hint depends on the date, and the new date takes effect only when its field loses
        // the focus. Without this step the label would not yet speak of the Sunday.
        day.btnPodpowiedz->setFocus();  // the date's edit ends
        EXPECT_TRUE(day.lblPodpowiedz->text().contains(QStringLiteral("Podpowiedź: 2")));
        day.btnPodpowiedz->click();
        shot(day, "TLiczenieWiernychDzien");
        day.btnZapisz->click();
        return dialog.result();
    });
    window.actDodaj->trigger();
    EXPECT_EQ(script.unexpected(), 0);
    // The 2 was never typed: it is the hint, put in by its button and saved with the day.
    EXPECT_EQ(value(QStringLiteral("SELECT lw_zobowiazani FROM liczenia_wiernych WHERE lw_dt = '2025-10-05'")).toInt(), 2);

    // A Mass with more receiving Communion than present is refused; corrected, it is saved.
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& mass = dynamic_cast<TLiczenieWiernychMsza&>(dialog);
        // The only church is already chosen, so the script does not have to pick one.
        EXPECT_EQ(mass.Field<DbLookupCombo>("cbxKosciol")->currentText(), QStringLiteral("Kościół parafialny"));
        // An hour that is not one is refused and stays typed.
        auto* hour = mass.Field<DbLineEdit>("edtGodzina");
        typeInto(hour, QStringLiteral("7.30"));
        mass.btnZapisz->click();
        EXPECT_TRUE(mass.isVisible());
        EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("„7.30” nie jest godziną")));
        EXPECT_EQ(hour->text(), QStringLiteral("7.30"));
        typeInto(hour, QStringLiteral("7:30"));
        // One man present and two receiving Communion breaks the rule; lowering the second number
        // to 1 makes both equal, which is allowed.
        typeInto(mass.Field<DbLineEdit>("edtObecniM"), QStringLiteral("1"));
        typeInto(mass.Field<DbLineEdit>("edtObecniK"), QStringLiteral("0"));
        typeInto(mass.Field<DbLineEdit>("edtKomunieM"), QStringLiteral("2"));
        mass.btnZapisz->click();
        EXPECT_TRUE(mass.isVisible());
        EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("„Komunie mężczyzn” nie może przewyższać")));
        typeInto(mass.Field<DbLineEdit>("edtKomunieM"), QStringLiteral("1"));
        shot(mass, "TLiczenieWiernychMsza");
        mass.btnZapisz->click();
        return dialog.result();
    });
    window.actDodajMsze->trigger();
    EXPECT_EQ(script.unexpected(), 0);
    // The values are read by position, in the order of the columns in the statement.
    const QVariantList saved = row(QStringLiteral("SELECT mlw_godzina, mlw_obecni_m, mlw_komunie_m FROM msze_liczenia_wiernych"));
    EXPECT_EQ(saved.value(0).toTime(), QTime(7, 30));
    EXPECT_EQ(saved.value(2).toInt(), 1);

    // 1 present, 1 receiving, 2 obliged: both rates 50%.
    Dataset* days = window.DataSet();
    // The two rates are columns of the data set itself, so the grid and the label below it can
    // show the same values.
    EXPECT_EQ(days->text(QStringLiteral("CLC_DOMINICANTES")), QStringLiteral("50,0%"));
    EXPECT_EQ(days->text(QStringLiteral("CLC_COMMUNICANTES")), QStringLiteral("50,0%"));
    EXPECT_TRUE(window.lblRazem->text().contains(QStringLiteral("dominicantes 50,0%")));
    shot(window, "TLiczenieWiernych");
    EXPECT_EQ(CountingDays(connection()).size(), 1u);

    // The print of the day.
    std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtLiczenieWiernych")));
    // The print is told which day to show by its key, taken from the row the window stands on.
    print->SetKey(days->value(QStringLiteral("LW_ID")));
    const QString pdf = pdfFile("liczenie.pdf");
    ASSERT_EQ(print->ExportPdf(pdf), TbcPrint::TExportResult::Saved);
    KeepPrintedFile(pdf);
    const QString text = ReadPdf(pdf).all();
    for (const char* expected : {"LICZENIE WIERNYCH", "05.10.2025", "Kościół parafialny", "07:30", "Dominicantes", "50,0%"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    // The day deleted takes its Masses with it.
    presenter.answer(true);
    // The answer is prepared beforehand because deleting asks the user first. The Masses are
    // counted as well, to make sure none is left without its day.
    window.actAUUsun->trigger();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM msze_liczenia_wiernych")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM liczenia_wiernych")).toInt(), 0);
}

TEST_F(SundayCount, ASecondCountOfTheSameSundayIsRefusedAndStaysInEdit)
{
    // Works on the data module directly, without a window, so the refusal is seen to come from
    // this level and not from a dialog's checks.
    TdmfLiczenieWiernych module;
    Dataset& days = *module.qryLW;
    days.open();
    // Both rounds enter the same Sunday: the first is saved, the second must be refused, hence the
    // comparison with attempt == 0.
    for (int attempt = 0; attempt < 2; ++attempt) {
        days.append();
        EXPECT_EQ(days.value(QStringLiteral("LW_DT")).toDate().dayOfWeek(), Qt::Sunday) << "a new day is a Sunday";
        days.setValue(QStringLiteral("LW_DT"), QDate(2025, 10, 5));
        days.setValue(QStringLiteral("LW_ZOBOWIAZANI"), 900);
        EXPECT_EQ(days.post(), attempt == 0);
    }
    // The refused row stays open so the user's input is not lost; cancel then drops it, which
    // leaves one row in the table.
    EXPECT_TRUE(days.isEditing());
    EXPECT_EQ(presenter.last().text, QStringLiteral("Ten dzień liczenia wiernych jest już zapisany."));
    days.cancel();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM liczenia_wiernych")).toInt(), 1);
}

TEST_F(SundayCount, TheDatabaseRefusesAWeekdayAndMoreCommunionsThanPresent)
{
    // The statement goes past the forms and their checks, so only the database itself can refuse
    // this Monday.
    EXPECT_THROW(connection().execute(QStringLiteral("INSERT INTO liczenia_wiernych (lw_id, lw_dt) VALUES (1, '2025-10-06')")),
                 std::exception);
    connection().execute(QStringLiteral("INSERT INTO liczenia_wiernych (lw_id, lw_dt, lw_zobowiazani) VALUES (1, '2025-10-05', 800)"));
    // 11 men receive Communion but only 10 are present. With the women there are 20 present, so
    // the refusal shows that each sex is compared separately.
    EXPECT_THROW(connection().execute(QStringLiteral(
                     "INSERT INTO msze_liczenia_wiernych (mlw_id, mlw_lw_id, mlw_kp_id, mlw_godzina, mlw_obecni_m, mlw_obecni_k, "
                     "mlw_komunie_m, mlw_komunie_k) VALUES (1, 1, :kp, '09:00', 10, 10, 11, 0)"),
                                     {{QStringLiteral("kp"), church}}),
                 std::exception);
    // The key 1 can be used again because the refused insert left no row behind.
    connection().execute(QStringLiteral("INSERT INTO msze_liczenia_wiernych (mlw_id, mlw_lw_id, mlw_kp_id, mlw_godzina, mlw_obecni_m, "
                                        "mlw_obecni_k, mlw_komunie_m, mlw_komunie_k) VALUES (1, 1, :kp, '09:00', 150, 250, 50, 90)"),
                         {{QStringLiteral("kp"), church}});
    const std::vector<TCountingDay> days = CountingDays(connection());
    ASSERT_EQ(days.size(), 1u);
    // 150 + 250 makes 400 present. Of 800 obliged that is 50.0%, and the 50 + 90 = 140 Communions
    // are 17.5%: both rates are taken from the obliged, not from those present.
    EXPECT_EQ(days[0].present(), 400);
    EXPECT_EQ(RateText(days[0].dominicantes()), QStringLiteral("50,0%"));
    EXPECT_EQ(RateText(days[0].communicantes()), QStringLiteral("17,5%"));
    // The rates chart has its two lines with one point each.
    std::unique_ptr<QChart> chart(MakeRatesChart(days));
    // No view takes this chart over, so the unique_ptr above frees it.
    ASSERT_EQ(chart->series().size(), 2);
    EXPECT_EQ(static_cast<QLineSeries*>(chart->series()[0])->count(), 1);
}

TEST(StatisticsYear, DefaultIsTheLastCompleteYear)
{
    // The year before the given date's year is taken on any day. On 31 December 2026 that is still
    // 2025, as 2026 is not yet over.
    EXPECT_EQ(DefaultStatisticsYear(QDate(2027, 1, 2)), 2026);
    EXPECT_EQ(DefaultStatisticsYear(QDate(2026, 12, 31)), 2025);
}

}  // namespace

}  // namespace olvex::test
