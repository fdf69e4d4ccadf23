// lexivane-msg import on hostile files, run as a program in a child process
// whose address space is bounded to 2 GB: each file is refused with its line
// (or read, with what it does said in the report), the tool ends by itself
// and never crashes. How fast is the exchange benchmark's to say.

#include "support/AddressSpace.h"
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"
#include "support/TranslationFixtures.h"
#include "translation/MessageNotes.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

struct TChildRun
{
    bool ended = false; // by itself, not killed or crashed
    int code = -1;
    QString out;
    QString err;
};

// The real program, its address space bounded where the build allows.
TChildRun RunBoundedTool(const QStringList &arguments)
{
    QProcess process;
    if (CanBoundAddressSpace())
        process.setChildProcessModifier([] { BoundChildAddressSpace(rlim_t(2) << 30); });
    process.start(QStringLiteral(LEXIVANE_MSG_PROGRAM), arguments);
    TChildRun run;
    // Far beyond what any of these takes: only a hang waits this long.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    run.ended = process.exitStatus() == QProcess::NormalExit;
    run.code = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestMsgToolHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importOfHostileFiles_data()
    {
        QTest::addColumn<QString>("name");      // of IN
        QTest::addColumn<QByteArray>("bytes");  // IN's
        QTest::addColumn<qint64>("sparse");     // else: IN a sparse file of this size
        QTest::addColumn<QByteArray>("review"); // FILE's review file instead of its own
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out"); // IN, REVIEW: the files' names
        QTest::addColumn<QString>("err");

        const QString applied = QStringLiteral("applied: 0, unchanged: 0, skipped: 0, refused: 0, unknown: 0\n");
        QTest::newRow("CSV: a row of 300,000 quoted fields")
            << "in.csv" << CsvRowOfQuotedFields(300000) << qint64(0) << QByteArray() << 2 << QString()
            << "lexivane-msg: IN:2: CSV: a row of 300001 fields under a header of 2\n";
        QTest::newRow("XLIFF: an element with 100,000 attributes")
            << "in.xlf" << XliffManyAttributes(100000) << qint64(0) << QByteArray() << 2 << QString()
            << "lexivane-msg: IN:2:1: XML: an element with more than 64 attributes\n";
        QTest::newRow("XLIFF: nested 9,000,000 deep")
            << "in.xlf" << XliffNested(9000000) << qint64(0) << QByteArray() << 2 << QString()
            << "lexivane-msg: IN:1:301: XML: an element nested deeper than 100 levels\n";
        QTest::newRow("XLIFF: a DOCTYPE declaring 100,000 attributes")
            << "in.xlf" << XliffAttributeListDeclarations(100000) << qint64(0) << QByteArray() << 2 << QString()
            << "lexivane-msg: IN:2:18: XML: the DOCTYPE declares attributes (ATTLIST), which an XLIFF file never needs\n";
        QTest::newRow("XLIFF: 300,000 references to an entity of 4000 characters")
            << "in.xlf" << XliffEntityReferences(0x14000004, 300000) << qint64(0) << QByteArray() << 2 << QString()
            << "lexivane-msg: IN:3:125: XML: Entity expands to more characters than the entity expansion limit.\n";
        QTest::newRow("XLIFF: an undeclared entity")
            << "in.xlf" << XliffUndeclaredEntity(0x14000004) << qint64(0) << QByteArray() << 2 << QString()
            << "lexivane-msg: IN:4:38: XML: the entity &x; is not declared\n";
        QTest::newRow("CSV: a code given twice")
            << "in.csv" << CsvCodeTwice(0x14000004) << qint64(0) << QByteArray() << 0
            << "IN:3: 14000004: also given on line 2; the last one applied wins\n"
               "applied: 2, unchanged: 0, skipped: 0, refused: 0, unknown: 0\n"
            << QString();
        QTest::newRow("review file: an original of 16,000,000 quotes")
            << "in.csv" << QByteArray("code,translation\n") << qint64(0) << ReviewLongOriginal(0x14000004, 16000000) << 0
            << applied
            << "lexivane-msg: warning: the notes in REVIEW are dropped: line 2: the original is longer than the "
               "1016 bytes a message holds\n";
        QTest::newRow("a file larger than the memory")
            << "in.csv" << QByteArray() << (qint64(3) << 30) << QByteArray() << 2 << QString()
            << "lexivane-msg: not enough memory to read IN\n";
    }
    void importOfHostileFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, sparse);
        QFETCH(QByteArray, review);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        if (sparse > 0 && !CanBoundAddressSpace())
            QSKIP("AddressSanitizer's shadow memory leaves no address space to bound");
        TestEnvironment environment;
        const QString file = environment.path("x.msg");
        const QString in = environment.path(name);
        SaveTranslationFiles(ConsistentTranslation(), file);
        if (!review.isEmpty())
            QVERIFY(WriteWholeFile(NotesFileName(file), review));
        QVERIFY(WriteWholeFile(in, bytes));
        if (sparse > 0)
            QVERIFY(QFile::resize(in, sparse));

        const TChildRun run = RunBoundedTool({"import", file, in, environment.path("out.msg")});
        QVERIFY2(run.ended, qPrintable(run.err));
        QCOMPARE(run.err, QString(err).replace("IN", in).replace("REVIEW", NotesFileName(file)));
        QCOMPARE(run.out, QString(out).replace("IN", in));
        QCOMPARE(run.code, code);
    }
};

QTEST_GUILESS_MAIN(TestMsgToolHostile)
#include "tst_msgtool_hostile.moc"
