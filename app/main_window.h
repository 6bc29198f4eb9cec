#pragma once
#include <QMainWindow>

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const QString& gameFolder, QWidget* parent = nullptr);
    QString gameFolder() const { return 변수_도뮤린설치폴더명; }

private:
    QString 변수_도뮤린설치폴더명;
};
