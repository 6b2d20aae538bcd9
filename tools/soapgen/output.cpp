/*
 * Compares new content with the file on disk byte for byte and replaces the file only on a
 * difference, and turns text into quoted C++ literals for generated sources.
 */
#include "output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace soapgen {

bool WriteIfChanged(const std::string& path, const std::string& content) {
    {
        // A missing or unreadable file counts as changed. The block closes the reader before the
        // rename below replaces the file.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::string old((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
            if (old == content) {
                return false;
            }
        }
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out) {
            throw std::runtime_error("cannot write " + temp);
        }
    }
    std::filesystem::rename(temp, path);
    return true;
}

std::string Literal(const std::string& text) {
    std::string lit = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            char esc[8];
            // Always three digits, the most an octal escape takes, so a digit that follows stays
            // separate: byte 0xC3 becomes \303.
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            lit += esc;
        } else if (ch == '"' || ch == '\\') {
            lit += '\\';
            lit += ch;
        } else {
            lit += ch;
        }
    }
    return lit + "\"";
}

} // namespace soapgen
