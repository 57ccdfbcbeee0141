// tandrel-languages: checks the language files and packs them into "Tandrel.languages", the
// ZIP archive the game lists and loads its languages from.
//
//   tandrel-languages <Tandrel.languages> <xx_YY.language>...
//
// Every file must pass the checks of language_file.h; one bad file stops the build rather
// than shipping a game with blank buttons. Entries are stored under their plain file names
// with a fixed date, so the same sources always give the same archive. The archive is
// written beside its target and renamed over it only when complete.
#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "language_file.h"

namespace {

// 2025-06-02 00:00 UTC: the date of the language files' version 1.1.0.0.
constexpr time_t kEntryTime = 1748822400;

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    bytes = content.str();
    return static_cast<bool>(in) || in.eof();
}

struct Source {
    std::string name;  // entry name: the file name alone
    std::string bytes;
};

bool WriteArchive(const std::string& path, const std::vector<Source>& sources) {
    archive* zip = archive_write_new();
    bool ok = archive_write_set_format_zip(zip) == ARCHIVE_OK &&
              archive_write_zip_set_compression_deflate(zip) == ARCHIVE_OK &&
              archive_write_open_filename(zip, path.c_str()) == ARCHIVE_OK;
    for (size_t i = 0; ok && i < sources.size(); ++i) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, sources[i].name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(sources[i].bytes.size()));
        archive_entry_set_mtime(entry, kEntryTime, 0);
        ok = archive_write_header(zip, entry) == ARCHIVE_OK &&
             archive_write_data(zip, sources[i].bytes.data(), sources[i].bytes.size()) ==
                 static_cast<la_ssize_t>(sources[i].bytes.size());
        archive_entry_free(entry);
    }
    if (!ok) std::fprintf(stderr, "tandrel-languages: %s\n", archive_error_string(zip));
    if (archive_write_close(zip) != ARCHIVE_OK) ok = false;
    archive_write_free(zip);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tandrel-languages <Tandrel.languages> <xx_YY.language>...\n");
        return 2;
    }
    const std::string output = argv[1];
    std::vector<Source> sources;
    bool good = true;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        const std::string id = languages::LanguageIdFromPath(path);
        Source source{std::filesystem::path(path).filename().string(), {}};
        if (id.empty()) {
            std::fprintf(stderr, "tandrel-languages: %s: not a .language file\n", path.c_str());
            good = false;
            continue;
        }
        if (!ReadFile(path, source.bytes)) {
            std::fprintf(stderr, "tandrel-languages: %s: cannot read\n", path.c_str());
            good = false;
            continue;
        }
        languages::LanguageTexts texts;
        for (const std::string& problem : languages::CheckLanguageFile(id, source.bytes, texts)) {
            std::fprintf(stderr, "tandrel-languages: %s %s\n", path.c_str(), problem.c_str());
            good = false;
        }
        sources.push_back(std::move(source));
    }
    if (!good) return 1;

    const std::string partial = output + ".part";
    std::error_code ec;
    if (!WriteArchive(partial, sources)) {
        std::filesystem::remove(partial, ec);
        return 1;
    }
    std::filesystem::rename(partial, output, ec);
    if (ec) {
        std::fprintf(stderr, "tandrel-languages: cannot write %s: %s\n", output.c_str(),
                     ec.message().c_str());
        std::filesystem::remove(partial, ec);
        return 1;
    }
    std::printf("%s: %zu languages\n", output.c_str(), sources.size());
    return 0;
}
