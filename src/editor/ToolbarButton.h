#pragma once
// A toolbar button that stands for a command: it shows its command's
// picture, state and tool tip, and runs it. Its hint, which the language
// table sets by the button's own name ("Form1.OpenBtn.Hint"), is its
// command's tool tip, since a button takes the tool tip back from its
// command whenever the command changes.

#include <QToolButton>

class QAction;

class TToolbarButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    TToolbarButton(const char *name, QAction *command, QWidget *parent);

    QString Hint() const;
    void SetHint(const QString &hint);
};
