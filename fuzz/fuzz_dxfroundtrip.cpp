// A drawing (DXF) of any content opened, saved, and the save opened and saved again: the two
// saves are the same text, so nothing a drawing holds is lost or changed by a save of its own.
#include <cstdlib>
#include <string>

#include "fuzzsupport.h"
#include "platform/cad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::begin();
  fuzzsupport::put("C:\\DWG\\FUZZ.DXF", data, size);
  platform::cad::document doc;
  if (!platform::cad::opendxf("C:\\DWG\\FUZZ.DXF", doc)) return 0;
  const std::string first = platform::cad::dxftext(doc);
  platform::cad::document back;
  // The program's own save is always a drawing it reads, and reads as it wrote it.
  if (!platform::cad::opendxftext(first, "C:\\DWG\\FUZZ.DXF", back)) std::abort();
  if (back.count() != doc.count() || back.paperspace.size() != doc.paperspace.size() || back.layouts.size() != doc.layouts.size())
    std::abort();
  for (std::size_t i = 0; i < doc.layouts.size(); ++i)
    if (back.layouts[i].entities.size() != doc.layouts[i].entities.size()) std::abort();
  if (platform::cad::dxftext(back) != first) std::abort();
  return 0;
}
