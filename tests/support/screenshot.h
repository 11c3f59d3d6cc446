#pragma once
// With OLVEX_SCREENSHOT_DIR set, a test saves a window or a printed file there, to be
// looked at; without it nothing is written.
#include <QDir>
#include <QFile>
#include <QWidget>

namespace olvex::test {

inline void SaveScreenshot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

inline void KeepPrintedFile(const QString& file)
{
    const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(QFileInfo(file).fileName());
    QFile::remove(target);
    QFile::copy(file, target);
}

}  // namespace olvex::test
