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
    QAction* actSzukajDuplikatow = nullptr;
    QAction* actScal = nullptr;
    QAction* actRozneOsoby = nullptr;
    QAction* actScalenia = nullptr;
    void UpdateActions() override;

private:
    Dataset* qryPary = nullptr;
};

// "Scalenia osób": the merges made, newest first; "Cofnij scalenie" undoes one while nothing
// newer stands in the way.
class TScaleniaOsob : public TbcListWindow {
    Q_OBJECT
public:
    explicit TScaleniaOsob(QWidget* parent = nullptr);
    QAction* actCofnijScalenie = nullptr;
    void UpdateActions() override;

private:
    Dataset* qryScalenia = nullptr;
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
