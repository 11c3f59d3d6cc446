#pragma once
// Internal to the database layer: access to the Firebird client interface.
#include <firebird/Interface.h>

#include <QByteArray>

#include "dberror.h"
#include "fbhandle.h"

namespace olvex::db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// A throwing status for one call sequence; disposed with the object.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper& wrapper() { return m_wrapper; }

private:
    Firebird::ThrowStatusWrapper m_wrapper;
};

// Turns the client's exception into the layer's DbError. While attaching (attached false) a
// network error means the connection was never made, not that it was lost: the error keeps
// the server's own text, and the caller's connection message goes with it.
[[noreturn]] void rethrow(const Firebird::FbException& e, bool attached = true);

// Starts a concurrency, no-wait read-write transaction; the handle rolls it back unless
// it was committed.
Handle<Firebird::ITransaction> startTransaction(Firebird::IAttachment* attachment);
// Commits and lets go of the transaction; when the commit fails it is rolled back.
void commit(Handle<Firebird::ITransaction>& transaction);

// The whole contents of a blob, read in the transaction; failures arrive as DbError.
QByteArray readBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, ISC_QUAD id);

}  // namespace olvex::db::fb
