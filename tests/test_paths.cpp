// Where the program keeps its icon file and PX.CFG: beside itself in a build or a portable
// copy; installed, the icon file in the data directory and PX.CFG in the user's configuration
// directory; with --progdir always in that directory; the sessions beside PX.CFG or in the
// user's state directory. In process through gSetProgFiles and gSetSessionPath, and end to end
// with copies of the program started without --progdir.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"

namespace {

namespace fs = std::filesystem;

void skrivTom(const std::string& path) { std::ofstream(path, std::ios::binary) << "x"; }

// An environment variable set or unset for one test, and put back afterwards.
struct EnvVar {
    std::string namn;
    bool fanns;
    std::string varde;
    explicit EnvVar(const char* n) : namn(n) {
        const char* v = std::getenv(n);
        fanns = v != nullptr;
        if (fanns) varde = v;
    }
    ~EnvVar() {
        if (fanns) setenv(namn.c_str(), varde.c_str(), 1);
        else unsetenv(namn.c_str());
    }
    void satt(const char* v) {
        if (v != nullptr) setenv(namn.c_str(), v, 1);
        else unsetenv(namn.c_str());
    }
};

// A program directory, a data directory and a home in a temporary tree; the paths of the
// program files as the tests found them are put back at the end.
struct Paths : testing::Test {
    TempDir tmp;
    std::string prog, data, home, xdg;
    EnvVar xdgVar{"XDG_CONFIG_HOME"}, homeVar{"HOME"};
    char progPath[sizeof gProgPath], iconPath[sizeof gIconPath], cfgPath[sizeof gCfgPath];

    void SetUp() override {
        std::memcpy(progPath, gProgPath, sizeof progPath);
        std::memcpy(iconPath, gIconPath, sizeof iconPath);
        std::memcpy(cfgPath, gCfgPath, sizeof cfgPath);
        prog = tmp.file("usr/bin");
        data = tmp.file("usr/share/pixora");
        home = tmp.file("home");
        xdg = tmp.file("xdg");
        for (const std::string& d : {prog, data, home})
            fs::create_directories(d);
        std::snprintf(gProgPath, sizeof gProgPath, "%s/", prog.c_str());
        xdgVar.satt(xdg.c_str());
        homeVar.satt(home.c_str());
    }
    void TearDown() override {
        std::memcpy(gProgPath, progPath, sizeof progPath);
        std::memcpy(gIconPath, iconPath, sizeof iconPath);
        std::memcpy(gCfgPath, cfgPath, sizeof cfgPath);
    }
};

TEST_F(Paths, ProgdirKeepsBothFilesThere) {
    // Even where the program would count as installed and its icon file is missing.
    gSetProgFiles(true, data.c_str(), prog.c_str());
    EXPECT_EQ(std::string(gIconPath), prog + "/PXICONER.PX");
    EXPECT_EQ(std::string(gCfgPath), prog + "/PX.CFG");
    EXPECT_STREQ(gDefCfgPath, "");
}

TEST_F(Paths, PortableCopyKeepsBothFilesBesideItself) {
    skrivTom(prog + "/PXICONER.PX");
    gSetProgFiles(false, data.c_str(), tmp.file("elsewhere/bin").c_str());
    EXPECT_EQ(std::string(gIconPath), prog + "/PXICONER.PX");
    EXPECT_EQ(std::string(gCfgPath), prog + "/PX.CFG");
    EXPECT_STREQ(gDefCfgPath, "") << "a portable copy has no installed default";
}

// The installed directory is recognised by what it is, not by how it is spelt; it may be
// writable (root, or a prefix in the user's home) and still gets no PX.CFG.
TEST_F(Paths, InstalledProgramUsesTheDataAndConfigDirectories) {
    fs::create_directory_symlink(tmp.file("usr"), tmp.file("link"));
    const std::string binDir = tmp.file("link/./bin/");
    gSetProgFiles(false, data.c_str(), binDir.c_str());
    EXPECT_EQ(std::string(gIconPath), data + "/PXICONER.PX");
    EXPECT_EQ(std::string(gCfgPath), xdg + "/pixora/PX.CFG");
    EXPECT_EQ(std::string(gDefCfgPath), data + "/PX.CFG");

    // An icon file beside the installed program comes first.
    skrivTom(prog + "/PXICONER.PX");
    gSetProgFiles(false, data.c_str(), binDir.c_str());
    EXPECT_EQ(std::string(gIconPath), prog + "/PXICONER.PX");
}

// Installed under another prefix than the build's (cmake --install --prefix, or moved): the
// data directory is where the build's sits relative to its bin directory.
TEST_F(Paths, AnInstallationUnderAnotherPrefixFindsItsDataBesideItsBin) {
    struct Fall {
        const char* bygdData;
        const char* bygdBin;
        bool installerad;
    };
    const Fall fall[] = {
        {"/opt/px/share/pixora", "/opt/px/bin", true},
        {"/opt/px/data/pixora", "/opt/px/bin", false},   // no data/pixora beside usr/bin
        {"/opt/px/share/pixora", "/opt/px/sbin", false}, // the program's directory is not sbin
        {"/var/pixora", "/opt/px/bin", false},           // the data is not under the prefix
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(std::string(f.bygdData) + " " + f.bygdBin);
        gSetProgFiles(false, f.bygdData, f.bygdBin);
        if (f.installerad) {
            EXPECT_EQ(std::string(gIconPath), data + "/PXICONER.PX");
            EXPECT_EQ(std::string(gCfgPath), xdg + "/pixora/PX.CFG");
            EXPECT_EQ(std::string(gDefCfgPath), data + "/PX.CFG");
        } else {
            EXPECT_EQ(std::string(gCfgPath), prog + "/PX.CFG");
            EXPECT_STREQ(gDefCfgPath, "");
        }
    }
}

TEST_F(Paths, ConfigDirectoryIsXdgConfigHomeElseDotConfig) {
    struct Fall {
        const char* xdg;
        std::string cfg;
    };
    const Fall fall[] = {
        {"/abs/cfg", "/abs/cfg/pixora/PX.CFG"},
        {nullptr, home + "/.config/pixora/PX.CFG"},
        {"", home + "/.config/pixora/PX.CFG"},
        {"relative/cfg", home + "/.config/pixora/PX.CFG"},  // a relative one is ignored
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.xdg != nullptr ? f.xdg : "(unset)");
        xdgVar.satt(f.xdg);
        gSetProgFiles(false, data.c_str(), prog.c_str());
        EXPECT_EQ(std::string(gCfgPath), f.cfg);
    }
}

// The sessions live beside PX.CFG when PX.CFG is beside the program; an installed program keeps
// them in the user's state directory.
TEST_F(Paths, SessionsBesidePxCfgOrInTheStateDirectory) {
    EnvVar stateVar{"XDG_STATE_HOME"};
    char sessionPath[sizeof gSessionPath];
    std::memcpy(sessionPath, gSessionPath, sizeof sessionPath);
    struct Fall {
        const char* vad;
        bool progDir;
        std::string binDir;
        const char* state;
        std::string sessioner;
    };
    const Fall fall[] = {
        {"--progdir", true, prog, "/abs/state", prog + "/SESSION/"},
        {"portable", false, tmp.file("elsewhere/bin"), "/abs/state", prog + "/SESSION/"},
        {"installed", false, prog, "/abs/state", "/abs/state/pixora/"},
        {"installed, no XDG_STATE_HOME", false, prog, nullptr, home + "/.local/state/pixora/"},
        {"installed, relative", false, prog, "rel/state", home + "/.local/state/pixora/"},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        stateVar.satt(f.state);
        gSetProgFiles(f.progDir, data.c_str(), f.binDir.c_str());
        gSetSessionPath();
        EXPECT_EQ(std::string(gSessionPath), f.sessioner);
    }
    std::memcpy(gSessionPath, sessionPath, sizeof sessionPath);
}

TEST_F(Paths, ConfigDirectoryIsMadeWhenNeeded) {
    const std::string cfgDir = tmp.file("a/b/pixora");
    std::snprintf(gCfgPath, sizeof gCfgPath, "%s/PX.CFG", cfgDir.c_str());
    gMakeCfgDir();
    struct stat st{};
    ASSERT_EQ(stat(cfgDir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(cfgDir + "/PX.CFG")) << "only the directories";

    gCfgPath[0] = '\0';  // not chosen yet: nothing to make
    gMakeCfgDir();
}

// ==== [SECTION] A copy of the program, started without --progdir

// The copy in dir/app with the icon file beside it; started in dir with its own config and
// home directories, it acknowledges the notice of the missing PX.CFG and ends at once, which
// writes PX.CFG. Run as nobody when asNobody and the tests run as root.
struct Kopia {
    TempDir tmp;
    std::string app = tmp.file("app"), cfg = tmp.file("cfg"), home = tmp.file("home");
    Kopia() {
        fs::create_directories(app);
        fs::create_directories(cfg);
        fs::create_directories(home);
        fs::copy_file(PIXORA_BIN, app + "/pixora");
        copyIconFile(app);
        std::ofstream(tmp.file("script.txt")) << "key enter\nkey esc\nkey enter\n";
    }
    ~Kopia() { fs::permissions(app, fs::perms::owner_all, fs::perm_options::add); }
    RunResult kor(bool asNobody) {
        std::string vem;
        if (asNobody && geteuid() == 0) {
            vem = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
            fs::permissions(tmp.path, fs::perms::all, fs::perm_options::replace);
            fs::permissions(cfg, fs::perms::all, fs::perm_options::replace);
            fs::permissions(home, fs::perms::all, fs::perm_options::replace);
        }
        const std::string cmd = "cd '" + tmp.path + "' && XDG_CONFIG_HOME='" + cfg + "/x' HOME='" +
                                home + "' " + vem + "'" + app + "/pixora' --headless --script '" +
                                tmp.file("script.txt") + "' 2>&1 </dev/null";
        RunResult r;
        FILE* p = popen(cmd.c_str(), "r");
        if (p == nullptr) return r;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
        const int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }
};

std::uintmax_t storlek(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t n = fs::file_size(path, ec);
    return ec ? 0 : n;
}

TEST(PathsProgram, PortableCopyWritesPxCfgBesideItself) {
    Kopia k;
    const RunResult r = k.kor(false);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(storlek(k.app + "/PX.CFG"), 8418u) << r.output;
    EXPECT_FALSE(fs::exists(k.cfg + "/x"));
    EXPECT_FALSE(fs::exists(k.app + "/SESSION")) << "the session beside PX.CFG went at the end";
    EXPECT_FALSE(fs::exists(k.home + "/.local/state/pixora"));
}

TEST(PathsProgram, UnwritableDirectorySendsPxCfgToTheUserConfigDirectory) {
    Kopia k;
    fs::permissions(k.app, fs::perms::owner_read | fs::perms::owner_exec |
                               fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    const RunResult r = k.kor(true);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string dir = k.cfg + "/x/pixora";
    EXPECT_EQ(storlek(dir + "/PX.CFG"), 8418u) << r.output;
    struct stat st{};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(k.app + "/PX.CFG"));
    // The session was in the user's state directory, made for it, and went at the end.
    EXPECT_TRUE(fs::is_directory(k.home + "/.local/state")) << r.output;
    EXPECT_FALSE(fs::exists(k.home + "/.local/state/pixora"));
    EXPECT_FALSE(fs::exists(k.app + "/SESSION"));
}

// The default PX.CFG that the build makes for an installation holds exactly the start values
// the program itself writes after a first start.
TEST(PathsProgram, TheDefaultPxCfgIsTheProgramsStartValues) {
    const std::string def = std::string(PIXORA_BUILD_DIR) + "/default/PX.CFG";
    EXPECT_EQ(storlek(def), 8418u);
    EXPECT_TRUE(lasHelFil(def) == lasHelFil(startConfigFile())) << "the default differs";
}

// Installed under a test prefix with cmake --install: the first start of a user who has no
// PX.CFG yet shows no notice and reads the installation's default, and the exit writes the
// user's own. A PX.CFG of the user's that cannot be read still gives the notice.
TEST(PathsProgram, FirstStartOfAnInstalledProgramIsSilent) {
    TempDir tmp;
    const std::string prefix = tmp.file("prefix"), home = tmp.file("home");
    fs::create_directories(home);
    const std::string install = "'" PIXORA_CMAKE "' --install '" PIXORA_BUILD_DIR "' --prefix '" +
                                prefix + "' >/dev/null 2>&1";
    ASSERT_EQ(0, std::system(install.c_str())) << install;
    const std::string def = prefix + "/share/pixora/PX.CFG";
    ASSERT_EQ(storlek(def), 8418u) << "the default PX.CFG is installed";

    TempDir ref;  // the start screen with a PX.CFG of its own, and no notice
    const Shot start = runAndShoot("", ref);

    struct Fall {
        const char* namn;
        const char* egen;  // the user's PX.CFG beforehand, nullptr for none
        bool notis;
    };
    const Fall fall[] = {{"first start", nullptr, false}, {"damaged PX.CFG", "x", true}};
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        const std::string xdg = tmp.file(std::string("xdg-") + (f.egen ? "egen" : "ingen"));
        const std::string cfg = xdg + "/pixora/PX.CFG";
        if (f.egen != nullptr) {
            fs::create_directories(xdg + "/pixora");
            skrivHelFil(cfg, f.egen);
        }
        const std::string shot = tmp.file("start.png");
        std::ofstream(tmp.file("script.txt")) << "screenshot " << shot << "\nkey esc\nkey enter\n";
        const std::string cmd = "cd '" + tmp.path + "' && XDG_CONFIG_HOME='" + xdg + "' HOME='" +
                                home + "' '" + prefix + "/bin/pixora' --headless --script '" +
                                tmp.file("script.txt") + "' 2>&1 </dev/null";
        ASSERT_EQ(0, std::system(cmd.c_str())) << cmd;
        Shot s;
        ASSERT_TRUE(readShot(shot, s));
        EXPECT_EQ(!f.notis, s.px == start.px) << "the start screen, without a notice";
        if (!f.notis) {
            EXPECT_TRUE(lasHelFil(cfg) == lasHelFil(def)) << "the user's own PX.CFG is written";
        }
    }
}

}  // namespace
