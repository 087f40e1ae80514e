// pxconv's options, one table for every command, parsed with getopt_long: "--opt value",
// "--opt=value", any unambiguous abbreviation of a long option, "--" before files that start
// with "-", and options and files in any order. A command is offered only its own options,
// so an abbreviation is taken among those. Owns lasArg, hittaNamn, utNamn, dialektNamn.
#include <getopt.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "pxconv.h"

const char* const utNamn[UT_ANT] = {"img", "pxb", "bmp", "png", "imgtext", "pxbtext",
                                    "rgbtext", "pal", "rgb", "gpl", "jasc", "act", "hex"};
const char* const dialektNamn[4] = {"text", "c", "pascal", "asm"};

namespace {

enum { OPT_TO = 256, OPT_SCAN, OPT_NO_HEADER, OPT_DIALECT, OPT_PALETTE, OPT_TYPES,
       OPT_OUT_DIR, OPT_JOBS, OPT_COMPILABLE, OPT_TRANSPARENT, OPT_BACKGROUND, OPT_JSON,
       OPT_HELP };

// Which commands an option belongs to.
enum { K_INFO = 1, K_CONVERT = 2, K_PACK = 4, K_UNPACK = 8, K_ALLA = 15 };

struct optStruct {
    option opt;
    int kommandon;
};

const optStruct optTabell[] = {
    {{"to", required_argument, nullptr, OPT_TO}, K_CONVERT},
    {{"scan", required_argument, nullptr, OPT_SCAN}, K_CONVERT},
    {{"no-header", no_argument, nullptr, OPT_NO_HEADER}, K_CONVERT},
    {{"dialect", required_argument, nullptr, OPT_DIALECT}, K_CONVERT},
    {{"palette", required_argument, nullptr, OPT_PALETTE}, K_CONVERT},
    {{"out-dir", required_argument, nullptr, OPT_OUT_DIR}, K_CONVERT},
    {{"jobs", required_argument, nullptr, OPT_JOBS}, K_CONVERT},
    {{"compilable", no_argument, nullptr, OPT_COMPILABLE}, K_CONVERT},
    {{"transparent", required_argument, nullptr, OPT_TRANSPARENT}, K_CONVERT},
    {{"background", required_argument, nullptr, OPT_BACKGROUND}, K_CONVERT},
    {{"types", required_argument, nullptr, OPT_TYPES}, K_UNPACK},
    {{"json", no_argument, nullptr, OPT_JSON}, K_INFO},
    {{"help", no_argument, nullptr, OPT_HELP}, K_ALLA},
};

int kommandoBit(const char* cmd)
{
    return strcmp(cmd, "info") == 0      ? K_INFO
           : strcmp(cmd, "convert") == 0 ? K_CONVERT
           : strcmp(cmd, "pack") == 0    ? K_PACK
                                         : K_UNPACK;
}

// The name of the option that argv[i] is (for a message), without its value.
std::string optNamn(const char* arg)
{
    std::string s = arg;
    const size_t lika = s.find('=');
    return lika == std::string::npos ? s : s.substr(0, lika);
}

// A whole number lo..hi, or -1.
long talInom(const char* s, long lo, long hi)
{
    char* slut = nullptr;
    if (*s < '0' || *s > '9')
        return -1;
    const long v = strtol(s, &slut, 10);
    return *slut == '\0' && v >= lo && v <= hi ? v : -1;
}

// The option of another command that arg abbreviates, when it abbreviates none of the
// command bit's own, for the message; none.
const char* annatKommando(const char* arg, int bit)
{
    const std::string namn = optNamn(arg);
    if (namn.compare(0, 2, "--") != 0 || namn.size() == 2)
        return nullptr;
    const char* annat = nullptr;
    for (const optStruct& o : optTabell)
        if (strncmp(o.opt.name, namn.c_str() + 2, namn.size() - 2) == 0) {
            if (o.kommandon & bit)
                return nullptr;
            annat = annat != nullptr ? annat : o.opt.name;
        }
    return annat;
}

}  // namespace

int hittaNamn(const char* s, const char* const* namn, int ant)
{
    for (int i = 0; i < ant; i++)
        if (strcmp(s, namn[i]) == 0)
            return i;
    return -1;
}

int lasArg(int argc, char** argv, const char* cmd, argStruct* a)
{
    const int bit = kommandoBit(cmd);
    option lista[sizeof optTabell / sizeof optTabell[0] + 1];
    int ant = 0;
    for (const optStruct& o : optTabell)
        if (o.kommandon & bit)
            lista[ant++] = o.opt;
    lista[ant] = {nullptr, 0, nullptr, 0};

    // "-": files come back in order as code 1, whatever POSIXLY_CORRECT says; ":": a missing
    // value is told apart, and getopt prints nothing itself.
    optind = 0;
    opterr = 0;
    for (;;) {
        optopt = 0;
        const int c = getopt_long(argc, argv, "-:h", lista, nullptr);
        if (c == -1)
            break;
        switch (c) {
            case 1: a->filer.push_back(optarg); continue;
            case 'h':
            case OPT_HELP: exit(visaHjalp());
            case ':': return felArg("%s: %s needs a value", cmd, optNamn(argv[optind - 1]).c_str());
            case '?': {
                // A short option is named by optopt; a long one is the argument just passed.
                if (optopt > ' ' && optopt < 127)
                    return felArg("%s: unknown option -%c", cmd, optopt);
                for (const optStruct& o : optTabell)
                    if (optopt != 0 && o.opt.val == optopt)
                        return felArg("%s: --%s takes no value", cmd, o.opt.name);
                const char* annat = annatKommando(argv[optind - 1], bit);
                if (annat != nullptr)
                    return felArg("%s: --%s does not apply here", cmd, annat);
                return felArg("%s: unknown or ambiguous option %s", cmd,
                              optNamn(argv[optind - 1]).c_str());
            }
            default: break;
        }
        switch (c) {
            case OPT_TO:
                a->to = hittaNamn(optarg, utNamn, UT_ANT);
                if (a->to < 0)
                    return felArg("--to %s: not one of img pxb bmp png imgtext pxbtext rgbtext "
                                  "pal rgb gpl jasc act hex", optarg);
                break;
            case OPT_SCAN:
                a->scan = (int)talInom(optarg, 0, 3);
                if (a->scan < 0)
                    return felArg("--scan %s: the scan order is 0, 1, 2 or 3", optarg);
                break;
            case OPT_NO_HEADER: a->noHeader = 1; break;
            case OPT_DIALECT:
                a->dialekt = hittaNamn(optarg, dialektNamn, 4);
                if (a->dialekt < 0)
                    return felArg("--dialect %s: not one of text c pascal asm", optarg);
                break;
            case OPT_PALETTE: a->palett = optarg; break;
            case OPT_OUT_DIR: a->utKatalog = optarg; break;
            case OPT_JOBS:
                a->jobb = (int)talInom(optarg, 1, 256);
                if (a->jobb < 0)
                    return felArg("--jobs %s: the number of jobs is 1 to 256", optarg);
                break;
            case OPT_COMPILABLE: a->kompilerbar = 1; break;
            case OPT_TRANSPARENT:
                a->genomskinlig = (int)talInom(optarg, 0, 255);
                if (a->genomskinlig < 0)
                    return felArg("--transparent %s: a palette index is 0 to 255", optarg);
                break;
            case OPT_BACKGROUND:
                a->bakgrund = (int)talInom(optarg, 0, 255);
                if (a->bakgrund < 0)
                    return felArg("--background %s: a palette index is 0 to 255", optarg);
                break;
            case OPT_TYPES: a->typer = optarg; break;
            case OPT_JSON: a->json = 1; break;
            default: return felArg("%s: unknown option", cmd);
        }
    }
    for (int i = optind; i < argc; i++)
        a->filer.push_back(argv[i]);
    return kOk;
}
