// Signed certificate files verified by xmlsec1 (a separate process trusting only the test
// authority) and read back as text, for the encodings offices' register systems write; the file's
// layout; and a changed byte that must fail the verification.

#include "signing/signing_fixture.h"

#include "signing/certificate_file.h"
#include "signing/signing_key.h"
#include "signing/xml_signer.h"
#include "testkit/raised.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace signing_test {
namespace {

using namespace Qt::StringLiterals;

// Signs small certificates with the office's key and judges the result from outside the signer:
// xmlsec verifies it, QXmlStreamReader reads it back and a pattern checks its layout. The
// parameterised test runs once for each encoding, from source bytes through a signed file to a
// tampered copy; the other tests use the same fixture for the layout and for refused sources. The
// key and the signer are shared by a whole suite, while each test has its own directory. The fixed
// signing time keeps the expected text constant.
const QDateTime kSigningTime(QDate(2026, 3, 5), QTime(14, 7, 9));

// Builds the sample with CRLF line ends, indentation by blanks and by a tab, and three blanks
// inside Texto, so that the tests can tell layout that is dropped from content that is kept. The
// caller chooses the encoding.
QString certidao(const QString& nome) {
    return u"<AssinaturaCertidaoEletronica>\r\n"
           "  <Certidao Tipo=\"ONUS REAIS\">\r\n"
           "    <Requerente>%1</Requerente>\r\n"
           "\t<Texto>CERTIFICO que consta   a matricula 1.234</Texto>\r\n"
           "  </Certidao>\r\n"
           "</AssinaturaCertidaoEletronica>\r\n"_s.arg(nome);
}

// One source encoding with two views of the same name: as written in the signed file, where a
// character may be a numeric reference, and as a reader resolves it.
struct EncodingCase {
    const char* name;
    QByteArray source;
    QString expectedName; // as the signed file shows it, read as ISO-8859-1
    QString text;         // the name as an XML reader reads it from the signed file
};

// Only puts a declaration in front; it converts nothing, so the bytes passed in must already be in
// the encoding named.
QByteArray declared(const char* encoding, const QByteArray& document) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\r\n" + document;
}

std::vector<EncodingCase> encodingCases() {
    // Every character here exists in ISO-8859-1, so the signed file shows the name without
    // references.
    const QString accented = u"JOÃO DA CONCEIÇÃO"_s;
    const QByteArray utf8 = certidao(accented).toUtf8();
    const QString typographic = u"JOSÉ “ZÉ” MÜLLER"_s;
    // The curly quotes, U+201C and U+201D, have no place in ISO-8859-1 and are expected as the
    // decimal references 8220 and 8221, while É and Ü stay as they are.
    const QString typographicRefs = u"JOSÉ &#8220;ZÉ&#8221; MÜLLER"_s;
    const QString utf16Text = certidao(typographic);
    // The byte order mark for little-endian UTF-16, given with its length of 2.
    QByteArray utf16("\xFF\xFE", 2);
    // utf16() yields code units in the host's byte order, which matches the mark on a
    // little-endian machine. Each unit takes two bytes.
    utf16.append(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
    // The name in Windows-1252, byte by byte: “ is 0x93 and ” is 0x94 there.
    const QByteArray windows1252 =
        certidao(u"@"_s).toLatin1().replace("@", "JOS\xC9 \x93Z\xC9\x94 M\xDCLLER");
    // Mixes letters that ISO-8859-1 has with a dash, quotes and a euro sign that it lacks, so one
    // name needs both forms.
    const QString onus = u"ÔNUS DE JOÃO – “ÀS” 50 €"_s;
    // The same Windows-1252 bytes come with and without a declaration and must give the same
    // result.
    return {
        {"Ascii", certidao(u"JOAO DA SILVA"_s).toLatin1(), u"JOAO DA SILVA"_s, u"JOAO DA SILVA"_s},
        {"Latin1Accents", certidao(accented).toLatin1(), accented, accented},
        {"Utf8WithByteOrderMark", QByteArray("\xEF\xBB\xBF") + utf8, accented, accented},
        {"Utf16WithTypographicQuotes", utf16, typographicRefs, typographic},
        {"LfOnlyAndOwnDeclaration",
         QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
             certidao(u"ANA"_s).toLatin1().replace("\r\n", "\n"),
         u"ANA"_s, u"ANA"_s},
        {"Utf8DeclaredWithoutByteOrderMark", declared("UTF-8", certidao(onus).toUtf8()),
         u"ÔNUS DE JOÃO &#8211; &#8220;ÀS&#8221; 50 &#8364;"_s, onus},
        {"Windows1252Declared", declared("windows-1252", windows1252), typographicRefs,
         typographic},
        {"Windows1252Undeclared", windows1252, typographicRefs, typographic},
        {"Latin1Declared", declared("ISO-8859-1", certidao(accented).toLatin1()), accented,
         accented},
    };
}

// The text of the first element named `name`, as an XML reader other than the signer's reads it.
QString elementText(const QByteArray& document, const QString& name) {
    QXmlStreamReader reader(document);
    // readNextStartElement() also returns false at an end element, so the atEnd() test carries the
    // search on past closed elements. The body therefore runs on other tokens too and has to ask
    // isStartElement(). A parse error ends the loop as well.
    while (reader.readNextStartElement() || !reader.atEnd())
        if (reader.isStartElement() && reader.name() == name)
            return reader.readElementText();
    // This text matches no expected name, so the comparison fails and shows the parser's error.
    return u"(não encontrado: %1)"_s.arg(reader.errorString());
}

// Serves both TEST_P and TEST_F. The TEST_F tests have no parameter and must not call GetParam().
// GoogleTest treats the two kinds as separate suites, so the key is loaded once for each.
class CertificateFileTest : public ::testing::TestWithParam<EncodingCase> {
protected:
    static void SetUpTestSuite() {
        key_ = std::make_unique<signing::SigningKey>(
            signing::loadPkcs12(certificate("office.p12"), kPassword));
        signer_ = std::make_unique<signing::XmlSigner>(*key_);
    }
    static void TearDownTestSuite() {
        // Released in the reverse order of creation, because the signer was built on the key.
        signer_.reset();
        key_.reset();
    }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file is closed as it goes out of scope, so the bytes are on disk before the caller
        // opens the path.
        return path;
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static std::unique_ptr<signing::SigningKey> key_;
    static std::unique_ptr<signing::XmlSigner> signer_;
    testkit::TempDir dir_;
};

// Static members need this definition outside the class; they stay empty until SetUpTestSuite
// runs.
std::unique_ptr<signing::SigningKey> CertificateFileTest::key_;
std::unique_ptr<signing::XmlSigner> CertificateFileTest::signer_;

TEST_P(CertificateFileTest, SignedFileVerifiesAndAChangedByteDoesNot) {
    const EncodingCase& c = GetParam();
    const QString source = write(u"source.xml"_s, c.source);
    const QString target = dir_.filePath(u"signed.xml"_s);
    signing::AssinarArquivo(source, target, *signer_, kSigningTime);

    QString output;
    EXPECT_TRUE(verifiesWithXmlsec(target, &output)) << output.toStdString();

    const QByteArray bytes = read(target);
    // Read as ISO-8859-1, each byte becomes one character and references stay as written, which is
    // what expectedName describes.
    const QString text = QString::fromLatin1(bytes);
    EXPECT_TRUE(text.contains(u"<Requerente>"_s + c.expectedName + u"</Requerente>"_s))
        << text.toStdString();
    // The reader resolves the references, so the name must come back with its original characters.
    EXPECT_EQ(elementText(bytes, u"Requerente"_s), c.text);
    // Lines joined and trimmed; blanks inside a line kept.
    EXPECT_TRUE(text.contains(u"<AssinaturaCertidaoEletronica><Certidao Tipo=\"ONUS REAIS\">"
                              "<Requerente>"_s));
    EXPECT_TRUE(text.contains(u"<Texto>CERTIFICO que consta   a matricula 1.234</Texto>"_s));

    // A byte changed inside the signed content.
    QByteArray tampered = bytes;
    const qsizetype at = tampered.indexOf("1.234");
    // indexOf gives -1 when the text is missing, which must not be used as an index.
    ASSERT_GE(at, 0);
    // 1.234 becomes 7.234: the length is the same and the XML is still well formed, so the
    // verification fails over the content and not over the parsing.
    tampered[at] = '7';
    const QString changed = write(u"changed.xml"_s, tampered);
    EXPECT_FALSE(verifiesWithXmlsec(changed, &output)) << output.toStdString();
}

// Names each test after its case; GoogleTest needs these names to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Encodings, CertificateFileTest, ::testing::ValuesIn(encodingCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CertificateFileTest, FileLayoutIsDeclarationSignatureAndOneLineEnd) {
    // Signs in memory, without the source and target files that AssinarArquivo takes.
    const QByteArray bytes =
        signing::signedCertificate(certidao(u"ANA"_s).toLatin1(), *signer_, kSigningTime);
    const QString text = QString::fromLatin1(bytes);

    EXPECT_TRUE(text.startsWith(u"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"
                                "<AssinaturaCertidaoEletronica>"_s));
    EXPECT_TRUE(text.endsWith(u"</Signature></AssinaturaCertidaoEletronica>\r\n"_s));
    // With the ending checked above, one LF and one CR mean that nothing else in the file is
    // broken into lines, not even the long base64 values.
    EXPECT_EQ(text.count(u'\n'), 1);
    EXPECT_EQ(text.count(u'\r'), 1);

    // The lengths follow from base64, which writes 4 characters for every 3 bytes, rounded up: a
    // SHA-1 digest of 20 bytes takes 28, and a 2048-bit RSA signature of 256 bytes takes 344. The
    // signing time is written day first. The only capture group is the certificate.
    static const QRegularExpression layout(
        u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
        "<Reference URI=\"\"><Transforms>"
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
        "<DigestValue>[A-Za-z0-9+/=]{28}</DigestValue></Reference></SignedInfo>"
        "<SignatureValue>[A-Za-z0-9+/=]{344}</SignatureValue>"
        "<KeyInfo><X509Data><X509Certificate>([A-Za-z0-9+/=]+)</X509Certificate></X509Data>"
        "</KeyInfo><Object Id=\"Info\"><SigningTime>05/03/2026 14:07:09</SigningTime></Object>"
        "</Signature></AssinaturaCertidaoEletronica>\r\n$"_s);
    const auto match = layout.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();

    // KeyInfo holds the signer's certificate.
    QString pem = QString::fromLatin1(read(certificate("office.pem")));
    // A PEM file is the certificate's base64 between two marker lines; without the markers and
    // line ends it must equal the KeyInfo text, which is one unbroken string.
    pem.remove(u"-----BEGIN CERTIFICATE-----"_s).remove(u"-----END CERTIFICATE-----"_s);
    pem.remove(u'\n');
    EXPECT_EQ(match.captured(1), pem);
}

TEST_F(CertificateFileTest, BadSourcesAreRefusedNamingTheFileAndWriteNothing) {
    // A source that must be refused and a part of the message that tells why.
    struct Case {
        const char* name;
        QByteArray source;
        QString message;
    };
    // Each source fails for a reason of its own: an element left open, another root, a DOCTYPE in
    // otherwise well-formed XML, and a broken character. In the last, 0xC3 starts a two-byte UTF-8
    // sequence but "<" follows it, and the byte order mark has already announced UTF-8.
    const Case cases[] = {
        {"NotWellFormed", "<AssinaturaCertidaoEletronica><A></AssinaturaCertidaoEletronica>",
         u"XML MAL FORMADO"_s},
        {"OtherDocument", "<Outro/>", u"O XML NÃO TEM O ELEMENTO AssinaturaCertidaoEletronica."_s},
        {"DocumentType",
         "<!DOCTYPE AssinaturaCertidaoEletronica [<!ENTITY e \"x\">]>"
         "<AssinaturaCertidaoEletronica>&e;</AssinaturaCertidaoEletronica>",
         u"DOCTYPE"_s},
        {"BrokenUtf8",
         "\xEF\xBB\xBF<AssinaturaCertidaoEletronica>\xC3</AssinaturaCertidaoEletronica>",
         u"CARACTERES INVÁLIDOS"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The names are reused on each round: the source is overwritten, and the target must not
        // exist after any of them.
        const QString source = write(u"ruim.xml"_s, c.source);
        const QString target = dir_.filePath(u"assinado.xml"_s);
        try {
            signing::AssinarArquivo(source, target, *signer_, kSigningTime);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "signed";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.kind(), platform::ErrorKind::Signing);
            // The message gives the file's name without its directory.
            EXPECT_TRUE(e.text().startsWith(u"NÃO FOI POSSÍVEL ASSINAR O ARQUIVO \"ruim.xml\": "_s))
                << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(c.message)) << e.text().toStdString();
        }
        // A refusal must leave no target behind, not even an empty or partial one.
        EXPECT_FALSE(QFile::exists(target));
    }
}

} // namespace
} // namespace signing_test
