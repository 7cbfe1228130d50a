#pragma once

#include <QAbstractButton>

class QLabel;
class SelectMark;

// One entry of the Languages screen: the language's name and, at the row's end, the mark that
// shows whether it is the chosen one. Screen readers hear it as a checked or unchecked radio
// button.
class LanguageRow : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    explicit LanguageRow(const QString& name, QWidget* parent = nullptr);

    QString name() const;
    void setName(const QString& name);
    void setSelected(bool selected);
    SelectMark* mark() const { return mark_; }

protected:
    // The mark follows the screen's state, not the tap itself.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* name_;
    SelectMark* mark_;
};
