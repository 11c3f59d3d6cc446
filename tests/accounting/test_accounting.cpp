// The accounting book on a real database with real windows: books in years with their
// balances carried forward and closed, a closed year defended by the database against a
// stale window and another workstation, the entries and their rules, the turnover window
// and the detailed print read back from PDF.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "accounting/accountingforms.h"
#include "accounting/kpir1.h"
#include "accounting/prtwydanalitkpir.h"
#include "accounting/dmkpir.h"
#include "accounting/kpirwindows.h"
#include "core/text/money.h"
#include "core/db/connection.h"
#include "core/records/currentuser.h"
#include "forms/dbcheckbox.h"
#include "forms/dblookupcombo.h"
#include "forms/dbnumedit.h"
#include "forms/dbdateedit.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/recordlink.h"
#include "people/organisations.h"
#include "registers/registerfixture.h"
#include "registers/printfit.h"
#include "report/pdftext.h"

namespace olvex::test {
namespace {

class AccountingTest : public RegisterTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterTest::SetUpTestSuite();
        RegisterAccountingForms();
        // The organisation picker answered by the test.
        RegisterModalForm(QStringLiteral("TOrganizacjeLW"), [](QWidget*, const QVariant&) -> QVariant {
            return chosenOrganisation().isEmpty() ? QVariant() : QVariant(chosenOrganisation());
        });
    }
    static void TearDownTestSuite()
    {
        UnregisterForm(QStringLiteral("TOrganizacjeLW"));
        RegisterTest::TearDownTestSuite();
    }
    static QVariantMap& chosenOrganisation()
    {
        static QVariantMap chosen;
        return chosen;
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        // Reopened first: the entries of a closed year cannot be deleted.
        connection().execute(QStringLiteral("UPDATE bilanse_otw_zam_ksiag SET boz_f_rok_zamkniety = 0"));
        emptyTables({"przychody_rozchody", "bilanse_otw_zam_ksiag", "lata_sprawozdawcze", "ksiegi_kpir", "organizacje",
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
    // With OLVEX_SCREENSHOT_DIR set, the window is saved there as a picture.
    static void shoot(QWidget& window, const char* name)
    {
        const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }
    static void closeYear(int bozId)
    {
        connection().execute(QStringLiteral("UPDATE bilanse_otw_zam_ksiag SET boz_f_rok_zamkniety = 1 WHERE boz_id = :id"),
                             {{QStringLiteral("id"), bozId}});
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

    // The entries window of a book-year as the picker opens it.
    static std::unique_ptr<TKPiR1> openEntries(int book, const QString& name, int year, const char* bo = "0", bool closed = false)
    {
        TrRokSpr r;
        r.Rok = year;
        r.BO = ToGrosze(QVariant::fromValue(*Decimal::fromPlainText(QString::fromLatin1(bo))));
        r.Zamkniety = closed;
        r.Ksiega = {book, name};
        auto window = std::make_unique<TKPiR1>(r);
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        return window;
    }
    // Adds an entry through the window: the step fills the dialog, "&Zapisz" is clicked; a
    // dialog left open is cancelled. Returns whether it stayed open.
    bool addThroughWindow(TKPiR1& window, int kind, const std::function<void(TKPiRPozycja&)>& fill,
                          const std::function<void(TKPiRPozycja&)>& afterSave = {})
    {
        bool stayedOpen = false;
        modal.then([&](QDialog& dialog) {
            auto& entry = dynamic_cast<TKPiRPozycja&>(dialog);
            ModalScript::show(dialog);
            fill(entry);
            QTest::mouseClick(entry.btnZapisz, Qt::LeftButton);
            stayedOpen = dialog.isVisible();
            if (stayedOpen && afterSave)
                afterSave(entry);
            if (stayedOpen)
                QTest::mouseClick(entry.btnAnuluj, Qt::LeftButton);
            return dialog.result();
        });
        (kind == 1 ? window.actDodaj : window.actDodajRozchod)->trigger();
        EXPECT_EQ(modal.pending(), 0);
        return stayedOpen;
    }
    // Fills what an income or expense needs: its general kind, a description and an amount.
    void fillValid(TKPiRPozycja& d, const char* amount)
    {
        Dataset* ds = d.DataSet();
        ds->setValue(d.Kind() == 1 ? QStringLiteral("PLR_P_ORP_ID") : QStringLiteral("PLR_R_ORR_ID"),
                     d.Kind() == 1 ? income : expense);
        ds->setValue(QStringLiteral("PLR_TRESC"), QStringLiteral("Taca"));
        typeInto(d.Field<QLineEdit>("edtKwota"), QString::fromUtf8(amount));
    }

    int income = 0, expense = 0;
};

// A book is added in the panel beside the list: current, with its name.
TEST_F(AccountingTest, BooksAreAddedInThePanel)
{
    auto list = openList<TKsiegiPiR>();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Księgi Przychodów i Rozchodów"));
    list->actDodaj->trigger();
    typeInto(list->edtNazwa, QStringLiteral("Księga główna parafii"));
    list->DataSet()->setValue(QStringLiteral("KPIR_OPIS"), QStringLiteral("Przychody i rozchody parafii"));
    list->DataSetPost1->trigger();
    const QVariantList row = RegisterTest::row(QStringLiteral("SELECT kpir_nazwa, kpir_f_aktualny FROM ksiegi_kpir"));
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[0].toString(), QStringLiteral("Księga główna parafii"));
    EXPECT_EQ(row[1].toInt(), 1);
    shoot(*list, "TKsiegiPiR");
}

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
        shoot(d, "TKPiRwRoku");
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
    shoot(*list, "TKpirLW");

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

// One numbering per reporting year, shared by the books of the year; a second workstation
// saving the number taken meanwhile is told the entry exists and keeps it in edit.
TEST_F(AccountingTest, NumberingIsSharedBetweenBooksAndADuplicateIsRefused)
{
    const int a = addBook(QStringLiteral("Księga A"));
    const int b = addBook(QStringLiteral("Księga B"));
    addBookYear(a, 2009, "0.00");
    addBookYear(b, 2009, "0.00");
    addBookYear(a, 2010, "0.00");
    addEntry(a, 2010, 7, "1.00");  // another year's numbers do not count
    {
        auto window = openEntries(a, QStringLiteral("Księga A"), 2009);
        EXPECT_FALSE(addThroughWindow(*window, 1, [&](TKPiRPozycja& d) {
            EXPECT_EQ(d.Field<QLineEdit>("edtLp")->text(), QStringLiteral("1"));
            d.DataSet()->setValue(QStringLiteral("PLR_DT_OG"), QDate(2009, 1, 5));
            d.DataSet()->setValue(QStringLiteral("PLR_DT"), QDate(2009, 1, 5));
            fillValid(d, "100,00");
        }));
    }
    auto window = openEntries(b, QStringLiteral("Księga B"), 2009);
    EXPECT_FALSE(addThroughWindow(*window, 2, [&](TKPiRPozycja& d) {
        EXPECT_EQ(d.Field<QLineEdit>("edtLp")->text(), QStringLiteral("2"));
        d.DataSet()->setValue(QStringLiteral("PLR_DT_OG"), QDate(2009, 1, 6));
        d.DataSet()->setValue(QStringLiteral("PLR_DT"), QDate(2009, 1, 6));
        fillValid(d, "40,00");
    }));
    EXPECT_EQ(value(QStringLiteral("SELECT plr_kpir_id FROM przychody_rozchody WHERE plr_rok_id = 2009 AND plr_lp = 2")).toInt(), b);

    // Two workstations take number 3 at once.
    db::Connection other;
    other.open(database->params());
    TdmfKPiR first, second(nullptr, &other);
    for (TdmfKPiR* m : {&first, &second}) {
        m->Ksiega = a;
        m->Rok = 2009;
        m->OpenEntries();
        m->qryPiR->append();
        m->qryPiR->setValue(QStringLiteral("PLR_P_ORP_ID"), income);
        m->qryPiR->setValue(QStringLiteral("PLR_TRESC"), QStringLiteral("Kolęda"));
        m->qryPiR->setValue(QStringLiteral("PLR_DT"), QDate(2009, 2, 1));
        m->qryPiR->setValue(QStringLiteral("PLR_DT_OG"), QDate(2009, 2, 1));
    }
    ASSERT_EQ(second.qryPiR->intValue(QStringLiteral("PLR_LP")), 3);
    ASSERT_TRUE(first.qryPiR->post());
    presenter.clear();
    EXPECT_FALSE(second.qryPiR->post());
    EXPECT_TRUE(second.qryPiR->isEditing());
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Przychód/Rozchód o takim kluczu już istnieje."));
}

// The checks of an entry, in their order, each with its message; the dialog stays open
// with what was typed, the focus on the field the message is about where there is one.
TEST_F(AccountingTest, EntryChecksComeInTheirOrder)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    addBookYear(book, 2009, "0.00");
    auto window = openEntries(book, QStringLiteral("Księga główna"), 2009);
    const QString yearMessage =
        QStringLiteral("Rok operacji gospodarczej jest różny od roku 2009. Operujesz na księdze otwarej dla roku 2009 .");
    struct Case {
        const char* name;
        int kind;
        bool generalKind;
        QDate entered, operation;
        const char* description;
        QString message;    // empty: saved
        const char* focus;  // the control given the focus; empty: none in particular
    };
    const Case cases[] = {
        {"income without its general kind", 1, false, QDate(2009, 3, 1), QDate(2009, 3, 2), "",
         QStringLiteral("Wartość pola Ogólny rodzaj przychodu jest wymagana."), "cbxOgolny"},
        {"expense without its general kind", 2, false, QDate(2009, 3, 2), QDate(2009, 3, 2), "Opłata",
         QStringLiteral("Wartość pola Ogólny rodzaj rozchodu jest wymagana."), "cbxOgolny"},
        {"entered before the operation", 1, true, QDate(2009, 3, 1), QDate(2009, 3, 2), "",
         QStringLiteral("Data wpisu do księgi nie może poprzedzać daty operacji gospodarczej."), ""},
        {"no entry date", 1, true, QDate(), QDate(2009, 3, 2), "",
         QStringLiteral("Data wpisu do księgi nie może poprzedzać daty operacji gospodarczej."), ""},
        {"operation of the year before", 1, true, QDate(2009, 1, 2), QDate(2008, 12, 31), "", yearMessage, ""},
        {"no operation date", 2, true, QDate(2009, 1, 2), QDate(), "", yearMessage, ""},
        {"no description", 1, true, QDate(2009, 3, 2), QDate(2009, 3, 2), "",
         QStringLiteral("Pole „Treść operacji” musi być wypełnione."), "edtTresc"},
        {"the same day", 2, true, QDate(2009, 3, 2), QDate(2009, 3, 2), "Opłata", QString(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.clear();
        const int before = value(QStringLiteral("SELECT COUNT(*) FROM przychody_rozchody")).toInt();
        QString kept;
        bool focusedThere = true;
        const auto focusAfterSave = [&](TKPiRPozycja& d) {
            if (*c.focus == 0)
                return;
            auto* control = d.Field<QWidget>(c.focus);
            QWidget* focused = QApplication::focusWidget();
            focusedThere = control && (focused == control || control->isAncestorOf(focused));
        };
        const bool stayedOpen = addThroughWindow(*window, c.kind, [&](TKPiRPozycja& d) {
            Dataset* ds = d.DataSet();
            if (c.generalKind)
                ds->setValue(c.kind == 1 ? QStringLiteral("PLR_P_ORP_ID") : QStringLiteral("PLR_R_ORR_ID"),
                             c.kind == 1 ? income : expense);
            ds->setValue(QStringLiteral("PLR_DT"), c.entered.isValid() ? QVariant(c.entered) : QVariant());
            ds->setValue(QStringLiteral("PLR_DT_OG"), c.operation.isValid() ? QVariant(c.operation) : QVariant());
            ds->setValue(QStringLiteral("PLR_TRESC"), QString::fromUtf8(c.description));
            typeInto(d.Field<QLineEdit>("edtNrDowodu"), QStringLiteral("FV/12"));
            QObject::connect(d.btnZapisz, &QPushButton::clicked, &d,
                             [&] { kept = d.Field<QLineEdit>("edtNrDowodu")->text(); });
        }, focusAfterSave);
        const int after = value(QStringLiteral("SELECT COUNT(*) FROM przychody_rozchody")).toInt();
        if (c.message.isEmpty()) {
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(after, before + 1);
            EXPECT_EQ(presenter.count(), 0);
        } else {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(kept, QStringLiteral("FV/12"));
            EXPECT_EQ(after, before);
            ASSERT_EQ(presenter.count(), 1);
            EXPECT_EQ(presenter.last().text, c.message) << presenter.last().text.toStdString();
            EXPECT_TRUE(focusedThere) << "the focus is not on " << c.focus;
        }
    }
}

// The counterparty is an organisation or a person, never both; the clear button leaves none.
TEST_F(AccountingTest, CounterpartyIsOneOrganisationOrOnePerson)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    addBookYear(book, 2009, "0.00");
    const int person = addPerson(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    const int org = addRow(QStringLiteral("organizacje"), QStringLiteral("org"),
                           {{QStringLiteral("org_skrot"), QStringLiteral("PGE")},
                            {QStringLiteral("org_nazwa"), QStringLiteral("Polska Grupa Energetyczna")},
                            {QStringLiteral("org_f_aktualny"), 1}});
    chosenOrganisation() = {{QStringLiteral("ORG_ID"), org},
                            {QStringLiteral("ORG_SKROT"), QStringLiteral("PGE")},
                            {QStringLiteral("ORG_NAZWA"), QStringLiteral("Polska Grupa Energetyczna")}};
    chosenPerson() = personRecord(person);
    auto window = openEntries(book, QStringLiteral("Księga główna"), 2009);
    addThroughWindow(*window, 2, [&](TKPiRPozycja& d) {
        d.DataSet()->setValue(QStringLiteral("PLR_DT_OG"), QDate(2009, 5, 5));
        d.DataSet()->setValue(QStringLiteral("PLR_DT"), QDate(2009, 5, 5));
        fillValid(d, "12,50");
        ASSERT_TRUE(d.pckPodmiot->Pick(0));
        EXPECT_EQ(d.pckPodmiot->Edit(0)->text(), QStringLiteral("Polska Grupa Energetyczna"));
        ASSERT_TRUE(d.pckPodmiot->Pick(1));
        EXPECT_TRUE(d.DataSet()->isNull(QStringLiteral("PLR_ORG_ID")));
        EXPECT_EQ(d.DataSet()->intValue(QStringLiteral("PLR_O_ID")), person);
        EXPECT_EQ(d.pckPodmiot->Edit(0)->text(), QStringLiteral("Jan Nowak"));
        typeInto(d.Field<QLineEdit>("edtNrDowodu"), QStringLiteral("FV 12/2009"));
        shoot(d, "TRozchod");
    });
    shoot(*window, "TKPiR1");
    Dataset* ds = window->DataSet();
    EXPECT_EQ(ds->text(QStringLiteral("CLC_PODMIOT_GOSP")), QStringLiteral("Nowak Jan"));
    EXPECT_TRUE(ds->isNull(QStringLiteral("PLR_ORG_ID")));

    modal.then([&](QDialog& dialog) {
        auto& d = dynamic_cast<TKPiRPozycja&>(dialog);
        ModalScript::show(dialog);
        d.pckPodmiot->Clear();
        QTest::mouseClick(d.btnZapisz, Qt::LeftButton);
        return dialog.result();
    });
    window->actPopraw->trigger();
    EXPECT_EQ(ds->text(QStringLiteral("CLC_PODMIOT_GOSP")), QString());
    EXPECT_TRUE(value(QStringLiteral("SELECT plr_o_id FROM przychody_rozchody")).isNull());
}

// A closed year offers no command that changes an entry; "Przeglądaj" shows it read only.
TEST_F(AccountingTest, ClosedYearWindowOnlyBrowses)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    const int y = addBookYear(book, 2008, "0.00", "10.00");
    addEntry(book, 2008, 1, "10.00");
    closeYear(y);
    auto window = openEntries(book, QStringLiteral("Księga główna"), 2008, "0", true);
    // Income and expense have pictures of their own.
    EXPECT_NE(window->actDodaj->icon().pixmap(24).toImage(), window->actDodajRozchod->icon().pixmap(24).toImage());
    for (QAction* a : {window->actDodaj, window->actDodajRozchod, window->actPopraw, window->actAUUsun}) {
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_FALSE(a->isVisible());
        EXPECT_FALSE(a->isEnabled());
    }
    EXPECT_TRUE(window->actPrzegladaj->isEnabled());
    EXPECT_TRUE(window->actObrotyISalda->isEnabled());
    bool readOnly = false;
    modal.then([&](QDialog& dialog) {
        auto& d = dynamic_cast<TKPiRPozycja&>(dialog);
        readOnly = d.btnZapisz->isHidden() && !d.pckPodmiot->btnPick->isEnabled() &&
                   d.Field<DbLineEdit>("edtTresc")->isReadOnly();
        EXPECT_EQ(d.Field<QLineEdit>("edtKwota")->text(), QStringLiteral("10,00"));
        return int(QDialog::Rejected);
    });
    window->grdMain->doubleClicked(window->grdMain->model()->index(0, 0));
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_TRUE(readOnly);
}

// The main menu's "Księga Przychodów i Rozchodów": the book-year chosen in the picker
// (newest year first) opens its entries, captioned with the year and the book.
TEST_F(AccountingTest, PickerOpensTheChosenBookYear)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    addBookYear(book, 2008, "0.00");
    const int y = addBookYear(book, 2009, "1000.00", "1300.00");
    addEntry(book, 2009, 1, "300.00");
    closeYear(y);
    modal.then([&](QDialog& dialog) {
        auto& picker = dynamic_cast<TbcPicker&>(dialog);
        ModalScript::show(dialog);
        EXPECT_EQ(picker.DataSet()->intValue(QStringLiteral("BOZ_ROK_ID")), 2009) << "the newest year first";
        QTest::mouseClick(picker.btnWybierz, Qt::LeftButton);
        return dialog.result();
    });
    const QVariant chosen = RunModalForm(QStringLiteral("TKpirLW"), nullptr, 0);
    ASSERT_FALSE(chosen.isNull());
    std::unique_ptr<QWidget> opened(CreateKPiR1(chosen));
    auto* window = qobject_cast<TKPiR1*>(opened.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Rok: 2009, KPiR: Księga główna"));
    EXPECT_TRUE(window->RokSpr.Zamkniety);
    EXPECT_EQ(window->RokSpr.BO, 100000);
    EXPECT_EQ(window->RokSpr.BZ, 130000);
    EXPECT_EQ(CreateKPiR1(QVariantMap{}), nullptr) << "an empty list opens nothing";
}

// An organisation named by an entry cannot be deleted.
TEST_F(AccountingTest, OrganisationOfAnEntryIsNotDeleted)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    addBookYear(book, 2009, "0.00");
    const int org = addRow(QStringLiteral("organizacje"), QStringLiteral("org"),
                           {{QStringLiteral("org_skrot"), QStringLiteral("PGE")},
                            {QStringLiteral("org_nazwa"), QStringLiteral("PGE Obrót")},
                            {QStringLiteral("org_f_aktualny"), 1}});
    const int entry = addEntry(book, 2009, 1, nullptr, "99.99");
    connection().execute(QStringLiteral("UPDATE przychody_rozchody SET plr_org_id = :o WHERE plr_id = :id"),
                         {{QStringLiteral("o"), org}, {QStringLiteral("id"), entry}});
    auto list = openList<TOrganizacje>();
    ASSERT_TRUE(list->DataSet()->locate(QStringLiteral("ORG_ID"), org));
    presenter.answer(true);
    list->actAUUsun->trigger();
    EXPECT_EQ(presenter.last().text, QStringLiteral("Nie można usunąć Organizacji ponieważ jest w użyciu"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM organizacje WHERE org_id = :id"), {{QStringLiteral("id"), org}}).toInt(), 1);
}

// An entries window opened while the year was open, the year closed meanwhile at another
// workstation: a new entry is refused in the user's words and stays in the dialog.
TEST_F(AccountingTest, StaleEntriesWindowCannotWriteIntoAYearClosedMeanwhile)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    const int y = addBookYear(book, 2009, "0.00");
    auto window = openEntries(book, QStringLiteral("Księga główna"), 2009);
    closeYear(y);
    presenter.clear();
    EXPECT_TRUE(addThroughWindow(*window, 1, [&](TKPiRPozycja& d) {
        d.DataSet()->setValue(QStringLiteral("PLR_DT_OG"), QDate(2009, 4, 1));
        d.DataSet()->setValue(QStringLiteral("PLR_DT"), QDate(2009, 4, 1));
        fillValid(d, "15,00");
    }));
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text,
              QStringLiteral("Księga jest zamknięta w tym roku sprawozdawczym: jej zapisów ani bilansów nie można zmieniać."));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM przychody_rozchody")).toInt(), 0);
}

// The turnover window: the sums read when the button is pressed, the opening balance as
// the caller has it.
TEST_F(AccountingTest, TurnoverAndBalances)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    addBookYear(book, 2009, "1000.00");
    addBookYear(book, 2010, "0.00");
    addBookYear(book, 2011, "5.00");
    addEntry(book, 2009, 1, "500.00");
    addEntry(book, 2009, 2, "250.00");
    addEntry(book, 2009, 3, nullptr, "200.00");
    addEntry(book, 2010, 1, "0.10");
    addEntry(book, 2010, 2, nullptr, "0.10");
    // Past a double's 15 digits: every grosz of NUMERIC(18,2) counts.
    addBookYear(book, 2012, "90071992547409.93");
    addEntry(book, 2012, 1, "9000000000000000.00");
    addEntry(book, 2012, 2, nullptr, "0.01");
    // Many single grosze add up exactly.
    addBookYear(book, 2013, "0.00");
    for (int i = 1; i <= 300; ++i)
        addEntry(book, 2013, i, "0.01");
    struct Case {
        const char* name;
        int year;
        const char* bo;
        QStringList shown;  // BO, income, expenses, balance 1, balance 2
    };
    const Case cases[] = {
        {"the worked figures", 2009, "1000", {"1 000,00", "750,00", "200,00", "550,00", "1 550,00"}},
        {"a balanced year", 2010, "0", {"0,00", "0,10", "0,10", "0,00", "0,00"}},
        {"no entries", 2011, "5", {"5,00", "0,00", "0,00", "0,00", "5,00"}},
        {"amounts past a double's digits", 2012, "90071992547409.93",
         {"90 071 992 547 409,93", "9 000 000 000 000 000,00", "0,01", "8 999 999 999 999 999,99",
          "9 090 071 992 547 409,92"}},
        {"three hundred grosze", 2013, "0", {"0,00", "3,00", "0,00", "3,00", "3,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = openEntries(book, QStringLiteral("Księga główna"), c.year, c.bo);
        if (c.year == 2009)
            addEntry(book, 2009, 4, nullptr, "0.00");  // after the window opened: still counted
        QStringList shown;
        modal.then([&](QDialog& dialog) {
            auto& t = dynamic_cast<TObrotyISaldo&>(dialog);
            for (QLineEdit* e : {t.edtBO, t.edtPrzychody, t.edtRozchody, t.edtSaldo1, t.edtSaldo2})
                shown << e->text().replace(QChar(0x00A0), u' ');
            EXPECT_EQ(t.edtRok->text(), QString::number(c.year));
            if (c.year == 2009)
                shoot(t, "TObrotyISaldo");
            return int(QDialog::Accepted);
        });
        window->actObrotyISalda->trigger();
        EXPECT_EQ(shown, c.shown);
        if (c.year != 2012)
            continue;
        // The detailed print shows the same figures, to the grosz.
        TrRokSpr r{c.year, ToGrosze(QVariant::fromValue(*Decimal::fromPlainText(QString::fromLatin1(c.bo)))), 0, false,
                   {book, QStringLiteral("Księga główna")}};
        TdmfKPiR module;
        TprtWydAnalitKPiR print(r, module.LiczObroty(c.year, book));
        const QString file = pdfFile("kpir_duze_kwoty.pdf");
        ASSERT_EQ(print.ExportPdf(file), TbcPrint::TExportResult::Saved);
        if (const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR"); !folder.isEmpty())
            QFile::copy(file, QDir(folder).filePath(QFileInfo(file).fileName()));
        // The entry's amount may run on in its narrow column: compared without the spaces.
        const QString all = ReadPdf(file).all();
        QString missing;
        QStringList expected{QStringLiteral("9 000 000 000 000 000,00"), QStringLiteral("Bilans otwarcia"),
                             c.shown[0], QStringLiteral("Suma przychodów"), c.shown[1], QStringLiteral("Suma rozchodów"),
                             c.shown[2], QStringLiteral("Saldo 1"), c.shown[3], QStringLiteral("Saldo 2"), c.shown[4]};
        static const QRegularExpression space(QStringLiteral("\\s"));
        for (QString& e : expected)
            e.remove(space);
        EXPECT_TRUE(InOrder(QString(all).remove(space), expected, &missing)) << missing.toStdString() << all.toStdString();
    }
}

// A new opening balance shows in the picker's turnover at once; an entries window opened
// before keeps the one it was opened with.
TEST_F(AccountingTest, TurnoverOfThePickerFollowsTheOpeningBalance)
{
    const int book = addBook(QStringLiteral("Księga główna"));
    const int y = addBookYear(book, 2009, "1000.00");
    addEntry(book, 2009, 1, "500.00");
    auto entries = openEntries(book, QStringLiteral("Księga główna"), 2009, "1000");
    inYearDialog(y, [&](TKPiRwRoku& d) {
        typeInto(d.edtBO, QStringLiteral("2000"));
        return int(QDialog::Accepted);
    });
    auto picker = openList<TKsiegiWLatach>();
    ASSERT_TRUE(picker->DataSet()->locate(QStringLiteral("BOZ_ID"), y));
    QStringList shown;
    auto read = [&](QDialog& dialog) {
        auto& t = dynamic_cast<TObrotyISaldo&>(dialog);
        shown << t.edtSaldo2->text().replace(QChar(0x00A0), u' ');
        return int(QDialog::Accepted);
    };
    modal.then(read);
    picker->actObrotyISaldo->trigger();
    modal.then(read);
    entries->actObrotyISalda->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2 500,00"), QStringLiteral("1 500,00")}));
}

// The detailed print: every entry in number order and the year's figures; the closing
// balance only for a closed year; no entries, no print.
TEST_F(AccountingTest, DetailedPrintCarriesTheEntriesAndTheFigures)
{
    const int book = addBook(QStringLiteral("Fundusz remontowy"));
    const int y = addBookYear(book, 2009, "1000.00", "1300.00");
    addBookYear(book, 2010, "1300.00");
    addEntry(book, 2009, 2, nullptr, "200.00");
    addEntry(book, 2009, 1, "500.00");
    addEntry(book, 2009, 3, nullptr);
    closeYear(y);
    struct Case {
        const char* name;
        int year;
        bool closed;
    };
    for (const Case c : {Case{"closed", 2009, true}, Case{"open", 2009, false}}) {
        SCOPED_TRACE(c.name);
        TrRokSpr r{c.year, 100000, 130000, c.closed, {book, QStringLiteral("Fundusz remontowy")}};
        TdmfKPiR module;
        TprtWydAnalitKPiR print(r, module.LiczObroty(c.year, book));
        const QString file = pdfFile(c.closed ? "kpir_zamkniety.pdf" : "kpir_otwarty.pdf");
        ASSERT_EQ(print.ExportPdf(file), TbcPrint::TExportResult::Saved);
        if (const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR"); !folder.isEmpty())
            QFile::copy(file, QDir(folder).filePath(QFileInfo(file).fileName()));
        const PdfText pdf = ReadPdf(file);
        ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
        QString all = pdf.all();
        all.replace(QChar(0x00A0), u' ');
        EXPECT_EQ(pdf.pageOf(QStringLiteral("KSIĘGA PRZYCHODÓW I ROZCHODÓW")), 0);
        EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("Fundusz remontowy")));
        EXPECT_FALSE(pdf.pages[0].contains(QStringLiteral("Strona"))) << "the title page has no footer";
        QString missing;
        EXPECT_TRUE(InOrder(all, {QStringLiteral("500,00"), QStringLiteral("200,00"), QStringLiteral("Podsumowanie"),
                                  QStringLiteral("Bilans otwarcia"), QStringLiteral("1 000,00"),
                                  QStringLiteral("Suma przychodów"), QStringLiteral("500,00"),
                                  QStringLiteral("Suma rozchodów"), QStringLiteral("200,00"), QStringLiteral("Saldo 1"),
                                  QStringLiteral("300,00"), QStringLiteral("Saldo 2"), QStringLiteral("1 300,00")},
                            &missing))
            << missing.toStdString() << all.toStdString();
        EXPECT_EQ(all.contains(QStringLiteral("Bilans zamknięcia")), c.closed) << all.toStdString();
    }
    presenter.clear();
    TrRokSpr empty{2010, 130000, 0, false, {book, QStringLiteral("Fundusz remontowy")}};
    TprtWydAnalitKPiR print(empty, TObroty{});
    EXPECT_EQ(print.ExportPdf(pdfFile("kpir_pusty.pdf")), TbcPrint::TExportResult::NoData);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, TbcPrint::NoDataMessage);

    // By its name with only the book's key and the year (olvex --print … --ksiega --rok):
    // the name, the balances and the turnover come from the database.
    const std::unique_ptr<TbcPrintDlg> byName(CreatePrintForm(QStringLiteral("TprtWydAnalitKPiR")));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->ParamStyle(), TPrintParams::KeyYear);
    byName->SetKey(book);
    byName->SetYear(2009);
    const QString file = pdfFile("kpir_z_wiersza.pdf");
    ASSERT_EQ(byName->ExportPdf(file), TbcPrint::TExportResult::Saved);
    QString all = ReadPdf(file).all();
    all.replace(QChar(0x00A0), u' ');
    QString missing;
    EXPECT_TRUE(InOrder(all, {QStringLiteral("Fundusz remontowy"), QStringLiteral("500,00"), QStringLiteral("200,00"),
                              QStringLiteral("Bilans otwarcia"), QStringLiteral("1 000,00"), QStringLiteral("Saldo 2"),
                              QStringLiteral("1 300,00"), QStringLiteral("Bilans zamknięcia")},
                        &missing))
        << missing.toStdString() << all.toStdString();

    // It fits the page as every list does: its texts in their cells, nothing right of the
    // 150 mm column (180 mm from the paper's left edge).
    ExpectEveryTextFits("TprtWydAnalitKPiR", [&](TbcPrintDlg& p) { p.SetKey(book); p.SetYear(2009); }, 10);
    byName->PrepareData();
    const std::shared_ptr<report::PreparedReport> prepared = byName->PrepareReport();
    byName->qryMain->close();
    // The column of amounts, its heading and the rule under the entries end where those of
    // every list do.
    double right = 0;
    for (const report::PreparedPage& page : prepared->pages)
        for (const report::PreparedItem& item : page.items)
            if (item.kind == report::PreparedItem::Kind::Line || item.kind == report::PreparedItem::Kind::Rect ||
                item.lines.value(0) == QStringLiteral("Kwota") || item.lines.value(0).endsWith(QStringLiteral(",00")))
                right = std::max(right, item.rect.right());
    EXPECT_GT(right, 0);
    EXPECT_LE(right, 180.0 + 0.01);
}

}  // namespace
}  // namespace olvex::test
