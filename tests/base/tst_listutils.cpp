// List helpers: the comma lists of the font preferences and the copy rule.

#include "base/ListUtils.h"

#include <QtTest>

class TestListUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows of the split rule: each item loses blanks and control characters at its ends, an empty
    // item is kept at the start or middle, but one after a final comma is dropped, and empty or
    // blank text gives no items at all.
    void splitCommaList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("three") << "a, b ,c" << QStringList{"a", "b", "c"};
        QTest::newRow("blanks around") << " a , b " << QStringList{"a", "b"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("blank") << "  \t " << QStringList{};
        QTest::newRow("empty middle item") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("trailing comma") << "a," << QStringList{"a"};
        QTest::newRow("leading comma") << ",a" << QStringList{"", "a"};
        QTest::newRow("one") << "fsBold" << QStringList{"fsBold"};
        // The literal is split in two so that the escape ends after 01 and the following a is not
        // read as another hex digit.
        QTest::newRow("control characters") << "\x01" "a\x02,\tb\r\n" << QStringList{"a", "b"};
    }
    void splitCommaList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(SplitCommaList(text), items);
    }

    // Items are joined with a bare comma, so a split and join turns " a , b " into "a,b"; an empty
    // list gives an empty string.
    void joinCommaList()
    {
        QCOMPARE(JoinCommaList({}), QString());
        QCOMPARE(JoinCommaList({QStringLiteral("a")}), QStringLiteral("a"));
        QCOMPARE(JoinCommaList(SplitCommaList(QStringLiteral(" a , b "))), QStringLiteral("a,b"));
        QCOMPARE(JoinCommaList({QStringLiteral("fsBold"), QStringLiteral("fsItalic")}), QStringLiteral("fsBold,fsItalic"));
    }

    // CopyList leaves dest equal to source whatever it held before: five items shrink to three,
    // and an empty source empties it.
    void copyListReplacesContents()
    {
        const QList<bool> source{true, false, true};
        QList<bool> dest{false, false, false, false, false};
        CopyList(source, dest);
        QCOMPARE(dest, source);
        QVERIFY(dest.capacity() >= source.size());
        CopyList(QList<bool>{}, dest);
        QVERIFY(dest.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestListUtils)
#include "tst_listutils.moc"
