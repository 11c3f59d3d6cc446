#include "fbhandle.h"

#include "fbapi.h"

namespace olvex::db::fb {

namespace {

// Ends an object with a call that releases the interface on success; when the call fails
// the interface is released by hand, so that nothing stays behind either way.
template <typename T, typename End>
void endOrRelease(T* p, End end) noexcept
{
    if (!p)
        return;
    Firebird::CheckStatusWrapper status(master()->getStatus());
    end(p, &status);
    if (status.getState() & Firebird::IStatus::STATE_ERRORS)
        p->release();
    status.dispose();
}

}  // namespace

void Disposer::operator()(Firebird::IAttachment* p) const noexcept
{
    endOrRelease(p, [](auto* a, auto* s) { a->detach(s); });
}

void Disposer::operator()(Firebird::IBlob* p) const noexcept
{
    // A blob still open here was interrupted: a new one is discarded, a read one closed.
    endOrRelease(p, [](auto* b, auto* s) { b->cancel(s); });
}

void Disposer::operator()(Firebird::IMessageMetadata* p) const noexcept
{
    if (p)
        p->release();
}

void Disposer::operator()(Firebird::IMetadataBuilder* p) const noexcept
{
    if (p)
        p->release();
}

void Disposer::operator()(Firebird::IProvider* p) const noexcept
{
    if (p)
        p->release();
}

void Disposer::operator()(Firebird::IResultSet* p) const noexcept
{
    endOrRelease(p, [](auto* r, auto* s) { r->close(s); });
}

void Disposer::operator()(Firebird::IStatement* p) const noexcept
{
    endOrRelease(p, [](auto* st, auto* s) { st->free(s); });
}

void Disposer::operator()(Firebird::ITransaction* p) const noexcept
{
    endOrRelease(p, [](auto* t, auto* s) { t->rollback(s); });
}

void Disposer::operator()(Firebird::IXpbBuilder* p) const noexcept
{
    if (p)
        p->dispose();
}

}  // namespace olvex::db::fb
