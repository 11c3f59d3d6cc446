#pragma once
#include <QString>
#include <QVariant>

namespace olvex {

struct FieldDef;
class Decimal;

// Display formats as the data modules write them: ",0.00" (two decimals, thousands
// separated), "0.0", "yyyy-mm-dd", "HH:mm", "dddd" (name of the day).
// A value that rounds to zero is shown without a sign ("0,00", never "-0,00").
QString formatNumber(double value, const QString& format);
// The same for an exact number with fixed decimals (rounded half away from zero to the
// format's decimals; an empty format shows its own decimals, not grouped).
QString formatDecimal(const Decimal& value, const QString& format);
// A number held in a QVariant (a Decimal exactly, any other number as a double); empty for null.
QString formatNumberValue(const QVariant& value, const QString& format);
// A formatted number without the sign of a negative value that rounds to zero.
QString WithoutNegativeZero(const QString& text);
QString formatDateTime(const QDateTime& value, const QString& format);
// A field's value as a grid or a print shows it; empty for null.
QString formatFieldValue(const QVariant& value, const FieldDef& field);

// The short forms of the system's date and time (Polish regional settings).
QString shortDateText(const QDate& date);
// A day as the field shows it in its list, for the edits of the field: the day part of the
// field's display format ("yyyy-mm-dd" of "yyyy-mm-dd hh:nn"), else the short form.
QString fieldDateText(const QDate& date, const FieldDef& field);

}  // namespace olvex
