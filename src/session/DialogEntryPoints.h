#pragma once
// The dialogs as the editing session and the main window ask them: one entry
// point each, through one seam. The program plugs in the Qt dialogs
// (TQtDialogs); tests plug in a scripted presenter that answers as a user
// would, so that session logic runs without a screen.

#include "base/Exception.h"
#include "base/Seam.h"
#include "memory/TranslationMemory.h"
#include "settings/MemorySettings.h"
#include "translation/MessageNotes.h"
#include "translation/TranslationChecks.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A dialog was asked for while no dialogs are plugged in.
LEXIVANE_DECLARE_EXCEPTION(EDialogError);

// What the text edit dialog shows besides the text and its original.
struct TEditExtras
{
    // The original a message to review was translated from, shown beside
    // the original with what changed.
    std::optional<QByteArray> PreviousOriginal;
    // The memory's suggestions for the original, best first.
    std::vector<TSuggestion> Suggestions;
    // Takes a suggestion's pair out of the memory (null: no memory).
    std::function<void(qint64 id)> ForgetSuggestion;
    // The checks whose warnings the dialog names as the text is typed.
    TCheckOptions Checks = TCheckOptions(QList<TCheck>{});
    // Adds a word to the translator's words of the file's language, false
    // with Error set when they cannot be saved (null: no dictionary); the
    // dialog offers it over a misspelled word.
    std::function<bool(const QString &word, QString &error)> AddWord;
    // The message's notes: kept as is, the silenced checks (the warnings
    // the dialog names leave them out) and the translator's note, edited
    // in place when the user confirms (null: none shown).
    TMessageNote *Note = nullptr;
};

// What a fill from the memory is to do.
struct TFillChoice
{
    int MinScore = 75;
    bool ShownOnly = false;
};

class TDialogPresenter
{
public:
    virtual ~TDialogPresenter() = default;

    // The text edit dialog. Text arrives and returns in stored form (bytes,
    // line breaks as LF), in the OEM code page when Oem is set, else in the
    // ANSI code page; Original is the message's original text, shown
    // read-only; Extras what else the dialog shows. True when the user
    // confirmed (also with the text as it was); Text and Oem are then the
    // edited text and OEM state, otherwise unchanged.
    virtual bool EditText(QByteArray &text, const QByteArray &original, bool &oem, const TEditExtras &extras) = 0;

    // The message file selection dialog: true with the chosen existing file.
    virtual bool SelectMessageFile(QString &fileName) = 0;

    // The font setup dialog over its font slots: true when closed with OK.
    virtual bool ExecuteFontSetup() = 0;

    // The input prompt: true with the answer as typed.
    virtual bool EnterString(const QString &caption, const QString &prompt, QString &text,
                             const QString &helpKey, bool allowEmpty) = 0;

    // The about box, modally.
    virtual void ShowAboutBox() = 0;

    // The translation language dialog: the languages Qt knows, Code's
    // selected (none for an empty code); true with the code chosen.
    virtual bool SelectTranslationLanguage(QString &code) = 0;

    // The fill from the memory's question: the lowest score to use and
    // whether only the messages the filter shows are filled (offered while
    // FilterOn). True when the user confirmed.
    virtual bool AskFill(TFillChoice &choice, bool filterOn) = 0;

    // Options > Translation memory...: where the memory is; true with the
    // answer in Choice.
    virtual bool AskMemoryChoice(TMemoryChoice &choice) = 0;
    // The password of the shared memory Where names; true with it.
    virtual bool AskMemoryPassword(const QString &where, QString &password) = 0;
};

// The presenter is plugged in through TSeam<TDialogPresenter> (not owned).

// The entry points; each raises EDialogError when no presenter is plugged in.
bool EditText(QByteArray &text, const QByteArray &original, bool &oem, const TEditExtras &extras = {});
bool SelectMessageFile(QString &fileName);
bool ExecuteFontSetup();
bool EnterString(const QString &caption, const QString &prompt, QString &text, const QString &helpKey,
                 bool allowEmpty);
void ShowAboutBox();
bool SelectTranslationLanguage(QString &code);
bool AskFill(TFillChoice &choice, bool filterOn);
bool AskMemoryChoice(TMemoryChoice &choice);
bool AskMemoryPassword(const QString &where, QString &password);
