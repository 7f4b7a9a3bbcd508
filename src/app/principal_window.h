#pragma once
// The main window: the hub from which every function is reached, with the office's identification,
// the connected register systems, the environment and whether this computer is online.

#include "central/client.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QMenuBar;
class QStatusBar;
class QToolButton;
class QAction;
class Tdm;

class TFPrincipal : public QDialog {
    Q_OBJECT

public:
    explicit TFPrincipal(Tdm& dm, QWidget* parent = nullptr);
    // Swaps in the new executable when an update was accepted and downloaded.
    ~TFPrincipal() override;

    // (Re)connects the register systems and shows the list of connected systems.
    void VerificarConexoes();
    // The central's public site for the environment: homologation only for "H".
    QString websiteAddress() const;

    QToolButton* SbListarPedidos;
    QToolButton* SbConsultar;
    QToolButton* sbAssinar;
    QToolButton* sbWebsite;
    QToolButton* SbParametros;
    QToolButton* SbAtualizar;
    QToolButton* sbUpdate;
    QLabel* lbVersao;
    QLabel* lbAtualizacao;
    QLabel* lbCodigo;
    QLabel* lbServentia;
    QLabel* lbResponsavel;
    QWidget* ImOnline; // the online mark and the word "ONLINE"
    QWidget* ImOffline;
    QListWidget* lsSistemas;
    QStatusBar* Barra;
    QMenuBar* Menu;
    QAction* miAtualizarTabelas;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildTopBand();
    void buildMenu();
    QWidget* buildCentre();
    void buildStatusBar();
    void showOffice();
    void showEnvironment();
    void atualizarTabelas();
    void abrirAssinatura();
    void atualizarSistema();

    Tdm& dm_;
    central::SoapComponent soap_; // the window's own SOAP component
    QLabel* environmentPanel_ = nullptr;
};
