/*
 * Gives each small dialog built in code its name, English title, design font and own help topic,
 * and builds the button row they share.
 */
#include "dialogs/DialogParts.h"

#include "help/HelpUtils.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr int DesignFontPixelSize = 13;
constexpr int ButtonWidth = 75;

} // namespace

void PrepareDialog(QDialog *dialog, const char *name, const QString &title)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(title);
    QFont designFont(QStringLiteral("Arial"));
    designFont.setPixelSize(DesignFontPixelSize);
    dialog->setFont(designFont);
    SetHelpContext(dialog, OwnHelpTopic);
}

QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch comes first so it pushes the buttons to the right; the row is returned without a
    // parent, for the caller to add to its layout.
    row->addStretch();
    for (QPushButton *button : buttons) {
        button->setMinimumWidth(ButtonWidth);
        row->addWidget(button);
    }
    return row;
}
