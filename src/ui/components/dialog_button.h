#pragma once

#include "ui/components/custom_inkwell.h"
#include "ui/components/decorations.h"
#include "ui/components/style.h"

class QLabel;

// A full-width button along the bottom of a dialog card: a filled box with its text centred.
class DialogButton : public CustomInkwell {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    DialogButton(const Decoration& fill, const TextStyle& style, AsyncAction onTap,
                 QWidget* parent = nullptr);

    QString label() const;
    void setLabel(const QString& text);

private:
    QLabel* label_;
};
