#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace olvex {

class Dataset;

// The states of a grave, as groby.grb_stan stores them.
enum TStanGrobu { sgWolny = 0, sgZarezerwowany = 1, sgZajety = 2, sgDoZamkniecia = 3, sgZamkniety = 4 };
constexpr int kStanyGrobow = 5;
// "wolny", "zarezerwowany", "zajęty", "do zamknięcia", "zamknięty"; empty for another value.
QString StanGrobuText(const QVariant& state);

// How a grave's fee stands on a day, for the list's filter and the plan's colours.
enum class TFeeStanding {
    NotDue,    // a free or closed grave: nobody pays for it
    Paid,      // paid beyond the end of the day's year
    Expiring,  // paid until a day of the day's year, not before the day
    Expired    // paid until a day before the day, or never paid
};
TFeeStanding FeeStanding(const QVariant& state, const QVariant& paidUntil, const QDate& day);

// What the graves list is narrowed to; an empty or negative part narrows nothing.
struct TGraveFilter {
    enum class Fee { Any, Expired, ExpiringThisYear };
    int cemeteryId = 0;  // miejsca_spocz_zm.mpz_id
    QString quarter;     // exactly (kwatera)
    int state = -1;      // TStanGrobu
    Fee fee = Fee::Any;
    QString holder;      // the beginning of either holder's surname, any case
    QString buried;      // the beginning of a buried person's surname, any case
    int graveId = 0;     // one grave only (the plan and the death register open it so)
    bool freePlace = false;  // only graves not closed with a place nobody takes
};

// The parish cemetery's data: the graves (with the cemetery, kind and holders joined for
// display, the day paid until and the count of those lying there), the fees and the burials
// of the current grave. The rules the database also enforces are checked here first, so that
// the user is told in words what is wrong: a fee period that overlaps another, a burial in a
// grave with no free place (asked), a grave with burials deleted, a grave closed (asked).
class TdmfGroby : public QObject {
    Q_OBJECT
public:
    explicit TdmfGroby(QObject* owner = nullptr);

    Dataset* qryGroby;
    Dataset* qryOplaty;     // of the grave OpenDetails was given
    Dataset* qryPochowani;  // likewise
    Dataset* qryUstawienia; // the cemetery's settings (one row)

    // The list's select without WHERE, and the WHERE of a filter (the values as parameters
    // of the query, set by ApplyFilter).
    static QString GravesSelect();
    static QString FilterWhere(const TGraveFilter& filter);
    // Reads the graves again through the filter.
    void ApplyFilter(const TGraveFilter& filter);
    const TGraveFilter& Filter() const { return m_filter; }

    // The fees and burials of a grave (0: none, the lists empty).
    void OpenDetails(int graveId);
    int DetailGraveId() const { return m_detailGrave; }

    // The day a fee or a plan is judged on; today unless a test fixes it.
    static QDate Today();
    static void SetToday(const QDate& day);

    // The cemetery's settings: the years a fee pays for and the amount proposed.
    static int FeeYears();
    static QVariant FeeAmount();
    // The first day a new fee of the grave pays for: the day after the last paid one, or the
    // day paid when nothing was paid before.
    static QDate NextFeeStart(int graveId, const QDate& datePaid);
    // The period's last day: years on from its first day, less one day.
    static QDate FeeEnd(const QDate& start, int years);
    // The last day paid for (null when never paid).
    static QVariant PaidUntil(int graveId);
    // Those lying in the grave now (not exhumed), leaving out one burial (the one edited).
    static int BuriedCount(int graveId, int exceptBurialId = 0);
    // A fee of the grave whose period shares a day with first..last (leaving out one fee):
    // "nr 3/2019 za okres 2019-05-01 – 2039-04-30"; empty when none.
    static QString OverlappingFee(int graveId, const QDate& first, const QDate& last, int exceptFeeId = 0);

    // The grave's place in words: "Cmentarz parafialny, kwatera A, rząd 2, nr 5".
    static QString GravePlaceText(const Dataset& grave);

private:
    TGraveFilter m_filter;
    int m_detailGrave = 0;
};

}  // namespace olvex
