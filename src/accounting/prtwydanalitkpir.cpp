/*
 * Prints the entries of one book in one year together with that year's figures. The constructor
 * keeps the book-year and the turnover it is handed, sets the entries' statement on qryMain and
 * loads the report template. SetParameters binds book and year to the query, first filling both
 * records from the database when only a key and a year were given. frxMainGetValue answers the
 * template's names from the same two records, so on that path the figures are right only once
 * SetParameters has run.
 */
#include "accounting/prtwydanalitkpir.h"

#include <QFormLayout>
#include <QLineEdit>
#include <tuple>

#include "core/text/money.h"
#include "core/db/connection.h"
#include "forms/modal.h"
#include "forms/recorddialogs.h"

namespace olvex {

TprtWydAnalitKPiR::TprtWydAnalitKPiR(const TrRokSpr& rokSpr, const TObroty& obroty, QWidget* parent)
    : TbcPrintDlg(parent), m_rokSpr(rokSpr), m_obroty(obroty)
{
    setObjectName(QStringLiteral("TprtWydAnalitKPiR"));
    setWindowTitle(QStringLiteral("Wydruk szczegółowy z KPiR"));
    // Both fields only display text taken at construction; SetParameters has to set them again
    // when it loads the book itself.
    auto field = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, pnlParams);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        SetReadOnlyLook(e);
        return e;
    };
    edtKsiega = field("edtKsiega", rokSpr.Ksiega.Name);
    edtRok = field("edtRok", QString::number(rokSpr.Rok));
    loParams->addRow(QStringLiteral("Księga:"), edtKsiega);
    loParams->addRow(QStringLiteral("Rok:"), edtRok);

    // The statement's parameters kpir_id and rok_id stay unbound until SetParameters.
    qryMain->setSql(TdmfKPiR::EntriesSelect());
    // What kind an entry is and its amount, as the entries window shows them.
    qryMain->addCalcField(QStringLiteral("CLC_PRZYCHOD_ROZCHOD"), FieldType::String, QStringLiteral("Typ op."), 1,
                          [](const Dataset& ds) -> QVariant {
                              // The key decides the kind, not the amount, and income is asked
                              // first; an entry with neither key gets a null kind and a null
                              // amount.
                              if (!ds.isNull(QStringLiteral("PLR_P_ORP_ID")))
                                  return QStringLiteral("P");
                              if (!ds.isNull(QStringLiteral("PLR_R_ORR_ID")))
                                  return QStringLiteral("R");
                              return {};
                          });
    // Makes the same tests in the same order as the kind above, so the two columns agree: an entry
    // with only PLR_R_ORR_ID set and PLR_R_KWOTA 120.50 shows "R" and 120.50. A change to one must
    // be made in both.
    qryMain->addCalcField(QStringLiteral("CLC_KWOTA"), FieldType::Decimal, QStringLiteral("Kwota"), 0,
                          [](const Dataset& ds) -> QVariant {
                              if (!ds.isNull(QStringLiteral("PLR_P_ORP_ID")))
                                  return ds.value(QStringLiteral("PLR_P_KWOTA"));
                              if (!ds.isNull(QStringLiteral("PLR_R_ORR_ID")))
                                  return ds.value(QStringLiteral("PLR_R_KWOTA"));
                              return {};
                          });
    // The entries in the order of their numbers.
    qryMain->setSortedFields(QStringLiteral("PLR_LP"));
    LoadTemplate(QStringLiteral(":/accounting/reports/wyd_analit_kpir.xml"));
    // The entries window hands its book-year over; the command line gives --ksiega and --rok.
    UseKeyYearStyle();
}

void TprtWydAnalitKPiR::SetParameters(Dataset& query)
{
    // Given only the book's key and the year (the command line): the book's name, balances
    // and turnover from the database, as the entries window has them.
    if (m_rokSpr.Ksiega.Id == 0 && !Key().isNull()) {
        const int ksiega = Key().toInt();
        const int rok = GivenYear();
        // The inner join gives a row only when the book has a balance row for that very year.
        const QList<QVariantList> rows = query.connection()->selectRows(
            QStringLiteral("SELECT kpir.kpir_nazwa, boz.boz_f_rok_zamkniety FROM bilanse_otw_zam_ksiag boz"
                           " JOIN ksiegi_kpir kpir ON kpir.kpir_id = boz.boz_kpir_id"
                           " WHERE boz.boz_kpir_id = :kpir_id AND boz.boz_rok_id = :rok_id"),
            {{QStringLiteral("kpir_id"), ksiega}, {QStringLiteral("rok_id"), rok}});
        // Without a row both records stay as they were handed over, and the query below is bound
        // with those values.
        if (!rows.isEmpty()) {
            const TdmfKPiR books(nullptr, query.connection());
            m_rokSpr.Rok = rok;
            // A key other than 0 stored here also makes a later call skip the lookup and use the
            // loaded records.
            m_rokSpr.Ksiega = {ksiega, rows.first().value(0).toString()};
            // A null flag reads as 0, so it counts as not closed.
            m_rokSpr.Zamkniety = rows.first().value(1).toInt() == 1;
            // The pair comes back as opening balance, then closing balance; the order in the tie
            // must match.
            std::tie(m_rokSpr.BO, m_rokSpr.BZ) = books.CzytajBilans(rok, ksiega);
            m_obroty = books.LiczObroty(rok, ksiega);
            edtKsiega->setText(m_rokSpr.Ksiega.Name);
            edtRok->setText(QString::number(rok));
        }
    }
    query.setParam(QStringLiteral("kpir_id"), m_rokSpr.Ksiega.Id);
    query.setParam(QStringLiteral("rok_id"), m_rokSpr.Rok);
}

// Amounts are held in whole grosze and converted only as they are handed to the report. Saldo1 is
// the turnover alone, Saldo2 adds the opening balance: BO 100000 and turnover balance 25000 give
// 125000 grosze, 1250.00 zł. BZ is the closing balance as held in the record and is not worked out
// from these. A name not listed here goes to the base class.
bool TprtWydAnalitKPiR::frxMainGetValue(const QString& name, QVariant& value)
{
    if (name == QLatin1String("Rok"))
        value = m_rokSpr.Rok;
    else if (name == QLatin1String("Tytul"))
        value = m_rokSpr.Ksiega.Name;
    else if (name == QLatin1String("RokZamkniety"))
        value = m_rokSpr.Zamkniety ? 1 : 0;
    else if (name == QLatin1String("BO"))
        value = FromGrosze(m_rokSpr.BO);
    else if (name == QLatin1String("BZ"))
        value = FromGrosze(m_rokSpr.BZ);
    else if (name == QLatin1String("Przychody"))
        value = FromGrosze(m_obroty.Przychody);
    else if (name == QLatin1String("Rozchody"))
        value = FromGrosze(m_obroty.Rozchody);
    else if (name == QLatin1String("Saldo1"))
        value = FromGrosze(m_obroty.Saldo);
    else if (name == QLatin1String("Saldo2"))
        value = FromGrosze(m_rokSpr.BO + m_obroty.Saldo);
    else
        return TbcPrintDlg::frxMainGetValue(name, value);
    return true;
}

void TprtWydAnalitKPiR::ShowModal()
{
    ExecModal(*this);
}

}  // namespace olvex
