/*
 * Refills the local reference tables from the central's domain lists. AtualizarTabelas runs
 * refresh, which goes through kLists with a single service object: it asks for the list, empties
 * the table and inserts one row per entry, bound by rowOf. The success notice follows the last
 * list, so an exception on the way skips both the notice and the remaining tables.
 */
#include "central/reference_tables.h"

#include "central/configured_service.h"
#include "db/schema_toolkit.h"
#include "platform/dialogs.h"
#include "platform/processing_shown.h"

#include <QVariantMap>

namespace central {

using namespace Qt::StringLiterals;

namespace {

struct ReferenceList {
    const char* propriedade;
    const char* table;
    const char* insert;
    const char* progress;
};

// Columns in table order; the status list keeps its code as a whole number and the purposes
// list keeps no code.
const ReferenceList kLists[] = {
    {"LISTAR_STATUS_TRANSACAO", "STATUS_TRANSACAO",
     "INSERT INTO STATUS_TRANSACAO (CD_DOMINIO, ID_STATUS_TRANSACAO, DESCRICAO) "
     "VALUES (:CD, :ID, :DESCRICAO)",
     "Status Transação"},
    {"LISTAR_STATUS_PEDIDO", "STATUS_PEDIDO",
     "INSERT INTO STATUS_PEDIDO (CD_DOMINIO, ID_STATUS_PEDIDO, DESCRICAO) "
     "VALUES (:CD, :ID, :DESCRICAO)",
     "Status Pedido"},
    {"LISTAR_FINALIDADE", "FINALIDADES",
     "INSERT INTO FINALIDADES (ID_FINALIDADE, DESCRICAO) VALUES (:ID, :DESCRICAO)", "Finalidades"},
    {"LISTAR_TIPO_DOC", "TIPO_DOCUMENTO",
     "INSERT INTO TIPO_DOCUMENTO (CD_DOMINIO, ID_TIPO_DOCUMENTO, DESCRICAO) "
     "VALUES (:CD, :ID, :DESCRICAO)",
     "Tipos de Documentos"},
    {"LISTAR_TIPO_PEDIDO", "TIPO_PEDIDO",
     "INSERT INTO TIPO_PEDIDO (CD_DOMINIO, ID_TIPO_PEDIDO, DESCRICAO) "
     "VALUES (:CD, :ID, :DESCRICAO)",
     "Tipos de Pedidos"},
};

QVariantMap rowOf(const ReferenceList& list, const PropriedadeDominio2& entry) {
    QVariantMap row{{u"ID"_s, entry.id_dominio()}, {u"DESCRICAO"_s, entry.vl_dominio()}};
    // CD has to fit the list's insert: a whole number for STATUS_PEDIDO, nothing for FINALIDADES,
    // whose statement has no :CD, and the received text for the others.
    if (QLatin1StringView(list.table) == "STATUS_PEDIDO"_L1) {
        row.insert(u"CD"_s, readInteger(entry.cd_dominio(), "cd_dominio"_L1));
    } else if (QLatin1StringView(list.table) != "FINALIDADES"_L1) {
        row.insert(u"CD"_s, entry.cd_dominio());
    }
    return row;
}

void refresh(db::Connection& local, const CentralAccount& account, SoapComponent& component,
             const CentralSettings& settings,
             const std::function<void(const QString& table)>& refreshed) {
    const platform::ProcessingShown processing(u"Conectando..."_s);
    const auto service = configuredService(local, component, settings)();
    for (const ReferenceList& list : kLists) {
        // Decoded as UTF-8 because some labels hold accented letters, as in "Status Transação".
        const QString progress = QString::fromUtf8(list.progress);
        platform::TGeral::Processando(true, progress + u"..."_s);
        account.SetSecurityHeader(*service);
        const ArrayOfPropriedadeDominio answer =
            service->listarPropriedade({.propriedade = QString::fromLatin1(list.propriedade)});
        // Runs after the answer has arrived, so a call that throws leaves the old rows in place.
        db::TGeral::ExecutarSQL(u"DELETE FROM "_s + QString::fromLatin1(list.table), local);
        // Signed, so an empty answer gives -1 and the loop does not run. Three entries give 2, and
        // progress shows 0/2, 1/2, 2/2.
        const auto last = static_cast<qsizetype>(answer.size()) - 1;
        for (qsizetype i = 0; i <= last; ++i) {
            platform::TGeral::ProcessarMensagens();
            platform::TGeral::Processando(true, u"%1: %2/%3"_s.arg(progress).arg(i).arg(last));
            local.execute(QString::fromLatin1(list.insert),
                          rowOf(list, answer[static_cast<std::size_t>(i)]));
        }
        // Callers may pass no callback; calling an empty std::function would throw.
        if (refreshed)
            refreshed(QString::fromLatin1(list.table));
    }
}

} // namespace

void AtualizarTabelas(db::Connection& local, const CentralAccount& account,
                      SoapComponent& component, const CentralSettings& settings,
                      const std::function<void(const QString& table)>& refreshed) {
    refresh(local, account, component, settings, refreshed);
    platform::TGeral::Aviso(u"TABELAS ATUALIZADAS COM SUCESSO!"_s);
}

} // namespace central
