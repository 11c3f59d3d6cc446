/*
 * Shows equipment groups and, for one group at a time, its types. Both windows keep the grid
 * read-only and edit the current record in a details panel bound to the same dataset. The group
 * window opens the types modally through RunTypesOfGroup, handing over its own dataset as master,
 * so the current group decides which types appear. DefaultTypeCode derives a type's code from its
 * name, and the type window offers it on a button.
 */
#include "equipment.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/records/records.h"
#include "dict/dictwindows.h"
#include "dict/dmdict.h"
#include "forms/dbcheckbox.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/modal.h"
#include "forms/pickers.h"

namespace olvex {

namespace {

// Longest code that DefaultTypeCode returns, counted with the dots between words.
constexpr int kCodeSize = 24;

const TDictEntry& entryOf(const char* window)
{
    const TDictEntry* entry = FindDictEntry(QString::fromLatin1(window));
    Q_ASSERT(entry);
    return *entry;
}

}  // namespace

QString DefaultTypeCode(const QString& name)
{
    // Words are put in capitals and joined by dots, and a quoted stretch stays whole: "stół, 'duży
    // blat'" becomes "STół.'DUżY BLAT'".
    QStringList words;
    QString word;
    QChar quote;
    for (QChar ch : name) {
        // Only a to z are changed; letters such as ł or ż stay as they were typed.
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
        // Inside quotes, separators are ordinary characters, and only the same kind of quote ends
        // the stretch, so an apostrophe between double quotes does not. A quote that is never
        // closed runs to the end of the name.
        if (!quote.isNull()) {
            word += ch;
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
            word += ch;
            continue;
        }
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char(',') || ch == QLatin1Char(';')) {
            // The check keeps a run of separators, such as a comma and a space, from producing
            // empty words and doubled dots.
            if (!word.isEmpty())
                words << word;
            word.clear();
            continue;
        }
        word += ch;
    }
    // The last word has no separator after it and would be lost without this.
    if (!word.isEmpty())
        words << word;
    // The cut comes after joining, so it can fall inside a word or leave a dot at the end. An
    // empty name gives an empty code.
    return words.join(QLatin1Char('.')).left(kCodeSize);
}

// ---------------------------------------------------------------------------------------
// TGrpTpWps

TGrpTpWps::TGrpTpWps(QWidget* parent) : TbcDictT1(parent)
{
    const TDictEntry& entry = entryOf("TGrpTpWps");
    ConfigureDictList(*this, entry, DictModule().NewQuery(entry, this));
    SetGridReadOnly(true);
    Dataset* ds = DataSet();

    QWidget* panel = AddDetailsPanel();
    edtNazwa = new DbLineEdit(ds, QStringLiteral("GTW_NAZWA"), panel);
    edtNazwa->setObjectName(QStringLiteral("edtNazwa"));
    chkAktualna = new DbCheckBox(QStringLiteral("Aktualna"), ds, QStringLiteral("GTW_F_AKTUALNY"), panel);
    chkAktualna->setObjectName(QStringLiteral("chkAktualna"));
    memOpis = new DbMemo(ds, QStringLiteral("GTW_OPIS"), panel);
    memOpis->setObjectName(QStringLiteral("memOpis"));
    auto* form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Nazwa:"), edtNazwa);
    form->addRow(QString(), chkAktualna);
    form->addRow(QStringLiteral("Opis:"), memOpis);

    actTypyWps = MakeAction(QStringLiteral("actTypyWps"), QStringLiteral("Typy wyposażenia"),
                            QStringLiteral("Typy wyposażenia grupy"), {}, [this] { actTypyWpsExecute(); });
    actTypyWps->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    AddOwnAction(actTypyWps, true, false);
    // The types window takes the current group as its master, so the action waits for an open
    // dataset with a row and no edit in progress.
    auto update = [this] {
        Dataset* d = DataSet();
        actTypyWps->setEnabled(d && d->state() == DatasetState::Browse && !d->isEmpty());
    };
    for (auto signal : {&Dataset::opened, &Dataset::closed})
        connect(ds, signal, actTypyWps, update);
    connect(ds, &Dataset::stateChanged, actTypyWps, update);
    connect(ds, &Dataset::currentChanged, actTypyWps, update);
    update();

    // Adding and changing happen in the details panel.
    EditInPanel(edtNazwa);
    // This replaces the size that ConfigureDictList worked out from the columns alone, which
    // leaves the details panel out of account.
    resize(760, 400);
}

void TGrpTpWps::actTypyWpsExecute()
{
    Dataset* ds = DataSet();
    // Checked again because this public method can also be called without the action.
    if (!ds || ds->state() != DatasetState::Browse || ds->isEmpty())
        return;
    RunTypesOfGroup(ds, this);
}

// ---------------------------------------------------------------------------------------
// TTpWps

TTpWps::TTpWps(Dataset* groups, QWidget* parent) : TbcDictT1(parent)
{
    const TDictEntry& entry = entryOf("TTpWps");
    // With groups as master the types follow its current row; a null pointer leaves the dataset
    // unlinked.
    ConfigureDictList(*this, entry, DictModule().NewQuery(entry, this, groups));
    // The catalogue caption serves as the beginning of the title and the group's name is added to
    // it. With no current group, the plain caption set by ConfigureDictList remains.
    if (groups && groups->isActive() && !groups->isEmpty())
        SetCaption(entry.caption + groups->text(QStringLiteral("GTW_NAZWA")));
    SetGridReadOnly(true);
    Dataset* ds = DataSet();

    QWidget* panel = AddDetailsPanel();
    edtNazwa = new DbLineEdit(ds, QStringLiteral("TPW_NAZWA"), panel);
    edtNazwa->setObjectName(QStringLiteral("edtNazwa"));
    edtNazwa->setToolTip(QStringLiteral("Nazwa typu (mianownik w liczbie pojedynczej)"));
    edtKod = new DbLineEdit(ds, QStringLiteral("TPW_KOD"), panel);
    edtKod->setObjectName(QStringLiteral("edtKod"));
    edtKod->setToolTip(QStringLiteral("Kod typu"));
    edtKod->setUpperCase(true);
    btnDomyslnyKod = new QToolButton(panel);
    btnDomyslnyKod->setObjectName(QStringLiteral("btnDomyslnyKod"));
    btnDomyslnyKod->setToolTip(QStringLiteral("Utwórz domyślny kod typu wyposażenia"));
    btnDomyslnyKod->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    connect(btnDomyslnyKod, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnDomyslnyKodClick(); }); });
    Dataset* groupList = DictModule().qryGrpTpWpsRO;
    // This shared dataset is not among the ones the module reads again after a change, so it is
    // refreshed here; otherwise a group added since it was opened would be missing from the
    // drop-down.
    RunGuarded([groupList] { groupList->isActive() ? groupList->refresh() : groupList->open(); });
    cbxGrupa = new DbLookupCombo(panel);
    cbxGrupa->setObjectName(QStringLiteral("cbxGrupa"));
    cbxGrupa->setLookup(groupList, QStringLiteral("GTW_ID"), QStringLiteral("GTW_NAZWA"));
    // The drop-down writes the chosen group's key into the type, so choosing another group here
    // moves the type to that group.
    cbxGrupa->setDataField(ds, QStringLiteral("TPW_GTW_ID"));
    chkAktualny = new DbCheckBox(QStringLiteral("Aktualny"), ds, QStringLiteral("TPW_F_AKTUALNY"), panel);
    chkAktualny->setObjectName(QStringLiteral("chkAktualny"));
    memOpis = new DbMemo(ds, QStringLiteral("TPW_OPIS"), panel);
    memOpis->setObjectName(QStringLiteral("memOpis"));

    auto* code = new QHBoxLayout;
    code->setContentsMargins(0, 0, 0, 0);
    code->addWidget(edtKod, 1);
    code->addWidget(btnDomyslnyKod);
    auto* form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Nazwa:"), edtNazwa);
    form->addRow(QStringLiteral("Kod:"), code);
    form->addRow(QStringLiteral("Grupa:"), cbxGrupa);
    form->addRow(QString(), chkAktualny);
    form->addRow(QStringLiteral("Opis:"), memOpis);

    EditInPanel(edtNazwa);
    resize(820, 420);
}

void TTpWps::btnDomyslnyKodClick()
{
    Dataset* ds = DataSet();
    if (!ds)
        return;
    // The dataset has to be in an editing state before a value is set. The name is read from the
    // edit box, so a name still being typed counts too. An existing code is replaced, and nothing
    // is saved here.
    EnsureEdit(ds);
    ds->setValue(QStringLiteral("TPW_KOD"), DefaultTypeCode(edtNazwa->text()));
}

void RunTypesOfGroup(Dataset* groups, QWidget* owner)
{
    // The dialog lives only for this call, but the types follow the groups dataset all that time,
    // so it must stay alive until the dialog closes.
    TbcDictDialog dialog(new TTpWps(groups), owner);
    dialog.AddButton(QStringLiteral("btnZamknij"), QStringLiteral("&Zamknij"), {}, QDialog::Accepted);
    ExecModal(dialog);
}

}  // namespace olvex
