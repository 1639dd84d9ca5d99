#pragma once
#include <string>
#include <vector>

#include "platform/engine/FieldTypes.h"

// The text of a saved collection: a compact JSON array of records, members in
// declaration order. Reading is forgiving, because the text comes from the store:
// absent members, null or foreign elements keep the defaults already in the list,
// surplus elements are ignored, and text that is no JSON array changes nothing.
class SaveListJson {
 public:
  template <dv::DescribedRecord T>
  static std::string Write(const std::vector<T>& list) {
    const dv::RecordInfo& info = *dv::FieldTypeOf<T>().Record();
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
      if (i) out += ',';
      AppendRecord(info, &list[i], out);
    }
    out += ']';
    return out;
  }

  // Overlays `text` on `list`; `document` keeps the parsed text. `key` names the
  // save in warnings.
  template <dv::DescribedRecord T>
  static void Read(const std::string& text, std::vector<T>& list, dv::Json& document, const std::string& key) {
    if (!Parse(text, document, key)) return;
    const dv::RecordInfo& info = *dv::FieldTypeOf<T>().Record();
    for (size_t i = 0; i < document.size() && i < list.size(); ++i) ReadRecord(info, document[i], &list[i], key, i);
  }

 private:
  static void AppendRecord(const dv::RecordInfo& info, const void* record, std::string& out);
  static bool Parse(const std::string& text, dv::Json& document, const std::string& key);
  static void ReadRecord(const dv::RecordInfo& info, const dv::Json& element, void* record, const std::string& key,
                         size_t index);
};
