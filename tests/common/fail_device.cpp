/*
 * Makes saves fail partway by placing devices with a write limit between the file-access module
 * and the real file. The guard objects install an opener when built and hand the module an empty
 * one when destroyed, and the limited devices pass on to a QFile what their limit allows. A
 * FailDevice has its own byte budget, while the devices of one FailingAt draw on a single shared
 * State.
 */
#include "common/fail_device.h"

#include "gamefiles/record_io_device.h"

using namespace gamefiles;

namespace testutil {

bool FailDevice::open(OpenMode mode) {
    // Both layers are unbuffered so that a short or failed write shows at the call that caused it,
    // not at a later flush.
    if (!m_file.open(mode | QIODevice::ExistingOnly | QIODevice::Unbuffered)) return false;
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

void FailDevice::close() {
    QIODevice::close();
    m_file.close();
}

// With a budget of 10, a 16-byte write stores 10 bytes and returns 10; the next call returns -1.
qint64 FailDevice::writeData(const char* data, qint64 size) {
    if (m_budget <= 0) return -1;
    const qint64 taken = m_file.write(data, qMin(size, m_budget));
    if (taken < 0) return -1;
    m_budget -= taken;
    return taken;
}

FailingWrites::FailingWrites(qint64 budget, int failing) {
    recordio::setWriteDeviceOpener([opened = m_opened, budget, failing](const QString& path) {
        // With failing = 1 the first open tests 0 < 1 and gets a FailDevice, the second tests 1 <
        // 1 and gets a QFile. An open that fails below is counted too.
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

namespace {

class SharedFailDevice : public QIODevice {
public:
    SharedFailDevice(const QString& path, std::shared_ptr<FailingAt::State> state)
        : m_file(path), m_state(std::move(state)) {}
    bool open(OpenMode mode) override {
        return m_file.open(mode | QIODevice::ExistingOnly | QIODevice::Unbuffered) &&
               QIODevice::open(mode | QIODevice::Unbuffered);
    }
    void close() override {
        QIODevice::close();
        m_file.close();
    }
    qint64 size() const override { return m_file.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file.seek(pos); }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override { return m_file.read(data, maxSize); }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_broken) return -1;
        // The test comes before the decrement: calls = 2 lets calls 0 and 1 through and fails call
        // 2. Retries on a broken device return above and use up no calls.
        if (m_state->calls-- <= 0) return breakDown(-1);
        const qint64 taken = m_file.write(data, qMin(size, m_state->bytes));
        if (taken < 0) return breakDown(-1);
        m_state->bytes -= taken;
        m_state->written += taken;
        // When the budget was already 0 nothing is taken, and the caller gets -1, an error,
        // instead of a count of 0.
        if (taken < size) return breakDown(taken > 0 ? taken : -1);
        return taken;
    }

private:
    qint64 breakDown(qint64 result) {
        m_broken = true;
        m_state->tripped = true;
        return result;
    }
    QFile m_file;
    std::shared_ptr<FailingAt::State> m_state;
    bool m_broken = false;
};

}  // namespace

FailingAt::FailingAt(qint64 bytes, int calls) {
    m_state->bytes = bytes;
    m_state->calls = calls;
    recordio::setWriteDeviceOpener([state = m_state](const QString& path) {
        std::unique_ptr<QIODevice> device;
        if (state->tripped)
            device = std::make_unique<QFile>(path);
        else
            device = std::make_unique<SharedFailDevice>(path, state);
        if (!device->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
            return std::unique_ptr<QIODevice>();
        return device;
    });
}

FailingAt::~FailingAt() {
    recordio::setWriteDeviceOpener({});
}

}  // namespace testutil
