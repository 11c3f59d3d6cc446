/*
 * Locates the build and source folders and runs a built program as a child process, blocking until
 * it ends or a time limit passes. When it cannot start or overruns, the result keeps exit code -1
 * and err holds the reason instead of the program's own output.
 */
#include "programs.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace olvex::test {

QString buildDir()
{
    const QString fromEnvironment = qEnvironmentVariable("OLVEX_BUILD_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // The path still includes the program's file name, so two steps up are needed: /b/tests/x
    // becomes /b/tests, then /b.
    QDir dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    dir.cdUp();
    dir.cdUp();
    return dir.path();
}

QString sourceDir()
{
    const QString fromEnvironment = qEnvironmentVariable("OLVEX_SOURCE_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(OLVEX_TEST_SOURCE_DIR) : fromEnvironment;
}

ProgramRun runProgram(const QString& name, const QStringList& arguments)
{
    return runProgram(name, arguments, {}, {});
}

ProgramRun runProgram(const QString& name, const QStringList& arguments, const QByteArray& input,
                      const QMap<QString, QString>& environment)
{
    ProgramRun run;
    QProcess process;
    if (!environment.isEmpty()) {
        // Setting an environment replaces the inherited one whole, so the additions go onto a copy
        // of ours.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (auto it = environment.cbegin(); it != environment.cend(); ++it)
            env.insert(it.key(), it.value());
        process.setProcessEnvironment(env);
    }
    // The program gets none of our descriptors: the embedded engine of this process holds
    // lock files and databases open (and flock()ed).
    process.setChildProcessModifier([] { ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); });
    process.start(QDir(buildDir()).filePath(name), arguments);
    if (!process.waitForStarted(10'000)) {
        run.err = process.errorString();
        return run;
    }
    process.write(input);
    // Gives the program end-of-file after the input, even an empty one; otherwise one reading to
    // the end would wait.
    process.closeWriteChannel();
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished(5'000);
        run.err = QStringLiteral("did not finish within a minute");
        return run;
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    // After a crash the exit code means nothing, so -1 stays.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

}  // namespace olvex::test
