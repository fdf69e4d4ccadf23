/*
 * Tests the registry layer, which stores each root's keys and values as a Registry Editor text
 * file in a folder chosen by PlatformPaths. Each test writes a hive file directly or through
 * TRegistry, then checks what TRegistry reports or the exact bytes left on disk. A fresh
 * TestEnvironment per test gives the folders that the system and user hives live in. Many tests
 * start from SampleHive, which has CRLF line endings, a comment, several value types, a continued
 * hex line and two keys.
 */
#include "platform/PlatformPaths.h"
#include "platform/Registry.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// Every line ends in CRLF, so any test that compares the file byte for byte after a rewrite can
// tell untouched bytes from rewritten ones. The CurrentVersion section holds one value of each
// kind the reader must handle, and the Other section gives a second, unrelated key.
const QByteArray SampleHive =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; written by the installer\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Borland\\InterBase\\CurrentVersion]\r\n"
    "\"RootDirectory\"=\"/opt/interbase\"\r\n"
    "\"Quoted\"=\"say \\\"hi\\\" to C:\\\\temp\\\\\"\r\n"
    "\"Level\"=dword:0000000a\r\n"
    "\"ExpandPath\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,2f,00,62,00,00,00\r\n"
    "\"Wrapped\"=hex(2):41,00,42,00,\\\r\n"
    "  43,00,00,00\r\n"
    "\"Blob\"=hex:01,02,03\r\n"
    "\"Multi\"=hex(7):61,00,00,00,00,00\r\n"
    "\"TextAsHex\"=hex(1):61,00,00,00,62,00,00,00\r\n"
    "\"Unicode\"=\"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\"\r\n"
    "\"Spaced\" = \"  padded  \"\r\n"
    "@=\"default text\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n"
    "\"Name\"=\"other\"\r\n";

// The leading backslash makes the path absolute, so it resolves the same whatever key is open.
const QString CurrentVersion = QStringLiteral("\\SOFTWARE\\Borland\\InterBase\\CurrentVersion");

// The keys of deletesKeys.
const QByteArray EditorHeader = "Windows Registry Editor Version 5.00\n";
// Key names ab, abc and AB differ only by a suffix or by letter case, so deletesKeys can check
// that deletion matches whole names case-insensitively. Each section starts with its own blank
// line, which deletion removes along with the section.
const QByteArray FilesKey = "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\L\\Files]\n\"Order\"=\"ab,abc\"\n";
const QByteArray AbKey = "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\L\\Files\\ab]\n\"FileName\"=\"/a\"\n";
const QByteArray AbcKey = "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\L\\Files\\abc]\n\"FileName\"=\"/b\"\n; a comment\n";
const QByteArray AbAgainKey = "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\L\\files\\AB]\n\"Language\"=\"fr\"\n";

} // namespace

// Qt Test runs each private slot as a test function, and each *_data slot as the row table for the
// slot of the same name.
class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every test function, so no test sees another
    // test's environment object.
    void init();
    void cleanup();

    void readsStrings_data();
    void readsStrings();
    void refusesOtherTypes_data();
    void refusesOtherTypes();
    void valueExists_data();
    void valueExists();
    void opensExistingKeys_data();
    void opensExistingKeys();
    void resolvesRelativePaths_data();
    void resolvesRelativePaths();
    void failedOpenKeepsCurrentKey();
    void createsKeysAndWritesValues();
    void stringsRoundTrip_data();
    void stringsRoundTrip();
    void writesRegistryEditorFormat();
    void keepsOtherContentWhenWriting();
    void refusesWritesWithoutWritableKey_data();
    void refusesWritesWithoutWritableKey();
    void seesChangesOfOtherObjects();
    void missingHiveIsEmpty();
    void ignoresLinesItCannotParse();
    void survivesBinaryGarbage();
    void laterDuplicateKeyWins();
    void deletesKeys_data();
    void deletesKeys();
    void readsUtf16File();
    void rootsUseTheirOwnFiles();
    void hiveFoldersFollowEnvironment_data();
    void hiveFoldersFollowEnvironment();

private:
    // The LocalMachine root is stored in this file in the system folder; several tests compare it
    // byte for byte.
    QString machineHive() const { return m_env->systemDir() + QStringLiteral("/HKEY_LOCAL_MACHINE.reg"); }
    void writeSample() const { QVERIFY(WriteWholeFile(machineHive(), SampleHive)); }

    // Replaced in init, and released in cleanup.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestRegistry::init()
{
    m_env = std::make_unique<TestEnvironment>();
}

void TestRegistry::cleanup()
{
    m_env.reset();
}

// Each row names a key, a value name and the text ReadString must return for the SampleHive data.
void TestRegistry::readsStrings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << CurrentVersion << "RootDirectory" << "/opt/interbase";
    QTest::newRow("escapes") << CurrentVersion << "Quoted" << "say \"hi\" to C:\\temp\\";
    // A hex(2) value is read as text, not refused like the other hex types.
    QTest::newRow("expand-sz") << CurrentVersion << "ExpandPath" << "%HOME%/b";
    // The hex bytes go on across a line that ends in a backslash and an indented next line; both
    // parts must be joined.
    QTest::newRow("continued hex line") << CurrentVersion << "Wrapped" << "ABC";
    // Reading stops at the first NUL, so the bytes after it are dropped.
    QTest::newRow("ends at NUL") << CurrentVersion << "TextAsHex" << "a";
    QTest::newRow("UTF-8") << CurrentVersion << "Unicode" << QStringLiteral("Привет");
    QTest::newRow("blanks kept inside quotes") << CurrentVersion << "Spaced" << "  padded  ";
    QTest::newRow("default value") << CurrentVersion << "" << "default text";
    // A value that is not there reads as an empty string rather than throwing.
    QTest::newRow("missing value") << CurrentVersion << "NoSuchValue" << "";
    // Value and key names match whatever their letter case.
    QTest::newRow("value name case") << CurrentVersion << "rootDIRECTORY" << "/opt/interbase";
    QTest::newRow("key name case") << "\\software\\BORLAND\\interbase\\currentversion" << "RootDirectory"
                                   << "/opt/interbase";
    // A trailing backslash on the key path is ignored.
    QTest::newRow("trailing backslash") << "\\SOFTWARE\\Other\\" << "Name" << "other";
    // With no key open, a path without a leading backslash starts at the root.
    QTest::newRow("absolute without backslash") << "SOFTWARE\\Other" << "Name" << "other";
}

void TestRegistry::readsStrings()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    writeSample();
    TRegistry registry(RegistryRoot::LocalMachine);
    QVERIFY(registry.OpenKeyReadOnly(key));
    QCOMPARE(registry.ReadString(name), expected);
}

// Each row names a value that exists but is not a string type; the second row checks that the
// error message quotes the name as passed, not as stored.
void TestRegistry::refusesOtherTypes_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("dword") << "Level";
    QTest::newRow("dword, name as passed") << "LEVEL";
    QTest::newRow("binary") << "Blob";
    QTest::newRow("multi-sz") << "Multi";
}

void TestRegistry::refusesOtherTypes()
{
    QFETCH(QString, name);

    writeSample();
    TRegistry registry(RegistryRoot::LocalMachine);
    QVERIFY(registry.OpenKey(CurrentVersion, false));
    QVERIFY(registry.ValueExists(name));
    try {
        registry.ReadString(name);
        QFAIL("ReadString read a value that is not a string");
    } catch (const ERegistryException &error) {
        // The message embeds the caller's spelling, so "LEVEL" gives "Invalid data type for
        // 'LEVEL'".
        QCOMPARE(error.Message(), QStringLiteral("Invalid data type for '%1'").arg(name));
    }
}

// Rows check that ValueExists ignores type and letter case, that the default value counts, and
// that only the open key's own values are seen.
void TestRegistry::valueExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");

    QTest::newRow("string") << "RootDirectory" << true;
    QTest::newRow("other case") << "rootdirectory" << true;
    QTest::newRow("dword") << "Level" << true;
    QTest::newRow("default") << "" << true;
    QTest::newRow("missing") << "Missing" << false;
    QTest::newRow("in another key") << "Name" << false;
}

void TestRegistry::valueExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);

    writeSample();
    TRegistry registry(RegistryRoot::LocalMachine);
    // Before any key is opened, every name reports as missing.
    QVERIFY(!registry.ValueExists(name)); // no key open
    QVERIFY(registry.OpenKey(CurrentVersion, false));
    QCOMPARE(registry.ValueExists(name), exists);
}

// Each row gives a key path, whether it opens, and the CurrentPath expected afterwards: the
// spelling stored in the file, with no leading backslash, or empty when the open fails on a fresh
// object.
void TestRegistry::opensExistingKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("path");

    QTest::newRow("key with values") << CurrentVersion << true << "SOFTWARE\\Borland\\InterBase\\CurrentVersion";
    // SOFTWARE\Borland has no section of its own, yet it opens because a key below it exists.
    QTest::newRow("parent of a key") << "\\SOFTWARE\\Borland" << true << "SOFTWARE\\Borland";
    QTest::newRow("spelled as in the file") << "\\software\\borland\\INTERBASE" << true
                                            << "SOFTWARE\\Borland\\InterBase";
    // Opening the root succeeds with an empty path.
    QTest::newRow("root") << "\\" << true << "";
    QTest::newRow("missing") << "\\SOFTWARE\\Missing" << false << "";
    QTest::newRow("below a missing key") << "\\SOFTWARE\\Missing\\Deeper" << false << "";
    // "Oth" is only the start of "Other", so it must not match.
    QTest::newRow("name prefix is not a parent") << "\\SOFTWARE\\Oth" << false << "";
    QTest::newRow("below a key without children") << "\\SOFTWARE\\Other\\Child" << false << "";
}

// Both the writable and the read-only open must agree on the result and path, and neither may
// change the file.
void TestRegistry::opensExistingKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, exists);
    QFETCH(QString, path);

    writeSample();
    {
        TRegistry registry(RegistryRoot::LocalMachine);
        QCOMPARE(registry.OpenKey(key, false), exists);
        QCOMPARE(registry.CurrentPath(), path);
    }
    {
        TRegistry registry(RegistryRoot::LocalMachine);
        QCOMPARE(registry.OpenKeyReadOnly(key), exists);
        QCOMPARE(registry.CurrentPath(), path);
    }
    // SampleHive still has its CRLF endings here, so any rewrite on open would show up.
    QCOMPARE(ReadWholeFile(machineHive()), SampleHive); // opening never writes
}

// Each row opens a first key, then a second path, and gives the path that must result: a path with
// no leading backslash goes below the open key, one with a leading backslash starts at the root,
// and an empty path stays on the open key.
void TestRegistry::resolvesRelativePaths_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("path");

    QTest::newRow("relative") << "\\SOFTWARE" << "Borland\\InterBase" << "SOFTWARE\\Borland\\InterBase";
    QTest::newRow("relative, one step") << "\\SOFTWARE\\Borland\\InterBase" << "CurrentVersion"
                                        << "SOFTWARE\\Borland\\InterBase\\CurrentVersion";
    QTest::newRow("absolute") << "\\SOFTWARE\\Borland" << "\\SOFTWARE\\Other" << "SOFTWARE\\Other";
    QTest::newRow("empty reopens") << "\\SOFTWARE\\Other" << "" << "SOFTWARE\\Other";
}

void TestRegistry::resolvesRelativePaths()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, path);

    writeSample();
    TRegistry registry(RegistryRoot::LocalMachine);
    QVERIFY(registry.OpenKey(first, false));
    QVERIFY(registry.OpenKey(second, false));
    QCOMPARE(registry.CurrentPath(), path);

    // With no key open, a relative path starts at the root.
    TRegistry fresh(RegistryRoot::LocalMachine);
    // A new object has no key open and reports an empty path.
    QCOMPARE(fresh.CurrentPath(), QString());
    QVERIFY(fresh.OpenKey(path, false));
    QCOMPARE(fresh.CurrentPath(), path);
}

// A failed relative open must leave the earlier key open and still readable.
void TestRegistry::failedOpenKeepsCurrentKey()
{
    writeSample();
    TRegistry registry(RegistryRoot::LocalMachine);
    QVERIFY(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Other"), false));
    QVERIFY(!registry.OpenKey(QStringLiteral("Missing"), false));
    QCOMPARE(registry.CurrentPath(), QStringLiteral("SOFTWARE\\Other"));
    QCOMPARE(registry.ReadString(QStringLiteral("Name")), QStringLiteral("other"));
}

void TestRegistry::createsKeysAndWritesValues()
{
    // The folders in this path do not exist yet, and the user hive is pointed there through
    // LEXIVANE_USER_DIR.
    const QString hive = m_env->userDir() + QStringLiteral("/not/yet/there/HKEY_CURRENT_USER.reg");
    qputenv("LEXIVANE_USER_DIR", QFile::encodeName(m_env->userDir() + QStringLiteral("/not/yet/there")));
    {
        TRegistry registry(RegistryRoot::CurrentUser);
        // Without the create flag the open fails, and no file or folder is made.
        QVERIFY(!registry.OpenKey(QStringLiteral("\\Software\\Lexivane\\Settings"), false));
        QVERIFY(!QFile::exists(hive));
        // With the create flag the key is created and the file written at once, before any value
        // is set.
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Lexivane\\Settings"), true));
        QVERIFY(QFile::exists(hive));
        QCOMPARE(registry.CurrentPath(), QStringLiteral("Software\\Lexivane\\Settings"));
    }
    {
        TRegistry registry(RegistryRoot::CurrentUser);
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Lexivane"), false));
        QVERIFY(registry.OpenKey(QStringLiteral("Settings"), false));
        registry.WriteString(QStringLiteral("LastFile"), QStringLiteral("/data/interbase.msg"));
        registry.WriteString(QStringLiteral("Language"), QStringLiteral("English"));
        // A write whose name differs only in letter case replaces the existing value instead of
        // adding a second one.
        registry.WriteString(QStringLiteral("lastfile"), QStringLiteral("/data/other.msg")); // replaces
        QCOMPARE(registry.ReadString(QStringLiteral("LastFile")), QStringLiteral("/data/other.msg"));
    }
    TRegistry registry(RegistryRoot::CurrentUser);
    // A new object opened with other letter case must read the values back from the file.
    QVERIFY(registry.OpenKeyReadOnly(QStringLiteral("\\SOFTWARE\\LEXIVANE\\SETTINGS")));
    QCOMPARE(registry.ReadString(QStringLiteral("LastFile")), QStringLiteral("/data/other.msg"));
    QCOMPARE(registry.ReadString(QStringLiteral("Language")), QStringLiteral("English"));
}

// Each row is a value name and text that must survive a write and a read by a new object; several
// contain characters that the file syntax uses for escapes, quotes, sections, comments or line
// ends.
void TestRegistry::stringsRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << "Plain" << "text";
    QTest::newRow("empty") << "Empty" << "";
    QTest::newRow("quotes") << "Quotes" << "say \"hi\"";
    QTest::newRow("backslashes") << "Path" << "C:\\Program Files\\InterBase\\";
    QTest::newRow("escape look-alikes") << "Escapes" << "\\\" \\\\ \\n";
    QTest::newRow("quote and backslash in name") << "Odd \"name\" \\ here" << "value";
    QTest::newRow("blanks") << "Blanks" << "  both ends  ";
    QTest::newRow("Cyrillic") << "Cyrillic" << QStringLiteral("Привет, мир");
    QTest::newRow("CJK and emoji") << QStringLiteral("名前") << QStringLiteral("値 \U0001F600");
    QTest::newRow("looks like other syntax") << "Syntax" << "=dword:00000001 ; [HKEY_LOCAL_MACHINE\\X] @=";
    QTest::newRow("line breaks") << "Lines" << "first\r\nsecond\nthird";
    QTest::newRow("tab") << "Tab" << "a\tb";
    QTest::newRow("default value") << "" << "the default";
}

void TestRegistry::stringsRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, value);

    {
        // Values written before and after the tested one must come back intact, so escaping cannot
        // spill into the neighbouring lines.
        TRegistry registry(RegistryRoot::LocalMachine);
        QVERIFY(registry.OpenKey(QStringLiteral("\\SOFTWARE\\RoundTrip"), true));
        registry.WriteString(QStringLiteral("Before"), QStringLiteral("1"));
        registry.WriteString(name, value);
        registry.WriteString(QStringLiteral("After"), QStringLiteral("2"));
    }
    TRegistry registry(RegistryRoot::LocalMachine);
    QVERIFY(registry.OpenKey(QStringLiteral("\\SOFTWARE\\RoundTrip"), false));
    QVERIFY(registry.ValueExists(name));
    QCOMPARE(registry.ReadString(name), value);
    QCOMPARE(registry.ReadString(QStringLiteral("Before")), QStringLiteral("1"));
    QCOMPARE(registry.ReadString(QStringLiteral("After")), QStringLiteral("2"));
}

// Pins the exact bytes written to a new file: the header, a blank line, the section, and one line
// per value in write order, all with LF endings.
void TestRegistry::writesRegistryEditorFormat()
{
    TRegistry registry(RegistryRoot::LocalMachine);
    QVERIFY(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Lexivane"), true));
    registry.WriteString(QStringLiteral("Path"), QStringLiteral("C:\\a \"b\""));
    registry.WriteString(QString(), QStringLiteral("default"));
    registry.WriteString(QStringLiteral("Lines"), QStringLiteral("a\nb"));

    // Quotes and backslashes are escaped with a backslash, the default value is written as @, and
    // text with a line break is written as hex(1) bytes ending in a NUL, since a quoted string
    // cannot span lines.
    const QByteArray expected =
        "Windows Registry Editor Version 5.00\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Lexivane]\n"
        "\"Path\"=\"C:\\\\a \\\"b\\\"\"\n"
        "@=\"default\"\n"
        "\"Lines\"=hex(1):61,00,0a,00,62,00,00,00\n";
    QCOMPARE(ReadWholeFile(machineHive()), expected);
}

// After a write the whole file is saved again with LF endings, while lines it did not change keep
// their text.
void TestRegistry::keepsOtherContentWhenWriting()
{
    writeSample();
    TRegistry registry(RegistryRoot::LocalMachine);
    QVERIFY(registry.OpenKey(QStringLiteral("\\software\\borland\\interbase\\currentversion"), false));
    registry.WriteString(QStringLiteral("rootdirectory"), QStringLiteral("/usr/interbase"));
    registry.WriteString(QStringLiteral("Wrapped"), QStringLiteral("XYZ"));
    registry.WriteString(QStringLiteral("Added"), QStringLiteral("new"));
    QVERIFY(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Other\\Child"), true));
    registry.WriteString(QStringLiteral("Deep"), QStringLiteral("down"));

    // Written with line feeds; the untouched lines as they were.
    const QByteArray expected =
        "Windows Registry Editor Version 5.00\n"
        "\n"
        "; written by the installer\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Borland\\InterBase\\CurrentVersion]\n"
        "\"RootDirectory\"=\"/usr/interbase\"\n"
        "\"Quoted\"=\"say \\\"hi\\\" to C:\\\\temp\\\\\"\n"
        "\"Level\"=dword:0000000a\n"
        "\"ExpandPath\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,2f,00,62,00,00,00\n"
        "\"Wrapped\"=\"XYZ\"\n"
        "\"Blob\"=hex:01,02,03\n"
        "\"Multi\"=hex(7):61,00,00,00,00,00\n"
        "\"TextAsHex\"=hex(1):61,00,00,00,62,00,00,00\n"
        "\"Unicode\"=\"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\"\n"
        "\"Spaced\" = \"  padded  \"\n"
        "@=\"default text\"\n"
        "\"Added\"=\"new\"\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
        "\"Name\"=\"other\"\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other\\Child]\n"
        "\"Deep\"=\"down\"\n";
    QCOMPARE(ReadWholeFile(machineHive()), expected);
}

// Rows cover writing with no key open and writing to a key opened read-only, for both an existing
// and a new value name.
void TestRegistry::refusesWritesWithoutWritableKey_data()
{
    QTest::addColumn<bool>("openReadOnly");
    QTest::addColumn<QString>("name");

    QTest::newRow("no key open") << false << "Value";
    QTest::newRow("read-only key") << true << "RootDirectory";
    QTest::newRow("read-only key, new value") << true << "Brand New";
}

void TestRegistry::refusesWritesWithoutWritableKey()
{
    QFETCH(bool, openReadOnly);
    QFETCH(QString, name);

    writeSample();
    TRegistry registry(RegistryRoot::LocalMachine);
    if (openReadOnly)
        QVERIFY(registry.OpenKeyReadOnly(CurrentVersion));
    try {
        registry.WriteString(name, QStringLiteral("x"));
        QFAIL("WriteString wrote without a writable key");
    } catch (const ERegistryException &error) {
        // The exception message quotes the value name, and the file must stay byte for byte
        // unchanged.
        QCOMPARE(error.Message(), QStringLiteral("Failed to set data for '%1'").arg(name));
    }
    QCOMPARE(ReadWholeFile(machineHive()), SampleHive);
}

// Two objects open the same key; each writes once, then each reopens the key and must see the
// other's value.
void TestRegistry::seesChangesOfOtherObjects()
{
    writeSample();
    TRegistry reader(RegistryRoot::LocalMachine);
    TRegistry writer(RegistryRoot::LocalMachine);
    QVERIFY(reader.OpenKey(QStringLiteral("\\SOFTWARE\\Other"), false));
    QVERIFY(writer.OpenKey(QStringLiteral("\\SOFTWARE\\Other"), false));

    writer.WriteString(QStringLiteral("FromWriter"), QStringLiteral("w"));
    // A write re-reads the file first, so the other object's value stays.
    reader.WriteString(QStringLiteral("FromReader"), QStringLiteral("r"));

    QVERIFY(reader.OpenKey(QStringLiteral("\\SOFTWARE\\Other"), false));
    QCOMPARE(reader.ReadString(QStringLiteral("FromWriter")), QStringLiteral("w"));
    QVERIFY(writer.OpenKey(QStringLiteral("\\SOFTWARE\\Other"), false));
    QCOMPARE(writer.ReadString(QStringLiteral("FromReader")), QStringLiteral("r"));
    QCOMPARE(writer.ReadString(QStringLiteral("Name")), QStringLiteral("other"));
}

// With no hive file, only the root opens, reads give empty results, and nothing creates the file.
void TestRegistry::missingHiveIsEmpty()
{
    TRegistry registry(RegistryRoot::LocalMachine);
    QVERIFY(!registry.OpenKey(QStringLiteral("\\SOFTWARE"), false));
    QVERIFY(!registry.OpenKeyReadOnly(QStringLiteral("\\SOFTWARE")));
    QVERIFY(registry.OpenKeyReadOnly(QStringLiteral("\\")));
    QCOMPARE(registry.ReadString(QStringLiteral("Anything")), QString());
    QVERIFY(!registry.ValueExists(QStringLiteral("Anything")));
    QVERIFY(!QFile::exists(machineHive()));
}

// Each bad line must be ignored without harming the good ones: values before any section, after a
// broken header, after a deletion section or under another root's section belong to no key here,
// and the two SOFTWARE\Good sections are read together.
void TestRegistry::ignoresLinesItCannotParse()
{
    const QByteArray hive =
        "this is not a registry file\n"
        "\"Orphan\"=\"before any key\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Good]\n"
        "\"A\"=\"1\"\n"
        "\"Unterminated\"=\"no closing quote\n"
        "\"Trailing\"=\"text\" junk\n"
        "garbage=line\n"
        "\"BadDword\"=dword:xyz\n"
        "\"LongDword\"=dword:123456789\n"
        "\"BadHex\"=hex:zz,01\n"
        "\"NoEquals\" \"x\"\n"
        "\"Deleted\"=-\n"
        "@ junk\n"
        "[broken header\n"
        "\"AfterBrokenHeader\"=\"x\"\n"
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone]\n"
        "\"AfterDeletion\"=\"x\"\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Good]\n"
        "\"OtherRoot\"=\"x\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Good]\n"
        "\"B\"=\"2\"\n";
    QVERIFY(WriteWholeFile(machineHive(), hive));

    TRegistry registry(RegistryRoot::LocalMachine);
    QVERIFY(!registry.OpenKey(QStringLiteral("\\SOFTWARE\\Gone"), false));
    QVERIFY(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Good"), false));
    QCOMPARE(registry.ReadString(QStringLiteral("A")), QStringLiteral("1"));
    QCOMPARE(registry.ReadString(QStringLiteral("B")), QStringLiteral("2"));
    for (const char *name : {"Orphan", "Unterminated", "Trailing", "BadDword", "LongDword", "BadHex", "NoEquals",
                             "Deleted", "AfterBrokenHeader", "AfterDeletion", "OtherRoot", ""})
        QVERIFY2(!registry.ValueExists(QString::fromLatin1(name)), name);

    // Writing keeps every line it did not change.
    registry.WriteString(QStringLiteral("A"), QStringLiteral("one"));
    // The hive already uses LF endings, so after the rewrite the only change must be that one
    // line.
    QByteArray expected = hive;
    expected.replace("\"A\"=\"1\"", "\"A\"=\"one\"");
    QCOMPARE(ReadWholeFile(machineHive()), expected);
}

// Builds 2048 bytes of non-text data followed by a readable section, to check that the good part
// is still found.
void TestRegistry::survivesBinaryGarbage()
{
    QByteArray garbage;
    for (int round = 0; round < 8; ++round) {
        for (int byte = 0; byte < 256; ++byte)
            garbage.append(static_cast<char>((byte * 37 + round * 11) & 0xFF));
    }
    // The last line ends in a continuation backslash with no next line, so the X value can never
    // be completed.
    garbage.append("\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Good]\n\"A\"=\"1\"\n\"X\"=hex:01,\\");
    QVERIFY(WriteWholeFile(machineHive(), garbage));

    TRegistry registry(RegistryRoot::LocalMachine);
    QVERIFY(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Good"), false));
    QCOMPARE(registry.ReadString(QStringLiteral("A")), QStringLiteral("1"));
    QVERIFY(!registry.ValueExists(QStringLiteral("X"))); // continued past the end of the file
}

// Two sections name the same key in different letter case; their values merge, and a value set in
// both takes the later one.
void TestRegistry::laterDuplicateKeyWins()
{
    QVERIFY(WriteWholeFile(machineHive(),
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Dup]\n"
                           "\"Value\"=\"first\"\n"
                           "\"OnlyFirst\"=\"1\"\n"
                           "[HKEY_LOCAL_MACHINE\\software\\dup]\n"
                           "\"value\"=\"second\"\n"));
    TRegistry registry(RegistryRoot::LocalMachine);
    QVERIFY(registry.OpenKey(QStringLiteral("\\SOFTWARE\\Dup"), false));
    QCOMPARE(registry.ReadString(QStringLiteral("Value")), QStringLiteral("second"));
    QCOMPARE(registry.ReadString(QStringLiteral("OnlyFirst")), QStringLiteral("1"));

    // The write replaces the value in the later section where the winning copy is, and the new
    // value goes after it, so the first section stays untouched.
    registry.WriteString(QStringLiteral("VALUE"), QStringLiteral("third"));
    registry.WriteString(QStringLiteral("New"), QStringLiteral("4"));
    QCOMPARE(ReadWholeFile(machineHive()), QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Dup]\n"
                                                      "\"Value\"=\"first\"\n"
                                                      "\"OnlyFirst\"=\"1\"\n"
                                                      "[HKEY_LOCAL_MACHINE\\software\\dup]\n"
                                                      "\"value\"=\"third\"\n"
                                                      "\"New\"=\"4\"\n"));
}

// A key goes with every section of it (in any letter case) and every key
// below it; a key whose name only begins the same stays, and so do lines
// that are no values.
void TestRegistry::deletesKeys_data()
{
    // Each row is the key to delete and the exact file left afterwards; the blank line that opens
    // each removed section goes with it.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("left");
    // Deleting ab removes both the ab and the AB sections but keeps abc, so the file is left as
    // EditorHeader + FilesKey + AbcKey.
    QTest::newRow("a key written twice") << "\\SOFTWARE\\L\\Files\\ab" << EditorHeader + FilesKey + AbcKey;
    QTest::newRow("a key with those below it") << "\\software\\l\\files" << EditorHeader + QByteArray("; a comment\n");
    // Deleting a key that is not there still succeeds and leaves the file unchanged.
    QTest::newRow("a key that is not there")
        << "\\SOFTWARE\\L\\Files\\a" << EditorHeader + FilesKey + AbKey + AbcKey + AbAgainKey;
}

void TestRegistry::deletesKeys()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, left);
    QVERIFY(WriteWholeFile(machineHive(), EditorHeader + FilesKey + AbKey + AbcKey + AbAgainKey));
    TRegistry registry(RegistryRoot::LocalMachine);
    // DeleteKey needs no open key and takes a path starting at the root; afterwards the key must
    // no longer open.
    QVERIFY(registry.DeleteKey(key));
    QCOMPARE(ReadWholeFile(machineHive()), left);
    QVERIFY(!registry.OpenKeyReadOnly(key));
}

// Writes the hive as UTF-16 little-endian with a byte order mark and CRLF endings, to check that
// such a file is read as text.
void TestRegistry::readsUtf16File()
{
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Exported]\r\n"
                                        "\"Name\"=\"Grüße\"\r\n");
    // FF FE is the little-endian byte order mark; each character then goes low byte first, so "ü"
    // (U+00FC) becomes FC 00.
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    QVERIFY(WriteWholeFile(machineHive(), bytes));

    TRegistry registry(RegistryRoot::LocalMachine);
    QVERIFY(registry.OpenKeyReadOnly(QStringLiteral("\\SOFTWARE\\Exported")));
    QCOMPARE(registry.ReadString(QStringLiteral("Name")), QStringLiteral("Grüße"));
}

// A CurrentUser write must go only to HKEY_CURRENT_USER.reg in the user folder, with that root in
// the section header, and must not create or affect the machine hive.
void TestRegistry::rootsUseTheirOwnFiles()
{
    {
        TRegistry user(RegistryRoot::CurrentUser);
        QVERIFY(user.OpenKey(QStringLiteral("\\Software\\Lexivane"), true));
        user.WriteString(QStringLiteral("Who"), QStringLiteral("user"));
    }
    QVERIFY(QFile::exists(m_env->userDir() + QStringLiteral("/HKEY_CURRENT_USER.reg")));
    QVERIFY(!QFile::exists(machineHive()));
    QVERIFY(ReadWholeFile(m_env->userDir() + QStringLiteral("/HKEY_CURRENT_USER.reg"))
                .contains("[HKEY_CURRENT_USER\\Software\\Lexivane]"));

    TRegistry machine(RegistryRoot::LocalMachine);
    QVERIFY(!machine.OpenKey(QStringLiteral("\\Software\\Lexivane"), false));
}

// Each row sets LEXIVANE_USER_DIR and XDG_CONFIG_HOME and gives the folder, relative to the
// environment root, that UserConfigDir must return.
void TestRegistry::hiveFoldersFollowEnvironment_data()
{
    // Each variable: a folder below the temporary root, "" set but empty
    // (which counts as unset), "-" unset.
    QTest::addColumn<QString>("userDir");
    QTest::addColumn<QString>("xdgConfigHome");
    QTest::addColumn<QString>("expectedFolder");

    // LEXIVANE_USER_DIR is used as it is, XDG_CONFIG_HOME gets a lexivane folder added, and HOME
    // falls back to .config/lexivane below it.
    QTest::newRow("LEXIVANE_USER_DIR first") << "user" << "xdg" << "user";
    QTest::newRow("XDG_CONFIG_HOME next") << "-" << "xdg" << "xdg/lexivane";
    QTest::newRow("empty LEXIVANE_USER_DIR") << "" << "xdg" << "xdg/lexivane";
    QTest::newRow("HOME last") << "-" << "-" << "home/.config/lexivane";
    QTest::newRow("empty XDG_CONFIG_HOME") << "-" << "" << "home/.config/lexivane";
}

void TestRegistry::hiveFoldersFollowEnvironment()
{
    QFETCH(QString, userDir);
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, expectedFolder);

    // "-" unsets the variable; an empty string sets it to an empty value; anything else becomes a
    // path under the environment root.
    const auto setVariable = [this](const char *name, const QString &folder) {
        if (folder == QLatin1String("-"))
            qunsetenv(name);
        else
            qputenv(name, folder.isEmpty() ? QByteArray() : QFile::encodeName(m_env->path(folder)));
    };
    setVariable("LEXIVANE_USER_DIR", userDir);
    setVariable("XDG_CONFIG_HOME", xdgConfigHome);

    const QString folder = m_env->path(expectedFolder);
    QCOMPARE(UserConfigDir(), folder);
    // The system folder does not depend on the user variables.
    QCOMPARE(SystemConfigDir(), m_env->systemDir());

    {
        // Creating a key must write the user hive into the folder just chosen.
        TRegistry registry(RegistryRoot::CurrentUser);
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Where"), true));
    }
    QVERIFY(QFile::exists(folder + QStringLiteral("/HKEY_CURRENT_USER.reg")));

    // An empty LEXIVANE_SYSTEM_DIR counts as unset, and both fall back to the fixed /etc/lexivane
    // folder.
    qputenv("LEXIVANE_SYSTEM_DIR", QByteArray());
    QCOMPARE(SystemConfigDir(), QStringLiteral("/etc/lexivane"));
    qunsetenv("LEXIVANE_SYSTEM_DIR");
    QCOMPARE(SystemConfigDir(), QStringLiteral("/etc/lexivane"));
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
