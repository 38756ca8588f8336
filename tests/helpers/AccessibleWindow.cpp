// A small Qt program for the tests of control texts: a window with a label and an "OK" button, which the toolkit
// tells on the accessibility bus. Arguments: the window's title, then the label's text. It prints
// "window 0x<id>" once the window is shown and ends when the button is pressed or the window is closed.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QWidget window;
    window.setWindowTitle(arguments.value(1, "Accessible Window"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(arguments.value(2, "Three reminders are due"), &window));
    auto* ok = new QPushButton("OK", &window);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &application, &QApplication::quit);
    window.show();
    QTimer::singleShot(0, [&] {
        std::printf("window 0x%llx\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });
    return application.exec();
}
