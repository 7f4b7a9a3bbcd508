// The toolkit's operations that change the schema. Each looks first and changes only what is
// missing, except CriarChavePrimariaDAC with recriar.

#include "db/schema_lookup.h"
#include "db/schema_toolkit.h"
#include "db/schema_toolkit_support.h"
#include "db/sql_names.h"

#include "platform/dialogs.h"

namespace db::TGeral {

using db::checkedIdentifier;
using namespace db::toolkit;

namespace {

// Servers before 3 take the description written straight into the system table; later ones
// refuse writes there and take COMMENT ON, which has no parameters: the text goes in as a quoted
// literal.
void describeColumn(const QString& tabela, const QString& campo, const QString& descricao,
                    db::Connection& conexao) {
    // The system table compares the names as data, so they go in as parameters; an update that
    // matches no column changes nothing and raises no error.
    if (VersaoFirebird(conexao) < 3) {
        conexao.execute(
            QStringLiteral("UPDATE RDB$RELATION_FIELDS SET RDB$DESCRIPTION = :DESCRICAO "
                           "WHERE (RDB$RELATION_NAME = :TABELA) AND "
                           "(RDB$FIELD_NAME = :CAMPO)"),
            {{QStringLiteral("DESCRICAO"), descricao},
             {QStringLiteral("TABELA"), tabela},
             {QStringLiteral("CAMPO"), campo}});
    } else {
        // Here the names become part of the statement's text, so both pass checkedIdentifier, and
        // sqlLiteral quotes the description: an apostrophe in it must not end the literal early.
        conexao.execute(QStringLiteral("COMMENT ON COLUMN ") + checkedIdentifier(tabela) + u'.' +
                        checkedIdentifier(campo) + QStringLiteral(" IS ") +
                        db::sqlLiteral(descricao));
    }
}

} // namespace

// The steps are separate statements, each committed by conexao.execute before the next. The
// description and the position are applied only to a column that this very call has added: for an
// existing one the method returns at the check.
void CriarCampoDAC(const QString& campo, const QString& tabela, const QString& tipo,
                   db::Connection& conexao, const QString& descricao, std::optional<int> posicao) {
    try {
        // Built before the lookup, so a name that is not a plain identifier is refused even when
        // there would be nothing to add. The type is an SQL fragment and goes in unchecked.
        const QString sql = QStringLiteral("ALTER TABLE ") + checkedIdentifier(tabela) +
                            QStringLiteral(" ADD ") + checkedIdentifier(campo) + u' ' + tipo;
        if (columnExists(conexao, campo, tabela))
            return;
        conexao.execute(sql);
        if (!descricao.isEmpty())
            describeColumn(tabela, campo, descricao, conexao);
        // An absent position means that the column stays where ADD put it, at the end of the
        // table. PosicionarCampo looks the column up again and finds it, since the ADD is already
        // committed.
        if (posicao)
            PosicionarCampo(tabela, campo, conexao, *posicao);
    } catch (const db::Error& e) {
        // Failures of the later steps end here too. One that already carries a composed text, such
        // as that of CampoExisteDAC, appears whole after "Mensagem:" in the new text.
        throw methodFailure(QStringLiteral("Não foi possível criar o campo: "), campo,
                            QStringLiteral("CriarCampoDAC"), e);
    }
}

void AmpliarCampoDAC(const QString& campo, const QString& tabela, int tamanho,
                     db::Connection& conexao) {
    try {
        const QString sql = QStringLiteral("ALTER TABLE ") + checkedIdentifier(tabela) +
                            QStringLiteral(" ALTER COLUMN ") + checkedIdentifier(campo) +
                            QStringLiteral(" TYPE VARCHAR(%1)").arg(tamanho);
        // The length in characters belongs to the column's domain, not to the column itself, so
        // the query follows RDB$FIELD_SOURCE to RDB$FIELDS.
        const auto largura = firstValue(
            conexao,
            QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                           "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                           "WHERE R.RDB$RELATION_NAME = :TABELA AND R.RDB$FIELD_NAME = :CAMPO"),
            {{QStringLiteral("TABELA"), tabela}, {QStringLiteral("CAMPO"), campo}});
        // The width never shrinks: with tamanho 60, a column of 40 goes on to the ALTER, while one
        // of 60 or 80 returns here. No row means no such column, which is not an error.
        if (!largura || largura->toInt() >= tamanho)
            return;
        conexao.execute(sql);
    } catch (const db::Error& e) {
        throw methodFailure(QStringLiteral("Não foi possível ampliar o campo: "), campo,
                            QStringLiteral("AmpliarCampoDAC"), e);
    }
}

// Has no error text of its own: a failed lookup arrives with the message of CampoExisteDAC, a
// failed ALTER with the server's own.
void PosicionarCampo(const QString& tabela, const QString& campo, db::Connection& conexao,
                     int posicao) {
    if (CampoExisteDAC(campo, tabela, conexao))
        conexao.execute(QStringLiteral("ALTER TABLE ") + checkedIdentifier(tabela) +
                        QStringLiteral(" ALTER ") + checkedIdentifier(campo) +
                        QStringLiteral(" POSITION ") + QString::number(posicao));
}

// Both branches lead to the same column property, but they treat an absent column differently: the
// UPDATE matches no row and passes quietly, while the ALTER TABLE is refused by the server and
// raised below.
void DefinirNotNull(const QString& campo, const QString& tabela, db::Connection& conexao) {
    try {
        if (VersaoFirebird(conexao) < 3) {
            conexao.execute(QStringLiteral("UPDATE RDB$RELATION_FIELDS SET RDB$NULL_FLAG = 1 "
                                           "WHERE RDB$FIELD_NAME = :CAMPO AND "
                                           "RDB$RELATION_NAME = :TABELA"),
                            {{QStringLiteral("CAMPO"), campo}, {QStringLiteral("TABELA"), tabela}});
        } else {
            conexao.execute(QStringLiteral("ALTER TABLE ") + checkedIdentifier(tabela) +
                            QStringLiteral(" ALTER ") + checkedIdentifier(campo) +
                            QStringLiteral(" SET NOT NULL"));
        }
    } catch (const db::Error& e) {
        // Uses failure and not methodFailure because this text has no "Método:" line; the cause's
        // codes are kept either way.
        throw failure(QStringLiteral("Não foi possível definir not null: ") + campo +
                          QStringLiteral("\r\rErro: ") + e.text(),
                      e);
    }
}

// The value is appended as it stands, so a text default must bring its own quotes. Rows already in
// the table keep their values: a default serves later inserts that leave the column out.
void DefinirPadrao(const QString& tabela, const QString& campo, db::Connection& conexao,
                   const QString& valor) {
    conexao.execute(QStringLiteral("ALTER TABLE ") + checkedIdentifier(tabela) +
                    QStringLiteral(" ALTER COLUMN ") + checkedIdentifier(campo) +
                    QStringLiteral(" SET DEFAULT ") + valor);
}

// A missing key leads to one ADD; an existing one leads to nothing without recriar, and to a DROP
// followed by an ADD with it.
void CriarChavePrimariaDAC(const QString& tabela, const QString& nome, const QString& campos,
                           db::Connection& conexao, bool recriar) {
    try {
        const QString alterTable = QStringLiteral("ALTER TABLE ") + checkedIdentifier(tabela);
        // The column list is checked ahead of the DROP below. Were it checked only while building
        // the ADD, a bad list would be refused after the old key had gone.
        const QString columns = db::checkedIdentifierList(campos);
        // Called for its refusal alone; the statements below then join nome as it is.
        checkedIdentifier(nome);

        bool exists = primaryKeyExists(conexao, tabela, nome);
        if (exists && recriar) {
            // This commits on its own, before the ADD. If the ADD then fails, the next call finds
            // no key of this name and goes straight to adding it.
            conexao.execute(alterTable + QStringLiteral(" DROP CONSTRAINT ") + nome);
            exists = false;
        }
        if (!exists)
            conexao.execute(alterTable + QStringLiteral(" ADD CONSTRAINT ") + nome +
                            QStringLiteral(" PRIMARY KEY (") + columns + u')');
    } catch (const db::Error& e) {
        throw methodFailure(QStringLiteral("Não foi possível criar a chave primária: "), nome,
                            QStringLiteral("CriarChavePrimariaDAC"), e);
    }
}

void RemoverIndiceDAC(const QString& nome, db::Connection& conexao) {
    try {
        const QString sql = QStringLiteral("DROP INDEX ") + checkedIdentifier(nome);
        if (indexExists(conexao, nome))
            conexao.execute(sql);
    } catch (const db::Error& e) {
        throw methodFailure(QStringLiteral("Não foi possível remover o índice: "), nome,
                            QStringLiteral("RemoverIndiceDAC"), e);
    }
}

void RemoverConstraint(const QString& tabela, const QString& nome, db::Connection& conexao) {
    const QString sql = QStringLiteral("ALTER TABLE ") + checkedIdentifier(tabela) +
                        QStringLiteral(" DROP CONSTRAINT ") + checkedIdentifier(nome);
    // The lookup goes by the index's name alone and does not ask which table it belongs to. A
    // constraint without an index of its name, such as a CHECK, is left in place.
    if (indexExists(conexao, nome))
        conexao.execute(sql);
}

// The start value is the generator's current value, not the first number drawn: with 100, the
// first ProximoId returns 101.
void CriarGenerator(const QString& nome, qint64 valorInicial, db::Connection& conexao) {
    try {
        const QString& generator = checkedIdentifier(nome);
        if (generatorExists(conexao, nome))
            return;
        // One transaction: a program killed between the two would leave the generator at 0,
        // which the next run, finding it, would keep.
        db::Transaction create(conexao);
        db::Statement(create, QStringLiteral("CREATE GENERATOR ") + generator).execute();
        // Prepared after the CREATE has run, because its text names the new generator. Both
        // statements are temporaries that end with their own line, so neither is still alive at
        // the commit.
        db::Statement(create, QStringLiteral("SET GENERATOR ") + generator +
                                  QStringLiteral(" TO ") + QString::number(valorInicial))
            .execute();
        create.commit();
    } catch (const db::Error& e) {
        // Warns instead of raising, so the caller goes on and cannot tell from the call that the
        // generator is missing.
        platform::TGeral::Aviso(QStringLiteral("Erro na Criação do Generator: ") + nome +
                                QStringLiteral("\r\rMensagem: ") + e.text());
    }
}

void CriarTabela(const QString& tabela, const QString& definicoes, db::Connection& conexao) {
    try {
        const QString sql = QStringLiteral("CREATE TABLE ") + checkedIdentifier(tabela) +
                            QStringLiteral(" (") + definicoes + QStringLiteral(") ");
        // Only the name is looked up: an existing table is not compared with definicoes, so
        // columns added to the definitions later need a CriarCampoDAC.
        if (!tableExists(conexao, tabela))
            conexao.execute(sql);
    } catch (const db::Error& e) {
        throw failure(QStringLiteral("ERRO NA CRIAÇÃO DA TABELA: ") + tabela +
                          QStringLiteral("\r\rMSG: ") + e.text(),
                      e);
    }
}

} // namespace db::TGeral
