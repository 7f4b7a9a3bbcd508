#include "platform/stored_password.h"

namespace platform {

namespace {

QString shifted(const QString& text, int offset, int direction) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int shift = direction * (offset + static_cast<int>(i));
        const int byte = ((text.at(i).unicode() & 0xff) + shift % 256 + 256) % 256;
        if (direction < 0 && byte <= 32)
            continue;
        result.append(QChar(byte));
    }
    return result;
}

} // namespace

QString shiftPassword(const QString& plain, int offset) {
    return shifted(plain, offset, 1);
}

QString unshiftPassword(const QString& stored, int offset) {
    return shifted(stored, offset, -1);
}

} // namespace platform
