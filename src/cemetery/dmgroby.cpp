/*
 * Holds the data and the rules of graves, their fees and the people buried in them. The
 * constructor gives each dataset its SQL, its writable columns and handlers that fill new rows and
 * refuse bad ones, by showing a message and throwing AbortOperation. ApplyFilter rebuilds the
 * grave list and remembers the filter, from which a new grave takes its cemetery and quarter.
 * OpenDetails loads the fees and burials of one grave and remembers its id, which new fees and
 * burials receive, so it has to run before either is inserted. The static helpers ask the database
 * directly and therefore see saved rows, not edits still pending.
 */
#include "cemetery/dmgroby.h"

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "core/records/registerdecl.h"
#include "core/text/formats.h"
#include "core/text/money.h"
#include "core/text/persontext.h"

namespace olvex {

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// One day shared by the whole program. It starts as an invalid date, which Today() takes as a sign
// to use the system clock.
QDate& fixedToday()
{
    static QDate day;
    return day;
}

// The last three names of the first group are empty because graves have no yearly numbering;
// kOplaty fills the same places with its year, number and date columns.
const TRegisterDecl kGroby{
    {"g_groby", "groby", "GRB_ID", "", "", ""},
    {
        {"GRB_ID", "Nr sys.", true},
        {"GRB_MPZ_ID", "Cmentarz", true},
        {"GRB_KWATERA", "Kwatera", true},
        {"GRB_RZAD", "Rząd", true},
        {"GRB_NUMER", "Numer", true},
        {"GRB_RGB_ID", "Rodzaj grobu"},
        {"GRB_MIEJSC", "Miejsc", true},
        {"GRB_STAN", "Stan", true},
        {"GRB_PLAN_X", "Kolumna na planie"},
        {"GRB_PLAN_Y", "Wiersz na planie"},
        {"GRB_UWAGI", "Notatka"},
        {"MPZ_OKRESLENIE", "Cmentarz"},
        {"RGB_NAZWA", "Rodzaj grobu"},
        {"GRB_OPLACONY_DO", "Opłacony do", false},
        {"GRB_POCHOWANYCH", "Pochowanych"},
    },
    {},
    "Grobu",
    "Grób",
};

// Used twice: InstallRegister sets up the dataset with it, and the insert handler passes it to
// NewRegisterEntry to number the receipt.
const TRegisterDecl kOplaty{
    {"g_oplaty_za_groby", "oplaty_za_groby", "OZG_ID", "OZG_ROK", "OZG_NR", "OZG_DT_WPLATY"},
    {
        {"OZG_ID", "Nr sys.", true},
        {"OZG_GRB_ID", "Grób", true},
        {"OZG_OD", "Opłacony od", true},
        {"OZG_DO", "Opłacony do", true},
        {"OZG_KWOTA", "Kwota", true, ",0.00"},
        {"OZG_DT_WPLATY", "Data wpłaty", true},
        {"OZG_ROK", "Rok", true},
        {"OZG_NR", "Nr pokwitowania", true},
        {"OZG_UWAGI", "Notatka"},
    },
    {},
    "Opłaty za grób",
    "Opłata za grób",
};

// PCH_NAZWISKO has no flag here because a surname is needed only when the burial is not linked to
// a death entry. The burial's beforePost checks that condition. ZGN_ROK and ZGN_LP come from the
// joined death entry and are not written back.
const TRegisterDecl kPochowani{
    {"g_pochowani", "pochowani", "PCH_ID", "", "", ""},
    {
        {"PCH_ID", "Nr sys.", true},
        {"PCH_GRB_ID", "Grób", true},
        {"PCH_NAZWISKO", "Nazwisko"},
        {"PCH_IMIONA", "Imiona"},
        {"PCH_DT_UR", "Data urodzenia", false},
        {"PCH_DT_ZGONU", "Data zgonu", false},
        {"PCH_DT_POCHOWANIA", "Data pochowania", false},
        {"PCH_DT_EKSHUMACJI", "Data ekshumacji", false},
        {"PCH_DT_PRZENIESIENIA", "Data przeniesienia", false},
        {"PCH_PRZENIESIONY_DO", "Przeniesiony do"},
        {"PCH_UWAGI", "Notatka"},
        {"ZGN_ROK", "Rok zgonu w księdze"},
        {"ZGN_LP", "Nr w księdze"},
    },
    {},
    "Pochowanego",
    "Pochowany",
};

// Field names are addressed in upper case throughout, so the column lists, written in lower case
// like the SQL, are converted to match.
QStringList upper(std::initializer_list<const char*> columns)
{
    QStringList names;
    for (const char* c : columns)
        names << QString::fromLatin1(c).toUpper();
    return names;
}

Dataset* makeQuery(QObject* owner, const char* name)
{
    // Without a main connection the dataset gets a null one, so the module can still be
    // constructed. The handlers below call cnMain() only when they run.
    auto* q = new Dataset(HasMainConnection() ? &cnMain() : nullptr, owner);
    q->setObjectName(QString::fromLatin1(name));
    return q;
}

QString dateText(const QVariant& day)
{
    return shortDateText(day.toDate());
}

// The holders' and the buried persons' names for the list and the prints.
void addNameFields(Dataset* q)
{
    // These fields are computed from the aliased holder columns of GravesSelect and never stored,
    // so a select that feeds this dataset must keep those aliases.
    q->addCalcField(QStringLiteral("CLC_DYSPONENT"), FieldType::String, u("Dysponent"), 66, [](const Dataset& d) -> QVariant {
        return text::SurnameNamesText(d.text(QStringLiteral("DYSP_NAZWISKO")), d.text(QStringLiteral("DYSP_IMIE1")),
                                      d.text(QStringLiteral("DYSP_IMIE2")));
    });
    q->addCalcField(QStringLiteral("CLC_DYSPONENT2"), FieldType::String, u("Drugi dysponent"), 66,
                    [](const Dataset& d) -> QVariant {
                        return text::SurnameNamesText(d.text(QStringLiteral("DYSP2_NAZWISKO")),
                                                      d.text(QStringLiteral("DYSP2_IMIE1")),
                                                      d.text(QStringLiteral("DYSP2_IMIE2")));
                    });
    q->addCalcField(QStringLiteral("CLC_STAN"), FieldType::String, u("Stan"), 16,
                    [](const Dataset& d) -> QVariant { return StanGrobuText(d.value(QStringLiteral("GRB_STAN"))); });
}

}  // namespace

QString StanGrobuText(const QVariant& state)
{
    // Null is tested first because it would convert to 0, and 0 is itself a state, as the
    // free-place filter shows. A number outside the known states gives an empty text.
    if (state.isNull())
        return {};
    switch (state.toInt()) {
    case sgWolny: return u("wolny");
    case sgZarezerwowany: return u("zarezerwowany");
    case sgZajety: return u("zajęty");
    case sgDoZamkniecia: return u("do zamknięcia");
    case sgZamkniety: return u("zamknięty");
    default: return {};
    }
}

TFeeStanding FeeStanding(const QVariant& state, const QVariant& paidUntil, const QDate& day)
{
    // The state is tested before the date, so a free or closed grave owes nothing whatever was
    // paid. The last paid day itself still counts as paid. On 2024-06-15 a fee to 2024-06-14 is
    // Expired, one to 2024-06-15 or 2024-12-31 is Expiring, and one to 2025-01-01 is Paid.
    const int s = state.toInt();
    if (state.isNull() || s == sgWolny || s == sgZamkniety)
        return TFeeStanding::NotDue;
    if (paidUntil.isNull() || paidUntil.toDate() < day)
        return TFeeStanding::Expired;
    if (paidUntil.toDate().year() == day.year())
        return TFeeStanding::Expiring;
    return TFeeStanding::Paid;
}

QDate TdmfGroby::Today()
{
    return fixedToday().isValid() ? fixedToday() : QDate::currentDate();
}

void TdmfGroby::SetToday(const QDate& day)
{
    // The setting applies to every later call of Today(), for all instances; an invalid date
    // brings the system clock back.
    fixedToday() = day;
}

QString TdmfGroby::GravesSelect()
{
    // The last paid day and the number buried are subqueries, so each grave stays one row however
    // many fees and burials it has. Exhumed persons are not counted. FilterWhere relies on the
    // aliases g, d1 and d2, and the text ends without a line break, which ApplyFilter adds.
    return QStringList{
        QStringLiteral("SELECT g.grb_id, g.grb_mpz_id, g.grb_kwatera, g.grb_rzad, g.grb_numer, g.grb_rgb_id,"),
        QStringLiteral("  g.grb_miejsc, g.grb_stan, g.grb_dysp_o_id, g.grb_dysp2_o_id, g.grb_plan_x, g.grb_plan_y,"),
        QStringLiteral("  g.grb_uwagi, mpz_okreslenie, rgb_nazwa,"),
        QStringLiteral("  d1.o_nazwisko AS dysp_nazwisko, d1.o_imie1 AS dysp_imie1, d1.o_imie2 AS dysp_imie2,"),
        QStringLiteral("  d2.o_nazwisko AS dysp2_nazwisko, d2.o_imie1 AS dysp2_imie1, d2.o_imie2 AS dysp2_imie2,"),
        QStringLiteral("  (SELECT MAX(ozg_do) FROM oplaty_za_groby WHERE ozg_grb_id = g.grb_id) AS grb_oplacony_do,"),
        QStringLiteral("  (SELECT COUNT(*) FROM pochowani WHERE pch_grb_id = g.grb_id AND pch_dt_ekshumacji IS NULL)"),
        QStringLiteral("    AS grb_pochowanych"),
        QStringLiteral("FROM groby g"),
        QStringLiteral("  LEFT OUTER JOIN miejsca_spocz_zm ON g.grb_mpz_id = mpz_id"),
        QStringLiteral("  LEFT OUTER JOIN rodzaje_grobow ON g.grb_rgb_id = rgb_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby d1 ON g.grb_dysp_o_id = d1.o_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby d2 ON g.grb_dysp2_o_id = d2.o_id"),
    }
        .join(u'\n');
}

QString TdmfGroby::FilterWhere(const TGraveFilter& f)
{
    // Fragments of the program's own; what the user typed travels in the parameters.
    QStringList where;
    // An id of zero, a negative state or a blank text means "do not filter by this". The
    // conditions that remain must all hold; with none the result is empty and the whole list is
    // shown.
    if (f.graveId > 0)
        where << QStringLiteral("g.grb_id = :f_grb_id");
    if (f.cemeteryId > 0)
        where << QStringLiteral("g.grb_mpz_id = :f_mpz_id");
    if (!f.quarter.trimmed().isEmpty())
        where << QStringLiteral("g.grb_kwatera = :f_kwatera");
    if (f.state >= 0)
        where << QStringLiteral("g.grb_stan = :f_stan");
    // The subquery is repeated here because WHERE cannot use the select's own alias
    // grb_oplacony_do.
    const QString paid = QStringLiteral("(SELECT MAX(ozg_do) FROM oplaty_za_groby WHERE ozg_grb_id = g.grb_id)");
    // A grave never paid for has a null date, which COALESCE turns into the year 1, so it counts
    // as expired just as in FeeStanding.
    if (f.fee == TGraveFilter::Fee::Expired)
        where << QStringLiteral("g.grb_stan IN (1, 2, 3) AND COALESCE(%1, DATE '0001-01-01') < :f_dzis").arg(paid);
    // Today is included here and excluded from the expired filter, so no grave falls under both. A
    // grave never paid for does not match, since BETWEEN on null is not true.
    if (f.fee == TGraveFilter::Fee::ExpiringThisYear)
        where << QStringLiteral("g.grb_stan IN (1, 2, 3) AND %1 BETWEEN :f_dzis AND :f_koniec_roku").arg(paid);
    // An exhumed person frees a place: a grave of two places with two burials, one of them
    // exhumed, compares 2 > 1 and is listed.
    if (f.freePlace)
        where << QStringLiteral("g.grb_stan IN (0, 1, 2) AND g.grb_miejsc > (SELECT COUNT(*) FROM pochowani"
                                " WHERE pch_grb_id = g.grb_id AND pch_dt_ekshumacji IS NULL)");
    // Matches the beginning of the surname of either holder, ignoring case; both tests share one
    // parameter.
    if (!f.holder.trimmed().isEmpty())
        where << QStringLiteral("(UPPER(d1.o_nazwisko) STARTING WITH UPPER(:f_dysp)"
                                " OR UPPER(d2.o_nazwisko) STARTING WITH UPPER(:f_dysp))");
    // EXISTS keeps the grave to one row even when several of its burials match. The surname from
    // the death entry goes before the typed one, as in CLC_POCHOWANY. Exhumed persons are found
    // too, because their date is not tested.
    if (!f.buried.trimmed().isEmpty())
        where << QStringLiteral("EXISTS (SELECT 1 FROM pochowani p LEFT OUTER JOIN zgony z ON p.pch_zgn_id = z.zgn_id"
                                " LEFT OUTER JOIN osoby o ON z.zgn_o_id = o.o_id WHERE p.pch_grb_id = g.grb_id"
                                " AND UPPER(COALESCE(o.o_nazwisko, p.pch_nazwisko)) STARTING WITH UPPER(:f_pochowany))");
    return where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where.join(QStringLiteral("\n  AND "));
}

void TdmfGroby::ApplyFilter(const TGraveFilter& filter)
{
    // Kept for the insert handler of the graves, which proposes the cemetery and quarter being
    // shown.
    m_filter = filter;
    Dataset* q = qryGroby;
    CloseIfActive(q);
    q->setSql(GravesSelect() + u'\n' + FilterWhere(filter));
    // Read once, so that both dates below belong to the same day and year even around midnight.
    // All the parameters are set whichever conditions the SQL contains; a new condition in
    // FilterWhere needs its parameter added here.
    const QDate today = Today();
    q->setParam(QStringLiteral("f_grb_id"), filter.graveId);
    q->setParam(QStringLiteral("f_mpz_id"), filter.cemeteryId);
    q->setParam(QStringLiteral("f_kwatera"), filter.quarter.trimmed());
    q->setParam(QStringLiteral("f_stan"), filter.state);
    q->setParam(QStringLiteral("f_dzis"), today);
    q->setParam(QStringLiteral("f_koniec_roku"), QDate(today.year(), 12, 31));
    q->setParam(QStringLiteral("f_dysp"), filter.holder.trimmed());
    q->setParam(QStringLiteral("f_pochowany"), filter.buried.trimmed());
    q->open();
}

void TdmfGroby::OpenDetails(int graveId)
{
    // Set before the queries open, because the insert handlers of both datasets stamp this id on
    // new rows. Both queries name their parameter grb_id, which lets one loop serve them.
    m_detailGrave = graveId;
    for (Dataset* q : {qryOplaty, qryPochowani}) {
        CloseIfActive(q);
        q->setParam(QStringLiteral("grb_id"), graveId);
        q->open();
    }
}

int TdmfGroby::FeeYears()
{
    const QVariant years = cnMain().selectValue(QStringLiteral("SELECT ucm_lat_oplaty FROM ustawienia_cmentarza WHERE ucm_id = 1"));
    // A null setting falls back to 20 years, so a new fee can always be given an end date.
    return years.isNull() ? 20 : years.toInt();
}

QVariant TdmfGroby::FeeAmount()
{
    // There is no fallback for the amount: when it is not set, a new fee starts with an empty one.
    return cnMain().selectValue(QStringLiteral("SELECT ucm_kwota_oplaty FROM ustawienia_cmentarza WHERE ucm_id = 1"));
}

QVariant TdmfGroby::PaidUntil(int graveId)
{
    // MAX over no rows is null, meaning never paid. Callers have to test for that before
    // converting to a date.
    return cnMain().selectValue(QStringLiteral("SELECT MAX(ozg_do) FROM oplaty_za_groby WHERE ozg_grb_id = :id"),
                                {{QStringLiteral("id"), graveId}});
}

QDate TdmfGroby::NextFeeStart(int graveId, const QDate& datePaid)
{
    const QVariant last = PaidUntil(graveId);
    // Periods follow each other without a gap, even when the payment comes late: with the last fee
    // ending 2020-04-30 and a payment on 2024-06-10, the new period starts on 2020-05-01. Only a
    // first fee starts on the day it is paid.
    return last.isNull() ? datePaid : last.toDate().addDays(1);
}

QDate TdmfGroby::FeeEnd(const QDate& start, int years)
{
    // Both ends belong to the period, hence the day taken off: 20 years from 2024-05-01 end on
    // 2044-04-30, and the next fee starts on 2044-05-01.
    return start.addYears(years).addDays(-1);
}

int TdmfGroby::BuriedCount(int graveId, int exceptBurialId)
{
    // The burial being saved is left out by its id, so an edited row already in the table does not
    // count against itself. Exhumed persons take no place.
    return cnMain()
        .selectValue(QStringLiteral("SELECT COUNT(*) FROM pochowani WHERE pch_grb_id = :grb AND pch_id <> :pch"
                                    " AND pch_dt_ekshumacji IS NULL"),
                     {{QStringLiteral("grb"), graveId}, {QStringLiteral("pch"), exceptBurialId}})
        .toInt();
}

QString TdmfGroby::OverlappingFee(int graveId, const QDate& first, const QDate& last, int exceptFeeId)
{
    // Two periods that include their end days overlap when each starts no later than the other
    // ends. A fee to 2044-04-30 does not clash with one from 2044-05-01, but does with one from
    // 2044-04-30. The fee being edited is excluded by its id, or it would clash with its own saved
    // period.
    const QList<QVariantList> rows = cnMain().selectRows(
        QStringLiteral("SELECT ozg_nr, ozg_rok, ozg_od, ozg_do FROM oplaty_za_groby WHERE ozg_grb_id = :grb"
                       " AND ozg_id <> :ozg AND ozg_od <= :last AND ozg_do >= :first ORDER BY ozg_od"),
        {{QStringLiteral("grb"), graveId}, {QStringLiteral("ozg"), exceptFeeId}, {QStringLiteral("first"), first},
         {QStringLiteral("last"), last}});
    if (rows.isEmpty())
        return {};
    // Only the earliest clash is named, which is enough to refuse the fee.
    const QVariantList& r = rows.first();
    return u("nr %1/%2 za okres %3 – %4").arg(r[0].toString(), r[1].toString(), dateText(r[2]), dateText(r[3]));
}

QString TdmfGroby::GravePlaceText(const Dataset& g)
{
    // Needs the joined cemetery name besides the grave's own columns. The prints use it as well,
    // so a change of wording shows there too.
    return u("%1, kwatera %2, rząd %3, nr %4")
        .arg(g.text(QStringLiteral("MPZ_OKRESLENIE")), g.text(QStringLiteral("GRB_KWATERA")),
             g.text(QStringLiteral("GRB_RZAD")), g.text(QStringLiteral("GRB_NUMER")));
}

TdmfGroby::TdmfGroby(QObject* owner) : QObject(owner)
{
    // The graves.
    qryGroby = makeQuery(this, "qryGroby");
    Dataset* g = qryGroby;
    g->setSql(GravesSelect());
    // Only the columns of groby are listed; the joined names and the two subqueries are for
    // display and cannot be written back.
    g->setUpdateTable(QStringLiteral("groby"),
                      upper({"grb_id", "grb_mpz_id", "grb_kwatera", "grb_rzad", "grb_numer", "grb_rgb_id", "grb_miejsc",
                             "grb_stan", "grb_dysp_o_id", "grb_dysp2_o_id", "grb_plan_x", "grb_plan_y", "grb_uwagi"}),
                      QStringLiteral("GRB_ID"));
    InstallRegister(g, kGroby);
    addNameFields(g);
    // The handler present after InstallRegister is captured and runs first, then the defaults are
    // added. InstallRegister therefore has to come before this assignment.
    g->afterInsert = [this, previous = g->afterInsert](Dataset& d) {
        previous(d);
        d.setValue(QStringLiteral("GRB_STAN"), static_cast<int>(sgWolny));
        d.setValue(QStringLiteral("GRB_MIEJSC"), 1);
        // The cemetery the list shows, or the one the parish keeps graves in.
        QVariant cemetery = m_filter.cemeteryId > 0 ? QVariant(m_filter.cemeteryId) : QVariant();
        // With no cemetery chosen in the filter, the lowest cemetery id that already has a grave
        // is proposed. With no graves at all this is null and the field is left to the user.
        if (cemetery.isNull())
            cemetery = cnMain().selectValue(QStringLiteral("SELECT MIN(grb_mpz_id) FROM groby"));
        if (!cemetery.isNull()) {
            d.setValue(QStringLiteral("GRB_MPZ_ID"), cemetery);
            // The name is a joined column, so it is filled by hand to show in the new row before
            // the list is read again.
            d.setValue(QStringLiteral("MPZ_OKRESLENIE"),
                       cnMain().selectValue(QStringLiteral("SELECT mpz_okreslenie FROM miejsca_spocz_zm WHERE mpz_id = :id"),
                                            {{QStringLiteral("id"), cemetery}}));
        }
        if (!m_filter.quarter.trimmed().isEmpty())
            d.setValue(QStringLiteral("GRB_KWATERA"), m_filter.quarter.trimmed());
    };
    g->beforePost = [](Dataset& d) {
        // The limits the table's checks keep, told by the fields' labels.
        const struct {
            const char* field;
            const char* label;
            int least, most;
        } limits[] = {{"GRB_RZAD", "Rząd", 1, 1000000}, {"GRB_NUMER", "Numer", 1, 1000000}, {"GRB_MIEJSC", "Miejsc", 1, 99}};
        for (const auto& limit : limits) {
            const QVariant v = d.value(QString::fromLatin1(limit.field));
            // An empty field passes here, since this loop judges only values that were entered.
            if (!v.isNull() && (v.toInt() < limit.least || v.toInt() > limit.most)) {
                ShowError(limit.most == 1000000
                              ? u("Pole „%1” musi mieć wartość co najmniej %2.").arg(u(limit.label)).arg(limit.least)
                              : u("Pole „%1” musi mieć wartość od %2 do %3.").arg(u(limit.label)).arg(limit.least).arg(limit.most));
                throw AbortOperation();
            }
        }
        // Closing takes the grave from its holder: asked, with what the fee says.
        // (A grave entered as closed already is being recorded, not closed now.)
        const bool closing = d.state() == DatasetState::Edit && d.intValue(QStringLiteral("GRB_STAN")) == sgZamkniety &&
                             d.oldValue(QStringLiteral("GRB_STAN")).toInt() != sgZamkniety;
        if (!closing)
            return;
        // The missing fee is handled first, because null has no date to compare. A fee that ends
        // today still counts as valid, in line with FeeStanding. Answering no stops the save.
        const QVariant paid = PaidUntil(d.intValue(QStringLiteral("GRB_ID")));
        QString question;
        if (paid.isNull())
            question = u("Za grób nigdy nie wniesiono opłaty. Czy zamknąć grób?");
        else if (paid.toDate() < Today())
            question = u("Opłata za grób wygasła %1. Czy zamknąć grób?").arg(dateText(paid));
        else
            question = u("Opłata za grób jest ważna do %1. Czy mimo to zamknąć grób?").arg(dateText(paid));
        if (!AskYesNo(question))
            throw AbortOperation();
    };
    g->beforeDelete = [](Dataset& d) {
        // Counts every burial record, exhumed ones included, unlike BuriedCount: a grave with only
        // exhumed persons still cannot be deleted, as their records refer to it.
        const int buried = cnMain()
                               .selectValue(QStringLiteral("SELECT COUNT(*) FROM pochowani WHERE pch_grb_id = :id"),
                                            {{QStringLiteral("id"), d.value(QStringLiteral("GRB_ID"))}})
                               .toInt();
        if (buried > 0) {
            ShowError(u("Nie można usunąć grobu, w którym są pochowani zmarli (pochowanych: %1).").arg(buried));
            throw AbortOperation();
        }
    };

    // The fees of a grave, in the order of their periods.
    qryOplaty = makeQuery(this, "qryOplaty");
    Dataset* f = qryOplaty;
    f->setSql(QStringList{QStringLiteral("SELECT oplaty_za_groby.*, o_nazwisko, o_imie1, o_imie2"),
                          QStringLiteral("FROM oplaty_za_groby"),
                          QStringLiteral("  LEFT OUTER JOIN osoby ON ozg_wplacajacy_o_id = o_id"),
                          QStringLiteral("WHERE ozg_grb_id = :grb_id"), QStringLiteral("ORDER BY ozg_od")});
    f->setUpdateTable(QStringLiteral("oplaty_za_groby"),
                      upper({"ozg_id", "ozg_grb_id", "ozg_od", "ozg_do", "ozg_kwota", "ozg_dt_wplaty", "ozg_rok", "ozg_nr",
                             "ozg_wplacajacy_o_id", "ozg_uwagi"}),
                      QStringLiteral("OZG_ID"));
    InstallRegister(f, kOplaty);
    f->fieldDef(QStringLiteral("OZG_KWOTA")).editFormat = QStringLiteral("0.00");
    f->addCalcField(QStringLiteral("CLC_WPLACAJACY"), FieldType::String, u("Wpłacający"), 66, [](const Dataset& d) -> QVariant {
        return text::SurnameNamesText(d.text(QStringLiteral("O_NAZWISKO")), d.text(QStringLiteral("O_IMIE1")),
                                      d.text(QStringLiteral("O_IMIE2")));
    });
    // Unlike the other two registers, this handler does not call the one it replaces;
    // NewRegisterEntry does that work here and takes the date from Today(). It has to come first,
    // because the start of the period may depend on the day paid. With the last fee ending
    // 2024-04-30 and 20 years set, the proposal is 2024-05-01 to 2044-04-30.
    f->afterInsert = [this](Dataset& d) {
        NewRegisterEntry(d, kOplaty, Today());  // key, the day paid, its year and the receipt's next number
        d.setValue(QStringLiteral("OZG_GRB_ID"), m_detailGrave);
        const QDate start = NextFeeStart(m_detailGrave, d.value(QStringLiteral("OZG_DT_WPLATY")).toDate());
        d.setValue(QStringLiteral("OZG_OD"), start);
        d.setValue(QStringLiteral("OZG_DO"), FeeEnd(start, FeeYears()));
        d.setValue(QStringLiteral("OZG_KWOTA"), FeeAmount());
        // The holder usually pays.
        const QVariant holder =
            cnMain().selectValue(QStringLiteral("SELECT grb_dysp_o_id FROM groby WHERE grb_id = :id"),
                                 {{QStringLiteral("id"), m_detailGrave}});
        if (!holder.isNull()) {
            // value(0) gives an empty row when the person is not found, and the names then stay
            // null instead of an index running out of range.
            const QVariantList names = cnMain()
                                           .selectRows(QStringLiteral("SELECT o_nazwisko, o_imie1, o_imie2 FROM osoby WHERE o_id = :id"),
                                                       {{QStringLiteral("id"), holder}})
                                           .value(0);
            // Only the id is saved; the three name columns are filled so that CLC_WPLACAJACY can
            // show the payer before the fees are read again.
            d.setValue(QStringLiteral("OZG_WPLACAJACY_O_ID"), holder);
            d.setValue(QStringLiteral("O_NAZWISKO"), names.value(0));
            d.setValue(QStringLiteral("O_IMIE1"), names.value(1));
            d.setValue(QStringLiteral("O_IMIE2"), names.value(2));
        }
    };
    // The receipt is numbered in the year it was paid in.
    f->fieldChanged[QStringLiteral("OZG_DT_WPLATY")] = [](Dataset& d) {
        const QDate paid = d.value(QStringLiteral("OZG_DT_WPLATY")).toDate();
        // A cleared date leaves the year as it was, and a date corrected within the same year does
        // not touch it.
        if (paid.isValid() && paid.year() != d.intValue(QStringLiteral("OZG_ROK")))
            d.setValue(QStringLiteral("OZG_ROK"), paid.year());
    };
    // A period moved keeps its length of the settings' years.
    f->fieldChanged[QStringLiteral("OZG_OD")] = [](Dataset& d) {
        const QDate start = d.value(QStringLiteral("OZG_OD")).toDate();
        // An end date typed by hand is replaced whenever the start changes, so a period of unusual
        // length needs its start entered first.
        if (start.isValid())
            d.setValue(QStringLiteral("OZG_DO"), FeeEnd(start, FeeYears()));
    };
    f->beforePost = [](Dataset& d) {
        const QDate first = d.value(QStringLiteral("OZG_OD")).toDate();
        const QDate last = d.value(QStringLiteral("OZG_DO")).toDate();
        if (!first.isValid() || !last.isValid())
            return;  // the required-field check names them
        // A zero amount is accepted, only a negative one is refused.
        if (ToGrosze(d.value(QStringLiteral("OZG_KWOTA"))) < 0) {
            ShowError(u("Pole „Kwota” nie może być ujemne."));
            throw AbortOperation();
        }
        // Equal dates pass and mean a period of one day. This test comes before the overlap query,
        // whose comparison assumes the period runs forward.
        if (last < first) {
            ShowError(u("Data „Opłacony do” nie może być wcześniejsza niż data „Opłacony od”."));
            throw AbortOperation();
        }
        const QString other = OverlappingFee(d.intValue(QStringLiteral("OZG_GRB_ID")), first, last,
                                             d.intValue(QStringLiteral("OZG_ID")));
        if (!other.isEmpty()) {
            ShowError(u("Okres opłaty %1 – %2 nakłada się na opłatę %3.").arg(dateText(first), dateText(last), other));
            throw AbortOperation();
        }
    };

    // The settings: the years a fee pays for and the amount proposed.
    qryUstawienia = makeQuery(this, "qryUstawienia");
    Dataset* settings = qryUstawienia;
    // The same single row that FeeYears and FeeAmount read. They query the table, so a change here
    // affects new fees once it is saved.
    settings->setSql(QStringLiteral("SELECT ucm_id, ucm_lat_oplaty, ucm_kwota_oplaty FROM ustawienia_cmentarza WHERE ucm_id = 1"));
    settings->setUpdateTable(QStringLiteral("ustawienia_cmentarza"),
                       upper({"ucm_id", "ucm_lat_oplaty", "ucm_kwota_oplaty"}), QStringLiteral("UCM_ID"));
    settings->fieldDef(QStringLiteral("UCM_LAT_OPLATY")).caption = u("Lata opłaty");
    settings->fieldDef(QStringLiteral("UCM_LAT_OPLATY")).required = true;
    settings->fieldDef(QStringLiteral("UCM_KWOTA_OPLATY")).caption = u("Kwota opłaty");
    settings->fieldDef(QStringLiteral("UCM_KWOTA_OPLATY")).displayFormat = QStringLiteral(",0.00");
    settings->fieldDef(QStringLiteral("UCM_KWOTA_OPLATY")).editFormat = QStringLiteral("0.00");
    SetEntityNames(settings, u("Ustawień cmentarza"), u("Ustawienia cmentarza"));
    settings->beforePost = [](Dataset& d) {
        const int years = d.intValue(QStringLiteral("UCM_LAT_OPLATY"));
        // At least one year is needed for a usable period: with 0, FeeEnd would turn a start of
        // 2024-05-01 into an end of 2024-04-30, which the fee's own check refuses.
        if (years < 1 || years > 99) {
            ShowError(u("Pole „Lata opłaty” musi mieć wartość od 1 do 99."));
            throw AbortOperation();
        }
        // The amount may stay empty, in which case new fees propose none.
        if (!d.isNull(QStringLiteral("UCM_KWOTA_OPLATY")) && ToGrosze(d.value(QStringLiteral("UCM_KWOTA_OPLATY"))) < 0) {
            ShowError(u("Pole „Kwota opłaty” nie może być ujemne."));
            throw AbortOperation();
        }
    };

    // Those lying in a grave: from the death register, or typed for older burials.
    qryPochowani = makeQuery(this, "qryPochowani");
    Dataset* p = qryPochowani;
    // Exhumed persons stay in this list although they are left out of the grave's count, so it may
    // show more rows than GRB_POCHOWANYCH says.
    p->setSql(QStringList{
        QStringLiteral("SELECT pochowani.*, zgn_rok, zgn_lp, zgn_dt, o_nazwisko, o_imie1, o_imie2, o_data_ur"),
        QStringLiteral("FROM pochowani"), QStringLiteral("  LEFT OUTER JOIN zgony ON pch_zgn_id = zgn_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby ON zgn_o_id = o_id"), QStringLiteral("WHERE pch_grb_id = :grb_id"),
        QStringLiteral("ORDER BY pch_dt_pochowania, pch_id")});
    p->setUpdateTable(QStringLiteral("pochowani"),
                      upper({"pch_id", "pch_grb_id", "pch_zgn_id", "pch_nazwisko", "pch_imiona", "pch_dt_ur",
                             "pch_dt_zgonu", "pch_dt_pochowania", "pch_dt_ekshumacji", "pch_dt_przeniesienia",
                             "pch_przeniesiony_do", "pch_uwagi"}),
                      QStringLiteral("PCH_ID"));
    InstallRegister(p, kPochowani);
    p->addCalcField(QStringLiteral("CLC_POCHOWANY"), FieldType::String, u("Pochowany"), 130, [](const Dataset& d) -> QVariant {
        // A linked burial shows the names of the person in the death register, even if the
        // burial's own name columns are filled.
        if (!d.isNull(QStringLiteral("PCH_ZGN_ID")))
            return text::SurnameNamesText(d.text(QStringLiteral("O_NAZWISKO")), d.text(QStringLiteral("O_IMIE1")),
                                          d.text(QStringLiteral("O_IMIE2")));
        return text::SurnameFirstNameText(d.text(QStringLiteral("PCH_NAZWISKO")), d.text(QStringLiteral("PCH_IMIONA")));
    });
    p->afterInsert = [this, previous = p->afterInsert](Dataset& d) {
        previous(d);
        d.setValue(QStringLiteral("PCH_GRB_ID"), m_detailGrave);
    };
    p->beforePost = [](Dataset& d) {
        // A surname of spaces alone counts as missing.
        if (d.isNull(QStringLiteral("PCH_ZGN_ID")) && d.text(QStringLiteral("PCH_NAZWISKO")).trimmed().isEmpty()) {
            ShowError(u("Pole „Nazwisko” musi być wypełnione, gdy pochowany nie jest wpisany do Księgi Zmarłych."));
            throw AbortOperation();
        }
        // A person who takes a place (not exhumed): newly buried, or brought back.
        const bool takesPlace = d.isNull(QStringLiteral("PCH_DT_EKSHUMACJI"));
        // True when the saved row already took a place in this same grave, so that correcting a
        // note does not bring up the question again. Moving the person to another grave or
        // clearing the exhumation date makes it false, and so does a new burial.
        const bool tookPlace = d.state() == DatasetState::Edit && d.oldValue(QStringLiteral("PCH_DT_EKSHUMACJI")).isNull() &&
                               d.oldValue(QStringLiteral("PCH_GRB_ID")) == d.value(QStringLiteral("PCH_GRB_ID"));
        if (!takesPlace || tookPlace)
            return;
        const int grave = d.intValue(QStringLiteral("PCH_GRB_ID"));
        const int places =
            cnMain().selectValue(QStringLiteral("SELECT grb_miejsc FROM groby WHERE grb_id = :id"), {{QStringLiteral("id"), grave}}).toInt();
        // The count leaves this burial out, so it tells how many others lie there: with 2 places,
        // 1 other passes and 2 others bring up the question. A full grave is not forbidden;
        // answering yes saves the burial, answering no stops it.
        const int buried = BuriedCount(grave, d.intValue(QStringLiteral("PCH_ID")));
        if (buried >= places &&
            !AskYesNo(u("W grobie nie ma wolnego miejsca (miejsc: %1, pochowanych: %2). Czy mimo to zapisać pochówek?")
                          .arg(places)
                          .arg(buried)))
            throw AbortOperation();
    };
}

}  // namespace olvex
