/*
 * Empties the working tables and resets numbering and settings in one transaction, after the
 * support code, a confirmation and a count of connections have let it through. The statements are
 * prepared and bound first, then run in list order, then committed together. A true result comes
 * after the user was told that the program will close.
 */
#include "support/reset_database.h"

#include "db/active_connections.h"
#include "platform/dialogs.h"
#include "platform/processing_shown.h"

#include <vector>

namespace support {

bool LimparBancoDados(db::Connection& local, const SupportCodeGuard& guard,
                      const central::CentralSettings& central) {
    const QString typed =
        platform::TGeral::EntradaSenha(QStringLiteral("*SEGURANÇA*"), QStringLiteral("SENHA"));
    if (!guard.accepted(QString::fromUtf8(kResetScreen), typed))
        return false;
    if (!platform::TGeral::Pergunta(
            QStringLiteral("TODOS OS DADOS SERÃO EXCLUÍDOS DO BANCO DE DADOS!\r\rCONFIRMA")))
        return false;
    // Other workstations would go on with rows that vanish under them, and their locks would stop
    // the reset half-way.
    const db::ConnectionParams& params = local.params();
    // This program's own connection accounts for one, so 1 passes and 2 refuses.
    if (db::TGeral::ConexoesAtivas(params.location(), params.user, params.password) >= 2) {
        platform::TGeral::Aviso(QStringLiteral("O SISTEMA DEVE SER FECHADO NAS OUTRAS MÁQUINAS!"));
        return false;
    }
    {
        const platform::ProcessingShown processing(QStringLiteral("Aguarde..."));
        db::Transaction reset(local);
        // Declared after the transaction, so the statements are destroyed before it.
        std::vector<db::Statement> statements;
        // The UPDATE of PARAMETROS must stay last: it has the one parameter, and the bind below
        // reaches it through back().
        for (const char* sql :
             {"DELETE FROM EXIGENCIAS", "DELETE FROM MENSAGENS", "DELETE FROM PEDIDOS",
              "DELETE FROM MAQUINAS", "ALTER SEQUENCE ID_MENSAGEM RESTART WITH 0",
              "ALTER SEQUENCE ID_PEDIDO RESTART WITH 0",
              "UPDATE PARAMETROS SET AMBIENTE = 'H', URLWSDL = :URLWSDL, RTD = 'N', "
              "VERIFICADO = 'N'"})
            statements.emplace_back(reset, QString::fromLatin1(sql));
        // An address longer than the column is refused here, before any row goes.
        statements.back().bind(QStringLiteral("URLWSDL"),
                               central::homologationWsdlAddress(central));
        for (db::Statement& statement : statements)
            statement.execute();
        reset.commit();
    }
    platform::TGeral::Aviso(
        QStringLiteral("LIMPEZA EFETUADA COM SUCESSO!\r\rO SISTEMA SERÁ ENCERRADO."));
    return true;
}

} // namespace support
