#include <QApplication>
#include <QMainWindow>
#include <clocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Numbers are always written and read with "."; Qt took the user's locale for everything.
    std::setlocale(LC_NUMERIC, "C");
    QMainWindow window;
    window.setWindowTitle("SEMORA Control Vivura");
    window.resize(800, 600);
    window.show();
    return app.exec();
}
