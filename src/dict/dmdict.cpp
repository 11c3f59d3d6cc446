/*
 * Builds one dataset for each catalogue row, taking its select, update columns, captions and
 * handlers from that row, and keeps them in a map that Query searches. Datasets made later through
 * NewQuery pass through the same configure step, so they behave like the module's own. When one of
 * those posts or deletes, changed re-reads the module's dataset of the same dictionary. The
 * reporting years and the two read-only equipment lists have no catalogue row here and are set up
 * by hand in the constructor.
 */
#include "dmdict.h"

#include <QCoreApplication>
#include <QDate>
#include <QPointer>
#include <QStringList>

#include "core/db/connection.h"
#include "core/records/records.h"

namespace olvex {

namespace {

// A QPointer turns null once the module is destroyed, so DictModule can tell that it has to make a
// new one.
QPointer<TdmfDict>& theModule()
{
    static QPointer<TdmfDict> module;
    return module;
}

// Map keys are written and looked up through this, so "qryZawody" is stored and found as
// "QRYZAWODY".
QString up(const QString& name)
{
    return name.toUpper();
}

// The join brings in the group's name for display. The parentheses around the two flag conditions
// matter: AND binds tighter than OR, so without them a type of another group would pass on the
// second flag alone.
QString typesSelect()
{
    return QStringList{
        QStringLiteral("SELECT tpw_id, tpw_nazwa, tpw_kod, tpw_opis, tpw_gtw_id, tpw_f_aktualny, gtw_id, gtw_nazwa"),
        QStringLiteral("FROM typy_wyposazenia"),
        QStringLiteral("LEFT OUTER JOIN grupy_typow_wyp ON gtw_id = tpw_gtw_id"),
        QStringLiteral("WHERE (tpw_gtw_id = :gtw_id)"),
        QStringLiteral("AND ((tpw_f_aktualny = :f_aktualny_1)"),
        QStringLiteral("OR  (tpw_f_aktualny = :f_aktualny_2))")}
        .join(QLatin1Char('\n'));
}

// The select of a dictionary: every column, the entries whose active flag equals one of
// the two parameters; a dictionary under another only the entries of the master's row.
QString dictSelect(const TDictEntry& entry)
{
    if (entry.kind == TDictWindowKind::Types)
        return typesSelect();
    QStringList lines{QStringLiteral("SELECT *"), QStringLiteral("FROM ") + entry.table};
    const QString flag = entry.flagField();
    if (entry.linkColumn.isEmpty()) {
        lines << QStringLiteral("WHERE (%1 = :f_aktualny_1)").arg(flag)
              << QStringLiteral("OR  (%1 = :f_aktualny_2)").arg(flag);
    } else {
        // With link field F and link column C the text starts "WHERE (F = :C)", so the parameter
        // carries the link column's name. The flag pair stays in its own parentheses, or the OR
        // would let in rows of other masters.
        lines << QStringLiteral("WHERE (%1 = :%2)").arg(entry.linkField(), entry.linkColumn)
              << QStringLiteral("AND ((%1 = :f_aktualny_1)").arg(flag)
              << QStringLiteral("OR  (%1 = :f_aktualny_2))").arg(flag);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

TdmfDict& DictModule()
{
    // The pointer from new is not kept here because the constructor registers the object itself;
    // the application object, as parent, deletes it.
    if (!theModule())
        new TdmfDict(nullptr, QCoreApplication::instance());
    return *theModule();
}

TdmfDict::TdmfDict(db::Connection* connection, QObject* parent)
    : QObject(parent), m_connection(connection ? connection : &cnMain())
{
    setObjectName(QStringLiteral("TdmfDict"));
    // Registered before any dataset is built, so a DictModule() call made during construction
    // returns this object instead of creating a second module.
    theModule() = this;

    // Masters first: a dictionary under another follows the module's dataset of its master.
    for (const TDictEntry& entry : DictCatalogue()) {
        if (!entry.masterWindow.isEmpty())
            continue;
        m_queries[up(entry.dataset)] = NewQuery(entry, this);
    }
    // Query finds the master by window name among the datasets already in the map. A master not
    // built yet would come back null and configure would then skip the link, which is why this
    // needs a second pass.
    for (const TDictEntry& entry : DictCatalogue()) {
        if (entry.masterWindow.isEmpty())
            continue;
        m_queries[up(entry.dataset)] = NewQuery(entry, this, Query(entry.masterWindow));
    }

    qryLataSpr = new Dataset(m_connection, this);
    qryLataSpr->setObjectName(QStringLiteral("qryLataSpr"));
    qryLataSpr->setSql(QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM lata_sprawozdawcze")});
    // Only these two columns are written back, and the row is found by ROK_ID, which the user may
    // also edit within the year limits below.
    qryLataSpr->setUpdateTable(QStringLiteral("lata_sprawozdawcze"),
                               {QStringLiteral("ROK_ID"), QStringLiteral("ROK_F_ZAMKNIETY")}, QStringLiteral("ROK_ID"));
    {
        FieldDef& year = qryLataSpr->fieldDef(QStringLiteral("ROK_ID"));
        year.caption = QStringLiteral("Rok");
        year.required = true;
        year.minimum = kFirstYear;
        year.maximum = kLastYear;
        FieldDef& closed = qryLataSpr->fieldDef(QStringLiteral("ROK_F_ZAMKNIETY"));
        closed.caption = QStringLiteral("Zamknięty");
        closed.required = true;
    }
    // A one-character display column that is not stored; qryLataSprCalcFields fills it from
    // ROK_F_ZAMKNIETY.
    qryLataSpr->addCalcField(QStringLiteral("CLC_F_ZAMKNIETY"), FieldType::String, QStringLiteral("Zamknięty"), 1);
    qryLataSpr->afterInsert = [this](Dataset& d) { qryLataSprAfterInsert(d); };
    qryLataSpr->calcFields = [this](Dataset& d) { qryLataSprCalcFields(d); };
    SetEntityNames(qryLataSpr, QStringLiteral("Roku sprawozdawczego"), QStringLiteral("Rok sprawozdawczy"));

    qryTpWpsRO = new Dataset(m_connection, this);
    qryTpWpsRO->setObjectName(QStringLiteral("qryTpWpsRO"));
    // The condition on gtw_f_aktualny also removes types without a group: their joined flag is
    // null, which never equals 1. The outer join therefore gives the same rows as an inner one.
    qryTpWpsRO->setSql(QStringList{QStringLiteral("SELECT tpw_id, tpw_nazwa, tpw_kod, gtw_id, gtw_nazwa"),
                                   QStringLiteral("FROM typy_wyposazenia"),
                                   QStringLiteral("LEFT OUTER JOIN grupy_typow_wyp ON gtw_id = tpw_gtw_id"),
                                   QStringLiteral("WHERE tpw_f_aktualny = 1"),
                                   QStringLiteral("AND gtw_f_aktualny = 1")});
    const struct {
        const char* field;
        const char16_t* caption;
    } typeCaptions[] = {{"TPW_ID", u"Nr sys."},
                        {"TPW_NAZWA", u"Typ"},
                        {"TPW_KOD", u"Kod typu"},
                        {"GTW_ID", u"Nr sys. grupy"},
                        {"GTW_NAZWA", u"Grupa"}};
    for (const auto& c : typeCaptions)
        qryTpWpsRO->fieldDef(QString::fromLatin1(c.field)).caption = QString::fromUtf16(c.caption);

    qryGrpTpWpsRO = new Dataset(m_connection, this);
    qryGrpTpWpsRO->setObjectName(QStringLiteral("qryGrpTpWpsRO"));
    qryGrpTpWpsRO->setSql(QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM grupy_typow_wyp"),
                                      QStringLiteral("WHERE gtw_f_aktualny  = 1")});
    qryGrpTpWpsRO->setSortedFields(QStringLiteral("GTW_LP"));
}

TdmfDict::~TdmfDict()
{
    // A module constructed later may have taken over the pointer; destroying the older one must
    // not unregister it.
    if (theModule() == this)
        theModule() = nullptr;
}

Dataset* TdmfDict::Query(const QString& name) const
{
    // The catalogue accepts either name and the row supplies the dataset name, which is the map
    // key. The result is also null for a row whose dataset the constructor has not reached yet.
    const TDictEntry* entry = FindDictEntry(name);
    if (!entry)
        return nullptr;
    const auto found = m_queries.find(up(entry->dataset));
    return found == m_queries.end() ? nullptr : found->second;
}

Dataset* TdmfDict::NewQuery(const TDictEntry& entry, QObject* owner, Dataset* master)
{
    auto* dataset = new Dataset(m_connection, owner);
    configure(entry, *dataset, master);
    return dataset;
}

void TdmfDict::configure(const TDictEntry& entry, Dataset& ds, Dataset* master)
{
    ds.setObjectName(entry.dataset);
    ds.setSql(dictSelect(entry));

    // The update object: every stored column, the key included, found by the old key.
    QStringList names;
    for (const TDictColumn& column : entry.storedColumns())
        names << up(entry.column(column.name));
    ds.setUpdateTable(entry.table, names, up(entry.keyField()));

    for (const TDictColumn& column : entry.storedColumns()) {
        FieldDef& def = ds.fieldDef(up(entry.column(column.name)));
        def.caption = column.title;
        def.required = column.required;
        def.size = column.size;
        def.displayFormat = column.displayFormat;
    }
    // The active mark is a calculated field, shown under the row's own word for "active" and
    // filled in CalcFields.
    ds.addCalcField(up(entry.markField), FieldType::String, entry.activeWord, 1);
    // Columns without a calculation get no field here, matching CalcFields, which leaves them
    // alone.
    for (const TDictColumn& column : entry.others)
        if (column.calc != TDictCalc::None)
            ds.addCalcField(up(column.name), FieldType::String, column.title, column.size);
    // The group's fields come from the joined table, while updates go to the types' table only, so
    // they are closed to editing.
    if (entry.kind == TDictWindowKind::Types) {
        ds.fieldDef(QStringLiteral("GTW_ID")).readOnly = true;
        FieldDef& group = ds.fieldDef(QStringLiteral("GTW_NAZWA"));
        group.readOnly = true;
        group.caption = QStringLiteral("Grupa");
    }

    // Every entry by default (the windows and drop-downs set their own filter).
    SetActiveFilter(&ds, 3);
    if (!entry.linkColumn.isEmpty()) {
        const TDictEntry* masterEntry = FindDictEntry(entry.masterWindow);
        // The link pairs the master's key field with the select's parameter and this dataset's
        // link field. Without a master no link is made here.
        if (master && masterEntry)
            ds.setMaster(master, up(masterEntry->keyField()), entry.linkColumn, up(entry.linkField()));
    }

    const TDictEntry* e = &entry;  // catalogue rows live for the whole run
    // The handlers capture this module and the row by pointer, so the module must outlive the use
    // of every dataset configured here, including those owned by windows.
    ds.afterInsert = [this, e](Dataset& d) { AfterInsert(*e, d); };
    ds.calcFields = [this, e](Dataset& d) { CalcFields(*e, d); };
    ds.deleteError = [this, e](Dataset& d, const std::exception& error) { return DeleteError(*e, d, error); };
    ds.postError = [this, e](Dataset& d, const std::exception& error) { return PostError(*e, d, error); };
    ds.afterPost = [this, e](Dataset& d) { changed(*e, d); };
    ds.afterDelete = [this, e](Dataset& d) { changed(*e, d); };
}

void TdmfDict::changed(const TDictEntry& entry, Dataset& source)
{
    // What a dictionary window changed reaches the drop-downs bound to the module's dataset.
    Dataset* shared = Query(entry.dataset);
    // The source already holds its own change, and a closed dataset has nothing to re-read. One in
    // the middle of an edit is left as it is, so it does not pick up this change now.
    if (!shared || shared == &source || !shared->isActive() || shared->isEditing())
        return;
    shared->refresh();
}

void TdmfDict::AfterInsert(const TDictEntry& entry, Dataset& ds)
{
    ds.setValue(entry.keyField(), NewId(entry.generator()));
    if (entry.hasLp) {
        if (entry.linkColumn.isEmpty()) {
            ds.setValue(entry.lpField(), NextLp(entry.lpField(), entry.table));
        } else {
            // Under a master the numbering runs within the master's row.
            const QVariant parent = ds.value(entry.linkField());
            // The parent key is read from the new row, so the link field must be filled before
            // this handler runs; a null key counts as 0. MAX over no rows gives null, handled
            // below.
            const QVariant highest = m_connection->selectValue(
                QStringList{QStringLiteral("SELECT MAX( %1 ) max_lp").arg(entry.lpField()),
                            QStringLiteral("FROM ") + entry.table,
                            QStringLiteral("WHERE %1 = %2").arg(entry.linkField()).arg(parent.toInt())}
                    .join(QLatin1Char('\n')));
            // Numbers go up in tens within one master row: a highest of 30 gives 40, and the first
            // entry gets 10.
            ds.setValue(entry.lpField(), (highest.isNull() ? 0 : highest.toInt()) + 10);
        }
    }
    ds.setValue(entry.flagField(), 1);
    // Catalogue defaults come last, so a default for a column already set above replaces that
    // value.
    for (const auto& [column, value] : entry.defaults)
        ds.setValue(entry.column(column), value);
}

void TdmfDict::CalcFields(const TDictEntry& entry, Dataset& ds)
{
    ds.setValue(entry.markField, PlusMinus(ds.value(entry.flagField())));
    for (const TDictColumn& column : entry.others) {
        switch (column.calc) {
        case TDictCalc::PlusMinus:
            ds.setValue(column.name, PlusMinus(ds.value(entry.column(column.source))));
            break;
        case TDictCalc::Head255:
            // Long text is cut for the grid: 300 characters give the first 255, while shorter text
            // stays whole.
            ds.setValue(column.name, ds.text(entry.column(column.source)).left(255));
            break;
        case TDictCalc::None:
            break;
        }
    }
}

ErrorAction TdmfDict::DeleteError(const TDictEntry& entry, Dataset&, const std::exception&)
{
    // The message is built from the row's genitive name alone; the exception's details are not
    // used, unlike in PostError.
    return DeleteErrorMessage(entry.genitive);
}

ErrorAction TdmfDict::PostError(const TDictEntry& entry, Dataset&, const std::exception& error)
{
    return HandlePostError(entry.nominative, error);
}

void TdmfDict::qryLataSprAfterInsert(Dataset& ds)
{
    const QVariant highest = m_connection->selectValue(QStringLiteral("SELECT MAX( rok_id ) max_rok\nFROM lata_sprawozdawcze"));
    // Proposes the year after the highest recorded one, so 2023 gives 2024. An empty table makes
    // MAX null and the current year is used.
    ds.setValue(QStringLiteral("ROK_ID"), highest.isNull() ? QDate::currentDate().year() : highest.toInt() + 1);
    ds.setValue(QStringLiteral("ROK_F_ZAMKNIETY"), 0);
}

void TdmfDict::qryLataSprCalcFields(Dataset& ds)
{
    ds.setValue(QStringLiteral("CLC_F_ZAMKNIETY"), PlusMinus(ds.value(QStringLiteral("ROK_F_ZAMKNIETY"))));
}

}  // namespace olvex
