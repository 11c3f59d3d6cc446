#pragma once
#include <QDate>
#include <QDialog>
#include <QList>

#include "forms/listwindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace olvex {

class Dataset;

// "Zawiadomienia": the notices exchanged with other parishes, outgoing and received, by a
// filter (to send, sent and not acknowledged for more than three months, received, all),
// with the commands to print the selected notices (and mark them sent, when the user agrees),
// mark them sent or acknowledged today, register a received notice with its note, and
// prepare the notices of a person whose parish of baptism was not known when the entry was
// saved (the parish is entered in the person's data; the database makes the notices).
class TZawiadomienia : public TbcListWindow {
    Q_OBJECT
public:
    enum class TFilter { DoWyslania = 0, Niepotwierdzone = 1, Otrzymane = 2, Wszystkie = 3 };

    explicit TZawiadomienia(QWidget* parent = nullptr);

    void SetFilter(TFilter filter);
    // The notices the commands act on: the selected rows, else the current one.
    QList<int> SelectedNotices() const;
    // The day the "more than three months" filter counts back from (today unless a test sets it).
    QDate Today = QDate::currentDate();

    QComboBox* cbxFiltr;
    QAction* actDrukuj = nullptr;
    QAction* actWyslane = nullptr;
    QAction* actPotwierdzone = nullptr;
    QAction* actPrzyjmij = nullptr;
    QAction* actPrzygotuj = nullptr;

    void UpdateActions() override;

protected:
    void FormShow() override;

private:
    void reload();
    QList<int> outgoingOf(const QList<int>& notices, bool sent) const;
    void print();
    void markSent();
    void markAcknowledged();
    void receive();
    void prepare();

    Dataset* qryZawiadomienia;
};

// The parish where a person was baptised, among the other parishes of the dictionary.
class TParafiaChrztu : public QDialog {
    Q_OBJECT
public:
    explicit TParafiaChrztu(QWidget* parent = nullptr);
    QComboBox* cbxParafia;
    QPushButton* btnZapisz;
    void done(int result) override;
};

// Finds the baptism entry a received notice is about: by surname and first name (their
// beginnings), birth date, year and number of the act; "&Wybierz" returns the chosen entry.
class TZnajdzChrzest : public QDialog {
    Q_OBJECT
public:
    explicit TZnajdzChrzest(QWidget* parent = nullptr);

    QLineEdit* edtNazwisko;
    QLineEdit* edtImie;
    QLineEdit* edtDataUr;
    QLineEdit* edtRok;
    QLineEdit* edtNr;
    QPushButton* btnSzukaj;
    QPushButton* btnWybierz;
    QPushButton* btnAnuluj;
    class DbGrid* grdChrzty;

    bool Search();  // false: a field was refused (told, focus kept)
    int ChosenBaptism() const;
    void done(int result) override;

private:
    Dataset* qryChrzty;
};

}  // namespace olvex
