#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QStackedLayout;

// The root view: a plain white screen while the preparation phase runs, then the application.
class MyAppPrepare : public QWidget {
    Q_OBJECT
public:
    using ApplicationBuilder = std::function<QWidget*(const QString& locale)>;

    explicit MyAppPrepare(ApplicationBuilder buildApplication, QWidget* parent = nullptr);

    // The preparation phase; completes with true.
    QCoro::Task<bool> beforeInit();

    const QString& locale() const { return locale_; }
    QWidget* application() const { return application_; }

signals:
    void applicationShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> prepare();

    ApplicationBuilder buildApplication_;
    QStackedLayout* layout_;
    QString locale_;
    QPointer<QWidget> application_;
    bool started_ = false;
};
