#pragma once

#include <QWidget>

class QLabel;
class QVariantAnimation;

// The loading box: a turning circle of fading dots and a message below it, white on dark grey.
// Screen readers hear a busy progress indicator named by the message.
class CustomLoading : public QWidget {
    Q_OBJECT
public:
    explicit CustomLoading(const QString& message, QWidget* parent = nullptr);

    QString message() const;
    void setMessage(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Spinner;
    Spinner* spinner_;
    QLabel* message_;
};
