#pragma once
// The undo history of the editing session. Every change a translator makes
// (an entry in the edit dialog, an import, a replace all, a fill from the
// memory) is one step; a step keeps only what it changed: for each message
// it touched, the text, the OEM flag and its notes before and after,
// so that the history has no fixed depth and holds no more than the texts
// it changed.
//
// The history knows where the file on the disk stands in it (the point of
// the last load or save): the session is modified exactly when the history
// is not at that point.

#include "translation/MessageNotes.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// What one message holds that a change can alter.
struct TMessageState
{
    QByteArray Text;                 // stored form
    bool Oem = false;
    TMessageNote Note;               // the review mark, kept as is, silences, the note

    friend bool operator==(const TMessageState &a, const TMessageState &b)
    {
        return a.Text == b.Text && a.Oem == b.Oem && a.Note == b.Note;
    }
    friend bool operator!=(const TMessageState &a, const TMessageState &b) { return !(a == b); }
};

// One message changed by a step: by its index, with its code to check it.
struct TMessageChange
{
    int Index = 0;
    quint32 Code = 0;
    TMessageState Before;
    TMessageState After;
};

enum class TStepKind : quint8 { Entry, Import, Replace, Fill };

struct TEditStep
{
    TStepKind Kind = TStepKind::Entry;
    // What the step's name shows besides its kind: an import's file name.
    QString Subject;
    // Ascending by index; one change per message.
    std::vector<TMessageChange> Changes;
};

// The step's name as the Edit menu shows it after "Undo" or "Redo": "entry
// 0000272A", "import of fr.po", "replace of 37 texts".
[[nodiscard]] QString StepName(const TEditStep &step);

class TUndoHistory
{
public:
    // A new history: after a load the file on the disk is what the session
    // holds (Clean); after a revert to a backup it is not, until a save.
    void Reset(bool clean);

    // A step just done; it drops the steps that could have been redone.
    void Add(TEditStep step);

    // The step the next undo takes back, and the one the next redo does
    // again; null when there is none.
    [[nodiscard]] const TEditStep *NextUndo() const;
    [[nodiscard]] const TEditStep *NextRedo() const;
    // The session has undone NextUndo, or redone NextRedo.
    void Undone();
    void Redone();

    // The session holds what the disk holds now.
    void MarkSaved();
    // No point of the history is what the disk holds (a revert to a backup).
    void ForgetSavedPoint() { m_saved = -1; }
    [[nodiscard]] bool AtSavedPoint() const { return m_saved == m_position; }

    [[nodiscard]] int Count() const { return int(m_steps.size()); }
    [[nodiscard]] int Position() const { return m_position; }

private:
    std::vector<TEditStep> m_steps;
    int m_position = 0; // the steps before it are done
    int m_saved = 0;    // where the disk stands; -1 when no point of the history is on the disk
};
