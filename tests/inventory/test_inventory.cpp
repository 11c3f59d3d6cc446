// The inventory book on a fresh database: the numbering, the equipment marking, the values
// that follow each other, the set count, the entry windows driven offscreen (the types
// picker answered by the test) and the three card prints read back from PDF.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <functional>
#include <memory>

#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "forms/childforms.h"
#include "forms/dbcomboedit.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/dbnumedit.h"
#include "forms/dbspinedit.h"
#include "forms/recordlink.h"
#include "inventory/dminwentarz.h"
#include "inventory/inventoryforms.h"
#include "inventory/inventoryprints.h"
#include "inventory/kinwentarz.h"
#include "inventory/ofiary.h"
#include "printing/printdlg.h"
#include "registers/printfit.h"
#include "registers/registerfixture.h"
#include "report/pdftext.h"

namespace olvex::test {

namespace {

// The no-break space. Expected texts below are typed with ordinary spaces, so a text that may hold
// this one goes through plain() first, or "5 000,00" would not compare equal.
const QString kNbsp = QString(QChar(0x00A0));

// Takes its argument by value because QString::replace changes the string in place; the caller's
// text stays as it was.
QString plain(QString text)
{
    return text.replace(kNbsp, QStringLiteral(" "));
}

// Chooses the entry of a drop-down as a user does (the choice is written at once).
void choose(DbLookupCombo* combo, const QString& text)
{
    // An absent entry gives -1. The ASSERT then leaves this helper only and the calling test runs
    // on, so a wrong text shows up here first and again later as a value not saved.
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    // Selecting an index from code does not emit activated(), which Qt keeps for the user's own
    // choice. It is emitted by hand, after the index is set, so that what listens to it finds the
    // new entry current.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// With OLVEX_SCREENSHOT_DIR set, the window is saved there as NAME.png, to be looked at.
void keepShot(QWidget& window, const char* name)
{
    // Read at each call; unset or empty means no picture, and the tests behave the same either
    // way.
    const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

}  // namespace

// The fixture for the three inventory registers and the book of offerings. The dictionary rows are
// added once per suite and their keys kept in static members, while the register tables are
// emptied before each test. A test then fills the registers through the add... helpers, works on
// TdmfInwentarz datasets or on windows, and compares the screen, the stored row or the PDF text.
// The pickers are replaced by functions that hand back the record held in chosenType(),
// chosenFamily() or chosenOrganisation(), so a test sets that record before the click.
class InventoryTest : public RegisterTest {
protected:
    // The base comes first because the rows below need its database. Among the rows the order
    // matters too: a type refers to the group's key, so the group is added before the types.
    static void SetUpTestSuite()
    {
        RegisterTest::SetUpTestSuite();
        RegisterInventoryForms();
        // Stands in for the picker window. The record is looked up at the moment of the call, not
        // at registration, so each test can set its own; an empty map gives an invalid QVariant,
        // that is, no record.
        RegisterModalForm(QStringLiteral("TTpWpsLW"), [](QWidget*, const QVariant&) -> QVariant {
            return chosenType().isEmpty() ? QVariant() : QVariant(chosenType());
        });
        RegisterModalForm(QStringLiteral("TRodzinyLW"), [](QWidget*, const QVariant&) -> QVariant {
            return chosenFamily().isEmpty() ? QVariant() : QVariant(chosenFamily());
        });
        RegisterModalForm(QStringLiteral("TOrganizacjeLW"), [](QWidget*, const QVariant&) -> QVariant {
            return chosenOrganisation().isEmpty() ? QVariant() : QVariant(chosenOrganisation());
        });
        // The dictionaries the registers refer to.
        group = addRow(QStringLiteral("grupy_typow_wyp"), QStringLiteral("gtw"),
                       {{QStringLiteral("gtw_nazwa"), QStringLiteral("Meble")}, {QStringLiteral("gtw_f_aktualny"), 1}});
        // addType() writes the key held in group, so these two calls have to follow the group's
        // row. The two codes differ, which lets the marking test tell a change of type from a
        // marking left alone.
        chair = addType(QStringLiteral("Krzesło"), QStringLiteral("KRZ"));
        bench = addType(QStringLiteral("Ława kościelna"), QStringLiteral("ŁAW"));
        state = addRow(QStringLiteral("stany_obiektu"), QStringLiteral("stn"),
                       {{QStringLiteral("stn_okreslenie"), QStringLiteral("Dobry")}, {QStringLiteral("stn_lp"), 1},
                        {QStringLiteral("stn_f_aktualny"), 1}});
        kind = addRow(QStringLiteral("rodzaje_gruntow"), QStringLiteral("rgr"),
                      {{QStringLiteral("rgr_nazwa"), QStringLiteral("Grunt orny")}, {QStringLiteral("rgr_lp"), 1},
                       {QStringLiteral("rgr_f_aktualny"), 1}});
        // The abbreviation is stored with a trailing space on purpose of the checks: the entry
        // window test picks "ha" without it, and the SQL there trims it before comparing.
        hectare = addRow(QStringLiteral("jednostki_pow"), QStringLiteral("jmp"),
                         {{QStringLiteral("jmp_nazwa"), QStringLiteral("hektar")}, {QStringLiteral("jmp_skrot"), QStringLiteral("ha ")},
                          {QStringLiteral("jmp_lp"), 1}, {QStringLiteral("jmp_f_aktualny"), 1}});
        tenure = addRow(QStringLiteral("formy_wladania_nieru"), QStringLiteral("fwn"),
                        {{QStringLiteral("fwn_nazwa"), QStringLiteral("Własność")}, {QStringLiteral("fwn_lp"), 1},
                         {QStringLiteral("fwn_f_aktualny"), 1}});
        function = addRow(QStringLiteral("funkcja_obiektu_bud"), QStringLiteral("fob"),
                          {{QStringLiteral("fob_nazwa"), QStringLiteral("Sakralna")}, {QStringLiteral("fob_lp"), 1},
                           {QStringLiteral("fob_f_aktualny"), 1}});
        // The rows the tests add take keys from 1 on; the program's new entries from the generators.
        for (const char* generator : {"g_wyposazenie", "g_grunty", "g_obiekty_budowlane", "g_ofiary"})
            connection().execute(QStringLiteral("SET GENERATOR %1 TO 100000").arg(QLatin1String(generator)));
        // addOffering() puts this key in each row it adds, and the donor test relies on it again
        // when it tries to delete a purpose in use.
        purpose = addRow(QStringLiteral("cele_ofiar"), QStringLiteral("cof"),
                         {{QStringLiteral("cof_okreslenie"), QStringLiteral("Na remont kościoła")},
                          {QStringLiteral("cof_lp"), 1}, {QStringLiteral("cof_f_aktualny"), 1}});
        // Families get this locality as their address, and its name is the one the locality
        // drop-downs of the land and building windows must offer.
        locality = addRow(QStringLiteral("miejscowosci_parafii"), QStringLiteral("mprf"),
                          {{QStringLiteral("mprf_nazwa"), QStringLiteral("Zwierzyniec")}, {QStringLiteral("mprf_lp"), 1},
                           {QStringLiteral("mprf_f_aktualny"), 1}});
    }
    static void TearDownTestSuite()
    {
        UnregisterForm(QStringLiteral("TTpWpsLW"));
        UnregisterForm(QStringLiteral("TRodzinyLW"));
        UnregisterForm(QStringLiteral("TOrganizacjeLW"));
        RegisterTest::TearDownTestSuite();
    }
    // Empties the registers but not the dictionaries, so the static keys stay valid from test to
    // test. Numbering depends on it: an entry is expected to get number 1 in a year without
    // entries, and some checks select from a table without a WHERE, counting on a single row.
    void SetUp() override
    {
        RegisterTest::SetUp();
        emptyTables({"wyposazenie", "obiekty_budowlane", "grunty", "ofiary"});
        chosenType().clear();
        chosenFamily().clear();
        chosenOrganisation().clear();
    }

    // A function-local static handed out by reference: a test assigns to it, and the picker
    // functions, which capture nothing, read the same map.
    static QVariantMap& chosenType()
    {
        static QVariantMap chosen;
        return chosen;
    }
    static QVariantMap& chosenFamily()
    {
        static QVariantMap chosen;
        return chosen;
    }
    static QVariantMap& chosenOrganisation()
    {
        static QVariantMap chosen;
        return chosen;
    }
    static int addFamily(const QString& surname)
    {
        return addRow(QStringLiteral("rodziny"), QStringLiteral("r"),
                      {{QStringLiteral("r_nazwisko"), surname}, {QStringLiteral("r_f_archiwum"), 0},
                       {QStringLiteral("r_a_mprf_id"), locality}, {QStringLiteral("r_a_nr_domu"), QStringLiteral("12")}});
    }
    // The short name is the first 24 characters of the full one; a shorter name such as "Akcja
    // Katolicka" is stored whole in both columns.
    static int addOrganisation(const QString& name, const QString& town)
    {
        return addRow(QStringLiteral("organizacje"), QStringLiteral("org"),
                      {{QStringLiteral("org_skrot"), name.left(24)}, {QStringLiteral("org_nazwa"), name},
                       {QStringLiteral("org_a_miejscowosc"), town}, {QStringLiteral("org_f_aktualny"), 1}});
    }
    // Without a donor the three donor keys are left out of the insert, which is the case of an
    // offering from nobody. Otherwise the map carries the key column, such as ofr_o_id, with its
    // value.
    static int addOffering(const QDate& day, double amount, const QVariantMap& donor = {})
    {
        QVariantMap columns{{QStringLiteral("ofr_dt"), day}, {QStringLiteral("ofr_cof_id"), purpose},
                            {QStringLiteral("ofr_wartosc"), amount}};
        columns.insert(donor);
        return addRow(QStringLiteral("ofiary"), QStringLiteral("ofr"), columns);
    }
    static int addType(const QString& name, const QString& code)
    {
        return addRow(QStringLiteral("typy_wyposazenia"), QStringLiteral("tpw"),
                      {{QStringLiteral("tpw_nazwa"), name}, {QStringLiteral("tpw_kod"), code},
                       {QStringLiteral("tpw_gtw_id"), group}, {QStringLiteral("tpw_f_aktualny"), 1}});
    }
    // The type as the picker hands it over.
    static QVariantMap typeRecord(int id)
    {
        // Reads the stored type back instead of repeating its texts, so the record always agrees
        // with the dictionary. The map's keys are the column names in capitals, and the position
        // of each column in the SELECT decides which key it gets.
        const QVariantList r = row(QStringLiteral("SELECT tpw_id, tpw_nazwa, tpw_kod, gtw_nazwa FROM typy_wyposazenia "
                                                  "JOIN grupy_typow_wyp ON tpw_gtw_id = gtw_id WHERE tpw_id = :id"),
                                   {{QStringLiteral("id"), id}});
        return {{QStringLiteral("TPW_ID"), r.value(0)},
                {QStringLiteral("TPW_NAZWA"), r.value(1)},
                {QStringLiteral("TPW_KOD"), r.value(2)},
                {QStringLiteral("GTW_NAZWA"), r.value(3)}};
    }
    // An item of equipment as stored; more columns as "column" → value.
    static int addItem(int year, int number, const QString& marking, const QVariantMap& more = {})
    {
        // The marking is stored as given, not built, and the type is the chair whatever the
        // marking says. This lets a test set up a marking that clashes with one the program will
        // build.
        QVariantMap columns{{QStringLiteral("wps_rok"), year},
                            {QStringLiteral("wps_lp"), number},
                            {QStringLiteral("wps_dt_wpisu"), QDate(year, 1, 10)},
                            {QStringLiteral("wps_tpw_id"), chair},
                            {QStringLiteral("wps_oznaczenie"), marking},
                            {QStringLiteral("wps_liczebnosc_zest"), 1},
                            {QStringLiteral("wps_f_zabytek"), 0},
                            {QStringLiteral("wps_f_zlikwidowany"), 0}};
        // Inserting a map into a map replaces the values of equal keys, so what the caller gives
        // wins over the defaults: a wps_liczebnosc_zest of 4 takes the place of the 1 above.
        // addPlot(), addBuilding() and addOffering() work the same way.
        columns.insert(more);
        return addRow(QStringLiteral("wyposazenie"), QStringLiteral("wps"), columns);
    }
    static int addPlot(int year, int number, const QVariantMap& more = {})
    {
        // A plot of one hectare with no amounts set; the amount columns are absent from the insert
        // unless the caller names them.
        QVariantMap columns{{QStringLiteral("gru_rok"), year},         {QStringLiteral("gru_lp"), number},
                            {QStringLiteral("gru_dt_wpisu"), QDate(year, 3, 1)}, {QStringLiteral("gru_rgr_id"), kind},
                            {QStringLiteral("gru_powierzchnia"), 1},   {QStringLiteral("gru_jmp_id"), hectare},
                            {QStringLiteral("gru_fwn_id"), tenure}};
        columns.insert(more);
        return addRow(QStringLiteral("grunty"), QStringLiteral("gru"), columns);
    }
    static int addBuilding(int year, int number, const QVariantMap& more = {})
    {
        QVariantMap columns{{QStringLiteral("bud_rok"), year},           {QStringLiteral("bud_lp"), number},
                            {QStringLiteral("bud_dt_wpisu"), QDate(year, 3, 1)},
                            {QStringLiteral("bud_nazwa"), QStringLiteral("Kościół parafialny")},
                            {QStringLiteral("bud_fob_id"), function},   {QStringLiteral("bud_fwn_id"), tenure},
                            {QStringLiteral("bud_f_zabytek"), 0}};
        columns.insert(more);
        return addRow(QStringLiteral("obiekty_budowlane"), QStringLiteral("bud"), columns);
    }

    // Finds the register by its window name and opens its list. The caller owns the window, which
    // closes when the pointer goes. An unknown name is reported as a failure and gives an empty
    // pointer, which callers use without a check, so the name must be one that InventoryBooks()
    // holds.
    static std::unique_ptr<TKInwentarz> openBook(const char* window)
    {
        for (const TInventoryBook& book : InventoryBooks())
            if (qstrcmp(book.window, window) == 0) {
                auto list = std::make_unique<TKInwentarz>(book);
                list->show();
                (void)QTest::qWaitForWindowExposed(list.get());
                return list;
            }
        ADD_FAILURE() << window;
        return {};
    }

    static inline int purpose = 0, locality = 0;
    // Keys of the dictionary rows, 0 until SetUpTestSuite has run. They are static because they
    // are filled once for the suite, while a new fixture object is made for each test.
    static inline int group = 0, chair = 0, bench = 0, state = 0, kind = 0, hectare = 0, tenure = 0, function = 0;
};

// The marking is the type code, the register year's last two digits and the number, with
// "/..." for a set; it is built again when the code, the number, the count or the year
// changes, and a type cleared leaves it.
TEST_F(InventoryTest, TheMarkingFollowsTheTypeTheYearTheNumberAndTheCount)
{
    // Fourteen items make the next number of 2009 a 15, and the one of 2008 makes its next a 2.
    // Going past 9 matters: compared as text, "9" would be the highest number and the next one
    // would come out as 10.
    for (int n = 1; n <= 14; ++n)
        addItem(2009, n, QStringLiteral("X.09.%1").arg(n));
    addItem(2008, 1, QStringLiteral("X.08.1"));
    TdmfInwentarz module;
    Dataset& q = *module.qryWps;
    q.open();
    q.append();
    q.setValue(QStringLiteral("WPS_DT_WPISU"), QDate(2009, 5, 4));
    q.setValue(QStringLiteral("WPS_ROK"), 2009);
    // Gives back an action to be run later, not the change itself. The key is copied into it,
    // while the dataset is held by reference and outlives the steps.
    const auto type = [&q](int id) {
        return [&q, id] {
            q.setValue(QStringLiteral("WPS_TPW_ID"), id);
        };
    };
    const auto set = [&q](const char* field, QVariant v) {
        return [&q, field, v] { q.setValue(QString::fromLatin1(field), v); };
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* marking;
    };
    // The steps build on each other and cannot be reordered: each starts from the entry the one
    // before left. For example the year 2008 holds one item, so the bench becomes ŁAW.08.2; then
    // 2109 holds none, so the number falls to 1 and the last two digits give 09, hence ŁAW.09.1.
    const Step steps[] = {
        {"a new entry has no code yet", [] {}, ".09.15"},
        {"choosing a type gives its code", type(chair), "KRZ.09.15"},
        {"a set of four", set("WPS_LICZEBNOSC_ZEST", 4), "KRZ.09.15/..."},
        {"back to one piece", set("WPS_LICZEBNOSC_ZEST", 1), "KRZ.09.15"},
        {"clearing the type keeps the marking", set("WPS_TPW_ID", QVariant()), "KRZ.09.15"},
        {"another type after clearing", type(bench), "ŁAW.09.15"},
        {"the date alone does not rebuild it", set("WPS_DT_WPISU", QDate(2011, 1, 1)), "ŁAW.09.15"},
        {"another year: its next number and its digits", set("WPS_ROK", 2008), "ŁAW.08.2"},
        {"an empty year in another century", set("WPS_ROK", 2109), "ŁAW.09.1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        // The expected markings are UTF-8, since "Ł" takes two bytes; read as Latin-1 it would
        // become two other characters.
        EXPECT_EQ(q.text(QStringLiteral("WPS_OZNACZENIE")), QString::fromUtf8(s.marking));
    }
    EXPECT_EQ(q.intValue(QStringLiteral("WPS_LP")), 1);
    // 2109/1 would be marked as an item of 2009 already has been: two items never share a marking.
    addItem(2010, 7, QStringLiteral("ŁAW.09.1"));
    // The entry is 2109/1 and the stored item 2010/7, so year and number do not clash; the refusal
    // comes from the equal marking ŁAW.09.1 alone.
    EXPECT_FALSE(q.post());
    EXPECT_TRUE(q.isEditing()) << "the refused entry stays in edit";
    EXPECT_FALSE(presenter.empty()) << "the duplicate is named";
    // Drops the message of the refused attempt, so that the check after the second post sees only
    // what that one reports.
    presenter.clear();
    // Going back to 2009 gives number 15 and the marking ŁAW.09.15 again, which no stored item
    // has, so the same entry can now be posted.
    q.setValue(QStringLiteral("WPS_ROK"), 2009);
    EXPECT_TRUE(q.post());
    // The text after << is evaluated only when the check fails, so last() is not called on an
    // empty presenter.
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT wps_oznaczenie FROM wyposazenie WHERE wps_rok = 2009 AND wps_lp = 15")).toString(),
              QStringLiteral("ŁAW.09.15"));
}

// The current value follows the initial one while it is empty, in the three registers.
TEST_F(InventoryTest, TheCurrentValueCopiesTheInitialWhileEmpty)
{
    TdmfInwentarz module;
    struct Case {
        const char* name;
        Dataset* query;
        const char* initial;
        const char* current;
    };
    // The three registers name these fields differently, so each case carries its own pair.
    // BUD_WATOSC_POCZ is spelled this way in the SQL of this file too and has to stay so.
    const Case cases[] = {
        {"equipment", module.qryWps, "WPS_WARTOSC_POCZ", "WPS_WARTOSC_AKT"},
        {"buildings", module.qryObBud, "BUD_WATOSC_POCZ", "BUD_WARTOSC_AKT"},
        {"land", module.qryGrunty, "GRU_WARTOSC_POCZ", "GRU_WARTOSC_AKT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset& q = *c.query;
        const QString initial = QString::fromLatin1(c.initial), current = QString::fromLatin1(c.current);
        q.open();
        q.append();
        // The first amount, 5000, goes into the empty current value. The second, 6000, must not:
        // the current value is no longer empty and may have been set by the user.
        q.setValue(initial, 5000.0);
        EXPECT_DOUBLE_EQ(q.value(current).toDouble(), 5000.0);
        q.setValue(initial, 6000.0);
        EXPECT_DOUBLE_EQ(q.value(current).toDouble(), 5000.0) << "a current value present stays";
        // The current value is emptied before the initial one. In the other order it would still
        // hold 5000 when the initial value is cleared, and the check would say nothing about
        // copying an empty amount.
        q.setValue(current, QVariant());
        q.setValue(initial, QVariant());
        EXPECT_TRUE(q.isNull(current)) << "an emptied initial value copies nothing";
        // Leaves the entry unsaved, so nothing is written to the register by this test.
        q.cancel();
    }
}

// The entry window as a user fills it: the type from the picker, the initial value typed
// key by key (the current one takes the whole amount), a set count of 0 refused with the
// window kept open and nothing written, then saved with a proper count.
TEST_F(InventoryTest, TheEquipmentEntryWindowSavesWhatTheUserGave)
{
    chosenType() = typeRecord(chair);
    auto list = openBook("TKWyposazenie");
    ModalScript script;
    // Filled inside the dialog's handler and compared after the window has closed. Here type and
    // group are texts read from the window; group hides the fixture's key of the same name.
    QString current, marking, type, group, refusal;
    // Starts at -1 so that a handler that never ran is not mistaken for the expected 0 rows.
    int rowsAfterRefusal = -1;
    // Queued before the add action is triggered, because the handler has to be waiting when the
    // window opens. It refers to the locals above, which live longer than the script's run.
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        // A cast to a reference throws std::bad_cast when another window has opened, instead of
        // going on with a null pointer.
        auto& entry = dynamic_cast<TKWyposazeniePoz&>(dialog);
        entry.Field<TRecordLink>("btnTyp")->btnPick->click();
        type = entry.Field<DbLineEdit>("edtTyp")->text();
        keepShot(entry, "TKWyposazeniePoz");
        group = entry.Field<DbLineEdit>("edtGrupa")->text();
        auto* initial = entry.Field<DbNumEdit>("edtWartoscPocz");
        initial->setFocus();
        // Typed digit by digit, because the current value copies the initial one only while empty.
        // Were the copy made at the first key, it would hold 5 and then never change; the expected
        // 5 000,00 proves that the whole amount was taken.
        QTest::keyClicks(initial, QStringLiteral("5000"));
        auto* count = entry.Field<DbLineEdit>("edtLiczebnosc");
        // Moving the focus away ends the entry of the amount, so the current value is read only
        // after this.
        count->setFocus();
        current = entry.Field<DbNumEdit>("edtWartoscAkt")->text();
        // Selects the count already in the field so that the typed 0 replaces it and is not added
        // to its digits.
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("0"));
        entry.btnZapisz->click();
        refusal = presenter.empty() ? QString() : presenter.last().text;
        // Asks the table itself, not the window's dataset, whether the refused save wrote
        // anything.
        rowsAfterRefusal = value(QStringLiteral("SELECT COUNT(*) FROM wyposazenie")).toInt();
        EXPECT_TRUE(entry.isVisible()) << "the window stays open";
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("3"));
        // The count has to lose the focus before the marking is read: with 3 pieces it ends in
        // "/...", and until the typed count is taken over the marking would still be the old one.
        entry.Field<DbLineEdit>("edtModel")->setFocus();
        marking = entry.Field<DbLineEdit>("edtOznaczenie")->text();
        entry.btnZapisz->click();
        return dialog.result();
    });
    list->actDodaj->trigger();
    // Nothing left in the queue means that the window did open and the handler ran; without this a
    // window that never appeared could pass unnoticed.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(type, QStringLiteral("Krzesło"));
    EXPECT_EQ(group, QStringLiteral("Meble"));
    EXPECT_EQ(plain(current), QStringLiteral("5 000,00"));
    EXPECT_EQ(refusal, QStringLiteral("Liczebność zestawu musi być większa od zera."));
    EXPECT_EQ(rowsAfterRefusal, 0);
    const int year = QDate::currentDate().year();
    // The year is padded to two digits, so 2009 gives "09" and not "9". The number is 1 because
    // SetUp emptied the table, and "/..." comes from the count of 3.
    const QString expected = QStringLiteral("KRZ.%1.1/...").arg(year % 100, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(marking, expected);
    const QVariantList saved = row(QStringLiteral("SELECT wps_oznaczenie, wps_wartosc_pocz, wps_wartosc_akt, "
                                                  "wps_liczebnosc_zest, wps_tpw_id FROM wyposazenie"));
    // An ASSERT, since the lines below index the row; it also fails when no entry was saved.
    ASSERT_EQ(saved.size(), 5);
    EXPECT_EQ(saved[0].toString(), expected);
    EXPECT_DOUBLE_EQ(saved[1].toDouble(), 5000.0);
    EXPECT_DOUBLE_EQ(saved[2].toDouble(), 5000.0);
    EXPECT_EQ(saved[3].toInt(), 3);
    EXPECT_EQ(saved[4].toInt(), chair);
    Dataset* d = list->DataSet();
    // Shows that the list behind the window was brought up to date and stands on the new entry.
    EXPECT_EQ(d->displayText(d->currentRow(), d->fieldIndex(QStringLiteral("WPS_OZNACZENIE"))), expected);
    keepShot(*list, "TKWyposazenie");
}

// The land and buildings entry windows: the drop-downs offer the active dictionary entries,
// the locality lists the parish's localities, and what was given is saved.
TEST_F(InventoryTest, TheLandAndBuildingEntryWindowsSave)
{
    struct Case {
        const char* window;
        std::function<void(TbcKsiegaPozycja&)> fill;
        const char* check;  // a select of the saved entry's columns, joined with "|"
        const char* saved;
    };
    // Each case fills one window and names a query that joins the stored columns into one text. In
    // SQL a null operand makes the whole concatenation null, so a single column left unsaved
    // already breaks the comparison.
    const Case cases[] = {
        {"TKGrunty",
         [](TbcKsiegaPozycja& e) {
             choose(e.Field<DbLookupCombo>("cbxRodzaj"), QStringLiteral("Grunt orny"));
             choose(e.Field<DbLookupCombo>("cbxFormaWladania"), QStringLiteral("Własność"));
             choose(e.Field<DbLookupCombo>("cbxJm"), QStringLiteral("ha"));
             auto* area = e.Field<DbNumEdit>("edtPowierzchnia");
             area->setFocus();
             // Typed with the decimal comma, read back from the database as 12.50 with a point and
             // two places.
             QTest::keyClicks(area, QStringLiteral("12,5"));
             auto* town = e.Field<DbComboEdit>("cbxMiejscowosc");
             town->showPopup();
             EXPECT_GE(town->findText(QStringLiteral("Zwierzyniec")), 0) << "the parish's localities";
             town->hidePopup();
             town->setFocus();
             QTest::keyClicks(town, QStringLiteral("Zwierzyniec"));
             // Leaves the locality field, so that the typed text is taken over before the save
             // button is clicked.
             e.Field<DbNumEdit>("edtWartoscPocz")->setFocus();
         },
         "SELECT gru_powierzchnia || '|' || gru_miejscowosc || '|' || TRIM(jmp_skrot) FROM grunty "
         "JOIN jednostki_pow ON gru_jmp_id = jmp_id",
         "12.50|Zwierzyniec|ha"},
        {"TKObiektBud",
         [](TbcKsiegaPozycja& e) {
             auto* name = e.Field<DbLineEdit>("edtNazwa");
             name->setFocus();
             QTest::keyClicks(name, QStringLiteral("Plebania"));
             choose(e.Field<DbLookupCombo>("cbxFormaWladania"), QStringLiteral("Własność"));
             choose(e.Field<DbLookupCombo>("cbxFunkcja"), QStringLiteral("Sakralna"));
             EXPECT_GE(e.Field<DbComboEdit>("cbxMiejscowosc")->findText(QStringLiteral("Zwierzyniec")), 0);
             auto* initial = e.Field<DbNumEdit>("edtWartoscPocz");
             initial->setFocus();
             QTest::keyClicks(initial, QStringLiteral("900000"));
             // The focus leaves the initial value, which ends its entry and lets the current value
             // copy it; that is why 900000.00 is expected twice in the stored row.
             name->setFocus();
         },
         "SELECT bud_nazwa || '|' || bud_watosc_pocz || '|' || bud_wartosc_akt || '|' || bud_f_zabytek FROM obiekty_budowlane",
         "Plebania|900000.00|900000.00|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        auto list = openBook(c.window);
        ModalScript script;
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            auto& entry = dynamic_cast<TbcKsiegaPozycja&>(dialog);
            c.fill(entry);
            // The temporary byte array lives until the end of this statement, so the pointer into
            // it is good for the whole call.
            keepShot(entry, dialog.objectName().toLatin1().constData());
            entry.btnZapisz->click();
            return dialog.result();
        });
        list->actDodaj->trigger();
        EXPECT_EQ(script.pending(), 0);
        EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
        EXPECT_EQ(value(QString::fromLatin1(c.check)).toString(), QString::fromUtf8(c.saved));
        keepShot(*list, c.window);
    }
}

// The year of an entry changed takes the next free number of that year; the stored year
// gives back the stored number.
TEST_F(InventoryTest, AnotherYearTakesItsNextNumber)
{
    // Two plots in 2008 and one in 2009: the entry moved to 2008 should become number 3, while its
    // own year already has the number 1 it is stored with.
    addPlot(2009, 1);
    addPlot(2008, 1);
    addPlot(2008, 2);
    TdmfInwentarz module;
    Dataset& q = *module.qryGrunty;
    q.open();
    ASSERT_TRUE(q.locate(QStringLiteral("GRU_ROK"), 2009));
    q.edit();
    q.setValue(QStringLiteral("GRU_ROK"), 2008);
    EXPECT_EQ(q.intValue(QStringLiteral("GRU_LP")), 3);
    // Back in its stored year the entry gets 1, not 2: counting on from the highest number would
    // find the entry's own row and push it one further.
    q.setValue(QStringLiteral("GRU_ROK"), 2009);
    EXPECT_EQ(q.intValue(QStringLiteral("GRU_LP")), 1);
    q.cancel();
}

// Amounts and areas are kept to the grosz.
TEST_F(InventoryTest, AmountsAndAreasAreExact)
{
    // The amounts are chosen to show up binary rounding: 0.1 * 3 in doubles is
    // 0.30000000000000004, while an exact decimal column gives 0.30. The sums are made by the
    // database, so they test the column types and not the arithmetic of the program.
    const int id = addPlot(2020, 1, {{QStringLiteral("gru_powierzchnia"), 12.5},
                                     {QStringLiteral("gru_wartosc_pocz"), 0.1},
                                     {QStringLiteral("gru_wartosc_akt"), 1234567.89}});
    const QVariantList sums = row(QStringLiteral("SELECT gru_powierzchnia * 3, gru_wartosc_pocz * 3, gru_wartosc_akt "
                                                 "FROM grunty WHERE gru_id = :id"),
                                  {{QStringLiteral("id"), id}});
    EXPECT_EQ(sums[0].toString(), QStringLiteral("37.50"));  // exact decimals, not the nearest double
    EXPECT_EQ(sums[1].toString(), QStringLiteral("0.30"));
    EXPECT_EQ(sums[2].toString(), QStringLiteral("1234567.89"));
    // The unit comes in with padding after it and must be printed without; the no-break spaces of
    // both texts are evened out by plain().
    EXPECT_EQ(plain(AreaText(12.5, QStringLiteral("ha  "))), QStringLiteral("12,50 ha"));
    EXPECT_EQ(plain(AmountOrBlank(1234.5)), QStringLiteral("1 234,50"));
    // Zero and null both give an empty text, which is what leaves amounts blank on the land and
    // building cards.
    EXPECT_EQ(AmountOrBlank(0.0), QString());
    EXPECT_EQ(AmountOrBlank(QVariant()), QString());
}

// An empty register's print window offers nothing to print; a register with an entry both.
TEST_F(InventoryTest, ThePrintButtonsFollowTheRowCount)
{
    // The first pass runs while the registers are empty, so the rows may be added only after it.
    for (const char* name : {"TprtKsInwWyposazenie", "TprtKsInwObBud", "TprtKsInwGrunty"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<TbcPrintDlg> empty(CreatePrintForm(QString::fromLatin1(name)));
        ASSERT_NE(empty, nullptr);
        empty->show();
        EXPECT_FALSE(empty->btnShowPreview->isEnabled());
        EXPECT_FALSE(empty->btnDrukuj->isEnabled());
    }
    addItem(2020, 1, QStringLiteral("KRZ.20.1"));
    addBuilding(2020, 1);
    addPlot(2020, 1);
    for (const char* name : {"TprtKsInwWyposazenie", "TprtKsInwObBud", "TprtKsInwGrunty"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QString::fromLatin1(name)));
        print->show();
        EXPECT_TRUE(print->btnShowPreview->isEnabled());
        EXPECT_TRUE(print->btnDrukuj->isEnabled());
        // Finding out whether there is anything to print must not leave the print's main query
        // open.
        EXPECT_FALSE(print->qryMain->isActive());
    }
}

// The three prints: a title page, then a card per entry in year and number order, every
// text inside its cell, zero amounts blank in the land and buildings cards.
TEST_F(InventoryTest, TheCardPrintsShowEveryEntry)
{
    const QString longText = QStringLiteral("Krzesło z rzeźbionym oparciem");  // two lines in its cell
    // The entry of 2021 is added before that of 2020, so a print in the order of insertion would
    // fail the check of the order. Its initial value of 0 has to appear as 0,00, since the
    // equipment card prints zeros, unlike the other two.
    addItem(2021, 2, QStringLiteral("KRZ.21.2/..."),
            {{QStringLiteral("wps_liczebnosc_zest"), 4}, {QStringLiteral("wps_wartosc_pocz"), 0},
             {QStringLiteral("wps_wartosc_akt"), 1234.5}, {QStringLiteral("wps_stn_id"), state},
             {QStringLiteral("wps_f_zabytek"), 1}, {QStringLiteral("wps_dt_nabycia"), QDate(2020, 2, 29)},
             {QStringLiteral("wps_nazwa_wlasna"), longText}, {QStringLiteral("wps_nr_dok_nab"), QStringLiteral("FV/2020/123456")}});
    // An item with the defaults alone: it is the source of "1,00 szt." and of "Nie" for the
    // wps_f_zabytek flag of 0.
    addItem(2020, 1, QStringLiteral("KRZ.20.1"));
    addBuilding(2020, 1, {{QStringLiteral("bud_watosc_pocz"), 0}, {QStringLiteral("bud_wartosc_akt"), 2500000},
                          {QStringLiteral("bud_rok_oddania"), 1910}, {QStringLiteral("bud_f_zabytek"), 1},
                          {QStringLiteral("bud_miejscowosc"), QStringLiteral("Szczebrzeszyn")}});
    addPlot(2020, 1, {{QStringLiteral("gru_powierzchnia"), 12.5}, {QStringLiteral("gru_wartosc_pocz"), 0},
                      {QStringLiteral("gru_wartosc_akt"), 15000}, {QStringLiteral("gru_nazwa"), QStringLiteral("Łąka za plebanią")},
                      {QStringLiteral("gru_sad_rejestrowy"), QStringLiteral("Sąd Rejonowy w Zamościu, V Wydział Ksiąg Wieczystych")}});
    struct Case {
        const char* print;
        const char* title;
        QStringList inOrder;
        QStringList absent;
    };
    // The texts of inOrder have to be found one after another, so a repeated word counts at its
    // place: "Nie" belongs to the first item's card and "Tak" to the second's.
    const Case cases[] = {
        {"TprtKsInwWyposazenie", "WYPOSAŻENIE",
         {QStringLiteral("Nr aktu"), QStringLiteral("2020/1"), QStringLiteral("KRZ.20.1"), QStringLiteral("1,00 szt."),
          QStringLiteral("Nie"), QStringLiteral("2021/2"), QStringLiteral("KRZ.21.2/..."), QStringLiteral("4,00 szt."),
          QStringLiteral("0,00"), QStringLiteral("1 234,50"), QStringLiteral("Dobry"), QStringLiteral("Tak"),
          QStringLiteral("Data oddania"), QStringLiteral("do eksploatacji"), QStringLiteral("-"),
          QStringLiteral("29.02.2020"), QStringLiteral("Razem aktów: 2")},
         {}},
        {"TprtKsInwObBud", "OBIEKTY BUDOWLANE",
         {QStringLiteral("2020/1"), QStringLiteral("Kościół parafialny"), QStringLiteral("Sakralna"),
          QStringLiteral("Własność"), QStringLiteral("Szczebrzeszyn"), QStringLiteral("2 500 000,00"),
          QStringLiteral("1910"), QStringLiteral("Tak"), QStringLiteral("Razem aktów: 1")},
         {QStringLiteral("0,00")}},
        {"TprtKsInwGrunty", "GRUNTY",
         {QStringLiteral("2020/1"), QStringLiteral("Łąka za plebanią"), QStringLiteral("Grunt orny"),
          QStringLiteral("12,50 ha"), QStringLiteral("15 000,00"), QStringLiteral("Sąd Rejonowy"),
          QStringLiteral("Razem aktów: 1")},
         {QStringLiteral("0,00")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.print);
        // The function given here sets nothing, as these prints are made without a period; the
        // offerings print below uses it to set its dates.
        ExpectEveryTextFits(c.print, [](TbcPrintDlg&) {}, 10);
        std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QString::fromLatin1(c.print)));
        const QString file = pdfFile(c.print) + QStringLiteral(".pdf");
        ASSERT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
        const PdfText pdf = ReadPdf(file);
        // At least a title page and one page of cards; an ASSERT because the first page is read by
        // index right after.
        ASSERT_GE(pdf.pageCount(), 2) << pdf.error.toStdString();
        const QString title = plain(pdf.pages[0]);
        EXPECT_TRUE(title.contains(QStringLiteral("KSIĘGA INWENTARZOWA"))) << title.toStdString();
        EXPECT_TRUE(title.contains(QString::fromUtf8(c.title)));
        EXPECT_TRUE(title.contains(QStringLiteral("Parafia rzymskokatolicka")));
        // The title page is left out, so a text printed there cannot stand in for one missing from
        // the cards.
        QString cards = plain(pdf.pages.mid(1).join(u'\n'));
        QString missing;
        EXPECT_TRUE(InOrder(cards, c.inOrder, &missing)) << missing.toStdString() << "\n" << cards.toStdString();
        // An absent text counts only at the start or after a space. Otherwise "0,00" would be
        // found at the end of "15 000,00"; there a digit stands before it, so it does not match.
        for (const QString& text : c.absent)
            EXPECT_FALSE(cards.contains(QRegularExpression(QStringLiteral("(^|\\s)") + QRegularExpression::escape(text))))
                << text.toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// The book of offerings

// A donor is a person, a family or an organisation, chosen from the one link's drop-down;
// a choice of one kind drops the other kinds; an offering may have no donor at all. The
// list shows the donor's name and locality.
TEST_F(InventoryTest, DonorsOfEachKind)
{
    const int person = addPerson(QStringLiteral("Wójcik"), QStringLiteral("Ewa"),
                                 {{QStringLiteral("o_a_miejscowosc"), QStringLiteral("Topólcza")}});
    const int family = addFamily(QStringLiteral("Kowalscy"));
    const int organisation = addOrganisation(QStringLiteral("Akcja Katolicka"), QStringLiteral("Zamość"));
    // The records given to the pickers carry the keys of rows that really exist, because the
    // offering is saved with them and the stored keys are compared afterwards.
    chosenPerson() = personRecord(person);
    chosenFamily() = {{QStringLiteral("R_ID"), family}, {QStringLiteral("R_NAZWISKO"), QStringLiteral("Kowalscy")},
                      {QStringLiteral("MPRF_NAZWA"), QStringLiteral("Zwierzyniec")}};
    chosenOrganisation() = {{QStringLiteral("ORG_ID"), organisation},
                            {QStringLiteral("ORG_NAZWA"), QStringLiteral("Akcja Katolicka")},
                            {QStringLiteral("ORG_A_MIEJSCOWOSC"), QStringLiteral("Zamość")}};
    struct Case {
        const char* name;
        std::vector<int> picks;  // menu entries chosen in turn: 0 person, 1 family, 2 organisation; -1 clear
        const char* donor;
        const char* locality;
        const char* keyColumn;  // the one key stored; "" none
    };
    // The picks of a case follow each other in one window. {0, 1} takes the person and then the
    // family, after which only ofr_r_id may be filled; {0, -1} takes the person and clears the
    // link, so all three keys must be null.
    const Case cases[] = {
        {"a person", {0}, "Wójcik Ewa", "Topólcza", "ofr_o_id"},
        {"a family after a person replaces it", {0, 1}, "Kowalscy", "Zwierzyniec", "ofr_r_id"},
        {"an organisation", {1, 2}, "Akcja Katolicka", "Zamość", "ofr_org_id"},
        {"nobody", {0, -1}, "", "", ""},
    };
    auto list = std::make_unique<TKOfiarodawcow>();
    list->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript script;
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            auto& entry = dynamic_cast<TKOfiarodawcowPoz&>(dialog);
            choose(entry.Field<DbLookupCombo>("cbxCel"), QStringLiteral("Na remont kościoła"));
            auto* amount = entry.Field<DbNumEdit>("edtWartosc");
            amount->setFocus();
            QTest::keyClicks(amount, QStringLiteral("12,5"));
            for (int pick : c.picks) {
                if (pick < 0)
                    entry.lnkOfiarodawca->btnClear->click();
                else
                    entry.lnkOfiarodawca->Pick(pick);
            }
            // Read before saving: the window shows the donor's name at once, and stays empty when
            // the link has been cleared.
            EXPECT_EQ(entry.Field<DbMemo>("memOfiarodawca")->toPlainText(), QString::fromUtf8(c.donor));
            keepShot(entry, "TKOfiarodawcowPoz");
            entry.btnZapisz->click();
            return dialog.result();
        });
        list->actDodaj->trigger();
        EXPECT_EQ(script.pending(), 0);
        EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
        presenter.clear();
        keepShot(*list, "TKOfiarodawcow");
        Dataset* d = list->DataSet();
        // Relies on the list standing on the entry just added; the key is then used to read that
        // very row from the table.
        const int id = d->intValue(QStringLiteral("OFR_ID"));
        EXPECT_EQ(d->text(QStringLiteral("CLC_OFIARODAWCA")), QString::fromUtf8(c.donor));
        EXPECT_EQ(d->text(QStringLiteral("CLC_MIEJSCOWOSC")), QString::fromUtf8(c.locality));
        const QVariantList keys = row(QStringLiteral("SELECT ofr_o_id, ofr_r_id, ofr_org_id, ofr_wartosc FROM ofiary "
                                                     "WHERE ofr_id = :id"),
                                      {{QStringLiteral("id"), id}});
        ASSERT_EQ(keys.size(), 4);
        const QStringList columns{QStringLiteral("ofr_o_id"), QStringLiteral("ofr_r_id"), QStringLiteral("ofr_org_id")};
        // Compares two truths for each column: filled, and being the expected one. This catches a
        // missing key as well as a second one left behind, and with "" as the expected name it
        // demands three nulls. The columns stand in the order of the SELECT.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(!keys[k].isNull(), columns[k] == QLatin1String(c.keyColumn)) << columns[k].toStdString();
        EXPECT_DOUBLE_EQ(keys[3].toDouble(), 12.5);
    }
    // A donor or a purpose still named by an offering is not deleted.
    for (const QString& sql : {QStringLiteral("DELETE FROM rodziny WHERE r_id = %1").arg(family),
                               QStringLiteral("DELETE FROM organizacje WHERE org_id = %1").arg(organisation),
                               QStringLiteral("DELETE FROM cele_ofiar WHERE cof_id = %1").arg(purpose)}) {
        SCOPED_TRACE(sql.toStdString());
        // Sent straight to the database, so it is the database that must refuse. The offerings
        // saved in the loop above hold the references: the second case names the family, the third
        // the organisation, and all of them the purpose.
        EXPECT_THROW(connection().execute(sql), db::DbError);
    }
    // Gives the person an offering by a direct insert, so this refusal does not depend on what the
    // window cases stored.
    addOffering(QDate(2020, 1, 1), 1, {{QStringLiteral("ofr_o_id"), person}});
    EXPECT_THROW(connection().execute(QStringLiteral("DELETE FROM osoby WHERE o_id = %1").arg(person)), db::DbError);
}

// The list of a period holds the offerings of its first and last day and none outside, and
// sums them; a new window proposes the current month.
TEST_F(InventoryTest, TheOfferingsListCoversItsPeriodAndSumsIt)
{
    struct Case {
        const char* name;
        QDate first, last;
        std::vector<std::pair<QDate, double>> inside;
        std::vector<QDate> outside;
        const char* sum;
    };
    // The days inside include both ends of the period, and those outside are its direct
    // neighbours, so a bound off by one day changes the sum. The amounts 0.10 and 0.20 must add up
    // to exactly 0,30.
    const Case cases[] = {
        {"a month of 31 days", QDate(2024, 3, 1), QDate(2024, 3, 31),
         {{QDate(2024, 3, 1), 100.0}, {QDate(2024, 3, 15), 50.50}, {QDate(2024, 3, 31), 20.0}},
         {QDate(2024, 2, 29), QDate(2024, 4, 1)}, "170,50"},
        {"a leap February", QDate(2024, 2, 1), QDate(2024, 2, 29), {{QDate(2024, 2, 1), 0.10}, {QDate(2024, 2, 29), 0.20}},
         {QDate(2024, 1, 31), QDate(2024, 3, 1)}, "0,30"},
        {"a common February", QDate(2023, 2, 1), QDate(2023, 2, 28), {{QDate(2023, 2, 28), 1234.56}},
         {QDate(2023, 3, 1)}, "1 234,56"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so the table is emptied for each case. Otherwise the
        // 9999 of 29 February 2024, outside the first case, would fall inside the second.
        emptyTables({"ofiary"});
        for (const auto& [day, amount] : c.inside)
            addOffering(day, amount);
        for (const QDate& day : c.outside)
            addOffering(day, 9999);
        std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtListaOfiar")));
        print->SetDateRange(c.first, c.last);
        // The period is given again through the function, since the check is told the print's name
        // and not handed the window made above. The last argument is the number of offerings
        // expected inside the period.
        ExpectEveryTextFits("TprtListaOfiar", [&c](TbcPrintDlg& p) { p.SetDateRange(c.first, c.last); }, 10,
                            static_cast<int>(c.inside.size()));
        const QString file = pdfFile("lista_ofiar") + QStringLiteral(".pdf");
        ASSERT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
        const QString text = plain(ReadPdf(file).all());
        QString missing;
        EXPECT_TRUE(InOrder(text, {QStringLiteral("WYCIĄG Z KSIĘGI OFIAR"),
                                   QStringLiteral("ZA OKRES OD %1 DO %2")
                                       .arg(c.first.toString(QStringLiteral("dd.MM.yyyy")), c.last.toString(QStringLiteral("dd.MM.yyyy"))),
                                   QStringLiteral("Lp."), QStringLiteral("Wartość"),
                                   QStringLiteral("Razem pozycji: %1").arg(c.inside.size()),
                                   QStringLiteral("Suma ofiar: ") + QString::fromUtf8(c.sum)},
                            &missing))
            << missing.toStdString() << "\n" << text.toStdString();
        // Each offering outside the period is worth 9999, printed as "9 999" once plain() has
        // evened out the spaces; finding it would mean that a day beyond the bounds got in.
        EXPECT_FALSE(text.contains(QStringLiteral("9 999"))) << text.toStdString();
    }
    // Nothing in the period: no print.
    std::unique_ptr<TbcPrintDlg> empty(CreatePrintForm(QStringLiteral("TprtListaOfiar")));
    empty->SetDateRange(QDate(2001, 1, 1), QDate(2001, 1, 31));
    // No offering lies in January 2001, so the export reports that there is no data instead of
    // saving an empty list.
    EXPECT_EQ(empty->ExportPdf(pdfFile("pusta.pdf")), TbcPrint::TExportResult::NoData);
    presenter.clear();
    // A new window proposes the current month.
    std::unique_ptr<TbcPrintDlg> fresh(CreatePrintForm(QStringLiteral("TprtListaOfiar")));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(fresh->Data0(), QDate(today.year(), today.month(), 1));
    // The last day comes from the calendar, so the check holds in months of any length, a leap
    // February included.
    EXPECT_EQ(fresh->Data1(), QDate(today.year(), today.month(), today.daysInMonth()));
}

}  // namespace olvex::test
