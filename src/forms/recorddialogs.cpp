#include "recorddialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/msg/messages.h"
#include "core/records/records.h"

namespace olvex {

TbcRecordDialog::TbcRecordDialog(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    btnZapisz = new QPushButton(QStringLiteral("&Zapisz"), pnlBottom);
    btnZapisz->setObjectName(QStringLiteral("btnZapisz"));
    btnZapisz->setAutoDefault(false);
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), pnlBottom);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    btnAnuluj->setAutoDefault(false);
    m_bottomLayout = new QHBoxLayout(pnlBottom);
    m_bottomLayout->setContentsMargins(8, 6, 8, 8);
    m_bottomLayout->addStretch(1);
    m_bottomLayout->addWidget(btnZapisz);
    m_bottomLayout->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlClient, 1);
    layout->addWidget(pnlBottom);
    connect(btnZapisz, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

void TbcRecordDialog::done(int result)
{
    Dataset* ds = m_dataset;
    if (result == QDialog::Accepted) {
        if (ds && ds->isEditing()) {
            try {
                if (!ds->post())
                    return;  // the dataset's handler has told the user
            } catch (const std::exception& failure) {
                ShowFailure(failure);
                return;
            }
        }
    } else {
        try {
            CancelIfEditing(ds);
        } catch (const std::exception& failure) {
            ShowFailure(failure);
        }
    }
    QDialog::done(result);
}

TbcDictItem::TbcDictItem(QWidget* owner) : TbcRecordDialog(owner)
{
    setObjectName(QStringLiteral("TbcDictItem"));
    setWindowTitle(QStringLiteral("Pozycja słownika"));
}

TbcDbDialogT1::TbcDbDialogT1(QWidget* owner) : TbcRecordDialog(owner)
{
    setObjectName(QStringLiteral("TbcDbDialogT1"));
    setWindowTitle(QStringLiteral("Zapis ..."));
    btnZapisz->setToolTip(QStringLiteral("Zapisz zmiany i zamknij formularz"));
    btnAnuluj->setToolTip(QStringLiteral("Zamknij formularz bez zapisu zmian"));
}

void TbcDbDialogT1::SetViewOnly()
{
    btnZapisz->hide();
    btnAnuluj->setText(QStringLiteral("Zamknij"));
    btnAnuluj->setToolTip(QStringLiteral("Zamknij formularz"));
}

void TbcDbDialogT1::BindToDataSet(QObject* context, Dataset* dataset)
{
    m_context = context;
    SetDataSet(dataset);
}

}  // namespace olvex
