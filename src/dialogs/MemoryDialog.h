#pragma once
// TMemoryForm ("MemoryForm"): Options > Translation memory..., where the
// memory is: on this computer, or shared on a PostgreSQL server (host, port,
// database, user; the password kept with the settings only when asked).
// Created for each question by Ask; its texts come from the language table
// ("MemoryForm.SharedRadio.Caption"...).

#include <QDialog>

struct TMemoryChoice;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TContextHelp;

class TMemoryForm : public QDialog
{
    Q_OBJECT

public:
    explicit TMemoryForm(QWidget *parent = nullptr);

    // Asks with Choice shown; true with the answer in Choice.
    static bool Ask(TMemoryChoice &choice);
    // The password of a shared memory whose password is not kept, asked
    // once per run; true with it.
    static bool AskPassword(const QString &where, QString &password);

    void Show(const TMemoryChoice &choice);
    [[nodiscard]] TMemoryChoice Choice() const;

    QRadioButton *LocalRadio;
    QRadioButton *SharedRadio;
    QLabel *HostLabel;
    QLineEdit *HostEdit;
    QLabel *PortLabel;
    QSpinBox *PortSpin;
    QLabel *DatabaseLabel;
    QLineEdit *DatabaseEdit;
    QLabel *UserLabel;
    QLineEdit *UserEdit;
    QLabel *PasswordLabel;
    QLineEdit *PasswordEdit;
    QCheckBox *KeepPasswordCheck;
    QPushButton *OKButton;
    QPushButton *CancelButton;
    QPushButton *HelpButton;

private:
    // The server's boxes only while Shared is chosen; OK only with a host,
    // a database and a user.
    void UpdateControls();

    TContextHelp *m_help;
};
