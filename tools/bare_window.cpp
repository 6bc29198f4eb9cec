// The yardstick of the editor's start-up: a QApplication and a QMainWindow of the editor's fixed size showing
// one line of Korean text (so the fonts are loaded as the editor loads them), and nothing else.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("bareWindow"));
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(902, 586);
    window.setCentralWidget(new QLabel(QStringLiteral("도뮤린8 에디터"), &window));
    window.show();
    return app.exec();
}
