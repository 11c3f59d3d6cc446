#pragma once
#include <QString>

namespace olvex {

// Administrator mode: unlocked for the run by the marker file "olvex-administrator.key"
// beside the program, whose first line (blanks at both ends ignored) must hash with
// HashString to the installation's AdminKeyDigest. It unlocks the management of document
// templates and marks the main window's caption; it has nothing to do with the logged-in
// user's administrator flag.

// The installation setting: 40 upper-case hexadecimal digits (empty: the mode cannot be unlocked).
QString AdminKeyDigest();
// Full path of the marker file.
QString AdminMarkerFileName();
// Reads the marker file and decides the mode for the run; returns it. A missing or
// unreadable file, or another first line, means normal mode, without a message.
bool ReadAdminMode();
// The mode as last decided by ReadAdminMode (false before).
bool AdminMode();

}  // namespace olvex
