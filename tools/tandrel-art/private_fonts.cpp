// Private fontconfig set-up for the renderer (see private_fonts.h).
#include "private_fonts.h"

#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace art {

namespace {

std::string confPath;

void RemoveConf() {
    if (!confPath.empty()) std::remove(confPath.c_str());
}

}  // namespace

bool UsePrivateFonts(const std::string& fontDir, const std::string& workDir,
                     const std::string& family, std::string& error) {
    // One file per process: several renders may run side by side in a parallel build. No
    // cache directory either, so runs never write into each other's files; scanning a few
    // font files is quick.
    // fontconfig wants an absolute folder; a relative one would depend on where we run.
    char* absolute = realpath(fontDir.c_str(), nullptr);
    if (!absolute) {
        error = "no font folder " + fontDir;
        return false;
    }
    const std::string fontFolder = absolute;
    std::free(absolute);
    std::string confName = workDir + "/fonts-XXXXXX";
    int fd = mkstemp(confName.data());
    if (fd < 0) {
        error = "cannot create a font configuration in " + workDir;
        return false;
    }
    close(fd);
    confPath = confName;
    std::atexit(RemoveConf);
    {
        std::ofstream conf(confPath, std::ios::trunc);
        conf << "<?xml version=\"1.0\"?>\n"
             << "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
             << "<fontconfig>\n"
             << "  <dir>" << fontFolder << "</dir>\n"
             << "</fontconfig>\n";
        if (!conf) {
            error = "cannot write " + confPath;
            return false;
        }
    }
    setenv("FONTCONFIG_FILE", confPath.c_str(), 1);
    if (!FcInit()) {
        error = "fontconfig cannot load " + confPath;
        return false;
    }
    // A match must be the requested family itself, not whatever happens to be closest.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* found = nullptr;
    bool ok = match && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
              family == reinterpret_cast<const char*>(found);
    if (!ok) {
        error = "font family '" + family + "' not found in " + fontDir;
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return ok;
}

}  // namespace art
