#pragma once
#include <QDialog>
#include <QGroupBox>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace olvex {

class Dataset;
class DbGrid;

// "Adnotacja": a margin note typed on a baptism entry, by hand or from a
// received notice (the notice is registered with it), or a correcting note
// ("Sprostowanie") of an existing note. The note is saved by "&Zapisz" at once,
// in a transaction of its own; a refused save keeps the dialog open with what
// was typed.
class TAdnotacjaDlg : public QDialog {
    Q_OBJECT
public:
    // A new note on the baptism entry; fromNotice: "Z otrzymanego zawiadomienia"
    // ticked.
    TAdnotacjaDlg(int baptism, bool fromNotice, QWidget* parent = nullptr);
    // A correction of the note of that key (its text shown above).
    static TAdnotacjaDlg* Correction(int note, QWidget* parent = nullptr);

    QComboBox* cbxRodzaj;
    QLineEdit* edtData;
    QComboBox* cbxParafia;
    QLineEdit* edtMiejsce;
    QPlainTextEdit* memTresc;
    QCheckBox* chkZawiadomienie;
    QLineEdit* edtOtrzymano;
    QLineEdit* edtUwagi;
    QLabel* lblProstowana;
    QPushButton* btnZapisz;
    QPushButton* btnAnuluj;

    int SavedNote() const { return m_saved; }

    void done(int result) override;

private:
    TAdnotacjaDlg(int baptism, int corrected, bool fromNotice, QWidget* parent);
    bool save();
    void updateNoticeFields();

    int m_baptism = 0;
    int m_corrected = 0;
    int m_saved = 0;
};

// The notes of one baptism entry below its fields: the list (a corrected note
// struck through, a sensitive one's text hidden from a user without "Adnotacje
// poufne"), "Dodaj adnotację" (by hand or from a received notice), "Sprostuj",
// and a double click that opens the note's source: the marriage or confirmation
// entry, or the note in full.
class TAdnotacjePanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TAdnotacjePanel(QWidget* parent = nullptr);

    // The baptism entry shown; 0 or null: none yet (a new entry is saved first).
    void SetBaptism(const QVariant& baptism);
    void Reload();
    Dataset* Notes() const { return m_notes; }

    DbGrid* grdAdnotacje;
    QPushButton* btnDodaj;
    QPushButton* btnZZawiadomienia;
    QPushButton* btnSprostuj;
    QLabel* lblNowa;

    void OpenSource();

private:
    void add(bool fromNotice);
    void correct();
    void updateButtons();

    Dataset* m_notes;
    int m_baptism = 0;
};

// After a marriage (sourceColumn "slb_id") or confirmation ("bie_id") entry was
// saved: a message for each person of the entry for whom no note and no notice
// could be made.
void WarnOfMissingNotices(const QString& sourceColumn, const QVariant& entry);

}  // namespace olvex
