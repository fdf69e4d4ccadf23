/*
 * Row helpers shared by both SQL stores. PairColumns fixes the column order, PairOfRow reads a row
 * by those positions, and SqlPlaceholders builds the "?" list that gets one bound value per item.
 */
#include "memory/MemoryRows.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

const char PairColumns[] = "p.id, p.language, p.original, p.translation, p.origin_file, p.origin_code, p.seen";

TMemoryPair PairOfRow(const QSqlQuery &query)
{
    TMemoryPair pair;
    pair.Id = query.value(0).toLongLong();
    pair.Language = query.value(1).toString();
    pair.Original = query.value(2).toString();
    pair.Translation = query.value(3).toString();
    pair.OriginFile = query.value(4).toString();
    // A null origin_code leaves OriginCode empty rather than zero; a present one is read as 64-bit
    // and narrowed to quint32.
    if (!query.value(5).isNull())
        pair.OriginCode = quint32(query.value(5).toLongLong());
    pair.Seen = QDateTime::fromSecsSinceEpoch(query.value(6).toLongLong(), Qt::UTC);
    return pair;
}

QString SqlPlaceholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QLatin1Char(','));
}
