#include "support/reset_database.h"

#include "db/schema_toolkit.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/support_code.h"

namespace support {

namespace {

// Hides the processing window however the reset ends.
struct ProcessingShown {
    ProcessingShown() { TGeral::Processando(true, QStringLiteral("Aguarde...")); }
    ~ProcessingShown() { TGeral::Processando(false); }
    ProcessingShown(const ProcessingShown&) = delete;
    ProcessingShown& operator=(const ProcessingShown&) = delete;
};

} // namespace

bool LimparBancoDados(db::Connection& local, const QByteArray& supportSecret,
                      const central::CentralSettings& central) {
    const QString typed =
        TGeral::EntradaSenha(QStringLiteral("*SEGURANÇA*"), QStringLiteral("SENHA"));
    if (!platform::supportCodeAccepted(supportSecret, typed, platform::now()))
        return false;
    if (!TGeral::Pergunta(
            QStringLiteral("TODOS OS DADOS SERÃO EXCLUÍDOS DO BANCO DE DADOS!\r\rCONFIRMA")))
        return false;
    {
        ProcessingShown processing;
        for (const char* statement :
             {"DELETE FROM EXIGENCIAS", "DELETE FROM MENSAGENS", "DELETE FROM PEDIDOS",
              "DELETE FROM MAQUINAS", "ALTER SEQUENCE ID_MENSAGEM RESTART WITH 0",
              "ALTER SEQUENCE ID_PEDIDO RESTART WITH 0"})
            TGeral::ExecutarSQL(QString::fromLatin1(statement), local);
        local.execute(QStringLiteral("UPDATE PARAMETROS SET AMBIENTE = 'H', URLWSDL = :URLWSDL, "
                                     "RTD = 'N', VERIFICADO = 'N'"),
                      {{QStringLiteral("URLWSDL"), central::homologationWsdlAddress(central)}});
    }
    TGeral::Aviso(QStringLiteral("LIMPEZA EFETUADA COM SUCESSO!\r\rO SISTEMA SERÁ ENCERRADO."));
    return true;
}

} // namespace support
