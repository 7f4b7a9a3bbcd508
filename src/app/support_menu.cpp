/*
 * Runs the two support actions on the data module's local connection and turns a failure into a
 * message and a false result, so the program stays open. One catches platform::Error itself and
 * shows its text; the other runs inside platform::guarded with its own failure text.
 */
#include "app/support_menu.h"

#include "app/data_module.h"
#include "app/login.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "support/reset_database.h"
#include "support/upload_database.h"
#include "support/windows/enviar_bd_window.h"

bool enviarBancoDados(Tdm& dm) {
    try {
        return support::EnviarBancoDados(dm.FDCertidao(), dm.office().code, dm.office().name,
                                         dm.settings(), [&dm](const support::UploadValues& values) {
                                             support::TGeral::EnviarBancoDados(values,
                                                                               dm.settings());
                                         });
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
        return false;
    }
}

bool limparBancoDados(Tdm& dm) {
    // The reset is one transaction: whatever stops it has changed nothing.
    bool done = false;
    // done is assigned only when LimparBancoDados returns, so a reset that throws leaves it false.
    platform::guarded(
        QStringLiteral("NÃO FOI POSSÍVEL LIMPAR O BANCO DE DADOS!\r\rNADA FOI ALTERADO."), [&] {
            done = support::LimparBancoDados(dm.FDCertidao(), supportCodeGuard(dm),
                                             dm.centralSettings());
        });
    return done;
}
