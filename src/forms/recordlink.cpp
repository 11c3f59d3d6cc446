#include "recordlink.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/childforms.h"
#include "forms/dblineedit.h"

namespace olvex {

bool CopyChosen(Dataset* own, const QVariant& chosen, const std::vector<TPickerCopy>& copies)
{
    if (chosen.isNull())
        return false;
    const QVariantMap row = chosen.toMap();
    EnsureEdit(own);
    for (const TPickerCopy& copy : copies)
        own->setValue(copy.to, row.value(copy.from.toUpper()));
    return true;
}

void ClearCopies(Dataset* own, const std::vector<TPickerCopy>& copies)
{
    EnsureEdit(own);
    for (const TPickerCopy& copy : copies)
        own->setValue(copy.to, QVariant());
}

bool PickInto(Dataset* own, const QString& startIdField, const std::function<QVariant(int startId)>& runPicker,
              const std::vector<TPickerCopy>& copies)
{
    try {
        int startId = 0;
        if (!startIdField.isEmpty() && own->isActive() && !own->isEmpty())
            startId = own->intValue(startIdField);
        return CopyChosen(own, runPicker(startId), copies);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
        return false;
    }
}

bool ClearShown(Dataset* own, const std::vector<TPickerCopy>& copies)
{
    try {
        ClearCopies(own, copies);
        return true;
    } catch (const std::exception& failure) {
        ShowFailure(failure);
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// TRecordLink

namespace LinkKinds {
const TLinkKind Person{"TOsobyLW", "O_ID", "Wybierz osobę ", "Usuń dane osoby z dokumentu"};
const TLinkKind Family{"TRodzinyLW", "R_ID", "Wybierz rodzinę", "Usuń dane rodziny z dokumentu"};
const TLinkKind Organisation{"TOrganizacjeLW", "ORG_ID", "Wybierz organizację", "Usuń dane organizacji z dokumentu"};
const TLinkKind Parish{"TParafieLW", "P_ID", "Wybierz parafię", "Usuń dane parafii"};
const TLinkKind RegistryOffice{"TUrzedyScLW", "USC_ID", "Wybierz urząd stanu cywilnego", "Wyczyść"};
const TLinkKind PostOffice{"TUrzedyPocztoweLW", "UPT_ID", "Wybierz urząd pocztowy", "Wyczyść"};
const TLinkKind EquipmentType{"TTpWpsLW", "TPW_ID", "Wybierz typ wyposażenia", "Wyczyść"};
}  // namespace LinkKinds

TRecordLink::TRecordLink(const TLinkKind& kind, const QString& linkField, std::vector<TPickerCopy> copies,
                         QWidget* parent)
    : QWidget(parent), StartIdField(linkField), m_kind(kind), m_copies(std::move(copies))
{
    // The chosen record's key goes first, then what the entry shows of it.
    if (!linkField.isEmpty())
        m_copies.insert(m_copies.begin(), TPickerCopy{QString::fromLatin1(kind.key), linkField});
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    btnPick = new QToolButton(this);
    btnPick->setObjectName(QStringLiteral("btnPick"));
    btnPick->setText(QStringLiteral("..."));
    btnPick->setToolTip(QString::fromUtf8(kind.pickHint));
    btnClear = new QToolButton(this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setText(QStringLiteral("X"));
    btnClear->setToolTip(QString::fromUtf8(kind.clearHint));
    m_layout->addWidget(btnPick);
    m_layout->addWidget(btnClear);
    connect(btnPick, &QToolButton::clicked, this, [this] { Pick(); });
    connect(btnClear, &QToolButton::clicked, this, [this] { Clear(); });
}

void TRecordLink::ShowFields(const std::vector<std::pair<QString, int>>& fields)
{
    int at = 0;
    for (const auto& [field, stretch] : fields) {
        auto* edit = new DbLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + QString::number(at));
        edit->setProperty("olvexField", field);
        edit->setReadOnly(true);
        m_layout->insertWidget(at++, edit, stretch);
        m_edits.push_back(edit);
        if (m_own)
            edit->setDataField(m_own, field);
    }
}

void TRecordLink::Bind(Dataset* own)
{
    m_own = own;
    for (DbLineEdit* edit : m_edits)
        edit->setDataField(own, edit->property("olvexField").toString());
}

void TRecordLink::AllowTyping()
{
    if (!m_edits.empty())
        m_edits.front()->setReadOnly(false);
    btnClear->hide();
}

bool TRecordLink::Pick()
{
    if (!m_own)
        return false;
    const auto run = [this](int startId) { return RunModalForm(QString::fromLatin1(m_kind.picker), window(), startId); };
    if (!PickInto(m_own, StartIdField, run, m_copies))
        return false;
    emit picked();
    return true;
}

void TRecordLink::Clear()
{
    if (m_own && ClearShown(m_own, m_copies))
        emit cleared();
}

}  // namespace olvex
