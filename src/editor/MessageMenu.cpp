/*
 * Builds the context menu for one message. Each action is wired to a session call through a lambda
 * that holds the session by reference and the index and check by value. The menu is the receiver
 * of every connection, so the connections end when the menu is destroyed. The session must outlive
 * the menu.
 */
#include "editor/MessageMenu.h"

#include "base/Format.h"
#include "session/EditSession.h"
#include "uitext/MsgRes.h"

#include <QAction>
#include <QMenu>

void FillMessageMenu(QMenu &menu, TEditSession &session, int index)
{
    // With no message list or an index outside it, the menu is left as it was.
    if (!session.Messages() || index < 0 || index >= session.Messages()->Count())
        return;
    QAction *edit = menu.addAction(GetMsg(QStringLiteral("EditMessageItem")));
    QObject::connect(edit, &QAction::triggered, &menu, [&session, index] { session.EditMessage(index); });
    menu.addSeparator();
    // Keeping as is is for a message left as its original; a translated
    // one can only be unkept.
    const bool kept = session.Notes().IsKeptAsIs(session.Messages()->Codes(index));
    QAction *keep = menu.addAction(GetMsg(QStringLiteral("KeepAsIs")));
    keep->setCheckable(true);
    keep->setChecked(kept);
    // A kept message can always be unkept, but an unkept message can only be kept while its text
    // is unchanged.
    keep->setEnabled(kept || !session.IsChanged(index));
    QObject::connect(keep, &QAction::triggered, &menu, [&session, index](bool checked) { session.SetKeptAsIs(index, checked); });
    const QList<TCheck> failed = session.FailedChecks(index);
    const QList<TCheck> ignored = session.IgnoredChecks(index);
    // The separator appears only when at least one check entry follows it.
    if (!failed.isEmpty() || !ignored.isEmpty())
        menu.addSeparator();
    for (const TCheck check : failed) {
        QAction *action = menu.addAction(Format(GetMsg(QStringLiteral("IgnoreWarning")), {CheckTitle(check)}));
        QObject::connect(action, &QAction::triggered, &menu,
                         [&session, index, check] { session.SetIgnored(index, check, true); });
    }
    for (const TCheck check : ignored) {
        QAction *action = menu.addAction(Format(GetMsg(QStringLiteral("StopIgnoring")), {CheckTitle(check)}));
        QObject::connect(action, &QAction::triggered, &menu,
                         [&session, index, check] { session.SetIgnored(index, check, false); });
    }
}
