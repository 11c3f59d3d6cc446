#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "core/db/connection.h"

namespace olvex::test {

// A new embedded database with the whole schema and the reference rows, in a folder of its
// own that is removed with the object. Cheap enough to make one per test suite:
//
//   static void SetUpTestSuite() { db = std::make_unique<TempDatabase>(); }
//   static void TearDownTestSuite() { db.reset(); }
//
// Every connection to the file must be closed before the object goes.
class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    // Embedded parameters (empty host) for further connections of the same file.
    const db::ConnectionParams& params() const { return m_params; }
    // A connection kept open for the object's lifetime.
    db::Connection& connection() { return *m_connection; }
    // The folder the database lives in; a test may put further files there.
    QString folder() const { return m_dir.path(); }
    QString path() const { return m_params.database; }

private:
    QTemporaryDir m_dir;
    db::ConnectionParams m_params;
    std::unique_ptr<db::Connection> m_connection;
};

}  // namespace olvex::test
