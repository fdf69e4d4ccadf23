#pragma once
// TReplaceForm ("ReplaceForm"): Edit > Replace..., a window of its own beside
// the main window. The find text and the replacement, Match case, Regular
// expression, and where: all messages or those the filter shows. Preview
// lists every message the replace would change (code, text now, text after,
// and what stops or spoils it); Replace all applies the ticked ones as one
// step of the undo history. The rules are the session's (PreviewReplace,
// ReplaceTexts); this window only shows them. Its texts come from the
// language table ("ReplaceForm.FindLabel.Caption"...).

#include "translation/TextReplace.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TContextHelp;
class TEditSession;

class TReplaceForm : public QDialog
{
    Q_OBJECT

public:
    // Shown gives the messages the filter shows (ascending indices).
    TReplaceForm(TEditSession &session, std::function<std::vector<int>()> shown, QWidget *parent = nullptr);

    // Shows the window, or brings it forward; the find text is selected.
    void Show();

    QLabel *FindLabel;
    QLineEdit *FindEdit;
    QLabel *ReplaceLabel;
    QLineEdit *ReplaceEdit;
    QCheckBox *CaseCheck;
    QCheckBox *RegexCheck;
    QRadioButton *AllRadio;
    QRadioButton *ShownRadio;
    QPushButton *PreviewButton;
    QTableWidget *PreviewTable; // a tick, code, text now, text after, note per message
    QLabel *ResultLabel;
    QPushButton *ReplaceButton; // enabled while a preview stands
    QPushButton *CloseButton;
    QPushButton *HelpButton;

    // The preview as it stands.
    [[nodiscard]] const std::vector<TReplaceCandidate> &Candidates() const { return m_candidates; }

    void Preview();
    void ReplaceAll();

private:
    void ClearPreview();
    void HelpButtonClick();

    TContextHelp *m_help;
    TEditSession &m_session;
    std::function<std::vector<int>()> m_shown;
    std::vector<TReplaceCandidate> m_candidates;
};
