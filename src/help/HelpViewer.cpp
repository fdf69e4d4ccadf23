/*
 * Implements the help service as a window of its own. Every request reaches Open, which presents
 * the window, reloads the help file, checks the anchor and records it in a back/forward history
 * before ShowPage draws it. m_history and m_current are the shared state: Back and Forward only
 * move m_current and redraw, and UpdateButtons runs after each change so the buttons follow
 * CanGoBack and CanGoForward.
 */
#include "help/HelpViewer.h"

#include "help/HelpPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

// The viewer's own words: like the toolkit's button captions, they belong to
// the help program, not to the language table.
namespace {

const char kDefaultTitle[] = "Help";
const char kContents[] = "&Contents";
const char kBack[] = "&Back";
const char kForward[] = "&Forward";
const char kCannotOpen[] = "The help file %1 cannot be opened: %2";
const char kNoTopic[] = "The help file %1 has no topic \"%2\".";

// The viewer's size where there is room for it.
constexpr QSize kViewerSize(640, 520);

QToolButton *NewButton(const char *text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QString::fromLatin1(text));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

THelpViewer::THelpViewer(const QString &helpFileName, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_helpFileName(helpFileName),
      m_browser(new QTextBrowser(this)),
      m_contentsButton(NewButton(kContents, this)),
      m_backButton(NewButton(kBack, this)),
      m_forwardButton(NewButton(kForward, this))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QString::fromLatin1(kDefaultTitle));
    resize(kViewerSize);

    // Every click reaches FollowLink through anchorClicked instead of the browser navigating on
    // its own, so links within the file go into the history.
    m_browser->setOpenLinks(false);
    m_backButton->setShortcut(QKeySequence::Back);
    m_forwardButton->setShortcut(QKeySequence::Forward);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_contentsButton);
    buttons->addWidget(m_backButton);
    buttons->addWidget(m_forwardButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(m_contentsButton, &QToolButton::clicked, this, &THelpViewer::ShowContents);
    connect(m_backButton, &QToolButton::clicked, this, &THelpViewer::GoBack);
    connect(m_forwardButton, &QToolButton::clicked, this, &THelpViewer::GoForward);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &THelpViewer::FollowLink);
    UpdateButtons();
}

void THelpViewer::ShowContents()
{
    Open(THelpDocument::ContentsAnchor());
}

void THelpViewer::ShowTopic(const QString &jumpName)
{
    Open(jumpName);
}

void THelpViewer::ShowPopup(const QString &jumpName, const QPoint &position)
{
    // Present skips PlaceBeside when placeBeside is false, so this position stays in place for a
    // hidden viewer.
    move(position);
    Open(jumpName, false);
}

void THelpViewer::ShowContext(int context)
{
    Open(THelpDocument::ContextAnchor(context));
}

QString THelpViewer::CurrentTopic() const
{
    if (m_showingError || m_current < 0)
        return {};
    return m_history.at(m_current);
}

QString THelpViewer::PageText() const
{
    return m_browser->toPlainText();
}

void THelpViewer::GoBack()
{
    if (!CanGoBack())
        return;
    --m_current;
    // Redraws from the history without calling Load or Present.
    ShowPage(m_history.at(m_current));
}

void THelpViewer::GoForward()
{
    if (!CanGoForward())
        return;
    ++m_current;
    ShowPage(m_history.at(m_current));
}

void THelpViewer::Open(const QString &anchor, bool placeBeside)
{
    // The window is presented before loading, so a failed load or an unknown anchor still shows as
    // an error page in a visible viewer.
    Present(placeBeside);
    if (!m_document.Load(m_helpFileName)) {
        ShowError(QString::fromLatin1(kCannotOpen).arg(m_helpFileName, m_document.ErrorString()));
        return;
    }
    if (!m_document.HasTopic(anchor)) {
        ShowError(QString::fromLatin1(kNoTopic).arg(m_helpFileName, anchor));
        return;
    }
    // Reopening the topic already shown redraws it without adding a second history entry.
    if (CurrentTopic() == anchor) {
        ShowPage(anchor); // the file may have changed
        return;
    }
    // Drops everything after the current entry. For example, history [A, B, C] at 0 after two
    // Backs, opening D, becomes [A, D] at 1. With m_current at -1 the whole list is erased.
    m_history.erase(m_history.begin() + (m_current + 1), m_history.end());
    m_history.append(anchor);
    m_current = int(m_history.size()) - 1;
    ShowPage(anchor);
}

void THelpViewer::ShowPage(const QString &anchor)
{
    m_showingError = false;
    if (!m_document.Title().isEmpty())
        setWindowTitle(m_document.Title());
    m_browser->setHtml(m_document.TopicPage(anchor));
    UpdateButtons();
}

void THelpViewer::ShowError(const QString &text)
{
    // CurrentTopic returns empty until the next ShowPage, while the history and m_current stay as
    // they were.
    m_showingError = true;
    m_browser->setPlainText(text);
    UpdateButtons();
}

void THelpViewer::FollowLink(const QUrl &url)
{
    // Only a bare fragment such as "#context-1" is a topic of this file and goes through Open. A
    // link with a scheme or a path goes to the desktop's handler.
    const bool inDocument = url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment();
    if (inDocument) {
        Open(url.fragment());
        return;
    }
    QDesktopServices::openUrl(url);
}

void THelpViewer::UpdateButtons()
{
    m_backButton->setEnabled(CanGoBack());
    m_forwardButton->setEnabled(CanGoForward());
}

void THelpViewer::Present(bool placeBeside)
{
    // The window that asked: a modal dialog while one runs, else the active
    // window; the viewer itself when a link in it was followed.
    QWidget *asking = QApplication::activeModalWidget();
    if (!asking)
        asking = QApplication::activeWindow();
    // Following a link inside the viewer makes the viewer the active window, and it must not be
    // placed beside itself.
    if (asking == this)
        asking = nullptr;
    if (placeBeside && !isVisible() && asking)
        PlaceBeside(*asking);
    // A modal dialog blocks every window but its own; as a transient of the
    // dialog the viewer is one of them. Elsewhere it belongs to no window.
    winId(); // the window handle exists from here on
    QWidget *modal = QApplication::activeModalWidget();
    // The transient parent is set to null outside a modal dialog, so the viewer does not stay tied
    // to a dialog that has since closed.
    windowHandle()->setTransientParent(modal && modal != this ? modal->windowHandle() : nullptr);
    show();
    raise();
    activateWindow();
}

void THelpViewer::PlaceBeside(const QWidget &asking)
{
    // The asking window's buttons stay in sight, so that it can be answered.
    QRect buttons;
    // Only visible buttons of this very window count, not those in its child windows. With none,
    // the buttons rectangle stays empty and nothing is kept clear.
    for (const QAbstractButton *button : asking.findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->window() == &asking)
            buttons |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    }
    const QScreen *screen = asking.screen();
    // These are the frame margins. Placement works on outer frames, so the margins are added to
    // kViewerSize here and taken off again before resize.
    const QSize frame = frameGeometry().size() - size();
    const QRect place = HelpViewerPlace(asking.frameGeometry(), buttons,
                                        screen ? screen->availableGeometry() : asking.frameGeometry(),
                                        kViewerSize + frame);
    resize(place.size() - frame);
    move(place.topLeft());
}

void THelpViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
