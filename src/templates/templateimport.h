#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace olvex {

namespace db {
class Connection;
}

// Rebuilding the catalogue of document templates from a folder of the documents folder.
// Every subfolder directly in the chosen folder becomes a category; every file anywhere
// below it (a folder's own files before those of its subfolders, each by name) a document
// of that category, named by its file name without the last extension ("a.b.odt" is
// "a.b"). Files lying directly in the chosen folder are skipped. The files themselves are
// never touched.

struct TTemplateDocument {
    QString name;          // file name without its last extension
    QString relativePath;  // to the documents folder, with "/" between folders
};

struct TTemplateCategory {
    QString name;  // the subfolder's name
    std::vector<TTemplateDocument> documents;
};

struct TTemplateScan {
    std::vector<TTemplateCategory> categories;
    // What the catalogue cannot hold: relative paths (or category names) longer than 255
    // characters, and those with characters that code page 1250 has no place for.
    QStringList tooLong;
    QStringList unencodable;

    int documentCount() const;
    bool isStorable() const { return tooLong.isEmpty() && unencodable.isEmpty(); }
    // The message naming what cannot be stored; empty when everything can.
    QString problemMessage() const;
};

// A folder that cannot be imported (outside the documents folder, missing).
class TemplateImportError : public std::runtime_error {
public:
    explicit TemplateImportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The longest relative path and name the catalogue holds.
constexpr int kTemplateTextSize = 255;

// Reads the folder (nothing is written). Throws TemplateImportError when the folder does
// not exist or does not lie inside the documents folder (the stored paths are relative to
// it). Symbolic links are followed, but a folder already visited in this category is not
// entered again, so a link loop ends.
// Folders named in leftOut (the backup folder) are not entered.
TTemplateScan ScanTemplateFolder(const QString& documentsFolder, const QString& folder,
                                 const QStringList& leftOut = {});

// Replaces the whole catalogue by the scan in one transaction: the new categories and
// documents are written first, the old categories (and with them their documents) deleted
// last; on any failure nothing changes. Returns the number of documents written.
int WriteTemplateCatalogue(db::Connection& connection, const TTemplateScan& scan);

}  // namespace olvex
