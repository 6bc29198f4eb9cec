#pragma once
// The demo game folder of the panel tests: written once per test program (in initTestCase), copied afresh
// for each test (in init), with the message and save-question hooks recording what the player would have
// been told and asked.

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "widgets/message.h"

namespace testutil {

class DemoGame {
public:
    DemoGame() = default;
    DemoGame(const DemoGame&) = delete;  // the hooks point at this object
    DemoGame& operator=(const DemoGame&) = delete;

    // Writes the master folder with the given save slots and installs the hooks.
    bool writeMaster(const QList<int>& saveSlots = {1}, QString* error = nullptr);
    // A fresh copy of the master for one test (the picture store linked, not copied); clears the record.
    bool freshCopy();
    // Replaces the copy's link to the master's picture store by a writable copy of its own, for a test that
    // writes pictures.
    bool ownPictureStore();

    QString path() const { return m_game ? m_game->path() : QString(); }
    QString filePath(const QString& name) const { return m_game ? m_game->filePath(name) : QString(); }
    QString masterFilePath(const QString& name) const { return m_master.filePath(name); }

    QStringList messages;  // every message box, in order
    int questions = 0;     // how often the player was asked whether to save
    widgets::SaveAnswer answer = widgets::SaveAnswer::Discard;  // the answer to that question

private:
    QTemporaryDir m_master;
    std::unique_ptr<QTemporaryDir> m_game;
};

}  // namespace testutil
