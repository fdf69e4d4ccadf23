/*
 * A modeless find-and-replace dialog over the session's message texts. Preview builds a
 * TTextReplacer from the fields and asks the session for candidates, in all messages or in those
 * the shown callback returns. It lists the candidates in the table with a tick box each, and
 * ReplaceAll passes the ticked ones back to the session. Any edit of the fields or options clears
 * the preview, so ReplaceAll only ever works on candidates computed from the inputs as they stand
 * now. m_candidates and the table's rows are parallel, one row per candidate in the same order.
 */
#include "editor/ReplaceDialog.h"

#include "base/Format.h"
#include "base/HexDigit.h"
#include "help/HelpUtils.h"
#include "session/EditSession.h"
#include "uitext/DlgUtils.h"
#include "uitext/MsgRes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum TColumn { TickColumn, CodeColumn, BeforeColumn, AfterColumn, NoteColumn, ColumnCount };

// A text as the grid shows its line feeds: "\n".
QString Shown(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return shown;
}

QString CodeText(quint32 code)
{
    // Eight digits here, where the grid's code column pads to five.
    return Format(QStringLiteral("%8.8x"), {code});
}

} // namespace

TReplaceForm::TReplaceForm(TEditSession &session, std::function<std::vector<int>()> shown, QWidget *parent)
    : QDialog(parent), m_session(session), m_shown(std::move(shown))
{
    setObjectName(QStringLiteral("ReplaceForm"));
    setWindowTitle(QStringLiteral("Replace"));
    setModal(false);
    SetHelpContext(this, OwnHelpTopic);
    // F1 and the Help button open the window's topic, "ReplaceForm".
    m_help = new TContextHelp(this);

    // Names a widget and parents it to the dialog, so Qt deletes it with the dialog. It returns a
    // plain QWidget pointer, which is why each call is cast back to the concrete type.
    const auto named = [this](QWidget *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        widget->setParent(this);
        return widget;
    };
    FindLabel = static_cast<QLabel *>(named(new QLabel(QStringLiteral("Fi&nd what:")), "FindLabel"));
    FindEdit = static_cast<QLineEdit *>(named(new QLineEdit, "FindEdit"));
    ReplaceLabel = static_cast<QLabel *>(named(new QLabel(QStringLiteral("Re&place with:")), "ReplaceLabel"));
    ReplaceEdit = static_cast<QLineEdit *>(named(new QLineEdit, "ReplaceEdit"));
    FindLabel->setBuddy(FindEdit);
    ReplaceLabel->setBuddy(ReplaceEdit);
    CaseCheck = static_cast<QCheckBox *>(named(new QCheckBox(QStringLiteral("Match &case")), "CaseCheck"));
    RegexCheck = static_cast<QCheckBox *>(named(new QCheckBox(QStringLiteral("Regular e&xpression")), "RegexCheck"));
    AllRadio = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("In &all messages")), "AllRadio"));
    ShownRadio = static_cast<QRadioButton *>(
        named(new QRadioButton(QStringLiteral("In the messages &shown")), "ShownRadio"));
    // One scope radio is always checked, so Preview never meets an undefined scope.
    AllRadio->setChecked(true);
    PreviewButton = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("Pre&view")), "PreviewButton"));
    // Enter runs Preview until a preview offers something to replace; Preview then makes Replace
    // all the default instead.
    PreviewButton->setDefault(true);
    PreviewTable = static_cast<QTableWidget *>(named(new QTableWidget(0, ColumnCount), "PreviewTable"));
    PreviewTable->setHorizontalHeaderLabels({QString(), GetMsg(QStringLiteral("ReplaceColumnCode")),
                                             GetMsg(QStringLiteral("ReplaceColumnBefore")),
                                             GetMsg(QStringLiteral("ReplaceColumnAfter")),
                                             GetMsg(QStringLiteral("ReplaceColumnNote"))});
    PreviewTable->verticalHeader()->hide();
    PreviewTable->setWordWrap(false);
    // The texts share the width; the tick, the code and the note take what
    // they need.
    QHeaderView *header = PreviewTable->horizontalHeader();
    for (const int column : {TickColumn, CodeColumn, NoteColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(BeforeColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(AfterColumn, QHeaderView::Stretch);
    PreviewTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    PreviewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultLabel = static_cast<QLabel *>(named(new QLabel, "ResultLabel"));
    ReplaceButton = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("&Replace all")), "ReplaceButton"));
    CloseButton = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("Close")), "CloseButton"));
    HelpButton = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("&Help")), "HelpButton"));

    auto *fields = new QGridLayout;
    fields->addWidget(FindLabel, 0, 0);
    fields->addWidget(FindEdit, 0, 1);
    fields->addWidget(ReplaceLabel, 1, 0);
    fields->addWidget(ReplaceEdit, 1, 1);
    auto *options = new QHBoxLayout;
    for (QWidget *widget : {static_cast<QWidget *>(CaseCheck), static_cast<QWidget *>(RegexCheck),
                            static_cast<QWidget *>(AllRadio), static_cast<QWidget *>(ShownRadio)})
        options->addWidget(widget);
    options->addStretch();
    options->addWidget(PreviewButton);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ResultLabel, 1);
    for (QPushButton *button : {ReplaceButton, CloseButton, HelpButton})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(options);
    layout->addWidget(PreviewTable, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(PreviewButton, &QPushButton::clicked, this, &TReplaceForm::Preview);
    connect(ReplaceButton, &QPushButton::clicked, this, &TReplaceForm::ReplaceAll);
    connect(CloseButton, &QPushButton::clicked, this, &TReplaceForm::reject);
    connect(HelpButton, &QPushButton::clicked, this, &TReplaceForm::HelpButtonClick);
    // What the preview shows no longer holds once the question changes.
    for (QLineEdit *edit : {FindEdit, ReplaceEdit})
        connect(edit, &QLineEdit::textChanged, this, &TReplaceForm::ClearPreview);
    for (QAbstractButton *option : {static_cast<QAbstractButton *>(CaseCheck), static_cast<QAbstractButton *>(RegexCheck),
                                    static_cast<QAbstractButton *>(AllRadio), static_cast<QAbstractButton *>(ShownRadio)})
        connect(option, &QAbstractButton::toggled, this, &TReplaceForm::ClearPreview);
    // Starts with an empty table, no result text and Replace all disabled.
    ClearPreview();
}

void TReplaceForm::Show()
{
    // Focus first and select all last, so typing at once overwrites the previous search, whether
    // the dialog was hidden or already open.
    FindEdit->setFocus();
    if (isVisible()) {
        raise();
        activateWindow();
    } else {
        show();
    }
    FindEdit->selectAll();
}

void TReplaceForm::ClearPreview()
{
    // Candidates and table rows are cleared together to keep them parallel; Replace all stays off
    // until the next Preview.
    m_candidates.clear();
    PreviewTable->setRowCount(0);
    ResultLabel->clear();
    ReplaceButton->setEnabled(false);
    PreviewButton->setDefault(true);
}

void TReplaceForm::Preview()
{
    ClearPreview();
    std::optional<TTextReplacer> replacer;
    // TTextReplacer's constructor throws EReplacePatternError for a bad pattern. The error's
    // column and message are shown, and the preview stays empty.
    try {
        replacer.emplace(FindEdit->text(), ReplaceEdit->text(),
                         TReplaceOptions{RegexCheck->isChecked(), CaseCheck->isChecked()});
    } catch (const EReplacePatternError &error) {
        ShowErrorFmt(GetMsg(QStringLiteral("ReplacePatternInvalid")), {error.Column(), error.Message()});
        FindEdit->setFocus();
        return;
    }
    // The callback is called only for the shown scope. Its vector lives through the session call,
    // and a null pointer asks for all messages.
    const std::vector<int> shown = ShownRadio->isChecked() ? m_shown() : std::vector<int>();
    m_candidates = m_session.PreviewReplace(*replacer, ShownRadio->isChecked() ? &shown : nullptr);
    PreviewTable->setRowCount(int(m_candidates.size()));
    int refused = 0;
    for (int row = 0; row < int(m_candidates.size()); ++row) {
        const TReplaceCandidate &candidate = m_candidates[size_t(row)];
        auto *tick = new QTableWidgetItem;
        // A refused message cannot be ticked; one with a placeholder problem
        // is ticked until the translator says otherwise.
        tick->setFlags(candidate.Refused() ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // A refused candidate is unticked and cannot be ticked, so ReplaceAll skips it; every
        // other candidate starts ticked.
        tick->setCheckState(candidate.Refused() ? Qt::Unchecked : Qt::Checked);
        PreviewTable->setItem(row, TickColumn, tick);
        PreviewTable->setItem(row, CodeColumn, new QTableWidgetItem(CodeText(candidate.Code)));
        for (const auto &[column, text] : {std::pair{BeforeColumn, Shown(candidate.BeforeText)},
                                           std::pair{AfterColumn, Shown(candidate.AfterText)}}) {
            auto *item = new QTableWidgetItem(text);
            item->setToolTip(text); // whole, where the cell cuts it off
            PreviewTable->setItem(row, column, item);
        }
        PreviewTable->setItem(row, NoteColumn,
                              new QTableWidgetItem(candidate.Refused() ? DescribeRefusal(candidate) : candidate.Problem));
        // A bool adds 0 or 1, counting the refused candidates.
        refused += candidate.Refused();
    }
    PreviewTable->resizeRowsToContents();
    const int count = int(m_candidates.size());
    // CountKey picks the message key for the count. With 5 candidates and 2 refused, the label
    // gets 5 and 2, and Replace all is enabled because 5 > 2.
    ResultLabel->setText(Format(GetMsg(CountKey(QStringLiteral("ReplacePreviewCount"), count)), {count, refused}));
    // When every candidate is refused there is nothing to replace, so the button stays off and
    // Preview stays the default.
    ReplaceButton->setEnabled(count > refused);
    if (count > refused)
        ReplaceButton->setDefault(true);
}

void TReplaceForm::ReplaceAll()
{
    std::vector<TReplaceCandidate> ticked;
    for (int row = 0; row < int(m_candidates.size()); ++row) {
        // Row N's tick item belongs to m_candidates[N], since Preview fills the table in candidate
        // order and every row has a tick item.
        if (PreviewTable->item(row, TickColumn)->checkState() == Qt::Checked)
            ticked.push_back(m_candidates[size_t(row)]);
    }
    // The session reports how many texts it replaced, and that count, not the number ticked, is
    // what the label shows.
    const int replaced = m_session.ReplaceTexts(ticked);
    // The old candidates no longer match the changed texts, so they are dropped. The result is set
    // afterwards because ClearPreview empties the label.
    ClearPreview();
    ResultLabel->setText(Format(GetMsg(CountKey(QStringLiteral("ReplaceDone"), replaced)), {replaced}));
}

void TReplaceForm::HelpButtonClick()
{
    m_help->ShowFormHelp(this);
}
