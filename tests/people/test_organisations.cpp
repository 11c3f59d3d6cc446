// Organisations: a new organisation's defaults, refused saves, the active flag in the list
// and in the picker, and the address buttons, on a real database with real windows.
#include <QAction>
#include <QPushButton>
#include <QToolButton>

#include "../dict/dictfixture.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/testing/recordingdesktop.h"
#include "people/organisations.h"
#include "people/peoplewindows.h"

namespace olvex::test {
namespace {

// Fixture for tests that drive the real list, dialog and picker. It adds two ways to create an
// organisation: addOrganisation writes the row by SQL, for tests that only need data, while
// addThroughDialog goes through the windows, for tests of defaults, validation and buttons.
class OrganisationsTest : public DictTest {
protected:
    // This hides the static function of the same name in DictTest, and googletest calls only this
    // one, so the base set-up has to be called by hand.
    static void SetUpTestSuite()
    {
        DictTest::SetUpTestSuite();
        RegisterPeopleForms();
    }

    // Inserts a row without the dialog's checks and returns its id. The short name is the first 24
    // characters of the name: "Caritas Diecezji" (16) is kept whole, which the picker test relies
    // on, while "Dawny Zakład Energetyczny" (25) loses its last letter.
    static int addOrganisation(const QString& name, int active)
    {
        const int id = NewId(QStringLiteral("g_organizacje"));
        connection().execute(QStringLiteral("INSERT INTO organizacje (org_id, org_skrot, org_nazwa, org_f_aktualny) "
                                            "VALUES (:id, :s, :n, :a)"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("s"), name.left(24)},
                              {QStringLiteral("n"), name},
                              {QStringLiteral("a"), active}});
        return id;
    }

    static void typeInto(QWidget* edit, const QString& text)
    {
        edit->setFocus();
        typeText(edit, text);
    }

    // Adds an organisation through the list and its dialog: the step fills the dialog, then
    // "&Zapisz" is clicked (a dialog that stays open is cancelled). With OLVEX_SCREENSHOT_DIR
    // set, the list and the filled dialog are saved there as pictures. Returns whether the
    // dialog stayed open after "&Zapisz".
    bool addThroughDialog(const std::function<void(TOrganizacja&)>& fill)
    {
        TOrganizacje list;
        list.show();
        (void)QTest::qWaitForWindowExposed(&list);
        bool stayedOpen = false;
        // The step must be queued before the action is triggered, because the trigger does not
        // return until the modal dialog has closed. Capturing locals by reference works for the
        // same reason: the step runs while this function is still on the stack.
        modal.then([&](QDialog& dialog) {
            // A cast to a reference throws std::bad_cast if some other dialog appears, so the step
            // never fills in the wrong window.
            auto& org = dynamic_cast<TOrganizacja&>(dialog);
            ModalScript::show(dialog);
            fill(org);
            if (const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR"); !folder.isEmpty()) {
                list.grab().save(folder + QStringLiteral("/organizacje.png"));
                org.grab().save(folder + QStringLiteral("/organizacja.png"));
            }
            QTest::mouseClick(org.btnZapisz, Qt::LeftButton);
            // An accepted dialog is already hidden when the click returns, so being visible here
            // means the save was refused.
            stayedOpen = dialog.isVisible();
            if (stayedOpen)
                QTest::mouseClick(org.btnAnuluj, Qt::LeftButton);
            return dialog.result();
        });
        list.actDodaj->trigger();
        // Without this check, a trigger that opened no dialog would leave stayedOpen false and
        // look like a successful save.
        EXPECT_EQ(modal.pending(), 0);
        return stayedOpen;
    }
};

TEST_F(OrganisationsTest, NewOrganisationIsActiveInTheDefaultCountryWithoutVoivodeship)
{
    // The expected default is the active country with the lowest pnstw_lp, read from the database
    // so that the test does not depend on a fixed id.
    const QVariant defaultCountry = value(QStringLiteral(
        "SELECT FIRST 1 pnstw_id FROM panstwa WHERE pnstw_f_aktualny = 1 ORDER BY pnstw_lp"));
    ASSERT_FALSE(defaultCountry.isNull()) << "the starter dictionary has countries";
    const int before = count(QStringLiteral("organizacje"));
    EXPECT_FALSE(addThroughDialog([&](TOrganizacja& d) {
        // Checked before anything is typed, so it is the dialog's own preselection that is
        // compared.
        EXPECT_EQ(d.cbxPanstwo->currentText(),
                  value(QStringLiteral("SELECT pnstw_nazwa FROM panstwa WHERE pnstw_id = :id"),
                        {{QStringLiteral("id"), defaultCountry}})
                      .toString());
        typeInto(d.edtNazwa, QStringLiteral("Spółdzielnia Mleczarska „Łąka”"));
        typeInto(d.edtSkrot, QStringLiteral("SM Łąka"));
    }));
    ASSERT_EQ(count(QStringLiteral("organizacje")), before + 1);
    // The new row is taken to be the one with the highest org_id. The count check above comes
    // first, since without a new row this would read an older organisation.
    const QList<QVariantList> rows = connection().selectRows(QStringLiteral(
        "SELECT org_nazwa, org_skrot, org_f_aktualny, org_pnstw_id, org_woj_id FROM organizacje "
        "WHERE org_id = (SELECT MAX(org_id) FROM organizacje)"));
    ASSERT_EQ(rows.size(), 1);
    const QVariantList& row = rows[0];
    EXPECT_EQ(row[0].toString(), QStringLiteral("Spółdzielnia Mleczarska „Łąka”"));
    EXPECT_EQ(row[1].toString(), QStringLiteral("SM Łąka"));
    EXPECT_EQ(row[2].toInt(), 1);
    EXPECT_EQ(row[3].toInt(), defaultCountry.toInt());
    // An unset voivodeship must be stored as NULL, not as 0.
    EXPECT_TRUE(row[4].isNull());
}

TEST_F(OrganisationsTest, MissingNameOrShortNameKeepsTheDialogOpenWithWhatWasTyped)
{
    struct Case {
        const char* name;
        const char* nazwa;
        const char* skrot;
    };
    // Each case leaves exactly one of the two names empty, so a refusal can be traced to that
    // field.
    const Case cases[] = {{"no name", "", "Skrót"}, {"no short name", "Pełna nazwa", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so messages from the first would otherwise be counted in
        // the second.
        messages.clear();
        const int before = count(QStringLiteral("organizacje"));
        // Filled from a click handler, because the dialog has been cancelled by the time
        // addThroughDialog returns. It stays empty if the handler never runs, which fails the
        // comparison below.
        QString kept;
        EXPECT_TRUE(addThroughDialog([&](TOrganizacja& d) {
            typeInto(d.edtNazwa, QString::fromUtf8(c.nazwa));
            typeInto(d.edtSkrot, QString::fromUtf8(c.skrot));
            typeInto(d.edtNip, QStringLiteral("1234567890"));
            // What the user typed is still there after the refusal.
            QObject::connect(d.btnZapisz, &QPushButton::clicked, &d, [&] { kept = d.edtNip->text(); });
        }));
        EXPECT_EQ(kept, QStringLiteral("1234567890"));
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(count(QStringLiteral("organizacje")), before);
    }
}

TEST_F(OrganisationsTest, ListShowsInactiveWithMinusThePickerNeverOffersThem)
{
    const int active = addOrganisation(QStringLiteral("Caritas Diecezji"), 1);
    const int inactive = addOrganisation(QStringLiteral("Dawny Zakład Energetyczny"), 0);

    TOrganizacje list;
    list.show();
    (void)QTest::qWaitForWindowExposed(&list);
    Dataset* ds = list.DataSet();
    // locate moves the dataset to the row and text then reads the current row, so each flag check
    // needs its own locate first.
    ASSERT_TRUE(ds->locate(QStringLiteral("ORG_ID"), inactive));
    EXPECT_EQ(ds->text(QStringLiteral("CLC_F_AKTUALNY")), QStringLiteral("-"));
    ASSERT_TRUE(ds->locate(QStringLiteral("ORG_ID"), active));
    EXPECT_EQ(ds->text(QStringLiteral("CLC_F_AKTUALNY")), QStringLiteral("+"));

    modal.then([&](QDialog& dialog) {
        auto& picker = dynamic_cast<TbcPicker&>(dialog);
        ModalScript::show(dialog);
        // find gives a negative result for a row that is absent, so the active organisation must
        // be at 0 or above and the inactive one below 0.
        EXPECT_GE(picker.DataSet()->find(QStringLiteral("ORG_ID"), active), 0);
        EXPECT_LT(picker.DataSet()->find(QStringLiteral("ORG_ID"), inactive), 0);
        EXPECT_FALSE(picker.List()->actUstawAktywny->isEnabled());
        const int aktualna = columnOf(*picker.List(), QStringLiteral("CLC_F_AKTUALNY"));
        EXPECT_TRUE(picker.List()->grdMain->isColumnHidden(aktualna));
        // The choice is made from the current row, so the active organisation is located before
        // the button is clicked.
        EXPECT_TRUE(picker.DataSet()->locate(QStringLiteral("ORG_ID"), active));
        QTest::mouseClick(picker.btnWybierz, Qt::LeftButton);
        return dialog.result();
    });
    const QVariant chosen = RunModalForm(QStringLiteral("TOrganizacjeLW"), nullptr, 0);
    EXPECT_EQ(modal.pending(), 0);
    ASSERT_FALSE(chosen.isNull());
    // The picker returns a map of the chosen row's fields, keyed by upper-case column names.
    EXPECT_EQ(chosen.toMap().value(QStringLiteral("ORG_ID")).toInt(), active);
    EXPECT_EQ(chosen.toMap().value(QStringLiteral("ORG_SKROT")).toString(), QStringLiteral("Caritas Diecezji"));

    // "Ustaw aktywny" in the list saves the flag at once.
    ASSERT_TRUE(ds->locate(QStringLiteral("ORG_ID"), active));
    // The action works on the current row and flips its flag, here from 1 to 0. The result is read
    // back by SQL, so a change held only in the list's dataset would not pass.
    list.actUstawAktywny->trigger();
    EXPECT_EQ(value(QStringLiteral("SELECT org_f_aktualny FROM organizacje WHERE org_id = :id"),
                    {{QStringLiteral("id"), active}})
                  .toInt(),
              0);
}

TEST_F(OrganisationsTest, AddressButtonsOpenWhatWasTyped)
{
    // Created before the dialog opens, so that it is in place to record the addresses when the
    // buttons are clicked.
    RecordingDesktop desktop;
    addThroughDialog([&](TOrganizacja& d) {
        typeInto(d.edtWww, QStringLiteral("www.caritas.pl"));
        typeInto(d.edtEmail, QStringLiteral("biuro@caritas.pl"));
        typeInto(d.edtOdkEmail, QStringLiteral("jan@caritas.pl"));
        QTest::mouseClick(d.btnWww, Qt::LeftButton);
        QTest::mouseClick(d.btnEmail, Qt::LeftButton);
        QTest::mouseClick(d.btnOdkEmail, Qt::LeftButton);
        d.edtNazwa->clear();  // nothing is saved: the dialog stays and is cancelled
    });
    // The size is asserted before indexing, and the order matches the order of the clicks.
    ASSERT_EQ(desktop.opened().size(), 3);
    EXPECT_EQ(desktop.opened()[0], QUrl(QStringLiteral("http://www.caritas.pl")));
    EXPECT_EQ(desktop.opened()[1], QUrl(QStringLiteral("mailto:biuro@caritas.pl")));
    EXPECT_EQ(desktop.opened()[2], QUrl(QStringLiteral("mailto:jan@caritas.pl")));
}

}  // namespace
}  // namespace olvex::test
