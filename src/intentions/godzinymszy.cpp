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

const QStringList kColumns{QStringLiteral("GM_ID"), QStringLiteral("GM_KP_ID"), QStringLiteral("GM_DZIEN"),
                           QStringLiteral("GM_GODZINA"), QStringLiteral("GM_OD"), QStringLiteral("GM_DO")};

}  // namespace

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
    q->setSql(QStringLiteral("SELECT gm_id, gm_kp_id, gm_dzien, gm_godzina, gm_od, gm_do, kp_nazwa\n"
                             "FROM godziny_mszy LEFT OUTER JOIN koscioly_parafii ON gm_kp_id = kp_id\n"
                             "ORDER BY gm_dzien, gm_godzina"));
    q->setUpdateTable(QStringLiteral("godziny_mszy"), kColumns, QStringLiteral("GM_ID"));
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
    caption("GM_OD", "Od dnia", false, "yyyy-mm-dd");
    caption("GM_DO", "Do dnia", false, "yyyy-mm-dd");
    caption("KP_NAZWA", "Kościół", false);
    q->addCalcField(QStringLiteral("CLC_DNI"), FieldType::String, QStringLiteral("Dni"), 20, [](const Dataset& d) -> QVariant {
        return DaysText(d.intValue(QStringLiteral("GM_DZIEN")));
    });
    q->addCalcField(QStringLiteral("CLC_KOSCIOL"), FieldType::String, QStringLiteral("Kościół"), 64,
                    [](const Dataset& d) -> QVariant {
                        const QString name = d.text(QStringLiteral("KP_NAZWA"));
                        return name.isEmpty() ? QStringLiteral("kościół parafialny") : name;
                    });
    q->afterInsert = [](Dataset& d) {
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
    SetColumns({{QStringLiteral("CLC_DNI"), {}, 130},
                {QStringLiteral("GM_GODZINA"), {}, 60},
                {QStringLiteral("CLC_KOSCIOL"), {}, 200},
                {QStringLiteral("GM_OD"), {}, 90},
                {QStringLiteral("GM_DO"), {}, 90},
                {QStringLiteral("GM_ID"), {}, 60}});
    SetDataSet(dmfGodzinyMszy->qryGodzinyMszy);
    KeyField = QStringLiteral("gm_id");
    ActiveFilter = afUntouched;
    SetActiveToggleAllowed(false);
    actUstawAktywny->setVisible(false);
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
        {"cbxKosciol", "Kościół:", "GM_KP_ID", K::Lookup, "Kościół; pusty: kościół parafialny", 0, 1, 3, false, &Lists::KosciolyParafii},
        {"edtGodzina", "Godzina:", "GM_GODZINA", K::Edit, "Godzina Mszy, np. 18:30", 2, 1},
        {"edtOd", "Od dnia:", "GM_OD", K::Date, "Pierwszy dzień, od którego godzina obowiązuje; pusty: od zawsze", 3, 1},
        {"edtDo", "Do dnia:", "GM_DO", K::Date, "Ostatni dzień, w którym godzina obowiązuje; pusty: bez końca", 3, 3},
    });
    grpDzien = new DbRadioGroup(QStringLiteral("Dni"), hours, QStringLiteral("GM_DZIEN"), pnlClient);
    grpDzien->setObjectName(QStringLiteral("grpDzien"));
    grpDzien->setToolTip(QStringLiteral("W które dni odprawiana jest Msza o tej godzinie; niedziele i święta nakazane "
                                        "mają swoje godziny"));
    for (int days : {0, 1, 2, 3, 4, 5, 6, 7})
        grpDzien->addItem(TdmfGodzinyMszy::DaysText(days), days);
    grpDzien->setColumns(2);
    FieldGrid()->addWidget(grpDzien, 1, 1, 1, 3);
    resize(520, 320);
}


}  // namespace olvex
