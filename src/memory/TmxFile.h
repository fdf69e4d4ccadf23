#pragma once
// TMX 1.4 files, the exchange format of translation memories: in the body,
// one translation unit (tu) per original text, holding a variant (tuv) of it
// per language, the original's among them:
//
//   <tu>
//     <tuv xml:lang="en"><seg>Table %s not found</seg></tuv>
//     <tuv xml:lang="fr"><seg>Table %s introuvable</seg></tuv>
//   </tu>
//
// The original's variant is the one in the source language, which the
// header's srclang names, or the unit's own srclang; "*all*" there means any
// language, and then the first variant is the original.
//
// The text of a segment is its characters and the characters inside its
// inline elements (bpt, ept, it, ph, hi, ut, sub): <ph>%s</ph> is "%s",
// <bpt i="1">&lt;b&gt;</bpt>bold<ept i="1">&lt;/b&gt;</ept> is "<b>bold</b>".
// XML cannot hold the control characters other than tab, line feed and
// carriage return, nor an unpaired surrogate, U+FFFE or U+FFFF; the writer
// writes each as an empty placeholder whose type gives its UTF-16 code in
// hexadecimal, <ph type="x-char-1B"/> (two digits for a control character,
// four for the others), which the reader gives back as that character. A carriage return is written as
// &#13;, since a reader turns a carriage return it meets as such into a line
// feed.

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <vector>

// An original text and its translation, each with its language code as the
// file writes it ("en", "fr-FR").
struct TTmxPair
{
    QString SourceLanguage;
    QString TargetLanguage;
    QString Source;
    QString Target;
    int Line = 0; // where its unit begins in the file read; 0 for one made in memory

    // Equal in everything the file says; the line is where, not what.
    friend bool operator==(const TTmxPair &a, const TTmxPair &b)
    {
        return a.SourceLanguage == b.SourceLanguage && a.TargetLanguage == b.TargetLanguage && a.Source == b.Source
            && a.Target == b.Target;
    }
    friend bool operator!=(const TTmxPair &a, const TTmxPair &b) { return !(a == b); }
};

using TTmxPairs = std::vector<TTmxPair>;

// What the header of a written file names besides its fixed values
// (datatype plaintext, segtype sentence, adminlang en, o-tmf Lexivane).
struct TTmxHeader
{
    QString SourceLanguage; // srclang: the language of the originals, "en"
    QString CreationTool = QStringLiteral("Lexivane");
    QString CreationToolVersion = QStringLiteral(LEXIVANE_VERSION);
};

// One pair per unit and target variant (every variant but the original's),
// in file order; a unit without the original's variant or without another
// gives none. A variant's language is its xml:lang (or the older lang); a
// variant without a seg is left out; the original's is found ignoring case.
// Raises ETranslationFileError (with the line and column) for XML that is
// not well formed or past the bounds of TXmlExchangeReader, a root that is
// not tmx, a variant without a language and a unit whose source language
// neither it nor the header names.
[[nodiscard]] TTmxPairs ReadTmx(QByteArrayView bytes);

// Writes the pairs in UTF-8, a run of pairs with the same original (and
// source language) as one unit with a variant per translation; a unit
// whose source language is not the header's names its own. Raises
// EWriteError when the device does not take the bytes, and when a language
// code is empty or a code or a header value holds a character XML cannot
// hold: what the reader could not give back as it was.
void WriteTmx(QIODevice &device, const TTmxPairs &pairs, const TTmxHeader &header);

// The primary language of a code, lower case, as the memory keys its pairs:
// "fr-FR", "fr_FR" and "FR" are "fr".
[[nodiscard]] QString PrimaryLanguage(QStringView code);
