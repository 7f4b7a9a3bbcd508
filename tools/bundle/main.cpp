// The support staff's side of the database upload: packs files into a bundle exactly as the
// program does, and unpacks a received bundle after checking all of it.
// Usage: sondrelia-bundle pack BUNDLE FILE...
//        sondrelia-bundle unpack BUNDLE DIR

#include "platform/error.h"
#include "support/bundle_reader.h"
#include "support/bundle_writer.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

const char* const kUso =
    "Uso: sondrelia-bundle pack PACOTE ARQUIVO...\n"
    "     sondrelia-bundle unpack PACOTE PASTA\n"
    "\n"
    "O lado do suporte do envio do banco de dados: pack empacota os arquivos como o programa\n"
    "empacota; unpack confere o pacote inteiro e só então grava os arquivos em PASTA (criada\n"
    "quando falta), sem nunca substituir nem escrever através do que a pasta já tem.\n";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    const bool pack = command == u"pack" && args.size() >= 4;
    const bool unpack = command == u"unpack" && args.size() == 4;
    if (command == u"--help") {
        out << kUso;
        return 0;
    }
    if (!pack && !unpack) {
        err << kUso;
        return 2;
    }
    try {
        if (pack) {
            support::TGeral::EmpacotarArquivos(args.mid(3), args.at(2));
        } else {
            for (const QString& name : support::unpackBundle(args.at(2), args.at(3)))
                out << name << '\n';
        }
        return 0;
    } catch (const platform::Error& e) {
        err << e.text() << '\n';
        return 1;
    }
}
