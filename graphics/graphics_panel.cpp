#include "graphics/graphics_panel.h"

#include "app/editor_host.h"

GraphicsPanel::GraphicsPanel(EditorHost& host, QWidget* parent) : QWidget(parent), m_host(host) {}

void GraphicsPanel::open() {}

void GraphicsPanel::saveClicked() {}

void GraphicsPanel::closeClicked() { m_host.closePanels(); }
