/*
 * Sets up, runs and tears down the Qt application. TApplication catches exceptions that escape
 * event handlers and passes them to AppExceptionHandler, which logs them, asks in a box whether to
 * end the program, and writes to standard error if the box cannot be shown. TStartup needs its
 * calls in this order: Prepare creates the shared statics, Start plugs presenters into empty TSeam
 * slots and builds the forms, and Run shows the main window and runs the loop. Its destructor
 * clears only the seams that still hold its own presenters. RunLexivane joins these steps and can
 * end the run after a delay set by an environment variable.
 */
#include "app/Startup.h"

#include "base/Exception.h"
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
#include "forms/FormTranslation.h"
#include "forms/QtMessageBox.h"
#include "forms/QtWaitCursor.h"
#include "help/HelpService.h"
#include "help/HelpUtils.h"
#include "help/HelpViewer.h"
#include "platform/FileSizeSignal.h"
#include "session/DialogEntryPoints.h"
#include "session/FileDialogs.h"
#include "session/FontDialogSeam.h"
#include "settings/ConfigUtils.h"
#include "uitext/DlgUtils.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"
#include "uitext/MsgRes.h"

#include <QSessionManager>
#include <QTimer>

#include <cstdio>

namespace {

// The title the application bears until a language table gives its own.
const QString kBuiltInTitle = QStringLiteral("Редактор сообщений Interbase");
const QString kLanguage = QStringLiteral("ENGLISH");
const char kExitAfterStartVariable[] = "LEXIVANE_EXIT_AFTER_START";

// Uses the project's own Exception::Message() where it can, and otherwise reads what() as UTF-8.
QString MessageOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->Message();
    return QString::fromUtf8(error.what());
}

// Gives the catch (...) branches an object that handlers taking std::exception can accept.
EForeignException ForeignException()
{
    return EForeignException(QStringLiteral("Exception of an unknown kind"));
}

// Where a box could not be shown, the text goes to standard error so that
// the failure is not lost.
void ShowOnConsole(const QString &text, const std::exception &why)
{
    std::fprintf(stderr, "%s\n(%s)\n", qUtf8Printable(text), qUtf8Printable(MessageOf(why)));
}

// A function static, so the hook exists at its first use whatever the order of static
// initialisation.
TTerminateHook &TerminateHook()
{
    static TTerminateHook hook;
    return hook;
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The desktop entry the package installs, which gives the windows the
    // menu's name and icon.
    setDesktopFileName(QStringLiteral(LEXIVANE_APP_ID));
}

// An exception must not pass up through Qt's event loop, so it stops here. The event then counts
// as not handled.
bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        AppExceptionHandler(error);
    } catch (...) {
        AppExceptionHandler(ForeignException());
    }
    return false;
}

void AppExceptionHandler(const std::exception &error)
{
    LogFile().LogException(error);
    QString text;
    // Stays mrNo when the box fails, so a failure never ends the program.
    TModalResult answer = TModalResult::mrNo;
    try {
        // If formatting throws, text stays empty and the console gets the raw message instead.
        text = Format(GetMsg(QStringLiteral("Exception")), {MessageOf(error)});
        answer = ShowMessageBox(text, TMsgDlgType::mtError, TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo);
    } catch (const std::exception &notShown) {
        // Without an answer the program goes on: ending it would lose the
        // user's data without asking.
        ShowOnConsole(text.isEmpty() ? MessageOf(error) : text, notShown);
        return;
    }
    if (answer == TModalResult::mrYes)
        TerminateApplication();
}

// Returns the hook it replaces, so the caller can put it back later.
TTerminateHook SetTerminateHook(TTerminateHook hook)
{
    TTerminateHook previous = std::move(TerminateHook());
    TerminateHook() = std::move(hook);
    return previous;
}

// A hook, when set, takes the place of exiting altogether.
void TerminateApplication()
{
    if (TerminateHook()) {
        TerminateHook()();
        return;
    }
    // Ends every loop running, modal ones included; a loop started from now
    // on returns at once.
    QCoreApplication::exit(TerminatedExitCode);
}

TStartup::TStartup() = default;

// The dialog presenter seam is cleared before the forms it refers to are destroyed. The forms go
// before the services are unplugged, and the message boxes go last.
TStartup::~TStartup()
{
    if (m_dialogs && TSeam<TDialogPresenter>::Get() == m_dialogs.get())
        TSeam<TDialogPresenter>::Set(nullptr);
    m_dialogs.reset();
    m_form4.reset();
    m_form2.reset();
    m_aboutBox.reset();
    m_form1.reset();
    Unplug();
    m_helpViewer.reset();
    m_fontDialog.reset();
    m_waitCursor.reset();
    m_fileDialogs.reset();
    m_messageBoxes.reset();
}

// Must run before Start, which uses the log, the language tables and the settings.
void TStartup::Prepare()
{
    // The function statics behind these come into being here, in this
    // order, and are destroyed in the reverse order when the program ends.
    LogFile();
    LanguageNames();
    LanguageTables();
    AppIni();
    AddLanguage(QString::fromLatin1(EnglishLanguageEntry), EnglishTable());
}

bool TStartup::Start(const TApplicationInit &initApplication)
{
    try {
        RunSequence(initApplication);
        return true;
    } catch (const std::exception &error) {
        ReportStartupError(error);
    } catch (...) {
        ReportStartupError(ForeignException());
    }
    return false;
}

// initApplication creates the QApplication, and PlugMessageBoxes does nothing without one, so that
// call must come first. Forms 2 and 4 and the about box must exist before PlugDialogs. SetLanguage
// runs a second time so that the forms built since the first call also get the texts.
void TStartup::RunSequence(const TApplicationInit &initApplication)
{
    AppIni().SetAppKey(LexivaneAppKey);
    const QStringList arguments = initApplication ? initApplication() : QStringList();
    PlugMessageBoxes();
    SetApplicationTitle(kBuiltInTitle);
    SetLanguage(kLanguage);
    StartupFileName().clear();
    ReadCommandLine(arguments);
    PlugServices();

    m_form1 = std::make_unique<TForm1>();
    // Needs m_form1, which serves as the connection's context object.
    ConnectSessionEnd();
    m_form1->ConnectMemory();
    m_aboutBox = std::make_unique<TAboutBox>();
    m_form2 = std::make_unique<TForm2>();
    m_form4 = std::make_unique<TForm4>();
    PlugDialogs();
    m_form1->AttachDialogs(m_form2.get(), m_form4.get());
    SetLanguage(kLanguage);
}

// The failure may have come before the boxes were plugged, so they are plugged here. Without a
// QApplication no box presenter is made.
void TStartup::ReportStartupError(const std::exception &error)
{
    LogFile().LogException(error);
    const QString format = GetMsg(QStringLiteral("StartupError"));
    try {
        PlugMessageBoxes();
        ShowErrorFmt(format, {MessageOf(error)});
    } catch (const std::exception &notShown) {
        ShowOnConsole(Format(format, {MessageOf(error)}), notShown);
    }
}

// Does nothing when a presenter is already set, or when the instance is not a QApplication, which
// the widget boxes need.
void TStartup::PlugMessageBoxes()
{
    if (TSeam<TMessageBoxPresenter>::Get() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    m_messageBoxes = std::make_unique<TQtMessageBoxPresenter>();
    TSeam<TMessageBoxPresenter>::Set(m_messageBoxes.get());
}

// Fills only the empty slots, so a presenter that is already set stays in place.
// m_exceptionHandlersSet tells Unplug to clear the handlers.
void TStartup::PlugServices()
{
    if (!TSeam<TFileDialogPresenter>::Get()) {
        m_fileDialogs = std::make_unique<TQtFileDialogs>();
        TSeam<TFileDialogPresenter>::Set(m_fileDialogs.get());
    }
    if (!TSeam<TFontDialogPresenter>::Get()) {
        m_fontDialog = std::make_unique<TQtFontDialogPresenter>();
        TSeam<TFontDialogPresenter>::Set(m_fontDialog.get());
    }
    if (!TSeam<TWaitCursorPresenter>::Get()) {
        m_waitCursor = std::make_unique<TQtWaitCursor>();
        TSeam<TWaitCursorPresenter>::Set(m_waitCursor.get());
    }
    if (!TSeam<THelpService>::Get()) {
        m_helpViewer = std::make_unique<THelpViewer>(HelpFileName());
        // An open help window does not keep the program alive once the main
        // window has closed.
        m_helpViewer->setAttribute(Qt::WA_QuitOnClose, false);
        TSeam<THelpService>::Set(m_helpViewer.get());
    }
    SetHelpExceptionHandler(AppExceptionHandler);
    SetURLExceptionHandler(AppExceptionHandler);
    m_exceptionHandlersSet = true;
}

void TStartup::PlugDialogs()
{
    if (TSeam<TDialogPresenter>::Get())
        return;
    m_dialogs = std::make_unique<TQtDialogs>(*m_form2, *m_form4, *m_aboutBox);
    TSeam<TDialogPresenter>::Set(m_dialogs.get());
}

void TStartup::ConnectSessionEnd()
{
#ifndef QT_NO_SESSIONMANAGER
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    // The connection ends with the main window.
    QObject::connect(application, &QGuiApplication::commitDataRequest, m_form1.get(),
                     [this](QSessionManager &manager) {
                         // When interaction is not allowed, nothing is cancelled and the session
                         // may end.
                         if (!manager.allowsInteraction())
                             return;
                         const bool mayEnd = QueryEndSession();
                         // The answer is known by now, so interaction is handed back before the
                         // session is cancelled.
                         manager.release();
                         if (!mayEnd)
                             manager.cancel();
                     });
#endif
}

bool TStartup::QueryEndSession()
{
    // With no main window there is nothing to save, so the session may end.
    if (!m_form1)
        return true;
    return m_form1->Session().CloseQuery();
}

// Without a main window, Start failed. An event loop set by SetEventLoop replaces
// QApplication::exec.
int TStartup::Run()
{
    if (!m_form1)
        return StartupFailedExitCode;
    m_form1->show();
    if (m_eventLoop)
        return m_eventLoop();
    return QApplication::exec();
}

void TStartup::SetEventLoop(TEventLoop loop)
{
    m_eventLoop = std::move(loop);
}

// Clears a seam only while it still holds this object's presenter, so a presenter set elsewhere is
// kept.
void TStartup::Unplug()
{
    if (m_exceptionHandlersSet) {
        SetHelpExceptionHandler({});
        SetURLExceptionHandler({});
    }
    if (m_helpViewer && TSeam<THelpService>::Get() == m_helpViewer.get())
        TSeam<THelpService>::Set(nullptr);
    if (m_fontDialog && TSeam<TFontDialogPresenter>::Get() == m_fontDialog.get())
        TSeam<TFontDialogPresenter>::Set(nullptr);
    if (m_waitCursor && TSeam<TWaitCursorPresenter>::Get() == m_waitCursor.get())
        TSeam<TWaitCursorPresenter>::Set(nullptr);
    if (m_fileDialogs && TSeam<TFileDialogPresenter>::Get() == m_fileDialogs.get())
        TSeam<TFileDialogPresenter>::Set(nullptr);
    if (m_messageBoxes && TSeam<TMessageBoxPresenter>::Get() == m_messageBoxes.get())
        TSeam<TMessageBoxPresenter>::Set(nullptr);
}

int RunLexivane(int argc, char **argv)
{
    IgnoreFileSizeSignal();
    // Declared first, so that it outlives every window.
    std::unique_ptr<TApplication> application;
    TStartup startup;
    startup.Prepare();
    // The application is built inside Start, so a failure while building it is reported like any
    // other startup error. The arguments leave out the program name.
    const bool started = startup.Start([&] {
        application = std::make_unique<TApplication>(argc, argv);
        return QCoreApplication::arguments().mid(1);
    });
    if (!started)
        return StartupFailedExitCode;

    bool unattended = false;
    // unattended is false when the variable is unset or not a number. The value is a delay in
    // milliseconds.
    const int exitAfter = qEnvironmentVariableIntValue(kExitAfterStartVariable, &unattended);
    if (unattended && exitAfter >= 0) {
        // Asked again and again: a box shown before the main loop runs ends
        // only its own loop, and the main loop must end too.
        auto *quit = new QTimer(application.get());
        QObject::connect(quit, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        // The first exit comes after exitAfter ms, then one every 100 ms. The timer is a child of
        // the application and is deleted with it.
        QTimer::singleShot(exitAfter, quit, [quit] { quit->start(100); QCoreApplication::exit(0); });
    }
    return startup.Run();
}
