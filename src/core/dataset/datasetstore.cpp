/*
 * Keeps the rows of a query result as fixed-width records in m_records and their texts one after
 * another in m_text, and turns them into Qt values on request. The constructor plans the record
 * from the column descriptions, appendRow() fills it from a database message, and value(), bytes()
 * and orderKey() read it back through the same slots, so a change of the stored form must be made
 * on both sides. Blobs are stored as ids and read at first use, so the connection must still be
 * usable then. The page functions provide memory aligned for huge pages.
 */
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
#include "core/text/decimal.h"

namespace olvex {

namespace {

// Added to an ISC_DATE day count, this gives the Julian day that QDate::fromJulianDay() takes: day
// count 0 becomes 2400001.
constexpr qint64 kJulianDayOfIscZero = 2400001;
constexpr qint64 kMsPerDay = 86400000;

// Copies instead of casting the pointer, because a value may lie at an address not aligned for T.
template <typename T>
T load(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

// Has the kernel supply writable pages for a range in one call, instead of one fault per page at
// the first write. Existing contents stay as they are.
void prefaultPages(void* data, size_t fromBytes, size_t toBytes)
{
#ifdef MADV_POPULATE_WRITE
    constexpr uintptr_t kPage = 4096;
    // Below 65,536 bytes the call is skipped and the pages are faulted in as they are used.
    if (toBytes - fromBytes < 16 * kPage)
        return;
    const uintptr_t base = reinterpret_cast<uintptr_t>(data);
    // The start is rounded up and the end down, so only whole pages inside the range are touched.
    // With a page-aligned base, 5000 to 100000 becomes 8192 to 98304, which is 22 pages.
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

namespace {

constexpr size_t kHugePage = 2 * 1024 * 1024;

// An address range of bytes that starts on a huge-page boundary, reserved and not usable
// until mapped over.
void* reserveAligned(size_t bytes)
{
    // One huge page more than asked for guarantees an aligned start within the range. If the
    // kernel returns an address 1 MiB past a boundary, 1 MiB is cut off in front and 1 MiB behind.
    const size_t span = bytes + kHugePage;
    void* raw = mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(raw) + kHugePage - 1) & ~(kHugePage - 1);
    const size_t head = begin - reinterpret_cast<uintptr_t>(raw);
    if (head > 0)
        munmap(raw, head);
    // munmap needs begin + bytes on a page boundary, which sizes from mappedBytes() ensure.
    if (span - head > bytes)
        munmap(reinterpret_cast<void*>(begin + bytes), span - head - bytes);
    return reinterpret_cast<void*>(begin);
}

void askForHugePages(void* data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    madvise(data, bytes, MADV_HUGEPAGE);  // best effort: small pages work too, only slower
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace

// Rounds up to whole huge pages: 0 stays 0, 1 becomes 2,097,152 and 2,097,153 becomes 4,194,304.
size_t mappedBytes(size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

void* mapPages(size_t bytes)
{
    void* at = reserveAligned(bytes);
    // MAP_FIXED replaces the reservation in place, so the aligned address is kept and no other
    // mapping is hit.
    void* data = mmap(at, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (data == MAP_FAILED) {
        munmap(at, bytes);
        throw std::bad_alloc();
    }
    askForHugePages(data, bytes);
    return data;
}

// After growing, the old address is no longer valid and the caller must use the returned one.
// oldBytes has to be the size mapped now.
void* remapPages(void* data, size_t oldBytes, size_t newBytes)
{
    if (newBytes <= oldBytes) {  // shrinks where it is
        if (mremap(data, oldBytes, newBytes, 0) == MAP_FAILED)
            throw std::bad_alloc();
        return data;
    }
    // Moved (its pages, not their bytes) to a range that keeps the huge-page alignment.
    void* at = reserveAligned(newBytes);
    // The reservation at the target is replaced by the moved pages, so old and new contents do not
    // need memory at the same time.
    void* moved = mremap(data, oldBytes, newBytes, MREMAP_MAYMOVE | MREMAP_FIXED, at);
    if (moved == MAP_FAILED) {
        // Only the new range is released here; data is still the caller's.
        munmap(at, newBytes);
        throw std::bad_alloc();
    }
    askForHugePages(moved, newBytes);
    return moved;
}

// Null is ignored; otherwise bytes must be the full size now mapped, or the rest stays mapped.
void unmapPages(void* data, size_t bytes)
{
    if (data)
        munmap(data, bytes);
}

DatasetStore::DatasetStore(const std::vector<db::Column>& columns, db::Connection* connection)
    : m_connection(connection)
{
    // One bit per column, rounded up to bytes: 9 columns take 2.
    m_nullBytes = (columns.size() + 7) / 8;
    for (const db::Column& c : columns) {
        Slot slot{};
        // The kind decides which Qt type value() returns, while copy decides how the bytes are
        // moved and how wide they are stored.
        slot.kind = db::valueKind(c);
        slot.source = c.offset;
        slot.sourceNull = c.nullOffset;
        slot.length = c.length;
        // The database gives decimals a negative scale; the slot keeps the number of decimal
        // places, so -2 becomes 2.
        slot.scale = c.scale < 0 ? -c.scale : 0;
        switch (c.type) {
        case SQL_VARYING:
            slot.copy = Copy::Varying;
            break;
        case SQL_TEXT:
            // Only text loses its trailing blanks in appendRow(); in binary data a byte equal to a
            // blank is content.
            slot.copy = slot.kind == db::ValueKind::Text ? Copy::FixedText : Copy::FixedBinary;
            break;
        case SQL_BLOB:
            slot.copy = Copy::BlobId;
            break;
        case SQL_SHORT:
            slot.copy = c.scale < 0 ? Copy::ScaledShort : Copy::Short;
            break;
        case SQL_LONG:
            slot.copy = c.scale < 0 ? Copy::ScaledLong : Copy::Long;
            break;
        case SQL_INT64:
            slot.copy = c.scale < 0 ? Copy::ScaledInt64 : Copy::Int64;
            break;
        case SQL_FLOAT:
            slot.copy = Copy::Float;
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            slot.copy = Copy::Double;
            break;
        case SQL_TYPE_DATE:
            slot.copy = Copy::Date;
            break;
        case SQL_TYPE_TIME:
            slot.copy = Copy::Time;
            break;
        case SQL_TIMESTAMP:
            slot.copy = Copy::DateTime;
            break;
        case SQL_BOOLEAN:
            slot.copy = Copy::Boolean;
            break;
        default:  // a type the layer does not read: an empty text, as the kind says
            slot.copy = Copy::FixedText;
            slot.length = 0;
        }
        m_slots.push_back(slot);
    }
    // Record: the null bits, the 8-byte values, the 4-byte ones with where the texts start,
    // then the texts' 2-byte lengths (a text of a row holds at most 32,767 bytes).
    const auto isWide = [](Copy copy) { return copy >= Copy::Int64 || copy == Copy::BlobId; };
    // For the columns INTEGER, VARCHAR and BIGINT the null byte is padded to 8, BIGINT lies at 8,
    // INTEGER at 16, the text start at 20 and the VARCHAR length at 24; the end at 26 is rounded
    // up to a width of 32.
    size_t at = (m_nullBytes + 7) & ~size_t(7);
    for (Slot& slot : m_slots)
        if (isWide(slot.copy)) {
            slot.target = static_cast<uint32_t>(at);
            at += 8;
        }
    for (Slot& slot : m_slots)
        if (!isWide(slot.copy) && !isText(slot.copy)) {
            slot.target = static_cast<uint32_t>(at);
            at += 4;
        }
    m_hasText = std::any_of(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return isText(slot.copy); });
    if (m_hasText) {
        m_textStartAt = at;
        at += 4;
    }
    m_lengthsAt = at;
    uint32_t texts = 0;
    for (Slot& slot : m_slots)
        if (isText(slot.copy)) {
            // Numbers the texts in column order, the same order in which appendRow() stores them;
            // bytes() depends on that.
            slot.textIndex = texts++;
            slot.target = static_cast<uint32_t>(at);
            at += 2;
        }
    // Whole multiples of 8 keep the wide values of the following records aligned as well. Without
    // columns the width is still 8, so a record is never empty.
    m_width = std::max<size_t>((at + 7) & ~size_t(7), 8);
}

void DatasetStore::appendRow(const unsigned char* message)
{
    char* rec = m_records.extend(m_width);
    std::memset(rec, 0, m_nullBytes);  // a null's value is never read: only its bit is cleared
    if (m_hasText) {
        // The start of a row's texts is stored in 4 bytes.
        if (m_text.size() > UINT32_MAX)
            throw std::length_error("The list's texts exceed 4 GB.");
        const auto start = static_cast<uint32_t>(m_text.size());
        std::memcpy(rec + m_textStartAt, &start, 4);
    }
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = m_slots[i];
        char* to = rec + s.target;
        const unsigned char* at = message + s.source;
        // A nonzero indicator means null. Column 10 sets bit 2 of byte 1, the place where isNull()
        // looks.
        if (load<ISC_SHORT>(message + s.sourceNull) != 0) {
            rec[i >> 3] = static_cast<char>(rec[i >> 3] | (1 << (i & 7)));
            // The length must be zeroed all the same, because bytes() adds it up to find the texts
            // behind it.
            if (isText(s.copy))  // takes no bytes
                std::memset(to, 0, 2);
            continue;
        }
        switch (s.copy) {
        case Copy::Varying:
        case Copy::FixedText:
        case Copy::FixedBinary: {
            size_t length;
            const unsigned char* bytes = at;
            if (s.copy == Copy::Varying) {
                length = load<ISC_USHORT>(at);
                bytes = at + 2;
            } else {
                length = s.length;
                if (s.copy == Copy::FixedText)  // fixed-length text loses its padding
                    while (length > 0 && at[length - 1] == ' ')
                        --length;
            }
            // Short texts are the rule: copied in 16-byte blocks, which may read past the
            // text within the message (its buffer has that much to spare) and write into
            // the block's slack.
            char* into = m_text.room(length, 16);
            // A text of 20 bytes is copied as two blocks, 32 bytes in all; just 20 are committed,
            // so the next text follows directly and overwrites the slack.
            for (size_t done = 0; done < length; done += 16)
                std::memcpy(into + done, bytes + done, 16);
            m_text.commit(length);
            const auto stored = static_cast<uint16_t>(length);
            std::memcpy(to, &stored, 2);
            break;
        }
        case Copy::BlobId:
        case Copy::Int64:
        case Copy::ScaledInt64:
        case Copy::Double:
            std::memcpy(to, at, 8);
            break;
        case Copy::Long:
        case Copy::ScaledLong:
        case Copy::Float:
            std::memcpy(to, at, 4);
            break;
        case Copy::Short:
        case Copy::ScaledShort: {
            // Widened to 32 bits with its sign, so the readers need no separate case for short
            // columns.
            const int32_t v = load<ISC_SHORT>(at);
            std::memcpy(to, &v, 4);
            break;
        }
        case Copy::Boolean: {
            const int32_t v = *at;
            std::memcpy(to, &v, 4);
            break;
        }
        case Copy::Date: {
            const auto v = static_cast<int32_t>(load<ISC_DATE>(at) + kJulianDayOfIscZero);
            std::memcpy(to, &v, 4);
            break;
        }
        case Copy::Time: {
            // ISC_TIME counts ten-thousandths of a second and the store keeps milliseconds: noon,
            // 432,000,000, becomes 43,200,000. A remaining fraction of a millisecond is dropped.
            const auto v = static_cast<int32_t>(load<ISC_TIME>(at) / 10);
            std::memcpy(to, &v, 4);
            break;
        }
        case Copy::DateTime: {
            // Day and time become one count of milliseconds, which sorts in time order and which
            // value() splits again by division and remainder. The 64-bit constants keep the
            // product from overflowing.
            const int64_t v = (load<ISC_DATE>(at) + kJulianDayOfIscZero) * kMsPerDay + load<ISC_TIME>(at + 4) / 10;
            std::memcpy(to, &v, 8);
            break;
        }
        }
    }
    ++m_rows;
}

void DatasetStore::shrinkToFit()
{
    m_records.shrink_to_fit();
    m_text.shrink_to_fit();
}

bool DatasetStore::isNull(qint64 row, int column) const
{
    return (record(row)[column >> 3] >> (column & 7)) & 1;
}

// For text and blob columns only, as the others have no length entry. The pointer leads into the
// store's own data and should not be kept across appendRow() or shrinkToFit().
std::pair<const char*, size_t> DatasetStore::bytes(qint64 row, int column) const
{
    const Slot& s = m_slots[static_cast<size_t>(column)];
    if (s.copy == Copy::BlobId) {
        if (isNull(row, column))
            return {nullptr, 0};
        // Unique for each cell: with 5 columns, row 3 and column 2 give 17.
        const qint64 key = row * columnCount() + column;
        auto it = m_blobs.find(key);
        if (it == m_blobs.end()) {
            int64_t id = load<int64_t>(reinterpret_cast<const unsigned char*>(record(row) + s.target));
            // If the read throws, nothing is stored and the next call tries again. A successful
            // read is kept, so the database is asked once per cell.
            it = m_blobs.emplace(key, m_connection->readBlob(&id)).first;
        }
        return {it->second.constData(), static_cast<size_t>(it->second.size())};
    }
    // The text follows the row's texts before it.
    const char* rec = record(row);
    uint32_t begin;
    std::memcpy(&begin, rec + m_textStartAt, 4);
    const char* lengths = rec + m_lengthsAt;
    // With a start of 100 and lengths 5, 0 and 7, the third text begins at 105. The cost grows
    // with the number of texts in front of it.
    for (uint32_t i = 0; i < s.textIndex; ++i)
        begin += load<uint16_t>(reinterpret_cast<const unsigned char*>(lengths + 2 * i));
    const auto length = load<uint16_t>(reinterpret_cast<const unsigned char*>(lengths + 2 * s.textIndex));
    return {m_text.data() + begin, length};
}

// Null gives an invalid variant for all kinds. Text and binary go through bytes(), since their
// slot holds a length and not the content.
QVariant DatasetStore::value(qint64 row, int column) const
{
    if (isNull(row, column))
        return {};
    const Slot& s = m_slots[static_cast<size_t>(column)];
    const auto* at = reinterpret_cast<const unsigned char*>(record(row) + s.target);
    switch (s.kind) {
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
        return int(load<int32_t>(at));
    case db::ValueKind::Boolean:
        return load<int32_t>(at) != 0;
    case db::ValueKind::BigInteger:
        return qlonglong(load<int64_t>(at));
    case db::ValueKind::Decimal:
        // The stored integer is unscaled: 1234 with scale 2 stands for 12.34. The width must
        // follow copy, because short and long decimals occupy 4 bytes.
        return QVariant::fromValue(Decimal(s.copy == Copy::ScaledInt64 ? load<int64_t>(at) : load<int32_t>(at), s.scale));
    case db::ValueKind::Float:
        switch (s.copy) {
        case Copy::Float:
            return double(load<float>(at));
        default:
            return load<double>(at);
        }
    case db::ValueKind::Date:
        return QDate::fromJulianDay(load<int32_t>(at));
    case db::ValueKind::Time:
        return QTime::fromMSecsSinceStartOfDay(load<int32_t>(at));
    case db::ValueKind::DateTime: {
        const qint64 v = load<int64_t>(at);
        return QDateTime(QDate::fromJulianDay(v / kMsPerDay), QTime::fromMSecsSinceStartOfDay(int(v % kMsPerDay)));
    }
    }
    return {};
}

// Gives an integer that orders like the value, without building a QVariant. It returns false and
// leaves key untouched for null and for kinds without such a key, among them text and floating
// point; isNull() tells the two cases apart.
bool DatasetStore::orderKey(qint64 row, int column, qint64* key) const
{
    if (isNull(row, column))
        return false;
    const Slot& s = m_slots[static_cast<size_t>(column)];
    const auto* at = reinterpret_cast<const unsigned char*>(record(row) + s.target);
    switch (s.kind) {
    case db::ValueKind::Integer:
    case db::ValueKind::Boolean:
    case db::ValueKind::Date:
    case db::ValueKind::Time:
        *key = load<int32_t>(at);
        return true;
    case db::ValueKind::BigInteger:
    case db::ValueKind::DateTime:
        *key = load<int64_t>(at);
        return true;
    // Unscaled integers compare correctly because a column has one scale: 12.34 and 12.50 compare
    // as 1234 and 1250. Keys of columns with different scales are not comparable.
    case db::ValueKind::Decimal:
        *key = s.copy == Copy::ScaledInt64 ? load<int64_t>(at) : load<int32_t>(at);
        return true;
    default:
        return false;
    }
}

size_t DatasetStore::memoryBytes() const
{
    // Counts capacity, not size, so reserved room is included. The total rises as blobs are read
    // and kept.
    size_t total = m_records.capacity() + m_text.capacity();
    for (const auto& [key, blob] : m_blobs)
        total += static_cast<size_t>(blob.capacity()) + 32;
    return total;
}

}  // namespace olvex
