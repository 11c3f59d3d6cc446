/*
 * Makes a complete embedded database in a fresh temporary folder, then opens the connection that
 * the tests share.
 */
#include "tempdatabase.h"

#include <QDir>
#include <stdexcept>

#include "dbcreate.h"

namespace olvex::test {

TempDatabase::TempDatabase() : m_dir(QDir::tempPath() + QStringLiteral("/olvex-testdb-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder: " + m_dir.errorString().toStdString());
    m_params.database = m_dir.filePath(QStringLiteral("olvex.fdb"));
    m_params.user = QStringLiteral("SYSDBA");  // embedded access checks no password
    // Must come before open(): the file gets its final name only at the end of createDatabase.
    dbtools::createDatabase({m_params, QString()});
    m_connection = std::make_unique<db::Connection>();
    m_connection->open(m_params);
}

TempDatabase::~TempDatabase()
{
    m_connection.reset();  // detach before the folder goes
}

}  // namespace olvex::test
