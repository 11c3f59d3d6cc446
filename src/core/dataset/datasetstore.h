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

// Makes the pages of a stretch of a block present in one call, instead of one fault per
// page as the rows are written (tens of thousands for a long list).
void prefaultPages(void* data, size_t fromBytes, size_t toBytes);

// Storage of a large block in pages of its own, given back to the system when freed: the
// allocator keeps what it was given for small blocks, and a list read again and again (each
// refresh of 100,000 persons) would leave the process holding every old copy's worth.
// Such a block is a whole number of huge pages (mappedBytes) and asks the system for huge
// pages: a list written row after row then costs a page fault and a translation entry every
// 2 MB instead of every 4 KB, which is most of the cost of keeping the rows on a virtual
// machine.
size_t mappedBytes(size_t bytes);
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
        if (m_size == m_warm)
            warm(m_size + 1);
        m_data[m_size++] = value;
    }
    void append(const T* values, size_t count)
    {
        if (m_size + count > m_warm)
            warm(m_size + count);
        std::memcpy(m_data + m_size, values, count * sizeof(T));
        m_size += count;
    }
    // Room for count more values and slack values past them, returned for the caller to
    // write whole blocks into; the values count once added with commit(count).
    T* room(size_t count, size_t slack)
    {
        if (m_size + count + slack > m_warm)
            warm(m_size + count + slack);
        return m_data + m_size;
    }
    void commit(size_t count) { m_size += count; }
    // Room for count more values at the end, returned for the caller to fill.
    T* extend(size_t count)
    {
        if (m_size + count > m_warm)
            warm(m_size + count);
        T* at = m_data + m_size;
        m_size += count;
        return at;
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
        std::swap(m_warm, other.m_warm);
    }
    static constexpr size_t kMapFrom = 2 * 1024 * 1024;  // bytes
    void release()
    {
        if (m_mapped)
            unmapPages(m_data, m_capacity * sizeof(T));
        else
            std::free(m_data);
        m_data = nullptr;
        m_capacity = 0;
        m_warm = 0;
        m_mapped = false;
    }
    // Makes room for needed values. Pages of a mapped block are made present a stretch at a
    // time just ahead of the writes: the kernel's zeroing then leaves them in the cache the
    // rows are written through, where making a whole doubled block present at once would
    // leave every line to be fetched from memory again.
    void warm(size_t needed)
    {
        if (needed > m_capacity)
            grow(needed);
        if (!m_mapped) {
            m_warm = m_capacity;
            return;
        }
        constexpr size_t kStretch = 256 * 1024 / sizeof(T);
        const size_t warm = std::min(m_capacity, std::max(needed, m_warm) + kStretch);
        prefaultPages(m_data, m_warm * sizeof(T), warm * sizeof(T));
        m_warm = warm;
    }
    void grow(size_t needed) { resizeStorage(std::max<size_t>({needed, m_capacity * 2, 4096 / sizeof(T)})); }
    void resizeStorage(size_t capacity)
    {
        if (capacity == 0) {
            release();
            return;
        }
        size_t bytes = capacity * sizeof(T);
        if (m_mapped || bytes >= kMapFrom) {
            bytes = mappedBytes(bytes);
            capacity = bytes / sizeof(T);
        }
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
        m_capacity = capacity;
        m_warm = m_mapped ? std::min(m_warm, capacity) : capacity;
    }
    T* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    size_t m_warm = 0;  // values up to here have their pages present
    bool m_mapped = false;
};

// The rows of a select as read, in their raw form: numbers as numbers and text as code
// page 1250 bytes. Text becomes a QString only when a row is shown, sorted or searched; this
// keeps a list of a hundred thousand persons small and quick to read.
//
// Each row is one fixed-width record (its null bits, every column's number, where its texts
// start in the one text block and the length of each) and its texts follow each other in
// that block: copying a fetched row writes two places in memory, whatever the number of
// columns, and as few bytes as the values take.
class DatasetStore {
public:
    // Memos and other blobs are kept as their ids and read through the connection the
    // first time they are needed: a list whose rows carry a memo then costs no round trip
    // per row to a server.
    DatasetStore(const std::vector<db::Column>& columns, db::Connection* connection);

    // Copies one fetched row; 16 bytes past the message must be readable (a statement's
    // row buffer has them).
    void appendRow(const unsigned char* message);
    void shrinkToFit();  // after the last row

    qint64 size() const { return m_rows; }
    int columnCount() const { return static_cast<int>(m_slots.size()); }
    db::ValueKind kind(int column) const { return m_slots[static_cast<size_t>(column)].kind; }

    bool isNull(qint64 row, int column) const;
    QVariant value(qint64 row, int column) const;
    // A whole-number, fixed-decimal (its units), date, time or time-stamp cell as the number it is kept as, which orders
    // as the value does (a time stamp: milliseconds since Julian day 0); false for null or
    // another kind. Sorting reads this instead of building a QDateTime per row.
    bool orderKey(qint64 row, int column, qint64* key) const;
    // The raw bytes of a text, memo or binary cell (empty for null).
    std::pair<const char*, size_t> bytes(qint64 row, int column) const;
    // Approximate memory held by the rows, for measurements.
    size_t memoryBytes() const;

private:
    // How a fetched value is turned into what the record keeps.
    enum class Copy : uint8_t {
        Varying,      // text or binary: bytes to the text block, the end into the record
        FixedText,    // CHAR: the same, without the padding
        FixedBinary,  // CHAR of octets: every byte
        BlobId,       // memo or binary blob: its 8-byte id
        Short,        // 4 bytes kept
        Long,
        Boolean,
        Date,         // Julian day
        Time,         // milliseconds of the day
        Int64,        // 8 bytes kept
        DateTime,     // milliseconds since Julian day 0
        ScaledShort,  // NUMERIC/DECIMAL kept as the scaled whole number, read as a Decimal
        ScaledLong,
        ScaledInt64,
        Float,
        Double,
    };
    struct Slot {
        db::ValueKind kind;
        Copy copy;
        uint32_t source;      // value's offset in the fetched message
        uint32_t sourceNull;  // its null indicator's
        uint32_t target;      // where the record keeps it (a text: its length)
        uint32_t length;      // declared length of CHAR
        uint32_t textIndex;   // a text's place among the row's texts
        int32_t scale;        // decimals of a scaled number
    };
    static bool isText(Copy copy) { return copy <= Copy::FixedBinary; }
    const char* record(qint64 row) const { return m_records.data() + static_cast<size_t>(row) * m_width; }

    std::vector<Slot> m_slots;
    size_t m_width = 0;           // of a record, in bytes
    size_t m_nullBytes = 0;
    size_t m_textStartAt = 0;     // record offset of where the row's texts start in m_text
    size_t m_lengthsAt = 0;       // record offset of the texts' lengths (2 bytes each)
    bool m_hasText = false;
    GrowBuffer<char> m_records;
    GrowBuffer<char> m_text;
    qint64 m_rows = 0;
    db::Connection* m_connection;
    mutable std::unordered_map<qint64, QByteArray> m_blobs;  // by row * columns + column
};

}  // namespace olvex
