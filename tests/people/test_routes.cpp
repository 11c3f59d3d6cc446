// Routes of the pastoral visit: the defaults and rules of routes and stretches, the
// windows driven offscreen, and the two prints read back from PDF.
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QRadioButton>

#include "../dict/dictfixture.h"
#include "../report/pdftext.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "people/routes.h"
#include "support/screenshot.h"

namespace olvex::test {
namespace {

// Runs the route data module, windows and print forms against a database that the whole suite
// shares. Two localities and three streets are inserted once, and their keys stay in static
// fields. The route and stretch tables are emptied before each test, so a test starts by adding
// the rows it needs through plain SQL. It then works through the module, a dialog or a print form,
// and checks the outcome in dataset fields, widgets, row counts or the text of an exported PDF.
class RoutesTest : public DictTest {
protected:
    static void SetUpTestSuite()
    {
        // The base class goes first, because addRow below already needs the open connection.
        DictTest::SetUpTestSuite();
        RegisterRouteForms();
        zawoja = addRow("miejscowosci_parafii", "mprf", "Zawoja");
        skawica = addRow("miejscowosci_parafii", "mprf", "Skawica");
        // Streets come after the localities, since they store the locality's key. Zawoja gets two
        // streets and Skawica one, and the dialog test counts on these numbers.
        dluga = addRow("ulice_miejscow_paraf", "ump", "Długa", zawoja);
        krotka = addRow("ulice_miejscow_paraf", "ump", "Krótka", zawoja);
        polna = addRow("ulice_miejscow_paraf", "ump", "Polna", skawica);
    }
    void SetUp() override
    {
        DictTest::SetUp();
        // Stretches go before routes: a stretch holds its route's key in otk_trk_id, so no stretch
        // is left pointing at a deleted route.
        connection().execute(QStringLiteral("DELETE FROM odcinki_tras_koled"));
        connection().execute(QStringLiteral("DELETE FROM trasy_koledowe"));
        // NewStretchStartsWithTheFirstActiveKindOfNumbering switches kinds off, and its last case
        // leaves none active. Without this reset the result of a later test would depend on the
        // order of the run.
        connection().execute(QStringLiteral("UPDATE rodzaje_numeracji_lo SET rnl_f_aktualny = 1"));
    }

    // A locality (no parent) or a street of the locality; its key.
    static int addRow(const char* table, const char* prefix, const QString& name, int locality = 0)
    {
        const QString p = QString::fromLatin1(prefix);
        const int id = NewId(QStringLiteral("g_") + QLatin1String(table));
        // With a locality given, the text becomes "INSERT INTO ulice_miejscow_paraf (ump_id,
        // ump_nazwa, ump_lp, ump_f_aktualny, ump_mprf_id) VALUES (:id, :n, :id, 1, :m)". Without
        // one, the last column and :m drop out, though m is still among the values passed. As :id
        // is used twice, the order number equals the key. The parent column is fixed, so a
        // locality may only be given for the street table.
        connection().execute(QStringLiteral("INSERT INTO %1 (%2_id, %2_nazwa, %2_lp, %2_f_aktualny%3) "
                                            "VALUES (:id, :n, :id, 1%4)")
                                 .arg(QLatin1String(table), p, locality ? QStringLiteral(", ump_mprf_id") : QString(),
                                      locality ? QStringLiteral(", :m") : QString()),
                             {{QStringLiteral("id"), id}, {QStringLiteral("n"), name}, {QStringLiteral("m"), locality}});
        return id;
    }
    // Stores the name as given, blanks included, but trims it in the notes: " Zagórze" gets the
    // notes "opis Zagórze". Returns the new key, by which tests tell routes of one name apart.
    static int addRoute(const QString& name, int lp)
    {
        const int id = NewId(QStringLiteral("g_trasy_koledowe"));
        connection().execute(QStringLiteral("INSERT INTO trasy_koledowe (trk_id, trk_nazwa, trk_lp, trk_notes) "
                                            "VALUES (:id, :n, :lp, :notes)"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("n"), name},
                              {QStringLiteral("lp"), lp},
                              {QStringLiteral("notes"), QStringLiteral("opis ") + name.trimmed()}});
        return id;
    }
    // A street of 0 is stored as NULL, meaning a stretch with a locality only. The kind of
    // numbering is fixed at 1, and the range is free text such as "od 100".
    static void addStretch(int route, int locality, int street, const QString& range)
    {
        connection().execute(QStringLiteral("INSERT INTO odcinki_tras_koled (otk_id, otk_trk_id, otk_mprf_id, "
                                            "otk_ump_id, otk_rnl_id, otk_zakres_nr) VALUES (:id, :r, :m, :u, 1, :z)"),
                             {{QStringLiteral("id"), NewId(QStringLiteral("g_odcinki_tras_koled"))},
                              {QStringLiteral("r"), route},
                              {QStringLiteral("m"), locality},
                              {QStringLiteral("u"), street ? QVariant(street) : QVariant()},
                              {QStringLiteral("z"), range}});
    }
    static QString pdfFile(const char* name) { return QDir(database->folder()).filePath(QString::fromLatin1(name)); }
    // Posts the dataset and turns a DatasetError into its message; an empty result means the
    // record was saved. Other exceptions pass through and fail the test. The record is not
    // cancelled here, so after a refusal the caller can complete it and post again, or must cancel
    // it.
    static QString saveRefusal(Dataset& q)
    {
        try {
            q.post();
        } catch (const DatasetError& e) {
            return e.message();
        }
        return {};
    }

    // Filled in SetUpTestSuite, so they are still 0 before it has run. They are static because
    // that function is, and because the rows outlive a single test.
    static inline int zawoja = 0, skawica = 0, dluga = 0, krotka = 0, polna = 0;
    RecordingPresenter presenter;
};

TEST_F(RoutesTest, NewRouteTakesTheNextOrderNumberByTens)
{
    addRoute(QStringLiteral("Góra"), 30);
    TdmfTrasyKol module;
    module.qryTrasy->open();
    module.qryTrasy->append();
    // The key is there right after append, before anything is posted.
    EXPECT_GT(module.qryTrasy->intValue(QStringLiteral("TRK_ID")), 0);
    // The highest order number is 30, so the new route gets 30 + 10 = 40.
    EXPECT_EQ(module.qryTrasy->intValue(QStringLiteral("TRK_LP")), 40);
    EXPECT_EQ(saveRefusal(*module.qryTrasy), QStringLiteral("Pole „Nazwa” musi być wypełnione."));
    // The refused record is still being edited, so filling in the name and posting again saves
    // that same record. The count of 2 below is the route added by SQL plus this one.
    module.qryTrasy->setValue(QStringLiteral("TRK_NAZWA"), QStringLiteral("Dolina"));
    EXPECT_EQ(saveRefusal(*module.qryTrasy), QString());
    EXPECT_EQ(count(QStringLiteral("trasy_koledowe")), 2);
}

TEST_F(RoutesTest, NewStretchStartsWithTheFirstActiveKindOfNumbering)
{
    struct Case {
        const char* name;
        // Pasted into the IN list of the UPDATE below. An empty list would not be valid SQL, so
        // the case with no active kind passes 0, which matches none.
        const char* activeKinds;  // the kinds left active
        QVariant kind;            // the new stretch's kind
        const char* refusal;      // saving it
    } cases[] = {
        {"all active", "1, 2, 3", 1, ""},
        {"the first inactive", "2, 3", 2, ""},
        {"none active: asked for, not 0", "0", QVariant(), "Pole „Rodz. numer.” musi być wypełnione."},
    };
    const int route = addRoute(QStringLiteral("Centrum"), 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The CASE writes 1 or 0 to every kind, so a case does not inherit flags from the one
        // before.
        connection().execute(QStringLiteral("UPDATE rodzaje_numeracji_lo SET rnl_f_aktualny = "
                                            "CASE WHEN rnl_id IN (%1) THEN 1 ELSE 0 END")
                                 .arg(QLatin1String(c.activeKinds)));
        // A new module for each case, opened after the UPDATE, so that no kinds read under the
        // former flags are reused.
        TdmfTrasyKol module;
        module.qryTrasy->open();
        // The new stretch takes OTK_TRK_ID from the route that is current in qryTrasy, so the
        // route must be located before the append.
        ASSERT_TRUE(module.qryTrasy->locate(QStringLiteral("TRK_ID"), route));
        module.qryOdcinki->open();
        module.qryOdcinki->append();
        Dataset& q = *module.qryOdcinki;
        EXPECT_EQ(q.text(QStringLiteral("OTK_ZAKRES_NR")), QStringLiteral("wszystkie numery"));
        EXPECT_EQ(q.intValue(QStringLiteral("OTK_TRK_ID")), route);
        // Null is compared apart from the number, because a missing kind must be a real null and
        // not a stored 0.
        EXPECT_EQ(q.value(QStringLiteral("OTK_RNL_ID")).isNull(), c.kind.isNull());
        if (!c.kind.isNull()) {
            EXPECT_EQ(q.intValue(QStringLiteral("OTK_RNL_ID")), c.kind.toInt());
        }
        // With the locality filled in, the kind of numbering is the only field left that can hold
        // up the save.
        q.setValue(QStringLiteral("OTK_MPRF_ID"), zawoja);
        EXPECT_EQ(saveRefusal(q), QString::fromUtf8(c.refusal));
        // The first character of the expected message decides: an empty text means the post
        // succeeded and editing has ended.
        EXPECT_EQ(q.isEditing(), *c.refusal != 0) << "a refused stretch stays in edit";
        q.cancel();
    }
    // The first two cases saved stretches with kinds 1 and 2, and the third saved nothing.
    EXPECT_EQ(count(QStringLiteral("odcinki_tras_koled"), QStringLiteral("otk_rnl_id = 0")), 0);
}

TEST_F(RoutesTest, AnotherLocalityEmptiesAStreetOfTheFormerOne)
{
    struct Case {
        const char* name;
        int* street;
        int* locality;  // chosen afterwards
        bool kept;
    } cases[] = {
        {"another locality", &dluga, &skawica, false},
        {"the same locality", &dluga, &zawoja, true},
        {"a street of the new locality", &polna, &skawica, true},
    };
    const int route = addRoute(QStringLiteral("Centrum"), 10);
    TdmfTrasyKol module;
    module.qryTrasy->open();
    ASSERT_TRUE(module.qryTrasy->locate(QStringLiteral("TRK_ID"), route));
    module.qryOdcinki->open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset& q = *module.qryOdcinki;
        q.append();
        // The street is first set together with its own locality: Polna with Skawica, the others
        // with Zawoja. Only the second change of locality can then empty it. In the first case
        // Długa is set under Zawoja, Skawica is chosen, and OTK_UMP_ID must become null.
        q.setValue(QStringLiteral("OTK_MPRF_ID"), *c.street == polna ? skawica : zawoja);
        q.setValue(QStringLiteral("OTK_UMP_ID"), *c.street);
        q.setValue(QStringLiteral("OTK_MPRF_ID"), *c.locality);
        EXPECT_EQ(!q.isNull(QStringLiteral("OTK_UMP_ID")), c.kept);
        // Nothing is posted in this test; the cancel frees the dataset for the next append.
        q.cancel();
    }
}

TEST_F(RoutesTest, StretchDialogListsTheStreetsOfTheChosenLocality)
{
    const int route = addRoute(QStringLiteral("Centrum"), 10);
    TTrasyKoledowe window;
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    // The action for stretches works on the current route, whose name also appears in the title of
    // the stretch dialog checked below.
    ASSERT_TRUE(window.DataSet()->locate(QStringLiteral("TRK_ID"), route));
    EXPECT_TRUE(window.actOdinkiTrasKoled->isEnabled());
    window.actPopraw->trigger();
    EXPECT_FALSE(window.actOdinkiTrasKoled->isEnabled()) << "no stretches while the route is in edit";
    window.DataSet()->cancel();
    EXPECT_TRUE(window.actOdinkiTrasKoled->isEnabled());

    ModalScript script;
    // This step runs while the trigger of actOdinkiTrasKoled further down is still in progress,
    // because the modal window opens inside that call. The script must therefore be filled before
    // the trigger.
    script.then([&](QDialog& stretches) {
        ModalScript::show(stretches);
        auto* list = stretches.findChild<TOdcinkiTrKol*>();
        EXPECT_NE(list, nullptr);
        // Queued from inside the outer step and before actDodaj is triggered, for the same reason:
        // the second dialog opens during that trigger.
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            // A cast to a reference throws std::bad_cast if some other dialog has opened, so the
            // checks below cannot run on the wrong window.
            auto& item = dynamic_cast<TOdcinekTrasyKol&>(dialog);
            EXPECT_EQ(item.windowTitle(), QStringLiteral("Odcinek trasy kolędowej Centrum"));
            EXPECT_EQ(item.edtZakres->text(), QStringLiteral("wszystkie numery"));
            EXPECT_EQ(item.cbxRodzNum->currentText(), QStringLiteral("wszystkie"));
            item.cbxMiejscowosc->setCurrentIndex(item.cbxMiejscowosc->findText(QStringLiteral("Zawoja")));
            // Qt sends activated only when the user picks an entry, not on setCurrentIndex. The
            // signal is therefore emitted by hand to run what a real choice would run.
            emit item.cbxMiejscowosc->activated(item.cbxMiejscowosc->currentIndex());
            // Długa and Krótka; Polna belongs to Skawica and is left out.
            EXPECT_EQ(item.cbxUlica->count(), 2);
            item.cbxUlica->setCurrentIndex(item.cbxUlica->findText(QStringLiteral("Krótka")));
            emit item.cbxUlica->activated(item.cbxUlica->currentIndex());
            item.cbxMiejscowosc->setCurrentIndex(item.cbxMiejscowosc->findText(QStringLiteral("Skawica")));
            emit item.cbxMiejscowosc->activated(item.cbxMiejscowosc->currentIndex());
            // Only Polna is listed, with no blank entry. It is not picked on the user's behalf
            // either, so the current text below is empty.
            EXPECT_EQ(item.cbxUlica->count(), 1);
            EXPECT_EQ(item.cbxUlica->currentText(), QString()) << "the street of Zawoja is gone";
            SaveScreenshot(item, QStringLiteral("TOdcinekTrasyKol"));
            item.btnZapisz->click();
            return dialog.result();
        });
        list->actDodaj->trigger();
        // Once the dialog has closed, the list stands on the new stretch and already shows the
        // name of its locality.
        EXPECT_EQ(list->DataSet()->text(QStringLiteral("MPRF_NAZWA")), QStringLiteral("Skawica"));
        SaveScreenshot(stretches, QStringLiteral("TOdcinkiTrKol"));
        return QDialog::Accepted;
    });
    window.actOdinkiTrasKoled->trigger();
    EXPECT_EQ(script.unexpected(), 0);
    SaveScreenshot(window, QStringLiteral("TTrasyKoledowe"));
    // Krótka was chosen and then dropped by the change of locality, so the saved row must hold
    // NULL for the street and not the old key.
    EXPECT_EQ(count(QStringLiteral("odcinki_tras_koled"),
                    QStringLiteral("otk_mprf_id = %1 AND otk_ump_id IS NULL").arg(skawica)),
              1);
}

TEST_F(RoutesTest, RouteWithStretchesIsNotDeleted)
{
    const int route = addRoute(QStringLiteral("Centrum"), 10);
    addStretch(route, zawoja, dluga, QStringLiteral("1-20"));
    TdmfTrasyKol module;
    module.qryTrasy->open();
    // The answer is set up before the deletion asks for it. The user agrees here, so what stops
    // the deletion is the stretch and not a "no".
    presenter.answer(true);
    EXPECT_FALSE(DeleteWithConfirm(module.qryTrasy));
    EXPECT_EQ(presenter.last().text, QStringLiteral("Nie można usunąć Trasy kolędowej ponieważ jest w użyciu"));
    EXPECT_EQ(count(QStringLiteral("trasy_koledowe")), 1);
}

// Two routes of one name, and one whose name starts with a blank: each prints its own
// stretches only.
TEST_F(RoutesTest, RoutePrintSelectsTheRouteByItsKey)
{
    // The two routes named Góra differ only in key, order number and stretches, so a print that
    // chose by name would mix "1-20" with "od 100" or give a wrong total.
    const int first = addRoute(QStringLiteral("Góra"), 10);
    const int second = addRoute(QStringLiteral("Góra"), 20);
    const int blank = addRoute(QStringLiteral(" Zagórze"), 30);
    addStretch(first, zawoja, dluga, QStringLiteral("1-20"));
    addStretch(first, zawoja, krotka, QStringLiteral("2-40"));
    addStretch(second, skawica, polna, QStringLiteral("od 100"));
    // No street here, so this also covers printing a stretch that has only a locality.
    addStretch(blank, skawica, 0, QStringLiteral("całość"));
    struct Case {
        const char* name;
        int route;
        QStringList printed, absent;
        const char* count;
    } cases[] = {
        {"first of two", first, {QStringLiteral("1-20"), QStringLiteral("2-40"), QStringLiteral("Długa")},
         {QStringLiteral("od 100")}, "Razem odcinków trasy: 2"},
        {"second of two", second, {QStringLiteral("od 100"), QStringLiteral("Polna")}, {QStringLiteral("1-20")},
         "Razem odcinków trasy: 1"},
        {"leading blank", blank, {QStringLiteral("Zagórze"), QStringLiteral("całość")}, {QStringLiteral("1-20")},
         "Razem odcinków trasy: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TprtWydrukTrasyKol print;
        print.SetKey(c.route);
        // Fills the list and selects the route given to SetKey, so the key has to be set first.
        print.FillRoutes();
        // Routes of the same name stay separate entries: two Góra and one Zagórze.
        EXPECT_EQ(print.cbxTrasa->count(), 3);
        EXPECT_EQ(print.cbxTrasa->currentData().toInt(), c.route);
        EXPECT_TRUE(print.btnShowPreview->isEnabled());
        // The three cases export twice each to this one path, so every export is read back before
        // the next one replaces the file.
        const QString file = pdfFile("trasa.pdf");
        ASSERT_EQ(print.ExportPdf(file), TbcPrint::TExportResult::Saved);
        KeepPrintedFile(file);
        const PdfText pdf = ReadPdf(file);
        EXPECT_TRUE(pdf.all().contains(QStringLiteral("TRASA KOLĘDOWA")));
        for (const QString& text : c.printed)
            EXPECT_TRUE(pdf.all().contains(text)) << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(pdf.all().contains(text)) << text.toStdString();
        EXPECT_TRUE(pdf.all().contains(QString::fromUtf8(c.count)));
        // By its name with only the key, never shown (olvex --print TprtWydrukTrasyKol --id).
        const std::unique_ptr<TbcPrintDlg> byName(CreatePrintForm(QStringLiteral("TprtWydrukTrasyKol")));
        EXPECT_EQ(byName->ParamStyle(), TPrintParams::Key);
        // The test does not call FillRoutes this time, so the key alone must be enough for
        // ExportPdf to find the route. The same total as above shows that it did.
        byName->SetKey(c.route);
        ASSERT_EQ(byName->ExportPdf(file), TbcPrint::TExportResult::Saved);
        EXPECT_TRUE(ReadPdf(file).all().contains(QString::fromUtf8(c.count)));
    }
}

TEST_F(RoutesTest, RouteListPrintsByOrderNumberOrByName)
{
    // Inserted in an order that fits neither case: Bór, Centrum, Ameryka. By number the print must
    // give Centrum (10), Bór (20), Ameryka (30), and by name exactly the reverse, so a print that
    // ignored the chosen button would fail one of the cases.
    addRoute(QStringLiteral("Bór"), 20);
    addRoute(QStringLiteral("Centrum"), 10);
    addRoute(QStringLiteral("Ameryka"), 30);
    struct Case {
        const char* name;
        bool alphabetical;
        QStringList order;
    } cases[] = {
        {"by order number", false, {QStringLiteral("Centrum"), QStringLiteral("Bór"), QStringLiteral("Ameryka")}},
        {"alphabetical", true, {QStringLiteral("Ameryka"), QStringLiteral("Bór"), QStringLiteral("Centrum")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TprtWydrukListyTras print;
        (c.alphabetical ? print.rbtAlfabetyczny : print.rbtLp)->setChecked(true);
        // Two file names, so the second print does not overwrite the first.
        const QString file = pdfFile(c.alphabetical ? "trasy_alfabetycznie.pdf" : "trasy.pdf");
        ASSERT_EQ(print.ExportPdf(file), TbcPrint::TExportResult::Saved);
        KeepPrintedFile(file);
        const QString text = ReadPdf(file).all();
        EXPECT_TRUE(text.contains(QStringLiteral("LISTA TRAS KOLĘDOWYCH")));
        EXPECT_TRUE(text.contains(QStringLiteral("Razem tras kolędowych: 3")));
        // The order is read from positions in the extracted text. The notes repeat the name after
        // "opis ", and indexOf takes the first occurrence.
        EXPECT_LT(text.indexOf(c.order[0]), text.indexOf(c.order[1]));
        EXPECT_LT(text.indexOf(c.order[1]), text.indexOf(c.order[2]));
        // The list prints the notes of a route as well as its name; addRoute built this text.
        EXPECT_TRUE(text.contains(QStringLiteral("opis Bór")));
    }
}

}  // namespace
}  // namespace olvex::test
