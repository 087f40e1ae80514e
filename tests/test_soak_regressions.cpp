// Sessions that once went wrong, each cut down to the few steps that showed the fault, played
// through the real program headless. Every one must end with status 0 and without a word from
// the sanitizers. The directory of each holds, beside the icon file and the configuration,
// named pipes under the names the sessions type: a reader that opened one as a file would wait
// for a writer that never comes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/harness.h"

namespace {

// The name field of the file manager, emptied and filled in; then its accept button.
std::string namnOchOk(const std::string& namn)
{
    std::string s = "click 50 226\nkey end\n";
    for (int i = 0; i < 20; i++) s += "key backspace\n";
    return s + "type " + namn + "\nkey enter\nclick 300 328\n";
}

struct RegressionStruct {
    const char* namn;
    std::string script;
};

const char* const kRor[] = {"ROR.IMG", "ROR.PAL", "ROR.BMP", "ROR.PNG", "ROR.CFG", "ROR.PRJ"};

const RegressionStruct kFall[] = {
    // A named pipe typed as the file to load: the reader waited for ever in its open.
    {"clip from a pipe", "click 372 427\nclick 502 294\n" + namnOchOk("ROR.IMG")},
    {"palette from a pipe", "click 372 427\nclick 502 334\n" + namnOchOk("ROR.PAL") + "key enter\n"},
    {"bitmap import from a pipe", "click 372 427\nclick 502 374\n" + namnOchOk("ROR.BMP") + "key enter\n"},
    {"PNG import from a pipe",
     "click 372 427\nclick 502 374\nclick 218 84\n" + namnOchOk("ROR.PNG") + "key enter\n"},
    {"configuration from a pipe",
     "click 502 447\nclick 502 294\n" + namnOchOk("ROR.CFG") + "key enter\n"},
    {"project from a pipe",
     "click 502 427\nclick 372 294\n" + namnOchOk("ROR.PRJ") + "key enter\n"},
};

TEST(SoakRegressions, EverySessionEndsCleanly)
{
    for (const RegressionStruct& f : kFall) {
        SCOPED_TRACE(f.namn);
        TempDir dir;
        for (const char* r : kRor) ASSERT_EQ(mkfifo(dir.file(r).c_str(), 0600), 0) << r;

        // A program held up on a pipe is let go after a while by a writer that opens and
        // closes it at once, so that the fault shows as a failure, not as a test that never ends.
        std::atomic<bool> klar{false};
        bool fast = false;
        std::thread vakt([&] {
            for (int i = 0; i < 200 && !klar; i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (const char* r : kRor) {
                if (klar) break;
                const int fd = open(dir.file(r).c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    fast = true;
                    close(fd);
                }
            }
        });
        const RunResult r = runPixora(f.script, dir.path);
        klar = true;
        vakt.join();

        EXPECT_FALSE(fast) << "the program waited on a named pipe";
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("runtime error:"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
    }
}

}  // namespace
