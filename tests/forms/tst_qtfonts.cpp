// The font record as QFont and QColor: plain and system colours, styles and
// sizes, the stand-in for "Courier New", and the way back into the record.

#include "forms/QtFonts.h"
#include "support/FontRecords.h"
#include "support/TestEnvironment.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QScreen>
#include <QtTest>

namespace {

// Points HOME (and with it the font caches) at a temporary folder before the
// application object starts.
const TestEnvironment ProcessEnvironment;

// A palette whose every entry has a colour of its own.
QPalette DistinctPalette()
{
    // Gives each entry the colour (10 + 60 × group index, 5 × role, 77). The group sets red and
    // the role sets green, so Disabled (index 2) with role 3 gets (130, 15, 77). Blue is 77 in
    // every entry, so no entry can equal a plain colour that the colour tests expect. The colours
    // stay distinct only while 5 × role fits in a byte, and paletteEntriesAreDistinct checks that.
    QPalette palette;
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    for (int g = 0; g < 3; ++g) {
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            palette.setColor(groups[g], QPalette::ColorRole(role), QColor(10 + 60 * g, 5 * role, 77));
    }
    return palette;
}

} // namespace

// QTest data columns and QFETCH need TFontRecord registered as a metatype.
Q_DECLARE_METATYPE(TFontRecord)

class TestQtFonts : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each test slot once per row added by the _data slot of the same name.
    void paletteEntriesAreDistinct();
    void plainColors_data();
    void plainColors();
    void systemColors_data();
    void systemColors();
    void windowTextFollowsTheApplicationPalette();
    void fromQColor_data();
    void fromQColor();
    void toQFont_data();
    void toQFont();
    void courierNewHasAMonospaceStandIn();
    void assignQFont_data();
    void assignQFont();
    void assignPixelSizedFont();
    void recordRoundTrip_data();
    void recordRoundTrip();
};

// The system colour tests rely on this.
void TestQtFonts::paletteEntriesAreDistinct()
{
    // Collects the RGB value of every group and role. A set as large as 3 × NColorRoles proves
    // that no two entries share a colour, so a system colour test cannot pass by reading the wrong
    // role.
    const QPalette palette = DistinctPalette();
    QSet<QRgb> seen;
    for (int g = 0; g < 3; ++g) {
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            seen.insert(palette.color(QPalette::ColorGroup(g), QPalette::ColorRole(role)).rgb());
    }
    QCOMPARE(seen.size(), 3 * int(QPalette::NColorRoles));
}

void TestQtFonts::plainColors_data()
{
    // The rows show the record's colour packing: red in the low byte, then green, then blue. The
    // top byte is dropped, so 0x02112233 reads as (0x33, 0x22, 0x11).
    QTest::addColumn<qint32>("color");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("black") << 0 << QColor(0, 0, 0);
    QTest::newRow("red") << 0x0000FF << QColor(255, 0, 0);
    QTest::newRow("green") << 0x00FF00 << QColor(0, 255, 0);
    QTest::newRow("blue") << 0xFF0000 << QColor(0, 0, 255);
    QTest::newRow("navy") << 0x800000 << QColor(0, 0, 128);
    QTest::newRow("mixed") << 0x123456 << QColor(0x56, 0x34, 0x12);
    QTest::newRow("white") << 0xFFFFFF << QColor(255, 255, 255);
    QTest::newRow("high byte ignored") << 0x02112233 << QColor(0x33, 0x22, 0x11);
}

void TestQtFonts::plainColors()
{
    QFETCH(qint32, color);
    QFETCH(QColor, expected);
    // The palette is passed but must not be used for plain colours. Every palette entry has blue
    // 77, while no expected colour here does.
    QCOMPARE(ToQColor(color, DistinctPalette()), expected);
}

void TestQtFonts::systemColors_data()
{
    // A system colour is SystemColorBase plus an index, and each row names the group and role that
    // index must read. Index 25 and index 200 fall back to Active WindowText. Index 0x105 is read
    // by its low byte 5, like the "window" row.
    QTest::addColumn<qint32>("color");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");
    // Builds a system colour from its index.
    const auto system = [](int index) { return SystemColorBase + index; };
    QTest::newRow("window text") << clWindowText << int(QPalette::Active) << int(QPalette::WindowText);
    QTest::newRow("window") << system(5) << int(QPalette::Active) << int(QPalette::Base);
    QTest::newRow("menu text") << system(7) << int(QPalette::Active) << int(QPalette::WindowText);
    QTest::newRow("highlight") << system(13) << int(QPalette::Active) << int(QPalette::Highlight);
    QTest::newRow("highlighted text") << system(14) << int(QPalette::Active) << int(QPalette::HighlightedText);
    QTest::newRow("button face") << system(15) << int(QPalette::Active) << int(QPalette::Button);
    QTest::newRow("button shadow") << system(16) << int(QPalette::Active) << int(QPalette::Dark);
    QTest::newRow("gray text") << system(17) << int(QPalette::Disabled) << int(QPalette::Text);
    QTest::newRow("button text") << system(18) << int(QPalette::Active) << int(QPalette::ButtonText);
    QTest::newRow("button highlight") << system(20) << int(QPalette::Active) << int(QPalette::Light);
    QTest::newRow("3D dark shadow") << system(21) << int(QPalette::Active) << int(QPalette::Shadow);
    QTest::newRow("info text") << system(23) << int(QPalette::Active) << int(QPalette::ToolTipText);
    QTest::newRow("info background") << system(24) << int(QPalette::Active) << int(QPalette::ToolTipBase);
    QTest::newRow("inactive caption") << system(3) << int(QPalette::Inactive) << int(QPalette::Highlight);
    QTest::newRow("menu bar") << system(30) << int(QPalette::Active) << int(QPalette::Window);
    QTest::newRow("unused index 25") << system(25) << int(QPalette::Active) << int(QPalette::WindowText);
    QTest::newRow("index beyond the table") << system(200) << int(QPalette::Active) << int(QPalette::WindowText);
    QTest::newRow("only the low byte counts") << system(0x105) << int(QPalette::Active) << int(QPalette::Base);
}

void TestQtFonts::systemColors()
{
    QFETCH(qint32, color);
    QFETCH(int, group);
    QFETCH(int, role);
    const QPalette palette = DistinctPalette();
    // The palette has a distinct colour per entry, so equality proves that exactly this group and
    // role was chosen.
    QCOMPARE(ToQColor(color, palette), palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
}

void TestQtFonts::windowTextFollowsTheApplicationPalette()
{
    // ToQColor without a palette reads the application palette. That palette is restored before
    // QCOMPARE, because a failing QCOMPARE returns at once and would leave the changed palette for
    // later tests.
    const QPalette saved = QGuiApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
    QGuiApplication::setPalette(palette);
    const QColor color = ToQColor(clWindowText);
    QGuiApplication::setPalette(saved);
    QCOMPARE(color, QColor(1, 2, 3));
}

void TestQtFonts::fromQColor_data()
{
    // FromQColor packs the other way round: navy (0, 0, 128) becomes 128 << 16 = 8388608. Alpha is
    // dropped, and an HSV colour is packed by its RGB channels.
    QTest::addColumn<QColor>("color");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("red") << QColor(255, 0, 0) << 0xFF;
    QTest::newRow("navy") << QColor(0, 0, 128) << 8388608;
    QTest::newRow("mixed") << QColor(0x56, 0x34, 0x12) << 0x123456;
    QTest::newRow("white") << QColor(Qt::white) << 0xFFFFFF;
    QTest::newRow("alpha dropped") << QColor(1, 2, 3, 4) << 0x030201;
    QTest::newRow("from HSV") << QColor::fromHsv(120, 255, 255) << 0x00FF00;
}

void TestQtFonts::fromQColor()
{
    QFETCH(QColor, color);
    QFETCH(qint32, expected);
    QCOMPARE(FromQColor(color), expected);
    // Compares RGB values so that the HSV row round-trips by its channels, not by its colour spec.
    QCOMPARE(ToQColor(FromQColor(color)).rgb(), color.toRgb().rgb());
}

void TestQtFonts::toQFont_data()
{
    // A default TFontRecord must become Courier New at 10 points with no styles. Any size below 1,
    // such as 0 or -5, becomes 1 point.
    QTest::addColumn<TFontRecord>("font");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strikeOut");
    QTest::newRow("normal") << TFontRecord() << "Courier New" << 10 << false << false << false << false;
    // The two trailing zeros are the colour and the character set, in the order MakeFontRecord
    // takes them elsewhere in this file.
    const auto arial = [](int size, TFontStyles style) {
        return MakeFontRecord(QStringLiteral("Arial"), size, style, 0, 0);
    };
    const TFontStyles all = fsBold | fsItalic | fsUnderline | fsStrikeOut;
    QTest::newRow("bold") << arial(12, fsBold) << "Arial" << 12 << true << false << false << false;
    QTest::newRow("italic") << arial(9, fsItalic) << "Arial" << 9 << false << true << false << false;
    QTest::newRow("underline") << arial(9, fsUnderline) << "Arial" << 9 << false << false << true << false;
    QTest::newRow("strikeout") << arial(9, fsStrikeOut) << "Arial" << 9 << false << false << false << true;
    QTest::newRow("all") << MakeFontRecord(QStringLiteral("Liberation Mono"), 72, all, 0, 0) << "Liberation Mono" << 72
                         << true << true << true << true;
    QTest::newRow("size 0 as 1") << arial(0, {}) << "Arial" << 1 << false << false << false << false;
    QTest::newRow("negative size as 1") << arial(-5, {}) << "Arial" << 1 << false << false << false << false;
}

void TestQtFonts::toQFont()
{
    QFETCH(TFontRecord, font);
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strikeOut);
    const QFont qfont = ToQFont(font);
    QCOMPARE(qfont.family(), family);
    // QFont::family returns the requested family, so these rows pass even when Arial is not
    // installed.
    QCOMPARE(qfont.pointSize(), points);
    QCOMPARE(qfont.bold(), bold);
    QCOMPARE(qfont.italic(), italic);
    QCOMPARE(qfont.underline(), underline);
    QCOMPARE(qfont.strikeOut(), strikeOut);
}

void TestQtFonts::courierNewHasAMonospaceStandIn()
{
    // The record keeps naming "Courier New", and Qt's first substitute for it must be Liberation
    // Mono. The test fails with a message if that font is missing. The resolved family is checked
    // only when Courier New itself is absent. In either case the matched font must be fixed pitch
    // at 10 points.
    const QFont qfont = ToQFont(TFontRecord());
    QCOMPARE(qfont.family(), QStringLiteral("Courier New"));
    // Qt keeps substitutes in lower case.
    QCOMPARE(QFont::substitutes(QStringLiteral("Courier New")).value(0), QStringLiteral("liberation mono"));
    QVERIFY2(QFontDatabase::families().contains(QStringLiteral("Liberation Mono")), "fonts-liberation is not installed");
    // QFontInfo describes the font actually matched, unlike QFont, which reports what was asked
    // for.
    const QFontInfo info(qfont);
    if (!QFontDatabase::families().contains(QStringLiteral("Courier New")))
        QCOMPARE(info.family(), QStringLiteral("Liberation Mono"));
    QVERIFY(info.fixedPitch());
    QCOMPARE(info.pointSize(), 10);
}

void TestQtFonts::assignQFont_data()
{
    QTest::addColumn<TFontRecord>("before");
    QTest::addColumn<QFont>("qfont");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<TFontRecord>("after");

    // XOR with 0x80 moves red by 128 (0 becomes 128, 200 becomes 72), so the colour surely differs
    // from window text.
    const QPalette palette = QGuiApplication::palette();
    const QColor windowText = palette.color(QPalette::Active, QPalette::WindowText);
    QColor otherThanWindowText(windowText.red() ^ 0x80, windowText.green(), windowText.blue());

    QFont arialBold(QStringLiteral("Arial"), 14);
    arialBold.setBold(true);
    QFont monoItalicStruck(QStringLiteral("Liberation Mono"), 8);
    monoItalicStruck.setItalic(true);
    monoItalicStruck.setStrikeOut(true);
    QFont fractional(QStringLiteral("Arial"));
    fractional.setPointSizeF(11.6);

    // The rows expect these outcomes. A system colour stays when the chosen colour is the one it
    // shows. Otherwise it becomes a plain packed value. A plain colour is replaced, and a plain
    // value equal to window text stays plain. The character set always comes from the record
    // before. Styles are replaced as a whole, so underline is lost in the fractional row, and 11.6
    // points rounds to 12.
    QTest::newRow("system colour kept") << MakeFontRecord("Courier New", 10, {}, clWindowText, 204) << arialBold
                                        << windowText
                                        << MakeFontRecord("Arial", 14, fsBold, clWindowText, 204);
    QTest::newRow("system colour changed") << MakeFontRecord("Courier New", 10, {}, clWindowText, 1) << arialBold
                                           << otherThanWindowText
                                           << MakeFontRecord("Arial", 14, fsBold, FromQColor(otherThanWindowText), 1);
    QTest::newRow("plain colour replaced") << MakeFontRecord("Courier New", 10, fsBold, clNavy, 0) << monoItalicStruck
                                           << QColor(255, 0, 0)
                                           << MakeFontRecord("Liberation Mono", 8, fsItalic | fsStrikeOut, 0xFF, 0);
    QTest::newRow("plain colour equal to window text stays plain")
        << MakeFontRecord("Courier New", 10, {}, FromQColor(windowText), 0) << arialBold << windowText
        << MakeFontRecord("Arial", 14, fsBold, FromQColor(windowText), 0);
    QTest::newRow("fractional size rounded") << MakeFontRecord("Courier New", 10, fsUnderline, clNavy, 238)
                                             << fractional
                                             << QColor(0, 0, 128) << MakeFontRecord("Arial", 12, {}, clNavy, 238);
}

void TestQtFonts::assignQFont()
{
    QFETCH(TFontRecord, before);
    QFETCH(QFont, qfont);
    QFETCH(QColor, color);
    QFETCH(TFontRecord, after);
    TFontRecord font = before;
    // AssignQFont changes the record in place. QCOMPARE relies on TFontRecord's equality operator.
    AssignQFont(font, qfont, color);
    QCOMPARE(font, after);
}

void TestQtFonts::assignPixelSizedFont()
{
    // A pixel-sized QFont reports point size -1, so the size must come from pixels and the logical
    // DPI. For example, 32 px at 96 dpi gives 32 × 72 / 96 = 24 points.
    QFont qfont(QStringLiteral("Liberation Mono"));
    qfont.setPixelSize(32);
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    TFontRecord font;
    AssignQFont(font, qfont, QColor(0, 0, 0));
    QCOMPARE(font.Size, qRound(32 * 72.0 / dpi));
    // Guards against a conversion that falls to the 1-point floor, which would otherwise match on
    // a screen where the formula also gives 1.
    QVERIFY(font.Size > 1);
}

void TestQtFonts::recordRoundTrip_data()
{
    QTest::addColumn<TFontRecord>("font");
    // Styles 0 to 15 cover every combination of the four low style bits, each row with its own
    // size from 6 to 21.
    for (int style = 0; style < 16; ++style)
        QTest::addRow("style %d", style)
            << MakeFontRecord("Liberation Mono", 6 + style, TFontStyles::fromInt(style), 0x00ABCDEF, 238);
    // The program's named default fonts must survive the round trip as well.
    QTest::newRow("normal") << DefaultNamedFont(QStringLiteral("NormalFont"));
    QTest::newRow("origin") << DefaultNamedFont(QStringLiteral("OriginFont"));
    QTest::newRow("title") << DefaultNamedFont(QStringLiteral("TitleFont"));
    QTest::newRow("button face") << MakeFontRecord("Arial", 10, {}, SystemColorBase + 15, 0);
}

void TestQtFonts::recordRoundTrip()
{
    QFETCH(TFontRecord, font);
    // Qt carries neither the character set nor the knowledge that a colour
    // is a system colour: those come from the record assigned to.
    const qint32 color = IsSystemColor(font.Color) ? font.Color : 0x010203;
    // The copy starts with another name, size and styles, so only AssignQFont can make it equal to
    // the record. A plain colour starts as 0x010203 so that it must be replaced. A system colour
    // starts equal, so the "kept" path is taken.
    TFontRecord copy = MakeFontRecord("x", 99, {}, color, font.CharSet);
    AssignQFont(copy, ToQFont(font), ToQColor(font.Color));
    QCOMPARE(copy, font);
}

// QTEST_MAIN creates the application object in main. ProcessEnvironment is a namespace-scope
// object, so it is built earlier, during static initialisation. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestQtFonts)
#include "tst_qtfonts.moc"
