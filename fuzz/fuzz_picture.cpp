// A bend picture or logo (Windows bitmap or placeable metafile) of any content: pictures come
// from shared folders.
#include "fuzzsupport.h"
#include "platform/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::begin();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (const auto pic = platform::decodepicture(bytes)) {
    std::size_t words = 0;
    for (const auto& r : pic->records) words += r.params.size();
    (void)words;
  }
  return 0;
}
