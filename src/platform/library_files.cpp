#include "platform/library_files.h"

#include "platform/system_info.h"

#include <QDir>
#include <QFile>

namespace platform::TGeral {

void VerificarDlls(const QString& pasta) {
    static const char* const stale[] = {// obsolete
                                        "dbexpint.dll", "dbexpUIBfire15.dll", "ChilkatDelphi32.dll",
                                        // not used by this system
                                        "libxml2.dll", "libeay32.dll", "ssleay32.dll", "iconv.dll",
                                        "zlib1.dll", "libxmlsec.dll", "libxslt.dll", "ckd32.dll"};
    const QDir folder(pasta.isEmpty() ? DiretorioExe() : pasta);
    for (const char* name : stale) {
        // A file that cannot be deleted stays, without a message.
        QFile::remove(folder.filePath(QString::fromLatin1(name)));
    }
}

} // namespace platform::TGeral
