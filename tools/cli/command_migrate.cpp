// migrate: the start-up's upgrade of the local database, told on the command line.
#include "commands.h"
#include "output.h"

#include "app/data_module.h"
#include "app/startup.h"

#include <QJsonObject>

namespace cli {

using namespace Qt::StringLiterals;

// Compares the version found with the one the data module holds now. Found at 7 and now at 9, with
// a later schema expected, gives "stopped at 9 (was at 7)" and kFailed, even though steps were
// completed.
int reportMigration(const Tdm& dm, const Command& command, std::optional<int> versionFound,
                    bool started) {
    // Start-up ended before it could read the version (its message says why).
    if (!versionFound && !started)
        return kFailed;
    // Without a version found, the present version stands in for the earlier one, so a start-up
    // that completed reads as already up to date.
    const int from = versionFound.value_or(dm.vVersaoAtual());
    // Both conditions are needed: start-up must have reached its end and the version must be the
    // one this program expects.
    const bool current = started && dm.vVersaoAtual() == kSchemaVersion;
    if (command.json)
        printJson(QJsonObject{{u"versaoAnterior"_s, from},
                              {u"versao"_s, dm.vVersaoAtual()},
                              {u"versaoSistema"_s, kSchemaVersion},
                              {u"concluido"_s, current}});
    else
        printOut(u"Banco SONDRELIA: versão %1\n"_s.arg(dm.vVersaoAtual()));
    if (current) {
        printMessage(from == kSchemaVersion
                         ? u"O BANCO DE DADOS SONDRELIA JÁ ESTÁ NA VERSÃO %1."_s.arg(from)
                         : u"O BANCO DE DADOS SONDRELIA FOI ATUALIZADO DA VERSÃO %1 PARA A VERSÃO "
                           u"%2."_s.arg(from)
                               .arg(kSchemaVersion));
        return kDone;
    }
    // Equal versions mean that no step was completed; otherwise the message gives both ends.
    QString reason =
        from == dm.vVersaoAtual()
            ? u"A ATUALIZAÇÃO DO BANCO DE DADOS SONDRELIA NÃO PASSOU DA VERSÃO %1."_s.arg(from)
            : u"A ATUALIZAÇÃO DO BANCO DE DADOS SONDRELIA PAROU NA VERSÃO %1 (ESTAVA NA %2); CADA "
              u"PASSO FEITO FICOU GRAVADO INTEIRO."_s.arg(dm.vVersaoAtual())
                  .arg(from);
    // Stopping at 9 gets its own advice because the next step needs the other machines closed and
    // the confirming option; repeating the plain command is the advice for the other versions.
    if (dm.vVersaoAtual() == 9)
        reason += u"\nA PASSAGEM PARA A VERSÃO 10 PRECISA DO SISTEMA FECHADO EM TODAS AS OUTRAS "
                  u"MÁQUINAS: FECHE-O E RODE sondrelia-cli migrate --confirm-closed."_s;
    else
        reason += u"\nCORRIJA O QUE A MENSAGEM ACIMA DIZ E RODE sondrelia-cli migrate DE NOVO."_s;
    printMessage(reason);
    return kFailed;
}

} // namespace cli
