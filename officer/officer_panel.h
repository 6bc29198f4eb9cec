#pragma once
// The officer panel: one officer of the opened save, its five tabs, the officer list and the face preview.

#include <QWidget>

class EditorHost;

class OfficerPanel : public QWidget {
    Q_OBJECT
public:
    OfficerPanel(EditorHost& host, QWidget* parent);

    void open();          // the panel was shown by the officer button
    void saveClicked();   // 장수저장_버튼
    void closeClicked();  // 장수닫음_버튼

private:
    EditorHost& m_host;
};
