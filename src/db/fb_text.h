#pragma once
// The one place where text crosses between QString and the database. Our connections speak
// ISO8859_1, or NONE for the notary system, whose bytes we read and write as Latin-1 as well:
// either way a character is one byte, and one Latin-1 cannot hold is an error, never a '?'.

#include <QString>

namespace db::fb {

// Writes the Latin-1 bytes of text to out (text.size() bytes). kind and name say where the text
// was going ("PARÂMETRO", "NOME"); the error names the text, that place and the charset.
void encodeLatin1(QStringView text, char* out, QStringView charset, QStringView kind,
                  QStringView name);
QByteArray encodeLatin1(const QString& text, QStringView charset, QStringView kind,
                        QStringView name);

inline QString decodeLatin1(const char* data, qsizetype size) {
    return QString::fromLatin1(data, size);
}

} // namespace db::fb
