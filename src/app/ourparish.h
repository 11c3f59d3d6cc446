#pragma once
#include "dict/parishes.h"

class QLabel;

namespace olvex {

// The user's own parish, which the program needs before anything else: after the first
// login on a database without it, this window asks for it. It is the parish dialog over
// a new row of the dictionary module's parishes, marked as ours and active, and it can
// only be left by saving that row: it has no close box, no cancel button, and Escape does
// nothing. A save the database refuses shows its message and keeps the window open with
// what was typed.
class TParafiaUzytkownika : public TParafia {
    Q_OBJECT
public:
    explicit TParafiaUzytkownika(QWidget* owner = nullptr);
    ~TParafiaUzytkownika() override;

    QWidget* pnlTitle;
    QLabel* lblTitle1;
    QLabel* lblTitle2;

    void done(int result) override;
};

// After the first login: when no active parish is marked as ours, TParafiaUzytkownika is
// shown modally. A failure to read the parishes is shown and nothing else happens.
void EnsureOurParish(QWidget* owner);

// The prints take their parish heading from OurParish from now on.
void InstallParishHeading();

}  // namespace olvex
