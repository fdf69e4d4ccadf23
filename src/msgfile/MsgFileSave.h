#pragma once
// The save of a message file alone that never overwrites it in place, for
// anything that saves one the way the editing session does.

#include "msgfile/MsgData.h"

#include <QString>

// Writes Data as FileName through a unit of its own (FileUnit.h): a new
// temporary file beside it, synced, put in place with the previous file
// kept as the last backup. Raises what the failed step raised; the file
// then holds its previous contents.
void SaveMsgDataWithBackup(const QString &fileName, const TMsgData &data);
