/*
 * Decodes UTF-8 and computes where each character of a text goes, without drawing anything.
 * layoutText splits the text at newlines and feeds each paragraph to Breaker, which sets
 * characters along a pen and wraps lines at the maximum width. Once all lines are known, it
 * measures them, fixes the box size and converts line positions into aligned pen positions and
 * baselines, with y growing upwards. Advances and kerning come from callbacks in the parameters,
 * so the same code serves any font source.
 */
#include "engine/scene/LabelLayout.h"

#include <algorithm>
#include <cmath>

namespace ve {

// Malformed input never stops the decoding: a bad sequence yields U+FFFD and moves on by a single
// byte, so reading resumes at the next valid lead byte.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: 5, 4 or 3 bits for 1, 2 or 3 continuation
        // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = extra == 0 ? c : (c & (0x3f >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (s[i + k] & 0x3f);
        }
        // The smallest code each length may carry, which rejects overlong forms: C0 80 decodes to
        // 0, below 0x80, and ends up as two U+FFFD.
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || code < minimum[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xa0;
}

// Ideographs, kana and hangul are written without spaces: a line may break around any of them.
bool breaksAround(char32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x2fa1f);
}

struct Item {
    char32_t code;
    float x;
    float advance;
};

struct Line {
    std::vector<Item> items;
    float pen = 0;
};

// Trailing spaces do not count, so they affect neither alignment nor wrapping; a line of spaces
// alone has width 0.
float lineWidth(const Line& line) {
    for (auto it = line.items.rbegin(); it != line.items.rend(); ++it)
        if (!isSpace(it->code)) return it->x + it->advance;
    return 0;
}

class Breaker {
public:
    explicit Breaker(const LayoutParams& params) : m_params(params) {}

    // Opens a line even for an empty range, so blank lines take up height: "a\n" gives two lines.
    void paragraph(const std::u32string& text, size_t begin, size_t end) {
        m_lines.emplace_back();
        m_lastBreak = -1;
        for (size_t i = begin; i < end; ++i) add(text[i]);
    }

    std::vector<Line>& lines() { return m_lines; }

private:
    float kern(const Line& line, char32_t c) const {
        if (!m_params.kerning || line.items.empty()) return 0;
        return m_params.kerning(line.items.back().code, c);
    }

    void add(char32_t c) {
        if (c == '\r') return;
        const float advance = m_params.advance ? m_params.advance(c) : 0;
        Line* line = &m_lines.back();
        // Allows a break before c by marking the item in front of it as the last one to keep.
        if (breaksAround(c) && !line->items.empty()) m_lastBreak = static_cast<int>(line->items.size()) - 1;
        if (!isSpace(c) && m_params.maxWidth > 0) {
            // Spaces never trigger a wrap and may hang over the edge. The check for visible width
            // ends the loop on an empty line, so a character wider than the maximum still gets
            // placed. With advances of 10 and a maximum of 50, "ab cdef" breaks at the "e" into
            // "ab " and "cdef".
            while (line->pen + kern(*line, c) + advance > m_params.maxWidth && lineWidth(*line) > 0) {
                wrap();
                line = &m_lines.back();
            }
        }
        line->pen += kern(*line, c);
        line->items.push_back(Item{c, line->pen, advance});
        line->pen += advance;
        if (isSpace(c) || c == '-' || breaksAround(c)) m_lastBreak = static_cast<int>(line->items.size()) - 1;
    }

    // Moves what follows the last break opportunity to a new line; without one, breaks
    // the word where it stands.
    void wrap() {
        Line& full = m_lines.back();
        const size_t keep = m_lastBreak >= 0 ? static_cast<size_t>(m_lastBreak) + 1 : full.items.size();
        Line next;
        for (size_t i = keep; i < full.items.size(); ++i) {
            Item item = full.items[i];
            // Positions are rebuilt from zero, since the first moved character no longer has a
            // neighbour to kern against.
            next.pen += kern(next, item.code);
            item.x = next.pen;
            next.items.push_back(item);
            next.pen += item.advance;
        }
        full.items.resize(keep);
        m_lastBreak = -1;
        // Must come last: push_back may reallocate m_lines and leave `full` dangling. For the same
        // reason add fetches its line pointer again after each wrap.
        m_lines.push_back(std::move(next));
    }

    const LayoutParams& m_params;
    std::vector<Line> m_lines;
    int m_lastBreak = -1;
};

} // namespace

LayoutResult layoutText(const std::u32string& text, const LayoutParams& params) {
    LayoutResult result;
    Breaker breaker(params);
    if (!text.empty()) {
        size_t start = 0;
        while (true) {
            size_t stop = text.find(U'\n', start);
            breaker.paragraph(text, start, stop == std::u32string::npos ? text.size() : stop);
            if (stop == std::u32string::npos) break;
            start = stop + 1;
        }
    }
    std::vector<Line>& lines = breaker.lines();
    float widest = 0;
    for (const Line& line : lines) {
        result.lineWidths.push_back(lineWidth(line));
        widest = std::max(widest, result.lineWidths.back());
    }
    result.width = params.maxWidth > 0 ? params.maxWidth : widest;
    const float textHeight = params.lineHeight * static_cast<float>(lines.size());
    result.height = params.boxHeight > 0 ? params.boxHeight : textHeight;
    // Top edge of the text block, measured up from the bottom of the box. For a box of 100 and
    // text of 40 it is 100 at the top, 70 centred and 40 at the bottom.
    float blockTop = result.height;
    if (params.vAlign == TextVAlign::Center) blockTop = result.height - (result.height - textHeight) / 2;
    if (params.vAlign == TextVAlign::Bottom) blockTop = textHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        float offset = 0;
        const float slack = result.width - result.lineWidths[i];
        if (params.hAlign == TextHAlign::Center) offset = slack / 2;
        if (params.hAlign == TextHAlign::Right) offset = slack;
        // Whole-pixel line origins keep glyph edges crisp at scale 1.
        offset = std::round(offset);
        // With blockTop 70, a line height of 20 and an ascender of 15, the first two baselines are
        // 55 and 35.
        const float baseline =
            std::round(blockTop - params.lineHeight * static_cast<float>(i) - params.ascender);
        for (const Item& item : lines[i].items)
            result.glyphs.push_back(LayoutGlyph{item.code, offset + item.x, baseline, static_cast<int>(i)});
    }
    return result;
}

} // namespace ve
