#pragma once

#include "ui/components/async_action.h"
#include "ui/components/decorations.h"

#include <QAbstractButton>

// A tap area around its content. A tap (or Space, Enter, Return) starts the action and the area
// accepts no further taps until that action has finished. Screen readers hear it as one button
// named by its text, or else by the texts of its labels.
class CustomInkwell : public QAbstractButton {
    Q_OBJECT
public:
    // Takes ownership of `child`.
    explicit CustomInkwell(QWidget* child, AsyncAction onTap, QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }
    // The box the area paints under its child. A filled box belongs here rather than in the
    // child, so that the focus ring drawn over it stays visible.
    void setFill(const Decoration& fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> run();

    AsyncAction onTap_;
    Decoration fill_;
    bool busy_ = false;
};
