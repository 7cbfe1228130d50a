#pragma once

#include <QWidget>

class Navigator;
class OverlayHost;

// The application built by the root view once the preparation phase is done: the route stack
// opened on the main page, the toast and dialog layers above it, the theme, and the system's
// back action.
class NuvroApp : public QWidget {
    Q_OBJECT
public:
    explicit NuvroApp(const QString& locale, QWidget* parent = nullptr);

    Navigator* navigator() const { return navigator_; }
    OverlayHost* overlays() const { return overlays_; }

    // Closes the top dialog when it allows it, otherwise leaves the current screen.
    void systemBack();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyTheme();

    Navigator* navigator_;
    OverlayHost* overlays_;
};
