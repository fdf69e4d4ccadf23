#pragma once
// TLanguageForm ("LanguageForm"): Options > Translation language..., the
// language the open file is translated into. Lists the languages Qt knows
// by name and code ("French (fr)"), sorted by name; typing in the box above
// the list keeps only the languages whose name or code holds what was typed.
// Created for each question by SelectLanguage and destroyed afterwards; its
// texts come from the language table ("LanguageForm.FilterLabel.Caption"...).

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TContextHelp;

class TLanguageForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLanguageForm(QWidget *parent = nullptr);

    // Asks with Code's language selected (none for an empty code); true with
    // the code of the language chosen, otherwise Code is unchanged.
    static bool SelectLanguage(QString &code);

    // Selects Code's language and shows it; the list shows every language.
    void SelectCode(const QString &code);
    // The code of the language selected and shown; empty when none is.
    [[nodiscard]] QString SelectedCode() const;

    QLabel *FilterLabel;
    QLineEdit *FilterEdit;
    QListWidget *LanguageList; // one item per language, its code as the item's data
    QPushButton *OKButton;     // enabled while a shown language is selected
    QPushButton *CancelButton;
    QPushButton *HelpButton;

public slots:
    void accept() override;

protected:
    // The arrow and page keys in the filter box move in the list.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the languages that match the filter; when the selected one no
    // longer shows, the first one shown is selected.
    void FilterEditChange();
    void UpdateOKButton();

    TContextHelp *m_help;
};
