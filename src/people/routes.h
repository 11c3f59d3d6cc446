#pragma once
#include <QObject>
#include <QString>

#include "forms/dictforms.h"
#include "forms/recorddialogs.h"
#include "printing/printdlg.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace olvex {

class Dataset;
class DbLineEdit;
class DbLookupCombo;
class DbMemo;
class DbSpinEdit;

// The routes of the pastoral visit and their stretches. Each routes window makes its own
// instance and owns it; its stretches window and stretch dialog work on the same one.
class TdmfTrasyKol : public QObject {
    Q_OBJECT
public:
    explicit TdmfTrasyKol(QObject* owner = nullptr);

    Dataset* qryTrasy;
    Dataset* qryOdcinki;  // the stretches of qryTrasy's current route

    void qryTrasyAfterInsert(Dataset& ds);
    // The route, the first active kind of numbering (none: left empty, so that saving asks
    // for it) and "wszystkie numery".
    void qryOdcinkiAfterInsert(Dataset& ds);
    // A street belongs to its locality: another locality empties it.
    void LocalityChanged(Dataset& ds);
};

// "Trasy kolędowe": the routes, typed into a details panel beside a read-only grid, with
// the stretches of the current route and the two prints.
class TTrasyKoledowe : public TbcDictT1 {
    Q_OBJECT
public:
    explicit TTrasyKoledowe(QWidget* parent = nullptr);

    TdmfTrasyKol* dmfTrasyKol;
    DbLineEdit* edtNazwa;
    DbSpinEdit* edtLp;
    DbMemo* memOpis;
    QAction* actOdinkiTrasKoled;
    QAction* actWydTrasy;
    QAction* actWydrListyTras;

    void actOdinkiTrasKoledExecute();
};

// "Odcinki trasy kolędowej": the stretches of one route, shown modally.
class TOdcinkiTrKol : public TbcDictT2 {
    Q_OBJECT
public:
    explicit TOdcinkiTrKol(TdmfTrasyKol* module, QWidget* parent = nullptr);

private:
    TdmfTrasyKol* m_module;
};

// Shows the stretches of the current route modally, with "&Zamknij".
void RunStretchesOfRoute(TdmfTrasyKol* module, QWidget* owner);

// One stretch: locality, street of that locality, kind of numbering and range.
class TOdcinekTrasyKol : public TbcDictItem {
    Q_OBJECT
public:
    TOdcinekTrasyKol(TdmfTrasyKol* module, QWidget* owner = nullptr);

    DbLookupCombo* cbxMiejscowosc;
    DbLookupCombo* cbxUlica;
    DbLookupCombo* cbxRodzNum;
    DbLineEdit* edtZakres;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reloadStreets();
    TdmfTrasyKol* m_module;
    Dataset* m_streets;
};

// "Wydruk trasy kolędowej": the stretches of the route chosen in the drop-down. The list
// shows every route by name; the print selects the chosen one by its key, so that two
// routes of one name stay apart.
class TprtWydrukTrasyKol : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtWydrukTrasyKol();
    QComboBox* cbxTrasa;

    // Fills the list of routes and selects the key handed over (SetKey).
    void FillRoutes();
    void SetParameters(Dataset& query) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateButtons();
};

// "Wydruk listy tras": every route, by order number or by name.
class TprtWydrukListyTras : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtWydrukListyTras();
    QRadioButton* rbtLp;
    QRadioButton* rbtAlfabetyczny;

    void PrepareData() override;
};

// Registers the routes window and its two prints.
void RegisterRouteForms();

}  // namespace olvex
