// The editing session with a translation memory: what a save teaches it
// (not the messages to review), the suggestions the edit dialog gets, a fill
// as one undo step with its review marks, and a memory that fails said once
// while the editing goes on.

#include "memory/SqliteMemoryStore.h"
#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "session/EditSession.h"
#include "session/FillCommand.h"
#include "session/MemoryCommand.h"
#include "settings/ConfigUtils.h"
#include "settings/MemorySettings.h"
#include "support/EnglishTable.h"
#include "support/MsgTexts.h"
#include "support/QuietSessionView.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"
#include "uitext/MsgRes.h"

#include <QtTest>

namespace {

const quint32 kFirstCode = 0x140000u;

void WriteMessageFile(const QString &fileName, const QList<QByteArray> &texts)
{
    TMsgData data;
    for (int i = 0; i < texts.size(); ++i)
        data.AddMessage(kFirstCode + quint32(i), texts.at(i));
    SaveMsgData(fileName, data);
}

const QList<QByteArray> kOriginals = {"table @1 is not defined", "column @1 is not defined in table @2",
                                      "arithmetic overflow", "cannot open the file @1"};

QStringList PairsOf(TTranslationMemory &memory)
{
    QStringList pairs;
    memory.ForEachPair([&](const TMemoryPair &pair) {
        pairs.append(pair.Language + QLatin1Char(' ') + pair.Original + QStringLiteral(" = ") + pair.Translation);
    });
    pairs.sort();
    return pairs;
}

// A store whose every query fails, as a memory on a full disk would.
class FailingStore : public TMemoryStore
{
public:
    [[noreturn]] static void Fail() { throw EMemoryError(QStringLiteral("disk full")); }
    qint64 AddPairs(const std::vector<TMemoryPair> &, const std::vector<QStringList> &) override { Fail(); }
    std::vector<TMemoryPair> ExactPairs(const QString &, const QString &) override { Fail(); }
    std::vector<qint64> TermPairs(const QStringList &) override { Fail(); }
    std::vector<TMemoryPair> PairsWithTerms(const QStringList &, const QString &, int) override { Fail(); }
    qint64 Remove(qint64, const std::function<QStringList(const QString &)> &) override { Fail(); }
    qint64 RemoveLanguage(const QString &, const std::function<QStringList(const QString &)> &) override { Fail(); }
    qint64 RemoveOrigin(const QString &, const std::function<QStringList(const QString &)> &) override { Fail(); }
    void ForEachPair(const std::function<void(const TMemoryPair &)> &) override { Fail(); }
    TMemoryStats Stats() override { Fail(); }
};

// Keeps what the status bar was told of the memory.
class MemoryStateView : public QuietSessionView
{
public:
    void ShowMemoryState(const QString &text) override { States.append(text); }
    QStringList States;
};

// A French file of kOriginals with its initial backup, opened in a session
// over a memory of its own.
struct Fixture
{
    Fixture()
        : Memory(std::make_unique<TSqliteMemoryStore>(Environment.path(QStringLiteral("memory.sqlite"))))
    {
        const QString file = Environment.path(QStringLiteral("fr.msg"));
        WriteMessageFile(file, kOriginals);
        QFile::copy(file, InitialBackupName(file));
        Session.SetMemory(&Memory);
        Session.SetLanguage(QStringLiteral("fr"));
        Opened = Session.OpenDocument(file);
    }

    void Enter(int index, const QByteArray &text)
    {
        Dialogs.OnEditText = [text](QByteArray &edited, const QByteArray &, bool &) {
            edited = text;
            return true;
        };
        Session.EditMessage(index);
        Dialogs.OnEditText = nullptr;
    }

    TestEnvironment Environment;
    ScriptedMessageBoxes Boxes;
    ScriptedDialogs Dialogs;
    MemoryStateView View;
    TTranslationMemory Memory;
    TEditSession Session{View};
    bool Opened = false;
};

TMemoryPair Pair(const QString &original, const QString &translation)
{
    TMemoryPair pair;
    pair.Language = QStringLiteral("fr");
    pair.Original = original;
    pair.Translation = translation;
    pair.OriginFile = QStringLiteral("old.msg");
    return pair;
}

} // namespace

class TestSessionMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UseEnglishTable(); }

    // A save teaches the memory the file's translated messages; a message
    // filled for review is not taken until the translator confirms it.
    void saveTeachesTranslatedMessagesNotThoseToReview()
    {
        Fixture f;
        QVERIFY(f.Opened);
        f.Memory.Learn({Pair("cannot open file @1", "impossible d'ouvrir le fichier @1")});
        f.Enter(0, "la table @1 est inconnue");
        TFillChoice choice;
        f.Dialogs.OnAskFill = [](TFillChoice &) { return true; };
        FillFromMemory(f.Session, choice, false, {});
        QVERIFY(f.Session.Notes().IsMarked(kFirstCode + 3));
        QVERIFY(f.Session.SaveDocument());
        QCOMPARE(PairsOf(f.Memory),
                 (QStringList{"fr cannot open file @1 = impossible d'ouvrir le fichier @1",
                              "fr table @1 is not defined = la table @1 est inconnue"}));

        // Confirmed in the edit dialog, it is learned at the next save.
        f.Enter(3, "impossible d'ouvrir le fichier @1");
        QVERIFY(f.Session.SaveDocument());
        QVERIFY(PairsOf(f.Memory).contains("fr cannot open the file @1 = impossible d'ouvrir le fichier @1"));
    }

    // The edit dialog gets the memory's suggestions for the message's
    // original, in the file's language.
    void editDialogGetsTheSuggestions()
    {
        Fixture f;
        QVERIFY(f.Opened);
        f.Memory.Learn({Pair("table @1 is not defined", "la table @1 n'est pas définie")});
        f.Session.EditMessage(1);
        QCOMPARE(f.Dialogs.EditTextCalls.size(), 1);
        QCOMPARE(f.Dialogs.EditTextCalls.last().Suggestions.size(), size_t(0)); // "column ... in table @2": too far
        f.Session.EditMessage(0);
        const std::vector<TSuggestion> &suggestions = f.Dialogs.EditTextCalls.last().Suggestions;
        QCOMPARE(suggestions.size(), size_t(1));
        QCOMPARE(suggestions.front().Score, 100);
        f.Session.SetLanguage(QStringLiteral("de"));
        f.Session.EditMessage(0);
        QVERIFY(f.Dialogs.EditTextCalls.last().Suggestions.empty());
    }

    // A fill is one step: exact suggestions translate, lower ones mark for
    // review with the memory's original; Undo takes all of it back and the
    // report counts what was done.
    void fillIsOneStepAndReports()
    {
        Fixture f;
        QVERIFY(f.Opened);
        f.Memory.Learn({Pair("table @1 is not defined", "la table @1 n'est pas définie"),
                        Pair("cannot open file @1", "impossible d'ouvrir le fichier @1")});
        TFillChoice choice;
        f.Dialogs.OnAskFill = [](TFillChoice &asked) {
            asked.MinScore = 70;
            return true;
        };
        FillFromMemory(f.Session, choice, false, {});
        QCOMPARE(choice.MinScore, 70);
        QCOMPARE(TextsOf(*f.Session.Messages()),
                 (QList<QByteArray>{"la table @1 n'est pas d\xE9" "finie", kOriginals[1], kOriginals[2],
                                    "impossible d'ouvrir le fichier @1"}));
        QVERIFY(!f.Session.Notes().IsMarked(kFirstCode));
        QCOMPARE(f.Session.Notes().PreviousOriginal(kFirstCode + 3), QByteArray("cannot open file @1"));
        QCOMPARE(f.Boxes.Last().Text, Format(GetMsg(QStringLiteral("FillDone")), {1, 1, 2}));
        QCOMPARE(f.Session.UndoName(), QStringLiteral("fill of 2 texts"));

        f.Session.UndoLastEntry();
        QCOMPARE(TextsOf(*f.Session.Messages()), kOriginals);
        QVERIFY(!f.Session.Notes().IsMarked(kFirstCode + 3));
        QVERIFY(!f.Session.Modified());
    }

    // Without a language, the fill says why and asks nothing.
    void fillWithoutLanguageSaysWhy()
    {
        Fixture f;
        f.Session.SetLanguage(QString());
        TFillChoice choice;
        FillFromMemory(f.Session, choice, false, {});
        QCOMPARE(f.Dialogs.AskFillCalls.size(), 0);
        QCOMPARE(f.Boxes.Last().Text, GetMsg(QStringLiteral("FillNoLanguage")));
    }

    // A memory that fails is said once; the entries and the save go on.
    void failingMemorySaidOnce()
    {
        Fixture f;
        TTranslationMemory failing(std::make_unique<FailingStore>());
        f.Session.SetMemory(&failing);
        f.Enter(0, "la table");
        f.Enter(1, "la colonne");
        QVERIFY(f.Session.SaveDocument());
        QCOMPARE(TextsOf(*LoadMsgData(f.Session.FileName())).first(), QByteArray("la table"));
        int said = 0;
        for (const TMessageBoxRequest &request : f.Boxes.Requests())
            said += request.Text.contains(QStringLiteral("disk full")) ? 1 : 0;
        QCOMPARE(said, 1);
    }

    // The memory the settings choose: this computer's, opened; a shared one
    // whose password is not kept asks for it once a run; one whose server
    // cannot be reached is said in the status bar, not in a box, and the
    // session goes on without it.
    void chosenMemoryConnected()
    {
        Fixture f;
        AppIni().SetAppKey(LexivaneAppKey);
        QString runPassword;
        ConnectChosenMemory(f.Session, runPassword);
        QVERIFY(f.Session.Memory());
        QVERIFY(QFileInfo::exists(DefaultMemoryFile()));

        WriteMemoryChoice({true, f.Environment.path(QStringLiteral("no-server")), 5432, QStringLiteral("team"),
                           QStringLiteral("anne"), false, QString()});
        f.Dialogs.OnAskMemoryPassword = [](QString &password) {
            password = QStringLiteral("s3cret");
            return true;
        };
        ConnectChosenMemory(f.Session, runPassword);
        ConnectChosenMemory(f.Session, runPassword);
        QCOMPARE(f.Dialogs.AskMemoryPasswordCalls.size(), 1);
        QCOMPARE(runPassword, QStringLiteral("s3cret"));
        QVERIFY(!f.Session.Memory());
        f.View.States.removeAll(QString());
        QCOMPARE(f.View.States.size(), 2); // once for each time it was chosen
        QCOMPARE(f.Boxes.Count(), 0);
        f.Enter(0, "la table");
        QVERIFY(f.Session.SaveDocument());
        QCOMPARE(f.Boxes.Count(), 0);
        AppIni().CloseKey();
    }
};

QTEST_GUILESS_MAIN(TestSessionMemory)
#include "tst_sessionmemory.moc"
