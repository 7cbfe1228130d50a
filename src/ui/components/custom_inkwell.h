#pragma once

#include "ui/components/async_action.h"

#include <QAbstractButton>

// A tap area around its content. A tap starts the action and the area accepts no further
// taps until that action has finished.
class CustomInkwell : public QAbstractButton {
    Q_OBJECT
public:
    // Takes ownership of `child`.
    explicit CustomInkwell(QWidget* child, AsyncAction onTap, QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> run();

    AsyncAction onTap_;
    bool busy_ = false;
};
