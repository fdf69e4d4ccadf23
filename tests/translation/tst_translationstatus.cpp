// The counts of what is translated and the filters' walk, in the core: what
// a recount finds (placeholder problems and the other checks' warnings), the update after each kind of change against a recount,
// and the rows a filter shows, walked from both ends.

#include "platform/CodePages.h"
#include "support/EnglishTable.h"
#include "support/MsgTexts.h"
#include "translation/MessageFilter.h"
#include "translation/MessageNotes.h"
#include "translation/TranslationStatus.h"

#include <QtTest>

#include <algorithm>

// Registers the filter type with Qt's metatype system, which QTest needs before filterWalk_data
// can hold it in a data column.
Q_DECLARE_METATYPE(TMessageFilter)

namespace {

// Texts with their originals (paired by position), the messages Marked
// marked for review, and Notes by position ("keep" kept as is, "ignore
// NAME" a check silenced), counted.
struct TFile
{
    // Marks are applied before the notes, so a note read back through Marks.Of keeps the mark
    // already set on that code. Recount runs last, so the counts include both. Notes pair with
    // messages by position, and a list shorter than the texts leaves the later messages without a
    // note.
    TFile(const QByteArrayList &originals, const QByteArrayList &texts, const QList<int> &marked,
          const QStringList &notes = {})
        : Originals(MakeStore(originals, 1)), Messages(MakeStore(texts, 1))
    {
        for (const int index : marked)
            Marks.Mark(Messages, index, "earlier");
        for (int index = 0; index < notes.size(); ++index) {
            TMessageNote note = Marks.Of(Messages.Codes(index));
            // This is an assignment, not an or, so any note other than "keep" sets KeptAsIs to
            // false.
            note.KeptAsIs = notes[index] == QLatin1String("keep");
            // mid(7) drops the seven characters of "ignore ", so "ignore numbers" passes "numbers"
            // to CheckFromName.
            if (notes[index].startsWith(QLatin1String("ignore ")))
                note.SetIgnored(CheckFromName(notes[index].mid(7)).value(), true);
            Marks.Set(Messages.Codes(index), note);
        }
        // The counts hold only what was in the store at this point. A test that changes Messages,
        // Marks or a code page afterwards must call Update or Recount again.
        Status.Recount(Messages, Originals, &Marks);
    }
    TMsgData Originals, Messages;
    TMessageNotes Marks;
    TTranslationStatus Status;
};

// A letter a message: u untranslated, t translated, p translated with a
// placeholder problem, w with a warning, b with both; upper case when it
// is to review. Then the counts: translated, untranslated, problems, to
// review, warnings.
QString Picture(const TTranslationStatus &status)
{
    QString picture;
    for (int i = 0; i < status.Messages(); ++i) {
        // The order of the tests decides the letter. An untranslated message is 'u' whatever its
        // checks say, so the identical "x." in the warnings row shows 'u'. A message with both a
        // problem and a warning is 'b', not 'p'.
        const QChar c = !status.IsTranslated(i)                       ? u'u'
            : status.HasProblem(i) && status.HasWarning(i)            ? u'b'
            : status.HasProblem(i)                                    ? u'p'
            : status.HasWarning(i)                                    ? u'w'
                                                                      : u't';
        // Upper case applies to every letter, 'u' included: a marked untranslated message shows
        // 'U'.
        picture += status.NeedsReview(i) ? c.toUpper() : c;
    }
    // The five counts follow one space. An empty status therefore gives " 0 0 0 0 0", with nothing
    // before the space.
    return picture + QStringLiteral(" %1 %2 %3 %4 %5").arg(status.Translated()).arg(status.Untranslated())
                         .arg(status.Problems()).arg(status.NeedsReview()).arg(status.Warnings());
}

} // namespace

class TestTranslationStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        UseEnglishTable();
        SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437"));
    }

    void recount_data()
    {
        QTest::addColumn<QByteArrayList>("originals");
        QTest::addColumn<QByteArrayList>("texts");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("percent"); // rounded down: 100 only when all are translated
        QTest::newRow("no messages") << QByteArrayList{} << QByteArrayList{} << QList<int>{} << " 0 0 0 0 0" << 0;
        // Message 0 matches its original, so it is 'u'. Message 1 lies past the one original, so
        // its original counts as empty and its empty text as done. Message 2 is translated. That
        // makes two of three, 66 after rounding down 66.7.
        QTest::newRow("past the originals, an empty text has nothing to translate")
            << QByteArrayList{"a"} << QByteArrayList{"a", "", "x"} << QList<int>{} << "utt 2 1 0 0 0" << 66;
        // "\xE9" is a letter in windows-1252, "\xBB" a guillemet.
        QTest::newRow("originals without a letter are done")
            << QByteArrayList{"@1", "[", "", "\xE9", "\xBB 1", "a"} << QByteArrayList{"@1", "[", "", "\xE9", "\xBB 1", "a"}
            << QList<int>{} << "tttutu 4 2 0 0 0" << 66;
        // The first message swaps %s and %d, and the second drops @2; both are problems. The
        // unchanged "@1 %s" is simply untranslated and has no problem.
        QTest::newRow("placeholder problems of translated messages")
            << QByteArrayList{"%s of %d", "file @1 at @2", "@1 %s"} << QByteArrayList{"%d de %s", "fichier @1", "@1 %s"}
            << QList<int>{} << "ppu 2 1 2 0 0" << 66;
        // A byte that differs makes a translation.
        QTest::newRow("to review, translated or not") << QByteArrayList{"a", "b", "c"} << QByteArrayList{"a", "B", "C"}
                                                      << QList<int>{0, 2} << "UtT 2 1 0 2 0" << 66;
        // Punctuation dropped ("Done." to "Fait") and changed spacing both warn. "@1" to "@2" is a
        // problem. "Done @1." to "Fait" is both, so it counts in problems (2) and warnings (3).
        // Four of five are translated, 80.
        QTest::newRow("warnings of translated messages, apart from problems")
            << QByteArrayList{"Done.", "a b", "@1 x", "Done @1.", "x."} << QByteArrayList{"Fait", "a  b", "@2 y", "Fait", "x."}
            << QList<int>{1} << "wWpbu 4 1 2 1 3" << 80;
    }
    void recount()
    {
        QFETCH(QByteArrayList, originals);
        QFETCH(QByteArrayList, texts);
        QFETCH(QList<int>, marked);
        QFETCH(QString, picture);
        QFETCH(int, percent);
        const TFile file(originals, texts, marked);
        QCOMPARE(Picture(file.Status), picture);
        QCOMPARE(file.Status.TranslatedPercent(), percent);
    }

    void notes_data()
    {
        QTest::addColumn<QByteArrayList>("originals");
        QTest::addColumn<QByteArrayList>("texts");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("picture");
        // "CREATE" is unchanged but kept as is, so it counts as translated. "open" has no note and
        // stays untranslated.
        QTest::newRow("kept as is") << QByteArrayList{"CREATE", "open"} << QByteArrayList{"CREATE", "open"}
                                    << QStringList{"keep"} << "tu 1 1 0 0 0";
        // Both messages lose the end punctuation. Only the first silences that check; the second
        // silences "numbers", which does not touch it, so its warning remains.
        QTest::newRow("a warning silenced, another check still warns")
            << QByteArrayList{"Done.", "Done."} << QByteArrayList{"Fait", "Fait"}
            << QStringList{"ignore end-punctuation", "ignore numbers"} << "tw 2 0 0 0 1";
        // Silencing the placeholder check removes the problem only from the first message. The
        // second, equally missing "@1", still counts.
        QTest::newRow("the placeholder problem silenced")
            << QByteArrayList{"file @1", "file @1"} << QByteArrayList{"fichier", "fichier"}
            << QStringList{"ignore placeholders"} << "tp 2 0 1 0 0";
    }
    void notes()
    {
        QFETCH(QByteArrayList, originals);
        QFETCH(QByteArrayList, texts);
        QFETCH(QStringList, notes);
        QFETCH(QString, picture);
        QCOMPARE(Picture(TFile(originals, texts, {}, notes).Status), picture);
    }

    void updateEqualsRecount_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("text"); // null: the text stays
        QTest::addColumn<int>("mark");        // 1 marked, -1 cleared, 2 kept as is, 0 none
        QTest::newRow("translated") << 1 << QByteArray("%s de %d") << 0;
        QTest::newRow("back to the original") << 0 << QByteArray("open @1") << 0;
        QTest::newRow("a placeholder dropped") << 0 << QByteArray("ouvrir") << 0;
        QTest::newRow("a placeholder problem mended") << 3 << QByteArray("fichier @1 \xE0 @2") << 0;
        QTest::newRow("kept as is") << 1 << QByteArray() << 2;
        QTest::newRow("marked") << 2 << QByteArray() << 1;
        QTest::newRow("mark cleared") << 1 << QByteArray() << -1;
        QTest::newRow("a warning made") << 0 << QByteArray("ouvrir @1:") << 0;
        QTest::newRow("a warning mended") << 2 << QByteArray("simple") << 0;
    }
    void updateEqualsRecount()
    {
        QFETCH(int, index);
        QFETCH(QByteArray, text);
        QFETCH(int, mark);
        // Before any change the picture is "tUwpt": message 1 is marked and unchanged, 2 gains a
        // trailing period, 3 lacks @2, and 4 lies past the originals.
        TFile file({"open @1", "%s of %d", "plain", "file @1 at @2"},
                   {"ouvrir @1", "%s of %d", "simple.", "fichier @1", "x"}, {1});
        const QString before = Picture(file.Status);
        // A null QByteArray means no text change. QByteArray("") is not null, so an empty text
        // would still be set.
        if (!text.isNull())
            file.Messages.SetTexts(index, text);
        if (mark == 1)
            file.Marks.Mark(file.Messages, index, "earlier");
        if (mark == 2)
            file.Marks.SetKeptAsIs(file.Messages.Codes(index));
        if (mark < 0)
            file.Marks.Clear(file.Messages, index);
        // Only the changed message is updated. The rest of the status must already match, and the
        // picture must equal a full recount done from scratch.
        file.Status.Update(index, file.Messages, file.Originals, &file.Marks);
        TTranslationStatus fresh;
        fresh.Recount(file.Messages, file.Originals, &file.Marks);
        QCOMPARE(Picture(file.Status), Picture(fresh));
        // This makes every row a real change. Without it, an Update that did nothing would still
        // pass the comparison above.
        QVERIFY(Picture(fresh) != before);
    }

    void filterWalk_data()
    {
        QTest::addColumn<TMessageFilter>("filter");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<int>("first"); // left to do, forward from before the first message
        QTest::addColumn<int>("last");  // and backward from after the last
        // The file: untranslated, translated, a placeholder problem,
        // translated and to review, translated, a warning.
        QTest::newRow("all") << TMessageFilter::All << QList<int>{0, 1, 2, 3, 4, 5} << 0 << 5;
        QTest::newRow("untranslated") << TMessageFilter::Untranslated << QList<int>{0} << 0 << 0;
        QTest::newRow("translated") << TMessageFilter::Translated << QList<int>{1, 2, 3, 4, 5} << 2 << 5;
        QTest::newRow("placeholder problems") << TMessageFilter::Problems << QList<int>{2} << 2 << 2;
        QTest::newRow("needs review") << TMessageFilter::NeedsReview << QList<int>{3} << 3 << 3;
        QTest::newRow("warnings") << TMessageFilter::Warnings << QList<int>{5} << 5 << 5;
    }
    void filterWalk()
    {
        QFETCH(TMessageFilter, filter);
        QFETCH(QList<int>, shown);
        QFETCH(int, first);
        QFETCH(int, last);
        // The messages are: 0 unchanged, 1 translated, 2 loses %s (problem), 3 marked (to review),
        // 4 translated, 5 loses its period (warning).
        const TFile file({"a", "b", "c %s", "d", "e", "f."}, {"a", "B", "C", "D", "E", "F"}, {3});
        TShownMessages rows;
        rows.Pick(filter, file.Status);
        QCOMPARE(rows.Count(), int(shown.size()));
        for (int row = 0; row < rows.Count(); ++row)
            QCOMPARE(rows.MessageAt(row), shown.at(row));
        // Every message, and the places before the first and after the last.
        for (int index = -1; index <= 6; ++index) {
            // before counts the shown messages that lie ahead of index. For the translated filter
            // {1..5} and index 3, that gives 2.
            const int before = int(std::count_if(shown.begin(), shown.end(), [index](int s) { return s < index; }));
            // indexOf yields -1 for a message the filter hides, so RowOf must return -1 in that
            // case too.
            QCOMPARE(rows.RowOf(index), int(shown.indexOf(index)));
            // RowAfter is the row after index's own row when it is shown, and otherwise the row of
            // the next shown message. At index 6 it equals Count, one past the end.
            QCOMPARE(rows.RowAfter(index), before + int(shown.contains(index)));
            // RowBefore is the last row ahead of index, or -1 before the first. At index 0 with
            // the translated filter it is -1.
            QCOMPARE(rows.RowBefore(index), before - 1);
        }
        // Message 1 is shown but finished, so the translated filter's forward search from -1 skips
        // it and lands on 2.
        QCOMPARE(rows.NextUnfinished(file.Status, -1, true), first);
        QCOMPARE(rows.NextUnfinished(file.Status, 6, false), last);
        // Searching forward from the last shown row finds nothing and gives -1. shown.last() and
        // shown.first() need a non-empty list, and every row above has one.
        QCOMPARE(rows.NextUnfinished(file.Status, shown.last(), true), -1);
        QCOMPARE(rows.NextUnfinished(file.Status, shown.first(), false), -1);
    }

    // The checks read each text through its own code page: byte A0 is a
    // no-break space in windows-1252, a letter in IBM437.
    void warningsReadTheCodePage_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<bool>("originalOem");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("textOem");
        QTest::addColumn<int>("warnings");
        QTest::newRow("a no-break space added, ANSI") << QByteArray("File") << false << QByteArray("Fichier\xA0") << false << 1;
        QTest::newRow("the same byte a letter in OEM") << QByteArray("File") << false << QByteArray("Fichier\xA0") << true << 0;
        QTest::newRow("the original's no-break space kept") << QByteArray("File\xA0") << false << QByteArray("Fichier\xA0")
                                                            << false << 0;
        // The original is read as OEM, so its A0 is a letter. The text's A0, read as ANSI, is a
        // no-break space the original lacks, so one warning results.
        QTest::newRow("the original's byte a letter in OEM") << QByteArray("File\xA0") << true << QByteArray("Fichier\xA0")
                                                             << false << 1;
    }
    void warningsReadTheCodePage()
    {
        QFETCH(QByteArray, original);
        QFETCH(bool, originalOem);
        QFETCH(QByteArray, text);
        QFETCH(bool, textOem);
        QFETCH(int, warnings);
        TFile file({original}, {text}, {});
        // The constructor has already counted with the default pages. The flags set here take
        // effect only through the recount that follows.
        file.Originals.SetOem(0, originalOem);
        file.Messages.SetOem(0, textOem);
        file.Status.Recount(file.Messages, file.Originals, &file.Marks);
        QCOMPARE(file.Status.Warnings(), warnings);
    }
};

// Runs the tests under a QCoreApplication, with no GUI application created.
QTEST_GUILESS_MAIN(TestTranslationStatus)
#include "tst_translationstatus.moc"
