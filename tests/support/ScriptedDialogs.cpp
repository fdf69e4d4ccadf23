/*
 * Implements the scripted dialog presenter. The constructor makes this object the current
 * TDialogPresenter through TSeam and keeps the one it replaced, which the destructor puts back, so
 * nested instances should end in reverse order of creation. Each dialog method records its call
 * first, then defers to its handler, and answers false (cancel) when the handler is empty.
 */
#include "support/ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs()
    : m_previous(TSeam<TDialogPresenter>::Set(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    TSeam<TDialogPresenter>::Set(m_previous);
}

bool ScriptedDialogs::EditText(QByteArray &text, const QByteArray &original, bool &oem, const TEditExtras &extras)
{
    // The call is recorded with text and oem as they came in, before either handler can change
    // them.
    EditTextCalls.append({text, original, oem, extras.PreviousOriginal, extras.Suggestions});
    if (OnEditExtras)
        OnEditExtras(extras);
    return OnEditText ? OnEditText(text, original, oem) : false;
}

bool ScriptedDialogs::SelectMessageFile(QString &fileName)
{
    ++SelectMessageFileCalls;
    return OnSelectMessageFile ? OnSelectMessageFile(fileName) : false;
}

bool ScriptedDialogs::ExecuteFontSetup()
{
    ++FontSetupCalls;
    return OnExecuteFontSetup ? OnExecuteFontSetup() : false;
}

bool ScriptedDialogs::EnterString(const QString &caption, const QString &prompt, QString &text,
                                  const QString &helpKey, bool allowEmpty)
{
    // The record keeps the initial text; caption, prompt, helpKey and allowEmpty reach only the
    // record, never the handler.
    EnterStringCalls.append({caption, prompt, text, helpKey, allowEmpty});
    return OnEnterString ? OnEnterString(text) : false;
}

void ScriptedDialogs::ShowAboutBox()
{
    ++AboutBoxCalls;
}

bool ScriptedDialogs::SelectTranslationLanguage(QString &code)
{
    SelectTranslationLanguageCalls.append(code);
    return OnSelectTranslationLanguage ? OnSelectTranslationLanguage(code) : false;
}

bool ScriptedDialogs::AskFill(TFillChoice &choice, bool filterOn)
{
    // filterOn is only recorded; the handler sees just the choice.
    AskFillCalls.append(filterOn);
    return OnAskFill ? OnAskFill(choice) : false;
}

bool ScriptedDialogs::AskMemoryChoice(TMemoryChoice &choice)
{
    ++AskMemoryChoiceCalls;
    return OnAskMemoryChoice ? OnAskMemoryChoice(choice) : false;
}

bool ScriptedDialogs::AskMemoryPassword(const QString &where, QString &password)
{
    AskMemoryPasswordCalls.append(where);
    return OnAskMemoryPassword ? OnAskMemoryPassword(password) : false;
}
