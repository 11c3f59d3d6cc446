/*
 * Builds the datasets behind the catechesis group windows and does the arithmetic on their data.
 * One module lists the groups of a kind; the other holds a single group, whose participants and
 * lessons are details of the group dataset, while grades are a detail of the attendance rows. The
 * attendance dataset has no master: the current lesson is bound to it by hand, in a method that
 * first inserts the rows the lesson lacks. New rows get their key from a generator, in an
 * afterInsert hook or in the INSERT itself. Rates and means are computed by SQL from saved rows
 * and then rounded half to even.
 */
#include "catechesis/dmktch.h"

#include <cmath>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "core/text/formats.h"
#include "core/text/persontext.h"

namespace olvex {

namespace {

// GDS codes of a row another transaction holds or has just made.
constexpr long kLockConflict = 335544345;  // isc_lock_conflict
constexpr long kDeadlock = 335544336;      // isc_deadlock
constexpr long kUpdateConflict = 335544451;  // isc_update_conflict
constexpr long kNoDuplicate = 335544349;   // isc_no_dup
// The SQLCODE of a violated primary or unique key. It is tested beside the GDS code above, so that
// either form of the error is recognised.
constexpr int kDuplicateKey = -803;

QString s(const Dataset& d, const char* field)
{
    return d.text(QString::fromLatin1(field));
}

// Captions hold Polish letters, so they are decoded as UTF-8; field names are plain ASCII, for
// which Latin-1 is enough.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Lets the modules be built before there is a main connection: their datasets then get a null one.
// The afterInsert hooks and the counting methods dereference the dataset's connection, so they may
// run only when it exists.
db::Connection* mainOrNone()
{
    return HasMainConnection() ? &cnMain() : nullptr;
}

// Changes the field definition in place. Leaving out required makes the field optional, even if it
// was required before, while an empty format keeps the display format already set. The format must
// not be null, since its first character is read.
void label(Dataset* q, const char* field, const char* caption, bool required = false, const char* format = "")
{
    FieldDef& def = q->fieldDef(QString::fromLatin1(field));
    def.caption = u(caption);
    def.required = required;
    if (*format)
        def.displayFormat = QString::fromLatin1(format);
}

// The flag's name is turned into a QString owned by the lambda, because the lambda outlives this
// call. The flag has to be among the fields the query selects.
void addPlusMinus(Dataset* q, const char* name, const char* caption, const char* flag)
{
    q->addCalcField(QString::fromLatin1(name), FieldType::String, u(caption), 1,
                    [flag = QString::fromLatin1(flag)](const Dataset& d) -> QVariant { return PlusMinus(d.value(flag)); });
}

// Meant for COUNT queries: toInt() turns a null or unreadable value into 0 and reports no error.
int firstInt(db::Connection& connection, const QString& sql, const QVariantMap& params)
{
    return connection.selectValue(sql, params).toInt();
}

}  // namespace

double RoundHalfEven(double value, double step)
{
    // nearbyint rounds by the current mode, which is to nearest with ties to even.
    return std::nearbyint(value / step) * step;
}

std::optional<double> AttendanceRate(int attended, int held)
{
    // Also keeps the division below from having a zero or negative divisor.
    if (held <= 0)
        return std::nullopt;
    // The cast makes the division a floating one; in whole numbers 5 / 6 would be 0. Here 5 of 6
    // is 83.33 percent, or 833.3 tenths, which round to 833 and come back as 83.3. Nothing caps
    // the result at 100, so both counts must be taken over the same lessons.
    return RoundHalfEven(static_cast<double>(attended) / held * 100.0, 0.1);
}

QString MeanGradeText(double mean)
{
    return formatNumber(mean, QStringLiteral("0.00"));
}

QDateTime LessonEnd(const QDateTime& start)
{
    // An invalid start gives an invalid end, which the start field's hook stores as an empty one.
    if (!start.isValid())
        return {};
    return start.addSecs(45 * 60);
}

QDateTime LessonStartNow()
{
    // The clock is read once, so that the date and the time belong to the same moment; two
    // readings could fall on either side of midnight. A reading of 17:05:42 becomes 17:05:00.
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
}

// ---------------------------------------------------------------------------------------

TdmfKtch::TdmfKtch(QObject* owner) : QObject(owner)
{
    qryGk = new Dataset(mainOrNone(), this);
    Dataset* q = qryGk;
    q->setObjectName(QStringLiteral("qryGk"));
    q->setSql(QStringList{QStringLiteral("SELECT g.*, rktch_nazwa"),
                          QStringLiteral("FROM grupy_katechetyczne g"),
                          QStringLiteral("  JOIN rodzaje_katechez ON gk_rktch_id = rktch_id"),
                          QStringLiteral("WHERE gk_rktch_id = :rktch_id"),
                          QStringLiteral("ORDER BY gk_dt_zal DESC, gk_nazwa DESC")});
    // The columns of the table are named one by one because the query also brings rktch_nazwa,
    // which belongs to the joined table and not to this one.
    q->setUpdateTable(QStringLiteral("grupy_katechetyczne"),
                      {QStringLiteral("GK_ID"), QStringLiteral("GK_RKTCH_ID"), QStringLiteral("GK_NAZWA"),
                       QStringLiteral("GK_PROWADZACY"), QStringLiteral("GK_DT_ZAL"), QStringLiteral("GK_DT_ROZW"),
                       QStringLiteral("GK_F_AKTYWNA"), QStringLiteral("GK_NOTATKA")},
                      QStringLiteral("GK_ID"));
    label(q, "GK_ID", "Nr sys.", true);
    label(q, "GK_NAZWA", "Nazwa", true);
    label(q, "GK_PROWADZACY", "Prowadzący", true);
    label(q, "GK_DT_ZAL", "Data założenia", true);
    label(q, "GK_DT_ROZW", "Data rozwiązania", false);
    label(q, "GK_NOTATKA", "Notatka");
    SetEntityNames(q, u("Grupy katechetycznej"), u("Grupa katechetyczna"));
    // Kind is read when the list opens, not when the module is built, so it must be set between
    // the two; until then it is 0.
    q->beforeOpen = [this](Dataset& d) { d.setParam(QStringLiteral("rktch_id"), Kind); };
    q->afterInsert = [this](Dataset& d) {
        // The group dialog has no field for the kind. Without this value a new group would not
        // match the WHERE of its own list.
        d.setValue(QStringLiteral("GK_RKTCH_ID"), Kind);
        // The key is drawn as soon as the row is begun. A generator does not go back when the row
        // is cancelled, so gaps in the numbers are normal.
        d.setValue(QStringLiteral("GK_ID"), GenId(QStringLiteral("g_grupy_katechetyczne"), 1, *d.connection()));
        d.setValue(QStringLiteral("GK_DT_ZAL"), QDate::currentDate());
        d.setValue(QStringLiteral("GK_DT_ROZW"), QVariant());
        d.setValue(QStringLiteral("GK_F_AKTYWNA"), 1);
    };
    addPlusMinus(q, "CLC_F_AKTYWNA", "Aktywna", "GK_F_AKTYWNA");
    q->addCalcField(QStringLiteral("CLC_ROK_ZAL"), FieldType::Integer, u("Rok zał."), 0, [](const Dataset& d) -> QVariant {
        const QDate founded = d.value(QStringLiteral("GK_DT_ZAL")).toDate();
        // A missing founding date gives an empty year, not 0.
        return founded.isValid() ? QVariant(founded.year()) : QVariant();
    });
}

// ---------------------------------------------------------------------------------------

TdmfGrKtch1::TdmfGrKtch1(QObject* owner) : QObject(owner)
{
    // The group.
    qryGk1 = new Dataset(mainOrNone(), this);
    qryGk1->setObjectName(QStringLiteral("qryGk1"));
    qryGk1->setSql(QStringLiteral("SELECT * FROM grupy_katechetyczne WHERE gk_id = :gk_id"));

    // Its participants.
    qryUczest = new Dataset(mainOrNone(), this);
    Dataset* p = qryUczest;
    p->setObjectName(QStringLiteral("qryUczest"));
    // A final grade is optional, hence the LEFT JOIN: an inner one would drop the participants who
    // have none yet. The query sets no order; the grid of the window sorts the rows.
    p->setSql(QStringList{
        QStringLiteral("SELECT u.*, o_nazwisko, o_imie1, o_imie2, o_data_ur, o_miejsce_ur, own_ocena_slo"),
        QStringLiteral("FROM uczestnictwa_osob_gk u"),
        QStringLiteral("  JOIN osoby ON uogk_o_id = o_id"),
        QStringLiteral("  LEFT JOIN oceny_wyn_nauczania ON uogk_own_id = own_id"),
        QStringLiteral("WHERE uogk_gk_id = :gk_id")});
    p->setUpdateTable(QStringLiteral("uczestnictwa_osob_gk"),
                      {QStringLiteral("UOGK_ID"), QStringLiteral("UOGK_GK_ID"), QStringLiteral("UOGK_O_ID"),
                       QStringLiteral("UOGK_OWN_ID"), QStringLiteral("UOGK_FREKWENCJA_PROC"),
                       QStringLiteral("UOGK_NOTATKA")},
                      QStringLiteral("UOGK_ID"));
    // Ties the list to the group's key, which is the :gk_id of the query above. This is why
    // OpenGroup() opens nothing but the group.
    p->setMaster(qryGk1, QStringLiteral("GK_ID"), QStringLiteral("gk_id"), QStringLiteral("UOGK_GK_ID"));
    label(p, "UOGK_O_ID", "Uczestnik", true);
    label(p, "O_DATA_UR", "Data ur.", false);
    label(p, "O_MIEJSCE_UR", "Miejsce ur.");
    label(p, "OWN_OCENA_SLO", "Ocena końcowa");
    label(p, "UOGK_FREKWENCJA_PROC", "Frekwencja [%]", false, "0.0");
    p->fieldDef(QStringLiteral("UOGK_FREKWENCJA_PROC")).editFormat = QStringLiteral("0.0");
    label(p, "UOGK_NOTATKA", "Notatka");
    SetEntityNames(p, u("Osoby"), u("Osoba"));
    p->afterInsert = [this](Dataset& d) {
        d.setValue(QStringLiteral("UOGK_ID"), GenId(QStringLiteral("g_uczestnictwa_osob_gk"), 1, *d.connection()));
        // GroupId() returns 0 for "no group". That 0 is a signal and not a key, so a null is
        // stored in its place.
        d.setValue(QStringLiteral("UOGK_GK_ID"), GroupId() ? QVariant(GroupId()) : QVariant());
        d.setValue(QStringLiteral("UOGK_OWN_ID"), QVariant());
    };
    p->addCalcField(QStringLiteral("CLC_UCZESTNIK"), FieldType::String, u("Uczestnik"), 70,
                    [](const Dataset& d) -> QVariant {
                        return text::NamesSurnameText(s(d, "O_NAZWISKO"), s(d, "O_IMIE1"), s(d, "O_IMIE2"));
                    });
    // Surname first, so that a list sorted on this column goes by surname. The participant dialog
    // shows the other form, with the names first.
    p->addCalcField(QStringLiteral("CLC_UCZESTNIK_I"), FieldType::String, u("Uczestnik"), 70,
                    [](const Dataset& d) -> QVariant {
                        return text::SurnameNamesText(s(d, "O_NAZWISKO"), s(d, "O_IMIE1"), s(d, "O_IMIE2"));
                    });

    // Its lessons.
    qryLekcje = new Dataset(mainOrNone(), this);
    Dataset* l = qryLekcje;
    l->setObjectName(QStringLiteral("qryLekcje"));
    // A lesson without a room has to stay in the list, hence the LEFT JOIN.
    l->setSql(QStringList{QStringLiteral("SELECT l.*, lktch_nazwa"), QStringLiteral("FROM lekcje l"),
                          QStringLiteral("  LEFT JOIN lokale_katechetyczne ON lek_lktch_id = lktch_id"),
                          QStringLiteral("WHERE lek_gk_id = :gk_id")});
    l->setUpdateTable(QStringLiteral("lekcje"),
                      {QStringLiteral("LEK_ID"), QStringLiteral("LEK_TEMAT"), QStringLiteral("LEK_GK_ID"),
                       QStringLiteral("LEK_NAUCZYCIEL"), QStringLiteral("LEK_LKTCH_ID"), QStringLiteral("LEK_DT_ROZP"),
                       QStringLiteral("LEK_DT_ZAK"), QStringLiteral("LEK_F_PRZEPROWADZONO")},
                      QStringLiteral("LEK_ID"));
    l->setMaster(qryGk1, QStringLiteral("GK_ID"), QStringLiteral("gk_id"), QStringLiteral("LEK_GK_ID"));
    label(l, "LEK_ID", "Nr sys.");
    label(l, "LEK_TEMAT", "Temat", true);
    label(l, "LEK_NAUCZYCIEL", "Prowadzący", true);
    label(l, "LEK_LKTCH_ID", "Sala katechetyczna", true);
    label(l, "LKTCH_NAZWA", "Sala katechetyczna");
    label(l, "LEK_DT_ROZP", "Data", true, "yyyy-mm-dd");
    label(l, "LEK_DT_ZAK", "Data zak.", false, "yyyy-mm-dd");
    SetEntityNames(l, u("Lekcji"), u("Lekcja"));
    l->afterInsert = [this](Dataset& d) {
        d.setValue(QStringLiteral("LEK_ID"), GenId(QStringLiteral("g_lekcje"), 1, *d.connection()));
        d.setValue(QStringLiteral("LEK_GK_ID"), GroupId() ? QVariant(GroupId()) : QVariant());
        d.setValue(QStringLiteral("LEK_DT_ROZP"), LessonStartNow());  // the end follows
        d.setValue(QStringLiteral("LEK_F_PRZEPROWADZONO"), 0);
        // No active room: the room stays empty (a 0 would name no room) and the save asks for one.
        const int room = DefaultEntryId(QStringLiteral("lktch_id"), QStringLiteral("lktch_lp"),
                                        QStringLiteral("lktch_f_aktualny"), QStringLiteral("lokale_katechetyczne"));
        d.setValue(QStringLiteral("LEK_LKTCH_ID"), room ? QVariant(room) : QVariant());
        // The group's leader is only a suggestion for the lesson's teacher; the lesson dialog can
        // change it.
        if (qryGk1->isActive() && !qryGk1->isEmpty())
            d.setValue(QStringLiteral("LEK_NAUCZYCIEL"), qryGk1->value(QStringLiteral("GK_PROWADZACY")));
    };
    // A new start discards the end typed before: the lesson lasts 45 minutes from it.
    l->fieldChanged[QStringLiteral("LEK_DT_ROZP")] = [](Dataset& d) {
        // A start of 17:05 gives an end of 17:50, and clearing the start clears the end too.
        // Writing LEK_DT_ZAK does not lead back here, because the hook is registered for
        // LEK_DT_ROZP alone.
        const QDateTime end = LessonEnd(d.value(QStringLiteral("LEK_DT_ROZP")).toDateTime());
        d.setValue(QStringLiteral("LEK_DT_ZAK"), end.isValid() ? QVariant(end) : QVariant());
    };
    l->beforePost = [](Dataset& d) {
        const QDateTime start = d.value(QStringLiteral("LEK_DT_ROZP")).toDateTime();
        const QVariant end = d.value(QStringLiteral("LEK_DT_ZAK"));
        // An empty end counts as the earliest moment there is: refused like an early one.
        if (!start.isValid())
            return;  // the required-field check names the empty start
        // Only an end before the start is refused; an end equal to the start passes.
        if (end.isNull() || end.toDateTime() < start) {
            // The message comes before the throw: AbortOperation stops the save and is given no
            // text of its own.
            ShowError(u("Moment rozpoczęcia lekcji nie może następować po momencie jej zakończenia."));
            throw AbortOperation();
        }
    };
    // A field has one display format, and LEK_DT_ROZP and LEK_DT_ZAK use theirs for the date.
    // These calculated copies of the same values exist to show the hour.
    const auto moment = [](const char* field) {
        return [f = QString::fromLatin1(field)](const Dataset& d) -> QVariant { return d.value(f); };
    };
    l->addCalcField(QStringLiteral("CLC_CZAS_ROZP"), FieldType::DateTime, u("Czas rozp."), 0, moment("LEK_DT_ROZP"));
    l->fieldDef(QStringLiteral("CLC_CZAS_ROZP")).displayFormat = QStringLiteral("hh:mm");
    l->addCalcField(QStringLiteral("CLC_CZAS_ZAK"), FieldType::DateTime, u("Czas zakończenia"), 0,
                    moment("LEK_DT_ZAK"));
    l->fieldDef(QStringLiteral("CLC_CZAS_ZAK")).displayFormat = QStringLiteral("hh:mm");
    addPlusMinus(l, "CLC_F_PRZEPROW", "Przeprowadzono", "LEK_F_PRZEPROWADZONO");

    // The attendance list of the current lesson.
    qryLstObec = new Dataset(mainOrNone(), this);
    Dataset* a = qryLstObec;
    a->setObjectName(QStringLiteral("qryLstObec"));
    // An attendance row points to a participation (uogk_id), not to a person, so the name is
    // reached through two joins. OpenAttendance() binds :lek_id by hand, because the missing rows
    // must be made before the list is read. The rows come from SQL in MakeMissingAttendance(), so
    // there is no afterInsert hook here.
    a->setSql(QStringList{QStringLiteral("SELECT a.*, uogk_o_id, o_nazwisko, o_imie1, o_imie2"),
                          QStringLiteral("FROM uczestnictwa_os_lek a"),
                          QStringLiteral("  JOIN uczestnictwa_osob_gk ON uol_uogk_id = uogk_id"),
                          QStringLiteral("  JOIN osoby ON uogk_o_id = o_id"),
                          QStringLiteral("WHERE uol_lek_id = :lek_id")});
    a->setUpdateTable(QStringLiteral("uczestnictwa_os_lek"),
                      {QStringLiteral("UOL_ID"), QStringLiteral("UOL_LEK_ID"), QStringLiteral("UOL_UOGK_ID"),
                       QStringLiteral("UOL_F_OBECNY")},
                      QStringLiteral("UOL_ID"));
    a->addCalcField(QStringLiteral("CLC_UCZESTNIK_I"), FieldType::String, u("Uczestnik"), 70,
                    [](const Dataset& d) -> QVariant {
                        return text::SurnameNamesText(s(d, "O_NAZWISKO"), s(d, "O_IMIE1"), s(d, "O_IMIE2"));
                    });
    addPlusMinus(a, "CLC_F_OBECNY", "Obecny", "UOL_F_OBECNY");

    // The grades of the current attendance row.
    qryOceny = new Dataset(mainOrNone(), this);
    Dataset* g = qryOceny;
    g->setObjectName(QStringLiteral("qryOceny"));
    g->setSql(QStringList{QStringLiteral("SELECT o.*, own_ocena_slo, own_ocena_licz"),
                          QStringLiteral("FROM oceny_uczestn_lekcji o"),
                          QStringLiteral("  LEFT JOIN oceny_wyn_nauczania ON oul_own_id = own_id"),
                          QStringLiteral("WHERE oul_uol_id = :uol_id")});
    g->setUpdateTable(QStringLiteral("oceny_uczestn_lekcji"),
                      {QStringLiteral("OUL_ID"), QStringLiteral("OUL_UOL_ID"), QStringLiteral("OUL_OWN_ID"),
                       QStringLiteral("OUL_OPIS")},
                      QStringLiteral("OUL_ID"));
    g->setMaster(a, QStringLiteral("UOL_ID"), QStringLiteral("uol_id"), QStringLiteral("OUL_UOL_ID"));
    label(g, "OUL_OWN_ID", "Ocena", true);
    label(g, "OWN_OCENA_SLO", "Ocena słownie");
    label(g, "OWN_OCENA_LICZ", "Ocena liczbowo", false, "0.0");
    label(g, "OUL_OPIS", "Opis");
    SetEntityNames(g, u("Oceny"), u("Ocena"));
    g->afterInsert = [this](Dataset& d) {
        d.setValue(QStringLiteral("OUL_ID"), GenId(QStringLiteral("g_oceny_uczestn_lekcji"), 1, *d.connection()));
        // The grade is attached to the attendance row that is current when the grade is begun, so
        // that row has to be the right participant's and already saved.
        if (qryLstObec->isActive() && !qryLstObec->isEmpty())
            d.setValue(QStringLiteral("OUL_UOL_ID"), qryLstObec->value(QStringLiteral("UOL_ID")));
    };
    // The chosen grade's word and value are shown at once (they are not written).
    g->fieldChanged[QStringLiteral("OUL_OWN_ID")] = [](Dataset& d) {
        QVariant word, number;
        // With the grade cleared the query is skipped and both values stay null, which wipes the
        // word and number of the previous choice.
        if (!d.isNull(QStringLiteral("OUL_OWN_ID"))) {
            // An identifier that matches no row gives an empty list here, and value() on it gives
            // nulls, so the outcome is the same as for a cleared grade.
            const QVariantList row = d.connection()
                                         ->selectRows(QStringLiteral("SELECT own_ocena_slo, own_ocena_licz FROM "
                                                                     "oceny_wyn_nauczania WHERE own_id = :id"),
                                                      {{QStringLiteral("id"), d.value(QStringLiteral("OUL_OWN_ID"))}})
                                         .value(0);
            word = row.value(0);
            number = row.value(1);
        }
        d.setValue(QStringLiteral("OWN_OCENA_SLO"), word);
        d.setValue(QStringLiteral("OWN_OCENA_LICZ"), number);
    };
}

void TdmfGrKtch1::OpenGroup(int groupId)
{
    // Closed first, so that the new identifier takes effect in a fresh read. An identifier without
    // a row leaves the dataset open but empty, and GroupId() then returns 0.
    qryGk1->close();
    qryGk1->setParam(QStringLiteral("gk_id"), groupId);
    qryGk1->open();  // the participants and lessons follow
}

int TdmfGrKtch1::GroupId() const
{
    // A closed and an empty dataset look the same to callers: both mean that there is no group to
    // work on.
    if (!qryGk1->isActive() || qryGk1->isEmpty())
        return 0;
    return qryGk1->intValue(QStringLiteral("GK_ID"));
}

void TdmfGrKtch1::OpenAttendance()
{
    qryLstObec->close();
    const bool lesson = qryLekcje->isActive() && !qryLekcje->isEmpty();
    // Without a current lesson the parameter is null. In SQL nothing equals null, so the list
    // opens empty.
    qryLstObec->setParam(QStringLiteral("lek_id"), lesson ? qryLekcje->value(QStringLiteral("LEK_ID")) : QVariant());
    // The missing rows are made before the list is read, so that it is read once.
    MakeMissingAttendance();
    qryLstObec->open();
}

void TdmfGrKtch1::UzupelnijListeObecnosci()
{
    // The list is read again only when rows were added to it; one that is not open is left for
    // OpenAttendance() to read.
    if (MakeMissingAttendance() > 0 && qryLstObec->isActive())
        qryLstObec->refresh();
}

int TdmfGrKtch1::MakeMissingAttendance()
{
    const int group = GroupId();
    const int lesson =
        qryLekcje->isActive() && !qryLekcje->isEmpty() ? qryLekcje->intValue(QStringLiteral("LEK_ID")) : 0;
    // Without a group or a lesson nothing is sent to the database.
    if (group == 0 || lesson == 0)
        return 0;
    db::Connection& connection = *qryLstObec->connection();
    const QVariantMap keys{{QStringLiteral("gk"), group}, {QStringLiteral("lek"), lesson}};
    // The common tail of the bulk INSERT and of the row by row SELECT, so that both mean the same
    // by "missing". For participants 11, 12 and 13, with a row already there for 12, it gives 11
    // and 13.
    const QString missing = QStringList{
        QStringLiteral("FROM uczestnictwa_osob_gk u"),
        QStringLiteral("WHERE uogk_gk_id = :gk AND NOT EXISTS (SELECT 1 FROM uczestnictwa_os_lek"),
        QStringLiteral("  WHERE uol_uogk_id = u.uogk_id AND uol_lek_id = :lek)"),
        QStringLiteral("ORDER BY uogk_id")}.join(u'\n');
    // Tells a collision with another workstation from a real failure. A collision can show up as a
    // duplicate key or as a lock or update conflict, depending on how far the other transaction
    // has got, so all of these count.
    const auto theirs = [](const db::DbError& failure) {
        return failure.sqlCode() == kDuplicateKey || failure.hasCode(kNoDuplicate) || failure.hasCode(kLockConflict) ||
               failure.hasCode(kDeadlock) || failure.hasCode(kUpdateConflict);
    };
    // Usually all the rows at once: one statement, one commit.
    try {
        // The 0 marks everyone absent at first. If a single row collides, the whole statement
        // fails and adds nothing, so the loop below starts again from the full set.
        return connection.execute(QStringLiteral("INSERT INTO uczestnictwa_os_lek (uol_id, uol_lek_id, uol_uogk_id, "
                                                 "uol_f_obecny) SELECT GEN_ID(g_uczestnictwa_os_lek, 1), :lek, "
                                                 "uogk_id, 0 ") + missing,
                                  keys);
    } catch (const db::DbError& failure) {
        if (!theirs(failure))
            throw;
    }
    // Another workstation is making (or has just made) some of them: row by row, its rows
    // stay its own and the rest are made. A participant removed meanwhile has no row either.
    int made = 0;
    // The query is run again, not reused: rows that have become visible since then drop out. A
    // collision inside the loop costs one row and not the rest.
    for (const QVariantList& row : connection.selectRows(QStringLiteral("SELECT uogk_id ") + missing, keys)) {
        try {
            made += connection.execute(
                QStringLiteral("INSERT INTO uczestnictwa_os_lek (uol_id, uol_lek_id, uol_uogk_id, uol_f_obecny) "
                               "VALUES (GEN_ID(g_uczestnictwa_os_lek, 1), :lek, :uogk, 0)"),
                {{QStringLiteral("lek"), lesson}, {QStringLiteral("uogk"), row.value(0)}});
        } catch (const db::DbError& failure) {
            // -530 is the SQLCODE of a violated foreign key, here a participant deleted between
            // the SELECT and this INSERT. It is let pass only in the loop, where it concerns a
            // single row.
            if (!theirs(failure) && failure.sqlCode() != -530)
                throw;
        }
    }
    return made;
}

// The participantId is the key of the participation row (uogk_id), not that of the person. With 10
// lessons, 8 of them held, and presence at 6 of those 8, the result is 75.0.
std::optional<double> TdmfGrKtch1::LiczFrekwencje(int groupId, int participantId)
{
    db::Connection& connection = *qryUczest->connection();
    const QVariantMap keys{{QStringLiteral("gk"), groupId}, {QStringLiteral("uogk"), participantId}};
    // Presence marked on a lesson not flagged as held is left out, to match the count of held
    // lessons below.
    const int attended = firstInt(
        connection,
        QStringList{QStringLiteral("SELECT COUNT(*) AS liczba_obecnosci FROM uczestnictwa_os_lek"),
                    QStringLiteral("  JOIN lekcje ON uol_lek_id = lek_id"),
                    QStringLiteral("WHERE uol_f_obecny = 1 AND lek_f_przeprowadzono = 1"),
                    QStringLiteral("  AND uol_uogk_id = :uogk AND lek_gk_id = :gk")}
            .join(u'\n'),
        keys);
    // This counts the group's lessons, not the participant's attendance rows. A held lesson for
    // which no attendance row was ever made therefore counts as an absence.
    const int held = firstInt(connection,
                              QStringLiteral("SELECT COUNT(*) AS liczba_lekcji FROM lekcje WHERE "
                                             "lek_f_przeprowadzono = 1 AND lek_gk_id = :gk"),
                              {{QStringLiteral("gk"), groupId}});
    return AttendanceRate(attended, held);
}

double TdmfGrKtch1::LiczSredniaOcene(int groupId, int participantId)
{
    // The join to the participation checks that it belongs to the given group; a mismatched pair
    // gives no rows. AVG passes over grades without a numeric value.
    const QVariant mean = qryUczest->connection()->selectValue(
        QStringList{QStringLiteral("SELECT AVG(own_ocena_licz) AS srednia_ocena FROM oceny_uczestn_lekcji"),
                    QStringLiteral("  JOIN oceny_wyn_nauczania ON oul_own_id = own_id"),
                    QStringLiteral("  JOIN uczestnictwa_os_lek ON oul_uol_id = uol_id"),
                    QStringLiteral("  JOIN uczestnictwa_osob_gk ON uol_uogk_id = uogk_id"),
                    QStringLiteral("WHERE uogk_id = :uogk AND uogk_gk_id = :gk")}
            .join(u'\n'),
        {{QStringLiteral("gk"), groupId}, {QStringLiteral("uogk"), participantId}});
    // AVG over no rows is null, which has to be caught before the conversion. A mean of 4.6667 is
    // 466.67 hundredths, which round to 467 and give 4.67.
    return mean.isNull() ? 0.0 : RoundHalfEven(mean.toDouble(), 0.01);
}

}  // namespace olvex
