// The baptism register on a fresh database: the numbering of the data module, the list and
// entry windows driven offscreen (the person picker answered by the test through the
// window registry), two workstations taking one number, and the yearbook as a PDF.
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/appfixture.h"
#include "core/db/connection.h"
#include "core/dataset/dataset.h"
#include "dict/dmdict.h"
#include "forms/childforms.h"
#include "forms/dbdateedit.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "printing/printdlg.h"
#include "registers/dmchrzty.h"
#include "registers/kochrzczonych.h"
#include "registers/registerforms.h"
#include "registers/registerprints.h"
#include "report/pdftext.h"
#include "report/textmetrics.h"
#include "registers/printfit.h"
#include "support/heldtransaction.h"

namespace olvex::test {

namespace {

QVariantMap g_chosenPerson;  // what the person picker chooses; empty: it is cancelled

}  // namespace

class BaptismTest : public AppTest {
protected:
    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
        addUser(QStringLiteral("PROBOSZCZ"), QStringLiteral("Jan"), QStringLiteral("Kowal"), QStringLiteral("a"), true,
                true);
        dictionaries = new TdmfDict;
        RegisterRegisterForms();
        // The person picker as the person at the screen uses it: the test decides which
        // person (a real row of osoby) is chosen.
        RegisterModalForm(QStringLiteral("TOsobyLW"), [](QWidget*, const QVariant&) -> QVariant {
            if (g_chosenPerson.isEmpty())
                return {};
            return g_chosenPerson;
        });
    }
    static void TearDownTestSuite()
    {
        UnregisterForm(QStringLiteral("TOsobyLW"));
        delete dictionaries;
        dictionaries = nullptr;
        AppTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        AppTest::SetUp();
        connection().execute(QStringLiteral("DELETE FROM chrzty"));
        g_chosenPerson.clear();
    }

    static int addPerson(const QString& surname, const QString& firstName)
    {
        const int id = NewId(QStringLiteral("g_osoby"));
        connection().execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_nazwisko, o_imie1) "
                                            "VALUES (:id, 1, :surname, :first)"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("surname"), surname},
                              {QStringLiteral("first"), firstName}});
        return id;
    }
    // The person as the picker hands it over: every column of the person's row.
    static QVariantMap personRecord(int id)
    {
        Dataset q(&connection());
        q.setSql(QStringLiteral("SELECT o.*, usc_nazwa FROM osoby o LEFT OUTER JOIN usc ON o_akturo_usc_id = usc_id "
                                "WHERE o_id = :id"));
        q.setParam(QStringLiteral("id"), id);
        q.open();
        QVariantMap record;
        for (int i = 0; i < q.fieldCount(); ++i)
            record.insert(q.field(i).name, q.value(i));
        return record;
    }
    static int addAct(int year, int number, int personId, const QDate& date = {}, const QVariant& father = {})
    {
        const int id = NewId(QStringLiteral("g_chrzty"));
        connection().execute(QStringLiteral("INSERT INTO chrzty (ch_id, ch_rok, ch_lp, ch_o_id, ch_data, ch_ojciec_o_id) "
                                            "VALUES (:id, :rok, :lp, :o, :data, :ojciec)"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("rok"), year},
                              {QStringLiteral("lp"), number},
                              {QStringLiteral("o"), personId},
                              {QStringLiteral("data"), date.isValid() ? QVariant(date) : QVariant()},
                              {QStringLiteral("ojciec"), father}});
        return id;
    }
    static QVariant value(const QString& sql, const QVariantMap& params = {})
    {
        return connection().selectValue(sql, params);
    }
    static std::unique_ptr<TKOchrzczonych> openList()
    {
        auto list = std::make_unique<TKOchrzczonych>();
        list->show();
        (void)QTest::qWaitForWindowExposed(list.get());
        return list;
    }
    static TKOchrzczonychPoz& entryOf(QDialog& dialog)
    {
        auto* entry = qobject_cast<TKOchrzczonychPoz*>(&dialog);
        EXPECT_NE(entry, nullptr) << dialog.objectName().toStdString();
        return *entry;
    }

    static TdmfDict* dictionaries;
    RecordingPresenter presenter;
};

TdmfDict* BaptismTest::dictionaries = nullptr;

// A new entry takes the next free number of the year it is given; a new year and back
// again each take the next free number of that year.
TEST_F(BaptismTest, NumbersAnEntryWithinItsYear)
{
    struct Step {
        int year;
        int number;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> saved;  // year, how many entries
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"first of a year", {}, {{2031, 1}}},
        {"after seven", {{2009, 7}}, {{2009, 8}}},
        {"to another year and back", {{2009, 7}, {2008, 3}}, {{2009, 8}, {2008, 4}, {2009, 8}}},
        {"emptied year", {{2009, 7}}, {{0, 1}}},
    };
    const int person = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection().execute(QStringLiteral("DELETE FROM chrzty"));
        for (const auto& [year, n] : c.saved)
            for (int i = 1; i <= n; ++i)
                addAct(year, i, person);
        TdmfKOchrzczonych module;
        module.qryChrzty->open();
        module.qryChrzty->append();
        for (const Step& s : c.steps) {
            module.qryChrzty->setValue(QStringLiteral("CH_ROK"), s.year ? QVariant(s.year) : QVariant());
            EXPECT_EQ(module.qryChrzty->intValue(QStringLiteral("CH_LP")), s.number) << "year " << s.year;
        }
        module.qryChrzty->cancel();
    }
}

// An act number is a legal reference: a saved act given its own year again (retyped, or a
// year up and back) keeps its number; only another year takes that year's next number.
TEST_F(BaptismTest, RetypingTheStoredYearKeepsTheActNumber)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> steps;  // year stored, number expected
    };
    const Case cases[] = {
        {"the same year retyped", {{2007, 2}}},
        {"a year up and back", {{2008, 4}, {2007, 2}}},
        {"emptied and typed again", {{0, 1}, {2007, 2}}},
        {"another year", {{2006, 1}}},
    };
    const int person = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    int act = 0;
    for (int n = 1; n <= 15; ++n) {
        const int id = addAct(2007, n, person);
        if (n == 2)
            act = id;
    }
    for (int n = 1; n <= 3; ++n)
        addAct(2008, n, person);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdmfKOchrzczonych module;
        Dataset& q = *module.qryChrzty;
        q.open();
        ASSERT_TRUE(q.locate(QStringLiteral("CH_ID"), act));
        q.edit();
        for (const auto& [year, number] : c.steps) {
            q.setValue(QStringLiteral("CH_ROK"), year ? QVariant(year) : QVariant());
            EXPECT_EQ(q.intValue(QStringLiteral("CH_LP")), number) << "year " << year;
        }
        q.cancel();
    }
}

// A new entry starts today, in this year, with the next number of this year; a change of
// the baptism date before saving (the entry started on 31 December and saved on 1 January)
// keeps the year and number it was given.
TEST_F(BaptismTest, AnEntryKeepsTheYearAndNumberItStartedWith)
{
    const int person = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    const int year = QDate::currentDate().year();
    addAct(year, 1, person);
    addAct(year, 2, person);
    TdmfKOchrzczonych module;
    Dataset& q = *module.qryChrzty;
    q.open();
    q.append();
    EXPECT_EQ(q.value(QStringLiteral("CH_DATA")).toDate(), QDate::currentDate());
    EXPECT_EQ(q.intValue(QStringLiteral("CH_ROK")), year);
    EXPECT_EQ(q.intValue(QStringLiteral("CH_LP")), 3);
    q.setValue(QStringLiteral("CH_DATA"), QDate(year + 1, 1, 1));
    q.setValue(QStringLiteral("CH_O_ID"), person);
    ASSERT_TRUE(q.post());
    const int id = q.intValue(QStringLiteral("CH_ID"));
    EXPECT_EQ(value(QStringLiteral("SELECT ch_rok FROM chrzty WHERE ch_id = :id"), {{QStringLiteral("id"), id}}).toInt(),
              year);
    EXPECT_EQ(value(QStringLiteral("SELECT ch_lp FROM chrzty WHERE ch_id = :id"), {{QStringLiteral("id"), id}}).toInt(), 3);
}

// The father's clear button empties the link and the name at once; "&Zapisz" stores the
// entry without a father.
TEST_F(BaptismTest, ClearingTheFatherEmptiesTheStoredLink)
{
    const int child = addPerson(QStringLiteral("Wiśniewska"), QStringLiteral("Zofia"));
    const int father = addPerson(QStringLiteral("Wiśniewski"), QStringLiteral("Piotr"));
    const int id = addAct(2015, 1, child, QDate(2015, 5, 3), father);
    auto list = openList();
    ASSERT_EQ(list->DataSet()->intValue(QStringLiteral("CH_ID")), id);
    EXPECT_EQ(list->DataSet()->text(QStringLiteral("clc_ojciec")), QStringLiteral("Piotr Wiśniewski"));
    ModalScript script;
    QString shownAfterClear;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        TKOchrzczonychPoz& entry = entryOf(dialog);
        entry.Field<TRecordLink>("btnOjciec")->btnClear->click();
        shownAfterClear = entry.Field<DbLineEdit>("edtOjciec")->text();
        entry.btnZapisz->click();
        return dialog.result();
    });
    list->actPopraw->trigger();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(shownAfterClear, QStringLiteral(" "));
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    EXPECT_TRUE(value(QStringLiteral("SELECT ch_ojciec_o_id FROM chrzty WHERE ch_id = :id"), {{QStringLiteral("id"), id}})
                    .isNull());
    EXPECT_EQ(list->DataSet()->intValue(QStringLiteral("CH_ID")), id);
}

// "&Zapisz" without the baptised keeps the window open with what was typed; "&Anuluj"
// then discards the entry and the list returns to the entry that was current before.
TEST_F(BaptismTest, AFailedSaveKeepsTheEntryWindowOpen)
{
    const int person = addPerson(QStringLiteral("Zając"), QStringLiteral("Marek"));
    addAct(2016, 1, person);
    const int second = addAct(2016, 2, person);
    auto list = openList();
    list->DataSet()->last();
    ASSERT_EQ(list->DataSet()->intValue(QStringLiteral("CH_ID")), second);
    ModalScript script;
    bool stayedOpen = false;
    QString noteKept;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        TKOchrzczonychPoz& entry = entryOf(dialog);
        entry.Field<DbMemo>("edtUwagi")->setFocus();
        QTest::keyClicks(entry.Field<DbMemo>("edtUwagi"), QStringLiteral("chrzest w domu"));
        entry.btnZapisz->click();
        stayedOpen = dialog.isVisible();
        noteKept = entry.DataSet()->text(QStringLiteral("CH_UWAGI"));
        entry.btnAnuluj->click();
        return dialog.result();
    });
    list->actDodaj->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(noteKept, QStringLiteral("chrzest w domu"));
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Pole „Ochrzczony” musi być wypełnione.")) << presenter.last().text.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM chrzty")).toInt(), 2);
    EXPECT_EQ(list->DataSet()->intValue(QStringLiteral("CH_ID")), second);
    EXPECT_FALSE(list->DataSet()->isEditing());
}

// The entry window lays out its fields in the rows of the register's form: each label
// left of its field on the same line, the rows from the year down to the note, the person
// buttons right of the names they fill. With OLVEX_SCREENSHOT_DIR set, the window is saved
// there as a picture.
TEST_F(BaptismTest, TheEntryWindowLaysOutItsFieldsInRows)
{
    addAct(2019, 1, addPerson(QStringLiteral("Lis"), QStringLiteral("Ewa")),  QDate(2019, 5, 1),
           addPerson(QStringLiteral("Lis"), QStringLiteral("Adam")));
    auto list = openList();
    struct Row {
        const char* label;
        const char* control;
    };
    // One row of the form each, top to bottom.
    const Row rows[] = {
        {"Rok:", "edtRok"},           {"Szafarz chrztu:", "cbxKaplan"}, {"Nazwisko:", "edtNazwisko"},
        {"Data aktu ur.:", "edtAktUrDt"}, {"Ojciec:", "edtOjciec"},  {"Ojciec chrzestny:", "edtOjciecCh"},
        {"Notatka:", "edtUwagi"},
    };
    const Row sameLine[] = {{"Nr:", "edtLp"},          {"Data chrztu:", "edtData"},   {"Miejsce chrztu:", "cbxMiejsce"},
                            {"Imię pierwsze:", "edtImie1"}, {"Imię drugie:", "edtImie2"}, {"Nr aktu ur.:", "edtAktUrNr"},
                            {"USC:", "edtUsc"},        {"Matka:", "edtMatka"},      {"Matka chrzestna:", "edtMatkaCh"}};
    ModalScript script;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        QApplication::processEvents();
        auto labelled = [&dialog](const Row& r) -> std::pair<QWidget*, QWidget*> {
            QWidget* control = dialog.findChild<QWidget*>(QString::fromLatin1(r.control));
            for (QLabel* label : dialog.findChildren<QLabel*>())
                if (label->text() == QString::fromUtf8(r.label))
                    return {label, control};
            return {nullptr, control};
        };
        // Reports a label or control missing from the window.
        auto found = [&labelled](const Row& r) {
            auto pair = labelled(r);
            if (!pair.first || !pair.second)
                ADD_FAILURE() << "missing";
            return pair;
        };
        auto centre = [&dialog](QWidget* w) { return w->mapTo(&dialog, w->rect().center()); };
        int previous = -1;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.label);
            auto [label, control] = found(r);
            if (!label || !control)
                continue;
            EXPECT_LT(centre(label).x(), centre(control).x());
            EXPECT_GT(centre(label).y(), previous);
            EXPECT_GE(centre(label).y(), control->mapTo(&dialog, QPoint(0, 0)).y());
            EXPECT_LE(centre(label).y(), control->mapTo(&dialog, QPoint(0, control->height())).y());
            previous = centre(control).y();
        }
        for (const Row& r : sameLine) {
            SCOPED_TRACE(r.label);
            auto [label, control] = found(r);
            if (!label || !control)
                continue;
            EXPECT_LT(centre(label).x(), centre(control).x());
            EXPECT_NEAR(centre(label).y(), centre(control).y(), 4);
        }
        QWidget* father = dialog.findChild<QWidget*>(QStringLiteral("btnOjciec"));
        QWidget* fatherName = dialog.findChild<QWidget*>(QStringLiteral("edtOjciec"));
        if (!father || !fatherName) {
            ADD_FAILURE() << "the father's name or buttons are missing";
            return int(QDialog::Rejected);
        }
        EXPECT_GT(centre(father).x(), centre(fatherName).x());
        EXPECT_NEAR(centre(father).y(), centre(fatherName).y(), 4);
        const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            dialog.grab().save(QDir(folder).filePath(QStringLiteral("TKOchrzczonychPoz.png")));
        return int(QDialog::Rejected);
    });
    list->actPopraw->trigger();
    EXPECT_EQ(script.pending(), 0);
}

// A saved new entry is the current row of the list afterwards, with the person chosen.
TEST_F(BaptismTest, ASavedNewEntryIsCurrentInTheList)
{
    const int person = addPerson(QStringLiteral("Lewandowska"), QStringLiteral("Ewa"));
    const int year = QDate::currentDate().year();
    addAct(year, 1, person);
    addAct(year - 1, 1, person);
    const int child = addPerson(QStringLiteral("Mazur"), QStringLiteral("Tomasz"));
    g_chosenPerson = personRecord(child);
    auto list = openList();
    ModalScript script;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        TKOchrzczonychPoz& entry = entryOf(dialog);
        entry.Field<TRecordLink>("btnOchrzczony")->btnPick->click();
        EXPECT_EQ(entry.Field<DbLineEdit>("edtNazwisko")->text(), QStringLiteral("Mazur"));
        entry.btnZapisz->click();
        return dialog.result();
    });
    list->actDodaj->trigger();
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    Dataset* d = list->DataSet();
    EXPECT_EQ(d->intValue(QStringLiteral("CH_O_ID")), child);
    EXPECT_EQ(d->intValue(QStringLiteral("CH_ROK")), year);
    EXPECT_EQ(d->intValue(QStringLiteral("CH_LP")), 2);
    EXPECT_EQ(d->currentRow(), 2);  // after last year's entry and this year's first
}

// Choosing as the baptised a person without a birth certificate empties the entry's
// certificate number, date and office; "&Anuluj" then leaves the stored entry as it was.
TEST_F(BaptismTest, ChoosingTheBaptisedCopiesTheCertificateEmptyOnesIncluded)
{
    const int before = addPerson(QStringLiteral("Pawlak"), QStringLiteral("Jan"));
    const int uscId = value(QStringLiteral("SELECT COALESCE(MAX(usc_id), 0) + 1 FROM usc")).toInt();
    connection().execute(QStringLiteral("INSERT INTO usc (usc_id, usc_nazwa, usc_f_aktualny) VALUES (:id, 'USC Gorlice', 1)"),
                         {{QStringLiteral("id"), uscId}});
    const int id = addAct(2014, 1, before, QDate(2014, 6, 1));
    connection().execute(QStringLiteral("UPDATE chrzty SET ch_akturo_nr = '12/2014', ch_akturo_dt = '2014-05-20', "
                                        "ch_akturo_usc_id = :usc WHERE ch_id = :id"),
                         {{QStringLiteral("usc"), uscId}, {QStringLiteral("id"), id}});
    const int other = addPerson(QStringLiteral("Sikora"), QStringLiteral("Adam"));
    g_chosenPerson = personRecord(other);
    auto list = openList();
    ModalScript script;
    QStringList shown;
    bool officeEmptied = false;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        TKOchrzczonychPoz& entry = entryOf(dialog);
        shown << entry.Field<DbLineEdit>("edtAktUrNr")->text() + QLatin1Char('|') + entry.Field<DbLineEdit>("edtUsc")->text();
        entry.Field<TRecordLink>("btnOchrzczony")->btnPick->click();
        shown << entry.Field<DbLineEdit>("edtAktUrNr")->text() + QLatin1Char('|') + entry.Field<DbLineEdit>("edtUsc")->text() + QLatin1Char('|') +
                     entry.Field<DbLineEdit>("edtAktUrDt")->text() + QLatin1Char('|') + entry.Field<DbLineEdit>("edtNazwisko")->text();
        officeEmptied = entry.DataSet()->isNull(QStringLiteral("CH_AKTURO_USC_ID"));
        entry.btnAnuluj->click();
        return dialog.result();
    });
    list->actPopraw->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("12/2014|USC Gorlice"), QStringLiteral("|||Sikora")}));
    EXPECT_TRUE(officeEmptied);
    EXPECT_EQ(value(QStringLiteral("SELECT ch_o_id FROM chrzty WHERE ch_id = :id"), {{QStringLiteral("id"), id}}).toInt(),
              before);
    EXPECT_EQ(value(QStringLiteral("SELECT ch_akturo_nr FROM chrzty WHERE ch_id = :id"), {{QStringLiteral("id"), id}})
                  .toString(),
              QStringLiteral("12/2014"));
}

// Title clicks: the year orders by year and number, the number by number and year; the
// same title again flips the direction, which stays for the next title.
TEST_F(BaptismTest, TitleClicksOrderByYearAndNumber)
{
    const int z = addPerson(QStringLiteral("Zieliński"), QStringLiteral("Adam"));
    const int a = addPerson(QStringLiteral("Adamski"), QStringLiteral("Jan"));
    const int n = addPerson(QStringLiteral("Nowak"), QStringLiteral("Ewa"));
    addAct(2008, 1, z);
    addAct(2008, 2, a);
    addAct(2009, 1, n);
    auto list = openList();
    Dataset* d = list->DataSet();
    auto firstRow = [d] {
        d->first();
        return QStringLiteral("%1/%2").arg(d->text(QStringLiteral("CH_ROK")), d->text(QStringLiteral("CH_LP")));
    };
    EXPECT_EQ(firstRow(), QStringLiteral("2008/1"));
    EXPECT_EQ(list->SearchColumn.FieldName.toUpper(), QStringLiteral("CH_ROK"));
    struct Click {
        int column;
        const char* firstRow;
    };
    const Click clicks[] = {
        {0, "2009/1"},  // year again: descending
        {3, "2008/1"},  // surname, still descending: Zieliński first
        {1, "2008/2"},  // number then year, descending
        {1, "2008/1"},  // number again: ascending, entry 1 of 2008 before entry 1 of 2009
    };
    QHeaderView* header = list->grdMain->horizontalHeader();
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.column);
        const QPoint at(header->sectionViewportPosition(c.column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(firstRow(), QString::fromLatin1(c.firstRow));
    }
    EXPECT_EQ(list->SearchColumn.FieldName.toUpper(), QStringLiteral("CH_LP"));
}

// Two workstations start an entry of one year at once and take the same number: the
// second to save is told the entry already exists and keeps its window's record.
TEST_F(BaptismTest, ASecondWorkstationTakingTheSameNumberIsRefused)
{
    const int person = addPerson(QStringLiteral("Kamińska"), QStringLiteral("Maria"));
    db::Connection other;
    other.open(database->params());
    TdmfKOchrzczonych first;
    TdmfKOchrzczonych second;
    second.qryChrzty->setConnection(&other);
    for (TdmfKOchrzczonych* m : {&first, &second}) {
        m->qryChrzty->open();
        m->qryChrzty->append();
        m->qryChrzty->setValue(QStringLiteral("CH_ROK"), 2012);
        m->qryChrzty->setValue(QStringLiteral("CH_O_ID"), person);
    }
    ASSERT_EQ(first.qryChrzty->intValue(QStringLiteral("CH_LP")), 1);
    ASSERT_EQ(second.qryChrzty->intValue(QStringLiteral("CH_LP")), 1);
    ASSERT_TRUE(second.qryChrzty->post());
    EXPECT_FALSE(first.qryChrzty->post());
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().title, QStringLiteral("Błąd zapisu do bazy danych"));
    EXPECT_EQ(presenter.last().text, QStringLiteral("Pozycja Księgi Ochrzczonych o takim kluczu już istnieje."));
    EXPECT_TRUE(first.qryChrzty->isEditing());
    first.qryChrzty->cancel();
}

// The yearbook of a year: its acts in number order, whatever order they were entered in,
// and the count of acts at the end; the acts of other years are left out.
TEST_F(BaptismTest, TheYearbookPrintsTheActsOfTheYearInNumberOrder)
{
    const QString names[] = {QStringLiteral("Pierwszak"), QStringLiteral("Drugosz"), QStringLiteral("Trzeciak")};
    for (int lp : {3, 1, 2})
        addAct(2010, lp, addPerson(names[lp - 1], QStringLiteral("Jan")), QDate(2010, lp, 10));
    addAct(2011, 1, addPerson(QStringLiteral("Innoroczny"), QStringLiteral("Jan")), QDate(2011, 1, 10));
    std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtRocznikKsOch")));
    ASSERT_NE(print, nullptr);
    print->SetYear(2010);
    print->FillYearList();
    const QString file = QDir(database->folder()).filePath(QStringLiteral("rocznik.pdf"));
    ASSERT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
    const PdfText pdf = ReadPdf(file);
    const QString text = pdf.all();
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("KSIĘGA OCHRZCZONYCH")));
    EXPECT_TRUE(text.contains(QStringLiteral("ROCZNIK 2010")));
    const int p1 = text.indexOf(QStringLiteral("Jan Pierwszak"));
    const int p2 = text.indexOf(QStringLiteral("Jan Drugosz"));
    const int p3 = text.indexOf(QStringLiteral("Jan Trzeciak"));
    EXPECT_TRUE(p1 >= 0 && p1 < p2 && p2 < p3) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Innoroczny")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem aktów: 3"))) << text.toStdString();
}

// No text of the two prints is cut by its cell: every heading and value, with an act whose
// texts are as long as those of a real register, is as tall and as wide as its box (the
// yearbook's "Nr aktu urodzenia USC" takes two lines, the short list's "Data chrztu" and
// birth dates fill their columns).
TEST_F(BaptismTest, EveryTextOfTheTwoPrintsFitsItsCell)
{
    const int uscId = value(QStringLiteral("SELECT COALESCE(MAX(usc_id), 0) + 1 FROM usc")).toInt();
    connection().execute(QStringLiteral("INSERT INTO usc (usc_id, usc_nazwa, usc_f_aktualny) "
                                        "VALUES (:id, 'Urząd Stanu Cywilnego w Lipnicy Dolnej', 1)"),
                         {{QStringLiteral("id"), uscId}});
    const int child = addPerson(QStringLiteral("Chmielewska"), QStringLiteral("Katarzyna"));
    const int father = addPerson(QStringLiteral("Chmielewski"), QStringLiteral("Władysław"));
    const int mother = addPerson(QStringLiteral("Chmielewska"), QStringLiteral("Alicja"));
    connection().execute(QStringLiteral("UPDATE osoby SET o_imie2 = 'Małgorzata', o_data_ur = '2024-11-15', "
                                        "o_miejsce_ur = 'Lipnica Dolna', o_rodzice_slub_data = '2009-01-08' "
                                        "WHERE o_id = :id"),
                         {{QStringLiteral("id"), child}});
    connection().execute(QStringLiteral("UPDATE osoby SET o_data_ur = '1976-12-05', o_ojciec_imie = 'Stanisław' "
                                        "WHERE o_id IN (:f, :m)"),
                         {{QStringLiteral("f"), father}, {QStringLiteral("m"), mother}});
    const int id = addAct(2025, 12, child, QDate(2025, 1, 1), father);
    connection().execute(QStringLiteral("UPDATE chrzty SET ch_matka_o_id = :m, ch_akturo_nr = '710/2024', "
                                        "ch_akturo_usc_id = :usc WHERE ch_id = :id"),
                         {{QStringLiteral("m"), mother}, {QStringLiteral("usc"), uscId}, {QStringLiteral("id"), id}});

    struct Case {
        const char* print;
        std::function<void(TbcPrintDlg&)> handOver;
    };
    const Case cases[] = {
        {"TprtRocznikKsOch",
         [](TbcPrintDlg& w) {
             w.SetYear(2025);
             w.FillYearList();
         }},
        {"TprtSkrWykazAktChrztow", [](TbcPrintDlg& w) { w.SetDateRange(QDate(2025, 1, 1), QDate(2025, 12, 31)); }},
    };
    for (const Case& c : cases)
        ExpectEveryTextFits(c.print, c.handOver, 10, 1);
}

// The short list of a date range: one line per act baptised within it.
TEST_F(BaptismTest, TheShortListCountsTheActsOfTheRange)
{
    addAct(2010, 1, addPerson(QStringLiteral("Wiosenny"), QStringLiteral("Jan")), QDate(2010, 4, 10));
    addAct(2010, 2, addPerson(QStringLiteral("Letni"), QStringLiteral("Jan")), QDate(2010, 7, 10));
    addAct(2010, 3, addPerson(QStringLiteral("Jesienny"), QStringLiteral("Jan")), QDate(2010, 10, 10));
    std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtSkrWykazAktChrztow")));
    ASSERT_NE(print, nullptr);
    print->SetDateRange(QDate(2010, 3, 1), QDate(2010, 8, 31));
    const QString file = QDir(database->folder()).filePath(QStringLiteral("wykaz.pdf"));
    ASSERT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
    const QString text = ReadPdf(file).all();
    EXPECT_TRUE(text.contains(QStringLiteral("WCIĄG Z KSIĘGI OCHRZCZONYCH")));
    EXPECT_TRUE(text.contains(QStringLiteral("Wiosenny Jan")));
    EXPECT_TRUE(text.contains(QStringLiteral("2010/2")));
    EXPECT_FALSE(text.contains(QStringLiteral("Jesienny")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem aktów chrztu: 2"))) << text.toStdString();
}

// The main menu's name opens the register.
TEST_F(BaptismTest, TheRegisterOpensByItsName)
{
    std::unique_ptr<QWidget> window(CreateFormByClassName(QStringLiteral("TKOchrzczonych")));
    ASSERT_NE(qobject_cast<TKOchrzczonych*>(window.get()), nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("TKOchrzczonych"));
    EXPECT_TRUE(IsChildFormRegistered(QStringLiteral("TKOchrzczonych")));
}

// "&Usuń" asks first. No leaves the entry; Yes deletes it unless the database refuses (the
// entry referred to by another row, or locked by another workstation in the middle of a
// save), which shows the register's in-use message and keeps the entry in the list.
TEST_F(BaptismTest, DeletingAnEntryAsksAndAcceptsARefusal)
{
    const int person = addPerson(QStringLiteral("Dudek"), QStringLiteral("Piotr"));
    connection().execute(QStringLiteral("RECREATE TABLE test_chrzty_ref (r_ch_id INTEGER REFERENCES chrzty (ch_id))"));
    using Hold = std::function<std::shared_ptr<void>(int id)>;
    const Hold nothing = [](int) { return std::shared_ptr<void>(); };
    const Hold referenced = [](int id) {
        connection().execute(QStringLiteral("INSERT INTO test_chrzty_ref (r_ch_id) VALUES (:id)"),
                             {{QStringLiteral("id"), id}});
        return std::shared_ptr<void>(nullptr,
                                     [](void*) { connection().execute(QStringLiteral("DELETE FROM test_chrzty_ref")); });
    };
    auto other = std::make_shared<db::Connection>();
    other->open(database->params());
    const Hold locked = [other](int id) {
        auto held = std::make_shared<HeldTransaction>(*other);
        held->execute(QStringLiteral("UPDATE chrzty SET ch_uwagi = 'zapis w toku' WHERE ch_id = %1").arg(id));
        return std::static_pointer_cast<void>(held);
    };
    const QString inUse = QStringLiteral("Nie można usunąć Pozycji Księgi Ochrzczonych ponieważ jest w użyciu");
    struct Case {
        const char* name;
        bool yes;
        Hold hold;
        QString refusal;  // empty: none
        bool deleted;
    };
    const Case cases[] = {
        {"answered No", false, nothing, {}, false},
        {"answered Yes", true, nothing, {}, true},
        {"referred to by another row", true, referenced, inUse, false},
        {"locked by another workstation", true, locked, inUse, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection().execute(QStringLiteral("DELETE FROM chrzty"));
        presenter.clear();
        addAct(2017, 1, person);
        const int id = addAct(2017, 2, person);
        addAct(2017, 3, person);
        auto list = openList();
        Dataset* d = list->DataSet();
        ASSERT_TRUE(d->locate(QStringLiteral("CH_ID"), id));
        const std::shared_ptr<void> hold = c.hold(id);
        presenter.answer(c.yes);
        list->actAUUsun->trigger();
        ASSERT_GE(presenter.count(), 1);
        EXPECT_EQ(presenter.requests().front().title, QStringLiteral("Decyzja"));
        EXPECT_EQ(presenter.requests().front().text, QStringLiteral("Usunąć bieżący zapis?"));
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(presenter.count(), 1) << presenter.last().text.toStdString();
        } else {
            ASSERT_EQ(presenter.count(), 2);
            EXPECT_EQ(presenter.last().title, QStringLiteral("Błąd usuwania zapisu"));
            EXPECT_EQ(presenter.last().text, c.refusal);
        }
        const int stored =
            value(QStringLiteral("SELECT COUNT(*) FROM chrzty WHERE ch_id = :id"), {{QStringLiteral("id"), id}}).toInt();
        EXPECT_EQ(stored, c.deleted ? 0 : 1);
        EXPECT_EQ(d->rowCount(), c.deleted ? 2 : 3);
        if (!c.deleted) {
            EXPECT_EQ(d->intValue(QStringLiteral("CH_ID")), id);
        }
        EXPECT_FALSE(d->isEditing());
    }
    connection().execute(QStringLiteral("DROP TABLE test_chrzty_ref"));
}

// Ctrl+E in the entry window empties the minister and place drop-downs and the baptism
// date; "&Zapisz" stores that one field empty and leaves the others.
TEST_F(BaptismTest, CtrlEEmptiesTheDropDownsAndTheDate)
{
    const int minister = NewId(QStringLiteral("g_kaplani_parafii"));
    connection().execute(QStringLiteral("INSERT INTO kaplani_parafii (kap_id, kap_nazwa, kap_lp, kap_f_aktualny) "
                                        "VALUES (:id, 'ks. Adam Wierzba', 10, 1)"),
                         {{QStringLiteral("id"), minister}});
    // The entry window's list of ministers is the dictionary's shared one: read it anew.
    CloseIfActive(dictionaries->Query(QStringLiteral("qryKaplaniParafii")));
    const int id = addAct(2015, 1, addPerson(QStringLiteral("Wrona"), QStringLiteral("Ola")));
    struct Case {
        const char* control;
        const char* column;
    };
    const Case cases[] = {
        {"cbxKaplan", "ch_kap_id"},
        {"cbxMiejsce", "ch_mch_id"},
        {"edtData", "ch_data"},
    };
    auto shown = [](QWidget* control) {
        if (auto* combo = qobject_cast<QComboBox*>(control))
            return combo->currentText();
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            return edit->text();
        return QStringLiteral("?");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        connection().execute(QStringLiteral("UPDATE chrzty SET ch_kap_id = :kap, ch_mch_id = 1, ch_data = '2015-05-03' "
                                            "WHERE ch_id = :id"),
                             {{QStringLiteral("kap"), minister}, {QStringLiteral("id"), id}});
        auto list = openList();
        ModalScript script;
        QString before, after;
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(c.control));
            EXPECT_NE(control, nullptr);
            if (!control)
                return int(QDialog::Rejected);
            control->setFocus();
            before = shown(control);
            QTest::keyClick(control, Qt::Key_E, Qt::ControlModifier);
            after = shown(control);
            entryOf(dialog).btnZapisz->click();
            return dialog.result();
        });
        list->actPopraw->trigger();
        EXPECT_EQ(script.pending(), 0);
        EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
        EXPECT_FALSE(before.isEmpty());
        EXPECT_TRUE(after.isEmpty()) << after.toStdString();
        const QVariantList stored =
            connection()
                .selectRows(QStringLiteral("SELECT ch_kap_id, ch_mch_id, ch_data FROM chrzty WHERE ch_id = :id"),
                            {{QStringLiteral("id"), id}})
                .value(0);
        ASSERT_EQ(stored.size(), 3);
        const QStringList columns{QStringLiteral("ch_kap_id"), QStringLiteral("ch_mch_id"), QStringLiteral("ch_data")};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(stored[i].isNull(), columns[i] == QLatin1String(c.column)) << columns[i].toStdString();
    }
}

// The print button's drop-down holds the short list, the yearbook and the certificate of the
// current entry, in this order. The
// yearbook window lists the register's years, latest first, with the year of the list's
// current entry chosen; the short list starts with the current year.
TEST_F(BaptismTest, ThePrintDropDownOpensThePrintsWithTheirYear)
{
    const int person = addPerson(QStringLiteral("Sowa"), QStringLiteral("Jan"));
    const int first2008 = addAct(2008, 1, person);
    const int second2008 = addAct(2008, 2, person);
    const int of2009 = addAct(2009, 1, person);
    const int of2010 = addAct(2010, 1, person);
    auto list = openList();
    const QList<QAction*> prints = list->pmnPrint->actions();
    ASSERT_EQ(prints.size(), 3);
    EXPECT_EQ(prints[0]->text(), QStringLiteral("&Skrócony wykaz aktów"));
    EXPECT_EQ(prints[1]->text(), QStringLiteral("&Rocznik Księgi Ochrzczonych"));
    EXPECT_EQ(prints[2]->text(), QStringLiteral("Ś&wiadectwo chrztu..."));
    EXPECT_TRUE(list->btnPrint->isVisible());
    EXPECT_TRUE(list->btnPrint->isEnabled());

    struct Case {
        int current;
        const char* chosen;
    };
    const Case cases[] = {{first2008, "2008"}, {second2008, "2008"}, {of2009, "2009"}, {of2010, "2010"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        ASSERT_TRUE(list->DataSet()->locate(QStringLiteral("CH_ID"), c.current));
        ModalScript script;
        QStringList years;
        QString chosen;
        bool canPrint = false;
        script.then([&](QDialog& dialog) {
            auto& print = dynamic_cast<TbcPrintDlg&>(dialog);
            ModalScript::show(dialog);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wydruk rocznika Księgi Ochrzczonych "));
            for (int i = 0; i < print.cbxRocznik->count(); ++i)
                years << print.cbxRocznik->itemText(i);
            chosen = print.cbxRocznik->currentText();
            canPrint = print.btnShowPreview->isEnabled() && print.btnDrukuj->isEnabled();
            return int(QDialog::Rejected);
        });
        prints[1]->trigger();
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(years, (QStringList{QStringLiteral("2010"), QStringLiteral("2009"), QStringLiteral("2008")}));
        EXPECT_EQ(chosen, QString::fromLatin1(c.chosen));
        EXPECT_TRUE(canPrint);
    }

    ModalScript script;
    QDate from, to;
    script.then([&](QDialog& dialog) {
        auto& print = dynamic_cast<TbcPrintDlg&>(dialog);
        ModalScript::show(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wydruk skróconego wykazu aktów chrztu"));
        from = print.dtpkrData0->date();
        to = print.dtpkrData1->date();
        return int(QDialog::Rejected);
    });
    prints[0]->trigger();
    EXPECT_EQ(script.pending(), 0);
    const int year = QDate::currentDate().year();
    EXPECT_EQ(from, QDate(year, 1, 1));
    EXPECT_EQ(to, QDate(year, 12, 31));
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
}

// "Księga &Ochrzczonych" in "Księgi &metrykalne" of the main window opens the register
// maximised, in year-and-number order with the first entry current and every column title
// whole, and puts its menu after "&Edycja"; choosing it again brings back the same window.
TEST_F(BaptismTest, TheMainMenuOpensTheRegister)
{
    const int person = addPerson(QStringLiteral("Kruk"), QStringLiteral("Jan"));
    addAct(2012, 2, person);
    const int first = addAct(2012, 1, person);
    addAct(2011, 5, person);
    auto main = loggedInMain(QStringLiteral("PROBOSZCZ"), QStringLiteral("a"));
    QMenu* registers = main->topMenu(QStringLiteral("Księgi &metrykalne"));
    ASSERT_NE(registers, nullptr);
    QAction* open = nullptr;
    for (QAction* a : registers->actions())
        if (a->text() == QStringLiteral("Księga &Ochrzczonych"))
            open = a;
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isEnabled());
    open->trigger();
    QMdiSubWindow* sub = FindChild(QStringLiteral("TKOchrzczonych"), main.get());
    ASSERT_NE(sub, nullptr);
    auto* list = qobject_cast<TKOchrzczonych*>(sub->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Księga Ochrzczonych"));
    Dataset* d = list->DataSet();
    ASSERT_TRUE(d->isActive());
    EXPECT_EQ(list->grdMain->model()->rowCount(), 3);
    EXPECT_EQ(d->currentRow(), 0);
    EXPECT_EQ(d->text(QStringLiteral("CH_ROK")) + QLatin1Char('/') + d->text(QStringLiteral("CH_LP")),
              QStringLiteral("2011/5"));
    d->next();
    EXPECT_EQ(d->intValue(QStringLiteral("CH_ID")), first);
    // Every title is whole, "Imię pierwsze" and "Ojciec chrzestny" in their narrow columns too.
    QHeaderView* header = list->grdMain->horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
        if (!list->grdMain->isColumnHidden(c)) {
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
                << header->model()->headerData(c, Qt::Horizontal).toString().toStdString();
        }
    QStringList captions;
    for (QAction* a : main->menuBar()->actions())
        if (a->isVisible())
            captions << a->text();
    const qsizetype edit = captions.indexOf(QStringLiteral("&Edycja"));
    ASSERT_GE(edit, 0);
    EXPECT_EQ(captions.value(edit + 1), QStringLiteral("Księga &Ochrzczonych")) << captions.join(u'|').toStdString();
    open->trigger();
    EXPECT_EQ(ChildCount(QStringLiteral("TKOchrzczonych"), main.get()), 1);
    EXPECT_EQ(main->mdiArea()->currentSubWindow(), sub);
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    sub->close();
}

}  // namespace olvex::test
