#pragma once
// The run of changes the journal's crash test makes, the same in the child
// that is killed and in the test that computes what each step shows: entries,
// undos and a redo, a replace all and an import, on a file of 60 messages.

#include "msgfile/MsgFile.h"
#include "session/EditSession.h"
#include "support/ScriptedDialogs.h"
#include "translation/PoFile.h"
#include "translation/TextReplace.h"
#include "translation/TranslationExchange.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace JournalScript {

constexpr int MessageCount = 60;

inline TMsgData File()
{
    TMsgData data;
    for (int i = 0; i < MessageCount; ++i)
        data.AddMessage(0x14000000u + quint32(i), "Message " + QByteArray::number(i) + " of the file");
    return data;
}

// The translations the import applies: messages 20 to 29.
inline TTranslationEntries Translations()
{
    TTranslationEntries entries;
    for (int i = 20; i < 30; ++i) {
        TTranslationEntry entry;
        entry.Code = 0x14000000u + quint32(i);
        entry.Original = "Message " + QByteArray::number(i) + " of the file";
        entry.Translation = "Importiert " + QByteArray::number(i);
        entries.push_back(entry);
    }
    return entries;
}

// Runs the steps on Session (which has the file open), calling Shown(K)
// after step K returned, when the window shows it.
inline void Run(TEditSession &session, ScriptedDialogs &dialogs, const std::function<void(int)> &shown)
{
    int step = 0;
    const auto enter = [&](int index) {
        dialogs.OnEditText = [index](QByteArray &text, const QByteArray &, bool &) {
            text = "Eintrag " + QByteArray::number(index);
            return true;
        };
        session.EditMessage(index);
        shown(++step);
    };
    for (int i = 0; i < 10; ++i)
        enter(i);
    session.UndoLastEntry();
    shown(++step);
    session.UndoLastEntry();
    shown(++step);
    session.Redo();
    shown(++step);
    const TTextReplacer replacer(QStringLiteral("Eintrag (\\d)"), QStringLiteral("Zeile \\1"), {true, true});
    session.ReplaceTexts(session.PreviewReplace(replacer));
    shown(++step);
    session.ImportTranslations(Translations(), {}, QStringLiteral("de.po"));
    shown(++step);
    for (int i = 30; i < 40; ++i)
        enter(i);
    session.UndoLastEntry();
    shown(++step);
}

} // namespace JournalScript
