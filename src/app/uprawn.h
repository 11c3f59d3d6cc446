#pragma once
#include <QDialog>
#include <QObject>

#include "forms/search.h"

class QAction;
class QMenu;
class QToolBar;

namespace olvex {

class Dataset;
class DbGrid;

// The permissions of one user: every function of the catalogue upr_fun, with a flag
// telling whether the user has it (a row of ap_uf).
class TdmfUprawn : public QObject {
    Q_OBJECT
public:
    explicit TdmfUprawn(QObject* parent = nullptr);

    Dataset* qryUprawn;

    // Reads the permissions of a user.
    void Open(int userId);
    int UserId() const { return m_userId; }
    // Grants the current row's function, or takes it back when granted; the list is read
    // again and the cursor returns to the same function.
    void actOnOffUprawn();

    void qryUprawnCalcFields(Dataset& dataset);

private:
    int m_userId = 0;
};

// The permissions window of one user (modal).
class TUprawnUzytkow : public QDialog {
    Q_OBJECT
public:
    TUprawnUzytkow(int userId, const QString& firstName, const QString& lastName, QWidget* parent = nullptr);

    TdmfUprawn* Module() const { return m_dm; }
    QAction* Action(const QString& name) const;

    QToolBar* tlbrMain;
    DbGrid* grdMain;
    QMenu* pmGrid;
    TrSearchData SearchColumn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAction* makeAction(const QString& name, const QString& caption, const QString& shortcut);
    void updateActions();

    TdmfUprawn* m_dm;
    bool m_shown = false;
};

}  // namespace olvex
