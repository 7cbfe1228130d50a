#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QWidget>

class MyAppbar;
class NineImageView;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class IconButton;
class ReportDetailsLogic;

// The conversation of one ticket, oldest message at the top, with date lines between distant
// messages; the user's messages at the right in green, the support desk's at the left in white
// beside its avatar. Below, while the ticket is open, the send bar: pictures, text and send.
class ReportDetailsPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportDetailsPage(ReportDetailsLogic& logic, QWidget* parent = nullptr);

    QWidget* conversation() const { return conversation_; }
    QWidget* sendBar() const { return sendBar_; }
    NineImageView* sendImages() const { return sendImages_; }
    QPlainTextEdit* sendText() const { return sendText_; }
    IconButton* sendButton() const { return send_; }

private:
    void showMessages();
    void send();
    QCoro::Task<void> sendReply(QString text, QStringList pictures);

    ReportDetailsLogic& logic_;
    MyAppbar* appBar_;
    QScrollArea* scroll_;
    QWidget* conversation_;
    QVBoxLayout* column_;
    QWidget* sendBar_;
    NineImageView* sendImages_;
    QPlainTextEdit* sendText_;
    IconButton* send_;
};
