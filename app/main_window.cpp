#include "app/main_window.h"

#include <QLabel>

MainWindow::MainWindow(const QString& gameFolder, QWidget* parent)
    : QMainWindow(parent), 변수_도뮤린설치폴더명(gameFolder) {
    setObjectName(QStringLiteral("도뮤린8에디터"));
    setWindowTitle(QStringLiteral("도뮤린8 에디터"));
    auto* version = new QLabel(QStringLiteral("Ver 2.6"), this);
    version->setAlignment(Qt::AlignCenter);
    setCentralWidget(version);
    resize(640, 420);
}
