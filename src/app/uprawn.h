#pragma once
#include <QDialog>
#include <QObject>


class QAction;
class QMenu;
class QToolBar;

namespace olvex {

class Dataset;
class DbGrid;
class TbcListWindow;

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

// The permissions window of one user (modal): a list of the functions with the toggle of
// the current one.
class TUprawnUzytkow : public QDialog {
    Q_OBJECT
public:
    TUprawnUzytkow(int userId, const QString& firstName, const QString& lastName, QWidget* parent = nullptr);

    TdmfUprawn* Module() const { return m_dm; }
    QAction* Action(const QString& name) const;

    TbcListWindow* List() const { return m_list; }
    QToolBar* tlbrMain;
    DbGrid* grdMain;
    QMenu* pmGrid;

private:
    TdmfUprawn* m_dm;
    TbcListWindow* m_list;
};

}  // namespace olvex
