/*
 * Joins the outbox path as text, without checking that the folder exists.
 */
#include "platform/mas_outbox.h"

namespace platform {

QString masOutbox(const QString& serverMas, const QString& pathMas, const QString& mountFolder) {
#ifdef Q_OS_WIN
    Q_UNUSED(mountFolder);
    // No separator is added around pathMas, so it must bring its own at both ends.
    return QStringLiteral("\\\\") + serverMas + pathMas +
           QStringLiteral("ModuloApoioServico\\Caixa de Saída\\");
#else
    Q_UNUSED(serverMas);
    Q_UNUSED(pathMas);
    if (mountFolder.isEmpty())
        return {};
    // "/mnt/mas" and "/mnt/mas/" give the same outbox.
    const QString folder = mountFolder.endsWith(u'/') ? mountFolder : mountFolder + u'/';
    return folder + QStringLiteral("ModuloApoioServico/Caixa de Saída/");
#endif
}

} // namespace platform
