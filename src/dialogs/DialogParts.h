#pragma once
// What the small dialogs built in code share: the design font their sizes
// were drawn for, their own help topic (F1 and the Help button), and a row
// of buttons on the right.

#include <QString>

#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QPushButton;

// Names Dialog (its help topic and its rows in the language table), gives it
// its English title and the design font, and makes it its own help topic.
void PrepareDialog(QDialog *dialog, const char *name, const QString &title);

// The buttons, each at least the design width, on the right of a row.
[[nodiscard]] QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons);
