// Language tables: adding and loading them, and the English table itself.

#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"
#include "uitext/MsgRes.h"
#include "uitext/SupportAddresses.h"

#include <QRegularExpression>
#include <QtTest>

// QtTest runs each private slot as a test function. A slot named X_data supplies the rows that
// slot X reads with QFETCH, and X then runs once per row.
class TestEnglishMsg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and before every data row. It empties the four global lists
    // so that entries added or loaded earlier don't carry over. Without it, AddLanguage calls
    // would pile up and the size check of 2 in firstOfTwoEqualNamesCounts would fail.
    void init()
    {
        LanguageNames().clear();
        LanguageTables().clear();
        CurrentKeys().clear();
        CurrentValues().clear();
    }

    // Each row gives raw table text and the keys and values it must split into, in order. A row
    // ends at LF, and only a CR directly before the LF is dropped. The first '=' separates key
    // from value, and rows without '=' vanish. Nothing is trimmed, and keys that differ only in
    // case are both kept.
    void loadSplitsRows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("LF rows") << "a=1\nb=2\n" << QStringList{"a", "b"} << QStringList{"1", "2"};
        QTest::newRow("CR LF rows") << "a=1\r\nb=2\r\n" << QStringList{"a", "b"} << QStringList{"1", "2"};
        QTest::newRow("no final LF") << "a=1\nb=2" << QStringList{"a", "b"} << QStringList{"1", "2"};
        QTest::newRow("two equals signs") << "k=v=w" << QStringList{"k"} << QStringList{"v=w"};
        QTest::newRow("rows without equals skipped") << "junk\n\na=1\n" << QStringList{"a"} << QStringList{"1"};
        QTest::newRow("nothing trimmed") << " a = 1 \n" << QStringList{" a "} << QStringList{" 1 "};
        QTest::newRow("CR inside a value kept") << "a=x\ry\r\n" << QStringList{"a"} << QStringList{"x\ry"};
        QTest::newRow("empty value and key") << "a=\n=b\n" << QStringList{"a", ""} << QStringList{"", "b"};
        QTest::newRow("duplicates kept") << "a=1\nA=2\n" << QStringList{"a", "A"} << QStringList{"1", "2"};
    }
    // Both output lists start with a "stale" entry. Equality afterwards therefore shows that a
    // successful load replaces the lists' contents instead of appending to them.
    void loadSplitsRows()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, values);
        // The entry has the form NAME=Display name. Loading with "test" finds "TEST", so the
        // lookup compares the name part without regard to case.
        AddLanguage(QStringLiteral("TEST=Test"), table);
        QStringList loadedKeys{QStringLiteral("stale")};
        QStringList loadedValues{QStringLiteral("stale")};
        LoadLanguageTable(QStringLiteral("test"), loadedKeys, loadedValues);
        QCOMPARE(loadedKeys, keys);
        QCOMPARE(loadedValues, values);
    }

    // Two lookups must fail. One uses a mere prefix of the name ("TES"); the other uses the whole
    // entry text ("Test=Test"), which is more than the name part. A failed lookup leaves both
    // passed-in lists exactly as they were.
    void unknownLanguageChangesNothing()
    {
        AddLanguage(QStringLiteral("TEST=Test"), QStringLiteral("a=1"));
        QStringList keys{QStringLiteral("kept")};
        QStringList values{QStringLiteral("value")};
        LoadLanguageTable(QStringLiteral("TES"), keys, values);
        LoadLanguageTable(QStringLiteral("Test=Test"), keys, values);
        QCOMPARE(keys, QStringList{QStringLiteral("kept")});
        QCOMPARE(values, QStringList{QStringLiteral("value")});
    }

    // Entries whose names differ only in case are both registered, as the size of 2 shows. A
    // lookup still returns the table that was added first.
    void firstOfTwoEqualNamesCounts()
    {
        AddLanguage(QStringLiteral("TEST=First"), QStringLiteral("a=first"));
        AddLanguage(QStringLiteral("test=Second"), QStringLiteral("a=second"));
        QCOMPARE(LanguageNames().size(), 2);
        QStringList keys, values;
        LoadLanguageTable(QStringLiteral("Test"), keys, values);
        QCOMPARE(values, QStringList{QStringLiteral("first")});
    }

    void englishTableHasItsRowsInOrder()
    {
        AddLanguage(QLatin1String(EnglishLanguageEntry), EnglishTable());
        QCOMPARE(LanguageNames(), QStringList{QStringLiteral("ENGLISH=English")});
        LoadLanguageTable(QStringLiteral("ENGLISH"), CurrentKeys(), CurrentValues());
        // The 104 rows of the program's design stand in their order; rows
        // of our own come after the runs they belong to: the main window's
        // new commands within its run, message texts after the 104.
        QCOMPARE(CurrentKeys().first(), QStringLiteral("Form1.N1.Caption"));
        // Key 34 is a fixed design row. Every key from 35 up to the first message key, IdTitle,
        // must still belong to Form1, so Form1's added commands sit inside its run.
        QCOMPARE(CurrentKeys().at(34), QStringLiteral("Form1.UndoItem.Caption"));
        const qsizetype idTitle = CurrentKeys().indexOf(QStringLiteral("IdTitle"));
        for (qsizetype i = 35; i < idTitle; ++i)
            QVERIFY2(CurrentKeys().at(i).startsWith(QLatin1String("Form1.")), qPrintable(CurrentKeys().at(i)));
        // The design's rows keep their order among ours.
        qsizetype previous = idTitle;
        // Each anchor must come after IdTitle and after the anchor before it. A missing key gives
        // indexOf -1, and that fails the check because previous never drops below -1.
        for (const char *anchor : {"Application.Title", "Form2.Caption", "Form3.Caption", "AboutBox.Caption",
                                   "Form4.Caption", "StringEnterForm.CancelBtn.Caption", "FailedMailerLaunch",
                                   "CharNotInCodePage"}) {
            const qsizetype at = CurrentKeys().indexOf(QLatin1String(anchor));
            QVERIFY2(at > previous, anchor);
            previous = at;
        }
        // After the code page refusal, only message rows of our own.
        for (qsizetype i = previous + 1; i < CurrentKeys().size(); ++i)
            QVERIFY2(!CurrentKeys().at(i).contains(QLatin1Char('.')), qPrintable(CurrentKeys().at(i)));
        // removeDuplicates returns how many entries it removed. Zero means every key occurs once
        // and the list is left unchanged.
        QCOMPARE(CurrentKeys().removeDuplicates(), 0);

        // Each window's rows stand together.
        QStringList windowsSeen;
        QString previousWindow;
        // Tracks the window name, the text before the first '.'. Keys without a dot and
        // Application rows reset the tracker. A window that reappears after any break therefore
        // fails: Form1.A, IdTitle, Form1.B finds Form1 already in windowsSeen.
        for (const QString &key : CurrentKeys()) {
            const QString window = key.section(QLatin1Char('.'), 0, 0);
            if (!key.contains(QLatin1Char('.')) || window == QLatin1String("Application")) {
                previousWindow.clear();
                continue;
            }
            if (window != previousWindow) {
                QVERIFY2(!windowsSeen.contains(window), qPrintable(key));
                windowsSeen.append(window);
            }
            previousWindow = window;
        }
        // The windows must first appear in exactly this order, and no other window may occur.
        QCOMPARE(windowsSeen,
                 (QStringList{"Form1", "Form2", "Form3", "AboutBox", "Form4", "StringEnterForm", "ReplaceForm", "LanguageForm", "FillForm", "MemoryForm"}));
    }

    // A count's singular row ("...One") has its plural row, and both take
    // the same arguments.
    void singularRowsHaveTheirPlural()
    {
        AddLanguage(QLatin1String(EnglishLanguageEntry), EnglishTable());
        LoadLanguageTable(QStringLiteral("ENGLISH"), CurrentKeys(), CurrentValues());
        // Matches printf-style directives: optional '-', digit and '.' characters, then s, d, x or
        // p. For example, it matches %s, %d and %8.8x.
        const QRegularExpression directive(QStringLiteral("%[-0-9.]*[sdxp]"));
        // Collects a key's directives in order. The comparison therefore checks both their number
        // and their sequence.
        const auto directives = [&](const QString &key) {
            QStringList found;
            for (auto match = directive.globalMatch(GetMsg(key)); match.hasNext();)
                found << match.next().captured();
            return found;
        };
        // Keys ending in "One". chopped(3) drops those three characters, so "XOne" is compared
        // with "X". The isEmpty check keeps the loop from passing with nothing to compare.
        const QStringList singulars = CurrentKeys().filter(QRegularExpression(QStringLiteral("One$")));
        QVERIFY(!singulars.isEmpty());
        for (const QString &key : singulars)
            QCOMPARE(directives(key), directives(key.chopped(3)));
    }

    void englishTexts_data()
    {
        // Multi-line texts break lines with a lone CR. Because the loader strips only a CR
        // directly before LF, these CRs inside values survive loading.
        const QString CR(QChar(13));
        // The closing paragraph shared by three error texts. It is built from the support address
        // constant, so the expected text follows that constant.
        const QString report = QStringLiteral("Please report this message to ") + QLatin1String(SupportMailAddress)
            + QStringLiteral(", with a detailed description of what you were doing when this error occured. "
                             "Include a .log file from the Lexivane directory.");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("window row") << "Form2.Caption" << "Change text";
        QTest::newRow("filter") << "Form1.SaveDialog2.Filter" << "Message files (*.MSG)|*.MSG|All files (*.*)|*.*";
        QTest::newRow("quotes inside") << "FileNotExists" << "File \"%s\" does not exist";
        QTest::newRow("title") << "Application.Title" << "Lexivane";
        QTest::newRow("ConfirmBackup") << "ConfirmBackup"
            << QStringLiteral("You're about to save message file modifications. Backup of the previous file contents will be created automatically.")
                   + CR + CR + QStringLiteral(">> But we urgently recommend you to create an initial backup. <<") + CR + CR
                   + QStringLiteral("The initial backup will allow you to restore original file contents anytime and also will be used by the program to show an original text of messages.")
                   + CR + CR + QStringLiteral("Create initial backup?");
        QTest::newRow("SaveErrorDebug") << "SaveErrorDebug"
            << QStringLiteral("Error saving file \"%s\"") + CR + CR + QStringLiteral(">> %s <<") + CR + CR + report;
        QTest::newRow("Exception") << "exception"
            << QStringLiteral("Fatal error occured during the execution:") + CR + CR + QStringLiteral(">> %s <<") + CR + CR + report
                   + CR + CR + QStringLiteral(">> It is strongly recommended to terminate the application! <<") + CR + CR
                   + QStringLiteral("But all unsaved data will be lost.") + CR + QStringLiteral("Terminate the application now?");
        QTest::newRow("StartupError") << "StartupError"
            << QStringLiteral("Fatal error occured during the startup:") + CR + CR + QStringLiteral(">> %s <<") + CR + CR + report
                   + CR + CR + QStringLiteral("Program exits...");
        QTest::newRow("FailedBrowserLaunch") << "FailedBrowserLaunch"
            << "Can't open web-site \"%s\". May be you have no default browser installed!";
        QTest::newRow("ToolWrongUsage") << "ToolWrongUsage" << "wrong command line \"%s\"; try lexivane-msg --help";
        QTest::newRow("CheckSummary") << "CheckSummary" << "%s: %d messages, %d buckets, %d levels, %d bytes";
        QTest::newRow("CheckEntryDiffers") << "CheckEntryDiffers"
            << "index entry %d of the node at offset %d is (key %8.8x, offset %d), the writer makes (key %8.8x, offset %d)";
        QTest::newRow("CheckIndexInformation") << "CheckIndexInformation"
            << "index: %s (for information: only --strict requires the writer's index)";
    }
    void englishTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        // With nothing loaded, GetMsg returns the key itself. This also confirms that init left
        // the current lists empty.
        QCOMPARE(GetMsg(key), key); // nothing set yet
        AddLanguage(QLatin1String(EnglishLanguageEntry), EnglishTable());
        // Loading by the lowercase name "english" relies on the case-blind name lookup.
        LoadLanguageTable(QStringLiteral("english"), CurrentKeys(), CurrentValues());
        QCOMPARE(GetMsg(key), text);
    }
};

// Generates a main() that uses a QCoreApplication without a GUI. The .moc include supplies the
// metaobject code for the Q_OBJECT class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEnglishMsg)
#include "tst_englishmsg.moc"
