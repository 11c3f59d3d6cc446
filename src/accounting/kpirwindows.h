#pragma once
#include "accounting/dmkpir.h"
#include "forms/dictforms.h"
#include "forms/pickers.h"
#include "forms/recorddialogs.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace olvex {

class DbCheckBox;
class DbLineEdit;
class DbLookupCombo;
class DbMemo;
class DbNumEdit;

// The catalogue of books: a read-only list with the details of the current book beside it,
// where a book is added or changed.
class TKsiegiPiR : public TbcDictT1 {
    Q_OBJECT
public:
    explicit TKsiegiPiR(QWidget* parent = nullptr);
    DbLineEdit* edtNazwa;
    DbCheckBox* chkAktualna;
    DbMemo* memOpis;
};

// The books in their reporting years with their balances, newest year first; a book-year
// is added or changed in TKPiRwRoku. Shown as the picker TKpirLW.
class TKsiegiWLatach : public TbcDictT2 {
    Q_OBJECT
public:
    explicit TKsiegiWLatach(QWidget* parent = nullptr);
    TdmfKPiR* dmfKPiR;
    QAction* actObrotyISaldo;  // "Wylicz obroty i saldo"

    // "&Delete": the application administrator only.
    void actUsunExecute();
    void actObrotyISaldoExecute();

protected:
    void FormShow() override;
};

TbcPicker* CreateKpirLW(QWidget* owner = nullptr);

// A book in a reporting year: year, book, opening and closing balance and the closed flag.
// A row read as closed opens in closed mode: only the flag can change (reopening it).
class TKPiRwRoku : public TbcDictItem {
    Q_OBJECT
public:
    TKPiRwRoku(TdmfKPiR* module, QWidget* owner = nullptr);

    DbLookupCombo* cbxRok;
    QToolButton* btnNowyRok;
    DbLookupCombo* cbxKsiega;
    DbNumEdit* edtBO;
    QToolButton* btnPrzeniesBZ;
    DbNumEdit* edtBZ;
    QToolButton* btnWyliczBZ;
    DbCheckBox* chkZamkniety;

    bool ClosedMode() const { return m_closedMode; }
    // "Dodaj nowy rok sprawozdawczy": the year after the last one (or this year), saved at
    // once and chosen.
    void btnNowyRokClick();
    // The previous year's closing balance of the book as this year's opening balance (0
    // without one).
    void btnPrzeniesBZClick();
    // The closing balance from the opening balance as typed and the year's entries.
    void btnWyliczBZClick();

    void done(int result) override;

private:
    TdmfKPiR* m_module;
    bool m_closedMode = false;
};

// "Obroty i salda": the figures of one book in one year.
class TObrotyISaldo : public QDialog {
    Q_OBJECT
public:
    explicit TObrotyISaldo(QWidget* owner = nullptr);
    // Fills the window (amounts in grosze).
    void Pokaz(int rok, const QString& ksiega, qint64 saldo2, qint64 saldo1, qint64 rozchody, qint64 przychody,
               qint64 bo);

    QLineEdit* edtRok;
    QLineEdit* edtKsiega;
    QLineEdit* edtBO;
    QLineEdit* edtPrzychody;
    QLineEdit* edtRozchody;
    QLineEdit* edtSaldo1;
    QLineEdit* edtSaldo2;
};

// Shows the turnover of a book in a year modally: the opening balance as given, the sums
// read now.
void ShowObrotyISaldo(QWidget* owner, const TdmfKPiR& module, int rok, int ksiega, const QString& nazwa, qint64 bo);

}  // namespace olvex
