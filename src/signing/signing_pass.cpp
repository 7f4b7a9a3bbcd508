/*
 * Lists the files waiting to be signed and runs the signing pass over the pairs shown. Consultar
 * rebuilds the lists from disk and is also the last stage of a pass that got as far as removing
 * sources. AssinarPares goes through the whole set stage by stage: keep the originals, sign,
 * verify, flush, and only then remove. An error before the removal therefore leaves the sources of
 * the whole set in the work folder.
 */
#include "signing/signing_pass.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/durable_files.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "platform/processing_shown.h"
#include "signing/certificate_file.h"
#include "signing/leftovers.h"
#include "signing/originals.h"
#include "signing/signature_check.h"
#include "signing/xml_signer.h"

#include <QFile>

namespace signing {

namespace {

using namespace Qt::StringLiterals;

// Bare file names, not paths: the same name is joined to the work folder for the source and to the
// signed folder for the result.
struct Par {
    QString xml;
    QString pdf;
};

// The shown XML files, in list order, with their shown PDF.
QList<Par> paresMostrados(const ListasAssinatura& listas) {
    // The PDFs are indexed by NAME, the column both lists share, so each XML finds its partner in
    // one lookup. An XML without a partner is left out; if two PDF rows had the same NAME, the
    // later would replace the earlier.
    QHash<QString, QString> pdfs;
    for (int row = 0; row < listas.mPdf.rowCount(); ++row)
        pdfs.insert(listas.mPdf.value(row, u"NAME"_s).toString(),
                    listas.mPdf.value(row, u"FILE"_s).toString());
    QList<Par> pares;
    for (int row = 0; row < listas.mXml.rowCount(); ++row) {
        const auto pdf = pdfs.constFind(listas.mXml.value(row, u"NAME"_s).toString());
        if (pdf != pdfs.cend())
            pares.append({listas.mXml.value(row, u"FILE"_s).toString(), *pdf});
    }
    return pares;
}

// An error while choosing or checking is shown here and comes back as empty, just like no choice,
// so the caller has one case to handle. The check runs before any file is touched.
std::optional<SigningKey> escolherUsavel(const EscolhaCertificado& escolher) {
    try {
        std::optional<SigningKey> key = escolher();
        if (key)
            checkUsable(key->certificate(), key->key(), platform::now());
        return key;
    } catch (const platform::Error& e) {
        platform::avisarErro({}, e);
        return std::nullopt;
    }
}

// Held in a function so that the setter and the signing loop share one object, created on first
// use.
std::function<void(const QString&)>& signedFileHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

// One signer serves all the pairs, while the time is taken anew for each file. Both originals are
// kept before their XML is signed, and an exception ends the loop with the remaining pairs
// untouched.
void assinarTodos(const QList<Par>& pares, const PastasAssinatura& pastas, const SigningKey& key) {
    const XmlSigner signer(key);
    for (const Par& par : pares) {
        guardarOriginal(pastas, par.xml);
        guardarOriginal(pastas, par.pdf);
        AssinarArquivo(pastas.trabalho + par.xml, pastas.assinados + par.xml, signer,
                       platform::now());
        if (signedFileHook())
            signedFileHook()(pastas.assinados + par.xml);
    }
}

// Every signed file, as written, verifies against the signer's certificate.
void verificarTodos(const QList<Par>& pares, const PastasAssinatura& pastas,
                    const SigningKey& key) {
    const SignatureCheck check(key.certificate());
    for (const Par& par : pares) {
        // The file is read back from the folder, so the check covers what was written and not what
        // the signer had in memory.
        QFile file(pastas.assinados + par.xml);
        try {
            if (!file.open(QIODevice::ReadOnly))
                throw platform::Error(platform::ErrorKind::Files, file.errorString());
            check.verify(file.readAll());
        } catch (const platform::Error& e) {
            // The inner error says only what failed; it is wrapped so that the clerk also learns
            // which file and that the sources are still there.
            throw platform::Error(
                platform::ErrorKind::Signing,
                u"A ASSINATURA DO ARQUIVO \"%1\" NÃO FOI CONFIRMADA: %2\r\rNENHUM ARQUIVO FOI "
                "REMOVIDO DA PASTA DE TRABALHO."_s.arg(par.xml, e.text()));
        }
    }
}

// Removes the sources of every signed pair; those that cannot be removed are named.
QStringList removerOriginais(const QList<Par>& pares, const PastasAssinatura& pastas) {
    // A failed removal counts only if the file still exists: one that has already gone needs no
    // report.
    QStringList kept;
    for (const Par& par : pares)
        for (const QString& file : {par.xml, par.pdf})
            if (!QFile::remove(pastas.trabalho + file) && QFile::exists(pastas.trabalho + file))
                kept << file;
    return kept;
}

void listar(ListasAssinatura& listas, const PastasAssinatura& pastas, const Periodo& periodo) {
    listas.mXml = listarArquivos(pastas.trabalho, u"*.xml"_s, u"PDF"_s);
    listas.mPdf = listarArquivos(pastas.trabalho, u"*.pdf"_s, u"XML"_s);
    filtrarPorData(listas.mXml, periodo.inicio, periodo.fim);
    filtrarPorData(listas.mPdf, periodo.inicio, periodo.fim);
}

void listarMas(ListasAssinatura& listas, const PastasAssinatura& pastas, const Periodo& periodo) {
    try {
        listas.mAto = listarArquivos(pastas.mas, u"*.pdf"_s);
        filtrarPorData(listas.mAto, periodo.inicio, periodo.fim);
    } catch (const platform::Error& e) {
        // An empty set with the same columns replaces the list, so its grid still finds FILE. The
        // error stays here and the refresh goes on.
        listas.mAto = db::Dataset({u"NAME"_s, u"FILE"_s, u"DATA"_s});
        platform::avisarErro(u"ERRO AO ABRIR CAMINHO DO MAS."_s, e);
    }
}

} // namespace

void setSignedFileHook(std::function<void(const QString&)> hook) {
    signedFileHook() = std::move(hook);
}

bool Consultar(ListasAssinatura& listas, const PastasAssinatura& pastas, const Periodo& periodo) {
    const platform::ProcessingShown processing(u"Aguarde..."_s);
    try {
        // The leftovers are searched for in the fresh lists; when some were removed, the lists are
        // read again so that they do not show files that are gone.
        listar(listas, pastas, periodo);
        if (removerSobras(listas, pastas))
            listar(listas, pastas, periodo);
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
        return false;
    }
    listarMas(listas, pastas, periodo);
    marcarPares(listas);
    listas.mXml.first();
    seguir(listas.mXml, listas.mPdf);
    return true;
}

bool AssinarPares(ListasAssinatura& listas, const PastasAssinatura& pastas, const Periodo& periodo,
                  const EscolhaCertificado& escolher) {
    if (listas.mXml.isEmpty() || listas.mPdf.isEmpty())
        return false;
    const std::optional<SigningKey> key = escolherUsavel(escolher);
    if (!key) {
        platform::TGeral::Aviso(u"CERTIFICADO NÃO SELECIONADO!"_s);
        return false;
    }
    // The pairs are copied out of the lists because the refresh below rebuilds them.
    const QList<Par> pares = paresMostrados(listas);
    QStringList kept;
    {
        // The block ends this notice before Consultar puts up its own.
        const platform::ProcessingShown processing(u"Aguarde..."_s);
        try {
            criarPastas(pastas);
            assinarTodos(pares, pastas, *key);
            verificarTodos(pares, pastas, *key);
            // The signed files and the kept originals reach the disk before any source goes.
            for (const QString& folder : {pastas.assinados, pastas.origem})
                if (!platform::flushFileSystem(folder))
                    throw platform::Error(
                        platform::ErrorKind::Files,
                        u"NÃO FOI POSSÍVEL GRAVAR NO DISCO A PASTA \"%1\"."_s.arg(folder));
        } catch (const std::exception& e) {
            // Nothing was removed: the next pass handles every pair again.
            platform::avisarErro({}, e);
            return false;
        }
        // Reached only after every file verified and both folders were flushed; from here on,
        // failures are collected instead of thrown.
        kept = removerOriginais(pares, pastas);
    }
    // Refreshed before the closing message, so the lists already show what is left when the clerk
    // reads it.
    Consultar(listas, pastas, periodo);
    if (!kept.isEmpty()) {
        platform::TGeral::Aviso(
            u"OS ARQUIVOS FORAM ASSINADOS, MAS NÃO FOI POSSÍVEL REMOVER DA PASTA DE "
            "TRABALHO:\r\r"_s +
            kept.join(u"\r"_s));
        return false;
    }
    platform::TGeral::Aviso(
        u"ARQUIVOS GERADOS COM SUCESSO!\r\rA TRANSMISSÃO DEVERÁ SER FEITA PELO MAS."_s);
    return true;
}

} // namespace signing
