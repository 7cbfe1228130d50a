#pragma once

#include <qcoro/qcorotask.h>
#include <functional>

// An action that may take time; whoever runs it can wait for it to finish.
using AsyncAction = std::function<QCoro::Task<void>()>;

// Wraps an action that finishes at once.
inline AsyncAction immediate(std::function<void()> action) {
    return [action = std::move(action)]() -> QCoro::Task<void> {
        if (action) {
            action();
        }
        co_return;
    };
}
