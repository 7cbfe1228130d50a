#pragma once

#include "ui/components/pressable.h"

class QLabel;
class SvgWidget;

// One entry of a list on a white card: an optional icon, the title, an optional red dot and the
// right arrow; a tap runs the entry. Screen readers hear the title, and the dot as the entry's
// description.
class EntryRow : public Pressable {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    // Where the title begins in a row with an icon, from the start of the line.
    static constexpr int kTitleStart = 66;

    // Takes ownership of `icon`.
    explicit EntryRow(SvgWidget* icon = nullptr, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Shows the red dot before the arrow, told to screen readers as `description`; an empty
    // description hides it.
    void setMark(const QString& description);
    bool hasMark() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QWidget* mark_;
};
