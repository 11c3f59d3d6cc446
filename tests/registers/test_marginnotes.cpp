// Margin notes of the baptism register and the notices between parishes, on a fresh
// database: the notes and notices the marriage and confirmation registers keep by their
// triggers, notes typed and corrected, received notices, the refusal to delete a note, the
// sensitive kinds, and two workstations.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "registerfixture.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/records/currentuser.h"
#include "forms/dbgrid.h"
#include "people/peoplewindows.h"
#include "people/prtosoba.h"
#include "forms/testing/modalscript.h"
#include "registers/kochrzczonych.h"
#include "registers/marginnotes.h"
#include "registers/marginnotewindows.h"
#include "registers/zawiadomienia.h"
#include "registers/noticeprint.h"
#include "registers/printfit.h"
#include "registers/registerforms.h"
#include "report/parishheading.h"
#include "report/pdftext.h"
#include "support/heldtransaction.h"
#include "support/screenshot.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the global
// namespace, where QString is declared; inside olvex::test it would not be found. With it a failed
// comparison shows the Polish text in quotes as UTF-8 instead of a dump of characters, and lists
// of QString print the same way.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace olvex::test {

// The tests write with plain SQL or through the windows, and the database triggers make the notes
// and notices; the helpers below only insert source rows and read the results back. Since SetUp
// clears the registers, a test may count whole tables and compare whole lists.
class MarginNotesTest : public RegisterTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPeopleForms();  // first: the fixture's person picker replaces the real one
        RegisterTest::SetUpTestSuite();
        RegisterRegisterForms();
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        // The list runs from rows that refer to others towards the rows they name. Baptisms stand
        // before notices because a notice whose note still stands refuses deletion. The adnotacje
        // table is left out on purpose: a note is not deleted by hand but goes with its baptism
        // entry.
        emptyTables({"sluby", "bierzmowania", "chrzty", "zawiadomienia", "osoby", "parafie"});
        // This is the parish that keeps the registers. Its dedication and place enter the words of
        // the notes, hence "w parafii pw. św. Józefa (Lipnica)" in the expected texts. The last
        // argument sets it apart from the parishes the tests add later without it.
        ours = addParish(QStringLiteral("Lipnica"), QStringLiteral("św. Józefa"), true);
    }

    // The baptism is dated 1 May of the given year, so a test that needs another date cannot use
    // this helper. Year and number identify the entry in print: 1998 and 3 appear as "akt 1998/3".
    // The returned key is what notes hang on.
    static int addBaptism(int person, int year, int number)
    {
        return addGeneratedRow(QStringLiteral("chrzty"), QStringLiteral("ch"),
                               {{QStringLiteral("ch_rok"), year},
                                {QStringLiteral("ch_lp"), number},
                                {QStringLiteral("ch_o_id"), person},
                                {QStringLiteral("ch_data"), QDate(year, 5, 1)}});
    }
    // Inserting the row fires the trigger that writes notes or notices for both spouses. The
    // register year and number are separate from the date and go into the words as given: 2026 and
    // 14 become "akt 2026/14".
    static int addMarriage(int year, int number, int husband, int wife, const QDate& date)
    {
        return addGeneratedRow(QStringLiteral("sluby"), QStringLiteral("slb"),
                               {{QStringLiteral("slb_rok"), year},
                                {QStringLiteral("slb_lp"), number},
                                {QStringLiteral("slb_data"), date},
                                {QStringLiteral("slb_maz_o_id"), husband},
                                {QStringLiteral("slb_zona_o_id"), wife}});
    }
    // One date serves both as the day of entry and as the day of the confirmation, so the tests
    // that use this helper cannot tell which of the two a text was built from.
    static int addConfirmation(int year, int number, int person, const QDate& date, const QString& name)
    {
        return addGeneratedRow(QStringLiteral("bierzmowania"), QStringLiteral("bie"),
                               {{QStringLiteral("bie_rok"), year},
                                {QStringLiteral("bie_lp"), number},
                                {QStringLiteral("bie_dt_wpisu"), date},
                                {QStringLiteral("bie_dt"), date},
                                {QStringLiteral("bie_o_id"), person},
                                {QStringLiteral("bie_imie"), name}});
    }
    // The texts of a baptism entry's notes, oldest first.
    static QStringList notesOf(int baptism)
    {
        // This reads the table directly and so returns the real words even of a sensitive note;
        // visibleNotes is the way to see what a user sees. Keys come from a rising generator, so
        // ordering by key gives the order of entry. An entry without notes gives an empty list, on
        // which value(0) yields an empty string.
        QStringList texts;
        for (const QVariantList& r : connection().selectRows(
                 QStringLiteral("SELECT adn_tresc FROM adnotacje WHERE adn_ch_id = :ch ORDER BY adn_id"),
                 {{QStringLiteral("ch"), baptism}}))
            texts << r.value(0).toString();
        return texts;
    }
    // Outgoing notices as "person key → parish key / kind", in key order.
    static QStringList outgoing()
    {
        // Incoming notices are left out by the flag. Tests compare positions as well as contents,
        // for example value(2) for the third notice made, so the ordering by key matters.
        QStringList lines;
        for (const QVariantList& r :
             connection().selectRows(QStringLiteral("SELECT zwd_o_id, zwd_p_id, zwd_rad_id FROM zawiadomienia WHERE "
                                                    "zwd_f_przychodzace = 0 ORDER BY zwd_id")))
            lines << QStringLiteral("%1>%2/%3").arg(r.value(0).toInt()).arg(r.value(1).toInt()).arg(r.value(2).toInt());
        return lines;
    }
    // The format must stay equal to the one built in outgoing(), because the two are compared as
    // text. Person 7, parish 3 and kind 2 give "7>3/2".
    static QString noticeLine(int person, int parish, int kind)
    {
        return QStringLiteral("%1>%2/%3").arg(person).arg(parish).arg(kind);
    }
    // The notes of a baptism entry as a window reads them, for the logged-in user.
    static QList<QVariantList> visibleNotes(int baptism)
    {
        // The permission is asked at the moment of the call and passed as 1 or 0, so a test must
        // set the current user before calling. The tests read the columns by index, so a change of
        // order in MarginNotesSelect changes what they check.
        return connection().selectRows(
            MarginNotesSelect(),
            {{QStringLiteral("ch"), baptism}, {QStringLiteral("poufne"), MaySeeSensitiveNotes() ? 1 : 0}});
    }
    static QString deleteRefusal(const QString& sql)
    {
        // The statement really runs. An empty result means that it went through and the row may be
        // gone; a refusal comes back as the text of the database error.
        try {
            connection().execute(sql);
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    // The key is taken anew for each test, because SetUp empties the parishes and adds this one
    // again.
    int ours = 0;
};

// A marriage of two persons baptised here notes both baptism entries in the words of each:
// "Zawarł" for the husband naming the wife, "Zawarła" for the wife naming the husband with
// her maiden name where it differs; no notice goes anywhere.
TEST_F(MarginNotesTest, AMarriageNotesTheBaptismOfTheHusbandAndOfTheWife)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    // The maiden name differs from the surname, so the husband's note adds "z d. Nowak" after Anna
    // Kowalska. Jan has none given, and the wife's note ends right after his name.
    const int anna = addPerson(QStringLiteral("Kowalska"), QStringLiteral("Anna"),
                               {{QStringLiteral("o_nazwisko_rodowe"), QStringLiteral("Nowak")}});
    // A baptism entry here is what makes the marriage produce a note; without one the person would
    // need a notice to another parish.
    const int janBaptism = addBaptism(jan, 1998, 3);
    const int annaBaptism = addBaptism(anna, 2000, 11);
    addMarriage(2026, 14, jan, anna, QDate(2026, 6, 12));

    EXPECT_EQ(notesOf(janBaptism),
              QStringList{QStringLiteral("Zawarł związek małżeński dnia 12.06.2026 w parafii pw. św. Józefa (Lipnica), "
                                         "akt 2026/14; żona: Anna Kowalska z d. Nowak.")});
    EXPECT_EQ(notesOf(annaBaptism), QStringList{QStringLiteral(
                                        "Zawarła związek małżeński dnia 12.06.2026 w parafii pw. św. Józefa (Lipnica), "
                                        "akt 2026/14; mąż: Jan Kowalski.")});
    // Source 1 marks a note kept from one of our own entries; a note from a received notice
    // carries 2. The count of 2 covers the husband's and the wife's note.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM adnotacje WHERE adn_zrodlo = 1 AND adn_rad_id = 2")), 2);
    EXPECT_TRUE(outgoing().isEmpty());
}

// The note follows its source entry: a changed date, number or spouse changes it, a spouse
// replaced loses it, a deleted entry takes it along; a confirmation alike.
TEST_F(MarginNotesTest, ANoteFollowsItsSourceEntry)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int anna = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    const int ewa = addPerson(QStringLiteral("Wiśniewska"), QStringLiteral("Ewa"));
    const int janBaptism = addBaptism(jan, 1998, 3);
    const int annaBaptism = addBaptism(anna, 2000, 11);
    const int ewaBaptism = addBaptism(ewa, 2001, 2);
    const int marriage = addMarriage(2026, 14, jan, anna, QDate(2026, 6, 12));
    // The SET clause is pasted in as text so that one lambda can change any column, while the key
    // is bound. Each call is a single UPDATE, so the trigger runs once for each change under test.
    const auto update = [&](const QString& set) {
        connection().execute(QStringLiteral("UPDATE sluby SET %1 WHERE slb_id = :id").arg(set),
                             {{QStringLiteral("id"), marriage}});
    };

    // Date and number change in one statement, and the note must take over both: 12.06.2026 with
    // 2026/14 becomes 13.06.2026 with 2026/15.
    update(QStringLiteral("slb_data = '2026-06-13', slb_lp = 15"));
    EXPECT_EQ(
        notesOf(janBaptism).value(0),
        QStringLiteral("Zawarł związek małżeński dnia 13.06.2026 w parafii pw. św. Józefa (Lipnica), akt 2026/15; "
                       "żona: Anna Nowak."));
    // Replacing the wife touches three baptism entries at once: Anna's note goes, Ewa gets one,
    // and Jan's stays but names the new wife. The total therefore remains 2.
    update(QStringLiteral("slb_zona_o_id = %1").arg(ewa));
    EXPECT_TRUE(notesOf(annaBaptism).isEmpty());
    EXPECT_EQ(notesOf(ewaBaptism).size(), 1);
    EXPECT_TRUE(notesOf(janBaptism).value(0).endsWith(QStringLiteral("żona: Ewa Wiśniewska.")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM adnotacje")), 2) << "one note per spouse, not one per save";

    // Both notes go with the marriage, which also leaves Anna's entry without notes, so the
    // confirmation part below can compare her whole list.
    connection().execute(QStringLiteral("DELETE FROM sluby WHERE slb_id = :id"), {{QStringLiteral("id"), marriage}});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM adnotacje")), 0);

    // Anna is used again although she is no longer in any marriage. The confirmation's note is
    // built from its own entry, 2015/7, and closes with the confirmation name, the part changed
    // next.
    const int confirmation = addConfirmation(2015, 7, anna, QDate(2015, 5, 24), QStringLiteral("Maria"));
    EXPECT_EQ(notesOf(annaBaptism),
              QStringList{QStringLiteral("Bierzmowanie dnia 24.05.2015 w parafii pw. św. Józefa (Lipnica), akt 2015/7; "
                                         "imię z bierzmowania: Maria.")});
    connection().execute(QStringLiteral("UPDATE bierzmowania SET bie_imie = 'Teresa' WHERE bie_id = :id"),
                         {{QStringLiteral("id"), confirmation}});
    EXPECT_TRUE(notesOf(annaBaptism).value(0).endsWith(QStringLiteral("imię z bierzmowania: Teresa.")));
    connection().execute(QStringLiteral("DELETE FROM bierzmowania WHERE bie_id = :id"),
                         {{QStringLiteral("id"), confirmation}});
    EXPECT_TRUE(notesOf(annaBaptism).isEmpty());
}

// Persons baptised in another parish: a marriage of two makes two notices, each to the
// spouse's parish of baptism; a confirmation makes one. A baptism entered here later turns
// the notice into a note; deleting the entry takes its notices along.
TEST_F(MarginNotesTest, PersonsBaptisedElsewhereGetANoticeToTheirParish)
{
    // The persons below have no baptism entry here, only a parish of baptism in o_chrzest_p_id.
    // That field is the address of the notice, and two different parishes show that each spouse's
    // notice goes to the right one.
    const int krakow = addParish(QStringLiteral("Kraków"), QStringLiteral("św. Anny"));
    const int gdansk = addParish(QStringLiteral("Gdańsk"), QStringLiteral("Mariacka"));
    const int jan =
        addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"), {{QStringLiteral("o_chrzest_p_id"), krakow}});
    const int anna =
        addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"), {{QStringLiteral("o_chrzest_p_id"), gdansk}});
    const int marriage = addMarriage(2026, 14, jan, anna, QDate(2026, 6, 12));
    // The husband's notice is made before the wife's, and the list is compared in that order.
    EXPECT_EQ(outgoing(),
              (QStringList{noticeLine(jan, krakow, kRadMalzenstwo), noticeLine(anna, gdansk, kRadMalzenstwo)}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM adnotacje")), 0);

    // The number changes from 14 to 16, which the compared lines do not contain. What matters is
    // that saving again neither doubles the notices nor removes them.
    connection().execute(QStringLiteral("UPDATE sluby SET slb_lp = 16 WHERE slb_id = :id"),
                         {{QStringLiteral("id"), marriage}});
    EXPECT_EQ(outgoing().size(), 2) << "a changed entry keeps its notices";

    // This is the third notice, so it stands at index 2 after the two of the marriage. The
    // confirmation is earlier in time than the marriage, but the order follows entry, not the date
    // of the event.
    addConfirmation(2010, 4, anna, QDate(2010, 5, 30), QStringLiteral("Maria"));
    EXPECT_EQ(outgoing().value(2), noticeLine(anna, gdansk, kRadBierzmowanie));

    // Once Anna has an entry here, both her notices, of the marriage and of the confirmation, give
    // way to two notes on it. Of the three notices only Jan's remains, since his baptism is still
    // elsewhere.
    const int annaBaptism = addBaptism(anna, 2000, 11);
    EXPECT_EQ(outgoing(), QStringList{noticeLine(jan, krakow, kRadMalzenstwo)});
    EXPECT_EQ(notesOf(annaBaptism).size(), 2);

    // Jan's notice was the last one and depends on the marriage alone, so nothing outgoing may
    // remain.
    connection().execute(QStringLiteral("DELETE FROM sluby WHERE slb_id = :id"), {{QStringLiteral("id"), marriage}});
    EXPECT_TRUE(outgoing().isEmpty());
}

// With the parish of baptism unknown no notice is made and the saving window is told whom it
// concerns; once the parish is entered in the person's card the notice is made.
TEST_F(MarginNotesTest, AnUnknownParishOfBaptismMakesNoNoticeUntilItIsEntered)
{
    const int krakow = addParish(QStringLiteral("Kraków"), QStringLiteral("św. Anny"));
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int anna = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    // Anna is baptised here, so only Jan's parish is unknown. The marriage must therefore report
    // the husband and leave the wife out.
    addBaptism(anna, 2000, 11);
    const int marriage = addMarriage(2026, 14, jan, anna, QDate(2026, 6, 12));
    const int confirmation = addConfirmation(2012, 3, jan, QDate(2012, 5, 20), QStringLiteral("Piotr"));

    EXPECT_TRUE(outgoing().isEmpty());
    // The name of the key column tells which register is meant: slb_id for a marriage, bie_id for
    // a confirmation. The returned words are already in the grammatical case the warning needs, so
    // they can be put straight into UnknownParishOfBaptismMessage below.
    EXPECT_EQ(PersonsWithoutParishOfBaptism(connection(), QStringLiteral("slb_id"), marriage),
              QStringList{QStringLiteral("męża (Jan Kowalski)")});
    EXPECT_EQ(PersonsWithoutParishOfBaptism(connection(), QStringLiteral("bie_id"), confirmation),
              QStringList{QStringLiteral("osobę bierzmowaną (Jan Kowalski)")});
    EXPECT_EQ(
        UnknownParishOfBaptismMessage(QStringLiteral("męża (Jan Kowalski)")),
        QStringLiteral("Nie wiadomo, gdzie ochrzczono męża (Jan Kowalski): zawiadomienie nie zostanie przygotowane."));

    // Giving the parish in the person's row is enough: notices appear for both entries made
    // earlier, the marriage first and then the confirmation, without either entry being saved
    // again.
    connection().execute(QStringLiteral("UPDATE osoby SET o_chrzest_p_id = :p WHERE o_id = :o"),
                         {{QStringLiteral("p"), krakow}, {QStringLiteral("o"), jan}});
    EXPECT_EQ(outgoing(),
              (QStringList{noticeLine(jan, krakow, kRadMalzenstwo), noticeLine(jan, krakow, kRadBierzmowanie)}));
    EXPECT_TRUE(PersonsWithoutParishOfBaptism(connection(), QStringLiteral("slb_id"), marriage).isEmpty());
}

// A wrong note is answered by a correcting note that names it; the list shows the corrected
// note as corrected, and the correction goes with the note it corrects.
TEST_F(MarginNotesTest, ACorrectingNoteNamesTheNoteItCorrects)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int baptism = addBaptism(jan, 1998, 3);
    // The values are the baptism entry, the kind, the date of the event, the parish key, the place
    // as text and the words. The parish is left empty here and the place typed instead, which
    // column 6 must give back.
    const int wrong = AddMarginNote(connection(), {baptism,
                                                   9,
                                                   QDate(2020, 8, 15),
                                                   {},
                                                   QStringLiteral("Niepokalanów"),
                                                   QStringLiteral("Profesja wieczysta w zakonie franciszkanów.")});
    // The wrong note is left as it stands; the correction is a second note with its own key that
    // refers back to it.
    const int correction = CorrectMarginNote(
        connection(), wrong, QStringLiteral("Profesja wieczysta w zakonie kapucynów."), QDate(2020, 8, 15));

    const auto notes = visibleNotes(baptism);
    // The assertion guards the indexes below: with fewer than two notes notes[1] would be out of
    // range.
    ASSERT_EQ(notes.size(), 2);
    // columns: ADN_ID 0, RAD_NAZWA 3, ADN_MIEJSCE_TEKST 6, ADN_PROSTUJE_ADN_ID 14, ADN_SPROSTOWANA 15
    EXPECT_EQ(notes[0][0].toInt(), wrong);
    EXPECT_EQ(notes[0][6].toString(), QStringLiteral("Niepokalanów"));
    // Columns 14 and 15 are the two ends of one link. The wrong note has 1 in column 15 because a
    // correction exists; the correction holds the wrong note's key in column 14 and has 0 in
    // column 15.
    EXPECT_EQ(notes[0][15].toInt(), 1);
    EXPECT_EQ(notes[1][0].toInt(), correction);
    EXPECT_EQ(notes[1][3].toString(), QStringLiteral("Sprostowanie"));
    EXPECT_EQ(notes[1][14].toInt(), wrong);
    EXPECT_EQ(notes[1][15].toInt(), 0);
}

// A received notice is registered with its note on the baptism entry in one step: the
// notice is incoming, from its parish, and the note names it as its source.
TEST_F(MarginNotesTest, AReceivedNoticeEntersItsNote)
{
    const int poznan = addParish(QStringLiteral("Poznań"), QStringLiteral("św. Marcina"));
    const int anna = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    const int baptism = addBaptism(anna, 1990, 21);
    // The first six values are those of a typed note; the day the notice was received and a remark
    // follow. The call returns the keys of both rows it makes, the notice and its note.
    const TNoticeKeys keys = ReceiveNotice(
        connection(),
        {baptism,
         kRadMalzenstwo,
         QDate(2019, 9, 7),
         poznan,
         {},
         QStringLiteral("Zawarła związek małżeński dnia 07.09.2019 w parafii pw. św. Marcina w Poznaniu."),
         QDate(2019, 10, 2),
         QStringLiteral("pismo nr 45/2019")});
    ASSERT_GT(keys.notice, 0);
    // The person was not passed to ReceiveNotice: Anna must have been taken from the baptism
    // entry. The date of receipt is 2 October, not the 7 September of the marriage, which belongs
    // to the note.
    EXPECT_EQ(
        row(QStringLiteral("SELECT zwd_f_przychodzace, zwd_o_id, zwd_p_id, zwd_rad_id, zwd_dt_otrzymania, zwd_uwagi "
                           "FROM zawiadomienia WHERE zwd_id = :id"),
            {{QStringLiteral("id"), keys.notice}}),
        (QVariantList{1, anna, poznan, kRadMalzenstwo, QDate(2019, 10, 2), QStringLiteral("pismo nr 45/2019")}));
    // The note points to the notice and carries the same parish. Source 2 separates it from notes
    // our own registers keep.
    EXPECT_EQ(
        row(QStringLiteral("SELECT adn_ch_id, adn_zrodlo, adn_zwd_id, adn_p_id FROM adnotacje WHERE adn_id = :id"),
            {{QStringLiteral("id"), keys.note}}),
        (QVariantList{baptism, 2, keys.notice, poznan}));
    // The delete is refused because the note names this notice as its source and would otherwise
    // be left without it.
    EXPECT_FALSE(
        deleteRefusal(QStringLiteral("DELETE FROM zawiadomienia WHERE zwd_id = %1").arg(keys.notice)).isEmpty())
        << "a notice whose note stands stays";
}

// No note is deleted by hand, whatever its source; a note goes only with its baptism entry,
// its source entry or the note it corrects.
TEST_F(MarginNotesTest, ANoteIsNeverDeletedByHand)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int anna = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    const int janBaptism = addBaptism(jan, 1998, 3);
    addBaptism(anna, 2000, 11);
    const int marriage = addMarriage(2026, 14, jan, anna, QDate(2026, 6, 12));
    // The four notes made from here on cover the ways a note can come about: typed, kept from a
    // marriage, received with a notice, and correcting another. Their keys are gathered for the
    // loop below.
    const int typed = AddMarginNote(connection(), {janBaptism, 16, {}, {}, {}, QStringLiteral("Inna adnotacja.")});
    // Jan's entry already carries the typed note too, so the one from the marriage is picked by
    // its filled adn_slb_id.
    const int fromMarriage =
        value(QStringLiteral("SELECT adn_id FROM adnotacje WHERE adn_ch_id = :ch AND adn_slb_id IS NOT NULL"),
              {{QStringLiteral("ch"), janBaptism}})
            .toInt();
    // The parish is empty and only a place is typed, so a notice can also be received from a
    // parish that is not on the list. Only the note's key is kept, because the test deletes notes,
    // not notices.
    const int received = ReceiveNotice(connection(), {janBaptism,
                                                      6,
                                                      QDate(2030, 5, 1),
                                                      {},
                                                      QStringLiteral("Płock"),
                                                      QStringLiteral("Święcenia diakonatu."),
                                                      QDate(2030, 6, 1),
                                                      {}})
                             .note;
    // A note kept from a marriage can be corrected as well, and this correction later shows what
    // happens when its target disappears.
    const int correction = CorrectMarginNote(connection(), fromMarriage, QStringLiteral("Akt 2026/15."), {});

    const QString refusal =
        QStringLiteral("Adnotacji nie można usunąć. Błędną adnotację prostuje się adnotacją \"Sprostowanie\".");
    // The text is looked for inside the message rather than compared whole, so whatever the
    // database puts around it does not matter.
    for (int note : {typed, fromMarriage, received, correction}) {
        const QString message = deleteRefusal(QStringLiteral("DELETE FROM adnotacje WHERE adn_id = %1").arg(note));
        EXPECT_TRUE(message.contains(refusal)) << note << ": " << message.toStdString();
    }
    // None of the four deletes went through: two notes of the marriage, the typed one, the
    // received one and the correction make 5.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM adnotacje")), 5);

    // Deleting the marriage takes three of the five: Jan's note, Anna's note and the correction of
    // Jan's. The typed and the received note have no tie to the marriage and stay.
    connection().execute(QStringLiteral("DELETE FROM sluby WHERE slb_id = :id"), {{QStringLiteral("id"), marriage}});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM adnotacje")), 2) << "both spouses' notes and the correction";
    // Both remaining notes are on Jan's entry and go with it. Anna's entry still exists, but its
    // only note went with the marriage.
    connection().execute(QStringLiteral("DELETE FROM chrzty WHERE ch_id = :id"), {{QStringLiteral("id"), janBaptism}});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM adnotacje")), 0);
}

// A note of a sensitive kind, and a correction of one, is shown only to a user with
// "Adnotacje poufne" (or an administrator); others see that it exists, not its kind or text.
TEST_F(MarginNotesTest, ASensitiveNoteIsHiddenFromAUserWithoutThePermission)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int baptism = addBaptism(jan, 1998, 3);
    // Kind 10 is a sensitive one and kind 9, used two statements below, is not, so a single list
    // shows both treatments.
    const int adoption = AddMarginNote(
        connection(), {baptism, 10, QDate(2001, 3, 1), {}, {}, QStringLiteral("Przysposobiony przez Piotra Nowaka.")});
    // The correction has its own kind, "Sprostowanie", but repeats what the note it corrects was
    // about. It must be hidden with that note, or the correction would give its content away.
    CorrectMarginNote(connection(), adoption, QStringLiteral("Przysposobiony przez Pawła Nowaka."), {});
    AddMarginNote(connection(), {baptism, 9, QDate(2020, 8, 15), {}, {}, QStringLiteral("Profesja wieczysta.")});

    const int clerk = addUser(QStringLiteral("KANCELARIA"), QStringLiteral("Ewa"), QStringLiteral("Lis"), QString());
    // Setting the user comes before reading, because visibleNotes asks for the permission of
    // whoever is logged in at that moment. The user stays logged in afterwards. Column 7 holds the
    // words as the reader may see them.
    const auto textsFor = [&](const TrAppUser& user) {
        SetCurrentUser(user);
        QStringList texts;
        for (const QVariantList& note : visibleNotes(baptism))
            texts << note[7].toString();
        return texts;
    };
    // The kind is checked apart from the text, in column 3: a hidden text beside the word for
    // adoption would still tell the reader what happened.
    const auto kindsFor = [&](const TrAppUser& user) {
        SetCurrentUser(user);
        QStringList kinds;
        for (const QVariantList& note : visibleNotes(baptism))
            kinds << note[3].toString();
        return kinds;
    };
    TrAppUser user;
    user.Id = clerk;
    user.Login = QStringLiteral("KANCELARIA");
    EXPECT_EQ(textsFor(user), (QStringList{HiddenNoteText(), HiddenNoteText(), QStringLiteral("Profesja wieczysta.")}));
    EXPECT_EQ(kindsFor(user), (QStringList{QStringLiteral("Adnotacja poufna"), QStringLiteral("Adnotacja poufna"),
                                           QStringLiteral("Profesja wieczysta")}))
        << "the kind names what happened";

    // The grant is only a row in the database; the same TrAppUser is used again, unchanged.
    // textsFor sets the user once more before reading, and both the note and its correction must
    // now show their real words.
    addGeneratedRow(QStringLiteral("ap_uf"), QStringLiteral("apuf"),
                    {{QStringLiteral("apuf_au_id"), clerk}, {QStringLiteral("apuf_uf_id"), kUprAdnotacjePoufne}});
    EXPECT_EQ(textsFor(user).value(0), QStringLiteral("Przysposobiony przez Piotra Nowaka."));
    EXPECT_EQ(textsFor(user).value(1), QStringLiteral("Przysposobiony przez Pawła Nowaka."));

    // No permission row is added for this user, so the administrator flag alone has to open the
    // notes.
    TrAppUser admin;
    admin.Id = 1;
    admin.Administrator = true;
    EXPECT_EQ(textsFor(admin).value(0), QStringLiteral("Przysposobiony przez Piotra Nowaka."));
}

// Two workstations saving marriages of one person at the same time both get their notes;
// two saving the same marriage: the second is refused and the note keeps the first's words.
TEST_F(MarginNotesTest, TwoWorkstationsSavingMarriagesOfOnePerson)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int anna = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    const int ewa = addPerson(QStringLiteral("Lis"), QStringLiteral("Ewa"));
    const int janBaptism = addBaptism(jan, 1998, 3);

    // A second connection to the same database plays the other workstation; its transactions are
    // separate from those of connection().
    db::Connection other;
    other.open(database->params());
    {
        // The inner block ends the life of both held transactions before the connection they run
        // on is closed.
        HeldTransaction held(other);
        // This marriage stays uncommitted while our connection saves another one of the same
        // husband. The key comes from GEN_ID, which works outside transactions, so the two inserts
        // cannot get the same key.
        held.execute(
            QStringLiteral("INSERT INTO sluby (slb_id, slb_rok, slb_lp, slb_data, slb_maz_o_id, slb_zona_o_id) "
                           "VALUES (GEN_ID(g_sluby, 1), 2026, 20, '2026-07-01', %1, %2)")
                .arg(jan)
                .arg(ewa));
        // The insert must succeed while the other is still open. It would not if writing a note
        // needed to change something the two marriages share, such as Jan's baptism entry.
        const int marriage = addMarriage(2026, 21, jan, anna, QDate(2026, 7, 2));
        held.commit();
        // The count follows the commit, because until then the other workstation's note cannot be
        // seen from here.
        EXPECT_EQ(notesOf(janBaptism).size(), 2);

        HeldTransaction second(other);
        // Now both sides change the same marriage. This update is made first and left uncommitted,
        // so the one from our connection meets a row already changed by someone else.
        second.execute(QStringLiteral("UPDATE sluby SET slb_lp = 22 WHERE slb_id = %1").arg(marriage));
        try {
            connection().execute(QStringLiteral("UPDATE sluby SET slb_lp = 23 WHERE slb_id = :id"),
                                 {{QStringLiteral("id"), marriage}});
            ADD_FAILURE() << "the second save of one entry went through";
        } catch (const db::DbError& e) {
            ExpectUpdateConflict(e);
        }
        // The commit comes after our save was refused, so number 22 is what must remain in the
        // note.
        second.commit();
    }
    // The semicolon after the number keeps a longer number such as 220 from matching. One note is
    // expected, not two, because only Jan has a baptism entry here.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM adnotacje WHERE adn_tresc LIKE '%akt 2026/22;%'")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM adnotacje WHERE adn_tresc LIKE '%akt 2026/23;%'")), 0);
    other.close();
}

// The letters to the parishes of baptism: one a page, the title by the kind, our parish and
// the addressee with its address, the person, the event from our entry, the request, the seal
// and the parish priest; every text inside its cell.
TEST_F(MarginNotesTest, TheNoticeLettersReadBackFromPdf)
{
    // The priest's name is needed for the signature under the letter; the expected texts of the
    // first page include it.
    connection().execute(
        QStringLiteral("UPDATE parafie SET p_proboszcz = 'ks. Piotr Zięba', p_adres = 'ul. Kościelna 2' "
                       "WHERE p_id = :p"),
        {{QStringLiteral("p"), ours}});
    // The heading would otherwise come from whatever provider is in force. The previous one is
    // kept so that it can be put back at the end of the test.
    const auto previous = report::SetParishHeadingProvider([] {
        return report::ParishHeading{1, QStringLiteral("św. Józefa"), QStringLiteral("ul. Kościelna 2"),
                                     QStringLiteral("Lipnica")};
    });
    const int krakow = addParish(QStringLiteral("Kraków"), QStringLiteral("św. Anny"));
    connection().execute(
        QStringLiteral("UPDATE parafie SET p_adres = 'ul. św. Anny 11, 31-008 Kraków' WHERE p_id = :p"),
        {{QStringLiteral("p"), krakow}});
    const int gdansk = addParish(QStringLiteral("Gdańsk"), QStringLiteral("Wniebowzięcia Najświętszej Maryi Panny"));
    // Jan gets all the data a letter can use. His baptism of 30.04.1995 with number 112 must
    // become "w Waszej parafii, rok 1995, nr aktu 112". Anna below has only the parish, so her
    // letter has to say that year and number are not known.
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"),
                              {{QStringLiteral("o_chrzest_p_id"), krakow},
                               {QStringLiteral("o_data_ur"), QDate(1995, 3, 15)},
                               {QStringLiteral("o_miejsce_ur"), QStringLiteral("Kraków")},
                               {QStringLiteral("o_ojciec_imie"), QStringLiteral("Tadeusz")},
                               {QStringLiteral("o_ojciec_nazwisko"), QStringLiteral("Kowalski")},
                               {QStringLiteral("o_matka_imie1"), QStringLiteral("Maria")},
                               {QStringLiteral("o_matka_nazwisko"), QStringLiteral("Kowalska")},
                               {QStringLiteral("o_matka_nazw_rod"), QStringLiteral("Wiśniewska")},
                               {QStringLiteral("o_chrzest_data"), QDate(1995, 4, 30)},
                               {QStringLiteral("o_chrzest_nr"), QStringLiteral("112")}});
    const int anna =
        addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"), {{QStringLiteral("o_chrzest_p_id"), gdansk}});
    const int witness = addPerson(QStringLiteral("Zieliński"), QStringLiteral("Marek"));
    const int marriage = addMarriage(2026, 14, jan, anna, QDate(2026, 6, 12));
    // The witness is added after the notices were made, and the letter must still name him.
    connection().execute(QStringLiteral("UPDATE sluby SET slb_swiadek1_o_id = :w WHERE slb_id = :id"),
                         {{QStringLiteral("w"), witness}, {QStringLiteral("id"), marriage}});
    addConfirmation(2026, 3, anna, QDate(2026, 5, 10), QStringLiteral("Teresa"));
    // Key order fixes the order of the pages: Jan's marriage, Anna's marriage, Anna's
    // confirmation.
    QList<int> notices;
    for (const QVariantList& r :
         connection().selectRows(QStringLiteral("SELECT zwd_id FROM zawiadomienia ORDER BY zwd_id")))
        notices << r.value(0).toInt();
    ASSERT_EQ(notices.size(), 3);

    // The cast is to a reference, so a form of another class throws at once instead of going on
    // with a null pointer. The lambda serves both the check of the cells and the real print below.
    const auto handOver = [&](TbcPrintDlg& print) { dynamic_cast<TprtZawiadomienie&>(print).SetNotices(notices); };
    ExpectEveryTextFits("TprtZawiadomienie", handOver, 30, 3);

    std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtZawiadomienie")));
    handOver(*print);
    const QString file = pdfFile("zawiadomienia.pdf");
    ASSERT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
    const PdfText pdf = ReadPdf(file);
    ASSERT_EQ(pdf.pageCount(), 3) << pdf.all().toStdString();
    // Simplifying turns line breaks and runs of spaces into single spaces, so that a phrase
    // wrapped inside its cell is still found.
    const QString first = pdf.pages[0].simplified();
    // The first letter is about Jan and goes to Kraków: it names that parish with its address, his
    // parents, and Anna as the wife. The texts are looked for one by one, so a failure names the
    // missing phrase and prints the page.
    for (const char* expected :
         {"Parafia rzymskokatolicka", "pw. św. Józefa", "Lipnica, dnia", "pw. św. Anny",
          "ul. św. Anny 11, 31-008 Kraków", "ZAWIADOMIENIE O ZAWARCIU MAŁŻEŃSTWA", "Jan Kowalski", "15.03.1995, Kraków",
          "Tadeusz Kowalski i Maria Kowalska z d. Wiśniewska", "w Waszej parafii, rok 1995, nr aktu 112", "12.06.2026",
          "Żona:", "Anna Nowak", "Marek Zieliński", "Księga Zaślubionych, rok 2026, nr 14", "L.S.", "ks. Piotr Zięba",
          "proboszcz"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(expected))) << expected << "\n" << first.toStdString();
    // The second letter tells of the same marriage from Anna's side, so the label turns to "Mąż"
    // and names Jan.
    EXPECT_TRUE(pdf.pages[1].simplified().contains(QStringLiteral("Mąż: Jan Kowalski"))) << pdf.pages[1].toStdString();
    // One word of the long dedication is enough here; the page is searched as it was read, where
    // the full name may be broken over lines.
    EXPECT_TRUE(pdf.pages[1].contains(QStringLiteral("Wniebowzięcia")));
    const QString third = pdf.pages[2].simplified();
    EXPECT_TRUE(third.contains(QStringLiteral("ZAWIADOMIENIE O BIERZMOWANIU")));
    EXPECT_TRUE(third.contains(QStringLiteral("Imię z bierzmowania: Teresa")));
    EXPECT_TRUE(third.contains(QStringLiteral("rok i numer aktu nie są nam znane")));

    // by its key, as the command line names one notice
    std::unique_ptr<TbcPrintDlg> one(CreatePrintForm(QStringLiteral("TprtZawiadomienie")));
    // One key replaces the list given by SetNotices. The last notice is chosen and one page
    // expected, which shows that the others are not printed along with it. The same file is
    // written again.
    one->SetKey(notices.last());
    ASSERT_EQ(one->ExportPdf(file), TbcPrint::TExportResult::Saved);
    EXPECT_EQ(ReadPdf(file).pageCount(), 1);
    report::SetParishHeadingProvider(previous);
}

// The baptism entry lists its notes (the corrected one marked) and adds one typed by hand: a
// date that is not one is refused naming the field, keeps the text and the dialog; a
// correction is added by "Sprostuj"; a new entry says notes come after it is saved.
TEST_F(MarginNotesTest, TheBaptismEntryListsAddsAndCorrectsNotes)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int anna = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    const int baptism = addBaptism(jan, 1998, 3);
    addBaptism(anna, 2000, 11);
    addMarriage(2026, 14, jan, anna, QDate(2026, 6, 12));

    auto list = openList<TKOchrzczonych>();
    // The edit action below opens the current row, so the list has to stand on Jan's entry first.
    ASSERT_TRUE(list->DataSet()->locate(QStringLiteral("CH_ID"), baptism));
    EXPECT_EQ(list->DataSet()->value(QStringLiteral("ADN_ILE")).toInt(), 1) << "the list's column \"Adn.\"";

    // The steps of the script run inside the modal dialogs and have to return a dialog result, so
    // they store what they saw in variables that are checked after the action returns.
    int shownNotes = -1;
    bool refusedKeptText = false;
    ModalScript script;
    // Steps are taken in the order in which dialogs open, not one after another in time. The two
    // clicks in this step open dialogs of their own, handled by the second and third step, before
    // this one goes on to its screenshot.
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& entry = dynamic_cast<TKOchrzczonychPoz&>(dialog);
        shownNotes = entry.pnlAdnotacje->Notes()->rowCount();
        entry.pnlAdnotacje->btnDodaj->click();
        entry.pnlAdnotacje->btnSprostuj->click();
        SaveScreenshot(dialog, QStringLiteral("TKOchrzczonychPoz-adnotacje"));
        // The entry is closed without saving, and the notes must be there all the same: each note
        // dialog stores its note itself.
        return QDialog::Rejected;
    });
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& note = dynamic_cast<TAdnotacjaDlg&>(dialog);
        note.cbxRodzaj->setCurrentIndex(note.cbxRodzaj->findText(QStringLiteral("Święcenia diakonatu")));
        // The text has the form of a date but names a day February does not have, so the refusal
        // must come from checking the calendar and not just the form.
        QTest::keyClicks(note.edtData, QStringLiteral("31.02.2030"));
        note.memTresc->insertPlainText(QStringLiteral("Przyjął święcenia diakonatu w Płocku."));
        note.btnZapisz->click();
        // After the refusal the dialog must still be open, the date as typed, and the cursor in
        // the field to be mended.
        refusedKeptText =
            dialog.isVisible() && note.edtData->text() == QStringLiteral("31.02.2030") && note.edtData->hasFocus();
        // Only the date is replaced; the words typed before the refusal are used for the second
        // attempt.
        note.edtData->setText(QStringLiteral("15.05.2030"));
        note.btnZapisz->click();
        return dialog.result();
    });
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& note = dynamic_cast<TAdnotacjaDlg&>(dialog);
        // The label shows which note is being corrected. It must be the diaconate note added a
        // moment ago, not the marriage note that was in the list before it.
        EXPECT_TRUE(note.lblProstowana->text().startsWith(QStringLiteral("Święcenia diakonatu: ")));
        note.memTresc->insertPlainText(QStringLiteral("Święcenia diakonatu przyjął w Płocku 16.05.2030."));
        note.btnZapisz->click();
        return dialog.result();
    });
    // The whole script runs within this call, because the action returns only after the entry
    // dialog is closed. Nothing pending afterwards means that all three dialogs really opened.
    list->actPopraw->trigger();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(shownNotes, 1);
    EXPECT_TRUE(refusedKeptText);
    ASSERT_GE(presenter.count(), 1);
    EXPECT_EQ(presenter.requests().front().text,
              QStringLiteral("Pole „Data zdarzenia”: nie ma takiego dnia jak „31.02.2030”. Wpisz istniejącą datę, "
                             "np. 15.03.1990."));
    // The marriage note is at index 0, the diaconate note at 1 and its correction at 2. The stored
    // date is the mended one, 15.05.2030.
    const auto notes = visibleNotes(baptism);
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(notes[1][3].toString(), QStringLiteral("Święcenia diakonatu"));
    EXPECT_EQ(notes[1][4].toDate(), QDate(2030, 5, 15));
    EXPECT_EQ(notes[1][15].toInt(), 1) << "corrected";
    EXPECT_EQ(notes[2][3].toString(), QStringLiteral("Sprostowanie"));

    ModalScript fresh;
    bool told = false;
    // A new entry has no key yet for a note to hang on, so the add button is off and the label
    // explains why. The dialog is shown before the check because isVisible is false for a label in
    // a hidden window.
    fresh.then([&](QDialog& dialog) {
        auto& entry = dynamic_cast<TKOchrzczonychPoz&>(dialog);
        ModalScript::show(dialog);
        told = !entry.pnlAdnotacje->btnDodaj->isEnabled() && entry.pnlAdnotacje->lblNowa->isVisible();
        return QDialog::Rejected;
    });
    list->actDodaj->trigger();
    EXPECT_TRUE(told);
}

// The notices window: its filters, marking sent and acknowledged, the print that marks the
// printed notices sent when the user agrees, and a received notice registered with its note
// on the baptism entry found by name and year.
TEST_F(MarginNotesTest, TheNoticesWindowFiltersMarksPrintsAndReceives)
{
    const int krakow = addParish(QStringLiteral("Kraków"), QStringLiteral("św. Anny"));
    const QVariantMap elsewhere{{QStringLiteral("o_chrzest_p_id"), krakow}};
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"), elsewhere);
    const int anna = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"), elsewhere);
    const int piotr = addPerson(QStringLiteral("Lis"), QStringLiteral("Piotr"), elsewhere);
    addMarriage(2026, 14, jan, anna, QDate(2026, 6, 12));
    addConfirmation(2026, 2, piotr, QDate(2026, 5, 10), QStringLiteral("Paweł"));
    // Ewa is baptised here and has no marriage or confirmation, so no notice is hers until the
    // last part of the test, where one is received about her.
    const int ewa =
        addPerson(QStringLiteral("Wójcik"), QStringLiteral("Ewa"), {{QStringLiteral("o_data_ur"), QDate(1990, 1, 4)}});
    const int ewaBaptism = addBaptism(ewa, 1990, 21);
    // This works only while the person has a single notice, as the persons of this test do.
    const auto idOf = [](int person) {
        return value(QStringLiteral("SELECT zwd_id FROM zawiadomienia WHERE zwd_o_id = :o"),
                     {{QStringLiteral("o"), person}})
            .toInt();
    };
    // Piotr's was sent four months ago and never acknowledged.
    MarkNoticesSent(connection(), {idOf(piotr)}, QDate(2026, 2, 1));

    auto window = std::make_unique<TZawiadomienia>();
    // The day is fixed before the window is shown, so that the filter of unacknowledged notices
    // does not depend on the clock. From 1 February to 20 June more than four months have passed.
    window->Today = QDate(2026, 6, 20);
    window->show();
    // A row is read before eof is asked, so the last row is not lost, and isEmpty keeps the loop
    // from reading an empty set. The names are sorted to free the comparison from the order of the
    // window.
    const auto shown = [&](TZawiadomienia::TFilter filter) {
        window->SetFilter(filter);
        QStringList people;
        Dataset* d = window->DataSet();
        for (d->first(); !d->isEmpty(); d->next()) {
            people << d->text(QStringLiteral("ZWD_OSOBA"));
            if (d->eof())
                break;
        }
        people.sort();
        return people;
    };
    using F = TZawiadomienia::TFilter;
    // Piotr's notice already has a sent date, so it is not among those to send; it appears under
    // the unacknowledged ones instead, and the two groups together make the three of the full
    // list.
    EXPECT_EQ(shown(F::DoWyslania), (QStringList{QStringLiteral("Anna Nowak"), QStringLiteral("Jan Kowalski")}));
    EXPECT_EQ(shown(F::Niepotwierdzone), QStringList{QStringLiteral("Piotr Lis")});
    EXPECT_TRUE(shown(F::Otrzymane).isEmpty());
    EXPECT_EQ(shown(F::Wszystkie).size(), 3);

    // printing the two to send, and agreeing to mark them sent
    window->SetFilter(F::DoWyslania);
    // Printing works on the selected rows; both notices to send are selected, which gives 2 both
    // in the print and in the question that follows.
    window->grdMain->selectAll();
    ModalScript script;
    int pages = 0;
    // The print dialog is closed without printing: preparing its data is enough to count the
    // letters. The question about marking them as sent comes after it all the same.
    script.then([&](QDialog& dialog) {
        auto& print = dynamic_cast<TprtZawiadomienie&>(dialog);
        print.PrepareData();
        pages = print.qryMain->rowCount();
        return QDialog::Rejected;
    });
    // The answer is laid in before the action is triggered, because the question is asked while
    // the action runs.
    presenter.answer(true);
    window->actDrukuj->trigger();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(presenter.last().text,
              QStringLiteral("Czy oznaczyć wydrukowane zawiadomienia (2) jako wysłane dzisiaj?"));
    // The sent date is compared with the database's own current day, not with window->Today, which
    // was fixed only for the filters.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM zawiadomienia WHERE zwd_dt_wyslania = CURRENT_DATE")), 2);
    EXPECT_TRUE(shown(F::DoWyslania).isEmpty());

    window->SetFilter(F::Wszystkie);
    SaveScreenshot(*window, QStringLiteral("TZawiadomienia"));
    // Under this filter the window stands on Piotr's notice, and the action that marks the
    // acknowledgement works on the current row.
    window->SetFilter(F::Niepotwierdzone);
    window->actPotwierdzone->trigger();
    EXPECT_FALSE(value(QStringLiteral("SELECT zwd_dt_potwierdzenia FROM zawiadomienia WHERE zwd_id = :id"),
                       {{QStringLiteral("id"), idOf(piotr)}})
                     .isNull());

    // a received notice: the baptism entry found by surname and year, the note typed
    ModalScript receive;
    receive.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& finder = dynamic_cast<TZnajdzChrzest&>(dialog);
        // A beginning of the surname in small letters is enough to find Wójcik.
        finder.edtNazwisko->setText(QStringLiteral("wój"));  // as typed; keyClicks knows no Polish letters
        QTest::keyClicks(finder.edtRok, QStringLiteral("1990"));
        // The search has to come first: the choice takes the entry from its result.
        finder.btnSzukaj->click();
        finder.btnWybierz->click();
        return dialog.result();
    });
    receive.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& note = dynamic_cast<TAdnotacjaDlg&>(dialog);
        // Coming from the notices window the dialog has its notice part switched on already, so
        // the date of receipt can be filled in below.
        EXPECT_TRUE(note.chkZawiadomienie->isChecked());
        note.cbxRodzaj->setCurrentIndex(note.cbxRodzaj->findText(QStringLiteral("Małżeństwo")));
        note.cbxParafia->setCurrentIndex(note.cbxParafia->findData(krakow));
        SaveScreenshot(dialog, QStringLiteral("TAdnotacjaDlg"));
        QTest::keyClicks(note.edtData, QStringLiteral("07.09.2019"));
        note.memTresc->insertPlainText(QStringLiteral("Zawarła związek małżeński z Adamem Wójcikiem."));
        note.edtOtrzymano->setText(QStringLiteral("02.10.2019"));
        note.btnZapisz->click();
        return dialog.result();
    });
    // Two dialogs open in turn, first the search for the baptism entry and then the note for the
    // entry chosen; the script has one step for each.
    window->actPrzyjmij->trigger();
    EXPECT_EQ(receive.pending(), 0);
    // The window moves to the received notices by itself and stands on the new one. Under the
    // filter used before, the notice would not be seen.
    EXPECT_EQ(window->cbxFiltr->currentIndex(), static_cast<int>(F::Otrzymane));
    EXPECT_EQ(window->DataSet()->text(QStringLiteral("ZWD_OSOBA")), QStringLiteral("Ewa Wójcik"));
    EXPECT_EQ(row(QStringLiteral("SELECT adn_zrodlo, adn_rad_id, adn_p_id, z.zwd_dt_otrzymania FROM adnotacje "
                                 "JOIN zawiadomienia z ON z.zwd_id = adn_zwd_id WHERE adn_ch_id = :ch"),
                  {{QStringLiteral("ch"), ewaBaptism}}),
              (QVariantList{2, kRadMalzenstwo, krakow, QDate(2019, 10, 2)}));
}

// The note's fields take what a hurried user types as every data field does: the forms of a
// date, a place pasted in two lines joined, a place or remark longer than its column kept
// whole and refused by its label, the dialog left open with the text until it is mended.
TEST_F(MarginNotesTest, TheNoteDialogKeepsWhatIsTypedAndRefusesItByItsLabel)
{
    // The limit counts letters, not bytes: 200 letters of two bytes each in UTF-8 must be reported
    // as 200 against the 128 allowed.
    const QString longPlace(200, u'ł');
    // An empty refusal means that the note is saved, and then the stored date and place are
    // compared; for a refused case those two fields are not looked at. The text has a default so
    // that only the last case, which is about the text, needs to give one.
    const struct {
        const char* name;
        QString date, place, received, remark;
        QString refusal;  // empty: saved
        QDate storedDate;
        QString storedPlace;
        QString text = QStringLiteral("Zmiana nazwiska.");
    } cases[] = {
        {"a date with one-digit day and month", QStringLiteral("5.3.2030"), {}, {}, {}, {}, QDate(2030, 3, 5), {}},
        {"a date the other way round", QStringLiteral("2030-03-05"), {}, {}, {}, {}, QDate(2030, 3, 5), {}},
        {"no date", {}, {}, {}, {}, {}, {}, {}},
        {"a place in two lines", {}, QStringLiteral("Płock,\nul. Tumska 3"), {}, {}, {}, {},
         QStringLiteral("Płock, ul. Tumska 3")},
        {"a place longer than its column", {}, longPlace, {}, {},
         QStringLiteral("Tekst w polu „Miejsce” jest za długi (długość: 200, najwięcej: 128)."), {}, {}},
        {"a notice received on no day", {}, {}, QStringLiteral("31.04.2030"), {},
         QStringLiteral("Pole „Data otrzymania”: nie ma takiego dnia jak „31.04.2030”. Wpisz istniejącą datę, "
                        "np. 15.03.1990."),
         {}, {}},
        {"a notice's remark longer than its column", {}, {}, QStringLiteral("02.10.2030"), QString(600, u'x'),
         QStringLiteral("Tekst w polu „Uwagi do zawiadomienia” jest za długi (długość: 600, najwięcej: 512)."), {}, {}},
        {"a text with a letter the code page lacks", {}, {}, {}, {},
         QStringLiteral("Pole „Treść adnotacji” zawiera znak „Ж” (U+0416), którego nie można zapisać w bazie danych (nie "
                        "ma go w stronie kodowej 1250). Usuń go lub zastąp innym."),
         {}, {},
         QStringLiteral("Zmiana nazwiska na Жук.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Notes are never deleted: each case on an entry of its own.
        static int number = 0;
        // The counter gives every case its own number within 1998, and the person is new too, so a
        // note saved by one case cannot be counted in another.
        const int baptism = addBaptism(addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan")), 1998, ++number);
        presenter.clear();
        // The second argument opens the dialog for a received notice. It is set only for the cases
        // that give a date of receipt, and only those fill that field below.
        TAdnotacjaDlg note(baptism, !c.received.isEmpty());
        note.show();
        note.cbxRodzaj->setCurrentIndex(0);
        note.edtData->setText(c.date);
        note.edtMiejsce->setText(c.place);
        if (!c.received.isEmpty())
            note.edtOtrzymano->setText(c.received);
        note.edtUwagi->setText(c.remark);
        note.memTresc->setPlainText(c.text);
        note.btnZapisz->click();
        // A refusal has four parts to hold: exactly one message, the dialog still open, the fields
        // as they were typed and no note on the entry.
        if (!c.refusal.isEmpty()) {
            ASSERT_EQ(presenter.count(), 1);
            EXPECT_EQ(presenter.last().text, c.refusal);
            EXPECT_TRUE(note.isVisible());
            EXPECT_EQ(note.edtMiejsce->text(), c.place) << "nothing is cut";
            EXPECT_EQ(note.edtUwagi->text(), c.remark);
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM adnotacje WHERE adn_ch_id = :ch"),
                            {{QStringLiteral("ch"), baptism}}).toInt(), 0);
            continue;
        }
        // The text after the check is evaluated only when it fails, so last() is not asked of an
        // empty presenter.
        EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
        EXPECT_FALSE(note.isVisible());
        const QVariantList stored = row(QStringLiteral("SELECT adn_data, adn_miejsce FROM adnotacje WHERE adn_ch_id = :ch"),
                                        {{QStringLiteral("ch"), baptism}});
        ASSERT_EQ(stored.size(), 2);
        // A note saved without a date comes back as null, which converts to an invalid QDate and
        // equals the empty date of the case.
        EXPECT_EQ(stored[0].toDate(), c.storedDate);
        EXPECT_EQ(stored[1].toString(), c.storedPlace);
    }
}

// The baptism entry of a received notice is found by a birth date typed in any form a date
// field takes; a day that does not exist is refused by the field's label, never searched.
TEST_F(MarginNotesTest, TheEntryOfANoticeIsFoundByABirthDateAsTyped)
{
    // The birth date, 5 March, differs from the baptism date of 1 May that addBaptism gives, so a
    // hit shows that the birth date is what is searched.
    const int ewa = addPerson(QStringLiteral("Wrona"), QStringLiteral("Ewa"), {{QStringLiteral("o_data_ur"), QDate(1990, 3, 5)}});
    addBaptism(ewa, 1990, 21);
    // Zero and -1 are different outcomes: 06.03.1990 is a real day on which nobody was born, so
    // the search runs and finds nothing, while 31.02.1990 and 5.3.90r stop it before it starts.
    const struct {
        const char* typed;
        int found;  // -1: refused
    } cases[] = {{"05.03.1990", 1}, {"5.3.1990", 1}, {"1990-03-05", 1}, {"05031990", 1}, {"06.03.1990", 0},
                 {"31.02.1990", -1}, {"5.3.90r", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        presenter.clear();
        TZnajdzChrzest finder;
        finder.edtNazwisko->setText(QStringLiteral("Wro"));
        finder.edtDataUr->setText(QString::fromLatin1(c.typed));
        // The result tells whether a search took place, not whether something was found: it is
        // true even for the date that matches no one.
        const bool searched = finder.Search();
        EXPECT_EQ(searched, c.found >= 0);
        if (c.found < 0) {
            ASSERT_EQ(presenter.count(), 1);
            EXPECT_TRUE(presenter.last().text.startsWith(QStringLiteral("Pole „Data urodzenia”:")))
                << presenter.last().text.toStdString();
            // The refused text stays in the field so that it can be mended.
            EXPECT_EQ(finder.edtDataUr->text(), QString::fromLatin1(c.typed));
            continue;
        }
        EXPECT_EQ(finder.grdChrzty->model()->rowCount(), c.found);
    }
    // A letter the database cannot hold is refused as it is typed, the name before it kept.
    TZnajdzChrzest finder;
    presenter.clear();
    finder.edtNazwisko->setText(QStringLiteral("Wro"));
    // The insertion goes in at the cursor as if typed, after "Wro". It is dropped whole, although
    // only its first letter is named in the message.
    finder.edtNazwisko->insert(QStringLiteral("Жук"));
    QApplication::processEvents();  // the message comes once the change is handled
    EXPECT_EQ(finder.edtNazwisko->text(), QStringLiteral("Wro"));
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("„Ж” (U+0416)"))) << presenter.last().text.toStdString();
}

// The person card lists the notes of the person's baptism entries, in the window and in its
// print; a sensitive note's text only for a user allowed to see it.
TEST_F(MarginNotesTest, ThePersonCardListsThePersonsNotes)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int anna = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    const int baptism = addBaptism(jan, 1998, 3);
    addBaptism(anna, 2000, 11);
    addMarriage(2026, 14, jan, anna, QDate(2026, 6, 12));
    // Kind 13 is sensitive. The marriage note beside it is not, so the card has one note to show
    // in full and one to hide.
    AddMarginNote(connection(), {baptism, 13, QDate(2010, 2, 1), {}, {}, QStringLiteral("Zmiana nazwiska z Kowal.")});

    TdmfOsoby people;
    people.qryOsoby->open();
    // The card works on the current row of the people's query, so the query is placed on Jan and
    // put into edit before the card is bound to it.
    ASSERT_TRUE(people.qryOsoby->locate(QStringLiteral("O_ID"), jan));
    people.qryOsoby->edit();
    TOsoba card(&people);
    card.BindToDataSet(&people, people.qryOsoby);
    card.show();
    // The hidden note is counted too: the user may know that it exists.
    EXPECT_EQ(card.qryAdnotacje->rowCount(), 2);
    card.done(QDialog::Rejected);

    // A new print form is made on each call, so that the permission is asked for the user logged
    // in at that time. The lambda is called once before and once after the administrator logs in.
    const auto printed = [&] {
        std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtOsoba")));
        print->SetKey(jan);
        const QString file = pdfFile("osoba.pdf");
        EXPECT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
        return ReadPdf(file).all().simplified();
    };
    const QString withoutPermission = printed();
    EXPECT_TRUE(withoutPermission.contains(QStringLiteral("Adnotacje w Księdze Ochrzczonych")));
    // The number in brackets is that of the baptism entry that carries the note, 1998/3, not that
    // of the marriage, 2026/14.
    EXPECT_TRUE(
        withoutPermission.contains(QStringLiteral("12.06.2026 Małżeństwo (akt 1998/3): Zawarł związek małżeński")))
        << withoutPermission.toStdString();
    EXPECT_TRUE(
        withoutPermission.contains(QStringLiteral("Adnotacja poufna (akt 1998/3): (adnotacja poufna)")));
    // The full stop matters: "Kowal" alone is also part of Jan's own surname on the card, while
    // "Kowal." occurs only in the words of the hidden note.
    EXPECT_FALSE(withoutPermission.contains(QStringLiteral("Kowal.")));
    TrAppUser admin;
    admin.Id = 1;
    admin.Administrator = true;
    SetCurrentUser(admin);
    EXPECT_TRUE(printed().contains(QStringLiteral("Zmiana nazwiska z Kowal.")));
}

// A notice not made because the parish of baptism was unknown is prepared later from the
// notices window: the person chosen, the parish given, the notices of the person's entries
// are there to send.
TEST_F(MarginNotesTest, TheNoticesWindowPreparesANoticeOnceTheParishIsKnown)
{
    const int krakow = addParish(QStringLiteral("Kraków"), QStringLiteral("św. Anny"));
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int anna = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    // With Anna baptised here the marriage leaves only Jan without a parish, so a single notice is
    // missing.
    addBaptism(anna, 2000, 11);
    addMarriage(2026, 14, jan, anna, QDate(2026, 6, 12));
    ASSERT_TRUE(outgoing().isEmpty());

    auto window = std::make_unique<TZawiadomienia>();
    window->show();
    // The fixture's person picker returns this record instead of asking, so it has to be set
    // before the action is triggered.
    chosenPerson() = personRecord(jan);
    ModalScript script;
    // The window asks for the parish because Jan has none; the parish is chosen by its key, not by
    // its place in the list.
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& parish = dynamic_cast<TParafiaChrztu&>(dialog);
        parish.cbxParafia->setCurrentIndex(parish.cbxParafia->findData(krakow));
        parish.btnZapisz->click();
        return dialog.result();
    });
    window->actPrzygotuj->trigger();
    EXPECT_EQ(script.pending(), 0);
    // The marriage itself was not saved again: giving the parish was enough for the notice to
    // appear, and the window stands on it.
    EXPECT_EQ(outgoing(), QStringList{noticeLine(jan, krakow, kRadMalzenstwo)});
    EXPECT_EQ(window->DataSet()->text(QStringLiteral("ZWD_OSOBA")), QStringLiteral("Jan Kowalski"));

    // a person baptised here needs no notice: the window says so and asks nothing
    chosenPerson() = personRecord(anna);
    // No script step is prepared this time, since the window must answer with a message and not
    // open the parish dialog.
    window->actPrzygotuj->trigger();
    ASSERT_FALSE(presenter.empty());
    EXPECT_TRUE(presenter.last().text.startsWith(QStringLiteral("Osoba jest ochrzczona w naszej parafii")))
        << presenter.last().text.toStdString();
}

}  // namespace olvex::test
