#pragma once

#include <QString>

// Short results and errors, shown over the current screen for a moment.
class ToastUtils {
public:
    // Replaces a toast that is still showing. An empty message shows nothing.
    static void show(const QString& message);
};
