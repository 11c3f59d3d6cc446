#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>

#include "core/dataset/dataset.h"

namespace olvex {

namespace db {
class Connection;
}

// The data of the persons and families card index. Every window of persons or families
// (and every picker of them) makes its own instance and owns it; the dialogs work on the
// instance of the window that opened them.
class TdmfOsoby : public QObject {
    Q_OBJECT
public:
    // activeFamiliesOnly: qryRodziny lists only the families still in the parish (the
    // family picker).
    explicit TdmfOsoby(QObject* parent = nullptr, bool activeFamiliesOnly = false,
                       db::Connection* connection = nullptr);

    Dataset* qryOsoby;
    Dataset* qryRodziny;

    // The persons list shows the telephone, mobile and e-mail (CLC_A_TEL, CLC_A_TEL_KOM,
    // CLC_A_EMAIL) only of a person who consented to keeping them (o_zgoda_kontakt), unless
    // this is set ("Pokaż dane kontaktowe bez zgody"); the person window always shows them.
    bool ContactsWithoutConsent = false;
    // A contact field (O_A_TEL, O_A_TEL_KOM, O_A_EMAIL) of the current row as lists, exports
    // and prints show it: empty without the person's consent unless withoutConsent.
    static QVariant ContactShown(const Dataset& ds, const QString& field, bool withoutConsent);

    // The stored columns of the two tables, in table order (upper case).
    static const QStringList& PersonColumns();
    static const QStringList& FamilyColumns();
    // The select of a person: every column, the family's display columns and, with
    // joinLookups, the display columns of the small tables the person refers to (the list
    // shows those through lookup fields instead), with an optional WHERE clause appended
    // (the person card reads one person by it).
    // The select of the persons list: the columns it shows or calculates from.
    static QString PersonListSelect();
    // The margin notes of the person's baptism entries (:id the person), oldest first, with
    // the act, the kind, the text as the user may see it (:poufne, SensitiveNotesParam()) and
    // ADN_SPROSTOWANA 1 for a note a later one corrects.
    static QString PersonNotesSelect();
    // The same as lines of text for the person card's print.
    static QString PersonNotesText(const QVariant& person);
    static QString PersonSelect(const QString& where = {}, const QString& extraColumns = {},
                                const QString& extraJoins = {}, bool joinLookups = true);

    void qryOsobyAfterInsert(Dataset& ds);
    void qryOsobyBeforePost(Dataset& ds);
    // The person of the card index that the user said a new person is (the save of the new
    // one was given up for it); 0 when none. The person dialog closes on it.
    int ExistingPersonChosen = 0;
    ErrorAction qryOsobyPostError(Dataset& ds, const std::exception& error);
    // The typed locality and street are linked to the parish locality or street of that
    // name; a change of the locality's key drops the street.
    void LocalityChanged(Dataset& ds);
    void StreetChanged(Dataset& ds);

    void qryRodzinyAfterInsert(Dataset& ds);
    // The street of the family's address belongs to its locality: another locality drops it.
    void FamilyLocalityChanged(Dataset& ds);
    void qryRodzinyBeforePost(Dataset& ds);

private:
    // A new person whose data match a person of the card index strongly: the user says
    // whether it is that person (ExistingPersonChosen, the save given up), or saves anyway,
    // or goes back to the typing (the save given up).
    void AskAboutSimilarPersons(Dataset& ds);
    void configurePersons();
    void addPersonLookups();
    void configureFamilies(bool activeOnly);
};

}  // namespace olvex
