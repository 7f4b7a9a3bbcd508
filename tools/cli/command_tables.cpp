// tables refresh: "Atualizar Tabelas" of the main window's "WebService" menu.
#include "commands.h"
#include "output.h"

#include "app/data_module.h"
#include "central/reference_tables.h"
#include "platform/dialogs.h"
#include "platform/error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace cli {

using namespace Qt::StringLiterals;

int runTablesRefresh(Tdm& dm, const Command& command) {
    central::SoapComponent soap; // the main window's own component
    QStringList refreshed;
    bool complete = true;
    try {
        central::AtualizarTabelas(dm.FDCertidao(), dm.centralAccount(), soap, dm.centralSettings(),
                                  [&refreshed](const QString& table) { refreshed << table; });
    } catch (const std::exception& e) {
        // The program's general error report shows the error's own text.
        platform::TGeral::Aviso(platform::errorText(e));
        complete = false;
    }
    if (command.json)
        printJson(QJsonObject{{u"concluido"_s, complete},
                              {u"atualizadas"_s, QJsonArray::fromStringList(refreshed)}});
    else
        printOut(u"Tabelas atualizadas: %1\n"_s.arg(refreshed.isEmpty() ? u"nenhuma"_s
                                                                        : refreshed.join(u", "_s)));
    if (complete)
        return kDone;
    return refreshed.isEmpty() ? kFailed : kPartlyDone;
}

} // namespace cli
