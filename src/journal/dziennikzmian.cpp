/*
 * Shows the change journal as a filtered list with the selected change spelled out beside it, and
 * puts deleted rows back. The constructor builds the widgets and the dataset but does not read the
 * journal; FormShow() fills the two drop-downs and calls ApplyFilters(), which builds the
 * statement and opens qryDziennik. Opening it or moving in it leads to showChange(), which fetches
 * the values of that one row, while UpdateActions() decides whether the row can be restored. A
 * non-empty m_table turns the same window into the history of one row, which changes the caption,
 * columns, conditions and sort order.
 */
#include "journal/dziennikzmian.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/currentuser.h"
#include "core/records/journal.h"
#include "core/records/records.h"
#include "forms/childforms.h"
#include "forms/dbgrid.h"
#include "forms/exportcsv.h"
#include "forms/fieldlink.h"
#include "forms/listactions.h"
#include "forms/modal.h"
#include "journal/journalnames.h"
#include "journal/restore.h"

namespace olvex {

namespace {

// This and the next text are the entries at index 0 of the drop-downs. ApplyFilters() tests the
// index and not the text, so a user who happened to have this name could still be chosen.
const QString kAllUsers = QStringLiteral("(wszyscy)");
const QString kAllTables = QStringLiteral("(wszystkie)");
constexpr int kShownChanges = 10000;

DateBox* dateEdit(QWidget* parent, const char* name, const QDate& date)
{
    auto* edit = new DateBox(date, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

}  // namespace

TDziennikZmian::TDziennikZmian(const QVariant& argument, QWidget* parent)
    : TbcListWindow(TListKind::Browse, QStringLiteral("&Dziennik zmian"), parent),
      qryDziennik(new Dataset(&cnMain(), this))
{
    setObjectName(QStringLiteral("TDziennikZmian"));
    // Without an argument toMap() gives an empty map, so m_table stays empty and IsHistory() is
    // false. Both members must be set before the caption and everything below that asks
    // IsHistory().
    const QVariantMap row = argument.toMap();
    m_table = row.value(QStringLiteral("table")).toString().toLower();
    m_key = row.value(QStringLiteral("key")).toString();
    SetCaption(IsHistory() ? QStringLiteral("Historia zmian – %1, klucz %2").arg(TableCaption(m_table), m_key)
                           : QStringLiteral("Dziennik zmian"));
    qryDziennik->setObjectName(QStringLiteral("qryDziennik"));

    // The filters, above the grid.
    auto* filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("pnlFiltry"));
    auto* form = new QGridLayout(filters);
    const QDate today = QDate::currentDate();
    // addMonths() stays within the month it lands in: opened on 31 March, the range starts on the
    // last day of February.
    edtOd = dateEdit(filters, "edtOd", today.addMonths(-1));
    edtDo = dateEdit(filters, "edtDo", today);
    cbxUzytkownik = new QComboBox(filters);
    cbxUzytkownik->setObjectName(QStringLiteral("cbxUzytkownik"));
    cbxTabela = new QComboBox(filters);
    cbxTabela->setObjectName(QStringLiteral("cbxTabela"));
    edtKlucz = new QLineEdit(filters);
    edtKlucz->setObjectName(QStringLiteral("edtKlucz"));
    edtTekst = new QLineEdit(filters);
    edtTekst->setObjectName(QStringLiteral("edtTekst"));
    edtTekst->setToolTip(QStringLiteral("Zmiany, których wartości zawierają ten tekst (wielkość liter bez znaczenia)"));
    btnFiltruj = new QPushButton(QStringLiteral("&Filtruj"), filters);
    btnFiltruj->setObjectName(QStringLiteral("btnFiltruj"));
    const auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, filters);
        l->setBuddy(buddy);
        return l;
    };
    form->addWidget(label(QStringLiteral("&Od:"), edtOd), 0, 0);
    form->addWidget(edtOd, 0, 1);
    form->addWidget(label(QStringLiteral("D&o:"), edtDo), 0, 2);
    form->addWidget(edtDo, 0, 3);
    form->addWidget(label(QStringLiteral("&Użytkownik:"), cbxUzytkownik), 0, 4);
    form->addWidget(cbxUzytkownik, 0, 5);
    form->addWidget(label(QStringLiteral("&Rejestr lub tabela:"), cbxTabela), 1, 0);
    form->addWidget(cbxTabela, 1, 1, 1, 3);
    form->addWidget(label(QStringLiteral("&Klucz:"), edtKlucz), 1, 4);
    form->addWidget(edtKlucz, 1, 5);
    form->addWidget(label(QStringLiteral("&Tekst:"), edtTekst), 2, 0);
    form->addWidget(edtTekst, 2, 1, 1, 3);
    form->addWidget(btnFiltruj, 2, 5);
    lblLimit = new QLabel(filters);
    lblLimit->setObjectName(QStringLiteral("lblLimit"));
    form->addWidget(lblLimit, 3, 0, 1, 7);
    // The fields use columns 0 to 5. The empty column 6 takes the spare width, so they stay
    // together at the left when the window grows.
    form->setColumnStretch(6, 1);
    m_layout->insertWidget(1, filters);
    // The filters are built for a history too and only hidden, because ApplyFilters() writes to
    // lblLimit in both cases.
    filters->setVisible(!IsHistory());
    connect(btnFiltruj, &QPushButton::clicked, this, [this] { RunGuarded([this] { ApplyFilters(); }); });
    // Enter in either text field clicks the button, so it takes the same guarded path into
    // ApplyFilters().
    for (QLineEdit* edit : {edtKlucz, edtTekst}) {
        connect(edit, &QLineEdit::returnPressed, btnFiltruj, &QPushButton::click);
        // What the journal cannot hold is refused as it is typed, as in every data field.
        edit->setValidator(new Win1250Validator(edit));
    }

    // The selected change, beside the grid.
    QWidget* details = AddDetailsPanel();
    details->setMinimumWidth(520);
    auto* detailsLayout = new QVBoxLayout(details);
    lblZmiana = new QLabel(details);
    lblZmiana->setObjectName(QStringLiteral("lblZmiana"));
    lblZmiana->setWordWrap(true);
    // showChange() fills the three columns by position: the label, the old value, the new value.
    tblZmiana = new QTableWidget(0, 3, details);
    tblZmiana->setObjectName(QStringLiteral("tblZmiana"));
    tblZmiana->setHorizontalHeaderLabels({QStringLiteral("Pole"), QStringLiteral("Było"), QStringLiteral("Jest")});
    tblZmiana->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblZmiana->verticalHeader()->hide();
    tblZmiana->horizontalHeader()->setStretchLastSection(true);
    tblZmiana->setWordWrap(false);
    detailsLayout->addWidget(lblZmiana);
    detailsLayout->addWidget(tblZmiana, 1);

    // 19 is the length of "dd.MM.yyyy HH:mm:ss". showChange() reads this field too, so the grid
    // and the panel write the time alike.
    qryDziennik->addCalcField(QStringLiteral("clc_czas"), FieldType::String, QStringLiteral("Czas"), 19,
                              [](const Dataset& d) {
                                  return QVariant(d.value(QStringLiteral("DZ_CZAS")).toDateTime().toString(
                                      QStringLiteral("dd.MM.yyyy HH:mm:ss")));
                              });
    // Only the display uses the caption; the filter on tables compares the stored DZ_TABELA.
    qryDziennik->addCalcField(QStringLiteral("clc_tabela"), FieldType::String, QStringLiteral("Rejestr lub tabela"), 64,
                              [](const Dataset& d) { return QVariant(TableCaption(d.value(QStringLiteral("DZ_TABELA")).toString())); });
    // A row's history names its table and key in the caption, not in every line.
    SetColumns({{.field = QStringLiteral("clc_czas"), .title = QStringLiteral("Czas"), .width = 150},
                {.field = QStringLiteral("DZ_UZYTKOWNIK"), .title = QStringLiteral("Użytkownik"), .width = 90},
                {.field = QStringLiteral("DZ_STANOWISKO"), .title = QStringLiteral("Stanowisko"), .width = 90},
                {.field = QStringLiteral("clc_tabela"), .title = QStringLiteral("Rejestr lub tabela"), .width = 170,
                 .visible = !IsHistory()},
                {.field = QStringLiteral("DZ_KLUCZ"), .title = QStringLiteral("Klucz"), .width = 60,
                 .visible = !IsHistory()},
                {.field = QStringLiteral("DZ_OPERACJA"), .title = QStringLiteral("Operacja"), .width = 80}});
    SetDataSet(qryDziennik);
    // ApplyFilters() must go on selecting DZ_ID even though no grid column shows it: showChange()
    // and restoreDeleted() find the journal row by it as well.
    RefreshKeyField = QStringLiteral("DZ_ID");
    // Both signals may arrive for the same row. That does no harm, since showChange() empties the
    // panel before it fills it.
    connect(qryDziennik, &Dataset::currentChanged, this, [this] { RunGuarded([this] { showChange(); }); });
    connect(qryDziennik, &Dataset::opened, this, [this] { RunGuarded([this] { showChange(); }); });

    actPrzywroc = MakeAction(QStringLiteral("actPrzywroc"), QStringLiteral("Przywróć usunięty wpis"),
                             QStringLiteral("Przywróć usunięty wpis z jego dawnym kluczem i wartościami"), {},
                             [this] { restoreDeleted(); });
    Lay(tlbrMain, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, DataSetRefresh1,
                   nullptr, actPrzywroc});
    Lay(m_windowMenu, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, DataSetRefresh1,
                       nullptr, actPrzywroc});
    Lay(pmnGrid, {actPrzywroc});
    actEksport = AddExportCommand(this, grdMain, m_windowMenu);
    tlbrMain->addAction(actEksport);
    resize(1100, 600);
}

TDziennikZmian::~TDziennikZmian() = default;

void TDziennikZmian::FormShow()
{
    // A history keeps its drop-downs empty, as it never reads them. In the journal the two general
    // entries must be added first, because index 0 means no filter. The users come from the
    // journal itself, so only those with a recorded entry are offered.
    if (!IsHistory()) {
        cbxUzytkownik->addItem(kAllUsers);
        for (const QVariantList& row : cnMain().selectRows(
                 QStringLiteral("SELECT DISTINCT dz_uzytkownik FROM dziennik_zmian ORDER BY 1")))
            cbxUzytkownik->addItem(row.at(0).toString());
        cbxTabela->addItem(kAllTables);
        for (const auto& [table, caption] : JournaledTables())
            cbxTabela->addItem(caption, table);
    }
    ApplyFilters();
}

void TDziennikZmian::ApplyFilters()
{
    // Only the program's own text goes into the statement; what is typed travels as parameters.
    QStringList where;
    QVariantMap params;
    // Adds a condition together with its parameter, so that the two cannot drift apart. The name
    // must match the one after the colon in the condition.
    const auto add = [&](const QString& condition, const QString& name, const QVariant& value) {
        where << condition;
        params.insert(name, value);
    };
    if (IsHistory()) {
        add(QStringLiteral("dz_tabela = :tabela"), QStringLiteral("tabela"), m_table);
        add(QStringLiteral("dz_klucz = :klucz"), QStringLiteral("klucz"), m_key);
    } else {
        // Equal dates pass and mean one day. A refusal returns before the dataset is closed, so
        // the previous list stays on the screen.
        if (edtOd->date() > edtDo->date()) {
            ShowError(QStringLiteral("Data w polu „Od” jest późniejsza niż w polu „Do”."));
            edtOd->setFocus();
            return;
        }
        add(QStringLiteral("dz_czas >= :od"), QStringLiteral("od"), QDateTime(edtOd->date(), QTime(0, 0)));
        // The upper end is midnight of the following day, exclusive, so the whole last day counts.
        // From 5 to 5 March this gives dz_czas >= 5 March 00:00 and < 6 March 00:00, which takes
        // in a change made at 23:59:59.
        add(QStringLiteral("dz_czas < :do_"), QStringLiteral("do_"), QDateTime(edtDo->date().addDays(1), QTime(0, 0)));
        if (cbxUzytkownik->currentIndex() > 0)
            add(QStringLiteral("dz_uzytkownik = :uzytkownik"), QStringLiteral("uzytkownik"), cbxUzytkownik->currentText());
        if (cbxTabela->currentIndex() > 0)
            add(QStringLiteral("dz_tabela = :tabela"), QStringLiteral("tabela"), cbxTabela->currentData().toString());
        // Blanks alone count as no filter. The key is compared whole: 12 does not find 123.
        if (!edtKlucz->text().trimmed().isEmpty())
            add(QStringLiteral("dz_klucz = :klucz"), QStringLiteral("klucz"), edtKlucz->text().trimmed());
        // CONTAINING is Firebird's substring search that ignores case, which is what the field's
        // tooltip promises.
        if (!edtTekst->text().trimmed().isEmpty())
            add(QStringLiteral("dz_wartosci CONTAINING :tekst"), QStringLiteral("tekst"), edtTekst->text().trimmed());
    }
    // Both branches above have added at least two conditions, so the text after WHERE is never
    // empty. The dataset is closed before its statement and parameters are replaced, and the
    // parameters are set only once the statement that names them is in place.
    CloseIfActive(qryDziennik);
    // The newest changes up to a limit: the journal of a busy month (or of a demo parish) is
    // read in a moment, and the filters narrow it further.
    qryDziennik->setSql(QStringLiteral("SELECT dz_id, dz_czas, dz_uzytkownik, dz_stanowisko, dz_tabela, dz_klucz, "
                                       "dz_operacja FROM dziennik_zmian WHERE %1 ORDER BY dz_id %2 ROWS %3")
                            .arg(where.join(QStringLiteral(" AND ")),
                                 IsHistory() ? QStringLiteral("ASC") : QStringLiteral("DESC"))
                            .arg(kShownChanges));
    for (auto param = params.cbegin(); param != params.cend(); ++param)
        qryDziennik->setParam(param.key(), param.value());
    qryDziennik->open();
    // A list that reaches the limit is taken to have been cut: 10000 rows bring up the message,
    // 9999 leave the label empty.
    const bool more = qryDziennik->rowCount() >= kShownChanges;
    lblLimit->setText(more ? QStringLiteral("Pokazano %L1 najnowszych zmian; zawęź filtry, aby zobaczyć starsze.")
                                 .arg(kShownChanges)
                           : QString());
    UpdateActions();
}

// Rebuilds the details panel for the current row. Clearing comes first, so that a closed or empty
// dataset leaves an empty panel and not the values of the row shown before.
void TDziennikZmian::showChange()
{
    tblZmiana->setRowCount(0);
    lblZmiana->clear();
    if (!qryDziennik->isActive() || qryDziennik->isEmpty())
        return;
    const QString table = qryDziennik->value(QStringLiteral("DZ_TABELA")).toString();
    const QString operation = qryDziennik->value(QStringLiteral("DZ_OPERACJA")).toString();
    // An embedded attachment that named no workstation has none: no empty brackets then.
    const QString workstation = qryDziennik->value(QStringLiteral("DZ_STANOWISKO")).toString();
    // All six texts go into one arg() call. Chained calls would replace again inside text already
    // inserted, so a "%1" in a key or a user name would garble the line.
    lblZmiana->setText(QStringLiteral("%1: %2, klucz %3\n%4, %5%6")
                           .arg(operation, TableCaption(table), qryDziennik->value(QStringLiteral("DZ_KLUCZ")).toString(),
                                qryDziennik->value(QStringLiteral("clc_czas")).toString(),
                                qryDziennik->value(QStringLiteral("DZ_UZYTKOWNIK")).toString(),
                                workstation.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(workstation)));
    // The values of the selected row only: a list of the whole journal reads no values.
    const QString text = cnMain()
                             .selectValue(QStringLiteral("SELECT dz_wartosci FROM dziennik_zmian WHERE dz_id = :id"),
                                          {{QStringLiteral("id"), qryDziennik->value(QStringLiteral("DZ_ID"))}})
                             .toString();
    // A print or an export has no old and new state of a row, so its names and values are shown as
    // recorded, without labels or lookups.
    const bool read = operation == JournalOperation::Print || operation == JournalOperation::Export;
    const std::vector<TJournalValue> values = ParseJournalValues(text, operation);
    tblZmiana->setRowCount(static_cast<int>(values.size()));
    int row = 0;
    for (const TJournalValue& value : values) {
        // Values marked hidden also bypass DisplayValue(). For the rest, a column that refers to
        // another table can cost a query each, run whenever the selection moves.
        const auto shown = [&](const QVariant& v) {
            return read ? v.toString() : value.hidden ? v.toString() : DisplayValue(table, value.column, v);
        };
        tblZmiana->setItem(row, 0, new QTableWidgetItem(read ? value.column : ColumnLabel(table, value.column)));
        tblZmiana->setItem(row, 1, new QTableWidgetItem(shown(value.oldValue)));
        tblZmiana->setItem(row, 2, new QTableWidgetItem(shown(value.newValue)));
        // The tooltip keeps the column's real name within reach, since the label may be quite
        // different.
        tblZmiana->item(row, 0)->setToolTip(value.column);
        ++row;
    }
    // An insert has only new values, a delete only old ones.
    tblZmiana->setColumnHidden(1, operation == JournalOperation::Insert || read);
    // Both columns are set on every call, not just hidden when needed, so that the one hidden for
    // an insert or a delete comes back for the next update.
    tblZmiana->setColumnHidden(2, operation == JournalOperation::Delete);
    tblZmiana->resizeColumnsToContents();
    tblZmiana->resizeRowsToContents();
}

// Checks only that there is a current row. That the row records a deletion is ensured by
// UpdateActions(), which enables the command for no other operation.
void TDziennikZmian::restoreDeleted()
{
    if (!qryDziennik->isActive() || qryDziennik->isEmpty())
        return;
    const QString table = TableCaption(qryDziennik->value(QStringLiteral("DZ_TABELA")).toString());
    const QString key = qryDziennik->value(QStringLiteral("DZ_KLUCZ")).toString();
    if (!AskYesNo(QStringLiteral("Przywrócić usunięty wpis (%1, klucz %2) z jego dawnymi wartościami?").arg(table, key)))
        return;
    // The journal row's DZ_ID is passed, not the key of the deleted row, since one key may have
    // been deleted more than once. A refusal is shown with its reason and ends here, with no
    // success message and no refresh; other exceptions go on to the caller.
    try {
        RestoreDeletedRow(qryDziennik->value(QStringLiteral("DZ_ID")).toLongLong());
    } catch (const RestoreRefused& refused) {
        ShowError(refused.message());
        return;
    }
    ShowInfo(QStringLiteral("Przywrócono wpis (%1, klucz %2).").arg(table, key));
    RefreshAndRelocate(qryDziennik, QStringLiteral("DZ_ID"));
}

void TDziennikZmian::UpdateActions()
{
    // The base class goes first, so that the settings below have the last word on the actions it
    // manages.
    TbcListWindow::UpdateActions();
    // A call made while the constructor is still running can come before the action exists.
    if (!actPrzywroc)
        return;
    const bool current = qryDziennik->isActive() && !qryDziennik->isEmpty();
    actPrzywroc->setEnabled(current && qryDziennik->value(QStringLiteral("DZ_OPERACJA")).toString() ==
                                           JournalOperation::Delete);
    actHistoriaZmian->setVisible(false);  // the journal's own rows have no history
}

void RegisterJournalForms()
{
    // The right is tested each time the window is opened, not at registration, so it follows the
    // user logged in at that moment. The argument is ignored: this form opens the whole journal.
    RegisterChildForm(QStringLiteral("TDziennikZmian"), [](const QVariant&) -> QWidget* {
        if (!IsAdministrator())
            throw std::runtime_error("Dziennik zmian jest dostępny tylko dla administratorów.");
        return new TDziennikZmian;
    });
    // Unlike the child window, this one answers a user without the right with an empty result and
    // no message.
    RegisterModalForm(QStringLiteral("THistoriaZmian"), [](QWidget* owner, const QVariant& argument) -> QVariant {
        if (!IsAdministrator())
            return {};
        // The dialog lives on the stack and owns the history window and the buttons, so all of
        // them are destroyed on return. ExecModal() must therefore stay within this function.
        QDialog dialog(owner);
        dialog.setObjectName(QStringLiteral("THistoriaZmian"));
        auto* history = new TDziennikZmian(argument, &dialog);
        dialog.setWindowTitle(history->windowTitle());
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(history, 1);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
        buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zamknij"));
        // The Close button has the reject role, so its click arrives as rejected() and not as
        // accepted().
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        dialog.resize(1000, 520);
        ExecModal(dialog);
        return {};
    });
}

}  // namespace olvex
