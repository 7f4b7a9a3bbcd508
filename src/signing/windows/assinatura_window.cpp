/*
 * Shows the XML, PDF and outbox lists side by side and starts the refresh and the signing pass.
 * The window owns the three datasets; the models draw them, and the functions of the signing
 * namespace fill them. Both actions run through suspenso, which quiets the models and the
 * row-following while the data changes. Outside those moments, moving in the XML or PDF grid takes
 * the other grid to the partner row.
 */
#include "signing/windows/assinatura_window.h"

#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "ui/dataset_model.h"
#include "ui/icon.h"
#include "ui/window_controls.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A file grid's model: a row whose partner file is missing is drawn in red.
class ParModel : public ui::DatasetModel {
public:
    // Shows the single column FILE under the given title. An empty mark, as the outbox list has,
    // turns the colouring off.
    ParModel(db::Dataset& data, const QString& title, QString mark, QObject* parent)
        : ui::DatasetModel(data, {{u"FILE"_s, 40, title}}, parent), mark_(std::move(mark)) {}

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        // Only the mark "N" gives red; any other value gives black. The row is checked against the
        // current count, so an index past the end is not looked up in the dataset.
        if (role == Qt::ForegroundRole && !mark_.isEmpty() && index.isValid() &&
            index.row() < rowCount())
            return dataset().value(index.row(), mark_).toString() == u"N"_s
                       ? QColor(TFAssinatura::kCorIncompleto)
                       : QColor(Qt::black);
        return ui::DatasetModel::data(index, role);
    }

private:
    // The dataset column that tells whether the partner exists.
    QString mark_;
};

} // namespace

// The order matters: the models come before the grids that show them, the bars create the date
// fields and the button, and the signals are connected before the closing click that loads the
// lists.
TFAssinatura::TFAssinatura(signing::PastasAssinatura pastas, signing::EscolhaCertificado escolher,
                           QWidget* parent)
    : QDialog(parent), pastas_(std::move(pastas)), escolher_(std::move(escolher)) {
    setObjectName(u"FAssinatura"_s);
    setWindowTitle(u"ASSINATURA DIGITAL"_s);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(1100, 600);

    xmlModel_ = new ParModel(listas_.mXml, u"ARQUIVOS XML"_s, u"PDF"_s, this);
    pdfModel_ = new ParModel(listas_.mPdf, u"ARQUIVOS PDF"_s, u"XML"_s, this);
    atoModel_ = new ParModel(listas_.mAto, u"ARQUIVOS PARA TRANSMISSÃO PELO MAS"_s, {}, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTopBar());
    auto* grids = new QHBoxLayout;
    G1 = grid("G1", xmlModel_);
    G2 = grid("G2", pdfModel_);
    G3 = grid("G3", atoModel_);
    G3->setStyleSheet(u"QTableView { background-color: #FFFFE1; }"_s);
    auto* picture = new QLabel(this);
    picture->setPixmap(ui::icon(u"document-sign"_s, QStyle::SP_FileIcon).pixmap(48, 48));
    SbJoin = ui::speedButton(this, u"SbJoin"_s, u"Assinar"_s, u"ASSINAR OS PARES XML + PDF"_s,
                             ui::icon(u"document-sign"_s, QStyle::SP_DialogApplyButton));
    SbJoin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    grids->addWidget(G1, 1);
    grids->addWidget(picture);
    grids->addWidget(G2, 1);
    grids->addWidget(SbJoin);
    grids->addWidget(G3, 1);
    layout->addLayout(grids, 1);
    layout->addWidget(buildBottomBar());

    connect(SbConsultar, &QToolButton::clicked, this, &TFAssinatura::consultar);
    connect(SbJoin, &QToolButton::clicked, this, &TFAssinatura::assinar);
    // A view gets a new selection model when its model is set, so these connections have to come
    // after grid(). The two lambdas mirror each other, one for each direction.
    connect(G1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { seguir(G1, G2); });
    connect(G2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { seguir(G2, G1); });
    // The date fields and the grids send their keys through eventFilter first, so the period keys
    // work from any of them.
    for (QWidget* control :
         {static_cast<QWidget*>(pkData1), static_cast<QWidget*>(pkData2), static_cast<QWidget*>(G1),
          static_cast<QWidget*>(G2), static_cast<QWidget*>(G3)})
        control->installEventFilter(this);

    // Folders that cannot be created bring a warning but do not keep the window from opening.
    try {
        signing::criarPastas(pastas_);
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
    }
    // The first listing takes the same path as the clerk's click, using the dates the fields start
    // with.
    SbConsultar->click();
}

QWidget* TFAssinatura::buildTopBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    // Fills in pkData1 and pkData2, which the event filter and both actions use later, so this bar
    // is built before them.
    ui::addDateRange(bar, row, pkData1, pkData2);
    SbConsultar = ui::speedButton(bar, u"SbConsultar"_s, u"Consultar"_s,
                                  u"VISUALIZAR OS ARQUIVOS DO PERÍODO"_s,
                                  ui::icon(u"edit-find"_s, QStyle::SP_FileDialogContentsView));
    row->addWidget(SbConsultar);
    row->addStretch();
    lbMas = new QLabel(pastas_.rotuloMas, bar);
    lbMas->setObjectName(u"lbMas"_s);
    row->addWidget(lbMas);
    return bar;
}

QWidget* TFAssinatura::buildBottomBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    auto* square = new QLabel(bar);
    square->setFixedSize(12, 12);
    square->setStyleSheet(u"background-color: red;"_s);
    row->addWidget(square);
    row->addWidget(new QLabel(u"Linha em vermelho significa que o par de arquivos XML + PDF não "
                              "foi encontrado. Os arquivos devem ser gerados novamente."_s,
                              bar));
    row->addStretch();
    return bar;
}

// Each view gets a DatasetModel here, which is what seguir relies on when it casts the model back.
QTableView* TFAssinatura::grid(const char* name, ui::DatasetModel* model) {
    auto* view = new QTableView(this);
    view->setObjectName(QString::fromLatin1(name));
    ui::setupGrid(*view, *model);
    view->horizontalHeader()->setStretchLastSection(true);
    QPalette palette = view->palette();
    // The model's red or black applies only to rows that are not selected; a selected row uses
    // this colour, so its text stays white on the highlight.
    palette.setColor(QPalette::HighlightedText, Qt::white);
    view->setPalette(palette);
    return view;
}

// With vAtivado down, the row changes caused by rebuilding the lists do not start seguir. The
// inner block destroys the guards before the flag goes up again, so signals sent as the models
// resume are ignored too.
void TFAssinatura::suspenso(const std::function<void()>& acao) {
    vAtivado = false;
    {
        const ui::SuspendGuard xml(*xmlModel_), pdf(*pdfModel_), ato(*atoModel_);
        platform::guarded({}, acao);
    }
    vAtivado = true;
}

void TFAssinatura::consultar() {
    // The dates are read when the action runs, so a period changed since the last listing takes
    // effect here.
    suspenso([this] { signing::Consultar(listas_, pastas_, {pkData1->date(), pkData2->date()}); });
}

void TFAssinatura::assinar() {
    suspenso([this] {
        // The pass signs the pairs already in the lists; the dates serve for the refresh that
        // follows it.
        signing::AssinarPares(listas_, pastas_, {pkData1->date(), pkData2->date()}, escolher_);
    });
}

// Only the grid with the focus leads. Setting the row in `to` fires that grid's own signal, which
// comes back here and stops at the focus test; without it the two grids would keep calling each
// other.
void TFAssinatura::seguir(QTableView* from, QTableView* to) {
    if (!vAtivado || !from->hasFocus())
        return;
    auto* source = static_cast<ui::DatasetModel*>(from->model());
    auto* target = static_cast<ui::DatasetModel*>(to->model());
    signing::seguir(source->dataset(), target->dataset());
    // A negative position means the dataset has no current row, and the other grid's selection is
    // then left as it is.
    const int row = target->dataset().current();
    if (row >= 0)
        to->setCurrentIndex(target->index(row, 0));
}

// Key presses are offered to the date range handling first. True ends the event there, so the
// watched control does not see the key; everything else goes on as usual.
bool TFAssinatura::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        ui::dateRangeKey(this, watched, *static_cast<QKeyEvent*>(event), pkData1, pkData2,
                         SbConsultar))
        return true;
    return QDialog::eventFilter(watched, event);
}
