#include "session/FillCommand.h"

#include "session/EditSession.h"
#include "uitext/DlgUtils.h"
#include "uitext/MsgRes.h"

void FillFromMemory(TEditSession &session, TFillChoice &choice, bool filterOn,
                    const std::function<std::vector<int>()> &shown)
{
    if (!session.IsOpen())
        return;
    // Without a memory or a language there is nothing to fill from: say why
    // rather than fill nothing.
    if (!session.MemoryAvailable()) {
        ShowMessageBox(GetMsg(QStringLiteral("FillNoMemory")), TMsgDlgType::mtInformation, TMsgDlgBtn::mbOK);
        return;
    }
    if (session.Language().isEmpty()) {
        ShowMessageBox(GetMsg(QStringLiteral("FillNoLanguage")), TMsgDlgType::mtInformation, TMsgDlgBtn::mbOK);
        return;
    }
    if (!AskFill(choice, filterOn))
        return;
    const bool shownOnly = choice.ShownOnly && filterOn;
    const std::vector<int> indices = shownOnly ? shown() : std::vector<int>();
    const std::optional<TFillPlan> plan = session.FillFromMemory(choice.MinScore, shownOnly ? &indices : nullptr);
    if (!plan)
        return; // the memory failed, and said so
    ShowMessageBox(Format(GetMsg(QStringLiteral("FillDone")), {plan->Exact, plan->ToReview, plan->Left}),
                   TMsgDlgType::mtInformation, TMsgDlgBtn::mbOK);
}
