#pragma once
#include <QDialog>
#include <QPointer>

#include "core/dataset/dataset.h"

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace olvex {

// A modal dialog that edits the current record of a dataset it does not own: the data
// controls of the descendant in pnlClient, and a bottom panel with "&Zapisz" (result
// Accepted, the record saved first) and "&Anuluj" (result Rejected). Closing with
// "&Zapisz" saves a record being edited or inserted; when the save fails the dialog stays
// open with the typed values (the failure has been shown). Closing in any other way
// cancels a pending edit or insert.
class TbcRecordDialog : public QDialog {
    Q_OBJECT
public:
    // dsMain: the dataset whose current record the dialog edits.
    void SetDataSet(Dataset* dataset) { m_dataset = dataset; }
    Dataset* DataSet() const { return m_dataset; }

    QWidget* pnlClient;  // the descendant's controls
    QWidget* pnlBottom;
    QPushButton* btnZapisz;
    QPushButton* btnAnuluj;

    void done(int result) override;

protected:
    explicit TbcRecordDialog(QWidget* owner = nullptr);
    QHBoxLayout* m_bottomLayout;

private:
    QPointer<Dataset> m_dataset;
};

// The item dialog of a TbcDictT2 list: edits the current record of the list's dataset.
class TbcDictItem : public TbcRecordDialog {
    Q_OBJECT
public:
    explicit TbcDictItem(QWidget* owner = nullptr);
};

// The base of the small dialogs that edit one record of a dataset belonging to the calling
// window (grades, lessons, participants). The caller puts its dataset into insert or edit,
// creates the dialog, calls BindToDataSet with its data module and the dataset, shows it
// modally and afterwards re-reads its list and finds the record again.
class TbcDbDialogT1 : public TbcRecordDialog {
    Q_OBJECT
public:
    explicit TbcDbDialogT1(QWidget* owner = nullptr);

    // For showing a record without changing it: "&Zapisz" is hidden and "&Anuluj" becomes
    // "Zamknij", which drops anything typed.
    virtual void SetViewOnly();
    // Stores the caller's data module (for the descendant's own queries) and makes the
    // dataset the dialog's. Descendants bind their drop-down lists here (active entries,
    // in order-number order), calling the base first.
    virtual void BindToDataSet(QObject* context, Dataset* dataset);

    QObject* Context() const { return m_context; }

private:
    QPointer<QObject> m_context;
};

}  // namespace olvex
