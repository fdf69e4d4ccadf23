/*
 * Picks the viewer's frame in screen coordinates: right of the asking window, else left, else
 * narrowed against the roomier screen edge, then moved above or below the area to keep clear.
 */
#include "help/HelpPlacement.h"

#include <QtGlobal>

QRect HelpViewerPlace(const QRect &asking, const QRect &keepClear, const QRect &room, const QSize &size)
{
    const QSize wanted = size.boundedTo(room.size());
    QRect place(QPoint(asking.right() + 1 + HelpViewerGap, asking.top()), wanted);
    // Keeps the top level with the asking window but inside the room: room 0 to 1079, height 520
    // and asking top 800 give a top of 560.
    place.moveTop(qBound(room.top(), asking.top(), room.bottom() + 1 - wanted.height()));
    const int rightFree = room.right() - asking.right() - HelpViewerGap;
    const int leftFree = asking.left() - HelpViewerGap - room.left();
    if (rightFree >= wanted.width())
        return place;
    if (leftFree >= wanted.width()) {
        place.moveLeft(asking.left() - HelpViewerGap - wanted.width());
        return place;
    }

    // Against the edge of the side with more room, as wide as that room
    // but readable.
    const bool right = rightFree >= leftFree;
    // For example, 100 pixels free beside the window and 640 wanted give qBound(240, 100, 640) =
    // 240, so readability wins over staying off the window.
    const int width = qBound(qMin(HelpViewerReadableWidth, wanted.width()), qMax(rightFree, leftFree), wanted.width());
    place.setWidth(width);
    place.moveLeft(right ? room.right() + 1 - width : room.left());
    if (!place.intersects(keepClear))
        return place;
    const int above = keepClear.top() - HelpViewerGap - room.top();
    const int below = room.bottom() - keepClear.bottom() - HelpViewerGap;
    place.setHeight(qMin(wanted.height(), qMax(above, below)));
    place.moveTop(above >= below ? keepClear.top() - HelpViewerGap - place.height()
                                 : keepClear.bottom() + 1 + HelpViewerGap);
    return place;
}
