// Window placement: the fitting arithmetic on its own, then real windows on
// the offscreen platform, whose screen and frame are measured at run time.

#include "forms/FormPlacement.h"
#include "platform/Registry.h"
#include "settings/ConfigUtils.h"
#include "support/TestEnvironment.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Points HOME and the settings at a temporary folder before the application
// object starts; each test then gets a folder of its own.
const TestEnvironment ProcessEnvironment;

// Key under which each window's placement is kept, one value per side named after the window's
// object name plus .Left, .Top, .Width or .Height; store and storedText use it directly, so the
// tests can check SaveFormPlacement and feed RestoreFormPlacement without going through them.
const QString LastKey = QStringLiteral("\\Software\\Tessavel\\Lexivane\\1.0\\Last");

// The primary screen without its panels; the rows that use real windows are built relative to it,
// so they hold whatever screen size the offscreen platform reports.
QRect WorkArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The whole primary screen, panels included; the centring checks measure against this, not the
// work area.
QRect ScreenArea()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Frame widths on each side, as the gap between outer and client rectangles; e.g. outer
// (0,0,208,128) and client (4,24,200,100) give left 4, top 24, right 207-203=4, bottom 127-123=4.
QMargins FrameOf(const QWidget &window)
{
    const QRect outer = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
            outer.bottom() - client.bottom()};
}

// Width and Height become the rectangle's size, so QCOMPARE prints both sides as rectangles.
QRect ToRect(const TFormBounds &bounds)
{
    return {bounds.Left, bounds.Top, bounds.Width, bounds.Height};
}

// Stored values of a placement; a null text is not stored.
struct StoredPlacement
{
    // Texts are written exactly as given, so rows can store hexadecimal or unreadable text; a
    // default-constructed member is null and store skips it, leaving that value absent.
    QString Left;
    QString Top;
    QString Width;
    QString Height;
};

// All four texts are decimal and non-null, so store writes every side.
StoredPlacement Numbers(int left, int top, int width, int height)
{
    return {QString::number(left), QString::number(top), QString::number(width), QString::number(height)};
}

} // namespace

// Needed so StoredPlacement can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(StoredPlacement)

class TestFormPlacement : public QObject
{
    Q_OBJECT

private slots:
    // Measures the frame once for the whole run; init then gives every test a fresh environment
    // and cleanup undoes it in reverse order.
    void initTestCase();
    void init();
    void cleanup();

    void fitFormPlacement_data();
    void fitFormPlacement();
    void saveFormPlacement_data();
    void saveFormPlacement();
    void restoreFormPlacement_data();
    void restoreFormPlacement();
    void centerForm_data();
    void centerForm();
    void firstRunCentresAtDesignSize();
    void saveThenRestoreRoundTrip();

private:
    // A shown window named Name whose outer bounds are Outer.
    std::unique_ptr<QWidget> showWindow(const QString &name, const QRect &outer) const;
    // Writes only the non-null texts of a placement under the window's name.
    void store(const QString &name, const StoredPlacement &placement) const;
    // Returns a null text when the key or value is absent, which lets tests tell "never written"
    // apart from a written value.
    QString storedText(const QString &name) const;

    // Per-test environment, created in init and dropped in cleanup; saveFormPlacement reads the
    // registry file from its folder.
    std::unique_ptr<TestEnvironment> m_env;
    // Frame margins from initTestCase, used to turn outer sizes into client sizes and in the
    // restore expectations.
    QMargins m_frame;
};

// The window is first shown at a small size and exposed so its frame exists; only then is it moved
// and given a client size equal to the outer size minus the frame, e.g. outer width 580 with 4+4
// frame gives client 572. Returns null if the window never shows, which callers check.
std::unique_ptr<QWidget> TestFormPlacement::showWindow(const QString &name, const QRect &outer) const
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(name);
    window->resize(200, 100);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    // For a window, move places the frame's top-left corner, so the outer rectangle starts exactly
    // at outer's corner.
    window->move(outer.topLeft());
    window->resize(outer.width() - m_frame.left() - m_frame.right(), outer.height() - m_frame.top() - m_frame.bottom());
    return window;
}

void TestFormPlacement::store(const QString &name, const StoredPlacement &placement) const
{
    TRegistry registry(RegistryRoot::CurrentUser);
    // Opened with creation allowed, since a fresh environment has no such key yet.
    QVERIFY(registry.OpenKey(LastKey, true));
    const QList<std::pair<const char *, QString>> values{
        {".Left", placement.Left}, {".Top", placement.Top}, {".Width", placement.Width}, {".Height", placement.Height}};
    for (const auto &[suffix, text] : values) {
        if (!text.isNull())
            registry.WriteString(name + QLatin1String(suffix), text);
    }
}

QString TestFormPlacement::storedText(const QString &name) const
{
    TRegistry registry(RegistryRoot::CurrentUser);
    if (!registry.OpenKeyReadOnly(LastKey) || !registry.ValueExists(name))
        return {};
    return registry.ReadString(name);
}

// Fails early without a screen; the logged screen, work area and frame make failing row numbers
// readable on other setups.
void TestFormPlacement::initTestCase()
{
    QVERIFY(QGuiApplication::primaryScreen());
    QWidget probe;
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    m_frame = FrameOf(probe);
    qInfo() << "screen" << ScreenArea() << "work area" << WorkArea() << "frame" << m_frame;
}

// A new environment per test keeps the registry file empty at the start; the application key is
// set after it and, in cleanup, cleared before it is dropped.
void TestFormPlacement::init()
{
    m_env = std::make_unique<TestEnvironment>();
    AppIni().SetAppKey(LexivaneAppKey);
}

void TestFormPlacement::cleanup()
{
    AppIni().SetAppKey(QString());
    m_env.reset();
}

// Pure arithmetic rows: a left or top may sit at most one frame width outside the work area, the
// size is cut to the room left up to the far frame edge, then raised to at least 100 by 50.
void TestFormPlacement::fitFormPlacement_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("expected");

    const QRect screen(0, 0, 800, 600);
    const QMargins four(4, 4, 4, 4);
    const QMargins titled(4, 24, 4, 4);
    QTest::newRow("inside: unchanged") << QRect(100, 80, 300, 200) << screen << four << QRect(100, 80, 300, 200);
    // 0 minus the left frame of 4 is the furthest left allowed, so -500 becomes -4.
    QTest::newRow("left -500 restores -4") << QRect(-500, 80, 300, 200) << screen << four << QRect(-4, 80, 300, 200);
    QTest::newRow("top above the title bar") << QRect(100, -500, 300, 200) << screen << titled << QRect(100, -24, 300, 200);
    QTest::newRow("frame outside the work area") << QRect(-4, -24, 300, 200) << screen << titled << QRect(-4, -24, 300, 200);
    // One past the limits on each side is pulled back by one pixel.
    QTest::newRow("one pixel further out") << QRect(-5, -25, 300, 200) << screen << titled << QRect(-4, -24, 300, 200);
    // Room is 800 + 4 - 300 = 504.
    QTest::newRow("too wide for the room") << QRect(300, 80, 600, 200) << screen << four << QRect(300, 80, 504, 200);
    QTest::newRow("exactly the room") << QRect(300, 80, 504, 200) << screen << four << QRect(300, 80, 504, 200);
    QTest::newRow("too high for the room") << QRect(100, 300, 300, 400) << screen << four << QRect(100, 300, 300, 304);
    // After the push to -4 and -24, room is 800 + 4 + 4 = 808 wide and 600 + 4 + 24 = 628 high.
    QTest::newRow("pushed, then reduced") << QRect(-500, -500, 1000, 1000) << screen << titled
                                          << QRect(-4, -24, 808, 628);
    // Room is 800 + 4 - 800 = 4, raised to the least width of 100.
    QTest::newRow("left at the right edge") << QRect(800, 0, 300, 200) << screen << four << QRect(800, 0, 100, 200);
    // Room is 600 + 4 - 700 = -96, raised to the least height of 50.
    QTest::newRow("top beyond the bottom") << QRect(0, 700, 300, 200) << screen << four << QRect(0, 700, 300, 50);
    QTest::newRow("small sizes raised to the least") << QRect(10, 10, 60, 30) << screen << four << QRect(10, 10, 100, 50);
    QTest::newRow("no frame") << QRect(-10, -10, 900, 700) << screen << QMargins() << QRect(0, 0, 800, 600);
    // Left -2, width 800 + 3 + 2 = 805; top -30, height 600 + 5 + 30 = 635.
    QTest::newRow("uneven frame") << QRect(-50, -50, 2000, 2000) << screen << QMargins(2, 30, 3, 5)
                                  << QRect(-2, -30, 805, 635);
    QTest::newRow("second screen, inside") << QRect(2000, 100, 800, 600) << QRect(1920, 0, 1280, 1024) << four
                                           << QRect(2000, 100, 800, 600);
    // Room is 1920 + 1280 + 4 - 2000 = 1204.
    QTest::newRow("second screen, too wide") << QRect(2000, 100, 1280, 600) << QRect(1920, 0, 1280, 1024) << four
                                             << QRect(2000, 100, 1204, 600);
    // A left of 0 lies left of the work area, so it is pushed to 1920 - 4 = 1916.
    QTest::newRow("second screen, left of it") << QRect(0, 0, 800, 600) << QRect(1920, 0, 1280, 1024) << four
                                               << QRect(1916, 0, 800, 600);
    // Left 100 - 4 = 96, top 50 - 4 = 46; width 800 + 4 - 96 = 708, height 600 + 4 - 46 = 558.
    QTest::newRow("panels at left and top") << QRect(-500, -500, 900, 700) << QRect(100, 50, 700, 550) << four
                                            << QRect(96, 46, 708, 558);
}

void TestFormPlacement::fitFormPlacement()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, workArea);
    QFETCH(QMargins, frame);
    QFETCH(QRect, expected);
    const TFormBounds bounds{stored.x(), stored.y(), stored.width(), stored.height()};
    QCOMPARE(ToRect(FitFormPlacement(bounds, workArea, frame)), expected);
}

// Rows are offsets from the run-time work area; the last lies partly off screen to show that
// saving writes the raw outer rectangle, not a fitted one.
void TestFormPlacement::saveFormPlacement_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("outer");
    const QRect work = WorkArea();
    QTest::newRow("main window") << "Form1" << QRect(work.x() + 30, work.y() + 40, 580, 420);
    QTest::newRow("edit dialog") << "Form2" << QRect(work.x() + 7, work.y() + 9, 500, 300);
    QTest::newRow("partly off the screen") << "Form1" << QRect(work.x() - 100, work.y() - 50, 321, 123);
}

void TestFormPlacement::saveFormPlacement()
{
    QFETCH(QString, name);
    QFETCH(QRect, outer);
    const std::unique_ptr<QWidget> window = showWindow(name, outer);
    QVERIFY(window);
    // Checked first, so a position the platform refused fails here instead of in the stored
    // numbers.
    QCOMPARE(window->frameGeometry(), outer);

    SaveFormPlacement(*window);
    QCOMPARE(storedText(name + QStringLiteral(".Left")), QString::number(outer.x()));
    QCOMPARE(storedText(name + QStringLiteral(".Top")), QString::number(outer.y()));
    QCOMPARE(storedText(name + QStringLiteral(".Width")), QString::number(outer.width()));
    QCOMPARE(storedText(name + QStringLiteral(".Height")), QString::number(outer.height()));
    // Written in this order, as the only values of the section.
    const QString lines = QString::fromUtf8(ReadWholeFile(m_env->userDir() + QStringLiteral("/HKEY_CURRENT_USER.reg")));
    const QString expectedTail = QStringLiteral("\\Last]\n\"%1.Left\"=\"%2\"\n\"%1.Top\"=\"%3\"\n"
                                                "\"%1.Width\"=\"%4\"\n\"%1.Height\"=\"%5\"\n")
                                     .arg(name)
                                     .arg(outer.x())
                                     .arg(outer.y())
                                     .arg(outer.width())
                                     .arg(outer.height());
    // On failure the whole file is printed.
    QVERIFY2(lines.endsWith(expectedTail), qPrintable(lines));
}

// Data functions run after initTestCase, so m_frame is already measured here.
void TestFormPlacement::restoreFormPlacement_data()
{
    QTest::addColumn<StoredPlacement>("stored");
    QTest::addColumn<QRect>("expected");

    // The window starts at Before; values not stored keep its bounds.
    const QRect work = WorkArea();
    const QRect before(work.x() + 20, work.y() + 30, 300, 200);
    // One past the last pixel column and row of the work area.
    const int right = work.x() + work.width();
    const int bottom = work.y() + work.height();
    const QMargins f = m_frame;

    QTest::newRow("nothing stored") << StoredPlacement{} << before;
    QTest::newRow("inside the work area") << Numbers(work.x() + 50, work.y() + 60, 320, 240)
                                          << QRect(work.x() + 50, work.y() + 60, 320, 240);
    QTest::newRow("left far off") << Numbers(work.x() - 500, work.y() + 60, 320, 240)
                                  << QRect(work.x() - f.left(), work.y() + 60, 320, 240);
    QTest::newRow("top far off") << Numbers(work.x() + 50, work.y() - 500, 320, 240)
                                 << QRect(work.x() + 50, work.y() - f.top(), 320, 240);
    QTest::newRow("wider than the room") << Numbers(work.x() + 100, work.y() + 60, work.width(), 240)
                                         << QRect(work.x() + 100, work.y() + 60, work.width() - 100 + f.right(), 240);
    QTest::newRow("higher than the room") << Numbers(work.x() + 50, work.y() + 100, 320, work.height())
                                          << QRect(work.x() + 50, work.y() + 100, 320, work.height() - 100 + f.bottom());
    QTest::newRow("beyond the right and bottom edges") << Numbers(right + 50, bottom + 50, 320, 240)
                                                       << QRect(right + 50, bottom + 50, MinRestoredWidth, MinRestoredHeight);
    QTest::newRow("hexadecimal width") << StoredPlacement{QString(), QString(), QStringLiteral("0x140"), QString()}
                                       << QRect(before.topLeft(), QSize(320, 200));
    QTest::newRow("only the width") << StoredPlacement{QString(), QString(), QStringLiteral("310"), QString()}
                                    << QRect(before.x(), before.y(), 310, 200);
    // Letters, an empty text and a bare "0x" each leave their side as the window had it.
    QTest::newRow("unreadable values keep the window's") << StoredPlacement{"abc", "", "wide", "0x"} << before;
}

void TestFormPlacement::restoreFormPlacement()
{
    QFETCH(StoredPlacement, stored);
    QFETCH(QRect, expected);
    const QRect work = WorkArea();
    const std::unique_ptr<QWidget> window = showWindow(QStringLiteral("Form1"), QRect(work.x() + 20, work.y() + 30, 300, 200));
    QVERIFY(window);
    store(QStringLiteral("Form1"), stored);
    // Shows that only values under the window's own name are read.
    store(QStringLiteral("Form2"), Numbers(1, 2, 3, 4)); // another window's record

    RestoreFormPlacement(*window);
    QCOMPARE(window->frameGeometry(), expected);
    // The client rectangle must be the outer one less the measured frame.
    QCOMPARE(window->geometry(), expected.marginsRemoved(m_frame));
}

void TestFormPlacement::centerForm_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("expected");
    const QRect screen = ScreenArea();
    const QPoint origin = screen.topLeft();
    QTest::newRow("even margins") << QSize(screen.width() - 200, screen.height() - 100) << origin + QPoint(100, 50);
    // Spare room of 201 and 101 halves to 100 and 50 by integer division.
    QTest::newRow("odd margins round down") << QSize(screen.width() - 201, screen.height() - 101) << origin + QPoint(100, 50);
    QTest::newRow("as wide as the screen") << QSize(screen.width(), screen.height()) << origin;
    // Halves of negative numbers round toward zero: -100.5 gives -100.
    QTest::newRow("larger than the screen") << QSize(screen.width() + 201, screen.height() + 101) << origin + QPoint(-100, -50);
}

void TestFormPlacement::centerForm()
{
    QFETCH(QSize, outer);
    QFETCH(QPoint, expected);
    // Started at (3,5) so that centring has to move it; the size check first makes sure the
    // platform kept the requested size.
    const std::unique_ptr<QWidget> window = showWindow(QStringLiteral("Form2"), QRect(QPoint(3, 5), outer));
    QVERIFY(window);
    QCOMPARE(window->frameGeometry().size(), outer);
    CenterForm(*window);
    QCOMPARE(window->frameGeometry(), QRect(expected, outer));
}

// With nothing stored, restore after centring leaves the centred design size in place and writes
// nothing.
void TestFormPlacement::firstRunCentresAtDesignSize()
{
    const std::unique_ptr<QWidget> window = showWindow(QStringLiteral("Form1"), QRect(0, 0, 580, 420));
    QVERIFY(window);
    CenterForm(*window);
    RestoreFormPlacement(*window);
    const QRect screen = ScreenArea();
    // E.g. an 800 by 600 screen gives (800-580)/2 = 110 and (600-420)/2 = 90.
    const QRect expected(screen.x() + (screen.width() - 580) / 2, screen.y() + (screen.height() - 420) / 2, 580, 420);
    QVERIFY(WorkArea().contains(expected)); // else the fit would change it
    QCOMPARE(window->frameGeometry(), expected);
    QCOMPARE(storedText(QStringLiteral("Form1.Left")), QString());
}

// The saved rectangle lies inside the work area, so fitting leaves it unchanged and restoring must
// bring the window back exactly after moving and resizing it.
void TestFormPlacement::saveThenRestoreRoundTrip()
{
    const QRect work = WorkArea();
    const QRect saved(work.x() + 13, work.y() + 17, 333, 222);
    const std::unique_ptr<QWidget> window = showWindow(QStringLiteral("Form2"), saved);
    QVERIFY(window);
    SaveFormPlacement(*window);

    window->move(work.x() + 100, work.y() + 100);
    window->resize(150, 120);
    // Proves the restore below has something to undo.
    QVERIFY(window->frameGeometry() != saved);
    RestoreFormPlacement(*window);
    QCOMPARE(window->frameGeometry(), saved);
}

QTEST_MAIN(TestFormPlacement)
#include "tst_formplacement.moc"
