// The message file selection dialog: which choices it offers for the server
// files found in the registry and WIN.INI stand-ins, what it returns for each
// way of confirming, the refusal of a missing file, browsing from the file
// name box, help, and its texts from the English table.

#include "dialogs/FileNameEdit.h"
#include "dialogs/Unit3.h"
#include "forms/FormTranslation.h"
#include "help/HelpUtils.h"
#include "platform/ProfileFile.h"
#include "session/FileDialogs.h"
#include "settings/ConfigUtils.h"
#include "support/RecordedHelp.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Tests the dialog that picks a message file to edit. Each test writes a registry hive file, and
// optionally a WIN.INI section, saying which servers are installed. It then shows TForm3, either
// directly or through the modal SelectMessageFile, acts on it with scripted clicks and keys, and
// checks the choices offered, the returned name, the error boxes, the file dialog requests and the
// help calls. init creates the scripted message boxes, file dialogs and recorded help for each
// test, and cleanup frees them in reverse order. NewKey and OldKey are the two registry keys that
// a 32-bit server entry can be written under.
const char NewKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\InterBase Corp\\InterBase\\CurrentVersion";
const char OldKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Borland\\Interbase\\CurrentVersion";

// How the 32-bit server is installed.
enum class Server32 { None, NewKey, OldKey, KeyWithoutFile };

// Answers file dialogs from a queue (nothing left: cancelled) and records
// every request; plugged in while it exists.
class ScriptedFileDialogs : public TFileDialogPresenter
{
public:
    // Makes this object the current file dialog presenter and keeps the one it replaced. The
    // destructor puts that one back, so presenters nest in creation order. Copying is deleted so
    // that only one object restores the saved pointer.
    ScriptedFileDialogs() : m_previous(TSeam<TFileDialogPresenter>::Set(this)) {}
    ~ScriptedFileDialogs() override { TSeam<TFileDialogPresenter>::Set(m_previous); }
    ScriptedFileDialogs(const ScriptedFileDialogs &) = delete;
    ScriptedFileDialogs &operator=(const ScriptedFileDialogs &) = delete;

    // Open and Save take answers from the same queue, so answers are used in request order
    // whatever the request kind. An empty queue gives nullopt, which the code under test sees as a
    // cancelled dialog.
    std::optional<QString> Open(const TFileDialogRequest &request) override
    {
        OpenRequests.append(request);
        return Answers.isEmpty() ? std::nullopt : Answers.dequeue();
    }
    std::optional<QString> Save(const TFileDialogRequest &request) override
    {
        SaveRequests.append(request);
        return Answers.isEmpty() ? std::nullopt : Answers.dequeue();
    }

    // A queued nullopt also counts as a cancel, so a test can script a cancel followed by a name.
    QQueue<std::optional<QString>> Answers;
    // Every request is recorded, including cancelled ones, so tests can count browse attempts
    // exactly.
    QList<TFileDialogRequest> OpenRequests;
    QList<TFileDialogRequest> SaveRequests;

private:
    // The presenter that was current before construction, put back by the destructor; it may be
    // null.
    TFileDialogPresenter *m_previous;
};

// Quotes a value for a .reg file. Backslashes are doubled before quotes are escaped, because the
// reverse order would double the backslash added in front of each quote. Example: C:\a"b becomes
// "C:\\a\"b".
QString RegString(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The installed servers and the other files a test chooses from, all in
// the test environment's folder.
struct Installation
{
    // Empty unless the 32-bit server was installed with its file, so it stays empty for None and
    // KeyWithoutFile.
    QString path32;
    // Empty unless Install was asked for the 16-bit server.
    QString path16;
    QString dir; // holds other.msg and "my msgs/inter base.msg"

    // Placeholders <32>, <16> and <dir> replaced.
    QString Expand(QString text) const
    {
        // The replacements run in the order <32>, <16>, <dir>. Text without placeholders is
        // returned as given, so "unchanged" stays "unchanged". Example: "<dir>/other.msg" becomes
        // dir + "/other.msg".
        return text.replace(QLatin1String("<32>"), path32)
            .replace(QLatin1String("<16>"), path16)
            .replace(QLatin1String("<dir>"), dir);
    }
};

// Creates the parent folders and then writes fixed content. The dialog only cares whether the file
// exists. The && means nothing is written if the folders could not be made.
bool MakeFile(const QString &fileName)
{
    return QDir().mkpath(QFileInfo(fileName).absolutePath()) && WriteWholeFile(fileName, "message file");
}

// Writes the registry and WIN.INI entries of the servers asked for, with
// their message files, and the other files; false when a file could not be
// written.
bool Install(const TestEnvironment &environment, Server32 server32, bool server16, Installation &installation)
{
    // The two extra files are written for every installation, so "Other" tests can rely on them
    // whatever servers are set up.
    installation.dir = environment.path(QStringLiteral("files"));
    if (!MakeFile(installation.dir + QStringLiteral("/other.msg"))
        || !MakeFile(installation.dir + QStringLiteral("/my msgs/inter base.msg")))
        return false;
    // The hive starts with the export header and gets one section per key. It is written on every
    // call, so with Server32::None it holds only the header and names no server.
    QString hive = QStringLiteral("Windows Registry Editor Version 5.00\n\n");
    // The folder name contains a blank, so the found 32-bit path contains one too, and tests
    // compare that path exactly.
    const QString dir32 = environment.path(QStringLiteral("ib 32"));
    switch (server32) {
    case Server32::None:
        break;
    case Server32::NewKey:
        // The new key's file is interbase.msg and the old key's is interbas.msg. Tests with each
        // key then show whether the lookup uses the right name for that key.
        installation.path32 = dir32 + QStringLiteral("/interbase.msg");
        hive += QStringLiteral("[%1]\n\"RootDirectory\"=%2\n\n").arg(QLatin1String(NewKey), RegString(dir32));
        break;
    case Server32::OldKey:
        installation.path32 = dir32 + QStringLiteral("/interbas.msg");
        hive += QStringLiteral("[%1]\n\"RootDirectory\"=%2\n\n").arg(QLatin1String(OldKey), RegString(dir32));
        break;
    // The folder exists and the key points at it, but path32 stays empty and no message file is
    // written. Rows expect the 32-bit choice not to be offered in this case.
    case Server32::KeyWithoutFile:
        if (!QDir().mkpath(dir32))
            return false;
        hive += QStringLiteral("[%1]\n\"RootDirectory\"=%2\n\n").arg(QLatin1String(NewKey), RegString(dir32));
        break;
    }
    // Only NewKey and OldKey set path32, so only they get a message file.
    if (!installation.path32.isEmpty() && !MakeFile(installation.path32))
        return false;
    if (!WriteWholeFile(environment.systemDir() + QStringLiteral("/HKEY_LOCAL_MACHINE.reg"), hive.toUtf8()))
        return false;
    // Returns before WIN.INI is touched, which leaves path16 as it was.
    if (!server16)
        return true;
    const QString dir16 = environment.path(QStringLiteral("ib16"));
    installation.path16 = dir16 + QStringLiteral("/interbas.msg");
    // Writes the 16-bit message file and a WIN.INI section whose RootDirectory names its folder.
    // The result is false if either write fails.
    return MakeFile(installation.path16)
        && WriteWholeFile(WinIniFileName(), QStringLiteral("[Interbase]\nRootDirectory=%1\n").arg(dir16).toUtf8());
}

// Finds a descendant by type and object name, returning null when none matches. Callers
// dereference the result directly.
template <typename T>
T *Control(QWidget &form, const char *name)
{
    return form.findChild<T *>(QLatin1String(name));
}

TFileNameEdit *CustomEditOf(QWidget &form)
{
    return Control<TFileNameEdit>(form, "CustomEdit");
}

// Names the first checked radio button, checking in the order 32-bit, 16-bit, Other. Returns empty
// when none of the three is checked.
QString CheckedChoice(QWidget &form)
{
    for (const char *name : {"IB32Check", "IB16Check", "CustomCheck"}) {
        if (Control<QRadioButton>(form, name)->isChecked())
            return QLatin1String(name);
    }
    return QString();
}

// Where a click lands on a radio button: its indicator.
QPoint ClickPoint(QWidget *widget)
{
    // Widgets that are not radio buttons are clicked at their centre. For a radio button the style
    // supplies the indicator rectangle, so the click lands on the drawn button whatever the length
    // of its text.
    auto *radio = qobject_cast<QRadioButton *>(widget);
    if (!radio)
        return widget->rect().center();
    QStyleOptionButton option;
    option.initFrom(radio);
    return radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).center();
}

// A double click as the window system delivers it: press, release, then
// the double click and its release.
void DoubleClick(QWidget *widget)
{
    // All events go to one point, so the target sees them as a single double click on the same
    // spot.
    const QPoint point = ClickPoint(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

// Acts on the dialog as a user would. Steps: "click NAME", "dblclick NAME",
// "type TEXT" (into CustomEdit), "key Enter" / "key Escape" (to the focused
// control), "close" (the close box), "delete FILE".
void RunSteps(QWidget &form, const QStringList &steps, const Installation &installation)
{
    // A step's verb runs up to the first blank, and the argument is everything after that blank
    // with placeholders expanded. Example: in "type  \"<dir>/…\" -DEBUG" the first blank is at
    // index 4, so the argument keeps the second blank as a leading blank before the quote.
    for (const QString &step : steps) {
        const qsizetype blank = step.indexOf(QLatin1Char(' '));
        const QString verb = step.left(blank < 0 ? step.size() : blank);
        const QString argument = blank < 0 ? QString() : installation.Expand(step.mid(blank + 1));
        // Captured before the step runs, for key steps; falls back to the form when nothing has
        // focus.
        QWidget *focused = form.focusWidget() ? form.focusWidget() : &form;
        if (verb == QLatin1String("click")) {
            QWidget *target = form.findChild<QWidget *>(argument);
            // A failed check returns only from RunSteps: the test is marked failed and the
            // remaining steps are skipped.
            QVERIFY2(target, qPrintable(step));
            QTest::mouseClick(target, Qt::LeftButton, {}, ClickPoint(target));
        } else if (verb == QLatin1String("dblclick")) {
            QWidget *target = form.findChild<QWidget *>(argument);
            QVERIFY2(target, qPrintable(step));
            DoubleClick(target);
        } else if (verb == QLatin1String("type")) {
            // Text always goes to CustomEdit whatever has focus. It lands only if the box is
            // enabled, that is when "Other" is checked.
            QTest::keyClicks(CustomEditOf(form), argument);
        } else if (verb == QLatin1String("key")) {
            // Enter is sent as the main keyboard's Return, and any other argument sends Escape.
            QTest::keyClick(focused, argument == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Escape);
        } else if (verb == QLatin1String("close")) {
            // close() goes through the close event, the same path a click on the close box takes.
            form.close();
        } else if (verb == QLatin1String("delete")) {
            // Removes a file while the dialog is open, to check that OK tests for existence again
            // at that moment.
            QVERIFY(QFile::remove(argument));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

// What became of one run of SelectMessageFile.
struct Outcome
{
    // SelectMessageFile's return value.
    bool result = false;
    // Set when the poll first sees a modal TForm3, before the steps run.
    bool shown = false;
    bool rescued = false;         // still open long after the steps: cancelled
    bool openAfterSteps = false;  // the steps left the dialog open
    // Read when the dialog is first seen, before any step can change it.
    QString titleShown;
    QPointer<TForm3> form;        // gone once the entry point returns
    // This and textAfterSteps are filled only when openAfterSteps is true.
    QString checkedAfterSteps;
    QString textAfterSteps;
};

// Runs the entry point; once the dialog is up, the steps act on it. A
// dialog the steps leave open is noted and then cancelled; one that is
// still open seconds later (a fault) is cancelled too, so no test hangs.
Outcome RunSelectMessageFile(QString &fileName, const QStringList &steps, const Installation &installation)
{
    // The lambda captures outcome, clock and steps by reference. That holds because the timer can
    // only fire inside an event loop, and the only loop here is the dialog's loop within
    // SelectMessageFile, which ends before this function returns.
    Outcome outcome;
    QElapsedTimer clock;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The active modal widget is the dialog only while its modal loop runs. Before exec, or
        // after closing, the cast gives null and the tick does nothing.
        auto *form = qobject_cast<TForm3 *>(QApplication::activeModalWidget());
        if (!form)
            return;
        // shown is set before the steps run. A tick delivered inside a nested loop during RunSteps
        // therefore lands here and does not run the steps again, and since the clock has just
        // started it does not reject either.
        if (outcome.shown) {
            // About five seconds after the steps began. A dialog still up then is rejected and
            // marked rescued, which the tests require to stay false.
            if (clock.elapsed() > 5000) {
                outcome.rescued = true;
                form->reject();
            }
            return;
        }
        outcome.shown = true;
        outcome.titleShown = form->windowTitle();
        outcome.form = form;
        clock.start();
        RunSteps(*form, steps, installation);
        // Steps such as OK, Cancel or a double click already closed the dialog, so there is
        // nothing more to record.
        if (!form->isVisible())
            return;
        outcome.openAfterSteps = true;
        outcome.checkedAfterSteps = CheckedChoice(*form);
        outcome.textAfterSteps = CustomEditOf(*form)->text();
        // Clicking Cancel ends the modal loop. If it does not, the five-second rescue above ends
        // it instead.
        QTest::mouseClick(Control<QPushButton>(*form, "Button2"), Qt::LeftButton);
    });
    // Polls every 10 ms.
    poll.start(10);
    // Blocks in the dialog's modal loop, and every poll tick runs inside it.
    outcome.result = TForm3::SelectMessageFile(fileName);
    return outcome;
}

// A dialog as SelectMessageFile prepares it, shown without blocking.
std::unique_ptr<TForm3> ShowForm()
{
    // Shown without the modal loop, so tests can read controls and call GetSelectedFile directly.
    // Accepting only hides the form, so result() can still be checked afterwards. The unique_ptr
    // destroys the form when the test returns.
    auto form = std::make_unique<TForm3>();
    form->FindServerFiles();
    form->EnableCustomEdit(false);
    TranslateForm(form.get());
    form->show();
    return form;
}

// Reads the application palette for this widget's class, not the widget's own palette. Tests
// compare the edit's own palette against it.
QColor PaletteColor(QWidget *widget, QPalette::ColorRole role)
{
    return QApplication::palette(widget).color(role);
}

// The colour drawn in the middle of the box's text area.
QColor DrawnBackground(TFileNameEdit *edit)
{
    // Renders the edit and samples the middle of the area left of the browse button. Example:
    // width 200 and a button 20 wide give x = (200 - 20) / 2 = 90, with y at half the height.
    const QImage image = edit->grab().toImage();
    return image.pixelColor((edit->width() - edit->BrowseButton()->width()) / 2, edit->height() / 2);
}

} // namespace

class TestUnit3 : public QObject
{
    Q_OBJECT

private:
    // Created afresh for each test in init, so boxes, file dialog requests and help calls never
    // carry over between tests.
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<ScriptedFileDialogs> m_fileDialogs;
    std::unique_ptr<TRecordedHelp> m_help;

private Q_SLOTS:
    // Registers the English table once for the whole run. Every expected text in these tests comes
    // from it.
    void initTestCase()
    {
        AddLanguage(QLatin1String(EnglishLanguageEntry), EnglishTable());
        SetLanguage(QStringLiteral("ENGLISH"));
    }

    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        // Runs on each new test environment, before the scripted objects are created.
        AppIni().SetAppKey(LexivaneAppKey);
        m_boxes = std::make_unique<ScriptedMessageBoxes>();
        m_fileDialogs = std::make_unique<ScriptedFileDialogs>();
        m_help = std::make_unique<TRecordedHelp>();
    }

    void cleanup()
    {
        // Freed in the reverse order of creation. For ScriptedFileDialogs this puts back the
        // presenter that was current before init.
        m_help.reset();
        m_fileDialogs.reset();
        m_boxes.reset();
        m_environment.reset();
    }

    // Checks the fixed design: size fixed because minimum equals maximum, Button1 as the default,
    // help context 1, and the tab order.
    void design()
    {
        TForm3 form;
        QCOMPARE(form.objectName(), QStringLiteral("Form3"));
        QCOMPARE(HelpContextOf(&form), 1);
        QCOMPARE(form.font().family(), QStringLiteral("Arial"));
        QCOMPARE(form.font().pixelSize(), 13);
        QVERIFY(form.width() >= 377 && form.height() >= 143);
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(Control<TOpenDialog>(form, "OpenDialog1"));
        QVERIFY(Control<TContextHelp>(form, "ContextHelp1"));
        QVERIFY(Control<QPushButton>(form, "Button1")->isDefault());
        // Tab order: the choices, the box, then the buttons.
        const QStringList controls{"IB32Check", "IB16Check", "CustomCheck", "CustomEdit",
                                   "Button1",   "Button2",   "Button3"};
        // Walks the focus chain from IB32Check until it is back at the start or reaches null. Only
        // the seven listed names are kept, so inner widgets of the controls do not upset the
        // order.
        QStringList order;
        QWidget *first = Control<QWidget>(form, "IB32Check");
        QWidget *widget = first;
        do {
            if (controls.contains(widget->objectName()))
                order << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget && widget != first);
        QCOMPARE(order, controls);
        // With no focus on the browse button, Tab goes straight from the box to OK.
        QCOMPARE(Control<TFileNameEdit>(form, "CustomEdit")->BrowseButton()->focusPolicy(), Qt::NoFocus);
    }

    // Each row gives a component name (empty meaning the form itself) and a property read through
    // QObject::property. So Filter, DialogTitle, DefaultExt and Title must be declared properties
    // for their rows to pass. Filters pair a description with a pattern, separated by |.
    void englishTable_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("expected");
        QTest::newRow("caption") << "" << "windowTitle" << "Select a message file to edit";
        QTest::newRow("32-bit choice") << "IB32Check" << "text" << "InterBase for Win95/&NT";
        QTest::newRow("16-bit choice") << "IB16Check" << "text" << "InterBase for Win &3.x";
        QTest::newRow("other choice") << "CustomCheck" << "text" << "&Other";
        QTest::newRow("OK keeps its own text") << "Button1" << "text" << "OK";
        QTest::newRow("Cancel") << "Button2" << "text" << "Cancel";
        QTest::newRow("Help") << "Button3" << "text" << "&Help";
        QTest::newRow("browse filter") << "CustomEdit" << "Filter"
                                       << "Message files (*.MSG)|*.MSG|All files (*.*)|*.*";
        QTest::newRow("browse title") << "CustomEdit" << "DialogTitle" << "Select a message file";
        QTest::newRow("browse extension") << "CustomEdit" << "DefaultExt" << "MSG";
        QTest::newRow("open dialog filter") << "OpenDialog1" << "Filter"
                                            << "Backup files (*.BACKUP)|*.BACKUP|All files (*.*)|*.*";
        QTest::newRow("open dialog title") << "OpenDialog1" << "Title" << "Restoring the message file";
    }
    void englishTable()
    {
        QFETCH(QString, component);
        QFETCH(QString, property);
        QFETCH(QString, expected);
        TForm3 form;
        TranslateForm(&form);
        // An empty component name means the form itself.
        QObject *object = component.isEmpty() ? &form : form.findChild<QObject *>(component);
        QVERIFY(object);
        QCOMPARE(object->property(property.toLatin1().constData()).toString(), expected);
    }

    // The enum is passed as int so the column type needs no metatype registration. In every row
    // the checked choice is the first one offered, in the order 32-bit, 16-bit, Other, and a key
    // whose file is missing counts as not found.
    void choicesOnShowing_data()
    {
        QTest::addColumn<int>("server32");
        QTest::addColumn<bool>("server16");
        QTest::addColumn<bool>("offers32");
        QTest::addColumn<bool>("offers16");
        QTest::addColumn<QString>("checked");
        QTest::newRow("no server found") << int(Server32::None) << false << false << false << "CustomCheck";
        QTest::newRow("32-bit server, new key") << int(Server32::NewKey) << false << true << false << "IB32Check";
        QTest::newRow("32-bit server, old key") << int(Server32::OldKey) << false << true << false << "IB32Check";
        QTest::newRow("only the 16-bit server") << int(Server32::None) << true << false << true << "IB16Check";
        QTest::newRow("both servers") << int(Server32::NewKey) << true << true << true << "IB32Check";
        QTest::newRow("32-bit key without its file") << int(Server32::KeyWithoutFile) << true << false << true
                                                     << "IB16Check";
        QTest::newRow("32-bit key without its file, no 16-bit")
            << int(Server32::KeyWithoutFile) << false << false << false << "CustomCheck";
    }
    void choicesOnShowing()
    {
        QFETCH(int, server32);
        QFETCH(bool, server16);
        QFETCH(bool, offers32);
        QFETCH(bool, offers16);
        QFETCH(QString, checked);
        Installation installation;
        QVERIFY(Install(*m_environment, Server32(server32), server16, installation));
        const auto form = ShowForm();
        QCOMPARE(Control<QRadioButton>(*form, "IB32Check")->isEnabled(), offers32);
        QCOMPARE(Control<QRadioButton>(*form, "IB16Check")->isEnabled(), offers16);
        QVERIFY(Control<QRadioButton>(*form, "CustomCheck")->isEnabled());
        QCOMPARE(CheckedChoice(*form), checked);
        // The box is enabled and focused only when "Other" is checked on showing.
        const bool other = checked == QLatin1String("CustomCheck");
        TFileNameEdit *edit = CustomEditOf(*form);
        QCOMPARE(edit->isEnabled(), other);
        QCOMPARE(form->focusWidget() == edit, other);
        // The expected background is Base when the box is editable and Button when it is not. The
        // next check makes sure the two colours differ, or the test could not tell them apart.
        // Both colour groups and the drawn pixel are checked because a disabled box is drawn with
        // the Disabled group.
        const QColor expected = PaletteColor(edit, other ? QPalette::Base : QPalette::Button);
        QVERIFY(PaletteColor(edit, QPalette::Base) != PaletteColor(edit, QPalette::Button));
        QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base), expected);
        QCOMPARE(edit->palette().color(QPalette::Disabled, QPalette::Base), expected);
        QCOMPARE(DrawnBackground(edit), expected);

        // Each server choice stands for the file found for it, "" when none was.
        Control<QRadioButton>(*form, "IB32Check")->setChecked(true);
        QCOMPARE(form->GetSelectedFile(), installation.path32);
        Control<QRadioButton>(*form, "IB16Check")->setChecked(true);
        QCOMPARE(form->GetSelectedFile(), installation.path16);
    }

    // fileName is the expected value of the in/out name afterwards; "unchanged" equals the initial
    // value, so it means SelectMessageFile left the name alone. The rows expect an unquoted
    // "Other" name to be used whole when that file exists, and otherwise cut at the first blank:
    // "<dir>/no such.msg" is reported as "<dir>/no".
    void selectMessageFile_data()
    {
        QTest::addColumn<int>("server32");
        QTest::addColumn<bool>("server16");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("leftOpenWith"); // the checked choice, when the steps leave it open
        QTest::addColumn<QString>("missingName");  // the name in the error box, if one is shown

        // The "both" rows pass true for server16 alongside NewKey. The "none" rows rely on "Other"
        // being checked on showing, so "type" works without clicking it first.
        const int both = int(Server32::NewKey);
        const int none = int(Server32::None);
        const QString unchanged = QStringLiteral("unchanged");
        QTest::newRow("double click on the 32-bit choice")
            << both << true << QStringList{"dblclick IB32Check"} << true << "<32>" << "" << "";
        QTest::newRow("double click on the 16-bit choice")
            << both << true << QStringList{"dblclick IB16Check"} << true << "<16>" << "" << "";
        QTest::newRow("Enter with the choice checked on showing")
            << both << true << QStringList{"key Enter"} << true << "<32>" << "" << "";
        QTest::newRow("16-bit choice clicked, then OK")
            << both << true << QStringList{"click IB16Check", "click Button1"} << true << "<16>" << "" << "";
        QTest::newRow("old key's interbas.msg")
            << int(Server32::OldKey) << false << QStringList{"click Button1"} << true << "<32>" << "" << "";
        QTest::newRow("a server chosen after typing a missing name")
            << both << true << QStringList{"click CustomCheck", "type <dir>/missing.msg", "click IB32Check", "click Button1"}
            << true << "<32>" << "" << "";
        QTest::newRow("Other: an existing file")
            << both << false << QStringList{"click CustomCheck", "type <dir>/other.msg", "click Button1"} << true
            << "<dir>/other.msg" << "" << "";
        QTest::newRow("Other: a quoted name with blanks")
            << none << false << QStringList{"type \"<dir>/my msgs/inter base.msg\"", "click Button1"} << true
            << "<dir>/my msgs/inter base.msg" << "" << "";
        QTest::newRow("Other: an existing name with blanks, unquoted")
            << none << false << QStringList{"type <dir>/my msgs/inter base.msg", "key Enter"} << true
            << "<dir>/my msgs/inter base.msg" << "" << "";
        QTest::newRow("Other: a quoted name and more")
            << none << false << QStringList{"type  \"<dir>/my msgs/inter base.msg\" -DEBUG", "click Button1"} << true
            << "<dir>/my msgs/inter base.msg" << "" << "";
        QTest::newRow("Other: double click with a name")
            << none << false << QStringList{"type <dir>/other.msg", "dblclick CustomCheck"} << true
            << "<dir>/other.msg" << "" << "";
        QTest::newRow("Cancel") << both << true << QStringList{"click Button2"} << false << unchanged << "" << "";
        QTest::newRow("Escape") << both << true << QStringList{"key Escape"} << false << unchanged << "" << "";
        QTest::newRow("close box") << none << false << QStringList{"type <dir>/other.msg", "close"} << false
                                   << unchanged << "" << "";
        QTest::newRow("Other: a missing file")
            << none << false << QStringList{"type <dir>/missing.msg", "click Button1"} << false << unchanged
            << "CustomCheck" << "<dir>/missing.msg";
        QTest::newRow("Other: Enter on a missing file")
            << none << false << QStringList{"type <dir>/missing.msg", "key Enter"} << false << unchanged
            << "CustomCheck" << "<dir>/missing.msg";
        QTest::newRow("Other: a quoted missing name with blanks")
            << none << false << QStringList{"type \"<dir>/no such/file.msg\" x", "click Button1"} << false
            << unchanged << "CustomCheck" << "<dir>/no such/file.msg";
        QTest::newRow("Other: a missing name with blanks, unquoted")
            << none << false << QStringList{"type <dir>/no such.msg", "click Button1"} << false << unchanged
            << "CustomCheck" << "<dir>/no";
        // A folder is refused with the same error as a missing file.
        QTest::newRow("Other: a folder")
            << none << false << QStringList{"type \"<dir>/my msgs\"", "click Button1"} << false << unchanged
            << "CustomCheck" << "<dir>/my msgs";
        // The file disappears after showing. OK checks it again, reports the server path as
        // missing and leaves the dialog open with IB32Check still checked.
        QTest::newRow("server file gone before OK")
            << both << true << QStringList{"delete <32>", "click Button1"} << false << unchanged << "IB32Check"
            << "<32>";
        // With only the 16-bit server, IB32Check is disabled. Double clicking it does nothing, no
        // box appears, and IB16Check stays checked.
        QTest::newRow("double click on a choice not offered")
            << none << true << QStringList{"dblclick IB32Check"} << false << unchanged << "IB16Check" << "";
    }
    void selectMessageFile()
    {
        QFETCH(int, server32);
        QFETCH(bool, server16);
        QFETCH(QStringList, steps);
        QFETCH(bool, result);
        QFETCH(QString, fileName);
        QFETCH(QString, leftOpenWith);
        QFETCH(QString, missingName);
        Installation installation;
        QVERIFY(Install(*m_environment, Server32(server32), server16, installation));

        QString chosen = QStringLiteral("unchanged");
        const Outcome outcome = RunSelectMessageFile(chosen, steps, installation);
        QVERIFY(outcome.shown);
        QVERIFY(!outcome.rescued);
        // The QPointer is null only if the dialog was destroyed before SelectMessageFile returned.
        QVERIFY(outcome.form.isNull());
        QCOMPARE(outcome.titleShown, QStringLiteral("Select a message file to edit"));
        QCOMPARE(outcome.result, result);
        QCOMPARE(chosen, installation.Expand(fileName));
        QCOMPARE(outcome.openAfterSteps, !leftOpenWith.isEmpty());
        if (outcome.openAfterSteps) {
            QCOMPARE(outcome.checkedAfterSteps, leftOpenWith);
            // The typed text stays as it was.
            const qsizetype typed = steps.indexOf(QRegularExpression(QStringLiteral("^type .*")));
            QCOMPARE(outcome.textAfterSteps, typed < 0 ? QString() : installation.Expand(steps.at(typed).mid(5)));
        }
        if (missingName.isEmpty()) {
            QCOMPARE(m_boxes->Count(), 0);
        } else {
            QCOMPARE(m_boxes->Count(), 1);
            QCOMPARE(m_boxes->Last().Kind, TMsgDlgType::mtError);
            QCOMPARE(m_boxes->Last().Buttons, TMsgDlgButtons(TMsgDlgBtn::mbOK));
            QCOMPARE(m_boxes->Last().Text,
                     QStringLiteral("File \"%1\" does not exist").arg(installation.Expand(missingName)));
        }
        // No row here browses, so any open request would mean an unexpected browse.
        QCOMPARE(m_fileDialogs->OpenRequests.size(), 0);
    }

    // Each use looks the servers up again.
    void serversLookedUpAtEveryUse()
    {
        // The first run finds no server, so the double click on the disabled 32-bit choice leaves
        // the dialog open and the poll cancels it. After Install adds the new key, the same steps
        // accept with its file, which shows the lookup is repeated.
        Installation installation;
        QVERIFY(Install(*m_environment, Server32::None, false, installation));
        QString chosen;
        Outcome outcome = RunSelectMessageFile(chosen, {"dblclick IB32Check"}, installation);
        QCOMPARE(outcome.openAfterSteps, true);
        QCOMPARE(outcome.result, false);

        QVERIFY(Install(*m_environment, Server32::NewKey, false, installation));
        outcome = RunSelectMessageFile(chosen, {"dblclick IB32Check"}, installation);
        QVERIFY(!outcome.rescued);
        QCOMPARE(outcome.result, true);
        QCOMPARE(chosen, installation.path32);
    }

    // OK with "Other" and no name browses instead of closing.
    void blankNameBrowses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("answer"); // empty: the browse dialog is cancelled
        const QString chosen = QStringLiteral("<dir>/my msgs/inter base.msg");
        QTest::newRow("nothing typed, OK, file chosen") << "" << "click Button1" << chosen;
        QTest::newRow("blanks, OK, file chosen") << "   " << "click Button1" << chosen;
        QTest::newRow("empty quotes, OK, file chosen") << "\"\"" << "click Button1" << chosen;
        QTest::newRow("quoted blanks, Enter, file chosen") << "\" \"" << "key Enter" << chosen;
        QTest::newRow("nothing typed, double click on Other") << "" << "dblclick CustomCheck" << chosen;
        QTest::newRow("nothing typed, OK, cancelled") << "" << "click Button1" << "";
        QTest::newRow("blanks, Enter, cancelled") << "  " << "key Enter" << "";
    }
    void blankNameBrowses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, trigger);
        QFETCH(QString, answer);
        Installation installation;
        QVERIFY(Install(*m_environment, Server32::None, false, installation));
        // With no queued answer, Open returns nullopt, the browse counts as cancelled, and the
        // typed text stays as it was.
        if (!answer.isEmpty())
            m_fileDialogs->Answers.enqueue(installation.Expand(answer));
        const auto form = ShowForm();
        TFileNameEdit *edit = CustomEditOf(*form);
        QTest::keyClicks(edit, typed);
        RunSteps(*form, {trigger}, installation);

        // Exactly one browse request, made with the box's settings. The dialog stays open with no
        // error box and "Other" still checked.
        QCOMPARE(m_fileDialogs->OpenRequests.size(), 1);
        const TFileDialogRequest &request = m_fileDialogs->OpenRequests.first();
        QCOMPARE(request.Title, QStringLiteral("Select a message file"));
        QCOMPARE(request.Filter, QStringLiteral("Message files (*.MSG)|*.MSG|All files (*.*)|*.*"));
        QCOMPARE(request.DefaultExt, QStringLiteral("MSG"));
        QVERIFY(request.Options.testFlag(TOpenOption::ofFileMustExist));
        QVERIFY(request.Options.testFlag(TOpenOption::ofHideReadOnly));
        QVERIFY(form->isVisible());
        QCOMPARE(m_boxes->Count(), 0);
        QCOMPARE(CheckedChoice(*form), QStringLiteral("CustomCheck"));
        if (answer.isEmpty()) {
            QCOMPARE(edit->text(), typed);
            return;
        }
        // The chosen name contains blanks, so the box shows it in quotes. GetSelectedFile later
        // returns it without them.
        QCOMPARE(edit->text(), QLatin1Char('"') + installation.Expand(answer) + QLatin1Char('"'));
        // With the name in the box, OK closes.
        QTest::mouseClick(Control<QPushButton>(*form, "Button1"), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(form->GetSelectedFile(), installation.Expand(answer));
        // OK with a name in the box accepts and does not browse again.
        QCOMPARE(m_fileDialogs->OpenRequests.size(), 1);
    }

    // The file CustomEdit names, with "Other" checked.
    void fileNameOfOther_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("existing name with blanks, unquoted") << "<dir>/my msgs/inter base.msg"
                                                             << "<dir>/my msgs/inter base.msg";
        QTest::newRow("quoted") << "\"<dir>/my msgs/inter base.msg\"" << "<dir>/my msgs/inter base.msg";
        QTest::newRow("quoted, then more") << "\"<dir>/my msgs/inter base.msg\" x y" << "<dir>/my msgs/inter base.msg";
        QTest::newRow("two names") << "<dir>/other.msg <dir>/x.msg" << "<dir>/other.msg";
        QTest::newRow("leading blanks") << "   <dir>/other.msg" << "<dir>/other.msg";
        QTest::newRow("trailing blank") << "<dir>/other.msg " << "<dir>/other.msg";
        // The rows expect quotes to switch blank-splitting off and be removed from the name: a"b
        // c"d e gives "ab cd". An unclosed quote runs to the end, and an empty quoted item first
        // gives an empty name even when more follows.
        QTest::newRow("quotes inside an item") << "a\"b c\"d e" << "ab cd";
        QTest::newRow("tab separates") << "first\tsecond" << "first";
        QTest::newRow("unclosed quote") << "\"a b" << "a b";
        QTest::newRow("missing name with blanks") << "<dir>/no such.msg" << "<dir>/no";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only blanks") << "   " << "";
        QTest::newRow("empty quotes first") << "\"\" <dir>/other.msg" << "";
    }
    void fileNameOfOther()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Installation installation;
        QVERIFY(Install(*m_environment, Server32::None, false, installation));
        const auto form = ShowForm();
        // setText skips the key handling. "Other" is checked on showing because no server is
        // installed.
        CustomEditOf(*form)->setText(installation.Expand(text));
        QCOMPARE(form->GetSelectedFile(), installation.Expand(expected));
    }

    void clicks_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("editEnabled");
        QTest::addColumn<QString>("text");
        QTest::newRow("Other") << QStringList{"click CustomCheck"} << true << "";
        QTest::newRow("Other, then the 16-bit choice") << QStringList{"click CustomCheck", "click IB16Check"} << false
                                                       << "";
        QTest::newRow("typed, 32-bit choice, Other again")
            << QStringList{"click CustomCheck", "type abc", "click IB32Check", "click CustomCheck"} << true << "abc";
        QTest::newRow("typed, then the 32-bit choice")
            << QStringList{"click CustomCheck", "type abc", "click IB32Check"} << false << "abc";
    }
    void clicks()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, editEnabled);
        QFETCH(QString, text);
        Installation installation;
        // Both servers are installed, so IB32Check is checked on showing and the box starts
        // disabled.
        QVERIFY(Install(*m_environment, Server32::NewKey, true, installation));
        const auto form = ShowForm();
        TFileNameEdit *edit = CustomEditOf(*form);
        QVERIFY(!edit->isEnabled());
        RunSteps(*form, steps, installation);
        QCOMPARE(edit->isEnabled(), editEnabled);
        // Text typed under "Other" survives switching to a server choice and back.
        QCOMPARE(edit->text(), text);
        QCOMPARE(form->focusWidget() == edit, editEnabled);
        QCOMPARE(edit->palette().color(QPalette::Base),
                 PaletteColor(edit, editEnabled ? QPalette::Base : QPalette::Button));
        QVERIFY(form->isVisible());
    }

    // Browsing from the file name box: the button and Ctrl+Enter.
    void browse_data()
    {
        QTest::addColumn<QString>("trigger");
        // The rows expect the request to start from the box's first name, with quotes removed. An
        // answer containing a blank or a tab comes back quoted, an answer already quoted is kept
        // as it is, and an answer without an extension gets "." plus DefaultExt: "/x/a" becomes
        // "/x/a.MSG".
        QTest::addColumn<QString>("text");     // in the box before
        QTest::addColumn<QString>("startsAt"); // the name the request starts from
        QTest::addColumn<QString>("answer");   // empty: cancelled
        QTest::addColumn<QString>("after");    // the box's text after
        QTest::newRow("button, plain name") << "button" << "" << "" << "/x/a.msg" << "/x/a.msg";
        QTest::newRow("button, name with a blank") << "button" << "old" << "old" << "/x y/a.msg" << "\"/x y/a.msg\"";
        QTest::newRow("button, name with a tab") << "button" << "" << "" << "/x\ty/a.msg" << "\"/x\ty/a.msg\"";
        QTest::newRow("button, already quoted") << "button" << "" << "" << "\"/x y/a.msg\"" << "\"/x y/a.msg\"";
        QTest::newRow("button, without extension") << "button" << "" << "" << "/x/a" << "/x/a.MSG";
        QTest::newRow("button, cancelled") << "button" << "\"/p q/r.msg\" s" << "/p q/r.msg" << "" << "\"/p q/r.msg\" s";
        QTest::newRow("Ctrl+Return") << "Ctrl+Return" << "/old.msg" << "/old.msg" << "/x y/b.msg" << "\"/x y/b.msg\"";
        QTest::newRow("Ctrl+Enter on the keypad") << "Ctrl+Enter" << "" << "" << "/x/b.msg" << "/x/b.msg";
        QTest::newRow("Ctrl+Return, cancelled") << "Ctrl+Return" << "abc" << "abc" << "" << "abc";
    }
    void browse()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, text);
        QFETCH(QString, startsAt);
        QFETCH(QString, answer);
        QFETCH(QString, after);
        TFileNameEdit edit;
        edit.SetFilter(QStringLiteral("Message files (*.MSG)|*.MSG"));
        edit.SetDialogTitle(QStringLiteral("Pick"));
        edit.SetDefaultExt(QStringLiteral("MSG"));
        edit.setText(text);
        edit.show();
        if (!answer.isEmpty())
            m_fileDialogs->Answers.enqueue(answer);
        if (trigger == QLatin1String("button"))
            QTest::mouseClick(edit.BrowseButton(), Qt::LeftButton);
        else if (trigger == QLatin1String("Ctrl+Return"))
            QTest::keyClick(&edit, Qt::Key_Return, Qt::ControlModifier);
        else
            QTest::keyClick(&edit, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(m_fileDialogs->OpenRequests.size(), 1);
        QCOMPARE(m_fileDialogs->SaveRequests.size(), 0);
        const TFileDialogRequest &request = m_fileDialogs->OpenRequests.first();
        QCOMPARE(request.Title, QStringLiteral("Pick"));
        QCOMPARE(request.Filter, QStringLiteral("Message files (*.MSG)|*.MSG"));
        QCOMPARE(request.DefaultExt, QStringLiteral("MSG"));
        QCOMPARE(request.FileName, startsAt);
        // The options must be exactly these two flags, not just include them.
        QCOMPARE(request.Options, TOpenOption::ofFileMustExist | TOpenOption::ofHideReadOnly);
        QCOMPARE(edit.text(), after);
    }

    // An empty box browses from the folder of the file given to the
    // dialog: the one open in the editor.
    void browseStartsInTheOpenFilesFolder()
    {
        Installation installation;
        QVERIFY(Install(*m_environment, Server32::None, false, installation));
        // The name refers to a file inside "work". With "Other" checked and an empty box, OK
        // browses, and the request starts in that folder. No answer is queued, so the browse is
        // cancelled and the poll then closes the dialog.
        QString name = m_environment->path(QStringLiteral("work/open.msg"));
        const Outcome outcome = RunSelectMessageFile(name, {"click CustomCheck", "click Button1"}, installation);
        QVERIFY(outcome.shown);
        QCOMPARE(m_fileDialogs->OpenRequests.size(), 1);
        QCOMPARE(m_fileDialogs->OpenRequests.first().InitialDir, m_environment->path(QStringLiteral("work")));
    }

    void keysThatDoNotBrowse_data()
    {
        // Only Ctrl alone with Return or Enter browses. Plain Return, an added Shift or Alt, and
        // Ctrl with another key must not. A browse would be recorded even without an answer, so
        // the zero count proves no request was made.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Shift+Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier | Qt::ControlModifier);
        QTest::newRow("Alt+Ctrl+Return") << int(Qt::Key_Return) << int(Qt::AltModifier | Qt::ControlModifier);
        QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier);
    }
    void keysThatDoNotBrowse()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TFileNameEdit edit;
        edit.show();
        QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_fileDialogs->OpenRequests.size(), 0);
    }

    void browseWithoutFileDialogsRaises()
    {
        // Removes every presenter. cleanup then destroys m_fileDialogs, which puts back the
        // presenter saved at its construction, so later tests are unaffected.
        TSeam<TFileDialogPresenter>::Set(nullptr);
        TFileNameEdit edit;
        QVERIFY_THROWS_EXCEPTION(EDialogError, edit.Browse());
    }

    void help_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("Help button") << "Button3";
        QTest::newRow("F1 on a choice") << "IB32Check";
        QTest::newRow("F1 in the file box") << "CustomEdit";
    }
    void help()
    {
        QFETCH(QString, trigger);
        Installation installation;
        // The new key is installed, so IB32Check is checked and CustomEdit starts disabled.
        QVERIFY(Install(*m_environment, Server32::NewKey, false, installation));
        const auto form = ShowForm();
        // Clicks and F1 need the form to be the active window, and F1 also needs focus on the
        // target control.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        if (trigger == QLatin1String("Button3")) {
            QTest::mouseClick(Control<QPushButton>(*form, "Button3"), Qt::LeftButton);
        } else {
            auto *target = form->findChild<QWidget *>(trigger);
            // A disabled control cannot take focus, so "Other" is clicked first to enable
            // CustomEdit.
            if (!target->isEnabled())
                QTest::mouseClick(Control<QRadioButton>(*form, "CustomCheck"), Qt::LeftButton, {},
                                  ClickPoint(Control<QRadioButton>(*form, "CustomCheck")));
            target->setFocus();
            QTest::keyClick(target, Qt::Key_F1);
        }
        // Every trigger must give exactly one help call naming the form's topic and leave the
        // dialog open.
        QCOMPARE(m_help->Calls, QStringList{"topic Form3"});
        QVERIFY(form->isVisible());
    }
};

// Creates the QApplication that the widgets need and runs each slot with its data rows. The moc
// include is needed because the test class is declared in this file.
QTEST_MAIN(TestUnit3)
#include "tst_unit3.moc"
