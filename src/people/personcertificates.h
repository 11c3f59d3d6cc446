#pragma once
#include <QDialog>
#include <QVariant>

class QPushButton;

namespace olvex {

class Dataset;
class DbGrid;

// "Świadectwa osoby": the person's entries in every register of this parish (as the
// baptised, the confirmed, husband or wife, the deceased, the First Communion child), each
// with the certificate it gives; "&Drukuj świadectwo" (or a double click) opens that
// certificate of the chosen entry. The certificates are print windows asked for by name.
class TSwiadectwaOsoby : public QDialog {
    Q_OBJECT
public:
    explicit TSwiadectwaOsoby(const QVariant& person, QWidget* parent = nullptr);

    DbGrid* grdWpisy;
    Dataset* qryWpisy;
    QPushButton* btnDrukuj;
    QPushButton* btnZamknij;

    // The print window of the chosen entry's certificate, by class name; empty without a row.
    QString ChosenPrint() const;
    void PrintChosen();
};

}  // namespace olvex
