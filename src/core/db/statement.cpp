/*
 * Prepares one SQL statement and moves values between Qt variants and the raw message buffers of
 * the Firebird client. The constructor maps named parameters to slots, prepares the text and
 * records where each column lies in a row; execute, fetch and beginFetch then build an input
 * message from the stored values. Rows arrive one after another in m_outputBuffer, from which
 * value and readBlob decode them. execute and fetch finish their transaction within the call,
 * while beginFetch, fetchSome and endFetch keep a cursor and its transaction between calls.
 * m_activeTransaction is set only while rows are being handed out, and blobs can be read only
 * then. Prepare, execute and fetch go through RunWatched, so their callbacks may run on another
 * thread while the caller waits.
 */
#include "statement.h"

#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>
#include <limits>

#include "connection.h"
#include "core/text/decimal.h"
#include "fbapi.h"
#include "serverwait.h"
#include "sqlparams.h"
#include "win1250.h"

namespace olvex::db {

namespace {

// The character set of plain bytes: such values are not converted through Win1250.
constexpr unsigned kCharSetOctets = 1;
constexpr qint64 kJulianDayOfIscZero = 2400001;  // ISC_DATE 0 is 17 November 1858

// Copies the bytes instead of casting the pointer, since a place in a byte buffer need not be
// aligned for T.
template <typename T>
T load(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Callers name T explicitly, because it sets how many bytes are written: store<ISC_SHORT>(at, -1)
// writes two, while a deduced int would write four and run over the next field.
template <typename T>
void store(unsigned char* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

QDate dateFromIsc(ISC_DATE d) { return QDate::fromJulianDay(d + kJulianDayOfIscZero); }
// ISC_TIME counts ten-thousandths of a second and QTime milliseconds: 12345 becomes 1234 ms, so
// the last digit is dropped. iscFromTime turns 1234 ms into 12340.
QTime timeFromIsc(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10)); }
ISC_DATE iscFromDate(const QDate& d) { return static_cast<ISC_DATE>(d.toJulianDay() - kJulianDayOfIscZero); }
ISC_TIME iscFromTime(const QTime& t) { return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10; }

bool isTextType(unsigned type) { return type == SQL_TEXT || type == SQL_VARYING; }

// The bytes sent for a text or a text blob. Numbers, dates and timestamps get here only for text
// blobs; for other parameters buildInput sends them in binary types.
QByteArray bytesOf(const QVariant& value, unsigned charSet)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    // Latin-1 gives each character up to U+00FF the byte of the same value; checkValue has already
    // refused strings with higher characters.
    if (charSet == kCharSetOctets)
        return value.toString().toLatin1();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits are enough to read the same double back.
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QDateTime:
        // Spelled out to keep the milliseconds, which Qt::ISODate leaves out.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    default:
        return Win1250::encode(value.toString());
    }
}

// Decimal is not among these, as it is not a built-in type of QVariant; checkValue tests for it
// separately.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A stored integer of a scaled column as the number it stands for: "-21474836,48".
QString scaledText(qint64 raw, int scale)
{
    // Negating the smallest qint64 directly would overflow. Adding 1 first, negating, and adding
    // the 1 back as unsigned gives its full magnitude, 9223372036854775808.
    QString digits = QString::number(raw < 0 ? -(raw + 1) + 1ULL : qulonglong(raw));
    if (scale < 0) {
        // Leaves at least one digit before the comma: 5 with scale -2 is padded to "005" and
        // becomes "0,05".
        digits = digits.rightJustified(1 - scale, QLatin1Char('0'));
        digits.insert(digits.size() + scale, QLatin1Char(','));
    }
    return raw < 0 ? QLatin1Char('-') + digits : digits;
}

// Refuses a value its parameter cannot take as it is, instead of letting a character
// become "?" on the way or the server cut the text or overflow the number. The server
// converts what passes exactly.
void checkValue(const QVariant& value, unsigned type, int scale, unsigned length, unsigned charSet,
                const QString& parameter)
{
    using Reason = ValueRefused::Reason;
    const int typeId = value.typeId();
    if (typeId == QMetaType::QString || typeId == QMetaType::QChar) {
        const QString text = value.toString();
        const bool octets = charSet == kCharSetOctets && isTextType(type);
        qsizetype refused = -1;
        if (!octets)
            refused = Win1250::firstUnencodable(text);
        else
            for (qsizetype i = 0; i < text.size() && refused < 0; ++i)
                if (text.at(i).unicode() > 0xFF)
                    refused = i;
        if (refused >= 0)
            throw ValueRefused(Reason::Unencodable, Win1250::describeCharacter(text, refused), {}, parameter);
        // Win1250 uses one byte for a character, so characters can be compared with the length in
        // bytes. "AB" followed by two blanks passes for length 2, while "ABC" is refused.
        if (isTextType(type)) {
            // Blanks past the end are what the server itself drops without complaint.
            qsizetype used = text.size();
            while (used > 0 && text.at(used - 1) == QLatin1Char(' '))
                --used;
            if (used > static_cast<qsizetype>(length))
                throw ValueRefused(Reason::TooLong, QString::number(text.size()), QString::number(length), parameter);
        }
        // Text meant for a number or a date is not examined further here; buildInput sends it as
        // text and the server converts it.
        return;
    }
    const bool exact = value.metaType() == QMetaType::fromType<Decimal>();
    // Dates, times and byte arrays pass without a range check.
    if (!isNumber(value) && !exact)
        return;
    const bool floating = typeId == QMetaType::Double || typeId == QMetaType::Float;
    // Tested before the target type is looked at, so infinity and NaN are refused for floating
    // columns too.
    if (floating && !std::isfinite(value.toDouble()))
        throw ValueRefused(Reason::NotFinite, {}, {}, parameter);
    qint64 max = 0;
    switch (type) {
    case SQL_SHORT:
        max = std::numeric_limits<qint16>::max();
        break;
    case SQL_LONG:
        max = std::numeric_limits<qint32>::max();
        break;
    case SQL_INT64:
        // A scaled one is NUMERIC(18,s) at most: 18 digits, whatever 64 bits would hold.
        max = scale < 0 ? 999999999999999999LL : std::numeric_limits<qint64>::max();
        break;
    default:
        // The other types hold no scaled integer, so there is no range to compare with.
        return;
    }
    // Binary integers reach one further down than up, as -32768 to 32767. The 18-digit limit is
    // the same on both sides.
    const qint64 min = type == SQL_INT64 && scale < 0 ? -max : -max - 1;
    bool fits;
    QString shown;
    if (exact) {
        const Decimal number = value.value<Decimal>();
        shown = number.toPlainText().replace(QLatin1Char('.'), QLatin1Char(','));
        // A negative column scale is the number of decimals: scale -2 means two places.
        const std::optional<Decimal> stored = number.withScale(std::max(0, -scale));
        // Tells lost decimals apart from a number that is too big. 1.234 for scale -2 has three
        // decimals, and rounding to two gives 1.23, a different number, so the message speaks of
        // decimals. Whatever else fails to convert is reported as out of range below.
        if (!stored && number.scale() > -scale && number.roundedTo(std::max(0, -scale)) != number)
            throw ValueRefused(Reason::TooManyDecimals, shown, QString::number(std::max(0, -scale)), parameter);
        fits = stored && stored->units() >= min && stored->units() <= max;
    } else if (floating || scale < 0) {
        // The server rounds the scaled value to the nearest stored integer.
        const long double scaled = static_cast<long double>(value.toDouble()) * std::pow(10.0L, -scale);
        fits = scaled < static_cast<long double>(max) + 0.5L && scaled >= static_cast<long double>(min) - 0.5L;
        shown = QString::number(value.toDouble(), 'f', std::max(0, -scale)).replace(QLatin1Char('.'), QLatin1Char(','));
    } else if (typeId == QMetaType::ULongLong) {
        // Compared as unsigned, because toLongLong would turn the largest value into -1, which
        // would seem to fit.
        fits = value.toULongLong() <= static_cast<qulonglong>(max);
        shown = QString::number(value.toULongLong());
    } else {
        const qint64 v = value.toLongLong();
        fits = v >= min && v <= max;
        shown = QString::number(v);
    }
    // The message names the allowed range in the column's own decimals: for a 16-bit column with
    // scale -2 it is "-327,68 do 327,67".
    if (!fits)
        throw ValueRefused(Reason::OutOfRange, shown, scaledText(min, scale) + QStringLiteral(" do ") + scaledText(max, scale),
                           parameter);
}

}  // namespace

// Relies on column.type being stored without its null flag, as the constructor does. The kinds
// follow what value returns: int for 16 and 32 bits, a 64-bit integer for SQL_INT64, and Decimal
// as soon as there is a scale.
ValueKind valueKind(const Column& column)
{
    switch (column.type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return column.charSet == kCharSetOctets ? ValueKind::Binary : ValueKind::Text;
    case SQL_SHORT:
    case SQL_LONG:
        return column.scale < 0 ? ValueKind::Decimal : ValueKind::Integer;
    case SQL_INT64:
        return column.scale < 0 ? ValueKind::Decimal : ValueKind::BigInteger;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ValueKind::Float;
    case SQL_TYPE_DATE:
        return ValueKind::Date;
    case SQL_TYPE_TIME:
        return ValueKind::Time;
    case SQL_TIMESTAMP:
        return ValueKind::DateTime;
    case SQL_BLOB:
        // Only the text subtype counts as a memo; every other subtype is treated as bytes.
        return column.subType == isc_blob_text ? ValueKind::Memo : ValueKind::Binary;
    case SQL_BOOLEAN:
        return ValueKind::Boolean;
    default:
        return ValueKind::Text;
    }
}

template <typename Body>
void Statement::inTransaction(Body body)
{
    // The lost connection is marked here, after the watched work has ended and its exception has
    // come back to the calling thread.
    try {
        RunWatched(m_connection, [&] { runInTransaction(body); });
    } catch (const DbError& e) {
        if (IsConnectionLost(e))
            m_connection.markLost();
        throw;
    }
}

template <typename Body>
void Statement::runInTransaction(Body body)
{
    // Checked before anything is asked of the server, so an interrupted program starts no new
    // work.
    if (Interrupted())
        throw DbError(-901, isc_cancelled, QStringLiteral("Przerwano."));
    if (Firebird::ITransaction* shared = m_connection.sharedTransaction()) {
        // Part of the connection's one transaction: it ends with the whole work.
        try {
            // No commit or rollback follows, on success or failure; that is up to whoever owns the
            // shared transaction.
            body(shared);
        } catch (const Firebird::FbException& e) {
            // Cleared on each way out, since readBlob takes a set pointer as leave to read, and
            // the transaction may end as soon as this method is left.
            m_activeTransaction = nullptr;
            fb::rethrow(e);
        } catch (...) {
            m_activeTransaction = nullptr;
            throw;
        }
        m_activeTransaction = nullptr;
        return;
    }
    auto transaction = fb::startTransaction(m_connection.attachment());
    try {
        body(transaction.get());
    } catch (const Firebird::FbException& e) {
        m_activeTransaction = nullptr;
        transaction.reset();  // rolled back
        fb::rethrow(e);
    } catch (...) {
        m_activeTransaction = nullptr;
        // An exception from a row callback lands here. Leaving the scope drops the transaction
        // handle, which rolls back.
        throw;
    }
    // Cleared before the commit, which ends the transaction it points to.
    m_activeTransaction = nullptr;
    fb::commit(transaction);
}

Statement::Statement(Connection& connection, const QString& sql, Params params)
    : m_connection(connection), m_sql(sql)
{
    // A connection lost during an earlier statement is made again here, so the failure stops that
    // statement but not the ones after it.
    if (connection.isLost()) {
        try {
            connection.reconnectIfLost();
        } catch (const DbError& e) {
            if (IsConnectionLost(e))
                throw;
            // The server answers again but refuses the connection: say both.
            throw DbError(e.sqlCode(), e.gdsCode(),
                          QStringLiteral("Nie można ponownie połączyć się z bazą danych: ") + e.message());
        }
    }
    if (!connection.isOpen())
        throw DbError(-901, 0, QStringLiteral("Brak połączenia z bazą danych."));
    // Without Params::Named the text goes unchanged and the name list is empty, so the count check
    // at the end refuses a statement that has parameters.
    const PositionalSql positional = params == Params::Named ? toPositional(sql) : PositionalSql{sql, {}};
    m_paramNames = positional.names;
    // Gives each name one value however often it occurs. For :A, :B, :A the distinct names are A
    // and B and the slots are 0, 1, 0, so one setParam fills both places of A.
    for (const QString& name : m_paramNames) {
        int index = static_cast<int>(m_distinctNames.indexOf(name));
        if (index < 0) {
            index = static_cast<int>(m_distinctNames.size());
            m_distinctNames << name;
        }
        m_slotToName.push_back(index);
    }
    m_paramValues.resize(m_distinctNames.size());
    const QByteArray text = Win1250::encode(positional.sql);
    inTransaction([&](Firebird::ITransaction* transaction) {
        fb::Status status;
        // Length 0 means that the text ends at its zero byte, and 3 is the SQL dialect. The flag
        // brings the metadata along with the prepare, so the getters below need not ask the server
        // again.
        m_statement.reset(connection.attachment()->prepare(&status, transaction, 0, text.constData(), 3,
                                                           Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        const unsigned type = m_statement->getType(&status);
        // Only these two kinds are read through a cursor. Other statements may have output columns
        // as well, such as INSERT with RETURNING, and go through execute.
        m_isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
        m_inputMeta.reset(m_statement->getInputMetadata(&status));
        m_outputMeta.reset(m_statement->getOutputMetadata(&status));
        const unsigned count = m_outputMeta->getCount(&status);
        m_columns.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            Column c;
            c.name = Win1250::decode(QByteArray(m_outputMeta->getAlias(&status, i)));
            c.relation = Win1250::decode(QByteArray(m_outputMeta->getRelation(&status, i)));
            // The lowest bit only says whether the value may be null; without it the type compares
            // directly with the SQL_ constants.
            c.type = m_outputMeta->getType(&status, i) & ~1u;
            c.subType = m_outputMeta->getSubType(&status, i);
            c.scale = m_outputMeta->getScale(&status, i);
            c.length = m_outputMeta->getLength(&status, i);
            c.charSet = m_outputMeta->getCharSet(&status, i);
            c.offset = m_outputMeta->getOffset(&status, i);
            c.nullOffset = m_outputMeta->getNullOffset(&status, i);
            m_columns.push_back(c);
        }
        // 16 bytes to spare: the dataset copies texts out of a row in 16-byte blocks.
        m_outputBuffer.assign(m_outputMeta->getMessageLength(&status) + kMessageSlack, 0);
    });
    if (m_inputMeta) {
        fb::Status status;
        try {
            // buildInput looks up m_slotToName by the server's parameter number, so the two counts
            // must agree before it ever runs.
            if (m_inputMeta->getCount(&status) != static_cast<unsigned>(m_paramNames.size()))
                throw DbError(-804, 0, QStringLiteral("Liczba parametrów zapytania nie zgadza się z jego treścią."));
        } catch (const Firebird::FbException& e) {
            fb::rethrow(e);
        }
    }
}

Statement::~Statement()
{
    // Freeing the statement asks for the attachment too.
    const Connection::FirstCall first(m_connection);
    // The cursor goes before the transaction it was opened in, and the statement both belong to
    // goes last.
    m_cursor.reset();
    m_fetchTransaction.reset();
    m_inputMeta.reset();
    m_outputMeta.reset();
    m_statement.reset();
}

bool Statement::hasParam(const QString& name) const
{
    return m_distinctNames.contains(name.toUpper());
}

// Names are matched without regard to case, and a name the statement does not use is ignored, so
// callers may pass more values than it needs.
void Statement::setParam(const QString& name, const QVariant& value)
{
    const qsizetype index = m_distinctNames.indexOf(name.toUpper());
    if (index >= 0)
        m_paramValues[index] = value;
}

void Statement::setParams(const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setParam(it.key(), it.value());
}

void Statement::clearParams()
{
    // An empty QVariant is sent as NULL, so a parameter not set again afterwards is null and not
    // missing.
    for (QVariant& v : m_paramValues)
        v = QVariant();
}

// With two columns of the same name the first one wins; -1 means there is none, and it must not be
// passed on to value.
int Statement::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// Works in two passes, because the place of each value is known only once all types and lengths
// are. The first pass checks the values, chooses their types and encodes texts; the second writes
// them into the message. The returned buffer is laid out by inputMeta, so the two must be used
// together.
std::vector<unsigned char> Statement::buildInput(Firebird::ITransaction* transaction,
                                                 fb::Handle<Firebird::IMessageMetadata>& inputMeta)
{
    fb::Status status;
    const unsigned count = m_inputMeta->getCount(&status);
    // Starts from the server's own description, so a slot the loop leaves alone keeps its type and
    // length.
    fb::Handle<Firebird::IMetadataBuilder> builder(m_inputMeta->getBuilder(&status));
    std::vector<QByteArray> texts(count);
    {
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& value = m_paramValues[m_slotToName[i]];
            const unsigned original = m_inputMeta->getType(&status, i) & ~1u;
            if (value.isNull() || !value.isValid())
                continue;  // nulls need no conversion
            checkValue(value, original, m_inputMeta->getScale(&status, i), m_inputMeta->getLength(&status, i),
                       m_inputMeta->getCharSet(&status, i), m_paramNames.value(i));
            // The message carries only the blob's id; the contents are stored separately in the
            // second pass.
            if (original == SQL_BLOB)
                continue;  // keep the server's own type
            if (original == SQL_BOOLEAN) {
                continue;
            }
            if (value.metaType() == QMetaType::fromType<Decimal>()) {
                // The exact number as the scaled integer it is; the server rescales it.
                builder->setType(&status, i, SQL_INT64 | 1);
                builder->setScale(&status, i, -value.value<Decimal>().scale());
                builder->setSubType(&status, i, 0);
                builder->setLength(&status, i, 8);
                continue;
            }
            unsigned type = 0;
            switch (value.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                // Integers of every width travel as 64 bits; checkValue has already compared them
                // with the range of an integer column.
                type = SQL_INT64;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                type = SQL_DOUBLE;
                break;
            case QMetaType::QDate:
                type = SQL_TYPE_DATE;
                break;
            case QMetaType::QTime:
                type = SQL_TYPE_TIME;
                break;
            case QMetaType::QDateTime:
                type = SQL_TIMESTAMP;
                break;
            default: {
                type = SQL_VARYING;
                const unsigned charSet = isTextType(original) ? m_inputMeta->getCharSet(&status, i) : 0;
                // Kept for the second pass, since the length declared here must match the bytes
                // written there.
                texts[i] = bytesOf(value, charSet);
                builder->setType(&status, i, SQL_VARYING | 1);
                builder->setCharSet(&status, i, charSet);
                // An empty text still declares room for one byte; its real length, 0, is written
                // into the message.
                builder->setLength(&status, i, static_cast<unsigned>(std::max<qsizetype>(1, texts[i].size())));
                builder->setScale(&status, i, 0);
                builder->setSubType(&status, i, 0);
                continue;
            }
            }
            builder->setType(&status, i, type | 1);
            builder->setScale(&status, i, 0);
            builder->setSubType(&status, i, 0);
            // Pairs of a type and its size in bytes. A timestamp takes 8: a 4-byte date followed
            // by a 4-byte time.
            const unsigned lengths[] = {SQL_INT64, 8, SQL_DOUBLE, 8, SQL_TYPE_DATE, 4, SQL_TYPE_TIME, 4, SQL_TIMESTAMP, 8};
            for (size_t k = 0; k < std::size(lengths); k += 2)
                if (lengths[k] == type)
                    builder->setLength(&status, i, lengths[k + 1]);
        }
        // Offsets and the total length are settled here, so types must not change after this
        // point.
        inputMeta.reset(builder->getMetadata(&status));
        builder.reset();

        Firebird::IMessageMetadata* meta = inputMeta.get();
        std::vector<unsigned char> buffer(meta->getMessageLength(&status), 0);
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& value = m_paramValues[m_slotToName[i]];
            unsigned char* at = buffer.data() + meta->getOffset(&status, i);
            const bool isNull = value.isNull() || !value.isValid();
            // The null indicator is a separate 16-bit field: -1 for null, 0 for a value. It is
            // written for every slot, and for a null nothing else is.
            store<ISC_SHORT>(buffer.data() + meta->getNullOffset(&status, i), isNull ? -1 : 0);
            if (isNull)
                continue;
            const unsigned type = meta->getType(&status, i) & ~1u;
            switch (type) {
            case SQL_VARYING: {
                const QByteArray& bytes = texts[i];
                // A varying value is a 16-bit length followed by the bytes, hence the 2 added to
                // the address below.
                store<ISC_USHORT>(at, static_cast<ISC_USHORT>(bytes.size()));
                std::memcpy(at + 2, bytes.constData(), static_cast<size_t>(bytes.size()));
                break;
            }
            case SQL_INT64:
                // The units match the scale declared in the first pass, so both must come from the
                // same Decimal.
                store<ISC_INT64>(at, value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>().units()
                                                                                          : value.toLongLong());
                break;
            case SQL_DOUBLE:
                store<double>(at, value.toDouble());
                break;
            case SQL_TYPE_DATE:
                store<ISC_DATE>(at, iscFromDate(value.toDate()));
                break;
            case SQL_TYPE_TIME:
                store<ISC_TIME>(at, iscFromTime(value.toTime()));
                break;
            case SQL_TIMESTAMP: {
                const QDateTime dt = value.toDateTime();
                store<ISC_DATE>(at, iscFromDate(dt.date()));
                store<ISC_TIME>(at + 4, iscFromTime(dt.time()));
                break;
            }
            case SQL_BOOLEAN:
                store<unsigned char>(at, value.toBool() ? 1 : 0);
                break;
            case SQL_BLOB: {
                const int subType = meta->getSubType(&status, i);
                const QByteArray bytes = subType == isc_blob_text ? bytesOf(value, meta->getCharSet(&status, i))
                                                                  : value.toByteArray();
                ISC_QUAD id{};
                // Created in the transaction that runs the statement, because the new blob's id
                // has a meaning only there until a row takes it.
                fb::Handle<Firebird::IBlob> blob(
                    m_connection.attachment()->createBlob(&status, transaction, &id, 0, nullptr));
                for (qsizetype done = 0; done < bytes.size();) {
                    // A segment's length is limited to 16 bits, so larger values go in pieces:
                    // 70000 bytes are sent as 32768, 32768 and 4464. An empty value writes no
                    // segment and gives an empty blob, not a null.
                    const unsigned chunk = static_cast<unsigned>(std::min<qsizetype>(32768, bytes.size() - done));
                    blob->putSegment(&status, chunk, bytes.constData() + done);
                    done += chunk;
                }
                blob->close(&status);
                blob.release();  // a closed blob releases itself
                store<ISC_QUAD>(at, id);
                break;
            }
            default:
                throw DbError(-804, 0, QStringLiteral("Nieobsługiwany typ parametru %1.").arg(m_paramNames.value(i)));
            }
        }
        return buffer;
    }
}

int Statement::execute()
{
    int affected = 0;
    inTransaction([&](Firebird::ITransaction* transaction) {
        fb::Status status;
        fb::Handle<Firebird::IMessageMetadata> input;
        std::vector<unsigned char> buffer = buildInput(transaction, input);
        const bool hasOutput = !m_columns.empty();
        // A statement with output columns that is not a select, such as INSERT with RETURNING,
        // puts its single row straight into m_outputBuffer.
        m_statement->execute(&status, transaction, input.get(), buffer.empty() ? nullptr : buffer.data(),
                             hasOutput ? m_outputMeta.get() : nullptr, hasOutput ? m_outputBuffer.data() : nullptr);
        affected = static_cast<int>(m_statement->getAffectedRecords(&status));
    });
    return affected;
}

void Statement::fetch(const std::function<void(const unsigned char*)>& onRow)
{
    // A statement without a cursor is simply executed, and onRow is not called, even when it has
    // output columns.
    if (!m_isSelect) {
        execute();
        return;
    }
    inTransaction([&](Firebird::ITransaction* transaction) {
        fb::Status status;
        fb::Handle<Firebird::IMessageMetadata> input;
        std::vector<unsigned char> buffer = buildInput(transaction, input);
        fb::Handle<Firebird::IResultSet> cursor(m_statement->openCursor(
            &status, transaction, input.get(), buffer.empty() ? nullptr : buffer.data(), m_outputMeta.get(), 0));
        // Lets onRow read blobs of the current row; runInTransaction clears it again.
        m_activeTransaction = transaction;
        // Each row overwrites the one before it in the same buffer, so onRow must copy whatever it
        // wants to keep.
        while (cursor->fetchNext(&status, m_outputBuffer.data()) == Firebird::IStatus::RESULT_OK)
            onRow(m_outputBuffer.data());
        cursor->close(&status);
        cursor.release();  // a closed cursor releases itself
    });
}

void Statement::beginFetch()
{
    // Drops a fetch still open from an earlier call, so one statement has at most one cursor of
    // this kind.
    endFetch();
    // fetchSome commits the transaction when the rows run out, so it has to be one that belongs to
    // this fetch alone.
    if (!m_isSelect || m_connection.sharedTransaction())
        throw DbError(-901, 0, QStringLiteral("Odczyt wierszy częściami tylko dla zapytania poza wspólną transakcją."));
    try {
        RunWatched(m_connection, [&] {
            if (Interrupted())
                throw DbError(-901, isc_cancelled, QStringLiteral("Przerwano."));
            try {
                auto transaction = fb::startTransaction(m_connection.attachment());
                fb::Status status;
                fb::Handle<Firebird::IMessageMetadata> input;
                std::vector<unsigned char> buffer = buildInput(transaction.get(), input);
                m_cursor.reset(m_statement->openCursor(&status, transaction.get(), input.get(),
                                                       buffer.empty() ? nullptr : buffer.data(), m_outputMeta.get(), 0));
                // Handed over only after the cursor is open. If opening fails, the local handle
                // rolls the transaction back and the member stays empty.
                m_fetchTransaction = std::move(transaction);
            } catch (const Firebird::FbException& e) {
                fb::rethrow(e);
            }
        });
    } catch (const DbError& e) {
        endFetch();
        if (IsConnectionLost(e))
            m_connection.markLost();
        throw;
    }
}

// Returns true while the cursor stays open, which does not promise another row. With five rows and
// a more that allows exactly five, this call returns true and the next one finds the end and
// returns false without a row.
bool Statement::fetchSome(const std::function<void(const unsigned char*)>& onRow, const std::function<bool()>& more)
{
    // A fetch that was not begun or has already ended looks the same as one at its end, so a loop
    // on the result stops by itself.
    if (!m_cursor)
        return false;
    bool atEnd = false;
    try {
        RunWatched(m_connection, [&] {
            try {
                fb::Status status;
                m_activeTransaction = m_fetchTransaction.get();
                // Asked before each read, so a refusal leaves the next row on the cursor for the
                // following call.
                while (more()) {
                    if (m_cursor->fetchNext(&status, m_outputBuffer.data()) != Firebird::IStatus::RESULT_OK) {
                        atEnd = true;
                        break;
                    }
                    onRow(m_outputBuffer.data());
                }
                m_activeTransaction = nullptr;
                // The cursor is closed before its transaction is committed. Afterwards m_cursor is
                // empty, which later calls take as the end.
                if (atEnd) {
                    m_cursor->close(&status);
                    m_cursor.release();  // a closed cursor releases itself
                    fb::commit(m_fetchTransaction);
                }
            } catch (const Firebird::FbException& e) {
                fb::rethrow(e);
            }
        });
    } catch (...) {
        m_activeTransaction = nullptr;
        // Any exception, also one thrown by onRow or more, ends the whole fetch; it cannot be
        // continued from the failed row.
        endFetch();
        try {
            // Throws the current exception again only to sort it by type: a DbError may mark the
            // connection lost, and others pass on unchanged.
            throw;
        } catch (const DbError& e) {
            if (IsConnectionLost(e))
                m_connection.markLost();
            throw;
        }
    }
    return !atEnd;
}

void Statement::endFetch()
{
    const Connection::FirstCall first(m_connection);
    m_activeTransaction = nullptr;
    // The cursor is closed before its transaction goes. With nothing open both resets do nothing,
    // so the method may be called at any time.
    m_cursor.reset();
    m_fetchTransaction.reset();  // rolled back: it only read
}

QByteArray Statement::readBlob(const unsigned char* message, const Column& column)
{
    // A blob id in a row is only a reference, and its contents are read through the transaction
    // that fetched the row. Outside a row callback there is none.
    if (!m_activeTransaction)
        throw DbError(-901, 0, QStringLiteral("Odczyt pola typu blob poza odczytem wierszy."));
    // A null blob and an empty one both give an empty array; value tells them apart because it
    // tests for null first.
    if (load<ISC_SHORT>(message + column.nullOffset))
        return {};
    return fb::readBlob(m_connection.attachment(), m_activeTransaction, load<ISC_QUAD>(message + column.offset));
}

// message must be a row laid out as m_columns describes, and index must lie within the columns;
// neither is checked. A null field gives an invalid QVariant whatever its type.
QVariant Statement::value(const unsigned char* message, int index)
{
    const Column& c = m_columns[static_cast<size_t>(index)];
    if (load<ISC_SHORT>(message + c.nullOffset))
        return {};
    const unsigned char* at = message + c.offset;
    // Units 1234 in a column of scale -2 become Decimal(1234, 2), which is 12.34 with no rounding.
    const auto exact = [&](qint64 units) { return QVariant::fromValue(Decimal(units, -c.scale)); };
    switch (c.type) {
    case SQL_TEXT:
        if (c.charSet == kCharSetOctets)
            return QByteArray(reinterpret_cast<const char*>(at), c.length);
        return Win1250::decode(reinterpret_cast<const char*>(at), c.length);
    case SQL_VARYING: {
        // The first two bytes hold the length in use; what lies beyond it in the field is not part
        // of the value.
        const auto length = load<ISC_USHORT>(at);
        if (c.charSet == kCharSetOctets)
            return QByteArray(reinterpret_cast<const char*>(at + 2), length);
        return Win1250::decode(reinterpret_cast<const char*>(at + 2), length);
    }
    case SQL_SHORT:
        return c.scale < 0 ? exact(load<ISC_SHORT>(at)) : QVariant(int(load<ISC_SHORT>(at)));
    case SQL_LONG:
        return c.scale < 0 ? exact(load<ISC_LONG>(at)) : QVariant(int(load<ISC_LONG>(at)));
    case SQL_INT64:
        return c.scale < 0 ? exact(load<ISC_INT64>(at)) : QVariant(qlonglong(load<ISC_INT64>(at)));
    case SQL_FLOAT:
        return double(load<float>(at));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(at);
    case SQL_TYPE_DATE:
        return dateFromIsc(load<ISC_DATE>(at));
    case SQL_TYPE_TIME:
        return timeFromIsc(load<ISC_TIME>(at));
    case SQL_TIMESTAMP:
        // The time follows the 4-byte date, as buildInput writes it.
        return QDateTime(dateFromIsc(load<ISC_DATE>(at)), timeFromIsc(load<ISC_TIME>(at + 4)));
    case SQL_BOOLEAN:
        return bool(*at);
    case SQL_BLOB: {
        // Goes back to the server, so a blob column can be decoded only inside the row callback of
        // fetch or fetchSome; elsewhere readBlob throws.
        const QByteArray bytes = readBlob(message, c);
        if (c.subType == isc_blob_text && c.charSet != kCharSetOctets)
            return Win1250::decode(bytes);
        return bytes;
    }
    default:
        return {};
    }
}

}  // namespace olvex::db
