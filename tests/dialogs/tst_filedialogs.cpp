// The file dialogs: the table's filters turned into Qt's name filters, the
// default extension, the open and save dialog components asking through the
// seam, and Qt's file dialog set up from a request and driven as a user
// would.

#include "dialogs/QtFileDialogs.h"
#include "forms/FormTranslation.h"
#include "help/HelpService.h"
#include "help/HelpUtils.h"
#include "session/FileDialogs.h"
#include "settings/ConfigUtils.h"
#include "support/RecordedHelp.h"
#include "support/TestEnvironment.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Answers file dialogs from a queue (nothing left: cancelled) and records
// every request; plugged in while it exists.
class ScriptedFileDialogs : public TFileDialogPresenter
{
public:
    // The constructor installs this object through the seam and keeps whatever presenter was there
    // before, so the destructor can put it back. Copying is deleted because every copy would hand
    // back the same previous presenter.
    ScriptedFileDialogs() : m_previous(TSeam<TFileDialogPresenter>::Set(this)) {}
    ~ScriptedFileDialogs() override { TSeam<TFileDialogPresenter>::Set(m_previous); }
    ScriptedFileDialogs(const ScriptedFileDialogs &) = delete;
    ScriptedFileDialogs &operator=(const ScriptedFileDialogs &) = delete;

    // Open and Save differ only in the word they record. Each keeps the request and takes the next
    // queued answer in FIFO order, so an empty queue and a queued nullopt both read as a cancelled
    // dialog.
    std::optional<QString> Open(const TFileDialogRequest &request) override
    {
        Calls << QStringLiteral("open");
        Requests.append(request);
        return Answers.isEmpty() ? std::nullopt : Answers.dequeue();
    }
    std::optional<QString> Save(const TFileDialogRequest &request) override
    {
        Calls << QStringLiteral("save");
        Requests.append(request);
        return Answers.isEmpty() ? std::nullopt : Answers.dequeue();
    }

    // Filled by the test before Execute; each presenter call consumes one element from the front.
    QQueue<std::optional<QString>> Answers;
    QStringList Calls;
    // Whole requests are kept so a test can compare every field after the component has returned.
    QList<TFileDialogRequest> Requests;

private:
    // The presenter installed before this one, possibly null; the destructor reinstalls it.
    TFileDialogPresenter *m_previous;
};

// Any kind other than "open" yields a save dialog, so the data rows use only "open" and "save".
std::unique_ptr<TFileDialog> MakeDialog(const QString &kind, QObject *owner = nullptr)
{
    if (kind == QLatin1String("open"))
        return std::make_unique<TOpenDialog>(owner);
    return std::make_unique<TSaveDialog>(owner);
}

// One thing a user does to the modal widget on top: returns false while the
// widget it waits for is not up yet.
using Step = std::function<bool(QWidget *top)>;

// Runs Show, which shows a modal file dialog, and carries out the steps in
// turn as their widgets come up. Whatever is still open seconds later is
// rejected, so that a fault fails the test instead of hanging it.
struct Script
{
    // A step leaves the queue only after it returns true for the current top widget, so steps run
    // strictly in order.
    QQueue<Step> steps;
    // Set once the five-second limit has forced a modal widget shut; tests require it to stay
    // false.
    bool timedOut = false;
    QStringList seen; // the class of every widget a step acted on

    // Returns whatever Show returns. The poll timer lives in this frame and keeps firing while
    // Show's modal dialog runs its own event loop. That is the only way the steps get to act,
    // because Show does not return until the dialog closes.
    template <typename Show>
    auto Run(Show show)
    {
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        // Each tick does nothing until some modal widget is active. Past the limit it closes that
        // widget instead of running steps. Otherwise it tries the head step; a false return leaves
        // the step queued for a later tick, for example a box step while the file dialog is still
        // on top.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *top = QApplication::activeModalWidget();
            if (!top)
                return;
            // The limit counts from the start of Run, not from the last step, so a whole script
            // must finish within five seconds.
            if (clock.elapsed() > 5000) {
                timedOut = true;
                if (auto *dialog = qobject_cast<QDialog *>(top))
                    dialog->reject();
                else
                    top->close();
                return;
            }
            // With no steps left, any further modal widget is left alone until the time limit
            // closes it.
            if (steps.isEmpty() || !steps.head()(top))
                return;
            // The class name is recorded before the step is dropped, so a failing test can print
            // which widgets the steps actually handled.
            seen << QLatin1String(top->metaObject()->className());
            steps.dequeue();
        });
        // The timer ticks every 10 ms and is started before Show, so it is already running when
        // the modal loop begins.
        poll.start(10);
        return show();
    }
};

QFileDialog *AsFileDialog(QWidget *top)
{
    // Yields null when the top modal widget is something else, such as a message box over the file
    // dialog; steps use this to wait.
    return qobject_cast<QFileDialog *>(top);
}

// Puts Name into the file dialog's name box and presses its accept button
// (Open or Save). The press comes a moment later, from the event loop, so
// that a box it opens can be answered by the next step.
Step TypeAndAccept(const QString &name)
{
    // Returns false, and is retried, until a QFileDialog is on top with a child edit named
    // "fileNameEdit" and a button box. The step therefore depends on the widget names of Qt's own
    // widget-based dialog.
    return [name](QWidget *top) {
        QFileDialog *dialog = AsFileDialog(top);
        if (!dialog)
            return false;
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (!edit || !buttons)
            return false;
        // An open dialog's box holds an Open button and a save dialog's box a Save button;
        // whichever exists is the one pressed.
        QPushButton *accept = buttons->button(QDialogButtonBox::Open) ? buttons->button(QDialogButtonBox::Open)
                                                                       : buttons->button(QDialogButtonBox::Save);
        if (!accept)
            return false;
        edit->setText(name);
        // A click made directly here would run the dialog's accept handling, including any message
        // box with its own modal loop, before this step returns and is dequeued. The box step
        // would then never reach the head of the queue. Passing accept as the context object drops
        // the click if the button is gone first.
        QTimer::singleShot(0, accept, [accept] { QTest::mouseClick(accept, Qt::LeftButton); });
        return true;
    };
}

Step CancelFileDialog()
{
    // Rejects directly. It is queued when a typed name is expected to be refused or declined,
    // because the dialog then stays open and nothing else would close it before the time limit.
    return [](QWidget *top) {
        QFileDialog *dialog = AsFileDialog(top);
        if (!dialog)
            return false;
        dialog->reject();
        return true;
    };
}

// Answers Qt's message box on top of the file dialog with Button.
Step AnswerBox(QMessageBox::StandardButton button, QString *text = nullptr)
{
    // When text is given, it receives the box's message before the answer, so the test can check
    // which file or folder the box names. If the box lacks the requested button it is closed
    // instead and the step still counts as done; the expected result then shows the mismatch.
    return [button, text](QWidget *top) {
        auto *box = qobject_cast<QMessageBox *>(top);
        if (!box)
            return false;
        if (text)
            *text = box->text();
        if (QAbstractButton *pressed = box->button(button))
            QTest::mouseClick(pressed, Qt::LeftButton);
        else
            box->close();
        return true;
    };
}

} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT

private:
    // Created in init and destroyed in cleanup, so each test function gets a fresh root folder
    // from m_environment->root() to create files under.
    std::unique_ptr<TestEnvironment> m_environment;

private Q_SLOTS:
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        // The application key is set again for every test, after the fresh environment is in
        // place.
        AppIni().SetAppKey(LexivaneAppKey);
    }
    void cleanup() { m_environment.reset(); }

    // Each description|patterns pair becomes "description (patterns)", with blanks around patterns
    // trimmed. A pattern whose lower-case form differs gains that form right after it, unless both
    // cases are listed, and "*.*" becomes "*". A pair with empty patterns, or a trailing
    // description without patterns, is dropped. An empty description leaves only the patterns.
    // Example: "Texts|*.TXT;*.Doc" gives "Texts (*.TXT *.txt *.Doc *.doc)".
    void qtNameFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("message files") << "Message files (*.MSG)|*.MSG|All files (*.*)|*.*"
                                       << QStringList{"Message files (*.MSG *.msg)", "All files (*)"};
        QTest::newRow("dump files") << "Dump files (*.OUT)|*.OUT|All files (*.*)|*.*"
                                    << QStringList{"Dump files (*.OUT *.out)", "All files (*)"};
        QTest::newRow("backup files") << "Backup files (*.BACKUP)|*.BACKUP"
                                      << QStringList{"Backup files (*.BACKUP *.backup)"};
        QTest::newRow("several patterns") << "Texts|*.TXT;*.Doc" << QStringList{"Texts (*.TXT *.txt *.Doc *.doc)"};
        QTest::newRow("lower case given") << "Logs (*.log)|*.log" << QStringList{"Logs (*.log)"};
        QTest::newRow("both cases given") << "M|*.msg;*.MSG" << QStringList{"M (*.msg *.MSG)"};
        QTest::newRow("blanks around patterns") << "M| *.MSG ; *.BAK " << QStringList{"M (*.MSG *.msg *.BAK *.bak)"};
        QTest::newRow("any file among others") << "Some|*.*;*.MSG" << QStringList{"Some (* *.MSG *.msg)"};
        QTest::newRow("description without patterns") << "Message files (*.MSG)|*.MSG|All files"
                                                      << QStringList{"Message files (*.MSG *.msg)"};
        QTest::newRow("empty patterns") << "Nothing||All|*.*" << QStringList{"All (*)"};
        QTest::newRow("no description") << "|*.MSG" << QStringList{"*.MSG *.msg"};
        QTest::newRow("parentheses inside the description") << "Files (old) kept|*.BAK"
                                                            << QStringList{"Files (old) kept (*.BAK *.bak)"};
        QTest::newRow("empty filter") << "" << QStringList{};
    }
    void qtNameFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(QtNameFilters(filter), expected);
    }

    // The extension is added only when the last path component contains no dot. An existing
    // extension of any kind, a trailing dot or a leading dot keeps the name, and a dot in a folder
    // name does not count. An empty default extension, a name ending in a slash or an empty name
    // are returned unchanged. A default extension given with its dot gets no second dot:
    // "/tmp/file" with ".OUT" gives "/tmp/file.OUT".
    void addDefaultExt_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("defaultExt");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no extension") << "/tmp/dir/file" << "MSG" << "/tmp/dir/file.MSG";
        QTest::newRow("relative name") << "file" << "OUT" << "file.OUT";
        QTest::newRow("has an extension") << "/tmp/file.msg" << "MSG" << "/tmp/file.msg";
        QTest::newRow("other extension") << "/tmp/file.txt" << "MSG" << "/tmp/file.txt";
        QTest::newRow("dot only in the folder") << "/tmp/dir.old/file" << "MSG" << "/tmp/dir.old/file.MSG";
        QTest::newRow("trailing dot") << "/tmp/file." << "MSG" << "/tmp/file.";
        QTest::newRow("hidden file") << "/tmp/.profile" << "MSG" << "/tmp/.profile";
        QTest::newRow("no default extension") << "/tmp/file" << "" << "/tmp/file";
        QTest::newRow("default extension with its dot") << "/tmp/file" << ".OUT" << "/tmp/file.OUT";
        QTest::newRow("folder only") << "/tmp/dir/" << "MSG" << "/tmp/dir/";
        QTest::newRow("empty name") << "" << "MSG" << "";
    }
    void addDefaultExt()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, defaultExt);
        QFETCH(QString, expected);
        QCOMPARE(AddDefaultExt(fileName, defaultExt), expected);
    }

    // A chosen name that has an extension is kept as answered. One without an extension gets
    // DefaultExt, so "/d.e/y" becomes "/d.e/y.MSG" because its only dot is in the folder. A cancel
    // makes Execute return false and leaves FileName at the value set before.
    void componentExecute_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("fileName"); // after
        // A default-constructed optional is the queued answer that stands for a cancelled dialog.
        const std::optional<QString> cancelled;
        QTest::newRow("chosen") << std::optional<QString>("/d/y.out") << true << "/d/y.out";
        QTest::newRow("no extension") << std::optional<QString>("/d.e/y") << true << "/d.e/y.MSG";
        QTest::newRow("cancelled") << cancelled << false << "/start/first.msg";
    }
    void componentExecute()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, result);
        QFETCH(QString, fileName);
        // Constructed before Execute so the seam points at it; leaving the test restores the
        // previous presenter.
        ScriptedFileDialogs presenter;
        presenter.Answers.enqueue(answer);
        const auto dialog = std::make_unique<TSaveDialog>();
        // A fresh save dialog starts with ofHideReadOnly alone. SetOptions below replaces the
        // whole set, as the request's Options, which lack ofHideReadOnly, confirm.
        QCOMPARE(dialog->Options(), TOpenOptions(TOpenOption::ofHideReadOnly));
        dialog->SetTitle(QStringLiteral("Title"));
        dialog->SetFilter(QStringLiteral("Message files (*.MSG)|*.MSG"));
        dialog->SetDefaultExt(QStringLiteral("MSG"));
        dialog->SetFileName(QStringLiteral("/start/first.msg"));
        dialog->SetInitialDir(QStringLiteral("/start"));
        dialog->SetOptions(TOpenOption::ofOverwritePrompt | TOpenOption::ofPathMustExist | TOpenOption::ofShowHelp);
        // A help context set through the generic helper must reach the request as HelpContext.
        SetHelpContext(dialog.get(), 1);

        QCOMPARE(dialog->Execute(), result);
        // Exactly one call, and it is "save" because the component is a TSaveDialog.
        QCOMPARE(presenter.Calls, QStringList{QStringLiteral("save")});
        const TFileDialogRequest &request = presenter.Requests.first();
        QCOMPARE(request.Title, QStringLiteral("Title"));
        QCOMPARE(request.Filter, QStringLiteral("Message files (*.MSG)|*.MSG"));
        QCOMPARE(request.DefaultExt, QStringLiteral("MSG"));
        // The request carries the name set before the dialog ran, not the answer the presenter
        // gives.
        QCOMPARE(request.FileName, QStringLiteral("/start/first.msg"));
        QCOMPARE(request.InitialDir, QStringLiteral("/start"));
        QCOMPARE(request.Options,
                 TOpenOption::ofOverwritePrompt | TOpenOption::ofPathMustExist | TOpenOption::ofShowHelp);
        QCOMPARE(request.HelpContext, 1);
        QCOMPARE(dialog->FileName(), fileName);
    }

    // A dialog starts where the last confirmed one ended.
    void componentStartsWithLastChoice()
    {
        // Only one answer is queued. The first Execute takes it, and the second finds the queue
        // empty and is cancelled. Its request already starts from the first answer, and the cancel
        // leaves FileName unchanged.
        ScriptedFileDialogs presenter;
        presenter.Answers.enqueue(QStringLiteral("/a/first.out"));
        TSaveDialog dialog;
        dialog.SetDefaultExt(QStringLiteral("OUT"));
        QVERIFY(dialog.Execute());
        QVERIFY(!dialog.Execute());
        QCOMPARE(presenter.Requests.size(), 2);
        QCOMPARE(presenter.Requests.at(0).FileName, QString());
        QCOMPARE(presenter.Requests.at(1).FileName, QStringLiteral("/a/first.out"));
        QCOMPARE(dialog.FileName(), QStringLiteral("/a/first.out"));
    }

    void componentWithoutPresenterRaises()
    {
        // With no presenter installed, Execute must raise EDialogError rather than return false.
        TSeam<TFileDialogPresenter>::Set(nullptr);
        TSaveDialog dialog;
        QVERIFY_THROWS_EXCEPTION(EDialogError, dialog.Execute());
    }

    // The language table sets the components' settings by name.
    void componentPropertiesFromTheTable_data()
    {
        // Each row names a form, a component and a key as they appear in the English table; kind
        // chooses the open or save component.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("filter");
        QTest::newRow("dump dialog") << "save" << "SaveDialog1" << "Form1.SaveDialog1.Filter"
                                     << "Dump files (*.OUT)|*.OUT|All files (*.*)|*.*";
        QTest::newRow("save-as dialog") << "save" << "SaveDialog2" << "Form1.SaveDialog2.Filter"
                                        << "Message files (*.MSG)|*.MSG|All files (*.*)|*.*";
        QTest::newRow("restore dialog") << "open" << "OpenDialog1" << "Form3.OpenDialog1.Filter"
                                        << "Backup files (*.BACKUP)|*.BACKUP|All files (*.*)|*.*";
    }
    void componentPropertiesFromTheTable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, filter);
        // The English table is added only when it is not yet listed, because this runs once per
        // data row.
        if (!LanguageNames().contains(QLatin1String(EnglishLanguageEntry)))
            AddLanguage(QLatin1String(EnglishLanguageEntry), EnglishTable());
        QStringList keys;
        QStringList values;
        // LoadLanguageTable fills parallel lists: keys.at(i) pairs with values.at(i), so the key's
        // index locates its value.
        LoadLanguageTable(QStringLiteral("ENGLISH"), keys, values);
        const qsizetype row = keys.indexOf(key);
        QVERIFY(row >= 0);

        QWidget form;
        // The form is named after the key's first section and SetFormProperty receives the rest.
        // For "Form1.SaveDialog1.Filter" the form is "Form1" and the path is "SaveDialog1.Filter",
        // which must reach the child named SaveDialog1.
        form.setObjectName(key.section(QLatin1Char('.'), 0, 0));
        const auto dialog = MakeDialog(kind, &form);
        dialog->setObjectName(name);
        SetFormProperty(&form, key.section(QLatin1Char('.'), 1), values.at(row));
        QCOMPARE(dialog->Filter(), filter);
    }

    void componentPropertiesByName_data()
    {
        // The field column indexes the list built for the comparison below. Property names in
        // other letter cases must still find their field.
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("field"); // of Filter, Title, DefaultExt, FileName, InitialDir
        QTest::newRow("Filter") << "Filter" << 0;
        QTest::newRow("Title, other case") << "title" << 1;
        QTest::newRow("DefaultExt, other case") << "DEFAULTEXT" << 2;
        QTest::newRow("FileName") << "FileName" << 3;
        QTest::newRow("InitialDir") << "InitialDir" << 4;
    }
    void componentPropertiesByName()
    {
        QFETCH(QString, property);
        QFETCH(int, field);
        TOpenDialog dialog;
        const QString value = QStringLiteral("value of ") + property;
        SetComponentProperty(&dialog, property, value);
        const TFileDialogRequest &request = dialog.Request();
        // Five empty strings with only the set field filled. Every other request field must stay
        // empty, so the name reached exactly one field: "title" with field 1 expects {"", "value
        // of title", "", "", ""}.
        QStringList expected(5);
        expected[field] = value;
        QCOMPARE((QStringList{request.Filter, request.Title, request.DefaultExt, request.FileName, request.InitialDir}),
                 expected);
    }

    // Qt's dialog as a request sets it up.
    void qtDialogSetUp_data()
    {
        // ofFileMustExist selects ExistingFile mode, otherwise AnyFile. Overwrite confirmation
        // follows ofOverwritePrompt and the help button ofShowHelp. The dialog starts in
        // FileName's folder when it has one, otherwise in InitialDir, and the name box shows only
        // the file part. "<root>" stands for the test's root folder.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("confirmsOverwrite");
        QTest::addColumn<bool>("helpButton");
        QTest::addColumn<QString>("startDir");
        QTest::addColumn<QString>("nameShown");
        const int open = int(TOpenOption::ofHideReadOnly | TOpenOption::ofFileMustExist);
        const int save = int(TOpenOption::ofHideReadOnly | TOpenOption::ofOverwritePrompt | TOpenOption::ofPathMustExist
                             | TOpenOption::ofShowHelp);
        QTest::newRow("open an existing file") << "open" << open << "<root>/start/first.msg"
                                               << int(QFileDialog::ExistingFile) << false << false << "<root>/start"
                                               << "first.msg";
        QTest::newRow("open any name") << "open" << int(TOpenOption::ofHideReadOnly) << "" << int(QFileDialog::AnyFile)
                                       << false << false << "<root>/initial" << "";
        QTest::newRow("save, asking before overwriting") << "save" << save << "new.msg" << int(QFileDialog::AnyFile)
                                                         << true << true << "<root>/initial" << "new.msg";
        QTest::newRow("save without asking") << "save" << int(TOpenOption::ofHideReadOnly) << ""
                                              << int(QFileDialog::AnyFile) << false << false << "<root>/initial" << "";
    }
    void qtDialogSetUp()
    {
        QFETCH(QString, kind);
        QFETCH(int, options);
        QFETCH(QString, fileName);
        QFETCH(int, fileMode);
        QFETCH(bool, confirmsOverwrite);
        QFETCH(bool, helpButton);
        QFETCH(QString, startDir);
        QFETCH(QString, nameShown);
        const QString root = m_environment->root();
        // Both folders are created so the request can point at real directories inside the root,
        // and the directory the dialog opens in can be compared by absolute path.
        QVERIFY(QDir().mkpath(root + QStringLiteral("/start")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/initial")));
        TFileDialogRequest request;
        request.Title = QStringLiteral("Pick a file");
        request.Filter = QStringLiteral("Message files (*.MSG)|*.MSG|All files (*.*)|*.*");
        request.DefaultExt = QStringLiteral("MSG");
        request.FileName = QString(fileName).replace(QLatin1String("<root>"), root);
        request.InitialDir = root + QStringLiteral("/initial");
        request.Options = TOpenOptions(options);
        request.HelpContext = 1;

        // Each field holds one setting read from the live dialog; the -1 modes show that the step
        // never ran.
        struct Seen
        {
            QString title;
            QStringList filters;
            QString suffix;
            int fileMode = -1;
            int acceptMode = -1;
            bool confirmsOverwrite = false;
            bool helpButton = false;
            QString dir;
            QString name;
        } seen;
        Script script;
        // The only step waits for the file dialog, reads its settings and then rejects it, so the
        // presenter call returns.
        script.steps.enqueue([&](QWidget *top) {
            QFileDialog *dialog = AsFileDialog(top);
            if (!dialog)
                return false;
            seen.title = dialog->windowTitle();
            seen.filters = dialog->nameFilters();
            seen.suffix = dialog->defaultSuffix();
            seen.fileMode = int(dialog->fileMode());
            seen.acceptMode = int(dialog->acceptMode());
            // Confirmation is on exactly when the DontConfirmOverwrite option is off.
            seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            seen.helpButton = buttons && buttons->button(QDialogButtonBox::Help);
            seen.dir = dialog->directory().absolutePath();
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // A missing name box is recorded as a marker that matches no row's expected name.
            seen.name = edit ? edit->text() : QStringLiteral("<no name box>");
            dialog->reject();
            return true;
        });
        TQtFileDialogs presenter;
        const std::optional<QString> chosen = script.Run([&] {
            return kind == QLatin1String("open") ? presenter.Open(request) : presenter.Save(request);
        });
        QVERIFY(!script.timedOut);
        // The dialog was rejected, so the presenter must report a cancel.
        QVERIFY(!chosen);
        QCOMPARE(seen.title, QStringLiteral("Pick a file"));
        // Filters and suffix are the same in every row because the request's Filter and DefaultExt
        // never change.
        QCOMPARE(seen.filters, (QStringList{"Message files (*.MSG *.msg)", "All files (*)"}));
        QCOMPARE(seen.suffix, QStringLiteral("MSG"));
        QCOMPARE(seen.fileMode, fileMode);
        QCOMPARE(seen.acceptMode,
                 int(kind == QLatin1String("open") ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave));
        QCOMPARE(seen.confirmsOverwrite, confirmsOverwrite);
        QCOMPARE(seen.helpButton, helpButton);
        QCOMPARE(seen.dir, QString(startDir).replace(QLatin1String("<root>"), root));
        QCOMPARE(seen.name, nameShown);
    }

    // What Qt's dialog answers for what the user types, and the questions
    // and refusals on the way.
    void qtDialogAnswers_data()
    {
        // Opening a missing file with ofFileMustExist shows no box and leaves the dialog open.
        // Saving over an existing file with ofOverwritePrompt asks first: Yes returns the name, No
        // keeps the dialog open. A name typed without an extension gets the default extension
        // before the check, so "old" is asked about as "old.MSG". With ofPathMustExist, a missing
        // folder raises a box naming it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("boxAnswer");     // QMessageBox::NoButton: no box expected
        QTest::addColumn<QString>("boxMentions");
        QTest::addColumn<QString>("expected");  // empty: cancelled
        const int mustExist = int(TOpenOption::ofHideReadOnly | TOpenOption::ofFileMustExist);
        const int overwrite = int(TOpenOption::ofHideReadOnly | TOpenOption::ofOverwritePrompt);
        const int pathMustExist = int(TOpenOption::ofHideReadOnly | TOpenOption::ofPathMustExist);
        const int none = int(QMessageBox::NoButton);
        QTest::newRow("open an existing file") << "open" << mustExist << "<root>/old.msg" << none << "" << "<root>/old.msg";
        QTest::newRow("open without its extension") << "open" << mustExist << "<root>/old" << none << "" << "<root>/old.MSG";
        QTest::newRow("open a missing file") << "open" << mustExist << "<root>/missing.msg" << none << "" << "";
        QTest::newRow("save a new file") << "save" << overwrite << "<root>/new" << none << "" << "<root>/new.MSG";
        QTest::newRow("save over a file, Yes") << "save" << overwrite << "<root>/old.msg" << int(QMessageBox::Yes)
                                               << "old.msg" << "<root>/old.msg";
        QTest::newRow("save over a file, No") << "save" << overwrite << "<root>/old.msg" << int(QMessageBox::No)
                                              << "old.msg" << "";
        QTest::newRow("save over a file typed without extension")
            << "save" << overwrite << "<root>/old" << int(QMessageBox::Yes) << "old.MSG" << "<root>/old.MSG";
        QTest::newRow("save over a file without asking")
            << "save" << int(TOpenOption::ofHideReadOnly) << "<root>/old.msg" << none << "" << "<root>/old.msg";
        QTest::newRow("save into a missing folder") << "save" << pathMustExist << "<root>/nowhere/x.msg"
                                                    << int(QMessageBox::Ok) << "nowhere" << "";
        QTest::newRow("save into a missing folder, allowed")
            << "save" << int(TOpenOption::ofHideReadOnly) << "<root>/nowhere/x.msg" << none << ""
            << "<root>/nowhere/x.msg";
    }
    void qtDialogAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(int, options);
        QFETCH(QString, typed);
        QFETCH(int, boxAnswer);
        QFETCH(QString, boxMentions);
        QFETCH(QString, expected);
        const QString root = m_environment->root();
        // Both letter cases are written so that rows typing "old" find an existing "old.MSG" once
        // the default extension is added, next to "old.msg".
        QVERIFY(WriteWholeFile(root + QStringLiteral("/old.msg"), "old"));
        QVERIFY(WriteWholeFile(root + QStringLiteral("/old.MSG"), "old"));
        TFileDialogRequest request;
        request.Filter = QStringLiteral("Message files (*.MSG)|*.MSG|All files (*.*)|*.*");
        request.DefaultExt = QStringLiteral("MSG");
        request.InitialDir = root;
        request.Options = TOpenOptions(options);

        Script script;
        QString boxText;
        // The queue follows what a user meets: the file dialog, then a box if one is expected,
        // then a cancel if the name will not be taken.
        script.steps.enqueue(TypeAndAccept(QString(typed).replace(QLatin1String("<root>"), root)));
        if (boxAnswer != int(QMessageBox::NoButton))
            script.steps.enqueue(AnswerBox(QMessageBox::StandardButton(boxAnswer), &boxText));
        // A refused or declined name leaves the dialog open.
        if (expected.isEmpty())
            script.steps.enqueue(CancelFileDialog());
        TQtFileDialogs presenter;
        const std::optional<QString> chosen = script.Run([&] {
            return kind == QLatin1String("open") ? presenter.Open(request) : presenter.Save(request);
        });
        QVERIFY(!script.timedOut);
        // Every queued step must have run; on failure the message lists the class of each widget
        // the steps handled, showing where the script stopped.
        QVERIFY2(script.steps.isEmpty(), qPrintable(script.seen.join(QLatin1Char(','))));
        if (!boxMentions.isEmpty())
            QVERIFY2(boxText.contains(boxMentions), qPrintable(boxText));
        if (expected.isEmpty())
            QVERIFY(!chosen);
        else
            QCOMPARE(chosen.value_or(QStringLiteral("<cancelled>")), QString(expected).replace(QLatin1String("<root>"), root));
    }

    void qtDialogHelpButton()
    {
        TRecordedHelp help;
        // The recorded help service is uninstalled before the first check, because a failing check
        // returns early and would leave the seam pointing at this local.
        TSeam<THelpService>::Set(&help);
        TFileDialogRequest request;
        request.Options = TOpenOption::ofShowHelp;
        request.HelpContext = 1;
        request.InitialDir = m_environment->root();
        Script script;
        script.steps.enqueue([](QWidget *top) {
            QFileDialog *dialog = AsFileDialog(top);
            if (!dialog)
                return false;
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            // The Help button exists only with ofShowHelp; pressing it must ask the help service
            // for context 1, which is recorded as "context 1".
            if (QPushButton *button = buttons ? buttons->button(QDialogButtonBox::Help) : nullptr)
                QTest::mouseClick(button, Qt::LeftButton);
            // Help leaves the dialog open.
            if (dialog->isVisible())
                dialog->reject();
            return true;
        });
        TQtFileDialogs presenter;
        const std::optional<QString> chosen = script.Run([&] { return presenter.Save(request); });
        TSeam<THelpService>::Set(nullptr);
        QVERIFY(!script.timedOut);
        QVERIFY(!chosen);
        // Exactly one help request, carrying the request's HelpContext.
        QCOMPARE(help.Calls, QStringList{"context 1"});
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
