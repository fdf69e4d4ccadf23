// Opening URLs through the shell runner, the wait cursor around it and
// around other work, the named cursors, the link label and the label with a
// scrambled caption.

#include "dialogs/SWUtils.h"
#include "dialogs/SomeCursors.h"
#include "forms/FormTranslation.h"
#include "forms/QtWaitCursor.h"
#include "session/WaitCursor.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

#include <optional>

namespace {

// Stands in for the desktop: writes down every URL asked for, and what the
// wait cursor looked like meanwhile, and answers with Result.
struct TRecordingRunner
{
    // Each URL passed to Run, in call order.
    QList<QUrl> urls;
    // The override cursor's shape at each call, or nullopt when none is set.
    QList<std::optional<Qt::CursorShape>> cursors;
    bool result = true;
    // When true, Run throws EURLError instead of returning result.
    bool raise = false;

    bool Run(const QUrl &url)
    {
        urls.append(url);
        // The cursor is read inside Run, so it shows what RunProgram had set while the runner
        // worked.
        const QCursor *cursor = QGuiApplication::overrideCursor();
        cursors.append(cursor ? std::optional<Qt::CursorShape>(cursor->shape()) : std::nullopt);
        if (raise)
            throw EURLError(QStringLiteral("runner failed"));
        return result;
    }
};

std::optional<Qt::CursorShape> OverrideShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional<Qt::CursorShape>(cursor->shape()) : std::nullopt;
}

} // namespace

class TestSWUtils : public QObject
{
    Q_OBJECT

private:
    TestEnvironment m_environment;
    TQtWaitCursor m_cursor;
    TRecordingRunner m_runner;
    QList<QString> m_reported;

private Q_SLOTS:
    void initTestCase()
    {
        // BeginWait and EndWait now act through m_cursor, which is why their effect can be read as
        // the application's override cursor.
        TSeam<TWaitCursorPresenter>::Set(&m_cursor);
        // Every URL opened in these tests goes to m_runner, and none reaches the desktop.
        SetShellRunner([this](const QUrl &url) { return m_runner.Run(url); });
        SetURLExceptionHandler([this](const std::exception &error) { m_reported.append(QString::fromUtf8(error.what())); });
    }

    void init()
    {
        // The lambdas capture this, not the runner, so replacing m_runner here keeps them pointing
        // at the fresh one.
        m_runner = TRecordingRunner();
        m_reported.clear();
        // Each test must start with no wait and no override cursor; cleanup restores that state.
        QCOMPARE(WaitDepth(), 0);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void cleanup()
    {
        // A failed check leaves the function early, so cleanup pops any cursors and waits that are
        // left so they don't carry into the next test.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        while (WaitDepth() > 0)
            EndWait();
    }

    // RunProgram

    void runProgramOpensTheTargetAsAUrl_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("result");

        QTest::newRow("web address") << "https://www.tessavel.example/" << "https://www.tessavel.example/" << true;
        // A host name without a scheme becomes an http URL with no trailing slash, and an absolute
        // path becomes a file URL.
        QTest::newRow("host name only") << "www.tessavel.example" << "http://www.tessavel.example" << true;
        QTest::newRow("mail link") << "mailto:support@tessavel.example" << "mailto:support@tessavel.example" << true;
        QTest::newRow("local document") << "/tmp/readme.txt" << "file:///tmp/readme.txt" << true;
        // The runner's false result is passed through as RunProgram's result, and the wait is
        // still undone.
        QTest::newRow("failure reported") << "https://www.tessavel.example/" << "https://www.tessavel.example/" << false;
    }

    void runProgramOpensTheTargetAsAUrl()
    {
        QFETCH(QString, target);
        QFETCH(QString, url);
        QFETCH(bool, result);
        m_runner.result = result;
        QCOMPARE(RunProgram(target), result);
        QCOMPARE(m_runner.urls, QList<QUrl>{QUrl(url)});
        // The wait cursor while the desktop works, the previous one after.
        QCOMPARE(m_runner.cursors.value(0), std::optional<Qt::CursorShape>(Qt::WaitCursor));
        QCOMPARE(OverrideShape(), std::nullopt);
        QCOMPARE(WaitDepth(), 0);
    }

    void runProgramRestoresTheCursorWhenTheRunnerRaises()
    {
        m_runner.raise = true;
        // The runner's exception leaves RunProgram, yet the wait cursor is gone and the depth is
        // back to 0.
        QVERIFY_THROWS_EXCEPTION(EURLError, RunProgram(QStringLiteral("https://www.tessavel.example/")));
        QCOMPARE(m_runner.cursors.value(0), std::optional<Qt::CursorShape>(Qt::WaitCursor));
        QCOMPARE(OverrideShape(), std::nullopt);
        QCOMPARE(WaitDepth(), 0);
    }

    void runProgramInsideAWaitKeepsTheOuterWait()
    {
        // RunProgram's own wait nests inside this one. Afterwards the depth is 1 and the wait
        // cursor still shows.
        BeginWait();
        QVERIFY(RunProgram(QStringLiteral("https://www.tessavel.example/")));
        QCOMPARE(OverrideShape(), std::optional<Qt::CursorShape>(Qt::WaitCursor));
        QCOMPARE(WaitDepth(), 1);
        EndWait();
        QCOMPARE(OverrideShape(), std::nullopt);
    }

    // BeginWait and EndWait

    void waitCallsNest_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("five") << 5;
    }

    void waitCallsNest()
    {
        QFETCH(int, depth);
        // Someone else's cursor is showing when the first wait begins.
        QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
        for (int i = 0; i < depth; ++i) {
            BeginWait();
            QCOMPARE(OverrideShape(), std::optional<Qt::CursorShape>(Qt::WaitCursor));
        }
        // With depth 5, the first EndWait leaves depth 4 and the wait cursor; for depth 1 this
        // loop does not run.
        for (int i = depth; i > 1; --i) {
            EndWait();
            QCOMPARE(OverrideShape(), std::optional<Qt::CursorShape>(Qt::WaitCursor));
            QCOMPARE(WaitDepth(), i - 1);
        }
        EndWait();
        QCOMPARE(OverrideShape(), std::optional<Qt::CursorShape>(Qt::CrossCursor));
        QGuiApplication::restoreOverrideCursor();
        QCOMPARE(OverrideShape(), std::nullopt);
    }

    void endWaitWithoutBeginWaitDoesNothing()
    {
        QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
        // At depth 0, EndWait leaves the depth at 0 and does not pop the cross cursor set outside
        // the waits.
        EndWait();
        QCOMPARE(WaitDepth(), 0);
        QCOMPARE(OverrideShape(), std::optional<Qt::CursorShape>(Qt::CrossCursor));
        // A later wait still nests from zero.
        BeginWait();
        EndWait();
        QCOMPARE(OverrideShape(), std::optional<Qt::CursorShape>(Qt::CrossCursor));
    }

    // Named cursors

    void namedCursorsAreNumberedFrom256()
    {
        // Nothing before this test adds a named cursor: the first gets 256.
        const int first = AddNamedCursor(QStringLiteral("TestCross"), QCursor(Qt::CrossCursor));
        // Named cursors are numbered from 256, which lies above the values tested below as
        // unnamed.
        QCOMPARE(first, 256);
        const int second = AddNamedCursor(QStringLiteral("TestIBeam"), QCursor(Qt::IBeamCursor));
        QCOMPARE(second, first + 1);

        // A name added before keeps its number and its cursor, whatever case
        // it is written in, and adds no name: the next new one follows on.
        QCOMPARE(AddNamedCursor(QStringLiteral("TestCross"), QCursor(Qt::SizeAllCursor)), first);
        QCOMPARE(AddNamedCursor(QStringLiteral("testcross"), QCursor(Qt::SizeAllCursor)), first);
        QCOMPARE(ScreenCursor(first).shape(), Qt::CrossCursor);
        QCOMPARE(ScreenCursor(second).shape(), Qt::IBeamCursor);

        // The repeated names added nothing, so the next new name takes first + 2.
        QCOMPARE(AddNamedCursor(QStringLiteral("TestSplit"), QCursor(Qt::SplitHCursor)), first + 2);
    }

    void unknownCursorNumbersGiveTheArrow_data()
    {
        QTest::addColumn<int>("number");
        // None of these numbers belongs to a named cursor: 0 and 255 are below 256, one is
        // negative and one lies far past the last.
        QTest::newRow("0") << 0;
        QTest::newRow("255") << 255;
        QTest::newRow("negative") << -11;
        QTest::newRow("past the last") << 256 + 1000;
    }

    void unknownCursorNumbersGiveTheArrow()
    {
        QFETCH(int, number);
        // At least one named cursor exists, so the arrow does not merely come from an empty list.
        AddNamedCursor(QStringLiteral("TestWait"), QCursor(Qt::WaitCursor));
        QCOMPARE(ScreenCursor(number).shape(), Qt::ArrowCursor);
    }

    // TURLLabel

    void linkLabelLooksLikeALink()
    {
        TURLLabel label;
        QVERIFY(label.font().underline());
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        // Its cursor is the named cursor "URLHand", which it added.
        const int hand = AddNamedCursor(QStringLiteral("URLHand"), QCursor(Qt::CrossCursor));
        QVERIFY(hand >= 256);
        QCOMPARE(ScreenCursor(hand).shape(), Qt::PointingHandCursor);
        QCOMPARE(label.URL(), QString());
        // setProperty returns true only for a declared property, so URL is one, as the language
        // table's property setting needs.
        QVERIFY(label.setProperty("URL", QStringLiteral("https://a.example/")));
        QCOMPARE(label.URL(), QStringLiteral("https://a.example/"));
    }

    void clickEmitsClickedAndThenOpens()
    {
        TURLLabel label;
        label.setText(QStringLiteral("Tessavel"));
        label.SetURL(QStringLiteral("https://www.tessavel.example/"));
        label.show();
        QList<int> opensAtClicked;
        // Records how many URLs had been opened when clicked fired. A 0 shows that clicked is
        // emitted before the runner is called.
        connect(&label, &TURLLabel::clicked, this, [&] { opensAtClicked.append(int(m_runner.urls.size())); });

        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(opensAtClicked, QList<int>{0});
        QCOMPARE(m_runner.urls, QList<QUrl>{QUrl(QStringLiteral("https://www.tessavel.example/"))});
        QVERIFY(m_reported.isEmpty());

        // Calling OpenURL directly takes the same order: clicked first, then the open.
        label.OpenURL();
        QCOMPARE(opensAtClicked, (QList<int>{0, 1}));
        QCOMPARE(m_runner.urls.size(), 2);
    }

    void onlyAPressAndReleaseOnTheLabelIsAClick_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("releaseOutside");
        QTest::newRow("right button") << int(Qt::RightButton) << false;
        QTest::newRow("middle button") << int(Qt::MiddleButton) << false;
        QTest::newRow("released outside") << int(Qt::LeftButton) << true;
    }

    void onlyAPressAndReleaseOnTheLabelIsAClick()
    {
        QFETCH(int, button);
        QFETCH(bool, releaseOutside);
        TURLLabel label;
        label.setText(QStringLiteral("Tessavel"));
        label.SetURL(QStringLiteral("https://www.tessavel.example/"));
        label.show();
        QSignalSpy clicked(&label, &TURLLabel::clicked);
        const auto mouseButton = Qt::MouseButton(button);
        QTest::mousePress(&label, mouseButton);
        // A point 20 pixels past the label's right and bottom edges lies outside the label.
        const QPoint release = releaseOutside ? QPoint(label.width() + 20, label.height() + 20) : label.rect().center();
        QTest::mouseRelease(&label, mouseButton, {}, release);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(m_runner.urls.isEmpty());
    }

    void anEmptyUrlOpensNothing()
    {
        TURLLabel label;
        QSignalSpy clicked(&label, &TURLLabel::clicked);
        m_runner.result = false;
        label.OpenURL();
        // With an empty URL, clicked is still emitted but the runner is never called.
        QCOMPARE(clicked.count(), 1);
        QVERIFY(m_runner.urls.isEmpty());
    }

    void aFailureGoesToOnOpenFailed()
    {
        TURLLabel label;
        label.SetURL(QStringLiteral("https://www.tessavel.example/"));
        label.show();
        QList<TURLLabel *> senders;
        // When the runner returns false, OnOpenFailed receives the label instead of an exception,
        // so nothing reaches m_reported.
        label.OnOpenFailed = [&senders](TURLLabel *sender) { senders.append(sender); };
        m_runner.result = false;

        label.OpenURL();
        QCOMPARE(senders, QList<TURLLabel *>{&label});
        // A click follows the same path as OpenURL and calls the handler again.
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(senders.size(), 2);
        QCOMPARE(m_runner.urls.size(), 2);
        QVERIFY(m_reported.isEmpty());

        // Success does not call it.
        m_runner.result = true;
        label.OpenURL();
        QCOMPARE(senders.size(), 2);
    }

    void aFailureWithoutHandlerRaises()
    {
        TURLLabel label;
        label.SetURL(QStringLiteral("https://www.tessavel.example/"));
        label.show();
        m_runner.result = false;
        // The raised error carries exactly this message.
        const QString message = QStringLiteral("Can't open web-site. May be you have no default browser installed");
        try {
            label.OpenURL();
            QFAIL("OpenURL did not raise");
        } catch (const EURLError &error) {
            QCOMPARE(error.Message(), message);
        }
        // A click cannot pass the exception through the toolkit: it reaches
        // the handler.
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(m_reported, QList<QString>{message});
    }

    void copyUrlPutsTheLinkOnTheClipboardWithoutOpeningIt()
    {
        TURLLabel label;
        label.SetURL(QStringLiteral("https://www.tessavel.example/about"));
        QSignalSpy clicked(&label, &TURLLabel::clicked);
        // The clipboard is set first, so its new text can only come from CopyURL.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        label.CopyURL();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://www.tessavel.example/about"));
        QVERIFY(m_runner.urls.isEmpty());
        QCOMPARE(clicked.count(), 0);
    }

    // TXLabel

    void scrambledLabelShowsValueUnderItsKey_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("caption");

        // XOR 0x20 swaps the case of ASCII letters.
        QTest::newRow("0x20 swaps letter case") << "hELLO" << 0x20 << "Hello";
        // Only the key's low byte is XORed in: 0x7720 acts as 0x20 and 0x100 acts as 0. Key 1
        // turns "Idmmn" into "Hello", since 'I' ^ 1 is 'H'.
        QTest::newRow("only the low byte counts") << "hELLO" << 0x7720 << "Hello";
        QTest::newRow("key 0 shows Value") << "Hello" << 0 << "Hello";
        QTest::newRow("key 1") << "Idmmn" << 1 << "Hello";
        QTest::newRow("key 0x100 is 0") << "Hello" << 0x100 << "Hello";
        // -1 has 0xFF as its low byte, and (0xFF ^ 'A') ^ 0xFF gives 'A' back.
        QTest::newRow("negative key, low byte 0xFF") << QString(QChar(0xFF ^ 'A')) << -1 << "A";
        // The XOR touches only the low byte, so a character above Latin-1 keeps its high bits.
        QTest::newRow("beyond Latin-1") << QString(QChar(0x0410 ^ 0x01)) << 1 << QString(QChar(0x0410));
        QTest::newRow("empty") << "" << 0x3A << "";
    }

    void scrambledLabelShowsValueUnderItsKey()
    {
        QFETCH(QString, value);
        QFETCH(int, key);
        QFETCH(QString, caption);

        TXLabel loaded;
        loaded.Load(value, key);
        QCOMPARE(loaded.text(), caption);
        QCOMPARE(loaded.Value(), value);
        // XValue returns the key as it was given, such as 0x7720 or -1, not just its low byte.
        QCOMPARE(loaded.XValue(), key);

        // Setting the key first and then the value gives the same.
        TXLabel set;
        set.SetXValue(key);
        set.SetValue(value);
        QCOMPARE(set.text(), caption);
        QCOMPARE(set.Value(), value);
    }

    void newKeyKeepsTheCaptionAndRescramblesValue()
    {
        TXLabel label;
        label.Load(QStringLiteral("hELLO"), 0x20);
        // A new key keeps the caption and recomputes Value: "Hello" XOR 0x01 gives "Idmmn".
        label.SetXValue(0x101);
        QCOMPARE(label.text(), QStringLiteral("Hello"));
        QCOMPARE(label.Value(), QStringLiteral("Idmmn"));
        QCOMPARE(label.XValue(), 0x101);
        // With key 0, Value equals the caption.
        QVERIFY(label.setProperty("XValue", 0));
        QCOMPARE(label.text(), QStringLiteral("Hello"));
        QCOMPARE(label.Value(), QStringLiteral("Hello"));
    }

    void settingTheCaptionStoresItScrambled()
    {
        TXLabel label;
        label.SetXValue(0x20);
        // SetCaption stores the caption XOR the key as Value, so "Hello" under 0x20 becomes
        // "hELLO".
        label.SetCaption(QStringLiteral("Hello"));
        QCOMPARE(label.text(), QStringLiteral("Hello"));
        QCOMPARE(label.Value(), QStringLiteral("hELLO"));

        // The language table sets the caption by name, as a property.
        SetComponentProperty(&label, QStringLiteral("Caption"), QStringLiteral("World"));
        QCOMPARE(label.text(), QStringLiteral("World"));
        QCOMPARE(label.Value(), QStringLiteral("wORLD"));

        // Setting Value through the property shows it decoded under the key 0x20: "aBC" becomes
        // "Abc".
        QVERIFY(label.setProperty("Value", QStringLiteral("aBC")));
        QCOMPARE(label.text(), QStringLiteral("Abc"));
    }
};

QTEST_MAIN(TestSWUtils)
#include "tst_swutils.moc"
