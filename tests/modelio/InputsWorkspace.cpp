/*
 * Splits CR LF text into lines and strips the three header lines of an input file, so tests can
 * compare file contents line by line or without the header.
 */
#include "tests/modelio/InputsWorkspace.h"

std::vector<std::string> CrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string BodyOf(const std::string& text)
{
    std::size_t pos = 0;
    for (int i = 0; i < 3 && pos != std::string::npos; ++i) {
        pos = text.find("\r\n", pos);
        if (pos != std::string::npos) pos += 2;
    }
    // Fewer than three CR LF in the text give an empty body.
    return pos == std::string::npos ? std::string() : text.substr(pos);
}
