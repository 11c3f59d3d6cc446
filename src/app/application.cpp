#include "application.h"

#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"

namespace olvex {

OlvexApplication::OlvexApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void ShowException(const std::exception& error)
{
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error))
        ShowError(dbError->message());
    else if (const auto* datasetError = dynamic_cast<const DatasetError*>(&error))
        ShowError(datasetError->message());
    else
        ShowError(QString::fromLocal8Bit(error.what()));
}

bool OlvexApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AbortOperation&) {
        return false;
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}

}  // namespace olvex
