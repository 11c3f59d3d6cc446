/*
 * Keeps the fixed Mass hours in an editable dataset and offers a list window and an edit dialog
 * over it. The list creates the data object and shows its query; its ItemDialog factory hands the
 * same dataset to the dialog, so both work on one current row. The days are stored as a number,
 * and DaysText turns it into words for the list's column and for the dialog's radio buttons alike.
 */
#include "intentions/godzinymszy.h"

#include <QGridLayout>
#include <QLocale>

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "dict/lookuplists.h"
#include "forms/dblookupcombo.h"
#include "forms/dbradiogroup.h"
#include "intentions/massplan.h"

namespace olvex {

namespace {

// Only these columns of godziny_mszy are written. KP_NAZWA, which the query also reads, belongs to
// the joined church table and stays out.
const QStringList kColumns{QStringLiteral("GM_ID"), QStringLiteral("GM_KP_ID"), QStringLiteral("GM_DZIEN"),
                           QStringLiteral("GM_GODZINA"), QStringLiteral("GM_OD"), QStringLiteral("GM_DO")};

}  // namespace

// The two groups of days are tested first; numbers 1 to 6 are then single days in Qt's numbering
// from Monday, so 2 gives "wtorek". Any other number gives an empty text.
QString TdmfGodzinyMszy::DaysText(int days)
{
    static const QLocale polish(QLocale::Polish, QLocale::Poland);
    if (days == static_cast<int>(TMassDays::Weekdays))
        return QStringLiteral("dni powszednie");
    if (days == static_cast<int>(TMassDays::SundaysAndHolyDays))
        return QStringLiteral("niedziele i święta");
    return days >= 1 && days <= 6 ? polish.standaloneDayName(days) : QString();
}

TdmfGodzinyMszy::TdmfGodzinyMszy(QObject* owner) : QObject(owner)
{
    Dataset* q = qryGodzinyMszy = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    q->setObjectName(QStringLiteral("qryGodzinyMszy"));
    // The outer join keeps hours with no church set, for which kp_nazwa comes back null.
    q->setSql(QStringLiteral("SELECT gm_id, gm_kp_id, gm_dzien, gm_godzina, gm_od, gm_do, kp_nazwa\n"
                             "FROM godziny_mszy LEFT OUTER JOIN koscioly_parafii ON gm_kp_id = kp_id\n"
                             "ORDER BY gm_dzien, gm_godzina"));
    q->setUpdateTable(QStringLiteral("godziny_mszy"), kColumns, QStringLiteral("GM_ID"));
    // An empty format leaves the field's display format as it was, so only the hour gets one here.
    const auto caption = [q](const char* field, const char* text, bool required, const char* format = "") {
        FieldDef& def = q->fieldDef(QString::fromLatin1(field));
        def.caption = QString::fromUtf8(text);
        def.required = required;
        if (*format)
            def.displayFormat = QString::fromLatin1(format);
    };
    caption("GM_ID", "Nr sys.", true);
    caption("GM_KP_ID", "Kościół", false);
    caption("GM_DZIEN", "Dni", true);
    caption("GM_GODZINA", "Godzina", true, "HH:mm");
    caption("GM_OD", "Od dnia", false);
    caption("GM_DO", "Do dnia", false);
    caption("KP_NAZWA", "Kościół", false);
    q->addCalcField(QStringLiteral("CLC_DNI"), FieldType::String, QStringLiteral("Dni"), 20, [](const Dataset& d) -> QVariant {
        return DaysText(d.intValue(QStringLiteral("GM_DZIEN")));
    });
    q->addCalcField(QStringLiteral("CLC_KOSCIOL"), FieldType::String, QStringLiteral("Kościół"), 64,
                    [](const Dataset& d) -> QVariant {
                        // The name is empty when GM_KP_ID is null or finds no church, and the row
                        // is then shown as the parish church. The stored column stays empty.
                        const QString name = d.text(QStringLiteral("KP_NAZWA"));
                        return name.isEmpty() ? QStringLiteral("kościół parafialny") : name;
                    });
    q->afterInsert = [](Dataset& d) {
        // The key and the days are both required, so a new row gets them at once. The hour is
        // required too but has no default and is left to the user.
        d.setValue(QStringLiteral("GM_ID"), NewId(QStringLiteral("g_godziny_mszy")));
        d.setValue(QStringLiteral("GM_DZIEN"), static_cast<int>(TMassDays::Weekdays));
    };
    SetEntityNames(q, QStringLiteral("Godziny Mszy"), QStringLiteral("Godzina Mszy"));
}

TGodzinyMszy::TGodzinyMszy(QWidget* parent) : TbcDictT2(parent)
{
    setObjectName(QStringLiteral("TGodzinyMszy"));
    dmfGodzinyMszy = new TdmfGodzinyMszy(this);
    SetCaption(QStringLiteral("Godziny Mszy"));
    SetMenuCaption(QStringLiteral("&Godziny Mszy"));
    SetColumns({{.field = QStringLiteral("CLC_DNI"), .width = 130},
                {.field = QStringLiteral("GM_GODZINA"), .width = 60},
                {.field = QStringLiteral("CLC_KOSCIOL"), .width = 200},
                {.field = QStringLiteral("GM_OD"), .width = 90},
                {.field = QStringLiteral("GM_DO"), .width = 90},
                {.field = QStringLiteral("GM_ID"), .width = 60}});
    SetDataSet(dmfGodzinyMszy->qryGodzinyMszy);
    KeyField = QStringLiteral("gm_id");
    // The query has no column marking an hour as active, so the filter is left alone and both the
    // toggle and its action are switched off.
    ActiveFilter = afUntouched;
    SetActiveToggleAllowed(false);
    actUstawAktywny->setVisible(false);
    // The dialog takes the dataset twice: its constructor needs it for the radio group, and
    // BindToDataSet then connects it for the fields declared by AddFields. Nothing here shows or
    // deletes the dialog; that is up to the caller and the owner widget.
    ItemDialog = [this](QWidget* owner) -> QDialog* {
        auto* item = new TGodzinaMszy(DataSet(), owner);
        item->BindToDataSet(dmfGodzinyMszy, DataSet());
        return item;
    };
    resize(680, 420);
}

TGodzinaMszy::TGodzinaMszy(Dataset* hours, QWidget* owner) : TbcDictItem(owner)
{
    setObjectName(QStringLiteral("TGodzinaMszy"));
    setWindowTitle(QStringLiteral("Godzina Mszy"));
    using K = TFieldKind;
    AddFields({
        {.name = "cbxKosciol", .caption = "Kościół:", .field = "GM_KP_ID", .kind = K::Lookup,
         .hint = "Kościół; pusty: kościół parafialny", .span = 3, .lookup = &Lists::KosciolyParafii},
        {.name = "edtGodzina", .caption = "Godzina:", .field = "GM_GODZINA", .kind = K::Edit,
         .hint = "Godzina Mszy, np. 18:30", .row = 2},
        {.name = "edtOd", .caption = "Od dnia:", .field = "GM_OD", .kind = K::Date,
         .hint = "Pierwszy dzień, od którego godzina obowiązuje; pusty: od zawsze", .row = 3},
        {.name = "edtDo", .caption = "Do dnia:", .field = "GM_DO", .kind = K::Date,
         .hint = "Ostatni dzień, w którym godzina obowiązuje; pusty: bez końca", .row = 3, .column = 3},
    });
    // The group is made by hand outside AddFields and bound straight to GM_DZIEN of the dataset
    // passed in, which must therefore exist before the dialog is built.
    grpDzien = new DbRadioGroup(QStringLiteral("Dni"), hours, QStringLiteral("GM_DZIEN"), pnlClient);
    grpDzien->setObjectName(QStringLiteral("grpDzien"));
    grpDzien->setToolTip(QStringLiteral("W które dni odprawiana jest Msza o tej godzinie; niedziele i święta nakazane "
                                        "mają swoje godziny"));
    // Each button stores its number, not its position or caption. The numbers must be ones
    // DaysText has words for, or a button would have no caption.
    for (int days : {0, 1, 2, 3, 4, 5, 6, 7})
        grpDzien->addItem(TdmfGodzinyMszy::DaysText(days), days);
    grpDzien->setColumns(2);
    // Row 1 is left free by the fields above, which put the hour in row 2 and the dates in row 3.
    // The group spans three columns, as the church does.
    FieldGrid()->addWidget(grpDzien, 1, 1, 1, 3);
    resize(520, 320);
}


}  // namespace olvex
