// The data-protection desk over a demo parish: the church's rule of erasure (sacramental
// entries restrict, offerings keep an emptied record, nothing else deletes).
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "core/db/connection.h"
#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "demodata.h"
#include "people/privacy.h"
#include "people/peoplewindows.h"
#include "people/privacywindows.h"
#include "people/prtdaneosoby.h"
#include "people/prtosoba.h"
#include "people/dmosoby.h"
#include "core/msg/messages.h"
#include "forms/exportcsv.h"
#include "forms/testing/modalscript.h"
#include <functional>
#include <memory>
#include "support/qtenvironment.h"
#include "support/screenshot.h"
#include "../report/pdftext.h"
#include "support/tempdatabase.h"

namespace olvex::test {
namespace {

using privacy::ErasurePlan;

// One demo database serves the whole suite, so what a test writes is still there for the tests
// after it. Tests therefore add their own persons when they need a known starting state, drop the
// tables they create, and put back the settings and global hooks that a later test relies on.
class PrivacyTest : public ::testing::Test {
protected:
    // The order matters: the connection must exist before it can be filled, and it becomes the
    // main connection only once the parish is in it. NewId, the prints and the windows are called
    // in these tests without a connection argument, so the main connection has to be set before
    // the first test body runs.
    static void SetUpTestSuite()
    {
        database = std::make_unique<TempDatabase>();
        dbtools::fillDemoData(database->connection(), 1);
        SetMainConnection(&database->connection());
    }
    // The global pointer is cleared first, then the database is destroyed, so the main connection
    // never points at a dead object.
    static void TearDownTestSuite()
    {
        SetMainConnection(nullptr);
        database.reset();
    }
    // Dereferences the suite's pointer, so it is valid only between SetUpTestSuite and
    // TearDownTestSuite.
    static db::Connection& c() { return database->connection(); }

    // Adds a person from outside the parish whom nothing refers to yet. Each personal column that
    // personRow reads is filled, so a test can tell an emptied field from one that never had a
    // value. The two restriction columns stay null.
    static int newPerson(const char* surname, const char* first)
    {
        // The id is drawn before the insert because the caller needs it to link other rows to this
        // person.
        const int id = NewId(QStringLiteral("g_osoby"));
        c().execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_nazwisko, o_imie1, o_pesel, o_data_ur, "
                                   "o_a_tel, o_uwagi) VALUES (:id, 0, :n, :i, '90031512345', '1990-03-15', '123 456 789', "
                                   "'uwaga')"),
                    {{QStringLiteral("id"), id}, {QStringLiteral("n"), QString::fromUtf8(surname)},
                     {QStringLiteral("i"), QString::fromUtf8(first)}});
        return id;
    }
    // Positions in the result: 0 surname, 1 first name, 2 PESEL, 3 birth date, 4 telephone, 5
    // remarks, 6 date of restriction, 7 id of the request behind the restriction. If the record is
    // gone, value(0) of the empty result gives an empty list, which is how the tests recognise a
    // deletion. Adding a column in the middle would shift the indexes used in the tests.
    static QVariantList personRow(int id)
    {
        return c()
            .selectRows(QStringLiteral("SELECT o_nazwisko, o_imie1, o_pesel, o_data_ur, o_a_tel, o_uwagi, o_ogr_data, "
                                       "o_ogr_wod_id FROM osoby WHERE o_id = :id"),
                        {{QStringLiteral("id"), id}})
            .value(0);
    }
    // Inline, so the static member is defined here and needs no separate definition outside the
    // class.
    static inline std::unique_ptr<TempDatabase> database;
};

// Follows one refusal from plan to stored request: the plan names the act that stands in the way,
// the person's data stay, the record is marked restricted, and the refusal is written down as a
// request that already has its answer.
TEST_F(PrivacyTest, APersonNamedByABaptismIsRestrictedNotErased)
{
    // Ordering by ch_id makes the choice repeatable, and the null test skips baptisms not linked
    // to a person record.
    const QList<QVariantList> entry =
        c().selectRows(QStringLiteral("SELECT FIRST 1 ch_o_id, ch_rok, ch_lp FROM chrzty WHERE ch_o_id IS NOT NULL ORDER BY ch_id"));
    ASSERT_FALSE(entry.isEmpty());
    const int person = entry[0][0].toInt();
    const ErasurePlan plan = privacy::PlanErasure(c(), person);
    ASSERT_EQ(plan.kind, ErasurePlan::Kind::Restrict);
    // The expected label is built from the same row that supplied the person. A baptism of year
    // 1990 with number 12 gives "Księga Ochrzczonych 1990/12 (ochrzczony)". The person may be
    // named by other acts too, so the test asks for this label among the others and not for an
    // exact list.
    const QString act = QStringLiteral("Księga Ochrzczonych %1/%2 (ochrzczony)").arg(entry[0][1].toString(), entry[0][2].toString());
    EXPECT_TRUE(plan.sacramental.contains(act)) << plan.sacramental.join(u'|').toStdString();
    EXPECT_TRUE(plan.message().contains(QStringLiteral("nie można usunąć"))) << plan.message().toStdString();
    EXPECT_TRUE(plan.message().contains(QStringLiteral("art. 14 dekretu")));

    // Read before ErasePerson runs, so that the comparison below is with the value as it was.
    const QString surname = personRow(person).value(0).toString();
    // The returned id is the row in wnioski_ochrony_danych. It is used twice below: as the link
    // stored in the person's record and as the key for reading the request back.
    const int request = privacy::ErasePerson(c(), person, plan);
    ASSERT_GT(request, 0);
    const QVariantList after = personRow(person);
    EXPECT_EQ(after.value(0).toString(), surname);  // nothing erased
    EXPECT_EQ(after.value(6).toDate(), QDate::currentDate());
    EXPECT_EQ(after.value(7).toInt(), request);
    EXPECT_TRUE(privacy::IsRestricted(c(), person));
    const QVariantList req = c().selectRows(QStringLiteral("SELECT wod_o_id, wod_rodzaj, wod_data, wod_data_odp, wod_odpowiedz "
                                                           "FROM wnioski_ochrony_danych WHERE wod_id = :id"),
                                            {{QStringLiteral("id"), request}})
                                 .value(0);
    EXPECT_EQ(req.value(0).toInt(), person);
    EXPECT_EQ(req.value(1).toInt(), static_cast<int>(privacy::RequestKind::Usuniecie));
    // Received and answered on the same day: the refusal closes the request at once, so it does
    // not stay open in the list of requests.
    EXPECT_EQ(req.value(2).toDate(), QDate::currentDate());
    EXPECT_EQ(req.value(3).toDate(), QDate::currentDate());
    EXPECT_TRUE(req.value(4).toString().startsWith(QStringLiteral("Odmowa usunięcia"))) << req.value(4).toString().toStdString();
}

// Each case makes a fresh person, adds at most one reference to it, and checks three things in
// turn: the kind of plan, the wording shown to the user, and the state of the record after the
// plan is carried out.
TEST_F(PrivacyTest, WhatRefersToThePersonDecidesTheErasure)
{
    // The SQL in namedBy takes the new person as :p and must change exactly one row. messagePart
    // is a fragment that only has to occur somewhere in the plan's message.
    struct Case {
        const char* name;
        const char* namedBy;  // SQL naming :p somewhere, or null
        ErasurePlan::Kind kind;
        const char* messagePart;
    };
    const Case cases[] = {
        {"named by nothing", nullptr, ErasurePlan::Kind::Delete, "Nic innego tej osoby nie wymienia"},
        {"an offering only",
         "INSERT INTO ofiary (ofr_id, ofr_dt, ofr_cof_id, ofr_o_id, ofr_wartosc) "
         "VALUES (GEN_ID(g_ofiary, 1), '2024-05-01', (SELECT MIN(cof_id) FROM cele_ofiar), :p, 1000.50)",
         ErasurePlan::Kind::EmptyFields, "Ofiary: 1"},
        {"a godparent", "UPDATE chrzty SET ch_mch_o_id = :p WHERE ch_id = (SELECT MIN(ch_id) FROM chrzty)",
         ErasurePlan::Kind::Restrict, "(matka chrzestna)"},
        {"a witness of a marriage", "UPDATE sluby SET slb_swiadek2_o_id = :p WHERE slb_id = (SELECT MIN(slb_id) FROM sluby)",
         ErasurePlan::Kind::Restrict, "(świadek)"},
        {"banns", "UPDATE zapowiedzi SET zap_ona_o_id = :p WHERE zap_id = (SELECT MIN(zap_id) FROM zapowiedzi)",
         ErasurePlan::Kind::Restrict, "Księga Zapowiedzi"},
        // A request of the person stays, without the person, when the record goes.
        {"an earlier request only",
         "INSERT INTO wnioski_ochrony_danych (wod_id, wod_data, wod_o_id, wod_rodzaj) "
         "VALUES (GEN_ID(g_wnioski_ochrony_danych, 1), '2026-12-01', :p, 1)",
         ErasurePlan::Kind::Delete, "z kartoteki osób"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int person = newPerson("Testowa", "Żaneta");
        if (k.namedBy) {
            // The count of one is a precondition. If the demo data had no marriage, for instance,
            // MIN would be null, the update would match no row, and the case would go on with a
            // person nobody names and fail for a misleading reason.
            ASSERT_EQ(c().execute(QString::fromUtf8(k.namedBy), {{QStringLiteral("p"), person}}), 1);
        }
        // The plan is made after the reference is in place and is then handed to ErasePerson, the
        // same two steps as in the test above.
        const ErasurePlan plan = privacy::PlanErasure(c(), person);
        ASSERT_EQ(plan.kind, k.kind);
        EXPECT_TRUE(plan.message().contains(QString::fromUtf8(k.messagePart))) << plan.message().toStdString();
        EXPECT_TRUE(plan.message().contains(QStringLiteral("Testowa Żaneta"))) << plan.message().toStdString();
        privacy::ErasePerson(c(), person, plan);
        const QVariantList after = personRow(person);
        switch (k.kind) {
        case ErasurePlan::Kind::Delete:
            EXPECT_TRUE(after.isEmpty());
            break;
        case ErasurePlan::Kind::EmptyFields:
            ASSERT_FALSE(after.isEmpty());
            // The row survives under a placeholder name because the offering still points to it.
            // The loop covers columns 1 to 7, so it also shows that an emptied record is not
            // marked as restricted.
            EXPECT_EQ(after.value(0).toString(), privacy::kErasedName);
            for (int i = 1; i <= 7; ++i)
                EXPECT_TRUE(after.value(i).isNull()) << "column " << i;
            // The offering must keep both its amount and its link to the emptied record. The
            // person is new, so the sum is this single offering, and 1000.5 has an exact binary
            // form, which makes the plain comparison of doubles valid.
            EXPECT_EQ(c().selectValue(QStringLiteral("SELECT SUM(ofr_wartosc) FROM ofiary WHERE ofr_o_id = :p"),
                                      {{QStringLiteral("p"), person}})
                          .toDouble(),
                      1000.5);
            break;
        case ErasurePlan::Kind::Restrict:
            // A restriction leaves the surname readable and only adds the date.
            EXPECT_EQ(after.value(0).toString(), QStringLiteral("Testowa"));
            EXPECT_EQ(after.value(6).toDate(), QDate::currentDate());
            break;
        }
    }
    // Checked after the loop for the last case: deleting the person must leave the earlier request
    // in place with its person set to null. The request is recognised by the received date that
    // its insert gave it.
    EXPECT_EQ(c().selectValue(QStringLiteral("SELECT COUNT(*) FROM wnioski_ochrony_danych WHERE wod_data = '2026-12-01' "
                                             "AND wod_o_id IS NULL"))
                  .toInt(),
              1);
}

}  // namespace
}  // namespace olvex::test

namespace olvex::test {
namespace {

// The demo person named in the most registers (by distinct tables).
int personInSeveralRegisters(db::Connection& c)
{
    // UNION without ALL drops repeated pairs of person and table code, so COUNT(*) counts
    // registers and not entries. A mother in three baptisms who also made one offering yields the
    // pairs CH and OF, which is 2. Ties go to the lowest id. Restricted persons are left out,
    // since earlier tests may have restricted some and a print of them can raise a question. With
    // no match the result is 0, which the caller rejects.
    return c.selectValue(QStringLiteral(
                             "SELECT FIRST 1 o FROM ("
                             " SELECT ch_o_id o, 'CH' t FROM chrzty UNION SELECT ch_ojciec_o_id, 'CH' FROM chrzty"
                             " UNION SELECT ch_matka_o_id, 'CH' FROM chrzty UNION SELECT ch_och_o_id, 'CH' FROM chrzty"
                             " UNION SELECT slb_maz_o_id, 'SL' FROM sluby UNION SELECT slb_zona_o_id, 'SL' FROM sluby"
                             " UNION SELECT slb_swiadek1_o_id, 'SL' FROM sluby UNION SELECT bie_o_id, 'BI' FROM bierzmowania"
                             " UNION SELECT bie_swiadek_o_id, 'BI' FROM bierzmowania UNION SELECT pkm_o_id, 'PK' FROM pierwsze_komunie"
                             " UNION SELECT int_zam_o_id, 'IN' FROM intencje UNION SELECT ofr_o_id, 'OF' FROM ofiary) x "
                             "WHERE o IS NOT NULL AND o NOT IN (SELECT o_id FROM osoby WHERE o_ogr_data IS NOT NULL) "
                             "GROUP BY o ORDER BY COUNT(*) DESC, o"))
        .toInt();
}

// The expectations are taken from RowsNamingPerson, TableLabel and RoleLabel, and then searched
// for in the text of the printed PDF, so the test follows the demo data instead of fixed entries.
// The table made here shows that a new register needs no change to the report.
TEST_F(PrivacyTest, TheDataReportListsEveryEntryWithItsRoleAndATableAddedLater)
{
    const int person = personInSeveralRegisters(c());
    ASSERT_GT(person, 0);
    // A table the program has no code for: found from its foreign key, named by its comments.
    c().execute(QStringLiteral("CREATE TABLE proba_rejestru (pr_id INTEGER NOT NULL PRIMARY KEY, pr_rok INTEGER, pr_lp INTEGER, "
                               "pr_o_id INTEGER REFERENCES osoby (o_id))"));
    // The two comments supply the words expected on paper: the table's comment becomes the heading
    // and the column's comment the person's role.
    c().execute(QStringLiteral("COMMENT ON TABLE proba_rejestru IS 'Rejestr próbny'"));
    c().execute(QStringLiteral("COMMENT ON COLUMN proba_rejestru.pr_o_id IS 'uczestnik próby'"));
    // Year 2026 and number 7 have to appear in the report as 2026/7.
    c().execute(QStringLiteral("INSERT INTO proba_rejestru VALUES (1, 2026, 7, :p)"), {{QStringLiteral("p"), person}});
    c().execute(QStringLiteral("UPDATE ustawienia_ochrony_danych SET uod_administrator = 'Parafia św. Marcina, ul. Kościelna 1', "
                               "uod_inspektor = 'ks. Jan Nowak, iod@diecezja.pl' WHERE uod_id = 1"));

    const std::vector<privacy::DataLine> lines = privacy::PersonDataLines(c(), person);
    // Collects distinct tables, since one table can name the person in several rows or columns.
    // The table added above counts as one of them, so reaching three takes at least two registers
    // of the demo parish.
    QStringList tables;
    for (const privacy::PersonRow& r : privacy::RowsNamingPerson(c(), person))
        if (!tables.contains(r.table))
            tables << r.table;
    EXPECT_GE(tables.size(), 3) << tables.join(u' ').toStdString();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dane.pdf"));
    TprtDaneOsoby print;
    // The key chooses whose data are printed, so it is set before the export.
    print.SetKey(person);
    ASSERT_EQ(print.ExportPdf(file), TbcPrint::TExportResult::Saved);
    const PdfText pdf = ReadPdf(file);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    const QString text = pdf.all();
    EXPECT_TRUE(text.contains(QStringLiteral("INFORMACJA O DANYCH OSOBOWYCH")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kartoteka osób")));
    const QString surname = c().selectValue(QStringLiteral("SELECT o_nazwisko FROM osoby WHERE o_id = :p"),
                                            {{QStringLiteral("p"), person}})
                                .toString();
    EXPECT_TRUE(text.contains(surname));
    // Every entry naming the person: its register as a heading, year/number and role on a line.
    for (const privacy::PersonRow& r : privacy::RowsNamingPerson(c(), person)) {
        SCOPED_TRACE((r.table + u'.' + r.column).toStdString());
        EXPECT_TRUE(text.contains(privacy::TableLabel(c(), r.table)));
        // The role depends on the column as well as the table, because one act can name several
        // people: the baptism table has separate columns for the child, the father and the mother.
        const QString role = privacy::RoleLabel(c(), r.table, r.column);
        if (!r.year.isNull() && !r.number.isNull()) {
            // Label and number are escaped because they may hold characters with a meaning in a
            // pattern, such as brackets. The \s+ between them accepts whatever spaces or line
            // breaks the PDF text puts between two columns.
            const QRegularExpression line(QRegularExpression::escape(QStringLiteral("%1/%2").arg(r.year.toString(), r.number.toString())) +
                                          QStringLiteral("\\s+") + QRegularExpression::escape(role));
            EXPECT_TRUE(line.match(text).hasMatch()) << role.toStdString();
        } else {
            // An entry lacking a year or a number has nothing to print as year/number, so only its
            // role is looked for.
            EXPECT_TRUE(text.contains(role)) << role.toStdString();
        }
    }
    // [\s\S]* also crosses line breaks, which a plain dot would not. The pattern therefore demands
    // that the heading comes somewhere before its entry.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Rejestr próbny[\\s\\S]*2026/7\\s+uczestnik próby")).match(text).hasMatch())
        << text.toStdString();
    // The controller and the inspector of the settings close the report.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Administrator danych:\\s+Parafia św. Marcina, ul. Kościelna 1")).match(text).hasMatch())
        << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Inspektor ochrony danych:\\s+ks. Jan Nowak, iod@diecezja.pl")).match(text).hasMatch());
    // The table refers to osoby, so if it stayed in the shared database it would go on being found
    // as a register in later tests.
    c().execute(QStringLiteral("DROP TABLE proba_rejestru"));
}

// The margin notes of the person's baptism: each with its date, act, kind and text; a
// sensitive one's kind and text only for a user allowed to see them.
TEST_F(PrivacyTest, TheDataReportListsTheMarginNotesAsTheUserMaySeeThem)
{
    // A person of its own with a single baptism, so the act in every expected line is 1990/77 and
    // no note from the demo data can get in between.
    const int person = newPerson("Adnotowana", "Celina");
    const int baptism = NewId(QStringLiteral("g_chrzty"));
    c().execute(QStringLiteral("INSERT INTO chrzty (ch_id, ch_rok, ch_lp, ch_o_id) VALUES (:b, 1990, 77, :p)"),
                {{QStringLiteral("b"), baptism}, {QStringLiteral("p"), person}});
    // Attaches a note to the baptism just made. The date is plain ASCII, while the text holds
    // Polish letters and has to be read as UTF-8.
    const auto addNote = [&](int kind, const char* date, const char* text) {
        c().execute(QStringLiteral("INSERT INTO adnotacje (adn_id, adn_ch_id, adn_rad_id, adn_data, adn_tresc, adn_zrodlo) "
                                   "VALUES (GEN_ID(g_adnotacje, 1), :b, :k, :d, :t, 0)"),
                    {{QStringLiteral("b"), baptism}, {QStringLiteral("k"), kind}, {QStringLiteral("d"), QString::fromLatin1(date)},
                     {QStringLiteral("t"), QString::fromUtf8(text)}});
    };
    addNote(2, "2015-06-20", "Zawarł małżeństwo w parafii św. Anny.");
    addNote(3, "2019-02-11", "Stwierdzono nieważność małżeństwa.");  // a sensitive kind
    struct Case {
        const char* name;
        bool administrator;
        bool sensitiveShown;
    };
    // The same notes are printed twice, and only the current user differs between the runs, so any
    // difference in the text comes from what that user may see.
    for (const Case& k : {Case{"administrator", true, true}, Case{"clerk without the permission", false, false}}) {
        SCOPED_TRACE(k.name);
        TrAppUser user;
        user.Id = k.administrator ? 1 : 987654;
        user.Login = k.administrator ? QStringLiteral("ADMIN") : QStringLiteral("KANCELARIA");
        user.Administrator = k.administrator;
        // The user is global state read by the print, so it must be set before the export.
        SetCurrentUser(user);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("dane.pdf"));
        TprtDaneOsoby print;
        print.SetKey(person);
        ASSERT_EQ(print.ExportPdf(file), TbcPrint::TExportResult::Saved);
        if (k.administrator)
            KeepPrintedFile(file);
        const PdfText pdf = ReadPdf(file);
        ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
        const QString text = pdf.all();
        // The ordinary note is expected in full for both users: date, act, kind, then text. As it
        // is the older of the two, it must also follow directly after the section heading.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Adnotacje w księgach\\s+20.06.2015, akt chrztu 1990/77\\s+Małżeństwo: "
                                                      "Zawarł małżeństwo w parafii św. Anny."))
                        .match(text)
                        .hasMatch())
            << text.toStdString();
        // The date and act of the sensitive note are printed for both users. Only its kind and
        // text are withheld, so a reader can still tell that a note exists.
        EXPECT_TRUE(text.contains(QStringLiteral("11.02.2019, akt chrztu 1990/77")));
        // Three checks that move together: the note's text and the name of its kind appear only
        // for the administrator, and the substitute text appears only for the clerk. Testing the
        // substitute as well makes sure the content was replaced and not just dropped.
        EXPECT_EQ(text.contains(QStringLiteral("Stwierdzono")), k.sensitiveShown) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Stwierdzenie nieważności")), k.sensitiveShown);
        EXPECT_EQ(text.contains(HiddenNoteText()), !k.sensitiveShown);
    }
    // Back to an empty user, because the setting outlives this test.
    SetCurrentUser({});
}

}  // namespace
}  // namespace olvex::test

namespace olvex::test {
namespace {

// Adds requests in an order that differs from the expected one, then walks the window's list and
// works out for each row on its own whether it is overdue, so the demo parish's requests are
// checked by the same rule.
TEST_F(PrivacyTest, AnOverdueRequestComesFirstAndIsMarked)
{
    const int person = c().selectValue(QStringLiteral("SELECT MIN(o_id) FROM osoby WHERE o_ogr_data IS NULL")).toInt();
    const QDate today = QDate::currentDate();
    // An answered row gets its answer ten days after it was received; an unanswered one gets a
    // null answer date.
    struct Row {
        int daysAgo;
        bool answered;
    };
    // A newer unanswered one, an answered old one, and the overdue one added last.
    for (const Row& r : {Row{3, false}, Row{200, true}, Row{40, false}})
        c().execute(QStringLiteral("INSERT INTO wnioski_ochrony_danych (wod_id, wod_data, wod_o_id, wod_rodzaj, wod_data_odp) "
                                   "VALUES (GEN_ID(g_wnioski_ochrony_danych, 1), :d, :p, 2, :a)"),
                    {{QStringLiteral("d"), today.addDays(-r.daysAgo)},
                     {QStringLiteral("p"), person},
                     {QStringLiteral("a"), r.answered ? QVariant(today.addDays(-r.daysAgo + 10)) : QVariant()}});
    // Created after the inserts, so opening its data set reads the new requests.
    TWnioskiOchronyDanych window;
    Dataset* ds = window.dmfWnioski->qryWnioski;
    ds->open();
    ASSERT_GE(ds->rowCount(), 3);
    ds->first();
    // Every overdue request (the demo's too) before every other; each marked, no other.
    bool pastOverdue = false;
    int overdueSeen = 0;
    // The counter only limits the loop and labels a failure; next() is what moves the data set, so
    // both have to advance together.
    for (int i = 0; i < ds->rowCount(); ++i, ds->next()) {
        // Overdue means unanswered and received more than a calendar month ago. Received 40 days
        // ago, the limit passed at least 9 days ago, so the row is late. Received 3 days ago, the
        // limit is still ahead. The one of 200 days ago has an answer, so its age does not count.
        // A request whose month ends today is not late yet, because the comparison is strict.
        const bool late = ds->isNull(QStringLiteral("WOD_DATA_ODP")) &&
                          ds->value(QStringLiteral("WOD_DATA")).toDate().addMonths(1) < today;
        EXPECT_EQ(ds->text(QStringLiteral("CLC_ZALEGLY")), late ? QStringLiteral("PO TERMINIE") : QString()) << i;
        if (late) {
            // pastOverdue only ever goes from false to true. Once a row in time has been seen, a
            // later overdue row means the order is broken.
            EXPECT_FALSE(pastOverdue) << "an overdue request after one in time, row " << i;
            ++overdueSeen;
        } else {
            pastOverdue = true;
        }
    }
    // Without this the loop would also pass on a list with no overdue request at all.
    EXPECT_GE(overdueSeen, 1);
    ds->first();
    EXPECT_EQ(ds->text(QStringLiteral("CLC_ZALEGLY")), QStringLiteral("PO TERMINIE"));
    EXPECT_FALSE(ds->text(QStringLiteral("CLC_RODZAJ")).isEmpty());
}

}  // namespace
}  // namespace olvex::test

namespace olvex::test {
namespace {

// Restricts a person by the normal route, then exports two different prints with the question
// answered both ways. A person without a restriction serves as the control, for whom no question
// may appear.
TEST_F(PrivacyTest, ARestrictedPersonsPrintAsksAndWithoutAYesPrintsNothing)
{
    RegisterPrivacyForms();  // installs the question before prints
    const int restricted = newPerson("Ograniczona", "Teresa");
    // Being named in a baptism is what makes PlanErasure choose restriction; without this link the
    // next call would delete the person.
    c().execute(QStringLiteral("UPDATE chrzty SET ch_och_o_id = :p WHERE ch_id = (SELECT MAX(ch_id) FROM chrzty)"),
                {{QStringLiteral("p"), restricted}});
    privacy::ErasePerson(c(), restricted, privacy::PlanErasure(c(), restricted));
    ASSERT_TRUE(privacy::IsRestricted(c(), restricted));
    const int free = newPerson("Wolna", "Irena");
    {
        // The persons list marks the restricted person, and only it.
        TdmfOsoby module;
        module.qryOsoby->open();
        ASSERT_TRUE(module.qryOsoby->locate(QStringLiteral("O_ID"), restricted));
        EXPECT_EQ(module.qryOsoby->text(QStringLiteral("CLC_OGRANICZENIE")), QStringLiteral("OGRANICZONE"));
        ASSERT_TRUE(module.qryOsoby->locate(QStringLiteral("O_ID"), free));
        EXPECT_TRUE(module.qryOsoby->text(QStringLiteral("CLC_OGRANICZENIE")).isEmpty());
    }

    // make returns a new print that the caller owns. A factory is used because each case needs a
    // fresh object, and the two prints are different classes sharing the base TbcPrintDlg.
    struct Case {
        const char* name;
        std::function<TbcPrintDlg*()> make;  // the person report and the person card (found by its O_ID)
        int person;
        bool answer;
        bool asked;
        TbcPrint::TExportResult result;
    };
    const std::function<TbcPrintDlg*()> report = [] { return new TprtDaneOsoby; };
    const std::function<TbcPrintDlg*()> card = [] { return new TprtOsoba; };
    const Case cases[] = {
        {"report, restricted, no", report, restricted, false, true, TbcPrint::TExportResult::Refused},
        {"report, restricted, yes", report, restricted, true, true, TbcPrint::TExportResult::Saved},
        {"card, restricted, no", card, restricted, false, true, TbcPrint::TExportResult::Refused},
        {"card, restricted, yes", card, restricted, true, true, TbcPrint::TExportResult::Saved},
        {"report, not restricted", report, free, false, false, TbcPrint::TExportResult::Saved},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QStringList asked;
        // Stands in for the message box: it records the text and gives the case's answer. It
        // refers to variables of this loop pass, so it has to be taken out again before the pass
        // ends.
        const MessagePresenter previous = SetMessagePresenter([&](const MessageRequest& r) {
            asked << r.text;
            return k.answer;
        });
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("wydruk.pdf"));
        std::unique_ptr<TbcPrintDlg> print(k.make());
        print->SetKey(k.person);
        EXPECT_EQ(print->ExportPdf(file), k.result);
        // Restored right after the export, so the checks below run with the former presenter in
        // place.
        SetMessagePresenter(previous);
        // The result and the disk must agree: a refused export leaves no file behind, not even an
        // empty one.
        EXPECT_EQ(QFile::exists(file), k.result == TbcPrint::TExportResult::Saved);
        if (k.asked)
            EXPECT_EQ(asked, QStringList{privacy::kRestrictedQuestion});
        else
            EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    }
    // The question before prints is a global hook, so it is removed for the tests that follow.
    SetPrintConsent({});
}

}  // namespace
}  // namespace olvex::test

namespace olvex::test {
namespace {

// "Eksport do pliku…" of a list naming a restricted person asks first; without a yes no file
// is chosen or written; the answer is journaled beside the person as an export.
TEST_F(PrivacyTest, AListNamingARestrictedPersonIsExportedOnlyWithTheOrdinarysConsent)
{
    // Registering the forms installs the questions asked before exports and prints; both are
    // removed at the end of the test.
    RegisterPrivacyForms();
    const int restricted = newPerson("Eksportowana", "Regina");
    // The restriction is set by its date alone, with no request behind it, which is enough for the
    // list to ask.
    c().execute(QStringLiteral("UPDATE osoby SET o_ogr_data = CURRENT_DATE WHERE o_id = :p"), {{QStringLiteral("p"), restricted}});
    // Counts the export entries of this person whose values contain the given answer. The journal
    // stores the key as text, so the id is bound as a string, and CONTAINING is Firebird's
    // substring search that ignores case.
    const auto journaled = [&](const char* answer) {
        return c()
            .selectValue(QStringLiteral("SELECT COUNT(*) FROM dziennik_zmian WHERE dz_tabela = 'osoby' AND dz_klucz = :k "
                                        "AND dz_operacja = 'eksport' AND dz_wartosci CONTAINING :a"),
                         {{QStringLiteral("k"), QString::number(restricted)}, {QStringLiteral("a"), QString::fromUtf8(answer)}})
            .toInt();
    };
    struct Case {
        const char* name;
        bool restrictedListed;  // the list holds the restricted person
        bool answer;
        bool asked;
        bool written;
    };
    // The order of the cases matters. The last one lifts every restriction in the shared database,
    // so the two that need the restricted person have to run before it.
    const Case cases[] = {
        {"restricted, no", true, false, true, false},
        {"restricted, yes", true, true, true, true},
        {"nobody restricted in the list", false, false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!k.restrictedListed)
            c().execute(QStringLiteral("UPDATE osoby SET o_ogr_data = NULL WHERE o_ogr_data IS NOT NULL"));
        QStringList asked;
        const MessagePresenter previous = SetMessagePresenter([&](const MessageRequest& r) {
            // Only the consent question is recorded. Other messages during an export get the same
            // answer but must not change the count checked below.
            if (r.text == privacy::kRestrictedQuestion)
                asked << r.text;
            return k.answer;
        });
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("osoby.csv"));
        {
            // A file chooser is scripted only when a file is expected. In the refused case
            // unexpected() being 0 shows that no chooser opened, and in the others pending() being
            // 0 shows that it did open and was served.
            ModalScript modal;
            if (k.written)
                modal.then([&](QDialog& dialog) {
                    // The cast to a reference throws if the dialog is something other than a file
                    // chooser, so a wrong dialog cannot pass unnoticed.
                    auto& chooser = dynamic_cast<QFileDialog&>(dialog);
                    chooser.setDirectory(dir.path());
                    chooser.selectFile(QStringLiteral("osoby.csv"));
                    return int(QDialog::Accepted);
                });
            // Opened inside the loop, after the restrictions of the case are set, so that the list
            // loads the state the case describes.
            TOsoby list;
            list.show();
            ASSERT_TRUE(list.DataSet()->isActive());
            list.Action(QStringLiteral("actEksport"))->trigger();
            EXPECT_EQ(modal.unexpected(), 0);
            EXPECT_EQ(modal.pending(), 0);
        }
        SetMessagePresenter(previous);
        EXPECT_EQ(QFile::exists(file), k.written);
        EXPECT_EQ(asked.size(), k.asked ? 1 : 0);
    }
    // One entry for each answer over all three cases. A refusal is journaled just like a consent,
    // and the export without a restricted person adds nothing to either count.
    EXPECT_EQ(journaled("zgoda Ordynariusza: nie, nie zapisano"), 1);
    EXPECT_EQ(journaled("zgoda Ordynariusza: tak"), 1);
    SetExportConsent({});
    SetPrintConsent({});
}

// The review of the card index on a small fixture: who is proposed as unchanged for the
// settings' years, as of a day that many years on (every person here was added today), and
// who has contact data without consent.
TEST_F(PrivacyTest, TheReviewListsTheRightPersons)
{
    using privacy::ReviewList;
    // Stands for a register added later. Its foreign key to osoby is all that ties it to a person,
    // and that must be enough to keep the person off the list.
    c().execute(QStringLiteral("CREATE TABLE proba_ksiegi (pk_id INTEGER NOT NULL PRIMARY KEY, "
                               "pk_o_id INTEGER REFERENCES osoby (o_id))"));
    // A null pointer becomes SQL NULL and not an empty string, so "no telephone" really means that
    // the column has no value.
    const auto person = [&](int parishioner, const char* tel, const char* email, int consent) {
        const int id = NewId(QStringLiteral("g_osoby"));
        c().execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_nazwisko, o_imie1, o_a_tel, o_a_email, "
                                   "o_zgoda_kontakt) VALUES (:id, :w, 'Przeglądana', 'Ida', :t, :e, :z)"),
                    {{QStringLiteral("id"), id}, {QStringLiteral("w"), parishioner},
                     {QStringLiteral("t"), tel ? QVariant(QString::fromLatin1(tel)) : QVariant()},
                     {QStringLiteral("e"), email ? QVariant(QString::fromLatin1(email)) : QVariant()},
                     {QStringLiteral("z"), consent}});
        return id;
    };
    // Links the person through one statement and requires that exactly one row changed. ASSERT_EQ
    // is allowed here because the lambda returns nothing; on failure it leaves the lambda, not the
    // test.
    const auto namedBy = [&](const char* sql, int id) { ASSERT_EQ(c().execute(QString::fromUtf8(sql), {{QStringLiteral("p"), id}}), 1); };
    // From here on each person differs in one respect that decides the outcome: in the parish or
    // not, named by an act, an offering, a later table or only a request, and with or without
    // contact data and consent.
    const int outsider = person(0, nullptr, nullptr, 0);
    const int parishioner = person(1, nullptr, nullptr, 0);
    const int godmother = person(0, nullptr, nullptr, 0);
    namedBy("UPDATE chrzty SET ch_mch_o_id = :p WHERE ch_id = (SELECT MIN(ch_id) FROM chrzty)", godmother);
    const int donor = person(0, nullptr, nullptr, 0);
    namedBy("INSERT INTO ofiary (ofr_id, ofr_dt, ofr_cof_id, ofr_o_id, ofr_wartosc) "
            "VALUES (GEN_ID(g_ofiary, 1), '2024-05-01', (SELECT MIN(cof_id) FROM cele_ofiar), :p, 50)",
            donor);
    const int inLaterTable = person(0, nullptr, nullptr, 0);
    namedBy("INSERT INTO proba_ksiegi VALUES (1, :p)", inLaterTable);
    const int requester = person(0, nullptr, nullptr, 0);  // a request does not keep a person
    namedBy("INSERT INTO wnioski_ochrony_danych (wod_id, wod_data, wod_o_id, wod_rodzaj) "
            "VALUES (GEN_ID(g_wnioski_ochrony_danych, 1), CURRENT_DATE, :p, 1)",
            requester);
    // A parishioner, so this person belongs on the contacts list but never on the unchanged one.
    // That separates the two rules.
    const int phoneNoConsent = person(1, "123 456 789", nullptr, 0);
    const int phoneConsent = person(0, "123 456 789", nullptr, 1);
    const int mailNoConsent = person(0, nullptr, "ida@example.pl", 0);

    const QDate today = QDate::currentDate();
    struct Case {
        const char* name;
        ReviewList list;
        int years;        // of the settings
        int yearsOn;      // the day reviewed, so many years from today
        QList<int> listed, notListed;
    };
    // The persons from outside the parish whom nothing but a request names. Contact data and
    // consent play no part in this list.
    const QList<int> unreferenced{outsider, requester, phoneConsent, mailNoConsent};
    // The limit is the reviewed day less the years set, and these persons were added today. Six
    // years on with 5 set, it lies one year after the adding, so they are listed. Four years on
    // with 5 set, it lies one year before, so they are not. Four years on with 3 set, they are
    // listed again.
    const Case cases[] = {
        {"unchanged, 6 years on", ReviewList::Unchanged, 5, 6, unreferenced,
         {parishioner, godmother, donor, inLaterTable, phoneNoConsent}},
        {"unchanged, 4 years on", ReviewList::Unchanged, 5, 4, {}, unreferenced},
        {"unchanged, 4 years on, 3 years set", ReviewList::Unchanged, 3, 4, unreferenced, {parishioner, godmother}},
        {"contacts without consent", ReviewList::ContactsWithoutConsent, 5, 0, {phoneNoConsent, mailNoConsent},
         {phoneConsent, outsider, parishioner}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c().execute(QStringLiteral("UPDATE ustawienia_ochrony_danych SET uod_lat_przegladu = :y"), {{QStringLiteral("y"), k.years}});
        const QList<int> found = privacy::ReviewPersons(c(), k.list, today.addYears(k.yearsOn));
        // Only membership is tested, since the demo parish's own persons may be on the list too.
        for (const int id : k.listed)
            EXPECT_TRUE(found.contains(id)) << id;
        for (const int id : k.notListed)
            EXPECT_FALSE(found.contains(id)) << id;
    }
    // Back to 5, which the expectations below and the settings test at the end of the suite count
    // on.
    c().execute(QStringLiteral("UPDATE ustawienia_ochrony_danych SET uod_lat_przegladu = 5"));

    // A person from before the journal (an upgraded parish): unchanged, proposed at once.
    c().execute(QStringLiteral("ALTER TRIGGER \"DZ$OSOBY\" INACTIVE"));
    const int beforeJournal = person(0, nullptr, nullptr, 0);
    c().execute(QStringLiteral("ALTER TRIGGER \"DZ$OSOBY\" ACTIVE"));
    EXPECT_TRUE(privacy::ReviewPersons(c(), ReviewList::Unchanged).contains(beforeJournal));
    // The contrast to the line above: this person was journaled today and so is not proposed,
    // although nothing names either of them.
    EXPECT_FALSE(privacy::ReviewPersons(c(), ReviewList::Unchanged).contains(outsider));

    // Kept: out of both lists for the years; of the contacts list also until the next change.
    privacy::KeepOnReview(c(), mailNoConsent);
    // Fetches the moment of keeping next to the time of the person's latest journal entry. The id
    // is cast to text because dz_klucz holds keys as strings.
    const QVariantList kept = c().selectRows(QStringLiteral(
                                                 "SELECT o.o_przeglad_zachowana, (SELECT MAX(dz_czas) FROM dziennik_zmian "
                                                 "WHERE dz_tabela = 'osoby' AND dz_klucz = CAST(o.o_id AS VARCHAR(12))) "
                                                 "FROM osoby o WHERE o.o_id = :p"),
                                             {{QStringLiteral("p"), mailNoConsent}})
                                  .value(0);
    // Checked first, because two nulls would also compare as equal in the next line.
    ASSERT_FALSE(kept.value(0).isNull());
    EXPECT_EQ(kept.value(0), kept.value(1)) << "the keeping is the journal's last change of the person";
    // With 5 years set, the person kept today is off the contacts list now, off the unchanged list
    // 4 years on, and back on the contacts list 6 years on, when the keeping has run out.
    EXPECT_FALSE(privacy::ReviewPersons(c(), ReviewList::ContactsWithoutConsent).contains(mailNoConsent));
    EXPECT_FALSE(privacy::ReviewPersons(c(), ReviewList::Unchanged, today.addYears(4)).contains(mailNoConsent));
    EXPECT_TRUE(privacy::ReviewPersons(c(), ReviewList::ContactsWithoutConsent, today.addYears(6)).contains(mailNoConsent));
    // The keeping and the last journal entry carry the same time, so a change counts as new only
    // if its own time is later. The pause makes sure the two times differ.
    QThread::msleep(20);  // a change that comes later than the keeping
    c().execute(QStringLiteral("UPDATE osoby SET o_uwagi = 'nowy adres' WHERE o_id = :p"), {{QStringLiteral("p"), mailNoConsent}});
    EXPECT_TRUE(privacy::ReviewPersons(c(), ReviewList::ContactsWithoutConsent).contains(mailNoConsent));
    c().execute(QStringLiteral("DROP TABLE proba_ksiegi"));
}

// The review window: both views, "Zachowaj" and "Usuń dane osoby…" on the current person,
// each leaving the person out of the list and in the journal.
TEST_F(PrivacyTest, TheReviewWindowKeepsOrErasesThePerson)
{
    // From outside the parish, with a mobile number and no consent, so each person belongs on the
    // contacts list, and nothing names them, so erasing means deleting the record.
    const auto person = [&](const char* first) {
        const int id = NewId(QStringLiteral("g_osoby"));
        c().execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_nazwisko, o_imie1, o_a_tel_kom, o_zgoda_kontakt) "
                                   "VALUES (:id, 0, 'Okienna', :i, '600 100 200', 0)"),
                    {{QStringLiteral("id"), id}, {QStringLiteral("i"), QString::fromUtf8(first)}});
        return id;
    };
    const int keep = person("Klara");
    const int erase = person("Ewelina");
    // Counts the person's journal entries of one kind of operation. It works after the deletion
    // too, because the journal holds the key as a value of its own.
    const auto journal = [&](int id, const char* operation) {
        return c()
            .selectValue(QStringLiteral("SELECT COUNT(*) FROM dziennik_zmian WHERE dz_tabela = 'osoby' AND dz_klucz = :k "
                                        "AND dz_operacja = :o"),
                         {{QStringLiteral("k"), QString::number(id)}, {QStringLiteral("o"), QString::fromUtf8(operation)}})
            .toInt();
    };
    QStringList asked;
    // Says yes to everything and keeps the texts, so the test can tell which action asked: keeping
    // must ask nothing, erasing exactly once.
    const MessagePresenter previous = SetMessagePresenter([&](const MessageRequest& r) {
        asked << r.text;
        return true;
    });
    TPrzegladKartotekiOsob window;
    window.show();
    EXPECT_TRUE(window.actBezZmian->isChecked());
    EXPECT_EQ(window.List(), privacy::ReviewList::Unchanged);
    // Fetched once and used throughout; switching the view and the two actions change the rows of
    // this same data set.
    Dataset* ds = window.DataSet();
    EXPECT_EQ(ds->find(QStringLiteral("O_ID"), keep), -1) << "added today: not unchanged";
    window.actKontaktyBezZgody->trigger();
    EXPECT_EQ(window.List(), privacy::ReviewList::ContactsWithoutConsent);
    EXPECT_TRUE(window.actKontaktyBezZgody->isChecked());
    EXPECT_FALSE(window.actBezZmian->isChecked());
    // locate makes the person the current row, which the action below works on; find is used where
    // only the presence matters, with -1 for absent.
    ASSERT_TRUE(ds->locate(QStringLiteral("O_ID"), keep));
    EXPECT_EQ(ds->text(QStringLiteral("O_KONTAKT")), QStringLiteral("tel. kom."));
    EXPECT_EQ(ds->text(QStringLiteral("CLC_PARAFIANIN")), PlusMinus(0));
    window.resize(1000, 460);
    SaveScreenshot(window, QStringLiteral("przeglad_kartoteki_osob"));
    // The count is taken beforehand because the test is about the one entry that the keeping adds,
    // whatever the journal held earlier.
    const int changesBefore = journal(keep, "zmiana");
    window.actZachowaj->trigger();
    EXPECT_EQ(ds->find(QStringLiteral("O_ID"), keep), -1);
    EXPECT_EQ(journal(keep, "zmiana"), changesBefore + 1);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();

    // The list changed when the first person left it, so the second has to be made current again
    // before the action.
    ASSERT_TRUE(ds->locate(QStringLiteral("O_ID"), erase));
    window.actUsunDaneOsoby->trigger();
    ASSERT_EQ(asked.size(), 1);
    // The question must name the person about to be erased, so that the user can notice a wrong
    // row.
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Okienna Ewelina"))) << asked[0].toStdString();
    EXPECT_TRUE(c().selectRows(QStringLiteral("SELECT 1 FROM osoby WHERE o_id = :p"), {{QStringLiteral("p"), erase}}).isEmpty());
    EXPECT_EQ(ds->find(QStringLiteral("O_ID"), erase), -1);
    // The record is gone but the entry of its deletion remains in the journal.
    EXPECT_EQ(journal(erase, "usunięcie"), 1);
    SetMessagePresenter(previous);
}

// Telephone, mobile and e-mail of a person without consent are left out of the persons list,
// its exports and the person card, until the user asks for them in the list.
TEST_F(PrivacyTest, ContactDataWithoutConsentIsHiddenInListsExportsAndPrints)
{
    // The same number goes into both telephone columns, and the e-mail address is built from the
    // id, so one search per value finds any place where the person's contact data come out.
    const auto person = [&](const char* surname, const char* tel, int consent) {
        const int id = NewId(QStringLiteral("g_osoby"));
        c().execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_nazwisko, o_imie1, o_a_tel, o_a_tel_kom, o_a_email, "
                                   "o_zgoda_kontakt) VALUES (:id, 1, :n, 'Anna', :t, :t, :e, :z)"),
                    {{QStringLiteral("id"), id}, {QStringLiteral("n"), QString::fromUtf8(surname)},
                     {QStringLiteral("t"), QString::fromLatin1(tel)},
                     {QStringLiteral("e"), QStringLiteral("%1@example.pl").arg(id)}, {QStringLiteral("z"), consent}});
        return id;
    };
    const int consenting = person("Zgodna", "111 222 333", 1);
    const int silent = person("Bezzgodna", "444 555 666", 0);
    const QString silentMail = QStringLiteral("%1@example.pl").arg(silent);
    const MessagePresenter previous = SetMessagePresenter([](const MessageRequest&) { return true; });

    TOsoby list;
    list.show();
    Dataset* ds = list.DataSet();
    ASSERT_TRUE(ds->locate(QStringLiteral("O_ID"), consenting));
    // The CLC_ fields are what the list shows in place of the stored columns: filled for a person
    // with consent, empty for one without.
    EXPECT_EQ(ds->text(QStringLiteral("CLC_A_TEL")), QStringLiteral("111 222 333"));
    ASSERT_TRUE(ds->locate(QStringLiteral("O_ID"), silent));
    for (const char* field : {"CLC_A_TEL", "CLC_A_TEL_KOM", "CLC_A_EMAIL"})
        EXPECT_TRUE(ds->text(QString::fromLatin1(field)).isEmpty()) << field;

    // Runs the list's export through a scripted file chooser and returns the file's text. It is
    // read before returning, since the temporary directory is removed with the lambda's locals. If
    // no file can be opened the result is empty, which the caller's check for the surname turns
    // into a failure.
    const auto exported = [&] {
        QTemporaryDir dir;
        ModalScript modal;
        modal.then([&](QDialog& dialog) {
            auto& chooser = dynamic_cast<QFileDialog&>(dialog);
            chooser.setDirectory(dir.path());
            chooser.selectFile(QStringLiteral("osoby.csv"));
            return int(QDialog::Accepted);
        });
        list.Action(QStringLiteral("actEksport"))->trigger();
        QFile file(dir.filePath(QStringLiteral("osoby.csv")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const auto printed = [&](bool withoutConsent) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("osoba.pdf"));
        TprtOsoba card;
        // The card has its own switch, separate from the action in the list, so it is set here
        // before the export.
        card.ContactsWithoutConsent = withoutConsent;
        card.SetKey(silent);
        EXPECT_EQ(card.ExportPdf(file), TbcPrint::TExportResult::Saved);
        return ReadPdf(file).all();
    };
    struct Case {
        const char* name;
        bool withoutConsent;  // "Pokaż dane kontaktowe bez zgody"
    };
    for (const Case& k : {Case{"by default", false}, Case{"asked for", true}}) {
        SCOPED_TRACE(k.name);
        // trigger() flips the action, so it is used only if the state differs from what the case
        // wants; calling it each time would undo the default.
        if (list.actKontaktyBezZgody->isChecked() != k.withoutConsent)
            list.actKontaktyBezZgody->trigger();
        // Located anew, so the check does not depend on which row is current after the switch.
        ASSERT_TRUE(ds->locate(QStringLiteral("O_ID"), silent));
        EXPECT_EQ(ds->text(QStringLiteral("CLC_A_TEL")).isEmpty(), !k.withoutConsent);
        const QString csv = exported();
        // Proves that the person's row is in the file. Otherwise the number could be absent simply
        // because the row is.
        ASSERT_TRUE(csv.contains(QStringLiteral("Bezzgodna")));
        EXPECT_TRUE(csv.contains(QStringLiteral("111 222 333")));
        EXPECT_EQ(csv.contains(QStringLiteral("444 555 666")), k.withoutConsent);
        EXPECT_EQ(csv.contains(silentMail), k.withoutConsent);
        const QString pdf = printed(k.withoutConsent);
        ASSERT_TRUE(pdf.contains(QStringLiteral("Bezzgodna")));
        EXPECT_EQ(pdf.contains(QStringLiteral("444 555 666")), k.withoutConsent);
        EXPECT_EQ(pdf.contains(silentMail), k.withoutConsent);
    }
    // The record itself keeps them: the person window shows them.
    EXPECT_EQ(c().selectValue(QStringLiteral("SELECT o_a_tel FROM osoby WHERE o_id = :p"), {{QStringLiteral("p"), silent}}).toString(),
              QStringLiteral("444 555 666"));
    SetMessagePresenter(previous);
}

// The lowest refused value and then an accepted one go through the same edit, showing that a
// refused post neither saves the row nor throws away the user's editing.
TEST_F(PrivacyTest, TheSettingsRefuseYearsOutOfRangeAndKeepTheRowInEdit)
{
    TdmfWnioski module;
    Dataset* settings = module.qryUstawienia;
    settings->open();
    ASSERT_EQ(settings->rowCount(), 1);
    // The starting value, which the test of the lists set back to 5.
    EXPECT_EQ(settings->intValue(QStringLiteral("UOD_LAT_PRZEGLADU")), 5);
    QStringList shown;
    const MessagePresenter previous = SetMessagePresenter([&](const MessageRequest& r) {
        shown << r.text;
        return true;
    });
    settings->edit();
    settings->setValue(QStringLiteral("UOD_LAT_PRZEGLADU"), 0);
    EXPECT_FALSE(settings->post());
    EXPECT_TRUE(settings->isEditing());
    // Comparing the whole list requires exactly one message, in these words.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Pole „Lata bez zmian” musi mieć wartość od 1 do 99.")});
    // No second edit() is needed, because the refused post left the row open.
    settings->setValue(QStringLiteral("UOD_LAT_PRZEGLADU"), 7);
    EXPECT_TRUE(settings->post());
    SetMessagePresenter(previous);
    // Read from the table and not from the data set, so it shows that the accepted value was
    // really written. The 7 stays in the shared database, so a test added below starts from it.
    EXPECT_EQ(c().selectValue(QStringLiteral("SELECT uod_lat_przegladu FROM ustawienia_ochrony_danych")).toInt(), 7);
}

}  // namespace
}  // namespace olvex::test
