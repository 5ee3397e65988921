#pragma once
// Where the parts of a scroll bar (its arrows, troughs and thumb) lie, as its
// style lays them out, so that a test clicks them as a user would.

#include <QRect>
#include <QStyle>
#include <QStyleOptionSlider>

#include "platform/controls.h"

namespace kaltis::testing {

inline QRect part_of(platform::ScrollBar& bar, QStyle::SubControl part) {
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, &bar);
}

}  // namespace kaltis::testing
