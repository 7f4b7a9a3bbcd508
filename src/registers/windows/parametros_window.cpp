/*
 * Builds a three-tab settings dialog and keeps two kinds of data with different lifetimes. The
 * environment, its WSDL address, the RTD mark and the folder wait in members and widgets until
 * salvar passes them on together. The fee row lives in eTabCustas_: escolherNatureza opens or
 * creates it, lerCustas copies the fields into it, and mostrarCustas copies it back to the fields.
 * calcular and somar change that row in memory, and gravarCustas stores it. Changing the request
 * type and closing through done both wait for gravarCustas to succeed, so a row that cannot be
 * stored stays open.
 */
#include "registers/windows/parametros_window.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/locale.h"
#include "platform/location.h"
#include "platform/text.h"
#include "registers/fee_table.h"
#include "registers/parameters.h"
#include "ui/amount_field.h"
#include "ui/button_keys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kKelvo = QStringLiteral("KELVO");

QLineEdit* shownOnly(QWidget* parent, const QString& path) {
    auto* edit = new QLineEdit(platform::inPathCase(path), parent);
    edit->setReadOnly(true);
    edit->setEnabled(false);
    return edit;
}

// Typed letters come out in upper case, accented ones included, where paths ignore case.
void pathCase(QLineEdit* edit) {
    if (!platform::pathsIgnoreCase())
        return;
    // textEdited fires for typing but not for setText, so the setText inside the handler does not
    // call it again. With textChanged it would.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        // setText moves the cursor to the end, so the position is kept and put back. Otherwise a
        // letter typed in the middle of a path would throw the cursor to its end.
        const int cursor = edit->cursorPosition();
        edit->setText(platform::TGeral::Maiusculas(text));
        edit->setCursorPosition(cursor);
    });
}

// Blank text gives a null variant, so a cleared field puts null in the fee row, not zero. Other
// text goes to readAmount first, and TextoParaNumero gets only what readAmount did not accept.
QVariant typedAmount(const QLineEdit* edit) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return {};
    if (const auto value = platform::readAmount(text))
        return *value;
    return platform::TGeral::TextoParaNumero(text);
}

} // namespace

TFParametros::TFParametros(registers::ParametrosInput input, QWidget* parent)
    : QDialog(parent), input_(std::move(input)) {
    setObjectName(QStringLiteral("FParametros"));
    setWindowTitle(QStringLiteral("PARÂMETROS"));
    // Both members must be set before the tabs are built, because buildGeral takes the selected
    // radio button and the address text from them.
    ambiente_ = input_.atuais.ambiente;
    url_ = input_.atuais.urlWsdl;

    PC = new QTabWidget(this);
    PC->addTab(buildConexoes(), QStringLiteral("Conexões"));
    PC->addTab(buildCustas(), QStringLiteral("Custas"));
    PC->addTab(buildGeral(), QStringLiteral("Geral"));
    PC->setCurrentIndex(0);
    // Connected only after the tabs exist: adding the first tab already emits currentChanged, at a
    // moment when tbCustas has not been assigned yet.
    connect(PC, &QTabWidget::currentChanged, this, [this](int) {
        if (PC->currentWidget() == tbCustas) {
            mostrarAliquota();
            cbNatureza->setFocus();
        }
    });

    btSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btSalvar->setObjectName(QStringLiteral("btSalvar"));
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    for (auto* button : {btSalvar, btCancelar})
        ui::formButton(*button);
    connect(btSalvar, &QPushButton::clicked, this, &TFParametros::salvar);
    connect(btCancelar, &QPushButton::clicked, this, &TFParametros::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSalvar);
    buttons->addWidget(btCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PC, 1);
    layout->addLayout(buttons);

    // Needs cbNatureza from buildCustas, so it runs after the tabs are built. No fee row is open
    // yet, so habilitarCustas below starts with the amounts and both buttons disabled.
    CarregarPedidos();
    // The comparison is case-sensitive. For other users the two widgets are disabled but keep
    // their loaded values, which salvar still reads and writes back.
    const bool kelvo = input_.usuario == kKelvo;
    ckRTD->setEnabled(kelvo);
    edDiretorio->setEnabled(kelvo);
    habilitarCustas();
}

QWidget* TFParametros::buildConexoes() {
    tbConexoes = new QWidget(this);
    tbConexoes->setObjectName(QStringLiteral("tbConexoes"));
    auto* form = new QFormLayout(tbConexoes);
    edBDNotas = shownOnly(tbConexoes, input_.pathNotas);
    edBDRGI = shownOnly(tbConexoes, input_.pathRgi);
    edBDPROTESTO = shownOnly(tbConexoes, input_.pathProtesto);
    form->addRow(QStringLiteral("Banco de Dados de Notas"), edBDNotas);
    form->addRow(QStringLiteral("Banco de Dados de RGI"), edBDRGI);
    form->addRow(QStringLiteral("Banco de Dados de Protesto"), edBDPROTESTO);
    ckRTD = new QCheckBox(QStringLiteral("RTD - Registro de Títulos e Documentos"), tbConexoes);
    ckRTD->setObjectName(QStringLiteral("ckRTD"));
    // Only an exact "S" ticks the box. Any other stored value, an empty one included, shows as
    // unticked and is written as "N" by the next salvar.
    ckRTD->setChecked(input_.atuais.rtd == QStringLiteral("S"));
    form->addRow(ckRTD);
    return tbConexoes;
}

QWidget* TFParametros::buildCustas() {
    tbCustas = new QWidget(this);
    tbCustas->setObjectName(QStringLiteral("tbCustas"));
    auto* grid = new QGridLayout(tbCustas);
    cbNatureza = new QComboBox(tbCustas);
    cbNatureza->setObjectName(QStringLiteral("cbNatureza"));
    // activated reports the user's choice only, so filling the list or resetting its index opens
    // no fee row. It also fires when the same entry is picked again, which stores the row and
    // opens it anew.
    connect(cbNatureza, &QComboBox::activated, this, &TFParametros::escolherNatureza);
    grid->addWidget(new QLabel(QStringLiteral("Naturezas"), tbCustas), 0, 0);
    grid->addWidget(cbNatureza, 0, 1, 1, 5);

    // One amount field. edit points to the member that receives the new widget, column names the
    // fee row's column, and rate is just text drawn beside the field: changing it here does not
    // change what calcular computes.
    struct Amount {
        QLineEdit** edit;
        const char* name;
        const char* label;
        const char* column;
        const char* rate;
    };
    // The loop below walks both tables with one index up to 6, so they must keep the same length,
    // and that bound must change with them.
    const Amount left[] = {
        {&edEmolumentos, "edEmolumentos", "Emolumentos", "EMOLUMENTOS", nullptr},
        {&edFetj, "edFetj", "Fetj", "FETJ", "20%"},
        {&edFundperj, "edFundperj", "Fundperj", "FUNDPERJ", "8,5%"},
        {&edFunperj, "edFunperj", "Funperj", "FUNPERJ", "8,5%"},
        {&edFunarpen, "edFunarpen", "Funarpen", "FUNARPEN", "6%"},
        {&edPmcmv, "edPmcmv", "Pmcmv", "PMCMV", "2%"},
    };
    const Amount right[] = {
        {&edValorSelo, "edValorSelo", "Selo", "VALOR_SELO", nullptr},
        {&edFunpgalerj, "edFunpgalerj", "Funpgalerj", "FUNPGALERJ", "1%"},
        {&edFunpgt, "edFunpgt", "Funpgt", "FUNPGT", "1%"},
        {&edFundacpguerj, "edFundacpguerj", "Fundacpguerj", "FUNDAC_PGUERJ", "1%"},
        {&edIss, "edIss", "Iss", "ISS", nullptr},
        {&edTotal, "edTotal", "Total", "TOTAL", nullptr},
    };
    auto place = [&](const Amount& amount, int row, int column) {
        auto* edit = new QLineEdit(tbCustas);
        edit->setObjectName(QString::fromLatin1(amount.name));
        edit->setAlignment(Qt::AlignRight);
        // Negative emoluments are allowed: the calculation makes every surcharge of them zero.
        ui::acceptOnlyAmounts(*edit, true);
        *amount.edit = edit;
        // This list is what mostrarCustas, lerCustas and habilitarCustas walk, so a field left out
        // would be neither shown, stored nor enabled. The column names are string literals, so the
        // stored pointers stay valid.
        amountEdits_.append({edit, amount.column});
        grid->addWidget(new QLabel(QString::fromUtf8(amount.label), tbCustas), row, column);
        grid->addWidget(edit, row, column + 1);
        if (amount.rate != nullptr)
            grid->addWidget(new QLabel(QString::fromUtf8(amount.rate), tbCustas), row, column + 2);
    };
    // Each side takes three grid columns: label, edit, rate. For i = 4 the row is 5, with Funarpen
    // in columns 0 to 2 and the Iss label and edit in columns 3 and 4.
    for (int i = 0; i < 6; ++i) {
        place(left[i], i + 1, 0);
        place(right[i], i + 1, 3);
    }
    lbIss = new QLabel(tbCustas);
    lbIss->setObjectName(QStringLiteral("lbIss"));
    // Row 5, column 5 is the rate cell beside edIss, left free by its null rate. The text comes
    // later from mostrarAliquota, since this percentage is read from the input.
    grid->addWidget(lbIss, 5, 5);

    btCalcular = new QToolButton(tbCustas);
    btCalcular->setObjectName(QStringLiteral("btCalcular"));
    btCalcular->setText(QStringLiteral("Calcular"));
    btCalcular->setToolTip(QStringLiteral("CALCULAR"));
    btSomar = new QToolButton(tbCustas);
    btSomar->setObjectName(QStringLiteral("btSomar"));
    btSomar->setText(QStringLiteral("Somar"));
    btSomar->setToolTip(QStringLiteral("SOMAR"));
    ui::pressOnEnter(*btCalcular);
    ui::pressOnEnter(*btSomar);
    connect(btCalcular, &QToolButton::clicked, this, &TFParametros::calcular);
    connect(btSomar, &QToolButton::clicked, this, &TFParametros::somar);
    grid->addWidget(btCalcular, 7, 1);
    grid->addWidget(btSomar, 7, 4);
    grid->setRowStretch(8, 1);
    return tbCustas;
}

QWidget* TFParametros::buildGeral() {
    TBGeral = new QWidget(this);
    TBGeral->setObjectName(QStringLiteral("TBGeral"));
    auto* layout = new QVBoxLayout(TBGeral);
    auto* box = new QGroupBox(QStringLiteral("Ambiente"), TBGeral);
    box->setObjectName(QStringLiteral("RGAmbiente"));
    auto* columns = new QHBoxLayout(box);
    rbProducao = new QRadioButton(QStringLiteral("Produção"), box);
    rbHomologacao = new QRadioButton(QStringLiteral("Homologação"), box);
    columns->addWidget(rbProducao);
    columns->addWidget(rbHomologacao);
    // The ids given here are what idClicked hands to escolherAmbiente: 0 for production, 1 for
    // homologation.
    RGAmbiente = new QButtonGroup(box);
    RGAmbiente->addButton(rbProducao, 0);
    RGAmbiente->addButton(rbHomologacao, 1);
    // A stored value other than "P" or "H" leaves both buttons clear, and salvar writes that value
    // back unless the user clicks one.
    rbProducao->setChecked(ambiente_ == QStringLiteral("P"));
    rbHomologacao->setChecked(ambiente_ == QStringLiteral("H"));
    connect(RGAmbiente, &QButtonGroup::idClicked, this, &TFParametros::escolherAmbiente);
    layout->addWidget(box);

    auto* form = new QFormLayout;
    // Shows the stored address, which is not derived again from the environment until a radio
    // button is clicked.
    edURL = new QLineEdit(url_, TBGeral);
    edURL->setObjectName(QStringLiteral("edURL"));
    edURL->setReadOnly(true);
    form->addRow(QStringLiteral("URL WSDL"), edURL);
    edDiretorio = new QLineEdit(input_.atuais.pathSondrelia, TBGeral);
    edDiretorio->setObjectName(QStringLiteral("edDiretorio"));
    pathCase(edDiretorio);
    form->addRow(QStringLiteral("Diretório PDF + XML"), edDiretorio);
    layout->addLayout(form);
    layout->addStretch();
    return TBGeral;
}

// Clears the list first, so a repeated call does not double the entries. A failure is shown as a
// warning, and entries added before it stay in the list.
void TFParametros::CarregarPedidos() {
    cbNatureza->clear();
    try {
        db::Transaction read(input_.local);
        db::Statement tipos(read, QStringLiteral("SELECT ID_TIPO_PEDIDO, DESCRICAO FROM "
                                                 "TIPO_PEDIDO ORDER BY ID_TIPO_PEDIDO"));
        tipos.execute();
        // The description is the visible text and the ID travels as item data. escolherNatureza
        // needs both: the text to look up the fee row, the ID to create a missing one.
        while (tipos.next())
            cbNatureza->addItem(tipos.value(1).toString(), tipos.value(0));
        read.commit();
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
    }
    // A combo box selects its first entry by itself when filled. Clearing the choice avoids
    // showing a type with no fee row open, and the placeholder set below appears only while
    // nothing is selected.
    cbNatureza->setCurrentIndex(-1);
    // The request types come with the reference tables: an empty list says where to fetch them.
    const QString vazia = cbNatureza->count() == 0 ? kSemNaturezas : QString();
    cbNatureza->setPlaceholderText(vazia);
    cbNatureza->setToolTip(vazia);
}

// Any id other than 0 counts as homologation. The letter and the address change together, and
// nothing is stored before salvar.
void TFParametros::escolherAmbiente(int item) {
    const auto& settings = input_.settings;
    if (item == 0) {
        ambiente_ = QStringLiteral("P");
        url_ = central::productionWsdlAddress(settings);
    } else {
        ambiente_ = QStringLiteral("H");
        url_ = central::homologationWsdlAddress(settings);
    }
    edURL->setText(url_);
}

// Stores first and reloads afterwards, so that recarregar reads the new values. An error from
// either step is shown and leaves the window open. versao has no field here and is passed through
// unchanged.
void TFParametros::salvar() {
    try {
        registers::SalvarParametros(input_.local, input_.gerencial,
                                    {input_.atuais.versao, ambiente_, url_,
                                     ckRTD->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
                                     edDiretorio->text()});
        input_.recarregar();
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
        return;
    }
    // accept ends in done, which still has to store an open fee row. If that fails, the window
    // stays open although the parameters are already saved.
    accept();
}

// Stores the open row before moving on; if that fails, the row stays open and its typed amounts
// are kept.
void TFParametros::escolherNatureza(int index) {
    if (eTabCustas_ && !gravarCustas())
        return;
    try {
        const QString descricao = cbNatureza->itemText(index);
        auto row = registers::AbrirTabelaCustas(input_.local, descricao);
        // A type without a fee row gets one here, so the first choice of a new type already writes
        // to the database.
        if (row.eof())
            row = registers::CriarTabelaCustas(input_.local, cbNatureza->itemData(index).toInt(),
                                               descricao);
        eTabCustas_ = std::move(row);
    } catch (const platform::Error& e) {
        // Drops the former row when the new one cannot be opened. The two calls at the end then
        // blank and disable the fields, so no amounts can be typed into the wrong type.
        eTabCustas_.reset();
        platform::TGeral::Aviso(e.text());
    }
    mostrarCustas();
    habilitarCustas();
}

// A null column shows as blank, not as a zero amount. Without an open row all the fields become
// blank.
void TFParametros::mostrarCustas() {
    for (const auto& [edit, column] : amountEdits_) {
        const QVariant value =
            eTabCustas_ ? eTabCustas_->field(QString::fromLatin1(column)) : QVariant();
        edit->setText(value.isNull() ? QString()
                                     : platform::formatAmount(registers::valorCusta(value)));
    }
}

// Requires an open row: eTabCustas_ is used without a test. An amount that raises an error stops
// the loop, with the earlier fields already copied into the row in memory.
void TFParametros::lerCustas() {
    for (const auto& [edit, column] : amountEdits_)
        eTabCustas_->setField(QString::fromLatin1(column), typedAmount(edit));
}

// On success the fields are filled again from the row, so typed text takes the standard amount
// format. On failure they keep what was typed, and false tells the caller not to leave the row.
bool TFParametros::gravarCustas() {
    try {
        lerCustas();
        registers::GravarTabelaCustas(input_.local, *eTabCustas_);
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
        return false;
    }
    mostrarCustas();
    return true;
}

// Reads the fields first, so the calculation starts from what is typed now. The result stays in
// memory until gravarCustas. An unreadable amount is reported and nothing is calculated.
void TFParametros::calcular() {
    try {
        lerCustas();
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
        return;
    }
    registers::CalcularCustas(*eTabCustas_, platform::now().date(), aliquotaIss());
    mostrarCustas();
}

// Follows the same steps as calcular but passes no date or ISS rate, since it sums the amounts
// already in the row.
void TFParametros::somar() {
    try {
        lerCustas();
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
        return;
    }
    registers::SomarCustas(*eTabCustas_);
    mostrarCustas();
}

// An open row is the only condition for editing. Disabling both buttons without one is what lets
// calcular and somar rely on eTabCustas_ being set.
void TFParametros::habilitarCustas() {
    const bool editing = eTabCustas_.has_value();
    for (const auto& [edit, column] : amountEdits_)
        edit->setEnabled(editing);
    btCalcular->setEnabled(editing);
    btSomar->setEnabled(editing);
}

// Used by both the label and calcular, so the percentage shown is the one used in the calculation.
double TFParametros::aliquotaIss() const {
    return registers::valorCusta(input_.aliquotaIss);
}

void TFParametros::mostrarAliquota() {
    lbIss->setText(platform::formatAmount(aliquotaIss()) + QStringLiteral("%"));
}

// accept and reject, Esc and the window's close button included, all end here. Returning before
// QDialog::done keeps the window open when the row cannot be stored.
void TFParametros::done(int result) {
    // A fee row being edited is stored whichever way the window closes.
    if (eTabCustas_) {
        if (!gravarCustas())
            return;
        // Once stored, the row is dropped so that a further call to done does not write it again.
        eTabCustas_.reset();
    }
    QDialog::done(result);
}
