#pragma once

#include "ui/components/pressable.h"

class QLabel;

// One entry of the account page: its text and a right arrow, 48 high, on white.
class AccountEntryRow : public Pressable {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    explicit AccountEntryRow(QWidget* parent = nullptr);

    void setTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
};
