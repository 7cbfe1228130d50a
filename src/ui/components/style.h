#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// A text style: pixel size, weight and colour.
struct TextStyle {
    int size = 14;
    QFont::Weight weight = QFont::Normal;
    QColor color;

    QFont font() const;
    // Gives `widget` this font and colour (as its window, text and button text colour).
    void applyTo(QWidget* widget) const;
    TextStyle withColor(const QColor& other) const { return {size, weight, other}; }
};

// The client's named text styles.
namespace Style {
TextStyle s12w400(const QColor& color);
TextStyle s12w700(const QColor& color = {});
TextStyle s14w400(const QColor& color = {});
TextStyle s14w700(const QColor& color);
TextStyle s16w400(const QColor& color);
TextStyle s16w700(const QColor& color);
TextStyle s18w700();  // title bars, dialog titles
TextStyle s20w700();  // information-dialog title
}  // namespace Style
