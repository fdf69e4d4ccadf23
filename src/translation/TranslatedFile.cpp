/*
 * Adds a message file and its notes file to one unit of files, so that both are written together.
 */
#include "translation/TranslatedFile.h"

#include "msgfile/MsgFile.h"

void AddTranslatedFile(TFileUnit &unit, const QString &fileName, const TMsgData &messages,
                       const TMessageNotes &marks, TFileUnit::TPlace place)
{
    unit.Write(fileName, [&messages](QIODevice &device) { WriteMsgData(device, messages); }, place);
    AddNotesFile(unit, fileName, marks);
}
