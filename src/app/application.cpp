/*
 * Catches exceptions at event delivery.
 */
#include "application.h"

#include "core/msg/messages.h"

namespace olvex {

OlvexApplication::OlvexApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool OlvexApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        // Covers std::exception and its descendants; after one, the event is reported as not
        // handled.
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowFailure(error);
        return false;
    }
}

}  // namespace olvex
