#pragma once
// The program's own dialogs behind the dialog entry points. The text edit
// dialog, the font setup dialog and the about box are created once at
// start-up and reused, so this presenter only refers to them; the message
// file selection dialog, the input prompt and the translation language
// dialog are created for each question.

#include "session/DialogEntryPoints.h"

class TAboutBox;
class TForm2;
class TForm4;

class TQtDialogs : public TDialogPresenter
{
public:
    TQtDialogs(TForm2 &textEdit, TForm4 &fontSetup, TAboutBox &aboutBox);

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
    TForm2 &m_textEdit;
    TForm4 &m_fontSetup;
    TAboutBox &m_aboutBox;
};
