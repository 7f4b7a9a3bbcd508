#include "db/fb_text.h"

#include "db/error.h"

namespace db::fb {

namespace {

constexpr qsizetype kShownLength = 80;

[[noreturn]] void refuse(QStringView text, QStringView character, QStringView charset,
                         QStringView kind, QStringView name) {
    QString shown = text.left(kShownLength).toString();
    if (text.size() > kShownLength) {
        shown += QStringLiteral("...");
    }
    throw Error(QStringLiteral("O TEXTO \"%1\" DO %2 %3 TEM O CARACTERE \"%4\", QUE O CONJUNTO "
                               "DE CARACTERES %5 NÃO REPRESENTA.")
                    .arg(shown, kind, name, character, charset));
}

} // namespace

void encodeLatin1(QStringView text, char* out, QStringView charset, QStringView kind,
                  QStringView name) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text[i].unicode();
        if (code > 0xFF) {
            // A surrogate pair is one character: name the whole of it.
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
            refuse(text, text.mid(i, pair ? 2 : 1), charset, kind, name);
        }
        out[i] = static_cast<char>(code);
    }
}

QByteArray encodeLatin1(const QString& text, QStringView charset, QStringView kind,
                        QStringView name) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    encodeLatin1(text, bytes.data(), charset, kind, name);
    return bytes;
}

} // namespace db::fb
