#pragma once
// The wait cursor around long operations (loads, saves, shell launches).
// Calls nest: the first BeginWait has the presenter show the wait cursor
// over the whole application (remembering the cursor shown before); the
// EndWait that brings the count back to 0 has it restore that cursor.
// Without a presenter plugged in (command-line tools, most tests) only the
// count is kept.

#include "base/Seam.h"

// Shows and takes away the wait cursor; the widgets plug one in.
class TWaitCursorPresenter
{
public:
    virtual ~TWaitCursorPresenter() = default;
    virtual void ShowWaitCursor() = 0;
    virtual void RestoreCursor() = 0;
};

// Shows the wait cursor (the first call of a nesting).
void BeginWait();

// Ends one BeginWait; the last one restores the cursor. An EndWait without a
// BeginWait does nothing.
void EndWait();

// How many BeginWait calls are waiting for their EndWait.
[[nodiscard]] int WaitDepth();

// Begins a wait for the lifetime of the object, so that the cursor comes
// back also when the work in between raises.
class TWaitScope
{
public:
    TWaitScope() { BeginWait(); }
    ~TWaitScope() { EndWait(); }
    TWaitScope(const TWaitScope &) = delete;
    TWaitScope &operator=(const TWaitScope &) = delete;
};
