#pragma once
// The graphics panel: replaces faces and item pictures with the player's own images, and edits the
// scenario's item table.

#include <QWidget>

class EditorHost;

class GraphicsPanel : public QWidget {
    Q_OBJECT
public:
    GraphicsPanel(EditorHost& host, QWidget* parent);

    void open();          // the panel was shown by the graphics button
    void saveClicked();   // 그래픽저장_버튼
    void closeClicked();  // 그래픽닫음_버튼

private:
    EditorHost& m_host;
};
