// TMX files: what the writer writes reads back as the same pairs, character
// for character; what other tools write reads as the pairs it holds;
// malformed files are refused with their line; and the Translate Toolkit
// writes TMX we read and reads the TMX we write.

#include "memory/TmxFile.h"
#include "support/EnglishTable.h"
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"
#include "support/TranslationFixtures.h"
#include "translation/ExchangeText.h"
#include "translation/TranslationEntry.h"
#include "translation/XmlShape.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <QtTest>

// Registers TTmxPairs as a metatype, which QTest::addColumn needs to use it as a column type.
Q_DECLARE_METATYPE(TTmxPairs)

namespace {

// The four texts come first in declaration order, and the last member is set to 0; roundTrip
// compares pairs without their lines, so the reader's line numbers never meet this value.
TTmxPair Pair(const QString &sourceLanguage, const QString &targetLanguage, const QString &source,
              const QString &target)
{
    return {sourceLanguage, targetLanguage, source, target, 0};
}

// The header sets only the source language "en". The header test expects the writer to add the
// fixed attributes itself.
QByteArray Written(const TTmxPairs &pairs)
{
    TTmxHeader header;
    header.SourceLanguage = QStringLiteral("en");
    return BytesWritten([&](QIODevice &device) { WriteTmx(device, pairs, header); });
}

// Each pair as "source language|target language|original|translation",
// with "|line" when Line is set.
QStringList Shown(const TTmxPairs &pairs, bool withLines = false)
{
    QStringList shown;
    for (const TTmxPair &pair : pairs) {
        QString row = QStringList{pair.SourceLanguage, pair.TargetLanguage, pair.Source, pair.Target}.join('|');
        if (withLines)
            row += '|' + QString::number(pair.Line);
        shown << row;
    }
    return shown;
}

// The units of a TMX file as Qt's XML reader sees them; -1 when it finds the
// file malformed.
int UnitsIn(const QByteArray &tmx)
{
    // A reader separate from ReadTmx, so the writer's output is also checked as XML by Qt's own
    // parser. Every <tu> start element is counted, at any depth.
    QXmlStreamReader xml(tmx);
    int units = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("tu"))
            ++units;
    }
    // A parse error returns -1, so a malformed file never equals an expected count of zero or
    // more.
    return xml.hasError() ? -1 : units;
}

// Both ends are included: Characters(0, 0x1F) gives the 32 characters from U+0000 to U+001F.
QString Characters(char16_t from, char16_t to)
{
    QString text;
    for (char16_t c = from; c <= to; ++c)
        text += QChar(c);
    return text;
}

// A TMX file of the given units, after a header naming SourceLanguage.
QByteArray Tmx(const QByteArray &units, const QByteArray &sourceLanguage = "en")
{
    return "<?xml version='1.0' encoding='UTF-8'?>\n<tmx version='1.4'>\n<header creationtool='t' creationtoolversion='1' "
           "datatype='plaintext' segtype='sentence' adminlang='en' srclang='" + sourceLanguage + "' o-tmf='t'/>\n<body>\n"
        + units + "</body>\n</tmx>\n";
}

} // namespace

class TestTmx : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        UseEnglishTable();
    }

    // Written and read back (also after a byte order mark), every text comes
    // back unit for unit, and a run of pairs with one original is one unit.
    void roundTrip_data()
    {
        // The units column is the number of <tu> elements expected in the written file.
        QTest::addColumn<TTmxPairs>("pairs");
        QTest::addColumn<int>("units");
        const QString fr = QStringLiteral("fr");
        const QString en = QStringLiteral("en");
        const QString bom(QChar(0xFEFF));
        // XML 1.0 cannot carry most of U+0000 to U+001F as characters, yet each one must come back
        // unchanged on both sides.
        QTest::newRow("every control character")
            << TTmxPairs{Pair(en, fr, Characters(0, 0x1F) + "end", "start" + Characters(0, 0x1F))} << 1;
        // XML parsers turn CR and CR LF into LF, yet every lone CR and CR LF here must come back
        // exactly as it was.
        QTest::newRow("line ends and tabs")
            << TTmxPairs{Pair(en, fr, "CR\rLF\nCR LF\r\nLF CR\n\r", "\r"), Pair(en, fr, "\t tab \t", "\n\r\n")} << 2;
        QTest::newRow("text that looks like markup")
            << TTmxPairs{Pair(en, fr, "<seg>&amp; \"quoted\" 'single' ]]> &#13;", "<ph type=\"x-char-01\"/>&lt;")} << 1;
        // A U+FEFF first in the first text is written near the top of the file, and it must not be
        // mistaken for a byte order mark.
        QTest::newRow("U+FEFF first in the file and inside texts")
            << TTmxPairs{Pair(en, fr, bom + "start", bom), Pair(en, fr, "in" + bom + "side", bom + bom)} << 2;
        QTest::newRow("beyond the BMP")
            << TTmxPairs{Pair(en, fr, QString::fromUtf8("\xF0\x9F\x98\x80 \xF0\x9D\x84\x9E"),
                              QString::fromUcs4(U"\U0010FFFF\U00010000"))}
            << 1;
        // Lone surrogates cannot be encoded as UTF-8 characters, yet they, U+FFFE and U+FFFF must
        // all come back as they were.
        QTest::newRow("noncharacters and lone surrogates")
            << TTmxPairs{Pair(en, fr, QString(QChar(0xFFFE)) + QChar(0xFFFF), QString(QChar(0xDC00)) + "x" + QChar(0xD800)),
                         Pair(en, fr, QString(QChar(0xDC00)) + QChar(0xD800), QString(QChar(0xD83D)))}
            << 2;
        // The first two pairs share the empty original and make one unit, and "x" makes the
        // second.
        QTest::newRow("empty texts") << TTmxPairs{Pair(en, fr, "", ""), Pair(en, fr, "", "x"), Pair(en, fr, "x", "")} << 2;
        // Three consecutive pairs with the original "Table" share one unit even though their
        // target languages differ.
        QTest::newRow("several translations of one original")
            << TTmxPairs{Pair(en, fr, "Table", "Table FR"), Pair(en, "de", "Table", "Tabelle"),
                         Pair(en, "en-GB", "Table", "Table GB"), Pair(en, fr, "Other", "Autre")}
            << 2;
        // Only consecutive pairs are grouped: "a", "b", then "a" again gives three units.
        QTest::newRow("an original again, apart")
            << TTmxPairs{Pair(en, fr, "a", "1"), Pair(en, fr, "b", "2"), Pair(en, "de", "a", "3")} << 3;
        // Each pair's own source language, even one unlike the header's "en" or the wildcard
        // "*all*", must come back with it.
        QTest::newRow("originals in other languages than the header's")
            << TTmxPairs{Pair("de", en, "Tabelle", "Table"), Pair("EN-us", fr, "Table", "Table"),
                         Pair("*all*", fr, "any", "tout")}
            << 3;
        // The target language may equal the original's, in the same or another case, and it still
        // reads back as a separate pair.
        QTest::newRow("a translation in the original's language")
            << TTmxPairs{Pair(en, "EN", "colour", "color"), Pair("fr", "fr", "a", "b")} << 2;
        QTest::newRow("language codes with characters to escape")
            << TTmxPairs{Pair("x-&<\"'>", " x\t\r\ny ", "a", "b")} << 1;
        // No pairs gives no units and reads back as an empty list.
        QTest::newRow("no pairs") << TTmxPairs{} << 0;
    }
    void roundTrip()
    {
        QFETCH(TTmxPairs, pairs);
        QFETCH(int, units);
        const QByteArray written = Written(pairs);
        QCOMPARE(UnitsIn(written), units);
        // The same bytes are read again with a byte order mark in front, and both reads must give
        // the same pairs.
        for (const QByteArray &bytes : {written, ByteOrderMark + written}) {
            const TTmxPairs read = ReadTmx(bytes);
            QCOMPARE(Shown(read), Shown(pairs));
            // The reader must record a line for every pair it returns.
            for (const TTmxPair &pair : read)
                QVERIFY(pair.Line > 0);
        }
    }

    // The header names the tool, its version and the source language, with
    // the fixed values a TMX 1.4 header needs.
    void header()
    {
        const QByteArray written = Written({Pair("en", "fr", "a", "b")});
        // The declaration must be exactly this first line, with double quotes and a newline.
        QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
        QXmlStreamReader xml(written);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.attributes().value("version").toString(), QStringLiteral("1.4"));
        QVERIFY(xml.readNextStartElement());
        QStringList attributes;
        for (const QXmlStreamAttribute &attribute : xml.attributes())
            attributes << attribute.qualifiedName().toString() + '=' + attribute.value().toString();
        // The attributes are compared in document order; LEXIVANE_VERSION must be a string
        // literal, since it is joined to the one before it.
        QCOMPARE(attributes, (QStringList{"creationtool=Lexivane", "creationtoolversion=" LEXIVANE_VERSION,
                                          "datatype=plaintext", "segtype=sentence", "adminlang=en", "srclang=en",
                                          "o-tmf=Lexivane"}));
    }

    // What could not be read back as it is, is never written.
    void writerRefuses_data()
    {
        QTest::addColumn<TTmxPairs>("pairs");
        QTest::addColumn<QString>("sourceLanguage");
        // A header without a source language is refused even when there are no pairs to write.
        QTest::newRow("no source language") << TTmxPairs{} << "";
        QTest::newRow("an empty target language") << TTmxPairs{Pair("en", "", "a", "b")} << "en";
        QTest::newRow("an empty original's language") << TTmxPairs{Pair("", "fr", "a", "b")} << "en";
        // Texts may carry control characters, as roundTrip shows, but a language code may not.
        QTest::newRow("a control character in a code") << TTmxPairs{Pair("en", "fr\x01", "a", "b")} << "en";
    }
    void writerRefuses()
    {
        QFETCH(TTmxPairs, pairs);
        QFETCH(QString, sourceLanguage);
        TTmxHeader header;
        header.SourceLanguage = sourceLanguage;
        try {
            // Only EWriteError is caught, so any other exception fails the test too.
            BytesWritten([&](QIODevice &device) { WriteTmx(device, pairs, header); });
            QFAIL("written");
        } catch (const EWriteError &error) {
            QVERIFY2(error.Message().contains(QLatin1String("cannot be written into a TMX file")),
                     qPrintable(error.Message()));
        }
    }

    // Files as other tools write them read as the pairs they hold, each with
    // the line its unit begins on.
    void readsOtherFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        // The text inside bpt, ept, ph, it, hi, ut and sub is kept, CDATA is kept and comments are
        // dropped. A ph of type x-char-1B or x-char-0d stands for that character and its content
        // is skipped, while x-char-zz is not such a code, so "kept" stays.
        QTest::newRow("inline markup")
            << Tmx("<tu><tuv xml:lang='en'><seg>Say <bpt i='1'>&lt;b&gt;</bpt>bold<ept i='1'>&lt;/b&gt;</ept> "
                   "<ph>%s</ph><it pos='begin'>&lt;i&gt;</it><hi type='x'>hi <ph>{<sub>alt</sub>}</ph></hi>"
                   "<ut>{u}</ut></seg></tuv>\n<tuv xml:lang='fr'><seg><![CDATA[<raw>]]>&amp;<!-- no -->"
                   "<ph type='x-char-1B'/><ph type='x-char-0d'>skipped</ph><ph type='x-char-zz'>kept</ph></seg></tuv></tu>\n")
            << QStringList{"en|fr|Say <b>bold</b> %s<i>hi {alt}{u}|<raw>&\x1B\rkept|5"};
        QTest::newRow("several translations in one unit")
            << Tmx("<tu tuid='1'><note>n</note><prop type='x'>p</prop>\n<tuv xml:lang='de'><seg>Tabelle</seg></tuv>"
                   "<tuv xml:lang='en'><prop type='x'>p</prop><seg>Table</seg></tuv>"
                   "<tuv xml:lang='fr-FR'><seg>Table</seg></tuv></tu>\n")
            << QStringList{"en|de|Table|Tabelle|5", "en|fr-FR|Table|Table|5"};
        // The header's srclang "*ALL*", matched in any case, makes the unit's first variant the
        // original.
        QTest::newRow("srclang *all*: the first variant is the original")
            << Tmx("<tu><tuv xml:lang='de'><seg>Tabelle</seg></tuv><tuv xml:lang='en'><seg>Table</seg></tuv></tu>\n", "*ALL*")
            << QStringList{"de|en|Tabelle|Table|5"};
        // Languages match regardless of case, but each pair keeps the code as the file writes it
        // ("EN-us", "FR"). The second unit's own srclang "fr" takes precedence over the header's.
        QTest::newRow("a unit's own srclang, languages in any case")
            << Tmx("<tu><tuv xml:lang='EN-us'><seg>a</seg></tuv><tuv xml:lang='fr'><seg>b</seg></tuv></tu>\n"
                   "<tu srclang='fr'><tuv xml:lang='en-US'><seg>c</seg></tuv><tuv xml:lang='FR'><seg>d</seg></tuv></tu>\n",
                   "en-US")
            << QStringList{"EN-us|fr|a|b|5", "FR|en-US|d|c|6"};
        QTest::newRow("the lang of older TMX")
            << Tmx("<tu><tuv lang='en'><seg>a</seg></tuv><tuv lang='it'><seg>b</seg></tuv></tu>\n")
            << QStringList{"en|it|a|b|5"};
        // Each unit here lacks either a variant in the source language with a seg or a translation
        // with a seg, so together they give no pairs and raise no error.
        QTest::newRow("units without an original or a translation give none")
            << Tmx("<tu><tuv xml:lang='de'><seg>a</seg></tuv><tuv xml:lang='fr'><seg>b</seg></tuv></tu>\n"
                   "<tu><tuv xml:lang='en'><seg>c</seg></tuv></tu>\n<tu/>\n"
                   "<tu><tuv xml:lang='en'><note>no seg</note></tuv><tuv xml:lang='fr'><seg>d</seg></tuv></tu>\n"
                   "<tu><tuv xml:lang='en'><seg>e</seg></tuv><tuv xml:lang='fr'/></tu>\n")
            << QStringList{};
        // Unlike the round trip, CR LF written literally inside a seg reads back as LF ("b\nc"),
        // while the U+FEFF inside the text is kept.
        QTest::newRow("a byte order mark first, U+FEFF in a text, CR LF line ends")
            << ByteOrderMark + Tmx("<tu>\r\n<tuv xml:lang='en'><seg>" + QByteArray(ByteOrderMark)
                                   + "a</seg></tuv>\r\n<tuv xml:lang='fr'><seg>b\r\nc</seg></tuv></tu>\r\n")
            << QStringList{"en|fr|\uFEFFa|b\nc|5"};
        // UTF-16LE with its byte order mark; the declaration is changed to "UTF-16" so it matches
        // the bytes.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-16")
            << QByteArray(utf16.encode(QString::fromUtf8(
                   Tmx("<tu><tuv xml:lang='en'><seg>caf\xC3\xA9</seg></tuv><tuv xml:lang='fr'><seg>\xC3\xA9t\xC3\xA9</seg></tuv></tu>\n")
                       .replace("UTF-8", "UTF-16"))))
            << QStringList{"en|fr|caf\u00E9|\u00E9t\u00E9|5"};
    }
    void readsOtherFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QCOMPARE(Shown(ReadTmx(bytes), true), expected);
    }

    // Malformed files are refused with the line (and column) of what is
    // wrong; the hostile shapes before Qt's reader sees them.
    void malformedRefused_data()
    {
        // Column 0 marks an error found at the end of the input, after its last newline.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("reason");
        const QByteArray unit = "<tu><tuv xml:lang='en'><seg>a</seg></tuv><tuv xml:lang='fr'><seg>b</seg></tuv></tu>\n";
        QTest::newRow("not XML") << QByteArray("Table %s not found\n") << 1 << 1 << "XML";
        QTest::newRow("empty") << QByteArray() << 1 << 0 << "XML";
        // "<xliff version='1.2'/>" is 22 characters long, so column 22 is where that root element
        // ends.
        QTest::newRow("XLIFF") << QByteArray("<?xml version='1.0'?>\n<xliff version='1.2'/>\n") << 2 << 22
                               << "\"xliff\", not \"tmx\"";
        QTest::newRow("mismatched tag") << Tmx(unit + "<tu><tuv xml:lang='en'><seg>a</tuv></tu>\n") << 6 << 35 << "XML";
        QTest::newRow("cut short") << Tmx(unit).chopped(7) << 7 << 0 << "XML";
        // Read from its decoded text: still refused on a line it has.
        QTest::newRow("in another encoding, cut short")
            << QByteArray("<?xml version='1.0' encoding='UTF-7'?>\n<!DOCTYPE tmx SYSTEM 'tmx14.dtd'>\n<tmx version='1.4'>\n"
                          "  <h><hi><hi><hi><hi><hi><hi><hi><hi><hi><hi><hi><hi> a=''\n<!DOCTYPE \n")
            << 6 << 1 << "XML";
        // mid(38) drops the 38-character declaration of Tmx, and the 21-character one in its place
        // puts the byte order mark at column 22.
        QTest::newRow("a byte order mark after the start")
            << "<?xml version='1.0'?>" + QByteArray(ByteOrderMark) + Tmx(unit).mid(38) << 1 << 22 << "XML";
        QTest::newRow("a variant without a language")
            << Tmx(unit + "<tu>\n<tuv><seg>a</seg></tuv></tu>\n") << 7 << 5 << "without a language";
        QTest::newRow("no source language") << Tmx(unit, "") << 5 << 4 << "srclang";
        // "<tu><tuv xml:lang='en'><seg>caf" is 31 characters, so the byte 0xE9 that is not UTF-8
        // sits at column 32.
        QTest::newRow("not UTF-8") << Tmx("<tu><tuv xml:lang='en'><seg>caf\xE9</seg></tuv></tu>\n") << 5 << 32
                                   << "not UTF-8";
        QTest::newRow("an undeclared entity") << TmxUndeclaredEntity() << 5 << 28 << "&x; is not declared";
        QTest::newRow("too many attributes") << TmxManyAttributes(MaxXmlAttributes + 1) << 2 << 1
                                             << "more than 64 attributes";
        // The element past the bound begins where one less deep ends.
        QTest::newRow("nested too deep") << TmxNested(MaxXmlDepth + 1) << 1 << int(TmxNested(MaxXmlDepth).size()) + 1
                                         << "deeper than 100 levels";
        QTest::newRow("an attribute-list declaration") << TmxAttributeListDeclarations(1) << 2 << 16
                                                       << "(ATTLIST), which a TMX file never needs";
        QTest::newRow("an entity expanding too far") << TmxEntityReferences(1) << 4 << 31 << "expansion limit";
    }
    // The line and the column must both match exactly, and the message need only contain the
    // reason.
    void malformedRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, reason);
        try {
            const TTmxPairs pairs = ReadTmx(bytes);
            QFAIL(qPrintable(QStringLiteral("read as %1 pairs").arg(pairs.size())));
        } catch (const ETranslationFileError &error) {
            QVERIFY2(error.Message().contains(reason), qPrintable(error.Message()));
            QCOMPARE(error.Line(), line);
            QCOMPARE(error.Column(), column);
        }
    }

    // The primary language is the trimmed, lower-cased code up to its first "-" or "_".
    void primaryLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("primary");
        QTest::newRow("language alone") << "fr" << "fr";
        QTest::newRow("with a region") << "fr-FR" << "fr";
        QTest::newRow("upper case, underscore") << "PT_br" << "pt";
        QTest::newRow("with a script and region") << "sr-Latn-RS" << "sr";
        QTest::newRow("blanks around") << " de " << "de";
        QTest::newRow("empty") << "" << "";
    }
    void primaryLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, primary);
        QCOMPARE(PrimaryLanguage(code), primary);
    }

    // The Translate Toolkit's po2tmx makes a TMX of a PO file's final
    // translations, which reads as those pairs.
    void readsWhatPo2tmxWrites()
    {
        TestEnvironment environment;
        QString problem;
        const QString po2tmx = FindExternalTool(QStringLiteral("po2tmx"), QStringLiteral("translate-toolkit"), problem);
        // A missing tool fails the test with the reason found, rather than skipping it.
        QVERIFY2(!po2tmx.isEmpty(), qPrintable(problem));
        const QString po = environment.path("in.po");
        // Besides the header entry, the PO holds an entry with msgctxt, one with an escaped
        // newline, one with quotes, markup, "€" and a character beyond the BMP, an untranslated
        // entry and a fuzzy one. Only the first three of these are expected back.
        QVERIFY(WriteWholeFile(po, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                   "msgctxt \"00000001\"\nmsgid \"Table %s not found\"\nmsgstr \"Table %s introuvable\"\n\n"
                   "msgid \"Line one\\nline two\"\nmsgstr \"Ligne un\\nligne deux\"\n\n"
                   "msgid \"Say \\\"hello\\\" & <go>\"\nmsgstr \"Dis \\\"bonjour\\\" & <va> \xE2\x82\xAC \xF0\x9F\x98\x80\"\n\n"
                   "msgid \"Untranslated\"\nmsgstr \"\"\n\n"
                   "#, fuzzy\nmsgid \"To review\"\nmsgstr \"A revoir\"\n"));
        const QString tmx = environment.path("out.tmx");
        QString output;
        // Only the target language is given, and the pairs are expected to come back with the
        // source "en".
        QVERIFY2(RunExternalTool(po2tmx, {QStringLiteral("-l"), QStringLiteral("fr"), po, tmx}, output) == 0,
                 qPrintable(output));
        QCOMPARE(Shown(ReadTmx(ReadWholeFile(tmx))),
                 (QStringList{"en|fr|Table %s not found|Table %s introuvable", "en|fr|Line one\nline two|Ligne un\nligne deux",
                              QString::fromUtf8("en|fr|Say \"hello\" & <go>|Dis \"bonjour\" & <va> \xE2\x82\xAC \xF0\x9F\x98\x80")}));
    }

    // The Translate Toolkit's pocount reads the TMX we write, hard texts
    // among them, and counts each unit as translated.
    void pocountCountsWhatWeWrite()
    {
        TestEnvironment environment;
        QString problem;
        const QString pocount = FindExternalTool(QStringLiteral("pocount"), QStringLiteral("translate-toolkit"), problem);
        QVERIFY2(!pocount.isEmpty(), qPrintable(problem));
        // Five pairs with control characters, CR LF, markup-like text, a leading U+FEFF and a
        // German original.
        const TTmxPairs pairs{Pair("en", "fr", "Table %s not found", "Table %s introuvable"),
                              Pair("en", "de", "Table %s not found", "Tabelle %s fehlt"),
                              Pair("en", "fr", "Control\x01\x1B and CR\r\nLF", "Contr\xC3\xB4le\x01\x1B et CR\r\nLF"),
                              Pair("en", "fr", "<b>&amp;</b> \"quoted\"", QString(QChar(0xFEFF)) + "<b>&amp;</b>"),
                              Pair("de", "fr", "Tabelle", "Table")};
        const QString tmx = environment.path("written.tmx");
        // Written names "en" in the header even though the last pair's original is German.
        QVERIFY(WriteWholeFile(tmx, Written(pairs)));
        QString output;
        QVERIFY2(RunExternalTool(pocount, {QStringLiteral("--csv"), tmx}, output) == 0, qPrintable(output));
        // "FILE, translated, ..., total messages, ...": one unit for the
        // two translations of the first original.
        const QStringList lines = output.split('\n').filter(QRegularExpression('^' + QRegularExpression::escape(tmx) + ',') );
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines.first().split(',');
        // Checked before fields[8] is read, so a short row fails with pocount's output instead of
        // indexing out of range.
        QVERIFY2(fields.size() > 8, qPrintable(output));
        QCOMPARE(fields[1].trimmed(), QStringLiteral("4")); // translated
        QCOMPARE(fields[8].trimmed(), QStringLiteral("4")); // total
    }
};

// The same GUI-less main and moc include as the other test files.
QTEST_GUILESS_MAIN(TestTmx)
#include "tst_tmx.moc"
