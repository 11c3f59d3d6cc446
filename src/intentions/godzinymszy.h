#pragma once
#include <QObject>

#include "forms/dictforms.h"
#include "forms/recorddialogs.h"

namespace olvex {

class Dataset;
class DbRadioGroup;

// The fixed Mass hours (godziny_mszy) with their church's name and the days in words.
class TdmfGodzinyMszy : public QObject {
    Q_OBJECT
public:
    explicit TdmfGodzinyMszy(QObject* owner = nullptr);
    Dataset* qryGodzinyMszy;
    // "dni powszednie", "wtorek", "niedziele i święta".
    static QString DaysText(int days);
};

// "Godziny Mszy": the parish's fixed Mass hours, which the calendar lays each day out by.
class TGodzinyMszy : public TbcDictT2 {
    Q_OBJECT
public:
    explicit TGodzinyMszy(QWidget* parent = nullptr);
    TdmfGodzinyMszy* dmfGodzinyMszy;
};

// "Godzina Mszy": the church, the days, the hour and when it is kept.
class TGodzinaMszy : public TbcDictItem {
    Q_OBJECT
public:
    TGodzinaMszy(Dataset* hours, QWidget* owner = nullptr);
    DbRadioGroup* grpDzien;
};

}  // namespace olvex
