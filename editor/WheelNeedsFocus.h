#pragma once

#include <functional>

class QWheelEvent;
class QWidget;

// A box that the wheel turns only once it has the focus (the body's font and size boxes, the
// merge window's field choices): passing over it on the way down a panel or a list, the wheel
// goes to `scroll`, which moves what holds the box, and the box keeps its value. The box takes
// the focus by a click or the keyboard, never by the wheel.
void wheelNeedsFocus(QWidget* box, std::function<void(QWheelEvent*)> scroll);
