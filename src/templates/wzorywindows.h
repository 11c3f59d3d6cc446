#pragma once
#include <QDialog>
#include <QWidget>
#include <functional>

#include "forms/recorddialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace olvex {

class DbGrid;
class DbLineEdit;
class TdmfWzorDok;
class TdmfZnajdzWzorDok;

// "Wzory dokumentów": the categories above the documents of the current one, with a panel
// of buttons on the right. The base of the browsing window and of the administrator's.
class TbcWzorDok : public QWidget {
    Q_OBJECT
public:
    explicit TbcWzorDok(QWidget* parent = nullptr);

    TdmfWzorDok* dmfWzorDok;
    DbGrid* grdKat;
    DbGrid* grdDok;
    QMenu* pmnKat;
    QMenu* pmnDok;

    // Opens the current document with its program.
    void OpenCurrentDocument();
    // The search window over this one.
    void FindDocuments();
    // Reads both grids again and puts the focus in the categories.
    void Reread();

protected:
    QPushButton* AddButton(const char* name, const QString& caption, const QString& hint, std::function<void()> handler);
    // A command of a grid's pop-up menu, run guarded.
    QAction* AddMenuItem(QMenu* menu, const QString& caption, std::function<void()> handler);
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_buttons;
    bool m_opened = false;
};

class TWzoryDokumentow : public TbcWzorDok {
    Q_OBJECT
public:
    explicit TWzoryDokumentow(QWidget* parent = nullptr);
    QPushButton* btnOtworz;
    QPushButton* btnZnajdz;
};

// "Zarządzanie wzorami dokumentów" (administrator mode): the catalogue rebuilt from a
// folder, categories and documents renamed and deleted.
class TZarzadzanieWzorDok : public TbcWzorDok {
    Q_OBJECT
public:
    explicit TZarzadzanieWzorDok(QWidget* parent = nullptr);
    QPushButton* btnDodajKategorie;
    QPushButton* btnPoprawKategorie;
    QPushButton* btnUsunKategorie;
    QPushButton* btnOtworz;
    QPushButton* btnPoprawDokument;
    QPushButton* btnUsunDokument;
    QPushButton* btnUsunKategorieWszystkie;
    QPushButton* btnZnajdz;

    // "&Dodaj kategorie": the catalogue rebuilt from a folder of the template folder.
    void ImportCategories();
    void RenameCategory();
    void RenameDocument();
    void DeleteCategory();
    void DeleteDocument();
    void DeleteAllCategories();
};

// The rename dialog of a category or a document: one edit "Nazwa:" on the field of the
// calling window's current row.
class TPoprawNazweWzorDok : public TbcDbDialogT1 {
    Q_OBJECT
public:
    TPoprawNazweWzorDok(const QString& caption, Dataset* dataset, const QString& field, QWidget* owner = nullptr);
    DbLineEdit* edtNazwa;
};

// "Znajdź wzór dokumentu ...": a phrase, the maximum of results and whether the phrase may
// stand inside the name; the results by name, opened from here.
class TZnajdzWzorDok : public QDialog {
    Q_OBJECT
public:
    explicit TZnajdzWzorDok(QWidget* owner = nullptr);

    TdmfZnajdzWzorDok* dmfZnajdz;
    QComboBox* cbxFraza;
    QLineEdit* edtMaks;
    QCheckBox* chkWewnatrz;
    QPushButton* btnSzukaj;
    DbGrid* grdWyniki;
    QLabel* lblStatus;
    QPushButton* btnZamknij;
    QPushButton* btnOtworz;
    QPushButton* btnWybierz;

    void btnSzukajClick();
    void btnOtworzClick();
    void done(int result) override;

private:
    // The maximum typed, or 0 (after the error box) when it is not a positive whole number.
    int limit();
};

// Registers the two catalogue windows and the search window.
void RegisterTemplateForms();

}  // namespace olvex
