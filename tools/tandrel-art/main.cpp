// tandrel-art: renders the game's pictures from their SVG sources, and draws a contact sheet.
//
//   tandrel-art render --list pictures.list --pictures DIR --out DIR --fonts DIR
//                      --family NAME [--icons icons.json] [picture names...]
//   tandrel-art sheet OUT.png COLUMNS CELL_WIDTH CELL_HEIGHT PICTURES...
//
// `render` draws the named pictures of the list (all of them when none is named), each at
// exactly its listed size, with text only from the fonts in --fonts.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "icon_set.h"
#include "picture_list.h"
#include "png_file.h"
#include "private_fonts.h"
#include "svg_source.h"

namespace {

// Values of the render command's flags, plus the picture names given without a flag, in
// command-line order.
struct RenderOptions {
    std::string list, pictures, out, fonts, family, icons;
    std::vector<std::string> names;
};

// Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA bytes.
art::Rgba FromCairo(cairo_surface_t* surface) {
    art::Rgba image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.pixels.resize(size_t(image.width) * image.height * 4);
    // Stride can exceed width * 4, so each source row is located by stride, while output rows are
    // packed at width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint8_t* out = &image.pixels[size_t(y) * image.width * 4];
        for (int x = 0; x < image.width; ++x, out += 4) {
            // Read as a whole 32-bit word, alpha is always the top byte and blue the bottom one,
            // whatever the byte order.
            uint32_t p = row[x];
            unsigned a = p >> 24;
            unsigned rgb[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
            // Undoes premultiplication with rounding: a = 128 and a stored red of 64 give (64 *
            // 255 + 64) / 128 = 128. The result is clamped to 255, and fully transparent pixels
            // become all zeros.
            for (int c = 0; c < 3; ++c)
                out[c] = a == 0 ? 0 : uint8_t(std::min(255u, (rgb[c] * 255 + a / 2) / a));
            out[3] = uint8_t(a);
        }
    }
    return image;
}

bool RenderOne(const RenderOptions& options, const art::PictureEntry& entry,
               const art::IconSet& icons, std::string& error) {
    std::string emojiBody;
    // An entry with an emoji needs its body from the icon set before the SVG is prepared; for
    // other entries the body passed on stays empty.
    if (!entry.emoji.empty() && !icons.Body(entry.emoji, emojiBody)) {
        error = entry.name + ": the icon set has no '" + entry.emoji + "'";
        return false;
    }
    std::string svg;
    if (!art::PrepareSvg(options.pictures, entry.source, emojiBody, svg, error)) return false;

    GError* gerror = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror);
    if (!handle) {
        error = entry.source + ": " + (gerror ? gerror->message : "unreadable SVG");
        if (gerror) g_error_free(gerror);
        return false;
    }
    // The surface is exactly the listed size, so the written PNG has the listed dimensions
    // whatever the SVG declares.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, entry.width, entry.height);
    cairo_t* cr = cairo_create(surface);
    // The document fills the picture; its own preserveAspectRatio decides how it fits, so
    // one screen-wide drawing serves every screen shape.
    RsvgRectangle viewport{0, 0, double(entry.width), double(entry.height)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    if (!ok) {
        error = entry.source + ": " + (gerror ? gerror->message : "cannot render");
        if (gerror) g_error_free(gerror);
    }
    // The context is destroyed and the surface flushed before FromCairo reads the pixel data, so
    // every drawing step has reached it.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (ok) ok = art::WritePng(options.out + "/" + entry.name, FromCairo(surface), error);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

int Render(const RenderOptions& options) {
    std::string error;
    // Fonts are set up before the list is read or anything is drawn; a failure here stops the run.
    if (!art::UsePrivateFonts(options.fonts, options.out, options.family, error)) {
        std::fprintf(stderr, "tandrel-art: %s\n", error.c_str());
        return 1;
    }
    std::vector<art::PictureEntry> entries;
    if (!art::ReadPictureList(options.list, entries, error)) {
        std::fprintf(stderr, "tandrel-art: %s\n", error.c_str());
        return 1;
    }
    std::map<std::string, const art::PictureEntry*> byName;
    // If the list repeats a name, the later entry wins here. The pointers stay valid because
    // entries is not changed after this.
    for (const auto& entry : entries)
        byName[entry.name] = &entry;

    std::vector<const art::PictureEntry*> chosen;
    if (options.names.empty()) {
        for (const auto& entry : entries)
            chosen.push_back(&entry);
    }
    // Named pictures are rendered in the order given, and a name given twice is rendered twice.
    // One unknown name stops the run before anything is drawn.
    for (const auto& name : options.names) {
        auto found = byName.find(name);
        if (found == byName.end()) {
            std::fprintf(stderr, "tandrel-art: '%s' is not in %s\n", name.c_str(),
                         options.list.c_str());
            return 1;
        }
        chosen.push_back(found->second);
    }

    art::IconSet icons;
    bool needIcons = false;
    // The icon set is loaded only when some chosen entry has an emoji, so --icons is needed only
    // then; without it, Load gets an empty path and fails.
    for (const auto* entry : chosen)
        needIcons |= !entry->emoji.empty();
    if (needIcons && !icons.Load(options.icons, error)) {
        std::fprintf(stderr, "tandrel-art: %s\n", error.c_str());
        return 1;
    }
    // Stops at the first picture that fails; pictures already written stay on disk.
    for (const auto* entry : chosen) {
        if (!RenderOne(options, *entry, icons, error)) {
            std::fprintf(stderr, "tandrel-art: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: tandrel-art render --list FILE --pictures DIR --out DIR --fonts DIR "
                 "--family NAME [--icons FILE] [NAME...]\n"
                 "       tandrel-art sheet OUT.png COLUMNS CELL_WIDTH CELL_HEIGHT PICTURE...\n");
    // Status 2 marks a usage error, distinct from 1 for a failed render or sheet.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();

    if (args[0] == "render") {
        RenderOptions options;
        std::map<std::string, std::string*> flags = {
            {"--list", &options.list},     {"--pictures", &options.pictures},
            {"--out", &options.out},       {"--fonts", &options.fonts},
            {"--family", &options.family}, {"--icons", &options.icons}};
        // A repeated flag keeps its last value. A flag with no value after it, or an unknown
        // argument starting with "--", gives the usage text; every other argument is a picture
        // name.
        for (size_t i = 1; i < args.size(); ++i) {
            auto flag = flags.find(args[i]);
            if (flag != flags.end()) {
                if (i + 1 >= args.size()) return Usage();
                *flag->second = args[++i];
            } else if (args[i].rfind("--", 0) == 0) {
                return Usage();
            } else {
                options.names.push_back(args[i]);
            }
        }
        if (options.list.empty() || options.pictures.empty() || options.out.empty() ||
            options.fonts.empty() || options.family.empty())
            return Usage();
        return Render(options);
    }

    // At least six arguments: the command, the output, three numbers and one picture.
    if (args[0] == "sheet" && args.size() >= 6) {
        int numbers[3];
        for (int i = 0; i < 3; ++i) {
            try {
                // stoi reads leading digits and ignores the rest, so "12px" becomes 12. A
                // non-number or an out-of-range value throws and gives the usage text; the ranges
                // themselves are checked by MakeContactSheet.
                numbers[i] = std::stoi(args[2 + i]);
            } catch (...) {
                return Usage();
            }
        }
        std::vector<std::string> pictures(args.begin() + 5, args.end());
        std::string error;
        if (!art::MakeContactSheet(args[1], numbers[0], numbers[1], numbers[2], pictures, error)) {
            std::fprintf(stderr, "tandrel-art: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return Usage();
}
