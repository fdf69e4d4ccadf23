// The placeholder rules: which placeholders a text holds, and when a
// translation's differ from its original's.

#include "platform/CodePages.h"
#include "support/EnglishTable.h"
#include "translation/Placeholders.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"

#include <QtTest>

namespace {

// Text in a code page, for placeholders among letters beyond ASCII.
QByteArray Encoded(const QString &text, bool oem)
{
    QByteArray bytes;
    const bool stored = oem ? UnicodeToOem(text, bytes) : UnicodeToAnsi(text, bytes);
    if (!stored)
        qFatal("cannot store %s", qPrintable(text));
    return bytes;
}

} // namespace

// Data-driven tests: Qt runs initTestCase first, then each slot once per row that its _data slot
// adds, fetching the row's columns by name.
class TestPlaceholders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The expected problem texts in problem_data are English sentences, so the English table
        // has to be in place before any row is described.
        UseEnglishTable();
        // These code pages are set once for every row; the rows built with Encoded are stored in
        // them, so Cyrillic bytes beyond ASCII surround the placeholders that the scan must still
        // find.
        SetCodePages(QStringLiteral("windows-1251"), QStringLiteral("IBM866"));
    }

    // Each row gives a text and what FindPlaceholders should report for it: server numbers, printf
    // conversions as written, and the argument types they consume.
    void found_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("server");      // the numbers, as "@N" joined by blanks
        // Each printf conversion's exact text, in the order found, with its flags, width,
        // precision and length kept.
        QTest::addColumn<QStringList>("conversions");
        QTest::addColumn<QString>("arguments");   // class letters with lengths: d, f, s, p, n

        QTest::newRow("none") << QByteArray("plain text") << "" << QStringList{} << "";
        QTest::newRow("server style, any order, repeated") << QByteArray("@2 of @1, again @2") << "@1 @2"
                                                           << QStringList{} << "";
        // A server number is a single digit from 1 to 9, so "@10" is @1 followed by a literal "0".
        // The spans row shows the same thing as a span of length 2.
        QTest::newRow("@10 is @1 and a 0") << QByteArray("@10") << "@1" << QStringList{} << "";
        // An @ followed by 0, by a letter, or by nothing is plain text.
        QTest::newRow("@0 and @x are text") << QByteArray("@0 @x @") << "" << QStringList{} << "";
        // "@@" is no escape: the second @ still opens @1.
        QTest::newRow("@@1") << QByteArray("@@1") << "@1" << QStringList{} << "";
        QTest::newRow("printf in order") << QByteArray("%s has %d of %ld") << ""
                                         << QStringList{"%s", "%d", "%ld"} << "s d ld";
        // "%%" yields no conversion and no argument; only the %s after it counts.
        QTest::newRow("%% is a percent sign") << QByteArray("100%% of %s") << "" << QStringList{"%s"} << "s";
        QTest::newRow("100% sure is text") << QByteArray("100% sure") << "" << QStringList{} << "";
        // A blank after % is not taken as a flag, so "% d" is text.
        QTest::newRow("a blank is no flag") << QByteArray("% d") << "" << QStringList{} << "";
        QTest::newRow("flags, width, precision") << QByteArray("%-+#08.3f") << "" << QStringList{"%-+#08.3f"} << "f";
        // A * width consumes an int argument before the converted value, so one conversion yields
        // two arguments, "d d".
        QTest::newRow("star width takes an int first") << QByteArray("%*d") << "" << QStringList{"%*d"} << "d d";
        QTest::newRow("star precision") << QByteArray("%.*s") << "" << QStringList{"%.*s"} << "d s";
        QTest::newRow("both stars") << QByteArray("%*.*f") << "" << QStringList{"%*.*f"} << "d d f";
        QTest::newRow("%.0s") << QByteArray("%.0s") << "" << QStringList{"%.0s"} << "s";
        // The length modifier stays part of the argument type, while the letter maps to a class;
        // %zu is class d, so it is written "zd".
        QTest::newRow("lengths") << QByteArray("%hhd %hd %lld %Lf %qd %jd %zu %td") << ""
                                 << QStringList{"%hhd", "%hd", "%lld", "%Lf", "%qd", "%jd", "%zu", "%td"}
                                 << "hhd hd lld Lf qd jd zd td";
        // The integer letters i, o, u, x, X and c share class d, and e, E, g and G share class f;
        // p and n each have a class of their own.
        QTest::newRow("every class") << QByteArray("%i%o%u%x%X%c%e%E%g%G%p%n") << ""
                                     << QStringList{"%i", "%o", "%u", "%x", "%X", "%c", "%e", "%E", "%g", "%G", "%p", "%n"}
                                     << "d d d d d d f f f f p n";
        // Without a conversion letter the whole sequence stays text rather than being reported as
        // a broken placeholder.
        QTest::newRow("no conversion letter: text") << QByteArray("%5 %l %y") << "" << QStringList{} << "";
        // A conversion that reaches the end of the text after flags alone is text too.
        QTest::newRow("cut short") << QByteArray("left %-0") << "" << QStringList{} << "";
        QTest::newRow("both kinds") << QByteArray("@1: %s") << "@1" << QStringList{"%s"} << "s";
    }
    void found()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, server);
        QFETCH(QStringList, conversions);
        QFETCH(QString, arguments);
        const TPlaceholders placeholders = FindPlaceholders(text);
        QStringList numbers;
        // ServerNumbers is a bit set with bit n standing for @n. For "@2 of @1, again @2", bits 1
        // and 2 are set (value 6), and the loop prints "@1 @2" in ascending order whatever the
        // text's order.
        for (int n = 0; n < 16; ++n) {
            if (placeholders.ServerNumbers & (1u << n))
                numbers << QStringLiteral("@%1").arg(n);
        }
        QCOMPARE(numbers.join(QLatin1Char(' ')), server);
        QStringList written;
        for (const QByteArray &conversion : placeholders.Conversions)
            written << QString::fromLatin1(conversion);
        QCOMPARE(written, conversions);
        // ArgClass is used as an index into this array, so the classes are taken as numbered 0 d,
        // 1 f, 2 s, 3 p, 4 n.
        const char letters[] = {'d', 'f', 's', 'p', 'n'};
        QStringList types;
        for (const TPrintfArgType &type : placeholders.Arguments)
            types << QString::fromLatin1(type.Length) + QLatin1Char(letters[type.ArgClass]);
        QCOMPARE(types.join(QLatin1Char(' ')), arguments);
        // The quick test must agree with the full scan: it is true exactly when at least one
        // conversion was found.
        QCOMPARE(HasPrintfPlaceholders(text), !conversions.isEmpty());
    }

    void spans_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("spans"); // start:length, joined by blanks
        QTest::newRow("none") << QByteArray("plain 100% sure") << "";
        // Spans are byte offsets in text order: "@1" at 0 with length 2, "%-5.2f" at 4 with length
        // 6, and "@2" at 15 with length 2.
        QTest::newRow("both kinds, in order") << QByteArray("@1: %-5.2f and @2") << "0:2 4:6 15:2";
        // The escaped percent makes no span; "%s" starts at byte 9.
        QTest::newRow("%% is none") << QByteArray("100%% of %s") << "9:2";
        QTest::newRow("@10 is @1 and a 0") << QByteArray("@10") << "0:2";
        // A star conversion is a single span covering "%*d" whole, even though it consumes two
        // arguments.
        QTest::newRow("star width") << QByteArray("%*d") << "0:3";
    }
    void spans()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, spans);
        QStringList found;
        for (const TPlaceholderSpan &span : PlaceholderSpans(text))
            found << QStringLiteral("%1:%2").arg(span.Start).arg(span.Length);
        QCOMPARE(found.join(QLatin1Char(' ')), spans);
    }

    // Each row pairs an original with a translation and gives the expected description of what
    // differs.
    void problem_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QByteArray>("translation");
        QTest::addColumn<QString>("problem"); // empty: none

        // A translation identical to its original is never reported, whatever placeholders it
        // holds.
        QTest::newRow("untranslated never has one") << QByteArray("@1 %s") << QByteArray("@1 %s") << "";
        // Server numbers are compared as a set, so order and repeats do not matter.
        QTest::newRow("reordered server style is fine") << QByteArray("@1 then @2") << QByteArray("@2, @1 and @2") << "";
        QTest::newRow("dropped @2") << QByteArray("@1 and @2") << QByteArray("only @1") << "Missing @2";
        QTest::newRow("extra @3") << QByteArray("@1 and @2") << QByteArray("@1, @2, @3") << "Extra @3";
        // Every missing number is listed and then every extra one, each group in ascending order,
        // with "; " between the groups.
        QTest::newRow("both, every number named") << QByteArray("@1 @2 @4") << QByteArray("@3 @5 @1")
                                                  << "Missing @2 @4; Extra @3 @5";
        QTest::newRow("@10 keeps @1") << QByteArray("@1") << QByteArray("@10") << "";
        // printf arguments are positional, so conversions are compared in order; the description
        // shows both whole sequences.
        QTest::newRow("reordered printf is not") << QByteArray("%s has %ld") << QByteArray("%ld has %s")
                                                 << "Placeholders %s %ld became %ld %s";
        // Conversions match by argument type rather than by letter, and %d and %x are both class d
        // with no length.
        QTest::newRow("%d to %x is fine") << QByteArray("code %d") << QByteArray("code %x") << "";
        // A length modifier changes the argument type, so the change is reported.
        QTest::newRow("%d to %ld is not") << QByteArray("code %d") << QByteArray("code %ld")
                                          << "Placeholders %d became %ld";
        QTest::newRow("%d to %c is fine") << QByteArray("%d") << QByteArray("%c") << "";
        QTest::newRow("%f to %g is fine") << QByteArray("%f") << QByteArray("%.2g") << "";
        QTest::newRow("%s to %p is not") << QByteArray("%s") << QByteArray("%p") << "Placeholders %s became %p";
        QTest::newRow("a conversion dropped") << QByteArray("%s in %s") << QByteArray("%s")
                                              << "Placeholders %s %s became %s";
        // An empty conversion list is described as "none".
        QTest::newRow("all conversions dropped") << QByteArray("%d items") << QByteArray("items")
                                                 << "Placeholders %d became none";
        // The star adds an int argument, so "%*d" (d d) differs from "%d" (d) but equals "%d%d".
        QTest::newRow("%*d is not %d") << QByteArray("%*d") << QByteArray("%d") << "Placeholders %*d became %d";
        QTest::newRow("%*d is %d%d") << QByteArray("%*d") << QByteArray("%d%d") << "";
        // Precision does not change the argument type.
        QTest::newRow("%.0s is %s") << QByteArray("%.0s") << QByteArray("%s") << "";
        QTest::newRow("%% is no argument") << QByteArray("50%% of %s") << QByteArray("%s: 50 %%") << "";
        QTest::newRow("100% sure is no argument") << QByteArray("100% sure") << QByteArray("sure") << "";
        // Both kinds of problem can occur together; the server part comes first.
        QTest::newRow("server and printf at once") << QByteArray("@1 %s") << QByteArray("%d")
                                                   << "Missing @1; Placeholders %s became %d";
        // The scan looks at several bytes at a time: placeholders at every
        // offset of a long text.
        for (int offset : {0, 7, 8, 15, 16, 17, 31, 40, 63}) {
            // The padding moves the placeholders to each listed offset, and the long tails make
            // the text run well past them.
            const QByteArray before(offset, 'x');
            QTest::addRow("@2 dropped at offset %d", offset) << before + "@1 @2 " + QByteArray(70, 'y')
                                                              << before + "@1 " + QByteArray(71, 'z') << "Missing @2";
            // In the row name, "%%d" is the addRow format escape for "%d". Moving a single
            // conversion to the end of the text keeps its order, so nothing is reported.
            QTest::addRow("%%d kept at offset %d", offset) << before + "%d" + QByteArray(50, 'y')
                                                           << QByteArray(70, 'z') + "%d" << "";
        }
        // The code-page bytes next to the placeholders must not be taken for @ or %, nor hide
        // them.
        QTest::newRow("ANSI letters around") << Encoded(QStringLiteral("Файл @1 не найден"), false)
                                             << Encoded(QStringLiteral("Не найден файл"), false) << "Missing @1";
        QTest::newRow("OEM letters around") << Encoded(QStringLiteral("Файл %s, строка %d"), true)
                                            << Encoded(QStringLiteral("Строка %d, файл %s"), true)
                                            << "Placeholders %s %d became %d %s";
        QTest::newRow("OEM letters, kept") << Encoded(QStringLiteral("Файл @1"), true)
                                           << Encoded(QStringLiteral("@1: файл"), true) << "";
    }
    void problem()
    {
        QFETCH(QByteArray, original);
        QFETCH(QByteArray, translation);
        QFETCH(QString, problem);
        // The same pair is checked three ways, and they must agree on whether a problem exists:
        // the description, Any(), and HasPlaceholderProblem.
        const TPlaceholderProblem found = FindPlaceholderProblem(original, translation);
        QCOMPARE(DescribePlaceholderProblem(found), problem);
        QCOMPARE(found.Any(), !problem.isEmpty());
        QCOMPARE(HasPlaceholderProblem(original, translation), !problem.isEmpty());
    }
};

// Runs the slots without a GUI application; the .moc include supplies the Q_OBJECT code generated
// for this class.
QTEST_GUILESS_MAIN(TestPlaceholders)
#include "tst_placeholders.moc"
