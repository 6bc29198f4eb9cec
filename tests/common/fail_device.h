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

}  // namespace testutil
