#pragma once

namespace olvex {

// Before the application object: the environment Qt reads at its start. With no
// XDG_RUNTIME_DIR (su, ssh, cron, a virtual display) the folder Qt would fall back to is
// named here, so that no start prints a warning about it.
void PrepareDesktopEnvironment();

// After the application object, in olvex and Sekretor: Qt's own texts (file choosers,
// standard buttons, the print and page set-up dialogs, context menus) in Polish, and the
// program's icon on every window.
void InstallDesktopLook();

}  // namespace olvex
