#pragma once
#include <QString>

namespace olvex {

// One row of app_users in memory: who may work with the program.
struct TrAppUser {
    int Id = 0;
    QString Login;
    QString PwHash;
    QString FirstName;
    QString LastName;
    QString Note;
    bool Active = false;
    bool Administrator = false;
};

// The logged-in user, empty (key 0) until a login attempt loads a row. It is replaced by
// each attempt, so after a failed login it holds the last row loaded. Kept here, below the
// windows, because the subsystems ask it too (only an administrator deletes a book-year).
TrAppUser CurrentUser();
void SetCurrentUser(const TrAppUser& user);
QString CurrentLogin();
bool IsAdministrator();

// The functions of upr_fun that the program itself asks about.
constexpr int kUprAdnotacjePoufne = 11;  // "Adnotacje poufne"

// Whether the logged-in user has a function of upr_fun (an administrator has every one). The
// windows, prints, exports and the data report ask this one routine.
bool HasPermission(int function);
// The text of a margin note of a sensitive kind: shown, printed and exported only to a user
// with "Adnotacje poufne".
bool MaySeeSensitiveNotes();
// What a user without it sees instead of such a text.
QString HiddenNoteText();  // "(adnotacja poufna)"
// The SQL of a note's text as the user may see it, for a select over adnotacje (note) with
// the kind of the note (kind) and of the note it corrects (correctedKind; a correction of a
// sensitive note tells what it said) joined: the select's parameter :poufne takes
// SensitiveNotesParam(). Aliases are the program's own constants.
QString VisibleNoteTextSql(const QString& note, const QString& kind, const QString& correctedKind);
// The kind's name likewise: a sensitive kind names what happened, so it is hidden too.
QString VisibleKindSql(const QString& kind, const QString& correctedKind);
int SensitiveNotesParam();

}  // namespace olvex
