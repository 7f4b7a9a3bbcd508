#pragma once
// The one place where text crosses between QString and the database. Our connections speak
// ISO8859_1, or NONE for the notary system, whose bytes we read and write as Latin-1 as well:
// either way a character is one byte. Typographic characters that Latin-1 lacks (’ “ ” – — … €
// and the like, as word processors and the central write them) go in as their plain equivalents
// by one fixed table; a character without a sensible equivalent is an error, never a '?'.

#include <QString>

namespace db::fb {

// The text with every character outside Latin-1 replaced by its plain equivalent. kind and name
// say where the text was going ("PARÂMETRO", "NOME"); a character without an equivalent raises a
// db::Error naming the text, that place and the charset.
QString latin1Text(const QString& text, QStringView charset, QStringView kind, QStringView name);

// Whether the text holds only Latin-1 characters (goes in byte for byte).
bool isLatin1(QStringView text);

// Writes the Latin-1 bytes of a text for which isLatin1 holds (text.size() bytes).
void writeLatin1(QStringView text, char* out);

// The bytes of the text in the connection's charset, equivalents applied.
QByteArray encodeLatin1(const QString& text, QStringView charset, QStringView kind,
                        QStringView name);

inline QString decodeLatin1(const char* data, qsizetype size) {
    return QString::fromLatin1(data, size);
}

} // namespace db::fb
