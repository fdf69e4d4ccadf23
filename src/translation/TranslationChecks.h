#pragma once
// The checks of a translated text against its original, beyond what the
// server needs (the placeholders, Placeholders.h): what a reader of the
// message would notice. Each compares the two texts as the translator sees
// them (decoded through the message's code page) and, when it finds
// something, gives a warning in words. A text equal to its original (an
// untranslated message) is never checked.
//
// - placeholders: the placeholder problem (Placeholders.h);
// - whitespace: the text begins, or ends, with other white space than its
//   original: spaces, tabs, line feeds and other white space (a no-break
//   space, a carriage return) are counted apart, their order does not count;
// - line-breaks: another number of line feeds inside the text (those of the
//   white space at either end are the whitespace check's);
// - end-punctuation: one of the two ends in sentence punctuation (. : ? ! ;
//   or "...", and their forms in other scripts: an ellipsis, a full-width or
//   ideographic full stop...) and the other does not; white space at the
//   end is not looked at;
// - double-space: more runs of two spaces or more inside the text than the
//   original has;
// - numbers: a number (a run of digits, in any script's digits) of the
//   original that the translation has fewer times; the digits of a
//   placeholder ("@1", "%5d") are no number;
// - brackets: fewer of a bracket or quote ( ) [ ] " ' of the original (a
//   typographic quote, such as a guillemet, stands for a straight one), or
//   brackets the original has left unbalanced otherwise;
// - spelling: a word of the translation that the spell checker does not
//   know and that the original does not hold, with the checker's first
//   suggestions; a word with digits, '$' or '_' (isc_dpb_user,
//   RDB$RELATIONS), a word in capitals (BLOB) and the placeholders are
//   names, never looked up; each word is looked up once a text; run only
//   with a checker.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class TCheck : unsigned char {
    Placeholders,
    Whitespace,
    LineBreaks,
    EndPunctuation,
    DoubleSpace,
    Numbers,
    Brackets,
    Spelling,
};
constexpr int CheckCount = 8;

// Every check, in the order above.
[[nodiscard]] QList<TCheck> AllChecks();

// A check's name as the command line and the settings write it
// ("end-punctuation"), and the check a name gives; nullopt for none.
[[nodiscard]] QString CheckName(TCheck check);
[[nodiscard]] std::optional<TCheck> CheckFromName(const QString &name);
// What the check looks at, in the current language ("End punctuation").
[[nodiscard]] QString CheckTitle(TCheck check);

// The words a translator's language knows, for the spelling check.
class TSpellChecker
{
public:
    virtual ~TSpellChecker() = default;
    [[nodiscard]] virtual bool IsKnown(const QString &word) const = 0;
    // The words meant, most likely first; empty when it has no idea.
    [[nodiscard]] virtual QStringList Suggestions(const QString &word) const = 0;
};

// Which checks run. Spelling runs only with a Spelling checker.
class TCheckOptions
{
public:
    // Every check.
    TCheckOptions() = default;
    // Only the given checks.
    explicit TCheckOptions(const QList<TCheck> &checks);

    [[nodiscard]] bool Runs(TCheck check) const;
    void SetRuns(TCheck check, bool runs);

    const TSpellChecker *Spelling = nullptr;
    // Whether a spelling warning names the checker's suggestions: asking for
    // them is slow, and the counts only need to know that a word is unknown.
    bool Suggest = true;

private:
    unsigned m_checks = (1u << CheckCount) - 1;
};

// Checks without those of Ignored (bit 1 << TCheck): what runs on a
// message that silences them.
[[nodiscard]] TCheckOptions WithoutIgnored(TCheckOptions checks, unsigned ignored);

struct TCheckWarning
{
    TCheck Check = TCheck::Whitespace;
    QString Words; // what is wrong, in the current language
};

// The warnings of Translation against Original, one per check at most, in
// the order of the checks; none when the two are equal.
[[nodiscard]] std::vector<TCheckWarning> CheckTranslation(const QString &original, const QString &translation,
                                                          const TCheckOptions &options);

// A word of a text: where it starts and how many characters it has.
struct TWordSpan
{
    qsizetype Start = 0;
    qsizetype Length = 0;
};

// The words of Translation the spelling check finds unknown to Checker, by
// the check's rules, in text order (a word that comes again, each time):
// what an editor underlines.
[[nodiscard]] QList<TWordSpan> MisspelledWords(const QString &original, const QString &translation,
                                               const TSpellChecker &checker);

// A warning for the translator: "End punctuation: ...".
[[nodiscard]] QString DescribeWarning(const TCheckWarning &warning);
// Several, one a line.
[[nodiscard]] QString DescribeWarnings(const std::vector<TCheckWarning> &warnings);
