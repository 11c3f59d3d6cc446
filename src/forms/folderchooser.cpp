/*
 * Sends each choice of a folder through one shared function, or through Qt's directory dialog
 * while none is installed.
 */
#include "forms/folderchooser.h"

#include <QFileDialog>

namespace olvex {

namespace {

// A static inside the function is created on first use, whatever the start-up order.
FolderChooser& chooser()
{
    static FolderChooser current;
    return current;
}

}  // namespace

FolderChooser SetFolderChooser(FolderChooser next)
{
    FolderChooser previous = std::move(chooser());
    chooser() = std::move(next);
    return previous;
}

QString ChooseFolder(QWidget* owner, const QString& caption, const QString& start)
{
    if (chooser())
        return chooser()(owner, caption, start);
    return QFileDialog::getExistingDirectory(owner, caption, start, QFileDialog::ShowDirsOnly);
}

}  // namespace olvex
