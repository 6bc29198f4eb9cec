#pragma once
// A game file opened in place that stops taking bytes after a budget: the write that crosses it writes the
// bytes up to the budget and reports a short write, every later write fails. It stands for a disk that
// fills up, or a file taken away, in the middle of a save.

#include <QFile>
#include <QIODevice>
#include <memory>

namespace testutil {

class FailDevice : public QIODevice {
public:
    FailDevice(const QString& path, qint64 budget) : m_file(path), m_budget(budget) {}

    bool open(OpenMode mode) override;
    void close() override;
    qint64 size() const override { return m_file.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file.seek(pos); }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override { return m_file.read(data, maxSize); }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QFile m_file;
    qint64 m_budget;
};

// Installs a write-device opener for the file-access module: the first `failing` devices it opens are
// FailDevices with the given budget, later ones plain files. Removed again by the destructor.
class FailingWrites {
public:
    FailingWrites(qint64 budget, int failing = 1);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
    int opened() const { return *m_opened; }

private:
    std::shared_ptr<int> m_opened = std::make_shared<int>(0);
};

// Installs a write-device opener for the file-access module whose devices share one budget: the write call
// numbered `calls` (0-based, counted over every device) fails, or the write that crosses `bytes` (counted
// over every device) writes up to it and reports a short write. The device that failed stays broken; devices
// opened after it write normally, as a disk that had a moment's trouble. Removed again by the destructor.
class FailingAt {
public:
    FailingAt(qint64 bytes, int calls);
    ~FailingAt();
    FailingAt(const FailingAt&) = delete;
    FailingAt& operator=(const FailingAt&) = delete;
    // True once a write failed.
    bool tripped() const { return m_state->tripped; }
    // The bytes written through the failing devices.
    qint64 written() const { return m_state->written; }

    struct State {
        qint64 bytes = 0;
        int calls = 0;
        bool tripped = false;
        qint64 written = 0;
    };

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace testutil
