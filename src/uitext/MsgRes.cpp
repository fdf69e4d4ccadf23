/*
 * Looks up interface text by key and picks a count's singular or plural key.
 */
#include "uitext/MsgRes.h"

#include "uitext/LangUtils.h"

QString GetMsg(const QString &key)
{
    return FindTranslation(key);
}

QString CountKey(const QString &key, qint64 count)
{
    return count == 1 ? key + QStringLiteral("One") : key;
}
