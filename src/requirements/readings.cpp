/*
 * Turns the central's date, time and amount texts into local values, and builds message keys.
 * Dates and times pass a pattern first and Qt's validity check second; one that fails either ends
 * in platform::Error with the text and the member's name. Both key functions share one path, so a
 * reply sent here and its copy from the central can meet under one key.
 */
#include "requirements/readings.h"

#include "db/error.h"
#include "platform/error.h"
#include "platform/text.h"

#include <QRegularExpression>

namespace requirements {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kDateLength = 10;

std::optional<QDate> dateOf(const QString& text) {
    static const QRegularExpression form(u"^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"_s);
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern captures day, month, year, while QDate takes year, month, day. "31/02/2024" fits
    // the pattern and is refused only by isValid.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(),
                     match.captured(1).toInt());
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<QTime> timeOf(const QString& text) {
    static const QRegularExpression form(u"^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"_s);
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
    return time.isValid() ? std::optional(time) : std::nullopt;
}

[[noreturn]] void unreadable(const QString& text, const char* what, QLatin1StringView member) {
    throw platform::Error(
        platform::ErrorKind::UnreadableAnswer,
        u"'%1' não é %2 válida (%3)"_s.arg(text, QString::fromUtf8(what), member));
}

} // namespace

QDate lerData(const QString& text, QLatin1StringView member) {
    // The cut is by position, so a short date followed by a time fails: "5/3/2024 10:20" gives
    // "5/3/2024 1" as its date part. "5/3/2024" alone reads.
    const auto date = dateOf(text.left(kDateLength));
    const QString rest = text.mid(kDateLength);
    if (!date || (!rest.trimmed().isEmpty() && !timeOf(rest)))
        unreadable(text, "uma data", member);
    return *date;
}

Momento lerMomento(const QString& text) {
    const auto member = "dt_mensagem"_L1;
    const auto date = dateOf(text.left(kDateLength));
    if (!date)
        unreadable(text, "uma data", member);
    // The whole time after the date: with a blank between them, eight characters from the
    // eleventh would drop the last digit of the seconds.
    const auto time = timeOf(text.mid(kDateLength));
    // Unlike lerData, a stamp without a time is refused here.
    if (!time)
        unreadable(text, "uma hora", member);
    return {*date, *time};
}

std::optional<db::Decimal> lerValor(const QString& text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        return db::Decimal::fromDouble(platform::TGeral::TextoParaNumero(text), 2);
    } catch (const platform::Error& e) {
        // Rethrown to add the member's name, which the number reader does not know.
        throw platform::Error(platform::ErrorKind::UnreadableAnswer,
                              e.text() + u" (vl_transacao)"_s);
    }
}

QString chaveMensagem(int idExigencia, const QString& dtMensagem) {
    // Requirement 123 stamped "05/03/2024 10:20:30" gives "12305032024102030". Nothing separates
    // identifier from stamp.
    return (QString::number(idExigencia) +
            platform::TGeral::SoNumeros(platform::TGeral::SemEspacos(dtMensagem), u' '))
        .trimmed();
}

QString chaveResposta(int idExigencia, const QDateTime& momento) {
    return chaveMensagem(idExigencia, momento.toString(u"ddMMyyyyHHmmss"_s));
}

} // namespace requirements
