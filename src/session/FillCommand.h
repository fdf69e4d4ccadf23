#pragma once
// Edit > Fill from memory...: asks what to fill (the lowest score, all
// untranslated messages or those the filter shows), fills them from the
// memory as one undo step and says how many were filled exactly, filled to
// review and left; the session decides, the window shows.

#include "session/DialogEntryPoints.h"

#include <functional>
#include <vector>

class TEditSession;

// Choice is the last answer, asked with and kept; Shown gives the messages
// the filter shows (ascending indices) while FilterOn.
void FillFromMemory(TEditSession &session, TFillChoice &choice, bool filterOn,
                    const std::function<std::vector<int>()> &shown);
