// The message grid over a real editing session: files written with
// SaveMsgData into a temporary folder are opened by the session, and the grid
// is driven with keys and the mouse and checked through its model, its state
// and the pixels it paints.

#include "editor/MessageGrid.h"
#include "editor/MessageGridModel.h"
#include "editor/OverflowMark.h"
#include "forms/FormTranslation.h"
#include "forms/QtFonts.h"
#include "msgfile/MsgFile.h"
#include "platform/CodePages.h"
#include "session/EditSession.h"
#include "session/GridText.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestEnvironment.h"
#include "translation/MessageNotes.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"
#include "uitext/MsgRes.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <vector>

namespace {

// Points HOME and the settings at a temporary folder before the application
// object starts.
const TestEnvironment ProcessEnvironment;

// One message for a test file: its numeric code and its raw byte text, as SaveMsgData writes them.
struct TMessage
{
    quint32 Code;
    QByteArray Text;
};
using TMessages = std::vector<TMessage>;

// Codes start at 0x100 and texts are numbered from 1. Message index i (0-based) is therefore code
// 0x100+i with text "Message number i+1". For example, count 3 gives codes 0x100 to 0x102, and
// grid row 2 shows "Message number 2".
TMessages NumberedMessages(int count)
{
    TMessages messages;
    for (int i = 0; i < count; ++i)
        messages.push_back({quint32(0x100 + i), "Message number " + QByteArray::number(i + 1)});
    return messages;
}

// Messages are added in vector order, and the tests rely on grid rows following that order;
// shorterOriginal, for example, expects "fourth" in row 4.
void WriteMessages(const QString &fileName, const TMessages &messages)
{
    TMsgData data;
    for (const TMessage &message : messages)
        data.AddMessage(message.Code, message.Text);
    SaveMsgData(fileName, data);
}

// The window as far as the session sees it: it forwards to the grid.
class TGridWindow : public TSessionView
{
public:
    // Null until the fixture creates the grid. The session is built with this window before the
    // grid exists, so both callbacks check for null.
    TMessageGrid *Grid = nullptr;
    // Every index the session asks to repaint. changedFont uses it to confirm that an edit
    // repaints only that message.
    QList<int> RepaintedMessages;

    void RefreshGrid() override
    {
        if (Grid != nullptr)
            Grid->RefreshGrid();
    }
    void RepaintMessage(int index) override
    {
        RepaintedMessages << index;
        if (Grid != nullptr)
            Grid->RepaintMessage(index);
    }
    // Left empty because these tests check no command state.
    void UpdateCommands() override {}
};

// A session with its grid on the screen, in a window that also holds a line
// edit (for focus leaving the grid); files go to a temporary folder and every
// question is answered by a script.
class TGridFixture
{
public:
    // Window is declared before Session, so it is built first. Top is declared after Session and
    // so is destroyed before it, taking its child grid along; the grid never outlives the session
    // it was given. Passing false lets viewSetBeforeShown set the grid up before the first show.
    explicit TGridFixture(bool show = true)
        : Session(Window)
    {
        Top.setObjectName(QStringLiteral("GridTestWindow"));
        auto *layout = new QVBoxLayout(&Top);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The grid takes the session and is owned by Top through Qt parenting, so the fixture
        // never deletes it directly.
        Grid = new TMessageGrid(Session, &Top);
        Other = new QLineEdit(&Top);
        layout->addWidget(Grid, 1);
        layout->addWidget(Other);
        Window.Grid = Grid;
        // The grid only emits EditRequested. This connection hands the request to the session,
        // which opens the scripted edit dialog. That is why tests count both the signal and
        // Dialogs.EditTextCalls. The lambda captures this, so the fixture must stay where it was
        // built.
        QObject::connect(Grid, &TMessageGrid::EditRequested, [this](int index) { Session.EditMessage(index); });
        // 500 by 400 is the starting size that SetViewportWidth and the resize tests adjust from.
        Top.resize(500, 400);
        if (!show)
            return;
        Top.show();
        // Focus on the grid so key clicks reach its own navigation.
        Grid->setFocus();
    }

    bool Exposed() { return QTest::qWaitForWindowExposed(&Top); }

    // Writes Messages (and, when given, an initial backup holding Original)
    // and opens them.
    bool Open(const TMessages &messages, const TMessages *original = nullptr)
    {
        // The same file name is used on every call, so a second Open overwrites the first file, as
        // fontRowHeight does. marksBesideTheText saves notes for this path before opening it.
        const QString fileName = Environment.path(QStringLiteral("grid.msg"));
        WriteMessages(fileName, messages);
        if (original != nullptr)
            WriteMessages(fileName + QStringLiteral(".OrigBAK"), *original);
        // Returns the session's own result. Tests wrap it in QVERIFY, so a failed open stops the
        // test.
        return Session.OpenDocument(fileName);
    }

    // Makes the grid's viewport Width pixels wide by resizing the window.
    bool SetViewportWidth(int width)
    {
        // The window is resized by the difference between the wanted and actual viewport width.
        // For example, with the viewport at 480 and 200 wanted, the window goes from 500 to 220.
        // The layout may not pass the whole difference on at once, so it repeats at most three
        // times and reports whether Width was reached.
        for (int attempt = 0; attempt < 3 && Grid->viewport()->width() != width; ++attempt) {
            Top.resize(Top.width() + width - Grid->viewport()->width(), Top.height());
            QCoreApplication::processEvents();
        }
        return Grid->viewport()->width() == width;
    }

    // The grid's current row and the move to a row, in the grid's own rows.
    int CurrentRow() const { return Grid->RowOfMessage(Grid->CurrentMessage()); }
    void SetCurrentRow(int row) { Grid->SetCurrentMessage(Grid->MessageOfRow(row)); }

    // designRow and designColumn are 1-based, with column 1 Original and column 2 Text. Index(2,
    // 2) is therefore model row 1, column 1, the Text cell of message 1. The ID column is the
    // vertical header, not a model column.
    QModelIndex Index(int designRow, int designColumn) const
    {
        return Grid->model()->index(designRow - 1, designColumn - 1);
    }

    // A cell's rectangle in the grid's own coordinates.
    QRect CellRect(int designRow, int designColumn) const
    {
        // visualRect is in viewport coordinates. Shifting by the viewport's offset inside the grid
        // (frame and headers) makes it match the pixels of Grab, which captures the whole grid.
        const QRect rect = Grid->visualRect(Index(designRow, designColumn));
        return rect.translated(Grid->viewport()->mapTo(Grid, QPoint(0, 0)));
    }

    // RGB32 gives opaque pixels that compare directly with qRgb values and palette colours.
    QImage Grab() { return Grid->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TestEnvironment Environment;
    ScriptedMessageBoxes Boxes;
    ScriptedDialogs Dialogs;
    TGridWindow Window;
    TEditSession Session;
    QWidget Top;
    TMessageGrid *Grid = nullptr;
    QLineEdit *Other = nullptr;
};

// Every channel must be within tolerance of the target, since antialiased text rarely hits an
// exact colour. For example, (200, 30, 40) counts as red (255, 0, 0) at the default 60, with
// differences of 55, 30 and 40.
bool IsColor(QRgb pixel, int red, int green, int blue, int tolerance = 60)
{
    return qAbs(qRed(pixel) - red) <= tolerance && qAbs(qGreen(pixel) - green) <= tolerance
        && qAbs(qBlue(pixel) - blue) <= tolerance;
}

// QRect's right() and bottom() are inclusive, so the loops cover the whole rectangle. An empty
// rectangle counts 0.
int CountPixels(const QImage &image, const QRect &rect, const std::function<bool(QRgb)> &matches)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += matches(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// The pixels of Rect that differ from Background: what was drawn on it.
QRect InkBounds(const QImage &image, const QRect &rect, QRgb background)
{
    // Starts null. Uniting with each differing 1x1 pixel grows the bounding box, so no ink leaves
    // a null rectangle, which callers test with isEmpty.
    QRect bounds;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Keeps everything from the default named font and replaces only its colour.
TFontRecord Colored(const QString &name, qint32 color)
{
    TFontRecord font = DefaultNamedFont(name);
    font.Color = color;
    return font;
}

// With the byte order noted here, Red sets only the low byte and paints as (255, 0, 0); Blue sets
// only the high byte and paints as (0, 0, 255).
constexpr qint32 Red = 0x0000FF;   // 0x00BBGGRR
constexpr qint32 Blue = 0xFF0000;
constexpr qint32 Green = 0x008000;
constexpr qint32 Black = 0x000000;

// The overflow mark's triangle as it must look in the picture's last six
// rows: "." transparent, "B" black, "G" green.
const char *const TrianglePicture[] = {
    ".....B",
    "....BB",
    "...BGB",
    "..BGGB",
    ".BGGGB",
    "BBBBBB",
};

} // namespace

class TestMessageGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls init before every test function and every data row, so each one starts from
    // English and the same code pages.
    void init();

    void overflowMarkPicture();
    void overflowMarkAtRatio_data();
    void overflowMarkAtRatio();
    void gridText_data();
    void gridText();
    void oemGridText();
    void codeText_data();
    void codeText();

    void rowCount_data();
    void rowCount();
    void noFile();
    void keys_data();
    void keys();
    void typingDoesNotMove();
    void endThenEnterEditsLastMessage_data();
    void endThenEnterEditsLastMessage();
    void tabLeavesGrid();
    void movingToAMessageCentresIt_data();
    void movingToAMessageCentresIt();
    void doubleClick_data();
    void doubleClick();
    void headerClickKeepsCell();
    void otherButtonsKeepCell_data();
    void otherButtonsKeepCell();
    void cellTexts();
    void oemTextColumn();
    void changedFont();
    void currentCellHighlight();
    void textPlacement_data();
    void textPlacement();
    void marksBesideTheText_data();
    void marksBesideTheText();
    void overflowMarkInCell();
    void overflowBoundary_data();
    void overflowBoundary();
    void viewOriginal();
    void viewSetBeforeShown_data();
    void viewSetBeforeShown();
    void thumbDragScrolls();
    void columnWidths_data();
    void columnWidths();
    void resizeKeepsViewAndRow_data();
    void resizeKeepsViewAndRow();
    void fontRowHeight_data();
    void fontRowHeight();
    void idColumnWidth_data();
    void idColumnWidth();
    void shorterOriginal();
};

void TestMessageGrid::initTestCase()
{
    AddLanguage(QString::fromLatin1(EnglishLanguageEntry), EnglishTable());
    // A second language whose table renames the ID and Text titles. idColumnWidth uses its long ID
    // title to widen the ID column.
    AddLanguage(QStringLiteral("LONGID=Long ID"), QStringLiteral("IdTitle=Message identifier\nStrTitle=Current\n"));
    SetLanguage(QStringLiteral("ENGLISH"));
    // The English ID title is the short "ID", so in English the ID column's width comes from the
    // codes instead.
    QCOMPARE(GetMsg(QStringLiteral("IdTitle")), QStringLiteral("ID"));
}

void TestMessageGrid::init()
{
    // Resets what idColumnWidth changes. windows-1252 is the ANSI page and IBM437 the OEM page
    // that oemGridText and oemTextColumn depend on.
    SetLanguage(QStringLiteral("ENGLISH"));
    SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437"));
}

// --- The overflow mark's picture ---------------------------------------------

void TestMessageGrid::overflowMarkPicture()
{
    // Converted to ARGB32 so alpha can be read. At ratio 1, the picture is 32x32 pixels.
    const QImage image = OverflowMarkImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(image.devicePixelRatio(), 1.0);
    QCOMPARE(OverflowMarkPixmap().size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            char expected = '.';
            // Only the bottom-right 6x6 square holds the triangle: y and x from 26 to 31 map to
            // rows and columns 0 to 5 of TrianglePicture. For example, pixel (31, 26) is
            // TrianglePicture[0][5], 'B'.
            if (y >= 26 && x >= 26)
                expected = TrianglePicture[y - 26][x - 26];
            const QRgb pixel = image.pixel(x, y);
            const QByteArray where = QByteArray::number(x) + "," + QByteArray::number(y);
            switch (expected) {
            case '.':
                QVERIFY2(qAlpha(pixel) == 0, where);
                break;
            case 'B':
                QVERIFY2(pixel == qRgba(0, 0, 0, 255), where);
                break;
            default:
                QVERIFY2(pixel == qRgba(0, 255, 0, 255), where);
                break;
            }
        }
    }
}

void TestMessageGrid::overflowMarkAtRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("triangle");

    // The size scales as 32 times the ratio and the triangle as 6 times the ratio. At 1.5 that
    // gives 48 and 9.
    QTest::newRow("1") << 1.0 << 32 << 6;
    QTest::newRow("1.5") << 1.5 << 48 << 9;
    QTest::newRow("2") << 2.0 << 64 << 12;
    QTest::newRow("3") << 3.0 << 96 << 18;
}

void TestMessageGrid::overflowMarkAtRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(int, size);
    QFETCH(int, triangle);

    const QImage image = OverflowMarkImage(ratio).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(image.devicePixelRatio(), ratio);
    // The device-independent size stays 32x32, so the mark takes the same logical room at every
    // ratio.
    QCOMPARE(image.deviceIndependentSize(), QSizeF(32, 32));

    int green = 0;
    for (int y = 0; y < size; ++y) {
        // Row k of the triangle (from its top) holds k + 1 pixels, flush
        // right; every pixel is transparent, black or green: nothing blended.
        const int row = y - (size - triangle);
        // At size 48 with triangle 9: y=39 is row 0, with 1 opaque pixel at x=47; y=47 is row 8,
        // with 9 opaque pixels from x=39 to 47. Above y=39, row is negative and the whole line
        // must be transparent.
        const int opaque = row < 0 ? 0 : row + 1;
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const QByteArray where = QByteArray::number(x) + "," + QByteArray::number(y);
            if (x < size - opaque) {
                QVERIFY2(qAlpha(pixel) == 0, where);
                continue;
            }
            QVERIFY2(pixel == qRgba(0, 0, 0, 255) || pixel == qRgba(0, 255, 0, 255), where);
            green += pixel == qRgba(0, 255, 0, 255) ? 1 : 0;
        }
    }
    // Outlined on the right, at the bottom and on the slanting side.
    QCOMPARE(image.pixel(size - 1, size - triangle), qRgba(0, 0, 0, 255));
    QCOMPARE(image.pixel(size - 1, size - 1), qRgba(0, 0, 0, 255));
    QCOMPARE(image.pixel(size - triangle, size - 1), qRgba(0, 0, 0, 255));
    // A point on the slanted side. At size 64 with triangle 12 this is (58, 57), row 5, whose 6
    // opaque pixels start at x=58, so it is that row's leftmost pixel.
    QCOMPARE(image.pixel(size - triangle / 2, size - triangle / 2 - 1), qRgba(0, 0, 0, 255));
    QVERIFY(green > 0);
}

// --- The display form ----------------------------------------------------------

void TestMessageGrid::gridText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Tab stops fall every 8 columns. A tab at column 0 becomes 8 blanks.
    QTest::newRow("tab at the start") << QByteArray("\tx") << QByteArray("        x");
    QTest::newRow("tab after one") << QByteArray("a\tb") << QByteArray("a       b");
    // After 7 characters, one blank reaches column 8. After 8 characters, the next row needs a
    // full 8 blanks to reach column 16.
    QTest::newRow("tab after seven") << QByteArray("abcdefg\tz") << QByteArray("abcdefg z");
    QTest::newRow("tab after eight") << QByteArray("abcdefgh\tz") << QByteArray("abcdefgh        z");
    QTest::newRow("two tabs") << QByteArray("\t\t|") << QByteArray("                |");
    // A line feed is shown as the two characters backslash and n, wherever it falls.
    QTest::newRow("line feed") << QByteArray("x\ny") << QByteArray("x\\ny");
    QTest::newRow("trailing line feed") << QByteArray("end\n") << QByteArray("end\\n");
    // The two characters of a line feed count for the next tab.
    QTest::newRow("tab after a line feed") << QByteArray("abc\n\tz") << QByteArray("abc\\n   z");
    QTest::newRow("carriage return stays") << QByteArray("a\rb") << QByteArray("a\rb");
    QTest::newRow("high bytes stay") << QByteArray("\xE9\xFF") << QByteArray("\xE9\xFF");
}

void TestMessageGrid::gridText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    // The second argument is false, so no OEM conversion is done; only tabs and line feeds change.
    QCOMPARE(ToGridText(text, false), expected);
}

void TestMessageGrid::oemGridText()
{
    // IBM437 0x82 is e acute, windows-1252 0xE9; expanded first, then
    // converted, one byte for one byte.
    QCOMPARE(ToGridText(QByteArray("\x82\tb\nc"), true), QByteArray("\xE9       b\\nc"));
    // With false, the byte passes through unconverted.
    QCOMPARE(ToGridText(QByteArray("\x82"), false), QByteArray("\x82"));
}

void TestMessageGrid::codeText_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("expected");

    // Codes are uppercase hexadecimal, zero-padded to at least five digits. Longer codes use as
    // many digits as they need: 0x100000 gives six.
    QTest::newRow("0") << quint32(0) << QStringLiteral("00000");
    QTest::newRow("1F") << quint32(0x1F) << QStringLiteral("0001F");
    QTest::newRow("ABCDE") << quint32(0xABCDE) << QStringLiteral("ABCDE");
    QTest::newRow("FFFFF") << quint32(0xFFFFF) << QStringLiteral("FFFFF");
    QTest::newRow("100000") << quint32(0x100000) << QStringLiteral("100000");
    QTest::newRow("1234567") << quint32(0x1234567) << QStringLiteral("1234567");
    QTest::newRow("FFFFFFFF") << quint32(0xFFFFFFFF) << QStringLiteral("FFFFFFFF");
}

void TestMessageGrid::codeText()
{
    QFETCH(quint32, code);
    QFETCH(QString, expected);

    QCOMPARE(GridCodeText(code), expected);
    // As the ID column of a loaded file shows it.
    TGridFixture fixture;
    // The code sits in the middle row, so vertical header section 1, which is row 2, shows it.
    QVERIFY(fixture.Open({{7, "first"}, {code, "the one"}, {8, "last"}}));
    QCOMPARE(fixture.Grid->model()->headerData(1, Qt::Vertical).toString(), expected);
}

// --- Rows and keys ---------------------------------------------------------------

void TestMessageGrid::rowCount_data()
{
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("modelRows");
    QTest::addColumn<int>("designRows");

    // The model keeps at least one row, so no messages still gives one model row. RowCount is
    // always one more than the model's rows here: 7 messages give 7 model rows and 8 rows in all.
    QTest::newRow("none") << 0 << 1 << 2;
    QTest::newRow("one") << 1 << 1 << 2;
    QTest::newRow("two") << 2 << 2 << 3;
    QTest::newRow("seven") << 7 << 7 << 8;
    QTest::newRow("many") << 300 << 300 << 301;
}

void TestMessageGrid::rowCount()
{
    QFETCH(int, messages);
    QFETCH(int, modelRows);
    QFETCH(int, designRows);

    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(messages)));
    QCOMPARE(fixture.Grid->model()->rowCount(), modelRows);
    QCOMPARE(fixture.Grid->RowCount(), designRows);
    QCOMPARE(fixture.Grid->verticalHeader()->count(), modelRows);
    // Opening the file raises no message box.
    QCOMPARE(fixture.Boxes.Count(), 0);

    // Closing the file leaves one empty row.
    QVERIFY(fixture.Session.CloseDocument(false));
    QCOMPARE(fixture.Grid->model()->rowCount(), 1);
    QCOMPARE(fixture.Grid->RowCount(), 2);
    QVERIFY(fixture.Grid->model()->data(fixture.Index(1, 2)).toString().isEmpty());
}

void TestMessageGrid::noFile()
{
    TGridFixture fixture;
    QVERIFY(fixture.Exposed());
    QAbstractItemModel *model = fixture.Grid->model();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Original"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Text"));
    QVERIFY(model->headerData(0, Qt::Vertical).toString().isEmpty());
    QVERIFY(model->data(fixture.Index(1, 1)).toString().isEmpty());
    QVERIFY(model->data(fixture.Index(1, 2)).toString().isEmpty());

    // The titles are painted in the title font's colour, the ID title in the
    // corner above the ID column.
    fixture.Grid->ApplyFonts(DefaultNamedFont(QStringLiteral("NormalFont")), Colored(QStringLiteral("TitleFont"), Red),
                             DefaultNamedFont(QStringLiteral("OriginFont")),
                             DefaultNamedFont(QStringLiteral("ChangedFont")));
    const QImage image = fixture.Grab();
    const auto red = [](QRgb pixel) { return IsColor(pixel, 255, 0, 0); };
    // The corner is the area left of the horizontal header and above the vertical header. The grab
    // includes the frame, so it is shifted by frameWidth.
    const QRect corner(0, 0, fixture.Grid->verticalHeader()->width(), fixture.Grid->horizontalHeader()->height());
    QVERIFY(CountPixels(image, corner.translated(fixture.Grid->frameWidth(), fixture.Grid->frameWidth()), red) > 0);
    const QRect title(fixture.Grid->horizontalHeader()->mapTo(fixture.Grid, QPoint(0, 0)),
                      fixture.Grid->horizontalHeader()->size());
    QVERIFY(CountPixels(image, title, red) > 0);

    // Enter and a double-click on a text cell ask for nothing.
    QSignalSpy edits(fixture.Grid, &TMessageGrid::EditRequested);
    QTest::keyClick(fixture.Grid, Qt::Key_Return);
    QTest::keyClick(fixture.Grid, Qt::Key_Enter);
    // Only the text cell is double-clicked. With no file, neither this nor the keys asks for an
    // edit.
    QTest::mouseDClick(fixture.Grid->viewport(), Qt::LeftButton, {},
                       fixture.Grid->visualRect(fixture.Index(1, 2)).center());
    QCOMPARE(edits.count(), 0);
    QCOMPARE(fixture.Dialogs.EditTextCalls.size(), 0);
    // No file means no current message, reported as -1.
    QCOMPARE(fixture.Grid->CurrentMessage(), -1);
}

void TestMessageGrid::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<int>>("edits"); // the messages asked for

    // 40 messages give rows 1 to 40, so End lands on row 40 and Return there asks for message 39.
    const int last = 40;
    QTest::newRow("none") << QString() << 1 << 2 << QList<int>{};
    QTest::newRow("End") << QStringLiteral("End") << last << 2 << QList<int>{};
    QTest::newRow("End Home") << QStringLiteral("End Home") << 1 << 2 << QList<int>{};
    QTest::newRow("Down Down Home") << QStringLiteral("Down Down Home") << 1 << 2 << QList<int>{};
    QTest::newRow("Down Down") << QStringLiteral("Down Down") << 3 << 2 << QList<int>{};
    // Left moves to the Original column, and a second Left stays there; Right from the Text column
    // also stays.
    QTest::newRow("Left") << QStringLiteral("Left") << 1 << 1 << QList<int>{};
    QTest::newRow("Left Left") << QStringLiteral("Left Left") << 1 << 1 << QList<int>{};
    QTest::newRow("Left Right") << QStringLiteral("Left Right") << 1 << 2 << QList<int>{};
    QTest::newRow("Right") << QStringLiteral("Right") << 1 << 2 << QList<int>{};
    QTest::newRow("Left End") << QStringLiteral("Left End") << last << 1 << QList<int>{};
    QTest::newRow("Left Down Right") << QStringLiteral("Left Down Right") << 2 << 2 << QList<int>{};
    QTest::newRow("Return") << QStringLiteral("Return") << 1 << 2 << QList<int>{0};
    QTest::newRow("Down Enter") << QStringLiteral("Down Enter") << 2 << 2 << QList<int>{1};
    QTest::newRow("Left Down Down Return") << QStringLiteral("Left Down Down Return") << 3 << 1 << QList<int>{2};
    // Requests are recorded in order: End then Return asks for message 39, and Home then Return
    // asks for message 0.
    QTest::newRow("End Return Home Return") << QStringLiteral("End Return Home Return") << 1 << 2
                                            << QList<int>{last - 1, 0};
}

void TestMessageGrid::keys()
{
    QFETCH(QString, keys);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QList<int>, edits);

    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(40)));
    QVERIFY(fixture.Exposed());
    QSignalSpy requests(fixture.Grid, &TMessageGrid::EditRequested);
    // Each space-separated name is parsed by QKeySequence, so "End" becomes Qt::Key_End. Only the
    // key is sent, with no modifier. An empty string sends nothing.
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QKeySequence sequence(key);
        QTest::keyClick(fixture.Grid, Qt::Key(sequence[0].key()));
    }
    QCOMPARE(fixture.CurrentRow(), row);
    QCOMPARE(fixture.Grid->CurrentColumn(), column);
    // Viewing the original is the same state as having column 1 current.
    QCOMPARE(fixture.Grid->IsViewingOriginal(), column == 1);
    QList<int> asked;
    // The first argument of each EditRequested emission is the message index asked for.
    for (const QList<QVariant> &arguments : requests)
        asked << arguments.at(0).toInt();
    QCOMPARE(asked, edits);
    QCOMPARE(fixture.Dialogs.EditTextCalls.size(), edits.size());

    // The current cell is on the screen, its column the leftmost.
    const QRect cell = fixture.Grid->visualRect(fixture.Index(row, column));
    QVERIFY(fixture.Grid->viewport()->rect().contains(cell.topLeft()));
    // The current cell's column is scrolled so that its left edge sits at x 0 of the viewport.
    QCOMPARE(cell.left(), 0);
}

void TestMessageGrid::typingDoesNotMove()
{
    TGridFixture fixture;
    QVERIFY(fixture.Open({{1, "alpha"}, {2, "beta"}, {3, "xylophone"}, {4, "x"}}));
    QVERIFY(fixture.Exposed());
    // Letters do not move the current cell, although rows 3 and 4 start with x and row 2 with b.
    // The item view's usual jump to a matching row does not happen.
    QTest::keyClicks(fixture.Grid, QStringLiteral("xb"));
    QCOMPARE(fixture.CurrentRow(), 1);
    QCOMPARE(fixture.Grid->CurrentColumn(), 2);
}

void TestMessageGrid::endThenEnterEditsLastMessage_data()
{
    QTest::addColumn<int>("messages");
    QTest::newRow("1") << 1;
    QTest::newRow("5") << 5;
    QTest::newRow("several screens") << 200;
}

void TestMessageGrid::endThenEnterEditsLastMessage()
{
    QFETCH(int, messages);

    TGridFixture fixture;
    const TMessages file = NumberedMessages(messages);
    QVERIFY(fixture.Open(file));
    QVERIFY(fixture.Exposed());
    QSignalSpy requests(fixture.Grid, &TMessageGrid::EditRequested);
    QTest::keyClick(fixture.Grid, Qt::Key_End);
    // End lands on the row equal to the message count; with one message it stays on row 1.
    QCOMPARE(fixture.CurrentRow(), messages);
    QTest::keyClick(fixture.Grid, Qt::Key_Return);
    QCOMPARE(requests.count(), 1);
    // Message indices are 0-based and rows 1-based, so row 200 asks for message 199.
    QCOMPARE(requests.at(0).at(0).toInt(), messages - 1);
    QCOMPARE(fixture.Dialogs.EditTextCalls.size(), 1);
    // The edit dialog receives the message's raw byte text.
    QCOMPARE(fixture.Dialogs.EditTextCalls.at(0).Text, file.back().Text);
    // The last row is on the screen.
    const QRect cell = fixture.Grid->visualRect(fixture.Index(messages, 2));
    // On failure, the message lists the cell's x, y, width and height and the viewport's size.
    QVERIFY2(fixture.Grid->viewport()->rect().contains(cell), qPrintable(QStringLiteral("%1 %2 %3 %4 in %5 %6").arg(cell.x()).arg(cell.y()).arg(cell.width()).arg(cell.height()).arg(fixture.Grid->viewport()->width()).arg(fixture.Grid->viewport()->height())));
}

void TestMessageGrid::tabLeavesGrid()
{
    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(5)));
    QVERIFY(fixture.Exposed());
    // Keyboard focus moves only inside the active window. QTRY_VERIFY then waits for the focus
    // events to arrive.
    QApplication::setActiveWindow(&fixture.Top);
    fixture.Grid->setFocus();
    QTRY_VERIFY(fixture.Grid->hasFocus());
    QTest::keyClick(fixture.Grid, Qt::Key_Down);
    QTest::keyClick(fixture.Grid, Qt::Key_Tab);
    QTRY_VERIFY(fixture.Other->hasFocus());
    // Leaving the grid with Tab keeps its current cell at row 2 in the Text column.
    QCOMPARE(fixture.CurrentRow(), 2);
    QCOMPARE(fixture.Grid->CurrentColumn(), 2);
}

void TestMessageGrid::movingToAMessageCentresIt_data()
{
    QTest::addColumn<int>("top");    // the first row shown before the move
    QTest::addColumn<int>("target"); // the message moved to
    QTest::addColumn<QString>("expected");

    QTest::newRow("far below: centred") << 0 << 150 << "centre";
    QTest::newRow("far above: centred") << 150 << 20 << "centre";
    QTest::newRow("on the screen: nothing scrolls") << 40 << 45 << "stays";
    // -1 is replaced below by top + shown, the first row not wholly on the screen, which counts as
    // off the screen.
    QTest::newRow("just below the screen: centred") << 0 << -1 << "centre"; // -1: the first row below
    // Message 199 is the last. It cannot be centred, so the scroll bar stops at its maximum; the
    // next row's message 1 likewise stops at 0.
    QTest::newRow("near the end: as far as the rows go") << 0 << 199 << "end";
    QTest::newRow("near the start: as far as the rows go") << 150 << 1 << "start";
}

// Go to and find move to a message by SetCurrentMessage: it comes into the
// middle of the view, or stays where it is when it is already shown.
void TestMessageGrid::movingToAMessageCentresIt()
{
    QFETCH(int, top);
    QFETCH(int, target);
    QFETCH(QString, expected);

    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(200)));
    QVERIFY(fixture.Exposed());
    QScrollBar *bar = fixture.Grid->verticalScrollBar();
    // The vertical scroll bar moves by whole rows, so its value equals the first row shown.
    bar->setValue(top);
    QCOMPARE(fixture.Grid->rowAt(0), top);
    const int rowHeight = fixture.Grid->rowHeight(0);
    // Integer division counts only whole rows: a 370-pixel viewport with 20-pixel rows shows 18.
    const int shown = fixture.Grid->viewport()->height() / rowHeight; // rows wholly on the screen
    QVERIFY(shown > 5);
    if (target < 0)
        target = top + shown;

    fixture.Grid->SetCurrentMessage(target);
    QCOMPARE(fixture.Grid->CurrentMessage(), target);
    const int position = fixture.Grid->rowViewportPosition(target);
    QVERIFY(position >= 0 && position + rowHeight <= fixture.Grid->viewport()->height());
    if (expected == QStringLiteral("stays"))
        QCOMPARE(bar->value(), top);
    else if (expected == QStringLiteral("end"))
        QCOMPARE(bar->value(), bar->maximum());
    else if (expected == QStringLiteral("start"))
        QCOMPARE(bar->value(), 0);
    else
        QCOMPARE(position / rowHeight, (shown - 1) / 2);
}

void TestMessageGrid::doubleClick_data()
{
    QTest::addColumn<QString>("target");
    // The row is 1-based, so the message asked for is edited - 1. currentRow is where the current
    // cell must end up.
    QTest::addColumn<int>("edited"); // the row whose message is asked for, 0 for none
    QTest::addColumn<int>("currentRow");

    QTest::newRow("text cell") << QStringLiteral("text 3") << 3 << 3;
    QTest::newRow("text cell of the first row") << QStringLiteral("text 1") << 1 << 1;
    QTest::newRow("original cell") << QStringLiteral("original 2") << 2 << 2;
    // Double-clicks on the ID column, the title row, below the last row, or with the right button
    // ask for nothing and leave row 1 current.
    QTest::newRow("ID column") << QStringLiteral("id 3") << 0 << 1;
    QTest::newRow("title row") << QStringLiteral("title") << 0 << 1;
    QTest::newRow("below the last row") << QStringLiteral("below") << 0 << 1;
    QTest::newRow("right button") << QStringLiteral("right 3") << 0 << 1;
}

void TestMessageGrid::doubleClick()
{
    QFETCH(QString, target);
    QFETCH(int, edited);
    QFETCH(int, currentRow);

    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(4)));
    QVERIFY(fixture.Exposed());
    fixture.Grid->SetViewingOriginal(true); // both text columns on the screen
    QSignalSpy requests(fixture.Grid, &TMessageGrid::EditRequested);

    const QStringList parts = target.split(QLatin1Char(' '));
    // "text 3" gives the part "text" and row 3. Targets without a number, such as "title", get row
    // 0.
    const int row = parts.size() > 1 ? parts.at(1).toInt() : 0;
    QHeaderView *ids = fixture.Grid->verticalHeader();
    QHeaderView *titles = fixture.Grid->horizontalHeader();
    if (parts.at(0) == QStringLiteral("text") || parts.at(0) == QStringLiteral("original")) {
        const int column = parts.at(0) == QStringLiteral("text") ? 2 : 1;
        const QRect cell = fixture.Grid->visualRect(fixture.Index(row, column));
        // 3 pixels in from the corner, away from the grid lines, and checked to be on the screen
        // first.
        QVERIFY(fixture.Grid->viewport()->rect().contains(cell.topLeft() + QPoint(3, 3)));
        QTest::mouseDClick(fixture.Grid->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(3, 3));
    } else if (parts.at(0) == QStringLiteral("id")) {
        // Header sections are 0-based, so row 3 is section 2.
        QTest::mouseDClick(ids->viewport(), Qt::LeftButton, {},
                           QPoint(ids->width() / 2, ids->sectionViewportPosition(row - 1) + 3));
    } else if (parts.at(0) == QStringLiteral("title")) {
        QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {}, QPoint(10, titles->height() / 2));
    } else if (parts.at(0) == QStringLiteral("below")) {
        const QRect lastCell = fixture.Grid->visualRect(fixture.Index(4, 2));
        // Four rows leave empty space below the last one in the 400-pixel window. The click lands
        // 10 pixels under it.
        QVERIFY(lastCell.bottom() + 10 < fixture.Grid->viewport()->height());
        QTest::mouseDClick(fixture.Grid->viewport(), Qt::LeftButton, {}, QPoint(5, lastCell.bottom() + 10));
    } else {
        const QRect cell = fixture.Grid->visualRect(fixture.Index(row, 1));
        QTest::mouseDClick(fixture.Grid->viewport(), Qt::RightButton, {}, cell.center());
    }

    QCOMPARE(requests.count(), edited == 0 ? 0 : 1);
    if (edited != 0)
        QCOMPARE(requests.at(0).at(0).toInt(), edited - 1);
    QCOMPARE(fixture.Dialogs.EditTextCalls.size(), edited == 0 ? 0 : 1);
    if (edited != 0)
        QCOMPARE(fixture.Dialogs.EditTextCalls.at(0).Text, NumberedMessages(4).at(size_t(edited - 1)).Text);
    QCOMPARE(fixture.CurrentRow(), currentRow);
}

void TestMessageGrid::headerClickKeepsCell()
{
    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(6)));
    QVERIFY(fixture.Exposed());
    QHeaderView *ids = fixture.Grid->verticalHeader();
    // Single clicks on the ID column and on the title row select nothing and do not move the
    // current cell.
    QTest::mouseClick(ids->viewport(), Qt::LeftButton, {}, QPoint(5, ids->sectionViewportPosition(3) + 3));
    QHeaderView *titles = fixture.Grid->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(5, titles->height() / 2));
    QCOMPARE(fixture.CurrentRow(), 1);
    QCOMPARE(fixture.Grid->CurrentColumn(), 2);
    // Dragging a column's edge does not resize it.
    const int width = fixture.Grid->columnWidth(1);
    // The last pixel of the Text column's title section: its right edge, dragged 40 pixels left
    // below.
    const int edge = titles->sectionViewportPosition(1) + titles->sectionSize(1) - 1;
    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, QPoint(edge, 3));
    QTest::mouseMove(titles->viewport(), QPoint(edge - 40, 3));
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, QPoint(edge - 40, 3));
    QCOMPARE(fixture.Grid->columnWidth(1), width);
}

void TestMessageGrid::otherButtonsKeepCell_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("currentRow");

    // Only a left click moves the current cell to row 3. Right and middle clicks leave it on row
    // 1.
    QTest::newRow("left") << Qt::LeftButton << 3;
    QTest::newRow("right") << Qt::RightButton << 1;
    QTest::newRow("middle") << Qt::MiddleButton << 1;
}

void TestMessageGrid::otherButtonsKeepCell()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, currentRow);

    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(6)));
    QVERIFY(fixture.Exposed());
    const QRect cell = fixture.Grid->visualRect(fixture.Index(3, 2));
    QTest::mouseClick(fixture.Grid->viewport(), button, {}, cell.center());
    QCOMPARE(fixture.CurrentRow(), currentRow);
    QCOMPARE(fixture.Grid->CurrentColumn(), 2);
}

// --- What the cells show -------------------------------------------------------

void TestMessageGrid::cellTexts()
{
    TGridFixture fixture;
    const TMessages original{{1, "\tab"}, {2, "one\ntwo"}, {3, "caf\xE9"}};
    const TMessages current{{1, "\tab"}, {2, "uno\ndo\ttres"}, {3, "caf\xE9"}};
    QVERIFY(fixture.Open(current, &original));
    QAbstractItemModel *model = fixture.Grid->model();

    // Both columns expand tabs the same way; row 1's original and current are both "\tab".
    QCOMPARE(model->data(fixture.Index(1, 1)).toString(), QStringLiteral("        ab"));
    QCOMPARE(model->data(fixture.Index(1, 2)).toString(), QStringLiteral("        ab"));
    QCOMPARE(model->data(fixture.Index(2, 1)).toString(), QStringLiteral("one\\ntwo"));
    QCOMPARE(model->data(fixture.Index(2, 2)).toString(), QStringLiteral("uno\\ndo tres"));
    // The byte 0xE9 read through windows-1252 is e with acute accent.
    QCOMPARE(model->data(fixture.Index(3, 2)).toString(), QStringLiteral("caf\u00E9"));
    // Header section 2 is row 3, and code 3 is shown as five digits.
    QCOMPARE(model->headerData(2, Qt::Vertical).toString(), QStringLiteral("00003"));
    // Cells cannot be edited in place; changes go only through the session's edit dialog.
    QVERIFY(!(model->flags(fixture.Index(2, 2)) & Qt::ItemIsEditable));
}

void TestMessageGrid::oemTextColumn()
{
    TGridFixture fixture;
    QVERIFY(fixture.Open({{1, "plain"}, {2, "\x82t\x82"}}));
    QAbstractItemModel *model = fixture.Grid->model();
    // Loaded texts are ANSI: 0x82 is windows-1252's low quotation mark.
    QCOMPARE(model->data(fixture.Index(2, 2)).toString(), QStringLiteral("\u201At\u201A"));

    // An entry marked as OEM shows through the OEM code page in the Text
    // column; the original keeps its own (ANSI) flag.
    fixture.Dialogs.OnEditText = [](QByteArray &text, const QByteArray &, bool &oem) {
        text = "\x82t\x82";
        oem = true;
        return true;
    };
    // Message 0 is row 1. Its Text cell now reads through IBM437, while its original cell keeps
    // "plain".
    fixture.Session.EditMessage(0);
    QCOMPARE(model->data(fixture.Index(1, 2)).toString(), QStringLiteral("\u00E9t\u00E9"));
    QCOMPARE(model->data(fixture.Index(1, 1)).toString(), QStringLiteral("plain"));
}

void TestMessageGrid::changedFont()
{
    TGridFixture fixture;
    const TMessages original{{1, "same"}, {2, "old text"}, {3, "WWWWWW"}};
    const TMessages current{{1, "same"}, {2, "new text"}, {3, "WWWWWW"}};
    QVERIFY(fixture.Open(current, &original));
    fixture.Grid->ApplyFonts(Colored(QStringLiteral("NormalFont"), Black), DefaultNamedFont(QStringLiteral("TitleFont")),
                             Colored(QStringLiteral("OriginFont"), Blue), Colored(QStringLiteral("ChangedFont"), Red));
    QVERIFY(fixture.Exposed());
    TMessageGridModel &model = fixture.Grid->Model();

    // Wider tolerance (80) for coloured text; dark means all three channels below 80, as black
    // antialiased text gives.
    const auto red = [](QRgb pixel) { return IsColor(pixel, 255, 0, 0, 80); };
    const auto blue = [](QRgb pixel) { return IsColor(pixel, 0, 0, 255, 80); };
    const auto dark = [](QRgb pixel) { return qRed(pixel) < 80 && qGreen(pixel) < 80 && qBlue(pixel) < 80; };

    // Row 2 differs from its original: bold and red. Row 1 is current.
    QVERIFY(model.CellFont(fixture.Index(2, 2)).Font.bold());
    // Row 3 equals its original, so it stays in the normal font. The pixel checks use rows 2 and 3
    // because row 1, being current, is drawn in highlight colours.
    QVERIFY(!model.CellFont(fixture.Index(3, 2)).Font.bold());
    QImage image = fixture.Grab();
    QVERIFY(CountPixels(image, fixture.CellRect(2, 2), red) > 0);
    QCOMPARE(CountPixels(image, fixture.CellRect(3, 2), red), 0);
    QVERIFY(CountPixels(image, fixture.CellRect(3, 2), dark) > 0);

    // The original column is always in the origin font.
    fixture.Grid->SetViewingOriginal(true);
    image = fixture.Grab();
    // The original column can reach past the grid's visible area, so each cell is clipped to the
    // grid before pixels are counted.
    QVERIFY(CountPixels(image, fixture.CellRect(2, 1).intersected(fixture.Grid->rect()), blue) > 0);
    QVERIFY(CountPixels(image, fixture.CellRect(3, 1).intersected(fixture.Grid->rect()), blue) > 0);
    fixture.Grid->SetViewingOriginal(false);

    // Typing the original text back: normal again.
    fixture.Dialogs.OnEditText = [](QByteArray &text, const QByteArray &originalText, bool &) {
        text = originalText;
        return true;
    };
    // Message 1 is row 2. The script returns its original text, so the row is no longer changed.
    fixture.Session.EditMessage(1);
    // The session repaints only the edited message, once.
    QCOMPARE(fixture.Window.RepaintedMessages, QList<int>{1});
    QVERIFY(!model.CellFont(fixture.Index(2, 2)).Font.bold());
    image = fixture.Grab();
    QCOMPARE(CountPixels(image, fixture.CellRect(2, 2), red), 0);
    QVERIFY(CountPixels(image, fixture.CellRect(2, 2), dark) > 0);

    // A new text for row 3: changed.
    fixture.Dialogs.OnEditText = [](QByteArray &text, const QByteArray &, bool &) {
        // "WWWWWWX" differs from the original "WWWWWW", so row 3 becomes changed and red.
        text = "WWWWWWX";
        return true;
    };
    fixture.Session.EditMessage(2);
    image = fixture.Grab();
    QVERIFY(CountPixels(image, fixture.CellRect(3, 2), red) > 0);
}

void TestMessageGrid::currentCellHighlight()
{
    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(5)));
    QVERIFY(fixture.Exposed());
    const QPalette &palette = fixture.Grid->palette();
    const QRgb highlight = palette.color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb base = palette.color(QPalette::Active, QPalette::Base).rgb();
    const QRgb highlightText = palette.color(QPalette::Active, QPalette::HighlightedText).rgb();
    const QRgb button = palette.color(QPalette::Active, QPalette::Button).rgb();
    // The cell checks below mean something only if the highlight differs from the base colour.
    QVERIFY(highlight != base);

    QImage image = fixture.Grab();
    // The top-left pixel of a cell is its fill: highlight for the current cell, base for the
    // others.
    QCOMPARE(image.pixel(fixture.CellRect(1, 2).topLeft()), highlight);
    QCOMPARE(image.pixel(fixture.CellRect(2, 2).topLeft()), base);
    // The text of the current cell is in the highlight text colour.
    const auto highlighted = [highlightText](QRgb pixel) {
        // Tolerance 40 around the palette's highlighted-text colour, since glyph edges blend with
        // the fill.
        return IsColor(pixel, qRed(highlightText), qGreen(highlightText), qBlue(highlightText), 40);
    };
    QVERIFY(CountPixels(image, fixture.CellRect(1, 2), highlighted) > 0);
    // The ID cells are fixed cells: button face, with the code written on it.
    QHeaderView *ids = fixture.Grid->verticalHeader();
    const QPoint id = ids->mapTo(fixture.Grid, QPoint(0, ids->sectionViewportPosition(1)));
    // The ID cell of row 2 (section 1) is filled with the button face colour.
    QCOMPARE(image.pixel(id), button);
    // One pixel less each way, so the lines between cells are left out.
    const QRect idCell(id, QSize(ids->width() - 1, ids->sectionSize(1) - 1));
    const auto dark = [](QRgb pixel) { return qRed(pixel) < 80 && qGreen(pixel) < 80 && qBlue(pixel) < 80; };
    QVERIFY(CountPixels(image, idCell, dark) > 0);
    // The first two pixel columns of the ID cell hold no dark pixels: the code text starts after a
    // margin.
    QCOMPARE(CountPixels(image, QRect(idCell.topLeft(), QSize(2, idCell.height())), dark), 0);

    QTest::keyClick(fixture.Grid, Qt::Key_Down);
    image = fixture.Grab();
    QCOMPARE(image.pixel(fixture.CellRect(1, 2).topLeft()), base);
    QCOMPARE(image.pixel(fixture.CellRect(2, 2).topLeft()), highlight);

    // Lines between the cells.
    const QRect cell = fixture.CellRect(3, 2);
    // The pixel just below a cell is the grid line, which differs from the base colour.
    QVERIFY(image.pixel(cell.left(), cell.bottom() + 1) != base);
}

void TestMessageGrid::textPlacement_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("8 points") << 8;
    QTest::newRow("10 points") << 10;
    QTest::newRow("24 points") << 24;
}

void TestMessageGrid::textPlacement()
{
    QFETCH(int, points);

    TGridFixture fixture;
    QVERIFY(fixture.Open({{1, "WWWW"}, {2, "WWWW"}}));
    TFontRecord normal = DefaultNamedFont(QStringLiteral("NormalFont"));
    normal.Size = points;
    fixture.Grid->ApplyFonts(normal, DefaultNamedFont(QStringLiteral("TitleFont")),
                             DefaultNamedFont(QStringLiteral("OriginFont")),
                             DefaultNamedFont(QStringLiteral("ChangedFont")));
    QVERIFY(fixture.Exposed());
    const QImage image = fixture.Grab();
    const QRect cell = fixture.CellRect(2, 2);
    // Ink is everything in row 2's Text cell that differs from the base fill; row 1 is avoided
    // because it is highlighted.
    const QRect ink = InkBounds(image, cell, fixture.Grid->palette().color(QPalette::Active, QPalette::Base).rgb());
    QVERIFY(!ink.isEmpty());

    const QFontMetrics metrics(fixture.Grid->Model().NormalFont().Font, fixture.Grid);
    // The text box is centred vertically, but never less than 2 pixels from the top. A 20-pixel
    // cell with a 16-pixel font gives (20-16)/2 = 2; a 40-pixel cell with a 30-pixel font gives 5.
    const int top = qMax((cell.height() - metrics.height()) / 2, 2);
    // Horizontally, the text starts 2 to 4 pixels into the cell.
    QVERIFY2(ink.left() >= cell.left() + 2 && ink.left() <= cell.left() + 4,
             qPrintable(QStringLiteral("ink from x %1, cell from %2").arg(ink.left()).arg(cell.left())));
    QVERIFY2(ink.top() >= cell.top() + top && ink.bottom() < cell.top() + top + metrics.height(),
             qPrintable(QStringLiteral("ink %1..%2, text box from %3").arg(ink.top()).arg(ink.bottom()).arg(cell.top() + top)));
}

// The bars of a placeholder problem (red) and of a message to review
// (orange) run down the Text cell's left edge, and its text starts right of
// them: no letter under a bar, no bar over a letter.
void TestMessageGrid::marksBesideTheText_data()
{
    QTest::addColumn<bool>("problem");
    QTest::addColumn<bool>("review");
    QTest::newRow("placeholder problem") << true << false;
    QTest::newRow("to review") << false << true;
    QTest::newRow("both") << true << true;
}

void TestMessageGrid::marksBesideTheText()
{
    QFETCH(bool, problem);
    QFETCH(bool, review);
    const QColor red(220, 0, 0);
    const QColor orange(255, 150, 0);
    TGridFixture fixture;
    // The original has two placeholders. "WWW @1" drops one, which is the placeholder problem,
    // while "WWW @1 @2" keeps both.
    const TMessages original = {{1, "plain"}, {2, "file @1 at @2"}};
    if (review) {
        TMessageNotes marks;
        marks.Mark(2, "an earlier original");
        // The notes are saved for the same grid.msg path before Open, so opening the file picks up
        // the mark.
        SaveMessageNotes(fixture.Environment.path(QStringLiteral("grid.msg")), marks);
    }
    QVERIFY(fixture.Open({{1, "plain"}, {2, problem ? "WWW @1" : "WWW @1 @2"}}, &original));
    QVERIFY(fixture.Exposed());
    const QImage image = fixture.Grab();
    const QRect cell = fixture.CellRect(2, 2).adjusted(0, 0, 0, -1); // without the grid line
    QList<QColor> bars;
    if (problem)
        bars << red;
    if (review)
        bars << orange;
    // Each bar is 3 pixels wide and fills the cell's whole height. With both bars, red covers x
    // offsets 0 to 2 and orange 3 to 5.
    const int barWidth = 3;
    for (int x = cell.left(); x < cell.left() + int(bars.size()) * barWidth; ++x) {
        // The offset divided by the bar width picks the bar: offset 4 gives bars.at(1).
        const QColor expected = bars.at((x - cell.left()) / barWidth);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            QVERIFY2(image.pixelColor(x, y) == expected, qPrintable(QStringLiteral("x %1, y %2").arg(x).arg(y)));
    }
    // The text area starts after the bars, and the ink must begin at least 2 pixels further right.
    const QRect textArea = cell.adjusted(int(bars.size()) * barWidth, 0, 0, 0);
    const QRect ink = InkBounds(image, textArea, fixture.Grid->palette().color(QPalette::Active, QPalette::Base).rgb());
    QVERIFY2(ink.left() >= textArea.left() + 2, qPrintable(QStringLiteral("ink from x %1, text from %2")
                                                               .arg(ink.left()).arg(textArea.left())));
}

void TestMessageGrid::overflowMarkInCell()
{
    TGridFixture fixture;
    const QByteArray longText = "A long message text that does not fit into a narrow cell";
    QVERIFY(fixture.Open({{1, "short"}, {2, longText}, {3, "short"}}));
    QVERIFY(fixture.Exposed());
    // At 200 pixels, the long text in row 2 cannot fit, but "short" in rows 1 and 3 can.
    QVERIFY(fixture.SetViewportWidth(200));

    // The triangle's pixels, at the picture's place in the cell: its right
    // edge 2 pixels left of the cell's right edge, its bottom 1 above the
    // cell's bottom.
    const auto checkMark = [&](const QImage &image, int row, bool expected) {
        const QRect cell = fixture.CellRect(row, 2);
        // The 32-pixel picture's corner. For a cell at x 0 and 200 wide it is x 166, so the
        // triangle spans 192 to 197, 2 pixels left of the cell's last pixel, 199.
        const QPoint picture(cell.x() + cell.width() - 32 - 2, cell.y() + cell.height() - 32 - 1);
        int matching = 0;
        int total = 0;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const char kind = TrianglePicture[y][x];
                if (kind == '.')
                    continue;
                const QRgb pixel = image.pixel(picture + QPoint(26 + x, 26 + y));
                const QRgb wanted = kind == 'B' ? qRgb(0, 0, 0) : qRgb(0, 255, 0);
                ++total;
                matching += pixel == wanted ? 1 : 0;
            }
        }
        // Presence needs every triangle pixel to match. Absence allows fewer than half to match,
        // so a few black text pixels on the same spot do not count as a mark.
        return expected ? matching == total : matching < total / 2;
    };

    QImage image = fixture.Grab();
    QVERIFY(checkMark(image, 2, true));
    QVERIFY(checkMark(image, 3, false));
    // No pure green pixel appears anywhere in row 3's cell.
    QCOMPARE(CountPixels(image, fixture.CellRect(3, 2), [](QRgb p) { return p == qRgb(0, 255, 0); }), 0);

    // Widened until the text and a blank fit: no mark.
    const int needed = QFontMetrics(fixture.Grid->Model().NormalFont().Font, fixture.Grid)
                           .horizontalAdvance(QString::fromLatin1(longText) + QLatin1Char(' '));
    QVERIFY(fixture.SetViewportWidth(needed + 20));
    image = fixture.Grab();
    QVERIFY(checkMark(image, 2, false));
    QCOMPARE(CountPixels(image, fixture.CellRect(2, 2), [](QRgb p) { return p == qRgb(0, 255, 0); }), 0);

    // The original column marks its own long texts.
    QVERIFY(fixture.SetViewportWidth(200));
    // The Original column is narrower than the viewport (see columnWidths), so its long text gets
    // a mark of its own.
    fixture.Grid->SetViewingOriginal(true);
    image = fixture.Grab();
    const QRect original = fixture.CellRect(2, 1);
    QVERIFY(CountPixels(image, original, [](QRgb p) { return p == qRgb(0, 255, 0); }) > 0);
}

void TestMessageGrid::overflowBoundary_data()
{
    QTest::addColumn<int>("spare"); // cell width minus the width of the text and a blank
    QTest::addColumn<bool>("marked");

    QTest::newRow("one pixel short") << -1 << true;
    QTest::newRow("exact fit") << 0 << false;
    QTest::newRow("one pixel more") << 1 << false;
    // A spare of -8 is short by about the width of a blank.
    QTest::newRow("a blank short") << -8 << true;
}

void TestMessageGrid::overflowBoundary()
{
    QFETCH(int, spare);
    QFETCH(bool, marked);

    TGridFixture fixture;
    const QString text = QStringLiteral("Forty characters of text in the cell...");
    QVERIFY(fixture.Open({{1, "x"}, {2, text.toLatin1()}}));
    QVERIFY(fixture.Exposed());
    const int needed = QFontMetrics(fixture.Grid->Model().NormalFont().Font, fixture.Grid)
                           .horizontalAdvance(text + QLatin1Char(' '));
    // The cell is the column less the grid line.
    const int line = fixture.Grid->columnWidth(1) - fixture.Grid->visualRect(fixture.Index(2, 2)).width();
    // The Text column is as wide as the viewport, so this makes the cell exactly needed + spare.
    // For example, with needed 250 and spare -1 the cell is 249 and is marked; with spare 0 it is
    // 250 and is not.
    QVERIFY(fixture.SetViewportWidth(needed + spare + line));
    QCOMPARE(fixture.CellRect(2, 2).width(), needed + spare);
    const QImage image = fixture.Grab();
    const int green = CountPixels(image, fixture.CellRect(2, 2), [](QRgb p) { return p == qRgb(0, 255, 0); });
    QCOMPARE(green > 0, marked);
}

// --- Viewing the original and the column sizes ---------------------------------

void TestMessageGrid::viewOriginal()
{
    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(10)));
    QVERIFY(fixture.Exposed());
    QSignalSpy changes(fixture.Grid, &TMessageGrid::ViewingOriginalChanged);
    // Row 4 is current before switching, and switching views must keep it.
    fixture.SetCurrentRow(4);
    QCOMPARE(fixture.CurrentRow(), 4);

    fixture.Grid->SetViewingOriginal(true);
    QVERIFY(fixture.Grid->IsViewingOriginal());
    QCOMPARE(fixture.Grid->CurrentColumn(), 1);
    QCOMPARE(fixture.CurrentRow(), 4);
    // Viewing the original scrolls the Original column to x 0.
    QCOMPARE(fixture.Grid->columnViewportPosition(0), 0);
    // The Text column starts beside the Original column.
    QCOMPARE(fixture.Grid->columnViewportPosition(1), fixture.Grid->columnWidth(0));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toBool(), true);

    // Setting the same state again changes nothing.
    fixture.Grid->SetViewingOriginal(true);
    // The signal fires only on a real change.
    QCOMPARE(changes.count(), 1);

    // Right: the Text column scrolls in and the state follows.
    QTest::keyClick(fixture.Grid, Qt::Key_Right);
    // Right moves from column 1 to column 2, and the viewing state follows the current column,
    // emitting false.
    QVERIFY(!fixture.Grid->IsViewingOriginal());
    QCOMPARE(fixture.Grid->CurrentColumn(), 2);
    QCOMPARE(fixture.Grid->columnViewportPosition(1), 0);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(0).toBool(), false);

    // Back with Left.
    QTest::keyClick(fixture.Grid, Qt::Key_Left);
    QVERIFY(fixture.Grid->IsViewingOriginal());
    QCOMPARE(fixture.Grid->columnViewportPosition(0), 0);
    QCOMPARE(changes.count(), 3);

    // A click on the visible start of the Text column makes it current and
    // scrolls it in.
    const QPoint textStart(fixture.Grid->columnViewportPosition(1) + 5,
                           fixture.Grid->rowViewportPosition(1) + 3);
    QTest::mouseClick(fixture.Grid->viewport(), Qt::LeftButton, {}, textStart);
    QCOMPARE(fixture.CurrentRow(), 2);
    QCOMPARE(fixture.Grid->CurrentColumn(), 2);
    QVERIFY(!fixture.Grid->IsViewingOriginal());
    QCOMPARE(fixture.Grid->columnViewportPosition(1), 0);
    QCOMPARE(changes.count(), 4);

    // Scrolling the rows leaves the state as it is.
    fixture.Grid->verticalScrollBar()->setValue(fixture.Grid->verticalScrollBar()->maximum());
    QVERIFY(!fixture.Grid->IsViewingOriginal());
    QCOMPARE(changes.count(), 4);
}

void TestMessageGrid::viewSetBeforeShown_data()
{
    QTest::addColumn<bool>("viewingOriginal");
    QTest::newRow("text") << false;
    QTest::newRow("original") << true;
}

void TestMessageGrid::viewSetBeforeShown()
{
    QFETCH(bool, viewingOriginal);

    // The window sets the grid up before it is on the screen.
    TGridFixture fixture(false);
    QVERIFY(fixture.Open(NumberedMessages(20)));
    fixture.Grid->SetViewingOriginal(viewingOriginal);
    fixture.SetCurrentRow(5);
    // The size is set before the first show. The state set earlier must survive the first layout.
    fixture.Top.resize(640, 300);
    fixture.Top.show();
    QVERIFY(fixture.Exposed());
    const int column = viewingOriginal ? 1 : 2;
    QCOMPARE(fixture.Grid->IsViewingOriginal(), viewingOriginal);
    QCOMPARE(fixture.CurrentRow(), 5);
    QCOMPARE(fixture.Grid->CurrentColumn(), column);
    // After showing, the current column is scrolled to x 0, and the Text column fills the
    // viewport.
    QCOMPARE(fixture.Grid->columnViewportPosition(column - 1), 0);
    QCOMPARE(fixture.Grid->columnWidth(1), fixture.Grid->viewport()->width());
}

void TestMessageGrid::thumbDragScrolls()
{
    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(500)));
    QVERIFY(fixture.Exposed());
    QScrollBar *bar = fixture.Grid->verticalScrollBar();
    QVERIFY(bar->isVisible());
    // No horizontal bar, because the Text column is exactly as wide as the viewport.
    QVERIFY(!fixture.Grid->horizontalScrollBar()->isVisible());
    // While the thumb is held, the rows follow it.
    bar->setSliderDown(true);
    // With the thumb held down, each new slider position scrolls the rows at once; row 120 becomes
    // the first shown.
    bar->setSliderPosition(120);
    QCOMPARE(fixture.Grid->rowAt(0), 120);
    bar->setSliderPosition(300);
    QCOMPARE(fixture.Grid->rowAt(0), 300);
    bar->setSliderDown(false);
    // Releasing the thumb keeps the position it was dragged to.
    QCOMPARE(fixture.Grid->rowAt(0), 300);
    // The current cell stays where it was.
    QCOMPARE(fixture.CurrentRow(), 1);
}

// The Original column is three quarters of the viewport width, rounded to the nearest pixel with
// halves up. The Text column is the full viewport width.
void TestMessageGrid::columnWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("original");

    QTest::newRow("400") << 400 << 300;
    QTest::newRow("401") << 401 << 301; // 300.75
    QTest::newRow("402") << 402 << 302; // 301.5 rounds up
    QTest::newRow("403") << 403 << 302; // 302.25
    QTest::newRow("650") << 650 << 488; // 487.5 rounds up
}

void TestMessageGrid::columnWidths()
{
    QFETCH(int, width);
    QFETCH(int, original);

    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(3)));
    QVERIFY(fixture.Exposed());
    QVERIFY(fixture.SetViewportWidth(width));
    QCOMPARE(fixture.Grid->columnWidth(0), original);
    QCOMPARE(fixture.Grid->columnWidth(1), width);
}

void TestMessageGrid::resizeKeepsViewAndRow_data()
{
    QTest::addColumn<bool>("viewingOriginal");
    QTest::addColumn<int>("row");

    QTest::newRow("text, row 1") << false << 1;
    QTest::newRow("text, row 17") << false << 17;
    QTest::newRow("original, row 1") << true << 1;
    QTest::newRow("original, row 30") << true << 30;
}

void TestMessageGrid::resizeKeepsViewAndRow()
{
    QFETCH(bool, viewingOriginal);
    QFETCH(int, row);

    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(30)));
    QVERIFY(fixture.Exposed());
    fixture.Grid->SetViewingOriginal(viewingOriginal);
    fixture.SetCurrentRow(row);
    QSignalSpy changes(fixture.Grid, &TMessageGrid::ViewingOriginalChanged);
    const int column = viewingOriginal ? 1 : 2;

    // Wider, narrower, taller and shorter sizes in turn, including 320, narrower than the default
    // window.
    for (const QSize size : {QSize(700, 300), QSize(320, 500), QSize(900, 200), QSize(500, 400)}) {
        fixture.Top.resize(size);
        // Lets the resize and layout events run before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(fixture.Grid->IsViewingOriginal(), viewingOriginal);
        QCOMPARE(fixture.CurrentRow(), row);
        QCOMPARE(fixture.Grid->CurrentColumn(), column);
        QCOMPARE(fixture.Grid->columnViewportPosition(column - 1), 0);
        QCOMPARE(fixture.Grid->columnWidth(1), fixture.Grid->viewport()->width());
    }
    // Resizing never emits ViewingOriginalChanged.
    QCOMPARE(changes.count(), 0);
}

void TestMessageGrid::fontRowHeight_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("height");

    // In these rows the row height is twice the point size: 8 points give 16 pixels and 20 points
    // give 40.
    QTest::newRow("8") << 8 << 16;
    QTest::newRow("10") << 10 << 20;
    QTest::newRow("12") << 12 << 24;
    QTest::newRow("20") << 20 << 40;
}

void TestMessageGrid::fontRowHeight()
{
    QFETCH(int, points);
    QFETCH(int, height);

    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(50)));
    QVERIFY(fixture.Exposed());
    TFontRecord normal = DefaultNamedFont(QStringLiteral("NormalFont"));
    normal.Size = points;
    fixture.Grid->ApplyFonts(normal, DefaultNamedFont(QStringLiteral("TitleFont")),
                             DefaultNamedFont(QStringLiteral("OriginFont")),
                             DefaultNamedFont(QStringLiteral("ChangedFont")));
    QCOMPARE(fixture.Grid->rowHeight(0), height);
    QCOMPARE(fixture.Grid->rowHeight(49), height);
    // The title row gets the same height as the message rows.
    QCOMPARE(fixture.Grid->horizontalHeader()->height(), height);
    QCOMPARE(fixture.Grid->font().pointSize(), points);
    // A file loaded afterwards gets the same height.
    QVERIFY(fixture.Open(NumberedMessages(60)));
    QCOMPARE(fixture.Grid->rowHeight(59), height);
    // Adjacent rows are exactly one row height apart, with no extra gap.
    QCOMPARE(fixture.Grid->rowViewportPosition(2) - fixture.Grid->rowViewportPosition(1), height);
}

void TestMessageGrid::idColumnWidth_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("widest");

    // "00000 " is five digits and a blank, wider than English "ID". LONGID's title "Message
    // identifier" is wider than the codes, so it sets the width instead.
    QTest::newRow("English, 10 points") << QStringLiteral("ENGLISH") << 10 << QStringLiteral("00000 ");
    QTest::newRow("English, 16 points") << QStringLiteral("ENGLISH") << 16 << QStringLiteral("00000 ");
    QTest::newRow("long title") << QStringLiteral("LONGID") << 10 << QStringLiteral("Message identifier");
}

void TestMessageGrid::idColumnWidth()
{
    QFETCH(QString, language);
    QFETCH(int, points);
    QFETCH(QString, widest);

    // Set before the fixture is built; init switches back to ENGLISH before the next test.
    SetLanguage(language);
    TGridFixture fixture;
    QVERIFY(fixture.Open(NumberedMessages(3)));
    TFontRecord normal = DefaultNamedFont(QStringLiteral("NormalFont"));
    normal.Size = points;
    fixture.Grid->ApplyFonts(normal, DefaultNamedFont(QStringLiteral("TitleFont")),
                             DefaultNamedFont(QStringLiteral("OriginFont")),
                             DefaultNamedFont(QStringLiteral("ChangedFont")));
    QVERIFY(fixture.Exposed());
    const QFontMetrics metrics(ToQFont(normal), fixture.Grid);
    // The ID column is exactly as wide as the wider of its title and "00000 " in the normal font.
    QCOMPARE(fixture.Grid->verticalHeader()->width(), metrics.horizontalAdvance(widest));
    QVERIFY(metrics.horizontalAdvance(widest) >= metrics.horizontalAdvance(QStringLiteral("00000 ")));
    // The ID column stays put while the text columns scroll.
    const int before = fixture.Grid->verticalHeader()->mapTo(fixture.Grid, QPoint(0, 0)).x();
    fixture.Grid->SetViewingOriginal(true);
    // The ID column stays at the same x when the text columns scroll sideways.
    QCOMPARE(fixture.Grid->verticalHeader()->mapTo(fixture.Grid, QPoint(0, 0)).x(), before);
    // The text viewport starts right after the ID column.
    QCOMPARE(fixture.Grid->viewport()->mapTo(fixture.Grid, QPoint(0, 0)).x(),
             before + fixture.Grid->verticalHeader()->width());
}

void TestMessageGrid::shorterOriginal()
{
    TGridFixture fixture;
    const TMessages original{{1, "first"}, {2, "second"}};
    // The current file has two more messages than its original.
    const TMessages current{{1, "first"}, {2, "second"}, {3, "third"}, {4, "fourth"}};
    QVERIFY(fixture.Open(current, &original));
    QVERIFY(fixture.Exposed());
    // A shorter original raises no message box.
    QCOMPARE(fixture.Boxes.Count(), 0);
    QAbstractItemModel *model = fixture.Grid->model();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->data(fixture.Index(2, 1)).toString(), QStringLiteral("second"));
    // Rows past the end of the original show an empty Original cell.
    QVERIFY(model->data(fixture.Index(3, 1)).toString().isEmpty());
    QVERIFY(model->data(fixture.Index(4, 1)).toString().isEmpty());
    QCOMPARE(model->data(fixture.Index(4, 2)).toString(), QStringLiteral("fourth"));

    // Painting and editing the rows without a partner fail nowhere.
    fixture.Grid->SetViewingOriginal(true);
    QVERIFY(!fixture.Grab().isNull());
    // With the Original column current, End and Return still edit: message 3, "fourth".
    QTest::keyClick(fixture.Grid, Qt::Key_End);
    QTest::keyClick(fixture.Grid, Qt::Key_Return);
    QCOMPARE(fixture.Dialogs.EditTextCalls.size(), 1);
    QCOMPARE(fixture.Dialogs.EditTextCalls.at(0).Text, QByteArray("fourth"));
    // For a row with no partner, the edit dialog receives an empty original.
    QVERIFY(fixture.Dialogs.EditTextCalls.at(0).Original.isEmpty());
    QCOMPARE(fixture.Boxes.Count(), 0);
}

// QTEST_MAIN creates the application after ProcessEnvironment is built at namespace scope. The moc
// include supplies the meta-object code for TestMessageGrid.
QTEST_MAIN(TestMessageGrid)
#include "tst_messagegrid.moc"
