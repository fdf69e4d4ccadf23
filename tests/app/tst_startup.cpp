// Start-up: the sequence that creates and translates the main window and the
// long-lived dialogs, the command line read on the way, the start-up failure,
// the handler of exceptions that escape event handlers, the end of the
// user's session, and one unattended run of the program itself.
//
// Boxes and dialogs are answered by scripts, the log is a temporary file, and
// the settings lie in a temporary folder.

#include "app/Startup.h"
#include "diagnostics/CommandLine.h"
#include "diagnostics/LogUtils.h"
#include "dialogs/QtDialogs.h"
#include "dialogs/QtFileDialogs.h"
#include "dialogs/QtFontDialog.h"
#include "dialogs/SWUtils.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit4.h"
#include "dialogs/fmAbout.h"
#include "editor/Unit1.h"
#include "forms/QtMessageBox.h"
#include "help/HelpService.h"
#include "help/HelpViewer.h"
#include "session/DialogEntryPoints.h"
#include "session/FileDialogs.h"
#include "session/FontDialogSeam.h"
#include "settings/ConfigUtils.h"
#include "settings/MemorySettings.h"
#include "support/MsgFileLayouts.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"
#include "uitext/LangUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <optional>
#include <stdexcept>

namespace {

// The opening of every start-up failure box's text; badTableRow checks that the one box it finds
// begins with it.
const QString kStartupErrorStart = QStringLiteral("Fatal error occured during the startup:");
// The closing of a start-up failure box's text, checked with endsWith, so nothing may follow it in
// the box.
const QString kStartupErrorEnd = QStringLiteral("Program exits...");
// The opening of the box the exception handler shows while the program runs; BoxesStartingWith
// uses it to pick that box out of any other boxes the run asked.
const QString kExceptionStart = QStringLiteral("Fatal error occured during the execution:");

// What each test needs: settings in a temporary folder, scripted boxes and
// dialogs (the selection dialog asked for when the main window shows is
// cancelled), and a temporary log for the fatal errors.
struct Fixture
{
    // Declared first because members are built in declaration order, and the log below takes its
    // path from this folder.
    TestEnvironment env;
    // Records every box request and answers it from a script; tests read Count, Last and Requests
    // and set the answer with Answer.
    ScriptedMessageBoxes boxes;
    // Lives as long as the fixture, so any dialog asked for during the test goes to the script
    // instead of showing.
    ScriptedDialogs dialogs;
    // Built after env, which gives the log a path inside the test's temporary folder.
    TLogFile log{env.path(QStringLiteral("lexivane.LOG"))};
    // Initialised after log, so the global log is pointed at a finished object; the log it
    // replaces is kept to be put back.
    TLogFile *previousLog = SetLogFile(&log);

    // The destructor body runs before the members are destroyed, so the global log is restored
    // while this log still exists and never points at a destroyed object.
    ~Fixture() { SetLogFile(previousLog); }

    // Reads the whole file from disk on each call, so every call sees all that was written up to
    // then.
    QString LogText() const { return QString::fromUtf8(ReadWholeFile(log.LogFileName())); }
};

// Starts with the application object the test runs in and these arguments.
[[nodiscard]] bool StartWith(TStartup &startup, const QStringList &arguments)
{
    // The lambda captures the list by value, so the callable Start gets holds its own copy of the
    // arguments.
    return startup.Start([arguments] { return arguments; });
}

// Records that the program was to be ended, instead of ending it.
struct TerminateRecorder
{
    // Counts each time the terminate hook fires; tests expect 1 after a Yes answer and 0
    // otherwise.
    int calls = 0;
    // Installed in a member initialiser, so the hook counts from construction on; the lambda holds
    // this, so the recorder must be restored before it dies, which the destructor does.
    TTerminateHook previous = SetTerminateHook([this] { ++calls; });
    // Puts the earlier hook back, so no later call reaches a destroyed recorder.
    ~TerminateRecorder() { SetTerminateHook(previous); }
};

// Plugs a help service in for as long as it exists.
struct HelpServiceScope
{
    // The service that was plugged in before this scope; it is null when none was, as the
    // presenters test's final check shows.
    THelpService *previous;
    // Set returns the service it replaces, which is kept for the destructor.
    explicit HelpServiceScope(THelpService *service) : previous(TSeam<THelpService>::Set(service)) {}
    // Restores the earlier service rather than clearing the seam, so scopes nested inside one
    // another unwind correctly.
    ~HelpServiceScope() { TSeam<THelpService>::Set(previous); }
};

// Plugs a shell runner in for as long as it exists.
struct ShellRunnerScope
{
    // The runner in place before this scope, kept to be put back.
    TShellRunner previous;
    // SetShellRunner returns the runner it replaces; the new one is moved in.
    explicit ShellRunnerScope(TShellRunner runner) : previous(SetShellRunner(std::move(runner))) {}
    // Puts the earlier runner back when the scope ends.
    ~ShellRunnerScope() { SetShellRunner(previous); }
};

// A help service whose topic request throws, so a help key press raises an exception from inside
// an event handler; its other requests do nothing.
class TThrowingHelp : public THelpService
{
public:
    void ShowContents() override {}
    void ShowTopic(const QString &jumpName) override
    {
        // The message carries the topic name, so helpAndLinkExceptions can check that F1 on Form4
        // asked for topic Form4: the box then contains ">> viewer failed on Form4 <<".
        throw EInOutError(QStringLiteral("viewer failed on ") + jumpName);
    }
    void ShowPopup(const QString &, const QPoint &) override {}
    void ShowContext(int) override {}
};

// The three kinds of thrown value the handler must report: the program's own exception class, a
// standard library exception, and a value of no exception class at all.
enum class Thrown { ProgramException, StandardException, Foreign };

// Every case throws, so the function never returns to its caller.
[[noreturn]] void Throw(Thrown kind)
{
    switch (kind) {
    case Thrown::ProgramException:
        // Reported under the class name EInOutError with the message Disk full, as the rows of
        // exceptionDuringRun expect.
        throw EInOutError(QStringLiteral("Disk full"));
    case Thrown::StandardException:
        // Its rows expect the class name std::runtime_error and the message plain failure.
        throw std::runtime_error("plain failure");
    case Thrown::Foreign:
        // An int has no exception class; its row expects the report under EForeignException with a
        // fixed message.
        throw 42;
    }
    // Reached only for a value outside the enum; it keeps the function from falling off its end,
    // which a noreturn function must not do.
    throw 0;
}

// An object whose handler of a posted user event throws.
class TThrowingObject : public QObject
{
public:
    // Stores which kind to throw; nothing is thrown until a user event arrives.
    explicit TThrowingObject(Thrown kind) : m_kind(kind) {}

protected:
    bool event(QEvent *event) override
    {
        // Only QEvent::User throws, so every other event, such as those Qt sends on its own,
        // passes on to QObject::event.
        if (event->type() == QEvent::User)
            Throw(m_kind);
        return QObject::event(event);
    }

private:
    Thrown m_kind;
};

// A widget whose key press handler throws.
class TThrowingWidget : public QWidget
{
public:
    explicit TThrowingWidget(Thrown kind) : m_kind(kind) {}

protected:
    // Any key press throws, so QTest::keyClick on the widget raises the exception inside event
    // delivery.
    void keyPressEvent(QKeyEvent *) override { Throw(m_kind); }

private:
    Thrown m_kind;
};

// Where the exception starts: the handler of a posted event, a single-shot timer's slot, or a
// widget's key press handler.
enum class Source { PostedEvent, TimerSlot, KeyPress };

// Every box whose text begins with Start.
QList<TMessageBoxRequest> BoxesStartingWith(const ScriptedMessageBoxes &boxes, const QString &start)
{
    QList<TMessageBoxRequest> found;
    // Keeps the order in which the boxes were asked; the list is empty when no box matched.
    for (const TMessageBoxRequest &request : boxes.Requests()) {
        if (request.Text.startsWith(start))
            found.append(request);
    }
    return found;
}

int Occurrences(const QString &text, const QString &part)
{
    // QString::count counts overlapping occurrences too; the cast to int lets QCOMPARE compare the
    // result with int literals.
    return int(text.count(part));
}

// Finds one of the four windows start-up makes by its object name; a window not yet made is null
// and skipped, and an unknown name gives null.
QWidget *WindowNamed(const TStartup &startup, const QString &name)
{
    const QList<QWidget *> windows = {startup.Form1(), startup.AboutBox(), startup.Form2(), startup.Form4()};
    for (QWidget *window : windows) {
        // Null check first, because before Start or after a failed start some of these pointers
        // are null.
        if (window && window->objectName() == name)
            return window;
    }
    return nullptr;
}

// True if any top-level widget of the application shows, not only the four windows start-up makes.
bool AnyWindowVisible()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (window->isVisible())
            return true;
    }
    return false;
}

// A message file of a few messages, written by hand.
QString WriteMessageFile(const TestEnvironment &env)
{
    // Written into the test's temporary folder, so no run leaves it behind.
    const QString name = env.path(QStringLiteral("test.msg"));
    // Three messages, each a number with its text.
    const std::vector<LaidOutMessage> messages = {{1, "first"}, {2, "second"}, {0x10000, "third"}};
    // LayOutFlat turns the list into the file's bytes.
    const QByteArray bytes = LayOutFlat(messages, QByteArray(16, '\0'));
    // An empty name tells the caller the write failed; callers check isEmpty before using it.
    return WriteWholeFile(name, bytes) ? name : QString();
}

// Reads the plugged dialog presenter by swapping null in and putting the old value straight back,
// since Set returns what it replaces.
TDialogPresenter *CurrentDialogs()
{
    TDialogPresenter *current = TSeam<TDialogPresenter>::Set(nullptr);
    // Without this second Set the seam would stay empty after the read.
    TSeam<TDialogPresenter>::Set(current);
    return current;
}

} // namespace

// Registered so these types can serve as QTest columns in the data functions and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Thrown)
Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(TModalResult)

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startCreatesTheWindows();
    // Each _data slot fills rows that QtTest runs the test of the same name once for.
    void startTranslatesTheWindows_data();
    void startTranslatesTheWindows();
    void titleFromTheTable_data();
    void titleFromTheTable();
    void commandLine_data();
    void commandLine();
    void presenters_data();
    void presenters();
    void runShowsTheMainWindow();
    void memoryNotThere_data();
    void memoryNotThere();

    void badTableRow_data();
    void badTableRow();
    void failureBeforeTheTable();
    void earlierLogEntriesKept();

    void exceptionDuringRun_data();
    void exceptionDuringRun();
    void yesEndsWithoutTheCloseQuestion();
    void helpAndLinkExceptions_data();
    void helpAndLinkExceptions();
    void handlerWithoutPresenter();

    void endOfSession_data();
    void endOfSession();

    void programRunsUnattended_data();
    void programRunsUnattended();

    void applicationNamesItsDesktopEntry();
};

// QtTest runs this before each test function, so every test starts from empty language state, no
// title, debug mode off, no start-up file name and no settings key, whatever an earlier test or
// start-up left.
void TestStartup::init()
{
    // Emptied so that Prepare fills the names anew; startCreatesTheWindows expects exactly one
    // name after Prepare.
    LanguageNames().clear();
    LanguageTables().clear();
    CurrentKeys().clear();
    CurrentValues().clear();
    // An empty title, so titleFromTheTable and failureBeforeTheTable see only what start-up itself
    // sets.
    SetApplicationTitle(QString());
    DebugMode() = false;
    // Cleared so that commandLine sees only the name the arguments give.
    StartupFileName().clear();
    AppIni().SetAppKey(QString());
}

void TestStartup::cleanup()
{
    // The settings key belonged to the test's temporary folder.
    AppIni().SetAppKey(QString());
}

// Prepare fills the language list before any window exists and opens no log; Start then makes all
// four windows, sets the settings key and takes the title from the table.
void TestStartup::startCreatesTheWindows()
{
    Fixture fixture;
    TStartup startup;
    startup.Prepare();
    // Prepare alone fills the language list with the one English entry.
    QCOMPARE(LanguageNames(), QStringList{QStringLiteral("ENGLISH=English")});
    // Prepare opens no log.
    QCOMPARE(LogFile().OpenCount(), 0);

    // An empty argument list: no file and no debug mode.
    QVERIFY(StartWith(startup, {}));

    QVERIFY(startup.Form1());
    QVERIFY(startup.AboutBox());
    QVERIFY(startup.Form2());
    QVERIFY(startup.Form4());
    QCOMPARE(startup.Form1()->objectName(), QStringLiteral("Form1"));
    QCOMPARE(startup.AboutBox()->objectName(), QStringLiteral("AboutBox"));
    QCOMPARE(startup.Form2()->objectName(), QStringLiteral("Form2"));
    QCOMPARE(startup.Form4()->objectName(), QStringLiteral("Form4"));
    // Start sets the settings key the program's settings are read under.
    QCOMPARE(AppIni().AppKey(), LexivaneAppKey);
    QCOMPARE(ApplicationTitle(), QStringLiteral("Lexivane"));
    // Nothing shows before the loop runs, nothing was asked, nothing logged.
    QVERIFY(!AnyWindowVisible());
    QCOMPARE(fixture.boxes.Count(), 0);
    // A start that logs nothing does not even create the log file.
    QVERIFY(!QFileInfo::exists(fixture.log.LogFileName()));
}

// The memory the settings name cannot be opened (its server is not there,
// its file is no memory): the editor starts all the same, and says so once,
// naming the memory and why.
void TestStartup::memoryNotThere_data()
{
    QTest::addColumn<bool>("shared"); // a server on a socket in the test's folder, else the user's own file
    QTest::addColumn<QString>("why");
    // The socket path names a file in the test's folder that does not exist, so no server answers
    // there.
    QTest::newRow("no server on the socket") << true << "connection to server on socket";
    QTest::newRow("a file that is no memory") << false << "not a translation memory";
}

void TestStartup::memoryNotThere()
{
    QFETCH(bool, shared);
    QFETCH(QString, why);
    Fixture fixture;
    // The user's own memory file, under the test's home folder.
    const QString file = fixture.env.path(QStringLiteral("home/.local/share/lexivane/memory.sqlite"));
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    // Written for both rows; only the row without a server opens it, and 5000 bytes of 'x' are no
    // memory.
    QVERIFY(WriteWholeFile(file, QByteArray(5000, 'x')));
    // Sets the program's key so that WriteMemoryChoice writes into the settings that start-up
    // reads.
    AppIni().SetAppKey(LexivaneAppKey);
    // The password kept (empty): nothing to ask.
    WriteMemoryChoice({shared, fixture.env.path(QStringLiteral("nothing")), 5432, QStringLiteral("team"),
                       QStringLiteral("translator"), true, QString()});
    TStartup startup;
    startup.Prepare();
    QVERIFY(StartWith(startup, {}));
    // Start succeeds in both rows: an unusable memory does not stop the editor.
    QVERIFY(startup.Form1());
    // A server that cannot be reached is said in the status bar; a file, in
    // a box.
    const auto *status = startup.Form1()->findChild<QLabel *>(QStringLiteral("StatusMemory"));
    QVERIFY(status);
    // A server failure goes only into the status label and asks no box; a file failure leaves the
    // label empty and asks exactly one box, whose text names the file.
    if (shared) {
        QVERIFY2(status->text().contains(why), qPrintable(status->text()));
        QCOMPARE(fixture.boxes.Count(), 0);
    } else {
        QVERIFY(status->text().isEmpty());
        const QList<TMessageBoxRequest> said =
            BoxesStartingWith(fixture.boxes, QStringLiteral("The translation memory %1 cannot be used: ").arg(file));
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.front().Text.contains(why), qPrintable(said.front().Text));
        // The box about the memory is the only one start-up asked.
        QCOMPARE(fixture.boxes.Count(), 1);
    }
}

void TestStartup::startTranslatesTheWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");

    // Each row: the window's object name, the child's object name (empty for the window itself),
    // the Qt property, and the English text the table gives it.
    QTest::newRow("main window menu") << "Form1" << "N1" << "text" << "&File";
    QTest::newRow("main window item") << "Form1" << "RevertOriginalItem" << "text" << "Initial &backup...";
    QTest::newRow("main window button hint") << "Form1" << "SaveBtn" << "toolTip" << "Save Ctrl+S";
    // An empty component means the window's own property, here its title.
    QTest::newRow("about box caption") << "AboutBox" << "" << "windowTitle" << "About...";
    QTest::newRow("about box menu item") << "AboutBox" << "N2" << "text" << "Copy URL";
    QTest::newRow("about box link hint") << "AboutBox" << "URLLabel1" << "toolTip" << "Opens Tessavel Web-site...";
    QTest::newRow("text edit caption") << "Form2" << "" << "windowTitle" << "Change text";
    QTest::newRow("text edit button") << "Form2" << "Button2" << "text" << "Cancel";
    QTest::newRow("text edit label") << "Form2" << "OrigLabel" << "text" << "Original text";
    QTest::newRow("font setup caption") << "Form4" << "" << "windowTitle" << "Font setup";
    QTest::newRow("font setup apply") << "Form4" << "Button4" << "text" << "&Apply";
}

void TestStartup::startTranslatesTheWindows()
{
    QFETCH(QString, window);
    QFETCH(QString, component);
    QFETCH(QString, property);
    QFETCH(QString, expected);

    Fixture fixture;
    TStartup startup;
    startup.Prepare();
    QVERIFY(StartWith(startup, {}));

    QWidget *form = WindowNamed(startup, window);
    QVERIFY(form);
    // findChild searches all descendants by default, so the component may sit inside menus or
    // layouts.
    QObject *target = component.isEmpty() ? form : form->findChild<QObject *>(component);
    QVERIFY2(target, qPrintable(component));
    // property takes the name as a C string; toLatin1 is enough for the ASCII names in the rows.
    QCOMPARE(target->property(property.toLatin1().constData()).toString(), expected);
}

void TestStartup::titleFromTheTable_data()
{
    QTest::addColumn<QString>("tableTitle");
    QTest::addColumn<QString>("expected");

    // An empty title leaves the table untouched, so the English table's own title is expected.
    QTest::newRow("the English table's") << QString() << "Lexivane";
    QTest::newRow("another title in the table") << "Message editor" << "Message editor";
}

void TestStartup::titleFromTheTable()
{
    QFETCH(QString, tableTitle);
    QFETCH(QString, expected);

    Fixture fixture;
    // A stale title is set first, so the test proves that Start overwrites it.
    SetApplicationTitle(QStringLiteral("left over"));
    TStartup startup;
    startup.Prepare();
    if (!tableTitle.isEmpty()) {
        // The table is edited after Prepare has filled it and before Start applies it.
        QString &table = LanguageTables().first();
        // The newlines on both sides make the match a whole row, so a longer value or another key
        // ending in Application.Title cannot match.
        const QString row = QStringLiteral("\nApplication.Title=Lexivane\n");
        // Fails at once if the English table's title row changes, instead of silently leaving the
        // table untouched.
        QVERIFY(table.contains(row));
        table.replace(row, QStringLiteral("\nApplication.Title=") + tableTitle + QLatin1Char('\n'));
    }
    QVERIFY(StartWith(startup, {}));
    QCOMPARE(ApplicationTitle(), expected);
}

void TestStartup::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("debugMode");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("none") << QStringList{} << false << QString();
    // The debug switch matches without regard to case and wherever it stands among the arguments.
    QTest::newRow("-debug x.msg") << QStringList{"-debug", "x.msg"} << true << "x.msg";
    QTest::newRow("x.msg -DEBUG") << QStringList{"x.msg", "-DEBUG"} << true << "x.msg";
    // Of two file names the later one is kept.
    QTest::newRow("two names: the second") << QStringList{"a.msg", "b.msg"} << false << "b.msg";
    // An unknown option with a dash is dropped, not taken for a file name.
    QTest::newRow("-x ignored") << QStringList{"-x"} << false << QString();
    // Only a dash marks an option, so /DEBUG is kept as a file name.
    QTest::newRow("/DEBUG is a file name") << QStringList{"/DEBUG"} << false << "/DEBUG";
    // The switch must match whole: -DEBUGX is an unknown option and dropped, and the file name
    // after it is still read.
    QTest::newRow("-DEBUGX ignored") << QStringList{"-DEBUGX", "y.msg"} << false << "y.msg";
}

void TestStartup::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, debugMode);
    QFETCH(QString, fileName);

    Fixture fixture;
    // A name left from before is not taken for the command line's.
    StartupFileName() = QStringLiteral("stale.msg");
    TStartup startup;
    startup.Prepare();
    QVERIFY(StartWith(startup, arguments));

    QCOMPARE(DebugMode(), debugMode);
    QCOMPARE(StartupFileName(), fileName);
    // Reading the command line never asks anything.
    QCOMPARE(fixture.boxes.Count(), 0);
}

void TestStartup::presenters_data()
{
    QTest::addColumn<bool>("testPlugged");

    // Nothing plugged in: start-up must plug in its own Qt presenters and a help viewer.
    QTest::newRow("seams empty: the Qt presenters") << false;
    // Presenters plugged in before start-up must survive it unchanged.
    QTest::newRow("a test's presenters are kept") << true;
}

void TestStartup::presenters()
{
    QFETCH(bool, testPlugged);

    // No Fixture here: boxes and dialogs are scripted only in the plugged row.
    TestEnvironment env;
    // Held by pointer so that in the unplugged row none exists and the seams stay empty.
    std::unique_ptr<ScriptedMessageBoxes> boxes;
    std::unique_ptr<ScriptedDialogs> dialogs;
    TThrowingHelp help;
    // optional, so the scope, and with it the plugged help, exists only in the plugged row;
    // emplace builds it in place.
    std::optional<HelpServiceScope> helpScope;
    if (testPlugged) {
        boxes = std::make_unique<ScriptedMessageBoxes>();
        dialogs = std::make_unique<ScriptedDialogs>();
        helpScope.emplace(&help);
    }
    // Building ScriptedMessageBoxes is what fills the box seam here: it is set in the plugged row
    // only.
    QCOMPARE(TSeam<TMessageBoxPresenter>::Get() != nullptr, testPlugged);
    // A real box that shows by mistake is closed, so that the test ends.
    QList<QString> unexpected;
    QTimer watchdog;
    // Every 200 ms any modal widget that shows is recorded by title and closed; the list must be
    // empty at the end.
    connect(&watchdog, &QTimer::timeout, this, [&unexpected] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            unexpected.append(modal->windowTitle());
            modal->close();
        }
    });
    watchdog.start(200);

    // Captured before start-up, so the checks after it show that start-up put back what it found.
    TMessageBoxPresenter *boxesBefore = TSeam<TMessageBoxPresenter>::Get();
    TDialogPresenter *dialogsBefore = CurrentDialogs();
    {
        TStartup startup;
        startup.Prepare();
        QVERIFY(StartWith(startup, {}));
        if (testPlugged) {
            // Start-up keeps the presenters and help already plugged in.
            QCOMPARE(TSeam<TMessageBoxPresenter>::Get(), boxesBefore);
            QCOMPARE(CurrentDialogs(), dialogsBefore);
            QCOMPARE(TSeam<THelpService>::Get(), &help);
        } else {
            // With empty seams start-up plugs in its own Qt presenters and a help viewer, which it
            // does not show.
            QVERIFY(dynamic_cast<TQtMessageBoxPresenter *>(TSeam<TMessageBoxPresenter>::Get()));
            QVERIFY(dynamic_cast<TQtDialogs *>(CurrentDialogs()));
            const auto *viewer = dynamic_cast<THelpViewer *>(TSeam<THelpService>::Get());
            QVERIFY(viewer);
            QVERIFY(!viewer->isVisible());
        }
        // The file and font dialog presenters are start-up's own in both rows.
        QVERIFY(dynamic_cast<TQtFileDialogs *>(TSeam<TFileDialogPresenter>::Get()));
        QVERIFY(dynamic_cast<TQtFontDialogPresenter *>(TSeam<TFontDialogPresenter>::Get()));
    }
    // Whatever start-up plugged in is gone with it; the test's stay.
    QCOMPARE(TSeam<TMessageBoxPresenter>::Get(), boxesBefore);
    QCOMPARE(CurrentDialogs(), dialogsBefore);
    // The cast gives both branches of the conditional one pointer type.
    QCOMPARE(TSeam<THelpService>::Get(), testPlugged ? static_cast<THelpService *>(&help) : nullptr);
    // These seams are empty again once start-up is destroyed, as they were before it.
    QCOMPARE(TSeam<TFileDialogPresenter>::Get(), nullptr);
    QCOMPARE(TSeam<TFontDialogPresenter>::Get(), nullptr);
    QCOMPARE(unexpected, QList<QString>());
}

void TestStartup::runShowsTheMainWindow()
{
    Fixture fixture;
    TStartup startup;
    startup.Prepare();
    QVERIFY(StartWith(startup, {}));
    // Start makes the main window but does not show it; Run does.
    QVERIFY(!startup.Form1()->isVisible());

    bool shownInLoop = false;
    bool dialogsHidden = false;
    // The loop Run calls is replaced: it only looks at the windows, and its return value, 17, must
    // come back from Run.
    startup.SetEventLoop([&] {
        shownInLoop = startup.Form1()->isVisible();
        dialogsHidden = !startup.Form2()->isVisible() && !startup.Form4()->isVisible()
            && !startup.AboutBox()->isVisible();
        return 17;
    });
    QCOMPARE(startup.Run(), 17);
    QVERIFY(shownInLoop);
    QVERIFY(dialogsHidden);
}

void TestStartup::badTableRow_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("error");

    // Each row names a property no object has, on the main window, on a child of the about box or
    // the text edit, or one of the wrong type; the error is the text the box shows between >> and
    // <<.
    QTest::newRow("main window property") << "Form1.NoSuchThing=x" << "No such property \"NoSuchThing\"";
    QTest::newRow("about box component property") << "AboutBox.OKButton.Colour=x" << "No such property \"Colour\"";
    QTest::newRow("text edit component property") << "Form2.Button2.Capton=Cancel" << "No such property \"Capton\"";
    // enabled is a bool property, and x cannot be assigned to it.
    QTest::newRow("font setup property of another type") << "Form4.Button4.enabled=x"
                                                         << "Can't assign to \"enabled\"";
}

void TestStartup::badTableRow()
{
    QFETCH(QString, row);
    QFETCH(QString, error);

    Fixture fixture;
    TStartup startup;
    startup.Prepare();
    // Prepended to the table Start will apply; the table's other rows are left as they are.
    LanguageTables().first().prepend(row + QLatin1Char('\n'));

    // Start reports the failure by returning false.
    QVERIFY(!StartWith(startup, QStringList{QStringLiteral("x.msg")}));

    // Exactly one box: an error with an OK button only.
    QCOMPARE(fixture.boxes.Count(), 1);
    const TMessageBoxRequest &box = fixture.boxes.Last();
    QCOMPARE(box.Kind, TMsgDlgType::mtError);
    QCOMPARE(box.Buttons, TMsgDlgButtons(TMsgDlgBtn::mbOK));
    QVERIFY2(box.Text.startsWith(kStartupErrorStart), qPrintable(box.Text));
    // The error text stands inside the box framed by >> and <<.
    QVERIFY2(box.Text.contains(QStringLiteral(">> ") + error + QStringLiteral(" <<")), qPrintable(box.Text));
    QVERIFY2(box.Text.endsWith(kStartupErrorEnd), qPrintable(box.Text));

    // The window was made but never shown.
    QVERIFY(startup.Form1());
    QVERIFY(!AnyWindowVisible());

    // Logged without -DEBUG: the header, then the entry.
    QVERIFY(!DebugMode());
    const QString logText = fixture.LogText();
    // The log begins with one header, and exactly one entry follows it.
    QVERIFY2(logText.startsWith(QStringLiteral("*** Log for ")), qPrintable(logText));
    QCOMPARE(Occurrences(logText, QStringLiteral("*** Log for ")), 1);
    QCOMPARE(Occurrences(logText, QStringLiteral("[!] Exception occured ")), 1);
    // The header ends at the first CRLF, and the entry starts right after it, at headerEnd + 2.
    const qsizetype headerEnd = logText.indexOf(QStringLiteral("\r\n"));
    QVERIFY(headerEnd > 0);
    QVERIFY(logText.mid(headerEnd + 2).startsWith(QStringLiteral("[!] Exception occured ")));
    // The entry names the exception class start-up raises for a bad row.
    QVERIFY2(logText.contains(QStringLiteral("Exception ELexivaneError in module ")), qPrintable(logText));
    // The entry ends with the error text, a full stop and CRLF.
    QVERIFY2(logText.endsWith(QLatin1Char('\n') + error + QStringLiteral(".\r\n")), qPrintable(logText));
}

void TestStartup::failureBeforeTheTable()
{
    Fixture fixture;
    TStartup startup;
    startup.Prepare();
    bool reachedApplication = false;
    // The argument source throws, so start-up fails after calling it and before any table is
    // applied.
    const bool started = startup.Start([&]() -> QStringList {
        reachedApplication = true;
        throw EInOutError(QStringLiteral("No display"));
    });

    QVERIFY(!started);
    // The argument source was called, so the settings key set before it is expected to be in
    // place.
    QVERIFY(reachedApplication);
    // No table is current yet: the key stands for its text.
    QCOMPARE(fixture.boxes.Count(), 1);
    QCOMPARE(fixture.boxes.Last().Text, QStringLiteral("StartupError"));
    QCOMPARE(fixture.boxes.Last().Kind, TMsgDlgType::mtError);
    // The settings key was set first; the title and the windows never came.
    QCOMPARE(AppIni().AppKey(), LexivaneAppKey);
    QCOMPARE(ApplicationTitle(), QString());
    QVERIFY(!startup.Form1());
    QVERIFY(!startup.Form4());
    const QString logText = fixture.LogText();
    QCOMPARE(Occurrences(logText, QStringLiteral("[!] Exception occured ")), 1);
    // The entry names the class of the exception thrown from the argument source.
    QVERIFY2(logText.contains(QStringLiteral("Exception EInOutError in module ")), qPrintable(logText));
    // The entry ends with that exception's message, a full stop and CRLF.
    QVERIFY2(logText.endsWith(QStringLiteral("\nNo display.\r\n")), qPrintable(logText));
}

void TestStartup::earlierLogEntriesKept()
{
    Fixture fixture;
    // A log left from an earlier run, in the same CRLF format.
    const QByteArray earlier = "*** Log for an earlier run\r\n";
    QVERIFY(WriteWholeFile(fixture.log.LogFileName(), earlier));
    TStartup startup;
    startup.Prepare();
    // A bad row, so that start-up fails and logs.
    LanguageTables().first().prepend(QStringLiteral("Form2.Nonsense=x\n"));

    QVERIFY(!StartWith(startup, {}));

    const QByteArray logBytes = ReadWholeFile(fixture.log.LogFileName());
    // The log is added to, not replaced: the earlier text stays at the start and a second header
    // follows it.
    QVERIFY(logBytes.startsWith(earlier));
    QCOMPARE(logBytes.count("*** Log for "), 2);
    QCOMPARE(logBytes.count("[!] Exception occured "), 1);
}

void TestStartup::exceptionDuringRun_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<TModalResult>("answer");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("message");

    // The program's own exception class and its message, shared by the rows that throw it.
    const QString program = QStringLiteral("EInOutError");
    const QString disk = QStringLiteral("Disk full");
    // Each source is tried with both answers, so either answer is checked against each way an
    // exception can reach the handler.
    QTest::newRow("posted event, No") << Source::PostedEvent << Thrown::ProgramException << TModalResult::mrNo
                                      << program << disk;
    QTest::newRow("posted event, Yes") << Source::PostedEvent << Thrown::ProgramException << TModalResult::mrYes
                                       << program << disk;
    QTest::newRow("timer slot, No") << Source::TimerSlot << Thrown::ProgramException << TModalResult::mrNo
                                    << program << disk;
    QTest::newRow("timer slot, Yes") << Source::TimerSlot << Thrown::ProgramException << TModalResult::mrYes
                                     << program << disk;
    QTest::newRow("key press, No") << Source::KeyPress << Thrown::ProgramException << TModalResult::mrNo
                                   << program << disk;
    QTest::newRow("key press, Yes") << Source::KeyPress << Thrown::ProgramException << TModalResult::mrYes
                                    << program << disk;
    // Rows for a standard library exception expect its class name and its message.
    QTest::newRow("standard exception, No") << Source::TimerSlot << Thrown::StandardException
                                            << TModalResult::mrNo << "std::runtime_error" << "plain failure";
    QTest::newRow("standard exception, Yes") << Source::PostedEvent << Thrown::StandardException
                                             << TModalResult::mrYes << "std::runtime_error" << "plain failure";
    // A thrown int has only a No row.
    QTest::newRow("not an exception class, No") << Source::TimerSlot << Thrown::Foreign << TModalResult::mrNo
                                                << "EForeignException" << "Exception of an unknown kind";
}

void TestStartup::exceptionDuringRun()
{
    QFETCH(Source, source);
    QFETCH(Thrown, thrown);
    QFETCH(TModalResult, answer);
    QFETCH(QString, className);
    QFETCH(QString, message);

    Fixture fixture;
    // The terminate hook only counts, so a Yes answer does not end the test program.
    TerminateRecorder terminate;
    TStartup startup;
    startup.Prepare();
    QVERIFY(StartWith(startup, {}));

    // The scripted answer the exception box gets.
    fixture.boxes.Answer(answer);
    // The timers' context: a single-shot functor is not called once its context is gone, so none
    // outlives the test function.
    QObject context;
    TThrowingObject throwingObject(thrown);
    TThrowingWidget throwingWidget(thrown);
    int wentOn = 0;
    bool windowShownAfterwards = false;
    // The loop Run calls: a timer at 0 ms raises the exception from the row's source, one at 100
    // ms records that the program went on and ends the loop with 0, and one at 10 s ends it with
    // 99 should it still run.
    startup.SetEventLoop([&] {
        QTimer::singleShot(0, &context, [&] {
            switch (source) {
            case Source::PostedEvent:
                // The event is delivered later by the loop, so the throw happens inside event
                // dispatch.
                QCoreApplication::postEvent(&throwingObject, new QEvent(QEvent::User));
                return;
            case Source::TimerSlot:
                // Throws straight out of the timer slot; Throw never returns, so nothing falls
                // through to the next case.
                Throw(thrown);
            case Source::KeyPress:
                // keyClick delivers the key events at once through the application object, not
                // through the queue.
                QTest::keyClick(&throwingWidget, Qt::Key_A);
                return;
            }
        });
        QTimer::singleShot(100, &context, [&] {
            ++wentOn;
            // Looked at after the handler ran: the main window still shows.
            windowShownAfterwards = startup.Form1()->isVisible();
            QCoreApplication::exit(0);
        });
        // Whatever happens, the test does not hang.
        QTimer::singleShot(10000, &context, [] { QCoreApplication::exit(99); });
        return QCoreApplication::exec();
    });

    // 0 comes from the 100 ms timer's exit, so the loop went on after the exception whatever the
    // answer.
    QCOMPARE(startup.Run(), 0);

    const QList<TMessageBoxRequest> exceptionBoxes = BoxesStartingWith(fixture.boxes, kExceptionStart);
    // Exactly one exception box, whatever else the run asked.
    QCOMPARE(exceptionBoxes.size(), 1);
    const TMessageBoxRequest &box = exceptionBoxes.first();
    QCOMPARE(box.Kind, TMsgDlgType::mtError);
    // The box offers Yes and No: Yes ends the program, No goes on.
    QCOMPARE(box.Buttons, TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo);
    QVERIFY2(box.Text.contains(QStringLiteral(">> ") + message + QStringLiteral(" <<")), qPrintable(box.Text));

    const QString logText = fixture.LogText();
    QVERIFY2(logText.startsWith(QStringLiteral("*** Log for ")), qPrintable(logText));
    QCOMPARE(Occurrences(logText, QStringLiteral("[!] Exception occured ")), 1);
    QVERIFY2(logText.contains(QStringLiteral("Exception ") + className + QStringLiteral(" in module ")),
             qPrintable(logText));
    QVERIFY2(logText.endsWith(QLatin1Char('\n') + message + QStringLiteral(".\r\n")), qPrintable(logText));

    // Yes calls the terminate hook once; No never does.
    QCOMPARE(terminate.calls, answer == TModalResult::mrYes ? 1 : 0);
    // The recorder does not end the loop: the program went on either way.
    QCOMPARE(wentOn, 1);
    QVERIFY(windowShownAfterwards);
}

void TestStartup::yesEndsWithoutTheCloseQuestion()
{
    Fixture fixture;
    const QString fileName = WriteMessageFile(fixture.env);
    QVERIFY(!fileName.isEmpty());
    // Kept to show at the end that the file on disk did not change.
    const QByteArray fileBefore = ReadWholeFile(fileName);
    TStartup startup;
    startup.Prepare();
    QVERIFY(StartWith(startup, {}));
    // The main window's session, which holds the document a close would ask about.
    TEditSession &session = startup.Form1()->Session();

    // Yes to the exception box.
    fixture.boxes.Answer(TModalResult::mrYes);
    QObject context;
    bool opened = false;
    int wentOn = 0;
    startup.SetEventLoop([&] {
        // A changed file is open when the command fails, so that a close
        // would have to ask about it.
        QTimer::singleShot(0, &context, [&] {
            // Opened and marked changed in the same slot that throws, so the change is there when
            // the handler gets its Yes.
            opened = session.OpenDocument(fileName);
            session.MarkModified(true);
            throw EInOutError(QStringLiteral("Disk full"));
        });
        // Counts going on after the exception; it must never run, because Yes ends the loop first.
        QTimer::singleShot(1000, &context, [&] {
            ++wentOn;
            QCoreApplication::exit(0);
        });
        return QCoreApplication::exec();
    });

    // The program's own way of ending: the loop ends at once.
    QCOMPARE(startup.Run(), TerminatedExitCode);
    // The document really was open when the exception came.
    QVERIFY(opened);
    // The 1000 ms timer never ran.
    QCOMPARE(wentOn, 0);
    // One box only: the close question was not asked, the window not
    // closed, the changes neither saved nor dropped.
    QCOMPARE(fixture.boxes.Count(), 1);
    QVERIFY(fixture.boxes.Last().Text.startsWith(kExceptionStart));
    QVERIFY(startup.Form1()->isVisible());
    QVERIFY(session.IsOpen());
    QVERIFY(session.Modified());
    // Byte for byte as before, so nothing was saved.
    QCOMPARE(ReadWholeFile(fileName), fileBefore);
}

void TestStartup::helpAndLinkExceptions_data()
{
    QTest::addColumn<bool>("fromHelp");
    QTest::addColumn<TModalResult>("answer");
    QTest::addColumn<QString>("className");

    // Help failures come from TThrowingHelp as EInOutError; link failures are expected as
    // EURLError, with a shell runner that opens no URL.
    QTest::newRow("help request, No") << true << TModalResult::mrNo << "EInOutError";
    QTest::newRow("help request, Yes") << true << TModalResult::mrYes << "EInOutError";
    QTest::newRow("link click, No") << false << TModalResult::mrNo << "EURLError";
    QTest::newRow("link click, Yes") << false << TModalResult::mrYes << "EURLError";
}

void TestStartup::helpAndLinkExceptions()
{
    QFETCH(bool, fromHelp);
    QFETCH(TModalResult, answer);
    QFETCH(QString, className);

    Fixture fixture;
    TerminateRecorder terminate;
    TThrowingHelp help;
    // Both scopes outlive the start-up in the inner block, so its windows use them and the seams
    // are put back only after start-up is gone.
    HelpServiceScope helpScope(&help);
    // A runner that refuses every URL, so a link click fails instead of opening anything.
    ShellRunnerScope runnerScope([](const QUrl &) { return false; });
    {
        TStartup startup;
        startup.Prepare();
        QVERIFY(StartWith(startup, {}));
        fixture.boxes.Answer(answer);

        if (fromHelp) {
            // F1 on the font setup window asks help for its topic, which TThrowingHelp turns into
            // an exception naming Form4.
            QTest::keyClick(startup.Form4(), Qt::Key_F1);
        } else {
            // A link label on its own, outside start-up's windows; it must be shown and exposed
            // before a mouse click reaches it.
            TURLLabel label;
            label.SetURL(QStringLiteral("https://example.invalid/"));
            label.setText(QStringLiteral("link"));
            label.resize(100, 20);
            label.show();
            QVERIFY(QTest::qWaitForWindowExposed(&label));
            QTest::mouseClick(&label, Qt::LeftButton);
        }

        const QList<TMessageBoxRequest> exceptionBoxes = BoxesStartingWith(fixture.boxes, kExceptionStart);
        QCOMPARE(exceptionBoxes.size(), 1);
        // The same Yes/No box as for the other exceptions while the program runs.
        QCOMPARE(exceptionBoxes.first().Buttons, TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo);
        // Only the help exception's message is known here; the link's comes from the label.
        if (fromHelp)
            QVERIFY2(exceptionBoxes.first().Text.contains(QStringLiteral(">> viewer failed on Form4 <<")),
                     qPrintable(exceptionBoxes.first().Text));
        const QString logText = fixture.LogText();
        QCOMPARE(Occurrences(logText, QStringLiteral("[!] Exception occured ")), 1);
        QVERIFY2(logText.contains(QStringLiteral("Exception ") + className + QStringLiteral(" in module ")),
                 qPrintable(logText));
        // The answer decides here too: Yes calls the terminate hook once, No never.
        QCOMPARE(terminate.calls, answer == TModalResult::mrYes ? 1 : 0);
    }
}

void TestStartup::handlerWithoutPresenter()
{
    Fixture fixture;
    TerminateRecorder terminate;
    // Empties the box seam, so the handler has nothing to ask with; the earlier presenter is put
    // back right after the call.
    TMessageBoxPresenter *previous = TSeam<TMessageBoxPresenter>::Set(nullptr);

    // Called directly, outside any event loop, with the program's own exception class.
    AppExceptionHandler(EInOutError(QStringLiteral("Disk full")));

    TSeam<TMessageBoxPresenter>::Set(previous);
    // Nothing could be asked: logged, and the program goes on.
    QCOMPARE(fixture.boxes.Count(), 0);
    // With no box to answer, the program is never ended.
    QCOMPARE(terminate.calls, 0);
    QCOMPARE(Occurrences(fixture.LogText(), QStringLiteral("[!] Exception occured ")), 1);
    QVERIFY(fixture.LogText().endsWith(QStringLiteral("\nDisk full.\r\n")));
}

void TestStartup::endOfSession_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<TModalResult>("answer");
    QTest::addColumn<bool>("mayEnd");
    QTest::addColumn<int>("questions");

    // Columns: whether the document was changed, the answer to the question about it, whether the
    // session may end, and how many boxes are expected.
    QTest::newRow("unchanged: no question") << false << TModalResult::mrCancel << true << 0;
    // Cancel keeps the program running, and the changes with it.
    QTest::newRow("changed, Cancel: stay") << true << TModalResult::mrCancel << false << 1;
    // No lets the session end and drops the changes, so the modified flag is cleared.
    QTest::newRow("changed, No: end") << true << TModalResult::mrNo << true << 1;
}

void TestStartup::endOfSession()
{
    QFETCH(bool, modified);
    QFETCH(TModalResult, answer);
    QFETCH(bool, mayEnd);
    QFETCH(int, questions);

    Fixture fixture;
    const QString fileName = WriteMessageFile(fixture.env);
    QVERIFY(!fileName.isEmpty());
    TStartup startup;
    startup.Prepare();
    QVERIFY(StartWith(startup, {}));
    TEditSession &session = startup.Form1()->Session();
    // A real file is opened, so the session has a document to ask about.
    QVERIFY(session.OpenDocument(fileName));
    session.MarkModified(modified);
    fixture.boxes.Answer(answer);

    // QueryEndSession asks only about a changed document.
    QCOMPARE(startup.QueryEndSession(), mayEnd);
    QCOMPARE(int(fixture.boxes.Count()), questions);
    // The flag stays set only when the answer kept the program running: changed and Cancel stays
    // changed; changed and No, or unchanged, ends unchanged.
    QCOMPARE(session.Modified(), modified && !mayEnd);
}

void TestStartup::programRunsUnattended_data()
{
    QTest::addColumn<QStringList>("arguments");

    // A relative name that does not exist in the working folder.
    QTest::newRow("missing file") << QStringList{QStringLiteral("missing.msg")};
    QTest::newRow("missing file, -DEBUG") << QStringList{QStringLiteral("-DEBUG"), QStringLiteral("missing.msg")};
}

void TestStartup::programRunsUnattended()
{
    QFETCH(QStringList, arguments);

    TestEnvironment env;
    // The path of the built program; QStringLiteral needs a string literal, so the macro must
    // expand to one.
    const QString program = QStringLiteral(LEXIVANE_PROGRAM);
    QVERIFY(QFileInfo::exists(program));
    const QFileInfo programInfo(program);
    // The program's log lies beside the executable, named after it: completeBaseName drops the
    // last suffix, so /x/app.exe gives /x/app.LOG.
    const QString logName = programInfo.path() + QLatin1Char('/') + programInfo.completeBaseName()
        + QStringLiteral(".LOG");
    // Recorded before the run, to compare with the log after it.
    const bool logExisted = QFileInfo::exists(logName);
    const QByteArray logBefore = ReadWholeFile(logName);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // offscreen lets the program run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Tells the program to end by itself after it has started.
    environment.insert(QStringLiteral("LEXIVANE_EXIT_AFTER_START"), QStringLiteral("1500"));
    process.setProcessEnvironment(environment);
    // The relative file name is looked for in the test's folder, where it does not exist.
    process.setWorkingDirectory(env.root());
    process.start(program, arguments);
    QVERIFY(process.waitForStarted());
    // Waits up to 60 s; a program still running then is killed, so the test ends either way.
    const bool finished = process.waitForFinished(60000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    QVERIFY2(finished, "the program did not end by itself");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // On failure, the program's standard error is the message.
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    // The main window came up: it read its placement from the settings,
    // which lie in the test's folder.
    const QString settings = QString::fromUtf8(
        ReadWholeFile(env.userDir() + QStringLiteral("/HKEY_CURRENT_USER.reg")));
    QVERIFY2(settings.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Tessavel\\Lexivane\\1.0]")),
             qPrintable(settings));
    // A missing file is reported by the main window, not a start-up failure:
    // nothing is logged, even with -DEBUG.
    QCOMPARE(QFileInfo::exists(logName), logExisted);
    // Byte for byte as before the run, and just as present or absent.
    QCOMPARE(ReadWholeFile(logName), logBefore);
}

// The desktop shows the program's windows with the menu entry's name and
// icon: the application names the entry the package installs,
// /usr/share/applications/example.tessavel.Lexivane.desktop.
void TestStartup::applicationNamesItsDesktopEntry()
{
    // Read from the TApplication that main creates; no test here sets the name, so that object
    // must.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("example.tessavel.Lexivane"));
}

// The program's own application class runs the tests, so that events sent
// during a test pass through its exception handling as in the program.
int main(int argc, char **argv)
{
    // Created before the test object, since widgets need an application object to exist.
    TApplication application(argc, argv);
    // Fixed at 96 DPI, so sizes in the windows do not depend on the screen.
    application.setAttribute(Qt::AA_Use96Dpi, true);
    // qExec gets argc and argv, so QtTest reads its own options, such as which test functions to
    // run.
    TestStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
