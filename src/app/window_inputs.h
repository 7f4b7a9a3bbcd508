#pragma once
// The subsystems' windows take what they read, and the actions the program runs for them, from
// the data module through these; the windows themselves know nothing of it.

#include "registers/windows/parametros_window.h"
#include "requests/windows/consulta_window.h"
#include "requests/windows/pedidos_window.h"

class Tdm;

requests::PedidosInput pedidosInput(Tdm& dm);
requests::ConsultaInput consultaInput(Tdm& dm);
registers::ParametrosInput parametrosInput(Tdm& dm);
