// The checks of a translation against its original: which pairs each
// check warns about, what the warnings say, and that the whitespace check
// is at least as strict as gettext's on line feeds at either end.

#include "support/EnglishTable.h"
#include "support/TestEnvironment.h"
#include "support/TranslationFixtures.h"
#include "translation/TranslationChecks.h"

#include <QRegularExpression>
#include <QtTest>

// Registering TCheck as a metatype lets it serve as a QTest column type and be fetched with QFETCH
// in the names and words tables.
Q_DECLARE_METATYPE(TCheck)

namespace {

// A spell checker that knows a fixed list of words and suggests the known
// words of the same first letter.
class TWordList : public TSpellChecker
{
public:
    explicit TWordList(QStringList words) : m_words(std::move(words)) {}
    // Known words are matched without regard to case.
    bool IsKnown(const QString &word) const override { return m_words.contains(word, Qt::CaseInsensitive); }
    // Suggestions are every known word whose first character equals the word's, compared with
    // case. For "fichjer" only "fichier" begins with "f", which gives the "(fichier?)" in the
    // words table.
    QStringList Suggestions(const QString &word) const override
    {
        QStringList found;
        for (const QString &known : m_words) {
            if (known.at(0) == word.at(0))
                found << known;
        }
        return found;
    }

private:
    QStringList m_words;
};

// The list covers every word of the spelling rows' translations except "fichjer", the error the
// rows expect to be found, and "gbak" and "X25b", which the rows expect to be passed over.
const TWordList French({QStringLiteral("fichier"), QStringLiteral("ouvert"), QStringLiteral("le"),
                        QStringLiteral("impossible"), QStringLiteral("d'ouvrir"), QStringLiteral("lecture"),
                        QStringLiteral("seule")});

// Options built from one check enable that check alone, so a row sees only that check's warnings.
// The word list is always attached so that the spelling rows can warn.
std::vector<TCheckWarning> RunOne(TCheck check, const QString &original, const QString &translation)
{
    TCheckOptions options({check});
    options.Spelling = &French;
    return CheckTranslation(original, translation, options);
}

// The columns of a check's table: the pair, and whether it warns.
void PairColumns()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("warns");
}

void VerifyPair(TCheck check)
{
    QFETCH(QString, original);
    QFETCH(QString, translation);
    QFETCH(bool, warns);
    const std::vector<TCheckWarning> warnings = RunOne(check, original, translation);
    // A warning row must give exactly one warning, of the check under test, carrying the words
    // that describe it.
    QCOMPARE(int(warnings.size()), warns ? 1 : 0);
    if (warns) {
        QCOMPARE(warnings.front().Check, check);
        QVERIFY(!warnings.front().Words.isEmpty());
    }
}

// gettext's text of a PO string: quotes, backslashes, tabs and line feeds
// escaped.
QString PoString(const QString &text)
{
    QString escaped = text;
    // Backslashes are doubled first. Done later, they would double the backslashes just written
    // for quotes, tabs and line feeds, and a line feed would become \\n, a backslash followed by
    // n.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    // The result includes the enclosing quotes that a PO file expects after msgid and msgstr.
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

class TestTranslationChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UseEnglishTable(); }

    void names_data()
    {
        QTest::addColumn<TCheck>("check");
        QTest::addColumn<QString>("name");
        QTest::newRow("placeholders") << TCheck::Placeholders << "placeholders";
        QTest::newRow("whitespace") << TCheck::Whitespace << "whitespace";
        QTest::newRow("line-breaks") << TCheck::LineBreaks << "line-breaks";
        QTest::newRow("end-punctuation") << TCheck::EndPunctuation << "end-punctuation";
        QTest::newRow("double-space") << TCheck::DoubleSpace << "double-space";
        QTest::newRow("numbers") << TCheck::Numbers << "numbers";
        QTest::newRow("brackets") << TCheck::Brackets << "brackets";
        QTest::newRow("spelling") << TCheck::Spelling << "spelling";
    }
    void names()
    {
        QFETCH(TCheck, check);
        QFETCH(QString, name);
        // Name and check must map both ways for every check in the table, and each must be listed
        // by AllChecks.
        QCOMPARE(CheckName(check), name);
        QCOMPARE(CheckFromName(name), std::optional<TCheck>(check));
        QVERIFY(AllChecks().contains(check));
        QVERIFY2(!CheckTitle(check).startsWith(QLatin1String("CheckTitle")), qPrintable(CheckTitle(check)));
    }

    void unknownNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        // CheckFromName accepts only the exact lower-case names. A different case, the display
        // title, or underscores in place of hyphens all give nullopt.
        QTest::newRow("case differs") << "Whitespace";
        QTest::newRow("title, not name") << "End punctuation";
        QTest::newRow("underscore") << "line_breaks";
    }
    void unknownNames()
    {
        QFETCH(QString, name);
        QCOMPARE(CheckFromName(name), std::nullopt);
    }

    // An untranslated message is never checked, whatever its text.
    void equalTextsNeverWarn()
    {
        TCheckOptions options;
        options.Spelling = &French;
        // Against a different translation this text would set off several checks: spaces at both
        // ends, a double space, an open bracket and "zz", which the word list lacks. An empty
        // result shows that equal texts are not checked at all.
        QVERIFY(CheckTranslation(QStringLiteral("  zz  @1 (  1\n"), QStringLiteral("  zz  @1 (  1\n"), options).empty());
    }

    void optionsChooseChecks()
    {
        // Wrong at both ends and in its number: three checks would warn.
        const QString original = QStringLiteral("Limit is 255.");
        // Against "Limit is 255.", " Limite" adds a leading space, drops the full stop and drops
        // 255. The expected list also fixes the order in which the warnings come out.
        const QString translation = QStringLiteral(" Limite");
        QList<TCheck> found;
        // Default options set no spell checker, so spelling cannot add a fourth warning here.
        for (const TCheckWarning &warning : CheckTranslation(original, translation, TCheckOptions()))
            found << warning.Check;
        QCOMPARE(found, (QList<TCheck>{TCheck::Whitespace, TCheck::EndPunctuation, TCheck::Numbers}));

        // Listing checks restricts the run to them. Brackets finds nothing in either text, so
        // Numbers gives the only warning.
        TCheckOptions some({TCheck::Numbers, TCheck::Brackets});
        found.clear();
        for (const TCheckWarning &warning : CheckTranslation(original, translation, some))
            found << warning.Check;
        QCOMPARE(found, QList<TCheck>{TCheck::Numbers});
    }

    void placeholders_data()
    {
        PairColumns();
        QTest::newRow("kept") << "@1 not found" << "@1 introuvable" << false;
        QTest::newRow("missing @2") << "@1 of @2" << "@1" << true;
        // A changed printf length or type counts as a placeholder difference, not only a missing
        // placeholder.
        QTest::newRow("printf type changed") << "%d rows" << "%ld lignes" << true;
        // Placeholders are still found when the word after them is Cyrillic.
        QTest::newRow("beside letters beyond Latin-1") << "@1 failed" << "@1 \u043E\u0448\u0438\u0431\u043A\u0430" << false;
    }
    void placeholders() { VerifyPair(TCheck::Placeholders); }

    void whitespace_data()
    {
        PairColumns();
        QTest::newRow("none either") << "File" << "Fichier" << false;
        QTest::newRow("same at both ends") << " \tFile\n" << " \tFichier\n" << false;
        // Each end is compared as a collection of white-space characters. "File \n" and "Fichier\n
        // " both end in one space and one line feed, so order does not matter, but counts do, as
        // the two-line-feed row shows.
        QTest::newRow("order at an end does not count") << "File \n" << "Fichier\n " << false;
        QTest::newRow("leading space added") << "File" << " Fichier" << true;
        QTest::newRow("leading line feed lost") << "\nFile" << "Fichier" << true;
        QTest::newRow("trailing line feed lost") << "File\n" << "Fichier" << true;
        QTest::newRow("trailing line feed added") << "File" << "Fichier\n" << true;
        QTest::newRow("tab for a space") << "File " << "Fichier\t" << true;
        QTest::newRow("one line feed of two") << "File\n\n" << "Fichier\n" << true;
        // A no-break space is not a space to this check.
        QTest::newRow("no-break space for a space") << "File " << "Fichier\u00A0" << true;
        // Only the leading and trailing runs are compared. White space between words is ignored.
        QTest::newRow("inside does not count") << "a b" << "a\n\tb" << false;
        // A text of white space only is still checked: one extra no-break space warns.
        QTest::newRow("white only, a no-break space more") << "  " << " \u00A0 " << true;
    }
    void whitespace() { VerifyPair(TCheck::Whitespace); }

    void lineBreaks_data()
    {
        PairColumns();
        QTest::newRow("same number") << "a\nb" << "x\ny" << false;
        QTest::newRow("one lost") << "a\nb\nc" << "x\ny z" << true;
        QTest::newRow("one added") << "a b" << "x\ny" << true;
        // Line feeds at the start or end are left to the whitespace check. Each text here has one
        // line feed, but neither has one inside.
        QTest::newRow("ends are whitespace's") << "a\n" << "\nx" << false;
        QTest::newRow("none either") << "a" << "x" << false;
    }
    void lineBreaks() { VerifyPair(TCheck::LineBreaks); }

    void endPunctuation_data()
    {
        PairColumns();
        QTest::newRow("both end in a full stop") << "Done." << "Fait." << false;
        QTest::newRow("full stop lost") << "Done." << "Fait" << true;
        QTest::newRow("colon lost") << "Value:" << "Valeur" << true;
        QTest::newRow("question mark lost") << "Continue?" << "Continuer" << true;
        QTest::newRow("exclamation mark lost") << "Stop!" << "Halte" << true;
        QTest::newRow("semicolon lost") << "first;" << "premier" << true;
        QTest::newRow("dots lost") << "Wait..." << "Attendez" << true;
        QTest::newRow("added") << "Done" << "Fait." << true;
        // Only whether a text ends in sentence punctuation is compared, not which mark. A space
        // before the mark, as French writes it, is allowed.
        QTest::newRow("another mark is fine") << "Done." << "Fait !" << false;
        // An ellipsis character and an ideographic full stop both count as end punctuation.
        QTest::newRow("an ellipsis for three dots") << "Wait..." << "Attendez\u2026" << false;
        QTest::newRow("ideographic full stop") << "Done." << "\u5B8C\u4E86\u3002" << false;
        // Trailing white space is set aside before the last character is looked at.
        QTest::newRow("white space at the end aside") << "Done.\n" << "Fait." << false;
        // A comma is not end punctuation, so neither text ends in punctuation.
        QTest::newRow("comma is no sentence end") << "Done," << "Fait" << false;
        QTest::newRow("neither") << "@1" << "@1 x" << false;
    }
    void endPunctuation() { VerifyPair(TCheck::EndPunctuation); }

    void doubleSpace_data()
    {
        PairColumns();
        QTest::newRow("added") << "cannot open file" << "ouvrir  le fichier" << true;
        QTest::newRow("three count as a run") << "a b" << "x   y" << true;
        QTest::newRow("the original has it too") << "a  b" << "x  y" << false;
        // Runs of two or more spaces are counted, and the check warns when the translation has
        // more runs than the original. "a  b c" has one run and "x  y  z" has two.
        QTest::newRow("one more than the original") << "a  b c" << "x  y  z" << true;
        // Runs at either end belong to the whitespace check.
        QTest::newRow("at the ends is whitespace's") << "a" << "  x  " << false;
        QTest::newRow("single spaces") << "a b" << "x y z" << false;
    }
    void doubleSpace() { VerifyPair(TCheck::DoubleSpace); }

    void numbers_data()
    {
        PairColumns();
        QTest::newRow("kept") << "Text longer than 1016 bytes" << "Texte de plus de 1016 octets" << false;
        QTest::newRow("missing") << "Limit is 255" << "Limite" << true;
        QTest::newRow("changed") << "Limit is 255" << "Limite 256" << true;
        // Each number must appear in the translation as often as in the original. "1 of 1" has the
        // number 1 twice, and the translation has it once.
        QTest::newRow("once of twice") << "1 of 1" << "1" << true;
        // Numbers that only the translation has are not reported.
        QTest::newRow("added is fine") << "Limit" << "Limite 5" << false;
        // "@1" and the 5 of "%5d" are parts of placeholders, not numbers.
        QTest::newRow("server placeholder is no number") << "@1 failed" << "\u00E9chec" << false;
        QTest::newRow("printf width is no number") << "%5d rows" << "%d lignes" << false;
        // 1.5 and 1,5 count as the same number.
        QTest::newRow("decimal comma") << "1.5 MB" << "1,5 Mo" << false;
        // The Arabic-Indic digit three is read as 3.
        QTest::newRow("other script's digits") << "page 3" << "\u0635\u0641\u062D\u0629 \u0663" << false;
        // Order is free; only the numbers and their counts are compared.
        QTest::newRow("order moved") << "12 of 34" << "34 sur 12" << false;
    }
    void numbers() { VerifyPair(TCheck::Numbers); }

    void brackets_data()
    {
        PairColumns();
        QTest::newRow("kept") << "file (read only)" << "fichier (lecture seule)" << false;
        QTest::newRow("opening lost") << "file (read only)" << "fichier lecture seule)" << true;
        QTest::newRow("both lost") << "file (read only)" << "fichier, lecture seule" << true;
        QTest::newRow("square lost") << "table [x]" << "table x" << true;
        // Opening and closing brackets are weighed against each other, so one closing bracket too
        // many warns.
        QTest::newRow("unbalanced by an extra closing") << "f(x)" << "f(x))" << true;
        // An imbalance is accepted when the original has the same one.
        QTest::newRow("unbalanced as the original") << "list (a, b" << "liste (a, b" << false;
        QTest::newRow("double quotes lost") << "file \"x\"" << "fichier x" << true;
        // Guillemets stand in for straight double quotes, and curved single quotes for straight
        // ones.
        QTest::newRow("guillemets for double quotes") << "file \"x\"" << "fichier \u00ABx\u00BB" << false;
        QTest::newRow("single quotes lost") << "table 'x'" << "table x" << true;
        QTest::newRow("curved single quotes") << "table 'x'" << "table \u2018x\u2019" << false;
        // An apostrophe inside a word is not counted as a quote, so losing it raises nothing.
        QTest::newRow("an apostrophe is no quote") << "can't open" << "ouverture impossible" << false;
        // Brackets that the original lacks may be added.
        QTest::newRow("added is fine") << "file" << "fichier (x)" << false;
    }
    void brackets() { VerifyPair(TCheck::Brackets); }

    void spelling_data()
    {
        PairColumns();
        QTest::newRow("every word known") << "cannot open file" << "impossible d'ouvrir le fichier" << false;
        QTest::newRow("a typing error") << "file open" << "fichjer ouvert" << true;
        // A word that also appears in the original, such as a program name, is not spell checked.
        QTest::newRow("a name kept from the original") << "gbak: file" << "gbak: fichier" << false;
        // Placeholders are left out of the words checked.
        QTest::newRow("placeholders are no words") << "@1 %s file" << "@1 %s fichier" << false;
        // Words that contain digits are not checked.
        QTest::newRow("glued to digits") << "X25 file" << "fichier X25b" << false;
    }
    void spelling() { VerifyPair(TCheck::Spelling); }

    void spellingNeedsAChecker()
    {
        // Spelling is enabled but no checker is set, so nothing can be reported.
        QVERIFY(CheckTranslation(QStringLiteral("file"), QStringLiteral("fichjer"), TCheckOptions({TCheck::Spelling})).empty());
    }

    void words_data()
    {
        QTest::addColumn<TCheck>("check");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("described");
        // Whitespace gives one clause for each end that differs, naming the translation's
        // characters and then the original's. Line feeds, tabs and no-break spaces are written as
        // escapes, and "nothing" marks an end without white space.
        QTest::newRow("whitespace, both ends")
            << TCheck::Whitespace << "\nFile" << "Fichier\t"
            << "White space: begins with nothing, the original with \"\\n\"; ends with \"\\t\", the original with nothing";
        QTest::newRow("whitespace, no-break space")
            << TCheck::Whitespace << "File " << "Fichier\u00A0"
            << "White space: ends with \"\\u00A0\", the original with \" \"";
        QTest::newRow("line breaks") << TCheck::LineBreaks << "a\nb" << "x y"
                                     << "Line breaks: 0 inside the text, 1 in the original";
        QTest::newRow("end punctuation lost") << TCheck::EndPunctuation << "Wait..." << "Attendez"
                                              << "End punctuation: ends without punctuation, the original in \"...\"";
        QTest::newRow("end punctuation added") << TCheck::EndPunctuation << "Done" << "Fait !"
                                               << "End punctuation: ends in \"!\", the original without punctuation";
        QTest::newRow("double space, in whole words") << TCheck::DoubleSpace << "cannot open the file" << "impossible d'ouvrir  le fichier"
                                      << "Double space: two spaces in a row in \"impossible d'ouvrir  le fichier\"";
        // Missing numbers are listed in the original's order, separated by commas. 7 and 12 are
        // missing while 3 is kept.
        QTest::newRow("numbers, in the original's order") << TCheck::Numbers << "from 7 to 12 of 3" << "de 3"
                                                          << "Numbers: missing 7, 12";
        // An unbalanced translation is described by its counts of openings and closings. A kind
        // that is lost is described by its count in each text.
        QTest::newRow("brackets") << TCheck::Brackets << "f(x)" << "f(x))"
                                  << "Brackets and quotes: unbalanced: 1 \"(\" to 2 \")\"";
        QTest::newRow("bracket missing") << TCheck::Brackets << "[x]" << "x]"
                                         << "Brackets and quotes: \"[\": 1 in the original, 0 in the translation";
        // Suggestions follow the unknown word in parentheses.
        QTest::newRow("spelling") << TCheck::Spelling << "file open" << "fichjer ouvert"
                                  << "Spelling: \"fichjer\" unknown (fichier?)";
        QTest::newRow("placeholders") << TCheck::Placeholders << "@1 of @2" << "@1" << "Placeholders: Missing @2";
    }
    void words()
    {
        QFETCH(TCheck, check);
        QFETCH(QString, original);
        QFETCH(QString, translation);
        QFETCH(QString, described);
        // DescribeWarnings turns the warning from RunOne into the text that is compared.
        QCOMPARE(DescribeWarnings(RunOne(check, original, translation)), described);
    }

    // gettext refuses a msgstr that does not begin, or end, with a line
    // feed as its msgid does: every such pair also has a whitespace
    // warning, over every shape of line feeds at either end.
    void whitespaceAsStrictAsMsgfmt()
    {
        QString problem;
        // If msgfmt cannot be found, the case fails with the reason rather than being skipped.
        const QString msgfmt = FindExternalTool(QStringLiteral("msgfmt"), QStringLiteral("gettext"), problem);
        QVERIFY2(!msgfmt.isEmpty(), qPrintable(problem));

        // The eight shapes give 64 pairs, each original shape against each translation shape. The
        // numbered texts make every msgid different.
        const QStringList shapes{QStringLiteral("%1"),       QStringLiteral("\n%1"),   QStringLiteral("%1\n"),
                                 QStringLiteral("\n%1\n"),   QStringLiteral("\n\n%1"), QStringLiteral("%1\n\n"),
                                 QStringLiteral(" %1\n"),    QStringLiteral("\t\n%1")};
        struct TPair
        {
            QString Original;
            QString Translation;
        };
        QList<TPair> pairs;
        QString po = QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n");
        int line = 3;
        QHash<int, int> pairOfLine; // the msgstr line of each pair, where msgfmt names it
        for (const QString &originalShape : shapes) {
            for (const QString &translationShape : shapes) {
                const int n = int(pairs.size());
                pairs.append({originalShape.arg(QStringLiteral("original %1").arg(n)),
                              translationShape.arg(QStringLiteral("traduction %1").arg(n))});
                po += QStringLiteral("\nmsgid %1\nmsgstr %2\n").arg(PoString(pairs.last().Original), PoString(pairs.last().Translation));
                line += 3;
                pairOfLine.insert(line, n);
            }
        }
        TestEnvironment environment;
        const QString poFile = environment.path(QStringLiteral("pairs.po"));
        QVERIFY(WriteWholeFile(poFile, po.toUtf8()));
        QString output;
        // -c makes msgfmt check each entry. Since some pairs differ at their ends, it must exit
        // non-zero; its output is printed if it does not.
        QVERIFY2(RunExternalTool(msgfmt, {QStringLiteral("-c"), QStringLiteral("-o"), environment.path("pairs.mo"), poFile},
                                 output) != 0,
                 qPrintable(output));

        // The line number follows a colon and is captured. The four backslashes in the C++ text
        // become one escaped backslash in the pattern, matching the quoted '\n' of the message.
        const QRegularExpression refusal(QStringLiteral(":(\\d+): .*'\\\\n'"));
        int refused = 0;
        for (auto match = refusal.globalMatch(output); match.hasNext();) {
            const int refusedLine = match.next().captured(1).toInt();
            // A reported line that is not a pair's msgstr line fails the case, with msgfmt's
            // output printed.
            QVERIFY2(pairOfLine.contains(refusedLine), qPrintable(output));
            const TPair &pair = pairs.at(pairOfLine.value(refusedLine));
            QVERIFY2(!RunOne(TCheck::Whitespace, pair.Original, pair.Translation).empty(),
                     qPrintable(PoString(pair.Original) + " / " + PoString(pair.Translation)));
            ++refused;
        }
        // msgfmt names each entry it refuses once: every pair whose two
        // texts differ in beginning, or in ending, with a line feed.
        const auto differ = [](const TPair &pair) {
            return pair.Original.startsWith(QLatin1Char('\n')) != pair.Translation.startsWith(QLatin1Char('\n'))
                || pair.Original.endsWith(QLatin1Char('\n')) != pair.Translation.endsWith(QLatin1Char('\n'));
        };
        // Counting compares totals. "%1" against "\n%1" is counted, while " %1\n" against "%1\n"
        // is not, though the whitespace check warns about its space. "\t\n%1" starts with a tab,
        // so against "%1" it is not counted either.
        QCOMPARE(refused, int(std::count_if(pairs.begin(), pairs.end(), differ)));
    }
};

QTEST_GUILESS_MAIN(TestTranslationChecks)
#include "tst_translationchecks.moc"
