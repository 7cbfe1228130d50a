#pragma once

#include "ui/components/pressable.h"

// A line of text in the link colour that runs an action when tapped ("Forgot password?",
// "Create a new account").
class LinkButton : public Pressable {
    Q_OBJECT
public:
    explicit LinkButton(const QString& text = {}, int pixelSize = 14, QWidget* parent = nullptr);

    // The visible text, which is also the accessible name.
    void setLinkText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
