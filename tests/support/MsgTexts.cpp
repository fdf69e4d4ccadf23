/*
 * Builds message stores from lists of texts, saves them as message files and reads texts back from
 * a store or a file, so tests can compare plain lists of byte arrays. Every other function here
 * goes through the code-list MakeStore.
 */
#include "support/MsgTexts.h"

#include "base/Exception.h"
#include "msgfile/MsgFile.h"
#include "support/MsgFileLayouts.h"

TMsgData MakeStore(const QList<quint32> &codes, const QList<QByteArray> &texts)
{
    TMsgData data;
    data.SetHeader(ServerHeader(1024, 0, 2, 0));
    // codes must hold at least as many entries as texts; codes beyond the last text are ignored.
    for (qsizetype i = 0; i < texts.size(); ++i)
        data.AddMessage(codes.at(i), texts.at(i));
    return data;
}

TMsgData MakeStore(const QList<QByteArray> &texts, quint32 firstCode)
{
    QList<quint32> codes;
    // Codes count up in unsigned arithmetic: firstCode 0x10 with three texts gives 0x10, 0x11,
    // 0x12, and 0xFFFFFFFF with two gives 0xFFFFFFFF, then 0.
    for (qsizetype i = 0; i < texts.size(); ++i)
        codes.append(firstCode + quint32(i));
    return MakeStore(codes, texts);
}

void WriteTexts(const QString &fileName, const QList<quint32> &codes, const QList<QByteArray> &texts)
{
    SaveMsgData(fileName, MakeStore(codes, texts));
}

void WriteTexts(const QString &fileName, const QList<QByteArray> &texts, quint32 firstCode)
{
    SaveMsgData(fileName, MakeStore(texts, firstCode));
}

QList<QByteArray> TextsOf(const TMsgData &data)
{
    QList<QByteArray> texts;
    texts.reserve(data.Count());
    for (int i = 0; i < data.Count(); ++i)
        texts.append(data.Texts(i));
    return texts;
}

QList<QByteArray> TextsOnDisk(const QString &fileName)
{
    try {
        return TextsOf(*LoadMsgData(fileName));
    } catch (const Exception &error) {
        return {"unreadable: " + error.Message().toUtf8()};
    }
}
