#include "common/demo_game.h"

#include <QFile>

#include "common/test_util.h"
#include "tools/demo_folder.h"
#include "widgets/message.h"

using namespace widgets;

namespace testutil {

bool DemoGame::writeMaster(const QList<int>& saveSlots, QString* error) {
    demo::Options options;
    options.saveSlots = saveSlots;
    if (!demo::writeDemoFolder(m_master.path(), options, error)) return false;
    // Each copy links the master's picture store: read-only, so that a test that writes pictures without
    // its own copy (ownPictureStore) fails instead of changing the store of every later test.
    QFile::setPermissions(m_master.filePath(QStringLiteral("G_MAINDY.T8")),
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    setMessageHook([this](MessageKind, const QString& text) { messages << text; });
    setSaveQuestionHook([this] {
        ++questions;
        return answer;
    });
    return true;
}

bool DemoGame::freshCopy() {
    // The last copy's link to the master's store goes first, so that the master stays read-only.
    if (m_game)
        removeLink(filePath(QStringLiteral("G_MAINDY.T8")), masterFilePath(QStringLiteral("G_MAINDY.T8")));
    m_game = std::make_unique<QTemporaryDir>();
    messages.clear();
    questions = 0;
    answer = SaveAnswer::Discard;
    return copyGameFolder(m_master.path(), m_game->path());
}

bool DemoGame::ownPictureStore() {
    const QString store = filePath(QStringLiteral("G_MAINDY.T8"));
    if (!removeLink(store, masterFilePath(QStringLiteral("G_MAINDY.T8"))) ||
        !QFile::copy(masterFilePath(QStringLiteral("G_MAINDY.T8")), store))
        return false;
    return QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace testutil
