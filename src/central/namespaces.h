#pragma once
// The XML namespaces of the central's messages.

#include <QLatin1StringView>

namespace central::ns {

inline constexpr QLatin1StringView soapEnvelope{"http://schemas.xmlsoap.org/soap/envelope/"};
inline constexpr QLatin1StringView xsd{"http://www.w3.org/2001/XMLSchema"};
inline constexpr QLatin1StringView xsi{"http://www.w3.org/2001/XMLSchema-instance"};
// WCF's default service namespace: operations, their parameters, wrappers, results, actions.
inline constexpr QLatin1StringView service{"http://tempuri.org/"};
// WCF's data-contract namespace of the records, their members and arrays.
inline constexpr QLatin1StringView dataContract{
    "http://schemas.datacontract.org/2004/07/eCartorio.Service.Contracts"};
// WCF's serialization namespace, where its guid type lives.
inline constexpr QLatin1StringView serialization{
    "http://schemas.microsoft.com/2003/10/Serialization/"};
inline constexpr QLatin1StringView serializationArrays{
    "http://schemas.microsoft.com/2003/10/Serialization/Arrays"};
inline constexpr QLatin1StringView wsOficio{"http://schemas.datacontract.org/2004/07/WSOficioRJ"};
// WS-Security 2004 secext: the UsernameToken header.
inline constexpr QLatin1StringView secext{
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"};
inline constexpr QLatin1StringView wsdl{"http://schemas.xmlsoap.org/wsdl/"};
inline constexpr QLatin1StringView wsdlSoap{"http://schemas.xmlsoap.org/wsdl/soap/"};
inline constexpr QLatin1StringView wsdlSoap12{"http://schemas.xmlsoap.org/wsdl/soap12/"};

} // namespace central::ns
