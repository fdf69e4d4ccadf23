// The main window's view kept in the settings: what a later run reads back,
// what a first run and values this program never wrote give, and a store
// that cannot be used.

#include "diagnostics/LogUtils.h"
#include "session/ViewSettings.h"
#include "settings/ConfigUtils.h"
#include "support/FontRecords.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QtTest>

#include <memory>

// Registers TMessageFilter for the data columns of unknownValuesGiveDefaults.
Q_DECLARE_METATYPE(TMessageFilter)

namespace {

// Fields are compared one by one. The fonts go through the DisplayFonts table of member pointers,
// so a font listed there is checked without changes here. A failed QCOMPARE returns from this
// helper only, but the failure stays recorded for the test.
void CompareViews(const TViewSettings &actual, const TViewSettings &expected)
{
    for (const TDisplayFont &font : DisplayFonts)
        QCOMPARE(actual.*font.Font, expected.*font.Font);
    QCOMPARE(actual.Toolbar, expected.Toolbar);
    QCOMPARE(actual.SideBySide, expected.SideBySide);
    QCOMPARE(actual.Filter, expected.Filter);
    QCOMPARE(actual.CodePages.Ansi, expected.CodePages.Ansi);
    QCOMPARE(actual.CodePages.Oem, expected.CodePages.Oem);
}

} // namespace

class TestViewSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        // Closing before the key is set makes the next access open the store in this test's
        // folder.
        AppIni().CloseKey();
        AppIni().SetAppKey(LexivaneAppKey);
    }
    void cleanup()
    {
        AppIni().CloseKey();
        m_environment.reset();
    }

    void savedViewComesBack()
    {
        TViewSettings saved;
        // Every kind of field gets a value that is not its default, so a load that silently kept
        // the defaults would fail the comparison.
        saved.NormalFont = MakeFontRecord(QStringLiteral("Liberation Mono"), 12, fsItalic, 0x123456, 204);
        saved.ChangedFont.Size = 14;
        saved.Toolbar = false;
        saved.SideBySide = true;
        saved.Filter = TMessageFilter::NeedsReview;
        saved.CodePages = {QStringLiteral("windows-1251"), QStringLiteral("IBM866")};
        saved.Save();
        // The filter is stored as its number in the "Last" section, here "4" for NeedsReview.
        QCOMPARE(AppIni().ReadString(LastSection, QStringLiteral("Filter"), {}), QStringLiteral("4"));
        // Closing the key makes Load reopen the store, so what it reads comes from the stored
        // values and not from a key that is still open.
        AppIni().CloseKey();
        TViewSettings loaded;
        loaded.Load();
        CompareViews(loaded, saved);
    }

    // Nothing stored, or what this program never writes: the defaults.
    void unknownValuesGiveDefaults_data()
    {
        // Each row stores at most one value, and the other fields of the view must keep their
        // defaults.
        QTest::addColumn<QString>("ident"); // empty: nothing stored
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("toolbar");
        QTest::addColumn<TMessageFilter>("filter");
        QTest::newRow("first run") << "" << "" << true << TMessageFilter::All;
        QTest::newRow("an unknown filter") << "Filter" << "9" << true << TMessageFilter::All;
        QTest::newRow("a filter that is no number") << "Filter" << "x" << true << TMessageFilter::All;
        // A hexadecimal text is accepted as a number and picks Problems, while "9" and "x" fall
        // back to All.
        QTest::newRow("a filter in hexadecimal") << "Filter" << "0x3" << true << TMessageFilter::Problems;
        QTest::newRow("any number but 0 shows the toolbar") << "Toolbar" << "7" << true << TMessageFilter::All;
        QTest::newRow("0 hides the toolbar") << "Toolbar" << "0" << false << TMessageFilter::All;
        // A pair that does not match a known choice leaves the default code pages, which
        // CompareViews checks against a default view.
        QTest::newRow("an unknown code page pair") << "CodePage" << "koi8-r,IBM866" << true << TMessageFilter::All;
    }
    void unknownValuesGiveDefaults()
    {
        QFETCH(QString, ident);
        QFETCH(QString, value);
        QFETCH(bool, toolbar);
        QFETCH(TMessageFilter, filter);
        // An empty ident stands for a first run, so nothing is written.
        if (!ident.isEmpty())
            AppIni().WriteString(LastSection, ident, value);
        TViewSettings view;
        view.Load();
        // The expected view is a default one except for the row's two fields.
        TViewSettings expected;
        expected.Toolbar = toolbar;
        expected.Filter = filter;
        CompareViews(view, expected);
    }

    // A store that cannot be read or written: defaults, nothing raised, the
    // failures in the log.
    void unusableStoreGivesDefaults()
    {
        // A folder takes the place of the hive file, so the store can neither read nor write it.
        QVERIFY(QDir().mkpath(m_environment->userDir() + QStringLiteral("/HKEY_CURRENT_USER.reg")));
        TLogFile log(m_environment->path(QStringLiteral("test.LOG")));
        // The log is redirected only around the save and the load, and the previous log is
        // restored before any check can return early.
        TLogFile *previousLog = SetLogFile(&log);
        TViewSettings changed;
        changed.Toolbar = false;
        changed.Save();
        TViewSettings view;
        view.Load();
        SetLogFile(previousLog);
        // Both the failed save and the failed load leave a view equal to the defaults, and no
        // exception reaches the test.
        CompareViews(view, TViewSettings());
        // The failures are caught and written to the log, which must mention an exception.
        QVERIFY(ReadWholeFile(log.LogFileName()).contains("Exception"));
    }

private:
    std::unique_ptr<TestEnvironment> m_environment;
};

QTEST_GUILESS_MAIN(TestViewSettings)
#include "tst_viewsettings.moc"
