#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace olvex {

class Dataset;

// The folder of the document templates, as the configuration file names it (without a
// trailing separator). The program sets it once at start.
void SetTemplateFolder(const QString& folder);
QString TemplateFolder();
// The folder of the automatic database backups (by default "kopie" in the documents
// folder): never taken into the template catalogue. The program sets it once at start.
void SetBackupFolderOfTemplates(const QString& folder);
QString BackupFolderOfTemplates();

// The path of a file under the template folder relative to it.
QString RelativeDocPath(const QString& fullPath);
// The template folder, a separator and the relative path, blanks removed at both ends.
QString FullDocPath(const QString& relativePath);

// Opens a template with the program the desktop associates with its type. Nothing happens
// for an empty path; a missing file gives the error box naming it.
void OpenDocument(const QString& relativePath, QWidget* owner = nullptr);

// The catalogue's data: categories by name and the documents of the current one by name.
class TdmfWzorDok : public QObject {
    Q_OBJECT
public:
    explicit TdmfWzorDok(QObject* owner = nullptr);
    Dataset* qryKat;
    Dataset* qryDok;
};

// The search's own query (qrySzuk) and its settings, kept for the run.
class TdmfZnajdzWzorDok : public QObject {
    Q_OBJECT
public:
    explicit TdmfZnajdzWzorDok(QObject* owner = nullptr);
    Dataset* qrySzuk;

    // Distinct name and path pairs whose name holds the phrase (inside) or begins with it,
    // at most limit of them, by name. "%" and "_" in the phrase are taken as themselves.
    void SearchTemplates(const QString& phrase, bool inside, int limit);
};

// The LIKE pattern of a phrase: its "%", "_" and "\" escaped with "\" (ESCAPE '\').
QString LikePattern(const QString& phrase, bool inside);

struct TSearchSettings {
    bool inside = true;
    int limit = 25;
    QStringList history;  // the phrases searched so far
};
// The search settings of this run.
TSearchSettings& SearchSettings();

}  // namespace olvex
