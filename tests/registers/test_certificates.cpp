// Certificates from the register entries and the book of certificates issued, on a fresh
// database: numbers per year taken by two workstations at once, a failed print that takes no
// number, duplicates, the baptism certificate read back from PDF with its margin notes, the
// sensitive-note rule, and the command line.
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <memory>
#include <set>
#include <thread>

#include "registerfixture.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/records/currentuser.h"
#include "core/text/hashstring.h"
#include "forms/testing/modalscript.h"
#include "people/personcertificates.h"
#include "people/peoplewindows.h"
#include "registers/certificateprints.h"
#include "registers/certificates.h"
#include "registers/dmchrzty.h"
#include "registers/dmbierzmowania.h"
#include "registers/dmpkomunii.h"
#include "registers/dmsluby.h"
#include "registers/dmzgony.h"
#include "registers/kbierzmowanych.h"
#include "registers/kpkomunii.h"
#include "registers/kzaslubionych.h"
#include "registers/kzmarlych.h"
#include "registers/kochrzczonych.h"
#include "registers/marginnotes.h"
#include "registers/printfit.h"
#include "registers/registerforms.h"
#include "registers/wydaneswiadectwa.h"
#include "report/pdftext.h"
#include "support/screenshot.h"
#include "support/programs.h"

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the global
// namespace, where QString is declared, and not in olvex::test. Without it a failed comparison of
// two strings would list them character by character. The quotes make an empty string or a
// trailing space visible in the message.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace olvex::test {

// The fixture prepares an emptied database with one parish, one priest and an administrator logged
// in. The tests then work at one of three levels: IssueCertificate called directly with a request,
// a print window driven through certificateText, or whole windows and the program itself. The
// helpers are static because they need no member of the test object, just the connection and the
// tables.
class CertificatesTest : public RegisterTest {
protected:
    // Runs once for the whole suite, before the first SetUp. The base class comes first, and the
    // forms are registered before a test asks CreatePrintForm for a window by its class name.
    static void SetUpTestSuite()
    {
        RegisterTest::SetUpTestSuite();
        RegisterRegisterForms();
    }
    // Runs before each test. The order matters: the base class first, then the tables are emptied,
    // and then the parish, the priest and the user are set up, since rows added before the
    // emptying would be lost.
    void SetUp() override
    {
        RegisterTest::SetUp();
        // The tables whose rows hold keys of others come first: the book keeps the key of a priest
        // and of a person, the registers keep keys of persons, and the persons, parishes and
        // priests follow. An empty book is also what lets the tests expect 1 as the first number
        // of the year.
        emptyTables({"wydane_swiadectwa", "zgony", "pierwsze_komunie", "sluby", "bierzmowania", "chrzty", "zawiadomienia", "osoby", "parafie",
                     "kaplani_parafii"});
        // The parish that issues the certificates: the tests look for its dedication in the
        // heading and for its name before the date of issue. The last argument sets it apart from
        // the other parish that one test adds without it.
        ours = addParish(QStringLiteral("Lipnica"), QStringLiteral("św. Józefa"), true);
        // The one current priest on the list. Tests that save through a print window do not choose
        // a priest and still expect this name on the certificate, so a second current priest added
        // here could change who signs.
        priest = addRow(QStringLiteral("kaplani_parafii"), QStringLiteral("kap"),
                        {{QStringLiteral("kap_nazwa"), QStringLiteral("ks. Tadeusz Wróbel")},
                         {QStringLiteral("kap_lp"), 1},
                         {QStringLiteral("kap_f_aktualny"), 1}});
        // Set again before each test, so a test that switches to another user does not pass that
        // user on to the next. The login is what the book records as the user who issued the
        // certificate.
        TrAppUser admin;
        admin.Id = 1;
        admin.Login = QStringLiteral("ADMIN");
        admin.Administrator = true;
        SetCurrentUser(admin);
    }

    // Adds a baptism dated 1 May of the given year and returns its key. The call with year 1998
    // and number 3 gives the entry that certificates print as "rok 1998, nr 3" or "akt 1998/3",
    // with the date 01.05.1998.
    static int addBaptism(int person, int year, int number, const QVariantMap& more = {})
    {
        QVariantMap columns{{QStringLiteral("ch_rok"), year},
                            {QStringLiteral("ch_lp"), number},
                            {QStringLiteral("ch_o_id"), person},
                            {QStringLiteral("ch_data"), QDate(year, 5, 1)}};
        // Inserting a map into a map replaces the values of keys both have, so a column given in
        // "more" wins over the default above, the date for example.
        columns.insert(more);
        return addGeneratedRow(QStringLiteral("chrzty"), QStringLiteral("ch"), columns);
    }
    // The request for tests that call IssueCertificate without a window. The priest, the requester
    // and the certificate to duplicate are left for the caller to fill in. The person is given
    // twice, by key and by name, because the book keeps both.
    static TCertificateRequest baptismRequest(int baptism, int person)
    {
        TCertificateRequest r;
        r.kind = TCertificateKind::Chrzest;
        r.sourceTable = QStringLiteral("chrzty");
        r.entry = baptism;
        r.person = person;
        r.personName = QStringLiteral("Jan Kowalski");
        r.purpose = QStringLiteral("dla chrzestnego");
        return r;
    }
    // Saves the certificate of the entry as the window's "save as PDF" would, and reads it back.
    // sheet: the baptism certificate's "A4" or "A5" (empty: as the window opens); the size of
    // the file's first page in points goes to *pageSize.
    static QString certificateText(const char* printName, int entry, const QString& purpose,
                                   std::optional<TIssuedCertificate>* issued = nullptr, const QString& sheet = {},
                                   QSizeF* pageSize = nullptr)
    {
        // The window comes back as the general print dialog, which knows about export and options.
        // The key can be set through either type, but the purpose and the issued certificate
        // belong to TbcSwiadectwo, hence the cast. The unique_ptr owns the window and both
        // pointers end with this function.
        std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QString::fromLatin1(printName)));
        auto* certificate = dynamic_cast<TbcSwiadectwo*>(print.get());
        EXPECT_NE(certificate, nullptr);
        // The fatal ASSERT macros can stand only in functions returning void, so this helper
        // reports with EXPECT and then returns an empty text itself, before the null pointer is
        // used.
        if (!certificate)
            return {};
        certificate->SetKey(entry);
        certificate->SetPurpose(purpose);
        // The option is set only when a sheet was asked for, because a certificate with a single
        // layout refuses it. Tests of the other registers therefore leave the sheet empty.
        if (!sheet.isEmpty()) {
            EXPECT_TRUE(print->SetOption(QStringLiteral("format"), sheet));
        }
        // The sheet becomes part of the name, so "A5" gives swiadectwo_A5.pdf and the two sizes do
        // not overwrite each other. With no sheet the name is swiadectwo.pdf, which the PDF/A test
        // opens again by that name.
        const QString file = pdfFile(sheet.isEmpty() ? "swiadectwo.pdf" : "swiadectwo_" + sheet.toLatin1() + ".pdf");
        // Saving is the step that issues the certificate: it takes the number and writes the entry
        // in the book. A call of this helper therefore always adds to the numbering when it
        // succeeds, even if the caller wants nothing but the text.
        EXPECT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
        KeepPrintedFile(file);
        // The size is measured by the external program pdfinfo, which prints a line such as "Page
        // size: 595.28 x 841.89 pts". If the program did not run or the line is not there, the
        // result is an invalid size of -1 by -1, and the caller's comparison fails rather than
        // passing by chance.
        if (pageSize) {
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {file});
            info.waitForFinished(30'000);
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                                                  .match(QString::fromUtf8(info.readAllStandardOutput()));
            *pageSize = m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
        }
        // Read after the export, since that is when the certificate is issued. Callers check that
        // the optional holds a value before they use it.
        if (issued)
            *issued = certificate->LastIssued();
        const PdfText pdf = ReadPdf(file);
        EXPECT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
        // Every certificate saved through this helper has to fit on one page. The text is returned
        // with its line breaks as read, so callers looking for a longer phrase call simplified()
        // on it first.
        EXPECT_EQ(pdf.pageCount(), 1);
        return pdf.all();
    }
    // The tests compare this count before and after an action to tell whether a number was taken,
    // since a certificate issued is one row of the book.
    static int bookCount() { return value(QStringLiteral("SELECT COUNT(*) FROM wydane_swiadectwa")).toInt(); }

    int ours = 0;
    // Set anew by SetUp for each test. Tests pass this key as the priest of an entry, as the
    // issuing priest of a request, or on the command line.
    int priest = 0;

    // Jan Kowalski baptised, confirmed, married to Anna Nowak and at his First Communion, and
    // Anna's death: an entry of every register that gives a certificate.
    struct OneEntryEach {
        // Database keys, not numbers in a register: "baptism" is the key of the row whose year and
        // number are 1998/3. The print windows and the --id argument take these keys.
        int jan, anna, baptism, confirmation, marriage, death, communion;
    };
    // Adds the two persons first, because the entries hold their keys. The entries carry little
    // more than a year, a number, a date and the persons, which is enough for tests that ask which
    // certificate opens or gets printed rather than what all its rows say.
    static OneEntryEach addOneEntryOfEachRegister()
    {
        const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
        const int anna = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
        const int baptism = addBaptism(jan, 1998, 3);
        const int confirmation = addGeneratedRow(QStringLiteral("bierzmowania"), QStringLiteral("bie"),
                                                 {{QStringLiteral("bie_rok"), 2014},
                                                  {QStringLiteral("bie_lp"), 5},
                                                  {QStringLiteral("bie_dt_wpisu"), QDate(2014, 5, 20)},
                                                  {QStringLiteral("bie_dt"), QDate(2014, 5, 20)},
                                                  {QStringLiteral("bie_o_id"), jan},
                                                  {QStringLiteral("bie_imie"), QStringLiteral("Franciszek")}});
        const int marriage = addGeneratedRow(QStringLiteral("sluby"), QStringLiteral("slb"),
                                             {{QStringLiteral("slb_rok"), 2024},
                                              {QStringLiteral("slb_lp"), 14},
                                              {QStringLiteral("slb_data"), QDate(2024, 6, 1)},
                                              {QStringLiteral("slb_maz_o_id"), jan},
                                              {QStringLiteral("slb_zona_o_id"), anna}});
        const int death = addGeneratedRow(QStringLiteral("zgony"), QStringLiteral("zgn"),
                                          {{QStringLiteral("zgn_rok"), 2026},
                                           {QStringLiteral("zgn_lp"), 2},
                                           {QStringLiteral("zgn_o_id"), anna},
                                           {QStringLiteral("zgn_dt"), QDate(2026, 1, 3)}});
        const int communion = addGeneratedRow(QStringLiteral("pierwsze_komunie"), QStringLiteral("pkm"),
                                              {{QStringLiteral("pkm_rok"), 2007},
                                               {QStringLiteral("pkm_lp"), 9},
                                               {QStringLiteral("pkm_dt_wpisu"), QDate(2007, 5, 13)},
                                               {QStringLiteral("pkm_f_metryka_chr"), 1},
                                               {QStringLiteral("pkm_f_przygotowany"), 1},
                                               {QStringLiteral("pkm_f_przyjal"), 1},
                                               {QStringLiteral("pkm_o_id"), jan}});
        // The values are matched to the fields by position and all are int, so a swapped pair
        // would compile and give tests the key of the wrong register. Keep this order the same as
        // in the struct.
        return {jan, anna, baptism, confirmation, marriage, death, communion};
    }
};

// The book numbers certificates within the year of issue from 1, records what was issued,
// by whom and for what, and a duplicate names the original even when it repeats a duplicate.
TEST_F(CertificatesTest, TheBookNumbersCertificatesWithinTheYear)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int baptism = addBaptism(jan, 1998, 3);
    // Certificates are numbered by the year of the day they are issued, so the expected texts are
    // worked out from today's date and not written as constants.
    const int year = QDate::currentDate().year();
    // Last year's book does not count for this year's numbers.
    connection().execute(QStringLiteral("INSERT INTO wydane_swiadectwa (wsw_id, wsw_rok, wsw_nr, wsw_data, wsw_rodzaj, "
                                        "wsw_rejestr, wsw_wpis_id) VALUES (GEN_ID(g_wydane_swiadectwa, 1), :rok, 41, "
                                        ":d, 1, 'chrzty', :ch)"),
                         {{QStringLiteral("rok"), year - 1},
                          {QStringLiteral("d"), QDate(year - 1, 12, 30)},
                          {QStringLiteral("ch"), baptism}});

    // One request is used for all three certificates of this test; the issuing reads it, and later
    // just the field naming the duplicated certificate is changed.
    TCertificateRequest request = baptismRequest(baptism, jan);
    request.priest = priest;
    request.priestName = QStringLiteral("ks. Tadeusz Wróbel");
    request.requester = QStringLiteral("Anna Kowalska");
    // Called without a print step, so the certificate is entered at once. If the numbering ran on
    // from last year's entry this would be 42; it is 1 because that entry has another year.
    const TIssuedCertificate first = IssueCertificate(connection(), request);
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.year, year);
    EXPECT_EQ(first.date, QDate::currentDate());
    EXPECT_EQ(first.numberText(), QStringLiteral("1/%1").arg(year));
    // The row is compared with the request field by field. Two values do not come from it: the
    // login is that of the current user set in SetUp, and the last column is null because this
    // certificate duplicates nothing.
    EXPECT_EQ(row(QStringLiteral("SELECT wsw_rodzaj, wsw_rejestr, wsw_wpis_id, wsw_o_id, wsw_osoba, wsw_wnioskodawca, "
                                 "wsw_cel, wsw_kap_id, wsw_wystawil, wsw_uc, wsw_duplikat_wsw_id FROM wydane_swiadectwa "
                                 "WHERE wsw_id = :id"),
                  {{QStringLiteral("id"), first.id}}),
              (QVariantList{1, QStringLiteral("chrzty"), baptism, jan, QStringLiteral("Jan Kowalski"),
                            QStringLiteral("Anna Kowalska"), QStringLiteral("dla chrzestnego"), priest,
                            QStringLiteral("ks. Tadeusz Wróbel"), QStringLiteral("ADMIN"), QVariant()}));

    // The chain is first, duplicate, duplicate of the duplicate, with the numbers 1, 2 and 3. The
    // third request names the second certificate, yet the stored reference is expected to be the
    // key of the first, so a reader of the book reaches the original in one step.
    request.duplicateOf = first.id;
    const TIssuedCertificate duplicate = IssueCertificate(connection(), request);
    request.duplicateOf = duplicate.id;
    const TIssuedCertificate duplicateOfDuplicate = IssueCertificate(connection(), request);
    EXPECT_EQ(duplicate.number, 2);
    EXPECT_EQ(duplicateOfDuplicate.number, 3);
    EXPECT_EQ(value(QStringLiteral("SELECT wsw_duplikat_wsw_id FROM wydane_swiadectwa WHERE wsw_id = :id"),
                    {{QStringLiteral("id"), duplicateOfDuplicate.id}}),
              first.id);
}

// A certificate whose print fails takes no number and leaves no entry in the book.
TEST_F(CertificatesTest, AFailedPrintTakesNoNumber)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int baptism = addBaptism(jan, 1998, 3);
    // The function passed in is the print step. It is given the certificate with its number
    // already set, before the entry is kept, so an exception from it has to undo the entry. The
    // exception reaches the caller unchanged, which lets a window tell the user what went wrong.
    EXPECT_THROW(IssueCertificate(connection(), baptismRequest(baptism, jan),
                                  [](const TIssuedCertificate&) { throw std::runtime_error("printer gone"); }),
                 std::runtime_error);
    EXPECT_EQ(bookCount(), 0);
    // The same connection goes on working after the failure, and the number 1 that the failed
    // print had been given is used again, so the book shows no gap.
    EXPECT_EQ(IssueCertificate(connection(), baptismRequest(baptism, jan)).number, 1);
}

// Two workstations issuing certificates at once take different numbers: one that takes the
// number while the other still prints waits for it and takes the next; many at once leave
// neither a gap nor a repeat.
TEST_F(CertificatesTest, TwoWorkstationsIssuingAtOnceTakeDifferentNumbers)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int baptism = addBaptism(jan, 1998, 3);
    // Stands for the second workstation: its own connection to the same database file. The threads
    // below each work on a connection of their own.
    db::Connection other;
    other.open(database->params());

    int otherNumber = 0;
    // The print step of the first certificate is used as the moment at which the second is
    // requested: number 1 is then taken but not yet stored for good. The thread started inside
    // asks for its number over the other connection.
    const TIssuedCertificate first =
        IssueCertificate(connection(), baptismRequest(baptism, jan), [&](const TIssuedCertificate&) {
            // The other workstation asks while this one is still printing.
            std::thread second([&] { otherNumber = IssueCertificate(other, baptismRequest(baptism, jan)).number; });
            // The pause gives the other thread time to reach the numbering and stop there. If
            // nothing held it back, it would normally have finished within these 200 ms and set
            // the number checked below.
            QTest::qWait(200);
            // still printing: the other has not got a number yet
            EXPECT_EQ(otherNumber, 0);
            // Joining here would hang: the second thread waits for the first certificate to be
            // finished, and that happens only after this function returns. The thread is let go
            // instead, and the loop further down waits for its result in a variable that outlives
            // this function.
            second.detach();
        });
    EXPECT_EQ(first.number, 1);
    // Waits at most 100 times 50 ms, five seconds, and stops as soon as the number arrives. If it
    // does not come, the next check fails with 0 instead of the test hanging.
    for (int i = 0; i < 100 && otherNumber == 0; ++i)
        QTest::qWait(50);
    EXPECT_EQ(otherNumber, 2);

    // Each of the two threads issues 8 certificates. With the two above already in the book, these
    // 16 have to take the numbers 3 to 18.
    constexpr int kEach = 8;
    std::set<int> numbers;
    // Guards the set, which two threads may not change at the same time. The count of failures is
    // atomic and needs no lock.
    std::mutex numbersLock;
    std::atomic<int> failures = 0;
    const auto issueMany = [&](db::Connection& c) {
        for (int i = 0; i < kEach; ++i) {
            try {
                const int n = IssueCertificate(c, baptismRequest(baptism, jan)).number;
                // The lock is taken after the certificate was issued, so it covers just the
                // insertion. Taken earlier it would make the threads issue in turn, and the test
                // would no longer show that the database keeps the numbers apart.
                std::lock_guard lock(numbersLock);
                numbers.insert(n);
            } catch (const db::DbError&) {
                // An exception leaving a thread's function would end the whole program, so a
                // database error, such as a conflict between the two, is counted here and checked
                // after both threads are done.
                ++failures;
            }
        }
    };
    std::thread a([&] { issueMany(connection()); });
    std::thread b([&] { issueMany(other); });
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    // The three checks together rule out both a repeat and a gap: the set drops repeated numbers,
    // so 16 different values between a lowest of 3 and a highest of 18 fill that range completely.
    EXPECT_EQ(numbers.size(), 2u * kEach);
    EXPECT_EQ(*numbers.begin(), 3);
    EXPECT_EQ(*numbers.rbegin(), 2 + 2 * kEach);
    // Closed after both threads were joined, when nothing uses the second connection any more.
    other.close();
}

// The baptism certificate: our parish, the number, the entry's data, every note in date
// order with a correction in place of the note it corrects, the purpose with the six-month
// line for a marriage, the seal and the issuing priest; saving it enters it in the book.
TEST_F(CertificatesTest, TheBaptismCertificateCarriesTheEntryAndItsNotes)
{
    // The civil registry office is needed for the line on the birth record: the entry holds its
    // key, and the certificate prints its name after the record's number and date.
    const int usc = addRow(QStringLiteral("usc"), QStringLiteral("usc"),
                           {{QStringLiteral("usc_nazwa"), QStringLiteral("Nowy Sącz")}, {QStringLiteral("usc_f_aktualny"), 1}});
    const int father = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Piotr"));
    // The maiden name makes the certificate add "z d." and that name after the mother's married
    // name.
    const int mother = addPerson(QStringLiteral("Kowalska"), QStringLiteral("Maria"),
                                 {{QStringLiteral("o_nazwisko_rodowe"), QStringLiteral("Zając")}});
    const int godfather = addPerson(QStringLiteral("Lis"), QStringLiteral("Adam"));
    const int godmother = addPerson(QStringLiteral("Sowa"), QStringLiteral("Ewa"));
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"),
                              {{QStringLiteral("o_imie2"), QStringLiteral("Paweł")},
                               {QStringLiteral("o_plec"), QStringLiteral("M")},
                               {QStringLiteral("o_data_ur"), QDate(1998, 3, 15)},
                               {QStringLiteral("o_miejsce_ur"), QStringLiteral("Nowy Sącz")}});
    // Fills the optional parts of the entry, so that the rows left out in the test with little
    // known are all expected here: the priest, both parents, both godparents and the civil record.
    const int baptism = addBaptism(jan, 1998, 3,
                                   {{QStringLiteral("ch_kap_id"), priest},
                                    {QStringLiteral("ch_ojciec_o_id"), father},
                                    {QStringLiteral("ch_matka_o_id"), mother},
                                    {QStringLiteral("ch_och_o_id"), godfather},
                                    {QStringLiteral("ch_mch_o_id"), godmother},
                                    {QStringLiteral("ch_akturo_nr"), QStringLiteral("112/1998")},
                                    {QStringLiteral("ch_akturo_dt"), QDate(1998, 3, 20)},
                                    {QStringLiteral("ch_akturo_usc_id"), usc}});
    // The marriage of 2024 is added before the note of 2020 on purpose: printed in the order of
    // entry it would come first, so the order on the certificate shows that the notes are sorted
    // by date.
    AddMarginNote(connection(), {baptism, kRadMalzenstwo, QDate(2024, 6, 1), {}, QStringLiteral("Kraków"),
                                 QStringLiteral("Zawarł związek małżeński z Anną Nowak.")});
    // The key returned is needed to say which note the correction replaces.
    const int wrong = AddMarginNote(connection(), {baptism, 6, QDate(2020, 5, 30), {}, {},
                                                   QStringLiteral("Przyjął święcenia diakonatu w Tarnowie.")});
    // The certificate prints the correction under its own date, 02.06.2020, with "Sprostowanie:"
    // before the text. The note of 30.05.2020 stays off the certificate.
    CorrectMarginNote(connection(), wrong, QStringLiteral("Przyjął święcenia diakonatu w Krakowie."), QDate(2020, 6, 2));

    // On an A4 sheet (the default) and in the A5 layout, every part on one page of its size.
    const struct {
        QString sheet;
        // The page size in points, 72 to the inch: A4 is 210 by 297 mm, so 210 / 25.4 * 72 =
        // 595.28, and A5 is 148 by 210 mm, so its longer side equals the shorter side of A4.
        QSizeF points;
    } sheets[] = {{QStringLiteral("A4"), QSizeF(595.28, 841.89)}, {QStringLiteral("A5"), QSizeF(419.53, 595.28)}};
    // Declared outside the loop because the last value is used after it: it then holds the A5
    // certificate, number 2, and the certificate saved at the end of the test has to follow it.
    std::optional<TIssuedCertificate> issued;
    // Each pass saves, and so issues, a certificate of its own; the two sizes are two entries in
    // the book and not two prints of one.
    for (const auto& sheet : sheets) {
    SCOPED_TRACE(sheet.sheet.toStdString());
    QSizeF pageSize;
    // simplified() turns line breaks and runs of spaces into single spaces, so a phrase is found
    // even where the narrower sheet breaks it over two lines.
    const QString text = certificateText("TprtSwiadectwoChrztu", baptism, QStringLiteral("do zawarcia małżeństwa"), &issued,
                                         sheet.sheet, &pageSize)
                             .simplified();
    // Stops the test here if nothing was issued, because the number is read from the optional
    // below.
    ASSERT_TRUE(issued);
    // One point of tolerance allows for rounding of the page size, while the two formats differ by
    // more than 170 points in width.
    EXPECT_NEAR(pageSize.width(), sheet.points.width(), 1);
    EXPECT_NEAR(pageSize.height(), sheet.points.height(), 1);
    // The texts check how several columns are joined into one row: the given names with the
    // surname, the date with the place of birth, the record's number with its date and office. The
    // sex is stored as "M" and printed as a word.
    for (const QString& expected :
         {QStringLiteral("ŚWIADECTWO CHRZTU"), QStringLiteral("pw. św. Józefa"),
          QStringLiteral("L.dz. %1").arg(issued->numberText()), QStringLiteral("rok 1998, nr 3"),
          QStringLiteral("Jan Paweł Kowalski"), QStringLiteral("mężczyzna"), QStringLiteral("15.03.1998, Nowy Sącz"),
          QStringLiteral("nr 112/1998, z dnia 20.03.1998, USC Nowy Sącz"), QStringLiteral("01.05.1998"),
          QStringLiteral("ks. Tadeusz Wróbel"), QStringLiteral("Piotr Kowalski"), QStringLiteral("Maria Kowalska z d. Zając"),
          QStringLiteral("Adam Lis, Ewa Sowa"), QStringLiteral("Adnotacje"),
          QStringLiteral("02.06.2020 Sprostowanie: Przyjął święcenia diakonatu w Krakowie."),
          QStringLiteral("01.06.2024 Małżeństwo: Zawarł związek małżeński z Anną Nowak. (Kraków)"),
          QStringLiteral("Cel wydania: do zawarcia małżeństwa"),
          QStringLiteral("Świadectwo jest ważne sześć miesięcy od daty wydania."), QStringLiteral("L.S."),
          QStringLiteral("Lipnica, dnia ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Tarnowie"))) << "the corrected note is left out";
    // Both texts were found above, so neither position is -1. The place of the marriage note is
    // written in another grammatical form, so the first search can match nothing but the corrected
    // note.
    EXPECT_LT(text.indexOf(QStringLiteral("Krakowie")), text.indexOf(QStringLiteral("Anną Nowak")));
    EXPECT_FALSE(text.contains(QStringLiteral("DUPLIKAT")));
    }
    EXPECT_EQ(bookCount(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM wydane_swiadectwa WHERE wsw_cel = 'do zawarcia małżeństwa'")), 2);
    {
        // Another sheet is refused naming the argument; the window keeps its choice.
        const std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtSwiadectwoChrztu")));
        // Receives the message of a refused option, which is meant for someone at the command line
        // and so names the argument.
        QString refusal;
        // Small letters are accepted: "a5" is taken and the sheet reads back as "A5". This choice
        // is made first so that the refusal of "A3" has something to leave unchanged.
        EXPECT_TRUE(print->SetOption(QStringLiteral("format"), QStringLiteral("a5")));
        EXPECT_FALSE(print->SetOption(QStringLiteral("format"), QStringLiteral("A3"), &refusal));
        EXPECT_EQ(refusal, QStringLiteral("--format: niepoprawny arkusz \"A3\" (A4 albo A5)"));
        EXPECT_EQ(dynamic_cast<TprtSwiadectwoChrztu&>(*print).Sheet(), QStringLiteral("A5"));
        const std::unique_ptr<TbcPrintDlg> other(CreatePrintForm(QStringLiteral("TprtSwiadectwoSlubu")));
        EXPECT_FALSE(other->SetOption(QStringLiteral("format"), QStringLiteral("A5"))) << "only the baptism certificate has an A5 layout";
    }

    // Another purpose: no validity line; the next number.
    std::optional<TIssuedCertificate> second;
    // The validity line depends on the purpose alone: the entry is the same as above, and just the
    // purpose differs. No sheet is passed, so the window's own default is used, and the number is
    // 3.
    const QString forGodparent = certificateText("TprtSwiadectwoChrztu", baptism, QStringLiteral("dla chrzestnego"), &second);
    EXPECT_FALSE(forGodparent.contains(QStringLiteral("sześć miesięcy")));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->number, issued->number + 1);
}

// The certificates of the other registers: each read back from PDF for an entry with what is
// known, the number, the issuing priest, and no label of what is not known (the witness, the
// civil act, a parish of baptism not known); each entered in the book with its kind and entry.
TEST_F(CertificatesTest, TheOtherRegistersGiveTheirCertificates)
{
    emptyTables({"zgony", "pierwsze_komunie"});
    // A second parish, where the bride was baptised. The groom is in our own baptism register, so
    // the two ways of stating a baptism are both covered.
    const int krakow = addParish(QStringLiteral("Kraków"), QStringLiteral("św. Anny"));
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"),
                              {{QStringLiteral("o_data_ur"), QDate(1998, 3, 15)},
                               {QStringLiteral("o_miejsce_ur"), QStringLiteral("Nowy Sącz")}});
    // The baptism is recorded in columns of the person, since it took place in another parish and
    // has no entry in our register. The date of birth is left out, which is why the label
    // "urodzona:" must not appear on the marriage certificate.
    const int anna = addPerson(QStringLiteral("Kowalska"), QStringLiteral("Anna"),
                               {{QStringLiteral("o_nazwisko_rodowe"), QStringLiteral("Nowak")},
                                {QStringLiteral("o_chrzest_p_id"), krakow},
                                {QStringLiteral("o_chrzest_data"), QDate(2000, 4, 2)},
                                {QStringLiteral("o_chrzest_nr"), QStringLiteral("17")}});
    const int witness = addPerson(QStringLiteral("Lis"), QStringLiteral("Adam"));
    // The confirmation certificate finds this entry through the person and prints its date and "w
    // tutejszej parafii, akt 1998/3". No parish has to be named for it.
    addBaptism(jan, 1998, 3);
    const int confirmation = addGeneratedRow(QStringLiteral("bierzmowania"), QStringLiteral("bie"),
                                             {{QStringLiteral("bie_rok"), 2014},
                                              {QStringLiteral("bie_lp"), 5},
                                              {QStringLiteral("bie_dt_wpisu"), QDate(2014, 5, 20)},
                                              {QStringLiteral("bie_dt"), QDate(2014, 5, 20)},
                                              {QStringLiteral("bie_o_id"), jan},
                                              {QStringLiteral("bie_imie"), QStringLiteral("Franciszek")},
                                              {QStringLiteral("bie_szafarz"), QStringLiteral("bp Jan Wielgus")}});
    const int marriage = addGeneratedRow(QStringLiteral("sluby"), QStringLiteral("slb"),
                                         {{QStringLiteral("slb_rok"), 2024},
                                          {QStringLiteral("slb_lp"), 14},
                                          {QStringLiteral("slb_data"), QDate(2024, 6, 1)},
                                          {QStringLiteral("slb_maz_o_id"), jan},
                                          {QStringLiteral("slb_zona_o_id"), anna},
                                          {QStringLiteral("slb_swiadek1_o_id"), witness},
                                          {QStringLiteral("slb_kap_id"), priest}});
    // The sex decides the grammatical form: with "K" the certificate is expected to say "Zmarła:".
    // Nothing is entered about her birth, so that row has to be missing.
    const int stranger = addPerson(QStringLiteral("Wrona"), QStringLiteral("Zofia"), {{QStringLiteral("o_plec"), QStringLiteral("K")}});
    // The funeral is stored with its hour, 11:00, but the certificate gives the date alone,
    // 07.01.2026. The cemetery, the priest and the civil record are left empty for the labels
    // expected to be absent.
    const int death = addGeneratedRow(QStringLiteral("zgony"), QStringLiteral("zgn"),
                                      {{QStringLiteral("zgn_rok"), 2026},
                                       {QStringLiteral("zgn_lp"), 2},
                                       {QStringLiteral("zgn_o_id"), stranger},
                                       {QStringLiteral("zgn_dt"), QDate(2026, 1, 3)},
                                       {QStringLiteral("zgn_miejsce"), QStringLiteral("Lipnica")},
                                       {QStringLiteral("zgn_pogrzeb_dt"), QDateTime(QDate(2026, 1, 7), QTime(11, 0))}});
    const int communion = addGeneratedRow(QStringLiteral("pierwsze_komunie"), QStringLiteral("pkm"),
                                          {{QStringLiteral("pkm_rok"), 2007},
                                           {QStringLiteral("pkm_lp"), 9},
                                           {QStringLiteral("pkm_dt_wpisu"), QDate(2007, 5, 13)},
                                           {QStringLiteral("pkm_f_metryka_chr"), 1},
                                           {QStringLiteral("pkm_f_przygotowany"), 1},
                                           {QStringLiteral("pkm_f_przyjal"), 1},
                                           {QStringLiteral("pkm_dt"), QDate(2007, 5, 13)},
                                           {QStringLiteral("pkm_o_id"), jan}});
    struct Case {
        const char* print;
        int entry;
        // The number the book keeps for the kind of certificate. Baptism is 1, so the four
        // registers here have 2 to 5.
        int kind;
        const char* table;
        // Texts that belong to this certificate alone; what all four share is added in the loop.
        QStringList present;
        // Labels of rows for which the entry has no value. Finding one would mean a label printed
        // with nothing after it.
        QStringList absent;
    };
    // Each case names the print window, the entry to print, and the kind and register expected in
    // the book. A further register's certificate needs one more line here and an entry with some
    // of its columns left empty.
    const Case cases[] = {
        {"TprtSwiadectwoBierzmowania", confirmation, 2, "bierzmowania",
         {QStringLiteral("ŚWIADECTWO BIERZMOWANIA"), QStringLiteral("Księdze Bierzmowanych tutejszej parafii, rok 2014, nr 5"),
          QStringLiteral("Imiona i nazwisko: Jan Kowalski"), QStringLiteral("15.03.1998, Nowy Sącz"),
          QStringLiteral("Chrzest: 01.05.1998, w tutejszej parafii, akt 1998/3"), QStringLiteral("Data bierzmowania: 20.05.2014"),
          QStringLiteral("Szafarz: bp Jan Wielgus"), QStringLiteral("Imię z bierzmowania: Franciszek")},
         {QStringLiteral("Świadek:")}},
        {"TprtSwiadectwoSlubu", marriage, 3, "sluby",
         {QStringLiteral("ŚWIADECTWO ŚLUBU"), QStringLiteral("Mąż: Jan Kowalski"), QStringLiteral("Żona: Anna Kowalska z d. Nowak"),
          QStringLiteral("ochrzczona: 02.04.2000, parafia pw. św. Anny, Kraków, akt nr 17"),
          QStringLiteral("Data ślubu: 01.06.2024"), QStringLiteral("Świadkowie: Adam Lis"),
          QStringLiteral("Asystujący: ks. Tadeusz Wróbel")},
         {QStringLiteral("Rodzaj ślubu:"), QStringLiteral("Urząd Stanu Cywilnego:"), QStringLiteral("urodzona:")}},
        {"TprtZaswiadczenieOPogrzebie", death, 4, "zgony",
         {QStringLiteral("ZAŚWIADCZENIE"), QStringLiteral("Zmarła: Zofia Wrona"),
          QStringLiteral("Data i miejsce śmierci: 03.01.2026, Lipnica"), QStringLiteral("Data pogrzebu: 07.01.2026")},
         {QStringLiteral("Akt zgonu:"), QStringLiteral("Miejsce spoczynku:"), QStringLiteral("Pogrzebu dokonał:"),
          QStringLiteral("urodzenia:")}},
        {"TprtZaswiadczeniePKomunii", communion, 5, "pierwsze_komunie",
         {QStringLiteral("ZAŚWIADCZENIE O PRZYJĘCIU PIERWSZEJ KOMUNII ŚWIĘTEJ"),
          QStringLiteral("Data Pierwszej Komunii: 13.05.2007"), QStringLiteral("Miejsce: parafia pw. św. Józefa, Lipnica")},
         {QStringLiteral("Udzielił:"), QStringLiteral("Szkoła, klasa:")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.print);
        std::optional<TIssuedCertificate> issued;
        // The helper issues the certificate, so each pass also adds the row of the book that is
        // checked at the end of the pass.
        const QString text = certificateText(c.print, c.entry, QStringLiteral("do celów urzędowych"), &issued).simplified();
        ASSERT_TRUE(issued);
        // The number, the issuing priest, the seal and the purpose have to be on each of the four.
        // The priest is found even where the entry names none, because he signs as the one who
        // issues.
        for (const QString& expected : c.present + QStringList{QStringLiteral("L.dz. ") + issued->numberText(),
                                                               QStringLiteral("ks. Tadeusz Wróbel"), QStringLiteral("L.S."),
                                                               QStringLiteral("Cel wydania: do celów urzędowych")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        // Besides the case's own labels, "null" would show an empty column printed as a word, and
        // ", ," an empty part left between two commas when values are joined.
        for (const QString& absent : c.absent + QStringList{QStringLiteral("null"), QStringLiteral(", ,")})
            EXPECT_FALSE(text.contains(absent)) << absent.toStdString() << "\n" << text.toStdString();
        // The key alone does not say which entry was certified, since two registers may use the
        // same key. The book therefore keeps the register's table name beside it.
        EXPECT_EQ(row(QStringLiteral("SELECT wsw_rodzaj, wsw_rejestr, wsw_wpis_id FROM wydane_swiadectwa WHERE wsw_id = :id"),
                      {{QStringLiteral("id"), issued->id}}),
                  (QVariantList{c.kind, QString::fromLatin1(c.table), c.entry}));
        // The layout check works on a window given to this function, so the entry has to be set on
        // it again. This runs after the row of the book was checked.
        ExpectEveryTextFits(c.print, [&](TbcPrintDlg& p) { p.SetKey(c.entry); }, 10, 1);
    }
}

// A reprint from the book is marked "DUPLIKAT" with the original's number and date and takes
// the original's purpose.
TEST_F(CertificatesTest, AReprintIsMarkedDuplicate)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int baptism = addBaptism(jan, 1998, 3);
    std::optional<TIssuedCertificate> original;
    // The text is of no interest here; the call is made to have an original in the book.
    certificateText("TprtSwiadectwoChrztu", baptism, QStringLiteral("do bierzmowania"), &original);
    ASSERT_TRUE(original);

    std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtSwiadectwoChrztu")));
    auto& certificate = dynamic_cast<TbcSwiadectwo&>(*print);
    // Stands in for both the key and the purpose: the window takes the entry and the purpose from
    // the original's row in the book, as the purpose and the person's name below show.
    certificate.SetDuplicateOf(original->id);
    EXPECT_EQ(certificate.Purpose(), QStringLiteral("do bierzmowania"));
    const QString file = pdfFile("duplikat.pdf");
    ASSERT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
    const QString text = ReadPdf(file).all().simplified();
    // The number and the date in this line are those of the original. The duplicate has a number
    // of its own, because it is entered in the book like any other certificate.
    EXPECT_TRUE(text.contains(QStringLiteral("DUPLIKAT świadectwa L.dz. %1 wydanego dnia %2")
                                  .arg(original->numberText(), original->date.toString(QStringLiteral("dd.MM.yyyy")))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Jan Kowalski")));
    // The new row points to the original by its key, so the link does not depend on the printed
    // text.
    EXPECT_EQ(value(QStringLiteral("SELECT wsw_duplikat_wsw_id FROM wydane_swiadectwa WHERE wsw_id = :id"),
                    {{QStringLiteral("id"), certificate.LastIssued()->id}}),
              original->id);
}

// A certificate's file is PDF/A-1b: it says so in its metadata and embeds every font
// (checked with pdffonts).
TEST_F(CertificatesTest, ACertificateIsSavedAsPdfA)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int baptism = addBaptism(jan, 1998, 3);
    // Called for the file it writes. No sheet is given, so the file has the plain name opened on
    // the next line.
    certificateText("TprtSwiadectwoChrztu", baptism, QStringLiteral("dla chrzestnego"));
    QFile file(pdfFile("swiadectwo.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The marks are looked for in the raw bytes of the file, so they are found only if the
    // metadata is stored uncompressed.
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("pdfaid:part") || bytes.contains("<pdfaid:part>1</pdfaid:part>"));
    EXPECT_TRUE(bytes.contains("OutputIntent")) << "the colour profile PDF/A asks for";
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {file.fileName()});
    ASSERT_TRUE(fonts.waitForFinished(60'000));
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // pdffonts prints two heading lines before the fonts. More than two lines are required,
    // because with no font listed the loop below would check nothing and pass.
    ASSERT_GT(lines.size(), 2);
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(u' ');
        // name type [type2] encoding emb sub uni object ID: "emb" is the fifth column from the end
        ASSERT_GE(columns.size(), 7);
        // The columns are counted from the end because the type of a font can be one word or two.
        // For "ABCDEF+Sans CID TrueType Identity-H yes yes yes 9 0" there are 9 columns, and index
        // 9 - 5 = 4 is the first "yes", the one for embedding.
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << line.toStdString();
    }
}

// The requester and the purpose are typed or pasted whole, never cut: one longer than the
// book keeps is refused by its label before a number is taken, a pasted address joined.
TEST_F(CertificatesTest, ATypedTextLongerThanTheBookKeepsIsRefusedNotCut)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int baptism = addBaptism(jan, 1998, 3);
    // Two texts over the limit and one that fits after it is joined: 150 against 120, 130 against
    // 128, and two lines stored as one with a space between. The first is made of a letter that
    // takes two bytes in UTF-8, so the length 150 in the message shows that characters are
    // counted.
    const struct {
        const char* name;
        QString requester, purpose;
        QString refusal;  // empty: issued
        QString storedRequester;
    } cases[] = {
        {"a requester longer than the book keeps", QString(150, u'ż'), QStringLiteral("dla chrzestnego"),
         QStringLiteral("Tekst w polu „Wnioskodawca” jest za długi (długość: 150, najwięcej: 120)."), {}},
        {"a purpose longer than the book keeps", {}, QString(130, u'a'),
         QStringLiteral("Tekst w polu „Cel” jest za długi (długość: 130, najwięcej: 128)."), {}},
        {"a requester pasted in two lines", QStringLiteral("Anna Kowalska\nul. Długa 5"), QStringLiteral("dla chrzestnego"),
         {}, QStringLiteral("Anna Kowalska ul. Długa 5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of an earlier case are dropped, so that the count of 1 below is about this one.
        presenter.clear();
        std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtSwiadectwoChrztu")));
        auto* certificate = dynamic_cast<TbcSwiadectwo*>(print.get());
        ASSERT_NE(certificate, nullptr);
        certificate->SetKey(baptism);
        certificate->SetPurpose(c.purpose);
        // The text is put straight into the field, as pasting would do it, so a limit built into
        // the field would show up as a shortened text further down.
        certificate->edtWnioskodawca->setText(c.requester);
        // Taken for each case, since the case that succeeds adds an entry.
        const int before = bookCount();
        const auto result = print->ExportPdf(pdfFile("swiadectwo_dlugie.pdf"));
        // For a refused text four things are checked: the export did not save, exactly one message
        // was shown, the field still holds what was typed so the user can shorten it, and the book
        // did not grow.
        if (!c.refusal.isEmpty()) {
            EXPECT_NE(result, TbcPrint::TExportResult::Saved);
            ASSERT_EQ(presenter.count(), 1);
            EXPECT_EQ(presenter.last().text, c.refusal);
            EXPECT_EQ(certificate->edtWnioskodawca->text(), c.requester) << "nothing is cut";
            EXPECT_EQ(bookCount(), before) << "no number taken";
            // A refused certificate has no entry in the book, so the checks below, which read one,
            // do not apply.
            continue;
        }
        EXPECT_EQ(result, TbcPrint::TExportResult::Saved);
        // Read from the database and not from the field: the joining is a matter of what the book
        // stores.
        EXPECT_EQ(value(QStringLiteral("SELECT wsw_wnioskodawca FROM wydane_swiadectwa WHERE wsw_id = :id"),
                        {{QStringLiteral("id"), certificate->LastIssued()->id}})
                      .toString(),
                  c.storedRequester);
    }
}

// An entry with little known: no notes ("Brak adnotacji"), no civil act, one godparent, no
// parents, no purpose: the rows of what is not known are left out with their labels, and no
// "null" is printed; the preview takes no number.
TEST_F(CertificatesTest, WhatIsNotKnownIsLeftOutWithItsLabel)
{
    // The one godparent known. The certificate joins the names of both godparents with a comma, so
    // this is where a stray comma would appear.
    const int godmother = addPerson(QStringLiteral("Sowa"), QStringLiteral("Ewa"));
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int baptism = addBaptism(jan, 1998, 3, {{QStringLiteral("ch_mch_o_id"), godmother}});
    const QString text = certificateText("TprtSwiadectwoChrztu", baptism, QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Brak adnotacji")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ewa Sowa")));
    // The labels are the ones that the full certificate prints before its values. Some stand for a
    // single column and some for two joined ones, and a row goes when nothing in it is known. The
    // line on validity is missing because no marriage is given as the purpose.
    for (const char* absent : {"Akt urodzenia:", "Ojciec:", "Matka:", "Szafarz chrztu:", "Płeć:", "Cel wydania:",
                               "Imię z bierzmowania:", "Data i miejsce urodzenia:", "null", "sześć miesięcy", ", ,"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent << "\n" << text.toStdString();

    std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtSwiadectwoChrztu")));
    print->SetKey(baptism);
    const int before = bookCount();
    // Preview opens a window that blocks until it is closed, so the script has to be ready before
    // the call; without it the test would stand still there.
    ModalScript script;
    script.thenClose(QDialog::Rejected);
    print->Preview();
    EXPECT_EQ(bookCount(), before) << "a preview is not a certificate issued";
}

// Long names and places stay inside their cells.
TEST_F(CertificatesTest, LongNamesStayInsideTheirCells)
{
    // Double surnames, long given names and a long place are entered together, because several of
    // them share one row of the certificate.
    const int godfather = addPerson(QStringLiteral("Szczepańczyk-Grzegorzewski"),
                                    QStringLiteral("Maksymilian"));
    const int jan = addPerson(QStringLiteral("Brzęczyszczykiewicz-Wierzbicki"),
                              QStringLiteral("Bartłomiej"),
                              {{QStringLiteral("o_imie2"), QStringLiteral("Krzysztofian")},
                               {QStringLiteral("o_imie3"), QStringLiteral("Przemysław")},
                               {QStringLiteral("o_miejsce_ur"), QStringLiteral("Szczebrzeszyn nad Wieprzem w powiecie zamojskim")},
                               {QStringLiteral("o_data_ur"), QDate(1998, 3, 15)}});
    const int baptism = addBaptism(jan, 1998, 3, {{QStringLiteral("ch_och_o_id"), godfather}});
    // The 300 letters are 30 groups of ten, each replaced by 12 characters, which makes a note of
    // 360. The spaces inside let it wrap, so the test is about a cell growing over several lines
    // and not about one unbreakable word.
    AddMarginNote(connection(), {baptism, 16, QDate(2024, 6, 1), {}, QStringLiteral("Konstantynopol"),
                                 QString(300, u'x').replace(QStringLiteral("xxxxxxxxxx"), QStringLiteral("długi tekst "))});
    // The entry is set on the window to be measured; its texts then have to lie inside their cells
    // although some take several lines.
    ExpectEveryTextFits("TprtSwiadectwoChrztu", [&](TbcPrintDlg& p) { p.SetKey(baptism); }, 15, 1);
}

// A note of a sensitive kind is printed only for a user who may see it; for another the
// certificate says nothing of it, and the user is warned before it is issued.
TEST_F(CertificatesTest, ASensitiveNoteIsPrintedOnlyForAUserAllowedToSeeIt)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int baptism = addBaptism(jan, 1998, 3);
    // Kind 10 is one that not every user may see, kind 9 is open to all. Both are on the same
    // entry, so the test can tell hiding one note from losing all of them.
    AddMarginNote(connection(), {baptism, 10, QDate(2001, 3, 1), {}, {}, QStringLiteral("Przysposobiony przez Nowaków.")});
    AddMarginNote(connection(), {baptism, 9, QDate(2020, 8, 15), {}, {}, QStringLiteral("Profesja wieczysta.")});

    // The administrator from SetUp comes first: the note is printed and no message appears, which
    // shows that the note is there to be hidden from the other user.
    EXPECT_TRUE(certificateText("TprtSwiadectwoChrztu", baptism, {}).contains(QStringLiteral("Nowaków")));
    EXPECT_TRUE(presenter.empty()) << "no warning for a user who may see it";

    // The user gets a row in the database and is then made the current one. The administrator flag
    // is not set on him, and that is what takes away the right to see the note.
    const int clerk = addUser(QStringLiteral("KANCELARIA"), QStringLiteral("Ewa"), QStringLiteral("Lis"), QString());
    TrAppUser user;
    user.Id = clerk;
    user.Login = QStringLiteral("KANCELARIA");
    SetCurrentUser(user);
    const QString hidden = certificateText("TprtSwiadectwoChrztu", baptism, {});
    EXPECT_FALSE(hidden.contains(QStringLiteral("Nowaków")));
    EXPECT_FALSE(hidden.contains(QStringLiteral("Przysposobienie")));
    // It is not enough that the note's text is gone: the name of its kind and the text that stands
    // in for a hidden note must not appear either, since they would tell the reader that something
    // was left out.
    EXPECT_FALSE(hidden.contains(HiddenNoteText()));
    EXPECT_TRUE(hidden.contains(QStringLiteral("Profesja wieczysta.")));
    // The warning is shown to the user once and does not stop the issue: the certificate was
    // saved, and the newest row of the book carries this user's login.
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, TbcSwiadectwo::HiddenNotesWarning);
    EXPECT_EQ(value(QStringLiteral("SELECT wsw_uc FROM wydane_swiadectwa ORDER BY wsw_id DESC ROWS 1")),
              QStringLiteral("KANCELARIA"));
    // SetUp does not empty the table of users, so the account is removed here before the next
    // test.
    removeUsersButAdmin();
}

// The book by year, newest first: a certificate's row shows its number, kind, person and
// purpose; "&Duplikat..." reprints it as a duplicate of the original; a double click shows
// its source entry as the register shows it.
TEST_F(CertificatesTest, TheBookWindowListsReprintsAndOpensTheSource)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int baptism = addBaptism(jan, 1998, 3);
    std::optional<TIssuedCertificate> original;
    certificateText("TprtSwiadectwoChrztu", baptism, QStringLiteral("dla chrzestnego"), &original);
    ASSERT_TRUE(original);
    // An entry of an earlier year, written straight to the table. It should stay out of the list
    // until the year is changed, and at the same time make 2020 one of the years offered.
    connection().execute(QStringLiteral("INSERT INTO wydane_swiadectwa (wsw_id, wsw_rok, wsw_nr, wsw_data, wsw_rodzaj, "
                                        "wsw_rejestr, wsw_wpis_id) VALUES (GEN_ID(g_wydane_swiadectwa, 1), 2020, 7, "
                                        "'2020-05-05', 1, 'chrzty', :ch)"),
                         {{QStringLiteral("ch"), baptism}});

    auto book = openList<TWydaneSwiadectwa>();
    // Belongs to the window and is used for the rest of the test: the checks below read the
    // current row from it each time, after the window has reloaded it.
    Dataset* rows = book->DataSet();
    ASSERT_EQ(rows->rowCount(), 1) << "this year's certificates only";
    EXPECT_EQ(rows->text(QStringLiteral("WSW_NUMER")), original->numberText());
    EXPECT_EQ(rows->text(QStringLiteral("WSW_RODZAJ_TEKST")), QStringLiteral("chrztu"));
    EXPECT_EQ(rows->text(QStringLiteral("WSW_CEL")), QStringLiteral("dla chrzestnego"));
    // findData gives -1 for a value that is not in the list, so 0 or more means that the year can
    // be chosen.
    EXPECT_GE(book->cbxRok->findData(2020), 0);

    const QString file = pdfFile("duplikat_z_ksiegi.pdf");
    // Each step given to the script answers the next window that opens. A step therefore has to be
    // added before the call that opens its window, because that call returns only after the window
    // is closed.
    ModalScript script;
    // Runs while the print window is open. Exporting from here issues the duplicate; the window is
    // then closed as rejected, so it does nothing more.
    script.then([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("TprtSwiadectwoChrztu"));
        if (auto* print = dynamic_cast<TbcPrint*>(&dialog)) {
            EXPECT_EQ(print->ExportPdf(file), TbcPrint::TExportResult::Saved);
        }
        return int(QDialog::Rejected);
    });
    book->actDuplikat->trigger();
    EXPECT_TRUE(ReadPdf(file).all().contains(QStringLiteral("DUPLIKAT")));
    // The list was reloaded by the window itself after the reprint. The newest entry comes first
    // and is now the current row, so the number read from it is that of the certificate it
    // duplicates.
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->text(QStringLiteral("WSW_DUPLIKAT_NUMERU")), original->numberText());

    QString shown;
    script.then([&](QDialog& dialog) {
        shown = dialog.objectName();
        return int(QDialog::Rejected);
    });
    // The slot behind the double click is called directly. The current row is the duplicate, and
    // it leads to the same baptism entry as its original.
    book->OpenSource();
    EXPECT_EQ(shown, QStringLiteral("TKOchrzczonychPoz"));

    EXPECT_NE(book->actEksport, nullptr);
    // The print of the book for the year shown.
    const int year = QDate::currentDate().year();
    // Zero is not a year in the book, so it shows that the window did not open or had no year
    // chosen.
    int printedYear = 0;
    script.then([&](QDialog& dialog) {
        if (auto* print = dynamic_cast<TbcPrintDlg*>(&dialog)) {
            // The choice of years is filled before it is read; the year selected then is the one
            // the book window was showing.
            print->FillYearList();
            printedYear = print->SelectedYear();
        }
        return int(QDialog::Rejected);
    });
    book->actDrukuj->trigger();
    EXPECT_EQ(printedYear, year);
    // A second print window, made by name and without the book window, has to be told the year. It
    // is set before the list is filled, so that filling can select it.
    std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QStringLiteral("TprtWydaneSwiadectwa")));
    print->SetYear(year);
    print->FillYearList();
    const QString bookFile = pdfFile("ksiega.pdf");
    ASSERT_EQ(print->ExportPdf(bookFile), TbcPrint::TExportResult::Saved);
    const QString printed = ReadPdf(bookFile).all().simplified();
    // The year has two certificates, the original and its duplicate; the entry of 2020 is not
    // counted. The kind of the second reads "chrztu, duplikat", which marks it in the print as
    // well.
    for (const QString& expected : {QStringLiteral("KSIĘGA WYDANYCH ŚWIADECTW"), QStringLiteral("ROK %1").arg(year),
                                    original->numberText(), QStringLiteral("chrztu, duplikat"),
                                    QStringLiteral("chrzestnego"), QStringLiteral("Razem świadectw: 2")})
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
    // The window is prepared in the same order as above, the year first and then the list.
    ExpectEveryTextFits("TprtWydaneSwiadectwa", [&](TbcPrintDlg& p) {
        p.SetYear(year);
        p.FillYearList();
    }, 10, 2);

    // Changing the year reloads the same dataset, so the pointer taken earlier shows the one entry
    // written by hand.
    book->SetYear(2020);
    EXPECT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->text(QStringLiteral("WSW_NUMER")), QStringLiteral("7/2020"));
}

// Opens the register's list on the entry, then its print menu's certificate and the entry
// window's button: each opens the certificate of that entry.
template <typename List, typename Entry, typename Module>
void ExpectTheRegisterOffersItsCertificate(Module* List::*module, const char* keyField, int key, const char* action,
                                           const char* print)
{
    // Names the print window in any failure below, since the caller runs this function for five
    // registers in a row.
    SCOPED_TRACE(print);
    auto list = std::make_unique<List>();
    list->show();
    (void)QTest::qWaitForWindowExposed(list.get());
    // Makes the entry the current row; the action and the button both work on that row. A fatal
    // failure here leaves this function alone, and the caller goes on with the next register.
    ASSERT_TRUE(list->DataSet()->locate(QString::fromLatin1(keyField), key));
    QString opened;
    QVariant openedKey;
    ModalScript script;
    // Notes which window opened and for which key, then closes it as rejected, so no certificate
    // is issued and the book stays as it was.
    const auto capture = [&](QDialog& dialog) {
        opened = dialog.objectName();
        if (auto* p = dynamic_cast<TbcPrintDlg*>(&dialog))
            openedKey = p->Key();
        return int(QDialog::Rejected);
    };
    // One step answers one window, which is why the same function is given to the script again
    // before the button is clicked.
    script.then(capture);
    // The type of the list depends on a template parameter, so "template" is needed before
    // findChild for the compiler to read the angle bracket as the start of an argument.
    auto* menuAction = list->template findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(menuAction, nullptr);
    menuAction->trigger();
    EXPECT_EQ(opened, QString::fromLatin1(print));
    EXPECT_EQ(openedKey, key);

    // Without clearing, the values left by the menu action would let the checks for the button
    // pass even if the button opened nothing.
    opened.clear();
    openedKey.clear();
    // Declared after the list and therefore destroyed before it. Since the list is its parent, the
    // other order would have the list delete an object that lives on the stack.
    Entry entry(list.get());
    // The entry window shares the dataset of the list and so shows the row located above. The data
    // module is a different member in each register, hence the pointer to member; unique_ptr has
    // no ->* operator, so the list is dereferenced first.
    entry.BindToDataSet((*list).*module, list->DataSet());
    script.then(capture);
    auto* button = entry.template findChild<QPushButton*>(QStringLiteral("btnSwiadectwo"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(opened, QString::fromLatin1(print));
    EXPECT_EQ(openedKey, key);
}

// Every register offers the certificate of its current entry in its print menu and in its
// entry window.
TEST_F(CertificatesTest, EveryRegisterOffersItsCertificate)
{
    const OneEntryEach e = addOneEntryOfEachRegister();
    const int baptism = e.baptism, confirmation = e.confirmation, marriage = e.marriage, death = e.death,
              communion = e.communion;
    // The key field, the action and the print window differ by register. The baptism list has its
    // own name for the action, while the other four use the same one.
    ExpectTheRegisterOffersItsCertificate<TKOchrzczonych, TKOchrzczonychPoz>(
        &TKOchrzczonych::dmfKOchrzczonych, "CH_ID", baptism, "actSwiadectwoChrztu", "TprtSwiadectwoChrztu");
    ExpectTheRegisterOffersItsCertificate<TKBierzmowanych, TKBierzmowanychPoz>(
        &TKBierzmowanych::dmfKBierzmowanych, "BIE_ID", confirmation, "actSwiadectwo", "TprtSwiadectwoBierzmowania");
    ExpectTheRegisterOffersItsCertificate<TKZaslubionych, TKZaslubionychPoz>(
        &TKZaslubionych::dmfKZaslubionych, "SLB_ID", marriage, "actSwiadectwo", "TprtSwiadectwoSlubu");
    ExpectTheRegisterOffersItsCertificate<TKZmarlych, TKZmarlychPoz>(&TKZmarlych::dmfKZmarlych, "ZGN_ID", death,
                                                                    "actSwiadectwo", "TprtZaswiadczenieOPogrzebie");
    ExpectTheRegisterOffersItsCertificate<TKPKomunii, TKPKomuniiPoz>(&TKPKomunii::dmfKPKomunii, "PKM_ID", communion,
                                                                    "actSwiadectwo", "TprtZaswiadczeniePKomunii");
}

// The person window's "Świadectwa...": the person's entries in every register with the
// certificate each gives; printing one opens that certificate of the chosen entry.
TEST_F(CertificatesTest, ThePersonWindowListsThePersonsEntriesWithTheirCertificates)
{
    const int jan = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int anna = addPerson(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    addBaptism(jan, 1998, 3);
    // The wife has a baptism of her own, which must not turn up among the entries of her husband.
    // The marriage names both, and is listed for him in the role of husband.
    addBaptism(anna, 1999, 4);
    const int marriage = addGeneratedRow(QStringLiteral("sluby"), QStringLiteral("slb"),
                                         {{QStringLiteral("slb_rok"), 2024},
                                          {QStringLiteral("slb_lp"), 14},
                                          {QStringLiteral("slb_data"), QDate(2024, 6, 1)},
                                          {QStringLiteral("slb_maz_o_id"), jan},
                                          {QStringLiteral("slb_zona_o_id"), anna}});
    addGeneratedRow(QStringLiteral("pierwsze_komunie"), QStringLiteral("pkm"),
                    {{QStringLiteral("pkm_rok"), 2007},
                     {QStringLiteral("pkm_lp"), 9},
                     {QStringLiteral("pkm_dt_wpisu"), QDate(2007, 5, 13)},
                     {QStringLiteral("pkm_f_metryka_chr"), 1},
                     {QStringLiteral("pkm_f_przygotowany"), 1},
                     {QStringLiteral("pkm_f_przyjal"), 1},
                     {QStringLiteral("pkm_dt"), QDate(2007, 5, 13)},
                     {QStringLiteral("pkm_o_id"), jan}});

    // The person window works on the row located here, so the right person has to be current
    // before the window is bound to the dataset.
    TdmfOsoby people;
    people.qryOsoby->open();
    ASSERT_TRUE(people.qryOsoby->locate(QStringLiteral("O_ID"), jan));
    TOsoba card(&people);
    card.BindToDataSet(&people, people.qryOsoby);
    QStringList entries;
    QString printed;
    QVariant printedKey;
    ModalScript script;
    // The first step answers the list of certificates and, by clicking its print button, opens a
    // second window while it is still running. The step for that second window is therefore added
    // before anything is clicked.
    script.then([&](QDialog& dialog) {
        auto& list = dynamic_cast<TSwiadectwaOsoby&>(dialog);
        Dataset* rows = list.qryWpisy;
        for (int i = 0; i < rows->rowCount(); ++i) {
            // The dataset is read by moving its current row: the first pass goes to the start, the
            // later ones one row on. It stops at the row count, so it does not step past the end.
            if (i == 0)
                rows->first();
            else
                rows->next();
            entries << QStringLiteral("%1 %2 %3/%4 %5")
                           .arg(rows->text(QStringLiteral("KSIEGA")), rows->text(QStringLiteral("ROLA")),
                                rows->text(QStringLiteral("ROK")), rows->text(QStringLiteral("NR")),
                                rows->text(QStringLiteral("SWIADECTWO")));
        }
        // Reading the rows left the last one current, so the marriage is chosen by the name of its
        // register and does not depend on the order of the list.
        EXPECT_TRUE(rows->locate(QStringLiteral("KSIEGA"), QStringLiteral("Księga Zaślubionych")));
        list.btnDrukuj->click();
        return int(QDialog::Rejected);
    });
    // Answers the print window opened from inside the step above, and closes it without issuing
    // anything.
    script.then([&](QDialog& dialog) {
        printed = dialog.objectName();
        if (auto* p = dynamic_cast<TbcPrintDlg*>(&dialog))
            printedKey = p->Key();
        return int(QDialog::Rejected);
    });
    card.btnSwiadectwa->click();
    // One line for each entry, made of register, role, year and number, and certificate. The order
    // is baptism, First Communion, marriage, although the marriage was added before the communion.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Księga Ochrzczonych ochrzczony(a) 1998/3 Świadectwo chrztu"),
                                    QStringLiteral("Księga Pierwszych Komunii dziecko 2007/9 Zaświadczenie o Pierwszej Komunii"),
                                    QStringLiteral("Księga Zaślubionych mąż 2024/14 Świadectwo ślubu")}));
    EXPECT_EQ(printed, QStringLiteral("TprtSwiadectwoSlubu"));
    EXPECT_EQ(printedKey, marriage);
}

// The command line prints each certificate by the entry's key with its purpose and enters
// it in the book, for the logged-in user; a print that takes no purpose refuses --cel.
TEST_F(CertificatesTest, TheCommandLinePrintsEachCertificateAndEntersIt)
{
    const OneEntryEach e = addOneEntryOfEachRegister();
    const int baptism = e.baptism, confirmation = e.confirmation, marriage = e.marriage, death = e.death,
              communion = e.communion;
    // An account with a password, because the program logs in as a user; the password is later
    // handed to it on standard input.
    addUser(QStringLiteral("JAN"), QStringLiteral("Jan"), QStringLiteral("Testowy"), QStringLiteral("tajne"));
    // The program is copied into a folder of its own together with a settings file, so it opens
    // this test's database and not one set up on the machine.
    const QString folder = QFileInfo(pdfFile("cli")).filePath();
    QDir().mkpath(folder);
    const QString program = QDir(folder).filePath(QStringLiteral("olvex"));
    // QFile::copy does not replace an existing file and would fail on a copy left by an earlier
    // run.
    QFile::remove(program);
    ASSERT_TRUE(QFile::copy(QDir(buildDir()).filePath(QStringLiteral("olvex")), program));
    QFile ini(QDir(folder).filePath(QStringLiteral("olvex.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The settings point the program at the database file of this test, opened in embedded mode
    // without a server.
    ini.write("[database]\nembedded=YES\nuser=SYSDBA\ndatabase=" + database->path().toLocal8Bit() +
              "\n[documents]\ndocuments=/tmp\n");
    ini.close();
    const QString pdf = QDir(folder).filePath(QStringLiteral("swiadectwo.pdf"));
    // Runs the program once and waits for it. The exit code and standard error are returned, while
    // the certificate itself is read from the PDF by the caller.
    const auto run = [&](const QString& print, int key, const QString& purpose, const QStringList& more = {}) {
        // Removed before each run, so that a run which writes nothing cannot be credited with the
        // certificate of the one before it.
        QFile::remove(pdf);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variables that choose a Qt platform or a display are taken out, so the program has
        // to print without either, as it would from a scheduled job.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(env);
        // The user is given in small letters, while the book is later expected to hold the login
        // in capitals, so the letters typed do not matter.
        process.start(program, QStringList{QStringLiteral("--print"), print, QStringLiteral("--pdf"), pdf, QStringLiteral("--id"),
                                QString::number(key), QStringLiteral("--cel"), purpose, QStringLiteral("--user"),
                                QStringLiteral("jan")} + more);
        // The program reads the password as one line. Closing the channel afterwards tells it that
        // no more input comes, so it cannot wait for any.
        process.write("tajne\n");
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60'000));
        return ProgramRun{process.exitCode(), {}, QString::fromUtf8(process.readAllStandardError())};
    };
    // The order is that of the kinds 1 to 5, and the certificates are issued in it. The check of
    // the book relies on this, since it expects the number and the kind of a row to be equal.
    const struct {
        const char* print;
        int key;
        const char* title;
    } cases[] = {{"TprtSwiadectwoChrztu", baptism, "ŚWIADECTWO CHRZTU"},
                 {"TprtSwiadectwoBierzmowania", confirmation, "ŚWIADECTWO BIERZMOWANIA"},
                 {"TprtSwiadectwoSlubu", marriage, "ŚWIADECTWO ŚLUBU"},
                 {"TprtZaswiadczenieOPogrzebie", death, "ZAŚWIADCZENIE"},
                 {"TprtZaswiadczeniePKomunii", communion, "PIERWSZEJ KOMUNII"}};
    // The program opens the database file itself: this process lets go of it meanwhile.
    connection().close();
    QStringList texts;
    ProgramRun refused;
    // While the loop runs, this process has no open connection. The text is read straight away
    // because the next run writes to the same file; what concerns the book waits until the
    // database is open again.
    for (const auto& c : cases) {
        const ProgramRun result = run(QString::fromLatin1(c.print), c.key, QStringLiteral("do celów urzędowych"));
        EXPECT_EQ(result.exitCode, 0) << c.print << ": " << result.err.toStdString();
        texts << ReadPdf(pdf).all().simplified();
    }
    // A print that is not a certificate and so has no purpose. It is run while the database is
    // still closed here, and its result is checked below.
    refused = run(QStringLiteral("TprtZawiadomienie"), 1, QStringLiteral("do celów urzędowych"));
    connection().open(database->params());
    const QList<QVariantList> book = connection().selectRows(
        QStringLiteral("SELECT wsw_nr, wsw_rodzaj, wsw_uc, wsw_cel FROM wydane_swiadectwa ORDER BY wsw_nr"));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].print);
        EXPECT_TRUE(texts[i].contains(QString::fromUtf8(cases[i].title))) << texts[i].toStdString();
        EXPECT_TRUE(texts[i].contains(QStringLiteral("Cel wydania: do celów urzędowych")));
        // The book was empty, so the first run has number 1, the second 2 and so on, with the
        // current year after the slash.
        EXPECT_TRUE(texts[i].contains(QStringLiteral("L.dz. %1/%2").arg(i + 1).arg(QDate::currentDate().year())));
    }
    // Exit code 2 stands for arguments that were refused, as against 0 for a certificate printed.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("nie przyjmuje argumentu --cel"))) << refused.err.toStdString();
    // Five rows for six runs: the refused one left no entry. The login is that of the account
    // given on the command line, not of the user set in this process.
    ASSERT_EQ(book.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(book[i], (QVariantList{i + 1, i + 1, QStringLiteral("JAN"), QStringLiteral("do celów urzędowych")}));

    // --kaplan names the issuing priest of the parish's list by his name (in any letters) or
    // key; an unknown one is refused in Polish and takes no number.
    const int vicar = addRow(QStringLiteral("kaplani_parafii"), QStringLiteral("kap"),
                             {{QStringLiteral("kap_nazwa"), QStringLiteral("ks. Marek Sowa")},
                              {QStringLiteral("kap_lp"), 2},
                              {QStringLiteral("kap_f_aktualny"), 1}});
    // One run with a priest named on the command line. The exit code decides where the expected
    // text is looked for: in the certificate after 0, on standard error otherwise.
    struct PriestCase {
        const char* name;
        QString given;
        int status;
        QString printed;  // the priest signing, or the message on standard error
    };
    // A priest may be given by name or by key, so a number goes through the same argument as a
    // name. The key in the last case lies 100 above the newest priest's and belongs to nobody. The
    // refusal of an unknown name lists the priests who can be given, in the order of their
    // position on the list.
    const PriestCase priests[] = {
        {"by name in small letters", QStringLiteral("KS. marek sowa"), 0, QStringLiteral("ks. Marek Sowa")},
        {"by key", QString::number(priest), 0, QStringLiteral("ks. Tadeusz Wróbel")},
        {"unknown", QStringLiteral("ks. Nieznany"), 2,
         QStringLiteral("--kaplan: nie ma kapłana \"ks. Nieznany\" wśród kapłanów parafii (ks. Tadeusz Wróbel, ks. Marek Sowa)")},
        {"a key of no priest", QString::number(vicar + 100), 2, QStringLiteral("--kaplan: nie ma kapłana")},
    };
    // Closed again for the four runs, as before. The results are collected first and compared
    // after the database is opened.
    connection().close();
    std::vector<ProgramRun> priestRuns;
    std::vector<QString> priestTexts;
    for (const PriestCase& c : priests) {
        priestRuns.push_back(run(QStringLiteral("TprtSwiadectwoChrztu"), baptism, QStringLiteral("dla chrzestnego"),
                                 {QStringLiteral("--kaplan"), c.given}));
        // A refused run leaves no PDF, because the old one was removed before it started, so an
        // empty text is kept to hold its place in the list.
        priestTexts.push_back(priestRuns.back().exitCode == 0 ? ReadPdf(pdf).all().simplified() : QString());
    }
    connection().open(database->params());
    for (size_t i = 0; i < std::size(priests); ++i) {
        const PriestCase& c = priests[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(priestRuns[i].exitCode, c.status) << priestRuns[i].err.toStdString();
        // The certificate is expected to carry the name as the parish's list has it, even where it
        // was typed in other letters.
        if (c.status == 0)
            EXPECT_TRUE(priestTexts[i].contains(c.printed)) << priestTexts[i].toStdString();
        else
            EXPECT_TRUE(priestRuns[i].err.contains(c.printed)) << priestRuns[i].err.toStdString();
    }
    // The first five certificates were followed by two that succeeded, so the numbers are 6 and 7.
    // The book keeps the key and the name of the priest, taken from the list and not from the
    // argument.
    EXPECT_EQ(connection().selectRows(QStringLiteral("SELECT wsw_nr, wsw_kap_id, wsw_wystawil FROM wydane_swiadectwa "
                                                     "WHERE wsw_nr > 5 ORDER BY wsw_nr")),
              (QList<QVariantList>{{6, vicar, QStringLiteral("ks. Marek Sowa")},
                                   {7, priest, QStringLiteral("ks. Tadeusz Wróbel")}}))
        << "the refused ones took no number";
    // The account made for the command line is removed, since the users outlast the emptying of
    // tables in SetUp.
    removeUsersButAdmin();
}

}  // namespace olvex::test
