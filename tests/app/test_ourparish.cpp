// The user's own parish and the places dictionaries on a fresh database with real
// (offscreen) windows: which parish counts as ours, the window that asks for it after the
// first login and cannot be left without saving, the parishes window with its item dialog
// and picker, and the look-ups of localities and streets by name.
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

#include "app/firstlogin.h"
#include "app/ourparish.h"
#include "dict/dictfixture.h"
#include "dict/places.h"
#include "forms/dbcheckbox.h"
#include "forms/dblineedit.h"
#include "forms/pickers.h"
#include "report/parishheading.h"

using namespace olvex;
using namespace olvex::test;

namespace {

// The fixture for the user's parish and the places dictionaries. One database serves the whole
// suite, and SetUp empties the parishes and the table that points to them, so that each test
// starts with no parish at all. Tests put rows in with addParish, by plain SQL past the program's
// windows, or go the user's way with logInAsAdmin, which runs the main window's first activation.
class OurParishTest : public DictTest {
protected:
    static void SetUpTestSuite()
    {
        // The base set-up has to come first: the table made below refers to parafie, which must
        // exist by then.
        DictTest::SetUpTestSuite();
        // Records of another subsystem that point to parishes.
        connection().executeRaw(QStringLiteral(
            "CREATE TABLE t_osoby (o_id INTEGER NOT NULL PRIMARY KEY, o_akt_p_id INTEGER REFERENCES parafie (p_id))"));
    }
    void SetUp() override
    {
        DictTest::SetUp();
        // Persons go before parishes, because the foreign key in t_osoby would refuse to let a
        // parish still pointed to be deleted.
        connection().execute(QStringLiteral("DELETE FROM t_osoby"));
        connection().execute(QStringLiteral("DELETE FROM parafie"));
        // The query may have been left open by an earlier test and would then still hold rows read
        // before the delete.
        CloseIfActive(module->Query(QStringLiteral("qryParafie")));
    }

    // Writes one parish straight into the table. The address carries the key, so that a test can
    // tell from which row it was read; deanery, diocese and priest are the same in each row. The
    // generator only moves forward: GEN_ID with 0 reads it without a step, and with the generator
    // at 5 a row with key 3 leaves it at 5, while key 9 takes it to 9. Without this a window could
    // draw a key that is already in the table.
    static void addParish(int id, const QString& miejscowosc, const QString& wezwanie, int nasza, int aktualny)
    {
        connection().execute(QStringLiteral("INSERT INTO parafie (p_id, p_wezwanie, p_miejscowosc, p_dekanat, p_diecezja,"
                                            " p_adres, p_proboszcz, p_f_nasza, p_f_aktualny)"
                                            " VALUES (:id, :w, :m, 'Lipnicki', 'tarnowska', :a, 'ks. Jan Kos', :n, :ak)"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("w"), wezwanie},
                              {QStringLiteral("m"), miejscowosc},
                              {QStringLiteral("a"), QStringLiteral("ul. Kościelna %1").arg(id)},
                              {QStringLiteral("n"), nasza},
                              {QStringLiteral("ak"), aktualny}});
        // The generator stays past the keys given by hand.
        connection().execute(QStringLiteral("SET GENERATOR g_parafie TO %1")
                                 .arg(qMax(id, value(QStringLiteral("SELECT GEN_ID(g_parafie, 0) FROM RDB$DATABASE")).toInt())));
    }

    // A main window whose first activation logs ADMIN in and then makes sure of the
    // user's parish, as the program does; then comes the step given, if any.
    std::unique_ptr<TMain> logInAsAdmin(ModalScript::Step then = {})
    {
        // The steps are queued before the window is activated, because the dialogs run inside
        // FirstActivation, which does not return until they have been answered.
        modal.then(typeLogin(QStringLiteral("ADMIN"), QString()));
        // An empty step means that no window is expected after the login, so nothing is queued
        // that would stay pending.
        if (then)
            modal.then(std::move(then));
        auto main = std::make_unique<TMain>();
        // Set before FirstActivation, which is where the hook has to be in place.
        main->EnsureOurParish = [](TMain& m) { EnsureOurParish(&m); };
        main->show();
        main->FirstActivation();
        EXPECT_TRUE(main->isLoggedIn());
        // The first-login window is there only sometimes; it is closed so that it does not stay on
        // the screen into the next login of the same test.
        if (QWidget* info = FirstLoginInfoWindow())
            info->close();
        return main;
    }
};

// Each case fills the table anew and names the key expected, with 0 for no parish. In the case
// with keys 7 and 3 the larger one is inserted first, so the answer 3 comes from the key and not
// from the order of the rows.
TEST_F(OurParishTest, TheActiveParishMarkedOursWithTheSmallestKeyIsTheUsersParish)
{
    struct Row {
        int id, nasza, aktualny;
    };
    const struct {
        const char* name;
        std::vector<Row> rows;
        int ours;
    } cases[] = {
        {"no parish", {}, 0},
        {"one parish, not ours", {{5, 0, 1}}, 0},
        {"ours but inactive", {{5, 1, 0}}, 0},
        {"ours and active", {{4, 1, 1}}, 4},
        {"two active ours: the smaller key", {{7, 1, 1}, {3, 1, 1}}, 3},
        {"an inactive ours with a smaller key is passed over", {{2, 1, 0}, {9, 1, 1}}, 9},
        {"active parishes not ours with smaller keys are passed over", {{1, 0, 1}, {2, 0, 1}, {6, 1, 1}}, 6},
    };
    // From here the print headings are taken from the user's parish, so that both ways of asking
    // can be compared in each case.
    InstallParishHeading();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        connection().execute(QStringLiteral("DELETE FROM parafie"));
        // The name and dedication are built from the key as well, so a look-up that mixed two rows
        // would show in the fields below and not only in the key.
        for (const Row& row : c.rows)
            addParish(row.id, QStringLiteral("Lipnica %1").arg(row.id), QStringLiteral("św. Jana %1").arg(row.id),
                      row.nasza, row.aktualny);
        const TrParafia parish = OurParish();
        EXPECT_EQ(parish.Id, c.ours);
        EXPECT_EQ(HasOurParish(), c.ours != 0);
        // Every print takes its heading from the same parish.
        const report::ParishHeading heading = report::CurrentParishHeading();
        EXPECT_EQ(heading.Id, c.ours);
        if (c.ours == 0) {
            EXPECT_TRUE(parish.Wezwanie.isEmpty() && parish.Miejscowosc.isEmpty() && parish.Adres.isEmpty());
            EXPECT_TRUE(heading.Wezwanie.isEmpty());
            // Without a parish there is nothing more to compare; the checks below expect the
            // values addParish writes.
            continue;
        }
        EXPECT_EQ(parish.Wezwanie, QStringLiteral("św. Jana %1").arg(c.ours));
        EXPECT_EQ(parish.Miejscowosc, QStringLiteral("Lipnica %1").arg(c.ours));
        EXPECT_EQ(parish.Adres, QStringLiteral("ul. Kościelna %1").arg(c.ours));
        EXPECT_EQ(parish.Dekanat, QStringLiteral("Lipnicki"));
        EXPECT_EQ(parish.Diecezja, QStringLiteral("tarnowska"));
        EXPECT_EQ(parish.Proboszcz, QStringLiteral("ks. Jan Kos"));
        EXPECT_TRUE(parish.Nasza && parish.Aktualna);
        EXPECT_EQ(heading.Wezwanie, parish.Wezwanie);
        EXPECT_EQ(heading.Adres, parish.Adres);
        EXPECT_EQ(heading.Miejscowosc, parish.Miejscowosc);
    }
    // The provider is shared by the whole program, so it is taken out again and does not reach
    // into the tests that follow.
    report::SetParishHeadingProvider({});
}

// The cases run in order on one table and build on each other. The first login records Lipnica 1
// and the second asks nothing. With that row inactive the third records Lipnica 2; with no row
// marked ours the fourth records Lipnica 3. In the last case the update marks all three active and
// ours, so nothing is asked. This leaves three questions and three rows.
TEST_F(OurParishTest, AskedForAfterTheLoginUntilAnActiveParishIsMarkedOurs)
{
    // What the user does in the window: try to leave it, then record the parish.
    auto recordParish = [this](const QString& miejscowosc) {
        // The step runs later, inside the login, when recordParish has long returned; that is why
        // the name is captured by value.
        return [this, miejscowosc](QDialog& dialog) {
            // A cast to a reference throws if another dialog has come up, so the step cannot go on
            // with the wrong window.
            auto& window = dynamic_cast<TParafiaUzytkownika&>(dialog);
            // The dialog has to be on the screen before the checks of visibility below mean
            // anything.
            ModalScript::show(dialog);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Parafia Użytkownika"));
            EXPECT_EQ(window.lblTitle1->text(), QStringLiteral("DANE PARAFII UŻYTKOWNIKA APLIKACJI OLVEX"));
            EXPECT_EQ(window.lblTitle2->text(),
                      QStringLiteral("Te dane są konieczne do prawidłowego funkcjonowania aplikacji."));
            EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint) << "no close box";
            EXPECT_FALSE(window.btnAnuluj->isVisible());
            EXPECT_FALSE(window.btnAnuluj->isEnabled());
            EXPECT_TRUE(window.chkNasza->isChecked());
            EXPECT_TRUE(window.chkAktualna->isChecked());
            EXPECT_TRUE(window.chkNasza->isReadOnly());
            EXPECT_TRUE(window.chkAktualna->isReadOnly());
            // A click on a read-only box must leave it checked; otherwise the user could save a
            // parish that does not count as ours and would be asked again.
            window.chkNasza->click();
            EXPECT_TRUE(window.chkNasza->isChecked()) << "the flags cannot be changed here";

            // Neither Escape nor closing leaves the window.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            EXPECT_TRUE(dialog.isVisible());
            dialog.close();
            EXPECT_TRUE(dialog.isVisible());
            dialog.reject();
            EXPECT_TRUE(dialog.isVisible());

            // Typing starts only after the three attempts to leave, which also shows that they did
            // not spoil the window. The diocese is left out on purpose: it is not required and is
            // expected to be empty later.
            typeText(window.edtMiejscowosc, miejscowosc);
            typeText(window.edtWezwanie, QStringLiteral("św. Jana Chrzciciela"));
            typeText(window.edtDekanat, QStringLiteral("Lipnicki"));
            window.btnZapisz->click();
            EXPECT_FALSE(dialog.isVisible()) << "saved, the window goes";
            return dialog.result();
        };
    };
    const struct {
        const char* name;
        const char* before;  // what happened to the parishes since the last login
        bool asked;
    } cases[] = {
        {"a fresh database", nullptr, true},
        {"the parish recorded at the last login", nullptr, false},
        {"our parish made inactive", "UPDATE parafie SET p_f_aktualny = 0", true},
        {"our parish no longer marked ours, another active parish", "UPDATE parafie SET p_f_nasza = 0", true},
        {"an active parish marked ours again", "UPDATE parafie SET p_f_nasza = 1, p_f_aktualny = 1", false},
    };
    int asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before)
            connection().execute(QString::fromLatin1(c.before));
        // The list of dialogs seen grows over all the cases, so its length is kept here and only
        // what this login adds is compared.
        const int seenBefore = static_cast<int>(modal.seen().size());
        // The counter moves only in the cases that ask, as the other branch is not evaluated; the
        // localities are therefore numbered 1, 2, 3 without gaps.
        auto main = logInAsAdmin(c.asked ? recordParish(QStringLiteral("Lipnica %1").arg(++asked)) : ModalScript::Step());
        EXPECT_EQ(modal.seen().mid(seenBefore),
                  c.asked ? QStringList({QStringLiteral("TLogin"), QStringLiteral("TParafiaUzytkownika")})
                          : QStringList({QStringLiteral("TLogin")}));
        // A queued step that is left over would mean that a window expected after the login never
        // came.
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_TRUE(HasOurParish());
        if (c.asked) {
            // The parish just typed is the only one active and ours at this point, because the
            // update before the login took one of the flags from the earlier rows.
            const TrParafia parish = OurParish();
            EXPECT_EQ(parish.Miejscowosc, QStringLiteral("Lipnica %1").arg(asked));
            EXPECT_EQ(parish.Wezwanie, QStringLiteral("św. Jana Chrzciciela"));
            EXPECT_EQ(parish.Dekanat, QStringLiteral("Lipnicki"));
            EXPECT_TRUE(parish.Diecezja.isEmpty());
            EXPECT_TRUE(parish.Nasza && parish.Aktualna);
        }
    }
    EXPECT_EQ(count(QStringLiteral("parafie")), asked) << "each answer one new row, none else";
    EXPECT_EQ(modal.unexpected(), 0);
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
}

// Three saves of one window: the first stopped for an empty field, the second refused by the
// database for a taken key, the third successful. The window is shown without a modal loop, so the
// test drives it directly and needs no queued step.
TEST_F(OurParishTest, ARefusedSaveKeepsTheWindowOpenWithWhatWasTyped)
{
    TParafiaUzytkownika window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Dataset* ds = window.DataSet();
    ASSERT_EQ(ds->state(), DatasetState::Insert);
    // The new row has its key before it is saved, which is what lets another row take that key in
    // the meantime.
    const int key = ds->intValue(QStringLiteral("P_ID"));
    EXPECT_GT(key, 0);

    // Nothing typed: the required fields are named and nothing reaches the database.
    window.btnZapisz->click();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Pole „Wezwanie” musi być wypełnione.")) << messages.last().text.toStdString();
    EXPECT_EQ(count(QStringLiteral("parafie")), 0);

    // The key the row was given has been taken meanwhile (rows brought in past the
    // generator): the database refuses, and the duplicate message names the parish.
    typeText(window.edtMiejscowosc, QStringLiteral("Żabno"));
    typeText(window.edtWezwanie, QStringLiteral("św. Józefa"));
    // The row in the way is not marked ours, so that HasOurParish below can only be true if the
    // refused row was stored after all.
    addParish(key, QStringLiteral("Zajęta"), QStringLiteral("Zajęta"), 0, 1);
    // Cleared so that the count of one below speaks of the second save alone.
    messages.clear();
    window.btnZapisz->click();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Parafia o takim kluczu już istnieje."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Błąd zapisu do bazy danych"));
    EXPECT_EQ(window.edtMiejscowosc->text(), QStringLiteral("Żabno"));
    EXPECT_EQ(window.edtWezwanie->text(), QStringLiteral("św. Józefa"));
    // Still inserting: the typed row is kept as a new one and can be saved again.
    EXPECT_EQ(ds->state(), DatasetState::Insert);
    EXPECT_FALSE(HasOurParish());

    // The next save is not refused again for the same key: the user can go on.
    messages.clear();
    window.btnZapisz->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(messages.empty());
    const TrParafia parish = OurParish();
    // A different key shows that the row was given a new one after the refusal. The row that took
    // the old key must be left as it was, which the last check reads back.
    EXPECT_NE(parish.Id, key);
    EXPECT_EQ(parish.Miejscowosc, QStringLiteral("Żabno"));
    EXPECT_EQ(value(QStringLiteral("SELECT p_miejscowosc FROM parafie WHERE p_id = :id"), {{"id", key}}).toString(),
              QStringLiteral("Zajęta"));
}

// One run through the parishes: the list, a new parish through the dialog, a delete that is
// refused, and the picker. The later parts count on the rows left by the earlier ones.
TEST_F(OurParishTest, TheParishesWindowItsDialogAndItsPicker)
{
    // The keys run against the alphabet: Tarnów has 1 and Gniezno 2, so Gniezno coming first shows
    // the order by locality and not by key.
    addParish(1, QStringLiteral("Tarnów"), QStringLiteral("Najświętszego Serca Pana Jezusa"), 0, 1);
    addParish(2, QStringLiteral("Gniezno"), QStringLiteral("św. Wojciecha"), 0, 0);

    auto window = openWindow(QStringLiteral("TParafie"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Parafie"));
    EXPECT_EQ(window->ChildMenu()->title(), QStringLiteral("&Parafie"));
    QStringList titles;
    DatasetModel* grid = window->grdMain->gridModel();
    for (int column = 0; column < grid->columnCount(); ++column)
        titles << grid->columnTitle(column);
    EXPECT_EQ(titles, (QStringList{"Miejscowość", "Wezwanie", "Dekanat", "Diecezja", "Adres", "Proboszcz", "Nasza",
                                   "Aktualna", "Nr sys."}));
    Dataset* ds = window->DataSet();
    EXPECT_EQ(ds->rowCount(), 2) << "every parish, the inactive one too";
    EXPECT_EQ(ds->text(QStringLiteral("P_MIEJSCOWOSC")), QStringLiteral("Gniezno")) << "sorted by the locality";

    // "&Dodaj": the dialog over a new parish, active and not ours.
    modal.then([&](QDialog& dialog) {
        auto& item = dynamic_cast<TParafia&>(dialog);
        ModalScript::show(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Parafia"));
        EXPECT_EQ(item.chkNasza->toolTip(),
                  QStringLiteral("Zaznacz, jeśli ta parafia jest Twoją parafią (tzn. użytkownika aplikacji)"));
        EXPECT_EQ(item.chkAktualna->toolTip(),
                  QStringLiteral("Jeśli parafia nie powinna być podpowiadana podczas edycji dokumentów, należy "
                                 "wyłączyć zaznaczenie "));
        EXPECT_FALSE(item.chkNasza->isChecked());
        EXPECT_TRUE(item.chkAktualna->isChecked());
        typeText(item.edtMiejscowosc, QStringLiteral("Łącko"));
        typeText(item.edtWezwanie, QStringLiteral("Przemienienia Pańskiego"));
        // One click is enough: the new parish is active from the start, so marking it ours makes
        // it the user's parish, as checked after the save.
        item.chkNasza->click();
        item.btnZapisz->click();
        return dialog.result();
    });
    // The dialog opens and is answered within this call, so the data set can be checked right
    // after it.
    window->actDodaj->trigger();
    EXPECT_EQ(ds->state(), DatasetState::Browse);
    EXPECT_EQ(ds->text(QStringLiteral("P_MIEJSCOWOSC")), QStringLiteral("Łącko"));
    EXPECT_EQ(ds->text(QStringLiteral("CLC_F_NASZA")), QStringLiteral("+"));
    EXPECT_EQ(ds->text(QStringLiteral("CLC_F_AKTUALNY")), QStringLiteral("+"));
    const int added = ds->intValue(QStringLiteral("P_ID"));
    EXPECT_EQ(OurParish().Id, added);

    // A parish still pointed to cannot be deleted.
    connection().execute(QStringLiteral("INSERT INTO t_osoby VALUES (1, 1)"));
    ASSERT_TRUE(ds->locate(QStringLiteral("P_ID"), 1));
    // The answer to the question asked before a delete; the refusal is then the second message.
    messages.answer(true);
    window->actAUUsun->trigger();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, QStringLiteral("Nie można usunąć Parafii ponieważ jest w użyciu"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Błąd usuwania zapisu"));
    EXPECT_EQ(count(QStringLiteral("parafie"), QStringLiteral("p_id = 1")), 1);

    // The picker lists every parish, opens on the caller's parish and hands back its key,
    // locality and dedication.
    window.reset();
    modal.then([&](QDialog& dialog) {
        auto& picker = dynamic_cast<TbcPicker&>(dialog);
        ModalScript::show(dialog);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("TParafieLW"));
        Dataset* list = picker.DataSet();
        // Tarnów, whose delete was refused, Gniezno and the added Łącko.
        EXPECT_EQ(list->rowCount(), 3);
        EXPECT_EQ(list->intValue(QStringLiteral("P_ID")), 2) << "opened on the start key";
        EXPECT_TRUE(picker.List()->actUstawAktywny->isVisible());
        EXPECT_TRUE(picker.List()->actUstawAktywny->isEnabled());
        picker.btnWybierz->click();
        return dialog.result();
    });
    // The 2 is the key to open on; the result is a map by field name.
    const QVariantMap chosen = RunModalForm(QStringLiteral("TParafieLW"), nullptr, 2).toMap();
    EXPECT_EQ(chosen.value(QStringLiteral("P_ID")).toInt(), 2);
    EXPECT_EQ(chosen.value(QStringLiteral("P_MIEJSCOWOSC")).toString(), QStringLiteral("Gniezno"));
    EXPECT_EQ(chosen.value(QStringLiteral("P_WEZWANIE")).toString(), QStringLiteral("św. Wojciecha"));
    EXPECT_EQ(modal.unexpected(), 0);
}

TEST_F(OurParishTest, LocalitiesAndStreetsAreFoundByTheirNames)
{
    // Streets carry the key of their locality, so they are deleted before the localities and
    // inserted after them.
    connection().execute(QStringLiteral("DELETE FROM ulice_miejscow_paraf"));
    connection().execute(QStringLiteral("DELETE FROM miejscowosci_parafii"));
    for (const char* row : {"INSERT INTO miejscowosci_parafii VALUES (11, 'Zagórze', 20, 1)",
                            "INSERT INTO miejscowosci_parafii VALUES (12, 'Lipnica Dolna', 10, 1)",
                            "INSERT INTO miejscowosci_parafii VALUES (13, 'Wola', 30, 0)",
                            "INSERT INTO miejscowosci_parafii VALUES (14, 'Zagórze', 40, 1)",
                            "INSERT INTO ulice_miejscow_paraf VALUES (31, 'Polna', 12, 10, 1)",
                            "INSERT INTO ulice_miejscow_paraf VALUES (32, 'Polna', 11, 10, 1)",
                            "INSERT INTO ulice_miejscow_paraf VALUES (33, 'Kościelna', 11, 20, 1)"})
        connection().execute(QString::fromUtf8(row));
    // Each name is looked up both as a locality and as a street, and 0 stands for not found; so
    // the cases also show that neither look-up finds names of the other kind.
    const struct {
        const char* name;
        int locality;
        int street;
    } cases[] = {
        {"Zagórze", 11, 0},           // two localities of one name: the first
        {"Lipnica Dolna", 12, 0},
        {"Wola", 13, 0},              // an inactive locality is still found
        {"Zagorze", 0, 0},            // another word
        {"Lipnica", 0, 0},            // a beginning only
        {"", 0, 0},
        {"Polna", 0, 31},             // in two localities: the first street
        {"Kościelna", 0, 33},
        {"Kościelna 5", 0, 0},
        {"Zagórze ", 11, 0},          // the database compares without trailing blanks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalityIdByName(QString::fromUtf8(c.name)), c.locality);
        EXPECT_EQ(StreetIdByName(QString::fromUtf8(c.name)), c.street);
    }
    // The order numbers are 10 for Lipnica Dolna and 20 and 40 for the two localities named
    // Zagórze, which are both listed. Wola, with 30, is inactive and left out, although the
    // look-up by name finds it.
    EXPECT_EQ(LocalityNames(), (QStringList{"Lipnica Dolna", "Zagórze", "Zagórze"})) << "active, by order number";
    // Only the streets of locality 11, by order numbers 10 and 20 and not by the alphabet; the
    // other Polna belongs to locality 12.
    EXPECT_EQ(FillStreetNames(11), (QStringList{"Polna", "Kościelna"}));
}

}  // namespace
