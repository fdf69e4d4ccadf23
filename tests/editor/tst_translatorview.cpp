// The translator's view in the main window, its wiring: the status bar, the
// filters with find, go to and edits, the next unfinished message, side by
// side, the code pages and the translation language, the marks and tool
// tips. What the counts, the filters and the walk to the next unfinished
// message find is the core's (tests/translation); what is kept in the
// settings, tst_unit1's and tst_filesettings'.

#include "editor/FindDialog.h"
#include "platform/CodePages.h"
#include "settings/CodePageChoice.h"
#include "support/MainWindowFixture.h"
#include "translation/MessageNotes.h"
#include "uitext/EnglishMsg.h"
#include "uitext/LangUtils.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QLineEdit>

namespace {

// The originals, in the initial backup, and the file's current texts:
// 0 and 2 translated, 5 translated with a dropped "@2"; 1, 3 and 4
// untranslated. Codes 0x100, 0x101, ...
const QByteArrayList kOriginals{"open @1", "%s of %d", "plain", "last one", "alpha", "file @1 at @2"};
const QByteArrayList kTexts{"ouvrir @1", "%s of %d", "simple", "last one", "alpha", "fichier @1"};

struct Window : TMainWindowFixture
{
    explicit Window(const QByteArrayList &texts = kTexts)
    {
        WriteFile(texts, 0x100, kOriginals);
    }
    // The codes of the rows shown, as the ID column shows them.
    QStringList ShownCodes() const
    {
        QStringList codes;
        for (int row = 0; row < Grid().model()->rowCount(); ++row)
            codes << Grid().model()->headerData(row, Qt::Vertical).toString();
        return codes;
    }
    QString Status(const char *label = "StatusCounts") const
    {
        return Form1->findChild<QLabel *>(QLatin1String(label))->text();
    }
    TFindDialog *FindDialog() const { return Form1->findChild<TFindDialog *>(QStringLiteral("FindDialog1")); }
};

} // namespace

Q_DECLARE_METATYPE(TMessageFilter)

class TestTranslatorView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AddLanguage(QLatin1String(EnglishLanguageEntry), EnglishTable()); }

    void statusBarCounts()
    {
        Window w;
        w.Show();
        QCOMPARE(w.Status(), QString()); // no file
        w.Open();
        QCOMPARE(w.Status(), QStringLiteral("6 messages \u00B7 3 translated (50%) \u00B7 1 placeholder problem"));
        w.Edit(3, "dernier");
        QCOMPARE(w.Status(), QStringLiteral("6 messages \u00B7 4 translated (66%) \u00B7 1 placeholder problem"));
        w.Item("ShowUntranslatedItem")->trigger();
        QCOMPARE(w.Status(),
                 QStringLiteral("6 messages \u00B7 4 translated (66%) \u00B7 1 placeholder problem \u00B7 2 shown"));
        const CodePageNames pages = CurrentCodePages();
        QCOMPARE(w.Form1->findChild<QLabel *>(QStringLiteral("StatusCodePages"))->text(),
                 QStringLiteral("Code pages %1 / %2").arg(pages.Ansi, pages.Oem));
        QVERIFY(w.Form1->Session().CloseDocument(false));
        QCOMPARE(w.Status(), QString());
    }

    // The window at its first size shows the counts of the sample whole;
    // the code pages give way.
    void statusBarFitsTheFirstWindow()
    {
        TMainWindowFixture w;
        QVERIFY(QFile::copy(QStringLiteral(LEXIVANE_SAMPLE), w.File));
        w.ShowAndOpen();
        QCOMPARE(w.Form1->size(), QSize(580, 420));
        auto *counts = w.Form1->findChild<QLabel *>(QStringLiteral("StatusCounts"));
        auto *codePages = w.Form1->findChild<QLabel *>(QStringLiteral("StatusCodePages"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // the texts laid out
        QVERIFY2(counts->width() >= counts->fontMetrics().horizontalAdvance(counts->text()),
                 qPrintable(QStringLiteral("%1 pixels for \"%2\"").arg(counts->width()).arg(counts->text())));
        QVERIFY(codePages->isVisible() && codePages->width() > 0);
    }

    // Each item of View > Show gives the grid its filter and checks itself.
    void showItemsChooseTheFilter()
    {
        Window w;
        w.ShowAndOpen();
        const QList<std::pair<const char *, TMessageFilter>> items = {
            {"ShowUntranslatedItem", TMessageFilter::Untranslated}, {"ShowTranslatedItem", TMessageFilter::Translated},
            {"ShowProblemsItem", TMessageFilter::Problems},         {"ShowReviewItem", TMessageFilter::NeedsReview},
            {"ShowWarningsItem", TMessageFilter::Warnings},         {"ShowAllItem", TMessageFilter::All}};
        for (const auto &[name, filter] : items) {
            w.Item(name)->trigger();
            QCOMPARE(w.Grid().Filter(), filter);
            QVERIFY2(w.Item(name)->isChecked(), name);
        }
        w.Item("ShowTranslatedItem")->trigger();
        QCOMPARE(w.ShownCodes(), (QStringList{"00100", "00102", "00105"}));
    }

    void findSearchesTheShownMessages()
    {
        Window w;
        w.ShowAndOpen();
        w.Form1->ShowMessages(TMessageFilter::Untranslated);
        w.Grid().SetCurrentMessage(1);
        w.FindDialog()->FindWhatEdit->setText(QStringLiteral("simple")); // message 2, hidden
        w.Form1->FindNext();
        QCOMPARE(w.Grid().CurrentMessage(), 1);
        QVERIFY(w.Boxes.Last().Text.startsWith(QLatin1String("Text not found in the messages shown.")));
        w.FindDialog()->FindWhatEdit->setText(QStringLiteral("ALPHA"));
        w.Form1->FindNext();
        QCOMPARE(w.Grid().CurrentMessage(), 4);
    }

    void goToAHiddenMessageShowsAll()
    {
        Window w;
        w.ShowAndOpen();
        w.Form1->ShowMessages(TMessageFilter::Problems);
        w.Dialogs.OnEnterString = [](QString &text) {
            text = QStringLiteral("102");
            return true;
        };
        w.Form1->GoToMessage();
        QCOMPARE(w.Grid().Filter(), TMessageFilter::All);
        QVERIFY(w.Item("ShowAllItem")->isChecked());
        QCOMPARE(w.Grid().CurrentMessage(), 2);
    }

    // An edit that makes a message stop matching leaves it shown; choosing
    // the filter again, or moving on with Ctrl+J, lets it go.
    void messageThatStopsMatchingStays_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("Ctrl+J") << "next";
        QTest::newRow("the filter chosen again") << "filter";
    }
    void messageThatStopsMatchingStays()
    {
        QFETCH(QString, then);
        Window w;
        w.ShowAndOpen();
        w.Form1->ShowMessages(TMessageFilter::Untranslated);
        QVERIFY(w.Grid().SetCurrentMessage(1));
        w.Edit(1, "%s de %d");
        QVERIFY(w.Form1->Session().Status().IsTranslated(1));
        QCOMPARE(w.ShownCodes(), (QStringList{"00101", "00103", "00104"}));
        QCOMPARE(w.Grid().CurrentMessage(), 1);
        if (then == QLatin1String("next"))
            QTest::keyClick(&w.Grid(), Qt::Key_J, Qt::ControlModifier);
        else
            w.Item("ShowUntranslatedItem")->trigger();
        QCOMPARE(w.ShownCodes(), (QStringList{"00103", "00104"}));
        QCOMPARE(w.Grid().CurrentMessage(), 3);
    }

    // No unfinished message further on: a box says so, the row stays.
    void noFurtherUnfinishedMessage_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("from");
        QTest::newRow("at the end") << true << 5;
        QTest::newRow("back at the start") << false << 1;
    }
    void noFurtherUnfinishedMessage()
    {
        QFETCH(bool, forward);
        QFETCH(int, from);
        Window w;
        w.ShowAndOpen();
        QVERIFY(w.Grid().SetCurrentMessage(from));
        w.Form1->GoToUnfinished(forward);
        QCOMPARE(w.Grid().CurrentMessage(), from);
        QCOMPARE(w.Boxes.Count(), 1);
        QCOMPARE(w.Boxes.Last().Kind, TMsgDlgType::mtInformation);
        QCOMPARE(w.Boxes.Last().Text, QStringLiteral("There is no further message to translate or check %1 this one.")
                                          .arg(forward ? QLatin1String("below") : QLatin1String("above")));
    }

    void sideBySide()
    {
        Window w;
        w.ShowAndOpen();
        TMessageGrid &grid = w.Grid();
        w.Item("SideBySideItem")->trigger();
        QVERIFY(grid.IsSideBySide());
        const int width = grid.viewport()->width();
        QCOMPARE(grid.columnWidth(0), width / 2);
        QCOMPARE(grid.columnWidth(1), width - width / 2);
        QCOMPARE(grid.columnViewportPosition(0), 0);
        QCOMPARE(grid.columnViewportPosition(1), width / 2);
        // View > Original moves the current cell; nothing scrolls.
        QCOMPARE(grid.CurrentColumn(), TMessageGrid::TextColumn);
        w.Item("ViewOrigItem")->trigger();
        QCOMPARE(grid.CurrentColumn(), TMessageGrid::OriginalColumn);
        QCOMPARE(grid.columnViewportPosition(0), 0);
        // Find follows the current cell's column: "plain" is only an original.
        grid.SetCurrentMessage(0);
        w.FindDialog()->FindWhatEdit->setText(QStringLiteral("plain"));
        w.Form1->FindNext();
        QCOMPARE(grid.CurrentMessage(), 2);
        QTest::keyClick(&grid, Qt::Key_Right);
        QCOMPARE(grid.CurrentColumn(), TMessageGrid::TextColumn);
        QVERIFY(!w.Item("ViewOrigItem")->isChecked());
        QCOMPARE(grid.columnViewportPosition(0), 0);
        // Back to one column: the Text column fills the width again.
        w.Item("SideBySideItem")->trigger();
        QCOMPARE(grid.columnWidth(1), grid.viewport()->width());
        QCOMPARE(grid.columnViewportPosition(1), 0);
    }

    // A change of code page changes what the bytes show, never the bytes.
    void codePageChangeKeepsTheBytes()
    {
        QByteArrayList texts = kTexts;
        texts[2] = "\xCF\xF0\xE8\xE2\xE5\xF2"; // "Привет" in windows-1251
        Window w(texts);
        w.ShowAndOpen();
        const QModelIndex cell = w.Grid().model()->index(2, 1);
        w.Item("CodePageCyrillicItem")->trigger();
        QCOMPARE(w.Grid().model()->data(cell).toString(), QStringLiteral("Привет"));
        QCOMPARE(CurrentCodePages().Ansi, QStringLiteral("windows-1251"));
        w.Item("CodePageWesternItem")->trigger();
        QCOMPARE(w.Grid().model()->data(cell).toString(), QString::fromLatin1("\xCF\xF0\xE8\xE2\xE5\xF2"));
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(w.Form1->Session().Messages()->Texts(i), texts.at(i));
        QVERIFY(!w.Form1->Session().Modified());
        // The choice is the user's, kept in the settings at once.
        w.Item("CodePageCyrillicItem")->trigger();
        QCOMPARE(StoredCodePageChoice().Oem, QStringLiteral("IBM866"));
        w.Item("CodePageDesktopItem")->trigger();
        QCOMPARE(AppIni().ReadString(LastSection, QStringLiteral("CodePage"), QStringLiteral("?")), QString());
    }

    // Options > Translation language...: the dialog through its seam, the
    // question to switch the code pages, the status bar; each file opens in
    // its own code pages, and Save as takes them to the new name.
    void translationLanguage()
    {
        Window w;
        w.Show();
        QVERIFY(!w.Item("TranslationLanguageItem")->isEnabled());
        w.Open();
        QCOMPARE(w.Status("StatusLanguage"), QStringLiteral("Language: not chosen"));
        w.Item("CodePageCyrillicItem")->trigger();
        w.Dialogs.OnSelectTranslationLanguage = [](QString &code) {
            code = QStringLiteral("fr");
            return true;
        };
        w.Boxes.Answer(TModalResult::mrYes);
        w.Item("TranslationLanguageItem")->trigger();
        QCOMPARE(w.Dialogs.SelectTranslationLanguageCalls, QStringList{QString()});
        QVERIFY(w.Boxes.Last().Text.startsWith(QLatin1String("French (fr) is usually written in")));
        QCOMPARE(w.Status("StatusLanguage"), QStringLiteral("French (fr)"));
        QCOMPARE(w.Status("StatusCodePages"), QStringLiteral("Code pages windows-1252 / IBM437"));

        // Another file chosen Cyrillic; the French one still opens Western.
        const QString other = w.Environment.path(QStringLiteral("y.msg"));
        WriteMessageFile(other, kTexts, 0x100);
        QVERIFY(w.Form1->Session().OpenDocument(other));
        w.Item("CodePageCyrillicItem")->trigger();
        QVERIFY(w.Form1->Session().OpenDocument(w.File));
        QCOMPARE(CurrentCodePages().Ansi, QStringLiteral("windows-1252"));
        QCOMPARE(w.Status("StatusLanguage"), QStringLiteral("French (fr)"));

        w.FileDialogs.Answer(w.Environment.path(QStringLiteral("z.msg")));
        w.Item("N4")->trigger();
        QCOMPARE(w.Form1->Session().FileName(), w.Environment.path(QStringLiteral("z.msg")));
        QCOMPARE(CurrentCodePages().Ansi, QStringLiteral("windows-1252"));
        QCOMPARE(w.Status("StatusLanguage"), QStringLiteral("French (fr)"));
    }

    void problemMarkAndToolTip()
    {
        Window w;
        w.ShowAndOpen();
        const TMessageGridModel &model = w.Grid().Model();
        QVERIFY(model.HasProblemMark(model.index(5, TMessageGridModel::TextColumn)));
        QVERIFY(!model.HasProblemMark(model.index(5, TMessageGridModel::OriginalColumn)));
        QVERIFY(!model.HasProblemMark(model.index(0, TMessageGridModel::TextColumn)));
        QCOMPARE(model.CellToolTip(model.index(5, TMessageGridModel::TextColumn), false), QStringLiteral("Missing @2"));
        QCOMPARE(model.CellToolTip(model.index(5, TMessageGridModel::TextColumn), true),
                 QStringLiteral("Missing @2\nfichier @1"));
        QCOMPARE(model.CellToolTip(model.index(0, TMessageGridModel::TextColumn), false), QString());
        QCOMPARE(model.CellToolTip(model.index(2, TMessageGridModel::OriginalColumn), true), QStringLiteral("plain"));
        // Mended, the mark goes.
        w.Edit(5, "fichier @1 \u00E0 @2");
        QVERIFY(!model.HasProblemMark(model.index(5, TMessageGridModel::TextColumn)));
    }

    // A message to review: counted, marked, shown by its filter, and a stop
    // for Ctrl+J.
    void messageToReview()
    {
        Window w;
        TMessageNotes marks;
        marks.Mark(0x102, "plain old");
        SaveMessageNotes(w.File, marks);
        w.ShowAndOpen();
        QVERIFY(w.Status().contains(QStringLiteral("\u00B7 1 needs review")));
        const TMessageGridModel &model = w.Grid().Model();
        const QModelIndex cell = model.index(2, TMessageGridModel::TextColumn);
        QVERIFY(model.HasReviewMark(cell));
        QVERIFY(!model.HasReviewMark(model.index(0, TMessageGridModel::TextColumn)));
        QCOMPARE(model.CellToolTip(cell, false), QStringLiteral("To review: translated for the original \"plain old\""));
        QVERIFY(w.Grid().SetCurrentMessage(1));
        QTest::keyClick(&w.Grid(), Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(w.Grid().CurrentMessage(), 2);
        w.Item("ShowReviewItem")->trigger();
        QCOMPARE(w.ShownCodes(), QStringList{"00102"});
    }

    // A message with a warning: counted, marked, named in its tool tip,
    // shown by its filter, and a stop for Ctrl+J.
    void messageWithAWarning()
    {
        QByteArrayList texts = kTexts;
        texts[2] = "simple.";
        Window w(texts);
        w.ShowAndOpen();
        QVERIFY2(w.Status().contains(QStringLiteral("1 placeholder problem \u00B7 1 warning")), qPrintable(w.Status()));
        const TMessageGridModel &model = w.Grid().Model();
        const QModelIndex cell = model.index(2, TMessageGridModel::TextColumn);
        QVERIFY(model.HasWarningMark(cell));
        QVERIFY(!model.HasProblemMark(cell));
        QVERIFY(!model.HasWarningMark(model.index(2, TMessageGridModel::OriginalColumn)));
        QVERIFY(!model.HasWarningMark(model.index(5, TMessageGridModel::TextColumn)));
        QCOMPARE(model.CellToolTip(cell, false),
                 QStringLiteral("End punctuation: ends in \".\", the original without punctuation"));
        QVERIFY(w.Grid().SetCurrentMessage(1));
        QTest::keyClick(&w.Grid(), Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(w.Grid().CurrentMessage(), 2);
        w.Item("ShowWarningsItem")->trigger();
        QCOMPARE(w.ShownCodes(), QStringList{"00102"});
    }

    // The grid's context menu silences a warning on one message and brings
    // it back, and keeps an untranslated message as is (Ctrl+J passes it
    // then); a note read with the
    // file shows in the tool tip and as the Code cell's mark.
    void contextMenuAndNotes()
    {
        QByteArrayList texts = kTexts;
        texts[2] = "simple.";
        Window w(texts);
        TMessageNotes notes;
        notes.Set(0x101, {std::nullopt, false, 0, QStringLiteral("Ask the authors")});
        SaveMessageNotes(w.File, notes);
        w.ShowAndOpen();
        const TMessageGridModel &model = w.Grid().Model();
        QCOMPARE(model.CellToolTip(model.index(1, TMessageGridModel::TextColumn), false),
                 QStringLiteral("Note: Ask the authors"));
        QVERIFY(!model.headerData(1, Qt::Vertical, Qt::DecorationRole).isNull());
        QVERIFY(model.headerData(2, Qt::Vertical, Qt::DecorationRole).isNull());

        // Opens the menu over the current row and triggers its item Text.
        const auto choose = [&w](int row, const QString &text) {
            QVERIFY(w.Grid().SetCurrentMessage(row));
            bool found = false;
            QTimer::singleShot(0, [&] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                for (QAction *action : menu->actions()) {
                    if (action->text() == text) {
                        found = true;
                        action->trigger();
                    }
                }
                menu->close();
            });
            emit w.Grid().customContextMenuRequested(QPoint(5, 5));
            QVERIFY2(found, qPrintable(text));
        };
        const QModelIndex cell = model.index(2, TMessageGridModel::TextColumn);
        choose(2, QStringLiteral("Ignore this warning: End punctuation"));
        QVERIFY(!model.HasWarningMark(cell));
        QVERIFY2(!w.Status().contains(QLatin1String("warning")), qPrintable(w.Status()));
        choose(2, QStringLiteral("Stop ignoring: End punctuation"));
        QVERIFY(model.HasWarningMark(cell));
        choose(3, QStringLiteral("&Keep as is"));
        QVERIFY2(w.Status().contains(QLatin1String("4 translated")), qPrintable(w.Status()));
        QVERIFY(w.Form1->Session().Modified());
        // Ctrl+J passes the message kept as is (the window active again
        // after the menus, for its shortcut).
        w.Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.Form1.get()));
        QVERIFY(w.Grid().SetCurrentMessage(2));
        QTest::keyClick(&w.Grid(), Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(w.Grid().CurrentMessage(), 4);
    }
};

QTEST_MAIN(TestTranslatorView)
#include "tst_translatorview.moc"
