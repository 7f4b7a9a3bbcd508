#pragma once
// Inspecting and changing the structure of a Firebird database: the operations the schema
// migrations are written in, plus the reads and generator draws other subsystems share.
//
// Each statement runs on its own and is committed at once (db::Connection::execute); none of
// these operations takes part in a transaction of the caller. The operations that begin by
// looking for an object skip what is already there, so a migration step can be run again after a
// partial failure.
//
// Names (tables, columns, constraints, indices, generators) are passed as Firebird stores them:
// upper case, unquoted. They go into the existence queries as parameters; where a statement takes
// no parameter (DDL), a name that is not a plain identifier is refused with a db::Error before
// anything runs (see db/sql_names.h). Column types, column definitions, default values, filters
// and select prefixes are SQL fragments written by our own code, never outside input.
//
// "Raises" below means a db::Error carrying exactly the operation's message; "warns" means the
// message goes to platform::TGeral::Aviso and the operation returns normally.

#include "db/firebird.h"
#include "db/prepared_statements.h"

#include <QChar>
#include <QString>
#include <QVariant>

#include <optional>

namespace db::TGeral {

// --- Reading and executing ----------------------------------------------------------------------

// Runs the statement as given; errors reach the caller.
void ExecutarSQL(const QString& sql, db::Connection& conexao);

// Adds 1 to the generator and returns its new value.
int ProximoId(const QString& generator, db::Connection& conexao);
// The same inside the transaction of a run's unit of work: a generator ignores transactions, so
// the number is the same, without a transaction (and its commit) of its own.
int ProximoId(const QString& generator, db::PreparedStatements& transacao);

// The first row's value of "SELECT <prefixo><campo> FROM <tabela> [WHERE <filtro>]", read from the
// result column campoResultado (campo itself when empty) as the kind letter says, compared without
// regard to case: 'I' int (0 when null or without rows), 'A' and 'S' QString (empty), 'F' double
// (0). Any other letter gives an invalid QVariant. campo, filtro and prefixo are our own SQL.
QVariant LerValor(const QString& tabela, const QString& campo, QChar tipo, db::Connection& conexao,
                  const QString& filtro = {}, const QString& prefixo = {},
                  const QString& campoResultado = {});

// Major version of the server's engine (3 for "3.0.11"). Raises "Não foi possível retornar a
// versão do Firebird!\r\rErro: ...".
int VersaoFirebird(db::Connection& conexao);

// Domain (RDB$FIELD_SOURCE) of the column, trimmed; empty when the column does not exist.
QString DominioDoCampo(const QString& tabela, const QString& campo, db::Connection& conexao);

// --- Existence checks ---------------------------------------------------------------------------

// Raises "Não foi possível verificar se o campo existe: ...".
bool CampoExisteDAC(const QString& campo, const QString& tabela, db::Connection& conexao);

// Warns "Erro na Verificação da Existência do Generator: ..." and gives false on failure.
bool GeneratorExiste(const QString& generator, db::Connection& conexao);

// --- Changing the schema ------------------------------------------------------------------------

// Adds the column when it is absent (an existing column is left as it is, whatever its type),
// then gives it the description and moves it to the position (1 = first) when these are given.
// Raises "Não foi possível criar o campo: ...".
void CriarCampoDAC(const QString& campo, const QString& tabela, const QString& tipo,
                   db::Connection& conexao, const QString& descricao = {},
                   std::optional<int> posicao = std::nullopt);

// Widens a text column (VARCHAR) to hold at least tamanho characters; a column already that wide,
// or one that does not exist, is left as it is. Raises "Não foi possível ampliar o campo: ...".
void AmpliarCampoDAC(const QString& campo, const QString& tabela, int tamanho,
                     db::Connection& conexao);

// Moves the column to the position (1 = first) when it exists.
void PosicionarCampo(const QString& tabela, const QString& campo, db::Connection& conexao,
                     int posicao);

// Makes the column NOT NULL. Raises "Não foi possível definir not null: ..." (on servers from
// version 3 on, also when the column still holds nulls).
void DefinirNotNull(const QString& campo, const QString& tabela, db::Connection& conexao);

// Gives the column the default value, an SQL literal written by our own code ("0", "'N'").
void DefinirPadrao(const QString& tabela, const QString& campo, db::Connection& conexao,
                   const QString& valor);

// Adds the primary-key constraint of that name on the columns ("ID_A" or "ID_A,ID_B") unless the
// table already has it; with recriar, an existing one is dropped and added again. Raises "Não foi
// possível criar a chave primária: ..." (also when the table has a key under another name).
void CriarChavePrimariaDAC(const QString& tabela, const QString& nome, const QString& campos,
                           db::Connection& conexao, bool recriar);

// Drops the index when it exists. Raises "Não foi possível remover o índice: ...".
void RemoverIndiceDAC(const QString& nome, db::Connection& conexao);

// Drops the constraint when an index of that name exists (a key's index carries its name).
void RemoverConstraint(const QString& tabela, const QString& nome, db::Connection& conexao);

// Switch off / on every index of the table except the system-named ones and those whose names
// begin with "PK" or "FK" (the keys). Warn "ERRO AO DESATIVAR ÍNDICES!..." / "ERRO AO ATIVAR
// ÍNDICES!...".
void DesativarIndices(const QString& tabela, db::Connection& conexao);
void AtivarIndices(const QString& tabela, db::Connection& conexao);

// Creates the generator at the start value when it does not exist; an existing one keeps its
// value. Warns "Erro na Criação do Generator: ...".
void CriarGenerator(const QString& nome, qint64 valorInicial, db::Connection& conexao);

// Creates the table from the column definitions (our own SQL) when it does not exist. Raises
// "ERRO NA CRIAÇÃO DA TABELA: ...".
void CriarTabela(const QString& tabela, const QString& definicoes, db::Connection& conexao);

} // namespace db::TGeral
