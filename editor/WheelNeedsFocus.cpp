/*
 * Sends wheel events over an unfocused box to a scroll function instead of to the box, through an
 * event filter that the box owns.
 */
#include "editor/WheelNeedsFocus.h"

#include <QEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

// Watches one box, and lives as long as it.
class WheelFilter : public QObject {
public:
    WheelFilter(QWidget* box, std::function<void(QWheelEvent*)> scroll)
        : QObject(box), m_box(box), m_scroll(std::move(scroll)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A focused box, or any other object or event, passes on as usual; returning true keeps
        // the wheel from changing the box's value.
        if (watched != m_box || event->type() != QEvent::Wheel || m_box->hasFocus())
            return false;
        m_scroll(static_cast<QWheelEvent*>(event));
        return true;
    }

private:
    QWidget* m_box;
    std::function<void(QWheelEvent*)> m_scroll;
};

} // namespace

void wheelNeedsFocus(QWidget* box, std::function<void(QWheelEvent*)> scroll) {
    // StrongFocus lets a click or Tab give the box the focus, but not the wheel.
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(new WheelFilter(box, std::move(scroll)));
}
