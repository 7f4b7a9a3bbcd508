#pragma once

#include <QString>

namespace ui::TGeral {

// Opens a file or a web address with the desktop's default handler. With onlyIfExists, a file
// that does not exist is silently skipped.
void AbrirArquivo(const QString& alvo, bool somenteSeExistir);

} // namespace ui::TGeral
