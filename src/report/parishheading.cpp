/*
 * Keeps one process-wide provider in a function-local static; installing swaps it, and asking for
 * the heading calls it afresh.
 */
#include "parishheading.h"

#include <utility>

namespace olvex::report {

namespace {

ParishHeadingProvider& providerSlot()
{
    // Built on first use, so a static initialiser elsewhere can already install one.
    static ParishHeadingProvider provider;
    return provider;
}

}  // namespace

ParishHeadingProvider SetParishHeadingProvider(ParishHeadingProvider provider)
{
    return std::exchange(providerSlot(), std::move(provider));
}

ParishHeading CurrentParishHeading()
{
    const ParishHeadingProvider& provider = providerSlot();
    return provider ? provider() : ParishHeading{};
}

}  // namespace olvex::report
