// The three registers as the user meets them: opened from "Duszpasterstwo" of the main
// window, their entry windows laid out, and every text of their prints inside its cell,
// with a register filled as a real one is. With OLVEX_SCREENSHOT_DIR set, the entry windows
// are saved there as pictures and the prints as PDF files.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <functional>

#include "printing/printdlg.h"
#include "registers/kbierzmowanych.h"
#include "registers/kpkomunii.h"
#include "registers/kzapowiedzi.h"
#include "pastoralfixture.h"
#include "printfit.h"

namespace olvex::test {

// Adds to the shared fixture a user who can log in to the main window, and a set of acts with long
// texts for the prints and entry windows.
class PastoralWindowsTest : public PastoralTest {
protected:
    static void SetUpTestSuite()
    {
        // A static method of this name hides the base's, so the base's has to be called
        // explicitly, and before the user is added.
        PastoralTest::SetUpTestSuite();
        addUser(QStringLiteral("PROBOSZCZ"), QStringLiteral("Jan"), QStringLiteral("Kowal"), QStringLiteral("a"), true,
                true);
    }
    // One act of each register with texts as long as a real register's.
    static void fillLongActs()
    {
        // Two parishes, so that the groom can be baptised in one and the bride in the other, and
        // the longer parish name reaches the prints too.
        const int ours = addParish(QStringLiteral("Lipnica Dolna"), QStringLiteral("św. Marcina Biskupa"), true);
        const int other = addParish(QStringLiteral("Brzesko"),
                                    QStringLiteral("Narodzenia Najświętszej Maryi Panny i św. Jakuba Apostoła"));
        // The marital statuses are looked up by name instead of by a fixed id; MIN reduces the
        // result to a single value even if a name occurs twice.
        const QVariant widower = value(QStringLiteral("SELECT MIN(stc_id) FROM stany_cywilne WHERE stc_nazwa = 'wdowiec'"));
        const QVariant spinster = value(QStringLiteral("SELECT MIN(stc_id) FROM stany_cywilne WHERE stc_nazwa = 'panna'"));
        const int school = addRow(QStringLiteral("szkoly"), QStringLiteral("szk"),
                                  {{QStringLiteral("szk_nazwa"),
                                    QStringLiteral("Szkoła Podstawowa im. Świętego Jana Pawła II w Lipnicy Dolnej")},
                                   {QStringLiteral("szk_f_aktualny"), 1}});
        // Starts from the caller's own fields and then inserts the shared ones, so a shared field
        // replaces one of the same name passed in more. The callers pass just the parish of
        // baptism, which is not among the shared fields.
        auto person = [](const char* surname, const char* first, const char* second, const QVariantMap& more) {
            QVariantMap all = more;
            all.insert(QStringLiteral("o_imie2"), QString::fromUtf8(second));
            all.insert(QStringLiteral("o_data_ur"), QDate(1998, 11, 28));
            all.insert(QStringLiteral("o_miejsce_ur"), QStringLiteral("Kędzierzyn-Koźle"));
            all.insert(QStringLiteral("o_ojciec_imie"), QStringLiteral("Bartłomiej"));
            all.insert(QStringLiteral("o_matka_imie1"), QStringLiteral("Małgorzata"));
            all.insert(QStringLiteral("o_a_miejscowosc"), QStringLiteral("Lipnica Dolna"));
            all.insert(QStringLiteral("o_a_ulica"), QStringLiteral("Ks. Stanisława Konarskiego"));
            all.insert(QStringLiteral("o_a_nr_domu"), QStringLiteral("128A"));
            all.insert(QStringLiteral("o_a_nr_lokalu"), QStringLiteral("14"));
            all.insert(QStringLiteral("o_chrzest_data"), QDate(1999, 1, 1));
            return addPerson(QString::fromUtf8(surname), QString::fromUtf8(first), all);
        };
        // The groom's surname alone has 31 characters, which puts the name cells under strain.
        const int groom = person("Chmielewski-Brzęczyszczykiewicz", "Władysław", "Bartłomiej",
                                 {{QStringLiteral("o_chrzest_p_id"), other}});
        const int bride = person("Wiśniewska-Żółtowska", "Magdalena", "Aleksandra", {{QStringLiteral("o_chrzest_p_id"), ours}});
        // The id is fixed, so this method can run once per test, on registers that hold no such
        // act. The five dates, from the entry on 4 June to the wedding on 29 June, lie in June
        // 2025, inside the range the date-based prints are given.
        connection().execute(
            QStringLiteral("INSERT INTO zapowiedzi (zap_id, zap_rok, zap_lp, zap_dt, zap_f_ogloszono, zap_on_o_id, "
                           "zap_on_p_id, zap_on_stc_id, zap_ona_o_id, zap_ona_p_id, zap_ona_stc_id, zap_dt_zap1, "
                           "zap_dt_zap2, zap_dt_zap3, zap_dt_slubu) VALUES (1, 2025, 128, '2025-06-04', 0, :y, :py, "
                           ":scy, :a, :pa, :sca, '2025-06-08', '2025-06-15', '2025-06-22', '2025-06-29')"),
            {{QStringLiteral("y"), groom}, {QStringLiteral("py"), other}, {QStringLiteral("scy"), widower},
             {QStringLiteral("a"), bride}, {QStringLiteral("pa"), ours}, {QStringLiteral("sca"), spinster}});
        // The entry date, 4 June, lies in the June range although the confirmation itself was on
        // 31 May. The bride doubles as the witness, which saves a third person.
        connection().execute(
            QStringLiteral("INSERT INTO bierzmowania (bie_id, bie_rok, bie_lp, bie_dt_wpisu, bie_dt, bie_miejsce, "
                           "bie_o_id, bie_imie, bie_szafarz, bie_swiadek_o_id) VALUES (1, 2025, 128, '2025-06-04', "
                           "'2025-05-31', 'Lipnica Dolna', :o, 'Bartłomiej', "
                           "'bp Stanisław Kazimierz Wielgosz-Brzozowski', :s)"),
            {{QStringLiteral("o"), groom}, {QStringLiteral("s"), bride}});
        // Flag 0 makes act 127 for the bride and flag 1 act 128 for the groom. Both are marked as
        // prepared and as having received, so the same two acts can serve the different yearbook
        // prints.
        for (int flag : {0, 1})
            connection().execute(
                QStringLiteral("INSERT INTO pierwsze_komunie (pkm_id, pkm_rok, pkm_lp, pkm_dt_wpisu, pkm_f_metryka_chr, "
                               "pkm_f_przygotowany, pkm_f_przyjal, pkm_dt, pkm_o_id, pkm_szk_id, pkm_klasa) VALUES "
                               "(:id, 2025, :lp, '2025-02-04', 0, 1, 1, '2025-05-18', :o, :szk, 'III a/b')"),
                {{QStringLiteral("id"), 1 + flag}, {QStringLiteral("lp"), 127 + flag},
                 {QStringLiteral("o"), flag ? groom : bride}, {QStringLiteral("szk"), school}});
    }
};

// "Duszpasterstwo" › each register's item opens it maximised, with its window menu after
// "&Edycja"; choosing it again brings back the same window.
TEST_F(PastoralWindowsTest, TheMainMenuOpensEachRegister)
{
    struct Case {
        const char* item;
        const char* className;
        const char* caption;
        // Kept apart from item because the two can differ in where the mnemonic stands, as they do
        // for First Communions.
        const char* windowMenu;
    };
    const Case cases[] = {
        {"Księga &Bierzmowanych", "TKBierzmowanych", "Księga Bierzmowanych", "Księga &Bierzmowanych"},
        {"Księga &Zapowiedzi", "TKZapowiedzi", "Księga Zapowiedzi", "Księga &Zapowiedzi"},
        {"Księga &Pierwszych Komunii", "TKPKomunii", "Księga Pierwszych Komunii", "&Księga Pierwszych Komunii"},
    };
    auto main = loggedInMain(QStringLiteral("PROBOSZCZ"), QStringLiteral("a"));
    QMenu* pastoral = main->topMenu(QStringLiteral("&Duszpasterstwo"));
    // Stops the test here, as the loop below goes through the menu's actions.
    ASSERT_NE(pastoral, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        QAction* open = nullptr;
        // The text is compared with its ampersand, so a moved mnemonic also counts as a missing
        // item.
        for (QAction* a : pastoral->actions())
            if (a->text() == QString::fromUtf8(c.item))
                open = a;
        ASSERT_NE(open, nullptr);
        // Checked before the trigger, because triggering a disabled action does nothing and the
        // failure would then look like a missing window.
        EXPECT_TRUE(open->isEnabled());
        open->trigger();
        QMdiSubWindow* sub = FindChild(QString::fromLatin1(c.className), main.get());
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_EQ(sub->widget()->windowTitle(), QString::fromUtf8(c.caption));
        QStringList captions;
        // Hidden menus are left out, since one standing between the two would spoil the check of
        // what follows "&Edycja" on screen.
        for (QAction* a : main->menuBar()->actions())
            if (a->isVisible())
                captions << a->text();
        const qsizetype edit = captions.indexOf(QStringLiteral("&Edycja"));
        // A missing menu gives -1, and edit + 1 would then point at the first menu. Past the end
        // of the list, value() returns an empty text, so a missing window menu fails the
        // comparison instead of crashing.
        ASSERT_GE(edit, 0);
        EXPECT_EQ(captions.value(edit + 1), QString::fromUtf8(c.windowMenu)) << captions.join(u'|').toStdString();
        open->trigger();
        EXPECT_EQ(ChildCount(QString::fromLatin1(c.className), main.get()), 1);
        // Closed before the next register is opened, so that its menu is not still in the bar when
        // the next one is looked for.
        sub->close();
    }
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
}

// Every heading and value of the seven prints, with acts whose texts are as long as a
// real register's, is as tall and as wide as its box.
TEST_F(PastoralWindowsTest, EveryTextOfThePrintsFitsItsCell)
{
    fillLongActs();
    // The yearbooks are handed a year and the other prints a date range; both match the acts that
    // fillLongActs saves, which are of 2025 with banns and confirmation entered on 4 June.
    const auto year = [](TbcPrintDlg& w) {
        w.SetYear(2025);
        w.FillYearList();
    };
    const auto june = [](TbcPrintDlg& w) { w.SetDateRange(QDate(2025, 6, 1), QDate(2025, 6, 30)); };
    // Each print is named by its class and paired with the hand-over it needs, so a new print is
    // one more row here.
    const std::pair<const char*, std::function<void(TbcPrintDlg&)>> prints[] = {
        {"TprtRocznikKsBie", year},
        {"TprtSkrWykazAktowBie", june},
        {"TprtSkrWykazAktowZapo", june},
        {"TprtZapoGablota", june},
        {"TprtRocznikPKomPrzystepujacy", year},
        {"TprtRocznikPKomPrzygotowani", year},
        {"TprtRocznikPKomPrzyjely", year},
    };
    for (const auto& [name, handOver] : prints)
        ExpectEveryTextFits(name, handOver, 5);
}

// The entry windows of the three registers open on a filled entry with every field bound;
// with OLVEX_SCREENSHOT_DIR set they are saved as pictures.
TEST_F(PastoralWindowsTest, TheEntryWindowsOpenOnAFilledEntry)
{
    // Gives each list an act to open; without it the name fields would have nothing to show.
    fillLongActs();
    struct Case {
        const char* entry;
        std::function<std::unique_ptr<TbcKsiega>()> open;
    };
    // Each list is handed over as its base type, so one loop can drive the three through the same
    // actPopraw.
    const Case cases[] = {
        {"TKBierzmowanychPoz", [] { return std::unique_ptr<TbcKsiega>(openList<TKBierzmowanych>()); }},
        {"TKZapowiedziPoz", [] { return std::unique_ptr<TbcKsiega>(openList<TKZapowiedzi>()); }},
        {"TKPKomuniiPoz", [] { return std::unique_ptr<TbcKsiega>(openList<TKPKomunii>()); }},
    };
    // Empty when the variable is not set, and then no picture is written.
    const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        auto list = c.open();
        ModalScript script;
        QStringList empty;
        // Queued before the action is triggered, because a modal window holds up the code that
        // opened it and has to be dealt with from inside. The captured variables are still alive
        // then, as the step runs during the trigger below.
        script.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            // Lets pending layout and paint events run, so that the picture shows the finished
            // window.
            QApplication::processEvents();
            EXPECT_EQ(dialog.objectName(), QString::fromLatin1(c.entry));
            // The shown names of the persons are filled (the joins and the bindings agree).
            for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
                if (edit->objectName().startsWith(QStringLiteral("edtN")) && edit->text().isEmpty() &&
                    edit->objectName().size() <= 5)
                    empty << edit->objectName();
            if (!folder.isEmpty())
                dialog.grab().save(QDir(folder).filePath(QString::fromLatin1(c.entry) + QStringLiteral(".png")));
            // Ends as a refusal, since the test just looks at the entry and has nothing to save.
            return int(QDialog::Rejected);
        });
        list->actPopraw->trigger();
        // Shows that the dialog really appeared. Had it not, the list of empty fields would be
        // empty too and the next check would pass without having looked at anything.
        EXPECT_EQ(script.pending(), 0);
        EXPECT_TRUE(empty.isEmpty()) << empty.join(u',').toStdString();
        if (!folder.isEmpty())
            list->grab().save(QDir(folder).filePath(QString::fromLatin1(c.entry).chopped(3) + QStringLiteral(".png")));
    }
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
}

}  // namespace olvex::test
