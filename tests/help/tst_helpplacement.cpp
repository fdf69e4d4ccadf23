// Where the help viewer opens beside the window that asked: beside it where
// there is room, else on the side with more room, covering as little of it
// as it can and never its buttons.

#include "help/HelpPlacement.h"

#include <QtTest>

class TestHelpPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void place_data()
    {
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QRect>("asking");
        QTest::addColumn<QRect>("buttons");
        QTest::addColumn<QRect>("expected");
        const QRect wide(0, 0, 1280, 1024);
        const QRect small(0, 0, 1024, 768);
        QTest::newRow("room on the right") << wide << QRect(100, 100, 500, 300) << QRect()
                                           << QRect(608, 100, 640, 520);
        QTest::newRow("room on the left only") << wide << QRect(700, 100, 500, 300) << QRect()
                                               << QRect(52, 100, 640, 520);
        // The text edit dialog in the middle of a screen 1280 wide: as wide
        // as the room beside it, covering none of it.
        QTest::newRow("no room either side") << wide << QRect(390, 347, 500, 330) << QRect(646, 640, 240, 25)
                                             << QRect(898, 347, 382, 520);
        QTest::newRow("more room on the left") << wide << QRect(500, 347, 500, 330) << QRect(756, 640, 240, 25)
                                               << QRect(0, 347, 492, 520);
        QTest::newRow("readable, covering a little") << small << QRect(200, 300, 640, 300)
                                                     << QRect(596, 570, 240, 25) << QRect(0, 248, 240, 520);
        QTest::newRow("above the buttons of a wide window") << small << QRect(20, 100, 984, 600)
                                                            << QRect(760, 560, 240, 25) << QRect(784, 32, 240, 520);
        QTest::newRow("below the buttons at a window's top") << small << QRect(20, 0, 984, 200)
                                                             << QRect(760, 10, 240, 25) << QRect(784, 43, 240, 520);
        QTest::newRow("a maximized window without buttons") << wide << wide << QRect() << QRect(1040, 0, 240, 520);
        QTest::newRow("a screen smaller than the viewer") << QRect(0, 0, 600, 400) << QRect(100, 50, 200, 100)
                                                          << QRect() << QRect(308, 0, 292, 400);
    }
    void place()
    {
        QFETCH(QRect, room);
        QFETCH(QRect, asking);
        QFETCH(QRect, buttons);
        QFETCH(QRect, expected);
        const QRect place = HelpViewerPlace(asking, buttons, room, QSize(640, 520));
        QCOMPARE(place, expected);
        QVERIFY(room.contains(place));
        QVERIFY(!place.intersects(buttons));
    }
};

QTEST_GUILESS_MAIN(TestHelpPlacement)
#include "tst_helpplacement.moc"
