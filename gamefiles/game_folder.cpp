#include "gamefiles/game_folder.h"

#include <QDir>
#include <QFileInfo>

namespace gamefolder {

QString slotFileName(int slot) {
    return QStringLiteral("svd_0%1.sav").arg(slot - 1);
}

namespace {
QString findEntry(const QString& folder, const QString& name) {
    const QString exact = QDir(folder).filePath(name);
    if (QFileInfo(exact).isFile()) return exact;
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return {};
}
}  // namespace

QString filePath(const QString& folder, const QString& name) {
    const QString found = findEntry(folder, name);
    return found.isEmpty() ? QDir(folder).filePath(name) : found;
}

bool hasFile(const QString& folder, const QString& name) {
    return !findEntry(folder, name).isEmpty();
}

}  // namespace gamefolder
