#pragma once
// A one-line label that gives way: narrower than its text, it shows what
// fits followed by "…", and the whole text as its tool tip. Beside a label
// that must stay whole, it takes what room is left.

#include <QLabel>

class TElidedLabel : public QLabel
{
public:
    explicit TElidedLabel(QWidget *parent = nullptr);

    // Room for the ellipsis alone.
    QSize minimumSizeHint() const override;
    // What the label shows: its text, or as much as fits and "…".
    [[nodiscard]] QString ShownText() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
