// The marriage and death registers on a fresh database: the numbering rule shared with the
// baptism register, the entry windows driven offscreen (the person and office pickers
// answered by the test through the window registry), and their prints read back from PDF.
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <memory>

#include "registerfixture.h"
#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "dict/dmdict.h"
#include "forms/childforms.h"
#include "forms/dbcheckbox.h"
#include "forms/dbdateedit.h"
#include "forms/dbdatetimeedit.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "printing/printdlg.h"
#include "registers/dmchrzty.h"
#include "registers/dmsluby.h"
#include "registers/dmzapowiedzi.h"
#include "registers/dmzgony.h"
#include "registers/kzaslubionych.h"
#include "registers/kzmarlych.h"
#include "registers/printfit.h"
#include "registers/registerforms.h"
#include "report/pdftext.h"

namespace olvex::test {

// Drives the marriage, death, baptism and banns data modules, the two register windows and their
// prints, and checks what reaches the database, the message presenter and the PDF text. Its
// helpers insert rows by plain SQL, past the datasets, so a test fixes year, number and dates
// itself and no numbering or checking rule runs on them. Window tests queue a ModalScript first
// and then trigger the list's action, because the entry window is modal. The picker answers are
// shared state, set just before the picker button is clicked.
class MarriageDeathTest : public RegisterTest {
protected:
    // gtest finds this static function by name and it hides the one of the base class, so the base
    // version has to be called explicitly. The forms are registered once for the suite, before any
    // test creates a window or a print by its class name.
    static void SetUpTestSuite()
    {
        RegisterTest::SetUpTestSuite();
        RegisterRegisterForms();
    }
    // The base fixture is set up first. Emptying the three act tables then gives each test its own
    // numbering, since a new number depends on the acts already saved for the year, and lets the
    // tests count rows with a plain COUNT(*).
    void SetUp() override
    {
        RegisterTest::SetUp();
        emptyTables({"chrzty", "sluby", "zgony"});
    }

    using RegisterTest::addPerson;
    static int addPerson(const QString& surname, const QString& firstName, const QDate& born)
    {
        return addPerson(surname, firstName, {{QStringLiteral("o_data_ur"), born}});
    }
    // Saves an office marked active and returns its key, which a death refers to through
    // zgn_aktusc_usc_id.
    static int addOffice(const QString& name)
    {
        // The key is drawn before the insert, so the helper can return it without reading the row
        // back.
        const int id = NewId(QStringLiteral("g_usc"));
        connection().execute(QStringLiteral("INSERT INTO usc (usc_id, usc_nazwa, usc_f_aktualny) VALUES (:id, :n, 1)"),
                             {{QStringLiteral("id"), id}, {QStringLiteral("n"), name}});
        return id;
    }
    // Stores the year and number exactly as given, even when they do not follow on from the acts
    // already there, so a test can enter acts out of order. The year is not derived from the date:
    // the caller keeps the two in step. Without a witness the default empty QVariant is bound and
    // the column stays NULL.
    static int addMarriage(int year, int number, int husband, int wife, const QDate& date,
                           const QVariant& witness1 = {})
    {
        const int id = NewId(QStringLiteral("g_sluby"));
        connection().execute(QStringLiteral("INSERT INTO sluby (slb_id, slb_rok, slb_lp, slb_data, slb_maz_o_id, "
                                            "slb_zona_o_id, slb_swiadek1_o_id) VALUES (:id, :rok, :lp, :d, :m, :z, :s)"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("rok"), year},
                              {QStringLiteral("lp"), number},
                              {QStringLiteral("d"), date},
                              {QStringLiteral("m"), husband},
                              {QStringLiteral("z"), wife},
                              {QStringLiteral("s"), witness1}});
        return id;
    }
    // The date may be left out: an invalid QDate is bound as an empty QVariant, so the death is
    // stored without a date. The numbering test relies on this, as it passes only year, number and
    // person.
    static int addDeath(int year, int number, int person, const QDate& date = {})
    {
        const int id = NewId(QStringLiteral("g_zgony"));
        connection().execute(QStringLiteral("INSERT INTO zgony (zgn_id, zgn_rok, zgn_lp, zgn_o_id, zgn_dt) "
                                            "VALUES (:id, :rok, :lp, :o, :d)"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("rok"), year},
                              {QStringLiteral("lp"), number},
                              {QStringLiteral("o"), person},
                              {QStringLiteral("d"), date.isValid() ? QVariant(date) : QVariant()}});
        return id;
    }
};

// One register as the numbering rule sees it: its data module's query, its table and
// fields, and what a new entry needs besides its number to be saved.
struct NumberedRegister {
    const char* name;
    // Builds the data module and hands out its query through the pointer argument. The returned
    // object owns the module, so the caller must hold it for as long as it uses the query.
    std::function<std::unique_ptr<QObject>(Dataset**)> module;
    const char* table;
    const char* yearField;
    const char* numberField;
    std::function<int(int year, int number)> addAct;  // a saved act of that year and number
    std::function<void(Dataset&)> fill;               // the required fields of a new entry
    // The beginning of the register's duplicate-key message, in UTF-8. For the deaths the full
    // text is "Pozycja Księgi Zmarłych o takim kluczu już istnieje."
    const char* entityName;
};

// The numbering rule of every register numbered per year: the first act of a year is 1;
// after 1-7 comes 8; another year takes its next number and back again the first year's;
// a second workstation taking the same number is refused with the register's duplicate-key
// message, keeps its entry and saves it once the year is entered again.
TEST_F(MarriageDeathTest, EveryRegisterNumbersItsActsWithinTheYear)
{
    // The same two persons appear in every act of this test; only the year and the number have to
    // differ between acts.
    const int a = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int b = addPerson(QStringLiteral("Kowalska"), QStringLiteral("Anna"));
    const NumberedRegister registers[] = {
        {"baptisms",
         [](Dataset** q) {
             // The three modules are unrelated to each other here except through QObject, so each
             // is returned as one. That lets a single table, and the single loop below, cover all
             // the registers.
             auto m = std::make_unique<TdmfKOchrzczonych>();
             *q = m->qryChrzty;
             return std::unique_ptr<QObject>(std::move(m));
         },
         "chrzty", "CH_ROK", "CH_LP",
         [a](int year, int number) {
             // The key is drawn inside the statement because nobody needs it afterwards: the 0
             // returned below only satisfies the function type shared with the two other
             // registers.
             connection().execute(QStringLiteral("INSERT INTO chrzty (ch_id, ch_rok, ch_lp, ch_o_id) "
                                                 "VALUES (GEN_ID(g_chrzty, 1), %1, %2, %3)")
                                      .arg(year)
                                      .arg(number)
                                      .arg(a));
             return 0;
         },
         [a](Dataset& q) { q.setValue(QStringLiteral("CH_O_ID"), a); }, "Pozycja Księgi Ochrzczonych"},
        {"marriages",
         [](Dataset** q) {
             auto m = std::make_unique<TdmfKZaslubionych>();
             *q = m->qrySluby;
             return std::unique_ptr<QObject>(std::move(m));
         },
         "sluby", "SLB_ROK", "SLB_LP",
         [a, b](int year, int number) { return addMarriage(year, number, a, b, QDate(year, 6, 1)); },
         [a, b](Dataset& q) {
             // No picker runs here to copy the chosen person into the record, so the surname shown
             // for each spouse is set by hand next to the person's key.
             q.setValue(QStringLiteral("SLB_MAZ_O_ID"), a);
             q.setValue(QStringLiteral("MAZ_O_NAZWISKO"), QStringLiteral("Kowalski"));
             q.setValue(QStringLiteral("SLB_ZONA_O_ID"), b);
             q.setValue(QStringLiteral("ZONA_O_NAZWISKO"), QStringLiteral("Kowalska"));
         },
         "Pozycja Księgi Zaślubionych"},
        {"deaths",
         [](Dataset** q) {
             auto m = std::make_unique<TdmfKZmarlych>();
             *q = m->qryZgony;
             return std::unique_ptr<QObject>(std::move(m));
         },
         "zgony", "ZGN_ROK", "ZGN_LP", [a](int year, int number) { return addDeath(year, number, a); },
         [a](Dataset& q) { q.setValue(QStringLiteral("ZGN_O_ID"), a); }, "Pozycja Księgi Zmarłych"},
    };
    // The saved acts are inserted first, numbered 1 up to the given count in each year. The steps
    // are then applied in turn to one and the same unsaved entry.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> saved;    // year, how many acts
        std::vector<std::pair<int, int>> steps;    // year stored, number expected
    };
    // In the last case 2009 holds acts 1-7 and 2008 holds 1-3. Entering 2009 gives 8, changing to
    // 2008 gives 4, and going back to 2009 gives 8 again: the number is worked out anew at each
    // change of year, and the first 8 was never used up because nothing was saved.
    const Case cases[] = {
        {"first of a year", {}, {{2031, 1}}},
        {"after seven", {{2009, 7}}, {{2009, 8}}},
        {"to another year and back", {{2009, 7}, {2008, 3}}, {{2009, 8}, {2008, 4}, {2009, 8}}},
    };
    for (const NumberedRegister& r : registers) {
        SCOPED_TRACE(r.name);
        const QString table = QString::fromLatin1(r.table);
        const QString yearField = QString::fromLatin1(r.yearField);
        const QString numberField = QString::fromLatin1(r.numberField);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The cases share years, so acts left over from the previous case would raise the
            // expected numbers.
            connection().execute(QStringLiteral("DELETE FROM ") + table);
            for (const auto& [year, n] : c.saved)
                for (int i = 1; i <= n; ++i)
                    r.addAct(year, i);
            Dataset* q = nullptr;
            auto module = r.module(&q);
            // The query must be open and an entry appended before the year is set, because it is
            // storing the year in the entry that brings the number.
            q->open();
            q->append();
            for (const auto& [year, number] : c.steps) {
                q->setValue(yearField, year);
                EXPECT_EQ(q->intValue(numberField), number) << "year " << year;
            }
            // The entry is never posted, so the numbers it showed leave no trace in the table.
            q->cancel();
        }

        // Two workstations.
        SCOPED_TRACE("a second workstation");
        connection().execute(QStringLiteral("DELETE FROM ") + table);
        // Exactly one message is expected below, so anything shown earlier has to go.
        presenter.clear();
        // A connection of its own to the same database plays the other workstation. It is declared
        // before the modules, so it is destroyed after them and the second dataset never outlives
        // the connection it uses.
        db::Connection other;
        other.open(database->params());
        Dataset* first = nullptr;
        Dataset* second = nullptr;
        auto firstModule = r.module(&first);
        auto secondModule = r.module(&second);
        // The connection is switched before the query is opened, so everything the second dataset
        // reads and writes goes through the other connection.
        second->setConnection(&other);
        // Both entries take their year before either is saved. Each finds no act of 2012 and so
        // both arrive at number 1, which sets up the clash.
        for (Dataset* q : {first, second}) {
            q->open();
            q->append();
            q->setValue(yearField, 2012);
            r.fill(*q);
        }
        ASSERT_EQ(first->intValue(numberField), 1);
        ASSERT_EQ(second->intValue(numberField), 1);
        // The second workstation saves first and takes number 1 of 2012. The first one's save then
        // fails on the same year and number: post() returns false and the message goes to the
        // presenter.
        ASSERT_TRUE(second->post());
        EXPECT_FALSE(first->post());
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().title, QStringLiteral("Błąd zapisu do bazy danych"));
        EXPECT_EQ(presenter.last().text, QString::fromUtf8(r.entityName) + QStringLiteral(" o takim kluczu już istnieje."));
        // The refused entry must still be in edit mode, with its fields, for the correction below
        // to work on it.
        ASSERT_TRUE(first->isEditing());
        // The year is the same as before, yet storing it again must fetch a new number. With the
        // other workstation's act 1 now saved, the result is 2.
        first->setValue(yearField, 2012);
        EXPECT_EQ(first->intValue(numberField), 2);
        EXPECT_TRUE(first->post());
        // One act from each workstation: the refused save left no row, and the repeated one added
        // exactly one.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 2012").arg(table, yearField)).toInt(), 2);
    }
}

// A new marriage starts today with the three document boxes clear and the first active
// priest and church; with none active they stay empty (no key 0).
TEST_F(MarriageDeathTest, ANewMarriageTakesItsDefaults)
{
    // Every existing priest and church is made inactive, so the church added below is the only
    // active one and no priest is left to choose.
    connection().execute(QStringLiteral("UPDATE kaplani_parafii SET kap_f_aktualny = 0"));
    connection().execute(QStringLiteral("UPDATE koscioly_parafii SET kp_f_aktualny = 0"));
    const int church = NewId(QStringLiteral("g_koscioly_parafii"));
    connection().execute(QStringLiteral("INSERT INTO koscioly_parafii (kp_id, kp_nazwa, kp_f_glowny, kp_lp, kp_f_aktualny) "
                                        "VALUES (:id, 'Kościół pw. św. Anny', 1, 1, 1)"),
                         {{QStringLiteral("id"), church}});
    // The defaults are checked on the data module alone, with no window, as they are set when the
    // entry is appended.
    TdmfKZaslubionych module;
    Dataset& q = *module.qrySluby;
    q.open();
    q.append();
    EXPECT_EQ(q.value(QStringLiteral("SLB_DATA")).toDate(), QDate::currentDate());
    EXPECT_EQ(q.intValue(QStringLiteral("SLB_ROK")), QDate::currentDate().year());
    // The boxes must hold a real 0. An empty QVariant does not compare equal to QVariant(0), so a
    // flag left NULL fails here.
    for (const char* flag : {"SLB_LIC_WYSTAW", "SLB_PROT_WYSTAW", "SLB_NOTEM_WYSTAW"})
        EXPECT_EQ(q.value(QString::fromLatin1(flag)), QVariant(0)) << flag;
    EXPECT_TRUE(q.isNull(QStringLiteral("SLB_KAP_ID")));
    EXPECT_EQ(q.intValue(QStringLiteral("SLB_KP_ID")), church);
    q.cancel();
    // SetUp above empties only the act tables, so the changes to priests and churches have to be
    // undone here. The checks before this point are EXPECTs, which carry on after a failure, so a
    // failed one does not skip the clean-up.
    connection().execute(QStringLiteral("UPDATE kaplani_parafii SET kap_f_aktualny = 1"));
    connection().execute(QStringLiteral("DELETE FROM koscioly_parafii WHERE kp_id = :id"), {{QStringLiteral("id"), church}});
    connection().execute(QStringLiteral("UPDATE koscioly_parafii SET kp_f_aktualny = 1"));
}

// Saving a marriage without the husband, the wife or the date keeps the entry window open
// with the required-field message naming the field.
TEST_F(MarriageDeathTest, AMarriageNeedsBothSpousesAndTheDate)
{
    // baptised elsewhere: the saved entry makes its notices and has nothing to tell
    const QVariantMap baptisedElsewhere{{QStringLiteral("o_chrzest_p_id"), addParish(QStringLiteral("Kraków"), QStringLiteral("św. Anny"))}};
    const int husband = addPerson(QStringLiteral("Nowak"), QStringLiteral("Adam"), baptisedElsewhere);
    const int wife = addPerson(QStringLiteral("Nowak"), QStringLiteral("Ewa"), baptisedElsewhere);
    // Each case leaves out one required field. The message is empty for the case that must save,
    // and it is this empty text that later decides which outcome is expected.
    struct Case {
        const char* name;
        std::vector<const char*> pick;  // links chosen, in order: btnMaz, btnZona
        bool emptyDate;
        const char* message;
        const char* focus;  // the control given the focus afterwards
    };
    const Case cases[] = {
        // Named as the window labels them, never by a column.
        {"no husband", {"btnZona"}, false, "Pole „Mąż” musi być wypełnione.", "btnMaz"},
        {"no wife", {"btnMaz"}, false, "Pole „Żona” musi być wypełnione.", "btnZona"},
        {"no date", {"btnMaz", "btnZona"}, true, "Pole „Data ślubu” musi być wypełnione.", "edtData"},
        {"all given", {"btnMaz", "btnZona"}, false, "", ""},
    };
    // One list window serves all the cases; only the table behind it is emptied between them.
    auto list = openList<TKZaslubionych>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the table empty at the start of each case, the count at the end is 0 after a
        // refusal and 1 after a save.
        connection().execute(QStringLiteral("DELETE FROM sluby"));
        presenter.clear();
        // The script has to be ready before the action is triggered: trigger() returns only once
        // the modal window has closed. The step receives the window, works in it and returns its
        // result, and results needed afterwards are carried out in captured variables.
        ModalScript script;
        bool stayedOpen = false;
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            // Casting to a reference throws if some other dialog has opened, so the step cannot go
            // on in the wrong window.
            auto& entry = dynamic_cast<TKZaslubionychPoz&>(dialog);
            for (const char* link : c.pick) {
                // The person picker answers with whatever chosenPerson() holds at the moment of
                // the click, so the answer is set anew before each link is used.
                chosenPerson() = personRecord(QLatin1String(link) == QLatin1String("btnMaz") ? husband : wife);
                entry.Field<TRecordLink>(link)->btnPick->click();
            }
            // A new marriage already carries today's date, so a missing date has to be produced by
            // emptying the field with Ctrl+E.
            if (c.emptyDate) {
                auto* date = entry.Field<DbDateEdit>("edtData");
                date->setFocus();
                QTest::keyClick(date, Qt::Key_E, Qt::ControlModifier);
            }
            entry.btnZapisz->click();
            // A successful save closes the window, so its still being visible shows that the save
            // was refused.
            stayedOpen = dialog.isVisible();
            if (stayedOpen) {
                // A record link is a compound control whose button takes the focus, so for a link
                // the button is compared. The date field is compared as it is.
                QWidget* control = entry.findChild<QWidget*>(QString::fromLatin1(c.focus));
                if (auto* link = qobject_cast<TRecordLink*>(control))
                    control = link->btnPick;
                EXPECT_EQ(QApplication::focusWidget(), control) << "the focus is not on " << c.focus;
                // A refused entry must be closed by hand, or the modal window would stay open and
                // trigger() would not return.
                entry.btnAnuluj->click();
            }
            return dialog.result();
        });
        list->actDodaj->trigger();
        // Zero pending steps proves that the entry window really opened and the step ran;
        // otherwise the checks inside it would be passed over silently.
        EXPECT_EQ(script.pending(), 0);
        const bool fails = *c.message != 0;
        EXPECT_EQ(stayedOpen, fails);
        if (fails) {
            ASSERT_EQ(presenter.count(), 1);
            EXPECT_EQ(presenter.last().text, QString::fromUtf8(c.message));
        } else {
            // The text after << is evaluated only when the check fails, so last() is not asked of
            // an empty presenter.
            EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
        }
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sluby")).toInt(), fails ? 0 : 1);
    }
}

// A role only a man or only a woman takes refuses a person recorded with the other sex,
// naming the role as the entry window labels it; a person whose sex is not recorded, and
// the roles open to both (the baptised, the witnesses), take anyone.
TEST_F(MarriageDeathTest, ARoleOfOneSexRefusesAPersonRecordedWithTheOther)
{
    // The banns are not among the tables emptied in SetUp, and this test saves into them.
    emptyTables({"zapowiedzi"});
    // The sex is recorded as M for the man and K for the woman. The third person is given none,
    // which the roles below must accept.
    const int man = addPerson(QStringLiteral("Nowak"), QStringLiteral("Adam"), {{QStringLiteral("o_plec"), QStringLiteral("M")}});
    const int woman = addPerson(QStringLiteral("Nowak"), QStringLiteral("Ewa"), {{QStringLiteral("o_plec"), QStringLiteral("K")}});
    const int unknown = addPerson(QStringLiteral("Nowak"), QStringLiteral("Kim"));
    // One register with the person links its save cannot do without. The module function works as
    // in the numbering test: the caller keeps the returned object while it uses the query.
    struct Register {
        std::function<std::unique_ptr<QObject>(Dataset**)> module;
        std::vector<const char*> required;  // person links a save needs, filled with the man or the woman
    };
    const Register baptisms{[](Dataset** q) {
                                auto m = std::make_unique<TdmfKOchrzczonych>();
                                *q = m->qryChrzty;
                                return std::unique_ptr<QObject>(std::move(m));
                            },
                            {"CH_O_ID"}};
    const Register marriages{[](Dataset** q) {
                                 auto m = std::make_unique<TdmfKZaslubionych>();
                                 *q = m->qrySluby;
                                 return std::unique_ptr<QObject>(std::move(m));
                             },
                             {"SLB_MAZ_O_ID", "SLB_ZONA_O_ID"}};
    const Register banns{[](Dataset** q) {
                             auto m = std::make_unique<TdmfKZapowiedzi>();
                             *q = m->qryZap;
                             return std::unique_ptr<QObject>(std::move(m));
                         },
                         {"ZAP_ON_O_ID", "ZAP_ONA_O_ID"}};
    // One person put into one role. The refused role is the label expected at the start of the
    // message; where it is empty the entry must save.
    struct Case {
        const char* name;
        const Register* reg;
        const char* link;
        int person;
        const char* refusedRole;  // empty: saved
    };
    // Each one-sex role is tried with the wrong sex. The accepted cases show the limits of the
    // rule: a husband and a godmother with no recorded sex, a man as the godfather, and a woman as
    // a witness.
    const Case cases[] = {
        {"a woman as the husband", &marriages, "SLB_MAZ_O_ID", woman, "Mąż"},
        {"a man as the wife", &marriages, "SLB_ZONA_O_ID", man, "Żona"},
        {"a husband without a recorded sex", &marriages, "SLB_MAZ_O_ID", unknown, ""},
        {"a woman as the witness", &marriages, "SLB_SWIADEK1_O_ID", woman, ""},
        {"a woman as the father", &baptisms, "CH_OJCIEC_O_ID", woman, "Ojciec"},
        {"a man as the mother", &baptisms, "CH_MATKA_O_ID", man, "Matka"},
        {"a woman as the godfather", &baptisms, "CH_OCH_O_ID", woman, "Ojciec chrzestny"},
        {"a man as the godmother", &baptisms, "CH_MCH_O_ID", man, "Matka chrzestna"},
        {"a godmother without a recorded sex", &baptisms, "CH_MCH_O_ID", unknown, ""},
        {"a man as the godfather", &baptisms, "CH_OCH_O_ID", man, ""},
        {"a woman as the groom", &banns, "ZAP_ON_O_ID", woman, "Narzeczony"},
        {"a man as the bride", &banns, "ZAP_ONA_O_ID", man, "Narzeczona"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset* q = nullptr;
        const auto module = c.reg->module(&q);
        q->open();
        q->append();
        // The required links first get persons of the fitting sex, so a refusal can come only from
        // the link under test.
        for (const char* link : c.reg->required) {
            // The field name tells the side: SLB_ZONA_O_ID and ZAP_ONA_O_ID match and get the
            // woman, while SLB_MAZ_O_ID, ZAP_ON_O_ID and CH_O_ID do not match and get the man.
            const bool forWoman = QByteArray(link).contains("ZONA") || QByteArray(link).contains("ONA_");
            q->setValue(QString::fromLatin1(link), forWoman ? woman : man);
        }
        // The marriage entry also needs the spouses' surnames beside their keys. The field is
        // looked up first because this loop runs for the baptisms and the banns too.
        for (const char* surname : {"MAZ_O_NAZWISKO", "ZONA_O_NAZWISKO"})
            if (q->hasField(QString::fromLatin1(surname)))
                q->setValue(QString::fromLatin1(surname), QStringLiteral("Nowak"));
        // This comes after the required links on purpose, since it may replace one of them. For "a
        // woman as the husband" SLB_MAZ_O_ID first holds the man and now the woman, while the wife
        // stays valid, so the refusal must name "Mąż".
        q->setValue(QString::fromLatin1(c.link), c.person);
        const bool refused = *c.refusedRole != 0;
        // A refused role arrives as an exception, unlike the duplicate key, for which post()
        // returns false. If a wrong person is accepted, no exception comes and the check after
        // post() reports "saved".
        try {
            EXPECT_TRUE(q->post());
            EXPECT_FALSE(refused) << "saved";
        } catch (const FieldRefusedError& e) {
            EXPECT_TRUE(refused) << e.message().toStdString();
            // The exception carries the field name, which must be the link that was set and not
            // another person link of the same entry.
            EXPECT_EQ(e.field(), QString::fromLatin1(c.link));
            // Only the beginning with the role's label is compared here; the full wording is
            // checked once, in the entry window test below.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Pole „%1”: ").arg(QString::fromUtf8(c.refusedRole))))
                << e.message().toStdString();
            // The refusal leaves the entry open with the chosen person still in it, so the user
            // can correct the choice. It is then cancelled, as the test has no more use for it.
            EXPECT_TRUE(q->isEditing());
            EXPECT_EQ(q->value(QString::fromLatin1(c.link)).toInt(), c.person) << "the choice stays";
            q->cancel();
        }
    }
}

// In the entry window the refusal keeps the window open with the chosen spouses, tells why and
// puts the focus on the role's picker.
TEST_F(MarriageDeathTest, AWomanChosenAsTheHusbandIsRefusedInTheEntryWindow)
{
    const int woman = addPerson(QStringLiteral("Nowak"), QStringLiteral("Ewa"), {{QStringLiteral("o_plec"), QStringLiteral("K")}});
    auto list = openList<TKZaslubionych>();
    presenter.clear();
    ModalScript script;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& entry = dynamic_cast<TKZaslubionychPoz&>(dialog);
        // One answer serves both pickers, so the same woman becomes husband and wife. She fits the
        // wife's role, which leaves the husband's as the only one to refuse.
        chosenPerson() = personRecord(woman);
        entry.Field<TRecordLink>("btnMaz")->btnPick->click();
        entry.Field<TRecordLink>("btnZona")->btnPick->click();
        entry.btnZapisz->click();
        // The refusal thrown by the dataset must be turned into a message within the window: it
        // stays visible, its entry stays in edit mode, and the focus moves to the husband's
        // button.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), entry.Field<TRecordLink>("btnMaz")->btnPick);
        EXPECT_TRUE(entry.DataSet()->isEditing());
        // The first name shown for the husband is still that of the refused choice, so the
        // picker's data was not cleared.
        EXPECT_EQ(entry.DataSet()->text(QStringLiteral("MAZ_O_IMIE1")), QStringLiteral("Ewa"));
        // The window has to be cancelled for trigger() to return; no marriage may be left behind.
        entry.btnAnuluj->click();
        return dialog.result();
    });
    list->actDodaj->trigger();
    EXPECT_EQ(script.pending(), 0);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text,
              QStringLiteral("Pole „Mąż”: wybrana osoba jest w kartotece osób zapisana jako kobieta. Wybierz mężczyznę "
                             "albo popraw płeć tej osoby w kartotece."));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sluby")).toInt(), 0);
}

// Ticking "Licencja" shows "+" in the list's "Lic." column; clearing it shows "-" and the
// licence date stays stored. A witness without a first name is shown by the surname alone.
TEST_F(MarriageDeathTest, TheLicenceBoxAndItsDateAreIndependent)
{
    // With no first name the list must show "Świadkowski" exactly, with no blank left over from
    // joining two names.
    const int witness = addPerson(QStringLiteral("Świadkowski"), QString());
    // The marriage is inserted without touching the licence flag, and the list then shows "-" for
    // it.
    const int id = addMarriage(2018, 1, addPerson(QStringLiteral("Mąż"), QStringLiteral("Jan")),
                               addPerson(QStringLiteral("Żona"), QStringLiteral("Ewa")), QDate(2018, 6, 9), witness);
    auto list = openList<TKZaslubionych>();
    Dataset* d = list->DataSet();
    EXPECT_EQ(d->text(QStringLiteral("clc_swiadek1")), QStringLiteral("Świadkowski"));
    EXPECT_EQ(d->text(QStringLiteral("clc_lic_wystaw")), QStringLiteral("-"));
    // The two steps build on each other with one marriage: the first ticks the box and types the
    // date, the second clears the box and leaves the date alone.
    struct Step {
        const char* name;
        bool tick;
        const char* typeDate;  // typed into the licence date; null: left
        const char* shown;
    };
    const Step steps[] = {{"ticked with its date", true, "2018-05-20", "+"}, {"cleared", false, nullptr, "-"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ModalScript script;
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            auto& entry = dynamic_cast<TKZaslubionychPoz&>(dialog);
            auto* box = entry.Field<DbCheckBox>("chbLicencja");
            // A click toggles the box, so it is clicked only when its state differs from the
            // wanted one. click() also sends the signals of a user's click, which setChecked()
            // would not fully do.
            if (box->isChecked() != s.tick)
                box->click();
            if (s.typeDate) {
                auto* date = entry.Field<DbDateEdit>("edtLicDt");
                date->setFocus();
                QTest::keyClicks(date, QString::fromLatin1(s.typeDate));
            }
            entry.btnZapisz->click();
            return dialog.result();
        });
        list->actPopraw->trigger();
        EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
        // Read through the list's own dataset with no refresh in the test, so the saved entry must
        // already show in the list.
        EXPECT_EQ(d->text(QStringLiteral("clc_lic_wystaw")), QString::fromLatin1(s.shown));
        // The same date is expected after both steps: typed in the first, and still stored in the
        // second although the box is now clear.
        EXPECT_EQ(value(QStringLiteral("SELECT slb_lic_dt FROM sluby WHERE slb_id = :id"), {{QStringLiteral("id"), id}})
                      .toDate(),
                  QDate(2018, 5, 20));
    }
}

// The funeral's day and hour on one time stamp, whichever is given first: a day without
// an hour is 00:00, an hour without a day stores nothing, Ctrl+E empties both.
TEST_F(MarriageDeathTest, TheFuneralDayAndHourMakeOneTimeStamp)
{
    // A single death is used throughout; each case rewrites its funeral time stamp before opening
    // the entry window.
    const int id = addDeath(2020, 1, addPerson(QStringLiteral("Zmarły"), QStringLiteral("Jan")), QDate(2020, 3, 1));
    // For Day and Hour the input's text is what gets typed. For CtrlE it names the field that
    // receives the key, "day" or "hour".
    enum Kind { Day, Hour, CtrlE };
    struct Input {
        Kind kind;
        const char* text;
    };
    struct Case {
        const char* name;
        const char* stored;  // the stored value before, "yyyy-MM-dd HH:mm"; empty: none
        std::vector<Input> inputs;
        const char* expected;  // empty: nothing stored
        const char* shownHour;
    };
    // In "hour then day" the 11:30 waits in its field until 2020-03-05 arrives, and then both are
    // stored together. In the last case Ctrl+E in the day also drops the waiting 11:30, so the day
    // that follows is stored with 00:00.
    const Case cases[] = {
        {"day then hour", "", {{Day, "2020-03-05"}, {Hour, "11:30"}}, "2020-03-05 11:30", "11:30"},
        {"hour then day", "", {{Hour, "11:30"}, {Day, "2020-03-05"}}, "2020-03-05 11:30", "11:30"},
        {"a day alone", "", {{Day, "2020-03-05"}}, "2020-03-05 00:00", "00:00"},
        {"an hour alone", "", {{Hour, "11:30"}}, "", "11:30"},
        {"another day keeps the hour", "2020-03-05 11:30", {{Day, "2020-03-06"}}, "2020-03-06 11:30", "11:30"},
        {"another hour keeps the day", "2020-03-05 11:30", {{Hour, "09:15"}}, "2020-03-05 09:15", "09:15"},
        {"Ctrl+E in the day", "2020-03-05 11:30", {{CtrlE, "day"}}, "", ""},
        {"Ctrl+E in the hour", "2020-03-05 11:30", {{CtrlE, "hour"}}, "", ""},
        {"an hour, then Ctrl+E, then a day", "", {{Hour, "11:30"}, {CtrlE, "day"}, {Day, "2020-03-05"}},
         "2020-03-05 00:00", "00:00"},
    };
    auto list = openList<TKZmarlych>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text gives an invalid QDateTime, which is then bound as NULL, so the case
        // starts with no funeral.
        const QDateTime before = QDateTime::fromString(QString::fromLatin1(c.stored), QStringLiteral("yyyy-MM-dd HH:mm"));
        connection().execute(QStringLiteral("UPDATE zgony SET zgn_pogrzeb_dt = :t WHERE zgn_id = :id"),
                             {{QStringLiteral("t"), before.isValid() ? QVariant(before) : QVariant()},
                              {QStringLiteral("id"), id}});
        // The row was changed by SQL behind the dataset's back; without a refresh the entry window
        // could start from the value of the previous case.
        list->DataSet()->refresh();
        ModalScript script;
        QString shownHour;
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            auto& entry = dynamic_cast<TKZmarlychPoz&>(dialog);
            auto* funeral = entry.Field<DbDateTimeEdit>("dtpkrPogrzeb");
            // ASSERT cannot be used in a function that returns a value, so the missing control is
            // reported with EXPECT and the step ends itself. The cast to int gives both returns
            // the same type, which the lambda needs.
            EXPECT_NE(funeral, nullptr);
            if (!funeral)
                return int(QDialog::Rejected);
            // The hour field is named after the whole control with "Czas" added.
            EXPECT_EQ(funeral->edtTime->objectName(), QStringLiteral("dtpkrPogrzebCzas"));
            for (const Input& in : c.inputs) {
                // The hour field is chosen for a typed hour and for Ctrl+E marked "hour", the day
                // field otherwise. The casts give both branches one common type, as the two
                // editors are reached through different members.
                QLineEdit* edit = in.kind == Hour || (in.kind == CtrlE && QLatin1String(in.text) == QLatin1String("hour"))
                                      ? static_cast<QLineEdit*>(funeral->edtTime)
                                      : static_cast<QLineEdit*>(funeral->edtDate);
                edit->setFocus();
                if (in.kind == CtrlE) {
                    QTest::keyClick(edit, Qt::Key_E, Qt::ControlModifier);
                    // Ctrl+E acts on the field at once, so neither typing nor moving the focus
                    // away is needed after it.
                    continue;
                }
                // The field may already show a value, and selecting it makes the typed text
                // replace it.
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromLatin1(in.text));
                entry.Field<QWidget>("edtMiejsce")->setFocus();  // leaving the picker writes it
            }
            // The hour is read before saving, as it can differ from what is stored: "an hour
            // alone" still shows 11:30 while the column stays NULL.
            shownHour = funeral->edtTime->text();
            entry.btnZapisz->click();
            return dialog.result();
        });
        list->actPopraw->trigger();
        EXPECT_EQ(script.pending(), 0);
        EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
        EXPECT_EQ(shownHour, QString::fromLatin1(c.shownHour));
        const QVariant stored =
            value(QStringLiteral("SELECT zgn_pogrzeb_dt FROM zgony WHERE zgn_id = :id"), {{QStringLiteral("id"), id}});
        // NULL is turned into an empty text, which matches the empty expected value of the cases
        // that store nothing.
        EXPECT_EQ(stored.isNull() ? QString() : stored.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                  QString::fromLatin1(c.expected));
    }
}

// The office picker fills the office at once; "&Anuluj" then leaves the stored office as it
// was. Saving a death without the deceased names "Zmarły".
TEST_F(MarriageDeathTest, TheOfficePickerThenCancelLeavesTheOffice)
{
    // Two offices, so that the stored one and the picked one can be told apart both by key and by
    // name.
    const int before = addOffice(QStringLiteral("USC Gorlice"));
    const int chosen = addOffice(QStringLiteral("USC Bochnia"));
    const int id = addDeath(2021, 1, addPerson(QStringLiteral("Zmarła"), QStringLiteral("Ewa")), QDate(2021, 2, 1));
    connection().execute(QStringLiteral("UPDATE zgony SET zgn_aktusc_usc_id = :u WHERE zgn_id = :id"),
                         {{QStringLiteral("u"), before}, {QStringLiteral("id"), id}});
    // The office picker's answer has to carry the name as well as the key, since the window shows
    // the name straight away.
    chosenOffice() = {{QStringLiteral("USC_ID"), chosen}, {QStringLiteral("USC_NAZWA"), QStringLiteral("USC Bochnia")}};
    auto list = openList<TKZmarlych>();
    ModalScript script;
    QString shown;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& entry = dynamic_cast<TKZmarlychPoz&>(dialog);
        entry.Field<TRecordLink>("btnAktZgnUsc")->btnPick->click();
        // Read before the cancel, while the picked office is still in the entry.
        shown = entry.Field<DbLineEdit>("edtUsc")->text();
        entry.btnAnuluj->click();
        return dialog.result();
    });
    list->actPopraw->trigger();
    EXPECT_EQ(shown, QStringLiteral("USC Bochnia"));
    // The key in the table is unchanged, and below it the list shows the old name again, so the
    // cancel also undid the name that the picker had put into the record.
    EXPECT_EQ(value(QStringLiteral("SELECT zgn_aktusc_usc_id FROM zgony WHERE zgn_id = :id"), {{QStringLiteral("id"), id}})
                  .toInt(),
              before);
    EXPECT_EQ(list->DataSet()->text(QStringLiteral("USC_NAZWA")), QStringLiteral("USC Gorlice"));

    // The second script adds a new death. Its priest and resting place start as NULL, and saving
    // it without a person must keep the window open until it is cancelled.
    ModalScript add;
    add.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& entry = dynamic_cast<TKZmarlychPoz&>(dialog);
        EXPECT_TRUE(entry.DataSet()->isNull(QStringLiteral("ZGN_KAP_ID")));
        EXPECT_TRUE(entry.DataSet()->isNull(QStringLiteral("ZGN_POGRZEB_MPZ_ID")));
        entry.btnZapisz->click();
        EXPECT_TRUE(dialog.isVisible());
        entry.btnAnuluj->click();
        return dialog.result();
    });
    list->actDodaj->trigger();
    // One message in the whole test: picking an office and cancelling raised none, and the refused
    // save raised this one.
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Pole „Zmarły” musi być wypełnione."));
}

// The main menu's names open the two registers, and their print drop-downs hold the two
// prints each, in order.
TEST_F(MarriageDeathTest, TheRegistersOpenByNameWithTheirPrints)
{
    struct Case {
        const char* window;
        std::vector<const char*> prints;
    };
    // The captions are compared as a whole list, so a missing, extra or moved entry fails. Each
    // register has three: two lists of acts and a certificate whose caption ends in dots. The &
    // marking the shortcut letter is part of the text that QAction returns.
    const Case cases[] = {
        {"TKZaslubionych", {"&Skrócony wykaz aktów", "&Rocznik Księgi Zaślubionych", "Ś&wiadectwo ślubu..."}},
        {"TKZmarlych",
         {"&Skrócony wyciąg z Księgi Zmarłych", "&Rocznik Księgi Zmarłych", "&Zaświadczenie o pogrzebie..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The window is created with no parent given, so the test owns it. It is cast to the
        // common register class to reach the print menu, and a null result means that the name
        // opened something else.
        std::unique_ptr<QWidget> window(CreateFormByClassName(QString::fromLatin1(c.window)));
        auto* list = qobject_cast<TbcKsiega*>(window.get());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(window->objectName(), QString::fromLatin1(c.window));
        QStringList captions;
        for (QAction* a : list->pmnPrint->actions())
            captions << a->text();
        QStringList expected;
        for (const char* p : c.prints)
            expected << QString::fromUtf8(p);
        EXPECT_EQ(captions, expected);
    }
}

// The print of a register window to PDF, read back as text.
class PrintedText {
public:
    // Creates the print by its class name, lets handOver set its year or dates, saves it and reads
    // the file back. A constructor cannot use ASSERT, so failures are added by hand and the text
    // stays empty. An empty text then fails the checks for expected words, but not the checks that
    // a name is absent.
    PrintedText(const char* print, const std::function<void(TbcPrintDlg&)>& handOver, const QString& file)
    {
        std::unique_ptr<TbcPrintDlg> window(CreatePrintForm(QString::fromLatin1(print)));
        if (!window) {
            ADD_FAILURE() << "no print " << print;
            return;
        }
        // The selection has to be handed over before the export, because it decides which acts are
        // printed.
        handOver(*window);
        if (window->ExportPdf(file) != TbcPrint::TExportResult::Saved) {
            ADD_FAILURE() << "not saved: " << print;
            return;
        }
        const PdfText pdf = ReadPdf(file);
        EXPECT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
        text = pdf.all();
    }
    // Whether the texts stand in this order, each once at least.
    bool inOrder(const QStringList& texts) const
    {
        // Starting at -1 makes the first search begin at position 0. Each later search begins one
        // character after the start of the previous match, so a text listed twice must occur at
        // two different places.
        qsizetype at = -1;
        for (const QString& t : texts) {
            const qsizetype next = text.indexOf(t, at + 1);
            if (next < 0)
                return false;
            at = next;
        }
        return true;
    }
    QString text;
};

// Makes the hand-over for a yearbook. The year is captured by value, because the lambda runs
// inside PrintedText, after this function has returned. The year is set before the list for it is
// filled.
auto yearOf(int year)
{
    return [year](TbcPrintDlg& w) {
        w.SetYear(year);
        w.FillYearList();
    };
}

// Makes the hand-over for the prints that cover a range of dates; the two dates are copied into
// the lambda for the same reason.
auto rangeOf(const QDate& from, const QDate& to)
{
    return [from, to](TbcPrintDlg& w) { w.SetDateRange(from, to); };
}

// Both marriage prints list the acts in act order, whatever order they were entered in, and
// count them; the yearbook leaves out other years, the short list the marriages outside
// its range.
TEST_F(MarriageDeathTest, TheMarriagePrintsFollowTheActOrder)
{
    // The name at index lp - 1 belongs to act lp. The order is not alphabetical, so a print sorted
    // by surname would put Drugosz before Żółkiewski and fail.
    const QString husbands[] = {QStringLiteral("Żółkiewski"), QStringLiteral("Drugosz"), QStringLiteral("Trzeciak")};
    // Entered as 3, 1, 2, so the order of entry differs from the act order. The month is twice the
    // number: act 1 is on 10 February, act 2 on 10 April and act 3 on 10 June.
    for (int lp : {3, 1, 2})
        addMarriage(2010, lp, addPerson(husbands[lp - 1], QStringLiteral("Łukasz")),
                    addPerson(QStringLiteral("Żona%1").arg(lp), QStringLiteral("Ewa")), QDate(2010, 2 * lp, 10));
    // An act of another year, which must be missing from the 2010 yearbook and from its total of
    // 3.
    addMarriage(2011, 1, addPerson(QStringLiteral("Innoroczny"), QStringLiteral("Jan")),
                addPerson(QStringLiteral("Innoroczna"), QStringLiteral("Ewa")), QDate(2011, 1, 10));
    const QDir folder(database->folder());

    // The yearbook prints the first name before the surname; the short list below prints the
    // surname first, so the texts looked for differ.
    const PrintedText yearbook("TprtRocznikKsZasl", yearOf(2010), folder.filePath(QStringLiteral("sluby.pdf")));
    EXPECT_TRUE(yearbook.text.contains(QStringLiteral("KSIĘGA ZAŚLUBIONYCH")));
    EXPECT_TRUE(yearbook.text.contains(QStringLiteral("ROCZNIK 2010")));
    EXPECT_TRUE(yearbook.inOrder({QStringLiteral("Łukasz Żółkiewski"), QStringLiteral("Łukasz Drugosz"),
                                  QStringLiteral("Łukasz Trzeciak")}))
        << yearbook.text.toStdString();
    EXPECT_FALSE(yearbook.text.contains(QStringLiteral("Innoroczny")));
    EXPECT_TRUE(yearbook.text.contains(QStringLiteral("Razem aktów: 3"))) << yearbook.text.toStdString();

    // The range ends on 30 April, so act 3 of 10 June drops out together with the act of 2011, and
    // the total is 2.
    const PrintedText list("TprtSkrWykazAktSlubu", rangeOf(QDate(2010, 1, 1), QDate(2010, 4, 30)),
                           folder.filePath(QStringLiteral("wykaz_slubow.pdf")));
    EXPECT_TRUE(list.text.contains(QStringLiteral("WCIĄG Z KSIĘGI ZAŚLUBIONYCH")));
    EXPECT_TRUE(list.text.contains(QStringLiteral("ZA OKRES OD 01.01.2010 DO 30.04.2010"))) << list.text.toStdString();
    EXPECT_TRUE(list.inOrder({QStringLiteral("2010/1"), QStringLiteral("Żółkiewski Łukasz"), QStringLiteral("Żona1 Ewa"),
                              QStringLiteral("2010/2"), QStringLiteral("Drugosz Łukasz")}))
        << list.text.toStdString();
    EXPECT_FALSE(list.text.contains(QStringLiteral("Trzeciak")));
    EXPECT_TRUE(list.text.contains(QStringLiteral("Razem aktów ślubu: 2"))) << list.text.toStdString();
}

// The death yearbook shows the date and place of death in their cell and the funeral's date
// and resting place in theirs, also when the two dates differ; the extract lists the deaths
// of its range and counts them.
TEST_F(MarriageDeathTest, TheDeathPrintsShowDeathAndFuneralApart)
{
    const int place = NewId(QStringLiteral("g_miejsca_spocz_zm"));
    connection().execute(QStringLiteral("INSERT INTO miejsca_spocz_zm (mpz_id, mpz_okreslenie, mpz_lp, mpz_f_aktualny) "
                                        "VALUES (:id, 'Cmentarz parafialny w Łące', 1, 1)"),
                         {{QStringLiteral("id"), place}});
    // The second act is entered before the first, so here too the prints must sort by act number.
    // The key is kept because this death gets a funeral below.
    const int second = addDeath(2019, 2, addPerson(QStringLiteral("Śliwiński"), QStringLiteral("Józef")), QDate(2019, 3, 2));
    // The funeral is four days after the death, 6 March against 2 March, so a print that used one
    // date for both would be noticed.
    connection().execute(QStringLiteral("UPDATE zgony SET zgn_miejsce = 'Szpital w Gorlicach', "
                                        "zgn_pogrzeb_dt = '2019-03-06 11:00', zgn_pogrzeb_mpz_id = :p WHERE zgn_id = :id"),
                         {{QStringLiteral("p"), place}, {QStringLiteral("id"), second}});
    addDeath(2019, 1, addPerson(QStringLiteral("Pierwszy"), QStringLiteral("Jan")), QDate(2019, 1, 20));
    // Falls in the yearbook of 2019 but after the end of the extract's range, which is why the
    // totals are 3 and 2.
    addDeath(2019, 3, addPerson(QStringLiteral("Jesienny"), QStringLiteral("Jan")), QDate(2019, 10, 20));
    const QDir folder(database->folder());

    // For the act of Śliwiński the checks below follow the order of the cells: name, date and
    // place of death, the funeral's caption, then the funeral's date and place. Only the beginning
    // of each place is looked for, so a line break later in the cell does not matter.
    const PrintedText yearbook("TprtRocznikKsZm", yearOf(2019), folder.filePath(QStringLiteral("zgony.pdf")));
    EXPECT_TRUE(yearbook.text.contains(QStringLiteral("KSIĘGA ZMARŁYCH")));
    EXPECT_TRUE(yearbook.inOrder({QStringLiteral("Jan Pierwszy"), QStringLiteral("Józef Śliwiński"),
                                  QStringLiteral("Jan Jesienny")}))
        << yearbook.text.toStdString();
    // The date and place of death in one cell, the funeral's in another further down.
    EXPECT_TRUE(yearbook.inOrder({QStringLiteral("Józef Śliwiński"), QStringLiteral("02.03.2019"),
                                  QStringLiteral("Szpital w"), QStringLiteral("Miejsce pogrzebu, data"),
                                  QStringLiteral("06.03.2019 Cmentarz parafialny w")}))
        << yearbook.text.toStdString();
    EXPECT_TRUE(yearbook.text.contains(QStringLiteral("Razem aktów: 3")));

    // The extract covers January to June and writes the surname first, after the act's year and
    // number.
    const PrintedText extract("TprtWyciagZKsZm", rangeOf(QDate(2019, 1, 1), QDate(2019, 6, 30)),
                              folder.filePath(QStringLiteral("wyciag.pdf")));
    EXPECT_TRUE(extract.text.contains(QStringLiteral("WCIĄG Z KSIĘGI ZMARŁYCH")));
    EXPECT_TRUE(extract.inOrder({QStringLiteral("2019/1"), QStringLiteral("Pierwszy Jan"), QStringLiteral("2019/2"),
                                 QStringLiteral("Śliwiński Józef"), QStringLiteral("Cmentarz parafialny w Łące")}))
        << extract.text.toStdString();
    EXPECT_FALSE(extract.text.contains(QStringLiteral("Jesienny")));
    EXPECT_TRUE(extract.text.contains(QStringLiteral("Razem pozycji: 2"))) << extract.text.toStdString();
}

// No text of the four prints is cut by its cell, with an act whose texts are as long as
// those of a real register (names with second names, long places, offices and notes).
TEST_F(MarriageDeathTest, EveryTextOfTheFourPrintsFitsItsCell)
{
    const int office = addOffice(QStringLiteral("Urząd Stanu Cywilnego w Lipnicy Dolnej"));
    // Adds a person and fills in the second name, birth, parents, baptism and the links to lookup
    // tables, so the prints have long values to place. The baptism takes the date of birth, and
    // both parents get the person's own surname.
    auto person = [](const QString& surname, const QString& first, const QString& second, const char* born) {
        const int id = addPerson(surname, first);
        // MIN picks some existing row of each lookup table without the test knowing its key. On an
        // empty table it yields NULL and the link stays empty.
        connection().execute(
            QStringLiteral("UPDATE osoby SET o_imie2 = :i2, o_data_ur = :ur, o_miejsce_ur = 'Lipnica Dolna', "
                           "o_ojciec_imie = 'Władysław', o_ojciec_nazwisko = :s, o_matka_imie1 = 'Małgorzata', "
                           "o_matka_nazwisko = :s, o_matka_nazw_rod = 'Wierzbicka', o_chrzest_jest = 1, "
                           "o_chrzest_data = :ur, o_chrzest_p_id = (SELECT MIN(p_id) FROM parafie), "
                           "o_zaw_id = (SELECT MIN(zaw_id) FROM zawody), o_stc_id = (SELECT MIN(stc_id) FROM stany_cywilne), "
                           "o_wyz_id = (SELECT MIN(wyz_id) FROM wyznania), "
                           "o_zm_pzgn_id = (SELECT MIN(pzgn_id) FROM przyczyny_zgonu) WHERE o_id = :id"),
            {{QStringLiteral("i2"), second},
             {QStringLiteral("ur"), QDate::fromString(QString::fromLatin1(born), Qt::ISODate)},
             {QStringLiteral("s"), surname},
             {QStringLiteral("id"), id}});
        return id;
    };
    const int husband = person(QStringLiteral("Chmielewski"), QStringLiteral("Władysław"), QStringLiteral("Bartłomiej"), "1976-12-05");
    const int wife = person(QStringLiteral("Chmielewska"), QStringLiteral("Katarzyna"), QStringLiteral("Małgorzata"), "1979-11-15");
    // The empty braces stand for no second name. addMarriage takes only the first witness, so the
    // second one is set by the update that follows.
    const int marriage = addMarriage(2025, 12, husband, wife, QDate(2025, 1, 1),
                                     person(QStringLiteral("Wierzbicki"), QStringLiteral("Stanisław"), {}, "1970-01-01"));
    // Adds what the helper does not store: the second witness, the delegation number, a priest and
    // a long note.
    connection().execute(QStringLiteral("UPDATE sluby SET slb_swiadek2_o_id = :w, slb_deleg_nr = 'Del/2025/117', "
                                        "slb_kap_id = (SELECT MIN(kap_id) FROM kaplani_parafii), "
                                        "slb_uwagi = 'Ślub w kaplicy cmentarnej za zgodą kurii' WHERE slb_id = :id"),
                         {{QStringLiteral("w"), person(QStringLiteral("Wierzbicka"), QStringLiteral("Bożena"), {}, "1971-01-01")},
                          {QStringLiteral("id"), marriage}});
    const int place = NewId(QStringLiteral("g_miejsca_spocz_zm"));
    connection().execute(QStringLiteral("INSERT INTO miejsca_spocz_zm (mpz_id, mpz_okreslenie, mpz_lp, mpz_f_aktualny) "
                                        "VALUES (:id, 'Cmentarz parafialny w Lipnicy Dolnej, kwatera II', 1, 1)"),
                         {{QStringLiteral("id"), place}});
    // A three-digit act number and a person with two long first names make the texts of this act
    // wide.
    const int death = addDeath(2025, 117, person(QStringLiteral("Chmielewski"), QStringLiteral("Bartłomiej"),
                                                 QStringLiteral("Władysław"), "1931-02-28"),
                               QDate(2025, 11, 30));
    // Fills in the place of death, the funeral, the office's record, a priest and the note, so
    // that these cells hold long texts at the same time.
    connection().execute(QStringLiteral("UPDATE zgony SET zgn_miejsce = 'Szpital Specjalistyczny w Gorlicach', "
                                        "zgn_pogrzeb_dt = '2025-12-04 11:30', zgn_pogrzeb_mpz_id = :p, "
                                        "zgn_aktusc_nr = '1177/2025', zgn_aktusc_usc_id = :u, "
                                        "zgn_kap_id = (SELECT MIN(kap_id) FROM kaplani_parafii), "
                                        "zgn_uwagi = 'Pogrzeb z Mszą świętą w kościele parafialnym' WHERE zgn_id = :id"),
                         {{QStringLiteral("p"), place}, {QStringLiteral("u"), office}, {QStringLiteral("id"), death}});
    struct Case {
        const char* print;
        std::function<void(TbcPrintDlg&)> handOver;
    };
    // Each print gets the whole of 2025, either as the year or as a range from 1 January to 31
    // December. The marriage on the first day and the death on 30 November are therefore both
    // covered.
    const Case cases[] = {
        {"TprtRocznikKsZasl", yearOf(2025)},
        {"TprtSkrWykazAktSlubu", rangeOf(QDate(2025, 1, 1), QDate(2025, 12, 31))},
        {"TprtRocznikKsZm", yearOf(2025)},
        {"TprtWyciagZKsZm", rangeOf(QDate(2025, 1, 1), QDate(2025, 12, 31))},
    };
    for (const Case& c : cases)
        ExpectEveryTextFits(c.print, c.handOver, 10, 1);
}

}  // namespace olvex::test
