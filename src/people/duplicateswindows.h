#pragma once
#include <QDialog>

#include "forms/listwindow.h"

class QLabel;
class QRadioButton;
class QTableWidget;

namespace olvex {

// "Duplikaty osób": the pairs of persons of the card index likely to be one person, surest
// first, with their reasons; a pair is compared and merged, or marked as different persons.
class TDuplikatyOsob : public TbcListWindow {
    Q_OBJECT
public:
    explicit TDuplikatyOsob(QWidget* parent = nullptr);

    // Searches the card index again and shows what it found.
    void Search();
    QAction* actSzukajDuplikatow;
    QAction* actScal;
    QAction* actRozneOsoby;
    void UpdateActions() override;

private:
    Dataset* qryPary;
};

// The two records of a pair side by side, field by field, with the value that stays chosen
// per field (the filled one proposed); "Scal" merges them.
class TScalanieOsob : public QDialog {
    Q_OBJECT
public:
    TScalanieOsob(int first, int second, QWidget* parent = nullptr);

    QRadioButton* rbtZostajePierwsza;
    QRadioButton* rbtZostajeDruga;
    QTableWidget* grdPola;
    // Merges as chosen; false when refused (the user has been told why) or not confirmed.
    bool Scal();
    int Survivor() const;
    int Merged() const;

private:
    void fill();
    int m_first, m_second;
    QVariantMap m_firstRow, m_secondRow;
};

void RegisterDuplicateForms();

}  // namespace olvex
