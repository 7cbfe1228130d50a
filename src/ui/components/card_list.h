#pragma once

#include <QList>

class BaseContainer;
class QWidget;

// A white card with rounded corners holding `rows` one below the other, separated by 1-pixel
// lines in the input border colour that begin `lineIndent` from the start of the line. The card
// takes ownership of the rows.
BaseContainer* cardList(const QList<QWidget*>& rows, int lineIndent = 0);
