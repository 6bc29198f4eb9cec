/*
 * Keeps a small cache of decoded images, filled by one worker thread. readAhead sets the wanted
 * paths and the queue, run decodes them one at a time, and load and holds compare the file's
 * present bytes with a cached entry. The mutex guards the lists, the cache and the stop flag; file
 * reading and decoding happen outside it.
 */
#include "gamefiles/image_read_ahead.h"

#include <QFile>
#include <QMutexLocker>
#include <QThread>

#include "gamefiles/picture_import.h"

namespace gamefiles {

namespace {
// The whole file; false when it cannot be opened or read.
bool readWhole(const QString& path, QByteArray* bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    *bytes = file.readAll();
    // readAll returns no error of its own, so a short read shows only in the size.
    return bytes->size() == file.size();
}
}  // namespace

ImageReadAhead::ImageReadAhead() = default;

ImageReadAhead::~ImageReadAhead() {
    {
        const QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    // Waits after the lock is released, because run must take the mutex again to see m_stop; a
    // decode under way is finished first.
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
        Decoded decoded;
        const bool read = readWhole(path, &decoded.bytes) &&
                          pictureimport::loadImageBytes(decoded.bytes, path, &decoded.image, nullptr);
        lock.relock();
        // The wanted list may have changed during the decode; a path no longer in it is dropped,
        // which keeps the cache within kKept entries.
        if (read && m_wanted.contains(path)) m_decoded.insert(path, std::move(decoded));
    }
}

bool ImageReadAhead::holds(const QString& path) {
    QByteArray bytes;
    if (!readWhole(path, &bytes)) return false;
    const QMutexLocker lock(&m_mutex);
    const auto it = m_decoded.constFind(path);
    return it != m_decoded.cend() && it->bytes == bytes;
}

bool ImageReadAhead::load(const QString& path, QImage* out, QString* error) {
    QByteArray bytes;
    // A file that cannot be read gets the message of a plain load.
    if (!readWhole(path, &bytes)) return pictureimport::loadImage(path, out, error);
    {
        const QMutexLocker lock(&m_mutex);
        const auto it = m_decoded.constFind(path);
        if (it != m_decoded.cend() && it->bytes == bytes) {
            *out = it->image;
            return true;
        }
    }
    return pictureimport::loadImageBytes(bytes, path, out, error);
}

}  // namespace gamefiles
