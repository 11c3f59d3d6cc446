#include "ourparish.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "dict/dmdict.h"
#include "dict/places.h"
#include "forms/dbcheckbox.h"
#include "forms/modal.h"
#include "report/parishheading.h"

namespace olvex {

namespace {

Dataset* moduleParishes()
{
    Dataset* parishes = DictModule().Query(QStringLiteral("qryParafie"));
    Q_ASSERT(parishes);
    return parishes;
}

}  // namespace

TParafiaUzytkownika::TParafiaUzytkownika(QWidget* owner) : TParafia(moduleParishes(), owner)
{
    setObjectName(QStringLiteral("TParafiaUzytkownika"));
    setWindowTitle(QStringLiteral("Parafia Użytkownika"));
    // No border icons: the window is left by saving only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    btnAnuluj->setEnabled(false);
    btnAnuluj->hide();
    chkNasza->setReadOnly(true);
    chkAktualna->setReadOnly(true);

    pnlTitle = new QWidget(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setAutoFillBackground(true);
    QPalette sky = pnlTitle->palette();
    sky.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    sky.setColor(QPalette::WindowText, Qt::black);
    pnlTitle->setPalette(sky);
    lblTitle1 = new QLabel(QStringLiteral("DANE PARAFII UŻYTKOWNIKA APLIKACJI OLVEX"), pnlTitle);
    lblTitle1->setObjectName(QStringLiteral("lblTitle1"));
    lblTitle1->setAlignment(Qt::AlignCenter);
    QFont bold = lblTitle1->font();
    bold.setBold(true);
    lblTitle1->setFont(bold);
    lblTitle2 = new QLabel(QStringLiteral("Te dane są konieczne do prawidłowego funkcjonowania aplikacji."), pnlTitle);
    lblTitle2->setObjectName(QStringLiteral("lblTitle2"));
    lblTitle2->setAlignment(Qt::AlignCenter);
    auto* band = new QVBoxLayout(pnlTitle);
    band->setContentsMargins(12, 10, 12, 10);
    band->addWidget(lblTitle1);
    band->addWidget(lblTitle2);
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout()))
        outer->insertWidget(0, pnlTitle);

    // A new parish row: key and defaults from the dictionary's after-insert handler, then
    // marked as ours and active.
    Dataset* ds = DataSet();
    OpenIfClosed(ds);
    ds->insert();
    ds->setValue(QStringLiteral("P_F_NASZA"), 1);
    ds->setValue(QStringLiteral("P_F_AKTUALNY"), 1);
    resize(560, 330);
}

TParafiaUzytkownika::~TParafiaUzytkownika()
{
    // Destroyed unsaved (the program ends): the new row goes with it.
    try {
        CancelIfEditing(DataSet());
    } catch (const std::exception&) {
    }
}

void TParafiaUzytkownika::done(int result)
{
    if (result != QDialog::Accepted)
        return;  // only a saved parish lets the user go on
    TParafia::done(result);
    Dataset* ds = DataSet();
    if (ds && ds->state() == DatasetState::Insert) {
        // Refused. When the row's key is taken already (the key generator behind the rows
        // of an imported database), the next save gets a fresh one, so that the user is not
        // held in a window he can neither save nor leave.
        try {
            const QVariant key = ds->value(QStringLiteral("P_ID"));
            if (cnMain().selectValue(QStringLiteral("SELECT COUNT(*) FROM parafie WHERE p_id = :p_id"),
                                     {{QStringLiteral("p_id"), key}})
                    .toInt() > 0)
                ds->setValue(QStringLiteral("P_ID"), NewId(QStringLiteral("g_parafie")));
        } catch (const std::exception& failure) {
            ShowFailure(failure);
        }
    }
}

void EnsureOurParish(QWidget* owner)
{
    try {
        if (HasOurParish())
            return;
        TParafiaUzytkownika dialog(owner);
        ExecModal(dialog);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
}

void InstallParishHeading()
{
    report::SetParishHeadingProvider([]() -> report::ParishHeading {
        if (!HasMainConnection())
            return {};
        const TrParafia parish = OurParish();
        return {parish.Id, parish.Wezwanie, parish.Adres, parish.Miejscowosc};
    });
}

}  // namespace olvex
