#pragma once
// The grid's context menu over one message: edit it, keep it as is, and
// silence a check on it alone or bring one back.

class QMenu;
class TEditSession;

// Fills Menu with the commands for message Index of Session; nothing for
// no message.
void FillMessageMenu(QMenu &menu, TEditSession &session, int index);
