#pragma once
#include <QString>
#include <exception>
#include <functional>

namespace olvex {

// The program's message boxes. Every box goes through one replaceable presenter, so that
// tests can answer them; the window layer installs the real one at start-up.
enum class MessageIcon { Warning, Error, Information, Question };
enum class MessageButtons { Ok, YesNo };

struct MessageRequest {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
};

// Returns true for Yes (or OK).
using MessagePresenter = std::function<bool(const MessageRequest&)>;

// Installs a presenter and returns the previous one.
MessagePresenter SetMessagePresenter(MessagePresenter presenter);

bool AskYesNo(const QString& text);                          // "Decyzja", warning, Yes/No
void ShowError(const QString& text);                         // "Błąd", error
void ShowErrorTitled(const QString& text, const QString& title);
void ShowInfo(const QString& text);                          // "Komunikat", information

// The general error display: a failure's own text in the error box; an aborted
// operation (the user was told already) shows nothing.
void ShowFailure(const std::exception& failure);
// Runs a command's handler; a failure goes to the general error display.
void RunGuarded(const std::function<void()>& body);

}  // namespace olvex
