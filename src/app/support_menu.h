#pragma once
// The main window's "Suporte" menu: sending the local database to support and clearing it. Each
// returns true when the program must end.

class Tdm;

bool enviarBancoDados(Tdm& dm);
bool limparBancoDados(Tdm& dm);
