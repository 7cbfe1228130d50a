#pragma once

#include <QString>
#include <memory>

class NuvroApp;
class ReferenceService;
class TempInstall;

// Points the client's settings of the build at `service` (as its environment.json does), chooses
// the platform's native front, English and the application state's start. Gives what loading the
// settings had to say: empty when all went well.
QString prepareClientFor(const ReferenceService& service);

// A fresh installation in which `email` is signed in to `service` (reset first) as the device
// `deviceCode`, with the application's window shown at the design size. The start-up's update
// question stays silent: the service's newest version counts as declined at an earlier start.
// Ends signed out, with the service's fault rules cleared.
class SignedInApp {
public:
    SignedInApp(ReferenceService& service, const QString& email, const QString& password,
                const QString& deviceCode);
    ~SignedInApp();
    SignedInApp(const SignedInApp&) = delete;
    SignedInApp& operator=(const SignedInApp&) = delete;

    // Signed in and the window on screen.
    bool isReady() const { return ready_; }
    NuvroApp& app() { return *app_; }
    const TempInstall& install() const { return *install_; }

private:
    ReferenceService& service_;
    std::unique_ptr<TempInstall> install_;
    std::unique_ptr<NuvroApp> app_;
    bool ready_ = false;
};

class RoundedCornersButton;

// Presses a main button as a person does, without waiting out its one-second rule between taps.
void pressMainButton(RoundedCornersButton* button);
