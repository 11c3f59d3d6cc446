#pragma once
#include <QStringList>
#include <functional>
#include <utility>
#include <optional>

#include "printing/printdlg.h"
#include "registers/certificates.h"

class QAction;
class QComboBox;
class QPushButton;
class QLineEdit;

namespace olvex {

class TbcKsiega;
class TbcKsiegaPozycja;

// The base of the certificates from a register entry (the key, --id, names the entry): the
// purpose, the requester and the issuing priest above the buttons; printing or saving as PDF
// enters the certificate in the book of certificates issued and prints its number "L.dz.
// NR/ROK", the preview shows the number as not yet taken and prints nothing itself. A
// reprint of an issued certificate (SetDuplicateOf) is marked "DUPLIKAT" with the original's
// number and date.
class TbcSwiadectwo : public TbcPrintDlg {
    Q_OBJECT
public:
    TbcSwiadectwo(TCertificateKind kind, const QString& sourceTable, const QStringList& purposes);

    QComboBox* cbxCel;
    QLineEdit* edtWnioskodawca;
    QComboBox* cbxKaplan;

    void SetPurpose(const QString& purpose);
    QString Purpose() const;
    // The certificate of the book (wsw_id) this one repeats.
    void SetDuplicateOf(int certificate);
    // The certificate the last print or PDF entered in the book.
    std::optional<TIssuedCertificate> LastIssued() const { return m_lastIssued; }

    // "cel": the purpose; "kaplan": the issuing priest by his key or his name in the parish's
    // priests (an unknown one refused).
    bool SetOption(const QString& name, const QString& value, QString* refusal = nullptr) override;
    // Certificates are kept: their files are PDF/A-1b.
    report::PdfFormat DefaultPdfFormat() const override { return report::PdfFormat::ArchivalA1b; }
    // "Zapisz jako PDF/A...": the file chosen, then the certificate entered in the book.
    QPushButton* btnZapiszPdf;
    void SaveAsPdf();
    bool frxMainGetValue(const QString& name, QVariant& value) override;

    // The words of the warning before a certificate that leaves out sensitive notes.
    static const QString HiddenNotesWarning;

protected:
    bool Produce(const std::shared_ptr<report::PreparedReport>& prepared, const TOutput& output) override;
    bool PreviewMayOutput() const override { return false; }
    // The number of notes the user may not see, left out of this certificate (base: none).
    virtual int HiddenNotes() { return 0; }
    // Fields of the query naming the certificate's person: key and name as printed.
    QString PersonKeyField = QStringLiteral("O_ID");
    QString PersonNameField = QStringLiteral("CLC_OSOBA");

private:
    TCertificateKind m_kind;
    QString m_sourceTable;
    QVariant m_duplicateOf;
    QString m_originalNumber;
    QDate m_originalDate;
    std::optional<TIssuedCertificate> m_issuing;
    std::optional<TIssuedCertificate> m_lastIssued;
};

// "ŚWIADECTWO CHRZTU" of a baptism entry with its margin notes.
class TprtSwiadectwoChrztu : public TbcSwiadectwo {
    Q_OBJECT
public:
    TprtSwiadectwoChrztu();
    bool frxMainGetValue(const QString& name, QVariant& value) override;

    // "Forma&t:": the sheet, A4 (the default) or the A5 layout; the command line's --format.
    QComboBox* cbxFormat;
    void SetSheet(const QString& sheet);  // "A4" or "A5"
    QString Sheet() const;
    bool SetOption(const QString& name, const QString& value, QString* refusal = nullptr) override;

protected:
    int HiddenNotes() override;
};

// A certificate of one entry as label and value rows under its title: a row whose value is
// not known is left out with its label. The register's certificate gives its query (the
// entry's key as WPIS_ID, our parish as NASZA_*) and its rows.
struct TCertificateLines {
    QString intro;                            // "Zaświadcza się, że w Księdze ... zapisano:"
    QList<std::pair<QString, QString>> rows;  // label, value
};
class TbcSwiadectwoWpisu : public TbcSwiadectwo {
    Q_OBJECT
public:
    using TLines = std::function<TCertificateLines(const Dataset&)>;
    TbcSwiadectwoWpisu(TCertificateKind kind, const QString& sourceTable, const QString& title,
                       const QStringList& purposes, const QString& sql, TLines lines);
    bool frxMainGetValue(const QString& name, QVariant& value) override;
    static constexpr int kRows = 16;

private:
    QString m_title;
};

// "ŚWIADECTWO BIERZMOWANIA", "ŚWIADECTWO ŚLUBU", "ZAŚWIADCZENIE" of a funeral and of a
// First Communion.
TbcSwiadectwoWpisu* NewSwiadectwoBierzmowania();
TbcSwiadectwoWpisu* NewSwiadectwoSlubu();
TbcSwiadectwoWpisu* NewZaswiadczenieOPogrzebie();
TbcSwiadectwoWpisu* NewZaswiadczeniePKomunii();

// The purposes a baptism certificate offers; the first asks for the validity line.
QStringList BaptismCertificatePurposes();  // "do zawarcia małżeństwa", ...

void RegisterCertificatePrints();

// The certificate of a register's current entry in its print menu, and of the entry shown in
// its entry window (below its fields; a new entry is saved first). keyField: the entry's key.
QAction* AddCertificateAction(TbcKsiega& list, const QString& name, const QString& caption, const QString& printName);
QPushButton* AddCertificateButton(TbcKsiegaPozycja& entry, const QString& caption, const QString& printName,
                                  const QString& keyField);

}  // namespace olvex
