#pragma once

#include <QStringList>

// The client signed out, with the real steps of a sign-out (closing the channel, clearing the
// user's data), as the application installs them at start-up.
void startSignedOut();

// The view as a person who confirms every question; the toasts shown are added to `toasts`,
// which must outlive the hooks.
void confirmEveryQuestion(QStringList& toasts);
