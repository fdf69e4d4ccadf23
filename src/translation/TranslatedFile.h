#pragma once
// A translated message file is written with its review file in one unit of
// files (FileUnit.h), so that no failure or kill leaves the one without the
// other; a caller that gives the file its initial backup adds that to the
// same unit.

#include "msgfile/FileUnit.h"
#include "msgfile/MsgData.h"
#include "translation/MessageNotes.h"

#include <QString>

// Adds Messages as the message file FileName, and its review file (or the
// removal of a stale one), to Unit.
void AddTranslatedFile(TFileUnit &unit, const QString &fileName, const TMsgData &messages,
                       const TMessageNotes &marks, TFileUnit::TPlace place);
