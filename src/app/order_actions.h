#pragma once
// The order actions as the listing and consultation windows run them on the data module. The
// command line calls the same ones, so both front ends share every rule, message and transaction.

#include "central/client.h"
#include "requests/central_access.h"
#include "requests/consultation.h"
#include "requirements/context.h"

#include <functional>

class Tdm;

// The central through the given SOAP component (a window's own, or the data module's).
requests::CentralAccess centralAccess(Tdm& dm, central::SoapComponent& component);

// The requirement actions on the data module: its own component, the office and the user.
requirements::ContextoExigencias contextoExigencias(Tdm& dm);

// Writes a line of the activity log for the screen named, under the logged-in user and this
// computer.
std::function<void(const QString& descricao)> registroDe(Tdm& dm, const QString& tela);

// "Reenviar" of the consultation: the marked stored orders of eConsulta written again into their
// systems.
bool ReenviarMarcados(Tdm& dm, db::Dataset& eConsulta);

// "Importar" of the listing: every order mPedidos shows, the statuses told through the listing's
// component with one client for the run. orderHandled, when set, hears of each order
// whose act and status went through. True when the whole run succeeded.
bool ImportarListados(Tdm& dm, db::Dataset& mPedidos, central::SoapComponent& HTTPRIO,
                      const std::function<void(int listed)>& orderHandled = {});

// "Conferir com a central" over a period of order dates (see requests/reconciliation.h): the
// orders the central shows taken up that PEDIDOS lacks are shown in one question and imported on
// a yes, through the given component. encontrados, when set, hears of them first. True when
// nothing failed.
bool ConferirComCentral(Tdm& dm, central::SoapComponent& HTTPRIO, const QDate& from,
                        const QDate& to,
                        const std::function<void(const db::Dataset& faltantes)>& encontrados = {});

// What the consultation's actions need: its listing calls go through the window's component, the
// status marking and the requirements through the data module's; changes are logged under the
// logged-in user and this computer.
requests::Consulta consultaDe(Tdm& dm, central::SoapComponent& HTTPRIO);
