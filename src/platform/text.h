#pragma once
// Text and number helpers shared by every subsystem.

#include <QDate>
#include <QString>
#include <QTime>

namespace platform::TGeral {

// Empty text for a null date; "dd/mm/yyyy" ("mm/dd/yyyy" month first), quoted on request.
QString DataTexto(const QDate& date, bool mesPrimeiro = false, bool aspas = false);
// "HH:MM", with ":SS" on request, 24-hour clock, quoted on request.
QString HoraTexto(const QTime& time, bool segundos = false, bool aspas = false);
QString SemEspacos(const QString& text);
// Dots become commas and the text is read with the comma as decimal mark; throws
// platform::Error when it does not read as a number.
double TextoParaNumero(const QString& text);
// The decimal digits of the text read as one integer: 0 for empty text, the default when no
// digit; a value beyond 32 bits is an error.
int ExtrairInteiro(const QString& text, int padrao);
// Trimmed text keeping only digits (and the extra character, when given), trimmed again.
QString SoNumeros(const QString& text, QChar extra = QChar());
// "J" for 14 digits, "F" for 11, else the default.
QString TipoPessoa(const QString& documento, const QString& padrao);
// Cuts (never rounds) the amount after the given number of decimals, working on the amount's
// shortest decimal form of 15 significant digits; negative amounts give 0.
double Truncar(int casas, double valor);
// Upper case that also maps the accented Latin-1 lower-case letters and leaves every other
// character (ª, º, ß, ÿ...) as it is.
QString Maiusculas(const QString& text);

template <typename T> T SeValor(bool condicao, const T& a, const T& b) {
    return condicao ? a : b;
}

} // namespace platform::TGeral
