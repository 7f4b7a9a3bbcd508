/*
 * Turns requirement and message rows into parameterised statements and adds them to the caller's
 * batch; nothing is sent from here. In both overloads a null `known` chooses the INSERT and any
 * other value the UPDATE of that row. The statements refer to parameters by position, so the order
 * in which the vectors are filled must match the %n marks in the SQL.
 */
#include "requirements/requirement_writes.h"

#include <vector>

namespace requirements {

using namespace Qt::StringLiterals;

namespace {

using Parameter = db::StatementBatch::Parameter;

// Declaring the parameter by its column lets it follow the column's own type, with no length or
// scale repeated here.
Parameter column(const char* name, const QVariant& value) {
    return {u"TYPE OF COLUMN %1"_s.arg(QLatin1StringView(name)), value};
}

// Inside a block a message text travels as a VARCHAR that the server turns into the blob (a blob
// parameter costs two more round trips); its declared length is rounded up so that orders of like
// texts share one prepared block. A longer text goes as the blob it is.
constexpr qsizetype kLongestInline = 32765;

Parameter messageText(const QString& texto) {
    if (texto.size() > kLongestInline)
        return column("MENSAGENS.DS_MENSAGEM", texto);
    // Doubling from 256 gives few distinct lengths: 300 characters are declared as 512, and 20000
    // would reach 32768 but are capped at 32765.
    qsizetype declared = 256;
    while (declared < texto.size())
        declared *= 2;
    return {u"VARCHAR(%1)"_s.arg(std::min(declared, kLongestInline)), texto};
}

} // namespace

void write(db::StatementBatch& batch, const RequirementRow& row, const QString& idCerp) {
    // These five are %1 to %5 in both statements; what is pushed later takes %6 onwards and
    // differs between INSERT and UPDATE.
    std::vector<Parameter> parameters{column("EXIGENCIAS.ID_PEDIDO", row.idPedido),
                                      column("EXIGENCIAS.NUMERO", row.numero),
                                      column("EXIGENCIAS.DESCRICAO", row.descricao),
                                      column("EXIGENCIAS.DT_EXIGENCIA", row.dtExigencia),
                                      column("EXIGENCIAS.DT_PRAZO", row.dtPrazo)};
    // An absent amount becomes a null QVariant, so a new row stores NULL.
    const QVariant valor = row.valor ? QVariant::fromValue(*row.valor) : QVariant();
    if (row.known.isNull()) {
        parameters.push_back(column("EXIGENCIAS.VALOR", valor));
        parameters.push_back(column("EXIGENCIAS.ID_EXIGENCIA", row.idExigencia));
        parameters.push_back(column("EXIGENCIAS.ID_CERP", idCerp));
        batch.add(u"INSERT INTO EXIGENCIAS (ID_EXI_KELVO, ID_PEDIDO, NUMERO, DESCRICAO, "
                  "DT_EXIGENCIA, DT_PRAZO, VALOR, ID_EXIGENCIA, ID_CERP) VALUES "
                  "(GEN_ID(ID_EXI_KELVO, 1), %1, %2, %3, %4, %5, %6, %7, %8)"_s,
                  parameters);
        return;
    }
    // The row's key goes in before the optional amount so that it is %6 whether or not an amount
    // follows as %7.
    parameters.push_back(column("EXIGENCIAS.ID_EXI_KELVO", row.known));
    QString sql = u"UPDATE EXIGENCIAS SET ID_PEDIDO = %1, NUMERO = %2, DESCRICAO = %3, "
                  "DT_EXIGENCIA = %4, DT_PRAZO = %5"_s;
    // With no amount the column is left out of the SET list altogether; binding a null here would
    // erase the stored amount.
    if (row.valor) {
        parameters.push_back(column("EXIGENCIAS.VALOR", valor));
        sql += u", VALOR = %7"_s;
    }
    batch.add(sql + u" WHERE ID_EXI_KELVO = %6"_s, parameters);
}

void write(db::StatementBatch& batch, const MessageRow& row) {
    std::vector<Parameter> parameters{
        column("MENSAGENS.ID_EXIGENCIA", row.idExigencia), column("MENSAGENS.CHAVE", row.chave),
        column("MENSAGENS.DT_MENSAGEM", row.momento.data), messageText(row.texto),
        column("MENSAGENS.HR_MENSAGEM", row.momento.hora), column("MENSAGENS.AUTOR", row.autor)};
    // The seventh parameter is the order number for a new message and the row's key for a known
    // one; the first six are shared.
    if (row.known.isNull()) {
        parameters.push_back(column("MENSAGENS.ORDEM", row.ordem));
        batch.add(u"INSERT INTO MENSAGENS (ID_MENSAGEM, ID_EXIGENCIA, CHAVE, DT_MENSAGEM, "
                  "DS_MENSAGEM, HR_MENSAGEM, AUTOR, ORDEM) VALUES (GEN_ID(ID_MENSAGEM, 1), %1, "
                  "%2, %3, %4, %5, %6, %7)"_s,
                  parameters);
        return;
    }
    // ORDEM is absent from this UPDATE, so a known message keeps the order it was first stored
    // with.
    parameters.push_back(column("MENSAGENS.ID_MENSAGEM", row.known));
    batch.add(u"UPDATE MENSAGENS SET ID_EXIGENCIA = %1, CHAVE = %2, DT_MENSAGEM = %3, "
              "DS_MENSAGEM = %4, HR_MENSAGEM = %5, AUTOR = %6 WHERE ID_MENSAGEM = %7"_s,
              parameters);
}

} // namespace requirements
