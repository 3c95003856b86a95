#include "GdiShapedText.h"

#include <glib-object.h>

namespace {

// Pango's paragraph separators: without one the paragraph mode changes no
// line, and without a tab the stops change none.
bool HasLineEnd(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos || text.find("\xE2\x80\xA9") != std::string::npos;
}

bool HasTab(const std::string& text) { return text.find('\t') != std::string::npos; }

template <typename T>
void AppendBytes(std::string& key, T value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

ShapedTextCache::ShapedTextCache(PangoContext* pContext, std::size_t nCapacity, PangoContext* pLineContext,
                                 bool bDirectLines)
    : m_pContext(static_cast<PangoContext*>(g_object_ref(pContext))),
      m_pLineContext(static_cast<PangoContext*>(g_object_ref(pLineContext != nullptr ? pLineContext : pContext))),
      m_bDirectLines(bDirectLines),
      m_nHalf(nCapacity > 1 ? nCapacity / 2 : 1) {}

ShapedTextCache::~ShapedTextCache() {
    Clear();
    g_object_unref(m_pLineContext);
    g_object_unref(m_pContext);
}

void ShapedTextCache::Clear() {
    m_last = Shaped{};
    for (Layouts* pHalf : {&m_layouts, &m_old}) {
        for (auto& entry : *pHalf)
            if (entry.second.layout != nullptr) g_object_unref(entry.second.layout);
        pHalf->clear();
    }
    for (auto* pSpare : {&m_spare, &m_spareLines}) {
        for (PangoLayout* pLayout : *pSpare) g_object_unref(pLayout);
        pSpare->clear();
    }
}

void ShapedTextCache::Spare(Entry& entry) {
    if (entry.layout == nullptr) return;
    (pango_layout_get_context(entry.layout) == m_pContext ? m_spare : m_spareLines).push_back(entry.layout);
    entry.layout = nullptr;
}

void ShapedTextCache::Age() {
    m_last = Shaped{};
    // The layouts stay made: a new text sets each up again from scratch.
    for (auto& entry : m_old) Spare(entry.second);
    m_old.clear();
    m_old.swap(m_layouts);
}

void ShapedTextCache::Configure(PangoLayout* pLayout, const Shape& shape, const std::string& text) {
    pango_layout_set_font_description(pLayout, shape.font);
    pango_layout_set_wrap(pLayout, PANGO_WRAP_WORD);
    pango_layout_set_width(pLayout, shape.wrapWidth);
    // Without a line end the mode changes no line, and leaving it off spares
    // Pango the attribute it marks every run with to show line ends.
    pango_layout_set_single_paragraph_mode(pLayout, shape.singleParagraph && HasLineEnd(text));
    PangoTabArray* tabs = shape.tabWidth < 0 || !HasTab(text)
                              ? nullptr
                              : pango_tab_array_new_with_positions(1, TRUE, PANGO_TAB_LEFT, shape.tabWidth);
    pango_layout_set_tabs(pLayout, tabs);
    if (tabs) pango_tab_array_free(tabs);
    pango_layout_set_text(pLayout, text.data(), static_cast<int>(text.size()));
}

ShapedTextCache::Shaped ShapedTextCache::Lookup(const Shape& shape, const std::string& text, bool bLayout) {
    const bool bLineEnds = HasLineEnd(text);
    m_key.clear();
    m_key += *shape.fontKey;
    m_key.push_back('\0');
    AppendBytes(m_key, shape.wrapWidth);
    AppendBytes(m_key, static_cast<char>(bLineEnds && shape.singleParagraph));
    AppendBytes(m_key, HasTab(text) ? shape.tabWidth : -1);
    // Where lines are shaped directly, a layout asked for as such is kept
    // apart from what the same text would otherwise be.
    AppendBytes(m_key, static_cast<char>(m_bDirectLines && bLayout));
    m_key += text;
    // A cell's text is measured and then drawn: the second call asks for
    // the text the first one answered.
    if ((m_last.layout != nullptr || m_last.line != nullptr) && m_key == m_lastKey) return m_last;
    m_last = FindKey(shape, text, bLayout);
    m_lastKey = m_key;
    return m_last;
}

ShapedTextCache::Shaped ShapedTextCache::FindKey(const Shape& shape, const std::string& text, bool bLayout) {
    const auto found = m_layouts.find(m_key);
    if (found != m_layouts.end()) return found->second.Get();
    if (auto node = m_old.extract(m_key); !node.empty()) {
        if (m_layouts.size() >= m_nHalf) Age();
        return m_layouts.insert(std::move(node)).position->second.Get();
    }

    if (m_layouts.size() >= m_nHalf) Age();
    PangoContext* pContext = shape.wrapWidth < 0 ? m_pLineContext : m_pContext;
    Entry entry;
    // A text with line ends or tabs needs a layout: Make says so itself.
    if (m_bDirectLines && !bLayout)
        entry.line = ShapedLine::Make(pContext, shape.font, text, shape.wrapWidth, &m_asciiItems, shape.fontKey);
    if (entry.line == nullptr) {
        std::vector<PangoLayout*>& spare = pContext == m_pContext ? m_spare : m_spareLines;
        if (spare.empty()) {
            entry.layout = pango_layout_new(pContext);
        } else {
            entry.layout = spare.back();
            spare.pop_back();
        }
        Configure(entry.layout, shape, text);
    }
    return m_layouts.emplace(m_key, std::move(entry)).first->second.Get();
}
