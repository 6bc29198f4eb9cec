#include "gamefiles/record_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace recordio {

QString missingFileMessage(const QString& path) {
    return QStringLiteral("파일을 열 수 없습니다.\n%1").arg(QDir::toNativeSeparators(path));
}

QString shortFileMessage(const QString& path) {
    return QStringLiteral("파일이 손상되었거나 크기가 맞지 않습니다.\n%1").arg(QDir::toNativeSeparators(path));
}

QString writeFailedMessage(const QString& path) {
    return QStringLiteral("파일에 저장할 수 없습니다. 읽기 전용인지 확인하세요.\n%1")
        .arg(QDir::toNativeSeparators(path));
}

namespace {

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

bool openExisting(QFile& file, QIODevice::OpenMode mode, QString* error) {
    if (!QFileInfo(file.fileName()).isFile()) {
        setError(error, missingFileMessage(file.fileName()));
        return false;
    }
    if (!file.open(mode | QIODevice::ExistingOnly)) {
        setError(error, (mode & QIODevice::WriteOnly) ? writeFailedMessage(file.fileName())
                                                      : missingFileMessage(file.fileName()));
        return false;
    }
    return true;
}

}  // namespace

qint64 fileSize(const QString& path) {
    QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

bool readRecords(const QString& path, qint64 offset, qint64 size, int count, QList<QByteArray>* out,
                 QString* error) {
    QFile file(path);
    if (!openExisting(file, QIODevice::ReadOnly, error)) return false;
    const qint64 total = size * count;
    if (offset < 0 || size < 0 || count < 0 || offset + total > file.size() || !file.seek(offset)) {
        setError(error, shortFileMessage(path));
        return false;
    }
    const QByteArray run = file.read(total);
    if (run.size() != total) {
        setError(error, shortFileMessage(path));
        return false;
    }
    QList<QByteArray> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) records.append(run.mid(i * size, size));
    *out = std::move(records);
    return true;
}

bool readRecord(const QString& path, qint64 offset, qint64 size, QByteArray* out, QString* error) {
    QList<QByteArray> records;
    if (!readRecords(path, offset, size, 1, &records, error)) return false;
    *out = records.first();
    return true;
}

bool writeRecord(const QString& path, qint64 offset, QByteArrayView bytes, QString* error) {
    return writeRecords(path, {Patch{offset, bytes.toByteArray()}}, error);
}

bool writeRecords(const QString& path, const QList<Patch>& patches, QString* error) {
    QFile file(path);
    if (!openExisting(file, QIODevice::ReadWrite, error)) return false;
    const qint64 length = file.size();
    for (const Patch& p : patches) {
        if (p.offset < 0 || p.offset + p.bytes.size() > length) {
            setError(error, shortFileMessage(path));
            return false;
        }
    }
    for (const Patch& p : patches) {
        if (!file.seek(p.offset) || file.write(p.bytes) != p.bytes.size()) {
            setError(error, writeFailedMessage(path));
            return false;
        }
    }
    if (!file.flush()) {
        setError(error, writeFailedMessage(path));
        return false;
    }
    for (const Patch& p : patches) {
        if (!file.seek(p.offset) || file.read(p.bytes.size()) != p.bytes) {
            setError(error, writeFailedMessage(path));
            return false;
        }
    }
    return true;
}

}  // namespace recordio
