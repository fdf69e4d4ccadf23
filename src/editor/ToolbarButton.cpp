/*
 * A flat toolbar button bound to one command; its object name keys the language table and its Hint
 * reads and writes that command's tool tip.
 */
#include "editor/ToolbarButton.h"

#include <QAction>

TToolbarButton::TToolbarButton(const char *name, QAction *command, QWidget *parent) : QToolButton(parent)
{
    setObjectName(QLatin1String(name));
    setDefaultAction(command);
    setAutoRaise(true);
    // The grid keeps the keyboard.
    setFocusPolicy(Qt::NoFocus);
}

QString TToolbarButton::Hint() const
{
    return defaultAction()->toolTip();
}

void TToolbarButton::SetHint(const QString &hint)
{
    defaultAction()->setToolTip(hint);
}
