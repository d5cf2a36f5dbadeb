/*
 * Builds C++ text in two passes: one byte array per bitmap, then a table that refers to those
 * arrays by name, followed by the count.
 */
#include "resources/embed_source_writer.h"

namespace skin {

std::string embedSource(const std::vector<EncodedBitmap>& bitmaps) {
  static const char kHex[] = "0123456789abcdef";
  // The include makes the table visible to other sources: a const object has internal linkage
  // unless declared extern beforehand.
  std::string out =
      "// Written by skin_generator from the skin's sources; not to be edited.\n"
      "#include \"resources/embedded_table.h\"\n\n"
      "namespace {\n\n";
  // The id becomes part of an identifier, so ids must be unique and not negative.
  for (const EncodedBitmap& bitmap : bitmaps) {
    out += "const unsigned char kBitmap" + std::to_string(bitmap.id) + "[] = {";
    for (std::size_t i = 0; i < bitmap.png.size(); ++i) {
      out += i % 16 == 0 ? "\n   " : "";
      out += " 0x";
      out += kHex[bitmap.png[i] >> 4];
      out += kHex[bitmap.png[i] & 15];
      out += ',';
    }
    out += "\n};\n\n";
  }
  out += "}  // namespace\n\nconst EmbeddedResource kEmbeddedResources[] = {\n";
  for (const EncodedBitmap& bitmap : bitmaps) {
    const std::string name = "kBitmap" + std::to_string(bitmap.id);
    out += "    {" + std::to_string(bitmap.id) + ", " + name + ", sizeof " + name + "},\n";
  }
  out +=
      "};\n\nconst std::size_t kEmbeddedResourceCount = " + std::to_string(bitmaps.size()) + ";\n";
  return out;
}

}  // namespace skin
