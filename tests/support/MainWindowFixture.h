#pragma once
// The main window as start-up makes it, for the window's tests: with its
// text edit and font setup dialogs, translated by the English table, every
// question answered by a script (the dialogs, the message boxes, the file
// dialogs), over a message file of its own. Header only: the window's tests
// link the widgets, the support library does not.

#include "dialogs/Unit2.h"
#include "dialogs/Unit4.h"
#include "editor/MessageGrid.h"
#include "editor/Unit1.h"
#include "forms/FormTranslation.h"
#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "settings/ConfigUtils.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QToolButton>
#include <QtTest>

#include <memory>

// A message file of Texts, codes First, First + 1, ...
inline void WriteMessageFile(const QString &fileName, const QByteArrayList &texts, quint32 first)
{
    TMsgData data;
    data.SetHeader(QByteArray::fromHex("01000004000000000000000002000000"));
    for (const QByteArray &text : texts)
        data.AddMessage(first + quint32(data.Count()), text);
    SaveMsgData(fileName, data);
}

struct TMainWindowFixture
{
    // In a temporary folder of its own, or in Shared's, so that a second
    // window finds the settings the first one left. The file is x.msg there,
    // written by WriteFile.
    explicit TMainWindowFixture(TestEnvironment *shared = nullptr)
        : Environment(shared ? *shared : m_own.emplace()),
          File(Environment.path(QStringLiteral("x.msg")))
    {
        AppIni().CloseKey();
        AppIni().SetAppKey(LexivaneAppKey);
        Form1 = std::make_unique<TForm1>();
        Form2 = std::make_unique<TForm2>();
        Form4 = std::make_unique<TForm4>();
        Form1->AttachDialogs(Form2.get(), Form4.get());
        SetLanguage(QStringLiteral("ENGLISH"));
    }

    // The file's texts (codes First on), and its originals in its initial
    // backup when there are any.
    void WriteFile(const QByteArrayList &texts, quint32 first, const QByteArrayList &originals = {})
    {
        WriteMessageFile(File, texts, first);
        if (!originals.isEmpty())
            WriteMessageFile(InitialBackupName(File), originals, first);
    }

    // Shows the window (its settings read, the start-up request answered
    // with Cancel) active, the grid holding the keyboard.
    void Show()
    {
        Form1->show();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1.get()));
        QTRY_COMPARE(Dialogs.SelectMessageFileCalls, 1);
        Grid().setFocus();
    }
    void Open() { QVERIFY(Form1->Session().OpenDocument(File)); }
    void ShowAndOpen()
    {
        Show();
        Open();
    }

    // Confirms Text in the text edit dialog of message Index.
    void Edit(int index, const QByteArray &text)
    {
        Dialogs.OnEditText = [text](QByteArray &edited, const QByteArray &, bool &) {
            edited = text;
            return true;
        };
        Form1->Session().EditMessage(index);
        Dialogs.OnEditText = nullptr;
    }

    TMessageGrid &Grid() const { return Form1->Grid(); }
    QAction *Item(const char *name) const { return Form1->findChild<QAction *>(QLatin1String(name)); }
    QToolButton *Button(const char *name) const { return Form1->findChild<QToolButton *>(QLatin1String(name)); }

private:
    std::optional<TestEnvironment> m_own;

public:
    TestEnvironment &Environment;
    const QString File;
    ScriptedDialogs Dialogs;
    ScriptedMessageBoxes Boxes;
    ScriptedFileDialogs FileDialogs;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm4> Form4;
};
