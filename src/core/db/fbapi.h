#pragma once
// Internal to the database layer: access to the Firebird client interface.
#include <firebird/Interface.h>

#include <QByteArray>

#include "dberror.h"

namespace olvex::db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// A throwing status for one call sequence; disposed with the object.
class Status {
public:
    Status();
    ~Status();
    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper& wrapper() { return m_wrapper; }

private:
    Firebird::ThrowStatusWrapper m_wrapper;
};

// Turns the client's exception into the layer's DbError.
[[noreturn]] void rethrow(const Firebird::FbException& e);

// Starts a concurrency, no-wait read-write transaction.
Firebird::ITransaction* startTransaction(Firebird::IAttachment* attachment);
void commit(Firebird::ITransaction*& transaction);
void rollbackQuietly(Firebird::ITransaction*& transaction);

// The whole contents of a blob, read in the transaction; failures arrive as DbError.
QByteArray readBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, ISC_QUAD id);

}  // namespace olvex::db::fb
