// mkappicon — renders one of the program's pixel-art icons (art/icons/NN_name.txt, the format
// mkiconer reads) as the desktop's application icon: RGBA PNG files of the given sizes, the
// picture scaled by the largest whole factor that fits and centred, or shrunk by nearest
// neighbour where the size is below the picture's. The colours are the program's start palette;
// the face colour around the picture (reached from its border) becomes transparent.
// Usage: mkappicon SRC.txt OUTDIR SIZE... writes OUTDIR/SIZExSIZE/apps/pixora.png.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "palette/palette.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFaceFarg = 254;  // the interface's face colour: the icons' background

struct bildStruct {
    int w = 0, h = 0;
    std::vector<int> px;        // palette index, or -1 where transparent
};

[[noreturn]] void fel(const std::string& vad) {
    std::fprintf(stderr, "mkappicon: %s\n", vad.c_str());
    std::exit(1);
}

bildStruct lasBild(const std::string& fil) {
    std::ifstream in(fil);
    if (!in) fel("cannot read " + fil);
    std::map<char, int> legend;
    std::vector<std::string> rader;
    bool bild = false;
    std::string rad;
    while (std::getline(in, rad)) {
        if (!rad.empty() && rad.back() == '\r') rad.pop_back();
        if (bild) {
            if (!rad.empty()) rader.push_back(rad);
        } else if (rad == "--") {
            bild = true;
        } else if (!rad.empty() && rad[0] != '#') {
            const long index = rad.size() > 2 ? std::strtol(rad.c_str() + 2, nullptr, 10) : -1;
            if (rad[1] != ' ' || index < 0 || index > 255) fel(fil + ": bad legend line: " + rad);
            legend[rad[0]] = (int)index;
        }
    }
    if (rader.empty()) fel(fil + ": no picture after '--'");
    bildStruct b;
    b.w = (int)rader[0].size();
    b.h = (int)rader.size();
    for (const std::string& r : rader) {
        if ((int)r.size() != b.w) fel(fil + ": the picture's rows differ in width");
        for (char c : r) {
            auto it = legend.find(c);
            if (it == legend.end()) fel(fil + ": '" + std::string(1, c) + "' is not in the legend");
            b.px.push_back(it->second);
        }
    }
    return b;
}

// The face colour that touches the border, and all of it joined to that, is the background.
void gorGenomskinlig(bildStruct& b) {
    std::vector<int> stack;
    for (int x = 0; x < b.w; x++) stack.insert(stack.end(), {x, (b.h - 1) * b.w + x});
    for (int y = 0; y < b.h; y++) stack.insert(stack.end(), {y * b.w, y * b.w + b.w - 1});
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        if (b.px[i] != kFaceFarg) continue;
        b.px[i] = -1;
        const int x = i % b.w, y = i / b.w;
        if (x > 0) stack.push_back(i - 1);
        if (x < b.w - 1) stack.push_back(i + 1);
        if (y > 0) stack.push_back(i - b.w);
        if (y < b.h - 1) stack.push_back(i + b.w);
    }
}

int dac8(int v) { return v * 4 + v / 16; }

void skrivPng(const bildStruct& b, int n, const fs::path& ut) {
    const int stor = b.w > b.h ? b.w : b.h;
    // Whole factors keep every pixel square; below the picture's size each target pixel takes
    // the source pixel under its centre.
    const int k = n / stor;
    const int bw = k >= 1 ? b.w * k : b.w * n / stor, bh = k >= 1 ? b.h * k : b.h * n / stor;
    const int x0 = (n - bw) / 2, y0 = (n - bh) / 2;
    std::vector<unsigned char> rgba((size_t)n * n * 4, 0);
    for (int y = 0; y < bh; y++)
        for (int x = 0; x < bw; x++) {
            const int sx = k >= 1 ? x / k : (2 * x + 1) * b.w / (2 * bw);
            const int sy = k >= 1 ? y / k : (2 * y + 1) * b.h / (2 * bh);
            const int c = b.px[sy * b.w + sx];
            if (c < 0) continue;
            unsigned char* p = &rgba[((size_t)(y0 + y) * n + x0 + x) * 4];
            p[0] = (unsigned char)dac8(gPal[c].r);
            p[1] = (unsigned char)dac8(gPal[c].g);
            p[2] = (unsigned char)dac8(gPal[c].b);
            p[3] = 255;
        }
    std::error_code ec;
    fs::create_directories(ut.parent_path(), ec);
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)n;
    img.height = (png_uint_32)n;
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, ut.c_str(), 0, rgba.data(), 0, nullptr))
        fel("cannot write " + ut.string() + ": " + img.message);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) fel("usage: mkappicon SRC.txt OUTDIR SIZE...");
    gSetDefaultPal();
    bildStruct b = lasBild(argv[1]);
    gorGenomskinlig(b);
    for (int i = 3; i < argc; i++) {
        const int n = std::atoi(argv[i]);
        if (n < 1 || n > 1024) fel(std::string("bad size: ") + argv[i]);
        const std::string storlek = std::to_string(n) + "x" + std::to_string(n);
        skrivPng(b, n, fs::path(argv[2]) / storlek / "apps" / "pixora.png");
    }
    return 0;
}
