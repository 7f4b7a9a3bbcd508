// check: what start-up and the main window find, and whether the central answers.
#include "commands.h"
#include "output.h"

#include "app/data_module.h"
#include "app/order_actions.h"
#include "app/startup.h"
#include "db/schema_toolkit.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "platform/internet.h"

#include <QJsonArray>
#include <QJsonObject>

namespace cli {

using namespace Qt::StringLiterals;

namespace {

// One harmless authenticated call: the central is reachable, its certificate trusted and the
// office's account accepted.
bool centralAnswers(Tdm& dm, QString& error) {
    // Building the client is inside the try as well, so a failure there counts as no answer too.
    // Nothing derived from std::exception leaves this function, which lets the caller print the
    // rest of its report.
    try {
        const auto client = centralAccess(dm, dm.soapComponent()).serviceSource();
        // The client is new on each call, so the credentials have to be set on it before the first
        // operation.
        dm.SetSecurityHeader(*client);
        // The answer is dropped: returning without an exception is the whole test.
        client->listarPropriedade({.propriedade = u"LISTAR_STATUS_PEDIDO"_s});
        return true;
    } catch (const std::exception& e) {
        error = platform::errorText(e);
        platform::avisarErro({}, error);
        return false;
    }
}

} // namespace

// Collects the findings first and prints them once, as JSON or as lines of text. A central that
// does not answer is one more finding, not a reason to stop.
int runCheck(Tdm& dm, const Command& command) {
    // Start-up got this far: both databases are open and, when the local one is at the current
    // version, the register systems were connected as the main window connects them (a database
    // still to be upgraded is checked as found, without them).
    const bool systemsOk = !dm.terminated() && dm.vVersaoAtual() == kSchemaVersion;
    const QString versao = QString::fromUtf8(kVersao);
    const QString atualizacao = QString::fromUtf8(kAtualizacao);
    const bool online =
        platform::TGeral::InternetDisponivel(dm.settings().internetCheckUrl, dm.settings().caFile);
    QString centralError;
    const bool central = centralAnswers(dm, centralError);
    const QString url =
        db::TGeral::LerValor(u"PARAMETROS"_s, u"URLWSDL"_s, u'S', dm.FDCertidao()).toString();
    const registers::Office& office = dm.office();

    if (command.json) {
        QJsonArray systems;
        for (int row = 0; row < dm.mSistemas().rowCount(); ++row)
            systems.append(
                QJsonObject{{u"sistema"_s, dm.mSistemas().value(row, u"SISTEMA"_s).toString()},
                            {u"conectado"_s, dm.mSistemas().value(row, u"CONECTADO"_s).toBool()}});
        // The key erroCentral is there in both cases: null when the central answered, otherwise
        // the error text, so a reader of the JSON need not test for a missing key.
        printJson(QJsonObject{{u"versao"_s, versao},
                              {u"atualizacao"_s, atualizacao},
                              {u"versaoBanco"_s, dm.vVersaoAtual()},
                              {u"versaoSistema"_s, kSchemaVersion},
                              {u"serventia"_s, jsonValue(office.code)},
                              {u"descricao"_s, jsonValue(office.name)},
                              {u"responsavel"_s, jsonValue(office.responsible)},
                              {u"usuario"_s, jsonValue(dm.vUsuario())},
                              {u"maquina"_s, jsonValue(dm.vMaquina())},
                              {u"ambiente"_s, dm.ambienteTexto()},
                              {u"urlWsdl"_s, jsonValue(url)},
                              {u"online"_s, online},
                              {u"sistemas"_s, systems},
                              {u"central"_s, central},
                              {u"erroCentral"_s, central ? QJsonValue() : centralError}});
    } else {
        // The version texts are split at their first colon into label and value: "Versão: 1.2"
        // would give "Versão" and "1.2". A text without a colon would become a label with an empty
        // value. The JSON form above keeps them whole.
        QList<std::pair<QString, QString>> lines{
            {versao.section(u':', 0, 0), versao.section(u':', 1).trimmed()},
            {atualizacao.section(u':', 0, 0), atualizacao.section(u':', 1).trimmed()},
            {u"Banco SONDRELIA"_s,
             dm.vVersaoAtual() == kSchemaVersion
                 ? u"versão %1"_s.arg(dm.vVersaoAtual())
                 : u"versão %1 (este sistema precisa da %2: rode sondrelia-cli migrate)"_s
                       .arg(dm.vVersaoAtual())
                       .arg(kSchemaVersion)},
            {u"Serventia"_s, office.code + u" - "_s + office.name},
            {u"Responsável"_s, office.responsible},
            {u"Usuário"_s, dm.vUsuario()},
            {u"Máquina"_s, dm.vMaquina()},
            {u"Ambiente"_s, dm.ambienteTexto()},
            {u"URL"_s, url},
            {u"Internet"_s, online ? u"COMPUTADOR ONLINE"_s : u"COMPUTADOR OFFLINE"_s}};
        // Here the label is the system's name from the table, so the number of lines varies with
        // its rows.
        for (int row = 0; row < dm.mSistemas().rowCount(); ++row)
            lines.append({dm.mSistemas().value(row, u"SISTEMA"_s).toString(),
                          dm.mSistemas().value(row, u"CONECTADO"_s).toBool() ? u"CONECTADO"_s
                                                                             : u"NÃO CONECTADO"_s});
        lines.append({u"Central"_s, central ? u"RESPONDEU"_s : u"NÃO RESPONDEU"_s});
        printOut(pairs(lines));
    }
    // The internet test and the CONECTADO value of a single system are reported but not looked at
    // here. A local database at another version gives kFailed even when the central answered,
    // because systemsOk is then false.
    return central && systemsOk ? kDone : kFailed;
}

} // namespace cli
