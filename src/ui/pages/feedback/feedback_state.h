#pragma once

#include "base/observable.h"

#include <QObject>
#include <QString>

// The feedback form's state: the typed text and e-mail address.
class FeedbackState : public QObject {
    Q_OBJECT
public:
    Observable<QString> contentController{QString()};
    Observable<QString> emailController{QString()};
};
