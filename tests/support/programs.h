#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

namespace olvex::test {

// The build folder: $OLVEX_BUILD_DIR as CTest sets it, else the parent of the test program's folder.
QString buildDir();
// The source folder: $OLVEX_SOURCE_DIR as CTest sets it, else the one the tests were built from.
QString sourceDir();

struct ProgramRun {
    int exitCode = -1;  // -1 when the program crashed or did not finish in time
    QString out;
    QString err;
};

// Runs one of the project's programs (build/olvex-db, ...) to its end, bounded by a minute.
ProgramRun runProgram(const QString& name, const QStringList& arguments);
// The same with input on its standard input and variables added to its environment.
ProgramRun runProgram(const QString& name, const QStringList& arguments, const QByteArray& input,
                      const QMap<QString, QString>& environment);

}  // namespace olvex::test
