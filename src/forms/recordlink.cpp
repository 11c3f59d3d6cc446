/*
 * Lets an entry hold a link to a record of another list by copying fields from a picker's result
 * into the entry's dataset. A button click reaches Pick, which passes PickInto a callback that
 * runs the modal picker; CopyChosen then writes the returned row. Clear goes through ClearShown to
 * ClearCopies. Both paths work from the same copy lists, into which the constructor also puts the
 * key field, so picking and clearing touch the same fields. Until Bind supplies a dataset, Pick
 * and Clear do nothing.
 */
#include "recordlink.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/childforms.h"
#include "forms/dblineedit.h"

namespace olvex {

// The null test comes before EnsureEdit, so a cancelled picker leaves a browsed record in browse
// state.
bool CopyChosen(Dataset* own, const QVariant& chosen, const std::vector<TPickerCopy>& copies)
{
    if (chosen.isNull())
        return false;
    const QVariantMap row = chosen.toMap();
    EnsureEdit(own);
    // QVariantMap keys are case-sensitive, hence toUpper: a copy from "o_id" looks up "O_ID". A
    // key the row lacks gives an invalid QVariant, which is written too and replaces what the
    // field held.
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
    // The try spans the key lookup, the picker and the copying, so an exception from any of them
    // ends here as a message and false. This also keeps it out of the Qt slot that started the
    // pick.
    try {
        int startId = 0;
        // Without a start field, an open dataset or a current record, startId stays 0.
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
// The extern declarations in recordlink.h give these constants external linkage; a namespace-level
// const would otherwise be local to this file. Links keep pointers to their kinds, so a kind must
// outlive the links using it. Picker names and keys are read as Latin-1, hints as UTF-8.
const TLinkKind Person{"TOsobyLW", "O_ID", "Wybierz osobę ", "Usuń dane osoby z dokumentu"};
const TLinkKind Family{"TRodzinyLW", "R_ID", "Wybierz rodzinę", "Usuń dane rodziny z dokumentu"};
const TLinkKind Organisation{"TOrganizacjeLW", "ORG_ID", "Wybierz organizację", "Usuń dane organizacji z dokumentu"};
const TLinkKind Parish{"TParafieLW", "P_ID", "Wybierz parafię", "Usuń dane parafii"};
const TLinkKind RegistryOffice{"TUrzedyScLW", "USC_ID", "Wybierz urząd stanu cywilnego", "Wyczyść"};
const TLinkKind PostOffice{"TUrzedyPocztoweLW", "UPT_ID", "Wybierz urząd pocztowy", "Wyczyść"};
const TLinkKind EquipmentType{"TTpWpsLW", "TPW_ID", "Wybierz typ wyposażenia", "Wyczyść"};
const TLinkKind WorkPlace{"TMiejscaPracyLW", "MPR_ID", "Wybierz miejsce pracy ", "Wyczyść"};
const TLinkKind RestingPlace{"TMiejscaSpoczynkuZmarlychLW", "MPZ_ID", "Wybierz miejsce spoczynku zmarłego",
                             "Wyczyść"};
}  // namespace LinkKinds

bool TRecordLink::StoresInto(const QString& field) const
{
    // Options without a link field are skipped, so an empty name never matches.
    for (const TLinkOption& option : m_options)
        if (!option.linkField.isEmpty() && option.linkField.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TRecordLink::TRecordLink(const TLinkKind& kind, const QString& linkField, std::vector<TPickerCopy> copies,
                         QWidget* parent)
    : TRecordLink({TLinkOption{&kind, linkField, std::move(copies)}}, QString::fromUtf8(kind.pickHint),
                  QString::fromUtf8(kind.clearHint), parent)
{
}

// With Person and link field CH_OJCIEC_O_ID, the copies begin with O_ID to CH_OJCIEC_O_ID. Being
// an ordinary copy, the key is then written and emptied along with the rest.
TRecordLink::TRecordLink(std::vector<TLinkOption> options, const QString& pickHint, const QString& clearHint,
                         QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    // The chosen record's key goes first, then what the entry shows of it.
    for (TLinkOption& option : m_options)
        if (!option.linkField.isEmpty())
            option.copies.insert(option.copies.begin(),
                                 TPickerCopy{QString::fromLatin1(option.kind->key), option.linkField});
    // With several kinds StartIdField stays empty, and Pick takes the start field from the chosen
    // option instead.
    if (m_options.size() == 1)
        StartIdField = m_options.front().linkField;
    makeButtons(pickHint, clearHint);
}

void TRecordLink::makeButtons(const QString& pickHint, const QString& clearHint)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    btnPick = new QToolButton(this);
    btnPick->setObjectName(QStringLiteral("btnPick"));
    btnPick->setText(QStringLiteral("..."));
    btnPick->setToolTip(pickHint);
    btnClear = new QToolButton(this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setText(QStringLiteral("X"));
    btnClear->setToolTip(clearHint);
    m_layout->addWidget(btnPick);
    m_layout->addWidget(btnClear);
    if (m_options.size() > 1) {
        pmnKinds = new QMenu(this);
        pmnKinds->setObjectName(QStringLiteral("pmnKinds"));
        // The index is captured by value, so each menu entry keeps its own option number; it must
        // match the order of m_options.
        for (size_t i = 0; i < m_options.size(); ++i)
            connect(pmnKinds->addAction(m_options[i].menuCaption), &QAction::triggered, this,
                    [this, i] { Pick(static_cast<int>(i)); });
        btnPick->setMenu(pmnKinds);
        btnPick->setPopupMode(QToolButton::InstantPopup);
    } else {
        connect(btnPick, &QToolButton::clicked, this, [this] { Pick(); });
    }
    connect(btnClear, &QToolButton::clicked, this, [this] { Clear(); });
}

std::vector<TPickerCopy> TRecordLink::allCopies() const
{
    std::vector<TPickerCopy> all;
    for (const TLinkOption& option : m_options)
        all.insert(all.end(), option.copies.begin(), option.copies.end());
    return all;
}

void TRecordLink::ShowFields(const std::vector<std::pair<QString, int>>& fields)
{
    // Counting on from the existing edits keeps new ones before the buttons and their names
    // unique: after edt0 and edt1, a second call starts with edt2 at layout position 2.
    int at = static_cast<int>(m_edits.size());
    for (const auto& [field, stretch] : fields) {
        auto* edit = new DbLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + QString::number(at));
        // Bind reads the field name back from this property, so fields may be shown before or
        // after binding.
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
    // Dropping the earlier connection first keeps a rebound link from labelling fields for its
    // former dataset, or twice for the same one. A null dataset unbinds the link and stops after
    // the edits.
    disconnect(m_labelling);
    m_own = own;
    for (DbLineEdit* edit : m_edits)
        edit->setDataField(own, edit->property("olvexField").toString());
    if (!own)
        return;
    // A required link left empty is named by the label of the field it stands beside ("Mąż")
    // when the data module gave it no caption.
    m_labelling = connect(own, &Dataset::updatingRecord, this, [this](bool*) {
        const QString label = ControlLabel(this, true);
        if (label.isEmpty() || !m_own)
            return;
        // A caption the data module gave the link field ("Ochrzczony") says it better than
        // a neighbour's label.
        for (const TLinkOption& option : m_options)
            if (!option.linkField.isEmpty() && m_own->hasField(option.linkField) &&
                m_own->fieldDef(option.linkField).caption.isEmpty())
                m_own->setFieldLabel(option.linkField, label);
    });
}

void TRecordLink::AllowTyping()
{
    // Only an edit that already exists can be opened for typing, so ShowFields has to come first.
    if (!m_edits.empty())
        m_edits.front()->setReadOnly(false);
    btnClear->hide();
}

bool TRecordLink::Pick(int option)
{
    if (!m_own || option < 0 || option >= static_cast<int>(m_options.size()))
        return false;
    const TLinkOption& chosenKind = m_options[static_cast<size_t>(option)];
    const bool several = m_options.size() > 1;
    const QString startField = several ? chosenKind.linkField : StartIdField;
    // PickInto calls this before it returns, so holding chosenKind by reference is sound.
    const auto run = [this, &chosenKind, several](int startId) {
        QVariant chosen = RunModalForm(QString::fromLatin1(chosenKind.kind->picker), window(), startId);
        // The record of another kind goes only once one of this kind has been chosen.
        if (several && !chosen.isNull())
            ClearCopies(m_own, allCopies());
        return chosen;
    };
    if (!PickInto(m_own, startField, run, chosenKind.copies))
        return false;
    // Emitted after the copying, so a receiver already finds the new values in the record.
    emit picked();
    return true;
}

void TRecordLink::Clear()
{
    if (m_own && ClearShown(m_own, allCopies()))
        emit cleared();
}

}  // namespace olvex
