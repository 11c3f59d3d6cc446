#pragma once
#include <QString>

class QWidget;

namespace olvex {

// The user manual: an HTML file beside the program, named after it (olvex -> olvex.html),
// opened in the user's browser. Every registered window and print has a chapter there whose
// anchor is its registered name, so that F1 opens the chapter of the window it is pressed in.

// Full path of the manual.
QString HelpFileName();

// The chapter of the window the widget is in: the registered name of the nearest window or
// print around it (an entry dialog counts as part of the window that opened it; a modal
// window run by name counts as that window); the active child window for the main window
// itself, and for an entry window made without an owner; empty when none is known (the
// manual opens at its table of contents).
QString HelpTopicOf(const QWidget* widget);

// Opens the manual at the chapter (at its beginning for an empty topic), through a page in
// the user's runtime folder that forwards to the chapter's anchor; when the file is
// missing, the error box "Nie znaleziono pliku pomocy. " with the full path looked for,
// and nothing else happens.
void ShowHelp(const QString& topic = {});

// F1 in any window of the program opens the manual at that window's chapter. A window's
// own F1 command, where one has it, comes first.
void InstallHelpKey();

}  // namespace olvex
