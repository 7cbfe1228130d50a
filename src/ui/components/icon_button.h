#pragma once

#include <QToolButton>
#include <functional>

class SvgWidget;

// A button that is only a picture: its short name is what screen readers hear and what its
// tooltip shows.
class IconButton : public QToolButton {
    Q_OBJECT
public:
    IconButton(const QString& asset, qreal iconSize, const QColor& tint, const QString& name,
               std::function<void()> onPressed, QWidget* parent = nullptr);

    // The name changes with the display language.
    void setName(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
