/*
 * Turns a pixel size, weight and colour into a QFont and palette entries, and builds the named
 * combinations. Styles are plain values: applyTo sets them on the widget once, so a later change
 * to a style does not reach it.
 */
#include "ui/components/style.h"

#include "ui/components/app_colors.h"

#include <QWidget>

QFont TextStyle::font() const {
    QFont f;
    // Pixel sizes: the system's text scale does not apply.
    f.setPixelSize(size);
    f.setWeight(weight);
    return f;
}

void TextStyle::applyTo(QWidget* widget) const {
    widget->setFont(font());
    // Starts from the widget's own palette, so the roles not listed below keep their colours.
    QPalette palette = widget->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, color);
    }
    widget->setPalette(palette);
}

namespace {
// A default-made QColor is invalid, which is how a caller that leaves the colour out gets the main
// text colour.
QColor orMainText(const QColor& color) {
    return color.isValid() ? color : AppColors::text;
}
}  // namespace

namespace Style {
TextStyle s12w400(const QColor& color) {
    return {12, QFont::Normal, color};
}
TextStyle s12w700(const QColor& color) {
    return {12, QFont::Bold, orMainText(color)};
}
TextStyle s14w400(const QColor& color) {
    return {14, QFont::Normal, orMainText(color)};
}
TextStyle s14w700(const QColor& color) {
    return {14, QFont::Bold, color};
}
TextStyle s16w400(const QColor& color) {
    return {16, QFont::Normal, color};
}
TextStyle s16w700(const QColor& color) {
    return {16, QFont::Bold, color};
}
TextStyle s18w700() {
    return {18, QFont::Bold, AppColors::text};
}
TextStyle s20w700() {
    return {20, QFont::Bold, AppColors::text};
}
}  // namespace Style
