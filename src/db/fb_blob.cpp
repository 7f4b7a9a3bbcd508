/*
 * Moves whole blobs between memory and the server in pieces of at most 65535 bytes. Both
 * directions hold the open blob in an owning handle, so an exception midway still releases it, and
 * both end with an explicit close whose failure is raised to the caller.
 */
#include "db/fb_blob.h"

#include "db/fb_handle.h"

#include <algorithm>

namespace db::fb {

namespace {

constexpr unsigned kSegment = 65535;

// A blob left open by a failure is released (the server discards it with the transaction).
using BlobHandle = Held<Firebird::IBlob>;

} // namespace

QByteArray readBlob(Firebird::ThrowStatusWrapper* status, Firebird::IAttachment* attachment,
                    Firebird::ITransaction* transaction, ISC_QUAD id) {
    BlobHandle blob(attachment->openBlob(status, transaction, &id, 0, nullptr));
    QByteArray bytes;
    qsizetype size = 0;
    for (;;) {
        // Room for a full segment is added before each call and the excess is cut after the loop:
        // 70000 bytes stored as 65535 and 4465 end with size 70000.
        bytes.resize(size + kSegment);
        unsigned got = 0;
        const int result = blob->getSegment(status, kSegment, bytes.data() + size, &got);
        size += got;
        if (result == Firebird::IStatus::RESULT_NO_DATA) {
            break;
        }
    }
    bytes.resize(size);
    endWith(blob, [&](Firebird::IBlob* done) { done->close(status); });
    return bytes;
}

ISC_QUAD writeBlob(Firebird::ThrowStatusWrapper* status, Firebird::IAttachment* attachment,
                   Firebird::ITransaction* transaction, const QByteArray& bytes) {
    ISC_QUAD id{};
    BlobHandle blob(attachment->createBlob(status, transaction, &id, 0, nullptr));
    // Empty input skips the loop and still yields the id of a blob, one with no segments.
    for (qsizetype done = 0; done < bytes.size();) {
        const auto chunk =
            static_cast<unsigned>(std::min<qsizetype>(kSegment, bytes.size() - done));
        blob->putSegment(status, chunk, bytes.constData() + done);
        done += chunk;
    }
    endWith(blob, [&](Firebird::IBlob* done) { done->close(status); });
    return id;
}

} // namespace db::fb
