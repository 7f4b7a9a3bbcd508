#pragma once
// The WS-Security UsernameToken header that authenticates the office to the central, and the
// account that makes it.

#include <QString>

namespace central {

class IService;

struct UsernameToken {
    QString Username;
    QString Password; // sent as plain text; the HTTPS channel protects it
};

// A SOAP header without must-understand flag or actor.
struct Security {
    central::UsernameToken UsernameToken;
};

// The central's account of the installation. The data module holds one and puts its header on
// a client before each call; the client sends it with that call only.
class CentralAccount {
public:
    CentralAccount(QString userName, QString password);

    void SetSecurityHeader(IService& pService) const;

private:
    QString userName_;
    QString password_;
};

} // namespace central
