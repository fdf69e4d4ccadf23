#pragma once
// TFillForm ("FillForm"): Edit > Fill from memory..., what the fill is to
// do: the lowest score of a suggestion it uses (60 to 100; a suggestion of
// 100 fills a message as translated, a lower one marks it for review), and
// whether all untranslated messages are filled or only those the filter
// shows. Created for each question by Ask; its texts come from the language
// table ("FillForm.ScoreLabel.Caption"...).

#include <QDialog>

struct TFillChoice;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TContextHelp;

class TFillForm : public QDialog
{
    Q_OBJECT

public:
    explicit TFillForm(QWidget *parent = nullptr);

    // Asks with Choice shown; the filter's choice is offered while FilterOn.
    // True with the answer in Choice.
    static bool Ask(TFillChoice &choice, bool filterOn);

    QLabel *ScoreLabel;
    QSpinBox *ScoreSpin;
    QRadioButton *AllRadio;
    QRadioButton *ShownRadio;
    QPushButton *OKButton;
    QPushButton *CancelButton;
    QPushButton *HelpButton;

private:
    TContextHelp *m_help;
};
