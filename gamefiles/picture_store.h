#pragma once
// The game's pictures. "G_MAINDY.T8" holds every face and item picture as raw 8-bit palette indices, top
// row first, with no header: where a picture lies follows from its type alone. "P_main.t8" holds the
// palettes. Every picture the editor shows is first rendered into the preview file "_pic_.bmp" in the game
// folder (an ordinary 8-bit BMP), and every imported image passes through that file on its way back into
// the store. The preview file is the only file the editor ever creates.
//
// Picture store G_MAINDY.T8: picture n of a type starts at base + n * size; rows of `width` bytes follow
// each other without filler.
//   PicType 1  small face    64 x  80 =  5120 bytes from 24374192, face numbers 0 ... 845
//   PicType 2  big face     160 x 180 = 28800 bytes from     9392, face numbers 0 ... 845
//   PicType 3  item picture 120 x 120 = 14400 bytes from 60855068, item picture numbers 0 ... 254
//
// Palette file P_main.t8: palette k is 256 entries of 4 bytes at 1624 + 1024 k, each red, green, blue and a
// fourth byte that is passed on unchanged.
//
// Preview file _pic_.bmp (little-endian):
//    0 "BM" |  2 file size 1078 + w h |  6 reserved 0 | 10 pixel offset 1078 | 14 info size 40
//   18 width | 22 height (positive: bottom row first) | 26 planes 1 | 28 bits per pixel 8 | 30 compression 0
//   34 image size 0 | 38, 42 resolution 2834 per metre | 46 colours used 0 | 50 important colours 0
//   54 colour table: 256 x blue, green, red, fourth byte | 1078 pixels, one byte each, bottom row first

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

namespace gamefiles {

// Size and place of one picture type in the store.
struct PictureGeometry {
    int width = 0;
    int height = 0;
    qint64 size = 0;  // bytes per picture
    qint64 base = 0;  // offset of picture 0
    int count = 0;    // pictures of this type: numbers 0 ... count - 1
};

// The palette map: entries 0 ... 79 for the item pictures, entry kFacePalette for every face, the colours a
// face is rendered and an imported face matched in.
constexpr qint16 kFacePalette = 80;
constexpr int kPaletteMapSize = kFacePalette + 1;

namespace PictureTypes {
constexpr int SmallFace = 1, BigFace = 2, ItemPicture = 3;
constexpr PictureGeometry SmallFaceGeometry{64, 80, PictureLayout::SmallFaceSize,
                                            PictureLayout::SmallFaceOffset, PictureLayout::FaceCount};
constexpr PictureGeometry BigFaceGeometry{160, 180, PictureLayout::BigFaceSize, PictureLayout::BigFaceOffset,
                                          PictureLayout::FaceCount};
constexpr PictureGeometry ItemPictureGeometry{120, 120, PictureLayout::ItemPictureSize,
                                              PictureLayout::ItemPictureOffset,
                                              PictureLayout::ItemPictureCount};
static_assert(SmallFaceGeometry.width * SmallFaceGeometry.height == SmallFaceGeometry.size);
static_assert(BigFaceGeometry.width * BigFaceGeometry.height == BigFaceGeometry.size);
static_assert(ItemPictureGeometry.width * ItemPictureGeometry.height == ItemPictureGeometry.size);
// The big faces fill the store exactly up to the small faces.
static_assert(BigFaceGeometry.base + BigFaceGeometry.size * BigFaceGeometry.count == SmallFaceGeometry.base);

// The geometry of PicType 1, 2 or 3; nullptr for any other value.
constexpr const PictureGeometry* geometry(int PicType) {
    switch (PicType) {
        case SmallFace:
            return &SmallFaceGeometry;
        case BigFace:
            return &BigFaceGeometry;
        case ItemPicture:
            return &ItemPictureGeometry;
        default:
            return nullptr;
    }
}
}  // namespace PictureTypes

namespace BmpLayout {
constexpr int Signature = 0, FileSize = 2, Reserved = 6, PixelOffset = 10, InfoSize = 14, Width = 18,
              Height = 22, Planes = 26, BitsPerPixel = 28, Compression = 30, ImageSize = 34, XResolution = 38,
              YResolution = 42, ColoursUsed = 46, ImportantColours = 50;
constexpr int HeaderBytes = 54, InfoBytes = 40, ColourTable = 54, ColourTableBytes = 1024, PixelData = 1078;
constexpr int PixelsPerMetre = 2834;
static_assert(ColourTable == HeaderBytes && PixelData == ColourTable + ColourTableBytes);
}  // namespace BmpLayout

// One palette held as planes, the way the quantiser compares it.
struct PalettePlanes {
    std::array<quint8, 256> blue{};
    std::array<quint8, 256> green{};
    std::array<quint8, 256> red{};
    std::array<quint8, 256> fourth{};
};

// The nearest palette index of a colour, entry by entry: the distance is the largest of the three channel
// differences; an entry at most as far as the best so far replaces it (ties go to the later entry), and
// the first exact match ends the search.
int nearestPaletteIndex(const PalettePlanes& palette, int red, int green, int blue);

// The same rule, answered faster for a whole image: it yields exactly the index of nearestPaletteIndex.
// With the smallest distance m over all entries, that index is the first entry at distance 0 when m is 0
// and the last entry at distance m otherwise. Colour space is cut into cells of 16 x 16 x 16 colours inside
// parents of 32 x 32 x 32; the first colour that falls into a cell lists, in palette order, the entries
// that can be nearest to some colour of the cell (taken from its parent's list), and every colour of the
// cell then measures only those, sixteen at a time. A new palette forgets every list.
class PaletteMatcher {
public:
    PaletteMatcher();
    void setPalette(const PalettePlanes& palette);
    int nearest(int red, int green, int blue);

private:
    static constexpr int ChunkEntries = 16, MaxChunks = 256 / ChunkEntries;
    // Sixteen entries of a list side by side, the way one comparison step loads them. A list is padded to
    // whole chunks with copies of its last entry, which share that entry's index and so never change which
    // index wins.
    struct alignas(64) Chunk {
        std::array<quint8, ChunkEntries> red, green, blue, index;
    };
    // Cell sides, coarse to fine, as shifts of a channel value: each level's lists are taken from the level
    // before, the first level's from the whole palette. The cells of all levels lie in one table.
    static constexpr std::array<int, 2> LevelShift{5, 4};
    static constexpr int Levels = int(LevelShift.size());
    static constexpr std::array<int, Levels + 1> FirstCell = [] {
        std::array<int, Levels + 1> first{};
        for (int level = 0; level < Levels; ++level)
            first[level + 1] = first[level] + (1 << 3 * (8 - LevelShift[level]));
        return first;
    }();
    static constexpr int CountBits = 9;  // a list holds 1 ... 256 entries
    static constexpr quint32 CountMask = (1u << CountBits) - 1;

    // A cell's list: built while its generation is the matcher's, then count entries from chunk first on.
    struct Cell {
        quint32 generation = 0;
        quint32 list = 0;  // first << CountBits | count
    };

    quint32 build(int level, quint8 red, quint8 green, quint8 blue);
    quint32 keepPossible(const Chunk* in, int count, const std::array<int, 3>& low, int side);
    static int scan(const Chunk* chunks, int count, quint8 red, quint8 green, quint8 blue);

    quint32 m_generation = 0;
    std::array<Chunk, MaxChunks> m_palette;
    std::array<Cell, FirstCell[Levels]> m_cells{};
    // The chunks of every list built since the palette was set: the first m_used of them. The vector grows
    // only before a list is built, never while one is read.
    std::vector<Chunk> m_pool;
    quint32 m_used = 0;
};

// The colours and pixels of one stored picture as a render reads them: palette PaletteMap[PalletNo] of the
// palette file (its first 1024 bytes for an index outside the map) and picture pictureNo of geometry g of
// the store, top row first. Whatever a source does not hold stays 0, and its Korean message (or the one for
// a picture number out of range) is added to problems.
struct StoredPicture {
    PalettePlanes palette;
    QByteArray pixels;
};
StoredPicture readStoredPicture(const recordio::Source& palettes, const recordio::Source& store,
                                const PictureGeometry& g, int pictureNo, int PalletNo,
                                const std::array<qint16, kPaletteMapSize>& paletteMap, QStringList* problems);

// Renders stored pictures into the preview file, quantises images into it and stores its pixels back.
// Every routine opens the files it needs and closes them before it returns; the game's files are only ever
// read, except the one picture that TolBmpDataSave writes in place (storePatch hands the same bytes to a
// caller that writes them together with another file).
class PictureConverter {
public:
    explicit PictureConverter(const QString& gameFolder);

    // Builds the BMP header template and the palette map; the constructor has already run it.
    void 서브_BMP파일헤더지정_루틴();

    // Renders picture PicDataNo of PicType with palette PaletteMap[PalletNo] into the preview file and keeps
    // that palette as CurrentPalette. An item picture (PicType 3) always uses its own number as the palette
    // map index, so for it PalletNo is the picture number and PicDataNo is not used. A PalletNo outside the
    // map (above 80 or negative) takes the first 1024 bytes of P_main.t8 as the colour table. The preview
    // file is always written whole; a missing or short source leaves zeros in its place and returns false
    // with a Korean text that names the file. When the preview file cannot be written (a read-only game
    // folder) the picture is still rendered into renderedImage(), conversions and stores are refused until
    // a render writes the file again, and only the first such render returns false, with a text saying
    // that the game folder cannot be written and saves will be refused: every panel tells it once.
    bool TolBmpHeader(qint16 PicType, qint16 PicDataNo, qint16 PalletNo, QString* error = nullptr);

    // Renders the picture TolBmpHeader would (the same arguments, the same pixels and colours) into *image
    // alone: neither the preview file nor this converter changes, so it works on a game folder that cannot
    // be written. A missing or short source leaves zeros and returns false with the same Korean text.
    bool renderImage(qint16 PicType, qint16 PicDataNo, qint16 PalletNo, QImage* image,
                     QString* error = nullptr) const;

    // Replaces each pixel of the work image (already scaled to the size of PicType) by the nearest colour of
    // CurrentPalette and writes the indices into the pixel area of the preview file, bottom row first. The
    // preview file must hold a picture of that type, rendered by this converter.
    bool TolRgbDataLoad(qint16 PicType, const QImage& 가상사진, QString* error = nullptr);

    // Writes the pixels of the preview file into stored picture PicDataNo of PicType: only that picture's
    // bytes of G_MAINDY.T8 change. Writes nothing and returns false on any failure, also when this
    // converter's last render failed to write the preview file.
    bool TolBmpDataSave(qint16 PicType, qint16 PicDataNo, QString* error = nullptr);
    // What TolBmpDataSave would write, without writing it: the preview file's pixels as stored picture
    // PicDataNo of PicType, and where they go in G_MAINDY.T8. Fails as TolBmpDataSave does before it writes.
    bool storePatch(qint16 PicType, qint16 PicDataNo, recordio::Patch* patch, QString* error = nullptr) const;
    QString storePath() const;

    QString previewPath() const;
    // The picture of the last TolBmpHeader, or of the TolRgbDataLoad after it, as the preview file holds it
    // (an 8-bit image with its palette); also when the preview file could not be written.
    const QImage& renderedImage() const { return m_rendered; }
    const std::array<qint16, kPaletteMapSize>& paletteMap() const { return PaletteMap; }
    const PalettePlanes& currentPalette() const { return CurrentPalette; }

private:
    bool writePreview(const QByteArray& bytes) const;
    // "The game folder cannot be written, so <whatNot>", naming the folder.
    QString unwritableMessage(const QString& whatNot) const;
    bool previewHoldsPicture(const PictureGeometry& g, QByteArray* preview, QString* error) const;

    QString m_folder;
    QByteArray m_headerTemplate;
    std::array<qint16, kPaletteMapSize> PaletteMap{};
    PalettePlanes CurrentPalette;
    QImage m_rendered;
    bool m_previewDamaged = false;  // the last render failed while writing the preview file
    bool m_unwritableTold = false;  // a failed preview write was reported; reset by a render that writes
    int m_renderedType = 0;  // PicType of the last render, whose palette CurrentPalette holds; 0 before any
    PaletteMatcher m_matcher;
};

}  // namespace gamefiles
