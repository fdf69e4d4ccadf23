/*
 * SHA-1 keys for pairs. A zero byte between the UTF-8 fields keeps ("ab","c") apart from
 * ("a","bc"), and OriginalDigest is the pair digest with an empty translation.
 */
#include "memory/PairDigest.h"

#include <QCryptographicHash>

QByteArray PairDigest(const QString &language, const QString &original, const QString &translation)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(language.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(original.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(translation.toUtf8());
    return hash.result();
}

QByteArray OriginalDigest(const QString &language, const QString &original)
{
    return PairDigest(language, original, QString());
}
