// Find and go to over a real editing session: message files written into a
// temporary folder are opened by the session; questions and boxes are
// answered by scripts.

#include "msgfile/FileUtils.h"
#include "msgfile/MsgFile.h"
#include "platform/CodePages.h"
#include "session/EditSession.h"
#include "session/GridText.h"
#include "session/MessageSearch.h"
#include "support/EnglishTable.h"
#include "support/QuietSessionView.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"
#include "translation/MessageFilter.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"
#include "uitext/MsgRes.h"

#include <QRandomGenerator>
#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(TMessageFilter)

namespace {

// Built once at namespace scope, before QTEST_MAIN starts the test run, and kept until the process
// ends; each TFixture still makes its own Environment for its files.
const TestEnvironment ProcessEnvironment;

// Codes 0x100, 0x101, ... for texts given without codes.
QList<quint32> SequentialCodes(qsizetype count)
{
    // Gives count codes from 0x100 up, so three texts get 0x100, 0x101 and 0x102; the row "the ID
    // column is never searched" looks for "101", the code of its second message, and expects no
    // match.
    QList<quint32> codes;
    for (qsizetype i = 0; i < count; ++i)
        codes << quint32(0x100 + i);
    return codes;
}

// Pairs texts[i] with codes[i] in order; codes must be at least as long as texts. The tests count
// on message i of the opened session being texts[i], so a match index is a position in this list.
void WriteMessages(const QString &fileName, const QList<QByteArray> &texts, const QList<quint32> &codes)
{
    TMsgData data;
    for (qsizetype i = 0; i < texts.size(); ++i)
        data.AddMessage(codes.at(i), texts.at(i));
    SaveMsgData(fileName, data);
}

// Encodes through the ANSI page last set by SetCodePages; a text the page cannot hold stops the
// whole run, so no row ever searches substituted bytes and passes by chance.
QByteArray Ansi(const QString &text)
{
    QByteArray bytes;
    if (!UnicodeToAnsi(text, bytes))
        qFatal("the ANSI code page cannot hold %s", qPrintable(text));
    return bytes;
}

// The same for the OEM page, used to write bytes that only an OEM mark makes readable as the
// intended letters.
QByteArray Oem(const QString &text)
{
    QByteArray bytes;
    if (!UnicodeToOem(text, bytes))
        qFatal("the OEM code page cannot hold %s", qPrintable(text));
    return bytes;
}

// A session over files in a temporary folder, its questions answered by
// scripts: EnterString from a queue of answers (nullopt cancels).
class TFixture
{
public:
    // View is declared before Session and is therefore built first, as Session needs it;
    // Environment, Boxes and Dialogs are also declared earlier, so they exist while the session
    // lives and are destroyed after it.
    TFixture()
        : Session(View)
    {
        // Each EnterString call takes the next queued answer; an empty queue or a nullopt returns
        // false, which GoToMessage treats as cancel, as goToCancelled shows with -1.
        Dialogs.OnEnterString = [this](QString &text) {
            if (Answers.isEmpty())
                return false;
            // takeFirst consumes the answer, so a second question gets the second entry:
            // goToAsksAgain queues the typed text and then "30".
            const std::optional<QString> answer = Answers.takeFirst();
            if (!answer)
                return false;
            text = *answer;
            return true;
        };
    }

    // Opens Texts (codes 0x100 up, unless Codes are given); Originals, when
    // given, become the file's initial backup, the original column.
    bool Open(const QList<QByteArray> &texts, const QList<QByteArray> &originals = {},
              const QList<quint32> &codes = {})
    {
        // Always the same name inside this fixture's environment, so a second Open on one fixture
        // rewrites the same file.
        const QString fileName = Environment.path(QStringLiteral("search.msg"));
        // Without given codes the texts get 0x100 upward; given codes must match texts one for
        // one.
        const QList<quint32> fileCodes = codes.isEmpty() ? SequentialCodes(texts.size()) : codes;
        WriteMessages(fileName, texts, fileCodes);
        // The originals share the texts' codes, so message i's original is originals[i]:
        // findFollowsTheColumn reads "it WAS HERE" back as the original of message 1.
        if (!originals.isEmpty())
            WriteMessages(InitialBackupName(fileName), originals, fileCodes);
        // Callers wrap this in QVERIFY, so a file the session refuses fails the test here rather
        // than in a later search.
        return Session.OpenDocument(fileName);
    }

    // Enters Text for message Index with the OEM mark Oem (the session keeps
    // an entry only when the text changes).
    void Enter(int index, const QByteArray &text, bool oem)
    {
        // The script ignores the current text it is given and always answers with text and the OEM
        // mark oem.
        Dialogs.OnEditText = [text, oem](QByteArray &edited, const QByteArray &, bool &editedOem) {
            edited = text;
            editedOem = oem;
            return true;
        };
        Session.EditMessage(index);
        // Cleared right after, so this script answers only the one edit made here.
        Dialogs.OnEditText = nullptr;
    }

    // FindMessage, unlike FindNext, shows no box when nothing matches: findMessage checks that
    // Boxes stays empty even for rows that expect -1.
    int Find(int current, bool inOriginal, const QString &findText) const
    {
        return MessageSearch::FindMessage(Session, current, inOriginal, findText);
    }

    TestEnvironment Environment;
    ScriptedMessageBoxes Boxes;
    ScriptedDialogs Dialogs;
    QuietSessionView View;
    TEditSession Session;
    // Answers for EnterString in order; a nullopt entry cancels at that point.
    QList<std::optional<QString>> Answers;
};

// Upper case one character at a time, as the search compares.
QString UpperEach(const QString &text)
{
    // Works on code points rather than UTF-16 units and maps each one alone, so one letter never
    // becomes two: "Straße" stays "STRAßE", which is why "STRAßE" finds it but "strasse" does not.
    QList<uint> codePoints = text.toUcs4();
    for (uint &codePoint : codePoints)
        codePoint = QChar::toUpper(char32_t(codePoint));
    // QList<uint> and char32_t have the same size, so the list's data can be read as char32_t for
    // fromUcs4.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()), codePoints.size());
}

// What the grid's cell of a message shows, as Unicode.
QString ShownText(const TEditSession &session, int index, bool inOriginal)
{
    // GridCellBytes is handed the buffer to fill; its result is decoded through the ANSI page,
    // which is how the grid shows it: the "<original cell>" row reads an original written as OEM
    // bytes of "ПОКА" back as their ANSI letters.
    QByteArray buffer;
    return AnsiToUnicode(GridCellBytes(session, index, inOriginal, buffer));
}

// The search written the plain way: every text as the grid shows it in its
// cell, upper-cased, and looked through.
int ReferenceFind(const TEditSession &session, int current, bool inOriginal, const QString &findText)
{
    // An empty find text finds nothing, matching the rows "an empty find text finds nothing" and
    // "empty find text: the box".
    if (findText.isEmpty())
        return -1;
    const QString pattern = UpperEach(findText);
    // The search starts just below current and never wraps: current -1 (or lower) starts at 0,
    // while current 4 in a list of five starts at 5 and returns -1 though earlier texts match.
    for (int index = qMax(current + 1, 0); index < session.Count(); ++index) {
        // Compares the cell text, where a tab already shows as blanks and a line break as \n, so
        // the reference sees exactly what the user sees.
        if (UpperEach(ShownText(session, index, inOriginal)).contains(pattern))
            return index;
    }
    return -1;
}

// Random bytes of every kind: printable ASCII letters and signs, bytes above
// 7F, tabs and line feeds.
QByteArray RandomText(QRandomGenerator &random)
{
    // Length 0 to 29; each byte is assigned below, so leaving the array uninitialised is harmless.
    QByteArray text(int(random.bounded(30)), Qt::Uninitialized);
    for (char &c : text) {
        // kind is 0 to 9: 0 gives a tab, 1 a line feed, 2 to 5 a byte from 0x20 to 0x7F, 6 to 9 a
        // byte from 0x80 to 0xFF, so about 40 percent of bytes lie above 7F.
        const quint32 kind = random.bounded(10);
        if (kind < 2)
            c = kind == 0 ? '\t' : '\n';
        else
            c = char(kind < 6 ? 0x20 + random.bounded(0x60) : 0x80 + random.bounded(0x80));
    }
    return text;
}

// A piece of a text as the grid shows it, with the case of some letters
// turned; sometimes a piece of no text at all.
QString RandomPattern(QRandomGenerator &random, const TEditSession &session, bool inOriginal)
{
    // Needs a session with at least one message, as bounded(0) has no valid result; the pattern
    // comes from a random message, so most trials have a match somewhere.
    const int index = int(random.bounded(session.Count()));
    const QString shown = ShownText(session, index, inOriginal);
    // An empty cell gives "x", which may or may not occur elsewhere; ReferenceFind decides which.
    if (shown.isEmpty())
        return QStringLiteral("x");
    // start lies in [0, size) and length in 1 to min(6, size - start), so the slice stays inside:
    // size 10, start 8 gives length 1 or 2.
    const qsizetype start = random.bounded(shown.size());
    const qsizetype length = 1 + random.bounded(qMin<qsizetype>(6, shown.size() - start));
    QString pattern = shown.mid(start, length);
    // Each character is left, upper-cased or lower-cased with one chance in three each, so case
    // folding is tried on most patterns.
    for (QChar &c : pattern) {
        const quint32 turn = random.bounded(3);
        if (turn == 1)
            c = c.toUpper();
        else if (turn == 2)
            c = c.toLower();
    }
    return pattern;
}

// Checked against the English table in initTestCase, so a changed table fails there before any
// go-to test compares captions.
const QString kCaption = QStringLiteral("Enter a message identifier to go to");
const QString kPrompt = QStringLiteral("Message ID (hex) or error number");

} // namespace

class TestMessageSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The table is chosen before any message is looked up; the two checks pin the texts the
        // box and caption comparisons below depend on.
        UseEnglishTable();
        QCOMPARE(GetMsg(QStringLiteral("NotFound")), QStringLiteral("Text not found!"));
        QCOMPARE(GetMsg(QStringLiteral("GotoLineCaption")), kCaption);
    }

    // Every test starts from windows-1252 and IBM437; rows that switch pages leave nothing behind,
    // since cleanup restores them too.
    void init() { SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437")); }
    void cleanup() { SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437")); }

    // --- Find ----------------------------------------------------------------

    void findMessage_data()
    {
        QTest::addColumn<QList<QByteArray>>("texts");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("findText");
        QTest::addColumn<int>("expected");

        // "the Abc here" is message 1 and "ABC" message 3, both matching "abc" in any case.
        const QList<QByteArray> abc = {"first", "the Abc here", "nothing", "ABC", "last"};
        QTest::newRow("from the last message: none, though earlier ones match") << abc << 4 << "abc" << -1;
        QTest::newRow("from the top: the first match") << abc << 0 << "abc" << 1;
        QTest::newRow("from before the first message: the first too") << abc << -1 << "FIRST" << 0;
        // From message 3, the search starts at 4, "last", so the current message's own match is
        // not returned.
        QTest::newRow("never the current message") << abc << 3 << "abc" << -1;
        // From message 1, message 2 "nothing" fails and message 3 "ABC" matches.
        QTest::newRow("the next match below the current message") << abc << 1 << "abc" << 3;
        QTest::newRow("abc finds Abc") << QList<QByteArray>{"x", "Abc"} << 0 << "abc" << 1;
        QTest::newRow("abc finds ABC") << QList<QByteArray>{"x", "ABC"} << 0 << "abc" << 1;
        QTest::newRow("ABC finds abc") << QList<QByteArray>{"x", "xabcx"} << 0 << "ABC" << 1;
        QTest::newRow("mixed case both ways") << QList<QByteArray>{"x", "hElLo"} << 0 << "HeLlO" << 1;
        QTest::newRow("not there") << abc << -1 << "abd" << -1;
        QTest::newRow("longer than every text") << abc << -1 << "the Abc here!" << -1;
        QTest::newRow("a whole text") << abc << -1 << "THE ABC HERE" << 1;

        // The escaped "\\n" is a backslash and n, the two signs the cell shows for a line break.
        const QList<QByteArray> lines = {"one line", "two\nlines", "plain", "three\nlines\nhere"};
        QTest::newRow("\\n finds the first text of two lines") << lines << -1 << "\\n" << 1;
        QTest::newRow("\\n finds the next one") << lines << 1 << "\\n" << 3;
        QTest::newRow("\\N in upper case too") << lines << -1 << "\\N" << 1;
        // "two\nlines" shows as "two\nlines" with a visible backslash; upper-cased it is
        // "TWO\NLINES", which holds "O\NL".
        QTest::newRow("across the line break") << lines << -1 << "O\\NL" << 1;
        QTest::newRow("a line feed itself is never shown") << lines << -1 << "two\nlines" << -1;

        // Tabs stop at every eighth column: in "a\tb", a takes column 0 and the tab fills columns
        // 1 to 7 with seven blanks.
        const QList<QByteArray> tabs = {"a\tb", "abc\td", "\tlead"};
        QTest::newRow("a tab shows the blanks to column 8") << tabs << -1 << "a       b" << 0;
        QTest::newRow("not one blank") << tabs << -1 << "a b" << -1;
        // "abc" fills columns 0 to 2, so the tab gives five blanks to reach column 8; six blanks
        // do not match.
        QTest::newRow("after three letters five blanks") << tabs << -1 << "c     d" << 1;
        QTest::newRow("not six") << tabs << -1 << "c      d" << -1;
        // A tab at column 0 gives a full eight blanks before "lead".
        QTest::newRow("a tab at the start shows eight") << tabs << -1 << "        LEAD" << 2;
        QTest::newRow("a tab itself is never shown") << tabs << -1 << "a\tb" << -1;

        QTest::newRow("an empty find text finds nothing") << abc << -1 << "" << -1;
        QTest::newRow("the ID column is never searched") << QList<QByteArray>{"a", "b", "c"} << -1 << "101" << -1;
        // Empty texts are passed over; "E" finds "e" at index 2.
        QTest::newRow("empty texts") << QList<QByteArray>{"", "", "e"} << -1 << "E" << 2;
    }
    void findMessage()
    {
        QFETCH(QList<QByteArray>, texts);
        QFETCH(int, current);
        QFETCH(QString, findText);
        QFETCH(int, expected);
        // A new fixture per row, so each row opens its own file and counts its own boxes.
        TFixture f;
        QVERIFY(f.Open(texts));
        QCOMPARE(f.Find(current, false, findText), expected);
        QCOMPARE(f.Boxes.Count(), 0);
    }

    void findFollowsTheColumn_data()
    {
        QTest::addColumn<bool>("inOriginal");
        QTest::addColumn<QString>("findText");
        QTest::addColumn<int>("expected");
        QTest::newRow("Original column: an original text") << true << "was here" << 1;
        QTest::newRow("Original column: a current text only") << true << "is now" << -1;
        QTest::newRow("Text column: a current text") << false << "is now" << 1;
        QTest::newRow("Text column: an original text only") << false << "was here" << -1;
        QTest::newRow("Original column: text in both") << true << "both" << 2;
        QTest::newRow("Text column: text in both") << false << "both" << 2;
    }
    void findFollowsTheColumn()
    {
        QFETCH(bool, inOriginal);
        QFETCH(QString, findText);
        QFETCH(int, expected);
        TFixture f;
        // Texts and originals differ in message 1 only; message 2 holds "BOTH" and "both", found
        // in either column.
        QVERIFY(f.Open({"first", "the text IS NOW", "BOTH"}, {"first", "it WAS HERE", "both"}));
        // Confirms the original column really reads the initial backup before searching it.
        QCOMPARE(f.Session.MessageText(1, true), QByteArray("it WAS HERE"));
        QCOMPARE(f.Find(-1, inOriginal, findText), expected);
    }

    void findFoldsLettersBeyondAscii_data()
    {
        QTest::addColumn<QString>("ansi");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("findText");
        QTest::addColumn<bool>("found");

        // Each row names the ANSI page by its number; every text must be one that page can hold,
        // as Ansi stops the run otherwise.
        const auto row = [](const char *name, const char *page, const QString &text, const QString &findText,
                            bool found) {
            QTest::newRow(name) << QStringLiteral("windows-") + QString::fromLatin1(page) << text << findText << found;
        };
        row("1251: привет finds ПРИВЕТ", "1251", QStringLiteral("ПРИВЕТ, МИР"), QStringLiteral("привет"), true);
        row("1251: ПРИВЕТ finds привет", "1251", QStringLiteral("скажи привет"), QStringLiteral("ПРИВЕТ"), true);
        row("1251: я finds Я", "1251", QStringLiteral("Я"), QStringLiteral("я"), true);
        row("1251: ё finds Ё", "1251", QStringLiteral("ЁЖ"), QStringLiteral("ёж"), true);
        row("1251: other letters do not", "1251", QStringLiteral("ПРИВЕТ"), QStringLiteral("пока"), false);
        row("1252: é finds É", "1252", QStringLiteral("CAFÉ"), QStringLiteral("é"), true);
        row("1252: été finds ÉTÉ", "1252", QStringLiteral("L'ÉTÉ"), QStringLiteral("l'été"), true);
        row("1252: É finds é", "1252", QStringLiteral("café"), QStringLiteral("CAFÉ"), true);
        row("1252: ÿ finds Ÿ (bytes FF and 9F)", "1252", QStringLiteral("Ÿ"), QStringLiteral("ÿ"), true);
        row("1252: š finds Š", "1252", QStringLiteral("Š"), QStringLiteral("š"), true);
        row("1252: é is not e", "1252", QStringLiteral("CAFE"), QStringLiteral("é"), false);
        // µ has no capital in windows-1252, yet µ still finds µ through the per-character
        // upper-casing.
        row("1252: µ, whose capital the page lacks", "1252", QStringLiteral("5 µm"), QStringLiteral("µ"), true);
        row("1252: ß stays one letter", "1252", QStringLiteral("Straße"), QStringLiteral("STRAßE"), true);
        row("1252: ss is not ß", "1252", QStringLiteral("Straße"), QStringLiteral("strasse"), false);
        row("1252: a letter the page lacks", "1252", QStringLiteral("ABC"), QStringLiteral("я"), false);
        // Upper-cased one letter at a time "λόγος" becomes "ΛΌΓΟΣ", since final ς and σ both map
        // to Σ, so "ΓΟΣ" matches its end.
        row("1253: σ and ς share Σ", "1253", QStringLiteral("λόγος"), QStringLiteral("ΓΟΣ"), true);
        row("1250: ł finds Ł", "1250", QStringLiteral("ŁÓDŹ"), QStringLiteral("łódź"), true);
    }
    void findFoldsLettersBeyondAscii()
    {
        QFETCH(QString, ansi);
        QFETCH(QString, text);
        QFETCH(QString, findText);
        QFETCH(bool, found);
        // Set before the fixture is built, so Ansi and the session both use this page; init and
        // cleanup put the default back.
        SetCodePages(ansi, QStringLiteral("IBM437"));
        TFixture f;
        // Message 0 matches none of the find texts, so a found match is reported as 1.
        QVERIFY(f.Open({"nothing", Ansi(text)}));
        QCOMPARE(f.Find(-1, false, findText), found ? 1 : -1);
    }

    // The same bytes are other letters in another code page.
    void findUsesTheCodePageInUse()
    {
        // Under windows-1251 the stored bytes read as "ПРИВЕТ" and "привет" finds them.
        SetCodePages(QStringLiteral("windows-1251"), QStringLiteral("IBM866"));
        TFixture f;
        QVERIFY(f.Open({Ansi(QStringLiteral("ПРИВЕТ"))}));
        QCOMPARE(f.Find(-1, false, QStringLiteral("привет")), 0);
        SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437"));
        // After switching to windows-1252 the same bytes read as other letters, so the Cyrillic
        // text no longer matches, while the lower-cased 1252 reading of the bytes does.
        QCOMPARE(f.Find(-1, false, QStringLiteral("привет")), -1);
        QCOMPARE(f.Find(-1, false, AnsiToUnicode(f.Session.MessageText(0, false)).toLower()), 0);
    }

    // Every capital letter of a code page is found by its small letter and
    // every small letter by its capital, and by nothing else.
    void findFoldsEveryLetterOfThePage_data()
    {
        QTest::addColumn<QString>("ansi");
        for (const char *name : {"windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254",
                                 "windows-1257"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void findFoldsEveryLetterOfThePage()
    {
        QFETCH(QString, ansi);
        SetCodePages(ansi, QStringLiteral("IBM437"));
        QList<QByteArray> capitals;
        QList<QByteArray> smalls;
        // Keeps each byte whose letter has a different small form that upper-cases back to it and
        // that the page can encode; small letters themselves are skipped, as lowering them changes
        // nothing.
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            const QChar capital = AnsiToUnicode(byte).at(0);
            const QChar small = capital.toLower();
            QByteArray smallByte;
            if (small == capital || small.toUpper() != capital || !UnicodeToAnsi(QString(small), smallByte))
                continue;
            capitals << byte;
            smalls << smallByte;
        }
        // ASCII alone gives 26 capitals, so fewer means the page was not applied.
        QVERIFY2(capitals.size() >= 26, qPrintable(QString::number(capitals.size())));
        // The capitals in messages 0 to N - 1, the small letters after them.
        TFixture f;
        // Messages 0 to count - 1 hold the capitals and count to 2·count - 1 the small letters in
        // the same order.
        QVERIFY(f.Open(capitals + smalls));
        const int count = int(capitals.size());
        for (int i = 0; i < count; ++i) {
            // From -1 the small letter must first match its own capital at i, so no earlier
            // capital folds to it.
            QCOMPARE(f.Find(-1, false, AnsiToUnicode(smalls.at(i))), i);
            // From count - 1 the search starts among the small letters, and the capital must first
            // match its own small letter at count + i.
            QCOMPARE(f.Find(count - 1, false, AnsiToUnicode(capitals.at(i))), count + i);
        }
    }

    void findShowsOemTexts_data()
    {
        QTest::addColumn<bool>("markOem");
        QTest::addColumn<bool>("inOriginal");
        QTest::addColumn<QString>("findText");
        QTest::addColumn<int>("expected");
        QTest::newRow("an OEM text as shown") << true << false << "привет" << 0;
        QTest::newRow("an OEM text with a line break") << true << false << "т\\nм" << 0;
        QTest::newRow("the same bytes not marked") << false << false << "привет" << -1;
        // The original column shows the original's bytes with the original's
        // own flag, whatever the current text's flag is.
        QTest::newRow("the original not through the current OEM flag") << true << true << "пока" << -1;
        QTest::newRow("the original of an unmarked message") << false << true << "пока" << -1;
        QTest::newRow("the original as its cell shows it") << true << true << "<original cell>" << 0;
    }
    void findShowsOemTexts()
    {
        QFETCH(bool, markOem);
        QFETCH(bool, inOriginal);
        QFETCH(QString, findText);
        QFETCH(int, expected);
        // Cyrillic pages whose OEM and ANSI bytes for the same letters differ.
        SetCodePages(QStringLiteral("windows-1251"), QStringLiteral("IBM866"));
        TFixture f;
        // The file holds OEM bytes; only the session knows a text as OEM.
        QVERIFY(f.Open({Oem(QStringLiteral("ПОКА")), "other"}));
        const QByteArray edited = Oem(QStringLiteral("ПРИВЕТ\nМИР"));
        // Message 0 gets OEM bytes of two lines, marked OEM or not by the row; the old text
        // differs, so the session keeps the entry.
        f.Enter(0, edited, markOem);
        QCOMPARE(f.Session.MessageText(0, false), edited);
        QCOMPARE(f.Session.Messages()->Oem(0), markOem);
        // The placeholder is replaced by what the original cell shows: the OEM bytes of "ПОКА"
        // read through the ANSI page, which then finds message 0.
        if (findText == QStringLiteral("<original cell>")) {
            findText = ShownText(f.Session, 0, true);
            QCOMPARE(findText, AnsiToUnicode(Oem(QStringLiteral("ПОКА"))));
        }
        QCOMPARE(f.Find(-1, inOriginal, findText), expected);
    }

    // Random texts, OEM marks, originals and find texts: the search agrees
    // with the plain way of looking through the texts the grid shows.
    void findAgreesWithTheShownTexts_data()
    {
        QTest::addColumn<QString>("ansi");
        QTest::addColumn<QString>("oem");
        QTest::newRow("windows-1252 and IBM437") << "windows-1252" << "IBM437";
        QTest::newRow("windows-1251 and IBM866") << "windows-1251" << "IBM866";
        QTest::newRow("windows-1250 and IBM852") << "windows-1250" << "IBM852";
        QTest::newRow("windows-1253 and IBM737") << "windows-1253" << "IBM737";
    }
    void findAgreesWithTheShownTexts()
    {
        QFETCH(QString, ansi);
        QFETCH(QString, oem);
        SetCodePages(ansi, oem);
        // A fixed seed, so every run draws the same texts, patterns and outcome counts.
        QRandomGenerator random(4711);
        QList<QByteArray> texts;
        QList<QByteArray> originals;
        // 120 messages, each with its own random original.
        for (int i = 0; i < 120; ++i) {
            texts << RandomText(random);
            originals << RandomText(random);
        }
        TFixture f;
        QVERIFY(f.Open(texts, originals));
        // Messages 0, 3, 6 up to 117, forty in all, get a new OEM-marked text ending in "!", so
        // the new text is never empty.
        for (int index = 0; index < texts.size(); index += 3)
            f.Enter(index, RandomText(random) + "!", true);
        int found = 0;
        for (int trial = 0; trial < 400; ++trial) {
            const bool inOriginal = random.bounded(2) == 0;
            // current runs from -1 to 119, so searches from before the first message and from the
            // last one are tried.
            const int current = int(random.bounded(texts.size() + 1)) - 1;
            const QString pattern = RandomPattern(random, f.Session, inOriginal);
            const int expected = ReferenceFind(f.Session, current, inOriginal, pattern);
            QCOMPARE(f.Find(current, inOriginal, pattern), expected);
            found += expected >= 0 ? 1 : 0;
        }
        // Both outcomes were tried many times.
        QVERIFY2(found > 100 && found < 380, qPrintable(QString::number(found)));
    }

    void findWithoutFile()
    {
        TFixture f;
        // With no file opened FindMessage returns -1 without a box; the single box comes from
        // FindNext.
        QCOMPARE(f.Find(-1, false, QStringLiteral("abc")), -1);
        QCOMPARE(MessageSearch::FindNext(f.Session, -1, false, QStringLiteral("abc")), -1);
        QCOMPARE(f.Boxes.Count(), 1);
        QCOMPARE(f.Boxes.Last().Text, QStringLiteral("Text not found!"));
    }

    void findNextReportsNotFound_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("findText");
        QTest::addColumn<int>("expected");
        // "beta" finds "BETA" at 1; from 1 the search starts at 2 and finds nothing, so the box
        // appears.
        QTest::newRow("found: no box") << -1 << "beta" << 1;
        QTest::newRow("below the match: the box") << 1 << "beta" << -1;
        QTest::newRow("empty find text: the box") << -1 << "" << -1;
    }
    void findNextReportsNotFound()
    {
        QFETCH(int, current);
        QFETCH(QString, findText);
        QFETCH(int, expected);
        TFixture f;
        QVERIFY(f.Open({"alpha", "BETA", "gamma"}));
        QCOMPARE(MessageSearch::FindNext(f.Session, current, false, findText), expected);
        // FindNext shows exactly one box when, and only when, it returns -1.
        QCOMPARE(f.Boxes.Count(), expected < 0 ? 1 : 0);
        if (expected >= 0)
            return;
        QCOMPARE(f.Boxes.Last().Text, QStringLiteral("Text not found!"));
        QCOMPARE(f.Boxes.Last().Kind, TMsgDlgType::mtInformation);
        QCOMPARE(f.Boxes.Last().Buttons, TMsgDlgButtons(TMsgDlgBtn::mbOK));
    }

    // While a filter hides messages, the box says that only the messages
    // shown were searched.
    void findNextSaysTheFilterHides_data()
    {
        QTest::addColumn<TMessageFilter>("filter");
        QTest::addColumn<QString>("text");
        QTest::newRow("a filter") << TMessageFilter::Translated
                                  << "Text not found in the messages shown. The filter under View > Show hides the "
                                     "others; choose All messages to search them too.";
        QTest::newRow("all messages") << TMessageFilter::All << "Text not found!";
    }
    void findNextSaysTheFilterHides()
    {
        QFETCH(TMessageFilter, filter);
        QFETCH(QString, text);
        TFixture f;
        // Only message 1 differs from its original; message 2, "gamma", equals its original.
        QVERIFY(f.Open({"alpha", "beta-fr", "gamma"}, {"alpha", "beta", "gamma"}));
        TShownMessages shown;
        // The shown set is picked from the session's status under the row's filter.
        shown.Pick(filter, f.Session.Status());
        // Under the Translated filter "gamma" in message 2 is not searched and the result is -1;
        // with all messages shown it is found at 2.
        QCOMPARE(MessageSearch::FindNext(f.Session, -1, false, QStringLiteral("gamma"), &shown),
                 filter == TMessageFilter::All ? 2 : -1);
        // From 2 nothing follows in either row, so the last box is the not-found box, whose text
        // depends on whether a filter hides messages.
        QCOMPARE(MessageSearch::FindNext(f.Session, 2, false, QStringLiteral("gamma"), &shown), -1);
        QCOMPARE(f.Boxes.Last().Text, text);
    }

    // --- Go to ---------------------------------------------------------------

    void parseMessageCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("code");
        QTest::newRow("1f") << "1f" << true << 0x1Fu;
        QTest::newRow("0") << "0" << true << 0u;
        // Up to eight hexadecimal digits are taken; leading zeros do not count, so
        // "000000000FFFFFFFF" is still 0xFFFFFFFF, while "100000000" has nine that count and
        // fails.
        QTest::newRow("FFFFFFFF") << "FFFFFFFF" << true << 0xFFFFFFFFu;
        QTest::newRow("leading zeros do not count") << "000000000FFFFFFFF" << true << 0xFFFFFFFFu;
        QTest::newRow("mixed case") << "aBcDeF" << true << 0xABCDEFu;
        QTest::newRow("nine significant digits") << "100000000" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        // No trimming here: a leading blank fails, and TrimBlanks does the trimming before
        // GoToMessage parses.
        QTest::newRow("a blank is not trimmed here") << " 1" << false << 0u;
        QTest::newRow("full-width digit") << QStringLiteral("\uFF11") << false << 0u;
    }
    void parseMessageCode()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, code);
        // The sentinel proves a failed parse leaves the result untouched; a valid parse writes the
        // code.
        quint32 result = 0x12345678;
        QCOMPARE(MessageSearch::ParseMessageCode(text, result), valid);
        QCOMPARE(result, valid ? code : 0x12345678u);
    }

    void parseErrorNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("code");
        QTest::newRow("unknown database") << "335544344" << true << 24u;
        QTest::newRow("the first") << "335544320" << true << 0u;
        // The rows expect the high byte of the low 24 bits times 10000 plus the low 16 bits:
        // 0x14010003 gives 1·10000 + 3 = 10003, 0x14FFFFFF gives 255·10000 + 65535 = 2615535.
        QTest::newRow("facility 1") << "335609859" << true << 10003u; // 0x14010003
        QTest::newRow("facility 255, number 65535") << "352321535" << true << 2615535u; // 0x14FFFFFF
        QTest::newRow("leading zeros") << "0335544344" << true << 24u;
        // 0x54000018 still gives 24: bits above 0x14000000 are ignored once both of its bits are
        // set.
        QTest::newRow("class bits above") << "1409286168" << true << 24u; // 0x54000018
        // 335544319 is 0x13FFFFFF, which lacks one of those two bits, as 0x20000000 lacks both.
        QTest::newRow("just below") << "335544319" << false << 0u;
        QTest::newRow("bits 0x14000000 not both set") << "536870912" << false << 0u; // 0x20000000
        QTest::newRow("past 32 bits") << "4294967296" << false << 0u;
        QTest::newRow("a sign") << "+335544344" << false << 0u;
        QTest::newRow("hexadecimal digits") << "33554434A" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
    }
    void parseErrorNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, code);
        quint32 result = 0x12345678;
        QCOMPARE(MessageSearch::ParseErrorNumber(text, result), valid);
        QCOMPARE(result, valid ? code : 0x12345678u);
    }

    void goToMessage_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("expected");
        QTest::newRow("1f") << "1f" << 1;
        QTest::newRow("1F") << "1F" << 1;
        // Blanks and control characters around the answer are trimmed first, and leading zeros
        // beyond eight digits are allowed.
        QTest::newRow("001F between blanks") << "  001F  " << 1;
        QTest::newRow("control characters around") << "\t1f\r\n" << 1;
        QTest::newRow("leading zeros beyond eight digits") << "00000000001f" << 1;
        QTest::newRow("more than five digits") << "abcde" << 2;
        QTest::newRow("the largest code") << "ffffffff" << 3;
        QTest::newRow("code 0") << "0" << 4;
        // "335544351" has nine significant hexadecimal digits and fails as a code; as an error
        // number it is 0x1400001F, giving 31, code 0x1F, message 1.
        QTest::newRow("an error number, code 1F") << " 335544351 " << 1;
    }
    void goToMessage()
    {
        QFETCH(QString, answer);
        QFETCH(int, expected);
        TFixture f;
        // Codes are 0x10, 0x1F, 0xABCDE, 0xFFFFFFFF and 0, at indexes 0 to 4.
        QVERIFY(f.Open({"a", "b", "c", "d", "e"}, {}, {0x10, 0x1F, 0xABCDE, 0xFFFFFFFF, 0}));
        f.Answers << answer;
        QCOMPARE(MessageSearch::GoToMessage(f.Session), expected);
        QCOMPARE(f.Boxes.Count(), 0);
        // One question, asked with an empty initial text, the go-to help key and no empty answer
        // allowed.
        QCOMPARE(f.Dialogs.EnterStringCalls.size(), 1);
        const ScriptedDialogs::EnterStringCall &call = f.Dialogs.EnterStringCalls.at(0);
        QCOMPARE(call.Caption, kCaption);
        QCOMPARE(call.Prompt, kPrompt);
        QCOMPARE(call.Text, QString());
        QCOMPARE(call.HelpKey, QStringLiteral("Form1.GotoDialog"));
        QCOMPARE(call.AllowEmpty, false);
    }

    void goToAsksAgain_data()
    {
        // The invalid-answer text quotes the answer after trimming, so " 0x1F " is quoted as
        // "0x1F".
        const auto Invalid = [](const char *typed) {
            return QStringLiteral("\"%1\" is neither a message ID in hexadecimal (such as 18) nor an error number of "
                                  "the server (such as 335544344)").arg(QLatin1String(typed));
        };
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("0x1F") << " 0x1F " << Invalid("0x1F");
        QTest::newRow("$1F") << "$1F" << Invalid("$1F");
        QTest::newRow("-1") << "-1" << Invalid("-1");
        QTest::newRow("+1") << "+1" << Invalid("+1");
        QTest::newRow("inner blank") << "  1 F " << Invalid("1 F");
        QTest::newRow("G") << "G" << Invalid("G");
        QTest::newRow("1Fh") << "1Fh" << Invalid("1Fh");
        QTest::newRow("nine significant digits") << "\t123456789" << Invalid("123456789");
        // Nine significant hexadecimal digits, and 100000000 is no error number either; the quote
        // keeps the zeros.
        QTest::newRow("nine digits after zeros") << "00100000000" << Invalid("00100000000");
        // A valid code with no message: the text keeps the typed digits and zeros and shows them
        // upper-cased, so "0001f" becomes "0001F".
        QTest::newRow("no such code") << " 1f " << "Message 1F not found!";
        QTest::newRow("no such code, zeros kept") << "0001f" << "Message 0001F not found!";
        QTest::newRow("no such code, upper case") << "abcdef" << "Message ABCDEF not found!";
        // Parsed as error number 24, code 0x18, which no message has; the text shows the number as
        // typed.
        QTest::newRow("an error number of no message") << "335544344" << "Message 335544344 not found!";
    }
    void goToAsksAgain()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TFixture f;
        QVERIFY(f.Open({"a", "b", "c"}, {}, {0x10, 0x20, 0x30}));
        // The first answer fails and raises one error box; "30" then finds code 0x30 at index 2.
        f.Answers << typed << QStringLiteral("30");
        QCOMPARE(MessageSearch::GoToMessage(f.Session), 2);
        QCOMPARE(f.Boxes.Count(), 1);
        QCOMPARE(f.Boxes.Last().Text, message);
        QCOMPARE(f.Boxes.Last().Kind, TMsgDlgType::mtError);
        QCOMPARE(f.Dialogs.EnterStringCalls.size(), 2);
        // Asked again with what the user typed, not trimmed.
        QCOMPARE(f.Dialogs.EnterStringCalls.at(1).Text, typed);
        QCOMPARE(f.Dialogs.EnterStringCalls.at(1).Caption, kCaption);
        QCOMPARE(f.Dialogs.EnterStringCalls.at(1).HelpKey, QStringLiteral("Form1.GotoDialog"));
    }

    void goToCancelled_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<int>("boxes");
        // Each wrong answer raises one box before the next question: "x" is invalid, and "1f"
        // names no message among codes 0x10 and 0x20.
        QTest::newRow("cancelled at once") << QList<std::optional<QString>>{std::nullopt} << 0;
        QTest::newRow("cancelled after a missing code")
            << QList<std::optional<QString>>{QStringLiteral("1f"), std::nullopt} << 1;
        QTest::newRow("cancelled after two wrong answers")
            << QList<std::optional<QString>>{QStringLiteral("x"), QStringLiteral("1f"), std::nullopt} << 2;
    }
    void goToCancelled()
    {
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(int, boxes);
        TFixture f;
        QVERIFY(f.Open({"a", "b"}, {}, {0x10, 0x20}));
        f.Answers = answers;
        QCOMPARE(MessageSearch::GoToMessage(f.Session), -1);
        // One question per queued answer, the last being the cancel.
        QCOMPARE(f.Dialogs.EnterStringCalls.size(), answers.size());
        QCOMPARE(f.Boxes.Count(), boxes);
    }

    void goToFirstOfDuplicateCodes()
    {
        TFixture f;
        // Code 0x1F sits at indexes 1 and 3; the first of them is returned.
        QVERIFY(f.Open({"a", "b", "c", "d"}, {}, {0x5, 0x1F, 0x7, 0x1F}));
        f.Answers << QStringLiteral("1f");
        QCOMPARE(MessageSearch::GoToMessage(f.Session), 1);
    }

    void goToWithoutFile()
    {
        TFixture f;
        f.Answers << QStringLiteral("1f");
        // With no file open, GoToMessage asks nothing and shows no box.
        QCOMPARE(MessageSearch::GoToMessage(f.Session), -1);
        QCOMPARE(f.Dialogs.EnterStringCalls.size(), 0);
        QCOMPARE(f.Boxes.Count(), 0);
    }

    void trimBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks") << "  1F  " << "1F";
        QTest::newRow("tabs and line ends") << "\t1F\r\n" << "1F";
        QTest::newRow("inner blank kept") << " 1 F " << "1 F";
        // The no-break space is trimmed like other blanks, while an inner blank stays.
        QTest::newRow("no-break space") << QStringLiteral("\u00A01F\u00A0") << "1F";
        QTest::newRow("nothing else") << "" << "";
    }
    void trimBlanks()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(MessageSearch::TrimBlanks(text), trimmed);
    }
};

// Runs every private slot in order, feeding each test the rows of its _data slot.
QTEST_MAIN(TestMessageSearch)
#include "tst_messagesearch.moc"
