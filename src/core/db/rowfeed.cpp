/*
 * Reads a select's rows on a background thread and passes them to the reader in blocks, so that
 * the reader can work while the next rows are fetched. The fetch thread fills a block without the
 * lock, then queues it under the mutex; take() moves queued blocks out, hands over their rows and
 * returns emptied buffers for reuse. One condition variable serves both directions: room for the
 * fetch, news for the reader. Stopping sets a flag, joins the thread and only then touches the
 * statement, which belongs to the fetch thread while it runs.
 */
#include "rowfeed.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "connection.h"
#include "dberror.h"
#include "statement.h"

namespace olvex::db {

namespace {

// Fetched rows waiting beyond this stop the fetch until the window's thread takes some:
// a window busy elsewhere does not make the feed hold the whole result twice.
constexpr size_t kMostReadyBytes = 64 * 1024 * 1024;
constexpr size_t kSlack = 16;  // readable past a message, as a statement's own buffer has

}  // namespace

RowFeed::RowFeed(std::unique_ptr<Statement> statement, int firstRows, int blockRows, int blockMs,
                 std::function<void()> arrived, int mostReadyBlocks)
    : m_statement(std::move(statement)),
      m_columns(m_statement->columns()),
      m_messageLength(m_statement->messageLength()),
      m_firstRows(std::max(firstRows, 1)),
      m_blockRows(std::max(blockRows, 1)),
      m_blockMs(blockMs),
      m_mostReadyBlocks(static_cast<size_t>(std::max(mostReadyBlocks, 0))),
      m_arrived(std::move(arrived))
{
    // Registered before the thread starts, so that a closing connection finds this feed. The
    // thread comes last because run() reads the other members at once.
    m_statement->connection().addFeed(this);
    m_thread = std::thread([this] { run(); });
}

RowFeed::~RowFeed()
{
    if (!m_statement)
        return;  // broken off, the connection may be gone
    stop();
    m_statement->connection().removeFeed(this);
}

void RowFeed::breakOff()
{
    stop(true);
    m_statement.reset();  // while its attachment is there
}

RowFeed::Block RowFeed::freshBlock()
{
    // Sized for the larger limit, so a spare buffer fits a first or a later block alike: limits of
    // 50 and 500 rows with 200-byte messages give 500 * 200 + 16 = 100016 bytes.
    const size_t rows = static_cast<size_t>(std::max(m_firstRows, m_blockRows));
    const std::lock_guard lock(m_mutex);
    if (!m_spare.empty()) {
        Block block = std::move(m_spare.back());
        m_spare.pop_back();
        block.rows = 0;
        return block;
    }
    Block block;
    block.bytes.resize(rows * m_messageLength + kSlack);
    return block;
}

// On the fetch thread.
void RowFeed::run()
{
    using Clock = std::chrono::steady_clock;
    Connection::SetFeedThread();
    Connection& connection = m_statement->connection();
    bool first = true;
    for (bool more = true; more;) {
        {
            std::unique_lock lock(m_mutex);
            // The limits are tested before a block is begun, not while it fills, so the ready
            // bytes can pass the limit by up to one block.
            m_changed.wait(lock, [this] {
                return m_stopping || (m_readyBytes < kMostReadyBytes &&
                                      (m_mostReadyBlocks == 0 || m_ready.size() < m_mostReadyBlocks));
            });
            if (m_stopping)
                break;
        }
        Block block = freshBlock();
        const size_t limit = static_cast<size_t>(first ? m_firstRows : m_blockRows);
        const Clock::time_point closesAt = Clock::now() + std::chrono::milliseconds(m_blockMs);
        std::exception_ptr failure;
        try {
            more = m_statement->fetchSome(
                [&](const unsigned char* message) {
                    std::memcpy(block.bytes.data() + block.rows * m_messageLength, message, m_messageLength);
                    ++block.rows;
                },
                [&] {
                    if (block.rows >= limit)
                        return false;
                    // The clock is asked every 64 rows; the first block waits for its rows.
                    if (!first && block.rows > 0 && (block.rows & 63) == 0 && Clock::now() >= closesAt)
                        return false;
                    if (connection.hasFirstCalls())
                        connection.waitForFirstCalls();
                    // Read without the mutex, hence atomic: a stop is noticed inside a block, not
                    // only between blocks.
                    return !m_stopping.load();
                });
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is kept for
            // take() to throw on the reader's thread.
            failure = std::current_exception();  // the rows fetched before it are handed over first
            more = false;
        }
        first = false;
        bool tell = false;
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            if (block.rows > 0) {
                m_readyBytes += block.rows * m_messageLength;
                m_ready.push_back(std::move(block));
            }
            m_failure = failure;
            m_atEnd = !more && !failure;
            // One call covers all that arrives until the next take(): three blocks queued before
            // the reader comes call arrived once.
            tell = !m_told && (!m_ready.empty() || !more);
            m_told = m_told || tell;
        }
        m_changed.notify_all();
        // Called with the mutex released, since take() locks it. It must not call stop() from
        // here: the thread would join itself.
        if (tell && m_arrived)
            m_arrived();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
}

bool RowFeed::take(const std::function<void(const unsigned char*)>& onRow, int maxBlocks)
{
    std::deque<Block> blocks;
    bool last = false;
    std::exception_ptr failure;
    {
        const std::lock_guard lock(m_mutex);
        // Cleared under the same lock that empties the queue, so a block queued afterwards calls
        // arrived again.
        m_told = false;
        const size_t count = maxBlocks < 0 ? m_ready.size() : std::min(m_ready.size(), static_cast<size_t>(maxBlocks));
        for (size_t i = 0; i < count; ++i) {
            m_readyBytes -= m_ready.front().rows * m_messageLength;
            blocks.push_back(std::move(m_ready.front()));
            m_ready.pop_front();
        }
        // The end or a failure counts only once the queue is empty; with five blocks ready and
        // maxBlocks 2, three stay and the result is true.
        if (m_ready.empty()) {
            if (m_brokenOff)
                failure = std::make_exception_ptr(DbError(
                    -901, 0,
                    QStringLiteral("Połączenie z bazą danych zamknięto, zanim odczytano wszystkie wiersze.")));
            else if (!m_stopping)
                failure = m_failure;
            last = m_atEnd || m_failure || m_ended || m_stopping;
        }
    }
    m_changed.notify_all();  // room for the fetch again
    // The rows are handed over without the lock, so the fetch can queue further blocks during a
    // slow onRow.
    for (Block& block : blocks) {
        for (size_t r = 0; r < block.rows; ++r)
            onRow(block.bytes.data() + r * m_messageLength);
        const std::lock_guard lock(m_mutex);
        if (m_spare.size() < 4)
            m_spare.push_back(std::move(block));
    }
    if (failure)
        std::rethrow_exception(failure);
    return !last;
}

void RowFeed::waitForRows()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_ready.empty() || m_atEnd || m_failure || m_ended || m_stopping; });
}

void RowFeed::stop(bool failed)
{
    bool brokenOff = false;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_stopping && !m_atEnd && !m_failure)
            brokenOff = m_brokenOff = failed;
        // Set under the mutex, so that a waiter cannot test its condition, miss the notification
        // and then sleep on.
        m_stopping = true;
        m_ready.clear();
        m_readyBytes = 0;
    }
    m_changed.notify_all();
    // Joined with the mutex free, because run() locks it once more to set m_ended. A repeated stop
    // finds the thread no longer joinable.
    if (m_thread.joinable())
        m_thread.join();
    if (m_statement)
        m_statement->endFetch();  // a fetch broken off: its cursor closed, its transaction rolled back
    if (brokenOff && m_arrived)
        m_arrived();  // the reader hears of it
}

}  // namespace olvex::db
