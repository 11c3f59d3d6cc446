/*
 * Walks a folder of templates into a TTemplateScan held in memory, and writes such a scan to the
 * database in place of the old catalogue. Scanner does the walking; a name the database cannot
 * hold is noted in the scan's lists and the walk goes on, so one message can name several. The two
 * steps are separate: the scan does not touch the database, and WriteTemplateCatalogue does not
 * look at the lists of problems, so the caller has to ask isStorable() in between.
 */
#include "templates/templateimport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "core/db/connection.h"
#include "core/db/statement.h"
#include "core/db/win1250.h"
#include "core/records/records.h"

namespace olvex {

namespace {

constexpr int kListed = 20;  // names listed in the message; the rest are counted

QString joinPath(const QString& folder, const QString& name)
{
    // An empty folder stands for the documents folder itself: no slash is put in front, as
    // FullDocPath adds the separator.
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

QString listed(const QStringList& items)
{
    QStringList lines;
    for (int i = 0; i < items.size() && i < kListed; ++i)
        lines << QStringLiteral("  ") + items[i];
    // Of 23 items, 20 are listed and the last line speaks of 3 more.
    if (items.size() > kListed)
        lines << QStringLiteral("  … i %1 innych").arg(items.size() - kListed);
    return lines.join(QLatin1Char('\n'));
}

class Scanner {
public:
    Scanner(TTemplateScan& scan, const QStringList& leftOut) : m_scan(scan)
    {
        // A folder that does not exist has an empty canonical path. It must stay out of the set,
        // or isLeftOut would match every path that cannot be resolved. Canonical paths also let a
        // link to a left-out folder be recognised.
        for (const QString& folder : leftOut)
            if (const QString canonical = QFileInfo(folder).canonicalFilePath(); !canonical.isEmpty())
                m_leftOut.insert(canonical);
    }

    // A folder the catalogue never takes in (the backups).
    bool isLeftOut(const QString& path) const { return m_leftOut.contains(QFileInfo(path).canonicalFilePath()); }

    // Whether the text can be stored; what cannot is noted.
    bool check(const QString& relative)
    {
        // Checked first, so a path with both troubles is noted only here. Past this point a
        // character takes one byte in code page 1250, and size() is the stored length.
        if (!db::Win1250::canEncode(relative)) {
            m_scan.unencodable << relative;
            return false;
        }
        if (relative.size() > kTemplateTextSize) {
            m_scan.tooLong << relative;
            return false;
        }
        return true;
    }

    // The files of the folder and, after them, of its subfolders; each folder once.
    void collect(const QString& path, const QString& relative, QSet<QString>& visited,
                 std::vector<TTemplateDocument>& documents)
    {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty() || visited.contains(canonical) || m_leftOut.contains(canonical))
            return;
        // Entered before going down, so a link leading back to this folder finds it visited and
        // the recursion ends.
        visited.insert(canonical);
        const QDir dir(path);
        for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
            const QString fileRelative = joinPath(relative, file.fileName());
            if (!check(fileRelative))
                continue;
            QString name = file.completeBaseName();
            if (name.isEmpty())  // ".profil": no name before the extension
                name = file.fileName();
            // The name needs no check of its own, being part of the path just checked.
            documents.push_back({name, fileRelative});
        }
        // A subfolder's name is not checked by itself: it is part of the path of every file below,
        // and a folder without files stores nothing.
        for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            collect(sub.filePath(), joinPath(relative, sub.fileName()), visited, documents);
    }

private:
    // The caller's scan, written to by check(); it must outlive the scanner.
    TTemplateScan& m_scan;
    QSet<QString> m_leftOut;
};

}  // namespace

int TTemplateScan::documentCount() const
{
    int n = 0;
    for (const TTemplateCategory& c : categories)
        n += static_cast<int>(c.documents.size());
    return n;
}

QString TTemplateScan::problemMessage() const
{
    QStringList parts;
    if (!unencodable.isEmpty())
        parts << QStringLiteral("Nazwy zawierające znaki spoza strony kodowej 1250:\n") + listed(unencodable);
    if (!tooLong.isEmpty())
        parts << QStringLiteral("Ścieżki dłuższe niż %1 znaków:\n").arg(kTemplateTextSize) + listed(tooLong);
    if (parts.isEmpty())
        return {};
    return QStringLiteral("Wzory dokumentów nie zostały zaimportowane, ponieważ następujących plików lub folderów "
                          "nie można zapisać w bazie danych. Zmień ich nazwy i powtórz import.\n\n") +
           parts.join(QStringLiteral("\n\n"));
}

TTemplateScan ScanTemplateFolder(const QString& documentsFolder, const QString& folder, const QStringList& leftOut)
{
    const QString root = QFileInfo(documentsFolder).canonicalFilePath();
    const QString chosen = QFileInfo(folder).canonicalFilePath();
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        throw TemplateImportError(QStringLiteral("Folder nie istnieje: ") + folder);
    // The slash keeps a neighbour out: "/srv/dok2" begins with "/srv/dok" but does not lie inside
    // it. Both paths are canonical, so a link pointing elsewhere is judged by its target.
    if (root.isEmpty() || (chosen != root && !chosen.startsWith(root + QLatin1Char('/'))))
        throw TemplateImportError(QStringLiteral("Wybrany folder leży poza folderem dokumentów, więc wzory nie "
                                                 "zostały zaimportowane.\nWybrany folder: ") +
                                  folder + QStringLiteral("\nFolder dokumentów: ") + documentsFolder);
    // With root "/srv/dok" and chosen "/srv/dok/wzory/a" this is "wzory/a"; the 1 skips the slash.
    const QString base = chosen == root ? QString() : chosen.mid(root.size() + 1);

    TTemplateScan scan;
    Scanner scanner(scan, leftOut);
    const QDir dir(chosen);
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        const QString relative = joinPath(base, sub.fileName());
        // The left-out test comes first, so a backup folder with an unstorable name does not stop
        // the import. Only the bare name is checked here, as it becomes the category's name; the
        // paths are checked in collect.
        if (scanner.isLeftOut(sub.filePath()) || !scanner.check(sub.fileName()))
            continue;
        TTemplateCategory category{sub.fileName(), {}};
        // A new set for each category, so a folder linked from two categories gives its documents
        // to both.
        QSet<QString> visited;
        scanner.collect(sub.filePath(), relative, visited, category.documents);
        scan.categories.push_back(std::move(category));
    }
    return scan;
}

int WriteTemplateCatalogue(db::Connection& connection, const TTemplateScan& scan)
{
    const int categories = static_cast<int>(scan.categories.size());
    const int documents = scan.documentCount();
    connection.inOneTransaction([&] {
        // The keys of the whole import at once: the new rows are those between first and last.
        const int lastCategory = GenId(QStringLiteral("g_kategorie_wzorow_dok"), categories, connection);
        // With 3 categories and a last key of 43, the new keys are 41 to 43.
        const int firstCategory = lastCategory - categories + 1;
        int document = GenId(QStringLiteral("g_wzory_dokumentow"), documents, connection) - documents + 1;
        db::Statement category(connection,
                               QStringLiteral("INSERT INTO kategorie_wzorow_dok (kwd_id, kwd_nazwa) VALUES (:id, :nazwa)"));
        db::Statement file(connection, QStringLiteral("INSERT INTO wzory_dokumentow (wdok_id, wdok_kwd_id, wdok_nazwa, "
                                                      "wdok_sciezka) VALUES (:id, :kwd, :nazwa, :sciezka)"));
        int key = firstCategory;
        for (const TTemplateCategory& c : scan.categories) {
            category.setParam(QStringLiteral("id"), key);
            category.setParam(QStringLiteral("nazwa"), c.name);
            category.execute();
            for (const TTemplateDocument& d : c.documents) {
                // Document keys run on across the categories, in the order of the scan.
                file.setParam(QStringLiteral("id"), document++);
                file.setParam(QStringLiteral("kwd"), key);
                file.setParam(QStringLiteral("nazwa"), d.name);
                file.setParam(QStringLiteral("sciezka"), d.relativePath);
                file.execute();
            }
            ++key;
        }
        // The old catalogue goes last; its documents go with their categories.
        connection.execute(QStringLiteral("DELETE FROM kategorie_wzorow_dok WHERE kwd_id < :first OR kwd_id > :last"),
                           {{QStringLiteral("first"), firstCategory}, {QStringLiteral("last"), lastCategory}});
    });
    return documents;
}

}  // namespace olvex
