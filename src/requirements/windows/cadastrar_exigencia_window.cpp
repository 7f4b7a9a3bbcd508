/*
 * A form for one new requirement: two dates, an amount and a description. Saving takes one
 * snapshot of the fields, has it checked, sends it through CadastrarExigencia, then runs the
 * caller's callback and closes. A missing field or a failed send leaves the window open with
 * everything typed still there. Enter moves through the fields down to the description.
 */
#include "requirements/windows/cadastrar_exigencia_window.h"

#include "platform/clock.h"
#include "platform/locale.h"
#include "ui/amount_field.h"
#include "ui/button_keys.h"
#include "ui/date_field.h"
#include "ui/memo.h"
#include "ui/save_keys.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The earliest date a picker holds stands for "no date" and shows blank.
const QDate kSemData(1899, 12, 30);

QDateEdit* seletorDeData(QWidget* parent) {
    QDateEdit* picker = ui::dateField(parent, platform::now().date());
    // Qt shows the special text when the date equals the minimum, so the minimum has to be
    // kSemData. The text is a blank because an empty one would turn the feature off.
    picker->setMinimumDate(kSemData);
    picker->setSpecialValueText(u" "_s);
    return picker;
}

// The sentinel must not leave the window as a real date, so it becomes a null QDate here.
QDate dataDe(const QDateEdit& picker) {
    return picker.date() == kSemData ? QDate() : picker.date();
}

} // namespace

// The context is copied, but its connection and account are references inside it; they must
// outlive the window.
TFCadastrarExigencia::TFCadastrarExigencia(const requirements::ContextoExigencias& contexto,
                                           QString idCerp, std::function<void()> salvo,
                                           QWidget* parent)
    : QDialog(parent), contexto_(contexto), idCerp_(std::move(idCerp)), salvo_(std::move(salvo)) {
    setObjectName(u"FCadastrarExigencia"_s);
    setWindowTitle(u"EXIGÊNCIA"_s);

    pkDtExigencia = seletorDeData(this);
    pkDtPrazo = seletorDeData(this);
    edValor = new QLineEdit(this);
    ui::acceptOnlyAmounts(*edValor, false);
    edValor->setAlignment(Qt::AlignRight);
    MDescricao = ui::memoLimitado(255, this);
    btSalvar = new QPushButton(u"Salvar"_s, this);
    btCancelar = new QPushButton(u"Cancelar"_s, this);
    for (auto* button : {btSalvar, btCancelar})
        ui::formButton(*button);

    auto* form = new QFormLayout;
    form->addRow(u"Data"_s, pkDtExigencia);
    form->addRow(u"Data do Prazo"_s, pkDtPrazo);
    form->addRow(u"Valor"_s, edValor);
    form->addRow(u"Descrição"_s, MDescricao);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSalvar);
    buttons->addWidget(btCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(460, 320);

    // The description is left out on purpose of the filter's logic: Enter there must stay a line
    // break. The casts give the list one common type.
    for (QWidget* field : {static_cast<QWidget*>(pkDtExigencia), static_cast<QWidget*>(pkDtPrazo),
                           static_cast<QWidget*>(edValor)})
        field->installEventFilter(this);
    // Formatting waits for the end of editing, so the text does not change under the clerk's
    // cursor.
    connect(edValor, &QLineEdit::editingFinished, this, &TFCadastrarExigencia::formatarValor);
    ui::saveOnCtrlEnter(*this, *btSalvar);
    connect(btSalvar, &QPushButton::clicked, this, &TFCadastrarExigencia::salvar);
    connect(btCancelar, &QPushButton::clicked, this, &TFCadastrarExigencia::reject);
}

requirements::NovaExigencia TFCadastrarExigencia::exigencia() const {
    return {dataDe(*pkDtExigencia), dataDe(*pkDtPrazo), edValor->text(), MDescricao->toPlainText()};
}

bool TFCadastrarExigencia::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Dates lead to the next field in form order; the last branch serves the amount, the
            // only other widget watched.
            if (watched == pkDtExigencia)
                pkDtPrazo->setFocus();
            else if (watched == pkDtPrazo)
                edValor->setFocus();
            else
                MDescricao->setFocus();
            // Swallowing the key keeps the dialog from also taking Enter as a press of its default
            // button. The amount is still formatted, since losing the focus ends its editing.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFCadastrarExigencia::formatarValor() {
    // Text that does not read as an amount stays as typed.
    if (const auto valor = platform::readAmount(edValor->text()))
        edValor->setText(platform::formatAmount(*valor));
}

void TFCadastrarExigencia::salvar() {
    // The same copy is checked and sent, so the two cannot differ.
    const requirements::NovaExigencia nova = exigencia();
    // The check has already shown its warning; these cases only take the clerk to the field.
    switch (requirements::conferirExigencia(nova)) {
    case requirements::CampoExigencia::DataExigencia:
        pkDtExigencia->setFocus();
        return;
    case requirements::CampoExigencia::DataPrazo:
        pkDtPrazo->setFocus();
        return;
    case requirements::CampoExigencia::Descricao:
        MDescricao->setFocus();
        return;
    case requirements::CampoExigencia::Nenhum:
        break;
    }
    // On failure the action has told the user why, and returning without accept() allows another
    // try.
    if (!requirements::CadastrarExigencia(contexto_, idCerp_, nova))
        return;
    // The callback may be empty, and calling an empty std::function throws.
    if (salvo_)
        salvo_();
    accept();
}
