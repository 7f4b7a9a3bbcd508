#include "app/data_module.h"
#include "requests/status_reporting.h"

void Tdm::MarcarStatus(const QString& CERP, const QString& STATUS) {
    requests::MarcarStatus({FDCertidao, soapComponent, centralSettings(), centralAccount}, CERP,
                           STATUS);
}

void Tdm::AjustarStatus() {
    requests::AjustarStatus({FDCertidao, soapComponent, centralSettings(), centralAccount});
}
