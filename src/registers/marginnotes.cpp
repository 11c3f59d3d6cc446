/*
 * Reads and writes the margin notes of baptism entries and the notices that go with them. Two
 * functions only return SQL text for a caller to run or embed; those that write use the connection
 * they are given and neither begin nor commit a transaction. Notes are added and corrected by
 * inserting rows, so a correction is a row of its own that points at the note it corrects. A
 * received notice goes through a stored procedure, which returns the keys of both the notice and
 * the note.
 */
#include "registers/marginnotes.h"

#include "core/db/connection.h"
#include "core/records/currentuser.h"
#include "core/records/records.h"

namespace olvex {

namespace {

// Blank input is stored as NULL, which the COALESCE in MarginNotesSelect relies on: "  " becomes
// NULL and " Łódź " becomes "Łódź".
QVariant orNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

QVariant orNull(const QDate& date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// The column name is spliced into the text because SQL cannot bind an identifier, so it must be a
// literal from this code and never user input. Incoming notices are left alone by the
// zwd_f_przychodzace = 0 condition. An invalid date clears the column, and an empty list runs no
// statement.
void setDates(db::Connection& connection, const char* column, const QList<int>& notices, const QDate& date)
{
    for (int id : notices)
        connection.execute(QStringLiteral("UPDATE zawiadomienia SET %1 = :d WHERE zwd_id = :id AND zwd_f_przychodzace = 0")
                               .arg(QLatin1String(column)),
                           {{QStringLiteral("d"), orNull(date)}, {QStringLiteral("id"), id}});
}

}  // namespace

// The caller binds :ch and :poufne; with :poufne = 0, a note of a confidential kind, or one
// correcting such a note, gets adn_f_ukryta = 1. The two-argument arg() fills %1 and %2 in one
// pass, so a percent sign in the inserted SQL is not replaced again. A correction sorts by the
// date and key of the note it corrects: if note 5 is dated 2001 and note 9 corrects it in 2010,
// their keys are (2001, 5, 5) and (2001, 5, 9), so 9 comes after 5.
QString MarginNotesSelect()
{
    // A correction of a sensitive note tells what the note said: it is as sensitive.
    return QStringLiteral(
        "SELECT a.adn_id, a.adn_ch_id, a.adn_rad_id, %2 rad_nazwa, a.adn_data, a.adn_p_id, "
        "COALESCE('parafia pw. ' || p.p_wezwanie || ' (' || p.p_miejscowosc || ')', a.adn_miejsce) adn_miejsce_tekst, "
        "%1 adn_tresc, "
        "IIF(:poufne = 0 AND (r.rad_f_poufny = 1 OR k.rad_f_poufny = 1), 1, 0) adn_f_ukryta, "
        "a.adn_zrodlo, "
        "DECODE(a.adn_zrodlo, 0, 'wpisana', 1, IIF(a.adn_slb_id IS NULL, 'Księga Bierzmowanych', "
        "'Księga Zaślubionych'), 2, 'zawiadomienie') adn_zrodlo_tekst, "
        "a.adn_slb_id, a.adn_bie_id, a.adn_zwd_id, a.adn_prostuje_adn_id, "
        "IIF(EXISTS (SELECT 1 FROM adnotacje s WHERE s.adn_prostuje_adn_id = a.adn_id), 1, 0) adn_sprostowana, "
        "a.adn_uc, a.adn_dc "
        "FROM adnotacje a JOIN rodzaje_adnotacji r ON r.rad_id = a.adn_rad_id "
        "LEFT JOIN parafie p ON p.p_id = a.adn_p_id "
        "LEFT JOIN adnotacje ka ON ka.adn_id = a.adn_prostuje_adn_id "
        "LEFT JOIN rodzaje_adnotacji k ON k.rad_id = ka.adn_rad_id "
        "WHERE a.adn_ch_id = :ch ORDER BY COALESCE(ka.adn_data, a.adn_data) NULLS LAST, COALESCE(ka.adn_id, a.adn_id), a.adn_id")
        .arg(VisibleNoteTextSql(QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("k")),
             VisibleKindSql(QStringLiteral("r"), QStringLiteral("k")));
}

// The outer query must give the baptisms table the alias ch. Counting inside the subquery keeps
// one row per baptism; a baptism without notes gets NULL in adn_ile, not 0. Corrections are
// counted as notes too.
QString MarginNoteCountsJoin()
{
    return QStringLiteral(
        "LEFT JOIN (SELECT adn_ch_id, COUNT(*) adn_ile FROM adnotacje GROUP BY adn_ch_id) adn ON adn.adn_ch_id = ch.ch_id");
}

// The key is drawn from the generator first, so it can be returned without reading the row back. A
// parish of 0 counts as none and is stored as NULL. The source 0 is the one MarginNotesSelect
// shows as "wpisana".
int AddMarginNote(db::Connection& connection, const TTypedNote& note)
{
    const int id = GenId(QStringLiteral("g_adnotacje"), 1, connection);
    connection.execute(
        QStringLiteral("INSERT INTO adnotacje (adn_id, adn_ch_id, adn_rad_id, adn_data, adn_p_id, adn_miejsce, adn_tresc, "
                       "adn_zrodlo, adn_uc, adn_dc) VALUES (:id, :ch, :rad, :d, :p, :miejsce, :tresc, 0, :kto, "
                       "CURRENT_TIMESTAMP)"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("ch"), note.baptism},
         {QStringLiteral("rad"), note.kind},
         {QStringLiteral("d"), orNull(note.date)},
         {QStringLiteral("p"), note.parish.isNull() || note.parish.toInt() == 0 ? QVariant() : note.parish},
         {QStringLiteral("miejsce"), orNull(note.place)},
         {QStringLiteral("tresc"), note.text.trimmed()},
         {QStringLiteral("kto"), CurrentLogin()}});
    return id;
}

// The baptism is taken from the corrected note's own row, so correctedNote must be the key of an
// existing note. That row is not changed: MarginNotesSelect finds out that it was corrected by
// looking for a row that points to it.
int CorrectMarginNote(db::Connection& connection, int correctedNote, const QString& text, const QDate& date)
{
    const int id = GenId(QStringLiteral("g_adnotacje"), 1, connection);
    connection.execute(
        QStringLiteral("INSERT INTO adnotacje (adn_id, adn_ch_id, adn_rad_id, adn_data, adn_tresc, adn_zrodlo, "
                       "adn_prostuje_adn_id, adn_uc, adn_dc) "
                       "SELECT :id, adn_ch_id, :rad, :d, :tresc, 0, adn_id, :kto, CURRENT_TIMESTAMP "
                       "FROM adnotacje WHERE adn_id = :poprawiana"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("rad"), kRadSprostowanie},
         {QStringLiteral("d"), orNull(date)},
         {QStringLiteral("tresc"), text.trimmed()},
         {QStringLiteral("poprawiana"), correctedNote},
         {QStringLiteral("kto"), CurrentLogin()}});
    return id;
}

TNoticeKeys ReceiveNotice(db::Connection& connection, const TReceivedNotice& notice)
{
    // The procedure takes its arguments by position, so the order of the names in the call
    // matters, while the order of the bound values below does not.
    const QVariantList keys =
        connection
            .selectRows(QStringLiteral("SELECT zwd, adn FROM adn_przyjmij_zawiadomienie (:ch, :rad, :d, :p, :miejsce, "
                                       ":tresc, :otrzymano, :uwagi, :kto)"),
                        {{QStringLiteral("ch"), notice.baptism},
                         {QStringLiteral("rad"), notice.kind},
                         {QStringLiteral("d"), orNull(notice.eventDate)},
                         {QStringLiteral("p"),
                          notice.parish.isNull() || notice.parish.toInt() == 0 ? QVariant() : notice.parish},
                         {QStringLiteral("miejsce"), orNull(notice.place)},
                         {QStringLiteral("tresc"), notice.text.trimmed()},
                         {QStringLiteral("otrzymano"), orNull(notice.received)},
                         {QStringLiteral("uwagi"), orNull(notice.remarks)},
                         {QStringLiteral("kto"), CurrentLogin()}})
            .value(0);
    // value() yields an empty default when the procedure returns no row, so both keys are then 0.
    return {keys.value(0).toInt(), keys.value(1).toInt()};
}

void MarkNoticesSent(db::Connection& connection, const QList<int>& notices, const QDate& date)
{
    setDates(connection, "zwd_dt_wyslania", notices, date);
}

void MarkNoticesAcknowledged(db::Connection& connection, const QList<int>& notices, const QDate& date)
{
    setDates(connection, "zwd_dt_potwierdzenia", notices, date);
}

// Lists those for whom neither a parish of baptism nor an entry in chrzty is known. Any
// sourceColumn other than slb_id, in whatever case, is taken to mean a confirmation. The leading 1
// and 2 exist for ORDER BY, since UNION ALL promises no order, and put the husband before the
// wife. A role without a person drops out in the join.
QStringList PersonsWithoutParishOfBaptism(db::Connection& connection, const QString& sourceColumn, int entry)
{
    // The role as the message names it, in the accusative: "męża", "żonę", "bierzmowanego".
    QString persons;
    if (sourceColumn.compare(QLatin1String("slb_id"), Qt::CaseInsensitive) == 0)
        persons = QStringLiteral("SELECT 1, 'męża', slb_maz_o_id FROM sluby WHERE slb_id = :id UNION ALL "
                                 "SELECT 2, 'żonę', slb_zona_o_id FROM sluby WHERE slb_id = :id");
    else
        persons = QStringLiteral("SELECT 1, 'osobę bierzmowaną', bie_o_id FROM bierzmowania WHERE bie_id = :id");
    QStringList names;
    for (const QVariantList& row : connection.selectRows(
             QStringLiteral("SELECT x.rola, TRIM(COALESCE(o.o_imie1, '') || ' ' || o.o_nazwisko) FROM (%1) x (n, rola, o_id) "
                            "JOIN osoby o ON o.o_id = x.o_id "
                            "WHERE o.o_chrzest_p_id IS NULL AND NOT EXISTS (SELECT 1 FROM chrzty WHERE ch_o_id = o.o_id) "
                            "ORDER BY x.n")
                 .arg(persons),
             {{QStringLiteral("id"), entry}}))
        names << QStringLiteral("%1 (%2)").arg(row.value(0).toString().trimmed(), row.value(1).toString());
    return names;
}

// The sentence needs person in the accusative, as PersonsWithoutParishOfBaptism returns it: the
// role, then the name in brackets.
QString UnknownParishOfBaptismMessage(const QString& person)
{
    return QStringLiteral("Nie wiadomo, gdzie ochrzczono %1: zawiadomienie nie zostanie przygotowane.").arg(person);
}

}  // namespace olvex
