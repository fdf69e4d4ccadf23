/*
 * Saves one message file through a file unit of its own, writing it and then committing the unit.
 */
#include "msgfile/MsgFileSave.h"

#include "msgfile/FileUnit.h"
#include "msgfile/MsgFile.h"

void SaveMsgDataWithBackup(const QString &fileName, const TMsgData &data)
{
    TFileUnit unit(fileName);
    unit.Write(fileName, [&data](QIODevice &device) { WriteMsgData(device, data); },
               TFileUnit::TPlace::KeepLastBackup);
    unit.Commit();
}
