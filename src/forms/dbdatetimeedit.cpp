/*
 * Edits one time-stamp field through two line edits, one for the day and one for the hour, both
 * bound to the same dataset field. An hour typed while the field is null waits in m_held, outside
 * the dataset. When the field then changes, the dataset's signal leads to joinHeldTime, which
 * writes the day and the held hour together. The composite widget also decides when a held hour is
 * dropped, through the dataset's signals and a key filter on the day edit.
 */
#include "dbdatetimeedit.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>


namespace olvex {

namespace {

const QString kTimeFormat = QStringLiteral("HH:mm");

}  // namespace

DbTimeEdit::DbTimeEdit(QWidget* parent) : QLineEdit(parent)
{
    // Digits and a colon (9:30, 09:30, 0930); whether it is an hour is told when the edit ends.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"([0-9:. ]{0,6})")), this));
    setMaxLength(6);
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.beginEdit(); });
    WatchEditEnd(this, m_link);
    m_link.refresh();
}

DbTimeEdit::DbTimeEdit(Dataset* dataset, const QString& field, QWidget* parent) : DbTimeEdit(parent)
{
    setDataField(dataset, field);
}

QTime DbTimeEdit::time() const
{
    QTime typed;
    TypedTime(text(), &typed);
    return typed;
}

QSize DbTimeEdit::sizeHint() const
{
    return LineEditSizeFor(*this, QStringLiteral("00:00"));
}

// Equal to the size hint, so a layout cannot squeeze the hour out of sight.
QSize DbTimeEdit::minimumSizeHint() const
{
    return sizeHint();
}

void DbTimeEdit::dropHeldTime()
{
    if (!m_held.isValid())
        return;
    // Cleared before the refresh, because displayValue shows the held hour as long as the field is
    // null.
    m_held = QTime();
    m_link.refresh();
}

void DbTimeEdit::keyPressEvent(QKeyEvent* event)
{
    // The held hour goes first: once the field is emptied, displayValue would otherwise show it
    // again.
    const bool ctrlE = event->key() == Qt::Key_E && (event->modifiers() & Qt::ControlModifier);
    if (ctrlE && !isReadOnly())
        m_held = QTime();
    if (m_link.emptyOnCtrlE(event, isReadOnly()))
        return;
    QLineEdit::keyPressEvent(event);
}

// With 09:30 held and the day stored as 2024-03-05 00:00, the field becomes 2024-03-05 09:30. Does
// nothing while the field is still null or the link is in the middle of a write.
void DbTimeEdit::joinHeldTime()
{
    const QVariant value = m_link.value();
    if (!m_held.isValid() || value.isNull() || m_link.isWriting())
        return;
    const QTime held = m_held;
    // Emptied before the write, since the write changes the field and can lead back here; a second
    // pass then finds nothing to join.
    m_held = QTime();
    m_link.write(QDateTime(value.toDateTime().date(), held));
}

void DbTimeEdit::displayValue()
{
    const QVariant value = m_link.value();
    const QTime shownTime = value.isNull() ? m_held : value.toDateTime().time();
    const QString shown = shownTime.isValid() ? shownTime.toString(kTimeFormat) : QString();
    if (text() != shown)
        setText(shown);
}

void DbTimeEdit::applyReadOnly(bool readOnly)
{
    QLineEdit::setReadOnly(readOnly);
}

// Over 2024-03-05 08:00, typing 9:30 gives 2024-03-05 09:30 and emptying the text gives 2024-03-05
// 00:00. Over a null field, 9:30 goes to m_held and the value stays null. Only a refused text
// returns false, and it leaves m_held as it was.
bool DbTimeEdit::editedValue(QVariant* value)
{
    const QVariant current = m_link.value();
    *value = current;  // unless a whole hour was typed over a day, nothing changes
    QTime typed;
    const TypedDateKind kind = TypedTime(text(), &typed);
    if (kind == TypedDateKind::Impossible || kind == TypedDateKind::NotADate) {
        m_link.refuseTyped(TimeRefusal(m_link.shownName(), text().trimmed(), kind));
        return false;
    }
    if (kind == TypedDateKind::Empty) {
        // An emptied hour is midnight of the same day.
        m_held = QTime();
        if (!current.isNull())
            *value = QDateTime(current.toDateTime().date(), QTime(0, 0));
    } else if (typed.isValid()) {
        // Without a day the hour waits for it: a time stamp is never made up.
        if (current.isNull())
            m_held = typed;
        else
            *value = QDateTime(current.toDateTime().date(), typed);
    }
    return true;
}

DbDateTimeEdit::DbDateTimeEdit(QWidget* parent)
    : QWidget(parent), edtDate(new DbDateEdit(this)), edtTime(new DbTimeEdit(this))
{
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtTime->setObjectName(QStringLiteral("edtTime"));
    // The hour keeps the width of its size hint, and the day edit takes the remaining room through
    // its stretch of 1.
    edtTime->setSizePolicy(QSizePolicy::Fixed, edtTime->sizePolicy().verticalPolicy());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(edtDate, 1);
    layout->addWidget(edtTime);
    setFocusProxy(edtDate);
    // The filter sees a key before the day edit does, so a held hour is already gone when that
    // edit empties the field.
    edtDate->installEventFilter(this);
}

bool DbDateTimeEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+E in the day empties the field and the hour held for it.
    if (watched == edtDate && event->type() == QEvent::KeyPress && !edtDate->isReadOnly()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_E && (key->modifiers() & Qt::ControlModifier))
            edtTime->dropHeldTime();
    }
    // The key is passed on, because the day edit still has to do the emptying.
    return QWidget::eventFilter(watched, event);
}

DbDateTimeEdit::DbDateTimeEdit(Dataset* dataset, const QString& field, QWidget* parent) : DbDateTimeEdit(parent)
{
    setDataField(dataset, field);
}

void DbDateTimeEdit::setDataField(Dataset* dataset, const QString& field)
{
    // Without this a dataset bound earlier would go on dropping or joining hours for the new one.
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    edtDate->setDataField(dataset, field);
    edtTime->setDataField(dataset, field);
    if (!dataset)
        return;
    // A held hour belongs to the edit of one row: another row, or the edit saved or
    // dropped, lets it go.
    auto drop = [this] { edtTime->dropHeldTime(); };
    m_connections = {
        // A day given while an hour is held takes that hour.
        connect(dataset, &Dataset::fieldValueChanged, this,
                [this](int index) {
                    // The signal comes for every column; only a change of this field can bring the
                    // day that the hour waits for.
                    if (index == edtTime->fieldLink().fieldIndex())
                        edtTime->joinHeldTime();
                }),
        connect(dataset, &Dataset::currentChanged, this, drop),
        connect(dataset, &Dataset::opened, this, drop),
        connect(dataset, &Dataset::closed, this, drop),
        connect(dataset, &Dataset::stateChanged, this,
                [drop](DatasetState state) {
                    // Edit and Insert keep the held hour, so entering an edit does not lose it;
                    // any other state means that the edit is over.
                    if (state != DatasetState::Edit && state != DatasetState::Insert)
                        drop();
                }),
    };
}

void DbDateTimeEdit::setReadOnly(bool readOnly)
{
    edtDate->setReadOnly(readOnly);
    edtTime->setReadOnly(readOnly);
}

}  // namespace olvex
