#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <stdexcept>
#include <vector>

namespace olvex::db {
class Connection;
class RowFeed;
class Statement;
struct Column;
}

namespace olvex {

class LookupTable;

// Decimal: a number with fixed decimals (NUMERIC, DECIMAL: money), held as an exact Decimal;
// Float: an approximate one (DOUBLE PRECISION).
enum class FieldType { String, SmallInt, Integer, BigInt, Float, Decimal, Date, Time, DateTime, Memo, Blob, Boolean };

// A field of a dataset: a column of its select, or a calculated display field (clc_...).
struct FieldDef {
    QString name;  // upper case, as the select names the column
    FieldType type = FieldType::String;
    QString caption;  // shown in messages and grid titles; the name when empty
    bool required = false;
    bool readOnly = false;
    bool calculated = false;
    bool filledByDatabase = false;  // a new row may leave it empty (default value, trigger)
    int size = 0;                   // characters of a string field
    int scale = 2;                  // decimals a Decimal field keeps: its column's (a calculated one: money's)
    // The range of a whole-number field narrower than its type's (a year: 1 to 9999); both
    // 0: the type's. A value outside is refused naming the field.
    qint64 minimum = 0, maximum = 0;
    bool hasRange() const { return minimum != 0 || maximum != 0; }
    QString displayFormat;          // ",0.00", "0.0", "yyyy-mm-dd", "HH:mm", "dddd"
    QString editFormat;

    QString label;    // the field's label in the window that edits it ("Mąż"); empty: none known

    QString displayName() const { return caption.isEmpty() ? name : caption; }
    // The name a message gives the field: its label in the window, else its caption.
    QString shownName() const { return label.isEmpty() ? displayName() : label; }
    bool isText() const { return type == FieldType::String || type == FieldType::Memo; }
};

// The refusal of a save that leaves a required field empty: "Pole „Mąż” musi być wypełnione.".
QString RequiredFieldMessage(const FieldDef& field);
// The refusal of a number outside a field's range: "Pole „Rok”: liczba 10000 jest poza
// zakresem tego pola. Wpisz liczbę od 1 do 9999.".
QString OutOfFieldRangeMessage(const FieldDef& field, const QString& number);
// The years a date of the database can hold; every year field of a register or a filter keeps to them.
constexpr int kFirstYear = 1, kLastYear = 9999;

enum class DatasetState { Inactive, Browse, Edit, Insert };

// What a save or delete failure handler answers: Abort ends the operation quietly,
// Fail lets the error go on to the caller (and from there to the general error display),
// Retry sends the save again at once (the handler has changed what made it fail).
enum class ErrorAction { Abort, Fail, Retry };

// A failure of the dataset itself (a required field left empty, an edit of a read-only query...).
class DatasetError : public std::runtime_error {
public:
    explicit DatasetError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A save or delete refused because another workstation changed or deleted the row since it
// was read: nothing was written, and a row being saved stays in editing with what was typed.
class RowChangedError : public DatasetError {
public:
    using DatasetError::DatasetError;
};

// A save refused for what one field holds (left empty, a person who cannot take a role): the
// window that edits the record shows the message and puts the focus on that field.
class FieldRefusedError : public DatasetError {
public:
    FieldRefusedError(const QString& field, const QString& message) : DatasetError(message), m_field(field) {}
    QString field() const { return m_field; }

private:
    QString m_field;
};

// Thrown by an event handler to end the current operation without a message
// (a before-post check that has already told the user what is wrong).
class AbortOperation : public std::exception {
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

struct SortKey {
    QString field;
    bool descending = false;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // the field's value begins with the given one
};

class DatasetStore;
class Dataset;
struct SharedDatasetRows;

// The rule of one calculated field: its value for the row being calculated, read through
// the dataset's value() (which reads that row while the rule runs).
using CalcRule = std::function<QVariant(const Dataset&)>;

// An editable or read-only query over the one connection: named parameters, the whole
// result fetched at open (or, for a list window, its first rows at open and the rest in
// slices between paints: setReadInSlices), a cursor, client-side sorting with Polish collation, and the
// insert/modify/delete statements that save a row (":FIELD" = new value, ":OLD_FIELD" =
// value as read). A save or delete sends its statement at once; nothing is cached.
class Dataset : public QObject {
    Q_OBJECT
public:
    explicit Dataset(db::Connection* connection = nullptr, QObject* parent = nullptr);
    ~Dataset() override;

    void setConnection(db::Connection* connection) { m_connection = connection; }
    db::Connection* connection() const { return m_connection; }

    // Statements
    void setSql(const QString& sql);
    void setSql(const QStringList& lines) { setSql(lines.join(QLatin1Char('\n'))); }
    QString sql() const { return m_sql; }
    // The select as the last read sent it (with the ORDER BY a read in slices gave it).
    QString sentSql() const { return m_sentSql; }
    // Hand-written update statements. A modify or delete that changes no row (another
    // workstation deleted it, or the statement's own conditions found it changed) is refused.
    void setInsertSql(const QString& sql) { m_insertSql = sql; }
    void setModifySql(const QString& sql) { m_modifySql = sql; m_checkedModify = false; }
    void setDeleteSql(const QString& sql) { m_deleteSql = sql; m_checkedDelete = false; }
    QString insertSql() const { return m_insertSql; }
    QString modifySql() const { return m_modifySql; }
    QString deleteSql() const { return m_deleteSql; }
    // The three update statements of a table edited whole: insert and update write every
    // listed column, the key included; update and delete find the row by the old key and
    // only while every listed column still holds the value read, so that a change made by
    // another workstation in the meantime is refused instead of silently undone.
    void setUpdateTable(const QString& table, const QStringList& columns, const QString& keyColumn);
    bool isReadOnly() const { return m_insertSql.isEmpty() && m_modifySql.isEmpty() && m_deleteSql.isEmpty(); }
    // A long list that reads only the columns it shows: sql selects one whole row by its key
    // field, named as its parameter (":O_ID"). Its columns that the list does not read become
    // fields too, whose values are read by key, the whole row at once, when a row's such
    // field is first asked for (the row is edited, a picker hands it over, a print reads it).
    void setRecordSql(const QString& sql, const QString& keyField);
    // Rows shared by the datasets of a session that read the same select under the same
    // name (the persons list and every person picker): the first to open reads them, the
    // others take them as they are, with the rows any of them saved, inserted or deleted
    // since (known by keyField). refresh() reads them anew, for itself and those opened later.
    void setSharedRows(const QString& name, const QString& keyField);
    // Whether shared rows stay for the session after the last dataset that used them closed
    // (the program keeps them; off by default, so that each opening reads the database).
    static void KeepSharedRows(bool keep);

    // A long list read in slices: open() waits for the first rows (a screenful and more)
    // and shows them, while a thread of its own fetches the rest on the same cursor (see
    // db::RowFeed); the window's thread takes what arrived between its paints and appends it
    // at the end, the views hearing of new rows about once a second (rowsArrived). Only
    // where the rows arrive in their order (or nearly, see setOrderedInDatabase): no sort,
    // or a sort by whole numbers, dates and times or declared text, which the select is then
    // given as its ORDER BY (an index of the table serves it); any other sort reads every row
    // at open, as without slices. Whatever needs every row waits for the rest first: a sort,
    // a search, an edit, an insert or delete, the last row, a bookmark not yet arrived, a
    // re-read of one row; a close or refresh drops them (the fetch stopped, its cursor
    // closed, its transaction rolled back).
    void setReadInSlices(bool on) { m_readInSlices = on; }
    // A text field that the database orders nearly as this dataset sorts it, by expression
    // (the column itself, "o.o_nazwisko", in the database's Polish collation, where an index
    // over it gives the first rows at once): a list sorted by it, either way and with other
    // keys the database orders, shows at once its first screen, read by the select ordered
    // by expression (an index serves it), while the whole list is read in slices as written
    // (a plain scan costs the engine less than every row through the index); once every row
    // has arrived they are sorted here and take the first screen's place (views reset only
    // when what they showed changed, the current row stays current). The
    // two collations agree on Polish letters of either case, and both put nulls first
    // ascending, last descending; they differ on rare punctuation and letters of other
    // languages ("Göbel", "Mäkinen"), whose rows take their place when the whole list arrives.
    void setOrderedInDatabase(const QString& field, const QString& expression);
    bool readsInSlices() const { return m_readInSlices; }
    bool isReading() const { return m_feed != nullptr; }  // rows are still arriving
    void readRest();
    // Slices of this many rows, fetched one ahead of the window and each told to the views
    // as it is taken (0: as many as the fetch gives), for tests that follow a read slice by
    // slice.
    static void SetSliceRowLimit(int rows);

    // Parameters of the select
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;

    // Fields. Columns of the select become fields at open; fieldDef() configures one by
    // name before or after open (caption, required, formats); calculated fields are added.
    FieldDef& fieldDef(const QString& name);
    // A field without a rule is filled by the calcFields handler, which fills every such
    // field of a row at once; a field with its own rule is calculated alone, when it is
    // read (a long list sorted or searched by it calculates nothing else).
    void addCalcField(const QString& name, FieldType type, const QString& caption = {}, int size = 0,
                      CalcRule rule = {});
    // A calculated text field showing a column of the lookup table for the key held in
    // keyField (null while the key is null). The table is read anew at each open and
    // refresh; the field is filled before the calculated-fields handler runs.
    void addLookupField(const QString& name, const QString& keyField, std::shared_ptr<LookupTable> table,
                        const QString& column, const QString& caption = {});
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    const FieldDef& field(int index) const { return m_fields[static_cast<size_t>(index)]; }
    int fieldIndex(const QString& name) const;  // -1 when absent; case-insensitive; constant time
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // The label the window that edits a field shows for it (":" and "&" dropped), named by
    // messages about the field; a field not in the dataset is left alone.
    void setFieldLabel(const QString& name, const QString& label);
    // The caption (else the name) of a field, also of one declared before the first open.
    QString fieldCaption(const QString& name) const { return captionOfColumn(name); }

    // Opening
    void open();
    void close();
    bool isActive() const { return m_state != DatasetState::Inactive; }
    void refresh();  // runs the select again, keeps the sort and, as far as it can, the position
    // Reads the current row again by its key (the select narrowed to that key): the row takes
    // what the database holds now and its place in the current order, and stays current; a
    // row that is gone leaves the list (false). Other rows keep what was read. Does nothing
    // (true) while editing, on an empty dataset or a row without a key.
    bool refreshRecord(const QString& keyField);
    DatasetState state() const { return m_state; }
    bool isEditing() const { return m_state == DatasetState::Edit || m_state == DatasetState::Insert; }

    // Cursor
    int rowCount() const { return static_cast<int>(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    int currentRow() const { return m_current; }  // -1 when empty
    // At the first or last row (also when empty): what enables the navigation actions.
    bool bof() const { return m_current <= 0; }
    bool eof() const { return m_current < 0 || m_current >= rowCount() - 1; }
    // True once a field of the row being edited was set after the edit began.
    bool isModified() const { return m_modified; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);

    // Values of the current row (the edit buffer while editing)
    QVariant value(const QString& name) const;
    QVariant value(int field) const;
    QString text(const QString& name) const;  // empty for null
    int intValue(const QString& name) const { return value(name).toInt(); }
    bool isNull(const QString& name) const { return value(name).isNull(); }
    // Value of any row, by position in the current order (what a grid shows).
    QVariant valueAt(int row, int field) const;
    QString displayText(int row, int field) const;
    // Sets a field of the row being edited or inserted (calculated fields only while
    // the calculated-fields handler runs). An empty text is stored as null.
    void setValue(const QString& name, const QVariant& value);
    void setValue(int field, const QVariant& value);
    // The value as it was read, before this edit.
    QVariant oldValue(const QString& name) const;

    // Editing
    void edit();
    void append();  // a new row at the end
    void insert();  // a new row before the current one
    // Asks every control bound to the dataset to write the edit it still holds (before a
    // save, and before the row being edited is left). False when a control refused its
    // text (it has told the user); the row then stays in editing as it is.
    bool updateRecord();
    // Saves the row being edited; returns false when a failure handler aborted the save or
    // a control refused its text. The row stays in editing on any failure.
    bool post();
    // The first required field the row being edited leaves empty (the one a save refuses);
    // -1 when none or when not editing.
    int missingRequiredField() const;
    void cancel();
    // Deletes the current row; returns false when the delete-failure handler aborted it.
    bool remove();

    // Sorting (client side, Polish collation for text); an empty list keeps the order read.
    void setSort(const std::vector<SortKey>& keys);
    // "FIELD1 ASC; FIELD2 DESC" (commas also separate)
    void setSortedFields(const QString& order);
    const std::vector<SortKey>& sort() const { return m_sort; }

    // Memory held by the rows as read (for measurements).
    size_t rowMemoryBytes() const;

    // Searching
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});
    // Row of the first match in the current order, or -1; the cursor does not move.
    int find(const QString& field, const QVariant& value, LocateOptions options = {}) const;

    // Bookmarks stay valid across sorting, saving and refresh of unchanged rows.
    using Bookmark = qint64;
    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark mark);

    // Master and detail: the detail's select takes the master's key as the parameter
    // paramName, re-opens when the master moves, and a new detail row gets the key in
    // linkField.
    void setMaster(Dataset* master, const QString& masterKeyField, const QString& paramName,
                   const QString& linkField);
    Dataset* master() const { return m_master; }

    // Event handlers (the data module sets these)
    std::function<void(Dataset&)> beforeOpen, afterOpen, afterInsert, beforePost, afterPost, afterCancel,
        beforeDelete, afterDelete, afterScroll, beforeEdit, calcFields;
    std::function<ErrorAction(Dataset&, const std::exception&)> postError, deleteError, editError;
    // Field change handlers by field name: run after setValue changed the field.
    std::map<QString, std::function<void(Dataset&)>> fieldChanged;

signals:
    void opened();       // rows were (re-)read or the order changed: views reset
    void closed();
    void stateChanged(olvex::DatasetState state);
    void currentChanged(int row);
    void rowChanged(int row);  // values of one row changed (editing, saving, calculating)
    void rowInserted(int row);
    void rowRemoved(int row);
    void fieldValueChanged(int field);  // in the current row
    // Rows read in slices arrived at the end of the order (positions first..last), and the
    // last slice was read.
    void rowsArrived(int first, int last);
    void readFinished();
    // From updateRecord: a control that holds an unfinished edit writes it now, or sets
    // *refused when its text is not a value of its field.
    void updatingRecord(bool* refused);

private:
    using RowId = qint64;
    void fetchRows(bool fresh);
    // The ORDER BY that gives the rows in the current sort, empty when the server cannot
    // give them so (text not declared with setOrderedInDatabase, calculated fields, a select
    // with its own order); *nearly when a declared text field is among its keys.
    QString servedOrder(const std::vector<db::Column>& columns, bool* nearly) const;
    // Starts the fetch of a select whose cursor is open (makeFeed), and startFeed takes its
    // first rows into store; false when they were all the rows.
    void makeFeed(std::unique_ptr<db::Statement> statement);
    bool startFeed(std::unique_ptr<db::Statement> statement, DatasetStore& store);
    void waitForFeed();  // a block fetched, or the fetch ended
    void takeArrived();
    // A list sorted by a declared text field shows this many rows at once, read by their
    // order from the index, while the whole list is read as written; sorted here once read,
    // it takes their place.
    static constexpr int kFirstScreenRows = 200;
    static int firstScreenSize();
    static QString firstScreenRows();
    std::shared_ptr<DatasetStore> readFirstScreen(db::Statement& statement) const;
    void placeWholeList(bool complete);
    static std::vector<QVariant> storedRow(const DatasetStore& store, RowId id);
    void dropReader();
    void appendArrived();
    void finishReading(bool complete);
    static int s_sliceRowLimit;
    void shareRows(const QString& shareKey, std::vector<db::Column> columns);
    void readRestOf() const { const_cast<Dataset*>(this)->readRest(); }
    void orderFetchedRows();
    int placeInOrder(RowId id) const;  // where the row belongs in the current sort
    void sortOrder();
    void setState(DatasetState state);
    void setCurrent(int row);
    void startNewRow(bool atEnd);
    bool leaveEditing();  // posts a changed row, drops an untouched one; false if the save failed
    RowId idAt(int row) const { return m_order[static_cast<size_t>(row)]; }
    QVariant storedValue(RowId id, int field) const;
    QVariant recordValue(RowId id, int field) const;
    // A calculated field of a row (kEditBuffer: the row being edited), calculated alone.
    QVariant calcValue(RowId id, int field) const;
    QVariant lookupValue(RowId source, int lookup) const;
    QVariant ruleValue(RowId source, int field) const;
    QVariant handlerValue(RowId id, int field) const;
    void runHandler(std::vector<QVariant>& target, RowId source) const;
    void recalcBuffer();
    void indexFields();  // after the fields changed: names, how each is calculated
    // The values of a calculated text field over the rows, each distinct value once;
    // made for a sort or a search and kept until the rows change.
    struct CalcColumn {
        std::vector<int> slot;  // per row id: index into values; kNull; kUnknown (not calculated)
        std::vector<QString> values;
    };
    static constexpr int kNull = -1, kUnknown = -2;
    static constexpr RowId kEditBuffer = -1;
    const CalcColumn& calcColumn(int field) const;
    void dropCalcColumns() const { m_calcColumns.clear(); }
    // The sort key of a text field per row id: the rank of its value in Polish collation.
    void textRanks(int field, std::vector<qint64>& ranks, std::vector<char>& nulls) const;
    // Runs an update statement and returns the number of rows it changed; failures come in
    // the user's words, naming the field.
    int runUpdate(const QString& sql, const std::vector<QVariant>& values, const std::vector<QVariant>& old,
                  bool deleting);
    QString checkedSql(const QString& sql, bool checked) const;
    [[noreturn]] void throwRowChanged(bool deleting, const std::vector<QVariant>& old) const;
    void translateFailure(const std::exception& error, const std::vector<QVariant>& values, bool deleting) const;
    QString captionOfColumn(const QString& column) const;
    void checkRequired() const;
    void followMaster();
    QVariant normalized(int field, const QVariant& value) const;
    bool matches(RowId id, int field, const QVariant& target, LocateOptions options, const QByteArray& upperBytes) const;
    int requireField(const QString& name) const;
    void invalidateCalc() const
    {
        m_calcCacheId = -1;
        m_recordId = -1;
        dropCalcColumns();
    }

    db::Connection* m_connection = nullptr;
    QString m_sql, m_insertSql, m_modifySql, m_deleteSql;
    QString m_sentSql;
    // The table of setUpdateTable, whose update and delete also compare the old values.
    QString m_updateTable, m_updateKey;
    QStringList m_updateColumns;
    bool m_checkedModify = false, m_checkedDelete = false;
    QVariantMap m_params;
    std::vector<FieldDef> m_fields;
    std::vector<int> m_storeColumn;             // per field: column of the store, -1 if calculated or read by key
    QString m_recordSql, m_recordKey;
    std::vector<int> m_recordColumn;  // per field: column of the record select, -1 when the list reads it
    mutable std::unique_ptr<DatasetStore> m_record;  // the row last read by key
    mutable RowId m_recordId = -1;
    std::map<QString, FieldDef> m_pendingDefs;  // configured before the column exists
    std::vector<FieldDef> m_calcDefs;
    std::vector<CalcRule> m_calcRules;  // per calculated field, in the order of m_calcDefs
    QHash<QString, int> m_fieldByName;  // upper-case name -> first field of that name
    // How each field gets its value.
    struct FieldSource {
        enum Kind : char { Stored, Lookup, Rule, Handler } kind = Stored;
        int index = -1;  // Lookup: into m_lookups; Rule: into m_calcRules
    };
    std::vector<FieldSource> m_sources;
    bool m_hasHandlerFields = false;
    mutable std::unordered_map<int, CalcColumn> m_calcColumns;  // by field
    struct Lookup {
        QString name, keyField;
        std::shared_ptr<LookupTable> table;
        int column = -1;
        int field = -1, key = -1;  // field indices, set at open
    };
    std::vector<Lookup> m_lookups;
    std::shared_ptr<DatasetStore> m_store;
    QString m_shareName, m_shareKey;
    std::shared_ptr<SharedDatasetRows> m_shared;  // the shared rows m_store came from
    void publishRow(RowId id, bool deleted, const QVariant& oldKey = {});
    std::unordered_map<RowId, std::vector<QVariant>> m_saved;  // rows changed or added since read
    std::vector<RowId> m_order;
    std::vector<SortKey> m_sort;
    DatasetState m_state = DatasetState::Inactive;
    int m_current = -1;
    bool m_modified = false;
    std::vector<QVariant> m_buffer;  // every field of the row being edited
    std::vector<QVariant> m_original;
    RowId m_nextNewId = 0;
    int m_rowBeforeInsert = -1;
    mutable RowId m_calcCacheId = -1;
    mutable std::vector<QVariant> m_calcCache;
    // While a rule or the calculated-fields handler runs: the row it reads and (the
    // handler) the values it fills.
    struct CalcContext {
        bool active = false;
        RowId source = -1;
        std::vector<QVariant>* target = nullptr;
    };
    mutable CalcContext m_calc;
    Dataset* m_master = nullptr;
    QString m_masterKeyField, m_masterParam, m_linkField;
    std::vector<QMetaObject::Connection> m_masterConnections;
    bool m_readInSlices = false;
    QHash<QString, QString> m_orderedInDatabase;  // upper-case field -> expression ordering it
    std::unique_ptr<db::RowFeed> m_feed;  // fetches the rows still arriving
    // Feeds dropped while readRest waited (a server's notice runs the event loop), kept
    // until that wait is over.
    std::vector<std::unique_ptr<db::RowFeed>> m_droppedFeeds;
    bool m_waitingForRest = false;
    std::shared_ptr<DatasetStore> m_wholeList;  // while the first screen is shown: the rows arrived
    QString m_readShareKey;                   // shared once every row arrived
    quint64 m_readGeneration = 0;             // rows that arrived for an earlier read are not taken
    QElapsedTimer m_announced;                // since the views last heard of arrived rows
};

}  // namespace olvex
