/*
 * Builds the demo's religious education data in one pass over three school years, then adds the
 * premarital courses. Rooms, leaders and grades are read first, since later rows pick from them by
 * index modulo the list size. Keys are counted in local variables from the generators' present
 * values, and the generators are moved up only after the rows are written. Variety comes from
 * arithmetic on keys and positions rather than random numbers, so the same database contents and
 * date give the same rows. Rows that refer to others are held back until those others have been
 * flushed.
 */
#include "democatechesis.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "core/db/connection.h"
#include "sqlbatch.h"

namespace olvex::dbtools {

namespace {

// Taken in order by each group from the first one on; with 15 topics the sixteenth lesson starts
// the list again.
const char* const kTopics[] = {
    "Bóg nas kocha i stworzył świat", "Modlitwa Pańska", "Przykazania Boże", "Sakrament chrztu",
    "Rachunek sumienia", "Sakrament pokuty i pojednania", "Msza Święta - część słowa",
    "Msza Święta - liturgia eucharystyczna", "Dary Ducha Świętego", "Owoce Ducha Świętego",
    "Kościół - wspólnota wierzących", "Maryja - Matka Kościoła", "Wielki Post i Wielkanoc",
    "Świadectwo wiary w codzienności", "Próba przed uroczystością",
};
// Used only when the dictionary has no active room.
const char* const kRooms[] = {"Salka parafialna", "Sala nr 1 (dom parafialny)", "Kościół"};

// A step of 0 makes GEN_ID read the generator without advancing it. The name goes into the SQL
// text because an identifier cannot be a bound parameter.
int lastId(db::Connection& c, const char* generator)
{
    return c.selectValue(QStringLiteral("SELECT GEN_ID(%1, 0) FROM rdb$database").arg(QLatin1String(generator))).toInt();
}

QString stamp(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

void fillDemoCatechesis(db::Connection& c, int scale)
{
    // This return also skips the premarital courses at the end, even if their table is empty.
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM grupy_katechetyczne")).toInt() > 0)
        return;
    // Rooms: the dictionary's own, or a few of the parish's.
    QVariantList rooms;
    for (const QVariantList& row : c.selectRows(
             QStringLiteral("SELECT lktch_id FROM lokale_katechetyczne WHERE lktch_f_aktualny = 1 ORDER BY lktch_lp")))
        rooms << row[0];
    if (rooms.isEmpty()) {
        // Inactive rooms may still be in the table, so the new keys continue from the generator
        // instead of starting at 1.
        int room = lastId(c, "g_lokale_katechetyczne");
        for (const char* name : kRooms) {
            ++room;
            c.execute(QStringLiteral("INSERT INTO lokale_katechetyczne (lktch_id, lktch_nazwa, lktch_lp, "
                                     "lktch_f_aktualny) VALUES (:id, :name, :lp, 1)"),
                      {{QStringLiteral("id"), room}, {QStringLiteral("name"), QString::fromUtf8(name)},
                       {QStringLiteral("lp"), room * 10}});
            rooms << room;
        }
        // The keys above were counted by hand; without this the generator would give them out
        // again.
        c.execute(QStringLiteral("SET GENERATOR g_lokale_katechetyczne TO %1").arg(room));
    }
    QStringList leaders;
    for (const QVariantList& row : c.selectRows(
             QStringLiteral("SELECT kap_nazwa FROM kaplani_parafii WHERE kap_f_aktualny = 1 ORDER BY kap_lp")))
        leaders << row[0].toString();
    // The list must not stay empty: it is indexed modulo its size further down.
    if (leaders.isEmpty())
        leaders << QStringLiteral("ks. proboszcz");
    struct Grade {
        int id;
        double value;
    };
    // May stay empty; then no marks are given and the final grades stay null.
    std::vector<Grade> grades;
    for (const QVariantList& row : c.selectRows(QStringLiteral(
             "SELECT own_id, own_ocena_licz FROM oceny_wyn_nauczania WHERE own_f_aktualny = 1 ORDER BY own_lp")))
        grades.push_back({row[0].toInt(), row[1].toDouble()});

    const QDate today = QDate::currentDate();
    // A school year is named by the calendar year it starts in: March 2025 belongs to 2024,
    // October 2025 to 2025.
    const int thisSchoolYear = today.month() >= 9 ? today.year() : today.year() - 1;
    // A few groups of each kind a year, more in a bigger parish.
    const int maxGroups = std::clamp(scale / 10 + 1, 1, 4);
    // Each counter holds the last key used and is incremented before a new row takes it.
    int gk = lastId(c, "g_grupy_katechetyczne"), uogk = lastId(c, "g_uczestnictwa_osob_gk"),
        lek = lastId(c, "g_lekcje"), uol = lastId(c, "g_uczestnictwa_os_lek"), oul = lastId(c, "g_oceny_uczestn_lekcji");
    // The column names are split at spaces, and the values of each added row must follow the same
    // order.
    SqlBatch groups(c, QStringLiteral("grupy_katechetyczne"),
                    QStringLiteral("gk_id gk_rktch_id gk_nazwa gk_prowadzacy gk_dt_zal gk_dt_rozw gk_f_aktywna")
                        .split(QLatin1Char(' ')));
    SqlBatch participants(c, QStringLiteral("uczestnictwa_osob_gk"),
                          QStringLiteral("uogk_id uogk_gk_id uogk_o_id uogk_own_id uogk_frekwencja_proc")
                              .split(QLatin1Char(' ')));
    SqlBatch lessons(c, QStringLiteral("lekcje"),
                     QStringLiteral("lek_id lek_temat lek_gk_id lek_nauczyciel lek_lktch_id lek_dt_rozp lek_dt_zak "
                                    "lek_f_przeprowadzono")
                         .split(QLatin1Char(' ')));
    SqlBatch attendance(c, QStringLiteral("uczestnictwa_os_lek"),
                        QStringLiteral("uol_id uol_lek_id uol_uogk_id uol_f_obecny").split(QLatin1Char(' ')));
    SqlBatch marks(c, QStringLiteral("oceny_uczestn_lekcji"),
                   QStringLiteral("oul_id oul_uol_id oul_own_id oul_opis").split(QLatin1Char(' ')));

    // In the names used below, %1 and %2 are the two calendar years of the school year and %3 is
    // the group's letter, as in "Komunia 2024/2025 - grupa A".
    struct Kind {
        int id;
        int age;        // born that many years before the school year
        int weekday;    // of the lessons
        int hour;
        const char* name;  // "Klasa 3%1", "Bierzmowanie %1"
    };
    for (int year = thisSchoolYear - 2; year <= thisSchoolYear; ++year) {
        for (const Kind& kind : {Kind{101, 8, Qt::Tuesday, 16, "Komunia %1/%2 - grupa %3"},
                                 Kind{100, 15, Qt::Thursday, 18, "Bierzmowanie %1/%2 - grupa %3"}}) {
            // Children are chosen by calendar year of birth: for 2024 and age 8, anyone born in
            // 2016. The fixed order keeps the division into groups repeatable.
            const QList<QVariantList> children = c.selectRows(
                QStringLiteral("SELECT o_id FROM osoby WHERE o_data_ur BETWEEN :a AND :b ORDER BY o_id"),
                {{QStringLiteral("a"), QDate(year - kind.age, 1, 1)}, {QStringLiteral("b"), QDate(year - kind.age, 12, 31)}});
            // Rounds up to groups of 25: no children give 0 groups, 25 give 1, 26 give 2. Where
            // maxGroups is lower, only 25 children per group are placed.
            const int groupCount = std::min(maxGroups, static_cast<int>((children.size() + 24) / 25));
            const QDate founded(year, 9, 1 + kind.id % 7);
            const QDate end(year + 1, 5, 31);
            // Decides at once the dissolution date, the active flag and whether final grades and
            // rates are worked out.
            const bool finished = end < today;
            for (int g = 0; g < groupCount; ++g) {
                ++gk;
                const QString leader = leaders[(gk + g) % leaders.size()];
                groups.add({gk, kind.id,
                            QString::fromUtf8(kind.name).arg(year).arg(year + 1).arg(QChar(u'A' + g)), leader, founded,
                            finished ? QVariant(QDate(year + 1, 6, 30)) : QVariant(), finished ? 0 : 1});
                // Every child of the year in one group, at most 25 in each.
                std::vector<int> members;
                // Children are dealt out in turn: with 30 children and 2 groups, the first takes
                // indexes 0, 2, 4 and so on, the second 1, 3, 5, giving 15 each.
                for (qsizetype i = g; i < children.size() && members.size() < 25; i += groupCount)
                    members.push_back(++uogk);
                // Must walk the children exactly as the loop above does, because members[m] and
                // people[m] have to mean the same child.
                std::vector<int> people;
                for (qsizetype i = g; i < children.size() && people.size() < 25; i += groupCount)
                    people.push_back(children[i][0].toInt());
                // A lesson each week from October to May; those before today were held.
                std::vector<int> attended(members.size(), 0);
                std::vector<std::vector<double>> given(members.size());
                // Kept until the rows they refer to are written.
                QList<QVariantList> presence, marked;
                // The topic moves on with each planned lesson, while held counts only those that
                // took place and is the divisor of the attendance rate.
                int held = 0, topic = 0;
                QDate day(year, 10, 1);
                while (day.dayOfWeek() != kind.weekday)
                    day = day.addDays(1);
                for (; day <= end; day = day.addDays(7)) {
                    const QDateTime start(day, QTime(kind.hour, 0));
                    // A lesson planned for today does not count as held yet, and one falling on
                    // Christmas Day never does; both still get a row, with the flag at 0.
                    const bool wasHeld = day < today && (day.day() != 25 || day.month() != 12);
                    ++lek;
                    lessons.add({lek, QString::fromUtf8(kTopics[topic++ % std::size(kTopics)]), gk, leader,
                                 rooms[(gk + lek) % rooms.size()], stamp(start), stamp(start.addSecs(45 * 60)),
                                 wasHeld ? 1 : 0});
                    if (!wasHeld)
                        continue;
                    ++held;
                    for (size_t m = 0; m < members.size(); ++m) {
                        // Since 31 and 9 share no factor, a child misses exactly one of any nine
                        // consecutive lesson keys. For m = 0, key 9 gives 279 % 9 = 0, absent, and
                        // key 10 gives 310 % 9 = 4, present.
                        const bool present = (lek * 31 + static_cast<int>(m) * 17) % 9 != 0;
                        attended[m] += present ? 1 : 0;
                        // The key taken here is also the one a mark added just below refers to.
                        presence.append({++uol, lek, members[m], present ? 1 : 0});
                        // Now and then a grade for the answer or the homework.
                        if (present && !grades.empty() && (lek + static_cast<int>(m)) % 6 == 0) {
                            // The last modulo keeps the index inside a short list: with two
                            // grades, index 3 becomes 1.
                            const Grade& grade = grades[static_cast<size_t>(3 + (lek + m) % 3) % grades.size()];
                            marked.append({++oul, uol, grade.id,
                                       (lek % 2) ? QStringLiteral("odpowiedź") : QStringLiteral("praca domowa")});
                            given[m].push_back(grade.value);
                        }
                    }
                }
                // Participants can be written only now, as the rate and final grade depend on the
                // whole run of lessons. Both stay null for an unfinished group.
                for (size_t m = 0; m < members.size(); ++m) {
                    QVariant finalGrade, rate;
                    if (finished && held > 0) {
                        // Percentage rounded to one decimal: 31 of 35 lessons give 885.7, rounded
                        // to 886, stored as 88.6.
                        rate = QString::number(std::nearbyint(attended[m] * 1000.0 / held) / 10.0, 'f', 1);
                        double sum = 0;
                        for (double v : given[m])
                            sum += v;
                        // A child without marks is treated as having a mean of 4.0, which also
                        // avoids dividing by zero.
                        const double mean = given[m].empty() ? 4.0 : sum / static_cast<double>(given[m].size());
                        // The grade whose value is nearest the mean.
                        const auto nearest = std::min_element(grades.begin(), grades.end(), [mean](auto& a, auto& b) {
                            // When two values are equally near, min_element keeps the first, so
                            // the order of own_lp decides.
                            return std::abs(a.value - mean) < std::abs(b.value - mean);
                        });
                        if (nearest != grades.end())
                            finalGrade = nearest->id;
                    }
                    participants.add({members[m], gk, people[m], finalGrade, rate});
                }
                // Each table's rows after those they refer to.
                groups.flush();
                participants.flush();
                lessons.flush();
                // Attendance refers to both participants and lessons, and marks refer to
                // attendance, hence this order.
                for (const QVariantList& row : presence)
                    attendance.add(row);
                attendance.flush();
                for (const QVariantList& row : marked)
                    marks.add(row);
                marks.flush();
            }
        }
    }
    groups.flush();
    participants.flush();
    lessons.flush();
    attendance.flush();
    marks.flush();
    // From here on the generators agree with the keys written above, so the next row added by
    // other means gets a free one.
    c.execute(QStringLiteral("SET GENERATOR g_grupy_katechetyczne TO %1").arg(gk));
    c.execute(QStringLiteral("SET GENERATOR g_uczestnictwa_osob_gk TO %1").arg(uogk));
    c.execute(QStringLiteral("SET GENERATOR g_lekcje TO %1").arg(lek));
    c.execute(QStringLiteral("SET GENERATOR g_uczestnictwa_os_lek TO %1").arg(uol));
    c.execute(QStringLiteral("SET GENERATOR g_oceny_uczestn_lekcji TO %1").arg(oul));

    // Premarital courses: each couple of the banns register of the last three years and of
    // those to come, starting three months before the wedding, numbered per year of entry.
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM katechezy_pslub")).toInt() > 0)
        return;
    int ktps = lastId(c, "g_katechezy_pslub");
    // A year not seen yet starts at 0, so its first course gets number 1.
    QHash<int, int> numbers;
    SqlBatch courses(c, QStringLiteral("katechezy_pslub"),
                     QStringLiteral("ktps_id ktps_rok ktps_lp ktps_dt ktps_ony_o_id ktps_ona_o_id ktps_prowadzacy "
                                    "ktps_dt_poczatku ktps_dt_konca ktps_f_ukonczono")
                         .split(QLatin1Char(' ')));
    // There is no upper date, which brings in the coming weddings. Sorting by wedding date also
    // makes the numbers within a year follow the starting dates.
    for (const QVariantList& row : c.selectRows(
             QStringLiteral("SELECT zap_on_o_id, zap_ona_o_id, zap_dt_slubu FROM zapowiedzi WHERE zap_dt_slubu >= :since "
                            "ORDER BY zap_dt_slubu, zap_id"),
             {{QStringLiteral("since"), QDate(thisSchoolYear - 2, 9, 1)}})) {
        const QDate wedding = row[2].toDate();
        // A February wedding gives a start in November, so its course is numbered in the previous
        // year. A day missing in the target month becomes that month's last day.
        const QDate start = wedding.addMonths(-3);
        const QDate finish = start.addDays(8 * 7);
        // A course still running or yet to start has no end date and is not marked as completed.
        const bool done = finish < today;
        ++ktps;
        courses.add({ktps, start.year(), ++numbers[start.year()], start, row[0], row[1],
                     leaders[ktps % leaders.size()], start, done ? QVariant(finish) : QVariant(), done ? 1 : 0});
    }
    courses.flush();
    c.execute(QStringLiteral("SET GENERATOR g_katechezy_pslub TO %1").arg(ktps));
}

}  // namespace olvex::dbtools
