#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

namespace olvex {

class Dataset;

// The two kinds of catechesis group: fixed rows of rodzaje_katechez.
constexpr int kKindConfirmation = 100;
constexpr int kKindFirstCommunion = 101;

// An identifier and a name handed to another window (a catechesis group to its prints).
struct TIdName {
    int Id = 0;
    QString Name;
};

// Rounds to a multiple of step by dividing, rounding to the nearest whole number with
// halves to even, and multiplying back: 62.5 tenths are 6.2, 187.5 tenths 18.8.
double RoundHalfEven(double value, double step);
// The attendance rate in percent, one decimal: attended ÷ held × 100. None for a group
// without a held lesson (a rate of nothing is not a number, and storing it would be NaN).
std::optional<double> AttendanceRate(int attended, int held);
// The mean grade shown beside the final grade: two decimals in the Polish form ("4,33").
QString MeanGradeText(double mean);

// The end a lesson gets from its start: 45 minutes of real time later (a lesson begun at
// 23:30 ends at 00:15 the next day; one begun at 01:30 on the night the clocks go forward
// ends at 03:15, never at an hour that does not exist).
QDateTime LessonEnd(const QDateTime& start);
// The start of a lesson begun now: the clock truncated to the minute, so that an end typed
// as the same hour and minute is not earlier than the start.
QDateTime LessonStartNow();

// The groups of one kind (the group picker's list): qryGk, all groups of the kind, newest
// founding first. The kind is bound each time the list opens.
class TdmfKtch : public QObject {
    Q_OBJECT
public:
    explicit TdmfKtch(QObject* owner = nullptr);
    int Kind = 0;
    Dataset* qryGk;
};

// One group and everything in it: the group (qryGk1, read only), its participants and
// lessons (details of the group), the attendance list of the current lesson (opened by the
// attendance window) and the grades of the current attendance row (its detail).
class TdmfGrKtch1 : public QObject {
    Q_OBJECT
public:
    explicit TdmfGrKtch1(QObject* owner = nullptr);

    Dataset* qryGk1;
    Dataset* qryUczest;
    Dataset* qryLekcje;
    Dataset* qryLstObec;
    Dataset* qryOceny;

    // Opens the group of the identifier with its participants and lessons (0: none).
    void OpenGroup(int groupId);
    int GroupId() const;

    // Opens the attendance list of the current lesson, then makes the rows it lacks.
    void OpenAttendance();
    // Makes the missing attendance rows of the current lesson, absent, one per participant
    // of the group, and reads the list again. A row another workstation has just made (the
    // unique key over lesson and participant refuses a second one) is skipped.
    void UzupelnijListeObecnosci();
    // The attendance rate of a participant row of the group (none: no lesson held).
    std::optional<double> LiczFrekwencje(int groupId, int participantId);
    // The rows UzupelnijListeObecnosci makes, without reading the list; their number.
    int MakeMissingAttendance();
    // The mean of every grade of a participant row, held lessons or not; 0 without grades.
    double LiczSredniaOcene(int groupId, int participantId);
};

}  // namespace olvex
