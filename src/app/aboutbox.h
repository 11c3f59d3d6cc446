#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace olvex {

// "O programie": the product, the program's version, the schema version given by the main
// window (the line is hidden when none was given), and the maker with a link to its home
// page, which opens in the user's browser.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // dbVersion: the schema version as text; empty when it could not be read.
    explicit TAboutBox(const QString& dbVersion, QWidget* owner = nullptr);

    QFrame* pnlMain;
    QLabel* lblProductName;
    QLabel* lblVersion;
    QLabel* lblDbVersion;
    QTextEdit* memInfo;
    QLabel* lblProducer;
    QLabel* lblUrl;
    QPushButton* btnOK;

    // The link was clicked: the maker's page in the browser (a refusal is not reported).
    void lblUrlClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// Registers "TAboutBox" and "ShowHelp" as the modal windows of the "&Pomoc" menu.
void RegisterHelpForms();

}  // namespace olvex
