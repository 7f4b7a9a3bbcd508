#pragma once
// The rows a synchronisation leaves for one order, written together: each requirement and each
// message as an insert (a new row, numbered by its generator) or an update of the row kept in
// step, gathered into EXECUTE BLOCKs so that an order costs one round trip, not one per row.

#include "db/decimal.h"
#include "db/statement_batch.h"
#include "requirements/readings.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace requirements {

struct RequirementRow {
    QVariant known; // ID_EXI_KELVO of the row kept in step; null for a new row
    int idExigencia = 0;
    int idPedido = 0;
    int numero = 0;
    QString descricao;
    QDate dtExigencia;
    QDate dtPrazo;
    std::optional<db::Decimal> valor; // none leaves a stored amount as it is
};

struct MessageRow {
    QVariant known; // ID_MENSAGEM of the row kept in step; null for a new row
    int idExigencia = 0;
    int ordem = 0; // written only with a new row
    QString chave;
    QString texto;
    Momento momento;
    QString autor;
};

void write(db::StatementBatch& batch, const RequirementRow& row, const QString& idCerp);

void write(db::StatementBatch& batch, const MessageRow& row);

} // namespace requirements
