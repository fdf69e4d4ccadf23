#pragma once
// Underlines, as the text is typed, the words of a text box that the
// spelling check would warn about (MisspelledWords), with a menu over such
// a word: the checker's suggestions, "Add to my words" and "Ignore".

#include "translation/TranslationChecks.h"

#include <QSet>
#include <QString>
#include <QSyntaxHighlighter>

#include <functional>

class QMenu;
class QPlainTextEdit;
class QPoint;

class TSpellingHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // Looks at Edit's text; underlines nothing until SetChecker gives a
    // checker.
    explicit TSpellingHighlighter(QPlainTextEdit *edit);

    // The checker, the original whose words pass, and what adds a word to
    // the translator's words (false with an error to show: null when the
    // words cannot be added); Checker null: nothing is underlined.
    void SetChecker(const TSpellChecker *checker, const QString &original,
                    std::function<bool(const QString &word, QString &error)> addWord);

    // The misspelled word at Position of the text box's text, with where it
    // starts; empty when the place holds none.
    [[nodiscard]] QString WordAt(int position, int *start = nullptr) const;

    // The menu for a request at Pos (in the text box's viewport): the word
    // under it, when misspelled, first, then the box's own actions.
    [[nodiscard]] QMenu *MenuAt(const QPoint &pos);

    // Words passed for as long as this dialog stays open.
    void Ignore(const QString &word);
    // Adds Word to the translator's words; false with Error set on failure.
    bool AddWord(const QString &word, QString &error);

signals:
    // A word was added to the translator's words.
    void WordsChanged();

protected:
    void highlightBlock(const QString &text) override;

private:
    QPlainTextEdit *m_edit;
    const TSpellChecker *m_checker = nullptr;
    QString m_original;
    std::function<bool(const QString &, QString &)> m_addWord;
    QSet<QString> m_ignored;
};
