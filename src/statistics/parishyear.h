#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace olvex {

namespace db {
class Connection;
}

// The parish in numbers for one calendar year, each figure counted from the registers by
// the date of the sacrament (or of the event the figure names), beside the previous year's.

enum class TStatKind { Count, Money };

struct TStatFigure {
    QString key;      // stable name, for tests and the export ("chrzty_do_1_roku")
    QString section;  // "Chrzty", "Śluby", ...
    QString label;    // as the window and the print show it
    QString counts;   // which entries it counts (the window's help)
    TStatKind kind = TStatKind::Count;
    // Whole entries, or grosze for money.
    qint64 value = 0;
    qint64 previous = 0;
    // Entries of the year that lacked the data the figure needs (an empty birth date, sex,
    // religion): they are in no band, and the window shows how many there were.
    qint64 lacking = 0;
    qint64 previousLacking = 0;
    bool canLack = false;  // whether the figure depends on data that may be missing

    qint64 change() const { return value - previous; }
};

struct TParishYear {
    int year = 0;
    std::vector<TStatFigure> figures;

    // The figure of that key; throws std::out_of_range for an unknown key.
    const TStatFigure& figure(const QString& key) const;
};

// The figures of year and of year - 1.
TParishYear ComputeParishYear(db::Connection& connection, int year);

// Whether a person of the card index was alive at the end of the day, by the dates of
// birth and death (o_data_ur, o_zm_data) and the living flag (o_zyje): born by then (or
// the birth unknown) and not dead by then; a person marked dead without a date is not.
bool AliveAt(const QDate& day, const QVariant& born, const QVariant& died, const QVariant& living);

// The last complete year before today: the year a parish reports.
int DefaultStatisticsYear(const QDate& today);

// The Catholic rites among the religions of the dictionary, by name: a person of one of
// them is Catholic for the marriage figures and the Sunday count.
const QStringList& CatholicReligionNames();
// A SQL condition that the religion row w (wyznania) is Catholic.
QString CatholicReligionCondition(const QString& alias);

// A number, a money amount or a change as the window, the print and the export show it:
// "12", "1 234,50", "+3", "-1 200,00", "0".
QString FigureText(qint64 value, TStatKind kind, bool signedChange = false);

}  // namespace olvex
