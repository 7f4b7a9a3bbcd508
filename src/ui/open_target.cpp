/*
 * Turns user input into a URL and hands it to the desktop, unless the optional existence test
 * rejects a local file.
 */
#include "ui/open_target.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace ui::TGeral {

void AbrirArquivo(const QString& alvo, bool somenteSeExistir) {
    const QUrl url = QUrl::fromUserInput(alvo);
    if (url.isLocalFile() && somenteSeExistir && !QFileInfo::exists(url.toLocalFile()))
        return;
    QDesktopServices::openUrl(url);
}

} // namespace ui::TGeral
