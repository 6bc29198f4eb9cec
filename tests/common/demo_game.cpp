#include "common/demo_game.h"

#include "common/test_util.h"
#include "tools/demo_folder.h"
#include "widgets/message.h"

namespace testutil {

bool DemoGame::writeMaster(const QList<int>& saveSlots, QString* error) {
    demo::Options options;
    options.saveSlots = saveSlots;
    if (!demo::writeDemoFolder(m_master.path(), options, error)) return false;
    setMessageHook([this](MessageKind, const QString& text) { messages << text; });
    setSaveQuestionHook([this] {
        ++questions;
        return answer;
    });
    return true;
}

bool DemoGame::freshCopy() {
    m_game = std::make_unique<QTemporaryDir>();
    messages.clear();
    questions = 0;
    answer = SaveAnswer::Discard;
    return copyGameFolder(m_master.path(), m_game->path());
}

}  // namespace testutil
