#pragma once
#include <QStringList>

namespace olvex {

// A report straight into a PDF file, for scripts:
//
//   olvex --print NAME --pdf FILE [--rok YEAR | --data0 YYYY-MM-DD --data1 YYYY-MM-DD | --id KEY |
//         --ksiega KEY --rok YEAR | --dzien YYYY-MM-DD] [--cel TEXT] [--kaplan PRIEST] [--format A4|A5]
//         [--jeden-dzien tak|nie] --user LOGIN
//   olvex --print --help
//
// NAME is a print window's class name (TprtRocznikKsOch...); the parameter given must be
// the one that window asks for; --cel, --kaplan, --format and --jeden-dzien are handed to the
// print by name (TbcPrintDlg::SetOption) and refused by a print that takes none. A certificate is
// entered in the book of certificates issued. The configuration beside the program names the database;
// the user logs in as in the login dialog, with the password read from standard input (one
// line). The file is the PDF the preview saves. Messages go to standard error; the status
// is 0 when the file was written, 1 when it was not (refused login, no rows, failure), 2
// for a wrong command line. The print windows must be registered before.

// True when the arguments ask for the print command.
bool IsPrintCommand(int argc, char** argv);

// Runs the command in an application of its own (without a display when there is none).
int RunPrintCommand(int argc, char** argv);

// Runs the command; args as QCoreApplication::arguments() (the program first). Needs a
// QApplication.
int RunPrintCommand(const QStringList& args);

}  // namespace olvex
