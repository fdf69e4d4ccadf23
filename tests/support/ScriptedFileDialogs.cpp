/*
 * Plugs in through TSeam and restores the previous presenter when destroyed. Open and Save record
 * into separate lists but take their answers from one shared queue.
 */
#include "support/ScriptedFileDialogs.h"

ScriptedFileDialogs::ScriptedFileDialogs()
    : m_previous(TSeam<TFileDialogPresenter>::Set(this))
{
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    TSeam<TFileDialogPresenter>::Set(m_previous);
}

std::optional<QString> ScriptedFileDialogs::Open(const TFileDialogRequest &request)
{
    OpenRequests.append(request);
    return NextAnswer();
}

std::optional<QString> ScriptedFileDialogs::Save(const TFileDialogRequest &request)
{
    SaveRequests.append(request);
    return NextAnswer();
}

std::optional<QString> ScriptedFileDialogs::NextAnswer()
{
    if (m_answers.isEmpty())
        return std::nullopt;
    return m_answers.dequeue();
}
