// A page of frames shows its frames' documents as links: where a FRAMESET
// stands without NOFRAMES (as pdftohtml writes its pages by default), each
// FRAME becomes a line of its own, "FRAME:" and a link to the frame's
// document named by the frame's NAME (by its SRC when it has none), as
// text browsers show such a page.
#include <vector>

#include "html/HtmlDocument.h"
#include "html/HtmlSource.h"

namespace kvctl2::html {

namespace {

namespace et = htmlElementType;

// Whether the unknown tag is the one named (upper case); the name is only
// worked out for tags that start with its letter.
bool IsTagNamed(const HTMLElement& e, std::string_view name) {
  if (!e.IsTag || e.ElementType != et::OtherTag || e.Raw.size() < 2) return false;
  const char first = e.Raw[1];
  if (first != name[0] && first != name[0] - 'A' + 'a') return false;
  return TagName(e.Raw) == name;
}

HTMLElement Tag(int32_t type, std::string raw) {
  HTMLElement e;
  e.IsTag = true;
  e.ElementType = type;
  e.Raw = std::move(raw);
  return e;
}

HTMLElement Text(const std::string& text) {
  HTMLElement e;
  e.Raw = text;
  e.Words = SplitWords(text);
  SplitWideWords(e.Words, e.Joined);
  return e;
}

// The decoded value of the tag's attribute; empty when it has none.
std::string Attribute(const HTMLElement& tag, std::string_view attribute) {
  std::vector<std::string> names, values;
  ExtractTagAttributes(tag.Raw, names, values);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == attribute) return DecodeText(values[i]);
  }
  return {};
}

}  // namespace

bool ShowFramesAsLinks(std::vector<HTMLElement>& elements) {
  bool frameset = false;
  for (const HTMLElement& e : elements) {
    if (e.IsTag && e.ElementType == et::Body && TagName(e.Raw) == "NOFRAMES") return false;
    frameset = frameset || IsTagNamed(e, "FRAMESET");
  }
  if (!frameset) return false;
  std::vector<HTMLElement> out;
  out.reserve(elements.size());
  for (HTMLElement& e : elements) {
    if (!IsTagNamed(e, "FRAME")) {
      out.push_back(std::move(e));
      continue;
    }
    const std::string source = Attribute(e, "SRC");
    const std::string name = Attribute(e, "NAME");
    const std::string shown = name.find_first_not_of(' ') == std::string::npos ? source : name;
    const std::string id = e.ID;
    if (shown.find_first_not_of(' ') == std::string::npos) {
      out.push_back(std::move(e));  // nothing to show, nothing to link to
      continue;
    }
    // The frame's tag starts the line, a closing one ends it.
    e.ElementType = et::Block;
    out.push_back(std::move(e));
    out.push_back(Text("FRAME:"));
    if (!source.empty()) {
      HTMLElement link = Tag(et::A, "<A HREF=\"" + source + "\">");
      link.Href = source;
      link.ID = id;  // the frame's NAME (or ID): a "#" link finds it, the link's events name it
      link.BoxTop = link.BoxLeft = link.BoxBottom = link.BoxRight = -1;
      out.push_back(std::move(link));
    }
    out.push_back(Text(shown));
    if (!source.empty()) out.push_back(Tag(et::A + 1, "</A>"));
    out.push_back(Tag(et::Block + 1, "</FRAME>"));
  }
  for (size_t i = 0; i < out.size(); ++i) out[i].Index = static_cast<int32_t>(i);
  elements = std::move(out);
  return true;
}

}  // namespace kvctl2::html
