#pragma once
// The order listing (TFPedidos): the clerk lists the central's paid orders by dates or one CERP,
// opens an order's details and imports the listed orders into the register systems.

#include "central/client.h"
#include "ui/dataset_model.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTableView;
class QToolButton;
class Tdm;

class TFPedidos : public QDialog {
    Q_OBJECT

public:
    explicit TFPedidos(Tdm& dm, QWidget* parent = nullptr);

    QDateEdit* pkData1;
    QDateEdit* pkData2;
    QLineEdit* edPesquisa;
    QToolButton* SbConsultar;
    QToolButton* SbImportar;
    QTableView* Grid;
    QStatusBar* Barra;
    QLabel* pnQuantidade; // the second panel of Barra: the number of rows listed

    // The window's own SOAP component: the listing and the import's status calls go through it.
    central::SoapComponent HTTPRIO;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTopBar();
    void buildStatusBar();
    void consultar();
    void importar();
    void abrirDetalhes();

    Tdm& dm_;
    ui::DatasetModel* model_;
};
