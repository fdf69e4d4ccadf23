// Message boxes as the core decides them: title, buttons and their order,
// default button and Escape answer of every kind of box, and the operations
// that show them, answered through the scripted presenter.

#include "support/ScriptedMessageBoxes.h"
#include "uitext/DlgUtils.h"
#include "uitext/LangUtils.h"
#include "uitext/SupportAddresses.h"

#include <QRegularExpression>
#include <QUrl>
#include <QtTest>

using FormatArgs = QList<FormatArg>;
// These registrations let QTest data columns hold format arguments, their lists and box kinds.
Q_DECLARE_METATYPE(FormatArg)
Q_DECLARE_METATYPE(FormatArgs)
Q_DECLARE_METATYPE(TMsgDlgType)

namespace {

// Button names for the data rows. NameOf returns the first name that matches, and ButtonsNamed
// looks names up here.
const QList<QPair<QString, TMsgDlgBtn>> kButtonNames{
    {"Yes", TMsgDlgBtn::mbYes}, {"No", TMsgDlgBtn::mbNo}, {"OK", TMsgDlgBtn::mbOK}, {"Cancel", TMsgDlgBtn::mbCancel}};

const QList<QPair<QString, TModalResult>> kResultNames{{"Yes", TModalResult::mrYes},
                                                       {"No", TModalResult::mrNo},
                                                       {"OK", TModalResult::mrOK},
                                                       {"Cancel", TModalResult::mrCancel}};

// The set a caller writes as "Cancel No Yes", or-ed together in that order.
TMsgDlgButtons ButtonsNamed(const QString &names)
{
    // An unknown name is skipped without error, and a repeated name sets the same bit again. "No
    // Yes No" therefore makes the same set as "Yes No", and an empty string makes the empty set.
    TMsgDlgButtons buttons;
    for (const QString &name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (const auto &[known, button] : kButtonNames) {
            if (known == name)
                buttons |= button;
        }
    }
    return buttons;
}

QString NameOf(TMsgDlgBtn button)
{
    for (const auto &[name, known] : kButtonNames) {
        if (known == button)
            return name;
    }
    // A button missing from the table prints as "?", so an unexpected value fails a comparison
    // visibly instead of aborting.
    return QStringLiteral("?");
}

QString NameOf(TModalResult result)
{
    for (const auto &[name, known] : kResultNames) {
        if (known == result)
            return name;
    }
    return QStringLiteral("?");
}

TModalResult ResultNamed(const QString &name)
{
    for (const auto &[known, result] : kResultNames) {
        if (known == name)
            return result;
    }
    // A name not in the table is a mistake in a data row, and qFatal ends the whole run at once.
    // Since qFatal does not return, nothing follows it.
    qFatal("unknown answer %s", qPrintable(name));
}

QString OrderOf(const TMessageBoxRequest &request)
{
    QStringList names;
    // The names follow the request's ButtonOrder, so the result compares directly with the order
    // column, e.g. "Yes No Cancel".
    for (TMsgDlgBtn button : request.ButtonOrder)
        names.append(NameOf(button));
    return names.join(QLatin1Char(' '));
}

QString DefaultOf(const TMessageBoxRequest &request)
{
    // With no default button this returns a null string, which compares equal to the data rows'
    // "".
    return request.DefaultButton ? NameOf(*request.DefaultButton) : QString();
}

QString EscapeOf(const TMessageBoxRequest &request)
{
    return request.EscapeResult ? NameOf(*request.EscapeResult) : QString();
}

// The message of the exception Action raises, or a note that it raised none
// (or another class).
template <typename E, typename Action>
QString RaisedMessage(Action action)
{
    // E is caught first, so a subclass of E also yields its message. Any other exception becomes a
    // fixed marker, and so does a normal return, so the tests can compare messages as plain
    // strings.
    try {
        action();
    } catch (const E &error) {
        return error.Message();
    } catch (...) {
        return QStringLiteral("<another exception>");
    }
    return QStringLiteral("<no exception>");
}

} // namespace

class tst_DlgUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titles_data();
    void titles();
    void derivedFacts_data();
    void derivedFacts();
    void noButtonsRaises_data();
    void noButtonsRaises();
    void noPresenterRaises_data();
    void noPresenterRaises();
    void answers_data();
    void answers();
    void showErrorFmt_data();
    void showErrorFmt();
    void showErrorMsg_data();
    void showErrorMsg();
    void formatErrorRaises_data();
    void formatErrorRaises();
    void showInfo_data();
    void showInfo();
    void confirmMsg_data();
    void confirmMsg();
    void scriptedAnswers();
    void supportAddresses();

private:
    // Fills the key and value lists that ShowErrorMsg and ConfirmMsg look keys up in; the two
    // lists are paired by position.
    static void setTable(const QStringList &keys, const QStringList &values);
};

void tst_DlgUtils::setTable(const QStringList &keys, const QStringList &values)
{
    CurrentKeys() = keys;
    CurrentValues() = values;
}

void tst_DlgUtils::init()
{
    // Each test starts with an empty table and no presenter plugged in. The check fails if an
    // earlier test left one behind.
    setTable({}, {});
    QCOMPARE(TSeam<TMessageBoxPresenter>::Get(), nullptr);
}

void tst_DlgUtils::cleanup()
{
    setTable({}, {});
    // Resets the presenter seam after each test, so the check in the next init starts from none.
    TSeam<TMessageBoxPresenter>::Set(nullptr);
}

void tst_DlgUtils::titles_data()
{
    QTest::addColumn<TMsgDlgType>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("error") << TMsgDlgType::mtError << "Error";
    QTest::newRow("information") << TMsgDlgType::mtInformation << "Information";
    QTest::newRow("confirmation") << TMsgDlgType::mtConfirmation << "Confirm";
    QTest::newRow("warning") << TMsgDlgType::mtWarning << "Warning";
}

// The title follows the kind alone, whatever the buttons.
void tst_DlgUtils::titles()
{
    QFETCH(TMsgDlgType, kind);
    QFETCH(QString, title);
    ScriptedMessageBoxes boxes;
    // The same kind is shown with four different button sets, and every one must give the same
    // title.
    for (const char *buttons : {"OK", "Yes No", "Yes No Cancel", "Cancel"}) {
        ShowMessageBox(QStringLiteral("text"), kind, ButtonsNamed(buttons));
        QCOMPARE(boxes.Last().Title, title);
        QCOMPARE(boxes.Last().Kind, kind);
        QCOMPARE(MessageBoxTitle(kind), title);
    }
}

void tst_DlgUtils::derivedFacts_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("escape");

    // The boxes the program shows.
    QTest::newRow("error, OK") << "OK" << "OK" << "OK" << "OK";
    // Yes is the default and No the Escape answer. This is the set ConfirmMsg uses, as confirmMsg
    // checks.
    QTest::newRow("confirmation, Yes and No") << "Yes No" << "Yes No" << "Yes" << "No";
    QTest::newRow("three-way confirmation") << "Yes No Cancel" << "Yes No Cancel" << "Yes" << "Cancel";

    // Callers naming the buttons in another order get the same box.
    QTest::newRow("No Yes") << "No Yes" << "Yes No" << "Yes" << "No";
    // The shown order is fixed as Yes, No, OK, Cancel whatever order the caller names them in;
    // "Cancel OK No Yes" comes out as "Yes No OK Cancel".
    QTest::newRow("Cancel No Yes") << "Cancel No Yes" << "Yes No Cancel" << "Yes" << "Cancel";
    QTest::newRow("No Cancel Yes") << "No Cancel Yes" << "Yes No Cancel" << "Yes" << "Cancel";
    QTest::newRow("Cancel OK") << "Cancel OK" << "OK Cancel" << "OK" << "Cancel";
    QTest::newRow("Cancel OK No Yes") << "Cancel OK No Yes" << "Yes No OK Cancel" << "OK" << "Cancel";
    QTest::newRow("named twice") << "No Yes No" << "Yes No" << "Yes" << "No";

    // Every other set: OK is the default over Yes; Escape prefers Cancel,
    // then No, then OK, and does nothing in a box with none of them.
    QTest::newRow("Yes") << "Yes" << "Yes" << "Yes" << "";
    // Neither OK nor Yes is present, so there is no default button. Escape still answers No.
    QTest::newRow("No") << "No" << "No" << "" << "No";
    QTest::newRow("Cancel") << "Cancel" << "Cancel" << "" << "Cancel";
    // With neither Cancel nor No, Escape falls back to OK.
    QTest::newRow("OK Yes") << "OK Yes" << "Yes OK" << "OK" << "OK";
    QTest::newRow("No OK") << "No OK" << "No OK" << "OK" << "No";
    QTest::newRow("Cancel Yes") << "Cancel Yes" << "Yes Cancel" << "Yes" << "Cancel";
    // No default here either, since neither OK nor Yes is in the set.
    QTest::newRow("Cancel No") << "Cancel No" << "No Cancel" << "" << "Cancel";
    QTest::newRow("OK No Yes") << "OK No Yes" << "Yes No OK" << "OK" << "No";
    QTest::newRow("Cancel OK Yes") << "Cancel OK Yes" << "Yes OK Cancel" << "OK" << "Cancel";
    QTest::newRow("Cancel OK No") << "Cancel OK No" << "No OK Cancel" << "OK" << "Cancel";
}

// What every presenter is told: checked both as decided and as it reaches
// the presenter through ShowMessageBox.
void tst_DlgUtils::derivedFacts()
{
    QFETCH(QString, named);
    QFETCH(QString, order);
    QFETCH(QString, defaultButton);
    QFETCH(QString, escape);

    const TMsgDlgButtons buttons = ButtonsNamed(named);
    // The "\r" must reach the request unchanged in both paths.
    const QString text = QStringLiteral("Line one\rLine two");
    const TMessageBoxRequest made = MakeMessageBoxRequest(text, TMsgDlgType::mtConfirmation, buttons);

    ScriptedMessageBoxes boxes;
    // Cancel can answer any box, so no row raises in ShowMessageBox, whatever its default button.
    boxes.SetDefaultAnswer(TModalResult::mrCancel);
    ShowMessageBox(text, TMsgDlgType::mtConfirmation, buttons);
    QCOMPARE(boxes.Count(), 1);

    // The request built directly and the one the presenter recorded must agree on every field.
    for (const TMessageBoxRequest &request : {made, boxes.Last()}) {
        QCOMPARE(OrderOf(request), order);
        QCOMPARE(DefaultOf(request), defaultButton);
        QCOMPARE(EscapeOf(request), escape);
        QCOMPARE(request.Buttons, buttons);
        QCOMPARE(request.Text, text);
        QCOMPARE(request.Title, QStringLiteral("Confirm"));
    }
}

void tst_DlgUtils::noButtonsRaises_data()
{
    QTest::addColumn<int>("buttons");
    QTest::newRow("empty set") << 0;
    // Bits the button table does not name count as no button. Even with OK present, as in the row
    // below, they make the set raise.
    QTest::newRow("a bit that is no button") << 0x10;
    QTest::newRow("OK with a bit that is no button") << (int(TMsgDlgBtn::mbOK) | 0x40);
}

// A box no button could close is the caller's mistake, told before anything
// is shown.
void tst_DlgUtils::noButtonsRaises()
{
    QFETCH(int, buttons);
    // fromInt builds the set from raw bits, which ButtonsNamed cannot produce.
    const TMsgDlgButtons set = TMsgDlgButtons::fromInt(buttons);
    ScriptedMessageBoxes boxes;
    const QString made = RaisedMessage<EMessageBoxError>(
        [&] { (void)MakeMessageBoxRequest("text", TMsgDlgType::mtError, set); });
    QVERIFY2(made.contains("button"), qPrintable(made));
    const QString shown =
        RaisedMessage<EMessageBoxError>([&] { ShowMessageBox("text", TMsgDlgType::mtError, set); });
    // Both paths must raise the same message, and nothing may reach the presenter.
    QCOMPARE(shown, made);
    QCOMPARE(boxes.Count(), 0);
}

void tst_DlgUtils::noPresenterRaises_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("ShowMessageBox") << "ShowMessageBox";
    QTest::newRow("ShowErrorFmt") << "ShowErrorFmt";
    QTest::newRow("ShowErrorMsg") << "ShowErrorMsg";
    QTest::newRow("ShowInfo") << "ShowInfo";
    QTest::newRow("ConfirmMsg") << "ConfirmMsg";
}

void tst_DlgUtils::noPresenterRaises()
{
    QFETCH(QString, operation);
    const QString text = QStringLiteral("Unshown text");
    // Each operation is run the same way, so one data row per operation checks the no-presenter
    // case.
    const auto show = [&] {
        if (operation == "ShowMessageBox")
            ShowMessageBox(text, TMsgDlgType::mtWarning, TMsgDlgBtn::mbOK);
        else if (operation == "ShowErrorFmt")
            ShowErrorFmt(text);
        else if (operation == "ShowErrorMsg")
            ShowErrorMsg(text);
        else if (operation == "ShowInfo")
            ShowInfo(text);
        else if (operation == "ConfirmMsg")
            (void)ConfirmMsg(text);
    };

    // A presenter that was plugged in and has gone leaves none behind.
    {
        // While it exists, the scripted presenter is plugged in and records the box. Its
        // destruction must leave the seam empty.
        ScriptedMessageBoxes boxes;
        show();
        QCOMPARE(boxes.Count(), 1);
    }
    QCOMPARE(TSeam<TMessageBoxPresenter>::Get(), nullptr);

    // The message must name the missing presenter and carry the text that could not be shown.
    const QString message = RaisedMessage<EMessageBoxError>(show);
    QVERIFY2(message.contains("presenter"), qPrintable(message));
    QVERIFY2(message.contains(text), qPrintable(message));
}

void tst_DlgUtils::answers_data()
{
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("possible");

    QTest::newRow("OK box, OK") << "OK" << "OK" << true;
    // Cancel is possible in an OK box because closing the box gives it.
    QTest::newRow("OK box, closed") << "OK" << "Cancel" << true;
    QTest::newRow("OK box, Yes") << "OK" << "Yes" << false;
    QTest::newRow("Yes/No, Yes") << "Yes No" << "Yes" << true;
    QTest::newRow("Yes/No, No") << "Yes No" << "No" << true;
    QTest::newRow("Yes/No, closed") << "Yes No" << "Cancel" << true;
    QTest::newRow("Yes/No, OK") << "Yes No" << "OK" << false;
    QTest::newRow("three-way, Cancel") << "Yes No Cancel" << "Cancel" << true;
    QTest::newRow("three-way, No") << "Yes No Cancel" << "No" << true;
    QTest::newRow("three-way, OK") << "Yes No Cancel" << "OK" << false;
    // A box with Yes alone has no No and no Escape answer, so No cannot come from it.
    QTest::newRow("Yes alone, No") << "Yes" << "No" << false;
}

// ShowMessageBox answers with the presenter's answer; an answer that none of
// the box's buttons gives (Cancel, from the close box, every box can give)
// is a broken presenter, and raises.
void tst_DlgUtils::answers()
{
    QFETCH(QString, buttons);
    QFETCH(QString, answer);
    QFETCH(bool, possible);

    ScriptedMessageBoxes boxes;
    boxes.Answer(ResultNamed(answer));
    const TMsgDlgButtons set = ButtonsNamed(buttons);
    // IsPossibleAnswer is checked directly as well as through what ShowMessageBox does with the
    // answer.
    QCOMPARE(IsPossibleAnswer(MakeMessageBoxRequest("?", TMsgDlgType::mtConfirmation, set), ResultNamed(answer)),
             possible);
    if (possible) {
        QCOMPARE(NameOf(ShowMessageBox("?", TMsgDlgType::mtConfirmation, set)), answer);
        return;
    }
    const QString message =
        RaisedMessage<EMessageBoxError>([&] { ShowMessageBox("?", TMsgDlgType::mtConfirmation, set); });
    QVERIFY2(message.contains(answer), qPrintable(message));
    // The box was recorded, so the presenter is asked first and its answer is rejected afterwards.
    QCOMPARE(boxes.Count(), 1);
}

void tst_DlgUtils::showErrorFmt_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<FormatArgs>("args");
    QTest::addColumn<QString>("shown");

    QTest::newRow("no directive") << "Plain 100 text" << FormatArgs{} << "Plain 100 text";
    QTest::newRow("string") << "Can't open web-site \"%s\"." << FormatArgs{"https://a.example/"}
                            << "Can't open web-site \"https://a.example/\".";
    QTest::newRow("two strings") << "Backup of \"%s\" is in \"%s\"" << FormatArgs{"a.msg", "a.~ms"}
                                 << "Backup of \"a.msg\" is in \"a.~ms\"";
    // 0x2a is 42, shown in hexadecimal as 2A and padded with zeros to five digits.
    QTest::newRow("hexadecimal") << "Message %5.5x" << FormatArgs{0x2aU} << "Message 0002A";
    QTest::newRow("string and decimal") << "%s: %d" << FormatArgs{"Total chars", 17} << "Total chars: 17";
    // Arguments beyond the directives are ignored and raise nothing.
    QTest::newRow("arguments beyond the directives") << "only %s" << FormatArgs{"one", "two", 3} << "only one";
    QTest::newRow("percent sign") << "100%% done" << FormatArgs{} << "100% done";
    QTest::newRow("line breaks kept") << "Fatal:\r\r>> %s <<\r\rExits" << FormatArgs{"boom"}
                                      << "Fatal:\r\r>> boom <<\r\rExits";
    // The argument's own "%d %s" is inserted as it stands and not scanned again.
    QTest::newRow("argument not formatted again") << "[%s]" << FormatArgs{"%d %s"} << "[%d %s]";
}

void tst_DlgUtils::showErrorFmt()
{
    QFETCH(QString, format);
    QFETCH(FormatArgs, args);
    QFETCH(QString, shown);

    ScriptedMessageBoxes boxes;
    ShowErrorFmt(format, args);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().Text, shown);
    QCOMPARE(boxes.Last().Kind, TMsgDlgType::mtError);
    // ShowErrorFmt always shows an error box with OK alone, whatever the format.
    QCOMPARE(boxes.Last().Buttons, TMsgDlgButtons(TMsgDlgBtn::mbOK));
    QCOMPARE(boxes.Last().Title, QStringLiteral("Error"));
}

void tst_DlgUtils::showErrorMsg_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<FormatArgs>("args");
    QTest::addColumn<QString>("shown");

    const FormatArgs file{"/data/x.msg"};
    QTest::newRow("row filled") << "LoadError" << file << "Error loading file \"/data/x.msg\"";
    // Keys match without regard to case, so "loaderror" finds "LoadError".
    QTest::newRow("key in another case") << "loaderror" << file << "Error loading file \"/data/x.msg\"";
    QTest::newRow("two arguments") << "LoadErrorDebug" << FormatArgs{"x.msg", "Stream read error"}
                                   << "Error loading file \"x.msg\"\r\r>> Stream read error <<";
    // "Twice" and "TWICE" both match, and the earlier row wins.
    QTest::newRow("first of two rows") << "Twice" << FormatArgs{} << "first";
    QTest::newRow("row without arguments") << "NotFound" << FormatArgs{} << "Text not found!";
    // A key that is found with an empty value shows empty text, not the key.
    QTest::newRow("empty row") << "Blank" << FormatArgs{} << "";
    // A key that is not found is used as the format itself. With no directive it shows unchanged,
    // and a surplus argument is ignored.
    QTest::newRow("missing key shows the key") << "ConfirmSave" << FormatArgs{} << "ConfirmSave";
    QTest::newRow("missing key with surplus argument") << "NoSuchKey" << file << "NoSuchKey";
    // Because a missing key becomes the format, a key containing %s is filled in just like a found
    // value.
    QTest::newRow("looked-up text passed as key")
        << "Error saving file \"%s\"" << file << "Error saving file \"/data/x.msg\"";
}

void tst_DlgUtils::showErrorMsg()
{
    QFETCH(QString, key);
    QFETCH(FormatArgs, args);
    QFETCH(QString, shown);

    setTable({"NotFound", "LoadError", "LoadErrorDebug", "Twice", "TWICE", "Blank"},
             {"Text not found!", "Error loading file \"%s\"", "Error loading file \"%s\"\r\r>> %s <<", "first",
              "second", ""});
    ScriptedMessageBoxes boxes;
    ShowErrorMsg(key, args);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().Text, shown);
    QCOMPARE(boxes.Last().Kind, TMsgDlgType::mtError);
    QCOMPARE(boxes.Last().Buttons, TMsgDlgButtons(TMsgDlgBtn::mbOK));
}

void tst_DlgUtils::formatErrorRaises_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("textOrKey");
    QTest::addColumn<FormatArgs>("args");
    QTest::addColumn<QString>("message");

    QTest::newRow("ShowErrorFmt, argument missing")
        << false << "File \"%s\"" << FormatArgs{} << "No argument for format 'File \"%s\"'";
    QTest::newRow("ShowErrorFmt, second argument missing")
        << false << "%s and %s" << FormatArgs{"one"} << "No argument for format '%s and %s'";
    QTest::newRow("ShowErrorFmt, string for a number")
        << false << "%d items" << FormatArgs{"many"} << "Format '%d items' invalid or incompatible with argument";
    QTest::newRow("ShowErrorFmt, number for a string")
        << false << "%s" << FormatArgs{7} << "Format '%s' invalid or incompatible with argument";
    QTest::newRow("ShowErrorMsg, row's argument missing")
        << true << "SaveError" << FormatArgs{} << "No argument for format 'Error saving file \"%s\"'";
    QTest::newRow("ShowErrorMsg, row given a number")
        << true << "SaveError" << FormatArgs{12} << "Format 'Error saving file \"%s\"' invalid or incompatible with argument";
}

// A format error raises before any box is shown.
void tst_DlgUtils::formatErrorRaises()
{
    QFETCH(bool, byKey);
    QFETCH(QString, textOrKey);
    QFETCH(FormatArgs, args);
    QFETCH(QString, message);

    // SaveError gives the two ShowErrorMsg rows a value whose %s the arguments must fit.
    setTable({"SaveError"}, {"Error saving file \"%s\""});
    ScriptedMessageBoxes boxes;
    const QString raised = RaisedMessage<EConvertError>([&] {
        if (byKey)
            ShowErrorMsg(textOrKey, args);
        else
            ShowErrorFmt(textOrKey, args);
    });
    QCOMPARE(raised, message);
    // The format error is raised before the presenter is called, so no box is recorded.
    QCOMPARE(boxes.Count(), 0);
}

void tst_DlgUtils::showInfo_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Text not found!";
    QTest::newRow("directive shown as it stands") << "File \"%s\" at 100%";
    QTest::newRow("line breaks and marks") << "First\r\r>> Middle <<\r\rLast";
    // "NotFound" is in the table, yet ShowInfo shows it literally: the text is neither looked up
    // nor formatted.
    QTest::newRow("a key is not looked up") << "NotFound";
    QTest::newRow("empty") << "";
}

void tst_DlgUtils::showInfo()
{
    QFETCH(QString, text);
    setTable({"NotFound"}, {"Text not found!"});
    ScriptedMessageBoxes boxes;
    ShowInfo(text);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().Text, text);
    QCOMPARE(boxes.Last().Kind, TMsgDlgType::mtInformation);
    QCOMPARE(boxes.Last().Title, QStringLiteral("Information"));
    // An information box has OK as its only button.
    QCOMPARE(OrderOf(boxes.Last()), QStringLiteral("OK"));
}

void tst_DlgUtils::confirmMsg_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("confirmed");

    const QString revert = QStringLiteral("Do you really want to revert to the saved file?");
    QTest::newRow("Yes") << "ConfirmRevertToSaved" << "Yes" << revert << true;
    QTest::newRow("No") << "ConfirmRevertToSaved" << "No" << revert << false;
    QTest::newRow("closed counts as No") << "ConfirmRevertToSaved" << "Cancel" << revert << false;
    // The looked-up value is shown without formatting, so its directives appear unfilled and need
    // no arguments.
    QTest::newRow("row with a directive, unformatted") << "Odd" << "Yes" << "Revert \"%s\" %d?" << true;
    // A missing key shows the key itself, as with ShowErrorMsg.
    QTest::newRow("missing key shows the key") << "ConfirmRevertToBAK" << "Yes" << "ConfirmRevertToBAK" << true;
}

void tst_DlgUtils::confirmMsg()
{
    QFETCH(QString, key);
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    QFETCH(bool, confirmed);

    setTable({"ConfirmRevertToSaved", "Odd"},
             {"Do you really want to revert to the saved file?", "Revert \"%s\" %d?"});
    ScriptedMessageBoxes boxes;
    boxes.Answer(ResultNamed(answer));
    // Only Yes confirms. No and Cancel, the answer a closed box gives, both return false.
    QCOMPARE(ConfirmMsg(key), confirmed);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().Text, shown);
    QCOMPARE(boxes.Last().Kind, TMsgDlgType::mtConfirmation);
    QCOMPARE(OrderOf(boxes.Last()), QStringLiteral("Yes No"));
    QCOMPARE(EscapeOf(boxes.Last()), QStringLiteral("No"));
}

// The scripted presenter answers from its queue, then from its default
// answer, else as Enter would.
void tst_DlgUtils::scriptedAnswers()
{
    ScriptedMessageBoxes boxes;
    // Creating the scripted presenter plugs it into the seam.
    QCOMPARE(TSeam<TMessageBoxPresenter>::Get(), &boxes);
    const TMsgDlgButtons threeWay = TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo | TMsgDlgBtn::mbCancel;
    const TMsgDlgButtons noDefault = TMsgDlgBtn::mbNo | TMsgDlgBtn::mbCancel;

    // Queued answers are used in order, one per box, until the queue is empty.
    boxes.Answer({TModalResult::mrNo, TModalResult::mrCancel});
    QCOMPARE(boxes.PendingAnswers(), 2);
    QCOMPARE(ShowMessageBox("1", TMsgDlgType::mtConfirmation, threeWay), TModalResult::mrNo);
    QCOMPARE(ShowMessageBox("2", TMsgDlgType::mtConfirmation, threeWay), TModalResult::mrCancel);
    QCOMPARE(boxes.PendingAnswers(), 0);
    // With the queue empty and no default answer set, the box's default button decides: Yes here,
    // OK for the error box.
    QCOMPARE(ShowMessageBox("3", TMsgDlgType::mtConfirmation, threeWay), TModalResult::mrYes);
    QCOMPARE(ShowMessageBox("4", TMsgDlgType::mtError, TMsgDlgBtn::mbOK), TModalResult::mrOK);
    // No and Cancel have no default button, and the scripted answer is Cancel.
    QCOMPARE(ShowMessageBox("5", TMsgDlgType::mtConfirmation, noDefault), TModalResult::mrCancel);
    // A default answer, once set, is used in place of the default button.
    boxes.SetDefaultAnswer(TModalResult::mrNo);
    QCOMPARE(ShowMessageBox("6", TMsgDlgType::mtConfirmation, threeWay), TModalResult::mrNo);

    QStringList texts;
    for (const TMessageBoxRequest &request : boxes.Requests())
        texts.append(request.Text);
    QCOMPARE(texts, QStringList({"1", "2", "3", "4", "5", "6"}));

    // A nested presenter hands back the one before it.
    {
        // The inner presenter takes the seam for its lifetime. "inner" is recorded there, so the
        // outer count stays 6.
        ScriptedMessageBoxes inner;
        ShowInfo("inner");
        QCOMPARE(inner.Count(), 1);
    }
    QCOMPARE(TSeam<TMessageBoxPresenter>::Get(), &boxes);
    QCOMPARE(boxes.Count(), 6);
    boxes.Clear();
    QCOMPARE(boxes.Count(), 0);
    // Once Clear has run there is no last request, and asking for one throws.
    QVERIFY_THROWS_EXCEPTION(Exception, boxes.Last());
}

// The addresses the error texts and the web-site command use.
void tst_DlgUtils::supportAddresses()
{
    // The mailbox must be all lower case and end in ".example".
    const QRegularExpression mailbox(QStringLiteral("^[a-z0-9._-]+@([a-z0-9-]+\\.)+example$"));
    QVERIFY2(mailbox.match(QString::fromLatin1(SupportMailAddress)).hasMatch(), SupportMailAddress);
    // StrictMode rejects a malformed address, which isValid then reports.
    const QUrl site(QString::fromLatin1(WebSiteAddress), QUrl::StrictMode);
    QVERIFY2(site.isValid(), WebSiteAddress);
    QCOMPARE(site.scheme(), QStringLiteral("https"));
    QVERIFY2(site.host().endsWith(QLatin1String(".example")), WebSiteAddress);
}

// Runs the tests under a QCoreApplication, with no GUI application created.
QTEST_GUILESS_MAIN(tst_DlgUtils)
#include "tst_dlgutils.moc"
