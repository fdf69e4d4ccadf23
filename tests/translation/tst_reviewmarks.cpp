// The review marks and their file beside the message file: saved and read
// back exactly, removed when no mark is left, dropped with a warning when
// damaged, and never half-written.

#include "msgfile/FileUnit.h"
#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "support/EnglishTable.h"
#include "support/ScriptedFaults.h"
#include "support/TestEnvironment.h"
#include "support/TranslationFixtures.h"
#include "translation/ExchangeText.h"
#include "translation/ReviewMarks.h"
#include "translation/TranslationEntry.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"

#include <QtTest>

namespace {

TReviewMarks SomeMarks()
{
    TReviewMarks marks;
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    marks.Mark(0, everyByte);
    marks.Mark(0x14000001, "Table @1 not found\n\\ and \\x41 as text");
    marks.Mark(0x20, QByteArray(MsgMaxTextLength, '\xFF')); // the longest a message holds, each byte escaped
    marks.Mark(0xFFFFFFFF, QByteArray());
    return marks;
}

// The review file's contents for Marks.
QByteArray Written(const TReviewMarks &marks)
{
    return BytesWritten([&marks](QIODevice &device) { WriteReviewMarks(device, marks); });
}

} // namespace

class TestReviewMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        UseEnglishTable();
    }

    // Saved beside the message file, read back equal; marks are kept by
    // code and answer by index as well; saving no marks removes the file.
    void savedReloadedAndCleared()
    {
        TestEnvironment environment;
        const QString file = environment.path(QStringLiteral("x.msg"));
        TMsgData messages;
        messages.AddMessage(0x14000001, "Table @1 is missing");
        messages.AddMessage(7, "not marked");
        TReviewMarks marks = SomeMarks();
        QCOMPARE(marks.CountIn(messages), 1);
        QVERIFY(marks.IsMarked(messages, 0));
        QVERIFY(!marks.IsMarked(messages, 1));

        SaveReviewMarks(file, marks);
        QCOMPARE(ReviewFileName(file), environment.path(QStringLiteral("x.msg.review")));
        QCOMPARE(FilesIn(environment.root()), QStringList{QStringLiteral("x.msg.review")});
        const QByteArray bytes = ReadWholeFile(ReviewFileName(file));
        QVERIFY(bytes.startsWith("# Lexivane review marks\n00000000 \\x00\\x01"));
        for (const char c : bytes)
            QVERIFY2(c == '\n' || (c >= 0x20 && c <= 0x7E), qPrintable(QString::number(int(c))));

        QString warning = QStringLiteral("stale");
        TReviewMarks loaded = LoadReviewMarks(file, warning);
        QVERIFY(warning.isEmpty());
        QVERIFY(loaded == marks);

        QVERIFY(loaded.Clear(messages, 0));
        QVERIFY(!loaded.Clear(0x14000001));
        loaded.KeepOnly(messages);
        QVERIFY(loaded.IsEmpty());
        SaveReviewMarks(file, loaded);
        QVERIFY(FilesIn(environment.root()).isEmpty());
        QVERIFY(LoadReviewMarks(file, warning).IsEmpty());
        QVERIFY(warning.isEmpty());
    }

    // A byte order mark that a text editor put before the first line is no
    // part of it.
    void byteOrderMarkDropped()
    {
        const QByteArray bytes = Written(SomeMarks());
        QVERIFY(ParseReviewMarks(ByteOrderMark + bytes) == SomeMarks());
    }

    // A damaged file gives no marks and a warning naming its line; the
    // message file beside it opens as ever.
    void damagedDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        const QByteArray head = "# Lexivane review marks\n";
        QTest::newRow("empty") << QByteArray() << 1;
        QTest::newRow("another first line") << QByteArray("# Review\n00000001 a\n") << 1;
        QTest::newRow("cut short") << QByteArray(head + "00000001 a\n00000002 b") << 3;
        QTest::newRow("no blank after the code") << QByteArray(head + "00000001a\n") << 2;
        QTest::newRow("a code of seven digits") << QByteArray(head + "0000001 a\n") << 2;
        QTest::newRow("not hexadecimal") << QByteArray(head + "0000000G a\n") << 2;
        QTest::newRow("a blank line") << QByteArray(head + "00000001 a\n\n") << 3;
        QTest::newRow("a code twice") << QByteArray(head + "00000001 a\n00000001 b\n") << 3;
        QTest::newRow("codes descending") << QByteArray(head + "00000002 a\n00000001 b\n") << 3;
        QTest::newRow("an original longer than a message")
            << QByteArray(head + "00000001 a\n00000002 " + QByteArray(MsgMaxTextLength + 1, '"') + "\n") << 3;
        QTest::newRow("an unknown escape") << QByteArray(head + "00000001 a\\qb\n") << 2;
        QTest::newRow("a short hexadecimal escape") << QByteArray(head + "00000001 a\\x4\n") << 2;
        QTest::newRow("a tab as it is") << QByteArray(head + "00000001 a\tb\n") << 2;
        QTest::newRow("a byte beyond ASCII") << QByteArray(head + "00000001 caf\xC3\xA9\n") << 2;
        QTest::newRow("a CR at the line end") << QByteArray(head + "00000001 a\r\n") << 2;
    }
    void damagedDropped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        TestEnvironment environment;
        const QString file = environment.path(QStringLiteral("x.msg"));
        TMsgData messages;
        messages.AddMessage(1, "a");
        SaveMsgData(file, messages);
        QVERIFY(WriteWholeFile(ReviewFileName(file), bytes));

        QString warning;
        QVERIFY(LoadReviewMarks(file, warning).IsEmpty());
        QVERIFY2(warning.contains(ReviewFileName(file)) && warning.contains(QStringLiteral("line %1:").arg(line)),
                 qPrintable(warning));
        try {
            (void)ParseReviewMarks(bytes);
            QFAIL("the damaged marks were read");
        } catch (const ETranslationFileError &error) {
            QCOMPARE(error.Line(), line);
        }
        QCOMPARE(LoadMsgData(file)->Count(), 1);
    }

    // A save that fails before its commit leaves the previous review file
    // whole and nothing behind; one that fails after it leaves the new file
    // for the next run to put in place.
    void failedSaveKeepsThePreviousFile_data()
    {
        QTest::addColumn<int>("point");
        QTest::addColumn<bool>("committed");
        QTest::newRow("creating the temporary file") << int(TFailPoint::CreateTemp) << false;
        QTest::newRow("syncing it") << int(TFailPoint::SyncFile) << false;
        QTest::newRow("renaming it into place") << int(TFailPoint::ReplaceFile) << true;
    }
    void failedSaveKeepsThePreviousFile()
    {
        QFETCH(int, point);
        QFETCH(bool, committed);
        TestEnvironment environment;
        const QString file = environment.path(QStringLiteral("x.msg"));
        TReviewMarks previous;
        previous.Mark(1, "previous");
        SaveReviewMarks(file, previous);
        const QByteArray before = ReadWholeFile(ReviewFileName(file));

        ScriptedFaults faults;
        faults.Fail(TFailPoint(point), EIO);
        QVERIFY_THROWS_EXCEPTION(Exception, SaveReviewMarks(file, SomeMarks()));
        QCOMPARE(faults.Failures(), 1);
        QCOMPARE(ReadWholeFile(ReviewFileName(file)), before);
        faults.Clear();
        RecoverFileUnit(ReviewFileName(file));
        QCOMPARE(ReadWholeFile(ReviewFileName(file)), committed ? Written(SomeMarks()) : before);
        QCOMPARE(FilesIn(environment.root()), QStringList{QStringLiteral("x.msg.review")});
    }
};

QTEST_GUILESS_MAIN(TestReviewMarks)
#include "tst_reviewmarks.moc"
