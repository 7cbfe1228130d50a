#pragma once

#include "ui/components/decorations.h"

// A dialog's white card. The overlay centres it and keeps it `edgeInset` away from the left and
// right window edges.
class DialogCard : public DecoratedBox {
    Q_OBJECT
public:
    DialogCard(qreal radius, int edgeInset, QWidget* parent = nullptr)
        : DecoratedBox(decorations::whiteDecoration(radius), parent), edgeInset_(edgeInset) {}

    int edgeInset() const { return edgeInset_; }

private:
    int edgeInset_;
};
