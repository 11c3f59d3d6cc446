#pragma once
#include "accounting/dmkpir.h"
#include "forms/register.h"

namespace olvex {

// The entries of one book in one reporting year (TKPiR1), opened with the book-year chosen
// in TKpirLW. A closed year offers no command that changes an entry; its entries are seen
// through "Przeglądaj".
class TKPiR1 : public TbcKsiega {
    Q_OBJECT
public:
    explicit TKPiR1(const TrRokSpr& rokSpr, QWidget* parent = nullptr);

    TdmfKPiR* dmfKPiR = nullptr;
    TrRokSpr RokSpr;
    QAction* actDodajRozchod = nullptr;  // "&Dodaj rozchód"
    QAction* actPrzegladaj = nullptr;    // "Przeglądaj"
    QAction* actObrotyISalda = nullptr;  // "Wylicz obroty i salda"
    QAction* actWydrSzczeg = nullptr;    // "Wydruk &szczegółowy z KPiR"

    void actPoprawClick();
    void actPrzegladajClick();
    void actObrotyISaldaClick();
    void actWydrSzczegClick();
    void UpdateActions() override;
};

// The income (kind 1, "Przychód") or expense (kind 2, "Rozchód") dialog over the current
// entry of the window's entries.
class TKPiRPozycja : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKPiRPozycja(int kind, QWidget* owner = nullptr);
    int Kind() const { return m_kind; }
    TRecordLink* pckPodmiot;  // "Podmiot gospodarczy:": an organisation or a person

    void BindToDataSet(QObject* module, Dataset* dataset) override;
    void SetViewOnly() override;

private:
    int m_kind;
};

// TKPiR1 from the book-year a picker hands over (its row's fields); null without a row.
QWidget* CreateKPiR1(const QVariant& chosen);

}  // namespace olvex
