/*
 * Shifts each character of a password by an offset that grows with its position, and undoes it.
 * Both directions share one modular step and differ in its sign, so a password reads back only
 * with the offset that stored it.
 */
#include "platform/stored_password.h"

#include "platform/code_page.h"
#include "platform/error.h"

namespace platform {

namespace {

// The management system works in the office's code page.
int storedByte(QChar c) {
    const int byte = toWindows1252(c);
    if (byte < 0)
        throw Error(ErrorKind::Input,
                    QStringLiteral("O CARACTERE \"%1\" NÃO CABE EM UMA SENHA.").arg(c));
    return byte;
}

int shiftedByte(int byte, int offset, qsizetype position, int direction) {
    const int shift = direction * (offset + static_cast<int>(position));
    // The remainder keeps the sign of shift, so 256 is added before the last modulo: byte 5 with
    // shift -10 gives 251, not -5.
    return (byte + shift % 256 + 256) % 256;
}

} // namespace

QString shiftPassword(const QString& plain, int offset) {
    QString stored;
    stored.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i)
        stored.append(QChar(shiftedByte(storedByte(plain.at(i)), offset, i, 1)));
    return stored;
}

QString unshiftPassword(const QString& stored, int offset) {
    QString plain;
    plain.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // Dropped characters still count in i, so those after them keep their shift.
        const int byte = shiftedByte(stored.at(i).unicode() & 0xff, offset, i, -1);
        if (byte > 32)
            plain.append(fromWindows1252(static_cast<unsigned char>(byte)));
    }
    return plain;
}

} // namespace platform
