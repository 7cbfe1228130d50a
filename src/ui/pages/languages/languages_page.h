#pragma once

#include <QList>
#include <QWidget>

class LanguageRow;
class LanguagesLogic;
class MyAppbar;

// The Languages screen: the title bar and one row per display language, the chosen one marked.
class LanguagesPage : public QWidget {
    Q_OBJECT
public:
    explicit LanguagesPage(LanguagesLogic& logic, QWidget* parent = nullptr);

    MyAppbar* appBar() const { return appBar_; }
    const QList<LanguageRow*>& rows() const { return rows_; }

private:
    void showSelection();

    LanguagesLogic& logic_;
    MyAppbar* appBar_;
    QList<LanguageRow*> rows_;
};
