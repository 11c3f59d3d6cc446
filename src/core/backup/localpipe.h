#pragma once
#include <QString>
#include <QtGlobal>

namespace olvex::backup {

// Whether host names this machine, so that a server reached through it sees this machine's
// files: "localhost", a loopback address, this machine's name or one of its addresses.
bool IsThisMachine(const QString& host);

// A named pipe that a server on this machine, running as a user of its own, writes into and
// only this user reads. It lies in a fresh folder of the temporary folder that only this user
// may list (mkdtemp, 0711), under a random name of 128 bits; it is writable by others and
// readable by this user alone. Both names go as soon as a writer has come; the object removes
// whatever is left. Throws std::runtime_error (with the system's reason) when it cannot be made.
class LocalPipe {
public:
    LocalPipe();
    ~LocalPipe();
    LocalPipe(const LocalPipe&) = delete;
    LocalPipe& operator=(const LocalPipe&) = delete;

    QString path() const { return m_path; }

    // Waits at most timeoutMs for what a writer writes: the bytes read (> 0), 0 at its end
    // (once a writer came and went), kNothingYet while nothing came, -1 with errno on failure.
    static constexpr qsizetype kNothingYet = -2;
    qsizetype read(char* data, qsizetype capacity, int timeoutMs);
    // Whether a writer has opened the pipe.
    bool writerCame() const { return m_writerCame; }
    // Closes the reading end: a writer still writing gets EPIPE and stops.
    void closeReading();

private:
    void removeNames();

    QString m_folder;
    QString m_path;
    int m_fd = -1;
    bool m_named = false;
    bool m_writerCame = false;
};

}  // namespace olvex::backup
