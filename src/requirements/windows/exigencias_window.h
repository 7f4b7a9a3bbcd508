#pragma once
// The requirements of one order with their messages: raise, conclude, synchronise, answer.

#include "db/dataset.h"
#include "requirements/context.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace ui {
class DatasetModel;
}

// The heading of the warning when the order's requirements cannot be read.
inline const QString kLeituraExigencias =
    QStringLiteral("NÃO FOI POSSÍVEL LER AS EXIGÊNCIAS DO PEDIDO!");

class TFExigencias : public QDialog {
    Q_OBJECT

public:
    // The order is `idCerp` (the consultation's current row); its requirements are read here,
    // and a failure to read them is raised to the opener.
    TFExigencias(const requirements::ContextoExigencias& contexto, QString idCerp,
                 QWidget* parent = nullptr);

    const db::Dataset& eExigencias() const { return eExigencias_; }
    const db::Dataset& eMensagens() const { return eMensagens_; }
    // Reads the order's requirements again, on the same requirement or on the last one.
    void recarregarExigencias(bool ultima);
    // Reads the selected requirement's messages again, showing the last one when asked.
    void recarregarMensagens(bool ultima);

    QPushButton* btIncluir;
    QPushButton* btConcluir;
    QPushButton* btSincronizar;
    QTableView* Grid;
    QPlainTextEdit* mmDescricao;
    QScrollArea* sbMensagens;
    QToolButton* SbResponder;

private:
    void mostrarExigencia();
    void mostrarMensagens(bool ultima);
    void incluir();
    void concluir();
    void sincronizar();
    void responder();

    requirements::ContextoExigencias contexto_;
    QString idCerp_;
    db::Dataset eExigencias_;
    db::Dataset eMensagens_;
    ui::DatasetModel* model_;
    QVBoxLayout* mensagens_;
    bool noFim_ = false; // the message list keeps to its last message (after a reply)
};
