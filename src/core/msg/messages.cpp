/*
 * Builds each message box as a request and hands it to the one current presenter, whose answer
 * only the yes/no question uses. Failures are turned into error boxes according to their exception
 * type, and the guarded runner feeds caught exceptions into that same path.
 */
#include "messages.h"

#include <cstdio>

#include "core/dataset/dataset.h"
#include "core/db/dberror.h"

namespace olvex {

namespace {

// Without a window layer (command-line tools) the messages go to the error stream
// and questions are answered No.
bool presentOnConsole(const MessageRequest& request)
{
    std::fprintf(stderr, "%s: %s\n", request.title.toUtf8().constData(), request.text.toUtf8().constData());
    return false;
}

MessagePresenter& presenter()
{
    // A function-local static is ready at its first use, even when that happens during another
    // file's static initialisation.
    static MessagePresenter current = presentOnConsole;
    return current;
}

bool present(const MessageRequest& request)
{
    return presenter()(request);
}

}  // namespace

MessagePresenter SetMessagePresenter(MessagePresenter next)
{
    MessagePresenter previous = presenter();
    // An empty function selects the console presenter, so the stored one can be called without a
    // check.
    presenter() = next ? std::move(next) : MessagePresenter(presentOnConsole);
    return previous;
}

bool AskYesNo(const QString& text)
{
    return present({QStringLiteral("Decyzja"), text, MessageIcon::Warning, MessageButtons::YesNo});
}

void ShowError(const QString& text)
{
    present({QStringLiteral("Błąd"), text, MessageIcon::Error, MessageButtons::Ok});
}

void ShowErrorTitled(const QString& text, const QString& title)
{
    present({title, text, MessageIcon::Error, MessageButtons::Ok});
}

void ShowInfo(const QString& text)
{
    present({QStringLiteral("Komunikat"), text, MessageIcon::Information, MessageButtons::Ok});
}

void ShowFailure(const std::exception& failure)
{
    // Tested before the other types, so an abort stays silent.
    if (dynamic_cast<const AbortOperation*>(&failure))
        return;
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&failure))
        ShowError(dbError->message());
    else if (const auto* datasetError = dynamic_cast<const DatasetError*>(&failure))
        ShowError(datasetError->message());
    else
        ShowError(QString::fromUtf8(failure.what()));
}

void RunGuarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& failure) {
        // Only exceptions derived from std::exception arrive here; other thrown types pass on to
        // the caller.
        ShowFailure(failure);
    }
}

}  // namespace olvex
