#pragma once
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

class QHBoxLayout;
class QMenu;
class QToolButton;

namespace olvex {

class Dataset;
class DbLineEdit;

// One value a picker hands to the caller's record: the picker's field and the caller's.
struct TPickerCopy {
    QString from;
    QString to;
};

// Writes the chosen record's fields (as the picker returns them) into the caller's record,
// which starts editing if it was browsing. False, and nothing written, when chosen is null.
bool CopyChosen(Dataset* own, const QVariant& chosen, const std::vector<TPickerCopy>& copies);
// Empties the copies' fields of the caller's record, which starts editing if it was browsing.
void ClearCopies(Dataset* own, const std::vector<TPickerCopy>& copies);
// The pick of every record link: runPicker gets the key of the record own holds in
// startIdField (0 without one) and returns the chosen record, which is copied into own.
// False when nothing was chosen or it failed; a failure is shown.
bool PickInto(Dataset* own, const QString& startIdField, const std::function<QVariant(int startId)>& runPicker,
              const std::vector<TPickerCopy>& copies);
// The clear of every record link: ClearCopies, a failure shown and false.
bool ClearShown(Dataset* own, const std::vector<TPickerCopy>& copies);

// What a record link chooses: the picker (by its registered name), the chosen record's key
// field and the hints of the two buttons.
struct TLinkKind {
    const char* picker;     // "TOsobyLW"
    const char* key;        // "O_ID"
    const char* pickHint;   // "Wybierz osobę "
    const char* clearHint;  // "Usuń dane osoby z dokumentu"
};

namespace LinkKinds {
extern const TLinkKind Person, Family, Organisation, Parish, RegistryOffice, PostOffice, EquipmentType, WorkPlace,
    RestingPlace;
}

// One kind of record a link can hold: the pick menu's entry (multi-kind links only), the
// field that stores the chosen record's key (empty: none is stored) and what else of the
// chosen record the entry keeps.
struct TLinkOption {
    const TLinkKind* kind;
    QString linkField;
    std::vector<TPickerCopy> copies;
    QString menuCaption = {};  // "&Osoba"
};

// The link of an entry to a record of another list (a person, a parish, a registry office...):
// the picker button beside the fields that show the linked record, and the clear button.
// The picker button runs the picker protocol: the picker opens on the record whose key the
// entry holds (StartIdField, by default the link field), and on a choice the chosen record's
// key goes into the link field and the copies into the entry's own fields of the same
// meaning; the clear button empties them all. Only the entry's record changes (it starts
// editing if it was browsing); nothing reaches the database until the entry is saved.
//
// A link of several kinds (a donor: a family, a person or an organisation) drops down the
// kinds from its picker button; a choice empties what any kind had written, then writes the
// chosen record, so that the entry names one record at most.
class TRecordLink : public QWidget {
    Q_OBJECT
public:
    // linkField empty: no key is stored (the postal code, chosen with its post office).
    TRecordLink(const TLinkKind& kind, const QString& linkField, std::vector<TPickerCopy> copies,
                QWidget* parent = nullptr);
    TRecordLink(std::vector<TLinkOption> options, const QString& pickHint, const QString& clearHint,
                QWidget* parent = nullptr);

    // Read-only edits of these fields of the entry before the buttons, with their stretches.
    void ShowFields(const std::vector<std::pair<QString, int>>& fields);
    // The entry's record; the shown fields are bound to it.
    void Bind(Dataset* own);
    Dataset* Target() const { return m_own; }
    // The first shown field may also be typed into (the picker only helps to fill it); the
    // clear button goes, since the text itself can be erased.
    void AllowTyping();

    // Whether the link stores its key in that field (names compared without regard to case).
    bool StoresInto(const QString& field) const;
    // Of a single-kind link: the field whose key the picker opens on.
    QString StartIdField;
    DbLineEdit* Edit(int index) const { return m_edits.at(static_cast<size_t>(index)); }

    QToolButton* btnPick;
    QToolButton* btnClear;
    QMenu* pmnKinds = nullptr;  // the kinds of a multi-kind link

    // Runs the picker of the option (the only one of a single-kind link); true when a record
    // was chosen and copied.
    bool Pick(int option = 0);
    void Clear();

signals:
    void picked();
    void cleared();

private:
    void makeButtons(const QString& pickHint, const QString& clearHint);
    std::vector<TPickerCopy> allCopies() const;

    std::vector<TLinkOption> m_options;
    QPointer<Dataset> m_own;
    std::vector<DbLineEdit*> m_edits;
    QHBoxLayout* m_layout;
    QMetaObject::Connection m_labelling;
};

}  // namespace olvex
