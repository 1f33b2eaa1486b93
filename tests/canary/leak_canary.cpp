// Built for the leak check only: a widget leaks one object from its mouse
// handler, reached through a real click. LeakSanitizer must report it through
// the suppression file the tests use, or that file hides our own leaks.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

struct CanaryLeak {
    QPoint where;
};

CanaryLeak* volatile g_lastLeak = nullptr;

class CanaryWidget final : public QWidget {
protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Kept nowhere but in the volatile pointer that the next line clears.
        g_lastLeak = new CanaryLeak{event->position().toPoint()};
        g_lastLeak = nullptr;
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CanaryWidget widget;
    widget.resize(100, 100);
    widget.show();
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    return 0;
}
