#pragma once
#include <QString>

namespace olvex {

// The user manual: an HTML file beside the program, named after it (olvex -> olvex.html),
// opened in the user's browser.

// Full path of the manual.
QString HelpFileName();

// Opens the manual; when the file is missing, the error box "Nie znaleziono pliku pomocy. "
// with the full path looked for, and nothing else happens.
void ShowHelp();

}  // namespace olvex
