#include "app/data_module.h"
#include "app/login.h"
#include "support/office_code.h"

// Apart from the data module's own file: the support code's guard comes from the login, which
// itself works on the data module.
bool Tdm::MudarCodigoServentia() {
    return support::MudarCodigoServentia(FDGerencial_, supportCodeGuard(*this), office_);
}
