/*
 * Picks existing persons by five conditions and inserts up to three altered copies for each,
 * leaving the original rows as they are. The condition decides who can be copied and the switch
 * decides what is changed in the copy. Each call adds rows, so it relies on the check for an empty
 * card index that fillDemoData makes first.
 */
#include "demoduplicates.h"

#include <QDate>

#include "core/db/connection.h"

namespace olvex::dbtools {

namespace {

// Drops the Polish letters and raises the case, as a hurried typist does.
QString withoutPolishLetters(const QString& text)
{
    // The two strings are matched by position, so they must stay equally long and in the same
    // order: ł at index 3 becomes l, and Wiśniewski ends as WISNIEWSKI.
    static const QString from = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const QString to = QStringLiteral("acelnoszzACELNOSZZ");
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i)
        if (const qsizetype at = from.indexOf(result[i]); at >= 0)
            result[i] = to[at];
    return result.toUpper();
}

// Two neighbouring letters swapped in the middle of the word.
QString withLettersSwapped(const QString& text)
{
    QString result = text;
    // Kowalski has 8 letters, so at is 4 and the letters at 3 and 4 change places: Kowlaski. Words
    // shorter than two letters come back unchanged.
    const qsizetype at = result.size() / 2;
    if (at >= 1 && at < result.size())
        std::swap(result[at - 1], result[at]);
    return result;
}

}  // namespace

void fillDemoDuplicates(db::Connection& c)
{
    struct Kind {
        const char* where;  // which persons are typed again
        int count;
    };
    // The position in this array is the case number in the switch below, so a new or moved entry
    // needs its case changed too.
    const Kind kinds[] = {
        {"o_pesel IS NOT NULL AND o_data_ur IS NOT NULL", 3},
        {"o_nazwisko_rodowe IS NOT NULL AND o_nazwisko_rodowe <> o_nazwisko AND o_data_ur IS NOT NULL", 3},
        {"(o_nazwisko CONTAINING 'ł' OR o_nazwisko CONTAINING 'ś' OR o_nazwisko CONTAINING 'ń') AND o_data_ur IS NOT NULL", 3},
        {"CHAR_LENGTH(o_nazwisko) >= 7 AND o_data_ur IS NOT NULL", 3},
        {"o_data_ur IS NOT NULL", 3},
    };
    int kind = 0;
    std::vector<int> taken;
    for (const Kind& k : kinds) {
        // The MOD ordering scatters the ids but repeats from run to run: ids 1 to 4 come out as 4,
        // 3, 2, 1. Forty rows leave spares for those skipped as taken, at most twelve by the last
        // kind.
        const QList<QVariantList> rows = c.selectRows(
            QStringLiteral("SELECT o_id, o_plec, o_nazwisko, o_imie1, o_nazwisko_rodowe, o_data_ur, o_pesel, o_miejsce_ur, o_r_id "
                           "FROM osoby WHERE %1 ORDER BY MOD(o_id * 7919, 10007), o_id ROWS 40")
                .arg(QString::fromUtf8(k.where)));
        int made = 0;
        for (const QVariantList& r : rows) {
            if (made == k.count)
                break;
            const int id = r[0].toInt();
            if (std::find(taken.begin(), taken.end(), id) != taken.end())
                continue;
            taken.push_back(id);
            QString surname = r[2].toString(), first = r[3].toString();
            // What no case sets goes in as NULL: only case 0 carries the PESEL over, and the
            // maiden name column stays empty even in case 1.
            QVariant maiden, pesel, born = r[5];
            switch (kind) {
            case 0:  // the same PESEL, the first name mistyped
                pesel = r[6];
                first = withLettersSwapped(first);
                break;
            case 1:  // under her maiden name
                surname = r[4].toString();
                break;
            case 2:  // without Polish letters
                surname = withoutPolishLetters(surname);
                first = withoutPolishLetters(first);
                break;
            case 3:  // a letter swapped
                surname = withLettersSwapped(surname);
                break;
            default:  // no birth date
                born = QVariant();
            }
            c.execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_zyje, o_plec, o_nazwisko, o_imie1, "
                                     "o_nazwisko_rodowe, o_data_ur, o_pesel, o_miejsce_ur, o_r_id) VALUES (GEN_ID(g_osoby, 1), "
                                     "0, 1, :plec, :n, :i, :r, :d, :p, :m, :rodzina)"),
                      {{QStringLiteral("plec"), r[1]},
                       {QStringLiteral("n"), surname},
                       {QStringLiteral("i"), first},
                       {QStringLiteral("r"), maiden},
                       {QStringLiteral("d"), born},
                       {QStringLiteral("p"), pesel},
                       {QStringLiteral("m"), r[7]},
                       {QStringLiteral("rodzina"), r[8]}});
            ++made;
        }
        ++kind;
    }
}

}  // namespace olvex::dbtools
