/*
 * Builds a list window of parishes and the dialog that edits one of them. The list is set up from
 * its dictionary entry and a query made for it. It hands its own dataset to each dialog it
 * creates, so both work on the same current record and no key passes between them. In the dialog
 * each control is tied to one column of that dataset.
 */
#include "parishes.h"

#include <QFormLayout>
#include <QHBoxLayout>

#include "dict/dictwindows.h"
#include "dict/dmdict.h"
#include "forms/dbcheckbox.h"
#include "forms/dblineedit.h"

namespace olvex {

TParafie::TParafie(QWidget* parent) : TbcDictT2(parent)
{
    // The settings are found by this literal, so it must stay equal to the name in the dictionary
    // entry, or the assertion stops a debug build.
    const TDictEntry* entry = FindDictEntry(QStringLiteral("TParafie"));
    Q_ASSERT(entry);
    ConfigureDictList(*this, *entry, DictModule().NewQuery(*entry, this));
    CenteredFields = QStringList{QStringLiteral("clc_f_aktualny"), QStringLiteral("clc_f_nasza")};
    ActiveFilter = afAll;
    // DataSet() is read when a dialog is asked for, not while this constructor runs.
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TParafia(DataSet(), owner); };
}

TParafia::TParafia(Dataset* parishes, QWidget* owner) : TbcDictItem(owner)
{
    setObjectName(QStringLiteral("TParafia"));
    setWindowTitle(QStringLiteral("Parafia"));
    SetDataSet(parishes);
    auto edit = [&](const char* name, const char* field) {
        auto* e = new DbLineEdit(parishes, QString::fromLatin1(field), pnlClient);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edtMiejscowosc = edit("edtMiejscowosc", "P_MIEJSCOWOSC");
    edtWezwanie = edit("edtWezwanie", "P_WEZWANIE");
    edtDekanat = edit("edtDekanat", "P_DEKANAT");
    edtDiecezja = edit("edtDiecezja", "P_DIECEZJA");
    edtProboszcz = edit("edtProboszcz", "P_PROBOSZCZ");
    edtAdres = edit("edtAdres", "P_ADRES");
    // Checked stores 1, and OurParish selects on that 1 together with a 1 in P_F_AKTUALNY; a
    // parish with only one of the two boxes checked is not found there.
    chkNasza = new DbCheckBox(QStringLiteral("Nasza"), parishes, QStringLiteral("P_F_NASZA"), pnlClient);
    chkNasza->setObjectName(QStringLiteral("chkNasza"));
    chkNasza->setToolTip(QStringLiteral("Zaznacz, jeśli ta parafia jest Twoją parafią (tzn. użytkownika aplikacji)"));
    chkAktualna = new DbCheckBox(QStringLiteral("Aktualna"), parishes, QStringLiteral("P_F_AKTUALNY"), pnlClient);
    chkAktualna->setObjectName(QStringLiteral("chkAktualna"));
    chkAktualna->setToolTip(QStringLiteral(
        "Jeśli parafia nie powinna być podpowiadana podczas edycji dokumentów, należy wyłączyć zaznaczenie "));

    auto* form = new QFormLayout(pnlClient);
    form->setContentsMargins(12, 12, 12, 4);
    form->addRow(QStringLiteral("Miejscowość:"), edtMiejscowosc);
    form->addRow(QStringLiteral("Wezwanie:"), edtWezwanie);
    form->addRow(QStringLiteral("Dekanat:"), edtDekanat);
    form->addRow(QStringLiteral("Diecezja:"), edtDiecezja);
    form->addRow(QStringLiteral("Proboszcz:"), edtProboszcz);
    form->addRow(QStringLiteral("Adres:"), edtAdres);
    // Both flags share one row; the empty label keeps them in line with the edits above.
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkNasza);
    flags->addSpacing(24);
    flags->addWidget(chkAktualna);
    flags->addStretch(1);
    form->addRow(QString(), flags);
    resize(520, 270);
}

}  // namespace olvex
