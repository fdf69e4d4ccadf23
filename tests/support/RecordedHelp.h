#pragma once
// The help viewer for tests: plugged in while it exists, it records every
// request as "contents", "topic NAME", "popup NAME" or "context N".

#include "help/HelpService.h"

#include <QStringList>

class TRecordedHelp : public THelpService
{
public:
    TRecordedHelp() : m_previous(TSeam<THelpService>::Set(this)) {}
    ~TRecordedHelp() override { TSeam<THelpService>::Set(m_previous); }
    TRecordedHelp(const TRecordedHelp &) = delete;
    TRecordedHelp &operator=(const TRecordedHelp &) = delete;

    void ShowContents() override { Calls << QStringLiteral("contents"); }
    void ShowTopic(const QString &jumpName) override { Calls << QStringLiteral("topic ") + jumpName; }
    void ShowPopup(const QString &jumpName, const QPoint &) override { Calls << QStringLiteral("popup ") + jumpName; }
    void ShowContext(int context) override { Calls << QStringLiteral("context %1").arg(context); }

    QStringList Calls; // oldest first

private:
    THelpService *m_previous;
};
