/*
 * Builds the parish certificates (baptism, confirmation, marriage, funeral, First Communion), from
 * the query behind each to its entry in the register of issued certificates. A query reads one
 * register entry by :id, and its calcFields callback turns the row into ready CLC_* texts that the
 * report template prints. Baptism has a class of its own; the other four share one class, fed with
 * their SQL and a function that makes labelled lines. A preview shows a placeholder number, while
 * Produce takes a real number and prepares the pages again with it. RegisterCertificatePrints
 * makes the windows available by name, and the action and button helpers open them for an entry.
 */
#include "registers/certificateprints.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "forms/fieldlink.h"
#include "forms/modal.h"
#include "forms/register.h"
#include "printing/preview.h"
#include "registers/marginnotes.h"

namespace olvex {

namespace {

// Texts are read trimmed throughout, so a field holding nothing but spaces counts as empty in the
// isEmpty tests below.
QString s(const Dataset& d, const QString& field)
{
    return d.text(field).trimmed();
}

// A null or invalid date gives an empty string, which joined() then leaves out. Callers can
// therefore pass a missing date without testing it first.
QString day(const QVariant& value)
{
    return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The parts that are there, joined; an empty result when none is.
QString joined(const QStringList& parts, const QString& separator = QStringLiteral(" "))
{
    // Parts are trimmed and blank ones dropped before joining, so no separator is left hanging:
    // {"05.03.1990", "", "Wzorów"} with ", " gives "05.03.1990, Wzorów". Much of the code below
    // relies on this and passes an empty QString for whatever is unknown.
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(separator);
}

// Gives "z d. Nowak" for maiden name Nowak and surname Kowalska, and nothing when the maiden name
// is unknown or equals the surname, so that the same name is not printed twice. The comparison is
// exact, letter case included.
QString maidenName(const QString& maiden, const QString& surname)
{
    return maiden.isEmpty() || maiden == surname ? QString() : QStringLiteral("z d. ") + maiden;
}

// Output refused by the device: the certificate's entry in the book is rolled back.
struct OutputFailed {};

// Stands in for the number until a certificate is really issued; %1 takes the year, so a preview
// in 2024 shows "L.dz. ……/2024".
const QString kPlaceholderNumber = QStringLiteral("L.dz. ……/%1");

// The sizes of the purpose's and the requester's columns of the issued certificates.
constexpr int kPurposeSize = 128;
// Both limits are checked in Produce before a number is taken. They have to follow the widths of
// the columns in the table of issued certificates.
constexpr int kRequesterSize = 120;

}  // namespace

const QString TbcSwiadectwo::HiddenNotesWarning =
    QStringLiteral("Wpis ma adnotacje poufne, których nie możesz zobaczyć…\nŚwiadectwo zostanie wydane bez nich.");

// Adds the controls shared by the certificates to the parameter panel: purpose, requester, signing
// priest and the PDF/A button. The descendant's constructor still has to set the SQL, the
// calculated fields and the template.
TbcSwiadectwo::TbcSwiadectwo(TCertificateKind kind, const QString& sourceTable, const QStringList& purposes)
    : m_kind(kind), m_sourceTable(sourceTable)
{
    // The caller's key goes into the parameter named "id", so each descendant's SQL must select
    // its entry with ":id".
    UseKeyStyle(QStringLiteral("id"));
    cbxCel = new QComboBox(pnlParams);
    cbxCel->setObjectName(QStringLiteral("cbxCel"));
    // The list only offers suggestions: any purpose may be typed, which is why its length is
    // checked again in Produce.
    cbxCel->setEditable(true);
    cbxCel->setValidator(new Win1250Validator(cbxCel));
    cbxCel->addItems(purposes);
    cbxCel->setMinimumWidth(260);
    cbxCel->setToolTip(QStringLiteral("Cel wydania świadectwa: wybierz z listy lub wpisz"));
    loParams->addRow(QStringLiteral("&Cel:"), cbxCel);
    edtWnioskodawca = new QLineEdit(pnlParams);
    edtWnioskodawca->setObjectName(QStringLiteral("edtWnioskodawca"));
    // Never cut as typed or pasted: a longer name is refused when the certificate is issued.
    edtWnioskodawca->setValidator(new Win1250Validator(edtWnioskodawca));
    edtWnioskodawca->setMinimumWidth(260);
    edtWnioskodawca->setToolTip(QStringLiteral("Kto prosi o świadectwo, gdy nie sama osoba"));
    loParams->addRow(QStringLiteral("&Wnioskodawca:"), edtWnioskodawca);
    cbxKaplan = new QComboBox(pnlParams);
    cbxKaplan->setObjectName(QStringLiteral("cbxKaplan"));
    cbxKaplan->setMinimumWidth(260);
    cbxKaplan->setToolTip(QStringLiteral("Kapłan, który podpisuje świadectwo"));
    loParams->addRow(QStringLiteral("Wy&stawia:"), cbxKaplan);
    btnZapiszPdf = new QPushButton(QStringLiteral("Zapisz jako PDF/&A..."), pnlButtons);
    btnZapiszPdf->setObjectName(QStringLiteral("btnZapiszPdf"));
    btnZapiszPdf->setToolTip(QStringLiteral("Zapisz świadectwo w pliku PDF/A do archiwum"));
    btnZapiszPdf->setAutoDefault(false);
    // Index 2 puts the button after the first two items of the row. If the panel's layout were not
    // a QHBoxLayout, the cast would give null and the button would stay outside the layout.
    if (auto* buttons = qobject_cast<QHBoxLayout*>(pnlButtons->layout()))
        buttons->insertWidget(2, btnZapiszPdf);
    connect(btnZapiszPdf, &QPushButton::clicked, this, [this] { RunGuarded([this] { SaveAsPdf(); }); });
    // Without a main connection the list of priests stays empty and the window can still be built.
    if (HasMainConnection()) {
        // Each item shows the priest's name and carries his key as item data; SetOption looks
        // priests up by either, and Produce hands both to the issued record.
        for (const QVariantList& row : cnMain().selectRows(
                 QStringLiteral("SELECT kap_id, kap_nazwa FROM kaplani_parafii WHERE kap_f_aktualny = 1 "
                                "ORDER BY kap_lp, kap_nazwa")))
            cbxKaplan->addItem(row.value(1).toString().trimmed(), row.value(0));
        // With no priest in the dictionary the parish priest of our parish signs.
        if (cbxKaplan->count() == 0) {
            // The parish priest is known here by name alone, so his item carries a null key.
            // SetOption must therefore match him by name, and the issued record gets his name
            // without a key.
            const QString pastor =
                cnMain()
                    .selectValue(QStringLiteral("SELECT FIRST 1 p_proboszcz FROM parafie WHERE p_f_nasza = 1 "
                                                "AND p_f_aktualny = 1 ORDER BY p_id"))
                    .toString()
                    .trimmed();
            if (!pastor.isEmpty())
                cbxKaplan->addItem(pastor, QVariant());
        }
    }
}

// Asks for a file and exports to it; cancelling the file dialog ends quietly. Just the Failed
// result is reported here, because ExportPdf shows the no-data message itself before it returns
// NoData.
void TbcSwiadectwo::SaveAsPdf()
{
    const QString fileName = report::ChoosePdfFile(this, QStringLiteral("Zapisz świadectwo jako PDF/A"), windowTitle());
    if (fileName.isEmpty())
        return;
    QString error;
    if (ExportPdf(fileName, &error) == TExportResult::Failed)
        ShowError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(fileName, error));
}

void TbcSwiadectwo::SetPurpose(const QString& purpose)
{
    cbxCel->setCurrentText(purpose);
}

QString TbcSwiadectwo::Purpose() const
{
    return cbxCel->currentText().trimmed();
}

// Prepares the window to issue a duplicate: the entry, purpose and requester are taken over from
// the original certificate, whose number and date then appear in the "Duplikat" text. An unknown
// certificate leaves the window unchanged.
void TbcSwiadectwo::SetDuplicateOf(int certificate)
{
    // COALESCE leads a duplicate back to its original. If certificate 12 is a duplicate of 7,
    // asking for 12 joins o to row 7; asking for 7, which has no original of its own, joins o to
    // row 7 as well. A duplicate thus refers to the first certificate and not to another
    // duplicate.
    const QVariantList original =
        cnMain()
            .selectRows(QStringLiteral("SELECT o.wsw_id, o.wsw_nr, o.wsw_rok, o.wsw_data, o.wsw_wpis_id, o.wsw_cel, "
                                       "o.wsw_wnioskodawca FROM wydane_swiadectwa w JOIN wydane_swiadectwa o "
                                       "ON o.wsw_id = COALESCE(w.wsw_duplikat_wsw_id, w.wsw_id) WHERE w.wsw_id = :id"),
                        {{QStringLiteral("id"), certificate}})
            .value(0);
    // value(0) on an empty result gives an empty row, so a key that is not found ends here before
    // any member is changed.
    if (original.isEmpty())
        return;
    m_duplicateOf = original.value(0);
    m_originalNumber = QStringLiteral("%1/%2").arg(original.value(1).toInt()).arg(original.value(2).toInt());
    m_originalDate = original.value(3).toDate();
    // The key is the register entry the original was made from, not the certificate's own key,
    // because the print's query selects by entry.
    SetKey(original.value(4));
    SetPurpose(original.value(5).toString());
    edtWnioskodawca->setText(original.value(6).toString());
}

// Answers "cel" and "kaplan". An unknown name returns false with refusal untouched, whereas an
// unknown priest returns false with the reason filled in, so a caller can tell the two cases apart
// by the text.
bool TbcSwiadectwo::SetOption(const QString& name, const QString& value, QString* refusal)
{
    if (name == QLatin1String("cel")) {
        SetPurpose(value);
        return true;
    }
    if (name != QLatin1String("kaplan"))
        return false;
    // The priests of the list (the parish's current ones), by key or by name.
    const QString wanted = value.trimmed();
    // The value may be a key or a name: "3" matches the item whose key is 3, "jan kowalski"
    // matches "Jan Kowalski". The null test matters because a null key converts to 0, and without
    // it "0" would pick the parish priest entered without a key.
    bool numeric = false;
    const int key = wanted.toInt(&numeric);
    for (int i = 0; i < cbxKaplan->count(); ++i) {
        const QVariant id = cbxKaplan->itemData(i);
        if ((numeric && !id.isNull() && id.toInt() == key) ||
            cbxKaplan->itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
            cbxKaplan->setCurrentIndex(i);
            return true;
        }
    }
    // The reason lists the names that would have been accepted, and leaves out the brackets when
    // the list is empty. The caller may pass no refusal pointer at all.
    if (refusal) {
        QStringList known;
        for (int i = 0; i < cbxKaplan->count(); ++i)
            known << cbxKaplan->itemText(i);
        *refusal = QStringLiteral("--kaplan: nie ma kapłana \"%1\" wśród kapłanów parafii%2")
                       .arg(value, known.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(known.join(QStringLiteral(", "))));
    }
    return false;
}

// Answers the variables common to the certificates. A name starting with CLC_ is read from the
// open query when it has such a field; any other unknown name goes on to TbcPrintDlg.
bool TbcSwiadectwo::frxMainGetValue(const QString& name, QVariant& value)
{
    // m_issuing holds a value just while Produce is issuing. Then the number and the date both
    // come from the issued record; at other times the placeholder and today's date are used. The
    // year in the placeholder comes from the same date.
    const QDate issued = m_issuing ? m_issuing->date : QDate::currentDate();
    if (name == QLatin1String("NumerSwiadectwa"))
        value = m_issuing ? QStringLiteral("L.dz. ") + m_issuing->numberText() : kPlaceholderNumber.arg(issued.year());
    else if (name == QLatin1String("Duplikat"))
        value = m_duplicateOf.isNull() ? QString()
                                       : QStringLiteral("DUPLIKAT świadectwa L.dz. %1 wydanego dnia %2")
                                             .arg(m_originalNumber, m_originalDate.toString(QStringLiteral("dd.MM.yyyy")));
    else if (name == QLatin1String("Cel"))
        value = Purpose();
    else if (name == QLatin1String("Wnioskodawca"))
        value = edtWnioskodawca->text().trimmed();
    else if (name == QLatin1String("Wystawil"))
        value = cbxKaplan->currentText().trimmed();
    else if (name == QLatin1String("MiejsceDataWydania"))
        value = joined({qryMain->isActive() && qryMain->fieldIndex(QStringLiteral("NASZA_MIEJSCOWOSC")) >= 0
                            ? s(*qryMain, QStringLiteral("NASZA_MIEJSCOWOSC"))
                            : Parish.Miejscowosc,
                        QStringLiteral("dnia ") + issued.toString(QStringLiteral("dd.MM.yyyy"))},
                       QStringLiteral(", "));
    else if (name.startsWith(QLatin1String("CLC_")) && qryMain->isActive() && qryMain->fieldIndex(name) >= 0)
        value = qryMain->value(name);  // a calculated text as a row's condition: printed when there is one
    else
        return TbcPrintDlg::frxMainGetValue(name, value);
    return true;
}

// Issues the certificate and outputs it as one step. The pages handed in are ignored because they
// were prepared with the placeholder number; new ones are prepared inside IssueCertificate once
// the number is known. Returns false when a typed text is too long or the output fails.
bool TbcSwiadectwo::Produce(const std::shared_ptr<report::PreparedReport>&, const TOutput& output)
{
    // What the register of issued certificates keeps of the two typed texts: refused by
    // their labels when longer, before a number is taken.
    const std::pair<QWidget*, std::pair<const char*, int>> typed[] = {
        {cbxCel, {"Cel", kPurposeSize}}, {edtWnioskodawca, {"Wnioskodawca", kRequesterSize}}};
    // Each text is measured just as it is handed to the request further down: the purpose trimmed,
    // the requester as typed. A purpose of 128 characters passes and one of 129 is refused. The
    // focus goes to the field to be shortened.
    for (const auto& [control, limit] : typed) {
        const QString text = control == cbxCel ? Purpose() : edtWnioskodawca->text();
        if (text.size() > limit.second) {
            ShowError(db::ValueRefused::text(db::ValueRefused::Reason::TooLong, QString::number(text.size()),
                                             QString::number(limit.second), QString::fromUtf8(limit.first)));
            control->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // This informs the user and does not stop the issue. It comes before the request, so the
    // message is seen before a number is taken.
    if (HiddenNotes() > 0)
        ShowInfo(HiddenNotesWarning);
    // The entry and the person are read from the current row, so the query must still be open
    // here. Each certificate's SQL has to give its entry key the alias wpis_id for this to work.
    TCertificateRequest request;
    request.kind = m_kind;
    request.sourceTable = m_sourceTable;
    request.entry = qryMain->value(QStringLiteral("WPIS_ID")).toInt();
    request.person = qryMain->value(PersonKeyField);
    request.personName = s(*qryMain, PersonNameField);
    request.requester = edtWnioskodawca->text();
    request.purpose = Purpose();
    // The key is null for a parish priest taken from the parish record, so the name is passed
    // along with it.
    request.priest = cbxKaplan->currentData();
    request.priestName = cbxKaplan->currentText();
    request.duplicateOf = m_duplicateOf;
    // Clears m_issuing however the function is left, be it success, failed output or another
    // exception. Otherwise a later preview in the same window would show the number of this
    // certificate as its own.
    struct Clear {
        std::optional<TIssuedCertificate>& issuing;
        ~Clear() { issuing.reset(); }
    } clear{m_issuing};
    try {
        m_lastIssued = IssueCertificate(cnMain(), request, [&](const TIssuedCertificate& issued) {
            // Must be set before PrepareReport, since frxMainGetValue reads the number and date
            // from it while the pages are being prepared.
            m_issuing = issued;
            // Failure leaves the callback as an exception, because a plain return would let
            // IssueCertificate complete the entry. The handler below turns it into false; other
            // exceptions, such as a database error, pass on to the caller. m_lastIssued is
            // assigned only when the issue succeeds.
            if (!output(*PrepareReport()))
                throw OutputFailed{};
        });
    } catch (const OutputFailed&) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------

QStringList BaptismCertificatePurposes()
{
    // The first purpose has a meaning beyond its place in the list:
    // TprtSwiadectwoChrztu::frxMainGetValue prints the validity sentence when the chosen purpose
    // equals it. Reordering the list would move that sentence to another purpose.
    return {QStringLiteral("do zawarcia małżeństwa"), QStringLiteral("dla chrzestnego"),
            QStringLiteral("do bierzmowania"), QStringLiteral("do celów urzędowych")};
}

namespace {

// The calculated fields of a baptism certificate. calcFields writes each of these and
// CLC_ADNOTACJE, which is declared apart because it needs far more room, so a new text has to be
// added in both places.
const char* const kBaptismTexts[] = {"CLC_OSOBA",   "CLC_PLEC",       "CLC_URODZENIE", "CLC_AKT_USC",
                                     "CLC_CHRZEST", "CLC_SZAFARZ",    "CLC_OJCIEC",    "CLC_MATKA",
                                     "CLC_CHRZESTNI", "CLC_IMIE_BIERZMOWANIA", "CLC_AKT", "CLC_PARAFIA", "CLC_NASZA"};

}  // namespace

TprtSwiadectwoChrztu::TprtSwiadectwoChrztu()
    : TbcSwiadectwo(TCertificateKind::Chrzest, QStringLiteral("chrzty"), BaptismCertificatePurposes())
{
    setWindowTitle(QStringLiteral("Świadectwo chrztu"));
    // The person is joined with JOIN, since a certificate cannot do without one. The office,
    // place, priest, parents, godparents and our own parish use LEFT JOIN, so that a missing one
    // leaves its columns null instead of losing the whole entry. The confirmation name comes from
    // the person's earliest confirmation by date.
    qryMain->setSql(QStringList{
        QStringLiteral("SELECT ch.ch_id wpis_id, ch.ch_rok, ch.ch_lp, ch.ch_data, ch.ch_akturo_nr, ch.ch_akturo_dt,"),
        QStringLiteral("  usc.usc_nazwa, m.mch_okreslenie, kap.kap_nazwa,"),
        QStringLiteral("  o.o_id, o.o_nazwisko, o.o_imie1, o.o_imie2, o.o_imie3, o.o_plec, o.o_data_ur, o.o_miejsce_ur,"),
        QStringLiteral("  o.o_ojciec_imie, o.o_ojciec_nazwisko, o.o_matka_imie1, o.o_matka_nazwisko, o.o_matka_nazw_rod,"),
        QStringLiteral("  oj.o_imie1 oj_imie, oj.o_nazwisko oj_nazwisko,"),
        QStringLiteral("  ma.o_imie1 ma_imie, ma.o_nazwisko ma_nazwisko, ma.o_nazwisko_rodowe ma_rodowe,"),
        QStringLiteral("  och.o_imie1 och_imie, och.o_nazwisko och_nazwisko,"),
        QStringLiteral("  mchr.o_imie1 mchr_imie, mchr.o_nazwisko mchr_nazwisko,"),
        QStringLiteral("  (SELECT FIRST 1 b.bie_imie FROM bierzmowania b WHERE b.bie_o_id = o.o_id"),
        QStringLiteral("     ORDER BY b.bie_dt) bie_imie,"),
        QStringLiteral("  n.p_wezwanie nasza_wezwanie, n.p_miejscowosc nasza_miejscowosc, n.p_adres nasza_adres,"),
        QStringLiteral("  n.p_diecezja nasza_diecezja"),
        QStringLiteral("FROM chrzty ch"),
        QStringLiteral("  LEFT JOIN parafie n ON n.p_id = (SELECT FIRST 1 p_id FROM parafie WHERE p_f_nasza = 1"),
        QStringLiteral("     AND p_f_aktualny = 1 ORDER BY p_id)"),
        QStringLiteral("  JOIN osoby o ON o.o_id = ch.ch_o_id"),
        QStringLiteral("  LEFT JOIN usc ON usc.usc_id = ch.ch_akturo_usc_id"),
        QStringLiteral("  LEFT JOIN miejsca_chrztu m ON m.mch_id = ch.ch_mch_id"),
        QStringLiteral("  LEFT JOIN kaplani_parafii kap ON kap.kap_id = ch.ch_kap_id"),
        QStringLiteral("  LEFT JOIN osoby oj ON oj.o_id = ch.ch_ojciec_o_id"),
        QStringLiteral("  LEFT JOIN osoby ma ON ma.o_id = ch.ch_matka_o_id"),
        QStringLiteral("  LEFT JOIN osoby och ON och.o_id = ch.ch_och_o_id"),
        QStringLiteral("  LEFT JOIN osoby mchr ON mchr.o_id = ch.ch_mch_o_id"),
        QStringLiteral("WHERE ch.ch_id = :id")});
    for (const char* name : kBaptismTexts)
        qryMain->addCalcField(QString::fromLatin1(name), FieldType::String, {}, 400);
    qryMain->addCalcField(QStringLiteral("CLC_ADNOTACJE"), FieldType::String, {}, 16000);
    // Turns the raw columns of one row into the texts the template prints. It runs a query of its
    // own for the margin notes, so the main connection is needed whenever the row is calculated.
    qryMain->calcFields = [this](Dataset& d) {
        const auto f = [&d](const char* field) { return s(d, QString::fromLatin1(field)); };
        // The order of the calls below matters in one place: CLC_NASZA is written before
        // CLC_CHRZEST, which reads it back from the row as the place of baptism.
        const auto set = [&d](const char* field, const QString& value) {
            d.setValue(QString::fromLatin1(field), value);
        };
        // Our parish as the heading names it; each line only when known.
        set("CLC_PARAFIA",
            joined({QStringLiteral("Parafia Rzymskokatolicka"),
                    f("NASZA_WEZWANIE").isEmpty() ? QString() : QStringLiteral("pw. ") + f("NASZA_WEZWANIE"),
                    f("NASZA_ADRES").contains(f("NASZA_MIEJSCOWOSC"))
                        ? f("NASZA_ADRES")
                        : joined({f("NASZA_ADRES"), f("NASZA_MIEJSCOWOSC")}, QStringLiteral(", ")),
                    f("NASZA_DIECEZJA").isEmpty() ? QString() : QStringLiteral("Diecezja ") + f("NASZA_DIECEZJA")},
                   QStringLiteral("\n")));
        set("CLC_NASZA", joined({f("NASZA_WEZWANIE").isEmpty() ? QString() : QStringLiteral("parafia pw. ") + f("NASZA_WEZWANIE"),
                                 f("NASZA_MIEJSCOWOSC")},
                                QStringLiteral(", ")));
        set("CLC_OSOBA", joined({f("O_IMIE1"), f("O_IMIE2"), f("O_IMIE3"), f("O_NAZWISKO")}));
        // Upper-casing lets "m" and "k" count as well. Any other value gives an empty text rather
        // than a guess.
        const QString sex = f("O_PLEC").toUpper();
        set("CLC_PLEC", sex == QLatin1String("M")   ? QStringLiteral("mężczyzna")
                        : sex == QLatin1String("K") ? QStringLiteral("kobieta")
                                                    : QString());
        set("CLC_URODZENIE", joined({day(d.value(QStringLiteral("O_DATA_UR"))), f("O_MIEJSCE_UR")}, QStringLiteral(", ")));
        // The office by itself makes no text here: with neither number nor date the result is
        // empty even if an office is linked. With all three it reads like "nr 12/1990, z dnia
        // 05.03.1990, USC Wzorów".
        const QString actNumber = f("CH_AKTURO_NR");
        set("CLC_AKT_USC",
            actNumber.isEmpty() && d.isNull(QStringLiteral("CH_AKTURO_DT"))
                ? QString()
                : joined({actNumber.isEmpty() ? QString() : QStringLiteral("nr ") + actNumber,
                          d.isNull(QStringLiteral("CH_AKTURO_DT"))
                              ? QString()
                              : QStringLiteral("z dnia ") + day(d.value(QStringLiteral("CH_AKTURO_DT"))),
                          f("USC_NAZWA").isEmpty() ? QString() : QStringLiteral("USC ") + f("USC_NAZWA")},
                         QStringLiteral(", ")));
        set("CLC_CHRZEST", joined({day(d.value(QStringLiteral("CH_DATA"))), f("MCH_OKRESLENIE"), s(d, QStringLiteral("CLC_NASZA"))},
                                  QStringLiteral(", ")));
        set("CLC_SZAFARZ", f("KAP_NAZWA"));
        // The parents as the entry links them, else as the person's card names them.
        const QString father = joined({f("OJ_IMIE"), f("OJ_NAZWISKO")});
        set("CLC_OJCIEC", father.isEmpty() ? joined({f("O_OJCIEC_IMIE"), f("O_OJCIEC_NAZWISKO")}) : father);
        // The person's card is used only when the linked record yields no name at all; the two
        // sources are not mixed. If the link gives just a first name, the surname on the card is
        // not added. The father is handled the same way above.
        const QString mother = joined({f("MA_IMIE"), f("MA_NAZWISKO"), maidenName(f("MA_RODOWE"), f("MA_NAZWISKO"))});
        set("CLC_MATKA", mother.isEmpty() ? joined({f("O_MATKA_IMIE1"), f("O_MATKA_NAZWISKO"),
                                                    maidenName(f("O_MATKA_NAZW_ROD"), f("O_MATKA_NAZWISKO"))})
                                          : mother);
        set("CLC_CHRZESTNI", joined({joined({f("OCH_IMIE"), f("OCH_NAZWISKO")}), joined({f("MCHR_IMIE"), f("MCHR_NAZWISKO")})},
                                    QStringLiteral(", ")));
        set("CLC_IMIE_BIERZMOWANIA", f("BIE_IMIE"));
        set("CLC_AKT", QStringLiteral("rok %1, nr %2").arg(f("CH_ROK"), f("CH_LP")));
        // Every note the user may see, oldest first; a corrected one gives way to its correction.
        QStringList notes;
        // The columns of MarginNotesSelect() are read by position, so a change to the order of its
        // columns must be followed here. SensitiveNotesParam() goes in with the entry key, and
        // HiddenNotes counts what this user does not get to see.
        for (const QVariantList& note :
             cnMain().selectRows(MarginNotesSelect(), {{QStringLiteral("ch"), d.value(QStringLiteral("WPIS_ID"))},
                                                       {QStringLiteral("poufne"), SensitiveNotesParam()}})) {
            // A 1 in either of these columns leaves the note out of the certificate.
            if (note.value(8).toInt() == 1 || note.value(15).toInt() == 1)
                continue;
            const QString text = note.value(7).toString().trimmed();
            const QString place = note.value(6).toString().trimmed();
            // One line per note: date, column 3 with a colon, text, and the place in brackets. The
            // place is dropped when the text already mentions it, so it is not repeated. If no
            // note remains, "Brak adnotacji" is printed instead of a blank.
            notes << joined({day(note.value(4)),
                             note.value(3).toString().trimmed() + QStringLiteral(":"), text,
                             place.isEmpty() || text.contains(place) ? QString() : QStringLiteral("(") + place + u')'});
        }
        set("CLC_ADNOTACJE", notes.isEmpty() ? QStringLiteral("Brak adnotacji") : notes.join(u'\n'));
    };
    cbxFormat = new QComboBox(pnlParams);
    cbxFormat->setObjectName(QStringLiteral("cbxFormat"));
    // SetSheet relies on this order: index 0 is A4 and index 1 is A5.
    cbxFormat->addItem(QStringLiteral("A4"));
    cbxFormat->addItem(QStringLiteral("A5"));
    cbxFormat->setToolTip(QStringLiteral("Arkusz świadectwa: A4 albo mniejszy układ A5"));
    loParams->addRow(QStringLiteral("Forma&t:"), cbxFormat);
    // Connected after the items are added, because adding the first item to an empty list changes
    // the current index and would already load a template. The first template is therefore loaded
    // explicitly below.
    connect(cbxFormat, &QComboBox::currentIndexChanged, this, [this] { SetSheet(Sheet()); });
    LoadTemplate(QStringLiteral(":/registers/reports/swiadectwo_chrztu.xml"));
}

// Keeps the list and the template in step, whichever changed first. From A4, SetSheet("A5") finds
// index 0 instead of 1 and sets it; the signal calls SetSheet again, and now the index agrees and
// the A5 template is loaded, once. Any name other than A5, in either case, means A4.
void TprtSwiadectwoChrztu::SetSheet(const QString& sheet)
{
    const bool a5 = sheet.compare(QLatin1String("A5"), Qt::CaseInsensitive) == 0;
    if (cbxFormat->currentIndex() != (a5 ? 1 : 0))
        cbxFormat->setCurrentIndex(a5 ? 1 : 0);  // comes back here through the signal
    else
        LoadTemplate(a5 ? QStringLiteral(":/registers/reports/swiadectwo_chrztu_a5.xml")
                        : QStringLiteral(":/registers/reports/swiadectwo_chrztu.xml"));
}

QString TprtSwiadectwoChrztu::Sheet() const
{
    return cbxFormat->currentText();
}

// Handles "format" itself and leaves the other names to TbcSwiadectwo. The value is trimmed and
// upper-cased first, so " a5 " is accepted, while "A3" is refused with the reason and the sheet
// stays as it was.
bool TprtSwiadectwoChrztu::SetOption(const QString& name, const QString& value, QString* refusal)
{
    if (name != QLatin1String("format"))
        return TbcSwiadectwo::SetOption(name, value, refusal);
    const QString sheet = value.trimmed().toUpper();
    if (sheet != QLatin1String("A4") && sheet != QLatin1String("A5")) {
        if (refusal)
            *refusal = QStringLiteral("--format: niepoprawny arkusz \"%1\" (A4 albo A5)").arg(value);
        return false;
    }
    SetSheet(sheet);
    return true;
}

// The validity sentence depends on an exact match with the first purpose offered, so a purpose
// typed with different wording or letter case prints without it.
bool TprtSwiadectwoChrztu::frxMainGetValue(const QString& name, QVariant& value)
{
    if (name == QLatin1String("Waznosc")) {
        value = Purpose() == BaptismCertificatePurposes().first()
                    ? QStringLiteral("Świadectwo jest ważne sześć miesięcy od daty wydania.")
                    : QString();
        return true;
    }
    return TbcSwiadectwo::frxMainGetValue(name, value);
}

// Counts the confidential notes that are still in force and that this user may not see; zero for a
// user who may see them. Needs the query open, as the entry key is read from its current row.
int TprtSwiadectwoChrztu::HiddenNotes()
{
    if (MaySeeSensitiveNotes())
        return 0;
    // A note counts if its own kind is confidential or if it corrects a note of a confidential
    // kind, and a note that has itself been corrected does not count. If confidential note A is
    // corrected by B, A drops out through NOT EXISTS and B is counted through k, so the result is
    // 1.
    return cnMain()
        .selectValue(QStringLiteral("SELECT COUNT(*) FROM adnotacje a JOIN rodzaje_adnotacji r ON r.rad_id = a.adn_rad_id "
                                    "LEFT JOIN adnotacje ka ON ka.adn_id = a.adn_prostuje_adn_id "
                                    "LEFT JOIN rodzaje_adnotacji k ON k.rad_id = ka.adn_rad_id "
                                    "WHERE a.adn_ch_id = :ch AND (r.rad_f_poufny = 1 OR k.rad_f_poufny = 1) "
                                    "AND NOT EXISTS (SELECT 1 FROM adnotacje s WHERE s.adn_prostuje_adn_id = a.adn_id)"),
                     {{QStringLiteral("ch"), qryMain->value(QStringLiteral("WPIS_ID"))}})
        .toInt();
}

// ---------------------------------------------------------------------------------------

namespace {

// Our parish for the heading and the place of a sacrament: NASZA_* of every certificate.
const QString kOurParishColumns = QStringLiteral(
    "n.p_wezwanie nasza_wezwanie, n.p_miejscowosc nasza_miejscowosc, n.p_adres nasza_adres, n.p_diecezja nasza_diecezja");
// Declares the alias n that kOurParishColumns reads, so a query needs both. The subquery picks a
// single parish, which keeps the entry to one row; when none is marked as ours, the NASZA_*
// columns are null and the entry is still found.
const QString kOurParishJoin = QStringLiteral(
    "LEFT JOIN parafie n ON n.p_id = (SELECT FIRST 1 p_id FROM parafie WHERE p_f_nasza = 1 AND p_f_aktualny = 1 "
    "ORDER BY p_id)");

// A person of an entry (alias a, columns prefixed): names, birth and the baptism as known:
// in our register, else as the person's card records it.
QString personColumns(const QString& a, const QString& p)
{
    // With a "o" and p "os" this gives "o.o_imie1 os_imie1", later read as OS_IMIE1. The _o_id
    // column also matches the *_O_ID fields that NamedPersons gathers by default, which is how the
    // wife on a marriage certificate is included. Joining texts with || gives null when one part
    // is null, so an act without a number counts as no act.
    return QStringLiteral(
               "%1.o_id %2_o_id, %1.o_imie1 %2_imie1, %1.o_imie2 %2_imie2, %1.o_nazwisko %2_nazwisko, "
               "%1.o_nazwisko_rodowe %2_rodowe, %1.o_data_ur %2_data_ur, %1.o_miejsce_ur %2_miejsce_ur, "
               "(SELECT FIRST 1 c.ch_rok || '/' || c.ch_lp FROM chrzty c WHERE c.ch_o_id = %1.o_id ORDER BY c.ch_rok) "
               "%2_nasz_akt, "
               "(SELECT FIRST 1 c.ch_data FROM chrzty c WHERE c.ch_o_id = %1.o_id ORDER BY c.ch_rok) %2_nasz_chrzest, "
               "%1.o_chrzest_data %2_chr_data, %1.o_chrzest_nr %2_chr_nr, "
               "(SELECT 'parafia pw. ' || pc.p_wezwanie || ', ' || pc.p_miejscowosc FROM parafie pc "
               "WHERE pc.p_id = %1.o_chrzest_p_id) %2_chr_parafia")
        .arg(a, p);
}

// Composes the field name that personColumns created: prefix "OS" and column "IMIE1" read
// OS_IMIE1.
QString pf(const Dataset& d, const QString& prefix, const char* column)
{
    return s(d, prefix + u'_' + QLatin1String(column));
}

// Gives for example "Anna Maria Kowalska z d. Nowak". The third first name is not among the
// columns personColumns selects, so it does not appear here.
QString personName(const Dataset& d, const QString& p)
{
    return joined({pf(d, p, "IMIE1"), pf(d, p, "IMIE2"), pf(d, p, "NAZWISKO"),
                   maidenName(pf(d, p, "RODOWE"), pf(d, p, "NAZWISKO"))});
}

// Either half may be missing, leaving the date or the place alone; with neither, the empty text
// makes TbcSwiadectwoWpisu skip the whole line.
QString birth(const Dataset& d, const QString& p)
{
    return joined({day(d.value(p + QStringLiteral("_DATA_UR"))), pf(d, p, "MIEJSCE_UR")}, QStringLiteral(", "));
}

QString baptismOf(const Dataset& d, const QString& p)
{
    // An act in our own register takes precedence over the person's card and the two are not
    // combined. An act from 1980 with number 15 gives "12.04.1980, w tutejszej parafii, akt
    // 1980/15"; without one, the date, parish and act number come from the card, as far as they
    // are known.
    if (!pf(d, p, "NASZ_AKT").isEmpty())
        return joined({day(d.value(p + QStringLiteral("_NASZ_CHRZEST"))), QStringLiteral("w tutejszej parafii"),
                       QStringLiteral("akt ") + pf(d, p, "NASZ_AKT")},
                      QStringLiteral(", "));
    return joined({day(d.value(p + QStringLiteral("_CHR_DATA"))), pf(d, p, "CHR_PARAFIA"),
                   pf(d, p, "CHR_NR").isEmpty() ? QString() : QStringLiteral("akt nr ") + pf(d, p, "CHR_NR")},
                  QStringLiteral(", "));
}

// Our parish as the place of a sacrament, on one line, in contrast to ourHeading, which sets it
// over several lines.
QString ourPlace(const Dataset& d)
{
    return joined({s(d, QStringLiteral("NASZA_WEZWANIE")).isEmpty()
                       ? QString()
                       : QStringLiteral("parafia pw. ") + s(d, QStringLiteral("NASZA_WEZWANIE")),
                   s(d, QStringLiteral("NASZA_MIEJSCOWOSC"))},
                  QStringLiteral(", "));
}

QString ourHeading(const Dataset& d)
{
    const QString wezwanie = s(d, QStringLiteral("NASZA_WEZWANIE"));
    const QString adres = s(d, QStringLiteral("NASZA_ADRES"));
    const QString miejscowosc = s(d, QStringLiteral("NASZA_MIEJSCOWOSC"));
    const QString diecezja = s(d, QStringLiteral("NASZA_DIECEZJA"));
    // The town is added to the address only when the address does not contain it: "ul. Lipowa 3,
    // Wzorów" stays as it is, while "ul. Lipowa 3" becomes "ul. Lipowa 3, Wzorów". An unknown town
    // is empty, which any address contains, so nothing is added. Each known part takes a line of
    // its own.
    return joined({QStringLiteral("Parafia Rzymskokatolicka"), wezwanie.isEmpty() ? QString() : QStringLiteral("pw. ") + wezwanie,
                   adres.contains(miejscowosc) ? adres : joined({adres, miejscowosc}, QStringLiteral(", ")),
                   diecezja.isEmpty() ? QString() : QStringLiteral("Diecezja ") + diecezja},
                  QStringLiteral("\n"));
}

// Number, date and office are independent of one another, so an office alone still gives a text,
// unlike the civil act on the baptism certificate.
QString civilAct(const Dataset& d, const char* number, const char* date, const char* office)
{
    const QString nr = s(d, QString::fromLatin1(number));
    const QVariant dt = d.value(QString::fromLatin1(date));
    const QString usc = s(d, QString::fromLatin1(office));
    return joined({nr.isEmpty() ? QString() : QStringLiteral("nr ") + nr,
                   dt.isNull() ? QString() : QStringLiteral("z dnia ") + day(dt),
                   usc.isEmpty() ? QString() : QStringLiteral("USC ") + usc},
                  QStringLiteral(", "));
}

// The book's name must come in the case the Polish sentence needs after "w", as in "Księdze
// Bierzmowanych". year and number are the names of fields, not their values.
QString intro(const QString& book, const Dataset& d, const char* year, const char* number)
{
    return QStringLiteral("Zaświadcza się, że w %1 tutejszej parafii, rok %2, nr %3, zapisano:")
        .arg(book, s(d, QString::fromLatin1(year)), s(d, QString::fromLatin1(number)));
}

}  // namespace

// Sets up a certificate that consists of an introduction and labelled lines. The SQL must provide
// wpis_id, the NASZA_* columns and whatever fields the lines function reads; the template is the
// same for all such certificates.
TbcSwiadectwoWpisu::TbcSwiadectwoWpisu(TCertificateKind kind, const QString& sourceTable, const QString& title,
                                       const QStringList& purposes, const QString& sql, TLines lines)
    : TbcSwiadectwo(kind, sourceTable, purposes), m_title(title)
{
    // The window title has one capital letter, while the report keeps the title as given:
    // "ŚWIADECTWO ŚLUBU" becomes "Świadectwo ślubu". The same title is offered to the file dialog
    // when saving a PDF.
    setWindowTitle(title.left(1) + title.mid(1).toLower());
    qryMain->setSql(sql);
    qryMain->addCalcField(QStringLiteral("CLC_PARAFIA"), FieldType::String, {}, 400);
    qryMain->addCalcField(QStringLiteral("CLC_OSOBA"), FieldType::String, {}, 400);
    qryMain->addCalcField(QStringLiteral("CLC_WSTEP"), FieldType::String, {}, 400);
    // The template has a fixed set of numbered pairs, label CLC_E1 with text CLC_W1 and so on up
    // to kRows, and calcFields fills them from the top.
    for (int i = 1; i <= kRows; ++i) {
        qryMain->addCalcField(QStringLiteral("CLC_E%1").arg(i), FieldType::String, {}, 100);
        qryMain->addCalcField(QStringLiteral("CLC_W%1").arg(i), FieldType::String, {}, 1000);
    }
    // lines is captured by value because the callback is called long after the constructor and its
    // arguments are gone.
    qryMain->calcFields = [lines](Dataset& d) {
        d.setValue(QStringLiteral("CLC_PARAFIA"), ourHeading(d));
        const TCertificateLines made = lines(d);
        d.setValue(QStringLiteral("CLC_WSTEP"), made.intro);
        int i = 0;
        for (const auto& [label, text] : made.rows) {
            // Lines without text are skipped and the following ones move up: if the second of
            // three is blank, the third goes into CLC_E2 and CLC_W2, so no gap is printed. Once
            // kRows pairs are filled, further lines are left out.
            if (text.trimmed().isEmpty() || i == kRows)
                continue;
            ++i;
            d.setValue(QStringLiteral("CLC_E%1").arg(i), label);
            d.setValue(QStringLiteral("CLC_W%1").arg(i), text.trimmed());
            // The first line with text also serves as the certificate's person, so a lines
            // function has to begin with the name. On a marriage certificate this is the husband.
            if (i == 1)
                d.setValue(QStringLiteral("CLC_OSOBA"), text.trimmed());
        }
        // i is the number of pairs filled, so clearing starts at the next one. With five filled,
        // pairs 6 to kRows are emptied and print nothing.
        for (++i; i <= kRows; ++i) {
            d.setValue(QStringLiteral("CLC_E%1").arg(i), QString());
            d.setValue(QStringLiteral("CLC_W%1").arg(i), QString());
        }
    };
    LoadTemplate(QStringLiteral(":/registers/reports/swiadectwo.xml"));
}

// The shared template has no heading of its own and asks for "Tytul"; other names go on to
// TbcSwiadectwo.
bool TbcSwiadectwoWpisu::frxMainGetValue(const QString& name, QVariant& value)
{
    if (name == QLatin1String("Tytul")) {
        value = m_title;
        return true;
    }
    return TbcSwiadectwo::frxMainGetValue(name, value);
}

TbcSwiadectwoWpisu* NewSwiadectwoBierzmowania()
{
    // The .arg call fills in the person's columns, our parish's columns and the join that goes
    // with them, in that order. The witness is optional, the confirmed person is not.
    const QString sql = QStringLiteral(
        "SELECT b.bie_id wpis_id, b.bie_rok, b.bie_lp, b.bie_dt, b.bie_miejsce, b.bie_imie, b.bie_szafarz, "
        "sw.o_imie1 sw_imie, sw.o_nazwisko sw_nazwisko, b.bie_o_id o_id, %1, %2 "
        "FROM bierzmowania b JOIN osoby o ON o.o_id = b.bie_o_id LEFT JOIN osoby sw ON sw.o_id = b.bie_swiadek_o_id %3 "
        "WHERE b.bie_id = :id")
                              .arg(personColumns(QStringLiteral("o"), QStringLiteral("os")), kOurParishColumns, kOurParishJoin);
    auto* print = new TbcSwiadectwoWpisu(
        TCertificateKind::Bierzmowanie, QStringLiteral("bierzmowania"), QStringLiteral("ŚWIADECTWO BIERZMOWANIA"),
        {QStringLiteral("do zawarcia małżeństwa"), QStringLiteral("dla chrzestnego"), QStringLiteral("do celów urzędowych")},
        sql, [](const Dataset& d) {
            // The prefix must be the one given to personColumns above, in capitals, or the helpers
            // would look for fields that the query does not have.
            const QString os = QStringLiteral("OS");
            return TCertificateLines{
                intro(QStringLiteral("Księdze Bierzmowanych"), d, "BIE_ROK", "BIE_LP"),
                {{QStringLiteral("Imiona i nazwisko:"), personName(d, os)},
                 {QStringLiteral("Data i miejsce urodzenia:"), birth(d, os)},
                 {QStringLiteral("Chrzest:"), baptismOf(d, os)},
                 {QStringLiteral("Data bierzmowania:"), day(d.value(QStringLiteral("BIE_DT")))},
                 {QStringLiteral("Miejsce bierzmowania:"),
                  joined({s(d, QStringLiteral("BIE_MIEJSCE")), ourPlace(d)}, QStringLiteral(", "))},
                 {QStringLiteral("Szafarz:"), s(d, QStringLiteral("BIE_SZAFARZ"))},
                 {QStringLiteral("Imię z bierzmowania:"), s(d, QStringLiteral("BIE_IMIE"))},
                 {QStringLiteral("Świadek:"), joined({s(d, QStringLiteral("SW_IMIE")), s(d, QStringLiteral("SW_NAZWISKO"))})}}};
        });
    // Four certificates share one class, so the class alone cannot tell them apart. The object
    // name is set to the name under which RegisterCertificatePrints registers this print.
    print->setObjectName(QStringLiteral("TprtSwiadectwoBierzmowania"));
    return print;
}

TbcSwiadectwoWpisu* NewSwiadectwoSlubu()
{
    // personColumns is used twice, with the alias as the prefix as well, so the spouses' columns
    // stay apart as MAZ_* and ZONA_*. The kind of marriage and the registry office are read from
    // the husband's card, not from the marriage entry. o_id is the husband too, which makes him
    // the person of the certificate.
    const QString sql =
        QStringLiteral(
            "SELECT s.slb_id wpis_id, s.slb_rok, s.slb_lp, s.slb_data, kp.kp_nazwa, kap.kap_nazwa, s.slb_maz_o_id o_id, "
            "sw1.o_imie1 sw1_imie, sw1.o_nazwisko sw1_nazwisko, sw2.o_imie1 sw2_imie, sw2.o_nazwisko sw2_nazwisko, "
            "rsl.rsl_nazwa, usc.usc_nazwa, %1, %2, %3 "
            "FROM sluby s JOIN osoby maz ON maz.o_id = s.slb_maz_o_id JOIN osoby zona ON zona.o_id = s.slb_zona_o_id "
            "LEFT JOIN osoby sw1 ON sw1.o_id = s.slb_swiadek1_o_id LEFT JOIN osoby sw2 ON sw2.o_id = s.slb_swiadek2_o_id "
            "LEFT JOIN koscioly_parafii kp ON kp.kp_id = s.slb_kp_id LEFT JOIN kaplani_parafii kap ON kap.kap_id = s.slb_kap_id "
            "LEFT JOIN rodzaje_slubow rsl ON rsl.rsl_id = maz.o_slub_rsl_id LEFT JOIN usc ON usc.usc_id = maz.o_slub_usc_id "
            "%4 WHERE s.slb_id = :id")
            .arg(personColumns(QStringLiteral("maz"), QStringLiteral("maz")),
                 personColumns(QStringLiteral("zona"), QStringLiteral("zona")), kOurParishColumns, kOurParishJoin);
    auto* print = new TbcSwiadectwoWpisu(
        TCertificateKind::Slub, QStringLiteral("sluby"), QStringLiteral("ŚWIADECTWO ŚLUBU"),
        {QStringLiteral("do celów urzędowych"), QStringLiteral("do celów kościelnych"), QStringLiteral("dla chrzestnego")},
        sql, [](const Dataset& d) {
            // Husband and wife go through the same helpers, with the prefix as the only
            // difference. The labels change gender instead, and the husband's name has to stay
            // first because it fills CLC_OSOBA.
            const QString maz = QStringLiteral("MAZ"), zona = QStringLiteral("ZONA");
            return TCertificateLines{
                intro(QStringLiteral("Księdze Zaślubionych"), d, "SLB_ROK", "SLB_LP"),
                {{QStringLiteral("Mąż:"), personName(d, maz)},
                 {QStringLiteral("urodzony:"), birth(d, maz)},
                 {QStringLiteral("ochrzczony:"), baptismOf(d, maz)},
                 {QStringLiteral("Żona:"), personName(d, zona)},
                 {QStringLiteral("urodzona:"), birth(d, zona)},
                 {QStringLiteral("ochrzczona:"), baptismOf(d, zona)},
                 {QStringLiteral("Data ślubu:"), day(d.value(QStringLiteral("SLB_DATA")))},
                 {QStringLiteral("Miejsce ślubu:"), joined({s(d, QStringLiteral("KP_NAZWA")), ourPlace(d)}, QStringLiteral(", "))},
                 {QStringLiteral("Rodzaj ślubu:"), s(d, QStringLiteral("RSL_NAZWA"))},
                 {QStringLiteral("Świadkowie:"),
                  joined({joined({s(d, QStringLiteral("SW1_IMIE")), s(d, QStringLiteral("SW1_NAZWISKO"))}),
                          joined({s(d, QStringLiteral("SW2_IMIE")), s(d, QStringLiteral("SW2_NAZWISKO"))})},
                         QStringLiteral(", "))},
                 {QStringLiteral("Asystujący:"), s(d, QStringLiteral("KAP_NAZWA"))},
                 {QStringLiteral("Urząd Stanu Cywilnego:"), s(d, QStringLiteral("USC_NAZWA"))}}};
        });
    print->setObjectName(QStringLiteral("TprtSwiadectwoSlubu"));
    return print;
}

TbcSwiadectwoWpisu* NewZaswiadczenieOPogrzebie()
{
    // o_plec is selected separately, since personColumns leaves it out and the label of the
    // deceased depends on it.
    const QString sql = QStringLiteral(
        "SELECT z.zgn_id wpis_id, z.zgn_rok, z.zgn_lp, z.zgn_dt, z.zgn_miejsce, z.zgn_pogrzeb_dt, mpz.mpz_okreslenie, "
        "kap.kap_nazwa, z.zgn_aktusc_nr, z.zgn_aktusc_dt, usc.usc_nazwa, o.o_plec, z.zgn_o_id o_id, %1, %2 "
        "FROM zgony z JOIN osoby o ON o.o_id = z.zgn_o_id "
        "LEFT JOIN miejsca_spocz_zm mpz ON mpz.mpz_id = z.zgn_pogrzeb_mpz_id "
        "LEFT JOIN kaplani_parafii kap ON kap.kap_id = z.zgn_kap_id LEFT JOIN usc ON usc.usc_id = z.zgn_aktusc_usc_id "
        "%3 WHERE z.zgn_id = :id")
                              .arg(personColumns(QStringLiteral("o"), QStringLiteral("os")), kOurParishColumns, kOurParishJoin);
    auto* print = new TbcSwiadectwoWpisu(
        TCertificateKind::Pogrzeb, QStringLiteral("zgony"), QStringLiteral("ZAŚWIADCZENIE"),
        {QStringLiteral("dla zarządu cmentarza"), QStringLiteral("dla pracodawcy"), QStringLiteral("do celów urzędowych")},
        sql, [](const Dataset& d) {
            const QString os = QStringLiteral("OS");
            const QVariant funeral = d.value(QStringLiteral("ZGN_POGRZEB_DT"));
            // An unknown or empty sex falls to the masculine label "Zmarły:".
            const bool woman = s(d, QStringLiteral("O_PLEC")).toUpper() == QLatin1String("K");
            // The introduction is written out here because it names what was recorded, a Catholic
            // funeral, which the shared intro() wording cannot say.
            return TCertificateLines{
                QStringLiteral("Zaświadcza się, że w Księdze Zmarłych tutejszej parafii, rok %1, nr %2, zapisano "
                               "pogrzeb katolicki:")
                    .arg(s(d, QStringLiteral("ZGN_ROK")), s(d, QStringLiteral("ZGN_LP"))),
                {{woman ? QStringLiteral("Zmarła:") : QStringLiteral("Zmarły:"), personName(d, os)},
                 {QStringLiteral("Data i miejsce urodzenia:"), birth(d, os)},
                 {QStringLiteral("Data i miejsce śmierci:"),
                  joined({day(d.value(QStringLiteral("ZGN_DT"))), s(d, QStringLiteral("ZGN_MIEJSCE"))}, QStringLiteral(", "))},
                 {QStringLiteral("Akt zgonu:"), civilAct(d, "ZGN_AKTUSC_NR", "ZGN_AKTUSC_DT", "USC_NAZWA")},
                 {QStringLiteral("Data pogrzebu:"), day(funeral)},
                 {QStringLiteral("Miejsce spoczynku:"), s(d, QStringLiteral("MPZ_OKRESLENIE"))},
                 {QStringLiteral("Pogrzebu dokonał:"), s(d, QStringLiteral("KAP_NAZWA"))}}};
        });
    print->setObjectName(QStringLiteral("TprtZaswiadczenieOPogrzebie"));
    return print;
}

TbcSwiadectwoWpisu* NewZaswiadczeniePKomunii()
{
    // The school and priest are LEFT JOINed, so an entry that names neither still gives a
    // certificate, with those lines left out.
    const QString sql = QStringLiteral(
        "SELECT k.pkm_id wpis_id, k.pkm_rok, k.pkm_lp, k.pkm_dt, kap.kap_nazwa, szk.szk_nazwa, k.pkm_klasa, "
        "k.pkm_o_id o_id, %1, %2 "
        "FROM pierwsze_komunie k JOIN osoby o ON o.o_id = k.pkm_o_id "
        "LEFT JOIN kaplani_parafii kap ON kap.kap_id = k.pkm_kap_id LEFT JOIN szkoly szk ON szk.szk_id = k.pkm_szk_id "
        "%3 WHERE k.pkm_id = :id")
                              .arg(personColumns(QStringLiteral("o"), QStringLiteral("os")), kOurParishColumns, kOurParishJoin);
    auto* print = new TbcSwiadectwoWpisu(
        TCertificateKind::PierwszaKomunia, QStringLiteral("pierwsze_komunie"),
        QStringLiteral("ZAŚWIADCZENIE O PRZYJĘCIU PIERWSZEJ KOMUNII ŚWIĘTEJ"),
        {QStringLiteral("do bierzmowania"), QStringLiteral("do celów kościelnych")}, sql, [](const Dataset& d) {
            const QString os = QStringLiteral("OS");
            // The entry itself has no place among the selected columns, so our parish stands as
            // the place of First Communion.
            return TCertificateLines{
                intro(QStringLiteral("Księdze Pierwszych Komunii"), d, "PKM_ROK", "PKM_LP"),
                {{QStringLiteral("Imiona i nazwisko:"), personName(d, os)},
                 {QStringLiteral("Data i miejsce urodzenia:"), birth(d, os)},
                 {QStringLiteral("Chrzest:"), baptismOf(d, os)},
                 {QStringLiteral("Data Pierwszej Komunii:"), day(d.value(QStringLiteral("PKM_DT")))},
                 {QStringLiteral("Miejsce:"), ourPlace(d)},
                 {QStringLiteral("Udzielił:"), s(d, QStringLiteral("KAP_NAZWA"))},
                 {QStringLiteral("Szkoła, klasa:"),
                  joined({s(d, QStringLiteral("SZK_NAZWA")), s(d, QStringLiteral("PKM_KLASA"))}, QStringLiteral(", "))}}};
        });
    print->setObjectName(QStringLiteral("TprtZaswiadczeniePKomunii"));
    return print;
}

// Adds a print command to a register list. The list is captured by reference and must outlive the
// action, which the list itself creates.
QAction* AddCertificateAction(TbcKsiega& list, const QString& name, const QString& caption, const QString& printName)
{
    return list.AddPrintAction(name, caption, [&list, printName] {
        // The key is read when the command is used, not when it is added, so it belongs to the row
        // current at that moment. With no data set or no current key, nothing happens.
        const QVariant entry = list.DataSet() ? list.DataSet()->value(list.KeyField) : QVariant();
        if (entry.isNull())
            return;
        // The key is handed over before the window is shown, because its query parameter is filled
        // from it when the report is prepared.
        ShowPrintForm(printName, [entry](TbcPrintDlg& window) { window.SetKey(entry); });
    });
}

// Adds a button to an entry's own window for issuing a certificate from that entry. keyField is
// copied into the handler, so the caller's string need not live on.
QPushButton* AddCertificateButton(TbcKsiegaPozycja& entry, const QString& caption, const QString& printName,
                                  const QString& keyField)
{
    auto* button = new QPushButton(caption, entry.pnlClient);
    button->setObjectName(QStringLiteral("btnSwiadectwo"));
    button->setToolTip(QStringLiteral("Drukuj świadectwo z tego wpisu"));
    button->setAutoDefault(false);
    QGridLayout* grid = entry.FieldGrid();
    // The button gets a new row below the existing fields and spans the grid's full width. The max
    // guards against a column span of zero.
    grid->addWidget(button, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()), Qt::AlignRight);
    // With entry as the context object, the connection ends when the entry window is destroyed, so
    // the reference the handler holds is not used after that.
    QObject::connect(button, &QPushButton::clicked, &entry, [&entry, printName, keyField] {
        Dataset* data = entry.DataSet();
        // The certificate's query reads the entry from the database by key, so a new entry that
        // has not been saved cannot be found there yet. The user is asked to save first.
        if (!data || data->state() == DatasetState::Insert || data->value(keyField).isNull()) {
            ShowInfo(QStringLiteral("Zapisz wpis, zanim wydasz z niego świadectwo."));
            return;
        }
        const QVariant key = data->value(keyField);
        ShowPrintForm(printName, [key](TbcPrintDlg& window) { window.SetKey(key); });
    });
    return button;
}

// Has to run before any of these prints is requested by name, since ShowPrintForm returns false
// for a name it does not know. The names must agree with those passed to AddCertificateAction and
// AddCertificateButton. Each factory makes a new window on every call, and nothing is built at
// registration.
void RegisterCertificatePrints()
{
    RegisterPrintForm(QStringLiteral("TprtSwiadectwoChrztu"), [] { return new TprtSwiadectwoChrztu; });
    RegisterPrintForm(QStringLiteral("TprtSwiadectwoBierzmowania"), [] { return NewSwiadectwoBierzmowania(); });
    RegisterPrintForm(QStringLiteral("TprtSwiadectwoSlubu"), [] { return NewSwiadectwoSlubu(); });
    RegisterPrintForm(QStringLiteral("TprtZaswiadczenieOPogrzebie"), [] { return NewZaswiadczenieOPogrzebie(); });
    RegisterPrintForm(QStringLiteral("TprtZaswiadczeniePKomunii"), [] { return NewZaswiadczeniePKomunii(); });
}

}  // namespace olvex
