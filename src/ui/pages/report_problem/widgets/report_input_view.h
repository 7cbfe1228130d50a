#pragma once

#include <QWidget>

class NineImageView;
class QPlainTextEdit;

// The white panel of a report or reply: the chosen pictures, a divider and the text.
class ReportInputView : public QWidget {
    Q_OBJECT
public:
    explicit ReportInputView(QWidget* parent = nullptr);

    QString text() const;
    QStringList selectedImages() const;
    // The hint and the text field's accessible name follow the display language.
    void setHint(const QString& hint);
    NineImageView* images() const { return images_; }
    QPlainTextEdit* textField() const { return text_; }

private:
    NineImageView* images_;
    QPlainTextEdit* text_;
};
