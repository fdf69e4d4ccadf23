/*
 * Scripted message box presenter: while alive it is the current TMessageBoxPresenter, restoring
 * the previous one when destroyed, and it records every request shown.
 */
#include "support/ScriptedMessageBoxes.h"

ScriptedMessageBoxes::ScriptedMessageBoxes()
    : m_previous(TSeam<TMessageBoxPresenter>::Set(this))
{
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    TSeam<TMessageBoxPresenter>::Set(m_previous);
}

TModalResult ScriptedMessageBoxes::Show(const TMessageBoxRequest &request)
{
    // Precedence of answers: queued answers first, then the default from SetDefaultAnswer, then
    // the request's own default button, and Cancel when there is none of these.
    m_requests.append(request);
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    if (m_defaultAnswer)
        return *m_defaultAnswer;
    if (request.DefaultButton)
        return ButtonResult(*request.DefaultButton);
    return TModalResult::mrCancel;
}

void ScriptedMessageBoxes::Answer(TModalResult result)
{
    m_answers.enqueue(result);
}

void ScriptedMessageBoxes::Answer(std::initializer_list<TModalResult> results)
{
    for (TModalResult result : results)
        m_answers.enqueue(result);
}

void ScriptedMessageBoxes::SetDefaultAnswer(std::optional<TModalResult> result)
{
    m_defaultAnswer = result;
}

const TMessageBoxRequest &ScriptedMessageBoxes::Last() const
{
    // Throws instead of returning a reference into an empty list.
    if (m_requests.isEmpty())
        throw Exception(QStringLiteral("No message box has been shown"));
    return m_requests.constLast();
}

void ScriptedMessageBoxes::Clear()
{
    // The default answer survives Clear; only SetDefaultAnswer(std::nullopt) removes it.
    m_requests.clear();
    m_answers.clear();
}
