/*
 * Defines three print forms over one table of register entries, plus the table's DDL, a sample
 * parish heading and the registration of the forms by name. Each constructor picks a selection
 * style (year, date range or key), gives qryMain a query whose named parameters fit that style,
 * and then loads an XML template from the resources. Two of the forms also add a calculated
 * full-name field, filled in by a callback on the dataset.
 */
#include "testprints.h"

#include "core/dataset/dataset.h"

namespace olvex::test {

const char* const kActsTable =
    "CREATE TABLE t_akty (a_id INTEGER NOT NULL PRIMARY KEY, a_rok INTEGER NOT NULL, a_lp INTEGER NOT NULL,"
    " a_nazwisko VARCHAR(60), a_imiona VARCHAR(60), a_data DATE, a_dt TIMESTAMP, a_kwota DOUBLE PRECISION,"
    " a_uwagi VARCHAR(8000))";

namespace {

// Trimming after the join drops the separator when one part is empty: "Jan" and "" give "Jan", and
// two empty parts give "".
QString joined(const Dataset& d, const QString& first, const QString& second)
{
    return QStringList{d.text(first), d.text(second)}.join(u' ').trimmed();
}

}  // namespace

TprtTestRocznik::TprtTestRocznik()
{
    setWindowTitle(QStringLiteral("Wydruk rocznika Księgi Testowej "));
    UseYearStyle(QStringLiteral("Rocznik Księgi Testowej:"), QStringLiteral("a_rok"), QStringLiteral("t_akty"));
    qryMain->setSql(QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM t_akty"),
                                QStringLiteral("WHERE a_rok = :rok"), QStringLiteral("ORDER BY a_rok, a_lp")});
    qryMain->addCalcField(QStringLiteral("CLC_OSOBA"), FieldType::String);
    qryMain->calcFields = [](Dataset& d) {
        d.setValue(QStringLiteral("CLC_OSOBA"), joined(d, QStringLiteral("A_IMIONA"), QStringLiteral("A_NAZWISKO")));
    };
    LoadTemplate(QStringLiteral(":/tests/report/templates/rocznik.xml"));
}

TprtTestWykaz::TprtTestWykaz(bool byEntryTime)
{
    setWindowTitle(QStringLiteral("Wydruk skróconego wykazu aktów"));
    // A bound parameter can carry a value but not a column name, so the column is spliced into the
    // SQL text. It comes from these two literals only; true yields "WHERE a_dt BETWEEN :data0 AND
    // :data1".
    const QString column = byEntryTime ? QStringLiteral("a_dt") : QStringLiteral("a_data");
    UseDateRangeStyle(byEntryTime ? QStringLiteral("Data wpisu do księgi") : QStringLiteral("Data chrztu"),
                      byEntryTime ? TDefaultRange::CurrentMonth : TDefaultRange::CurrentYear);
    qryMain->setSql(QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM t_akty"),
                                QStringLiteral("WHERE %1 BETWEEN :data0 AND :data1").arg(column),
                                QStringLiteral("ORDER BY a_rok, a_lp")});
    qryMain->addCalcField(QStringLiteral("CLC_NAZWISKO_IMIONA"), FieldType::String);
    qryMain->calcFields = [](Dataset& d) {
        d.setValue(QStringLiteral("CLC_NAZWISKO_IMIONA"), joined(d, QStringLiteral("A_NAZWISKO"), QStringLiteral("A_IMIONA")));
    };
    LoadTemplate(QStringLiteral(":/tests/report/templates/wykaz.xml"));
}

TprtTestKarta::TprtTestKarta()
{
    setWindowTitle(QStringLiteral("Wydruk karty aktu"));
    // The key name matches the :id placeholder in the query below; rename both together.
    UseKeyStyle(QStringLiteral("id"));
    qryMain->setSql(QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM t_akty"), QStringLiteral("WHERE a_id = :id")});
    LoadTemplate(QStringLiteral(":/tests/report/templates/karta.xml"));
}

report::ParishHeading TestParishHeading()
{
    return {7, QStringLiteral("Najświętszego Serca Pana Jezusa"), QStringLiteral("ul. Źródlana 5, 33-300 Nowy Sącz"),
            QStringLiteral("Nowy Sącz")};
}

void RegisterTestPrints()
{
    RegisterPrintForm(QStringLiteral("TprtTestRocznik"), [] { return new TprtTestRocznik; });
    // One class serves two registered names, differing only in the flag that selects a_data or
    // a_dt. Each factory call allocates a new form.
    RegisterPrintForm(QStringLiteral("TprtTestWykaz"), [] { return new TprtTestWykaz(false); });
    RegisterPrintForm(QStringLiteral("TprtTestWykazWpisu"), [] { return new TprtTestWykaz(true); });
    RegisterPrintForm(QStringLiteral("TprtTestKarta"), [] { return new TprtTestKarta; });
}

}  // namespace olvex::test
