#include "support/HostileFiles.h"

#include "translation/ExchangeText.h"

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
    QByteArray bytes = "<?xml version='1.0'?>\n<xliff";
    for (int i = 0; i < count; ++i)
        bytes += " a" + QByteArray::number(i) + "=''";
    return bytes + "/>\n";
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
    QByteArray bytes = "<?xml version='1.0'?>\n<!DOCTYPE xliff [<!ATTLIST xliff";
    for (int i = 0; i < count; ++i)
        bytes += " a" + QByteArray::number(i) + " CDATA #IMPLIED";
    return bytes + ">]>\n<xliff/>\n";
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

QByteArray ReviewLongOriginal(quint32 code, int length)
{
    QByteArray bytes = "# Lexivane review marks\n";
    AppendCodeText(bytes, code);
    return bytes + ' ' + QByteArray(length, '"') + '\n';
}
