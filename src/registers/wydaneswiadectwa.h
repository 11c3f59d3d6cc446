#pragma once
#include "forms/listwindow.h"
#include "printing/printdlg.h"

class QComboBox;

namespace olvex {

class Dataset;

// "Wydane świadectwa": the book of certificates issued, by year of issue, newest first, with
// "&Szukaj" over its columns; a double click shows the certificate's source entry as its
// register shows it (read only), "&Duplikat..." reprints the certificate as a duplicate.
class TWydaneSwiadectwa : public TbcListWindow {
    Q_OBJECT
public:
    explicit TWydaneSwiadectwa(QWidget* parent = nullptr);

    void SetYear(int year);
    QComboBox* cbxRok;
    QAction* actDuplikat = nullptr;
    QAction* actDrukuj = nullptr;   // the book of the year shown
    QAction* actEksport = nullptr;  // the rows to a file

    void UpdateActions() override;
    // The print of a kind of certificate (wsw_rodzaj) by class name.
    static QString PrintName(int kind);
    // The source entry of the current certificate, read only.
    void OpenSource();

protected:
    void FormShow() override;

private:
    void reload();
    void fillYears();
    void duplicate();

    Dataset* qrySwiadectwa;
};

// The print of the book of certificates issued for a year of issue.
class TprtWydaneSwiadectwa : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtWydaneSwiadectwa();
};

}  // namespace olvex
