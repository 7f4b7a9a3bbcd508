#pragma once
// The signing window (TFAssinatura): the work folder's XML and PDF files of a range of dates, red
// where a pair is incomplete, the signing pass over the complete pairs, and what waits in the
// outbox of the central's transmission module.

#include "signing/signing_pass.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class QLabel;
class QTableView;
class QToolButton;

namespace ui {
class DatasetModel;
}

class TFAssinatura : public QDialog {
    Q_OBJECT

public:
    TFAssinatura(signing::PastasAssinatura pastas, signing::EscolhaCertificado escolher,
                 QWidget* parent = nullptr);

    const signing::ListasAssinatura& listas() const { return listas_; }

    QDateEdit* pkData1;
    QDateEdit* pkData2;
    QToolButton* SbConsultar;
    QToolButton* SbJoin;
    QLabel* lbMas;
    QTableView* G1;
    QTableView* G2;
    QTableView* G3;

    static inline const QColor kCorIncompleto{Qt::red};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTopBar();
    QWidget* buildBottomBar();
    QTableView* grid(const char* name, ui::DatasetModel* model);
    void consultar();
    void assinar();
    // Runs an action that rebuilds the lists: meanwhile the grids show nothing and do not follow
    // each other; they come back whatever happens in it, an unexpected error being one warning.
    void suspenso(const std::function<void()>& acao);
    void seguir(QTableView* from, QTableView* to);

    signing::PastasAssinatura pastas_;
    signing::EscolhaCertificado escolher_;
    signing::ListasAssinatura listas_;
    ui::DatasetModel* xmlModel_;
    ui::DatasetModel* pdfModel_;
    ui::DatasetModel* atoModel_;
    bool vAtivado = false;
};
