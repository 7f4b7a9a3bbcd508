/*
 * Splits a database location at its first colon and fits paths to the system's case rule.
 */
#include "platform/location.h"

#include "platform/text.h"

namespace platform::TGeral {

QString ServidorDoCaminho(const QString& localizacao) {
    const auto colon = localizacao.indexOf(u':');
    if (colon < 0)
        return {};
    QString server = localizacao.left(colon);
    // "SRV\3050" has 8 characters, so the backslash is at 8 - 5 = 3 and "SRV" remains.
    if (server.size() >= 5 && server.at(server.size() - 5) == u'\\')
        server.truncate(server.indexOf(u'\\'));
    return server;
}

QString BancoDoCaminho(const QString& localizacao) {
    const auto colon = localizacao.indexOf(u':');
    // Later colons stay: "SRV:C:\X.FDB" gives "C:\X.FDB".
    return colon < 0 ? localizacao : localizacao.mid(colon + 1);
}

} // namespace platform::TGeral

namespace platform {

bool pathsIgnoreCase() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

QString inPathCase(const QString& path) {
    return pathsIgnoreCase() ? platform::TGeral::Maiusculas(path) : path;
}

} // namespace platform
