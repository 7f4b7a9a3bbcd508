#pragma once
// Sending the office's local database to the maker's support: the checks of the menu entry and
// the upload itself (bundle, mail, clean-up), headless; the upload window shows its progress.

#include "db/firebird.h"
#include "platform/installation_settings.h"

#include <QString>

#include <functional>

namespace support {

inline constexpr auto kBundleName = "SONDRELIA.ZIP";
inline constexpr auto kAttachmentName = "SONDRELIA.FB";
inline constexpr auto kUploadSystem = "KELVO SONDRELIA";

// The five values of one upload.
struct UploadValues {
    QString vCodigo;    // the office's code
    QString vServentia; // the office's name
    QString vOrigem;    // the local database's file
    QString vZip;       // the bundle written
    QString vSistema;   // the system's name, in the body
};

// What the upload window shows while the upload runs.
class UploadDisplay {
public:
    virtual ~UploadDisplay() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setGaugeMaximum(qint64 maximum) = 0;
    // Also lets pending window messages run.
    virtual void setGaugeProgress(qint64 progress) = 0;
};

// The upload: bundle the database, mail it under the attachment name, delete the bundle, and say
// how it went in one warning. On failure the bundle, if written, stays. The file attached and
// deleted is always the bundle just written: no other file is renamed, attached or deleted.
void EnviarBanco(const UploadValues& values, const platform::InstallationSettings& settings,
                 UploadDisplay& display);

// The menu entry: refuses (with a warning, the program going on) when the database is not a file
// this computer can read or while another workstation is attached; otherwise closes the local
// connection, runs `upload` (the upload window) and returns true: the program must end.
bool EnviarBancoDados(db::Connection& local, const QString& codigo, const QString& serventia,
                      const platform::InstallationSettings& settings,
                      const std::function<void(const UploadValues&)>& upload);

} // namespace support
