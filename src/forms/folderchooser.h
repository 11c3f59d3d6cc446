#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace olvex {

// Choosing a folder on disk goes through one replaceable chooser, so that tests answer it
// instead of a person: given the owner, the caption and the folder to start in, it returns
// the chosen folder, or an empty text when the choice was cancelled.
using FolderChooser = std::function<QString(QWidget* owner, const QString& caption, const QString& start)>;

// Installs a chooser (an empty one restores the desktop's dialog) and returns the previous one.
FolderChooser SetFolderChooser(FolderChooser chooser);

QString ChooseFolder(QWidget* owner, const QString& caption, const QString& start);

}  // namespace olvex
