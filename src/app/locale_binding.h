#pragma once

#include <QObject>

// Binds the application to the current display locale: the layout direction of every window
// follows it, and a change of the operating system's locale is handed to Language.
class LocaleBinding : public QObject {
    Q_OBJECT
public:
    explicit LocaleBinding(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
