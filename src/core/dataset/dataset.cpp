/*
 * Keeps the rows of one select in memory with a cursor, an edit buffer and a sort order, and
 * writes changes back by insert, update and delete statements. Opening fills a DatasetStore at
 * once or in slices through a RowFeed, whose rows the dataset's own thread takes over. m_order
 * lists the row ids as shown: ids below the store's size are rows as read, higher ones were added
 * later, and m_saved overrides either kind. Steps that need the whole list call readRest first.
 * Datasets of one select may share a store and a log of changes, replayed when another of them
 * opens.
 */
#include "dataset.h"

#include <ibase.h>

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/rowfeed.h"
#include "core/db/serverwait.h"
#include "core/db/statement.h"
#include "core/db/win1250.h"
#include "core/msg/messages.h"
#include "core/text/decimal.h"
#include "core/text/formats.h"
#include "datasetstore.h"
#include "lookuptable.h"

namespace olvex {

namespace {

// The kind comes from db::valueKind; the raw column type is looked at only to tell a SMALLINT from
// a wider integer. The return after the switch covers a kind outside the listed ones, which is
// then treated as text.
FieldType fieldTypeOf(const db::Column& column)
{
    switch (db::valueKind(column)) {
    case db::ValueKind::Text:
        return FieldType::String;
    case db::ValueKind::Integer:
        return column.type == SQL_SHORT ? FieldType::SmallInt : FieldType::Integer;
    case db::ValueKind::BigInteger:
        return FieldType::BigInt;
    case db::ValueKind::Float:
        return FieldType::Float;
    case db::ValueKind::Decimal:
        return FieldType::Decimal;
    case db::ValueKind::Date:
        return FieldType::Date;
    case db::ValueKind::Time:
        return FieldType::Time;
    case db::ValueKind::DateTime:
        return FieldType::DateTime;
    case db::ValueKind::Memo:
        return FieldType::Memo;
    case db::ValueKind::Binary:
        return FieldType::Blob;
    case db::ValueKind::Boolean:
        return FieldType::Boolean;
    }
    return FieldType::String;
}

// Order of two values of one field: nulls first, text by Polish collation.
int compareValues(const QVariant& a, const QVariant& b, FieldType type, const QCollator& collator)
{
    // A null counts as 0 and a value as 1, so null against value gives -1, value against null
    // gives 1 and two nulls give 0.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return collator.compare(a.toString(), b.toString());
    case FieldType::Float: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Decimal: {
        // Compared exactly when both sides convert to Decimal. Doubles serve only when one of them
        // does not, as they cannot tell apart numbers that differ beyond their precision.
        const std::optional<Decimal> x = Decimal::fromVariant(a), y = Decimal::fromVariant(b);
        if (x && y)
            return Decimal::compare(*x, *y);
        const double p = a.toDouble(), q = b.toDouble();
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time:
        return QVariant::compare(a, b) == QPartialOrdering::Less ? -1 : (a == b ? 0 : 1);
    default: {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
}

// Every field of the current row. A memo is read from the database when first asked for;
// false when it is gone there, which happens when another workstation changed or deleted
// the row since it was read.
bool readCurrentRow(const Dataset& dataset, std::vector<QVariant>& values)
{
    // Sized and filled with nulls before reading, so that a memo that cannot be read leaves a null
    // at its own place and the other fields keep their indexes.
    values.assign(static_cast<size_t>(dataset.fieldCount()), QVariant());
    bool whole = true;
    for (int f = 0; f < dataset.fieldCount(); ++f) {
        try {
            values[static_cast<size_t>(f)] = dataset.valueAt(dataset.currentRow(), f);
        } catch (const db::DbError&) {
            // Only a stored memo or blob may fail without ending the read: it marks the row as not
            // whole. A failure in a calculated field or in a plain column is passed on, as it says
            // nothing about this row being changed elsewhere.
            const FieldDef& def = dataset.field(f);
            if (def.calculated || (def.type != FieldType::Memo && def.type != FieldType::Blob))
                throw;
            whole = false;
        }
    }
    return whole;
}

const QCollator& polishCollator()
{
    // Made once, at the first use, and then shared by sorting, placing a row and searching, so
    // that they all agree on the order of text.
    static const QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    return collator;
}

}  // namespace

// Rows of one select read once for the datasets of a session that share them, and what
// those datasets changed since.
struct SharedDatasetRows {
    // Held by shared pointer, so the rows outlive the dataset that read them for as long as
    // another dataset still shows them.
    std::shared_ptr<DatasetStore> store;
    std::vector<db::Column> columns;
    QStringList fieldNames;  // of the dataset that read them: the layout of the changes
    // One step of the log: a saved or inserted row with its values by field position, or a
    // deletion, which carries the key alone.
    struct Change {
        QVariant key;
        bool deleted = false;
        std::vector<QVariant> values;  // every field
    };
    // Kept in the order things happened. orderFetchedRows replays them from the start, so a later
    // entry for the same key overrides an earlier one.
    std::vector<Change> changes;
};

namespace {

// Finds the rows already read for a share key. The map of weak pointers does not keep rows alive
// by itself, so they go with the last dataset using them; the second map holds them longer while
// keeping is switched on.
struct SharedRegistry {
    std::map<QString, std::weak_ptr<SharedDatasetRows>> rows;
    std::map<QString, std::shared_ptr<SharedDatasetRows>> kept;  // while the session keeps them
    bool keep = false;
};

// One registry for the whole program, made at the first call. There is no lock around it, so it
// belongs to a single thread.
SharedRegistry& sharedRegistry()
{
    static SharedRegistry registry;
    return registry;
}

}  // namespace

// Switching off drops only the registry's own hold: rows a dataset still shows live on through its
// m_shared. Switching on affects rows shared from then on, not those already registered.
void Dataset::KeepSharedRows(bool keep)
{
    sharedRegistry().keep = keep;
    if (!keep)
        sharedRegistry().kept.clear();
}

// Takes effect at the next read, where the name becomes part of the share key. The key field is
// kept in upper case as field names are; it identifies a row in the change log, so its values must
// be unique and must read as whole numbers.
void Dataset::setSharedRows(const QString& name, const QString& keyField)
{
    m_shareName = name;
    m_shareKey = keyField.toUpper();
}

Dataset::Dataset(db::Connection* connection, QObject* parent) : QObject(parent), m_connection(connection) {}

Dataset::~Dataset() = default;

// The rows and the running read belong to the old select, so an open dataset is closed first. An
// edit in progress is dropped with it, without being saved.
void Dataset::setSql(const QString& sql)
{
    if (isActive())
        close();
    m_sql = sql;
}

// Names are kept in upper case so that setting and asking agree whatever the caller's spelling. An
// open list does not change: the value is used when a statement is next prepared.
void Dataset::setParam(const QString& name, const QVariant& value)
{
    m_params.insert(name.toUpper(), value);
}

QVariant Dataset::param(const QString& name) const
{
    return m_params.value(name.toUpper());
}

// Looks among the current fields, then the calculated ones, then the settings waiting for a column
// not yet read, and starts such a waiting entry when nothing is found. fetchRows merges it once
// the column is known, so a misspelt name raises no error here. The reference must not be kept
// across a read or an added field, as both can replace or move the list it points into.
FieldDef& Dataset::fieldDef(const QString& name)
{
    const int index = fieldIndex(name);
    if (index >= 0)
        return m_fields[static_cast<size_t>(index)];
    const QString key = name.toUpper();
    // A calculated field configured before the first open (its display format) keeps it.
    for (FieldDef& def : m_calcDefs)
        if (def.name == key)
            return def;
    auto it = m_pendingDefs.find(key);
    if (it == m_pendingDefs.end()) {
        FieldDef def;
        def.name = key;
        it = m_pendingDefs.emplace(key, def).first;
    }
    return it->second;
}

// A calculated field goes to the end of every list, so that the columns stay in front and
// definition i keeps rule i; indexFields counts on both. An empty rule means that the calcFields
// handler fills the field, unless a lookup is attached to it afterwards.
void Dataset::addCalcField(const QString& name, FieldType type, const QString& caption, int size, CalcRule rule)
{
    FieldDef def;
    def.name = name.toUpper();
    def.type = type;
    def.caption = caption;
    def.size = size;
    def.calculated = true;
    def.readOnly = true;
    m_calcDefs.push_back(def);
    m_calcRules.push_back(std::move(rule));
    if (isActive()) {
        m_fields.push_back(def);
        // The two -1 entries say that the field is neither in the store nor in the record select.
        // These lists run parallel to m_fields and have to grow together with it.
        m_storeColumn.push_back(-1);
        m_recordColumn.push_back(-1);
        indexFields();
        invalidateCalc();
    }
}

// For a table T with the columns NAME and CITY and the key ID, the update reads "UPDATE T SET NAME
// = :NAME, CITY = :CITY WHERE T.ID = :OLD_ID". Plain parameter names later take the new value of
// the field and those with OLD_ the value before the edit, so even a changed key finds its row.
void Dataset::setUpdateTable(const QString& table, const QStringList& columns, const QString& keyColumn)
{
    QStringList params, sets;
    for (const QString& c : columns) {
        params << QLatin1Char(':') + c;
        sets << QStringLiteral("  %1 = :%1").arg(c);
    }
    const QString where = QStringLiteral("WHERE %1.%2 = :OLD_%2").arg(table, keyColumn);
    m_insertSql = QStringLiteral("INSERT INTO %1\n(%2)\nVALUES\n(%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    m_modifySql = QStringLiteral("UPDATE %1 SET\n%2\n%3").arg(table, sets.join(QStringLiteral(",\n")), where);
    m_deleteSql = QStringLiteral("DELETE FROM %1\n%2").arg(table, where);
    m_updateTable = table;
    m_updateColumns = columns;
    m_updateKey = keyColumn;
    // From here on both statements also compare the other columns with the values read; checkedSql
    // adds those conditions just before the statement runs.
    m_checkedModify = m_checkedDelete = true;
}

// The statement finding the row only while each column the dataset read still holds the
// value read: a row another workstation changed is then not found (no row is changed).
QString Dataset::checkedSql(const QString& sql, bool checked) const
{
    if (!checked)
        return sql;
    QString result = sql;
    for (const QString& column : m_updateColumns) {
        const int field = fieldIndex(column);
        // Columns the dataset does not read have no old value to compare with, calculated ones are
        // not in the table, and the key is already in the WHERE clause.
        if (field < 0 || m_fields[static_cast<size_t>(field)].calculated ||
            column.compare(m_updateKey, Qt::CaseInsensitive) == 0)
            continue;
        // IS NOT DISTINCT FROM treats two nulls as equal. With a plain "=" a column that was null
        // when read would make the condition unknown, and an untouched row would seem changed. The
        // text can simply be appended because the statement ends in its WHERE clause.
        result += QStringLiteral("\n  AND %1.%2 IS NOT DISTINCT FROM :OLD_%2").arg(m_updateTable, column);
    }
    return result;
}

// This second select reads one row by its key and supplies the fields the list itself leaves out.
// It runs only when such a field is asked for, through recordValue; opening the list prepares it
// merely to learn its columns.
void Dataset::setRecordSql(const QString& sql, const QString& keyField)
{
    if (isActive())
        close();
    m_recordSql = sql;
    m_recordKey = keyField.toUpper();
}

void Dataset::addLookupField(const QString& name, const QString& keyField, std::shared_ptr<LookupTable> table,
                             const QString& column, const QString& caption)
{
    // The column is looked up before anything is added, so a wrong name throws and leaves the
    // dataset as it was.
    const int index = table->columnIndex(column);
    if (index < 0)
        throw DatasetError(QStringLiteral("Lookup column '%1' is not read from %2").arg(column, table->table()));
    // Added without a rule, so the field starts as one for the handler. The entry pushed to
    // m_lookups next is what makes indexFields mark it as a lookup.
    addCalcField(name, FieldType::String, caption);
    m_lookups.push_back({name.toUpper(), keyField.toUpper(), std::move(table), index});
    // On an open dataset addCalcField has already indexed the fields, but before this lookup was
    // registered, so the sources are worked out once more.
    if (isActive())
        indexFields();
}

// Rebuilds the map from name to index and the source of each field's value. It must run after
// every change to the field list, since values are dispatched by m_sources, and the indexes kept
// in m_lookups hold for one layout only.
void Dataset::indexFields()
{
    m_fieldByName.clear();
    m_fieldByName.reserve(static_cast<qsizetype>(m_fields.size()));
    // When a select returns two columns of one name, the first is the one found by name; the other
    // can still be reached by its index.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (const QString name = m_fields[i].name.toUpper(); !m_fieldByName.contains(name))
            m_fieldByName.insert(name, static_cast<int>(i));
    m_sources.assign(m_fields.size(), FieldSource{});
    // The calculated fields follow the columns, in the order they were added.
    const size_t firstCalc = m_fields.size() - m_calcDefs.size();
    for (size_t i = firstCalc; i < m_fields.size(); ++i) {
        const size_t calc = i - firstCalc;
        m_sources[i] = m_calcRules[calc] ? FieldSource{FieldSource::Rule, static_cast<int>(calc)}
                                         : FieldSource{FieldSource::Handler, -1};
    }
    for (size_t i = 0; i < m_lookups.size(); ++i) {
        Lookup& l = m_lookups[i];
        l.field = fieldIndex(l.name);
        l.key = fieldIndex(l.keyField);
        // A lookup translates the value of another field of the same row, so that field has to be
        // among those read, shown to the user or not.
        if (l.key < 0)
            throw DatasetError(QStringLiteral("Lookup key field '%1' not found").arg(l.keyField));
        m_sources[static_cast<size_t>(l.field)] = {FieldSource::Lookup, static_cast<int>(i)};
    }
    // Remembered so that an edit runs the handler over the buffer only when some field depends on
    // it.
    m_hasHandlerFields = false;
    for (const FieldSource& source : m_sources)
        if (source.kind == FieldSource::Handler)
            m_hasHandlerFields = true;
}

int Dataset::fieldIndex(const QString& name) const
{
    auto it = m_fieldByName.constFind(name);  // names in code are mostly upper case already
    if (it == m_fieldByName.cend())
        it = m_fieldByName.constFind(name.toUpper());
    return it == m_fieldByName.cend() ? -1 : *it;
}

// The throwing form, for callers to whom a missing field is a mistake in the program; fieldIndex
// answers -1 instead.
int Dataset::requireField(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DatasetError(QStringLiteral("Field '%1' not found").arg(name));
    return index;
}

// ---- opening ----------------------------------------------------------------------------

void Dataset::open()
{
    if (isActive())
        return;
    if (!m_connection)
        throw DatasetError(QStringLiteral("Brak połączenia z bazą danych."));
    // Called before any statement is prepared, so the handler can still set the parameters the
    // select is read with.
    if (beforeOpen)
        beforeOpen(*this);
    // Rows, order, cursor and state are all in place before the first signal goes out, so that
    // whoever listens finds a complete open dataset. With false, rows another dataset has already
    // read may be taken over.
    fetchRows(false);
    orderFetchedRows();
    m_current = m_order.empty() ? -1 : 0;
    setState(DatasetState::Browse);
    emit opened();
    emit currentChanged(m_current);
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
}

// Gets a store in one of three ways: shared with another dataset, read whole, or begun and left to
// a feed. After that it rebuilds the field lists to fit. With fresh set the shared rows are passed
// over and the database is asked. The caller must then run orderFetchedRows, because the old order
// refers to the ids of the old store.
void Dataset::fetchRows(bool fresh)
{
    // Several lookup fields may use one table; each table is loaded once per read.
    std::vector<LookupTable*> loaded;
    for (const Lookup& l : m_lookups)
        if (std::find(loaded.begin(), loaded.end(), l.table.get()) == loaded.end()) {
            l.table->load(*m_connection);
            loaded.push_back(l.table.get());
        }
    // Shared rows are known by the database, the name, the select and its parameters.
    QString shareKey;
    if (!m_shareName.isEmpty()) {
        // The key is the parts joined by a bar, such as host|database|name|select|P=5. Two
        // datasets that differ in any part read their own rows.
        shareKey = m_connection->params().host + u'|' + m_connection->params().database + u'|' + m_shareName + u'|'
                   + m_sql;
        for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
            shareKey += u'|' + it.key() + u'=' + it.value().toString();
    }
    std::shared_ptr<SharedDatasetRows> shared;
    // The lock gives nothing when the last dataset holding those rows is gone, and the select is
    // then read as if they had not been shared.
    if (!shareKey.isEmpty() && !fresh)
        if (const auto it = sharedRegistry().rows.find(shareKey); it != sharedRegistry().rows.end())
            shared = it->second.lock();
    std::shared_ptr<DatasetStore> store;
    std::vector<db::Column> columns;
    if (shared) {
        store = shared->store;
        columns = shared->columns;
    } else {
        const auto prepared = [this](const QString& sql) {
            auto statement = std::make_unique<db::Statement>(*m_connection, sql);
            for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
                statement->setParam(it.key(), it.value());
            return statement;
        };
        std::unique_ptr<db::Statement> statement = prepared(m_sql);
        m_sentSql = m_sql;
        // Slices keep a statement open while the program goes on with other work, which is not
        // done inside a shared transaction.
        bool slices = m_readInSlices && !m_connection->sharedTransaction();
        std::shared_ptr<DatasetStore> firstScreen;
        // Rows that arrive piece by piece can only be shown as they come if the database delivers
        // them in the wanted order. When servedOrder finds no such order, slices is switched off
        // and the list is read whole and sorted here.
        if (slices && !m_sort.empty()) {
            bool nearly = false;
            const QString order = servedOrder(statement->columns(), &nearly);
            slices = !order.isEmpty();
            // The declared order of a text field is only close to the Polish one. It is good
            // enough for picking the first screen, while the final order comes from sorting the
            // whole list here later on.
            if (slices && nearly)
                firstScreen = readFirstScreen(*prepared(m_sql + u'\n' + order + u'\n' + firstScreenRows()));
            else if (slices) {
                m_sentSql = m_sql + u'\n' + order;
                statement = prepared(m_sentSql);
            }
        }
        store = std::make_shared<DatasetStore>(statement->columns(), m_connection);
        columns = statement->columns();
        bool reading = false;
        if (firstScreen) {
            // The first screen is shown while the whole list is read as written, which costs
            // the engine less than reading every row through the index.
            if (firstScreen->size() < firstScreenSize()) {
                store = std::move(firstScreen);  // it was the whole list
            } else {
                statement->beginFetch();
                makeFeed(std::move(statement));
                m_announced.start();
                reading = true;
                // Two stores live side by side for a while: the views show the first screen in
                // m_store, and the feed fills m_wholeList until placeWholeList puts it in its
                // place.
                m_wholeList = std::move(store);
                store = std::move(firstScreen);
            }
        } else if (slices) {
            statement->beginFetch();
            // Waits for the first rows, so an open list has something to show. False means that
            // everything has already arrived and there is no feed left to follow.
            reading = startFeed(std::move(statement), *store);
        } else {
            statement->fetch([&](const unsigned char* message) { store->appendRow(message); });
        }
        // Spare room is given back only when no rows are still to come; a list read in slices does
        // it in finishReading.
        if (!reading)
            store->shrinkToFit();
    }

    // Fields: the columns of the select, keeping what was configured for them, then the
    // calculated ones.
    const auto columnField = [this](const db::Column& column) {
        const QString name = column.name.toUpper();
        FieldDef def;
        // Settings made for the field survive a new read: they are taken from the current list or
        // from the waiting definitions. A calculated field that happens to have the same name does
        // not count as the column's former self.
        const int previous = fieldIndex(name);
        if (previous >= 0 && !m_fields[static_cast<size_t>(previous)].calculated)
            def = m_fields[static_cast<size_t>(previous)];
        else if (auto it = m_pendingDefs.find(name); it != m_pendingDefs.end())
            def = it->second;
        def.name = name;
        def.type = fieldTypeOf(column);
        // The database gives the scale as a negative power of ten, so -2 means two decimals. Name,
        // type and scale follow the column at each read, whatever had been configured.
        if (def.type == FieldType::Decimal)
            def.scale = -column.scale;
        // The column's length is only a default; a size set before is left alone.
        if (def.size == 0 && def.type == FieldType::String)
            def.size = static_cast<int>(column.length);
        return def;
    };
    std::vector<FieldDef> fields;
    std::vector<int> storeColumn;
    for (size_t c = 0; c < columns.size(); ++c) {
        fields.push_back(columnField(columns[c]));
        storeColumn.push_back(static_cast<int>(c));
    }
    // For each field, the column of the record select it comes from, or -1 when the list or a
    // calculation supplies it.
    std::vector<int> recordColumn(fields.size(), -1);
    if (!m_recordSql.isEmpty()) {
        // Prepared only to learn its columns; nothing is run here. The columns the list already
        // has, or whose name a calculated field uses, are skipped, so that a name keeps one
        // meaning.
        const db::Statement record(*m_connection, m_recordSql);
        const auto shown = [&](const QString& name) {
            for (const FieldDef& def : fields)
                if (def.name == name)
                    return true;
            for (const FieldDef& def : m_calcDefs)
                if (def.name == name)
                    return true;
            return false;
        };
        for (size_t c = 0; c < record.columns().size(); ++c) {
            const db::Column& column = record.columns()[c];
            if (shown(column.name.toUpper()))
                continue;
            fields.push_back(columnField(column));
            storeColumn.push_back(-1);
            recordColumn.push_back(static_cast<int>(c));
        }
    }
    // The calculated fields come last, after the columns of both selects, which is where
    // indexFields expects them.
    for (const FieldDef& def : m_calcDefs) {
        fields.push_back(def);
        storeColumn.push_back(-1);
        recordColumn.push_back(-1);
    }
    m_fields = std::move(fields);
    m_storeColumn = std::move(storeColumn);
    m_recordColumn = std::move(recordColumn);
    m_store = std::move(store);
    // The saved rows were filed under ids of the old store and would cover the wrong rows of the
    // new one.
    m_saved.clear();
    indexFields();
    invalidateCalc();

    QStringList names;
    for (const FieldDef& def : m_fields)
        names << def.name;
    // The change log holds values by field position, so it can only be shared by datasets whose
    // field names agree in number and order.
    if (shared && shared->fieldNames != names)
        shared.reset();  // another layout of the same select: not shared
    m_shared = shared;
    if (!shared && !shareKey.isEmpty()) {
        if (m_feed)
            m_readShareKey = shareKey;  // the others take the rows once all have arrived
        else
            shareRows(shareKey, std::move(columns));
    }
}

// Registers the rows of this dataset under the key and makes the dataset one of their users, so
// that its own saves and deletes are logged from now on. The field names are stored too, as they
// fix the layout of those log entries.
void Dataset::shareRows(const QString& shareKey, std::vector<db::Column> columns)
{
    QStringList names;
    for (const FieldDef& def : m_fields)
        names << def.name;
    auto shared = std::make_shared<SharedDatasetRows>();
    shared->store = m_store;
    shared->columns = std::move(columns);
    shared->fieldNames = names;
    SharedRegistry& registry = sharedRegistry();
    registry.rows[shareKey] = shared;
    if (registry.keep)
        registry.kept[shareKey] = shared;
    // Entries whose rows are gone are swept out here, as otherwise the map would grow with every
    // new set of parameters.
    for (auto it = registry.rows.begin(); it != registry.rows.end();)
        it = it->second.expired() ? registry.rows.erase(it) : std::next(it);
    m_shared = shared;
}

// The row limit, when one is set, also decides the size of the first screen, so both ways of
// reading in slices can be followed with a handful of rows.
int Dataset::firstScreenSize()
{
    return s_sliceRowLimit > 0 ? s_sliceRowLimit : kFirstScreenRows;
}

QString Dataset::firstScreenRows()
{
    return QStringLiteral("ROWS ") + QString::number(firstScreenSize());
}

// Reads into a store of its own, described by the columns of this very statement, since the whole
// list is filled separately and has ids unrelated to these.
std::shared_ptr<DatasetStore> Dataset::readFirstScreen(db::Statement& statement) const
{
    auto screen = std::make_shared<DatasetStore>(statement.columns(), m_connection);
    statement.fetch([&](const unsigned char* message) { screen->appendRow(message); });
    return screen;
}

// The values of one row in column order. Rows of two stores can only be matched by content,
// because an id is merely a place within its own store.
std::vector<QVariant> Dataset::storedRow(const DatasetStore& store, RowId id)
{
    std::vector<QVariant> row;
    row.reserve(static_cast<size_t>(store.columnCount()));
    for (int column = 0; column < store.columnCount(); ++column)
        row.push_back(store.value(id, column));
    return row;
}

// Swaps the whole list in for the first screen. The views are told as little as possible: if the
// rows shown turn out to be the beginning of the sorted list, only the additional ones are
// announced, and otherwise the list is presented anew.
void Dataset::placeWholeList(bool complete)
{
    std::shared_ptr<DatasetStore> whole = std::move(m_wholeList);
    if (!complete && whole->size() < m_store->size())
        return;  // a failed read: the first screen stays
    // What the views show now, to tell whether the whole list changes it.
    std::vector<std::vector<QVariant>> shown;
    shown.reserve(m_order.size());
    for (const RowId id : m_order)
        shown.push_back(storedRow(*m_store, id));
    // Noted together with the rows shown, before the store is replaced; afterwards the old ids
    // mean other rows.
    const int shownCurrent = m_current;
    m_store = std::move(whole);
    invalidateCalc();
    // Ids start again from the new store, and the next free one follows its last row.
    m_nextNewId = m_store->size();
    m_order.resize(static_cast<size_t>(m_store->size()));
    std::iota(m_order.begin(), m_order.end(), RowId(0));
    sortOrder();
    // With 300 rows shown and 5000 read, the first 300 of the new order are compared one by one.
    // If all are equal, the views hear of rows 300 to 4999 and keep their place and selection.
    bool same = m_order.size() >= shown.size();
    for (size_t row = 0; same && row < shown.size(); ++row)
        same = storedRow(*m_store, m_order[row]) == shown[row];
    if (same) {
        if (rowCount() > static_cast<int>(shown.size()))
            emit rowsArrived(static_cast<int>(shown.size()), rowCount() - 1);
        if (m_current < 0 && rowCount() > 0)
            setCurrent(0);
        return;
    }
    // The current row stays current: the row of the whole list equal to it.
    m_current = m_order.empty() ? -1 : 0;
    // The order was different after all, so the current row is looked for by its values. If it is
    // no longer there, the first row set above stays current.
    if (shownCurrent >= 0)
        for (int row = 0; row < rowCount(); ++row)
            if (storedRow(*m_store, idAt(row)) == shown[static_cast<size_t>(shownCurrent)]) {
                m_current = row;
                break;
            }
    emit opened();
    emit currentChanged(m_current);
}

// Names an SQL expression by which the database can order a text field nearly as it is ordered
// here. Without it a sort by that field means reading the whole list before anything is shown.
void Dataset::setOrderedInDatabase(const QString& field, const QString& expression)
{
    m_orderedInDatabase.insert(field.toUpper(), expression);
}

// Builds the ORDER BY for the wanted sort, or returns nothing when the database cannot be relied
// on for it. One unsuitable key is enough for that. nearly is set when a declared expression is
// part of the order, so the result still has to be sorted here.
QString Dataset::servedOrder(const std::vector<db::Column>& columns, bool* nearly) const
{
    *nearly = false;
    // A select with an order, a union or a plan of its own is left as written.
    static const QRegularExpression own(QStringLiteral("\\b(ORDER\\s+BY|UNION|PLAN|ROWS|FIRST|SKIP)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The words are looked for anywhere in the select, inside a subselect too. A match costs no
    // correctness: the list is then read whole and sorted here.
    if (m_sort.empty() || own.match(m_sql).hasMatch())
        return {};
    QStringList keys;
    for (const SortKey& key : m_sort) {
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const db::Column& c) {
            return c.name.compare(key.field, Qt::CaseInsensitive) == 0;
        });
        // A key that is not a column of the select, such as a calculated field, cannot be ordered
        // by the database; a column with decimals is left to the sort here.
        if (column == columns.end() || column->scale != 0)
            return {};
        const QString direction = key.descending ? QStringLiteral(" DESC") : QString();
        if (const auto declared = m_orderedInDatabase.constFind(key.field.toUpper());
            declared != m_orderedInDatabase.cend() && db::valueKind(*column) == db::ValueKind::Text) {
            keys << *declared + direction;
            *nearly = true;
            continue;
        }
        // Whole numbers, dates and times order alike here and in the database (nulls first
        // ascending, last descending); other text and fractions are sorted here.
        switch (db::valueKind(*column)) {
        case db::ValueKind::Integer:
        case db::ValueKind::BigInteger:
        case db::ValueKind::Date:
        case db::ValueKind::Time:
        case db::ValueKind::DateTime:
            break;
        default:
            return {};
        }
        // Keys are given by position in the select, counted from 1, which also works for columns
        // that are expressions. Sorting by the third column downwards and then by the first gives
        // "ORDER BY 3 DESC, 1".
        keys << QString::number(column - columns.begin() + 1) + direction;
    }
    return QStringLiteral("ORDER BY ") + keys.join(QStringLiteral(", "));
}

// Zero means that the sizes below apply. Any other value is the number of rows in a slice, and
// slices are then taken and announced singly.
int Dataset::s_sliceRowLimit = 0;

namespace {
// How often the views hear of rows that arrived: each time they lay out and repaint the rows
// in sight, which after every block would take the window's thread from the user.
constexpr qint64 kAnnounceMs = 1000;
// The first rows, shown before the rest arrive: a screenful on any screen, with some to scroll.
constexpr int kFirstRows = 256;
// Later blocks: about this many bytes of fetched messages, or what a slow server gave in
// this time.
constexpr size_t kBlockBytes = 512 * 1024;
// How long the fetch goes on collecting a block from a slow server before handing over what it
// has.
constexpr int kBlockMs = 100;
}  // namespace

// A negative number counts as zero, which brings the normal sizes back.
void Dataset::SetSliceRowLimit(int rows)
{
    s_sliceRowLimit = std::max(rows, 0);
}

namespace {

// A failure that broke off reading a list: the rows read before it stay, and the user hears
// that the list is not whole.
db::DbError readFailure(const std::exception& failure)
{
    // A database error keeps its codes and gets this sentence in front of it. Any other exception
    // is wrapped in a new error without codes, its text added as a detail line.
    static const QString lead =
        QStringLiteral("Nie odczytano wszystkich wierszy listy: pokazuje ona tylko wiersze odczytane przed błędem.");
    if (const auto* error = dynamic_cast<const db::DbError*>(&failure))
        return error->translated(lead);
    return db::DbError(0, 0, lead + QStringLiteral("\nSzczegóły: ") + QString::fromLocal8Bit(failure.what()));
}

}  // namespace

// Creates the feed that fetches on a thread of its own and tells this dataset when rows are
// waiting. The statement belongs to the feed from here on, so it must already have begun its
// fetch.
void Dataset::makeFeed(std::unique_ptr<db::Statement> statement)
{
    // At least one byte, as the block size below is a division by this length.
    const size_t message = std::max<size_t>(statement->messageLength(), 1);
    // Rows per block follow from their width: messages of 1000 bytes give 524 rows, those of 100
    // bytes would give 5242 and are held to 4096, and those of 10,000 bytes would give 52 and are
    // raised to 64.
    const int blockRows = s_sliceRowLimit > 0 ? s_sliceRowLimit
                                              : static_cast<int>(std::clamp<size_t>(kBlockBytes / message, 64, 4096));
    // Each read gets a number of its own. A call still in the queue when the list is closed or
    // read anew carries the old number and does nothing.
    const quint64 generation = ++m_readGeneration;
    // The fetch thread only posts a call; this thread takes the rows.
    m_feed = std::make_unique<db::RowFeed>(
        std::move(statement), s_sliceRowLimit > 0 ? s_sliceRowLimit : kFirstRows, blockRows, kBlockMs,
        [this, generation] {
            // Queued, so that the stores and the order are touched only by the thread this object
            // lives in. If the object is destroyed first, Qt drops the call.
            QMetaObject::invokeMethod(
                this,
                [this, generation] {
                    if (generation == m_readGeneration)
                        takeArrived();
                },
                Qt::QueuedConnection);
        },
        s_sliceRowLimit > 0 ? 1 : 0);
}

// Starts the feed, waits for the first rows and puts them in the store. The result says whether
// more are to come; if not, the feed is already gone and the list counts as read in full.
bool Dataset::startFeed(std::unique_ptr<db::Statement> statement, DatasetStore& store)
{
    makeFeed(std::move(statement));
    bool more = false;
    try {
        waitForFeed();
        more = m_feed->take([&](const unsigned char* row) { store.appendRow(row); }, 1);
    } catch (...) {
        // The dataset must not be left with a feed whose first rows never reached it, since a set
        // m_feed means everywhere else that an open list is still growing.
        m_feed.reset();
        throw;
    }
    if (!more)
        m_feed.reset();
    else
        m_announced.start();
    return more;
}

void Dataset::waitForFeed()
{
    // Through the server's watch: a server that stops answering shows its notice, and giving
    // the wait up cuts the attachment, which ends the fetch too.
    db::RowFeed* feed = m_feed.get();
    // The plain pointer is taken before the wait. If the dataset is closed meanwhile, dropReader
    // moves the feed to m_droppedFeeds, so m_feed is empty but the object waited on is still
    // alive.
    db::RunWatchedWaitingForFeed(*m_connection, [feed] { feed->waitForRows(); });
}

// Runs in the dataset's own thread when the feed reports rows. They go to the store at once, but
// the views hear of them only from time to time, so the store may hold more rows than m_order for
// a while.
void Dataset::takeArrived()
{
    // While readRest waits, it takes the rows itself. Taking them here as well, from an event
    // handled during that wait, would interfere with its loop.
    if (!m_feed || m_waitingForRest)
        return;
    bool more = false;
    try {
        DatasetStore& target = m_wholeList ? *m_wholeList : *m_store;
        // With a row limit one portion is taken per call, so that each slice is announced
        // separately; otherwise all that has arrived is taken.
        more = m_feed->take([&](const unsigned char* row) { target.appendRow(row); }, s_sliceRowLimit > 0 ? 1 : -1);
    } catch (const std::exception& failure) {
        // The rows read so far stay; the failure is told once, as a failed read is.
        appendArrived();
        // False keeps a partly read list from being shared and leaves the first screen in place if
        // it holds more rows than were read.
        finishReading(false);
        ShowFailure(readFailure(failure));
        return;
    }
    // The last rows are announced at once, whatever the time since the previous announcement.
    if (!more || s_sliceRowLimit > 0 || m_announced.elapsed() >= kAnnounceMs) {
        appendArrived();
        m_announced.start();
    }
    if (!more)
        finishReading(true);
    else if (s_sliceRowLimit > 0)  // a slice at a time: the next may be waiting already
        QMetaObject::invokeMethod(
            this,
            [this, generation = m_readGeneration] {
                // The list may have been closed or read anew before this queued call runs, and its
                // rows are then no longer ours to take.
                if (generation == m_readGeneration)
                    takeArrived();
            },
            Qt::QueuedConnection);
}

// Reads what is still to come before returning; with no feed it does nothing. Searching, sorting,
// editing and deleting call it, because they need every row or must hand out ids after the last
// one read. A failed read keeps the rows that came and throws, so the step that asked for the rest
// does not go ahead.
void Dataset::readRest()
{
    if (!m_feed || m_waitingForRest)
        return;
    // Remembered because events may be handled during the wait, and one of them may close or
    // refresh this dataset. Only the number then tells that the read has become another one.
    const quint64 generation = m_readGeneration;
    try {
        while (m_feed->take([&](const unsigned char* row) {
            (m_wholeList ? *m_wholeList : *m_store).appendRow(row);
        })) {
            // Set around the wait alone. It makes takeArrived stand back, and dropReader put the
            // feed aside instead of destroying it under the wait.
            m_waitingForRest = true;
            try {
                waitForFeed();
            } catch (...) {
                m_waitingForRest = false;
                // The wait is over, so a feed set aside during it can be destroyed now.
                m_droppedFeeds.clear();
                throw;
            }
            m_waitingForRest = false;
            if (generation != m_readGeneration) {  // closed or read anew meanwhile
                m_droppedFeeds.clear();
                return;
            }
        }
    } catch (const std::exception& failure) {
        // If the read was dropped in the meantime, there are no rows of it to keep, and the
        // failure is passed on as it is.
        if (generation != m_readGeneration || !m_feed)
            throw;
        appendArrived();
        finishReading(false);
        throw readFailure(failure);
    }
    appendArrived();
    finishReading(true);
}

// Gives the rows that have reached the store a place at the end of the order. With 256 rows listed
// and 4352 in the store, the ids 256 to 4351 are added and announced as those same rows. This
// relies on no row being inserted while a feed is running, which startNewRow ensures by reading
// the rest first.
void Dataset::appendArrived()
{
    if (m_wholeList)
        return;  // the whole list takes the first screen's place once it is read
    const RowId from = m_nextNewId, to = m_store->size();
    if (to == from)
        return;
    const int first = rowCount();
    m_order.reserve(static_cast<size_t>(to));
    for (RowId id = from; id < to; ++id)
        m_order.push_back(id);
    m_nextNewId = to;
    // Calculated columns were sized for the ids known before and would not cover the new rows.
    dropCalcColumns();
    emit rowsArrived(first, rowCount() - 1);
    // The list was empty until now, so the cursor gets its first row.
    if (m_current < 0)
        setCurrent(0);
}

// Ends a read, whether it ran to the end or broke off: it puts the whole list in place if a first
// screen was shown, gives spare memory back and offers complete rows to other datasets.
void Dataset::finishReading(bool complete)
{
    // Calls of the feed that are still queued become void.
    ++m_readGeneration;
    // Moved out of m_feed first, so that the sorting and the signals below see a dataset that is
    // no longer reading. The local keeps the feed alive because its columns are needed for
    // sharing.
    const std::unique_ptr<db::RowFeed> feed = std::move(m_feed);  // its thread is done
    if (m_wholeList)
        placeWholeList(complete);
    m_store->shrinkToFit();
    // Rows only partly read are not handed to others.
    if (const QString key = std::exchange(m_readShareKey, QString()); complete && !key.isEmpty() && !m_shared)
        shareRows(key, feed->columns());
    emit readFinished();
}

// Starts from the rows as read, with the ids 0 to size - 1, replays the shared changes over them
// and sorts. It needs the fields and the store that fetchRows has just set.
void Dataset::orderFetchedRows()
{
    m_nextNewId = m_store->size();
    m_order.resize(static_cast<size_t>(m_store->size()));
    std::iota(m_order.begin(), m_order.end(), RowId(0));
    if (m_shared && !m_shared->changes.empty()) {
        // What the datasets sharing the rows saved, inserted and deleted since they were read.
        const int keyField = fieldIndex(m_shareKey);
        // The rows are matched with the changes by key, so the key has to be a column of the
        // select itself, not one that is calculated or read by the record select.
        const int keyColumn = keyField >= 0 ? m_storeColumn[static_cast<size_t>(keyField)] : -1;
        if (keyColumn < 0)
            throw DatasetError(QStringLiteral("Field '%1' not found").arg(m_shareKey));
        QHash<qint64, RowId> rowOfKey;
        rowOfKey.reserve(m_store->size());
        for (RowId id = 0; id < m_store->size(); ++id)
            rowOfKey.insert(m_store->value(id, keyColumn).toLongLong(), id);
        // Deleted rows of the store are only marked here and taken out in one pass at the end, as
        // erasing each from the middle of a long list would move the rest every time.
        std::vector<char> deleted(static_cast<size_t>(m_store->size()), 0);
        for (const SharedDatasetRows::Change& change : m_shared->changes) {
            const qint64 key = change.key.toLongLong();
            auto it = rowOfKey.find(key);
            if (change.deleted) {
                if (it != rowOfKey.end()) {
                    // Ids from the store's size on belong to rows added by an earlier change. They
                    // sit at the end of the order and have no mark, so they are erased directly.
                    if (*it < m_store->size())
                        deleted[static_cast<size_t>(*it)] = 1;
                    else
                        m_order.erase(std::find(m_order.begin(), m_order.end(), *it));
                    m_saved.erase(*it);
                    rowOfKey.erase(it);
                }
                continue;
            }
            // A key not found is a row inserted since the read, and it gets the next free id. With
            // 100 rows read, inserting key 7 gives id 100, a later save of key 7 overwrites its
            // values, and a deletion removes it again; the id 100 is not given out a second time.
            if (it == rowOfKey.end()) {
                it = rowOfKey.insert(key, m_nextNewId++);
                m_order.push_back(*it);
            }
            m_saved[*it] = change.values;
        }
        std::erase_if(m_order, [&](RowId id) { return id < m_store->size() && deleted[static_cast<size_t>(id)]; });
    }
    if (!m_feed)  // rows read in slices arrive in their order
        sortOrder();
}

// Logs one save or delete for the datasets opened later on the same shared rows; those already
// open do not change. Without shared rows it does nothing.
void Dataset::publishRow(RowId id, bool deleted, const QVariant& oldKey)
{
    if (!m_shared)
        return;
    const int keyField = fieldIndex(m_shareKey);
    if (keyField < 0)
        return;
    if (deleted) {
        m_shared->changes.push_back({oldKey, true, {}});
        return;
    }
    // The row must already be in m_saved: a missing entry throws here. Both post and refreshRecord
    // store it before they call.
    const std::vector<QVariant>& values = m_saved.at(id);
    const QVariant key = values[static_cast<size_t>(keyField)];
    // A changed key is logged as the old row deleted and the new one added, since the others know
    // a row by its key only.
    if (!oldKey.isNull() && oldKey != key)  // the key itself was changed
        m_shared->changes.push_back({oldKey, true, {}});
    m_shared->changes.push_back({key, false, values});
}

// Drops rows and any edit without asking or saving. The field definitions stay, so the settings
// made for them are found again at the next open.
void Dataset::close()
{
    if (!isActive())
        return;
    // First of all, so that no further rows can be delivered to a store about to go.
    dropReader();
    m_buffer.clear();
    m_original.clear();
    m_order.clear();
    m_saved.clear();
    m_store.reset();
    m_shared.reset();
    m_current = -1;
    m_modified = false;
    invalidateCalc();
    setState(DatasetState::Inactive);
    emit closed();
}

// Reads the list again from the database, opening it if it was closed. If an edit cannot be
// finished, nothing is read and the dataset stays in editing.
void Dataset::refresh()
{
    if (!isActive()) {
        open();
        return;
    }
    if (!leaveEditing())
        return;
    const int row = m_current;
    dropReader();
    // True passes over rows already shared. The fresh rows are then shared in their place, while
    // datasets still showing the old ones keep them.
    fetchRows(true);
    orderFetchedRows();
    // The cursor keeps its place, not its record: row 10 of a list that now has five rows becomes
    // row 4.
    m_current = m_order.empty() ? -1 : std::clamp(row, 0, rowCount() - 1);
    emit opened();
    emit currentChanged(m_current);
    if (afterScroll)
        afterScroll(*this);
}

// Abandons a read in progress, whichever stage it is in. The number is raised first, so calls
// still queued do nothing.
void Dataset::dropReader()
{
    ++m_readGeneration;
    m_wholeList.reset();
    m_readShareKey.clear();
    if (m_waitingForRest && m_feed) {
        m_feed->stop();  // readRest's wait ends; the feed goes once it is over
        m_droppedFeeds.push_back(std::move(m_feed));
    }
    m_feed.reset();
}

// Reads the current row again by wrapping the dataset's own select in an outer one that asks for a
// single key. False means that the row is gone and has been taken off the list; true also covers
// the cases with nothing to do, such as an edit in progress, an empty list or a null key.
bool Dataset::refreshRecord(const QString& keyField)
{
    readRest();
    if (!isActive() || isEditing() || m_order.empty())
        return true;
    const int keyIndex = requireField(keyField);
    const QVariant key = value(keyIndex);
    if (key.isNull())
        return true;
    QString select = m_sql.trimmed();
    // The select is put inside parentheses, where a closing semicolon would be a syntax error.
    while (select.endsWith(u';'))
        select.chop(1);
    // The key field's name is the program's own; the key travels as a parameter.
    db::Statement statement(*m_connection, QStringLiteral("SELECT * FROM (\n%1\n) olvex_row WHERE olvex_row.%2 = :olvex_row_key")
                                               .arg(select, m_fields[static_cast<size_t>(keyIndex)].name));
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        statement.setParam(it.key(), it.value());
    statement.setParam(QStringLiteral("olvex_row_key"), key);
    DatasetStore row(statement.columns(), m_connection);
    statement.fetch([&](const unsigned char* message) {
        // Only the first row is kept, should the key match more than one.
        if (row.size() == 0)
            row.appendRow(message);
    });
    // The values are copied by column position, which is only right while both stores have the
    // same number of columns.
    if (row.columnCount() != m_store->columnCount())
        throw DatasetError(QStringLiteral("Row re-read returned other columns"));

    const int oldRow = m_current;
    const RowId id = idAt(oldRow);
    // Taken out before its new place is looked for: placeInOrder searches a sorted list, and this
    // row, with its new values at the old place, could break that order.
    m_order.erase(m_order.begin() + oldRow);
    invalidateCalc();
    if (row.size() == 0) {
        // Logged as deleted under the key just asked for, so that datasets opened later on the
        // shared rows leave it out as well.
        if (const int keyField = fieldIndex(m_shareKey); m_shared && keyField >= 0)
            publishRow(id, true, key);
        m_saved.erase(id);
        m_current = m_order.empty() ? -1 : std::min(oldRow, rowCount() - 1);
        emit rowRemoved(oldRow);
        emit currentChanged(m_current);
        if (afterScroll)
            afterScroll(*this);
        return false;
    }
    std::vector<QVariant> values(m_fields.size());
    for (size_t f = 0; f < m_fields.size(); ++f)
        if (m_storeColumn[f] >= 0)
            values[f] = row.value(0, m_storeColumn[f]);
    // Filed under the id before the record fields are read, because recordValue finds the key
    // through storedValue, which looks in m_saved first.
    std::vector<QVariant>& saved = m_saved[id] = std::move(values);
    for (size_t f = 0; f < m_fields.size(); ++f)  // the rest of the row, as the database holds it now
        if (m_recordColumn[f] >= 0)
            saved[f] = recordValue(id, static_cast<int>(f));
    publishRow(id, false);
    const int newRow = placeInOrder(id);
    m_order.insert(m_order.begin() + newRow, id);
    m_current = newRow;
    // If the place is the same, the views only repaint the row. Otherwise they hear of a removal
    // and an insertion, in that order, since the new index is counted without the old row.
    if (newRow == oldRow) {
        emit rowChanged(newRow);
    } else {
        emit rowRemoved(oldRow);
        emit rowInserted(newRow);
    }
    emit currentChanged(newRow);
    if (afterScroll)
        afterScroll(*this);
    return true;
}

// Finds where a row belongs by the current sort. The row itself must not be in m_order, and the
// rest must be sorted already. Without a usable sort field the answer is the end of the list.
int Dataset::placeInOrder(RowId id) const
{
    std::vector<std::pair<int, bool>> keys;
    for (const SortKey& s : m_sort)
        if (const int field = fieldIndex(s.field); field >= 0)
            keys.emplace_back(field, s.descending);
    if (keys.empty())
        return rowCount();
    auto valueOf = [this](RowId r, int field) {
        return m_fields[static_cast<size_t>(field)].calculated ? calcValue(r, field) : storedValue(r, field);
    };
    // The row's own values once; the rows it is compared with one by one (a binary search).
    std::vector<QVariant> own;
    for (const auto& [field, descending] : keys)
        own.push_back(valueOf(id, field));
    const QCollator& collator = polishCollator();
    // An upper bound puts the row behind those equal to it. The comparison works through the sort
    // fields until one differs; values of the other rows are fetched only for the few that the
    // binary search visits.
    const auto at = std::upper_bound(m_order.begin(), m_order.end(), id, [&](RowId, RowId other) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const auto [field, descending] = keys[k];
            const int c = compareValues(own[k], valueOf(other, field), m_fields[static_cast<size_t>(field)].type,
                                        collator);
            // Descending reverses the outcome, nulls included, just as sortOrder does; the two
            // must agree or the search would go astray.
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    });
    return static_cast<int>(at - m_order.begin());
}

// Setting the state it already has sends no signal, so listeners hear of real changes only.
void Dataset::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// ---- cursor -----------------------------------------------------------------------------

void Dataset::first() { moveTo(0); }
void Dataset::last()
{
    // The last row is known only when all have arrived.
    readRest();
    moveTo(rowCount() - 1);
}
// Does not wait for rows still arriving: the step ends at the last row listed so far.
void Dataset::next() { moveTo(std::min(m_current + 1, rowCount() - 1)); }
void Dataset::prior() { moveTo(std::max(m_current - 1, 0)); }

// Moves the cursor, finishing an edit first. The move does not happen if the edit cannot be left,
// and asking for the row being edited changes nothing.
void Dataset::moveTo(int row)
{
    if (!isActive() || m_order.empty())
        return;
    row = std::clamp(row, 0, rowCount() - 1);
    if (row == m_current && !isEditing())
        return;
    if (isEditing()) {
        if (row == m_current)
            return;
        // Leaving the edit may remove a row, so the target is remembered by id. If a new row at 3
        // is cancelled on the way to row 5, the target is found at 4.
        const RowId target = idAt(row);
        if (!leaveEditing())
            return;
        const auto it = std::find(m_order.begin(), m_order.end(), target);
        row = it == m_order.end() ? std::min(row, rowCount() - 1) : static_cast<int>(it - m_order.begin());
    }
    setCurrent(row);
}

void Dataset::setCurrent(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged(row);
    if (afterScroll)
        afterScroll(*this);
}

// Ends an edit before another step. Editors are asked first to hand over what they hold; then a
// changed row is saved and an untouched one cancelled, so that an empty new row leaves no trace.
// False means that the user is still in the edit and the caller must stop.
bool Dataset::leaveEditing()
{
    if (!isEditing())
        return true;
    if (!updateRecord())
        return false;
    if (m_modified)
        return post();
    cancel();
    return true;
}

// ---- values -----------------------------------------------------------------------------

QVariant Dataset::storedValue(RowId id, int field) const
{
    // Saved values come first, as they are newer than both the store and the record select. They
    // cover every field, so nothing else is asked for such a row.
    if (const auto it = m_saved.find(id); it != m_saved.end())
        return it->second[static_cast<size_t>(field)];
    if (m_recordColumn[static_cast<size_t>(field)] >= 0)
        return recordValue(id, field);
    return m_store->value(id, m_storeColumn[static_cast<size_t>(field)]);
}

// Reads the rest of a row by the record select and keeps that one record, so that its other fields
// cost no further query. Asking for another row replaces it.
QVariant Dataset::recordValue(RowId id, int field) const
{
    if (m_recordId != id || !m_record) {
        const int key = fieldIndex(m_recordKey);
        if (key < 0)
            throw DatasetError(QStringLiteral("Field '%1' not found").arg(m_recordKey));
        db::Statement statement(*m_connection, m_recordSql);
        // The key itself has to be a column of the list: a field of the record select would lead
        // storedValue back here.
        statement.setParam(m_recordKey, storedValue(id, key));
        auto record = std::make_unique<DatasetStore>(statement.columns(), m_connection);
        statement.fetch([&](const unsigned char* message) {
            if (record->size() == 0)
                record->appendRow(message);
        });
        m_record = std::move(record);
        m_recordId = id;
    }
    if (m_record->size() == 0)  // deleted by another workstation since the list was read
        return {};
    return m_record->value(0, m_recordColumn[static_cast<size_t>(field)]);
}

namespace {

// Sets the dataset's calculation context for the life of a rule or handler call.
template <typename Context>
class ContextScope {
public:
    // The former context is kept and put back in the destructor, also when a rule throws. So a
    // rule that asks for another calculated field returns to its own row afterwards.
    ContextScope(Context& context, Context value) : m_context(context), m_saved(context) { context = value; }
    ~ContextScope() { m_context = m_saved; }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    Context& m_context;
    Context m_saved;
};

}  // namespace

// Translates the key in the same row to a text of the lookup table. The key comes from the buffer
// for the row being edited and from the stored values for any other; a null key gives null without
// a search.
QVariant Dataset::lookupValue(RowId source, int lookup) const
{
    const Lookup& l = m_lookups[static_cast<size_t>(lookup)];
    const QVariant key = source == kEditBuffer ? m_buffer[static_cast<size_t>(l.key)] : storedValue(source, l.key);
    if (key.isNull())
        return {};
    // The record being edited may hold a key added since the list was read; stored rows
    // show what the copy holds: painting never reaches the database.
    if (source == kEditBuffer)
        l.table->ensure(*m_connection, key.toLongLong());
    return l.table->value(key.toLongLong(), l.column);
}

QVariant Dataset::ruleValue(RowId source, int field) const
{
    const CalcRule& rule = m_calcRules[static_cast<size_t>(m_sources[static_cast<size_t>(field)].index)];
    // While the scope lives, value() answers for the source row instead of the current one. No
    // target is given, so a rule that tries to set a field is refused by setValue.
    ContextScope scope(m_calc, CalcContext{true, source, nullptr});
    return rule(*this);
}

// Runs the calcFields handler for one row. What it sets goes to target, and it can read back what
// it has already set. Without a handler the fields stay as the caller prepared them.
void Dataset::runHandler(std::vector<QVariant>& target, RowId source) const
{
    if (!calcFields)
        return;
    ContextScope scope(m_calc, CalcContext{true, source, &target});
    // The handler takes a dataset it may change, but with the context active its setValue calls
    // reach only the target, not the rows.
    calcFields(*const_cast<Dataset*>(this));
}

QVariant Dataset::handlerValue(RowId id, int field) const
{
    if (id == kEditBuffer)
        return m_buffer[static_cast<size_t>(field)];
    if (m_calcCacheId != id) {  // the handler fills the whole row; kept for the row's other fields
        // The cached row is marked as none before it is filled, so that a handler that throws does
        // not leave half a row to be taken for a whole one.
        m_calcCacheId = -1;
        m_calcCache.assign(m_fields.size(), QVariant());
        runHandler(m_calcCache, id);
        m_calcCacheId = id;
    }
    return m_calcCache[static_cast<size_t>(field)];
}

// Calculates a field for a stored row or for the buffer, by the source indexFields assigned.
// Columns fall through to storedValue.
QVariant Dataset::calcValue(RowId id, int field) const
{
    const FieldSource& source = m_sources[static_cast<size_t>(field)];
    switch (source.kind) {
    case FieldSource::Lookup:
        return lookupValue(id, source.index);
    case FieldSource::Rule:
        return ruleValue(id, field);
    case FieldSource::Handler:
        return handlerValue(id, field);
    case FieldSource::Stored:
        break;
    }
    return storedValue(id, field);
}

// Brings the calculated fields of the buffer up to date after a change. Lookups and rules are
// worked out one by one, fields of the handler are emptied, and the handler then runs once for all
// of them.
void Dataset::recalcBuffer()
{
    if (m_calcDefs.empty())
        return;
    for (size_t f = 0; f < m_fields.size(); ++f) {
        const FieldSource::Kind kind = m_sources[f].kind;
        if (kind == FieldSource::Lookup || kind == FieldSource::Rule)
            m_buffer[f] = calcValue(kEditBuffer, static_cast<int>(f));
        else if (kind == FieldSource::Handler)
            m_buffer[f] = QVariant();
    }
    if (m_hasHandlerFields)
        runHandler(m_buffer, kEditBuffer);
}

QVariant Dataset::value(int field) const
{
    if (field < 0 || field >= fieldCount())
        throw DatasetError(QStringLiteral("Field index %1 out of range").arg(field));
    // During a calculation a column comes from the row calculated, a handler field from what the
    // handler has set so far, and any other calculated field is worked out now for the same row.
    // Two fields whose rules ask for each other would not end.
    if (m_calc.active) {  // inside a rule or the calculated-fields handler: the row calculated
        const FieldSource& source = m_sources[static_cast<size_t>(field)];
        if (source.kind == FieldSource::Stored)
            return m_calc.source == kEditBuffer ? m_buffer[static_cast<size_t>(field)]
                                                : storedValue(m_calc.source, field);
        if (source.kind == FieldSource::Handler && m_calc.target)
            return (*m_calc.target)[static_cast<size_t>(field)];
        return calcValue(m_calc.source, field);
    }
    if (isEditing())
        return m_buffer[static_cast<size_t>(field)];
    // An empty list has no current row, and its fields read as null.
    if (m_current < 0)
        return {};
    return valueAt(m_current, field);
}

QVariant Dataset::value(const QString& name) const
{
    return value(requireField(name));
}

QString Dataset::text(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

// Unlike value(), an index out of range gives null and no error, which suits views that ask while
// the list is changing. The row being edited shows its buffer.
QVariant Dataset::valueAt(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= fieldCount())
        return {};
    if (isEditing() && row == m_current)
        return m_buffer[static_cast<size_t>(field)];
    const RowId id = idAt(row);
    if (!m_fields[static_cast<size_t>(field)].calculated)
        return storedValue(id, field);
    // If the column was worked out for a sort or a search, its text is taken from there. A row it
    // does not know is calculated on its own.
    if (const auto it = m_calcColumns.find(field); it != m_calcColumns.end()) {
        const CalcColumn& column = it->second;
        if (static_cast<size_t>(id) < column.slot.size()) {
            const int slot = column.slot[static_cast<size_t>(id)];
            if (slot == kNull)
                return {};
            if (slot != kUnknown)
                return column.values[static_cast<size_t>(slot)];
        }
    }
    return calcValue(id, field);
}

QString Dataset::displayText(int row, int field) const
{
    return formatFieldValue(valueAt(row, field), m_fields[static_cast<size_t>(field)]);
}

// During an edit, the value before it began, which is null for each field of a new row. Outside an
// edit there is nothing older, and the current value is returned.
QVariant Dataset::oldValue(const QString& name) const
{
    const int field = requireField(name);
    if (isEditing())
        return m_original[static_cast<size_t>(field)];
    return value(field);
}


// Brings a value to the one form in which its field type is kept, or throws a message naming the
// field. Empty text becomes null for the text, number and date types, so a cleared edit and a
// field never filled look the same.
QVariant Dataset::normalized(int field, const QVariant& value) const
{
    const FieldDef& def = m_fields[static_cast<size_t>(field)];
    if (value.isNull() || !value.isValid())
        return {};
    const auto invalid = [&] {
        return DatasetError(QStringLiteral("„%1” nie jest poprawną wartością pola „%2”.")
                                .arg(value.toString(), def.displayName()));
    };
    switch (def.type) {
    case FieldType::String:
    case FieldType::Memo: {
        const QString text = value.toString();
        if (text.isEmpty())
            return {};
        return text;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        bool ok = false;
        const qlonglong v = value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok)
                                                                 : value.toLongLong(&ok);
        if (!ok)
            throw invalid();
        // Checked on the wide number, before the conversion to int below could cut it off.
        if (def.hasRange() && (v < def.minimum || v > def.maximum))
            throw DatasetError(OutOfFieldRangeMessage(def, QString::number(v)));
        return def.type == FieldType::BigInt ? QVariant(v) : QVariant(int(v));
    }
    case FieldType::Float: {
        if (value.typeId() == QMetaType::QString) {
            QString t = value.toString().trimmed();
            if (t.isEmpty())
                return {};
            // Digits may be grouped by plain or no-break spaces and the decimal sign may be a
            // comma: "1 234,5" is read as 1234.5.
            t.remove(QChar(0xA0)).remove(u' ').replace(u',', u'.');
            bool ok = false;
            const double v = t.toDouble(&ok);
            // Text such as "inf" or "nan" can convert to a double, but is no number for a field.
            if (!ok || !std::isfinite(v))
                throw invalid();
            return v;
        }
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok)
            throw invalid();
        return v;
    }
    case FieldType::Decimal: {
        // Kept exactly at the field's decimals: a number that would lose a decimal is refused,
        // never rounded (one beyond the column's digits is refused by the save, naming the range).
        std::optional<Decimal> number;
        if (value.typeId() == QMetaType::QString) {
            QString t = value.toString().trimmed();
            if (t.isEmpty())
                return {};
            t.remove(QChar(0xA0)).remove(QChar(0x202F)).remove(u' ').replace(u',', u'.');
            number = Decimal::fromPlainText(t);
        } else {
            number = Decimal::fromVariant(value);
        }
        // With two decimals in the field, 12.5 becomes 12.50 and 12.345 gives no result, which is
        // refused below.
        if (number)
            number = number->withScale(def.scale);
        if (!number)
            throw invalid();
        return QVariant::fromValue(*number);
    }
    case FieldType::Date: {
        // The time of day is dropped. The opposite case, a day given to a field of date and time,
        // gets midnight.
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return {};
            // The year-first form is tried before the one with dots. The two cannot be confused,
            // so the order does not change the result.
            QDate d = QDate::fromString(t, Qt::ISODate);
            if (!d.isValid())
                d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
            if (!d.isValid())
                throw invalid();
            return d;
        }
        const QDate d = value.toDate();
        if (!d.isValid())
            throw invalid();
        return d;
    }
    case FieldType::DateTime: {
        if (value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        if (value.typeId() == QMetaType::QString) {
            // As an edit shows it (15.03.1990 10:30, a day alone at midnight) or year first.
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return {};
            QDateTime d = QDateTime::fromString(t, Qt::ISODate);
            for (const char* form : {"dd.MM.yyyy HH:mm", "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy"})
                if (!d.isValid())
                    d = QDateTime::fromString(t, QString::fromLatin1(form));
            if (!d.isValid())
                throw invalid();
            return d;
        }
        const QDateTime d = value.toDateTime();
        if (!d.isValid())
            throw invalid();
        return d;
    }
    case FieldType::Time: {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().time();
        const QTime t = value.typeId() == QMetaType::QString ? QTime::fromString(value.toString().trimmed())
                                                              : value.toTime();
        if (!t.isValid())
            throw invalid();
        return t;
    }
    case FieldType::Boolean:
        return value.toBool();
    case FieldType::Blob:
        return value.toByteArray();
    }
    return value;
}

void Dataset::setValue(const QString& name, const QVariant& value)
{
    setValue(requireField(name), value);
}

// Sets a field of the row being edited, or of the row being calculated when called from the
// handler. A normal change goes through normalized, updates the calculated fields, tells the views
// and then calls the handler registered for the field.
void Dataset::setValue(int field, const QVariant& value)
{
    if (field < 0 || field >= fieldCount())
        throw DatasetError(QStringLiteral("Field index %1 out of range").arg(field));
    const FieldDef& def = m_fields[static_cast<size_t>(field)];
    if (m_calc.active) {
        // Inside a calculation only calculated fields can be set, and only by the handler, as a
        // rule has no target. The value is stored as given.
        if (!def.calculated || !m_calc.target)
            throw DatasetError(QStringLiteral("Field '%1' cannot be modified").arg(def.displayName()));
        (*m_calc.target)[static_cast<size_t>(field)] = value;
        return;
    }
    if (!isEditing())
        throw DatasetError(QStringLiteral("Wiersz nie jest w trakcie zmiany ani dodawania."));
    // normalized throws before the assignment, so a refused value leaves the buffer as it was.
    m_buffer[static_cast<size_t>(field)] = normalized(field, value);
    // A calculated field set directly does not count as a change to be saved, and starts no
    // recalculation that would overwrite it.
    if (!def.calculated) {
        m_modified = true;
        recalcBuffer();
    }
    emit fieldValueChanged(field);
    emit rowChanged(m_current);
    // The exact name is tried first. The walk below catches handlers registered in another
    // spelling, and may then call more than one.
    if (const auto it = fieldChanged.find(def.name); it != fieldChanged.end() && it->second)
        it->second(*this);
    else
        for (const auto& [name, handler] : fieldChanged)
            if (handler && name.compare(def.name, Qt::CaseInsensitive) == 0)
                handler(*this);
}

// ---- editing ----------------------------------------------------------------------------

void Dataset::edit()
{
    if (!isActive())
        throw DatasetError(QStringLiteral("Lista nie jest otwarta; polecenia nie można wykonać."));
    if (isEditing())
        return;
    if (isReadOnly())
        throw DatasetError(QStringLiteral("Tej listy nie można zmieniać: jest tylko do odczytu."));
    readRest();  // a saved row takes its place among all the rows
    if (m_order.empty()) {  // editing an empty dataset starts a new row
        insert();
        return;
    }
    // A handler that aborts stops the edit without a message, leaving the dataset in browsing.
    try {
        if (beforeEdit)
            beforeEdit(*this);
    } catch (const AbortOperation&) {
        return;
    }
    // The whole row, memos included, is read before the state changes. If part of it is gone from
    // the database, the edit does not start and the user loses no typing.
    std::vector<QVariant> values;
    if (!readCurrentRow(*this, values))
        throw RowChangedError(QStringLiteral("Zmiana niemożliwa: rekord został zmieniony lub usunięty przez innego "
                                             "użytkownika. Odśwież dane (Ctrl+O)."));
    m_buffer = std::move(values);
    // The untouched copy supplies the OLD_ values, by which the update finds its row and notices
    // changes made by others.
    m_original = m_buffer;
    m_modified = false;
    setState(DatasetState::Edit);
}

void Dataset::append()
{
    startNewRow(true);
}

void Dataset::insert()
{
    startNewRow(false);
}

// Opens an empty row at the end or before the current one. The row is in m_order with a new id at
// once, but lives only in the buffer until post files it in m_saved.
void Dataset::startNewRow(bool atEnd)
{
    if (!isActive())
        throw DatasetError(QStringLiteral("Lista nie jest otwarta; polecenia nie można wykonać."));
    readRest();  // a new row's id follows every row read
    if (!leaveEditing())
        return;
    if (isReadOnly())
        throw DatasetError(QStringLiteral("Tej listy nie można zmieniać: jest tylko do odczytu."));
    // Where cancel returns to; -1 when the list was empty.
    m_rowBeforeInsert = m_current;
    const int row = atEnd ? rowCount() : std::max(m_current, 0);
    m_current = row;  // set before the views hear of the row, so that they show the buffer
    m_buffer.assign(m_fields.size(), QVariant());
    m_original = m_buffer;
    m_order.insert(m_order.begin() + row, m_nextNewId++);
    setState(DatasetState::Insert);
    emit rowInserted(row);
    emit currentChanged(row);
    // A detail row gets the key of its master's row before afterInsert runs, so that the handler
    // can already use it.
    if (m_master && !m_linkField.isEmpty() && m_master->isActive())
        m_buffer[static_cast<size_t>(requireField(m_linkField))] = m_master->value(m_masterKeyField);
    if (afterInsert)
        afterInsert(*this);
    // The calculated fields take in what the link and the handler have filled.
    recalcBuffer();
    // Reset after the default values: a new row the user has not touched counts as unchanged, and
    // leaving it cancels it.
    m_modified = false;
    emit rowChanged(row);
    if (afterScroll)
        afterScroll(*this);
}

// The index of the first required field still empty, in field order, or -1. Calculated and
// read-only fields are skipped because the user cannot fill them.
int Dataset::missingRequiredField() const
{
    if (!isEditing())
        return -1;
    for (size_t f = 0; f < m_fields.size() && f < m_buffer.size(); ++f) {
        const FieldDef& def = m_fields[f];
        if (!def.required || def.calculated || def.readOnly)
            continue;
        // The database supplies this value itself when the row is inserted. In a later edit the
        // field already has it and must not be emptied.
        if (def.filledByDatabase && m_state == DatasetState::Insert)
            continue;
        if (m_buffer[f].isNull())
            return static_cast<int>(f);
    }
    return -1;
}

void Dataset::checkRequired() const
{
    if (const int missing = missingRequiredField(); missing >= 0)
        throw FieldRefusedError(field(missing).name, RequiredFieldMessage(field(missing)));
}

QString OutOfFieldRangeMessage(const FieldDef& field, const QString& number)
{
    return QStringLiteral("Pole „%1”: liczba %2 jest poza zakresem tego pola. Wpisz liczbę od %3 do %4.")
        .arg(field.shownName(), number, QString::number(field.minimum), QString::number(field.maximum));
}

QString RequiredFieldMessage(const FieldDef& field)
{
    return QStringLiteral("Pole „%1” musi być wypełnione.").arg(field.shownName());
}

// Takes the label of a form as the field's name in messages. The accelerator sign and closing
// colons go: "&Nazwa:" becomes "Nazwa", and "A && B" becomes "A & B". An unknown field is ignored.
void Dataset::setFieldLabel(const QString& name, const QString& label)
{
    const int index = fieldIndex(name);
    if (index < 0)
        return;
    QString shown = label;
    shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    shown = shown.trimmed();
    while (shown.endsWith(u':'))
        shown.chop(1);
    m_fields[index].label = shown.trimmed();
}

namespace {

// An update or delete statement, whose count of changed rows tells whether it found its row.
bool findsItsRow(const QString& sql)
{
    // For other statements, such as a call of a procedure, a count of zero does not prove that the
    // row was missing.
    const QString text = sql.trimmed();
    return text.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
}

constexpr int kForeignKeySqlCode = -530;
constexpr int kArithmeticSqlCode = -802;

}  // namespace

// Runs an insert, update or delete with the parameters filled by name and returns the number of
// rows changed. Database failures leave it translated where translateFailure knows the cause, and
// unchanged otherwise.
int Dataset::runUpdate(const QString& sql, const std::vector<QVariant>& values, const std::vector<QVariant>& old,
                       bool deleting)
{
    try {
        db::Statement statement(*m_connection, sql);
        for (const QString& name : statement.paramNames()) {
            int field = fieldIndex(name);
            // The name as it stands is tried first, so a field really called OLD_X is taken as
            // such. Only then does OLD_ID mean the former value of ID. A parameter matching no
            // field is left unset.
            if (field >= 0) {
                statement.setParam(name, values[static_cast<size_t>(field)]);
            } else if (name.startsWith(QLatin1String("OLD_")) && (field = fieldIndex(name.mid(4))) >= 0) {
                statement.setParam(name, old[static_cast<size_t>(field)]);
            }
        }
        return statement.execute();
    } catch (const db::DbError& error) {
        // Throws the clearer error itself; when it returns, it had nothing to add, and the
        // original goes on.
        translateFailure(error, values, deleting);
        throw;
    }
}

// The name the user knows for a column, searched in the current fields and then in those only
// declared. The column's own name is the last resort.
QString Dataset::captionOfColumn(const QString& column) const
{
    const int field = fieldIndex(column);
    if (field >= 0)
        return m_fields[static_cast<size_t>(field)].displayName();
    // Before the first open: as the field was declared.
    const QString key = column.toUpper();
    for (const FieldDef& def : m_calcDefs)
        if (def.name == key)
            return def.displayName();
    if (const auto pending = m_pendingDefs.find(key); pending != m_pendingDefs.end())
        return pending->second.displayName();
    return column;
}

// Puts what the database refused in the user's words, naming the field; the server's own
// text stays as a detail line. A duplicate key and a delete of a row in use are left to the
// failure handlers, which have their own messages.
void Dataset::translateFailure(const std::exception& failure, const std::vector<QVariant>& values,
                               bool deleting) const
{
    // The value was refused before the statement ran, so the parameter is known. OLD_ is cut off
    // unless a field really has that name, so the message names the field itself.
    if (const auto* refused = dynamic_cast<const db::ValueRefused*>(&failure)) {
        QString parameter = refused->parameter();
        if (fieldIndex(parameter) < 0 && parameter.startsWith(QLatin1String("OLD_")))
            parameter = parameter.mid(4);
        throw refused->forField(parameter.isEmpty() ? QString() : captionOfColumn(parameter));
    }
    const auto* error = dynamic_cast<const db::DbError*>(&failure);
    // A detail text means that the error has been put in the user's words already, and it is not
    // wrapped a second time.
    if (!error || !error->detail().isEmpty())
        return;
    if (!deleting && (error->sqlCode() == kForeignKeySqlCode || error->hasCode(isc_foreign_key))) {
        QStringList captions;
        try {
            // The error names only the constraint. The system tables tell which columns its index
            // covers, and these are turned into the captions of the fields.
            const auto rows = m_connection->selectRows(
                QStringLiteral("SELECT s.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS c\n"
                               "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME\n"
                               "WHERE c.RDB$CONSTRAINT_NAME = :name ORDER BY s.RDB$FIELD_POSITION"),
                {{QStringLiteral("name"), error->arguments().value(0)}});
            for (const QVariantList& row : rows)
                captions << QStringLiteral("„%1”").arg(captionOfColumn(row.value(0).toString().trimmed()));
        } catch (const db::DbError&) {
            // the server's text alone still says which constraint it was
        }
        // When no column was found, the gap closes and the sentence still reads well without a
        // name.
        const QString fields = captions.isEmpty() ? QString() : QLatin1Char(' ') + captions.join(QStringLiteral(", "));
        // The same constraint fails in two ways: other rows still point to the key being changed,
        // or the chosen row no longer exists. The code tells them apart, as the user has to do
        // something different in each case.
        if (error->hasCode(isc_foreign_key_references_present))
            throw error->translated(
                QStringLiteral("Zapis odrzucony: inne zapisy wskazują na ten rekord, dlatego nie można zmienić "
                               "pola%1.")
                    .arg(fields));
        throw error->translated(QStringLiteral("Zapis odrzucony: pozycji wybranej w polu%1 nie ma już w bazie danych "
                                               "(mogła zostać usunięta na innym stanowisku). Wybierz ją ponownie.")
                                    .arg(fields));
    }
    if (error->sqlCode() == kArithmeticSqlCode || error->hasCode(isc_arith_except)) {
        if (error->hasCode(isc_string_truncation)) {
            // The error does not say which column was too small, so the first text longer than its
            // field's size is named. If none is, the message stays general.
            for (size_t f = 0; f < m_fields.size(); ++f) {
                const FieldDef& def = m_fields[f];
                const QString text = def.type == FieldType::String ? values[f].toString() : QString();
                if (!def.calculated && def.size > 0 && text.size() > def.size)
                    throw error->translated(QStringLiteral("Zapis odrzucony: tekst w polu „%1” jest za długi "
                                                           "(długość: %2, najwięcej: %3).")
                                                .arg(def.displayName())
                                                .arg(text.size())
                                                .arg(def.size));
            }
            throw error->translated(QStringLiteral("Zapis odrzucony: tekst jest za długi dla pola bazy danych."));
        }
        throw error->translated(QStringLiteral("Zapis odrzucony: liczba jest poza zakresem, który mieści baza danych."));
    }
}

// Ends in an exception on every path. It asks once more for the key, to say whether the row was
// changed or deleted elsewhere; if that cannot be learned, the message names both.
void Dataset::throwRowChanged(bool deleting, const std::vector<QVariant>& old) const
{
    // Whether the row is still there tells a change from a delete, where the table is known.
    int gone = -1;
    const int key = m_updateKey.isEmpty() ? -1 : fieldIndex(m_updateKey);
    // Three answers are possible: a count of 0 sets gone to 1, a row still there sets it to 0, and
    // a failed query leaves -1, as does a table that is not known.
    if (key >= 0) {
        try {
            gone = m_connection
                           ->selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :k").arg(m_updateTable, m_updateKey),
                                         {{QStringLiteral("k"), old[static_cast<size_t>(key)]}})
                           .toLongLong() == 0;
        } catch (const db::DbError&) {
        }
    }
    const QString refresh = QStringLiteral("Odśwież dane (Ctrl+O)");
    if (deleting) {
        if (gone == 1)
            throw RowChangedError(QStringLiteral("Usunięcie odrzucone: rekord został już usunięty przez innego "
                                                 "użytkownika. %1.").arg(refresh));
        throw RowChangedError(QStringLiteral("Usunięcie odrzucone: rekord został %1 przez innego użytkownika. "
                                             "%2 i sprawdź, czy nadal ma zostać usunięty.")
                                  .arg(gone == 0 ? QStringLiteral("zmieniony") : QStringLiteral("zmieniony lub usunięty"),
                                       refresh));
    }
    if (gone == 1)
        throw RowChangedError(
            QStringLiteral("Zapis odrzucony: rekord został usunięty przez innego użytkownika. %1.").arg(refresh));
    throw RowChangedError(QStringLiteral("Zapis odrzucony: rekord został %1 przez innego użytkownika. %2 i wprowadź "
                                         "zmianę ponownie.")
                              .arg(gone == 0 ? QStringLiteral("zmieniony") : QStringLiteral("zmieniony lub usunięty"),
                                   refresh));
}

// Listeners answer through the pointer while the signal is being sent, so they have to be
// connected directly. Without an edit there is nobody to ask and the answer is true.
bool Dataset::updateRecord()
{
    bool refused = false;
    if (isEditing())
        emit updatingRecord(&refused);
    return !refused;
}

// Saves the row being edited. False means that it was not saved and the edit goes on, either
// because an editor refused or because a handler aborted; other failures are thrown, with the
// buffer intact, so the user can correct the row and try again.
bool Dataset::post()
{
    if (!isEditing())
        throw DatasetError(QStringLiteral("Wiersz nie jest w trakcie zmiany ani dodawania."));
    if (!updateRecord())
        return false;
    const bool inserting = m_state == DatasetState::Insert;
    // A retry begins from the checks, so required fields and beforePost see what the error handler
    // has changed in the buffer.
    for (;;) {
        try {
            checkRequired();
            if (beforePost)
                beforePost(*this);
            const QString& sql = inserting ? m_insertSql : m_modifySql;
            if (sql.isEmpty())
                throw DatasetError(QStringLiteral("Tej listy nie można zmieniać: jest tylko do odczytu."));
            // Only an update is checked against the values read; an insert has no earlier row to
            // compare with.
            const int changed =
                runUpdate(inserting ? sql : checkedSql(sql, m_checkedModify), m_buffer, m_original, false);
            // No row changed means that the key or one of the compared columns no longer matches:
            // somebody else was there first.
            if (!inserting && changed == 0 && findsItsRow(sql))
                throwRowChanged(false, m_original);
            break;
        } catch (const AbortOperation&) {
            return false;
        } catch (const std::exception& error) {
            const ErrorAction action = postError ? postError(*this, error) : ErrorAction::Fail;
            if (action == ErrorAction::Abort)
                return false;
            if (action == ErrorAction::Retry)
                continue;
            throw;
        }
    }
    // The store is left as it was read; from now on this copy is what the row shows.
    m_saved[idAt(m_current)] = m_buffer;
    const int shareKeyField = m_shared ? fieldIndex(m_shareKey) : -1;
    // Taken before m_original is cleared. It is null for a new row, which has no former key to
    // log.
    const QVariant oldKey = shareKeyField < 0 || inserting ? QVariant() : m_original[static_cast<size_t>(shareKeyField)];
    // From here to setState the dataset still counts as editing although its buffer is empty, so
    // nothing in between may ask for a value of the current row.
    m_buffer.clear();
    m_original.clear();
    m_modified = false;
    invalidateCalc();
    publishRow(idAt(m_current), false, oldKey);
    setState(DatasetState::Browse);
    emit rowChanged(m_current);
    if (afterPost)
        afterPost(*this);
    return true;
}

// Drops the edit. An existing row shows its former values again, and a new one disappears from the
// list.
void Dataset::cancel()
{
    if (!isEditing())
        return;
    const bool inserting = m_state == DatasetState::Insert;
    m_buffer.clear();
    m_original.clear();
    m_modified = false;
    // The new row leaves the order before anyone hears of the state, so that nothing reads
    // a row that was never stored.
    const int row = m_current;
    if (inserting) {
        m_order.erase(m_order.begin() + row);
        // The cursor goes back to where it was before the insert, held within the rows left; with
        // none left it is -1.
        m_current = m_order.empty() ? -1 : std::clamp(m_rowBeforeInsert, 0, rowCount() - 1);
    }
    // Set directly, without setState, so that the views learn of the removed row before they react
    // to the new state.
    m_state = DatasetState::Browse;
    if (inserting) {
        emit rowRemoved(row);
        emit currentChanged(m_current);
    } else {
        invalidateCalc();
        emit rowChanged(m_current);
    }
    emit stateChanged(m_state);
    if (afterCancel)
        afterCancel(*this);
}

// Deletes the current row in the database and then from the list. A row still being inserted is
// only cancelled, and changes of an open edit are dropped. False means that a handler stopped the
// deletion and the list is unchanged.
bool Dataset::remove()
{
    if (!isActive())
        throw DatasetError(QStringLiteral("Lista nie jest otwarta; polecenia nie można wykonać."));
    if (m_state == DatasetState::Insert) {
        cancel();
        return true;
    }
    readRest();
    if (m_order.empty())
        throw DatasetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (m_state == DatasetState::Edit)
        cancel();
    if (m_deleteSql.isEmpty())
        throw DatasetError(QStringLiteral("Tej listy nie można zmieniać: jest tylko do odczytu."));
    // Read after the edit was cancelled, so these are the stored values. They serve as both old
    // and new ones, since a delete compares but changes nothing.
    std::vector<QVariant> values;
    if (!readCurrentRow(*this, values))
        throwRowChanged(true, values);
    try {
        if (beforeDelete)
            beforeDelete(*this);
        if (runUpdate(checkedSql(m_deleteSql, m_checkedDelete), values, values, true) == 0 && findsItsRow(m_deleteSql))
            throwRowChanged(true, values);
    } catch (const AbortOperation&) {
        return false;
    } catch (const RowChangedError&) {
        throw;  // its own message: the delete-failure handlers speak of a row in use
    } catch (const std::exception& error) {
        // Only Abort ends quietly; any other answer passes the failure on.
        const ErrorAction action = deleteError ? deleteError(*this, error) : ErrorAction::Fail;
        if (action == ErrorAction::Abort)
            return false;
        throw;
    }
    const int row = m_current;
    // Logged while m_order still leads from the row to its id.
    if (const int keyField = fieldIndex(m_shareKey); m_shared && keyField >= 0)
        publishRow(idAt(row), true, values[static_cast<size_t>(keyField)]);
    m_saved.erase(idAt(row));
    m_order.erase(m_order.begin() + row);
    // The row that moved up becomes current, or the new last one if the end was deleted.
    m_current = m_order.empty() ? -1 : std::min(row, rowCount() - 1);
    invalidateCalc();
    emit rowRemoved(row);
    emit currentChanged(m_current);
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
    return true;
}

// ---- sorting ----------------------------------------------------------------------------

void Dataset::setSort(const std::vector<SortKey>& keys)
{
    // Remembered even when it cannot be applied now: a closed dataset uses it at the next open,
    // and one being edited at its next read or sort.
    m_sort = keys;
    if (!isActive() || isEditing())
        return;
    readRest();
    // The cursor follows its record through the sort by id, as its row number will mostly be
    // another one.
    const RowId current = m_current >= 0 ? idAt(m_current) : -1;
    sortOrder();
    const auto it = std::find(m_order.begin(), m_order.end(), current);
    m_current = it == m_order.end() ? (m_order.empty() ? -1 : 0) : static_cast<int>(it - m_order.begin());
    emit opened();
    emit currentChanged(m_current);
}

// Takes the keys as text, separated by semicolons or commas: "NAME; BORN DESC" sorts by NAME
// upwards and then by BORN downwards. A second word other than DESC is ignored, and an empty text
// removes the sort.
void Dataset::setSortedFields(const QString& order)
{
    std::vector<SortKey> keys;
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    for (const QString& part : order.split(separators, Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ');
        if (words.isEmpty() || words.first().isEmpty())
            continue;
        SortKey key;
        key.field = words.first();
        key.descending = words.size() > 1 && words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        keys.push_back(key);
    }
    setSort(keys);
}

// Works out a calculated field for all listed rows and keeps each distinct text once. The values
// A, B, A and null give the texts A and B and the slots 0, 1, 0 and kNull. Sorting and searching
// then handle a text once instead of once per row. The result is kept until the calculated columns
// are dropped.
const Dataset::CalcColumn& Dataset::calcColumn(int field) const
{
    if (const auto it = m_calcColumns.find(field); it != m_calcColumns.end())
        return it->second;
    CalcColumn column;
    // Indexed by row id, not by place in the list, so sorting does not spoil it. Rows that are not
    // listed stay unknown.
    column.slot.assign(static_cast<size_t>(m_nextNewId), kUnknown);
    QHash<QString, int> seen;
    for (const RowId id : m_order) {
        if (id >= m_store->size() && !m_saved.count(id))
            continue;  // the row being inserted
        const QVariant v = calcValue(id, field);
        int slot = kNull;
        if (!v.isNull()) {
            const QString text = v.toString();
            const auto it = seen.constFind(text);
            if (it != seen.cend()) {
                slot = *it;
            } else {
                slot = static_cast<int>(column.values.size());
                column.values.push_back(text);
                seen.insert(text, slot);
            }
        }
        column.slot[static_cast<size_t>(id)] = slot;
    }
    return m_calcColumns.emplace(field, std::move(column)).first->second;
}

namespace {

// An empty text passes as well, which suits the number keys made from it: it gets the least of
// them.
bool isDigits(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

// Gives each listed row a number that orders as its text does, with equal texts sharing one. Both
// results are indexed by row id and must have room for every id below m_nextNewId. Texts of digits
// alone take a short way; others are ranked by Polish collation.
void Dataset::textRanks(int field, std::vector<qint64>& ranks, std::vector<char>& nulls) const
{
    // Each distinct value gets its collation key once; the rows are then ordered by the rank
    // of their value, which keeps the order that comparing the values themselves gives.
    std::vector<QString> distinct;
    // For each row, the place of its text in distinct. Rows whose bytes come from the store stay
    // at kNull until those bytes have been dealt with.
    std::vector<int> slotOf(static_cast<size_t>(m_nextNewId), kNull);
    // Rows whose value is read from the store, as the bytes there (code page 1250).
    std::vector<std::pair<std::string_view, RowId>> stored;
    const bool calculated = m_fields[static_cast<size_t>(field)].calculated;
    if (calculated) {
        const CalcColumn& column = calcColumn(field);
        // Copied, since texts of rows missing from the column are added below and the kept column
        // must not change.
        distinct = column.values;
        for (const RowId id : m_order) {
            int slot = static_cast<size_t>(id) < column.slot.size() ? column.slot[static_cast<size_t>(id)] : kUnknown;
            if (slot == kUnknown) {  // a row not calculated into the column
                const QVariant v = calcValue(id, field);
                slot = kNull;
                if (!v.isNull()) {
                    // Added without looking for an equal text; the ranking compares neighbours, so
                    // duplicates end up with the same rank anyway.
                    slot = static_cast<int>(distinct.size());
                    distinct.push_back(v.toString());
                }
            }
            slotOf[static_cast<size_t>(id)] = slot;
        }
    } else {
        const int storeColumn = m_storeColumn[static_cast<size_t>(field)];
        const bool inStore = storeColumn >= 0;
        QHash<QString, int> byText;
        stored.reserve(m_order.size());
        // The rows are visited by id, the order they are kept in: after an earlier sort the
        // current order would read their records and texts at random, which for 300,000 rows
        // costs more than the sort itself.
        std::vector<char> listed(static_cast<size_t>(m_nextNewId), 0);
        for (const RowId id : m_order)
            listed[static_cast<size_t>(id)] = 1;
        for (RowId id = 0; id < m_nextNewId; ++id) {
            if (!listed[static_cast<size_t>(id)])
                continue;
            int slot = kNull;
            // Rows as read give their bytes without making a string. Saved rows, and fields that
            // come from the record select, have to go through storedValue.
            if (inStore && id < m_store->size() && (m_saved.empty() || !m_saved.count(id))) {
                if (!m_store->isNull(id, storeColumn)) {
                    const auto [data, length] = m_store->bytes(id, storeColumn);
                    // Only a view of the store's memory, so no row may be added to the store until
                    // the ranks are done.
                    stored.emplace_back(std::string_view(data, length), id);
                    continue;
                }
            } else {
                const QVariant v = storedValue(id, field);
                if (!v.isNull()) {
                    const QString text = v.toString();
                    auto it = byText.constFind(text);
                    if (it == byText.cend()) {
                        it = byText.insert(text, static_cast<int>(distinct.size()));
                        distinct.push_back(text);
                    }
                    slot = *it;
                }
            }
            slotOf[static_cast<size_t>(id)] = slot;
        }
    }
    // Values of digits alone (a PESEL, an act number kept as text) are in Polish collation
    // ordered as their bytes are: the rows are sorted by the bytes themselves, without
    // decoding or collation keys, which for 100,000 distinct values take most of a second.
    const bool digitsOnly = std::all_of(stored.begin(), stored.end(), [](const auto& s) { return isDigits(s.first); }) &&
                            std::all_of(distinct.begin(), distinct.end(), [](const QString& t) { return isDigits(t); });
    if (digitsOnly) {
        std::vector<std::string> copies;  // the values not in the store, as bytes
        // The views made below point into these strings. Room is reserved first because a growing
        // vector would move them and leave the views dangling.
        copies.reserve(distinct.size());
        for (const QString& text : distinct)
            copies.push_back(text.toStdString());
        for (const RowId id : m_order) {
            const int slot = slotOf[static_cast<size_t>(id)];
            if (slot >= 0)
                stored.emplace_back(copies[static_cast<size_t>(slot)], id);
        }
        // Everything counts as null at first; each row found with a value below takes its mark
        // away.
        for (const RowId id : m_order)
            nulls[static_cast<size_t>(id)] = 1;
        // Up to 18 digits the value itself, read as a number of base 11 with a digit d as
        // d + 1 and the missing places as 0, orders as the text does ("09" < "1" < "10").
        constexpr size_t kDigitsInKey = 18;
        // Eighteen places are the most that fit: 11 to the 18th is about 5.56e18, below the
        // 9.22e18 of a signed 64-bit number, and one more place would overflow.
        if (std::all_of(stored.begin(), stored.end(), [](const auto& s) { return s.first.size() <= kDigitsInKey; })) {
            for (const auto& [bytes, id] : stored) {
                // Shown with two places instead of eighteen: "09" gives 1 * 11 + 10 = 21, "1"
                // gives 2 * 11 + 0 = 22 and "10" gives 2 * 11 + 1 = 23. A missing place counts
                // less than the digit 0, so a shorter text comes before its continuations.
                qint64 key = 0;
                for (size_t i = 0; i < kDigitsInKey; ++i)
                    key = key * 11 + (i < bytes.size() ? bytes[i] - '0' + 1 : 0);
                ranks[static_cast<size_t>(id)] = key;
                nulls[static_cast<size_t>(id)] = 0;
            }
            return;
        }
        // Longer numbers do not fit a key, so the rows are sorted by their bytes and numbered, the
        // number rising whenever the text changes.
        std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        qint64 rank = 0;
        for (size_t i = 0; i < stored.size(); ++i) {
            if (i > 0 && stored[i - 1].first != stored[i].first)
                ++rank;
            ranks[static_cast<size_t>(stored[i].second)] = rank;
            nulls[static_cast<size_t>(stored[i].second)] = 0;
        }
        return;
    }
    {
        // Each distinct run of bytes is decoded once, however many rows hold it. A text that a
        // saved row already brought may appear twice in distinct; both then get the same rank.
        std::unordered_map<std::string_view, int> byBytes;
        for (const auto& [bytes, id] : stored) {
            const auto [it, added] = byBytes.try_emplace(bytes, static_cast<int>(distinct.size()));
            if (added)
                distinct.push_back(db::Win1250::decode(bytes.data(), static_cast<qsizetype>(bytes.size())));
            slotOf[static_cast<size_t>(id)] = it->second;
        }
    }
    // The places of the distinct texts, sorted in place of the texts themselves, so that the slots
    // of the rows stay valid.
    std::vector<int> byOrder(distinct.size());
    std::iota(byOrder.begin(), byOrder.end(), 0);
    std::vector<qint64> rankOf(distinct.size());
    // compare(a, b) orders two distinct values (<0, 0, >0); equal values share a rank.
    const auto rankBy = [&](const auto& compare) {
        std::sort(byOrder.begin(), byOrder.end(), [&](int a, int b) { return compare(a, b) < 0; });
        qint64 rank = 0;
        for (size_t i = 0; i < byOrder.size(); ++i) {
            // The rank rises only where neighbours differ. The sort can then leave rows of equal
            // text in their present order or decide them by the next field.
            if (i > 0 && compare(byOrder[i - 1], byOrder[i]) != 0)
                ++rank;
            rankOf[static_cast<size_t>(byOrder[i])] = rank;
        }
    };
    const QCollator& collator = polishCollator();
    // A sort key is costly to make but quick to compare, and a sort compares each text many times.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(distinct.size());
    for (const QString& text : distinct)
        keys.push_back(collator.sortKey(text));
    rankBy([&](int a, int b) { return keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]); });
    for (const RowId id : m_order) {
        const int slot = slotOf[static_cast<size_t>(id)];
        nulls[static_cast<size_t>(id)] = slot == kNull;
        if (slot != kNull)
            ranks[static_cast<size_t>(id)] = rankOf[static_cast<size_t>(slot)];
    }
}

// Puts m_order in the order of m_sort. The keys of all rows are computed first, and then either a
// radix sort or a general stable sort runs over them. Both keep equal rows in their present order;
// fields not found are skipped, and with no key left the order does not change.
void Dataset::sortOrder()
{
    if (m_sort.empty() || m_order.size() < 2)
        return;
    // One key per row and sort field, computed once per sort: text as its rank in Polish
    // collation, numbers, dates and times as numbers.
    struct Key {
        // Only one of the two number lists is filled, as real says. These lists and the null marks
        // are indexed by row id, which saves a search for each comparison.
        bool descending;
        bool real;
        std::vector<qint64> ints;
        std::vector<double> reals;
        std::vector<char> nulls;
    };
    std::vector<Key> keys;
    const size_t idSpan = static_cast<size_t>(m_nextNewId);
    for (const SortKey& s : m_sort) {
        const int field = fieldIndex(s.field);
        if (field < 0)
            continue;
        const FieldDef& def = m_fields[static_cast<size_t>(field)];
        Key key{s.descending, def.type == FieldType::Float, {}, {}, std::vector<char>(idSpan, 1)};
        if (key.real)
            key.reals.resize(idSpan);
        else
            key.ints.resize(idSpan);
        if (def.isText()) {
            textRanks(field, key.ints, key.nulls);
        } else {
            // Rows as read keep dates, times and whole numbers as numbers that order alike.
            const bool raw = !def.calculated && m_recordColumn[static_cast<size_t>(field)] < 0 &&
                             (def.type == FieldType::SmallInt || def.type == FieldType::Integer ||
                              def.type == FieldType::BigInt || def.type == FieldType::Decimal || def.type == FieldType::Date ||
                              def.type == FieldType::Time || def.type == FieldType::DateTime);
            const int storeColumn = m_storeColumn[static_cast<size_t>(field)];
            for (const RowId id : m_order) {
                const size_t i = static_cast<size_t>(id);
                if (raw && storeColumn >= 0 && id < m_store->size() && !m_saved.count(id)) {
                    // orderKey answers false for a null, and the number is then not looked at.
                    key.nulls[i] = !m_store->orderKey(id, storeColumn, &key.ints[i]);
                    continue;
                }
                const QVariant v = def.calculated ? calcValue(id, field) : storedValue(id, field);
                key.nulls[i] = v.isNull();
                if (v.isNull())
                    continue;
                switch (def.type) {
                case FieldType::Float:
                    key.reals[i] = v.toDouble();
                    break;
                case FieldType::Decimal: {
                    const std::optional<Decimal> d = Decimal::fromVariant(v);
                    // All rows are brought to the field's own decimals, as the whole units can be
                    // compared only at one scale.
                    key.ints[i] = d ? d->roundedTo(def.scale).units() : 0;
                    break;
                }
                case FieldType::Date:
                    key.ints[i] = v.toDate().toJulianDay();
                    break;
                case FieldType::DateTime: {
                    const QDateTime t = v.toDateTime();
                    // Days and milliseconds in one number: a day has 86,400,000 of them, so a
                    // later day outweighs any time of an earlier one.
                    key.ints[i] = t.date().toJulianDay() * 86400000 + t.time().msecsSinceStartOfDay();
                    break;
                }
                case FieldType::Time:
                    key.ints[i] = v.toTime().msecsSinceStartOfDay();
                    break;
                default:
                    key.ints[i] = v.toLongLong();
                }
            }
        }
        keys.push_back(std::move(key));
    }
    // Floating-point keys and sorts by several fields go to the general sort below.
    if (keys.size() == 1 && !keys.front().real) {
        // One whole-number key (the usual title click): the rows sorted with their keys beside
        // them, in place, rather than looked up at random for every comparison.
        const Key& k = keys.front();
        // A radix sort, a byte of the key a pass from the lowest, each pass stable, over the
        // rows in the current order: equal keys keep it. The key as an unsigned number orders
        // alike (sign bit flipped), a null as the least; descending sorts the complement.
        constexpr qint64 kNullKey = std::numeric_limits<qint64>::min();
        const size_t n = m_order.size();
        // The ids are kept in 32 bits to move less memory; a list with more ids than that is
        // sorted the general way.
        bool compact = m_nextNewId <= std::numeric_limits<quint32>::max();
        std::vector<quint32> ids;
        std::vector<quint64> keysOf;
        if (compact) {
            ids.resize(n);
            keysOf.resize(n);
            for (size_t place = 0; place < n && compact; ++place) {
                const size_t id = static_cast<size_t>(m_order[place]);
                const qint64 key = k.nulls[id] ? kNullKey : k.ints[id];
                // A value equal to the number standing for null could not be told from a null, so
                // the first such value ends the attempt. m_order has not been touched yet.
                compact = k.nulls[id] || key != kNullKey;  // a least key itself goes the general way
                // Flipping the sign bit moves the negative numbers below the others: -1 becomes
                // 0x7fff... and 0 becomes 0x8000..., which compare correctly as unsigned numbers.
                const quint64 u = static_cast<quint64>(key) ^ (quint64(1) << 63);
                ids[place] = static_cast<quint32>(id);
                // Sorting the complement upwards gives the descending order and still keeps equal
                // rows as they were, which reversing the finished list would not.
                keysOf[place] = k.descending ? ~u : u;
            }
        }
        if (compact) {
            std::vector<quint32> spareIds(n);
            std::vector<quint64> spareKeys(n);
            for (int shift = 0; shift < 64; shift += 8) {
                // A key with byte b is counted one place further on, at b + 1. After the summing,
                // counts[b] is the number of keys with a smaller byte, which is where the first
                // key with byte b belongs.
                size_t counts[257] = {};
                for (const quint64 key : keysOf)
                    ++counts[((key >> shift) & 0xff) + 1];
                // Such a pass would change nothing. Keys between 0 and 65,535 differ only in their
                // two lowest bytes, so six of the eight passes are skipped.
                if (std::any_of(std::begin(counts) + 1, std::end(counts), [&](size_t c) { return c == n; }))
                    continue;  // every key has this byte alike
                for (int b = 0; b < 256; ++b)
                    counts[b + 1] += counts[b];
                for (size_t i = 0; i < n; ++i) {
                    // Going through the rows in order and moving the place up after each keeps
                    // rows with the same byte in their order, without which the earlier passes
                    // would be lost.
                    const size_t to = counts[(keysOf[i] >> shift) & 0xff]++;
                    spareIds[to] = ids[i];
                    spareKeys[to] = keysOf[i];
                }
                ids.swap(spareIds);
                keysOf.swap(spareKeys);
            }
            for (size_t i = 0; i < n; ++i)
                m_order[i] = ids[i];
            return;
        }
    }
    std::stable_sort(m_order.begin(), m_order.end(), [&](RowId a, RowId b) {
        const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
        for (const Key& k : keys) {
            int c;
            // A null is less than any value, so nulls come first ascending and last descending, as
            // in compareValues.
            if (k.nulls[ia] || k.nulls[ib])
                c = int(!k.nulls[ia]) - int(!k.nulls[ib]);
            else if (k.real)
                c = k.reals[ia] < k.reals[ib] ? -1 : (k.reals[ia] > k.reals[ib] ? 1 : 0);
            else
                c = k.ints[ia] < k.ints[ib] ? -1 : (k.ints[ia] > k.ints[ib] ? 1 : 0);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

// ---- searching --------------------------------------------------------------------------

bool Dataset::matches(RowId id, int field, const QVariant& target, LocateOptions options,
                      const QByteArray& upperBytes) const
{
    // Tests one stored row against the value searched for. The byte comparison serves text as it
    // was read; saved and calculated rows, and case-sensitive searches, compare strings.
    const FieldDef& def = m_fields[static_cast<size_t>(field)];
    const bool text = def.isText();
    const int column = m_storeColumn[static_cast<size_t>(field)];
    if (text && options.caseInsensitive && column >= 0 && !m_saved.count(id) && !upperBytes.isNull()) {
        // Raw comparison of code page 1250 bytes: no string is made for rows that differ.
        if (m_store->isNull(id, column))
            return upperBytes.isEmpty() && options.partialKey;
        const auto [data, length] = m_store->bytes(id, column);
        const size_t wanted = static_cast<size_t>(upperBytes.size());
        // One byte is one character in this code page, so the lengths settle many rows at once: a
        // beginning must fit in, and a whole text must be equally long.
        if (options.partialKey ? length < wanted : length != wanted)
            return false;
        for (size_t i = 0; i < wanted; ++i)
            if (db::Win1250::upper(static_cast<unsigned char>(data[i])) != static_cast<unsigned char>(upperBytes[i]))
                return false;
        return true;
    }
    const QVariant v = def.calculated ? calcValue(id, field) : storedValue(id, field);
    // A search by beginning treats numbers as text too, so 12 finds 123.
    if (text || options.partialKey) {
        const QString have = v.toString();
        const QString want = target.toString();
        const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return options.partialKey ? have.startsWith(want, cs) : have.compare(want, cs) == 0;
    }
    if (v.isNull() || target.isNull())
        return v.isNull() && target.isNull();
    return compareValues(v, target, def.type, polishCollator()) == 0;
}

// The first row in the shown order that matches, or -1. It does not move the cursor. What can be
// prepared is prepared once before the loop: the target in the field's own form, its bytes in
// capitals, and the result for each distinct calculated text.
int Dataset::find(const QString& name, const QVariant& value, LocateOptions options) const
{
    if (!isActive())
        return -1;
    readRestOf();  // a search looks through every row
    const int field = requireField(name);
    const FieldDef& def = m_fields[static_cast<size_t>(field)];
    QVariant target = value;
    // A number or a date is brought to the form the rows are kept in, and a value that cannot be
    // one throws here. For a search by beginning the text stays as typed, as "04.05" is not a date
    // yet.
    if (!def.isText() && !options.partialKey)
        target = normalized(field, value);
    QByteArray upperBytes;
    if (def.isText() && options.caseInsensitive) {
        bool encodable = true;
        upperBytes = db::Win1250::encode(value.toString(), &encodable);
        if (!encodable)
            upperBytes = QByteArray();  // compare as strings instead
        else
            for (char& c : upperBytes)
                c = static_cast<char>(db::Win1250::upper(static_cast<unsigned char>(c)));
        // A null array tells matches to compare strings, so an empty search text has to become an
        // array that is empty but not null.
        if (encodable && upperBytes.isNull())
            upperBytes = QByteArray("");
    }
    // A calculated text field is compared once per distinct value, not once per row.
    const CalcColumn* column = def.calculated && def.isText() ? &calcColumn(field) : nullptr;
    std::vector<char> distinctMatches;
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString want = value.toString();
    const auto textMatches = [&](const QString& have) {
        return options.partialKey ? have.startsWith(want, cs) : have.compare(want, cs) == 0;
    };
    if (column)
        for (const QString& have : column->values)
            distinctMatches.push_back(textMatches(have));
    // A null is treated as empty text, so it is found only when the text searched for is empty.
    const bool nullMatches = textMatches(QString());
    // A date is searched by the beginning of the text the list shows ("04.05.1950"), each
    // distinct day or moment formatted once.
    if (options.partialKey && !def.calculated && (def.type == FieldType::Date || def.type == FieldType::DateTime)) {
        // Keyed as the rows keep them: a day by its Julian day, a moment in milliseconds
        // since Julian day 0; rows as read give the key without a QDate per row.
        std::unordered_map<qint64, bool> seen;
        const auto keyMatches = [&](qint64 key, const auto& valueOfKey) {
            // The insertion tells whether the key is new. Only then is the date formatted and
            // compared; other rows of the same day take the remembered answer.
            const auto [it, fresh] = seen.try_emplace(key, false);
            if (fresh)
                it->second = textMatches(formatFieldValue(valueOfKey(), def));
            return it->second;
        };
        const auto dateMatches = [&](const QVariant& v) {
            if (v.isNull() || !v.isValid())
                return nullMatches;
            qint64 key = v.toDate().toJulianDay();
            if (def.type == FieldType::DateTime)
                key = key * 86400000 + v.toDateTime().time().msecsSinceStartOfDay();
            return keyMatches(key, [&] { return v; });
        };
        const int storeColumn =
            m_recordColumn[static_cast<size_t>(field)] < 0 ? m_storeColumn[static_cast<size_t>(field)] : -1;
        for (int row = 0; row < rowCount(); ++row) {
            const RowId id = idAt(row);
            // The row being edited is searched by what the user sees in it, not by what is stored.
            if (isEditing() && row == m_current) {
                if (dateMatches(m_buffer[static_cast<size_t>(field)]))
                    return row;
                continue;
            }
            if (storeColumn >= 0 && id < m_store->size() && !m_saved.count(id)) {
                qint64 key;
                // No key means a null. For the others the QVariant is made inside the function
                // passed along, which runs only for a key not seen before.
                if (!m_store->orderKey(id, storeColumn, &key) ? nullMatches
                                                               : keyMatches(key, [&] { return m_store->value(id, storeColumn); }))
                    return row;
                continue;
            }
            if (dateMatches(storedValue(id, field)))
                return row;
        }
        return -1;
    }
    for (int row = 0; row < rowCount(); ++row) {
        if (column && !(isEditing() && row == m_current)) {
            const RowId id = idAt(row);
            const int slot = static_cast<size_t>(id) < column->slot.size() ? column->slot[static_cast<size_t>(id)] : kUnknown;
            // The slot leads to the answer already worked out for its text; a row that the column
            // does not know is compared on its own.
            if (slot == kNull ? nullMatches : (slot != kUnknown ? distinctMatches[static_cast<size_t>(slot)] != 0
                                                                : matches(id, field, target, options, upperBytes)))
                return row;
            continue;
        }
        if (isEditing() && row == m_current) {
            const QVariant v = m_buffer[static_cast<size_t>(field)];
            const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if (options.partialKey ? v.toString().startsWith(value.toString(), cs)
                                   : (def.isText() ? v.toString().compare(value.toString(), cs) == 0 : v == target))
                return row;
            continue;
        }
        if (matches(idAt(row), field, target, options, upperBytes))
            return row;
    }
    return -1;
}

// Finds a row and makes it current. True means that the cursor really stands on a match.
bool Dataset::locate(const QString& name, const QVariant& value, LocateOptions options)
{
    const int row = find(name, value, options);
    if (row < 0)
        return false;
    moveTo(row);
    // Moving may have saved or cancelled an edit and so shifted the rows, or may have been
    // refused. If the number differs, the search is repeated and compared with the cursor.
    return m_current == row || (m_current >= 0 && find(name, value, options) == m_current);
}

// Counts the store and the order only; saved rows and calculated columns are not included.
size_t Dataset::rowMemoryBytes() const
{
    return (m_store ? m_store->memoryBytes() : 0) + m_order.capacity() * sizeof(RowId);
}

// A bookmark is the row's id. It survives sorting and changes to other rows, but reading the list
// again numbers the rows anew. It is -1 without a current row.
Dataset::Bookmark Dataset::bookmark() const
{
    return m_current >= 0 ? idAt(m_current) : -1;
}

bool Dataset::gotoBookmark(Bookmark mark)
{
    // An id not given out yet may belong to a row still on its way, so the rest is read before the
    // search.
    if (mark >= m_nextNewId)
        readRest();
    const auto it = std::find(m_order.begin(), m_order.end(), mark);
    if (it == m_order.end())
        return false;
    moveTo(static_cast<int>(it - m_order.begin()));
    return true;
}

// ---- master and detail ------------------------------------------------------------------

void Dataset::setMaster(Dataset* master, const QString& masterKeyField, const QString& paramName,
                        const QString& linkField)
{
    // The ties to a former master are cut first, so that its moves no longer change this dataset;
    // a null master leaves it at that.
    for (const auto& c : m_masterConnections)
        disconnect(c);
    m_masterConnections.clear();
    m_master = master;
    m_masterKeyField = masterKeyField;
    m_masterParam = paramName;
    m_linkField = linkField;
    if (!master)
        return;
    // The detail reads its rows again whenever the master moves, is opened or returns to browsing,
    // and closes along with it. followMaster leaves out reads that would give the same rows.
    m_masterConnections.push_back(connect(master, &Dataset::currentChanged, this, [this] { followMaster(); }));
    m_masterConnections.push_back(connect(master, &Dataset::opened, this, [this] { followMaster(); }));
    m_masterConnections.push_back(connect(master, &Dataset::closed, this, [this] { close(); }));
    m_masterConnections.push_back(connect(master, &Dataset::stateChanged, this, [this](DatasetState state) {
        if (state == DatasetState::Browse)
            followMaster();  // a saved master row may have a new key
    }));
    // A detail made while its master already shows a row takes that row's key at once, so
    // that opening it lists the details of that row (not of no row).
    if (master->isActive() && master->currentRow() >= 0 && !isEditing()) {
        if (isActive())
            followMaster();
        else
            setParam(m_masterParam, master->value(m_masterKeyField));
    }
}

// Reads the rows belonging to the master's current row. While this dataset is being edited it does
// nothing, as reading anew would drop what the user has typed.
void Dataset::followMaster()
{
    if (!m_master || isEditing())
        return;
    // Stays null when the master has no current row, and the select is then run with a null key.
    QVariant key;
    if (m_master->isActive() && m_master->currentRow() >= 0)
        key = m_master->value(m_masterKeyField);
    // Several signals may come for one move, and only a new key is worth a read. The types are
    // compared as well, since QVariant can call numbers of two different types equal.
    if (isActive() && param(m_masterParam) == key && key.typeId() == param(m_masterParam).typeId())
        return;
    setParam(m_masterParam, key);
    // Closed before opening, because open does nothing on an open dataset. With the master closed,
    // the detail stays closed too.
    close();
    if (m_master->isActive())
        open();
}

}  // namespace olvex
