// mkiconer — builds the icon file PXICONER.PX from the pixel-art sources in art/icons.
// Usage: mkiconer OUT.PX DIR. DIR holds one text file per entry, named NN_name.txt with NN
// 00..37 the entry's place in the file. A source file: '#' comment lines and legend lines
// "<char> <palette index> [name]", then a line "--", then the picture, one character per
// pixel.
// The file written: "PX", word 38, then per entry a word byte count and an image block
// (word width-1, word height-1, pixels row by row, zero-padded to the device's image size).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kIconFilAnt = 38;
constexpr int kKnappIconer = 18;  // entries 0..17 are draw-command pictures, 22x22 each
constexpr int kKnappIconSize = 22;

struct bildStruct {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
};

[[noreturn]] void fel(const std::string& vad) {
    std::fprintf(stderr, "mkiconer: %s\n", vad.c_str());
    std::exit(1);
}

bildStruct lasBild(const fs::path& fil) {
    std::ifstream in(fil);
    if (!in) fel("cannot read " + fil.string());
    std::map<char, int> legend;
    std::vector<std::string> rader;
    bool bild = false;
    std::string rad;
    for (int nr = 1; std::getline(in, rad); nr++) {
        if (!rad.empty() && rad.back() == '\r') rad.pop_back();
        const std::string plats = fil.string() + ":" + std::to_string(nr);
        if (bild) {
            if (!rad.empty()) rader.push_back(rad);
            continue;
        }
        if (rad.empty() || rad[0] == '#') continue;
        if (rad == "--") {
            bild = true;
            continue;
        }
        char* slut = nullptr;
        const long index =
            rad.size() > 2 && rad[1] == ' ' ? std::strtol(rad.c_str() + 2, &slut, 10) : -1;
        if (index < 0 || index > 255 || (*slut != '\0' && *slut != ' '))
            fel(plats + ": a legend line is '<char> <0..255> [name]'");
        if (legend.count(rad[0]))
            fel(plats + ": '" + std::string(1, rad[0]) + "' is already in the legend");
        legend[rad[0]] = (int)index;
    }
    if (rader.empty()) fel(fil.string() + ": no picture after '--'");
    bildStruct b;
    b.w = (int)rader[0].size();
    b.h = (int)rader.size();
    for (int y = 0; y < b.h; y++) {
        if ((int)rader[y].size() != b.w)
            fel(fil.string() + ": picture row " + std::to_string(y + 1) + " is not " +
                std::to_string(b.w) + " wide");
        for (char c : rader[y]) {
            auto it = legend.find(c);
            if (it == legend.end())
                fel(fil.string() + ": '" + std::string(1, c) + "' is not in the legend");
            b.px.push_back((unsigned char)it->second);
        }
    }
    return b;
}

// The image block as the graphics device stores it, in its image-size buffer.
std::vector<unsigned char> imageBlock(const bildStruct& b) {
    const size_t storlek = (size_t)(b.w + 7) / 8 * 8 * b.h + 6;
    if (storlek > 0xFFFF) fel("a picture is too large for one entry");
    std::vector<unsigned char> block(storlek, 0);
    block[0] = (unsigned char)(b.w - 1);
    block[1] = (unsigned char)((b.w - 1) >> 8);
    block[2] = (unsigned char)(b.h - 1);
    block[3] = (unsigned char)((b.h - 1) >> 8);
    std::copy(b.px.begin(), b.px.end(), block.begin() + 4);
    return block;
}

void skrivOrd(std::ofstream& ut, unsigned v) {
    ut.put((char)(v & 0xFF));
    ut.put((char)(v >> 8));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) fel("usage: mkiconer OUT.PX DIR");
    fs::path filer[kIconFilAnt];
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(argv[2], ec)) {
        const std::string namn = e.path().filename().string();
        if (e.path().extension() != ".txt") continue;
        if (namn.size() < 4 || !std::isdigit((unsigned char)namn[0]) ||
            !std::isdigit((unsigned char)namn[1]) || namn[2] != '_')
            fel(namn + ": source names start with the entry number, NN_");
        const int nr = (namn[0] - '0') * 10 + (namn[1] - '0');
        if (nr >= kIconFilAnt) fel(namn + ": the icon file has entries 00..37 only");
        if (!filer[nr].empty()) fel(namn + ": entry " + std::to_string(nr) + " has two sources");
        filer[nr] = e.path();
    }
    if (ec) fel(std::string("cannot list ") + argv[2]);

    std::vector<std::vector<unsigned char>> block;
    for (int nr = 0; nr < kIconFilAnt; nr++) {
        if (filer[nr].empty()) fel("no source for entry " + std::to_string(nr));
        bildStruct b = lasBild(filer[nr]);
        if (nr < kKnappIconer && (b.w != kKnappIconSize || b.h != kKnappIconSize))
            fel(filer[nr].string() + ": a draw-command picture is 22x22");
        block.push_back(imageBlock(b));
    }

    // Written beside the target and renamed, so a failed run leaves no half file.
    const std::string ny = std::string(argv[1]) + ".ny";
    {
        std::ofstream ut(ny, std::ios::binary | std::ios::trunc);
        if (!ut) fel("cannot create " + ny);
        ut.write("PX", 2);
        skrivOrd(ut, kIconFilAnt);
        for (const std::vector<unsigned char>& b : block) {
            skrivOrd(ut, (unsigned)b.size());
            ut.write((const char*)b.data(), (std::streamsize)b.size());
        }
        if (!ut.flush()) fel("cannot write " + ny);
    }
    fs::rename(ny, argv[1], ec);
    if (ec) fel(std::string("cannot replace ") + argv[1]);
    return 0;
}
