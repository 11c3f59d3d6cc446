// The banns register: the Sundays a new entry proposes, the two parties chosen and cleared
// in the entry window, the civil permission's office, and the two prints read back as PDF.
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "forms/dbcheckbox.h"
#include "forms/dblineedit.h"
#include "forms/recordlink.h"
#include "printing/printdlg.h"
#include "registers/dmzapowiedzi.h"
#include "registers/kzapowiedzi.h"
#include "report/pdftext.h"
#include "pastoralfixture.h"

namespace olvex::test {

namespace {

// Runs the banns register against a real database in three ways: through its data module alone,
// through the list and entry windows, and through prints exported to PDF and read back as text.
// Rows made by addBanns go in by plain SQL, so none of the module's proposals or required-value
// checks apply to them. A modal window is answered by a step queued in a ModalScript, which has to
// be queued before the action that opens the window is triggered. The pickers hand over whatever
// chosenPerson or chosenOffice holds at the moment of the click, so a test sets these first.
class BannsTest : public PastoralTest {
protected:
    // An entry of the register; the wedding date and the entry date as given.
    static int addBanns(int year, int number, int groom, int bride, const QDate& entered, bool announced = false)
    {
        const int id = NewId(QStringLiteral("g_zapowiedzi"));
        // The entry date is bound once as :dt and fills three columns: the date of entry and the
        // first two banns. The wedding falls 28 days later, so an entry of 2010-03-09 has its
        // wedding on 2010-04-06. The third banns date, the civil statuses and the parishes are not
        // written; a test that needs one updates the row by the returned id.
        connection().execute(
            QStringLiteral("INSERT INTO zapowiedzi (zap_id, zap_rok, zap_lp, zap_dt, zap_f_ogloszono, zap_on_o_id, "
                           "zap_ona_o_id, zap_dt_zap1, zap_dt_zap2, zap_dt_slubu) "
                           "VALUES (:id, :rok, :lp, :dt, :f, :on, :ona, :dt, :dt, :slub)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("rok"), year},
             {QStringLiteral("lp"), number},
             {QStringLiteral("dt"), entered},
             {QStringLiteral("f"), announced ? 1 : 0},
             {QStringLiteral("on"), groom},
             {QStringLiteral("ona"), bride},
             {QStringLiteral("slub"), entered.addDays(28)}});
        return id;
    }
};

}  // namespace

// A new entry is made on its day and proposes the Sunday ending that week (the day itself
// on a Sunday) and the two after it for the banns, the wedding a week later; the act stays
// in the year it was entered even when the Sundays fall in the next.
TEST_F(BannsTest, ProposesTheSundaysFromTheDayOfTheEntry)
{
    struct Case {
        const char* name;
        QDate today;
        QDate first, second, third, wedding;
    };
    // The first date is the entry day plus the days left to Sunday: Wednesday 9 December adds 4
    // and gives the 13th, a Sunday adds 0, and Thursday 31 December adds 3 and gives 3 January.
    // Each later date, the wedding included, is 7 days after the one before. The rows cover both
    // ends of the week, a change of year and a leap day.
    const Case cases[] = {
        {"Wednesday", QDate(2009, 12, 9), QDate(2009, 12, 13), QDate(2009, 12, 20), QDate(2009, 12, 27),
         QDate(2010, 1, 3)},
        {"Sunday", QDate(2009, 12, 13), QDate(2009, 12, 13), QDate(2009, 12, 20), QDate(2009, 12, 27),
         QDate(2010, 1, 3)},
        {"Monday", QDate(2009, 12, 14), QDate(2009, 12, 20), QDate(2009, 12, 27), QDate(2010, 1, 3),
         QDate(2010, 1, 10)},
        {"Saturday", QDate(2009, 12, 19), QDate(2009, 12, 20), QDate(2009, 12, 27), QDate(2010, 1, 3),
         QDate(2010, 1, 10)},
        {"last day of the year", QDate(2009, 12, 31), QDate(2010, 1, 3), QDate(2010, 1, 10), QDate(2010, 1, 17),
         QDate(2010, 1, 24)},
        {"29 February", QDate(2024, 2, 29), QDate(2024, 3, 3), QDate(2024, 3, 10), QDate(2024, 3, 17),
         QDate(2024, 3, 24)},
    };
    const int groom = addPerson(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    // One saved entry numbered 1 in 2009 makes the numbering visible, since a new entry of that
    // year must then take 2. The same person stands as both parties because the names play no part
    // here.
    addBanns(2009, 1, groom, groom, QDate(2009, 1, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdmfKZapowiedzi module;
        // The module's clock is replaced before the append, because the append is what fills in
        // the dates, year and number checked below. The lambda holds the case by reference, which
        // is fine as the module ends with this turn of the loop.
        module.Today = [&c] { return c.today; };
        Dataset& q = *module.qryZap;
        q.open();
        q.append();
        EXPECT_EQ(q.value(QStringLiteral("ZAP_DT")).toDate(), c.today);
        EXPECT_EQ(q.intValue(QStringLiteral("ZAP_ROK")), c.today.year());
        // The 2009 cases expect 2, after the saved number 1; the 2024 case expects 1, as that year
        // has no entries. On 31 December 2009 the number still belongs to 2009 although all the
        // proposed dates lie in 2010.
        EXPECT_EQ(q.intValue(QStringLiteral("ZAP_LP")), c.today.year() == 2009 ? 2 : 1);
        EXPECT_EQ(q.value(QStringLiteral("ZAP_DT_ZAP1")).toDate(), c.first);
        EXPECT_EQ(q.value(QStringLiteral("ZAP_DT_ZAP2")).toDate(), c.second);
        EXPECT_EQ(q.value(QStringLiteral("ZAP_DT_ZAP3")).toDate(), c.third);
        EXPECT_EQ(q.value(QStringLiteral("ZAP_DT_SLUBU")).toDate(), c.wedding);
        EXPECT_EQ(q.value(QStringLiteral("ZAP_F_OGLOSZONO")).toInt(), 0);
        // The stored flag 0 is displayed through a separate field as a dash; the plus sign for 1
        // is checked in the last test.
        EXPECT_EQ(q.text(QStringLiteral("CLC_F_OGLOSZONO")), QStringLiteral("-"));
        // Dropping the unsaved entry keeps the table at its one saved row, so the next case's
        // expected number does not depend on the cases before it.
        q.cancel();
    }
}

// Each party's group is chosen and cleared on its own: choosing copies the names, birth,
// civil status and current parish of the person; clearing the bride empties her eleven
// fields and leaves the groom's; a groom without a civil status replaces the former one's
// with none. The office's clear button empties the office. What is saved is what was shown.
TEST_F(BannsTest, EachPartyIsChosenAndClearedOnItsOwn)
{
    // MIN yields a single value even if the name occurs twice, and null if it does not occur at
    // all, which the two asserts below catch before the ids are used.
    const QVariant bachelor = value(QStringLiteral("SELECT MIN(stc_id) FROM stany_cywilne WHERE stc_nazwa = 'kawaler'"));
    const QVariant spinster = value(QStringLiteral("SELECT MIN(stc_id) FROM stany_cywilne WHERE stc_nazwa = 'panna'"));
    ASSERT_FALSE(bachelor.isNull());
    ASSERT_FALSE(spinster.isNull());
    // The two parishes differ in locality, so a value copied into the wrong party's group shows up
    // in the compared texts.
    const int hisParish = addParish(QStringLiteral("Gorlice"), QStringLiteral("Narodzenia NMP"));
    const int herParish = addParish(QStringLiteral("Bochnia"), QStringLiteral("św. Mikołaja"));
    const int groom = addPerson(QStringLiteral("Sowa"), QStringLiteral("Adam"),
                                {{QStringLiteral("o_stc_id"), bachelor},
                                 {QStringLiteral("o_akt_p_id"), hisParish},
                                 {QStringLiteral("o_data_ur"), QDate(1990, 3, 1)},
                                 {QStringLiteral("o_miejsce_ur"), QStringLiteral("Gorlice")}});
    // The second groom has no civil status and no birth data, and his parish is the bride's.
    // Choosing him after the first must therefore blank "kawaler" and turn Gorlice into Bochnia;
    // anything left over from the first groom would be seen.
    const int other = addPerson(QStringLiteral("Kruk"), QStringLiteral("Piotr"), {{QStringLiteral("o_akt_p_id"), herParish}});
    const int bride = addPerson(QStringLiteral("Lis"), QStringLiteral("Ewa"),
                                {{QStringLiteral("o_stc_id"), spinster},
                                 {QStringLiteral("o_akt_p_id"), herParish},
                                 {QStringLiteral("o_imie2"), QStringLiteral("Maria")}});
    const int office = addRow(QStringLiteral("usc"), QStringLiteral("usc"),
                              {{QStringLiteral("usc_nazwa"), QStringLiteral("USC Gorlice")}, {QStringLiteral("usc_f_aktualny"), 1}});
    auto list = openList<TKZapowiedzi>();
    // The list mixes the stored keys (person, civil status, parish) with the looked-up names shown
    // beside them. Both kinds must be emptied, or the window would show one thing and save
    // another.
    const QStringList brideFields = QStringLiteral("ZAP_ONA_O_ID SCA_STC_NAZWA ZAP_ONA_STC_ID A_O_NAZWISKO A_O_IMIE1 "
                                                   "A_O_IMIE2 A_O_DATA_UR A_O_MIEJSCE_UR ZAP_ONA_P_ID PA_P_MIEJSCOWOSC "
                                                   "PA_P_WEZWANIE")
                                        .split(u' ');
    // What the window shows is gathered at each stage and compared in one go after it has closed,
    // so a mismatch prints the whole sequence.
    QStringList seen;
    ModalScript script;
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        // A cast to a reference throws if some other window was opened, so the step cannot go on
        // with the wrong one.
        auto& entry = dynamic_cast<TKZapowiedziPoz&>(dialog);
        Dataset& d = *entry.DataSet();
        auto shown = [&entry](const char* name) { return entry.Field<DbLineEdit>(name)->text(); };
        // The picker reads this record when the button is clicked, so it is replaced before each
        // click that chooses a person; a forgotten replacement would choose the previous person
        // again.
        chosenPerson() = personRecord(groom);
        entry.Field<TRecordLink>("btnOny")->btnPick->click();
        chosenPerson() = personRecord(bride);
        entry.Field<TRecordLink>("btnOna")->btnPick->click();
        seen << shown("edtNy") + u'|' + shown("edtNyStc") + u'|' + shown("edtNyParafia") + u'|' + shown("edtNyDataUr");
        seen << shown("edtNa") + u'|' + shown("edtNaStc") + u'|' + shown("edtNaParafia");
        entry.Field<TRecordLink>("btnOna")->btnClear->click();
        QStringList left;
        // Collects the names of bride fields that still hold a value. The expected text starts
        // with an empty part, and a failure names the fields that were left.
        for (const QString& f : brideFields)
            if (!d.isNull(f))
                left << f;
        seen << left.join(u',') + u'|' + shown("edtNa") + u'|' + shown("edtNy") + u'|' + shown("edtNyParafia");
        chosenPerson() = personRecord(other);
        entry.Field<TRecordLink>("btnOny")->btnPick->click();
        seen << shown("edtNy") + u'|' + shown("edtNyStc") + u'|' + shown("edtNyParafia");
        chosenPerson() = personRecord(bride);
        entry.Field<TRecordLink>("btnOna")->btnPick->click();
        // The office is handed over as a record with upper-case column names, here just the key
        // and the name.
        chosenOffice() = {{QStringLiteral("USC_ID"), office}, {QStringLiteral("USC_NAZWA"), QStringLiteral("USC Gorlice")}};
        entry.Field<TRecordLink>("btnUsc")->btnPick->click();
        seen << shown("edtUsc");
        entry.Field<TRecordLink>("btnUsc")->btnClear->click();
        // The second part is the null test written as a number: 1 means the stored office key is
        // empty too, not merely the text on screen.
        seen << shown("edtUsc") + u'|' + QString::number(d.isNull(QStringLiteral("ZAP_ZEZWUSC_USC_ID")));
        // No date is typed in this window, so the save relies on the dates proposed for the new
        // entry to meet the required ones.
        entry.btnZapisz->click();
        return dialog.result();
    });
    // The window runs inside this call and the queued step answers it; nothing left pending
    // afterwards proves that it opened.
    list->actDodaj->trigger();
    EXPECT_EQ(script.pending(), 0);
    // The text after << is evaluated only when the check fails, that is, when there is a last
    // message to show.
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Adam Sowa|kawaler|Gorlice|1990-03-01"),
                                 QStringLiteral("Ewa Maria Lis|panna|Bochnia"), QStringLiteral("||Adam Sowa|Gorlice"),
                                 QStringLiteral("Piotr Kruk||Bochnia"), QStringLiteral("USC Gorlice"),
                                 QStringLiteral("|1")}));
    // No condition is needed, as the table was emptied before the test and holds just the entry
    // saved above.
    const QVariantList stored = row(QStringLiteral("SELECT zap_on_o_id, zap_on_stc_id, zap_on_p_id, zap_ona_o_id, "
                                                   "zap_ona_stc_id, zap_ona_p_id, zap_zezwusc_usc_id FROM zapowiedzi"));
    // row() gives an empty list when nothing was stored, so the size is asserted before the values
    // are indexed.
    ASSERT_EQ(stored.size(), 7);
    EXPECT_EQ(stored[0].toInt(), other);
    // The bachelor status copied from the first groom must be gone from the stored row as well,
    // and the parish below is the one of the second groom.
    EXPECT_TRUE(stored[1].isNull());
    EXPECT_EQ(stored[2].toInt(), herParish);
    EXPECT_EQ(stored[3].toInt(), bride);
    EXPECT_EQ(stored[4], spinster);
    EXPECT_EQ(stored[5].toInt(), herParish);
    EXPECT_TRUE(stored[6].isNull());
}

// A save without one of the required values names it and keeps the entry in edit.
TEST_F(BannsTest, ASaveWithoutARequiredValueNamesIt)
{
    const int groom = addPerson(QStringLiteral("Wilk"), QStringLiteral("Jan"));
    const int bride = addPerson(QStringLiteral("Sarna"), QStringLiteral("Ola"));
    struct Case {
        const char* field;
        const char* label;
    };
    const Case cases[] = {{"ZAP_ON_O_ID", "Narzeczony"},   {"ZAP_ONA_O_ID", "Narzeczona"},
                          {"ZAP_DT_ZAP1", "Zapowiedź I"},  {"ZAP_DT_ZAP2", "Zapowiedź II"},
                          {"ZAP_DT_SLUBU", "Data ślubu"}};
    // Each case fills in both parties, takes the dates from the append, and then empties one
    // field, so the refusal can concern that field alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TdmfKZapowiedzi module;
        Dataset& q = *module.qryZap;
        q.open();
        q.append();
        q.setValue(QStringLiteral("ZAP_ON_O_ID"), groom);
        q.setValue(QStringLiteral("ZAP_ONA_O_ID"), bride);
        q.setValue(QString::fromLatin1(c.field), QVariant());
        // The label is read as UTF-8 because of its Polish letters. A save that went through would
        // return an empty text and fail here too.
        EXPECT_EQ(postRefusal(q), QStringLiteral("Pole „%1” musi być wypełnione.").arg(QString::fromUtf8(c.label)));
        EXPECT_TRUE(q.isEditing());
        q.cancel();
    }
    // Counts over all the cases together: not one refused save may have left a row behind.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM zapowiedzi")).toInt(), 0);
}

// The notice board lists the couples entered within the range whose banns are not marked as
// announced, each in its frame with number/year, names, birth, parents, address and civil
// status; printing marks nothing. The short list selects by the entry date, not the wedding.
TEST_F(BannsTest, TheNoticeBoardLeavesOutAnnouncedBannsAndMarksNothing)
{
    const QVariant bachelor = value(QStringLiteral("SELECT MIN(stc_id) FROM stany_cywilne WHERE stc_nazwa = 'kawaler'"));
    // The groom has birth, parents and address filled in while the bride has names alone, so the
    // detailed lines looked for in the print come from him.
    const int groom = addPerson(QStringLiteral("Zięba"), QStringLiteral("Marek"),
                                {{QStringLiteral("o_data_ur"), QDate(1995, 5, 6)},
                                 {QStringLiteral("o_miejsce_ur"), QStringLiteral("Tarnów")},
                                 {QStringLiteral("o_ojciec_imie"), QStringLiteral("Józef")},
                                 {QStringLiteral("o_matka_imie1"), QStringLiteral("Anna")},
                                 {QStringLiteral("o_a_miejscowosc"), QStringLiteral("Lipnica Dolna")},
                                 {QStringLiteral("o_a_nr_domu"), QStringLiteral("12")}});
    const int bride = addPerson(QStringLiteral("Wrona"), QStringLiteral("Zofia"));
    const int announcedGroom = addPerson(QStringLiteral("Ogłoszony"), QStringLiteral("Jan"));
    const int laterGroom = addPerson(QStringLiteral("Późniejszy"), QStringLiteral("Jan"));
    const int first = addBanns(2010, 1, groom, bride, QDate(2010, 3, 2));
    // The civil status is set on the entry and not on the person, whose own status stays empty;
    // "Stan cywilny: kawaler" in the print can thus come only from the banns row.
    connection().execute(QStringLiteral("UPDATE zapowiedzi SET zap_on_stc_id = :s WHERE zap_id = :id"),
                         {{QStringLiteral("s"), bachelor}, {QStringLiteral("id"), first}});
    // This one was entered within March but is already announced, and the next is unannounced but
    // entered one day past the range. Each is kept off the board by a single reason, so each
    // condition is tested by itself.
    addBanns(2010, 2, announcedGroom, bride, QDate(2010, 3, 9), true);
    addBanns(2010, 3, laterGroom, bride, QDate(2010, 4, 1));
    std::unique_ptr<TbcPrintDlg> board(CreatePrintForm(QStringLiteral("TprtZapoGablota")));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->windowTitle(), QStringLiteral("Wydruk ogłoszeń zapowiedzi do gabloty"));
    board->SetDateRange(QDate(2010, 3, 1), QDate(2010, 3, 31));
    ASSERT_EQ(board->ExportPdf(pdfFile("gablota.pdf")), TbcPrint::TExportResult::Saved);
    // Runs of spaces and line breaks become single spaces, so a phrase is found even where the
    // print wraps it.
    const QString text = ReadPdf(pdfFile("gablota.pdf")).all().simplified();
    for (const char* expected :
         {"ZAPOWIEDZI", "Zapowiedź nr 1/2010", "Narzeczony: Marek Zięba", "Narzeczona: Zofia Wrona",
          "Rodzice: Józef i Anna", "Stan cywilny: kawaler", "Miejsce zamieszkania: Lipnica Dolna 12",
          "zamierzają zawrzeć związek małżeński."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Data i miejsce urodzenia:"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ogłoszony")));
    EXPECT_FALSE(text.contains(QStringLiteral("Późniejszy")));
    EXPECT_FALSE(text.contains(QStringLiteral("System: Olvex")));
    // The single flag is the one inserted with the second entry; had the export marked the first
    // couple as announced, the sum would be 2.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(zap_f_ogloszono) FROM zapowiedzi")).toInt(), 1);

    // The short list: by the date of entry (the wedding of the third is in the range's next month).
    std::unique_ptr<TbcPrintDlg> list(CreatePrintForm(QStringLiteral("TprtSkrWykazAktowZapo")));
    ASSERT_NE(list, nullptr);
    list->SetDateRange(QDate(2010, 3, 1), QDate(2010, 3, 31));
    ASSERT_EQ(list->ExportPdf(pdfFile("wykaz_zapo.pdf")), TbcPrint::TExportResult::Saved);
    const QString short_ = ReadPdf(pdfFile("wykaz_zapo.pdf")).all().simplified();
    // The total of 2 includes the announced entry, which this print does not leave out. Its
    // wedding on 6 April lies outside March, so its presence shows that the date of entry decides.
    for (const char* expected : {"WYCIĄG Z KSIĘGI ZAPOWIEDZI", "ZA OKRES OD", "2010/1", "Zięba Marek", "Wrona Zofia",
                                 "2010/2", "Ogłoszony Jan", "Razem aktów: 2"})
        EXPECT_TRUE(short_.contains(QString::fromUtf8(expected))) << expected << "\n" << short_.toStdString();
    EXPECT_FALSE(short_.contains(QStringLiteral("Późniejszy")));
}

// The list's print drop-down offers the short list and the notice board, in this order,
// each starting with the current month; the list shows "+" for announced banns.
TEST_F(BannsTest, TheListOffersItsPrintsAndShowsTheAnnouncedFlag)
{
    const int groom = addPerson(QStringLiteral("Gil"), QStringLiteral("Jan"));
    addBanns(2011, 1, groom, groom, QDate(2011, 5, 1), true);
    auto list = openList<TKZapowiedzi>();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Księga Zapowiedzi"));
    EXPECT_EQ(list->DataSet()->text(QStringLiteral("CLC_F_OGLOSZONO")), QStringLiteral("+"));
    const QList<QAction*> prints = list->pmnPrint->actions();
    ASSERT_EQ(prints.size(), 2);
    EXPECT_EQ(prints[0]->text(), QStringLiteral("&Skrócony wykaz aktów"));
    EXPECT_EQ(prints[1]->text(), QStringLiteral("&Gablota"));
    const QDate today = QDate::currentDate();
    // Both windows are opened in turn with a script of their own, and their dates and label are
    // copied out while the window is open. Rejecting the window ends it without printing.
    for (QAction* print : prints) {
        SCOPED_TRACE(print->text().toStdString());
        ModalScript script;
        QDate from, to;
        QString label;
        script.then([&](QDialog& dialog) {
            auto& window = dynamic_cast<TbcPrintDlg&>(dialog);
            from = window.dtpkrData0->date();
            to = window.dtpkrData1->date();
            label = window.lblData0->text();
            return int(QDialog::Rejected);
        });
        print->trigger();
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(from, QDate(today.year(), today.month(), 1));
        // The range ends on the real last day of the month, for example the 29th in February 2024.
        EXPECT_EQ(to, QDate(today.year(), today.month(), today.daysInMonth()));
        EXPECT_EQ(label, QStringLiteral("Data wpisu do księgi od:"));
    }
}

}  // namespace olvex::test
