/*
 * Spell checks one language with Hunspell and the translator's own word list. The constructor
 * loads the own words, then looks for a .dic and .aff pair and opens Hunspell on it. IsKnown and
 * Suggestions encode each word in the dictionary's encoding before asking Hunspell, under one lock
 * shared with the cache of answers. AddWord writes to the words file first. SpellerFor keeps one
 * checker per lower-cased language.
 */
#include "translation/HunspellSpeller.h"

#include "base/Format.h"
#include "uitext/MsgRes.h"

#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Where Language's dictionary lies in Folder: <ll>_<LL>.dic first (fr_FR,
// de_DE), then the first <ll>_*.dic, then <ll>.dic; a code with a region
// ("pt_BR") names its file. Empty when there is none.
QString FindDictionary(const QString &language, const QString &folder)
{
    const QDir dir(folder);
    QString code = language;
    code.replace(QLatin1Char('-'), QLatin1Char('_'));
    // Example: "pt-BR" becomes "pt_BR", so primary is "pt" and region is "BR". The candidates are
    // then pt_BR, pt_PT, each pt_*.dic in name order, and pt.
    const QString primary = code.section(QLatin1Char('_'), 0, 0).toLower();
    const QString region = code.section(QLatin1Char('_'), 1).toUpper();
    if (primary.isEmpty())
        return QString();
    QStringList candidates;
    if (!region.isEmpty())
        candidates << primary + QLatin1Char('_') + region;
    candidates << primary + QLatin1Char('_') + primary.toUpper();
    const QStringList regional =
        dir.entryList({primary + QStringLiteral("_*.dic")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : regional)
        candidates << name.chopped(4);
    candidates << primary;
    // A stem counts only when both its .dic and .aff exist, so a lone .dic is passed over for the
    // next candidate.
    for (const QString &stem : candidates) {
        const QString dic = dir.filePath(stem + QStringLiteral(".dic"));
        if (QFileInfo::exists(dic) && QFileInfo::exists(dir.filePath(stem + QStringLiteral(".aff"))))
            return dic;
    }
    return QString();
}

QString DataHome()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is ignored, and the default under the home folder is
    // used.
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data;
}

} // namespace

THunspellSpeller::THunspellSpeller(const QString &language, const QString &folder)
    : m_language(language.toLower())
{
    for (const QString &word : LoadOwnWords(m_language))
        m_ownWords.insert(word);
    m_dictionary = FindDictionary(m_language, folder);
    if (m_dictionary.isEmpty())
        return;
    const QString aff = m_dictionary.chopped(4) + QStringLiteral(".aff");
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(m_dictionary).constData());
    m_encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
    if (m_encoding.isEmpty())
        m_encoding = QStringLiteral("ISO8859-1"); // Hunspell's own default without a SET line
}

THunspellSpeller::~THunspellSpeller() = default;

QString THunspellSpeller::DefaultFolder()
{
    return QStringLiteral("/usr/share/hunspell");
}

QByteArray THunspellSpeller::Encode(const QString &word, bool &ok) const
{
    // The encoder is made anew from the encoding's name on every call. If Qt does not know that
    // name, no word encodes: IsKnown answers false and Suggestions gives none.
    QStringEncoder encoder(m_encoding.toLatin1().constData());
    if (!encoder.isValid()) {
        ok = false;
        return QByteArray();
    }
    const QByteArray bytes = encoder.encode(word);
    // A word the encoding cannot hold is no word of the dictionary.
    ok = !encoder.hasError();
    return bytes;
}

QString THunspellSpeller::Decode(const QByteArray &bytes) const
{
    QStringDecoder decoder(m_encoding.toLatin1().constData());
    // If Qt cannot decode the dictionary's encoding, the bytes are read as Latin-1.
    return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
}

bool THunspellSpeller::IsKnown(const QString &word) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Own words are checked before the dictionary and the cache, so a word AddWord added is known
    // at once.
    if (m_ownWords.contains(word))
        return true;
    if (!m_hunspell)
        return true; // spelling is off: nothing to warn about
    // Both answers are cached, unknown words too, keyed by the word as asked; only AddWord removes
    // an entry.
    const auto cached = m_known.constFind(word);
    if (cached != m_known.constEnd())
        return *cached;
    bool ok = false;
    const QByteArray bytes = Encode(word, ok);
    // The dictionary spells an apostrophe straight; French texts often curl it.
    QByteArray straight = bytes;
    // Example: "l’homme" is asked both as itself and as "l'homme", and it is known if either
    // spells. If the straight form cannot be encoded, ok turns false and the word is unknown.
    if (ok && word.contains(QChar(0x2019)))
        straight = Encode(QString(word).replace(QChar(0x2019), QLatin1Char('\'')), ok);
    const bool known = ok && (m_hunspell->spell(bytes.toStdString()) || m_hunspell->spell(straight.toStdString()));
    m_known.insert(word, known);
    return known;
}

QStringList THunspellSpeller::Suggestions(const QString &word) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_hunspell)
        return {};
    bool ok = false;
    const QByteArray bytes = Encode(word, ok);
    if (!ok)
        return {};
    QStringList found;
    for (const std::string &suggestion : m_hunspell->suggest(bytes.toStdString()))
        found << Decode(QByteArray::fromStdString(suggestion));
    return found;
}

bool THunspellSpeller::AddWord(const QString &word, QString &error)
{
    // The file is written first and outside the lock. The checker changes only when that
    // succeeded, and the cached answer is dropped so the word is found among the own words next
    // time.
    if (!AddOwnWord(m_language, word, error))
        return false;
    std::lock_guard<std::mutex> hold(m_lock);
    m_ownWords.insert(word);
    m_known.remove(word);
    return true;
}

QString DictionaryPackage(const QString &language)
{
    // Debian names most dictionaries after the language; a few after the
    // language and its main country.
    static const QMap<QString, QString> packages = {
        {QStringLiteral("de"), QStringLiteral("hunspell-de-de")},
        {QStringLiteral("en"), QStringLiteral("hunspell-en-us")},
        {QStringLiteral("es"), QStringLiteral("hunspell-es")},
        {QStringLiteral("fr"), QStringLiteral("hunspell-fr")},
        {QStringLiteral("it"), QStringLiteral("hunspell-it")},
        {QStringLiteral("pt"), QStringLiteral("hunspell-pt-pt")},
        {QStringLiteral("pt_br"), QStringLiteral("hunspell-pt-br")},
        {QStringLiteral("ru"), QStringLiteral("hunspell-ru")},
        {QStringLiteral("uk"), QStringLiteral("hunspell-uk")},
        {QStringLiteral("pl"), QStringLiteral("hunspell-pl")},
        {QStringLiteral("cs"), QStringLiteral("hunspell-cs")},
        {QStringLiteral("nl"), QStringLiteral("hunspell-nl")},
        {QStringLiteral("sv"), QStringLiteral("hunspell-sv")},
        {QStringLiteral("hu"), QStringLiteral("hunspell-hu")},
    };
    // Example: "pt-BR" becomes "pt_br" and is found as "hunspell-pt-br". "de-AT" is not in the
    // table and has a region, so it yields "hunspell-de-at".
    QString code = language.toLower();
    code.replace(QLatin1Char('-'), QLatin1Char('_'));
    const auto found = packages.constFind(code);
    if (found != packages.constEnd())
        return *found;
    const auto primary = packages.constFind(code.section(QLatin1Char('_'), 0, 0));
    if (primary != packages.constEnd() && !code.contains(QLatin1Char('_')))
        return *primary;
    return QStringLiteral("hunspell-") + code.replace(QLatin1Char('_'), QLatin1Char('-'));
}

QString OwnWordsFile(const QString &language)
{
    return DataHome() + QStringLiteral("/lexivane/words/") + language.toLower() + QStringLiteral(".txt");
}

QStringList LoadOwnWords(const QString &language)
{
    QFile file(OwnWordsFile(language));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseOwnWords(file.readAll());
}

QStringList ParseOwnWords(QByteArrayView bytes)
{
    QStringList words;
    qsizetype start = 0;
    // Lines end at LF, and trimmed also drops a CR before it, so CR LF files read the same. A last
    // line with no LF ends at the end of the bytes.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QString word = QString::fromUtf8(bytes.sliced(start, end - start)).trimmed();
        if (!word.isEmpty())
            words << word;
        start = end + 1;
    }
    return words;
}

bool AddOwnWord(const QString &language, const QString &word, QString &error)
{
    const QString trimmed = word.trimmed();
    QStringList words = LoadOwnWords(language);
    // A blank word, or one already listed, succeeds without writing anything.
    if (trimmed.isEmpty() || words.contains(trimmed))
        return true;
    words << trimmed;
    const QString name = OwnWordsFile(language);
    QDir().mkpath(QFileInfo(name).absolutePath());
    // The whole list is rewritten, one word a line with a final LF. QSaveFile replaces the file
    // only on commit, so a failed write leaves the old file in place.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write((words.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0
        || !file.commit()) {
        error = Format(GetMsg(QStringLiteral("OwnWordsNotSaved")), {name, file.errorString()});
        return false;
    }
    return true;
}

std::shared_ptr<THunspellSpeller> SpellerFor(const QString &language)
{
    if (language.isEmpty())
        return nullptr;
    // The mutex and map are shared by every caller. The checker is built while the lock is held,
    // so callers asking for a new language at once wait and get the same one. Checkers are never
    // removed.
    static std::mutex lock;
    static QHash<QString, std::shared_ptr<THunspellSpeller>> spellers;
    std::lock_guard<std::mutex> hold(lock);
    std::shared_ptr<THunspellSpeller> &speller = spellers[language.toLower()];
    if (!speller)
        speller = std::make_shared<THunspellSpeller>(language);
    return speller;
}
