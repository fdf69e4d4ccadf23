/*
 * Builds and shows message boxes. MakeMessageBoxRequest turns a kind and a set of button flags
 * into a complete request: the title, the buttons from left to right, the default button and the
 * answer of Escape. ShowMessageBox passes that request to whatever presenter TSeam holds, then
 * checks the answer with IsPossibleAnswer. The ShowError, ShowInfo and Confirm helpers only choose
 * the kind and the buttons, and fill the text from a language row or take it as given. Each of
 * these cases raises EMessageBoxError instead of returning: no button, a bit outside the four
 * buttons, no presenter, or an answer that the box cannot give.
 */
#include "uitext/DlgUtils.h"

#include "uitext/MsgRes.h"

namespace {

// The order in which buttons stand in every box, whatever order the caller
// names them in.
constexpr TMsgDlgBtn kButtonOrder[] = {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbOK,
                                       TMsgDlgBtn::mbCancel};

// OK wins over Yes. Yes|No gives Yes, OK|Cancel gives OK, and No|Cancel gives no default, so Enter
// then presses nothing.
std::optional<TMsgDlgBtn> DefaultButtonOf(TMsgDlgButtons buttons)
{
    if (buttons.testFlag(TMsgDlgBtn::mbOK))
        return TMsgDlgBtn::mbOK;
    if (buttons.testFlag(TMsgDlgBtn::mbYes))
        return TMsgDlgBtn::mbYes;
    return std::nullopt;
}

// Escape looks for Cancel first, then No, then OK. Yes|No answers mrNo, OK|Cancel answers
// mrCancel, and Yes alone finds none of them.
std::optional<TModalResult> EscapeResultOf(TMsgDlgButtons buttons)
{
    for (TMsgDlgBtn button : {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbOK}) {
        if (buttons.testFlag(button))
            return ButtonResult(button);
    }
    return std::nullopt;
}

// Used only in the error text for a wrong answer. A value outside the four results is written as
// its number.
QString ResultName(TModalResult result)
{
    switch (result) {
    case TModalResult::mrYes:
        return QStringLiteral("Yes");
    case TModalResult::mrNo:
        return QStringLiteral("No");
    case TModalResult::mrOK:
        return QStringLiteral("OK");
    case TModalResult::mrCancel:
        return QStringLiteral("Cancel");
    }
    return QString::number(int(result));
}

} // namespace

QString MessageBoxTitle(TMsgDlgType kind)
{
    switch (kind) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Warning");
    case TMsgDlgType::mtError:
        return QStringLiteral("Error");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Confirm");
    }
    return QString();
}

TModalResult ButtonResult(TMsgDlgBtn button)
{
    switch (button) {
    case TMsgDlgBtn::mbYes:
        return TModalResult::mrYes;
    case TMsgDlgBtn::mbNo:
        return TModalResult::mrNo;
    case TMsgDlgBtn::mbOK:
        return TModalResult::mrOK;
    case TMsgDlgBtn::mbCancel:
        return TModalResult::mrCancel;
    }
    // Reached only by a value outside the enum, which then counts as Cancel.
    return TModalResult::mrCancel;
}

TMessageBoxRequest MakeMessageBoxRequest(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons)
{
    TMessageBoxRequest request;
    request.Text = text;
    request.Kind = kind;
    request.Buttons = buttons;
    request.Title = MessageBoxTitle(kind);
    // The order comes from kButtonOrder, not from the flags. mbOK|mbYes gives [Yes, OK], and
    // mbCancel|mbNo gives [No, Cancel].
    for (TMsgDlgBtn button : kButtonOrder) {
        if (buttons.testFlag(button))
            request.ButtonOrder.append(button);
    }
    // Bits outside the four buttons would otherwise pass unnoticed.
    if (request.ButtonOrder.isEmpty() || buttons.toInt() & ~TMsgDlgButtons::Int(0xF))
        throw EMessageBoxError(QStringLiteral("A message box needs one or more of the buttons Yes, No, OK and Cancel"));
    // These run only after the check above, so a request that is returned always has at least one
    // button.
    request.DefaultButton = DefaultButtonOf(buttons);
    request.EscapeResult = EscapeResultOf(buttons);
    return request;
}

bool IsPossibleAnswer(const TMessageBoxRequest &request, TModalResult result)
{
    // Cancel passes for every box, even one without a Cancel button, because closing the window
    // answers Cancel.
    if (result == TModalResult::mrCancel)
        return true;
    for (TMsgDlgBtn button : request.ButtonOrder) {
        if (ButtonResult(button) == result)
            return true;
    }
    return false;
}

TModalResult ShowMessageBox(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons)
{
    const TMessageBoxRequest request = MakeMessageBoxRequest(text, kind, buttons);
    // The presenter is borrowed from the seam for this one call and is never deleted here.
    TMessageBoxPresenter *presenter = TSeam<TMessageBoxPresenter>::Get();
    if (!presenter)
        throw EMessageBoxError(QStringLiteral("No message box presenter is plugged in to show: %1").arg(text));
    const TModalResult result = presenter->Show(request);
    // Callers rely on getting one of their buttons (or Cancel); a presenter
    // that answers otherwise is broken, and silence would hide it.
    if (!IsPossibleAnswer(request, result))
        throw EMessageBoxError(QStringLiteral("The message box \"%1\" was answered %2, which none of its buttons gives")
                                   .arg(request.Title, ResultName(result)));
    return result;
}

void ShowErrorFmt(const QString &format, std::initializer_list<FormatArg> args)
{
    ShowErrorFmt(format, QList<FormatArg>(args));
}

void ShowErrorFmt(const QString &format, const QList<FormatArg> &args)
{
    // The text goes through Format before it is shown, so a literal "%" in the format has to be
    // written in the form Format expects.
    ShowMessageBox(Format(format, args), TMsgDlgType::mtError, TMsgDlgBtn::mbOK);
}

void ShowErrorMsg(const QString &key, std::initializer_list<FormatArg> args)
{
    ShowErrorMsg(key, QList<FormatArg>(args));
}

void ShowErrorMsg(const QString &key, const QList<FormatArg> &args)
{
    ShowErrorFmt(GetMsg(key), args);
}

void ShowInfo(const QString &text)
{
    ShowMessageBox(text, TMsgDlgType::mtInformation, TMsgDlgBtn::mbOK);
}

bool ConfirmMsg(const QString &key)
{
    const TModalResult result =
        ShowMessageBox(GetMsg(key), TMsgDlgType::mtConfirmation, TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo);
    // A close-box Cancel or No both give false.
    return result == TModalResult::mrYes;
}

bool ConfirmMsgFmt(const QString &key, std::initializer_list<FormatArg> args)
{
    const TModalResult result = ShowMessageBox(Format(GetMsg(key), args), TMsgDlgType::mtConfirmation,
                                               TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo);
    return result == TModalResult::mrYes;
}
