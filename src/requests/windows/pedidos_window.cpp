/*
 * Lists the central's orders in memory, shows their details and hands them over for import.
 * Listing and import share the data set mPedidos and the component HTTPRIO, which the constructor
 * prepares before either can run. The model reads mPedidos too, so it is suspended while the list
 * is filled, imported or discarded.
 */
#include "requests/windows/pedidos_window.h"

#include "central/configured_service.h"
#include "db/schema_toolkit.h"
#include "platform/clock.h"
#include "requests/central_access.h"
#include "requests/listing.h"
#include "requests/windows/detalhes_window.h"
#include "requests/windows/order_grid.h"
#include "ui/abrir_form.h"
#include "ui/icon.h"
#include "ui/window_controls.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

QList<ui::GridColumn> gridColumns() {
    using requests::orderColumn;
    return {orderColumn(u"DS_PD_TIPO_ATO_EXT"_s, 9, true),
            orderColumn(u"DT_PEDIDO"_s, 11),
            orderColumn(u"HR_PEDIDO"_s, 7),
            orderColumn(u"NU_REQUISICAO"_s, 18),
            orderColumn(u"DS_PD_DS_TIPO_PEDIDO_EXT"_s, 15, true),
            orderColumn(u"DS_PD_FINALIDADE_EXT"_s, 23),
            orderColumn(u"DS_PD_STATUS_PEDIDO_EXT"_s, 20, true),
            orderColumn(u"DS_REQUERENTE"_s, 28),
            orderColumn(u"NU_VALOR_TOTAL"_s, 7)};
}

QString urlWsdl(db::Connection& local) {
    return db::TGeral::LerValor(u"PARAMETROS"_s, u"URLWSDL"_s, u'S', local).toString();
}

} // namespace

TFPedidos::TFPedidos(requests::PedidosInput input, QWidget* parent)
    : ui::OrderListWindow(u"FPedidos"_s, parent), input_(std::move(input)) {
    // The address is read once, while the window is built, so a later change of the parameter does
    // not alter this title.
    setWindowTitle(u"PEDIDOS - Serventia: "_s + input_.officeCode + u" - URL: "_s +
                   urlWsdl(input_.local));

    requests::prepararComponenteListagem(HTTPRIO);

    model_ = new ui::DatasetModel(mPedidos, gridColumns(), this);
    // buildTopBar runs before the filters are installed, because it creates the CERP field and
    // sets up the date fields they watch.
    layOut(buildTopBar(), *model_, input_.usuario, [this] { abrirDetalhes(); });

    // Keys reach the window before its controls.
    for (QWidget* control : {static_cast<QWidget*>(pkData1), static_cast<QWidget*>(pkData2),
                             static_cast<QWidget*>(edPesquisa), static_cast<QWidget*>(Grid)})
        control->installEventFilter(this);
}

QWidget* TFPedidos::buildTopBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    ui::addDateRange(bar, row, pkData1, pkData2);
    edPesquisa = new QLineEdit(bar);
    edPesquisa->setObjectName(u"edPesquisa"_s);
    edPesquisa->setMinimumWidth(edPesquisa->fontMetrics().averageCharWidth() * 40);
    row->addWidget(ui::labelled(bar, u"CERP"_s, edPesquisa));
    SbConsultar = ui::speedButton(bar, u"SbConsultar"_s, u"Consultar"_s,
                                  u"VISUALIZAR PEDIDOS DISPONÍVEIS NO WEBSERVICE"_s,
                                  ui::icon(u"edit-find"_s, QStyle::SP_FileDialogContentsView));
    SbImportar = ui::speedButton(bar, u"SbImportar"_s, u"Importar"_s, u"IMPORTAR PEDIDOS"_s,
                                 ui::icon(u"document-import"_s, QStyle::SP_ArrowDown));
    row->addWidget(SbConsultar);
    row->addWidget(SbImportar);
    row->addStretch();
    connect(SbConsultar, &QToolButton::clicked, this, &TFPedidos::consultar);
    connect(SbImportar, &QToolButton::clicked, this, &TFPedidos::importar);
    return bar;
}

void TFPedidos::consultar() {
    // No choice between dates and CERP is made here; both go into the query as they stand in the
    // fields.
    const requests::ListingQuery query{input_.officeCode, edPesquisa->text(), pkData1->date(),
                                       pkData2->date()};
    std::optional<int> shown;
    {
        const ui::SuspendGuard suspenso(*model_);
        shown = requests::ListarPedidos(
            {input_.local, input_.account,
             central::configuredService(input_.local, HTTPRIO, input_.settings)},
            query, mPedidos);
    }
    // Without a value there is nothing to announce. A count of zero is a value and is passed on.
    if (!shown)
        return;
    ui::showFound(*shown, Grid, pkData1);
}

void TFPedidos::importar() {
    // Painting resumes only after the guard's block has ended, so the grid is redrawn with the
    // model already back in use.
    Grid->setUpdatesEnabled(false);
    bool imported = false;
    {
        const ui::SuspendGuard suspenso(*model_);
        imported = input_.importar(mPedidos, HTTPRIO);
    }
    Grid->setUpdatesEnabled(true);
    // After a failed import the focus stays where it was.
    if (imported)
        pkData1->setFocus();
}

void TFPedidos::abrirDetalhes() {
    if (mPedidos.eof())
        return;
    // The listing itself is passed on, positioned on the current row; nothing is read again from
    // the database or the central.
    ui::TGeral::AbrirForm<TFDetalhes>(mPedidos);
}

void TFPedidos::done(int result) {
    // Closing the window discards the list.
    model_->suspend();
    // Only after the suspension above may the rows disappear, as the model was still showing them.
    mPedidos = db::Dataset();
    QDialog::done(result);
}

bool TFPedidos::eventFilter(QObject* watched, QEvent* event) {
    // Letting only key presses through is what makes the cast below valid.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    // The date keys get the first chance; a key used there is not examined again.
    if (ui::dateRangeKey(this, watched, key, pkData1, pkData2, SbConsultar))
        return true;
    // Enter in the CERP field consults, as the button beside it.
    if (watched == edPesquisa && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
        // Going through the button means that Enter does nothing while the button is disabled.
        SbConsultar->click();
        // Swallowed here, Enter cannot also press a default button of the dialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
