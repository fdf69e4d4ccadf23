// The translation exchange formats (PO, XLIFF, CSV): what export writes
// reads back and imports into the untranslated file as the translation it
// came from, byte for byte; malformed files are refused with their line; and
// the real tools of gettext, Qt and the Translate Toolkit accept what export
// writes.

#include "platform/CodePages.h"
#include "support/EnglishTable.h"
#include "support/MsgTexts.h"
#include "support/TestEnvironment.h"
#include "support/TranslationFixtures.h"
#include "translation/ExchangeText.h"
#include "translation/TranslationExchange.h"
#include "translation/XmlShape.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <QtTest>

Q_DECLARE_METATYPE(TExchangeFormat)

namespace {

const TExportInfo Info{QStringLiteral("test.msg"), QStringLiteral("2026-12-09 12:00+0000")};

// The format of the table that a file name ending in Extension names.
TExchangeFormat FormatOf(const char *extension)
{
    return ExchangeFormatOf(QStringLiteral("test") + QLatin1String(extension)).value();
}

bool IsCsv(const TExchangeFormat &format)
{
    return format.Name == QLatin1String("CSV");
}

QByteArray Written(const TExchangeFormat &format, const TTranslationEntries &entries)
{
    return BytesWritten([&](QIODevice &device) { format.Write(device, entries, Info); });
}

// The texts of the fixture's untranslated file once Entries are imported,
// those to review too, with the marks import sets; an entry that is refused
// or unknown shows among them.
QList<QByteArray> ImportedIntoOriginals(const TTranslationEntries &entries, const TTranslationFixture &fixture,
                                        TMessageNotes &marks)
{
    const auto messages = fixture.Originals.Clone();
    TImportOptions options;
    options.ApplyNeedsReview = true;
    const TImportReport report = ImportTranslations(entries, *messages, fixture.Originals, marks, options);
    QList<QByteArray> texts = TextsOf(*messages);
    if (report.Refused + report.Unknown > 0)
        texts.prepend(QByteArray::number(report.Refused + report.Unknown) + " refused or unknown");
    return texts;
}

// What a format keeps of an exported entry: CSV says nothing of review nor
// of notes, only PO of silenced checks.
TTranslationEntry AsCarried(const TExchangeFormat &format, TTranslationEntry entry)
{
    if (IsCsv(format)) {
        entry.State = TTranslationEntry::TState::Unstated;
        entry.HasPreviousOriginal = false;
        entry.PreviousOriginal.clear();
        entry.Note.clear();
    }
    if (format.Name != QLatin1String("PO"))
        entry.Ignored = 0;
    entry.Line = 0;
    return entry;
}

// The UTF-8 text in UTF-16 (little-endian, after its byte order mark), as
// some tools write XLIFF.
QByteArray Utf16(const QByteArray &utf8)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

// The messages and translations of a TS file, as (context comment or id,
// source, translation, whether unfinished).
QStringList TsMessages(const QString &fileName)
{
    QStringList messages;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + fileName};
    QXmlStreamReader xml(&file);
    QString source, translation, key;
    bool unfinished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
            key = xml.attributes().value(QLatin1String("id")).toString();
            source.clear();
            translation.clear();
            unfinished = false;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("comment")) {
            key = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            translation = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            messages << QStringLiteral("%1|%2|%3|%4").arg(key, source, translation, unfinished ? "unfinished" : "done");
        }
    }
    return messages;
}

} // namespace

class TestExchangeFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        UseEnglishTable();
    }

    // Export, write, read, import into the untranslated messages: the
    // translated file comes back byte for byte, with its review marks where
    // the format carries them.
    void roundTrip_data()
    {
        QTest::addColumn<TExchangeFormat>("format");
        QTest::addColumn<QString>("codePage");
        for (const char *codePage : {"windows-1252", "windows-1251"}) {
            for (const TExchangeFormat &format : ExchangeFormats())
                QTest::addRow("%s %s", qPrintable(format.Name), codePage) << format << QString::fromLatin1(codePage);
        }
    }
    void roundTrip()
    {
        QFETCH(TExchangeFormat, format);
        QFETCH(QString, codePage);
        SetCodePages(codePage, QStringLiteral("IBM437"));
        const TTranslationFixture fixture = HardTranslation();
        const TTranslationEntries exported = ExportTranslations(fixture.Messages, fixture.Originals, fixture.Marks);
        QCOMPARE(int(exported.size()), fixture.Messages.Count());

        const TTranslationEntries read = format.Read(Written(format, exported));
        QCOMPARE(read.size(), exported.size());
        for (size_t i = 0; i < read.size(); ++i) {
            QVERIFY2(read[i].Line > 0, qPrintable(CodeText(read[i].Code)));
            QVERIFY2(AsCarried(format, read[i]) == AsCarried(format, exported[i]), qPrintable(CodeText(read[i].Code)));
        }

        TMessageNotes marks;
        QCOMPARE(ImportedIntoOriginals(read, fixture, marks), TextsOf(fixture.Messages));
        TMessageNotes carried = fixture.Marks;
        for (const quint32 code : carried.Codes()) {
            TMessageNote note = carried.Of(code);
            note.Ignored = format.Name == QLatin1String("PO") ? note.Ignored : 0;
            carried.Set(code, note);
        }
        QCOMPARE(marks == carried, !IsCsv(format));
    }

    // A U+FEFF in a text, also at the start of the file's first text, is a
    // character written and read back like any other; only the byte order
    // mark that begins a file is dropped.
    void byteOrderMarksInTexts_data()
    {
        QTest::addColumn<TExchangeFormat>("format");
        for (const TExchangeFormat &format : ExchangeFormats())
            QTest::newRow(qPrintable(format.Name)) << format;
    }
    void byteOrderMarksInTexts()
    {
        QFETCH(TExchangeFormat, format);
        const QByteArray mark = ByteOrderMark;
        TTranslationEntries entries(3);
        entries[0].Code = 1;
        entries[0].Original = mark + " first";
        entries[0].Translation = mark;
        entries[1].Code = 2;
        entries[1].Original = "in" + mark + "side";
        entries[1].Translation = mark + mark + "\nline" + mark;
        entries[1].State = TTranslationEntry::TState::NeedsReview;
        entries[1].HasPreviousOriginal = true;
        entries[1].PreviousOriginal = mark + "previous";
        entries[2].Code = 3;
        entries[2].Original = "x\r" + mark;
        const QByteArray written = Written(format, entries);
        // CSV's writer begins the file with the mark; another before it would be a character.
        const QByteArray withMark = IsCsv(format) ? written : mark + written;
        for (const QByteArray &bytes : {written, withMark}) {
            const TTranslationEntries read = format.Read(bytes);
            QCOMPARE(read.size(), entries.size());
            for (size_t i = 0; i < read.size(); ++i)
                QVERIFY2(AsCarried(format, read[i]) == AsCarried(format, entries[i]), qPrintable(CodeText(read[i].Code)));
        }
    }

    // Every kind of malformed input is refused with the line (and, where the
    // reader knows it, the column) of what is wrong.
    void malformedRefused_data()
    {
        QTest::addColumn<TExchangeFormat>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("reason");
        const auto po = [](const char *name, const QByteArray &bytes, int line, int column, const char *reason) {
            QTest::addRow("PO: %s", name) << FormatOf(".po") << bytes << line << column << QString::fromUtf8(reason);
        };
        const QByteArray entry = "msgctxt \"00000001\"\nmsgid \"a\"\nmsgstr \"b\"\n";
        po("unclosed string", entry + "\nmsgctxt \"2\"\nmsgid \"abc\nmsgstr \"\"\n", 6, 7, "closing quote");
        po("unknown keyword", entry + "msgtext \"x\"\n", 4, 1, "unexpected");
        po("text after a string", "msgctxt \"1\" x\nmsgid \"\"\nmsgstr \"\"\n", 1, 13, "after the closing");
        po("unknown escape", "msgctxt \"1\"\nmsgid \"a\\qb\"\nmsgstr \"\"\n", 2, 9, "escape");
        po("escape beyond ASCII", "msgctxt \"1\"\nmsgid \"\\xE9\"\nmsgstr \"\"\n", 2, 8, "escape");
        po("msgstr without msgid", "msgctxt \"1\"\nmsgstr \"b\"\n", 2, 1, "msgstr in the wrong place");
        po("two msgids", "msgctxt \"1\"\nmsgid \"a\"\nmsgid \"b\"\n", 3, 1, "msgid in the wrong place");
        po("no msgstr", entry + "\nmsgctxt \"2\"\nmsgid \"a\"\n\n", 5, 0, "without msgstr");
        po("no msgid", entry + "\nmsgctxt \"2\"\n\n", 5, 0, "without msgid");
        po("no code", entry + "\nmsgid \"a\"\nmsgstr \"b\"\n", 5, 0, "no msgctxt");
        po("not a code", entry + "\nmsgctxt \"file.c:12\"\nmsgid \"a\"\nmsgstr \"b\"\n", 5, 0, "not a message code");
        po("a reference that is no whole code", entry + "\n#: 272A\nmsgid \"a\"\nmsgstr \"b\"\n", 5, 0, "no msgctxt");
        po("plural forms", "msgctxt \"1\"\nmsgid \"a\"\nmsgid_plural \"as\"\n", 3, 1, "plural");
        po("continuation outside an entry", "\"dangling\"\n", 1, 1, "unexpected");
        po("comment inside an entry", "msgctxt \"1\"\nmsgid \"a\"\n# note\nmsgstr \"b\"\n", 3, 1, "comment inside");
        po("another charset", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n", 1, 0, "ISO-8859-1");
        po("not UTF-8", entry + "msgctxt \"2\"\nmsgid \"caf\xE9\"\nmsgstr \"\"\n", 5, 11, "not UTF-8");

        const auto xliff = [](const char *name, const QByteArray &bytes, int line, int column, const char *reason) {
            QTest::addRow("XLIFF: %s", name) << FormatOf(".xlf") << bytes << line << column
                                             << QString::fromUtf8(reason);
        };
        const QByteArray head = "<xliff version=\"1.2\"><file original=\"x\" source-language=\"en\" datatype=\"plaintext\"><body>\n";
        xliff("mismatched tag", head + "<trans-unit id=\"1\"><source>a</target></trans-unit>\n", 2, 37, "XML");
        xliff("unclosed document", head + "<trans-unit id=\"1\"><source>a</source>\n", 3, 0, "XML");
        xliff("a control character reference", head + "<trans-unit id=\"1\"><source>&#1;</source></trans-unit>\n", 2, 31, "XML");
        xliff("an undefined entity", head + "<trans-unit id=\"1\"><source>&nbsp;</source></trans-unit>\n", 2, 33, "XML");
        xliff("id that is no code", head + "<trans-unit id=\"msg-1\"><source>a</source></trans-unit>\n", 2, 23,
              "no id, resname or location reference");
        // A tool's own numbering is no code, and neither is a location that is no whole one.
        xliff("a numbered unit",
              head + "<trans-unit id=\"2\"><source>a</source><context-group purpose=\"location\">"
                     "<context context-type=\"sourcefile\">272A</context></context-group></trans-unit>\n",
              2, 19, "no id, resname or location reference");
        xliff("no source", head + "<trans-unit id=\"00000001\">\n<target>a</target></trans-unit>\n", 3, 31,
              "no source");
        xliff("a character element for a tab", head + "<trans-unit id=\"1\"><source><x id=\"1\" ctype=\"x-char-09\"/></source></trans-unit>\n",
              2, 56, "no character");
        xliff("not UTF-8", head + "<trans-unit id=\"1\"><source>caf\xE9</source></trans-unit>\n", 2, 31, "not UTF-8");
        const QByteArray external = "<!DOCTYPE xliff SYSTEM \"xliff.dtd\">\n";
        xliff("an undeclared entity in a text, with an external DTD",
              external + head + "<trans-unit id=\"1\"><source>A&x;B</source></trans-unit>\n", 3, 31, "&x; is not declared");
        xliff("an undeclared entity in an attribute, with an external DTD",
              external + head + "<trans-unit id=\"1\"><source>a</source><target state=\"&x;\">b</target></trans-unit>\n", 3,
              55, "&x; is not declared");
        QByteArray attributes = "<trans-unit id=\"1\"";
        for (int i = 0; i < MaxXmlAttributes; ++i)
            attributes += " a" + QByteArray::number(i) + "=''";
        xliff("an element with too many attributes", head + attributes + "><source/></trans-unit>\n", 2, 1,
              "more than 64 attributes");
        // The root, file and body are the first three levels.
        const QByteArray deep = QByteArray("<g>").repeated(MaxXmlDepth - 3) + "<g/>";
        xliff("an element nested too deep", head + "\r\n" + deep, 3, 1 + 3 * (MaxXmlDepth - 3), "deeper than 100 levels");
        xliff("nested too deep, in UTF-16", Utf16(head + deep), 2, 1 + 3 * (MaxXmlDepth - 3), "deeper than 100 levels");
        const QByteArray unit = "<trans-unit id=\"1\"><source>&e;</source></trans-unit>\n";
        xliff("a DOCTYPE's declarations too long",
              "<!DOCTYPE xliff [" + QByteArray(MaxXmlInternalSubset + 1, ' ') + "]>\n" + head + unit, 1, 1, "longer than 65536");
        xliff("an attribute-list declaration", "<!DOCTYPE xliff [\n<!ENTITY e 'x'> <!ATTLIST xliff a CDATA 'v'>]>\n" + head + unit,
              2, 17, "ATTLIST");
        // The limit counts what a reference adds to its own three characters.
        xliff("an entity expanding too far",
              "<!DOCTYPE xliff [<!ENTITY e '" + QByteArray(MaxXmlEntityExpansion + 4, 'x') + "'>]>\n" + head + unit, 3, 30,
              "expansion limit");

        const auto csv = [](const char *name, const QByteArray &bytes, int line, int column, const char *reason) {
            QTest::addRow("CSV: %s", name) << FormatOf(".csv") << bytes << line << column << QString::fromUtf8(reason);
        };
        csv("a quote left open", "code,original,translation\r\n1,a,b\r\n2,\"open\r\nstill open\r\n", 3, 3, "never closed");
        csv("text after a closing quote", "code,original,translation\r\n1,\"a\"x,b\r\n", 2, 6, "after the closing quote");
        csv("a quote inside a field", "code,original,translation\r\n1,a\"b,c\r\n", 2, 4, "inside a field");
        csv("a quote inside a field after quoted line breaks",
            "code,original,translation\r\n1,\"a\nb\",\"c\r\n\nd\"\r\n2,x\"y,z\r\n", 6, 4, "inside a field");
        csv("no code column", "id,original,translation\r\n1,a,b\r\n", 1, 0, "\"code\"");
        csv("no translation column", "code,original\r\n1,a\r\n", 1, 0, "\"translation\"");
        csv("an empty file", "", 1, 0, "\"code\"");
        csv("too many fields", "code,original,translation\r\n1,a,b\r\n2,a,b,c\r\n", 3, 0, "4 fields");
        csv("not a code", "code,original,translation\r\n1,a,b\r\n\"1 2\",a,b\r\n", 3, 0, "not a message code");
        csv("a code of nine digits", "code,original,translation\r\n123456789,a,b\r\n", 2, 0, "not a message code");
        csv("not UTF-8", "code,original,translation\r\n1,a,b\r\n2,\xFF,b\r\n", 3, 3, "not UTF-8");
    }
    void malformedRefused()
    {
        QFETCH(TExchangeFormat, format);
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, reason);
        try {
            const TTranslationEntries entries = format.Read(bytes);
            QFAIL(qPrintable(QStringLiteral("read as %1 entries").arg(entries.size())));
        } catch (const ETranslationFileError &error) {
            QVERIFY2(error.Message().contains(reason), qPrintable(error.Message()));
            QCOMPARE(error.Line(), line);
            QCOMPARE(error.Column(), column);
        }
    }

    // What other tools write reads as the entries it holds: gettext's line
    // breaks and previous msgid, comments, obsolete entries and the header,
    // the code in a "#:" reference (as the Translate Toolkit's xliff2po puts
    // it); XLIFF in groups, without a namespace, with inline elements and
    // CDATA, the code in the id, the resname or a location reference (as
    // po2xliff puts it, with its header as a unit of its own);
    // CSV with columns in another order, LF row ends and blank rows.
    void otherToolsRead_data()
    {
        QTest::addColumn<TExchangeFormat>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected"); // code|original|translation|state|previous
        QTest::newRow("PO") << FormatOf(".po")
                            << QByteArray("# comment\nmsgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=utf-8\\n\"\n\n"
                                          "#: somewhere\n#, fuzzy, c-format\n#| msgid \"Old \"\n#| \"%d\"\n"
                                          "msgctxt \"1a\"\nmsgid \"\"\n\"New %d\\n\"\n\"second\"\nmsgstr \"Neu %d\\n\\x41\\101\\t\"\n"
                                          "msgctxt \"00000002\"\r\nmsgid \"next\"\r\nmsgstr \"\"\r\n\n"
                                          "#: file.c:12 0000001B\nmsgid \"by reference\"\nmsgstr \"per Verweis\"\n\n"
                                          "#: 0000001D\nmsgctxt \"0000001C\"\nmsgid \"\"\nmsgstr \"\"\n\n"
                                          "#~ msgctxt \"00000003\"\n#~ msgid \"gone\"\n#~ msgstr \"weg\"\n")
                            << QStringList{"0000001A|New %d\nsecond|Neu %d\nAA\t|review|Old %d",
                                           "00000002|next||final|", "0000001B|by reference|per Verweis|final|",
                                           "0000001C|||final|"};
        QTest::newRow("XLIFF")
            << FormatOf(".xlf")
            << QByteArray("<?xml version='1.0'?>\n<xliff version='1.2'><file original='x' source-language='en' datatype='plaintext'>"
                          "<body><trans-unit id='1' restype='x-gettext-domain-header'>"
                          "<source>Project-Id-Version: x</source><target>Project-Id-Version: x</target></trans-unit>"
                          "<group id='g'><trans-unit id='0000000A'><source>Say <g id='1'>hi</g>&amp;bye&#13;</source>"
                          "<target state='final'>Sag <mrk mtype='term'>hallo</mrk><x id='2' ctype='x-char-01'/></target>"
                          "<note>a note</note></trans-unit></group>"
                          "<trans-unit id='2' resname='0000000B'><source><![CDATA[<raw>]]></source>"
                          "<target state='new'>neu</target>"
                          "<alt-trans><source>old</source><target>alt</target></alt-trans></trans-unit>"
                          "<trans-unit id='3'><source/><target>ohne Zustand</target><context-group name='po-reference' "
                          "purpose='location'><context context-type='sourcefile'>file.c</context><context "
                          "context-type='sourcefile'>0000000C</context></context-group></trans-unit>"
                          "</body></file></xliff>\n")
            << QStringList{"0000000A|Say hi&bye\r|Sag hallo\x01|final|", "0000000B|<raw>|neu|review|old",
                           "0000000C||ohne Zustand|final|"};
        // Tags in comments, CDATA, processing instructions and the DOCTYPE
        // are no elements: deeper than an element may be, they are read.
        const QByteArray tags = QByteArray("<g>").repeated(MaxXmlDepth + 1);
        QTest::newRow("XLIFF, tags inside other markup")
            << FormatOf(".xlf")
            << QByteArray("<?xml version='1.0'?>\n<!DOCTYPE xliff [<!ENTITY e '>]'> <!-- ]> " + tags + " --> <?pi ]>?>]>\n"
                          "<xliff version='1.2'><!--" + tags + "--><?pi " + tags + "?>"
                          "<file original='x' source-language='en' datatype='plaintext'><body>"
                          "<trans-unit id='00000001' note='>'><source><![CDATA[" + tags + "]]>&e;</source></trans-unit>"
                          "</body></file></xliff>\n")
            << QStringList{"00000001|" + QString::fromLatin1(tags) + ">]||final|"};
        // In another encoding than UTF-8, by its byte order mark or its declaration.
        const QByteArray unit = "<xliff version='1.2'><file original='x' source-language='en' datatype='plaintext'><body>"
                                "<trans-unit id='00000001'><source>caf\xC3\xA9</source>"
                                "<target>\xC3\xA9t\xC3\xA9</target></trans-unit>"
                                "</body></file></xliff>\n";
        QTest::newRow("XLIFF in UTF-16") << FormatOf(".xlf")
                                         << Utf16("<?xml version='1.0' encoding='UTF-16'?>\n" + unit)
                                         << QStringList{"00000001|caf\xC3\xA9|\xC3\xA9t\xC3\xA9|final|"};
        QTest::newRow("XLIFF in ISO-8859-1")
            << FormatOf(".xlf")
            << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?>\n" + QString::fromUtf8(unit).toLatin1())
            << QStringList{"00000001|caf\xC3\xA9|\xC3\xA9t\xC3\xA9|final|"};
        QTest::newRow("CSV") << FormatOf(".csv")
                             << QByteArray("Translation,Code\n\"Zeile 1\nZeile 2\",0000000A\n\n,b\n\"\"\"quoted\"\"\",C\n")
                             << QStringList{"0000000A|-|Zeile 1\nZeile 2|unstated|", "0000000B|-||unstated|",
                                            "0000000C|-|\"quoted\"|unstated|"};
    }
    void otherToolsRead()
    {
        QFETCH(TExchangeFormat, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QStringList read;
        for (const TTranslationEntry &entry : format.Read(bytes)) {
            const char *state = entry.State == TTranslationEntry::TState::Final ? "final"
                : entry.State == TTranslationEntry::TState::NeedsReview     ? "review"
                                                                            : "unstated";
            read << QStringList{CodeText(entry.Code),
                                entry.HasOriginal ? QString::fromUtf8(entry.Original) : QStringLiteral("-"),
                                QString::fromUtf8(entry.Translation), QString::fromLatin1(state),
                                QString::fromUtf8(entry.PreviousOriginal)}
                        .join(QLatin1Char('|'));
        }
        QCOMPARE(read, expected);
    }

    // The real tools accept what export writes of a consistent translation,
    // and find its texts and their states in it.
    void externalToolsAccept_data()
    {
        QTest::addColumn<TExchangeFormat>("format");
        QTest::addColumn<QString>("tool");
        QTest::newRow("msgfmt -c") << FormatOf(".po") << QStringLiteral("msgfmt");
        QTest::newRow("lconvert PO") << FormatOf(".po") << QStringLiteral("lconvert");
        QTest::newRow("lconvert XLIFF") << FormatOf(".xlf") << QStringLiteral("lconvert");
        QTest::newRow("po2csv") << FormatOf(".po") << QStringLiteral("po2csv");
        QTest::newRow("xliff2po, msgfmt -c") << FormatOf(".xlf") << QStringLiteral("xliff2po");
    }
    void externalToolsAccept()
    {
        QFETCH(TExchangeFormat, format);
        QFETCH(QString, tool);
        SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437"));
        TestEnvironment environment;
        const TTranslationFixture fixture = ConsistentTranslation();
        const TTranslationEntries entries = ExportTranslations(fixture.Messages, fixture.Originals, fixture.Marks);
        const QString exported = environment.path(QStringLiteral("test") + format.Extensions.first());
        SaveTranslations(format, exported, entries, Info);

        const char *package = tool == QLatin1String("msgfmt") ? "gettext"
            : tool == QLatin1String("lconvert")                ? "qt6-l10n-tools"
                                                               : "translate-toolkit";
        QString problem;
        const QString program = FindExternalTool(tool, QString::fromLatin1(package), problem);
        QVERIFY2(!program.isEmpty(), qPrintable(problem));
        const QString msgfmt = FindExternalTool(QStringLiteral("msgfmt"), QStringLiteral("gettext"), problem);
        QVERIFY2(!msgfmt.isEmpty(), qPrintable(problem));
        QString output;

        if (tool == QLatin1String("msgfmt") || tool == QLatin1String("xliff2po")) {
            QString po = exported;
            if (tool == QLatin1String("xliff2po")) {
                po = environment.path("converted.po");
                QCOMPARE(RunExternalTool(program, {exported, po}, output), 0);
            }
            QVERIFY2(RunExternalTool(msgfmt, {QStringLiteral("-c"), QStringLiteral("--statistics"), QStringLiteral("-o"),
                                              environment.path("test.mo"), po},
                                     output) == 0,
                     qPrintable(output));
            // Each state as gettext counts it: the message to review is
            // fuzzy, the two untranslated ones (one with an empty original)
            // untranslated.
            QVERIFY2(output.contains(QLatin1String("6 translated messages, 1 fuzzy translation, 2 untranslated messages")),
                     qPrintable(output));
            return;
        }
        if (tool == QLatin1String("po2csv")) {
            const QString csv = environment.path("converted.csv");
            QCOMPARE(RunExternalTool(program, {exported, csv}, output), 0);
            const QString converted = QString::fromUtf8(ReadWholeFile(csv));
            for (const TTranslationEntry &entry : entries) {
                const QString row = QStringLiteral("\"%1\",\"%2\"").arg(QString::fromUtf8(entry.Original).replace('"', "\"\""),
                                                                         QString::fromUtf8(entry.Translation).replace('"', "\"\""));
                QVERIFY2(entry.Original.isEmpty() || converted.contains(row), qPrintable(row + "\n" + converted));
            }
            return;
        }
        const QString ts = environment.path("converted.ts");
        QVERIFY2(RunExternalTool(program, {QStringLiteral("-i"), exported, QStringLiteral("-o"), ts}, output) == 0,
                 qPrintable(output));
        const QStringList messages = TsMessages(ts);
        // lconvert takes a PO entry with an empty msgid for a header, even
        // with a msgctxt: the message with the empty original is not among
        // its messages.
        for (const TTranslationEntry &entry : entries) {
            if (entry.Original.isEmpty())
                continue;
            const bool done = !entry.Translation.isEmpty() && entry.State == TTranslationEntry::TState::Final;
            const QString message = QStringLiteral("%1|%2|%3|%4").arg(CodeText(entry.Code), QString::fromUtf8(entry.Original),
                                                                       QString::fromUtf8(entry.Translation), done ? "done" : "unfinished");
            QVERIFY2(messages.contains(message), qPrintable(message + "\n" + messages.join('\n')));
        }
    }

    // A translation platform converts an exported XLIFF file with the
    // Translate Toolkit: xliff2po puts each code into a "#:" reference (and a
    // msgctxt only where an original repeats), po2xliff then into a location
    // context, numbering the units itself. Both import back as the
    // translation they came from, byte for byte.
    void translateToolkitRoundTrip_data()
    {
        QTest::addColumn<QStringList>("tools");
        QTest::newRow("xliff2po") << QStringList{"xliff2po"};
        QTest::newRow("xliff2po, po2xliff") << QStringList{"xliff2po", "po2xliff"};
    }
    void translateToolkitRoundTrip()
    {
        QFETCH(QStringList, tools);
        SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437"));
        TestEnvironment environment;
        TTranslationFixture fixture = ConsistentTranslation();
        fixture.Originals.AddMessage(0x1400000A, "Table %s not found"); // an original that repeats
        fixture.Messages.AddMessage(0x1400000A, "Tabelle %s fehlt");
        QString file = environment.path("exported.xlf");
        SaveTranslations(FormatOf(".xlf"), file, ExportTranslations(fixture.Messages, fixture.Originals, fixture.Marks),
                         Info);
        for (const QString &tool : tools) {
            QString problem;
            const QString program = FindExternalTool(tool, QStringLiteral("translate-toolkit"), problem);
            QVERIFY2(!program.isEmpty(), qPrintable(problem));
            const bool toXliff = tool == QLatin1String("po2xliff");
            const QString converted = environment.path(toXliff ? "converted.xlf" : "converted.po");
            QString output;
            QVERIFY2(RunExternalTool(program, {file, converted}, output) == 0, qPrintable(output));
            file = converted;
        }

        TTranslationEntries entries;
        try {
            entries = LoadTranslations(ExchangeFormatOf(file).value(), file);
        } catch (const ETranslationFileError &error) {
            QFAIL(qPrintable(QStringLiteral("%1:%2: %3").arg(file).arg(error.Line()).arg(error.Message())));
        }
        TMessageNotes marks;
        QCOMPARE(ImportedIntoOriginals(entries, fixture, marks), TextsOf(fixture.Messages));
        // The Toolkit keeps which translation is to review, not the original
        // it was made for.
        QCOMPARE(marks.MarkedCodes(), fixture.Marks.MarkedCodes());
    }
};

QTEST_GUILESS_MAIN(TestExchangeFormats)
#include "tst_exchangeformats.moc"
