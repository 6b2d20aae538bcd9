/*
 * Turns a picture into PDF image objects: the pixels go out as one 8-bit RGB stream, and
 * transparency as a separate gray stream that the RGB dictionary names under /SMask. The mask is
 * reserved and written first, because its number has to be in the dictionary before the RGB stream
 * is written.
 */
#include "report/pdfimage.h"

#include "report/pdfwriter.h"

#include <string>

namespace report {

namespace {

// The rows of `image` without the padding QImage keeps at the end of each row.
std::string Samples(const QImage& image, int bytesPerPixel) {
    // A row 5 pixels wide gives 15 bytes in RGB888, though its 32-bit aligned scan line takes 16.
    const auto rowBytes = static_cast<std::size_t>(image.width() * bytesPerPixel);
    std::string samples;
    samples.reserve(rowBytes * static_cast<std::size_t>(image.height()));
    for (int row = 0; row < image.height(); ++row) {
        samples.append(reinterpret_cast<const char*>(image.constScanLine(row)), rowBytes);
    }
    return samples;
}

bool HasTransparentPixels(const QImage& alpha) {
    for (int row = 0; row < alpha.height(); ++row) {
        const uchar* line = alpha.constScanLine(row);
        for (int column = 0; column < alpha.width(); ++column) {
            if (line[column] != 0xFF) {
                return true;
            }
        }
    }
    return false;
}

std::string ImageDictionary(const QImage& image, const char* colorSpace) {
    return "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width()) + " /Height " +
           std::to_string(image.height()) + " /ColorSpace " + colorSpace +
           " /BitsPerComponent 8 /Interpolate true";
}

} // namespace

void WritePdfImage(PdfWriter& writer, int number, const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::string dictionary = ImageDictionary(rgb, "/DeviceRGB");
    // An alpha channel alone is not enough for a mask: a picture whose alpha bytes are all 0xFF is
    // written as plain RGB.
    if (picture.hasAlphaChannel()) {
        const QImage alpha = picture.convertToFormat(QImage::Format_Alpha8);
        if (HasTransparentPixels(alpha)) {
            const int mask = writer.ReserveObject();
            writer.WriteStream(mask, ImageDictionary(alpha, "/DeviceGray"), Samples(alpha, 1));
            dictionary += " /SMask " + std::to_string(mask) + " 0 R";
        }
    }
    writer.WriteStream(number, dictionary, Samples(rgb, 3));
}

} // namespace report
