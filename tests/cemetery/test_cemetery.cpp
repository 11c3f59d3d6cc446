// The parish cemetery on a fresh database: a fee period that follows the last one, periods
// that overlap refused (by the data module and by the database), a full grave that asks, a
// grave with burials that stays, closing a grave, the graves filtered by their fees.
#include <QDate>
#include <functional>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "cemetery/cemeteryforms.h"
#include "cemetery/dmgroby.h"
#include "cemetery/groby.h"
#include "cemetery/plancmentarza.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbnumedit.h"
#include "forms/recordlink.h"
#include "printing/printdlg.h"
#include "registers/kzmarlych.h"
#include "registers/printfit.h"
#include "report/pdftext.h"
#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "registers/registerfixture.h"

namespace olvex::test {

// Each test here starts from empty grave, fee and burial tables, one cemetery row shared by the
// suite and a fixed today. The helpers insert rows straight into the database, past the checks of
// the data module, so a test can set up any state and then act through TdmfGroby or through the
// real windows. Results are read in three places: the module's dataset, the messages caught by
// presenter, and the stored rows. A check made after a post can therefore tell a refusal in the
// module from one in the database.
class CemeteryTest : public RegisterTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterTest::SetUpTestSuite();
        // The later tests open windows and prints by name, through RunModalForm and
        // CreatePrintForm, so the names are registered before any test runs.
        RegisterCemeteryForms();
        // Added once for the suite. SetUp does not empty this table, so the id stays valid for
        // every test.
        cemetery = addRow(QStringLiteral("miejsca_spocz_zm"), QStringLiteral("mpz"),
                          {{QStringLiteral("mpz_okreslenie"), QStringLiteral("Cmentarz parafialny")},
                           {QStringLiteral("mpz_lp"), 10}, {QStringLiteral("mpz_f_aktualny"), 1}});
        // The names go in with arg because a generator name is an identifier and cannot be bound
        // as a parameter. Starting at 100000 keeps the ids drawn from these three generators well
        // away from low ones.
        for (const char* generator : {"g_groby", "g_oplaty_za_groby", "g_pochowani"})
            connection().execute(QStringLiteral("SET GENERATOR %1 TO 100000").arg(QLatin1String(generator)));
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        // Burials and fees go before the graves they point to. The database refuses to delete a
        // grave that still has burials, so the other order would fail on rows left by the previous
        // test.
        emptyTables({"pochowani", "oplaty_za_groby", "groby"});
        // Default fee periods, receipt years and fee standings are reckoned from this day, which
        // makes the dates expected below constant.
        TdmfGroby::SetToday(kToday);
    }
    void TearDown() override
    {
        // The day is static state of the module and would outlive this fixture, so kToday is taken
        // back before the base class cleans up.
        TdmfGroby::SetToday({});
        RegisterTest::TearDown();
    }

    // Inserts a grave in the shared cemetery and returns its id. By default it has one place and
    // is free. The state given may not last: addBurial on a free grave leaves it occupied.
    static int addGrave(const QString& quarter, int row, int number, int places = 1, int state = sgWolny)
    {
        return addRow(QStringLiteral("groby"), QStringLiteral("grb"),
                      {{QStringLiteral("grb_mpz_id"), cemetery}, {QStringLiteral("grb_kwatera"), quarter},
                       {QStringLiteral("grb_rzad"), row}, {QStringLiteral("grb_numer"), number},
                       {QStringLiteral("grb_miejsc"), places}, {QStringLiteral("grb_stan"), state}});
    }
    // Inserts a fee paid on the first day of its period and returns its id. The receipts are filed
    // under the year 1900, so they take no numbers from the years in which the module numbers its
    // own, and a test may still expect number 1 in 2025.
    static int addFee(int grave, const QDate& first, const QDate& last)
    {
        // Counts on through the whole run and is not reset between tests, so no two of these fees
        // share a receipt number.
        static int receipt = 0;
        return addRow(QStringLiteral("oplaty_za_groby"), QStringLiteral("ozg"),
                      {{QStringLiteral("ozg_grb_id"), grave}, {QStringLiteral("ozg_od"), first},
                       {QStringLiteral("ozg_do"), last}, {QStringLiteral("ozg_kwota"), 100},
                       {QStringLiteral("ozg_dt_wplaty"), first}, {QStringLiteral("ozg_rok"), 1900},
                       {QStringLiteral("ozg_nr"), ++receipt}});
    }
    // Inserts a burial known only by its surname, with no link to the death register. Without an
    // exhumation date the burial takes a place in the grave.
    static int addBurial(int grave, const QString& surname, const QVariant& exhumed = {})
    {
        return addRow(QStringLiteral("pochowani"), QStringLiteral("pch"),
                      {{QStringLiteral("pch_grb_id"), grave}, {QStringLiteral("pch_nazwisko"), surname},
                       {QStringLiteral("pch_dt_ekshumacji"), exhumed}});
    }
    // The module over one grave, with its details open.
    static std::unique_ptr<TdmfGroby> moduleOn(int grave)
    {
        // The caller owns the module. The datasets the tests take from it, such as qryOplaty, are
        // plain pointers to be used only while it lives.
        auto m = std::make_unique<TdmfGroby>();
        TGraveFilter f;
        // With the list narrowed to one grave, that grave is the current row, so callers can edit
        // qryGroby without a locate first.
        f.graveId = grave;
        m->ApplyFilter(f);
        m->OpenDetails(grave);
        return m;
    }

    // A death of the register, buried at the cemetery on the funeral's day.
    static int addDeath(const QString& surname, const QDate& died, const QVariant& restingPlace = cemetery)
    {
        // The person's id also serves as the entry's number in the register, so two deaths of one
        // year do not get the same number.
        const int person = addPerson(surname, QStringLiteral("Jan"));
        // The funeral is three days after the death, at 11:00; a burial made from this entry is
        // expected to carry that date without the time. The default restingPlace is evaluated at
        // each call, so it holds the id set in SetUpTestSuite, not the initial 0. An empty
        // QVariant stores no resting place.
        return addGeneratedRow(QStringLiteral("zgony"), QStringLiteral("zgn"),
                               {{QStringLiteral("zgn_rok"), died.year()}, {QStringLiteral("zgn_lp"), person},
                                {QStringLiteral("zgn_o_id"), person}, {QStringLiteral("zgn_dt"), died},
                                {QStringLiteral("zgn_pogrzeb_dt"), QDateTime(died.addDays(3), QTime(11, 0))},
                                {QStringLiteral("zgn_pogrzeb_mpz_id"), restingPlace}});
    }
    // Does nothing unless OLVEX_SCREENSHOT_DIR is set, so an ordinary run writes no pictures. The
    // folder has to exist already, since saving an image does not create it.
    static void keepShot(QWidget& window, const char* name)
    {
        const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }

    // The boundary dates in the tests are chosen around this day: 2025-06-09 is the last day that
    // counts as expired, and 2025-06-10 is still paid.
    static inline const QDate kToday{2025, 6, 10};
    // Holds 0 until SetUpTestSuite stores the id of the cemetery row here.
    static inline int cemetery = 0;
};

TEST_F(CemeteryTest, AFeePeriodFollowsTheLastOneForTheSettingsYears)
{
    const int grave = addGrave(QStringLiteral("A"), 1, 1, 1, sgZajety);
    auto m = moduleOn(grave);
    Dataset* f = m->qryOplaty;

    f->append();  // the first fee starts on the day it is paid
    EXPECT_EQ(f->value(QStringLiteral("OZG_OD")).toDate(), kToday);
    // Both ends belong to the period, so twenty years from 2025-06-10 end the day before the
    // anniversary, on 2045-06-09.
    EXPECT_EQ(f->value(QStringLiteral("OZG_DO")).toDate(), QDate(2045, 6, 9));
    EXPECT_EQ(f->intValue(QStringLiteral("OZG_ROK")), 2025);
    EXPECT_EQ(f->intValue(QStringLiteral("OZG_NR")), 1);
    f->setValue(QStringLiteral("OZG_KWOTA"), 300);
    // The fee has to be stored, as the next append builds on it: the new period begins the day
    // after this one ends.
    ASSERT_TRUE(f->post());

    f->append();  // the next one the day after, with the next receipt number of the year
    EXPECT_EQ(f->value(QStringLiteral("OZG_OD")).toDate(), QDate(2045, 6, 10));
    EXPECT_EQ(f->value(QStringLiteral("OZG_DO")).toDate(), QDate(2065, 6, 9));
    // The receipt year is that of the payment, not of the period. Paid today, a period starting in
    // 2045 still takes the second number of 2025.
    EXPECT_EQ(f->intValue(QStringLiteral("OZG_NR")), 2);
    // Dropping the row leaves the first fee as the last one, so the next append starts from
    // 2045-06-10 again.
    f->cancel();

    // The settings' years, and a receipt paid in another year numbered in that year.
    connection().execute(QStringLiteral("UPDATE ustawienia_cmentarza SET ucm_lat_oplaty = 10, ucm_kwota_oplaty = 150"));
    f->append();
    // Ten years from 2045-06-10 end on 2055-06-09. The module is the one opened before the UPDATE,
    // so this also shows that the settings are read anew for each fee.
    EXPECT_EQ(f->value(QStringLiteral("OZG_DO")).toDate(), QDate(2055, 6, 9));
    EXPECT_EQ(f->value(QStringLiteral("OZG_KWOTA")).toDouble(), 150.0);
    // Changing the payment day renumbers the receipt at once, before any post. No receipt of 2026
    // exists, so the number falls from 2 to 1.
    f->setValue(QStringLiteral("OZG_DT_WPLATY"), QDate(2026, 1, 2));
    EXPECT_EQ(f->intValue(QStringLiteral("OZG_ROK")), 2026);
    EXPECT_EQ(f->intValue(QStringLiteral("OZG_NR")), 1);
    f->cancel();
    // SetUp does not touch the settings table, so the values are put back by hand. The grave
    // window test counts on twenty years.
    connection().execute(QStringLiteral("UPDATE ustawienia_cmentarza SET ucm_lat_oplaty = 20, ucm_kwota_oplaty = NULL"));
}

TEST_F(CemeteryTest, AnOverlappingPeriodIsRefused)
{
    const int grave = addGrave(QStringLiteral("A"), 1, 2, 1, sgZajety);
    // The period all the cases are measured against. Both of its ends are paid days, so sharing
    // just one of them is already an overlap.
    addFee(grave, QDate(2000, 1, 1), QDate(2019, 12, 31));
    const int other = addGrave(QStringLiteral("A"), 1, 3, 1, sgZajety);
    addFee(other, QDate(2020, 1, 1), QDate(2039, 12, 31));  // another grave's fee never counts
    struct Case {
        QDate first, last;
        bool refused;
    } cases[] = {
        {{2019, 12, 31}, {2039, 12, 30}, true},  // shares the last day
        {{1990, 1, 1}, {2000, 1, 1}, true},      // shares the first day
        {{2005, 1, 1}, {2006, 1, 1}, true},      // inside
        {{1990, 1, 1}, {2030, 1, 1}, true},      // around
        {{2020, 1, 1}, {2039, 12, 31}, false},   // the day after
        {{1980, 1, 1}, {1999, 12, 31}, false},   // the day before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString());
        // A new module for each case reads the fees as they are now stored, without a row the
        // previous case cancelled or deleted.
        auto m = moduleOn(grave);
        Dataset* f = m->qryOplaty;
        presenter.clear();
        f->append();
        // These two replace the period append proposes by itself, which here would be 2020-01-01
        // to 2039-12-31, the same as the fifth case.
        f->setValue(QStringLiteral("OZG_OD"), c.first);
        f->setValue(QStringLiteral("OZG_DO"), c.last);
        f->setValue(QStringLiteral("OZG_KWOTA"), 100);
        EXPECT_EQ(f->post(), !c.refused);
        if (c.refused) {
            ASSERT_EQ(presenter.count(), 1);
            EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("nakłada się na opłatę nr")))
                << presenter.last().text.toStdString();
            EXPECT_TRUE(f->isEditing());  // what was typed stays
            f->cancel();
        } else {
            // Deleted directly in the database, so each later case and the final check meet only
            // the original fee. That last attempt overlaps it from June to December 2019.
            connection().execute(QStringLiteral("DELETE FROM oplaty_za_groby WHERE ozg_id = :id"),
                                 {{QStringLiteral("id"), f->value(QStringLiteral("OZG_ID"))}});
        }
    }
    // The database refuses it whoever writes.
    EXPECT_THROW(addFee(grave, QDate(2019, 6, 1), QDate(2020, 6, 1)), db::DbError);
}

TEST_F(CemeteryTest, AFullGraveAsksBeforeABurial)
{
    // The grave has two places and starts free, so the state read below can only have changed
    // through the burials.
    const int grave = addGrave(QStringLiteral("B"), 1, 1, 2);
    addBurial(grave, QStringLiteral("Nowak"));
    addBurial(grave, QStringLiteral("Exhumed"), QDate(2001, 1, 1));  // takes no place
    // Two burials are stored, but only the one without an exhumation date is counted.
    EXPECT_EQ(TdmfGroby::BuriedCount(grave), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT grb_stan FROM groby WHERE grb_id = :id"), {{QStringLiteral("id"), grave}}).toInt(),
              sgZajety);  // a burial makes the free grave occupied

    auto m = moduleOn(grave);
    Dataset* p = m->qryPochowani;
    p->append();  // the second place is free: no question
    p->setValue(QStringLiteral("PCH_NAZWISKO"), QStringLiteral("Nowakowa"));
    // Cleared just before the post, so an empty presenter afterwards means that this post asked
    // nothing.
    presenter.clear();
    ASSERT_TRUE(p->post());
    EXPECT_TRUE(presenter.empty());

    p->append();  // now full: asked, and No keeps the row in edit
    p->setValue(QStringLiteral("PCH_NAZWISKO"), QStringLiteral("Nowak"));
    p->setValue(QStringLiteral("PCH_IMIONA"), QStringLiteral("Jan"));
    // The reply is set before the post because the question is asked, and must be answered, inside
    // it.
    presenter.answer(false);
    EXPECT_FALSE(p->post());
    ASSERT_EQ(presenter.count(), 1);
    // The two counted are Nowak and Nowakowa. The exhumed burial is in the table too but is left
    // out of the figure.
    EXPECT_EQ(presenter.last().text, QStringLiteral("W grobie nie ma wolnego miejsca (miejsc: 2, pochowanych: 2). "
                                                    "Czy mimo to zapisać pochówek?"));
    EXPECT_TRUE(p->isEditing());
    // The same row is posted again with the other reply, and nothing has to be typed a second
    // time.
    presenter.answer(true);
    EXPECT_TRUE(p->post());
    // Three in a grave for two: the number of places is a limit to ask about, not a cap on the
    // count.
    EXPECT_EQ(TdmfGroby::BuriedCount(grave), 3);

    // Changing the remarks of one already there asks nothing.
    presenter.clear();
    // The cursor is still on the burial just saved. The grave is now over its limit, 3 in 2
    // places, so this shows that the question depends on taking a new place and not on the grave
    // being full.
    p->edit();
    p->setValue(QStringLiteral("PCH_UWAGI"), QStringLiteral("tablica"));
    EXPECT_TRUE(p->post());
    EXPECT_TRUE(presenter.empty());
}

TEST_F(CemeteryTest, ABurialNeedsADeathOrASurname)
{
    const int grave = addGrave(QStringLiteral("B"), 1, 2);
    auto m = moduleOn(grave);
    Dataset* p = m->qryPochowani;
    p->append();
    // A first name alone does not say who is buried, since neither a surname nor a death entry is
    // given.
    p->setValue(QStringLiteral("PCH_IMIONA"), QStringLiteral("Anna"));
    EXPECT_FALSE(p->post());
    ASSERT_EQ(presenter.count(), 1);
    // The message uses the label the user sees and not the column name PCH_NAZWISKO.
    EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("„Nazwisko”")));
    EXPECT_TRUE(p->isEditing());
    p->cancel();
}

TEST_F(CemeteryTest, AGraveOutsideTheLimitsIsRefusedInWords)
{
    struct Case {
        const char* field;
        int value;
        // Rows and numbers are checked from below only in these cases, while places are tried just
        // outside both ends of 1 to 99.
        const char* message;
    } cases[] = {
        {"GRB_RZAD", 0, "Pole „Rząd” musi mieć wartość co najmniej 1."},
        {"GRB_NUMER", -3, "Pole „Numer” musi mieć wartość co najmniej 1."},
        {"GRB_MIEJSC", 0, "Pole „Miejsc” musi mieć wartość od 1 do 99."},
        {"GRB_MIEJSC", 100, "Pole „Miejsc” musi mieć wartość od 1 do 99."},
    };
    auto m = std::make_unique<TdmfGroby>();
    // An empty filter leaves nothing out, so the module lists all graves.
    m->ApplyFilter({});
    Dataset* g = m->qryGroby;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        presenter.clear();
        g->append();
        // The place is filled with good values first and the field under test is overwritten last,
        // so one rule is broken at a time and exactly one message is expected.
        g->setValue(QStringLiteral("GRB_MPZ_ID"), cemetery);
        g->setValue(QStringLiteral("GRB_KWATERA"), QStringLiteral("Z"));
        g->setValue(QStringLiteral("GRB_RZAD"), 1);
        g->setValue(QStringLiteral("GRB_NUMER"), 1);
        g->setValue(QString::fromLatin1(c.field), c.value);
        EXPECT_FALSE(g->post());
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().text, QString::fromUtf8(c.message));
        EXPECT_TRUE(g->isEditing());
        g->cancel();
    }
    // The table was empty at the start, so zero shows that none of the four rows reached the
    // database.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM groby")).toInt(), 0);
}

TEST_F(CemeteryTest, AGraveWithBurialsIsNeverDeleted)
{
    const int full = addGrave(QStringLiteral("C"), 1, 1);
    // An exhumed burial frees its place but still holds the grave: BuriedCount would give 0 here,
    // and the deletion is refused all the same.
    addBurial(full, QStringLiteral("Kowalski"), QDate(1999, 1, 1));  // even one exhumed
    const int empty = addGrave(QStringLiteral("C"), 1, 2);
    auto m = std::make_unique<TdmfGroby>();
    m->ApplyFilter({});
    Dataset* g = m->qryGroby;
    // remove acts on the current row, so the grave has to be located first.
    ASSERT_TRUE(g->locate(QStringLiteral("GRB_ID"), full));
    EXPECT_FALSE(g->remove());
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(QStringLiteral("Nie można usunąć grobu, w którym są pochowani")));
    // The refusal leaves the dataset usable, and the same module goes on to delete the empty
    // grave.
    ASSERT_TRUE(g->locate(QStringLiteral("GRB_ID"), empty));
    EXPECT_TRUE(g->remove());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM groby")).toInt(), 1);
    // The database keeps the rule too.
    EXPECT_THROW(connection().execute(QStringLiteral("DELETE FROM groby WHERE grb_id = :id"), {{QStringLiteral("id"), full}}),
                 db::DbError);
}

TEST_F(CemeteryTest, ClosingAGraveAsksWithWhatItsFeeSays)
{
    struct Case {
        const char* name;
        QDate paidUntil;  // null: never paid
        const char* question;
    } cases[] = {
        {"expired", {2025, 6, 9}, "Opłata za grób wygasła 09.06.2025. Czy zamknąć grób?"},
        {"never paid", {}, "Za grób nigdy nie wniesiono opłaty. Czy zamknąć grób?"},
        {"still paid", {2025, 6, 10}, "Opłata za grób jest ważna do 10.06.2025. Czy mimo to zamknąć grób?"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number grows with each case, so the three graves stand at different places: D, row
        // 1, numbers 1 to 3.
        const int grave = addGrave(QStringLiteral("D"), 1, ++number, 1, sgDoZamkniecia);
        // A grave never paid for gets no fee row at all, rather than a fee without dates.
        if (c.paidUntil.isValid())
            addFee(grave, QDate(2000, 1, 1), c.paidUntil);
        auto m = moduleOn(grave);
        Dataset* g = m->qryGroby;
        // No comes first, since the grave has to stay open for the second round. The same question
        // is expected both times.
        for (bool yes : {false, true}) {
            presenter.clear();
            presenter.answer(yes);
            g->edit();
            g->setValue(QStringLiteral("GRB_STAN"), static_cast<int>(sgZamkniety));
            // The reply decides the outcome: No makes post return false, Yes stores the closed
            // state.
            EXPECT_EQ(g->post(), yes);
            ASSERT_EQ(presenter.count(), 1);
            EXPECT_EQ(presenter.last().text, QString::fromUtf8(c.question));
            // After No the row is still in edit with the new state typed in. Cancelling restores
            // the old state, so the next round closes the grave anew and is asked again.
            if (!yes)
                g->cancel();
        }
        // Read from the database, so the dataset's own copy cannot hide a state that was not
        // written.
        EXPECT_EQ(value(QStringLiteral("SELECT grb_stan FROM groby WHERE grb_id = :id"), {{QStringLiteral("id"), grave}}).toInt(),
                  sgZamkniety);
    }
}

TEST_F(CemeteryTest, TheListFiltersGravesByTheirFeesAtTheYearsBoundaries)
{
    // Today is 2025-06-10: paid until yesterday has expired, until the year's last day is
    // expiring, from the next year's first day on is paid; a free grave owes nothing.
    struct Case {
        QDate paidUntil;
        // The state is weighed before the date. A free or closed grave owes nothing even with a
        // fee that ended in 2020, while a reserved grave never paid for counts as expired.
        int state;
        TFeeStanding standing;
    } cases[] = {
        {{2025, 6, 9}, sgZajety, TFeeStanding::Expired},   {{2025, 6, 10}, sgZajety, TFeeStanding::Expiring},
        {{2025, 12, 31}, sgZajety, TFeeStanding::Expiring}, {{2026, 1, 1}, sgZajety, TFeeStanding::Paid},
        {{}, sgZarezerwowany, TFeeStanding::Expired},      {{2020, 1, 1}, sgWolny, TFeeStanding::NotDue},
        {{2020, 1, 1}, sgZamkniety, TFeeStanding::NotDue},
    };
    // Keyed by the grave's id, so the rows listed below can be compared with what each case
    // expects.
    std::map<int, TFeeStanding> expected;
    int number = 0;
    for (const Case& c : cases) {
        const int grave = addGrave(QStringLiteral("E"), 1, ++number, 1, c.state);
        if (c.paidUntil.isValid())
            addFee(grave, QDate(2000, 1, 1), c.paidUntil);
        expected[grave] = c.standing;
        // The rule in code is checked here and the filter of the list below against the same
        // expectations, so the two cannot drift apart unnoticed. A missing date goes in as an
        // empty QVariant, not as one holding an invalid QDate.
        EXPECT_EQ(FeeStanding(c.state, c.paidUntil.isValid() ? QVariant(c.paidUntil) : QVariant(), kToday), c.standing)
            << number;
    }
    auto m = std::make_unique<TdmfGroby>();
    for (auto [fee, standing] : {std::pair{TGraveFilter::Fee::Expired, TFeeStanding::Expired},
                                 std::pair{TGraveFilter::Fee::ExpiringThisYear, TFeeStanding::Expiring}}) {
        TGraveFilter f;
        f.fee = fee;
        m->ApplyFilter(f);
        std::set<int> listed, wanted;
        // The set keeps each id once, so the walk ends when as many different graves have been
        // seen as the list has rows.
        for (Dataset* g = m->qryGroby; listed.size() < static_cast<size_t>(g->rowCount()); g->next())
            listed.insert(g->intValue(QStringLiteral("GRB_ID")));
        // For Expired this gathers the first and the fifth grave, for Expiring the second and the
        // third. The paid grave and the two that owe nothing must appear in neither list.
        for (auto [grave, s] : expected)
            if (s == standing)
                wanted.insert(grave);
        EXPECT_EQ(listed, wanted);
    }
}

TEST_F(CemeteryTest, TheListFiltersByQuarterStateHolderAndBuriedName)
{
    const int holder = addPerson(QStringLiteral("Wiśniewski"), QStringLiteral("Adam"));
    const int a = addGrave(QStringLiteral("A"), 1, 1, 1, sgZarezerwowany);
    const int b = addGrave(QStringLiteral("B"), 1, 1);
    // Only the second holder is set, so the holder filter finds this grave only if it looks at
    // that column too.
    connection().execute(QStringLiteral("UPDATE groby SET grb_dysp2_o_id = :o WHERE grb_id = :g"),
                         {{QStringLiteral("o"), holder}, {QStringLiteral("g"), a}});
    // The burial takes the only place of this grave, which leaves the other as the only one with a
    // free place.
    addBurial(b, QStringLiteral("Żak"));
    struct Case {
        const char* name;
        // Each case changes one field of an otherwise empty filter, so a wrong result points to
        // that field.
        std::function<void(TGraveFilter&)> narrow;
        std::set<int> graves;
    } cases[] = {
        {"quarter", [](TGraveFilter& f) { f.quarter = QStringLiteral("B"); }, {b}},
        {"state", [](TGraveFilter& f) { f.state = sgZarezerwowany; }, {a}},
        {"second holder, any case", [](TGraveFilter& f) { f.holder = QStringLiteral("wiś"); }, {a}},
        {"buried", [](TGraveFilter& f) { f.buried = QStringLiteral("żA"); }, {b}},
        {"a free place", [](TGraveFilter& f) { f.freePlace = true; }, {a}},
        {"nothing", [](TGraveFilter&) {}, {a, b}},
    };
    // One module serves all the cases, so each filter has to replace the one before it. The last
    // case would find fewer than two graves if anything were left over.
    auto m = std::make_unique<TdmfGroby>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGraveFilter filter;
        c.narrow(filter);
        m->ApplyFilter(filter);
        std::set<int> listed;
        Dataset* g = m->qryGroby;
        // Goes back to the first row before collecting, so the walk does not depend on where the
        // cursor stands after the filter.
        for (g->first(); listed.size() < static_cast<size_t>(g->rowCount()); g->next())
            listed.insert(g->intValue(QStringLiteral("GRB_ID")));
        EXPECT_EQ(listed, c.graves);
    }
}

// The grave window as a user fills it: the place typed, the holder from the picker, a fee
// added from its tab (which saves the new grave first) with the amount typed in the Polish
// form; the list then shows the grave paid until the period's end.
TEST_F(CemeteryTest, TheGraveWindowMakesAGraveWithItsHolderAndFee)
{
    const int holder = addPerson(QStringLiteral("Zieliński"), QStringLiteral("Piotr"));
    // The person the picker will hand back in this test. It has to be set before the pick button
    // is clicked.
    chosenPerson() = personRecord(holder);
    auto list = openList<TGroby>();
    ModalScript script;
    QString payer, receipt;
    // This step is only stored here. It runs when the next modal window opens, and the value it
    // returns is taken as that window's result.
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        // A cast to a reference throws if another window opened, so a wrong window fails at once
        // instead of being typed into.
        auto& grave = dynamic_cast<TGrob&>(dialog);
        for (auto [name, text] : {std::pair{"edtKwatera", "B"}, std::pair{"edtRzad", "3"}, std::pair{"edtNumer", "7"},
                                  std::pair{"edtMiejsc", "2"}}) {
            auto* edit = grave.Field<DbLineEdit>(name);
            edit->setFocus();
            // The selection makes the typed text replace whatever the field already holds, such as
            // a default number, instead of adding to it.
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        auto* cemeteries = grave.Field<DbLookupCombo>("cbxCmentarz");
        const int index = cemeteries->findText(QStringLiteral("Cmentarz parafialny"));
        EXPECT_GE(index, 0);
        cemeteries->setCurrentIndex(index);
        // In Qt, setCurrentIndex called from code does not emit activated, which comes only from a
        // user's choice. It is emitted by hand so that handlers of a user's choice run too.
        emit cemeteries->activated(index);
        grave.lnkDysponent->btnPick->click();
        grave.pgcSzczegoly->setCurrentWidget(grave.tabOplaty);
        // The step for the fee window is queued before the fee is added, because the trigger below
        // does not return until that window has closed.
        script.then([&](QDialog& feeDialog) {
            ModalScript::show(feeDialog);
            auto& fee = dynamic_cast<TOplataZaGrob&>(feeDialog);
            // Kept for checking after the windows have closed: the payer should already be the
            // grave's holder, with nothing typed.
            payer = fee.Field<DbLineEdit>("edtWplacajacy")->text();
            receipt = fee.Field<DbLineEdit>("edtNr")->text();
            auto* amount = fee.Field<DbNumEdit>("edtKwota");
            amount->setFocus();
            // A space groups the thousands and a comma marks the decimals, so the stored amount
            // should be 1000.5.
            QTest::keyClicks(amount, QStringLiteral("1 000,50"));
            keepShot(fee, "TOplataZaGrob");
            fee.btnZapisz->click();
            return fee.result();
        });
        // The fee is written against the grave's id, so the grave has to be stored before the fee
        // window opens. Control comes back here once the fee is saved.
        grave.tabOplaty->actDodaj->trigger();
        keepShot(grave, "TGrob");
        grave.btnZapisz->click();
        return grave.result();
    });
    // Everything scripted above runs inside this call, so the strings it fills can be read only
    // after it.
    list->actDodaj->trigger();
    // Zero means both steps were used, so the grave window and the fee window each opened.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(payer, QStringLiteral("Zieliński Piotr"));
    EXPECT_EQ(receipt, QStringLiteral("1"));
    // One grave with one fee gives a single joined row. The checks below go by position and have
    // to follow the order of these columns.
    const QVariantList stored = row(QStringLiteral(
        "SELECT grb_kwatera, grb_rzad, grb_numer, grb_miejsc, grb_dysp_o_id, grb_mpz_id, ozg_od, ozg_do, ozg_kwota,"
        " ozg_wplacajacy_o_id FROM groby JOIN oplaty_za_groby ON ozg_grb_id = grb_id"));
    // Stops the test before the indexing below if no row came back.
    ASSERT_EQ(stored.size(), 10);
    EXPECT_EQ(stored[0].toString(), QStringLiteral("B"));
    EXPECT_EQ(stored[1].toInt(), 3);
    EXPECT_EQ(stored[2].toInt(), 7);
    EXPECT_EQ(stored[3].toInt(), 2);
    EXPECT_EQ(stored[4].toInt(), holder);
    EXPECT_EQ(stored[5].toInt(), cemetery);
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    EXPECT_EQ(stored[6].toDate(), kToday);
    EXPECT_EQ(stored[7].toDate(), QDate(2045, 6, 9));
    EXPECT_DOUBLE_EQ(stored[8].toDouble(), 1000.5);
    EXPECT_EQ(stored[9].toInt(), holder);
    Dataset* d = list->DataSet();
    // The list shows the new grave without being opened again, along with its paid-until date and
    // its holder's name.
    ASSERT_EQ(d->rowCount(), 1);
    EXPECT_EQ(d->value(QStringLiteral("GRB_OPLACONY_DO")).toDate(), QDate(2045, 6, 9));
    EXPECT_EQ(d->text(QStringLiteral("CLC_DYSPONENT")), QStringLiteral("Zieliński Piotr"));

    // The settings: a number of years outside 1..99 refused in words, the window kept open.
    ModalScript settings;
    QString refusal;
    settings.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& window = dynamic_cast<TUstawieniaCmentarza&>(dialog);
        auto* years = window.Field<DbLineEdit>("edtLata");
        // Both values are typed in the same window: 0 is refused and leaves it open, then 25 is
        // accepted and ends it.
        for (const char* typed : {"0", "25"}) {
            years->setFocus();
            years->selectAll();
            QTest::keyClicks(years, QString::fromLatin1(typed));
            // Moving the focus to another field ends the typing in this one before Save is
            // clicked, as it would for a user.
            window.Field<DbNumEdit>("edtKwota")->setFocus();
            presenter.clear();
            window.btnZapisz->click();
            // Keeps only the first message, so the accepted value cannot overwrite the refusal
            // checked later.
            if (refusal.isEmpty() && !presenter.empty())
                refusal = presenter.last().text;
        }
        return window.result();
    });
    list->actUstawienia->trigger();
    EXPECT_EQ(refusal, QStringLiteral("Pole „Lata opłaty” musi mieć wartość od 1 do 99."));
    EXPECT_EQ(TdmfGroby::FeeYears(), 25);
    // The 25 was really stored, and later tests expect twenty years.
    connection().execute(QStringLiteral("UPDATE ustawienia_cmentarza SET ucm_lat_oplaty = 20"));

    // The filters: a holder found by the beginning of the surname, another one not.
    list->edtDysponent->setText(QStringLiteral("ziel"));
    // Typing in the field alone changes nothing yet. The list is filtered when the action runs.
    list->actFiltruj->trigger();
    EXPECT_EQ(d->rowCount(), 1);
    list->edtDysponent->setText(QStringLiteral("Nowak"));
    list->actFiltruj->trigger();
    EXPECT_EQ(d->rowCount(), 0);
    // Clearing the filters has to drop the surname that matched nobody, and the grave comes back.
    list->actWyczysc->trigger();
    EXPECT_EQ(d->rowCount(), 1);
    keepShot(*list, "TGroby");
}

// The deaths of a year placed in graves from the death register: each into the grave chosen
// (a double grave takes two, the third asks), the burial day from the funeral; a death
// already buried opens its grave instead of burying it again.
TEST_F(CemeteryTest, TheDeathsOfAYearArePlacedInGraves)
{
    const int single = addGrave(QStringLiteral("A"), 1, 1, 1);
    const int twin = addGrave(QStringLiteral("A"), 1, 2, 2);
    // The last death is on 31 December, so its burial falls on 2025-01-03 and shows that the
    // burial date may lie in the next year.
    const QDate days[] = {{2024, 1, 15}, {2024, 3, 2}, {2024, 7, 30}, {2024, 12, 31}};
    std::vector<int> deaths;
    // The month makes the surnames differ: Zmarły 1, 3, 7 and 12.
    for (const QDate& day : days)
        deaths.push_back(addDeath(QStringLiteral("Zmarły %1").arg(day.month()), day));
    // Read by position: the first death goes to the single grave, the other three to the double
    // one, so the fourth finds both its places taken.
    const int placeIn[] = {single, twin, twin, twin};
    for (size_t i = 0; i < deaths.size(); ++i) {
        SCOPED_TRACE(i);
        ModalScript script;
        presenter.clear();
        if (i == 3)
            presenter.answer(true);  // the double grave is full: buried all the same
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            auto& window = dynamic_cast<TGrobZgonu&>(dialog);
            // A full grave is listed only when asked for.
            Dataset* graves = window.dmfGroby->qryGroby;
            // Until the fourth round the wanted grave still has a place and is found. By then the
            // double grave holds the second and third deaths, so the list of free graves no longer
            // shows it.
            EXPECT_EQ(graves->locate(QStringLiteral("GRB_ID"), placeIn[i]), i != 3);
            // Unticking the box refreshes the list at once, so the full grave can be located on
            // the line below.
            if (i == 3)
                window.chkWolneMiejsce->setChecked(false);
            EXPECT_TRUE(graves->locate(QStringLiteral("GRB_ID"), placeIn[i]));
            if (i == 0)
                keepShot(window, "TGrobZgonu");
            // Buries into the current row of the grave list, which is the one just located.
            window.btnPochowaj->click();
            return window.result();
        });
        // The window returns the id of the grave used, so the choice made in the list is checked
        // before the tables are read.
        EXPECT_EQ(RunModalForm(QStringLiteral("TGrobZgonu"), nullptr, deaths[i]).toInt(), placeIn[i]);
        EXPECT_EQ(script.pending(), 0);
        // Only the fourth burial raises a question. The first three find a free place and pass
        // without a message.
        EXPECT_EQ(presenter.count(), i == 3 ? 1 : 0);
        // Looks the burial up by its death, which proves the link to the register as well as the
        // copied dates.
        const QVariantList burial = row(QStringLiteral("SELECT pch_grb_id, pch_dt_zgonu, pch_dt_pochowania FROM pochowani"
                                                       " WHERE pch_zgn_id = :id"),
                                        {{QStringLiteral("id"), deaths[i]}});
        ASSERT_EQ(burial.size(), 3);
        EXPECT_EQ(burial[0].toInt(), placeIn[i]);
        EXPECT_EQ(burial[1].toDate(), days[i]);
        EXPECT_EQ(burial[2].toDate(), days[i].addDays(3));
    }
    EXPECT_EQ(value(QStringLiteral("SELECT grb_stan FROM groby WHERE grb_id = :id"), {{QStringLiteral("id"), twin}}).toInt(),
              sgZajety);

    // Once buried: the grave window opens on the grave, and nothing is added.
    ModalScript script;
    QString shown;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        shown = dynamic_cast<TGrob&>(dialog).Field<DbLineEdit>("edtNumer")->text();
        return int(QDialog::Rejected);
    });
    // The second death lies in the double grave, whose number is 2. The grave's id comes back even
    // though its window was closed with Rejected.
    EXPECT_EQ(RunModalForm(QStringLiteral("TGrobZgonu"), nullptr, deaths[1]).toInt(), twin);
    EXPECT_EQ(shown, QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM pochowani")).toInt(), 4);

    // A death with no resting place is told so.
    presenter.clear();
    const int nowhere = addDeath(QStringLiteral("Bez miejsca"), QDate(2024, 5, 5), QVariant());
    // No dialog step is scripted because no window is expected here, only one message and an empty
    // result.
    EXPECT_TRUE(RunModalForm(QStringLiteral("TGrobZgonu"), nullptr, nowhere).isNull());
    EXPECT_EQ(presenter.count(), 1);

    // In the death register "Grób…" is offered while the entry names a resting place.
    auto deathList = openList<TKZmarlych>();
    Dataset* z = deathList->DataSet();
    ASSERT_TRUE(z->locate(QStringLiteral("ZGN_ID"), nowhere));
    // The action follows the current row, and after moving by code its state is refreshed by hand
    // before it is read.
    deathList->UpdateActions();
    EXPECT_FALSE(deathList->actGrob->isEnabled());
    ASSERT_TRUE(z->locate(QStringLiteral("ZGN_ID"), deaths[0]));
    deathList->UpdateActions();
    ASSERT_TRUE(deathList->actGrob->isEnabled());
    ModalScript fromRegister;
    QString seen;
    fromRegister.then([&](QDialog& dialog) {
        seen = dialog.objectName();
        return int(QDialog::Rejected);
    });
    deathList->actGrob->trigger();
    EXPECT_EQ(seen, QStringLiteral("TGrob"));  // buried already: its grave
}

// From the death register into a grave made there: the new grave is of the death's cemetery,
// and the burial goes into it.
TEST_F(CemeteryTest, ADeathIsBuriedInAGraveMadeForIt)
{
    const int death = addDeath(QStringLiteral("Lis"), QDate(2025, 5, 1));
    ModalScript script;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& window = dynamic_cast<TGrobZgonu&>(dialog);
        // Queued from inside the first step, so it is waiting when the button for a new grave
        // opens the second window.
        script.then([&](QDialog& graveDialog) {
            ModalScript::show(graveDialog);
            auto& grave = dynamic_cast<TGrob&>(graveDialog);
            // Only the place is typed. The cemetery is left alone on purpose, as it should come
            // from the death's resting place.
            for (auto [name, text] : {std::pair{"edtKwatera", "C"}, std::pair{"edtRzad", "4"}, std::pair{"edtNumer", "9"}}) {
                auto* edit = grave.Field<DbLineEdit>(name);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromLatin1(text));
            }
            grave.btnZapisz->click();
            return grave.result();
        });
        window.btnNowyGrob->click();
        // The new grave is the current one once its window has closed, so the burial goes into it
        // without a locate.
        window.btnPochowaj->click();
        return window.result();
    });
    const QVariant grave = RunModalForm(QStringLiteral("TGrobZgonu"), nullptr, death);
    EXPECT_EQ(script.pending(), 0);
    // The table was empty, so this single row has to be the grave made through the window, and its
    // id must equal the one returned.
    const QVariantList made = row(QStringLiteral("SELECT grb_id, grb_mpz_id, grb_kwatera, grb_rzad, grb_numer, grb_stan FROM groby"));
    ASSERT_EQ(made.size(), 6);
    EXPECT_EQ(made[0], grave);
    EXPECT_EQ(made[1].toInt(), cemetery);
    EXPECT_EQ(made[2].toString(), QStringLiteral("C"));
    // The grave was made with no state chosen, and the burial turned it into an occupied one.
    EXPECT_EQ(made[5].toInt(), sgZajety);
    EXPECT_EQ(value(QStringLiteral("SELECT pch_grb_id FROM pochowani WHERE pch_zgn_id = :id"), {{QStringLiteral("id"), death}}),
              grave);
}

// The prints read back from PDF: the grave card with its holder's address, burials and fees;
// the cemetery book by quarter; the graves whose last paid day falls in a year (both ends of
// the year, a renewed grave and a closed one left out); the receipt of a fee.
TEST_F(CemeteryTest, ThePrintsShowTheGravesTheirBurialsAndFees)
{
    const int holder = addPerson(QStringLiteral("Kamińska"), QStringLiteral("Ewa"),
                                 {{QStringLiteral("o_a_miejscowosc"), QStringLiteral("Zwierzyniec")},
                                  {QStringLiteral("o_a_ulica"), QStringLiteral("Polna")},
                                  {QStringLiteral("o_a_nr_domu"), QStringLiteral("12")},
                                  {QStringLiteral("o_a_kod_pocztowy"), QStringLiteral("22-470")}});
    const int family = addGrave(QStringLiteral("A"), 2, 5, 3, sgZajety);
    connection().execute(QStringLiteral("UPDATE groby SET grb_dysp_o_id = :o WHERE grb_id = :g"),
                         {{QStringLiteral("o"), holder}, {QStringLiteral("g"), family}});
    const int death = addDeath(QStringLiteral("Kamiński"), QDate(2020, 2, 3));
    // This burial carries no name of its own. The prints have to take Kamiński Jan from the death
    // it is linked to.
    addRow(QStringLiteral("pochowani"), QStringLiteral("pch"),
           {{QStringLiteral("pch_grb_id"), family}, {QStringLiteral("pch_zgn_id"), death},
            {QStringLiteral("pch_dt_zgonu"), QDate(2020, 2, 3)}, {QStringLiteral("pch_dt_pochowania"), QDate(2020, 2, 6)}});
    // The older burial is added second and the newer fee is added first, so the order expected on
    // the card can only come from sorting by date, not from the order of entry.
    addRow(QStringLiteral("pochowani"), QStringLiteral("pch"),
           {{QStringLiteral("pch_grb_id"), family}, {QStringLiteral("pch_nazwisko"), QStringLiteral("Kamiński")},
            {QStringLiteral("pch_imiona"), QStringLiteral("Józef")}, {QStringLiteral("pch_dt_pochowania"), QDate(1931, 5, 1)}});
    addFee(family, QDate(2006, 1, 1), QDate(2025, 12, 31));
    // The id is kept for the receipt, which should show this older fee and not the latest one of
    // the grave.
    const int fee = addFee(family, QDate(1986, 1, 1), QDate(2005, 12, 31));
    // The expiring list of 2025: its first and last day count, the year around them not.
    int n = 0;
    std::map<QDate, int> ending;
    // Only the middle date falls in 2025. The other two lie one day outside the year, so an error
    // of a single day at either end would show.
    for (const QDate& last : {QDate(2024, 12, 31), QDate(2025, 1, 1), QDate(2026, 1, 1)}) {
        ending[last] = addGrave(QStringLiteral("B"), 1, ++n, 1, sgZarezerwowany);
        addFee(ending[last], QDate(2000, 1, 1), last);
    }
    // A fee of this grave ends in 2025, but a later one runs to 2045-03-01. Only the last paid day
    // counts, so it must stay off the list.
    const int renewed = addGrave(QStringLiteral("B"), 1, ++n, 1, sgZajety);
    addFee(renewed, QDate(2000, 1, 1), QDate(2025, 3, 1));
    addFee(renewed, QDate(2025, 3, 2), QDate(2045, 3, 1));
    const int closed = addGrave(QStringLiteral("B"), 1, ++n, 1, sgZamkniety);
    addFee(closed, QDate(2000, 1, 1), QDate(2025, 7, 1));

    auto pdf = [&](const char* name, const std::function<void(TbcPrintDlg&)>& handOver) {
        std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QString::fromLatin1(name)));
        EXPECT_NE(print, nullptr);
        // The caller passes the key or the year before the export, because the content of the
        // print depends on it.
        handOver(*print);
        const QString file = pdfFile(name) + QStringLiteral(".pdf");
        EXPECT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
        // PDF text may hold non-breaking spaces, for example within an amount. Turning them into
        // plain ones lets the expected strings be written with ordinary spaces.
        return ReadPdf(file).all().replace(QChar(0x00A0), u' ');
    };
    // InOrder puts here the text it could not find, and each failure message shows it ahead of the
    // full text of the print.
    QString missing;
    const QString card = pdf("TprtKartaGrobu", [&](TbcPrintDlg& w) { w.SetKey(family); });
    // The texts must follow one another in this order, which also checks the sorting: the burial
    // of 1931 before that of 2020, and the fee from 1986 before the one from 2006.
    EXPECT_TRUE(InOrder(card, {QStringLiteral("KARTA GROBU"), QStringLiteral("Cmentarz parafialny, kwatera A, rząd 2, nr 5"),
                               QStringLiteral("zajęty"), QStringLiteral("Kamińska Ewa"),
                               QStringLiteral("Zwierzyniec, ul. Polna 12, 22-470"), QStringLiteral("Kamiński Józef"),
                               QStringLiteral("1931-05-01"), QStringLiteral("Kamiński Jan"), QStringLiteral("2020-02-03"),
                               QStringLiteral("1986-01-01 – 2005-12-31: 100,00 zł"), QStringLiteral("2006-01-01 – 2025-12-31")},
                        &missing))
        << missing.toStdString() << "\n" << card.toStdString();

    const QString book = pdf("TprtKsiegaCmentarna", [](TbcPrintDlg&) {});
    EXPECT_TRUE(InOrder(book, {QStringLiteral("KSIĘGA CMENTARNA"), QStringLiteral("Cmentarz parafialny – kwatera A"),
                               QStringLiteral("Kamiński Józef"), QStringLiteral("Kamiński Jan"),
                               QStringLiteral("Cmentarz parafialny – kwatera B"), QStringLiteral("zamknięty")},
                        &missing))
        << missing.toStdString() << "\n" << book.toStdString();

    const QString expiring = pdf("TprtGrobyDoPrzedluzenia", [](TbcPrintDlg& w) {
        // The year is set first, since the list is filled for the year in force at that moment.
        w.SetYear(2025);
        w.FillYearList();
    });
    // Two graves remain: the one in quarter B paid until 2025-01-01 and the family grave paid
    // until 2025-12-31.
    EXPECT_TRUE(InOrder(expiring, {QStringLiteral("OPŁATA WYGASA W ROKU 2025"), QStringLiteral("2025-01-01"),
                                   QStringLiteral("2025-12-31"), QStringLiteral("Kamińska Ewa"),
                                   QStringLiteral("Zwierzyniec, ul. Polna 12"), QStringLiteral("Razem grobów: 2")},
                        &missing))
        << missing.toStdString() << "\n" << expiring.toStdString();
    // Each date is the end of a fee on a grave that must be missing: the year before, the year
    // after, the renewed grave and the closed one.
    for (const char* absent : {"2024-12-31", "2026-01-01", "2025-03-01", "2025-07-01"})
        EXPECT_FALSE(expiring.contains(QString::fromLatin1(absent))) << absent;

    const QString receipt = pdf("TprtPokwitowanieOplaty", [&](TbcPrintDlg& w) { w.SetKey(fee); });
    // The number itself is not checked, because addFee takes it from a counter that depends on the
    // tests run before.
    EXPECT_TRUE(InOrder(receipt, {QStringLiteral("POKWITOWANIE NR"), QStringLiteral("Cmentarz parafialny, kwatera A, rząd 2, nr 5"),
                                  QStringLiteral("Kamińska Ewa"), QStringLiteral("1986-01-01"), QStringLiteral("2005-12-31"),
                                  QStringLiteral("100,00 zł")},
                        &missing))
        << missing.toStdString() << "\n" << receipt.toStdString();

    ExpectEveryTextFits("TprtKartaGrobu", [&](TbcPrintDlg& w) { w.SetKey(family); }, 10);
    ExpectEveryTextFits("TprtKsiegaCmentarna", [](TbcPrintDlg&) {}, 10);
    ExpectEveryTextFits("TprtPokwitowanieOplaty", [&](TbcPrintDlg& w) { w.SetKey(fee); }, 10);
    ExpectEveryTextFits("TprtGrobyDoPrzedluzenia", [](TbcPrintDlg& w) { w.SetYear(2025); w.FillYearList(); }, 5);
}

// The plan drawn offscreen: each grave at its row and number (or its place on the plan) in
// its quarter, painted in the colour of its state and fee; the search shows the grave of a
// buried person; a click on a grave opens it.
TEST_F(CemeteryTest, ThePlanPaintsTheGravesInTheColoursOfTheirStateAndFee)
{
    const int free = addGrave(QStringLiteral("A"), 1, 1);
    const int reserved = addGrave(QStringLiteral("A"), 1, 2, 1, sgZarezerwowany);
    const int paid = addGrave(QStringLiteral("A"), 2, 1, 1, sgZajety);
    addFee(paid, QDate(2020, 1, 1), QDate(2039, 12, 31));
    const int expiring = addGrave(QStringLiteral("A"), 2, 2, 1, sgZajety);
    addFee(expiring, QDate(2006, 1, 1), QDate(2025, 12, 31));
    const int expired = addGrave(QStringLiteral("B"), 1, 1, 1, sgZajety);
    addFee(expired, QDate(2000, 1, 1), QDate(2019, 12, 31));
    addBurial(expired, QStringLiteral("Wróbel"));
    const int moved = addGrave(QStringLiteral("B"), 1, 2, 1, sgZamkniety);
    // This grave is row 1, number 2 of its quarter, but its own place on the plan differs, so the
    // position checked below shows which one is used.
    connection().execute(QStringLiteral("UPDATE groby SET grb_plan_x = 4, grb_plan_y = 3 WHERE grb_id = :id"),
                         {{QStringLiteral("id"), moved}});

    // Made after all the rows are in the database, as the plan is never told to read them again
    // here.
    TPlanCmentarza plan;
    std::vector<int> clicked;
    plan.GraveClicked = [&](int id) { clicked.push_back(id); };
    plan.resize(900, 500);
    plan.show();
    // The picture and the positions are read from a window really laid out and shown, so the test
    // waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plan));
    ASSERT_EQ(plan.GraveCount(), 6);
    // The viewport is grabbed and not the whole view, because mapFromScene gives viewport
    // coordinates, which then fit the picture directly.
    const QImage shot = plan.gvPlan->viewport()->grab().toImage();
    keepShot(plan, "TPlanCmentarza");
    struct Case {
        int grave;
        QColor colour;
    } cases[] = {
        {free, QColor(0x7c, 0xc4, 0x6a)},     {reserved, QColor(0x6a, 0x9f, 0xd8)}, {paid, QColor(0xb8, 0xb8, 0xb8)},
        {expiring, QColor(0xf0, 0x9a, 0x2a)}, {expired, QColor(0xd9, 0x3b, 0x3b)},  {moved, QColor(0x55, 0x55, 0x55)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grave);
        QGraphicsRectItem* item = plan.GraveItem(c.grave);
        ASSERT_NE(item, nullptr);
        const QPoint centre = plan.gvPlan->mapFromScene(item->sceneBoundingRect().center());
        // Comparing the names, of the form #rrggbb, leaves out the alpha and makes a failure
        // readable.
        EXPECT_EQ(shot.pixelColor(centre).name(), c.colour.name());
    }
    // Same row, next number: beside it; the next row: below; the plan's own place wins.
    const QRectF a11 = plan.GraveItem(free)->sceneBoundingRect(), a12 = plan.GraveItem(reserved)->sceneBoundingRect();
    const QRectF a21 = plan.GraveItem(paid)->sceneBoundingRect();
    EXPECT_GT(a12.left(), a11.right());
    EXPECT_DOUBLE_EQ(a12.top(), a11.top());
    EXPECT_GT(a21.top(), a11.bottom());
    EXPECT_DOUBLE_EQ(a21.left(), a11.left());
    const QRectF b11 = plan.GraveItem(expired)->sceneBoundingRect(), moved43 = plan.GraveItem(moved)->sceneBoundingRect();
    EXPECT_GT(b11.left(), a12.right()) << "quarter B is right of quarter A";
    // Places on the plan count from 1. The grave at 4, 3 lies three columns right of B's first
    // grave and two rows below it, each step being the cell size plus a gap of 3.
    EXPECT_NEAR(moved43.left() - b11.left(), 3 * (TPlanCmentarza::kCellWidth + 3), 0.5);
    EXPECT_NEAR(moved43.top() - b11.top(), 2 * (TPlanCmentarza::kCellHeight + 3), 0.5);

    // The first letters are enough, in any case, and the grave found becomes the selected one.
    EXPECT_TRUE(plan.Szukaj(QStringLiteral("wró")));
    EXPECT_TRUE(plan.GraveItem(expired)->isSelected());
    EXPECT_FALSE(plan.Szukaj(QStringLiteral("Nikt")));
    // Exactly one message in all: the search that failed reports it, the one that succeeded said
    // nothing.
    EXPECT_EQ(presenter.count(), 1);

    // Worked out after the searches, so the point holds even if showing the found grave moved the
    // view.
    const QPoint at = plan.gvPlan->mapFromScene(plan.GraveItem(reserved)->sceneBoundingRect().center());
    QTest::mouseClick(plan.gvPlan->viewport(), Qt::LeftButton, {}, at);
    // The braces make a list with one element, the id, and not a vector of that length. It also
    // shows that the click was reported once.
    EXPECT_EQ(clicked, std::vector<int>{reserved});
}

}  // namespace olvex::test
