/*
 * Keeps an ordered list of pictures, each with an optional key, and exposes it to late-bound
 * callers through a ListImages object that forwards Add, Item, Count, Remove and Clear to the
 * owning ImageList. Positions are 1-based, and Renumber writes them into the ListImages in the
 * list after every insert or removal. Keys compare without regard to case, and an empty key never
 * matches a lookup. Item raises on a missing index or key, while Find returns null instead.
 * ReadProperties and WriteProperties store the list as numbered Image and Key entries.
 */
#include "forms/lists/ImageList.h"

#include "com/ControlFactory.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace forms {

namespace {

com::ControlRegistration<ImageList> registeredImageList{"MSComctlLib.ImageListCtrl", "ImageList"};

// The ListImages collection of an image list.
class ListImages : public com::Dispatch {
 public:
  explicit ListImages(ImageList& owner) {
    // Arguments come as index, key, picture. An omitted index becomes 0, which appends, and an
    // omitted key becomes an empty string, which skips the uniqueness check.
    DefineMethod("Add", [&owner](com::Args& args) {
      const rt::Variant& index = com::OptionalArg(args, 0);
      const rt::Variant& key = com::OptionalArg(args, 1);
      auto picture = com::AsObject<com::StdPicture>(com::RequiredArg(args, 2));
      return com::ToVariant(owner.Add(key.IsEmpty() ? std::string() : key.ToString(), picture,
                                      index.IsEmpty() ? 0 : index.ToLong()));
    });
    DefineMethod("Item", [&owner](com::Args& args) { return com::ToVariant(owner.Item(com::RequiredArg(args, 0))); });
    DefineReadOnly("Count", [&owner] { return rt::Variant(owner.Count()); });
    DefineMethod("Remove", [&owner](com::Args& args) {
      owner.Remove(com::RequiredArg(args, 0));
      return rt::Variant();
    });
    DefineMethod("Clear", [&owner](com::Args&) {
      owner.Clear();
      return rt::Variant();
    });
  }
  std::string TypeName() const override { return "ListImages"; }
};

}  // namespace

ListImage::ListImage(std::string key, com::StdPicturePtr picture)
    : m_key(std::move(key)), m_picture(std::move(picture)) {
  DefineReadOnly("Key", [this] { return rt::Variant(m_key); });
  DefineReadOnly("Index", [this] { return rt::Variant(m_index); });
  DefineReadOnly("Picture", [this] { return com::ToVariant(m_picture); });
}

ImageList::ImageList() : m_listImages(std::make_shared<ListImages>(*this)) {
  DefineReadOnly("ListImages", [this] { return com::ToVariant(m_listImages); });
}

void ImageList::Renumber() {
  for (size_t i = 0; i < m_images.size(); ++i) m_images[i]->m_index = static_cast<int32_t>(i + 1);
}

std::shared_ptr<ListImage> ImageList::Add(std::string key, com::StdPicturePtr picture, int32_t index) {
  // Both the key check and the index check run before anything is inserted, so a failed Add leaves
  // the list as it was. Unkeyed images may repeat.
  if (!key.empty()) {
    for (const auto& image : m_images) {
      if (rt::StrComp(image->Key(), key, rt::CompareMethod::Text) == 0) {
        rt::Raise(errKeyNotUnique, "ImageList", "Key is not unique in collection");
      }
    }
  }
  // Index 0 appends, and 1 to Count+1 inserts before that position. With three images, index 2
  // goes in at begin()+1, and after Renumber the old second and third images are 3 and 4.
  if (index < 0 || index > Count() + 1) rt::Raise(errIndexOutOfBounds, "ImageList", "Index out of bounds");
  auto image = std::make_shared<ListImage>(std::move(key), std::move(picture));
  const auto at = index == 0 ? m_images.end() : m_images.begin() + (index - 1);
  m_images.insert(at, image);
  Renumber();
  return image;
}

std::shared_ptr<ListImage> ImageList::AddFile(std::string key, const std::string& path) {
  return Add(std::move(key), com::LoadPicture(path));
}

std::shared_ptr<ListImage> ImageList::Item(int32_t index) const {
  if (index < 1 || index > Count()) rt::Raise(errIndexOutOfBounds, "ImageList", "Index out of bounds");
  return m_images[static_cast<size_t>(index - 1)];
}

std::shared_ptr<ListImage> ImageList::ItemByKey(std::string_view key) const {
  for (const auto& image : m_images) {
    // Unkeyed images are skipped, so an empty search key raises instead of matching one of them.
    if (!image->Key().empty() && rt::StrComp(image->Key(), key, rt::CompareMethod::Text) == 0) return image;
  }
  rt::Raise(errKeyNotFound, "ImageList", "Element not found");
}

std::shared_ptr<ListImage> ImageList::Item(const rt::Variant& indexOrKey) const {
  // A string is always a key, even "2". Only non-string numbers are positions.
  return !indexOrKey.IsString() && indexOrKey.IsNumeric() ? Item(indexOrKey.ToLong()) : ItemByKey(indexOrKey.ToString());
}

com::StdPicturePtr ImageList::Find(const rt::Variant& indexOrKey) const {
  // Follows Item's index-or-key rule, but returns null for Empty, an out-of-range index or an
  // unknown key instead of raising.
  if (indexOrKey.IsEmpty()) return nullptr;
  if (!indexOrKey.IsString() && indexOrKey.IsNumeric()) {
    const int32_t index = indexOrKey.ToLong();
    return index >= 1 && index <= Count() ? m_images[static_cast<size_t>(index - 1)]->Picture() : nullptr;
  }
  for (const auto& image : m_images) {
    if (!image->Key().empty() && rt::StrComp(image->Key(), indexOrKey.ToString(), rt::CompareMethod::Text) == 0) {
      return image->Picture();
    }
  }
  return nullptr;
}

void ImageList::Remove(const rt::Variant& indexOrKey) {
  // Item does the lookup and raises on a bad index or key. The image is then erased by pointer,
  // and the rest are renumbered.
  auto image = Item(indexOrKey);
  std::erase(m_images, image);
  Renumber();
}

void ImageList::ReadProperties(const com::PropertyBag& bag) {
  m_images.clear();
  // Entries are read from Image1 up to the first missing number and appended through Add. A key
  // repeated in the bag therefore raises partway, and the images read before it stay in the list.
  for (int i = 1; bag.Contains("Image" + std::to_string(i)); ++i) {
    const std::string n = std::to_string(i);
    Add(bag.ReadProperty("Key" + n, "").ToString(), com::AsObject<com::StdPicture>(bag.ReadProperty("Image" + n)));
  }
}

void ImageList::WriteProperties(com::PropertyBag& bag) {
  for (const auto& image : m_images) {
    // Index runs 1..Count without gaps after Renumber. ReadProperties stops at the first gap, so
    // it reads back every entry written here.
    const std::string n = std::to_string(image->Index());
    bag.WriteProperty("Image" + n, com::ToVariant(image->Picture()), com::Nothing());
    bag.WriteProperty("Key" + n, image->Key(), "");
  }
}

}  // namespace forms
