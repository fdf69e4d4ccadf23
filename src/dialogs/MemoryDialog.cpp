/*
 * Builds the translation memory dialog in code. Show loads a TMemoryChoice into the controls and
 * Choice reads them back, trimmed. UpdateControls keeps the server fields and OK in step with the
 * radios and the required boxes. Ask runs one translated modal form per question, while
 * AskPassword uses a plain input box instead of this form.
 */
#include "dialogs/MemoryDialog.h"

#include "dialogs/DialogParts.h"
#include "forms/FormTranslation.h"
#include "base/Format.h"
#include "help/HelpUtils.h"
#include "settings/MemorySettings.h"
#include "uitext/MsgRes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace {

// Sets the object name and returns the widget, so each member is created, named and assigned in
// one statement; these names are the ones the language table's keys such as
// "MemoryForm.SharedRadio.Caption" use.
template <typename T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TMemoryForm::TMemoryForm(QWidget *parent)
    : QDialog(parent)
{
    PrepareDialog(this, "MemoryForm", QStringLiteral("Translation memory"));
    m_help = new TContextHelp(this);

    LocalRadio = Named(new QRadioButton(QStringLiteral("On this &computer"), this), "LocalRadio");
    SharedRadio = Named(new QRadioButton(QStringLiteral("&Shared on a server (PostgreSQL)"), this), "SharedRadio");
    HostLabel = Named(new QLabel(QStringLiteral("&Host:"), this), "HostLabel");
    HostEdit = Named(new QLineEdit(this), "HostEdit");
    PortLabel = Named(new QLabel(QStringLiteral("&Port:"), this), "PortLabel");
    PortSpin = Named(new QSpinBox(this), "PortSpin");
    // This is the TCP port range; QSpinBox clamps whatever Show passes in, so a stored port of 0
    // shows as 1.
    PortSpin->setRange(1, 65535);
    DatabaseLabel = Named(new QLabel(QStringLiteral("&Database:"), this), "DatabaseLabel");
    DatabaseEdit = Named(new QLineEdit(this), "DatabaseEdit");
    UserLabel = Named(new QLabel(QStringLiteral("&User:"), this), "UserLabel");
    UserEdit = Named(new QLineEdit(this), "UserEdit");
    PasswordLabel = Named(new QLabel(QStringLiteral("Pass&word:"), this), "PasswordLabel");
    PasswordEdit = Named(new QLineEdit(this), "PasswordEdit");
    PasswordEdit->setEchoMode(QLineEdit::Password);
    KeepPasswordCheck = Named(new QCheckBox(QStringLiteral("&Keep the password with my settings"), this),
                              "KeepPasswordCheck");
    OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    OKButton->setDefault(true);
    CancelButton = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
    HelpButton = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpButton");

    // The server fields are indented 20 pixels from the radios.
    auto *server = new QFormLayout;
    server->setContentsMargins(20, 0, 0, 0);
    const std::pair<QLabel *, QWidget *> rows[] = {{HostLabel, HostEdit}, {PortLabel, PortSpin},
                                                   {DatabaseLabel, DatabaseEdit}, {UserLabel, UserEdit},
                                                   {PasswordLabel, PasswordEdit}};
    for (const auto &[label, field] : rows) {
        // The label's & key then moves focus to its field.
        label->setBuddy(field);
        server->addRow(label, field);
    }
    // The check box has no label and sits in the field column under the password.
    server->addRow(nullptr, KeepPasswordCheck);
    QHBoxLayout *buttons = ButtonRow({OKButton, CancelButton, HelpButton});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LocalRadio);
    layout->addWidget(SharedRadio);
    layout->addLayout(server);
    layout->addStretch();
    layout->addLayout(buttons);

    // OK depends on these three boxes, so each edit re-runs UpdateControls; the port and password
    // are not watched because OK ignores them.
    for (QLineEdit *edit : {HostEdit, DatabaseEdit, UserEdit})
        connect(edit, &QLineEdit::textChanged, this, &TMemoryForm::UpdateControls);
    // Only SharedRadio is connected: both radios share this parent and are auto-exclusive, so
    // checking LocalRadio toggles SharedRadio off too.
    connect(SharedRadio, &QRadioButton::toggled, this, &TMemoryForm::UpdateControls);
    connect(OKButton, &QPushButton::clicked, this, &TMemoryForm::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TMemoryForm::reject);
    connect(HelpButton, &QPushButton::clicked, this, [this] { m_help->ShowFormHelp(this); });
}

void TMemoryForm::Show(const TMemoryChoice &choice)
{
    (choice.Shared ? SharedRadio : LocalRadio)->setChecked(true);
    HostEdit->setText(choice.Host);
    PortSpin->setValue(choice.Port);
    DatabaseEdit->setText(choice.Database);
    UserEdit->setText(choice.User);
    PasswordEdit->setText(choice.Password);
    KeepPasswordCheck->setChecked(choice.KeepPassword);
    // The explicit call is needed because toggled fires only on a change: on a fresh form,
    // checking LocalRadio leaves SharedRadio unchecked, so SharedRadio sends no signal.
    UpdateControls();
}

TMemoryChoice TMemoryForm::Choice() const
{
    TMemoryChoice choice;
    choice.Shared = SharedRadio->isChecked();
    // Host, database and user are trimmed, so "  " counts as empty; the password is kept exactly
    // as typed.
    choice.Host = HostEdit->text().trimmed();
    choice.Port = PortSpin->value();
    choice.Database = DatabaseEdit->text().trimmed();
    choice.User = UserEdit->text().trimmed();
    choice.Password = PasswordEdit->text();
    choice.KeepPassword = KeepPasswordCheck->isChecked();
    return choice;
}

void TMemoryForm::UpdateControls()
{
    const bool shared = SharedRadio->isChecked();
    for (QWidget *widget : std::initializer_list<QWidget *>{HostLabel, HostEdit, PortLabel, PortSpin, DatabaseLabel,
                                                            DatabaseEdit, UserLabel, UserEdit, PasswordLabel,
                                                            PasswordEdit, KeepPasswordCheck})
        widget->setEnabled(shared);
    const TMemoryChoice choice = Choice();
    // A local memory needs nothing more. A shared one needs host, database and user all non-empty
    // after trimming: host "db", database "" and user "me" leave OK disabled.
    OKButton->setEnabled(!shared || (!choice.Host.isEmpty() && !choice.Database.isEmpty() && !choice.User.isEmpty()));
}

bool TMemoryForm::Ask(TMemoryChoice &choice)
{
    // The form has no parent; the unique_ptr destroys it on both return paths.
    auto form = std::make_unique<TMemoryForm>();
    TranslateForm(form.get());
    form->Show(choice);
    // On cancel, Choice is left as it came in.
    if (form->exec() != QDialog::Accepted)
        return false;
    choice = form->Choice();
    return true;
}

bool TMemoryForm::AskPassword(const QString &where, QString &password)
{
    bool ok = false;
    // The prompt is the MemoryPasswordPrompt message with Where put in by Format, and typing is
    // masked.
    const QString answer = QInputDialog::getText(nullptr, GetMsg(QStringLiteral("MemoryForm.Caption")),
                                                 Format(GetMsg(QStringLiteral("MemoryPasswordPrompt")), {where}),
                                                 QLineEdit::Password, QString(), &ok);
    // Password changes only on OK; an empty answer confirmed with OK still returns true.
    if (ok)
        password = answer;
    return ok;
}
