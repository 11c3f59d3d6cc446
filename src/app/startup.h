#pragma once
#include <QStringList>

namespace olvex {

// The whole run of the program: start-up in its fixed order, then the message loop.
int RunOlvex(int argc, char** argv);

// "olvex --check": reads the configuration as start-up does, prints what it found and
// tries the connection. Returns the exit status.
int RunCheck();

}  // namespace olvex
