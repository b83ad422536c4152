// The smallest windowed Qt program: an empty QMainWindow that prints "first paint" on standard
// output at its first paint and ends. The baseline beside the main window's start-up
// (bench/window_startup.cpp).
#include <QApplication>
#include <QEvent>
#include <QMainWindow>

#include <cstdio>

namespace {

class Window : public QMainWindow {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            std::fputs("first paint\n", stdout);
            std::fflush(stdout);
        }
        return QMainWindow::event(event);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window;
    window.resize(1400, 900);
    window.show();
    return QApplication::exec();
}
