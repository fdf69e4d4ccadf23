// The replace rules: plain and regular, case, groups, line feeds, and what
// stops a replacement (a text too long, a character the code page lacks) or
// spoils it (a placeholder problem it makes).

#include "platform/CodePages.h"
#include "support/EnglishTable.h"
#include "translation/TextReplace.h"

#include <QtTest>

class TestTextReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        UseEnglishTable();
        SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437"));
    }

    void apply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("result"); // "-": no match
        QTest::newRow("plain, every match") << "table a, Table b" << "table" << "relation" << false << false
                                            << "relation a, relation b";
        QTest::newRow("plain, match case") << "table a, Table b" << "table" << "relation" << false << true
                                           << "relation a, Table b";
        QTest::newRow("plain, no match") << "index" << "table" << "x" << false << false << "-";
        QTest::newRow("empty find text") << "index" << "" << "x" << false << false << "-";
        QTest::newRow("plain, \\n finds a line feed") << "one\ntwo" << "\\n" << " / " << false << false << "one / two";
        QTest::newRow("plain, \\n puts one") << "one; two" << "; " << "\\n" << false << false << "one\ntwo";
        QTest::newRow("plain, \\\\ a backslash") << "a\\b" << "\\\\" << "/" << false << false << "a/b";
        QTest::newRow("plain, other letters after \\ stay") << "a\\d" << "\\d" << "x" << false << false << "ax";
        QTest::newRow("plain, regex signs are text") << "a.b axb" << "a.b" << "c" << false << false << "c axb";
        QTest::newRow("regex, groups") << "column FOO of table BAR" << "column (\\w+) of table (\\w+)"
                                       << "\\2.\\1" << true << true << "BAR.FOO";
        QTest::newRow("regex, whole match") << "id 42" << "\\d+" << "<\\0>" << true << false << "id <42>";
        QTest::newRow("regex, ignoring case") << "Table T" << "t" << "x" << true << false << "xable x";
        QTest::newRow("regex, line feed") << "one\ntwo" << "\\n" << "\\t" << true << false << "one\ttwo";
        QTest::newRow("regex, anchors per text") << "ab" << "^" << ">" << true << false << ">ab";
        QTest::newRow("regex, letters beyond ASCII") << "Überlauf" << "über" << "Unter" << true << false << "Unterlauf";
    }
    void apply()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, regex);
        QFETCH(bool, matchCase);
        QFETCH(QString, result);
        const TTextReplacer replacer(find, replacement, {regex, matchCase});
        const std::optional<QString> replaced = replacer.Apply(text);
        QCOMPARE(replaced.value_or(QStringLiteral("-")), result);
    }

    void invalidPattern()
    {
        try {
            TTextReplacer replacer(QStringLiteral("table (\\w+"), QString(), {true, false});
            QFAIL("an invalid pattern was taken");
        } catch (const EReplacePatternError &error) {
            QVERIFY(!error.Message().isEmpty());
            QCOMPARE(error.Column(), 11);
        }
    }

    // Over a store: the messages that change, and what stops or spoils each.
    void candidates()
    {
        TMsgData originals;
        TMsgData messages;
        const QList<QByteArray> texts{"Table @1 missing", "No table here", "Tabelle @1 fehlt", QByteArray(250, 'a') + "table",
                                      "table \x84"};
        for (int i = 0; i < texts.size(); ++i) {
            originals.AddMessage(quint32(i + 1), i == 2 ? QByteArray("Table @1 missing") : texts.at(i));
            messages.AddMessage(quint32(i + 1), texts.at(i));
        }
        messages.SetOem(4, true); // 0x84 is "ä" in IBM437
        const TTextReplacer replacer(QStringLiteral("table"), QStringLiteral("Tabelle @2 \u20AC"), {false, false});
        const std::vector<TReplaceCandidate> found = FindReplacements(messages, originals, replacer);
        QCOMPARE(found.size(), size_t(4));
        // Message 1: the placeholders change: spoiled, not refused.
        QCOMPARE(found[0].Index, 0);
        QVERIFY(!found[0].Refused());
        QCOMPARE(found[0].After, QByteArray("Tabelle @2 \x80 @1 missing"));
        QVERIFY(found[0].Problem.contains(QStringLiteral("@2")));
        QCOMPARE(found[1].Index, 1);
        QVERIFY(found[1].Problem.contains(QStringLiteral("@2")));
        // Message 4: too long once stored.
        QCOMPARE(found[2].Index, 3);
        QCOMPARE(found[2].Refusal, TReplaceCandidate::TRefusal::TooLong);
        QVERIFY(found[2].After.isEmpty());
        // Message 5, stored in the OEM code page, which has no euro sign.
        QCOMPARE(found[3].Index, 4);
        QCOMPARE(found[3].BeforeText, QStringLiteral("table ä"));
        QCOMPARE(found[3].Refusal, TReplaceCandidate::TRefusal::CharacterNotStored);
        QVERIFY(DescribeRefusal(found[3]).contains(QStringLiteral("IBM437")));
        // Only the messages asked for.
        const std::vector<int> some{1, 2};
        QCOMPARE(FindReplacements(messages, originals, replacer, &some).size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestTextReplace)
#include "tst_textreplace.moc"
