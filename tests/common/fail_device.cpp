#include "common/fail_device.h"

#include "gamefiles/record_io_device.h"

namespace testutil {

bool FailDevice::open(OpenMode mode) {
    if (!m_file.open(mode | QIODevice::ExistingOnly | QIODevice::Unbuffered)) return false;
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

void FailDevice::close() {
    QIODevice::close();
    m_file.close();
}

qint64 FailDevice::writeData(const char* data, qint64 size) {
    if (m_budget <= 0) return -1;
    const qint64 taken = m_file.write(data, qMin(size, m_budget));
    if (taken < 0) return -1;
    m_budget -= taken;
    return taken;
}

FailingWrites::FailingWrites(qint64 budget, int failing) {
    recordio::setWriteDeviceOpener([opened = m_opened, budget, failing](const QString& path) {
        const bool fails = (*opened)++ < failing;
        std::unique_ptr<QIODevice> device;
        if (fails)
            device = std::make_unique<FailDevice>(path, budget);
        else
            device = std::make_unique<QFile>(path);
        if (!device->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
            return std::unique_ptr<QIODevice>();
        return device;
    });
}

FailingWrites::~FailingWrites() {
    recordio::setWriteDeviceOpener({});
}

}  // namespace testutil
