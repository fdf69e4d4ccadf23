#pragma once
// A spell checker over Hunspell for one language, with the translator's own
// words beside the dictionary's.
//
// The dictionary is the system's (/usr/share/hunspell): for "fr" the file
// pair fr_FR.dic and fr_FR.aff, else the first fr_*.dic there, else fr.dic.
// Hunspell compares bytes in the dictionary's encoding (the SET line of its
// .aff file), so the words go to it in that encoding and its suggestions
// come back from it.
//
// The translator's words: $XDG_DATA_HOME/lexivane/words/<language>.txt
// (else ~/.local/share/lexivane/words/...), one word a line, in UTF-8.

#include "translation/TranslationChecks.h"

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class Hunspell;

class THunspellSpeller : public TSpellChecker
{
public:
    // The dictionary of Language ("fr", "pt_BR"; any letter case) found in
    // Folder, and the translator's words for it.
    explicit THunspellSpeller(const QString &language, const QString &folder = DefaultFolder());
    ~THunspellSpeller() override;
    THunspellSpeller(const THunspellSpeller &) = delete;
    THunspellSpeller &operator=(const THunspellSpeller &) = delete;

    [[nodiscard]] static QString DefaultFolder();

    // Whether a dictionary was found: without one, spelling is off.
    [[nodiscard]] bool IsAvailable() const { return m_hunspell != nullptr; }
    [[nodiscard]] const QString &Language() const { return m_language; }
    // The dictionary's .dic file; empty without one.
    [[nodiscard]] const QString &Dictionary() const { return m_dictionary; }
    // The dictionary's encoding as its .aff file names it ("UTF-8", "KOI8-R").
    [[nodiscard]] const QString &Encoding() const { return m_encoding; }

    [[nodiscard]] bool IsKnown(const QString &word) const override;
    [[nodiscard]] QStringList Suggestions(const QString &word) const override;

    // Adds Word to the translator's words, in this checker and in the file;
    // false with Error set when the file cannot be written.
    bool AddWord(const QString &word, QString &error);

private:
    [[nodiscard]] QByteArray Encode(const QString &word, bool &ok) const;
    [[nodiscard]] QString Decode(const QByteArray &bytes) const;

    QString m_language;
    QString m_dictionary;
    QString m_encoding;
    std::unique_ptr<Hunspell> m_hunspell;
    QSet<QString> m_ownWords;
    // The words already asked about: a file repeats its words many times.
    mutable QHash<QString, bool> m_known;
    mutable std::mutex m_lock; // Hunspell and the cache are not shared safely
};

// The Debian package that brings Language's dictionary: "hunspell-fr",
// "hunspell-de-de"; "hunspell-<code>" for a language the table lacks.
[[nodiscard]] QString DictionaryPackage(const QString &language);

// The file of the translator's words for Language.
[[nodiscard]] QString OwnWordsFile(const QString &language);
// The translator's words for Language; none when the file is missing.
[[nodiscard]] QStringList LoadOwnWords(const QString &language);
// The words of such a file's contents: each line's text without the white
// space around it (bytes that are not UTF-8 read as U+FFFD), empty lines
// passed over.
[[nodiscard]] QStringList ParseOwnWords(QByteArrayView bytes);
// Adds Word to the file (when not there yet); false with Error set when it
// cannot be written.
bool AddOwnWord(const QString &language, const QString &word, QString &error);

// One checker per language for the whole program, made at the first call
// (reading a dictionary takes a while); null for an empty language.
[[nodiscard]] std::shared_ptr<THunspellSpeller> SpellerFor(const QString &language);
