// The notes of messages and their file beside the message file: saved and
// read back exactly, removed when no note is left, the review file of an
// earlier version read and replaced, dropped with a warning when damaged,
// and never half-written.

#include "msgfile/FileUnit.h"
#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "support/EnglishTable.h"
#include "support/ScriptedFaults.h"
#include "support/TestEnvironment.h"
#include "support/TranslationFixtures.h"
#include "translation/ExchangeText.h"
#include "translation/MessageNotes.h"
#include "translation/TranslationEntry.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"

#include <QUtf8StringView>
#include <QtTest>

namespace {

TMessageNotes SomeNotes()
{
    TMessageNotes marks;
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    marks.Mark(0, everyByte);
    marks.Mark(0x14000001, "Table @1 not found\n\\ and \\x41 as text");
    marks.Mark(0x20, QByteArray(MsgMaxTextLength, '\xFF')); // the longest a message holds, each byte escaped
    marks.Mark(0xFFFFFFFF, QByteArray());
    TMessageNote note = marks.Of(0x14000001);
    note.KeptAsIs = true;
    note.SetIgnored(TCheck::EndPunctuation, true);
    note.SetIgnored(TCheck::Spelling, true);
    note.Text = QStringLiteral("V\u00e9rifier \\ avec l'\u00e9quipe\n\tRDB$\U0001F600\x01");
    marks.Set(0x14000001, note);
    marks.Set(0x30, {std::nullopt, true, 0, {}});
    marks.Set(0x31, {std::nullopt, false, 0, QString(MaxNoteLength, QChar(0x20AC))}); // the longest note
    return marks;
}

// The notes file's contents for Notes.
QByteArray Written(const TMessageNotes &marks)
{
    return BytesWritten([&marks](QIODevice &device) { WriteMessageNotes(device, marks); });
}

} // namespace

class TestMessageNotes : public QObject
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
        TMessageNotes marks = SomeNotes();
        QCOMPARE(marks.ReviewCountIn(messages), 1);
        QVERIFY(marks.IsMarked(messages, 0));
        QVERIFY(!marks.IsMarked(messages, 1));

        SaveMessageNotes(file, marks);
        QCOMPARE(NotesFileName(file), environment.path(QStringLiteral("x.msg.notes")));
        QCOMPARE(FilesIn(environment.root()), QStringList{QStringLiteral("x.msg.notes")});
        const QByteArray bytes = ReadWholeFile(NotesFileName(file));
        QVERIFY(bytes.startsWith("# Lexivane notes\n00000000 review \\x00\\x01"));
        QVERIFY(bytes.contains("\n14000001 keep\n14000001 ignore end-punctuation spelling\n14000001 note V\xC3\xA9rifier "
                               "\\\\ avec l'\xC3\xA9quipe\\n\\tRDB$\xF0\x9F\x98\x80\\x01\n"));
        // Text a text editor shows: UTF-8 without control characters.
        QVERIFY(QUtf8StringView(bytes).isValidUtf8());
        for (const char c : bytes)
            QVERIFY2(c == '\n' || uchar(c) >= 0x20 && c != 0x7F, qPrintable(QString::number(int(c))));

        QString warning = QStringLiteral("stale");
        TMessageNotes loaded = LoadMessageNotes(file, warning);
        QVERIFY(warning.isEmpty());
        QVERIFY(loaded == marks);

        QVERIFY(loaded.Clear(messages, 0));
        QVERIFY(!loaded.Clear(0x14000001));
        QVERIFY(loaded.IsKeptAsIs(0x14000001)); // the mark went, the other notes stay
        loaded.KeepOnly(messages);
        QCOMPARE(loaded.Codes(), std::vector<quint32>{0x14000001});
        QVERIFY(loaded.Set(0x14000001, {}));
        QVERIFY(loaded.IsEmpty());
        SaveMessageNotes(file, loaded);
        QVERIFY(FilesIn(environment.root()).isEmpty());
        QVERIFY(LoadMessageNotes(file, warning).IsEmpty());
        QVERIFY(warning.isEmpty());
    }

    // The review file of an earlier version is read when there is no notes
    // file, and the next save puts the notes file in its place.
    void oldReviewFileRead()
    {
        TestEnvironment environment;
        const QString file = environment.path(QStringLiteral("x.msg"));
        QVERIFY(WriteWholeFile(OldReviewFileName(file), "# Lexivane review marks\n00000003 Old \\x41\n00000009 \n"));
        QString warning;
        TMessageNotes notes = LoadMessageNotes(file, warning);
        QVERIFY(warning.isEmpty());
        QCOMPARE(notes.MarkedCodes(), (std::vector<quint32>{3, 9}));
        QCOMPARE(notes.PreviousOriginal(3), std::optional<QByteArray>("Old A"));
        QCOMPARE(notes.PreviousOriginal(9), std::optional<QByteArray>(""));
        notes.SetKeptAsIs(9);
        SaveMessageNotes(file, notes);
        QCOMPARE(FilesIn(environment.root()), QStringList{QStringLiteral("x.msg.notes")});
        QCOMPARE(ReadWholeFile(NotesFileName(file)),
                 QByteArray("# Lexivane notes\n00000003 review Old A\n00000009 review \n00000009 keep\n"));
    }

    // A byte order mark that a text editor put before the first line is no
    // part of it.
    void byteOrderMarkDropped()
    {
        const QByteArray bytes = Written(SomeNotes());
        QVERIFY(ParseMessageNotes(ByteOrderMark + bytes) == SomeNotes());
    }

    // A damaged file gives no notes and a warning naming its line; the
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
        const QByteArray notes = "# Lexivane notes\n";
        QTest::newRow("an unknown kind") << QByteArray(notes + "00000001 remark a\n") << 2;
        QTest::newRow("keep with a text") << QByteArray(notes + "00000001 keep a\n") << 2;
        QTest::newRow("a review without its blank") << QByteArray(notes + "00000001 review\n") << 2;
        QTest::newRow("an empty note") << QByteArray(notes + "00000001 note \n") << 2;
        QTest::newRow("an ignore without names") << QByteArray(notes + "00000001 ignore \n") << 2;
        QTest::newRow("two blanks between names") << QByteArray(notes + "00000001 ignore numbers  brackets\n") << 2;
        QTest::newRow("kinds out of order") << QByteArray(notes + "00000001 keep\n00000001 review a\n") << 3;
        QTest::newRow("a kind twice") << QByteArray(notes + "00000001 note a\n00000001 note b\n") << 3;
        QTest::newRow("a note that is not UTF-8") << QByteArray(notes + "00000001 note caf\xE9\n") << 2;
        QTest::newRow("a note longer than a note can be")
            << QByteArray(notes + "00000001 note " + QByteArray(MaxNoteLength + 1, 'n') + "\n") << 2;
        QTest::newRow("an escaped byte beyond ASCII in an original")
            << QByteArray(notes + "00000001 review caf\xC3\xA9\n") << 2;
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
        QVERIFY(WriteWholeFile(NotesFileName(file), bytes));

        QString warning;
        QVERIFY(LoadMessageNotes(file, warning).IsEmpty());
        QVERIFY2(warning.contains(NotesFileName(file)) && warning.contains(QStringLiteral("line %1:").arg(line)),
                 qPrintable(warning));
        try {
            (void)ParseMessageNotes(bytes);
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
        TMessageNotes previous;
        previous.Mark(1, "previous");
        SaveMessageNotes(file, previous);
        const QByteArray before = ReadWholeFile(NotesFileName(file));

        ScriptedFaults faults;
        faults.Fail(TFailPoint(point), EIO);
        QVERIFY_THROWS_EXCEPTION(Exception, SaveMessageNotes(file, SomeNotes()));
        QCOMPARE(faults.Failures(), 1);
        QCOMPARE(ReadWholeFile(NotesFileName(file)), before);
        faults.Clear();
        RecoverFileUnit(NotesFileName(file));
        QCOMPARE(ReadWholeFile(NotesFileName(file)), committed ? Written(SomeNotes()) : before);
        QCOMPARE(FilesIn(environment.root()), QStringList{QStringLiteral("x.msg.notes")});
    }
};

QTEST_GUILESS_MAIN(TestMessageNotes)
#include "tst_messagenotes.moc"
