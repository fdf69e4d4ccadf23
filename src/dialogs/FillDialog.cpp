/*
 * Builds the fill dialog in code and runs it through Ask. Ask fills a fresh form from a
 * TFillChoice and copies the answer back only when OK is pressed.
 */
#include "dialogs/FillDialog.h"

#include "dialogs/DialogParts.h"
#include "forms/FormTranslation.h"
#include "help/HelpUtils.h"
#include "memory/TranslationMemory.h"
#include "session/DialogEntryPoints.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

TFillForm::TFillForm(QWidget *parent)
    : QDialog(parent)
{
    PrepareDialog(this, "FillForm", QStringLiteral("Fill from memory"));
    m_help = new TContextHelp(this);

    // Object names key each widget's rows in the language table, which TranslateForm in Ask looks
    // up.
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    ScoreLabel = new QLabel(QStringLiteral("&Lowest score to use:"), this);
    named(ScoreLabel, "ScoreLabel");
    ScoreSpin = new QSpinBox(this);
    named(ScoreSpin, "ScoreSpin");
    ScoreSpin->setRange(MinimumScore, 100);
    ScoreSpin->setSuffix(QStringLiteral("%"));
    // With the buddy set, the label's Alt+L shortcut moves focus to the spin box.
    ScoreLabel->setBuddy(ScoreSpin);
    AllRadio = new QRadioButton(QStringLiteral("&All untranslated messages"), this);
    named(AllRadio, "AllRadio");
    ShownRadio = new QRadioButton(QStringLiteral("Untranslated messages the &filter shows"), this);
    named(ShownRadio, "ShownRadio");
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    named(OKButton, "OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    named(CancelButton, "CancelButton");
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    named(HelpButton, "HelpButton");

    auto *score = new QHBoxLayout;
    score->addWidget(ScoreLabel);
    score->addWidget(ScoreSpin);
    score->addStretch();
    QHBoxLayout *buttons = ButtonRow({OKButton, CancelButton, HelpButton});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(score);
    layout->addWidget(AllRadio);
    layout->addWidget(ShownRadio);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, &TFillForm::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TFillForm::reject);
    connect(HelpButton, &QPushButton::clicked, this, [this] { m_help->ShowFormHelp(this); });
}

bool TFillForm::Ask(TFillChoice &choice, bool filterOn)
{
    auto form = std::make_unique<TFillForm>();
    // Translated before the values are set; the form has no parent and is freed when Ask returns.
    TranslateForm(form.get());
    form->ScoreSpin->setValue(choice.MinScore);
    form->ShownRadio->setEnabled(filterOn);
    (choice.ShownOnly && filterOn ? form->ShownRadio : form->AllRadio)->setChecked(true);
    form->ScoreSpin->setFocus();
    // Selected so that typing a score replaces the old one.
    form->ScoreSpin->selectAll();
    if (form->exec() != QDialog::Accepted)
        return false;
    choice.MinScore = form->ScoreSpin->value();
    // Read from the radio, so an answer given while the filter was off always stores ShownOnly as
    // false.
    choice.ShownOnly = form->ShownRadio->isChecked();
    return true;
}
