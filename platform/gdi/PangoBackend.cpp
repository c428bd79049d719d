// Text through pango on cairo, with a font map bound to the pinned
// fontconfig file rather than the machine's configuration.
#include "gdi/PangoBackend.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "gdi/Canvas.h"
#include "gdi/GlyphPlacement.h"
#include "gdi/PangoOwners.h"
#include "gdi/WindowSurface.h"

namespace gdi::detail {

namespace {

void UnrefObject(void* p) { g_object_unref(p); }
using PatternOwner = Owner<FcPattern, FcPatternDestroy>;

class PangoBackend final : public FontBackend {
 public:
  PangoBackend() {
    std::string path = PinnedFontsConfPath();
    // pango also initialises fontconfig's default configuration; let that
    // be the pinned file too, so nothing reads the machine's own settings.
    setenv("FONTCONFIG_FILE", path.c_str(), 0);
    // FreeType's classic TrueType interpreter hints stems across as well as
    // down; its default one snaps only vertically, which leaves narrow stems
    // of small text straddling two pixel columns. FreeType reads this once,
    // when cairo first creates its library below.
    setenv("FREETYPE_PROPERTIES", "truetype:interpreter-version=35", 1);
    m_config = FcConfigCreate();
    if (!FcConfigParseAndLoad(m_config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue) ||
        !FcConfigBuildFonts(m_config)) {
      // Without the pinned file the machine's configuration is the only way to draw text at all.
      FcConfigDestroy(m_config);
      m_config = FcInitLoadConfigAndFonts();
    }
    m_fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_fontMap), m_config);
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(m_fontMap), 96.0);
    // Text is laid out and measured at the fonts' own advances, unrounded,
    // and drawn with the same outlines hinted fully, each glyph on a whole
    // pixel (GlyphPlacement).
    m_context = CreateContext(CAIRO_HINT_METRICS_OFF);
    pango_context_set_round_glyph_positions(m_context, FALSE);
    m_drawingContext = CreateContext(CAIRO_HINT_METRICS_ON);
    m_placement = std::make_unique<GlyphPlacement>(m_drawingContext);
    m_layout = pango_layout_new(m_context);
  }

  ~PangoBackend() override {
    UnrefObject(m_layout);
    // The placements' fonts before the contexts and the font map.
    for (auto& [key, drawing] : m_screenDrawing) {
      drawing.placement.reset();
      UnrefObject(drawing.context);
    }
    m_placement.reset();
    UnrefObject(m_drawingContext);
    UnrefObject(m_context);
    UnrefObject(m_fontMap);
    FcConfigDestroy(m_config);
  }
  PangoBackend(const PangoBackend&) = delete;
  PangoBackend& operator=(const PangoBackend&) = delete;

  TEXTMETRIC Metrics(const LOGFONT& font) override {
    std::lock_guard lock(m_mutex);
    return MetricsLocked(font);
  }

  int TextWidth(const LOGFONT& font, std::string_view text) override {
    std::lock_guard lock(m_mutex);
    if (IsPrintableAscii(text)) return ShapedWidth(font, text);
    SetLayout(font, text);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(m_layout, nullptr, &logical);
    return logical.width;
  }

  void DrawString(Canvas& canvas, const LOGFONT& font, int x, int top, std::string_view text, COLORREF color) override {
    std::lock_guard lock(m_mutex);
    PixelBuffer& target = canvas.Target();
    if (target.pixels.empty()) return;
    TEXTMETRIC tm = MetricsLocked(font);
    // Printable ASCII is shaped as a layout would shape it, without the layout.
    GlyphStringOwner glyphs(pango_glyph_string_new());
    const PangoItem* item = IsPrintableAscii(text) ? ShapeAscii(font, text, glyphs.ptr) : nullptr;
    if (item == nullptr) SetLayout(font, text);
    SurfaceOwner surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.pixels.data()),
                                                             CAIRO_FORMAT_ARGB32, target.width, target.height,
                                                             target.width * 4));
    {
      ContextOwner cr(cairo_create(surface.ptr));
      const RECT& clip = canvas.Clip();
      cairo_rectangle(cr.ptr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
      cairo_clip(cr.ptr);
      cairo_set_source_rgb(cr.ptr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
      GlyphPlacement& placement = PlacementFor(ScreenTextRendering());
      if (item != nullptr)
        placement.Show(cr.ptr, {{item->analysis.font, glyphs.ptr}}, x, top + tm.tmAscent);
      else
        placement.Show(cr.ptr, pango_layout_get_line(m_layout, 0), x, top + tm.tmAscent);
    }
    cairo_surface_flush(surface.ptr);
  }

  std::string ResolveFamily(std::string_view face) override {
    std::lock_guard lock(m_mutex);
    PatternOwner pattern(FcPatternCreate());
    std::string name(face);
    FcPatternAddString(pattern.ptr, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(m_config, pattern.ptr, FcMatchPattern);
    FcDefaultSubstitute(pattern.ptr);
    FcResult result = FcResultNoMatch;
    PatternOwner match(FcFontMatch(m_config, pattern.ptr, &result));
    // A face lists its family first and, where it is one width or weight
    // of a larger family, its own name last ("DejaVu Sans Condensed").
    std::string resolved;
    FcChar8* family = nullptr;
    for (int i = 0; match.ptr != nullptr && FcPatternGetString(match.ptr, FC_FAMILY, i, &family) == FcResultMatch;
         ++i) {
      resolved = reinterpret_cast<const char*>(family);
    }
    return resolved;
  }

  int MissingGlyphs(const LOGFONT& font, std::string_view text) {
    std::lock_guard lock(m_mutex);
    SetLayout(font, text);
    return pango_layout_get_unknown_glyphs_count(m_layout);
  }

 private:
  // A context with the pinned font options (grey anti-aliasing, full
  // hinting), or with what the desktop asks for text on the screen where
  // it asks for something.
  PangoContext* CreateContext(cairo_hint_metrics_t metrics,
                              const win::DisplayBackend::TextRendering* desktop = nullptr) {
    PangoContext* context = pango_font_map_create_context(m_fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_GRAY;
    cairo_hint_style_t hintStyle = CAIRO_HINT_STYLE_FULL;
    if (desktop) {
      static constexpr cairo_subpixel_order_t kOrders[] = {CAIRO_SUBPIXEL_ORDER_DEFAULT, CAIRO_SUBPIXEL_ORDER_RGB,
                                                           CAIRO_SUBPIXEL_ORDER_BGR, CAIRO_SUBPIXEL_ORDER_VRGB,
                                                           CAIRO_SUBPIXEL_ORDER_VBGR};
      static constexpr cairo_hint_style_t kHintStyles[] = {CAIRO_HINT_STYLE_NONE, CAIRO_HINT_STYLE_SLIGHT,
                                                           CAIRO_HINT_STYLE_MEDIUM, CAIRO_HINT_STYLE_FULL};
      if (desktop->antialias == false) {
        antialias = CAIRO_ANTIALIAS_NONE;
      } else if (desktop->subpixelOrder.value_or(0) > 0) {
        antialias = CAIRO_ANTIALIAS_SUBPIXEL;
        cairo_font_options_set_subpixel_order(options, kOrders[*desktop->subpixelOrder]);
      }
      if (desktop->hinting == false) {
        hintStyle = CAIRO_HINT_STYLE_NONE;
      } else if (desktop->hintStyle) {
        hintStyle = kHintStyles[*desktop->hintStyle];
      }
    }
    cairo_font_options_set_antialias(options, antialias);
    cairo_font_options_set_hint_style(options, hintStyle);
    cairo_font_options_set_hint_metrics(options, metrics);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    return context;
  }

  // The glyph placement that draws with the desktop's rendering (the
  // pinned one for nullptr). Text is laid out alike either way: only how
  // each glyph is drawn differs.
  GlyphPlacement& PlacementFor(const win::DisplayBackend::TextRendering* desktop) {
    if (!desktop) return *m_placement;
    const auto key = std::make_tuple(desktop->antialias.value_or(true) ? 1 : 0, desktop->hinting.value_or(true) ? 1 : 0,
                                     desktop->hintStyle.value_or(-1), desktop->subpixelOrder.value_or(-1));
    auto it = m_screenDrawing.find(key);
    if (it == m_screenDrawing.end()) {
      ScreenDrawing drawing;
      drawing.context = CreateContext(CAIRO_HINT_METRICS_ON, desktop);
      drawing.placement = std::make_unique<GlyphPlacement>(drawing.context);
      it = m_screenDrawing.emplace(key, std::move(drawing)).first;
    }
    return *it->second.placement;
  }

  // The em size in pixels for a LOGFONT height: negative heights are em
  // heights; positive ones cell heights, scaled by the face's proportions.
  double EmPixels(const LOGFONT& font) {
    if (font.lfHeight < 0) return -font.lfHeight;
    double cell = font.lfHeight == 0 ? 13 : font.lfHeight;
    if (font.lfHeight == 0) return cell;
    FontDescriptionOwner desc(Describe(font, cell));
    FontMetricsOwner m(pango_context_get_metrics(m_context, desc.ptr, nullptr));
    double h = (pango_font_metrics_get_ascent(m.ptr) + pango_font_metrics_get_descent(m.ptr)) / double(PANGO_SCALE);
    return h > 0 ? cell * cell / h : cell;
  }

  PangoFontDescription* Describe(const LOGFONT& font, double em) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.lfFaceName.empty() ? "MS Sans Serif" : font.lfFaceName.c_str());
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(font.lfWeight <= 0 ? 400 : font.lfWeight));
    pango_font_description_set_style(desc, font.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(desc, em * PANGO_SCALE);
    return desc;
  }

  TEXTMETRIC MetricsLocked(const LOGFONT& font) {
    auto key = std::make_tuple(font.lfFaceName, font.lfHeight, font.lfWeight, font.lfItalic);
    auto it = m_metrics.find(key);
    TEXTMETRIC tm;
    if (it != m_metrics.end()) {
      tm = it->second;
    } else {
      double em = EmPixels(font);
      FontDescriptionOwner desc(Describe(font, em));
      FontMetricsOwner m(pango_context_get_metrics(m_context, desc.ptr, nullptr));
      tm.tmAscent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(m.ptr));
      tm.tmDescent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(m.ptr));
      tm.tmHeight = tm.tmAscent + tm.tmDescent;
      tm.tmInternalLeading = std::max(0, tm.tmHeight - static_cast<int>(std::lround(em)));
      tm.tmAveCharWidth = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(m.ptr));
      tm.tmMaxCharWidth = static_cast<int>(std::lround(em));
      m_metrics.emplace(key, tm);
    }
    tm.tmWeight = font.lfWeight;
    tm.tmItalic = font.lfItalic;
    tm.tmUnderlined = font.lfUnderline;
    tm.tmStruckOut = font.lfStrikeOut;
    return tm;
  }

  // Text of printable ASCII only (and some of it): no tab, no line break, no character
  // that needs another font or a direction of its own.
  static bool IsPrintableAscii(std::string_view text) {
    if (text.empty()) return false;  // pango shapes no empty text
    for (const char c : text) {
      if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
  }

  // How pango itemizes printable ASCII in a font: in a font that has all
  // of it, one item whose analysis depends only on whether the text holds
  // a letter (script Latin) or not (Common). Worked out once per font from
  // two probes; `single` is false for a font that lacks some of it.
  struct AsciiItems {
    bool single = false;
    ItemOwner letters;
    ItemOwner others;
  };

  // The one item of the probe in the font; null when it takes more.
  PangoItem* OnlyItem(const PangoFontDescription* desc, std::string_view probe) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_font_desc_new(desc));
    GList* items = pango_itemize(m_context, probe.data(), 0, static_cast<int>(probe.size()), attrs, nullptr);
    pango_attr_list_unref(attrs);
    PangoItem* only = items != nullptr && items->next == nullptr ? static_cast<PangoItem*>(items->data) : nullptr;
    if (only == nullptr)
      g_list_free_full(items, [](gpointer item) { pango_item_free(static_cast<PangoItem*>(item)); });
    else
      g_list_free(items);
    return only;
  }

  const AsciiItems& AsciiItemsOf(const LOGFONT& font, const PangoFontDescription* desc) {
    auto [it, added] =
        m_asciiItems.try_emplace(std::make_tuple(font.lfFaceName, font.lfHeight, font.lfWeight, font.lfItalic));
    AsciiItems& items = it->second;
    if (!added) return items;
    std::string letters, others;
    for (char c = 0x20; c <= 0x7E; ++c) (std::isalpha(static_cast<unsigned char>(c)) ? letters : others) += c;
    items.letters.ptr = OnlyItem(desc, others + letters);
    items.others.ptr = OnlyItem(desc, others);
    items.single = items.letters.ptr != nullptr && items.others.ptr != nullptr;
    return items;
  }

  // Printable ASCII in a font that has all of it shaped into `glyphs` as
  // pango itemizes and shapes it in a layout; the item it takes, null for
  // a font that lacks some of it.
  const PangoItem* ShapeAscii(const LOGFONT& font, std::string_view text, PangoGlyphString* glyphs) {
    FontDescriptionOwner desc(Describe(font, EmPixels(font)));
    const AsciiItems& ascii = AsciiItemsOf(font, desc.ptr);
    if (!ascii.single) return nullptr;
    const bool letter =
        std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    const PangoItem* item = letter ? ascii.letters.ptr : ascii.others.ptr;
    const int length = static_cast<int>(text.size());
    pango_shape_full(text.data(), length, text.data(), length, &item->analysis, glyphs);
    return item;
  }

  // The width of one line of printable ASCII as a layout gives it, from
  // the shaped glyphs alone: the text shaped as pango itemizes it, the
  // advances added up and rounded up to a whole pixel. A layout would
  // also find line breaks and build lines, which a single line of such
  // text does not need.
  int ShapedWidth(const LOGFONT& font, std::string_view text) {
    GlyphStringOwner glyphs(pango_glyph_string_new());
    if (ShapeAscii(font, text, glyphs.ptr) != nullptr)
      return PANGO_PIXELS_CEIL(pango_glyph_string_get_width(glyphs.ptr));
    FontDescriptionOwner desc(Describe(font, EmPixels(font)));
    const int length = static_cast<int>(text.size());
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_font_desc_new(desc.ptr));
    GList* items = pango_itemize(m_context, text.data(), 0, length, attrs, nullptr);
    pango_attr_list_unref(attrs);
    int width = 0;
    for (GList* l = items; l != nullptr; l = l->next) {
      PangoItem* item = static_cast<PangoItem*>(l->data);
      pango_shape_full(text.data() + item->offset, item->length, text.data(), length, &item->analysis, glyphs.ptr);
      width += pango_glyph_string_get_width(glyphs.ptr);
      pango_item_free(item);
    }
    g_list_free(items);
    return PANGO_PIXELS_CEIL(width);
  }

  void SetLayout(const LOGFONT& font, std::string_view text) {
    FontDescriptionOwner desc(Describe(font, EmPixels(font)));
    pango_layout_set_font_description(m_layout, desc.ptr);
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
      pango_layout_set_text(m_layout, text.data(), static_cast<int>(text.size()));
      return;
    }
    // Text that is not valid UTF-8 is shown with replacement characters.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    pango_layout_set_text(m_layout, valid, -1);
    g_free(valid);
  }

  std::mutex m_mutex;
  FcConfig* m_config = nullptr;
  PangoFontMap* m_fontMap = nullptr;
  PangoContext* m_context = nullptr;
  PangoLayout* m_layout = nullptr;
  PangoContext* m_drawingContext = nullptr;
  std::unique_ptr<GlyphPlacement> m_placement;
  // The drawing contexts of the desktop's renderings of text on the screen.
  struct ScreenDrawing {
    PangoContext* context = nullptr;
    std::unique_ptr<GlyphPlacement> placement;
  };
  std::map<std::tuple<int, int, int, int>, ScreenDrawing> m_screenDrawing;
  std::map<std::tuple<std::string, int32_t, int32_t, uint8_t>, TEXTMETRIC> m_metrics;
  std::map<std::tuple<std::string, int32_t, int32_t, uint8_t>, AsciiItems> m_asciiItems;
};

PangoBackend& Instance() {
  static PangoBackend backend;
  return backend;
}

}  // namespace

FontBackend& PangoBackendInstance() { return Instance(); }

int PangoMissingGlyphs(const LOGFONT& font, std::string_view text) { return Instance().MissingGlyphs(font, text); }

}  // namespace gdi::detail
