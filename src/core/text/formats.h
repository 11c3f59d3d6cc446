#pragma once
#include <QString>
#include <QVariant>

namespace olvex {

struct FieldDef;

// Display formats as the data modules write them: ",0.00" (two decimals, thousands
// separated), "0.0", "yyyy-mm-dd", "HH:mm", "dddd" (name of the day).
QString formatNumber(double value, const QString& format);
QString formatDateTime(const QDateTime& value, const QString& format);
// A field's value as a grid or a print shows it; empty for null.
QString formatFieldValue(const QVariant& value, const FieldDef& field);

// The short forms of the system's date and time (Polish regional settings).
QString shortDateText(const QDate& date);

}  // namespace olvex
