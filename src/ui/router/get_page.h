#pragma once

#include "ui/router/page_logic.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>

// One named route: the binding that creates the screen's controller and the view built on it.
struct GetPage {
    QString name;
    std::function<PageLogic*()> binding;
    std::function<QWidget*(PageLogic&)> page;

    // A route whose binding is `Binding::dependencies()` and whose view is `Page(logic)`.
    template <class Binding, class Page>
    static GetPage of(const QString& name) {
        using Logic = std::remove_pointer_t<decltype(Binding::dependencies())>;
        static_assert(std::is_base_of_v<PageLogic, Logic>);
        return {name, [] { return static_cast<PageLogic*>(Binding::dependencies()); },
                [](PageLogic& logic) -> QWidget* { return new Page(static_cast<Logic&>(logic)); }};
    }
};
