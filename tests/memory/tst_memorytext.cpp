// How the memory compares texts: the words, placeholders and numbers of a
// text, the score of two originals, the words that differ, and the
// translation adapted to this original's placeholders and numbers.

#include "memory/MemoryText.h"

#include <QtTest>

// Tests MemoryTokens, MemoryScore, DifferingWords and AdaptTranslation, each against fixed texts
// and the results expected from them.
class TestMemoryText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Tokens are lower-cased, and punctuation and spaces between them produce no token.
    void tokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("words, lower case") << "Table NOT found." << QStringList{"table", "not", "found"};
        // "@2@3" splits into two placeholders even though no space separates them.
        QTest::newRow("server placeholders") << "column @1 in @2@3" << QStringList{"column", "@1", "in", "@2", "@3"};
        // "@0 @10" gives "0", "@1", "0": "@0" is not taken as a placeholder and only its digit
        // remains, and "@10" yields the placeholder "@1" followed by the number "0".
        QTest::newRow("@0 and @10") << "@0 @10" << QStringList{"0", "@1", "0"};
        // Flags, width, precision and length stay part of one conversion ("%-5.2f", "%ld"), and
        // "%%" gives no token.
        QTest::newRow("printf") << "%s: %-5.2f %ld%%" << QStringList{"%s", "%-5.2f", "%ld"};
        // A "%" followed by a space is text: "100% sure" gives only "100" and "sure".
        QTest::newRow("a % that is text") << "100% sure" << QStringList{"100", "sure"};
        // A decimal point or thousands comma between digits stays inside the number token.
        QTest::newRow("numbers") << "page 12 of 3.5 or 1,000" << QStringList{"page", "12", "of", "3.5", "or", "1,000"};
        // "$" and "_" count as parts of a word, so each identifier is one token.
        QTest::newRow("identifiers") << "RDB$RELATIONS isc_dpb_user" << QStringList{"rdb$relations", "isc_dpb_user"};
        QTest::newRow("letters beyond ASCII") << "Übergröße: ça" << QStringList{"übergröße", "ça"};
        // A text of signs alone gives an empty list.
        QTest::newRow("nothing but signs") << "[ ] -- ." << QStringList{};
    }
    void tokens()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QStringList found;
        for (const TMemoryToken &token : MemoryTokens(text))
            found.append(token.Text);
        QCOMPARE(found, tokens);
    }

    // Worked numbers: 80 is 4 matching tokens of 5, 83 is 5 of 6, 75 is 3 of 4, and 25 is 1 of 4
    // (only "is" matches). The same tokens differing only in case score 99, not 100.
    void score_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<int>("score");
        QTest::newRow("the same") << "table @1 is not defined" << "table @1 is not defined" << 100;
        QTest::newRow("the same words, other case") << "Table @1 is not defined" << "table @1 is not defined" << 99;
        QTest::newRow("one word of five changed") << "table @1 is not defined" << "column @1 is not defined" << 80;
        QTest::newRow("one word of five dropped") << "table @1 is not defined" << "table @1 not defined" << 80;
        QTest::newRow("a placeholder is one word") << "table @1 is not defined" << "table @2 is not defined" << 80;
        QTest::newRow("a number is one word") << "only 12 pages left" << "only 1200 pages left" << 75;
        QTest::newRow("one word added of six") << "table @1 is not defined" << "table @1 is not yet defined" << 83;
        QTest::newRow("half the words") << "table is not defined" << "index is now locked" << 25;
        QTest::newRow("nothing in common") << "lock conflict" << "arithmetic overflow" << 0;
        // With no tokens on either side, the rows expect 0 for different texts and 100 for equal
        // ones.
        QTest::newRow("no words, other signs") << "[" << "]" << 0;
        QTest::newRow("no words, the same") << "[" << "[" << 100;
    }
    void score()
    {
        QFETCH(QString, original);
        QFETCH(QString, candidate);
        QFETCH(int, score);
        QCOMPARE(MemoryScore(original, candidate), score);
    }

    // DifferingWords returns (start, length) ranges into the candidate, which are turned back into
    // words with mid.
    void differingWords()
    {
        const QString candidate = QStringLiteral("column @2 is not defined in table @1");
        const auto ranges = DifferingWords(QStringLiteral("table @1 is not defined"), candidate);
        QStringList words;
        for (const auto &[at, length] : ranges)
            words.append(candidate.mid(at, length));
        // "is not defined" lines up; the rest of the candidate does not.
        QCOMPARE(words, (QStringList{"column", "@2", "in", "table", "@1"}));
    }

    // The translation's placeholders and numbers are rewritten from the candidate's values to the
    // original's values at the same positions. When any word differs, the texts are the same, one
    // candidate placeholder would stand for two of the original, or a placeholder faces a number,
    // the result is empty.
    void adapt_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("adapted"); // "-": none
        QTest::newRow("a placeholder") << "table @2 is not defined" << "table @1 is not defined"
                                       << "la table @1 n'est pas définie" << "la table @2 n'est pas définie";
        // The mapping follows the originals (@1 to @3, @2 to @4), so the order in which the
        // translation uses them does not matter.
        QTest::newRow("placeholders swapped in the translation")
            << "column @3 of table @4" << "column @1 of table @2" << "dans la table @2, la colonne @1"
            << "dans la table @4, la colonne @3";
        QTest::newRow("a number") << "retry after 30 seconds" << "retry after 5 seconds" << "nouvel essai dans 5 secondes"
                                  << "nouvel essai dans 30 secondes";
        // A printf conversion is replaced whole, flags included: "%d" becomes "%ld".
        QTest::newRow("printf conversions") << "%ld rows" << "%d rows" << "%d lignes" << "%ld lignes";
        QTest::newRow("a word differs: none") << "index @1 is not defined" << "table @1 is not defined"
                                              << "la table @1 n'est pas définie" << "-";
        QTest::newRow("the same: none") << "table @1" << "table @1" << "table @1" << "-";
        QTest::newRow("one of theirs for two of ours: none") << "@1 and @2" << "@1 and @1" << "@1 et @1" << "-";
        QTest::newRow("a placeholder for a number: none") << "@1 rows" << "5 rows" << "5 lignes" << "-";
    }
    void adapt()
    {
        QFETCH(QString, original);
        QFETCH(QString, candidate);
        QFETCH(QString, translation);
        QFETCH(QString, adapted);
        // value_or turns an empty result into "-", the marker the data uses for "none".
        QCOMPARE(AdaptTranslation(original, candidate, translation).value_or(QStringLiteral("-")), adapted);
    }
};

QTEST_GUILESS_MAIN(TestMemoryText)
#include "tst_memorytext.moc"
