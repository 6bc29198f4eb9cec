#pragma once
// A small EditorHost for widget tests that show one panel, tab or dialog on its own: a game folder with its
// name tables and picture converter, and an "opened save" the test sets directly.

#include <QString>

#include "gamefiles/name_tables.h"
#include "gamefiles/picture_store.h"
#include "widgets/editor_host.h"

namespace testutil {

class TestHost : public widgets::EditorHost {
public:
    explicit TestHost(const QString& folder) : m_folder(folder), m_pictures(folder) {
        QString error;
        m_names.서브_도시_도시이름할당_루틴(folder, &error);
        m_names.서브_장수_장수이름할당_루틴(folder, &error);
    }

    QString gameFolder() const override { return m_folder; }
    gamefiles::NameTables& names() override { return m_names; }
    gamefiles::PictureConverter& pictures() override { return m_pictures; }
    qint16 openedSlot() const override { return slot; }
    QString openedSaveFile() const override { return saveFile; }
    qint16 currentYear() const override { return year; }
    qint16 openedPlayerOfficer() const override { return 0; }
    void closePanels() override { ++panelsClosed; }
    bool pickCity(widgets::CityPick, int, std::function<void(const widgets::PickedCity&)>) override {
        return false;
    }
    void reportSaved(const QStringList& fileNames) override { savedFiles << fileNames; }
    void tell(const QString& text) override { told << text; }
    bool bringForward(widgets::EditorPanel*) override { return true; }

    qint16 slot = 0, year = 0;
    QString saveFile;
    int panelsClosed = 0;
    QStringList savedFiles;  // every file a save reported
    QStringList told;        // what the footer line was told

private:
    QString m_folder;
    gamefiles::NameTables m_names;
    gamefiles::PictureConverter m_pictures;
};

}  // namespace testutil
