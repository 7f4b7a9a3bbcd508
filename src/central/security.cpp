/*
 * Keeps one account's user name and password and, for each request, builds a fresh security header
 * from copies of them, handing its ownership to the service.
 */
#include "central/security.h"

#include "central/iservice.h"

#include <memory>

namespace central {

CentralAccount::CentralAccount(QString userName, QString password)
    : userName_(std::move(userName)), password_(std::move(password)) {}

void CentralAccount::SetSecurityHeader(IService& pService) const {
    auto header = std::make_unique<Security>();
    header->UsernameToken.Username = userName_;
    header->UsernameToken.Password = password_;
    pService.setOutgoingHeader(std::move(header));
}

} // namespace central
