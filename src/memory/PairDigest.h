#pragma once
// The keys every store gives a pair: a digest of its language, original and
// translation (one pair per key: what keeps a pair learned twice, or by two
// programs at once, a single pair) and one of its language and original
// alone (what finds the exact matches of an original).

#include <QByteArray>
#include <QString>

[[nodiscard]] QByteArray PairDigest(const QString &language, const QString &original, const QString &translation);
[[nodiscard]] QByteArray OriginalDigest(const QString &language, const QString &original);
