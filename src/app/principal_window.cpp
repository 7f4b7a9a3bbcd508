/*
 * Builds the program's main window and opens every other window and support function from it. The
 * constructor runs the build functions, each of which creates its widgets and connects them to
 * their actions, then fills in what depends on the data module: register systems, online mark and
 * environment. Menu and top band lead largely to the same windows, whose input is gathered from
 * the data module at the moment of the click. The window keeps no business data itself: labels and
 * list are copies of the data module's values, refreshed after an action that may change them.
 * Start-up shows it modally, so accepting or rejecting it ends the program, and its destructor
 * makes the executable swap call on the way out.
 */
#include "app/principal_window.h"

#include "app/data_module.h"
#include "app/startup.h"
#include "app/support_menu.h"
#include "app/window_inputs.h"
#include "central/reference_tables.h"
#include "db/schema_toolkit.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/internet.h"
#include "platform/marker_files.h"
#include "platform/system_info.h"
#include "registers/register_systems.h"
#include "signing/windows/assinatura_window.h"
#include "signing/windows/certificado_window.h"
#include "support/update_swap.h"
#include "support/windows/atualizar_sistema_window.h"
#include "support/windows/copiar_sistema_window.h"
#include "ui/abrir_form.h"
#include "ui/app_title.h"
#include "ui/button_keys.h"
#include "ui/icon.h"
#include "ui/open_target.h"
#include "ui/status_icons.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The parent owns the button, but it sits in no layout yet: the constructor places the whole band.
// The name becomes the Qt object name, by which style sheets and findChild reach the button, so
// changing one can break whatever looks it up.
QToolButton* bandButton(QWidget* parent, const char* name, const QString& caption,
                        const QIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(48, 48));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(96);
    button->setCursor(Qt::PointingHandCursor);
    ui::pressOnEnter(*button);
    return button;
}

// The computer's internet state in a word a clerk reads at once, beside its mark.
QWidget* onlineState(QWidget* parent, const QIcon& mark, const QString& word, const QString& hint) {
    // Built once for each state; the constructor then shows one of the two and hides the other.
    auto* state = new QWidget(parent);
    state->setToolTip(hint);
    auto* row = new QHBoxLayout(state);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(state);
    icon->setPixmap(mark.pixmap(32, 32));
    row->addWidget(icon);
    auto* text = new QLabel(word, state);
    text->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    row->addWidget(text);
    return state;
}

} // namespace

// The order matters: each build function creates the member pointers that later lines use. The
// menu and the band's buttons and labels must exist before they are laid out, and the list, both
// online marks and the environment panel before the steps that fill them. The closing at the end
// is queued because the dialog's event loop is not running yet: the reject is delivered once it
// starts.
TFPrincipal::TFPrincipal(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("FPrincipal"));
    setWindowTitle(ui::applicationTitle());
    // Replaces the flags QDialog sets for itself, so the desktop treats this as an ordinary main
    // window and not as a dialog.
    setWindowFlags(Qt::Window);
    setWindowState(Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    buildMenu();
    layout->setMenuBar(Menu);
    buildTopBand();
    auto* band = new QHBoxLayout;
    for (auto* button :
         {SbListarPedidos, SbConsultar, sbAssinar, sbWebsite, SbParametros, SbAtualizar})
        band->addWidget(button);
    // Takes up the spare width, which keeps the buttons to the left and pushes the version labels
    // to the right edge.
    band->addStretch();
    auto* labels = new QVBoxLayout;
    labels->addWidget(lbVersao);
    labels->addWidget(lbAtualizacao);
    band->addLayout(labels);
    layout->addLayout(band);
    // The stretch of 1 gives the centre all the spare height; the band keeps its own.
    layout->addWidget(buildCentre(), 1);
    buildStatusBar();
    layout->addWidget(Barra);

    // 1 to 3: labels, the register systems, the real-estate registry's layout.
    VerificarConexoes();
    dm.VerificarNovoRgi();
    // 4: online or offline, tested once.
    const bool online =
        platform::TGeral::InternetDisponivel(dm.settings().internetCheckUrl, dm.settings().caFile);
    // Exactly one of the two marks is visible. The answer holds for the life of the window: a
    // connection lost or regained later does not change it.
    ImOnline->setVisible(online);
    ImOffline->setVisible(!online);
    // 5, 6.
    sbUpdate->setVisible(platform::markerExists(platform::kMarkerCopyTool));
    showEnvironment();
    // A protest system too old for this version ends the program once the check has run.
    if (dm.terminated())
        QMetaObject::invokeMethod(this, &TFPrincipal::reject, Qt::QueuedConnection);
}

// Creates the band's buttons and both version labels as children of the window and connects them;
// placing them is left to the constructor. The lambdas build their input inside the click, so a
// window opened later sees the data module as it is then.
void TFPrincipal::buildTopBand() {
    SbListarPedidos =
        bandButton(this, "SbListarPedidos", QStringLiteral("Listar Pedidos"),
                   ui::icon(QStringLiteral("view-list-details"), QStyle::SP_FileDialogListView));
    SbConsultar =
        bandButton(this, "SbConsultar", QStringLiteral("Consultar"),
                   ui::icon(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView));
    sbAssinar = bandButton(this, "sbAssinar", QStringLiteral("Assinar"),
                           ui::icon(QStringLiteral("document-edit"), QStyle::SP_DialogApplyButton));
    // Drawn, as "Atualização": the platform's fallbacks for both are small icons that 48 pixels
    // leave tiny.
    sbWebsite = bandButton(this, "sbWebsite", QStringLiteral("Website"), ui::websiteIcon());
    SbParametros = bandButton(
        this, "SbParametros", QStringLiteral("Parâmetros"),
        ui::icon(QStringLiteral("preferences-system"), QStyle::SP_FileDialogDetailedView));
    SbAtualizar = bandButton(this, "SbAtualizar", QStringLiteral("Atualização"), ui::updateIcon());
    connect(SbAtualizar, &QToolButton::clicked, this, &TFPrincipal::atualizarSistema);
    connect(SbConsultar, &QToolButton::clicked, this,
            [this] { ui::TGeral::AbrirForm<TFConsulta>(consultaInput(dm_)); });
    connect(sbAssinar, &QToolButton::clicked, this, &TFPrincipal::abrirAssinatura);
    // The button also shows the environment the window may have changed; the menu item does not.
    connect(SbParametros, &QToolButton::clicked, this, [this] {
        // The two calls below run after the parameters window has closed, so they show what was
        // changed there.
        ui::TGeral::AbrirForm<TFParametros>(parametrosInput(dm_));
        VerificarConexoes();
        showEnvironment();
    });
    connect(SbListarPedidos, &QToolButton::clicked, this,
            [this] { ui::TGeral::AbrirForm<TFPedidos>(pedidosInput(dm_)); });
    // The address is worked out at each click, so a change of environment needs no restart.
    connect(sbWebsite, &QToolButton::clicked, this,
            [this] { ui::TGeral::AbrirArquivo(websiteAddress(), false); });
    lbVersao = new QLabel(dm_.vVersao(), this);
    lbAtualizacao = new QLabel(dm_.vAtualizacao(), this);
}

// Menu counterpart of the top band, with functions the band does not offer: the tables' update,
// the two support functions and "Sair". The bar is only created here; the constructor attaches it
// to the layout.
void TFPrincipal::buildMenu() {
    Menu = new QMenuBar(this);
    auto* sondrelia = Menu->addMenu(QStringLiteral("Sondrelia"));
    auto* configuracoes = Menu->addMenu(QStringLiteral("Configurações"));
    auto* webService = Menu->addMenu(QStringLiteral("WebService"));
    auto* suporte = Menu->addMenu(QStringLiteral("Suporte"));
    auto* listarPedidos = sondrelia->addAction(QStringLiteral("Listar Pedidos"));
    listarPedidos->setObjectName(QStringLiteral("MnListarPedidos"));
    connect(listarPedidos, &QAction::triggered, this,
            [this] { ui::TGeral::AbrirForm<TFPedidos>(pedidosInput(dm_)); });
    auto* consultar = sondrelia->addAction(QStringLiteral("Consultar"));
    consultar->setObjectName(QStringLiteral("MnConsultar"));
    connect(consultar, &QAction::triggered, this,
            [this] { ui::TGeral::AbrirForm<TFConsulta>(consultaInput(dm_)); });
    auto* assinatura = sondrelia->addAction(QStringLiteral("Assinatura Eletrônica"));
    assinatura->setObjectName(QStringLiteral("MnAssinatura"));
    connect(assinatura, &QAction::triggered, this, &TFPrincipal::abrirAssinatura);
    auto* parametros = configuracoes->addAction(QStringLiteral("Parâmetros"));
    parametros->setObjectName(QStringLiteral("MnParametros"));
    connect(parametros, &QAction::triggered, this, [this] {
        ui::TGeral::AbrirForm<TFParametros>(parametrosInput(dm_));
        VerificarConexoes();
    });
    miAtualizarTabelas = webService->addAction(QStringLiteral("Atualizar Tabelas"));
    miAtualizarTabelas->setObjectName(QStringLiteral("MnAtualizarTabelas"));
    connect(miAtualizarTabelas, &QAction::triggered, this, &TFPrincipal::atualizarTabelas);
    // Both support functions end the program once they have done their work.
    const struct {
        // Names are plain ASCII and read as Latin-1, captions are read as UTF-8. The function
        // returns true when the program is to end; on false the window stays open.
        const char* name;
        const char* caption;
        bool (*function)(Tdm&);
    } supportItems[] = {{"MnEnviarBancoDados", "Enviar Banco de Dados", enviarBancoDados},
                        {"MnLimparBancoDados", "Limpar Banco de Dados", limparBancoDados}};
    for (const auto& item : supportItems) {
        auto* action = suporte->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        // The function pointer is copied into the lambda. The table is local to this method and
        // gone by the time the item is clicked, so capturing the loop's item by reference would
        // dangle.
        connect(action, &QAction::triggered, this, [this, function = item.function] {
            if (function(dm_))
                accept();
        });
    }
    // An action directly on the bar, with no submenu: one click on it closes the window.
    auto* sair = Menu->addAction(QStringLiteral("Sair"));
    connect(sair, &QAction::triggered, this, &TFPrincipal::accept);
}

// Lays out a grid of two columns. On the left come the office in row 0, the person responsible in
// row 1 and the systems in row 2; on the right the online mark with "Copiar..." and, in row 3, the
// support contacts.
QWidget* TFPrincipal::buildCentre() {
    auto* centre = new QWidget(this);
    auto* grid = new QGridLayout(centre);

    lbCodigo = new QLabel(centre);
    lbCodigo->setObjectName(QStringLiteral("CODIGO"));
    lbCodigo->setToolTip(QStringLiteral("Duplo clique: alterar o código da serventia (suporte)"));
    // QLabel has no signal for a double click, so the window watches the label's events itself, in
    // eventFilter.
    lbCodigo->installEventFilter(this);
    lbServentia = new QLabel(centre);
    lbServentia->setObjectName(QStringLiteral("SERVENTIA"));
    lbResponsavel = new QLabel(centre);
    lbResponsavel->setObjectName(QStringLiteral("RESPONSAVEL"));
    for (auto* label : {lbCodigo, lbServentia})
        label->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    auto* office = new QHBoxLayout;
    office->addWidget(lbCodigo);
    office->addWidget(new QLabel(QStringLiteral("-"), centre));
    office->addWidget(lbServentia);
    office->addStretch();
    grid->addLayout(office, 0, 0);
    grid->addWidget(lbResponsavel, 1, 0);
    // Writes into all three labels above, so it must come after the last of them is created.
    showOffice();

    lsSistemas = new QListWidget(centre);
    lsSistemas->setObjectName(QStringLiteral("mSistemas"));
    // The list is for reading only: no row can be selected, and without focus it stays out of the
    // Tab order between the buttons.
    lsSistemas->setSelectionMode(QAbstractItemView::NoSelection);
    lsSistemas->setFocusPolicy(Qt::NoFocus);
    lsSistemas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lsSistemas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lsSistemas->setFrameShape(QFrame::NoFrame);
    lsSistemas->setMaximumWidth(360);
    grid->addWidget(lsSistemas, 2, 0);

    // The offline icon sits where the online one would.
    auto* onlineSpot = new QGridLayout;
    ImOnline = onlineState(centre, ui::connectedIcon(), QStringLiteral("ONLINE"),
                           QStringLiteral("COMPUTADOR ONLINE"));
    ImOffline = onlineState(centre, ui::disconnectedIcon(), QStringLiteral("OFFLINE"),
                            QStringLiteral("COMPUTADOR OFFLINE"));
    onlineSpot->addWidget(ImOnline, 0, 0, Qt::AlignRight);
    onlineSpot->addWidget(ImOffline, 0, 0, Qt::AlignRight);
    sbUpdate = new QToolButton(centre);
    sbUpdate->setObjectName(QStringLiteral("sbUpdate"));
    sbUpdate->setText(QStringLiteral("Copiar..."));
    ui::pressOnEnter(*sbUpdate);
    // The version texts are read from the labels at the click, not when the button is built.
    connect(sbUpdate, &QToolButton::clicked, this, [this] {
        CopiarUpx(dm_.settings(), QStringLiteral("RJ"), QStringLiteral("Sondrelia"),
                  lbVersao->text(), lbAtualizacao->text());
    });
    onlineSpot->addWidget(sbUpdate, 1, 0, Qt::AlignRight);
    // Spans rows 0 and 1, beside the office's name and the person responsible.
    grid->addLayout(onlineSpot, 0, 1, 2, 1);

    auto* contacts = new QVBoxLayout;
    for (const QString& contact :
         {dm_.settings().supportPhone, dm_.settings().supportEmail, dm_.settings().supportWeb})
        contacts->addWidget(new QLabel(contact, centre), 0, Qt::AlignRight);
    grid->addLayout(contacts, 3, 1, Qt::AlignBottom | Qt::AlignRight);
    // Row 2 and column 1 take the spare room, so the list can grow downwards and the contacts stay
    // in the bottom right corner.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    return centre;
}

void TFPrincipal::buildStatusBar() {
    Barra = new QStatusBar(this);
    Barra->setSizeGripEnabled(false);
    // Returns the label so that the caller can name it or keep it; captions need neither.
    auto panel = [this](const QString& text, int width) {
        auto* label = new QLabel(text, Barra);
        label->setFixedWidth(width);
        label->setAlignment(Qt::AlignCenter);
        Barra->addWidget(label);
        return label;
    };
    panel(QStringLiteral("Usuário"), 46);
    panel(dm_.vUsuario(), 200)->setObjectName(QStringLiteral("pnUsuario"));
    panel(QStringLiteral("Ambiente"), 60);
    // Starts empty and is filled by showEnvironment. The pointer is null until this line, so
    // showEnvironment must not be called earlier.
    environmentPanel_ = panel(QString(), 50);
    environmentPanel_->setObjectName(QStringLiteral("pnAmbiente"));
    environmentPanel_->setMinimumWidth(100);
}

// Called while the centre is built and again after the office's code has been changed.
void TFPrincipal::showOffice() {
    const registers::Office& office = dm_.office();
    lbCodigo->setText(office.code);
    lbServentia->setText(office.name);
    lbResponsavel->setText(office.responsible);
}

void TFPrincipal::showEnvironment() {
    environmentPanel_->setText(dm_.ambienteTexto());
}

// The comparison is exact: "H" gives the homologation site, while an empty value or a lower-case
// "h" gives the production one.
QString TFPrincipal::websiteAddress() const {
    return dm_.localParameter(QStringLiteral("AMBIENTE")) == QStringLiteral("H")
               ? dm_.settings().websiteHomologation
               : dm_.settings().websiteProduction;
}

// Hands the signing window its folders, worked out from three management parameters and the
// installation's mount folder, and a callback that lets the user choose a certificate. The
// module's path is copied into the callback, which therefore does not refer back to this window.
void TFPrincipal::abrirAssinatura() {
    const QString module = dm_.settings().pkcs11Module;
    ui::TGeral::AbrirForm<TFAssinatura>(
        signing::pastasAssinatura(dm_.managementParameter(QStringLiteral("PATH_SONDRELIA")),
                                  dm_.managementParameter(QStringLiteral("SERVER_MAS")),
                                  dm_.managementParameter(QStringLiteral("PATH_MAS")),
                                  dm_.settings().masMountFolder),
        [module] { return TFCertificado::Escolher(module); });
}

// Reached from the menu only. The error is turned into a message here because Qt does not support
// exceptions leaving a slot through its event loop; after the message the window stays usable.
void TFPrincipal::atualizarTabelas() {
    try {
        central::AtualizarTabelas(dm_.FDCertidao(), dm_.centralAccount(), soap_,
                                  dm_.centralSettings());
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
    }
}

// The label's text is cut at its first space and the rest parsed: "Versão: 08.02" gives "08.02". A
// label without that space would leave nothing to parse.
void TFPrincipal::atualizarSistema() {
    // The number of the version label ("Versão: 08.02").
    const auto emUso = support::Versao::ler(QString::fromUtf8(kVersao).section(u' ', 1));
    // On true the window closes, which leads to the destructor and its swap. The update state
    // passed here is the same one the destructor reads, and that is how the outcome gets there.
    if (support::AtualizarSistema(dm_.estadoAtualizacao(), dm_.settings().update, emUso))
        accept();
}

// Runs at every closing, whichever way the window was left, so the update state alone tells
// whether there is something to swap. It uses the data module, which must therefore outlive the
// window.
TFPrincipal::~TFPrincipal() {
    support::TrocarExecutavel(dm_.estadoAtualizacao(), platform::TGeral::DiretorioExe(),
                              platform::now());
}

// The data module reconnects first and its list is read afterwards, so the icons show the new
// state. Safe to repeat: the old rows are cleared before the new ones are added.
void TFPrincipal::VerificarConexoes() {
    dm_.VerificarConexoes();
    lsSistemas->clear();
    const QIcon connected = ui::connectedIcon();
    const QIcon disconnected = ui::disconnectedIcon();
    const auto& list = dm_.mSistemas();
    for (int row = 0; row < list.rowCount(); ++row) {
        const bool on = list.value(row, QStringLiteral("CONECTADO")).toBool();
        // The list widget takes ownership of each item, and clear() deletes them at the next pass.
        lsSistemas->addItem(new QListWidgetItem(
            on ? connected : disconnected, list.value(row, QStringLiteral("SISTEMA")).toString()));
    }
}

// Only a double click on the office's code is handled here. It is consumed even when the code was
// not changed; any other event goes on to QDialog.
bool TFPrincipal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbCodigo && event->type() == QEvent::MouseButtonDblClick) {
        if (dm_.MudarCodigoServentia())
            showOffice();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog's own answer to Escape is reject(), so the key is handled before the base class sees it
// and is not passed on. Other keys keep the dialog's usual behaviour.
void TFPrincipal::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        accept(); // Escape ends the program, like "Sair"
        return;
    }
    QDialog::keyPressEvent(event);
}
