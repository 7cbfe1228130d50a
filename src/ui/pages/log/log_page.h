#pragma once

#include <QWidget>

class IconButton;
class LogLogic;
class MyAppbar;
class QListView;
class QStringListModel;

// The log viewer: the title bar with copy and clear, and the operation log's lines below. The
// lines are one list model, so a log of tens of thousands of lines opens at once.
class LogPage : public QWidget {
    Q_OBJECT
public:
    explicit LogPage(LogLogic& logic, QWidget* parent = nullptr);

    QListView* list() const { return list_; }
    IconButton* copyButton() const { return copy_; }
    IconButton* clearButton() const { return clear_; }

private:
    LogLogic& logic_;
    MyAppbar* appBar_;
    IconButton* copy_;
    IconButton* clear_;
    QListView* list_;
    QStringListModel* model_;
};
