/*
 * Makes sample certificates in memory: a dated base name, an XML padded towards a requested
 * length, and a fixed PDF. Nothing is written here; the caller saves the XML and the PDF under one
 * base name, which is what makes them a pair.
 */
#include "demo/certificate_files.h"

namespace demo {

// The sequence is zero-padded to four digits: 5 March 2024 with sequence 7 gives
// CERT-20240305-0007. From 10000 on the name grows longer, as the width is only a minimum.
QString certificateName(const QDate& date, int sequence) {
    return QStringLiteral("CERT-%1-%2")
        .arg(date.toString(QStringLiteral("yyyyMMdd")))
        .arg(sequence, 4, 10, QLatin1Char('0'));
}

QByteArray certificateXml(const QString& nome, int sequence, int size) {
    QString text = QStringLiteral("<AssinaturaCertidaoEletronica>\r\n"
                                  "  <Certidao Numero=\"%1\" Tipo=\"ÔNUS REAIS\">\r\n"
                                  "    <Serventia>1º OFÍCIO DE REGISTRO DE IMÓVEIS</Serventia>\r\n"
                                  "    <Requerente>%2</Requerente>\r\n"
                                  "    <Matricula>%3</Matricula>\r\n")
                       .arg(sequence)
                       .arg(nome)
                       .arg(10000 + sequence);
    // Leaves 200 characters for the last act's overshoot and the closing tags. For 8192, acts of
    // about 160 characters are added until the text reaches 7992, then the closing tags add 48. A
    // size smaller than the header plus 200 gets no act at all.
    for (int line = 1; text.size() < size - 200; ++line)
        text += QStringLiteral("    <Ato Ordem=\"%1\">CERTIFICO que na matrícula consta o "
                               "registro de compra e venda, com ônus de hipoteca em favor da "
                               "instituição credora, averbação nº %1.</Ato>\r\n")
                    .arg(line);
    text += QStringLiteral("  </Certidao>\r\n</AssinaturaCertidaoEletronica>\r\n");
    // Latin-1 stores one byte per character, so the lengths counted above are also byte counts.
    return text.toLatin1();
}

QByteArray certificatePdf() {
    return QByteArrayLiteral("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                             "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
                             "trailer<</Root 1 0 R>>\n%%EOF\n");
}

} // namespace demo
