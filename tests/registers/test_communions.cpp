// The First Communion register: a new entry's defaults, the received-without-date check,
// the baptism-certificate rule in the entry window and the list, and the three year lists.
#include <QPushButton>
#include <QToolButton>

#include "forms/dbcheckbox.h"
#include "forms/dblookupcombo.h"
#include "forms/recordlink.h"
#include "printing/printdlg.h"
#include "registers/dmpkomunii.h"
#include "registers/kpkomunii.h"
#include "report/pdftext.h"
#include "pastoralfixture.h"

namespace olvex::test {

namespace {

// Shared helpers for these tests. They write rows with plain SQL instead of going through the
// register's own dataset, so a test can start from exact stored values without the entry window's
// defaults or checks taking part.
class CommunionTest : public PastoralTest {
protected:
    // The base set-up runs first, and then the "our parish" flag is cleared on every parish. A
    // test that says nothing about parishes therefore starts with none of ours recorded; one that
    // needs it calls setOurParish().
    void SetUp() override
    {
        PastoralTest::SetUp();
        connection().execute(QStringLiteral("UPDATE parafie SET p_f_nasza = 0"));
    }
    // Inserts an entry with the three flags at 0 and no reception date, priest or school, then
    // applies `more` on top and returns the new id. The extras run after the insert, so
    // {pkm_f_metryka_chr: 1} replaces the 0 written first.
    static int addEntry(int year, int number, int child, const QVariantMap& more = {})
    {
        const int id = NewId(QStringLiteral("g_pierwsze_komunie"));
        connection().execute(QStringLiteral("INSERT INTO pierwsze_komunie (pkm_id, pkm_rok, pkm_lp, pkm_dt_wpisu, "
                                            "pkm_f_metryka_chr, pkm_f_przygotowany, pkm_f_przyjal, pkm_o_id) "
                                            "VALUES (:id, :rok, :lp, '2010-09-01', 0, 0, 0, :o)"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("rok"), year},
                              {QStringLiteral("lp"), number},
                              {QStringLiteral("o"), child}});
        // One UPDATE per extra column. The key is spliced into the SQL text because a bound
        // parameter cannot stand for a column name, so keys must be literal column names of
        // pierwsze_komunie; the values are bound.
        for (auto it = more.begin(); it != more.end(); ++it)
            connection().execute(QStringLiteral("UPDATE pierwsze_komunie SET %1 = :v WHERE pkm_id = :id").arg(it.key()),
                                 {{QStringLiteral("v"), it.value()}, {QStringLiteral("id"), id}});
        return id;
    }
    // A single UPDATE rewrites the flag on all rows, so the previous choice is dropped as the new
    // one is set. With a null parish the comparison p_id = NULL is never true, every row takes the
    // ELSE branch, and no parish is ours.
    static void setOurParish(const QVariant& parish)
    {
        connection().execute(QStringLiteral("UPDATE parafie SET p_f_nasza = CASE WHEN p_id = :p THEN 1 ELSE 0 END"),
                             {{QStringLiteral("p"), parish}});
    }
};

}  // namespace

// A new entry: today, the year's next number, the three flags clear and the first active
// priest and school; with none active the priest or school is stored empty, not as 0.
TEST_F(CommunionTest, ANewEntryTakesItsDefaults)
{
    // Both tables are emptied so that no priest or school already present can be picked as a
    // default in the "none active" case.
    connection().execute(QStringLiteral("DELETE FROM kaplani_parafii"));
    connection().execute(QStringLiteral("DELETE FROM szkoly"));
    const int child = addPerson(QStringLiteral("Mały"), QStringLiteral("Jaś"));
    struct Case {
        const char* name;
        bool active;
    };
    // The order matters: the rows added for "active ones" are not removed afterwards, so the case
    // without them has to run first.
    const Case cases[] = {{"none active", false}, {"active ones", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left null in the first case, these are also the expected values: the new entry must then
        // hold a null priest and school.
        QVariant priest, school;
        if (c.active) {
            // The priest with kap_lp 2 is inserted before the one with kap_lp 1. The expected
            // default is the second one inserted, so taking the first row added, or the lowest id,
            // would fail.
            addRow(QStringLiteral("kaplani_parafii"), QStringLiteral("kap"),
                   {{QStringLiteral("kap_nazwa"), QStringLiteral("ks. Drugi")}, {QStringLiteral("kap_lp"), 2},
                    {QStringLiteral("kap_f_aktualny"), 1}});
            priest = addRow(QStringLiteral("kaplani_parafii"), QStringLiteral("kap"),
                            {{QStringLiteral("kap_nazwa"), QStringLiteral("ks. Pierwszy")}, {QStringLiteral("kap_lp"), 1},
                             {QStringLiteral("kap_f_aktualny"), 1}});
            school = addRow(QStringLiteral("szkoly"), QStringLiteral("szk"),
                            {{QStringLiteral("szk_nazwa"), QStringLiteral("Szkoła Podstawowa nr 1")},
                             {QStringLiteral("szk_lp"), 1},
                             {QStringLiteral("szk_f_aktualny"), 1}});
        }
        // The module is created inside the loop, after the case's rows exist, so nothing it read
        // in the first case can carry over to the second.
        TdmfKPKomunii module;
        Dataset& q = *module.qryKPK;
        q.open();
        q.append();
        EXPECT_EQ(q.value(QStringLiteral("PKM_DT_WPISU")).toDate(), QDate::currentDate());
        EXPECT_EQ(q.intValue(QStringLiteral("PKM_ROK")), QDate::currentDate().year());
        for (const char* flag : {"PKM_F_METRYKA_CHR", "PKM_F_PRZYGOTOWANY", "PKM_F_PRZYJAL"})
            EXPECT_EQ(q.value(QString::fromLatin1(flag)), QVariant(0)) << flag;
        EXPECT_EQ(q.value(QStringLiteral("PKM_KAP_ID")), priest);
        EXPECT_EQ(q.value(QStringLiteral("PKM_SZK_ID")), school);
        // The child is the one value the test fills in itself; the priest and school that get
        // stored come from the defaults checked above.
        q.setValue(QStringLiteral("PKM_O_ID"), child);
        ASSERT_TRUE(q.post());
        // The row is read back from the table because a field that is null in the dataset could
        // still be written as 0. isNull() tells the two apart: expected true for both columns in
        // the first case and false in the second.
        const QVariantList stored =
            row(QStringLiteral("SELECT pkm_kap_id, pkm_szk_id FROM pierwsze_komunie WHERE pkm_id = :id"),
                {{QStringLiteral("id"), q.value(QStringLiteral("PKM_ID"))}});
        EXPECT_EQ(stored.value(0).isNull(), !c.active);
        EXPECT_EQ(stored.value(1).isNull(), !c.active);
    }
}

// "Przjął/przyjęła" ticked without a date: the message, nothing saved, the window open with
// what was typed; the date entered, the save passes.
TEST_F(CommunionTest, ReceivedWithoutADateIsNotSaved)
{
    const int child = addPerson(QStringLiteral("Kos"), QStringLiteral("Ala"));
    const int id = addEntry(2012, 1, child);
    auto list = openList<TKPKomunii>();
    bool stayedOpen = false;
    ModalScript script;
    // The step is queued here and runs while actPopraw->trigger() below has the modal window open,
    // which is why its findings go into a variable captured by reference.
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& entry = dynamic_cast<TKPKomuniiPoz&>(dialog);
        // The entry was stored with the flag at 0, so one click turns it to 1 while the date is
        // still empty.
        entry.Field<DbCheckBox>("chkPrzyjal")->click();
        entry.btnZapisz->click();
        // This has to be read between the two saves, since the second one is expected to succeed.
        // It needs all three: the window visible, the dataset still in edit mode, and the tick
        // still 1 rather than reset by the refused save.
        stayedOpen = dialog.isVisible() && entry.DataSet()->isEditing() &&
                     entry.DataSet()->intValue(QStringLiteral("PKM_F_PRZYJAL")) == 1;
        entry.DataSet()->setValue(QStringLiteral("PKM_DT"), QDate(2012, 5, 20));
        entry.btnZapisz->click();
        // Passes on the result the window already has after the second save, instead of forcing
        // one from the script.
        return dialog.result();
    });
    list->actPopraw->trigger();
    // Nothing pending means the step really ran, so a false stayedOpen points at the window and
    // not at a script that was never called.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_TRUE(stayedOpen);
    // Exactly one message for two saves: the first was refused and the second raised nothing. It
    // is an ASSERT because last() below needs a message to exist.
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().title, QStringLiteral("Błąd"));
    EXPECT_EQ(presenter.last().text,
              QStringLiteral("Zaznaczono, że dziecko przyjęło I Komunię św. a nie podano daty przyjęcia."));
    const QVariantList stored = row(QStringLiteral("SELECT pkm_f_przyjal, pkm_dt FROM pierwsze_komunie WHERE pkm_id = :id"),
                                    {{QStringLiteral("id"), id}});
    EXPECT_EQ(stored.value(0).toInt(), 1);
    EXPECT_EQ(stored.value(1).toDate(), QDate(2012, 5, 20));
}

// The baptism certificate by the user's parish: not applicable (box disabled, "nie dotyczy")
// for a child baptised in it; otherwise the box is enabled and the list shows whether it
// was delivered. A parish not recorded (ours or the child's) never reads "nie dotyczy".
// Choosing a child baptised elsewhere enables the box at once; with no child it is disabled.
TEST_F(CommunionTest, TheCertificateRuleFollowsTheUsersParish)
{
    const int ours = addParish(QStringLiteral("Lipnica Dolna"), QStringLiteral("św. Marcina"));
    const int other = addParish(QStringLiteral("Gorlice"), QStringLiteral("Narodzenia NMP"));
    struct Case {
        const char* name;
        QVariant ourParish;      // null: none recorded
        QVariant baptismParish;  // null: not known
        int delivered;
        bool enabled;
        const char* listed;
    };
    // The first case stores delivered = 1 and still expects "nie dotyczy", so the parish rule
    // outranks the stored flag. The fifth has both parishes null, which guards against two missing
    // values being taken as the same parish.
    const Case cases[] = {
        {"baptised here", ours, ours, 1, false, "nie dotyczy"},
        {"elsewhere, delivered", ours, other, 1, true, "dostarczono"},
        {"elsewhere, not delivered", ours, other, 0, true, "nie dostarczono"},
        {"baptism parish not known", ours, {}, 0, true, "nie dostarczono"},
        {"no parish of ours, none known", {}, {}, 0, true, "nie dostarczono"},
        {"no parish of ours, baptised somewhere", {}, other, 1, true, "dostarczono"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOurParish(c.ourParish);
        // Each case reuses number 1 of 2013. Clearing the register leaves one entry, so the list's
        // current row, which is both read and opened for editing, is the one just added.
        connection().execute(QStringLiteral("DELETE FROM pierwsze_komunie"));
        const int child = addPerson(QStringLiteral("Dziecko"), QStringLiteral("Ola"),
                                    {{QStringLiteral("o_chrzest_p_id"), c.baptismParish}});
        addEntry(2013, 1, child, {{QStringLiteral("pkm_f_metryka_chr"), c.delivered}});
        auto list = openList<TKPKomunii>();
        EXPECT_EQ(list->DataSet()->text(QStringLiteral("CLC_F_METRYKA")), QString::fromUtf8(c.listed));
        // Starts as the opposite of the expected value, so if the step never runs the comparison
        // below fails instead of passing by chance.
        bool enabled = !c.enabled;
        ModalScript script;
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            enabled = dynamic_cast<TKPKomuniiPoz&>(dialog).Field<DbCheckBox>("chkMetryka")->isEnabled();
            // The window is opened just to look at the box, so the step answers Rejected and does
            // not save.
            return int(QDialog::Rejected);
        });
        list->actPopraw->trigger();
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(enabled, c.enabled);
    }

    // The last case left no parish of ours, and then any known baptism parish enables the box.
    // Setting ours again makes the steps below depend on comparing two different parishes.
    setOurParish(ours);
    const int elsewhere = addPerson(QStringLiteral("Obcy"), QStringLiteral("Jan"), {{QStringLiteral("o_chrzest_p_id"), other}});
    auto list = openList<TKPKomunii>();
    // The state of the box at three moments in one window: on opening, after a child is chosen,
    // and after the child is cleared.
    std::vector<bool> steps;
    ModalScript script;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& entry = dynamic_cast<TKPKomuniiPoz&>(dialog);
        auto* box = entry.Field<DbCheckBox>("chkMetryka");
        steps.push_back(box->isEnabled());
        // The person has to be in place before the click, because the pick button takes its answer
        // from here.
        chosenPerson() = personRecord(elsewhere);
        entry.Field<TRecordLink>("btnOsoba")->btnPick->click();
        steps.push_back(box->isEnabled());
        entry.Field<TRecordLink>("btnOsoba")->btnClear->click();
        steps.push_back(box->isEnabled());
        return int(QDialog::Rejected);
    });
    list->actDodaj->trigger();
    // A new entry has no child, so false; Jan was baptised in the other parish, so true; clearing
    // him brings back false. The last step shows that the box follows the child both ways.
    EXPECT_EQ(steps, (std::vector<bool>{false, true, false}));
}

// The three year lists are one window configured three ways: each lists its children of
// the year in number order under its own title line and third column.
TEST_F(CommunionTest, TheThreeYearListsSelectTheirChildren)
{
    const int ours = addParish(QStringLiteral("Lipnica Dolna"), QStringLiteral("św. Marcina"));
    setOurParish(ours);
    const int school = addRow(QStringLiteral("szkoly"), QStringLiteral("szk"),
                              {{QStringLiteral("szk_nazwa"), QStringLiteral("Szkoła Podstawowa w Lipnicy")},
                               {QStringLiteral("szk_lp"), 1},
                               {QStringLiteral("szk_f_aktualny"), 1}});
    // Number 2 is added before number 1, so the lists must sort by number and not by order of
    // entry. This child was baptised in our parish, which gives "nie dotyczy", and is the one with
    // a school and class.
    addEntry(2014, 2, addPerson(QStringLiteral("Przygotowana"), QStringLiteral("Ala"), {{QStringLiteral("o_chrzest_p_id"), ours}}),
             {{QStringLiteral("pkm_f_przygotowany"), 1}, {QStringLiteral("pkm_szk_id"), school},
              {QStringLiteral("pkm_klasa"), QStringLiteral("III b")}});
    // Prepared and received, so she belongs in all three lists. Her baptism parish is not
    // recorded, so the certificate column falls back to the stored flag, 1, and reads
    // "dostarczono".
    addEntry(2014, 1, addPerson(QStringLiteral("Przyjęta"), QStringLiteral("Ola")),
             {{QStringLiteral("pkm_f_przygotowany"), 1}, {QStringLiteral("pkm_f_przyjal"), 1},
              {QStringLiteral("pkm_dt"), QDate(2014, 5, 18)}, {QStringLiteral("pkm_f_metryka_chr"), 1}});
    // With all three flags at 0 she appears in the first list alone, as "nie dostarczono".
    addEntry(2014, 3, addPerson(QStringLiteral("Zapisana"), QStringLiteral("Ela")));
    // Same number as a 2014 entry but in the next year, so a list that ignored the year would show
    // her.
    addEntry(2015, 1, addPerson(QStringLiteral("Następna"), QStringLiteral("Iza")));
    struct Case {
        const char* print;
        const char* caption;
        const char* titleLine;
        QStringList rows;  // number, name and the third column, in the order printed
        const char* count;
    };
    // The 2014 entries narrow from list to list: all three, then the two prepared, then the one
    // received. The last list prints the reception date in the third column where the others print
    // the certificate state.
    const Case cases[] = {
        {"TprtRocznikPKomPrzystepujacy", "Lista dzieci przystępujących do I Komunii św.",
         "Dzieci przystępujące do Pierwszej Komunii świętej",
         {QStringLiteral("1 Przyjęta Ola dostarczono"), QStringLiteral("2 Przygotowana Ala nie dotyczy"),
          QStringLiteral("3 Zapisana Ela nie dostarczono")},
         "Razem aktów: 3"},
        {"TprtRocznikPKomPrzygotowani", "Lista dzieci przygotowanych do I Komunii św.",
         "Dzieci przygotowane do Pierwszej Komunii świętej",
         {QStringLiteral("1 Przyjęta Ola dostarczono"), QStringLiteral("2 Przygotowana Ala nie dotyczy")},
         "Razem aktów: 2"},
        {"TprtRocznikPKomPrzyjely", "Lista dzieci, które przystąpiły do I Komunii św.",
         "Dzieci, które przystąpiły do Pierwszej Komunii świętej", {QStringLiteral("1 Przyjęta Ola 2014-05-18")},
         "Razem aktów: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.print);
        std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QString::fromLatin1(c.print)));
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(print->lblRocznik->text(), QStringLiteral("Rocznik Księgi Pierwszych Komunii:"));
        // The year is set before PrepareData() so that the rows read below are those of 2014.
        print->SetYear(2014);
        print->FillYearList();
        print->PrepareData();
        QStringList rows;
        // The loop ends when as many rows have been collected as the query holds, not on an
        // end-of-data test. The isEmpty() check comes first so that an empty list reads no fields.
        for (Dataset& q = *print->qryMain; !q.isEmpty() && rows.size() < q.rowCount(); q.next())
            rows << QStringList{q.text(QStringLiteral("PKM_LP")), q.text(QStringLiteral("CLC_KOMUNISTA_I")),
                                q.text(QStringLiteral("CLC_KOLUMNA"))}
                        .join(u' ');
        // The loop has moved the query through its rows; closing it keeps that position from
        // affecting the export that follows.
        print->qryMain->close();
        EXPECT_EQ(rows, c.rows);
        const QString file = pdfFile("lista.pdf");
        // Stops the test here if no file was written, since the text checks below read it back.
        ASSERT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
        // simplified() turns line breaks and runs of spaces into single spaces, so the expected
        // phrases match however the page broke them up.
        const QString text = ReadPdf(file).all().simplified();
        for (const QString& expected :
             {QStringLiteral("KSIĘGA PIERWSZYCH KOMUNII ŚWIĘTYCH ROCZNIK 2014"), QString::fromUtf8(c.titleLine),
              QString::fromUtf8(c.count), QStringLiteral("Przyjęta Ola")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        // The school belongs to Ala alone, and she is in the lists of 3 and 2 rows but not in the
        // list of 1. The row count therefore tells whether its name must be printed or must be
        // absent.
        EXPECT_EQ(text.contains(QStringLiteral("Szkoła Podstawowa w Lipnicy")), c.rows.size() > 1)
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Następna")));
    }
}

}  // namespace olvex::test
