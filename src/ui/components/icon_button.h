#pragma once

#include <QAbstractButton>
#include <QList>

class SvgWidget;

// A button drawn only as a picture (or as one of several pictures its owner switches between).
// Its short name is read by screen readers and shown as its tooltip.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    // Takes ownership of `pictures`, centred one over the other.
    IconButton(const QString& name, const QList<SvgWidget*>& pictures, QWidget* parent = nullptr);

    QString name() const { return accessibleName(); }
    void setName(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
};
