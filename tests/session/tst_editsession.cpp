// The editing session: opening, entering texts, undo, saving with its
// backups, the reverts, the close query and the start-up file, driven
// through the message box, dialog and file dialog seams.

#include "diagnostics/CommandLine.h"
#include "diagnostics/LogUtils.h"
#include "msgfile/FileUnit.h"
#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "platform/CodePages.h"
#include "platform/OsError.h"
#include "session/EditSession.h"
#include "session/FileDialogs.h"
#include "session/WaitCursor.h"
#include "support/EnglishTable.h"
#include "support/MsgTexts.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"
#include "translation/MessageNotes.h"
#include "translation/TranslationStatus.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"
#include "uitext/MsgRes.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>

#include <optional>

// Registers TModalResult so it can serve as a QTest column type for the scripted message box
// answers.
Q_DECLARE_METATYPE(TModalResult)

namespace {

// Messages get codes kFirstCode plus their index, so message 2 has code 0x140002, which UndoName
// shows as "entry 00140002" in history_data.
const quint32 kFirstCode = 0x140000u;

// What the window was last told to show: the session's state as it stood at
// the latest UpdateCommands.
QString StateOf(const TEditSession &session)
{
    // The file name is shown only while a file is open, so a closed session compares equal
    // whatever name it last held.
    return QStringLiteral("open=%1 modified=%2 undo=%3 file=%4")
        .arg(session.IsOpen())
        .arg(session.Modified())
        .arg(session.UndoAvailable())
        .arg(session.IsOpen() ? session.FileName() : QString());
}

// Counts what the session asks of its window.
class CountingView : public TSessionView
{
public:
    void RefreshGrid() override
    {
        ++Refreshes;
        // WaitDepth at the moment of the refresh shows whether the grid was refreshed inside the
        // session's wait cursor; openReadsFileAndOriginal expects depth 1.
        WaitDepthAtRefresh = WaitDepth();
    }
    // Repainted indexes are kept in order, so a test can check that only the edited message was
    // repainted.
    void RepaintMessage(int index) override { RepaintedMessages.append(index); }
    void UpdateCommands() override
    {
        ++Updates;
        // Session is null until the Fixture constructor body sets it; updates during the session's
        // own construction are counted but leave Seen empty.
        if (Session)
            Seen = StateOf(*Session);
    }

    const TEditSession *Session = nullptr;
    int Refreshes = 0;
    // Stays -1 until the first refresh.
    int WaitDepthAtRefresh = -1;
    QList<int> RepaintedMessages;
    int Updates = 0;
    QString Seen;
};

// Writes straight through SaveMsgData, with no backups, to prepare files the session then opens.
void WriteMessageFile(const QString &fileName, const QList<QByteArray> &texts)
{
    TMsgData data;
    for (int i = 0; i < texts.size(); ++i)
        data.AddMessage(kFirstCode + quint32(i), texts.at(i));
    SaveMsgData(fileName, data);
}

// Each version's three texts carry its tag, so any text shows which file or backup it came from.
QList<QByteArray> Version(const QByteArray &tag)
{
    return {tag + " first", tag + " second", tag + " third"};
}

// The session's temporary files begin with "IBMSG"; the save tests count them to see what a save
// leaves behind.
QStringList TempFilesIn(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("IBMSG*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Points the program's log at a file of the test's own for its lifetime.
class LogRedirect
{
public:
    // m_log is declared before m_previous, so it exists when its address goes to SetLogFile; the
    // destructor body restores the previous log before m_log is destroyed.
    explicit LogRedirect(const QString &target) : m_log(target), m_previous(SetLogFile(&m_log)) {}
    ~LogRedirect() { SetLogFile(m_previous); }
    LogRedirect(const LogRedirect &) = delete;
    LogRedirect &operator=(const LogRedirect &) = delete;

private:
    TLogFile m_log;
    TLogFile *m_previous;
};

// One session with every seam answered by a script, over files in a
// temporary folder.
struct Fixture
{
    // Members are built in declaration order, so Session comes last and is destroyed first, while
    // View, which it was given, still exists.
    Fixture() { View.Session = &Session; }

    QString Path(const QString &name) const { return Environment.path(name); }

    // A message file P = "x.msg" holding Texts.
    QString MakeFile(const QList<QByteArray> &texts, const QString &name = QStringLiteral("x.msg"))
    {
        const QString path = Path(name);
        WriteMessageFile(path, texts);
        return path;
    }

    // The edit dialog answers once: Text (as the dialog gives it back) and,
    // when given, the OEM state; Accept false cancels.
    void Enter(int index, const QByteArray &text, std::optional<bool> oem = {}, bool accept = true)
    {
        // When Oem is empty the flag is left as the session passed it in.
        Dialogs.OnEditText = [text, oem, accept](QByteArray &edited, const QByteArray &, bool &editedOem) {
            edited = text;
            if (oem)
                editedOem = *oem;
            return accept;
        };
        Session.EditMessage(index);
        // Clearing the handler keeps a later EditMessage from reusing this answer.
        Dialogs.OnEditText = nullptr;
    }

    // An empty list when no file is open, so comparisons after a close still work.
    QList<QByteArray> Texts() const { return Session.Messages() ? TextsOf(*Session.Messages()) : QList<QByteArray>(); }
    QList<QByteArray> Originals() const
    {
        return Session.OriginalMessages() ? TextsOf(*Session.OriginalMessages()) : QList<QByteArray>();
    }

    // The texts of the confirmation boxes with Key asked so far.
    int Asked(const QString &key) const
    {
        // Counts the requests whose text equals the message for Key, whatever their kind or
        // answer.
        int count = 0;
        for (const TMessageBoxRequest &request : Boxes.Requests())
            count += request.Text == GetMsg(key) ? 1 : 0;
        return count;
    }

    TestEnvironment Environment;
    ScriptedMessageBoxes Boxes;
    ScriptedDialogs Dialogs;
    ScriptedFileDialogs FileDialogs;
    CountingView View;
    TEditSession Session{View};
};

// kYesNoCancel for the save and backup questions, kYesNo for the revert questions.
const TMsgDlgButtons kYesNoCancel = TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo | TMsgDlgBtn::mbCancel;
const TMsgDlgButtons kYesNo = TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo;

QString English(const char *format, const QString &name)
{
    // Replaces each "%s" of the format by Name: "Error saving file \"%s\"" with /t/x.msg gives
    // Error saving file "/t/x.msg".
    return QString::fromUtf8(format).replace(QStringLiteral("%s"), name);
}

} // namespace

class TestEditSession : public QObject
{
    Q_OBJECT

private:
    // Every operation must leave the window showing the state it ended in,
    // and the wait cursor gone.
    static void CheckShown(const Fixture &f)
    {
        QCOMPARE(f.View.Seen, StateOf(f.Session));
        QCOMPARE(WaitDepth(), 0);
    }

    // An error box: the headline, then (unless it only says that a file is
    // missing) why, and for a failed save that the changes are kept.
    static void CheckErrorBox(const Fixture &f, const QString &headline, const QString &why = QString())
    {
        QVERIFY(f.Boxes.Count() > 0);
        const QString text = f.Boxes.Last().Text;
        // A headline beginning with File and a quote is the does-not-exist box, compared whole;
        // every other box needs "\r\r" and a reason after its headline.
        if (headline.startsWith(QLatin1String("File \""))) {
            QCOMPARE(text, headline);
        } else {
            QVERIFY2(text.startsWith(headline + QStringLiteral("\r\r")), qPrintable(text));
            QVERIFY2(text.size() > headline.size() + 2, "the box does not say why");
            QVERIFY2(text.contains(why), qPrintable(text));
            // Only save and backup failures end with the SaveElsewhere text; a load error must
            // not.
            const bool save = headline.startsWith(QLatin1String("Error saving")) || headline.startsWith(QLatin1String("Error backing"));
            QCOMPARE(text.endsWith(GetMsg(QStringLiteral("SaveElsewhere"))), save);
        }
        QCOMPARE(f.Boxes.Last().Kind, TMsgDlgType::mtError);
        QCOMPARE(f.Boxes.Last().Buttons, TMsgDlgButtons(TMsgDlgBtn::mbOK));
    }

    static void CheckQuestion(const TMessageBoxRequest &request, const QString &key, TMsgDlgButtons buttons)
    {
        QCOMPARE(request.Text, GetMsg(key));
        QCOMPARE(request.Kind, TMsgDlgType::mtConfirmation);
        QCOMPARE(request.Buttons, buttons);
    }

    // P = x.msg of version v0, opened; an initial backup of it when wanted.
    static void OpenFresh(Fixture &f, bool initialBackup = false)
    {
        // Copying the file as its initial backup makes the originals equal to the texts, and keeps
        // the first save from asking ConfirmBackup.
        const QString file = f.MakeFile(Version("v0"));
        if (initialBackup)
            QVERIFY(QFile::copy(file, InitialBackupName(file)));
        QVERIFY(f.Session.OpenDocument(file));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The English table makes GetMsg return the texts that English() and the checks build
        // their expectations from.
        UseEnglishTable();
        QVERIFY(GetMsg(QStringLiteral("ConfirmBackup")).endsWith(QStringLiteral("Create initial backup?")));
        QCOMPARE(GetMsg(QStringLiteral("ConfirmSave")), QStringLiteral("Text has been modified, save?"));
    }

    void init()
    {
        // DebugMode and StartupFileName are globals that outlive each test function, so they are
        // reset before and after every one.
        DebugMode() = false;
        StartupFileName().clear();
    }

    void cleanup()
    {
        DebugMode() = false;
        StartupFileName().clear();
    }

    // --- Opening -----------------------------------------------------------

    void openReadsFileAndOriginal_data()
    {
        QTest::addColumn<bool>("initialBackup");
        QTest::newRow("original cloned from the file") << false;
        QTest::newRow("original from the initial backup") << true;
    }
    void openReadsFileAndOriginal()
    {
        QFETCH(bool, initialBackup);
        Fixture f;
        const QString file = f.MakeFile(Version("current"));
        if (initialBackup)
            WriteMessageFile(InitialBackupName(file), Version("initial"));

        QVERIFY(f.Session.OpenDocument(file));
        QVERIFY(f.Session.IsOpen());
        QCOMPARE(f.Session.FileName(), file);
        QCOMPARE(f.Texts(), Version("current"));
        QCOMPARE(f.Session.Count(), 3);
        const QList<QByteArray> original = initialBackup ? Version("initial") : Version("current");
        QCOMPARE(f.Originals(), original);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(f.Session.MessageText(i, false), Version("current").at(i));
            QCOMPARE(f.Session.MessageText(i, true), original.at(i));
            // With an initial backup of other content every message differs from its original; a
            // clone of the file makes none differ.
            QCOMPARE(f.Session.IsChanged(i), initialBackup);
        }
        QVERIFY(!f.Session.Modified());
        QVERIFY(!f.Session.UndoAvailable());
        QCOMPARE(f.Boxes.Count(), 0);
        // The grid is refreshed inside the wait, then the wait ends.
        QVERIFY(f.View.Refreshes > 0);
        QCOMPARE(f.View.WaitDepthAtRefresh, 1);
        CheckShown(f);
    }

    void openMakesTheNameAbsolute()
    {
        Fixture f;
        const QString file = f.MakeFile(Version("v0"));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(f.Environment.root()));
        // "sub" does not exist; the name is still made absolute against the current folder, giving
        // the same path as File.
        const bool opened = f.Session.OpenDocument(QStringLiteral("./sub/../x.msg"));
        // The current folder is restored before any check, so a failed QVERIFY does not leave it
        // changed for later tests.
        QDir::setCurrent(previous);
        QVERIFY(opened);
        QCOMPARE(f.Session.FileName(), QFileInfo(file).absoluteFilePath());
        CheckShown(f);
    }

    // A file that cannot be read: the box says why, and the file that was
    // open stays open as it was.
    void openFailure_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents"); // written unless empty
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing file") << "gone.msg" << QByteArray() << false << "No such file or directory";
        QTest::newRow("corrupt file") << "bad.msg" << QByteArray(40, '\xff') << false << "index offset";
        QTest::newRow("truncated header") << "short.msg" << QByteArray("\x01\x00", 2) << false << "header";
        // A folder under the file's name fails to load like a broken file, with the system's
        // reason.
        QTest::newRow("a folder") << "dir.msg" << QByteArray() << true << "Is a directory";
    }
    void openFailure()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(bool, folder);
        QFETCH(QString, why);
        Fixture f;
        OpenFresh(f);
        f.Enter(0, "kept entry");
        const QString good = f.Session.FileName();
        const QString bad = f.Path(name);
        if (!contents.isEmpty())
            QVERIFY(WriteWholeFile(bad, contents));
        if (folder)
            QVERIFY(QDir().mkpath(bad));

        // The unsaved entry makes opening ask ConfirmSave first; No lets the open go on, so two
        // boxes appear: the question and the error.
        f.Boxes.Answer(TModalResult::mrNo); // do not save the entry first
        QVERIFY(!f.Session.OpenDocument(bad));
        CheckErrorBox(f, English("Error loading file \"%s\"", bad), why);
        QCOMPARE(f.Boxes.Count(), 2);
        QVERIFY(f.Session.IsOpen());
        QCOMPARE(f.Session.FileName(), good);
        // The failed open leaves the entry, its modified state and its undo record in place.
        QCOMPARE(f.Session.MessageText(0, false), QByteArray("kept entry"));
        QVERIFY(f.Session.Modified());
        QVERIFY(f.Session.UndoAvailable());
        CheckShown(f);
    }

    void corruptInitialBackupFallsBackToClone()
    {
        Fixture f;
        const QString file = f.MakeFile(Version("current"));
        QVERIFY(WriteWholeFile(InitialBackupName(file), QByteArray(40, '\xff')));

        // A broken initial backup does not stop the open: one error box, and the originals cloned
        // from the file.
        QVERIFY(f.Session.OpenDocument(file));
        QCOMPARE(f.Boxes.Count(), 1);
        // The box names the message file, not its backup.
        CheckErrorBox(f, English("Error reading from initial backup of the file \"%s\"", file));
        QVERIFY(f.Session.IsOpen());
        QCOMPARE(f.Texts(), Version("current"));
        QCOMPARE(f.Originals(), Version("current"));
        CheckShown(f);
    }

    // The file's language brings its dictionary to the counts (hunspell-fr
    // installed), or the package that would bring one.
    void languageSpelling_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<QString>("package");
        QTest::newRow("none chosen") << "" << 0 << "";
        QTest::newRow("French") << "fr" << 1 << "";
        // Without a dictionary for the language there are no spelling warnings, and
        // SpellingOffPackage names the package that would give one.
        QTest::newRow("no dictionary") << "kl" << 0 << "hunspell-kl";
    }
    void languageSpelling()
    {
        QFETCH(QString, language);
        QFETCH(int, warnings);
        QFETCH(QString, package);
        Fixture f;
        const QString file = f.MakeFile({"fichjer introuvable", "impossible d'ouvrir isc_dpb_user"});
        WriteMessageFile(InitialBackupName(file), {"file not found", "cannot open isc_dpb_user"});
        QVERIFY(f.Session.OpenDocument(file));
        QCOMPARE(f.Session.Status().Warnings(), 0);
        f.Session.SetLanguage(language);
        QCOMPARE(f.Session.Status().Warnings(), warnings);
        QCOMPARE(f.Session.SpellingOffPackage(), package);
        // The single French warning falls on message 0.
        QCOMPARE(f.Session.Warnings(0).size(), size_t(warnings));
        // Clearing the language takes the spelling warnings away again.
        f.Session.SetLanguage(QString());
        QCOMPARE(f.Session.Status().Warnings(), 0);
    }

    // Add to my words in the edit dialog: the word kept in the translator's
    // list, and the counts made again after the dialog, also when it is
    // cancelled (hunspell-fr installed).
    void wordAddedInTheDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QByteArray>("word"); // one per row: the program keeps one checker per language
        QTest::newRow("OK") << true << QByteArray("bidulx");
        QTest::newRow("Cancel") << false << QByteArray("trucmuchx");
    }
    void wordAddedInTheDialog()
    {
        QFETCH(bool, accept);
        QFETCH(QByteArray, word);
        Fixture f;
        const QString file = f.MakeFile({"fichier " + word, "le " + word + " ouvert"});
        WriteMessageFile(InitialBackupName(file), {"file thing", "thing open"});
        QVERIFY(f.Session.OpenDocument(file));
        f.Session.SetLanguage(QStringLiteral("fr"));
        // Both messages contain the unknown word, giving two warnings before the dialog opens.
        QCOMPARE(f.Session.Status().Warnings(), 2);
        bool offered = false;
        f.Dialogs.OnEditExtras = [&offered, word](const TEditExtras &extras) {
            // AddWord is checked for being offered, and the word it is given must be accepted
            // without an error text.
            offered = bool(extras.AddWord);
            QString error;
            if (offered)
                QVERIFY2(extras.AddWord(QString::fromLatin1(word), error), qPrintable(error));
        };
        f.Enter(0, "fichier " + word, {}, accept);
        f.Dialogs.OnEditExtras = nullptr;
        QVERIFY(offered);
        // The counts are made again after the dialog even when it is cancelled, so the added word
        // clears both warnings.
        QCOMPARE(f.Session.Status().Warnings(), 0);
        // The word lands in the translator's own list for the language, one word per line.
        QCOMPARE(ReadWholeFile(OwnWordsFile(QStringLiteral("fr"))), word + "\n");
    }

    void shorterOriginalStoreHasEmptyPartners()
    {
        Fixture f;
        const QString file = f.MakeFile(Version("current"));
        // Only two originals for the file's three messages.
        WriteMessageFile(InitialBackupName(file), {"only one", "only two"});
        QVERIFY(f.Session.OpenDocument(file));
        QCOMPARE(f.Session.Count(), 3);
        // The third message's missing partner reads as empty and not OEM, and the message counts
        // as changed; an index past the end also reads as empty.
        QCOMPARE(f.Session.MessageText(2, true), QByteArray());
        QVERIFY(!f.Session.OriginalOem(2));
        QVERIFY(f.Session.IsChanged(2));
        QCOMPARE(f.Session.MessageText(5, false), QByteArray());

        f.Enter(2, "edited third");
        QCOMPARE(f.Dialogs.EditTextCalls.size(), 1);
        // The dialog gets the empty original for the unpartnered message.
        QCOMPARE(f.Dialogs.EditTextCalls.at(0).Original, QByteArray());
        QCOMPARE(f.Dialogs.EditTextCalls.at(0).Text, QByteArray("current third"));
        QCOMPARE(f.Session.MessageText(2, false), QByteArray("edited third"));
        QCOMPARE(f.Boxes.Count(), 0);
        CheckShown(f);
    }

    // --- Entering texts ----------------------------------------------------

    void toStoredText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("CR LF and lone CR") << QByteArray("a\r\nb\rc") << QByteArray("a\nb\nc");
        QTest::newRow("LF stays") << QByteArray("a\nb") << QByteArray("a\nb");
        // The first CR has no LF after it and becomes an LF alone; the CR LF after it becomes a
        // second LF, two in all.
        QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << QByteArray("\n\n");
        // The CR follows the LF instead of preceding one, so it is lone and becomes a second LF.
        QTest::newRow("LF CR") << QByteArray("\n\r") << QByteArray("\n\n");
        QTest::newRow("trailing CR") << QByteArray("a\r") << QByteArray("a\n");
        // Only CR bytes change; bytes above 0x7F pass through as they are.
        QTest::newRow("high bytes untouched") << QByteArray("\x80\xe9\xff\r\n\x8e") << QByteArray("\x80\xe9\xff\n\x8e");
        // An embedded NUL does not end the text; the CR after it still converts.
        QTest::newRow("NUL kept") << QByteArray("a\0\rb", 4) << QByteArray("a\0\nb", 4);
    }
    void toStoredText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, stored);
        QCOMPARE(TEditSession::ToStoredText(text), stored);
    }

    void entryStoresText_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("returned");
        QTest::addColumn<bool>("oem");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("one line") << 0 << QByteArray("new text") << false << QByteArray("new text");
        QTest::newRow("several lines with CR LF") << 1 << QByteArray("one\r\ntwo\r\nthree") << false
                                                  << QByteArray("one\ntwo\nthree");
        QTest::newRow("lone CR") << 2 << QByteArray("a\rb") << false << QByteArray("a\nb");
        // The dialog already gave OEM bytes: they are stored as they came.
        QTest::newRow("OEM text kept byte for byte") << 0 << QByteArray("\x80\x82\xa0\r\n\xe9") << true
                                                     << QByteArray("\x80\x82\xa0\n\xe9");
        QTest::newRow("emptied") << 1 << QByteArray() << false << QByteArray();
    }
    void entryStoresText()
    {
        QFETCH(int, index);
        QFETCH(QByteArray, returned);
        QFETCH(bool, oem);
        QFETCH(QByteArray, stored);
        Fixture f;
        OpenFresh(f);
        // Cleared so that only the repaints caused by the entry are checked.
        f.View.RepaintedMessages.clear();

        f.Enter(index, returned, oem);
        QCOMPARE(f.Dialogs.EditTextCalls.size(), 1);
        const ScriptedDialogs::EditTextCall &call = f.Dialogs.EditTextCalls.at(0);
        // The dialog receives the message's current text, its original and its stored OEM flag,
        // all from the fresh file.
        QCOMPARE(call.Text, Version("v0").at(index));
        QCOMPARE(call.Original, Version("v0").at(index));
        QCOMPARE(call.Oem, false);

        QCOMPARE(f.Session.MessageText(index, false), stored);
        // The OEM flag the dialog gave back is stored with the text.
        QCOMPARE(f.Session.Messages()->Oem(index), oem);
        QCOMPARE(f.Session.MessageText(index, true), Version("v0").at(index));
        QVERIFY(f.Session.IsChanged(index));
        for (int i = 0; i < 3; ++i) {
            if (i != index)
                QCOMPARE(f.Session.MessageText(i, false), Version("v0").at(i));
        }
        QVERIFY(f.Session.Modified());
        QVERIFY(f.Session.UndoAvailable());
        // Only the edited message is repainted.
        QCOMPARE(f.View.RepaintedMessages, QList<int>{index});
        CheckShown(f);
    }

    void entryOutsideTheFileDoesNothing_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("index");
        QTest::newRow("no message") << true << -1;
        // -1 is no message selected; -2 and 3, with three messages, are outside the file as well.
        QTest::newRow("negative index") << true << -2;
        QTest::newRow("past the last message") << true << 3;
        QTest::newRow("no file") << false << 0;
    }
    void entryOutsideTheFileDoesNothing()
    {
        QFETCH(bool, open);
        QFETCH(int, index);
        Fixture f;
        if (open)
            OpenFresh(f);
        f.Enter(index, "never stored");
        // The dialog is never opened for an index outside the file or with no file open.
        QCOMPARE(f.Dialogs.EditTextCalls.size(), 0);
        QVERIFY(!f.Session.Modified());
        QVERIFY(!f.Texts().contains("never stored"));
    }

    void identicalEntryChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("returned");
        QTest::addColumn<std::optional<bool>>("oem");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("earlierEntry");
        QTest::newRow("same text") << QByteArray("v0 second") << std::optional<bool>() << true << false;
        // Toggling only the OEM flag with the same text is no change: the stored flag stays false.
        QTest::newRow("same text, OEM flag toggled") << QByteArray("v0 second") << std::optional<bool>(true) << true
                                                     << false;
        // A cancelled dialog changes nothing even when it returned other text.
        QTest::newRow("changed text, cancelled") << QByteArray("other") << std::optional<bool>(true) << false << false;
        QTest::newRow("same text after an earlier entry") << QByteArray("v0 second") << std::optional<bool>(true)
                                                          << true << true;
    }
    void identicalEntryChangesNothing()
    {
        QFETCH(QByteArray, returned);
        QFETCH(std::optional<bool>, oem);
        QFETCH(bool, accept);
        QFETCH(bool, earlierEntry);
        Fixture f;
        OpenFresh(f);
        if (earlierEntry)
            f.Enter(0, "earlier");
        const QList<QByteArray> before = f.Texts();
        const bool modifiedBefore = f.Session.Modified();
        const bool undoBefore = f.Session.UndoAvailable();
        f.View.RepaintedMessages.clear();

        f.Enter(1, returned, oem, accept);
        // With an earlier entry, its dialog call is counted too.
        QCOMPARE(f.Dialogs.EditTextCalls.size(), earlierEntry ? 2 : 1);
        QCOMPARE(f.Texts(), before);
        QVERIFY(!f.Session.Messages()->Oem(1));
        QCOMPARE(f.Session.Modified(), modifiedBefore);
        QCOMPARE(f.Session.UndoAvailable(), undoBefore);
        QVERIFY(f.View.RepaintedMessages.isEmpty());
        // An earlier entry keeps its undo record.
        f.Session.UndoLastEntry();
        QCOMPARE(f.Texts(), Version("v0"));
        QVERIFY(!f.Session.Modified());
        CheckShown(f);
    }

    void identicalTextWithCrLfIsNoChange()
    {
        Fixture f;
        const QString file = f.MakeFile({"line one\nline two"});
        QVERIFY(f.Session.OpenDocument(file));
        // The CR LF given back converts to the LF already stored, so the text is equal and neither
        // a change nor an undo record is made.
        f.Enter(0, "line one\r\nline two");
        QVERIFY(!f.Session.Modified());
        QVERIFY(!f.Session.UndoAvailable());
        QCOMPARE(f.Texts(), QList<QByteArray>{"line one\nline two"});
    }

    // --- Undo ----------------------------------------------------------------

    // The history over a file of three messages, the second marked for
    // review: operations "eN=text" (an entry in message N), "u" (undo), "r"
    // (redo), "s" (save); then the texts, the review count, whether the file
    // is modified, and what Undo and Redo would take back or do again.
    void history_data()
    {
        QTest::addColumn<QString>("operations");
        QTest::addColumn<QString>("texts"); // the three, separated by "|"
        QTest::addColumn<int>("toReview");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("redo");
        // Message 1 starts marked for review, so the review count is 1 until message 1 is entered.
        QTest::newRow("an entry") << "e0=a" << "a|v0 second|v0 third" << 1 << true << "entry 00140000" << "";
        QTest::newRow("two entries, one undone") << "e0=a e2=b u" << "a|v0 second|v0 third" << 1 << true
                                                 << "entry 00140000" << "entry 00140002";
        QTest::newRow("both undone: clean") << "e0=a e2=b u u" << "v0 first|v0 second|v0 third" << 1 << false << ""
                                            << "entry 00140000";
        // Two redos apply e0 and then e2 again; the next undo would take back the entry in message
        // 2.
        QTest::newRow("redone") << "e0=a e2=b u u r r" << "a|v0 second|b" << 1 << true << "entry 00140002" << "";
        QTest::newRow("the review mark comes back") << "e1=x u" << "v0 first|v0 second|v0 third" << 1 << false << ""
                                                    << "entry 00140001";
        // Entering message 1 clears its review mark, and redoing that entry clears it again.
        QTest::newRow("and goes again") << "e1=x u r" << "v0 first|x|v0 third" << 0 << true << "entry 00140001" << "";
        QTest::newRow("saved") << "e0=a s" << "a|v0 second|v0 third" << 1 << false << "entry 00140000" << "";
        // Undoing past the save leaves texts unlike those on disk, so the file counts as modified;
        // redoing returns to the saved texts and clean.
        QTest::newRow("undone past the save") << "e0=a s u" << "v0 first|v0 second|v0 third" << 1 << true << ""
                                              << "entry 00140000";
        QTest::newRow("redone back to the save") << "e0=a s u r" << "a|v0 second|v0 third" << 1 << false
                                                 << "entry 00140000" << "";
        // A new entry after an undo drops the step that could have been redone.
        QTest::newRow("a new entry drops the redo") << "e0=a u e2=c" << "v0 first|v0 second|c" << 1 << true
                                                    << "entry 00140002" << "";
        // Undos beyond the start of the history change nothing.
        QTest::newRow("more undos than steps") << "e0=a u u u" << "v0 first|v0 second|v0 third" << 1 << false << ""
                                               << "entry 00140000";
    }
    void history()
    {
        QFETCH(QString, operations);
        QFETCH(QString, texts);
        QFETCH(int, toReview);
        QFETCH(bool, modified);
        QFETCH(QString, undo);
        QFETCH(QString, redo);
        Fixture f;
        const QString file = f.MakeFile(Version("v0"));
        // An initial backup equal to the file keeps the "s" step from asking ConfirmBackup and
        // makes the originals v0.
        QVERIFY(QFile::copy(file, InitialBackupName(file)));
        TMessageNotes marks;
        // The mark saved beside the file gives message 1 its review mark once the file is opened.
        marks.Mark(kFirstCode + 1, "old second");
        SaveMessageNotes(file, marks);
        QVERIFY(f.Session.OpenDocument(file));
        // "e2=b" is taken apart as index mid(1,1), "2", and text mid(3), "b", so only one-digit
        // indexes can be written.
        for (const QString &operation : operations.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (operation == QLatin1String("u"))
                f.Session.UndoLastEntry();
            else if (operation == QLatin1String("r"))
                f.Session.Redo();
            else if (operation == QLatin1String("s"))
                QVERIFY(f.Session.SaveDocument());
            else
                f.Enter(operation.mid(1, 1).toInt(), operation.mid(3).toUtf8());
        }
        QList<QByteArray> expected;
        for (const QString &text : texts.split(QLatin1Char('|')))
            expected.append(text.toUtf8());
        QCOMPARE(f.Texts(), expected);
        QCOMPARE(f.Session.Status().NeedsReview(), toReview);
        QCOMPARE(f.Session.Modified(), modified);
        QCOMPARE(f.Session.UndoName(), undo);
        QCOMPARE(f.Session.RedoName(), redo);
        // The counts after the moves are those of a fresh count.
        TTranslationStatus fresh;
        // A recount from scratch must give the same numbers as the counts kept through the undo
        // and redo moves.
        fresh.Recount(*f.Session.Messages(), *f.Session.OriginalMessages(), &f.Session.Notes());
        QCOMPARE(f.Session.Status().Translated(), fresh.Translated());
        CheckShown(f);
    }

    void entryThenUndoOnCleanFile()
    {
        Fixture f;
        OpenFresh(f);
        f.Enter(1, "changed");
        QCOMPARE(f.View.Seen, StateOf(f.Session));
        QVERIFY(f.View.Seen.contains(QStringLiteral("modified=1 undo=1")));

        f.Session.UndoLastEntry();
        QCOMPARE(f.Texts(), Version("v0"));
        QVERIFY(!f.Session.Modified());
        QVERIFY(!f.Session.UndoAvailable());
        QVERIFY(!f.Session.IsChanged(1));
        CheckShown(f);
        // Nothing to save now.
        f.Session.SaveCommand();
        QCOMPARE(f.Boxes.Count(), 0);
        // SaveCommand on a clean file writes nothing, so no last backup appears.
        QVERIFY(!QFile::exists(BackupFileName(f.Session.FileName())));
    }

    void undoGivesBackTheOemFlag_data()
    {
        QTest::addColumn<bool>("oemBefore");
        QTest::newRow("flag set by the undone entry") << false;
        QTest::newRow("flag cleared by the undone entry") << true;
    }
    void undoGivesBackTheOemFlag()
    {
        QFETCH(bool, oemBefore);
        Fixture f;
        // With an initial backup present the save asks nothing, so no answer needs scripting.
        OpenFresh(f, true);
        // Bring message 1 to the OEM state before, on a clean file.
        f.Enter(0, "before", oemBefore);
        QVERIFY(f.Session.SaveDocument());
        QVERIFY(!f.Session.Modified());

        f.Enter(0, "after", !oemBefore);
        QCOMPARE(f.Session.Messages()->Oem(0), !oemBefore);
        f.Session.UndoLastEntry();
        QCOMPARE(f.Session.MessageText(0, false), QByteArray("before"));
        QCOMPARE(f.Session.Messages()->Oem(0), oemBefore);
        // The undo returns to the saved texts, so the file is clean again.
        QVERIFY(!f.Session.Modified());
        CheckShown(f);
    }

    void markModified_data()
    {
        QTest::addColumn<QList<bool>>("marks");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("updates");
        QTest::newRow("set") << QList<bool>{true} << true << 1;
        // A second set changes nothing, so UpdateCommands is called only once.
        QTest::newRow("set twice") << QList<bool>{true, true} << true << 1;
        // Clearing a file that is already clean changes nothing and updates nothing.
        QTest::newRow("clear on clean") << QList<bool>{false} << false << 0;
        QTest::newRow("set then clear") << QList<bool>{true, false} << false << 2;
    }
    void markModified()
    {
        QFETCH(QList<bool>, marks);
        QFETCH(bool, modified);
        QFETCH(int, updates);
        Fixture f;
        OpenFresh(f);
        const int before = f.View.Updates;
        for (bool mark : marks)
            f.Session.MarkModified(mark);
        QCOMPARE(f.Session.Modified(), modified);
        QCOMPARE(f.View.Updates - before, updates);
        CheckShown(f);
    }

    void entryOnAChangedFileLeavesItChangedWhenUndone()
    {
        Fixture f;
        OpenFresh(f);
        f.Session.MarkModified(true); // as a revert to a backup leaves it
        QVERIFY(!f.Session.UndoAvailable());
        f.Enter(1, "entry");
        QVERIFY(f.Session.UndoAvailable());
        CheckShown(f);
        f.Session.UndoLastEntry();
        QCOMPARE(f.Texts(), Version("v0"));
        // The modified mark set before the entry survives its undo, since the texts were not the
        // saved ones.
        QVERIFY(f.Session.Modified());
        CheckShown(f);
    }

    // --- Saving --------------------------------------------------------------

    void saveAsksForInitialBackup_data()
    {
        QTest::addColumn<TModalResult>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("initialBackup");
        QTest::newRow("Yes") << TModalResult::mrYes << true << true;
        QTest::newRow("No") << TModalResult::mrNo << true << false;
        // Cancel stops the whole save: neither a backup nor the file is written, and the file
        // stays modified.
        QTest::newRow("Cancel") << TModalResult::mrCancel << false << false;
    }
    void saveAsksForInitialBackup()
    {
        QFETCH(TModalResult, answer);
        QFETCH(bool, saved);
        QFETCH(bool, initialBackup);
        Fixture f;
        OpenFresh(f);
        const QString file = f.Session.FileName();
        // The contents before the save, which both the initial backup, on Yes, and the last backup
        // must hold.
        const QByteArray before = ReadWholeFile(file);
        f.Enter(1, "entry");

        f.Boxes.Answer(answer);
        QCOMPARE(f.Session.SaveDocument(), saved);
        QCOMPARE(f.Boxes.Count(), 1);
        CheckQuestion(f.Boxes.Last(), QStringLiteral("ConfirmBackup"), kYesNoCancel);
        QCOMPARE(QFile::exists(InitialBackupName(file)), initialBackup);
        if (initialBackup)
            QCOMPARE(ReadWholeFile(InitialBackupName(file)), before);
        QCOMPARE(QFile::exists(BackupFileName(file)), saved);
        if (saved) {
            QCOMPARE(ReadWholeFile(BackupFileName(file)), before);
            QCOMPARE(TextsOnDisk(file), (QList<QByteArray>{"v0 first", "entry", "v0 third"}));
        } else {
            QCOMPARE(ReadWholeFile(file), before);
        }
        QCOMPARE(f.Session.Modified(), !saved);
        // A save keeps the history.
        QVERIFY(f.Session.UndoAvailable());
        // No temporary IBMSG files remain, whether the save ran or was cancelled.
        QCOMPARE(TempFilesIn(f.Environment.root()), QStringList());
        CheckShown(f);
    }

    void backupQuestionRepeatsUntilOneExists()
    {
        Fixture f;
        OpenFresh(f);
        const QString file = f.Session.FileName();
        f.Enter(0, "entry 1");
        f.Boxes.Answer(TModalResult::mrNo);
        // The first save, answered No, makes no initial backup, so the second save asks again.
        QVERIFY(f.Session.SaveDocument());
        f.Enter(0, "entry 2");
        f.Boxes.Answer(TModalResult::mrYes);
        QVERIFY(f.Session.SaveDocument());
        QCOMPARE(f.Asked(QStringLiteral("ConfirmBackup")), 2);
        // Made before the second save: it holds what the first one wrote.
        QCOMPARE(TextsOnDisk(InitialBackupName(file)).value(0), QByteArray("entry 1"));
        f.Enter(0, "entry 3");
        QVERIFY(f.Session.SaveDocument());
        // Once the initial backup exists the third save asks nothing: still two questions and two
        // boxes in all.
        QCOMPARE(f.Asked(QStringLiteral("ConfirmBackup")), 2);
        QCOMPARE(f.Boxes.Count(), 2);
        QCOMPARE(TextsOnDisk(file).value(0), QByteArray("entry 3"));
        QCOMPARE(TextsOnDisk(InitialBackupName(file)).value(0), QByteArray("entry 1"));
    }

    void savesKeepTheLastBackup()
    {
        Fixture f;
        OpenFresh(f, true);
        const QString file = f.Session.FileName();
        // Kept to show that later saves never touch the initial backup.
        const QByteArray initial = ReadWholeFile(InitialBackupName(file));
        QVERIFY(!QFile::exists(BackupFileName(file)));

        f.Enter(0, "save one");
        QVERIFY(f.Session.SaveDocument());
        // The last backup holds the file as it stood before this save.
        QCOMPARE(TextsOnDisk(BackupFileName(file)), Version("v0"));
        QCOMPARE(TextsOnDisk(file), (QList<QByteArray>{"save one", "v0 second", "v0 third"}));

        f.Enter(2, "save two");
        QVERIFY(f.Session.SaveDocument());
        QCOMPARE(TextsOnDisk(BackupFileName(file)), (QList<QByteArray>{"save one", "v0 second", "v0 third"}));
        QCOMPARE(TextsOnDisk(file), (QList<QByteArray>{"save one", "v0 second", "save two"}));
        // For x.msg the last backup is x.~ms in the same folder.
        QCOMPARE(BackupFileName(file), f.Path(QStringLiteral("x.~ms")));
        QCOMPARE(ReadWholeFile(InitialBackupName(file)), initial);
        QCOMPARE(f.Boxes.Count(), 0);
        QCOMPARE(TempFilesIn(f.Environment.root()), QStringList());
        CheckShown(f);
    }

    void saveCommandOnlyWhenModified()
    {
        Fixture f;
        OpenFresh(f);
        const QString file = f.Session.FileName();
        f.Session.SaveCommand();
        QCOMPARE(f.Boxes.Count(), 0);
        QVERIFY(!QFile::exists(BackupFileName(file)));

        f.Enter(0, "entry");
        f.Boxes.Answer(TModalResult::mrNo);
        f.Session.SaveCommand();
        QCOMPARE(f.Asked(QStringLiteral("ConfirmBackup")), 1);
        QCOMPARE(TextsOnDisk(file).value(0), QByteArray("entry"));
        QVERIFY(!f.Session.Modified());
    }

    void failingSaveKeepsEverything_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("tempLeft");
        // A text one byte over MsgMaxTextLength cannot be written, and no temporary file is left.
        QTest::newRow("text too large to write") << "too large" << false;
        // A folder where the last backup belongs makes the save fail after its temporary file was
        // written; that one file remains, which tempLeft expects.
        QTest::newRow("last backup name taken by a folder") << "backup blocked" << true;
    }
    void failingSaveKeepsEverything()
    {
        QFETCH(QString, failure);
        QFETCH(bool, tempLeft);
        Fixture f;
        OpenFresh(f, true);
        const QString file = f.Session.FileName();
        const QByteArray before = ReadWholeFile(file);
        const QByteArray entry = failure == QLatin1String("too large") ? QByteArray(MsgMaxTextLength + 1, 'L')
                                                                      : QByteArray("entry");
        if (failure == QLatin1String("backup blocked"))
            QVERIFY(QDir().mkpath(BackupFileName(file)));
        f.Enter(1, entry);

        QVERIFY(!f.Session.SaveDocument());
        CheckErrorBox(f, English("Error saving file \"%s\"", file));
        QCOMPARE(f.Boxes.Count(), 1);
        QVERIFY(f.Session.Modified());
        QVERIFY(f.Session.UndoAvailable());
        // In both cases the file on disk keeps its earlier contents.
        QCOMPARE(ReadWholeFile(file), before);
        QCOMPARE(TempFilesIn(f.Environment.root()).size(), tempLeft ? 1 : 0);
        CheckShown(f);

        // Undoing the entry returns to the texts still on disk, so the file is clean again.
        f.Session.UndoLastEntry();
        QCOMPARE(f.Texts(), Version("v0"));
        QVERIFY(!f.Session.Modified());
    }

    void failingInitialBackupStopsTheSave()
    {
        Fixture f;
        OpenFresh(f);
        const QString file = f.Session.FileName();
        const QByteArray before = ReadWholeFile(file);
        // A folder in the initial backup's place: not a backup, and not
        // replaceable by one.
        QVERIFY(QDir().mkpath(InitialBackupName(file)));
        f.Enter(0, "entry");
        // Yes asks for an initial backup, which the folder makes impossible.
        f.Boxes.Answer(TModalResult::mrYes);

        QVERIFY(!f.Session.SaveDocument());
        // The question, then the error box.
        QCOMPARE(f.Boxes.Count(), 2);
        CheckQuestion(f.Boxes.Requests().at(0), QStringLiteral("ConfirmBackup"), kYesNoCancel);
        CheckErrorBox(f, English("Error backing up file \"%s\"", file));
        QCOMPARE(ReadWholeFile(file), before);
        // The failure stops the save before the last backup or a temporary file is made.
        QVERIFY(!QFile::exists(BackupFileName(file)));
        QCOMPARE(TempFilesIn(f.Environment.root()), QStringList());
        QVERIFY(f.Session.Modified());
        QVERIFY(f.Session.UndoAvailable());
        CheckShown(f);
    }

    void saveWithoutFileWritesNothing()
    {
        Fixture f;
        // With no file open there is nothing to write; the call reports success and creates no
        // file.
        QVERIFY(f.Session.WriteMessageFile(f.Path(QStringLiteral("x.msg"))));
        QVERIFY(!QFile::exists(f.Path(QStringLiteral("x.msg"))));
        QCOMPARE(f.Boxes.Count(), 0);
    }

    void saveAs_data()
    {
        QTest::addColumn<bool>("entry");
        QTest::addColumn<QString>("answer"); // empty: Cancel
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("ownBackup"); // the file chosen has an initial backup of its own
        QTest::addColumn<QString>("written");
        QTest::newRow("new file") << true << "new.msg" << false << false << "new.msg";
        QTest::newRow("clean file") << false << "new.msg" << false << false << "new.msg";
        // The dialog's default extension is added to a name without one: plain becomes plain.MSG.
        QTest::newRow("extension added") << true << "plain" << false << false << "plain.MSG";
        QTest::newRow("existing file, no initial backup") << true << "other.msg" << true << false << "other.msg";
        // The chosen file already has an initial backup of its own, which must be kept instead of
        // being replaced by the session's originals.
        QTest::newRow("existing file, initial backup") << true << "other.msg" << true << true << "other.msg";
        // An empty answer makes the file dialog cancel.
        QTest::newRow("cancelled") << true << "" << false << false << "";
    }
    void saveAs()
    {
        QFETCH(bool, entry);
        QFETCH(QString, answer);
        QFETCH(bool, existing);
        QFETCH(bool, ownBackup);
        QFETCH(QString, written);
        Fixture f;
        TSaveDialog dialog;
        // The save dialog is plugged in before opening; without one SaveDocumentAs does nothing,
        // as saveAsWithoutDialogDoesNothing shows.
        f.Session.SetSaveAsDialog(&dialog);
        OpenFresh(f);
        const QString file = f.Session.FileName();
        const QByteArray fileBefore = ReadWholeFile(file);
        if (existing)
            WriteMessageFile(f.Path(answer), Version("other"));
        const QByteArray otherBefore = existing ? ReadWholeFile(f.Path(answer)) : QByteArray();
        // These rows copy the other file as its own initial backup before the save.
        if (ownBackup)
            QVERIFY(QFile::copy(f.Path(answer), InitialBackupName(f.Path(answer))));
        if (entry)
            f.Enter(0, "entry");
        // std::nullopt makes the file dialog cancel.
        f.FileDialogs.Answer(answer.isEmpty() ? std::nullopt : std::optional<QString>(f.Path(answer)));

        const bool saved = f.Session.SaveDocumentAs();
        QCOMPARE(f.FileDialogs.SaveRequests.size(), 1);
        const TFileDialogRequest &request = f.FileDialogs.SaveRequests.at(0);
        QCOMPARE(request.DefaultExt, QStringLiteral("MSG"));
        QCOMPARE(request.Filter, QStringLiteral("Message files (*.MSG)|*.MSG|All files (*.*)|*.*"));
        for (TOpenOption option : {TOpenOption::ofOverwritePrompt, TOpenOption::ofHideReadOnly,
                                   TOpenOption::ofPathMustExist, TOpenOption::ofShowHelp})
            QVERIFY(request.Options.testFlag(option));
        QVERIFY(!request.Options.testFlag(TOpenOption::ofFileMustExist));
        // Nothing to ask: the file takes the session's originals along.
        QCOMPARE(f.Boxes.Count(), 0);
        // The session's file is never touched by a save under another name.
        QCOMPARE(ReadWholeFile(file), fileBefore);
        QVERIFY(!QFile::exists(BackupFileName(file)));

        if (written.isEmpty()) {
            QVERIFY(!saved);
            QCOMPARE(f.Session.FileName(), file);
            // A cancelled save keeps the entry unsaved and undoable.
            QCOMPARE(f.Session.Modified(), entry);
            QCOMPARE(f.Session.UndoAvailable(), entry);
            CheckShown(f);
            return;
        }
        QVERIFY(saved);
        const QString target = f.Path(written);
        QCOMPARE(f.Session.FileName(), target);
        QCOMPARE(TextsOnDisk(target), (QList<QByteArray>{entry ? "entry" : "v0 first", "v0 second", "v0 third"}));
        QVERIFY(!f.Session.Modified());
        // The history survives a save under another name; a clean file had none.
        QCOMPARE(f.Session.UndoAvailable(), entry);
        // A backup only of a file that existed before.
        QCOMPARE(QFile::exists(BackupFileName(target)), existing);
        // OpenFresh made no initial backup, so the session's originals are the first file's
        // contents, fileBefore, and that is what a target without its own initial backup gets.
        if (existing)
            QCOMPARE(ReadWholeFile(BackupFileName(target)), otherBefore);
        // Its initial backup: one of its own is kept; else the originals.
        QCOMPARE(ReadWholeFile(InitialBackupName(target)), ownBackup ? otherBefore : fileBefore);
        CheckShown(f);
    }

    // Save as keeps what was translated told from what was not: the new
    // name's initial backup holds the originals, and the marks go along.
    void saveAsCarriesTheOriginals()
    {
        Fixture f;
        TSaveDialog dialog;
        f.Session.SetSaveAsDialog(&dialog);
        OpenFresh(f, true);
        const QString file = f.Session.FileName();
        TTranslationEntry entry;
        entry.Code = f.Session.Messages()->Codes(1);
        entry.Original = "v0 second";
        entry.Translation = "translated, to review";
        entry.State = TTranslationEntry::TState::NeedsReview;
        TImportOptions options;
        // ApplyNeedsReview lets the import set the entry's review mark.
        options.ApplyNeedsReview = true;
        QCOMPARE(f.Session.ImportTranslations({entry}, options).Applied, 1);
        f.Enter(0, "translated");
        QVERIFY(f.Session.SaveDocument());
        const QString copy = f.Path(QStringLiteral("copy.msg"));
        f.FileDialogs.Answer(copy);
        QVERIFY(f.Session.SaveDocumentAs());

        // The copy's initial backup and notes file equal those of the first file.
        QCOMPARE(ReadWholeFile(InitialBackupName(copy)), ReadWholeFile(InitialBackupName(file)));
        QCOMPARE(ReadWholeFile(NotesFileName(copy)), ReadWholeFile(NotesFileName(file)));
        f.Enter(2, "translated too");
        QVERIFY(f.Session.SaveDocument());
        // No ConfirmBackup question for the copy, since its initial backup already exists.
        QCOMPARE(f.Boxes.Count(), 0);
        // Messages 0, 1 and 2 now all differ from their originals, so three count as translated
        // both in the session and when recounted from the copy on disk.
        QCOMPARE(f.Session.Status().Translated(), 3);
        TTranslationStatus onDisk;
        onDisk.Recount(*LoadMsgData(copy), *LoadMsgData(InitialBackupName(copy)));
        QCOMPARE(onDisk.Translated(), 3);
    }

    void saveAsWithoutDialogDoesNothing()
    {
        Fixture f;
        OpenFresh(f);
        f.Enter(0, "entry");
        // No dialog was given with SetSaveAsDialog, so nothing is asked or saved.
        QVERIFY(!f.Session.SaveDocumentAs());
        QCOMPARE(f.Boxes.Count(), 0);
        QVERIFY(f.Session.Modified());
    }

    void saveAsIntoMissingFolderFails()
    {
        Fixture f;
        TSaveDialog dialog;
        f.Session.SetSaveAsDialog(&dialog);
        OpenFresh(f);
        const QString file = f.Session.FileName();
        f.Enter(0, "entry");
        const QString target = f.Path(QStringLiteral("no such folder/new.msg"));
        f.FileDialogs.Answer(target);

        QVERIFY(!f.Session.SaveDocumentAs());
        // The error names the chosen target; the session keeps its own file and the unsaved entry.
        CheckErrorBox(f, English("Error saving file \"%s\"", target));
        QCOMPARE(f.Session.FileName(), file);
        QVERIFY(f.Session.Modified());
        QVERIFY(f.Session.UndoAvailable());
        QVERIFY(!QFile::exists(target));
        CheckShown(f);
    }

    // --- Closing -------------------------------------------------------------

    void askToSave_data()
    {
        QTest::addColumn<bool>("byOpening"); // else the close query
        QTest::addColumn<TModalResult>("answer");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("onDisk"); // the entry reached the file
        // Each answer is tried both when opening another file and in the close query.
        for (bool byOpening : {false, true}) {
            const char *via = byOpening ? "open: " : "close: ";
            QTest::addRow("%sYes", via) << byOpening << TModalResult::mrYes << false << true << true;
            QTest::addRow("%sNo", via) << byOpening << TModalResult::mrNo << false << true << false;
            QTest::addRow("%sCancel", via) << byOpening << TModalResult::mrCancel << false << false << false;
            // Yes but the save fails: the close or open is refused, and a second box reports the
            // error.
            QTest::addRow("%sYes, save fails", via) << byOpening << TModalResult::mrYes << true << false << false;
        }
    }
    void askToSave()
    {
        QFETCH(bool, byOpening);
        QFETCH(TModalResult, answer);
        QFETCH(bool, saveFails);
        QFETCH(bool, result);
        QFETCH(bool, onDisk);
        Fixture f;
        // With an initial backup present the Yes save asks no ConfirmBackup, so the first box is
        // always the save question.
        OpenFresh(f, true);
        const QString file = f.Session.FileName();
        const QString other = f.MakeFile(Version("other"), QStringLiteral("other.msg"));
        // A folder at the last backup's name makes the Yes save fail.
        if (saveFails)
            QVERIFY(QDir().mkpath(BackupFileName(file)));
        f.Enter(1, "entry");
        f.Boxes.Answer(answer);

        const bool answered = byOpening ? f.Session.OpenDocument(other) : f.Session.CloseQuery();
        QCOMPARE(answered, result);
        QCOMPARE(f.Boxes.Count(), saveFails ? 2 : 1);
        CheckQuestion(f.Boxes.Requests().at(0), QStringLiteral("ConfirmSave"), kYesNoCancel);
        QCOMPARE(TextsOnDisk(file).value(1), onDisk ? QByteArray("entry") : QByteArray("v0 second"));
        if (result) {
            if (byOpening) {
                QCOMPARE(f.Session.FileName(), other);
                QCOMPARE(f.Texts(), Version("other"));
                QVERIFY(!f.Session.Modified());
            } else {
                QVERIFY(!f.Session.IsOpen());
                // Closing also releases the originals.
                QVERIFY(f.Session.OriginalMessages() == nullptr);
                QVERIFY(!f.Session.Modified());
                QVERIFY(!f.Session.UndoAvailable());
            }
        } else {
            // Refused: the file stays open as it was.
            QVERIFY(f.Session.IsOpen());
            QCOMPARE(f.Session.FileName(), file);
            QCOMPARE(f.Texts(), (QList<QByteArray>{"v0 first", "entry", "v0 third"}));
            QVERIFY(f.Session.Modified());
            QVERIFY(f.Session.UndoAvailable());
        }
        CheckShown(f);
    }

    void closeQueryOnCleanFileAsksNothing_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("clean file") << true;
        QTest::newRow("no file") << false;
    }
    void closeQueryOnCleanFileAsksNothing()
    {
        QFETCH(bool, open);
        Fixture f;
        if (open)
            OpenFresh(f);
        // A clean file, or none, closes without asking.
        QVERIFY(f.Session.CloseQuery());
        QCOMPARE(f.Boxes.Count(), 0);
        QVERIFY(!f.Session.IsOpen());
        QVERIFY(f.Session.OriginalMessages() == nullptr);
        if (open)
            CheckShown(f);
    }

    // --- The start-up file and the Open command --------------------------------

    void openStartupFile_data()
    {
        QTest::addColumn<QString>("commandLine"); // "<file>" and "<missing>" stand for paths
        QTest::addColumn<std::optional<QString>>("selection");
        QTest::addColumn<int>("selectionCalls");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("notExists");
        using Choice = std::optional<QString>;
        QTest::newRow("named file") << "<file>" << Choice() << 0 << true << false;
        QTest::newRow("named file missing") << "<missing>" << Choice() << 0 << false << true;
        // A folder named as the file counts as not existing.
        QTest::newRow("named as a folder") << "<folder>" << Choice() << 0 << false << true;
        // A blank name neither opens a file nor asks the selection dialog nor reports a missing
        // file.
        QTest::newRow("blank name") << "   " << Choice() << 0 << false << false;
        QTest::newRow("none, file chosen") << "" << Choice(QStringLiteral("<file>")) << 1 << true << false;
        QTest::newRow("none, cancelled") << "" << Choice() << 1 << false << false;
        // A blank answer from the dialog is handled like a cancel.
        QTest::newRow("none, blank answer") << "" << Choice(QStringLiteral(" ")) << 1 << false << false;
        QTest::newRow("none, missing file chosen") << "" << Choice(QStringLiteral("<missing>")) << 1 << false
                                                   << true;
    }
    void openStartupFile()
    {
        QFETCH(QString, commandLine);
        QFETCH(std::optional<QString>, selection);
        QFETCH(int, selectionCalls);
        QFETCH(bool, opened);
        QFETCH(bool, notExists);
        Fixture f;
        const QString file = f.MakeFile(Version("v0"));
        QVERIFY(QDir().mkpath(f.Path(QStringLiteral("folder.msg"))));
        // Turns the placeholders into paths in the temporary folder; the folder placeholder names
        // the directory made just above.
        const auto resolve = [&f, &file](QString name) {
            name.replace(QStringLiteral("<file>"), file);
            name.replace(QStringLiteral("<missing>"), f.Path(QStringLiteral("missing.msg")));
            name.replace(QStringLiteral("<folder>"), f.Path(QStringLiteral("folder.msg")));
            return name;
        };
        StartupFileName() = resolve(commandLine);
        if (selection) {
            const QString chosen = resolve(*selection);
            f.Dialogs.OnSelectMessageFile = [chosen](QString &name) {
                name = chosen;
                return true;
            };
        }

        f.Session.OpenStartupFile();
        QCOMPARE(f.Dialogs.SelectMessageFileCalls, selectionCalls);
        QCOMPARE(f.Session.IsOpen(), opened);
        if (opened) {
            QCOMPARE(f.Session.FileName(), file);
            QCOMPARE(f.Texts(), Version("v0"));
            CheckShown(f);
        }
        // The name chosen in the dialog becomes the start-up name, also when it was blank or
        // missing.
        if (selection)
            QCOMPARE(StartupFileName(), resolve(*selection));
        if (notExists) {
            QCOMPARE(f.Boxes.Count(), 1);
            // The does-not-exist box names the start-up name as it stands, also when it came from
            // the dialog.
            CheckErrorBox(f, English("File \"%s\" does not exist", StartupFileName()));
        } else {
            QCOMPARE(f.Boxes.Count(), 0);
        }
    }

    void openCommand_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("file chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void openCommand()
    {
        QFETCH(bool, confirm);
        Fixture f;
        const QString file = f.MakeFile(Version("v0"));
        f.Dialogs.OnSelectMessageFile = [confirm, file](QString &name) {
            name = file;
            // Returning false cancels even though Name was filled in.
            return confirm;
        };
        f.Session.OpenCommand();
        QCOMPARE(f.Dialogs.SelectMessageFileCalls, 1);
        QCOMPARE(f.Session.IsOpen(), confirm);
        if (confirm)
            QCOMPARE(f.Session.FileName(), file);
    }

    // --- Reverts -------------------------------------------------------------

    void revertStatesFollowTheDisk()
    {
        Fixture f;
        OpenFresh(f);
        const QString file = f.Session.FileName();
        const auto states = [&f] {
            return QList<bool>{f.Session.CanRevertToSaved(), f.Session.CanRevertToBackup(),
                               f.Session.CanRevertToOriginal()};
        };
        // A fresh file has nothing to revert to: not modified, and no backups.
        QCOMPARE(states(), (QList<bool>{false, false, false}));
        f.Enter(0, "entry 1");
        // Revert to saved needs unsaved changes.
        QCOMPARE(states(), (QList<bool>{true, false, false}));
        f.Boxes.Answer(TModalResult::mrNo);
        QVERIFY(f.Session.SaveDocument());
        // The first save, answered No, leaves a last backup but no initial backup.
        QCOMPARE(states(), (QList<bool>{false, true, false}));
        f.Enter(0, "entry 2");
        f.Boxes.Answer(TModalResult::mrYes);
        QVERIFY(f.Session.SaveDocument());
        // The second save, answered Yes, adds the initial backup.
        QCOMPARE(states(), (QList<bool>{false, true, true}));
        f.Enter(0, "entry 3");
        QCOMPARE(states(), (QList<bool>{true, true, true}));

        // Files changed by another program count at once.
        QVERIFY(QFile::rename(file, f.Path(QStringLiteral("moved.msg"))));
        // With the file gone, revert to saved is off although the entry is unsaved.
        QCOMPARE(states(), (QList<bool>{false, true, true}));
        QVERIFY(QFile::remove(BackupFileName(file)));
        QCOMPARE(states(), (QList<bool>{false, false, true}));
        QVERIFY(QFile::remove(InitialBackupName(file)));
        QCOMPARE(states(), (QList<bool>{false, false, false}));

        // After a close nothing can be reverted, even with a backup back on disk.
        QVERIFY(f.Session.CloseDocument(false));
        WriteMessageFile(BackupFileName(file), Version("b"));
        QCOMPARE(states(), (QList<bool>{false, false, false}));
    }

    void revert_data()
    {
        QTest::addColumn<int>("which"); // 0 saved, 1 last backup, 2 initial backup
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QByteArray>("first");    // message 1 afterwards
        QTest::addColumn<QByteArray>("original"); // its original afterwards
        QTest::addColumn<bool>("modified");
        const QStringList names{QStringLiteral("saved"), QStringLiteral("last backup"), QStringLiteral("initial backup")};
        // Revert to saved reads v2 from the file, with originals from the initial backup, v0, and
        // leaves the file clean.
        QTest::newRow("saved, Yes") << 0 << true << QByteArray("v2") << QByteArray("v0 first") << false;
        // The last backup holds v1 and, having no initial backup beside it, gives its own texts as
        // originals; the file stays modified against what is on disk.
        QTest::newRow("last backup, Yes") << 1 << true << QByteArray("v1") << QByteArray("v1") << true;
        // The initial backup gives v0 as both text and original.
        QTest::newRow("initial backup, Yes") << 2 << true << QByteArray("v0 first") << QByteArray("v0 first") << true;
        // Answering No leaves the editor's v3 and its undo record in place.
        for (int which = 0; which < 3; ++which)
            QTest::addRow("%s, No", qPrintable(names.at(which)))
                << which << false << QByteArray("v3") << QByteArray("v0 first") << true;
    }
    void revert()
    {
        QFETCH(int, which);
        QFETCH(bool, confirm);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, original);
        QFETCH(bool, modified);
        Fixture f;
        OpenFresh(f);
        const QString file = f.Session.FileName();
        // Initial backup v0, last backup v1, file v2, editor v3.
        f.Enter(0, "v1");
        // Yes makes the initial backup, holding v0, at the first save.
        f.Boxes.Answer(TModalResult::mrYes);
        QVERIFY(f.Session.SaveDocument());
        f.Enter(0, "v2");
        QVERIFY(f.Session.SaveDocument());
        f.Enter(0, "v3");
        const QByteArray onDisk = ReadWholeFile(file);
        const QByteArray lastBackup = ReadWholeFile(BackupFileName(file));
        const QByteArray initialBackup = ReadWholeFile(InitialBackupName(file));
        // Drops the setup's boxes so only the revert's question is counted.
        f.Boxes.Clear();
        f.Boxes.Answer(confirm ? TModalResult::mrYes : TModalResult::mrNo);

        // Indexed by which, in the same order as the branches below.
        const QString keys[] = {QStringLiteral("ConfirmRevertToSaved"), QStringLiteral("ConfirmRevertToBAK"),
                                QStringLiteral("ConfirmRevertToOriginal")};
        if (which == 0)
            f.Session.RevertToSaved();
        else if (which == 1)
            f.Session.RevertToBackup();
        else
            f.Session.RevertToOriginal();

        QCOMPARE(f.Boxes.Count(), 1);
        CheckQuestion(f.Boxes.Last(), keys[which], kYesNo);
        QVERIFY(f.Session.IsOpen());
        QCOMPARE(f.Session.FileName(), file);
        QCOMPARE(f.Session.MessageText(0, false), first);
        QCOMPARE(f.Session.MessageText(0, true), original);
        QCOMPARE(f.Session.Modified(), modified);
        // Only an unconfirmed revert keeps the undo record.
        QCOMPARE(f.Session.UndoAvailable(), !confirm);
        // Nothing is written.
        QCOMPARE(ReadWholeFile(file), onDisk);
        QCOMPARE(ReadWholeFile(BackupFileName(file)), lastBackup);
        QCOMPARE(ReadWholeFile(InitialBackupName(file)), initialBackup);
        CheckShown(f);
    }

    void revertLooksForOriginalsBesideTheFileRead_data()
    {
        QTest::addColumn<bool>("toBackup"); // else to the initial backup
        QTest::addColumn<QByteArray>("original");
        QTest::newRow("last backup: its own initial backup") << true << QByteArray("decoy first");
        QTest::newRow("initial backup: always a clone") << false << QByteArray("v0 first");
    }
    void revertLooksForOriginalsBesideTheFileRead()
    {
        QFETCH(bool, toBackup);
        QFETCH(QByteArray, original);
        Fixture f;
        OpenFresh(f, true);
        const QString file = f.Session.FileName();
        f.Enter(0, "v1");
        QVERIFY(f.Session.SaveDocument());
        f.Enter(0, "v2");
        const QString read = toBackup ? BackupFileName(file) : InitialBackupName(file);
        // A decoy initial backup beside the file the revert reads.
        WriteMessageFile(InitialBackupName(read), Version("decoy"));
        f.Boxes.Answer(TModalResult::mrYes);

        if (toBackup)
            f.Session.RevertToBackup();
        else
            f.Session.RevertToOriginal();
        // Both sources hold v0 first: the last backup was taken before the save of v1.
        QCOMPARE(f.Session.MessageText(0, false), QByteArray("v0 first"));
        // Revert to the last backup takes its originals from the initial backup beside that
        // backup, the decoy; revert to the initial backup clones its own texts.
        QCOMPARE(f.Session.MessageText(0, true), original);
        QCOMPARE(f.Boxes.Count(), 1);
    }

    void createInitialBackup_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("staleBackup");
        QTest::newRow("copy made") << true << false;
        QTest::newRow("stale backup replaced") << true << true;
        QTest::newRow("no file: nothing to do") << false << false;
    }
    void createInitialBackup()
    {
        QFETCH(bool, fileExists);
        QFETCH(bool, staleBackup);
        Fixture f;
        const QString file = f.Path(QStringLiteral("x.msg"));
        if (fileExists)
            WriteMessageFile(file, Version("v0"));
        // A 3000-byte file already at the initial backup's name must be replaced by a copy of the
        // file.
        if (staleBackup)
            QVERIFY(WriteWholeFile(InitialBackupName(file), QByteArray(3000, 's')));

        TFileUnit unit(file);
        // The backup is made inside a TFileUnit and committed after; with no file there is nothing
        // to copy, yet the call still succeeds.
        QVERIFY(f.Session.CreateInitialBackup(unit, file));
        unit.Commit();
        QCOMPARE(f.Boxes.Count(), 0);
        QCOMPARE(QFile::exists(InitialBackupName(file)), fileExists);
        QCOMPARE(TEditSession::InitialBackupExists(file), fileExists);
        if (fileExists)
            QCOMPARE(ReadWholeFile(InitialBackupName(file)), ReadWholeFile(file));
    }

    void revertToBackupThenSaveExchanges()
    {
        Fixture f;
        OpenFresh(f, true);
        const QString file = f.Session.FileName();
        f.Enter(0, "v1");
        QVERIFY(f.Session.SaveDocument());
        f.Enter(0, "v2");
        QVERIFY(f.Session.SaveDocument());
        // p is the file after the second save, b the last backup holding the first save's
        // contents.
        const QByteArray p = ReadWholeFile(file);
        const QByteArray b = ReadWholeFile(BackupFileName(file));
        QVERIFY(p != b);

        f.Boxes.Answer(TModalResult::mrYes);
        f.Session.RevertToBackup();
        // The reverted texts differ from the file on disk, so the save that follows has something
        // to write.
        QVERIFY(f.Session.Modified());
        QVERIFY(f.Session.SaveDocument());
        // The save copies the old file to the last backup and writes the reverted texts: the two
        // contents change places.
        QCOMPARE(ReadWholeFile(file), b);
        QCOMPARE(ReadWholeFile(BackupFileName(file)), p);
        QCOMPARE(f.Session.FileName(), file);
        QVERIFY(!f.Session.Modified());
        CheckShown(f);
    }

    void revertToOriginalThenSaveWritesTheInitialContents()
    {
        Fixture f;
        OpenFresh(f);
        const QString file = f.Session.FileName();
        const QByteArray initial = ReadWholeFile(file);
        f.Enter(1, "v1");
        // Yes answers ConfirmBackup, so the initial backup keeps the starting contents; the second
        // Yes confirms the revert.
        f.Boxes.Answer(TModalResult::mrYes);
        QVERIFY(f.Session.SaveDocument());
        f.Boxes.Answer(TModalResult::mrYes);
        f.Session.RevertToOriginal();
        QCOMPARE(f.Texts(), Version("v0"));
        QVERIFY(f.Session.SaveDocument());
        QCOMPARE(TextsOnDisk(file), Version("v0"));
        QCOMPARE(ReadWholeFile(InitialBackupName(file)), initial);
        // The last backup holds the v1 save that the revert and save replaced.
        QCOMPARE(TextsOnDisk(BackupFileName(file)).value(1), QByteArray("v1"));
    }

    void revertToSavedShowsTheDisk()
    {
        Fixture f;
        OpenFresh(f);
        const QString file = f.Session.FileName();
        f.Enter(0, "unsaved");
        // The file changes on disk after the session opened it.
        WriteMessageFile(file, Version("changed elsewhere"));
        f.Boxes.Answer(TModalResult::mrYes);
        f.Session.RevertToSaved();
        QCOMPARE(f.Texts(), Version("changed elsewhere"));
        // The texts now equal the disk, so the file is clean.
        QVERIFY(!f.Session.Modified());
        // No "ConfirmSave": the revert's own question stands for it.
        QCOMPARE(f.Boxes.Count(), 1);
        CheckShown(f);
    }

    void revertToMissingBackupFails()
    {
        Fixture f;
        OpenFresh(f, true);
        const QString file = f.Session.FileName();
        f.Enter(0, "v1");
        QVERIFY(f.Session.SaveDocument());
        f.Enter(0, "v2");
        QVERIFY(QFile::remove(BackupFileName(file)));
        f.Boxes.Answer(TModalResult::mrYes);

        f.Session.RevertToBackup();
        // The revert question, then the load error naming the backup file with the missing-file
        // reason.
        QCOMPARE(f.Boxes.Count(), 2);
        CheckErrorBox(f, English("Error loading file \"%s\"", BackupFileName(file)), SystemErrorText(ENOENT));
        // The file stays open as it was.
        QVERIFY(f.Session.IsOpen());
        QCOMPARE(f.Session.FileName(), file);
        QCOMPARE(f.Session.MessageText(0, false), QByteArray("v2"));
        QVERIFY(f.Session.Modified());
        CheckShown(f);
    }

    // --- Reporting file errors -------------------------------------------------

    void fileErrors_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("plain");
        // Four operations, each tried with and without debug mode.
        const QStringList operations{QStringLiteral("load"), QStringLiteral("save"), QStringLiteral("backup"),
                                     QStringLiteral("backup read")};
        const QStringList texts{QStringLiteral("Error loading file \"%s\""), QStringLiteral("Error saving file \"%s\""),
                                QStringLiteral("Error backing up file \"%s\""),
                                QStringLiteral("Error reading from initial backup of the file \"%s\"")};
        for (bool debug : {false, true}) {
            for (int i = 0; i < operations.size(); ++i)
                QTest::addRow("%s%s", qPrintable(operations.at(i)), debug ? ", debug" : "")
                    << operations.at(i) << debug << texts.at(i);
        }
    }
    void fileErrors()
    {
        QFETCH(QString, operation);
        QFETCH(bool, debug);
        QFETCH(QString, plain);
        Fixture f;
        // The log goes to a file in the temporary folder, so an empty file shows nothing was
        // logged.
        const LogRedirect log(f.Path(QStringLiteral("lexivane.LOG")));
        DebugMode() = debug;
        const QString file = f.MakeFile(Version("v0"));

        if (operation == QLatin1String("load")) {
            // Removing the file makes the open fail with a load error.
            QVERIFY(QFile::remove(file));
            QVERIFY(!f.Session.OpenDocument(file));
        } else if (operation == QLatin1String("backup read")) {
            // A broken initial backup gives the backup-read box while the open itself succeeds.
            QVERIFY(WriteWholeFile(InitialBackupName(file), QByteArray(40, '\xff')));
            QVERIFY(f.Session.OpenDocument(file));
        } else {
            QVERIFY(f.Session.OpenDocument(file));
            // backup: a folder blocks the initial backup that Yes asks for; save: a text too large
            // to write.
            const bool backup = operation == QLatin1String("backup");
            if (backup)
                QVERIFY(QDir().mkpath(InitialBackupName(file)));
            f.Enter(0, backup ? QByteArray("entry") : QByteArray(MsgMaxTextLength + 1, 'L'));
            f.Boxes.Answer(TModalResult::mrYes);
            QVERIFY(!f.Session.SaveDocument());
        }

        const TMessageBoxRequest &box = f.Boxes.Last();
        QCOMPARE(box.Kind, TMsgDlgType::mtError);
        const QString plainText = English(plain.toUtf8().constData(), file);
        const QByteArray logged = ReadWholeFile(f.Path(QStringLiteral("lexivane.LOG")));
        if (!debug) {
            // The plain text and why, no log.
            QVERIFY2(box.Text.startsWith(plainText + QStringLiteral("\r\r")) && box.Text.size() > plainText.size() + 2,
                     qPrintable(box.Text));
            QCOMPARE(logged, QByteArray());
            return;
        }
        // The plain text, then the exception's own message, then the request
        // to report it.
        QVERIFY2(box.Text.startsWith(plainText + QStringLiteral("\r\r>> ")), qPrintable(box.Text));
        // 5 skips the "\r\r" and ">> " after the headline, so the exception's message starts there
        // and runs to the next " <<".
        const qsizetype start = plainText.size() + 5;
        const qsizetype end = box.Text.indexOf(QStringLiteral(" <<"), start);
        QVERIFY(end > start);
        const QString message = box.Text.mid(start, end - start);
        // More text must follow the closing " <<".
        QVERIFY(box.Text.size() > end + 5);
        QVERIFY2(logged.contains("[!] Exception occured"), logged.constData());
        // The log holds the same message the box showed.
        QVERIFY2(logged.contains(message.toUtf8()), logged.constData());
    }

    // The checks read the texts through the code pages in use: byte A0 is a
    // no-break space in windows-1252, a letter in IBM437. After a change of
    // code pages, RecheckTexts counts again and refreshes the grid.
    void warningsFollowTheCodePages()
    {
        const CodePageNames before = CurrentCodePages();
        // The code pages are global; the guard puts the previous ones back even when a check
        // fails.
        const auto restore = qScopeGuard([&] { SetCodePages(before.Ansi, before.Oem); });
        SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437"));
        Fixture f;
        // The originals, without the trailing byte, are written before the message file is opened.
        f.MakeFile({"File", "Done."}, QStringLiteral("x.msg.OrigBAK"));
        QVERIFY(f.Session.OpenDocument(f.MakeFile({"Fichier\xA0", "Fait."})));
        QCOMPARE(f.Session.Status().Warnings(), 1);
        QVERIFY(f.Session.Status().HasWarning(0));
        const std::vector<TCheckWarning> warnings = f.Session.Warnings(0);
        QCOMPARE(int(warnings.size()), 1);
        // The trailing A0 read under windows-1252 is reported by the whitespace check.
        QCOMPARE(warnings.front().Check, TCheck::Whitespace);
        QVERIFY(f.Session.Warnings(1).empty());

        // With IBM437 as both code pages the byte reads as a letter.
        SetCodePages(QStringLiteral("IBM437"), QStringLiteral("IBM437"));
        const int refreshes = f.View.Refreshes;
        f.Session.RecheckTexts();
        QCOMPARE(f.Session.Status().Warnings(), 0);
        QVERIFY(f.Session.Warnings(0).empty());
        // RecheckTexts refreshes the grid exactly once.
        QCOMPARE(f.View.Refreshes, refreshes + 1);
    }
};

QTEST_MAIN(TestEditSession)
#include "tst_editsession.moc"
