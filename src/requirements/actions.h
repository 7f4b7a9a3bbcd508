#pragma once
// What the requirement windows do, without the windows: list an order's requirements and the
// messages of one, conclude, synchronise, raise a requirement and send the office's reply. Each
// action that talks to the central runs in a transaction of its own on the local connection,
// shows the processing window and reports its own success or failure to the user; on failure
// nothing of it stays in the local database.

#include "db/dataset.h"
#include "requirements/context.h"

#include <QDate>
#include <QString>

namespace requirements {

// eExigencias: the order's requirements; the current row is the selected one.
db::Dataset abrirExigencias(db::Connection& local, const QString& idCerp);
// eMensagens: the messages of one requirement (its ID_EXIGENCIA).
db::Dataset abrirMensagens(db::Connection& local, int idExigencia);

// Tells the central that the selected requirement is fulfilled and sets its conclusion date to
// today, also over an earlier one; the row of `eExigencias` shows the new date. With no
// requirement listed it only warns.
bool ConcluirExigencia(const ContextoExigencias& contexto, const QString& idCerp,
                       db::Dataset& eExigencias);

// The requirements and messages of the order from the central.
bool SincronizarExigenciasDoPedido(const ContextoExigencias& contexto, const QString& idCerp);

struct NovaExigencia {
    QDate dtExigencia; // required here, but the central keeps its own date
    QDate dtPrazo;
    QString valor; // the amount field's text as typed ("1.234,50"); empty is zero
    QString descricao;
};

enum class CampoExigencia { Nenhum, DataExigencia, DataPrazo, Descricao };

// The first field the clerk still has to fill, with its warning shown; Nenhum when none.
CampoExigencia conferirExigencia(const NovaExigencia& exigencia);
// Raises the requirement at the central and brings it back with the identifier and number the
// central gave it. Call after conferirExigencia found nothing missing.
bool CadastrarExigencia(const ContextoExigencias& contexto, const QString& idCerp,
                        const NovaExigencia& exigencia);

// With an empty text, warns and gives false.
bool conferirResposta(const QString& texto);
// Sends the office's message on the selected requirement and records it at once, under the key
// the synchronisation builds when the central returns it stamped in the same second.
bool ResponderMensagem(const ContextoExigencias& contexto, const QString& idCerp,
                       const db::Dataset& eExigencias, const QString& texto);

} // namespace requirements
