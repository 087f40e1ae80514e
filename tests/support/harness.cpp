/*
 * Runs the real program as a child process and collects what it leaves behind: exit status,
 * combined output and an indexed screenshot. runAndShoot builds on runPixora, which first puts an
 * icon file and a configuration into the program directory and then starts the program through the
 * shell. That configuration comes from one extra run, cached in statics for the rest of the
 * process; it passes withConfig false, since otherwise runPixora and startConfigFile would call
 * each other without end.
 */
#include "support/harness.h"

#include <png.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

bool readShot(const std::string& path, Shot& shot) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // A true-colour PNG is refused here, as libpng would otherwise reduce it to a palette of its
    // own. No finish call follows, so the image has to be freed by hand.
    if (!(img.format & PNG_FORMAT_FLAG_COLORMAP)) { png_image_free(&img); return false; }
    // Must precede the size macros, which work from this format: one byte per pixel, three per
    // palette entry, so entry 2 lies at cmap[6] to cmap[8].
    img.format = PNG_FORMAT_RGB_COLORMAP;
    shot.w = img.width;
    shot.h = img.height;
    shot.px.assign(PNG_IMAGE_SIZE(img), 0);
    std::vector<uint8_t> cmap(PNG_IMAGE_COLORMAP_SIZE(img), 0);
    if (!png_image_finish_read(&img, nullptr, shot.px.data(), 0, cmap.data())) return false;
    for (unsigned i = 0; i < img.colormap_entries && i < 256; i++)
        for (int c = 0; c < 3; c++) shot.pal[i][c] = cmap[i * 3 + c];
    return true;
}

TempDir::TempDir() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/pixora-test-XXXXXX";
    path = mkdtemp(tmpl);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void copyIconFile(const std::string& dir) {
    namespace fs = std::filesystem;
    const fs::path kalla = fs::path(PIXORA_BIN).parent_path() / "PXICONER.PX";
    const fs::path mal = fs::path(dir) / "PXICONER.PX";
    std::error_code ec;
    if (fs::exists(kalla, ec) && !fs::exists(mal, ec)) fs::copy_file(kalla, mal, ec);
}

namespace {

// The directory of the cached PX.CFG. Death tests fork and their children run the static
// destructors on exit: only the process that made the directory removes it.
struct CfgCache {
    TempDir* dir = nullptr;
    pid_t agare = 0;
    ~CfgCache() {
        if (dir != nullptr && getpid() == agare) delete dir;
    }
};

}  // namespace

const std::string& startConfigFile() {
    static CfgCache cache;
    static std::string path;
    // dir is set before the run, so a failed first start is not repeated: later calls return the
    // empty path.
    if (cache.dir == nullptr) {
        cache.dir = new TempDir;
        cache.agare = getpid();
        // The notice of the missing file, then Esc and "Avsluta": the file is written at exit.
        const RunResult r = runPixora("key enter\nkey esc\nkey enter\n", cache.dir->path, "", "",
                                      true, false);
        std::error_code ec;
        // A missing file fails this test too, since file_size then returns the largest uintmax_t.
        if (r.status == 0 && std::filesystem::file_size(cache.dir->file("PX.CFG"), ec) == 8418)
            path = cache.dir->file("PX.CFG");
        else
            ADD_FAILURE() << "the first start gave no PX.CFG: " << r.output;
    }
    return path;
}

void copyStartConfig(const std::string& dir) {
    namespace fs = std::filesystem;
    const std::string& kalla = startConfigFile();
    const fs::path mal = fs::path(dir) / "PX.CFG";
    std::error_code ec;
    if (!kalla.empty() && !fs::exists(mal, ec)) fs::copy_file(kalla, mal, ec);
}

RunResult runPixora(const std::string& script, const std::string& cwd,
                    const std::string& progdir, const std::string& extraArgs, bool withIcons,
                    bool withConfig) {
    // Resolved as the child will see it after its cd: progdir "p" under cwd "/tmp/a" gives
    // "/tmp/a/p".
    const std::string dir =
        progdir.empty() ? cwd : progdir[0] == '/' ? progdir : cwd + "/" + progdir;
    if (withIcons)
        copyIconFile(dir);
    if (withConfig)
        copyStartConfig(dir);
    std::string scriptPath = cwd + "/script.txt";
    std::ofstream(scriptPath) << script;
    // extraArgs stays unquoted so that the shell splits it into separate arguments.
    std::string cmd = "cd '" + cwd + "' && '" PIXORA_BIN "' --headless --script '" + scriptPath +
                      "' --progdir '" + (progdir.empty() ? cwd : progdir) + "' " + extraArgs +
                      " 2>&1 </dev/null";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

Shot runAndShoot(const std::string& script, const TempDir& dir) {
    std::string shotPath = dir.file("shot.png");
    // An older picture must not pass for the result of this run.
    std::remove(shotPath.c_str());
    RunResult r = runPixora(script + "\nscreenshot " + shotPath + "\n", dir.path);
    EXPECT_EQ(r.status, 0) << r.output;
    Shot s;
    EXPECT_TRUE(readShot(shotPath, s)) << "no screenshot: " << r.output;
    return s;
}
