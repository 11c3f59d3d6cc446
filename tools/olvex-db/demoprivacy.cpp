/*
 * Inserts up to three data requests for persons of the card index, dated back from today so that
 * their states stay the same whenever the demo is made.
 */
#include "demoprivacy.h"

#include <QDate>

#include "core/db/connection.h"

namespace olvex::dbtools {

void fillDemoDataRequests(db::Connection& c)
{
    // Multiplying and taking the remainder scatters neighbouring keys but repeats on each run: ids
    // 1, 2 and 3 sort by 4659, 9318 and 3970, so 3 comes first.
    const QList<QVariantList> persons =
        c.selectRows(QStringLiteral("SELECT o_id FROM osoby WHERE o_data_ur IS NOT NULL ORDER BY MOD(o_id * 104729, 10007), o_id ROWS 3"));
    const QDate today = QDate::currentDate();
    struct Request {
        int daysAgo;
        int kind;             // 1 dostęp … 5 sprzeciw
        const char* answer;   // null: not answered yet
        int answeredAfter;    // days after receiving
    };
    const Request requests[] = {
        {90, 1, "Wydano informację o danych osobowych do rąk własnych.", 12},
        {50, 2, nullptr, 0},  // overdue: more than a month without an answer
        {5, 5, nullptr, 0},
    };
    for (qsizetype i = 0; i < persons.size() && i < 3; ++i) {
        const Request& r = requests[i];
        const QDate received = today.addDays(-r.daysAgo);
        // Answer and answer date hang on the same pointer, so both are set or both are NULL.
        c.execute(QStringLiteral("INSERT INTO wnioski_ochrony_danych (wod_id, wod_data, wod_o_id, wod_rodzaj, wod_odpowiedz, "
                                 "wod_data_odp) VALUES (GEN_ID(g_wnioski_ochrony_danych, 1), :d, :o, :k, :a, :da)"),
                  {{QStringLiteral("d"), received},
                   {QStringLiteral("o"), persons[i][0]},
                   {QStringLiteral("k"), r.kind},
                   {QStringLiteral("a"), r.answer ? QVariant(QString::fromUtf8(r.answer)) : QVariant()},
                   {QStringLiteral("da"), r.answer ? QVariant(received.addDays(r.answeredAfter)) : QVariant()}});
    }
}

}  // namespace olvex::dbtools
