#pragma once
// The central's requirement and message texts as local values: its dates, message stamps and
// amounts, and the key under which a message is stored.

#include "db/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QTime>

#include <optional>

namespace requirements {

// A day/month/year date in the first ten characters; what follows, when anything does, must be
// a time of day (not kept). Throws platform::Error naming the member when the text does not read.
QDate lerData(const QString& text, QLatin1StringView member);

struct Momento {
    QDate data;
    QTime hora;
};
// A message stamp: the date in the first ten characters and the whole time that follows it
// ("dd/mm/yyyy hh:mm:ss" keeps its seconds). Throws platform::Error when either part does not read.
Momento lerMomento(const QString& text);

// A blank amount gives nothing (the stored one stays); otherwise every "." becomes "," and the
// text is read with the comma as decimal mark, to cents. Throws platform::Error when it does not
// read.
std::optional<db::Decimal> lerValor(const QString& text);

// The requirement's identifier followed by the digits of the message's stamp.
QString chaveMensagem(int idExigencia, const QString& dtMensagem);
// The same key for a message the office sends at `momento`: the stamp the central gives it when
// it records the message in that same second.
QString chaveResposta(int idExigencia, const QDateTime& momento);

} // namespace requirements
