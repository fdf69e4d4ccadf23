#pragma once
// Dialogs answered by a script, for tests of code that asks the user: plugs
// itself in while it exists, records every question and answers through
// handlers the test sets. Without a handler every dialog is cancelled.

#include "session/DialogEntryPoints.h"

#include <QList>
#include <QStringList>
#include <functional>

class ScriptedDialogs : public TDialogPresenter
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    struct EditTextCall
    {
        QByteArray Text;
        QByteArray Original;
        bool Oem;
        std::optional<QByteArray> PreviousOriginal;
        std::vector<TSuggestion> Suggestions;
    };
    struct EnterStringCall
    {
        QString Caption;
        QString Prompt;
        QString Text;
        QString HelpKey;
        bool AllowEmpty;
    };

    // Handlers: change the in/out arguments and return whether the user
    // confirmed.
    std::function<bool(QByteArray &text, const QByteArray &original, bool &oem)> OnEditText;
    // Sees the edit dialog's extras before OnEditText answers, as the dialog
    // would use them (Add to my words).
    std::function<void(const TEditExtras &extras)> OnEditExtras;
    std::function<bool(QString &fileName)> OnSelectMessageFile;
    std::function<bool()> OnExecuteFontSetup;
    std::function<bool(QString &text)> OnEnterString;
    std::function<bool(QString &code)> OnSelectTranslationLanguage;
    std::function<bool(TFillChoice &choice)> OnAskFill;
    std::function<bool(TMemoryChoice &choice)> OnAskMemoryChoice;
    std::function<bool(QString &password)> OnAskMemoryPassword;

    QList<EditTextCall> EditTextCalls;
    int SelectMessageFileCalls = 0;
    int FontSetupCalls = 0;
    QList<EnterStringCall> EnterStringCalls;
    int AboutBoxCalls = 0;
    QStringList SelectTranslationLanguageCalls; // the code each was asked with
    QList<bool> AskFillCalls;                   // whether the filter was on, for each
    int AskMemoryChoiceCalls = 0;
    QStringList AskMemoryPasswordCalls; // where each asked for

    bool EditText(QByteArray &text, const QByteArray &original, bool &oem, const TEditExtras &extras) override;
    bool SelectMessageFile(QString &fileName) override;
    bool ExecuteFontSetup() override;
    bool EnterString(const QString &caption, const QString &prompt, QString &text, const QString &helpKey,
                     bool allowEmpty) override;
    void ShowAboutBox() override;
    bool SelectTranslationLanguage(QString &code) override;
    bool AskFill(TFillChoice &choice, bool filterOn) override;
    bool AskMemoryChoice(TMemoryChoice &choice) override;
    bool AskMemoryPassword(const QString &where, QString &password) override;

private:
    TDialogPresenter *m_previous;
};
