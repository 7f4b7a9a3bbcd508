/*
 * Parses dotted version texts into numbers and orders them, keeping the original text for display.
 */
#include "support/update_version.h"

#include "platform/error.h"

#include <QRegularExpression>

#include <algorithm>

namespace support {

Versao Versao::ler(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^\\d{1,5}(\\.\\d{1,5}){0,3}$"));
    if (!forma.match(texto).hasMatch())
        throw platform::Error(platform::ErrorKind::SupportServer,
                              QStringLiteral("VERSÃO INVÁLIDA: \"%1\".").arg(texto.left(40)));
    Versao versao;
    versao.texto_ = texto;
    // Five digits at most, so each group fits an int.
    for (const QString& numero : texto.split(QLatin1Char('.')))
        versao.numeros_.append(numero.toInt());
    return versao;
}

bool Versao::maisNovaQue(const Versao& outra) const {
    const auto tamanho = std::max(numeros_.size(), outra.numeros_.size());
    // QList::value gives 0 past the end, so "8.3" and "8.3.0" are equal and neither is newer;
    // "08.10" beats "08.9" as 10 > 9.
    for (qsizetype i = 0; i < tamanho; ++i) {
        const int minha = numeros_.value(i);
        const int dela = outra.numeros_.value(i);
        if (minha != dela)
            return minha > dela;
    }
    return false;
}

} // namespace support
