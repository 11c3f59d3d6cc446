#pragma once
#include <QDialog>
#include <QPointer>

#include "cemetery/dmgroby.h"
#include "forms/listwindow.h"
#include "forms/register.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace olvex {

class DbRadioGroup;
class TRecordLink;

// "Groby": the graves of the parish cemeteries, narrowed by the filters above the list
// (cemetery, quarter, state, fee, holder, a buried person), with the incremental search of
// every list, the grave window for adding and changing, and the cemetery's prints.
class TGroby : public TbcKsiega {
    Q_OBJECT
public:
    explicit TGroby(QWidget* parent = nullptr);
    TdmfGroby* dmfGroby;

    QComboBox* cbxCmentarz;
    QLineEdit* edtKwatera;
    QComboBox* cbxStan;
    QComboBox* cbxOplata;
    QLineEdit* edtDysponent;
    QLineEdit* edtPochowany;
    QAction* actFiltruj;
    QAction* actWyczysc;
    QAction* actKartaGrobu;
    QAction* actKsiegaCmentarna;
    QAction* actGrobyDoPrzedluzenia;
    QAction* actUstawienia;

    // The filter as the controls show it.
    TGraveFilter FilterOfControls() const;
    // Reads the list again through the controls' filter, staying on the same grave if listed.
    void Filtruj();
    void Wyczysc();

protected:
    void FormShow() override;
};

// A list of the grave window (the fees, the burials) with its own tool bar.
class TGrobTab : public TbcListWindow {
    Q_OBJECT
public:
    explicit TGrobTab(const QString& menuCaption, QWidget* parent = nullptr);
};

// "Grób": the place (cemetery, quarter, row, number), kind, places, state, the two holders,
// the place on the plan and the note; below, the grave's fees and burials. A fee or burial
// added to a grave not yet saved saves the grave first.
class TGrob : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TGrob(QWidget* owner = nullptr);
    void BindToDataSet(QObject* module, Dataset* dataset) override;

    DbRadioGroup* rgrStan;
    TRecordLink* lnkDysponent;
    TRecordLink* lnkDysponent2;
    QTabWidget* pgcSzczegoly;
    TGrobTab* tabOplaty;
    TGrobTab* tabPochowani;
    QAction* actPokwitowanie;

    void DodajOplate();
    void PoprawOplate();
    void DodajPochowanego();
    void PoprawPochowanego();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Saves a grave still being made or changed and opens its lists; false when it failed.
    bool GraveSaved();
    TdmfGroby* module() const;
    void runDetail(TbcRecordDialog* dialog, Dataset* detail, bool insert, const QString& key);
};

// "Opłata za grób": the period paid for, the amount, the day paid with the receipt's number
// in its year, who paid and a note.
class TOplataZaGrob : public TbcDbDialogT1 {
    Q_OBJECT
public:
    explicit TOplataZaGrob(QWidget* owner = nullptr);
    TRecordLink* lnkWplacajacy;
};

// "Pochowany": one who lies in the grave; from the death register (named by it), or typed
// for burials older than the register; the burial, exhumation and transfer.
class TPochowany : public TbcDbDialogT1 {
    Q_OBJECT
public:
    explicit TPochowany(QWidget* owner = nullptr);
};

// "Ustawienia cmentarza": how many years a fee pays for and the amount a new fee proposes.
class TUstawieniaCmentarza : public TbcDbDialogT1 {
    Q_OBJECT
public:
    explicit TUstawieniaCmentarza(QWidget* owner = nullptr);
};

// "Grób zmarłego": the burial of a death of the register in a grave of the cemetery its
// entry names: a grave chosen from the cemetery's graves or made new, the burial day
// taken from the funeral. A death already buried opens its grave instead.
class TGrobZgonu : public QDialog {
    Q_OBJECT
public:
    explicit TGrobZgonu(int deathId, QWidget* owner = nullptr);

    TdmfGroby* dmfGroby;
    QCheckBox* chkWolneMiejsce;
    TbcListWindow* lstGroby;
    QPushButton* btnNowyGrob;
    QPushButton* btnPochowaj;
    QPushButton* btnZamknij;

    // The grave the burial was entered in (0: none).
    int BuriedIn() const { return m_buriedIn; }
    void NowyGrob();
    // Reads the cemetery's graves again (with a free place only while the box is ticked).
    void Odswiez();
    // Enters the burial in the current grave; true when it was saved.
    bool Pochowaj();

    // Runs the window for a death: when it is buried already, its grave's window instead.
    // Returns the grave's key, or null.
    static QVariant Run(QWidget* owner, int deathId);

private:
    int m_deathId;
    int m_cemeteryId = 0;
    int m_buriedIn = 0;
};

// Opens the grave window over one grave (the plan, a buried death): changes are saved there.
void OpenGraveWindow(int graveId, QWidget* owner);

}  // namespace olvex
