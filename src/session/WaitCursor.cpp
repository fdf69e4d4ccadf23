#include "session/WaitCursor.h"

namespace {

int g_waitDepth = 0;
// The presenter that showed the wait cursor at the outermost BeginWait, so
// that only a cursor this nesting showed is taken away again, and by the
// one that showed it.
TWaitCursorPresenter *g_shownBy = nullptr;

} // namespace

void BeginWait()
{
    if (g_waitDepth++ > 0)
        return;
    g_shownBy = TSeam<TWaitCursorPresenter>::Get();
    if (g_shownBy)
        g_shownBy->ShowWaitCursor();
}

void EndWait()
{
    if (g_waitDepth == 0 || --g_waitDepth > 0)
        return;
    if (TWaitCursorPresenter *presenter = std::exchange(g_shownBy, nullptr))
        presenter->RestoreCursor();
}

int WaitDepth()
{
    return g_waitDepth;
}
