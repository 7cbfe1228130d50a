/*
 * Runs the core check on a separate thread and carries each finding back as a queued call, so
 * `report` runs in the event loop of the thread that owns `receiver_`.
 */
#include "platform/windows/windows_core_watch.h"

#include "platform/windows/win32/windows_connect_utils.h"

WindowsCoreWatch::WindowsCoreWatch(Report report)
    : thread_([this, report = std::move(report)](std::stop_token stop) {
          WindowsConnectUtils::checkProcess(
              [this, &report](bool alive) {
                  // The queued call takes its own copy of `report`, since the thread's copy may be
                  // gone when the call runs.
                  QMetaObject::invokeMethod(
                      &receiver_, [report, alive] { report(alive); }, Qt::QueuedConnection);
              },
              stop);
      }) {}

WindowsCoreWatch::~WindowsCoreWatch() {
    thread_.request_stop();
    thread_.join();
}
