// The replace rules: plain and regular, case, groups, line feeds, and what
// stops a replacement (a text too long, a character the code page lacks) or
// spoils it (a placeholder problem it makes).

#include "platform/CodePages.h"
#include "support/EnglishTable.h"
#include "translation/TextReplace.h"

#include <QRandomGenerator>
#include <QtTest>

// Qt Test runs initTestCase before the other slots, and each slot with a _data partner runs once
// per row that partner adds, fetching the row's columns by name with QFETCH.
class TestTextReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        UseEnglishTable();
        // The code pages are set before any case runs: the candidates case expects the euro sign
        // to be stored as 0x80, its windows-1252 byte, and message 5 to be read through IBM437
        // once it is flagged OEM.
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
        // An empty find text is no match at all. Apply gives no value, shown as "-", rather than
        // inserting the replacement between characters.
        QTest::newRow("empty find text") << "index" << "" << "x" << false << false << "-";
        // The C++ literal "\\n" is the two characters backslash and n. Even in plain mode the
        // replacer reads that pair as a line feed, both in the find text here and in the
        // replacement in the next row.
        QTest::newRow("plain, \\n finds a line feed") << "one\ntwo" << "\\n" << " / " << false << false << "one / two";
        QTest::newRow("plain, \\n puts one") << "one; two" << "; " << "\\n" << false << false << "one\ntwo";
        QTest::newRow("plain, \\\\ a backslash") << "a\\b" << "\\\\" << "/" << false << false << "a/b";
        // In plain mode a backslash before any other letter is kept as typed, so "\d" finds the
        // two characters backslash and d in "a\d".
        QTest::newRow("plain, other letters after \\ stay") << "a\\d" << "\\d" << "x" << false << false << "ax";
        // Without regex the dot is an ordinary character, so "axb" is left alone and only the
        // first three characters change.
        QTest::newRow("plain, regex signs are text") << "a.b axb" << "a.b" << "c" << false << false << "c axb";
        // FOO is group 1 and BAR is group 2, so "\2.\1" gives "BAR.FOO". The pattern covers the
        // whole text, so nothing else remains.
        QTest::newRow("regex, groups") << "column FOO of table BAR" << "column (\\w+) of table (\\w+)"
                                       << "\\2.\\1" << true << true << "BAR.FOO";
        // \0 stands for the whole match, so "42" is wrapped in angle brackets.
        QTest::newRow("regex, whole match") << "id 42" << "\\d+" << "<\\0>" << true << false << "id <42>";
        QTest::newRow("regex, ignoring case") << "Table T" << "t" << "x" << true << false << "xable x";
        QTest::newRow("regex, line feed") << "one\ntwo" << "\\n" << "\\t" << true << false << "one\ttwo";
        // The caret matches only once, at the start of the whole text, so one ">" is inserted and
        // the empty match is not repeated.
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
        // Mapping an empty optional to "-" lets one result column hold both "no change" and the
        // new text.
        QCOMPARE(replaced.value_or(QStringLiteral("-")), result);
    }

    // The first look at the bytes never rules out a text the expression
    // matches, whatever the expression's shape.
    void firstLookNeverHidesAMatch_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("example"); // a text it matches
        const QList<QPair<const char *, const char *>> rows{
            {"table (\\d+) is not", "TABLE 12 is not"}, {"a|bc", "xbc"}, {"x(a|b)yz", "xbyz"}, {"ab?cd", "acd"},
            {"ab*cd", "acd"}, {"ab+cd", "abbcd"}, {"a.cd", "axcd"}, {"(?i)ABC", "abc"}, {"(?:abc)d", "abcd"},
            {"[ab]cd", "bcd"}, {"[]a]bc", "]bc"}, {"x{2}yz", "xxyz"}, {"xy{0,2}z", "xz"}, {"\\.txt", "a.TXT"},
            {"foo\\b", "a foo"}, {"\\Qa.b\\E", "a.b"}, {"colou?r", "color"}, {"^start", "start"}, {"end$", "the end"},
            {"\u00E9t\u00E9", "\u00C9T\u00C9"}, {"one\\ntwo", "one\ntwo"}, {"\\x41bc", "abc"}, {"a\\d+bc", "a12bc"},
            {"\\p{L}xy", "axy"}, {"ab+?cd", "abcd"}, {"a\\sb", "a b"}};
        for (const auto &[pattern, example] : rows)
            QTest::newRow(pattern) << QString::fromUtf8(pattern) << QString::fromUtf8(example);
    }
    void firstLookNeverHidesAMatch()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, example);
        // The fixed seed makes the 20000 texts the same on every run, so a failure can be
        // repeated.
        QRandomGenerator random(7);
        const QString letters = QStringLiteral("abcdxyzABCDXYZ.[]0123 \u00E9\u00C9\ntwo");
        for (const bool matchCase : {false, true}) {
            const TTextReplacer replacer(pattern, QStringLiteral("-"), {true, matchCase});
            // With matchCase true some examples, such as "TABLE 12 is not", do not match, so the
            // example is asserted only when case is ignored.
            if (!matchCase)
                QVERIFY(replacer.Apply(example));
            int matched = 0;
            for (int n = 0; n < 20000; ++n) {
                QString text;
                const int length = int(random.bounded(12));
                for (int i = 0; i < length; ++i)
                    text += letters.at(int(random.bounded(int(letters.size()))));
                // Every fourth text gets the example inserted at a random position from 0 to its
                // length, both ends included, so that matches occur often. The other texts mostly
                // only resemble a match.
                if (n % 4 == 0) // so that some match
                    text.insert(int(random.bounded(int(text.size()) + 1)), example);
                QByteArray ansi;
                // MayMatch takes the converted bytes while Apply takes the Unicode text, so both
                // must see the same text. Every letter in the pool has to convert, or the case
                // fails here.
                QVERIFY(UnicodeToAnsi(text, ansi));
                // MayMatch may let through texts that do not match. The only rule checked is that
                // it never rejects a text that Apply matches.
                if (!replacer.Apply(text))
                    continue;
                ++matched;
                QVERIFY2(replacer.MayMatch(ansi), qPrintable(QStringLiteral("\"%1\" hides \"%2\"").arg(pattern, text)));
            }
            // The example is written to match ignoring case.
            if (!matchCase)
                QVERIFY(matched > 0);
        }
    }

    void invalidPattern()
    {
        try {
            // The pattern leaves its group open, so construction must throw. QFAIL is reached only
            // if the constructor returns normally.
            TTextReplacer replacer(QStringLiteral("table (\\w+"), QString(), {true, false});
            QFAIL("an invalid pattern was taken");
        } catch (const EReplacePatternError &error) {
            QVERIFY(!error.Message().isEmpty());
            // The pattern is ten characters long, and the expected column, 11, is the one right
            // after its last character, where the group is left unclosed.
            QCOMPARE(error.Column(), 11);
        }
    }

    // Over a store: the messages that change, and what stops or spoils each.
    void candidates()
    {
        TMsgData originals;
        TMsgData messages;
        // Message 4 is 255 bytes: 250 letters and "table". Replacing those five letters with the
        // twelve of "Tabelle @2 €" makes 262.
        const QList<QByteArray> texts{"Table @1 missing", "No table here", "Tabelle @1 fehlt", QByteArray(250, 'a') + "table",
                                      "table \x84"};
        // Codes are 1 to 5 and both stores get the same text, except message 3: its store text is
        // German while its original is message 1's English sentence. "table" does not occur in
        // "Tabelle", so message 3 never matches.
        for (int i = 0; i < texts.size(); ++i) {
            originals.AddMessage(quint32(i + 1), i == 2 ? QByteArray("Table @1 missing") : texts.at(i));
            messages.AddMessage(quint32(i + 1), texts.at(i));
        }
        messages.SetOem(4, true); // 0x84 is "ä" in IBM437
        // The replacement is plain and ignores case, so "table" and "Table" both match. It brings
        // in a placeholder, @2, that no original has, plus a euro sign.
        const TTextReplacer replacer(QStringLiteral("table"), QStringLiteral("Tabelle @2 \u20AC"), {false, false});
        const std::vector<TReplaceCandidate> found = FindReplacements(messages, originals, replacer);
        // There are four candidates, in message order: indices 0, 1, 3 and 4. Index 2 has no
        // match.
        QCOMPARE(found.size(), size_t(4));
        // Message 1: the placeholders change: spoiled, not refused.
        QCOMPARE(found[0].Index, 0);
        QVERIFY(!found[0].Refused());
        // @2 is in After, so a placeholder problem does not stop the replacement. The euro sign is
        // stored as its windows-1252 byte.
        QCOMPARE(found[0].After, QByteArray("Tabelle @2 \x80 @1 missing"));
        QVERIFY(found[0].Problem.contains(QStringLiteral("@2")));
        QCOMPARE(found[1].Index, 1);
        QVERIFY(found[1].Problem.contains(QStringLiteral("@2")));
        // Message 4: too long once stored.
        QCOMPARE(found[2].Index, 3);
        QCOMPARE(found[2].Refusal, TReplaceCandidate::TRefusal::TooLong);
        // A refused candidate keeps no After text.
        QVERIFY(found[2].After.isEmpty());
        // Message 5, stored in the OEM code page, which has no euro sign.
        QCOMPARE(found[3].Index, 4);
        // BeforeText is decoded with the code page the message is flagged for.
        QCOMPARE(found[3].BeforeText, QStringLiteral("table ä"));
        QCOMPARE(found[3].Refusal, TReplaceCandidate::TRefusal::CharacterNotStored);
        QVERIFY(DescribeRefusal(found[3]).contains(QStringLiteral("IBM437")));
        // Only the messages asked for.
        const std::vector<int> some{1, 2};
        // The list holds indices, not codes. Of indices 1 and 2 only 1 matches, so there is one
        // candidate.
        QCOMPARE(FindReplacements(messages, originals, replacer, &some).size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestTextReplace)
#include "tst_textreplace.moc"
