#include "datasetstore.h"

#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>

#include <sys/mman.h>

#include "core/db/connection.h"
#include "core/db/win1250.h"

namespace olvex {

namespace {

constexpr qint64 kJulianDayOfIscZero = 2400001;
constexpr qint64 kMsPerDay = 86400000;

template <typename T>
T load(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

void prefaultPages(void* data, size_t fromBytes, size_t toBytes)
{
#ifdef MADV_POPULATE_WRITE
    constexpr uintptr_t kPage = 4096;
    if (toBytes - fromBytes < 64 * kPage)
        return;
    const uintptr_t base = reinterpret_cast<uintptr_t>(data);
    const uintptr_t begin = (base + fromBytes + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (base + toBytes) & ~(kPage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);  // best effort
#else
    (void)data;
    (void)fromBytes;
    (void)toBytes;
#endif
}

void* mapPages(size_t bytes)
{
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    return data;
}

void* remapPages(void* data, size_t oldBytes, size_t newBytes)
{
    void* moved = mremap(data, oldBytes, newBytes, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        throw std::bad_alloc();
    return moved;
}

void unmapPages(void* data, size_t bytes)
{
    if (data)
        munmap(data, bytes);
}

DatasetStore::DatasetStore(const std::vector<db::Column>& columns, db::Connection* connection)
    : m_connection(connection)
{
    m_columns.reserve(columns.size());
    for (const db::Column& c : columns) {
        ColumnData data;
        data.column = c;
        data.kind = db::valueKind(c);
        m_columns.push_back(std::move(data));
    }
}

void DatasetStore::appendRow(const unsigned char* message)
{
    const qint64 row = m_rows;
    for (ColumnData& c : m_columns) {
        if ((row & 63) == 0)
            c.nulls.push_back(0);
        const bool null = load<ISC_SHORT>(message + c.column.nullOffset) != 0;
        if (null)
            c.nulls.back() |= uint64_t(1) << (row & 63);
        const unsigned char* at = message + c.column.offset;
        switch (c.kind) {
        case db::ValueKind::Text:
        case db::ValueKind::Binary:
        case db::ValueKind::Memo: {
            if (!null) {
                if (c.column.type == SQL_VARYING) {
                    const auto length = load<ISC_USHORT>(at);
                    c.arena.append(reinterpret_cast<const char*>(at + 2), length);
                } else if (c.column.type == SQL_TEXT) {
                    size_t length = c.column.length;
                    if (c.kind == db::ValueKind::Text)  // fixed-length text loses its padding
                        while (length > 0 && at[length - 1] == ' ')
                            --length;
                    c.arena.append(reinterpret_cast<const char*>(at), length);
                }
            }
            if (c.column.type == SQL_BLOB)  // the id only; the text is read when needed
                c.i64.push_back(null ? 0 : load<int64_t>(at));
            else
                c.ends.push_back(static_cast<uint32_t>(c.arena.size()));
            break;
        }
        case db::ValueKind::Integer:
            c.i32.push_back(null ? 0
                                 : (c.column.type == SQL_SHORT ? load<ISC_SHORT>(at) : load<ISC_LONG>(at)));
            break;
        case db::ValueKind::Boolean:
            c.i32.push_back(null ? 0 : *at);
            break;
        case db::ValueKind::BigInteger:
            c.i64.push_back(null ? 0 : load<ISC_INT64>(at));
            break;
        case db::ValueKind::Float: {
            double v = 0;
            if (!null) {
                const double scale = c.column.scale < 0 ? std::pow(10.0, -c.column.scale) : 1.0;
                switch (c.column.type) {
                case SQL_SHORT:
                    v = load<ISC_SHORT>(at) / scale;
                    break;
                case SQL_LONG:
                    v = load<ISC_LONG>(at) / scale;
                    break;
                case SQL_INT64:
                    v = double(load<ISC_INT64>(at)) / scale;
                    break;
                case SQL_FLOAT:
                    v = load<float>(at);
                    break;
                default:
                    v = load<double>(at);
                }
            }
            c.f64.push_back(v);
            break;
        }
        case db::ValueKind::Date:
            c.i32.push_back(null ? 0 : static_cast<int32_t>(load<ISC_DATE>(at) + kJulianDayOfIscZero));
            break;
        case db::ValueKind::Time:
            c.i32.push_back(null ? 0 : static_cast<int32_t>(load<ISC_TIME>(at) / 10));
            break;
        case db::ValueKind::DateTime:
            c.i64.push_back(null ? 0
                                 : (load<ISC_DATE>(at) + kJulianDayOfIscZero) * kMsPerDay +
                                       load<ISC_TIME>(at + 4) / 10);
            break;
        }
    }
    ++m_rows;
}

void DatasetStore::shrinkToFit()
{
    for (ColumnData& c : m_columns) {
        c.nulls.shrink_to_fit();
        c.i32.shrink_to_fit();
        c.i64.shrink_to_fit();
        c.f64.shrink_to_fit();
        c.arena.shrink_to_fit();
        c.ends.shrink_to_fit();
    }
}

bool DatasetStore::isNull(qint64 row, int column) const
{
    const ColumnData& c = m_columns[static_cast<size_t>(column)];
    return (c.nulls[static_cast<size_t>(row >> 6)] >> (row & 63)) & 1;
}

std::pair<const char*, size_t> DatasetStore::bytes(qint64 row, int column) const
{
    const ColumnData& c = m_columns[static_cast<size_t>(column)];
    const size_t r = static_cast<size_t>(row);
    if (c.column.type == SQL_BLOB) {
        if (isNull(row, column))
            return {nullptr, 0};
        const qint64 key = row * columnCount() + column;
        auto it = m_blobs.find(key);
        if (it == m_blobs.end()) {
            int64_t id = c.i64[r];
            it = m_blobs.emplace(key, m_connection->readBlob(&id)).first;
        }
        return {it->second.constData(), static_cast<size_t>(it->second.size())};
    }
    const uint32_t begin = r == 0 ? 0 : c.ends[r - 1];
    return {c.arena.data() + begin, c.ends[r] - begin};
}

QVariant DatasetStore::value(qint64 row, int column) const
{
    if (isNull(row, column))
        return {};
    const ColumnData& c = m_columns[static_cast<size_t>(column)];
    const size_t r = static_cast<size_t>(row);
    switch (c.kind) {
    case db::ValueKind::Text:
    case db::ValueKind::Memo: {
        const auto [data, length] = bytes(row, column);
        return db::Win1250::decode(data, static_cast<qsizetype>(length));
    }
    case db::ValueKind::Binary: {
        const auto [data, length] = bytes(row, column);
        return QByteArray(data, static_cast<qsizetype>(length));
    }
    case db::ValueKind::Integer:
        return int(c.i32[r]);
    case db::ValueKind::Boolean:
        return c.i32[r] != 0;
    case db::ValueKind::BigInteger:
        return qlonglong(c.i64[r]);
    case db::ValueKind::Float:
        return c.f64[r];
    case db::ValueKind::Date:
        return QDate::fromJulianDay(c.i32[r]);
    case db::ValueKind::Time:
        return QTime::fromMSecsSinceStartOfDay(c.i32[r]);
    case db::ValueKind::DateTime: {
        const qint64 v = c.i64[r];
        return QDateTime(QDate::fromJulianDay(v / kMsPerDay), QTime::fromMSecsSinceStartOfDay(int(v % kMsPerDay)));
    }
    }
    return {};
}

bool DatasetStore::orderKey(qint64 row, int column, qint64* key) const
{
    if (isNull(row, column))
        return false;
    const ColumnData& c = m_columns[static_cast<size_t>(column)];
    const size_t r = static_cast<size_t>(row);
    switch (c.kind) {
    case db::ValueKind::Integer:
    case db::ValueKind::Boolean:
    case db::ValueKind::Date:
    case db::ValueKind::Time:
        *key = c.i32[r];
        return true;
    case db::ValueKind::BigInteger:
    case db::ValueKind::DateTime:
        *key = c.i64[r];
        return true;
    default:
        return false;
    }
}

size_t DatasetStore::memoryBytes() const
{
    size_t total = 0;
    for (const auto& [key, blob] : m_blobs)
        total += static_cast<size_t>(blob.capacity()) + 32;
    for (const ColumnData& c : m_columns)
        total += c.nulls.capacity() * 8 + c.i32.capacity() * 4 + c.i64.capacity() * 8 + c.f64.capacity() * 8 +
                 c.arena.capacity() + c.ends.capacity() * 4;
    return total;
}

}  // namespace olvex
