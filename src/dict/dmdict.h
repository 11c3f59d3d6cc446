#pragma once
#include <QObject>
#include <QString>
#include <exception>
#include <map>

#include "core/dataset/dataset.h"
#include "dict/catalogue.h"

namespace olvex {

namespace db {
class Connection;
}

// The dictionary module: one dataset per dictionary of the catalogue, for the whole run.
// Entry forms bind their drop-down lists to these (OpenActiveOnly: active entries in
// order-number order) and read defaults through them. Every dictionary window and picker
// works on a dataset of its own made by NewQuery, configured like the module's one (so a
// window that lists every entry never changes what a drop-down offers); after a window
// saved or deleted an entry, the module's dataset is read again when it is open.
class TdmfDict : public QObject {
    Q_OBJECT
public:
    explicit TdmfDict(db::Connection* connection = nullptr, QObject* parent = nullptr);
    ~TdmfDict() override;

    // The module's dataset of a dictionary by dataset or window name ("qryZawody",
    // "TZawody"); null when the catalogue has none.
    Dataset* Query(const QString& name) const;
    // A new dataset of the dictionary for one window, owned by owner: the same select,
    // statements, fields and handlers as the module's. A dictionary under another (streets,
    // equipment types) follows the given master dataset.
    Dataset* NewQuery(const TDictEntry& entry, QObject* owner, Dataset* master = nullptr);

    // Reporting years of the accounting book (all rows, no filter).
    Dataset* qryLataSpr;
    // Active equipment types of active groups, read-only (type pickers, inventory).
    Dataset* qryTpWpsRO;
    // Active equipment groups, read-only (the group drop-down of the types).
    Dataset* qryGrpTpWpsRO;

    // The handlers every dictionary dataset has.
    void AfterInsert(const TDictEntry& entry, Dataset& dataset);
    void CalcFields(const TDictEntry& entry, Dataset& dataset);
    ErrorAction DeleteError(const TDictEntry& entry, Dataset& dataset, const std::exception& error);
    ErrorAction PostError(const TDictEntry& entry, Dataset& dataset, const std::exception& error);

    void qryLataSprAfterInsert(Dataset& dataset);
    void qryLataSprCalcFields(Dataset& dataset);

private:
    void configure(const TDictEntry& entry, Dataset& dataset, Dataset* master);
    void changed(const TDictEntry& entry, Dataset& source);

    db::Connection* m_connection;
    std::map<QString, Dataset*> m_queries;  // by upper-case dataset name
};

// The one dictionary module of the run. DictModule() makes it on the main connection when
// there is none yet; a module constructed explicitly becomes the one until it is destroyed.
TdmfDict& DictModule();

}  // namespace olvex
