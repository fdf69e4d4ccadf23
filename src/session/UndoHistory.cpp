/*
 * Keeps the steps in a vector with a cursor, m_position, counting the steps done, and m_saved, the
 * cursor value the disk matches, or -1. Add cuts off the redo tail before appending. Undone and
 * Redone only move the cursor, so the session applies the step that NextUndo or NextRedo returned
 * and then calls them.
 */
#include "session/UndoHistory.h"

#include "base/Format.h"
#include "uitext/MsgRes.h"

QString StepName(const TEditStep &step)
{
    const int count = int(step.Changes.size());
    switch (step.Kind) {
    case TStepKind::Entry:
        // An entry step without changes is named with code 0.
        return Format(GetMsg(QStringLiteral("StepEntry")), {step.Changes.empty() ? 0u : step.Changes.front().Code});
    case TStepKind::Import:
        return Format(GetMsg(QStringLiteral("StepImport")), {step.Subject});
    case TStepKind::Replace:
        return Format(GetMsg(count == 1 ? QStringLiteral("StepReplaceOne") : QStringLiteral("StepReplace")), {count});
    case TStepKind::Fill:
        return Format(GetMsg(count == 1 ? QStringLiteral("StepFillOne") : QStringLiteral("StepFill")), {count});
    }
    return QString();
}

void TUndoHistory::Reset(bool clean)
{
    m_steps.clear();
    m_position = 0;
    // -1 never equals a position, so an unclean reset reads as modified until MarkSaved.
    m_saved = clean ? 0 : -1;
}

void TUndoHistory::Add(TEditStep step)
{
    // Example: with 5 steps at position 3, steps 3 and 4 go; a saved point of 4 becomes -1, while
    // one of 3 stays.
    m_steps.resize(size_t(m_position));
    // The point on the disk was among the steps dropped: it cannot be
    // reached again.
    if (m_saved > m_position)
        m_saved = -1;
    m_steps.push_back(std::move(step));
    ++m_position;
}

const TEditStep *TUndoHistory::NextUndo() const
{
    return m_position > 0 ? &m_steps[size_t(m_position - 1)] : nullptr;
}

const TEditStep *TUndoHistory::NextRedo() const
{
    return m_position < Count() ? &m_steps[size_t(m_position)] : nullptr;
}

void TUndoHistory::Undone()
{
    if (m_position > 0)
        --m_position;
}

void TUndoHistory::Redone()
{
    if (m_position < Count())
        ++m_position;
}

void TUndoHistory::MarkSaved()
{
    m_saved = m_position;
}
