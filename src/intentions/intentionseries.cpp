/*
 * Reads Mass hours and bookings from the database, has a series planned against them, and writes
 * the planned series back as one row of serie_intencji with its numbered rows in intencje.
 * PlanRequest() gathers the data and returns a plan without saving anything; the caller then hands
 * that plan to SaveSeries() or MoveSeries(), which both refuse an empty plan or one with a
 * conflict. The number each planned Mass carries is stored in int_ser_nr and is how a later move
 * finds its row again. The writing functions put their statements into one transaction, so the
 * series row and its intentions change together.
 */
#include "intentions/intentionseries.h"

#include <QDateTime>
#include <QSet>
#include <stdexcept>

#include "core/calendar/holydays.h"
#include "core/db/connection.h"
#include "core/records/records.h"
#include "intentions/stipends.h"

namespace olvex {

namespace {

QString k(const char* name)
{
    return QString::fromLatin1(name);
}

// An empty plan has no conflict and gives false, which is why the callers test for emptiness
// separately.
bool anyConflict(const std::vector<TPlannedMass>& plan)
{
    for (const TPlannedMass& p : plan)
        if (!p.ok())
            return true;
    return false;
}

}  // namespace

QVariant ParishChurch()
{
    // DefaultEntryId() giving 0 means there is no such church; it becomes a null value, so that 0
    // is not taken for a church key.
    const int id = DefaultEntryId(k("kp_id"), k("kp_lp"), k("kp_f_aktualny"), k("koscioly_parafii"));
    return id ? QVariant(id) : QVariant();
}

std::vector<TMassHour> LoadMassHours()
{
    // Looked up once, before the loop, and put in for each row without a church. If the parish has
    // none, those rows keep a null church.
    const QVariant parish = ParishChurch();
    std::vector<TMassHour> hours;
    for (const QVariantList& r : cnMain().selectRows(
             QStringLiteral("SELECT gm_kp_id, gm_dzien, gm_godzina, gm_od, gm_do FROM godziny_mszy "
                            "ORDER BY gm_godzina, gm_kp_id NULLS FIRST, gm_id")))
        hours.push_back({r[0].isNull() ? parish : r[0], r[1].toInt(), r[2].toTime(), r[3].toDate(), r[4].toDate()});
    return hours;
}

std::vector<TBooking> LoadBookings(const QDate& first, const QDate& last)
{
    // The same substitution as in LoadMassHours(), so an hour and an intention that both lack a
    // church end up with the same one and can be matched.
    const QVariant parish = ParishChurch();
    std::vector<TBooking> bookings;
    // The names data0 and data1 do not occur in this text: they are bound for the inner SELECT
    // that StipendRowsSql() puts in place of %1. The join back to intencje is there to fetch the
    // text.
    const auto rows = cnMain().selectRows(
        QStringLiteral("SELECT r.int_id, r.int_dt_odprawienia, r.int_kp_id, r.int_f_zbiorowa, r.int_f_pro_populo, "
                       "CAST(SUBSTRING(i.int_tresc FROM 1 FOR 200) AS VARCHAR(200)), r.int_rozliczenie "
                       "FROM (%1) r JOIN intencje i ON i.int_id = r.int_id "
                       "WHERE r.int_przek_komu IS NULL ORDER BY r.int_dt_odprawienia, r.int_id")
            .arg(StipendRowsSql()),
        {{k("data0"), first}, {k("data1"), last}});
    bookings.reserve(static_cast<size_t>(rows.size()));
    // The flags are compared with 1, so a null in the database reads as false.
    for (const QVariantList& r : rows)
        bookings.push_back({r[0].toInt(), r[1].toDateTime(), r[2].isNull() ? parish : r[2], r[3].toInt() == 1, r[4].toInt() == 1, r[5].toString(),
                            r[6].toInt()});
    return bookings;
}

std::vector<QDate> DaysWithoutProPopulo(const QDate& first, const QDate& last)
{
    QSet<QDate> kept;
    // The time is cast away before comparing. Against the bare timestamp the upper bound would
    // mean midnight, and a Mass at 18:00 on the last day would be left out.
    for (const QVariantList& r : cnMain().selectRows(
             QStringLiteral("SELECT DISTINCT CAST(int_dt_odprawienia AS DATE) FROM intencje "
                            "WHERE CAST(int_dt_odprawienia AS DATE) BETWEEN :d0 AND :d1 "
                            "AND int_f_pro_populo = 1 AND int_przek_komu IS NULL"),
             {{k("d0"), first}, {k("d1"), last}}))
        kept.insert(r[0].toDate());
    std::vector<QDate> missing;
    // Walks the days of obligation rather than the rows found, so the result keeps the order
    // DaysOfObligation() gives and a marked Mass on an ordinary weekday has no effect.
    for (const QDate& day : DaysOfObligation(first, last))
        if (!kept.contains(day))
            missing.push_back(day);
    return missing;
}

std::vector<TPlannedMass> PlanRequest(const TSeriesRequest& request, const QVariant& ignoreSeries)
{
    const std::vector<QDate> days = SeriesDays(request.kind, request.from, request.count, request.weekday);
    // Without this return, front() and back() below would be called on an empty vector, which is
    // undefined.
    if (days.empty())
        return {};
    // Stays empty for a new series. For a move it holds the keys of the series itself, whose
    // present bookings would otherwise count as conflicts with its own new days.
    std::vector<int> ignore;
    if (!ignoreSeries.isNull())
        ignore = SeriesIntentions(ignoreSeries.toInt());
    // A request without a church is planned as the parish church's, though SaveSeries() stores the
    // null as it is. The bookings are loaded from the first to the last planned day, which relies
    // on SeriesDays() returning them in ascending order.
    return PlanSeries(days, request.hour, request.church.isNull() ? ParishChurch() : request.church,
                      request.collective, LoadMassHours(),
                      LoadBookings(days.front(), days.back()), ignore);
}

int SaveSeries(const TSeriesRequest& request, const std::vector<TPlannedMass>& plan, const QVariantMap& values)
{
    // Checked before any key is taken or row written. The caller gets an exception here, whereas
    // MoveSeries() answers the same case with false.
    if (plan.empty() || anyConflict(plan))
        throw std::invalid_argument("a series with a conflict is not saved");
    const int series = NewId(k("g_serie_intencji"));
    const QDate entered = values.value(k("INT_DT"), QDate::currentDate()).toDate();
    const int year = entered.year();
    cnMain().inOneTransaction([&] {
        // ser_ile takes the size of the plan, not request.count, so it agrees with the rows
        // written below. The weekday is stored for a weekly series and left null for other kinds.
        cnMain().execute(QStringLiteral("INSERT INTO serie_intencji (ser_id, ser_rodzaj, ser_od, ser_ile, ser_godzina, "
                                        "ser_dzien_tyg, ser_kp_id) VALUES (:id, :kind, :od, :ile, :godz, :dzien, :kp)"),
                         {{k("id"), series},
                          {k("kind"), static_cast<int>(request.kind)},
                          {k("od"), request.from},
                          {k("ile"), static_cast<int>(plan.size())},
                          {k("godz"), request.hour},
                          {k("dzien"), request.kind == TSeriesKind::Weekly ? QVariant(request.weekday) : QVariant()},
                          {k("kp"), request.church}});
        // Numbers after the year's last, taken inside the transaction: a second workstation
        // taking one of them gets the duplicate-key message and nothing of the series is kept.
        int number = NextNumberInYear(k("int_lp"), k("int_rok"), year, k("intencje"));
        // The numbers run on without a further query: if the first is 42, a series of 30 takes 42
        // to 71.
        for (const TPlannedMass& p : plan) {
            // A key absent from values yields an invalid QVariant, so that column is bound as
            // null.
            QVariantMap row{{k("id"), NewId(k("g_intencje"))},
                            {k("rok"), year},
                            {k("lp"), number++},
                            {k("dt"), entered},
                            {k("mass"), p.mass},
                            {k("tresc"), values.value(k("INT_TRESC"))},
                            {k("o"), values.value(k("INT_ZAM_O_ID"))},
                            {k("ofiara"), values.value(k("INT_OFIARA"))},
                            {k("plan"), values.value(k("INT_ODPR_PLAN_KAP_ID"))},
                            {k("notatka"), values.value(k("INT_NOTATKA"))},
                            {k("kp"), request.church},
                            {k("zbiorowa"), request.collective ? 1 : 0},
                            {k("ser"), series},
                            {k("nr"), p.number}};
            cnMain().execute(
                QStringLiteral("INSERT INTO intencje (int_id, int_rok, int_lp, int_dt, int_dt_odprawienia, int_tresc, "
                               "int_zam_o_id, int_ofiara, int_odpr_plan_kap_id, int_notatka, int_kp_id, int_f_zbiorowa, "
                               "int_ser_id, int_ser_nr) VALUES (:id, :rok, :lp, :dt, :mass, :tresc, :o, :ofiara, :plan, "
                               ":notatka, :kp, :zbiorowa, :ser, :nr)"),
                row);
        }
    });
    return series;
}

// An unknown key gives back the default request, recognisable by its invalid first day. A null
// weekday, as stored for kinds other than weekly, comes back as 0.
TSeriesRequest StoredSeries(int series)
{
    TSeriesRequest r;
    // The series row has no column for the collective flag, so it is derived from the intentions:
    // one collective intention is enough for true, and a series with no intentions left gives
    // null, hence false.
    const auto rows = cnMain().selectRows(
        QStringLiteral("SELECT s.ser_rodzaj, s.ser_od, s.ser_ile, s.ser_godzina, s.ser_dzien_tyg, s.ser_kp_id, "
                       "(SELECT MAX(int_f_zbiorowa) FROM intencje WHERE int_ser_id = s.ser_id) "
                       "FROM serie_intencji s WHERE s.ser_id = :id"),
        {{k("id"), series}});
    if (rows.isEmpty())
        return r;
    const QVariantList& row = rows.first();
    r.kind = static_cast<TSeriesKind>(row[0].toInt());
    r.from = row[1].toDate();
    r.count = row[2].toInt();
    r.hour = row[3].toTime();
    r.weekday = row[4].toInt();
    r.church = row[5];
    r.collective = row[6].toInt() == 1;
    return r;
}

std::vector<int> SeriesIntentions(int series)
{
    std::vector<int> ids;
    for (const QVariantList& r : cnMain().selectRows(
             QStringLiteral("SELECT int_id FROM intencje WHERE int_ser_id = :id ORDER BY int_ser_nr, int_id"),
             {{k("id"), series}}))
        ids.push_back(r[0].toInt());
    return ids;
}

// Rows are matched by their number in the series, so the plan must number the Masses as the saved
// one did. A planned number whose intention has since been deleted updates nothing and is not an
// error.
bool MoveSeries(int series, const std::vector<TPlannedMass>& plan, const QDate& from, const QTime& hour)
{
    if (plan.empty() || anyConflict(plan))
        return false;
    cnMain().inOneTransaction([&] {
        for (const TPlannedMass& p : plan)
            cnMain().execute(QStringLiteral("UPDATE intencje SET int_dt_odprawienia = :mass "
                                            "WHERE int_ser_id = :ser AND int_ser_nr = :nr"),
                             {{k("mass"), p.mass}, {k("ser"), series}, {k("nr"), p.number}});
        // Keeps the stored request in step with the moved rows, so that StoredSeries() returns the
        // new first day and hour. Kind, count, weekday and church stay as saved.
        cnMain().execute(QStringLiteral("UPDATE serie_intencji SET ser_od = :od, ser_godzina = :godz WHERE ser_id = :id"),
                         {{k("od"), from}, {k("godz"), hour}, {k("id"), series}});
    });
    return true;
}

void CancelSeries(int series)
{
    cnMain().inOneTransaction([&] {
        // The intentions go first because they refer to the series through int_ser_id; the other
        // order would leave them pointing at a row already gone.
        cnMain().execute(QStringLiteral("DELETE FROM intencje WHERE int_ser_id = :id"), {{k("id"), series}});
        cnMain().execute(QStringLiteral("DELETE FROM serie_intencji WHERE ser_id = :id"), {{k("id"), series}});
    });
}

}  // namespace olvex
