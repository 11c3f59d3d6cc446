/*
 * Keeps one input control and one dataset field in step, and turns typed Polish text into field
 * values and back. Dataset signals lead to refresh, which redraws the control from the record. In
 * the other direction beginEdit marks a typed text as held (m_pending), and commit fetches it
 * through the control's editedValue and passes it to write. EditEndWatcher calls commit when the
 * focus leaves or on Enter, and the dataset's updatingRecord signal calls it before a save.
 * m_writing silences the link's answers to signals its own writes cause, so whatever sets that
 * flag must also clear it and redraw where needed.
 */
#include "fieldlink.h"

#include <climits>
#include <cmath>

#include <QApplication>
#include <QWidget>
#include <QDate>
#include <QDateTime>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>

#include "core/dataset/datasetmodel.h"
#include "core/db/dberror.h"
#include "core/db/win1250.h"
#include "core/msg/messages.h"
#include "core/text/decimal.h"
#include "core/text/formats.h"

namespace olvex {

FieldLink::FieldLink(DataAware& control, QObject* parent) : QObject(parent), m_control(control) {}

// The old connections go first, otherwise signals of the previous dataset would go on redrawing
// this control. A null dataset is allowed: nothing is connected and the refresh shows the control
// empty and read-only.
void FieldLink::bind(Dataset* dataset, const QString& field)
{
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_dataset = dataset;
    m_field = field;
    connectDataset();
    refresh();
}

// Each connection is kept in m_connections so that bind can cut exactly these. The handlers differ
// in whether they respect a held edit: some drop it, while the row-changed one leaves it alone.
void FieldLink::connectDataset()
{
    if (!m_dataset)
        return;
    Dataset* ds = m_dataset;
    // Another row, the rows re-read, the changes dropped: a held edit goes with them.
    auto restart = [this] {
        // edit() and setValue() called from this link can raise these same signals. Acting on them
        // would wipe the user's text halfway through; write and beginEdit settle the display
        // themselves afterwards.
        if (m_writing)
            return;
        m_pending = false;
        refresh();
    };
    m_connections = {
        connect(ds, &Dataset::opened, this, restart),
        connect(ds, &Dataset::closed, this, restart),
        connect(ds, &Dataset::currentChanged, this, restart),
        // Another field of the row changed: what the user is typing here stays.
        connect(ds, &Dataset::rowChanged, this,
                [this](int row) {
                    // The row number is compared because a change in another row does not concern
                    // what this control shows.
                    if (m_dataset && row == m_dataset->currentRow() && !m_writing && !m_pending)
                        refresh();
                }),
        // This field was set elsewhere (a rule, a picker): its new value wins.
        connect(ds, &Dataset::fieldValueChanged, this,
                [this, restart](int field) {
                    if (field == fieldIndex())
                        restart();
                }),
        connect(ds, &Dataset::stateChanged, this,
                [this, restart](DatasetState state) {
                    // Leaving Edit and Insert means the record was saved or cancelled, so a text
                    // still held has no record to go to and is dropped.
                    if (m_pending && state != DatasetState::Edit && state != DatasetState::Insert)
                        restart();
                }),
        connect(ds, &Dataset::updatingRecord, this,
                [this](bool* refused) {
                    // A required field left empty is then named as the window labels it.
                    if (const QWidget* control = dynamic_cast<const QWidget*>(&m_control); control && m_dataset) {
                        // The label is looked up at each save, not at bind time, so a caption or
                        // layout set later still counts. An empty label leaves the field's own
                        // name in force.
                        const QString label = ControlLabel(control);
                        if (!label.isEmpty())
                            m_dataset->setFieldLabel(m_field, label);
                    }
                    // The typed text reaches the record before it is saved. The flag is only ever
                    // raised here, never lowered, so a refusal by another listener of the same
                    // signal stands.
                    if (m_pending && !commit())
                        *refused = true;
                }),
        connect(ds, &QObject::destroyed, this, [this] {
            m_pending = false;
            refresh();
        }),
    };
}

// Looked up by name at each call, so a field list that changes when the dataset reopens does not
// leave a stale index behind. -1 means no dataset, no field name or no such field.
int FieldLink::fieldIndex() const
{
    return m_dataset && !m_field.isEmpty() ? m_dataset->fieldIndex(m_field) : -1;
}

// The pointer leads into the dataset's own field list; use it at once and do not keep it.
const FieldDef* FieldLink::fieldDef() const
{
    const int index = fieldIndex();
    return index >= 0 ? &m_dataset->field(index) : nullptr;
}

// An invalid QVariant stands for "nothing to show": no such field, a closed dataset or no row. A
// current row below 0 still has values while the record is being edited, which is the case of a
// new row.
QVariant FieldLink::value() const
{
    const int index = fieldIndex();
    if (index < 0 || !m_dataset->isActive() || (m_dataset->currentRow() < 0 && !m_dataset->isEditing()))
        return {};
    return m_dataset->value(index);
}

// Having no current row is no obstacle here, since write and beginEdit call edit(), which starts a
// new row in an empty dataset.
bool FieldLink::canModify() const
{
    if (m_forcedReadOnly || !m_dataset || !m_dataset->isActive() || m_dataset->isReadOnly())
        return false;
    const FieldDef* def = fieldDef();
    return def && !def->readOnly && !def->calculated;
}

// True means that setValue went through. On any other outcome the held text is given up as well:
// m_pending is cleared first and the closing refresh puts the record's value back in the control.
bool FieldLink::write(const QVariant& value)
{
    m_pending = false;
    if (!canModify()) {
        refresh();
        return false;
    }
    Dataset& ds = *m_dataset;
    bool written = false;
    m_writing = true;
    try {
        if (!ds.isEditing())
            ds.edit();  // in an empty dataset: a new row
        // Asked again because edit() may return without the record having entered editing; then
        // nothing is set and the result is false.
        if (ds.isEditing()) {
            ds.setValue(fieldIndex(), value);
            written = true;
        }
    } catch (const std::exception& failure) {
        // The exception ends here, so m_writing is reset below and later dataset signals are heard
        // again.
        ShowFailure(failure);
    }
    m_writing = false;
    // The control shows what the record now holds (a rule may have changed it).
    refresh();
    return written;
}

// Makes the record editable and marks the control's text as held, without writing it: the value is
// converted in commit. Later calls for the same edit return true at once, so it can be called on
// every change of the text.
bool FieldLink::beginEdit()
{
    if (m_pending)
        return true;
    // The refresh takes back the change the user has just made in a control that must not be
    // changed.
    if (!canModify()) {
        refresh();
        return false;
    }
    Dataset& ds = *m_dataset;
    m_writing = true;  // the control keeps what the user typed while the record starts editing
    try {
        if (!ds.isEditing())
            ds.edit();
        m_pending = ds.isEditing();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
    m_writing = false;
    // The record could not be put into editing, so the typed text is replaced by the stored value.
    if (!m_pending)
        refresh();
    return m_pending;
}

// False means that the text was refused or the write failed; nothing held counts as success.
// Callers use false to keep the focus or to stop a save.
bool FieldLink::commit()
{
    // While editedValue runs, a refusal may show a message and move the focus, which leads the
    // focus watcher back here. The m_committing flag makes that inner call harmless, so one text
    // is not refused twice.
    if (!m_pending || m_committing)
        return true;
    m_committing = true;
    QVariant edited;
    const bool valid = m_control.editedValue(&edited);
    m_committing = false;
    // m_pending stays set, so the refused text remains in the control and each later attempt to
    // save meets the same refusal until it is mended or reverted.
    if (!valid)
        return false;
    m_pending = false;
    const int index = fieldIndex();
    // The record has left editing in the meantime: the text is dropped, and since nothing is left
    // to write this counts as success.
    if (index < 0 || !m_dataset || !m_dataset->isEditing()) {
        refresh();
        return true;
    }
    // An edit that ends where it began changes nothing, and no rule runs.
    if (edited.typeId() == QMetaType::QString && edited.toString().isEmpty())
        edited = QVariant();  // the record keeps an empty text as null
    const QVariant current = m_dataset->value(index);
    // Nullness is compared before the values, so clearing a field that holds 0 is a change, while
    // null against null is not. The refresh still matters for an unchanged value: a date typed as
    // 15031990 is shown again in the field's usual form. The record stays in the editing state
    // beginEdit gave it.
    if (current.isNull() == edited.isNull() && (current.isNull() || current == edited)) {
        refresh();
        return true;
    }
    return write(edited);
}

// The name the user sees on the window comes first, then the one from the field definition, and
// the raw field name when the dataset does not know the field.
QString FieldLink::shownName() const
{
    const QString label = ControlLabel(dynamic_cast<const QWidget*>(&m_control));
    if (!label.isEmpty())
        return label;
    const FieldDef* def = fieldDef();
    return def ? def->shownName() : m_field;
}

// The message comes first and the focus after it, so that closing the message does not decide
// where the focus ends up. Selecting the text is done for a QLineEdit; other controls just get the
// focus.
void FieldLink::refuseTyped(const QString& why)
{
    ShowError(why);
    // The focus may have gone on to another control (the refusal came as it left): it
    // comes back here, the refused text selected, ready to be mended.
    if (auto* control = dynamic_cast<QWidget*>(&m_control)) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->selectAll();
    }
}

// Drops the typed text but leaves the record in its editing state, with the changes made to other
// fields intact.
void FieldLink::revert()
{
    m_pending = false;
    refresh();
}

namespace {

// A text field that cannot be typed into does not look like one that can: its background is
// that of the window, not white. A field given the look of information (SetReadOnlyLook)
// keeps that one.
void showReadOnlyLook(QWidget* control, bool readOnly)
{
    if (!control || control->property("olvexOwnLook").toBool())
        return;
    if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPlainTextEdit*>(control) &&
        !qobject_cast<QAbstractSpinBox*>(control))
        return;
    // An unset property reads as false, so a control that was writable from the start returns here
    // with its palette untouched. The check also spares a palette change on each refresh.
    if (control->property("olvexReadOnlyLook").toBool() == readOnly)
        return;
    control->setProperty("olvexReadOnlyLook", readOnly);
    if (readOnly) {
        QPalette look = control->palette();
        look.setColor(QPalette::Base, look.color(QPalette::Window));
        control->setPalette(look);
    } else {
        control->setPalette(QPalette());  // the inherited one again
    }
}

}  // namespace

// Redraws from the record without looking at m_pending, so a caller that must keep typed text has
// to check that first. m_displaying is raised around the whole redraw so that a control can tell a
// text set here from one the user types.
void FieldLink::refresh()
{
    m_control.m_displaying = true;
    m_control.applyReadOnly(!canModify());
    showReadOnlyLook(dynamic_cast<QWidget*>(&m_control), !canModify());
    m_control.displayValue();
    m_control.m_displaying = false;
}

void FieldLink::setForcedReadOnly(bool readOnly)
{
    m_forcedReadOnly = readOnly;
    refresh();
}

namespace {

bool isInteger(FieldType type)
{
    return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::BigInt;
}

// Besides the ordinary space, the no-break space and the narrow no-break space count, as numbers
// copied from formatted documents often carry them between groups.
bool isSpace(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// A number in the Polish form or the plain one: an optional sign, digits that may be
// grouped by threes with spaces, and a decimal comma or point. *digits receives the
// number in the plain form ("-1234.5"), *decimals the count of decimals that matter
// (trailing zeros do not).
bool plainNumber(const QString& text, QString* digits, int* decimals)
{
    // The result is built in a local string and handed over at the very end, so a refused text
    // leaves *digits and *decimals untouched. For example "-1 234,50" gives "-1234.50" and 1: the
    // zero stays in the digits but does not count as a decimal that matters.
    QString out;
    qsizetype i = 0;
    // The typographic minus (U+2212) is taken as well as the hyphen and becomes a plain "-"; a
    // plus is accepted and left out.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+' || text[i] == QChar(0x2212))) {
        if (text[i] != u'+')
            out += u'-';
        ++i;
    }
    // The whole part: plain digits, or groups "1 234 567".
    qsizetype groupLength = 0;
    bool grouped = false;
    int wholeDigits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            out += c;
            ++groupLength;
            ++wholeDigits;
            // Once a space has been seen a group may not grow past three digits, so "1 2345" fails
            // at its last digit.
            if (grouped && groupLength > 3)
                return false;
        } else if (isSpace(c)) {
            // A separator follows one to three digits (the first group) or exactly three.
            if (groupLength == 0 || (grouped ? groupLength != 3 : groupLength > 3))
                return false;
            grouped = true;
            groupLength = 0;
        } else {
            break;
        }
    }
    // The last group must be complete: "1 234" passes, "1 23" does not.
    if (grouped && groupLength != 3)
        return false;
    int fraction = 0;
    // Holds the position of the last non-zero decimal: for "0,5070" it goes 1, 1, 3, 3, so 3
    // decimals matter.
    int significant = 0;
    if (i < text.size() && (text[i] == u',' || text[i] == u'.')) {
        out += u'.';
        for (++i; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            out += text[i];
            ++fraction;
            if (text[i] != u'0')
                significant = fraction;
        }
    }
    // Anything left over, such as a second comma or a unit, refuses the text, and so does a lone
    // sign or comma. One digit on either side is enough: ",5" and "5," both pass.
    if (i != text.size() || wholeDigits + fraction == 0)
        return false;
    *digits = out;
    *decimals = significant;
    return true;
}

// Polish needs three wordings: no decimals, one (singular) and more (plural). The caller asks only
// when there is a limit, so -1 does not come here.
QString decimalsText(int decimals)
{
    if (decimals == 0)
        return QStringLiteral("Wpisz liczbę całkowitą.");
    if (decimals == 1)
        return QStringLiteral("Wpisz liczbę z co najwyżej jednym miejscem po przecinku.");
    return QStringLiteral("Wpisz liczbę z co najwyżej %1 miejscami po przecinku.").arg(decimals);
}

// The range a fixed-decimal column holds (NUMERIC(18,2): ±9 999 999 999 999 999,99).
QString decimalRangeText(int decimals)
{
    QString largest = QString(Decimal::kMaxDigits - decimals, u'9');
    // Goes from right to left so that a space put in does not shift the places still to come.
    // Sixteen nines get spaces at 13, 10, 7, 4 and 1, which leaves a single nine in front.
    for (qsizetype at = largest.size() - 3; at > 0; at -= 3)
        largest.insert(at, u' ');
    if (decimals > 0)
        largest += u',' + QString(decimals, u'9');
    return QStringLiteral(" Wpisz liczbę od -%1 do %1.").arg(largest);
}

}  // namespace

// -1 means that the number of decimals is not limited, so callers must test for it before
// comparing. A Float takes its count from the characters after the point of its display format:
// "0.00" has size 4 and its point at 1, so 4 - 1 - 1 = 2.
int FieldDecimals(const FieldDef& field)
{
    if (isInteger(field.type))
        return 0;
    if (field.type == FieldType::Decimal)
        return field.scale;
    const qsizetype dot = field.displayFormat.indexOf(u'.');
    if (field.type != FieldType::Float || dot < 0)
        return -1;
    return static_cast<int>(field.displayFormat.size() - dot - 1);
}

// Gives the text to edit, which is meant to be read back by FieldValueFromText; so numbers carry
// no group spaces. Null becomes an empty text.
QString FieldEditText(const FieldDef& field, const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (field.type) {
    case FieldType::Date:
        return fieldDateText(value.toDate(), field);
    case FieldType::DateTime: {
        const QDateTime stamp = value.toDateTime();
        // Midnight is shown as the day alone, and FieldValueFromText reads a day alone as
        // midnight, so such a value survives being shown and read back.
        return stamp.time() == QTime(0, 0) ? fieldDateText(stamp.date(), field)
                                           : fieldDateText(stamp.date(), field) + stamp.toString(QStringLiteral(" HH:mm"));
    }
    case FieldType::Time:
        return value.toTime().toString(QStringLiteral("HH:mm"));
    case FieldType::Float: {
        const int decimals = FieldDecimals(field);
        QLocale polish(QLocale::Polish, QLocale::Poland);
        polish.setNumberOptions(QLocale::OmitGroupSeparator);
        // Without a set number of decimals 15 significant digits are used, as many as a double
        // holds faithfully: 0.1 stays "0,1" and does not grow a tail of stray digits.
        QString text = decimals >= 0 ? polish.toString(value.toDouble(), 'f', decimals)
                                     : polish.toString(value.toDouble(), 'g', 15);
        return WithoutNegativeZero(text);
    }
    case FieldType::Decimal: {
        const std::optional<Decimal> number = Decimal::fromVariant(value);
        if (!number)
            return value.toString();
        // If the number cannot be brought to the column's scale it is shown at its own scale
        // rather than not at all.
        return formatDecimal(number->withScale(field.scale).value_or(*number), QString());  // "1234,50"
    }
    default:
        return value.toString();
    }
}

// Converts a typed text to the type the field keeps. *value is written on success only, so after
// false the caller's old value is intact; *why is filled if why is not null.
bool FieldValueFromText(const FieldDef& field, const QString& text, QVariant* value, QString* why)
{
    auto refuse = [&](const QString& reason) {
        // Some messages, like those of DateRefusal, already begin with the field's name; the test
        // keeps the name from being put in front twice.
        if (why)
            *why = reason.startsWith(QStringLiteral("Pole „")) ? reason
                                                               : QStringLiteral("Pole „%1”: ").arg(field.shownName()) + reason;
        return false;
    };
    const QString trimmed = text.trimmed();
    // A blank text empties a number, a date or an hour. String and memo fields go on to the last
    // branch, which keeps the text as typed, spaces at its ends included.
    if (trimmed.isEmpty() && field.type != FieldType::String && field.type != FieldType::Memo) {
        *value = QVariant();
        return true;
    }
    const QString notANumber =
        QStringLiteral("„%1” nie jest liczbą. Wpisz liczbę, np. 1 234,50 lub 1234.5.").arg(trimmed);
    if (isInteger(field.type) || field.type == FieldType::Float || field.type == FieldType::Decimal) {
        QString digits;
        int decimals = 0;
        if (!plainNumber(trimmed, &digits, &decimals))
            return refuse(notANumber);
        const int allowed = FieldDecimals(field);
        // Counts only the decimals that matter, so an integer field takes "12,00" but refuses
        // "12,5", and two decimals allow "1,500".
        if (allowed >= 0 && decimals > allowed)
            return refuse(QStringLiteral("Liczba „%1” ma za dużo miejsc po przecinku. ").arg(trimmed) +
                          decimalsText(allowed));
        const QString outOfRange = QStringLiteral("Liczba „%1” jest poza zakresem tego pola.").arg(trimmed);
        if (isInteger(field.type)) {
            bool ok = false;
            // The decimal check above leaves only zeros after the point, so cutting them off loses
            // nothing: "12.00" becomes "12".
            const QString whole = digits.left(digits.indexOf(u'.') < 0 ? digits.size() : digits.indexOf(u'.'));
            const qlonglong number = whole == QStringLiteral("-") ? 0 : whole.toLongLong(&ok);
            const qlonglong low = field.type == FieldType::SmallInt ? -32768 : field.type == FieldType::Integer ? INT_MIN : LLONG_MIN;
            const qlonglong high = field.type == FieldType::SmallInt ? 32767 : field.type == FieldType::Integer ? INT_MAX : LLONG_MAX;
            // toLongLong fails on a number beyond 64 bits, which the comparison with low and high
            // could not detect any more.
            if (!ok && whole != QStringLiteral("-"))
                return refuse(outOfRange);
            // These limits also make the narrowing to int further down lossless for the two
            // smaller types.
            if (number < low || number > high)
                return refuse(outOfRange);
            // The field's own range is narrower than that of its type and has a message of its
            // own, so it is tested after it.
            if (field.hasRange() && (number < field.minimum || number > field.maximum))
                return refuse(OutOfFieldRangeMessage(field, trimmed));
            *value = field.type == FieldType::BigInt ? QVariant(number) : QVariant(static_cast<int>(number));
            return true;
        }
        if (field.type == FieldType::Decimal) {
            // Exactly as typed: the digits become the Decimal the database keeps.
            std::optional<Decimal> number = Decimal::fromPlainText(digits);
            // Brings the number to the scale of the column, so "1,5" in a field with scale 2 is
            // kept as 1.50. No digit that matters is lost, since too many decimals were refused
            // above.
            if (number)
                number = number->withScale(field.scale);
            // The column's digits are shared between both sides of the comma: with 18 digits and a
            // scale of 2, sixteen are left for the whole part.
            if (!number || number->wholeDigits() > Decimal::kMaxDigits - field.scale)
                return refuse(outOfRange + decimalRangeText(field.scale));
            *value = QVariant::fromValue(number->isZero() ? Decimal(0, field.scale) : *number);
            return true;
        }
        bool ok = false;
        double number = digits.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return refuse(outOfRange);
        // Negative zero compares equal to 0.0, so this assignment replaces it with the positive
        // one.
        if (number == 0.0)
            number = 0.0;  // no "-0"
        *value = number;
        return true;
    }
    switch (field.type) {
    case FieldType::Date: {
        QDate date;
        const TypedDateKind kind = TypedDate(trimmed, &date);
        if (kind != TypedDateKind::Date)
            return refuse(DateRefusal(field.shownName(), trimmed, kind));
        *value = date;
        return true;
    }
    case FieldType::DateTime: {
        // A day, or a day and an hour after a space.
        const qsizetype space = trimmed.indexOf(u' ');
        // Cut at the first space: "15.03.1990 9:30" gives "15.03.1990" and "9:30". Further spaces
        // between them are trimmed off the hour.
        const QString dayText = space < 0 ? trimmed : trimmed.left(space);
        const QString hourText = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
        QDate date;
        const TypedDateKind dayKind = TypedDate(dayText, &date);
        if (dayKind != TypedDateKind::Date)
            return refuse(DateRefusal(field.shownName(), dayText, dayKind));
        QTime time(0, 0);
        if (!hourText.isEmpty()) {
            const TypedDateKind hourKind = TypedTime(hourText, &time);
            // TypedTime reports in the same enumeration as TypedDate, so Date here means that the
            // hour was understood.
            if (hourKind != TypedDateKind::Date)
                return refuse(TimeRefusal(field.shownName(), hourText, hourKind));
        }
        *value = QDateTime(date, time);
        return true;
    }
    case FieldType::Time: {
        // A pure time field takes seconds but insists on colons. The whole text must match a
        // format, so "9:30:15" fails the first two and is read by the third. The hour of a
        // date-and-time field goes through TypedTime, whose forms differ.
        for (const char* format : {"H:mm", "HH:mm", "H:mm:ss", "HH:mm:ss"}) {
            const QTime time = QTime::fromString(trimmed, QString::fromLatin1(format));
            if (time.isValid()) {
                *value = time;
                return true;
            }
        }
        return refuse(QStringLiteral("„%1” nie jest godziną. Wpisz godzinę jako gg:mm.").arg(trimmed));
    }
    default:
        // A paste longer than the field stays in the edit for the user to shorten; the
        // message names the field itself.
        if (field.isText() && field.size > 0 && text.size() > field.size) {
            if (why)
                *why = db::ValueRefused::text(db::ValueRefused::Reason::TooLong, QString::number(text.size()),
                                              QString::number(field.size), field.shownName());
            return false;
        }
        *value = text;
        return true;
    }
}

// ---- dates and hours as typed ------------------------------------------------------------

namespace {

// Splits a typed text at its separators into numbers; false when anything else is in it.
bool numbersOf(const QString& text, const QString& separators, QStringList* parts)
{
    // The list must come in empty, as the parts are appended; after false it may hold some of
    // them. "15.03.1990" gives "15", "03" and "1990".
    QString current;
    QChar separator;
    for (const QChar c : text) {
        // QChar::isDigit is also true for the digits of other scripts, so the code is limited to
        // ASCII.
        if (c.isDigit() && c.unicode() < 128) {
            current += c;
        } else if (separators.contains(c) && (separator.isNull() || c == separator)) {
            separator = c;  // one kind of separator in a date: 15.03-1990 is not one
            parts->append(current);
            current.clear();
        } else {
            return false;
        }
    }
    parts->append(current);
    // Refuses doubled, leading and trailing separators, as in "15..1990", each of which leaves an
    // empty part.
    for (const QString& part : *parts)
        if (part.isEmpty())
            return false;
    return true;
}

}  // namespace

// The lengths of the parts decide their order, so no form is ambiguous: a year must have four
// digits, and "15.03.90" is not a date. *date is an invalid QDate for each result but Date.
TypedDateKind TypedDate(const QString& typed, QDate* date)
{
    const QString text = typed.trimmed();
    *date = QDate();
    if (text.isEmpty())
        return TypedDateKind::Empty;
    QStringList parts;
    if (!numbersOf(text, QStringLiteral(".-/"), &parts))
        return TypedDateKind::NotADate;
    int day = 0, month = 0, year = 0;
    // Eight digits without separators are day, month, year: "15031990" is cut into 15, 03 and
    // 1990.
    if (parts.size() == 1 && text.size() == 8) {
        day = text.left(2).toInt();
        month = text.mid(2, 2).toInt();
        year = text.mid(4).toInt();
    } else if (parts.size() == 3 && parts[0].size() == 4 && parts[1].size() <= 2 && parts[2].size() <= 2) {
        year = parts[0].toInt();
        month = parts[1].toInt();
        day = parts[2].toInt();
    } else if (parts.size() == 3 && parts[0].size() <= 2 && parts[1].size() <= 2 && parts[2].size() == 4) {
        day = parts[0].toInt();
        month = parts[1].toInt();
        year = parts[2].toInt();
    } else {
        return TypedDateKind::NotADate;
    }
    // Shape and calendar are judged apart: "31.02.1990" has the right form and is Impossible, not
    // NotADate, which gets the user a different message. The year 0000 ends here too.
    if (year < 1 || !QDate::isValid(year, month, day))
        return TypedDateKind::Impossible;
    *date = QDate(year, month, day);
    return TypedDateKind::Date;
}

// Works as TypedDate does, for hours and minutes without seconds. "0930", "9:30" and "9.30" give
// 9:30 and "9" gives 9:00.
TypedDateKind TypedTime(const QString& typed, QTime* time)
{
    const QString text = typed.trimmed();
    *time = QTime();
    if (text.isEmpty())
        return TypedDateKind::Empty;
    QStringList parts;
    if (!numbersOf(text, QStringLiteral(":."), &parts))
        return TypedDateKind::NotADate;
    int hour = 0, minute = 0;
    if (parts.size() == 1 && text.size() == 4) {
        hour = text.left(2).toInt();
        minute = text.mid(2).toInt();
    } else if (parts.size() == 1 && text.size() <= 2) {
        // One or two digits are a full hour; three, as in "930", match no form.
        hour = text.toInt();
    } else if (parts.size() == 2 && parts[0].size() <= 2 && parts[1].size() == 2) {
        // The minutes need both digits, so "9:3" is refused rather than guessed to be 9:03 or
        // 9:30.
        hour = parts[0].toInt();
        minute = parts[1].toInt();
    } else {
        return TypedDateKind::NotADate;
    }
    // "24:00" and "9:75" have the right form but name no hour of the day.
    if (!QTime::isValid(hour, minute, 0))
        return TypedDateKind::Impossible;
    *time = QTime(hour, minute);
    return TypedDateKind::Date;
}

// Every kind but Impossible gets the "not a date" wording. The arg call applies to the right-hand
// literal alone, before the joining, so a field name with a "%1" in it is left as it is.
QString DateRefusal(const QString& fieldName, const QString& typed, TypedDateKind kind)
{
    const QString field = QStringLiteral("Pole „%1”: ").arg(fieldName);
    if (kind == TypedDateKind::Impossible)
        return field + QStringLiteral("nie ma takiego dnia jak „%1”. Wpisz istniejącą datę, np. 15.03.1990.").arg(typed);
    return field + QStringLiteral("„%1” nie jest datą. Wpisz datę jako 15.03.1990, 15.3.1990, 1990-03-15 "
                                  "lub 15031990.")
                       .arg(typed);
}

QString TimeRefusal(const QString& fieldName, const QString& typed, TypedDateKind kind)
{
    const QString field = QStringLiteral("Pole „%1”: ").arg(fieldName);
    if (kind == TypedDateKind::Impossible)
        return field + QStringLiteral("nie ma takiej godziny jak „%1”. Wpisz godzinę od 0:00 do 23:59.").arg(typed);
    return field + QStringLiteral("„%1” nie jest godziną. Wpisz godzinę jako 9:30 lub 09:30.").arg(typed);
}

// ---- the label of a control -----------------------------------------------------------

namespace {

QString cleanLabel(QString text)
{
    // Takes out each "&" not followed by another one, which drops the shortcut mark and halves a
    // doubled one: "&Data:" ends up as "Data" and "A && B" as "A & B".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text = text.trimmed();
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

// The layout (at any depth under top) that holds widget as an item.
QLayout* layoutHolding(QLayout* top, const QWidget* widget)
{
    // Searches nested layouts but not the inside of widgets. The widget must not be null: spacers
    // and inner layouts have a null widget too and would match.
    if (!top)
        return nullptr;
    for (int i = 0; i < top->count(); ++i) {
        QLayoutItem* item = top->itemAt(i);
        if (item->widget() == widget)
            return top;
        if (QLayout* inner = item->layout())
            if (QLayout* found = layoutHolding(inner, widget))
                return found;
    }
    return nullptr;
}

QString labelInLayout(const QWidget* widget, bool pastOtherFields)
{
    const QWidget* parent = widget->parentWidget();
    QLayout* layout = parent ? layoutHolding(parent->layout(), widget) : nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        // A row whose label is not a QLabel gives an empty text, as does a field the form has no
        // label for.
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(widget))))
            return cleanLabel(label->text());
        return {};
    }
    auto* grid = qobject_cast<QGridLayout*>(layout);
    if (!grid)
        return {};
    const int index = grid->indexOf(widget);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // Walks left along the widget's first row. With a label in column 0 and fields in columns 1
    // and 2, the second field gets that label only with pastOtherFields; without it the first
    // field stops the search. Empty cells are passed over either way.
    for (int c = column - 1; c >= 0; --c) {
        QLayoutItem* item = grid->itemAtPosition(row, c);
        QWidget* left = item ? item->widget() : nullptr;
        if (auto* label = qobject_cast<QLabel*>(left)) {
            const QString text = cleanLabel(label->text());
            if (!text.isEmpty())
                return text;
        }
        if (left && !pastOtherFields)
            return {};
    }
    return {};
}

}  // namespace

QString ControlLabel(const QWidget* control, bool pastOtherFields)
{
    // The control itself, or the composite it is part of (the day of a day-and-hour pair).
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        // A label tied to the control as its buddy is the plainest statement of what belongs
        // together, so it goes before any guess from the layout.
        for (const QLabel* label : w->window()->findChildren<QLabel*>())
            if (label->buddy() == w)
                return cleanLabel(label->text());
        const QString fromLayout = labelInLayout(w, pastOtherFields);
        // Nothing found at this level; the loop may go on to the parent, which is taken for a
        // composite control when it has a focus proxy, that is, when it hands its focus to a part
        // of itself.
        if (!fromLayout.isEmpty())
            return fromLayout;
        // Stop at a container of several fields (a panel); go on from a composite control.
        if (!w->parentWidget() || !w->parentWidget()->focusProxy())
            break;
    }
    return {};
}

QSize LineEditSizeFor(const QLineEdit& edit, const QString& longest)
{
    // QLineEdit's own hint is room for seventeen x's: the same room for the text instead.
    const QSize standard = edit.QLineEdit::sizeHint();
    // The difference between the standard hint and seventeen x's is the frame and margins of the
    // current style. With an x of 7 pixels, a hint of 133 and a text of 60 the width is 133 - 119
    // + 60 + 1 = 75.
    const QFontMetrics metrics(edit.font());
    const int cursor = 1;
    return {standard.width() - 17 * metrics.horizontalAdvance(QLatin1Char('x')) + metrics.horizontalAdvance(longest) + cursor,
            standard.height()};
}

// ---- ending an edit ---------------------------------------------------------------------

namespace {

// Turns editor events into calls of commit. The editor is its parent and deletes it; the link is
// held by a QPointer because it may be gone before the editor is.
class EditEndWatcher : public QObject {
public:
    EditEndWatcher(QWidget* editor, FieldLink& link, bool enterEnds)
        : QObject(editor), m_link(&link), m_enterEnds(enterEnds)
    {
        editor->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_link)
            return false;
        switch (event->type()) {
        case QEvent::FocusOut: {
            // Only a move within the window ends the edit: not a message box, a pop-up
            // list or another application taking the focus for a while.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A refused text has brought the focus back, selected: the leaving is over
            // (the editor's own handling would drop the selection).
            auto* editor = static_cast<QWidget*>(watched);
            // The order of the tests matters: commit runs only for a real move of the focus, and
            // the event is swallowed only if the text was refused and the focus is already back.
            // In all other cases the editor must see the FocusOut, or it would go on drawing
            // itself as focused.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_link->commit() &&
                editor->window()->focusWidget() == editor)
                return true;
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The key itself is passed on, so whatever else Enter does in the window still
            // happens, with the text already in the record if it was accepted. The focus-out that
            // may follow then finds nothing held.
            if (m_enterEnds && (key == Qt::Key_Return || key == Qt::Key_Enter))
                m_link->commit();
            break;
        }
        case QEvent::ShortcutOverride:
            // Ctrl+Z saves the record (the window's command) rather than undoing the typing;
            // the save writes what is typed first.
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
                // An accepted override would hand the key to the editor as ordinary typing. Left
                // ignored, and kept from the editor by returning true, it goes to the window's
                // shortcut.
                event->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        Q_UNUSED(watched);
        return false;
    }

private:
    QPointer<FieldLink> m_link;
    bool m_enterEnds;
};

}  // namespace

// Nothing is returned to be deleted: the watcher belongs to the editor from its creation.
void WatchEditEnd(QWidget* editor, FieldLink& link, bool enterEnds)
{
    new EditEndWatcher(editor, link, enterEnds);
}

QString UnencodableMessage(const QString& character)
{
    // A character outside the basic plane arrives as two QChars and is joined into one code: D83D
    // and DE00 make 1F600. The code is padded to at least four digits, so U+44F is written as
    // 044F.
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                                : character.isEmpty() ? 0 : character[0].unicode();
    return QStringLiteral("Znaku „%1” (U+%2) nie można zapisać w bazie danych: mieszczą się w niej tylko "
                          "litery polskie i zachodnioeuropejskie oraz zwykłe znaki pisarskie (strona kodowa "
                          "Windows-1250). Znak nie został wpisany.")
        .arg(character, QStringLiteral("%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper());
}

void ReportUnencodable(const QString& character)
{
    // The message waits for the event loop, because a box opened inside validate would run while
    // the editor is still handling the key or paste. The character is captured by value, as the
    // caller's string is gone by then.
    QTimer::singleShot(0, qApp, [character] { ShowError(UnencodableMessage(character)); });
}

QValidator::State Win1250Validator::validate(QString& input, int&) const
{
    const QString bad = db::Win1250::firstUnencodableCharacter(input);
    if (bad.isEmpty())
        return Acceptable;
    ReportUnencodable(bad);
    // Invalid makes the line edit reject the whole insertion, so a paste with one such character
    // adds nothing. Intermediate is not used: more typing could not make the character encodable.
    return Invalid;
}

// Empties the field at once through write, without waiting for the edit to end; a text still held
// is dropped. True tells the caller that the key is used up, also in a read-only control, where
// the value stays.
bool FieldLink::emptyOnCtrlE(QKeyEvent* event, bool readOnly)
{
    if (event->key() != Qt::Key_E || !(event->modifiers() & Qt::ControlModifier))
        return false;
    if (!readOnly)
        write(QVariant());
    refresh();
    event->accept();
    return true;
}

}  // namespace olvex
