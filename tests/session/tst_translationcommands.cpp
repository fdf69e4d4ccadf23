// The editor's translator's tools through the seams: export, import (with
// its question and report) and the update to a new server file, and the
// review marks the session keeps: read, cleared by OK, given back by undo,
// saved with the file.

#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "platform/CodePages.h"
#include "session/EditSession.h"
#include "session/FileDialogs.h"
#include "session/TranslationCommands.h"
#include "support/AddressSpace.h"
#include "support/EnglishTable.h"
#include "support/MsgTexts.h"
#include "support/QuietSessionView.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"
#include "translation/MessageNotes.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"

#include <QtTest>

namespace {

// A session over x.msg: codes 0x10..0x13, "b" translated, "d" to review.
struct Fixture
{
    // The files are written before any test opens them. The initial backup holds the originals,
    // and x.msg differs from it only at 0x11 and 0x13, so those two count as translated.
    Fixture()
    {
        file = environment.path(QStringLiteral("x.msg"));
        WriteTexts(InitialBackupName(file), codes, {"alpha", "beta %s", "gamma", "delta"});
        WriteTexts(file, codes, {"alpha", "beta-fr %s", "gamma", "delta-fr"});
        TMessageNotes marks;
        // 0x13 is marked for review with "old delta" as its earlier original; the mark is saved in
        // the notes file that goes with x.msg, which the session reads on open.
        marks.Mark(0x13, "old delta");
        SaveMessageNotes(file, marks);
    }
    // Opening is left to each test, so a test can change the files first, as updateRefused does.
    bool Open() { return session.OpenDocument(file); }
    // This takes a row index, not a message code.
    QByteArray Text(int index) const { return session.Messages()->Texts(index); }
    QString Path(const char *name) const { return environment.path(QLatin1String(name)); }

    TestEnvironment environment;
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs;
    ScriptedFileDialogs fileDialogs;
    QuietSessionView view;
    // view is declared above session, so it is constructed before it and destroyed after it.
    TEditSession session{view};
    // The constructor body uses this member; that is sound because the body runs only after every
    // member has been initialized.
    const QList<quint32> codes{0x10, 0x11, 0x12, 0x13};
    QString file;
};

} // namespace

// This is needed for the answer column of importAppliesAndReports.
Q_DECLARE_METATYPE(TModalResult)

class TestTranslationCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        UseEnglishTable();
        // The import and export results below are checked with these two code pages set.
        SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437"));
    }

    void reviewMarksReadWithTheFile()
    {
        Fixture f;
        QVERIFY(f.Open());
        // The mark the fixture saved is read with the file: one message to review, at row 3.
        QCOMPARE(f.session.Status().NeedsReview(), 1);
        QVERIFY(f.session.Status().NeedsReview(3));
        QCOMPARE(f.boxes.Count(), 0);
    }

    void damagedReviewFileCostsOnlyItsMarks()
    {
        Fixture f;
        // The notes file is overwritten with text that is not in the notes format.
        QVERIFY(WriteWholeFile(NotesFileName(f.file), "not a review file\n"));
        QVERIFY(f.Open());
        QCOMPARE(f.session.Status().NeedsReview(), 0);
        // Opening still succeeds with all four messages; only the marks are lost, and a single
        // warning box names the notes file.
        QCOMPARE(f.session.Count(), 4);
        QCOMPARE(f.boxes.Count(), 1);
        QCOMPARE(f.boxes.Last().Kind, TMsgDlgType::mtWarning);
        QVERIFY2(f.boxes.Last().Text.contains(NotesFileName(f.file)), qPrintable(f.boxes.Last().Text));
    }

    // OK on a message to review clears its mark, changed or not; undo gives
    // it back; the save writes the review file, and removes it when no mark
    // is left.
    void okClearsTheMark_data()
    {
        QTest::addColumn<QByteArray>("typed"); // empty: the text as it was
        QTest::newRow("unchanged") << QByteArray();
        QTest::newRow("changed") << QByteArray("delta-fr, reviewed");
    }
    void okClearsTheMark()
    {
        QFETCH(QByteArray, typed);
        Fixture f;
        QVERIFY(f.Open());
        // When typed is empty, the text stays as the dialog received it; returning true stands for
        // OK.
        f.dialogs.OnEditText = [typed](QByteArray &text, const QByteArray &, bool &) {
            if (!typed.isEmpty())
                text = typed;
            return true;
        };
        f.session.EditMessage(3);
        QCOMPARE(f.dialogs.EditTextCalls.last().PreviousOriginal, std::optional<QByteArray>("old delta"));
        // In both rows the mark is gone and the session is modified, so OK on an unchanged text
        // still counts as a change.
        QCOMPARE(f.session.Status().NeedsReview(), 0);
        QVERIFY(f.session.Modified());
        // One undo brings back the mark as well as the text.
        f.session.UndoLastEntry();
        QCOMPARE(f.session.Status().NeedsReview(), 1);
        QCOMPARE(f.Text(3), QByteArray("delta-fr"));

        f.session.EditMessage(3);
        f.boxes.Answer(TModalResult::mrNo); // no further initial backup question is asked: it exists
        QVERIFY(f.session.SaveDocument());
        // With the only mark cleared again, the save removes the notes file rather than leaving it
        // with no marks.
        QVERIFY(!QFileInfo::exists(NotesFileName(f.file)));
        f.dialogs.EditTextCalls.clear();
        f.session.EditMessage(1); // not marked: no previous original
        QCOMPARE(f.dialogs.EditTextCalls.last().PreviousOriginal, std::nullopt);
    }

    void saveKeepsTheMarks()
    {
        Fixture f;
        QVERIFY(f.Open());
        f.dialogs.OnEditText = [](QByteArray &text, const QByteArray &, bool &) {
            text = "gamma-fr";
            return true;
        };
        f.session.EditMessage(2);
        QVERIFY(f.session.SaveDocument());
        QString warning;
        const TMessageNotes saved = LoadMessageNotes(f.file, warning);
        QVERIFY(warning.isEmpty());
        // Editing message 2, which was not marked, adds no mark, so the saved notes hold just the
        // fixture's mark on 0x13.
        QCOMPARE(saved.PreviousOriginal(0x13), std::optional<QByteArray>("old delta"));
        QCOMPARE(saved.Codes().size(), size_t(1));
    }

    // Kept as is from the grid's menu, a note and a silence from the edit
    // dialog: each an undo step, all saved in the notes file.
    void notesAreStepsAndSaved()
    {
        Fixture f;
        QVERIFY(f.Open());
        const int translated = f.session.Status().Translated();
        // Kept as is makes message 0 count as translated, though its text equals the original.
        f.session.SetKeptAsIs(0, true);
        QCOMPARE(f.session.Status().Translated(), translated + 1);
        // The undo name carries the message's code as eight hex digits.
        QVERIFY2(f.session.UndoName().contains(QLatin1String("00000010")), qPrintable(f.session.UndoName()));
        // The extras handler receives an empty note for 0x11, writes its text and ignores the
        // number check; the three undos below show these belong to the edit's own step.
        f.dialogs.OnEditExtras = [](const TEditExtras &extras) {
            QVERIFY(extras.Note && extras.Note->Text.isEmpty());
            extras.Note->Text = QStringLiteral("Ask the server's authors");
            extras.Note->SetIgnored(TCheck::Numbers, true);
        };
        f.dialogs.OnEditText = [](QByteArray &, const QByteArray &, bool &) { return true; };
        f.session.EditMessage(1);
        f.session.SetIgnored(1, TCheck::Brackets, true);
        // Both ignored checks are listed: the one set in the dialog and the one set from the menu.
        QCOMPARE(f.session.IgnoredChecks(1), (QList<TCheck>{TCheck::Numbers, TCheck::Brackets}));
        QVERIFY(f.session.SaveDocument());

        QString warning;
        const TMessageNotes saved = LoadMessageNotes(f.file, warning);
        QVERIFY(warning.isEmpty());
        QVERIFY(saved.IsKeptAsIs(0x10));
        QCOMPARE(saved.Note(0x11), QStringLiteral("Ask the server's authors"));
        // Ignored checks are saved as a bit mask, with bit n for the check whose value is n.
        QCOMPARE(saved.Of(0x11).Ignored, 1u << unsigned(TCheck::Numbers) | 1u << unsigned(TCheck::Brackets));
        QVERIFY(saved.IsMarked(0x13));
        // The three steps are Brackets ignored, the edit with its note, and kept as is; undoing
        // them leaves only the fixture's mark and the first translated count.
        for (int undo = 0; undo < 3; ++undo)
            f.session.UndoLastEntry();
        QCOMPARE(f.session.Notes().Codes(), std::vector<quint32>{0x13});
        QCOMPARE(f.session.Status().Translated(), translated);
    }

    void exportThroughTheDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("piece"); // in the file written; empty: refused
        // In PO, each message's code is its context, written as eight hex digits.
        QTest::newRow("PO") << "out.po" << "msgctxt \"00000011\"\nmsgid \"beta %s\"\nmsgstr \"beta-fr %s\"";
        QTest::newRow("XLIFF") << "out.xlf" << "state=\"needs-review-translation\"";
        QTest::newRow("CSV") << "out.csv" << "00000011,beta %s,beta-fr %s";
        QTest::newRow("no format") << "out.txt" << "";
    }
    void exportThroughTheDialog()
    {
        QFETCH(QString, name);
        QFETCH(QString, piece);
        Fixture f;
        QVERIFY(f.Open());
        TSaveDialog dialog;
        // The scripted file dialog answers with this path, and the path's extension chooses the
        // format.
        f.fileDialogs.Answer(f.environment.path(name));
        ExportTranslationCommand(f.session, dialog);
        const QByteArray written = ReadWholeFile(f.environment.path(name));
        // An unknown extension writes nothing, and the box lists the extensions that are accepted.
        if (piece.isEmpty()) {
            QVERIFY(written.isEmpty());
            QVERIFY(f.boxes.Last().Text.contains(QLatin1String(".po, .xlf, .xliff or .csv")));
            return;
        }
        QVERIFY2(written.contains(piece.toUtf8()), written.constData());
        // Exporting leaves the session unmodified.
        QVERIFY(!f.session.Modified());
    }

    void importAppliesAndReports_data()
    {
        QTest::addColumn<TModalResult>("answer"); // to the question about entries not final
        QTest::addColumn<QByteArray>("gamma");
        QTest::addColumn<QString>("summary");
        // Traced with Yes: alpha and the fuzzy gamma are applied, beta is unchanged because it
        // already reads "beta-fr %s", 0x13 is refused and 0xFF is unknown, which gives 2, 1, 0, 1,
        // 1.
        QTest::newRow("fuzzy applied") << TModalResult::mrYes << QByteArray("gamma-fuzzy")
                                       << "applied: 2, unchanged: 1, skipped: 0, refused: 1, unknown: 1";
        // With No, the fuzzy gamma is skipped instead of applied, which moves one count from
        // applied to skipped.
        QTest::newRow("fuzzy skipped") << TModalResult::mrNo << QByteArray("gamma")
                                       << "applied: 1, unchanged: 1, skipped: 1, refused: 1, unknown: 1";
    }
    void importAppliesAndReports()
    {
        QFETCH(TModalResult, answer);
        QFETCH(QByteArray, gamma);
        QFETCH(QString, summary);
        Fixture f;
        QVERIFY(f.Open());
        const QString po = f.Path("in.po");
        // The first entry is the PO header that gives the charset; the code 000000FF is not in the
        // session.
        QVERIFY(WriteWholeFile(po, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                   "msgctxt \"00000010\"\nmsgid \"alpha\"\nmsgstr \"alpha-fr\"\n\n"
                                   "msgctxt \"00000011\"\nmsgid \"beta %s\"\nmsgstr \"beta-fr %s\"\n\n"
                                   "#, fuzzy\nmsgctxt \"00000012\"\nmsgid \"gamma\"\nmsgstr \"gamma-fuzzy\"\n\n"
                                   "msgctxt \"00000013\"\nmsgid \"delta\"\nmsgstr \"\xD0\xB6\"\n\n"
                                   "msgctxt \"000000FF\"\nmsgid \"none\"\nmsgstr \"nothing\"\n"));
        // The answers are taken in order: first the question about the one fuzzy entry, then OK on
        // the report.
        f.boxes.Answer({answer, TModalResult::mrOK});
        QVERIFY(ImportTranslationFile(f.session, po));
        QCOMPARE(f.boxes.Requests().at(0).Kind, TMsgDlgType::mtConfirmation);
        const QString question = f.boxes.Requests().at(0).Text;
        // Only the gamma entry is fuzzy, hence "1 translation".
        QVERIFY(question.startsWith(QStringLiteral("1 translation in \"%1\" is not final").arg(po)));
        const QString report = f.boxes.Last().Text;
        QVERIFY2(report.contains(summary), qPrintable(report));
        QVERIFY2(report.contains(QLatin1String("00000013: refused")), qPrintable(report));
        QVERIFY2(report.contains(QLatin1String("000000FF: unknown")), qPrintable(report));
        QCOMPARE(f.Text(0), QByteArray("alpha-fr"));
        QCOMPARE(f.Text(2), gamma);
        QCOMPARE(f.session.Status().IsTranslated(0), true);
        // A fuzzy entry that is applied gets a review mark.
        QCOMPARE(f.session.Status().NeedsReview(2), answer == TModalResult::mrYes);
        QVERIFY(f.session.Modified());
        // One step, named after the file.
        QCOMPARE(f.session.UndoName(), QStringLiteral("import of %1").arg(QFileInfo(po).fileName()));
        // Revert to saved undoes it all.
        f.boxes.Answer(TModalResult::mrYes);
        // The Yes set just above answers the revert's question; the revert drops the whole import,
        // including its mark on gamma.
        f.session.RevertToSaved();
        QCOMPARE(f.Text(0), QByteArray("alpha"));
        QCOMPARE(f.session.Status().NeedsReview(2), false);
    }

    void importOfAMalformedFileChangesNothing()
    {
        Fixture f;
        QVERIFY(f.Open());
        const QString po = f.Path("bad.po");
        QVERIFY(WriteWholeFile(po, "msgctxt \"00000010\"\nmsgid \"alpha\"\nmsgstr \"never\n"));
        // The import fails before anything changes: one error box names the line, and the text and
        // the modified state stay as they were.
        QVERIFY(!ImportTranslationFile(f.session, po));
        QCOMPARE(f.boxes.Count(), 1);
        QCOMPARE(f.boxes.Last().Kind, TMsgDlgType::mtError);
        QVERIFY2(f.boxes.Last().Text.contains(QLatin1String("line 3")), qPrintable(f.boxes.Last().Text));
        QCOMPARE(f.Text(0), QByteArray("alpha"));
        QVERIFY(!f.session.Modified());
    }

    // A file the memory left cannot hold is refused in a box, never a crash;
    // nothing changes.
    void importWithoutMemoryChangesNothing()
    {
        // The test bounds the process's address space, which cannot be done under
        // AddressSanitizer.
        if (!CanBoundAddressSpace())
            QSKIP("AddressSanitizer's shadow memory leaves no address space to bound");
        Fixture f;
        QVERIFY(f.Open());
        const QString csv = f.Path("huge.csv");
        QFile file(csv);
        // resize extends the file to a gigabyte without writing its bytes.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 30)); // a gigabyte, sparse
        bool imported = true;
        {
            // The bound lasts only to the end of this block, so the checks after it run without
            // one; 256 MiB is a quarter of the file's size.
            TAddressSpaceBound bound(qint64(256) << 20);
            imported = ImportTranslationFile(f.session, csv);
        }
        // The import reports the lack of memory in one error box and leaves the session as it was.
        QVERIFY(!imported);
        QCOMPARE(f.boxes.Count(), 1);
        QCOMPARE(f.boxes.Last().Kind, TMsgDlgType::mtError);
        QVERIFY2(f.boxes.Last().Text.contains(QLatin1String("not enough memory")), qPrintable(f.boxes.Last().Text));
        QCOMPARE(f.Text(1), QByteArray("beta-fr %s"));
        QVERIFY(!f.session.Modified());
    }

    void updateCarriesTheTranslation()
    {
        Fixture f;
        QVERIFY(f.Open());
        // The new release: beta rewritten, gamma gone, epsilon new.
        const QString newFile = f.Path("new.msg");
        // Compared with the fixture: alpha stays untranslated, beta's original changes, gamma goes
        // but was untranslated, delta keeps its original and its mark, and epsilon is new.
        WriteTexts(newFile, {0x10, 0x11, 0x13, 0x14}, {"alpha", "beta now %s", "delta", "epsilon"});
        const QString out = f.Path("out.msg");
        TOpenDialog newDialog;
        TSaveDialog outDialog;
        // The scripted answers are taken in order: the new server file for the open dialog, then
        // the output path for the save dialog.
        f.fileDialogs.Answer(newFile);
        f.fileDialogs.Answer(out);
        UpdateFromServerCommand(f.session, newDialog, outDialog);
        // Traced: beta keeps its translation but goes to review, and delta is to review because of
        // its earlier mark, so none is carried; alpha and epsilon are untranslated; gamma was
        // never translated, so nothing is dropped.
        QVERIFY2(f.boxes.Last().Text.contains(QLatin1String("0 carried, 2 to review, 2 left untranslated, 0 dropped")),
                 qPrintable(f.boxes.Last().Text));
        // The session moves to the output file, whose initial backup is a copy of the new server
        // file.
        QCOMPARE(f.session.FileName(), out);
        QCOMPARE(ReadWholeFile(InitialBackupName(out)), ReadWholeFile(newFile));
        QCOMPARE(f.session.Messages()->Count(), 4);
        // Row 1 keeps the earlier translation, and "beta %s" becomes its previous original for
        // review; row 2 is now delta, since gamma is gone.
        QCOMPARE(f.Text(1), QByteArray("beta-fr %s"));
        QVERIFY(f.session.Status().NeedsReview(1));
        QCOMPARE(f.session.Notes().PreviousOriginal(0x11), std::optional<QByteArray>("beta %s"));
        QVERIFY(f.session.Status().NeedsReview(2)); // delta: its earlier mark stays
        QCOMPARE(f.Text(3), QByteArray("epsilon"));
        QVERIFY(!f.session.Status().IsTranslated(3));
    }

    // The report names each translated message the new file no longer has.
    void updateNamesTheDroppedCodes()
    {
        Fixture f;
        QVERIFY(f.Open());
        const QString newFile = f.Path("new.msg");
        // Only 0x10 and 0x12 remain, both untranslated in the fixture, so the translated 0x11 and
        // 0x13 are the two dropped.
        WriteTexts(newFile, {0x10, 0x12}, {"alpha", "gamma"});
        QVERIFY(UpdateFromServerFile(f.session, newFile, f.Path("out.msg")));
        // The report is split on carriage returns: the summary comes first, then one line for each
        // dropped code.
        const QStringList lines = f.boxes.Last().Text.split(QChar(13));
        QVERIFY2(lines.first().contains(QLatin1String("2 dropped")), qPrintable(lines.first()));
        QCOMPARE(lines.mid(1), (QStringList{"00000011: dropped, the new server file has no message of this code",
                                            "00000013: dropped, the new server file has no message of this code"}));
    }

    void updateRefused_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("no initial backup") << "no initial backup";
        QTest::newRow("the new file exists") << "exists";
    }
    void updateRefused()
    {
        QFETCH(QString, why);
        Fixture f;
        if (why == QLatin1String("no initial backup"))
            QVERIFY(QFile::remove(InitialBackupName(f.file)));
        QVERIFY(f.Open());
        const QString newFile = f.Path("new.msg");
        WriteTexts(newFile, {0x10}, {"alpha"});
        const QString out = f.Path("out.msg");
        if (why == QLatin1String("exists"))
            QVERIFY(WriteWholeFile(out, "keep me"));
        // Either refusal shows an error box, keeps the session on x.msg, leaves any existing
        // output untouched and creates no initial backup for the output.
        QVERIFY(!UpdateFromServerFile(f.session, newFile, out));
        QCOMPARE(f.boxes.Last().Kind, TMsgDlgType::mtError);
        QCOMPARE(f.session.FileName(), f.file);
        QCOMPARE(QFileInfo::exists(out), why == QLatin1String("exists"));
        if (QFileInfo::exists(out))
            QCOMPARE(ReadWholeFile(out), QByteArray("keep me"));
        QVERIFY(!QFileInfo::exists(InitialBackupName(out)));
    }
};

QTEST_MAIN(TestTranslationCommands)
#include "tst_translationcommands.moc"
