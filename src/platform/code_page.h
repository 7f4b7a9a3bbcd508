#pragma once
// Windows-1252, the single-byte code page of the office's Windows (Brazilian Portuguese), in which
// its systems write text without saying so: Latin-1 but for 0x80 to 0x9F, where it has the
// typographic characters (“ ” ‘ ’ – — … €); the five codes it leaves undefined stand for
// themselves, as Windows reads them.

#include <QByteArrayView>
#include <QChar>
#include <QString>

namespace platform {

QChar fromWindows1252(unsigned char byte);
QString fromWindows1252(QByteArrayView bytes);
// The code page's byte for the character; -1 when it has none.
int toWindows1252(QChar c);

} // namespace platform
