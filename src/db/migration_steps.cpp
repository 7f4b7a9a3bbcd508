#include "db/migration_steps.h"

#include "db/schema_toolkit.h"
#include "db/sql_names.h"

namespace db::migrations {

namespace {

const QString kPedidos = QStringLiteral("PEDIDOS");
const QString kExigencias = QStringLiteral("EXIGENCIAS");
const QString kTabelaCustas = QStringLiteral("TABELA_CUSTAS");
const QString kNuPedido = QStringLiteral("NU_PEDIDO");
const QString kNuRequisicao = QStringLiteral("NU_REQUISICAO");

// Firebird's codes in RDB$FIELDS.
constexpr int kInteger = 8;
constexpr int kVarchar = 37;
constexpr int kIso8859_1 = 21;

struct ColumnType {
    int type = 0;
    int length = 0; // in bytes; one per character in ISO8859_1
    int charset = 0;
};

ColumnType columnType(Connection& local, const QString& table, const QString& column) {
    Transaction read(local);
    Statement query(read,
                    QStringLiteral("SELECT F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, "
                                   "F.RDB$CHARACTER_SET_ID FROM RDB$RELATION_FIELDS R "
                                   "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                   "WHERE R.RDB$RELATION_NAME = :TABELA AND "
                                   "R.RDB$FIELD_NAME = :CAMPO"));
    query.bindAll({{QStringLiteral("TABELA"), table}, {QStringLiteral("CAMPO"), column}});
    query.execute();
    if (!query.next())
        throw Error(QStringLiteral("O CAMPO %1 NÃO EXISTE NA TABELA %2.").arg(column, table));
    ColumnType found{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()};
    query.close();
    read.commit();
    return found;
}

// The column becomes text of that many characters in ISO8859_1 by changing its own domain, so
// every stored value is read anew through the new type (numbers keep their digits, text is never
// cut). Servers before 3 take the change in the system table. From 3 on it has to be ALTER
// DOMAIN: ALTER TABLE ... ALTER COLUMN ... TYPE turns an integer into text of character set NONE
// even when ISO8859_1 is asked for.
void columnAsText(Connection& local, const QString& table, const QString& column, int length) {
    const ColumnType current = columnType(local, table, column);
    if (current.type == kVarchar && current.length == length && current.charset == kIso8859_1)
        return;
    const QString domain = db::TGeral::DominioDoCampo(table, column, local);
    if (db::TGeral::VersaoFirebird(local) < 3) {
        local.execute(
            QStringLiteral("UPDATE RDB$FIELDS SET RDB$FIELD_TYPE = 37, "
                           "RDB$FIELD_LENGTH = :TAMANHO, RDB$CHARACTER_LENGTH = :TAMANHO, "
                           "RDB$CHARACTER_SET_ID = 21, RDB$COLLATION_ID = 0 "
                           "WHERE RDB$FIELD_NAME = :DOMINIO"),
            {{QStringLiteral("TAMANHO"), length}, {QStringLiteral("DOMINIO"), domain}});
    } else {
        local.execute(QStringLiteral("ALTER DOMAIN ") + sqlIdentifier(domain) +
                      QStringLiteral(" TYPE VARCHAR(%1) CHARACTER SET ISO8859_1").arg(length));
    }
}

bool hasDefault(Connection& local, const QString& table, const QString& column) {
    Transaction read(local);
    const auto source =
        scalar(read,
               QStringLiteral("SELECT RDB$DEFAULT_SOURCE FROM RDB$RELATION_FIELDS "
                              "WHERE RDB$RELATION_NAME = :TABELA AND RDB$FIELD_NAME = :CAMPO"),
               {{QStringLiteral("TABELA"), table}, {QStringLiteral("CAMPO"), column}});
    read.commit();
    return source && !source->isNull();
}

} // namespace

void addRequisitionNumbers(Connection& local) {
    db::TGeral::CriarCampoDAC(kNuRequisicao, kPedidos, QStringLiteral("INTEGER"), local);
    db::TGeral::PosicionarCampo(kPedidos, kNuRequisicao, local, 45);
    db::TGeral::CriarCampoDAC(QStringLiteral("NU_ATO_ORIGEM"), kPedidos, QStringLiteral("INTEGER"),
                              local);
    db::TGeral::PosicionarCampo(kPedidos, QStringLiteral("NU_ATO_ORIGEM"), local, 35);
    placeRequisitionNumber(local);
}

void placeRequisitionNumber(Connection& local) {
    db::TGeral::PosicionarCampo(kPedidos, kNuRequisicao, local, 45);
}

void keyParameters(Connection& local) {
    db::TGeral::CriarChavePrimariaDAC(QStringLiteral("PARAMETROS"), QStringLiteral("PK_PARAMETROS"),
                                      QStringLiteral("VERSAO"), local, false);
}

void addActivityLog(Connection& local) {
    db::TGeral::CriarTabela(
        QStringLiteral("LOG"),
        QStringLiteral("ID_LOG     INTEGER NOT NULL,TELA       VARCHAR(30),"
                       "DATA       DATE,HORA       TIME,DESCRICAO  VARCHAR(255),"
                       "USUARIO    VARCHAR(40),MAQUINA    VARCHAR(40)"),
        local);
    db::TGeral::CriarGenerator(QStringLiteral("ID_LOG"), 1, local);
    db::TGeral::CriarChavePrimariaDAC(QStringLiteral("LOG"), QStringLiteral("PK_LOG"),
                                      QStringLiteral("ID_LOG"), local, false);
    // Only when it is still there: a step interrupted after the drop must be able to run again.
    db::TGeral::RemoverConstraint(QStringLiteral("TIPO_PEDIDO"), QStringLiteral("UK_TIPO_PEDIDO"),
                                  local);
}

void orderNumbersAsText(Connection& local) {
    for (const QString& column : {kNuPedido, kNuRequisicao})
        if (columnType(local, kPedidos, column).type == kInteger)
            columnAsText(local, kPedidos, column, 20);
}

void addMoreComplements(Connection& local) {
    for (const char* letter : {"C", "D", "E", "F"})
        db::TGeral::CriarCampoDAC(QStringLiteral("DS_COMPLEMENTO_") + QLatin1StringView(letter),
                                  kPedidos, QStringLiteral("VARCHAR(20)"), local);
    for (const char* letter : {"C", "D", "E", "F"})
        db::TGeral::CriarCampoDAC(QStringLiteral("NU_NUMERO_") + QLatin1StringView(letter),
                                  kPedidos, QStringLiteral("VARCHAR(5)"), local);
}

void widenOrderNumbers(Connection& local) {
    columnAsText(local, kPedidos, kNuRequisicao, 20);
    columnAsText(local, kPedidos, kNuPedido, 20);
}

void addFreeActFlag(Connection& local) {
    const QString column = QStringLiteral("ATO_GRATUITO");
    if (db::TGeral::VersaoFirebird(local) < 3) {
        db::TGeral::CriarCampoDAC(column, kPedidos, QStringLiteral("CHAR(1)"), local);
        return;
    }
    // Added required with a default, the column reads "N" in every order already stored without
    // a write of its rows: the server keeps that value in the table's format for the rows of the
    // formats before it. Made optional again and without the default, the column is the plain
    // CHAR(1) of this version, and those rows go on reading "N", which the next step would
    // otherwise write into every one of them. Each part is checked, so a run killed between them
    // finishes the others.
    db::TGeral::CriarCampoDAC(column, kPedidos, QStringLiteral("CHAR(1) DEFAULT 'N' NOT NULL"),
                              local);
    const QString alterColumn = QStringLiteral("ALTER TABLE PEDIDOS ALTER ATO_GRATUITO ");
    local.execute(alterColumn + QStringLiteral("DROP NOT NULL"));
    if (hasDefault(local, kPedidos, column))
        local.execute(alterColumn + QStringLiteral("DROP DEFAULT"));
}

void markOrdersNotFree(Connection& local) {
    db::TGeral::ExecutarSQL(
        QStringLiteral("UPDATE PEDIDOS SET ATO_GRATUITO='N' WHERE ATO_GRATUITO IS NULL"), local);
}

void rekeyRequirements(Connection& local) {
    const QString key = QStringLiteral("ID_EXI_KELVO");
    db::TGeral::CriarCampoDAC(key, kExigencias, QStringLiteral("INTEGER"), local);
    db::TGeral::CriarGenerator(key, 0, local);
    // The old key and the other indices go before the numbering, which writes every row, so that
    // neither the numbering nor the clean-up of the rows it replaced keeps them up to date; they
    // are built once, from the numbered rows, at the end.
    db::TGeral::RemoverConstraint(QStringLiteral("MENSAGENS"), QStringLiteral("FK_MENSAGENS_1"),
                                  local);
    db::TGeral::DesativarIndices(kExigencias, local);
    db::TGeral::RemoverConstraint(kExigencias, QStringLiteral("PK_EXIGENCIAS"), local);
    db::TGeral::RemoverIndiceDAC(QStringLiteral("PK_EXIGENCIAS"), local);
    // A run killed while numbering rolls its numbers back but not the values it drew from the
    // generator, which ignores transactions. The numbering is one statement, so the rows are either
    // all numbered or none: the generator starts again from the highest number kept (0 when none).
    Transaction read(local);
    const qint64 numbered =
        scalar(read, QStringLiteral("SELECT COALESCE(MAX(ID_EXI_KELVO), 0) FROM EXIGENCIAS"))
            ->toLongLong();
    read.commit();
    db::TGeral::ExecutarSQL(
        QStringLiteral("SET GENERATOR ID_EXI_KELVO TO ") + QString::number(numbered), local);
    db::TGeral::ExecutarSQL(
        QStringLiteral("UPDATE EXIGENCIAS SET ID_EXI_KELVO=GEN_ID(ID_EXI_KELVO,1) "
                       "WHERE ID_EXI_KELVO IS NULL"),
        local);
    db::TGeral::DefinirNotNull(key, kExigencias, local);
    db::TGeral::CriarChavePrimariaDAC(kExigencias, QStringLiteral("PK_EXIGENCIAS_KELVO"), key,
                                      local, false);
    db::TGeral::AtivarIndices(kExigencias, local);
    db::TGeral::PosicionarCampo(kExigencias, key, local, 1);
}

void widenRgiNumber(Connection& local) {
    columnAsText(local, kPedidos, QStringLiteral("NU_RGI"), 50);
}

void addFeeComponents(Connection& local) {
    const QString amount = QStringLiteral("NUMERIC(10,2)");
    const QString zeroByDefault = QStringLiteral("NUMERIC(10,2) DEFAULT 0");
    db::TGeral::CriarCampoDAC(QStringLiteral("VALOR_SELO"), kTabelaCustas, amount, local);
    // Placed apart from the adding: a run killed between the two finds the column there, and the
    // adding, which then leaves it alone, would leave it at the end.
    const std::pair<const char*, int> placed[] = {
        {"FUNPGALERJ", 10}, {"FUNPGT", 11}, {"FUNDAC_PGUERJ", 12}};
    for (const auto& [column, position] : placed) {
        db::TGeral::CriarCampoDAC(QString::fromLatin1(column), kTabelaCustas, zeroByDefault, local);
        db::TGeral::PosicionarCampo(kTabelaCustas, QString::fromLatin1(column), local, position);
    }
    db::TGeral::PosicionarCampo(kTabelaCustas, QStringLiteral("VALOR_SELO"), local, 14);
    const QStringList components{QStringLiteral("VALOR_SELO"), QStringLiteral("FUNPGALERJ"),
                                 QStringLiteral("FUNPGT"), QStringLiteral("FUNDAC_PGUERJ")};
    for (const QString& column : components)
        db::TGeral::ExecutarSQL(
            QStringLiteral("UPDATE TABELA_CUSTAS SET %1 = 0 WHERE %1 IS NULL").arg(column), local);
    db::TGeral::DefinirPadrao(kTabelaCustas, QStringLiteral("VALOR_SELO"), local,
                              QStringLiteral("0"));
    for (const QString& column : components)
        db::TGeral::DefinirNotNull(column, kTabelaCustas, local);
}

} // namespace db::migrations
