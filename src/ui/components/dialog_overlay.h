#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class CustomLoading;
class DialogLayer;

// How a dialog may be closed besides a close request.
struct DialogOptions {
    bool backDismiss = true;        // a back-navigation event closes it
    bool clickMaskDismiss = true;   // a click on the mask outside it closes it
    std::function<void()> onClose;  // runs once it has closed, however it closed
};

// The layer above the screens that holds the open dialogs, one above the other, and at most
// one loading indicator above them all. Each sits on a mask that keeps the input away from
// what lies beneath. It is shown only while something is open.
class DialogOverlay : public QWidget {
    Q_OBJECT
public:
    explicit DialogOverlay(QWidget* parent = nullptr);
    ~DialogOverlay() override;

    // The application's overlay (the most recently built one), or null.
    static DialogOverlay* current();
    // The overlay that holds `widget`, or null.
    static DialogOverlay* of(const QWidget* widget);

    // Takes ownership of `content`.
    void showDialog(QWidget* content, DialogOptions options);
    // Shows the loading indicator with `message`, or changes the message of the one showing.
    void showLoading(const QString& message);
    // Closes the loading indicator if it shows, otherwise the top-most dialog; with nothing
    // open it does nothing.
    void closeRequest();
    // A back-navigation event: true when the overlay took it. The loading indicator takes it
    // without closing (its owner closes it); the top dialog closes when it allows it.
    bool handleBack();
    // The Escape key: true when the overlay took it. Where the top dialog may be dismissed, it
    // presses the dialog's cancel button, or closes a dialog without one.
    bool handleEscape();

    bool isLoading() const;
    QString loadingMessage() const;
    int dialogCount() const { return static_cast<int>(dialogs_.size()); }
    // The top-most dialog's content, or null.
    QWidget* topDialog() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class DialogLayer;
    void close(DialogLayer* layer);
    void refresh();
    void announce(QWidget* content);

    std::vector<QPointer<DialogLayer>> dialogs_;
    QPointer<DialogLayer> loading_;
    QPointer<CustomLoading> loadingBox_;
};
