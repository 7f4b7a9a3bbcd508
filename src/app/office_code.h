#pragma once

class Tdm;

// The support function that changes the office's code at the central: asks for the support code,
// then for the new code, and stores it in the office's SERVENTIA row. True when it changed.
bool MudarCodigoServentia(Tdm& dm);
