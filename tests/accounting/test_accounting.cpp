// The accounting book on a real database with real windows: books in years with their
// balances carried forward and closed, a closed year defended by the database against a
// stale window and another workstation, the entries and their rules, the turnover window
// and the detailed print read back from PDF.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "accounting/accountingforms.h"
#include "accounting/dmkpir.h"
#include "accounting/kpirwindows.h"
#include "accounting/money.h"
#include "core/db/connection.h"
#include "core/records/currentuser.h"
#include "forms/dbcheckbox.h"
#include "forms/dblookupcombo.h"
#include "forms/dbnumedit.h"
#include "registers/registerfixture.h"

namespace olvex::test {
namespace {

class AccountingTest : public RegisterTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterTest::SetUpTestSuite();
        RegisterAccountingForms();
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        emptyTables({"przychody_rozchody", "bilanse_otw_zam_ksiag", "lata_sprawozdawcze", "ksiegi_kpir",
                     "ogol_rodz_przychodow", "ogol_rodz_rozchodow"});
        DictModule().qryLataSpr->close();
        income = addRow(QStringLiteral("ogol_rodz_przychodow"), QStringLiteral("orp"),
                        {{QStringLiteral("orp_nazwa"), QStringLiteral("Ofiary")}, {QStringLiteral("orp_f_aktualny"), 1}});
        expense = addRow(QStringLiteral("ogol_rodz_rozchodow"), QStringLiteral("orr"),
                         {{QStringLiteral("orr_nazwa"), QStringLiteral("Remonty")}, {QStringLiteral("orr_f_aktualny"), 1}});
    }

    static int addBook(const QString& name)
    {
        return addRow(QStringLiteral("ksiegi_kpir"), QStringLiteral("kpir"),
                      {{QStringLiteral("kpir_nazwa"), name}, {QStringLiteral("kpir_f_aktualny"), 1}});
    }
    static void addYear(int year)
    {
        connection().execute(QStringLiteral("INSERT INTO lata_sprawozdawcze (rok_id, rok_f_zamkniety) VALUES (:r, 0)"),
                             {{QStringLiteral("r"), year}});
    }
    // A book in a year; amounts as exact decimal texts ("1000.00"), bz empty for none.
    static int addBookYear(int book, int year, const char* bo, const char* bz = nullptr, bool closed = false)
    {
        if (value(QStringLiteral("SELECT COUNT(*) FROM lata_sprawozdawcze WHERE rok_id = :r"), {{QStringLiteral("r"), year}})
                .toInt() == 0)
            addYear(year);
        const int id = NewId(QStringLiteral("g_bilanse_otw_zam_ksiag"));
        connection().execute(
            QStringLiteral("INSERT INTO bilanse_otw_zam_ksiag (boz_id, boz_kpir_id, boz_rok_id, boz_bo, boz_bz, "
                           "boz_f_rok_zamkniety) VALUES (:id, :k, :r, CAST(:bo AS NUMERIC(18,2)), "
                           "CAST(:bz AS NUMERIC(18,2)), :z)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("k"), book},
             {QStringLiteral("r"), year},
             {QStringLiteral("bo"), QString::fromLatin1(bo)},
             {QStringLiteral("bz"), bz ? QVariant(QString::fromLatin1(bz)) : QVariant()},
             {QStringLiteral("z"), closed ? 1 : 0}});
        return id;
    }
    // An entry: an income when p is given, an expense when r is given (exact decimal texts).
    int addEntry(int book, int year, int number, const char* p, const char* r = nullptr, db::Connection* on = nullptr)
    {
        const int id = NewId(QStringLiteral("g_przychody_rozchody"));
        (on ? *on : connection())
            .execute(QStringLiteral("INSERT INTO przychody_rozchody (plr_id, plr_kpir_id, plr_rok_id, plr_lp, plr_dt, "
                                    "plr_dt_og, plr_tresc, plr_p_orp_id, plr_p_kwota, plr_r_orr_id, plr_r_kwota) VALUES "
                                    "(:id, :k, :r, :lp, :d, :d, 'Zapis', :orp, CAST(:p AS NUMERIC(18,2)), :orr, "
                                    "CAST(:rk AS NUMERIC(18,2)))"),
                     {{QStringLiteral("id"), id},
                      {QStringLiteral("k"), book},
                      {QStringLiteral("r"), year},
                      {QStringLiteral("lp"), number},
                      {QStringLiteral("d"), QDate(year, 3, 1)},
                      {QStringLiteral("orp"), p ? QVariant(income) : QVariant()},
                      {QStringLiteral("p"), p ? QVariant(QString::fromLatin1(p)) : QVariant()},
                      {QStringLiteral("orr"), r ? QVariant(expense) : QVariant()},
                      {QStringLiteral("rk"), r ? QVariant(QString::fromLatin1(r)) : QVariant()}});
        return id;
    }
    // A stored amount as its exact text ("1300.00"); empty for null.
    static QString stored(const char* column, int bozId)
    {
        const QVariant v = value(QStringLiteral("SELECT CAST(%1 AS VARCHAR(24)) FROM bilanse_otw_zam_ksiag WHERE boz_id = :id")
                                     .arg(QString::fromLatin1(column)),
                                 {{QStringLiteral("id"), bozId}});
        return v.toString();
    }

    // The year dialog over the book-year bozId (0: a new one) of a module of its own; the
    // step works in it, then the dialog closes with the result the step returns.
    void inYearDialog(int bozId, const std::function<int(TKPiRwRoku&)>& step)
    {
        TdmfKPiR module;
        Dataset& q = *module.qryBilanse;
        q.open();
        if (bozId == 0)
            q.append();
        else {
            ASSERT_TRUE(q.locate(QStringLiteral("BOZ_ID"), bozId));
            q.edit();
        }
        TKPiRwRoku dialog(&module);
        dialog.show();
        const int result = step(dialog);
        dialog.done(result);
    }

    static void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
    }

    int income = 0, expense = 0;
};

// The new-year button adds the year after the last one, or this year to an empty table,
// and chooses it.
TEST_F(AccountingTest, NewYearFollowsTheLastOrIsThisYear)
{
    struct Case {
        const char* name;
        std::vector<int> years;
        int added;
    };
    const Case cases[] = {{"after 2008 and 2009", {2008, 2009}, 2010},
                          {"empty table", {}, QDate::currentDate().year()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection().execute(QStringLiteral("DELETE FROM lata_sprawozdawcze"));
        DictModule().qryLataSpr->close();
        for (int y : c.years)
            addYear(y);
        addBook(QStringLiteral("Księga główna"));
        inYearDialog(0, [&](TKPiRwRoku& d) {
            QTest::mouseClick(d.btnNowyRok, Qt::LeftButton);
            EXPECT_EQ(d.DataSet()->intValue(QStringLiteral("BOZ_ROK_ID")), c.added);
            EXPECT_EQ(d.cbxRok->currentText(), QString::number(c.added));
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(value(QStringLiteral("SELECT MAX(rok_id) FROM lata_sprawozdawcze")).toInt(), c.added);
        connection().execute(QStringLiteral("DELETE FROM ksiegi_kpir"));
    }
}

// The opening balance carried forward is the closing balance of the book's nearest earlier
// year with a row, however far back; 0 without one or without its closing balance. Saving
// an open year without an opening balance carries it forward first.
TEST_F(AccountingTest, CarryForwardTakesTheNearestEarlierYearOfTheBook)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    const int other = addBook(QStringLiteral("Fundusz remontowy"));
    const int y2005 = addBookYear(book, 2005, "10.00");  // no closing balance
    const int y2007 = addBookYear(book, 2007, "100.00", "1234.56");
    addBookYear(other, 2008, "0.00", "999.99");  // another book's year is not taken
    const int y2009 = addBookYear(book, 2009, "0.00");
    const int y2006 = addBookYear(book, 2006, "5.00");
    const int first = addBookYear(other, 2004, "7.00");
    struct Case {
        const char* name;
        int bozId;
        const char* expected;
    };
    const Case cases[] = {
        {"across a gap (2008 missing)", y2009, "1234.56"},
        {"from a year without a closing balance", y2006, "0.00"},
        {"into the book's first year", first, "0.00"},
        {"into the first year of a book with later ones", y2005, "0.00"},
        {"the next year", y2007, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inYearDialog(c.bozId, [&](TKPiRwRoku& d) {
            QTest::mouseClick(d.btnPrzeniesBZ, Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(stored("boz_bo", c.bozId), QString::fromLatin1(c.expected));
    }

    // A new open year saved without an opening balance gets the carried one.
    connection().execute(QStringLiteral("UPDATE bilanse_otw_zam_ksiag SET boz_bz = 2000.50 WHERE boz_id = :id"),
                         {{QStringLiteral("id"), y2009}});
    addYear(2011);
    inYearDialog(0, [&](TKPiRwRoku& d) {
        Dataset* ds = d.DataSet();
        ds->setValue(QStringLiteral("BOZ_ROK_ID"), 2011);
        ds->setValue(QStringLiteral("BOZ_KPIR_ID"), book);
        return int(QDialog::Accepted);
    });
    const int y2011 = value(QStringLiteral("SELECT boz_id FROM bilanse_otw_zam_ksiag WHERE boz_rok_id = 2011")).toInt();
    EXPECT_EQ(stored("boz_bo", y2011), QStringLiteral("2000.50"));
}

// The closing balance is the opening balance being saved plus the year's income minus its
// expenses, and it is made again when the year is closed: a figure typed or computed
// earlier is never frozen into a closed year.
TEST_F(AccountingTest, ClosingBalanceComesFromTheOpeningBalanceBeingSaved)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    const int other = addBook(QStringLiteral("Fundusz remontowy"));
    const int y2009 = addBookYear(book, 2009, "1000.00");
    addBookYear(other, 2009, "0.00");
    addEntry(book, 2009, 1, "500.00");
    addEntry(book, 2009, 2, nullptr, "200.00");
    addEntry(other, 2009, 3, "77.77");  // another book's entry of the year
    addEntry(book, 2009, 4, nullptr);   // no amount: adds nothing

    inYearDialog(y2009, [&](TKPiRwRoku& d) {
        QTest::mouseClick(d.btnWyliczBZ, Qt::LeftButton);
        EXPECT_EQ(ToGrosze(d.DataSet()->value(QStringLiteral("BOZ_BZ"))), 130000);
        // A corrected opening balance counts at once.
        typeInto(d.edtBO, QStringLiteral("2 000,00"));
        QTest::mouseClick(d.btnWyliczBZ, Qt::LeftButton);
        EXPECT_EQ(ToGrosze(d.DataSet()->value(QStringLiteral("BOZ_BZ"))), 230000);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(stored("boz_bz", y2009), QStringLiteral("2300.00"));

    // Closing with an outdated closing balance typed: it is made anew.
    inYearDialog(y2009, [&](TKPiRwRoku& d) {
        typeInto(d.edtBO, QStringLiteral("1000"));
        typeInto(d.edtBZ, QStringLiteral("5,00"));
        d.chkZamkniety->click();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(stored("boz_bz", y2009), QStringLiteral("1300.00"));
    EXPECT_EQ(value(QStringLiteral("SELECT boz_f_rok_zamkniety FROM bilanse_otw_zam_ksiag WHERE boz_id = :id"),
                    {{QStringLiteral("id"), y2009}})
                  .toInt(),
              1);

    // The list shows the balance of the year: closing minus opening.
    auto list = openList<TKsiegiWLatach>();
    Dataset* ds = list->DataSet();
    ASSERT_TRUE(ds->locate(QStringLiteral("BOZ_ID"), y2009));
    EXPECT_EQ(ds->displayText(ds->currentRow(), ds->fieldIndex(QStringLiteral("CLC_SALDO"))), QStringLiteral("300,00"));
    EXPECT_EQ(ds->text(QStringLiteral("CLC_F_ZAMKNIETY")), QStringLiteral("+"));

    // Closed, the dialog freezes everything but the flag; unchecking it reopens the year.
    inYearDialog(y2009, [&](TKPiRwRoku& d) {
        EXPECT_TRUE(d.ClosedMode());
        EXPECT_TRUE(d.edtBO->isReadOnly());
        EXPECT_FALSE(d.btnWyliczBZ->isEnabled());
        EXPECT_FALSE(d.btnPrzeniesBZ->isEnabled());
        EXPECT_FALSE(d.btnNowyRok->isEnabled());
        d.chkZamkniety->click();
        return int(QDialog::Accepted);
    });
    inYearDialog(y2009, [&](TKPiRwRoku& d) {
        EXPECT_FALSE(d.ClosedMode());
        EXPECT_FALSE(d.edtBO->isReadOnly());
        return int(QDialog::Rejected);
    });
}

// The figures typed into an amount: the Polish form with spaces or no-break spaces as
// thousands separators, a negative amount; what is not an amount of two decimals is
// refused with a message and stays to be corrected.
TEST_F(AccountingTest, AmountInputs)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    const int y = addBookYear(book, 2015, "0.00");
    struct Case {
        const char* name;
        const char* typed;
        bool accepted;
        qint64 grosze;
        bool null;
    };
    const Case cases[] = {
        {"thousands separated by a space", "1 000,50", true, 100050, false},
        {"by a no-break space", "1\u00a0000,50", true, 100050, false},
        {"a decimal point", "1000.5", true, 100050, false},
        {"negative", "-12,30", true, -1230, false},
        {"not a number", "nan", false, 0, false},
        {"three decimals", "1,005", false, 0, false},
        {"letters", "12zł", false, 0, false},
        {"empty", "", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.clear();
        inYearDialog(y, [&](TKPiRwRoku& d) {
            typeInto(d.edtBZ, QString::fromUtf8(c.typed));
            const bool written = d.DataSet()->updateRecord();
            EXPECT_EQ(written, c.accepted);
            EXPECT_EQ(presenter.count(), c.accepted ? 0 : 1);
            if (c.accepted) {
                EXPECT_EQ(d.DataSet()->isNull(QStringLiteral("BOZ_BZ")), c.null);
                EXPECT_EQ(ToGrosze(d.DataSet()->value(QStringLiteral("BOZ_BZ"))), c.grosze);
            } else {
                EXPECT_EQ(d.edtBZ->text(), QString::fromUtf8(c.typed)) << "what was typed stays";
            }
            return int(QDialog::Rejected);
        });
    }
}

// A closed book-year cannot change, whoever tries: the database refuses entries written,
// changed or deleted in it and any change of its balances, book or year, from another
// workstation as from a window opened before the closing; reopening it is allowed.
TEST_F(AccountingTest, ClosedYearResistsAnotherWorkstationAndAStaleWindow)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    const int y = addBookYear(book, 2010, "100.00");
    const int entry = addEntry(book, 2010, 1, "50.00");

    // A window opened while the year was open.
    TdmfKPiR stale;
    stale.qryBilanse->open();
    ASSERT_TRUE(stale.qryBilanse->locate(QStringLiteral("BOZ_ID"), y));

    db::Connection other;
    other.open(database->params());
    other.execute(QStringLiteral("UPDATE bilanse_otw_zam_ksiag SET boz_bz = 150.00, boz_f_rok_zamkniety = 1 "
                                 "WHERE boz_id = :id"),
                  {{QStringLiteral("id"), y}});

    struct Case {
        const char* name;
        std::function<void()> attempt;
    };
    const Case cases[] = {
        {"a new entry", [&] { addEntry(book, 2010, 2, "1.00", nullptr, &other); }},
        {"a changed amount",
         [&] {
             other.execute(QStringLiteral("UPDATE przychody_rozchody SET plr_p_kwota = 60 WHERE plr_id = :id"),
                           {{QStringLiteral("id"), entry}});
         }},
        {"an entry moved out of the year",
         [&] {
             addYear(2011);
             other.execute(QStringLiteral("UPDATE przychody_rozchody SET plr_rok_id = 2011 WHERE plr_id = :id"),
                           {{QStringLiteral("id"), entry}});
         }},
        {"a deleted entry",
         [&] {
             other.execute(QStringLiteral("DELETE FROM przychody_rozchody WHERE plr_id = :id"), {{QStringLiteral("id"), entry}});
         }},
        {"a changed opening balance",
         [&] {
             other.execute(QStringLiteral("UPDATE bilanse_otw_zam_ksiag SET boz_bo = 0 WHERE boz_id = :id"),
                           {{QStringLiteral("id"), y}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.attempt();
            ADD_FAILURE() << "the database let it through";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Księga jest zamknięta"))) << e.what();
        }
    }
    EXPECT_EQ(stored("boz_bo", y), QStringLiteral("100.00"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM przychody_rozchody WHERE plr_rok_id = 2010")).toInt(), 1);

    // The stale window's whole-row save would reopen the year: it is refused, and the row
    // stays in edit with what was typed.
    Dataset& q = *stale.qryBilanse;
    q.edit();
    q.setValue(QStringLiteral("BOZ_BO"), 200.0);
    EXPECT_THROW(q.post(), RowChangedError);
    EXPECT_TRUE(q.isEditing());
    EXPECT_EQ(ToGrosze(q.value(QStringLiteral("BOZ_BO"))), 20000);
    q.cancel();
    EXPECT_EQ(value(QStringLiteral("SELECT boz_f_rok_zamkniety FROM bilanse_otw_zam_ksiag WHERE boz_id = :id"),
                    {{QStringLiteral("id"), y}})
                  .toInt(),
              1);

    // Reopening (the flag alone) goes through.
    other.execute(QStringLiteral("UPDATE bilanse_otw_zam_ksiag SET boz_f_rok_zamkniety = 0 WHERE boz_id = :id"),
                  {{QStringLiteral("id"), y}});
    addEntry(book, 2010, 2, "1.00", nullptr, &other);
}

// Only the administrator deletes a book-year, and the database refuses one with entries.
TEST_F(AccountingTest, DeletingABookYear)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    const int used = addBookYear(book, 2012, "0.00");
    addEntry(book, 2012, 1, "5.00");
    auto list = openList<TKsiegiWLatach>();
    Dataset* ds = list->DataSet();
    ASSERT_TRUE(ds->locate(QStringLiteral("BOZ_ID"), used));

    TrAppUser user = CurrentUser();
    user.Administrator = false;
    SetCurrentUser(user);
    list->actAUUsun->trigger();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Tylko administrator aplikacji może usunąć Księgę Przychodów i Rozchodów."));

    user.Administrator = true;
    SetCurrentUser(user);
    presenter.clear();
    presenter.answer(true);
    list->actAUUsun->trigger();
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_EQ(presenter.last().text,
              QStringLiteral("Nie można usunąć KPiR dla zadanego roku sprawozdawczego ponieważ jest w użyciu"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM bilanse_otw_zam_ksiag")).toInt(), 1);
}

}  // namespace
}  // namespace olvex::test
