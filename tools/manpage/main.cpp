// sondrelia-manpage OUTPUT NAME VERSION DATE SUMMARY PROGRAM
//
// Writes the manual page (section 1, gzip at its best compression, as Debian ships them) of a
// program from what the program itself prints for --help, so that the page and the help never
// differ. When the help lists commands ("Comandos:"), each command's own help follows.

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;

QString helpOf(const QString& program, QStringList arguments) {
    arguments << u"--help"_s;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error(
            QStringLiteral("%1 %2 failed").arg(program, arguments.join(u' ')).toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The commands named in the help's "Comandos:" list.
QStringList commandsOf(const QString& help) {
    static const QRegularExpression entry(u"^  (\\S+(?: \\S+)*)  "_s);
    QStringList commands;
    bool inList = false;
    for (const QString& line : help.split(u'\n')) {
        if (line == u"Comandos:"_s) {
            inList = true;
        } else if (inList) {
            const auto match = entry.match(line);
            if (!match.hasMatch())
                break;
            commands << match.captured(1);
        }
    }
    return commands;
}

QString escaped(QString line) {
    line.replace(u'\\', u"\\e"_s).replace(u'-', u"\\-"_s);
    if (line.startsWith(u'.') || line.startsWith(u'\''))
        line.prepend(u"\\&"_s);
    return line;
}

// Each paragraph of the help: a usage line, a table or a list (indented lines) keeps its lines;
// plain text is filled to the reader's width.
QString paragraphs(const QString& text) {
    QString roff;
    for (const QString& paragraph : text.trimmed().split(u"\n\n"_s)) {
        const QStringList lines = paragraph.split(u'\n');
        const bool kept = paragraph.startsWith(u"Uso:"_s) ||
                          std::any_of(lines.begin(), lines.end(),
                                      [](const QString& line) { return line.startsWith(u' '); });
        roff += kept ? u".PP\n.nf\n"_s : u".PP\n"_s;
        for (const QString& line : lines)
            roff += escaped(line) + u'\n';
        if (kept)
            roff += u".fi\n"_s;
    }
    return roff;
}

QByteArray gzipped(const QByteArray& bytes) {
    z_stream stream{};
    // 15 + 16: a gzip wrapper without a name or a time, so that the same page gives the same file.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(bytes.size()))),
                   '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 7) {
        QTextStream(stderr)
            << "usage: sondrelia-manpage OUTPUT NAME VERSION DATE SUMMARY PROGRAM\n";
        return 2;
    }
    const QString &output = args[1], &name = args[2], &version = args[3], &date = args[4],
                  &summary = args[5], &program = args[6];
    try {
        const QString help = helpOf(program, {});
        const auto split = help.indexOf(u"\n\n"_s);
        // The first paragraph is the usage, after its heading ("Uso:").
        static const QRegularExpression heading(u"^\\S+:\\s*"_s);
        const QString usage = help.left(split).remove(heading);

        QString roff = u".\\\" -*- coding: UTF-8 -*-\n"_s +
                       u".\\\" Made from the program's --help when it is built.\n"_s +
                       u".TH %1 1 \"%2\" \"sondrelia %3\" \"KELVO SONDRELIA\"\n"_s.arg(
                           name.toUpper(), date, version) +
                       u".SH NOME\n%1 \\- %2\n"_s.arg(escaped(name), escaped(summary)) +
                       u".SH SINOPSE\n.nf\n"_s;
        for (const QString& line : usage.split(u'\n'))
            roff += escaped(line) + u'\n';
        roff += u".fi\n.SH DESCRIÇÃO\n"_s + paragraphs(help.mid(split));
        const QStringList commands = commandsOf(help);
        if (!commands.isEmpty())
            roff += u".SH COMANDOS\n"_s;
        for (const QString& command : commands)
            roff += u".SS \"%1\"\n"_s.arg(escaped(command)) +
                    paragraphs(helpOf(program, command.split(u' ')));

        QSaveFile file(output);
        if (!file.open(QIODevice::WriteOnly) || file.write(gzipped(roff.toUtf8())) < 0 ||
            !file.commit())
            throw std::runtime_error((u"cannot write "_s + output).toStdString());
        return 0;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "sondrelia-manpage: " << e.what() << '\n';
        return 1;
    }
}
