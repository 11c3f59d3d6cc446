/*
 * Keeps the template and backup folders for the run, turns stored relative paths into full ones
 * and opens them, and sets up the datasets of the catalogue and of the search. The path functions
 * build on TemplateFolder(), which is empty until SetTemplateFolder has been called. In
 * TdmfWzorDok the documents follow the current category as its detail; TdmfZnajdzWzorDok has a
 * single query that gets its SQL and parameters anew with each search.
 */
#include "templates/wzorydok.h"

#include <QFileInfo>

#include "core/dataset/dataset.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/desktop.h"

namespace olvex {

namespace {

QString& folderValue()
{
    static QString folder;
    return folder;
}

void caption(Dataset* ds, const char* field, const char* text)
{
    ds->fieldDef(QString::fromLatin1(field)).caption = QString::fromUtf8(text);
}

}  // namespace

QString& backupFolderValue()
{
    static QString folder;
    return folder;
}

void SetBackupFolderOfTemplates(const QString& folder)
{
    backupFolderValue() = folder;
}

QString BackupFolderOfTemplates()
{
    return backupFolderValue();
}

void SetTemplateFolder(const QString& folder)
{
    QString f = folder;
    // "/srv/dok//" becomes "/srv/dok"; the size test keeps a lone "/" from becoming empty.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    folderValue() = f;
}

QString TemplateFolder()
{
    return folderValue();
}

QString RelativeDocPath(const QString& fullPath)
{
    // Cut by length alone, so the path must lie under the template folder: with "/srv/dok",
    // "/srv/dok/a/b.odt" gives "a/b.odt".
    return fullPath.mid(TemplateFolder().size() + 1);
}

QString FullDocPath(const QString& relativePath)
{
    QString folder = TemplateFolder();
    // Only a folder of "/" still ends with a slash after SetTemplateFolder.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return (folder + relativePath).trimmed();
}

void OpenDocument(const QString& relativePath, QWidget*)
{
    if (relativePath.trimmed().isEmpty())
        return;
    const QString full = FullDocPath(relativePath);
    if (!QFileInfo::exists(full)) {
        ShowError(QStringLiteral("Plik w podanej ścieżce nie istnieje.\n Plik: ") + full + QStringLiteral("."));
        return;
    }
    OpenLocalFileOrSay(full);
}

TdmfWzorDok::TdmfWzorDok(QObject* owner) : QObject(owner)
{
    // Without a main connection the datasets are still created, with their SQL and captions, so
    // the object can be built.
    db::Connection* connection = HasMainConnection() ? &cnMain() : nullptr;
    qryKat = new Dataset(connection, this);
    qryKat->setObjectName(QStringLiteral("qryKat"));
    qryKat->setSql(QStringLiteral("SELECT\n  kwd_id\n, kwd_nazwa\nFROM kategorie_wzorow_dok\nORDER BY kwd_nazwa ASCENDING"));
    qryKat->setUpdateTable(QStringLiteral("kategorie_wzorow_dok"), {QStringLiteral("KWD_ID"), QStringLiteral("KWD_NAZWA")},
                           QStringLiteral("KWD_ID"));
    caption(qryKat, "KWD_ID", "Nr sys.");
    caption(qryKat, "KWD_NAZWA", "Kategorie");
    // The key is drawn as soon as the row is inserted, so it is known before the row is saved.
    qryKat->afterInsert = [](Dataset& ds) {
        ds.setValue(QStringLiteral("KWD_ID"), NewId(QStringLiteral("g_kategorie_wzorow_dok")));
    };

    qryDok = new Dataset(connection, this);
    qryDok->setObjectName(QStringLiteral("qryDok"));
    qryDok->setSql(QStringLiteral("SELECT\n  wdok_id\n, wdok_kwd_id\n, wdok_nazwa\n, wdok_sciezka\nFROM wzory_dokumentow\n"
                                  "WHERE wdok_kwd_id = :kwd_id\nORDER BY wdok_nazwa ASCENDING"));
    qryDok->setUpdateTable(QStringLiteral("wzory_dokumentow"),
                           {QStringLiteral("WDOK_ID"), QStringLiteral("WDOK_KWD_ID"), QStringLiteral("WDOK_NAZWA"),
                            QStringLiteral("WDOK_SCIEZKA")},
                           QStringLiteral("WDOK_ID"));
    // The kwd_id parameter of the query above takes the KWD_ID of the current category.
    qryDok->setMaster(qryKat, QStringLiteral("KWD_ID"), QStringLiteral("kwd_id"), QStringLiteral("WDOK_KWD_ID"));
    caption(qryDok, "WDOK_ID", "Nr sys.");
    caption(qryDok, "WDOK_KWD_ID", "Kategoria");
    caption(qryDok, "WDOK_NAZWA", "Dokumenty");
    caption(qryDok, "WDOK_SCIEZKA", "Ścieżka");
    qryDok->afterInsert = [this](Dataset& ds) {
        ds.setValue(QStringLiteral("WDOK_ID"), NewId(QStringLiteral("g_wzory_dokumentow")));
        // A new document belongs to the category current at that moment, so qryKat has to stand on
        // a row.
        ds.setValue(QStringLiteral("WDOK_KWD_ID"), qryKat->value(QStringLiteral("KWD_ID")));
    };
}

QString LikePattern(const QString& phrase, bool inside)
{
    QString escaped;
    escaped.reserve(phrase.size() + 4);
    // The backslash is escaped too, or one typed by the user would change the meaning of the
    // character after it. "5%_a" searched inside gives "%5\%\_a%"; without inside the leading "%"
    // is missing and the name must begin with the phrase.
    for (const QChar ch : phrase) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += ch;
    }
    return (inside ? QStringLiteral("%") : QString()) + escaped + QStringLiteral("%");
}

TdmfZnajdzWzorDok::TdmfZnajdzWzorDok(QObject* owner) : QObject(owner)
{
    qrySzuk = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qrySzuk->setObjectName(QStringLiteral("qrySzuk"));
    qrySzuk->fieldDef(QStringLiteral("WDOK_NAZWA")).caption = QStringLiteral("Nazwa wzoru dokumentu");
    qrySzuk->fieldDef(QStringLiteral("WDOK_SCIEZKA")).caption = QStringLiteral("Ścieżka");
}

void TdmfZnajdzWzorDok::SearchTemplates(const QString& phrase, bool inside, int limit)
{
    // The same dataset serves each search, so the previous result is closed before the SQL is set.
    qrySzuk->close();
    // The ESCAPE character must stay the one LikePattern puts in. DISTINCT works on name and path
    // together, so equal names with different paths both appear.
    qrySzuk->setSql(QStringList{QStringLiteral("SELECT FIRST (:maks) SKIP 0 DISTINCT"), QStringLiteral("  wdok_nazwa"),
                                QStringLiteral(", wdok_sciezka"), QStringLiteral("FROM wzory_dokumentow"),
                                QStringLiteral("WHERE wdok_nazwa LIKE :nazwa ESCAPE '\\'"), QStringLiteral("ORDER BY 1")});
    qrySzuk->setParam(QStringLiteral("maks"), limit);
    qrySzuk->setParam(QStringLiteral("nazwa"), LikePattern(phrase, inside));
    qrySzuk->open();
}

TSearchSettings& SearchSettings()
{
    // Created at the first call; callers change it in place through the reference.
    static TSearchSettings settings;
    return settings;
}

}  // namespace olvex
