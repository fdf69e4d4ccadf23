// Version information: the program's own resource, the platform-style
// queries over a resource block, the choice of translation by the user's
// language, and the values read in that translation.

#include "platform/OsError.h"
#include "platform/VerUtils.h"

#include <QCoreApplication>
#include <QtTest>

#include <optional>

namespace {

// Plugs a resource source in for the lifetime of the object.
class TResourceSourceScope
{
public:
    // Installs Source and keeps whatever SetVersionResourceSource hands back, so the destructor
    // can put the earlier source back. Scopes opened one inside another therefore unwind in
    // reverse order, each restoring the source that stood before it.
    explicit TResourceSourceScope(TVersionResourceSource source)
        : m_previous(SetVersionResourceSource(std::move(source)))
    {
    }
    // Restoring in the destructor means a test that returns early on a failed QCOMPARE still
    // leaves the next test with the earlier source.
    ~TResourceSourceScope() { SetVersionResourceSource(std::move(m_previous)); }
    // Copying is deleted so that only one object restores the saved source; a copy would put it
    // back a second time, possibly over a later scope's source.
    TResourceSourceScope(const TResourceSourceScope &) = delete;
    TResourceSourceScope &operator=(const TResourceSourceScope &) = delete;

private:
    TVersionResourceSource m_previous;
};

// The only path the sources built by OnlyForFile answer for; the tests build TVerInfo with this
// name, and any other name gets no resource.
const QString kFile = QStringLiteral("/opt/lexivane/tool");

// "0419:1251 0409:1252" (hexadecimal language, decimal code page).
QList<TVersionTranslation> ParseTranslations(const QString &text)
{
    QList<TVersionTranslation> translations;
    // SkipEmptyParts makes an empty text, or a run of spaces, give no entries at all, which the
    // "no entries" row relies on.
    const QStringList entries = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        // The language part is read as hexadecimal and the code page as decimal, each cut to 16
        // bits: "0c0a:1252" gives {0x0C0A, 1252}.
        translations.append({quint16(parts.at(0).toUInt(nullptr, 16)), quint16(parts.at(1).toUInt())});
    }
    return translations;
}

// A source that has Resource for kFile and nothing for any other file.
TVersionResourceSource OnlyForFile(const TVersionResource &resource)
{
    // The resource is captured by value, so the source stays valid after the argument is gone.
    // Names are compared exactly, so another spelling of the same path gets nothing.
    return [resource](const QString &fileName) -> std::optional<TVersionResource> {
        if (fileName == kFile)
            return resource;
        return std::nullopt;
    };
}

TVersionResource RussianAndEnglish()
{
    TVersionResource resource;
    // Two translations, Russian first. The string tables are keyed by language and code page as
    // eight hex digits: 0x0419 with 1251 (0x04E3) gives "041904E3".
    resource.Translations = {{0x0419, 1251}, {0x0409, 1252}};
    // The Russian table has no FileVersion and both tables hold Comments with an empty value,
    // which the value tests use to tell a missing name from an empty one.
    resource.StringTables[QStringLiteral("041904E3")] = {
        {QStringLiteral("CompanyName"), QStringLiteral("Тессавел")},
        {QStringLiteral("Comments"), QString()},
    };
    resource.StringTables[QStringLiteral("040904E4")] = {
        {QStringLiteral("CompanyName"), QStringLiteral("Tessavel")},
        {QStringLiteral("FileVersion"), QStringLiteral("2.5")},
        {QStringLiteral("Comments"), QString()},
    };
    return resource;
}

} // namespace

class TestVerUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected key is the chosen entry's language and code page in upper-case hex: 0x0409 with
    // 1252 (0x04E4) gives "040904E4". An entry equal to the user's language is chosen; with none,
    // the first entry is.
    void translationChoice_data()
    {
        QTest::addColumn<QString>("translations");
        QTest::addColumn<int>("userLanguage");
        QTest::addColumn<QString>("expected");

        QTest::newRow("Russian, English; user English") << "0419:1251 0409:1252" << 0x0409 << "040904E4";
        // German matches neither entry, so the first one, Russian with 1251, is chosen.
        QTest::newRow("Russian, English; user German") << "0419:1251 0409:1252" << 0x0407 << "041904E3";
        QTest::newRow("Russian, English; user Russian") << "0419:1251 0409:1252" << 0x0419 << "041904E3";
        QTest::newRow("one entry of another language") << "0409:1252" << 0x0407 << "040904E4";
        // 0x0409 occurs twice; the later entry, with code page 1200 (0x04B0), is the one reported.
        QTest::newRow("two matches: the last wins") << "0409:1252 0407:1252 0409:1200" << 0x0409 << "040904B0";
        QTest::newRow("match between others") << "0409:1252 0407:1252 0419:1251" << 0x0407 << "040704E4";
        // The code page plays no part in matching; once 0x0419 matches, its 65001 is shown as
        // FDE9.
        QTest::newRow("only the language counts") << "0409:1252 0419:65001" << 0x0419 << "0419FDE9";
        // 0x0C09 shares its low byte with both entries but equals neither, so the first entry is
        // taken: the whole identifier, sublanguage included, must match.
        QTest::newRow("same language, other sublanguage") << "0409:1252 0809:1252" << 0x0C09 << "040904E4";
        // The input digits are lower case, yet the key comes out in upper case.
        QTest::newRow("upper-case digits") << "0409:1252 0c0a:1252" << 0x0C0A << "0C0A04E4";
        // A resource with no translations gives an empty key.
        QTest::newRow("no entries") << "" << 0x0409 << "";
    }

    void translationChoice()
    {
        QFETCH(QString, translations);
        QFETCH(int, userLanguage);
        QFETCH(QString, expected);
        TVersionResource resource;
        resource.Translations = ParseTranslations(translations);
        // The scope lives to the end of the function, covering the TVerInfo built on the next
        // line.
        TResourceSourceScope source(OnlyForFile(resource));

        // The second argument gives the user's language directly, so each row picks its
        // translation without depending on the machine's locale.
        const TVerInfo info(kFile, quint16(userLanguage));
        QCOMPARE(info.Translation(), expected);
    }

    void userLanguageComesFromTheSystemLocale()
    {
        TResourceSourceScope source(OnlyForFile(RussianAndEnglish()));
        // Built without a language, TVerInfo must choose as if given GetUserDefaultLangID(); the
        // second check ties that identifier to the system locale through LanguageIdOf.
        const TVerInfo info(kFile);
        QCOMPARE(info.Translation(), TVerInfo(kFile, GetUserDefaultLangID()).Translation());
        QCOMPARE(GetUserDefaultLangID(), LanguageIdOf(QLocale::system()));
    }

    // Rows read RussianAndEnglish: 0x0409 picks the English table, 0x0419 the Russian one, and
    // 0x0407, matching neither, falls back to the first entry, Russian.
    void valuesOfTheChosenTranslation_data()
    {
        QTest::addColumn<int>("userLanguage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        QTest::newRow("English company") << 0x0409 << "CompanyName" << "Tessavel";
        QTest::newRow("Russian company") << 0x0407 << "CompanyName" << "Тессавел";
        // The value name is matched without regard to case.
        QTest::newRow("name ignoring case") << 0x0409 << "companyname" << "Tessavel";
        QTest::newRow("English only value") << 0x0409 << "FileVersion" << "2.5";
        // Russian is chosen and its table lacks FileVersion: the result is empty even though the
        // English table has one, so there is no fallback between tables.
        QTest::newRow("value missing from the Russian table") << 0x0419 << "FileVersion" << "";
        // An empty value, an unknown name and an empty name all read as an empty string; GetValue
        // cannot tell them apart.
        QTest::newRow("empty value") << 0x0409 << "Comments" << "";
        QTest::newRow("unknown name") << 0x0409 << "ProductName" << "";
        QTest::newRow("empty name") << 0x0409 << "" << "";
    }

    void valuesOfTheChosenTranslation()
    {
        QFETCH(int, userLanguage);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        TResourceSourceScope source(OnlyForFile(RussianAndEnglish()));
        const TVerInfo info(kFile, quint16(userLanguage));
        QCOMPARE(info.GetValue(name), expected);
    }

    // One row for each standard value name, each read from a file that has no resource.
    void withoutResourceEveryValueIsEmpty_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Comments", "CompanyName", "FileDescription", "FileVersion", "InternalName",
                                 "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void withoutResourceEveryValueIsEmpty()
    {
        QFETCH(QString, name);
        // The program's own resource exists, but not for this file.
        const TVerInfo info(QStringLiteral("/usr/bin/some-other-program"), 0x0409);
        // No source scope is open in this test, so the default source answers; it has a resource
        // only for the running program.
        QCOMPARE(info.Translation(), QString());
        QCOMPARE(info.GetValue(name), QString());
        // The same name read from the program's own file is not empty, which shows the empty
        // results above come from the file having no resource.
        QVERIFY(!TVerInfo(QCoreApplication::applicationFilePath(), 0x0409).GetValue(name).isEmpty());
    }

    void translationsWithoutStringsGiveEmptyValues()
    {
        // Translations exist but StringTables stays empty.
        TVersionResource resource;
        resource.Translations = {{0x0409, 1252}};
        TResourceSourceScope source(OnlyForFile(resource));
        const TVerInfo info(kFile, 0x0409);
        // The key is still reported: choosing a translation needs only the translation list.
        QCOMPARE(info.Translation(), QStringLiteral("040904E4"));
        QCOMPARE(info.GetValue(QStringLiteral("ProductName")), QString());
    }

    void stringsWithoutTranslationsGiveEmptyValues()
    {
        TVersionResource resource;
        // A table under the very key the English translation would give, but no translation list
        // to reach it.
        resource.StringTables[QStringLiteral("040904E4")] = {{QStringLiteral("ProductName"), QStringLiteral("X")}};
        TResourceSourceScope source(OnlyForFile(resource));
        const TVerInfo info(kFile, 0x0409);
        // Without translations no key is chosen, and values are read only through the chosen key,
        // so the table is never reached.
        QCOMPARE(info.Translation(), QString());
        QCOMPARE(info.GetValue(QStringLiteral("ProductName")), QString());
    }

    void aResourceThatCannotBeReadRaises()
    {
        // The size is known, then the resource is gone when it is read.
        int calls = 0;
        // The first call answers with a resource; every later call finds nothing.
        TResourceSourceScope source([&calls](const QString &) -> std::optional<TVersionResource> {
            if (calls++ == 0)
                return RussianAndEnglish();
            return std::nullopt;
        });
        // A resource that was there when its size was taken but gone when read raises EOSError
        // rather than giving empty values.
        QVERIFY_THROWS_EXCEPTION(EOSError, TVerInfo(kFile, 0x0409));
        // Exactly two calls: one for the size, one for the failed read, and no further attempt.
        QCOMPARE(calls, 2);
    }

    void theProgramCarriesItsOwnResource_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The values of the resource the program itself is built with; VerInfo() reads it through
        // the default source, as no scope is open.
        QTest::newRow("ProductName") << "ProductName" << "Lexivane";
        QTest::newRow("FileVersion") << "FileVersion" << "1.01";
        QTest::newRow("CompanyName") << "CompanyName" << "Tessavel";
    }

    void theProgramCarriesItsOwnResource()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // The program's own resource carries English with code page 1252.
        QCOMPARE(VerInfo().Translation(), QStringLiteral("040904E4"));
        QCOMPARE(VerInfo().GetValue(name), expected);
        QVERIFY(!VerInfo().GetValue(QStringLiteral("Comments")).isEmpty());
        QVERIFY(VerInfo().GetValue(QStringLiteral("LegalCopyright")).contains(QStringLiteral("Tessavel")));
    }

    void onlyTheProgramsFileHasTheResource()
    {
        const QString program = QCoreApplication::applicationFilePath();
        // The size is asked first and then passed to GetFileVersionInfo, which fills Block with
        // exactly that many bytes.
        const quint32 size = GetFileVersionInfoSize(program);
        QVERIFY(size > 0);
        // A name that only extends the program's path, and an empty name, both give size 0.
        QCOMPARE(GetFileVersionInfoSize(program + QStringLiteral(".other")), quint32(0));
        QCOMPARE(GetFileVersionInfoSize(QString()), quint32(0));

        QByteArray block;
        QVERIFY(GetFileVersionInfo(program, size, block));
        QCOMPARE(quint32(block.size()), size);
        QByteArray other;
        // A failed read leaves the output array empty.
        QVERIFY(!GetFileVersionInfo(program + QStringLiteral(".other"), size, other));
        QVERIFY(other.isEmpty());
        // A size one byte short of the resource's is refused too, again leaving the array empty.
        QVERIFY(!GetFileVersionInfo(program, size - 1, other));
        QVERIFY(other.isEmpty());
    }

    void translationEntriesAreLittleEndianPairs()
    {
        QByteArray value;
        // The translation value is the raw list: four bytes per entry, language then code page,
        // each stored low byte first, in the order of Translations.
        QVERIFY(VerQueryValue(EncodeVersionResource(RussianAndEnglish()), QStringLiteral("\\VarFileInfo\\Translation"),
                              value));
        QCOMPARE(value, QByteArray::fromHex("1904e304" "0904e404"));
    }

    // A path has three parts after a leading backslash: the StringFileInfo root, a translation key
    // and a value name. Fewer parts, another root or no leading backslash find nothing.
    void queryPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("expected");

        QTest::newRow("string") << "\\StringFileInfo\\040904E4\\FileVersion" << true << "2.5";
        // Root, key and value name are each matched without regard to case.
        QTest::newRow("every part ignoring case") << "\\stringfileinfo\\040904e4\\FILEVERSION" << true << "2.5";
        QTest::newRow("Cyrillic text") << "\\StringFileInfo\\041904E3\\CompanyName" << true << "Тессавел";
        // An empty value is still found: the call returns true with an empty result, unlike a
        // missing name.
        QTest::newRow("empty value") << "\\StringFileInfo\\040904E4\\Comments" << true << "";
        QTest::newRow("no such value") << "\\StringFileInfo\\040904E4\\ProductName" << false << "";
        QTest::newRow("no such translation") << "\\StringFileInfo\\040704E4\\FileVersion" << false << "";
        QTest::newRow("table without a name") << "\\StringFileInfo\\040904E4" << false << "";
        QTest::newRow("other root") << "\\VarFileInfo\\040904E4\\FileVersion" << false << "";
        QTest::newRow("no leading backslash") << "StringFileInfo\\040904E4\\FileVersion" << false << "";
    }

    void queryPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, found);
        QFETCH(QString, expected);
        // Starting from "unchanged" shows that a failed query leaves Value as it was and that a
        // found empty value does replace it.
        QByteArray value("unchanged");
        QCOMPARE(VerQueryValue(EncodeVersionResource(RussianAndEnglish()), path, value), found);
        // Found values come back as UTF-8 bytes, which the Cyrillic row depends on.
        QCOMPARE(QString::fromUtf8(value), found ? expected : QStringLiteral("unchanged"));
    }

    // A damaged block must answer neither the translation list nor a string value.
    void aDamagedBlockAnswersNothing_data()
    {
        QTest::addColumn<QByteArray>("block");
        const QByteArray good = EncodeVersionResource(RussianAndEnglish());
        QTest::newRow("empty") << QByteArray();
        // Dropping the last three bytes leaves a block shorter than its contents need.
        QTest::newRow("cut short") << good.left(good.size() - 3);
        QByteArray otherSignature = good;
        // Flipping the lowest bit of the first byte changes the block's leading bytes while the
        // rest stays as encoded.
        otherSignature[0] = char(otherSignature.at(0) ^ 0x01);
        QTest::newRow("other signature") << otherSignature;
        QTest::newRow("text") << QByteArray("040904E4 FileVersion=2.5");
    }

    void aDamagedBlockAnswersNothing()
    {
        QFETCH(QByteArray, block);
        QByteArray value;
        QVERIFY(!VerQueryValue(block, QStringLiteral("\\VarFileInfo\\Translation"), value));
        QVERIFY(!VerQueryValue(block, QStringLiteral("\\StringFileInfo\\040904E4\\FileVersion"), value));
    }

    // Expected values are platform language identifiers; a locale with no identifier of its own
    // takes its language's default, as de_BE shows with 0x0407.
    void languageIdentifiers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("expected");

        QTest::newRow("en_US") << "en_US" << 0x0409;
        QTest::newRow("en_GB") << "en_GB" << 0x0809;
        QTest::newRow("en_IN") << "en_IN" << 0x4009;
        QTest::newRow("ru_RU") << "ru_RU" << 0x0419;
        QTest::newRow("ru") << "ru" << 0x0419;
        QTest::newRow("de_DE") << "de_DE" << 0x0407;
        QTest::newRow("de_AT") << "de_AT" << 0x0C07;
        QTest::newRow("de_BE (default sublanguage)") << "de_BE" << 0x0407;
        QTest::newRow("fr_CA") << "fr_CA" << 0x0C0C;
        QTest::newRow("es_ES") << "es_ES" << 0x0C0A;
        QTest::newRow("pt_BR") << "pt_BR" << 0x0416;
        QTest::newRow("zh_TW") << "zh_TW" << 0x0404;
        QTest::newRow("uk_UA") << "uk_UA" << 0x0422;
        QTest::newRow("pl_PL") << "pl_PL" << 0x0415;
        // The script decides the Serbian identifier: Cyrillic and Latin give different values.
        QTest::newRow("sr (Cyrillic)") << "sr_Cyrl_RS" << 0x0C1A;
        QTest::newRow("sr (Latin)") << "sr_Latn_RS" << 0x081A;
        QTest::newRow("nn_NO") << "nn_NO" << 0x0814;
        // The C locale maps to 0x0409, the same as en_US.
        QTest::newRow("C") << "C" << 0x0409;
    }

    void languageIdentifiers()
    {
        QFETCH(QString, locale);
        QFETCH(int, expected);
        QCOMPARE(int(LanguageIdOf(QLocale(locale))), expected);
    }
};

// QTEST_GUILESS_MAIN creates the QCoreApplication that applicationFilePath() in these tests needs.
QTEST_GUILESS_MAIN(TestVerUtils)
#include "tst_verutils.moc"
