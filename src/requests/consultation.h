#pragma once
// The consultation of the stored orders (eConsulta): the search by order dates, the marks, the
// synchronisation of the marked rows with the central and the status change. eConsulta holds
// the columns read from PEDIDOS and two that live only in memory: Check (the row's mark) and
// Sincronia (the text of the last synchronisation).

#include "db/dataset.h"
#include "requests/central_access.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

#include <functional>
#include <optional>
#include <span>

namespace requests {

// What the consultation's actions need besides eConsulta.
struct Consulta {
    CentralAccess janela; // the window's own component: listarPedidos
    CentralAccess modulo; // the data module's: the status marking and the requirements
    QString officeCode;   // the office's code at the central
    QString usuario;      // the logged-in user, for the log
    QString maquina;      // this computer's name, for the log
    // Writes one line of the activity log (the data module's GerarLog); raises on failure.
    std::function<void(const QString& Tela, const QDate& Data, const QTime& Hora,
                       const QString& Descricao, const QString& Usuario, const QString& Maquina)>
        GerarLog;
};

// An entry of the "Mudar Status" submenu and the status it sends.
struct EntradaStatus {
    QStringView caption;
    QStringView status;
    bool visivel;
};
std::span<const EntradaStatus> entradasMudarStatus();

// Replaces eConsulta with the stored orders whose DT_PEDIDO lies between D1 and D2 (inclusive),
// every mark clear. Returns the number of rows, or nullopt after a failure or a period that ends
// before it starts, which has been shown (eConsulta is then empty).
std::optional<int> Consultar(db::Connection& local, const QDate& D1, const QDate& D2,
                             db::Dataset& eConsulta);

// Replaces eConsulta with the stored orders of these CERPs, in the order given, every mark clear;
// a CERP that is not stored gives no row. Errors reach the caller.
void ConsultarCerps(db::Connection& local, const QStringList& cerps, db::Dataset& eConsulta);

// Sets every row's mark to pCheck.
void Marcar(db::Dataset& eConsulta, bool pCheck);

// Pulls the status and the requirements of every marked row from the central, all local writes
// in one transaction, and lists the orders the central does not know in a closing warning. On
// success every mark is clear and true is returned; on failure nothing of the run stays in the
// database or in eConsulta (marks included), the error has been shown and false is returned.
bool Sincronizar(const Consulta& consulta, db::Dataset& eConsulta);

// What a status change did.
struct MudancaStatus {
    QString statusAntigo; // the row's status before the change (StatusAntigo)
    bool centralAceitou;  // the central took the new status
    bool sincronizado;    // the change was logged and the rows synchronised afterwards
};

// Tells the central the current row's new status, logs the change whatever the central said,
// marks every row and synchronises them. nullopt when eConsulta has no row: then nothing is sent.
std::optional<MudancaStatus> MudarStatus(const Consulta& consulta, db::Dataset& eConsulta,
                                         const QString& status);

// The stored order with that ID_CERP, every column of PEDIDOS, positioned on its row.
db::Dataset LerPedido(db::Connection& local, const QString& idCerp);

} // namespace requests
