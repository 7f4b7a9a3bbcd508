#pragma once
// The order statuses (the central's vocabulary) the system itself sends, compares or writes. They
// are compared exactly: the same letters, accents and spaces. The central may return any other
// text, which is stored as it arrives.

#include <QStringView>

namespace central {

inline constexpr QStringView kStatusPagamentoRealizado = u"PAGAMENTO REALIZADO";
inline constexpr QStringView kStatusAtoGratuito = u"ATO GRATUITO";
inline constexpr QStringView kStatusEmExecucaoCartorio = u"EM EXECUÇÃO CARTÓRIO";
inline constexpr QStringView kStatusEmExigencia = u"EM EXIGÊNCIA";
inline constexpr QStringView kStatusExigenciaCumprida = u"EXIGÊNCIA CUMPRIDA";

// Whether the status says the office has taken the order up past its payment: "EM EXECUÇÃO
// CARTÓRIO" or a requirement's status after it.
inline bool tomadoPeloCartorio(QStringView status) {
    return status == kStatusEmExecucaoCartorio || status == kStatusEmExigencia ||
           status == kStatusExigenciaCumprida;
}

} // namespace central
