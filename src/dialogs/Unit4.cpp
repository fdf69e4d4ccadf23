/*
 * Lets the user change fonts that the caller registers, each under a title, showing a sample text
 * in the selected one. AddFontSlot stores a title with a pointer to the caller's font record.
 * ExecuteFontSetup copies every record into m_workingCopies in the same order, so list row i, slot
 * i and copy i match, and the Change button and a double click edit only these copies.
 * ApplyChanges, run by Apply and by OK, writes the copies back through the pointers and calls
 * OnApply. The copies exist only while ExecuteFontSetup runs.
 */
#include "dialogs/Unit4.h"

#include "forms/FormPlacement.h"
#include "forms/QtFonts.h"
#include "help/HelpUtils.h"
#include "session/FontDialogSeam.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTextCursor>
#include <utility>

namespace {

// Design sizes, in pixels.
constexpr QSize kDesignClientSize(481, 190);
constexpr int kDesignFontPixelSize = 13;
constexpr QMargins kFormMargins(8, 5, 8, 10);
constexpr int kListWidth = 161;
constexpr int kItemHeight = 16;
constexpr int kButtonWidth = 81;

const char kSamplePhrase[] = "arithmetic exception, numeric overflow, or string truncation";
constexpr int kSampleRepeats = 30;
constexpr int kSampleLineWidth = 51;

QPushButton *MakeButton(QWidget *form, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, form);
    button->setObjectName(QLatin1String(name));
    button->setMinimumWidth(kButtonWidth);
    return button;
}

} // namespace

// Word-wraps 30 copies of the sample phrase to lines of at most 51 characters, then adds an empty
// line, a line holding one blank and another empty line.
QStringList FontSampleLines()
{
    QStringList phrases;
    for (int i = 0; i < kSampleRepeats; ++i)
        phrases.append(QLatin1String(kSamplePhrase));
    // Joining with blanks and splitting again gives one word list across all the copies, so a line
    // can run from one copy of the phrase into the next.
    const QStringList words = phrases.join(QLatin1Char(' ')).split(QLatin1Char(' '));

    // Each word keeps the blank after it; a line takes words while they fit.
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString piece = i + 1 < words.size() ? words.at(i) + QLatin1Char(' ') : words.at(i);
        // First line as an example: the pieces "arithmetic " (11), "exception, " (11), "numeric "
        // (8), "overflow, " (10), "or " (3) and "string " (7) fill it to 50, and "truncation "
        // would make 61, which is over 51, so it starts the next line. The trailing blank counts
        // toward the width. An empty line takes a word of any size, so a word longer than 51
        // characters stands alone on its line.
        if (!line.isEmpty() && line.size() + piece.size() > kSampleLineWidth) {
            lines.append(line);
            line.clear();
        }
        line += piece;
    }
    lines.append(line);
    lines << QString() << QStringLiteral(" ") << QString();
    return lines;
}

TForm4::TForm4(QWidget *parent)
    : QDialog(parent),
      Label1(new QLabel(QStringLiteral("&Font"), this)),
      Label2(new QLabel(QStringLiteral("&Sample"), this)),
      ListBox1(new QListWidget(this)),
      Memo1(new QPlainTextEdit(this)),
      Button1(MakeButton(this, "Button1", QStringLiteral("&Change..."))),
      Button2(MakeButton(this, "Button2", QStringLiteral("OK"))),
      Button3(MakeButton(this, "Button3", QStringLiteral("Cancel"))),
      Button4(MakeButton(this, "Button4", QStringLiteral("&Apply"))),
      Button5(MakeButton(this, "Button5", QStringLiteral("&Help"))),
      FontDialog1(new TFontDialog(this)),
      ContextHelp1(new TContextHelp(this))
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Font setup"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kDesignFontPixelSize);
    setFont(font);
    SetHelpContext(this, OwnHelpTopic);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(ListBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(Memo1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setFixedWidth(kListWidth);
    // Read-only, as a memo without returns and tabs: Enter reaches the
    // default button and Tab the next control.
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(FontSampleLines().join(QLatin1Char('\n')));
    FontDialog1->setObjectName(QStringLiteral("FontDialog1"));

    // Only OK is a default button; the others would otherwise take Enter
    // while they have the focus.
    for (QPushButton *button : {Button1, Button3, Button4, Button5})
        button->setAutoDefault(false);
    Button2->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(ListBox1, 1, 0);
    grid->addWidget(Memo1, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    for (QPushButton *button : {Button2, Button3, Button4, Button5})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFormMargins);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    setTabOrder(ListBox1, Memo1);
    setTabOrder(Memo1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button5);

    // A fixed border at the design size, or larger where a bigger font needs it.
    setFixedSize(kDesignClientSize.expandedTo(minimumSizeHint()));

    // A click selects the row before it becomes the current one; the sample
    // follows whichever comes last.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TForm4::ShowSample);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TForm4::ShowSample);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm4::Button1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button4, &QPushButton::clicked, this, &TForm4::ApplyChanges);
    connect(Button5, &QPushButton::clicked, this, &TForm4::Button5Click);

    // Nothing has changed yet, so Apply starts disabled.
    SetModified(false);
}

TForm4::~TForm4() = default;

void TForm4::AddFontSlot(const QString &title, TFontRecord *font)
{
    // Only the pointer is kept: the record must stay alive for as long as ExecuteFontSetup or
    // ApplyChanges can write to it.
    m_slots.append({title, font});
}

bool TForm4::ExecuteFontSetup()
{
    // Fresh copies are made on each run, so an edit cancelled in an earlier run does not carry
    // over.
    m_workingCopies.clear();
    for (const TFontSlot &slot : std::as_const(m_slots))
        m_workingCopies.append(*slot.Font);
    // Clears the copies however exec ends, including by an exception; after that SelectedSlot
    // finds no row within the copies and returns -1.
    const auto dropCopies = qScopeGuard([this] { m_workingCopies.clear(); });

    const bool confirmed = exec() == QDialog::Accepted;
    // Only OK writes here; Cancel writes nothing, so anything Apply already wrote in this run
    // stays.
    if (confirmed)
        ApplyChanges();
    return confirmed;
}

void TForm4::ApplyChanges()
{
    // Bounded by both lists, so a slot added after the copies were made is not written.
    const qsizetype count = qMin(m_slots.size(), m_workingCopies.size());
    for (qsizetype i = 0; i < count; ++i)
        *m_slots.at(i).Font = m_workingCopies.at(i);
    // Called after the records are written, so the handler sees the new fonts.
    if (OnApply)
        OnApply(*this);
    SetModified(false);
}

void TForm4::SetModified(bool on)
{
    Button4->setEnabled(on);
}

void TForm4::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CenterForm(*this);
    FormShow();
}

void TForm4::FormShow()
{
    {
        // Blocked while the list is rebuilt, so clearing and filling it do not call ShowSample for
        // each change; ShowSample runs once below.
        const QSignalBlocker blocker(ListBox1);
        ListBox1->clear();
        for (const TFontSlot &slot : std::as_const(m_slots)) {
            auto *item = new QListWidgetItem(slot.Title, ListBox1);
            // Each row is as wide as its title and at least 16 pixels high, taller where the
            // list's font needs it.
            item->setSizeHint(QSize(ListBox1->fontMetrics().horizontalAdvance(slot.Title),
                                    qMax(kItemHeight, ListBox1->fontMetrics().height())));
        }
        // In single selection, making row 0 current also selects it, which SelectedSlot requires.
        if (ListBox1->count() > 0)
            ListBox1->setCurrentRow(0);
    }
    QTextCursor cursor = Memo1->textCursor();
    cursor.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(cursor);
    ListBox1->setFocus();
    ShowSample();
    SetModified(false);
}

int TForm4::SelectedSlot() const
{
    const int row = ListBox1->currentRow();
    // -1 when there is no current row, when the row has no working copy (outside a run), or when
    // the current row is not selected, as after a Ctrl+click deselects it.
    if (row < 0 || row >= m_workingCopies.size() || !ListBox1->item(row)->isSelected())
        return -1;
    return row;
}

void TForm4::ShowSample()
{
    const int slot = SelectedSlot();
    if (slot < 0)
        return;
    const TFontRecord &font = m_workingCopies.at(slot);
    Memo1->setFont(ToQFont(font));
    QPalette palette = Memo1->palette();
    // The font's colour goes into the palette's Text role, which the read-only box draws its text
    // in.
    palette.setColor(QPalette::Text, ToQColor(font.Color));
    Memo1->setPalette(palette);
}

void TForm4::Button1Click()
{
    const int slot = SelectedSlot();
    if (slot < 0)
        return;
    // The font dialog starts from the working copy; declining it leaves that copy and the Apply
    // button unchanged.
    FontDialog1->SetFont(m_workingCopies.at(slot));
    if (!FontDialog1->Execute())
        return;
    // Only the working copy changes; the caller's record waits for Apply or OK.
    m_workingCopies[slot] = FontDialog1->Font();
    SetModified(true);
    ShowSample();
}

void TForm4::Button5Click()
{
    ContextHelp1->ShowFormHelp(this);
}
