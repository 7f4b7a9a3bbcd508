#pragma once
// The consultation (TFConsulta): the clerk lists the stored orders of a range of order dates,
// marks rows and re-synchronises them with the central, changes an order's status, opens its
// details and its requirements, and re-sends the marked orders' acts to their register systems.

#include "central/client.h"
#include "db/dataset.h"
#include "requests/consultation.h"
#include "requirements/context.h"
#include "ui/order_list_window.h"

#include <QColor>

#include <functional>

class QLabel;
class QMenu;
class QToolButton;
class ConsultaModel;

namespace requests {

// What the consultation reads from the office's run, and the actions the program runs for it.
struct ConsultaInput {
    db::Connection& local; // FDCertidao: the stored orders
    QString usuario;       // the logged-in user, under whom grid widths are kept
    // What the consultation's actions need, the listing through the given window component.
    std::function<Consulta(central::SoapComponent& HTTPRIO)> consulta;
    // What the requirements window of an order needs.
    requirements::ContextoExigencias exigencias;
    // "Reenviar": the marked rows written again into their systems.
    std::function<bool(db::Dataset& eConsulta)> reenviar;
    // "Conferir com a central" over the period, through the window's component.
    std::function<bool(central::SoapComponent& HTTPRIO, const QDate& D1, const QDate& D2)>
        conferir = {};
};

} // namespace requests

class TFConsulta : public ui::OrderListWindow {
    Q_OBJECT

public:
    explicit TFConsulta(requests::ConsultaInput input, QWidget* parent = nullptr);

    // The font colour of a free act's row and of the legend's square.
    static inline const QColor kCorGratuito{0, 101, 202};
    // The pointer's X within the grid where the mark column takes clicks, inclusive.
    static constexpr int kMarcaInicio = 9;
    static constexpr int kMarcaFim = 57;

    // Sets every row's mark.
    void Marcar(bool pCheck);

    QToolButton* SbSincronizar;
    QToolButton* SbExigencias;
    QToolButton* sbReenviar;
    QToolButton* sbConferir;
    QLabel* shGratuito; // the legend's square
    QMenu* PM;
    QMenu* miMudarStatus;

    // The current row's status just before its last change, for the log line.
    QString StatusAntigo;

    // The window's own SOAP component: the synchronisation's listing goes through it.
    central::SoapComponent HTTPRIO;
    // The stored orders listed, with their marks; closing the window discards them.
    db::Dataset eConsulta;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTopBar();
    void addLegend(); // the free acts' colour in the count bar
    void buildMenu();
    void consultar();
    void sincronizar();
    void mudarStatus(const QString& status);
    void exigencias();
    void reenviar();
    void conferir();
    void abrirDetalhes();
    // The pointer over the grid: the hand over the mark column, a click there toggles the mark.
    void ponteiro(const QPoint& global);
    void inverterMarca();
    // Toggles the mark of the current row (the click above, or Space).
    void alternarMarca();

    requests::ConsultaInput input_;
    ConsultaModel* model_;
};
