#include "officer/officer_panel.h"

#include "app/editor_host.h"

OfficerPanel::OfficerPanel(EditorHost& host, QWidget* parent) : QWidget(parent), m_host(host) {}

void OfficerPanel::open() {}

void OfficerPanel::saveClicked() {}

void OfficerPanel::closeClicked() { m_host.closePanels(); }
