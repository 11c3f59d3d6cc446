#include "demointentions.h"

#include <QDate>
#include <QHash>
#include <QVariant>

#include "core/db/connection.h"
#include "sqlbatch.h"

namespace olvex::dbtools {

namespace {

// The hours of the Masses of a weekday and of a Sunday, in minutes after midnight.
const int kWeekdayMasses[] = {7 * 60, 18 * 60};
const int kSundayMasses[] = {7 * 60, 9 * 60, 10 * 60 + 30, 12 * 60, 18 * 60};

const char* const kTexts[] = {
    "Za śp. %1 w %2. rocznicę śmierci",
    "O zdrowie i błogosławieństwo Boże dla %1",
    "Dziękczynna w %2. rocznicę ślubu z prośbą o dalsze łaski dla %1",
    "Za śp. rodziców i dziadków z rodziny %1",
    "O szczęśliwą operację i powrót do zdrowia dla %1",
    "Za śp. %1 od uczestników pogrzebu",
    "W intencji dusz w czyśćcu cierpiących, o które prosi %1",
    "O dary Ducha Świętego dla %1 w dniu bierzmowania",
};
const char* const kVisitors[] = {"o. Paweł Zając OFM", "ks. Marek Wróbel (Tarnów)", "ks. Piotr Lis SDB"};
// The 0 stands for an intention without an offering and is written as NULL, not as an amount.
const int kOfferings[] = {50, 100, 100, 150, 200, 0};

}  // namespace

void fillDemoIntentions(db::Connection& c, int scale)
{
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM intencje")).toInt() > 0)
        return;
    // Orderers: persons of the parish, at most a few thousand of them.
    struct Person {
        int id;
        QString name;
    };
    std::vector<Person> people;
    for (const QVariantList& row :
         c.selectRows(QStringLiteral("SELECT FIRST 5000 o_id, o_imie1, o_nazwisko FROM osoby ORDER BY o_id")))
        people.push_back({row[0].toInt(), row[1].toString() + QLatin1Char(' ') + row[2].toString()});
    if (people.empty())
        return;
    QVariantList priests;
    for (const QVariantList& row : c.selectRows(
             QStringLiteral("SELECT kap_id FROM kaplani_parafii WHERE kap_f_aktualny = 1 ORDER BY kap_lp")))
        priests << row[0];

    const QDate today = QDate::currentDate();
    const int perYear = 100 * scale;
    int id = c.selectValue(QStringLiteral("SELECT GEN_ID(g_intencje, 0) FROM rdb$database")).toInt();
    QHash<int, int> numbers;  // the last number of each year of entry
    SqlBatch rows(c, QStringLiteral("intencje"),
                  QStringLiteral("int_id int_rok int_lp int_dt int_dt_odprawienia int_tresc int_zam_o_id int_ofiara "
                                 "int_odpr_plan_kap_id int_odpr_fakt_kap_id int_odpr_goscinnie")
                      .split(QLatin1Char(' ')));
    for (int year = today.year() - 19; year <= today.year(); ++year) {
        const QDate first(year, 1, 1);
        const int days = first.daysInYear();
        // The Masses of the year, each taking intentions in turn: Sundays have more Masses
        // and so more intentions.
        std::vector<QDateTime> masses;
        for (int d = 0; d < days; ++d) {
            const QDate day = first.addDays(d);
            const bool sunday = day.dayOfWeek() == Qt::Sunday;
            for (int minutes : sunday ? std::vector<int>(std::begin(kSundayMasses), std::end(kSundayMasses))
                                      : std::vector<int>(std::begin(kWeekdayMasses), std::end(kWeekdayMasses)))
                masses.push_back(QDateTime(day, QTime(minutes / 60, minutes % 60)));
        }
        for (int i = 0; i < perYear; ++i) {
            const QDateTime mass = masses[static_cast<size_t>(i) * masses.size() / static_cast<size_t>(perYear)];
            ++id;
            const Person& who = people[static_cast<size_t>(qint64(id) * 7919 % qint64(people.size()))];
            // Entered one to five weeks ahead; numbered in the year it was entered.
            const QDate entered = mass.date().addDays(-(7 + id % 29));
            const int number = ++numbers[entered.year()];
            // Anniversaries name their year; the other texts only the person.
            QString text = QString::fromUtf8(kTexts[id % std::size(kTexts)]).arg(who.name);
            if (text.contains(QLatin1String("%2")))
                text = text.arg(1 + id % 30);
            const int offering = kOfferings[id % std::size(kOfferings)];
            const QVariant planned = priests.isEmpty() ? QVariant() : priests[id % priests.size()];
            QVariant said, visitor;
            if (mass.date() < today) {
                if (id % 23 == 0)
                    visitor = QString::fromUtf8(kVisitors[id % std::size(kVisitors)]);
                else
                    said = planned;
            }
            rows.add({id, entered.year(), number, entered, mass.toString(QStringLiteral("yyyy-MM-dd HH:mm")), text,
                      who.id, offering ? QVariant(offering) : QVariant(), planned, said, visitor});
        }
    }
    rows.flush();
    c.execute(QStringLiteral("SET GENERATOR g_intencje TO %1").arg(id));
    // Several intentions share each Mass of the demo book: they are collective ones, and the
    // first intention of each Sunday's first Mass is said for the people.
    c.execute(QStringLiteral("UPDATE intencje SET int_f_zbiorowa = 1"));
    // One pass over the intentions, each Sunday's first found by its key (a subquery per row
    // would read the whole book once for every Sunday intention).
    c.execute(QStringLiteral("MERGE INTO intencje i USING (SELECT MIN(j.int_id) AS first_id FROM intencje j "
                             "WHERE EXTRACT(WEEKDAY FROM j.int_dt_odprawienia) = 0 "
                             "GROUP BY CAST(j.int_dt_odprawienia AS DATE)) s ON i.int_id = s.first_id "
                             "WHEN MATCHED THEN UPDATE SET int_f_pro_populo = 1"));
}

}  // namespace olvex::dbtools
