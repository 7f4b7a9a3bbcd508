/*
 * Lists the stored orders of a date range in a grid and runs the clerk's actions on them.
 * Everything works on one data set, eConsulta, which the grid's model reads: actions that may
 * change its rows run while the model is suspended, and changed marks are announced through
 * marcasMudaram. A second view laid over the grid shares its model and selection, so both must be
 * kept aligned. Mouse and key events of the controls pass through one event filter, which turns
 * the pointer's position into a cursor shape and a click under the hand into a toggled mark.
 */
#include "requests/windows/consulta_window.h"

#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "requests/consultation.h"
#include "requests/reenvio.h"
#include "requests/windows/detalhes_window.h"
#include "requests/windows/order_grid.h"
#include "requirements/windows/exigencias_window.h"
#include "ui/abrir_form.h"
#include "ui/dataset_model.h"
#include "ui/grid_keys.h"
#include "ui/icon.h"
#include "ui/window_controls.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

// The grid's model: the mark as a check box with no text, free acts in their colour.
class ConsultaModel : public ui::DatasetModel {
public:
    using ui::DatasetModel::DatasetModel;

    // Answers for the mark column and the text colour and leaves the rest to the base class. A row
    // past the current count gets an empty value before any field is read.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const bool marca = index.column() == 0;
        // A null Check converts to false and so shows as an empty box.
        if (marca && role == Qt::CheckStateRole)
            return dataset().value(index.row(), u"Check"_s).toBool() ? Qt::Checked : Qt::Unchecked;
        // Without this the base class would be asked for the text of Check, which could then
        // appear beside the box.
        if (marca && role == Qt::DisplayRole)
            return {};
        // The colour depends on the row alone, so every cell of a free act gets it; the empty
        // value leaves the view its usual colour.
        if (role == Qt::ForegroundRole)
            return dataset().value(index.row(), u"ATO_GRATUITO"_s).toString() == u"S"_s
                       ? QVariant(TFConsulta::kCorGratuito)
                       : QVariant();
        return ui::DatasetModel::data(index, role);
    }

    // The marks of every row were changed in the data set.
    void marcasMudaram() {
        // An empty list has no last row to name. With three rows the signal covers (0, 0) to (2,
        // 0), which repaints the boxes in both views without a model reset, and so without losing
        // the selection.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    }
};

namespace {

// Check has to stay first: the model draws its box in column 0 and the fixed view hides every
// column from 1 on.
QList<ui::GridColumn> gridColumns() {
    using requests::orderColumn;
    return {orderColumn(u"Check"_s, 4),
            orderColumn(u"DS_PD_TIPO_ATO_EXT"_s, 9, true),
            orderColumn(u"DT_PEDIDO"_s, 8),
            orderColumn(u"HR_PEDIDO"_s, 8),
            orderColumn(u"DS_PD_DS_TIPO_PEDIDO_EXT"_s, 17, true),
            orderColumn(u"DS_PD_FINALIDADE_EXT"_s, 13),
            orderColumn(u"DS_PD_STATUS_PEDIDO_EXT"_s, 14, true),
            orderColumn(u"DS_REQUERENTE"_s, 15),
            orderColumn(u"NU_VALOR_TOTAL"_s, 9),
            orderColumn(u"ID_CERP"_s, 22),
            orderColumn(u"Sincronia"_s, 17, true)};
}

// Runs an action whenever the watched widget is resized.
class AoRedimensionar : public QObject {
public:
    // The watched widget becomes the parent and deletes this object, so the creator need not keep
    // the pointer.
    AoRedimensionar(QWidget& watched, std::function<void()> action)
        : QObject(&watched), action_(std::move(action)) {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            action_();
        // False lets the resize travel on to the widget; true would swallow it.
        return false;
    }

private:
    std::function<void()> action_;
};

// The mark column stays in place when the grid scrolls sideways: a second view of the same
// model, showing only that column, laid over the grid's left edge.
QTableView* fixarPrimeiraColuna(QTableView& grid, ConsultaModel& model) {
    // As a child of the grid the overlay moves with it and is deleted with it.
    auto* fixa = new QTableView(&grid);
    fixa->setObjectName(u"GridFixa"_s);
    fixa->setModel(&model);
    // A row chosen in either view becomes current in both. This has to follow setModel, which
    // gives a view a fresh selection model of its own.
    fixa->setSelectionModel(grid.selectionModel());
    // A click on the overlay leaves the keyboard focus on the grid, where the key filters are
    // installed.
    fixa->setFocusPolicy(Qt::NoFocus);
    fixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fixa->setSelectionBehavior(QAbstractItemView::SelectRows);
    fixa->verticalHeader()->hide();
    fixa->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixa->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hidden bar still holds the overlay's scroll position, which the connections below keep
    // equal to the grid's.
    fixa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both views must count in the same unit, rows or pixels, or one bar value would mean two
    // different positions.
    fixa->setVerticalScrollMode(grid.verticalScrollMode());
    fixa->setFrameShape(QFrame::NoFrame);
    grid.viewport()->stackUnder(fixa);

    // Brings the overlay back in line with the grid. It sets absolute values and adds nothing up,
    // so it may run any number of times.
    const auto arrumar = [&grid, fixa, &model] {
        for (int column = 1; column < model.columnCount(); ++column)
            fixa->setColumnHidden(column, true);
        fixa->setColumnWidth(0, grid.columnWidth(0));
        fixa->verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
        // The origin lies just inside the grid's frame. The overlay has a header of its own, so
        // its height is header plus viewport: 25 and 300 pixels give 325.
        fixa->setGeometry(grid.frameWidth(), grid.frameWidth(), grid.columnWidth(0),
                          grid.viewport()->height() + grid.horizontalHeader()->height());
        fixa->verticalScrollBar()->setValue(grid.verticalScrollBar()->value());
    };
    arrumar();
    // The layout is repeated whenever rows, header or scroll range may have changed. With the
    // overlay as context object, these connections end when it is destroyed.
    QObject::connect(&model, &QAbstractItemModel::modelReset, fixa, arrumar);
    QObject::connect(grid.horizontalHeader(), &QHeaderView::geometriesChanged, fixa, arrumar);
    QObject::connect(grid.verticalScrollBar(), &QAbstractSlider::rangeChanged, fixa, arrumar);
    new AoRedimensionar(grid, arrumar);
    // The two bars drive each other. This settles after one round, because a slider emits
    // valueChanged only when its value differs from the one before.
    QObject::connect(grid.verticalScrollBar(), &QAbstractSlider::valueChanged,
                     fixa->verticalScrollBar(), &QAbstractSlider::setValue);
    QObject::connect(fixa->verticalScrollBar(), &QAbstractSlider::valueChanged,
                     grid.verticalScrollBar(), &QAbstractSlider::setValue);
    // The overlay covers the grid's own header here, so a click on it has to be turned into a
    // sort; both views follow, as they share the model.
    QObject::connect(fixa->horizontalHeader(), &QHeaderView::sectionClicked, &model,
                     [&model](int section) { model.sortByColumn(section); });
    // Passed on as the grid's own signal, so whatever answers a double click on the grid also
    // answers one on the mark column.
    QObject::connect(fixa, &QTableView::doubleClicked, &grid, &QTableView::doubleClicked);
    return fixa;
}

} // namespace

TFConsulta::TFConsulta(requests::ConsultaInput input, QWidget* parent)
    : ui::OrderListWindow(u"FConsulta"_s, parent), input_(std::move(input)) {
    setWindowTitle(u"CONSULTA DE PEDIDOS JÁ IMPORTADOS"_s);

    model_ = new ConsultaModel(eConsulta, gridColumns(), this);
    // The top bar is built first because it sets up the date fields that receive the event filter
    // below.
    layOut(buildTopBar(), *model_, input_.usuario, [this] { abrirDetalhes(); });
    QTableView* fixa = fixarPrimeiraColuna(*Grid, *model_);
    ui::markRowOnSpace(*Grid, [this] { alternarMarca(); });
    addLegend();
    buildMenu();

    // Keys reach the window before its controls; the pointer is followed over both views of
    // the grid.
    for (QWidget* control : {static_cast<QWidget*>(pkData1), static_cast<QWidget*>(pkData2),
                             static_cast<QWidget*>(Grid)})
        control->installEventFilter(this);
    for (QWidget* area : {Grid->viewport(), fixa->viewport()}) {
        // Mouse events of a view arrive at its viewport, so a filter on the view itself would miss
        // them.
        area->installEventFilter(this);
        // Without tracking, moves are reported only while a button is held, and the hand would not
        // appear on hovering.
        area->setMouseTracking(true);
    }
}

QWidget* TFConsulta::buildTopBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    ui::addDateRange(bar, row, pkData1, pkData2);
    SbConsultar =
        ui::speedButton(bar, u"SbConsultar"_s, u"Consultar"_s, u"VISUALIZAR POR PERÍODO"_s,
                        ui::icon(u"edit-find"_s, QStyle::SP_FileDialogContentsView));
    SbSincronizar =
        ui::speedButton(bar, u"SbSincronizar"_s, u"Sincronizar"_s, u"SINCRONIZAR PEDIDOS ONLINE"_s,
                        ui::icon(u"view-refresh"_s, QStyle::SP_BrowserReload));
    SbExigencias = ui::speedButton(bar, u"SbExigencias"_s, u"Exigências"_s, u"EXIGÊNCIAS"_s,
                                   ui::icon(u"dialog-warning"_s, QStyle::SP_MessageBoxWarning));
    sbReenviar =
        ui::speedButton(bar, u"sbReenviar"_s, u"Reenviar"_s, u"REENVIAR ATO PARA O SISTEMA KELVO"_s,
                        ui::icon(u"mail-send"_s, QStyle::SP_ArrowRight));
    sbConferir = ui::speedButton(bar, u"sbConferir"_s, u"Conferir com a central"_s,
                                 u"CONFERIR COM A CENTRAL OS PEDIDOS DO PERÍODO"_s,
                                 ui::icon(u"edit-find-replace"_s, QStyle::SP_DialogApplyButton));
    // An empty std::function converts to false. The button then stays disabled, which matters
    // because conferir calls the function without testing it.
    sbConferir->setEnabled(static_cast<bool>(input_.conferir));
    for (auto* button : {SbConsultar, SbSincronizar, SbExigencias, sbReenviar, sbConferir})
        row->addWidget(button);
    row->addStretch();
    connect(SbConsultar, &QToolButton::clicked, this, &TFConsulta::consultar);
    connect(SbSincronizar, &QToolButton::clicked, this, &TFConsulta::sincronizar);
    connect(SbExigencias, &QToolButton::clicked, this, &TFConsulta::exigencias);
    connect(sbReenviar, &QToolButton::clicked, this, &TFConsulta::reenviar);
    connect(sbConferir, &QToolButton::clicked, this, &TFConsulta::conferir);
    return bar;
}

void TFConsulta::addLegend() {
    shGratuito = new QLabel(Barra);
    shGratuito->setObjectName(u"shGratuito"_s);
    shGratuito->setFixedSize(16, 16);
    // A label does not fill its background by default; only with this does the palette's Window
    // colour show as a square.
    shGratuito->setAutoFillBackground(true);
    QPalette cor = shGratuito->palette();
    cor.setColor(QPalette::Window, kCorGratuito);
    shGratuito->setPalette(cor);
    Barra->addWidget(shGratuito);
    auto* legenda = new QLabel(u"Atos gratuitos da PGE/RJ"_s, Barra);
    legenda->setObjectName(u"lbGratuito"_s);
    Barra->addWidget(legenda);
}

void TFConsulta::buildMenu() {
    PM = new QMenu(Grid);
    PM->setObjectName(u"PM"_s);
    connect(PM->addAction(u"Marcar Todos"_s), &QAction::triggered, this, [this] { Marcar(true); });
    connect(PM->addAction(u"Desmarcar Todos"_s), &QAction::triggered, this,
            [this] { Marcar(false); });
    PM->addSeparator();
    miMudarStatus = PM->addMenu(u"Mudar Status"_s);
    for (const auto& entrada : requests::entradasMudarStatus()) {
        QAction* action = miMudarStatus->addAction(entrada.caption.toString());
        // A hidden entry is still created and connected, it just cannot be chosen from the menu.
        action->setVisible(entrada.visivel);
        // The lambda keeps its own copy, as the loop variable is gone by the time the entry is
        // chosen.
        const QString status = entrada.status.toString();
        connect(action, &QAction::triggered, this, [this, status] { mudarStatus(status); });
    }
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the reported point is relative to the viewport, hence the mapping through
    // it and not through the grid.
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PM->popup(Grid->viewport()->mapToGlobal(at)); });
}

// The data set changes first and the model is told afterwards, since the views read the marks anew
// on that signal.
void TFConsulta::Marcar(bool pCheck) {
    requests::Marcar(eConsulta, pCheck);
    model_->marcasMudaram();
}

void TFConsulta::consultar() {
    std::optional<int> linhas;
    {
        // The inner block ends the suspension before showFound works with the grid, while the
        // count outlives it.
        const ui::SuspendGuard suspenso(*model_);
        linhas = requests::Consultar(input_.local, pkData1->date(), pkData2->date(), eConsulta);
    }
    // No value means there is no result to show. Zero is a value and still goes on to showFound.
    if (!linhas)
        return;
    ui::showFound(*linhas, Grid, pkData1);
}

// The orders the check imported show at once in the period's listing.
void TFConsulta::conferir() {
    // When the check returns false, the present list and its marks stay as they are.
    if (input_.conferir(HTTPRIO, pkData1->date(), pkData2->date()))
        consultar();
}

void TFConsulta::sincronizar() {
    const ui::SuspendGuard suspenso(*model_);
    requests::Sincronizar(input_.consulta(HTTPRIO), eConsulta);
}

// StatusAntigo is replaced only when a change comes back; otherwise it keeps the status of the
// change before.
void TFConsulta::mudarStatus(const QString& status) {
    const ui::SuspendGuard suspenso(*model_);
    if (const auto mudanca = requests::MudarStatus(input_.consulta(HTTPRIO), eConsulta, status))
        StatusAntigo = mudanca->statusAntigo;
}

// Works on the current row, whatever rows are marked; an empty list has none, and nothing opens.
void TFConsulta::exigencias() {
    if (eConsulta.eof())
        return;
    // The window does not open when the order's requirements cannot be read.
    platform::guarded(kLeituraExigencias, [&] {
        ui::TGeral::AbrirForm<TFExigencias>(input_.exigencias,
                                            eConsulta.field(u"ID_CERP"_s).toString());
    });
}

void TFConsulta::reenviar() {
    const ui::SuspendGuard suspenso(*model_);
    // The whole data set is handed over, because the marks that choose the rows are held in its
    // Check field.
    input_.reenviar(eConsulta);
}

void TFConsulta::abrirDetalhes() {
    if (eConsulta.eof())
        return;
    platform::guarded({}, [&] {
        // The order is read again by its ID_CERP into a data set of its own, so the detail window
        // does not depend on the listing. An error in the reading skips the opening of the window.
        const db::Dataset ePedidos =
            requests::LerPedido(input_.local, eConsulta.field(u"ID_CERP"_s).toString());
        ui::TGeral::AbrirForm<TFDetalhes>(ePedidos);
    });
}

// The point comes in global coordinates because either view may have sent it, and is measured
// against the grid's viewport. X of 9 and 57 give the hand, 8 and 58 do not.
void TFConsulta::ponteiro(const QPoint& global) {
    const int x = Grid->viewport()->mapFromGlobal(global).x();
    if (x >= kMarcaInicio && x <= kMarcaFim)
        Grid->setCursor(Qt::PointingHandCursor);
    else
        Grid->unsetCursor();
}

// The cursor's shape serves as the hit test, so ponteiro has to run just before, as it does on a
// button release.
void TFConsulta::inverterMarca() {
    if (Grid->cursor().shape() == Qt::PointingHandCursor)
        alternarMarca();
}

void TFConsulta::alternarMarca() {
    if (eConsulta.eof())
        return;
    // A null mark counts as unmarked, so its first toggle sets it to true.
    eConsulta.setField(u"Check"_s, !eConsulta.field(u"Check"_s).toBool());
    model_->marcasMudaram();
}

void TFConsulta::done(int result) {
    // Closing the window closes the query and discards the marks.
    model_->suspend();
    // The model must be suspended by now, as this takes away the rows it was showing.
    eConsulta = db::Dataset();
    QDialog::done(result);
}

// Mouse events are observed and passed on; only a key that dateRangeKey has used is swallowed.
bool TFConsulta::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        ponteiro(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        // Measured again at the release, so the place where the button came up decides, even if no
        // move was reported before it.
        ponteiro(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        inverterMarca();
        break;
    case QEvent::KeyPress:
        if (ui::dateRangeKey(this, watched, *static_cast<QKeyEvent*>(event), pkData1, pkData2,
                             SbConsultar))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
