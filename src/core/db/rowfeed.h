#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "statement.h"

namespace olvex::db {

class Connection;

// The rows of a long select fetched on a thread of its own while the window's thread builds,
// paints and answers: the fetch thread copies each row's output message into blocks, and the
// window's thread takes the finished blocks and keeps their rows. The engine's work, most of
// a read, then runs beside the window's. The client serialises the calls on one attachment,
// so the window's other statements on the connection wait for at most one row's fetch.
//
// Everything but the fetch stays on the thread that made the feed: taking rows, stopping it,
// and the statement once the feed is done with it. A connection that closes (or attaches
// again after a lost server) breaks off its feeds first; their reads end with a failure.
class RowFeed {
public:
    // Takes a select whose cursor beginFetch opened and starts fetching its rows. The first
    // block closes after firstRows rows (what the first screen shows), later ones after
    // blockRows rows or blockMs milliseconds, whichever comes first (a server that sends rows
    // slowly still shows them as they come). arrived runs on the fetch thread when a block
    // is ready or the fetch ended while nothing was waiting to be taken: it only tells the
    // window's thread (a queued call), which then takes the rows. mostReadyBlocks > 0: the
    // fetch waits while that many blocks are ready and not taken (a test follows the read
    // block by block); else only while tens of megabytes are.
    RowFeed(std::unique_ptr<Statement> statement, int firstRows, int blockRows, int blockMs,
            std::function<void()> arrived, int mostReadyBlocks = 0);
    ~RowFeed();
    RowFeed(const RowFeed&) = delete;
    RowFeed& operator=(const RowFeed&) = delete;

    // Hands the rows of the finished blocks (at most maxBlocks of them; -1: all) to onRow in
    // their order, each row's message valid during the call only, 16 bytes past it readable.
    // False once every row was handed over. A failure of the fetch is thrown here once the
    // rows fetched before it were handed over.
    bool take(const std::function<void(const unsigned char* message)>& onRow, int maxBlocks = -1);
    // Waits until a block is ready to be taken or the fetch ended.
    void waitForRows();
    // Breaks the fetch off: the thread has ended, the cursor is closed and its transaction
    // rolled back on return. Rows not yet taken are dropped; the next take() ends quietly,
    // or (failed, when rows were still to come) says the read was broken off, and arrived
    // runs (here) to tell the reader so.
    void stop(bool failed = false);
    const std::vector<Column>& columns() const { return m_columns; }

    // For the connection that closes: stop(true), and the statement freed while the
    // attachment is there; the feed no longer belongs to the connection.
    void breakOff();

private:
    struct Block {
        std::vector<unsigned char> bytes;
        size_t rows = 0;
    };
    void run();
    Block freshBlock();

    std::unique_ptr<Statement> m_statement;  // null once broken off
    const std::vector<Column> m_columns;
    const size_t m_messageLength;
    const int m_firstRows, m_blockRows, m_blockMs;
    const size_t m_mostReadyBlocks;
    std::function<void()> m_arrived;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Block> m_ready;   // fetched, not yet taken
    std::vector<Block> m_spare;  // taken, for the fetch to fill again
    size_t m_readyBytes = 0;
    bool m_told = false;                 // arrived ran since the last take
    std::atomic<bool> m_stopping{false}; // the fetch is asked to end (set under the mutex)
    bool m_ended = false;     // the fetch thread is done
    bool m_atEnd = false;     // the last row was fetched
    bool m_brokenOff = false; // stopped with a failure
    std::exception_ptr m_failure;
    std::thread m_thread;
};

}  // namespace olvex::db
