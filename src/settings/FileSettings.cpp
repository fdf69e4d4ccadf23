#include "settings/FileSettings.h"

#include "settings/CodePageChoice.h"
#include "settings/ConfigUtils.h"
#include "settings/TranslationLanguages.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace {

const QString FilesSection = LastSection + QStringLiteral("\\Files");
const QString OrderIdent = QStringLiteral("Order");
const QString FileNameIdent = QStringLiteral("FileName");
const QString LanguageIdent = QStringLiteral("TranslationLanguage");
const QString CodePageIdent = QStringLiteral("CodePage");

QString FullName(const QString &fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

// A file's key: a hash of its full path, in digits and lower-case letters,
// which a key name holds whatever the path's letters and separators.
QString FileKey(const QString &fullName)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(fullName.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

QString FileSection(const QString &key)
{
    return FilesSection + QLatin1Char('\\') + key;
}

// Ident of FileName's own settings; nullopt when it has none (also when its
// key holds another file's, of the same hash).
std::optional<QString> PeekOwn(const QString &fileName, const QString &ident)
{
    if (fileName.isEmpty())
        return std::nullopt;
    const QString fullName = FullName(fileName);
    const QString section = FileSection(FileKey(fullName));
    if (PeekSetting(section, FileNameIdent) != fullName)
        return std::nullopt;
    return PeekSetting(section, ident);
}

// Sets Ident of FileName's own settings; the file becomes the one set last,
// and the oldest beyond MaxRememberedFiles are dropped.
void WriteOwn(const QString &fileName, const QString &ident, const QString &value)
{
    TAppIni &store = AppIni();
    const QString fullName = FullName(fileName);
    const QString key = FileKey(fullName);
    const QString section = FileSection(key);
    if (store.ReadString(section, FileNameIdent, QString()) != fullName) {
        store.EraseSection(section); // another file's settings, of the same hash
        store.WriteString(section, FileNameIdent, fullName);
    }
    store.WriteString(section, ident, value);
    QStringList order = store.ReadString(FilesSection, OrderIdent, QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    order.removeAll(key);
    order.prepend(key);
    while (order.size() > MaxRememberedFiles)
        store.EraseSection(FileSection(order.takeLast()));
    store.WriteString(FilesSection, OrderIdent, order.join(QLatin1Char(',')));
}

} // namespace

QString TranslationLanguage(const QString &fileName)
{
    const QString own = KnownLanguageCode(PeekOwn(fileName, LanguageIdent).value_or(QString()));
    if (!own.isEmpty())
        return own;
    return KnownLanguageCode(PeekSetting(LastSection, LanguageIdent).value_or(QString()));
}

void SetTranslationLanguage(const QString &fileName, const QString &code)
{
    WriteOwn(fileName, LanguageIdent, code);
    AppIni().WriteString(LastSection, LanguageIdent, code);
}

CodePageNames FileCodePages(const QString &fileName)
{
    if (const std::optional<QString> own = PeekOwn(fileName, CodePageIdent)) {
        if (const std::optional<CodePageNames> pages = CodePageChoiceFromText(*own))
            return *pages;
    }
    return StoredCodePageChoice();
}

void SetFileCodePages(const QString &fileName, const CodePageNames &pages)
{
    WriteOwn(fileName, CodePageIdent, CodePageChoiceText(pages));
    StoreCodePageChoice(pages);
}

void CopyFileSettings(const QString &fileName, const QString &newName)
{
    if (FullName(fileName) == FullName(newName))
        return;
    // What NewName had of its own belonged to the file it was.
    if (PeekOwn(newName, FileNameIdent))
        AppIni().EraseSection(FileSection(FileKey(FullName(newName))));
    for (const QString &ident : {LanguageIdent, CodePageIdent}) {
        if (const std::optional<QString> value = PeekOwn(fileName, ident))
            WriteOwn(newName, ident, *value);
    }
}
