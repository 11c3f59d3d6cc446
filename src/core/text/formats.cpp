/*
 * Turns numbers, dates and field values into the text that a grid or a print shows, in Polish form
 * whatever the system's language. formatFieldValue chooses by the value's type and then by the
 * field's, and hands over to formatDecimal, formatNumber or the date functions. Both number
 * functions read the same pattern, where the characters after the point give the decimals and a
 * comma asks for grouping. Date patterns pass through qtDateFormat first, because their letters
 * differ from Qt's.
 */
#include "formats.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include "core/dataset/dataset.h"
#include "core/text/decimal.h"

namespace olvex {

namespace {

const QLocale& polish()
{
    static const QLocale locale(QLocale::Polish, QLocale::Poland);
    return locale;
}

// "yyyy-mm-dd hh:nn" style (months "mm", minutes "nn" or "mm" after hours) into Qt's form.
QString qtDateFormat(const QString& format)
{
    // "yyyy-mm-dd hh:nn" becomes "yyyy-MM-dd HH:mm". An m after an hour means minutes once: in
    // "hh:mm dd.mm" the second one is the month again.
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c.toLower())
            ++run;
        const QChar lower = c.toLower();
        if (lower == u'm') {
            out += QString(run, afterHour ? u'm' : u'M');
            afterHour = false;
        } else if (lower == u'n') {
            out += QString(run, u'm');
        } else if (lower == u'h') {
            out += QString(run, u'H');
            afterHour = true;
        } else if (lower == u'd' || lower == u'y' || lower == u's' || lower == u'z') {
            out += QString(run, lower);
        } else if (c == u'\'' || c == u'"') {
            // A quoted part is copied whole and the position jumps behind the closing quote, so
            // its letters are not taken for date parts. Double quotes become the single ones that
            // Qt reads.
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? format.size() : end + 1;
            out += u'\'' + format.mid(i + 1, stop - i - 2) + u'\'';
            i = stop;
            continue;
        } else {
            out += QString(run, c);
        }
        i += run;
    }
    return out;
}

}  // namespace

QString WithoutNegativeZero(const QString& text)
{
    if (!text.startsWith(u'-'))
        return text;
    // One digit from 1 to 9 keeps the sign: "-0,05" stays, "-0,00" becomes "0,00".
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] >= u'1' && text[i] <= u'9')
            return text;
    return text.mid(1);
}

QString formatNumber(double value, const QString& format)
{
    if (format.isEmpty())
        return WithoutNegativeZero(polish().toString(value, 'g', 15));
    const qsizetype dot = format.indexOf(u'.');
    const int decimals = dot < 0 ? 0 : static_cast<int>(format.size() - dot - 1);
    QLocale plain = polish();
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = WithoutNegativeZero(plain.toString(value, 'f', decimals));
    if (!format.contains(u','))
        return text;
    // Thousands are separated from four digits on (the Polish settings would start at five).
    const qsizetype digitsEnd = decimals > 0 ? text.indexOf(plain.decimalPoint()) : text.size();
    const qsizetype digitsBegin = text.startsWith(plain.negativeSign()) ? plain.negativeSign().size() : 0;
    // Works from the right, so that an insertion does not move the places still to come: 1234567
    // gets separators at 4 and then at 1. The bound keeps one from landing right behind the sign,
    // as in "-123456".
    for (qsizetype at = digitsEnd - 3; at > digitsBegin; at -= 3)
        text.insert(at, polish().groupSeparator());
    return text;
}

QString formatDecimal(const Decimal& value, const QString& format)
{
    const qsizetype dot = format.indexOf(u'.');
    // An empty format keeps the value's own decimals; ",0.00" gives two, so 1234.505 is rounded to
    // 1234.51 and shown with a separator after the 1.
    const int decimals = format.isEmpty() ? value.scale() : dot < 0 ? 0 : static_cast<int>(format.size() - dot - 1);
    QString text = value.roundedTo(decimals).toPlainText();
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        text[point] = polish().decimalPoint().at(0);
    text = WithoutNegativeZero(text);
    if (!format.contains(u','))
        return text;
    const qsizetype digitsEnd = point >= 0 ? text.indexOf(polish().decimalPoint()) : text.size();
    const qsizetype digitsBegin = text.startsWith(u'-') ? 1 : 0;
    for (qsizetype at = digitsEnd - 3; at > digitsBegin; at -= 3)
        text.insert(at, polish().groupSeparator());
    return text;
}

QString formatNumberValue(const QVariant& value, const QString& format)
{
    if (value.isNull() || !value.isValid())
        return {};
    // A double is kept away from Decimal::fromVariant: under an empty format its shortest form
    // would show 0.30000000000000004 in full, where formatNumber stops at 15 significant digits
    // and shows "0,3".
    if (const std::optional<Decimal> number =
            value.typeId() == QMetaType::Double ? std::nullopt : Decimal::fromVariant(value))
        return formatDecimal(*number, format);
    return formatNumber(value.toDouble(), format);
}

QString formatDateTime(const QDateTime& value, const QString& format)
{
    return polish().toString(value, qtDateFormat(format));
}

QString shortDateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString fieldDateText(const QDate& date, const FieldDef& field)
{
    const QString dayPart = field.displayFormat.section(u' ', 0, 0);
    // A pattern without both a year and a day, such as "dddd", does not tell which date it is, so
    // the short form is used.
    if (dayPart.contains(u'y', Qt::CaseInsensitive) && dayPart.contains(u'd', Qt::CaseInsensitive))
        return formatDateTime(QDateTime(date, QTime(0, 0)), dayPart);
    return shortDateText(date);
}

QString formatFieldValue(const QVariant& value, const FieldDef& field)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Tested before the field's type, so that an exact value does not pass through a double.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return formatDecimal(value.value<Decimal>(), field.displayFormat);
    switch (field.type) {
    case FieldType::Decimal:
        return formatNumberValue(value, field.displayFormat);
    case FieldType::Float:
        return formatNumber(value.toDouble(), field.displayFormat);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
        if (!field.displayFormat.isEmpty())
            return formatNumber(value.toDouble(), field.displayFormat);
        return QString::number(value.toLongLong());
    case FieldType::Date:
        if (!field.displayFormat.isEmpty())
            return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), field.displayFormat);
        return shortDateText(value.toDate());
    case FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (!field.displayFormat.isEmpty())
            return formatDateTime(dt, field.displayFormat);
        // A time of exactly midnight is left out, so the value reads as a plain date.
        return dt.time() == QTime(0, 0) ? shortDateText(dt.date())
                                        : shortDateText(dt.date()) + dt.toString(QStringLiteral(" HH:mm:ss"));
    }
    case FieldType::Time:
        return value.toTime().toString(field.displayFormat.isEmpty() ? QStringLiteral("HH:mm:ss")
                                                                     : qtDateFormat(field.displayFormat));
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("Tak") : QStringLiteral("Nie");
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

}  // namespace olvex
