#pragma once
// The consultation (TFConsulta): the clerk lists the stored orders of a range of order dates,
// marks rows and re-synchronises them with the central, changes an order's status, opens its
// details and its requirements, and re-sends the marked orders' acts to their register systems.

#include "central/client.h"
#include "requests/consultation.h"

#include <QColor>
#include <QDialog>

class QDateEdit;
class QLabel;
class QMenu;
class QStatusBar;
class QTableView;
class QToolButton;
class Tdm;
class ConsultaModel;

class TFConsulta : public QDialog {
    Q_OBJECT

public:
    explicit TFConsulta(Tdm& dm, QWidget* parent = nullptr);

    // The font colour of a free act's row and of the legend's square.
    static inline const QColor kCorGratuito{0, 101, 202};
    // The pointer's X within the grid where the mark column takes clicks, inclusive.
    static constexpr int kMarcaInicio = 9;
    static constexpr int kMarcaFim = 57;

    // Sets every row's mark.
    void Marcar(bool pCheck);

    QDateEdit* pkData1;
    QDateEdit* pkData2;
    QToolButton* SbConsultar;
    QToolButton* SbSincronizar;
    QToolButton* SbExigencias;
    QToolButton* sbReenviar;
    QTableView* Grid;
    QStatusBar* Barra;
    QLabel* pnQuantidade; // the second panel of Barra: the number of rows listed
    QLabel* shGratuito;   // the legend's square
    QMenu* PM;
    QMenu* miMudarStatus;

    // The current row's status just before its last change, for the log line.
    QString StatusAntigo;

    // The window's own SOAP component: the synchronisation's listing goes through it.
    central::SoapComponent HTTPRIO;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the consultation's actions need from the data module and this window.
    requests::Consulta consulta();
    QWidget* buildTopBar();
    void buildStatusBar();
    void buildMenu();
    void consultar();
    void sincronizar();
    void mudarStatus(const QString& status);
    void exigencias();
    void reenviar();
    void abrirDetalhes();
    // The pointer over the grid: the hand over the mark column, a click there toggles the mark.
    void ponteiro(const QPoint& global);
    void inverterMarca();

    Tdm& dm_;
    ConsultaModel* model_;
};
