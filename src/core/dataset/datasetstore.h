#pragma once
#include <QVariant>
#include <cstdint>
#include <vector>

#include "core/db/statement.h"

namespace olvex {

// The rows of a select as read, kept column by column in their raw form: numbers as
// numbers and text as code page 1250 bytes in one block per column. Text becomes a
// QString only when a row is shown, sorted or searched; this keeps a list of a hundred
// thousand persons small and quick to read.
class DatasetStore {
public:
    explicit DatasetStore(const std::vector<db::Column>& columns);

    // Copies one fetched row (blobs are read through the statement's running fetch).
    void appendRow(db::Statement& statement, const unsigned char* message);
    void reserve(size_t rows);
    void shrinkToFit();  // after the last row

    qint64 size() const { return m_rows; }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    db::ValueKind kind(int column) const { return m_columns[static_cast<size_t>(column)].kind; }

    bool isNull(qint64 row, int column) const;
    QVariant value(qint64 row, int column) const;
    // The raw bytes of a text, memo or binary cell (empty for null).
    std::pair<const char*, size_t> bytes(qint64 row, int column) const;
    // Approximate memory held by the rows, for measurements.
    size_t memoryBytes() const;

private:
    struct ColumnData {
        db::Column column;
        db::ValueKind kind;
        std::vector<uint64_t> nulls;  // one bit a row
        std::vector<int32_t> i32;     // Integer, Date (Julian day), Time (ms), Boolean
        std::vector<int64_t> i64;     // BigInteger, DateTime (ms since Julian day 0)
        std::vector<double> f64;      // Float
        std::vector<char> arena;      // Text, Memo, Binary bytes
        std::vector<uint32_t> ends;   // end offset of each row's bytes in arena
    };
    std::vector<ColumnData> m_columns;
    qint64 m_rows = 0;
};

}  // namespace olvex
