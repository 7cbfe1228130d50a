#pragma once

#include "model/location_records.h"

#include <QWidget>

class QPainter;

// The round flag of a location, fetched from its "iconUrl". While the flag loads, and when it
// is missing or broken, the fallback picture stands in. A thin grey ring surrounds it, except
// for the service's own smart location.
class LocationIcon : public QWidget {
    Q_OBJECT
public:
    LocationIcon(const DropOffPointsResponseArray& location, int size, QWidget* parent = nullptr);

    void setLocation(const DropOffPointsResponseArray& location);
    const DropOffPointsResponseArray& location() const { return location_; }
    // Whether the flag itself is drawn (false while it loads or when it is broken).
    bool showsFlag() const;

    // Draws the icon of `location` into `box`; lists draw their rows with it.
    static void paint(QPainter& painter, const QRectF& box,
                      const DropOffPointsResponseArray& location);

    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DropOffPointsResponseArray location_;
    int size_;
};
