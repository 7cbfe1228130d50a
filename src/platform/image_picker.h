#pragma once

#include <qcoro/qcorotask.h>
#include <QStringList>

// The desktop clients' picture chooser: the system's file-open dialog, several files at once,
// offering JPEG and PNG pictures. The one place below the screens that opens a window of its own.
class ImagePicker {
public:
    // The name filters, in the order the dialog offers them.
    static QStringList nameFilters();
    // Shows the dialog (application-modal) without blocking the event loop and gives the chosen
    // files' full paths, or an empty list when the user cancels.
    static QCoro::Task<QStringList> pickMultiImage();
};
