#pragma once
#include "forms/listwindow.h"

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

}  // namespace olvex
