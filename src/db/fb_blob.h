#pragma once
// Blob contents in one piece, read and written in segments of the largest size Firebird takes.

#include "db/fb_api.h"

#include <QByteArray>

namespace db::fb {

QByteArray readBlob(Firebird::ThrowStatusWrapper* status, Firebird::IAttachment* attachment,
                    Firebird::ITransaction* transaction, ISC_QUAD id);
ISC_QUAD writeBlob(Firebird::ThrowStatusWrapper* status, Firebird::IAttachment* attachment,
                   Firebird::ITransaction* transaction, const QByteArray& bytes);

} // namespace db::fb
