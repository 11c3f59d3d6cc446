/*
 * Builds the window that lists the events of the parish chronicle, the dialog that edits one
 * event, and the data object behind both. The window creates the data object as its child and
 * shows its dataset; the dialog is given that same dataset, so both work on one set of rows.
 * Printing goes by form name: the two actions ask for a print by the string under which
 * RegisterChronicleForms registered it, so registration has to come before their use.
 */
#include "chronicle/kronika.h"

#include <QAction>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include "chronicle/chronicleprints.h"
#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "forms/childforms.h"
#include "forms/dbdateedit.h"
#include "forms/dblineedit.h"
#include "forms/dbmemo.h"
#include "forms/printmenu.h"

namespace olvex {

TdmfKronika::TdmfKronika(QObject* owner) : QObject(owner)
{
    // Without a main connection the dataset is still built, with a null connection, so the object
    // can be constructed before a database is open.
    qryWP = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qryWP->setObjectName(QStringLiteral("qryWP"));
    qryWP->setSql(QStringLiteral("SELECT wp_id, wp_tytul, wp_dt, wp_opis\nFROM wydarzenia_parafii"));
    qryWP->setUpdateTable(QStringLiteral("wydarzenia_parafii"),
                          {QStringLiteral("WP_ID"), QStringLiteral("WP_TYTUL"), QStringLiteral("WP_DT"),
                           QStringLiteral("WP_OPIS")},
                          QStringLiteral("WP_ID"));
    // Sets the caption and the required flag on the dataset's own field definition, taken by
    // reference; a copy would lose both. Of the three required fields qryWPAfterInsert fills two,
    // which leaves the title for the user to enter.
    auto caption = [this](const char* field, const char* text, bool required) {
        FieldDef& def = qryWP->fieldDef(QString::fromLatin1(field));
        def.caption = QString::fromUtf8(text);
        def.required = required;
    };
    caption("WP_ID", "Nr sys.", true);
    caption("WP_TYTUL", "Wydarzenie", true);
    caption("WP_DT", "Data", true);
    caption("WP_OPIS", "Opis", false);
    qryWP->afterInsert = [this](Dataset& ds) { qryWPAfterInsert(ds); };
    SetEntityNames(qryWP, QStringLiteral("Wydarzenia"), QStringLiteral("Wydarzenie"));
}

// Runs through the afterInsert hook on each new row. The key is set here because the dialog has no
// field for it, and the date is only a starting value that edtData can change.
void TdmfKronika::qryWPAfterInsert(Dataset& ds)
{
    ds.setValue(QStringLiteral("WP_ID"), NewId(QStringLiteral("g_wydarzenia_parafii")));
    ds.setValue(QStringLiteral("WP_DT"), QDate::currentDate());
}

// ---------------------------------------------------------------------------------------

TKronika::TKronika(QWidget* parent) : TbcDictT2(parent)
{
    setObjectName(QStringLiteral("TKronika"));
    dmfKronika = new TdmfKronika(this);
    SetCaption(QStringLiteral("Kronika Parafii"));
    SetMenuCaption(QStringLiteral("&Kronika parafii"));
    SetColumns({{.field = QStringLiteral("WP_DT"), .width = 90}, {.field = QStringLiteral("WP_TYTUL"), .width = 360},
                {.field = QStringLiteral("WP_ID"), .width = 60}});
    SetDataSet(dmfKronika->qryWP);
    KeyField = QStringLiteral("wp_id");
    ActiveFilter = afUntouched;
    SetActiveToggleAllowed(false);
    actUstawAktywny->setVisible(false);
    // The dialog gets the list's dataset, not a query of its own, so it has nothing to load.
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TKronikaPoz(DataSet(), owner); };

    actWydWybranegoWydarz =
        MakeAction(QStringLiteral("actWydWybranegoWydarz"), QStringLiteral("Wydruk &wybranego wydarzenia"), {}, {}, [this] {
            // The key is read when the action is triggered, so it belongs to the row current at
            // that moment. An empty list gives 0, for which the print form keeps preview and print
            // disabled.
            const int key = DataSet()->isEmpty() ? 0 : DataSet()->intValue(QStringLiteral("WP_ID"));
            // The key is captured by value, so the callback doesn't depend on this local variable.
            ShowPrintForm(QStringLiteral("TprtWybWydKroniki"), [key](TbcPrintDlg& print) { print.SetKey(key); });
        });
    actWydCalejKroniki = MakeAction(QStringLiteral("actWydCalejKroniki"), QStringLiteral("Wydruk &całej kroniki"), {}, {},
                                    [] { ShowPrintForm(QStringLiteral("TprtCalaKronika")); });
    tlbtnPrint = AddPrintMenu(*this, QStringLiteral("Wydruki z Kroniki Parafialnej"),
                              {actWydWybranegoWydarz, actWydCalejKroniki});
    resize(640, 420);
}

TKronikaPoz::TKronikaPoz(Dataset* events, QWidget* owner) : TbcDictItem(owner)
{
    setObjectName(QStringLiteral("TKronikaPoz"));
    setWindowTitle(QStringLiteral("Wydarzenie"));
    SetDataSet(events);
    edtData = new DbDateEdit(events, QStringLiteral("WP_DT"), pnlClient);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setToolTip(QStringLiteral("Data wydarzenia"));
    edtTytul = new DbLineEdit(events, QStringLiteral("WP_TYTUL"), pnlClient);
    edtTytul->setObjectName(QStringLiteral("edtTytul"));
    edtTytul->setToolTip(QStringLiteral("Tytuł wydarzenia"));
    memOpis = new DbMemo(events, QStringLiteral("WP_OPIS"), pnlClient);
    memOpis->setObjectName(QStringLiteral("memOpis"));
    memOpis->setToolTip(QStringLiteral("Opis wydarzenia"));
    // The date and the title side by side, each under its caption; the description fills
    // the rest.
    auto* grid = new QGridLayout(pnlClient);
    grid->addWidget(new QLabel(QStringLiteral("Data:"), pnlClient), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Tytuł:"), pnlClient), 0, 1);
    grid->addWidget(edtData, 1, 0);
    grid->addWidget(edtTytul, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Opis:"), pnlClient), 2, 0);
    // Spans one row and both columns, so the description lies under the date and the title alike.
    grid->addWidget(memOpis, 3, 0, 1, 2);
    // Spare width goes to the title column and spare height to the description row; the date keeps
    // its natural width.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    resize(640, 480);
}

void RegisterChronicleForms()
{
    // The argument passed to a child form is ignored: the chronicle opens the same way whatever it
    // holds.
    RegisterChildForm(QStringLiteral("TKronika"), [](const QVariant&) -> QWidget* { return new TKronika; });
    // Both print names must match the strings passed to ShowPrintForm in TKronika; change them
    // together.
    RegisterPrintForm(QStringLiteral("TprtCalaKronika"), [] { return new TprtCalaKronika; });
    RegisterPrintForm(QStringLiteral("TprtWybWydKroniki"), [] { return new TprtWybWydKroniki; });
}

}  // namespace olvex
