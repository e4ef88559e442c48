// The whole of a text file for the command-line tools, or a message naming the tool and the file.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace tools {

inline bool ReadText(const char* tool, const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", tool, path.c_str());
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace tools
