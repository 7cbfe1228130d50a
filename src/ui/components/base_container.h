#pragma once

#include "ui/components/decorations.h"

#include <QMargins>

// A white panel with rounded corners around its content. The margins (outside the panel), the
// paddings (inside it) and the corner radius are 15 unless set; a fixed panel width or height
// does not include the margins.
class BaseContainer : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `child`.
    explicit BaseContainer(QWidget* child, QWidget* parent = nullptr);

    void setAlignment(Qt::Alignment alignment);
    void setColor(const QColor& color);
    void setPanelWidth(int width);
    void setPanelHeight(int height);
    void setMargins(const QMargins& margins);
    void setPaddings(const QMargins& paddings);
    void setRadius(qreal radius);

    // The panel's box inside the margins.
    QRect panelRect() const;
    QWidget* child() const { return child_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    QWidget* child_;
    Qt::Alignment alignment_;
    QColor color_ = Qt::white;
    int panelWidth_ = 0;
    int panelHeight_ = 0;
    QMargins margins_{15, 15, 15, 15};
    QMargins paddings_{15, 15, 15, 15};
    qreal radius_ = 15;
};
