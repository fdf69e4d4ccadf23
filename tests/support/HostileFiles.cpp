#include "support/HostileFiles.h"

#include "translation/ExchangeText.h"

namespace {

// After the declaration, on line 2, the root Root with Count attributes.
QByteArray ManyAttributes(const QByteArray &root, int count)
{
    QByteArray bytes = "<?xml version='1.0'?>\n<" + root;
    for (int i = 0; i < count; ++i)
        bytes += " a" + QByteArray::number(i) + "=''";
    return bytes + "/>\n";
}

// A DOCTYPE declaring Count attributes for the root Root, on line 2.
QByteArray AttributeListDeclarations(const QByteArray &root, int count)
{
    QByteArray bytes = "<?xml version='1.0'?>\n<!DOCTYPE " + root + " [<!ATTLIST " + root;
    for (int i = 0; i < count; ++i)
        bytes += " a" + QByteArray::number(i) + " CDATA #IMPLIED";
    return bytes + ">]>\n<" + root + "/>\n";
}

const QByteArray TmxHeader = "<tmx version='1.4'><header creationtool='x' creationtoolversion='1' datatype='plaintext' "
                             "segtype='sentence' adminlang='en' srclang='en' o-tmf='x'/><body>";

} // namespace

QByteArray CsvRowOfQuotedFields(int fields)
{
    return "code,translation\n" + QByteArray(",\"\"").repeated(fields) + "\n";
}

QByteArray CsvCodeTwice(quint32 code)
{
    QByteArray bytes = "code,translation\r\n";
    for (const char *translation : {"first", "second"}) {
        AppendCodeText(bytes, code);
        bytes += ',';
        bytes += translation;
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray XliffManyAttributes(int count)
{
    return ManyAttributes("xliff", count);
}

QByteArray XliffNested(int levels)
{
    return QByteArray("<a>").repeated(levels);
}

QByteArray XliffUndeclaredEntity(quint32 code)
{
    QByteArray bytes = "<?xml version='1.0'?>\n"
                       "<!DOCTYPE xliff SYSTEM 'xliff.dtd'>\n"
                       "<xliff version='1.2'><file original='x' source-language='en' datatype='plaintext'><body>\n"
                       "<trans-unit id='";
    AppendCodeText(bytes, code);
    return bytes + "'><source>A&x;B</source></trans-unit>\n</body></file></xliff>\n";
}

QByteArray XliffAttributeListDeclarations(int count)
{
    return AttributeListDeclarations("xliff", count);
}

QByteArray XliffEntityReferences(quint32 code, int references)
{
    QByteArray bytes = "<?xml version='1.0'?>\n<!DOCTYPE xliff [<!ENTITY e '" + QByteArray(4000, 'x') + "'>]>\n"
                       "<xliff version='1.2'><file original='x' source-language='en' datatype='plaintext'><body>"
                       "<trans-unit id='";
    AppendCodeText(bytes, code);
    return bytes + "'><source>" + QByteArray("&e;").repeated(references)
        + "</source></trans-unit></body></file></xliff>\n";
}

QByteArray TmxManyAttributes(int count)
{
    return ManyAttributes("tmx", count);
}

QByteArray TmxNested(int levels)
{
    return "<tmx version='1.4'><body><tu><tuv xml:lang='en'><seg>" + QByteArray("<hi>").repeated(levels - 5);
}

QByteArray TmxUndeclaredEntity()
{
    return "<?xml version='1.0' encoding='UTF-8'?>\n"
           "<!DOCTYPE tmx SYSTEM 'tmx14.dtd'>\n" + TmxHeader + "\n"
           "<tu><tuv xml:lang='en'><seg>AB</seg></tuv>\n"
           "<tuv xml:lang='fr'><seg>A&x;B</seg></tuv></tu>\n"
           "</body></tmx>\n";
}

QByteArray TmxAttributeListDeclarations(int count)
{
    return AttributeListDeclarations("tmx", count);
}

QByteArray TmxEntityReferences(int references)
{
    return "<?xml version='1.0'?>\n<!DOCTYPE tmx [<!ENTITY e '" + QByteArray(4000, 'x') + "'>]>\n" + TmxHeader
        + "\n<tu><tuv xml:lang='en'><seg>" + QByteArray("&e;").repeated(references)
        + "</seg></tuv><tuv xml:lang='fr'><seg>x</seg></tuv></tu></body></tmx>\n";
}

QByteArray ReviewLongOriginal(quint32 code, int length)
{
    QByteArray bytes = "# Lexivane review marks\n";
    AppendCodeText(bytes, code);
    return bytes + ' ' + QByteArray(length, '"') + '\n';
}
