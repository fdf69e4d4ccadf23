#pragma once
// Search and replace over message texts as the translator sees them: each
// text decoded through its own code page (ANSI, or OEM for a message marked
// as OEM), a line feed a line feed. In the find text and the replacement
// "\n" stands for a line feed, "\t" for a tab and "\\" for a backslash, as
// Find reads "\n". With a regular expression (Qt's QRegularExpression) the
// replacement takes "\0" for the whole match and "\1" ... "\9" for its
// groups.
//
// A replacement is refused for a message whose new text would not fit its
// stored form (more than MaxTranslationLength bytes, a character its code
// page cannot hold); a placeholder problem it would make is noted, not
// refused: whether to apply it is the translator's choice.

#include "base/Exception.h"
#include "msgfile/MsgData.h"
#include "platform/FoldedSearch.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// A find text that is not a valid regular expression: the reason, and the
// column (from 1) of the find text where it goes wrong.
class EReplacePatternError : public Exception
{
public:
    LEXIVANE_INLINE_RAISE EReplacePatternError(const QString &message, int column)
        : Exception(message), m_column(column) {}
    [[nodiscard]] int Column() const noexcept { return m_column; }

private:
    int m_column;
};

struct TReplaceOptions
{
    bool Regex = false;
    bool MatchCase = false;
};

class TTextReplacer
{
public:
    // Raises EReplacePatternError for a regular expression that is not valid.
    TTextReplacer(const QString &find, const QString &replacement, TReplaceOptions options);

    // Text with every match replaced; nullopt when nothing matches (an empty
    // find text matches nothing).
    [[nodiscard]] std::optional<QString> Apply(const QString &text) const;

    // A first look at a text in the ANSI code page, at the speed of a byte
    // search: false only when no match can be in it (it lacks a piece that
    // every match holds).
    [[nodiscard]] bool MayMatch(QByteArrayView ansi) const;

private:
    QString ExpandedReplacement(const QRegularExpressionMatch &match) const;

    QString m_find;        // plain: the escapes read
    QString m_replacement; // plain: the escapes read; regular: as typed
    TReplaceOptions m_options;
    QRegularExpression m_expression;
    std::unique_ptr<TFoldedSearch> m_required; // a piece every match holds; null: none known
};

// What a replace does to one message.
struct TReplaceCandidate
{
    enum class TRefusal { None, TooLong, CharacterNotStored };

    int Index = 0;
    quint32 Code = 0;
    bool Oem = false;   // the message is stored in the OEM code page
    QString BeforeText; // as the translator sees it
    QString AfterText;
    QByteArray After;   // stored form; empty when refused
    TRefusal Refusal = TRefusal::None;
    QString RefusalDetail; // the length, or the character
    QString Problem;       // a placeholder problem the new text makes, in words; empty for none

    [[nodiscard]] bool Refused() const { return Refusal != TRefusal::None; }
};

// Every message of Indices (ascending; all messages when null) whose
// current text the replacer changes, with what stops or spoils it; the
// originals paired by position judge the placeholders.
[[nodiscard]] std::vector<TReplaceCandidate> FindReplacements(const TMsgData &messages, const TMsgData &originals,
                                                              const TTextReplacer &replacer,
                                                              const std::vector<int> *indices = nullptr);

// Why a candidate is refused, in words ("longer than ..."); empty for one
// that is not.
[[nodiscard]] QString DescribeRefusal(const TReplaceCandidate &candidate);
