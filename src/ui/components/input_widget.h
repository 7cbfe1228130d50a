#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>

class QLabel;
class IconButton;
class SvgWidget;

// A labelled text field in a bordered box, with an optional clear button (shown while there is
// text) and an optional eye button that shows or hides the characters.
class InputWidget : public QWidget {
    Q_OBJECT
public:
    enum class KeyboardType { text, emailAddress, number, visiblePassword };

    // Shows the label line; no clear button, no eye button, characters shown, plain text.
    explicit InputWidget(const QString& label, const QString& hint = {}, QWidget* parent = nullptr);

    QString text() const { return field_->text(); }
    void setText(const QString& text) { field_->setText(text); }
    // The text holder, for the owning screen.
    QLineEdit* controller() const { return field_; }

    // Texts are set again by the owning screen when the display language changes.
    void setLabel(const QString& label);
    void setHint(const QString& hint);
    // The owning screen flips this from onEyesTap.
    void setObscure(bool obscure);
    bool isObscure() const { return obscure_; }
    void setShowEyes(bool show);
    void setShowClean(bool show);
    void setShowLabel(bool show);
    void setKeyboardType(KeyboardType type);
    // Gets the new text on every change.
    void setOnChanged(std::function<void(const QString&)> onChanged);
    void setOnEyesTap(std::function<void()> onEyesTap);

    bool isClearButtonShown() const;
    // The eye picture shown now: the crossed-out eye while the characters are hidden.
    QString eyeAsset() const;

private:
    void refresh();
    void applyKeyboard();

    QString labelText_;
    QString hintText_;
    bool obscure_ = false;
    bool showEyes_ = false;
    bool showClean_ = false;
    bool showLabel_ = true;
    KeyboardType keyboardType_ = KeyboardType::text;
    std::function<void(const QString&)> onChanged_;
    std::function<void()> onEyesTap_;
    QLabel* label_;
    QLineEdit* field_;
    IconButton* clean_;
    IconButton* eyes_;
    SvgWidget* eyeShown_;
    SvgWidget* eyeHidden_;
};
