#include "db/fb_blob.h"

#include <algorithm>
#include <memory>

namespace db::fb {

namespace {

constexpr unsigned kSegment = 65535;

// A blob left open by a failure is released (the server discards it with the transaction).
struct BlobReleaser {
    void operator()(Firebird::IBlob* blob) const { blob->release(); }
};
using BlobHandle = std::unique_ptr<Firebird::IBlob, BlobReleaser>;

} // namespace

QByteArray readBlob(Firebird::ThrowStatusWrapper* status, Firebird::IAttachment* attachment,
                    Firebird::ITransaction* transaction, ISC_QUAD id) {
    BlobHandle blob(attachment->openBlob(status, transaction, &id, 0, nullptr));
    QByteArray bytes;
    qsizetype size = 0;
    for (;;) {
        bytes.resize(size + kSegment);
        unsigned got = 0;
        const int result = blob->getSegment(status, kSegment, bytes.data() + size, &got);
        size += got;
        if (result == Firebird::IStatus::RESULT_NO_DATA) {
            break;
        }
    }
    bytes.resize(size);
    blob->close(status);
    (void)blob.release(); // close released it
    return bytes;
}

ISC_QUAD writeBlob(Firebird::ThrowStatusWrapper* status, Firebird::IAttachment* attachment,
                   Firebird::ITransaction* transaction, const QByteArray& bytes) {
    ISC_QUAD id{};
    BlobHandle blob(attachment->createBlob(status, transaction, &id, 0, nullptr));
    for (qsizetype done = 0; done < bytes.size();) {
        const auto chunk =
            static_cast<unsigned>(std::min<qsizetype>(kSegment, bytes.size() - done));
        blob->putSegment(status, chunk, bytes.constData() + done);
        done += chunk;
    }
    blob->close(status);
    (void)blob.release(); // close released it
    return id;
}

} // namespace db::fb
