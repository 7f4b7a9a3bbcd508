/*
 * Shows an order's requirements in a grid, with the description and messages of the current one
 * below. Moving to another row runs mostrarExigencia, which reloads the messages and rebuilds
 * their widgets; reloading the list ends in the same call. The buttons hand the work to the
 * requirement actions and refresh only what changed: the whole list after a new requirement or a
 * synchronisation, one row after a conclusion, the messages after a reply. The data set's current
 * row is the selection they all share.
 */
#include "requirements/windows/exigencias_window.h"

#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "requirements/actions.h"
#include "requirements/windows/cadastrar_exigencia_window.h"
#include "requirements/windows/responder_mensagem_window.h"
#include "ui/abrir_form.h"
#include "ui/button_keys.h"
#include "ui/dataset_model.h"
#include "ui/icon.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Two messages are in sight at a time.
constexpr int kAlturaMensagem = 110;

// Builds the widget for one message. It copies the values out of the data set, so it stays valid
// when the data set is replaced, and belongs to `parent` until mostrarMensagens deletes it.
QWidget* entradaDeMensagem(const db::Dataset& mensagens, int row, QWidget* parent) {
    auto* entry = new QFrame(parent);
    entry->setObjectName(u"mensagem"_s);
    entry->setFrameShape(QFrame::StyledPanel);
    entry->setFixedHeight(kAlturaMensagem);
    auto* autor = new QLabel(mensagens.value(row, u"AUTOR"_s).toString(), entry);
    autor->setObjectName(u"AUTOR"_s);
    autor->setStyleSheet(u"font-weight: bold; color: navy;"_s);
    auto* ordem = new QLabel(mensagens.value(row, u"ORDEM"_s).toString(), entry);
    ordem->setObjectName(u"ORDEM"_s);
    ordem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* texto = new QPlainTextEdit(mensagens.value(row, u"DS_MENSAGEM"_s).toString(), entry);
    texto->setObjectName(u"DS_MENSAGEM"_s);
    texto->setReadOnly(true);
    texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* top = new QHBoxLayout;
    top->addWidget(autor, 1);
    top->addWidget(ordem);
    auto* layout = new QVBoxLayout(entry);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(texto, 1);
    return entry;
}

} // namespace

TFExigencias::TFExigencias(const requirements::ContextoExigencias& contexto, QString idCerp,
                           QWidget* parent)
    : QDialog(parent), contexto_(contexto), idCerp_(std::move(idCerp)) {
    setObjectName(u"FExigencias"_s);
    setWindowTitle(u"EXIGÊNCIAS"_s);

    btIncluir = new QPushButton(ui::icon(u"list-add"_s, QStyle::SP_FileDialogNewFolder),
                                u"Incluir"_s, this);
    btIncluir->setToolTip(u"INCLUIR NOVA EXIGÊNCIA"_s);
    btConcluir = new QPushButton(ui::icon(u"dialog-ok-apply"_s, QStyle::SP_DialogApplyButton),
                                 u"Concluir"_s, this);
    btConcluir->setToolTip(u"CONCLUIR EXIGÊNCIA"_s);
    btSincronizar = new QPushButton(ui::icon(u"view-refresh"_s, QStyle::SP_BrowserReload),
                                    u"Sincronizar"_s, this);
    btSincronizar->setToolTip(u"SINCRONIZAR EXIGÊNCIAS"_s);
    auto* buttons = new QHBoxLayout;
    for (auto* button : {btIncluir, btConcluir, btSincronizar}) {
        ui::formButton(*button);
        buttons->addWidget(button);
    }
    buttons->addStretch();

    Grid = new QTableView(this);
    // The model is set up before any requirement is read; the rows arrive at the end of the
    // constructor.
    model_ = new ui::DatasetModel(eExigencias_,
                                  {{u"NUMERO"_s, 5, u"#"_s},
                                   {u"DT_EXIGENCIA"_s, 15, u"Data da Exigência"_s, true},
                                   {u"DT_PRAZO"_s, 17, u"Data do Prazo"_s, true},
                                   {u"DT_CONCLUSAO"_s, 17, u"Data da Conclusão"_s, true},
                                   {u"VALOR"_s, 12, u"Valor"_s}},
                                  this);
    // The text passed is built from the object name and the user, so setObjectName has to come
    // earlier.
    ui::setupGrid(*Grid, *model_, objectName() + u'/' + contexto_.usuario);

    auto* cabecalho = new QLabel(u"EXIGÊNCIAS"_s, this);
    cabecalho->setAlignment(Qt::AlignCenter);
    cabecalho->setStyleSheet(u"font-weight: bold; padding: 4px;"_s);

    mmDescricao = new QPlainTextEdit(this);
    mmDescricao->setReadOnly(true);
    mmDescricao->setStyleSheet(u"font-weight: bold; background: rgb(255, 217, 217);"_s);
    mmDescricao->setFixedHeight(70);

    sbMensagens = new QScrollArea(this);
    sbMensagens->setWidgetResizable(true);
    // Room for two entries, the frame, and 6 pixels for the list's top and bottom margins and the
    // gap between entries, 2 each. With a frame of 1 that is 220 + 2 + 6 = 228.
    sbMensagens->setFixedHeight(2 * kAlturaMensagem + 2 * sbMensagens->frameWidth() + 6);
    auto* lista = new QWidget(sbMensagens);
    mensagens_ = new QVBoxLayout(lista);
    mensagens_->setContentsMargins(2, 2, 2, 2);
    mensagens_->setSpacing(2);
    // The stretch keeps few messages at the top. It must stay the last item: mostrarMensagens
    // counts on it when clearing and inserting.
    mensagens_->addStretch();
    sbMensagens->setWidget(lista);

    SbResponder = new QToolButton(this);
    SbResponder->setIcon(ui::icon(u"mail-reply-sender"_s, QStyle::SP_ArrowBack));
    SbResponder->setText(u"Responder"_s);
    SbResponder->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SbResponder->setToolTip(u"RESPONDER MENSAGEM"_s);
    SbResponder->setCursor(Qt::PointingHandCursor);
    ui::pressOnEnter(*SbResponder);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(SbResponder);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Grid, 1);
    layout->addWidget(cabecalho);
    layout->addWidget(mmDescricao);
    layout->addWidget(sbMensagens);
    layout->addLayout(bottom);
    resize(620, 640);

    connect(btIncluir, &QPushButton::clicked, this, &TFExigencias::incluir);
    connect(btConcluir, &QPushButton::clicked, this, &TFExigencias::concluir);
    connect(btSincronizar, &QPushButton::clicked, this, &TFExigencias::sincronizar);
    connect(SbResponder, &QToolButton::clicked, this, &TFExigencias::responder);
    // Runs when the layout has given the list its new height. While noFim_ holds, each later
    // change of range goes to the end again, until messages are shown with `ultima` false.
    connect(sbMensagens->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) {
                if (noFim_)
                    sbMensagens->verticalScrollBar()->setValue(maximum);
            });
    // After the grid has made the row current in the data set.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFExigencias::mostrarExigencia);

    {
        // The data set is replaced only while the model is suspended, and the block ends the
        // suspension before the details are shown. This read is not guarded as the reload is: an
        // exception leaves the constructor.
        const ui::SuspendGuard suspenso(*model_);
        eExigencias_ = requirements::abrirExigencias(contexto_.local, idCerp_);
    }
    // Called directly, so the details are filled without depending on a row change signal.
    mostrarExigencia();
}

void TFExigencias::recarregarExigencias(bool ultima) {
    // Taken before the read, because the new data set replaces the one that knows the position.
    const int atual = eExigencias_.current();
    {
        const ui::SuspendGuard suspenso(*model_);
        // The list stays as it was when it cannot be read again.
        platform::guarded(kLeituraExigencias, [&] {
            eExigencias_ = requirements::abrirExigencias(contexto_.local, idCerp_);
            // The old position is kept, not the old requirement: row 4 of five becomes row 2 when
            // three come back. An empty list gives -1 and skips the clamp, whose upper bound must
            // not be below 0.
            const int last = eExigencias_.rowCount() - 1;
            if (last >= 0)
                eExigencias_.setCurrent(ultima ? last : std::clamp(atual, 0, last));
        });
    }
    // Also runs after a failed read, and then shows the requirement still current in the old list.
    mostrarExigencia();
}

void TFExigencias::mostrarExigencia() {
    // Past the end there is no current row to read, so an empty list clears the description.
    mmDescricao->setPlainText(eExigencias_.eof() ? QString()
                                                 : eExigencias_.field(u"DESCRICAO"_s).toString());
    // Messages that cannot be read are not shown; the warning says why.
    if (!platform::guarded(u"NÃO FOI POSSÍVEL LER AS MENSAGENS DA EXIGÊNCIA!"_s,
                           [this] { recarregarMensagens(false); })) {
        // Without this the messages of the previously selected requirement would stand under the
        // new description.
        eMensagens_ = db::Dataset();
        mostrarMensagens(false);
    }
}

void TFExigencias::recarregarMensagens(bool ultima) {
    // With no requirement the data set is emptied rather than queried, and the list is cleared
    // through the same path.
    eMensagens_ = eExigencias_.eof()
                      ? db::Dataset()
                      : requirements::abrirMensagens(contexto_.local,
                                                     eExigencias_.field(u"ID_EXIGENCIA"_s).toInt());
    mostrarMensagens(ultima);
}

void TFExigencias::mostrarMensagens(bool ultima) {
    // Stops at one item, the stretch. takeAt hands over the layout item, which the unique_ptr
    // frees; the item does not own its widget, so that is deleted separately.
    while (mensagens_->count() > 1) {
        const auto item = std::unique_ptr<QLayoutItem>(mensagens_->takeAt(0));
        delete item->widget();
    }
    // Inserting at the row number keeps the data set's order and leaves the stretch last.
    for (int row = 0; row < eMensagens_.rowCount(); ++row)
        mensagens_->insertWidget(row, entradaDeMensagem(eMensagens_, row, sbMensagens->widget()));
    // The list's new height is known only once its layout has run: the scroll range follows it.
    noFim_ = ultima;
    // Needed besides the handler: when the new list is as tall as the old one the range does not
    // change and no signal comes.
    if (ultima)
        sbMensagens->verticalScrollBar()->setValue(sbMensagens->verticalScrollBar()->maximum());
}

void TFExigencias::incluir() {
    hide();
    // The callback runs after the requirement is stored and before that form closes; `true`
    // selects the last row of the list read again.
    ui::TGeral::AbrirForm<TFCadastrarExigencia>(contexto_, idCerp_,
                                                [this] { recarregarExigencias(true); });
    show();
}

void TFExigencias::concluir() {
    // The action changes the date inside the data set, where the model does not notice it.
    // Announcing the whole row, columns 0 to 4, repaints it without a reload, so selection and
    // messages stay put.
    if (requirements::ConcluirExigencia(contexto_, idCerp_, eExigencias_)) {
        const int row = eExigencias_.current();
        emit model_->dataChanged(model_->index(row, 0),
                                 model_->index(row, model_->columnCount() - 1));
    }
}

void TFExigencias::sincronizar() {
    // A failed synchronisation leaves the list untouched; after a good one the selection stays at
    // its position.
    if (requirements::SincronizarExigenciasDoPedido(contexto_, idCerp_))
        recarregarExigencias(false);
}

void TFExigencias::responder() {
    // A reply needs a current requirement to belong to, so an empty list ends here with a warning.
    if (eExigencias_.eof()) {
        platform::TGeral::Aviso(u"NENHUMA EXIGÊNCIA ENCONTRADA!"_s);
        return;
    }
    // A reply changes only messages, so the requirements are not read again; `true` scrolls to the
    // end of the list.
    ui::TGeral::AbrirForm<TFResponderMensagem>(contexto_, idCerp_, eExigencias_,
                                               [this] { recarregarMensagens(true); });
}
