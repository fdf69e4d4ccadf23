/*
 * Forwards every dialog entry point to the TDialogPresenter plugged in through TSeam. The
 * presenter is looked up again on each call, so a presenter swapped between calls takes effect at
 * once. With none plugged in, each entry point throws EDialogError before anything is asked.
 */
#include "session/DialogEntryPoints.h"

#include "base/Exception.h"

namespace {

TDialogPresenter &Presenter()
{
    // A null result means nothing is plugged in; the presenter is not owned here.
    TDialogPresenter *presenter = TSeam<TDialogPresenter>::Get();
    if (!presenter)
        throw EDialogError(QStringLiteral("No dialogs are available to ask the user"));
    return *presenter;
}

} // namespace

bool EditText(QByteArray &text, const QByteArray &original, bool &oem, const TEditExtras &extras)
{
    // Text and Oem are passed on by reference, so the presenter's edits land directly in the
    // caller's variables.
    return Presenter().EditText(text, original, oem, extras);
}

bool SelectMessageFile(QString &fileName)
{
    return Presenter().SelectMessageFile(fileName);
}

bool ExecuteFontSetup()
{
    return Presenter().ExecuteFontSetup();
}

bool EnterString(const QString &caption, const QString &prompt, QString &text, const QString &helpKey,
                 bool allowEmpty)
{
    return Presenter().EnterString(caption, prompt, text, helpKey, allowEmpty);
}

void ShowAboutBox()
{
    Presenter().ShowAboutBox();
}

bool SelectTranslationLanguage(QString &code)
{
    return Presenter().SelectTranslationLanguage(code);
}

bool AskFill(TFillChoice &choice, bool filterOn)
{
    return Presenter().AskFill(choice, filterOn);
}

bool AskMemoryChoice(TMemoryChoice &choice)
{
    return Presenter().AskMemoryChoice(choice);
}

bool AskMemoryPassword(const QString &where, QString &password)
{
    return Presenter().AskMemoryPassword(where, password);
}
