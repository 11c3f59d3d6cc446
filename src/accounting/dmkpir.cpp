/*
 * Sets up the two datasets behind the accounting books, one with the books in years and their
 * balances, the other with the entries of one book in one year, and calculates turnover and
 * closing balances. The constructor gives both their SQL, captions, calculated fields and event
 * handlers. OpenEntries then loads the entries for the current Ksiega and Rok, and the insert and
 * post handlers use the same state, so it must be set before entries are opened or added. The
 * turnover and balance methods query the database directly and work in whole grosze. Edits of a
 * closed year are refused by database triggers, and their errors are turned into a readable
 * message here.
 */
#include "accounting/dmkpir.h"

#include <QDate>

#include "core/text/money.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "core/text/persontext.h"

namespace olvex {

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// Firebird reports every exception raised by a trigger or procedure under this one code, so the
// code alone does not tell which exception it was.
constexpr long kUserException = 335544517;  // isc_except: raised by a trigger

// A refusal of the closed-year triggers in the user's words (the row stays as it was
// typed); any other failure as the entity's failure handler has it.
ErrorAction closedYearOr(const std::exception& error, const std::function<ErrorAction()>& otherwise)
{
    // The cast gives null for an error that is not a DbError, which then goes to the fallback. The
    // exception's name is searched for in the message because the code is shared by all user
    // exceptions.
    if (const auto* db = dynamic_cast<const db::DbError*>(&error); db && db->gdsCode() == kUserException &&
                                                                    db->message().contains(QStringLiteral("E_KPIR_ROK_ZAMKNIETY"))) {
        ShowError(QString::fromUtf8("Księga jest zamknięta w tym roku sprawozdawczym: jej zapisów ani bilansów nie można zmieniać."));
        // The user has already been told, so the fallback is not called and no second message
        // follows.
        return ErrorAction::Abort;
    }
    return otherwise();
}

bool isSet(const Dataset& ds, const char* field) { return !ds.isNull(QString::fromLatin1(field)); }

// "P" for an income, "R" for an expense, empty for neither (by the general kind set).
QString entryType(const Dataset& ds)
{
    // Income is tested first, so a row with both general kinds set counts as "P". The calculated
    // fields for the amount and the kinds all rely on this one choice.
    if (isSet(ds, "PLR_P_ORP_ID"))
        return QStringLiteral("P");
    if (isSet(ds, "PLR_R_ORR_ID"))
        return QStringLiteral("R");
    return {};
}

}  // namespace

// Columns of the balance table itself. Names that come from the joined tables, such as KPIR_NAZWA,
// stay out because they do not belong to the table being updated.
const QStringList& TdmfKPiR::BalanceColumns()
{
    static const QStringList columns = QStringLiteral(
        "BOZ_ID BOZ_KPIR_ID BOZ_ROK_ID BOZ_BO BOZ_BZ BOZ_F_ROK_ZAMKNIETY").split(QLatin1Char(' '));
    return columns;
}

// Columns of przychody_rozchody only. The names that EntriesSelect joins in for display, such as
// ORG_SKROT or ORP_NAZWA, must not be added, since that table does not hold them.
const QStringList& TdmfKPiR::EntryColumns()
{
    static const QStringList columns =
        QStringLiteral("PLR_ID PLR_KPIR_ID PLR_ROK_ID PLR_LP PLR_DT PLR_DT_OG PLR_TRESC PLR_NR_DOWODU PLR_ORG_ID "
                       "PLR_O_ID PLR_P_ORP_ID PLR_P_SRP_ID PLR_P_KWOTA PLR_R_ORR_ID PLR_R_SRR_ID PLR_R_KWOTA PLR_UWAGI")
            .split(QLatin1Char(' '));
    return columns;
}

QString TdmfKPiR::EntriesSelect()
{
    // The joins are outer because an entry has an income or an expense kind and may lack a person
    // or an organisation; inner joins would drop such entries. OpenEntries fills in both
    // parameters.
    return QStringList{QStringLiteral("SELECT plr.*, org.org_skrot, org.org_nazwa, o.o_nazwisko, o.o_imie1, o.o_imie2,"),
                       QStringLiteral("  orp.orp_nazwa, srp.srp_nazwa, orr.orr_nazwa, srr.srr_nazwa"),
                       QStringLiteral("FROM przychody_rozchody plr"),
                       QStringLiteral("  LEFT JOIN organizacje org ON org.org_id = plr.plr_org_id"),
                       QStringLiteral("  LEFT JOIN osoby o ON o.o_id = plr.plr_o_id"),
                       QStringLiteral("  LEFT JOIN ogol_rodz_przychodow orp ON orp.orp_id = plr.plr_p_orp_id"),
                       QStringLiteral("  LEFT JOIN szczeg_rodz_przychod srp ON srp.srp_id = plr.plr_p_srp_id"),
                       QStringLiteral("  LEFT JOIN ogol_rodz_rozchodow orr ON orr.orr_id = plr.plr_r_orr_id"),
                       QStringLiteral("  LEFT JOIN szczeg_rodz_rozchod srr ON srr.srr_id = plr.plr_r_srr_id"),
                       QStringLiteral("WHERE plr.plr_kpir_id = :kpir_id AND plr.plr_rok_id = :rok_id")}
        .join(QLatin1Char('\n'));
}

// Without a connection the main one is used. The handlers set below capture this object, so the
// datasets must not raise events after it is gone.
TdmfKPiR::TdmfKPiR(QObject* parent, db::Connection* connection)
    : QObject(parent), m_connection(connection ? connection : &cnMain())
{
    setObjectName(QStringLiteral("dmfKPiR"));

    // Books in years
    qryBilanse = new Dataset(m_connection, this);
    qryBilanse->setObjectName(QStringLiteral("qryBilanse"));
    qryBilanse->setSql(QStringList{
        QStringLiteral("SELECT boz.boz_id, boz.boz_kpir_id, boz.boz_rok_id, boz.boz_bo, boz.boz_bz, boz.boz_f_rok_zamkniety,"),
        QStringLiteral("  kpir.kpir_nazwa, rok.rok_id, rok.rok_f_zamkniety"),
        QStringLiteral("FROM bilanse_otw_zam_ksiag boz"),
        QStringLiteral("  JOIN ksiegi_kpir kpir ON kpir.kpir_id = boz.boz_kpir_id"),
        QStringLiteral("  JOIN lata_sprawozdawcze rok ON rok.rok_id = boz.boz_rok_id")});
    // Every column is compared with what was read, so that a save from a window opened
    // before a closing elsewhere is refused instead of reopening the year.
    qryBilanse->setUpdateTable(QStringLiteral("bilanse_otw_zam_ksiag"), BalanceColumns(), QStringLiteral("BOZ_ID"));
    struct Label {
        const char* field;
        const char* caption;
        bool required;
    };
    // The closing balance is not required, so a book can be saved for a year before that balance
    // is known; CLC_SALDO stays empty until then.
    static const Label balanceLabels[] = {
        {"BOZ_ID", "Nr sys.", true},           {"BOZ_KPIR_ID", "Księga", true},
        {"BOZ_ROK_ID", "Rok", true},           {"BOZ_BO", "Bilans otwarcia", true},
        {"BOZ_BZ", "Bilans zamknięcia", false}, {"BOZ_F_ROK_ZAMKNIETY", "Zamknięty", true},
        {"KPIR_NAZWA", "Nazwa", false},        {"ROK_ID", "Rok", false},
    };
    for (const Label& l : balanceLabels) {
        FieldDef& f = qryBilanse->fieldDef(QString::fromLatin1(l.field));
        f.caption = u(l.caption);
        f.required = l.required;
    }
    for (const char* money : {"BOZ_BO", "BOZ_BZ"})
        qryBilanse->fieldDef(QString::fromLatin1(money)).displayFormat = QStringLiteral(",0.00");
    qryBilanse->addCalcField(QStringLiteral("CLC_F_ZAMKNIETY"), FieldType::String, u("Zamknięty"), 1,
                             [](const Dataset& ds) -> QVariant {
                                 return PlusMinus(ds.value(QStringLiteral("BOZ_F_ROK_ZAMKNIETY")));
                             });
    qryBilanse->addCalcField(QStringLiteral("CLC_SALDO"), FieldType::Decimal, u("Saldo"), 0, [](const Dataset& ds) -> QVariant {
        // With either balance missing there is no result, rather than a difference against zero.
        // Opening 1000.00 and closing 1250.50 give 125050 - 100000 = 25050 grosze, shown as
        // 250.50.
        if (ds.isNull(QStringLiteral("BOZ_BO")) || ds.isNull(QStringLiteral("BOZ_BZ")))
            return {};
        return FromGrosze(ToGrosze(ds.value(QStringLiteral("BOZ_BZ"))) - ToGrosze(ds.value(QStringLiteral("BOZ_BO"))));
    });
    qryBilanse->fieldDef(QStringLiteral("CLC_SALDO")).displayFormat = QStringLiteral(",0.00");
    qryBilanse->afterInsert = [this](Dataset& ds) { qryBilanseAfterInsert(ds); };
    SetEntityNames(qryBilanse, u("KPiR dla zadanego roku sprawozdawczego"), u("KPiR dla zadanego roku sprawozdawczego"));
    qryBilanse->postError = [](Dataset&, const std::exception& e) {
        return closedYearOr(e, [&] { return HandlePostError(u("KPiR dla zadanego roku sprawozdawczego"), e); });
    };

    // Entries of one book in one year
    qryPiR = new Dataset(m_connection, this);
    qryPiR->setObjectName(QStringLiteral("qryPiR"));
    qryPiR->setSql(EntriesSelect());
    qryPiR->setUpdateTable(QStringLiteral("przychody_rozchody"), EntryColumns(), QStringLiteral("PLR_ID"));
    static const Label entryLabels[] = {
        {"PLR_ID", "Nr sys.", true},          {"PLR_KPIR_ID", "Księga", true},
        {"PLR_ROK_ID", "Rok", true},          {"PLR_LP", "Nr", true},
        // The description and the two dates are required too, but checked after the
        // entry's own checks (qryPiRBeforePost).
        {"PLR_DT", "Data zapisu", false},     {"PLR_DT_OG", "Data operacji", false},
        {"PLR_TRESC", "Treści", false},       {"PLR_NR_DOWODU", "Nr dowodu", false},
        {"PLR_P_KWOTA", "Kwota", false},      {"PLR_R_KWOTA", "Kwota", false},
        {"PLR_UWAGI", "Notatka", false},
    };
    for (const Label& l : entryLabels) {
        FieldDef& f = qryPiR->fieldDef(QString::fromLatin1(l.field));
        f.caption = u(l.caption);
        f.required = l.required;
    }
    for (const char* date : {"PLR_DT", "PLR_DT_OG"})
        qryPiR->fieldDef(QString::fromLatin1(date)).type = FieldType::Date;
    for (const char* money : {"PLR_P_KWOTA", "PLR_R_KWOTA"})
        qryPiR->fieldDef(QString::fromLatin1(money)).displayFormat = QStringLiteral(",0.00");
    qryPiR->addCalcField(QStringLiteral("CLC_PRZYCHOD_ROZCHOD"), FieldType::String, u("Typ op."), 1,
                         [](const Dataset& ds) -> QVariant { return entryType(ds); });
    // One amount column for both sides, taken from the income or expense field by the entry's
    // type. The sign is not changed: an expense of 80.00 shows as 80.00, and only
    // CLC_PRZYCHOD_ROZCHOD tells it from an income.
    qryPiR->addCalcField(QStringLiteral("CLC_KWOTA"), FieldType::Decimal, u("Kwota"), 0, [](const Dataset& ds) -> QVariant {
        const QString type = entryType(ds);
        if (type.isEmpty())
            return {};
        return FromGrosze(ToGrosze(ds.value(type == QLatin1String("P") ? QStringLiteral("PLR_P_KWOTA")
                                                                        : QStringLiteral("PLR_R_KWOTA"))));
    });
    qryPiR->fieldDef(QStringLiteral("CLC_KWOTA")).displayFormat = QStringLiteral(",0.00");
    qryPiR->addCalcField(QStringLiteral("CLC_OG_RODZ_PLR"), FieldType::String, u("Rodzaj ogólny"), 40,
                         [](const Dataset& ds) -> QVariant {
                             const QString type = entryType(ds);
                             return type == QLatin1String("P")   ? ds.value(QStringLiteral("ORP_NAZWA"))
                                    : type == QLatin1String("R") ? ds.value(QStringLiteral("ORR_NAZWA"))
                                                                 : QVariant();
                         });
    qryPiR->addCalcField(QStringLiteral("CLC_SZ_RODZ_PLR"), FieldType::String, u("Rodzaj szczegółowy"), 64,
                         [](const Dataset& ds) -> QVariant {
                             const QString type = entryType(ds);
                             return type == QLatin1String("P")   ? ds.value(QStringLiteral("SRP_NAZWA"))
                                    : type == QLatin1String("R") ? ds.value(QStringLiteral("SRR_NAZWA"))
                                                                 : QVariant();
                         });
    qryPiR->addCalcField(QStringLiteral("CLC_PODMIOT_GOSP"), FieldType::String, u("Podmiot gosp."), 128,
                         [](const Dataset& ds) -> QVariant {
                             // A person goes before an organisation when both are set; with
                             // neither the field is empty. CLC_PODMIOT_GOSP_LONG must keep the
                             // same order, or the two would name different parties for one entry.
                             if (isSet(ds, "PLR_O_ID"))
                                 return text::SurnameNamesText(ds.text(QStringLiteral("O_NAZWISKO")), ds.text(QStringLiteral("O_IMIE1")),
                                                         ds.text(QStringLiteral("O_IMIE2")));
                             if (isSet(ds, "PLR_ORG_ID"))
                                 return ds.value(QStringLiteral("ORG_SKROT"));
                             return {};
                         });
    qryPiR->addCalcField(QStringLiteral("CLC_PODMIOT_GOSP_LONG"), FieldType::String, u("Podmiot gospodarczy"), 128,
                         [](const Dataset& ds) -> QVariant {
                             // Unlike the short form, this puts the first names before the surname
                             // and uses the organisation's full name instead of its abbreviation.
                             if (isSet(ds, "PLR_O_ID"))
                                 return text::NamesSurnameText(ds.text(QStringLiteral("O_NAZWISKO")), ds.text(QStringLiteral("O_IMIE1")),
                                                         ds.text(QStringLiteral("O_IMIE2")));
                             if (isSet(ds, "PLR_ORG_ID"))
                                 return ds.value(QStringLiteral("ORG_NAZWA"));
                             return {};
                         });
    qryPiR->afterInsert = [this](Dataset& ds) { qryPiRAfterInsert(ds); };
    qryPiR->beforePost = [this](Dataset& ds) { qryPiRBeforePost(ds); };
    SetEntityNames(qryPiR, u("Przychodu/rozchodu"), u("Przychód/Rozchód"));
    qryPiR->postError = [](Dataset&, const std::exception& e) {
        return closedYearOr(e, [&] { return HandlePostError(u("Przychód/Rozchód"), e); });
    };
    qryPiR->deleteError = [](Dataset&, const std::exception& e) {
        // For other failures the message is built from the entity name alone; the error's own text
        // is not passed on.
        return closedYearOr(e, [&] { return DeleteErrorMessage(u("Przychodu/rozchodu")); });
    };
}

void TdmfKPiR::OpenEntries()
{
    // The parameters take effect when the query is opened, so a dataset still showing another book
    // or year has to be closed first and read again.
    CloseIfActive(qryPiR);
    qryPiR->setParam(QStringLiteral("kpir_id"), Ksiega);
    qryPiR->setParam(QStringLiteral("rok_id"), Rok);
    qryPiR->open();
}

// Returns incomes, expenses and their difference in grosze. The sums go by the amount columns and
// do not look at the kinds. Incomes of 500.00 and 200.00 with an expense of 150.00 give 70000,
// 15000 and a Saldo of 55000. Changes not yet posted in qryPiR are not counted.
TObroty TdmfKPiR::LiczObroty(int rok, int ksiega) const
{
    // The sums are made by the database in NUMERIC(18,2), exactly.
    const QList<QVariantList> rows = m_connection->selectRows(
        QStringList{QStringLiteral("SELECT SUM( plr_p_kwota ) AS suma_p, SUM( plr_r_kwota ) AS suma_r"),
                    QStringLiteral("FROM przychody_rozchody"),
                    QStringLiteral("WHERE plr_rok_id = :rok_id AND plr_kpir_id = :kpir_id")}
            .join(QLatin1Char('\n')),
        {{QStringLiteral("rok_id"), rok}, {QStringLiteral("kpir_id"), ksiega}});
    TObroty o;
    if (!rows.isEmpty()) {
        o.Przychody = ToGrosze(rows[0].value(0));
        o.Rozchody = ToGrosze(rows[0].value(1));
    }
    o.Saldo = o.Przychody - o.Rozchody;
    return o;
}

// Returns the opening balance first and the closing balance second, in grosze. A book with no row
// for the year gives two zeros, so the caller cannot tell it from one whose balances are zero.
std::pair<qint64, qint64> TdmfKPiR::CzytajBilans(int rok, int ksiega) const
{
    const QList<QVariantList> rows = m_connection->selectRows(
        QStringLiteral("SELECT boz_bo, boz_bz FROM bilanse_otw_zam_ksiag WHERE boz_rok_id = :rok_id AND boz_kpir_id = :kpir_id"),
        {{QStringLiteral("rok_id"), rok}, {QStringLiteral("kpir_id"), ksiega}});
    if (rows.isEmpty())
        return {0, 0};
    return {ToGrosze(rows[0].value(0)), ToGrosze(rows[0].value(1))};
}

// Finds the nearest earlier year the book has, skipping gaps: with rows for 2019 and 2021, asking
// for 2022 gives 2021 and asking for 2021 gives 2019. With no earlier year MAX is NULL and the
// result is 0.
int TdmfKPiR::PoprzedniRok(int rok, int ksiega) const
{
    return m_connection
        ->selectValue(QStringLiteral("SELECT MAX( boz_rok_id ) FROM bilanse_otw_zam_ksiag "
                                     "WHERE boz_kpir_id = :kpir_id AND boz_rok_id < :rok_id"),
                      {{QStringLiteral("rok_id"), rok}, {QStringLiteral("kpir_id"), ksiega}})
        .toInt();
}

// Here Saldo becomes the closing balance, not the turnover difference. An opening balance of
// 100.00 with incomes of 700.00 and expenses of 150.00 gives 10000 + 55000 = 65000 grosze. Nothing
// is written to the database.
TObroty TdmfKPiR::LiczBilansZamkniecia(int rok, int ksiega) const
{
    TObroty o = LiczObroty(rok, ksiega);
    o.Saldo += CzytajBilans(rok, ksiega).first;
    return o;
}

// Copies the current row of qryBilanse, so later moves in the dataset do not change the result.
// With the dataset closed or empty, the default record is returned.
TrRokSpr TdmfKPiR::RokSpr() const
{
    const Dataset& ds = *qryBilanse;
    TrRokSpr r;
    if (!ds.isActive() || ds.isEmpty())
        return r;
    r.Rok = ds.intValue(QStringLiteral("BOZ_ROK_ID"));
    r.BO = ToGrosze(ds.value(QStringLiteral("BOZ_BO")));
    r.BZ = ToGrosze(ds.value(QStringLiteral("BOZ_BZ")));
    r.Zamkniety = ds.intValue(QStringLiteral("BOZ_F_ROK_ZAMKNIETY")) == 1;
    r.Ksiega = {ds.intValue(QStringLiteral("BOZ_KPIR_ID")), ds.text(QStringLiteral("KPIR_NAZWA"))};
    return r;
}

// A new row starts as an open year. The book, the year and the opening balance are left for the
// user and are required before saving.
void TdmfKPiR::qryBilanseAfterInsert(Dataset& ds)
{
    ds.setValue(QStringLiteral("BOZ_ID"), NewId(QStringLiteral("g_bilanse_otw_zam_ksiag")));
    ds.setValue(QStringLiteral("BOZ_F_ROK_ZAMKNIETY"), 0);
}

// Rok and Ksiega must already hold the book being edited, because they are written into the row
// and Rok also selects the numbering. The id and number are fetched on insert, before the entry is
// posted.
void TdmfKPiR::qryPiRAfterInsert(Dataset& ds)
{
    const QDate today = QDate::currentDate();
    ds.setValue(QStringLiteral("PLR_ID"), NewId(QStringLiteral("g_przychody_rozchody")));
    ds.setValue(QStringLiteral("PLR_DT"), today);
    // One numbering per reporting year, shared by every book of the year.
    ds.setValue(QStringLiteral("PLR_LP"),
                NextNumberInYear(QStringLiteral("plr_lp"), QStringLiteral("plr_rok_id"), Rok, QStringLiteral("przychody_rozchody")));
    ds.setValue(QStringLiteral("PLR_KPIR_ID"), Ksiega);
    ds.setValue(QStringLiteral("PLR_ROK_ID"), Rok);
    ds.setValue(QStringLiteral("PLR_DT_OG"), today);
}

// Checks run in a fixed order: general kind, order of the dates, year of the operation, then
// required fields. Each failure throws, which stops the post, so only the first problem is
// reported. RodzajPozycji is 1 for an income and 2 for an expense; any other value skips the kind
// check.
void TdmfKPiR::qryPiRBeforePost(Dataset& ds)
{
    auto refuse = [](const QString& message) {
        ShowError(message);
        // The message is already on screen, so this exception only stops the post.
        throw AbortOperation();
    };
    // The entry window shows these and puts the focus on the kind.
    if (RodzajPozycji == 1 && ds.isNull(QStringLiteral("PLR_P_ORP_ID")))
        throw FieldRefusedError(QStringLiteral("PLR_P_ORP_ID"), u("Wartość pola Ogólny rodzaj przychodu jest wymagana."));
    if (RodzajPozycji == 2 && ds.isNull(QStringLiteral("PLR_R_ORR_ID")))
        throw FieldRefusedError(QStringLiteral("PLR_R_ORR_ID"), u("Wartość pola Ogólny rodzaj rozchodu jest wymagana."));
    // An empty date counts as earlier than every date.
    const QDate wpis = ds.value(QStringLiteral("PLR_DT")).toDate();
    // Equal dates pass. An operation on 5 March entered with 4 March is refused, and so is one
    // with no entry date.
    const QDate operacja = ds.value(QStringLiteral("PLR_DT_OG")).toDate();
    if (!operacja.isNull() && (wpis.isNull() || wpis < operacja))
        refuse(u("Data wpisu do księgi nie może poprzedzać daty operacji gospodarczej."));
    // Only the operation date has to fall in Rok: an operation of 30 December 2023 entered on 2
    // January 2024 belongs to the book for 2023. An empty operation date is refused here as well.
    // The comparison works because Rok, the key of the reporting year, is the calendar year
    // itself.
    if (operacja.isNull() || operacja.year() != Rok) {
        const QString rok = QString::number(Rok);
        refuse(u("Rok operacji gospodarczej jest różny od roku ") + rok + u(". Operujesz na księdze otwarej dla roku ") +
               rok + u(" ."));
    }
    for (const char* field : {"PLR_TRESC", "PLR_DT", "PLR_DT_OG"}) {
        const FieldDef& def = ds.fieldDef(QString::fromLatin1(field));
        if (ds.isNull(def.name))
            throw FieldRefusedError(def.name, RequiredFieldMessage(def));
    }
}

}  // namespace olvex
