#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

// A value that tells its listeners when it changes: synchronously, in registration order, when
// a new value differs from the current one, and always on the first assignment.
template <typename T>
class Observable {
public:
    using Listener = std::function<void(const T&)>;

    Observable() = default;
    explicit Observable(T initial) : value_(std::move(initial)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& value() const { return value_; }
    const T& operator()() const { return value_; }

    void set(T next) {
        if (assigned_ && next == value_) {
            return;
        }
        assigned_ = true;
        value_ = std::move(next);
        notify();
    }

    // Returns an id for unlisten.
    int listen(Listener listener) { return add(nullptr, false, std::move(listener)); }

    // The listener goes away with `context`, so a page or controller can listen safely.
    int listen(QObject* context, Listener listener) {
        return add(context, true, std::move(listener));
    }

    void unlisten(int id) {
        for (auto& entry : listeners_) {
            if (entry.id == id) {
                entry.listener = nullptr;
            }
        }
    }

private:
    struct Entry {
        int id;
        bool bound;
        QPointer<QObject> context;
        Listener listener;
    };

    int add(QObject* context, bool bound, Listener listener) {
        listeners_.push_back({++lastId_, bound, context, std::move(listener)});
        return lastId_;
    }

    void notify() {
        // A listener may add or remove listeners, or assign again; work on a snapshot of ids.
        std::vector<int> ids;
        ids.reserve(listeners_.size());
        for (const auto& entry : listeners_) {
            ids.push_back(entry.id);
        }
        const T current = value_;
        for (int id : ids) {
            Listener listener;
            for (auto& entry : listeners_) {
                if (entry.id == id && entry.listener && (!entry.bound || entry.context)) {
                    listener = entry.listener;
                }
            }
            if (listener) {
                listener(current);
            }
        }
        std::erase_if(listeners_, [](const Entry& e) {
            return !e.listener || (e.bound && e.context.isNull());
        });
    }

    T value_{};
    bool assigned_ = false;
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};
