/*
 * Feeds two reports, the yearly parish statistics and the Sunday count of one day. The yearly one
 * counts its figures in the program and takes only row numbers from the database, which calculated
 * fields turn into texts. The daily one queries its Masses and reads the totals apart. In both,
 * PrepareData fills the member first and then calls the base, so the data is ready when the report
 * asks for it.
 */
#include "statistics/statisticsprints.h"

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/records/records.h"
#include "statistics/sundaycount.h"

namespace olvex {

namespace {

// One row per figure: the figures are counted by the program, the rows numbered by the
// database so that the print reads them as any other report's rows.
const char* kFigureRows =
    "WITH RECURSIVE pozycje (lp) AS (\n"
    "  SELECT 1 FROM rdb$database WHERE :n > 0\n"
    "  UNION ALL SELECT lp + 1 FROM pozycje WHERE lp < :n)\n"
    "SELECT lp FROM pozycje";

// LP starts at 1 and the vector at 0, so LP 1 gives figures[0]. A null LP reads as 0 and gives
// nullptr, as does a number past the end. The pointer lasts only until the vector is replaced.
const TStatFigure* figureOfRow(const Dataset& d, const TParishYear& figures)
{
    const int lp = d.value(QStringLiteral("LP")).toInt();
    if (lp < 1 || lp > static_cast<int>(figures.figures.size()))
        return nullptr;
    return &figures.figures[static_cast<size_t>(lp - 1)];
}

}  // namespace

// UNION drops repeats, so a year found in several registers comes once. The first SELECT names the
// column rok; the brackets and the alias lata let the text stand after FROM.
QString RegisterYearsTable()
{
    return QStringLiteral(
        "(SELECT ch_rok AS rok FROM chrzty UNION SELECT slb_rok FROM sluby UNION SELECT zgn_rok FROM zgony "
        "UNION SELECT bie_rok FROM bierzmowania UNION SELECT pkm_rok FROM pierwsze_komunie "
        "UNION SELECT zap_rok FROM zapowiedzi UNION SELECT int_rok FROM intencje) lata");
}

TprtStatystykaRoczna::TprtStatystykaRoczna()
{
    setWindowTitle(QStringLiteral("Wydruk statystyki rocznej parafii"));
    UseYearStyle(QStringLiteral("Rok:"), QStringLiteral("rok"), RegisterYearsTable());
    qryMain->setSql(QString::fromLatin1(kFigureRows));
    // Turns a plain function of a figure into a field's calculation. It captures this, not the
    // figures, so each row reads what m_figures holds at that moment, though no year is counted
    // yet when the constructor runs. A row without a figure gives an empty text.
    const auto text = [this](QString (*of)(const TStatFigure&)) {
        return [this, of](const Dataset& d) -> QVariant {
            const TStatFigure* f = figureOfRow(d, m_figures);
            return f ? of(*f) : QString();
        };
    };
    qryMain->addCalcField(QStringLiteral("CLC_SEKCJA"), FieldType::String, {}, 64,
                          text([](const TStatFigure& f) { return f.section; }));
    qryMain->addCalcField(QStringLiteral("CLC_POZYCJA"), FieldType::String, {}, 64,
                          text([](const TStatFigure& f) { return f.label; }));
    qryMain->addCalcField(QStringLiteral("CLC_ROK"), FieldType::String, {}, 24,
                          text([](const TStatFigure& f) { return FigureText(f.value, f.kind); }));
    qryMain->addCalcField(QStringLiteral("CLC_POPRZEDNI"), FieldType::String, {}, 24,
                          text([](const TStatFigure& f) { return FigureText(f.previous, f.kind); }));
    qryMain->addCalcField(QStringLiteral("CLC_ZMIANA"), FieldType::String, {}, 24,
                          text([](const TStatFigure& f) { return FigureText(f.change(), f.kind, true); }));
    // Covers the chosen year alone; when nothing is lacking the cell stays empty instead of
    // showing a zero.
    qryMain->addCalcField(QStringLiteral("CLC_BRAK"), FieldType::String, {}, 24, text([](const TStatFigure& f) {
                              return f.canLack && f.lacking > 0 ? FigureText(f.lacking, TStatKind::Count) : QString();
                          }));
    LoadTemplate(QStringLiteral(":/statistics/reports/statystyka_roczna.xml"));
}

void TprtStatystykaRoczna::PrepareData()
{
    const int year = SelectedYear();
    // Without a chosen year the figures are emptied, so the report gets no rows instead of those
    // of the year counted before.
    m_figures = year > 0 ? ComputeParishYear(cnMain(), year) : TParishYear{};
    TbcPrintDlg::PrepareData();
}

void TprtStatystykaRoczna::SetParameters(Dataset& query)
{
    // With n = 3 the query yields 1, 2, 3; with 0 its first SELECT gives nothing and the recursion
    // never starts.
    query.setParam(QStringLiteral("n"), static_cast<int>(m_figures.figures.size()));
}

bool TprtStatystykaRoczna::frxMainGetValue(const QString& name, QVariant& value)
{
    if (name == QLatin1String("RokPoprzedni")) {
        value = m_figures.year > 0 ? QVariant(m_figures.year - 1) : QVariant();
        return true;
    }
    return TbcPrintDlg::frxMainGetValue(name, value);
}

TprtLiczenieWiernych::TprtLiczenieWiernych()
{
    setWindowTitle(QStringLiteral("Wydruk liczenia wiernych"));
    UseKeyStyle(QStringLiteral("id"));
    qryMain->setSql(QStringLiteral(
        "SELECT k.kp_nazwa, m.mlw_godzina, m.mlw_obecni_m, m.mlw_obecni_k, m.mlw_komunie_m, m.mlw_komunie_k\n"
        "FROM msze_liczenia_wiernych m JOIN koscioly_parafii k ON k.kp_id = m.mlw_kp_id\n"
        "WHERE m.mlw_lw_id = :id\n"
        "ORDER BY m.mlw_godzina, k.kp_nazwa"));
    LoadTemplate(QStringLiteral(":/statistics/reports/liczenie_wiernych.xml"));
}

void TprtLiczenieWiernych::PrepareData()
{
    // The sums are subqueries, so a day without Masses still gives its row, with both totals 0. An
    // unknown key gives no row and leaves m_day empty, which frxMainGetValue reads as no number
    // given.
    m_day = cnMain()
                .selectRows(QStringLiteral("SELECT d.lw_dt, d.lw_zobowiazani,\n"
                                           "  (SELECT COALESCE(SUM(mlw_obecni_m + mlw_obecni_k), 0) FROM msze_liczenia_wiernych WHERE mlw_lw_id = d.lw_id),\n"
                                           "  (SELECT COALESCE(SUM(mlw_komunie_m + mlw_komunie_k), 0) FROM msze_liczenia_wiernych WHERE mlw_lw_id = d.lw_id)\n"
                                           "FROM liczenia_wiernych d WHERE d.lw_id = :id"),
                            {{QStringLiteral("id"), Key()}})
                .value(0);
    TbcPrintDlg::PrepareData();
}

bool TprtLiczenieWiernych::frxMainGetValue(const QString& name, QVariant& value)
{
    const QVariant obliged = m_day.value(1);
    // The column is a place in m_day: 2 for those present, 3 for communions. Without the number
    // obliged there is no rate, so a text stands in its place.
    const auto rate = [&](int column) {
        return obliged.isNull() ? QStringLiteral("nie podano liczby zobowiązanych")
                                : RateText(RateTenths(m_day.value(column).toLongLong(), obliged.toLongLong()));
    };
    if (name == QLatin1String("Dzien"))
        value = m_day.value(0).toDate().toString(QStringLiteral("dd.MM.yyyy"));
    else if (name == QLatin1String("Zobowiazani"))
        value = obliged.isNull() ? QStringLiteral("nie podano") : obliged.toString();
    else if (name == QLatin1String("Dominicantes"))
        value = rate(2);
    else if (name == QLatin1String("Communicantes"))
        value = rate(3);
    else
        return TbcPrintDlg::frxMainGetValue(name, value);
    return true;
}

}  // namespace olvex
