#include "app/startup.h"
#include "core/db/connection.h"

int main(int argc, char** argv)
{
    const int status = olvex::RunOlvex(argc, argv);
    // Every connection is closed by now: the embedded engine ends cleanly and leaves the
    // database file free for the next process.
    olvex::db::ShutdownClient();
    return status;
}
