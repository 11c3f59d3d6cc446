#pragma once
#include <QString>
#include <functional>

namespace olvex::report {

// The parish a print names in its heading: the user's own parish. The parish module
// installs the provider that reads it; until one is installed the heading is empty.
struct ParishHeading {
    int Id = 0;            // 0 = no parish recorded
    QString Wezwanie;      // dedication
    QString Adres;         // address
    QString Miejscowosc;   // locality
};

using ParishHeadingProvider = std::function<ParishHeading()>;

// Installs a provider (an empty one restores the empty heading) and returns the previous one.
ParishHeadingProvider SetParishHeadingProvider(ParishHeadingProvider provider);

// The heading as the provider gives it now.
ParishHeading CurrentParishHeading();

}  // namespace olvex::report
