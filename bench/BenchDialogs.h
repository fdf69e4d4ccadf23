#pragma once
// The dialogs of a benchmark's session: every entry gets Entry (none
// without one), every prompt Answer; every other question is declined.

#include "session/DialogEntryPoints.h"

#include <QByteArray>
#include <QString>

class TBenchDialogs : public TDialogPresenter
{
public:
    QByteArray Entry; // null: the edit dialog is cancelled
    QString Answer;

    bool EditText(QByteArray &text, const QByteArray &, bool &, const TEditExtras &) override
    {
        if (Entry.isNull())
            return false;
        text = Entry;
        return true;
    }
    bool SelectMessageFile(QString &) override { return false; }
    bool ExecuteFontSetup() override { return false; }
    bool EnterString(const QString &, const QString &, QString &text, const QString &, bool) override
    {
        text = Answer;
        return true;
    }
    void ShowAboutBox() override {}
    bool SelectTranslationLanguage(QString &) override { return false; }
    bool AskFill(TFillChoice &, bool) override { return false; }
    bool AskMemoryChoice(TMemoryChoice &) override { return false; }
    bool AskMemoryPassword(const QString &, QString &) override { return false; }
};
