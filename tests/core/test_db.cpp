// The database layer on a real embedded database made from the project's schema.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QTime>
#include <chrono>
#include <clocale>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/db/clientenv.h"
#include "core/db/connection.h"
#include "core/schemaversion.h"
#include "core/text/passwordhash.h"
#include "core/db/dberror.h"
#include "core/schemaversion.h"
#include "core/db/sqlparams.h"
#include "core/db/sqlscript.h"
#include "core/db/statement.h"
#include "core/db/win1250.h"
#include "core/records/records.h"
#include "core/schemaversion.h"
#include "core/text/decimal.h"
#include "core/text/hashstring.h"
#include "dbcreate.h"
#include "support/heldtransaction.h"
#include "support/programs.h"
#include "support/tempdatabase.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to stand in the
// global namespace beside QString. Moved into the anonymous namespace below, it would no longer be
// found and failures would stop showing strings as quoted text.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Shows the type as well as the text, because two variants can print alike and still differ: an
// int 42 prints as int(42), the same number from a BIGINT column as qlonglong(42). Text is cut at
// 60 characters and marked with dots, so that a failing memo of 100,000 characters does not flood
// the log.
void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isNull() ? "null " : "") << v.typeName() << "(" << v.toString().left(60).toStdString()
        << (v.toString().size() > 60 ? "..." : "") << ")";
}

namespace {

// The programs run under the user's locale (QCoreApplication sets it); the client converts
// file names between UTF-8 and the locale's code set, so this test program does the same.
const bool kLocaleSet = [] { return std::setlocale(LC_ALL, "") != nullptr; }();

using namespace olvex;
using namespace std::chrono_literals;
using db::DbError;

// ISC codes as the server reports them.
constexpr long kUniqueKeyViolation = 335544665;  // isc_unique_key_violation
constexpr long kForeignKey = 335544466;          // isc_foreign_key

// An exact number as the layer hands out NUMERIC values: dec("1234.50").
QVariant dec(const char* plain)
{
    // The parsed result is dereferenced unchecked, so pass only literals that are valid plain
    // decimal numbers with a point, as the tables below do.
    return QVariant::fromValue(*Decimal::fromPlainText(QLatin1String(plain)));
}

// This has 47 characters, so it fits VARCHAR(60), but 73 bytes in UTF-8: the 18 Polish letters
// take two bytes each, the dash, the quotes and the euro sign three. A layer that measured the
// column in UTF-8 bytes would therefore fail on it.
const QString kPolish = QStringLiteral("Zażółć gęślą jaźń – ZAŻÓŁĆ GĘŚLĄ JAŹŃ „cytat” €");
const QString kEmptyHash = QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");  // SHA-1 of nothing

// Fingerprint for showing that a file was left as it was: take it before and after a program run
// and compare. The whole file is read into memory, which is fine for the small databases made
// here.
QString sha1OfFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives a null string, which differs from any real digest.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // toHex() writes lower-case digits, so this result is meant for comparison with another result
    // of this function and not with kEmptyHash, which is in upper case.
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
}

// The tests of this suite share one database and one connection, so what one test commits the next
// one sees. Rows in t_types are kept apart by nextId(). In the program's own tables the tests use
// fixed rows: upr_fun 3, 10 and 50 and app_users 1. A new test should leave those alone, or the
// expectations on their contents start to depend on the order of the tests.
class DbLayer : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, which saves creating a
    // database for each test. Apart from the key, the columns of t_types accept NULL, so a test
    // can fill the one column it is about and leave the rest out.
    static void SetUpTestSuite()
    {
        database = std::make_unique<test::TempDatabase>();
        database->connection().execute(QStringLiteral(
            "CREATE TABLE t_types ("
            "  id INTEGER NOT NULL PRIMARY KEY,"
            "  v_varchar VARCHAR(60), v_char CHAR(8), v_smallint SMALLINT, v_integer INTEGER,"
            "  v_bigint BIGINT, v_numeric NUMERIC(18,2), v_double DOUBLE PRECISION,"
            "  v_date DATE, v_time TIME, v_timestamp TIMESTAMP, v_memo BLOB SUB_TYPE TEXT)"));
    }
    // Destroys the database when the suite ends, instead of leaving it to the destruction of
    // static objects at program exit, where the order relative to libraries is hard to control.
    static void TearDownTestSuite() { database.reset(); }

    // Valid only between SetUpTestSuite and TearDownTestSuite; outside them the pointer is null.
    static db::Connection& conn() { return database->connection(); }
    // Counts up before returning, so the first id is 1 and no id is handed out twice in a run.
    // Successive calls give consecutive numbers, which PreparedStatementRunsAgainWithNewValues
    // relies on.
    static int nextId() { return ++lastId; }

    static std::unique_ptr<test::TempDatabase> database;
    static int lastId;
};

std::unique_ptr<test::TempDatabase> DbLayer::database;
int DbLayer::lastId = 0;

// --- values through parameters and back -------------------------------------------------------

TEST_F(DbLayer, ValuesSurviveTheRoundTripThroughParameters)
{
    QString longMemo;
    // Each round adds 48 characters, 47 of text and a line feed, so the loop stops after 2084
    // rounds at 100,032 characters. As the length is no round power of two, the segment borders
    // fall at varying places within the text.
    while (longMemo.size() < 100'000)  // well past 64 KiB, in several blob segments
        longMemo += kPolish + QStringLiteral("\n");

    // "in" is what the caller binds and "out" what the select must return. The type of "out"
    // counts too: true written to a SMALLINT has to come back as the int 1, and a date written to
    // a TIMESTAMP as a QDateTime at midnight.
    struct Case {
        const char* column;
        QVariant in;
        QVariant out;
    };
    // The rows sit at the edges of each type. 90071992547409.93, for instance, is 9007199254740993
    // hundredths, which is 2^53 + 1, the first whole number a double cannot hold; it survives only
    // if the value stays an exact number on the way in and on the way out.
    const Case cases[] = {
        {"v_varchar", kPolish, kPolish},
        {"v_varchar", QString(""), QString("")},  // empty text is not NULL
        {"v_varchar", QStringLiteral("O'Brien: :x -- /* */ ?"), QStringLiteral("O'Brien: :x -- /* */ ?")},
        {"v_char", QStringLiteral("Łódź"), QStringLiteral("Łódź    ")},  // CHAR comes back padded
        {"v_smallint", -32768, -32768},
        {"v_smallint", true, 1},
        {"v_integer", 2147483647, 2147483647},
        {"v_integer", QStringLiteral("42"), 42},  // the server converts text
        {"v_bigint", Q_INT64_C(9223372036854775807), qlonglong(Q_INT64_C(9223372036854775807))},
        {"v_bigint", Q_INT64_C(-9223372036854775807), qlonglong(Q_INT64_C(-9223372036854775807))},
        // NUMERIC comes back as the exact Decimal, to the last grosz of its 18 digits.
        {"v_numeric", 0.29, dec("0.29")},  // 0.29 * 100 is 28.999... as a double
        {"v_numeric", -1.15, dec("-1.15")},
        {"v_numeric", 9999999999999.99, dec("9999999999999.99")},
        {"v_numeric", QStringLiteral("1234.5"), dec("1234.50")},
        {"v_numeric", dec("90071992547409.93"), dec("90071992547409.93")},  // a double makes it …409.94
        {"v_numeric", dec("9999999999999999.99"), dec("9999999999999999.99")},
        {"v_numeric", dec("-9999999999999999.99"), dec("-9999999999999999.99")},
        {"v_numeric", dec("0.01"), dec("0.01")},
        {"v_numeric", dec("-5"), dec("-5.00")},
        {"v_numeric", dec("12.3"), dec("12.30")},
        {"v_double", 3.141592653589793, 3.141592653589793},
        {"v_double", -1e-300, -1e-300},
        {"v_date", QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {"v_date", QDate(1858, 11, 17), QDate(1858, 11, 17)},  // day 0 of the server's calendar
        {"v_date", QDate(1795, 1, 6), QDate(1795, 1, 6)},      // registers reach back centuries
        {"v_date", QDate(1, 1, 1), QDate(1, 1, 1)},
        {"v_date", QDate(9999, 12, 31), QDate(9999, 12, 31)},
        {"v_time", QTime(23, 59, 59, 999), QTime(23, 59, 59, 999)},
        {"v_time", QTime(0, 0), QTime(0, 0)},
        {"v_timestamp", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 123)),
         QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 123))},
        {"v_timestamp", QDate(2024, 5, 1), QDateTime(QDate(2024, 5, 1), QTime(0, 0))},
        {"v_memo", kPolish, kPolish},
        {"v_memo", longMemo, longMemo},
        {"v_memo", QString(""), QString("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.in.toString().left(40).toStdString());
        const int id = nextId();
        const QString column = QLatin1String(c.column);
        // The exception is caught inside the loop so that one refused value is reported under its
        // own trace and the remaining cases still run.
        try {
            conn().execute(QStringLiteral("INSERT INTO t_types (id, %1) VALUES (:id, :value)").arg(column),
                           {{"id", id}, {"value", c.in}});
            // Read back by a separate select on the row's own id, so the comparison is with what
            // the server stored and not with anything the insert kept.
            const QVariant got =
                conn().selectValue(QStringLiteral("SELECT %1 FROM t_types WHERE id = :id").arg(column), {{"id", id}});
            // Checked apart from the value because QVariant's comparison converts between numeric
            // types: an int 1 equals a qlonglong 1, so the next line alone would accept the wrong
            // type.
            EXPECT_EQ(got.typeId(), c.out.typeId()) << got.typeName();
            EXPECT_EQ(got, c.out);
            // A null QString equals an empty one, so the comparison above cannot tell NULL from
            // empty text; this line does.
            EXPECT_FALSE(got.isNull());
        } catch (const DbError& e) {
            ADD_FAILURE() << e.sqlCode() << " " << e.message().toStdString();
        }
    }
}

// Text the code page cannot hold is refused with a message naming the character; nothing
// is stored in its place. Everything code page 1250 has goes in and comes back unchanged.
TEST_F(DbLayer, TextOutsideTheCodePageIsRefusedNeverStoredAsQuestionMarks)
{
    // The expected fragments hold the character itself and its code point. For the emoji that is
    // one code point, U+1F600, although QString stores it as two surrogate halves, so the message
    // has to join the pair.
    struct Case {
        const char* name;
        QString text;
        const char* refused;  // the character the message names; nullptr: the text is kept
    };
    const Case cases[] = {
        {"Polish letters", QStringLiteral("Zażółć gęślą jaźń ZAŻÓŁĆ"), nullptr},
        {"quotes, dash, euro, section", QStringLiteral("„cytat” – 100 € § 5"), nullptr},
        {"a real question mark", QStringLiteral("Kto?"), nullptr},
        {"Cyrillic", QStringLiteral("Иван"), "„И” (U+0418)"},
        {"Chinese", QStringLiteral("Jan 王"), "„王” (U+738B)"},
        {"emoji", QStringLiteral("Ala 😀 ma kota"), "„😀” (U+1F600)"},
        {"smiley of the basic plane", QStringLiteral("☺"), "„☺” (U+263A)"},
    };
    // The same texts go into a plain text column and into a text blob, because a value and a
    // blob's contents are sent to the server in different ways and both have to check the
    // characters.
    for (const char* column : {"v_varchar", "v_memo"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(column) + ": " + c.name);
            const int id = nextId();
            try {
                conn().execute(QStringLiteral("INSERT INTO t_types (id, %1) VALUES (:id, :value)").arg(QLatin1String(column)),
                               {{"id", id}, {"value", c.text}});
                // Reached when the insert succeeded. A non-null "refused" then means that
                // unsuitable text got through, and the select below shows what was stored.
                EXPECT_FALSE(c.refused) << "stored";
            } catch (const DbError& e) {
                // A null "refused" here means the layer turned down text that code page 1250 does
                // hold. ASSERT leaves the whole test, so the remaining cases are not run after
                // that.
                ASSERT_TRUE(c.refused) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refused))) << e.message().toStdString();
                // The user reads this message, so besides the character it has to name the code
                // page, in Polish.
                EXPECT_TRUE(e.message().contains(QStringLiteral("stronie kodowej 1250"))) << e.message().toStdString();
            }
            // Run after success and failure alike. After a refused insert there is no row with
            // this id, and selectValue gives a null variant for an empty result, which is what the
            // check below expects.
            const QVariant stored = conn().selectValue(
                QStringLiteral("SELECT %1 FROM t_types WHERE id = :id").arg(QLatin1String(column)), {{"id", id}});
            if (c.refused)
                EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
            else
                EXPECT_EQ(stored, c.text);
        }
    }
    // No text anywhere in the table was made of stand-ins.
    EXPECT_EQ(conn().selectValue(QStringLiteral("SELECT COUNT(*) FROM t_types WHERE v_varchar LIKE '%??%'")),
              qlonglong(0));
}

// A value the server would cut, round past its column or that is no number at all is refused
// before it is sent, naming the parameter; what fits exactly goes through.
TEST_F(DbLayer, ValuesTheColumnCannotHoldAreRefusedBeforeSending)
{
    using Reason = db::ValueRefused::Reason;
    // An empty "refused" means the value must be stored. Otherwise it is the reason the layer has
    // to give, so a value turned down on the wrong ground fails the test as well.
    struct Case {
        const char* column;
        QVariant value;
        std::optional<Reason> refused;
    };
    // Most limits come as a pair, the last value that fits and the first that does not.
    // NUMERIC(18,2) leaves 16 digits before the comma, so 9999999999999999.99 passes and
    // 10000000000000000, with 17, is out of range. Sixty letters ą fit VARCHAR(60), so length is
    // counted in characters. A double may be rounded to the column, as 2147483647.4 is, but a
    // Decimal may not: 12.5 is refused for an INTEGER, while 12.0 and 0.010 lose nothing but zeros
    // and pass.
    const Case cases[] = {
        {"v_varchar", QString(61, u'ą'), Reason::TooLong},
        {"v_varchar", QString(60, u'ą'), std::nullopt},
        {"v_varchar", QString(60, u'ą') + QStringLiteral("   "), std::nullopt},  // trailing blanks the server drops
        {"v_char", QStringLiteral("123456789"), Reason::TooLong},
        {"v_smallint", 32768, Reason::OutOfRange},
        {"v_smallint", -32769, Reason::OutOfRange},
        {"v_smallint", -32768, std::nullopt},
        {"v_integer", Q_INT64_C(2147483648), Reason::OutOfRange},
        {"v_integer", 2147483647.4, std::nullopt},  // rounds to the largest integer
        {"v_bigint", Q_UINT64_C(9223372036854775808), Reason::OutOfRange},
        {"v_numeric", 1e17, Reason::OutOfRange},  // NUMERIC(18,2): 16 digits before the comma
        {"v_numeric", 92233720368547.0, std::nullopt},
        {"v_numeric", dec("10000000000000000"), Reason::OutOfRange},
        {"v_numeric", dec("-10000000000000000"), Reason::OutOfRange},
        {"v_numeric", dec("9999999999999999.99"), std::nullopt},
        {"v_numeric", dec("0.001"), Reason::TooManyDecimals},  // never rounded by the server
        {"v_numeric", dec("0.010"), std::nullopt},
        {"v_integer", dec("12.5"), Reason::TooManyDecimals},
        {"v_integer", dec("12.0"), std::nullopt},
        {"v_double", std::numeric_limits<double>::infinity(), Reason::NotFinite},
        {"v_double", std::numeric_limits<double>::quiet_NaN(), Reason::NotFinite},
        {"v_double", 1e300, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.value.toString().left(40).toStdString());
        const int id = nextId();
        try {
            conn().execute(QStringLiteral("INSERT INTO t_types (id, %1) VALUES (:id, :value)").arg(QLatin1String(c.column)),
                           {{"id", id}, {"value", c.value}});
            EXPECT_FALSE(c.refused) << "sent";
        } catch (const db::ValueRefused& e) {
            // Has to be an ASSERT, because the next line dereferences the optional, which is
            // undefined when it is empty.
            ASSERT_TRUE(c.refused) << e.message().toStdString();
            EXPECT_EQ(e.reason(), *c.refused) << e.message().toStdString();
            // The statement says :value, but parameter names are kept in upper case, so that is
            // how the refusal names it.
            EXPECT_EQ(e.parameter(), QStringLiteral("VALUE"));
            EXPECT_TRUE(e.message().contains(QStringLiteral("„VALUE”"))) << e.message().toStdString();
        } catch (const DbError& e) {
            // Fails the test even for a value that should be refused: the refusal has to come from
            // the layer as ValueRefused, not from the server as a plain DbError.
            ADD_FAILURE() << "the server's own error: " << e.message().toStdString();
        }
        // Counts rows instead of reading the value, so an insert that went through in spite of a
        // refusal shows up as 1 instead of 0. COUNT(*) is a BIGINT, hence the qlonglong.
        EXPECT_EQ(conn().selectValue(QStringLiteral("SELECT COUNT(*) FROM t_types WHERE id = :id"), {{"id", id}}),
                  qlonglong(c.refused ? 0 : 1));
    }
}

TEST_F(DbLayer, NullGoesInAndComesBackInEveryColumn)
{
    const int id = nextId();
    // This list drives the insert, the parameters and the select. A column added to t_types is
    // covered once its name is added here.
    const QStringList columns = {"v_varchar", "v_char",   "v_smallint", "v_integer", "v_bigint",    "v_numeric",
                                 "v_double",  "v_date",   "v_time",     "v_memo",    "v_timestamp"};
    QStringList params;
    QVariantMap values{{"id", id}};
    // Each column's parameter bears the column's own name, so v_date becomes :v_date in the
    // statement and "v_date" in the map. An invalid QVariant carries no type, so the layer has to
    // bind NULL whatever the type of the column.
    for (const QString& c : columns) {
        params << QLatin1Char(':') + c;
        values[c] = QVariant();
    }
    conn().execute(QStringLiteral("INSERT INTO t_types (id, %1) VALUES (:id, %2)")
                       .arg(columns.join(QLatin1String(", ")), params.join(QLatin1String(", "))),
                   values);
    // The select list is joined from the same list as the insert, so value i of the row belongs to
    // columns[i] in the check below.
    const auto rows = conn().selectRows(
        QStringLiteral("SELECT %1 FROM t_types WHERE id = :id").arg(columns.join(QLatin1String(", "))), {{"id", id}});
    // Stops here if the row is missing, since the loop below indexes rows[0].
    ASSERT_EQ(rows.size(), 1);
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_TRUE(rows[0][i].isNull()) << columns[i].toStdString() << " gave " << rows[0][i].toString().toStdString();
}

TEST_F(DbLayer, ParameterUsedTwiceTakesOneValue)
{
    const int id = nextId();
    // The names differ only in case, :n and :N, :text and :Text, so this also checks that the case
    // of a parameter does not matter.
    db::Statement insert(conn(), QStringLiteral("INSERT INTO t_types (id, v_integer, v_bigint, v_varchar) "
                                                "VALUES (:id, :n, :N, :text || ' / ' || :Text)"));
    // There is one entry for each placeholder, in the order of the text and in upper case, with
    // repeats kept. The three values set next therefore have to fill five places.
    EXPECT_EQ(insert.paramNames(), QStringList({"ID", "N", "N", "TEXT", "TEXT"}));
    insert.setParams({{"id", id}, {"n", 7}, {"text", QStringLiteral("Łąka")}});
    // execute() returns the number of rows changed.
    EXPECT_EQ(insert.execute(), 1);
    // :id - :id + 7 comes to 7 only if both places get the same value. If one of them were left
    // NULL, the whole expression would be NULL and no row would be found.
    const auto rows = conn().selectRows(
        QStringLiteral("SELECT v_integer, v_bigint, v_varchar FROM t_types WHERE id = :id AND v_integer = :id - :id + 7"),
        {{"id", id}});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], QVariantList({7, qlonglong(7), QStringLiteral("Łąka / Łąka")}));
}

TEST_F(DbLayer, PreparedStatementRunsAgainWithNewValues)
{
    // The statement object is kept across three executions, so a value or a result state left over
    // from one run would show up in the next.
    db::Statement insert(conn(), QStringLiteral("INSERT INTO t_types (id, v_varchar) VALUES (:id, :v)"));
    // The declarators are evaluated from left to right, so second is first + 1, and the id taken
    // below for the third row is first + 2. The select by range depends on these three being
    // consecutive.
    const int first = nextId(), second = nextId();
    insert.setParams({{"id", first}, {"v", QStringLiteral("pierwszy")}});
    insert.execute();
    insert.setParams({{"id", second}, {"v", QStringLiteral("drugi")}});
    insert.execute();
    insert.clearParams();  // a value left unset travels as NULL
    // Only the id is set this time, so the third row must not carry over "drugi" from the run
    // before.
    insert.setParam("id", nextId());
    insert.execute();
    const auto rows = conn().selectRows(
        QStringLiteral("SELECT v_varchar FROM t_types WHERE id >= :first AND id <= :first + 2 ORDER BY id"),
        {{"first", first}});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][0], QStringLiteral("pierwszy"));
    EXPECT_EQ(rows[1][0], QStringLiteral("drugi"));
    EXPECT_TRUE(rows[2][0].isNull());
}

TEST_F(DbLayer, ColonsInLiteralsCommentsAndQuotedNamesAreNotParameters)
{
    // Colons stand in a literal, a time, a quoted name, a block comment and a line comment; of
    // them only :p is a parameter. The CAST gives that parameter a type and length, which the
    // server cannot derive from a column here.
    db::Statement select(conn(), QStringLiteral("SELECT ':nie' || ' 12:30' || CAST(:p AS VARCHAR(10)) AS \"a:b\" "
                                                "/* :komentarz */ FROM rdb$database -- :koniec"));
    EXPECT_EQ(select.paramNames(), QStringList({"P"}));
    ASSERT_EQ(select.columns().size(), 1u);
    EXPECT_EQ(select.columns()[0].name, QStringLiteral("a:b"));
    select.setParam("p", QStringLiteral("X"));
    QVariant got;
    // The value is taken out of the row buffer inside the callback, since the pointer is handed
    // over only for the length of that call.
    select.fetch([&](const unsigned char* row) { got = select.value(row, 0); });
    EXPECT_EQ(got, QStringLiteral(":nie 12:30X"));
}

// --- the named-parameter rewriting and the script splitter on their own ----------------------

TEST(SqlText, NamedParametersBecomePositional)
{
    // "names" lists the parameters in the order of the question marks in "sql", in upper case and
    // with repeats, so the n-th name belongs to the n-th question mark.
    struct Case {
        const char* in;
        const char* sql;
        QStringList names;
    };
    // The rows mark where a name begins and ends. The doubled quote in 'it''s :no' does not close
    // the literal, so :no stays text, and an unclosed literal runs to the end of the statement. :1
    // begins with a digit and ": c" has a blank after the colon, so neither is a name. The dollar
    // sign belongs to a name, so :b$ becomes B$.
    const Case cases[] = {
        {"SELECT * FROM t WHERE a = :a AND b = :B_2", "SELECT * FROM t WHERE a = ? AND b = ?", {"A", "B_2"}},
        {"UPDATE t SET x = :x WHERE x = :OLD_x", "UPDATE t SET x = ? WHERE x = ?", {"X", "OLD_X"}},
        {"VALUES (:v, :V)", "VALUES (?, ?)", {"V", "V"}},
        {"WHERE d = '12:30:00' AND s = 'it''s :no' AND t = :t", "WHERE d = '12:30:00' AND s = 'it''s :no' AND t = ?", {"T"}},
        {"SELECT \"col:x\" FROM t WHERE y = :y", "SELECT \"col:x\" FROM t WHERE y = ?", {"Y"}},
        {"-- :a line comment\nWHERE z = :z", "-- :a line comment\nWHERE z = ?", {"Z"}},
        {"/* :block\n :comment */ :z", "/* :block\n :comment */ ?", {"Z"}},
        {"WHERE a = :1 OR b = : c", "WHERE a = :1 OR b = : c", {}},  // not names
        {"SELECT 'unterminated :p", "SELECT 'unterminated :p", {}},
        {"WHERE a=:a1,b=:b$", "WHERE a=?,b=?", {"A1", "B$"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const db::PositionalSql out = db::toPositional(QString::fromUtf8(c.in));
        EXPECT_EQ(out.sql, QString::fromUtf8(c.sql));
        EXPECT_EQ(out.names, c.names);
    }
}

TEST(Win1250Text, FirstCharacterTheCodePageCannotHold)
{
    // "at" is an index in QString's 16-bit units, and -1 means that the whole text fits. In "Kowal
    // Ж" five letters and a blank come first, so the Cyrillic letter is at 6.
    struct Case {
        const char* name;
        QString text;
        qsizetype at;
        QString character;
    };
    const Case cases[] = {
        {"Polish letters and typography fit", QStringLiteral("Zażółć gęślą jaźń – „cytat” € §"), -1, {}},
        {"empty", QString(), -1, {}},
        {"Cyrillic", QStringLiteral("Kowal Ж"), 6, QStringLiteral("Ж")},
        {"Chinese", QStringLiteral("中文"), 0, QStringLiteral("中")},
        {"a smiley", QStringLiteral("ok ☺ ok"), 3, QStringLiteral("☺")},
        {"an emoji is both halves of its pair", QStringLiteral("a😀b"), 1, QStringLiteral("😀")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three functions have to agree on the same text: no index, no character and
        // canEncode() true go together, also for empty text.
        EXPECT_EQ(olvex::db::Win1250::firstUnencodable(c.text), c.at);
        EXPECT_EQ(olvex::db::Win1250::firstUnencodableCharacter(c.text), c.character);
        EXPECT_EQ(olvex::db::Win1250::canEncode(c.text), c.at < 0);
    }
}

TEST(SqlText, ScriptSplitsAtTheTerminator)
{
    struct Case {
        const char* name;
        const char* script;
        QStringList statements;
    };
    // SET TERM is an instruction to the splitter and not SQL, so it appears in no result. Under
    // "SET TERM ^ ;" the semicolons inside the procedure are plain text and only ^ ends it; "SET
    // TERM ; ^" is itself ended by the ^ still in force. Comments outside the procedures are
    // dropped, which leaves two blanks in "SELECT 1  FROM d", and pieces that end up empty, as
    // from ";;", give no statement.
    const Case cases[] = {
        {"plain", "CREATE TABLE a (x INTEGER);\n\nINSERT INTO a VALUES (1) ;", {"CREATE TABLE a (x INTEGER)", "INSERT INTO a VALUES (1)"}},
        {"last one without terminator", "SELECT 1 FROM rdb$database", {"SELECT 1 FROM rdb$database"}},
        {"terminator in a literal", "INSERT INTO a VALUES ('x;y', 'it''s;');", {"INSERT INTO a VALUES ('x;y', 'it''s;')"}},
        {"terminator in comments", "-- first; second\nSELECT 1 /* ; */ FROM d;", {"SELECT 1  FROM d"}},
        {"terminator in a quoted name", "SELECT 1 AS \"a;b\" FROM d;", {"SELECT 1 AS \"a;b\" FROM d"}},
        {"SET TERM around a procedure",
         "SET TERM ^ ;\n"
         "CREATE PROCEDURE p RETURNS (n INTEGER) AS\nBEGIN\n  n = 1;\n  SUSPEND;\nEND^\n"
         "SET TERM ; ^\n"
         "GRANT EXECUTE ON PROCEDURE p TO PUBLIC;",
         {"CREATE PROCEDURE p RETURNS (n INTEGER) AS\nBEGIN\n  n = 1;\n  SUSPEND;\nEND",
          "GRANT EXECUTE ON PROCEDURE p TO PUBLIC"}},
        {"set term in lower case, two-character terminator",
         "set term !! ;\nEXECUTE BLOCK AS BEGIN END!!\nset term ; !!\nSELECT 2 FROM d;",
         {"EXECUTE BLOCK AS BEGIN END", "SELECT 2 FROM d"}},
        {"only comments and blanks", "-- nothing here;\n  /* ; */ \n;;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db::splitSqlScript(QString::fromUtf8(c.script)), c.statements);
    }
}

// A script's procedures and triggers refer to their variables as :name; those are PSQL, not
// parameters of ours, and must reach the server as written.
TEST_F(DbLayer, ScriptWithProcedureVariablesRuns)
{
    // :m is a variable of the procedure. If the script runner rewrote it to a question mark, as
    // Statement does with named parameters, the server could not compile the procedure.
    db::runSqlScript(conn(), QStringLiteral("SET TERM ^ ;\n"
                                            "CREATE PROCEDURE p_max_fun RETURNS (m INTEGER) AS\n"
                                            "BEGIN\n"
                                            "  SELECT MAX(uf_nr) FROM upr_fun WHERE uf_id <= 10 INTO :m;\n"
                                            "  SUSPEND;\n"
                                            "END^\n"
                                            "SET TERM ; ^\n"));
    // The procedure looks only at uf_id up to 10, so the row with uf_id 50 and uf_nr 500 that
    // another test adds to this table cannot change the answer. SUSPEND makes the procedure usable
    // in a FROM clause.
    EXPECT_EQ(conn().selectValue(QStringLiteral("SELECT m FROM p_max_fun")), 90);
}

// --- errors -------------------------------------------------------------------------------

TEST_F(DbLayer, ServerErrorsCarryCodeAndText)
{
    // Row 50 and the row of ap_uf that points to it prepare the "delete of a row in use" case.
    // Both stay in the shared database after the test.
    conn().execute(QStringLiteral("INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (50, 500, 'Używana')"));
    conn().execute(QStringLiteral("INSERT INTO ap_uf (apuf_id, apuf_au_id, apuf_uf_id) VALUES (1, 1, 50)"));

    // "text" needs to be only a part of the message, such as the constraint's name, because the
    // program and its users go by that part to see what was violated.
    struct Case {
        const char* name;
        const char* sql;
        int sqlCode;
        long gdsCode;  // 0: not checked
        const char* text;
    };
    // The values are written into the SQL and not bound, so the layer's own checks of parameters
    // do not step in. The login of 17 letters, for example, reaches the server and comes back as
    // its truncation error -802, not as a ValueRefused.
    const Case cases[] = {
        {"duplicate primary key", "INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (1, 999, 'Druga')", -803,
         kUniqueKeyViolation, "violation of PRIMARY or UNIQUE KEY constraint \"PK_UPR_FUN\""},
        {"duplicate unique login",
         "INSERT INTO app_users (au_id, au_login, au_last_name, au_active, au_administrator) "
         "VALUES (77, 'ADMIN', 'Kowalski', 1, 0)",
         -803, kUniqueKeyViolation, "UQ_APP_USERS_LOGIN"},
        {"reference to a missing row", "INSERT INTO ap_uf (apuf_id, apuf_au_id, apuf_uf_id) VALUES (2, 1, 999)", -530,
         kForeignKey, "violation of FOREIGN KEY constraint \"FK_AP_UF_UPR_FUN\""},
        {"delete of a row in use", "DELETE FROM upr_fun WHERE uf_id = 50", -530, kForeignKey,
         "violation of FOREIGN KEY constraint \"FK_AP_UF_UPR_FUN\""},
        {"required column missing",
         "INSERT INTO app_users (au_id, au_login, au_active, au_administrator) VALUES (78, 'X', 1, 0)", -625, 0,
         "AU_LAST_NAME"},
        {"text too long", "UPDATE app_users SET au_login = 'ABCDEFGHIJKLMNOPQ' WHERE au_id = 1", -802, 0,
         "string right truncation"},
        {"unknown table", "SELECT * FROM nie_ma_takiej", -204, 0, "NIE_MA_TAKIEJ"},
        {"syntax", "SELEKT 1 FROM rdb$database", -104, 0, "Token unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            conn().execute(QString::fromUtf8(c.sql));
            // This does not throw, so the handler below is skipped and the loop goes on with the
            // next case.
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.sqlCode(), c.sqlCode) << e.message().toStdString();
            if (c.gdsCode) {
                EXPECT_EQ(e.gdsCode(), c.gdsCode);
            }
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.text))) << e.message().toStdString();
        }
    }
    // Nothing of the failed statements stayed, and the connection goes on working.
    EXPECT_EQ(conn().selectValue(QStringLiteral("SELECT COUNT(*) FROM upr_fun WHERE uf_id = 50")), qlonglong(1));
    // The update with the login that was too long must have left the old one in place, not a
    // shortened one.
    EXPECT_EQ(conn().selectValue(QStringLiteral("SELECT au_login FROM app_users WHERE au_id = 1")), QStringLiteral("ADMIN"));
    // Only the built-in administrator is left, so users 77 and 78 from the failed inserts were not
    // kept.
    EXPECT_EQ(conn().selectValue(QStringLiteral("SELECT COUNT(*) FROM app_users")), qlonglong(1));
}

// Another workstation in the middle of a save holds the row; ours must fail at once instead
// of waiting for it, while reading the row stays possible.
// A statement that fails after the server prepared it gives the prepared statement back:
// an attachment that lives all day must not collect them.
TEST_F(DbLayer, StatementFailingAfterPrepareLeavesNothingAllocated)
{
    // The server's monitoring table lists the statements an attachment holds. The counting query
    // is itself among them, but it is in both counts and so cancels out.
    const QString allocated = QStringLiteral(
        "SELECT COUNT(*) FROM mon$statements WHERE mon$attachment_id = CURRENT_CONNECTION");
    const int before = conn().selectValue(allocated).toInt();
    // With twenty rounds a statement that was not given back shows clearly, as a count twenty
    // higher and not one that could pass for chance.
    for (int i = 0; i < 20; ++i) {
        // A '?' is no named parameter: the server's count of parameters differs from ours.
        EXPECT_THROW(db::Statement(conn(), QStringLiteral("SELECT 1 FROM rdb$database WHERE 1 = ?")), DbError);
    }
    EXPECT_EQ(conn().selectValue(allocated).toInt(), before);
}

TEST_F(DbLayer, LockedRowFailsAtOnceInsteadOfWaiting)
{
    // A lock conflict needs two attachments: this one plays the other workstation and conn() is
    // ours.
    db::Connection other;
    other.open(database->params());
    test::HeldTransaction held(other);
    // The change is made but not committed, so the row stays taken until the transaction ends
    // further down.
    held.execute(QStringLiteral("UPDATE upr_fun SET uf_nazwa = 'Zmiana w toku' WHERE uf_id = 3"));
    held.rollbackAfter(15s);  // should the layer wait after all, the test ends and fails

    // A steady clock is used because an adjustment of the system time must not affect the measured
    // wait.
    const auto started = std::chrono::steady_clock::now();
    // Update and delete both need the row's newest version, so both have to run into the other
    // transaction.
    for (const char* sql : {"UPDATE upr_fun SET uf_nazwa = 'Nasza zmiana' WHERE uf_id = 3",
                            "DELETE FROM upr_fun WHERE uf_id = 3"}) {
        SCOPED_TRACE(sql);
        try {
            conn().execute(QString::fromUtf8(sql));
            ADD_FAILURE() << "the locked row was changed";
        } catch (const DbError& e) {
            // A no-wait snapshot transaction meeting another's uncommitted version of the row.
            test::ExpectUpdateConflict(e);
        }
    }
    // Covers both attempts together. The limit of 3 seconds is far above an immediate refusal and
    // far below the 15 seconds of the timer, so a slow machine is not taken for a waiting
    // transaction.
    const auto waited = std::chrono::steady_clock::now() - started;
    // If the timer had fired, the row would have been released by the clock and the results above
    // would say nothing about conflicts.
    EXPECT_FALSE(held.wasRolledBackByTimer());
    EXPECT_LT(waited, 3s) << "a lock conflict must not wait";

    // Readers are not blocked: they see the row as last committed.
    EXPECT_EQ(conn().selectValue(QStringLiteral("SELECT uf_nazwa FROM upr_fun WHERE uf_id = 3")),
              QStringLiteral("Intencje mszalne"));

    // With the other transaction gone the very same update has to work on the same connection,
    // which shows that the hold was what stopped it and that the two failures left the connection
    // usable.
    held.rollback();
    EXPECT_EQ(conn().execute(QStringLiteral("UPDATE upr_fun SET uf_nazwa = 'Nasza zmiana' WHERE uf_id = 3")), 1);
    EXPECT_EQ(conn().selectValue(QStringLiteral("SELECT uf_nazwa FROM upr_fun WHERE uf_id = 3")),
              QStringLiteral("Nasza zmiana"));
}

TEST_F(DbLayer, CommittedChangeIsSeenByAnotherConnectionAtOnce)
{
    db::Connection other;
    // Opened before the change, so the test shows that an attachment already running sees it, and
    // not merely one that starts afterwards.
    other.open(database->params());
    // No commit is called here: execute() commits by itself, otherwise the other connection could
    // not see the new name.
    conn().execute(QStringLiteral("UPDATE upr_fun SET uf_nazwa = 'Słowniki parafialne' WHERE uf_id = 10"));
    EXPECT_EQ(other.selectValue(QStringLiteral("SELECT uf_nazwa FROM upr_fun WHERE uf_id = 10")),
              QStringLiteral("Słowniki parafialne"));
}

TEST(DbConnection, FailedConnectionReportsTheServersText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notADatabase = dir.filePath(QStringLiteral("notatki.txt"));
    {
        // The braces close the file, and so write it out, before the connection tries to open it.
        QFile f(notADatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    struct Case {
        QString path;
        QStringList texts;
    };
    // The first path lies in a folder that does not exist, the second names a real file with the
    // wrong content. In both cases the message has to hold the server's reason and the full path,
    // so that the user can tell which file is meant.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("brak/baza.fdb")),
         {QStringLiteral("I/O error during \"open\" operation for file"), dir.filePath(QStringLiteral("brak/baza.fdb")),
          QStringLiteral("No such file or directory")}},
        {notADatabase, {QStringLiteral("is not a valid database"), notADatabase}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        db::Connection connection;
        try {
            connection.open({QString(), 3050, c.path, QStringLiteral("SYSDBA"), QString()});
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            // Only a code other than zero is asked for; what the user needs is the text checked
            // below.
            EXPECT_NE(e.sqlCode(), 0);
            for (const QString& text : c.texts)
                EXPECT_TRUE(e.message().contains(text)) << e.message().toStdString();
        }
        // After a failed open the object has to count as closed, and using it has to end in a
        // DbError and not in a call on a missing attachment.
        EXPECT_FALSE(connection.isOpen());
        EXPECT_THROW(connection.execute(QStringLiteral("SELECT 1 FROM rdb$database")), DbError);
    }
}

// --- a database as createDatabase and olvex-db make it ---------------------------------------

TEST_F(DbLayer, NewDatabaseHasTheBuiltInAdministratorWithoutPassword)
{
    const auto rows = conn().selectRows(QStringLiteral(
        "SELECT au_id, au_login, au_pw, au_active, au_administrator FROM app_users WHERE au_login = 'ADMIN'"));
    ASSERT_EQ(rows.size(), 1);
    // The whole row is compared at once, in the order of the select list. "Without password" means
    // that the column holds the hash of empty text, not NULL.
    EXPECT_EQ(rows[0], QVariantList({1, QStringLiteral("ADMIN"), kEmptyHash, 1, 1}));
    EXPECT_EQ(conn().selectValue(QStringLiteral("SELECT metadata FROM db_ver")), kSchemaVersion);
}

TEST(OlvexDbProgram, CreatesWithAdministratorPasswordAndRefusesExistingFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("parafia.fdb"));
    // The Polish letters and the blanks have to pass through the command line and the hashing
    // unchanged, or the check at the end of the test fails.
    const QString password = QStringLiteral("Świętość ąę 1");

    const test::ProgramRun made = test::runProgram(QStringLiteral("olvex-db"),
                                                   {"create", path, "--admin-password", password});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

    // The second existing file is no database at all. It has to be refused just the same, since
    // create goes by whether the file exists and not by what is in it.
    const QString notADatabase = dir.filePath(QStringLiteral("kronika.fdb"));
    {
        QFile f(notADatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nie baza danych");
    }
    for (const QString& existing : {path, notADatabase}) {
        SCOPED_TRACE(existing.toStdString());
        // Taken before the run and compared after it, so a change of content is noticed even if
        // the size stays the same.
        const QString before = sha1OfFile(existing);
        const test::ProgramRun refused = test::runProgram(QStringLiteral("olvex-db"), {"create", existing});
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_TRUE(refused.err.contains(existing)) << refused.err.toStdString();
        EXPECT_EQ(sha1OfFile(existing), before) << "the existing file was touched";
    }

    db::Connection connection;
    connection.open({QString(), 3050, path, QStringLiteral("SYSDBA"), QString()});
    const QString stored = connection.selectValue(QStringLiteral("SELECT au_pw FROM app_users WHERE au_id = 1")).toString();
    // Asks PasswordMatches instead of comparing text, so the test does not depend on the form in
    // which the password is stored. The next line makes sure that the option was not simply
    // ignored.
    EXPECT_EQ(PasswordMatches(password, stored), PasswordMatch::Yes) << stored.toStdString();
    EXPECT_NE(stored, kEmptyHash);
}

// "--help" after any command prints the usage and touches no file: it is never taken for
// the name of a database.
TEST(OlvexDbProgram, HelpAfterACommandPrintsTheUsage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The current folder belongs to the whole process, so it is put back after the loop for the
    // tests that follow.
    const QString before = QDir::currentPath();
    // The program inherits this empty folder. Had it taken "--help" for a file name, the file
    // would appear here and the check at the end would find it.
    QDir::setCurrent(dir.path());
    for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"demo", "--help"},
                                         QStringList{"backup", "--help"}, QStringList{"check", "-h"}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const test::ProgramRun run = test::runProgram(QStringLiteral("olvex-db"), arguments);
        // Usage that was asked for ends with 0, though it is printed to the error output; the same
        // text after wrong arguments ends with 2, as the next test shows.
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Użycie:"))) << run.err.toStdString();
    }
    QDir::setCurrent(before);
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries));
}

// Options may stand before the names as well as after them; a missing or extra name is
// refused with the usage and touches nothing.
TEST(OlvexDbProgram, OptionsMayStandBeforeTheNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("parafia.fdb"));
    // The option and its value come first here, so the program must not take "SYSDBA" for the name
    // of the database.
    const test::ProgramRun made =
        test::runProgram(QStringLiteral("olvex-db"), {"create", "--user", "SYSDBA", path});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const test::ProgramRun demo = test::runProgram(QStringLiteral("olvex-db"), {"demo", "--scale", "1", path});
    EXPECT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    EXPECT_TRUE(demo.out.contains(QStringLiteral("Dodano dane przykładowe"))) << demo.out.toStdString();

    const QString other = dir.filePath(QStringLiteral("druga.fdb"));
    // These are no name, one name too many, a backup without its target, and "--scale" taking the
    // path as its value, which leaves demo without a name.
    for (const QStringList& arguments :
         {QStringList{"create"}, QStringList{"create", path, other}, QStringList{"backup", path},
          QStringList{"demo", "--scale", path}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const test::ProgramRun refused = test::runProgram(QStringLiteral("olvex-db"), arguments);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.err.startsWith(QStringLiteral("Użycie:"))) << refused.err.toStdString();
    }
    // Two names were given to create, and neither may be acted on.
    EXPECT_FALSE(QFile::exists(other));
}

// The demo parish hangs together: families and their members, baptisms numbered 1..n in
// each year in the order of their dates and naming the child's own parents, nothing dated after today; a second run
// adds nothing. The intentions are numbered 1..n in the year they were entered, and no Mass
// yet to come has been said. The equipment is numbered 1..n in each year and marked with its
// type, year and number; an offering names one donor at most. The
// accounting entries are numbered per year across both books and every balance follows
// from the year before and the year's entries.
TEST(OlvexDbProgram, DemoParishHangsTogetherAndASecondRunAddsNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("demo.fdb"));
    ASSERT_EQ(test::runProgram(QStringLiteral("olvex-db"), {"create", path}).exitCode, 0);
    const test::ProgramRun demo = test::runProgram(QStringLiteral("olvex-db"), {"demo", path});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();

    db::Connection c;
    c.open({QString(), 3050, path, QStringLiteral("SYSDBA"), QString()});
    // Holds the connection by reference, so it goes on working after c is closed and opened again
    // for the second run further down.
    auto number = [&c](const char* sql) { return c.selectValue(QString::fromUtf8(sql)).toInt(); };
    // This count and the ones like it below are kept and compared again after the second run,
    // besides being checked for size here.
    const int persons = number("SELECT COUNT(*) FROM osoby");
    const int families = number("SELECT COUNT(*) FROM rodziny");
    const int baptisms = number("SELECT COUNT(*) FROM chrzty");
    const int intentions = number("SELECT COUNT(*) FROM intencje");
    EXPECT_GE(intentions, 1900) << "about a hundred a year over twenty years";
    const int items = number("SELECT COUNT(*) FROM wyposazenie");
    const int offerings = number("SELECT COUNT(*) FROM ofiary");
    EXPECT_EQ(items, 5);
    EXPECT_GE(offerings, 380) << "about twenty a year over twenty years";
    EXPECT_GT(number("SELECT COUNT(*) FROM grunty"), 0);
    EXPECT_GT(number("SELECT COUNT(*) FROM obiekty_budowlane"), 0);
    EXPECT_GE(persons, 1000);
    EXPECT_LT(persons, 1030) << "a thousand, and fifteen typed in again";
    EXPECT_GT(families, 200);
    EXPECT_GT(baptisms, 180);
    const int entries = number("SELECT COUNT(*) FROM przychody_rozchody");
    // Twenty years of sixty entries give exactly 1200, so unlike the persons and offerings this is
    // checked for equality.
    EXPECT_EQ(entries, 20 * 60) << "sixty entries a year over twenty years";
    EXPECT_EQ(number("SELECT COUNT(*) FROM bilanse_otw_zam_ksiag"), 40) << "two books, twenty years";
    // Of the 40 yearly balances, two books over twenty years, 36 are closed and four are still
    // open.
    EXPECT_EQ(number("SELECT COUNT(*) FROM bilanse_otw_zam_ksiag WHERE boz_f_rok_zamkniety = 1"), 36);
    for (const int kind : {100, 101})
        EXPECT_GE(c.selectValue(QStringLiteral("SELECT COUNT(DISTINCT EXTRACT(YEAR FROM gk_dt_zal)) FROM "
                                               "grupy_katechetyczne WHERE gk_rktch_id = %1").arg(kind)).toInt(), 3)
            << "groups of three school years, kind " << kind;
    EXPECT_GT(number("SELECT COUNT(*) FROM oceny_uczestn_lekcji"), 0);
    EXPECT_GT(number("SELECT COUNT(*) FROM katechezy_pslub"), 0);
    EXPECT_GE(number("SELECT COUNT(DISTINCT grb_kwatera) FROM groby"), 2) << "a cemetery of a few quarters";
    EXPECT_GT(number("SELECT COUNT(*) FROM groby g WHERE grb_stan IN (1, 2, 3) AND (SELECT MAX(ozg_do) FROM "
                     "oplaty_za_groby WHERE ozg_grb_id = g.grb_id) < CURRENT_DATE"), 0) << "some fees expired";
    EXPECT_GT(number("SELECT COUNT(*) FROM groby WHERE grb_dysp_o_id IS NOT NULL"), 0) << "holders from the families";

    // Each query counts the rows that break one rule, so the right answer is 0 throughout. A
    // comparison with NULL is not true in SQL and an inner join drops rows without a partner, so a
    // row with an empty reference is not counted as a breach.
    struct Check {
        const char* what;
        const char* sql;  // counts what must not be there
    };
    // Numbering is tested by MIN = 1 and MAX = COUNT: the numbers 1, 2, 4 give a MAX of 4 and a
    // COUNT of 3 and are reported. Item 7 of 2024 has to be marked with its type's code followed
    // by ".24.7", with "/..." added for a set. Two fee periods share a day when each begins no
    // later than the other ends. A member of a group founded in 2020 must be born in 2012 for kind
    // 101, otherwise in 2005.
    const Check checks[] = {
        {"a year whose numbers are not 1..n",
         "SELECT COUNT(*) FROM (SELECT ch_rok FROM chrzty GROUP BY ch_rok HAVING MIN(ch_lp) <> 1 OR MAX(ch_lp) <> COUNT(*))"},
        {"an entry numbered before an earlier baptism of its year",
         "SELECT COUNT(*) FROM chrzty a JOIN chrzty b ON b.ch_rok = a.ch_rok AND b.ch_lp > a.ch_lp "
         "WHERE b.ch_data < a.ch_data"},
        {"a baptism whose parents are not the child's family's",
         "SELECT COUNT(*) FROM chrzty JOIN osoby d ON d.o_id = ch_o_id JOIN osoby f ON f.o_id = ch_ojciec_o_id "
         "JOIN osoby m ON m.o_id = ch_matka_o_id WHERE f.o_r_id <> d.o_r_id OR m.o_r_id <> d.o_r_id "
         "OR f.o_plec <> 'M' OR m.o_plec <> 'K'"},
        {"a godparent younger than sixteen at the baptism",
         "SELECT COUNT(*) FROM chrzty JOIN osoby g ON g.o_id IN (ch_och_o_id, ch_mch_o_id) "
         "WHERE DATEADD(16 YEAR TO g.o_data_ur) > ch_data"},
        {"a baptism before the birth or after today",
         "SELECT COUNT(*) FROM chrzty JOIN osoby d ON d.o_id = ch_o_id WHERE ch_data < d.o_data_ur "
         "OR ch_data > CURRENT_DATE"},
        {"a person of a family elsewhere than the family's address",
         "SELECT COUNT(*) FROM osoby o JOIN rodziny r ON r.r_id = o.o_r_id WHERE o.o_a_mprf_id <> r.r_a_mprf_id "
         "OR o.o_a_nr_domu <> r.r_a_nr_domu"},
        {"a person without a family", "SELECT COUNT(*) FROM osoby WHERE o_r_id IS NULL"},
        {"a PESEL that is not eleven digits", "SELECT COUNT(*) FROM osoby WHERE CHAR_LENGTH(o_pesel) <> 11"},
        {"a year of intentions whose numbers are not 1..n",
         "SELECT COUNT(*) FROM (SELECT int_rok FROM intencje GROUP BY int_rok "
         "HAVING MIN(int_lp) <> 1 OR MAX(int_lp) <> COUNT(*))"},
        {"an intention numbered in another year than it was entered",
         "SELECT COUNT(*) FROM intencje WHERE EXTRACT(YEAR FROM int_dt) <> int_rok OR int_dt > int_dt_odprawienia"},
        {"an intention with two celebrants", "SELECT COUNT(*) FROM intencje "
         "WHERE int_odpr_fakt_kap_id IS NOT NULL AND int_odpr_goscinnie IS NOT NULL"},
        {"a year of equipment whose numbers are not 1..n",
         "SELECT COUNT(*) FROM (SELECT wps_rok FROM wyposazenie GROUP BY wps_rok "
         "HAVING MIN(wps_lp) <> 1 OR MAX(wps_lp) <> COUNT(*))"},
        {"an item marked with another year or number than its own",
         "SELECT COUNT(*) FROM wyposazenie JOIN typy_wyposazenia ON wps_tpw_id = tpw_id WHERE wps_oznaczenie <> "
         "TRIM(tpw_kod) || '.' || LPAD(MOD(wps_rok, 100), 2, '0') || '.' || wps_lp "
         "|| IIF(wps_liczebnosc_zest > 1, '/...', '')"},
        {"an offering with two donors", "SELECT COUNT(*) FROM ofiary WHERE IIF(ofr_r_id IS NULL, 0, 1) + "
         "IIF(ofr_o_id IS NULL, 0, 1) + IIF(ofr_org_id IS NULL, 0, 1) > 1"},
        {"an offering after today", "SELECT COUNT(*) FROM ofiary WHERE ofr_dt > CURRENT_DATE"},
        {"a Mass yet to come already said",
         "SELECT COUNT(*) FROM intencje WHERE int_dt_odprawienia >= CURRENT_DATE + 1 "
         "AND (int_odpr_fakt_kap_id IS NOT NULL OR int_odpr_goscinnie IS NOT NULL)"},
        {"a year of accounting entries whose numbers (shared by the books) are not 1..n",
         "SELECT COUNT(*) FROM (SELECT plr_rok_id FROM przychody_rozchody GROUP BY plr_rok_id "
         "HAVING MIN(plr_lp) <> 1 OR MAX(plr_lp) <> COUNT(*))"},
        {"an entry outside its year or entered before its operation",
         "SELECT COUNT(*) FROM przychody_rozchody WHERE EXTRACT(YEAR FROM plr_dt_og) <> plr_rok_id "
         "OR plr_dt < plr_dt_og OR plr_dt_og > CURRENT_DATE"},
        {"an opening balance other than the closing balance of the book's year before",
         "SELECT COUNT(*) FROM bilanse_otw_zam_ksiag b JOIN bilanse_otw_zam_ksiag p ON p.boz_kpir_id = b.boz_kpir_id "
         "AND p.boz_rok_id = b.boz_rok_id - 1 WHERE p.boz_bz IS NOT NULL AND p.boz_bz <> b.boz_bo"},
        {"a closed year whose closing balance is not its opening balance plus its turnover",
         "SELECT COUNT(*) FROM bilanse_otw_zam_ksiag b WHERE b.boz_f_rok_zamkniety = 1 AND b.boz_bz <> b.boz_bo + "
         "(SELECT COALESCE(SUM(plr_p_kwota), 0) - COALESCE(SUM(plr_r_kwota), 0) FROM przychody_rozchody "
         "WHERE plr_kpir_id = b.boz_kpir_id AND plr_rok_id = b.boz_rok_id)"},
        {"an attendance row of a lesson not held, or of another group's participant",
         "SELECT COUNT(*) FROM uczestnictwa_os_lek JOIN lekcje ON uol_lek_id = lek_id "
         "JOIN uczestnictwa_osob_gk ON uol_uogk_id = uogk_id "
         "WHERE lek_f_przeprowadzono = 0 OR uogk_gk_id <> lek_gk_id OR lek_dt_rozp > CURRENT_TIMESTAMP"},
        {"a held lesson without its attendance list",
         "SELECT COUNT(*) FROM lekcje WHERE lek_f_przeprowadzono = 1 AND NOT EXISTS "
         "(SELECT 1 FROM uczestnictwa_os_lek WHERE uol_lek_id = lek_id)"},
        {"a group member of the wrong age for the group's kind",
         "SELECT COUNT(*) FROM uczestnictwa_osob_gk JOIN grupy_katechetyczne ON uogk_gk_id = gk_id "
         "JOIN osoby ON uogk_o_id = o_id WHERE EXTRACT(YEAR FROM gk_dt_zal) - EXTRACT(YEAR FROM o_data_ur) "
         "<> IIF(gk_rktch_id = 101, 8, 15)"},
        {"a premarital course naming neither person, or completed without its end",
         "SELECT COUNT(*) FROM katechezy_pslub WHERE (ktps_ony_o_id IS NULL AND ktps_ona_o_id IS NULL) "
         "OR (ktps_f_ukonczono = 1 AND ktps_dt_konca IS NULL)"},
        // The cemetery.
        {"a death buried at the parish cemetery without its grave, or buried twice",
         "SELECT COUNT(*) FROM zgony JOIN miejsca_spocz_zm ON zgn_pogrzeb_mpz_id = mpz_id "
         "WHERE mpz_okreslenie = 'Cmentarz parafialny' AND (SELECT COUNT(*) FROM pochowani WHERE pch_zgn_id = zgn_id) <> 1"},
        {"a grave with more burials than places, or a free grave with a burial",
         "SELECT COUNT(*) FROM groby WHERE grb_miejsc < (SELECT COUNT(*) FROM pochowani WHERE pch_grb_id = grb_id) "
         "OR (grb_stan = 0 AND EXISTS (SELECT 1 FROM pochowani WHERE pch_grb_id = grb_id))"},
        {"two fee periods of one grave sharing a day",
         "SELECT COUNT(*) FROM oplaty_za_groby a JOIN oplaty_za_groby b ON b.ozg_grb_id = a.ozg_grb_id "
         "AND b.ozg_id <> a.ozg_id WHERE a.ozg_od <= b.ozg_do AND a.ozg_do >= b.ozg_od"},
        {"a receipt number of a year that is not 1..n",
         "SELECT COUNT(*) FROM (SELECT ozg_rok FROM oplaty_za_groby GROUP BY ozg_rok "
         "HAVING MIN(ozg_nr) <> 1 OR MAX(ozg_nr) <> COUNT(*))"},
    };
    // A failed rule does not stop the others, so one run lists the broken ones, each with its
    // description.
    for (const Check& check : checks)
        EXPECT_EQ(number(check.sql), 0) << check.what;
    // A step of 0 reads the generator without advancing it. Had the demo data been given keys past
    // the generator, the next person entered in the program would collide with an existing one.
    EXPECT_EQ(number("SELECT GEN_ID(g_osoby, 0) FROM rdb$database"), number("SELECT MAX(o_id) FROM osoby"));
    // Closed so that the program has the database to itself during the second run.
    c.close();

    ASSERT_EQ(test::runProgram(QStringLiteral("olvex-db"), {"demo", path}).exitCode, 0);
    c.open({QString(), 3050, path, QStringLiteral("SYSDBA"), QString()});
    // The same figures as after the first run show that the second one found the parish and added
    // nothing to it.
    EXPECT_EQ(number("SELECT COUNT(*) FROM osoby"), persons);
    EXPECT_EQ(number("SELECT COUNT(*) FROM rodziny"), families);
    EXPECT_EQ(number("SELECT COUNT(*) FROM chrzty"), baptisms);
    EXPECT_EQ(number("SELECT COUNT(*) FROM intencje"), intentions);
    EXPECT_EQ(number("SELECT COUNT(*) FROM wyposazenie"), items);
    EXPECT_EQ(number("SELECT COUNT(*) FROM ofiary"), offerings);
    EXPECT_EQ(number("SELECT COUNT(*) FROM przychody_rozchody"), entries);
}

}  // namespace

namespace {

// The states a broken-off "olvex-db create" leaves: the file made and nothing more, or the
// first tables made and the rest missing.
struct Unfinished {
    const char* name;
    const char* script;  // run on the new, empty database; null: nothing
};
// The second state has tables of the program's own but lacks most of the schema. That has to be
// recognized as Unfinished, while a database with only an unrelated table counts as Foreign.
const Unfinished kUnfinished[] = {
    {"an empty database", nullptr},
    {"the first tables only",
     "CREATE TABLE db_ver (metadata INTEGER NOT NULL);\n"
     "CREATE TABLE app_users (au_id INTEGER NOT NULL PRIMARY KEY, au_login VARCHAR(16));\n"},
};

// The connection is local, so the database is closed on return and the caller or a started program
// can open it.
void makeUnfinished(const QString& path, const Unfinished& state)
{
    db::Connection c;
    c.create({QString(), 3050, path, QStringLiteral("SYSDBA"), QString()});
    if (state.script)
        db::runSqlScript(c, QString::fromUtf8(state.script));
}

}  // namespace

// "olvex-db create" killed midway leaves nothing under the database's name: the next create
// makes it (replacing what the killed one left), and the database is whole.
TEST(OlvexDbProgram, CreateKilledMidwayLeavesNoHalfMadeDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("parafia.fdb"));
    QProcess create;
    // Runs in the child between fork and exec. It marks the descriptors from 3 upwards to be
    // closed on exec, so the program starts with only its standard streams and does not inherit
    // files this process has open. Only calls allowed after a fork may be made here.
    create.setChildProcessModifier([] { ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); });
    create.start(QDir(test::buildDir()).filePath(QStringLiteral("olvex-db")), {"create", path});
    ASSERT_TRUE(create.waitForStarted(10'000));
    QThread::msleep(700);  // among the schema's tables
    ::kill(static_cast<pid_t>(create.processId()), SIGKILL);
    // Waits until the killed process is really gone, so that the files are looked at only after it
    // can no longer write to them.
    create.waitForFinished(10'000);
    if (QFileInfo::exists(path)) {  // the machine was quick: then it is complete
        db::Connection c;
        c.open({QString(), 3050, path, QStringLiteral("SYSDBA"), QString()});
        EXPECT_EQ(KindOfDatabase(c), DatabaseKind::Complete);
        // With the database already complete there is nothing left to create again, and a second
        // create would rightly be refused.
        return;
    }
    // No cleaning up is done first: what the killed run left behind must not stand in the way of
    // this one.
    const test::ProgramRun made = test::runProgram(QStringLiteral("olvex-db"), {"create", path});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    // The database is built under this temporary name, so once create has succeeded nothing may
    // remain there.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".part")));
    // Filling in the demo parish needs the whole schema, so its success shows that the new
    // database is complete.
    const test::ProgramRun demo = test::runProgram(QStringLiteral("olvex-db"), {"demo", path});
    EXPECT_EQ(demo.exitCode, 0) << demo.err.toStdString();
}

// A database whose creation was broken off (left by an older program, or on a server) is
// no database of the program: demo refuses it and says why; create does not touch it.
// A foreign database is refused as it is.
TEST(OlvexDbProgram, UnfinishedAndForeignDatabasesAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Unfinished& state : kUnfinished) {
        SCOPED_TRACE(state.name);
        // The case's name serves as the file name, with blanks replaced: "an empty database"
        // becomes an-empty-database.fdb.
        const QString path = dir.filePath(QString::fromUtf8(state.name).replace(u' ', u'-') + QStringLiteral(".fdb"));
        makeUnfinished(path, state);
        {
            // The inner braces close this connection before the program opens the same file.
            db::Connection c;
            c.open({QString(), 3050, path, QStringLiteral("SYSDBA"), QString()});
            EXPECT_EQ(KindOfDatabase(c), DatabaseKind::Unfinished);
        }
        const test::ProgramRun demo = test::runProgram(QStringLiteral("olvex-db"), {"demo", path});
        EXPECT_NE(demo.exitCode, 0);
        // A failing exit code alone could come from anything, so the text has to say that the
        // database is not complete.
        EXPECT_TRUE(demo.err.contains(QStringLiteral("nie jest kompletną bazą danych"))) << demo.err.toStdString();
    }

    const QString foreign = dir.filePath(QStringLiteral("kasa.fdb"));
    {
        db::Connection c;
        c.create({QString(), 3050, foreign, QStringLiteral("SYSDBA"), QString()});
        // One table that the program does not know is enough to make the database a foreign one.
        c.execute(QStringLiteral("CREATE TABLE kasa (k_id INTEGER)"));
        EXPECT_EQ(KindOfDatabase(c), DatabaseKind::Foreign);
    }
    // Taken after the connection above has closed, since an open database may still write to its
    // file.
    const QString before = sha1OfFile(foreign);
    const test::ProgramRun refused = test::runProgram(QStringLiteral("olvex-db"), {"create", foreign});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_EQ(sha1OfFile(foreign), before);
}

// "olvex-db demo" killed midway leaves nothing half-added: a second run adds the whole parish,
// and the generators stand above the keys, so the next new person is saved.
TEST(OlvexDbProgram, DemoKilledMidwayLeavesNothingHalfAdded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("demo.fdb"));
    ASSERT_EQ(test::runProgram(QStringLiteral("olvex-db"), {"create", path}).exitCode, 0);

    QProcess demo;
    demo.setChildProcessModifier([] { ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); });
    // The larger scale keeps the program busy long enough for the kill below to catch it at work.
    demo.start(QDir(test::buildDir()).filePath(QStringLiteral("olvex-db")), {"demo", path, "--scale", "30"});
    ASSERT_TRUE(demo.waitForStarted(10'000));
    QThread::msleep(1500);  // well into the persons
    ::kill(static_cast<pid_t>(demo.processId()), SIGKILL);
    demo.waitForFinished(10'000);

    // Opens a connection of its own for each count and closes it on return, so that none is open
    // when the program is run again.
    auto count = [&](const char* sql) {
        db::Connection c;
        c.open({QString(), 3050, path, QStringLiteral("SYSDBA"), QString()});
        return c.selectValue(QString::fromUtf8(sql)).toInt();
    };
    // The demo data has to be committed as a whole: a killed run may leave no person behind,
    // however many it had already inserted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM osoby"), 0) << "the killed run left persons behind";
    EXPECT_EQ(count("SELECT COUNT(*) FROM rodziny"), 0);

    const test::ProgramRun again = test::runProgram(QStringLiteral("olvex-db"), {"demo", path});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("Dodano dane przykładowe"))) << again.out.toStdString();
    db::Connection c;
    c.open({QString(), 3050, path, QStringLiteral("SYSDBA"), QString()});
    EXPECT_GE(c.selectValue(QStringLiteral("SELECT COUNT(*) FROM osoby")).toInt(), 1000);
    struct Key {
        const char* generator;
        const char* column;
        const char* table;
    };
    // Generators stand outside transactions, so numbers drawn by the killed run are not given back
    // when its rows vanish. The generator may therefore be ahead of the highest key, and the check
    // is "at least" here, where the undisturbed demo run above is checked for equality.
    for (const Key& k : {Key{"g_osoby", "o_id", "osoby"}, Key{"g_rodziny", "r_id", "rodziny"},
                         Key{"g_chrzty", "ch_id", "chrzty"}}) {
        SCOPED_TRACE(k.generator);
        EXPECT_GE(c.selectValue(QStringLiteral("SELECT GEN_ID(%1, 0) FROM rdb$database").arg(QLatin1String(k.generator))).toInt(),
                  c.selectValue(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(k.column), QLatin1String(k.table))).toInt());
    }

    c.close();
    const test::ProgramRun third = test::runProgram(QStringLiteral("olvex-db"), {"demo", path});
    EXPECT_EQ(third.exitCode, 0);
    // A run with nothing to do counts as success, and its message has to say that no sample data
    // was added.
    EXPECT_TRUE(third.out.contains(QStringLiteral("nie dodano danych przykładowych"))) << third.out.toStdString();
}

// A path with Polish letters reaches the client as the system names files (UTF-8): the
// database is created and opened, by the layer and by olvex-db.
TEST(DbConnection, PathsWithPolishLettersAreCreatedAndOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The blank in the name matters as well as the letters: the path has to reach the program as
    // one argument.
    const QString folder = dir.filePath(QStringLiteral("Parafia św. Józefa"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString byLayer = folder + QStringLiteral("/księgi.fdb");
    const QString byProgram = folder + QStringLiteral("/p.fdb");
    {
        db::Connection c;
        c.create({QString(), 3050, byLayer, QStringLiteral("SYSDBA"), QString()});
        c.execute(QStringLiteral("CREATE TABLE t (v VARCHAR(10))"));
    }
    // Asks the file system through Qt and not through the layer. With a wrong encoding the layer
    // could create a garbled name and find it again, and only this look from outside would show
    // it.
    EXPECT_TRUE(QFileInfo::exists(byLayer)) << "made under another name";

    const test::ProgramRun made = test::runProgram(QStringLiteral("olvex-db"), {"create", byProgram});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(byProgram));
    for (const QString& path : {byLayer, byProgram}) {
        SCOPED_TRACE(path.toStdString());
        db::Connection c;
        c.open({QString(), 3050, path, QStringLiteral("SYSDBA"), QString()});
        // The engine's own record of the file name is read back through SQL, so the path must
        // survive the way into the client and the way back as text.
        EXPECT_EQ(c.selectValue(QStringLiteral("SELECT mon$database_name FROM mon$database")).toString(), path);
    }
}

// The programs name files in UTF-8 whatever locale they are started in: none at all (a cron
// job, a minimal machine), one that is not generated, or a UTF-8 one.
TEST(OlvexDbProgram, PolishPathsWorkWhateverTheLocale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Biuro św"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray kept = qgetenv("LC_ALL");
    // qgetenv gives an empty value both for a variable that is unset and for one set to nothing,
    // so this is noted separately in order to put back exactly what was there.
    const bool wasSet = qEnvironmentVariableIsSet("LC_ALL");
    int n = 0;
    for (const char* locale : {"C", "POSIX", "pl_PL.ISO-8859-2", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        // Changes the environment of this process, which the started programs inherit. The locale
        // already set in the test program itself is not affected by it.
        qputenv("LC_ALL", locale);
        // Each locale gets a new file, księgi-1.fdb to księgi-4.fdb, because create refuses a name
        // that exists.
        const QString path = folder + QStringLiteral("/księgi-%1.fdb").arg(++n);
        const test::ProgramRun made = test::runProgram(QStringLiteral("olvex-db"), {"create", path});
        EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path));
        // Backup names two files, the database it reads and the one it writes, so both ways of
        // handling a path are tried.
        const test::ProgramRun saved = test::runProgram(QStringLiteral("olvex-db"), {"backup", path, path + ".gz"});
        EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    }
    if (wasSet)
        qputenv("LC_ALL", kept);
    else
        qunsetenv("LC_ALL");
}

// The user's own lock folder is used only when it is this user's alone: one that someone
// else could write, a link or a file in its place is refused, not taken over.
TEST(DbConnection, UserLockFolderIsRefusedWhenAnotherCouldWriteIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder's name is the base followed by a hyphen and the user's number: for user 1000,
    // lock1 becomes lock1-1000.
    const QByteArray suffix = '-' + QByteArray::number(::getuid());
    struct Case {
        const char* name;
        // Receives the full name with the suffix and puts in its place whatever UserLockFolder is
        // to find there.
        std::function<void(const QByteArray&)> prepare;
        bool usable;
    };
    // The open folder gets its mode by chmod, because the umask would take bits away from the mode
    // given to mkdir. The link points to a folder that is ours with mode 0700, so it can be
    // refused only for being a link. An ASSERT inside these functions leaves only the function,
    // not the test.
    const Case cases[] = {
        {"missing: made", [](const QByteArray&) {}, true},
        {"ours, 0700", [](const QByteArray& p) { ::mkdir(p.constData(), 0700); }, true},
        {"open to all", [](const QByteArray& p) { ::mkdir(p.constData(), 0700); ::chmod(p.constData(), 0777); }, false},
        {"a link to a folder", [&dir](const QByteArray& p) {
             const QByteArray target = QFile::encodeName(dir.filePath(QStringLiteral("elsewhere")));
             ::mkdir(target.constData(), 0700);
             ASSERT_EQ(::symlink(target.constData(), p.constData()), 0);
         }, false},
        {"a file", [](const QByteArray& p) { QFile f(QFile::decodeName(p)); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new base for each case, so that what an earlier case put there does not influence the
        // next.
        const QByteArray base = QFile::encodeName(dir.filePath(QStringLiteral("lock%1").arg(++n)));
        c.prepare(base + suffix);
        const QString folder = db::UserLockFolder(base);
        // An empty answer is how UserLockFolder refuses a folder.
        EXPECT_EQ(!folder.isEmpty(), c.usable) << folder.toStdString();
        if (c.usable) {
            struct stat info {};
            // lstat looks at the entry itself and does not follow a link, so a link would not pass
            // for the folder it points to.
            ASSERT_EQ(::lstat((base + suffix).constData(), &info), 0);
            // The mask keeps the permission bits and drops the file type. In the first case the
            // folder was made by the layer, which has to choose 0700 by itself.
            EXPECT_EQ(info.st_mode & 0777, 0700u);
        }
    }
}

// The embedded engine's lock folder is one this user may write: the system's when it is
// open to the user, else the user's own, which no one else may write.
TEST(DbConnection, LockFolderIsOneTheUserMayWrite)
{
    // Made first, so that the engine is already in use and its lock folder settled when the
    // variable is read below.
    test::TempDatabase database;
    const QByteArray chosen = qgetenv("FIREBIRD_LOCK");
    // When the variable is unset or empty, the engine's usual folder applies, and that is the one
    // to examine.
    const QByteArray folder = chosen.isEmpty() ? QByteArray("/tmp/firebird") : chosen;
    // Creating files in a folder takes the right to enter it as well as to write, hence X_OK for a
    // directory.
    EXPECT_EQ(::access(folder.constData(), R_OK | W_OK | X_OK), 0) << folder.constData();
    // Owner and mode are checked only for the user's own folder. The system's folder may belong to
    // someone else, and there access alone counts.
    if (chosen == "/tmp/firebird-" + QByteArray::number(::getuid())) {
        struct stat info {};
        ASSERT_EQ(::lstat(folder.constData(), &info), 0);
        EXPECT_EQ(info.st_uid, ::getuid());
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}
