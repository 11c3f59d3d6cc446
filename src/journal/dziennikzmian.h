#pragma once
#include <QVariant>

#include "forms/typedboxes.h"
#include "forms/listwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace olvex {

// The change journal ("Ustawienia" › "Dziennik zmian", administrators only): its rows,
// newest first, filtered by a date range, the user, the register or table (by its Polish
// name), the row's key and a text in the values; beside the grid the selected change column
// by column, by the columns' labels, with the old and the new value as the windows show
// them. "Przywróć usunięty wpis" puts a deleted row back. The same window for one row (its
// argument a map of "table" and "key") is that row's history, oldest first, without filters.
class TDziennikZmian : public TbcListWindow {
    Q_OBJECT
public:
    explicit TDziennikZmian(const QVariant& argument = {}, QWidget* parent = nullptr);
    ~TDziennikZmian() override;

    DateBox* edtOd;
    DateBox* edtDo;
    QComboBox* cbxUzytkownik;  // "(wszyscy)" first
    QComboBox* cbxTabela;      // "(wszystkie)" first; the table's name as its data
    QLineEdit* edtKlucz;
    QLineEdit* edtTekst;
    QPushButton* btnFiltruj;
    QLabel* lblLimit;  // says when the list stops at its limit of newest changes
    QLabel* lblZmiana;
    QTableWidget* tblZmiana;  // Pole | Było | Jest
    QAction* actPrzywroc = nullptr;
    QAction* actEksport = nullptr;

    // Reads the journal again with the filters as they stand.
    void ApplyFilters();
    bool IsHistory() const { return !m_table.isEmpty(); }

    void UpdateActions() override;

protected:
    void FormShow() override;

private:
    void showChange();
    void restoreDeleted();

    Dataset* qryDziennik;
    QString m_table, m_key;  // of a row's history
};

// Registers "TDziennikZmian" (a child window) and "THistoriaZmian" (a modal window over the
// entry or list that asks, its argument the table and key).
void RegisterJournalForms();

}  // namespace olvex
