/*
 * Encodes equally sized frames as an animated GIF89a. All frames are converted to RGB32, and one
 * 256-entry global palette is built from the pixel counts of every frame. Each pixel is mapped to
 * its nearest palette index through a cache shared by all frames. Each frame's indices are
 * LZW-compressed and written after a graphic control block that carries the shared delay. putWord
 * writes the little-endian 16-bit fields the format uses throughout.
 */
#include "GifWriter.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <vector>

namespace {

void putWord(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// The 256 most frequent colours of the frames, exactly as they are: the
// large areas (the resting field's gradient) keep every step of their
// colour, and only rare antialiased pixels fall to a near neighbour.
std::vector<QRgb> choosePalette(const QList<QImage>& frames)
{
    QHash<QRgb, qint64> counts;
    for (const QImage& frame : frames)
        for (int y = 0; y < frame.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                ++counts[row[x] & RGB_MASK];
        }
    std::vector<std::pair<qint64, QRgb>> ranked;
    ranked.reserve(counts.size());
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        ranked.emplace_back(it.value(), it.key());
    // Ties go to the smaller colour value, so the palette does not depend on the hash's iteration
    // order.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<QRgb> palette;
    for (const auto& entry : ranked) {
        if (palette.size() == 256)
            break;
        palette.push_back(entry.second);
    }
    // The header always declares 256 entries, so a shorter list is padded with black.
    palette.resize(256, 0);
    return palette;
}

int nearest(const std::vector<QRgb>& palette, QRgb colour, QHash<QRgb, int>& cache)
{
    // The cache persists across all frames, so each distinct colour is searched only once.
    if (const auto found = cache.constFind(colour); found != cache.constEnd())
        return *found;
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < int(palette.size()); ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        // Squared differences are weighted 3, 4 and 2 for red, green and blue; the largest
        // possible value, 585225, fits in an int. On a tie the lower index wins, so a colour
        // already in the palette maps to itself.
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    cache.insert(colour, best);
    return best;
}

// LZW codes, least significant bit first, packed into sub-blocks.
class CodeWriter {
public:
    void write(int code, int size)
    {
        // After each write fewer than 8 bits remain, so a code of at most 12 bits never overflows
        // the 32-bit buffer.
        buffer_ |= quint32(code) << bits_;
        bits_ += size;
        while (bits_ >= 8) {
            bytes_.append(char(buffer_ & 0xFF));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }
    QByteArray finish()
    {
        if (bits_ > 0)
            bytes_.append(char(buffer_ & 0xFF));
        QByteArray blocks;
        // Each sub-block carries at most 255 bytes behind its length byte, and a zero byte ends
        // the data.
        for (qsizetype at = 0; at < bytes_.size(); at += 255) {
            const qsizetype length = qMin<qsizetype>(255, bytes_.size() - at);
            blocks.append(char(length));
            blocks.append(bytes_.mid(at, length));
        }
        blocks.append(char(0));
        return blocks;
    }

private:
    quint32 buffer_ = 0;
    int bits_ = 0;
    QByteArray bytes_;
};

// Compresses 8-bit indices. The code size grows when the last assigned code
// reaches the current limit, which keeps encoder and decoder in step (the
// decoder adds its entry one code later but counts from one lower).
QByteArray compress(const std::vector<quint8>& indices)
{
    // The clear and end codes follow the 256 literal indices, so assigned codes start at 258.
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    CodeWriter out;
    QHash<quint32, int> dictionary;
    int codeSize = 9;
    int lastCode = kEnd;
    out.write(kClear, codeSize);
    int current = indices.empty() ? 0 : indices[0];
    auto assign = [&](int prefix, int next) {
        // The key packs a prefix code of up to 12 bits and the next index into one number.
        dictionary.insert((quint32(prefix) << 8) | quint32(next), ++lastCode);
        // Example: with 9 bits the codes go up to 511, and assigning 512 switches writing to 10
        // bits.
        if (lastCode >= (1 << codeSize) && codeSize < 12)
            ++codeSize;
    };
    for (size_t i = 1; i < indices.size(); ++i) {
        const int next = indices[i];
        const auto found = dictionary.constFind((quint32(current) << 8) | quint32(next));
        if (found != dictionary.constEnd()) {
            current = *found;
            continue;
        }
        out.write(current, codeSize);
        assign(current, next);
        // Once code 4095 is taken the table is full. A clear code, written at 12 bits, then resets
        // the table and the code size.
        if (lastCode == 4095) {
            out.write(kClear, codeSize);
            dictionary.clear();
            codeSize = 9;
            lastCode = kEnd;
        }
        current = next;
    }
    out.write(current, codeSize);
    ++lastCode;  // the decoder adds an entry for this last code too
    if (lastCode >= (1 << codeSize) && codeSize < 12)
        ++codeSize;
    out.write(kEnd, codeSize);
    return out.finish();
}

}  // namespace

QByteArray EncodeGif(const QList<QImage>& frames, int delayCs)
{
    if (frames.isEmpty())
        return {};
    QList<QImage> rgb;
    for (const QImage& frame : frames)
        rgb.append(frame.convertToFormat(QImage::Format_RGB32));
    // The first frame's size is used for every frame.
    const int width = rgb.first().width();
    const int height = rgb.first().height();
    const std::vector<QRgb> palette = choosePalette(rgb);

    QByteArray out("GIF89a");
    putWord(out, width);
    putWord(out, height);
    out.append(char(0xF7));  // global table of 256 colours, 8 bits per channel
    out.append(char(0));
    out.append(char(0));
    for (QRgb colour : palette) {
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    QHash<QRgb, int> cache;
    for (const QImage& frame : rgb) {
        out.append("\x21\xF9\x04\x04", 4);  // graphic control: keep the frame
        putWord(out, delayCs);
        // The transparent index is ignored because its flag is off, and the zero byte ends the
        // block.
        out.append(char(0));
        out.append(char(0));
        // The image descriptor places each frame at the origin, covering the whole screen, with no
        // local table and no interlacing.
        out.append(char(0x2C));
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, width);
        putWord(out, height);
        out.append(char(0));
        std::vector<quint8> indices;
        indices.reserve(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < width; ++x)
                indices.push_back(quint8(nearest(palette, row[x] & RGB_MASK, cache)));
        }
        // A minimum code size of 8 matches the clear code 256 that compress uses.
        out.append(char(8));
        out.append(compress(indices));
    }
    out.append(char(0x3B));
    return out;
}
