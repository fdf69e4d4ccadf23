/*
 * Keeps registry keys and their values in one .reg text file per root. TRegistry turns key paths,
 * absolute or relative to the open key, into components and hands them to its Hive. The Hive holds
 * the file's lines and an index of key sections and value entries, which Parse rebuilds. Each
 * change first calls Load to read the file afresh, then edits a copy of the lines, and Save writes
 * that copy before adopting it. Keys match by their case-folded joined path; value names match
 * ignoring case.
 */
#include "platform/Registry.h"

#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>
#include <vector>

namespace {

// Both the first component every section header must have and the file's base name.
QString RootName(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                              : QStringLiteral("HKEY_CURRENT_USER");
}

// "SOFTWARE\\X\\\\Y\\" gives SOFTWARE, X, Y: empty components are dropped.
QStringList SplitKeyPath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Returned rather than thrown, so callers write "throw InvalidDataType(name)".
ERegistryException InvalidDataType(const QString &name)
{
    return ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}

ERegistryException FailedToSetData(const QString &name)
{
    return ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

// A string value's text ends at its first NUL.
QString UpToNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// The registry's own type numbers. A hex(N) line's N is compared with these, so hex(1) reads as
// RegSz and hex(2) as RegExpandSz.
enum RegistryType : uint { RegSz = 1, RegExpandSz = 2, RegBinary = 3, RegDword = 4 };

// Written only as the first line of a file that had no lines.
const QString EditorHeader = QStringLiteral("Windows Registry Editor Version 5.00");

// Quoted is true only for a "..." string. A hex(1) or hex(2) value keeps Type 1 or 2 with its text
// still in Bytes, and ReadString decodes it there.
struct RegValue
{
    QString Name;
    uint Type = RegSz;
    bool Quoted = false; // Text holds the value, else Bytes (hex) or Dword
    QString Text;
    QByteArray Bytes;
    quint32 Dword = 0;
};

// Reads a quoted string starting at text[pos] == '"'; on success pos is just
// past the closing quote. \\ and \" are escapes; a backslash before another
// character is kept, which forgives hand-written Windows paths.
bool ReadQuoted(const QString &text, qsizetype &pos, QString &result)
{
    if (pos >= text.size() || text.at(pos) != QLatin1Char('"'))
        return false;
    result.clear();
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            pos = i + 1;
            return true;
        }
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            // Trace: the characters "a\\b\"c\d" give a\b"c\d. A backslash that is the last
            // character is kept, and the missing closing quote then makes the read fail.
            if (next == QLatin1Char('\\') || next == QLatin1Char('"')) {
                result += next;
                ++i;
                continue;
            }
        }
        result += c;
    }
    return false; // no closing quote
}

// Escapes exactly what ReadQuoted unescapes, so any text without control characters reads back
// unchanged. Line breaks cannot be quoted onto one line, so WriteString sends them to hex(1)
// instead.
QString Quote(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Only plain digits reach toUInt. With at most 8 digits the value always fits in 32 bits:
// "FFFFFFFF" is the largest.
bool IsHexDigits(QStringView digits, qsizetype maxLength)
{
    if (digits.isEmpty() || digits.size() > maxLength)
        return false;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

std::optional<quint32> ParseDword(const QString &digits)
{
    if (!IsHexDigits(digits, 8))
        return std::nullopt;
    return digits.toUInt(nullptr, 16);
}

// "hex:01,02" or "hex(2):41,00,00,00", continuation lines already joined.
std::optional<RegValue> ParseHex(const QString &name, const QString &data)
{
    // The caller has already checked that data starts with "hex" in any case. For example,
    // "hex(2):41,00,00,00" gives Type 2 and the bytes 41 00 00 00, while "hex:0a" gives RegBinary
    // and one byte.
    RegValue value;
    value.Name = name;
    value.Type = RegBinary;
    qsizetype pos = 3; // past "hex"
    if (pos < data.size() && data.at(pos) == QLatin1Char('(')) {
        const qsizetype close = data.indexOf(QLatin1Char(')'), pos);
        if (close < 0)
            return std::nullopt;
        const QString type = data.mid(pos + 1, close - pos - 1).trimmed();
        if (!IsHexDigits(type, 8))
            return std::nullopt;
        value.Type = type.toUInt(nullptr, 16);
        pos = close + 1;
    }
    if (pos >= data.size() || data.at(pos) != QLatin1Char(':'))
        return std::nullopt;
    // Empty parts are skipped, so "hex:01,,02," gives two bytes and "hex:" gives none. Each part
    // may have one or two digits.
    const QStringList bytes = data.mid(pos + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &byte : bytes) {
        const QString digits = byte.trimmed();
        if (!IsHexDigits(digits, 2))
            return std::nullopt;
        value.Bytes.append(static_cast<char>(digits.toUInt(nullptr, 16)));
    }
    return value;
}

// Two lower-case digits per byte, joined by commas on a single line: bytes 0x41 and 0x0A give
// "41,0a".
QString HexBytes(const QByteArray &bytes)
{
    QStringList parts;
    parts.reserve(bytes.size());
    for (char byte : bytes)
        parts << QStringLiteral("%1").arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(','));
}

// Each little-endian pair is one UTF-16 code unit: 41 00 42 00 gives "AB". An odd last byte is
// dropped.
QString FromUtf16Le(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(static_cast<ushort>(uchar(bytes.at(i)) | (uchar(bytes.at(i + 1)) << 8)));
    return text;
}

// "A" gives 41 00 00 00. ReadString's UpToNul strips the terminator again when the value is read
// back.
QByteArray ToUtf16Le(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(2 * text.size() + 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    bytes.append(2, '\0'); // the terminating NUL, as the registry stores it
    return bytes;
}

// A tab is allowed, but any other code below 0x20 (line feed, carriage return, NUL) would break
// the one-line quoted form, so WriteString uses hex(1) for it.
bool HasControlCharacter(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            return true;
    }
    return false;
}

// The bytes FF FE select UTF-16LE; anything else is read as UTF-8, with any UTF-8 byte order mark
// dropped. A carriage return is stripped before each line feed, so CRLF files split the same way.
// Save always writes UTF-8, so a UTF-16 file becomes UTF-8 on its first change.
QStringList DecodeLines(const QByteArray &bytes)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE); // drops the byte order mark
        text = decoder.decode(bytes);
    } else {
        text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line break
    return lines;
}

// Case-folded, so "SOFTWARE\X" and "software\x" give the same id.
QString KeyId(const QStringList &path)
{
    return path.join(QLatin1Char('\\')).toCaseFolded();
}

} // namespace

// One root as a .reg file: its lines as read, with an index of the key
// sections and value entries found in them. Changes edit the lines, so that
// comments, layout and lines this code does not understand are kept.
class TRegistry::Hive
{
public:
    explicit Hive(RegistryRoot root) : m_root(root), m_rootName(RootName(root)) {}

    void Load();
    QStringList Spelling(const QStringList &path) const;
    bool KeyExists(const QStringList &path) const;
    bool CreateKey(const QStringList &path);
    bool ValueExists(const QStringList &path, const QString &name) const { return FindEntry(path, name) >= 0; }
    QString ReadString(const QStringList &path, const QString &name) const;
    bool WriteString(const QStringList &path, const QString &name, const QString &value);
    bool DeleteKey(const QStringList &path);

private:
    // Line numbers index m_lines and hold only until the lines change; Save and Load reparse to
    // rebuild them.
    struct Section
    {
        QStringList Path;
        QString Id;
        int HeaderLine;
        int LastLine; // its header, or the last line of its last value
    };
    // FirstLine to LastLine covers the value's continuation lines too, so a rewrite replaces all
    // of them.
    struct Entry
    {
        int SectionIndex;
        int FirstLine;
        int LastLine;
        RegValue Value;
    };

    QString FileName() const;
    void Parse();
    int ParseSectionHeader(const QString &line, int lineIndex);
    std::optional<RegValue> ParseValue(int lineIndex, int &lastLine) const;
    int FindEntry(const QStringList &path, const QString &name) const;
    int FindSection(const QStringList &path) const;
    void AppendSection(QStringList &lines, const QStringList &path) const;
    bool Save(const QStringList &lines);

    RegistryRoot m_root;
    QString m_rootName;
    bool m_readable = true; // false: the file exists but could not be read
    QStringList m_lines;
    std::vector<Section> m_sections;
    std::vector<Entry> m_entries;
};

QString TRegistry::Hive::FileName() const
{
    // For example, <UserConfigDir>/HKEY_CURRENT_USER.reg for the current-user root.
    const QString folder = m_root == RegistryRoot::LocalMachine ? SystemConfigDir() : UserConfigDir();
    return folder + QLatin1Char('/') + m_rootName + QStringLiteral(".reg");
}

void TRegistry::Hive::Load()
{
    m_lines.clear();
    m_readable = true;
    QFile file(FileName());
    // A missing file is an empty but writable hive.
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly))
            m_lines = DecodeLines(file.readAll());
        else
            m_readable = false; // never overwrite what could not be read
    }
    Parse();
}

void TRegistry::Hive::Parse()
{
    m_sections.clear();
    m_entries.clear();
    // Index of the header the next values belong to. It is -1 before the first header and after
    // any header that does not count.
    int section = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString line = m_lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            section = ParseSectionHeader(line, i);
            continue;
        }
        if (section < 0)
            continue; // a value outside any key of this root
        int lastLine = i;
        // A line ParseValue rejects stays in m_lines without an entry, so it is kept on writing.
        if (std::optional<RegValue> value = ParseValue(i, lastLine)) {
            m_entries.push_back({section, i, lastLine, *value});
            // The section's end moves to its last value, so new values go straight after the
            // existing ones.
            m_sections[section].LastLine = lastLine;
            // Skips the continuation lines a hex value used.
            i = lastLine;
        }
    }
}

// "[HKEY_LOCAL_MACHINE\SOFTWARE\X]" adds a section and returns its index; a
// deletion ("[-...]"), another root or a malformed header gives -1, so the
// values below it are skipped.
int TRegistry::Hive::ParseSectionHeader(const QString &line, int lineIndex)
{
    if (!line.endsWith(QLatin1Char(']')))
        return -1;
    // "[HKEY_CURRENT_USER\Software\A]" under the current-user root gives Path [Software, A]. A
    // header naming only the root gives a section with an empty path.
    const QString inner = line.mid(1, line.size() - 2).trimmed();
    if (inner.startsWith(QLatin1Char('-')))
        return -1;
    QStringList path = SplitKeyPath(inner);
    if (path.isEmpty() || path.first().compare(m_rootName, Qt::CaseInsensitive) != 0)
        return -1;
    path.removeFirst();
    m_sections.push_back({path, KeyId(path), lineIndex, lineIndex});
    return static_cast<int>(m_sections.size()) - 1;
}

// A value line: "Name"=data or @=data. Hex data may run on over following
// lines that end in a backslash; lastLine tells the last line used.
std::optional<RegValue> TRegistry::Hive::ParseValue(int lineIndex, int &lastLine) const
{
    const QString line = m_lines.at(lineIndex).trimmed();
    QString name;
    qsizetype pos = 0;
    // "@" is the default value: name stays empty.
    if (line.startsWith(QLatin1Char('@')))
        pos = 1;
    else if (!ReadQuoted(line, pos, name))
        return std::nullopt;
    const QString afterName = line.mid(pos).trimmed();
    if (!afterName.startsWith(QLatin1Char('=')))
        return std::nullopt;
    QString data = afterName.mid(1).trimmed();

    if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        int current = lineIndex;
        // A line `"B"=hex:01,02,\` followed by a line `03` gives data "hex:01,02,03" with lastLine
        // one past lineIndex. When the hex cannot be parsed, lastLine stays put and Parse looks at
        // the following lines on their own.
        while (data.endsWith(QLatin1Char('\\')) && current + 1 < m_lines.size()) {
            data.chop(1);
            data += m_lines.at(++current).trimmed();
        }
        std::optional<RegValue> value = ParseHex(name, data);
        if (value)
            lastLine = current;
        return value;
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        // Takes one to eight hex digits; "dword:1" gives 1.
        const std::optional<quint32> number = ParseDword(data.mid(6).trimmed());
        if (!number)
            return std::nullopt;
        RegValue value;
        value.Name = name;
        value.Type = RegDword;
        value.Dword = *number;
        return value;
    }
    qsizetype dataPos = 0;
    RegValue value;
    if (!ReadQuoted(data, dataPos, value.Text) || !data.mid(dataPos).trimmed().isEmpty())
        return std::nullopt; // also "=-", which deletes a value on import
    value.Name = name;
    value.Type = RegSz;
    value.Quoted = true;
    return value;
}

bool TRegistry::Hive::KeyExists(const QStringList &path) const
{
    if (path.isEmpty())
        return true; // the root
    const QString id = KeyId(path);
    // The trailing backslash keeps "A" from matching a section "AB" while still matching "A\B": a
    // key exists when only a key below it has a header.
    const QString parentOf = id + QLatin1Char('\\');
    for (const Section &section : m_sections) {
        if (section.Id == id || section.Id.startsWith(parentOf))
            return true;
    }
    return false;
}

// The path with each component spelled as the file already spells it, so a
// key opened as "software\x" is written under "[...\SOFTWARE\X]".
QStringList TRegistry::Hive::Spelling(const QStringList &path) const
{
    QStringList spelled = path;
    // Trace: with only the header [...\SOFTWARE\X], the path [software, x, new] becomes [SOFTWARE,
    // X, new]. Each component is looked for only among sections whose leading components equal the
    // path's, ignoring case.
    for (int depth = 0; depth < path.size(); ++depth) {
        const QString prefixId = KeyId(path.mid(0, depth));
        for (const Section &section : m_sections) {
            if (section.Path.size() > depth && KeyId(section.Path.mid(0, depth)) == prefixId
                && section.Path.at(depth).compare(path.at(depth), Qt::CaseInsensitive) == 0) {
                spelled[depth] = section.Path.at(depth);
                break;
            }
        }
    }
    return spelled;
}

// The last entry wins, as when the file is imported.
int TRegistry::Hive::FindEntry(const QStringList &path, const QString &name) const
{
    const QString id = KeyId(path);
    for (int i = static_cast<int>(m_entries.size()) - 1; i >= 0; --i) {
        const Entry &entry = m_entries[i];
        if (m_sections[entry.SectionIndex].Id == id && entry.Value.Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TRegistry::Hive::FindSection(const QStringList &path) const
{
    const QString id = KeyId(path);
    // The last header for the key wins, so a new value goes after the later duplicate, where it
    // also wins on reading.
    for (int i = static_cast<int>(m_sections.size()) - 1; i >= 0; --i) {
        if (m_sections[i].Id == id)
            return i;
    }
    return -1;
}

QString TRegistry::Hive::ReadString(const QStringList &path, const QString &name) const
{
    const int index = FindEntry(path, name);
    if (index < 0)
        return {};
    const RegValue &value = m_entries[index].Value;
    // A hex(1) or hex(2) value is unquoted and is read from its UTF-16LE bytes.
    if (value.Type != RegSz && value.Type != RegExpandSz)
        throw InvalidDataType(name);
    return UpToNul(value.Quoted ? value.Text : FromUtf16Le(value.Bytes));
}

void TRegistry::Hive::AppendSection(QStringList &lines, const QStringList &path) const
{
    // A blank line sets the new header apart from the line before it. The root's own path gives
    // "[HKEY_...]" with nothing after it.
    if (lines.isEmpty())
        lines << EditorHeader;
    if (!lines.last().trimmed().isEmpty())
        lines << QString();
    const QString key = path.isEmpty() ? m_rootName : m_rootName + QLatin1Char('\\') + path.join(QLatin1Char('\\'));
    lines << QLatin1Char('[') + key + QLatin1Char(']');
}

bool TRegistry::Hive::CreateKey(const QStringList &path)
{
    // The file is read afresh here even when the caller has just loaded it.
    Load();
    // Also true when only a key below it exists, and then nothing is written.
    if (KeyExists(path))
        return true;
    if (!m_readable)
        return false;
    QStringList lines = m_lines;
    // Only the key's own header is written; its parents exist through the rule in KeyExists.
    AppendSection(lines, Spelling(path));
    return Save(lines);
}

bool TRegistry::Hive::WriteString(const QStringList &path, const QString &name, const QString &value)
{
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return false; // a name cannot span lines
    Load(); // another object may have changed the file since the key was opened
    if (!m_readable)
        return false;

    QStringList lines = m_lines;
    const int entryIndex = FindEntry(path, name);
    // An existing value keeps the spelling of its name. For example, name Dir with value "a" then
    // a line feed then "b" gives the line Dir=hex(1):61,00,0a,00,62,00,00,00 with Dir in quotes.
    const QString spelledName = entryIndex >= 0 ? m_entries[entryIndex].Value.Name : name;
    const QString valueLine = (spelledName.isEmpty() ? QStringLiteral("@") : Quote(spelledName)) + QLatin1Char('=')
        + (HasControlCharacter(value) ? QStringLiteral("hex(1):") + HexBytes(ToUtf16Le(value)) : Quote(value));

    // The old value's lines, continuation lines included, are replaced by the single new line at
    // the same place.
    if (entryIndex >= 0) {
        const Entry &entry = m_entries[entryIndex];
        lines.erase(lines.begin() + entry.FirstLine, lines.begin() + entry.LastLine + 1);
        lines.insert(entry.FirstLine, valueLine);
    } else if (const int section = FindSection(path); section >= 0) {
        lines.insert(m_sections[section].LastLine + 1, valueLine);
    } else {
        AppendSection(lines, Spelling(path));
        lines << valueLine;
    }
    return Save(lines);
}

// Each section of the key or of a key below it goes, from its header to its
// last value, with the blank line that sets it apart from the one before.
bool TRegistry::Hive::DeleteKey(const QStringList &path)
{
    if (path.isEmpty())
        return false; // never the whole root
    Load();
    if (!m_readable)
        return false;
    const QString id = KeyId(path);
    const QString below = id + QLatin1Char('\\');
    QStringList lines = m_lines;
    bool found = false;
    // Last section first, so that the earlier ones keep their line numbers.
    for (auto section = m_sections.rbegin(); section != m_sections.rend(); ++section) {
        if (section->Id != id && !section->Id.startsWith(below))
            continue;
        int first = section->HeaderLine;
        if (first > 0 && lines.at(first - 1).trimmed().isEmpty())
            --first;
        lines.erase(lines.begin() + first, lines.begin() + section->LastLine + 1);
        found = true;
    }
    // A key with no sections needs no write and reports success. Lines between a section's last
    // value and the next header, such as comments, stay in place.
    return !found || Save(lines);
}

bool TRegistry::Hive::Save(const QStringList &lines)
{
    const QString fileName = FileName();
    // The folder is made first; a fresh configuration folder may not exist yet.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    // QSaveFile writes a temporary file that commit puts in place, so a failure leaves the old
    // file whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    // The lines are adopted and reparsed only after a commit that succeeded; on failure the hive
    // keeps the lines as loaded.
    m_lines = lines;
    Parse();
    return true;
}

TRegistry::TRegistry(RegistryRoot root)
    : m_hive(std::make_unique<Hive>(root))
{
}

TRegistry::~TRegistry() = default;

bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    return Open(key, canCreate, false);
}

bool TRegistry::OpenKeyReadOnly(const QString &key)
{
    return Open(key, false, true);
}

// On failure the key open before (if any) stays open.
bool TRegistry::Open(const QString &key, bool canCreate, bool readOnly)
{
    const QStringList path = ResolvePath(key);
    // CreateKey loads the file again itself before it writes.
    m_hive->Load();
    if (!m_hive->KeyExists(path) && !(canCreate && m_hive->CreateKey(path)))
        return false;
    // The path is stored in the file's spelling, so later relative opens and writes use it.
    m_currentPath = m_hive->Spelling(path).join(QLatin1Char('\\'));
    m_open = true;
    m_readOnly = readOnly;
    return true;
}

bool TRegistry::DeleteKey(const QString &key)
{
    return m_hive->DeleteKey(ResolvePath(key));
}

QStringList TRegistry::ResolvePath(const QString &key) const
{
    QStringList path;
    // With a current key "SOFTWARE\X", the key "Y\Z" resolves to [SOFTWARE, X, Y, Z], while "\Y"
    // gives [Y]. With no key open, both are taken from the root.
    if (!key.startsWith(QLatin1Char('\\')))
        path = CurrentComponents();
    path += SplitKeyPath(key);
    return path;
}

QStringList TRegistry::CurrentComponents() const
{
    return m_open ? SplitKeyPath(m_currentPath) : QStringList();
}

QString TRegistry::CurrentPath() const
{
    return m_open ? m_currentPath : QString();
}

bool TRegistry::ValueExists(const QString &name) const
{
    // Uses the lines as last loaded or saved, without a fresh read.
    return m_open && m_hive->ValueExists(CurrentComponents(), name);
}

QString TRegistry::ReadString(const QString &name) const
{
    if (!m_open)
        return {};
    return m_hive->ReadString(CurrentComponents(), name);
}

void TRegistry::WriteString(const QString &name, const QString &value)
{
    // No open key, a read-only key, a name with a line break, an unreadable file and a failed
    // write all raise the same exception.
    if (!m_open || m_readOnly || !m_hive->WriteString(CurrentComponents(), name, value))
        throw FailedToSetData(name);
}
