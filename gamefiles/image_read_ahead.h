#pragma once
// Image files decoded ahead, on a thread of their own, while the player looks at a folder: choosing one of
// them then takes the decoded picture instead of decoding a photograph while the player waits.
//
// A decoded picture is handed out only for the very bytes it was decoded from: choosing a file reads it
// whole (a fraction of the time its decoding takes) and compares it with them, so a file that another
// program changed in any way, whatever its times say, is decoded afresh, with the same result and messages
// as pictureimport::loadImage.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>
#include <memory>

class QThread;

namespace gamefiles {

class ImageReadAhead {
public:
    ImageReadAhead();
    ~ImageReadAhead();  // stops the thread
    ImageReadAhead(const ImageReadAhead&) = delete;
    ImageReadAhead& operator=(const ImageReadAhead&) = delete;

    // The files to decode ahead, the most likely choice first: they replace the ones asked before, and only
    // the pictures of the first kKept are kept.
    void readAhead(const QStringList& paths);
    // The picture of the image file at path as the file holds it now.
    bool load(const QString& path, QImage* out, QString* error);
    // True when load(path) would hand out the picture decoded ahead.
    bool holds(const QString& path);

    static constexpr int kKept = 8;

private:
    struct Decoded {
        QByteArray bytes;  // the file as it was decoded
        QImage image;
    };
    void run();

    QMutex m_mutex;
    QWaitCondition m_wake;
    QStringList m_queue;
    QStringList m_wanted;
    QHash<QString, Decoded> m_decoded;
    bool m_stop = false;
    std::unique_ptr<QThread> m_thread;
};

}  // namespace gamefiles
