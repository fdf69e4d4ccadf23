#pragma once
// Where the help viewer opens: beside the window that asked for it, so that
// the translator reads the help with that window still in sight.

#include <QRect>
#include <QSize>

// The gap between the viewer and the window that asked.
inline constexpr int HelpViewerGap = 8;
// The viewer is never made narrower than this to stay off a window.
inline constexpr int HelpViewerReadableWidth = 240;

// The viewer's frame, of Size at most, within Room (the asking window's
// screen, its available area), for the window whose frame is Asking:
// - to its right where there is room for Size, else to its left;
// - else on the side with more room, against the screen's edge, only as
//   wide as the room beside the window but never narrower than readable,
//   so that it covers as little of the window as it can; and never
//   KeepClear (the window's buttons; none when empty): a viewer that would
//   cover them goes above or below them, whichever has more room.
[[nodiscard]] QRect HelpViewerPlace(const QRect &asking, const QRect &keepClear, const QRect &room,
                                    const QSize &size);
