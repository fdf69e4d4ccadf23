#pragma once
// The wait cursor drawn by Qt: the application's override cursor, a stack
// that remembers whatever was shown before.

#include "session/WaitCursor.h"

class TQtWaitCursor : public TWaitCursorPresenter
{
public:
    void ShowWaitCursor() override;
    void RestoreCursor() override;
};
