#pragma once

#include "ui/components/pressable.h"

#include <QImage>

class SvgWidget;

// A picture of a conversation, loaded from its address through the application's one cache of
// network pictures, and at most 200 wide. While it loads, or when it cannot be loaded, the error
// picture stands in its place. A tap opens it over the whole window.
class NetworkPicture : public Pressable {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 200;
    static constexpr int kFallbackWidth = 100;

    explicit NetworkPicture(const QString& url, QWidget* parent = nullptr);

    const QString& url() const { return url_; }
    bool isLoaded() const { return !image_.isNull(); }
    QSize sizeHint() const override;

signals:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void display(const QImage& image);

    QString url_;
    QImage image_;
    QSize shown_;
    SvgWidget* fallback_;
};
