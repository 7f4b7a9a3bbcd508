/*
 * Derives the folder paths from the parameters and creates the two that hold originals and signed
 * files. The paths end with a separator because other code appends file names to them directly:
 * "/srv/x" gives "/srv/x/" and "/srv/x/Origem/".
 */
#include "signing/folders.h"

#include "platform/error.h"
#include "platform/mas_outbox.h"

#include <QDir>

namespace signing {

namespace {

// An empty folder stays empty, since a separator alone would name the root.
QString withSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + QDir::separator();
}

} // namespace

PastasAssinatura pastasAssinatura(const QString& pathSondrelia, const QString& serverMas,
                                  const QString& pathMas, const QString& masMountFolder) {
    // The parameter is a prefix that ends with a separator; one typed without it still works.
    const QString trabalho = withSeparator(pathSondrelia);
    const QString separator = QDir::separator();
    const QString mas = platform::masOutbox(serverMas, pathMas, masMountFolder);
    return {trabalho, trabalho + QStringLiteral("Origem") + separator,
            trabalho + QStringLiteral("Assinados") + separator, mas,
            QStringLiteral("MAS: ") + QDir::toNativeSeparators(mas)};
}

void criarPastas(const PastasAssinatura& pastas) {
    // mkpath also succeeds when the folder already exists, so this can run again without harm. The
    // work folder and the outbox are not created for their own sake.
    for (const QString& folder : {pastas.origem, pastas.assinados})
        if (!QDir().mkpath(folder))
            throw platform::Error(
                platform::ErrorKind::Files,
                QStringLiteral("NÃO FOI POSSÍVEL CRIAR A PASTA \"%1\".").arg(folder));
}

} // namespace signing
