/*
 * Underlines the misspelled words of a QPlainTextEdit's document in red, one block at a time as Qt
 * calls highlightBlock. It also builds the edit's context menu with suggestions, add and ignore
 * for the word under the mouse. SetChecker, Ignore and AddWord each rehighlight the whole
 * document, so the underlines and the menu read the same checker and ignore set.
 */
#include "dialogs/SpellingHighlighter.h"

#include "uitext/MsgRes.h"

#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The misspelled words of Text, less those Ignored.
QList<TWordSpan> Misspelled(const QString &original, const QString &text, const TSpellChecker &checker,
                            const QSet<QString> &ignored)
{
    // Ignored words match by exact text, so the same word in other case is still underlined.
    QList<TWordSpan> found;
    for (const TWordSpan &span : MisspelledWords(original, text, checker)) {
        if (!ignored.contains(text.mid(span.Start, span.Length)))
            found << span;
    }
    return found;
}

} // namespace

TSpellingHighlighter::TSpellingHighlighter(QPlainTextEdit *edit)
    : QSyntaxHighlighter(edit->document()), m_edit(edit)
{
}

void TSpellingHighlighter::SetChecker(const TSpellChecker *checker, const QString &original,
                                      std::function<bool(const QString &, QString &)> addWord)
{
    m_checker = checker;
    m_original = original;
    m_addWord = std::move(addWord);
    m_ignored.clear();
    rehighlight();
}

void TSpellingHighlighter::highlightBlock(const QString &text)
{
    // Without a checker, nothing is underlined.
    if (!m_checker)
        return;
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    underline.setUnderlineColor(Qt::red);
    for (const TWordSpan &span : Misspelled(m_original, text, *m_checker, m_ignored))
        setFormat(int(span.Start), int(span.Length), underline);
}

QString TSpellingHighlighter::WordAt(int position, int *start) const
{
    if (!m_checker)
        return QString();
    // Position is in document coordinates; the word is looked up within its block, and Start comes
    // back in document coordinates too.
    const QTextBlock block = m_edit->document()->findBlock(position);
    if (!block.isValid())
        return QString();
    const QString text = block.text();
    const int inBlock = position - block.position();
    for (const TWordSpan &span : Misspelled(m_original, text, *m_checker, m_ignored)) {
        // The end is inclusive, so a cursor just after a word still finds it. For a word at 4 with
        // length 5 in a block starting at 100, positions 104 to 109 match and Start becomes 104.
        if (inBlock >= span.Start && inBlock <= span.Start + span.Length) {
            if (start)
                *start = block.position() + int(span.Start);
            return text.mid(span.Start, span.Length);
        }
    }
    return QString();
}

void TSpellingHighlighter::Ignore(const QString &word)
{
    m_ignored.insert(word);
    rehighlight();
}

bool TSpellingHighlighter::AddWord(const QString &word, QString &error)
{
    // Returns false when there is no callback or the callback refuses; Error holds whatever the
    // callback left in it.
    if (!m_addWord || !m_addWord(word, error))
        return false;
    rehighlight();
    emit WordsChanged();
    return true;
}

QMenu *TSpellingHighlighter::MenuAt(const QPoint &pos)
{
    QMenu *menu = m_edit->createStandardContextMenu(pos);
    int start = 0;
    const QString word = WordAt(m_edit->cursorForPosition(pos).position(), &start);
    // With no misspelled word under the mouse, the standard menu comes back unchanged.
    if (word.isEmpty())
        return menu;
    QAction *first = menu->actions().value(0);
    QList<QAction *> added;
    // At most five suggestions are shown; m_checker is set here because WordAt found a word.
    const QStringList suggestions = m_checker->Suggestions(word).mid(0, 5);
    for (const QString &suggestion : suggestions) {
        auto *action = new QAction(suggestion, menu);
        action->setObjectName(QStringLiteral("SpellingSuggestion"));
        // Replaces the range the word had when the menu was built, with start and word captured by
        // value.
        connect(action, &QAction::triggered, this, [this, start, word, suggestion] {
            QTextCursor cursor(m_edit->document());
            cursor.setPosition(start);
            cursor.setPosition(start + int(word.size()), QTextCursor::KeepAnchor);
            cursor.insertText(suggestion);
        });
        added << action;
    }
    if (suggestions.isEmpty()) {
        auto *none = new QAction(GetMsg(QStringLiteral("SpellingNoSuggestions")), menu);
        none->setEnabled(false);
        added << none;
    }
    auto *add = new QAction(GetMsg(QStringLiteral("SpellingAddWord")), menu);
    add->setObjectName(QStringLiteral("SpellingAddWord"));
    // Greyed out when SetChecker was given no add callback.
    add->setEnabled(bool(m_addWord));
    connect(add, &QAction::triggered, this, [this, word] {
        QString error;
        // A refusal with an empty error shows no message.
        if (!AddWord(word, error) && !error.isEmpty())
            QMessageBox::warning(m_edit, QString(), error);
    });
    auto *ignore = new QAction(GetMsg(QStringLiteral("SpellingIgnore")), menu);
    ignore->setObjectName(QStringLiteral("SpellingIgnore"));
    connect(ignore, &QAction::triggered, this, [this, word] { Ignore(word); });
    added << add << ignore;
    // The spelling entries go above the standard ones, with a separator between them.
    menu->insertActions(first, added);
    menu->insertSeparator(first);
    return menu;
}
