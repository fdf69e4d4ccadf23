/*
 * Serves the message grid's cells and headers straight from the editing session, working out a
 * text, font and colour only for the cell a view asks about. Model rows map to message indices
 * through m_shown. The constructor fills m_shown with every message, and SetFilter or Refresh
 * rebuild it inside a model reset. Every cell query goes through MessageAt, so a row with no
 * message, or one whose index lies past the session's count, reads as empty. Marks and tool tips
 * read the session's status and notes, and MessageChanged and SetFonts send change notices so
 * views repaint without a reset.
 */
#include "editor/MessageGridModel.h"

#include "base/Format.h"
#include "forms/QtFonts.h"
#include "platform/CodePages.h"
#include "session/EditSession.h"
#include "session/GridText.h"
#include "translation/Placeholders.h"
#include "uitext/MsgRes.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QStringList>

namespace {

TGridFont ToGridFont(const TFontRecord &font)
{
    // Packs a font record into the QFont and QColor pair that the FontRole and ForegroundRole
    // answers hand out.
    return {ToQFont(font), ToQColor(font.Color)};
}

} // namespace

QString GridCodeText(quint32 code)
{
    // Width and precision 5 pad a short code with leading zeros, so code 0x1F gets three leading
    // zeros, while a code like 0x123456 keeps all six digits.
    return Format(QStringLiteral("%5.5x"), {code});
}

TMessageGridModel::TMessageGridModel(const TEditSession &session, QObject *parent)
    : QAbstractTableModel(parent),
      m_session(session)
{
    // This runs while m_rowCount still holds its default of 1, so the change notice SetFonts emits
    // covers a single row; no view can be attached to the model yet.
    SetFonts(DefaultNamedFont(QStringLiteral("NormalFont")), DefaultNamedFont(QStringLiteral("TitleFont")),
             DefaultNamedFont(QStringLiteral("OriginFont")), DefaultNamedFont(QStringLiteral("ChangedFont")));
    m_shown.ShowAll(m_session.Count());
    // An empty session or an empty selection still gives one row, which HasMessage reports as
    // having no message, so it draws blank.
    m_rowCount = qMax(m_shown.Count(), 1);
}

int TMessageGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows, and no cell has children.
    return parent.isValid() ? 0 : m_rowCount;
}

int TMessageGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

bool TMessageGridModel::HasMessage(int row) const
{
    // Both limits are checked because m_shown is only rebuilt by SetFilter or Refresh, so it can
    // hold indices the session no longer has; such rows read as empty instead of indexing past the
    // session.
    return row >= 0 && row < m_shown.Count() && m_shown.MessageAt(row) < m_session.Count();
}

int TMessageGridModel::MessageAt(int row) const
{
    return HasMessage(row) ? m_shown.MessageAt(row) : -1;
}

int TMessageGridModel::RowOf(int index) const
{
    // An index at or past the session's count gives -1 without asking m_shown.
    return index < m_session.Count() ? m_shown.RowOf(index) : -1;
}

QVariant TMessageGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index);
    case Qt::FontRole:
        return CellFont(index).Font;
    case Qt::ForegroundRole:
        return CellFont(index).Color;
    default:
        return {};
    }
}

QString TMessageGridModel::CellText(const QModelIndex &index) const
{
    // Every cell query starts here; -1 covers the blank row and any row past the shown messages.
    const int message = MessageAt(index.row());
    if (message < 0)
        return {};
    QByteArray buffer;
    // Column 0 asks GridCellBytes for the original text and any other column for the current text;
    // buffer is local storage handed to it and stays alive until AnsiToUnicode has read the
    // result.
    return AnsiToUnicode(GridCellBytes(m_session, message, index.column() == OriginalColumn, buffer));
}

const TGridFont &TMessageGridModel::CellFont(const QModelIndex &index) const
{
    // The original column is tested first, so it gets the origin font even on a blank row or for a
    // changed message.
    if (index.column() == OriginalColumn)
        return m_originFont;
    const int message = MessageAt(index.row());
    // The changed font needs both a real message and a current text the session reports as
    // changed; a blank row falls through to the normal font.
    if (message >= 0 && m_session.IsChanged(message))
        return m_changedFont;
    return m_normalFont;
}

bool TMessageGridModel::HasProblemMark(const QModelIndex &index) const
{
    const int message = MessageAt(index.row());
    // The column test comes first, so the session's status is consulted only for a Text cell that
    // shows a message; the warning and review tests below follow the same order.
    return index.column() == TextColumn && message >= 0 && m_session.Status().HasProblem(message);
}

bool TMessageGridModel::HasWarningMark(const QModelIndex &index) const
{
    const int message = MessageAt(index.row());
    return index.column() == TextColumn && message >= 0 && m_session.Status().HasWarning(message);
}

bool TMessageGridModel::HasReviewMark(const QModelIndex &index) const
{
    const int message = MessageAt(index.row());
    return index.column() == TextColumn && message >= 0 && m_session.Status().NeedsReview(message);
}

QString TMessageGridModel::CellToolTip(const QModelIndex &index, bool cutOff) const
{
    const int message = MessageAt(index.row());
    if (message < 0)
        return {};
    // The parts are joined one per line in a fixed order: placeholder problem, warnings, review
    // original, full text, note.
    QStringList parts;
    if (HasProblemMark(index)) {
        // Compares the placeholders of the original view (true) with those of the current view
        // (false).
        const TPlaceholderProblem problem =
            FindPlaceholderProblem(m_session.TextView(message, true), m_session.TextView(message, false));
        parts << DescribePlaceholderProblem(problem);
    }
    if (HasWarningMark(index))
        parts << DescribeWarnings(m_session.Warnings(message));
    if (HasReviewMark(index)) {
        // A message to review without a recorded previous original still gets the review line,
        // with an empty text in it.
        const std::optional<QByteArray> previous = m_session.Notes().PreviousOriginal(*m_session.Messages(), message);
        parts << Format(GetMsg(QStringLiteral("ReviewToolTip")), {AnsiToUnicode(previous.value_or(QByteArray()))});
    }
    // Notes are keyed by the message's code, not its index. The note is looked up here but
    // appended after the full text.
    const QString note = m_session.Notes().Note(m_session.Messages()->Codes(message));
    if (cutOff) {
        const bool original = index.column() == OriginalColumn;
        const QByteArrayView text = m_session.TextView(message, original);
        // The full text is decoded by the encoding recorded for the side shown: the session's flag
        // for the original, the message list's flag for the current text.
        const bool oem = original ? m_session.OriginalOem(message) : m_session.Messages()->Oem(message);
        parts << (oem ? OemToUnicode(text) : AnsiToUnicode(text));
    }
    if (!note.isEmpty())
        parts << Format(GetMsg(QStringLiteral("NoteToolTip")), {note});
    return parts.join(QLatin1Char('\n'));
}

namespace {

// The note mark: a small folded sheet, the colour of a sticky note.
QPixmap NoteMark()
{
    // Built once, on the first call, and kept for the program's life; each call returns that same
    // pixmap.
    static const QPixmap mark = [] {
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setPen(QColor(150, 120, 0));
        painter.setBrush(QColor(255, 220, 60));
        // Five points leave the bottom-right corner cut off, which reads as the fold.
        painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(7, 0), QPoint(7, 4), QPoint(4, 7), QPoint(0, 7)}));
        return pixmap;
    }();
    return mark;
}

} // namespace

QVariant TMessageGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Column titles use the title font; the codes in the vertical header use the normal font.
    const TGridFont &font = orientation == Qt::Horizontal ? m_titleFont : m_normalFont;
    switch (role) {
    case Qt::DisplayRole:
        if (orientation == Qt::Horizontal)
            return GetMsg(section == OriginalColumn ? QStringLiteral("OriginalTitle") : QStringLiteral("StrTitle"));
        // The blank row has no code, so its header label stays empty.
        if (!HasMessage(section))
            return QString();
        return GridCodeText(m_session.Messages()->Codes(MessageAt(section)));
    case Qt::FontRole:
        return font.Font;
    case Qt::ForegroundRole:
        return font.Color;
    case Qt::DecorationRole:
    case Qt::ToolTipRole: {
        // A message with a note: a small mark in its Code cell, the note
        // as the cell's tool tip.
        if (orientation == Qt::Horizontal || !HasMessage(section))
            return {};
        // The same code-keyed note as in CellToolTip; without a note, the header section gets
        // neither a mark nor a tool tip.
        const QString note = m_session.Notes().Note(m_session.Messages()->Codes(MessageAt(section)));
        if (note.isEmpty())
            return {};
        if (role == Qt::ToolTipRole)
            return Format(GetMsg(QStringLiteral("NoteToolTip")), {note});
        return NoteMark();
    }
    default:
        return {};
    }
}

Qt::ItemFlags TMessageGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TMessageGridModel::Refresh()
{
    // Reapplies the filter in use, so the shown rows follow the session's current messages after a
    // load or close.
    SetFilter(m_shown.Filter());
}

void TMessageGridModel::SetFilter(TMessageFilter filter)
{
    // A reset rather than row notices, because both the number of rows and the row-to-message
    // mapping may change completely.
    beginResetModel();
    if (filter == TMessageFilter::All)
        m_shown.ShowAll(m_session.Count());
    else
        m_shown.Pick(filter, m_session.Status());
    // The same at-least-one rule as the constructor.
    m_rowCount = qMax(m_shown.Count(), 1);
    endResetModel();
}

void TMessageGridModel::MessageChanged(int message)
{
    const int row = RowOf(message);
    // Messages that are not shown, or that fall outside the current rows, send no notice.
    if (row < 0 || row >= m_rowCount)
        return;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit headerDataChanged(Qt::Vertical, row, row); // the note's mark
}

void TMessageGridModel::SetFonts(const TFontRecord &normal, const TFontRecord &title, const TFontRecord &origin,
                                 const TFontRecord &changed)
{
    m_normalFont = ToGridFont(normal);
    m_titleFont = ToGridFont(title);
    m_originFont = ToGridFont(origin);
    m_changedFont = ToGridFont(changed);
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, ColumnCount - 1), {Qt::FontRole, Qt::ForegroundRole});
    // The codes' header is repainted by the view: a change notice over every
    // row would make the header visit them all.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}
