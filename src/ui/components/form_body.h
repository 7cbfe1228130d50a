#pragma once

#include <QScrollArea>

class QVBoxLayout;

// The scrolling body of a form screen: a column of inputs and buttons with the screen's side
// margins, and an optional footer pinned to the bottom of the window (the agreement line).
class FormBody : public QScrollArea {
    Q_OBJECT
public:
    explicit FormBody(QWidget* parent = nullptr);

    // Adds `widget` at the end of the column, `spacingBefore` below the previous one.
    void add(QWidget* widget, int spacingBefore = 16, Qt::Alignment alignment = {});
    // Pins `footer` below everything else, at the bottom when the column is shorter than the
    // window.
    void setFooter(QWidget* footer);

private:
    QVBoxLayout* column_;
    QVBoxLayout* outer_;
};
