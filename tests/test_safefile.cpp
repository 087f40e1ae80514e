// The safe replace of every writer, in process on small fixtures in a scratch directory: links
// planted in a shared sticky directory (followed only as the kernel's rule for such links
// allows), named pipes, devices and the kernel's own links refused, owner, group and mode
// kept, hard links written in place, nothing visible while a save runs, several files replaced
// all or none; and, with the real program and pxconv, a save killed once its contents are
// complete leaves the old file and no temporary file. Cases that need another user's files
// run as root only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/safefile.h"
#include "support/harness.h"
#include "support/inprocess.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

constexpr uid_t kAnnan = 65534;  // another user: nobody
constexpr gid_t kAnnanGrupp = 65534;

bool arRoot() { return geteuid() == 0; }

// A save through the safe replace as every writer makes it: -1 when the file cannot be
// created, else gCommitFile's result.
int spara(const std::string& path, const Bytes& b)
{
    FILE* f = gCreateFile(path.c_str());
    if (f == nullptr)
        return -1;
    const int ok = fwrite(b.data(), 1, b.size(), f) == b.size();
    return gCommitFile(f, ok);
}

struct stat lstatOf(const std::string& path)
{
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

// A link namn -> mal, owned by agare (-1: the saver).
void lank(const std::string& mal, const std::string& namn, uid_t agare = (uid_t)-1)
{
    ASSERT_EQ(symlink(mal.c_str(), namn.c_str()), 0) << namn;
    if (agare != (uid_t)-1) {
        ASSERT_EQ(lchown(namn.c_str(), agare, (gid_t)-1), 0);
    }
}

class SafeFile : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override
    {
        // Everyone may reach the scratch directory, as /tmp's children are reached.
        chmod(dir.path.c_str(), 0755);
    }
    void TearDown() override
    {
        gSafeFileNamed = 0;
        gSafeFileDirect = 0;
        gSafeFileHold = 0;
        gSafeFileFull = 0;
        gSafeFileFullAfter = 0;
        gSafeFileRelease(0);
    }
    std::string fil(const std::string& namn) const { return dir.file(namn); }
    // A directory of the given mode and owner.
    std::string katalog(const std::string& namn, mode_t mode, uid_t agare = (uid_t)-1) const
    {
        const std::string k = fil(namn);
        EXPECT_EQ(mkdir(k.c_str(), 0700), 0);
        if (agare != (uid_t)-1) {
            EXPECT_EQ(chown(k.c_str(), agare, (gid_t)-1), 0);
        }
        EXPECT_EQ(chmod(k.c_str(), mode), 0);
        return k;
    }
};

// ==== [SECTION] Links in shared directories

// A planted link PIC.IMG in a directory of the case's mode and owner points at the victim
// (or, dangling, at a name beside it); saving PIC.IMG writes through the link or refuses as
// a file that cannot be created, touching nothing.
struct LankFall {
    const char* vad;
    mode_t katMode;
    uid_t katAgare;   // -1: the saver
    uid_t lankAgare;  // -1: the saver
    bool hangande;    // the link names a file that does not exist
    bool folj;
};

void provaLankar(const std::string& bas, const LankFall* fall, size_t ant)
{
    for (size_t i = 0; i < ant; i++) {
        const LankFall& f = fall[i];
        SCOPED_TRACE(f.vad);
        const std::string hemma = bas + "/hemma" + std::to_string(i);
        ASSERT_EQ(mkdir(hemma.c_str(), 0755), 0);
        const std::string offer = hemma + (f.hangande ? "/ny.img" : "/hemlig");
        if (!f.hangande)
            skrivHelFil(offer, "the secret");
        const std::string delad = bas + "/delad" + std::to_string(i);
        ASSERT_EQ(mkdir(delad.c_str(), 0700), 0);
        if (f.katAgare != (uid_t)-1) {
            ASSERT_EQ(chown(delad.c_str(), f.katAgare, (gid_t)-1), 0);
        }
        ASSERT_EQ(chmod(delad.c_str(), f.katMode), 0);
        const std::string pic = delad + "/PIC.IMG";
        ASSERT_NO_FATAL_FAILURE(lank(offer, pic, f.lankAgare));
        const std::vector<std::string> fore = namnIKatalog(delad), foreHemma = namnIKatalog(hemma);

        const int r = spara(pic, "the picture");
        EXPECT_TRUE(S_ISLNK(lstatOf(pic).st_mode)) << "the link itself was replaced";
        EXPECT_EQ(namnIKatalog(delad), fore);
        if (f.folj) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(lasHelFil(offer), "the picture");
        } else {
            EXPECT_EQ(r, -1) << "not refused as a file that cannot be created";
            EXPECT_EQ(lasHelFil(offer), f.hangande ? "<missing>" : "the secret");
            EXPECT_EQ(namnIKatalog(hemma), foreHemma);
        }
    }
}

TEST_F(SafeFile, OwnLinksAreFollowedEverywhere)
{
    const LankFall fall[] = {
        {"own link in a sticky directory everyone writes", 01777, (uid_t)-1, (uid_t)-1, false, true},
        {"own dangling link there creates its file", 01777, (uid_t)-1, (uid_t)-1, true, true},
        {"own link in a private directory", 0755, (uid_t)-1, (uid_t)-1, false, true},
    };
    provaLankar(dir.path, fall, sizeof fall / sizeof fall[0]);
}

TEST_F(SafeFile, AnotherUsersLinkInASharedStickyDirectoryIsRefused)
{
    if (!arRoot())
        GTEST_SKIP() << "planting another user's link needs root";
    const LankFall fall[] = {
        {"another's link, sticky and world-writable", 01777, (uid_t)-1, kAnnan, false, false},
        {"another's dangling link there", 01777, (uid_t)-1, kAnnan, true, false},
        {"the directory owner's link", 01777, kAnnan, kAnnan, false, true},
        {"sticky but not world-writable", 01755, (uid_t)-1, kAnnan, false, true},
        {"world-writable but not sticky", 0777, (uid_t)-1, kAnnan, false, true},
    };
    provaLankar(dir.path, fall, sizeof fall / sizeof fall[0]);

    // The rule holds for every link on the way: a link of one's own to another's, and
    // another's link to a directory.
    skrivHelFil(fil("hemlig"), "the secret");
    const std::string delad = katalog("delad", 01777);
    lank(fil("hemlig"), delad + "/ANNANS", kAnnan);
    lank(delad + "/ANNANS", delad + "/PIC.IMG");
    lank(dir.path, delad + "/sub", kAnnan);
    EXPECT_EQ(spara(delad + "/PIC.IMG", "the picture"), -1);
    EXPECT_EQ(spara(delad + "/sub/hemlig", "the picture"), -1);
    EXPECT_EQ(lasHelFil(fil("hemlig")), "the secret");
}

// ==== [SECTION] Targets that are not regular files

TEST_F(SafeFile, NamedPipesDevicesAndTheKernelsLinksAreRefused)
{
    ASSERT_EQ(mkfifo(fil("ROR").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(fil("KAT").c_str(), 0755), 0);
    int ror[2];
    ASSERT_EQ(pipe(ror), 0);
    lank("/proc/self/fd/" + std::to_string(ror[1]), fil("FD.IMG"));
    std::vector<std::pair<std::string, mode_t>> fall = {
        {"ROR", S_IFIFO}, {"KAT", S_IFDIR}, {"FD.IMG", S_IFLNK}, {"KAT/", S_IFDIR}};
    if (arRoot()) {
        ASSERT_EQ(mknod(fil("ENHET").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        fall.emplace_back("ENHET", S_IFCHR);
    }
    const std::vector<std::string> fore = namnIKatalog(dir.path);
    for (const auto& [namn, typ] : fall) {
        SCOPED_TRACE(namn);
        // A named pipe opened for writing would wait here for a reader.
        EXPECT_EQ(spara(fil(namn), "the picture"), -1);
        EXPECT_EQ(lstatOf(fil(namn)).st_mode & S_IFMT, typ);
    }
    EXPECT_EQ(namnIKatalog(dir.path), fore);
    char b[16];
    EXPECT_EQ(fcntl(ror[0], F_SETFL, O_NONBLOCK), 0);
    EXPECT_EQ(read(ror[0], b, sizeof b), -1) << "something reached the pipe";
    close(ror[0]);
    close(ror[1]);
}

// The command-line tool's rules: such a target is written straight into.
TEST_F(SafeFile, TheToolWritesStraightIntoThem)
{
    gSafeFileDirect = 1;
    ASSERT_EQ(mkfifo(fil("ROR").c_str(), 0644), 0);
    const int lasare = open(fil("ROR").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lasare, 0);
    int ror[2];
    ASSERT_EQ(pipe(ror), 0);
    lank("/proc/self/fd/" + std::to_string(ror[1]), fil("FD.IMG"));
    for (const auto& [namn, fd] : {std::pair<std::string, int>{"ROR", lasare}, {"FD.IMG", ror[0]}}) {
        SCOPED_TRACE(namn);
        EXPECT_EQ(spara(fil(namn), "the picture"), 0);
        char b[32] = {};
        EXPECT_EQ(read(fd, b, sizeof b), 11);
        EXPECT_STREQ(b, "the picture");
    }
    EXPECT_TRUE(S_ISFIFO(lstatOf(fil("ROR")).st_mode));
    EXPECT_TRUE(S_ISLNK(lstatOf(fil("FD.IMG")).st_mode));
    if (arRoot()) {
        ASSERT_EQ(mknod(fil("ENHET").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        EXPECT_EQ(spara(fil("ENHET"), "the picture"), 0);
        EXPECT_TRUE(S_ISCHR(lstatOf(fil("ENHET")).st_mode));
    }
    // A directory stays refused, and so does another's link in a shared directory.
    EXPECT_EQ(spara(dir.path, "the picture"), -1);
    if (arRoot()) {
        const std::string delad = katalog("delad", 01777);
        lank(fil("ROR"), delad + "/UT", kAnnan);
        EXPECT_EQ(spara(delad + "/UT", "the picture"), -1);
    }
    close(lasare);
    close(ror[0]);
    close(ror[1]);
}

// ==== [SECTION] Owner, mode and hard links

TEST_F(SafeFile, OwnerGroupAndModeAreKept)
{
    skrivHelFil(fil("B.IMG"), "old");
    ASSERT_EQ(chmod(fil("B.IMG").c_str(), 0640), 0);
    if (arRoot()) {
        ASSERT_EQ(chown(fil("B.IMG").c_str(), kAnnan, kAnnanGrupp), 0);
    }
    const struct stat fore = lstatOf(fil("B.IMG"));
    ASSERT_EQ(spara(fil("B.IMG"), "the new picture"), 0);
    const struct stat efter = lstatOf(fil("B.IMG"));
    EXPECT_EQ(lasHelFil(fil("B.IMG")), "the new picture");
    EXPECT_NE(efter.st_ino, fore.st_ino) << "replaced, not written in place";
    EXPECT_EQ(efter.st_mode & 07777, 0640u);
    EXPECT_EQ(efter.st_uid, fore.st_uid);
    EXPECT_EQ(efter.st_gid, fore.st_gid);

    // A new file: the mode the umask leaves.
    const mode_t mask = umask(027);
    ASSERT_EQ(spara(fil("NY.IMG"), "new"), 0);
    umask(mask);
    EXPECT_EQ(lstatOf(fil("NY.IMG")).st_mode & 07777, 0640u);
}

TEST_F(SafeFile, AFileOfSeveralNamesIsWrittenInPlace)
{
    for (int namngiven : {0, 1}) {
        SCOPED_TRACE(namngiven ? "named temporary file" : "unnamed temporary file");
        gSafeFileNamed = namngiven;
        const std::string a = fil("A" + std::to_string(namngiven)), b = a + ".andra";
        skrivHelFil(a, "the old picture, long");
        ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
        const ino_t ino = lstatOf(a).st_ino;
        const std::vector<std::string> fore = namnIKatalog(dir.path);
        for (const Bytes& ny : {Bytes("short"), Bytes("a new picture, longer than the old one")}) {
            ASSERT_EQ(spara(a, ny), 0);
            EXPECT_EQ(lasHelFil(a), ny);
            EXPECT_EQ(lasHelFil(b), ny) << "the other name kept the old picture";
            EXPECT_EQ(lstatOf(a).st_ino, ino);
            EXPECT_EQ(lstatOf(b).st_nlink, 2u);
        }
        // A write that fails leaves both names as they were: the file is written only from a
        // complete copy.
        gSafeFileFull = 1;
        gSafeFileFullAfter = 3;
        EXPECT_EQ(spara(a, "this will not fit"), 1);
        gSafeFileFull = 0;
        EXPECT_EQ(lasHelFil(b), "a new picture, longer than the old one");
        EXPECT_EQ(namnIKatalog(dir.path), fore);
    }
}

// ==== [SECTION] Nothing visible while a save runs; all or none

TEST_F(SafeFile, ASaveUnderWayShowsNoFileWhereTheFileSystemAllows)
{
    skrivHelFil(fil("B.IMG"), "old");
    const std::vector<std::string> fore = namnIKatalog(dir.path);
    for (int namngiven : {0, 1}) {
        SCOPED_TRACE(namngiven ? "named temporary file" : "unnamed temporary file");
        gSafeFileNamed = namngiven;
        for (int ok : {0, 1}) {
            FILE* f = gCreateFile(fil("B.IMG").c_str());
            ASSERT_NE(f, nullptr);
            fputs("new", f);
            fflush(f);
            // Killed here, the unnamed file would leave nothing behind.
            EXPECT_EQ(namnIKatalog(dir.path).size(), fore.size() + (size_t)namngiven);
            EXPECT_EQ(lasHelFil(fil("B.IMG")), "old");
            EXPECT_EQ(gCommitFile(f, ok), ok ? 0 : 1);
            EXPECT_EQ(namnIKatalog(dir.path), fore);
            EXPECT_EQ(lasHelFil(fil("B.IMG")), ok ? "new" : "old");
            skrivHelFil(fil("B.IMG"), "old");
        }
    }
}

TEST_F(SafeFile, HeldFilesAreReplacedAllOrNone)
{
    skrivHelFil(fil("UT.PX"), "old container");
    skrivHelFil(fil("UT.TXT"), "old info");
    const std::vector<std::string> fore = namnIKatalog(dir.path);
    gSafeFileHold = 1;
    ASSERT_EQ(spara(fil("UT.PX"), "new container"), 0);
    // The second file meets a full disk.
    gSafeFileFull = 1;
    EXPECT_EQ(spara(fil("UT.TXT"), "new info"), 1);
    gSafeFileFull = 0;
    EXPECT_EQ(lasHelFil(fil("UT.PX")), "old container") << "replaced before release";
    EXPECT_EQ(gSafeFileRelease(0), 1);
    EXPECT_EQ(lasHelFil(fil("UT.PX")), "old container");
    EXPECT_EQ(lasHelFil(fil("UT.TXT")), "old info");
    EXPECT_EQ(namnIKatalog(dir.path), fore);

    ASSERT_EQ(spara(fil("UT.PX"), "new container"), 0);
    ASSERT_EQ(spara(fil("UT.TXT"), "new info"), 0);
    ASSERT_EQ(spara(fil("NY.TXT"), "a new file"), 0);
    EXPECT_EQ(gSafeFileRelease(1), 0);
    EXPECT_EQ(lasHelFil(fil("UT.PX")), "new container");
    EXPECT_EQ(lasHelFil(fil("UT.TXT")), "new info");
    EXPECT_EQ(lasHelFil(fil("NY.TXT")), "a new file");
    EXPECT_EQ(namnIKatalog(dir.path).size(), fore.size() + 1);
}

TEST_F(SafeFile, PathsThatNameNoFileAreRefused)
{
    ASSERT_EQ(mkdir(fil("kat").c_str(), 0755), 0);
    skrivHelFil(fil("kat/B.IMG"), "old");
    lank("kat", fil("genvag"));
    // Through one's own link to a directory, and up again with "..".
    EXPECT_EQ(spara(fil("genvag/B.IMG"), "via the link"), 0);
    EXPECT_EQ(lasHelFil(fil("kat/B.IMG")), "via the link");
    EXPECT_EQ(spara(fil("genvag/../kat/./B.IMG"), "via dots"), 0);
    EXPECT_EQ(lasHelFil(fil("kat/B.IMG")), "via dots");
    const std::vector<std::string> fore = namnIKatalog(dir.path);
    for (const char* namn : {"saknas/B.IMG", "kat/B.IMG/x", "B.IMG/", "kat/..", "."}) {
        SCOPED_TRACE(namn);
        EXPECT_EQ(spara(fil(namn), "the picture"), -1);
    }
    lank("slinga", fil("slinga"));
    EXPECT_EQ(spara(fil("slinga"), "the picture"), -1);
    EXPECT_EQ(spara(fil(std::string(300, 'x')), "the picture"), -1);
    EXPECT_EQ(namnIKatalog(dir.path).size(), fore.size() + 1);
    EXPECT_EQ(lasHelFil(fil("kat/B.IMG")), "via dots");
}

// ==== [SECTION] Killed saves

// The command line that preloads the library which kills a save once its contents are
// complete.
std::string dodande()
{
    const char* asan = getenv("ASAN_OPTIONS");
    return std::string("LD_PRELOAD='") + PIXORA_KILLSAVE + "' ASAN_OPTIONS='" +
           (asan != nullptr ? std::string(asan) + ":" : "") + "verify_asan_link_order=0' ";
}

int korSh(const std::string& cmd)
{
    const int st = std::system(cmd.c_str());
    return WIFSIGNALED(st) ? 128 + WTERMSIG(st) : WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST_F(SafeFile, AKilledSaveLeavesTheOldFileAndNothingElse)
{
    // pxconv replacing a picture.
    const Bytes img = Bytes("PXIMG\x00\x01\x08\x00\x01\x00\x01\x00\x05\x06\x07\x08", 17);
    const std::string pxconv = (fs::path(PIXORA_BIN).parent_path() / "pxconv").string();
    skrivHelFil(fil("in.img"), img);
    skrivHelFil(fil("offer.img"), "the old picture");
    std::vector<std::string> fore = namnIKatalog(dir.path);
    const std::string cd = "cd '" + dir.path + "' && ";
    const std::string cmd = "'" + pxconv + "' convert in.img offer.img 2>/dev/null";
    ASSERT_EQ(korSh(cd + cmd), 0) << "pxconv does not convert without the kill";
    skrivHelFil(fil("offer.img"), "the old picture");
    const ino_t ino = lstatOf(fil("offer.img")).st_ino;
    EXPECT_EQ(korSh(cd + dodande() + cmd), 128 + SIGKILL) << "the save was not killed";
    EXPECT_EQ(lasHelFil(fil("offer.img")), "the old picture");
    EXPECT_EQ(lstatOf(fil("offer.img")).st_ino, ino);
    EXPECT_EQ(namnIKatalog(dir.path), fore) << "a temporary file was left";

    // The program writing its configuration at the end.
    TempDir prog;
    copyIconFile(prog.path);
    copyStartConfig(prog.path);
    const std::string cfg = prog.file("PX.CFG");
    const Bytes gammal = lasHelFil(cfg);
    ASSERT_EQ(gammal.size(), 8418u);
    const ino_t cfgIno = lstatOf(cfg).st_ino;
    // Without a session the configuration's is the run's only save; the notice that the
    // pictures cannot be brought back is acknowledged first.
    skrivHelFil(prog.file("SESSION"), "");
    fore = namnIKatalog(prog.path);
    skrivHelFil(prog.file("slut.script"), "key enter\nkey esc\nkey enter\n");
    EXPECT_EQ(korSh(dodande() + "'" PIXORA_BIN "' --headless --script '" + prog.file("slut.script") +
                    "' --progdir '" + prog.path + "' >/dev/null 2>&1 </dev/null"),
              128 + SIGKILL);
    EXPECT_EQ(lasHelFil(cfg), gammal);
    EXPECT_EQ(lstatOf(cfg).st_ino, cfgIno) << "replaced: the kill came too late";
    fore.push_back("slut.script");
    std::sort(fore.begin(), fore.end());
    EXPECT_EQ(namnIKatalog(prog.path), fore) << "a temporary file was left";
    // Not killed, the same end does replace the file.
    EXPECT_EQ(korSh("'" PIXORA_BIN "' --headless --script '" + prog.file("slut.script") +
                    "' --progdir '" + prog.path + "' >/dev/null 2>&1 </dev/null"),
              0);
    EXPECT_NE(lstatOf(cfg).st_ino, cfgIno);
}

}  // namespace
