/*
 * Converts between text and values: dates and times into text, typed text into numbers or bare
 * digits, amounts cut to fewer decimals, and letters into upper case. The functions keep no state
 * between calls and leave their arguments unchanged. Text that cannot be read as a number leaves
 * as a platform::Error quoting it, while a missing date gives empty text. TipoPessoa leans on
 * SoNumeros, and Truncar on shortestDecimal.
 */
#include "platform/text.h"

#include "platform/error.h"
#include "platform/locale.h"

#include <cmath>
#include <limits>

namespace platform::TGeral {

namespace {

QString quoted(const QString& text) {
    QString inner = text;
    // Apostrophes inside are doubled, as in an SQL literal: d'água becomes 'd''água'.
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

// Delphi's zero date (30/12/1899) counts as no date, like a null one.
bool isZeroDate(const QDate& date) {
    return !date.isValid() || date == QDate(1899, 12, 30);
}

// The amount written with 15 significant digits in plain (never exponent) notation, trailing
// zeros dropped: the form the amount "prints" as.
QString shortestDecimal(double value) {
    // The logarithm of zero is minus infinity, which does not fit the int below.
    if (value == 0.0)
        return QStringLiteral("0");
    // The exponent places the leading digit: 1234.5 gives 3, so 11 decimals follow the 4 whole
    // digits and make 15.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::max(0, 14 - exponent);
    QString text = QString::number(value, 'f', decimals);
    // From 1e14 up no decimals are written, and zeros at the end belong to the number itself.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

} // namespace

QString DataTexto(const QDate& date, bool mesPrimeiro, bool aspas) {
    if (isZeroDate(date))
        return {};
    const QString text =
        date.toString(mesPrimeiro ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
    return aspas ? quoted(text) : text;
}

QString HoraTexto(const QTime& time, bool segundos, bool aspas) {
    const QString text =
        time.toString(segundos ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    return aspas ? quoted(text) : text;
}

QString SemEspacos(const QString& text) {
    QString result = text;
    result.remove(u' ');
    return result;
}

double TextoParaNumero(const QString& text) {
    QString normalised = text.trimmed();
    // A dot is therefore a decimal mark and never a thousands separator: "1.5" reads as 1.5, while
    // "1.234,5" becomes "1,234,5" and is refused.
    normalised.replace(u'.', u',');
    QLocale locale = platform::brazil();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(normalised, &ok);
    if (!ok)
        throw platform::Error(platform::ErrorKind::Input,
                              u'\'' + text + QStringLiteral("' não é um número válido"));
    return value;
}

int ExtrairInteiro(const QString& text, int padrao) {
    if (text.isEmpty())
        return 0;
    // Digits are joined across whatever stands between them, and a minus sign is lost: "-12/3"
    // gives 123.
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    if (digits.isEmpty())
        return padrao;
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok)
        throw platform::Error(platform::ErrorKind::Input,
                              u'\'' + digits + QStringLiteral("' não é um número inteiro válido"));
    return value;
}

QString SoNumeros(const QString& text, QChar extra) {
    QString kept;
    for (QChar c : text.trimmed())
        if ((c >= u'0' && c <= u'9') || (!extra.isNull() && c == extra))
            kept.append(c);
    return kept.trimmed();
}

QString TipoPessoa(const QString& documento, const QString& padrao) {
    const auto length = SoNumeros(documento, u' ').size();
    if (length == 14)
        return QStringLiteral("J");
    if (length == 11)
        return QStringLiteral("F");
    return padrao;
}

double Truncar(int casas, double valor) {
    if (valor < 0 || std::isnan(valor))
        return 0;
    // Infinity has no leading digit to count from, so it must not reach shortestDecimal.
    if (std::isinf(valor))
        return valor;
    // Cutting the text avoids binary error: 0.29 * 100 comes out just below 29 and would be cut to
    // 28, while the text "0.29" keeps both decimals.
    QString text = shortestDecimal(valor);
    const auto point = text.indexOf(u'.');
    if (point >= 0)
        text.truncate(point + 1 + casas);
    return text.toDouble();
}

QString Maiusculas(const QString& text) {
    // These letters sit 0x20 above their capitals, as in ASCII: à is 0xE0 and À is 0xC0. They are
    // listed because a plain range would also turn ÷ (0xF7) into × (0xD7).
    static const QString accented = QStringLiteral("àáâãäçèéêëìíîïñòóôõöùúûü");
    QString result = text;
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 0x20);
        else if (accented.contains(c))
            c = QChar(c.unicode() - 0x20);
    }
    return result;
}

} // namespace platform::TGeral
