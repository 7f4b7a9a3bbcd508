#pragma once
// The order listing (TFPedidos): the clerk lists the central's paid orders by dates or one CERP,
// opens an order's details and imports the listed orders into the register systems.

#include "central/client.h"
#include "db/dataset.h"
#include "db/firebird.h"
#include "ui/dataset_model.h"
#include "ui/order_list_window.h"

#include <functional>

class QLineEdit;

namespace requests {

// What the listing reads from the office's run, and the import the program runs for it.
struct PedidosInput {
    db::Connection& local;                  // FDCertidao: the service description's address
    central::CentralSettings settings;      // where the central is
    const central::CentralAccount& account; // the office's account at the central
    QString officeCode;                     // the office's code at the central
    QString usuario;                        // the logged-in user, under whom grid widths are kept
    // "Importar": every order the list shows, the statuses told through the given component;
    // true when the whole run succeeded.
    std::function<bool(db::Dataset& mPedidos, central::SoapComponent& HTTPRIO)> importar;
};

} // namespace requests

class TFPedidos : public ui::OrderListWindow {
    Q_OBJECT

public:
    explicit TFPedidos(requests::PedidosInput input, QWidget* parent = nullptr);

    QLineEdit* edPesquisa;
    QToolButton* SbImportar;

    // The window's own SOAP component: the listing and the import's status calls go through it.
    central::SoapComponent HTTPRIO;
    // The orders listed from the central, columns of PEDIDOS; closing the window discards them.
    db::Dataset mPedidos;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTopBar();
    void consultar();
    void importar();
    void abrirDetalhes();

    requests::PedidosInput input_;
    ui::DatasetModel* model_;
};
