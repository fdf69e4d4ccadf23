#pragma once
// Stores and message files made of texts, and the texts of a store or of a
// file on disk, for comparing in tests.

#include "msgfile/MsgData.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A store of Texts behind the header the server's tools write (version 1.0,
// buckets of 1024 bytes, 2 levels): message i has the code Codes[i], or
// FirstCode + i.
TMsgData MakeStore(const QList<quint32> &codes, const QList<QByteArray> &texts);
TMsgData MakeStore(const QList<QByteArray> &texts, quint32 firstCode);

// The same saved as the message file FileName.
void WriteTexts(const QString &fileName, const QList<quint32> &codes, const QList<QByteArray> &texts);
void WriteTexts(const QString &fileName, const QList<QByteArray> &texts, quint32 firstCode);

// Every message's text, in order.
QList<QByteArray> TextsOf(const TMsgData &data);

// The texts of a message file as the format's reader finds them; a file it
// refuses gives one entry "unreadable: " and the reason, which then shows up
// in the comparison that follows instead of ending the test.
QList<QByteArray> TextsOnDisk(const QString &fileName);
