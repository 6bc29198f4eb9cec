#include "gamefiles/picture_store.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "gamefiles/game_folder.h"
#include "gamefiles/record_io.h"

namespace gamefiles {

namespace {

// Palette numbers of the palette map: indices 0 ... 79 for the item pictures, kFacePalette for every face.
constexpr std::array<qint16, kPaletteMapSize> kPaletteMapTable{
    332, 331, 330, 330, 332, 331, 331, 330, 331, 330,  //  0 ...  9
    331, 331, 331, 330, 330, 331, 331, 330, 330, 331,  // 10 ... 19
    332, 331, 330, 330, 331, 330, 332, 332, 332, 331,  // 20 ... 29
    331, 330, 330, 331, 331, 332, 330, 332, 330, 331,  // 30 ... 39
    330, 332, 331, 330, 330, 332, 331, 332, 332, 332,  // 40 ... 49
    330, 331, 330, 330, 332, 330, 332, 331, 330, 330,  // 50 ... 59
    332, 330, 331, 330, 330, 332, 332, 332, 331, 331,  // 60 ... 69
    330, 331, 330, 330, 330, 331, 330, 332, 332, 331,  // 70 ... 79
    4,                                                 // kFacePalette: faces
};

constexpr int PaletteEntries = 256, PaletteEntryBytes = 4;

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

void putLe16(QByteArray& bytes, int offset, quint16 value) {
    qToLittleEndian(value, bytes.data() + offset);
}
void putLe32(QByteArray& bytes, int offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}
quint16 le16(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}
quint32 le32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

QString unknownTypeMessage(int PicType) {
    return QStringLiteral("그림 종류가 올바르지 않습니다: %1").arg(PicType);
}

QString numberMessage(int number, const PictureGeometry& g) {
    return QStringLiteral("그림 번호 %1은(는) 범위 밖입니다. 0부터 %2까지 지정할 수 있습니다.")
        .arg(number)
        .arg(g.count - 1);
}

// The store keeps the top row first, the BMP the bottom row first; the same swap converts either way.
// The picture as it is shown: the stored pixels (top row first) in the palette's colours, as an 8-bit image.
QImage shownImage(const PictureGeometry& g, const StoredPicture& stored) {
    QImage image(g.width, g.height, QImage::Format_Indexed8);
    QList<QRgb> colours(PaletteEntries);
    for (int i = 0; i < PaletteEntries; ++i)
        colours[i] = qRgb(stored.palette.red[i], stored.palette.green[i], stored.palette.blue[i]);
    image.setColorTable(colours);
    for (int y = 0; y < g.height; ++y)
        memcpy(image.scanLine(y), stored.pixels.constData() + qsizetype(y) * g.width, size_t(g.width));
    return image;
}

QByteArray flipRows(const QByteArray& pixels, int width, int height) {
    QByteArray flipped(pixels.size(), '\0');
    for (int row = 0; row < height; ++row) {
        std::copy_n(pixels.constData() + qsizetype(row) * width, width,
                    flipped.data() + qsizetype(height - 1 - row) * width);
    }
    return flipped;
}

}  // namespace

int nearestPaletteIndex(const PalettePlanes& palette, int red, int green, int blue) {
    int best = 256;
    int bestIndex = -1;
    for (int i = 0; i < PaletteEntries; ++i) {
        const int db = std::abs(blue - palette.blue[i]);
        const int dg = std::abs(green - palette.green[i]);
        const int dr = std::abs(red - palette.red[i]);
        if (db <= best && dg <= best && dr <= best) {
            best = std::max({db, dg, dr});
            bestIndex = i;
            if (best == 0) break;
        }
    }
    return bestIndex;
}

// SSE2 is part of every x86-64 processor; elsewhere (or with DOMURIN_PLAIN_MATCHER defined, to try them)
// the matcher runs the same steps as plain loops.
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(DOMURIN_PLAIN_MATCHER)
#define DOMURIN_MATCHER_SSE2 1
#endif

namespace {

#ifdef DOMURIN_MATCHER_SSE2
__m128i load16(const std::array<quint8, 16>& bytes) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}

__m128i splat(int byte) {
    return _mm_set1_epi32(int(quint32(byte) * 0x01010101u));
}

__m128i absDiff16(__m128i a, __m128i b) {
    return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
}

// The smallest of the 16 bytes, in every byte.
__m128i smallestEverywhere(__m128i v) {
    v = _mm_min_epu8(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_min_epu8(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    v = _mm_min_epu8(v, _mm_or_si128(_mm_srli_epi32(v, 16), _mm_slli_epi32(v, 16)));
    return _mm_min_epu8(v, _mm_or_si128(_mm_srli_epi16(v, 8), _mm_slli_epi16(v, 8)));
}

int highestBit(unsigned mask) {
    return std::bit_width(mask) - 1;
}
#endif

}  // namespace

PaletteMatcher::PaletteMatcher() {
    setPalette(PalettePlanes{});
}

void PaletteMatcher::setPalette(const PalettePlanes& palette) {
    for (int i = 0; i < PaletteEntries; ++i) {
        Chunk& chunk = m_palette[i / ChunkEntries];
        const int lane = i % ChunkEntries;
        chunk.red[lane] = palette.red[i];
        chunk.green[lane] = palette.green[i];
        chunk.blue[lane] = palette.blue[i];
        chunk.index[lane] = quint8(i);
    }
    m_used = 0;
    // A cell counts as built only in the generation that built it, so a new palette costs no sweep over the
    // cells, except once every 2^32 palettes when the numbers would come round again.
    if (++m_generation == 0) {
        m_cells.fill(Cell{});
        m_generation = 1;
    }
}

int PaletteMatcher::nearest(int red, int green, int blue) {
    const quint8 r = quint8(red), g = quint8(green), b = quint8(blue);
    constexpr int Finest = Levels - 1, Shift = LevelShift[Finest], Side = 256 >> Shift;
    const Cell& cell =
        m_cells[FirstCell[Finest] + ((r >> Shift) * Side + (g >> Shift)) * Side + (b >> Shift)];
    const quint32 list = cell.generation == m_generation ? cell.list : build(Finest, r, g, b);
    return scan(&m_pool[list >> CountBits], int(list & CountMask), r, g, b);
}

// The list of the cell of that level holding the colour, built (with its parents) on first use.
quint32 PaletteMatcher::build(int level, quint8 red, quint8 green, quint8 blue) {
    const int shift = LevelShift[level], side = 256 >> shift;
    Cell& cell =
        m_cells[FirstCell[level] + ((red >> shift) * side + (green >> shift)) * side + (blue >> shift)];
    if (cell.generation == m_generation) return cell.list;
    // The first level starts from the whole palette, which stands by itself as a list of 256 entries.
    const quint32 parent = level == 0 ? PaletteEntries : build(level - 1, red, green, blue);
    // A list of one chunk costs a colour as much as a shorter one would: the cell shares its parent's.
    if (level > 0 && (parent & CountMask) <= ChunkEntries) {
        cell.list = parent;
        cell.generation = m_generation;
        return parent;
    }
    if (m_pool.size() - m_used < MaxChunks)
        m_pool.resize(std::max<size_t>(2 * m_pool.size(), 64 * MaxChunks));
    const Chunk* in = level == 0 ? m_palette.data() : &m_pool[parent >> CountBits];
    cell.list =
        keepPossible(in, int(parent & CountMask),
                     {red >> shift << shift, green >> shift << shift, blue >> shift << shift}, 1 << shift);
    cell.generation = m_generation;
    return cell.list;
}

// Of the count entries listed from in on, keeps in order those that can be nearest to some colour of the box
// of side colours per channel from low, and appends them to the pool as a new list. For an entry e, lb(e) is
// its distance from the box (0 inside) and ub(e) its distance from the box's farthest colour; with U the
// smallest ub, every colour of the box has an entry within U, so only entries with lb <= U can be nearest,
// and each of them is kept, ties included. Returns where the new list starts and how many entries it has.
quint32 PaletteMatcher::keepPossible(const Chunk* in, int count, const std::array<int, 3>& low, int side) {
    Chunk* out = &m_pool[m_used];
    int kept = 0;
    auto keep = [&](const Chunk& from, int lane) {
        Chunk& to = out[kept / ChunkEntries];
        const int slot = kept % ChunkEntries;
        to.red[slot] = from.red[lane];
        to.green[slot] = from.green[lane];
        to.blue[slot] = from.blue[lane];
        to.index[slot] = from.index[lane];
        ++kept;
    };
#ifdef DOMURIN_MATCHER_SSE2
    const __m128i lowR = splat(low[0]), lowG = splat(low[1]), lowB = splat(low[2]);
    const __m128i highR = splat(low[0] + side - 1), highG = splat(low[1] + side - 1),
                  highB = splat(low[2] + side - 1);
    // Saturating differences: below the box, low - e; above it, e - high; inside, 0 for the lower bound.
    auto lower = [](__m128i e, __m128i lo, __m128i hi) {
        return _mm_or_si128(_mm_subs_epu8(lo, e), _mm_subs_epu8(e, hi));
    };
    auto upper = [](__m128i e, __m128i lo, __m128i hi) {
        return _mm_max_epu8(_mm_subs_epu8(hi, e), _mm_subs_epu8(e, lo));
    };
    const int chunks = (count + ChunkEntries - 1) / ChunkEntries;
    __m128i lb[MaxChunks];
    __m128i bound = splat(255);
    for (int k = 0; k < chunks; ++k) {
        const __m128i r = load16(in[k].red), g = load16(in[k].green), b = load16(in[k].blue);
        lb[k] =
            _mm_max_epu8(_mm_max_epu8(lower(r, lowR, highR), lower(g, lowG, highG)), lower(b, lowB, highB));
        // Padding lanes repeat the last entry, so they cannot lower the bound.
        bound = _mm_min_epu8(bound, _mm_max_epu8(_mm_max_epu8(upper(r, lowR, highR), upper(g, lowG, highG)),
                                                 upper(b, lowB, highB)));
    }
    bound = smallestEverywhere(bound);
    for (int k = 0; k < chunks; ++k) {
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(lb[k], bound), bound)));
        if (const int valid = count - k * ChunkEntries; valid < ChunkEntries) mask &= (1u << valid) - 1;
        for (; mask; mask &= mask - 1) keep(in[k], std::countr_zero(mask));
    }
#else
    std::array<int, PaletteEntries> lb;
    int bound = 255;
    for (int i = 0; i < count; ++i) {
        const Chunk& c = in[i / ChunkEntries];
        const int lane = i % ChunkEntries;
        lb[i] = 0;
        int ub = 0;
        for (const auto& [e, lo] :
             {std::pair{c.red[lane], low[0]}, {c.green[lane], low[1]}, {c.blue[lane], low[2]}}) {
            const int hi = lo + side - 1;
            lb[i] = std::max({lb[i], lo - e, e - hi});
            ub = std::max({ub, hi - e, e - lo});
        }
        bound = std::min(bound, ub);
    }
    for (int i = 0; i < count; ++i) {
        if (lb[i] <= bound) keep(in[i / ChunkEntries], i % ChunkEntries);
    }
#endif
    if (const int used = kept % ChunkEntries) {
        Chunk& tail = out[kept / ChunkEntries];
        const int last = used - 1;
        std::fill(tail.red.begin() + used, tail.red.end(), tail.red[last]);
        std::fill(tail.green.begin() + used, tail.green.end(), tail.green[last]);
        std::fill(tail.blue.begin() + used, tail.blue.end(), tail.blue[last]);
        std::fill(tail.index.begin() + used, tail.index.end(), tail.index[last]);
    }
    const quint32 first = m_used;
    m_used += quint32((kept + ChunkEntries - 1) / ChunkEntries);
    return first << CountBits | quint32(kept);
}

// The nearest-entry rule over one list, which holds every entry that can be nearest for the colour.
int PaletteMatcher::scan(const Chunk* chunks, int count, quint8 red, quint8 green, quint8 blue) {
#ifdef DOMURIN_MATCHER_SSE2
    const __m128i r = splat(red), g = splat(green), b = splat(blue);
    auto distances = [&](const Chunk& c) {
        return _mm_max_epu8(_mm_max_epu8(absDiff16(load16(c.red), r), absDiff16(load16(c.green), g)),
                            absDiff16(load16(c.blue), b));
    };
    if (count <= ChunkEntries) {  // the common case: every candidate in one step
        const __m128i distance = distances(chunks[0]);
        const __m128i smallest = smallestEverywhere(distance);
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(distance, smallest)));
        const bool exact = (_mm_cvtsi128_si32(smallest) & 0xFF) == 0;
        return chunks[0].index[exact ? std::countr_zero(mask) : highestBit(mask)];
    }
    const int n = (count + ChunkEntries - 1) / ChunkEntries;
    __m128i distance[MaxChunks];
    __m128i smallest = splat(255);
    for (int k = 0; k < n; ++k) {
        distance[k] = distances(chunks[k]);
        smallest = _mm_min_epu8(smallest, distance[k]);
    }
    smallest = smallestEverywhere(smallest);
    if ((_mm_cvtsi128_si32(smallest) & 0xFF) == 0) {
        for (int k = 0; k < n; ++k) {
            if (const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(distance[k], smallest))))
                return chunks[k].index[std::countr_zero(mask)];
        }
    } else {
        for (int k = n - 1; k >= 0; --k) {
            if (const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(distance[k], smallest))))
                return chunks[k].index[highestBit(mask)];
        }
    }
    return chunks[0].index[0];  // not reached: some entry is at the smallest distance
#else
    int best = 256;
    int bestIndex = 0;
    for (int i = 0; i < count; ++i) {
        const Chunk& c = chunks[i / ChunkEntries];
        const int lane = i % ChunkEntries;
        const int db = std::abs(blue - c.blue[lane]), dg = std::abs(green - c.green[lane]),
                  dr = std::abs(red - c.red[lane]);
        if (db <= best && dg <= best && dr <= best) {
            best = std::max({db, dg, dr});
            bestIndex = c.index[lane];
            if (best == 0) break;
        }
    }
    return bestIndex;
#endif
}

PictureConverter::PictureConverter(const QString& gameFolder) : m_folder(gameFolder) {
    서브_BMP파일헤더지정_루틴();
}

void PictureConverter::서브_BMP파일헤더지정_루틴() {
    using namespace BmpLayout;
    m_headerTemplate = QByteArray(HeaderBytes, '\0');
    m_headerTemplate[Signature] = 'B';
    m_headerTemplate[Signature + 1] = 'M';
    putLe32(m_headerTemplate, Reserved, 0);
    putLe32(m_headerTemplate, PixelOffset, PixelData);
    putLe32(m_headerTemplate, InfoSize, InfoBytes);
    putLe16(m_headerTemplate, Planes, 1);
    putLe16(m_headerTemplate, BitsPerPixel, 8);
    putLe32(m_headerTemplate, Compression, 0);
    putLe32(m_headerTemplate, ImageSize, 0);
    putLe32(m_headerTemplate, XResolution, PixelsPerMetre);
    putLe32(m_headerTemplate, YResolution, PixelsPerMetre);
    putLe32(m_headerTemplate, ColoursUsed, 0);
    putLe32(m_headerTemplate, ImportantColours, 0);
    PaletteMap = kPaletteMapTable;
}

QString PictureConverter::previewPath() const {
    return gamefolder::filePath(m_folder, gamefolder::kPreview);
}

bool PictureConverter::TolBmpHeader(qint16 PicType, qint16 PicDataNo, qint16 PalletNo, QString* error) {
    using namespace BmpLayout;
    const PictureGeometry* g = PictureTypes::geometry(PicType);
    if (!g) {
        setError(error, unknownTypeMessage(PicType));
        return false;
    }
    // An item picture is drawn in the palette of its own number. The number is taken here, not written back
    // to the caller, whose PicDataNo still names the picture it asked for.
    const int pictureNo = PicType == PictureTypes::ItemPicture ? PalletNo : PicDataNo;

    QStringList problems;
    QByteArray preview = m_headerTemplate;
    putLe32(preview, FileSize, quint32(PixelData + g->size));
    putLe32(preview, Width, quint32(g->width));
    putLe32(preview, Height, quint32(g->height));

    const StoredPicture stored =
        readStoredPicture(recordio::Source::file(gamefolder::filePath(m_folder, gamefolder::kPalettes)),
                          recordio::Source::file(gamefolder::filePath(m_folder, gamefolder::kPictures)), *g,
                          pictureNo, PalletNo, PaletteMap, &problems);
    CurrentPalette = stored.palette;
    preview.reserve(PixelData + g->size);
    for (int i = 0; i < PaletteEntries; ++i) {
        preview.append(char(CurrentPalette.blue[i]))
            .append(char(CurrentPalette.green[i]))
            .append(char(CurrentPalette.red[i]))
            .append(char(CurrentPalette.fourth[i]));
    }
    m_matcher.setPalette(CurrentPalette);
    const QByteArray& pixels = stored.pixels;
    preview.append(flipRows(pixels, g->width, g->height));

    // The picture as it is shown: the same pixels and colours as the preview file, without reading it back.
    m_rendered = shownImage(*g, stored);

    if (writePreview(preview)) {
        m_renderedType = PicType;
        m_previewDamaged = false;
        m_unwritableTold = false;
    } else {
        // The picture is shown all the same, from memory. The file may hold part of this picture and part
        // of the last, so nothing may be converted into it or stored from it until a render writes it whole
        // again. A folder that cannot be written stays so for every picture: the player is told once, in
        // words about the folder rather than about a file the editor made.
        m_renderedType = 0;
        m_previewDamaged = true;
        if (!m_unwritableTold) {
            m_unwritableTold = true;
            problems << QStringLiteral(
                            "게임 폴더에 쓸 수 없습니다. 그림은 볼 수 있지만 저장할 수 없습니다.\n%1")
                            .arg(QDir::toNativeSeparators(m_folder));
        }
    }
    if (!problems.isEmpty()) {
        setError(error, problems.join(QLatin1Char('\n')));
        return false;
    }
    return true;
}

bool PictureConverter::renderImage(qint16 PicType, qint16 PicDataNo, qint16 PalletNo, QImage* image,
                                   QString* error) const {
    const PictureGeometry* g = PictureTypes::geometry(PicType);
    if (!g) {
        setError(error, unknownTypeMessage(PicType));
        return false;
    }
    const int pictureNo = PicType == PictureTypes::ItemPicture ? PalletNo : PicDataNo;
    QStringList problems;
    const StoredPicture stored =
        readStoredPicture(recordio::Source::file(gamefolder::filePath(m_folder, gamefolder::kPalettes)),
                          recordio::Source::file(gamefolder::filePath(m_folder, gamefolder::kPictures)), *g,
                          pictureNo, PalletNo, PaletteMap, &problems);
    *image = shownImage(*g, stored);
    if (!problems.isEmpty()) {
        setError(error, problems.join(QLatin1Char('\n')));
        return false;
    }
    return true;
}

bool PictureConverter::TolRgbDataLoad(qint16 PicType, const QImage& 가상사진, QString* error) {
    const PictureGeometry* g = PictureTypes::geometry(PicType);
    if (!g) {
        setError(error, unknownTypeMessage(PicType));
        return false;
    }
    if (가상사진.size() != QSize(g->width, g->height)) {
        setError(error,
                 QStringLiteral("변환할 이미지는 %1×%2 크기여야 합니다.").arg(g->width).arg(g->height));
        return false;
    }
    if (m_previewDamaged) {
        setError(error, unwritableMessage(QStringLiteral("변환하지 않았습니다")));
        return false;
    }
    // The indices only mean something in the palette of the picture on show, which the last render of this
    // type loaded.
    if (m_renderedType != PicType) {
        setError(error, QStringLiteral("변환할 그림을 먼저 불러오세요."));
        return false;
    }
    QByteArray preview;
    if (!previewHoldsPicture(*g, &preview, error)) return false;

    const QImage image = 가상사진.convertToFormat(QImage::Format_RGB32);
    QByteArray pixels(g->size, '\0');
    char* out = pixels.data();
    for (int y = g->height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < g->width; ++x) {
            *out++ = char(m_matcher.nearest(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
        }
    }
    if (!recordio::writeRecord(previewPath(), BmpLayout::PixelData, pixels, error)) return false;
    // The converted picture is the one on show now, in the palette of the render.
    for (int y = 0; y < g->height; ++y)
        memcpy(m_rendered.scanLine(y), pixels.constData() + qsizetype(g->height - 1 - y) * g->width,
               size_t(g->width));
    return true;
}

bool PictureConverter::TolBmpDataSave(qint16 PicType, qint16 PicDataNo, QString* error) {
    recordio::Patch patch;
    return storePatch(PicType, PicDataNo, &patch, error) &&
           recordio::writeRecords(storePath(), {patch}, error);
}

bool PictureConverter::storePatch(qint16 PicType, qint16 PicDataNo, recordio::Patch* patch,
                                  QString* error) const {
    const PictureGeometry* g = PictureTypes::geometry(PicType);
    if (!g) {
        setError(error, unknownTypeMessage(PicType));
        return false;
    }
    if (PicDataNo < 0 || PicDataNo >= g->count) {
        setError(error, numberMessage(PicDataNo, *g));
        return false;
    }
    if (m_previewDamaged) {
        setError(error, unwritableMessage(QStringLiteral("저장하지 않았습니다")));
        return false;
    }
    QByteArray preview;
    if (!previewHoldsPicture(*g, &preview, error)) return false;
    patch->offset = g->base + PicDataNo * g->size;
    patch->bytes = flipRows(preview.mid(BmpLayout::PixelData, g->size), g->width, g->height);
    return true;
}

StoredPicture readStoredPicture(const recordio::Source& palettes, const recordio::Source& store,
                                const PictureGeometry& g, int pictureNo, int PalletNo,
                                const std::array<qint16, kPaletteMapSize>& paletteMap,
                                QStringList* problems) {
    StoredPicture stored;
    QString problem;
    // An index outside the map has no palette: the colour table then comes from the start of the file.
    const bool mapped = PalletNo >= 0 && PalletNo < int(paletteMap.size());
    const qint64 paletteOffset =
        mapped ? PictureLayout::PaletteOffset + PictureLayout::PaletteSize * paletteMap[PalletNo] : 0;
    QByteArray palette;
    if (!recordio::readPadded(palettes, paletteOffset, PictureLayout::PaletteSize, &palette, &problem))
        problems->append(problem);
    for (int i = 0; i < PaletteEntries; ++i) {
        const char* entry = palette.constData() + i * PaletteEntryBytes;
        stored.palette.red[i] = quint8(entry[0]);
        stored.palette.green[i] = quint8(entry[1]);
        stored.palette.blue[i] = quint8(entry[2]);
        stored.palette.fourth[i] = quint8(entry[3]);
    }
    stored.pixels = QByteArray(g.size, '\0');
    if (pictureNo < 0 || pictureNo >= g.count) {
        problems->append(numberMessage(pictureNo, g));
    } else if (!recordio::readPadded(store, g.base + qint64(pictureNo) * g.size, g.size, &stored.pixels,
                                     &problem)) {
        problems->append(problem);
    }
    return stored;
}

QString PictureConverter::storePath() const {
    return gamefolder::filePath(m_folder, gamefolder::kPictures);
}

QString PictureConverter::unwritableMessage(const QString& whatNot) const {
    return QStringLiteral("게임 폴더에 쓸 수 없으므로 %1.\n%2")
        .arg(whatNot, QDir::toNativeSeparators(m_folder));
}

bool PictureConverter::writePreview(const QByteArray& bytes) const {
    // Every render writes the whole picture over the file from its start, then cuts off what is left of a
    // longer picture. The file is never emptied first: on most file systems emptying a file and writing it
    // again makes the close wait for the disk, which cost a render milliseconds instead of microseconds.
    const QString path = previewPath();
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size() || !file.flush() ||
        (file.size() > bytes.size() && !file.resize(bytes.size())) || file.size() != bytes.size()) {
        return false;
    }
    return true;
}

// Reads the header and pixels of the preview file; true when they are a whole 8-bit picture of geometry g.
bool PictureConverter::previewHoldsPicture(const PictureGeometry& g, QByteArray* preview,
                                           QString* error) const {
    using namespace BmpLayout;
    const QString path = previewPath();
    const QString wrong = QStringLiteral("미리보기 파일에 %1×%2 그림이 들어 있지 않습니다.\n%3")
                              .arg(g.width)
                              .arg(g.height)
                              .arg(QDir::toNativeSeparators(path));
    if (recordio::fileSize(path) < PixelData + g.size) {
        setError(error, recordio::fileSize(path) < 0 ? recordio::missingFileMessage(path) : wrong);
        return false;
    }
    if (!recordio::readRecord(path, 0, PixelData + g.size, preview, error)) return false;
    const bool fits = preview->startsWith("BM") && le32(*preview, PixelOffset) == quint32(PixelData) &&
                      le32(*preview, Width) == quint32(g.width) &&
                      le32(*preview, Height) == quint32(g.height) && le16(*preview, BitsPerPixel) == 8 &&
                      le32(*preview, Compression) == 0;
    if (!fits) setError(error, wrong);
    return fits;
}

}  // namespace gamefiles
