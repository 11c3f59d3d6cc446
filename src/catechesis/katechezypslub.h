#pragma once
#include <QObject>

#include "forms/register.h"

class QAction;

namespace olvex {

class Dataset;

// The register of premarital catechesis: qryKtch, every entry with the names of the man
// ("y") and the woman ("a") joined. An entry names at least one of them; one marked
// completed has its end date.
class TdmfKtchPS : public QObject {
    Q_OBJECT
public:
    explicit TdmfKtchPS(QObject* owner = nullptr);
    Dataset* qryKtch;
};

// "Katechezy Przedślubne": the register's list with its period print.
class TKatechezyPSlub : public TbcKsiega {
    Q_OBJECT
public:
    explicit TKatechezyPSlub(QWidget* parent = nullptr);
    TdmfKtchPS* dmfKtchPS;
    QAction* actPrtLista;
};

// "Katecheza przedślubna": one entry, the two persons chosen through the person picker.
class TKatechezyPSlubPos : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKatechezyPSlubPos(QWidget* owner = nullptr);
};

}  // namespace olvex
