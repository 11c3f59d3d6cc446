#pragma once
#include <QStringList>

namespace olvex {

// The whole run of the program: start-up in its fixed order, then the message loop.
int RunOlvex(int argc, char** argv);

// The windows and prints by name, as start-up registers them: those of the registers and
// subsystems (before the session; their prints answer olvex --print too), then those the
// menu opens once the session is there.
void RegisterSubsystemForms();
void RegisterSessionForms();

// "olvex --check": reads the configuration as start-up does, prints what it found and
// tries the connection. Returns the exit status.
int RunCheck();

}  // namespace olvex
