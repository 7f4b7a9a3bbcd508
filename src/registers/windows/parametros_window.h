#pragma once
// The parameters window: the register-system locations (shown only), the RTD switch, the fee
// table and the central's environment with its WSDL address. The environment, the switch and
// the folder are stored by "Salvar" and discarded by "Cancelar" or Esc; a fee row is stored as
// soon as another request type is chosen or the window closes.

#include "central/addresses.h"
#include "db/dataset.h"
#include "registers/parameters.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace registers {

// What the parameters window reads from the office's run, and the reload after "Salvar".
struct ParametrosInput {
    db::Connection& local;     // FDCertidao: the fee table and the local PARAMETROS row
    db::Connection& gerencial; // FDGerencial: the management PARAMETROS row
    QString usuario;           // the logged-in user: only KELVO changes the RTD switch and folder
    central::CentralSettings settings; // where the central is, for each environment's address
    Parametros atuais;                 // the stored values the window starts from
    QString pathNotas;                 // the register systems' locations, shown only
    QString pathRgi;
    QString pathProtesto;
    QVariant aliquotaIss; // ALIQUOTA_ISS of the management row; null without one
    // Re-reads both PARAMETROS rows once "Salvar" has stored them.
    std::function<void()> recarregar;
};

} // namespace registers

// What the empty request-type list of the fee tab says.
inline const QString kSemNaturezas = QStringLiteral(
    "Nenhuma natureza: atualize as tabelas em \"WebService\" → \"Atualizar Tabelas\"");

class TFParametros : public QDialog {
    Q_OBJECT

public:
    explicit TFParametros(registers::ParametrosInput input, QWidget* parent = nullptr);

    // Fills the request types of the fee tab, each carrying its ID_TIPO_PEDIDO.
    void CarregarPedidos();

    QTabWidget* PC;
    QWidget* tbConexoes;
    QWidget* tbCustas;
    QWidget* TBGeral;
    QLineEdit* edBDNotas;
    QLineEdit* edBDRGI;
    QLineEdit* edBDPROTESTO;
    QCheckBox* ckRTD;
    QComboBox* cbNatureza;
    QLineEdit* edEmolumentos;
    QLineEdit* edFetj;
    QLineEdit* edFundperj;
    QLineEdit* edFunperj;
    QLineEdit* edFunarpen;
    QLineEdit* edPmcmv;
    QLineEdit* edValorSelo;
    QLineEdit* edFunpgalerj;
    QLineEdit* edFunpgt;
    QLineEdit* edFundacpguerj;
    QLineEdit* edIss;
    QLineEdit* edTotal;
    QLabel* lbIss;
    QToolButton* btCalcular;
    QToolButton* btSomar;
    QButtonGroup* RGAmbiente;
    QRadioButton* rbProducao;
    QRadioButton* rbHomologacao;
    QLineEdit* edURL;
    QLineEdit* edDiretorio;
    QPushButton* btSalvar;
    QPushButton* btCancelar;

    void done(int result) override;

private:
    QWidget* buildConexoes();
    QWidget* buildCustas();
    QWidget* buildGeral();
    void escolherAmbiente(int item);
    void salvar();
    void escolherNatureza(int index);
    void calcular();
    void somar();
    // The fee row (eTabCustas): shown in the edits, read back from them, stored.
    void mostrarCustas();
    void lerCustas();
    bool gravarCustas();
    void habilitarCustas();
    void mostrarAliquota();
    double aliquotaIss() const; // ALIQUOTA_ISS, in percent

    registers::ParametrosInput input_;
    QString ambiente_;
    QString url_;
    std::optional<db::Dataset> eTabCustas_; // set while a fee row is being edited
    QList<std::pair<QLineEdit*, const char*>> amountEdits_;
};
