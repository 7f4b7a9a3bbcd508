#include "requirements/requirement_writes.h"

#include <vector>

namespace requirements {

using namespace Qt::StringLiterals;

namespace {

using Parameter = db::StatementBatch::Parameter;

Parameter column(const char* name, const QVariant& value) {
    return {u"TYPE OF COLUMN %1"_s.arg(QLatin1StringView(name)), value};
}

// Inside a block a message text travels as a VARCHAR that the server turns into the blob; its
// declared length is rounded up so that orders of like texts share one prepared block.
constexpr qsizetype kLongestInline = 32765;

QString textType(qsizetype length) {
    qsizetype declared = 256;
    while (declared < length)
        declared *= 2;
    return u"VARCHAR(%1)"_s.arg(std::min(declared, kLongestInline));
}

} // namespace

void write(db::StatementBatch& batch, const RequirementRow& row, const QString& idCerp) {
    std::vector<Parameter> parameters{column("EXIGENCIAS.ID_PEDIDO", row.idPedido),
                                      column("EXIGENCIAS.NUMERO", row.numero),
                                      column("EXIGENCIAS.DESCRICAO", row.descricao),
                                      column("EXIGENCIAS.DT_EXIGENCIA", row.dtExigencia),
                                      column("EXIGENCIAS.DT_PRAZO", row.dtPrazo)};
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
    parameters.push_back(column("EXIGENCIAS.ID_EXI_KELVO", row.known));
    QString sql = u"UPDATE EXIGENCIAS SET ID_PEDIDO = %1, NUMERO = %2, DESCRICAO = %3, "
                  "DT_EXIGENCIA = %4, DT_PRAZO = %5"_s;
    if (row.valor) {
        parameters.push_back(column("EXIGENCIAS.VALOR", valor));
        sql += u", VALOR = %7"_s;
    }
    batch.add(sql + u" WHERE ID_EXI_KELVO = %6"_s, parameters);
}

void write(db::StatementBatch& batch, db::PreparedStatements& statements, const MessageRow& row) {
    const bool inline_ = row.texto.size() <= kLongestInline;
    const QString texto = inline_ ? u"%4"_s : u":DS_MENSAGEM"_s;
    QString sql =
        row.known.isNull()
            ? u"INSERT INTO MENSAGENS (ID_MENSAGEM, ID_EXIGENCIA, CHAVE, DT_MENSAGEM, HR_MENSAGEM, "
              "AUTOR, DS_MENSAGEM, ORDEM) VALUES (GEN_ID(ID_MENSAGEM, 1), %1, %2, %3, %5, %6, "
              "%T, %7)"_s
            : u"UPDATE MENSAGENS SET ID_EXIGENCIA = %1, CHAVE = %2, DT_MENSAGEM = %3, "
              "HR_MENSAGEM = %5, AUTOR = %6, DS_MENSAGEM = %T WHERE ID_MENSAGEM = %7"_s;
    sql.replace(u"%T"_s, texto);
    const QVariant last = row.known.isNull() ? QVariant(row.ordem) : row.known;
    const char* lastColumn = row.known.isNull() ? "MENSAGENS.ORDEM" : "MENSAGENS.ID_MENSAGEM";
    std::vector<Parameter> parameters{column("MENSAGENS.ID_EXIGENCIA", row.idExigencia),
                                      column("MENSAGENS.CHAVE", row.chave),
                                      column("MENSAGENS.DT_MENSAGEM", row.momento.data),
                                      {textType(row.texto.size()), row.texto},
                                      column("MENSAGENS.HR_MENSAGEM", row.momento.hora),
                                      column("MENSAGENS.AUTOR", row.autor),
                                      column(lastColumn, last)};
    if (inline_) {
        batch.add(sql, parameters);
        return;
    }
    batch.flush();
    // The same statement with named parameters, the text as a blob.
    const QStringList names{u"ID_EXIGENCIA"_s, u"CHAVE"_s, u"DT_MENSAGEM"_s, u"DS_MENSAGEM"_s,
                            u"HR_MENSAGEM"_s,  u"AUTOR"_s, u"ULTIMO"_s};
    for (qsizetype i = names.size(); i > 0; --i)
        sql.replace(u"%"_s + QString::number(i), u":"_s + names[i - 1]);
    db::Statement& alone = statements(sql);
    for (qsizetype i = 0; i < names.size(); ++i)
        alone.bind(names[i], parameters[static_cast<std::size_t>(i)].value);
    alone.execute();
}

} // namespace requirements
