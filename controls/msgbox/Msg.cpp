/*
 * Registers the Msg control under two names and builds its scripting surface from the property
 * table. Each table entry gets a getter and a setter bound to GetMember and LetMember. These
 * switch on the entry's kind and reach the field through the entry's member pointer or picture
 * slot. The same table drives property bag reading and writing, with BagDefault supplying each
 * entry's default. Write-only button properties, DisplayAgain and the methods Initialise,
 * MsgBoxEx, LoadProperties and SaveProperties are defined by hand after the table loop.
 */
#include "msgbox/Msg.h"

#include "com/ControlFactory.h"
#include "com/Dispatch.h"

namespace kvctl2 {
namespace {

com::ControlRegistration<Msg> registeredMsg{"Kvctl2.msg", "Kvctl2.Msg"};

// Resize holds the control at this width and this height.
constexpr int32_t kControlSize = 480;

// The property bag default of a property: its Init value, True for
// GrayScale, Nothing for pictures. Numbers go in as 16-bit defaults.
rt::Variant BagDefault(const MsgPropertyDef& def) {
  switch (def.kind) {
    case MsgPropertyKind::String: return rt::Variant(std::string(def.initText));
    case MsgPropertyKind::Long: return rt::Variant(static_cast<int16_t>(def.initNumber));
    case MsgPropertyKind::Boolean: return rt::Variant(true);
    case MsgPropertyKind::Picture: return com::Nothing();
  }
  return {};
}

}  // namespace

Msg::Msg() {
  Initialise();
  DefineMembers();
}

void Msg::Initialise() { InitialiseMsgProperties(m_props); }

// Every Boolean entry reads and writes GrayScale, whatever the entry's name.
rt::Variant Msg::GetMember(const MsgPropertyDef& def) const {
  switch (def.kind) {
    case MsgPropertyKind::String: return rt::Variant(m_props.*def.text);
    case MsgPropertyKind::Long: return rt::Variant(m_props.*def.number);
    case MsgPropertyKind::Boolean: return rt::Variant(m_props.GrayScale);
    case MsgPropertyKind::Picture: return com::ToVariant(m_props.pictures[static_cast<size_t>(def.slot)]);
  }
  return {};
}

void Msg::LetMember(const MsgPropertyDef& def, const rt::Variant& value) {
  switch (def.kind) {
    case MsgPropertyKind::String: m_props.*def.text = value.ToString(); break;
    case MsgPropertyKind::Long: m_props.*def.number = value.ToLong(); break;
    case MsgPropertyKind::Boolean: m_props.GrayScale = value.ToBool(); break;
    case MsgPropertyKind::Picture: {
      auto picture = com::AsObject<com::StdPicture>(value);
      // Nothing clears the slot to a null picture; any other value that is not a picture raises a
      // type mismatch and leaves the slot unchanged.
      if (!picture && !com::IsNothing(value)) rt::Raise(rt::errTypeMismatch, "msg");
      m_props.pictures[static_cast<size_t>(def.slot)] = picture;
      break;
    }
  }
}

void Msg::DefineMembers() {
  for (const auto& def : MsgPropertyTable()) {
    // The lambdas keep a pointer to the table entry, not a copy of it.
    const MsgPropertyDef* d = &def;
    auto get = [this, d](com::Args&) { return GetMember(*d); };
    auto let = [this, d](com::Args& args) {
      // The new value is the last argument, after any index arguments.
      LetMember(*d, com::RequiredArg(args, args.empty() ? 0 : args.size() - 1));
      PropertyChanged(d->name);
      return rt::Variant();
    };
    // Pictures are defined as object properties so hosts assign them by reference.
    if (def.kind == MsgPropertyKind::Picture) {
      DefineObjectProperty(def.name, get, let);
    } else {
      DefineProperty(def.name, get, let);
    }
  }
  // Write-only, without change notification.
  DefineProperty("TempButtonsWidth", com::Dispatch::Procedure{}, [this](com::Args& args) {
    m_props.TempButtonsWidth = com::RequiredArg(args, args.empty() ? 0 : args.size() - 1).ToLong();
    return rt::Variant();
  });
  for (size_t i = 0; i < m_props.TempButtonsText.size(); ++i) {
    DefineProperty("TempButtonsText" + std::to_string(i + 1), com::Dispatch::Procedure{}, [this, i](com::Args& args) {
      m_props.TempButtonsText[i] = com::RequiredArg(args, args.empty() ? 0 : args.size() - 1).ToString();
      return rt::Variant();
    });
  }
  DefineProperty(
      "DisplayAgain", [this] { return rt::Variant(DisplayAgain); },
      [this](const rt::Variant& v) { DisplayAgain = v.ToBool(); });
  DefineMethod("Initialise", [this](com::Args&) {
    Initialise();
    return rt::Variant();
  });
  // Hosts call it late-bound by name or by its dispatch id.
  DefineMethod(
      "MsgBoxEx", [this](com::Args& args) { return rt::Variant(MsgBoxExByName(args)); }, 0x60030085);
  // A missing or empty optional flag counts as True, so LoadProperties("x") passes True for all
  // five flags.
  auto flag = [](const com::Args& args, size_t i) {
    const rt::Variant& v = com::OptionalArg(args, i);
    return v.IsEmpty() ? true : v.ToBool();
  };
  DefineMethod("LoadProperties", [this, flag](com::Args& args) {
    LoadProperties(com::RequiredArg(args, 0).ToString(), flag(args, 1), flag(args, 2), flag(args, 3), flag(args, 4),
                   flag(args, 5));
    return rt::Variant();
  });
  DefineMethod("SaveProperties", [this, flag](com::Args& args) {
    return rt::Variant(SaveProperties(com::RequiredArg(args, 0).ToString(), flag(args, 1), flag(args, 2),
                                      flag(args, 3), flag(args, 4), flag(args, 5)));
  });
}

int32_t Msg::MsgBoxExByName(com::Args& args) {
  auto text = [&](size_t i, const char* def) {
    const rt::Variant& v = com::OptionalArg(args, i);
    return v.IsEmpty() ? std::string(def) : v.ToString();
  };
  auto number = [&](size_t i) { return com::OptionalArg(args, i).ToLong(); };
  auto truth = [&](size_t i) { return com::OptionalArg(args, i).ToBool(); };
  // An empty icon argument gives no picture, and MsgBoxEx then keeps the built-in icons.
  const rt::Variant& icon = com::OptionalArg(args, 8);
  com::StdPicturePtr picture = icon.IsEmpty() ? nullptr : com::AsObject<com::StdPicture>(icon);
  // Only the prompt is required. The title defaults to kAppTitleDefault, which MsgBoxEx replaces
  // with the application title, and missing numbers and flags come through as their Variant
  // conversions.
  return MsgBoxEx(com::RequiredArg(args, 0).ToString(), number(1), text(2, kAppTitleDefault), text(3, ""), number(4),
                  number(5), text(6, ""), truth(7), picture, truth(9));
}

void Msg::InitProperties() {
  Initialise();
  // A new instance starts with an empty delete picture rather than a null one.
  m_props.pictures[kSlotDelete] = com::StdPicture::CreateEmpty();
}

void Msg::ReadProperties(const com::PropertyBag& bag) {
  for (const auto& def : MsgPropertyTable()) LetMember(def, bag.ReadProperty(def.name, BagDefault(def)));
  // The custom button width starts from the saved ButtonsWidth until a host sets TempButtonsWidth.
  m_props.TempButtonsWidth = m_props.ButtonsWidth;
}

void Msg::WriteProperties(com::PropertyBag& bag) {
  // The defaults passed here match those that ReadProperties reads with.
  for (const auto& def : MsgPropertyTable()) bag.WriteProperty(def.name, GetMember(def), BagDefault(def));
}

void Msg::Resize() {
  // The control is moved only when it differs from 480 by 480, so a Resize caused by this Move
  // does nothing further.
  if (Width() != kControlSize || Height() != kControlSize) Extender().Move(Left(), Top(), kControlSize, kControlSize);
}

void Msg::Draw(gdi::HDC hdc, int x, int y) {
  // The control has no face of its own while the program runs.
  if (!Ambient().UserMode) UserControl::Draw(hdc, x, y);
}

}  // namespace kvctl2
