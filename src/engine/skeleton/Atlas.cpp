// Atlas text reader: pages, their header properties and indented region properties, line by
// line. See docs/formats/atlas.md for the format.
#include "engine/skeleton/Atlas.h"

#include <cmath>
#include <cstdlib>

#include "engine/skeleton/SkeletonPageLoader.h"

namespace ve {

namespace {

// Turns atlas text into pages and regions in one pass over its lines, then loads the page pictures
// and derives texture coordinates. parse() sorts each line by its indentation, by whether a blank
// line came before it and by its key, while its current page and region pointers carry the context
// from line to line. The small readers above it return false on malformed values, which parse()
// turns into an error text naming the line. Coordinates come last because loading fills in the
// page sizes they are divided by.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The comparison includes the end of the text, so empty text gives one empty line and "a\n"
    // gives "a" and "". The loop still ends, because start moves past the size after the last
    // piece.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // The carriage return goes first so that blanks in front of it are trimmed too. Leading
        // blanks stay, since parse() tells properties from names by them.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        while (!line.empty() && isBlank(line.back())) line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A "key: value" line; false when there is no colon.
bool splitProperty(const std::string& line, std::string& key, std::string& value) {
    // Splits at the first colon; later ones stay in the value.
    size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    key = trim(line.substr(0, colon));
    value = trim(line.substr(colon + 1));
    return true;
}

bool readNumber(const std::string& text, float& out) {
    std::string item = trim(text);
    if (item.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(item.c_str(), &end);
    // The whole item must be consumed, so "12px" fails, and so do "nan" and "inf", which strtod
    // accepts.
    if (end != item.c_str() + item.size() || !std::isfinite(value)) return false;
    // This bound keeps the later conversions to int in range.
    if (std::fabs(value) > 1.0e7) return false;
    out = static_cast<float>(value);
    return true;
}

// "a, b" into two numbers.
bool readPair(const std::string& value, float& a, float& b) {
    size_t comma = value.find(',');
    if (comma == std::string::npos) return false;
    // The second number gets everything after the first comma, so "1, 2, 3" fails. When only the
    // second is bad, a has already been overwritten.
    return readNumber(value.substr(0, comma), a) && readNumber(value.substr(comma + 1), b);
}

bool readIntPair(const std::string& value, int& a, int& b) {
    float fa = 0, fb = 0;
    if (!readPair(value, fa, fb)) return false;
    a = static_cast<int>(std::lround(fa));
    b = static_cast<int>(std::lround(fb));
    return true;
}

// Gate for readPageProperty(), which takes any key it does not test for as "repeat"; a key added
// here needs its own branch there.
bool isPageKey(const std::string& key) {
    return key == "size" || key == "format" || key == "filter" || key == "repeat";
}

std::string lineError(size_t lineIndex, const std::string& what, const std::string& line) {
    return "atlas line " + std::to_string(lineIndex + 1) + ": " + what + " in \"" + trim(line) + "\"";
}

bool readFilter(const std::string& value, bool& linear) {
    size_t comma = value.find(',');
    // With two names the second decides: "Linear, Nearest" gives false. A single name stands for
    // both.
    std::string mag = trim(comma == std::string::npos ? value : value.substr(comma + 1));
    if (mag == "Nearest") {
        linear = false;
        return true;
    }
    if (mag == "Linear" || mag.rfind("MipMap", 0) == 0) {
        linear = true;
        return true;
    }
    return false;
}

bool readPageProperty(AtlasPage& page, const std::string& key, const std::string& value) {
    if (key == "size") return readIntPair(value, page.width, page.height);
    if (key == "format") {
        page.format = value;
        return true;
    }
    if (key == "filter") return readFilter(value, page.linearFilter);
    page.repeat = value;
    return true;
}

bool readRotate(const std::string& value, bool& rotated) {
    // Only a quarter turn or none is accepted; another angle such as "180" makes parse() fail.
    if (value == "true" || value == "90") {
        rotated = true;
        return true;
    }
    if (value == "false" || value == "0") {
        rotated = false;
        return true;
    }
    return false;
}

// Unknown keys are accepted and ignored so newer tools can add properties.
bool readRegionProperty(AtlasRegion& region, const std::string& key, const std::string& value,
                        bool& sawOrig) {
    if (key == "rotate") return readRotate(value, region.rotated);
    if (key == "xy") return readIntPair(value, region.x, region.y);
    if (key == "size") return readIntPair(value, region.width, region.height);
    if (key == "orig") {
        // Tells finishRegion in parse() not to replace the original size with the stored one.
        sawOrig = true;
        return readIntPair(value, region.originalWidth, region.originalHeight);
    }
    if (key == "offset") return readIntPair(value, region.offsetX, region.offsetY);
    if (key == "index") {
        float index = 0;
        if (!readNumber(value, index)) return false;
        region.index = static_cast<int>(index);
        return true;
    }
    return true;
}

} // namespace

// On a turned region the picture's width runs down the page and its height runs across it,
// reversed. With x 10, y 20, width 30, height 40 on a 100 by 100 page, s = 0, t = 0 lands on pixel
// (50, 20), so (0.5, 0.2). A missing page or zero page size divides by 1 instead of 0.
void AtlasRegion::pictureToTexture(float s, float t, float& outU, float& outV) const {
    float pageWidth = page && page->width > 0 ? static_cast<float>(page->width) : 1.0f;
    float pageHeight = page && page->height > 0 ? static_cast<float>(page->height) : 1.0f;
    float px = rotated ? x + (1.0f - t) * height : x + s * width;
    float py = rotated ? y + s * width : y + t * height;
    outU = px / pageWidth;
    outV = py / pageHeight;
}

// Also runs when parse() gives up halfway, so pages that never got a texture are skipped.
Atlas::~Atlas() {
    for (auto& page : m_pages) {
        if (page->texture && m_loader) m_loader->unload(*page);
    }
}

std::unique_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& folder, std::string& error,
                                    AtlasPageLoader* loader) {
    error.clear();
    std::unique_ptr<Atlas> atlas(new Atlas());
    // Set before any early return, because the destructor needs the loader to release textures.
    atlas->m_loader = loader ? loader : &SkeletonPageLoader::getInstance();

    std::vector<std::string> lines = splitLines(text);
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    bool inHeader = false;
    bool sawOrig = false;
    // Starts true so the first line can be a page name without a blank line before it.
    bool afterEmpty = true;

    // Fills in a missing original size. It has to wait until the region's properties are over,
    // because "size" may come at any position among them; hence the calls at a new page, a new
    // region and the end of the text.
    auto finishRegion = [&]() {
        if (region && !sawOrig) {
            region->originalWidth = region->width;
            region->originalHeight = region->height;
        }
        region = nullptr;
    };

    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A blank line does not close the region: indented lines after it still belong to that
        // region, and only an unindented one starts a page.
        if (trim(line).empty()) {
            afterEmpty = true;
            continue;
        }
        bool indented = isBlank(line[0]);
        std::string key, value;
        if (afterEmpty && !indented) {
            finishRegion();
            atlas->m_pages.push_back(std::make_unique<AtlasPage>());
            page = atlas->m_pages.back().get();
            page->name = line;
            page->path = folder + line;
            inHeader = true;
            afterEmpty = false;
            continue;
        }
        afterEmpty = false;
        if (indented) {
            if (!region) {
                error = lineError(i, "property outside a region", line);
                return nullptr;
            }
            if (!splitProperty(line, key, value)) {
                error = lineError(i, "missing ':'", line);
                return nullptr;
            }
            if (!readRegionProperty(*region, key, value, sawOrig)) {
                error = lineError(i, "bad value", line);
                return nullptr;
            }
            continue;
        }
        // The first unindented line that is no known page property ends the header. From then on
        // such a line is a region name even if it contains a colon.
        if (inHeader && splitProperty(line, key, value) && isPageKey(key)) {
            if (!readPageProperty(*page, key, value)) {
                error = lineError(i, "bad value", line);
                return nullptr;
            }
            continue;
        }
        inHeader = false;
        finishRegion();
        atlas->m_regions.push_back(std::make_unique<AtlasRegion>());
        region = atlas->m_regions.back().get();
        region->name = line;
        // Never null here: the first line with content either makes a page or, when indented,
        // fails for lack of a region.
        region->page = page;
        sawOrig = false;
    }
    finishRegion();

    if (atlas->m_pages.empty()) {
        error = "atlas has no page";
        return nullptr;
    }
    // Pictures are loaded only after the whole text has been read, so malformed text loads none.
    // If one fails, destroying the atlas unloads those already loaded.
    for (auto& each : atlas->m_pages) {
        std::string loadError;
        if (!atlas->m_loader->load(*each, loadError)) {
            error =
                "atlas page \"" + each->name + "\": " + (loadError.empty() ? "picture not found" : loadError);
            return nullptr;
        }
    }
    atlas->computeTextureCoordinates();
    return atlas;
}

std::unique_ptr<Atlas> Atlas::readFile(const std::string& path, std::string& error, AtlasPageLoader* loader) {
    std::string text;
    if (!SkeletonPageLoader::readText(path, text)) {
        error = "atlas file \"" + path + "\" not found";
        return nullptr;
    }
    // The slash is kept because parse() joins folder and page name directly: "ui/hero.atlas" gives
    // "ui/".
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return parse(text, folder, error, loader);
}

// Linear search in file order; the first of several regions with the same name wins.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const auto& region : m_regions) {
        if (region->name == name) return region.get();
    }
    return nullptr;
}

void Atlas::computeTextureCoordinates() {
    for (auto& region : m_regions) {
        float pageWidth = region->page->width > 0 ? static_cast<float>(region->page->width) : 1.0f;
        float pageHeight = region->page->height > 0 ? static_cast<float>(region->page->height) : 1.0f;
        // A turned region covers its height across and its width down. At x 10 with width 30 and
        // height 40 on a page 100 wide, u is 0.1 and u2 is 0.5.
        int spanX = region->rotated ? region->height : region->width;
        int spanY = region->rotated ? region->width : region->height;
        region->u = region->x / pageWidth;
        region->v = region->y / pageHeight;
        region->u2 = (region->x + spanX) / pageWidth;
        region->v2 = (region->y + spanY) / pageHeight;
    }
}

} // namespace ve
