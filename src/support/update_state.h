#pragma once
// What the data module keeps of a self-update during the run: the names the update button sets,
// and whether the clerk accepted the update and the new executable arrived. When both hold, the
// executable is swapped as the program ends.

#include <QString>

namespace support {

struct EstadoAtualizacao {
    QString vDiretorio;  // folder of the executable on the update server
    QString vExecutavel; // the executable's name, on the server and here
    QString vTemp;       // the name the download is stored under beside the running executable
    bool vAtualizar = false;
    bool vDownload = false;
};

} // namespace support
