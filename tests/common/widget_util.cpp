#include "common/widget_util.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

namespace testutil {

void clickNamed(const QObject* root, const QString& name) {
    QTest::mouseClick(namedChild<QAbstractButton>(root, name), Qt::LeftButton);
}

void chooseRow(QComboBox* box, int row) {
    box->setCurrentIndex(row);
    emit box->activated(row);
}

}  // namespace testutil
