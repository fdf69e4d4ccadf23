// The status bar's words over the counts: each count in its singular for
// one, the translated share, the warnings, the messages a filter shows; the
// language, and the package a missing dictionary is in.

#include "session/StatusText.h"
#include "support/EnglishTable.h"
#include "translation/MessageFilter.h"
#include "translation/MessageNotes.h"
#include "translation/TranslationStatus.h"

#include <QtTest>

// This lets TMessageFilter be a data column that QFETCH reads back.
Q_DECLARE_METATYPE(TMessageFilter)

class TestStatusText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UseEnglishTable(); }

    void counts_data()
    {
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("translated"); // the first ones, with a placeholder problem each when Problems
        QTest::addColumn<bool>("problems");
        QTest::addColumn<int>("toReview"); // the last ones
        QTest::addColumn<int>("warned");   // the first ones, with a warning each
        QTest::addColumn<TMessageFilter>("filter");
        QTest::addColumn<QString>("text");
        // This is the separator between parts of the status text: a middle dot with a space on
        // each side.
        const QString dot = QStringLiteral(" \u00B7 ");
        // With a single message, which is also the last one and so marked for review, each count
        // takes its singular form, "needs review" included.
        QTest::newRow("one of each") << 1 << 1 << true << 1 << 1 << TMessageFilter::All
                                     << "1 message" + dot + "1 translated (100%)" + dot + "1 placeholder problem" + dot
                                            + "1 warning" + dot + "1 needs review";
        // Placeholder problems are shown even at zero, while warnings and review marks appear only
        // when there are some.
        QTest::newRow("none translated") << 2 << 0 << false << 0 << 0 << TMessageFilter::All
                                         << "2 messages" + dot + "0 translated (0%)" + dot + "0 placeholder problems";
        QTest::newRow("several") << 6 << 3 << true << 2 << 2 << TMessageFilter::All
                                 << "6 messages" + dot + "3 translated (50%)" + dot + "3 placeholder problems" + dot
                                        + "2 warnings" + dot + "2 need review";
        // 16 of 3162 is about 0.5%, which is shown as "<1%" rather than rounded to 0%.
        QTest::newRow("a start, below one percent") << 3162 << 16 << false << 0 << 0 << TMessageFilter::All
                                                    << "3162 messages" + dot + "16 translated (<1%)" + dot
                                                           + "0 placeholder problems";
        // 199 of 200 is 99.5%, and the share is rounded down to 99%, so 100% appears only when
        // every message is translated.
        QTest::newRow("rounded down, never 100% before all") << 200 << 199 << false << 0 << 0 << TMessageFilter::All
                                                             << "200 messages" + dot + "199 translated (99%)" + dot
                                                                    + "0 placeholder problems";
        // 1 of 3 rounds down to 33%; with a filter other than All, the number of messages it picks
        // is added as "1 shown".
        QTest::newRow("one shown") << 3 << 1 << false << 0 << 0 << TMessageFilter::Translated
                                   << "3 messages" + dot + "1 translated (33%)" + dot + "0 placeholder problems" + dot
                                          + "1 shown";
    }
    void counts()
    {
        QFETCH(int, messages);
        QFETCH(int, translated);
        QFETCH(bool, problems);
        QFETCH(int, toReview);
        QFETCH(int, warned);
        QFETCH(TMessageFilter, filter);
        QFETCH(QString, text);
        TMsgData originals;
        TMsgData texts;
        TMessageNotes marks;
        for (int i = 0; i < messages; ++i) {
            originals.AddMessage(quint32(i), "file @1");
            // Untranslated messages keep the original. Translated ones read "fichier", which drops
            // @1, when the row wants problems, and "fichier @1" otherwise.
            QByteArray text = i >= translated ? "file @1" : problems ? "fichier" : "fichier @1";
            if (i < warned)
                text += '.';
            texts.AddMessage(quint32(i), text);
            if (i >= messages - toReview)
                marks.Mark(quint32(i), "file");
        }
        TTranslationStatus status;
        status.Recount(texts, originals, &marks);
        TShownMessages shown;
        // All shows every message; any other filter picks its messages from the recounted status.
        if (filter == TMessageFilter::All)
            shown.ShowAll(messages);
        else
            shown.Pick(filter, status);
        QCOMPARE(StatusCountsText(status, shown), text);
    }
    void language_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("package"); // the missing dictionary's; empty: spelling is on
        QTest::addColumn<QString>("text");
        const QString dot = QStringLiteral(" \u00B7 ");
        QTest::newRow("none chosen") << "" << "" << "Language: not chosen";
        // With no language chosen, the package is not mentioned even when one is given.
        QTest::newRow("none chosen, no dictionary said") << "" << "hunspell-de-de" << "Language: not chosen";
        // An empty package means spelling is on, so only the language's name and code are shown.
        QTest::newRow("spelling on") << "fr" << "" << "French (fr)";
        QTest::newRow("spelling off") << "de" << "hunspell-de-de"
                                      << "German (de)" + dot + "spelling off: install hunspell-de-de";
    }
    void language()
    {
        QFETCH(QString, code);
        QFETCH(QString, package);
        QFETCH(QString, text);
        QCOMPARE(StatusLanguageText(code, package), text);
    }
};

QTEST_GUILESS_MAIN(TestStatusText)
#include "tst_statustext.moc"
