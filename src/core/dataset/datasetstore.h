#pragma once
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/db/statement.h"

namespace olvex {

namespace db {
class Connection;
}

// Makes the pages of a freshly grown block present in one call, instead of one fault
// per page as the rows are written (tens of thousands for a long list).
void prefaultPages(void* data, size_t fromBytes, size_t toBytes);

// Storage of a large block in pages of its own, given back to the system when freed: the
// allocator keeps what it was given for small blocks, and a list read again and again (each
// refresh of 100,000 persons) would leave the process holding every old copy's worth.
void* mapPages(size_t bytes);
void* remapPages(void* data, size_t oldBytes, size_t newBytes);
void unmapPages(void* data, size_t bytes);

// A growing array of plain values: large blocks live in pages of their own and grow by
// remapping them instead of copying, which keeps reading a long list free of repeated copies.
template <typename T>
class GrowBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    GrowBuffer() = default;
    GrowBuffer(const GrowBuffer&) = delete;
    GrowBuffer& operator=(const GrowBuffer&) = delete;
    GrowBuffer(GrowBuffer&& other) noexcept { swap(other); }
    GrowBuffer& operator=(GrowBuffer&& other) noexcept
    {
        swap(other);
        return *this;
    }
    ~GrowBuffer() { release(); }

    void push_back(T value)
    {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }
    void append(const T* values, size_t count)
    {
        if (m_size + count > m_capacity)
            grow(m_size + count);
        std::memcpy(m_data + m_size, values, count * sizeof(T));
        m_size += count;
    }
    void shrink_to_fit() { resizeStorage(m_size); }
    T& back() { return m_data[m_size - 1]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    const T* data() const { return m_data; }
    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }

private:
    void swap(GrowBuffer& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_mapped, other.m_mapped);
    }
    static constexpr size_t kMapFrom = 256 * 1024;  // bytes
    void release()
    {
        if (m_mapped)
            unmapPages(m_data, m_capacity * sizeof(T));
        else
            std::free(m_data);
        m_data = nullptr;
        m_capacity = 0;
        m_mapped = false;
    }
    void grow(size_t needed) { resizeStorage(std::max<size_t>({needed, m_capacity * 2, 4096 / sizeof(T)})); }
    void resizeStorage(size_t capacity)
    {
        if (capacity == 0) {
            release();
            return;
        }
        const size_t bytes = capacity * sizeof(T);
        T* data;
        if (m_mapped) {
            data = static_cast<T*>(remapPages(m_data, m_capacity * sizeof(T), bytes));
        } else if (bytes >= kMapFrom) {
            data = static_cast<T*>(mapPages(bytes));
            if (m_size > 0)
                std::memcpy(data, m_data, m_size * sizeof(T));
            std::free(m_data);
            m_mapped = true;
        } else {
            data = static_cast<T*>(std::realloc(m_data, bytes));
            if (!data)
                throw std::bad_alloc();
        }
        m_data = data;
        if (capacity > m_capacity)
            prefaultPages(m_data, m_size * sizeof(T), capacity * sizeof(T));
        m_capacity = capacity;
    }
    T* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    bool m_mapped = false;
};

// The rows of a select as read, kept column by column in their raw form: numbers as
// numbers and text as code page 1250 bytes in one block per column. Text becomes a
// QString only when a row is shown, sorted or searched; this keeps a list of a hundred
// thousand persons small and quick to read.
class DatasetStore {
public:
    // Memos and other blobs are kept as their ids and read through the connection the
    // first time they are needed: a list whose rows carry a memo then costs no round trip
    // per row to a server.
    DatasetStore(const std::vector<db::Column>& columns, db::Connection* connection);

    // Copies one fetched row.
    void appendRow(const unsigned char* message);
    void shrinkToFit();  // after the last row

    qint64 size() const { return m_rows; }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    db::ValueKind kind(int column) const { return m_columns[static_cast<size_t>(column)].kind; }

    bool isNull(qint64 row, int column) const;
    QVariant value(qint64 row, int column) const;
    // A whole-number, date, time or time-stamp cell as the number it is kept as, which orders
    // as the value does (a time stamp: milliseconds since Julian day 0); false for null or
    // another kind. Sorting reads this instead of building a QDateTime per row.
    bool orderKey(qint64 row, int column, qint64* key) const;
    // The raw bytes of a text, memo or binary cell (empty for null).
    std::pair<const char*, size_t> bytes(qint64 row, int column) const;
    // Approximate memory held by the rows, for measurements.
    size_t memoryBytes() const;

private:
    struct ColumnData {
        db::Column column;
        db::ValueKind kind;
        GrowBuffer<uint64_t> nulls;  // one bit a row
        GrowBuffer<int32_t> i32;     // Integer, Date (Julian day), Time (ms), Boolean
        GrowBuffer<int64_t> i64;     // BigInteger, DateTime (ms since Julian day 0), blob id
        GrowBuffer<double> f64;      // Float
        GrowBuffer<char> arena;      // Text, Memo, Binary bytes
        GrowBuffer<uint32_t> ends;   // end offset of each row's bytes in arena
    };
    std::vector<ColumnData> m_columns;
    qint64 m_rows = 0;
    db::Connection* m_connection;
    mutable std::unordered_map<qint64, QByteArray> m_blobs;  // by row * columns + column
};

}  // namespace olvex
