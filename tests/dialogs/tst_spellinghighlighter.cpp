// The edit dialog's spelling marks: the misspelled words underlined as the
// text changes, and the menu over one (suggestions that replace the word,
// "Add to my words", "Ignore"), with a checker that knows a fixed list.

#include "dialogs/SpellingHighlighter.h"
#include "support/EnglishTable.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

class TWordList : public TSpellChecker
{
public:
    // Only the words in Words are known. The menu test appends to this list, so a word added there
    // stops being underlined.
    bool IsKnown(const QString &word) const override { return Words.contains(word); }
    QStringList Suggestions(const QString &word) const override
    {
        // Every word starting with 'f' gets these two suggestions in this order, and any other
        // word gets none. That is why the menu over "ouvrt" has no suggestion action.
        return word.startsWith(QLatin1Char('f')) ? QStringList{QStringLiteral("fichier"), QStringLiteral("film")}
                                                 : QStringList{};
    }
    QStringList Words{QStringLiteral("le"), QStringLiteral("fichier"), QStringLiteral("est"), QStringLiteral("ouvert")};
};

// The underlined words of Edit's text, as "start:word", block after block.
QStringList Underlined(const QPlainTextEdit &edit)
{
    QStringList found;
    // Positions are counted across the whole document: the block's start plus the range's offset
    // inside the block. For "le fichier\nest ouvrt", the second block starts at 11 and "ouvrt"
    // sits at offset 4, giving 15.
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            // Only spell-check underlines are collected; any other format in the layout is
            // ignored.
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                found << QString::number(block.position() + range.start) + QLatin1Char(':')
                             + block.text().mid(range.start, range.length);
        }
    }
    return found;
}

QAction *ActionNamed(QMenu *menu, const QString &name, int nth = 0)
{
    for (QAction *action : menu->actions()) {
        // nth counts down only on actions with a matching name, so nth = 1 returns the second such
        // action.
        if (action->objectName() == name && nth-- == 0)
            return action;
    }
    return nullptr;
}

} // namespace

class TestSpellingHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UseEnglishTable(); }

    void underlined_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("underlined");
        QTest::newRow("all known") << "file" << "le fichier est ouvert" << QStringList{};
        QTest::newRow("one word") << "file" << "le fichjer est ouvert" << QStringList{"3:fichjer"};
        QTest::newRow("second line") << "file" << "le fichier\nest ouvrt" << QStringList{"15:ouvrt"};
        // Only "ouvrt" at 26 is marked. "gbak" also appears in the original, and "@1",
        // "isc_dpb_user" and "BLOB" pass as well.
        QTest::newRow("names and the original's words pass")
            << "gbak failed" << "gbak @1 isc_dpb_user BLOB ouvrt" << QStringList{"26:ouvrt"};
    }
    void underlined()
    {
        QFETCH(QString, original);
        QFETCH(QString, text);
        QFETCH(QStringList, underlined);
        QPlainTextEdit edit;
        TSpellingHighlighter highlighter(&edit);
        const TWordList checker;
        edit.setPlainText(text);
        // No checker has been set yet, so nothing is marked.
        QCOMPARE(Underlined(edit), QStringList{});
        // Setting the checker marks the text already present, without any edit.
        highlighter.SetChecker(&checker, original, nullptr);
        QCOMPARE(Underlined(edit), underlined);
        edit.setPlainText(text + QStringLiteral(" fichjer"));
        // Appending " fichjer" adds exactly one mark, so the marks follow changes to the text.
        QCOMPARE(Underlined(edit).size(), underlined.size() + 1);
    }

    void menuReplacesAddsAndIgnores()
    {
        QPlainTextEdit edit;
        edit.resize(400, 200);
        TSpellingHighlighter highlighter(&edit);
        TWordList checker;
        QStringList added;
        // The add function also extends the checker's list and returns true, so the added word
        // becomes known at once.
        highlighter.SetChecker(&checker, QStringLiteral("file"), [&](const QString &word, QString &) {
            added << word;
            checker.Words << word;
            return true;
        });
        edit.setPlainText(QStringLiteral("le fichjer est ouvrt"));
        int start = -1;
        // Position 5 lies inside "fichjer", which spans 3 to 9, so WordAt gives the whole word and
        // its start. Over the known word "le" it gives an empty string.
        QCOMPARE(highlighter.WordAt(5, &start), QStringLiteral("fichjer"));
        QCOMPARE(start, 3);
        QCOMPARE(highlighter.WordAt(1), QString());

        // A suggestion replaces the word.
        QTextCursor at(edit.document());
        at.setPosition(5);
        // MenuAt takes a point in the edit, here the centre of the cursor rectangle at position 5.
        // The unique_ptr owns the returned menu.
        std::unique_ptr<QMenu> menu(highlighter.MenuAt(edit.cursorRect(at).center()));
        QAction *suggestion = ActionNamed(menu.get(), QStringLiteral("SpellingSuggestion"));
        QVERIFY(suggestion);
        // Suggestions are placed first in the menu.
        QCOMPARE(menu->actions().first(), suggestion);
        QCOMPARE(suggestion->text(), QStringLiteral("fichier"));
        suggestion->trigger();
        QCOMPARE(edit.toPlainText(), QStringLiteral("le fichier est ouvrt"));
        // "le fichier est " is 15 characters long, so the remaining mark is at 15.
        QCOMPARE(Underlined(edit), QStringList{"15:ouvrt"});

        // Ignore: passed in this box, not added.
        at.setPosition(17);
        menu.reset(highlighter.MenuAt(edit.cursorRect(at).center()));
        QVERIFY(!ActionNamed(menu.get(), QStringLiteral("SpellingSuggestion")));
        QAction *ignore = ActionNamed(menu.get(), QStringLiteral("SpellingIgnore"));
        QVERIFY(ignore);
        ignore->trigger();
        // Ignore clears the mark without calling the add function.
        QCOMPARE(Underlined(edit), QStringList{});
        QCOMPARE(added, QStringList{});

        // Add to my words: through the function given.
        edit.setPlainText(QStringLiteral("le fichier est lexivané"));
        QCOMPARE(Underlined(edit), QStringList{"15:lexivané"});
        // Position 18 falls inside the word marked at 15.
        at.setPosition(18);
        menu.reset(highlighter.MenuAt(edit.cursorRect(at).center()));
        QAction *add = ActionNamed(menu.get(), QStringLiteral("SpellingAddWord"));
        QVERIFY(add);
        QVERIFY(add->isEnabled());
        add->trigger();
        QCOMPARE(added, QStringList{"lexivané"});
        QCOMPARE(Underlined(edit), QStringList{});

        // Over a known word: only the box's own actions.
        at.setPosition(1);
        menu.reset(highlighter.MenuAt(edit.cursorRect(at).center()));
        // Over a known word none of the spelling actions are added.
        QVERIFY(!ActionNamed(menu.get(), QStringLiteral("SpellingIgnore")));
    }
};

QTEST_MAIN(TestSpellingHighlighter)
#include "tst_spellinghighlighter.moc"
