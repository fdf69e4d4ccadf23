// lexivane-msg's memory commands: a translated file taken in, counted,
// asked, filled from, given out as TMX and taken into another memory, pairs
// removed; and what each refuses.

#include "msgfile/MsgFile.h"
#include "platform/CodePages.h"
#include "support/MsgTexts.h"
#include "support/RunMsgTool.h"
#include "support/TestEnvironment.h"
#include "support/TranslationFixtures.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Runs the tool; fails the test unless it ends with Code.
#define RUN_TOOL(result, status, ...)                                                                                  \
    const TToolResult result = RunTool(QStringList{__VA_ARGS__});                                                     \
    QVERIFY2(result.code == (status), qPrintable(result.err + result.out))

} // namespace

class TestMsgToolMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437")); }

    void memoryCycle()
    {
        TestEnvironment environment;
        const TTranslationFixture fixture = ConsistentTranslation();
        const QString translated = environment.path(QStringLiteral("de.msg"));
        SaveTranslationFiles(fixture, translated);

        // The six translated messages; the one to review is not taken.
        RUN_TOOL(first, 0, "memory", "import", translated, "--language", "de");
        QVERIFY2(first.out.endsWith("pairs: 6, new: 6\n"), qPrintable(first.out));
        RUN_TOOL(again, 0, "memory", "import", translated, "--language", "de");
        QVERIFY2(again.out.endsWith("pairs: 6, new: 0\n"), qPrintable(again.out));
        RUN_TOOL(stats, 0, "memory", "stats");
        QVERIFY2(stats.out.startsWith("pairs: 6\nde: 6\nsize: "), qPrintable(stats.out));

        // A fresh copy of the originals filled: every translated message
        // comes back exactly; the one to review and the two untranslated are
        // left.
        const QString fresh = environment.path(QStringLiteral("fresh.msg"));
        const QString filled = environment.path(QStringLiteral("filled.msg"));
        SaveMsgData(fresh, fixture.Originals);
        RUN_TOOL(fill, 0, "fill", fresh, filled, "--language", "de");
        QCOMPARE(fill.out, QStringLiteral("exact: 6, to review: 0, left: 3\n"));
        QList<QByteArray> expected = TextsOf(fixture.Messages);
        expected[4] = fixture.Originals.Texts(4);
        QCOMPARE(TextsOnDisk(filled), expected);

        // A suggestion for an original that differs in its placeholder gets
        // that placeholder; its number removes it.
        RUN_TOOL(suggest, 0, "memory", "suggest", "Table @1 not found", "--language", "de");
        const QRegularExpressionMatch line =
            QRegularExpression(QStringLiteral("^75%  #(\\d+)  Table %s not found  =>  Tabelle @1 nicht gefunden\n$"))
                .match(suggest.out);
        QVERIFY2(line.hasMatch(), qPrintable(suggest.out));
        RUN_TOOL(removed, 0, "memory", "remove", line.captured(1));
        QCOMPARE(removed.out, QStringLiteral("removed: 1\n"));

        // Out as TMX and into another memory; a language taken out whole.
        const QString tmx = environment.path(QStringLiteral("all.tmx"));
        const QString other = environment.path(QStringLiteral("other.sqlite"));
        RUN_TOOL(exported, 0, "memory", "export", tmx);
        QCOMPARE(exported.out, tmx + QStringLiteral(": 5 pairs\n"));
        RUN_TOOL(taken, 0, "memory", "import", tmx, "--memory", other);
        QVERIFY2(taken.out.endsWith("pairs: 5, new: 5\n"), qPrintable(taken.out));
        RUN_TOOL(language, 0, "memory", "remove", "--language", "de", "--memory", other);
        QCOMPARE(language.out, QStringLiteral("removed: 5\n"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments"); // @ is the test's folder
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("why");
        QTest::newRow("fill without a language") << QStringList{"fill", "@/de.msg", "@/out.msg"} << 64
                                                 << "language of the translation is not known";
        QTest::newRow("a score too low") << QStringList{"fill", "@/de.msg", "@/out.msg", "--min", "50", "--language", "de"}
                                         << 64 << "\"50\" is not a score from 60 to 100";
        QTest::newRow("a memory that is not one") << QStringList{"memory", "stats", "--memory", "@/de.msg"} << 2
                                                  << "is not a translation memory";
        QTest::newRow("a TMX that is not well formed") << QStringList{"memory", "import", "@/broken.tmx"} << 2
                                                       << "broken.tmx:3:";
        QTest::newRow("a pair's number that is none") << QStringList{"memory", "remove", "abc"} << 64
                                                      << "\"abc\" is not the number of a pair";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, why);
        TestEnvironment environment;
        SaveTranslationFiles(ConsistentTranslation(), environment.path(QStringLiteral("de.msg")));
        QVERIFY(WriteWholeFile(environment.path(QStringLiteral("broken.tmx")), "<tmx version='1.4'>\n<body><tu>\n"));
        arguments.replaceInStrings(QStringLiteral("@"), environment.root());
        const TToolResult result = RunTool(arguments);
        QVERIFY2(result.code == code && result.err.contains(why), qPrintable(result.err + result.out));
        QVERIFY(!QFile::exists(environment.path(QStringLiteral("out.msg"))));
    }
};

QTEST_GUILESS_MAIN(TestMsgToolMemory)
#include "tst_msgtool_memory.moc"
