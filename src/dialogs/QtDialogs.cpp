/*
 * Answers each TDialogPresenter request by forwarding it to a form. The text edit, font setup and
 * about box go to the instances passed to the constructor; the other requests go to static
 * functions that build their own form for each call.
 */
#include "dialogs/QtDialogs.h"

#include "dialogs/FillDialog.h"
#include "dialogs/LanguageDialog.h"
#include "dialogs/MemoryDialog.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "dialogs/Unit4.h"
#include "dialogs/Unit6.h"
#include "dialogs/fmAbout.h"

// Only references are held, so the three forms must outlive this presenter.
TQtDialogs::TQtDialogs(TForm2 &textEdit, TForm4 &fontSetup, TAboutBox &aboutBox)
    : m_textEdit(textEdit), m_fontSetup(fontSetup), m_aboutBox(aboutBox)
{
}

bool TQtDialogs::EditText(QByteArray &text, const QByteArray &original, bool &oem, const TEditExtras &extras)
{
    return m_textEdit.EditText(text, original, oem, extras);
}

bool TQtDialogs::SelectMessageFile(QString &fileName)
{
    return TForm3::SelectMessageFile(fileName);
}

bool TQtDialogs::ExecuteFontSetup()
{
    return m_fontSetup.ExecuteFontSetup();
}

bool TQtDialogs::EnterString(const QString &caption, const QString &prompt, QString &text, const QString &helpKey,
                             bool allowEmpty)
{
    return TStringEnterForm::EnterString(caption, prompt, text, helpKey, allowEmpty);
}

void TQtDialogs::ShowAboutBox()
{
    m_aboutBox.ShowAboutBox();
}

bool TQtDialogs::SelectTranslationLanguage(QString &code)
{
    return TLanguageForm::SelectLanguage(code);
}

bool TQtDialogs::AskFill(TFillChoice &choice, bool filterOn)
{
    return TFillForm::Ask(choice, filterOn);
}

bool TQtDialogs::AskMemoryChoice(TMemoryChoice &choice)
{
    return TMemoryForm::Ask(choice);
}

// Asks through a plain input box rather than the memory form.
bool TQtDialogs::AskMemoryPassword(const QString &where, QString &password)
{
    return TMemoryForm::AskPassword(where, password);
}
