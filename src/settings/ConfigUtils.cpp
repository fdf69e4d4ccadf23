/*
 * Stores settings as string values under the current user's registry, one subkey per section below
 * Software and the program key. TAppIni opens the program key on first use and opens a fresh
 * registry object for each access. Integers and booleans are kept as text and parsed as decimal or
 * hexadecimal. Fonts are kept as one value per attribute, named prefix.attribute. SetAppKey must
 * come before the first access, or EnsureOpen raises EAppIniError. TrySettings turns any Exception
 * from these calls into a log entry.
 */
#include "settings/ConfigUtils.h"

#include "diagnostics/LogUtils.h"

#include "base/Format.h"
#include "base/ListUtils.h"
#include "settings/TypeUtils.h"

#include <QMetaEnum>

namespace {

const QString SoftwareKey = QStringLiteral("\\Software");

// Returns -1 for anything but 0-9, a-f and A-F, which ParseHex takes as failure.
int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// One or more hexadecimal digits worth at most 32 bits, as their 32 bits.
std::optional<qint32> ParseHex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    // Accumulates in 64 bits, so the check after each digit catches a ninth significant digit
    // before anything wraps; leading zeros are allowed, so "000000FF" passes.
    quint64 value = 0;
    for (QChar c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + quint64(digit);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // Values above 0x7FFFFFFF come back negative: "FFFFFFFF" reads as -1.
    return static_cast<qint32>(static_cast<quint32>(value));
}

// An optional sign and one or more decimal digits, within 32 bits.
std::optional<qint32> ParseDecimal(QStringView text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    if (text.isEmpty())
        return std::nullopt;
    // The limit is one larger for negatives, so "-2147483648" is accepted while "2147483648" is
    // not.
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 value = 0;
    for (QChar c : text) {
        // Nothing is skipped: " 12" or "12 " fails, and ReadInteger then falls back to its
        // default.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<qint32>(negative ? -value : value);
}

std::optional<qint32> ParseInteger(const QString &text)
{
    // The 0x form needs at least one digit after it: "0x" alone is too short, goes on to
    // ParseDecimal and is rejected there.
    const bool cPrefix = text.size() > 2 && text.at(0) == QLatin1Char('0')
        && (text.at(1) == QLatin1Char('x') || text.at(1) == QLatin1Char('X'));
    if (cPrefix)
        return ParseHex(QStringView(text).mid(2));
    // A leading $ also marks hexadecimal: "$1F" gives 31, and "$" alone fails as empty digits.
    if (text.startsWith(QLatin1Char('$')))
        return ParseHex(QStringView(text).mid(1));
    return ParseDecimal(text);
}

QString ValueName(const QString &prefix, const char *attribute)
{
    return prefix + QLatin1Char('.') + QLatin1String(attribute);
}

QMetaEnum FontStyleType()
{
    return QMetaEnum::fromType<TFontStyles>();
}

void LoadStyle(TAppIni &store, const QString &section, const QString &prefix, TFontRecord &font)
{
    // An empty or missing value leaves the font's style as it is.
    const QString text = store.ReadString(section, ValueName(prefix, "Style"), QString());
    if (text.isEmpty())
        return;
    try {
        // The first character, the '*' that SaveFont writes, is dropped before the list is split;
        // the style is assigned only after NamesToSet returns, so a throw leaves the old style
        // whole.
        const quint32 bits = NamesToSet(SplitCommaList(text.mid(1)), FontStyleType());
        font.Style = TFontStyles::fromInt(static_cast<int>(bits));
    } catch (const ETypeUtilsError &) {
        // A style we cannot read keeps the one the font has.
    }
}

} // namespace

TAppIni::TAppIni() = default;

TAppIni::~TAppIni()
{
    CloseKey();
}

void TAppIni::SetAppKey(const QString &key)
{
    // The same key again keeps the open key; a different one closes it, so the next access opens
    // under the new key.
    if (key == m_appKey)
        return;
    CloseKey();
    m_appKey = key;
}

void TAppIni::EnsureOpen()
{
    if (m_registry)
        return;
    if (m_appKey.isEmpty())
        throw EAppIniError(QStringLiteral("No application key specified"));
    auto registry = std::make_unique<TRegistry>(RegistryRoot::CurrentUser);
    // SoftwareKey and the app key are joined with no separator added between them.
    const QString key = SoftwareKey + m_appKey;
    if (!registry->OpenKey(key, true))
        throw ERegistryException(Format(QStringLiteral("Failed to create key %s"), {key}));
    // Kept only after the open succeeds, so a failed open leaves m_registry empty and the next
    // access tries again.
    m_registry = std::move(registry);
}

void TAppIni::CloseKey()
{
    m_registry.reset();
}

QString TAppIni::SectionPath(const QString &section) const
{
    // Dereferences m_registry, so it needs EnsureOpen first; ReadString, WriteString and
    // EraseSection each call EnsureOpen before it.
    return QLatin1Char('\\') + m_registry->CurrentPath() + QLatin1Char('\\') + section;
}

// Each access opens the section in a registry object of its own, so that
// the program key stays open as it is.
QString TAppIni::ReadString(const QString &section, const QString &ident, const QString &defaultValue)
{
    EnsureOpen();
    const QString path = SectionPath(section);
    TRegistry key(RegistryRoot::CurrentUser);
    // Tries read-write first, then read-only; a section that opens neither way, or lacks the
    // value, gives the default rather than an error.
    if (!key.OpenKey(path, false) && !key.OpenKeyReadOnly(path))
        return defaultValue;
    if (!key.ValueExists(ident))
        return defaultValue;
    return key.ReadString(ident);
}

void TAppIni::WriteString(const QString &section, const QString &ident, const QString &value)
{
    EnsureOpen();
    TRegistry key(RegistryRoot::CurrentUser);
    // The section's key is created when missing; a failure raises ERegistryException naming the
    // section.
    if (!key.OpenKey(SectionPath(section), true))
        throw ERegistryException(Format(QStringLiteral("Failed to create key %s"), {section}));
    key.WriteString(ident, value);
}

void TAppIni::EraseSection(const QString &section)
{
    EnsureOpen();
    TRegistry key(RegistryRoot::CurrentUser);
    // Any false result from DeleteKey raises ERegistryException.
    if (!key.DeleteKey(SectionPath(section)))
        throw ERegistryException(Format(QStringLiteral("Failed to delete key %s"), {section}));
}

qint32 TAppIni::ReadInteger(const QString &section, const QString &ident, qint32 defaultValue)
{
    // An empty default means that a missing value, an empty value and unparsable text all end as
    // DefaultValue.
    const QString text = ReadString(section, ident, QString());
    return ParseInteger(text).value_or(defaultValue);
}

void TAppIni::WriteInteger(const QString &section, const QString &ident, qint32 value)
{
    // Always written as decimal, although hexadecimal is read too.
    WriteString(section, ident, QString::number(value));
}

bool TAppIni::ReadBool(const QString &section, const QString &ident, bool defaultValue)
{
    // Any nonzero number reads as true: "2" and "$FF" are true, "0" is false, and unparsable text
    // gives the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TAppIni::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

TAppIni &AppIni()
{
    // One store for the whole program, built on first use.
    static TAppIni store;
    return store;
}

std::optional<QString> PeekSetting(const QString &section, const QString &ident)
{
    TRegistry key(RegistryRoot::CurrentUser);
    // Uses its own read-only key under LexivaneAppKey instead of AppIni, so it creates no keys and
    // needs no SetAppKey; a missing section or value gives nullopt.
    if (!key.OpenKeyReadOnly(SoftwareKey + LexivaneAppKey + QLatin1Char('\\') + section) || !key.ValueExists(ident))
        return std::nullopt;
    return key.ReadString(ident);
}

void LoadFont(TAppIni &store, const QString &section, const QString &prefix, TFontAttrs attributes,
              TFontRecord &font)
{
    if (attributes.testFlag(faCharSet)) {
        const qint32 charSet = store.ReadInteger(section, ValueName(prefix, "CharSet"), font.CharSet);
        // Only the low byte is kept: a stored 460 (0x1CC) gives 204 (0xCC).
        font.CharSet = static_cast<quint8>(charSet & 0xFF);
    }
    if (attributes.testFlag(faColor))
        font.Color = store.ReadInteger(section, ValueName(prefix, "Color"), font.Color);
    if (attributes.testFlag(faSize))
        font.Size = qMax(1, store.ReadInteger(section, ValueName(prefix, "Size"), font.Size));
    if (attributes.testFlag(faName))
        font.Name = store.ReadString(section, ValueName(prefix, "Name"), font.Name);
    if (attributes.testFlag(faStyle))
        LoadStyle(store, section, prefix, font);
}

void SaveFont(TAppIni &store, const QString &section, const QString &prefix, TFontAttrs attributes,
              const TFontRecord &font)
{
    if (attributes.testFlag(faCharSet))
        store.WriteInteger(section, ValueName(prefix, "CharSet"), font.CharSet);
    if (attributes.testFlag(faColor))
        store.WriteInteger(section, ValueName(prefix, "Color"), font.Color);
    if (attributes.testFlag(faSize))
        store.WriteInteger(section, ValueName(prefix, "Size"), font.Size);
    if (attributes.testFlag(faName))
        store.WriteString(section, ValueName(prefix, "Name"), font.Name);
    if (attributes.testFlag(faStyle)) {
        QStringList names;
        SetToNames(static_cast<quint32>(font.Style.toInt()), FontStyleType(), names);
        // Written as '*' followed by the comma list, the form LoadStyle reads back by dropping the
        // first character.
        store.WriteString(section, ValueName(prefix, "Style"), QLatin1Char('*') + JoinCommaList(names));
    }
}

void LoadNamedFont(const QString &name, TFontRecord &font)
{
    // Named fonts live in LastSection as name.Font.attribute with every attribute, as in
    // "NormalFont.Font.Size".
    LoadFont(AppIni(), LastSection, name + QStringLiteral(".Font"), AllFontAttrs, font);
}

void SaveNamedFont(const QString &name, const TFontRecord &font)
{
    SaveFont(AppIni(), LastSection, name + QStringLiteral(".Font"), AllFontAttrs, font);
}

void TrySettings(const std::function<void()> &step)
{
    // Only exceptions derived from Exception are caught and logged; any other kind passes on to
    // the caller.
    try {
        step();
    } catch (const Exception &error) {
        LogFile().LogException(error);
    }
}
