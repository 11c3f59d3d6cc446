#include "demoregisters.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

#include "core/db/connection.h"

namespace olvex::dbtools {

namespace {

const QStringList kSurnames{QStringLiteral("Nowak"),     QStringLiteral("Kowalski"),  QStringLiteral("Wiśniewski"),
                            QStringLiteral("Wójcik"),    QStringLiteral("Kowalczyk"), QStringLiteral("Kamiński"),
                            QStringLiteral("Lewandowski"), QStringLiteral("Zieliński"), QStringLiteral("Szymański"),
                            QStringLiteral("Woźniak"),   QStringLiteral("Dąbrowski"), QStringLiteral("Kozłowski")};
const QStringList kBoys{QStringLiteral("Jan"),    QStringLiteral("Piotr"),  QStringLiteral("Antoni"),
                        QStringLiteral("Jakub"),  QStringLiteral("Szymon"), QStringLiteral("Franciszek"),
                        QStringLiteral("Filip"),  QStringLiteral("Stanisław")};
const QStringList kGirls{QStringLiteral("Zofia"), QStringLiteral("Maria"),  QStringLiteral("Hanna"),
                         QStringLiteral("Julia"), QStringLiteral("Zuzanna"), QStringLiteral("Lena"),
                         QStringLiteral("Alicja"), QStringLiteral("Małgorzata")};

// The feminine form of a Polish surname ending in -ski, -cki or -dzki.
QString feminine(const QString& surname)
{
    if (surname.endsWith(QStringLiteral("ski")) || surname.endsWith(QStringLiteral("cki")) ||
        surname.endsWith(QStringLiteral("dzki")))
        return surname.left(surname.size() - 1) + QLatin1Char('a');
    return surname;
}

int addPerson(db::Connection& c, const QString& surname, const QString& firstName, bool male, const QDate& born,
              const QString& fatherFirstName = {})
{
    const int id = c.selectValue(QStringLiteral("SELECT GEN_ID(g_osoby, 1) FROM rdb$database")).toInt();
    c.execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_zyje, o_plec, o_nazwisko, o_imie1, o_data_ur, "
                             "o_miejsce_ur, o_ojciec_imie) VALUES (:id, 1, 1, :plec, :nazwisko, :imie, :ur, :mce, :ojciec)"),
              {{QStringLiteral("id"), id},
               {QStringLiteral("plec"), male ? QStringLiteral("M") : QStringLiteral("K")},
               {QStringLiteral("nazwisko"), male ? surname : feminine(surname)},
               {QStringLiteral("imie"), firstName},
               {QStringLiteral("ur"), born},
               {QStringLiteral("mce"), QStringLiteral("Nowy Sącz")},
               {QStringLiteral("ojciec"), fatherFirstName.isEmpty() ? QVariant() : QVariant(fatherFirstName)}});
    return id;
}

}  // namespace

void fillDemoBaptisms(db::Connection& c, int scale)
{
    // The register names persons; without the card index there is nobody to baptise.
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM rdb$relations WHERE rdb$relation_name = 'OSOBY'")).toInt() == 0)
        return;
    // A register that has entries already is left as it is, so a second run adds nothing.
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM chrzty")).toInt() > 0)
        return;
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM kaplani_parafii")).toInt() == 0) {
        c.execute(QStringLiteral("INSERT INTO kaplani_parafii (kap_id, kap_nazwa, kap_lp, kap_f_aktualny) "
                                 "VALUES (1, 'ks. Józef Ślązak', 10, 1)"));
        c.execute(QStringLiteral("INSERT INTO kaplani_parafii (kap_id, kap_nazwa, kap_lp, kap_f_aktualny) "
                                 "VALUES (2, 'ks. Tomasz Górski', 20, 1)"));
        c.execute(QStringLiteral("SET GENERATOR g_kaplani_parafii TO 2"));
    }
    const QVariant minister = c.selectValue(QStringLiteral("SELECT MIN(kap_id) FROM kaplani_parafii"));
    const QVariant place = c.selectValue(QStringLiteral("SELECT MIN(mch_id) FROM miejsca_chrztu"));
    const QVariant office = c.selectValue(QStringLiteral("SELECT MIN(usc_id) FROM usc"));
    const int perYear = 12 * qMax(1, scale);
    const int lastYear = QDate::currentDate().year();
    int n = 0;
    for (int year = lastYear - 3; year <= lastYear; ++year) {
        for (int lp = 1; lp <= perYear; ++lp, ++n) {
            const QString surname = kSurnames[n % kSurnames.size()];
            const bool boy = n % 2 == 0;
            const QString fatherName = kBoys[(n + 3) % kBoys.size()];
            const QDate baptised(year, 1 + (lp - 1) * 12 / perYear, 1 + (n * 7) % 27);
            const QDate born = baptised.addDays(-40 - n % 60);
            const int father = addPerson(c, surname, fatherName, true, born.addYears(-30 - n % 5),
                                         kBoys[(n + 5) % kBoys.size()]);
            const int mother = addPerson(c, surname, kGirls[(n + 2) % kGirls.size()], false,
                                         born.addYears(-27 - n % 4), kBoys[(n + 1) % kBoys.size()]);
            const int child = addPerson(c, surname, boy ? kBoys[n % kBoys.size()] : kGirls[n % kGirls.size()], boy,
                                        born, fatherName);
            const QString godSurname = kSurnames[(n + 5) % kSurnames.size()];
            const int godfather = addPerson(c, godSurname, kBoys[(n + 6) % kBoys.size()], true, born.addYears(-25));
            const int godmother = addPerson(c, kSurnames[(n + 7) % kSurnames.size()], kGirls[(n + 4) % kGirls.size()],
                                            false, born.addYears(-22));
            c.execute(QStringLiteral(
                          "INSERT INTO chrzty (ch_id, ch_rok, ch_lp, ch_o_id, ch_data, ch_mch_id, ch_kap_id, "
                          "ch_ojciec_o_id, ch_matka_o_id, ch_och_o_id, ch_mch_o_id, ch_akturo_nr, ch_akturo_dt, "
                          "ch_akturo_usc_id) VALUES (GEN_ID(g_chrzty, 1), :rok, :lp, :o, :data, :mch, :kap, :ojciec, "
                          ":matka, :och, :mcho, :nr, :dt, :usc)"),
                      {{QStringLiteral("rok"), year},
                       {QStringLiteral("lp"), lp},
                       {QStringLiteral("o"), child},
                       {QStringLiteral("data"), baptised},
                       {QStringLiteral("mch"), place},
                       {QStringLiteral("kap"), minister},
                       {QStringLiteral("ojciec"), father},
                       {QStringLiteral("matka"), mother},
                       {QStringLiteral("och"), godfather},
                       {QStringLiteral("mcho"), godmother},
                       {QStringLiteral("nr"), QStringLiteral("%1/%2").arg(100 + lp).arg(year)},
                       {QStringLiteral("dt"), born.addDays(10)},
                       {QStringLiteral("usc"), office}});
        }
    }
}

}  // namespace olvex::dbtools
