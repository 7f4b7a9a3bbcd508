/*
 * Fills a local office database with rows computed from their row number, so the same settings
 * give the same data on each run. Builder functions return a row as a map of column names to
 * values, and Inserter reduces that map to the columns the table really has before writing it.
 * Links between tables are not looked up: the builders for orders, requirements and messages
 * repeat the same arithmetic, so a change to a base number in one must be made in the others.
 * fillOffice drives it all in a single transaction and finishes by moving the generators to the
 * numbers used.
 */
#include "testkit/office_rows.h"

#include "db/decimal.h"

#include <QSet>

namespace testkit {

namespace {

using namespace Qt::StringLiterals;

// The position in this list plus one is also written as ID_PD_TIPO_ATO, so reordering it changes
// both columns. Order 7 takes index 2: "PROTESTO" with number 3.
const QStringList kKinds{u"IMÓVEIS"_s, u"NOTAS"_s, u"PROTESTO"_s, u"TITULOS E DOCUMENTOS"_s,
                         u"PESSOA JURÍDICA"_s};
// "PAGAMENTO REALIZADO" is left out on purpose of the rule in order(): a paid status comes from
// paidEvery alone, which keeps paidOrders() exact.
const QStringList kStatuses{u"EM EXECUÇÃO CARTÓRIO"_s, u"ATO GRATUITO"_s, u"EM EXIGÊNCIA"_s,
                            u"EXIGÊNCIA CUMPRIDA"_s, u"FINALIZADO"_s};
const QStringList kDistricts{u"COPACABANA"_s, u"MÉIER"_s, u"TIJUCA"_s, u"SÃO CRISTÓVÃO"_s};
const QStringList kNames{u"JOSÉ DA CONCEIÇÃO"_s, u"MARIA DAS GRAÇAS"_s, u"JOÃO ESTÊVÃO"_s,
                         u"ANA LÚCIA D'ÁVILA"_s};

// Reads the column names from Firebird's system tables, where they come padded with blanks, hence
// the trimming. An unknown table gives an empty set, not an error; tableExists() relies on that.
QSet<QString> columnsOf(db::Transaction& transaction, const QString& table) {
    db::Statement query(transaction, u"SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS "
                                     u"WHERE RDB$RELATION_NAME = :TABELA"_s);
    query.bind(u"TABELA"_s, table).execute();
    QSet<QString> names;
    while (query.next())
        names.insert(query.value(0).toString().trimmed());
    return names;
}

bool tableExists(db::Transaction& transaction, const QString& table) {
    return !columnsOf(transaction, table).isEmpty();
}

// Inserts rows of one table, each a map of every column the newest version has; the columns the
// table lacks at this version are left out.
class Inserter {
public:
    // The sample's keys, not its values, decide the statement, so a column found only in a later
    // row would not be written. With columns A and B it prepares "INSERT INTO T (A, B) VALUES (:A,
    // :B)"; the first colon stands in the pattern and the others come from the join. The table
    // must have at least one of the sample's columns, or the statement has no column list.
    Inserter(db::Transaction& transaction, const QString& table, const QVariantMap& sample)
        : columns_(columnsOf(transaction, table)) {
        QStringList names;
        for (auto it = sample.begin(); it != sample.end(); ++it)
            if (columns_.contains(it.key()))
                names << it.key();
        statement_.emplace(transaction, u"INSERT INTO %1 (%2) VALUES (:%3)"_s.arg(
                                            table, names.join(u", "_s), names.join(u", :"_s)));
        names_ = names;
    }
    // Runs the one prepared statement again with new values. A column missing from the row is
    // bound as an invalid QVariant.
    void insert(const QVariantMap& row) {
        for (const QString& name : std::as_const(names_))
            statement_->bind(name, row.value(name));
        statement_->execute();
    }

private:
    QSet<QString> columns_;
    QStringList names_;
    std::optional<db::Statement> statement_;
};

// Dates run from 1 March 2016 to 17 August 2018 and then start over: day(900) is day(0) again. Two
// dates taken a few days apart therefore do not keep their order across that point.
QDate day(int n) {
    return QDate(2016, 3, 1).addDays(n % 900);
}

// Steps of 137 seconds within ten hours, so times stay from 08:00 to just before 18:00. moment(1)
// is 08:02:17, moment(262) is 17:58:14 and moment(263) has wrapped to 08:00:31.
QTime moment(int n) {
    return QTime(8, 0).addSecs((n * 137) % 36000);
}

// Gives null for multiples of every, and the value otherwise. Zero turns the nulls off, and
// testing it first avoids a division by zero. With every = 3, rows 3 and 6 are null, and rows 1, 2
// and 4 are not.
QVariant nullEvery(int n, int every, const QVariant& value) {
    return every > 0 && n % every == 0 ? QVariant() : value;
}

// Builds order i, counted from 1, with the columns of all versions together. Row 1 also serves as
// the Inserter's sample, so each column must be a key here even where its value is null.
QVariantMap order(int i, const OfficeRows& rows) {
    // The same test as in paidOrders(); the two must change together. With the defaults, orders
    // 25, 50 and so on up to 300 are paid.
    const bool paid = rows.paidEvery > 0 && i % rows.paidEvery == 0;
    const QString name = kNames.at(i % kNames.size());
    // Columns that belong together share one null rule: ID_ATO, DT_ATO and HR_ATO are all null for
    // multiples of 3. Order 6 shows the pattern: no act, no B address parts, kind "NOTAS" with
    // number 2, status "ATO GRATUITO" and EXIGENCIA "S". The original ID_CERP is shifted by a
    // million so that it does not meet a real order's while there are fewer orders than that.
    QVariantMap row{
        {u"ID_PEDIDO"_s, i},
        {u"ID_ATO"_s, nullEvery(i, 3, 20000 + i)},
        {u"CD_ORIGEM"_s, u"WEB"_s},
        {u"DS_BAIRRO"_s, kDistricts.at(i % kDistricts.size())},
        {u"DS_COMPLEMENTO_A"_s, u"APTO %1"_s.arg(100 + i % 900)},
        {u"DS_COMPLEMENTO_B"_s, nullEvery(i, 2, u"BLOCO B"_s)},
        {u"DS_LOGRADOURO"_s, u"RUA DA CONCEIÇÃO"_s},
        {u"DS_OBS_ATO"_s, u"CERTIDÃO PEDIDA EM BALCÃO VIRTUAL Nº %1"_s.arg(i)},
        {u"DS_PD_DS_TIPO_DOC_EXT"_s, i % 7 == 0 ? u"CNPJ"_s : u"CPF"_s},
        {u"DS_PD_DS_TIPO_PEDIDO_EXT"_s, u"CERTIDÃO DE ÔNUS REAIS"_s},
        {u"DS_PD_FINALIDADE_EXT"_s, u"COMPRA E VENDA"_s},
        {u"DS_PD_STATUS_PEDIDO_EXT"_s,
         paid ? u"PAGAMENTO REALIZADO"_s : kStatuses.at(i % kStatuses.size())},
        {u"DS_PD_TIPO_ATO_EXT"_s, kKinds.at(i % kKinds.size())},
        {u"DS_REQUERENTE"_s, name + u" %1"_s.arg(i)},
        {u"DT_ATO"_s, nullEvery(i, 3, day(i + 2))},
        {u"HR_ATO"_s, nullEvery(i, 3, moment(i + 2))},
        {u"DT_PEDIDO"_s, day(i)},
        {u"HR_PEDIDO"_s, moment(i)},
        {u"DT_SLA"_s, day(i + 5)},
        {u"HR_SLA"_s, moment(i + 5)},
        {u"DT_STATUS"_s, day(i + 1)},
        {u"HR_STATUS"_s, moment(i + 1)},
        {u"DT_SINCRONIA"_s, nullEvery(i, 5, day(i + 3))},
        {u"HR_SINCRONIA"_s, nullEvery(i, 5, moment(i + 3))},
        {u"ID_CERP"_s, orderCerp(i)},
        {u"ID_CERP_ORIGINAL"_s, nullEvery(i, 2, orderCerp(i + 1000000))},
        {u"ID_PD_TIPO_ATO"_s, i % kKinds.size() + 1},
        {u"ID_REQUISICAO"_s, 300000 + i},
        {u"ID_SERVICO"_s, 123},
        {u"NM_BUSCA"_s, name},
        {u"NM_LIVRO"_s, u"2-%1"_s.arg(i % 40)},
        {u"NM_MAE"_s, u"MARIA DA PENHA"_s},
        {u"NM_NATUREZA_ATO"_s, u"ESCRITURA"_s},
        {u"NM_PAI"_s, nullEvery(i, 4, u"ANTÔNIO CARLOS"_s)},
        {u"NU_ATO_ORIGEM"_s, nullEvery(i, 2, 7000 + i)},
        // As long as the narrowest version takes (30).
        {u"NU_RGI"_s, u"MATRÍCULA 123.456-%1/L2"_s.arg(i % 1000, 3, 10, QChar(u'0'))},
        {u"NU_ALEATORIO_ORIGINAL"_s, u"X7Z"_s},
        {u"NU_ATO"_s, u"%1"_s.arg(i)},
        {u"NU_CPF_CNPJ"_s, u"%1"_s.arg(12345678900LL + i)},
        {u"NU_CPF_CNPJ_BUSCA"_s, u"%1"_s.arg(98765432100LL - i)},
        {u"NU_FOLHA"_s, u"%1V"_s.arg(i % 300)},
        {u"NU_LOGRADOURO"_s, u"%1"_s.arg(i % 2000)},
        {u"NU_NUMERO_A"_s, u"%1"_s.arg(i % 99)},
        {u"NU_NUMERO_B"_s, nullEvery(i, 2, u"2"_s)},
        // Large numbers, so that a digit lost in the change to text shows.
        {u"NU_REQUISICAO"_s, nullEvery(i, 9, 2000000000 - i)},
        {u"NU_PEDIDO"_s, 1900000000 + i},
        {u"NU_SELO_ORIGINAL"_s, u"EBXZ%1"_s.arg(i % 100000, 5, 10, QChar(u'0'))},
        {u"NU_VALOR_TOTAL"_s, QVariant::fromValue(db::Decimal(5000 + (i * 37) % 40000, 2))},
        {u"TP_LOGRADOURO"_s, u"RUA"_s},
        {u"EXIGENCIA"_s, i % 6 == 0 ? u"S"_s : u"N"_s},
        {u"DT_PAGAMENTO"_s, day(i)},
        {u"HR_PAGAMENTO"_s, moment(i)},
        {u"DT_REPASSE"_s, nullEvery(i, 2, day(i + 30))},
        {u"HR_REPASSE"_s, nullEvery(i, 2, moment(i + 30))},
        {u"ATO_GRATUITO"_s, nullEvery(i, rows.freeFlagNullEvery, i % 11 == 0 ? u"S"_s : u"N"_s)},
    };
    // These four go null together for multiples of 3, while the B parts go null for even orders.
    // Order 3 thus has a B part but none from C to F, and order 2 the reverse.
    for (const char* letter : {"C", "D", "E", "F"}) {
        row.insert(u"DS_COMPLEMENTO_"_s + QLatin1StringView(letter),
                   nullEvery(i, 3, u"SALA %1"_s.arg(QLatin1StringView(letter))));
        row.insert(u"NU_NUMERO_"_s + QLatin1StringView(letter), nullEvery(i, 3, u"1"_s));
    }
    return row;
}

// Deals requirements out to the orders in turn; NUMERO counts the rounds. With 300 orders,
// requirement 300 is the first of order 300 and requirement 301 is the second of order 1. There
// must be at least one order, since the count is a divisor.
QVariantMap requirement(int j, int orders) {
    const int owner = (j - 1) % orders + 1;
    // ID_PEDIDO here matches the order's NU_PEDIDO (1900000000 plus its number), not the small
    // ID_PEDIDO of PEDIDOS. VALOR is filled exactly where FINANCEIRO is "S", on multiples of 5.
    return {{u"ID_EXI_KELVO"_s, j},
            {u"ID_EXIGENCIA"_s, 500000 + j},
            {u"ID_CERP"_s, orderCerp(owner)},
            {u"ID_PEDIDO"_s, 1900000000 + owner},
            {u"NUMERO"_s, (j - 1) / orders + 1},
            {u"DESCRICAO"_s, u"APRESENTAR CÓPIA AUTENTICADA DA ESCRITURA Nº %1"_s.arg(j)},
            {u"DT_EXIGENCIA"_s, day(j)},
            {u"DT_PRAZO"_s, day(j + 30)},
            {u"DT_CONCLUSAO"_s, nullEvery(j, 2, day(j + 10))},
            {u"FINANCEIRO"_s, j % 5 == 0 ? u"S"_s : u"N"_s},
            {u"VALOR"_s, j % 5 == 0 ? QVariant::fromValue(db::Decimal(1234, 2)) : QVariant()}};
}

// The id runs through the whole table, while ordem starts again at 1 for each requirement. The
// base 500000 must match the one in requirement(). With two messages each, requirement 2 starts at
// id 3 with CHAVE "500002-1", written by "REQUERENTE"; the even ones come from "CARTÓRIO".
QVariantMap message(int id, int j, int ordem) {
    return {{u"ID_MENSAGEM"_s, id},
            {u"ID_EXIGENCIA"_s, 500000 + j},
            {u"ORDEM"_s, ordem},
            {u"CHAVE"_s, u"%1-%2"_s.arg(500000 + j).arg(ordem)},
            {u"DS_MENSAGEM"_s, u"Prezado(a), segue a documentação pedida.\r\nAtenciosamente, "
                               u"cartório nº %1"_s.arg(ordem)},
            {u"DT_MENSAGEM"_s, day(j + ordem)},
            {u"HR_MENSAGEM"_s, moment(j + ordem)},
            {u"AUTOR"_s, ordem % 2 == 0 ? u"CARTÓRIO"_s : u"REQUERENTE"_s}};
}

// Goes from text straight to a two-place decimal, so no amount passes through a binary fraction.
QVariant money(const char* text) {
    return QVariant::fromValue(db::Decimal::fromText(QString::fromLatin1(text), 2));
}

void fillReferenceTables(db::Transaction& transaction) {
    const QVariant zero = money("0");
    // Rows of one table must have the same keys, because the first row is the sample for the rest.
    // TOTAL is written by hand and must remain the sum of its row: 61.38 + 12.27 + 3.06 + 3.06 +
    // 2.45 + 3.06 = 85.28.
    const QList<std::pair<QString, QList<QVariantMap>>> tables{
        {u"TABELA_CUSTAS"_s,
         {{{u"ID_TABELA_CUSTAS"_s, 1},
           {u"ID_TIPO_PEDIDO"_s, 1},
           {u"DESCRICAO"_s, u"CERTIDÃO DE ÔNUS REAIS"_s},
           {u"EMOLUMENTOS"_s, money("61.38")},
           {u"FETJ"_s, money("12.27")},
           {u"FUNDPERJ"_s, money("3.06")},
           {u"FUNPERJ"_s, money("3.06")},
           {u"FUNARPEN"_s, money("2.45")},
           {u"PMCMV"_s, zero},
           {u"FUNPGALERJ"_s, zero},
           {u"FUNPGT"_s, zero},
           {u"FUNDAC_PGUERJ"_s, zero},
           {u"ISS"_s, money("3.06")},
           {u"VALOR_SELO"_s, zero},
           {u"TOTAL"_s, money("85.28")}},
          {{u"ID_TABELA_CUSTAS"_s, 2},
           {u"ID_TIPO_PEDIDO"_s, 2},
           {u"DESCRICAO"_s, u"CERTIDÃO DE PROTESTO"_s},
           {u"EMOLUMENTOS"_s, money("25.00")},
           {u"FETJ"_s, money("5.00")},
           {u"FUNDPERJ"_s, money("1.25")},
           {u"FUNPERJ"_s, money("1.25")},
           {u"FUNARPEN"_s, money("1.00")},
           {u"PMCMV"_s, zero},
           {u"FUNPGALERJ"_s, zero},
           {u"FUNPGT"_s, zero},
           {u"FUNDAC_PGUERJ"_s, zero},
           {u"ISS"_s, money("1.25")},
           {u"VALOR_SELO"_s, zero},
           {u"TOTAL"_s, money("34.75")}}}},
        {u"TIPO_PEDIDO"_s,
         {{{u"CD_DOMINIO"_s, u"ONUS"_s},
           {u"ID_TIPO_PEDIDO"_s, 1},
           {u"DESCRICAO"_s, u"CERTIDÃO DE ÔNUS REAIS"_s}},
          {{u"CD_DOMINIO"_s, u"PROT"_s},
           {u"ID_TIPO_PEDIDO"_s, 2},
           {u"DESCRICAO"_s, u"CERTIDÃO DE PROTESTO"_s}}}},
        {u"FINALIDADES"_s,
         {{{u"ID_FINALIDADE"_s, 1}, {u"DESCRICAO"_s, u"COMPRA E VENDA"_s}},
          {{u"ID_FINALIDADE"_s, 2}, {u"DESCRICAO"_s, u"INSTRUÇÃO DE PROCESSO"_s}}}},
        {u"TIPO_DOCUMENTO"_s,
         {{{u"CD_DOMINIO"_s, u"CPF"_s}, {u"ID_TIPO_DOCUMENTO"_s, 1}, {u"DESCRICAO"_s, u"CPF"_s}},
          {{u"CD_DOMINIO"_s, u"CNPJ"_s},
           {u"ID_TIPO_DOCUMENTO"_s, 2},
           {u"DESCRICAO"_s, u"CNPJ"_s}}}},
        {u"STATUS_TRANSACAO"_s,
         {{{u"CD_DOMINIO"_s, u"1"_s},
           {u"ID_STATUS_TRANSACAO"_s, 1},
           {u"DESCRICAO"_s, u"APROVADA"_s}}}},
        {u"STATUS_PEDIDO"_s,
         {{{u"CD_DOMINIO"_s, 1},
           {u"ID_STATUS_PEDIDO"_s, 1},
           {u"DESCRICAO"_s, u"PAGAMENTO REALIZADO"_s}},
          {{u"CD_DOMINIO"_s, 2}, {u"ID_STATUS_PEDIDO"_s, 2}, {u"DESCRICAO"_s, u"ATO GRATUITO"_s}}}},
        {u"MAQUINAS"_s,
         {{{u"NOME"_s, u"BALCAO-02"_s}, {u"SALVAR"_s, u"S"_s}, {u"LOGIN"_s, u"JOANA"_s}}}},
        {u"LOG"_s,
         {{{u"ID_LOG"_s, 2},
           {u"TELA"_s, u"CONSULTA"_s},
           {u"DATA"_s, day(1)},
           {u"HORA"_s, moment(1)},
           {u"DESCRICAO"_s, u"STATUS ALTERADO PARA EM EXIGÊNCIA"_s},
           {u"USUARIO"_s, u"JOANA"_s},
           {u"MAQUINA"_s, u"BALCAO-02"_s}}}},
    };
    for (const auto& [table, rows] : tables) {
        // Tested before the Inserter is built, because a table without columns would give it a
        // statement that cannot be prepared.
        if (!tableExists(transaction, table))
            continue;
        Inserter inserter(transaction, table, rows.first());
        for (const QVariantMap& row : rows)
            inserter.insert(row);
    }
}

// Does nothing when the database has no such generator, so a schema version without it can still
// be filled.
void setGenerator(db::Transaction& transaction, const char* name, int value) {
    const QString generator = QString::fromLatin1(name);
    if (!db::scalar(transaction, u"SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NOME"_s,
                    {{u"NOME"_s, generator}}))
        return;
    // A sequence name cannot be a bound parameter, so it goes into the text. In Firebird 3,
    // restarting with 300 makes the next number 301.
    db::Statement(transaction, u"ALTER SEQUENCE %1 RESTART WITH %2"_s.arg(generator).arg(value))
        .execute();
}

} // namespace

// Shapes the number like a UUID: order 7 gives "00000007-0000-4000-8000-000000000007". The
// remainder holds the first group to eight digits; the last group carries the whole number and
// keeps the IDs distinct.
QString orderCerp(int order) {
    return u"%1-0000-4000-8000-%2"_s.arg(order % 100000000, 8, 10, QChar(u'0'))
        .arg(order, 12, 10, QChar(u'0'));
}

// The IDs come in ascending order number, and paidEvery = 0 gives an empty list because the loop
// never starts. The defaults give 12 IDs.
QStringList paidOrders(const OfficeRows& rows) {
    QStringList paid;
    for (int i = 1; rows.paidEvery > 0 && i <= rows.orders; ++i)
        if (i % rows.paidEvery == 0)
            paid << orderCerp(i);
    return paid;
}

// PEDIDOS, EXIGENCIAS and MENSAGENS must exist, as they are not checked the way the reference
// tables are. An exception on the way skips the commit.
void fillOffice(db::Connection& local, const OfficeRows& rows) {
    db::Transaction transaction(local);
    {
        // The block destroys the Inserters, and with them their prepared statements, before the
        // transaction commits.
        Inserter orders(transaction, u"PEDIDOS"_s, order(1, rows));
        for (int i = 1; i <= rows.orders; ++i)
            orders.insert(order(i, rows));
        Inserter requirements(transaction, u"EXIGENCIAS"_s, requirement(1, rows.orders));
        // This first message is a sample for the columns and is not inserted, so it uses up no id.
        Inserter messages(transaction, u"MENSAGENS"_s, message(1, 1, 1));
        int messageId = 0;
        for (int j = 1; j <= rows.requirements; ++j) {
            requirements.insert(requirement(j, rows.orders));
            for (int ordem = 1; ordem <= rows.messagesEach; ++ordem)
                messages.insert(message(++messageId, j, ordem));
        }
        fillReferenceTables(transaction);
        // Rows are numbered from 1 without gaps, so each count is also the highest number used.
        // messageId ends at 240 with the defaults.
        setGenerator(transaction, "ID_PEDIDO", rows.orders);
        setGenerator(transaction, "ID_MENSAGEM", messageId);
        setGenerator(transaction, "ID_EXI_KELVO", rows.requirements);
        setGenerator(transaction, "ID_TABELA_CUSTAS", 2);
    }
    transaction.commit();
}

} // namespace testkit
