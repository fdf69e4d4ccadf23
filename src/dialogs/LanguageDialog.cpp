/*
 * Builds the translation language dialog in code and runs it through SelectLanguage, which
 * preselects a code and returns the chosen one only on OK. Typing in the filter box hides the list
 * rows whose caption does not hold the text. The arrow and page keys are passed on to the list, so
 * the selection can move without leaving the box. A hidden row counts as no selection, and OK is
 * enabled only while a visible row is current.
 */
#include "dialogs/LanguageDialog.h"

#include "dialogs/DialogParts.h"
#include "forms/FormTranslation.h"
#include "help/HelpUtils.h"
#include "settings/TranslationLanguages.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Design sizes, in pixels.
constexpr QSize kDesignSize(320, 400);

} // namespace

TLanguageForm::TLanguageForm(QWidget *parent)
    : QDialog(parent)
{
    PrepareDialog(this, "LanguageForm", QStringLiteral("Translation language"));
    // F1 and the Help button open the window's topic, "LanguageForm".
    m_help = new TContextHelp(this);

    FilterLabel = new QLabel(QStringLiteral("&Language of this file's translation:"), this);
    FilterLabel->setObjectName(QStringLiteral("FilterLabel"));
    FilterEdit = new QLineEdit(this);
    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FilterEdit->setClearButtonEnabled(true);
    FilterLabel->setBuddy(FilterEdit);
    LanguageList = new QListWidget(this);
    LanguageList->setObjectName(QStringLiteral("LanguageList"));
    for (const TTranslationLanguage &language : TranslationLanguages()) {
        auto *item = new QListWidgetItem(LanguageCaption(language.Code), LanguageList);
        // The caption is what is shown and filtered; the code is kept in the user role and is what
        // SelectedCode returns.
        item->setData(Qt::UserRole, language.Code);
    }
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));

    QHBoxLayout *buttons = ButtonRow({OKButton, CancelButton, HelpButton});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FilterLabel);
    layout->addWidget(FilterEdit);
    layout->addWidget(LanguageList, 1);
    layout->addLayout(buttons);
    resize(kDesignSize);

    FilterEdit->installEventFilter(this);
    connect(FilterEdit, &QLineEdit::textChanged, this, &TLanguageForm::FilterEditChange);
    connect(LanguageList, &QListWidget::currentItemChanged, this, &TLanguageForm::UpdateOKButton);
    // Activating a row closes the dialog through the same accept as OK.
    connect(LanguageList, &QListWidget::itemActivated, this, &TLanguageForm::accept);
    connect(OKButton, &QPushButton::clicked, this, &TLanguageForm::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TLanguageForm::reject);
    connect(HelpButton, &QPushButton::clicked, this, [this] { m_help->ShowFormHelp(this); });
    // No row is current yet, so OK starts disabled.
    UpdateOKButton();
}

bool TLanguageForm::SelectLanguage(QString &code)
{
    auto form = std::make_unique<TLanguageForm>();
    TranslateForm(form.get());
    form->SelectCode(code);
    if (form->exec() != QDialog::Accepted)
        return false;
    code = form->SelectedCode();
    return true;
}

void TLanguageForm::SelectCode(const QString &code)
{
    // Clearing a non-empty filter shows every row again through FilterEditChange, so the wanted
    // row cannot be hidden.
    FilterEdit->clear();
    for (int row = 0; row < LanguageList->count(); ++row) {
        QListWidgetItem *item = LanguageList->item(row);
        if (item->data(Qt::UserRole).toString() == code) {
            LanguageList->setCurrentItem(item);
            LanguageList->scrollToItem(item, QAbstractItemView::PositionAtCenter);
            return;
        }
    }
    // An unknown or empty code leaves no row current, and OK stays disabled until the user picks
    // one.
    LanguageList->setCurrentItem(nullptr);
}

QString TLanguageForm::SelectedCode() const
{
    const QListWidgetItem *item = LanguageList->currentItem();
    if (!item || item->isHidden())
        return QString();
    return item->data(Qt::UserRole).toString();
}

void TLanguageForm::accept()
{
    // Enter and a double-click arrive here too; neither may close the
    // dialog without a language.
    if (SelectedCode().isEmpty())
        return;
    QDialog::accept();
}

bool TLanguageForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FilterEdit && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Forwarded to the list so the selection moves while the caret stays in the box;
            // returning true keeps the edit from handling the key as well.
            QCoreApplication::sendEvent(LanguageList, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TLanguageForm::FilterEditChange()
{
    const QString filter = FilterEdit->text().trimmed();
    QListWidgetItem *firstShown = nullptr;
    for (int row = 0; row < LanguageList->count(); ++row) {
        QListWidgetItem *item = LanguageList->item(row);
        // Matches anywhere in the caption, ignoring case; an empty filter matches every row.
        item->setHidden(!item->text().contains(filter, Qt::CaseInsensitive));
        if (!item->isHidden() && !firstShown)
            firstShown = item;
    }
    // The current row is kept while it stays visible; once hidden it gives way to the first
    // visible row, or to none when nothing matches.
    if (SelectedCode().isEmpty())
        LanguageList->setCurrentItem(firstShown);
    // Hiding the current row does not change the current item, so no currentItemChanged arrives
    // and OK must be updated here.
    UpdateOKButton();
}

void TLanguageForm::UpdateOKButton()
{
    OKButton->setEnabled(!SelectedCode().isEmpty());
}
