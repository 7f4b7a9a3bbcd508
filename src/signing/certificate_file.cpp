/*
 * Turns the bytes of an XML file into the bytes of its signed counterpart. The source is decoded
 * to text, its lines are trimmed and joined into one, the signer adds the signature, and the
 * declaration, line ends and signing time are then put around the result. The order matters:
 * trimming must come before the signature, which would otherwise be made over a different text,
 * and the signing time goes in last. AssinarArquivo wraps this chain with the reading and writing
 * of files and puts the file name in each error.
 */
#include "signing/certificate_file.h"

#include "platform/code_page.h"
#include "platform/durable_files.h"
#include "platform/error.h"
#include "signing/xml_signer.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace signing {

namespace {

using namespace Qt::StringLiterals;

// The conversion runs when the decoder's result is assigned to a QString, so the text must be
// built before hasError is asked. With auto in place of QString the test would come before any
// byte was decoded.
QString decode(QStringDecoder&& decoder, QByteArrayView bytes) {
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("O ARQUIVO TEM CARACTERES INVÁLIDOS PARA A CODIFICAÇÃO "
                           "INDICADA NO SEU INÍCIO."));
    return text;
}

// The encoding named by the XML declaration that opens the bytes; empty when there is none. The
// declaration is plain ASCII in every encoding read without a byte-order mark.
QByteArray declaredEncoding(QByteArrayView bytes) {
    static const QRegularExpression declaration(
        uR"(^\s*<\?xml\s[^>]*?\bencoding\s*=\s*["']([A-Za-z][A-Za-z0-9._:-]*)["'][^>]*\?>)"_s);
    // Latin-1 maps each byte to one character, so this look at the start cannot fail whatever the
    // real encoding is. The declaration must end within the first 256 bytes to be found.
    const QRegularExpressionMatch match =
        declaration.match(QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 256))));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

QString decodeDeclared(const QByteArray& encoding, QByteArrayView bytes) {
    // Stateless makes a character cut off at the end of the bytes an error; otherwise the decoder
    // would hold it back, waiting for more input.
    QStringDecoder decoder(encoding.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        throw platform::Error(platform::ErrorKind::Signing,
                              u"A CODIFICAÇÃO \"%1\" DECLARADA NO ARQUIVO NÃO É CONHECIDA."_s.arg(
                                  QString::fromLatin1(encoding)));
    return decode(std::move(decoder), bytes);
}

// Each line without its line break and its leading and trailing blanks and control characters,
// all joined with nothing between them.
QString joinedLines(const QString& text) {
    QString joined;
    joined.reserve(text.size());
    qsizetype start = 0;
    const auto isBlank = [](QChar c) { return c.unicode() <= u' '; };
    // The bound is inclusive, so a text that ends in a line break takes one more turn with an
    // empty line, which adds nothing. For example "<a>" CR LF "  <b>" gives "<a><b>".
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        qsizetype first = start;
        qsizetype last = end;
        while (first < last && isBlank(text[first]))
            ++first;
        while (last > first && isBlank(text[last - 1]))
            --last;
        joined.append(QStringView(text).mid(first, last - first));
        // CR LF counts as one break, while a CR or LF alone also ends a line.
        if (end < text.size() - 1 && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return joined;
}

// The text's lines joined again with CR LF, ending with one CR LF.
QByteArray crlfLines(const QByteArray& text) {
    QByteArray result;
    result.reserve(text.size() + 64);
    qsizetype start = 0;
    // The bound is strict here, unlike in joinedLines: a text that already ends in a break gets no
    // second one, and an empty text stays empty. "a" LF "b" becomes "a" CR LF "b" CR LF.
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        result.append(text.constData() + start, end - start);
        result.append("\r\n");
        if (end < text.size() - 1 && text[end] == '\r' && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return result;
}

// Every "</KeyInfo></Signature>", in any case, gets the signing time between its two tags.
QByteArray withSigningTime(const QByteArray& text, const QDateTime& moment) {
    static const QByteArray closing = QByteArrayLiteral("</keyinfo></signature>");
    // The closing tags are written anew in this spelling, whatever case they had. A moment of 5
    // March 2024 at 14:07:09 is written as "05/03/2024 14:07:09".
    const QByteArray object = QByteArrayLiteral("</KeyInfo><Object Id=\"Info\"><SigningTime>") +
                              moment.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")).toLatin1() +
                              QByteArrayLiteral("</SigningTime></Object></Signature>");
    // Lowering a byte array changes ASCII letters only and keeps its length, so positions found in
    // the lowered copy are valid in the original text.
    const QByteArray lower = text.toLower();
    QByteArray result;
    qsizetype from = 0;
    for (qsizetype at = lower.indexOf(closing); at >= 0; at = lower.indexOf(closing, from)) {
        result.append(text.constData() + from, at - from);
        result.append(object);
        from = at + closing.size();
    }
    result.append(text.constData() + from, text.size() - from);
    return result;
}

} // namespace

QString decodeSource(const QByteArray& bytes) {
    const auto flag = QStringDecoder::Flag::Stateless;
    // The byte-order marks are tested before the declaration, because in UTF-16 a zero byte beside
    // each ASCII character keeps the declaration pattern from matching. The mark itself is cut off
    // so that it does not reach the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringDecoder(QStringDecoder::Utf8, flag), QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringDecoder(QStringDecoder::Utf16LE, flag),
                      QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringDecoder(QStringDecoder::Utf16BE, flag),
                      QByteArrayView(bytes).sliced(2));
    if (const QByteArray declared = declaredEncoding(bytes); !declared.isEmpty())
        return decodeDeclared(declared, bytes);
    return platform::fromWindows1252(bytes);
}

QByteArray signedCertificate(const QByteArray& source, const XmlSigner& signer,
                             const QDateTime& signingTime) {
    const QString document = joinedLines(decodeSource(source));
    // The document has no line breaks left when it is signed, so crlfLines afterwards changes only
    // breaks that the signer returned, and adds the final one.
    const QByteArray signedText =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>") +
        signer.sign(document, QString::fromLatin1(kSignedElement));
    return withSigningTime(crlfLines(signedText), signingTime);
}

void AssinarArquivo(const QString& source, const QString& target, const XmlSigner& signer,
                    const QDateTime& signingTime) {
    const QString name = QFileInfo(source).fileName();
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        throw platform::Error(platform::ErrorKind::Files,
                              QStringLiteral("NÃO FOI POSSÍVEL LER O ARQUIVO \"%1\": %2")
                                  .arg(name, input.errorString()));
    QByteArray result;
    // Whatever kind of platform::Error comes from decoding or signing leaves here as a Signing
    // error, with the file name in front of the first reason. The target is not touched until the
    // whole result is in memory.
    try {
        result = signedCertificate(input.readAll(), signer, signingTime);
    } catch (const platform::Error& e) {
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("NÃO FOI POSSÍVEL ASSINAR O ARQUIVO \"%1\": %2").arg(name, e.text()));
    }
    if (const QString reason = platform::replaceFile(target, result); !reason.isEmpty())
        throw platform::Error(
            platform::ErrorKind::Files,
            QStringLiteral("NÃO FOI POSSÍVEL GRAVAR O ARQUIVO ASSINADO \"%1\": %2")
                .arg(QFileInfo(target).fileName(), reason));
}

} // namespace signing
