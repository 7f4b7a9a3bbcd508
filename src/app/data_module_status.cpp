/*
 * Reports order statuses to the central, each call building its access anew on the data module's
 * own SOAP component.
 */
#include "app/data_module.h"
#include "app/order_actions.h"
#include "requests/status_reporting.h"

void Tdm::MarcarStatus(const QString& CERP, const QString& STATUS) {
    requests::MarcarStatus(centralAccess(*this, soapComponent_), CERP, STATUS);
}

void Tdm::AjustarStatus() {
    requests::AjustarStatus(centralAccess(*this, soapComponent_));
}
