#pragma once
// Ownership of the Firebird client's interfaces: a handle gives its interface back to the
// client when it goes, also when an exception passes. An open object is ended the quiet
// way (a statement freed, a cursor or blob closed or cancelled, a transaction rolled back,
// an attachment detached); when that fails, the interface is only released.
//
// Ending an object normally (commit, close, free, detach) releases the interface in the
// client: after such a call the handle must let go of it with .release().
#include <memory>

namespace Firebird {
class IAttachment;
class IBlob;
class IMessageMetadata;
class IMetadataBuilder;
class IProvider;
class IResultSet;
class IStatement;
class ITransaction;
class IXpbBuilder;
}  // namespace Firebird

namespace olvex::db::fb {

struct Disposer {
    void operator()(Firebird::IAttachment* p) const noexcept;
    void operator()(Firebird::IBlob* p) const noexcept;
    void operator()(Firebird::IMessageMetadata* p) const noexcept;
    void operator()(Firebird::IMetadataBuilder* p) const noexcept;
    void operator()(Firebird::IProvider* p) const noexcept;
    void operator()(Firebird::IResultSet* p) const noexcept;
    void operator()(Firebird::IStatement* p) const noexcept;
    void operator()(Firebird::ITransaction* p) const noexcept;
    void operator()(Firebird::IXpbBuilder* p) const noexcept;
};

template <typename T>
using Handle = std::unique_ptr<T, Disposer>;

}  // namespace olvex::db::fb
