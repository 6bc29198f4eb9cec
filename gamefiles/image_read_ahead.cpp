#include "gamefiles/image_read_ahead.h"

#include <QMutexLocker>
#include <QThread>

#include "gamefiles/picture_import.h"

namespace gamefiles {

ImageReadAhead::ImageReadAhead() = default;

ImageReadAhead::~ImageReadAhead() {
    {
        const QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    if (m_thread) m_thread->wait();
}

void ImageReadAhead::readAhead(const QStringList& paths) {
    const QMutexLocker lock(&m_mutex);
    m_wanted = paths.mid(0, kKept);
    for (auto it = m_decoded.begin(); it != m_decoded.end();)
        it = m_wanted.contains(it.key()) ? std::next(it) : m_decoded.erase(it);
    m_queue.clear();
    for (const QString& path : m_wanted)
        if (!m_decoded.contains(path)) m_queue.append(path);
    if (!m_thread) {
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->start(QThread::LowPriority);
    }
    m_wake.wakeAll();
}

void ImageReadAhead::run() {
    QMutexLocker lock(&m_mutex);
    while (!m_stop) {
        if (m_queue.isEmpty()) {
            m_wake.wait(&m_mutex);
            continue;
        }
        const QString path = m_queue.takeFirst();
        lock.unlock();
        // A file that changed within the settling time could change again unseen: it is not kept.
        const FileStamp before = FileStamp::of(path);
        QImage image;
        const bool kept = before.isFile && !before.isRecent(FileStamp::nowNs()) &&
                          pictureimport::loadImage(path, &image, nullptr) && FileStamp::of(path) == before;
        lock.relock();
        if (kept && m_wanted.contains(path)) m_decoded.insert(path, Decoded{before, image});
    }
}

bool ImageReadAhead::holds(const QString& path) {
    const QMutexLocker lock(&m_mutex);
    const auto it = m_decoded.constFind(path);
    return it != m_decoded.cend() && FileStamp::of(path) == it->stamp;
}

bool ImageReadAhead::load(const QString& path, QImage* out, QString* error) {
    {
        const QMutexLocker lock(&m_mutex);
        const auto it = m_decoded.constFind(path);
        if (it != m_decoded.cend() && FileStamp::of(path) == it->stamp) {
            *out = it->image;
            return true;
        }
    }
    return pictureimport::loadImage(path, out, error);
}

}  // namespace gamefiles
