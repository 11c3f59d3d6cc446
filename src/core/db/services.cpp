/*
 * Runs Firebird backup and restore actions through the client library's service interface. Each
 * public action attaches, fills a StartBuffer, starts the action and then asks for its state again
 * and again with query, whose raw bytes parseAnswer turns into an Answer. An answer with no data,
 * no waiting and no truncation ends the loop. The file variants share finish for that loop; the
 * streaming ones have their own, because the backup itself passes through the queries. m_service
 * is set only between attach and detach, and an action detaches on success and on failure alike.
 */
#include "services.h"

#include <ibase.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <memory>
#include <vector>

#include "fbapi.h"
#include "win1250.h"

namespace olvex::db {

namespace {

// The header keeps m_service as a void pointer so that it needs no Firebird types; each call on
// the service goes through this cast.
Firebird::IService* asService(void* handle)
{
    return static_cast<Firebird::IService*>(handle);
}

// A start buffer for one action; disposed with the object.
class StartBuffer {
public:
    // The action tag goes in first, and the arguments added later belong to it. Here and in the
    // methods below a Firebird exception is turned by fb::rethrow into the error type of this
    // layer, so callers need to handle only DbError.
    explicit StartBuffer(unsigned char action)
    {
        fb::Status status;
        try {
            m_builder = fb::util()->getXpbBuilder(&status, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
            m_builder->insertTag(&status, action);
        } catch (const Firebird::FbException& e) {
            fb::rethrow(e);
        }
    }
    ~StartBuffer()
    {
        if (m_builder)
            m_builder->dispose();
    }
    // The object owns the builder; a copy would dispose it a second time.
    StartBuffer(const StartBuffer&) = delete;
    StartBuffer& operator=(const StartBuffer&) = delete;

    // File names travel as the system names files (UTF-8), whatever their letters.
    void path(unsigned char tag, const QString& value) { text(tag, QFile::encodeName(value)); }
    // insertString reads up to the terminating zero, which constData of a QByteArray supplies.
    void text(unsigned char tag, const QByteArray& value)
    {
        fb::Status status;
        try {
            m_builder->insertString(&status, tag, value.constData());
        } catch (const Firebird::FbException& e) {
            fb::rethrow(e);
        }
    }
    void number(unsigned char tag, int value)
    {
        fb::Status status;
        try {
            m_builder->insertInt(&status, tag, value);
        } catch (const Firebird::FbException& e) {
            fb::rethrow(e);
        }
    }
    // Returns once the action has been accepted. The action then works on in the server, and its
    // output, its end and its later errors come only through query.
    void start(Firebird::IService* service)
    {
        fb::Status status;
        try {
            service->start(&status, m_builder->getBufferLength(&status), m_builder->getBuffer(&status));
        } catch (const Firebird::FbException& e) {
            fb::rethrow(e);
        }
    }

private:
    Firebird::IXpbBuilder* m_builder = nullptr;
};

// One answer of the service, parsed.
struct Answer {
    // Several items of one answer are joined here in the order they arrive.
    QByteArray data;        // isc_info_svc_to_eof or isc_info_svc_line
    int wanted = 0;         // isc_info_svc_stdin: bytes the service asks for
    bool waiting = false;   // nothing yet (timeout or not ready), the service runs on
    bool truncated = false;  // more output is ready than fitted
};

// The answer buffer's length travels as 16 bits.
constexpr unsigned kAnswerSize = 0xFFFF;
// Each query returns after at most this many seconds, data or not.
constexpr int kQueryTimeoutSeconds = 1;

// An answer is a row of items: a tag byte, then a payload whose form depends on the tag. For
// example the tag isc_info_svc_line, then 3, 0, 'a', 'b', 'c' and isc_info_end gives data "abc"
// with every flag false. isc_info_end stops the loop, and query fills the buffer with it
// beforehand.
Answer parseAnswer(const unsigned char* p, const unsigned char* end)
{
    Answer answer;
    while (p < end && *p != isc_info_end) {
        const unsigned char item = *p++;
        switch (item) {
        case isc_info_svc_to_eof:
        case isc_info_svc_line: {
            // The low byte comes first: 0x34 0x12 is 0x1234, or 4660. The length may exceed 32767:
            // 0x00 0x80 is 32768 here, where a signed 16-bit reading would make it negative.
            const int length = p[0] | (p[1] << 8);  // unsigned, unlike isc_portable_integer
            p += 2;
            answer.data.append(reinterpret_cast<const char*>(p), length);
            p += length;
            break;
        }
        case isc_info_svc_stdin:
            answer.wanted = isc_portable_integer(p, 4);
            p += 4;
            break;
        // These two tags carry no payload, so p stays where it is.
        case isc_info_svc_timeout:
        case isc_info_data_not_ready:
            answer.waiting = true;
            break;
        case isc_info_truncated:
            answer.truncated = true;  // the last item of a full answer
            return answer;
        default:
            // The payload size of an unknown item is not known either, so it cannot be skipped and
            // the rest of the answer cannot be read.
            throw DbError(0, 0, QStringLiteral("Nieoczekiwana odpowiedź menedżera usług bazy danych (%1).").arg(item));
        }
    }
    return answer;
}

// Asks the service once. send holds what goes to the service (a piece of the backup in restore,
// otherwise nothing), receive names the kinds of output wanted, and buffer is lent by the caller
// so that it is not allocated for each query.
Answer query(Firebird::IService* service, const QByteArray& send, const std::vector<unsigned char>& receive,
             std::vector<unsigned char>& buffer)
{
    QByteArray items = send;
    items.append(char(isc_info_svc_timeout));
    // The timeout travels as four bytes, the lowest first, so one second is 1, 0, 0, 0.
    const unsigned char seconds[4] = {kQueryTimeoutSeconds, 0, 0, 0};
    items.append(reinterpret_cast<const char*>(seconds), 4);
    // The buffer is reused, so bytes of the previous answer must not be taken for items of this
    // one.
    std::fill(buffer.begin(), buffer.end(), static_cast<unsigned char>(isc_info_end));
    fb::Status status;
    try {
        service->query(&status, static_cast<unsigned>(items.size()), reinterpret_cast<const unsigned char*>(items.constData()),
                       static_cast<unsigned>(receive.size()), receive.data(), static_cast<unsigned>(buffer.size()),
                       buffer.data());
    } catch (const Firebird::FbException& e) {
        fb::rethrow(e);
    }
    return parseAnswer(buffer.data(), buffer.data() + buffer.size());
}

// The service's error with the lines it printed before it: they say what went wrong.
DbError WithPrintedLines(const DbError& e, const QStringList& printed)
{
    QString text = e.message();
    if (!printed.isEmpty())
        text = printed.join(QLatin1Char('\n')) + QLatin1Char('\n') + text;
    // The codes, report and system error are copied over, so a caller that decides by them sees
    // the same error with a longer text.
    DbError told(e.sqlCode(), e.gdsCode(), text);
    told.setReport(e.codes(), e.arguments());
    told.setSystemError(e.systemError());
    return told;
}

}  // namespace

ServiceManager::ServiceManager(const ConnectionParams& params) : m_params(params)
{
}

ServiceManager::~ServiceManager()
{
    detach();
}

void ServiceManager::attach()
{
    // An attachment still held would be lost when m_service is overwritten.
    detach();
    fb::Status status;
    Firebird::IXpbBuilder* spb = nullptr;
    Firebird::IProvider* provider = nullptr;
    try {
        spb = fb::util()->getXpbBuilder(&status, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
        spb->insertString(&status, isc_spb_user_name, Win1250::encode(m_params.user).constData());
        spb->insertString(&status, isc_spb_password, Win1250::encode(m_params.password).constData());
        spb->insertTag(&status, isc_spb_utf8_filename);
        // With host "db1" and port 3050 the name is "db1/3050:service_mgr"; without a host it is
        // "service_mgr", the engine in this process.
        const QByteArray name = m_params.host.isEmpty()
                                    ? QByteArray("service_mgr")
                                    : QStringLiteral("%1/%2:service_mgr").arg(m_params.host).arg(m_params.port).toUtf8();
        provider = fb::master()->getDispatcher();
        // If this throws, m_service stays null and a later detach does nothing.
        m_service = provider->attachServiceManager(&status, name.constData(), spb->getBufferLength(&status),
                                                   spb->getBuffer(&status));
        provider->release();
        spb->dispose();
    } catch (const Firebird::FbException& e) {
        // Either pointer may still be null, depending on which call failed.
        if (provider)
            provider->release();
        if (spb)
            spb->dispose();
        fb::rethrow(e, false);
    }
}

void ServiceManager::detach()
{
    if (!m_service)
        return;
    fb::Status status;
    try {
        // A successful detach also frees the interface; after a failed one it must be released by
        // hand. The error goes no further, because detach runs in the destructor and in catch
        // blocks, where the first exception has to survive.
        asService(m_service)->detach(&status);
    } catch (const Firebird::FbException&) {
        asService(m_service)->release();
    }
    m_service = nullptr;
}

void ServiceManager::backup(const QString& database, const Sink& sink)
{
    attach();
    try {
        StartBuffer start(isc_action_svc_backup);
        start.path(isc_spb_dbname, database);
        // The name "stdout" makes the service hand the backup over in its answers instead of
        // writing a file.
        start.text(isc_spb_bkp_file, "stdout");
        // The backup only reads: collecting old record versions is left to the engine.
        start.number(isc_spb_options, isc_spb_bkp_no_garbage_collect);
        start.start(asService(m_service));
        const std::vector<unsigned char> receive = {isc_info_svc_to_eof};
        std::vector<unsigned char> buffer(kAnswerSize);
        for (;;) {
            // An empty answer alone does not mean the end: with waiting set the engine is still
            // working, and with truncated set more output is ready. Both lead to another query.
            const Answer answer = query(asService(m_service), {}, receive, buffer);
            if (!answer.data.isEmpty())
                sink(answer.data.constData(), answer.data.size());
            else if (!answer.waiting && !answer.truncated)
                break;  // the service has finished and everything is read
        }
    } catch (...) {
        // Detaching before the exception travels on also stops a backup whose sink has thrown.
        detach();
        throw;
    }
    detach();
}

void ServiceManager::backupToFile(const QString& database, const QString& file, const Waiting& waiting)
{
    attach();
    try {
        StartBuffer start(isc_action_svc_backup);
        start.path(isc_spb_dbname, database);
        start.path(isc_spb_bkp_file, file);
        start.number(isc_spb_options, isc_spb_bkp_no_garbage_collect);
        start.start(asService(m_service));
        // Errors of the action itself surface here, not in start, so this has to stay inside the
        // try block.
        finish(waiting);
    } catch (...) {
        detach();
        throw;
    }
    detach();
}

void ServiceManager::restoreFromFile(const QString& file, const QString& database, Indexes indexes,
                                     const Waiting& waiting)
{
    attach();
    try {
        StartBuffer start(isc_action_svc_restore);
        start.path(isc_spb_bkp_file, file);
        start.path(isc_spb_dbname, database);
        start.number(isc_spb_options,
                     isc_spb_res_create | (indexes == Indexes::Inactive ? isc_spb_res_deactivate_idx : 0));
        start.start(asService(m_service));
        finish(waiting);
    } catch (...) {
        detach();
        throw;
    }
    detach();
}

void ServiceManager::finish(const Waiting& waiting)
{
    // A quiet action prints nothing until its end: each query returns after its timeout.
    const std::vector<unsigned char> receive = {isc_info_svc_line};
    std::vector<unsigned char> buffer(kAnswerSize);
    // Kept only for the error text; after a successful run the lines are dropped.
    QStringList printed;
    for (;;) {
        // A signal's request (olvex-db) stops the service too: its detach breaks the action off.
        if (Interrupted())
            throw DbError(-901, isc_cancelled, QStringLiteral("Przerwano."));
        Answer answer;
        try {
            answer = query(asService(m_service), {}, receive, buffer);
        } catch (const DbError& e) {
            throw WithPrintedLines(e, printed);
        }
        if (!answer.data.isEmpty())
            printed << QString::fromUtf8(answer.data).trimmed();
        else if (!answer.waiting && !answer.truncated)
            break;
        // Called after each answer that does not end the loop, so printed lines make the calls
        // more frequent than the query timeout does.
        if (waiting)
            waiting();
    }
}

void ServiceManager::restore(const Source& source, const QString& database, Indexes indexes)
{
    attach();
    QStringList printed;
    try {
        StartBuffer start(isc_action_svc_restore);
        start.text(isc_spb_bkp_file, "stdin");
        start.path(isc_spb_dbname, database);
        start.number(isc_spb_options,
                     isc_spb_res_create | (indexes == Indexes::Inactive ? isc_spb_res_deactivate_idx : 0));
        start.start(asService(m_service));
        // One answer may bring a request for data and a printed line together, so the loop handles
        // both before the next query.
        const std::vector<unsigned char> receive = {isc_info_svc_stdin, isc_info_svc_line};
        std::vector<unsigned char> buffer(kAnswerSize);
        // The answer tells how much of the backup the service wants; the next query
        // carries it (at most what one item can hold).
        constexpr qsizetype kPiece = 32 * 1024;
        std::vector<char> piece(kPiece);
        QByteArray send;
        for (;;) {
            Answer answer;
            try {
                answer = query(asService(m_service), send, receive, buffer);
            } catch (const DbError& e) {
                throw WithPrintedLines(e, printed);
            }
            // The piece has been delivered; left in place it would be sent again with the next
            // query.
            send.clear();
            if (!answer.data.isEmpty())
                printed << QString::fromUtf8(answer.data).trimmed();
            if (answer.wanted > 0) {
                // The source may give less than was asked for; the header below carries the real
                // count.
                const qsizetype got = source(piece.data(), std::min<qsizetype>(kPiece, answer.wanted));
                // The item is a tag, the length with its low byte first, and the data. A full
                // piece of 32768 bytes has the length bytes 0x00 and 0x80. When the source is at
                // its end, got is 0 and an item without data goes out.
                const unsigned char header[3] = {isc_info_svc_line, static_cast<unsigned char>(got & 0xff),
                                                 static_cast<unsigned char>((got >> 8) & 0xff)};
                send.append(reinterpret_cast<const char*>(header), 3);
                send.append(piece.data(), got);
            } else if (answer.data.isEmpty() && !answer.waiting && !answer.truncated) {
                // Reached only when the service wants nothing, prints nothing and is not waiting.
                break;
            }
        }
    } catch (...) {
        detach();
        throw;
    }
    detach();
}

}  // namespace olvex::db
