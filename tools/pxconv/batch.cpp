// pxconv convert --to FMT [--out-dir DIR] [--jobs N] FILE...: many files in one run, each
// output named after its input with the format's extension, beside it or in DIR; "-" reads
// standard input and writes standard output. A refused file is reported and the others are
// still converted; the status is 1 when any was refused. With --jobs the files are shared
// out among that many processes, each taking the next file as it is free.
// Owns konverteraManga.
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "pxconv.h"

namespace {

// The extension of the outputs of format fmt.
const char* utExt(int fmt, int dialekt)
{
    static const char* const ext[UT_ANT] = {"img", "pxb", "bmp", "png", "", "", "", "pal", "rgb",
                                            "gpl", "pal", "act", "hex"};
    static const char* const textExt[4] = {"txt", "c", "pas", "asm"};
    return fmt >= UT_IMGTEXT && fmt <= UT_RGBTEXT ? textExt[dialekt] : ext[fmt];
}

// The output of in: its name part without the extension, the new extension, in dir or in
// in's own directory.
std::string utNamnAv(const char* in, const char* dir, const char* ext)
{
    if (strcmp(in, "-") == 0)
        return "-";
    std::string namn = filNamn(in);
    const size_t punkt = namn.rfind('.');
    if (punkt != std::string::npos && punkt > 0)
        namn.resize(punkt);
    namn += std::string(".") + ext;
    if (dir != nullptr)
        return std::string(dir) + (dir[0] != '\0' && dir[strlen(dir) - 1] == '/' ? "" : "/") + namn;
    return std::string(in, (size_t)(filNamn(in) - in)) + namn;
}

// A path with its "./" parts and doubled slashes taken out, for comparing names.
std::string rensad(const std::string& p)
{
    std::string ut;
    for (size_t i = 0; i < p.size();) {
        if (p.compare(i, 2, "./") == 0 && (i == 0 || p[i - 1] == '/')) {
            i += 2;
            continue;
        }
        if (p[i] == '/' && !ut.empty() && ut.back() == '/') {
            i++;
            continue;
        }
        ut += p[i++];
    }
    return ut;
}

bool sammaFil(const char* a, const char* b)
{
    struct stat sa, sb;
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The state of each file, shared with the jobs.
enum { FIL_KVAR, FIL_TAGEN, FIL_KLAR, FIL_NEKAD };

struct delatStruct {
    std::atomic<int>* nasta;   // the next file to take
    std::atomic<int>* status;  // FIL_*, one per file
};

int konverteraEn(const argStruct& a, const char* in, const char* ut)
{
    aterStartlage();
    try {
        return konverteraFil(a, in, ut, a.to);
    } catch (const dialogStruct&) {
        return vagraDialog();
    }
}

// Takes files until none is left.
void arbeta(const argStruct& a, const std::vector<std::string>& ut, delatStruct* d, int ant)
{
    for (;;) {
        const int k = d->nasta->fetch_add(1);
        if (k >= ant)
            return;
        if (d->status[k].load() != FIL_KVAR)
            continue;
        d->status[k].store(FIL_TAGEN);
        const int fel = konverteraEn(a, a.filer[(size_t)k], ut[(size_t)k].c_str());
        d->status[k].store(fel == 0 ? FIL_KLAR : FIL_NEKAD);
    }
}

}  // namespace

int konverteraManga(const argStruct& a)
{
    if (a.filer.empty())
        return felArg("convert takes IN OUT, or --to FMT and one or more files");
    if (a.to < 0)
        return felArg("convert FILE... needs --to FMT (the outputs are named after the inputs)");
    if (kontrolleraConvert(a, a.to) != kOk)
        return kFelArg;
    if (a.kompilerbar && a.dialekt <= 0)
        return felArg("--compilable needs --dialect c, pascal or asm");
    const int ant = (int)a.filer.size();
    int stdinAnt = 0;
    for (const char* f : a.filer)
        stdinAnt += strcmp(f, "-") == 0;
    if (stdinAnt > 1)
        return felArg("standard input (-) can be converted once");

    // The output directory is created when it is missing, as unpack's is.
    if (a.utKatalog != nullptr) {
        struct stat st;
        if (stat(a.utKatalog, &st) != 0 && mkdir(a.utKatalog, 0777) != 0 && errno != EEXIST)
            return vagra(a.utKatalog, 0, "the output directory cannot be created");
        if (stat(a.utKatalog, &st) != 0 || !S_ISDIR(st.st_mode))
            return vagra(a.utKatalog, 0, "is not a directory");
    }

    // Every output is known before anything is written: one that is its own input, or the
    // output of an earlier file too, is refused.
    const size_t delatLangd = sizeof(std::atomic<int>) * (size_t)(ant + 1);
    void* delat = mmap(nullptr, delatLangd, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                       -1, 0);
    if (delat == MAP_FAILED) {
        fprintf(stderr, "pxconv: no memory for the batch\n");
        return kVagrad;
    }
    delatStruct delar;
    delatStruct* d = &delar;
    d->nasta = new (delat) std::atomic<int>(0);
    d->status = d->nasta + 1;
    for (int k = 0; k < ant; k++)
        new (&d->status[k]) std::atomic<int>(FIL_KVAR);
    int result = kOk;
    std::vector<std::string> ut;
    std::unordered_map<std::string, int> utAv;  // which file each output is for
    const char* ext = utExt(a.to, a.dialekt > 0 ? a.dialekt : 0);
    for (int k = 0; k < ant; k++) {
        const char* in = a.filer[(size_t)k];
        ut.push_back(utNamnAv(in, a.utKatalog, ext));
        const auto ny = utAv.emplace(rensad(ut.back()), k);
        const int forra = ut.back() != "-" && !ny.second ? ny.first->second : -1;
        if (forra >= 0) {
            vagra(in, 0, "not converted: its output %s is the output of %s too",
                  visa(ut.back().c_str()).c_str(), visa(a.filer[(size_t)forra]).c_str());
        } else if (ut.back() != "-" && (rensad(ut.back()) == rensad(in) ||
                                        sammaFil(in, ut.back().c_str()))) {
            vagra(in, 0, "not converted: its output would be the file itself");
        } else {
            continue;
        }
        d->status[k].store(FIL_NEKAD);
        result = kVagrad;
    }

    const int jobb = a.jobb > 1 ? (a.jobb < ant ? a.jobb : ant) : 1;
    if (jobb == 1) {
        arbeta(a, ut, d, ant);
    } else {
        fflush(nullptr);
        std::vector<pid_t> barn;
        for (int j = 0; j < jobb; j++) {
            const pid_t pid = fork();
            if (pid == 0) {
                arbeta(a, ut, d, ant);
                if (vardStartad)
                    stoppaVard();
                fflush(nullptr);
                _exit(0);
            }
            if (pid < 0) {
                fprintf(stderr, "pxconv: a job cannot be started: %s\n", strerror(errno));
                break;
            }
            barn.push_back(pid);
        }
        // Without any job the files are converted here.
        if (barn.empty())
            arbeta(a, ut, d, ant);
        for (const pid_t pid : barn) {
            int st = 0;
            while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
            }
            if (WIFSIGNALED(st))
                fprintf(stderr, "pxconv: a job ended by signal %d\n", WTERMSIG(st));
        }
        // A job that ended early left its file, and those after it that no job took.
        for (int k = 0; k < ant; k++)
            if (d->status[k].load() == FIL_TAGEN)
                vagra(a.filer[(size_t)k], 0, "not converted: its job ended while converting it");
        if (d->nasta->load() < ant)
            arbeta(a, ut, d, ant);
    }
    for (int k = 0; k < ant; k++)
        if (d->status[k].load() != FIL_KLAR)
            result = kVagrad;
    munmap(delat, delatLangd);
    return result;
}
