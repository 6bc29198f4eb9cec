#pragma once
// Image files decoded ahead, on a thread of their own, while the player looks at a folder: choosing one of
// them then takes the decoded picture instead of decoding a photograph while the player waits.
//
// A decoded picture is only handed out while the file is provably the one it was decoded from: its stamp
// (size, times, identity) is the same, and it had not changed within FileStamp::kSettleNs before it was
// read, so that no write could have kept the stamp. Any other file is decoded afresh, with the same result
// and messages as pictureimport::loadImage.

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>
#include <memory>

#include "gamefiles/file_stamp.h"

class QThread;

namespace gamefiles {

class ImageReadAhead {
public:
    ImageReadAhead();
    ~ImageReadAhead();  // stops the thread
    ImageReadAhead(const ImageReadAhead&) = delete;
    ImageReadAhead& operator=(const ImageReadAhead&) = delete;

    // The files to decode ahead, the most likely choice first: they replace the ones asked before, and only
    // their pictures are kept (at most kKept).
    void readAhead(const QStringList& paths);
    // The picture of the image file at path as the file holds it now.
    bool load(const QString& path, QImage* out, QString* error);
    // True when load(path) would hand out the picture decoded ahead.
    bool holds(const QString& path);

    static constexpr int kKept = 24;

private:
    struct Decoded {
        FileStamp stamp;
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
