// The confirmation register: a new entry without a confirmation date, the minister typed or
// chosen, the confirmed person's birth and baptism shown as chosen, and the two prints.
#include <QPushButton>
#include <QToolButton>

#include "forms/dbcomboedit.h"
#include "forms/dblineedit.h"
#include "forms/dbmemo.h"
#include "forms/recordlink.h"
#include "printing/printdlg.h"
#include "registers/dmbierzmowania.h"
#include "registers/kbierzmowanych.h"
#include "report/pdftext.h"
#include "pastoralfixture.h"

namespace olvex::test {

namespace {

// Both prints and the entry checks need acts already in the table, so the fixture adds a helper
// that writes them by SQL. This goes round the register's own dataset, which would number and date
// an entry by itself, and lets a test pick the year, the number and both dates freely.
class ConfirmationTest : public PastoralTest {
protected:
    // Two dates of the same type follow each other: the first goes to bie_dt_wpisu, the second to
    // bie_dt. Swapping them still compiles but turns the date-range test around. The confirmation
    // name and the minister are fixed, and the yearbook test looks for that minister in its text.
    static int addAct(int year, int number, int person, const QDate& entered, const QDate& confirmed,
                      const QVariant& witness = {})
    {
        // The id is drawn before the insert, so it can be returned without reading the row back.
        const int id = NewId(QStringLiteral("g_bierzmowania"));
        connection().execute(
            QStringLiteral("INSERT INTO bierzmowania (bie_id, bie_rok, bie_lp, bie_dt_wpisu, bie_dt, bie_o_id, bie_imie, "
                           "bie_szafarz, bie_swiadek_o_id) VALUES (:id, :rok, :lp, :wpis, :dt, :o, 'Paweł', "
                           "'bp. Jan Biskup', :s)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("rok"), year},
             {QStringLiteral("lp"), number},
             {QStringLiteral("wpis"), entered},
             {QStringLiteral("dt"), confirmed},
             {QStringLiteral("o"), person},
             {QStringLiteral("s"), witness}});
        return id;
    }
};

}  // namespace

// A new entry is numbered in this year, dated today and has no confirmation date; a save
// without the date, the confirmed or the confirmation name names the missing one.
TEST_F(ConfirmationTest, ANewEntryWaitsForItsDatePersonAndName)
{
    const int person = addPerson(QStringLiteral("Mazur"), QStringLiteral("Jan"));
    const int year = QDate::currentDate().year();
    // Number 1 of the current year is taken here, which is why each new entry below must get
    // number 2.
    addAct(year, 1, person, QDate(year, 1, 1), QDate(year, 1, 1));
    struct Case {
        const char* missing;
        const char* label;
    };
    const Case cases[] = {{"BIE_DT", "Data bierzmowania"}, {"BIE_O_ID", "Bierzmowany"}, {"BIE_IMIE", "Imię z bierzmowania"}};
    // Each pass builds its own module and stores nothing, so the expected number stays 2 all three
    // times.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        TdmfKBierzmowanych module;
        Dataset& q = *module.qryBie;
        q.open();
        q.append();
        EXPECT_EQ(q.value(QStringLiteral("BIE_DT_WPISU")).toDate(), QDate::currentDate());
        EXPECT_EQ(q.intValue(QStringLiteral("BIE_ROK")), year);
        EXPECT_EQ(q.intValue(QStringLiteral("BIE_LP")), 2);
        EXPECT_TRUE(q.isNull(QStringLiteral("BIE_DT")));
        // The act already stored has a minister; a new entry must not carry him over.
        EXPECT_TRUE(q.isNull(QStringLiteral("BIE_SZAFARZ")));
        // All three required fields are filled first and then one is emptied, so the refusal can
        // only be about that one.
        q.setValue(QStringLiteral("BIE_DT"), QDate(year, 5, 1));
        q.setValue(QStringLiteral("BIE_O_ID"), person);
        q.setValue(QStringLiteral("BIE_IMIE"), QStringLiteral("Jan"));
        q.setValue(QString::fromLatin1(c.missing), QVariant());
        // The message carries the label shown to the user, not the column name. The labels hold
        // Polish letters and are decoded as UTF-8, while the plain ASCII column names get by with
        // Latin-1.
        EXPECT_EQ(postRefusal(q), QStringLiteral("Pole „%1” musi być wypełnione.").arg(QString::fromUtf8(c.label)));
        // A refused save must leave the entry open for correction; the cancel after it then drops
        // the row.
        EXPECT_TRUE(q.isEditing());
        q.cancel();
    }
}

// The entry window: the minister's drop-down offers the active priests in their order, and
// a minister typed that is not among them is stored as typed. Choosing the confirmed fills
// the ten birth and baptism fields at once, another person replaces them (none for a person
// without a baptism parish), the clear button empties them.
TEST_F(ConfirmationTest, TheEntryWindowFillsReplacesAndClearsThePerson)
{
    // The drop-down is compared as a whole list, so only the three priests added below may be in
    // the table.
    connection().execute(QStringLiteral("DELETE FROM kaplani_parafii"));
    // The priest with order 20 is inserted before the one with order 10, so insertion order would
    // fail the check. The inactive one has the lowest order, 5, and would come first if he were
    // not filtered out.
    addRow(QStringLiteral("kaplani_parafii"), QStringLiteral("kap"),
           {{QStringLiteral("kap_nazwa"), QStringLiteral("ks. Drugi Wikary")}, {QStringLiteral("kap_lp"), 20},
            {QStringLiteral("kap_f_aktualny"), 1}});
    addRow(QStringLiteral("kaplani_parafii"), QStringLiteral("kap"),
           {{QStringLiteral("kap_nazwa"), QStringLiteral("ks. Pierwszy Proboszcz")}, {QStringLiteral("kap_lp"), 10},
            {QStringLiteral("kap_f_aktualny"), 1}});
    addRow(QStringLiteral("kaplani_parafii"), QStringLiteral("kap"),
           {{QStringLiteral("kap_nazwa"), QStringLiteral("ks. Dawny")}, {QStringLiteral("kap_lp"), 5},
            {QStringLiteral("kap_f_aktualny"), 0}});
    // The dictionary query is shared; left open from earlier, it could still offer the priests
    // read before these rows were added.
    CloseIfActive(dictionaries->Query(QStringLiteral("qryKaplaniParafii")));
    const int parish = addParish(QStringLiteral("Brzesko"), QStringLiteral("św. Jakuba Apostoła"));
    const int first = addPerson(QStringLiteral("Ptak"), QStringLiteral("Ewa"),
                                {{QStringLiteral("o_imie2"), QStringLiteral("Anna")},
                                 {QStringLiteral("o_data_ur"), QDate(2008, 2, 3)},
                                 {QStringLiteral("o_miejsce_ur"), QStringLiteral("Brzesko")},
                                 {QStringLiteral("o_chrzest_nr"), QStringLiteral("17")},
                                 {QStringLiteral("o_chrzest_data"), QDate(2008, 3, 1)},
                                 {QStringLiteral("o_chrzest_p_id"), parish}});
    // Only the birth date is given, so any other detail still showing after this choice would be
    // left over from the first person.
    const int second = addPerson(QStringLiteral("Sikora"), QStringLiteral("Adam"),
                                 {{QStringLiteral("o_data_ur"), QDate(2007, 7, 7)}});
    // The surname is the same as the first person's, so the stored ids and the full names have to
    // tell the two apart.
    const int witness = addPerson(QStringLiteral("Ptak"), QStringLiteral("Maria"));
    auto list = openList<TKBierzmowanych>();
    QStringList offered, seen;
    ModalScript script;
    // The step is queued before the action that opens the window, and its results go to variables
    // outside it because they are checked after the window has closed.
    script.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        auto& entry = dynamic_cast<TKBierzmowanychPoz&>(dialog);
        auto* minister = entry.Field<DbComboEdit>("cbxSzafarz");
        for (int i = 0; i < minister->count(); ++i)
            offered << minister->itemText(i);
        // Six line edits and the memo are joined by six bars. For the second person that gives the
        // name, the date and five empty texts: "Adam Sikora|07.07.2007|||||".
        auto shown = [&entry] {
            QStringList texts;
            for (const char* name : {"edtBierzmowany", "edtDataUr", "edtMiejsceUr", "edtChrzestNr", "edtChrzestData",
                                     "edtParafiaChrztu"})
                texts << entry.Field<DbLineEdit>(name)->text();
            return texts.join(u'|') + u'|' + entry.Field<DbMemo>("edtWezwanie")->toPlainText();
        };
        // The person to be picked is set before each click, as the click takes whoever is set at
        // that moment.
        chosenPerson() = personRecord(first);
        entry.Field<TRecordLink>("btnBierzmowany")->btnPick->click();
        seen << shown();
        chosenPerson() = personRecord(second);
        entry.Field<TRecordLink>("btnBierzmowany")->btnPick->click();
        seen << shown();
        entry.Field<TRecordLink>("btnBierzmowany")->btnClear->click();
        // An empty window gives six bars; a seventh and the 1 of a true isNull follow, hence
        // "|||||||1". The field itself must be emptied, not just the texts.
        seen << shown() + u'|' + QString::number(entry.DataSet()->isNull(QStringLiteral("BIE_O_ID")));
        // The first person is picked again because the save is refused without a confirmed person.
        chosenPerson() = personRecord(first);
        entry.Field<TRecordLink>("btnBierzmowany")->btnPick->click();
        chosenPerson() = personRecord(witness);
        entry.Field<TRecordLink>("btnSwiadek")->btnPick->click();
        // Focus enters the box before the text is set and then moves on to the name, as when a
        // user leaves the field.
        minister->setFocus();
        minister->setEditText(QStringLiteral("bp. Gość Spoza Listy"));  // typed: not one of the list
        entry.Field<DbLineEdit>("edtImie")->setFocus();
        QTest::keyClicks(entry.Field<DbLineEdit>("edtImie"), QStringLiteral("Teresa"));
        // A new entry has no confirmation date, and the save would be refused without one.
        entry.DataSet()->setValue(QStringLiteral("BIE_DT"), QDate(2024, 5, 12));
        entry.btnZapisz->click();
        return dialog.result();
    });
    list->actDodaj->trigger();
    // Nothing left pending shows that the window did open and the step ran.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("ks. Pierwszy Proboszcz"), QStringLiteral("ks. Drugi Wikary")}));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Ewa Anna Ptak|03.02.2008|Brzesko|17|01.03.2008|Brzesko|św. Jakuba Apostoła"),
                                 QStringLiteral("Adam Sikora|07.07.2007|||||"), QStringLiteral("|||||||1")}));
    // There is no condition, so this relies on the saved act being the only one in the table.
    const QVariantList stored =
        row(QStringLiteral("SELECT bie_o_id, bie_szafarz, bie_imie, bie_swiadek_o_id FROM bierzmowania"));
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0].toInt(), first);
    EXPECT_EQ(stored[1].toString(), QStringLiteral("bp. Gość Spoza Listy"));
    EXPECT_EQ(stored[2].toString(), QStringLiteral("Teresa"));
    EXPECT_EQ(stored[3].toInt(), witness);
    // The list puts the surname first, while the entry window shows the given names first.
    EXPECT_EQ(list->DataSet()->text(QStringLiteral("CLC_BIERZMOWANY_I")), QStringLiteral("Ptak Ewa Anna"));
    EXPECT_EQ(list->DataSet()->text(QStringLiteral("CLC_SWIADEK_I")), QStringLiteral("Ptak Maria"));
}

// The yearbook prints the acts of its year in number order with the baptism and the
// witness, and their count; the short list selects by the date of entry, not of the
// confirmation.
TEST_F(ConfirmationTest, ThePrintsReadTheirActs)
{
    const int parish = addParish(QStringLiteral("Bochnia"), QStringLiteral("św. Mikołaja"));
    const QString names[] = {QStringLiteral("Pierwsza"), QStringLiteral("Druga"), QStringLiteral("Trzecia")};
    const int witness = addPerson(QStringLiteral("Świadkowa"), QStringLiteral("Anna"));
    // The acts go in as 3, 1, 2, and the number drives the rest: act 2 gets "Druga", baptism on 1
    // February 2000 and entry on 10 February 2015.
    for (int lp : {3, 1, 2})
        addAct(2015, lp,
               addPerson(names[lp - 1], QStringLiteral("Ola"),
                         {{QStringLiteral("o_chrzest_data"), QDate(2000, lp, 1)}, {QStringLiteral("o_chrzest_p_id"), parish}}),
               QDate(2015, 2, lp * 5), QDate(2015, 5, 1), witness);
    // Entered in March, confirmed in February of the next year: in the short list of March.
    addAct(2016, 1, addPerson(QStringLiteral("Marcowa"), QStringLiteral("Ola")), QDate(2015, 3, 5), QDate(2016, 2, 1));
    std::unique_ptr<TbcPrintDlg> book(CreatePrintForm(QStringLiteral("TprtRocznikKsBie")));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->windowTitle(), QStringLiteral("Wydruk rocznika Księgi Bierzmowanych"));
    book->SetYear(2015);
    book->FillYearList();
    ASSERT_EQ(book->ExportPdf(pdfFile("rocznik_bie.pdf")), TbcPrint::TExportResult::Saved);
    // Line breaks in the extracted text become single spaces, so a phrase wrapped in the print can
    // still be found.
    const QString text = ReadPdf(pdfFile("rocznik_bie.pdf")).all().simplified();
    for (const char* expected : {"KSIĘGA BIERZMOWANYCH", "ROCZNIK 2015", "Imię i nazwisko", "bierzmowanego",
                                 "Data i miejsce chrztu", "Świadek", "Anna Świadkowa", "bp. Jan Biskup",
                                 "01.01.2000, Parafia pw. św. Mikołaja, Bochnia", "Razem aktów: 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    const int p1 = text.indexOf(QStringLiteral("Ola Pierwsza"));
    const int p2 = text.indexOf(QStringLiteral("Ola Druga"));
    const int p3 = text.indexOf(QStringLiteral("Ola Trzecia"));
    // A missing name gives -1, so this chain also proves that all three are there. Alphabetical
    // order would put "Druga" first and insertion order "Trzecia", so only number order passes.
    EXPECT_TRUE(p1 >= 0 && p1 < p2 && p2 < p3) << text.toStdString();
    // This act was entered in 2015 but belongs to the year 2016, so the yearbook must go by the
    // act's year.
    EXPECT_FALSE(text.contains(QStringLiteral("Marcowa")));

    std::unique_ptr<TbcPrintDlg> list(CreatePrintForm(QStringLiteral("TprtSkrWykazAktowBie")));
    ASSERT_NE(list, nullptr);
    // The 2015 acts were entered on 5, 10 and 15 February and confirmed in May, outside March
    // either way. Selecting by confirmation date would leave the list empty.
    list->SetDateRange(QDate(2015, 3, 1), QDate(2015, 3, 31));
    ASSERT_EQ(list->ExportPdf(pdfFile("wykaz_bie.pdf")), TbcPrint::TExportResult::Saved);
    const QString short_ = ReadPdf(pdfFile("wykaz_bie.pdf")).all().simplified();
    // Here the act is shown as year/number, with the surname first and the date written year
    // first, unlike in the yearbook.
    for (const char* expected : {"WYCIĄG Z KSIĘGI BIERZMOWANYCH", "2016/1", "Marcowa Ola", "2016-02-01", "Razem aktów: 1"})
        EXPECT_TRUE(short_.contains(QString::fromUtf8(expected))) << expected << "\n" << short_.toStdString();
    EXPECT_FALSE(short_.contains(QStringLiteral("Pierwsza")));
}

}  // namespace olvex::test
