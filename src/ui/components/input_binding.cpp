/*
 * Ties an input and a screen state together so that each follows the other. The callbacks hold the
 * state by reference, so it has to outlive the input.
 */
#include "ui/components/input_binding.h"

#include "ui/components/input_widget.h"

void bindInputText(InputWidget* input, Observable<QString>& text, std::function<void()> onSubmit) {
    input->setText(text());
    input->setOnChanged([&text](const QString& typed) { text.set(typed); });
    text.listen(input, [input](const QString& value) {
        // When typing comes back through the state, the texts are equal; calling setText() anyway
        // would move the cursor to the end.
        if (input->text() != value) {
            input->setText(value);
        }
    });
    if (onSubmit) {
        QObject::connect(input->controller(), &QLineEdit::returnPressed, input,
                         std::move(onSubmit));
    }
}

void bindObscure(InputWidget* input, Observable<bool>& obscure) {
    input->setShowEyes(true);
    input->setObscure(obscure());
    input->setOnEyesTap([&obscure] { obscure.set(!obscure()); });
    obscure.listen(input, [input](bool value) { input->setObscure(value); });
}
