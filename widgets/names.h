#pragma once
#include <QString>
#include <QStringView>

namespace widgets {

// objectName of an indexed control: indexedName(u"능력치", 1) is "능력치(1)".
inline QString indexedName(QStringView base, int n) {
    return QStringLiteral("%1(%2)").arg(base).arg(n);
}

}  // namespace widgets
