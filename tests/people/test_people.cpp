// Persons and families: the rules of saving, the address look-ups of the person dialog,
// the drop-downs and the family choice, on a real database with real windows.
#include <QAbstractItemModel>
#include <QCollator>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QTabWidget>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>

#include <QTemporaryDir>

#include "../dict/dictfixture.h"
#include "../report/pdftext.h"
#include "people/prtosoba.h"
#include "forms/dblookupcombo.h"
#include "forms/dbcomboedit.h"
#include "forms/dbcheckbox.h"
#include "forms/dbdateedit.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/pickers.h"
#include "forms/testing/recordingdesktop.h"
#include "people/dmosoby.h"
#include "people/peoplewindows.h"

namespace olvex::test {
namespace {

// Plays the user in the person and family windows and then reads the saved rows back with SQL. A
// test opens a list, queues a step on modal for the next dialog, and triggers the list's action.
// The step must be queued first, because it runs inside that trigger and fills and closes the
// dialog before the trigger returns. Localities and streets are made once for the suite and
// reached through static keys. The parish flag in the database is shared as well, so tests that
// depend on it set it first.
class PeopleTest : public DictTest {
protected:
    static void SetUpTestSuite()
    {
        // The base set-up has to run before the inserts below, which go through connection().
        DictTest::SetUpTestSuite();
        RegisterPeopleForms();
        // Two localities with one street apiece are the least that lets a test tell a street of
        // the chosen locality from a street of another one.
        zawoja = addLocality(QStringLiteral("Zawoja"));
        skawica = addLocality(QStringLiteral("Skawica"));
        zawojaDluga = addStreet(zawoja, QStringLiteral("Długa"));
        skawicaPolna = addStreet(skawica, QStringLiteral("Polna"));
    }

    // The new key is bound twice, as the id and as mprf_lp, so two localities made here do not
    // share a position. The key is returned so that tests can compare it with the one the dialog
    // stores.
    static int addLocality(const QString& name)
    {
        const int id = NewId(QStringLiteral("g_miejscowosci_parafii"));
        connection().execute(QStringLiteral("INSERT INTO miejscowosci_parafii (mprf_id, mprf_nazwa, mprf_lp, "
                                            "mprf_f_aktualny) VALUES (:id, :n, :id, 1)"),
                             {{QStringLiteral("id"), id}, {QStringLiteral("n"), name}});
        return id;
    }
    // The street belongs to its locality through ump_mprf_id, so the locality has to be inserted
    // first. As with localities, the key doubles as the position.
    static int addStreet(int locality, const QString& name)
    {
        const int id = NewId(QStringLiteral("g_ulice_miejscow_paraf"));
        connection().execute(QStringLiteral("INSERT INTO ulice_miejscow_paraf (ump_id, ump_nazwa, ump_mprf_id, ump_lp, "
                                            "ump_f_aktualny) VALUES (:id, :n, :m, :id, 1)"),
                             {{QStringLiteral("id"), id}, {QStringLiteral("n"), name}, {QStringLiteral("m"), locality}});
        return id;
    }
    // The user's own parish, or none when ours is false.
    static int setOurParish(bool ours)
    {
        // The flag is taken from all parishes first, so after this call at most one row carries
        // it, however often the helper has run. Parishes added by earlier calls stay in the table,
        // unflagged.
        connection().execute(QStringLiteral("UPDATE parafie SET p_f_nasza = 0"));
        // With false the table is left without a flagged parish, and 0 stands for "no key".
        if (!ours)
            return 0;
        const int id = NewId(QStringLiteral("g_parafie"));
        connection().execute(QStringLiteral("INSERT INTO parafie (p_id, p_wezwanie, p_miejscowosc, p_f_nasza, "
                                            "p_f_aktualny) VALUES (:id, 'św. Klemensa', 'Zawoja', 1, 1)"),
                             {{QStringLiteral("id"), id}});
        return id;
    }
    // Inserts a family by SQL, past the dialog and its checks. The address is fixed at Zawoja,
    // Długa 12/3, so a test can tell it from a person's own address. The archived argument goes
    // unchanged into r_f_archiwum: 0 for a family in the parish, 1 for an archived one.
    static int addFamily(const QString& surname, int archived)
    {
        const int id = NewId(QStringLiteral("g_rodziny"));
        connection().execute(QStringLiteral("INSERT INTO rodziny (r_id, r_nazwisko, r_f_archiwum, r_a_mprf_id, "
                                            "r_a_ump_id, r_a_nr_domu, r_a_nr_lokalu) VALUES (:id, :n, :a, :m, :u, '12', '3')"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("n"), surname},
                              {QStringLiteral("a"), archived},
                              {QStringLiteral("m"), zawoja},
                              {QStringLiteral("u"), zawojaDluga}});
        return id;
    }
    static QVariantMap person(int id)
    {
        // Reads the columns one query at a time. The column names are constants from this list and
        // are joined into the SQL, while the key is bound. Callers must use the same lower-case
        // names: a column not listed here comes back as a null variant, which an isNull() check
        // would accept, so add a column to the list before testing it.
        QVariantMap row;
        const QStringList columns{QStringLiteral("o_nazwisko"),      QStringLiteral("o_nazwisko_rodowe"),
                                  QStringLiteral("o_w_parafii"),     QStringLiteral("o_akt_p_id"),
                                  QStringLiteral("o_a_miejscowosc"), QStringLiteral("o_a_mprf_id"),
                                  QStringLiteral("o_a_ulica"),       QStringLiteral("o_a_ump_id"),
                                  QStringLiteral("o_a_nr_domu"),     QStringLiteral("o_obw_id"),
                                  QStringLiteral("o_r_id")};
        for (const QString& c : columns)
            row[c] = value(QStringLiteral("SELECT ") + c + QStringLiteral(" FROM osoby WHERE o_id = :id"),
                           {{QStringLiteral("id"), id}});
        return row;
    }

    // Adds a person through the list and its dialog: the step fills the dialog, then
    // "&Zapisz" is clicked. Returns the new person's key (0 when nothing was saved).
    int addPerson(const std::function<void(TOsoba&)>& fill, bool* stayedOpen = nullptr)
    {
        TOsoby list;
        list.show();
        (void)QTest::qWaitForWindowExposed(&list);
        // The highest key before the dialog opens. COALESCE turns the null that MAX gives on an
        // empty table into 0.
        const int before = value(QStringLiteral("SELECT COALESCE(MAX(o_id), 0) FROM osoby")).toInt();
        // The step captures locals by reference. That holds because it runs during the trigger
        // below, while this function is still on the stack.
        modal.then([&](QDialog& dialog) {
            // A cast to a reference throws std::bad_cast when another dialog turns up, so the step
            // cannot go on with the wrong window.
            auto& osoba = dynamic_cast<TOsoba&>(dialog);
            ModalScript::show(dialog);
            fill(osoba);
            QTest::mouseClick(osoba.btnZapisz, Qt::LeftButton);
            // Read straight after the click and before the cancel below, since a refused save
            // shows only in the dialog still being visible.
            if (stayedOpen)
                *stayedOpen = dialog.isVisible();
            // A dialog that stayed open is closed as the user would: "&Anuluj".
            if (dialog.isVisible())
                QTest::mouseClick(osoba.btnAnuluj, Qt::LeftButton);
            return dialog.result();
        });
        list.actDodaj->trigger();
        // A step still pending means that the action opened no dialog, so nothing was filled in or
        // saved.
        EXPECT_EQ(modal.pending(), 0);
        const int after = value(QStringLiteral("SELECT COALESCE(MAX(o_id), 0) FROM osoby")).toInt();
        // Relies on new keys being higher than the existing ones. If the maximum was 41 and the
        // save stored 42, the result is 42; after a refused save the maximum is still 41 and the
        // result is 0.
        return after > before ? after : 0;
    }

    static void typeInto(QWidget* edit, const QString& text)
    {
        // The edit gets the focus before the typing, so moving to another field later counts as
        // leaving this one and sets off whatever the dialog does at that point.
        edit->setFocus();
        typeText(edit, text);
    }

    // These stay 0 until SetUpTestSuite fills them, so they must not be used to initialise
    // anything that is built before the suite starts, such as a global table of cases.
    static inline int zawoja = 0, skawica = 0, zawojaDluga = 0, skawicaPolna = 0;
};

TEST_F(PeopleTest, NewPersonWithoutMaidenNameGetsTheSurname)
{
    setOurParish(true);
    const int id = addPerson([](TOsoba& d) { typeInto(d.edtNazwisko, QStringLiteral("Kowalski")); });
    // A key of 0 means that nothing was saved. Stopping here keeps the next check from reading a
    // row that does not exist.
    ASSERT_NE(id, 0);
    // The stored row is checked rather than the edit, so the test holds whether the name is copied
    // on leaving the surname or on saving.
    EXPECT_EQ(person(id)[QStringLiteral("o_nazwisko_rodowe")].toString(), QStringLiteral("Kowalski"));
}

TEST_F(PeopleTest, NewParishionerGetsTheUsersParish)
{
    const int parish = setOurParish(true);
    const int id = addPerson([](TOsoba& d) { typeInto(d.edtNazwisko, QStringLiteral("Nowak")); });
    ASSERT_NE(id, 0);
    const QVariantMap row = person(id);
    EXPECT_EQ(row[QStringLiteral("o_w_parafii")].toInt(), 1);
    // The key is compared with the one setOurParish returned, because parishes flagged by earlier
    // calls may still be in the table.
    EXPECT_EQ(row[QStringLiteral("o_akt_p_id")].toInt(), parish);
    // The counterpart of the test without a parish, where the same input brings up one message.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PeopleTest, WithoutUsersParishTheParishionerIsSavedWithoutTheFlagAfterOneMessage)
{
    setOurParish(false);
    // Starts as true, so the EXPECT_FALSE below passes only if the step really ran and found the
    // dialog closed.
    bool stayedOpen = true;
    const int id = addPerson([](TOsoba& d) { typeInto(d.edtNazwisko, QStringLiteral("Wiśniewski")); }, &stayedOpen);
    ASSERT_NE(id, 0);
    EXPECT_FALSE(stayedOpen);
    const QVariantMap row = person(id);
    EXPECT_EQ(row[QStringLiteral("o_w_parafii")].toInt(), 0);
    EXPECT_TRUE(row[QStringLiteral("o_akt_p_id")].isNull());
    // An assertion rather than an expectation, because the next lines index the first request.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.requests()[0].title, QStringLiteral("Błąd zapisu do bazy danych"));
    EXPECT_EQ(messages.requests()[0].text,
              QStringLiteral("Nie można zapisać danych osoby z zaznaczonym polem Parafianin, ponieważ nie wprowadzono "
                             "danych parafii użytkownika Olvex. Osoba zostanie zapisana bez zaznaczonego tego pola."));
    // Puts a flagged parish back for the tests that do not set one themselves.
    setOurParish(true);
}

TEST_F(PeopleTest, MissingSurnameKeepsTheDialogOpenWithWhatWasTyped)
{
    // Starts as false, the opposite of the expected value, so a step that did not run cannot pass
    // for a dialog that stayed open.
    bool stayedOpen = false;
    QString kept;
    const int id = addPerson(
        [&](TOsoba& d) {
            typeInto(d.edtImie1, QStringLiteral("Jan"));
            // Qt calls slots in the order they were connected. This one is added after the dialog
            // was built, so it runs after the handlers connected then, and kept holds what the
            // edit shows once the save has been tried but before "&Anuluj" closes the dialog.
            QObject::connect(d.btnZapisz, &QPushButton::clicked, &d, [&] { kept = d.edtImie1->text(); });
        },
        &stayedOpen);
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept, QStringLiteral("Jan"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.requests()[0].text.contains(QStringLiteral("Nazwisko")));
}

// "&Dodaj" opens the person with the focus in its first field: what is typed at once is kept.
TEST_F(PeopleTest, ANewPersonOpensWithTheFocusInItsFirstField)
{
    QString typed;
    addPerson([&](TOsoba& d) {
        // Taken before anything in the step sets a focus, so it is the field the dialog chose by
        // itself.
        QWidget* focused = QApplication::focusWidget();
        // Inside a lambda ASSERT leaves only the lambda. The step of addPerson still goes on to
        // click "&Zapisz" and close the dialog, so the test does not hang.
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(d.focusWidget(), focused);
        typeText(focused, QStringLiteral("Nowak"));
        // If the focus is in something other than a line edit, typed stays empty and the check
        // after the dialog fails.
        if (auto* line = qobject_cast<QLineEdit*>(focused))
            typed = line->text();
    });
    EXPECT_EQ(typed, QStringLiteral("Nowak"));
}

TEST_F(PeopleTest, LocalityAndStreetLookUps)
{
    // One row of input and the address expected from it. A default QVariant in mprf or ump stands
    // for a null key in the saved row.
    struct Case {
        const char* what;
        QString locality;   // typed first, with the street after it
        QString street;
        QString relocality; // then the locality set again ("" = not changed)
        QVariant mprf, ump;
        QString streetText;
    };
    // The street is looked up by its name alone. In the fourth case "Polna" is a street of
    // Skawica, yet its key is stored beside Zawoja's; in the fifth it is linked although "Kraków"
    // has no key at all. What clears a street is a change of locality after it was entered:
    // Zawoja, Długa, then Skawica leaves the key of Skawica, no street key and an empty street
    // text.
    const std::vector<Case> cases{
        {"a parish locality and its street", "Zawoja", QStringLiteral("Długa"), {}, zawoja, zawojaDluga,
         QStringLiteral("Długa")},
        {"another parish locality clears the street", "Zawoja", QStringLiteral("Długa"), "Skawica", skawica, {}, {}},
        {"the same locality again keeps the street", "Zawoja", QStringLiteral("Długa"), "Zawoja", zawoja, zawojaDluga,
         QStringLiteral("Długa")},
        {"a street of another locality is linked", "Zawoja", "Polna", {}, zawoja, skawicaPolna, "Polna"},
        {"a locality outside the parish keeps the text, no key", QStringLiteral("Kraków"), "Polna", {}, {},
         skawicaPolna, "Polna"},
    };
    for (const Case& c : cases) {
        const int id = addPerson([&](TOsoba& d) {
            typeInto(d.edtNazwisko, QStringLiteral("Adresowy"));
            // The locality goes in before the street. The other way round, setting the locality
            // would count as a change and could clear the street just entered.
            d.cbxMiejscowosc->setEditText(c.locality);
            d.cbxUlica->setEditText(c.street);
            if (!c.relocality.isEmpty())
                d.cbxMiejscowosc->setEditText(c.relocality);
        });
        // Each case saves a person of its own, and c.what names the case in a failure, since the
        // checks share the same lines.
        ASSERT_NE(id, 0) << c.what;
        const QVariantMap row = person(id);
        EXPECT_EQ(row[QStringLiteral("o_a_mprf_id")], c.mprf) << c.what;
        EXPECT_EQ(row[QStringLiteral("o_a_ump_id")], c.ump) << c.what;
        EXPECT_EQ(row[QStringLiteral("o_a_ulica")].toString(), c.streetText) << c.what;
        // The text of the locality is stored even without a key, so the expected text is simply
        // the last one entered: "Skawica" in the second case, "Kraków" in the fifth.
        EXPECT_EQ(row[QStringLiteral("o_a_miejscowosc")].toString(),
                  c.relocality.isEmpty() ? c.locality : c.relocality)
            << c.what;
    }
}

TEST_F(PeopleTest, RetypingTheLocalityKeepsTheStreetAnotherOneClearsIt)
{
    // Function statics, so the locality and its street are inserted once, on the first run of this
    // test, and not again if the test is repeated in the same process.
    static const int lipnica = addLocality(QStringLiteral("Lipnica Dolna"));
    static const int szkolna = addStreet(lipnica, QStringLiteral("Szkolna"));
    struct Case {
        const char* what;
        // Works on the line edit inside the combo box with real key presses, because the point is
        // what happens to the street while the text is half typed.
        std::function<void(QWidget*)> type;  // in the locality's line
        QVariant mprf, ump;
        QString locality, street;
    };
    const std::vector<Case> cases{
        {"the last letter deleted and typed again",
         [](QWidget* line) {
             // Backspace at the end leaves "Lipnica Doln", which is not one of the localities
             // added here, and the "a" makes it "Lipnica Dolna" again. The street has to survive
             // that moment, so it must not be dropped for good at the first text that differs.
             QTest::keyClick(line, Qt::Key_End);
             QTest::keyClick(line, Qt::Key_Backspace);
             typeText(line, QStringLiteral("a"));
         },
         lipnica, szkolna, QStringLiteral("Lipnica Dolna"), QStringLiteral("Szkolna")},
        {"another parish locality typed",
         [](QWidget* line) {
             // Ctrl+A selects the old text so that the typing replaces it; otherwise the name
             // would be added to "Lipnica Dolna".
             QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
             typeText(line, QStringLiteral("Zawoja"));
         },
         zawoja, {}, QStringLiteral("Zawoja"), QString()},
        {"a locality outside the parish typed",
         [](QWidget* line) {
             // Typing on from the end gives "Lipnica Dolna Górna". It begins with a known locality
             // but is not one, so both keys must be empty, and the street's text with them.
             QTest::keyClick(line, Qt::Key_End);
             typeText(line, QStringLiteral(" Górna"));
         },
         {}, {}, QStringLiteral("Lipnica Dolna Górna"), QString()},
    };
    for (const Case& c : cases) {
        const int id = addPerson([&](TOsoba& d) {
            typeInto(d.edtNazwisko, QStringLiteral("Szkolny"));
            d.cbxMiejscowosc->setEditText(QStringLiteral("Lipnica Dolna"));
            d.cbxUlica->setEditText(QStringLiteral("Szkolna"));
            // The page with the address has to be the current one, since a widget on a hidden page
            // cannot receive the focus or the typed keys.
            d.pgcMain->setCurrentIndex(1);
            d.cbxMiejscowosc->setFocus();
            c.type(d.cbxMiejscowosc->lineEdit());
            // Leaving the locality ends its editing. The street is checked after that and before
            // the save, so a failure shows whether the dialog or the stored row went wrong.
            d.edtNrDomu->setFocus();
            EXPECT_EQ(d.cbxUlica->currentText(), c.street) << c.what;
        });
        ASSERT_NE(id, 0) << c.what;
        const QVariantMap row = person(id);
        EXPECT_EQ(row[QStringLiteral("o_a_miejscowosc")].toString(), c.locality) << c.what;
        EXPECT_EQ(row[QStringLiteral("o_a_mprf_id")], c.mprf) << c.what;
        EXPECT_EQ(row[QStringLiteral("o_a_ulica")].toString(), c.street) << c.what;
        EXPECT_EQ(row[QStringLiteral("o_a_ump_id")], c.ump) << c.what;
    }
}

TEST_F(PeopleTest, ChoosingAnotherLocalityOfTheFamilyClearsItsStreet)
{
    setOurParish(true);  // a new family starts in Zawoja
    TRodziny list;
    list.show();
    (void)QTest::qWaitForWindowExposed(&list);
    // The same before and after comparison of the highest key as in addPerson, here for families.
    const int before = value(QStringLiteral("SELECT COALESCE(MAX(r_id), 0) FROM rodziny")).toInt();
    modal.then([&](QDialog& dialog) {
        auto& d = dynamic_cast<TRodzina&>(dialog);
        ModalScript::show(dialog);
        Dataset* ds = d.DataSet();
        typeInto(d.edtNazwisko, QStringLiteral("Przeprowadzeni"));
        typeInto(d.edtNrDomu, QStringLiteral("9"));
        // Zawoja's street chosen from its list, then Skawica chosen as the locality.
        d.cbxUlica->setFocus();
        // findText gives -1 for a text that is not in the list, hence the check for 0 or more
        // before the index is used.
        const int dluga = d.cbxUlica->findText(QStringLiteral("Długa"));
        EXPECT_GE(dluga, 0);
        d.cbxUlica->setCurrentIndex(dluga);
        // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the
        // user. It is emitted by hand so that the dialog reacts as it would to a click in the
        // list.
        emit d.cbxUlica->activated(dluga);
        EXPECT_EQ(ds->intValue(QStringLiteral("R_A_UMP_ID")), zawojaDluga);
        d.cbxMiejscowosc->setFocus();
        const int other = d.cbxMiejscowosc->findText(QStringLiteral("Skawica"));
        EXPECT_GE(other, 0);
        d.cbxMiejscowosc->setCurrentIndex(other);
        emit d.cbxMiejscowosc->activated(other);
        // Checked in the dataset while the dialog is open, because the new locality has to clear
        // the old street at once and not just on saving.
        EXPECT_EQ(ds->intValue(QStringLiteral("R_A_MPRF_ID")), skawica);
        EXPECT_TRUE(ds->isNull(QStringLiteral("R_A_UMP_ID"))) << "Zawoja's street is not Skawica's";
        EXPECT_EQ(d.cbxUlica->currentText(), QString());
        // Choosing the same locality again keeps a street of it.
        d.cbxUlica->setCurrentIndex(d.cbxUlica->findText(QStringLiteral("Polna")));
        emit d.cbxUlica->activated(d.cbxUlica->currentIndex());
        // The index is the same as before, so this is a choice without a change. A rule that
        // cleared the street on every activated signal would fail at the next check.
        emit d.cbxMiejscowosc->activated(other);
        EXPECT_EQ(ds->intValue(QStringLiteral("R_A_UMP_ID")), skawicaPolna);
        QTest::mouseClick(d.btnZapisz, Qt::LeftButton);
        // A refused save would leave the modal dialog open and the trigger below would not return,
        // so it is cancelled and the failure shows up as a missing row.
        if (dialog.isVisible())
            QTest::mouseClick(d.btnAnuluj, Qt::LeftButton);
        return dialog.result();
    });
    list.actDodaj->trigger();
    EXPECT_EQ(modal.pending(), 0);
    const int id = value(QStringLiteral("SELECT COALESCE(MAX(r_id), 0) FROM rodziny")).toInt();
    // Without a new row the highest key would be that of some older family, and the checks below
    // would read the wrong address.
    ASSERT_GT(id, before);
    const auto row = connection().selectRows(
        QStringLiteral("SELECT r_a_mprf_id, r_a_ump_id FROM rodziny WHERE r_id = :id"), {{QStringLiteral("id"), id}});
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0].toInt(), skawica);
    EXPECT_EQ(row[0][1].toInt(), skawicaPolna);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PeopleTest, CtrlEEmptiesTheCitizenship)
{
    const int id = addPerson([](TOsoba& d) {
        typeInto(d.edtNazwisko, QStringLiteral("Bezobywatelski"));
        // The field has to hold something first, otherwise the null at the end would prove nothing
        // about Ctrl+E.
        EXPECT_FALSE(d.DataSet()->isNull(QStringLiteral("O_OBW_ID"))) << "a new person starts with the default";
        d.cbxObywatelstwo->setFocus();
        QTest::keyClick(d.cbxObywatelstwo, Qt::Key_E, Qt::ControlModifier);
    });
    ASSERT_NE(id, 0);
    EXPECT_TRUE(person(id)[QStringLiteral("o_obw_id")].isNull());
}

TEST_F(PeopleTest, ChoosingAFamilyLeavesThePersonsAddressAlone)
{
    // addFamily puts the family at Zawoja, Długa 12, while the person is given Skawica, Polna 7.
    // With no part in common, any field copied from the family would show.
    const int family = addFamily(QStringLiteral("Rodzinny"), 0);
    const int id = addPerson([&](TOsoba& d) {
        typeInto(d.edtNazwisko, QStringLiteral("Rodzinny"));
        d.cbxMiejscowosc->setEditText(QStringLiteral("Skawica"));
        d.cbxUlica->setEditText(QStringLiteral("Polna"));
        typeInto(d.edtNrDomu, QStringLiteral("7"));
        // A second step, queued while the one for the person's dialog is still running. Pick()
        // below opens the picker and uses it up, so it must be queued before that call.
        modal.then([&](QDialog& picker) {
            auto& p = dynamic_cast<TbcPicker&>(picker);
            ModalScript::show(picker);
            // Moves the picker to the family's row. Returning Accepted then confirms that row
            // without a click on a button.
            EXPECT_TRUE(p.DataSet()->locate(QStringLiteral("R_ID"), family));
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(d.pckRodzina->Pick());
        // The person's dataset shows the family's street and house number in fields of their own,
        // so they can be displayed without touching the person's address columns checked below.
        EXPECT_EQ(d.DataSet()->text(QStringLiteral("RODZINA_UMP_NAZWA")), QStringLiteral("Długa"));
        EXPECT_EQ(d.DataSet()->text(QStringLiteral("R_A_NR_DOMU")), QStringLiteral("12"));
    });
    ASSERT_NE(id, 0);
    const QVariantMap row = person(id);
    EXPECT_EQ(row[QStringLiteral("o_r_id")].toInt(), family);
    EXPECT_EQ(row[QStringLiteral("o_a_mprf_id")].toInt(), skawica);
    EXPECT_EQ(row[QStringLiteral("o_a_ump_id")].toInt(), skawicaPolna);
    EXPECT_EQ(row[QStringLiteral("o_a_nr_domu")].toString(), QStringLiteral("7"));
}

TEST_F(PeopleTest, FamilyPickerListsOnlyFamiliesInTheParish)
{
    const int active = addFamily(QStringLiteral("Obecni"), 0);
    const int archived = addFamily(QStringLiteral("Wyprowadzeni"), 1);
    modal.then([&](QDialog& picker) {
        auto& p = dynamic_cast<TbcPicker&>(picker);
        ModalScript::show(picker);
        // find gives the row or a negative number when the key is not there, so the two checks
        // mean "listed" and "not listed".
        EXPECT_TRUE(p.DataSet()->find(QStringLiteral("R_ID"), active) >= 0);
        EXPECT_LT(p.DataSet()->find(QStringLiteral("R_ID"), archived), 0);
        EXPECT_EQ(p.DataSet()->currentRow(), 0) << "an archived start key starts at the first family";
        return int(QDialog::Rejected);
    });
    // The archived family is passed as the start key, which the list cannot find. The picker has
    // to open on its first row all the same, and a rejected picker gives back a null value.
    EXPECT_TRUE(RunModalForm(QStringLiteral("TRodzinyLW"), nullptr, archived).isNull());
    EXPECT_EQ(modal.pending(), 0);
}

TEST_F(PeopleTest, FamilySurnameOfBlanksIsRefused)
{
    setOurParish(true);  // a new family starts in Zawoja: only its surname is missing
    TRodziny list;
    list.show();
    (void)QTest::qWaitForWindowExposed(&list);
    bool stayedOpen = false;
    modal.then([&](QDialog& dialog) {
        auto& rodzina = dynamic_cast<TRodzina&>(dialog);
        ModalScript::show(dialog);
        // Three blanks and not an empty text: a check that only asks whether the text is empty
        // would let them through.
        typeInto(rodzina.edtNazwisko, QStringLiteral("   "));
        typeInto(rodzina.edtNrDomu, QStringLiteral("1"));
        QTest::mouseClick(rodzina.btnZapisz, Qt::LeftButton);
        // Taken before "&Anuluj" is clicked, which closes the dialog in either case.
        stayedOpen = dialog.isVisible();
        if (dialog.isVisible())
            QTest::mouseClick(rodzina.btnAnuluj, Qt::LeftButton);
        return dialog.result();
    });
    list.actDodaj->trigger();
    EXPECT_TRUE(stayedOpen);
    // Exactly one message also shows that cancelling after the refusal does not ask or complain
    // again.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.requests()[0].title, QStringLiteral("Błąd"));
    EXPECT_EQ(messages.requests()[0].text, QStringLiteral("Nazwisko rodziny nie może być puste."));
}

TEST_F(PeopleTest, PersonCardCarriesThePersonOnItsThreePages)
{
    setOurParish(true);
    const int id = NewId(QStringLiteral("g_osoby"));
    // Inserted by SQL, since the card needs columns that addPerson does not fill. The values
    // differ from one another except for the surname and the surname at birth, so a text found on
    // a page points to its field.
    connection().execute(
        QStringLiteral("INSERT INTO osoby (o_id, o_zyje, o_w_parafii, o_nazwisko, o_imie1, o_imie2, o_imie3, "
                       "o_nazwisko_rodowe, o_pesel, o_a_miejscowosc, o_a_ulica, o_a_nr_domu, o_chrzest_jest, "
                       "o_chrzest_nr, o_zm_nr, o_ojciec_imie, o_matka_imie1, o_matka_nazw_rod, o_uwagi) VALUES "
                       "(:id, 1, 1, 'Kartkowski', 'Teofil', 'Marian', 'Paweł', 'Kartkowski', '80010112345', "
                       "'Zawoja', 'Długa', '15', 1, '77/1980', '3/2020', 'Józef', 'Zofia', 'Pieczonka', "
                       "'Notatka o osobie: śpiewa w chórze')"),
        {{QStringLiteral("id"), id}});
    // The directory and the PDF in it are removed when this object goes out of scope, so the file
    // has to be read before the end of the test.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("osoba.pdf"));
    TprtOsoba print;
    print.SetKey(id);
    // Stops here unless the file was written, as everything after it reads that file.
    ASSERT_EQ(print.ExportPdf(file), TbcPrint::TExportResult::Saved);
    const PdfText pdf = ReadPdf(file);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    ASSERT_EQ(pdf.pageCount(), 3);
    // Page numbers count from 0 here, and the texts are listed in the order in which they must
    // appear on the page.
    const std::vector<std::pair<int, QStringList>> expected{
        {0, {QStringLiteral("Parafia rzymskokatolicka"),
             QStringLiteral("INFORMACJE O OSOBIE"), QStringLiteral("Teofil"), QStringLiteral("Marian"),
             QStringLiteral("Kartkowski"), QStringLiteral("Paweł"), QStringLiteral("80010112345"),
             QStringLiteral("Zawoja"), QStringLiteral("Długa"), QStringLiteral("15")}},
        {1, {QStringLiteral("Wydarzenia"), QStringLiteral("Chrzest"), QStringLiteral("77/1980"),
             QStringLiteral("Zgon"), QStringLiteral("3/2020")}},
        {2, {QStringLiteral("Rodzice"), QStringLiteral("Józef"), QStringLiteral("Zofia"), QStringLiteral("Pieczonka"),
             QStringLiteral("Notatka"), QStringLiteral("śpiewa w chórze")}},
    };
    for (const auto& [page, texts] : expected) {
        QString missing;
        // InOrder reports through missing, so the failure names the text as well as the page. The
        // first page, index 0, must also carry "Strona 1 z 3".
        EXPECT_TRUE(InOrder(pdf.pages[page], texts, &missing)) << "page " << page + 1 << ": " << missing.toStdString();
        EXPECT_TRUE(pdf.pages[page].contains(QStringLiteral("Strona %1 z 3").arg(page + 1))) << page + 1;
    }
}

}  // namespace
}  // namespace olvex::test

namespace olvex::test {
namespace {

// The date edit of the dialog bound to the field.
DbDateEdit* dateEditOf(QWidget& dialog, const QString& field)
{
    // Field names are compared without regard to case. The result is null when no date edit is
    // bound to the field, so callers have to check it.
    for (DbDateEdit* e : dialog.findChildren<DbDateEdit*>())
        if (e->dataField().compare(field, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

// The text the list's grid shows for the current row under the column title.
QString gridText(TbcDictList& list, const QString& title)
{
    QAbstractItemModel* model = list.grdMain->model();
    // The dataset's current row is used directly as the row of the grid's model, so the two must
    // be in the same order.
    const int row = list.DataSet()->currentRow();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == title)
            return model->index(row, c).data().toString();
    // A missing column gives a text that names it, so the caller's comparison fails with a useful
    // message and not with an empty string.
    return QStringLiteral("<no column %1>").arg(title);
}

TEST_F(PeopleTest, PersonDialogDetails)
{
    // Gathers the addresses the dialog asks to open. It has to exist before the click on the
    // e-mail button and is read at the end of the test.
    RecordingDesktop desktop;
    const int id = addPerson([](TOsoba& d) {
        // Leaving the surname copies it into the empty surname at birth, and only then.
        typeInto(d.edtNazwisko, QStringLiteral("Zięba"));
        d.edtImie1->setFocus();
        // Lets events still waiting after the change of focus be handled before the other edit is
        // read.
        QApplication::processEvents();
        EXPECT_EQ(d.edtNazwiskoRodowe->text(), QStringLiteral("Zięba"));
        d.edtNazwiskoRodowe->clear();
        typeInto(d.edtNazwiskoRodowe, QStringLiteral("Wróbel"));
        // Goes through the surname and out of it once more. The surname at birth is now "Wróbel",
        // and leaving the surname must not write "Zięba" over it.
        d.edtNazwisko->setFocus();
        d.edtImie1->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(d.edtNazwiskoRodowe->text(), QStringLiteral("Wróbel"));

        // Ctrl+E empties the dates of the dialog except the marriage date and the mother's birth date.
        Dataset* ds = d.DataSet();
        const QDate day(1990, 5, 17);
        struct Case {
            const char* field;
            bool emptied;
        };
        // The expected results are not uniform: the father's birth date is emptied and the
        // mother's is not, so a single rule for all date edits would fail here.
        for (const Case& c : {Case{"O_DATA_UR", true}, Case{"O_DOKTOZ_DATA", true}, Case{"O_SLUB_DATA", false},
                              Case{"O_MATKA_DATA_UR", false}, Case{"O_OJCIEC_DATA_UR", true}}) {
            const QString field = QString::fromLatin1(c.field);
            DbDateEdit* edit = dateEditOf(d, field);
            ASSERT_NE(edit, nullptr) << c.field;
            // The date is set through the dataset so that each edit holds something before Ctrl+E.
            // The same date serves for all five, and whatever is not emptied stays in the record
            // and is saved with it.
            ds->setValue(field, day);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_E, Qt::ControlModifier);
            // Both sides are checked, the value in the dataset and the text in the edit, because
            // one could be emptied without the other.
            EXPECT_EQ(ds->isNull(field), c.emptied) << c.field;
            EXPECT_EQ(edit->text().isEmpty(), c.emptied) << c.field;
        }

        // The postal code is typed on the address page (or chosen by the button beside it).
        EXPECT_TRUE(d.pgcMain->widget(1)->isAncestorOf(d.edtKodPocztowy));
        typeInto(d.edtKodPocztowy, QStringLiteral("34-223"));

        // The e-mail button starts a message to the address trimmed of blanks.
        typeInto(d.edtEmail, QStringLiteral("  jan.zieba@example.pl "));
        QTest::mouseClick(d.btnEmail, Qt::LeftButton);
    });
    ASSERT_NE(id, 0);
    EXPECT_EQ(person(id)[QStringLiteral("o_nazwisko_rodowe")].toString(), QStringLiteral("Wróbel"));
    EXPECT_EQ(value(QStringLiteral("SELECT o_a_kod_pocztowy FROM osoby WHERE o_id = :id"), {{QStringLiteral("id"), id}}),
              QVariant(QStringLiteral("34-223")));
    // The marriage date set in the loop above was not emptied by Ctrl+E, so 17 May 1990 must be in
    // the saved row.
    EXPECT_EQ(value(QStringLiteral("SELECT o_slub_data FROM osoby WHERE o_id = :id"), {{QStringLiteral("id"), id}}),
              QVariant(QDate(1990, 5, 17)));
    EXPECT_EQ(desktop.opened(), QList<QUrl>{QUrl(QStringLiteral("mailto:jan.zieba@example.pl"))});
}

TEST_F(PeopleTest, PersonsPickerStartsAtTheChosenPerson)
{
    const int first = addPerson([](TOsoba& d) { typeInto(d.edtNazwisko, QStringLiteral("Abacki")); });
    const int chosen = addPerson([](TOsoba& d) { typeInto(d.edtNazwisko, QStringLiteral("Żurawski")); });
    ASSERT_NE(first, 0);
    ASSERT_NE(chosen, 0);
    // The later name in the alphabet is tried first. A picker that ignored the start key would
    // open on the same person both times and fail for at least one of them.
    for (const int start : {chosen, first}) {
        modal.then([&](QDialog& picker) {
            auto& p = dynamic_cast<TbcPicker&>(picker);
            ModalScript::show(picker);
            // Read before anything moves in the picker, so it is the row the picker chose from the
            // start key.
            EXPECT_EQ(p.DataSet()->intValue(QStringLiteral("O_ID")), start);
            return int(QDialog::Accepted);
        });
        const QVariant picked = RunModalForm(QStringLiteral("TOsobyLW"), nullptr, start);
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_FALSE(picked.isNull()) << start;
    }
}

TEST_F(PeopleTest, NewFamilyDefaultsAndDialogRules)
{
    setOurParish(true);  // in Zawoja
    RecordingDesktop desktop;
    TRodziny list;
    list.show();
    (void)QTest::qWaitForWindowExposed(&list);
    const int before = value(QStringLiteral("SELECT COALESCE(MAX(r_id), 0) FROM rodziny")).toInt();
    modal.then([&](QDialog& dialog) {
        auto& d = dynamic_cast<TRodzina&>(dialog);
        ModalScript::show(dialog);
        Dataset* ds = d.DataSet();
        EXPECT_EQ(QApplication::focusWidget(), d.edtNazwisko) << "a new family starts at the surname";
        EXPECT_EQ(ds->intValue(QStringLiteral("R_A_MPRF_ID")), zawoja) << "the locality of the user's parish";
        EXPECT_TRUE(ds->isNull(QStringLiteral("R_SLUB_DATA"))) << "no marriage date until one is entered";
        EXPECT_EQ(ds->intValue(QStringLiteral("R_F_ARCHIWUM")), 0);
        EXPECT_TRUE(d.chkWParafii->isChecked());
        // The date's edit is tied to the kind of marriage, which a new family does not have yet;
        // the steps further down switch it on and off again.
        EXPECT_FALSE(d.edtDataSlubu->isEnabled()) << "no kind of marriage yet";
        EXPECT_FALSE(ds->isNull(QStringLiteral("R_STR_ID")));
        EXPECT_FALSE(ds->isNull(QStringLiteral("R_SZR_ID")));
        typeInto(d.edtNazwisko, QStringLiteral("Kolędowy"));
        typeInto(d.edtNrDomu, QStringLiteral("4"));
        QTest::keyClick(d.edtNrDomu, Qt::Key_Return);  // the house number's edit ends
        // Set in the dataset directly, to give the action below a street to empty.
        ds->setValue(QStringLiteral("R_A_UMP_ID"), zawojaDluga);

        // "Ustaw wartość pustą" on "Ulica:" empties the street and nothing else.
        const QList<QAction*> actions = d.cbxUlica->actions();
        // The action is taken by its position, so this check also guards the indexes used below
        // it.
        EXPECT_EQ(actions.size(), 1);
        EXPECT_EQ(actions.value(0)->text(), QStringLiteral("Ustaw wartość pustą"));
        actions.value(0)->trigger();
        EXPECT_TRUE(ds->isNull(QStringLiteral("R_A_UMP_ID")));
        EXPECT_EQ(ds->intValue(QStringLiteral("R_A_MPRF_ID")), zawoja);
        EXPECT_EQ(ds->text(QStringLiteral("R_A_NR_DOMU")), QStringLiteral("4"));

        // The marriage date follows the kind of marriage.
        ds->setValue(QStringLiteral("R_SLUB_RSL_ID"), 1);
        EXPECT_TRUE(d.edtDataSlubu->isEnabled());
        d.cbxRodzajSlubu->setFocus();
        QTest::keyClick(d.cbxRodzajSlubu, Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(ds->isNull(QStringLiteral("R_SLUB_RSL_ID")));
        EXPECT_FALSE(d.edtDataSlubu->isEnabled());

        // Clearing "W parafii" archives the family.
        d.chkWParafii->setFocus();
        // Space toggles the box that has the focus. The box and the column run in opposite
        // directions: ticked is 0 in R_F_ARCHIWUM, cleared is 1.
        QTest::keyClick(d.chkWParafii, Qt::Key_Space);
        EXPECT_EQ(ds->intValue(QStringLiteral("R_F_ARCHIWUM")), 1);

        typeInto(d.edtEmail, QStringLiteral("koledowi@example.pl"));
        QTest::mouseClick(d.btnEmail, Qt::LeftButton);
        QTest::mouseClick(d.btnZapisz, Qt::LeftButton);
        if (dialog.isVisible())
            QTest::mouseClick(d.btnAnuluj, Qt::LeftButton);
        return dialog.result();
    });
    list.actDodaj->trigger();
    EXPECT_EQ(modal.pending(), 0);
    const int id = value(QStringLiteral("SELECT COALESCE(MAX(r_id), 0) FROM rodziny")).toInt();
    ASSERT_GT(id, before);
    const auto row = connection().selectRows(
        QStringLiteral("SELECT r_slub_data, r_slub_rsl_id, r_a_ump_id, r_f_archiwum FROM rodziny WHERE r_id = :id"),
        {{QStringLiteral("id"), id}});
    ASSERT_EQ(row.size(), 1);
    // The date's edit was enabled for a moment, but that alone must not put a date into the row.
    EXPECT_TRUE(row[0][0].isNull()) << "no marriage date was entered";
    EXPECT_TRUE(row[0][1].isNull());
    EXPECT_TRUE(row[0][2].isNull());
    EXPECT_EQ(row[0][3].toInt(), 1);
    EXPECT_EQ(list.DataSet()->intValue(QStringLiteral("R_ID")), id) << "the list returns to the new family";
    // The grid shows the box's side of the flag: with r_f_archiwum at 1 the column "W parafii"
    // holds "-".
    EXPECT_EQ(gridText(list, QStringLiteral("W parafii")), QStringLiteral("-"));
    EXPECT_EQ(desktop.opened(), QList<QUrl>{QUrl(QStringLiteral("mailto:koledowi@example.pl"))});
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PeopleTest, RefusedDeletesAndDuplicateKeys)
{
    // A family a person belongs to, and a person a baptism names, cannot be deleted.
    const int family = addFamily(QStringLiteral("Usuwalscy"), 0);
    const int member = addPerson([&](TOsoba& d) {
        typeInto(d.edtNazwisko, QStringLiteral("Usuwalski"));
        // The family is set straight in the dataset, since the picker has a test of its own and
        // only the reference matters here.
        d.DataSet()->setValue(QStringLiteral("O_R_ID"), family);
    });
    ASSERT_NE(member, 0);
    // This baptism is what keeps the person from being deleted. The year 1901 marks the row so
    // that it can be removed again further down.
    connection().execute(QStringLiteral("INSERT INTO chrzty (ch_id, ch_rok, ch_lp, ch_o_id) "
                                        "VALUES (GEN_ID(g_chrzty, 1), 1901, 1, :o)"),
                         {{QStringLiteral("o"), member}});
    struct Case {
        const char* window;
        const char* key;
        int id;
        const char* title;
    };
    for (const Case& c : {Case{"persons", "O_ID", member, "Nie można usunąć Osoby ponieważ jest w użyciu"},
                          Case{"families", "R_ID", family, "Nie można usunąć Rodziny ponieważ jest w użyciu"}}) {
        // Cleared for each window, so the count below does not include messages of the one before.
        messages.clear();
        std::unique_ptr<TbcDictList> list;
        // Wrapping the name in QByteArray compares the characters; two plain char pointers would
        // be compared by address.
        if (QByteArray(c.window) == "persons")
            list = std::make_unique<TOsoby>();
        else
            list = std::make_unique<TRodziny>();
        list->show();
        (void)QTest::qWaitForWindowExposed(list.get());
        ASSERT_TRUE(list->DataSet()->locate(QString::fromLatin1(c.key), c.id)) << c.window;
        // The answer has to be prepared before the delete is triggered, because the question comes
        // up during the trigger.
        messages.answer(true);
        list->actAUUsun->trigger();
        // At least the question and the refusal. The refusal comes last, so the text is checked on
        // the last request.
        ASSERT_GE(messages.count(), 2) << c.window;
        EXPECT_EQ(messages.requests().back().text, QString::fromUtf8(c.title)) << c.window;
        EXPECT_EQ(list->DataSet()->intValue(QString::fromLatin1(c.key)), c.id) << c.window << ": the row stays";
    }
    connection().execute(QStringLiteral("DELETE FROM chrzty WHERE ch_rok = 1901"));

    // A key the generator hands out again: the duplicate message, the dialog stays open.
    messages.clear();
    // The generator adds 1 before it hands out a key. With a member of key 57 it is set to 56, so
    // the next person gets 57 again, which is taken.
    connection().execute(QStringLiteral("SET GENERATOR g_osoby TO %1").arg(member - 1));
    bool stayedOpen = false;
    const int duplicate = addPerson([](TOsoba& d) { typeInto(d.edtNazwisko, QStringLiteral("Podwójny")); }, &stayedOpen);
    // Moves the generator 10 past the highest key, so that the tests after this one get free keys
    // again.
    connection().execute(QStringLiteral("SET GENERATOR g_osoby TO %1")
                             .arg(value(QStringLiteral("SELECT MAX(o_id) FROM osoby")).toInt() + 10));
    // The refused insert leaves the highest key as it was, which addPerson reports as 0.
    EXPECT_EQ(duplicate, 0);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.requests()[0].text, QStringLiteral("Osoba o takim kluczu już istnieje."));
}

// "Eksport do pliku…" of the persons list, read back as a spreadsheet would: the titles of
// the visible columns, a line per row in the list's order, the Polish letters as typed.
TEST_F(PeopleTest, PersonsListExportsWhatItShows)
{
    // The surnames begin with Polish letters, so an export in the wrong encoding would garble them
    // and the search at the end would not find them.
    for (const char* surname : {"Żebrowska", "Ćwikła", "Łęcki", "Ślusarz"}) {
        const int id = NewId(QStringLiteral("g_osoby"));
        connection().execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_nazwisko, o_imie1) "
                                            "VALUES (:id, 1, :n, 'Józef')"),
                             {{QStringLiteral("id"), id}, {QStringLiteral("n"), QString::fromUtf8(surname)}});
    }
    TOsoby list;
    list.show();
    (void)QTest::qWaitForWindowExposed(&list);
    QAction* exportAction = list.Action(QStringLiteral("actEksport"));
    ASSERT_NE(exportAction, nullptr);
    EXPECT_EQ(exportAction->text(), QStringLiteral("Eksport do pliku…"));
    EXPECT_TRUE(list.mnuSlownik->actions().contains(exportAction));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("osoby.csv"));
    modal.then([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgEksport"));
        // The export asks for the file with a QFileDialog. The step fills it in directly and
        // accepts it, and anything else here would throw.
        auto& chooser = dynamic_cast<QFileDialog&>(dialog);
        chooser.setDirectory(dir.path());
        chooser.selectFile(QStringLiteral("osoby.csv"));
        return int(QDialog::Accepted);
    });
    exportAction->trigger();
    ASSERT_EQ(messages.count(), 1);
    // Only the beginning is compared. The number must be that of the rows in the list.
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Zapisano wierszy: %1").arg(list.DataSet()->rowCount())))
        << messages.last().text.toStdString();

    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The three bytes are the UTF-8 byte order mark, by which spreadsheets recognise the encoding.
    // They are skipped below so that they do not become part of the first title.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // The last line ends with a line break too, so the split leaves an empty piece behind it. With
    // four rows there are six pieces: the titles, four rows and the empty one, which is taken off
    // here.
    ASSERT_EQ(lines.takeLast(), QString());
    QStringList titles;
    const QAbstractItemModel* model = list.grdMain->model();
    // Hidden columns are left out, as the export must hold only what the user sees, in the order
    // of the model.
    for (int c = 0; c < model->columnCount(); ++c)
        if (!list.grdMain->isColumnHidden(c))
            titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(lines.value(0), titles.join(QLatin1Char(';')));
    ASSERT_EQ(lines.size(), list.DataSet()->rowCount() + 1);
    for (int row = 0; row < list.DataSet()->rowCount(); ++row)
        EXPECT_TRUE(lines[row + 1].startsWith(model->index(row, 0).data().toString())) << lines[row + 1].toStdString();
    for (const char* surname : {"Żebrowska", "Ćwikła", "Łęcki", "Ślusarz"})
        EXPECT_EQ(lines.filter(QString::fromUtf8(surname)).size(), 1) << surname;
}

// The persons list and the person picker show their first rows while the rest arrive, in
// the list's order by surname as the database gives it, and once all have arrived they stand
// in the order of the list's own sort: lower-case first letters, L and Ł, Z, Ź and Ż,
// hyphenated and many-word surnames, equal surnames, letters of other languages (which the
// database places apart).
TEST_F(PeopleTest, PersonsArriveInSlicesInTheListsOwnOrder)
{
    // Pairs that differ only in case, in a diacritic, or in a hyphen against a space are where two
    // sort orders disagree most easily. Repeated names test that equal surnames cause no trouble.
    const char* const surnames[] = {"zając", "Zając", "Żak", "Źrebiec", "Zawada", "Łukasik", "Lukas", "Lis", "lis",
                                    "Łoś", "Nowak-Jeziorański", "Nowak Jeziorański", "Nowakowski", "Nowak", "Nowak",
                                    "de la Cruz", "De La Cruz", "Delacroix", "O'Brien", "Ćwik", "Cwik", "Mäkinen",
                                    "Mąka", "Göbel", "Gółka", "Kowalski", "Kowalski", "Kowalski"};
    QList<int> added;
    for (const char* surname : surnames) {
        added << NewId(QStringLiteral("g_osoby"));
        // The first names are numbered from 1, since the key is already in the list when its size
        // is taken. That keeps people with the same surname apart.
        connection().execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_nazwisko, o_imie1) "
                                            "VALUES (:id, 1, :n, :i)"),
                             {{QStringLiteral("id"), added.back()},
                              {QStringLiteral("n"), QString::fromUtf8(surname)},
                              {QStringLiteral("i"), QStringLiteral("Imię %1").arg(added.size())}});
    }
    // With 28 people added and a limit of 4 rows, the reading has to take several slices. The
    // limit is set for the whole class and not for one dataset, so it is put back at the end.
    Dataset::SetSliceRowLimit(4);
    for (const bool picker : {false, true}) {
        SCOPED_TRACE(picker ? "person picker" : "persons list");
        std::unique_ptr<QWidget> window;
        // A plain pointer into the window. The unique_ptr named window owns it in both branches,
        // and moving that pointer does not move the window, so list stays valid.
        TbcListWindow* list = nullptr;
        if (picker) {
            std::unique_ptr<TbcPicker> p(CreateOsobyLW());
            list = p->List();
            window = std::move(p);
        } else {
            auto w = std::make_unique<TOsoby>();
            list = w.get();
            window = std::move(w);
        }
        Dataset* d = list->DataSet();
        int finished = 0;
        // Connected before the window is shown, as the reading could otherwise end before anyone
        // counts it.
        QObject::connect(d, &Dataset::readFinished, [&] { ++finished; });
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        // Each turn lets waiting events run, which is how further slices get in. The limit of 100
        // turns makes a reading that does not end fail at the next line and not hang the test.
        for (int turn = 0; turn < 100 && d->isReading(); ++turn)
            QApplication::processEvents();
        ASSERT_FALSE(d->isReading());
        EXPECT_EQ(finished, 1);  // the rows arrived in slices
        QStringList shown;
        for (int row = 0; row < d->rowCount(); ++row)
            shown << d->displayText(row, d->fieldIndex(QStringLiteral("O_NAZWISKO")));
        QStringList sorted = shown;
        const QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
        // A stable sort leaves surnames the collator holds equal in the order in which they were
        // shown, so their order among themselves cannot make the comparison fail.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const QString& a, const QString& b) { return polish.compare(a, b) < 0; });
        // Both lists are compared as one text, so a failure prints the two orders in full.
        EXPECT_EQ(shown.join(u'|').toStdString(), sorted.join(u'|').toStdString());
    }
    Dataset::SetSliceRowLimit(0);
    // The people added here are deleted by key, so the list is not longer for the tests that
    // follow.
    for (const int id : added)
        connection().execute(QStringLiteral("DELETE FROM osoby WHERE o_id = :id"), {{QStringLiteral("id"), id}});
}

}  // namespace
}  // namespace olvex::test
