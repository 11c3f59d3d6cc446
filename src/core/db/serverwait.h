#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace olvex::db {

class Connection;
struct ConnectionParams;

// A server that stops answering (a hung host, a lost network) would hold the calling thread
// in the client library with no time limit, and every window with it. While a notice is
// installed, the database calls made on the notice's thread (the window thread) over a
// server run on a thread of their own; the window thread waits for them, and once a call
// has waited longer than the limit it shows the notice until the call is over. There the
// user can give the call up: the connection is cut, the call fails with a message saying
// so, and the next statement connects again. Calls of an embedded database (nothing to wait
// for but the disk) and calls of other threads run as before, on the calling thread.
class ServerWait {
public:
    // One call waiting for the server, as the notice sees it. Used on the window thread.
    class Call {
    public:
        virtual ~Call() = default;
        virtual bool finished() const = 0;
        // Breaks the call off; it then ends at once with the gave-up message.
        virtual void giveUp() = 0;
        virtual bool gaveUp() const = 0;
    };
    class Notice {
    public:
        virtual ~Notice() = default;
        // The call has waited past the limit: show it until call.finished(), and not
        // return before. Runs on the window thread.
        virtual void waitFor(Call& call) = 0;
    };

    // Installs the notice for the calling thread (null removes it) with its limit.
    static void Install(std::shared_ptr<Notice> notice, std::chrono::milliseconds limit);
    // True while the window thread waits for a call, the notice included.
    static bool Busy();
    // Gives up the call waited for now (nothing when none is); for the program's own end.
    static void GiveUp();

    // The message of a call given up.
    static const QString& GaveUpMessage();
};

// The steps of the database layer that may wait for a server run through these: work runs
// as ServerWait says and its exception passes to the caller. A call given up throws the
// gave-up error. RunWatched cuts the connection's attachment, marks the connection lost and
// waits for work to end. RunWatchedAlone is for a connection being made (nothing to cut
// yet): work must own all it uses, and a call given up is left to end alone.
void RunWatched(Connection& connection, const std::function<void()>& work);
// The same for work that waits for a row feed of the connection (see RowFeed) instead of
// calling the client itself: it does not hold the feed back (Connection::FirstCall).
void RunWatchedWaitingForFeed(Connection& connection, const std::function<void()>& work);
void RunWatchedAlone(const ConnectionParams& params, std::function<void()> work);

}  // namespace olvex::db
