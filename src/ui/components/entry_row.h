#pragma once

#include "ui/components/pressable.h"

class QLabel;
class SvgWidget;

// One entry of a settings list: an optional icon, the title, an optional red dot and the right
// arrow; a tap runs the entry. Screen readers hear the title, and the dot as its description.
class EntryRow : public Pressable {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    // Takes ownership of `icon`.
    explicit EntryRow(SvgWidget* icon = nullptr, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    // The red dot before the arrow, with the words screen readers hear for it.
    void setMark(bool shown, const QString& description = {});
    bool hasMark() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QWidget* mark_;
};
